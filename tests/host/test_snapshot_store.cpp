// The snapshot file: what load answers for each state of the folder, what a
// save leaves on disk, and that the background work answers in order.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

#include "snapshot_store.h"

using namespace lunobe;

Q_DECLARE_METATYPE(std::string)

namespace {

// A failed QVERIFY or QCOMPARE in here returns from this helper only. The test is marked as
// failed, but the calling slot carries on. The file is closed when f goes out of scope, so the
// bytes are readable by the time the caller continues.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened and an empty file both give an empty array, so comparing with empty
// text does not prove that the file exists. saveKeepsBytes settles that for its empty row by
// loading the file afterwards.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

// QTest runs the private slots in the order declared, and runs a slot with a matching _data slot
// once per row of its table. Each test works in temporary folders of its own, so none depends on
// what an earlier one left. Most call the free load and save functions directly; the tests of
// queued work go through SnapshotStore and need the event loop for their answers.
class SnapshotStoreTest : public QObject {
  Q_OBJECT
 private slots:
  void loadAnswers_data();
  void loadAnswers();
  void loadCreatesMissingFolders();
  void saveKeepsBytes_data();
  void saveKeepsBytes();
  void secondSaveReplacesFirst();
  void saveOverStaleTemporaryFile();
  void failuresAnswerWithText();
  void backgroundWorkAnswersInOrder();
  void unusableFileIsKeptAside_data();
  void unusableFileIsKeptAside();
  void notRegularFilesNeverBlock();
  void fileTimeIsWhenTheValuesWereTaken();
};

void SnapshotStoreTest::loadAnswers_data() {
  QTest::addColumn<bool>("present");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<bool>("isNull");
  QTest::addColumn<QByteArray>("text");

  // Every row also has a stale "state.json.tmp" beside it, never read.
  QTest::newRow("no file") << false << QByteArray() << true << true << QByteArray();
  // An empty file answers with an empty string, while a missing file answers with null. A caller
  // can therefore tell "nothing saved yet" from "saved as empty".
  QTest::newRow("empty file") << true << QByteArray() << true << false << QByteArray();
  QTest::newRow("JSON with non-ASCII") << true << QByteArray("{\"title\":\"今天 ✓ 😀\"}") << true << false
                                       << QByteArray("{\"title\":\"今天 ✓ 😀\"}");
  // The bytes ff and fe occur in no valid UTF-8 sequence.
  QTest::newRow("invalid UTF-8") << true << QByteArray("{\"a\":\"\xff\xfe\"}") << false << false << QByteArray();
  // c0 af spells "/" (2f) in two bytes where one is enough. UTF-8 forbids such long forms, so a
  // decoder that merely combined the bits would wrongly accept it.
  QTest::newRow("overlong UTF-8") << true << QByteArray("\xc0\xaf") << false << false << QByteArray();
}

void SnapshotStoreTest::loadAnswers() {
  QFETCH(bool, present);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, ok);
  QFETCH(bool, isNull);
  QFETCH(QByteArray, text);

  QTemporaryDir tmp;
  QString dir = tmp.path() + "/data";
  QVERIFY(QDir().mkpath(dir));
  if (present) writeBytes(dir + "/state.json", bytes);
  // The leftover is valid JSON that differs from every row, so a load that picked it up would show
  // as a wrong value and not pass by chance.
  writeBytes(dir + "/state.json.tmp", "{\"left\":\"behind\"}");

  HostResult r = loadSnapshotFile(dir);
  QCOMPARE(r.ok(), ok);
  if (!ok) {
    // Only the start is compared, because the name of the kept copy goes on after "broken-" with a
    // part that changes from run to run.
    QVERIFY(r.error.startsWith(QStringLiteral("stream did not contain valid UTF-8; kept as state.json.broken-")));
    return;
  }
  QCOMPARE(r.value.is_null(), isNull);
  if (!isNull) {
    // The file's text comes back as one JSON string, not as a parsed object, which is why it can
    // be compared byte for byte.
    QVERIFY(r.value.is_string());
    QCOMPARE(QByteArray::fromStdString(r.value.get<std::string>()), text);
  }
}

void SnapshotStoreTest::loadCreatesMissingFolders() {
  QTemporaryDir tmp;
  QString dir = tmp.path() + "/a/b/com.quillbay.personal";
  HostResult r = loadSnapshotFile(dir);
  QVERIFY(r.ok());
  QVERIFY(r.value.is_null());
  // Three levels were missing under the temporary folder, and the load has to create all of them
  // even though it finds nothing to read.
  QVERIFY(QFileInfo(dir).isDir());

  QString other = tmp.path() + "/c/d";
  QVERIFY(saveSnapshotFile(other, "{}").ok());
  QCOMPARE(readBytes(other + "/state.json"), QByteArray("{}"));
}

void SnapshotStoreTest::saveKeepsBytes_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("readsBack");  // text that is not JSON is kept aside when read
  QTest::newRow("compact JSON") << QByteArray("{\"version\":7,\"todos\":[]}") << true;
  // The doubled backslash puts the six characters of a JSON escape into the file, not a zero byte.
  QTest::newRow("Chinese and emoji") << QByteArray("{\"t\":\"写日记 · 悬浮 🌙\",\"u\":\"\\u0000\"}") << true;
  // A file written in text mode could change these line ends on some platforms.
  QTest::newRow("CR LF and tabs") << QByteArray("{\r\n\t\"a\": 1\r\n}") << true;
  QTest::newRow("empty text") << QByteArray() << true;
  QTest::newRow("not JSON") << QByteArray("hello") << false;
}

void SnapshotStoreTest::saveKeepsBytes() {
  QFETCH(QByteArray, text);
  QFETCH(bool, readsBack);
  QTemporaryDir tmp;
  HostResult r = saveSnapshotFile(tmp.path(), text.toStdString());
  QVERIFY(r.ok());
  QVERIFY(r.value.is_null());
  // The raw bytes are checked before any load, because loading text that is not JSON may set the
  // file aside.
  QCOMPARE(readBytes(tmp.path() + "/state.json"), text);
  if (!readsBack) return;
  HostResult back = loadSnapshotFile(tmp.path());
  QVERIFY(back.ok());
  QCOMPARE(QByteArray::fromStdString(back.value.get<std::string>()), text);
}

void SnapshotStoreTest::secondSaveReplacesFirst() {
  QTemporaryDir tmp;
  // The first text is longer than the second on purpose: writing over it in place without
  // truncating would leave its tail behind.
  QVERIFY(saveSnapshotFile(tmp.path(), "{\"n\":1,\"long\":\"xxxxxxxxxxxxxxxxxxxx\"}").ok());
  QVERIFY(saveSnapshotFile(tmp.path(), "{\"n\":2}").ok());
  // The exact listing, hidden files included, also proves that no temporary file or kept copy
  // remains.
  QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state.json"});
  QCOMPARE(readBytes(tmp.path() + "/state.json"), QByteArray("{\"n\":2}"));
}

void SnapshotStoreTest::saveOverStaleTemporaryFile() {
  QTemporaryDir tmp;
  // At 4096 bytes the stale file is far longer than the new text, so reusing it without truncating
  // would leave a run of z in the result.
  writeBytes(tmp.path() + "/state.json.tmp", QByteArray(4096, 'z'));
  writeBytes(tmp.path() + "/state.json", "{\"old\":true}");
  QVERIFY(saveSnapshotFile(tmp.path(), "{\"new\":true}").ok());
  QCOMPARE(readBytes(tmp.path() + "/state.json"), QByteArray("{\"new\":true}"));
  QVERIFY(!QFile::exists(tmp.path() + "/state.json.tmp"));
}

void SnapshotStoreTest::failuresAnswerWithText() {
  QTemporaryDir tmp;
  // The data folder's place is taken by a file.
  writeBytes(tmp.path() + "/blocked", "x");
  HostResult load = loadSnapshotFile(tmp.path() + "/blocked");
  QVERIFY(!load.ok());
  QVERIFY(!load.error.isEmpty());
  HostResult save = saveSnapshotFile(tmp.path() + "/blocked", "{}");
  QVERIFY(!save.ok());
  QVERIFY(!save.error.isEmpty());

  // "state.json" is a folder: reading fails with the system's text.
  QVERIFY(QDir().mkpath(tmp.path() + "/d/state.json"));
  HostResult dirLoad = loadSnapshotFile(tmp.path() + "/d");
  QVERIFY(!dirLoad.ok());
  QVERIFY(!dirLoad.error.isEmpty());

  // An empty folder path has to be an error and must not quietly stand for the current folder.
  HostResult none = loadSnapshotFile(QString());
  QVERIFY(!none.ok());
}

void SnapshotStoreTest::backgroundWorkAnswersInOrder() {
  QTemporaryDir tmp;
  SnapshotStore store(tmp.path());
  QStringList answers;
  // Set once all requests have been made. A callback that runs while it is still false was
  // answered from inside save or load, or without waiting for the event loop, and answeredEarly
  // records that.
  bool returned = false;
  bool answeredEarly = false;
  const int saves = 40;
  for (int i = 0; i < saves; ++i) {
    std::string text = "{\"n\":" + std::to_string(i) + "}";
    // The index is captured by value because the loop has moved on by the time the answer arrives;
    // the rest is shared by reference.
    store.save(text, [&, i](HostResult r) {
      if (!returned) answeredEarly = true;
      // A failed save puts its error text where its number belongs, so the final comparison shows
      // both which one failed and why.
      answers << (r.ok() ? QString::number(i) : r.error);
    });
  }
  std::optional<HostResult> loaded;
  store.load([&](HostResult r) { loaded = r; });
  returned = true;
  // This wait runs the event loop that delivers the answers. Waiting for the load alone is enough:
  // it was asked for last, so the forty save answers must already be in the list.
  QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), 20000);
  QVERIFY(!answeredEarly);
  QStringList expected;
  for (int i = 0; i < saves; ++i) expected << QString::number(i);
  QCOMPARE(answers, expected);
  QVERIFY(loaded->ok());
  // The load was queued behind the saves, so it must see the last one, 40 - 1 = 39, and not
  // whatever was on disk when it was requested.
  QCOMPARE(loaded->value.get<std::string>(), std::string("{\"n\":39}"));
}

// What the views cannot use is kept beside it under a dated name before any
// save replaces it; what they can use is still answered.
void SnapshotStoreTest::unusableFileIsKeptAside_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("answered");  // the text reaches the views
  QTest::newRow("cut short") << QByteArray("{\"version\":7,\"todos\":[{\"id\":1,") << false;
  QTest::newRow("not UTF-8") << QByteArray("{\"a\":\"\xff\"}") << false;
  // Valid by the JSON grammar, but beyond the largest double, which is about 1.8e308. The text is
  // still answered, and a copy is kept.
  QTest::newRow("one number") << QByteArray("1e400") << true;
  QTest::newRow("a list") << QByteArray("[1,2]") << true;
  // The 300 opening and 300 closing brackets balance, so the text is well formed and only its
  // depth is unusual.
  QTest::newRow("an area nested too deep")
      << (QByteArray("{\"notes\":") + QByteArray(300, '[') + QByteArray(300, ']') + "}") << true;
}

void SnapshotStoreTest::unusableFileIsKeptAside() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, answered);
  QTemporaryDir tmp;
  writeBytes(tmp.path() + "/state.json", bytes);
  HostResult r = loadSnapshotFile(tmp.path());
  QCOMPARE(r.ok(), answered);
  if (answered)
    QCOMPARE(QByteArray::fromStdString(r.value.get<std::string>()), bytes);
  else
    QVERIFY2(r.error.contains("kept as state.json.broken-"), qPrintable(r.error));
  const QStringList kept = QDir(tmp.path()).entryList({"state.json.broken-*"}, QDir::Files);
  // Exactly one copy is expected in both cases, whether or not the text was also answered.
  QCOMPARE(kept.size(), 1);
  QCOMPARE(readBytes(tmp.path() + "/" + kept[0]), bytes);
  // The next save does not touch the copy; a second bad file gets a name of its own.
  QVERIFY(saveSnapshotFile(tmp.path(), "{}").ok());
  writeBytes(tmp.path() + "/state.json", bytes);
  loadSnapshotFile(tmp.path());
  // The second load follows at once, so a name built from a coarse time alone could collide with
  // the first and overwrite it.
  QCOMPARE(QDir(tmp.path()).entryList({"state.json.broken-*"}, QDir::Files).size(), 2);
  QCOMPARE(readBytes(tmp.path() + "/" + kept[0]), bytes);
}

// A FIFO or a folder where a file belongs answers at once instead of waiting
// for a writer that never comes; the next save then works.
void SnapshotStoreTest::notRegularFilesNeverBlock() {
  QTemporaryDir tmp;
  const QString state = tmp.path() + "/state.json";
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and
  // nothing here ever does.
  QVERIFY(::mkfifo(QFile::encodeName(state).constData(), 0600) == 0);
  SnapshotStore store(tmp.path());
  std::optional<HostResult> loaded;
  store.load([&](HostResult r) { loaded = r; });
  // The load runs through the store so that a blocked read would hold up the background work and
  // fail this check after three seconds, instead of hanging the test. The answer itself still
  // needs the event loop, hence the second wait.
  QVERIFY(store.waitForIdle(3000));
  QTRY_VERIFY(loaded.has_value());
  QVERIFY(!loaded->ok());
  QVERIFY(loaded->error.contains("kept as"));
  QVERIFY(saveSnapshotFile(tmp.path(), "{\"n\":1}").ok());
  QCOMPARE(readBytes(state), QByteArray("{\"n\":1}"));

  // A FIFO as the temporary file makes the save fail, not hang.
  QVERIFY(::mkfifo(QFile::encodeName(tmp.path() + "/state.json.tmp").constData(), 0600) == 0);
  HostResult save = saveSnapshotFile(tmp.path(), "{\"n\":2}");
  QVERIFY(!save.ok());
  // The failed save must leave the earlier snapshot exactly as it was.
  QCOMPARE(readBytes(state), QByteArray("{\"n\":1}"));

  // A folder named state.json is kept aside too.
  QTemporaryDir other;
  QVERIFY(QDir().mkpath(other.path() + "/state.json"));
  QVERIFY(!loadSnapshotFile(other.path()).ok());
  QVERIFY(saveSnapshotFile(other.path(), "{}").ok());
  QCOMPARE(readBytes(other.path() + "/state.json"), QByteArray("{}"));
}

void SnapshotStoreTest::fileTimeIsWhenTheValuesWereTaken() {
  QTemporaryDir tmp;
  // Five seconds in the past keeps this time apart from the moment of writing, so a file that
  // merely kept its natural time would fail.
  const qint64 taken = QDateTime::currentMSecsSinceEpoch() - 5000;
  QVERIFY(saveSnapshotFile(tmp.path(), "{}", taken).ok());
  QCOMPARE(QFileInfo(tmp.path() + "/state.json").lastModified().toMSecsSinceEpoch(), taken);
  HostResult r = loadSnapshotFile(tmp.path());
  QVERIFY(r.ok());
  QCOMPARE(r.modifiedMs, taken);
}

// The queued answers need an event loop but no window, so a core application is enough and the
// test runs without a display.
QTEST_GUILESS_MAIN(SnapshotStoreTest)
#include "test_snapshot_store.moc"
