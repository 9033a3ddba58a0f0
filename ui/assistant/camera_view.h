#pragma once
// The camera view ("视觉界面"): opens the camera through a frame source, runs
// the gesture loop on the hand landmarker and moves the panel by pinch or by
// mouse. Detection runs on a worker thread: one detection per new camera frame
// and more than 55 ms apart; a frame that arrives while a detection runs is
// dropped, never queued. Everything is released when the camera stops.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "frame_source.h"
#include "vision/gesture.h"
#include "vision/hand_landmarker.h"

namespace lunobe::assistant {

inline constexpr char16_t kNoCameraAccessText[] = u"当前环境不支持摄像头访问。请在桌面版中使用此功能。";
inline constexpr char16_t kCameraFailedText[] = u"摄像头没有开启。请检查系统权限，或确认摄像头没有被其他程序占用。";

// What finds the hand in a frame. The app's is the hand landmarker on its
// worker (vision::HandTracker); tests may script their own.
class HandDetector : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Loads the model; later loaded() or loadFailed().
  virtual void start() = 0;
  // After this nothing more is reported and nothing keeps running.
  virtual void close() = 0;
  virtual bool isReady() const = 0;
  virtual bool isBusy() const = 0;
  // Runs one detection; false when the frame is not taken.
  virtual bool submit(std::function<QImage()> frame) = 0;

 signals:
  void loaded();
  void loadFailed(const QString& message);
  void detected(const lunobe::vision::DetectionResult& result);
};
using HandDetectorFactory = std::function<std::unique_ptr<HandDetector>()>;
// The hand landmarker with these options.
HandDetectorFactory landmarkerDetector(vision::HandLandmarkerOptions options = {});

// The panel's drawn size in pixels for a view of this size.
double panelWidthFor(double viewWidth);       // 25 % of the width, 230..360
double panelMinHeightFor(double viewHeight);  // 27 % of the height, 170..245
// "X 050 / Y 007".
QString reticleText(int x, int y);

class CameraView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Part of the assistant page.")
  Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY cameraChanged)
  Q_PROPERTY(bool opening READ opening NOTIFY cameraChanged)
  Q_PROPERTY(QString cameraError READ cameraError NOTIFY cameraChanged)
  Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
  Q_PROPERTY(bool scanning READ scanning WRITE setScanning NOTIFY scanningChanged)
  Q_PROPERTY(QString gestureState READ gestureStateName NOTIFY gestureChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY gestureChanged)
  Q_PROPERTY(bool pinching READ pinching NOTIFY gestureChanged)
  // "PINCH", "READY" or "SEARCH".
  Q_PROPERTY(QString handLink READ handLink NOTIFY gestureChanged)
  Q_PROPERTY(int reticleX READ reticleX NOTIFY reticleChanged)
  Q_PROPERTY(int reticleY READ reticleY NOTIFY reticleChanged)
  Q_PROPERTY(QString reticleText READ reticleLabel NOTIFY reticleChanged)
  Q_PROPERTY(double panelX READ panelX NOTIFY panelChanged)
  Q_PROPERTY(double panelY READ panelY NOTIFY panelChanged)
  // Held by the mouse or pinching: the panel glows stronger.
  Q_PROPERTY(bool panelHeld READ panelHeld NOTIFY panelHeldChanged)

 public:
  explicit CameraView(QObject* parent = nullptr);
  ~CameraView() override;

  // Seams: where frames come from (default: the system camera), what finds
  // the hand (default: the hand landmarker), and the monotonic time in ms the 55 ms rule reads.
  void setSourceFactory(FrameSourceFactory factory) { factory_ = std::move(factory); }
  void setDetectorFactory(HandDetectorFactory factory) { detectorFactory_ = std::move(factory); }
  void setClock(std::function<double()> nowMs) { now_ = std::move(nowMs); }

  bool cameraOn() const { return on_; }
  bool opening() const { return bool(source_) && !on_; }
  QString cameraError() const { return error_; }
  bool mirror() const { return gesture_.mirror; }
  void setMirror(bool on);
  bool scanning() const { return scanning_; }
  void setScanning(bool on);
  vision::GestureState gestureState() const { return gesture_.gestureState(); }
  QString gestureStateName() const { return QString::fromLatin1(vision::gestureStateName(gestureState())); }
  QString statusText() const { return gesture_.statusText(); }
  bool pinching() const { return gestureState() == vision::GestureState::pinching; }
  QString handLink() const;
  int reticleX() const { return gesture_.reticle().x; }
  int reticleY() const { return gesture_.reticle().y; }
  QString reticleLabel() const { return reticleText(reticleX(), reticleY()); }
  double panelX() const { return gesture_.panel().x; }
  double panelY() const { return gesture_.panel().y; }
  bool panelHeld() const { return mouseDrag_.has_value() || pinching(); }
  const vision::GestureControl& gesture() const { return gesture_; }

  // "视觉界面": opens the camera; the view shows once it is on.
  Q_INVOKABLE void start();
  // The view's close button, or the page closing.
  Q_INVOKABLE void stop();
  Q_INVOKABLE void toggleMirror() { setMirror(!mirror()); }
  Q_INVOKABLE void toggleScanning() { setScanning(!scanning()); }
  // The pointer over the view, in percent of the view.
  Q_INVOKABLE void pointerMoved(double xPercent, double yPercent);
  // A press on the panel: the pointer's offset inside it, in pixels.
  Q_INVOKABLE void pressPanel(int pointerId, double offsetX, double offsetY);
  // The pointer moved (pixels, in the same coordinates as the view's corner).
  Q_INVOKABLE void dragPanel(int pointerId, double pointerX, double pointerY, double viewLeft, double viewTop,
                             double viewWidth, double viewHeight);
  Q_INVOKABLE void releasePanel(int pointerId);
  Q_INVOKABLE double panelWidth(double viewWidth) const { return panelWidthFor(viewWidth); }
  Q_INVOKABLE double panelMinHeight(double viewHeight) const { return panelMinHeightFor(viewHeight); }

  // Counters of the loop (tests, benchmarks).
  int framesSeen() const { return framesSeen_; }
  int framesDropped() const { return framesDropped_; }
  int detections() const { return detections_; }
  // Whether a detector is loading or in use.
  bool detectorAlive() const { return bool(tracker_); }

 signals:
  void cameraChanged();
  void mirrorChanged();
  void scanningChanged();
  void gestureChanged();
  void reticleChanged();
  void panelChanged();
  void panelHeldChanged();
  // One detection's result has been applied (with the ms from its frame's arrival).
  void detectionApplied(double delayMs);
  // A new camera frame while the camera is on, for the view's picture.
  void pictureArrived(const lunobe::assistant::CameraFrame& frame);

 private:
  struct Snapshot {
    vision::GestureState state;
    bool grabbed;
    vision::GestureControl::Reticle reticle;
    vision::Point panel;
    bool held;
  };
  Snapshot snapshot() const;
  void publish(const Snapshot& before);
  void onOpened();
  void onFailed(const QString& reason);
  void onFrame(const CameraFrame& frame);
  void onDetected(const vision::DetectionResult& result);
  void closeTracker();
  void dropSource();

  FrameSourceFactory factory_;
  HandDetectorFactory detectorFactory_;
  std::function<double()> now_;
  QElapsedTimer monotonic_;
  std::unique_ptr<FrameSource> source_;
  std::unique_ptr<HandDetector> tracker_;
  vision::GestureControl gesture_;
  vision::DetectionThrottle throttle_;
  bool on_ = false;
  bool scanning_ = true;
  QString error_;
  struct MouseDrag {
    int pointer;
    double offsetX, offsetY;
  };
  std::optional<MouseDrag> mouseDrag_;
  double submittedAt_ = 0;
  int framesSeen_ = 0, framesDropped_ = 0, detections_ = 0;
};

}  // namespace lunobe::assistant
