/*
 * Finds "[[title]]" links in note text and builds the edited text and selection for wrapping,
 * inserting and completing a link. One scanner template serves both UTF-16 and UTF-8 text. The
 * editing functions leave their input as it is and return an Edit: insertLink goes through
 * wrapSelection, and chooseSuggestion asks linkQuery first and falls back to insertLink. Renaming
 * changes UTF-8 text in place through LinkRewriter, while bracketSpans lists the bracket-free
 * titles such a rename could find in a text.
 */
#include "wiki_links.h"

#include <algorithm>
#include <unordered_set>

namespace lunobe::knowledge {
namespace {

// Calls `found(titleFrom, titleEnd)` for every link in a text of any
// character type. A cursor to the next closing bracket only moves forward, so
// a text full of unclosed "[[" is still read in one pass.
template <typename Text, typename Found>
void scanLinks(const Text& t, Found found) {
  using Size = decltype(t.size());
  const Size n = t.size();
  Size close = 0;
  bool closeKnown = false;
  for (Size p = 0; p + 1 < n;) {
    if (t[p] != '[' || t[p + 1] != '[') {
      ++p;
      continue;
    }
    if (!closeKnown || close < p + 2) {
      close = std::max(close, p + 2);
      while (close < n && t[close] != ']') ++close;
      closeKnown = true;
    }
    // An empty "[[]]" is no link, and the first closing bracket needs a second right after it, so
    // "[[a]b]]" gives none. An opening bracket may be part of a title: "[[[a]]" reports 2 to 4,
    // the title "[a".
    if (close > p + 2 && close + 1 < n && t[close + 1] == ']') {
      found(p + 2, close);
      p = close + 2;
    } else {
      ++p;
    }
  }
}

}  // namespace

QStringList wikiLinkTitles(QStringView content) {
  QStringList titles;
  scanLinks(content, [&](qsizetype from, qsizetype to) { titles.append(content.mid(from, to - from).toString()); });
  return titles;
}

// The views point into the caller's buffer, so they hold only while that text lives unchanged.
std::vector<std::string_view> wikiLinkTitlesUtf8(std::string_view content) {
  std::vector<std::string_view> titles;
  scanLinks(content, [&](size_t from, size_t to) { titles.push_back(content.substr(from, to - from)); });
  return titles;
}

// Searches backwards from the caret. For "see [[ab" it meets the brackets at i = 5 and returns
// "ab". Right after "[[" the result is an empty query, which differs from no query.
std::optional<QString> linkQuery(QStringView before) {
  for (qsizetype i = before.size() - 1; i >= 1; --i) {
    char16_t c = before[i].unicode();
    if (c == u']' || c == u'\n') return std::nullopt;
    if (c == u'[' && before[i - 1] == u'[') return before.mid(i + 1).toString();
  }
  return std::nullopt;
}

Edit wrapSelection(const QString& content, int start, int end, const QString& prefix, const QString& suffix) {
  const int n = static_cast<int>(content.size());
  start = std::clamp(start, 0, n);
  end = std::clamp(end, 0, n);
  if (end < start) std::swap(start, end);
  Edit e;
  e.content.reserve(n + prefix.size() + suffix.size());
  e.content.append(QStringView(content).left(start));
  e.content.append(prefix);
  e.content.append(QStringView(content).mid(start, end - start));
  e.content.append(suffix);
  e.content.append(QStringView(content).mid(end));
  e.selectionStart = start + static_cast<int>(prefix.size());
  e.selectionEnd = end + static_cast<int>(prefix.size());
  return e;
}

Edit insertLink(const QString& content, int selectionStart, int selectionEnd, const QString& title) {
  return wrapSelection(content, selectionStart, selectionEnd, QStringLiteral("[[") + title, QStringLiteral("]] "));
}

Edit chooseSuggestion(const QString& content, int selectionStart, int selectionEnd, const QString& title) {
  const int c = std::clamp(selectionStart, 0, static_cast<int>(content.size()));
  auto query = linkQuery(QStringView(content).left(c));
  if (!query) return insertLink(content, selectionStart, selectionEnd, title);
  // For "see [[ab" with the caret at 8, the query has 2 characters and from is 4, where the
  // brackets open. Choosing "Plan" gives "see [[Plan]]" with the caret at 4 + 4 + 4 = 12.
  const int from = c - static_cast<int>(query->size()) - 2;
  Edit e;
  e.content.reserve(content.size() + title.size() + 4);
  e.content.append(QStringView(content).left(from));
  e.content.append(u"[[").append(title).append(u"]]");
  e.content.append(QStringView(content).mid(c));
  e.selectionStart = e.selectionEnd = from + static_cast<int>(title.size()) + 4;
  return e;
}

bool rewriteLinks(std::string& content, std::string_view from, std::string_view to) {
  LinkRewriter r(from, to);
  return r.apply(content);
}

namespace {
std::string bracketed(std::string_view title) {
  std::string s;
  s.reserve(title.size() + 4);
  s.append("[[").append(title).append("]]");
  return s;
}
}  // namespace

// The searcher keeps iterators into needle_, so needle_ must be declared before it and must not
// change afterwards.
LinkRewriter::LinkRewriter(std::string_view from, std::string_view to)
    : needle_(bracketed(from)), replacement_(bracketed(to)), searcher_(needle_.cbegin(), needle_.cend()) {}

bool LinkRewriter::occursIn(const std::string& content) const {
  return searcher_(content.cbegin(), content.cend()).first != content.cend();
}

bool LinkRewriter::apply(std::string& content, std::string& scratch) const {
  const auto begin = content.cbegin(), end = content.cend();
  auto hit = searcher_(begin, end).first;
  if (hit == end) return false;
  scratch.clear();
  auto done = begin;
  while (hit != end) {
    scratch.append(done, hit).append(replacement_);
    // Goes on after the old link in the source text. Inserted text is not searched again, so a new
    // title that holds the old one cannot cause a loop.
    done = hit + static_cast<std::ptrdiff_t>(needle_.size());
    hit = searcher_(done, end).first;
  }
  scratch.append(done, end);
  // Into the text's own buffer: after the first few keystrokes it is large enough.
  content.assign(scratch);
  return true;
}

bool bracketFree(std::string_view title) { return title.find_first_of("[]") == std::string_view::npos; }

std::vector<std::string> bracketSpans(std::string_view c) {
  std::vector<std::string_view> spans;        // into the text, so they stay put
  std::unordered_set<std::string_view> seen;  // once there are many
  constexpr size_t kFew = 32;
  const size_t n = c.size();
  size_t bracket = 0;  // next square bracket at or after the cursor
  // Jump from one "[[" to the next; a span starts right after one.
  for (size_t open = c.find("[["); open != std::string_view::npos; open = c.find("[[", open + 1)) {
    const size_t s = open + 2;
    if (bracket < s) {
      bracket = c.find_first_of("[]", s);
      if (bracket == std::string_view::npos) bracket = n;
    }
    // A span ends at the first bracket of either kind, which must begin "]]". In "[[[a]]" the
    // opening at 0 fails on the third "[" and the opening at 1 gives "a".
    if (bracket + 1 < n && c[bracket] == ']' && c[bracket + 1] == ']') {
      const std::string_view span = c.substr(s, bracket - s);
      bool known;
      if (spans.size() < kFew) {
        known = std::find(spans.begin(), spans.end(), span) != spans.end();
      } else {
        if (seen.empty()) seen.insert(spans.begin(), spans.end());
        known = !seen.insert(span).second;
      }
      if (!known) spans.push_back(span);
    }
  }
  return {spans.begin(), spans.end()};
}

}  // namespace lunobe::knowledge
