#pragma once
// The plane of the relation graph: every link, node marker and title drawn
// by three scene-graph nodes under one transform, so panning and zooming only
// change a matrix and dragging rewrites the vertices of one node and its
// links. Titles are quads from one glyph atlas painted once per opening.
// The pointer goes to the graph's rules (pan, drag, open, hover, wheel).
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

 public:
  static constexpr qreal kLabelSize = 9;
  static constexpr qreal kLabelMaxWidth = 145;
  static constexpr qreal kMarkerBox = 30;  // the marker's square with its glow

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

  // The elided title of a node as drawn (tests).
  QString drawnTitle(int node) const;

 signals:
  void graphChanged();
  void looksChanged();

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

  QPointer<NoteGraph> graph_;
  QColor linkColor_ = QColor(141, 124, 248, 110), nodeColor_ = QColor(141, 124, 248),
         nodeBright_ = QColor(170, 156, 255), labelColor_ = Qt::white;
  QString family_;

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
