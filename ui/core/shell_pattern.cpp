#include "shell_pattern.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>

#include <algorithm>
#include <memory>

namespace lunobe {

ShellPatternItem::ShellPatternItem(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  connect(this, &ShellPatternItem::changed, this, [this] {
    cellDirty_ = true;
    update();
  });
  connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
  connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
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

QImage ShellPatternItem::cellImage(qreal scale) const {
  const int side = std::max(1, qRound(cell_ * scale));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (color_.alpha() == 0) return image;
  QPainter painter(&image);
  painter.scale(scale, scale);
  if (kind_ == QLatin1String("grid")) {
    // Where the lines cross they lie over each other, a little brighter.
    painter.fillRect(QRectF(0, 0, lineWidth_, cell_), color_);
    painter.fillRect(QRectF(0, 0, cell_, lineWidth_), color_);
    return image;
  }
  // A dot of radius lineWidth centred one radius in from the cell's corner.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  const qreal r = lineWidth_;
  painter.drawEllipse(QPointF(r, r), r, r);
  return image;
}

namespace {

// One quad sampling the repeated cell; it owns its cell's texture.
struct PatternNode : QSGGeometryNode {
  PatternNode() : geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4) {
    setGeometry(&geometry);
    // The material's wrap mode, not the texture's, decides the sampling.
    material.setHorizontalWrapMode(QSGTexture::Repeat);
    material.setVerticalWrapMode(QSGTexture::Repeat);
    material.setFiltering(QSGTexture::Nearest);
    setMaterial(&material);
  }
  QSGGeometry geometry;
  QSGTextureMaterial material;
  std::unique_ptr<QSGTexture> texture;
};

}  // namespace

QSGNode* ShellPatternItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<PatternNode*>(old);
  if (width() <= 0 || height() <= 0 || color_.alpha() == 0) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = new PatternNode;
    cellDirty_ = true;
  }
  if (cellDirty_) {
    // Not in the atlas: a texture of its own can repeat.
    node->texture.reset(window()->createTextureFromImage(cellImage(window()->effectiveDevicePixelRatio())));
    node->material.setTexture(node->texture.get());
    node->markDirty(QSGNode::DirtyMaterial);
    cellDirty_ = false;
  }
  // Texture coordinates past 1 repeat the cell from the top left.
  QSGGeometry::updateTexturedRectGeometry(&node->geometry, boundingRect(),
                                          QRectF(0, 0, width() / cell_, height() / cell_));
  node->markDirty(QSGNode::DirtyGeometry);
  return node;
}

}  // namespace lunobe
