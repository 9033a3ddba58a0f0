/*
 * Draws a repeating pattern of dots or grid lines as scene graph triangles. Changes of property or
 * size meet in one handler, which sets the dirty flag and asks for an update. updatePaintNode then
 * rebuilds the vertices, and for dots the strip texture as well, and clears the flag. A frame
 * without such a change gets the old node back untouched.
 */
#include "shell_pattern.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lunobe {

ShellPatternItem::ShellPatternItem(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  auto changedShape = [this] {
    dirty_ = true;
    update();
  };
  connect(this, &ShellPatternItem::changed, this, changedShape);
  connect(this, &QQuickItem::widthChanged, this, changedShape);
  connect(this, &QQuickItem::heightChanged, this, changedShape);
}

void ShellPatternItem::setKind(const QString& k) {
  if (k == kind_) return;
  kind_ = k;
  emit changed();
}

void ShellPatternItem::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  emit changed();
}

void ShellPatternItem::setCell(int c) {
  // Clamped before the comparison, so 0 and 1 both count as 2. The loops in updatePaintNode step
  // by this value and would not end with a step of 0.
  c = std::max(c, 2);
  if (c == cell_) return;
  cell_ = c;
  emit changed();
}

void ShellPatternItem::setLineWidth(int w) {
  w = std::max(w, 1);
  if (w == lineWidth_) return;
  lineWidth_ = w;
  emit changed();
}

namespace {

// Grid lines are flat-colour quads; dots are drawn row by row, each row one
// quad as high as a dot that repeats a cell-wide strip holding one dot.
struct PatternNode : QSGGeometryNode {
  // The geometry and materials are members passed by address, with no ownership flag set, so they
  // live exactly as long as the node. The vertex layout is fixed here, which is why a change of
  // kind needs a new node.
  explicit PatternNode(bool dots)
      : dots(dots),
        geometry(dots ? QSGGeometry::defaultAttributes_TexturedPoint2D() : QSGGeometry::defaultAttributes_Point2D(),
                 0) {
    geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    geometry.setVertexDataPattern(QSGGeometry::StaticPattern);
    setGeometry(&geometry);
    if (dots) {
      // Texture coordinates run past 1 across a row, one unit for each cell, so the strip has to
      // repeat sideways.
      strip.setHorizontalWrapMode(QSGTexture::Repeat);
      strip.setVerticalWrapMode(QSGTexture::ClampToEdge);
      strip.setFiltering(QSGTexture::Nearest);
      setMaterial(&strip);
    } else {
      setMaterial(&flat);
    }
  }
  const bool dots;
  QSGGeometry geometry;
  QSGFlatColorMaterial flat;
  QSGTextureMaterial strip;
  std::unique_ptr<QSGTexture> texture;
};

// Six vertices and no index buffer: the triangles a b c and b d c share the edge from b to c.
template <typename Point>
void addQuad(std::vector<Point>& out, const Point& a, const Point& b, const Point& c, const Point& d) {
  // a b / c d, as two triangles.
  out.insert(out.end(), {a, b, c, b, d, c});
}

}  // namespace

QImage ShellPatternItem::dotStrip(qreal scale) const {
  // With a cell of 25, a line width of 1 and a scale of 2, the strip is 50 by 4 pixels. The lower
  // bound of 1 keeps the image from being empty at small scales.
  const int w = std::max(1, qRound(cell_ * scale));
  const int h = std::max(1, qRound(2 * lineWidth_ * scale));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.scale(scale, scale);
  // A dot of radius lineWidth centred one radius in from the cell's corner.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  const qreal r = lineWidth_;
  painter.drawEllipse(QPointF(r, r), r, r);
  return image;
}

QSGNode* ShellPatternItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<PatternNode*>(old);
  // A kind other than "grid" is drawn as dots.
  const bool dots = kind_ != QLatin1String("grid");
  if (width() <= 0 || height() <= 0 || color_.alpha() == 0 || (node && node->dots != dots)) {
    delete node;
    node = nullptr;
    if (width() <= 0 || height() <= 0 || color_.alpha() == 0) return nullptr;
  }
  if (!node) {
    node = new PatternNode(dots);
    // A new node has no vertices, so it must be filled even if no property changed since the last
    // frame.
    dirty_ = true;
  }
  if (!dirty_) return node;
  dirty_ = false;

  // Snapped to device pixels, so every dot and line is as crisp as painted.
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  auto snap = [dpr](qreal v) { return float(std::round(v * dpr) / dpr); };
  const qreal w = width(), h = height(), lw = lineWidth_;
  if (dots) {
    // The node owns the texture and the material only points to it, so each new texture must be
    // handed to the strip too.
    node->texture.reset(window()->createTextureFromImage(dotStrip(dpr)));
    node->strip.setTexture(node->texture.get());
    std::vector<QSGGeometry::TexturedPoint2D> points;
    const float u = float(w / cell_);
    for (qreal y = 0; y < h; y += cell_) {
      const float top = snap(y), bottom = snap(std::min(y + 2 * lw, h));
      // A row cut off by the bottom edge shows only the top of its dots: at y 100 with height 101
      // and line width 1, v is 0.5.
      const float v = float((bottom - top) / (2 * lw));
      addQuad(points, {0, top, 0, 0}, {float(w), top, u, 0}, {0, bottom, 0, v}, {float(w), bottom, u, v});
    }
    node->geometry.allocate(int(points.size()));
    std::copy(points.begin(), points.end(), node->geometry.vertexDataAsTexturedPoint2D());
  } else {
    // Where the lines cross they lie over each other, a little brighter.
    std::vector<QSGGeometry::Point2D> points;
    auto rect = [&points](float x0, float y0, float x1, float y1) {
      addQuad(points, {x0, y0}, {x1, y0}, {x0, y1}, {x1, y1});
    };
    // A width of 60 with a cell of 25 gives lines at 0, 25 and 50; the minimum keeps the last line
    // inside the item.
    for (qreal x = 0; x < w; x += cell_) rect(snap(x), 0, snap(std::min(x + lw, w)), float(h));
    for (qreal y = 0; y < h; y += cell_) rect(0, snap(y), float(w), snap(std::min(y + lw, h)));
    node->geometry.allocate(int(points.size()));
    std::copy(points.begin(), points.end(), node->geometry.vertexDataAsPoint2D());
    node->flat.setColor(color_);
  }
  // The vertices were rewritten in place, which the renderer notices only when told.
  node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
  return node;
}

}  // namespace lunobe
