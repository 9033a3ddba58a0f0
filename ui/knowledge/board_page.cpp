/*
 * Ties the board rules in BoardBook and BoardEditor to Qt Quick through a page model, a canvas
 * item and a thumbnail item. A pointer event reaches the model in canvas units, the editor works
 * out a BoardChange, and apply() turns that into a queued write, a refreshed list row and
 * canvasChanged, after which the canvas fetches a new frame at its next polish. Outside changes
 * arrive through the boards area and the stored selection and are told apart from the page's own.
 * The book is filled by open() and emptied by close(), so edits must be flushed before it is
 * emptied.
 */
#include "board_page.h"
#include "image_node.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTouchEvent>

#include "main_root.h"
#include "persisted_value.h"
#include "records.h"

namespace lunobe::knowledge {
namespace {

constexpr char kSelectedBoardKey[] = "lunobe-selected-board";
// While a drag changes the current board on every move, its thumbnail is
// painted again at most this often.
constexpr int kThumbnailIntervalMs = 250;
constexpr int kExportNoteMs = 6000;

// A selected id may be stored as a string or a number; 7 reads as "7". Any other type gives an
// empty id, and with no match the book falls back to its first board.
std::string idText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return jsString(v);
  return {};
}

}  // namespace

const RoleTable<BoardRow>& BoardRow::roles() {
  using R = const BoardRow&;
  static const RoleTable<BoardRow> r{{
      {"boardId", [](R row) { return QVariant(row.id); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"subtitle", [](R row) { return QVariant(row.subtitle); }},
      {"thumbnail", [](R row) { return QVariant(row.thumbnail); }},
      {"current", [](R row) { return QVariant(row.current); }},
  }};
  return r;
}

// editor_ and writer_ both hold a reference to book_, so book_ has to be declared before them.
// selection_ may be null, in which case the choice of board lives only in the editor.
BoardPageModel::BoardPageModel(MainRoot* root)
    : QObject(root),
      root_(root),
      area_(root->area(Boards)),
      selection_(root->persisted(kSelectedBoardKey)),
      editor_(book_),
      writer_(book_, [this](SharedJson v) { area_->replace(std::move(v)); }),
      list_(new BoardListModel(this)) {
  connect(area_, &PersistedValue::changed, this, &BoardPageModel::followArea);
  if (selection_) connect(selection_, &PersistedValue::changed, this, &BoardPageModel::followSelection);
  connect(&writer_, &BoardAreaWriter::written, this, &BoardPageModel::written);
  exportNoteTimer_.setSingleShot(true);
  exportNoteTimer_.setInterval(kExportNoteMs);
  connect(&exportNoteTimer_, &QTimer::timeout, this, [this] {
    exportNote_.clear();
    emit exportNoteChanged();
  });
  thumbTimer_.setSingleShot(true);
  thumbTimer_.setInterval(kThumbnailIntervalMs);
  connect(&thumbTimer_, &QTimer::timeout, this, &BoardPageModel::repaintStaleThumbnails);
}

// The last edits are written here, while the writer, the book and the area pointer are still
// usable.
BoardPageModel::~BoardPageModel() { flush(); }

void BoardPageModel::open() {
  if (open_) return;
  open_ = true;
  editor_.reset();
  textDialog_ = false;
  pendingDelete_.clear();
  // The book has to be loaded before rebuildRows(), and the selected id set as well, because each
  // row's current flag is worked out from both.
  book_.setBoards(area_->shared());
  editor_.setSelectedBoard(selection_ ? idText(selection_->value()) : std::string());
  rebuildRows();
  emit boardsChanged();
  emit toolChanged();
  emit zoomChanged();
  emit dialogsChanged();
  emit canvasChanged();
}

void BoardPageModel::close() {
  if (!open_) return;
  // Must come before the book is emptied below: the writer builds its value from the book, so a
  // later flush would store an empty list over the user's boards.
  flush();
  open_ = false;
  editor_.reset();
  textDialog_ = false;
  pendingDelete_.clear();
  thumbTimer_.stop();
  // The page's copies go with it; the area keeps the boards.
  book_.setBoards(std::make_shared<const Json>(Json::array()));
  thumbs_.clear();
  list_->setRows({});
  emit boardsChanged();
  emit canvasChanged();
}

// Only after an edit: the list read at opening is never written back.
void BoardPageModel::flush() {
  if (!edited_) return;
  writer_.flush();
  edited_ = false;
}

void BoardPageModel::changed() {
  edited_ = true;
  writer_.changed();
}

void BoardPageModel::followArea() {
  if (!open_) return;
  // The area also signals when this page's own writer replaces its value. setBoards() recognises
  // that value and leaves the revision alone, so equal revisions mean there is nothing to rebuild.
  const uint64_t before = book_.revision();
  book_.setBoards(area_->shared());
  if (book_.revision() == before) return;  // this page's own value
  rebuildRows();
  emit boardsChanged();
  emit canvasChanged();
}

void BoardPageModel::followSelection() {
  if (!open_ || !selection_) return;
  const std::string id = idText(selection_->value());
  // selectBoard() updates the editor before it stores the id, so the signal from the page's own
  // choice ends here and only a selection made elsewhere goes on.
  if (id == editor_.selectedBoard()) return;
  apply(editor_.chooseBoard(id));
  rebuildRows();
  emit boardsChanged();
}

// The editor is told first so that followSelection() finds the id already in place. The returned
// change is dropped; callers rebuild the rows and emit the signals themselves.
void BoardPageModel::selectBoard(const std::string& id) {
  editor_.chooseBoard(id);
  if (selection_) selection_->set(Json(id));
}

QString BoardPageModel::title() const {
  const int row = currentRow();
  return row < 0 ? QString() : qs(book_.board(row).title);
}

QVariantList BoardPageModel::tools() const {
  QVariantList out;
  for (const BoardToolInfo& t : boardTools())
    out.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(t.label)},
                           {QStringLiteral("face"), QString::fromUtf8(t.face)},
                           {QStringLiteral("icon"), QString::fromUtf8(t.icon)}});
  return out;
}

void BoardPageModel::setTool(int t) {
  // The index is used both as a position in boardTools() and as the BoardTool value, so the table
  // and the enum must keep the same order. With seven tools, 0 to 6 are accepted.
  if (t < 0 || t >= int(boardTools().size()) || t == tool()) return;
  editor_.setTool(static_cast<BoardTool>(t));
  emit toolChanged();
}

bool BoardPageModel::hasSelection() const {
  const int row = currentRow();
  if (row < 0 || editor_.selectedElement().empty()) return false;
  // The remembered id can outlive its element, for example after the list was reloaded, so it
  // counts only if the current board still holds it.
  return indexOfId(book_.board(row).elements, editor_.selectedElement()) >= 0;
}

QString BoardPageModel::deleteTitle() const {
  const int row = book_.rowOfId(ss(pendingDelete_));
  const QString t = row < 0 ? QString() : qs(book_.board(row).title);
  return QStringLiteral("删除白板“") + t + QStringLiteral("”？");
}

// Every editor result passes through here. A board change also repaints the canvas, even if the
// editor did not ask for it, while a canvas change alone writes nothing.
void BoardPageModel::apply(const BoardChange& change) {
  if (change.board) {
    changed();
    refreshCurrentRow();
  }
  if (change.canvas || change.board) emit canvasChanged();
  if (change.openTextDialog && !textDialog_) {
    textDialog_ = true;
    emit dialogsChanged();
  }
}

// ---------------------------------------------------------------- the list

QImage BoardPageModel::thumbnailFor(const BoardPtr& board, bool allowStale) {
  auto it = lastThumbById_.find(board->id);
  auto cached = thumbs_.find(board.get());
  // The key is a bare address, which a new board may reuse after the old one is freed. The weak
  // reference must still lead to this very board, or the picture belongs to another.
  if (cached != thumbs_.end() && cached->second.first.lock() == board) return cached->second.second;
  // Each move of an element makes a new board value, so the lookup above misses. The last picture
  // for the id is shown instead and the timer started once: with moves every 10 ms, the first
  // starts it and the repaint comes about 250 ms later, not 25 times in between.
  if (allowStale && it != lastThumbById_.end()) {
    if (!thumbTimer_.isActive()) thumbTimer_.start();
    return it->second;
  }
  QImage img = paintThumbnail(board->elements);
  thumbs_[board.get()] = {board, img};
  lastThumbById_[board->id] = img;
  return img;
}

BoardRow BoardPageModel::rowFor(int row) {
  const BoardPtr& b = book_.boards()[static_cast<size_t>(row)];
  BoardRow r;
  r.id = qs(b->id);
  r.title = qs(b->title);
  r.subtitle = boardSubtitle(*b);
  // Stale pictures are allowed only during a drag. Boards the drag leaves alone keep their pointer
  // and are found in the cache.
  r.thumbnail = thumbnailFor(b, editor_.dragging());
  r.current = row == currentRow();
  return r;
}

void BoardPageModel::rebuildRows() {
  std::vector<BoardRow> rows;
  rows.reserve(size_t(book_.size()));
  for (int i = 0; i < book_.size(); ++i) rows.push_back(rowFor(i));
  // Thumbnails of boards that are gone are dropped.
  std::erase_if(thumbs_, [](const auto& kv) { return kv.second.first.expired(); });
  if (book_.size() == 0) lastThumbById_.clear();
  list_->setRows(std::move(rows));
}

void BoardPageModel::refreshCurrentRow() {
  const int row = currentRow();
  // The list model can be out of step with the book, for instance after a reload. Writing a single
  // row would then overwrite another board's entry, so all rows are rebuilt.
  if (row < 0 || row >= list_->size() || list_->rows()[size_t(row)].id != qs(book_.board(row).id)) {
    rebuildRows();
    return;
  }
  list_->setRow(row, rowFor(row));
  // The edit replaced the board value, so the entry of the previous one can go once nothing else
  // holds it.
  std::erase_if(thumbs_, [](const auto& kv) { return kv.second.first.expired(); });
  emit boardsChanged();
}

void BoardPageModel::repaintStaleThumbnails() {
  if (!open_) return;
  const int row = currentRow();
  if (row < 0 || row >= list_->size()) return;
  const BoardPtr& b = book_.boards()[static_cast<size_t>(row)];
  QImage img = paintThumbnail(b->elements);
  // Stored before rowFor() runs, so that its lookup finds this exact board and returns the fresh
  // picture although the drag is still on.
  thumbs_[b.get()] = {b, img};
  lastThumbById_[b->id] = img;
  list_->setRow(row, rowFor(row));
}

// ---------------------------------------------------------------- operations

void BoardPageModel::newBoard() {
  if (!open_) return;
  const int row = book_.newBoard();
  selectBoard(book_.board(row).id);
  changed();
  rebuildRows();
  emit boardsChanged();
  emit canvasChanged();
}

void BoardPageModel::createFirstBoard() {
  if (!open_ || !empty()) return;
  book_.createFirstBoard();
  selectBoard(book_.board(0).id);
  changed();
  rebuildRows();
  emit boardsChanged();
  emit canvasChanged();
}

void BoardPageModel::copyBoard(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  const int copy = book_.copyBoard(row);
  selectBoard(book_.board(copy).id);
  changed();
  rebuildRows();
  emit boardsChanged();
  emit canvasChanged();
}

void BoardPageModel::askDelete(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  // The id is kept rather than the row, because the list may change while the dialog is open. If
  // the board has gone by then, confirmDelete() only closes the dialog.
  pendingDelete_ = qs(book_.board(row).id);
  emit dialogsChanged();
}

void BoardPageModel::confirmDelete() {
  const int row = book_.rowOfId(ss(pendingDelete_));
  pendingDelete_.clear();
  if (row >= 0) {
    // An id comes back only when the current board was deleted and others remain; otherwise the
    // selection stays as it is.
    if (auto next = book_.deleteBoard(row, editor_.selectedBoard())) selectBoard(*next);
    changed();
    rebuildRows();
    emit boardsChanged();
    emit canvasChanged();
  }
  emit dialogsChanged();
}

void BoardPageModel::cancelDelete() {
  if (pendingDelete_.isEmpty()) return;
  pendingDelete_.clear();
  emit dialogsChanged();
}

void BoardPageModel::chooseBoard(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  selectBoard(book_.board(row).id);
  // Both the old and the new current row change their flag. Unchanged boards take their thumbnails
  // from the cache, and nothing is marked as edited because the boards themselves are the same.
  rebuildRows();
  emit boardsChanged();
  emit canvasChanged();
}

void BoardPageModel::renameBoard(const QString& title) {
  const int row = currentRow();
  // An unchanged title stops here, so leaving the title field untouched neither renews updatedAt
  // nor causes a write.
  if (!open_ || row < 0 || qs(book_.board(row).title) == title) return;
  book_.renameBoard(row, ss(title));
  changed();
  refreshCurrentRow();
}

void BoardPageModel::undo() { apply(editor_.undo()); }
void BoardPageModel::redo() { apply(editor_.redo()); }
void BoardPageModel::deleteSelected() { apply(editor_.deleteSelected()); }

void BoardPageModel::zoomIn() {
  editor_.zoomIn();
  emit zoomChanged();
}

void BoardPageModel::zoomOut() {
  editor_.zoomOut();
  emit zoomChanged();
}

void BoardPageModel::exportPng() {
  // Also true after close(), since the book is then empty.
  if (currentRow() < 0) return;
  QString error;
  const QString path = editor_.exportPng(&error);
  if (path.isEmpty()) {
    exportPath_.clear();
    exportNote_ = QStringLiteral("导出失败：") + error;
  } else {
    exportPath_ = path;
    exportNote_ = QStringLiteral("已导出到 ") + QDir::toNativeSeparators(path);
  }
  // Starting a running timer restarts it, so a second export's message gets its full time. Only
  // the note is cleared when it fires; exportPath_ stays until the next export.
  exportNoteTimer_.start();
  emit exportNoteChanged();
}

void BoardPageModel::submitText(const QString& text) {
  // Cleared before apply(), which announces a text dialog only when none is marked as open.
  textDialog_ = false;
  apply(editor_.submitText(text));
  emit dialogsChanged();
}

void BoardPageModel::cancelText() {
  if (!textDialog_) return;
  textDialog_ = false;
  editor_.cancelText();
  emit dialogsChanged();
}

QRectF BoardPageModel::canvasRect(qreal areaWidth, qreal areaHeight, qreal zoom) const {
  return boardCanvasRect(QSizeF(areaWidth, areaHeight), zoom);
}

void BoardPageModel::press(QPointF p) {
  if (!open_ || textDialog_) return;
  const bool had = hasSelection();
  apply(editor_.press(p));
  // Gaining or losing the selection is announced even when the editor reports no canvas change of
  // its own.
  if (had != hasSelection()) emit canvasChanged();
}

void BoardPageModel::move(QPointF p) { apply(editor_.move(p)); }

void BoardPageModel::release() {
  // Read before release(), which ends the drag and with it the permission to show a stale
  // thumbnail.
  const bool wasDragging = editor_.dragging();
  apply(editor_.release());
  // The drag's thumbnail, painted now that it has ended.
  if (wasDragging) {
    // The refresh below paints the final picture, so a pending timed repaint would be wasted work.
    thumbTimer_.stop();
    refreshCurrentRow();
  }
}

// ---------------------------------------------------------------- canvas item

BoardCanvas::BoardCanvas(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
  // A drag on the canvas draws; the page around it never takes it to scroll.
  setKeepMouseGrab(true);
  setKeepTouchGrab(true);
  setCursor(Qt::CrossCursor);
}

void BoardCanvas::setModel(BoardPageModel* m) {
  if (m == model_) return;
  // Without this the former model would go on marking this canvas stale.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = m;
  if (model_)
    connect(model_, &BoardPageModel::canvasChanged, this, [this] {
      // Several changes before the next frame only set the flag again, so they cost one rendering.
      stale_ = true;
      polish();
    });
  stale_ = true;
  polish();
  emit modelChanged();
}

void BoardCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // updatePolish() skips a hidden canvas and leaves stale_ set, so becoming visible or entering a
  // window has to ask for the polish again.
  if ((change == ItemVisibleHasChanged && value.boolValue) || (change == ItemSceneChange && value.window)) polish();
}

// The frame is painted on the GUI thread before the frame is synchronised;
// nothing is painted while the canvas is hidden.
void BoardCanvas::updatePolish() {
  if (!model_ || !stale_ || !isVisible()) return;
  stale_ = false;
  frame_ = model_->frame();
  frameChanged_ = true;
  update();
}

QSGNode* BoardCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // Runs while the GUI thread is blocked, so frame_ can be read without a lock. An item without
  // area passes an empty image.
  QSGImageNode* node = updateImageNode(window(), old, width() > 0 && height() > 0 ? frame_ : QImage(), frameChanged_,
                                       QQuickWindow::TextureHasAlphaChannel);
  if (!node) return nullptr;
  node->setRect(boundingRect());
  return node;
}

// The item itself is the shown canvas, zoom included, so its rectangle starts at 0, 0. On an item
// 600 wide, a local x of 150 is 300 on the 1200 wide canvas.
QPointF BoardCanvas::toCanvas(QPointF local) const { return toCanvasPoint(local, QRectF(0, 0, width(), height())); }

void BoardCanvas::pressAt(QPointF local) {
  pressed_ = true;
  if (model_) model_->press(toCanvas(local));
}

// A normal release can be followed by an ungrab, and both end up here; pressed_ lets only the
// first reach the model. A touchId_ of -1 means that no finger is drawing.
void BoardCanvas::endPointer() {
  if (!pressed_) return;
  pressed_ = false;
  touchId_ = -1;
  if (model_) model_->release();
}

void BoardCanvas::mousePressEvent(QMouseEvent* e) {
  if (pressed_) return;
  e->accept();
  pressAt(e->position());
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* e) {
  // While a finger draws, mouse events are ignored, so the two cannot pull one stroke in different
  // directions.
  if (!pressed_ || touchId_ >= 0) return;
  if (model_) model_->move(toCanvas(e->position()));
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (touchId_ >= 0) return;
  e->accept();
  endPointer();
}

// Called when the grab is lost without a release, which would otherwise leave the drag running.
void BoardCanvas::mouseUngrabEvent() {
  if (touchId_ < 0) endPointer();
}

// The first finger draws; others on the canvas meanwhile are ignored.
void BoardCanvas::touchEvent(QTouchEvent* e) {
  e->accept();
  for (const QEventPoint& p : e->points()) {
    if (p.state() == QEventPoint::Pressed && !pressed_) {
      touchId_ = p.id();
      pressAt(p.position());
    } else if (p.id() == touchId_ && p.state() == QEventPoint::Updated) {
      if (model_) model_->move(toCanvas(p.position()));
    } else if (p.id() == touchId_ && p.state() == QEventPoint::Released) {
      endPointer();
    }
  }
  // A cancelled touch may bring no released point, so the drag is ended here; after a normal end
  // this does nothing.
  if (e->type() == QEvent::TouchCancel) endPointer();
}

void BoardCanvas::touchUngrabEvent() {
  if (touchId_ >= 0) endPointer();
}

// ---------------------------------------------------------------- thumbnail

BoardThumbnail::BoardThumbnail(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void BoardThumbnail::setImage(const QVariant& value) {
  const QImage image = value.value<QImage>();
  // The key identifies shared image data without comparing pixels. A row refresh that hands over
  // the same cached thumbnail therefore causes no repaint, and a value that holds no image reads
  // as a null image.
  if (image.cacheKey() == image_.cacheKey()) return;
  image_ = image;
  changed_ = true;
  update();
  emit imageChanged();
}

QSGNode* BoardThumbnail::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QSGImageNode* node = updateImageNode(window(), old, width() > 0 && height() > 0 ? image_ : QImage(), changed_,
                                       QQuickWindow::TextureHasAlphaChannel);
  if (!node) return nullptr;
  node->setRect(boundingRect());
  return node;
}

}  // namespace lunobe::knowledge
