// The player with its real sound output (Qt Multimedia) on generated files,
// through the PulseAudio null sink that scripts/test starts: sound must reach
// the sink, not only the player's state change.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "player_fixture.h"

using namespace lunobe;
using namespace lunobe::test;

namespace {

constexpr int kWait = 8000;  // ms: generous, for a loaded 2-core machine

QString run(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(20000);
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool soundServerUp() {
  int code = -1;
  run("pactl", {"info"}, &code);
  return code == 0;
}

// The sink inputs of this process that are playing (not corked).
int playingStreamsOfThisProcess() {
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QStringList blocks = run("pactl", {"list", "sink-inputs"}).split("Sink Input #");
  int n = 0;
  for (const QString& b : blocks)
    if (b.contains("application.process.id = \"" + pid + "\"") && b.contains("Corked: no")) ++n;
  return n;
}

// The level of `ms` of what the null sink plays, in dB below full scale
// (-inf for silence). Timed by the samples, not the clock: on a busy machine
// the recorder may take a while to deliver its first ones.
double sinkLevelDb(int ms) {
  QProcess rec;
  rec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20"});
  if (!rec.waitForStarted(5000)) return -INFINITY;
  const qint64 wanted = qint64(44100) * 2 * 2 * ms / 1000;
  QByteArray raw;
  QElapsedTimer waited;
  waited.start();
  while (raw.size() < wanted && waited.elapsed() < 5000 + ms) {
    QTest::qWait(50);  // the player goes on meanwhile
    raw += rec.readAllStandardOutput();
  }
  rec.terminate();
  rec.waitForFinished(5000);
  raw += rec.readAllStandardOutput();
  const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
  const qsizetype n = raw.size() / 2;
  if (n == 0) return -INFINITY;
  double sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum += double(samples[i]) * samples[i];
  const double rms = std::sqrt(sum / n) / 32768.0;
  return rms > 0 ? 20 * std::log10(rms) : -INFINITY;
}

void sox(const QString& out, double seconds, int hz) {
  int code = -1;
  run("sox",
      {"-n", "-r", "44100", "-c", "2", out, "synth", QString::number(seconds), "sine", QString::number(hz), "gain",
       "-6"},
      &code);
  QVERIFY2(code == 0 && QFileInfo(out).size() > 0, qPrintable("sox could not write " + out));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

class TestRealAudio : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString a_, b_, c_;

  media::AudioOutputFactory realOutput() { return media::systemAudioOutput(QStringLiteral(LUNOBE_MUSIC_MODULE)); }

  double progress(PlayerFixture& f) { return f.music->progress(); }

 private slots:
  void initTestCase() {
    if (!soundServerUp()) {
      // scripts/test always starts one; only a bare run may go without.
      if (qEnvironmentVariableIsSet("LUNOBE_SERVICE_DIR")) QFAIL("no sound server under scripts/test");
      QSKIP("no PulseAudio server (run through scripts/test)");
    }
    if (QStandardPaths::findExecutable("sox").isEmpty()) QSKIP("sox is missing (scripts/setup --test)");
    a_ = dir_.filePath("一 tone.mp3");
    b_ = dir_.filePath("b.flac");
    c_ = dir_.filePath("c.ogg");
    sox(a_, 6, 440);
    sox(b_, 6, 550);
    sox(c_, 6, 660);
  }

  // Import, play, next, seeks from the floating window, the end of a track
  // in loop and in repeat-one.
  void playsThroughTheSink() {
    PlayerFixture f({}, realOutput());
    f.host.picked = {a_, b_, c_};
    QSignalSpy imported(f.music, &media::MusicControl::imported);
    f.music->onPickNative();
    QVERIFY(imported.wait(kWait));
    QCOMPARE(f.music->trackCount(), 3);
    QCOMPARE(f.music->track().value("title").toString(), QStringLiteral("一 tone"));
    QVERIFY(f.music->playing());
    QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(playingStreamsOfThisProcess() == 1, kWait);
    const double level = sinkLevelDb(600);
    QVERIFY2(level > -40, qPrintable(QString("sink level %1 dB").arg(level)));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(f.music->duration() - 6) < 0.2, kWait);
    QCOMPARE(f.key("lunobe-tracks-v2")[0]["duration"].is_number(), true);

    f.music->onNext();
    QCOMPARE(f.music->track().value("title").toString(), QStringLiteral("b"));
    QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2 && progress(f) < 3, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(f.music->duration() - 6) < 0.2, kWait);

    // Paused, so the position stands still while the seeks are compared.
    f.remote->onPlayPause();
    QTRY_VERIFY_WITH_TIMEOUT(!f.music->playing() && playingStreamsOfThisProcess() == 0, kWait);
    const double at = f.music->player()->outputPosition();
    f.remote->onSeek(at + 2);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(f.music->player()->outputPosition() - (at + 2)) < 0.15, kWait);
    f.remote->onSeek(at + 3);  // one second on: left alone
    settle();
    QTest::qWait(200);
    QVERIFY2(std::abs(f.music->player()->outputPosition() - (at + 2)) < 0.15,
             qPrintable(QString::number(f.music->player()->outputPosition())));

    // The end of a track in loop goes on to the next one.
    f.remote->onPlayPause();
    f.music->onSeek(5.3);
    QTRY_VERIFY_WITH_TIMEOUT(f.music->track().value("title").toString() == QStringLiteral("c"), kWait);
    QVERIFY(f.music->playing());
    QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2 && progress(f) < 3, kWait);

    // In repeat-one it plays again from the start.
    f.remote->onPlayMode("repeat-one");
    settle();
    bool nearEnd = false, again = false;
    connect(f.music, &media::MusicControl::progressChanged, this, [&] {
      if (progress(f) >= 5.3) nearEnd = true;
      // Any position well before the end once the end was near: it began
      // again (a loaded machine may report the first one late).
      if (nearEnd && progress(f) < 3) again = true;
    });
    f.music->onSeek(5.3);
    QTRY_VERIFY_WITH_TIMEOUT(again, kWait);
    QCOMPARE(f.music->track().value("title").toString(), QStringLiteral("c"));
    QVERIFY(f.music->playing());
    QTRY_VERIFY_WITH_TIMEOUT(playingStreamsOfThisProcess() == 1, kWait);
  }

  // A track chosen while the one before is still loading (just after an
  // end moved on to it) starts at its beginning, not where the track before
  // stood: it must not end at once.
  void choosingDuringALoadStartsAtTheBeginning() {
    PlayerFixture f({}, realOutput());
    f.host.picked = {a_, b_, c_};
    QSignalSpy imported(f.music, &media::MusicControl::imported);
    f.music->onPickNative();
    QVERIFY(imported.wait(kWait));
    const QString b = qs(f.key("lunobe-tracks-v2")[1]["id"]);
    for (int round = 0; round < 6; ++round) {
      f.music->onSelect(b);
      QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2, kWait);
      f.music->onSeek(5.3);
      QTRY_VERIFY_WITH_TIMEOUT(f.music->track().value("title").toString() == QStringLiteral("c"), kWait);
      f.music->onSelect(b);
      QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2, kWait);
      QCOMPARE(f.music->track().value("title").toString(), QStringLiteral("b"));
      QVERIFY2(progress(f) < 3, qPrintable(QString::number(progress(f))));
      QVERIFY(f.music->playing());
    }
  }

  // A bad file does not play, stays in the library, and the queue goes on.
  void badFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("not audio") << "text";
    QTest::newRow("truncated") << "truncated";
  }
  void badFiles() {
    QFETCH(QString, kind);
    const QString bad = dir_.filePath(kind + ".mp3");
    if (kind == "empty") writeBytes(bad, {});
    if (kind == "text") writeBytes(bad, "这不是音乐 — just some text\n");
    if (kind == "truncated") {
      QFile whole(a_);
      QVERIFY(whole.open(QIODevice::ReadOnly));
      writeBytes(bad, whole.read(whole.size() / 8));  // about 0.7 s left of 6 s
    }
    PlayerFixture f({}, realOutput());
    f.host.picked = {bad, b_};
    QSignalSpy imported(f.music, &media::MusicControl::imported);
    f.music->onPickNative();
    QVERIFY(imported.wait(kWait));
    if (kind == "truncated") {
      // What is there plays, and its end steps on.
      QTRY_VERIFY_WITH_TIMEOUT(f.music->track().value("title").toString() == QStringLiteral("b"), kWait);
      QVERIFY(f.music->playing());
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!f.music->playing(), kWait);
      QCOMPARE(f.music->trackCount(), 2);
      QCOMPARE(f.music->track().value("title").toString(), kind);
      f.music->onNext();
      QVERIFY(f.music->playing());
    }
    QTRY_VERIFY_WITH_TIMEOUT(progress(f) > 0.2, kWait);
    QVERIFY(f.music->playing());
    QTRY_VERIFY_WITH_TIMEOUT(playingStreamsOfThisProcess() == 1, kWait);
  }
};

QTEST_GUILESS_MAIN(TestRealAudio)
#include "test_real_audio.moc"
