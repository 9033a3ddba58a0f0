/*
 * Holds the whiteboards as a list of shared, constant boards, edits them through pointer, text and
 * undo actions, and gets the result written. The editor turns a press, move or release into a new
 * element list for the book, which puts a fresh board in the row and raises its revision. The
 * BoardChange returned tells the caller what to repaint or write. The writer builds the stored
 * value from a snapshot on a worker thread and compares revisions to drop an outdated one. Boards
 * in the list are replaced rather than modified, which lets the worker read them without a lock.
 */
#include "board_book.h"

#include <QDateTime>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

#include "clock.h"
#include "notes.h"
#include "platform.h"
#include "records.h"

namespace lunobe::knowledge {
namespace {

// Ids and titles may be stored as numbers, which become text here; a missing field or another type
// gives an empty text. The board's fields keep the value in its stored type.
std::string textOf(const Json* v) {
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return jsString(*v);
  return {};
}

}  // namespace

// The fields hold a null under "elements" as a placeholder, so assigning here fills the key where
// it stands. A board stored without the key, and whose elements were not set since, is written
// without it again.
Json boardJson(const Board& b) {
  Json out = b.fields;
  if (b.foreignElements) {
    out["elements"] = *b.foreignElements;
  } else if (b.elementsField) {
    Json list = Json::array();
    auto& arr = list.get_ref<Json::array_t&>();
    arr.reserve(b.elements.size());
    // An element without JSON is written as null, so the positions in the list stay the same.
    for (const ElementPtr& e : b.elements) arr.push_back(e->json ? *e->json : Json());
    out["elements"] = std::move(list);
  }
  return out;
}

Json boardsJson(const BoardList& boards) {
  Json list = Json::array();
  auto& arr = list.get_ref<Json::array_t&>();
  arr.reserve(boards.size());
  for (const BoardPtr& b : boards) arr.push_back(boardJson(*b));
  return list;
}

QString boardExportFileName(const QString& title) {
  QString name = exportFileName(title);  // the notes' safe name, with ".md"
  name.chop(3);
  return name + QStringLiteral(".png");
}

QString boardSubtitle(const Board& b) {
  QString text = QString::number(b.elements.size()) + QStringLiteral(" 个元素");
  const Json* at = field(b.fields, "updatedAt");
  if (!at || !at->is_string()) return text;
  QDateTime when = QDateTime::fromString(qs(*at), Qt::ISODateWithMs);
  if (!when.isValid()) return text;
  // The day depends on the zone: 2025-01-04T23:30Z is shown as 2025/1/5 in UTC+8.
  when = when.toTimeZone(Clock::get().zone());
  const QDate d = when.date();
  return text + QStringLiteral(" · %1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// ---------------------------------------------------------------------------

BoardBook::BoardBook() = default;

BoardBook::BoardBook(const Json& boards) { setBoards(boards); }

void BoardBook::setBoards(SharedJson value) {
  // Compares pointers, not contents: getting the adopted value back leaves the boards and the
  // revision alone, while another value is read in full even if it is equal.
  if (value && value == own_) return;
  if (!value) value = std::make_shared<const Json>(Json::array());
  source_ = value;
  own_.reset();
  boards_.clear();
  // Counted before the array check, so a value that is not a list, which leaves no boards, still
  // shows up as a change.
  ++revision_;
  if (!value->is_array()) return;
  boards_.reserve(value->size());
  for (const Json& entry : *value) {
    if (!entry.is_object()) continue;
    auto b = std::make_shared<Board>();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "elements") {
        b->fields[it.key()] = it.value();
        continue;
      }
      // Marks the key's place among the fields; boardJson puts the elements back there.
      b->fields["elements"] = nullptr;
      b->elementsField = true;
      const Json& els = it.value();
      if (!els.is_array()) {
        // This pointer refers to the one inner value but shares ownership of the whole document,
        // so nothing is copied and the document lives as long as a board or an element uses it.
        b->foreignElements = std::shared_ptr<const Json>(value, &els);
        continue;
      }
      b->elements.reserve(els.size());
      for (const Json& e : els) b->elements.push_back(sharedElement(std::shared_ptr<const Json>(value, &e)));
    }
    b->id = textOf(field(entry, "id"));
    b->title = textOf(field(entry, "title"));
    boards_.push_back(std::move(b));
  }
}

// Of two boards with the same id, the earlier row is found.
int BoardBook::rowOfId(std::string_view id) const {
  for (size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i]->id == id) return static_cast<int>(i);
  return -1;
}

int BoardBook::currentRow(std::string_view selectedId) const {
  if (boards_.empty()) return -1;
  const int row = rowOfId(selectedId);
  return row < 0 ? 0 : row;
}

std::string BoardBook::defaultSelectedId() const { return boards_.empty() ? kSeedBoardId : boards_[0]->id; }

// Callers pass a board that is not in the list yet. One already in the list may be in use on the
// writer's thread.
void BoardBook::touch(Board& b) {
  b.fields["updatedAt"] = nowIso();
  ++revision_;
}

int BoardBook::newBoard() {
  auto b = std::make_shared<Board>();
  b->id = makeId("board");
  // The number is the count plus one, so after two boards comes number 3. It may repeat after a
  // deletion; the id is what tells boards apart.
  b->title = "新白板 " + std::to_string(boards_.size() + 1);
  b->fields = Json{{"id", b->id}, {"title", b->title}, {"elements", nullptr}, {"updatedAt", nowIso()}};
  b->elementsField = true;
  boards_.push_back(std::move(b));
  ++revision_;
  return size() - 1;
}

int BoardBook::createFirstBoard() {
  boards_.clear();
  newBoard();
  // newBoard has put the number 1 in the title, and boards in the list are constant, so the plain
  // title goes into a copy that takes its place. The title is held twice, in the board and in its
  // fields, and both have to change together.
  auto b = std::make_shared<Board>(*boards_[0]);
  b->title = "新白板";
  b->fields["title"] = b->title;
  boards_[0] = std::move(b);
  return 0;
}

// The copy shares its element pointers with the source. Edits swap pointers instead of changing
// elements, so the two boards stay independent. The copy goes to the end of the list.
int BoardBook::copyBoard(int row) {
  auto b = std::make_shared<Board>(board(row));
  b->id = makeId("board");
  b->title += " 副本";
  b->fields["id"] = b->id;
  b->fields["title"] = b->title;
  touch(*b);
  boards_.push_back(std::move(b));
  return size() - 1;
}

std::optional<std::string> BoardBook::deleteBoard(int row, std::string_view selectedId) {
  // Has to be worked out before the erase, which shifts the later rows. A selected id that matches
  // no board counts as row 0, so deleting row 0 then returns the id of the new first board.
  const bool wasCurrent = currentRow(selectedId) == row;
  boards_.erase(boards_.begin() + row);
  ++revision_;
  if (wasCurrent && !boards_.empty()) return boards_[0]->id;
  return std::nullopt;
}

void BoardBook::renameBoard(int row, const std::string& title) {
  auto b = std::make_shared<Board>(board(row));
  b->title = title;
  b->fields["title"] = title;
  touch(*b);
  boards_[static_cast<size_t>(row)] = std::move(b);
}

// Takes over the fields, id and title, but not foreignElements: boardJson would prefer that old
// value to the new list. The old board stays readable until the last line replaces it.
void BoardBook::setElements(int row, ElementList elements) {
  auto b = std::make_shared<Board>();
  const Board& old = board(row);
  b->fields = old.fields;
  b->id = old.id;
  b->title = old.title;
  b->elements = std::move(elements);
  if (!old.elementsField) b->fields["elements"] = nullptr;
  b->elementsField = true;
  touch(*b);
  boards_[static_cast<size_t>(row)] = std::move(b);
}

// ---------------------------------------------------------------------------

const std::array<BoardToolInfo, 7>& boardTools() {
  static const std::array<BoardToolInfo, 7> tools = {{
      {BoardTool::Select, "选择", "↖", ""},
      {BoardTool::Pen, "画笔", "", "pen"},
      {BoardTool::Text, "文字", "T", ""},
      {BoardTool::Arrow, "箭头", "↗", ""},
      {BoardTool::Rect, "矩形", "□", ""},
      {BoardTool::Ellipse, "圆形", "○", ""},
      {BoardTool::Eraser, "橡皮", "⌫", ""},
  }};
  return tools;
}

// An area of 1000 x 800 at zoom 1 gives w = 1000, h = 600 and the centre (500, 400), so the canvas
// starts at (0, 100). If the area is lower than h, the centre is h / 2, which keeps the top edge
// at 0 at zoom 1 instead of above the area.
QRectF boardCanvasRect(QSizeF area, double zoom) {
  const double w = std::max(0.0, std::min(area.width(), double(kCanvasWidth)));
  const double h = w * kCanvasHeight / kCanvasWidth;
  const QPointF centre(area.width() / 2, std::max(h, area.height()) / 2);
  const double zw = w * zoom, zh = h * zoom;
  return QRectF(centre.x() - zw / 2, centre.y() - zh / 2, zw, zh);
}

// The inverse of boardCanvasRect: in the rectangle (0, 100, 1000 x 600) the pointer (500, 400)
// becomes (600, 360). An empty rectangle gives the origin, which avoids a division by zero. Points
// outside are not clamped.
QPointF toCanvasPoint(QPointF pointer, const QRectF& shown) {
  if (shown.width() <= 0 || shown.height() <= 0) return {};
  return QPointF((pointer.x() - shown.left()) / shown.width() * kCanvasWidth,
                 (pointer.y() - shown.top()) / shown.height() * kCanvasHeight);
}

BoardEditor::BoardEditor(BoardBook& book) : book_(book) {}

// The pointer goes into the book's list and is good until that board is replaced or removed, so
// read what is needed before calling replaceElements.
const Board* BoardEditor::current() const {
  const int row = currentRow();
  return row < 0 ? nullptr : &book_.board(row);
}

BoardChange BoardEditor::chooseBoard(std::string id) {
  boardId_ = std::move(id);
  selected_.clear();
  return {false, true, false};
}

// Rounds because repeated steps of 0.1 are not exact in a double; truncating could show one
// percent too little.
int BoardEditor::zoomPercent() const { return static_cast<int>(std::lround(zoom_ * 100)); }
void BoardEditor::zoomIn() { zoom_ = std::min(kBoardZoomMax, zoom_ + 0.1); }
// The last step is cut short at the limit: 0.6 goes to 0.55, and zooming in from there gives 0.65.
void BoardEditor::zoomOut() { zoom_ = std::max(kBoardZoomMin, zoom_ - 0.1); }

// Saves the elements as they are now, so it has to run before the change. A step is a list of
// pointers, not of copied elements. The 41st step pushes out the oldest one, and the redo steps go
// because they no longer follow from the current state.
void BoardEditor::recordStep() {
  const Board* b = current();
  if (!b) return;
  History& h = histories_[b->id];
  h.undo.push_back(b->elements);
  if (h.undo.size() > kUndoSteps) h.undo.erase(h.undo.begin(), h.undo.end() - kUndoSteps);
  h.redo.clear();
}

void BoardEditor::replaceElements(ElementList list) { book_.setElements(currentRow(), std::move(list)); }

int BoardEditor::undoDepth() const {
  const Board* b = current();
  if (!b) return 0;
  auto it = histories_.find(b->id);
  return it == histories_.end() ? 0 : static_cast<int>(it->second.undo.size());
}

int BoardEditor::redoDepth() const {
  const Board* b = current();
  if (!b) return 0;
  auto it = histories_.find(b->id);
  return it == histories_.end() ? 0 : static_cast<int>(it->second.redo.size());
}

BoardChange BoardEditor::press(QPointF p) {
  const Board* b = current();
  // A press during a drag is ignored, as it would overwrite the state that move() and release()
  // rely on.
  if (!b || drag_ != Drag::None) return {};
  switch (tool_) {
    case BoardTool::Select: {
      const int hit = hitTest(b->elements, p);
      const std::string before = selected_;
      if (hit < 0) {
        selected_.clear();
        return {false, selected_ != before, false};
      }
      moving_ = b->elements[static_cast<size_t>(hit)];
      movingIndex_ = static_cast<size_t>(hit);
      selected_ = moving_->id;
      // Recorded once at the press, not in move(), so undo takes back the whole drag in one step.
      recordStep();
      pressPoint_ = p;
      drag_ = Drag::Move;
      return {false, true, false};
    }
    case BoardTool::Eraser: {
      const int hit = hitTest(b->elements, p);
      if (hit < 0) return {};
      recordStep();
      ElementList list = b->elements;
      list.erase(list.begin() + hit);
      selected_.clear();
      replaceElements(std::move(list));
      return {true, true, false};
    }
    case BoardTool::Text:
      // Just remembers the point; the undo step and the element wait for submitText.
      textPoint_ = p;
      return {false, false, true};
    case BoardTool::Pen:
    case BoardTool::Arrow:
    case BoardTool::Rect:
    case BoardTool::Ellipse: {
      // The undo step is taken at the press, but the book stays unchanged until release() adds the
      // element. Until then it exists in drawn_ alone.
      recordStep();
      const ElementKind kind = tool_ == BoardTool::Pen     ? ElementKind::Path
                               : tool_ == BoardTool::Arrow ? ElementKind::Arrow
                               : tool_ == BoardTool::Rect  ? ElementKind::Rect
                                                           : ElementKind::Ellipse;
      drawn_ = std::make_unique<DrawnElement>(kind, makeId("element"), p);
      drag_ = Drag::Draw;
      return {false, true, false};
    }
  }
  return {};
}

BoardChange BoardEditor::move(QPointF p) {
  if (drag_ == Drag::Draw) {
    drawn_->dragTo(p);
    return {false, true, false};
  }
  if (drag_ != Drag::Move) return {};
  const Board* b = current();
  const ElementList* list = b ? &b->elements : nullptr;
  // The pressed element, where it was or (after a change elsewhere) by id.
  size_t at = movingIndex_;
  // The remembered index is tried first. If the list has changed during the drag, the element is
  // looked up by id; when it is gone or has no id, the drag ends.
  if (!list || at >= list->size() || (*list)[at]->id != moving_->id) {
    const int found = list && !moving_->id.empty() ? indexOfId(*list, moving_->id) : -1;
    if (found < 0) {
      drag_ = Drag::None;
      moving_.reset();
      return {};
    }
    at = static_cast<size_t>(found);
  }
  // The offset is the whole way from the press point, applied to the element as it was then.
  // Pressing at x = 10 and moving to 15 and then 30 shifts the original by 20, so rounding errors
  // do not add up.
  ElementList next = *list;
  next[at] = sharedElement(movedElement(*moving_->json, p.x() - pressPoint_.x(), p.y() - pressPoint_.y()));
  movingIndex_ = at;
  replaceElements(std::move(next));
  return {true, true, false};
}

// A drawn element joins the list here. A moved one was already stored by move(), so its drag ends
// with nothing to report.
BoardChange BoardEditor::release() {
  BoardChange change;
  if (drag_ == Drag::Draw && drawn_) {
    if (const Board* b = current()) {
      ElementList list = b->elements;
      list.push_back(sharedElement(drawn_->toJson()));
      replaceElements(std::move(list));
      change = {true, true, false};
    }
  }
  drag_ = Drag::None;
  drawn_.reset();
  moving_.reset();
  return change;
}

BoardChange BoardEditor::submitText(const QString& text) {
  if (!textPoint_) return {};
  const QPointF at = *textPoint_;
  // Used up before the text is checked, so an empty answer also closes the request and a second
  // answer adds nothing.
  textPoint_.reset();
  const QString trimmed = jsTrim(text);
  const Board* b = current();
  if (trimmed.isEmpty() || !b) return {};
  recordStep();
  ElementList list = current()->elements;
  list.push_back(sharedElement(newTextElement(makeId("element"), at, ss(trimmed))));
  replaceElements(std::move(list));
  return {true, true, false};
}

BoardChange BoardEditor::undo() {
  const Board* b = current();
  if (!b) return {};
  History& h = histories_[b->id];
  if (h.undo.empty()) return {};
  ElementList taken = std::move(h.undo.back());
  h.undo.pop_back();
  // The current elements must be saved before replaceElements, which replaces the board that b
  // points to.
  h.redo.push_back(b->elements);
  replaceElements(std::move(taken));
  return {true, true, false};
}

// Mirrors undo. It pushes the undo step itself because recordStep would clear the redo steps that
// are still left.
BoardChange BoardEditor::redo() {
  const Board* b = current();
  if (!b) return {};
  History& h = histories_[b->id];
  if (h.redo.empty()) return {};
  ElementList taken = std::move(h.redo.back());
  h.redo.pop_back();
  h.undo.push_back(b->elements);
  replaceElements(std::move(taken));
  return {true, true, false};
}

BoardChange BoardEditor::deleteSelected() {
  const Board* b = current();
  if (!b || selected_.empty()) return {};
  recordStep();
  ElementList list = current()->elements;
  // Elements that share the selected id are removed together.
  std::erase_if(list, [&](const ElementPtr& e) { return e->id == selected_; });
  selected_.clear();
  replaceElements(std::move(list));
  return {true, true, false};
}

const QImage& BoardEditor::render() {
  // Static because the result is returned by reference and has to outlive the call.
  static const QImage blank = [] {
    QImage img(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
  }();
  const Board* b = current();
  if (!b) return blank;
  return renderer_.render(b->elements, selected_, drawing());
}

QImage BoardEditor::canvasPicture() const {
  const Board* b = current();
  return paintBoard(b ? b->elements : ElementList(), selected_, drawing());
}

QString BoardEditor::exportPng(QString* error) const {
  const Board* b = current();
  if (!b) {
    if (error) *error = QStringLiteral("no board");
    return {};
  }
  const QByteArray png = encodePng(canvasPicture());
  // The length is passed explicitly because PNG data contains zero bytes, which would otherwise
  // end the string early.
  return saveTextAsFile(boardExportFileName(qs(b->title)), std::string(png.constData(), size_t(png.size())), error);
}

void BoardEditor::reset() {
  histories_.clear();
  tool_ = BoardTool::Select;
  zoom_ = 1;
  selected_.clear();
  drag_ = Drag::None;
  drawn_.reset();
  moving_.reset();
  textPoint_.reset();
  renderer_.reset();
}

// ---------------------------------------------------------------------------

BoardAreaWriter::BoardAreaWriter(BoardBook& book, Write write, QObject* parent)
    : QObject(parent), book_(book), write_(std::move(write)) {
  // One thread is enough: building_ lets one build run at a time.
  pool_.setMaxThreadCount(1);
}

// The running task uses this object to post its result, so it has to end while the object still
// exists.
BoardAreaWriter::~BoardAreaWriter() { pool_.waitForDone(); }

void BoardAreaWriter::changed() {
  if (building_) {
    pending_ = true;
    return;
  }
  start();
}

void BoardAreaWriter::start() {
  building_ = true;
  pending_ = false;
  // Copies the pointers, not the boards. Edits made meanwhile put new boards in the book's list
  // and leave this snapshot as it was; the revision is read with it so that both belong together.
  BoardList boards = book_.boards();
  const uint64_t revision = book_.revision();
  pool_.start([this, boards = std::move(boards), revision] {
    auto value = std::make_shared<const Json>(boardsJson(boards));
    // Queued, so finished() runs on this object's thread and the flags, the book and write_ need
    // no lock.
    QMetaObject::invokeMethod(
        this, [this, value, revision] { finished(value, revision); }, Qt::QueuedConnection);
  });
}

void BoardAreaWriter::finished(SharedJson value, uint64_t revision) {
  building_ = false;
  // A value older than one flushed meanwhile is not written.
  if (revision > written_) {
    written_ = revision;
    // Adopted before write_, so the book already recognises the value if it comes back through
    // setBoards.
    book_.adopt(value);
    write_(std::move(value));
    emit written();
  }
  if (pending_) start();
}

// Also writes while a build is running, without waiting for it. If revision 5 is being built and 7
// is flushed, written_ becomes 7 and finished() later drops the 5.
void BoardAreaWriter::flush() {
  pending_ = false;
  if (book_.revision() <= written_ && !building_) return;
  auto value = std::make_shared<const Json>(book_.toJson());
  written_ = book_.revision();
  book_.adopt(value);
  write_(std::move(value));
  emit written();
}

}  // namespace lunobe::knowledge
