/*
 * Checks the diary's month grid, entry editing, day to-dos and footer texts as plain function
 * calls, with no page or window. Editing calls take the diaries or to-do list and return a changed
 * one, so a test feeds each result into the next step and then rebuilds the month cells to see the
 * marks. To-dos reach the grid through a calendar of two callbacks that give a record's day and
 * time. A fixed clock is in place around each test, which makes the completion instant
 * predictable.
 */
#include <QTest>

#include "clock.h"
#include "diary.h"
#include "records.h"
#include "test_support.h"
#include "todo_rules.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// Passed to both monthCells and dayTodos, so the grid's counts and the day's list place a to-do by
// the same rule.
const TodoCalendar kCalendar{[](const RecordValue& t) { return tasks::todoCalendarDate(t); },
                             [](const RecordValue& t) { return tasks::todoCalendarTime(t); }};

Json todo(int id, const std::string& planDate, const std::string& time, bool completed = false) {
  return Json{
      {"id", id},     {"title", "事项"},    {"description", ""},     {"priority", "medium"},  {"planDate", planDate},
      {"time", time}, {"status", "action"}, {"followUpSent", false}, {"reminderSent", false}, {"completed", completed}};
}

// With an empty followUpAt the key is left out altogether, which gives a waiting to-do that has no
// follow-up day. The 18:00 plan time differs from the follow-up times used below, so a mix-up of
// the two would show in the order.
Json waiting(int id, const std::string& planDate, const std::string& followUpAt) {
  Json t = todo(id, planDate, "18:00");
  t["status"] = "waiting";
  if (!followUpAt.empty()) t["followUpAt"] = followUpAt;
  return t;
}

// Searches by day number because the leading blanks shift the index: blank cells carry day 0, so a
// real day never matches one. A day that isn't found yields a default cell.
const DayCell& cellOf(const std::vector<DayCell>& cells, int day) {
  for (const DayCell& c : cells)
    if (c.day == day) return c;
  static const DayCell none;
  return none;
}

}  // namespace

// The clock stands at 2025-05-12 01:00 UTC, which is 09:00 in its UTC+8 zone. Expected completion
// instants are written in UTC.
class TestDiary : public QObject {
  Q_OBJECT
  FixedClock clock_{1747011600000, QTimeZone(8 * 3600)};
  // Filled before and dropped after each test function and data row. Declared after clock_, so it
  // is destroyed first.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void init() { scoped_ = std::make_unique<ScopedClock>(clock_); }
  void cleanup() { scoped_.reset(); }

  void monthGrid_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("days");
    QTest::newRow("1st is a Sunday") << 2023 << 1 << 0 << 31;
    QTest::newRow("1st is a Saturday") << 2023 << 4 << 6 << 30;
    QTest::newRow("leap February") << 2024 << 2 << 4 << 29;
    QTest::newRow("plain February") << 2026 << 2 << 0 << 28;
  }
  // The blanks equal the weekday of the 1st, counted from Sunday as 0. April 2023 starts on a
  // Saturday: 6 blanks and 30 days make 36 cells, day 1 sits at index 6, and nothing follows day
  // 30.
  void monthGrid() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, blanks);
    QFETCH(int, days);
    const auto cells = monthCells(year, month, Json::object(), RecordList(), kCalendar);
    QCOMPARE(int(cells.size()), blanks + days);
    for (int i = 0; i < blanks; ++i) QCOMPARE(cells[i].day, 0);
    QCOMPARE(cells[blanks].day, 1);
    QCOMPARE(cells.back().day, days);
    // Keys pad the month to two digits, as in 2023-04-01; diary entries are looked up by this
    // form.
    QCOMPARE(QString::fromStdString(cells[blanks].key), QString("%1-%2-01").arg(year).arg(month, 2, 10, QChar('0')));
    QCOMPARE(firstWeekday(year, month), blanks);
  }

  void monthNamesAndSteps() {
    QCOMPARE(monthName(1), QString("一月"));
    QCOMPARE(monthName(12), QString("十二月"));
    QCOMPARE(QString(weekdayHeads()[0]), QString("日"));
    int y = 2026, m = 1;
    // Year and month are changed in place, and the year must carry: January 2026 back one is
    // December 2025.
    stepMonth(y, m, -1);
    QCOMPARE(y, 2025);
    QCOMPARE(m, 12);
    stepMonth(y, m, 1);
    QCOMPARE(y, 2026);
    QCOMPARE(m, 1);
  }

  void moodToggling() {
    const std::string day = "2025-05-12";
    Json d = chooseMood(Json::object(), day, "平静");
    // The first mood creates the entry with all four fields, the others empty.
    JCOMPARE(d[day], (Json{{"content", ""}, {"mood", "平静"}, {"weather", ""}, {"temperature", ""}}));
    auto cells = monthCells(2025, 5, d, RecordList(), kCalendar);
    QCOMPARE(cellOf(cells, 12).glyph, QString("\u25CC"));
    QVERIFY(!cellOf(cells, 12).hasText);
    d = chooseMood(d, day, "愉快");
    JCOMPARE(d[day]["mood"], "愉快");
    // Choosing the mood already set clears it, while a different one, as above, replaces it.
    d = chooseMood(d, day, "愉快");
    JCOMPARE(d[day]["mood"], "");
    // The entry stays, empty.
    QVERIFY(d.contains(day));
    QCOMPARE(cellOf(monthCells(2025, 5, d, RecordList(), kCalendar), 12).glyph, QString());
  }

  void cellGlyphAndDot_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<bool>("dot");
    QTest::newRow("mood before weather") << R"({"mood":"疲惫","weather":"雪"})"
                                         << "\u263E" << false;
    QTest::newRow("weather alone") << R"({"weather":"多云"})"
                                   << "\u26C5" << false;
    // A mood outside the known set has no glyph, so it must not block the weather's.
    QTest::newRow("unknown mood falls to weather") << R"({"mood":"开心","weather":"雾"})"
                                                   << "\u224B" << false;
    QTest::newRow("text gives the dot") << R"({"content":"今天"})"
                                        << "" << true;
    QTest::newRow("temperature alone, no dot") << R"({"temperature":"26°C"})"
                                               << "" << false;
    // Values of the wrong type: the number still counts as text for the dot, but the list and the
    // null give no glyph.
    QTest::newRow("foreign values") << R"({"content":5,"mood":["平静"],"weather":null})"
                                    << "" << true;
    QTest::newRow("legacy text entry") << R"("旧的日记")"
                                       << "" << true;
  }
  void cellGlyphAndDot() {
    QFETCH(QString, entry);
    QFETCH(QString, glyph);
    QFETCH(bool, dot);
    // Entries go through the repair first, so the odd shapes above reach the grid in repaired
    // form. Each row must be valid JSON, as the parse result is dereferenced directly.
    const Json diaries = repairDiaries(Json{{"2025-05-03", *tryParse(entry.toStdString())}});
    const DayCell& c = cellOf(monthCells(2025, 5, diaries, RecordList(), kCalendar), 3);
    QCOMPARE(c.glyph, glyph);
    QCOMPARE(c.hasText, dot);
  }

  void clearingTextKeepsTheEntry() {
    Json d = setEntryText(Json::object(), "2025-05-03", "写了一些");
    d = setTemperature(d, "2025-05-03", "26°C");
    d = setEntryText(d, "2025-05-03", "");
    JCOMPARE(d["2025-05-03"], (Json{{"content", ""}, {"mood", ""}, {"weather", ""}, {"temperature", "26°C"}}));
    QVERIFY(!cellOf(monthCells(2025, 5, d, RecordList(), kCalendar), 3).hasText);
    // Weather toggles like mood: the second choice of the same value empties it.
    d = chooseWeather(d, "2025-05-03", "雨");
    d = chooseWeather(d, "2025-05-03", "雨");
    JCOMPARE(d["2025-05-03"]["weather"], "");
  }

  void threeTodosTwoDoneThenAll() {
    RecordList todos = RecordList::of(Json::array({todo(1, "2025-05-12", "10:30", true),
                                                   todo(2, "2025-05-12", "14:00", true), todo(3, "2025-05-12", "21:30"),
                                                   todo(4, "2025-05-13", "09:00")}));
    DayCell c = cellOf(monthCells(2025, 5, Json::object(), todos, kCalendar), 12);
    QCOMPARE(c.todoTotal, 3);
    QCOMPARE(c.todoDone, 2);
    QCOMPARE(c.countText(), QString("2/3"));
    QCOMPARE(c.tooltip(), QString("2 项已完成，共 3 项"));
    QVERIFY(!c.allDone());
    QCOMPARE(dayTodoSummary(2, 3), QString("2 项完成，1 项待处理"));
    // 2 of 3 is 66.67 percent, rounded to 67. The to-do on the 13th must stay out of these counts.
    QCOMPARE(dayTodoPercent(2, 3), 67);
    QCOMPARE(dayTodoBadge(2, 3), QString("2/3 已完成"));

    // The to-do is found by its id, 3, which sits at index 2.
    todos = *toggleTodo(todos, Json(3));
    JCOMPARE(todos[2]["completedAt"], "2025-05-12T01:00:00.000Z");
    c = cellOf(monthCells(2025, 5, Json::object(), todos, kCalendar), 12);
    QCOMPARE(c.todoDone, 3);
    QVERIFY(c.allDone());
    // Reopening takes the completion instant away again.
    todos = *toggleTodo(todos, Json(3));
    QVERIFY(!todos[2].contains("completedAt"));
    QVERIFY(!cellOf(monthCells(2025, 5, Json::object(), todos, kCalendar), 12).allDone());
    // A day without to-dos is not "all done" although 0 equals 0, and its percentage is 0 rather
    // than a division by zero.
    const DayCell empty = cellOf(monthCells(2025, 5, Json::object(), todos, kCalendar), 20);
    QVERIFY(!empty.allDone());
    QCOMPARE(empty.tooltip(), QString());
    QCOMPARE(dayTodoSummary(0, 0), QString("这一天还没有待办"));
    QCOMPARE(dayTodoPercent(0, 0), 0);
  }

  void waitingTodoOnItsFollowUpDay() {
    const RecordList todos =
        RecordList::of(Json::array({todo(1, "2025-05-14", "09:00"), waiting(2, "2025-05-12", "2025-05-14T08:15"),
                                    todo(3, "2025-05-14", ""), waiting(4, "2025-05-14", ""), todo(5, "2025-05-14", "09:00")}));
    // The result holds positions in the list, not ids. No time comes first, then 08:15 from the
    // follow-up, then the two at 09:00 in list order. Position 3 is absent: a waiting to-do
    // without a follow-up time does not fall back to its plan date.
    QCOMPARE(dayTodos(todos, "2025-05-14", kCalendar), (std::vector<int>{2, 1, 0, 4}));
    QCOMPARE(dayTodos(todos, "2025-05-12", kCalendar), std::vector<int>{});
    const auto cells = monthCells(2025, 5, Json::object(), todos, kCalendar);
    QCOMPARE(cellOf(cells, 14).todoTotal, 4);
    QCOMPARE(cellOf(cells, 12).todoTotal, 0);
  }

  void footer_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("summary");
    QTest::newRow("twelve Chinese characters") << R"({"content":"今天天气很好我们去公园走"})"
                                               << "12 字"
                                               << "未记录心情 · 未记录天气";
    // The emoji takes two UTF-16 units and the letter one, hence 3.
    QTest::newRow("counted in UTF-16 units") << R"({"content":"😀a","mood":"愉快"})"
                                             << "3 字"
                                             << "愉快 · 未记录天气";
    // A missing mood or weather gets a placeholder, but a missing temperature is simply left out
    // of the summary.
    QTest::newRow("with temperature") << R"({"mood":"平静","weather":"晴","temperature":"26°C"})"
                                      << "0 字"
                                      << "平静 · 晴 · 26°C";
  }
  // Entries are passed as parsed, without repair, so both functions must cope with absent fields.
  void footer() {
    QFETCH(QString, entry);
    QFETCH(QString, count);
    QFETCH(QString, summary);
    const Json e = *tryParse(entry.toStdString());
    QCOMPARE(characterCount(e), count);
    QCOMPARE(entrySummary(e), summary);
  }
};

// Runs on a core application without a GUI, which is enough because no test here creates a window.
QTEST_GUILESS_MAIN(TestDiary)
#include "test_diary.moc"
