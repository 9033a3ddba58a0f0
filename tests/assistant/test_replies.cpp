// The assistant's reply rules and its page: order of the rules, what each
// reads, the conversation, the voice button, the name field, speaking and the
// core's state, and what closing the page stops.
#include <QSignalSpy>
#include <QtTest>

#include "assistant.h"
#include "assistant_fixture.h"
#include "assistant_page.h"
#include "companion_root.h"
#include "page_registry.h"
#include "root_registry.h"
#include "recognition.h"
#include "reply_rules.h"
#include "speech.h"

using namespace lunobe;
using namespace lunobe::assistant;
using lunobe::test::J;

namespace {

// The fixed answers are written out in full, so a change of wording in the reply rules has to be
// made here too.
const QString kNoWeather = QStringLiteral("天气还没有连接。你可以先在设置里开启实时天气并选择位置。");
const QString kAllDone = QStringLiteral("今天的待办已经全部完成，可以安心休息一下。");
const QString kFocusIdle = QStringLiteral("我已经为你准备好专注计时，点击下方“开始专注”即可开始。");
// The answer when no rule word matches, whatever the to-dos, focus or weather hold.
const QString kDefault = QStringLiteral(
    "这是本地助手原型。目前我能读取Lunobe里的待办、专注状态与实时天气；接入模型 API 后，就能继续处理更开放的问题。");

// Six records, five of them open. An answer that lists to-dos counts 5 and names the first three
// open ones in list order: 甲, 乙, 丙. The finished record at the front must use up neither the count
// nor one of the three places.
Json fiveOpen() {
  // One done among them, first in the list, and one of another day: all open ones count.
  return J(R"([{"title":"已完成","completed":true},{"title":"甲"},{"title":"乙","planDate":"2020-01-01"},
              {"title":"丙"},{"title":"丁"},{"title":"戊"}])");
}

// Stands in for speech recognition without a microphone. start() and stop() only count their
// calls, and a test plays the result itself through hear().
class FakeRecognizer : public SpeechRecognizer {
 public:
  int starts = 0, stops = 0;
  void start() override { ++starts; }
  void stop() override { ++stops; }
  // Plays one whole recognition: the text first, then the end. Both signals go out even for an
  // empty text, so a test can check that listening stops although nothing was asked.
  void hear(const QString& text) {
    emit recognized(text);
    emit ended();
  }
};

}  // namespace

// Test columns hold their values in a QVariant, so Json and the voice list must be known to Qt's
// meta-type system before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(lunobe::Json)
Q_DECLARE_METATYPE(QList<lunobe::assistant::VoiceInfo>)

class TestReplies : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a _data slot with the slot of the same name and runs the latter once for each
  // row. Renaming one without the other breaks the pairing.
  void rules_data();
  void rules();
  void longQuestion();
  void voiceChoice_data();
  void voiceChoice();
  void rateAndPitch();
  void conversation();
  void voiceWithoutRecognition();
  void recognition();
  void nameField();
  void speakingState();
  void speechNotices_data();
  void speechNotices();
  void quickActions();
  void closeStopsEverything();
  void attachedToTheMainWindowOnly();
};

// Each row is a question plus the whole state the rules may read. Several rows hold words of two
// rules at once, and the expected answer then shows which rule is asked first.
void TestReplies::rules_data() {
  QTest::addColumn<QString>("question");
  QTest::addColumn<Json>("todos");
  QTest::addColumn<Json>("focus");
  QTest::addColumn<Json>("weather");
  QTest::addColumn<QString>("answer");

  const Json none = Json::array();
  // Focus states go through repairFocus, so the rules get the repaired form rather than the sparse
  // literals written here.
  const Json idle = repairFocus(Json::object());
  const Json running = repairFocus(J(R"({"running":true,"mode":"focus","endAt":1})"));
  const Json resting = repairFocus(J(R"({"running":true,"mode":"break","endAt":1})"));
  // Both temperatures end in a half to pin the rounding: halves go up, so 21.5 reads 22, and -0.5
  // reads 0, neither -1 nor "-0".
  const Json weather =
      J(R"({"label":"杭州","condition":"晴间多云","temperature":21.5,"apparentTemperature":-0.5,"humidity":63,
            "weatherCode":2,"updatedAt":"2024-05-12T01:00:00.000Z"})");
  const Json null(nullptr);

  // 今天 alone leads to the to-do answer, as a later row shows, and five to-dos are open here. The
  // weather answer therefore proves that the weather rule comes before the to-do rule.
  QTest::newRow("weather first, even with 今天")
      << "今天天气怎么样" << fiveOpen() << idle << weather << "杭州现在晴间多云，22度，体感0度，湿度63%。";
  QTest::newRow("温度") << "温度" << none << idle << weather << "杭州现在晴间多云，22度，体感0度，湿度63%。";
  QTest::newRow("no snapshot") << "天气" << none << idle << null << kNoWeather;
  // An object with a label but no readings must be treated like no snapshot at all, not turned
  // into a sentence with gaps.
  QTest::newRow("snapshot that is not one") << "天气" << none << idle << J(R"({"label":"x"})") << kNoWeather;
  QTest::newRow("five open name three") << "今天有什么待办" << fiveOpen() << idle << null
                                        << "今天还有 5 项待办。优先看这几项：甲、乙、丙。";
  // The question holds 今天 and 专注 while a focus timer is running, yet the to-dos are answered:
  // their rule comes before the focus rule.
  QTest::newRow("to-dos before focus") << "今天专注吗" << fiveOpen() << running << null
                                       << "今天还有 5 项待办。优先看这几项：甲、乙、丙。";
  QTest::newRow("one open") << "任务" << J(R"([{"title":"独一"}])") << idle << null
                            << "今天还有 1 项待办。优先看这几项：独一。";
  QTest::newRow("all done") << "待办" << J(R"([{"title":"a","completed":true}])") << idle << null << kAllDone;
  // An empty list gets the same answer as a list in which everything is done.
  QTest::newRow("empty list") << "待办" << none << idle << null << kAllDone;
  QTest::newRow("focus idle") << "开始番茄" << none << idle << null << kFocusIdle;
  QTest::newRow("focus running") << "计时" << none << running << null << "专注计时正在进行。当前阶段是专注。";
  QTest::newRow("break running") << "专注" << none << resting << null << "专注计时正在进行。当前阶段是休息。";
  QTest::newRow("hello in capitals") << "HELLO there" << none << idle << null
                                     << "我在。小助已就绪，今天也会安静地协助你。";
  QTest::newRow("hello mixed") << "hElLo" << none << idle << null << "我在。小助已就绪，今天也会安静地协助你。";
  QTest::newRow("在吗") << "在吗" << none << idle << null << "我在。小助已就绪，今天也会安静地协助你。";
  // All the state is filled in, but the question has no rule word, so none of it may show in the
  // answer.
  QTest::newRow("default") << "讲个笑话" << fiveOpen() << running << weather << kDefault;
  // The greeting must appear as an unbroken word; a space inside it is enough to miss the rule.
  QTest::newRow("almost hello") << "hell o" << none << idle << null << kDefault;
}

// The to-dos are repaired here rather than in the rows, so the rows can stay short. The name 小助
// differs from the default one, which shows that the greeting uses the name it is given.
void TestReplies::rules() {
  QFETCH(QString, question);
  QFETCH(Json, todos);
  QFETCH(Json, focus);
  QFETCH(Json, weather);
  QFETCH(QString, answer);
  QCOMPARE(replyTo(question, {RecordList::of(repairTodos(todos)), focus, weather, QStringLiteral("小助")}), answer);
}

void TestReplies::longQuestion() {
  // 100,000 characters with the greeting at the very end, and without any rule word.
  const RecordList none;
  const Json focus = repairFocus(Json::object()), weather(nullptr);
  // 99,995 filler characters plus the five of HeLLo make 100,000. The match has to search the
  // whole text, ignoring case, and not just its beginning.
  QString q = QString(99995, QChar(u'字')) + QStringLiteral("HeLLo");
  QCOMPARE(replyTo(q, {none, focus, weather, QStringLiteral("贾维斯")}),
           QStringLiteral("我在。贾维斯已就绪，今天也会安静地协助你。"));
  test::RootFixture f;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(nullptr);
  page.ask(QString(100000, QChar(u'问')));
  // Three rows: the greeting, the question and the reply. The question must be kept at its full
  // length.
  QCOMPARE(page.messages()->rowCount(), 3);
  QCOMPARE(page.messages()->messages()[1].text.size(), 100000);
  QCOMPARE(page.messages()->messages()[2].text, kDefault);
}

// The chosen column is an index into the row's voice list; -1 stands for no voice, which
// voiceChoice() gets from the empty optional.
void TestReplies::voiceChoice_data() {
  QTest::addColumn<QList<VoiceInfo>>("voices");
  QTest::addColumn<int>("chosen");
  using V = VoiceInfo;
  // The preferred voice wins over an earlier Chinese one, and the language tag is compared without
  // regard to case: ZH-cn counts as zh-CN.
  QTest::newRow("microsoft zh-CN over an earlier zh")
      << QList<V>{{"Kangkang", "zh-CN"}, {"Microsoft Huihui", "ZH-cn"}} << 1;
  QTest::newRow("google counts too") << QList<V>{{"x", "zh-TW"}, {"GOOGLE 普通话", "zh-CN"}} << 1;
  QTest::newRow("any zh") << QList<V>{{"English", "en-US"}, {"Tingting", "zh-TW"}} << 1;
  // The maker's name counts only together with zh-CN. Index 0 has the name but speaks English, so
  // the choice falls to the plain zh voice at index 1.
  QTest::newRow("microsoft without zh-CN is not preferred")
      << QList<V>{{"Microsoft David", "en-US"}, {"Hanhan", "zh-HK"}} << 1;
  // The tag C says nothing about the language, so the voice's name has to decide. Index 1 is
  // Cantonese, index 2 carries a + variant and index 3 is Hakka, which leaves index 4.
  QTest::newRow("speech-dispatcher: Mandarin under C, no variant")
      << QList<V>{{"English (Great Britain)", "en-GB"},
                  {"Chinese (Cantonese, latin as Jyutping)", "yue-HK"},
                  {"Chinese (Mandarin, latin as Pinyin)+grandma", "C"},
                  {"Hakka Chinese", "C"},
                  {"Chinese (Mandarin, latin as English)", "C"}}
      << 4;
  QTest::newRow("none speaks Chinese") << QList<V>{{"English", "en-US"}, {"Deutsch", "de-DE"}} << -1;
  QTest::newRow("no voices") << QList<V>{} << -1;
}

void TestReplies::voiceChoice() {
  QFETCH(QList<VoiceInfo>, voices);
  QFETCH(int, chosen);
  QCOMPARE(chooseVoice(voices).value_or(-1), chosen);
}

void TestReplies::rateAndPitch() {
  // Rate is a speed factor: -1 half, 0 normal, 1 double; pitch moves linearly.
  QCOMPARE(engineRate(1), 0.0);
  // The rate scale is logarithmic: halving and doubling lie equally far from 0. A factor of 10
  // would land beyond 3 on a base-two scale and is held at 1.
  QCOMPARE(engineRate(0.5), -1.0);
  QCOMPARE(engineRate(2), 1.0);
  QCOMPARE(engineRate(10), 1.0);
  // The expected value is rounded to four digits, so it needs a tolerance far wider than
  // QCOMPARE's. On a base-two scale, -0.1203 corresponds to a factor of about 0.92.
  QVERIFY(qAbs(engineRate(kSpeechRate) - (-0.1203)) < 1e-3);
  QVERIFY(qAbs(enginePitch(kSpeechPitch) - (-0.22)) < 1e-9);
  QCOMPARE(enginePitch(1), 0.0);
  QCOMPARE(enginePitch(3), 1.0);
}

void TestReplies::conversation() {
  // Message ids come from the clock, so time is held still for this test to make them predictable.
  FixedClock clock(1715480000000);
  ScopedClock scoped(clock);
  test::RootFixture f;
  f.todos()->set(repairTodos(fiveOpen()));
  test::FakeSpeechEngine engine;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  MessageModel* m = page.messages();
  QCOMPARE(m->rowCount(), 1);
  QCOMPARE(m->messages()[0].id, 1.0);
  QCOMPARE(m->messages()[0].text, QString::fromUtf16(kGreeting));

  page.setInput(QStringLiteral("   \u3000 "));
  page.send();  // blank: nothing added, nothing spoken
  QCOMPARE(m->rowCount(), 1);
  QVERIFY(engine.said.empty());

  QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
  page.setInput(QStringLiteral("  今天有什么待办 "));
  page.send();
  QCOMPARE(m->rowCount(), 3);
  // Question and reply arrive in a single insertion: the count goes from 1 to 3 with one
  // rowsInserted signal. Adding them one by one would fail here.
  QCOMPARE(inserted.size(), 1);  // by row, not a reset
  QCOMPARE(m->messages()[1].text, QStringLiteral("今天有什么待办"));
  QVERIFY(m->messages()[1].user);
  // The question takes the clock's milliseconds as its id and the reply the next number, so the
  // two stay distinct although the clock does not move. Both values are small enough for a double
  // to hold exactly.
  QCOMPARE(m->messages()[1].id, 1715480000000.0);
  QCOMPARE(m->messages()[2].id, 1715480000001.0);
  QCOMPARE(m->data(m->index(2), MessageModel::SpeakerRole).toString(), QStringLiteral("贾维斯"));
  QCOMPARE(m->data(m->index(1), MessageModel::SpeakerRole).toString(), QStringLiteral("我"));
  QCOMPARE(page.input(), QString());
  QCOMPARE(engine.said.size(), size_t(1));
  QCOMPARE(engine.said[0].text, m->messages()[2].text);

  // Cleared completely: the greeting does not come back; the next question starts anew.
  page.clearConversation();
  QCOMPARE(m->rowCount(), 0);
  page.ask(QStringLiteral("你好"));
  // Two rows, not three: the question and its reply, without a greeting in front.
  QCOMPARE(m->rowCount(), 2);
  QCOMPARE(m->messages()[0].text, QStringLiteral("你好"));
}

// No recognizer is set. Pressing the voice button then adds a message from the assistant, which is
// also spoken, and the page never stays in the listening state.
void TestReplies::voiceWithoutRecognition() {
  test::RootFixture f;
  test::FakeSpeechEngine engine;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  page.voice();
  QCOMPARE(page.messages()->rowCount(), 2);
  QVERIFY(!page.messages()->messages()[1].user);
  QCOMPARE(page.messages()->messages()[1].text, QString::fromUtf16(kNoRecognitionText));
  QVERIFY(!page.listening());
  QCOMPARE(engine.said.size(), size_t(1));
}

void TestReplies::recognition() {
  test::RootFixture f;
  test::FakeSpeechEngine engine;
  // Engine and recognizer are declared before the page, so they are destroyed after it and the
  // page's pointers to them stay valid for its whole life.
  FakeRecognizer rec;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  page.setRecognizer(&rec);
  page.voice();
  QVERIFY(page.listening());
  QCOMPARE(page.coreState(), QStringLiteral("listening"));
  QCOMPARE(page.statusCaption(), QStringLiteral("LISTENING"));
  // The recognized text goes through the same path as a typed question: question and reply join
  // the greeting, which makes three rows.
  rec.hear(QStringLiteral("在吗"));
  QVERIFY(!page.listening());
  QCOMPARE(page.messages()->rowCount(), 3);
  QCOMPARE(page.messages()->messages()[1].text, QStringLiteral("在吗"));
  // An empty result asks nothing; every press starts a new recognition.
  page.voice();
  rec.hear(QString());
  QCOMPARE(page.messages()->rowCount(), 3);
  QCOMPARE(rec.starts, 2);
}

void TestReplies::nameField() {
  test::RootFixture f;
  AssistantPage page(f.root.get(), {});
  QSignalSpy names(&page, &AssistantPage::nameChanged);
  QCOMPARE(page.conversationTitle(), QStringLiteral("与 贾维斯 对话"));
  // editName returns the text the field should show and stores it at once; title, placeholder and
  // the speaker of messages already in the list follow the new name.
  QCOMPARE(page.editName(QStringLiteral("星")), QStringLiteral("星"));
  QCOMPARE(qs(f.settings()->value()["assistantName"]), QStringLiteral("星"));
  QCOMPARE(page.conversationTitle(), QStringLiteral("与 星 对话"));
  QCOMPARE(page.inputPlaceholder(), QStringLiteral("问星关于今天的安排…"));
  QCOMPARE(page.messages()->data(page.messages()->index(0), MessageModel::SpeakerRole).toString(),
           QStringLiteral("星"));
  QVERIFY(names.size() >= 1);
  // A seventeenth unit is refused.
  const QString sixteen = QStringLiteral("一二三四五六七八九十一二三四五六");
  // Seventeen characters go in and the first sixteen come back. The excess is cut off; the edit
  // does not fall back to the earlier name 星.
  QCOMPARE(page.editName(sixteen + QStringLiteral("七")), sixteen);
  QCOMPARE(qs(f.settings()->value()["assistantName"]), sixteen);
  // Cleared and left: the default comes back.
  page.editName(QString());
  // Leaving the field trims the name, and a blank one becomes the default. Spaces inside are kept:
  // " 小 星 " turns into "小 星".
  QCOMPARE(page.finishName(QStringLiteral("  ")), QStringLiteral("贾维斯"));
  QCOMPARE(qs(f.settings()->value()["assistantName"]), QStringLiteral("贾维斯"));
  QCOMPARE(page.finishName(QStringLiteral(" 小 星 ")), QStringLiteral("小 星"));
}

void TestReplies::speakingState() {
  test::RootFixture f;
  test::FakeSpeechEngine engine;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  QSignalSpy core(&page, &AssistantPage::coreStateChanged);
  page.ask(QStringLiteral("你好"));
  QCOMPARE(engine.said.size(), size_t(1));
  // Kept as a copy, because the next question adds to said while this id is still needed for the
  // late end signal.
  const Utterance first = engine.said[0];
  QCOMPARE(first.voice, 1);  // the zh-CN voice
  QCOMPARE(first.rate, engineRate(kSpeechRate));
  QCOMPARE(first.pitch, enginePitch(kSpeechPitch));
  // Handing over an utterance is not yet speaking: the caption changes only when the engine
  // reports that it has started.
  QCOMPARE(page.statusCaption(), QStringLiteral("SYSTEM READY"));
  emit engine.started(first.id);
  QVERIFY(page.speaking());
  QCOMPARE(page.coreState(), QStringLiteral("speaking"));
  QCOMPARE(page.statusCaption(), QStringLiteral("RESPONDING"));
  QVERIFY(page.waveMoving());

  // A new answer cancels the first: the first one's late end changes nothing.
  page.ask(QStringLiteral("天气"));
  const Utterance second = engine.said[1];
  emit engine.started(second.id);
  // This end belongs to the cancelled utterance and arrives while the second is being spoken. The
  // page has to compare ids, or it would show itself as ready in the middle of an answer.
  emit engine.ended(first.id);
  QVERIFY(page.speaking());
  emit engine.ended(second.id);
  QVERIFY(!page.speaking());
  QCOMPARE(page.statusCaption(), QStringLiteral("SYSTEM READY"));
  QVERIFY(core.size() >= 2);
}

// The spoken column is the number of utterances expected after two questions: one if the engine
// can speak Chinese, otherwise none, with a notice shown instead.
void TestReplies::speechNotices_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("chinese");
  QTest::addColumn<QString>("notice");
  QTest::addColumn<int>("spoken");
  QTest::newRow("ready") << int(SpeechEngine::Status::ready) << true << QString() << 1;
  QTest::newRow("no Chinese voice") << int(SpeechEngine::Status::ready) << false
                                    << QStringLiteral("当前系统没有中文语音，回答只以文字显示。") << 0;
  QTest::newRow("no engine") << int(SpeechEngine::Status::missing) << true
                             << QStringLiteral("当前系统没有提供语音播报能力，回答只以文字显示。") << 0;
}

void TestReplies::speechNotices() {
  QFETCH(int, status);
  QFETCH(bool, chinese);
  QFETCH(QString, notice);
  QFETCH(int, spoken);
  test::RootFixture f;
  test::FakeSpeechEngine engine;
  // The engine is put into its loading state, and its voices replaced if needed, before the page
  // gets it, so the page never sees it ready too early.
  engine.status_ = SpeechEngine::Status::loading;
  if (!chinese) engine.voices_ = {{"English", "en-US"}};
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  page.open();
  QCOMPARE(page.speechNotice(), QString());
  // Asked while the engine starts: spoken (the latest only) once it is ready.
  page.ask(QStringLiteral("早"));
  page.ask(QStringLiteral("你好"));
  QVERIFY(engine.said.empty());
  engine.becomes(SpeechEngine::Status(status));
  QCOMPARE(page.speechNotice(), notice);
  QCOMPARE(int(engine.said.size()), spoken);
  // The text is the answer to 你好, the second question; the answer to the first was replaced while
  // waiting.
  if (spoken) QCOMPARE(engine.said[0].text, QStringLiteral("我在。贾维斯已就绪，今天也会安静地协助你。"));
  // The page stays usable.
  QCOMPARE(page.messages()->rowCount(), 5);
}

void TestReplies::quickActions() {
  test::RootFixture f;
  int toggles = 0;
  // The page does not switch the timer itself but calls the function it was given, so the test can
  // count the calls.
  AssistantPage page(f.root.get(), [&] { ++toggles; });
  page.setSpeechEngine(nullptr);
  QCOMPARE(page.focusLabel(), QStringLiteral("开始专注"));
  QCOMPARE(page.focusIcon(), QStringLiteral("timer"));
  QSignalSpy workspace(&page, &AssistantPage::workspaceChanged);
  // The focus state is changed from outside the page; label, icon and panel line must follow the
  // stored value without the page being reopened.
  f.focus()->set(repairFocus(J(R"({"running":true,"endAt":1})")));
  QVERIFY(workspace.size() >= 1);
  QCOMPARE(page.focusLabel(), QStringLiteral("暂停专注"));
  QCOMPARE(page.focusIcon(), QStringLiteral("pause"));
  QCOMPARE(page.panelFocusLine(), QStringLiteral("专注计时运行中"));
  page.toggleFocus();
  QCOMPARE(toggles, 1);
  f.todos()->set(repairTodos(J(R"([{"title":"a"},{"title":"b","completed":true}])")));
  // overview() asks the fixed question 今天的待办 as if it had been typed, so the conversation gains
  // both a question and its reply.
  page.overview();
  QCOMPARE(page.messages()->messages().back().text, QStringLiteral("今天还有 1 项待办。优先看这几项：a。"));
  QCOMPARE(page.messages()->messages()[1].text, QStringLiteral("今天的待办"));
  QCOMPARE(page.panelTodoLine(), QStringLiteral("1 项待办仍在进行"));
  QCOMPARE(page.panelWeatherLine(), QStringLiteral("天气链路待连接"));
  f.weather()->set(J(R"({"label":"京","condition":"雨","temperature":-3.5,"humidity":80})"));
  // Halves go up here too: -3.5 becomes -3, not -4.
  QCOMPARE(page.panelWeatherLine(), QStringLiteral("雨 · -3°"));
  // Full screen with its button, left with Escape.
  QCOMPARE(page.fullScreenToolTip(), QStringLiteral("智能助手全屏"));
  page.toggleFullScreen();
  QVERIFY(page.fullScreen());
  QCOMPARE(page.fullScreenIcon(), QStringLiteral("close"));
  QCOMPARE(page.fullScreenToolTip(), QStringLiteral("退出全屏"));
  page.leaveFullScreen();
  QVERIFY(!page.fullScreen());
}

// Speech, listening and full screen are all brought into play before close(), so that one call has
// to leave none of them active.
void TestReplies::closeStopsEverything() {
  test::RootFixture f;
  test::FakeSpeechEngine engine;
  FakeRecognizer rec;
  AssistantPage page(f.root.get(), {});
  page.setSpeechEngine(&engine);
  page.setRecognizer(&rec);
  page.ask(QStringLiteral("你好"));
  emit engine.started(engine.said[0].id);
  page.voice();
  page.toggleFullScreen();
  page.close();
  QVERIFY(!page.speaking());
  QVERIFY(!page.listening());
  QVERIFY(!page.fullScreen());
  // Only a lower bound is checked: stopping more than once, or already when the voice button is
  // pressed, is allowed.
  QVERIFY(engine.stops >= 1);
  QVERIFY(rec.stops >= 1);
  // The conversation is dropped with the page.
  QCOMPARE(page.messages()->rowCount(), 1);
  page.open();
  // Opening the page again must not add a second greeting to the one already there.
  QCOMPARE(page.messages()->rowCount(), 1);
}

void TestReplies::attachedToTheMainWindowOnly() {
  // The assistant has to be defined before the roots are extended and before the companion window
  // is looked up in the registry.
  defineAssistant();
  Store store;
  HostBridge mainBridge("main", nullptr), floatingBridge("floating", nullptr);
  MainRoot main(store, &mainBridge, false), floating(store, &floatingBridge, true);
  // Both roots get the same call; whether the page is attached must depend on the root itself, so
  // a floating window does not end up with an assistant of its own.
  extendMainRoot(&main);
  extendMainRoot(&floating);
  QVERIFY(main.attachment<AssistantPage>());
  QVERIFY(!floating.attachment<AssistantPage>());
  // The companion window gets its own root.
  std::optional<RootDefinition> companion = RootRegistry::find(QStringLiteral("companion"));
  QVERIFY(companion);
  // createRoot returns a plain pointer; the unique_ptr takes it over at once, so the root is freed
  // even if the check below fails.
  std::unique_ptr<QObject> root(companion->createRoot(nullptr, nullptr));
  QVERIFY(qobject_cast<CompanionRoot*>(root.get()));
}

QTEST_MAIN(TestReplies)
#include "test_replies.moc"
