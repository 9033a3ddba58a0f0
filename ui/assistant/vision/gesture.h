#pragma once
// The pinch gesture that moves the camera view's panel, over detection
// results only (no camera, no model), so every rule can be tested directly.
// Positions are in percent of the camera view: x of its width, y of its height,
// from the top left corner.
#include <QString>

#include <cstdint>
#include <optional>

namespace lunobe::vision {

enum class GestureState { off, loading, ready, pinching, lost, unavailable };

inline constexpr double kPanelWidth = 25;
inline constexpr double kPanelHeight = 27;
inline constexpr double kPinchThreshold = 0.065;
inline constexpr double kDetectionIntervalMs = 55;  // detections are more than this apart
inline constexpr double kGrabToleranceX = 2;
inline constexpr double kGrabToleranceY = 3;
inline constexpr double kPanelMinX = 3, kPanelMaxX = 72;
inline constexpr double kPanelMinY = 13, kPanelMaxY = 66;

inline constexpr char16_t kGestureUnavailableText[] = u"手势不可用 · 可改用鼠标拖动";

// The status line for a state; `grabbed` matters only while pinching.
QString gestureStatusText(GestureState state, bool grabbed);
const char* gestureStateName(GestureState state);

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The two landmarks the gesture reads, in the landmarker's normalised units.
struct PinchLandmarks {
  double thumbX = 0, thumbY = 0, thumbZ = 0;
  double indexX = 0, indexY = 0, indexZ = 0;
};

struct Pinch {
  Point point;  // midpoint of the two tips in view percent, clamped to 0..100
  bool pinches = false;
};

Pinch pinchFrom(const PinchLandmarks& hand, bool mirror);
Point clampPanel(Point corner);
// JavaScript's Math.round, which the reticle uses.
int roundHalfUp(double v);

// When a display frame may run a detection: the video has data, a new camera
// frame has arrived since the last detection, and more than 55 ms have passed.
class DetectionThrottle {
 public:
  // Decides for one display frame and, when it says yes, remembers the frame.
  bool take(bool hasCurrentData, double playPosition, double frameTimeMs);
  void reset();

 private:
  bool any_ = false;
  double lastPosition_ = 0;
  double lastTimeMs_ = 0;
};

class GestureControl {
 public:
  bool mirror = true;

  GestureState gestureState() const { return state_; }
  QString statusText() const { return gestureStatusText(state_, grabbed_); }
  struct Reticle {
    int x = 50, y = 50;
    bool operator==(const Reticle&) const = default;
  };
  Reticle reticle() const { return reticle_; }
  Point panel() const { return panel_; }
  bool grabbed() const { return grabbed_; }
  bool previousPinch() const { return previousPinch_; }
  Point grabOffset() const { return grabOffset_; }
  // Counts real state changes (the page redraws only on those).
  int stateChanges() const { return stateChanges_; }

  // Camera lifecycle.
  void startLoading();
  void modelLoaded(bool ok);
  void stop();
  // One detection: a hand's two tips, or nothing when no hand was found.
  void detection(const std::optional<PinchLandmarks>& hand);
  // A detection that failed to run: `unavailable` until the next success.
  void detectionFailed();

  // Mouse: the pointer in view percent moves the reticle unless a hand drives it.
  void pointerMoved(double xPercent, double yPercent);
  // A drag puts the corner at (pointer − view corner − offset) / view size × 100, clamped.
  void dragPanelTo(double pointerX, double pointerY, double viewLeft, double viewTop, double offsetX, double offsetY,
                   double viewWidth, double viewHeight);
  void setPanel(Point corner) { panel_ = clampPanel(corner); }

 private:
  void setState(GestureState s);

  GestureState state_ = GestureState::off;
  Reticle reticle_;
  Point panel_{65, 28};
  bool previousPinch_ = false;
  bool grabbed_ = false;
  Point grabOffset_{0, 0};
  int stateChanges_ = 0;
};

}  // namespace lunobe::vision
