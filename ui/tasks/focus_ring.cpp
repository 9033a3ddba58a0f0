#include "focus_ring.h"

#include <QPainter>
#include <QPen>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lunobe::tasks {
namespace {

// How much the glow is strengthened near the arc: after each blur pass,
// coverage up to this share of full counts as full.
constexpr qreal kGlowFill = 0.804;

// The two directions of a Gaussian blur over a w × h plane of floats, with
// zeros beyond the edges. Only the ring's band is lit, so both spread the
// lit pixels (rows: each pixel; columns: each row's lit span) instead of
// gathering every output pixel.
void blurRows(const std::vector<float>& in, std::vector<float>& out, int w, int h, const std::vector<float>& kernel) {
  const int r = int(kernel.size()) / 2;
  std::fill(out.begin(), out.end(), 0.f);
  for (int y = 0; y < h; ++y) {
    const float* src = &in[size_t(y) * w];
    float* dst = &out[size_t(y) * w];
    for (int x = 0; x < w; ++x) {
      const float v = src[x];
      if (v == 0) continue;
      const int from = std::max(0, x - r), to = std::min(w - 1, x + r);
      for (int i = from; i <= to; ++i) dst[i] += v * kernel[i - x + r];
    }
  }
}

void blurColumns(const std::vector<float>& in, std::vector<float>& out, int w, int h,
                 const std::vector<float>& kernel) {
  const int r = int(kernel.size()) / 2;
  std::fill(out.begin(), out.end(), 0.f);
  for (int y = 0; y < h; ++y) {
    const float* src = &in[size_t(y) * w];
    int first = 0, last = w - 1;
    while (first < w && src[first] == 0) ++first;
    while (last > first && src[last] == 0) --last;
    if (first == w) continue;
    const int from = std::max(0, y - r), to = std::min(h - 1, y + r);
    for (int row = from; row <= to; ++row) {
      const float k = kernel[row - y + r];
      float* dst = &out[size_t(row) * w];
      for (int x = first; x <= last; ++x) dst[x] += src[x] * k;
    }
  }
}

}  // namespace

// A step of the arc's end up to this many units is drawn as it comes (a
// running timer moves it by a fraction of a unit each second); a longer one
// eases.
constexpr qreal kJumpUnits = 3;

FocusRing::FocusRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &FocusRing::looksChanged, this, [this] {
    repaintPending_ = true;
    update();
  });
  ease_.setEasingCurve(QEasingCurve::Linear);
  connect(&ease_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { show(v.toReal()); });
}

qreal FocusRing::pixelsFromPainted(qreal s) const {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  return std::abs(s - paintedShare_) * std::numbers::pi * diameter_ * dpr;
}

void FocusRing::setShare(qreal s) {
  s = std::clamp<qreal>(std::isnan(s) ? 0 : s, 0, 1);
  if (s == share_) return;
  share_ = s;
  emit shareChanged();
  const qreal jump = std::abs(s - shown_) * std::numbers::pi * diameter_;
  if (easing_ > 0 && jump > kJumpUnits && isComponentComplete() && isVisible()) {
    ease_.stop();
    ease_.setDuration(easing_);
    ease_.setStartValue(shown_);
    ease_.setEndValue(s);
    ease_.start();
  } else {
    ease_.stop();
    show(s);
  }
}

void FocusRing::setEasing(int ms) {
  if (ms == easing_ || ms < 0) return;
  easing_ = ms;
  emit looksChanged();
}

// Repaints (and blurs again) only once the arc's end has moved a whole
// device pixel, or the arc appears, vanishes or fills.
void FocusRing::show(qreal s) {
  if (s == shown_) return;
  shown_ = s;
  emit shownShareChanged();
  const bool edge = s <= 0.0005 || s == 1 || (paintedShare_ <= 0.0005) != (s <= 0.0005);
  if (!repaintPending_ && (edge || pixelsFromPainted(s) >= 1)) {
    repaintPending_ = true;
    update();
  }
}

void FocusRing::setTrackColor(const QColor& c) {
  if (c == trackColor_) return;
  trackColor_ = c;
  emit looksChanged();
}

void FocusRing::setArcColor(const QColor& c) {
  if (c == arcColor_) return;
  arcColor_ = c;
  emit looksChanged();
}

void FocusRing::setStroke(qreal s) {
  if (s == stroke_) return;
  stroke_ = s;
  emit looksChanged();
}

void FocusRing::setDiameter(qreal d) {
  if (d == diameter_) return;
  diameter_ = d;
  emit looksChanged();
}

void FocusRing::setGlowRadius(qreal r) {
  if (r == glowRadius_ || r < 0) return;
  glowRadius_ = r;
  emit looksChanged();
}

void FocusRing::setGlowOpacity(qreal o) {
  if (o == glowOpacity_) return;
  glowOpacity_ = o;
  emit looksChanged();
}

QImage FocusRing::glowImage(QSizeF size, qreal dpr) const {
  const int w = int(std::ceil(size.width() * dpr)), h = int(std::ceil(size.height() * dpr));
  if (w <= 0 || h <= 0 || shown_ <= 0.0005) return {};

  // The arc alone, as coverage.
  QImage mask(w, h, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    const qreal radius = (diameter_ - 2 * stroke_) / 2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    p.setPen(QPen(Qt::black, stroke_ + 1, Qt::SolidLine, Qt::RoundCap));
    // Clockwise from the top; the painter counts degrees counter-clockwise.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90 * 16,
              -int(std::lround(shown_ * 360 * 16)));
  }

  // Gaussian blur of the coverage: the kernel spans the glow radius, with a
  // deviation of about a third of it.
  const qreal reach = glowRadius_ * dpr;
  const int r = int(std::floor(reach));
  const qreal sigma = std::max<qreal>(1e-3, (reach + 1) / 3.3333);
  std::vector<float> kernel(2 * r + 1);
  float total = 0;
  for (int i = -r; i <= r; ++i) total += kernel[i + r] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
  for (auto& k : kernel) k /= total;

  std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uchar* line = mask.constScanLine(y);
    for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = line[x] / 255.f;
  }
  // Each pass strengthens its result, as the glow's look was tuned with.
  auto strengthen = [](std::vector<float>& v) {
    for (auto& x : v) x = std::min(1.f, float(x / kGlowFill));
  };
  blurRows(a, b, w, h, kernel);
  strengthen(b);
  blurColumns(b, a, w, h, kernel);
  strengthen(a);

  QImage glow(w, h, QImage::Format_ARGB32_Premultiplied);
  const qreal strength = glowOpacity_ * arcColor_.alphaF();
  const qreal red = arcColor_.redF(), green = arcColor_.greenF(), blue = arcColor_.blueF();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const qreal alpha = a[size_t(y) * w + x] * strength;
      line[x] = qRgba(int(std::lround(red * alpha * 255)), int(std::lround(green * alpha * 255)),
                      int(std::lround(blue * alpha * 255)), int(std::lround(alpha * 255)));
    }
  }
  glow.setDevicePixelRatio(dpr);
  return glow;
}

void FocusRing::paint(QPainter* painter) {
  paintedShare_ = shown_;
  repaintPending_ = false;
  painter->setRenderHint(QPainter::Antialiasing);
  const qreal radius = (diameter_ - 2 * stroke_) / 2;
  const QPointF centre(width() / 2, height() / 2);
  painter->setPen(QPen(trackColor_, stroke_));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(centre, radius, radius);

  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QImage glow = glowImage(size(), dpr);
  if (glow.isNull()) return;
  painter->drawImage(QRectF(QPointF(0, 0), size()), glow);
  painter->setPen(QPen(arcColor_, stroke_ + 1, Qt::SolidLine, Qt::RoundCap));
  painter->drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90 * 16,
                   -int(std::lround(shown_ * 360 * 16)));
}

}  // namespace lunobe::tasks
