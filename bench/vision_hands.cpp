// Hand landmarks on one 1280 × 720 camera-sized frame: a tracked frame (the
// usual case: landmarks only) and a full detection (palm detection, then
// landmarks: the first frame, or after the hand was lost), on 1, 2 and 4 threads.
#include "vision/hand_landmarker.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace lunobe::vision;

namespace {

// The picture is scaled into a 960 × 720 box centred on the frame, (1280 − 960) / 2 = 160, which
// leaves grey bars 160 px wide at both sides.
QImage cameraFrame() {
  QImage hand = QImageReader(LUNOBE_BENCH_IMAGE).read();
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(QColor(150, 150, 150));
  QPainter p(&frame);
  p.drawImage(QRect(160, 0, 960, 720), hand);
  return frame;
}

// Returns null once the run is marked as skipped, so callers must check the result before using
// it.
std::unique_ptr<HandLandmarker> make(benchmark::State& state) {
  HandLandmarkerOptions o;
  o.threads = int(state.range(0));
  o.variant = state.range(1) ? ModelVariant::Lite : ModelVariant::Full;
  QString error;
  auto lm = HandLandmarker::create(o, &error);
  if (!lm) state.SkipWithError(qPrintable("models not loadable: " + error));
  state.SetLabel(state.range(1) ? "lite" : "full");
  return lm;
}

void BM_TrackedFrame(benchmark::State& state) {
  auto lm = make(state);
  if (!lm) return;
  const QImage frame = cameraFrame();
  // This untimed call finds the hand, so the loop below starts with tracking already under way.
  lm->detectForVideo(frame);
  if (!lm->isTracking()) {
    state.SkipWithError("the hand is not tracked");
    return;
  }
  for (auto _ : state) {
    DetectionResult r = lm->detectForVideo(frame);
    benchmark::DoNotOptimize(r);
    if (!r.hand || !lm->isTracking()) {
      state.SkipWithError("tracking lost");
      // SkipWithError does not leave a range-for loop by itself, hence the break.
      break;
    }
  }
}

void BM_FullDetectionFrame(benchmark::State& state) {
  auto lm = make(state);
  if (!lm) return;
  const QImage frame = cameraFrame();
  for (auto _ : state) {
    // Without the reset, each pass after the first could go on tracking the hand found before.
    lm->resetTracking();
    DetectionResult r = lm->detectForVideo(frame);
    benchmark::DoNotOptimize(r);
    if (!r.hand) {
      state.SkipWithError("no hand found");
      break;
    }
  }
}

// The order matters: make() reads range(0) as threads and range(1) as lite, so {4, 1} is the lite
// model on four threads.
void threadsAndModels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads", "lite"});
  for (int lite : {0, 1})
    for (int threads : {1, 2, 4}) b->Args({threads, lite});
  // Wall time is used because CPU time by default covers only the benchmark's own thread, not
  // workers.
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

}  // namespace

BENCHMARK(BM_TrackedFrame)->Apply(threadsAndModels);
BENCHMARK(BM_FullDetectionFrame)->Apply(threadsAndModels);

BENCHMARK_MAIN();
