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
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, text, -1, SQLITE_STATIC);
  QCOMPARE(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}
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
    PersistedValue todos(s, A, "lunobe-todos-v2", [] { return seedTodos(); }, repairTodos);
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

  void persistedValueFollowsThroughRepair() {
    Store s;
    PersistedValue inA(s, A, "lunobe-focus-v2", [] { return focusDefaults(); }, repairFocus);
    PersistedValue inB(s, B, "lunobe-focus-v2", [] { return focusDefaults(); }, repairFocus);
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
