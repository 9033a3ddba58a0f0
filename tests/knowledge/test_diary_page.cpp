// The diary page's model: the month's cells from Sunday with their marks,
// the chosen day's entry and to-dos, the tabs and badge, and following
// changes made elsewhere; the lists watched by QAbstractItemModelTester.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "knowledge_fixture.h"

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

int blanks(const DiaryPage& p) {
  int n = 0;
  for (const DayCellRow& c : p.cellRows().rows()) n += c.day == 0;
  return n;
}

const DayCellRow& cell(const DiaryPage& p, int day) {
  for (const DayCellRow& c : p.cellRows().rows())
    if (c.day == day) return c;
  static DayCellRow none;
  return none;
}

QStringList todoTitles(const DiaryPage& p) {
  QStringList out;
  for (const DayTodoRow& r : p.todoRows().rows()) out << r.title;
  return out;
}

}  // namespace

class TestDiaryPage : public QObject {
  Q_OBJECT

 private slots:
  // The 1st on a Sunday has no blank cells before it, on a Saturday six; no
  // cell follows the last day.
  void monthGrid_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("blankCells");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("title");
    QTest::newRow("June 2025 starts on a Sunday") << 2025 << 6 << 0 << 30 << "2025 六月";
    QTest::newRow("March 2025 starts on a Saturday") << 2025 << 3 << 6 << 37 << "2025 三月";
    QTest::newRow("February 2024, a leap year") << 2024 << 2 << 4 << 33 << "2024 二月";
  }
  void monthGrid() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, blankCells);
    QFETCH(int, cells);
    QFETCH(QString, title);
    KnowledgeFixture f;
    DiaryPage* p = f.diary();
    QAbstractItemModelTester t(p->cells(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    p->open();
    p->showMonth(year, month);
    QCOMPARE(blanks(*p), blankCells);
    QCOMPARE(p->cellRows().size(), cells);
    QCOMPARE(p->monthYear() + " " + p->monthName(), title);
    QCOMPARE(p->weekdayHeads(), (QStringList{"日", "一", "二", "三", "四", "五", "六"}));
  }

  // Paging months leaves the chosen day; the day heading is the zh-CN form.
  void pagingKeepsTheChosenDay() {
    KnowledgeFixture f;
    DiaryPage* p = f.diary();
    p->open();
    QCOMPARE(p->chosenKey(), QStringLiteral("2025-05-12"));
    QCOMPARE(p->dayHeading(), QStringLiteral("5月12日星期一"));
    QVERIFY(cell(*p, 12).chosen);
    p->nextMonth();
    p->nextMonth();
    p->previousMonth();
    QCOMPARE(p->monthName(), QStringLiteral("六月"));
    QCOMPARE(p->chosenKey(), QStringLiteral("2025-05-12"));
    p->showMonth(2025, 1);
    p->previousMonth();
    QCOMPARE(p->monthYear(), QStringLiteral("2024"));
    QCOMPARE(p->monthName(), QStringLiteral("十二月"));
    p->chooseDay(QStringLiteral("2025-01-05"));
    QCOMPARE(p->dayHeading(), QStringLiteral("1月5日星期日"));
  }

  // Moods and weathers toggle; a mood on a day without an entry makes one
  // with no text (glyph, no diary dot); clearing the text keeps the entry.
  void entryMarks() {
    KnowledgeFixture f;
    DiaryPage* p = f.diary();
    QAbstractItemModelTester t(p->cells(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    p->open();
    p->chooseWeather(QStringLiteral("雨"));
    QCOMPARE(cell(*p, 12).glyph, QStringLiteral("☂"));
    p->chooseMood(QStringLiteral("愉快"));
    QCOMPARE(cell(*p, 12).glyph, QStringLiteral("☀"));
    QVERIFY(!cell(*p, 12).hasText);
    QCOMPARE(p->summary(), QStringLiteral("愉快 · 雨"));
    p->chooseMood(QStringLiteral("愉快"));
    QCOMPARE(p->mood(), QString());
    QCOMPARE(cell(*p, 12).glyph, QStringLiteral("☂"));
    p->setTemperature(QStringLiteral("26°C"));
    QCOMPARE(p->summary(), QStringLiteral("未记录心情 · 雨 · 26°C"));
    p->setEntryText(QStringLiteral("今天写了十二个中文字呀呀"));
    QCOMPARE(p->characterCount(), QStringLiteral("12 字"));
    QVERIFY(cell(*p, 12).hasText);
    p->setEntryText(QString());
    QVERIFY(!cell(*p, 12).hasText);
    QVERIFY(f.storedDiaries().contains("2025-05-12"));
    QVariantList moods = p->moodChips();
    QCOMPARE(moods.size(), 6);
    QCOMPARE(moods[5].toMap().value("glyph").toString(), QStringLiteral("≈"));
  }

  // Two of three to-dos done: 2/3 with its tooltip, accent dot; the third
  // done turns the dot green. A waiting to-do stands on its follow-up day,
  // by its follow-up time. Toggling writes the list at once.
  void dayTodos() {
    const Json todos = J(R"([
      {"id":1,"title":"晚","planDate":"2025-05-12","time":"21:00","status":"action","completed":true},
      {"id":2,"title":"无时间","planDate":"2025-05-12","time":"","status":"action"},
      {"id":3,"title":"早","planDate":"2025-05-12","time":"08:00","status":"action","completed":true},
      {"id":4,"title":"等回复","planDate":"2025-05-01","time":"09:00","status":"waiting","followUpAt":"2025-05-12T15:30","waitingOn":"客户"},
      {"id":5,"title":"没跟进时间","planDate":"2025-05-12","time":"10:00","status":"waiting"}])");
    KnowledgeFixture f(nullptr, nullptr, &todos);
    DiaryPage* p = f.diary();
    QAbstractItemModelTester t(p->todos(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    p->open();
    QCOMPARE(todoTitles(*p), (QStringList{"无时间", "早", "等回复", "晚"}));
    QCOMPARE(cell(*p, 12).countText, QStringLiteral("2/4"));
    QCOMPARE(cell(*p, 12).tooltip, QStringLiteral("2 项已完成，共 4 项"));
    QVERIFY(!cell(*p, 12).allDone);
    QVERIFY(cell(*p, 1).todoTotal == 0);
    const DayTodoRow& waiting = p->todoRows().rows().at(2);
    QCOMPARE(waiting.note, QStringLiteral("等待 客户"));
    QCOMPARE(waiting.time, QStringLiteral("15:30"));
    QCOMPARE(waiting.status, QStringLiteral("待跟进"));
    QCOMPARE(p->todoSummary(), QStringLiteral("2 项完成，2 项待处理"));
    QCOMPARE(p->todoPercent(), 50);
    p->setTab(QStringLiteral("todos"));
    QCOMPARE(p->badge(), QStringLiteral("2/4 已完成"));
    p->toggleTodo(2);
    p->toggleTodo(4);
    QVERIFY(cell(*p, 12).allDone);
    QCOMPARE(p->badge(), QStringLiteral("4/4 已完成"));
    QVERIFY(truthyField(f.storedTodos()[1], "completed"));
    QVERIFY(f.storedTodos()[1].contains("completedAt"));
    const DayTodoRow& done = p->todoRows().rows().at(0);
    QCOMPARE(done.checkLabel, QStringLiteral("标记为未完成"));
    QCOMPARE(done.doneAt, QStringLiteral("完成于 09:40"));
    // The tab survives another day; a day without to-dos says so.
    p->chooseDay(QStringLiteral("2025-05-20"));
    QCOMPARE(p->tab(), QStringLiteral("todos"));
    QCOMPARE(p->todoSummary(), QStringLiteral("这一天还没有待办"));
    p->open();
    QCOMPARE(p->tab(), QStringLiteral("diary"));
    QCOMPARE(p->badge(), QStringLiteral("自动保存"));
  }

  // A to-do ticked in another window and an entry written there reach the
  // grid and the day at once; the editor is told to show the new text.
  void followsChangesMadeElsewhere() {
    const Json todos = J(R"([{"id":1,"title":"a","planDate":"2025-05-12","time":"10:00","status":"action"}])");
    KnowledgeFixture f(nullptr, nullptr, &todos);
    DiaryPage* p = f.diary();
    p->open();
    QSignalSpy reload(p, &DiaryPage::editorReload);
    f.writeFromElsewhere(
        "lunobe-todos-v2",
        J(R"([{"id":1,"title":"a","planDate":"2025-05-12","time":"10:00","status":"action","completed":true}])"));
    QVERIFY(cell(*p, 12).allDone);
    f.writeFromElsewhere("lunobe-diaries-v2",
                         J(R"({"2025-05-12":{"content":"别处","mood":"","weather":"","temperature":""}})"));
    QCOMPARE(p->content(), QStringLiteral("别处"));
    QVERIFY(cell(*p, 12).hasText);
    QVERIFY(reload.count() >= 2);
  }

  void openTodosSwitchesPage() {
    KnowledgeFixture f;
    f.root->setCurrentPage(QStringLiteral("diary"));
    f.diary()->openTodos();
    QCOMPARE(f.root->currentPage(), QStringLiteral("todos"));
  }
};

QTEST_MAIN(TestDiaryPage)
#include "test_diary_page.moc"
