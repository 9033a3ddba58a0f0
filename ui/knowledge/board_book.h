#pragma once
// The boards list and every rule of the whiteboard page: the board
// operations, the tools, selection and moving, the undo history, zoom, the
// pointer mapping and the picture export. Nothing here needs a window.
//
// A board keeps its record as stored; its elements are read once and shared
// (board_element.h). A change of one board makes a new board value holding
// the same unchanged elements, so a pointer move costs the moved element and
// a list of pointers, whatever the size of the board. The stored value of the
// whole list is built from these shared pieces, on another thread when the
// list is large (BoardAreaWriter).
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board_element.h"
#include "board_painter.h"
#include "json.h"
#include "store.h"

namespace lunobe::knowledge {

inline constexpr int kUndoSteps = 40;
inline constexpr double kBoardZoomMin = 0.55;
inline constexpr double kBoardZoomMax = 1.7;
inline constexpr char kSeedBoardId[] = "board-default";

struct Board {
  // The record's fields as stored, in their order; `elements` keeps its
  // place but is filled in only when the list is written.
  Json fields = Json::object();
  ElementList elements;
  // `elements` as stored when it is not a list: kept until the board's
  // elements are changed.
  std::shared_ptr<const Json> foreignElements;
  bool elementsField = false;
  std::string id;
  std::string title;
};
using BoardPtr = std::shared_ptr<const Board>;
using BoardList = std::vector<BoardPtr>;

// The stored value of a boards list.
Json boardsJson(const BoardList& boards);
Json boardJson(const Board& board);

// The export name: the title with \ / : * ? " < > | (and control
// characters) replaced by hyphens, then ".png"; always one plain file name
// that is safe on Linux and Windows.
QString boardExportFileName(const QString& title);

// "3 个元素 · 2025/1/5": the element count and the date of `updatedAt` in
// the clock's time zone; an unreadable date leaves the date out.
QString boardSubtitle(const Board& board);

class BoardBook {
 public:
  BoardBook();
  explicit BoardBook(const Json& boards);

  // Replaces the whole list (start, a loaded snapshot, another window). The
  // value is kept alive and its elements are not copied. The value last
  // handed out by stored() is recognised and not read again.
  void setBoards(SharedJson boards);
  void setBoards(const Json& boards) { setBoards(std::make_shared<const Json>(boards)); }

  int size() const { return static_cast<int>(boards_.size()); }
  const Board& board(int row) const { return *boards_[static_cast<size_t>(row)]; }
  const BoardList& boards() const { return boards_; }
  int rowOfId(std::string_view id) const;
  // The current board: the one with the selected id, else the first; -1 when
  // there are no boards.
  int currentRow(std::string_view selectedId) const;
  // The stored default of the selection: the first board's id, or board-default.
  std::string defaultSelectedId() const;

  // Each operation changes the list in place; `updatedAt` becomes now.
  // The row of the new board.
  int newBoard();
  // Only from the empty state: the list becomes one board "新白板".
  int createFirstBoard();
  int copyBoard(int row);
  // Removes a board. Returns the id to select afterwards when the selection
  // changes (the deleted board was current and boards remain).
  std::optional<std::string> deleteBoard(int row, std::string_view selectedId);
  void renameBoard(int row, const std::string& title);
  // The update step of the board's elements.
  void setElements(int row, ElementList elements);

  // The whole list as stored. Built from the shared pieces each time.
  Json toJson() const { return boardsJson(boards_); }
  // Marks a value as this book's own, so that reading it back is free.
  void adopt(const SharedJson& written) { own_ = written; }
  // Counts every change; a writer compares it with what it wrote.
  uint64_t revision() const { return revision_; }

 private:
  void touch(Board& b);
  std::vector<BoardPtr> boards_;
  SharedJson source_;  // the value last read, kept alive for its elements
  SharedJson own_;
  uint64_t revision_ = 0;
};

enum class BoardTool { Select, Pen, Text, Arrow, Rect, Ellipse, Eraser };
struct BoardToolInfo {
  BoardTool tool;
  const char* label;  // also the tooltip
  const char* face;   // the button's text; empty for an icon
  const char* icon;   // the icon's name; empty for a text face
};
// The tool bar's tools, in order.
const std::array<BoardToolInfo, 7>& boardTools();

// Where the canvas is shown in its area: fitted to the width (at most 1200
// px), the height following 1200:720, centred, then scaled about its centre.
QRectF boardCanvasRect(QSizeF area, double zoom);
// A pointer position within the shown canvas in canvas units.
QPointF toCanvasPoint(QPointF pointer, const QRectF& shown);

// What an operation changed, for the view: the board (the list is then
// written and its row repainted) and the canvas (repainted).
struct BoardChange {
  bool board = false;
  bool canvas = false;
  bool openTextDialog = false;
  explicit operator bool() const { return board || canvas || openTextDialog; }
};

// The view state of the whiteboard page: the tool, the selection, the drag,
// the element being drawn, the text point, the zoom and every board's undo
// history. It lives while the page is shown.
class BoardEditor {
 public:
  explicit BoardEditor(BoardBook& book);

  // The stored selection of the current board.
  void setSelectedBoard(std::string id) { boardId_ = std::move(id); }
  const std::string& selectedBoard() const { return boardId_; }
  int currentRow() const { return book_.currentRow(boardId_); }
  // chooseBoard: makes the board current and clears the selected element.
  BoardChange chooseBoard(std::string id);

  BoardTool tool() const { return tool_; }
  void setTool(BoardTool t) { tool_ = t; }
  const std::string& selectedElement() const { return selected_; }

  double zoom() const { return zoom_; }
  int zoomPercent() const;
  void zoomIn();
  void zoomOut();

  // Pointer events in canvas units.
  BoardChange press(QPointF p);
  BoardChange move(QPointF p);
  BoardChange release();  // also a cancel
  bool dragging() const { return drag_ != Drag::None; }
  const BoardElement* drawing() const { return drawn_ ? &drawn_->element() : nullptr; }

  // The text dialog: its answer (cancelling adds nothing and records no step).
  BoardChange submitText(const QString& text);
  void cancelText() { textPoint_.reset(); }

  BoardChange undo();
  BoardChange redo();
  BoardChange deleteSelected();
  int undoDepth() const;
  int redoDepth() const;

  // The canvas as painted now; the on-screen frame comes from render().
  const QImage& render();
  QImage canvasPicture() const;
  // Writes the canvas picture (PNG) into the downloads folder: the path
  // written, or an empty string and `error`.
  QString exportPng(QString* error = nullptr) const;

  // Leaving the page: every history goes, the tool and the zoom start again.
  void reset();

 private:
  enum class Drag { None, Move, Draw };
  struct History {
    std::vector<ElementList> undo, redo;
  };
  const Board* current() const;
  void recordStep();
  void replaceElements(ElementList list);

  BoardBook& book_;
  std::string boardId_;
  BoardTool tool_ = BoardTool::Select;
  std::string selected_;
  double zoom_ = 1;
  Drag drag_ = Drag::None;
  QPointF pressPoint_;
  ElementPtr moving_;  // the element as it was when pressed
  size_t movingIndex_ = 0;
  std::unique_ptr<DrawnElement> drawn_;
  std::optional<QPointF> textPoint_;
  std::unordered_map<std::string, History> histories_;
  BoardRenderer renderer_;
};

// Writes the boards area after each change without holding the UI thread:
// the value is built from the shared pieces on a thread of its own, then
// handed to `write` on the owner's thread. Changes that arrive while a value
// is being built are coalesced into the next one; values are written in
// order, and flush() builds and writes the latest at once (quit, leaving).
class BoardAreaWriter : public QObject {
  Q_OBJECT
 public:
  using Write = std::function<void(SharedJson)>;
  BoardAreaWriter(BoardBook& book, Write write, QObject* parent = nullptr);
  ~BoardAreaWriter() override;

  void changed();
  void flush();
  bool idle() const { return !building_ && !pending_; }

 signals:
  void written();

 private:
  void start();
  void finished(SharedJson value, uint64_t revision);

  BoardBook& book_;
  Write write_;
  QThreadPool pool_;
  bool building_ = false;
  bool pending_ = false;
  uint64_t written_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lunobe::knowledge
