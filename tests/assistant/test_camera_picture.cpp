// The camera view's picture: the part of a frame that covers the view, the
// dimming of every pixel (whatever the frame's format or size), and frames
// that arrive while one is being turned into a picture replacing each other
// instead of queueing.
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

#include "camera_picture.h"

using namespace lunobe::assistant;

class TestCameraPicture : public QObject {
  Q_OBJECT

 private slots:
  void cover_data();
  void cover();
  void dimmed_data();
  void dimmed();
  void oddFrames_data();
  void oddFrames();
  void newestFrameOnly();
};

void TestCameraPicture::cover_data() {
  QTest::addColumn<QSizeF>("picture");
  QTest::addColumn<QSizeF>("view");
  QTest::addColumn<QRectF>("source");
  QTest::newRow("wide frame, window a little taller")
      << QSizeF(1280, 720) << QSizeF(1380, 860) << QRectF(62.3255813953, 0, 1155.3488372093, 720);
  QTest::newRow("same shape") << QSizeF(1280, 720) << QSizeF(640, 360) << QRectF(0, 0, 1280, 720);
  QTest::newRow("narrow window") << QSizeF(1280, 720) << QSizeF(420, 900) << QRectF(472, 0, 336, 720);
  QTest::newRow("tall frame, wide window")
      << QSizeF(480, 640) << QSizeF(1380, 860) << QRectF(0, 170.4347826087, 480, 299.1304347826);
  QTest::newRow("no frame") << QSizeF() << QSizeF(1380, 860) << QRectF();
  QTest::newRow("no view") << QSizeF(1280, 720) << QSizeF(0, 860) << QRectF();
}

void TestCameraPicture::cover() {
  QFETCH(QSizeF, picture);
  QFETCH(QSizeF, view);
  QFETCH(QRectF, source);
  const QRectF got = coverSource(picture, view);
  QVERIFY2(std::abs(got.x() - source.x()) < 1e-6 && std::abs(got.y() - source.y()) < 1e-6 &&
               std::abs(got.width() - source.width()) < 1e-6 && std::abs(got.height() - source.height()) < 1e-6,
           qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
}

void TestCameraPicture::dimmed_data() {
  QTest::addColumn<QColor>("in");
  QTest::addColumn<QColor>("out");
  // Saturation 0.78, then contrast 1.08, then brightness 0.72, each clamped.
  QTest::newRow("black stays black") << QColor(0, 0, 0) << QColor(0, 0, 0);
  QTest::newRow("white, dimmed") << QColor(255, 255, 255) << QColor(184, 184, 184);
  QTest::newRow("mid grey") << QColor(128, 128, 128) << QColor(92, 92, 92);
  QTest::newRow("red, less saturated") << QColor(255, 0, 0) << QColor(157, 2, 2);
  QTest::newRow("skin tone") << QColor(224, 172, 140) << QColor(159, 128, 108);
}

void TestCameraPicture::dimmed() {
  QFETCH(QColor, in);
  QFETCH(QColor, out);
  QImage frame(4, 3, QImage::Format_RGB32);
  frame.fill(in);
  const QImage got = dimmedPicture(frame);
  QCOMPARE(got.size(), frame.size());
  const QColor c = got.pixelColor(2, 1);
  QVERIFY2(std::abs(c.red() - out.red()) <= 1 && std::abs(c.green() - out.green()) <= 1 &&
               std::abs(c.blue() - out.blue()) <= 1,
           qPrintable(c.name()));
}

void TestCameraPicture::oddFrames_data() {
  QTest::addColumn<QImage>("frame");
  QImage grey(7, 5, QImage::Format_Grayscale8);
  grey.fill(200);
  QImage alpha(3, 9, QImage::Format_ARGB32);
  alpha.fill(QColor(10, 200, 30, 40));
  QImage indexed(5, 5, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  indexed.fill(1);
  QImage packed(1281, 1, QImage::Format_RGB888);
  packed.fill(Qt::blue);
  QImage one(1, 1, QImage::Format_RGB16);
  one.fill(Qt::yellow);
  QTest::newRow("grey") << grey;
  QTest::newRow("alpha") << alpha;
  QTest::newRow("palette") << indexed;
  QTest::newRow("one odd line") << packed;
  QTest::newRow("one pixel") << one;
  QTest::newRow("nothing") << QImage();
}

void TestCameraPicture::oddFrames() {
  QFETCH(QImage, frame);
  const QImage got = dimmedPicture(frame);
  QCOMPARE(got.isNull(), frame.isNull());
  if (frame.isNull()) return;
  QCOMPARE(got.size(), frame.size());
  QCOMPARE(got.format(), QImage::Format_RGB32);
}

// Ten frames in one turn: the first is turned into a picture, the nine that
// come while it is busy replace each other, and the last one is shown next.
void TestCameraPicture::newestFrameOnly() {
  CameraPicture picture;
  std::atomic<int> made{0};
  auto frame = [&made](int n) {
    return CameraFrame{quint64(n), [&made, n] {
                         ++made;
                         QImage img(8, 8, QImage::Format_RGB32);
                         img.fill(QColor(n * 20, 0, 0));
                         return img;
                       }};
  };
  QSignalSpy shown(&picture, &CameraPicture::pictureChanged);
  for (int n = 1; n <= 10; ++n) picture.offer(frame(n));
  QTRY_COMPARE(picture.framesShown(), 2);
  QCOMPARE(made.load(), 2);
  QCOMPARE(picture.picture().pixelColor(0, 0), dimmedPicture(frame(10).image()).pixelColor(0, 0));
  // A frame whose picture cannot be made shows nothing new.
  picture.offer(CameraFrame{11, [] { return QImage(); }});
  picture.offer(frame(12));
  QTRY_COMPARE(picture.framesShown(), 3);
  QCOMPARE(shown.count(), 3);
}

QTEST_MAIN(TestCameraPicture)
#include "test_camera_picture.moc"
