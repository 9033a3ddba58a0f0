/*
 * Draws the decorative layers of the music stage with QPainter, each from the item's size and the
 * colours set on it. A property setter in the shared base stores a changed colour, signals it and
 * asks for a repaint, which leads to the paint() methods here. No paint() keeps state between
 * calls, so the same size and colours give the same picture. Transparency goes through withAlpha,
 * which scales the alpha a colour already has.
 */
#include "music_paint.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace lunobe::media {
namespace {

// Multiplies instead of replacing: a colour at alpha 0.5 with factor 0.6 ends at 0.3, so a
// translucent tone stays translucent.
QColor withAlpha(QColor c, double a) {
  c.setAlphaF(std::clamp(c.alphaF() * a, 0.0, 1.0));
  return c;
}

}  // namespace

void MusicGlow::paint(QPainter* p) {
  const QRectF r(0, 0, width(), height());
  // The radius is half the shorter side. In an item that is not square, the rest of the ellipse
  // takes the last stop, which is fully transparent.
  QRadialGradient g(r.center(), std::min(r.width(), r.height()) / 2);
  g.setColorAt(0, color_);
  g.setColorAt(0.35, withAlpha(color_, 0.6));
  g.setColorAt(0.7, withAlpha(color_, 0.18));
  g.setColorAt(1, withAlpha(color_, 0));
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(Qt::NoPen);
  p->setBrush(g);
  p->drawEllipse(r);
}

void MusicHorizon::paint(QPainter* p) {
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);
  const QPointF vanish(w / 2, 0);
  // Rays from the horizon, denser towards the middle.
  for (int i = -14; i <= 14; ++i) {
    // Rays end w/9 apart on the bottom edge: at width 900, i = 4 lands at 850 and i = 5 at 950,
    // outside the item, so the outer rays leave through the sides.
    const double x = w / 2 + i * w / 9.0;
    const double fade = 1.0 - std::min(1.0, std::abs(i) / 15.0);
    QLinearGradient g(vanish, QPointF(x, h));
    // Rays start transparent, otherwise the 29 lines meeting at the vanishing point would form a
    // solid blot.
    g.setColorAt(0, withAlpha(color_, 0));
    g.setColorAt(1, withAlpha(color_, 0.55 * fade + 0.1));
    p->setPen(QPen(QBrush(g), 1));
    p->drawLine(vanish, QPointF(x, h));
  }
  // Cross lines, closer together towards the horizon.
  for (int k = 1; k <= 10; ++k) {
    // The power bunches the lines at the top: at height 200, k = 1 lies near 1.3, k = 5 near 43.5
    // and k = 10 at 200. The same t makes nearer lines stronger.
    const double t = std::pow(k / 10.0, 2.2);
    const double y = h * t;
    p->setPen(QPen(withAlpha(color_, 0.1 + 0.5 * t), 1));
    p->drawLine(QPointF(0, y), QPointF(w, y));
  }
}

void MusicGrain::paint(QPainter* p) {
  const int w = static_cast<int>(width()), h = static_cast<int>(height());
  if (w <= 0 || h <= 0) return;
  // A fixed sequence, so the grain never changes between paints.
  quint32 seed = 0x9e3779b9u;
  // A xorshift generator; the seed must not be zero, since zero would only ever produce zero.
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  // One point per 90 pixels, so a 300 by 300 item gets 1000.
  const int count = w * h / 90;
  p->setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(next() % static_cast<quint32>(w));
    const int y = static_cast<int>(next() % static_cast<quint32>(h));
    // Each point takes three draws in the order x, y, alpha; changing that order changes the whole
    // pattern. The alpha factor runs from 0.25 to about 0.87.
    p->fillRect(x, y, 1, 1, withAlpha(color_, 0.25 + (next() % 100) / 160.0));
  }
}

void MusicOrbits::paint(QPainter* p) {
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);
  const QPointF c(w / 2, h / 2);
  const double r = std::min(w, h) / 2 - 4;
  const QColor tones[3] = {a_, c_, b_};
  const double tilts[3] = {0, 60, 120};
  for (int i = 0; i < 3; ++i) {
    p->save();
    // Moving the origin to the centre lets each orbit be drawn upright and turned as a whole;
    // restore() keeps the rotations from adding up.
    p->translate(c);
    p->rotate(tilts[i]);
    p->setPen(QPen(withAlpha(tones[i], 0.55), 1.2));
    p->setBrush(Qt::NoBrush);
    const double rx = r, ry = r * 0.42;
    p->drawEllipse(QPointF(0, 0), rx, ry);
    // The light sits on its orbit, a third of the way round.
    const double a = (40 + 110 * i) * std::numbers::pi / 180.0;
    // The angles are 40, 150 and 260 degrees in each orbit's own turned frame. With r = 100 the
    // first light sits near (76.6, 27).
    const QPointF at(rx * std::cos(a), ry * std::sin(a));
    QRadialGradient g(at, 7);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.35, tones[i]);
    g.setColorAt(1, withAlpha(tones[i], 0));
    p->setPen(Qt::NoPen);
    p->setBrush(g);
    p->drawEllipse(at, 7, 7);
    p->restore();
  }
  // This circle has the orbits' long radius, so their tips touch it.
  p->setPen(QPen(withAlpha(a_, 0.25), 1));
  p->setBrush(Qt::NoBrush);
  p->drawEllipse(c, r, r);
}

}  // namespace lunobe::media
