// The camera view's gesture loop: recorded hand pictures moved across frames
// pinch and drag the panel through the real landmarker; the grab rules run
// through the loop with scripted detections; one detection per new frame and
// more than 55 ms apart, frames dropped while busy; the camera's error texts;
// a model that cannot load falls back to the mouse; stopping while the model
// loads leaves nothing running.
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

#include "camera_view.h"
#include "model_check.h"
#include "vision/hand_tracker.h"

using namespace lunobe::assistant;
using namespace lunobe::vision;

namespace {

constexpr int kWaitMs = 30000;  // bounds a hang only
const QString kHeld = QStringLiteral("已捏住面板 · 移动手指拖动");
const QString kLoose = QStringLiteral("检测到捏合 · 请捏住面板");
const QString kReady = QStringLiteral("手势就绪 · 拇指与食指捏住面板");
const QString kLost = QStringLiteral("把一只手放进画面");
const QString kUnavailable = QStringLiteral("手势不可用 · 可改用鼠标拖动");

// A camera that opens at once and shows what the test hands it.
class RecordedSource : public FrameSource {
 public:
  bool fail = false;
  void start() override {
    if (fail)
      emit failed(QStringLiteral("busy"));
    else
      emit opened();
  }
  void show(quint64 serial, const QImage& image) {
    emit frameArrived(CameraFrame{serial, [image] { return image; }});
  }
  void lose() { emit failed(QStringLiteral("unplugged")); }
};

// Detections written into the frame: text "hand" = "x y pinch|open" in view
// percent (as the camera sees it before mirroring), "none" or "fail".
class ScriptedDetector : public HandDetector {
 public:
  bool ready = false, busy = false, closed = false, answerAtOnce = true;
  int submitted = 0;
  std::function<QImage()> pending;
  void start() override {
    QTimer::singleShot(0, this, [this] {
      if (closed) return;
      ready = true;
      emit loaded();
    });
  }
  void close() override { closed = true, ready = false; }
  bool isReady() const override { return ready; }
  bool isBusy() const override { return busy; }
  bool submit(std::function<QImage()> frame) override {
    if (!ready || busy) return false;
    busy = true;
    ++submitted;
    pending = std::move(frame);
    if (answerAtOnce) QTimer::singleShot(0, this, [this] { answer(); });
    return true;
  }
  void answer() {
    if (!busy || closed) return;
    busy = false;
    const QStringList script = pending().text(QStringLiteral("hand")).split(QLatin1Char(' '));
    DetectionResult r;
    if (script[0] == QLatin1String("fail")) {
      r.ok = false;
    } else if (script[0] != QLatin1String("none")) {
      const float cx = script[0].toFloat() / 100, cy = script[1].toFloat() / 100;
      // Tip distance 1/32 (pinch) or 1/8 (open), exact in binary.
      const float half = script[2] == QLatin1String("pinch") ? 1.f / 64 : 1.f / 16;
      HandLandmarks h;
      h.points[kThumbTip] = {cx - half, cy, 0};
      h.points[kIndexTip] = {cx + half, cy, 0};
      r.hand = h;
    }
    emit detected(r);
  }
};

QImage scripted(const QString& script) {
  QImage img(2, 2, QImage::Format_RGB32);
  img.fill(Qt::black);
  img.setText(QStringLiteral("hand"), script);
  return img;
}

void settleWorkers() {
  QVERIFY(HandTracker::waitForWorkers(kWaitMs));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A view on a recorded source with its own clock.
struct Loop {
  CameraView view;
  RecordedSource* source = nullptr;
  ScriptedDetector* detector = nullptr;
  double now = 0;
  quint64 serial = 0;
  explicit Loop(bool scriptedDetector) {
    view.setSourceFactory([this] {
      auto s = std::make_unique<RecordedSource>();
      source = s.get();
      return s;
    });
    if (scriptedDetector) {
      view.setDetectorFactory([this] {
        auto d = std::make_unique<ScriptedDetector>();
        detector = d.get();
        return std::unique_ptr<HandDetector>(std::move(d));
      });
    }
    view.setClock([this] { return now; });
  }
  // One camera frame `ms` after the previous one; waits for its detection.
  void frame(const QImage& image, double ms = 60) {
    now += ms;
    source->show(++serial, image);
    if (detector) {
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    } else {
      settleWorkers();
    }
  }
};

// handSrc.jpg (640 × 480): the thumb and index tips meet about (367, 79).
// Drawn into a 1280 × 720 frame at `scale` with that point at `at`.
QImage handFrame(const QImage& hand, double scale, QPointF at) {
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(QColor(38, 40, 44));
  QPainter p(&frame);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPointF corner = at - QPointF(367, 79) * scale;
  p.drawImage(QRectF(corner, QSizeF(640 * scale, 480 * scale)), hand);
  return frame;
}

}  // namespace

class TestCameraLoop : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void pinchDragsPanelInRecordedFrames();
  void grabRulesThroughTheLoop_data();
  void grabRulesThroughTheLoop();
  void oneDetectionPerNewFrame();
  void oddFrames();
  void cameraErrors();
  void systemCameraWithoutDevice();
  void cameraLostWhileRunning();
  void modelLoadFailure_data();
  void modelLoadFailure();
  void stopWhileModelLoads_data();
  void stopWhileModelLoads();
};

void TestCameraLoop::init() {
  settleWorkers();
  QCOMPARE(HandLandmarker::liveCount(), 0);
}

void TestCameraLoop::pinchDragsPanelInRecordedFrames() {
  REQUIRE_MODELS();
  const QImage hand = QImageReader(fixture("handSrc.jpg")).read();
  QVERIFY(!hand.isNull());
  QStringList statuses;
  Loop loop(false);
  QObject::connect(&loop.view, &CameraView::gestureChanged, &loop.view, [&] {
    if (statuses.isEmpty() || statuses.back() != loop.view.statusText()) statuses << loop.view.statusText();
  });
  loop.view.start();
  QVERIFY(loop.view.cameraOn());
  QCOMPARE(loop.view.statusText(), QStringLiteral("正在载入手势模型"));
  QTRY_COMPARE_WITH_TIMEOUT(loop.view.gestureState(), GestureState::ready, kWaitMs);
  QCOMPARE(loop.view.panelX(), 65.0);
  QCOMPARE(loop.view.panelY(), 28.0);

  // The open hand comes into view over the panel (mirrored: image x 320 is view x 75).
  QPointF at(320, 288);
  loop.frame(handFrame(hand, 1.0, at), 34);
  QCOMPARE(loop.view.gestureState(), GestureState::ready);
  QVERIFY(qAbs(loop.view.reticleX() - 75) <= 2);
  QVERIFY(qAbs(loop.view.reticleY() - 40) <= 2);
  // It moves away from the camera: the tips close in until they pinch (below 0.065).
  double scale = 1.0;
  while (scale > 0.2) {
    scale *= 0.93;
    loop.frame(handFrame(hand, scale, at), 34);
    if (loop.view.pinching()) break;
  }
  QVERIFY2(loop.view.pinching(), qPrintable(QStringLiteral("no pinch down to scale %1").arg(scale)));
  QVERIFY(loop.view.gesture().grabbed());
  QCOMPARE(loop.view.statusText(), kHeld);
  // A little further away, well inside the pinch.
  for (int i = 0; i < 2; ++i) loop.frame(handFrame(hand, scale *= 0.93, at), 34);
  const double startX = loop.view.panelX(), startY = loop.view.panelY();
  // Pinched, it drags the panel: 256 px right and 72 px up in the image is
  // 20 % left and 10 % up in the mirrored view.
  for (int i = 1; i <= 16; ++i) {
    loop.frame(handFrame(hand, scale, at + QPointF(16 * i, -4.5 * i)), 34);
    QVERIFY2(loop.view.pinching(), qPrintable(QStringLiteral("pinch lost at step %1").arg(i)));
  }
  QVERIFY(loop.view.pinching());
  QVERIFY2(qAbs(loop.view.panelX() - (startX - 20)) < 1.5, qPrintable(QString::number(loop.view.panelX())));
  QVERIFY2(qAbs(loop.view.panelY() - (startY - 10)) < 1.5, qPrintable(QString::number(loop.view.panelY())));
  // Coming closer opens the pinch: the grab ends and the panel stays.
  at += QPointF(256, -72);
  while (loop.view.pinching() && scale < 0.6) loop.frame(handFrame(hand, scale *= 1.15, at), 34);
  QCOMPARE(loop.view.gestureState(), GestureState::ready);
  QVERIFY(!loop.view.gesture().grabbed());
  const double endX = loop.view.panelX(), endY = loop.view.panelY();
  for (int i = 0; i < 4; ++i) loop.frame(handFrame(hand, scale *= 1.15, at - QPointF(20 * i, 0)), 34);
  QCOMPARE(loop.view.gestureState(), GestureState::ready);
  QCOMPARE(loop.view.panelX(), endX);
  QCOMPARE(loop.view.panelY(), endY);
  // An empty picture: the hand is lost.
  QImage empty(1280, 720, QImage::Format_RGB32);
  empty.fill(QColor(38, 40, 44));
  loop.frame(empty, 34);
  loop.frame(empty, 34);
  QCOMPARE(loop.view.statusText(), kLost);
  QCOMPARE(statuses.mid(0, 3), QStringList({QStringLiteral("正在载入手势模型"), kReady, kHeld}));
  QCOMPARE(statuses.back(), kLost);
  // Frames were 34 ms apart: every second one ran a detection, none was dropped.
  QCOMPARE(loop.view.detections(), (loop.view.framesSeen() + 1) / 2);
  QCOMPARE(loop.view.framesDropped(), 0);
  loop.view.stop();
  settleWorkers();
  QCOMPARE(HandLandmarker::liveCount(), 0);
}

void TestCameraLoop::grabRulesThroughTheLoop_data() {
  QTest::addColumn<bool>("mirror");
  QTest::addColumn<bool>("shifted");
  QTest::addColumn<QStringList>("steps");  // what the camera sees, in percent, before mirroring
  QTest::addColumn<double>("panelX");
  QTest::addColumn<double>("panelY");
  QTest::addColumn<QString>("status");
  // Panel at 65, 28: the grab box is x 63..92, y 25..58 in the view; with
  // mirror on, view x = 100 − camera x. Landmarks are floats, which cannot
  // land on 63 exactly, so the left-edge rows first move the panel by mouse
  // to x 64.5 (left edge 62.5).
  QTest::newRow("2 left of the edge grabs")
      << true << true << QStringList{"37.5 40 pinch", "47.5 40 pinch"} << 54.5 << 28.0 << kHeld;
  QTest::newRow("3 left does not") << true << true << QStringList{"38.5 40 pinch", "48.5 40 pinch"} << 64.5 << 28.0
                                   << kLoose;
  QTest::newRow("3 above the top grabs") << true << false << QStringList{"30 25 pinch", "30 35 pinch"} << 65.0 << 38.0
                                         << kHeld;
  QTest::newRow("4 above does not") << true << false << QStringList{"30 24 pinch", "30 35 pinch"} << 65.0 << 28.0
                                    << kLoose;
  QTest::newRow("begun outside, moved over: no grab")
      << true << false << QStringList{"90 80 pinch", "30 40 pinch", "25 45 pinch"} << 65.0 << 28.0 << kLoose;
  QTest::newRow("opened and pinched again over it grabs")
      << true << false << QStringList{"90 80 pinch", "30 40 open", "30 40 pinch", "40 50 pinch"} << 55.0 << 38.0
      << kHeld;
  QTest::newRow("dragged past the range is clamped")
      << true << false << QStringList{"30 40 pinch", "0 100 pinch"} << 72.0 << 66.0 << kHeld;
  QTest::newRow("and the other way") << true << false << QStringList{"30 40 pinch", "100 0 pinch"} << 3.0 << 13.0
                                     << kHeld;
  QTest::newRow("hand leaves while holding")
      << true << false << QStringList{"30 40 pinch", "35 45 pinch", "none"} << 60.0 << 33.0 << kLost;
  QTest::newRow("opening ends the grab") << true << false << QStringList{"30 40 pinch", "35 45 open", "45 45 pinch"}
                                         << 65.0 << 28.0 << kLoose;
  QTest::newRow("mirror off: the camera's own x")
      << false << false << QStringList{"70 40 pinch", "60 40 pinch"} << 55.0 << 28.0 << kHeld;
  QTest::newRow("mirror off: the mirrored spot misses")
      << false << false << QStringList{"30 40 pinch", "20 40 pinch"} << 65.0 << 28.0 << kLoose;
  QTest::newRow("a failed detection") << true << false << QStringList{"30 40 pinch", "fail"} << 65.0 << 28.0
                                      << kUnavailable;
  QTest::newRow("the loop goes on after a failure")
      << true << false << QStringList{"fail", "30 40 open"} << 65.0 << 28.0 << kReady;
}

void TestCameraLoop::grabRulesThroughTheLoop() {
  QFETCH(bool, mirror);
  QFETCH(bool, shifted);
  QFETCH(QStringList, steps);
  QFETCH(double, panelX);
  QFETCH(double, panelY);
  QFETCH(QString, status);
  Loop loop(true);
  loop.view.setMirror(mirror);
  loop.view.start();
  QTRY_COMPARE_WITH_TIMEOUT(loop.view.gestureState(), GestureState::ready, kWaitMs);
  if (shifted) {
    // Mouse and gesture move the same panel.
    loop.view.pressPanel(1, 0, 0);
    loop.view.dragPanel(1, 645, 280, 0, 0, 1000, 1000);
    loop.view.releasePanel(1);
    QCOMPARE(loop.view.panelX(), 64.5);
  }
  for (const QString& s : steps) loop.frame(scripted(s));
  QCOMPARE(loop.detector->submitted, steps.size());
  QVERIFY2(qAbs(loop.view.panelX() - panelX) < 1e-4, qPrintable(QString::number(loop.view.panelX())));
  QVERIFY2(qAbs(loop.view.panelY() - panelY) < 1e-4, qPrintable(QString::number(loop.view.panelY())));
  QCOMPARE(loop.view.statusText(), status);
}

void TestCameraLoop::oneDetectionPerNewFrame() {
  Loop loop(true);
  loop.view.start();
  QTRY_VERIFY_WITH_TIMEOUT(loop.detector && loop.detector->ready, kWaitMs);
  loop.frame(scripted("30 40 open"));
  QCOMPARE(loop.detector->submitted, 1);
  // A new frame 55 ms after the last detection: too soon; 56 ms: taken.
  loop.frame(scripted("30 40 open"), 55);
  QCOMPARE(loop.detector->submitted, 1);
  loop.frame(scripted("30 40 open"), 1);
  QCOMPARE(loop.detector->submitted, 2);
  // The same camera frame again, much later: nothing new to detect.
  loop.now += 500;
  loop.source->show(loop.serial, scripted("30 40 open"));
  QCOMPARE(loop.detector->submitted, 2);
  // While a detection runs, frames are dropped, not queued.
  loop.detector->answerAtOnce = false;
  loop.frame(scripted("10 10 open"), 100);
  loop.frame(scripted("20 20 open"), 100);
  loop.frame(scripted("25 25 open"), 100);
  QCOMPARE(loop.detector->submitted, 3);
  QCOMPARE(loop.view.framesDropped(), 2);
  loop.detector->answer();
  QCOMPARE(loop.view.reticleX(), 90);  // the frame that was taken, mirrored
  loop.detector->answerAtOnce = true;
  loop.frame(scripted("40 40 open"), 100);
  QCOMPARE(loop.detector->submitted, 4);
  QCOMPARE(loop.view.reticleX(), 60);
  QCOMPARE(loop.view.reticleLabel(), QStringLiteral("X 060 / Y 040"));
  QCOMPARE(loop.view.handLink(), QStringLiteral("READY"));
}

void TestCameraLoop::oddFrames() {
  REQUIRE_MODELS();
  Loop loop(false);
  loop.view.start();
  QTRY_COMPARE_WITH_TIMEOUT(loop.view.gestureState(), GestureState::ready, kWaitMs);
  QImage mono(640, 480, QImage::Format_Mono);
  mono.fill(1);
  QImage gray(33, 4000, QImage::Format_Grayscale8);
  gray.fill(90);
  QImage tiny(1, 1, QImage::Format_ARGB32);
  tiny.fill(Qt::red);
  QImage wide(4000, 3, QImage::Format_RGB888);
  wide.fill(Qt::white);
  for (const QImage& img : {mono, gray, tiny, wide}) {
    loop.frame(img);
    QCOMPARE(loop.view.gestureState(), GestureState::lost);
  }
  // A frame whose picture cannot be made is a failed detection; the loop goes on.
  loop.frame(QImage());
  QCOMPARE(loop.view.statusText(), kUnavailable);
  loop.frame(QImageReader(fixture("handSrc.jpg")).read());
  QCOMPARE(loop.view.gestureState(), GestureState::ready);
  QVERIFY(loop.view.cameraOn());
}

void TestCameraLoop::cameraErrors() {
  CameraView view;
  QSignalSpy changed(&view, &CameraView::cameraChanged);
  view.setSourceFactory([] { return std::unique_ptr<FrameSource>(); });
  view.start();
  QVERIFY(!view.cameraOn());
  QCOMPARE(view.cameraError(), QStringLiteral("当前环境不支持摄像头访问。请在桌面版中使用此功能。"));
  view.setSourceFactory([] {
    auto s = std::make_unique<RecordedSource>();
    s->fail = true;
    return s;
  });
  view.start();
  QVERIFY(!view.cameraOn());
  QCOMPARE(view.cameraError(), QStringLiteral("摄像头没有开启。请检查系统权限，或确认摄像头没有被其他程序占用。"));
  QCOMPARE(view.gestureState(), GestureState::off);
  QVERIFY(!view.detectorAlive());
  // The module is missing where it is looked for: no camera access at all.
  QTemporaryDir empty;
  setCameraModuleDirectory(empty.path());
  QVERIFY(!openSystemCamera());
  setCameraModuleDirectory({});
}

void TestCameraLoop::systemCameraWithoutDevice() {
  // The real camera module on a machine without a camera.
  setCameraModuleDirectory(QStringLiteral(LUNOBE_CAMERA_MODULE_DIR));
  CameraView view;
  view.start();
  QTRY_VERIFY_WITH_TIMEOUT(!view.cameraError().isEmpty(), kWaitMs);
  QCOMPARE(view.cameraError(), QStringLiteral("摄像头没有开启。请检查系统权限，或确认摄像头没有被其他程序占用。"));
  QVERIFY(!view.cameraOn());
  QVERIFY(!view.opening());
  setCameraModuleDirectory({});
}

void TestCameraLoop::cameraLostWhileRunning() {
  Loop loop(true);
  loop.view.start();
  QTRY_COMPARE_WITH_TIMEOUT(loop.view.gestureState(), GestureState::ready, kWaitMs);
  loop.source->lose();
  QVERIFY(!loop.view.cameraOn());
  QCOMPARE(loop.view.gestureState(), GestureState::off);
  QVERIFY(!loop.view.cameraError().isEmpty());
  QVERIFY(loop.detector->closed);
  // Starting again clears the text and opens anew.
  loop.view.start();
  QVERIFY(loop.view.cameraOn());
  QCOMPARE(loop.view.cameraError(), QString());
}

void TestCameraLoop::modelLoadFailure_data() {
  QTest::addColumn<bool>("cutShort");
  QTest::newRow("missing") << false;
  QTest::newRow("cut short") << true;
}

void TestCameraLoop::modelLoadFailure() {
  QFETCH(bool, cutShort);
  REQUIRE_MODELS();
  QTemporaryDir dir;
  if (cutShort) {
    // Every file present, the palm model cut to half its length.
    for (ModelVariant v : {ModelVariant::Full, ModelVariant::Lite}) {
      for (const QString& name : {palmModelFile(v), landmarkModelFile(v)}) {
        QFile in(QDir(modelDirectory()).filePath(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (name == palmModelFile(ModelVariant::Full)) bytes.truncate(bytes.size() / 2);
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
      }
    }
  }
  HandLandmarkerOptions options;
  options.modelDir = dir.path();
  Loop loop(false);
  loop.view.setDetectorFactory(landmarkerDetector(options));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("hand landmarker unavailable"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("camera view: hand landmarker unavailable"));
  loop.view.start();
  QTRY_COMPARE_WITH_TIMEOUT(loop.view.statusText(), kUnavailable, kWaitMs);
  QVERIFY(loop.view.cameraOn());
  QVERIFY(!loop.view.detectorAlive());
  // The view stays: frames are shown and the mouse drives reticle and panel.
  loop.frame(QImageReader(fixture("handSrc.jpg")).read());
  QCOMPARE(loop.view.detections(), 0);
  loop.view.pointerMoved(12.4, 87.6);
  QCOMPARE(loop.view.reticleX(), 12);
  QCOMPARE(loop.view.reticleY(), 88);
  loop.view.pressPanel(7, 20, 10);
  QVERIFY(loop.view.panelHeld());
  loop.view.dragPanel(8, 0, 0, 0, 0, 1000, 800);  // another pointer: ignored
  QCOMPARE(loop.view.panelX(), 65.0);
  loop.view.dragPanel(7, 420, 330, 0, 10, 1000, 800);
  QCOMPARE(loop.view.panelX(), 40.0);
  QCOMPARE(loop.view.panelY(), 38.75);
  loop.view.dragPanel(7, -500, 5000, 0, 10, 1000, 800);
  QCOMPARE(loop.view.panelX(), 3.0);
  QCOMPARE(loop.view.panelY(), 66.0);
  loop.view.releasePanel(7);
  QVERIFY(!loop.view.panelHeld());
}

void TestCameraLoop::stopWhileModelLoads_data() {
  QTest::addColumn<bool>("destroy");
  QTest::newRow("stopped") << false;
  QTest::newRow("page gone") << true;
}

void TestCameraLoop::stopWhileModelLoads() {
  QFETCH(bool, destroy);
  REQUIRE_MODELS();
  auto loop = std::make_unique<Loop>(false);
  loop->view.start();
  QCOMPARE(loop->view.gestureState(), GestureState::loading);
  if (destroy) {
    loop.reset();
  } else {
    loop->view.stop();
    QCOMPARE(loop->view.statusText(), QStringLiteral("手势未开启"));
    QVERIFY(!loop->view.cameraOn());
    QVERIFY(!loop->view.detectorAlive());
  }
  settleWorkers();
  // The landmarker that finished loading afterwards was freed, never used.
  QCOMPARE(HandLandmarker::liveCount(), 0);
  if (loop) QCOMPARE(loop->view.gestureState(), GestureState::off);
}

QTEST_MAIN(TestCameraLoop)
#include "test_camera_loop.moc"
