// Model files that are missing, cut short, wrong or damaged are load errors
// with a message, never a crash; the reader stays inside the bytes it was given.
#include "model_check.h"
#include "vision/gesture.h"
#include "vision/hand_landmarker.h"
#include "vision/tflite_model.h"
#include "vision/xnn_net.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <random>

using namespace lunobe::vision;

namespace {

// Feeds broken model files to the code that reads them, both through the byte parser and through a
// landmarker created from a folder. initTestCase() records where the intact Full models are;
// brokenFolder() copies them into a temporary folder and spoils one, while truncated() and
// damaged() change bytes in memory, so the originals stay as they are. A refusal has to come with
// a message. environmentOverride() changes a variable of the whole process, which the other tests
// would see if it stayed set.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes a fresh copy on each call, so damaged() can overwrite bytes in one round without carrying
// them into the next.
std::vector<uint8_t> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }

bool write(const QString& path, const QByteArray& data) {
  QFile f(path);
  // A short write counts as failure. Empty data passes, as 0 bytes written equals size 0, and
  // leaves an empty file behind.
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace

class TestModelLoading : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void halfFloats_data();
  void halfFloats();
  void intactModels();
  void brokenFolder_data();
  void brokenFolder();
  void environmentOverride();
  void truncated_data();
  void truncated();
  void damaged_data();
  void damaged();

 private:
  QString palmPath_, landmarkPath_;
};

void TestModelLoading::initTestCase() {
  REQUIRE_MODELS();
  QDir dir(modelDirectory());
  palmPath_ = dir.filePath(palmModelFile(ModelVariant::Full));
  landmarkPath_ = dir.filePath(landmarkModelFile(ModelVariant::Full));
}

void TestModelLoading::halfFloats_data() {
  QTest::addColumn<int>("bits");
  QTest::addColumn<float>("value");
  QTest::newRow("one") << 0x3c00 << 1.0f;
  QTest::newRow("minus two") << 0xc000 << -2.0f;
  // Exponent bits 30 and fraction 1023: 2^15 × (1 + 1023/1024) = 65504. The next pattern up,
  // 0x7c00, is already infinity.
  QTest::newRow("largest") << 0x7bff << 65504.0f;
  QTest::newRow("smallest normal") << 0x0400 << 6.103515625e-05f;
  QTest::newRow("smallest subnormal") << 0x0001 << 5.9604644775390625e-08f;
  // With exponent bits 0 there is no implied leading one: 1023 × 2^-24, just below the smallest
  // normal value, 2^-14.
  QTest::newRow("largest subnormal") << 0x03ff << 6.097555160522461e-05f;
  QTest::newRow("minus zero") << 0x8000 << -0.0f;
  QTest::newRow("infinity") << 0x7c00 << std::numeric_limits<float>::infinity();
}

void TestModelLoading::halfFloats() {
  QFETCH(int, bits);
  QFETCH(float, value);
  float got = halfToFloat(uint16_t(bits));
  QCOMPARE(got, value);
  // Minus zero equals plus zero in the comparison above, so a lost sign would show only here.
  QCOMPARE(std::signbit(got), std::signbit(value));
}

void TestModelLoading::intactModels() {
  // Each model reads with the shapes the pipeline relies on.
  for (ModelVariant v : {ModelVariant::Full, ModelVariant::Lite}) {
    QDir dir(modelDirectory());
    for (const QString& name : {palmModelFile(v), landmarkModelFile(v)}) {
      TfliteModel m;
      std::string err;
      QVERIFY2(loadTflite(dir.filePath(name).toStdString(), &m, &err), err.c_str());
      QCOMPARE(m.version, 3u);
      QCOMPARE(m.inputs.size(), size_t(1));
      const bool palm = name.startsWith("palm");
      // Batch, height, width, colour channels: one square RGB picture, 192 pixels wide for the
      // palm model and 224 for the landmark model.
      QCOMPARE(m.tensors[size_t(m.inputs[0])].shape,
               palm ? std::vector<int32_t>({1, 192, 192, 3}) : std::vector<int32_t>({1, 224, 224, 3}));
      QCOMPARE(m.outputs.size(), palm ? size_t(2) : size_t(4));
    }
  }
}

void TestModelLoading::brokenFolder_data() {
  QTest::addColumn<QString>("which");  // palm or landmark
  QTest::addColumn<QString>("damage");
  for (const char* which : {"palm", "landmark"}) {
    for (const char* damage :
         {"missing", "empty", "cut in half", "cut to 1000 bytes", "a JPEG picture", "the other model", "a directory"})
      QTest::addRow("%s %s", which, damage) << QString(which) << QString(damage);
  }
}

void TestModelLoading::brokenFolder() {
  QFETCH(QString, which);
  QFETCH(QString, damage);
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  const QString palm = tmp.filePath(palmModelFile(ModelVariant::Full));
  const QString landmark = tmp.filePath(landmarkModelFile(ModelVariant::Full));
  QVERIFY(QFile::copy(palmPath_, palm));
  QVERIFY(QFile::copy(landmarkPath_, landmark));
  const QString target = which == "palm" ? palm : landmark;
  const QString other = which == "palm" ? landmarkPath_ : palmPath_;
  QByteArray original = readAll(target);
  // The name must be free for every kind of damage, because QFile::copy() does not overwrite and
  // mkdir() fails on an existing file. "missing" matches none of the branches below and stays at
  // this point.
  QVERIFY(QFile::remove(target));
  if (damage == "empty") QVERIFY(write(target, {}));
  if (damage == "cut in half") QVERIFY(write(target, original.left(original.size() / 2)));
  if (damage == "cut to 1000 bytes") QVERIFY(write(target, original.left(1000)));
  if (damage == "a JPEG picture") QVERIFY(QFile::copy(fixture("handSrc.jpg"), target));
  if (damage == "the other model") QVERIFY(QFile::copy(other, target));
  if (damage == "a directory") QVERIFY(QDir().mkdir(target));

  HandLandmarkerOptions options;
  options.modelDir = tmp.path();
  QString error;
  // Also an expectation: Qt Test fails the test if the warning never comes. It has to be set
  // before create() is called.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("hand landmarker unavailable"));
  auto lm = HandLandmarker::create(options, &error);
  QVERIFY(!lm);
  // The message must name the spoiled file, not its intact neighbour, even when the content is a
  // valid model in the wrong place.
  QVERIFY2(error.contains(QFileInfo(target).fileName()), qPrintable(error));
  QCOMPARE(HandLandmarker::liveCount(), 0);
  // The camera view shows this instead of gestures.
  QCOMPARE(gestureStatusText(GestureState::unavailable, false), QString::fromUtf16(kGestureUnavailableText));
}

void TestModelLoading::environmentOverride() {
  QTemporaryDir tmp;
  qputenv("LUNOBE_MODEL_DIR", tmp.path().toUtf8());
  QCOMPARE(modelDirectory(), tmp.path());
  QString error;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("hand landmarker unavailable"));
  auto lm = HandLandmarker::create({}, &error);
  // Taken back before the checks on the result, because a failing QVERIFY returns at once and
  // would leave the variable set for the tests that follow.
  qunsetenv("LUNOBE_MODEL_DIR");
  QVERIFY(!lm);
  QVERIFY2(error.contains(tmp.path()), qPrintable(error));
}

void TestModelLoading::truncated_data() {
  QTest::addColumn<int>("length");  // negative: that many bytes off the end
  for (int n : {0, 3, 4, 7, 8, 12, 16, 24, 32, 64, 256, 4096, 65536, 1 << 20, -4096, -16}) QTest::addRow("%d", n) << n;
}

void TestModelLoading::truncated() {
  QFETCH(int, length);
  QByteArray all = readAll(palmPath_);
  QVERIFY(!all.isEmpty());
  // Positive lengths must be below the file's size, 1 MiB being the largest: left() returns
  // everything when asked for more, and an intact model would parse. A length of -16 drops the
  // last 16 bytes.
  QByteArray cut = all.left(length >= 0 ? length : all.size() + length);
  TfliteModel m;
  std::string err;
  QVERIFY(!parseTflite(bytesOf(cut), &m, &err));
  QVERIFY(!err.empty());
  QVERIFY(m.tensors.empty());
}

void TestModelLoading::damaged_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("palm") << QStringLiteral("palm");
  QTest::newRow("landmark") << QStringLiteral("landmark");
}

void TestModelLoading::damaged() {
  // Random bytes overwritten where the file's tables are (its first kilobyte
  // and, as the converter writes them, its last 72 KiB): whatever the reader
  // accepts must also be safe to hand to the net builder and to run.
  QFETCH(QString, model);
  const QByteArray all = readAll(model == "palm" ? palmPath_ : landmarkPath_);
  QVERIFY(all.size() > 100000);
  // Fixed seeds give the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(model == "palm" ? 1207 : 2113);
  const uint32_t head = 1024, tail = 72 * 1024;
  ThreadPool pool(1);
  int rejected = 0, refused = 0, built = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> bytes = bytesOf(all);
    int flips = 1 + int(rng() % 4);
    for (int k = 0; k < flips; ++k) {
      uint32_t r = rng() % (head + tail);
      // The first 1024 values of r address the head, the other 73728 the tail: r = 1500 becomes
      // byte 476 of the last 72 KiB. The size check above keeps the two areas apart and the
      // subtraction from wrapping.
      size_t at = r < head ? r : bytes.size() - tail + (r - head);
      bytes[at] = uint8_t(rng());
    }
    TfliteModel m;
    std::string err;
    if (!parseTflite(bytes, &m, &err)) {
      QVERIFY(!err.empty());
      ++rejected;
      continue;
    }
    // Later rounds still go through the reader; only the first 40 models it accepts are built.
    if (built + refused >= 40) continue;  // building is the slow part
    auto net = XnnNet::create(m, &pool, &err);
    if (net) {
      QVERIFY(net->run());
      ++built;
    } else {
      QVERIFY(!err.empty());
      ++refused;
    }
  }
  qInfo("damaged %s files: %d rejected by the reader, %d refused by the builder, %d built", qPrintable(model), rejected,
        refused, built);
  // Without a single rejection the overwritten bytes would have missed everything the reader
  // checks, and the test would prove little.
  QVERIFY(rejected > 0);
}

QTEST_GUILESS_MAIN(TestModelLoading)
#include "test_model_loading.moc"
