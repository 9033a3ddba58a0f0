/*
 * Tests the focus timer on two levels: pure functions that turn one JSON state and an instant into
 * the next state, and the timer objects that read this state from a store. A running phase is
 * stored as an end instant and a paused or ready one as remaining seconds, so tests move a fixed
 * clock and call tick() instead of waiting. The main window's tick ends phases, while the floating
 * window changes the state through the shared store. settle() comes between a change in one window
 * and the check in another.
 */
#include <QSignalSpy>
#include <QTest>

#include "focus_rules.h"
#include "focus_timer.h"
#include "reminder_root.h"
#include "tasks_fixture.h"

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
// In milliseconds since the epoch. The JSON literals below contain end instants computed from this
// value, and remaining() checks that they still match.
const qint64 kStart = at(2025, 5, 12, 9, 0);

// Lays the patch's top-level fields over the default state, so a test names just what differs. The
// result is not repaired. Callers that put it in a store run repairFocus on it first.
Json focusState(const char* patch) {
  Json s = focusDefaults();
  Json p = J(patch);
  for (auto& [k, v] : p.items()) s[k] = v;
  return s;
}
}  // namespace

class TestFocus : public QObject {
  Q_OBJECT
  FixedClock clock_{kStart, zone8()};
  // Created and dropped around each test, and declared after clock_ so that the clock outlives it.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  // Qt Test runs this before each test function and each data row, so time advanced in one test
  // never reaches the next.
  void init() {
    clock_.setMs(kStart);
    scoped_ = std::make_unique<ScopedClock>(clock_);
  }
  // Also runs after a failed test, so the old scope is gone before init() installs a new one.
  void cleanup() { scoped_.reset(); }

  // elapsedMs counts from kStart, and the end instant in these rows is kStart itself. So -1 means
  // one millisecond before the end.
  void remaining_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<double>("expected");
    // While the phase is not running, the 99 seconds that passed have no effect.
    QTest::newRow("ready keeps remaining") << R"({"remaining":1500})" << qint64(99000) << 1500.0;
    QTest::newRow("running without end keeps remaining") << R"({"running":true,"remaining":42})" << qint64(0) << 42.0;
    // 1 ms left is 0.001 s and rounds up to 1, so zero is not shown before the end. The next row's
    // full 1000 ms is also 1, not 2.
    QTest::newRow("rounds up") << R"({"running":true,"endAt":1747011600000})" << qint64(-1) << 1.0;
    QTest::newRow("whole second") << R"({"running":true,"endAt":1747011600000})" << qint64(-1000) << 1.0;
    // Five seconds late would be -5, which is clamped to 0.
    QTest::newRow("never below zero") << R"({"running":true,"endAt":1747011600000})" << qint64(5000) << 0.0;
  }
  void remaining() {
    QFETCH(QString, state);
    QFETCH(qint64, elapsedMs);
    QFETCH(double, expected);
    // If the start or its zone changed, the literals above would be wrong. This makes that
    // visible.
    QCOMPARE(kStart, qint64(1747011600000));
    QCOMPARE(remainingSeconds(J(state.toUtf8()), kStart + elapsedMs), expected);
  }

  // Toggling starts, pauses and resumes. Starting turns remaining seconds into an end instant, and
  // pausing turns it back.
  void pauseAfterTenAndAHalfMinutes() {
    Json s = toggleFocus(focusDefaults(), kStart);
    JCOMPARE(s["endAt"], kStart + 1500000);
    // 1500000 - 630000 = 870000 ms, so 870 seconds remain and the end instant is cleared.
    s = toggleFocus(s, kStart + 630000);
    JCOMPARE(s["running"], false);
    JCOMPARE(s["remaining"], 870);
    JCOMPARE(s["endAt"], nullptr);
    // The new end counts from the moment of resuming, so the 70 seconds spent paused are not lost
    // from the phase.
    s = toggleFocus(s, kStart + 700000);
    JCOMPARE(s["endAt"], kStart + 700000 + 870000);
    // Mid-second pause rounds up.
    s = toggleFocus(toggleFocus(focusDefaults(), kStart), kStart + 630400);
    // 1500000 - 630400 = 869600 ms, and 869.6 s rounds up to 870.
    JCOMPARE(s["remaining"], 870);
  }

  void finishPhase_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("manual");
    // A finished focus phase adds one session and 25 minutes: 2 becomes 3 and 50 becomes 75. With
    // manual transition the mode stays focus until the user confirms.
    QTest::newRow("focus manual")
        << R"({"mode":"focus","running":true,"endAt":1,"remaining":1500,"completedSessions":2,"focusMinutes":50})"
        << R"({"mode":"focus","transitionMode":"manual","awaitingTransition":true,"running":false,"remaining":0,"endAt":null,"completedSessions":3,"focusMinutes":75})"
        << "专注完成"
        << "计时已停止，请确认后切换到休息。" << true;
    // The next phase starts from the instant passed in, not from the old end: 1747011900000 is
    // kStart + 300000. The missing counters start from zero, giving 1 and 25.
    QTest::newRow("focus auto")
        << R"({"mode":"focus","transitionMode":"auto","running":true,"endAt":1,"remaining":1500})"
        << R"({"mode":"break","transitionMode":"auto","awaitingTransition":false,"running":true,"remaining":300,"endAt":1747011900000,"completedSessions":1,"focusMinutes":25})"
        << "专注完成"
        << "提醒已送达，正在自动进入五分钟休息。" << false;
    // A break adds no session and no minutes, so 4 and 100 stay as they are.
    QTest::newRow("break manual keeps counters")
        << R"({"mode":"break","running":true,"endAt":1,"remaining":300,"completedSessions":4,"focusMinutes":100})"
        << R"({"mode":"break","transitionMode":"manual","awaitingTransition":true,"running":false,"remaining":0,"endAt":null,"completedSessions":4,"focusMinutes":100})"
        << "休息结束"
        << "休息结束，请确认后切换到下一轮专注。" << true;
    // The next focus phase ends at kStart + 1500000, which is 1747013100000.
    QTest::newRow("break auto")
        << R"({"mode":"break","transitionMode":"auto","running":true,"endAt":1,"remaining":300,"completedSessions":1,"focusMinutes":25})"
        << R"({"mode":"focus","transitionMode":"auto","awaitingTransition":false,"running":true,"remaining":1500,"endAt":1747013100000,"completedSessions":1,"focusMinutes":25})"
        << "休息结束"
        << "提醒已送达，正在自动开始下一轮专注。" << false;
  }
  void finishPhase() {
    QFETCH(QString, state);
    QFETCH(QString, next);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, manual);
    // The namespace is needed because this slot has the same name and hides the free function
    // inside the class.
    PhaseEnd end = tasks::finishPhase(repairFocus(J(state.toUtf8())), kStart);
    // Both sides are repaired, so a field left out of the expected literal gets its default and
    // does not count as a difference.
    JCOMPARE(repairFocus(end.next), repairFocus(J(next.toUtf8())));
    QCOMPARE(end.title, title);
    QCOMPARE(end.description, description);
    QCOMPARE(end.manual, manual);
  }

  // The first toggle after a manual end just switches to a break that is ready with 300 seconds.
  // It takes a second toggle to start it.
  void toggleSwitchesAfterManualEnd() {
    Json awaiting = focusState(R"({"awaitingTransition":true,"remaining":0})");
    Json s = toggleFocus(awaiting, kStart);
    JCOMPARE(s["mode"], "break");
    JCOMPARE(s["remaining"], 300);
    JCOMPARE(s["running"], false);
    JCOMPARE(s["awaitingTransition"], false);
    // toggleStarts tells in advance what the next toggle will do: no start while a switch is
    // awaited, a start once the break is ready.
    QVERIFY(!toggleStarts(awaiting));
    QVERIFY(toggleStarts(s));
  }

  // Choosing a mode resets the phase even when it is the current one: the running focus goes back
  // to a full 1500 seconds and loses its end instant.
  void setModeResetsRunningPhase() {
    Json s = toggleFocus(focusDefaults(), kStart);
    s = setFocusMode(s, "focus");
    JCOMPARE(s["running"], false);
    JCOMPARE(s["remaining"], 1500);
    JCOMPARE(s["endAt"], nullptr);
    // Choosing the break by hand also clears the awaited switch, but leaves the session count
    // alone.
    s = setFocusMode(focusState(R"({"awaitingTransition":true,"remaining":0,"completedSessions":3})"), "break");
    JCOMPARE(s["remaining"], 300);
    JCOMPARE(s["awaitingTransition"], false);
    JCOMPARE(s["completedSessions"], 3);
  }

  // The main window's tick ends a phase the first time it sees the end
  // instant passed; texts of the card follow.
  void manualEndInMainRoot() {
    // Counts chimes and notifications. Declared before the fixture, it outlives the timer that
    // raises them.
    Sounds sounds;
    MainFixture f;
    auto* timer = f.timer();
    QVERIFY(timer);
    QCOMPARE(timer->buttonLabel(), QStringLiteral("开始专注"));
    QCOMPARE(timer->timeText(), QStringLiteral("25:00"));
    QVERIFY(!timer->tickTimer().isActive());
    // Counts changes between running and stopped. It reads 1 after the start and 2 after the end,
    // so the tick in between reports nothing.
    QSignalSpy runningSpy(timer, &FocusTimer::focusRunningChanged);
    timer->onToggleFocus();
    QVERIFY(timer->tickTimer().isActive());
    QCOMPARE(runningSpy.count(), 1);
    QCOMPARE(timer->buttonLabel(), QStringLiteral("暂停"));
    QCOMPARE(timer->sidebarLabel(), QStringLiteral("正在专注"));
    // 1499 of 1500 seconds have passed, so this tick must not end the phase yet.
    clock_.advance(1499000);
    timer->tick();
    QCOMPARE(timer->timeText(), QStringLiteral("00:01"));
    QVERIFY(timer->running());
    // Now the clock stands exactly on the end instant, which already counts as over.
    clock_.advance(1000);
    timer->tick();
    QVERIFY(!timer->running());
    QVERIFY(timer->awaiting());
    QVERIFY(!timer->tickTimer().isActive());
    QCOMPARE(runningSpy.count(), 2);
    // The mode does not change by itself here. The button offers the switch instead.
    QCOMPARE(timer->mode(), QStringLiteral("focus"));
    QCOMPARE(timer->timeText(), QStringLiteral("00:00"));
    QCOMPARE(timer->buttonIcon(), QStringLiteral("chevron"));
    QCOMPARE(timer->buttonLabel(), QStringLiteral("切换至休息"));
    QCOMPARE(timer->ringStatus(), QStringLiteral("等待手动切换"));
    QCOMPARE(timer->ringShare(), 0.0);
    QCOMPARE(timer->completedSessions(), 1.0);
    QCOMPARE(timer->focusMinutes(), 25.0);
    // Notice, reminder record, chime, notification.
    QVERIFY(timer->noticeVisible());
    QVERIFY(timer->noticeManual());
    QCOMPARE(timer->noticeLabel(), QStringLiteral("需要你的确认"));
    // A manual notice waits for the user, so no hide timer runs.
    QVERIFY(!timer->noticeTimer().isActive());
    Json rec = f.activeReminder();
    JCOMPARE(rec["kind"], "focus");
    JCOMPARE(rec["title"], "专注完成");
    JCOMPARE(rec["manual"], true);
    // The record's id is the time of the tick that raised it. The clock has not moved since.
    JCOMPARE(rec["id"], clock_.nowMs());
    QCOMPARE(sounds.chimes, 1);
    QCOMPARE(int(sounds.notes.size()), 1);
    QCOMPARE(sounds.notes[0].first, QStringLiteral("专注完成"));
    settle();
    // Checked after settle(), so a window request that is made later than the tick is counted too.
    QCOMPARE(f.host.count("toggle_reminder_window"), 1);
    // A further tick ends nothing; the switch gives a ready break.
    timer->tick();
    QCOMPARE(timer->completedSessions(), 1.0);
    timer->onToggleFocus();
    QVERIFY(!timer->noticeVisible());
    QCOMPARE(timer->mode(), QStringLiteral("break"));
    QCOMPARE(timer->timeText(), QStringLiteral("05:00"));
    QVERIFY(!timer->running());
    QCOMPARE(timer->buttonLabel(), QStringLiteral("开始休息"));
  }

  // With automatic transition one tick both ends the focus phase and starts the break, so the tick
  // timer keeps running.
  void automaticEndRunsBreakAndNoticeHides() {
    Sounds sounds;
    MainFixture f;
    auto* timer = f.timer();
    timer->onTransitionMode("auto");
    QCOMPARE(timer->transitionHint(), QStringLiteral("到时提醒，并自动开始下一阶段"));
    timer->onToggleFocus();
    // The tick comes two seconds late. The break still gets its full 300 seconds because it is
    // counted from the tick.
    clock_.advance(1500000 + 2000);
    timer->tick();
    QVERIFY(timer->running());
    QVERIFY(timer->tickTimer().isActive());
    QCOMPARE(timer->mode(), QStringLiteral("break"));
    QCOMPARE(timer->seconds(), 300.0);
    QCOMPARE(timer->completedSessions(), 1.0);
    QVERIFY(timer->noticeVisible());
    QCOMPARE(timer->noticeLabel(), QStringLiteral("已自动切换"));
    QVERIFY(timer->noticeTimer().isActive());
    // Unlike the manual notice, this one hides once after 8 seconds.
    QCOMPARE(timer->noticeTimer().interval(), 8000);
    QVERIFY(timer->noticeTimer().isSingleShot());
    // The break's end counts nothing.
    clock_.advance(300000);
    timer->tick();
    QCOMPARE(timer->mode(), QStringLiteral("focus"));
    QCOMPARE(timer->completedSessions(), 1.0);
    QCOMPARE(timer->focusMinutes(), 25.0);
    QCOMPARE(timer->noticeTitle(), QStringLiteral("休息结束"));
    // Both phase ends ring, although just the focus phase is counted.
    QCOMPARE(sounds.chimes, 2);
    // The hide timer's expiry hides the notice.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&timer->noticeTimer()), "timeout", Qt::DirectConnection);
    QVERIFY(!timer->noticeVisible());
  }

  // Reopening long after a phase should have ended counts it once and
  // starts the next phase from now.
  void longGapCountsOnePhase() {
    // The stored end lies 3600000 ms before kStart, long enough for a focus phase and a break to
    // have passed in the meantime. Still one phase is counted.
    MainFixture f;
    f.setSetting("notifications", false);
    f.focus()->set(
        repairFocus(focusState(R"({"transitionMode":"auto","running":true,"endAt":1747008000000,"remaining":1500})")));
    auto* timer = f.timer();
    // The timer picks up the running state from the store without any toggle.
    QVERIFY(timer->tickTimer().isActive());
    timer->tick();
    QCOMPARE(timer->completedSessions(), 1.0);
    QCOMPARE(timer->mode(), QStringLiteral("break"));
    // Counted from the old end, the break would be over already and the next tick would end it
    // too.
    JCOMPARE(f.focus()->value()["endAt"], kStart + 300000);
    // Same instant again: the new break has 300 seconds left, so nothing more is counted.
    timer->tick();
    QCOMPARE(timer->completedSessions(), 1.0);
  }

  // Turning notifications off does not stop the phase from ending. It suppresses the notice,
  // chime, notification, reminder record and reminder window.
  void notificationsOffEndsSilently() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("notifications", false);
    auto* timer = f.timer();
    timer->onToggleFocus();
    clock_.advance(1500000);
    timer->tick();
    QVERIFY(timer->awaiting());
    QVERIFY(!timer->noticeVisible());
    QCOMPARE(sounds.chimes, 0);
    QCOMPARE(int(sounds.notes.size()), 0);
    JCOMPARE(f.activeReminder(), nullptr);
    settle();
    // settle() runs first so that a delayed request could not slip past this check.
    QCOMPARE(f.host.count("toggle_reminder_window"), 0);
  }

  // This setting silences the chime alone. The notification and the reminder record still come.
  void reminderSoundOffStillRaises() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("reminderSound", false);
    auto* timer = f.timer();
    timer->onToggleFocus();
    clock_.advance(1500000);
    timer->tick();
    QCOMPARE(sounds.chimes, 0);
    QCOMPARE(int(sounds.notes.size()), 1);
    JCOMPARE(f.activeReminder()["kind"], "focus");
  }

  // The floating window's tick only redraws; the main window ends the phase
  // it started there.
  void floatingTickNeverEndsPhases() {
    // Two roots share one store, as the two windows do. The floating one has neither reminders nor
    // a to-do page.
    Sounds sounds;
    MainFixture main;
    Store& store = main.store;
    HostBridge floatingBridge("floating", nullptr);
    MainRoot floating(store, &floatingBridge, true);
    TasksRoot* floatingTasks = attachTasks(&floating, store);
    QVERIFY(!floatingTasks->reminders());
    QVERIFY(!floatingTasks->todoPage());
    auto* remote = floatingTasks->focus();
    auto* timer = main.timer();
    remote->onToggleFocus();
    // Without this the main timer might not yet have seen the start made in the floating window.
    settle();
    QVERIFY(timer->running());
    QVERIFY(timer->tickTimer().isActive());
    clock_.advance(1500000);
    QSignalSpy redraw(remote, &FocusTimer::timeChanged);
    // The end instant has been reached, so the display goes to 00:00, but the state stays running
    // until the main timer ticks.
    remote->tick();
    QCOMPARE(redraw.count(), 1);
    QVERIFY(remote->running());
    QCOMPARE(remote->timeText(), QStringLiteral("00:00"));
    timer->tick();
    // Carries the result back: the floating timer then awaits the switch and stops its own
    // ticking.
    settle();
    QVERIFY(remote->awaiting());
    QCOMPARE(remote->completedSessions(), 1.0);
    QVERIFY(!remote->tickTimer().isActive());
  }

  // The displays are told the time when the seconds shown change, not on
  // every tick: a tick that changes nothing on screen draws nothing.
  void ticksRedrawOnlyNewSeconds() {
    MainFixture f;
    auto* timer = f.timer();
    timer->onToggleFocus();
    // Created after the start, so the redraw for starting is not counted.
    QSignalSpy redraw(timer, &FocusTimer::timeChanged);
    const int expected[] = {0, 1, 0, 1, 0, 1};  // 25:00, 24:59, 24:59, 24:58, ...
    // After 500 ms 1499.5 s are left, which rounds up to 1500 and still reads 25:00: no redraw.
    // After 1000 ms it is 1499, or 24:59: one redraw. Six steps make three seconds, hence 24:57 at
    // the end.
    for (int e : expected) {
      clock_.advance(500);
      // Cleared before each tick, so the count belongs to that tick alone.
      redraw.clear();
      timer->tick();
      QCOMPARE(redraw.count(), e);
    }
    QCOMPARE(timer->timeText(), QStringLiteral("24:57"));
  }

  // The notice follows the stored focus state: a start, pause, switch or
  // phase choice made in another window (the reminder window's "切换阶段",
  // the floating window's controls) hides it, so its "立即切换" cannot act
  // on the newer state; a new transition rule leaves it.
  void noticeFollowsOtherWindows_data() {
    // transition sets how the focus phase ends, and action is what another window does next. The
    // remaining columns are what the main window must show afterwards.
    QTest::addColumn<QString>("transition");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("mode");  // the main window's phase afterwards
    QTest::addColumn<bool>("running");
    QTest::newRow("reminder window switches") << "manual"
                                              << "reminder act" << false << "break" << false;
    QTest::newRow("floating switches") << "manual"
                                       << "toggle" << false << "break" << false;
    // Choosing focus again drops the awaited switch and gives a ready focus phase, so the notice
    // has nothing left to confirm.
    QTest::newRow("floating chooses a phase") << "manual"
                                              << "focus" << false << "focus" << false;
    // Changing the rule leaves the ended phase waiting, so the notice is still valid and stays.
    QTest::newRow("floating sets the rule") << "manual"
                                            << "auto" << true << "focus" << false;
    // After an automatic end the break is already running, so the same toggle that switched above
    // now pauses it.
    QTest::newRow("floating pauses after auto") << "auto"
                                                << "toggle" << false << "break" << false;
    QTest::newRow("floating resets after auto") << "auto"
                                                << "break" << false << "break" << false;
    // The break has already started, so acting on the reminder changes no phase and the notice
    // stays.
    QTest::newRow("reminder window after auto") << "auto"
                                                << "reminder act" << true << "break" << true;
  }
  // Brings a focus phase to its end in the main window, then lets the floating or reminder window
  // act on the shared store. The main timer is not ticked again, so what it shows comes from the
  // store change.
  void noticeFollowsOtherWindows() {
    QFETCH(QString, transition);
    QFETCH(QString, action);
    QFETCH(bool, stays);
    QFETCH(QString, mode);
    QFETCH(bool, running);
    Sounds sounds;
    MainFixture main;
    HostBridge floatingBridge("floating", nullptr);
    MainRoot floating(main.store, &floatingBridge, true);
    attachTasks(&floating, main.store);
    HostBridge reminderBridge("reminder", nullptr);
    ReminderRoot reminder(main.store, &reminderBridge);
    auto* timer = main.timer();
    auto* remote = TasksRoot::of(floating)->focus();
    timer->onTransitionMode(transition);
    timer->onToggleFocus();
    clock_.advance(1500000);
    timer->tick();
    settle();
    QVERIFY(timer->noticeVisible());
    QCOMPARE(timer->noticeManual(), transition == QLatin1String("manual"));

    // Any action not named here is taken as a mode and passed to onSetMode.
    if (action == QLatin1String("reminder act"))
      reminder.act();
    else if (action == QLatin1String("toggle"))
      remote->onToggleFocus();
    else if (action == QLatin1String("auto"))
      remote->onTransitionMode(action);
    else
      remote->onSetMode(action);
    settle();
    QCOMPARE(timer->noticeVisible(), stays);
    QCOMPARE(timer->mode(), mode);
    QCOMPARE(timer->running(), running);
    // A hidden notice must not leave the timer waiting for a switch. Where the notice stays,
    // waiting is allowed.
    QVERIFY(!timer->awaiting() || stays);
    // A hide timer left running could later hide a newer notice too early.
    if (!stays) QVERIFY(!timer->noticeTimer().isActive());
  }

  void statusTexts() {
    MainFixture f;
    auto* timer = f.timer();
    QCOMPARE(timer->statusKind(), QStringLiteral("idle"));
    QCOMPARE(timer->sidebarLabel(), QStringLiteral("专注计时"));
    QCOMPARE(timer->sidebarIcon(), QStringLiteral("play"));
    QCOMPARE(timer->stripLabel(), QStringLiteral("专注"));
    QCOMPARE(timer->phaseTitle(), QStringLiteral("专注时段"));
    QCOMPARE(timer->ringStatus(), QStringLiteral("准备开始"));
    QCOMPARE(timer->transitionHint(), QStringLiteral("到时提醒，等待你确认切换"));
    timer->onSetMode("break");
    timer->onToggleFocus();
    // No tick follows. The texts are worked out from the clock when asked for: 298.5 seconds are
    // left, shown as 299, or 04:59.
    clock_.advance(1500);
    QCOMPARE(timer->sidebarLabel(), QStringLiteral("正在休息"));
    QCOMPARE(timer->stripIcon(), QStringLiteral("pause"));
    QCOMPARE(timer->phaseTitle(), QStringLiteral("休息时段"));
    QCOMPARE(timer->timeText(), QStringLiteral("04:59"));
    QCOMPARE(timer->ringShare(), 299.0 / 300.0);
    // Writes the state straight into the store. The texts must follow it without any call on the
    // timer.
    f.focus()->set(repairFocus(focusState(R"({"awaitingTransition":true,"remaining":0})")));
    QCOMPARE(timer->statusKind(), QStringLiteral("awaiting"));
    QCOMPARE(timer->sidebarLabel(), QStringLiteral("等待切换"));
    QCOMPARE(timer->sidebarIcon(), QStringLiteral("chevron"));
    // While a switch is awaited the strip shows play, where the sidebar shows a chevron.
    QCOMPARE(timer->stripIcon(), QStringLiteral("play"));
  }
};

// Creates a core application without a GUI, which is enough for the timers and the event loop used
// here.
QTEST_GUILESS_MAIN(TestFocus)
#include "test_focus.moc"
