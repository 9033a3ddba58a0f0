#include "shell_pattern.h"

#include <QPainter>

namespace lunobe {

ShellPatternItem::ShellPatternItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &ShellPatternItem::changed, this, [this] { update(); });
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

void ShellPatternItem::paint(QPainter* painter) {
  if (color_.alpha() == 0) return;
  const int w = static_cast<int>(width()), h = static_cast<int>(height());
  if (kind_ == QLatin1String("grid")) {
    for (int x = 0; x < w; x += cell_) painter->fillRect(x, 0, lineWidth_, h, color_);
    for (int y = 0; y < h; y += cell_) painter->fillRect(0, y, w, lineWidth_, color_);
    return;
  }
  // A dot of radius lineWidth centred one radius in from the cell's corner.
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(color_);
  const qreal r = lineWidth_;
  for (int y = 0; y < h; y += cell_)
    for (int x = 0; x < w; x += cell_) painter->drawEllipse(QPointF(x + r, y + r), r, r);
}

}  // namespace lunobe
