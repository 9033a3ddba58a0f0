// Speaking an answer reaches the sound server: with PulseAudio's null sink
// (scripts/test starts one), the assistant's answer opens a sink input while
// it is spoken, and the page goes back to ready when it ends.
#include <QProcess>
#include <QtTest>

#include "assistant_fixture.h"
#include "assistant_page.h"
#include "speech.h"

using namespace lunobe;
using namespace lunobe::assistant;

namespace {

constexpr int kWaitMs = 30000;  // bounds a hang only: the engine's start takes seconds

std::optional<QStringList> sinkInputs() {
  QProcess p;
  p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs"), QStringLiteral("short")});
  if (!p.waitForFinished(5000) || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class TestSpeechHeard : public QObject {
  Q_OBJECT

 private slots:
  void answerReachesTheSink();
};

void TestSpeechHeard::answerReachesTheSink() {
  if (!sinkInputs()) QSKIP("needs a PulseAudio server (scripts/test starts one with a null sink)");
  test::RootFixture f;
  AssistantPage page(f.root.get(), {});
  page.open();  // the engine starts while the page is shown
  SpeechEngine* engine = sharedSpeechEngine();
  QVERIFY(engine);
  QTRY_VERIFY_WITH_TIMEOUT(engine->status() != SpeechEngine::Status::loading, kWaitMs);
  QCOMPARE(int(engine->status()), int(SpeechEngine::Status::ready));
  QVERIFY2(page.speech()->canSpeak(), "no Chinese voice (speech-dispatcher-espeak-ng has Mandarin)");
  QCOMPARE(page.speechNotice(), QString());

  page.ask(QStringLiteral("你好"));
  QTRY_VERIFY_WITH_TIMEOUT(page.speaking(), kWaitMs);
  QCOMPARE(page.statusCaption(), QStringLiteral("RESPONDING"));
  QTRY_VERIFY_WITH_TIMEOUT(sinkInputs().value_or(QStringList()).size() > 0, kWaitMs);
  QTRY_VERIFY_WITH_TIMEOUT(!page.speaking(), kWaitMs);
  QCOMPARE(page.statusCaption(), QStringLiteral("SYSTEM READY"));
  QCOMPARE(page.coreState(), QStringLiteral("idle"));
}

QTEST_MAIN(TestSpeechHeard)
#include "test_speech_heard.moc"
