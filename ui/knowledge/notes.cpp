#include "notes.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform.h"
#include "wiki_links.h"

namespace lunobe::knowledge {
namespace {

const std::string kEmpty;

// A name Windows keeps for a device whatever extension follows it.
bool windowsDeviceName(QStringView stem) {
  static const std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  for (const char* name : plain)
    if (stem.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9')
    return stem.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0 ||
           stem.left(3).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
  return false;
}

// Room for the name in bytes of UTF-8 (Linux counts bytes, Windows UTF-16
// units; UTF-8 is never shorter), leaving space for ".md" and the " (n)" the
// downloads folder may add.
constexpr int kMaxNameBytes = 235;

QString cutToBytes(const QString& s, int maxBytes) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < s.size()) {
    char32_t cp = s[i].unicode();
    qsizetype units = 1;
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
      units = 2;
    }
    int len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (bytes + len > maxBytes) break;
    bytes += len;
    i += units;
  }
  return s.left(i);
}

}  // namespace

QString exportFileName(const QString& title) {
  QString base = title;
  for (QChar& c : base) {
    char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || (u < 0x80 && std::strchr("\\/:*?\"<>|", static_cast<char>(u))))
      c = u'-';
  }
  if (jsTrim(base).isEmpty()) base.clear();
  qsizetype dot = base.indexOf(u'.');
  qsizetype stemEnd = dot < 0 ? base.size() : dot;
  qsizetype stemTrim = stemEnd;
  while (stemTrim > 0 && base[stemTrim - 1] == u' ') --stemTrim;
  if (windowsDeviceName(QStringView(base).left(stemTrim))) base.insert(stemTrim, u'-');
  return cutToBytes(base, kMaxNameBytes) + QStringLiteral(".md");
}

const std::string& noteText(const Json& note, const char* field) {
  if (!note.is_object()) return kEmpty;
  auto it = note.find(field);
  return it != note.end() && it->is_string() ? it->get_ref<const std::string&>() : kEmpty;
}

NotesBook::NotesBook() = default;

NotesBook::NotesBook(const Json& notes) { setNotes(notes); }

void NotesBook::setNotes(const Json& incoming) {
  Json next = Json::array();
  if (incoming.is_array())
    for (const Json& n : incoming)
      if (n.is_object()) next.push_back(n);

  // Rows whose title and text are unchanged keep what is known of them:
  // compare the unchanged head and tail, renew the middle.
  auto same = [&](size_t oldRow, size_t newRow) {
    return noteText(notes_[oldRow], "title") == noteText(next[newRow], "title") &&
           noteText(notes_[oldRow], "content") == noteText(next[newRow], "content");
  };
  const size_t oldN = notes_.size(), newN = next.size();
  size_t head = 0;
  while (head < oldN && head < newN && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < oldN - head && tail < newN - head && same(oldN - 1 - tail, newN - 1 - tail)) ++tail;

  for (size_t r = head; r < oldN - tail; ++r) indexSpans(rows_[r].serial, rows_[r].spans, false);
  std::vector<Row> rows;
  rows.reserve(newN);
  for (size_t r = 0; r < head; ++r) rows.push_back(std::move(rows_[r]));
  rows.resize(newN - tail);
  for (size_t r = 0; r < tail; ++r) rows.push_back(std::move(rows_[oldN - tail + r]));
  rows_ = std::move(rows);
  notes_ = std::move(next);
  for (size_t r = head; r < newN - tail; ++r) {
    rows_[r].serial = nextSerial_++;
    deriveRow(r);
  }
  reindexSerials();
  foldersKnown_ = false;
  lastSearchValid_ = false;
}

void NotesBook::deriveRow(size_t row) {
  Row& r = rows_[row];
  r.spans = bracketSpans(content(static_cast<int>(row)));
  indexSpans(r.serial, r.spans, true);
  r.lowerTitle = jsLower(qs(title(static_cast<int>(row))));
  r.loweredKnown = false;
}

void NotesBook::indexSpans(uint32_t serial, const std::vector<std::string>& spans, bool add) {
  for (const std::string& s : spans) {
    if (add) {
      spanIndex_[s].insert(serial);
    } else if (auto it = spanIndex_.find(s); it != spanIndex_.end()) {
      it->second.erase(serial);
      if (it->second.empty()) spanIndex_.erase(it);
    }
  }
}

void NotesBook::reindexSerials() {
  if (nextSerial_ > 2 * rows_.size() + 1024) {
    // Many rows were renewed: number them afresh so the table stays small.
    spanIndex_.clear();
    nextSerial_ = 0;
    for (Row& r : rows_) {
      r.serial = nextSerial_++;
      indexSpans(r.serial, r.spans, true);
    }
  }
  rowOfSerial_.assign(nextSerial_, -1);
  for (size_t r = 0; r < rows_.size(); ++r) rowOfSerial_[rows_[r].serial] = static_cast<int>(r);
}

void NotesBook::textChanged(size_t row) {
  Row& r = rows_[row];
  indexSpans(r.serial, r.spans, false);
  r.spans = bracketSpans(content(static_cast<int>(row)));
  indexSpans(r.serial, r.spans, true);
  r.loweredKnown = false;
  lastSearchValid_ = false;
}

void NotesBook::setField(size_t row, const char* field, const std::string& value) {
  notes_[row][field] = value;
}

void NotesBook::touch(size_t row) { setField(row, "updated", kJustNow); }

int NotesBook::rowOfId(const Json& id) const {
  if (id.is_null() || id.is_discarded()) return -1;
  for (size_t r = 0; r < notes_.size(); ++r) {
    auto it = notes_[r].find("id");
    if (it != notes_[r].end() && *it == id) return static_cast<int>(r);
  }
  return -1;
}

int NotesBook::currentRow(const Json& selectedId) const {
  int row = rowOfId(selectedId);
  if (row >= 0) return row;
  return notes_.empty() ? -1 : 0;
}

Json NotesBook::defaultSelectedId() const {
  if (!notes_.empty()) {
    auto it = notes_[0].find("id");
    if (it != notes_[0].end()) return *it;
  }
  return 1;
}

int NotesBook::firstRowWithTitle(std::string_view t) const {
  for (size_t r = 0; r < notes_.size(); ++r) {
    auto it = notes_[r].find("title");
    if (it != notes_[r].end() && it->is_string() && it->get_ref<const std::string&>() == t) return static_cast<int>(r);
  }
  return -1;
}

const QStringList& NotesBook::folders() const {
  if (!foldersKnown_) {
    folders_.clear();
    std::unordered_set<std::string_view> seen;
    for (size_t r = 0; r < notes_.size(); ++r) {
      const std::string& f = folder(static_cast<int>(r));
      if (seen.insert(f).second) folders_.append(qs(f));
    }
    foldersKnown_ = true;
  }
  return folders_;
}

std::string NotesBook::defaultFolder() const {
  const QStringList& f = folders();
  return f.isEmpty() ? std::string(kUnfiled) : ss(f.front());
}

QStringList NotesBook::outgoingLinks(int row) const {
  if (row < 0 || row >= size()) return {};
  return wikiLinkTitles(qs(content(row)));
}

std::vector<int> NotesBook::backlinks(int row) const {
  std::vector<int> rows;
  if (row < 0 || row >= size()) return rows;
  const std::string& t = title(row);
  if (bracketFree(t)) {
    auto it = spanIndex_.find(t);
    if (it == spanIndex_.end()) return rows;
    rows.reserve(it->second.size());
    for (uint32_t serial : it->second) {
      int r = rowOfSerial_[serial];
      if (r >= 0 && r != row) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  const std::string needle = "[[" + t + "]]";
  for (int r = 0; r < size(); ++r)
    if (r != row && content(r).find(needle) != std::string::npos) rows.push_back(r);
  return rows;
}

std::vector<int> NotesBook::suggestions(int currentRow, const QString& query) const {
  std::vector<int> rows;
  const QString q = jsLower(query);
  for (int r = 0; r < size() && static_cast<int>(rows.size()) < kMaxSuggestions; ++r)
    if (r != currentRow && rows_[static_cast<size_t>(r)].lowerTitle.contains(q)) rows.push_back(r);
  return rows;
}

std::vector<int> NotesBook::otherRows(int currentRow) const {
  std::vector<int> rows;
  rows.reserve(notes_.size());
  for (int r = 0; r < size(); ++r)
    if (r != currentRow) rows.push_back(r);
  return rows;
}

const std::string& NotesBook::lowered(size_t row) const {
  const Row& r = rows_[row];
  if (!r.loweredKnown) {
    r.lowered = ss(jsLower(qs(title(static_cast<int>(row))))) + ss(jsLower(qs(content(static_cast<int>(row)))));
    r.loweredKnown = true;
  }
  return r.lowered;
}

const std::vector<bool>& NotesBook::searchMatches(const QString& text) {
  const std::string needle = ss(jsLower(text));
  const size_t n = notes_.size();
  if (needle.empty()) {
    matches_.assign(n, true);
  } else {
    // A longer search text that holds the previous one can only match fewer notes.
    const bool narrowing = lastSearchValid_ && matches_.size() == n && needle.find(lastSearch_) != std::string::npos;
    if (!narrowing) matches_.assign(n, true);
    for (size_t r = 0; r < n; ++r)
      if (matches_[r]) matches_[r] = lowered(r).find(needle) != std::string::npos;
  }
  lastSearch_ = needle;
  lastSearchValid_ = true;
  return matches_;
}

int NotesBook::createNote(const std::string& folderName, qint64 nowMs) {
  // Ids are creation times; a second note in the same millisecond takes the
  // next number that no note has.
  std::unordered_set<double> taken;
  for (const Json& n : notes_)
    if (auto it = n.find("id"); it != n.end() && it->is_number()) taken.insert(it->get<double>());
  qint64 id = nowMs;
  while (taken.count(static_cast<double>(id))) ++id;

  notes_.push_back(Json{{"id", id}, {"title", kNewNoteTitle}, {"folder", folderName}, {"content", ""},
                        {"updated", kJustNow}});
  Row r;
  r.serial = nextSerial_++;
  rows_.push_back(std::move(r));
  rowOfSerial_.push_back(static_cast<int>(rows_.size() - 1));
  deriveRow(rows_.size() - 1);
  foldersKnown_ = false;
  lastSearchValid_ = false;
  return size() - 1;
}

std::vector<int> NotesBook::renameNote(int row, const std::string& newTitle) {
  std::vector<int> changed;
  if (row < 0 || row >= size()) return changed;
  const Json* oldField = field(note(row), "title");
  const bool oldIsText = oldField && oldField->is_string();
  const std::string oldTitle = oldIsText ? oldField->get<std::string>() : std::string();
  setField(static_cast<size_t>(row), "title", newTitle);
  touch(static_cast<size_t>(row));
  rows_[static_cast<size_t>(row)].lowerTitle = jsLower(qs(newTitle));
  rows_[static_cast<size_t>(row)].loweredKnown = false;
  lastSearchValid_ = false;
  if (!oldIsText || oldTitle == newTitle) return changed;

  auto rewrite = [&](int r) {
    std::string& text = notes_[static_cast<size_t>(r)]["content"].get_ref<std::string&>();
    if (rewriteLinks(text, oldTitle, newTitle)) changed.push_back(r);
  };
  if (bracketFree(oldTitle)) {
    // Only the notes whose spans hold the old title have links to rewrite.
    auto it = spanIndex_.find(oldTitle);
    if (it != spanIndex_.end())
      for (uint32_t serial : it->second) {
        int r = rowOfSerial_[serial];
        if (r >= 0 && r != row) rewrite(r);
      }
    std::sort(changed.begin(), changed.end());
  } else {
    for (int r = 0; r < size(); ++r)
      if (r != row && notes_[static_cast<size_t>(r)]["content"].is_string()) rewrite(r);
  }
  if (changed.empty()) return changed;

  if (bracketFree(oldTitle) && bracketFree(newTitle)) {
    // Swapping one bracket-free span for another leaves every other span of
    // those texts as it was: move the rows from the old span to the new one.
    auto& to = spanIndex_[newTitle];
    auto from = spanIndex_.find(oldTitle);
    for (int r : changed) {
      Row& rr = rows_[static_cast<size_t>(r)];
      from->second.erase(rr.serial);
      bool hadNew = to.count(rr.serial) != 0;
      to.insert(rr.serial);
      auto oldSpan = std::find(rr.spans.begin(), rr.spans.end(), oldTitle);
      if (hadNew) {
        rr.spans.erase(oldSpan);
      } else {
        *oldSpan = newTitle;
      }
      rr.loweredKnown = false;
    }
    if (from->second.empty()) spanIndex_.erase(from);
  } else {
    for (int r : changed) textChanged(static_cast<size_t>(r));
  }
  return changed;
}

void NotesBook::setContent(int row, const std::string& text) {
  if (row < 0 || row >= size()) return;
  setField(static_cast<size_t>(row), "content", text);
  touch(static_cast<size_t>(row));
  textChanged(static_cast<size_t>(row));
}

void NotesBook::moveNote(int row, const std::string& folderName) {
  if (row < 0 || row >= size()) return;
  setField(static_cast<size_t>(row), "folder", folderName);
  touch(static_cast<size_t>(row));
  foldersKnown_ = false;
}

int NotesBook::deleteNote(int row) {
  if (row < 0 || row >= size()) return currentRow(Json());
  indexSpans(rows_[static_cast<size_t>(row)].serial, rows_[static_cast<size_t>(row)].spans, false);
  notes_.erase(static_cast<size_t>(row));
  rows_.erase(rows_.begin() + row);
  reindexSerials();
  foldersKnown_ = false;
  lastSearchValid_ = false;
  return notes_.empty() ? -1 : 0;
}

std::vector<int> NotesBook::renameFolder(const std::string& from, const std::string& to) {
  std::vector<int> moved;
  if (from == to) return moved;
  for (int r = 0; r < size(); ++r) {
    if (folder(r) == from) {
      setField(static_cast<size_t>(r), "folder", to);
      moved.push_back(r);
    }
  }
  if (!moved.empty()) foldersKnown_ = false;
  return moved;
}

std::vector<int> NotesBook::removeFolder(const std::string& name) { return renameFolder(name, kUnfiled); }

QString NotesBook::exportMarkdown(int row, QString* error) const {
  if (row < 0 || row >= size()) return {};
  return saveTextAsFile(exportFileName(qs(title(row))), content(row), error);
}

}  // namespace lunobe::knowledge
