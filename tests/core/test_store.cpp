#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"

#include <sqlite3.h>

#include "persisted_value.h"
#include "records.h"
#include "store.h"

using namespace lunobe;

namespace {
struct Seen {
  std::vector<SharedJson> values;
};
int a, b;  // two windows
const void* A = &a;
const void* B = &b;

void rawInsert(const QString& path, const char* key, const char* text) {
  sqlite3* db = nullptr;
  QVERIFY(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, text, -1, SQLITE_STATIC);
  QCOMPARE(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}
// A list of n to-do-like records.
Json makeList(int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i)
    list.push_back(
        Json{{"id", 1700000000000LL + i}, {"title", "待办 " + std::to_string(i)}, {"completed", i % 4 == 0}});
  return list;
}

// A second connection to the store's file, as another program would hold it.
struct OtherConnection {
  sqlite3* db = nullptr;
  explicit OtherConnection(const QString& path) {
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000);
  }
  ~OtherConnection() { sqlite3_close(db); }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// What a fresh store opened on the file reads for a key.
std::string reopened(const QString& path, const std::string& key) {
  Store s;
  if (!s.open(path)) return "<not opened>";
  auto t = s.text(key);
  return t ? *t : "<absent>";
}

QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace

class TestStore : public QObject {
  Q_OBJECT
 private slots:
  void notifiesOtherWindowsOnLaterTurn() {
    Store s;
    Seen seenA, seenB;
    s.subscribe("k", A, [&](const SharedJson& v) { seenA.values.push_back(v); });
    s.subscribe("k", B, [&](const SharedJson& v) { seenB.values.push_back(v); });
    s.write("k", Json{{"n", 1}}, A);
    QVERIFY(seenB.values.empty());  // never from inside the write
    QCoreApplication::processEvents();
    QCOMPARE(seenB.values.size(), size_t(1));
    JCOMPARE((*seenB.values[0])["n"], 1);
    QVERIFY(seenA.values.empty());  // the writer hears nothing

    // The same value again notifies nobody.
    s.write("k", Json{{"n", 1}}, A);
    s.write("k", Json{{"n", 1.0}}, B);
    QCoreApplication::processEvents();
    QCOMPARE(seenB.values.size(), size_t(1));
    QVERIFY(seenA.values.empty());

    // A burst between two turns arrives once, as its latest value.
    s.write("k", Json{{"n", 2}}, A);
    s.write("k", Json{{"n", 3}}, A);
    QCoreApplication::processEvents();
    QCOMPARE(seenB.values.size(), size_t(2));
    JCOMPARE((*seenB.values[1])["n"], 3);

    // A removal notifies with nothing.
    s.remove("k", A);
    QCoreApplication::processEvents();
    QCOMPARE(seenB.values.size(), size_t(3));
    QVERIFY(!seenB.values[2]);
  }

  void listenerWritesAreDeliveredLater() {
    Store s;
    int depth = 0, maxDepth = 0, calls = 0;
    s.subscribe("k", B, [&](const SharedJson& v) {
      ++depth;
      maxDepth = std::max(maxDepth, depth);
      ++calls;
      if (v && v->get<int>() < 3) s.write("k", Json(v->get<int>() + 1), B);  // B answers...
      --depth;
    });
    s.subscribe("k", A, [&](const SharedJson& v) {
      if (v && v->get<int>() < 3) s.write("k", Json(v->get<int>() + 1), A);  // ...and A answers back
    });
    s.write("k", Json(0), A);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QCOMPARE(maxDepth, 1);
    JCOMPARE(*s.value("k"), Json(3));
    QCOMPARE(calls, 2);  // saw 0 and 2
  }

  void persistsAcrossOpenAndReadsBadTextAsDefault() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    {
      Store s;
      QVERIFY(s.open(path));
      s.write("lunobe-volume", Json(0.5), A);
      s.write("名字", Json("非 ASCII ✓"), A);
      s.flush();
    }
    rawInsert(path, "lunobe-todos-v2", "{not json");
    rawInsert(path, "empty", "");
    Store s;
    QVERIFY(s.open(path));
    JCOMPARE(*s.value("lunobe-volume"), Json(0.5));
    JCOMPARE(*s.value("名字"), Json("非 ASCII ✓"));
    JCOMPARE(readStored(s, "lunobe-todos-v2", Json("fallback")), Json("fallback"));
    JCOMPARE(readStored(s, "empty", Json(7)), Json(7));
    JCOMPARE(readStored(s, "missing", Json(7)), Json(7));
    s.write("nullkey", Json(nullptr), A);
    JCOMPARE(readStored(s, "nullkey", Json(7)), Json(nullptr));

    // The persisted value falls back to its default and writes it over the bad text.
    PersistedValue todos(
        s, A, "lunobe-todos-v2", [] { return seedTodos(); }, repairTodos);
    QCOMPARE(todos.value().size(), size_t(3));
    s.flush();
    Store again;
    QVERIFY(again.open(path));
    QCOMPARE(again.value("lunobe-todos-v2")->size(), size_t(3));
  }

  void brokenDatabaseIsMovedAside() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));  // not a database
    f.close();
    Store s;
    QString aside;
    QVERIFY(s.open(path, &aside));
    QVERIFY(aside.startsWith(path + ".broken-"));
    QFile old(aside);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray(8192, 'x'));  // the old bytes are kept for the user
    s.write("k", Json(1), A);
    s.flush();
    Store again;
    QString aside2;
    QVERIFY(again.open(path, &aside2));
    QVERIFY(aside2.isEmpty());
    JCOMPARE(*again.value("k"), Json(1));
  }

  // A commit the file refuses (here: another program holds the write lock)
  // keeps its writes, says so, and lands once the file takes writes again.
  void failedCommitStaysPendingAndIsRetried() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    Store s;
    s.setOpenWait(200);
    QVERIFY(s.open(path));
    s.write("k", Json(1), A);
    QVERIFY(s.flush());
    QVERIFY(s.writable());
    QSignalSpy health(&s, &Store::healthChanged);
    {
      OtherConnection other(path);
      QVERIFY(other.exec("BEGIN IMMEDIATE"));
      s.write("k", Json(2), A);
      s.write("big", makeList(100), A);
      QVERIFY(!s.flush(600));
      QTRY_VERIFY_WITH_TIMEOUT(!s.writable(), 5000);
      QVERIFY(s.writeError().contains("lock"));
      QCOMPARE(reopened(path, "k"), std::string("1"));  // not counted as written
      QVERIFY(other.exec("COMMIT"));
    }
    QVERIFY(s.flush(5000));
    QTRY_VERIFY_WITH_TIMEOUT(s.writable(), 5000);
    QVERIFY(health.count() >= 2);
    QCOMPARE(reopened(path, "k"), std::string("2"));
    QCOMPARE(reopened(path, "big"), stringify(makeList(100)));
  }

  // A store another program keeps locked at start is waited for, then left
  // alone: this run works in memory and says it cannot save.
  void lockedStoreIsNeverMovedAside() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    {
      Store s;
      QVERIFY(s.open(path));
      s.write("mine", Json("keep"), A);
      QVERIFY(s.flush());
    }
    const QStringList before = filesIn(dir.path());
    {
      OtherConnection other(path);
      QVERIFY(other.exec("PRAGMA locking_mode=EXCLUSIVE"));
      QVERIFY(other.exec("BEGIN EXCLUSIVE"));
      QVERIFY(other.exec("INSERT OR REPLACE INTO meta(name, value) VALUES('x', 1)"));
      Store s;
      s.setOpenWait(300);
      QString aside, error;
      QVERIFY(!s.open(path, &aside, &error));
      QVERIFY(aside.isEmpty());
      QVERIFY(!s.writable());
      QVERIFY(!s.writeError().isEmpty());
      s.write("k", Json(1), A);  // works in memory
      JCOMPARE(*s.value("k"), Json(1));
      QVERIFY(!s.flush(100));
      for (const QString& f : filesIn(dir.path())) QVERIFY2(!f.contains("broken"), qPrintable(f));
      QVERIFY(other.exec("ROLLBACK"));
    }
    QCOMPARE(filesIn(dir.path()), before);
    QCOMPARE(reopened(path, "mine"), std::string("\"keep\""));
  }

  // A folder that cannot hold the file: the store runs in memory and says so.
  void unusableFolderRunsInMemory() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("home"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Store s;
    QString error;
    QVERIFY(!s.open(dir.filePath("home/data/store.sqlite3"), nullptr, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!s.writable());
    s.write("k", Json(1), A);
    JCOMPARE(*s.value("k"), Json(1));
    QVERIFY(!s.flush(50));
  }

  void lastCommitIsRecorded() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    qint64 before = QDateTime::currentMSecsSinceEpoch();
    {
      Store s;
      QVERIFY(s.open(path));
      QCOMPARE(s.lastCommitAtOpen(), qint64(0));
      s.write("k", Json(1), A);
      QVERIFY(s.flush());
    }
    qint64 after = QDateTime::currentMSecsSinceEpoch() + 1;
    Store s;
    QVERIFY(s.open(path));
    QVERIFY(s.lastCommitAtOpen() >= before);
    QVERIFY(s.lastCommitAtOpen() <= after);
  }

  // Long lists live one row per element; whatever the edit, the file reads
  // back as the list, and a file of the older one-text-per-key form still opens.
  void listsKeptAsRowsReadBackWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    rawInsert(path, "old", "[1,2,3]");  // a file from before rows
    Json list = makeList(200);
    struct Edit {
      const char* name;
      std::function<void(Json&)> apply;
    };
    const std::vector<Edit> edits = {
        {"first write", [](Json&) {}},
        {"one element changes", [](Json& l) { l[57]["completed"] = true; }},
        {"insert at the front",
         [](Json& l) {
           l.insert(l.begin(), Json{{"id", -1}});
         }},
        {"append two",
         [](Json& l) {
           l.push_back(Json{{"id", -2}});
           l.push_back(Json("text"));
         }},
        {"remove from the middle", [](Json& l) { l.erase(l.begin() + 100); }},
        {"move first to last",
         [](Json& l) {
           Json f = l[0];
           l.erase(l.begin());
           l.push_back(f);
         }},
        {"change first and last",
         [](Json& l) {
           l[0] = 0;
           l[l.size() - 1] = nullptr;
         }},
        {"shrink to a short list",
         [](Json& l) {
           l = Json::array({1, 2});
         }},
        {"grow again", [](Json& l) { l = makeList(64); }},
        {"become a map",
         [](Json& l) {
           l = Json{{"a", 1}};
         }},
        {"a list of two large elements",
         [](Json& l) {
           l = Json::array({std::string(300000, 'x'), "y"});
         }},
        {"its small element changes", [](Json& l) { l[1] = "z"; }},
        {"empty list", [](Json& l) { l = Json::array(); }},
    };
    // Each edit written as one value and as records, read back by the other form.
    for (const bool asRecords : {false, true}) {
      list = makeList(200);
      for (const Edit& e : edits) {
        e.apply(list);
        {
          Store s;
          QVERIFY(s.open(path));
          QCOMPARE(QString::fromStdString(*s.text("old")), QString("[1,2,3]"));
          // A list read as records first, so the writer compares with records.
          const SharedRecords before = asRecords ? s.records("list") : nullptr;
          if (asRecords && list.is_array())
            s.writeRecords("list",
                           std::make_shared<const RecordList>(RecordList::of(list, before ? *before : RecordList())), A);
          else
            s.write("list", list, A);
          QVERIFY(s.flush());
        }
        QVERIFY2(reopened(path, "list") == stringify(list), e.name);
        Store s;
        QVERIFY(s.open(path));
        if (list.is_array()) {
          QVERIFY(s.records("list"));
          QVERIFY2(stringify(s.records("list")->toJson()) == stringify(list), e.name);
        } else {
          QVERIFY(!s.records("list"));
        }
      }
    }
    // Removed, and written as raw text, it leaves no rows behind.
    {
      Store s;
      QVERIFY(s.open(path));
      s.write("list", makeList(100), A);
      QVERIFY(s.flush());
      s.remove("list", A);
      s.writeText("text", "[not json", A);
      QVERIFY(s.flush());
    }
    QCOMPARE(reopened(path, "list"), std::string("<absent>"));
    QCOMPARE(reopened(path, "text"), std::string("[not json"));
    OtherConnection other(path);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(other.db, "SELECT count(*) FROM rows WHERE key = 'list'", -1, &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
  }

  // One damaged row of a list kept as rows costs that element, not the list,
  // and what is written next replaces it.
  void damagedRowLeavesTheRestOfTheList() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    {
      Store s;
      QVERIFY(s.open(path));
      s.write("list", makeList(40), A);
      QVERIFY(s.flush());
    }
    {
      OtherConnection other(path);
      QVERIFY(other.exec("UPDATE rows SET value = '{broken' WHERE key = 'list' AND id = 5"));
    }
    Json expected = makeList(40);
    expected.erase(expected.begin() + 5);
    for (const bool asRecords : {false, true}) {
      Store s;
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("1 unreadable elements of list left out"));
      QVERIFY(s.open(path));
      if (asRecords) {
        QCOMPARE(int(s.records("list")->size()), 39);
        QVERIFY(s.records("list")->equals(expected));
      } else {
        JCOMPARE(*s.value("list"), expected);
      }
    }
    {
      Store s;
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable elements"));
      QVERIFY(s.open(path));
      std::vector<Record> next = s.records("list")->records();
      next[10] = makeRecord(Json{{"id", 10}, {"title", "改"}});
      expected[10] = next[10]->toJson();
      s.writeRecords("list", std::make_shared<const RecordList>(std::move(next)), A);
      QVERIFY(s.flush());
    }
    QCOMPARE(reopened(path, "list"), stringify(expected));
  }

  // A value nested deeper than any record is no value: it reads as the default.
  void deepStoredValueReadsAsDefault() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    rawInsert(path, "lunobe-notes-v2", deep.c_str());
    Store s;
    QVERIFY(s.open(path));
    JCOMPARE(readStored(s, "lunobe-notes-v2", Json("default")), Json("default"));
    PersistedValue notes(s, A, "lunobe-notes-v2", [] { return seedNotes(); });
    QCOMPARE(notes.value().size(), size_t(3));
  }

  void persistedValueFollowsThroughRepair() {
    Store s;
    PersistedValue inA(
        s, A, "lunobe-focus-v2", [] { return focusDefaults(); }, repairFocus);
    PersistedValue inB(
        s, B, "lunobe-focus-v2", [] { return focusDefaults(); }, repairFocus);
    JCOMPARE(*s.value("lunobe-focus-v2"), focusDefaults());
    QSignalSpy spyB(&inB, &PersistedValue::changed);

    Json f = inA.value();
    f["running"] = true;
    inA.set(f);
    QCOMPARE(spyB.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spyB.count(), 1);
    JCOMPARE(inB.value()["running"], true);

    // Another window writes a foreign value: B takes it through the repair.
    s.write("lunobe-focus-v2", Json{{"mode", "nap"}, {"remaining", -4}}, &spyB);
    QCoreApplication::processEvents();
    JCOMPARE(inB.value()["mode"], "focus");
    JCOMPARE(inB.value()["remaining"], 0);
    JCOMPARE(inA.value(), inB.value());

    // Text that is not JSON, and a removal, are ignored.
    Json before = inB.value();
    s.writeText("lunobe-focus-v2", "{broken", &spyB);
    QCoreApplication::processEvents();
    JCOMPARE(inB.value(), before);
    s.remove("lunobe-focus-v2", &spyB);
    QCoreApplication::processEvents();
    JCOMPARE(inB.value(), before);
  }

  // Roots that follow a root's write take the value as it is, shared, without
  // a repair each; a value from outside is repaired once for all of them.
  void followersRepairOnceAndShareTheValue() {
    static int repairs = 0;
    Json (*counting)(const Json&) = [](const Json& v) {
      ++repairs;
      return repairTodos(v);
    };
    Store s;
    int c, d;
    PersistedValue inA(
        s, A, "lunobe-todos-v2", [] { return seedTodos(); }, counting);
    PersistedValue inB(
        s, B, "lunobe-todos-v2", [] { return seedTodos(); }, counting);
    PersistedValue inC(
        s, &c, "lunobe-todos-v2", [] { return seedTodos(); }, counting);
    QCOMPARE(inB.shared(), inA.shared());
    QCOMPARE(inC.shared(), inA.shared());
    repairs = 0;
    Json list = inA.value();
    list[1] = setCompleted(list[1], true);
    inA.set(list);
    QCoreApplication::processEvents();
    QCOMPARE(repairs, 0);
    QCOMPARE(inB.shared(), inA.shared());
    QCOMPARE(inC.shared(), inA.shared());
    JCOMPARE(inC.value()[1]["completed"], true);
    // A root made later reads the stored value, already repaired.
    PersistedValue inD(
        s, &d, "lunobe-todos-v2", [] { return seedTodos(); }, counting);
    QCOMPARE(repairs, 0);
    QCOMPARE(inD.shared(), inA.shared());

    // A foreign value is repaired (once) and the repaired form reaches everyone.
    s.write("lunobe-todos-v2", Json::array({Json{{"title", "外来"}}}), &s);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(repairs, 1);
    JCOMPARE(inA.value()[0]["priority"], "medium");
    QCOMPARE(inB.shared(), inA.shared());
    QCOMPARE(inD.shared(), inA.shared());
  }

  // A list held as records: the roots share every record a change leaves as it
  // was, a foreign value is repaired once and record by record, and the value
  // form stays readable and writable.
  void recordFollowersShareRecords() {
    static int repairs = 0;
    RecordList (*counting)(const RecordList&) = [](const RecordList& v) {
      ++repairs;
      return repairTodoRecords(v);
    };
    Store s;
    auto make = [&](const void* origin) {
      return std::make_unique<PersistedValue>(s, origin, "lunobe-todos-v2", [] { return seedTodos(); }, repairTodos,
                                              counting);
    };
    auto inA = make(A);
    auto inB = make(B);
    QVERIFY(inA->holdsRecords());
    QCOMPARE(inB->sharedRecords(), inA->sharedRecords());
    repairs = 0;
    std::vector<Record> next = inA->records().records();
    next[1] = makeRecord(setCompleted(next[1]->toJson(), true));
    inA->setRecords(std::make_shared<const RecordList>(next));
    QCoreApplication::processEvents();
    QCOMPARE(repairs, 0);
    QCOMPARE(inB->sharedRecords(), inA->sharedRecords());
    JCOMPARE(inB->records()[1]["completed"], true);

    // A foreign list: its records come out repaired, and one already in
    // repaired form is the very record that was written.
    const Record kept = next[0];
    const Json foreign = Json::array({kept->toJson(), Json{{"title", "外来"}}, nullptr});
    s.writeRecords("lunobe-todos-v2",
                   std::make_shared<const RecordList>(std::vector<Record>{kept, makeRecord(foreign[1]), makeRecord(nullptr)}),
                   &s);
    QCoreApplication::processEvents();
    QCOMPARE(repairs, 1);
    QCOMPARE(int(inA->records().size()), 2);
    QCOMPARE(inA->records().record(0), kept);
    JCOMPARE(inA->records()[1]["priority"], "medium");
    QCOMPARE(inB->sharedRecords(), inA->sharedRecords());

    // Something that is not a list is repaired as a value; a removal is ignored.
    s.write("lunobe-todos-v2", Json{{"a", 1}}, &s);
    QCoreApplication::processEvents();
    JCOMPARE(inB->value(), repairTodos(Json{{"a", 1}}));
    const SharedRecords before = inB->sharedRecords();
    s.remove("lunobe-todos-v2", &s);
    QCoreApplication::processEvents();
    QCOMPARE(inB->sharedRecords(), before);

    // The value form: a copy to read, and a write that keeps equal records.
    Json list = inA->value();
    JCOMPARE(list, inA->records().toJson());
    const Record first = inA->records().record(0);
    list[1]["title"] = "改";
    inA->set(list);
    QCOMPARE(inA->records().record(0), first);
    JCOMPARE(inA->records()[1]["title"], "改");
    QCoreApplication::processEvents();
    JCOMPARE(inB->value(), list);
  }

  // A writer that built its value from the current one says so with
  // replace(): nothing compares the two, so even a value equal to the last
  // is stored and followed, while set() with an equal value tells nobody.
  void replaceWritesWithoutComparing() {
    Store s;
    PersistedValue inA(s, A, "lunobe-boards-v2", Json::array({Json{{"id", "b"}, {"elements", Json::array()}}}));
    PersistedValue inB(s, B, "lunobe-boards-v2", Json::array());
    QSignalSpy spyA(&inA, &PersistedValue::changed);
    QSignalSpy spyB(&inB, &PersistedValue::changed);

    inA.set(Json(inA.value()));  // equal: nobody hears of it
    QCoreApplication::processEvents();
    QCOMPARE(spyA.count(), 0);
    QCOMPARE(spyB.count(), 0);

    auto equalCopy = std::make_shared<const Json>(inA.value());
    inA.replace(equalCopy);
    QCOMPARE(inA.shared(), SharedJson(equalCopy));
    QCOMPARE(s.value("lunobe-boards-v2"), SharedJson(equalCopy));
    QCOMPARE(spyA.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(spyB.count(), 1);
    QCOMPARE(inB.shared(), SharedJson(equalCopy));

    Json changed = inA.value();
    changed[0]["title"] = "新";
    auto next = std::make_shared<const Json>(changed);
    inA.replace(next);
    inA.replace(next);  // the same value again: nothing
    QCoreApplication::processEvents();
    QCOMPARE(spyA.count(), 2);
    QCOMPARE(spyB.count(), 2);
    JCOMPARE(inB.value()[0]["title"], "新");
    auto text = s.text("lunobe-boards-v2");
    QVERIFY(text && text->find("新") != std::string::npos);
  }

  void updatesApplyInOrderToTheLatestValue() {
    Store s;
    PersistedValue v(s, A, "n", Json(0));
    for (int i = 0; i < 5; ++i) v.update([](const Json& x) { return Json(x.get<int>() + 1); });
    JCOMPARE(v.value(), Json(5));
    JCOMPARE(*s.value("n"), Json(5));
  }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
