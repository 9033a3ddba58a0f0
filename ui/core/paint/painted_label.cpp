#include "painted_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace lunobe {

PaintedLabel::PaintedLabel(QQuickItem* parent) : GuiPaintedItem(parent), font_(QGuiApplication::font()) {
  // In pixels, as the views give theirs: a font with both sizes set is
  // answered with a warning when a view sets one.
  if (font_.pixelSize() <= 0) font_.setPixelSize(QFontInfo(font_).pixelSize());
}

// A view sets text, font and padding one by one: the line is laid out once,
// when they are all in, and again only for later changes.
void PaintedLabel::componentComplete() {
  layOut();
  GuiPaintedItem::componentComplete();
}

void PaintedLabel::relayout() {
  if (!isComponentComplete()) return;
  layOut();
  repaint();
}

void PaintedLabel::setText(const QString& t) {
  if (t == text_) return;
  text_ = t;
  relayout();
  emit textChanged();
}

void PaintedLabel::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  repaint();
  emit colorChanged();
}

void PaintedLabel::setFont(const QFont& f) {
  if (f == font_) return;
  font_ = f;
  relayout();
  emit fontChanged();
}

void PaintedLabel::setElide(Qt::TextElideMode e) {
  if (e == elide_) return;
  elide_ = e;
  updateShown();
  emit layoutChanged();
}

void PaintedLabel::setPadding(int side, qreal p) {
  if (p == padding_[side]) return;
  padding_[side] = p;
  relayout();
  emit layoutChanged();
}

// Like Text: one line laid out with the font's fallbacks, its natural
// advance, and its height rounded up to whole pixels.
void PaintedLabel::layOut() {
  QTextLayout layout(text_, font_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  advance_ = line.isValid() ? line.naturalTextWidth() : 0;
  ascent_ = line.isValid() ? line.ascent() : QFontMetricsF(font_).ascent();
  const qreal height = line.isValid() ? line.height() : QFontMetricsF(font_).height();
  setImplicitSize(padding_[0] + padding_[1] + advance_, padding_[2] + padding_[3] + std::ceil(height));
  setBaselineOffset(padding_[2] + ascent_);
  updateShown();
}

void PaintedLabel::updateShown() {
  const qreal room = width() - padding_[0] - padding_[1];
  QString shown = text_;
  if (elide_ != Qt::ElideNone && advance_ > room + 0.01) shown = QFontMetricsF(font_).elidedText(text_, elide_, room);
  if (shown == shown_) return;
  shown_ = shown;
  repaint();
  emit shownTextChanged();
}

void PaintedLabel::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  GuiPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.width() != oldGeometry.width()) updateShown();
}

void PaintedLabel::paint(QPainter* painter) {
  if (shown_.isEmpty()) return;
  painter->setFont(font_);
  painter->setPen(color_);
  painter->drawText(QPointF(padding_[0], padding_[2] + ascent_), shown_);
}

}  // namespace lunobe
