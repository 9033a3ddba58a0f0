/*
 * Paints the card in layers from back to front: shadow and glow, gradient fill, then border. The
 * margin is taken off the item's size first, and the panel that remains is the base of all later
 * geometry.
 */
#include "floating_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace lunobe::tasks {

FloatingPanel::FloatingPanel(QQuickItem* parent) : GuiPaintedItem(parent) {}

void FloatingPanel::paint(QPainter* p) {
  const QRectF panel = QRectF(0, 0, width(), height()).adjusted(margin_, margin_, -margin_, -margin_);
  if (panel.width() <= 0 || panel.height() <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);

  // The shadow: rings that fade outwards, darker below; the glow tints them.
  if (margin_ > 0) {
    // Rounded up, so a fractional margin still gets at least one ring and t never divides by zero.
    const int steps = static_cast<int>(std::ceil(margin_));
    for (int i = steps; i >= 1; --i) {
      const qreal t = qreal(i) / steps;  // 1 at the outside
      // The shapes are full rectangles drawn from the outside in, so their alpha adds up towards
      // the panel. With 10 steps the outermost has alpha 0 and the innermost 26 * 0.81, about 21.
      QColor shade(0, 0, 0, static_cast<int>(std::lround(26 * (1 - t) * (1 - t))));
      QRectF r = panel.adjusted(-i, -i * 0.6, i, i * 1.2);
      p->setPen(Qt::NoPen);
      p->setBrush(shade);
      p->drawRoundedRect(r, radius_ + i, radius_ + i);
      if (glow_.alpha() > 0) {
        QColor g = glow_;
        g.setAlphaF(glow_.alphaF() * (1 - t) * 0.5);
        p->setBrush(g);
        p->drawRoundedRect(panel.adjusted(-i, -i, i, i), radius_ + i, radius_ + i);
      }
    }
  }

  // 145 degrees as a style sheet draws it: clockwise from "to top".
  const double angle = 145.0 * std::numbers::pi / 180.0;
  const QPointF dir(std::sin(angle), -std::cos(angle));
  // The panel's extent along the gradient direction, so two opposite corners get the pure end
  // colours. For 340 x 92 it is about 195 + 75 = 270.
  const qreal length = std::abs(panel.width() * dir.x()) + std::abs(panel.height() * dir.y());
  const QPointF c = panel.center();
  QLinearGradient fill(c - dir * (length / 2), c + dir * (length / 2));
  fill.setColorAt(0, a_);
  fill.setColorAt(1, b_);
  QPainterPath path;
  path.addRoundedRect(panel, radius_, radius_);
  p->fillPath(path, fill);
  if (border_.alpha() > 0) {
    QPen pen(border_, 1);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // Half a pixel inwards, a 1 px pen stays inside the panel's edge; the radius shrinks equally
    // to keep the corners concentric.
    p->drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
  }
}

}  // namespace lunobe::tasks
