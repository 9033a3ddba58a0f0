/*
 * Holds the notes page's state over a NotesBook and keeps the store, tree, link chips,
 * suggestions, reader and graph in step with it. An operation waits for the running copy with
 * settleCopy, changes the book in place, calls storeNotes, then renews the views that depend on
 * the change. The worker reads the book's own list without a lock, so that order must hold for
 * every change to the book. Changes made elsewhere arrive through PersistedValue::changed and end
 * in loadFromStore or refresh, while writing_ masks the signals caused by the page's own writes.
 * The selection is stored as a note id, and refresh turns it back into the row current_ that the
 * rest of the code reads.
 */
#include "notes_page.h"

#include <QDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <numeric>

#include "clock.h"
#include "json.h"
#include "main_root.h"
#include "note_graph.h"
#include "persisted_value.h"
#include "records.h"
#include "shutdown.h"
#include "store.h"
#include "wiki_links.h"

namespace lunobe::knowledge {

namespace {
const char kSelectedKey[] = "lunobe-selected-note";

// A copy of the notes list for the store. The list is handed on whole after
// every change, so with thousands of notes the copy is the largest cost of a
// keystroke: it is made off the UI thread, the rows in slices on several
// threads, so that it is written well before the next key.
Json copyOfList(const Json& list) {
  constexpr size_t kRowsPerSlice = 512;
  // Below 1024 rows (two slices), or with a single hardware thread, splitting gains nothing and a
  // plain copy is returned.
  if (!list.is_array() || list.size() < 2 * kRowsPerSlice || QThread::idealThreadCount() < 2) return list;
  const auto& from = list.get_ref<const Json::array_t&>();
  Json out = Json::array();
  auto& to = out.get_ref<Json::array_t&>();
  // Sized before the threads start: each slice then assigns only its own elements, and the vector
  // cannot reallocate under another thread.
  to.resize(from.size());
  // Rounded up so that the remainder gets a slice too: 1300 rows give (1300 + 511) / 512 = 3
  // slices, the last covering rows 1024 to 1299.
  std::vector<size_t> slices((from.size() + kRowsPerSlice - 1) / kRowsPerSlice);
  std::iota(slices.begin(), slices.end(), size_t(0));
  // Blocks until every slice is done, which keeps the references captured by the lambda valid for
  // as long as the threads use them.
  QtConcurrent::blockingMap(slices, [&](size_t s) {
    const size_t end = std::min(from.size(), (s + 1) * kRowsPerSlice);
    for (size_t i = s * kRowsPerSlice; i < end; ++i) to[i] = from[i];
  });
  return out;
}

// Text form of a note's id, used as the key of tree rows and chips; empty when the note is not a
// record or has no id.
QString idText(const Json& note) {
  const Json* id = note.is_object() ? field(note, "id") : nullptr;
  return id ? qs(stringify(*id)) : QString();
}
}  // namespace

// Built once, on the first call. An outgoing link is known only by its title, so its noteRow is -1
// and link is true; backlinks and suggestions carry the real row.
const RoleTable<NoteChip>& NoteChip::roles() {
  using R = const NoteChip&;
  static const RoleTable<NoteChip> r{{
      {"title", [](R chip) { return QVariant(chip.title); }},
      {"folder", [](R chip) { return QVariant(chip.folder); }},
      {"noteRow", [](R chip) { return QVariant(chip.row); }},
      {"link", [](R chip) { return QVariant(chip.link); }},
  }};
  return r;
}

// The lists are created before anything is connected or loaded, because loadFromStore at the end
// already fills them.
NotesPage::NotesPage(MainRoot* root)
    : QObject(root),
      root_(root),
      tree_(std::make_unique<NoteTreeModel>()),
      outgoing_(std::make_unique<RowListModel<NoteChip>>()),
      backlinks_(std::make_unique<RowListModel<NoteChip>>()),
      suggestions_(std::make_unique<RowListModel<NoteChip>>()),
      reader_(std::make_unique<MarkdownModel>()) {
  // The area, the store and the key are kept as members because the last write can come from the
  // destructor, when the root's values may already be gone.
  notesArea_ = notesValue();
  store_ = &root->store();
  if (notesArea_) notesKey_ = notesArea_->key();
  // One thread, so copies of the list run one at a time.
  copier_.setMaxThreadCount(1);
  connect(&copy_, &QFutureWatcher<SharedJson>::finished, this, &NotesPage::copyMade);
  // A copy still being made reaches the store before the process ends.
  quitHook_ = addQuitHook([this](QDeadlineTimer) { flush(); });
  graph_ = new NoteGraph(this);
  graph_->setBridge(root->bridge());
  connect(graph_, &NoteGraph::chosen, this, &NotesPage::selectFromGraph);
  connect(graph_, &NoteGraph::closeRequested, this, &NotesPage::closeGraph);
  connect(reader_.get(), &MarkdownModel::linkActivated, this, &NotesPage::openLink);
  if (PersistedValue* v = notesValue())
    connect(v, &PersistedValue::changed, this, [this] {
      // The page's own write signals a change as well; reloading then would rebuild the whole book
      // from the copy just handed over.
      if (!writing_) loadFromStore();
    });
  if (PersistedValue* v = selectedValue())
    connect(v, &PersistedValue::changed, this, [this] {
      // select() does its own refresh after writing the id, so only a selection changed elsewhere
      // needs one here.
      if (!writing_) refresh(true);
    });
  loadFromStore();
}

// The hook captures this, so it is removed before the object goes. The flush then waits for the
// worker, which may still be reading book_, and writes a change not yet stored.
NotesPage::~NotesPage() {
  removeQuitHook(quitHook_);
  flush();
}

// Both lookups can give null, so callers test the result before using it.
PersistedValue* NotesPage::notesValue() const { return root_->area(Notes); }
PersistedValue* NotesPage::selectedValue() const { return root_->persisted(kSelectedKey); }

// Takes the stored list as the new truth. The wait inside settleCopy is needed even though the
// copy is dropped, since setNotes replaces the list the worker may be reading.
void NotesPage::loadFromStore() {
  // The list read supersedes a copy of ours not yet written.
  settleCopy(false);
  if (PersistedValue* v = notesValue()) book_.setNotes(v->value());
  // Row numbers may now mean other notes, so the cached strings are dropped and the tree is filled
  // afresh instead of being updated in place.
  stringsKnown_ = false;
  treeInPlace_ = false;
  emit notesChanged();
  refresh(true);
  updateGraph();
}

// Hands the changed book to the store; the caller has settled the previous copy before making its
// change. Pass structural as false only when rows and folders stay as they were, as for a new
// title or text: the cached strings and the in-place tree update then remain usable, and a changed
// title must be patched into strings_ by the caller.
void NotesPage::storeNotes(bool structural) {
  if (structural) stringsKnown_ = treeInPlace_ = false;
  // The copy for the store is made on a worker while the page goes on; the
  // list is not changed again before the copy is taken (settleCopy).
  const Json* list = &book_.notes();
  copyWanted_ = true;
  // Remembers which value the store held when this change was made, without keeping it alive;
  // writeCopy compares against it to notice a write from elsewhere.
  base_ = store_->value(notesKey_);
  copy_.setFuture(QtConcurrent::run(&copier_, [list] { return std::make_shared<const Json>(copyOfList(*list)); }));
  emit notesChanged();
  updateGraph();
}

// Waits for the worker, after which the book may be changed. With write true a pending copy goes
// to the store, with false it is dropped. Clearing copyWanted_ makes a finished signal delivered
// later do nothing.
void NotesPage::settleCopy(bool write) {
  copy_.waitForFinished();
  if (write && copyWanted_) writeCopy();
  copyWanted_ = false;
}

// The usual way to the store, when no further edit arrives before the copy is ready; otherwise
// settleCopy writes it first.
void NotesPage::copyMade() {
  // A copy already taken, or one that was dropped, or an older one's signal.
  if (!copyWanted_ || !copy_.isFinished()) return;
  writeCopy();
}

void NotesPage::writeCopy() {
  // Cleared before anything is written, so one copy is never written twice.
  copyWanted_ = false;
  // A list written elsewhere since this change is newer: it stays, and its
  // notice brings it here.
  const SharedJson held = store_->value(notesKey_);
  // Compares the pointers, not the lists: any other value object in the store counts as a newer
  // write, and this copy is given up.
  if (held != base_.lock()) return;
  // result() would block on an unfinished future; both callers make sure the copy is done first.
  SharedJson value = copy_.result();
  // Every change made here changed the list: the value is handed on without
  // comparing thousands of notes with the previous one.
  writing_ = true;
  if (notesArea_)
    notesArea_->replace(std::move(value));
  else  // the root's values are gone (it is being destroyed): straight to the store
    store_->write(notesKey_, std::move(value), root_);
  writing_ = false;
}

// Run by the quit hook and by the destructor; does nothing more than wait when no copy is pending.
void NotesPage::flush() { settleCopy(true); }

void NotesPage::updateGraph() {
  if (graphOpen_)
    graph_->setNotes(book_.notes(), current_ >= 0 ? book_.note(current_).value("id", Json(nullptr)) : Json(nullptr));
}

// ---------------------------------------------------------------- derived values

void NotesPage::refresh(bool reloadEditor) {
  const PersistedValue* sel = selectedValue();
  // Worked out first because everything below reads current_. A selected id that no note has falls
  // back to the first note, and an empty list gives -1.
  current_ = book_.currentRow(sel ? sel->value() : Json(nullptr));
  refreshTree();
  refreshRelations();
  refreshSuggestions();
  refreshReader();
  emit currentChanged();
  // Callers pass false when the text cannot have changed, such as after a move to another folder,
  // so the editor is left alone.
  if (reloadEditor) emit editorReload();
}

// Titles, folders and keys converted once and indexed by row, so a keystroke in the text does not
// convert those of all notes again. Structural changes and reloads clear stringsKnown_; renameNote
// patches its single entry.
const std::vector<NotesPage::NoteStrings>& NotesPage::strings() {
  if (!stringsKnown_) {
    strings_.clear();
    strings_.reserve(static_cast<size_t>(book_.size()));
    for (int r = 0; r < book_.size(); ++r)
      strings_.push_back({qs(book_.title(r)), qs(book_.folder(r)), idText(book_.note(r))});
    stringsKnown_ = true;
  }
  return strings_;
}

// Sorts the matching rows into their folders in one pass, then lays out each heading followed by
// its notes. A heading stays even when the search leaves its folder empty, and a collapsed folder
// gives only its heading. With A collapsed holding rows 0 and 2, and B holding row 1, the result
// is heading A, heading B, row 1.
void NotesPage::refreshTree() {
  const std::vector<NoteStrings>& texts = strings();
  const QStringList& folders = book_.folders();
  const std::vector<bool>& matches = book_.searchMatches(search_);
  std::vector<std::vector<int>> byFolder(static_cast<size_t>(folders.size()));
  QHash<QString, int> folderIndex;
  for (int i = 0; i < folders.size(); ++i) folderIndex.insert(folders[i], i);
  for (int r = 0; r < book_.size(); ++r) {
    // A row without an entry in matches counts as a match.
    if (r < static_cast<int>(matches.size()) && !matches[static_cast<size_t>(r)]) continue;
    auto it = folderIndex.constFind(texts[static_cast<size_t>(r)].folder);
    if (it != folderIndex.constEnd()) byFolder[static_cast<size_t>(*it)].push_back(r);
  }
  std::vector<TreeRow> rows;
  rows.reserve(static_cast<size_t>(folders.size() + book_.size()));
  for (int f = 0; f < folders.size(); ++f) {
    const bool collapsed = collapsed_.contains(folders[f]);
    TreeRow heading;
    heading.heading = true;
    heading.folder = folders[f];
    heading.collapsed = collapsed;
    heading.order = TreeRow::headingOrder(f);
    rows.push_back(std::move(heading));
    if (collapsed) continue;
    for (int r : byFolder[static_cast<size_t>(f)]) {
      TreeRow note;
      note.folder = folders[f];
      note.title = texts[static_cast<size_t>(r)].title;
      note.noteRow = r;
      note.current = r == current_;
      note.noteKey = texts[static_cast<size_t>(r)].key;
      note.order = TreeRow::noteOrder(f, r);
      rows.push_back(std::move(note));
    }
  }
  // After a load or a structural change the rows are set afresh; later calls, for a search, a
  // collapse or a new selection, take the in-order path.
  if (treeInPlace_)
    tree_->setRowsInOrder(std::move(rows));
  else
    tree_->setRows(std::move(rows));
  treeInPlace_ = true;
}

void NotesPage::refreshRelations() {
  std::vector<NoteChip> out;
  if (current_ >= 0) {
    const QStringList links = book_.outgoingLinks(current_);
    out.reserve(static_cast<size_t>(links.size()));
    // The position serves as the key because the same title may be linked twice in one text.
    for (int i = 0; i < links.size(); ++i) out.push_back({links[i], {}, -1, QString::number(i), true});
  }
  outgoing_->setRows(std::move(out));
  // Forced, because after a reload or another selection equal row numbers can stand for changed
  // titles.
  refreshBacklinks(true);
}

void NotesPage::refreshBacklinks(bool force) {
  std::vector<int> rows = current_ >= 0 ? book_.backlinks(current_) : std::vector<int>();
  // Only renameNote comes here unforced. It changes no title but the current note's, which is not
  // among its own backlinks, so equal rows mean equal chips.
  if (!force && rows == backlinkRows_) return;
  const std::vector<NoteStrings>& texts = strings();
  std::vector<NoteChip> back;
  back.reserve(rows.size());
  for (int r : rows) {
    const NoteStrings& t = texts[static_cast<size_t>(r)];
    back.push_back({t.title, t.folder, r, t.key});
  }
  backlinkRows_ = std::move(rows);
  backlinks_->setRows(std::move(back));
}

void NotesPage::refreshSuggestions() {
  std::vector<NoteChip> rows;
  if (query_ && current_ >= 0)
    for (int r : book_.suggestions(current_, *query_))
      rows.push_back({qs(book_.title(r)), qs(book_.folder(r)), r, idText(book_.note(r))});
  // Taken before the rows are replaced, so the signal is sent only when the list appears or
  // disappears, not each time its contents change.
  const bool shownBefore = suggestionsShown();
  suggestions_->setRows(std::move(rows));
  if (shownBefore != suggestionsShown()) emit linkQueryChanged();
}

void NotesPage::refreshReader() {
  if (!reading_ || current_ < 0) {
    // Outside reading mode the rendered text is dropped, once; later calls find readerKnown_ false
    // and return.
    if (readerKnown_) {
      reader_->clear();
      readerSource_.clear();
      readerKnown_ = false;
    }
    return;
  }
  const QString text = content();
  // Equal text is not parsed again, so a refresh that leaves the note's text alone costs only this
  // comparison.
  if (readerKnown_ && text == readerSource_) return;
  reader_->setContent(text);
  readerSource_ = text;
  readerKnown_ = true;
}

QString NotesPage::graphButtonCount() const { return QString::number(book_.size()) + QStringLiteral(" 个节点"); }

QString NotesPage::title() const { return current_ >= 0 ? qs(book_.title(current_)) : QString(); }
QString NotesPage::folder() const { return current_ >= 0 ? qs(book_.folder(current_)) : QString(); }
int NotesPage::folderIndex() const { return current_ >= 0 ? static_cast<int>(book_.folders().indexOf(folder())) : -1; }
QString NotesPage::content() const { return current_ >= 0 ? qs(book_.content(current_)) : QString(); }
QString NotesPage::updated() const { return current_ >= 0 ? qs(noteText(book_.note(current_), "updated")) : QString(); }

bool NotesPage::suggestionsShown() const { return !reading_ && query_ && suggestions_->count() > 0; }

// ---------------------------------------------------------------- view state

void NotesPage::open() {
  // View state starts afresh each time the page is shown.
  search_.clear();
  collapsed_.clear();
  reading_ = false;
  query_.reset();
  graphOpen_ = false;
  exportNotice_.clear();
  dialog_.clear();
  emit searchTextChanged();
  emit readingModeChanged();
  emit graphOpenChanged();
  emit exportNoticeChanged();
  emit dialogChanged();
  emit linkQueryChanged();
  graph_->close();
  // Comes after the resets, so the tree is built with no search and no collapsed folder.
  refresh(true);
}

void NotesPage::close() {
  graph_->close();
  graphOpen_ = false;
  emit graphOpenChanged();
  reading_ = false;
  // With reading_ now false this clears the reader's content.
  refreshReader();
}

void NotesPage::setSearchText(const QString& text) {
  if (text == search_) return;
  search_ = text;
  emit searchTextChanged();
  // Only the tree depends on the search text.
  refreshTree();
}

void NotesPage::toggleFolder(const QString& folder) {
  // remove() tells whether the folder was in the set, so one line toggles it: present means
  // expand, absent means collapse.
  if (!collapsed_.remove(folder)) collapsed_.insert(folder);
  refreshTree();
}

void NotesPage::setReadingMode(bool on) {
  if (reading_ == on) return;
  reading_ = on;
  // Link suggestions belong to editing, so an open query ends when reading starts.
  if (on) query_.reset();
  emit readingModeChanged();
  emit linkQueryChanged();
  // The editor still holds the text: nothing edits it while reading, and a
  // change made elsewhere reloads it anyway.
  refreshReader();
}

// ---------------------------------------------------------------- operations

void NotesPage::select(int row) {
  // Also takes the -1 that rowOfId gives for an unknown id, which leaves the selection as it was.
  if (row < 0 || row >= book_.size()) return;
  writing_ = true;
  // The id is stored, not the row, since rows shift when notes are deleted; refresh below finds
  // the row again.
  if (PersistedValue* v = selectedValue()) v->set(book_.note(row).value("id", Json(nullptr)));
  writing_ = false;
  query_.reset();
  emit linkQueryChanged();
  refresh(true);
}

void NotesPage::selectRow(int row) { select(row); }

void NotesPage::selectId(double id) { select(book_.rowOfId(Json(id))); }

void NotesPage::createNote() {
  settleCopy();
  const int row = book_.createNote(book_.defaultFolder(), Clock::get().nowMs());
  storeNotes();
  reading_ = false;
  emit readingModeChanged();
  // After storeNotes, so the refresh inside select() sees the dropped caches and shows the new
  // row.
  select(row);
}

void NotesPage::renameNote(const QString& title) {
  if (current_ < 0 || title == this->title()) return;
  settleCopy();
  book_.renameNote(current_, ss(title));
  // Keeps the cached strings right without a rebuild, which is what allows storeNotes(false)
  // below.
  if (stringsKnown_) strings_[static_cast<size_t>(current_)].title = title;
  storeNotes(false);
  // Without a search only the note's own row changes in the tree; the notes
  // that link here still do (their links were rewritten with it).
  if (search_.isEmpty()) {
    const auto& rows = tree_->rows();
    // In a collapsed folder the note has no row in the tree; the loop then finds nothing, and the
    // title shows once the folder is opened.
    for (int i = 0; i < tree_->count(); ++i)
      if (!rows[static_cast<size_t>(i)].heading && rows[static_cast<size_t>(i)].noteRow == current_) {
        TreeRow r = rows[static_cast<size_t>(i)];
        r.title = title;
        tree_->setRow(i, std::move(r));
        break;
      }
  } else {
    refreshTree();
  }
  // Notes that linked to the old title now link to the new one, but a note that already held the
  // new title in brackets joins the list.
  refreshBacklinks(false);
  emit currentChanged();
}

bool NotesPage::setContent(const QString& text) {
  if (current_ < 0) return false;
  // Unchanged text stops here, so it starts no copy and sends no signals.
  if (ss(text) == book_.content(current_)) return false;
  settleCopy();
  book_.setContent(current_, ss(text));
  storeNotes(false);
  // A search covers the text as well as the title, so an edit can add or remove this note's row
  // only while a search is active.
  if (!search_.isEmpty()) refreshTree();
  std::vector<NoteChip> out;
  // Only the outgoing chips are renewed: backlinks come from the text of other notes, which this
  // edit does not touch.
  const QStringList links = book_.outgoingLinks(current_);
  out.reserve(static_cast<size_t>(links.size()));
  for (int i = 0; i < links.size(); ++i) out.push_back({links[i], {}, -1, QString::number(i), true});
  outgoing_->setRows(std::move(out));
  emit currentChanged();
  return true;
}

void NotesPage::moveNote(const QString& folder) {
  if (current_ < 0 || folder == this->folder()) return;
  settleCopy();
  book_.moveNote(current_, ss(folder));
  storeNotes();
  refresh(false);
}

void NotesPage::openLink(const QString& title) {
  // When several notes share the title, the first in list order opens; a link to a title no note
  // has does nothing.
  const int row = book_.firstRowWithTitle(ss(title));
  if (row < 0) return;
  select(row);
  // If reading mode is already on this returns at once, and the refresh inside select() has
  // already shown the new note.
  setReadingMode(true);
}

void NotesPage::openGraph() {
  if (graphOpen_) return;
  graphOpen_ = true;
  graph_->open(book_.notes(), current_ >= 0 ? book_.note(current_).value("id", Json(nullptr)) : Json(nullptr));
  emit graphOpenChanged();
}

void NotesPage::closeGraph() {
  if (!graphOpen_) return;
  graphOpen_ = false;
  graph_->close();
  emit graphOpenChanged();
}

void NotesPage::selectFromGraph(int row) {
  closeGraph();
  select(row);
}

QString NotesPage::exportMarkdown() {
  if (current_ < 0) return {};
  QString error;
  const QString path = book_.exportMarkdown(current_, &error);
  // An empty path means failure: the notice is cleared and the reason goes only to the log.
  exportNotice_ = path.isEmpty() ? QString() : QStringLiteral("已导出到 ") + QDir::toNativeSeparators(path);
  if (path.isEmpty()) qWarning("笔记导出失败: %s", qPrintable(error));
  emit exportNoticeChanged();
  return path;
}

// ---------------------------------------------------------------- editing

void NotesPage::applyEdit(const QString& content, int start, int end) {
  setContent(content);
  // The editor takes the new text before the selection is set, because start and end are offsets
  // into that new text.
  emit editorReload();
  trackCaret(start);
  emit editorSelect(start, end);
}

void NotesPage::wrapSelection(const QString& prefix, const QString& suffix, int start, int end) {
  if (reading_ || current_ < 0) return;
  const Edit e = knowledge::wrapSelection(content(), start, end, prefix, suffix);
  applyEdit(e.content, e.selectionStart, e.selectionEnd);
}

// A button name not listed here changes nothing. The list button has no suffix, so it only puts
// its marker in front.
void NotesPage::format(const QString& button, int start, int end) {
  if (button == u"bold")
    wrapSelection(QStringLiteral("**"), QStringLiteral("**"), start, end);
  else if (button == u"italic")
    wrapSelection(QStringLiteral("*"), QStringLiteral("*"), start, end);
  else if (button == u"strike")
    wrapSelection(QStringLiteral("~~"), QStringLiteral("~~"), start, end);
  else if (button == u"list")
    wrapSelection(QStringLiteral("- "), QString(), start, end);
  else if (button == u"code")
    wrapSelection(QStringLiteral("`"), QStringLiteral("`"), start, end);
}

void NotesPage::setQuery(std::optional<QString> q) {
  // No query and an empty query are different states: nullopt means that no link is being typed.
  if (q == query_) return;
  query_ = std::move(q);
  refreshSuggestions();
  emit linkQueryChanged();
}

void NotesPage::trackCaret(int caret) {
  if (reading_ || current_ < 0) return setQuery(std::nullopt);
  const QString text = content();
  // Only the text left of the caret decides the query. The caret is clamped to the text, so 12 in
  // a text of 10 characters reads as 10.
  setQuery(linkQuery(QStringView(text).left(std::clamp<qsizetype>(caret, 0, text.size()))));
}

void NotesPage::chooseSuggestion(const QString& title, int start, int end) {
  if (reading_ || current_ < 0) return;
  const Edit e = knowledge::chooseSuggestion(content(), start, end, title);
  setContent(e.content);
  emit editorReload();
  // Ended directly rather than through trackCaret, so the suggestion list closes whatever stands
  // before the new caret.
  setQuery(std::nullopt);
  emit editorSelect(e.selectionStart, e.selectionEnd);
}

// ---------------------------------------------------------------- dialogs

void NotesPage::setDialog(const QString& kind, const QString& folder) {
  dialog_ = kind;
  dialogFolder_ = folder;
  emit dialogChanged();
}

void NotesPage::openNewFolder() { setDialog(QStringLiteral("newFolder")); }
void NotesPage::openRenameFolder(const QString& folder) { setDialog(QStringLiteral("renameFolder"), folder); }
void NotesPage::openRemoveFolder(const QString& folder) { setDialog(QStringLiteral("removeFolder"), folder); }
void NotesPage::openDeleteNote() {
  if (current_ >= 0) setDialog(QStringLiteral("deleteNote"));
}

void NotesPage::openLinkDialog(int start, int end) {
  // Kept until submitDialog inserts the link, as the dialog's values carry only the title.
  linkStart_ = start;
  linkEnd_ = end;
  setDialog(QStringLiteral("link"));
}

void NotesPage::closeDialog() { setDialog({}); }

QString NotesPage::dialogTitle() const {
  if (dialog_ == u"newFolder") return QStringLiteral("新建笔记文件夹");
  if (dialog_ == u"renameFolder") return QStringLiteral("重命名文件夹");
  if (dialog_ == u"removeFolder") return QStringLiteral("移除文件夹“%1”？").arg(dialogFolder_);
  if (dialog_ == u"deleteNote") return QStringLiteral("删除笔记“%1”？").arg(title());
  if (dialog_ == u"link") return QStringLiteral("链接另一篇笔记");
  return {};
}

QString NotesPage::dialogDescription() const {
  if (dialog_ == u"removeFolder") return QStringLiteral("文件夹中的笔记不会删除，会统一移动到“未分类”。");
  if (dialog_ == u"deleteNote") return QStringLiteral("这篇笔记以及它的内容会被删除。");
  if (dialog_ == u"link") return QStringLiteral("选中的笔记会以双向链接语法插入到当前光标位置。");
  return {};
}

QString NotesPage::dialogConfirmLabel() const {
  if (dialog_ == u"newFolder") return QStringLiteral("创建并写笔记");
  if (dialog_ == u"renameFolder") return QStringLiteral("保存名称");
  if (dialog_ == u"removeFolder") return QStringLiteral("移除文件夹");
  if (dialog_ == u"deleteNote") return QStringLiteral("删除笔记");
  if (dialog_ == u"link") return QStringLiteral("插入链接");
  return QStringLiteral("保存");
}

QVariantList NotesPage::dialogFields() const {
  if (dialog_ == u"newFolder" || dialog_ == u"renameFolder")
    return {QVariantMap{{QStringLiteral("name"), QStringLiteral("name")},
                        {QStringLiteral("label"), QStringLiteral("文件夹名称")},
                        {QStringLiteral("value"), dialog_ == u"renameFolder" ? dialogFolder_ : QString()},
                        {QStringLiteral("placeholder"), QStringLiteral("例如：项目、阅读、灵感")},
                        {QStringLiteral("required"), true}}};
  if (dialog_ == u"link") {
    QVariantList options;
    QString first;
    for (int r : book_.otherRows(current_)) {
      const QString t = qs(book_.title(r));
      if (options.isEmpty()) first = t;
      // The value is the title because that is what a link is written with; the folder in the
      // label helps tell notes with equal titles apart.
      options.push_back(QVariantMap{{QStringLiteral("value"), t},
                                    {QStringLiteral("label"), t + QStringLiteral(" · ") + qs(book_.folder(r))}});
    }
    return {QVariantMap{{QStringLiteral("name"), QStringLiteral("title")},
                        {QStringLiteral("label"), QStringLiteral("目标笔记")},
                        {QStringLiteral("type"), QStringLiteral("select")},
                        {QStringLiteral("value"), first},
                        {QStringLiteral("options"), options}}};
  }
  return {};
}

// Returns false only for a blank folder name, which leaves the dialog open; every other path
// closes it and returns true.
bool NotesPage::submitDialog(const QVariantMap& values) {
  const QString kind = dialog_;
  if (kind == u"newFolder" || kind == u"renameFolder") {
    const QString name = jsTrim(values.value(QStringLiteral("name")).toString());
    if (name.isEmpty()) return false;
    if (kind == u"newFolder") {
      settleCopy();
      // A folder exists only through the notes that name it, so a new folder is made by creating a
      // note in it.
      const int row = book_.createNote(ss(name), Clock::get().nowMs());
      storeNotes();
      closeDialog();
      reading_ = false;
      emit readingModeChanged();
      select(row);
      return true;
    }
    if (name != dialogFolder_) {
      settleCopy();
      book_.renameFolder(ss(dialogFolder_), ss(name));
      // The collapsed state follows the folder's new name.
      if (collapsed_.remove(dialogFolder_)) collapsed_.insert(name);
      storeNotes();
      refresh(false);
    }
    // Comes last because closing goes through setDialog, which overwrites dialogFolder_, still
    // needed above.
    closeDialog();
    return true;
  }
  if (kind == u"removeFolder") {
    settleCopy();
    // When no note was moved there is nothing to store or redraw.
    if (!book_.removeFolder(ss(dialogFolder_)).empty()) {
      storeNotes();
      refresh(false);
    }
    closeDialog();
    return true;
  }
  if (kind == u"deleteNote") {
    closeDialog();
    if (current_ < 0) return true;
    settleCopy();
    const int next = book_.deleteNote(current_);
    storeNotes();
    // With the last note gone next is -1, which select() would ignore, so the views are emptied by
    // a refresh instead.
    if (next >= 0)
      select(next);
    else
      refresh(true);
    return true;
  }
  if (kind == u"link") {
    const QString t = values.value(QStringLiteral("title")).toString();
    closeDialog();
    if (!t.isEmpty() && !reading_ && current_ >= 0) {
      const Edit e = insertLink(content(), linkStart_, linkEnd_, t);
      // Offsets come from when the dialog was opened; applyEdit stores the text and then places
      // the selection after it has been reloaded.
      applyEdit(e.content, e.selectionStart, e.selectionEnd);
    }
    return true;
  }
  closeDialog();
  return true;
}

}  // namespace lunobe::knowledge
