// Every window reads a stored key by the same description: the reminder and
// companion windows fall back to the older keys and seeds exactly as the main
// window does, whichever window starts first.
#include <QTest>

#include "reminder_root.h"
#include "tasks_fixture.h"
#include "theme_root.h"

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

// Each data row puts at most one older key into a fresh store, builds the three roots over that
// same store in the order under test, and compares what they hold.
class TestStoredAreas : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  // Declared after clock_, which it is built from, so it is destroyed first.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void initTestCase() { scoped_ = std::make_unique<ScopedClock>(clock_); }

  void sameValueInEveryRoot_data() {
    QTest::addColumn<QString>("olderKey");
    QTest::addColumn<QString>("olderText");  // empty: nothing stored under it
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("expected");  // the area's value in every root
    QTest::addColumn<bool>("reminderFirst");

    // The seeds go through the same repair as stored lists, so the expected text is the repaired
    // form and not the raw seed.
    const Json seeds = repairTodos(seedTodos());
    const QString legacyTodos = R"([{"id":7,"title":"旧待办","planDate":"2025-05-01","time":"09:00"}])";
    const QString repairedTodos = qs(stringify(repairTodos(*tryParse(ss(legacyTodos)))));
    // The four cases are added once per order, which gives eight rows whose names differ only in
    // the order text.
    for (bool reminderFirst : {false, true}) {
      const char* order = reminderFirst ? "reminder window first" : "main window first";
      QTest::addRow("older to-dos, %s", order)
          << "quillo-todos" << legacyTodos << int(Todos) << repairedTodos << reminderFirst;
      QTest::addRow("seed to-dos, %s", order) << "quillo-todos"
                                              << "" << int(Todos) << qs(stringify(seeds)) << reminderFirst;
      QTest::addRow("older theme, %s", order) << "quillo-theme"
                                              << R"("light")" << int(ThemeMode) << R"("light")" << reminderFirst;
      QTest::addRow("older focus totals, %s", order)
          << "quillo-focus-sessions"
          << "4" << int(Focus) << qs(stringify(seedFocus(Json(4), nullptr))) << reminderFirst;
    }
  }

  void sameValueInEveryRoot() {
    QFETCH(QString, olderKey);
    QFETCH(QString, olderText);
    QFETCH(int, area);
    QFETCH(QString, expected);
    QFETCH(bool, reminderFirst);

    Store store;
    // The older text must be in place before a root is built. An empty one writes nothing, so the
    // seed row starts from an empty store.
    if (!olderText.isEmpty()) store.writeText(ss(olderKey), ss(olderText), nullptr);
    // The store and bridges are declared ahead of the roots that receive them, so they outlive
    // those roots.
    HostBridge reminderBridge("reminder", nullptr), companionBridge("companion", nullptr);
    std::unique_ptr<ReminderRoot> reminder;
    std::unique_ptr<ThemeRoot> companion;
    if (reminderFirst) {
      reminder = std::make_unique<ReminderRoot>(store, &reminderBridge);
      companion = std::make_unique<ThemeRoot>(store, &companionBridge);
    }
    // Built between the two conditional blocks, so the flag alone decides which window meets the
    // store first.
    MainRoot main(store, nullptr, false);
    if (!reminderFirst) {
      reminder = std::make_unique<ReminderRoot>(store, &reminderBridge);
      companion = std::make_unique<ThemeRoot>(store, &companionBridge);
    }
    settle();

    const Area a = Area(area);
    QCOMPARE(qs(stringify(main.area(a)->value())), expected);
    // Reads the store under the area's own key, which shows that the value was written there and
    // not just held by the main root.
    QCOMPARE(qs(stringify(*store.value(areas()[a].key))), expected);
    if (a == Todos) QCOMPARE(qs(stringify(reminder->todos()->value())), expected);
    if (a == Focus) QCOMPARE(qs(stringify(reminder->focus()->value())), expected);
    if (a == ThemeMode) {
      // The expected text is JSON, so it is parsed to compare the bare word light without its
      // quotes.
      QCOMPARE(reminder->themeMode(), qs(*tryParse(ss(expected))));
      QCOMPARE(companion->themeMode(), qs(*tryParse(ss(expected))));
    }
    // Older keys are read, never written or removed.
    if (!olderText.isEmpty()) QCOMPARE(qs(*store.text(ss(olderKey))), olderText);
  }
};

QTEST_GUILESS_MAIN(TestStoredAreas)
#include "test_stored_areas.moc"
