#include "hand_tracker.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace lunobe::vision {

namespace {

// Vision work has its own pool so that a slow detection never holds up other
// background work of the application, and tests can wait for exactly this work.
QThreadPool* visionPool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool();
    p->setMaxThreadCount(2);
    return p;
  }();
  return pool;
}

}  // namespace

HandTracker::HandTracker(HandLandmarkerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  static const int registered = qRegisterMetaType<DetectionResult>();
  Q_UNUSED(registered);
  connect(&loadWatcher_, &QFutureWatcherBase::finished, this, &HandTracker::onLoaded);
  connect(&detectWatcher_, &QFutureWatcherBase::finished, this, &HandTracker::onDetected);
}

HandTracker::~HandTracker() { close(); }

void HandTracker::start() {
  if (started_ || closed_) return;
  started_ = true;
  loading_ = true;
  auto cancelled = cancelled_;
  HandLandmarkerOptions options = options_;
  loadWatcher_.setFuture(QtConcurrent::run(visionPool(), [options, cancelled]() -> LoadOutcome {
    LoadOutcome out;
    if (*cancelled) return out;
    std::unique_ptr<HandLandmarker> lm = HandLandmarker::create(options, &out.error);
    // Closed meanwhile: the new landmarker is freed here, on the worker.
    if (*cancelled) return {};
    out.landmarker = std::move(lm);
    return out;
  }));
}

void HandTracker::close() {
  if (closed_) return;
  closed_ = true;
  *cancelled_ = true;
  loadWatcher_.disconnect(this);
  detectWatcher_.disconnect(this);
  // Let go of results not yet collected; a task still running drops its own
  // reference (and with it any landmarker it made) when it ends.
  loadWatcher_.setFuture(QFuture<LoadOutcome>());
  detectWatcher_.setFuture(QFuture<DetectionResult>());
  loading_ = false;
  busy_ = false;
  // A detection still running keeps its own reference and frees the landmarker when it ends.
  landmarker_.reset();
}

void HandTracker::onLoaded() {
  if (closed_ || !loading_) return;
  loading_ = false;
  // Taken out so that the future keeps no reference to the landmarker.
  LoadOutcome out = loadWatcher_.future().takeResult();
  if (!out.landmarker) {
    emit loadFailed(out.error.isEmpty() ? QStringLiteral("hand landmarker unavailable") : out.error);
    return;
  }
  landmarker_ = std::move(out.landmarker);
  emit loaded();
}

bool HandTracker::submit(const QImage& frame) {
  if (frame.isNull()) return false;
  return submit([frame] { return frame; });
}

bool HandTracker::submit(std::function<QImage()> makeFrame) {
  if (closed_ || busy_ || !landmarker_ || !makeFrame) return false;
  busy_ = true;
  std::shared_ptr<HandLandmarker> lm = landmarker_;
  auto cancelled = cancelled_;
  auto task = [lm, cancelled, make = std::move(makeFrame)]() -> DetectionResult {
    if (*cancelled) return {};
    return lm->detectForVideo(make());
  };
  detectWatcher_.setFuture(QtConcurrent::run(visionPool(), std::move(task)));
  return true;
}

void HandTracker::onDetected() {
  if (closed_ || !busy_) return;
  busy_ = false;
  DetectionResult r = detectWatcher_.future().takeResult();
  emit detected(r);
}

bool HandTracker::waitForWorkers(int msecs) { return visionPool()->waitForDone(msecs); }

}  // namespace lunobe::vision
