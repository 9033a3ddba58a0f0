/*
 * Runs the camera session: it opens a frame source, starts a hand detector once the camera is on,
 * and feeds results and mouse input into one gesture control. Each frame goes to the picture first
 * and then, if the detector is free and the throttle agrees, to detection. Methods that change
 * gesture or drag state take a snapshot first and publish the difference afterwards. stop() takes
 * everything down and can be called in any state; start() works again after it.
 */
#include "camera_view.h"

#include <QDebug>

#include <algorithm>

#include "vision/hand_tracker.h"

namespace lunobe::assistant {

using vision::GestureState;

// At the 25 % given in the header, a 1200 px view gets 300, an 800 px view is raised from 200 to
// 230, and a 1600 px view is held at 360.
double panelWidthFor(double viewWidth) { return std::clamp(viewWidth * vision::kPanelWidth / 100, 230.0, 360.0); }

double panelMinHeightFor(double viewHeight) {
  return std::clamp(viewHeight * vision::kPanelHeight / 100, 170.0, 245.0);
}

QString reticleText(int x, int y) {
  // Three is a minimum width: 7 becomes 007, while 100 stays as it is.
  return QStringLiteral("X %1 / Y %2").arg(x, 3, 10, QLatin1Char('0')).arg(y, 3, 10, QLatin1Char('0'));
}

namespace {

// Adapts the tracker to the detector interface by passing calls on and relaying its three signals,
// so the view can work with a scripted detector in the same way.
class TrackerDetector : public HandDetector {
 public:
  explicit TrackerDetector(vision::HandLandmarkerOptions options) : tracker_(std::move(options)) {
    connect(&tracker_, &vision::HandTracker::loaded, this, &HandDetector::loaded);
    connect(&tracker_, &vision::HandTracker::loadFailed, this, &HandDetector::loadFailed);
    connect(&tracker_, &vision::HandTracker::detected, this, &HandDetector::detected);
  }
  void start() override { tracker_.start(); }
  void close() override { tracker_.close(); }
  bool isReady() const override { return tracker_.isReady(); }
  bool isBusy() const override { return tracker_.isBusy(); }
  bool submit(std::function<QImage()> frame) override { return tracker_.submit(std::move(frame)); }

 private:
  vision::HandTracker tracker_;
};

}  // namespace

HandDetectorFactory landmarkerDetector(vision::HandLandmarkerOptions options) {
  // The options are copied into the factory, and each call builds a new detector from them.
  return [options] { return std::make_unique<TrackerDetector>(options); };
}

CameraView::CameraView(QObject* parent)
    : QObject(parent), factory_(openSystemCamera), detectorFactory_(landmarkerDetector()) {
  static const int registered = qRegisterMetaType<CameraFrame>();
  Q_UNUSED(registered);
  monotonic_.start();
  // Milliseconds with fractions, counted from construction. A monotonic clock keeps the throttle
  // and the delay figures unaffected by changes to the system time.
  now_ = [this] { return static_cast<double>(monotonic_.nsecsElapsed()) / 1e6; };
}

CameraView::~CameraView() {
  // Released without telling anyone: the view is going away.
  closeTracker();
  dropSource();
}

QString CameraView::handLink() const {
  switch (gestureState()) {
    case GestureState::pinching:
      return QStringLiteral("PINCH");
    case GestureState::ready:
      return QStringLiteral("READY");
    default:
      return QStringLiteral("SEARCH");
  }
}

void CameraView::setMirror(bool on) {
  if (gesture_.mirror == on) return;
  gesture_.mirror = on;
  emit mirrorChanged();
}

void CameraView::setScanning(bool on) {
  if (scanning_ == on) return;
  scanning_ = on;
  emit scanningChanged();
}

CameraView::Snapshot CameraView::snapshot() const {
  // Must be taken before the change; taken after it, publish() would find no difference and the
  // view would not redraw.
  return {gesture_.gestureState(), gesture_.grabbed(), gesture_.reticle(), gesture_.panel(), panelHeld()};
}

// Signals only what changed, so the view redraws only that.
void CameraView::publish(const Snapshot& b) {
  if (b.state != gesture_.gestureState() || b.grabbed != gesture_.grabbed()) emit gestureChanged();
  if (!(b.reticle == gesture_.reticle())) emit reticleChanged();
  if (!(b.panel == gesture_.panel())) emit panelChanged();
  if (b.held != panelHeld()) emit panelHeldChanged();
}

void CameraView::start() {
  // A source without on_ means the camera is still opening, so a second press is ignored then too.
  if (on_ || source_) return;
  error_.clear();
  source_ = factory_ ? factory_() : nullptr;
  if (!source_) {
    error_ = QString::fromUtf16(kNoCameraAccessText);
    emit cameraChanged();
    return;
  }
  // Connected before start(), so a source that reports at once is still heard.
  connect(source_.get(), &FrameSource::opened, this, &CameraView::onOpened);
  connect(source_.get(), &FrameSource::failed, this, &CameraView::onFailed);
  connect(source_.get(), &FrameSource::frameArrived, this, &CameraView::onFrame);
  emit cameraChanged();
  source_->start();
}

void CameraView::onOpened() {
  // Ignores a repeated opened signal, which would otherwise replace the running detector.
  if (on_ || !source_) return;
  on_ = true;
  const Snapshot before = snapshot();
  // A new landmarker for every start.
  tracker_ = detectorFactory_();
  connect(tracker_.get(), &HandDetector::loaded, this, [this] {
    const Snapshot b = snapshot();
    gesture_.modelLoaded(true);
    publish(b);
  });
  connect(tracker_.get(), &HandDetector::loadFailed, this, [this](const QString& why) {
    qWarning().noquote() << "camera view: hand landmarker unavailable:" << why;
    const Snapshot b = snapshot();
    gesture_.modelLoaded(false);
    // The loop ends here; the mouse still moves the panel.
    closeTracker();
    publish(b);
  });
  connect(tracker_.get(), &HandDetector::detected, this, &CameraView::onDetected);
  // Set before the detector starts, so a result reported straight from start() is applied after
  // the loading state and not overwritten by it.
  gesture_.startLoading();
  tracker_->start();
  emit cameraChanged();
  publish(before);
}

void CameraView::onFailed(const QString& reason) {
  if (!source_) return;
  // Refused, missing, busy, or lost while running: the view closes with the text.
  qInfo().noquote() << "camera view: camera not available:" << reason;
  // stop() leaves error_ alone and signals that the camera is off; the text is set afterwards and
  // needs its own signal. The user sees the fixed text, while the reason goes only to the log.
  stop();
  error_ = QString::fromUtf16(kCameraFailedText);
  emit cameraChanged();
}

void CameraView::onFrame(const CameraFrame& frame) {
  if (!on_) return;
  ++framesSeen_;
  // Sent before any detector check, so the picture keeps running while the model loads, is busy or
  // has failed.
  emit pictureArrived(frame);
  if (!tracker_ || !tracker_->isReady()) return;
  // Only frames that meet a busy detector count as dropped, not those that come before it is ready
  // or that the throttle refuses.
  if (tracker_->isBusy()) {
    ++framesDropped_;
    return;
  }
  const double now = now_();
  // With the 55 ms rule, at 30 frames a second a frame 33 ms after the last detection is passed
  // over and the one at 66 ms is taken.
  if (!throttle_.take(true, static_cast<double>(frame.serial), now)) return;
  // One time value is enough because a frame is submitted only when no detection is running.
  if (tracker_->submit(frame.image)) submittedAt_ = now;
}

void CameraView::onDetected(const vision::DetectionResult& r) {
  if (!on_) return;
  ++detections_;
  const Snapshot before = snapshot();
  // A failed detection is kept apart from a frame without a hand, which is passed on as nullopt.
  // Of a found hand, only the thumb and index tips are used.
  if (!r.ok) {
    gesture_.detectionFailed();
  } else if (r.hand) {
    const vision::Landmark& t = r.hand->points[vision::kThumbTip];
    const vision::Landmark& i = r.hand->points[vision::kIndexTip];
    gesture_.detection(vision::PinchLandmarks{t.x, t.y, t.z, i.x, i.y, i.z});
  } else {
    gesture_.detection(std::nullopt);
  }
  publish(before);
  emit detectionApplied(now_() - submittedAt_);
}

void CameraView::closeTracker() {
  // Does nothing without a detector, so stop() may follow a load failure. Releasing empties
  // tracker_ at once, so onFrame() stops submitting although the object lives until the event loop
  // deletes it.
  if (!tracker_) return;
  tracker_->close();
  tracker_->disconnect(this);
  // Signals may still be on their way from this turn: let it go afterwards.
  tracker_.release()->deleteLater();
}

void CameraView::dropSource() {
  if (!source_) return;
  source_->disconnect(this);
  // This may run inside one of the source's own signals.
  source_.release()->deleteLater();
}

void CameraView::stop() {
  const Snapshot before = snapshot();
  // Read before the teardown clears both. Stopping a closed view therefore sends no cameraChanged.
  const bool changed = on_ || source_;
  closeTracker();
  dropSource();
  on_ = false;
  throttle_.reset();
  // Ends a drag still in progress, so later moves of that pointer are ignored until a new press.
  mouseDrag_.reset();
  gesture_.stop();
  if (changed) emit cameraChanged();
  publish(before);
}

void CameraView::pointerMoved(double xPercent, double yPercent) {
  const Snapshot before = snapshot();
  gesture_.pointerMoved(xPercent, yPercent);
  publish(before);
}

void CameraView::pressPanel(int pointerId, double offsetX, double offsetY) {
  const Snapshot before = snapshot();
  // The offset is kept so the panel can follow from the point where it was gripped. A new press
  // replaces an earlier drag, whose pointer then no longer moves the panel.
  mouseDrag_ = MouseDrag{pointerId, offsetX, offsetY};
  publish(before);
}

void CameraView::dragPanel(int pointerId, double pointerX, double pointerY, double viewLeft, double viewTop,
                           double viewWidth, double viewHeight) {
  // Only the pointer that pressed may move the panel; other pointers and moves without a press are
  // ignored.
  if (!mouseDrag_ || mouseDrag_->pointer != pointerId) return;
  const Snapshot before = snapshot();
  gesture_.dragPanelTo(pointerX, pointerY, viewLeft, viewTop, mouseDrag_->offsetX, mouseDrag_->offsetY, viewWidth,
                       viewHeight);
  publish(before);
}

void CameraView::releasePanel(int pointerId) {
  if (!mouseDrag_ || mouseDrag_->pointer != pointerId) return;
  const Snapshot before = snapshot();
  // If the hand is pinching, panelHeld() stays true after the release and publish() sends no
  // panelHeldChanged.
  mouseDrag_.reset();
  publish(before);
}

}  // namespace lunobe::assistant
