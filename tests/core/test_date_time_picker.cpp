/*
 * Drives DateTimePicker against a clock fixed at 09:40 on 12 May 2025, so that today, the default
 * month and the default hour are known. Each test calls begin with a field's text, then picks by
 * row, hour or minute and compares the text, stage and done flag that result. Days are picked by
 * grid row, so rowOf first turns a date key into a row of the month on show.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "clock.h"
#include "date_time_picker.h"

using namespace lunobe;

namespace {
// Monday 2025-05-12, 09:40 at UTC+8.
const QTimeZone kZone(8 * 3600);
const qint64 kNow = QDateTime(QDate(2025, 5, 12), QTime(9, 40), kZone).toMSecsSinceEpoch();

// Searches the grid as it stands now, so the answer holds until another month is shown. May 2025
// covers 28 April to 8 June; a key outside that gives -1.
int rowOf(const DateTimePicker& p, const QString& key) {
  for (int r = 0; r < p.days()->rowCount(); ++r)
    if (p.days()->index(r).data(PickerDayModel::DayKeyRole).toString() == key) return r;
  return -1;
}
}  // namespace

class TestDateTimePicker : public QObject {
  Q_OBJECT
  FixedClock clock_{kNow, kZone};
  // Declared after clock_ because members are built in order and this one is given clock_; it is
  // also destroyed first.
  ScopedClock scoped_{clock_};

 private slots:
  // Six weeks from the Monday on or before the 1st, the month's own days
  // marked, today and the picked day flagged.
  void monthGrid() {
    DateTimePicker p;
    // Attached before begin, so it checks the model through the month changes below as well.
    QAbstractItemModelTester tester(p.days(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    p.begin(QStringLiteral("2025-05-20"));
    QCOMPARE(p.monthTitle(), QStringLiteral("2025年5月"));
    QCOMPARE(p.weekdays().join(""), QStringLiteral("一二三四五六日"));
    QCOMPARE(p.days()->rowCount(), 42);
    auto at = [&](int r, int role) { return p.days()->index(r).data(role); };
    QCOMPARE(at(0, PickerDayModel::DayKeyRole).toString(), QStringLiteral("2025-04-28"));
    QVERIFY(!at(0, PickerDayModel::InMonthRole).toBool());
    // 1 May 2025 is a Thursday, three rows after the Monday that starts the grid.
    QCOMPARE(at(3, PickerDayModel::DayKeyRole).toString(), QStringLiteral("2025-05-01"));
    QVERIFY(at(rowOf(p, "2025-05-12"), PickerDayModel::TodayRole).toBool());
    QVERIFY(at(rowOf(p, "2025-05-20"), PickerDayModel::SelectedRole).toBool());
    QCOMPARE(at(rowOf(p, "2025-05-20"), PickerDayModel::DayNameRole).toString(), QStringLiteral("5月20日"));
    // The step is relative and crosses the year: May 2025 less five months is December 2024. Its
    // 1st is a Sunday, so the grid has to reach back six days to 25 November.
    p.showMonth(-5);
    QCOMPARE(p.monthTitle(), QStringLiteral("2024年12月"));
    QCOMPARE(at(0, PickerDayModel::DayKeyRole).toString(), QStringLiteral("2024-11-25"));
    QCOMPARE(p.days()->rowCount(), 42);
  }

  // What the field holds opens the picker there; what is picked comes back
  // as the field's text.
  void picks_data() {
    // QtTest runs picks once for each row here. The last two columns hold the state after the
    // final step.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("steps");  // day:KEY, hour:H, minute:M, month:D
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("stage");
    QTest::newRow("date from empty") << "date"
                                     << "" << QStringList{"day:2025-05-14"} << "2025-05-14" << true << "date";
    QTest::newRow("date in the next month")
        << "date"
        << "2025-05-30" << QStringList{"month:1", "day:2025-06-03"} << "2025-06-03" << true << "date";
    // Text that is not yet a date counts as no date, so the grid opens on the clock's month, where
    // 1 May can be found.
    QTest::newRow("date from a part typed")
        << "date"
        << "2025-0" << QStringList{"day:2025-05-01"} << "2025-05-01" << true << "date";
    QTest::newRow("time: hour, then minute") << "time"
                                             << "" << QStringList{"hour:7", "minute:45"} << "07:45" << true << "time";
    // Only the hour changes, 18:30 to 09:30, and done stays false because no minute was picked.
    QTest::newRow("time: an hour keeps the minute") << "time"
                                                    << "18:30" << QStringList{"hour:9"} << "09:30" << false << "time";
    QTest::newRow("date-time: day then time")
        << "datetime-local"
        << "" << QStringList{"day:2025-05-13", "hour:8", "minute:15"} << "2025-05-13 08:15" << true << "time";
    // With no time in the field, 09:40 on the clock becomes 10:00. The text is already complete,
    // but done waits for a minute.
    QTest::newRow("date-time: a day alone takes the next hour")
        << "datetime-local"
        << "" << QStringList{"day:2025-05-13"} << "2025-05-13 10:00" << false << "time";
    QTest::newRow("date-time keeps its time for a new day")
        << "datetime-local"
        << "2025-05-12T17:30" << QStringList{"day:2025-05-16"} << "2025-05-16 17:30" << false << "time";
    // The stage is still date at the end: picking a minute finishes the choice without moving the
    // stage, which only a picked day does in these rows.
    QTest::newRow("date-time typed with a space")
        << "datetime-local"
        << "2025-05-12 17:30" << QStringList{"minute:0"} << "2025-05-12 17:00" << true << "date";
    // Without a day there is no text to hand back, so the minute neither fills the field nor
    // finishes the choice.
    QTest::newRow("date-time minute without a day") << "datetime-local"
                                                    << "" << QStringList{"minute:30"} << "" << false << "date";
  }
  void picks() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(bool, done);
    QFETCH(QString, stage);
    DateTimePicker p;
    p.setKind(kind);
    p.begin(field);
    for (const QString& s : steps) {
      const QString arg = s.section(':', 1);
      if (s.startsWith("day:")) {
        // Looked up at each step, since an earlier month step changes which day a row stands for.
        const int row = rowOf(p, arg);
        QVERIFY2(row >= 0, qPrintable(arg));
        p.pickDay(row);
      } else if (s.startsWith("hour:")) {
        p.pickHour(arg.toInt());
      } else if (s.startsWith("minute:")) {
        p.pickMinute(arg.toInt());
      } else if (s.startsWith("month:")) {
        p.showMonth(arg.toInt());
      }
    }
    QCOMPARE(p.text(), text);
    QCOMPARE(p.done(), done);
    QCOMPARE(p.stage(), stage);
  }

  // A stored date-time opens on its own day and time.
  void opensOnTheFieldsValue() {
    DateTimePicker p;
    p.setKind("datetime-local");
    p.begin("2024-02-29T23:05");
    QCOMPARE(p.monthTitle(), QStringLiteral("2024年2月"));
    QCOMPARE(p.hour(), 23);
    QCOMPARE(p.minute(), 5);
    QCOMPARE(p.text(), QStringLiteral("2024-02-29 23:05"));
    QCOMPARE(p.dayLabel(), QStringLiteral("2月29日星期四"));
    // Beginning again on the same picker must drop the earlier value: the month falls back to the
    // clock's, the hour to -1 for none, and the text to empty.
    p.begin("not a date");
    QCOMPARE(p.monthTitle(), QStringLiteral("2025年5月"));
    QCOMPARE(p.hour(), -1);
    QCOMPARE(p.text(), QString());
  }
};

QTEST_GUILESS_MAIN(TestDateTimePicker)
#include "test_date_time_picker.moc"
