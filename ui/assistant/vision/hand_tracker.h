#pragma once
// The asynchronous front of the hand landmarker for the camera view: loads the
// models and runs detections on a worker thread, never blocking the caller's
// thread. A frame that arrives while a detection runs is dropped, so the view
// always gets the newest frame's result. One tracker per camera start; close()
// may be called at any time, also while the models still load — a landmarker
// that arrives after that is destroyed on the worker and never used.
#include "hand_landmarker.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace lunobe::vision {

class HandTracker : public QObject {
  Q_OBJECT
 public:
  explicit HandTracker(HandLandmarkerOptions options = {}, QObject* parent = nullptr);
  ~HandTracker() override;

  // Starts loading; later emits loaded() or loadFailed(). Once only.
  void start();
  void close();

  bool isLoading() const { return loading_; }
  bool isReady() const { return bool(landmarker_) && !closed_; }
  bool isBusy() const { return busy_; }
  bool isClosed() const { return closed_; }

  // Hands one video frame (which must own its pixels) to the worker. False
  // when it is dropped: not ready, closed, or the previous frame still runs.
  bool submit(const QImage& frame);
  // The same for a frame whose picture is made on the worker (a camera frame
  // converted there rather than on the caller's thread). A null picture gives
  // a failed detection.
  bool submit(std::function<QImage()> makeFrame);

  // Waits for every worker task of every tracker (tests, shutdown).
  static bool waitForWorkers(int msecs = -1);

 signals:
  void loaded();
  void loadFailed(const QString& message);
  void detected(const lunobe::vision::DetectionResult& result);

 private:
  struct LoadOutcome {
    std::shared_ptr<HandLandmarker> landmarker;
    QString error;
  };
  void onLoaded();
  void onDetected();

  HandLandmarkerOptions options_;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<HandLandmarker> landmarker_;
  QFutureWatcher<LoadOutcome> loadWatcher_;
  QFutureWatcher<DetectionResult> detectWatcher_;
  bool started_ = false, loading_ = false, busy_ = false, closed_ = false;
};

}  // namespace lunobe::vision

Q_DECLARE_METATYPE(lunobe::vision::DetectionResult)
