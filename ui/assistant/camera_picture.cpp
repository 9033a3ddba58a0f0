/*
 * Turns camera frames into dimmed pictures on one worker thread and draws the latest, cropped and
 * mirrored, through the scene graph. A frame enters by offer(), is converted at once or parked in
 * waiting_, and comes back through converted(), which stores it, asks for a repaint and starts the
 * parked one. busy_ and waiting_ are touched only on the item's thread, so they need no lock.
 */
#include "camera_picture.h"
#include "image_node.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>

namespace lunobe::assistant {

QRectF coverSource(QSizeF picture, QSizeF view) {
  if (picture.isEmpty() || view.isEmpty()) return {};
  // The larger ratio fills both directions and crops the rest. A 1280x720 picture in a 400x400
  // view gets max(0.3125, 0.556), so the source is 720x720 starting at x = 280, y = 0.
  const double scale = std::max(view.width() / picture.width(), view.height() / picture.height());
  const double w = view.width() / scale, h = view.height() / scale;
  return {(picture.width() - w) / 2, (picture.height() - h) / 2, w, h};
}

namespace {

constexpr double kSaturation = 0.78, kContrast = 1.08, kBrightness = 0.72;

// Contrast, then brightness, each clamped, for one 8-bit channel value.
const std::array<uchar, 256>& toneTable() {
  // Built once, on first use, so that each pixel costs only look-ups. For example 255 goes to
  // 1.04, is clamped to 1, and ends as 0.72 * 255 = 184; 128 ends as 92.
  static const std::array<uchar, 256> table = [] {
    std::array<uchar, 256> t{};
    for (int v = 0; v < 256; ++v) {
      double c = std::clamp((v / 255.0 - 0.5) * kContrast + 0.5, 0.0, 1.0);
      t[size_t(v)] = uchar(std::lround(std::clamp(c * kBrightness, 0.0, 1.0) * 255));
    }
    return t;
  }();
  return table;
}

}  // namespace

QImage dimmedPicture(const QImage& frame) {
  if (frame.isNull()) return {};
  QImage out = frame.convertToFormat(QImage::Format_RGB32);
  if (out.isNull()) return {};
  // The saturation matrix of CSS filters, in 1/4096 steps.
  const double s = kSaturation;
  const double m[3][3] = {{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
                          {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
                          {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}};
  // Each rounded row adds up to 4096, so greys keep their value in this step and only the tone
  // table changes them.
  int k[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) k[r][c] = int(std::lround(m[r][c] * 4096));
  const std::array<uchar, 256>& tone = toneTable();
  auto channel = [&](int row, int r, int g, int b) {
    // Adding 2048, half a step, makes the shift by 12 round to nearest. Pure red gives 211, 12, 12
    // here and 157, 2, 2 after the tone table. The clamp keeps the table index in range if the
    // saturation is ever set above 1, where coefficients turn negative.
    const int v = (k[row][0] * r + k[row][1] * g + k[row][2] * b + 2048) >> 12;
    return tone[size_t(std::clamp(v, 0, 255))];
  };
  for (int y = 0; y < out.height(); ++y) {
    // scanLine() detaches shared pixels, so the caller's frame stays unchanged even when it was
    // RGB32 already.
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      line[x] = qRgb(channel(0, r, g, b), channel(1, r, g, b), channel(2, r, g, b));
    }
  }
  return out;
}

CameraPicture::CameraPicture(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &QFutureWatcher<QImage>::finished, this, &CameraPicture::converted);
}

CameraPicture::~CameraPicture() {
  if (camera_) camera_->disconnect(this);
  waiting_.reset();
  // The conversion holds only its own copy of the frame; wait for it so the
  // pool's thread ends with the item.
  pool_.waitForDone();
}

void CameraPicture::setCamera(CameraView* camera) {
  if (camera == camera_) return;
  if (camera_) camera_->disconnect(this);
  camera_ = camera;
  if (camera_) connect(camera_, &CameraView::pictureArrived, this, &CameraPicture::offer);
  emit cameraChanged();
}

void CameraPicture::setMirrored(bool on) {
  if (on == mirrored_) return;
  mirrored_ = on;
  emit mirroredChanged();
  // Mirroring is applied to the drawn node, so a repaint is enough and no frame is converted
  // again.
  update();
}

void CameraPicture::offer(const CameraFrame& frame) {
  if (!frame.image) return;
  if (busy_) {
    waiting_ = frame;  // the newest only
    return;
  }
  convert(frame);
}

void CameraPicture::convert(CameraFrame frame) {
  busy_ = true;
  // The frame's image() is called inside the task, which keeps its cost off the item's thread too.
  watcher_.setFuture(QtConcurrent::run(&pool_, [f = std::move(frame)] { return dimmedPicture(f.image()); }));
}

void CameraPicture::converted() {
  busy_ = false;
  QImage next = watcher_.result();
  // A frame that could not be converted leaves the old picture and the count alone, but the
  // waiting frame below still gets its turn.
  if (!next.isNull()) {
    picture_ = std::move(next);
    pictureChanged_ = true;
    ++shown_;
    update();
    emit pictureChanged();
  }
  if (waiting_) {
    CameraFrame f = std::move(*waiting_);
    waiting_.reset();
    convert(std::move(f));
  }
}

QSGNode* CameraPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // Runs while the item's thread is blocked, so members are read without a lock. An item without
  // area passes a null image.
  QSGImageNode* node =
      updateImageNode(window(), old, width() > 0 && height() > 0 ? picture_ : QImage(), pictureChanged_);
  if (!node) return nullptr;
  node->setRect(boundingRect());
  node->setSourceRect(coverSource(picture_.size(), size()));
  node->setTextureCoordinatesTransform(mirrored_ ? QSGImageNode::MirrorHorizontally : QSGImageNode::NoTransform);
  return node;
}

}  // namespace lunobe::assistant
