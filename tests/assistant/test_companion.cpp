// The desktop companion: chat replies and moods, the mood timer, the press
// that is a click or a drag, today's to-dos on the card, ticking one off, and
// the window's sizes and host commands.
#include <QSignalSpy>
#include <QtTest>

#include "assistant_fixture.h"
#include "companion_root.h"
#include "companion_rules.h"

using namespace lunobe;
using namespace lunobe::assistant;
using lunobe::test::J;
using lunobe::test::todo;

namespace {

// 2024-05-12 10:00 at UTC+8.
const QTimeZone kZone(8 * 3600);
// In UTC this is 02:00 on the same day, which is the completion stamp tickTodo expects.
const qint64 kNow = QDateTime(QDate(2024, 5, 12), QTime(10, 0), kZone).toMSecsSinceEpoch();

// Seven to-dos today (two of them done, one without a time) around two of other days.
Json sevenToday() {
  // Yesterday's to-do takes index 0, so each of today's seven sits at the index equal to its id:
  // id 3 is list[3]. Tests that index the stored list rely on this.
  Json list = Json::array();
  list.push_back(todo(100, "昨天的", false, "2024-05-11"));
  const char* titles[] = {"一", "二", "三", "四", "五", "六", "七"};
  // Done are i = 1 and 3 (二 and 四), leaving five open: 一, 三, 五, 六, 七. The one without a time is 三.
  for (int i = 0; i < 7; ++i)
    list.push_back(todo(i + 1, titles[i], i == 1 || i == 3, "2024-05-12", i == 2 ? "" : "09:30"));
  list.push_back(todo(200, "明天的", false, "2024-05-13"));
  return list;
}

// Members are built top to bottom and destroyed in reverse, so the order matters: the clock
// outlives the scope that refers to it, and the root, declared last, goes before the store, host
// and bridge it was given.
struct CompanionFixture {
  FixedClock clock{kNow, kZone};
  ScopedClock scoped{clock};
  Store store;
  test::RecordingHost host;
  HostBridge bridge{"companion", &host};
  std::unique_ptr<CompanionRoot> root;
  explicit CompanionFixture(const Json& todos) {
    // Written before the root exists, so the to-dos are already there when it is built and tests
    // can query it without settling first.
    store.write("lunobe-todos-v2", todos, nullptr);
    root = std::make_unique<CompanionRoot>(store, &bridge);
  }
  // Returns a copy to edit and write back. The dereference relies on the constructor having stored
  // this key.
  Json todos() { return *store.value("lunobe-todos-v2"); }
};

}  // namespace

// QtTest's addColumn and QFETCH carry values as QVariant, which needs both of these types
// registered.
Q_DECLARE_METATYPE(lunobe::Json)
Q_DECLARE_METATYPE(lunobe::assistant::Mood)

class TestCompanion : public QObject {
  Q_OBJECT

 private slots:
  void chat_data();
  void chat();
  void chatField();
  void moods();
  void press_data();
  void press();
  void todayCard();
  void emptyDay();
  void tickTodo();
  void windowCommands();
};

// Reply and mood are checked as separate columns because one text can match a rule for each: 今天好累
// gets the to-do reply but the thinking mood.
void TestCompanion::chat_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Json>("todos");
  QTest::addColumn<QString>("reply");
  QTest::addColumn<Mood>("mood");

  const QString near = QStringLiteral("我在。你做你的事，我就在桌面边上陪着。");
  const QString comfort = QStringLiteral("先慢一点也没关系。深呼吸一下，我们只处理眼前最小的一步。");
  const QString other = QStringLiteral("我现在先会陪你看待办和安排节奏。更复杂的事情，可以打开Lunobe里的智能助手。");
  const QString allDone = QStringLiteral("今天的待办都完成了，休息一下也很好。");
  QTest::newRow("to-dos, first open of today")
      << "今天做什么" << sevenToday() << "还剩 5 项。先做“一”怎么样？" << Mood::wave;
  QTest::newRow("to-do rule first, mood from 累")
      << "今天好累" << sevenToday() << "还剩 5 项。先做“一”怎么样？" << Mood::thinking;
  // Only yesterday's to-do is open here, so the reply is the one for a finished day and does not
  // offer 昨天的.
  QTest::newRow("another day's open to-do is not today's")
      << "任务" << Json::array({todo(1, "昨天的", false, "2024-05-11"), todo(2, "做完了", true)}) << allDone
      << Mood::wave;
  QTest::newRow("first open skips the done") << "待办" << Json::array({todo(1, "已完成", true), todo(2, "接着做")})
                                             << "还剩 1 项。先做“接着做”怎么样？" << Mood::wave;
  QTest::newRow("greeting") << "你好呀" << sevenToday() << near << Mood::wave;
  QTest::newRow("陪我") << "陪我一会" << sevenToday() << near << Mood::wave;
  QTest::newRow("greeting before comfort, mood still thinking")
      << "在吗，我好烦" << sevenToday() << near << Mood::thinking;
  QTest::newRow("comfort") << "有点难过" << sevenToday() << comfort << Mood::thinking;
  QTest::newRow("anything else") << "讲个故事" << sevenToday() << other << Mood::wave;
}

void TestCompanion::chat() {
  QFETCH(QString, text);
  QFETCH(Json, todos);
  QFETCH(QString, reply);
  QFETCH(Mood, mood);
  CompanionFixture f(todos);
  // The padding must not affect the matching. The return value is what the field holds afterwards:
  // empty once a message is taken, the unchanged text when it was blank.
  QCOMPARE(f.root->chat(QStringLiteral("  ") + text + QStringLiteral(" ")), QString());
  QCOMPARE(f.root->reply(), reply);
  QCOMPARE(f.root->mood(), mood);
}

void TestCompanion::chatField() {
  CompanionFixture f(sevenToday());
  QSignalSpy replies(f.root.get(), &CompanionRoot::replyChanged);
  QCOMPARE(f.root->reply(), QStringLiteral("点点我，就能一起看看今天。"));
  // Blank: nothing changes and the field keeps its text.
  QCOMPARE(f.root->chat(QStringLiteral(" \u3000")), QStringLiteral(" \u3000"));
  // The initial greeting is still in place, so a blank message neither emits a reply nor moves the
  // mood from idle.
  QCOMPARE(replies.size(), 0);
  QCOMPARE(f.root->mood(), Mood::idle);
  QCOMPARE(f.root->chatPlaceholder(), QStringLiteral("和小栖说句话…"));
  f.store.write("lunobe-settings-v2", J(R"({"companionName":"团子"})"), nullptr);
  test::settle();
  QCOMPARE(f.root->chatPlaceholder(), QStringLiteral("和团子说句话…"));
  QCOMPARE(f.root->cardName(), QStringLiteral("团子的今日卡片"));
}

void TestCompanion::moods() {
  CompanionFixture f(sevenToday());
  QCOMPARE(f.root->moodTimer().interval(), 8000);
  QVERIFY(f.root->moodTimer().isActive());
  // Each draw picks a mood: 0 idle, 1 wave, 2 happy, 3 thinking. The repeated 1 checks that
  // drawing the current mood again emits nothing.
  QList<int> draws{1, 1, 3, 0, 2};
  int drawn = 0;
  f.root->setRandom([&] { return ++drawn, draws.isEmpty() ? 0 : draws.takeFirst(); });
  QSignalSpy changed(f.root.get(), &CompanionRoot::moodChanged);
  const std::pair<Mood, const char*> expected[] = {
      {Mood::wave, "嗨"}, {Mood::wave, "嗨"}, {Mood::thinking, "…"}, {Mood::idle, ""}, {Mood::happy, "✦"}};
  // The first draw comes from the timer itself (fired at once), the others by hand.
  f.root->moodTimer().start(0);
  QCoreApplication::processEvents();
  // start(0) also set the interval to 0, so without this the timer would fire again on later event
  // processing and use up draws meant for the manual ticks.
  f.root->moodTimer().start(kMoodIntervalMs);
  QCOMPARE(drawn, 1);
  bool first = true;
  for (const auto& [mood, emote] : expected) {
    if (!first) f.root->moodTick();
    first = false;
    QCOMPARE(f.root->mood(), mood);
    QCOMPARE(f.root->emote(), QString::fromUtf8(emote));
  }
  QCOMPARE(drawn, 5);
  // Five draws give four changes: idle to wave, wave to thinking, thinking to idle, idle to happy.
  // The second wave adds none.
  QCOMPARE(changed.size(), 4);  // staying the same is no change
  // A click's mood lasts until the next tick; the timer runs on with the card open.
  f.root->setRandom([] { return 0; });
  f.root->toggleCard();
  QCOMPARE(f.root->moodText(), QStringLiteral("happy"));
  QVERIFY(f.root->moodTimer().isActive());
  f.root->moodTick();
  QCOMPARE(f.root->moodText(), QStringLiteral("idle"));
}

// The limit applies to straight-line distance from the press point. (4, 5) is about 6.4 px and
// stays a click although its axes add up to 9; (-5, 5) is about 7.07 px and drags although neither
// axis passes 5.
void TestCompanion::press_data() {
  QTest::addColumn<QList<QPointF>>("moves");
  QTest::addColumn<bool>("click");
  QTest::addColumn<int>("drags");
  QTest::newRow("still") << QList<QPointF>{} << true << 0;
  QTest::newRow("6 px and back") << QList<QPointF>{{6, 0}, {0, 0}} << true << 0;
  QTest::newRow("6.4 px diagonal") << QList<QPointF>{{4, 5}} << true << 0;
  QTest::newRow("7 px") << QList<QPointF>{{0, 7}} << false << 1;
  QTest::newRow("7.07 px diagonal") << QList<QPointF>{{-5, 5}} << false << 1;
  // Once a drag has begun, further moves do not ask the host again, and returning to the start
  // does not turn the release back into a click.
  QTest::newRow("far, and back: one drag") << QList<QPointF>{{30, 0}, {60, 0}, {0, 0}} << false << 1;
}

void TestCompanion::press() {
  QFETCH(QList<QPointF>, moves);
  QFETCH(bool, click);
  QFETCH(int, drags);
  CompanionFixture f(sevenToday());
  const QPointF start(100, 120);
  f.root->pointerDown(start.x(), start.y());
  QVERIFY(f.root->pressed());
  // Moves are offsets from the press point, not from the previous move.
  for (const QPointF& m : moves) f.root->pointerMove(start.x() + m.x(), start.y() + m.y());
  f.root->pointerUp();
  QVERIFY(!f.root->pressed());
  // The card starts closed, so a single click leaves it expanded and a drag leaves it closed.
  QCOMPARE(f.root->expanded(), click);
  QCOMPARE(f.host.drags, drags);
  // A cancelled press is forgotten: its release is no click.
  f.root->pointerDown(0, 0);
  f.root->pointerCancel();
  f.root->pointerUp();
  QCOMPARE(f.root->expanded(), click);
}

void TestCompanion::todayCard() {
  CompanionFixture f(sevenToday());
  CompanionTodoModel* m = f.root->todayModel();
  QCOMPARE(f.root->todayCaption(), QStringLiteral("今天 · 5 项未完成"));
  // This five is the card's row limit, since seven to-dos fall on today. The caption's five counts
  // open ones over the whole day, including 六 and 七, which have no row.
  QCOMPARE(m->rowCount(), 5);
  QStringList titles;
  for (const auto& r : m->rows()) titles << r.title;
  QCOMPARE(titles, QStringList({"一", "二", "三", "四", "五"}));
  QVERIFY(m->rows()[1].done);
  QCOMPARE(m->rows()[2].time, QStringLiteral("全天"));
  QCOMPARE(m->rows()[0].time, QStringLiteral("09:30"));
  QVERIFY(!f.root->todayEmpty());
  f.root->toggleCard();
  QCOMPARE(f.root->reply(), QStringLiteral("今天还有 5 件事，我们挑一件先开始。"));

  // Another window completes one: the card follows by row.
  QSignalSpy changedRows(m, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(m, &QAbstractItemModel::modelReset);
  Json list = f.todos();
  // Index 1 is 一, the card's first row, so open to-dos drop from five to four.
  list[1] = setCompleted(list[1], true);
  f.store.write("lunobe-todos-v2", list, nullptr);
  test::settle();
  QCOMPARE(f.root->todayCaption(), QStringLiteral("今天 · 4 项未完成"));
  // One dataChanged and no reset means the row was updated in place, not the whole list rebuilt.
  QCOMPARE(changedRows.size(), 1);
  QCOMPARE(reset.size(), 0);
  QVERIFY(m->rows()[0].done);

  // Midnight: the next tick brings the new day's to-dos.
  f.clock.advance(24 * 3600 * 1000);
  f.root->moodTick();
  // The clock now reads 10:00 on 2024-05-13 and the store is untouched, so only the to-do dated
  // that day remains.
  QCOMPARE(m->rowCount(), 1);
  QCOMPARE(m->rows()[0].title, QStringLiteral("明天的"));
}

// Yesterday's open to-do counts neither for the rows nor for the caption, and opening the card
// with nothing open gives its own reply.
void TestCompanion::emptyDay() {
  CompanionFixture f(Json::array({todo(1, "昨天的", false, "2024-05-11")}));
  QVERIFY(f.root->todayEmpty());
  QCOMPARE(f.root->emptyText(), QStringLiteral("今天还没有安排，给自己留一点自由时间。"));
  QCOMPARE(f.root->todayCaption(), QStringLiteral("今天 · 0 项未完成"));
  f.root->toggleCard();
  QCOMPARE(f.root->reply(), QStringLiteral("今天已经没有未完成的待办啦。"));
}

void TestCompanion::tickTodo() {
  CompanionFixture f(sevenToday());
  // Another window's root on the same store follows the tick.
  Store& store = f.store;
  // A second reader of the same key, to show that the tick goes through the store and not just
  // into the root's own state.
  PersistedValue other(store, &store, "lunobe-todos-v2", Json::array(), repairTodos);
  f.root->toggleTodo(3);
  test::settle();
  const Json done = f.todos()[3];
  QCOMPARE(done["title"].get<std::string>(), std::string("三"));
  QVERIFY(done["completed"].get<bool>());
  QCOMPARE(done["completedAt"].get<std::string>(), std::string("2024-05-12T02:00:00.000Z"));
  QVERIFY(other.value()[3]["completed"].get<bool>());
  QCOMPARE(f.root->todayCaption(), QStringLiteral("今天 · 4 项未完成"));
  f.root->toggleTodo(3);
  test::settle();
  QVERIFY(!f.todos()[3]["completed"].get<bool>());
  // Unticking removes the key altogether; it is not left behind empty or null.
  QVERIFY(!f.todos()[3].contains("completedAt"));
}

void TestCompanion::windowCommands() {
  CompanionFixture f(sevenToday());
  // Switched on first, so that the last check can tell that closing the window did not write it
  // back to false.
  f.store.write("lunobe-settings-v2", J(R"({"companionEnabled":true})"), nullptr);
  test::settle();
  // Compact at start, large with the card, compact again.
  QCOMPARE(f.host.sizes, (std::vector<QSize>{{190, 250}}));
  QCOMPARE(f.root->characterName(), QStringLiteral("打开今日卡片；拖动人物可移动灵宠"));
  f.root->toggleCard();
  QCOMPARE(f.root->windowWidth(), 420);
  QCOMPARE(f.root->windowHeight(), 510);
  QCOMPARE(f.root->characterName(), QStringLiteral("收起今日卡片；拖动人物可移动灵宠"));
  f.root->toggleCard();
  // Opening the card sets happy; closing it returns to idle at once, without waiting for a mood
  // tick.
  QCOMPARE(f.root->moodText(), QStringLiteral("idle"));
  QCOMPARE(f.host.sizes, (std::vector<QSize>{{190, 250}, {420, 510}, {190, 250}}));
  QCOMPARE(f.root->footerButton(), QStringLiteral("打开Lunobe"));
  QCOMPARE(f.root->footerNote(), QStringLiteral("按住人物拖动 · 始终置顶"));
  QCOMPARE(f.root->characterToolTip(), QStringLiteral("单击互动 · 按住拖动"));
  // The close button hides the window and leaves the setting on.
  f.root->closeWindow();
  f.root->openMain();
  test::settle();
  QCOMPARE(f.host.count("toggle_companion_window"), 1);
  QCOMPARE(f.host.calls.back().first, QStringLiteral("show_main_window"));
  // Second to last is the toggle call, because openMain's call followed it. It must carry visible
  // = false, an explicit hide.
  QVERIFY(!f.host.calls[f.host.calls.size() - 2].second["visible"].get<bool>());
  QVERIFY((*f.store.value("lunobe-settings-v2"))["companionEnabled"].get<bool>());
}

QTEST_MAIN(TestCompanion)
#include "test_companion.moc"
