// lunobe-hands: one JSON line per picture, in that picture's pixels; an
// unreadable file gives an error line and a failing exit status.
#include "model_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the hands tool as a child process and checks what it prints and how it exits. Each test
// passes picture paths to run(), which waits for the process, then keeps its exit code, its
// standard error and one JSON object per non-empty output line. The tests expect status 0 when the
// pictures could be read, 1 when one of them could not, and 2 with no output lines when the models
// are missing.
class TestHandsTool : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { REQUIRE_MODELS(); }
  void linesPerPicture();
  void unreadableFile();
  void withoutModels();
};

namespace {

struct Run {
  // Stays -1 when the tool does not finish in time, so a hang cannot pass for success.
  int exitCode = -1;
  QList<QJsonObject> lines;
  QByteArray err;
};

Run run(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(LUNOBE_HANDS_TOOL), args);
  Run r;
  if (!p.waitForFinished(120000)) return r;
  r.exitCode = p.exitCode();
  r.err = p.readAllStandardError();
  // Text that is not a JSON object becomes an empty object but still counts as a line, so the size
  // checks notice stray output.
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) r.lines << QJsonDocument::fromJson(line).object();
  return r;
}

}  // namespace

void TestHandsTool::linesPerPicture() {
  Run r = run({fixture("handSrc.jpg"), fixture("pose_1.jpg")});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.lines.size(), 2);
  QCOMPARE(r.lines[0]["image"].toString(), fixture("handSrc.jpg"));
  QJsonObject hand = r.lines[0]["hand"].toObject();
  QJsonArray all = hand["landmarks"].toArray();
  QCOMPARE(all.size(), 21);
  for (const QJsonValue& p : all) QCOMPARE(p.toArray().size(), 3);
  // The tips are landmarks 4 and 8, in pixels of the 640 × 480 picture.
  QCOMPARE(hand["thumbTip"].toArray()[0].toDouble(), all[4].toArray()[0].toDouble());
  QCOMPARE(hand["thumbTip"].toArray()[1].toDouble(), all[4].toArray()[1].toDouble());
  QCOMPARE(hand["indexTip"].toArray()[0].toDouble(), all[8].toArray()[0].toDouble());
  QVERIFY(qAbs(hand["indexTip"].toArray()[0].toDouble() - 484) < 32);
  QVERIFY(qAbs(hand["indexTip"].toArray()[1].toDouble() - 140) < 32);
  QCOMPARE(r.lines[1]["image"].toString(), fixture("pose_1.jpg"));
  // Has to come before the null check: indexing a non-const QJsonObject inserts a missing key as
  // null, so a line without "hand" would pass that check.
  QVERIFY(r.lines[1].contains("hand"));
  QVERIFY(r.lines[1]["hand"].isNull());
}

void TestHandsTool::unreadableFile() {
  QTemporaryDir tmp;
  const QString missing = tmp.filePath("nope.jpg");
  Run r = run({missing, fixture("handSrc.jpg")});
  QCOMPARE(r.exitCode, 1);
  QCOMPARE(r.lines.size(), 2);
  QCOMPARE(r.lines[0]["image"].toString(), missing);
  QVERIFY(!r.lines[0]["error"].toString().isEmpty());
  QVERIFY(r.lines[1]["hand"].isObject());  // the others are still read
}

void TestHandsTool::withoutModels() {
  QTemporaryDir tmp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Changes the child's environment only; this process keeps its own model folder.
  env.insert("LUNOBE_MODEL_DIR", tmp.path());
  Run r = run({fixture("handSrc.jpg")}, env);
  QCOMPARE(r.exitCode, 2);
  QVERIFY(r.lines.isEmpty());
  QVERIFY2(r.err.contains("palm_detection_full.tflite"), r.err.constData());
}

QTEST_GUILESS_MAIN(TestHandsTool)
#include "test_hands_tool.moc"
