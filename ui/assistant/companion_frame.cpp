/*
 * Paints a rounded card shape as a single closed path, filled first and then outlined when the
 * border is visible. The setters store a value, emit the shared changed signal and request a
 * repaint, and do none of this when the value is unchanged. Painting derives its geometry afresh
 * from those members and the item's current size, so no path is cached.
 */
#include "companion_frame.h"

#include <QPainter>
#include <QPainterPath>

namespace lunobe::assistant {

namespace {
// How far the pointer stands out on the left, and its half height.
constexpr qreal kPointerDepth = 8, kPointerHalf = 8;
}  // namespace

CompanionFrame::CompanionFrame(QQuickItem* parent) : GuiPaintedItem(parent) {}

#define LUNOBE_FRAME_SETTER(name, type, member) \
  void CompanionFrame::name(type v) {           \
    if (member == v) return;                    \
    member = v;                                 \
    emit changed();                             \
    repaint();                                  \
  }
LUNOBE_FRAME_SETTER(setColor, const QColor&, color_)
LUNOBE_FRAME_SETTER(setBorderColor, const QColor&, border_)
LUNOBE_FRAME_SETTER(setRadius, qreal, radius_)
LUNOBE_FRAME_SETTER(setLowerLeftRadius, qreal, lowerLeft_)
LUNOBE_FRAME_SETTER(setPointerFromBottom, qreal, pointer_)
LUNOBE_FRAME_SETTER(setDashed, bool, dashed_)
#undef LUNOBE_FRAME_SETTER

void CompanionFrame::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  // The body; the pointer, when there is one, takes a strip on the left.
  const qreal left = pointer_ >= 0 ? kPointerDepth : 0;
  // The half pixel inset keeps a 1 wide outline inside the item. With a pointer and a width of
  // 100, the body runs from 8.5 to 99.5.
  const QRectF r = QRectF(left, 0, width() - left, height()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Capped at half of each side so opposite corners can't overlap: radius 20 in an item 30 high
  // becomes 14.5.
  const qreal big = std::min({radius_, r.width() / 2, r.height() / 2});
  const qreal small = lowerLeft_ < 0 ? big : std::min(lowerLeft_, big);
  QPainterPath path;
  path.moveTo(r.left() + big, r.top());
  path.lineTo(r.right() - big, r.top());
  // Qt counts arc angles anticlockwise from three o'clock, so -90 turns each corner clockwise,
  // matching the path's direction.
  path.arcTo(QRectF(r.right() - 2 * big, r.top(), 2 * big, 2 * big), 90, -90);
  path.lineTo(r.right(), r.bottom() - big);
  path.arcTo(QRectF(r.right() - 2 * big, r.bottom() - 2 * big, 2 * big, 2 * big), 0, -90);
  path.lineTo(r.left() + small, r.bottom());
  path.arcTo(QRectF(r.left(), r.bottom() - 2 * small, 2 * small, 2 * small), 270, -90);
  if (pointer_ >= 0) {
    const qreal mid = r.bottom() - pointer_;
    path.lineTo(r.left(), mid + kPointerHalf);
    // The tip ends at x = 1.5, since the body's edge is at 8.5 here.
    path.lineTo(r.left() - kPointerDepth + 1, mid);
    path.lineTo(r.left(), mid - kPointerHalf);
  }
  path.lineTo(r.left(), r.top() + big);
  path.arcTo(QRectF(r.left(), r.top(), 2 * big, 2 * big), 180, -90);
  path.closeSubpath();

  p->fillPath(path, color_);
  if (border_.alpha() == 0) return;
  QPen pen(border_, 1);
  if (dashed_) pen.setDashPattern({4, 3});
  p->strokePath(path, pen);
}

}  // namespace lunobe::assistant
