/*
 * Keeps the notes as a JSON array and, row by row beside it, what is derived from them:
 * lower-cased text for searching and an index from bracket spans to the notes that hold them.
 * Backlinks and renames use that index to avoid reading every text, and a search narrows the
 * previous matches when it can. The index stores serials, which stay with a note when its row
 * shifts; rowOfSerial_ leads back to the row. A change to a text must therefore take its old spans
 * first, then write the JSON, then renew the index and drop the caches it outdates.
 */
#include "notes.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform.h"
#include "wiki_links.h"

namespace lunobe::knowledge {
namespace {

// noteText returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

// A name Windows keeps for a device whatever extension follows it.
bool windowsDeviceName(QStringView stem) {
  // The whole stem has to match: "con" does, "console" does not.
  static const std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  for (const char* name : plain)
    if (stem.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  // "lpt1" to "lpt9" match; "com0" and "com10" do not.
  if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9')
    return stem.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0 ||
           stem.left(3).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
  return false;
}

// Room for the name in bytes of UTF-8 (Linux counts bytes, Windows UTF-16
// units; UTF-8 is never shorter), leaving space for ".md" and the " (n)" the
// downloads folder may add.
constexpr int kMaxNameBytes = 235;

// Returns the longest start of the text that fits, without splitting a surrogate pair. With 235
// bytes and three-byte characters, 78 fit (234 bytes) and the 79th would make 237. A lone
// surrogate counts as three.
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

// Code points that no lower-casing changes: CJK radicals to Yi, Hangul
// syllables, and the full-width forms other than the capital letters.
bool caseless(char32_t cp) {
  // Leaving a caseless character out of these ranges costs only time, as the text then takes the
  // slow way; letting in one that has a lower case would leave it unchanged.
  return (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xFF00 && cp <= 0xFFEF && !(cp >= 0xFF21 && cp <= 0xFF3A));
}

}  // namespace

namespace {

// Lower-cases ASCII letters in place; false when the text holds a character
// the quick way cannot answer for (the text is then partly changed).
bool lowerInPlace(char* p, size_t n) {
  // Plain char may be signed, and bytes from 0x80 up would then pass for ASCII.
  auto* s = reinterpret_cast<unsigned char*>(p);
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z') s[i] = static_cast<unsigned char>(c + 32);
      ++i;
      continue;
    }
    // Only three-byte sequences can be caseless here.
    if ((c & 0xF0) != 0xE0 || i + 2 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80) return false;
    // E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = 0x4E2D, which is caseless and skipped whole.
    const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | char32_t(s[i + 2] & 0x3F);
    if (cp < 0x800 || !caseless(cp)) return false;
    i += 3;
  }
  return true;
}

void appendLowered(std::string& out, std::string_view t) {
  // Marks where the new part starts, so a failed quick attempt can be cut off without harming what
  // was there, and the slow way starts again from the untouched source.
  const size_t at = out.size();
  out.append(t);
  if (!lowerInPlace(out.data() + at, t.size())) {
    out.resize(at);
    out.append(ss(jsLower(qs(std::string(t)))));
  }
}

}  // namespace

// The search text goes through the same lowering as the notes in lowered(); otherwise the two
// might not compare equal.
std::string lowerForSearch(std::string_view t) {
  std::string out;
  appendLowered(out, t);
  return out;
}

QString exportFileName(const QString& title) {
  QString base = title;
  for (QChar& c : base) {
    // The test for u < 0x80 comes before the cast because a wider character could be cut down to a
    // reserved one: U+013A would become a colon. Zero, which strchr would find at the end of its
    // list, is already caught as a control character.
    char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || (u < 0x80 && std::strchr("\\/:*?\"<>|", static_cast<char>(u))))
      c = u'-';
  }
  if (jsTrim(base).isEmpty()) base.clear();
  // The device name is looked for before the first dot, without trailing spaces: "con .txt" has
  // the stem "con" and becomes "con- .txt.md".
  qsizetype dot = base.indexOf(u'.');
  qsizetype stemEnd = dot < 0 ? base.size() : dot;
  qsizetype stemTrim = stemEnd;
  while (stemTrim > 0 && base[stemTrim - 1] == u' ') --stemTrim;
  if (windowsDeviceName(QStringView(base).left(stemTrim))) base.insert(stemTrim, u'-');
  // Cut before the extension is added, so a long title cannot lose it.
  return cutToBytes(base, kMaxNameBytes) + QStringLiteral(".md");
}

// A missing field or one that is not a string reads as empty. The reference points into the note
// and lasts only as long as that string does.
const std::string& noteText(const Json& note, const char* field) {
  if (!note.is_object()) return kEmpty;
  auto it = note.find(field);
  return it != note.end() && it->is_string() ? it->get_ref<const std::string&>() : kEmpty;
}

NotesBook::NotesBook() = default;

NotesBook::NotesBook(const Json& notes) { setNotes(notes); }

void NotesBook::setNotes(const Json& incoming) {
  // Entries that are not objects are left out here, before rows are counted, so rows_ and notes_
  // keep the same indexes.
  Json next = Json::array();
  if (incoming.is_array())
    for (const Json& n : incoming)
      if (n.is_object()) next.push_back(n);

  // Rows whose title and text are unchanged keep what is known of them:
  // compare the unchanged head and tail, renew the middle.
  auto same = [&](size_t oldRow, size_t newRow) {
    // Other fields need no comparison: they come with the new array, and nothing derived per row
    // depends on them.
    return noteText(notes_[oldRow], "title") == noteText(next[newRow], "title") &&
           noteText(notes_[oldRow], "content") == noteText(next[newRow], "content");
  };
  const size_t oldN = notes_.size(), newN = next.size();
  size_t head = 0;
  while (head < oldN && head < newN && same(head, head)) ++head;
  // The bounds leave out the head, so no row is counted twice: from [A] to [A, A] the head is 1
  // and the tail 0. From A B C D to A X C D they are 1 and 2, and only X is derived anew.
  size_t tail = 0;
  while (tail < oldN - head && tail < newN - head && same(oldN - 1 - tail, newN - 1 - tail)) ++tail;

  // The old spans have to leave the index now, while rows_ and notes_ still hold the old serials
  // and texts.
  for (size_t r = head; r < oldN - tail; ++r)
    indexSpans(rows_[r].serial, bracketSpans(content(static_cast<int>(r))), false);
  std::vector<Row> rows;
  rows.reserve(newN);
  for (size_t r = 0; r < head; ++r) rows.push_back(std::move(rows_[r]));
  // Adds blank rows for the middle; head and tail cannot overlap, so this never drops a row.
  rows.resize(newN - tail);
  for (size_t r = 0; r < tail; ++r) rows.push_back(std::move(rows_[oldN - tail + r]));
  rows_ = std::move(rows);
  notes_ = std::move(next);
  // Kept rows are bound again too, because their pointers led into the array just replaced.
  for (size_t r = 0; r < newN; ++r) bindText(r);
  for (size_t r = head; r < newN - tail; ++r) {
    // The serial is set before deriveRow, which files the spans under it. Kept tail rows have
    // lower serials than the renewed middle, so serial order may now differ from list order.
    rows_[r].serial = nextSerial_++;
    deriveRow(r);
  }
  reindexSerials();
  foldersKnown_ = false;
  lastSearchValid_ = false;
}

void NotesBook::bindText(size_t row) {
  auto it = notes_[row].find("content");
  // Null when the content is missing or not a string; code using the pointer has to test it.
  rows_[row].text = it != notes_[row].end() && it->is_string() ? &it->get_ref<std::string&>() : nullptr;
}

void NotesBook::deriveRow(size_t row) {
  Row& r = rows_[row];
  // Expects a serial that has no spans in the index yet and a text already bound. The title is
  // lowered at once for suggestions, the full text only when a search needs it.
  indexSpans(r.serial, bracketSpans(content(static_cast<int>(row))), true);
  r.lowerTitle = jsLower(qs(title(static_cast<int>(row))));
  r.loweredKnown = false;
}

void NotesBook::indexSpans(uint32_t serial, const std::vector<std::string>& spans, bool add) {
  for (const std::string& s : spans) {
    if (add) {
      // Each list stays ascending and without duplicates, which the binary searches and the union
      // in renameNote rely on. Into [3, 7], 9 is appended, 5 goes between and 7 changes nothing.
      // In the second case the last entry is not below the serial, so lower_bound always finds an
      // element to compare.
      std::vector<uint32_t>& v = spanIndex_[s];
      // New rows have the highest serials: mostly an append.
      if (v.empty() || v.back() < serial) {
        v.push_back(serial);
      } else if (auto at = std::lower_bound(v.begin(), v.end(), serial); *at != serial) {
        v.insert(at, serial);
      }
    } else if (auto it = spanIndex_.find(s); it != spanIndex_.end()) {
      std::vector<uint32_t>& v = it->second;
      // A span that occurs twice in a text is removed the first time and not found the second.
      if (auto at = std::lower_bound(v.begin(), v.end(), serial); at != v.end() && *at == serial) v.erase(at);
      if (v.empty()) spanIndex_.erase(it);
    }
  }
}

void NotesBook::reindexSerials() {
  // With 100 rows the renumbering starts once more than 1224 serials have been handed out. It
  // reads every text again, hence the generous limit.
  if (nextSerial_ > 2 * rows_.size() + 1024) {
    // Many rows were renewed: number them afresh so the table stays small.
    spanIndex_.clear();
    nextSerial_ = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
      rows_[r].serial = nextSerial_++;
      indexSpans(rows_[r].serial, bracketSpans(content(static_cast<int>(r))), true);
    }
  }
  // Serials no longer in use keep -1, which rowsOf skips.
  rowOfSerial_.assign(nextSerial_, -1);
  for (size_t r = 0; r < rows_.size(); ++r) rowOfSerial_[rows_[r].serial] = static_cast<int>(r);
}

// The caller must take the old spans before it changes the text, as only the new text can be read
// here.
void NotesBook::textChanged(size_t row, const std::vector<std::string>& oldSpans) {
  Row& r = rows_[row];
  indexSpans(r.serial, oldSpans, false);
  indexSpans(r.serial, bracketSpans(content(static_cast<int>(row))), true);
  r.loweredKnown = false;
  lastSearchValid_ = false;
}

void NotesBook::setField(size_t row, const char* field, const std::string& value) {
  // Creates the field when it is missing. An existing string is assigned in place; any other value
  // is replaced, so a content pointer is bound again below. The span index and the caches are left
  // to the caller.
  Json& f = notes_[row][field];
  if (f.is_string())
    f.get_ref<std::string&>() = value;
  else
    f = value;
  if (std::strcmp(field, "content") == 0) bindText(row);
}

void NotesBook::touch(size_t row) { setField(row, "updated", kJustNow); }

int NotesBook::rowOfId(const Json& id) const {
  // A null id matches nothing, not even a note whose id is null.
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
  // With an empty list this is still an id, one that rowOfId does not find.
  return 1;
}

int NotesBook::firstRowWithTitle(std::string_view t) const {
  for (size_t r = 0; r < notes_.size(); ++r) {
    auto it = notes_[r].find("title");
    // The type is checked so that a note without a title is not taken for one with an empty title.
    if (it != notes_[r].end() && it->is_string() && it->get_ref<const std::string&>() == t) return static_cast<int>(r);
  }
  return -1;
}

const QStringList& NotesBook::folders() const {
  if (!foldersKnown_) {
    folders_.clear();
    // Holds views, not copies; the strings of the notes do not change during the loop. Folders are
    // listed in the order they first appear.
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

std::vector<int> NotesBook::rowsOf(const std::vector<uint32_t>& serials, int except) const {
  std::vector<int> rows;
  rows.reserve(serials.size());
  for (uint32_t serial : serials)
    if (int r = rowOfSerial_[serial]; r >= 0 && r != except) rows.push_back(r);
  // Serials follow the list order except after a replaced list or a delete.
  if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<int> NotesBook::backlinks(int row) const {
  std::vector<int> rows;
  if (row < 0 || row >= size()) return rows;
  const std::string& t = title(row);
  // A title with brackets is not looked up in the span index, so every other text is searched for
  // the literal link instead.
  if (bracketFree(t)) {
    auto it = spanIndex_.find(t);
    return it == spanIndex_.end() ? rows : rowsOf(it->second, row);
  }
  const std::string needle = "[[" + t + "]]";
  for (int r = 0; r < size(); ++r)
    if (r != row && content(r).find(needle) != std::string::npos) rows.push_back(r);
  return rows;
}

std::vector<int> NotesBook::suggestions(int currentRow, const QString& query) const {
  std::vector<int> rows;
  // An empty query is contained in every title and so gives the first other notes, up to the
  // limit.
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
  // Made on the first search after a change and then kept. Title and text are lowered separately,
  // so an unusual character in the title does not send a long text the slow way.
  if (!r.loweredKnown) {
    const std::string& t = title(static_cast<int>(row));
    const std::string& c = content(static_cast<int>(row));
    r.lowered.clear();
    r.lowered.reserve(t.size() + c.size());
    appendLowered(r.lowered, t);
    appendLowered(r.lowered, c);
    r.loweredKnown = true;
  }
  return r.lowered;
}

const std::vector<bool>& NotesBook::searchMatches(const QString& text) {
  const std::string needle = lowerForSearch(ss(text));
  const size_t n = notes_.size();
  if (needle.empty()) {
    matches_.assign(n, true);
  } else {
    // A longer search text that holds the previous one can only match fewer notes.
    const bool narrowing = lastSearchValid_ && matches_.size() == n && needle.find(lastSearch_) != std::string::npos;
    // After "no", a search for "not" tests only the notes still marked. Any edit that could make a
    // note match again has to clear lastSearchValid_, or it would stay hidden.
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
  // Compared as doubles, so 5 and 5.0 count as the same id. Ids that are not numbers are passed
  // over.
  for (const Json& n : notes_)
    if (auto it = n.find("id"); it != n.end() && it->is_number()) taken.insert(it->get<double>());
  qint64 id = nowMs;
  while (taken.count(static_cast<double>(id))) ++id;

  notes_.push_back(
      Json{{"id", id}, {"title", kNewNoteTitle}, {"folder", folderName}, {"content", ""}, {"updated", kJustNow}});
  Row r;
  // rowOfSerial_ has one entry per serial handed out, so the append below lands exactly at this
  // serial.
  r.serial = nextSerial_++;
  rows_.push_back(std::move(r));
  rowOfSerial_.push_back(static_cast<int>(rows_.size() - 1));
  bindText(rows_.size() - 1);
  deriveRow(rows_.size() - 1);
  foldersKnown_ = false;
  lastSearchValid_ = false;
  return size() - 1;
}

// Returns the other notes whose text was rewritten, in list order. Their "updated" field is left
// alone; only the renamed note is touched.
std::vector<int> NotesBook::renameNote(int row, const std::string& newTitle) {
  std::vector<int> changed;
  if (row < 0 || row >= size()) return changed;
  const Json* oldField = field(note(row), "title");
  const bool oldIsText = oldField && oldField->is_string();
  // A copy, because setField overwrites the string it comes from.
  const std::string oldTitle = oldIsText ? oldField->get<std::string>() : std::string();
  setField(static_cast<size_t>(row), "title", newTitle);
  touch(static_cast<size_t>(row));
  rows_[static_cast<size_t>(row)].lowerTitle = jsLower(qs(newTitle));
  rows_[static_cast<size_t>(row)].loweredKnown = false;
  lastSearchValid_ = false;
  if (!oldIsText || oldTitle == newTitle) return changed;

  LinkRewriter rewriter(oldTitle, newTitle);
  // Only when both titles are free of brackets can the index be patched in one go at the end;
  // otherwise each rewritten note is indexed again by itself.
  const bool spansMove = bracketFree(oldTitle) && bracketFree(newTitle);
  std::vector<int> rows;
  if (bracketFree(oldTitle)) {
    // Only the notes whose spans hold the old title have links to rewrite.
    if (auto it = spanIndex_.find(oldTitle); it != spanIndex_.end()) rows = rowsOf(it->second, row);
  } else {
    rows = otherRows(row);
  }
  std::vector<std::string*> texts;
  texts.reserve(rows.size());
  for (int r : rows) texts.push_back(rows_[static_cast<size_t>(r)].text);

  if (spansMove) {
    // The texts are independent of each other: many are rewritten on several
    // threads, each with a buffer of its own.
    std::vector<char> hit(texts.size(), 0);
    // Threads write neighbouring entries of hit, which is sound for chars but would not be for the
    // packed bits of a vector<bool>.
    auto work = [&](std::pair<size_t, size_t> range) {
      std::string scratch;
      for (size_t i = range.first; i < range.second; ++i)
        if (texts[i]) hit[i] = rewriter.apply(*texts[i], scratch);
    };
    constexpr size_t kChunk = 512;
    // Threads are used from 2048 texts on; 2100 texts make five chunks, the last holding 52.
    if (texts.size() >= 4 * kChunk && QThreadPool::globalInstance()->maxThreadCount() > 1) {
      std::vector<std::pair<size_t, size_t>> chunks;
      for (size_t from = 0; from < texts.size(); from += kChunk)
        chunks.emplace_back(from, std::min(texts.size(), from + kChunk));
      // Returns when all chunks are done, so the locals captured by work outlive it and hit is
      // complete.
      QtConcurrent::blockingMap(chunks, work);
    } else {
      work({0, texts.size()});
    }
    for (size_t i = 0; i < rows.size(); ++i)
      if (hit[i]) changed.push_back(rows[i]);
  } else {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!texts[i] || !rewriter.occursIn(*texts[i])) continue;
      // Taken between the check and the rewrite: notes without the link are spared the work, and
      // afterwards the old spans would be gone.
      const auto oldSpans = bracketSpans(*texts[i]);
      rewriter.apply(*texts[i]);
      textChanged(static_cast<size_t>(rows[i]), oldSpans);
      changed.push_back(rows[i]);
    }
  }
  if (changed.empty() || !spansMove) return changed;

  // Swapping one bracket-free span for another leaves every other span of
  // those texts as it was: the rewritten notes move from the old span to the
  // new one (the renamed note keeps a link to itself under the old title).
  for (int r : changed) rows_[static_cast<size_t>(r)].loweredKnown = false;
  // The next lookup may insert an entry while this reference is held, so spanIndex_ has to be a
  // map that keeps its elements in place.
  auto& from = spanIndex_[oldTitle];
  auto& to = spanIndex_[newTitle];
  const uint32_t self = rows_[static_cast<size_t>(row)].serial;
  const bool selfLinked = std::binary_search(from.begin(), from.end(), self);
  // The renamed note's own text was not rewritten, so it stays under the old title. With from [2,
  // 5, 8], self 5 and to [3, 5], the result is to [2, 3, 5, 8] and from [5].
  if (selfLinked) from.erase(std::lower_bound(from.begin(), from.end(), self));
  if (to.empty()) {
    to.swap(from);
  } else {
    std::vector<uint32_t> both;
    both.reserve(to.size() + from.size());
    // A note that already linked to the new title is in both lists; the union keeps it once and in
    // order.
    std::set_union(to.begin(), to.end(), from.begin(), from.end(), std::back_inserter(both));
    to.swap(both);
    from.clear();
  }
  if (selfLinked) from.push_back(self);
  if (from.empty()) spanIndex_.erase(oldTitle);
  return changed;
}

void NotesBook::setContent(int row, const std::string& text) {
  if (row < 0 || row >= size()) return;
  // Read before setField replaces the text they come from.
  const auto oldSpans = bracketSpans(content(row));
  setField(static_cast<size_t>(row), "content", text);
  touch(static_cast<size_t>(row));
  textChanged(static_cast<size_t>(row), oldSpans);
}

void NotesBook::moveNote(int row, const std::string& folderName) {
  if (row < 0 || row >= size()) return;
  setField(static_cast<size_t>(row), "folder", folderName);
  touch(static_cast<size_t>(row));
  // Neither the spans nor the search text include the folder, so only the folder list is outdated.
  foldersKnown_ = false;
}

int NotesBook::deleteNote(int row) {
  if (row < 0 || row >= size()) return currentRow(Json());
  // Done while the row still has its serial and text. The rows behind it then move up by one,
  // which is why the table of serials is rebuilt.
  indexSpans(rows_[static_cast<size_t>(row)].serial, bracketSpans(content(row)), false);
  notes_.erase(static_cast<size_t>(row));
  rows_.erase(rows_.begin() + row);
  reindexSerials();
  foldersKnown_ = false;
  lastSearchValid_ = false;
  // The row to show next: the first note, or -1 when none is left.
  return notes_.empty() ? -1 : 0;
}

std::vector<int> NotesBook::renameFolder(const std::string& from, const std::string& to) {
  std::vector<int> moved;
  if (from == to) return moved;
  for (int r = 0; r < size(); ++r) {
    // Renaming to a folder that already exists merges the two. Unlike moveNote, this leaves
    // "updated" as it was.
    if (folder(r) == from) {
      setField(static_cast<size_t>(r), "folder", to);
      moved.push_back(r);
    }
  }
  if (!moved.empty()) foldersKnown_ = false;
  return moved;
}

// The notes are kept and become unfiled; removing the unfiled folder itself changes nothing, as
// both names are then equal.
std::vector<int> NotesBook::removeFolder(const std::string& name) { return renameFolder(name, kUnfiled); }

QString NotesBook::exportMarkdown(int row, QString* error) const {
  // An invalid row gives an empty result and leaves error untouched.
  if (row < 0 || row >= size()) return {};
  return saveTextAsFile(exportFileName(qs(title(row))), content(row), error);
}

}  // namespace lunobe::knowledge
