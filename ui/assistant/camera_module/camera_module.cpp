// The camera of the camera view, in a module of its own: Qt Multimedia and
// its media libraries load with the first camera start, not with the program.
#include <QCamera>
#include <QCameraDevice>
#include <QDebug>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdlib>
#include <memory>

#include "camera_stream.h"

namespace {

using lunobe::assistant::CameraStream;

// Picks a front-facing camera first, then the system default, then the first one listed. The
// result is a null device only when nothing usable is found, which the constructor turns into a
// failure.
QCameraDevice frontCamera() {
  const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
  for (const QCameraDevice& d : inputs)
    if (d.position() == QCameraDevice::FrontFace) return d;
  QCameraDevice d = QMediaDevices::defaultVideoInput();
  if (d.isNull() && !inputs.isEmpty()) d = inputs.first();
  return d;
}

// The format nearest to the ideal size, at 30 frames a second or more when it can.
QCameraFormat nearestFormat(const QCameraDevice& device, int w, int h) {
  QCameraFormat best;
  long bestScore = 0;
  // The score is the distance in width plus the distance in height, and the lowest wins; on a tie
  // the earlier format stays. For 1280x720, a 640x480 format at 30 fps scores 640 + 240 = 880,
  // while an exact 1280x720 at 15 fps scores 100000 and loses. The limit of 29 lets rates such as
  // 29.97 count as 30.
  for (const QCameraFormat& f : device.videoFormats()) {
    const QSize s = f.resolution();
    long score = std::labs(long(s.width()) - w) + std::labs(long(s.height()) - h);
    if (f.maxFrameRate() < 29) score += 100000;
    if (best.isNull() || score < bestScore) {
      best = f;
      bestScore = score;
    }
  }
  return best;
}

class QtCameraStream : public CameraStream {
 public:
  QtCameraStream(const Events& events, int w, int h) : events_(events) {
    const QCameraDevice device = frontCamera();
    if (device.isNull()) {
      fail(QStringLiteral("no camera"));
      return;
    }
    deviceId_ = device.id();
    camera_ = std::make_unique<QCamera>(device);
    const QCameraFormat format = nearestFormat(device, w, h);
    // A device that lists no formats gives a null one; the camera then keeps its own choice.
    if (!format.isNull()) camera_->setCameraFormat(format);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    QObject::connect(camera_.get(), &QCamera::activeChanged, &context_, [this](bool active) {
      // Only the first activation counts as opening. Going inactive later is a failure, unless
      // fail() or the destructor caused it, since both set failed_ before they stop the camera.
      if (active && !opened_) {
        opened_ = true;
        if (events_.opened) events_.opened();
      } else if (!active && opened_) {
        fail(QStringLiteral("the camera stopped"));
      }
    });
    QObject::connect(camera_.get(), &QCamera::errorOccurred, &context_,
                     [this](QCamera::Error, const QString& text) { fail(text); });
    QObject::connect(&devices_, &QMediaDevices::videoInputsChanged, &context_, [this] {
      // The signal comes for a change to any device, so the stream fails only when its own id is
      // gone.
      for (const QCameraDevice& d : QMediaDevices::videoInputs())
        if (d.id() == deviceId_) return;
      fail(QStringLiteral("the camera was unplugged"));
    });
    // Frames may come on a media thread: keep only the newest and hand it over
    // on the stream's thread when that is free.
    QObject::connect(
        &sink_, &QVideoSink::videoFrameChanged, &context_, [this](const QVideoFrame& f) { offer(f); },
        Qt::DirectConnection);
    if (camera_->error() != QCamera::NoError) {
      fail(camera_->errorString());
      return;
    }
    camera_->start();
  }

  ~QtCameraStream() override {
    // Set before stop(), so the inactive signal it causes is not reported as a failure. The sink
    // is disconnected first because mutex_ and latest_ are destroyed before it.
    failed_ = true;
    QObject::disconnect(&sink_, nullptr, &context_, nullptr);
    if (camera_) camera_->stop();
  }

 private:
  void offer(const QVideoFrame& f) {
    if (!f.isValid()) return;
    QMutexLocker lock(&mutex_);
    latest_ = f;
    // At most one delivery is pending. If three frames come before it runs, the first posts it,
    // the others only overwrite latest_, and the third is handed over.
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { deliver(); }, Qt::QueuedConnection);
  }

  void deliver() {
    QVideoFrame f;
    {
      // The lock covers only the exchange, so a slow receiver does not hold up the media thread in
      // offer(). Clearing posted_ here lets the next frame post again.
      QMutexLocker lock(&mutex_);
      f = latest_;
      latest_ = QVideoFrame();
      posted_ = false;
    }
    if (failed_ || !opened_ || !f.isValid() || !events_.frame) return;
    // Serials start at 1 and count delivered frames only. The closure keeps its own frame handle,
    // so the costly conversion happens where the receiver calls it.
    events_.frame(++serial_, [f]() { return f.toImage(); });
  }

  // Reported once, on a later turn, so the receiver may destroy the stream.
  void fail(const QString& why) {
    if (failed_) return;
    failed_ = true;
    if (camera_) camera_->stop();
    QTimer::singleShot(0, &context_, [this, why] {
      if (events_.failed) events_.failed(why);
    });
  }

  Events events_;
  QObject context_;
  QMediaDevices devices_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  std::unique_ptr<QCamera> camera_;
  QByteArray deviceId_;
  QMutex mutex_;
  QVideoFrame latest_;
  bool posted_ = false;
  bool opened_ = false;
  bool failed_ = false;
  quint64 serial_ = 0;
};

}  // namespace

// The events are copied, so the pointer need only live for this call. The caller owns the stream
// and closes the camera by deleting it. A missing camera still returns a stream, which reports
// failed later.
extern "C" Q_DECL_EXPORT CameraStream* lunobe_camera_open(const CameraStream::Events* events, int idealWidth,
                                                          int idealHeight) {
  if (!events) return nullptr;
  return new QtCameraStream(*events, idealWidth, idealHeight);
}
