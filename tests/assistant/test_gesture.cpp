// The pinch gesture over detection results: grabbing, dragging, clamping, states.
#include "vision/gesture.h"

#include <QtTest>

using namespace lunobe::vision;

// Registers the enum with Qt's meta-type system so that it can travel through a QVariant, which is
// how a test data column of this type is stored and fetched.
Q_DECLARE_METATYPE(lunobe::vision::GestureState)

namespace {

// One detection, described by where its pinch point lands in the view (percent)
// and whether the fingers pinch; `none` = no hand in the picture.
struct Step {
  double x = 0, y = 0;
  // A step without a kind counts as a pinch. For none the coordinates are never read.
  enum Kind { pinch, open, none } kind = pinch;
};

// Landmarks whose midpoint lands on (x, y) of the view. The offsets are powers
// of two so that the midpoint is exact and edge cases are not blurred by rounding.
PinchLandmarks handAt(double x, double y, bool pinches, bool mirror) {
  // Undoes the mirroring that pinchFrom applies, so a test can be written in view coordinates for
  // both settings. With the mirror on, x = 62.5 gives camera x 0.375, which maps back to (1 -
  // 0.375) * 100 = 62.5.
  double mx = mirror ? 1 - x / 100 : x / 100;
  double my = y / 100;
  // The two distances lie well to either side of the pinch limit, which the pinchPoint rows place
  // between 0.0645 and 0.0655.
  double half = pinches ? 1.0 / 64 : 1.0 / 16;  // tip distance 0.03125 or 0.125
  return {mx - half, my, 0, mx + half, my, 0};
}

// Feeds the steps in order to one control, so each step sees the pinch and grab left by the step
// before. The landmarks are built with the control's own mirror flag, so that flag must be set
// before the call.
void run(GestureControl& g, const QList<Step>& steps) {
  for (const Step& s : steps) {
    if (s.kind == Step::none)
      g.detection(std::nullopt);
    else
      g.detection(handAt(s.x, s.y, s.kind == Step::pinch, g.mirror));
  }
}

Step P(double x, double y) { return {x, y, Step::pinch}; }
Step O(double x, double y) { return {x, y, Step::open}; }
Step N() { return {0, 0, Step::none}; }

}  // namespace

// Must stand at global scope and after Step is complete, so it cannot move up into the unnamed
// namespace. The list type is what the steps column stores.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(QList<Step>)

class TestGesture : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls a slot named with the _data suffix first, then runs the slot of the same name
  // once for each row it added.
  void sequences_data();
  void sequences();
  void pinchPoint_data();
  void pinchPoint();
  void statusTexts_data();
  void statusTexts();
  void lifecycle();
  void stateWrittenOnlyOnChange();
  void throttle_data();
  void throttle();
  void mouse();
  void mouseDragClamps_data();
  void mouseDragClamps();
};

// Each row starts with the panel's corner at (panelX, panelY), plays its steps and gives the
// expected end state. All coordinates are percent of the view.
void TestGesture::sequences_data() {
  QTest::addColumn<bool>("mirror");
  QTest::addColumn<double>("panelX");
  QTest::addColumn<double>("panelY");
  QTest::addColumn<QList<Step>>("steps");
  QTest::addColumn<bool>("grabbed");
  QTest::addColumn<double>("endX");
  QTest::addColumn<double>("endY");
  QTest::addColumn<GestureState>("state");
  QTest::addColumn<QString>("status");

  // Held and loose belong to the same pinching state; the grab alone decides which of the two
  // texts appears.
  const QString held = QStringLiteral("已捏住面板 · 移动手指拖动");
  const QString loose = QStringLiteral("检测到捏合 · 请捏住面板");
  const QString ready = QStringLiteral("手势就绪 · 拇指与食指捏住面板");
  const QString lost = QStringLiteral("把一只手放进画面");
  const auto pinching = GestureState::pinching;

  // The grab box reaches 2 beyond the sides and 3 beyond top and bottom, both ends included.
  QTest::newRow("2 left of the panel grabs")
      << true << 64.5 << 40.0 << QList<Step>{P(62.5, 50)} << true << 64.5 << 40.0 << pinching << held;
  QTest::newRow("3 left of the panel does not")
      << true << 65.5 << 40.0 << QList<Step>{P(62.5, 50)} << false << 65.5 << 40.0 << pinching << loose;
  // Fixes the panel width at 25: the right side is at 48 + 25 = 73, and 2 more reaches the pinch
  // at 75.
  QTest::newRow("2 right of the panel grabs")
      << true << 48.0 << 40.0 << QList<Step>{P(75, 50)} << true << 48.0 << 40.0 << pinching << held;
  QTest::newRow("3 right does not") << true << 48.0 << 40.0 << QList<Step>{P(76, 50)} << false << 48.0 << 40.0
                                    << pinching << loose;
  QTest::newRow("3 above grabs") << true << 50.0 << 40.5 << QList<Step>{P(60, 37.5)} << true << 50.0 << 40.5 << pinching
                                 << held;
  QTest::newRow("4 above does not") << true << 50.0 << 41.5 << QList<Step>{P(60, 37.5)} << false << 50.0 << 41.5
                                    << pinching << loose;
  // Fixes the panel height at 27: the bottom is at 32.5 + 27 = 59.5, and 3 more reaches the pinch
  // at 62.5.
  QTest::newRow("3 below grabs") << true << 50.0 << 32.5 << QList<Step>{P(60, 62.5)} << true << 50.0 << 32.5 << pinching
                                 << held;
  QTest::newRow("3.5 below does not") << true << 50.0 << 32.5 << QList<Step>{P(60, 63)} << false << 50.0 << 32.5
                                      << pinching << loose;

  // Only the start of a pinch counts.
  QTest::newRow("pinch begun outside never grabs")
      << true << 65.0 << 28.0 << QList<Step>{P(20, 50), P(70, 40)} << false << 65.0 << 28.0 << pinching << loose;
  // The second step is over the panel but continues a pinch begun at (20, 50), so it takes
  // nothing. The open hand ends that pinch, and the last step is a fresh start inside the box.
  QTest::newRow("open and pinch again over the panel grabs")
      << true << 65.0 << 28.0 << QList<Step>{P(20, 50), P(70, 40), O(70, 40), P(70, 40)} << true << 65.0 << 28.0
      << pinching << held;
  QTest::newRow("open hand is ready") << true << 65.0 << 28.0 << QList<Step>{O(70, 40)} << false << 65.0 << 28.0
                                      << GestureState::ready << ready;
  // The grab at (70, 35) is 5 and 7 inside the corner (65, 28). Moving to (60, 40) puts the corner
  // at (55, 33), and opening the fingers leaves it there.
  QTest::newRow("opening ends the grab") << true << 65.0 << 28.0 << QList<Step>{P(70, 35), P(60, 40), O(60, 40)}
                                         << false << 55.0 << 33.0 << GestureState::ready << ready;

  // Dragging keeps the offset between pinch point and corner.
  QTest::newRow("drag keeps the grab offset")
      << true << 65.0 << 28.0 << QList<Step>{P(70, 35), P(50, 50)} << true << 45.0 << 43.0 << pinching << held;
  // The offset (5, 7) would put the corner at (-5, -7); the lowest allowed corner is (3, 13).
  QTest::newRow("drag clamps at the top left")
      << true << 65.0 << 28.0 << QList<Step>{P(70, 35), P(0, 0)} << true << 3.0 << 13.0 << pinching << held;
  // The offset (2, 2) would put the corner at (98, 98); the highest allowed corner is (72, 66).
  QTest::newRow("drag clamps at the bottom right")
      << true << 10.0 << 20.0 << QList<Step>{P(12, 22), P(100, 100)} << true << 72.0 << 66.0 << pinching << held;
  // Clamping must not alter the stored offset. It is still (5, 7) after the stop at the edge, so
  // the pinch at (40, 40) gives (35, 33).
  QTest::newRow("drag back after clamping")
      << true << 65.0 << 28.0 << QList<Step>{P(70, 35), P(0, 0), P(40, 40)} << true << 35.0 << 33.0 << pinching << held;

  // The hand leaving the picture drops the grab where the panel is.
  QTest::newRow("hand lost while grabbing") << true << 65.0 << 28.0 << QList<Step>{P(70, 35), P(60, 40), N()} << false
                                            << 55.0 << 33.0 << GestureState::lost << lost;
  // Differs from the row where a pinch begun outside never grabs only by the frame without a hand.
  // That frame clears the previous pinch, so the next one counts as a start.
  QTest::newRow("pinch held through a lost frame is new")
      << true << 65.0 << 28.0 << QList<Step>{P(20, 50), N(), P(70, 40)} << true << 65.0 << 28.0 << pinching << held;

  // Mirror off: the camera's own x.
  QTest::newRow("mirror off grabs at camera x")
      << false << 64.5 << 40.0 << QList<Step>{P(62.5, 50)} << true << 64.5 << 40.0 << pinching << held;
  QTest::newRow("mirror off drags") << false << 65.0 << 28.0 << QList<Step>{P(70, 35), P(50, 50)} << true << 45.0
                                    << 43.0 << pinching << held;
}

// Brings a control to the point where the model is loaded, places the panel, plays the row's steps
// and compares the result with the row.
void TestGesture::sequences() {
  QFETCH(bool, mirror);
  QFETCH(double, panelX);
  QFETCH(double, panelY);
  QFETCH(QList<Step>, steps);
  GestureControl g;
  g.mirror = mirror;
  g.startLoading();
  g.modelLoaded(true);
  g.setPanel({panelX, panelY});
  // Every starting corner lies within the clamp range, so it must be kept exactly; otherwise the
  // distances in the rows would no longer hold.
  QCOMPARE(g.panel(), (Point{panelX, panelY}));
  run(g, steps);
  QTEST(g.grabbed(), "grabbed");
  QTEST(g.panel().x, "endX");
  QTEST(g.panel().y, "endY");
  QTEST(g.gestureState(), "state");
  QTEST(g.statusText(), "status");
  if (g.gestureState() == GestureState::lost) QVERIFY(!g.previousPinch());
  // A lost hand has no pinch point to compare with. The list must not be empty, since last() needs
  // an element.
  if (steps.last().kind != Step::none) {
    // The reticle follows the last pinch point.
    QCOMPARE(g.reticle().x, roundHalfUp(std::clamp(steps.last().x, 0.0, 100.0)));
    QCOMPARE(g.reticle().y, roundHalfUp(std::clamp(steps.last().y, 0.0, 100.0)));
  }
}

void TestGesture::pinchPoint_data() {
  QTest::addColumn<bool>("mirror");
  QTest::addColumn<double>("tx");
  QTest::addColumn<double>("ty");
  QTest::addColumn<double>("tz");
  QTest::addColumn<double>("ix");
  QTest::addColumn<double>("iy");
  QTest::addColumn<double>("iz");
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<bool>("pinches");

  QTest::newRow("mirrored") << true << 0.25 << 0.5 << 0.0 << 0.25 << 0.5 << 0.0 << 75.0 << 50.0 << true;
  QTest::newRow("not mirrored") << false << 0.25 << 0.5 << 0.0 << 0.25 << 0.5 << 0.0 << 25.0 << 50.0 << true;
  // The point is halfway between the tips: (0.25 + 0.28125) / 2 = 0.265625, or 26.5625 percent.
  // The tips are about 0.044 apart, so they still pinch.
  QTest::newRow("midpoint") << false << 0.25 << 0.5 << 0.0 << 0.28125 << 0.53125 << 0.0 << 26.5625 << 51.5625 << true;
  // Mirroring comes before the clamp: 1 - 1.25 = -0.25, which is raised to 0. Clamping does not
  // affect whether the fingers pinch.
  QTest::newRow("clamped low") << true << 1.25 << -0.25 << 0.0 << 1.25 << -0.25 << 0.0 << 0.0 << 0.0 << true;
  QTest::newRow("clamped high") << false << 1.25 << 1.5 << 0.0 << 1.25 << 1.5 << 0.0 << 100.0 << 100.0 << true;
  QTest::newRow("apart in x") << false << 0.4 << 0.5 << 0.0 << 0.5 << 0.5 << 0.0 << 45.0 << 50.0 << false;
  QTest::newRow("close in x and y") << false << 0.4 << 0.5 << 0.0 << 0.44 << 0.53 << 0.0 << 42.0 << 51.5 << true;
  // Depth counts in the distance. In x and y alone the tips are 0.05 apart, which would pinch;
  // with z it is the root of 0.005, about 0.0707.
  QTest::newRow("x 0.03 y 0.04 z 0.05 is 0.0707")
      << false << 0.4 << 0.5 << 0.0 << 0.43 << 0.54 << 0.05 << 41.5 << 52.0 << false;
  QTest::newRow("x 0.03 y 0.04 z 0.03 is 0.0583")
      << false << 0.4 << 0.5 << 0.0 << 0.43 << 0.54 << 0.03 << 41.5 << 52.0 << true;
  QTest::newRow("depth alone apart") << false << 0.5 << 0.5 << -0.04 << 0.5 << 0.5 << 0.04 << 50.0 << 50.0 << false;
  // This row and the next bracket the limit: 0.0645 apart pinches, 0.0655 does not.
  QTest::newRow("just below threshold") << false << 0.5 << 0.5 << 0.0 << 0.5645 << 0.5 << 0.0 << 53.225 << 50.0 << true;
  QTest::newRow("just above threshold") << false << 0.5 << 0.5 << 0.0 << 0.5655 << 0.5 << 0.0 << 53.275 << 50.0
                                        << false;
}

void TestGesture::pinchPoint() {
  QFETCH(bool, mirror);
  QFETCH(double, tx);
  QFETCH(double, ty);
  QFETCH(double, tz);
  QFETCH(double, ix);
  QFETCH(double, iy);
  QFETCH(double, iz);
  QFETCH(double, x);
  QFETCH(double, y);
  // The points are compared with a small tolerance because inputs such as 0.43 have no exact
  // binary form.
  Pinch p = pinchFrom({tx, ty, tz, ix, iy, iz}, mirror);
  QVERIFY2(qAbs(p.point.x - x) < 1e-9, qPrintable(QString::number(p.point.x)));
  QVERIFY2(qAbs(p.point.y - y) < 1e-9, qPrintable(QString::number(p.point.y)));
  QTEST(p.pinches, "pinches");
}

void TestGesture::statusTexts_data() {
  QTest::addColumn<GestureState>("state");
  QTest::addColumn<bool>("grabbed");
  QTest::addColumn<QString>("text");
  QTest::newRow("off") << GestureState::off << false << QStringLiteral("手势未开启");
  QTest::newRow("loading") << GestureState::loading << false << QStringLiteral("正在载入手势模型");
  QTest::newRow("pinching held") << GestureState::pinching << true << QStringLiteral("已捏住面板 · 移动手指拖动");
  QTest::newRow("pinching loose") << GestureState::pinching << false << QStringLiteral("检测到捏合 · 请捏住面板");
  QTest::newRow("ready") << GestureState::ready << false << QStringLiteral("手势就绪 · 拇指与食指捏住面板");
  QTest::newRow("lost") << GestureState::lost << false << QStringLiteral("把一只手放进画面");
  QTest::newRow("unavailable") << GestureState::unavailable << false << QStringLiteral("手势不可用 · 可改用鼠标拖动");
}

void TestGesture::statusTexts() {
  QFETCH(GestureState, state);
  QFETCH(bool, grabbed);
  QTEST(gestureStatusText(state, grabbed), "text");
}

void TestGesture::lifecycle() {
  GestureControl g;
  QCOMPARE(g.gestureState(), GestureState::off);
  QCOMPARE(g.panel(), (Point{65, 28}));
  QCOMPARE(g.reticle(), (GestureControl::Reticle{50, 50}));

  g.startLoading();
  QCOMPARE(g.gestureState(), GestureState::loading);
  g.modelLoaded(false);
  QCOMPARE(g.gestureState(), GestureState::unavailable);
  QCOMPARE(g.statusText(), QString::fromUtf16(kGestureUnavailableText));

  // A failed detection is unavailable only until the next one succeeds.
  g.modelLoaded(true);
  // Grabs the default panel at (65, 28) with offset (5, 7).
  g.detection(handAt(70, 35, true, g.mirror));
  QVERIFY(g.grabbed());
  g.detectionFailed();
  QCOMPARE(g.gestureState(), GestureState::unavailable);
  g.detection(handAt(60, 40, true, g.mirror));
  QCOMPARE(g.gestureState(), GestureState::pinching);
  // The panel moved, so the grab outlived the failed detection: 60 - 5 = 55 and 40 - 7 = 33. A new
  // pinch at (60, 40) would have missed the panel, whose grab box begins at x = 63.
  QCOMPARE(g.panel(), (Point{55, 33}));

  // Stopping the camera forgets the pinch and the grab.
  g.stop();
  QCOMPARE(g.gestureState(), GestureState::off);
  QVERIFY(!g.grabbed());
  QVERIFY(!g.previousPinch());
  QCOMPARE(g.panel(), (Point{55, 33}));
}

void TestGesture::stateWrittenOnlyOnChange() {
  GestureControl g;
  g.startLoading();
  g.modelLoaded(true);
  // Counted from here so that the changes made by loading do not matter.
  int changes = g.stateChanges();
  for (int i = 0; i < 5; ++i) g.detection(handAt(20 + i, 50, false, g.mirror));
  QCOMPARE(g.stateChanges(), changes);  // ready all along
  g.detection(std::nullopt);
  // The second frame without a hand finds the state already lost, so the two together add one
  // change.
  g.detection(std::nullopt);
  QCOMPARE(g.stateChanges(), changes + 1);
}

void TestGesture::throttle_data() {
  QTest::addColumn<QList<QList<double>>>("frames");  // hasData, play position, frame time
  QTest::addColumn<QList<bool>>("taken");
  QTest::newRow("first frame with data") << QList<QList<double>>{{1, 0.5, 1000}} << QList<bool>{true};
  // A frame without data leaves no trace, so the next one is taken although it comes only 1 ms
  // later.
  QTest::newRow("no data") << QList<QList<double>>{{0, 0.5, 1000}, {1, 0.5, 1001}} << QList<bool>{false, true};
  // The gap must exceed 55 ms: 1055 - 1000 = 55 is refused, 56 is taken.
  QTest::newRow("more than 55 ms apart") << QList<QList<double>>{{1, 0.1, 1000}, {1, 0.2, 1055}, {1, 0.3, 1056}}
                                         << QList<bool>{true, false, true};
  // At 1100 enough time has passed, but the play position is still 0.1. The refusal does not
  // restart the clock, or 1116 would be only 16 ms later and be refused too.
  QTest::newRow("same camera frame") << QList<QList<double>>{{1, 0.1, 1000}, {1, 0.1, 1100}, {1, 0.2, 1116}}
                                     << QList<bool>{true, false, true};
  // Position 0.2 is refused at 1030 for time alone. Had it been stored, the frame at 1060 would
  // look like a repeat.
  QTest::newRow("skipped frames are not remembered")
      << QList<QList<double>>{{1, 0.1, 1000}, {1, 0.2, 1030}, {1, 0.2, 1060}} << QList<bool>{true, false, true};
}

void TestGesture::throttle() {
  QFETCH(QList<QList<double>>, frames);
  QFETCH(QList<bool>, taken);
  // One throttle serves the whole row, since each answer depends on the last frame taken.
  DetectionThrottle t;
  for (int i = 0; i < frames.size(); ++i) QCOMPARE(t.take(frames[i][0] != 0, frames[i][1], frames[i][2]), taken[i]);
}

void TestGesture::mouse() {
  GestureControl g;
  // Off, loading, lost and unavailable: the mouse moves the reticle.
  g.pointerMoved(12.5, 40.4);
  // Halves round up, so 12.5 becomes 13, while 40.4 becomes 40.
  QCOMPARE(g.reticle(), (GestureControl::Reticle{13, 40}));
  g.startLoading();
  g.modelLoaded(false);
  g.pointerMoved(80.2, 10.6);
  QCOMPARE(g.reticle(), (GestureControl::Reticle{80, 11}));
  // While a hand drives it, the mouse does not.
  g.modelLoaded(true);
  g.detection(handAt(30, 30, false, g.mirror));
  g.pointerMoved(80, 80);
  QCOMPARE(g.reticle(), (GestureControl::Reticle{30, 30}));
  // This pinch is far from the panel at (65, 28), so it grabs nothing; the pinching state alone
  // keeps the mouse out.
  g.detection(handAt(30, 30, true, g.mirror));
  g.pointerMoved(80, 80);
  QCOMPARE(g.reticle(), (GestureControl::Reticle{30, 30}));
  // Losing the hand gives the reticle back to the mouse.
  g.detection(std::nullopt);
  g.pointerMoved(80, 80);
  QCOMPARE(g.reticle(), (GestureControl::Reticle{80, 80}));
}

void TestGesture::mouseDragClamps_data() {
  QTest::addColumn<double>("px");
  QTest::addColumn<double>("py");
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  // View at (100, 50), 1000 × 500; the pointer grabbed the panel 20, 10 px inside its corner.
  QTest::newRow("inside the range") << 620.0 << 260.0 << 50.0 << 40.0;
  // Left of and above the view: (90 - 100 - 20) / 1000 is -3 percent and (40 - 50 - 10) / 500 is
  // -4 percent, clamped to 3 and 13.
  QTest::newRow("left and up") << 90.0 << 40.0 << 3.0 << 13.0;
  QTest::newRow("right and down") << 1200.0 << 700.0 << 72.0 << 66.0;
}

void TestGesture::mouseDragClamps() {
  QFETCH(double, px);
  QFETCH(double, py);
  GestureControl g;
  // The arguments are the pointer, the view's origin, the grab offset and the view's size, in
  // pixels. For the first row (620 - 100 - 20) / 1000 gives 50 percent and (260 - 50 - 10) / 500
  // gives 40.
  g.dragPanelTo(px, py, 100, 50, 20, 10, 1000, 500);
  QTEST(g.panel().x, "x");
  QTEST(g.panel().y, "y");
}

// Runs without an application object, as the tests call the control directly and pass in frame
// times themselves, so no event loop is needed.
QTEST_APPLESS_MAIN(TestGesture)
#include "test_gesture.moc"
