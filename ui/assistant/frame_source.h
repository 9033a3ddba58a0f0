#pragma once
// Where the camera view's pictures come from. The app opens the front camera
// through Qt Multimedia, in a module beside the executable that is loaded with
// the first camera start (the audio and video libraries stay out of start-up);
// tests feed recorded frames through the same seam.
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "camera_stream.h"

namespace lunobe::assistant {

struct CameraFrame {
  quint64 serial = 0;  // grows with every new camera frame
  // The frame's picture; may be called on a worker thread, may give a null image.
  std::function<QImage()> image;
};

// One open camera stream. Destroying it closes the stream.
class FrameSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Asks for the stream; answers with opened() or failed(), at once or later.
  virtual void start() = 0;

 signals:
  void opened();
  // Refused, no camera, camera busy, or lost while running (taken, unplugged).
  void failed(const QString& reason);
  void frameArrived(const lunobe::assistant::CameraFrame& frame);
};

// Makes a source per camera start; nothing means the platform offers no camera access.
using FrameSourceFactory = std::function<std::unique_ptr<FrameSource>()>;

// The app's camera: the Qt Multimedia module, front camera, 1280 × 720 ideal.
// Gives nothing when the module cannot be loaded.
std::unique_ptr<FrameSource> openSystemCamera();
// The folder the camera module is looked for in (default: the executable's).
void setCameraModuleDirectory(const QString& dir);

}  // namespace lunobe::assistant

Q_DECLARE_METATYPE(lunobe::assistant::CameraFrame)
