// Kills a working process with SIGKILL at random moments, many times over;
// afterwards the snapshot always parses and the store always opens.
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>

#include "json.h"

using namespace lunobe;

// Each round starts the worker, kills it after a random delay and then inspects what it left on
// disk: state.json must parse as an object of version 7, and the database must pass SQLite's own
// check and hold JSON in its rows. The rounds share one folder, so a worker also has to start from
// the files the previous kill left behind.
class TestCrash : public QObject {
  Q_OBJECT
 private slots:
  void killedAtRandomMomentsLeavesReadableFiles() {
    QTemporaryDir dir;
    // An unset, non-numeric, zero or negative variable gives 40 rounds.
    const int rounds = qEnvironmentVariableIntValue("LUNOBE_CRASH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("LUNOBE_CRASH_ROUNDS")
                           : 40;
    int snapshotsSeen = 0;
    for (int round = 0; round < rounds; ++round) {
      QProcess worker;
      worker.start(QStringLiteral(CRASH_WORKER), {dir.path()});
      QVERIFY(worker.waitForStarted());
      // Waits 300 to 1999 ms, as bounded() excludes its upper limit.
      QTest::qWait(300 + QRandomGenerator::global()->bounded(1700));
      // A worker that gave up early, for example because the store did not open, fails here
      // instead of passing as a killed one.
      QCOMPARE(worker.state(), QProcess::Running);
      ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
      // The process must be gone before its files are read.
      QVERIFY(worker.waitForFinished(5000));

      QFile snap(dir.filePath("state.json"));
      // An early kill can come before the first save, so a missing file is only left out of the
      // count.
      if (snap.exists()) {
        ++snapshotsSeen;
        QVERIFY(snap.open(QIODevice::ReadOnly));
        QByteArray bytes = snap.readAll();
        auto parsed = tryParse(std::string_view(bytes.constData(), bytes.size()));
        QVERIFY2(parsed && parsed->is_object(), qPrintable(QString("round %1: state.json does not parse").arg(round)));
        QCOMPARE((*parsed)["version"].get<int>(), 7);
      }

      sqlite3* db = nullptr;
      // Without the create flag a missing database is an error rather than a new empty one. Write
      // access lets SQLite recover what the kill interrupted.
      QCOMPARE(sqlite3_open_v2(dir.filePath("store.sqlite3").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
               SQLITE_OK);
      sqlite3_stmt* st = nullptr;
      QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
      QCOMPARE(sqlite3_step(st), SQLITE_ROW);
      QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), QString("ok"));
      sqlite3_finalize(st);
      QCOMPARE(sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr), SQLITE_OK);
      int rows = 0;
      while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        QVERIFY2(tryParse(v ? v : "").has_value(),
                 qPrintable(QString("round %1: key %2 holds text that is not JSON")
                                .arg(round)
                                .arg(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))));
      }
      sqlite3_finalize(st);
      sqlite3_close(db);
      QVERIFY(rows > 10);
    }
    // With 40 rounds at least 21 must find a snapshot; otherwise the parsing checks above would
    // hardly have run.
    QVERIFY2(snapshotsSeen > rounds / 2, "too few rounds lived long enough to save a snapshot");
  }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "test_crash.moc"
