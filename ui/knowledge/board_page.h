#pragma once
// The whiteboard page's model: the boards list as a list model with its
// thumbnails, the current board's canvas frame, the tools, the dialogs, zoom
// and export, on the rules of board_book.h. It reads the boards area while
// the page is shown, writes it on every change through BoardAreaWriter, and
// forgets its view state when the page is left.
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <unordered_map>

#include "board_book.h"
#include "row_list_model.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::knowledge {

// One entry of the boards list.
struct BoardRow {
  QString id;
  QString title;
  QString subtitle;  // "3 个元素 · 2025/1/5"
  QImage thumbnail;  // 120 × 72
  bool current = false;

  QString key() const { return id; }
  static const RoleTable<BoardRow>& roles();
  bool operator==(const BoardRow& o) const {
    return id == o.id && title == o.title && subtitle == o.subtitle && current == o.current &&
           thumbnail.cacheKey() == o.thumbnail.cacheKey();
  }
};

class BoardListModel : public lunobe::RowListModel<BoardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the whiteboard page.")
 public:
  using RowListModel::RowListModel;
};

class BoardPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(lunobe::knowledge::BoardListModel* boards READ boards CONSTANT)
  Q_PROPERTY(bool empty READ empty NOTIFY boardsChanged)
  Q_PROPERTY(int currentRow READ currentRow NOTIFY boardsChanged)
  Q_PROPERTY(QString title READ title NOTIFY boardsChanged)
  // The tools in order: label (also the tooltip), face, icon.
  Q_PROPERTY(QVariantList tools READ tools CONSTANT)
  Q_PROPERTY(int tool READ tool WRITE setTool NOTIFY toolChanged)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY canvasChanged)
  Q_PROPERTY(int undoDepth READ undoDepth NOTIFY canvasChanged)
  Q_PROPERTY(int redoDepth READ redoDepth NOTIFY canvasChanged)
  Q_PROPERTY(qreal zoom READ zoom NOTIFY zoomChanged)
  Q_PROPERTY(QString zoomLabel READ zoomLabel NOTIFY zoomChanged)
  Q_PROPERTY(bool textDialogOpen READ textDialogOpen NOTIFY dialogsChanged)
  Q_PROPERTY(bool deleteDialogOpen READ deleteDialogOpen NOTIFY dialogsChanged)
  Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY dialogsChanged)
  // Where the last export went ("已导出到 …"), or why it failed; empty
  // once it has been shown for a while.
  Q_PROPERTY(QString exportNote READ exportNote NOTIFY exportNoteChanged)
  Q_PROPERTY(QString lastExportPath READ lastExportPath NOTIFY exportNoteChanged)

 public:
  explicit BoardPageModel(MainRoot* root);
  ~BoardPageModel() override;

  BoardListModel* boards() const { return list_; }
  bool empty() const { return book_.size() == 0; }
  int currentRow() const { return editor_.currentRow(); }
  QString title() const;
  QVariantList tools() const;
  int tool() const { return static_cast<int>(editor_.tool()); }
  void setTool(int t);
  bool hasSelection() const;
  int undoDepth() const { return editor_.undoDepth(); }
  int redoDepth() const { return editor_.redoDepth(); }
  qreal zoom() const { return editor_.zoom(); }
  QString zoomLabel() const { return QString::number(editor_.zoomPercent()) + QLatin1Char('%'); }
  bool textDialogOpen() const { return textDialog_; }
  bool deleteDialogOpen() const { return !pendingDelete_.isEmpty(); }
  QString deleteTitle() const;
  QString exportNote() const { return exportNote_; }
  QString lastExportPath() const { return exportPath_; }

  // The page is shown: the boards are read and followed. Leaving it writes
  // what is pending and forgets the view state (histories, tool, zoom).
  Q_INVOKABLE void open();
  Q_INVOKABLE void close();
  bool isOpen() const { return open_; }

  Q_INVOKABLE void newBoard();
  Q_INVOKABLE void createFirstBoard();
  Q_INVOKABLE void copyBoard(int row);
  Q_INVOKABLE void askDelete(int row);
  Q_INVOKABLE void confirmDelete();
  Q_INVOKABLE void cancelDelete();
  Q_INVOKABLE void chooseBoard(int row);
  Q_INVOKABLE void renameBoard(const QString& title);

  Q_INVOKABLE void undo();
  Q_INVOKABLE void redo();
  Q_INVOKABLE void deleteSelected();
  Q_INVOKABLE void zoomIn();
  Q_INVOKABLE void zoomOut();
  Q_INVOKABLE void exportPng();

  Q_INVOKABLE void submitText(const QString& text);
  Q_INVOKABLE void cancelText();

  // Where the canvas is shown within a stage area of this size at a zoom.
  Q_INVOKABLE QRectF canvasRect(qreal areaWidth, qreal areaHeight, qreal zoom) const;

  // Pointer events in canvas units (the canvas item maps them).
  void press(QPointF p);
  void move(QPointF p);
  void release();
  bool dragging() const { return editor_.dragging(); }

  // The canvas frame as painted now (1200 × 720).
  const QImage& frame() { return editor_.render(); }
  // The rules, for tests and benchmarks.
  BoardEditor& editor() { return editor_; }
  BoardBook& book() { return book_; }
  // Builds and writes what is pending at once (quit, leaving the page).
  void flush();

 signals:
  void boardsChanged();
  void toolChanged();
  void canvasChanged();
  void zoomChanged();
  void dialogsChanged();
  void exportNoteChanged();
  // The area was written (tests).
  void written();

 private:
  void apply(const BoardChange& change);
  // The boards were edited: written soon.
  void changed();
  void followArea();
  void followSelection();
  void selectBoard(const std::string& id);
  void rebuildRows();
  void refreshCurrentRow();
  BoardRow rowFor(int row);
  QImage thumbnailFor(const BoardPtr& board, bool allowStale);
  void repaintStaleThumbnails();

  MainRoot* root_;
  PersistedValue* area_;
  PersistedValue* selection_;
  BoardBook book_;
  BoardEditor editor_;
  BoardAreaWriter writer_;
  BoardListModel* list_;
  bool open_ = false;
  bool edited_ = false;
  bool textDialog_ = false;
  QString pendingDelete_;  // id of the board awaiting confirmation
  QString exportNote_, exportPath_;
  QTimer exportNoteTimer_;
  // Thumbnails by the board value they were painted from; while a drag runs
  // the current board's is repainted a few times a second, not on every move.
  std::unordered_map<const Board*, std::pair<std::weak_ptr<const Board>, QImage>> thumbs_;
  std::unordered_map<std::string, QImage> lastThumbById_;
  QTimer thumbTimer_;
};

// The whiteboard's canvas on screen: the page's frame uploaded as one
// texture, stretched over the item (the shown canvas rectangle), and the
// pointer mapped into canvas units. Mouse, touch and tablet pointers draw
// alike; the pressed pointer keeps the canvas until it is released.
class BoardCanvas : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::knowledge::BoardPageModel* model READ model WRITE setModel NOTIFY modelChanged)
 public:
  explicit BoardCanvas(QQuickItem* parent = nullptr);
  BoardPageModel* model() const { return model_; }
  void setModel(BoardPageModel* m);
  // The frame uploaded last (tests).
  QImage shownFrame() const { return frame_; }

 signals:
  void modelChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
  void updatePolish() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* e) override;
  void touchUngrabEvent() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QPointF toCanvas(QPointF local) const;
  void pressAt(QPointF local);
  void endPointer();

  QPointer<BoardPageModel> model_;
  QImage frame_;
  bool frameChanged_ = false;
  bool stale_ = true;
  int touchId_ = -1;
  bool pressed_ = false;
};

// A board's thumbnail on screen: the list row's image, uploaded as it is.
class BoardThumbnail : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // A QImage (the list row's thumbnail role).
  Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
 public:
  explicit BoardThumbnail(QQuickItem* parent = nullptr);
  QVariant image() const { return image_; }
  void setImage(const QVariant& image);

 signals:
  void imageChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;

 private:
  QImage image_;
  bool changed_ = true;
};

}  // namespace lunobe::knowledge
