#pragma once
// Whiteboards and workflows, as the app and the tests attach them to a main
// root: their page models, registered as the pages "whiteboard" and
// "workflow".
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "board_page.h"
#include <QQuickPaintedItem>
#include "workflow_page.h"

namespace lunobe {
class MainRoot;
}

namespace lunobe::knowledge {

// What the canvas pages add to the main window's root (nothing in floating
// mode).
class CanvasRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  Q_PROPERTY(lunobe::knowledge::BoardPageModel* boards READ boards CONSTANT)
  Q_PROPERTY(lunobe::knowledge::WorkflowPageModel* workflows READ workflows CONSTANT)

 public:
  explicit CanvasRoot(MainRoot* root);
  ~CanvasRoot() override;

  static CanvasRoot* of(const MainRoot& root);

  BoardPageModel* boards() const { return boards_; }
  WorkflowPageModel* workflows() const { return workflows_; }
  // Writes what the pages have not written yet (quit).
  void flush();

 private:
  QPointer<BoardPageModel> boards_;
  QPointer<WorkflowPageModel> workflows_;
};

// Registers the canvas pages' main-root part and the views of the
// whiteboard and workflow pages. Call once at start, after the core roots.
void defineCanvas();

// Attaches the canvas pages to a main root.
CanvasRoot* attachCanvas(MainRoot* root);

// The stage's dotted background: one dot every `spacing` pixels.
class CanvasDots : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(int spacing READ spacing WRITE setSpacing NOTIFY changed)
  Q_PROPERTY(qreal dotSize READ dotSize WRITE setDotSize NOTIFY changed)
 public:
  explicit CanvasDots(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  int spacing() const { return spacing_; }
  void setSpacing(int s);
  qreal dotSize() const { return dotSize_; }
  void setDotSize(qreal s);

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;

 private:
  QColor color_ = Qt::gray;
  int spacing_ = 22;
  qreal dotSize_ = 1.2;
};

}  // namespace lunobe::knowledge
