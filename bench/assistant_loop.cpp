// The camera view's gesture loop at 1280 × 720 against a 30 fps camera, in
// real time on the landmarker's two worker threads: a hand moves across the
// picture for a few seconds (after a second of warm-up); reported are the frames shown and detected per
// second, the frames dropped while a detection ran, and the delay from a
// frame's arrival to the panel state it gives (mean and 95th percentile).
// The frames come as 24-bit RGB, so each detection also converts its frame,
// as a camera's YUV frame would be.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "camera_view.h"
#include "vision/hand_tracker.h"

using namespace lunobe::assistant;
using namespace lunobe::vision;

namespace {

class TimedSource : public FrameSource {
 public:
  void start() override { emit opened(); }
  void show(quint64 serial, const QImage& image) {
    emit frameArrived(CameraFrame{serial, [image] { return image; }});
  }
};

// One second of camera: the hand sweeps left and right and back.
std::vector<QImage> sweep() {
  const QImage hand = QImageReader(LUNOBE_BENCH_IMAGE).read();
  std::vector<QImage> frames;
  for (int i = 0; i < 30; ++i) {
    QImage frame(1280, 720, QImage::Format_RGB888);
    frame.fill(QColor(38, 40, 44));
    QPainter p(&frame);
    const double dx = 200 * std::sin(2 * M_PI * i / 30.0);
    p.drawImage(QRectF(320 + dx, 120, 640, 480), hand);
    p.end();
    frames.push_back(std::move(frame));
  }
  return frames;
}

void BM_GestureLoop30fps(benchmark::State& state) {
  const std::vector<QImage> frames = sweep();
  const int seconds = int(state.range(0));
  HandLandmarkerOptions options;
  options.threads = 2;
  options.variant = state.range(1) ? ModelVariant::Lite : ModelVariant::Full;
  state.SetLabel(state.range(1) ? "lite" : "full");
  double shown = 0, detected = 0, dropped = 0, elapsed = 0;
  std::vector<double> delays;
  for (auto _ : state) {
    CameraView view;
    TimedSource* source = nullptr;
    view.setSourceFactory([&] {
      auto s = std::make_unique<TimedSource>();
      source = s.get();
      return s;
    });
    view.setDetectorFactory(landmarkerDetector(options));
    QObject::connect(&view, &CameraView::detectionApplied, [&](double ms) { delays.push_back(ms); });
    view.start();
    QEventLoop wait;
    QObject::connect(&view, &CameraView::gestureChanged, &wait, [&] {
      if (view.gestureState() != GestureState::loading) wait.quit();
    });
    wait.exec();
    if (view.gestureState() == GestureState::unavailable) {
      state.SkipWithError("models not loadable");
      return;
    }
    QElapsedTimer clock;
    clock.start();
    quint64 serial = 0;
    QTimer camera;
    camera.setTimerType(Qt::PreciseTimer);
    QEventLoop run;
    // The first second warms up (the first detection also finds the palm).
    bool measuring = false;
    double start = 0;
    int shown0 = 0, detected0 = 0, dropped0 = 0;
    QObject::connect(&camera, &QTimer::timeout, [&] {
      if (!measuring && clock.elapsed() >= 1000) {
        measuring = true;
        start = double(clock.nsecsElapsed()) / 1e9;
        shown0 = view.framesSeen(), detected0 = view.detections(), dropped0 = view.framesDropped();
        delays.clear();
      }
      // Frames are due every 1/30 s from the start, whatever the timer's jitter.
      const quint64 due = quint64(clock.nsecsElapsed() * 30 / 1000000000) + 1;
      if (due > serial) {
        serial = due;
        source->show(serial, frames[serial % frames.size()]);
      }
      if (clock.elapsed() >= (seconds + 1) * 1000) run.quit();
    });
    camera.start(5);
    run.exec();
    elapsed += double(clock.nsecsElapsed()) / 1e9 - start;
    shown += view.framesSeen() - shown0;
    detected += view.detections() - detected0;
    dropped += view.framesDropped() - dropped0;
    view.stop();
    HandTracker::waitForWorkers();
  }
  std::sort(delays.begin(), delays.end());
  double mean = 0;
  for (double d : delays) mean += d;
  mean = delays.empty() ? 0 : mean / double(delays.size());
  const double p95 = delays.empty() ? 0 : delays[std::min(delays.size() - 1, size_t(0.95 * double(delays.size())))];
  state.counters["frames_per_s"] = shown / elapsed;
  state.counters["detections_per_s"] = detected / elapsed;
  state.counters["dropped_per_s"] = dropped / elapsed;
  state.counters["delay_mean_ms"] = mean;
  state.counters["delay_p95_ms"] = p95;
}

}  // namespace

BENCHMARK(BM_GestureLoop30fps)->Args({3, 0})->Args({3, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
