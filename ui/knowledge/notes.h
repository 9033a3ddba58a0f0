#pragma once
// The notes list and every rule the notes page applies to it: folders, wiki
// links resolved by exact title, renaming with the links in other notes,
// backlinks, link suggestions, search, export names and new ids.
//
// The list is held as stored (note records with whatever extra fields they
// carry) and changed in place by row; what the rules need of each row (the
// bracket spans of its text, its lower-cased text for search) is kept beside
// it and renewed only for the rows that change, so a keystroke costs work in
// proportion to the notes it touches, not to all notes.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json.h"

namespace lunobe::knowledge {

inline constexpr char kUnfiled[] = "未分类";
inline constexpr char kNewNoteTitle[] = "无标题笔记";
inline constexpr char kJustNow[] = "刚刚";
inline constexpr int kMaxSuggestions = 6;

// The file name a note is exported under: the title with \ / : * ? " < > |
// and control characters replaced by hyphens, then ".md". The name is always
// one plain file name, safe on Linux and Windows: a title of blanks only
// counts as empty, a Windows device name (CON, NUL, COM1 …) gets a hyphen
// after it, and a very long title is cut (whole characters) to fit.
QString exportFileName(const QString& title);

// The text lower-cased for search, as jsLower does it, in UTF-8; text without
// letters that have case outside ASCII (Chinese, its punctuation) is done
// byte by byte.
std::string lowerForSearch(std::string_view utf8);

// The value of a text field of a note; any other value reads as empty text.
const std::string& noteText(const Json& note, const char* field);

class NotesBook {
 public:
  NotesBook();
  explicit NotesBook(const Json& notes);

  // Replaces the whole list (a loaded snapshot, a restored backup, another
  // window). Entries that are not records are left out. What is known of a
  // row whose title and text did not change is kept.
  void setNotes(const Json& notes);
  const Json& notes() const { return notes_; }
  int size() const { return static_cast<int>(notes_.size()); }
  const Json& note(int row) const { return notes_[static_cast<size_t>(row)]; }
  const std::string& title(int row) const { return noteText(note(row), "title"); }
  const std::string& folder(int row) const { return noteText(note(row), "folder"); }
  const std::string& content(int row) const { return noteText(note(row), "content"); }

  // The row of the note with this id; -1 when none has it.
  int rowOfId(const Json& id) const;
  // The current note: the selected one, else the first, else -1 (empty list).
  int currentRow(const Json& selectedId) const;
  // The stored default of the selection: the first note's id, or 1.
  Json defaultSelectedId() const;
  // The first note in list order whose title is exactly this; -1 when none.
  int firstRowWithTitle(std::string_view title) const;

  // The distinct folders in order of first occurrence.
  const QStringList& folders() const;
  // The folder a new note gets: the first folder, or "未分类".
  std::string defaultFolder() const;

  // Link titles in the note's text, in order, duplicates kept.
  QStringList outgoingLinks(int row) const;
  // The rows of the other notes whose text holds "[[" + title + "]]", in
  // list order, each once.
  std::vector<int> backlinks(int row) const;
  // The other notes whose lower-cased title contains the lower-cased query,
  // in list order, at most six.
  std::vector<int> suggestions(int currentRow, const QString& query) const;
  // Which rows match a search: the lower-cased title followed directly by the
  // lower-cased text contains the lower-cased search text. Narrowing a search
  // (the new text holds the previous one) looks only at the previous matches.
  const std::vector<bool>& searchMatches(const QString& text);
  // The other notes, in list order, for the link dialog.
  std::vector<int> otherRows(int currentRow) const;

  // Operations. Each changes the list in place and says which rows changed.
  // The row of the new note (appended at the end). Its id is `nowMs`, or the
  // next number no note has yet when two notes are made in one millisecond.
  int createNote(const std::string& folder, qint64 nowMs);
  // Sets the note's title as typed and rewrites the links to its old title in
  // every other note; returns those other rows.
  std::vector<int> renameNote(int row, const std::string& newTitle);
  void setContent(int row, const std::string& text);
  void moveNote(int row, const std::string& folder);
  // The row that is current afterwards: the first note, or -1 when none is left.
  int deleteNote(int row);
  // Moves every note of folder `from` to `to` (a name already in use merges);
  // returns the rows moved.
  std::vector<int> renameFolder(const std::string& from, const std::string& to);
  // Moves the folder's notes to "未分类"; returns the rows moved.
  std::vector<int> removeFolder(const std::string& name);

  // Writes the note's text into the downloads folder; the path written, or an
  // empty string (and `error`) on failure.
  QString exportMarkdown(int row, QString* error = nullptr) const;

 private:
  struct Row {
    uint32_t serial = 0;
    // The note's text inside the list, when it is text. The string lives on
    // the heap and keeps its place while the list grows or other fields
    // change; it is taken anew whenever the text is replaced.
    std::string* text = nullptr;
    mutable std::string lowered;  // lower-cased title + text, made when searched
    mutable bool loweredKnown = false;
    QString lowerTitle;
  };
  void rebuildRows(size_t from, size_t to);
  void deriveRow(size_t row);
  void bindText(size_t row);
  void indexSpans(uint32_t serial, const std::vector<std::string>& spans, bool add);
  void reindexSerials();
  // The rows of these serials but `except`, in list order.
  std::vector<int> rowsOf(const std::vector<uint32_t>& serials, int except) const;
  void touch(size_t row);
  void setField(size_t row, const char* field, const std::string& value);
  void textChanged(size_t row, const std::vector<std::string>& oldSpans);
  const std::string& lowered(size_t row) const;

  Json notes_ = Json::array();
  std::vector<Row> rows_;
  std::vector<int> rowOfSerial_;
  uint32_t nextSerial_ = 0;
  // Bracket span → serials of the rows whose text holds it, ascending.
  std::unordered_map<std::string, std::vector<uint32_t>> spanIndex_;
  mutable QStringList folders_;
  mutable bool foldersKnown_ = false;
  std::string lastSearch_;
  bool lastSearchValid_ = false;
  std::vector<bool> matches_;
};

}  // namespace lunobe::knowledge
