// The asynchronous front: loads and detects off the caller's thread, drops
// frames while busy, and can be closed at any moment without leaving a
// landmarker behind or delivering a late result.
#include "model_check.h"
#include "vision/hand_tracker.h"

#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lunobe::vision;

namespace {

// Generous: the wait ends as soon as the signal arrives; this only bounds a hang.
constexpr int kWaitMs = 30000;

QImage hand() { return QImageReader(fixture("handSrc.jpg")).read(); }

void settle() {
  QVERIFY(HandTracker::waitForWorkers(kWaitMs));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

}  // namespace

class TestHandTracker : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void loadsAndDetects();
  void closeWhileLoading_data();
  void closeWhileLoading();
  void closeWhileDetecting();
  void loadFailure();
};

void TestHandTracker::initTestCase() { REQUIRE_MODELS(); }

void TestHandTracker::init() {
  settle();
  QCOMPARE(HandLandmarker::liveCount(), 0);
}

void TestHandTracker::loadsAndDetects() {
  HandTracker t;
  QSignalSpy loaded(&t, &HandTracker::loaded);
  QSignalSpy detected(&t, &HandTracker::detected);
  QVERIFY(!t.submit(hand()));  // nothing loaded yet: dropped
  t.start();
  QVERIFY(t.isLoading());
  QVERIFY(loaded.wait(kWaitMs));
  QVERIFY(t.isReady());

  QVERIFY(t.submit(hand()));
  QVERIFY(t.isBusy());
  QVERIFY(!t.submit(hand()));  // still busy: dropped, not queued
  QVERIFY(detected.wait(kWaitMs));
  QCOMPARE(detected.size(), 1);
  auto r = detected.at(0).at(0).value<DetectionResult>();
  QVERIFY(r.ok);
  QVERIFY(r.hand);
  QVERIFY(!t.isBusy());

  // The next frame is taken again and tracked.
  QVERIFY(t.submit(hand()));
  QVERIFY(detected.wait(kWaitMs));
  QVERIFY(detected.at(1).at(0).value<DetectionResult>().hand);
  settle();
  QCOMPARE(detected.size(), 2);

  t.close();
  QVERIFY(!t.isReady());
  QVERIFY(!t.submit(hand()));
  settle();
  QCOMPARE(HandLandmarker::liveCount(), 0);
}

void TestHandTracker::closeWhileLoading_data() {
  QTest::addColumn<bool>("destroy");
  QTest::newRow("closed") << false;
  QTest::newRow("destroyed") << true;
}

void TestHandTracker::closeWhileLoading() {
  QFETCH(bool, destroy);
  auto* t = new HandTracker();
  QSignalSpy loaded(t, &HandTracker::loaded);
  QSignalSpy failed(t, &HandTracker::loadFailed);
  t->start();
  if (destroy) {
    delete t;
    t = nullptr;
  } else {
    t->close();
  }
  settle();
  // The landmarker that finished loading afterwards was freed and never announced.
  QCOMPARE(HandLandmarker::liveCount(), 0);
  if (t) {
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!t->isReady());
    QVERIFY(!t->submit(hand()));
    delete t;
  }
}

void TestHandTracker::closeWhileDetecting() {
  HandTracker t;
  QSignalSpy loaded(&t, &HandTracker::loaded);
  QSignalSpy detected(&t, &HandTracker::detected);
  t.start();
  QVERIFY(loaded.wait(kWaitMs));
  QVERIFY(t.submit(hand()));
  t.close();
  settle();
  QCOMPARE(detected.size(), 0);
  QCOMPARE(HandLandmarker::liveCount(), 0);
}

void TestHandTracker::loadFailure() {
  QTemporaryDir empty;
  HandLandmarkerOptions options;
  options.modelDir = empty.path();
  HandTracker t(options);
  QSignalSpy loaded(&t, &HandTracker::loaded);
  QSignalSpy failed(&t, &HandTracker::loadFailed);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("hand landmarker unavailable"));
  t.start();
  QVERIFY(failed.wait(kWaitMs));
  QVERIFY(failed.at(0).at(0).toString().contains(empty.path()));
  QCOMPARE(loaded.size(), 0);
  QVERIFY(!t.isReady());
  QVERIFY(!t.submit(hand()));
}

QTEST_GUILESS_MAIN(TestHandTracker)
#include "test_hand_tracker.moc"
