/*
 * Turns hand detections and mouse positions into a reticle and the corner of a draggable panel.
 * Each detection is reduced to a midpoint and a yes or no for the pinch, and GestureControl
 * compares that with the previous detection to tell when a grab begins, goes on or ends. Hand and
 * mouse drags end in the same clamp. DetectionThrottle works separately, choosing which display
 * frames may run a detection. Both classes keep state between calls, so they must be fed in time
 * order.
 */
#include "gesture.h"

#include <algorithm>
#include <cmath>

namespace lunobe::vision {

QString gestureStatusText(GestureState state, bool grabbed) {
  switch (state) {
    case GestureState::loading:
      return QStringLiteral("正在载入手势模型");
    case GestureState::pinching:
      return grabbed ? QStringLiteral("已捏住面板 · 移动手指拖动") : QStringLiteral("检测到捏合 · 请捏住面板");
    case GestureState::ready:
      return QStringLiteral("手势就绪 · 拇指与食指捏住面板");
    case GestureState::lost:
      return QStringLiteral("把一只手放进画面");
    case GestureState::unavailable:
      return QString::fromUtf16(kGestureUnavailableText);
    case GestureState::off:
      break;
  }
  return QStringLiteral("手势未开启");
}

const char* gestureStateName(GestureState state) {
  switch (state) {
    case GestureState::off:
      return "off";
    case GestureState::loading:
      return "loading";
    case GestureState::ready:
      return "ready";
    case GestureState::pinching:
      return "pinching";
    case GestureState::lost:
      return "lost";
    case GestureState::unavailable:
      return "unavailable";
  }
  return "off";
}

// Halves go up, unlike std::round, which sends them away from zero: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Mirroring flips only the reported point (a midpoint of 0.3 becomes 70), not the distance. Tips
// 0.03 apart in x, 0.04 in y and level in z are 0.05 apart, under the 0.065 threshold, so they
// pinch.
Pinch pinchFrom(const PinchLandmarks& h, bool mirror) {
  double mx = (h.thumbX + h.indexX) / 2, my = (h.thumbY + h.indexY) / 2;
  Pinch p;
  p.point.x = std::clamp(mirror ? (1 - mx) * 100 : mx * 100, 0.0, 100.0);
  p.point.y = std::clamp(my * 100, 0.0, 100.0);
  double dx = h.thumbX - h.indexX, dy = h.thumbY - h.indexY, dz = h.thumbZ - h.indexZ;
  p.pinches = std::sqrt(dx * dx + dy * dy + dz * dz) < kPinchThreshold;
  return p;
}

// The limits hold for the top left corner; with the panel's size added, its right edge stops at 72
// + 25 = 97 and its bottom at 66 + 27 = 93.
Point clampPanel(Point c) { return {std::clamp(c.x, kPanelMinX, kPanelMaxX), std::clamp(c.y, kPanelMinY, kPanelMaxY)}; }

bool DetectionThrottle::take(bool hasCurrentData, double playPosition, double frameTimeMs) {
  if (!hasCurrentData) return false;
  // any_ lets the first frame through even at play position 0, which equals the initial
  // lastPosition_. Time counts from the last accepted frame, and a gap of exactly 55 ms is still
  // refused.
  if (any_ && (playPosition == lastPosition_ || !(frameTimeMs - lastTimeMs_ > kDetectionIntervalMs))) return false;
  any_ = true;
  lastPosition_ = playPosition;
  lastTimeMs_ = frameTimeMs;
  return true;
}

void DetectionThrottle::reset() { *this = DetectionThrottle(); }

void GestureControl::setState(GestureState s) {
  if (s == state_) return;
  state_ = s;
  ++stateChanges_;
}

void GestureControl::startLoading() { setState(GestureState::loading); }

void GestureControl::modelLoaded(bool ok) { setState(ok ? GestureState::ready : GestureState::unavailable); }

// Forgetting the pinch means that fingers still closed when detection resumes count as a new
// pinch. The panel and the reticle stay where they are.
void GestureControl::stop() {
  previousPinch_ = false;
  grabbed_ = false;
  setState(GestureState::off);
}

void GestureControl::detection(const std::optional<PinchLandmarks>& hand) {
  if (!hand) {
    previousPinch_ = false;
    grabbed_ = false;
    setState(GestureState::lost);
    return;
  }
  Pinch p = pinchFrom(*hand, mirror);
  reticle_ = {roundHalfUp(p.point.x), roundHalfUp(p.point.y)};
  // A pinch that starts elsewhere and slides onto the panel does not grab it, since previousPinch_
  // is already true by then. With the corner at (65, 28), the grab area is x 63 to 92 and y 25 to
  // 58.
  if (p.pinches && !previousPinch_) {
    // Only a pinch that begins on the panel (with a little slack) takes hold of it.
    bool inside = p.point.x >= panel_.x - kGrabToleranceX && p.point.x <= panel_.x + kPanelWidth + kGrabToleranceX &&
                  p.point.y >= panel_.y - kGrabToleranceY && p.point.y <= panel_.y + kPanelHeight + kGrabToleranceY;
    if (inside) {
      grabbed_ = true;
      // Keeps the panel from jumping to the fingers: a pinch at (70, 40) on a corner at (65, 28)
      // stores (5, 12), so moving to (60, 45) puts the corner at (55, 33).
      grabOffset_ = {p.point.x - panel_.x, p.point.y - panel_.y};
    }
  }
  if (p.pinches) {
    if (grabbed_) panel_ = clampPanel({p.point.x - grabOffset_.x, p.point.y - grabOffset_.y});
    setState(GestureState::pinching);
  } else {
    grabbed_ = false;
    setState(GestureState::ready);
  }
  // Must come after the grab test above, which needs the value from the previous detection.
  previousPinch_ = p.pinches;
}

void GestureControl::detectionFailed() { setState(GestureState::unavailable); }

void GestureControl::pointerMoved(double xPercent, double yPercent) {
  if (state_ == GestureState::ready || state_ == GestureState::pinching) return;
  reticle_ = {roundHalfUp(xPercent), roundHalfUp(yPercent)};
}

void GestureControl::dragPanelTo(double pointerX, double pointerY, double viewLeft, double viewTop, double offsetX,
                                 double offsetY, double viewWidth, double viewHeight) {
  // Written as a negation so that NaN is refused along with zero and negative sizes, before the
  // divisions below.
  if (!(viewWidth > 0 && viewHeight > 0)) return;
  panel_ = clampPanel(
      {(pointerX - viewLeft - offsetX) / viewWidth * 100, (pointerY - viewTop - offsetY) / viewHeight * 100});
}

}  // namespace lunobe::vision
