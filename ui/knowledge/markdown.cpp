#include "markdown.h"

#include "json.h"

namespace lunobe::knowledge {
namespace {

// The first position at or after `from` holding `c`, or the text's size.
// `from` never decreases between calls on one cursor, so a whole scan moves
// each cursor over the text once.
struct NextOf {
  QStringView text;
  char16_t c;
  qsizetype at = -1;
  qsizetype find(qsizetype from) {
    if (at < from) {
      at = from;
      while (at < text.size() && text[at] != c) ++at;
    }
    return at;
  }
};

// JavaScript's slice(from, -fromEnd): empty when the two ends cross.
QString sliceInner(QStringView s, qsizetype front, qsizetype back) {
  qsizetype len = s.size() - front - back;
  return len > 0 ? s.mid(front, len).toString() : QString();
}

bool isWholeLink(QStringView s) {
  if (s.size() < 5 || !s.startsWith(u"[[") || !s.endsWith(u"]]")) return false;
  for (qsizetype i = 2; i < s.size() - 2; ++i)
    if (s[i] == u']') return false;
  return true;
}

// How a piece is shown; the tests apply to plain pieces too, so a lone "**"
// is an empty bold run and a lone backtick an empty code span.
Piece classify(QStringView s) {
  if (isWholeLink(s)) return {PieceKind::Link, sliceInner(s, 2, 2)};
  if (s.startsWith(u"**") && s.endsWith(u"**")) return {PieceKind::Bold, sliceInner(s, 2, 2)};
  if (s.startsWith(u"~~") && s.endsWith(u"~~")) return {PieceKind::Strike, sliceInner(s, 2, 2)};
  if (s.startsWith(u'`') && s.endsWith(u'`')) return {PieceKind::Code, sliceInner(s, 1, 1)};
  return {PieceKind::Plain, s.toString()};
}

bool blankLine(QStringView line) {
  if (line.isEmpty()) return true;
  // Only a line that starts with white space can be blank.
  if (!line.front().isSpace() && line.front() != u'\uFEFF') return false;
  return jsTrim(line.toString()).isEmpty();
}

bool numberedLine(QStringView line) {
  qsizetype i = 0;
  while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
  return i > 0 && i + 1 < line.size() && line[i] == u'.' && line[i + 1] == u' ';
}

Block readLine(QStringView line) {
  if (blankLine(line)) return {BlockKind::LineBreak, {}};
  if (line.startsWith(u"### ")) return {BlockKind::Heading3, formatInline(line.mid(4))};
  if (line.startsWith(u"## ")) return {BlockKind::Heading2, formatInline(line.mid(3))};
  if (line.startsWith(u"# ")) return {BlockKind::Heading1, formatInline(line.mid(2))};
  if (line.size() >= 2 && (line[0] == u'-' || line[0] == u'*') && line[1] == u' ')
    return {BlockKind::Bullet, formatInline(line.mid(2))};
  if (numberedLine(line)) return {BlockKind::Numbered, formatInline(line)};
  if (line.startsWith(u"> ")) return {BlockKind::Quote, formatInline(line.mid(2))};
  return {BlockKind::Paragraph, formatInline(line)};
}

}  // namespace

QList<Piece> formatInline(QStringView text) {
  QList<Piece> pieces;
  const qsizetype n = text.size();
  NextOf close{text, u']'}, star{text, u'*'}, tilde{text, u'~'}, tick{text, u'`'};
  qsizetype plainFrom = 0, p = 0;
  while (p < n) {
    qsizetype end = -1;
    // Forms in order of precedence where two could start at the same place.
    if (p + 1 < n && text[p] == u'[' && text[p + 1] == u'[') {
      qsizetype q = close.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u']') end = q + 2;
    }
    if (end < 0 && p + 1 < n && text[p] == u'*' && text[p + 1] == u'*') {
      qsizetype q = star.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u'*') end = q + 2;
    }
    if (end < 0 && p + 1 < n && text[p] == u'~' && text[p + 1] == u'~') {
      qsizetype q = tilde.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u'~') end = q + 2;
    }
    if (end < 0 && text[p] == u'`') {
      qsizetype q = tick.find(p + 1);
      if (q > p + 1 && q < n) end = q + 1;
    }
    if (end < 0) {
      ++p;
      continue;
    }
    if (p > plainFrom) pieces.append(classify(text.mid(plainFrom, p - plainFrom)));
    pieces.append(classify(text.mid(p, end - p)));
    p = plainFrom = end;
  }
  if (n > plainFrom) pieces.append(classify(text.mid(plainFrom)));
  return pieces;
}

QList<Block> readMarkdown(QStringView content) {
  QList<Block> blocks;
  qsizetype from = 0;
  while (true) {
    qsizetype lf = content.indexOf(u'\n', from);
    qsizetype end = lf < 0 ? content.size() : lf;
    qsizetype lineEnd = end;
    if (lf >= 0 && lineEnd > from && content[lineEnd - 1] == u'\r') --lineEnd;
    blocks.append(readLine(content.mid(from, lineEnd - from)));
    if (lf < 0) break;
    from = lf + 1;
  }
  return blocks;
}

}  // namespace lunobe::knowledge
