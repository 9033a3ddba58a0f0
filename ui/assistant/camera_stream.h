#pragma once
// What the camera module exports, in plain C++: the module shares none of our
// Qt classes, only Qt's own value types.
#include <QImage>
#include <QString>

#include <functional>

namespace lunobe::assistant {

inline constexpr int kIdealCameraWidth = 1280;
inline constexpr int kIdealCameraHeight = 720;

// One open stream; destroying it closes the camera. Its events arrive on the
// thread that opened it, which must run an event loop.
class CameraStream {
 public:
  struct Events {
    // The camera runs (once).
    std::function<void()> opened;
    // It could not open, or stopped while running; nothing follows.
    std::function<void(const QString&)> failed;
    // The newest frame; frames that come while the thread is busy are replaced,
    // never queued. `image` may be called on any thread.
    std::function<void(quint64 serial, std::function<QImage()> image)> frame;
  };
  virtual ~CameraStream() = default;
};

using CameraOpenFn = CameraStream* (*)(const CameraStream::Events* events, int idealWidth, int idealHeight);
inline constexpr char kCameraOpenSymbol[] = "lunobe_camera_open";

}  // namespace lunobe::assistant
