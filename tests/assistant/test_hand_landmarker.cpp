// Hand landmarks on real photographs: the thumb tip and index tip land where
// they were marked by hand, pictures without a hand give none, and tracking
// follows a hand from frame to frame.
#include "model_check.h"
#include "vision/hand_landmarker.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QTransform>
#include <QtTest>

#include <cmath>

using namespace lunobe::vision;

Q_DECLARE_METATYPE(lunobe::vision::ModelVariant)

namespace {

// A tip counts as found within 5 % of the picture's long side of the spot
// marked by hand (10 px on 200 × 200, 32 px on 640 × 480): about a fingertip's width.
constexpr double kTolerance = 0.05;

QImage load(const QString& name) {
  QImageReader r(fixture(name));
  return r.read();
}

QPointF px(const Landmark& p, const QImage& img) { return {p.x * img.width(), p.y * img.height()}; }

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

QString where(QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1); }

}  // namespace

class TestHandLandmarker : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void anchors();
  void pictures_data();
  void pictures();
  void rotatedPicture();
  void pixelFormats();
  void tracking();

 private:
  HandLandmarker* get(ModelVariant v) { return v == ModelVariant::Full ? full_.get() : lite_.get(); }
  std::unique_ptr<HandLandmarker> full_, lite_;
};

void TestHandLandmarker::initTestCase() {
  REQUIRE_MODELS();
  QString error;
  full_ = HandLandmarker::create({}, &error);
  QVERIFY2(full_, qPrintable(error));
  HandLandmarkerOptions lite;
  lite.variant = ModelVariant::Lite;
  lite_ = HandLandmarker::create(lite, &error);
  QVERIFY2(lite_, qPrintable(error));
}

void TestHandLandmarker::anchors() {
  auto a = palmAnchors();
  QCOMPARE(a.size(), size_t(2016));
  // First layer: 24 × 24 cells with 2 anchors each; second: 12 × 12 with 6.
  QCOMPARE(a[0][0], 0.5f / 24);
  QCOMPARE(a[1][0], 0.5f / 24);
  QCOMPARE(a[2][0], 1.5f / 24);
  QCOMPARE(a[1151][1], 23.5f / 24);
  QCOMPARE(a[1152][0], 0.5f / 12);
  QCOMPARE(a[1157][0], 0.5f / 12);
  QCOMPARE(a[1158][0], 1.5f / 12);
  QCOMPARE(a[2015][0], 11.5f / 12);
  QCOMPARE(a[2015][1], 11.5f / 12);
}

void TestHandLandmarker::pictures_data() {
  QTest::addColumn<ModelVariant>("variant");
  QTest::addColumn<QString>("image");
  QTest::addColumn<bool>("hasHand");
  QTest::addColumn<QPointF>("thumb");
  QTest::addColumn<QPointF>("index");

  QFile f(fixture("hands.json"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QJsonArray items = QJsonDocument::fromJson(f.readAll()).array();
  QVERIFY(!items.isEmpty());
  for (auto [variant, tag] : {std::pair{ModelVariant::Full, "full"}, std::pair{ModelVariant::Lite, "lite"}}) {
    for (const QJsonValue& v : items) {
      QJsonObject o = v.toObject();
      QString image = o["image"].toString();
      QJsonObject hand = o["hand"].toObject();
      auto pt = [](const QJsonValue& a) { return QPointF(a[0].toDouble(), a[1].toDouble()); };
      QTest::addRow("%s %s", tag, qPrintable(image))
          << variant << image << !o["hand"].isNull() << pt(hand["thumbTip"]) << pt(hand["indexTip"]);
    }
  }
}

void TestHandLandmarker::pictures() {
  QFETCH(ModelVariant, variant);
  QFETCH(QString, image);
  QFETCH(bool, hasHand);
  QFETCH(QPointF, thumb);
  QFETCH(QPointF, index);
  QImage img = load(image);
  QVERIFY2(!img.isNull(), qPrintable(image));
  HandLandmarker* lm = get(variant);
  QVERIFY(lm);
  DetectionResult r = lm->detectImage(img);
  QVERIFY2(r.ok, qPrintable(r.error));
  if (!hasHand) {
    QVERIFY2(!r.hand, "a hand was found in a picture without one");
    return;
  }
  QVERIFY2(r.hand, "no hand found");
  QVERIFY(r.hand->presence >= 0.55f);
  const double tol = kTolerance * std::max(img.width(), img.height());
  QPointF t = px(r.hand->points[kThumbTip], img), i = px(r.hand->points[kIndexTip], img);
  QVERIFY2(dist(t, thumb) <= tol, qPrintable("thumb tip at " + where(t) + ", marked " + where(thumb)));
  QVERIFY2(dist(i, index) <= tol, qPrintable("index tip at " + where(i) + ", marked " + where(index)));
}

void TestHandLandmarker::rotatedPicture() {
  // The hand region turns with the hand: a picture turned a quarter finds the same tips.
  QImage img = load("Back_Projection_Theory0.jpg");
  QTransform turn = QImage::trueMatrix(QTransform().rotate(90), img.width(), img.height());
  QImage turned = img.transformed(turn);
  DetectionResult r = full_->detectImage(turned);
  QVERIFY2(r.ok && r.hand, "no hand in the turned picture");
  const double tol = kTolerance * std::max(img.width(), img.height());
  QPointF thumb = turn.map(QPointF(11, 111)), index = turn.map(QPointF(65, 19));
  QPointF t = px(r.hand->points[kThumbTip], turned), i = px(r.hand->points[kIndexTip], turned);
  QVERIFY2(dist(t, thumb) <= tol, qPrintable("thumb tip at " + where(t) + ", expected " + where(thumb)));
  QVERIFY2(dist(i, index) <= tol, qPrintable("index tip at " + where(i) + ", expected " + where(index)));
}

void TestHandLandmarker::pixelFormats() {
  // Camera frames come as 32-bit RGB in either byte order, or anything else;
  // all of them must read as the same colours.
  QImage img = load("handSrc.jpg");
  DetectionResult ref = full_->detectImage(img.convertToFormat(QImage::Format_RGBX8888));
  QVERIFY(ref.hand);
  for (QImage::Format f :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888, QImage::Format_RGBA8888}) {
    DetectionResult r = full_->detectImage(img.convertToFormat(f));
    QVERIFY2(r.hand, qPrintable(QString("format %1").arg(int(f))));
    for (int k : {0, kThumbTip, kIndexTip}) {
      QVERIFY2(qAbs(r.hand->points[k].x - ref.hand->points[k].x) < 1e-4f, qPrintable(QString("format %1").arg(int(f))));
      QVERIFY2(qAbs(r.hand->points[k].y - ref.hand->points[k].y) < 1e-4f, qPrintable(QString("format %1").arg(int(f))));
    }
  }
}

void TestHandLandmarker::tracking() {
  QImage img = load("handSrc.jpg");
  full_->resetTracking();
  DetectionResult first = full_->detectForVideo(img);
  QVERIFY(first.ok && first.hand);
  QVERIFY2(full_->isTracking(), "the hand found by palm detection is not followed");

  // The next frame is read from the tracked region and finds the same tips.
  DetectionResult second = full_->detectForVideo(img);
  QVERIFY(second.ok && second.hand);
  QVERIFY(full_->isTracking());
  const double tol = kTolerance * std::max(img.width(), img.height());
  QVERIFY(dist(px(second.hand->points[kThumbTip], img), QPointF(250, 18)) <= tol);
  QVERIFY(dist(px(second.hand->points[kIndexTip], img), QPointF(484, 140)) <= tol);

  // The hand leaves: tracking fails, palm detection finds nothing, tracking stops.
  QImage empty(img.size(), QImage::Format_RGB32);
  empty.fill(QColor(128, 128, 128));
  DetectionResult gone = full_->detectForVideo(empty);
  QVERIFY(gone.ok);
  QVERIFY(!gone.hand);
  QVERIFY(!full_->isTracking());

  // And comes back: found again by palm detection.
  DetectionResult back = full_->detectForVideo(img);
  QVERIFY(back.ok && back.hand);
  QVERIFY(full_->isTracking());

  // A frame of another size is not read through the old region.
  QImage small = load("Back_Projection_Theory0.jpg");
  DetectionResult other = full_->detectForVideo(small);
  QVERIFY(other.ok && other.hand);
  QVERIFY(dist(px(other.hand->points[kThumbTip], small), QPointF(11, 111)) <= kTolerance * 200);
}

QTEST_GUILESS_MAIN(TestHandLandmarker)
#include "test_hand_landmarker.moc"
