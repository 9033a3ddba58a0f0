/*
 * Turns a picture's alpha and some extra rectangles and ellipses into a window mask. Each setter
 * ignores an equal value, else emits changed() and calls rebuild(), which unites the parts into
 * region_. Only a region that differs asks for a polish, and updatePolish() then hands it to the
 * window. region_ is the wanted shape and applied_ the one last set, so an unchanged shape can be
 * skipped.
 */
#include "companion_shape.h"

#include <QQuickWindow>
#include <QVector>

#include <cmath>

namespace lunobe::assistant {

namespace {
constexpr int kAlphaThreshold = 24;
}  // namespace

// A 200 × 100 picture in a 100 × 100 box at the origin gets scale 0.5 and the rectangle (0, 50,
// 100, 50).
QRectF standingRect(QSizeF picture, const QRectF& box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
  const double w = picture.width() * scale, h = picture.height() * scale;
  return {box.x() + (box.width() - w) / 2, box.bottom() - h, w, h};
}

QRegion pictureRegion(const QImage& picture, const QRectF& box) {
  const QRectF drawn = standingRect(picture.size(), box);
  if (drawn.isEmpty()) return {};
  const QRect px = drawn.toAlignedRect();
  const QImage alpha =
      picture.scaled(px.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
  // One band of spans per row; rows with the same spans merge into one band.
  QRegion out;
  QVector<QRect> band;
  QVector<std::pair<int, int>> spans, previous;
  int bandTop = 0;
  auto flush = [&](int bottom) {
    for (const auto& [x0, x1] : previous)
      band.push_back(QRect(px.x() + x0, px.y() + bandTop, x1 - x0, bottom - bandTop));
  };
  for (int y = 0; y < alpha.height(); ++y) {
    spans.clear();
    const auto* line = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
    int start = -1;
    // Runs one column past the edge, where `on` is false, so a span that touches the right side is
    // closed too.
    for (int x = 0; x <= alpha.width(); ++x) {
      const bool on = x < alpha.width() && qAlpha(line[x]) > kAlphaThreshold;
      if (on && start < 0) start = x;
      if (!on && start >= 0) {
        spans.push_back({start, x});
        start = -1;
      }
    }
    // If only rows 2 to 4 hold the span {3, 7}, row 2 opens a band and row 5 flushes it as a
    // rectangle 4 wide and 3 high.
    if (spans != previous) {
      flush(y);
      previous = spans;
      bandTop = y;
    }
  }
  flush(alpha.height());
  for (const QRect& r : band) out += r;
  return out;
}

// A part covering rows 100 to 109 grows to rows 88 to 111: its four vertical shifts overlap and
// leave no gap.
QRegion movedRegion(const QRegion& region) {
  QRegion out = region;
  for (int dx : {-4, 0, 4})
    for (int dy : {-12, -6, 0, 2}) out += region.translated(dx, dy);
  return out;
}

CompanionShape::CompanionShape(QQuickItem* parent) : QQuickItem(parent) {}

void CompanionShape::setPicture(const QString& path) {
  if (path == picture_) return;
  picture_ = path;
  image_ = QImage(path);
  // Makes rebuild() trace the new image even though the box is the same.
  pictureRegionBox_ = {};
  emit changed();
  rebuild();
}

void CompanionShape::setPictureBox(const QRectF& box) {
  if (box == box_) return;
  box_ = box;
  emit changed();
  rebuild();
}

void CompanionShape::setAreas(const QList<QRectF>& areas) {
  if (areas == areas_) return;
  areas_ = areas;
  emit changed();
  rebuild();
}

void CompanionShape::setEllipses(const QList<QRectF>& ellipses) {
  if (ellipses == ellipses_) return;
  ellipses_ = ellipses;
  emit changed();
  rebuild();
}

void CompanionShape::rebuild() {
  // The picture's outline is the costly part: made again only for a new box.
  if (box_ != pictureRegionBox_) {
    // Without a loadable image the whole box counts as the picture.
    pictureRegionBox_ = box_;
    pictureRegion_ = image_.isNull() ? QRegion(box_.toAlignedRect()) : movedRegion(pictureRegion(image_, box_));
  }
  QRegion r = pictureRegion_;
  for (const QRectF& a : areas_) r += a.toAlignedRect();
  for (const QRectF& e : ellipses_) r += QRegion(e.toAlignedRect(), QRegion::Ellipse);
  if (r == region_) return;
  region_ = r;
  emit regionChanged();
  polish();
}

void CompanionShape::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) {
    // A new window has not been given the mask, so even an unchanged shape must be set again.
    applied_ = {};
    polish();
  }
}

// Applied once per frame at most, after every property of the turn is in.
void CompanionShape::updatePolish() {
  QQuickWindow* w = window();
  if (!w || region_ == applied_ || region_.isEmpty()) return;
  applied_ = region_;
  w->setMask(region_);
}

}  // namespace lunobe::assistant
