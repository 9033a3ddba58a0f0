/*
 * Checks the path of a reminder from a due to-do to the window that shows it. The first tests call
 * the due rule and the text rule directly on JSON to-dos. The later ones put a list into the main
 * fixture, let the scheduler raise what is due, and compare the stored record, the sent flags, the
 * chimes, the notifications and the host calls. The window tests build a ReminderRoot on a store
 * and see it follow the record and act on the to-do or the focus phase. Time comes from a fixed
 * clock that tests move by hand, and settle() must run before a change is looked for on the other
 * side of the store.
 */
#include <QSignalSpy>
#include <QTest>

#include "focus_rules.h"
#include "focus_timer.h"
#include "reminder_root.h"
#include "reminders.h"
#include "tasks_fixture.h"
#include "todo_page.h"
#include "todo_rules.h"

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
// With zone8 this is 01:00 UTC, so the stamps ending in Z below read eight hours less than the
// local times in the to-dos.
const qint64 kNine = at(2025, 5, 12, 9, 0);

// Lays `fields` over a complete open action, key by key, so a case names only what matters to it.
// The base has no "reminder" and no "followUpAt" key, so it is not due until a case adds one.
// Cases that give no id share id 1.
Json todo(const char* fields) {
  Json t = J(
      R"({"id":1,"title":"写周报","description":"","priority":"medium","planDate":"2025-05-12","time":"18:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})");
  Json p = J(fields);
  for (auto& [k, v] : p.items()) t[k] = v;
  return t;
}
}  // namespace

// The tests share one clock object, and several move it, so each must start from a clock put back
// to nine.
class TestReminders : public QObject {
  Q_OBJECT
  FixedClock clock_{kNine, zone8()};
  // Declared after clock_, so it is destroyed first and never outlives the clock it was given.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void init() {
    // Set before the ScopedClock is made, so nothing in a test sees the time the previous test
    // left behind.
    clock_.setMs(kNine);
    scoped_ = std::make_unique<ScopedClock>(clock_);
  }
  // Without this reset, the assignment in init() would construct the new ScopedClock while the old
  // one still exists, and destroy the old one last.
  void cleanup() { scoped_.reset(); }

  // The offset moves "now" against nine o'clock. The cases with 5 would be due by their time
  // alone, or have no usable time, so a false there comes from the flag, the status or the text.
  void due_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("offsetSeconds");
    QTest::addColumn<bool>("due");
    QTest::newRow("reminder a second early") << R"({"reminder":"2025-05-12T09:00"})" << -1 << false;
    QTest::newRow("reminder on time") << R"({"reminder":"2025-05-12T09:00"})" << 0 << true;
    QTest::newRow("reminder passed") << R"({"reminder":"2025-05-12T08:00"})" << 0 << true;
    QTest::newRow("reminder sent") << R"({"reminder":"2025-05-12T09:00","reminderSent":true})" << 5 << false;
    QTest::newRow("completed") << R"({"reminder":"2025-05-12T09:00","completed":true})" << 5 << false;
    QTest::newRow("unreadable reminder") << R"({"reminder":"soon"})" << 5 << false;
    QTest::newRow("action ignores follow-up") << R"({"followUpAt":"2025-05-12T08:00"})" << 5 << false;
    QTest::newRow("waiting follow-up due") << R"({"status":"waiting","followUpAt":"2025-05-12T09:00"})" << 0 << true;
    QTest::newRow("waiting follow-up sent")
        << R"({"status":"waiting","followUpAt":"2025-05-12T08:00","followUpSent":true})" << 0 << false;
    QTest::newRow("waiting ignores reminder") << R"({"status":"waiting","reminder":"2025-05-12T08:00"})" << 0 << false;
    QTest::newRow("waiting without follow-up") << R"({"status":"waiting"})" << 0 << false;
    // At 29 seconds past nine the follow-up is still one second away. If the seconds were cut off,
    // 09:00 would already have passed and this would be due.
    QTest::newRow("follow-up with seconds")
        << R"({"status":"waiting","followUpAt":"2025-05-12T09:00:30"})" << 29 << false;
  }
  void due() {
    QFETCH(QString, fields);
    QFETCH(int, offsetSeconds);
    QFETCH(bool, due);
    QCOMPARE(reminderDue(todo(fields.toUtf8()), kNine + offsetSeconds * 1000), due);
  }

  // A waiting item gets the follow-up sentence, then its description or a fixed reminder to check
  // progress. An action gets its description alone, or its planned time when that is empty.
  void description_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("text");
    QTest::newRow("waiting with person") << R"({"status":"waiting","waitingOn":"客户","description":"报价单"})"
                                         << "该跟进 客户 的反馈了。报价单";
    // With no person the sentence keeps a single space where the name would stand, not two.
    QTest::newRow("waiting without person") << R"({"status":"waiting","description":"报价单"})"
                                            << "该跟进 的反馈了。报价单";
    QTest::newRow("waiting without description") << R"({"status":"waiting","waitingOn":"小陈"})"
                                                 << "该跟进 小陈 的反馈了。确认进展，别让这件事悄悄遗漏。";
    QTest::newRow("action without description") << R"({"time":"18:00"})"
                                                << "计划时间 18:00";
    QTest::newRow("action with description") << R"({"description":"发给老板"})"
                                             << "发给老板";
  }
  void description() {
    QFETCH(QString, fields);
    QFETCH(QString, text);
    QCOMPARE(reminderDescription(todo(fields.toUtf8())), text);
  }

  // Raised by the first scan at or after its time, once; a changed time
  // re-arms it.
  void raisedOnceAndRearmed() {
    Sounds sounds;
    // One second before the reminder, so the scans that setting the list may start must find
    // nothing.
    clock_.setMs(kNine - 1000);
    MainFixture f;
    f.todos()->set(Json::array({todo(R"({"id":7,"title":"交稿","reminder":"2025-05-12T09:00"})")}));
    settle();
    QCOMPARE(sounds.chimes, 0);
    auto* scheduler = f.scheduler();
    QVERIFY(scheduler->intervalTimer().isActive());
    QCOMPARE(scheduler->intervalTimer().interval(), 5000);
    // Three seconds late, as happens when the time falls between two scans 5000 ms apart.
    clock_.setMs(kNine + 3000);
    QVERIFY(scheduler->scan());
    settle();
    Json rec = f.activeReminder();
    // Both id and createdAt hold the moment of the scan, not the reminder's time: 09:00:03 local
    // is 01:00:03 UTC, or 1747011603000 ms.
    JCOMPARE(
        rec,
        J(R"({"id":1747011603000,"kind":"todo","title":"交稿","description":"计划时间 18:00","todoId":7,"createdAt":"2025-05-12T01:00:03.000Z"})"));
    JCOMPARE(f.todos()->value()[0]["reminderSent"], true);
    QCOMPARE(sounds.chimes, 1);
    QCOMPARE(int(sounds.notes.size()), 1);
    QCOMPARE(sounds.notes[0].first, QStringLiteral("交稿"));
    QCOMPARE(sounds.notes[0].second, QStringLiteral("计划时间 18:00"));
    QCOMPARE(f.host.count("toggle_reminder_window"), 1);
    // scan() returns whether it raised something; the sent flag now keeps the same to-do out.
    QVERIFY(!scheduler->scan());
    // Only the title changes: still sent.
    auto* page = f.page();
    page->openEdit(7);
    QVERIFY(page->submit({{"title", "交稿（终版）"},
                          {"status", "action"},
                          {"priority", "medium"},
                          {"planDate", "2025-05-12"},
                          {"time", "18:00"},
                          {"reminder", "2025-05-12T09:00"}}));
    JCOMPARE(f.todos()->value()[0]["reminderSent"], true);
    settle();
    QCOMPARE(sounds.chimes, 1);
    // A new time re-arms it.
    page->openEdit(7);
    QVERIFY(page->submit({{"title", "交稿（终版）"},
                          {"status", "action"},
                          {"priority", "medium"},
                          {"planDate", "2025-05-12"},
                          {"time", "18:00"},
                          {"reminder", "2025-05-12T09:30"}}));
    // The clock still stands at 09:00:03, so clearing the flag is not enough to raise again before
    // 09:30.
    JCOMPARE(f.todos()->value()[0]["reminderSent"], false);
    settle();
    QCOMPARE(sounds.chimes, 1);
    clock_.setMs(at(2025, 5, 12, 9, 30));
    QVERIFY(scheduler->scan());
    // Checked without settle(): the chime and the sent flag are already in place when scan()
    // returns.
    QCOMPARE(sounds.chimes, 2);
    JCOMPARE(f.todos()->value()[0]["reminderSent"], true);
  }

  // Several due together: one per scan, in list order; the record ends with
  // the last of them. Completed items are never raised.
  void threeDueAtOnce() {
    Sounds sounds;
    MainFixture f;
    // A spy records only what is emitted after it connects, so it has to exist before the list is
    // set.
    QSignalSpy raised(f.scheduler(), &ReminderScheduler::raised);
    // At nine o'clock ids 1, 3 and 4 are due. Id 2 is past its time but completed, and id 5 is an
    // hour away. No scan() is called by hand: setting the list and settling must bring out all
    // three.
    f.todos()->set(Json::array({
        todo(R"({"id":1,"title":"一","reminder":"2025-05-12T08:30"})"),
        todo(R"({"id":2,"title":"完成了","reminder":"2025-05-12T08:00","completed":true})"),
        todo(R"({"id":3,"title":"二","status":"waiting","followUpAt":"2025-05-12T08:59","waitingOn":"客户"})"),
        todo(R"({"id":4,"title":"三","reminder":"2025-05-12T09:00"})"),
        todo(R"({"id":5,"title":"以后","reminder":"2025-05-12T10:00"})"),
    }));
    settle();
    QCOMPARE(raised.count(), 3);
    QCOMPARE(raised[0][0].toDouble(), 1.0);
    QCOMPARE(raised[1][0].toDouble(), 3.0);
    QCOMPARE(raised[2][0].toDouble(), 4.0);
    QCOMPARE(sounds.chimes, 3);
    QCOMPARE(int(sounds.notes.size()), 3);
    QCOMPARE(sounds.notes[1].second, QStringLiteral("该跟进 客户 的反馈了。确认进展，别让这件事悄悄遗漏。"));
    // Each raise replaces the record, so only id 4 is left in it, though the window was asked for
    // three times.
    JCOMPARE(f.activeReminder()["todoId"], 4);
    QCOMPARE(f.host.count("toggle_reminder_window"), 3);
    const Json& list = f.todos()->value();
    JCOMPARE(list[0]["reminderSent"], true);
    JCOMPARE(list[1]["reminderSent"], false);
    // A waiting item is marked by followUpSent, and its reminderSent stays untouched. The two
    // flags belong to different times.
    JCOMPARE(list[2]["followUpSent"], true);
    JCOMPARE(list[2]["reminderSent"], false);
    JCOMPARE(list[3]["reminderSent"], true);
    JCOMPARE(list[4]["reminderSent"], false);
  }

  void notificationsOffRaisesNothingUntilOn() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("notifications", false);
    auto* scheduler = f.scheduler();
    QVERIFY(!scheduler->intervalTimer().isActive());
    f.todos()->set(Json::array({todo(R"({"reminder":"2025-05-12T08:30"})")}));
    settle();
    // Even a scan called directly respects the setting. The flag stays false, so the reminder is
    // held back, not lost.
    QVERIFY(!scheduler->scan());
    JCOMPARE(f.todos()->value()[0]["reminderSent"], false);
    JCOMPARE(f.activeReminder(), nullptr);
    f.setSetting("notifications", true);
    settle();
    QVERIFY(scheduler->intervalTimer().isActive());
    // Due since 08:30, it is raised late as soon as the setting is back on, with no call to scan()
    // here.
    JCOMPARE(f.todos()->value()[0]["reminderSent"], true);
    QCOMPARE(sounds.chimes, 1);
  }

  void soundOffStillNotifiesAndShows() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("reminderSound", false);
    f.todos()->set(Json::array({todo(R"({"reminder":"2025-05-12T08:30"})")}));
    settle();
    // The sound setting silences the chime alone; notification and window do not depend on it.
    QCOMPARE(sounds.chimes, 0);
    QCOMPARE(int(sounds.notes.size()), 1);
    QCOMPARE(f.host.count("toggle_reminder_window"), 1);
  }

  // Without a host the raise stores the record and notifies, and asks for no window.
  void hostlessRaise() {
    Sounds sounds;
    MainFixture f(false, false);
    f.todos()->set(Json::array({todo(R"({"reminder":"2025-05-12T08:30"})")}));
    settle();
    JCOMPARE(f.activeReminder()["kind"], "todo");
    QCOMPARE(int(sounds.notes.size()), 1);
    QCOMPARE(f.host.count("toggle_reminder_window"), 0);
  }

  // The main root raises, the reminder window shows it, and its button
  // completes the to-do in the shared list.
  void reminderWindowCompletesTodo() {
    Sounds sounds;
    MainFixture f;
    FakeHost reminderHost;
    HostBridge reminderBridge("reminder", &reminderHost);
    // Built on the fixture's store with its own host, so calls from the reminder window are
    // counted apart from those of the main window.
    ReminderRoot reminder(f.store, &reminderBridge);
    QVERIFY(!reminder.hasRecord());
    // With no record the window falls back to a break text, and the time shown is the clock's.
    QCOMPARE(reminder.title(), QStringLiteral("该休息一下了"));
    QCOMPARE(reminder.text(), QStringLiteral("把注意力从屏幕上移开片刻，再回来继续。"));
    QCOMPARE(reminder.caption(), QStringLiteral("番茄钟已切换"));
    QCOMPARE(reminder.actionLabel(), QStringLiteral("知道了"));
    QCOMPARE(reminder.timeText(), QStringLiteral("09:00"));

    f.todos()->set(
        Json::array({todo(R"({"id":9,"title":"回电话","description":"约时间","reminder":"2025-05-12T08:55"})")}));
    settle();
    QVERIFY(reminder.hasRecord());
    QCOMPARE(reminder.caption(), QStringLiteral("待办时间到了"));
    QCOMPARE(reminder.title(), QStringLiteral("回电话"));
    QCOMPARE(reminder.text(), QStringLiteral("约时间"));
    QVERIFY(reminder.hasTodo());
    QCOMPARE(reminder.todoLine(), QStringLiteral("2025-05-12 · 18:00"));
    QCOMPARE(reminder.todoDescription(), QStringLiteral("约时间"));
    QCOMPARE(reminder.actionLabel(), QStringLiteral("标记完成"));
    // 125000 ms is 2 minutes 5 seconds, which gives the completedAt of 01:02:05 UTC below.
    clock_.advance(125000);
    reminder.act();
    settle();
    JCOMPARE(f.todos()->value()[0]["completed"], true);
    JCOMPARE(f.todos()->value()[0]["completedAt"], "2025-05-12T01:02:05.000Z");
    QCOMPARE(f.page()->progress(), 100);
    // act() also hides the window, through the reminder's own host.
    QCOMPARE(reminderHost.count("toggle_reminder_window"), 1);
    JCOMPARE(reminderHost.calls.back().second["visible"], false);
    QCOMPARE(reminder.actionLabel(), QStringLiteral("恢复待办"));
    // "打开Lunobe": main first, then hide.
    reminder.openMain();
    QCOMPARE(reminderHost.calls[reminderHost.calls.size() - 2].first, QStringLiteral("show_main_window"));
    QCOMPARE(reminderHost.calls.back().first, QStringLiteral("toggle_reminder_window"));
    // Deleted afterwards: the record's text stays, no to-do line, "知道了".
    f.page()->remove(9);
    settle();
    // The to-do is looked up in the live list while caption and title come from the record, so
    // deleting it changes the button but not the text.
    QVERIFY(!reminder.hasTodo());
    QCOMPARE(reminder.caption(), QStringLiteral("待办时间到了"));
    QCOMPARE(reminder.title(), QStringLiteral("回电话"));
    QCOMPARE(reminder.actionLabel(), QStringLiteral("知道了"));
  }

  void reminderWindowTexts() {
    Store store;
    ReminderRoot reminder(store, nullptr);
    PersistedValue* todos = reminder.todos();
    todos->set(Json::array({todo(R"({"id":2,"status":"waiting","followUpAt":"2025-05-12T10:15","description":"合同"})"),
                            todo(R"({"id":3,"status":"waiting"})")}));
    const void* other = &store;
    store.write(
        kActiveReminderKey,
        J(R"({"id":1,"kind":"todo","title":"合同","description":"x","todoId":2,"createdAt":"2025-05-12T00:05:00.000Z"})"),
        other);
    settle();
    QCOMPARE(reminder.caption(), QStringLiteral("该跟进反馈了"));
    QCOMPARE(reminder.todoLine(), QStringLiteral("下次跟进 2025-05-12 10:15"));
    // The record's createdAt, 00:05 UTC, shown in local time; the clock itself stands at 09:00.
    QCOMPARE(reminder.timeText(), QStringLiteral("08:05"));
    store.write(
        kActiveReminderKey,
        J(R"({"id":1,"kind":"todo","title":"t","description":"x","todoId":3,"createdAt":"2025-05-12T00:05:00.000Z"})"),
        other);
    settle();
    QCOMPARE(reminder.todoLine(), QStringLiteral("下次跟进 未设置"));
    // An empty or unreadable change is ignored.
    store.writeText(kActiveReminderKey, "", other);
    settle();
    QCOMPARE(reminder.title(), QStringLiteral("t"));
    store.writeText(kActiveReminderKey, "{not json", other);
    settle();
    QCOMPARE(reminder.title(), QStringLiteral("t"));
    store.write(kActiveReminderKey,
                J(R"({"id":1,"kind":"focus","title":"专注完成","description":"d","manual":false,"createdAt":"x"})"),
                other);
    settle();
    QCOMPARE(reminder.caption(), QStringLiteral("番茄钟已切换"));
    QCOMPARE(reminder.actionLabel(), QStringLiteral("知道了"));
    QVERIFY(!reminder.hasTodo());
  }

  // "切换阶段" switches a phase still awaiting, and leaves one already switched.
  void reminderWindowSwitchesPhase() {
    Sounds sounds;
    MainFixture f;
    HostBridge reminderBridge("reminder", nullptr);
    ReminderRoot reminder(f.store, &reminderBridge);
    auto* timer = f.timer();
    timer->onToggleFocus();
    // 1500000 ms is the whole 25 minute focus phase. Moving the clock does nothing by itself;
    // tick() is what notices the end and leaves the timer awaiting.
    clock_.advance(1500000);
    timer->tick();
    settle();
    QCOMPARE(reminder.caption(), QStringLiteral("需要你的确认"));
    QCOMPARE(reminder.title(), QStringLiteral("专注完成"));
    QCOMPARE(reminder.actionLabel(), QStringLiteral("切换阶段"));
    // The window holds no pointer to the timer and its bridge has no host, so settle() must run
    // before the timer shows the switch.
    reminder.act();
    settle();
    QCOMPARE(timer->mode(), QStringLiteral("break"));
    QVERIFY(!timer->awaiting());
    QCOMPARE(timer->seconds(), 300.0);
    // Already switched: pressing again changes nothing.
    timer->onSetMode("focus");
    settle();
    // The record still describes the finished focus phase, but the timer is no longer awaiting.
    // Acting on the record alone would turn this fresh focus of 1500 seconds into a break of 300.
    reminder.act();
    settle();
    QCOMPARE(timer->mode(), QStringLiteral("focus"));
    QCOMPARE(timer->seconds(), 1500.0);
  }
};

// Runs with a QCoreApplication: an event loop without a display, enough because ReminderRoot is
// tested here without its QML.
QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
