/*
 * Finds one hand's landmarks with two networks in turn: a palm detector that sees the whole frame,
 * and a landmark network that sees a rotated square cut from it. A picture is wrapped in a Frame,
 * palm() gives a box, regionFromPalm() makes the square and landmarks() reads the points. For
 * video, regionFromLandmarks() supplies the square for the next frame, which skips the palm step
 * while tracking holds. Regions are in frame pixels, landmarks in fractions of the frame. Calls
 * share the networks' input buffers and the thread pool, so they must not overlap.
 */
#include "hand_landmarker.h"

#include "xnn_net.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace lunobe::vision {

Q_LOGGING_CATEGORY(lcHands, "lunobe.vision")

namespace {

// The input sizes and output counts here are checked against the loaded models in create(); the
// loops and index arithmetic below rely on them.
constexpr int kPalmInput = 192;
constexpr int kLandmarkInput = 224;
constexpr int kAnchors = 2016;
constexpr int kPalmValues = 18;  // box (4) + 7 keypoints × 2
constexpr float kPalmNmsOverlap = 0.3f;

// Palm box → hand region.
constexpr float kPalmScale = 2.6f;
// A fraction of the box height along the hand's own axis; negative moves the region from the wrist
// towards the fingers.
constexpr float kPalmShift = -0.5f;
// Landmarks → next frame's region.
constexpr float kTrackScale = 2.0f;
constexpr float kTrackShift = -0.1f;

// A logit of 0 gives 0.5; the default detection threshold of 0.55 corresponds to a logit of about
// 0.2.
float sigmoid(float x) { return 1.f / (1.f + std::exp(-std::clamp(x, -100.f, 100.f))); }

struct Box {
  float cx, cy, w, h;
};

// Boxes that only touch count as apart. Two unit squares shifted by half a side share 0.5 of a
// union of 1.5, which gives 1/3.
float iou(const Box& a, const Box& b) {
  float x0 = std::max(a.cx - a.w / 2, b.cx - b.w / 2), x1 = std::min(a.cx + a.w / 2, b.cx + b.w / 2);
  float y0 = std::max(a.cy - a.h / 2, b.cy - b.h / 2), y1 = std::min(a.cy + a.h / 2, b.cy + b.h / 2);
  if (x1 <= x0 || y1 <= y0) return 0.f;
  float inter = (x1 - x0) * (y1 - y0);
  float uni = a.w * a.h + b.w * b.h - inter;
  return uni > 0 ? inter / uni : 0.f;
}

}  // namespace

// The frame's pixels as 8-bit R, G, B at fixed byte offsets, converting only
// formats that are not already 32-bit RGB.
struct HandLandmarker::Frame {
  // Holds a reference to the pixel data for as long as `bits` points into it; QImage shares its
  // data, so keeping an image in a suitable format copies no pixels.
  QImage image;
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int w = 0, h = 0;
  int r = 0, g = 1, b = 2;

  explicit Frame(const QImage& in) {
    switch (in.format()) {
      case QImage::Format_RGB32:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
        image = in;
        // These formats are defined as 32-bit words with blue in the lowest byte, so the byte
        // order in memory depends on the machine: B, G, R, A on little-endian and A, R, G, B on
        // big-endian.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
          r = 2, g = 1, b = 0;
        else
          r = 1, g = 2, b = 3;
        break;
      case QImage::Format_RGBX8888:
      case QImage::Format_RGBA8888:
      case QImage::Format_RGBA8888_Premultiplied:
        image = in;
        break;
      default:
        // RGBX8888 is defined by bytes, so the default offsets 0, 1, 2 fit on either byte order. A
        // null picture stays null here and is then caught by valid().
        image = in.convertToFormat(QImage::Format_RGBX8888);
        break;
    }
    // constBits() rather than bits(), which would detach and copy the shared pixels.
    bits = image.constBits();
    stride = image.bytesPerLine();
    w = image.width();
    h = image.height();
  }
  bool valid() const { return bits && w > 0 && h > 0; }

  // Bilinear sample at a point in pixel units (pixel i covers [i, i + 1)),
  // edges repeated; writes R, G, B in [0, 1].
  [[gnu::always_inline]] inline void sample(float x, float y, float* out) const {
    // Pixel centres lie at i + 0.5, so x = 3.5 reads pixel 3 alone and x = 4 mixes pixels 3 and 4
    // equally. The clamp is what repeats the edges for points outside the picture.
    x = std::clamp(x - 0.5f, 0.f, float(w - 1));
    y = std::clamp(y - 0.5f, 0.f, float(h - 1));
    const int x0 = int(x), y0 = int(y);
    // In the last column or row the step is 0, so the neighbour is the pixel itself and no read
    // goes past the image.
    const int dx = x0 + 1 < w ? 4 : 0;
    const qsizetype dy = y0 + 1 < h ? stride : 0;
    const float fx = x - float(x0), fy = y - float(y0);
    const uchar* p = bits + y0 * stride + 4 * x0;
    const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
    auto channel = [&](int k) {
      return (w00 * float(p[k]) + w01 * float(p[dx + k]) + w10 * float(p[dy + k]) + w11 * float(p[dy + dx + k])) *
             (1.f / 255.f);
    };
    out[0] = channel(r);
    out[1] = channel(g);
    out[2] = channel(b);
  }
};

// The order of layer, row, column and place in the cell matters, because palm() pairs anchor i
// with row i of the network's outputs. The count is 24 × 24 × 2 + 12 × 12 × 6 = 1152 + 864 = 2016,
// which is kAnchors.
std::vector<std::array<float, 4>> palmAnchors() {
  // Two layers of fixed-size anchors: a 24 × 24 grid with 2 per cell, a 12 × 12 grid with 6.
  std::vector<std::array<float, 4>> anchors;
  anchors.reserve(kAnchors);
  const struct { int grid, perCell; } layers[] = {{24, 2}, {12, 6}};
  for (const auto& l : layers)
    for (int y = 0; y < l.grid; ++y)
      for (int x = 0; x < l.grid; ++x)
        for (int k = 0; k < l.perCell; ++k)
          anchors.push_back({(float(x) + 0.5f) / float(l.grid), (float(y) + 0.5f) / float(l.grid), 1.f, 1.f});
  return anchors;
}

HandRegion regionFromPalm(const PalmDetection& palm) {
  // Keypoint 0 is the wrist, 2 the base of the middle finger: that line points up in the crop.
  float dx = palm.keypoints[4] - palm.keypoints[0];
  float dy = palm.keypoints[5] - palm.keypoints[1];
  HandRegion r;
  // y grows downwards, hence -dy: a hand pointing straight up has angle 0, and one pointing right
  // has a quarter turn.
  r.angle = std::atan2(dx, -dy);
  float s = std::sin(r.angle), c = std::cos(r.angle);
  // Moves the centre half a box height along the hand's axis. For an upright 100-pixel box the
  // centre rises by 50 pixels and the square's side becomes 260.
  r.cx = palm.cx - kPalmShift * palm.h * s;
  r.cy = palm.cy + kPalmShift * palm.h * c;
  r.size = std::max(palm.w, palm.h) * kPalmScale;
  return r;
}

HandRegion regionFromLandmarks(const HandLandmarks& hand, int frameWidth, int frameHeight) {
  // The wrist and the finger bases and middle joints: they move with the palm, not with the fingertips.
  static constexpr int kPalmPoints[] = {0, 1, 2, 3, 5, 6, 9, 10, 13, 14, 17, 18};
  // Work in pixels, since in a frame that is not square the normalised units would distort angles
  // and lengths.
  auto px = [&](int i) { return hand.points[size_t(i)].x * float(frameWidth); };
  auto py = [&](int i) { return hand.points[size_t(i)].y * float(frameHeight); };
  float x0 = px(0), y0 = py(0);
  // The direction runs from the wrist to a blend of three finger bases: point 9 counts for half,
  // points 5 and 13 for a quarter each.
  float x1 = ((px(5) + px(13)) / 2 + px(9)) / 2;
  float y1 = ((py(5) + py(13)) / 2 + py(9)) / 2;
  HandRegion r;
  r.angle = std::atan2(x1 - x0, -(y1 - y0));
  float s = std::sin(r.angle), c = std::cos(r.angle);
  // Bounds of the points in axes turned with the hand and centred on the wrist, a across the hand
  // and b along it, so the box fits equally well at any angle.
  float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
  for (int i : kPalmPoints) {
    float dx = px(i) - x0, dy = py(i) - y0;
    float a = dx * c + dy * s, b = -dx * s + dy * c;
    minA = std::min(minA, a), maxA = std::max(maxA, a);
    minB = std::min(minB, b), maxB = std::max(maxB, b);
  }
  float ma = (minA + maxA) / 2, mb = (minB + maxB) / 2;
  float w = maxA - minA, h = maxB - minB;
  // Turns the box's centre back into frame axes.
  r.cx = x0 + ma * c - mb * s;
  r.cy = y0 + ma * s + mb * c;
  // Moves the centre a tenth of the box height towards the fingers. A box of 80 by 100 pixels
  // shifts by 10 and gives a square of side 200.
  r.cx -= kTrackShift * h * s;
  r.cy += kTrackShift * h * c;
  r.size = std::max(w, h) * kTrackScale;
  return r;
}

// The angles are ignored, so a hand that turns in place does not lose its tracking by that alone.
float regionOverlap(const HandRegion& a, const HandRegion& b) {
  return iou({a.cx, a.cy, a.size, a.size}, {b.cx, b.cy, b.size, b.size});
}

namespace {
// Atomic so that landmarkers created and destroyed on different threads are still counted
// correctly.
std::atomic<int> liveLandmarkers{0};
}

HandLandmarker::HandLandmarker() { ++liveLandmarkers; }
HandLandmarker::~HandLandmarker() { --liveLandmarkers; }
int HandLandmarker::liveCount() { return liveLandmarkers.load(); }

std::unique_ptr<HandLandmarker> HandLandmarker::create(const HandLandmarkerOptions& options, QString* error) {
  // The constructor is private, so std::make_unique cannot be used. Ownership starts here, and
  // each failed return below frees what was built so far.
  std::unique_ptr<HandLandmarker> lm(new HandLandmarker());
  lm->options_ = options;
  QDir dir(options.modelDir.isEmpty() ? modelDirectory() : options.modelDir);
  // The pool comes before the networks because they are given a plain pointer to it. It is also
  // declared before them in the class, so it is destroyed after them.
  lm->pool_ = std::make_unique<ThreadPool>(options.threads);
  auto fail = [&](const QString& why) -> std::unique_ptr<HandLandmarker> {
    qCWarning(lcHands).noquote() << "hand landmarker unavailable:" << why;
    if (error) *error = why;
    return nullptr;
  };
  std::string err;
  QString palmPath = dir.filePath(palmModelFile(options.variant));
  QString lmPath = dir.filePath(landmarkModelFile(options.variant));
  lm->palmNet_ = XnnNet::load(palmPath.toStdString(), lm->pool_.get(), &err);
  if (!lm->palmNet_) return fail(QString::fromStdString(err));
  lm->landmarkNet_ = XnnNet::load(lmPath.toStdString(), lm->pool_.get(), &err);
  if (!lm->landmarkNet_) return fail(QString::fromStdString(err));

  // Outputs are found by shape, so a model may list them in any order; if two have the same shape,
  // the first one is taken. -1 means no match and makes create() fail.
  auto findOutput = [](const XnnNet& net, std::vector<int32_t> shape) {
    for (size_t k = 0; k < net.outputCount(); ++k)
      if (net.outputShape(k) == shape) return int(k);
    return -1;
  };
  const std::vector<int32_t> palmIn{1, kPalmInput, kPalmInput, 3}, lmIn{1, kLandmarkInput, kLandmarkInput, 3};
  lm->palmBoxes_ = findOutput(*lm->palmNet_, {1, kAnchors, kPalmValues});
  lm->palmScores_ = findOutput(*lm->palmNet_, {1, kAnchors, 1});
  if (lm->palmNet_->inputShape() != palmIn || lm->palmBoxes_ < 0 || lm->palmScores_ < 0)
    return fail(palmPath + ": not a palm detection model");
  lm->lmPoints_ = findOutput(*lm->landmarkNet_, {1, 3 * kLandmarkCount});
  lm->lmPresence_ = findOutput(*lm->landmarkNet_, {1, 1});
  if (lm->landmarkNet_->inputShape() != lmIn || lm->lmPoints_ < 0 || lm->lmPresence_ < 0)
    return fail(lmPath + ": not a hand landmark model");
  lm->anchors_ = palmAnchors();
  return lm;
}

std::optional<PalmDetection> HandLandmarker::palm(const Frame& f, QString* error) {
  // Letterbox: the frame centred in a square of its long side, the rest black.
  const float side = float(std::max(f.w, f.h));
  const float offX = (side - float(f.w)) / 2, offY = (side - float(f.h)) / 2;
  // Frame pixels per input pixel. A 640 × 480 frame gives side 640, offY 80 and a step of 3.33, so
  // the top 24 of the 192 input rows are black and row 24 samples the picture at y = 1.67.
  const float step = side / float(kPalmInput);
  float* input = palmNet_->input();
  // Each row writes only its own slice of the input, so the rows can run in parallel without a
  // lock.
  pool_->parallelFor(kPalmInput, [&](size_t row) {
    const float y = (float(row) + 0.5f) * step - offY;
    float* in = input + row * kPalmInput * 3;
    for (int u = 0; u < kPalmInput; ++u, in += 3) {
      float x = (float(u) + 0.5f) * step - offX;
      if (x < 0 || y < 0 || x >= float(f.w) || y >= float(f.h)) {
        in[0] = in[1] = in[2] = 0.f;
      } else {
        f.sample(x, y, in);
      }
    }
  });
  std::string err;
  if (!palmNet_->run(&err)) {
    if (error) *error = QString::fromStdString(err);
    return std::nullopt;
  }
  const std::vector<float>& raw = palmNet_->output(size_t(palmBoxes_));
  const std::vector<float>& logits = palmNet_->output(size_t(palmScores_));

  struct Candidate {
    float score;
    Box box;
    std::array<float, 14> kp;
  };
  std::vector<Candidate> cands;
  for (int i = 0; i < kAnchors; ++i) {
    float score = sigmoid(logits[size_t(i)]);
    // The negated comparison also drops a NaN score.
    if (!(score >= options_.minHandDetectionConfidence)) continue;
    const float* v = raw.data() + size_t(i) * kPalmValues;
    const auto& a = anchors_[size_t(i)];
    Candidate c;
    c.score = score;
    // The network gives offsets from the anchor in input pixels; dividing by 192 turns them into
    // fractions of the letterboxed square. An offset of 19.2 from an anchor at 0.5 lands at 0.6.
    c.box = {v[0] / kPalmInput + a[0], v[1] / kPalmInput + a[1], v[2] / kPalmInput, v[3] / kPalmInput};
    for (int k = 0; k < 7; ++k) {
      c.kp[size_t(2 * k)] = v[4 + 2 * k] / kPalmInput + a[0];
      c.kp[size_t(2 * k + 1)] = v[5 + 2 * k] / kPalmInput + a[1];
    }
    if (!(c.box.w > 0 && c.box.h > 0 && std::isfinite(c.box.cx) && std::isfinite(c.box.cy))) continue;
    cands.push_back(c);
  }
  // No palm is not a failure: `error` stays untouched, which is how fresh() tells the two apart.
  if (cands.empty()) return std::nullopt;

  // Weighted non-maximum suppression, keeping only the strongest cluster (one hand):
  // the best box and every box overlapping it by more than 0.3 are averaged by score.
  auto best = std::max_element(cands.begin(), cands.end(),
                               [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  const Candidate top = *best;
  double total = 0, cx = 0, cy = 0, w = 0, h = 0;
  std::array<double, 14> kp{};
  for (const Candidate& c : cands) {
    // Overlap is measured against the best box itself, not the running average, so the order of
    // the candidates does not decide which ones join.
    if (&c != &*best && iou(c.box, top.box) <= kPalmNmsOverlap) continue;
    total += c.score;
    cx += c.score * c.box.cx, cy += c.score * c.box.cy, w += c.score * c.box.w, h += c.score * c.box.h;
    for (size_t k = 0; k < 14; ++k) kp[k] += c.score * c.kp[k];
  }
  PalmDetection d;
  // The strongest box's own score, not an average over the cluster.
  d.score = top.score;
  // Divides by the summed scores, scales to frame pixels and takes off the letterbox border. In
  // the 640 × 480 case a y of 0.5 gives 320 - 80 = 240, the middle of the frame. Widths and
  // heights are lengths, so they need no offset.
  auto toX = [&](double u) { return float(u / total * side - offX); };
  auto toY = [&](double u) { return float(u / total * side - offY); };
  d.cx = toX(cx), d.cy = toY(cy);
  d.w = float(w / total * side), d.h = float(h / total * side);
  for (size_t k = 0; k < 7; ++k) {
    d.keypoints[2 * k] = toX(kp[2 * k]);
    d.keypoints[2 * k + 1] = toY(kp[2 * k + 1]);
  }
  return d;
}

std::optional<HandLandmarks> HandLandmarker::landmarks(const Frame& f, const HandRegion& r, float* presence,
                                                       QString* error) {
  *presence = 0;
  // A degenerate region, with a side of one pixel or less or a value that is not finite, counts as
  // no hand rather than as an error.
  if (!(r.size > 1 && std::isfinite(r.cx) && std::isfinite(r.cy) && std::isfinite(r.angle))) return std::nullopt;
  const float s = std::sin(r.angle), c = std::cos(r.angle);
  float* input = landmarkNet_->input();
  pool_->parallelFor(kLandmarkInput, [&](size_t row) {
    // a and b run from about -0.5 to 0.5 across the crop; they are turned by the region's angle,
    // scaled by its side and moved to its centre. Points beyond the frame repeat its edge pixels,
    // unlike the black border in palm().
    const float b = (float(row) + 0.5f) / kLandmarkInput - 0.5f;
    float* in = input + row * kLandmarkInput * 3;
    for (int u = 0; u < kLandmarkInput; ++u, in += 3) {
      float a = (float(u) + 0.5f) / kLandmarkInput - 0.5f;
      f.sample(r.cx + r.size * (a * c - b * s), r.cy + r.size * (a * s + b * c), in);
    }
  });
  std::string err;
  if (!landmarkNet_->run(&err)) {
    if (error) *error = QString::fromStdString(err);
    return std::nullopt;
  }
  *presence = landmarkNet_->output(size_t(lmPresence_))[0];
  if (!(*presence >= options_.minHandPresenceConfidence)) return std::nullopt;
  const std::vector<float>& raw = landmarkNet_->output(size_t(lmPoints_));
  HandLandmarks hand;
  hand.presence = *presence;
  for (int k = 0; k < kLandmarkCount; ++k) {
    // Reverses the crop mapping above: a raw value of 112 is the middle of the crop and comes out
    // at the region's centre. The two must change together.
    float a = raw[size_t(3 * k)] / kLandmarkInput - 0.5f;
    float b = raw[size_t(3 * k + 1)] / kLandmarkInput - 0.5f;
    float z = raw[size_t(3 * k + 2)] / kLandmarkInput;
    Landmark& p = hand.points[size_t(k)];
    p.x = (r.cx + r.size * (a * c - b * s)) / float(f.w);
    p.y = (r.cy + r.size * (a * s + b * c)) / float(f.h);
    // Scaled like x, by the region's side and then the frame's width, so that distances can mix
    // the two. A raw z of -22.4 in a 320-pixel region of a 640-pixel frame gives -0.05.
    p.z = z * r.size / float(f.w);
  }
  return hand;
}

// Runs both networks without using the tracked region. A non-empty error marks a failed run, while
// an empty result with ok true means no hand; `used` is written only once a palm is found.
DetectionResult HandLandmarker::fresh(const Frame& f, HandRegion* used) {
  DetectionResult res;
  auto p = palm(f, &res.error);
  if (!res.error.isEmpty()) {
    res.ok = false;
    return res;
  }
  if (!p) return res;
  *used = regionFromPalm(*p);
  float presence;
  res.hand = landmarks(f, *used, &presence, &res.error);
  res.ok = res.error.isEmpty();
  return res;
}

DetectionResult HandLandmarker::detectImage(const QImage& image) {
  Frame f(image);
  if (!f.valid()) return {false, QStringLiteral("empty picture"), std::nullopt};
  HandRegion used;
  return fresh(f, &used);
}

DetectionResult HandLandmarker::detectForVideo(const QImage& frame) {
  Frame f(frame);
  if (!f.valid()) return {false, QStringLiteral("empty picture"), std::nullopt};
  // The tracked region is in pixels, so it means nothing in a frame of another size.
  if (tracked_ && trackedSize_ != QSize(f.w, f.h)) tracked_.reset();

  DetectionResult res;
  HandRegion used;
  if (tracked_) {
    used = *tracked_;
    float presence;
    res.hand = landmarks(f, used, &presence, &res.error);
    if (!res.error.isEmpty()) {
      res.ok = false;
      // After a failed run the next frame starts again with palm detection.
      tracked_.reset();
      return res;
    }
  }
  // Also reached when the tracked region held no hand with enough presence.
  if (!res.hand) {
    // Tracking lost (or never had a hand): look for a palm in this same frame.
    tracked_.reset();
    res = fresh(f, &used);
    if (!res.ok || !res.hand) return res;
  }
  // Keep following the hand only while the region the landmarks give stays
  // close to the one they were found in; a jump means the points have drifted.
  HandRegion next = regionFromLandmarks(*res.hand, f.w, f.h);
  // For squares of equal size, a shift of a quarter side gives 0.75 / 1.25 = 0.6 and tracking goes
  // on at the default 0.5; a shift of 0.4 gives 0.6 / 1.4 = 0.43 and it ends. Either way this
  // frame's hand is still returned.
  if (regionOverlap(used, next) >= options_.minTrackingConfidence) {
    tracked_ = next;
    trackedSize_ = QSize(f.w, f.h);
  } else {
    tracked_.reset();
  }
  return res;
}

// Runs the palm step alone and leaves the tracking state as it was.
std::optional<PalmDetection> HandLandmarker::detectPalm(const QImage& frame, QString* error) {
  Frame f(frame);
  if (!f.valid()) return std::nullopt;
  return palm(f, error);
}

std::optional<HandLandmarks> HandLandmarker::landmarksIn(const QImage& frame, const HandRegion& region,
                                                         QString* error) {
  Frame f(frame);
  if (!f.valid()) return std::nullopt;
  // landmarks() needs somewhere to write the presence; the caller gets it only inside an accepted
  // hand.
  float presence;
  return landmarks(f, region, &presence, error);
}

}  // namespace lunobe::vision
