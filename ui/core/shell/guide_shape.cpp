/*
 * Draws the guide's outlines and its row of bars with QPainter. Each setter ignores an unchanged
 * value, otherwise stores it, asks for a repaint and emits the one signal its class shares among
 * its properties. Painting reads the stored fields and the item's size, and guideBarHeight gives
 * each bar's momentary height, so whoever sets the phase drives the motion.
 */
#include "guide_shape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "guide.h"

namespace lunobe {

GuideShape::GuideShape(QQuickItem* parent) : GuiPaintedItem(parent) {}

void GuideShape::setKind(const QString& k) {
  if (k == kind_) return;
  kind_ = k;
  repaint();
  emit changed();
}

void GuideShape::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  repaint();
  emit changed();
}

void GuideShape::setLineWidth(qreal w) {
  if (qFuzzyCompare(w, lineWidth_)) return;
  lineWidth_ = w;
  repaint();
  emit changed();
}

void GuideShape::setStartAngle(qreal a) {
  if (qFuzzyCompare(a, start_)) return;
  start_ = a;
  repaint();
  emit changed();
}

void GuideShape::setSpanAngle(qreal a) {
  if (qFuzzyCompare(a, span_)) return;
  span_ = a;
  repaint();
  emit changed();
}

void GuideShape::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(color_, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // The pen is centred on the path, so without this inset half the line would fall outside the
  // item. A width of 1.5 insets the box by 0.75.
  const qreal inset = lineWidth_ / 2;
  QRectF box(inset, inset, width() - 2 * inset, height() - 2 * inset);
  if (kind_ == QLatin1String("arc")) {
    // The largest centred square keeps the arc circular in an oblong item. Start 0 then becomes
    // 1440 (the top), and span 90 becomes -1440, a clockwise quarter.
    const qreal side = std::min(box.width(), box.height());
    box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // QPainter counts from three o'clock, anticlockwise, in 1/16 degrees.
    painter->drawArc(box, qRound((90 - start_) * 16), qRound(-span_ * 16));
  } else {
    painter->drawEllipse(box);
  }
}

GuideBars::GuideBars(QQuickItem* parent) : GuiPaintedItem(parent) { setHeights(guideBarHeights()); }

void GuideBars::setHeights(const QVariantList& h) {
  if (h == heights_) return;
  heights_ = h;
  // The last bar has no gap after it: four bars give 4 × 10 - 5 = 35.
  setImplicitWidth(heights_.size() * (kBarWidth + kGap) - kGap);
  repaint();
  emit changed();
}

void GuideBars::setPhase(qreal p) {
  if (qFuzzyCompare(p, phase_)) return;
  phase_ = p;
  repaint();
  emit changed();
}

void GuideBars::setTopColor(const QColor& c) {
  if (c == top_) return;
  top_ = c;
  repaint();
  emit changed();
}

void GuideBars::setBottomColor(const QColor& c) {
  if (c == bottom_) return;
  bottom_ = c;
  repaint();
  emit changed();
}

void GuideBars::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  // The gradient spans the item, not each bar, so a short bar shows only the colours near the
  // bottom.
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, top_);
  fill.setColorAt(1, bottom_);
  painter->setBrush(fill);
  for (int i = 0; i < heights_.size(); ++i) {
    const qreal h = guideBarHeight(heights_[i].toReal(), i, phase_);
    painter->drawRoundedRect(QRectF(i * (kBarWidth + kGap), height() - h, kBarWidth, h), kBarWidth / 2, kBarWidth / 2);
  }
}

}  // namespace lunobe
