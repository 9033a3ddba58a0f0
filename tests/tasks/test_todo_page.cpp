/*
 * Tests the to-do page from its list models up to its dialog, with the time frozen at nine on one
 * Monday morning. The first tests feed word lists such as "1a 2b" to a row model and check the
 * signals it emits, both as totals and as a view that rebuilds its rows from them. The later ones
 * build a page from a JSON list, drive it by filters, layouts, entry actions and form submits, and
 * read back rows, labels or the stored JSON. Between the two stand table-driven checks of the date
 * and time helpers. The clock is shared by the tests and set back before each one, so a test may
 * move it freely.
 */
#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "tasks_fixture.h"
#include "todo_page.h"
#include "todo_rules.h"

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
// The same instant as 2025-05-12T01:00Z, since the tests run in a zone eight hours ahead of UTC.
// Expected dates, overdue marks and new ids below are worked out from it.
const qint64 kNine = at(2025, 5, 12, 9, 0);  // a Monday

// Lays the given fields over a complete default item: an open action for today at 18:00, which is
// still ahead at nine and so not overdue. A test names just the fields it cares about.
Json todo(const char* fields) {
  Json t = J(
      R"({"id":1,"title":"事","description":"","priority":"medium","planDate":"2025-05-12","time":"18:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})");
  Json p = J(fields);
  // Replaces a value or adds a key but cannot take a default away. A waiting item built here
  // therefore still carries today's planDate.
  for (auto& [k, v] : p.items()) t[k] = v;
  return t;
}

template <typename Row>
QStringList ids(const std::vector<Row>& rows) {
  QStringList out;
  for (const auto& r : rows) out << QString::number(r.todoId);
  return out;
}

// Joins text and tone, as in "5/11|overdue", so that one comparison checks the wording, the
// colouring and the order of the chips.
QStringList chipTexts(const TodoCardRow& card) {
  QStringList out;
  for (const auto& c : card.chips()) out << c.text + "|" + c.tone;
  return out;
}

// The timeline's rows gathered back into their groups.
struct Group {
  QString key, label, count;
  std::vector<TodoTimelineRow> entries;
};
// Starts a group at each row marked firstInGroup and adds the following rows to it. The first row
// of a filled timeline must carry that mark, because back() needs a group to return.
std::vector<Group> groupsOf(const TodoPage& page) {
  std::vector<Group> out;
  for (const auto& r : page.timeline()->rows()) {
    if (r.firstInGroup) out.push_back({r.groupKey, r.groupLabel, r.groupCount, {}});
    out.back().entries.push_back(r);
  }
  return out;
}

// A plain row for the list model's own tests: "3b" is key 3 with text b.
struct TestRow {
  double todoId = 0;
  QString text;
  double key() const { return todoId; }
  // Compares key and text, so "2b" and "2x" are the same row by key but different in content. That
  // difference is what the tests expect to be told as a change.
  bool operator==(const TestRow&) const = default;
  // The order of the entries matters: wordsOf and ViewMirror read the id at Qt::UserRole + 1 and
  // the text at Qt::UserRole + 2.
  static const RoleTable<TestRow>& roles() {
    static const RoleTable<TestRow> t{{{"todoId", [](const TestRow& r) { return QVariant(r.todoId); }},
                                       {"text", [](const TestRow& r) { return QVariant(r.text); }}}};
    return t;
  }
};
// The key is the first character alone, so it must be a single digit: "10a" would become key 1
// with text "0a". Skipping empty parts turns an empty string into an empty list.
std::vector<TestRow> testRows(const QString& text) {
  std::vector<TestRow> out;
  for (const QString& w : text.split(' ', Qt::SkipEmptyParts)) out.push_back({w.left(1).toDouble(), w.mid(1)});
  return out;
}
// The inverse of testRows. It reads through index() and data() as a view would, not through
// rows(), so the role table is checked along with the content.
QString wordsOf(const QAbstractItemModel& m) {
  QStringList out;
  for (int i = 0; i < m.rowCount(); ++i)
    out << QString::number(m.index(i, 0).data(Qt::UserRole + 1).toDouble()) +
               m.index(i, 0).data(Qt::UserRole + 2).toString();
  return out.join(' ');
}

// What a view rebuilds from a model's signals alone, reading the rows they
// name when they name them, and the signals in order: "+1..2" inserted,
// "-3" removed, "~0" changed ("reset", "layout" or "moved" for the others).
struct ViewMirror {
  const QAbstractItemModel* model;
  QStringList rows, told;
  // Copies the rows the model holds now and then relies on signals alone. Build it after the first
  // fill if that fill should not show up in told. The handlers keep a pointer to this object, so
  // it must stay at its address while the model emits.
  explicit ViewMirror(QAbstractItemModel* m) : model(m) {
    for (int i = 0; i < m->rowCount(); ++i) rows << word(i);
    // Writes a single row as "+2" and a run as "+1..2"; both ends are included, as in the model's
    // signals.
    auto span = [](const char* sign, int first, int last) {
      return sign + QString::number(first) + (last > first ? ".." + QString::number(last) : QString());
    };
    // Inserts in ascending order, so each position exists by the time it is used. The words are
    // read while the signal is running, which catches a model that announces rows before they are
    // in place.
    QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [=, this](const QModelIndex&, int first, int last) {
      for (int r = first; r <= last; ++r) rows.insert(r, word(r));
      told << span("+", first, last);
    });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, [=, this](const QModelIndex&, int first, int last) {
      // Works from the numbers alone, because the removed rows can no longer be read from the
      // model.
      rows.remove(first, last - first + 1);
      told << span("-", first, last);
    });
    QObject::connect(m, &QAbstractItemModel::dataChanged, m, [=, this](const QModelIndex& a, const QModelIndex& b) {
      for (int r = a.row(); r <= b.row(); ++r) rows[r] = word(r);
      told << span("~", a.row(), b.row());
    });
    // This and the next two signals are noted without touching rows. A model that used them to
    // bring in new content would leave the mirror stale and fail the comparison.
    QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] { told << "reset"; });
    QObject::connect(m, &QAbstractItemModel::layoutChanged, m, [this] { told << "layout"; });
    QObject::connect(m, &QAbstractItemModel::rowsMoved, m, [this] { told << "moved"; });
  }
  QString word(int r) const {
    return QString::number(model->index(r, 0).data(Qt::UserRole + 1).toDouble()) +
           model->index(r, 0).data(Qt::UserRole + 2).toString();
  }
};

// Counts what a model told its views.
struct ModelSignals {
  QSignalSpy inserted, removed, changed, reset, moved;
  // Counting starts here and adds up over the life of the object, so a later summary includes what
  // earlier steps caused.
  explicit ModelSignals(QAbstractItemModel* m)
      : inserted(m, &QAbstractItemModel::rowsInserted),
        removed(m, &QAbstractItemModel::rowsRemoved),
        changed(m, &QAbstractItemModel::dataChanged),
        reset(m, &QAbstractItemModel::modelReset),
        moved(m, &QAbstractItemModel::rowsMoved) {}
  // The signal's arguments are parent, first and last, with last included: rows 1 to 2 count as 2
  // - 1 + 1 = 2.
  int rows(QSignalSpy& spy) const {
    int n = 0;
    for (const auto& a : spy) n += a[2].toInt() - a[1].toInt() + 1;
    return n;
  }
  // Gives totals of rows, not of signals: one change covering rows 0 and 1 reads "~2", the same as
  // two changes of one row each. A row told twice counts twice.
  QString summary() {
    int changedRows = 0;
    for (const auto& a : changed) changedRows += a[1].toModelIndex().row() - a[0].toModelIndex().row() + 1;
    return QStringLiteral("+%1 -%2 ~%3%4")
        .arg(rows(inserted))
        .arg(rows(removed))
        .arg(changedRows)
        .arg(reset.isEmpty() ? "" : " reset");
  }
};

// The fixed example list: stored order differs from plan order on purpose.
Json sample() {
  // At nine o'clock items 2, 4 and 8 are past their time, 5 waits without a follow-up, 6 is done,
  // and 1, 3 and 7 lie ahead. Tests that edit by position count from zero, so out[2] is id 3 and
  // out[5] is id 6.
  return Json::array({
      todo(R"({"id":1,"title":"明天","planDate":"2025-05-13","time":"08:00"})"),
      todo(R"({"id":2,"title":"昨天","planDate":"2025-05-11","time":"20:00","priority":"high"})"),
      todo(R"({"id":3,"title":"今天晚些","time":"18:00","reminder":"2025-05-12T17:30","priority":"low"})"),
      todo(
          R"({"id":4,"title":"等客户","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-12T08:00","description":"报价"})"),
      todo(R"({"id":5,"title":"等谁","status":"waiting"})"),
      todo(R"({"id":6,"title":"做完了","completed":true,"completedAt":"2025-05-12T00:30:00.000Z"})"),
      todo(R"({"id":7,"title":"等下周","status":"waiting","followUpAt":"2025-05-19T10:00"})"),
      todo(R"({"id":8,"title":"早上","time":"07:00"})"),
  });
}
}  // namespace

// Qt Test runs the private slots as tests, pairs a slot with its _data slot to get the rows, and
// calls init and cleanup around each row.
class TestTodoPage : public QObject {
  Q_OBJECT
  FixedClock clock_{kNine, zone8()};
  // Built on clock_, which is declared earlier and so is destroyed later. Tests go on moving
  // clock_ while this is in force, and the page sees the new time.
  std::unique_ptr<ScopedClock> scoped_;
  std::unique_ptr<Sounds> sounds_;

  // A page opened on a given list. It starts as open() leaves it, with the filter on "today" and
  // the list layout.
  struct Page {
    MainFixture f;
    TodoPage* page;
    // The setting and the list go in before open(), so the page's first fill already sees both.
    explicit Page(const Json& list) {
      f.setSetting("notifications", false);  // no reminders in these tests
      f.todos()->set(list);
      page = f.page();
      page->open();
    }
  };

 private slots:
  // Tests move the clock, so it goes back to nine before each one. The zone is not reset here; a
  // test that changes it has to restore it.
  void init() {
    clock_.setMs(kNine);
    scoped_ = std::make_unique<ScopedClock>(clock_);
    sounds_ = std::make_unique<Sounds>();
  }
  // Takes things down in the reverse order of init, so the clock is still in force while the
  // sounds go.
  void cleanup() {
    sounds_.reset();
    scoped_.reset();
  }

  // A new list replaces the old one by row: what went, came and changed, never a reset.
  void rowsReplaceByRow_data() {
    // The told column has the form of ModelSignals::summary: rows inserted, removed and changed.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("told");
    QTest::newRow("first fill") << ""
                                << "1a 2b 3c"
                                << "+3 -0 ~0";
    QTest::newRow("all gone") << "1a 2b"
                              << ""
                              << "+0 -2 ~0";
    QTest::newRow("same") << "1a 2b"
                          << "1a 2b"
                          << "+0 -0 ~0";
    QTest::newRow("one changed") << "1a 2b 3c"
                                 << "1a 2x 3c"
                                 << "+0 -0 ~1";
    QTest::newRow("neighbours changed") << "1a 2b 3c"
                                        << "1x 2y 3c"
                                        << "+0 -0 ~2";
    QTest::newRow("one removed") << "1a 2b 3c"
                                 << "1a 3c"
                                 << "+0 -1 ~0";
    QTest::newRow("one added in the middle") << "1a 3c"
                                             << "1a 2b 3c"
                                             << "+1 -0 ~0";
    // Rows 2 and 4 stay, 1 and 3 go, 5 and 6 come. A row with a new key is an insertion, not a
    // change of the row that stood there.
    QTest::newRow("removed and added") << "1a 2b 3c 4d"
                                       << "2b 5e 4d 6f"
                                       << "+2 -2 ~0";
    // A move is told as one removal and one insertion of the row that moved. The rows it passed
    // must stay untouched.
    QTest::newRow("moved to the front") << "1a 2b 3c"
                                        << "3c 1a 2b"
                                        << "+1 -1 ~0";
    // The second row with key 1 is matched with the second key 1 of the new list. It and 2c have
    // swapped, so one of them is moved and no text counts as changed.
    QTest::newRow("repeated ids by occurrence") << "1a 1b 2c"
                                                << "1a 2c 1b"
                                                << "+1 -1 ~0";
    QTest::newRow("repeated id changed") << "1a 1b"
                                         << "1a 1x"
                                         << "+0 -0 ~1";
    // When the order is reversed, one row of three can keep its place, so the other two are
    // removed and inserted again.
    QTest::newRow("reversed") << "1a 2b 3c"
                              << "3c 2b 1a"
                              << "+2 -2 ~0";
    // Matching from the front alone could give up 2, 3 and 4 to bring 1 into place; the expected
    // answer moves just the one row.
    QTest::newRow("moved to the end") << "1a 2b 3c 4d"
                                      << "2b 3c 4d 1a"
                                      << "+1 -1 ~0";
    // The moved row is inserted with its new text already in it, so no separate change is told.
    QTest::newRow("moved to the end and changed") << "1a 2b 3c 4d"
                                                  << "2b 3c 4d 1x"
                                                  << "+1 -1 ~0";
    QTest::newRow("one moved forward among many") << "1a 2b 3c 4d 5e 6f"
                                                  << "1a 2b 5e 3c 4d 6f"
                                                  << "+1 -1 ~0";
    QTest::newRow("narrowed") << "1a 2b 3c 4d 5e 6f"
                              << "2b 4d 6f"
                              << "+0 -3 ~0";
    QTest::newRow("widened") << "2b 4d 6f"
                             << "1a 2b 3c 4d 5e 6f"
                             << "+3 -0 ~0";
  }
  void rowsReplaceByRow() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, told);
    RowListModel<TestRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first fill comes before the marks and the spy, so the counts below belong to the second
    // setRows alone.
    model.setRows(testRows(before));
    // Every row that stays keeps its place for the views (a persistent index follows it).
    std::vector<std::pair<QPersistentModelIndex, double>> marks;
    // Pairs a persistent index with the id it points at now, to see later whether the index still
    // leads to the same to-do.
    for (int i = 0; i < model.rowCount(); ++i) marks.emplace_back(model.index(i), model.rows()[size_t(i)].todoId);
    ModelSignals spy(&model);
    model.setRows(testRows(after));
    QCOMPARE(wordsOf(model), after);
    QCOMPARE(spy.summary(), told);
    int followed = 0;
    for (const auto& [index, id] : marks) {
      // Qt invalidates the persistent index of a removed row. A row moved by removal and insertion
      // loses its index in this way too.
      if (!index.isValid()) continue;
      ++followed;
      QCOMPARE(model.rows()[size_t(index.row())].todoId, id);
    }
    // Each mark must either still be followed or belong to a removed row. For "1a 2b 3c" becoming
    // "3c 1a 2b" there are 3 marks and 1 removal, so 2 are followed.
    QCOMPARE(followed, int(marks.size()) - spy.rows(spy.removed));
  }

  // Random lists, repeated keys included: always exactly the new rows, and
  // the tester never sees a malformed change.
  void rowsReplaceRandomly() {
    RowListModel<TestRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The fixed seed gives the same lists on each run, so a failing round can be repeated.
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
      QStringList words;
      // Up to 11 rows are drawn from the keys 1 to 9 and the letters a to c, as the upper bound is
      // excluded. Keys thus repeat often and stay the single digit that testRows needs; zero rows
      // covers the empty list.
      const int n = int(rng.bounded(12));
      for (int i = 0; i < n; ++i) words << QString::number(rng.bounded(1, 10)) + QChar(u'a' + rng.bounded(3));
      const QString text = words.join(' ');
      model.setRows(testRows(text));
      QCOMPARE(wordsOf(model), text);
    }
  }

  // The rows that keep their key and place at either end are told only when
  // they changed, and the rows between are handed over from the front; a
  // view that follows the signals sees each step as it is.
  void rowsHandOverInPlace_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Signals in the order they came. Each row number is the place at that moment, after the
    // signals before it, not a place in the old or the new list.
    QTest::addColumn<QString>("told");
    QTest::newRow("changed at both ends") << "1a 2b 3c 4d"
                                          << "1x 2b 3c 4y"
                                          << "~0 ~3";
    QTest::newRow("inserted at the front") << "2b 3c"
                                           << "1a 2b 3c"
                                           << "+0";
    QTest::newRow("inserted at the back, the last changed") << "1a 2b"
                                                            << "1a 2x 3c"
                                                            << "~1 +2";
    // The change of 2 is told at row 1, then 9z goes in at row 2, which pushes 3 down, so its
    // change is told at row 3.
    QTest::newRow("inserted between changed rows") << "1a 2b 3c"
                                                   << "1a 2x 9z 3y"
                                                   << "~1 +2 ~3";
    // Once 3c is gone, the changed rows 2x and 4y are neighbours at rows 1 and 2 and are told as
    // one range.
    QTest::newRow("removed between changed rows") << "1a 2b 3c 4d 5e"
                                                  << "1a 2x 4y 5e"
                                                  << "-2 ~1..2";
    // Removing rows 1 to 2 leaves 1a 4d 5e 6f 7g, so the second run is found at rows 2 to 3 and
    // not at its old place, 4 to 5.
    QTest::newRow("removed in runs") << "1a 2b 3c 4d 5e 6f 7g"
                                     << "1a 4d 7g"
                                     << "-1..2 -2..3";
    // The last rows match from the back, so 1d stays and 1b is the one removed. Pairing key 1 by
    // occurrence from the front would instead have turned 1b into 1d.
    QTest::newRow("repeated key kept at the back") << "1a 1b 2c 1d"
                                                   << "1a 2c 1d"
                                                   << "-1";
    // Taking out 2b leaves 1a 3c 4d 5e; then 3 changes at row 1, and 2b comes back at row 3, in
    // front of 5e.
    QTest::newRow("moved back past a changed row") << "1a 2b 3c 4d 5e"
                                                   << "1a 3x 4d 2b 5e"
                                                   << "-1 ~1 +3";
    // With no key in common, the new rows go in at the front first and push the old ones to rows 3
    // and 4, where they are removed.
    QTest::newRow("all different") << "1a 2b"
                                   << "3c 4d 5e"
                                   << "+0..2 -3..4";
  }
  void rowsHandOverInPlace() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, told);
    RowListModel<TestRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(testRows(before));
    // Attached after the first fill, so told holds the signals of the second setRows alone.
    ViewMirror view(&model);
    QSignalSpy count(&model, &RowListModelBase::countChanged);
    model.setRows(testRows(after));
    QCOMPARE(view.told.join(' '), told);
    QCOMPARE(view.rows.join(' '), after);
    // A list of n words has n - 1 spaces, so equal spaces mean equal length. This holds as long as
    // no row of the table has an empty list. The count is to be told once however many row signals
    // there were, and not at all when the length stays.
    QCOMPARE(count.count(), before.count(' ') != after.count(' ') ? 1 : 0);
  }

  // Lists that change a little at a time, as they do in use (rows changed,
  // removed, inserted and moved, keys repeated): the view that follows the
  // signals always ends with the new list.
  void rowsHandOverRandomly() {
    RowListModel<TestRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Starts on an empty model and is not read afresh between rounds, so a mistake in one round's
    // signals would carry over into the next ones.
    ViewMirror view(&model);
    QRandomGenerator rng(11);
    QStringList words;
    auto word = [&] { return QString::number(rng.bounded(1, 10)) + QChar(u'a' + rng.bounded(3)); };
    for (int round = 0; round < 400; ++round) {
      // One to three edits are gathered before the model is told, so a single setRows may have to
      // cover a change, a removal and a move together.
      for (int edits = int(rng.bounded(1, 4)); edits > 0; --edits) {
        // The position may equal the size, which lets an insertion append. The other cases need an
        // existing row and skip that position, which also covers the empty list.
        const int at = int(rng.bounded(words.size() + 1));
        switch (rng.bounded(4)) {
          case 0:
            words.insert(at, word());
            break;
          case 1:
            if (at < words.size()) words[at] = words[at].left(1) + QChar(u'a' + rng.bounded(3));
            // Keeps the key and draws a new letter. The same letter may come up again, and then
            // the edit changes nothing.
            break;
          case 2:
            // Removes a run of one to three rows, cut short at the end of the list.
            if (at < words.size()) words.remove(at, std::min<qsizetype>(rng.bounded(1, 4), words.size() - at));
            break;
          default:
            if (at < words.size()) words.move(at, int(rng.bounded(words.size())));
        }
      }
      // Clears the log but keeps the mirrored rows, so the reset check below speaks of this round.
      view.told.clear();
      model.setRows(testRows(words.join(' ')));
      QCOMPARE(view.rows, words);
      QVERIFY(!view.told.contains("reset"));
    }
  }

  // One row replaced in place tells that row alone, and nothing when equal.
  void rowReplacedInPlace() {
    RowListModel<TestRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(testRows("1a 2b 3c"));
    ModelSignals spy(&model);
    // Key 2 gets a new text, so row 1 must be told. The next call passes a row equal to the one in
    // place and must stay silent, which leaves one change in the summary.
    model.setRow(1, {2, "x"});
    model.setRow(2, {3, "c"});
    model.setRow(3, {4, "d"});  // no such row
    QCOMPARE(wordsOf(model), QStringLiteral("1a 2x 3c"));
    QCOMPARE(spy.summary(), QStringLiteral("+0 -0 ~1"));
    QCOMPARE(spy.changed.first()[0].toModelIndex().row(), 1);
  }

  // The page's lists follow a change of one to-do by that row alone.
  void pageListsChangeByRow() {
    Page p(sample());
    QAbstractItemModelTester t1(p.page->cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(p.page->timeline(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t3(p.page->filters(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t4(p.page->counters(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // This spy and the next stay attached through several steps, so the expected summaries below
    // are running totals.
    ModelSignals cards(p.page->cards());
    ModelSignals filters(p.page->filters());
    p.f.todos()->update([](const Json& l) {
      Json out = l;
      // Position 2 in the store is id 3, which is the second card under "today" (2, 3, 8); hence
      // row 1 below.
      out[2]["title"] = "改了标题";
      return out;
    });
    QCOMPARE(cards.summary(), QStringLiteral("+0 -0 ~1"));
    QCOMPARE(p.page->cards()->rows()[1].title(), QStringLiteral("改了标题"));
    QCOMPARE(filters.summary(), QStringLiteral("+0 -0 ~0"));
    p.page->toggleCompleted(3);  // leaves "today"
    // The "~1" is still the title change from before; completing the item adds the single removal.
    QCOMPARE(cards.summary(), QStringLiteral("+0 -1 ~1"));
    p.page->setFilter("done");
    // Stored order again: 3 was completed just now but stands before 6 in the list.
    QCOMPARE(ids(p.page->cards()->rows()), (QStringList{"3", "6"}));
    QCOMPARE(filters.summary(), QStringLiteral("+0 -0 ~2"));  // the active one moved
    QVERIFY(cards.reset.isEmpty());
    // Returning to the page with nothing changed tells nothing.
    p.page->setFilter("today");
    // The filter went back to "today" because open() returns to it anyway. Left on "done", the
    // reopened page would show other cards and the spy would not stay quiet.
    p.page->close();
    ModelSignals again(p.page->cards());
    p.page->open();
    QCOMPARE(again.summary(), QStringLiteral("+0 -0 ~0"));
    // The timeline fills when shown, and follows one change by its row.
    p.page->setLayout("timeline");
    // Built after the switch of layout, so the filling of the timeline is not counted.
    ModelSignals timeline(p.page->timeline());
    p.f.todos()->update([](const Json& l) {
      Json out = l;
      out[0]["description"] = "说明";
      return out;
    });
    QCOMPARE(timeline.summary(), QStringLiteral("+0 -0 ~1"));
  }

  void textForms_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short date") << "shortDate"
                                << "2025-05-02"
                                << "5/2";
    // A month without its leading zero is not read as a date, and the text comes back as it was.
    QTest::newRow("short date unreadable") << "shortDate"
                                           << "2025-5-2"
                                           << "2025-5-2";
    QTest::newRow("short date-time") << "shortDateTime"
                                     << "2025-05-12T09:05"
                                     << "5/12 09:05";
    // A text ending in Z is an instant and is shown in the local zone, so 01:05 becomes 09:05. The
    // row before has no zone and keeps its digits.
    QTest::newRow("short date-time of instant") << "shortDateTime"
                                                << "2025-05-12T01:05:00.000Z"
                                                << "5/12 09:05";
    QTest::newRow("long day label") << "longDayLabel"
                                    << "2025-05-12"
                                    << "5月12日星期一";
    QTest::newRow("long day label Sunday") << "longDayLabel"
                                           << "2025-05-18"
                                           << "5月18日星期日";
    // Month and day lose their leading zeros, while the hour keeps its own and seconds are added.
    QTest::newRow("full local date-time") << "full"
                                          << "2024-05-12T09:05"
                                          << "2024/5/12 09:05:00";
    QTest::newRow("calendar date of action") << "calendarDate"
                                             << R"({"planDate":"2025-05-14"})"
                                             << "2025-05-14";
    QTest::newRow("calendar date of waiting") << "calendarDate"
                                              << R"({"status":"waiting","followUpAt":"2025-05-20T10:30"})"
                                              << "2025-05-20";
    QTest::newRow("calendar date of waiting without") << "calendarDate"
                                                      << R"({"status":"waiting"})"
                                                      << "<none>";
    QTest::newRow("calendar time of action") << "calendarTime"
                                             << R"({"time":"07:45"})"
                                             << "07:45";
    QTest::newRow("calendar time of waiting") << "calendarTime"
                                              << R"({"status":"waiting","followUpAt":"2025-05-20T10:30"})"
                                              << "10:30";
    QTest::newRow("calendar time of waiting without") << "calendarTime"
                                                      << R"({"status":"waiting"})"
                                                      << "";
  }
  void textForms() {
    QFETCH(QString, form);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const std::string in = input.toStdString();
    QString got;
    // The last branch takes what is left and means calendarTime, so a new form needs a branch of
    // its own before it.
    if (form == "shortDate")
      got = shortDate(in);
    else if (form == "shortDateTime")
      got = shortDateTime(in);
    else if (form == "longDayLabel")
      got = longDayLabel(in);
    else if (form == "full")
      got = fullLocalDateTime(in);
    else if (form == "calendarDate")
      got = qs(todoCalendarDate(todo(in.c_str())).value_or("<none>"));
    else
      got = qs(todoCalendarTime(todo(in.c_str())));
    QCOMPARE(got, expected);
  }

  void localInstants_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");  // -1: no instant
    QTest::newRow("minutes") << "2025-05-12T09:00" << kNine;
    QTest::newRow("seconds") << "2025-05-12T09:00:30" << kNine + 30000;
    // The digits after the point are a fraction of a second, so .25 means 250 ms and not 25.
    QTest::newRow("fraction") << "2025-05-12T09:00:00.25" << kNine + 250;
    QTest::newRow("utc") << "2025-05-12T01:00:00.000Z" << kNine;
    // 02:00 at one hour ahead of UTC is 01:00 UTC, which is nine o'clock in the test zone.
    QTest::newRow("offset") << "2025-05-12T02:00+01:00" << kNine;
    // Hour 24 is accepted as the end of a day and equals midnight of the next one.
    QTest::newRow("end of day") << "2025-05-11T24:00" << at(2025, 5, 12, 0, 0);
    QTest::newRow("no time") << "2025-05-12T" << qint64(-1);
    QTest::newRow("bad time") << "2025-05-12T9:00" << qint64(-1);
    // A day that is not in the calendar gives no instant; it is not rolled over into March.
    QTest::newRow("bad day") << "2025-02-30T09:00" << qint64(-1);
    QTest::newRow("bad minute") << "2025-05-12T09:60" << qint64(-1);
    QTest::newRow("trailing text") << "2025-05-12T09:00 soon" << qint64(-1);
  }
  void localInstants() {
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    auto got = localInstant(text.toStdString());
    QCOMPARE(got ? *got : qint64(-1), ms);
    LocalInstantMemo memo;
    memo.followZone();
    // The second call asks for the same text again, so an answer the memo has kept must equal the
    // one it first worked out. That goes for "no instant" too.
    for (int twice = 0; twice < 2; ++twice) {
      got = memo(text.toStdString());
      QCOMPARE(got ? *got : qint64(-1), ms);
    }
  }

  // The memo works a plain day's times out from its midnight; on the days a
  // clock changes it reads them as localInstant does.
  void memoAgreesAcrossClockChanges() {
    // Berlin has clock changes, which a zone with a fixed offset would not put to the test.
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) QSKIP("no time zone data");
    clock_.setZone(berlin);
    LocalInstantMemo memo;
    memo.followZone();
    // Clocks go forward on 30 March, where 02:30 does not exist, and back on 26 October, where it
    // comes twice. The days beside the first change are plain ones. The last two dates are not in
    // the calendar, and "7:05" lacks a digit.
    for (const char* date : {"2025-03-29", "2025-03-30", "2025-03-31", "2025-10-26", "2025-02-29", "2025-13-01"})
      for (const char* time : {"00:00", "01:59", "02:00", "02:30", "03:00", "12:45", "23:59", "24:00", "7:05"}) {
        const std::string text = std::string(date) + "T" + time;
        // localInstant sets the answer, missing ones included; the memo has to match it for the
        // joined text and for date and time given apart.
        const auto want = localInstant(text);
        QVERIFY2(memo(text) == want, text.c_str());
        QVERIFY2(memo.plan(date, time) == want, text.c_str());
      }
    clock_.setZone(zone8());
    // followZone reports that the zone has changed. The line after it checks that nine o'clock is
    // now worked out in the new zone and not from a midnight kept for Berlin.
    QVERIFY(memo.followZone());
    QCOMPARE(memo.plan("2025-05-12", "09:00"), std::optional<qint64>(kNine));
  }

  void filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    // Items 4, 5 and 7 also carry today's planDate but are waiting, and 6 is done, so none of them
    // appears here.
    QTest::newRow("today and overdue, stored order") << "today" << QStringList{"2", "3", "8"};
    // Item 7 is due next week but stays under "waiting"; this filter shows planned actions.
    QTest::newRow("upcoming") << "upcoming" << QStringList{"1"};
    QTest::newRow("waiting") << "waiting" << QStringList{"4", "5", "7"};
    QTest::newRow("done") << "done" << QStringList{"6"};
  }
  void filters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    Page p(sample());
    p.page->setFilter(filter);
    QCOMPARE(ids(p.page->cards()->rows()), shown);
    QStringList filters;
    // A star marks the active filter, so the comparison also shows that the other three are not
    // active.
    for (const auto& f : p.page->filters()->rows()) filters << f.label + (f.active ? "*" : "");
    QStringList expected{"今天与逾期", "即将到来", "等待反馈 3", "已完成"};
    expected[QStringList{"today", "upcoming", "waiting", "done"}.indexOf(filter)] += "*";
    QCOMPARE(filters, expected);
    // 12.5 percent is rounded up to 13.
    QCOMPARE(p.page->progress(), 13);  // 1 of 8
    QCOMPARE(p.page->progressText(), QStringLiteral("13%"));
  }

  void progress_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("progress");
    // An empty list gives 0 instead of dividing by its length.
    QTest::newRow("empty") << "[]" << 0;
    QTest::newRow("one of three") << R"([{"completed":true},{},{}])" << 33;
    QTest::newRow("two of three") << R"([{"completed":true},{"completed":true},{}])" << 67;
    QTest::newRow("half") << R"([{"completed":true},{}])" << 50;
  }
  void progress() {
    QFETCH(QString, list);
    QFETCH(int, progress);
    // These items carry no more than a completed flag, so they go through repairTodos before the
    // page gets them.
    Page p(repairTodos(J(list.toUtf8())));
    QCOMPARE(p.page->progress(), progress);
  }

  void cardChips() {
    Page p(sample());
    // A copy of the rows, so it stays as it is when the filter changes below.
    const auto today = p.page->cards()->rows();
    // Yesterday's date has the overdue tone while the time beside it stays plain.
    QCOMPARE(chipTexts(today[0]), (QStringList{"高|high", "5/11|overdue", "20:00|plain"}));
    QCOMPARE(chipTexts(today[1]), (QStringList{"低|low", "5/12|plain", "18:00|plain", "提醒 5/12 17:30|plain"}));
    QCOMPARE(today[1].description(), QStringLiteral("暂无描述"));
    p.page->setFilter("waiting");
    const auto waiting = p.page->cards()->rows();
    QCOMPARE(chipTexts(waiting[0]), (QStringList{"中|medium", "等待反馈 · 客户|waiting", "跟进 5/12 08:00|overdue"}));
    QCOMPARE(waiting[0].description(), QStringLiteral("报价"));
    // A missing follow-up time is shown in the overdue tone as well, to ask for one.
    QCOMPARE(chipTexts(waiting[1]), (QStringList{"中|medium", "等待反馈|waiting", "未设跟进时间|overdue"}));
    QCOMPARE(chipTexts(waiting[2]), (QStringList{"中|medium", "等待反馈|waiting", "跟进 5/19 10:00|plain"}));
    p.page->setFilter("done");
    // A completed item's past date is not drawn as overdue.
    p.f.todos()->update([](const Json& l) {
      Json out = l;
      out[5]["planDate"] = "2025-05-01";
      return out;
    });
    // The completion instant 00:30Z appears as 08:30 in local time.
    QCOMPARE(chipTexts(p.page->cards()->rows()[0]),
             (QStringList{"中|medium", "5/1|plain", "18:00|plain", "完成 5/12 08:30|plain"}));
    QVERIFY(p.page->cards()->rows()[0].completed());
  }

  // Overdue once the minute clock reads 09:01, never during 09:00 itself.
  void overdueFromTheNextMinute() {
    // Forty seconds past the planned time, but still within the minute 09:00, so the item must not
    // count as overdue yet.
    clock_.setMs(kNine + 40000);
    Page p(Json::array({todo(R"({"id":1,"time":"09:00"})")}));
    p.page->setLayout("timeline");
    QCOMPARE(p.page->attentionCount(), 0);
    QCOMPARE(groupsOf(*p.page)[0].label, QStringLiteral("今天"));
    QVERIFY(p.page->clockTimer().isActive());
    // Fifteen seconds between ticks is well under a minute, so a new minute is picked up soon
    // after it begins. The test calls refreshClock itself instead of waiting.
    QCOMPARE(p.page->clockTimer().interval(), 15000);
    clock_.setMs(kNine + 60000);
    p.page->refreshClock();
    QCOMPARE(p.page->attentionCount(), 1);
    const Group g = groupsOf(*p.page)[0];
    QCOMPARE(g.key, QStringLiteral("overdue"));
    QCOMPARE(g.label, QStringLiteral("需要关注 · 已过时间"));
    // For an action this line shows the stored date and time as they are; for a waiting item it is
    // a formatted date-time, as the timeline test shows.
    QCOMPARE(g.entries[0].overdueLine(), QStringLiteral("原定 2025-05-12 09:00"));
    p.page->close();
    QVERIFY(!p.page->clockTimer().isActive());
  }

  void timeline() {
    Page p(sample());
    QVERIFY(p.page->timeline()->rows().empty());  // the hidden layout holds nothing
    p.page->setLayout("timeline");
    QVERIFY(p.page->cards()->rows().empty());
    QCOMPARE(p.page->attentionCount(), 3);  // 2 (yesterday), 4 (follow-up 08:00), 8 (07:00)
    QCOMPARE(p.page->waitingCount(), 3);
    // Item 5, which waits without a follow-up time.
    QCOMPARE(p.page->unscheduledCount(), 1);
    QStringList counters;
    for (const auto& c : p.page->counters()->rows())
      counters << c.caption + " " + QString::number(c.value) + " " + c.note;
    QCOMPARE(counters, (QStringList{"需要关注 3 已过计划或跟进时间", "等待反馈 3 持续追踪中的事务",
                                    "未设跟进 1 建议补上下一次确认时间"}));
    QStringList labels, keys;
    QList<QStringList> members;
    const auto groups = groupsOf(*p.page);
    for (const auto& g : groups) {
      keys << g.key;
      labels << g.label + " " + g.count;
      members << ids(g.entries);
    }
    // Only the last group's entries end the line.
    for (const auto& g : groups)
      for (const auto& e : g.entries) QCOMPARE(e.lastGroup, &g == &groups.back());
    // Items without a time come first, then the overdue ones, then the days in ascending order.
    // The five groups hold 1 + 3 + 1 + 1 + 1 = 7 entries, as the completed item 6 is left out.
    QCOMPARE(keys, (QStringList{"unscheduled", "overdue", "2025-05-12", "2025-05-13", "2025-05-19"}));
    QCOMPARE(labels, (QStringList{"待设跟进时间 1 项", "需要关注 · 已过时间 3 项", "今天 1 项", "5月13日星期二 1 项",
                                  "5月19日星期一 1 项"}));
    // Within a group, by the scheduled text, not by stored order: the waiting
    // item's "2025-05-12T08:00" sorts after the action's "2025-05-12T07:00".
    QCOMPARE(members[1], (QStringList{"2", "8", "4"}));
    // Item 4, the third entry of the overdue group.
    const TodoTimelineRow waiting = groups[1].entries[2];
    QCOMPARE(waiting.timeText(), QStringLiteral("08:00"));
    QCOMPARE(waiting.badge(), QStringLiteral("等待反馈"));
    QCOMPARE(waiting.line(), QStringLiteral("等待 客户 的反馈 · 报价"));
    QCOMPARE(waiting.overdueLine(), QStringLiteral("原定 2025/5/12 08:00:00"));
    QCOMPARE(waiting.actions()[0].label, QStringLiteral("收到反馈 · 转待办"));
    const TodoTimelineRow unscheduled = groups[0].entries[0];
    QCOMPARE(unscheduled.timeText(), QStringLiteral("待定"));
    // With neither a person nor a description, the line falls back to the plain status.
    QCOMPARE(unscheduled.line(), QStringLiteral("等待反馈"));
    QCOMPARE(unscheduled.overdueLine(), QString());
    // Item 3, the one action of today that is still ahead. Its empty description gives a fallback
    // text that differs from the one on the card.
    const TodoTimelineRow action = groups[2].entries[0];
    QCOMPARE(action.badge(), QStringLiteral("待我处理"));
    QCOMPARE(action.line(), QStringLiteral("暂无补充说明"));
    QStringList actionLabels;
    for (const auto& a : action.actions()) actionLabels << a.label;
    QCOMPARE(actionLabels, (QStringList{"转为等待反馈", "编辑", "标记完成"}));
  }

  // A time that forms no instant never counts as overdue and is grouped
  // under the date it carries.
  void unreadableTimeIsNeverOverdue() {
    // The date is eleven days past, yet "later" cannot be read as a time. Without an instant there
    // is nothing to compare with the clock, so the item stays under its own date.
    Page p(Json::array({todo(R"({"planDate":"2025-05-01","time":"later"})")}));
    p.page->setLayout("timeline");
    QCOMPARE(p.page->attentionCount(), 0);
    QCOMPARE(groupsOf(*p.page)[0].key, QStringLiteral("2025-05-01"));
  }

  void entryActions() {
    Page p(Json::array({todo(
        R"({"id":4,"status":"waiting","waitingOn":"客户","followUpAt":"2025-05-12T08:00","followUpSent":true,"reminder":"2025-05-12T10:00","planDate":"2025-05-01","time":"11:00"})")}));
    // Feedback turns the item into an action for today at 18:00 in place of its old plan of 1 May.
    // The person and the follow-up go and the follow-up flag is cleared, while the reminder stays.
    p.page->entryAction(4, "feedback");
    JCOMPARE(
        p.f.todos()->value()[0],
        J(R"({"id":4,"title":"事","description":"","priority":"medium","planDate":"2025-05-12","time":"18:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false,"reminder":"2025-05-12T10:00"})"));
    // Opens the edit dialog with the status already on waiting, so that the person and the
    // follow-up can be filled in.
    p.page->entryAction(4, "toWaiting");
    QVERIFY(p.page->dialogOpen());
    QCOMPARE(p.page->dialogTitle(), QStringLiteral("修改事务"));
    QCOMPARE(p.page->form()->value("status"), QStringLiteral("waiting"));
    p.page->cancelDialog();
    p.page->setLayout("timeline");
    p.page->entryAction(4, "complete");
    JCOMPARE(p.f.todos()->value()[0]["completed"], true);
    // The list had one item, so completing it empties the timeline.
    QVERIFY(p.page->timeline()->rows().empty());
    p.page->toggleCompleted(4);
    JCOMPARE(p.f.todos()->value()[0]["completed"], false);
    // Undoing a completion takes the completion time out of the item altogether instead of leaving
    // an empty value.
    QVERIFY(!p.f.todos()->value()[0].contains("completedAt"));
    p.page->remove(4);
    JCOMPARE(p.f.todos()->value(), Json::array());
  }

  void dialogFields() {
    Page p(sample());
    p.page->openNew();
    QCOMPARE(p.page->dialogTitle(), QStringLiteral("新建事务"));
    QCOMPARE(p.page->dialogSubmitLabel(), QStringLiteral("创建事务"));
    QCOMPARE(p.page->dialogDescription(), QStringLiteral("待我处理的事安排计划时间；等待反馈的事安排下一次跟进。"));
    QStringList rows;
    for (const FormField& f : p.page->form()->fieldList()) {
      // A field shown on a condition is written as "status=action", so the table below also pins
      // down which fields belong to which status.
      QString shown = f.visibleWhenName.isEmpty() ? "always" : f.visibleWhenName + "=" + f.visibleWhenValue;
      rows << QStringList{f.name,
                          f.label,
                          fieldKindName(f.kind),
                          p.page->form()->value(f.name),
                          f.required ? "required" : "",
                          shown}
                  .join("|");
    }
    // The order is that of the form. The plan date starts on the clock's current day, and it is
    // required although it is shown just for actions.
    QCOMPARE(rows, (QStringList{
                       "title|这件事是什么|text||required|always",
                       "status|当前状态|select|action||always",
                       "description|补充说明|textarea|||always",
                       "priority|优先级|select|medium||always",
                       "planDate|计划日期|date|2025-05-12|required|status=action",
                       "time|计划时间|time|18:00||status=action",
                       "reminder|提醒时间（可选）|datetime-local|||status=action",
                       "waitingOn|在等谁的反馈（可选）|text|||status=waiting",
                       "followUpAt|下次跟进时间（留空也会提示）|datetime-local|||status=waiting",
                   }));
    QCOMPARE(p.page->form()->fieldList()[0].placeholder, QStringLiteral("例如：确认项目方案"));
    QCOMPARE(p.page->form()->fieldList()[3].options.size(), 3);
    // The argument is the to-do's id, not its place in the list.
    p.page->openEdit(3);
    QCOMPARE(p.page->dialogSubmitLabel(), QStringLiteral("保存修改"));
    QCOMPARE(p.page->form()->value("title"), QStringLiteral("今天晚些"));
    QCOMPARE(p.page->form()->value("priority"), QStringLiteral("low"));
    QCOMPARE(p.page->form()->collect().value("reminder").toString(), QStringLiteral("2025-05-12T17:30"));
    // Leaving and reopening the page resets its state.
    p.page->setFilter("done");
    p.page->setLayout("timeline");
    // open() is called here without a close() before it and still has to shut the dialog and put
    // filter and layout back.
    p.page->open();
    QVERIFY(!p.page->dialogOpen());
    QCOMPARE(p.page->filter(), QStringLiteral("today"));
    QCOMPARE(p.page->layout(), QStringLiteral("list"));
  }

  void newItems() {
    Page p(sample());
    p.page->openNew();
    // A title of spaces counts as empty: the submit is refused and the dialog stays open for
    // another try.
    QVERIFY(!p.page->submit({{"title", "   "}, {"status", "action"}}));
    QVERIFY(p.page->dialogOpen());
    // Moves the clock off the full second so that the id can be traced: it is the time of saving
    // in milliseconds, 1747011600000 + 1234.
    clock_.advance(1234);
    // Title and description are trimmed. An empty date and time fall back to today and 18:00, and
    // an empty reminder leaves no key in the item.
    QVERIFY(p.page->submit({{"title", " 新事 "},
                            {"status", "action"},
                            {"description", " 细节 "},
                            {"priority", "high"},
                            {"planDate", ""},
                            {"time", ""},
                            {"reminder", ""}}));
    QVERIFY(!p.page->dialogOpen());
    const Json& list = p.f.todos()->value();
    QCOMPARE(list.size(), size_t(9));
    JCOMPARE(
        list.back(),
        J(R"({"id":1747011601234,"title":"新事","description":"细节","priority":"high","planDate":"2025-05-12","time":"18:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})"));
    // Repairing the new item changes nothing, so it is saved in the form that repairTodos gives.
    JCOMPARE(repairTodos(list).back(), list.back());
  }

  // The save rules on an existing item, applied to its latest version.
  void saveRules_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QVariantMap>("submitted");
    QTest::addColumn<QString>("after");
    // The plan is kept although the form did not submit it. The reminder goes together with its
    // sent flag, the name is trimmed, and the empty follow-up leaves no key.
    QTest::newRow("to waiting drops the reminder, keeps plan")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"action","followUpSent":false,"reminder":"2025-05-12T10:00","reminderSent":true,"completed":false})"
        << QVariantMap{{"title", "a"},         {"status", "waiting"},   {"description", ""},
                       {"priority", "medium"}, {"waitingOn", " 客户 "}, {"followUpAt", ""}}
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","followUpSent":false,"reminderSent":false,"completed":false,"waitingOn":"客户"})";
    // Going back to an action drops the person and the follow-up and clears followUpSent.
    QTest::newRow("back to action keeps old plan")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","waitingOn":"x","followUpAt":"2025-05-12T08:00","followUpSent":true,"reminderSent":false,"completed":false})"
        << QVariantMap{{"title", "a"},      {"status", "action"},       {"description", ""},
                       {"priority", "low"}, {"planDate", "2025-05-01"}, {"time", "11:00"},
                       {"reminder", ""}}
        << R"({"id":1,"title":"a","description":"","priority":"low","planDate":"2025-05-01","time":"11:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})";
    // The follow-up time is submitted as it was, so its sent flag holds although title and
    // description change. Completion is not part of the form and stays as well.
    QTest::newRow("unchanged follow-up stays sent")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","followUpAt":"2025-05-12T08:00","followUpSent":true,"reminderSent":false,"completed":true,"completedAt":"x"})"
        << QVariantMap{{"title", "b"},         {"status", "waiting"}, {"description", "d"},
                       {"priority", "medium"}, {"waitingOn", ""},     {"followUpAt", "2025-05-12T08:00"}}
        << R"({"id":1,"title":"b","description":"d","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","followUpAt":"2025-05-12T08:00","followUpSent":true,"reminderSent":false,"completed":true,"completedAt":"x"})";
    // Moving the follow-up from 08:00 to 09:00 clears the sent flag, so the new time can be
    // announced in its turn.
    QTest::newRow("changed follow-up re-arms")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","followUpAt":"2025-05-12T08:00","followUpSent":true,"reminderSent":false,"completed":false})"
        << QVariantMap{{"title", "a"},         {"status", "waiting"}, {"description", ""},
                       {"priority", "medium"}, {"waitingOn", ""},     {"followUpAt", "2025-05-12T09:00"}}
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"waiting","followUpAt":"2025-05-12T09:00","followUpSent":false,"reminderSent":false,"completed":false})";
    // The plan moves to another day, but the sent flag depends on the reminder's own time, which
    // is the same.
    QTest::newRow("unchanged reminder stays sent")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"action","followUpSent":false,"reminder":"2025-05-12T10:00","reminderSent":true,"completed":false})"
        << QVariantMap{{"title", "c"},
                       {"status", "action"},
                       {"description", ""},
                       {"priority", "medium"},
                       {"planDate", "2025-05-02"},
                       {"time", "12:00"},
                       {"reminder", "2025-05-12T10:00"}}
        << R"({"id":1,"title":"c","description":"","priority":"medium","planDate":"2025-05-02","time":"12:00","status":"action","followUpSent":false,"reminder":"2025-05-12T10:00","reminderSent":true,"completed":false})";
    // An empty reminder field removes the stored time and clears its sent flag.
    QTest::newRow("removed reminder")
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"action","followUpSent":false,"reminder":"2025-05-12T10:00","reminderSent":true,"completed":false})"
        << QVariantMap{{"title", "a"},         {"status", "action"},       {"description", ""},
                       {"priority", "medium"}, {"planDate", "2025-05-01"}, {"time", "11:00"},
                       {"reminder", ""}}
        << R"({"id":1,"title":"a","description":"","priority":"medium","planDate":"2025-05-01","time":"11:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})";
  }
  void saveRules() {
    QFETCH(QString, before);
    QFETCH(QVariantMap, submitted);
    QFETCH(QString, after);
    Page p(Json::array({J(before.toUtf8())}));
    p.page->openEdit(1);
    QVERIFY(p.page->submit(submitted));
    // Both sides go through repairTodos, so the comparison is between repaired items and does not
    // hang on details that the repair evens out.
    JCOMPARE(repairTodos(p.f.todos()->value())[0], repairTodos(Json::array({J(after.toUtf8())}))[0]);
    // Only the fields of the form change; id and completion stay.
    JCOMPARE(p.f.todos()->value()[0]["id"], 1);
  }
};

// Supplies a main with a core application and no windows, which is enough for models and timers.
// The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTodoPage)
#include "test_todo_page.moc"
