#include "markdown.h"

#include <algorithm>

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

bool isWholeLink(QStringView s) {
  const qsizetype n = s.size();
  if (n < 5 || s[0] != u'[' || s[1] != u'[' || s[n - 2] != u']' || s[n - 1] != u']') return false;
  for (qsizetype i = 2; i < n - 2; ++i)
    if (s[i] == u']') return false;
  return true;
}

bool wrappedIn(QStringView s, char16_t c, qsizetype width) {
  const qsizetype n = s.size();
  if (n < width) return false;
  for (qsizetype i = 0; i < width; ++i)
    if (s[i] != c || s[n - 1 - i] != c) return false;
  return true;
}

// How a piece is shown; the tests apply to plain pieces too, so a lone "**"
// is an empty bold run and a lone backtick an empty code span. The inner text
// is JavaScript's slice(width, -width): empty when the two ends cross.
Piece classify(QStringView s, qsizetype at) {
  auto inner = [&](PieceKind kind, qsizetype width) {
    return Piece{kind, at + width, std::max<qsizetype>(0, s.size() - 2 * width)};
  };
  if (isWholeLink(s)) return inner(PieceKind::Link, 2);
  if (wrappedIn(s, u'*', 2)) return inner(PieceKind::Bold, 2);
  if (wrappedIn(s, u'~', 2)) return inner(PieceKind::Strike, 2);
  if (wrappedIn(s, u'`', 1)) return inner(PieceKind::Code, 1);
  return {PieceKind::Plain, at, s.size()};
}

bool blankLine(QStringView line) {
  if (line.isEmpty()) return true;
  // Only a line that starts with white space can be blank.
  if (!line.front().isSpace() && line.front() != u'\uFEFF') return false;
  return jsTrim(line.toString()).isEmpty();
}

bool startsWith(QStringView line, const char16_t* prefix, qsizetype n) {
  if (line.size() < n) return false;
  for (qsizetype i = 0; i < n; ++i)
    if (line[i] != prefix[i]) return false;
  return true;
}

bool numberedLine(QStringView line) {
  qsizetype i = 0;
  while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
  return i > 0 && i + 1 < line.size() && line[i] == u'.' && line[i + 1] == u' ';
}

// The block of one line and how many characters of it precede its inline text.
std::pair<BlockKind, qsizetype> lineKind(QStringView line) {
  if (blankLine(line)) return {BlockKind::LineBreak, -1};
  if (line[0] == u'#') {
    if (startsWith(line, u"### ", 4)) return {BlockKind::Heading3, 4};
    if (startsWith(line, u"## ", 3)) return {BlockKind::Heading2, 3};
    if (startsWith(line, u"# ", 2)) return {BlockKind::Heading1, 2};
  }
  if (line.size() >= 2 && (line[0] == u'-' || line[0] == u'*') && line[1] == u' ') return {BlockKind::Bullet, 2};
  if (numberedLine(line)) return {BlockKind::Numbered, 0};
  if (startsWith(line, u"> ", 2)) return {BlockKind::Quote, 2};
  return {BlockKind::Paragraph, 0};
}

}  // namespace

void formatInline(QStringView text, qsizetype offset, std::vector<Piece>& out) {
  const qsizetype n = text.size();
  NextOf close{text, u']'}, star{text, u'*'}, tilde{text, u'~'}, tick{text, u'`'};
  qsizetype plainFrom = 0, p = 0;
  while (p < n) {
    const char16_t c = text[p].unicode();
    qsizetype end = -1;
    // Forms in order of precedence where two could start at the same place.
    if (c == u'[' && p + 1 < n && text[p + 1] == u'[') {
      qsizetype q = close.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u']') end = q + 2;
    }
    if (end < 0 && c == u'*' && p + 1 < n && text[p + 1] == u'*') {
      qsizetype q = star.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u'*') end = q + 2;
    }
    if (end < 0 && c == u'~' && p + 1 < n && text[p + 1] == u'~') {
      qsizetype q = tilde.find(p + 2);
      if (q > p + 2 && q + 1 < n && text[q + 1] == u'~') end = q + 2;
    }
    if (end < 0 && c == u'`') {
      qsizetype q = tick.find(p + 1);
      if (q > p + 1 && q < n) end = q + 1;
    }
    if (end < 0) {
      ++p;
      continue;
    }
    if (p > plainFrom) out.push_back(classify(text.mid(plainFrom, p - plainFrom), offset + plainFrom));
    out.push_back(classify(text.mid(p, end - p), offset + p));
    p = plainFrom = end;
  }
  if (n > plainFrom) out.push_back(classify(text.mid(plainFrom), offset + plainFrom));
}

MarkdownDocument readMarkdown(QString content) {
  MarkdownDocument doc;
  doc.text = std::move(content);
  const QStringView text(doc.text);
  doc.blocks.reserve(static_cast<size_t>(text.count(u'\n')) + 1);
  doc.pieces.reserve(doc.blocks.capacity());
  qsizetype from = 0;
  while (true) {
    const qsizetype lf = text.indexOf(u'\n', from);
    const qsizetype end = lf < 0 ? text.size() : lf;
    qsizetype lineEnd = end;
    if (lf >= 0 && lineEnd > from && text[lineEnd - 1] == u'\r') --lineEnd;
    const QStringView line = text.mid(from, lineEnd - from);
    const auto [kind, skip] = lineKind(line);
    Block b{kind, static_cast<qsizetype>(doc.pieces.size()), 0};
    if (skip >= 0) formatInline(line.mid(skip), from + skip, doc.pieces);
    b.pieceCount = static_cast<qsizetype>(doc.pieces.size()) - b.firstPiece;
    doc.blocks.push_back(b);
    if (lf < 0) break;
    from = lf + 1;
  }
  return doc;
}

}  // namespace lunobe::knowledge
