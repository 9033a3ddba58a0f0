/*
 * Paints the wave, the particles and the spectrum as pure functions of the clock t_, the bar or
 * particle index and the item's size. No figure keeps state between frames, so the same t_ gives
 * the same picture. Variety comes from remainders of the index instead of random numbers, and
 * barSwing moves the bars of both the wave and the spectrum.
 */
#include "music_motion.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace lunobe::media {

double barSwing(double t, double period, double delay) {
  if (period <= 0) return 0;
  double phase = std::fmod((t + delay) / period, 1.0);
  // fmod keeps the sign of its first argument, so a negative time is brought back into 0..1.
  if (phase < 0) phase += 1;
  // Starts at 0, peaks at half a period and returns to 0: with period 2 and no delay, t = 0.5
  // gives 0.5 and t = 1 gives 1.
  return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
}

// Heights run from 24 to 89; bar 4 gets 24 + 68 % 66 = 26.
double waveBarHeight(int i) { return 24 + (i * 17) % 66; }
double waveBarPeriod(int i) { return 0.65 + (i % 7) * 0.1; }
double spectrumBase(int i) { return 3 + (i * 7) % 12; }
double spectrumPeak(int i, bool immersive) { return immersive ? 16 + (i * 13) % 28 : 8 + (i * 11) % 18; }
double spectrumPeriod(int i) { return 0.68 + (i % 5) * 0.09; }

namespace {
QColor mix(const QColor& a, const QColor& b, double k, double alpha) {
  QColor c =
      QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * k), float(a.greenF() + (b.greenF() - a.greenF()) * k),
                       float(a.blueF() + (b.blueF() - a.blueF()) * k));
  c.setAlphaF(float(alpha));
  return c;
}
}  // namespace

void MusicWave::paint(QPainter* p) {
  constexpr int kBars = 56;
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(Qt::NoPen);
  const double step = w / kBars;
  const double barWidth = std::max(1.5, step * 0.34);
  for (int i = 0; i < kBars; ++i) {
    const double k = (i + 0.5) / kBars;
    // Faded out towards both ends.
    const double fade = std::sin(std::numbers::pi * k);
    // Never below 30 % of the bar's full height, so the wave doesn't collapse; the growing delay
    // keeps neighbours out of step.
    const double s = 0.3 + 0.7 * barSwing(t_, waveBarPeriod(i), 0.031 * i);
    const double bh = std::min(h, waveBarHeight(i) * s);
    // Centred in its step and on the middle line: at width 560 a step is 10, a bar 3.4 and the gap
    // on each side 3.3.
    const QRectF r(i * step + (step - barWidth) / 2, (h - bh) / 2, barWidth, bh);
    p->setBrush(mix(a_, b_, k, 0.75 * fade));
    p->drawRoundedRect(r, barWidth / 2, barWidth / 2);
  }
}

void MusicParticles::paint(QPainter* p) {
  constexpr int kCount = 24;
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(Qt::NoPen);
  for (int i = 0; i < kCount; ++i) {
    const double period = 5 + i * 0.09;
    double phase = std::fmod(t_ / period + i * 0.137, 1.0);
    const double x = w * ((i * 43) % 97) / 100.0 + 10 * std::sin(2 * std::numbers::pi * phase);
    const double y = h * ((i * 67) % 89) / 100.0 - 26 * phase;
    // Zero at both ends of the cycle, which hides the jump when a particle that has risen 26 px
    // starts again from below.
    const double alpha = 0.7 * std::sin(std::numbers::pi * phase);
    const double size = 2 + (i % 3);
    p->setBrush(mix(a_, b_, (i % 5) / 4.0, alpha));
    p->drawEllipse(QPointF(x, y), size, size);
  }
}

void MusicSpectrum::paint(QPainter* p) {
  constexpr int kBars = 28;
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(Qt::NoPen);
  const double step = w / kBars;
  const double barWidth = std::max(1.5, step * 0.42);
  for (int i = 0; i < kBars; ++i) {
    const double base = spectrumBase(i), peak = spectrumPeak(i, immersive_);
    const double bh = std::min(h, base + (peak - base) * barSwing(t_, spectrumPeriod(i), 0.037 * i));
    const QRectF r(i * step + (step - barWidth) / 2, h - bh, barWidth, bh);
    // Runs from the bar's foot to its current top, so the full colour change shows at any height.
    QLinearGradient g(r.bottomLeft(), r.topLeft());
    // Mixing a colour with itself only sets its opacity.
    g.setColorAt(0, mix(a_, a_, 0, 0.9));
    g.setColorAt(1, mix(b_, b_, 0, 0.9));
    p->setBrush(g);
    p->drawRoundedRect(r, barWidth / 2, barWidth / 2);
  }
}

}  // namespace lunobe::media
