#pragma once
// The plane of the relation graph: every link, node marker and title drawn
// by three scene-graph nodes under one transform, so panning and zooming only
// change a matrix and dragging rewrites the vertices of one node and its
// links. Titles are quads from one glyph atlas painted once per opening.
// The pointer goes to the graph's rules (pan, drag, open, hover, wheel).
//
// A view can split the work: the still part of the plane drawn once into a
// layer that only moves while the stage pans and zooms, the dragged node and
// its links drawn live over it, and the pointer taken by an item that draws
// nothing; then a frame of a pan, a zoom or a drag costs a few quads, not
// every link again.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "note_graph.h"

namespace lunobe::knowledge {

class GraphCanvas : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::knowledge::NoteGraph* graph READ graph WRITE setGraph NOTIFY graphChanged)
  Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY looksChanged)
  Q_PROPERTY(QColor nodeColor READ nodeColor WRITE setNodeColor NOTIFY looksChanged)
  Q_PROPERTY(QColor nodeBrightColor READ nodeBrightColor WRITE setNodeBrightColor NOTIFY looksChanged)
  Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY looksChanged)
  Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY looksChanged)
  Q_PROPERTY(Part part READ part WRITE setPart NOTIFY partChanged)
  // Zoom and pan applied here (true) or by the view around the item (false).
  Q_PROPERTY(bool appliesView READ appliesView WRITE setAppliesView NOTIFY partChanged)
  // Where the stage's top left corner lies in the item (an item larger than
  // the stage leaves room for the titles at its edges).
  Q_PROPERTY(QPointF inset READ inset WRITE setInset NOTIFY partChanged)
  // The size in device pixels of a layer that keeps the plane sharp at a
  // zoom of `sharpness`.
  Q_PROPERTY(qreal sharpness READ sharpness WRITE setSharpness NOTIFY layerSizeChanged)
  Q_PROPERTY(QSize layerSize READ layerSize NOTIFY layerSizeChanged)

 public:
  static constexpr qreal kLabelSize = 9;
  static constexpr qreal kLabelMaxWidth = 145;
  static constexpr qreal kMarkerBox = 30;  // the marker's square with its glow

  // All of the plane; all but the dragged node and its links; only those;
  // nothing drawn, the pointer taken.
  enum Part { Whole, Still, Moving, Pointer };
  Q_ENUM(Part)

  explicit GraphCanvas(QQuickItem* parent = nullptr);
  ~GraphCanvas() override;

  NoteGraph* graph() const { return graph_; }
  void setGraph(NoteGraph* g);
  QColor linkColor() const { return linkColor_; }
  void setLinkColor(const QColor& c);
  QColor nodeColor() const { return nodeColor_; }
  void setNodeColor(const QColor& c);
  QColor nodeBrightColor() const { return nodeBright_; }
  void setNodeBrightColor(const QColor& c);
  QColor labelColor() const { return labelColor_; }
  void setLabelColor(const QColor& c);
  QString fontFamily() const { return family_; }
  void setFontFamily(const QString& f);
  Part part() const { return part_; }
  void setPart(Part p);
  bool appliesView() const { return appliesView_; }
  void setAppliesView(bool on);
  QPointF inset() const { return inset_; }
  void setInset(const QPointF& p);
  qreal sharpness() const { return sharpness_; }
  void setSharpness(qreal s);
  QSize layerSize() const;

  // The elided title of a node as drawn (tests).
  QString drawnTitle(int node) const;

 signals:
  void graphChanged();
  void looksChanged();
  void partChanged();
  void layerSizeChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void updatePolish() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseUngrabEvent() override;
  void hoverMoveEvent(QHoverEvent* e) override;
  void hoverLeaveEvent(QHoverEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void releaseResources() override;

 private:
  struct Glyph {
    int cell = 0;
    float x = 0;  // from the title's start
  };
  struct Cell {
    QRectF uv;    // in the atlas, normalised
    QSizeF size;  // logical pixels
  };
  void rebuildAll();
  void restyle();
  void nodeMoved(int node);
  void hiddenChanged();
  void buildLabels();
  void buildSprites();
  bool hidden(int node) const;
  void dragChanged();

  QPointer<NoteGraph> graph_;
  QColor linkColor_ = QColor(141, 124, 248, 110), nodeColor_ = QColor(141, 124, 248),
         nodeBright_ = QColor(170, 156, 255), labelColor_ = Qt::white;
  QString family_;
  Part part_ = Whole;
  bool appliesView_ = true;
  QPointF inset_;
  qreal sharpness_ = 1;
  int moving_ = -1;  // the node being dragged, for the still and moving parts

  // What the GUI thread prepared for the next frame.
  QImage atlas_, sprites_;
  std::vector<Cell> cells_;
  std::vector<Glyph> glyphs_;
  std::vector<int> glyphStart_;  // per node, into glyphs_; one more at the end
  std::vector<QString> drawn_;
  std::vector<std::vector<int>> linksOf_;
  qreal labelHeight_ = 12;
  int hiddenA_ = -1, hiddenB_ = -1;
  std::vector<int> movedNodes_;
  bool fullRebuild_ = true;
  bool atlasDirty_ = true, spritesDirty_ = true, transformDirty_ = true, labelsDirty_ = true;
  bool needsLabels_ = true, needsSprites_ = true;
};

}  // namespace lunobe::knowledge
