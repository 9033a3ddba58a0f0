#pragma once
// Wiki links in a note's text (two opening square brackets, one or more
// characters other than a closing one, line breaks included, two closing
// ones) and the editing operations around them. Positions are UTF-16 units,
// as the text field counts them. Every scan here is linear in the text.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lunobe::knowledge {

// The titles of every link in the text, in order, duplicates kept.
QStringList wikiLinkTitles(QStringView content);
// The same on UTF-8 text (the stored form); titles as UTF-8.
std::vector<std::string_view> wikiLinkTitlesUtf8(std::string_view content);

// The open link query before the caret: the characters after the nearest "[["
// when none of them is a closing square bracket or a line break. Nothing when
// there is no such "[[".
std::optional<QString> linkQuery(QStringView textBeforeCaret);

struct Edit {
  QString content;
  int selectionStart = 0;
  int selectionEnd = 0;
};

// Puts `prefix` before and `suffix` after the selection [start, end) and keeps
// the originally selected text selected, shifted by the prefix. Out-of-range
// or reversed positions are brought into the text first.
Edit wrapSelection(const QString& content, int start, int end, const QString& prefix, const QString& suffix);
inline Edit wrapSelection(const QString& content, int start, int end, const QString& prefix) {
  return wrapSelection(content, start, end, prefix, prefix);
}

// Completes the open link query before the caret (the selection start) with a
// note's title and puts the caret after the closing brackets; with no open
// query, wraps the selection in a link to that title instead.
Edit chooseSuggestion(const QString& content, int selectionStart, int selectionEnd, const QString& title);

// The link dialog's insertion (and the diary's link button): "[[" + title
// before the selection and "]] " after it.
Edit insertLink(const QString& content, int selectionStart, int selectionEnd, const QString& title);

// Every occurrence of "[[" + from + "]]" replaced by "[[" + to + "]]"; false
// when there was none (the text is then untouched).
bool rewriteLinks(std::string& content, std::string_view from, std::string_view to);

// The same for many texts in a row, with the search prepared once.
class LinkRewriter {
 public:
  LinkRewriter(std::string_view from, std::string_view to);
  LinkRewriter(const LinkRewriter&) = delete;
  LinkRewriter& operator=(const LinkRewriter&) = delete;
  bool apply(std::string& content) { return apply(content, scratch_); }
  // With a buffer of the caller's, so several threads can share one rewriter.
  bool apply(std::string& content, std::string& scratch) const;
  bool occursIn(const std::string& content) const;

 private:
  std::string needle_;
  std::string replacement_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
  std::string scratch_;
};

// A title that holds no square bracket: links to it can be found through the
// bracket spans of each text (see bracketSpans).
bool bracketFree(std::string_view title);
// Every bracket-free text X for which "[[" + X + "]]" occurs in the content
// (X may be empty), each once, in order of first occurrence. For a
// bracket-free title T, the content holds "[[" + T + "]]" exactly when T is
// among them.
std::vector<std::string> bracketSpans(std::string_view content);

}  // namespace lunobe::knowledge
