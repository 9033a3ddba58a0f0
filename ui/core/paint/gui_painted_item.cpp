#include "gui_painted_item.h"
#include "image_node.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QScreen>

#include <cmath>

namespace lunobe {

GuiPaintedItem::GuiPaintedItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

qreal GuiPaintedItem::pixelRatio() const {
  if (window()) return window()->effectiveDevicePixelRatio();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

// While a view is being built (no window yet, or not yet complete) the
// first paint waits for completion and happens at once; later changes are
// gathered until the next frame's polish.
void GuiPaintedItem::repaint() {
  if (!isComponentComplete()) return;
  if (window())
    polish();
  else
    paintNow();
}

void GuiPaintedItem::componentComplete() {
  QQuickItem::componentComplete();
  paintNow();
}

void GuiPaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size())
    repaint();
  else if (newGeometry.topLeft() != oldGeometry.topLeft())
    update();  // snapped again
}

void GuiPaintedItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemDevicePixelRatioHasChanged || (change == ItemVisibleHasChanged && value.boolValue && stale_)) {
    repaint();
  } else if (change == ItemSceneChange && value.window) {
    if (!qFuzzyCompare(image_.devicePixelRatio(), value.window->effectiveDevicePixelRatio())) repaint();
    update();
  }
}

void GuiPaintedItem::updatePolish() { paintNow(); }

void GuiPaintedItem::paintNow() {
  // A hidden item (the other layout's form, say) is painted when it shows.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  const qreal dpr = pixelRatio();
  const QSize size(static_cast<int>(std::ceil(width() * dpr)), static_cast<int>(std::ceil(height() * dpr)));
  if (size.isEmpty()) {
    image_ = QImage();
  } else {
    // Images painted for a key, shared by the items that have it (GUI thread only).
    static QHash<QString, QImage> shared;
    QString key = imageKey();
    if (!key.isEmpty()) {
      key += QStringLiteral("|%1x%2@%3").arg(size.width()).arg(size.height()).arg(dpr);
      auto it = shared.constFind(key);
      if (it != shared.constEnd()) {
        image_ = *it;
        imageChanged_ = true;
        update();
        return;
      }
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    painter.end();
    image_ = image;
    if (!key.isEmpty()) {
      if (shared.size() >= 512) shared.clear();  // a bound, not a policy: icons are few
      shared.insert(key, image);
    }
  }
  imageChanged_ = true;
  update();
}

QSGNode* GuiPaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QSGImageNode* node = updateImageNode(window(), old, image_, imageChanged_, QQuickWindow::TextureHasAlphaChannel);
  if (!node) return nullptr;
  // On whole device pixels, so the texels meet the screen's and stay sharp.
  const qreal dpr = image_.devicePixelRatio();
  const QPointF at = mapToScene(QPointF(0, 0)) * dpr;
  const QPointF shift((std::round(at.x()) - at.x()) / dpr, (std::round(at.y()) - at.y()) / dpr);
  node->setRect(QRectF(shift, QSizeF(image_.width() / dpr, image_.height() / dpr)));
  return node;
}

}  // namespace lunobe
