/*
 * Opens the system camera through a library loaded at run time. openSystemCamera() gets the
 * library's open function from cameraModule() and wraps it in a ModuleFrameSource, which opens the
 * stream in start() and passes its callbacks on as signals. One mutex guards the folder setting
 * and the cached function.
 */
#include "frame_source.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>
#include <QMutex>

namespace lunobe::assistant {
namespace {

QMutex gMutex;
QString& moduleDirectory() {
  static QString dir;
  return dir;
}

CameraOpenFn cameraModule() {
  QMutexLocker lock(&gMutex);
  static QString loadedFrom;
  static CameraOpenFn open = nullptr;
  QString dir = moduleDirectory().isEmpty() ? QCoreApplication::applicationDirPath() : moduleDirectory();
  if (dir == loadedFrom) return open;
  // Noted before the load, so a failure is remembered as well: the same folder is not tried again
  // until another one has been used.
  loadedFrom = dir;
  // The library stays loaded after `module` goes out of scope, so the cached pointer remains
  // valid.
  QLibrary module(dir + QStringLiteral("/lunobe_camera"));
  open = reinterpret_cast<CameraOpenFn>(module.resolve(kCameraOpenSymbol));
  if (!open) qInfo().noquote() << "camera: no camera module:" << module.errorString();
  return open;
}

// A stream of the camera module, its events turned into signals.
class ModuleFrameSource : public FrameSource {
 public:
  explicit ModuleFrameSource(CameraOpenFn open) : open_(open) {}
  void start() override {
    // After an open that returned nothing, stream_ is still null and start() can try again.
    if (stream_) return;
    CameraStream::Events events;
    events.opened = [this] { emit opened(); };
    events.failed = [this](const QString& why) { emit failed(why); };
    events.frame = [this](quint64 serial, std::function<QImage()> image) {
      emit frameArrived(CameraFrame{serial, std::move(image)});
    };
    stream_.reset(open_(&events, kIdealCameraWidth, kIdealCameraHeight));
    if (!stream_) emit failed(QStringLiteral("the camera module opened nothing"));
  }

 private:
  CameraOpenFn open_;
  std::unique_ptr<CameraStream> stream_;
};

}  // namespace

std::unique_ptr<FrameSource> openSystemCamera() {
  CameraOpenFn open = cameraModule();
  if (!open) return nullptr;
  return std::make_unique<ModuleFrameSource>(open);
}

void setCameraModuleDirectory(const QString& dir) {
  QMutexLocker lock(&gMutex);
  moduleDirectory() = dir;
}

}  // namespace lunobe::assistant
