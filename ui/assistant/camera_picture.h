#pragma once
// The camera view's live picture: the newest camera frame, dimmed, cropped
// to cover the item and mirrored when asked. Each frame is turned into a
// picture on a worker thread; a frame that arrives while one is being turned
// replaces the waiting one, so the picture never falls behind the camera.
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "camera_view.h"

namespace lunobe::assistant {

// The part of a picture of `picture` size that covers a view of `view` size
// (centred, aspect kept); empty when either is empty.
QRectF coverSource(QSizeF picture, QSizeF view);

// The camera picture as the view shows it: saturation 0.78, then contrast
// 1.08, then brightness 0.72 (as CSS filters do, each clamped). Any format in,
// 32-bit RGB out; a null picture stays null.
QImage dimmedPicture(const QImage& frame);

class CameraPicture : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::assistant::CameraView* camera READ camera WRITE setCamera NOTIFY cameraChanged)
  Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
  // Frames shown so far (tests).
  Q_PROPERTY(int framesShown READ framesShown NOTIFY pictureChanged)

 public:
  explicit CameraPicture(QQuickItem* parent = nullptr);
  ~CameraPicture() override;

  CameraView* camera() const { return camera_; }
  void setCamera(CameraView* camera);
  bool mirrored() const { return mirrored_; }
  void setMirrored(bool on);
  int framesShown() const { return shown_; }
  QImage picture() const { return picture_; }

  // Takes one frame (the camera's frames come through here).
  void offer(const CameraFrame& frame);

 signals:
  void cameraChanged();
  void mirroredChanged();
  void pictureChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;

 private:
  void convert(CameraFrame frame);
  void converted();

  QPointer<CameraView> camera_;
  bool mirrored_ = true;
  QThreadPool pool_;
  QFutureWatcher<QImage> watcher_;
  bool busy_ = false;
  std::optional<CameraFrame> waiting_;
  QImage picture_;
  bool pictureChanged_ = false;
  int shown_ = 0;
};

}  // namespace lunobe::assistant
