#pragma once
// Hand landmarks of one hand in a video frame: palm detection finds a hand,
// the landmark model places 21 points inside a rotated square around it, and
// the next frame's square comes from those points, so palm detection runs only
// while no hand is tracked.
//
// The three confidences:
//  - detection: a palm box counts when its score reaches it; overlapping boxes
//    are merged by weighted non-maximum suppression (score-weighted average of
//    every box overlapping the best one by more than 0.3 IoU), keeping one hand;
//  - presence: the landmark model's hand presence must reach it, else there is
//    no hand (when tracking, palm detection then looks again in the same frame);
//  - tracking: the square the new landmarks give must overlap the square they
//    were found in by at least this IoU to be used for the next frame; below
//    it the points have drifted and the next frame starts with palm detection.
//
// Not thread-safe: one landmarker is used by one thread at a time (the
// HandTracker front runs it on a worker).
#include "model_files.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lunobe::vision {

class XnnNet;
class ThreadPool;

// Landmark numbers used by the gesture logic.
constexpr int kThumbTip = 4;
constexpr int kIndexTip = 8;
constexpr int kLandmarkCount = 21;

// x and y from 0 to 1 across the frame; z in about the same units as x,
// smaller towards the camera.
struct Landmark {
  float x = 0, y = 0, z = 0;
};

struct HandLandmarks {
  std::array<Landmark, kLandmarkCount> points;
  float presence = 0;  // the landmark model's hand presence
};

struct HandLandmarkerOptions {
  QString modelDir;  // empty: modelDirectory()
  ModelVariant variant = ModelVariant::Full;
  int threads = 2;
  float minHandDetectionConfidence = 0.55f;
  float minHandPresenceConfidence = 0.55f;
  float minTrackingConfidence = 0.5f;
};

// A square region turned by `angle` (radians, clockwise on screen), in frame pixels.
struct HandRegion {
  float cx = 0, cy = 0, size = 0, angle = 0;
};

struct PalmDetection {
  float score = 0;
  // Box and keypoints in frame pixels.
  float cx = 0, cy = 0, w = 0, h = 0;
  std::array<float, 14> keypoints{};  // 7 × (x, y)
};

struct DetectionResult {
  bool ok = true;  // false: the run itself failed (see error)
  QString error;
  std::optional<HandLandmarks> hand;
};

class HandLandmarker {
 public:
  ~HandLandmarker();
  HandLandmarker(const HandLandmarker&) = delete;
  HandLandmarker& operator=(const HandLandmarker&) = delete;

  // Loads both models; nothing and a message (also logged) when a file is
  // missing, damaged or not a model this loader can run.
  static std::unique_ptr<HandLandmarker> create(const HandLandmarkerOptions& options, QString* error);

  // One frame of a video: tracks from the previous frame when it had a hand.
  DetectionResult detectForVideo(const QImage& frame);
  // A still picture: palm detection then landmarks; tracking is left alone.
  DetectionResult detectImage(const QImage& image);

  void resetTracking() { tracked_.reset(); }
  bool isTracking() const { return tracked_.has_value(); }
  const HandLandmarkerOptions& options() const { return options_; }
  // How many landmarkers exist in the process (to check that closing frees them).
  static int liveCount();

  // The steps, for tests and benchmarks.
  std::optional<PalmDetection> detectPalm(const QImage& frame, QString* error = nullptr);
  std::optional<HandLandmarks> landmarksIn(const QImage& frame, const HandRegion& region, QString* error = nullptr);

 private:
  HandLandmarker();
  struct Frame;
  std::optional<PalmDetection> palm(const Frame& f, QString* error);
  std::optional<HandLandmarks> landmarks(const Frame& f, const HandRegion& r, float* presence, QString* error);
  DetectionResult fresh(const Frame& f, HandRegion* used);

  HandLandmarkerOptions options_;
  std::unique_ptr<ThreadPool> pool_;
  std::unique_ptr<XnnNet> palmNet_;
  std::unique_ptr<XnnNet> landmarkNet_;
  int palmBoxes_ = -1, palmScores_ = -1;
  int lmPoints_ = -1, lmPresence_ = -1;
  std::vector<std::array<float, 4>> anchors_;  // cx, cy of each anchor (w = h = 1)
  std::optional<HandRegion> tracked_;
  QSize trackedSize_;
};

// Pure geometry of the pipeline, exposed for tests.
std::vector<std::array<float, 4>> palmAnchors();
HandRegion regionFromPalm(const PalmDetection& palm);
HandRegion regionFromLandmarks(const HandLandmarks& hand, int frameWidth, int frameHeight);
float regionOverlap(const HandRegion& a, const HandRegion& b);  // IoU of the upright squares

}  // namespace lunobe::vision
