/*
 * Draws a row of thin bars as scene graph rectangles. The setters store the state and ask for a
 * repaint when it affects the picture. updatePaintNode then works out each bar's height and
 * opacity from that state, creating the nodes once and reusing them on later frames.
 */
#include "wave_bars.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <cmath>

namespace lunobe::assistant {

namespace {
constexpr double kBarWidth = 2, kBarGap = 4;
constexpr double kMinHeight = 6, kSwing = 28;

// Stays within 0 to 1, so moving bars span 6 to 34 pixels. The whole-number speeds 1, 2 and 3 let
// phase wrap by 2π without a jump.
double swing(int index, double phase) { return 0.5 + 0.5 * std::sin(phase * (1 + index % 3) + index * 0.7); }
}  // namespace

double waveBarHeight(int index, bool moving, double phase) {
  if (!moving) return 5 + 7 * std::abs(std::sin(index * 0.55));
  return kMinHeight + kSwing * swing(index, phase);
}

WaveBars::WaveBars(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  // 24 bars of 2 and 23 gaps of 4 give 140.
  setImplicitWidth(kWaveBars * kBarWidth + (kWaveBars - 1) * kBarGap);
  setImplicitHeight(kMinHeight + kSwing);
}

void WaveBars::setMoving(bool on) {
  if (on == moving_) return;
  moving_ = on;
  emit changed();
  update();
}

void WaveBars::setPhase(qreal p) {
  if (p == phase_) return;
  phase_ = p;
  emit changed();
  // A still wave does not change with the phase.
  if (moving_) update();
}

void WaveBars::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  emit changed();
  update();
}

QSGNode* WaveBars::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QSGNode* root = old;
  if (!root) {
    root = new QSGNode;
    for (int i = 0; i < kWaveBars; ++i) root->appendChildNode(window()->createRectangleNode());
  }
  const double mid = height() / 2;
  int i = 0;
  for (QSGNode* n = root->firstChild(); n; n = n->nextSibling(), ++i) {
    auto* bar = static_cast<QSGRectangleNode*>(n);
    const double h = waveBarHeight(i, moving_, phase_);
    QColor c = color_;
    // Scales a copy, so color_ keeps its own alpha between frames.
    c.setAlphaF(c.alphaF() * (moving_ ? 0.55 + 0.45 * swing(i, phase_) : 0.45));
    bar->setRect(QRectF(i * (kBarWidth + kBarGap), mid - h / 2, kBarWidth, h));
    bar->setColor(c);
  }
  return root;
}

}  // namespace lunobe::assistant
