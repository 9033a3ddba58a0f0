/*
 * Checks how area values travel between rule functions, snapshot text, the key store and a host's
 * saved state. The first tests call the rules and the text builder directly; the later ones build
 * a Store, a HostBridge and a MainRoot, change areas, and read back what reached the fake host or
 * the store. Loading and saving run from the event loop, so these tests wait on signals before
 * looking at the host. A null host leaves only the store in play. All tests share one fixed clock
 * and one temporary home, set up before the first test runs.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"

#include "clock.h"
#include "fake_host.h"
#include "host_bridge.h"
#include "main_root.h"
#include "platform.h"
#include "records.h"
#include "shutdown.h"
#include "snapshot.h"

using namespace lunobe;
using test::FakeHost;

namespace {
// Dereferences the parse result unchecked, so pass only text known to be valid JSON.
Json J(const char* text) { return *tryParse(text); }

// Area → replacement value, for comparing rule results.
std::map<int, Json> asMap(const AreaReplacements& r) {
  // An area without a replacement stays out of the map, which keeps "leave it alone" distinct from
  // "replace it with an empty value". If an area occurs twice, the later value wins.
  std::map<int, Json> m;
  for (auto& [a, v] : r) m[a] = v;
  return m;
}

// 2025-03-01 07:30 at UTC+8.
const qint64 kMarch1 = QDateTime(QDate(2025, 3, 1), QTime(7, 30), QTimeZone(8 * 3600)).toMSecsSinceEpoch();
}  // namespace

// Apart from the clock and the home directory, tests share no members: each builds its own Store,
// host and roots as locals, so what one test writes to its store is not seen by the next.
class TestSnapshot : public QObject {
  Q_OBJECT
  FixedClock clock_{kMarch1, QTimeZone(8 * 3600)};
  // Declared after clock_ so that it is destroyed first, while the clock it was given still
  // exists.
  std::unique_ptr<ScopedClock> scoped_;
  QTemporaryDir home_;

 private slots:
  void initTestCase() {
    // Runs once ahead of all tests. The fixed moment falls on 1 March locally but is still 23:30
    // on 28 February in UTC, so expected dates show which of the two zones the code used.
    scoped_ = std::make_unique<ScopedClock>(clock_);
    qputenv("LUNOBE_HOME", home_.path().toUtf8());
  }

  // Each row is a snapshot and the replacements it should yield. An area index missing from the
  // expected map means that the area keeps its present value.
  void loadRules_data() {
    QTest::addColumn<QString>("snapshot");
    QTest::addColumn<QString>("expected");  // area index → value, as JSON
    // A non-object gives no replacements at all here, while restoreRules still sets the theme mode
    // for the same kind of input.
    QTest::newRow("not a map") << "[1,2]"
                               << "{}";
    QTest::newRow("theme from legacy field") << R"({"theme":"light"})"
                                             << R"({"0":"light"})";
    QTest::newRow("themeMode wins") << R"({"themeMode":"dark","theme":"light"})"
                                    << R"({"0":"dark"})";
    // An empty string counts as no value, so it cannot blank out a theme.
    QTest::newRow("empty texts ignored") << R"({"themeMode":"","themeStyle":""})"
                                         << "{}";
    // Boards are the exception to the next row: an empty boards list yields no replacement, while
    // empty notes, to-dos, tracks and playlists do replace what is there.
    QTest::newRow("empty boards kept from key") << R"({"boards":[]})"
                                                << "{}";
    QTest::newRow("empty lists replace") << R"({"notes":[],"todos":[],"tracks":[],"musicPlaylists":[]})"
                                         << R"({"2":[],"4":[],"7":[],"8":[]})";
    // The newer field wins outright; the entry from the legacy list is not merged in.
    QTest::newRow("workflows preferred") << R"({"workflows":[{"id":"w","nodes":[]}],"workflow":[{"id":"x"}]})"
                                         << R"({"6":[{"id":"w","nodes":[]}]})";
    // Both fields are dropped: the mode is not an accepted one, and the playlist id is a number
    // where the next row's text id is kept.
    QTest::newRow("play mode checked") << R"({"musicPlayMode":"party","activePlaylistId":3})"
                                       << "{}";
    QTest::newRow("play mode kept") << R"({"musicPlayMode":"repeat-one","activePlaylistId":"p1"})"
                                    << R"({"9":"p1","10":"repeat-one"})";
    QTest::newRow("empty diaries map present") << R"({"diaries":{}})"
                                               << R"({"3":{}})";
    // False and 0 are treated like a missing field and are not repaired into default objects.
    QTest::newRow("false focus absent") << R"({"focus":false,"settings":0})"
                                        << "{}";
  }
  void loadRules() {
    QFETCH(QString, snapshot);
    QFETCH(QString, expected);
    std::map<int, Json> want;
    Json expectedJson = J(expected.toUtf8().constData());
    // Both sides pass through an int-keyed map before becoming JSON, so their keys are inserted in
    // the same numeric order (9 before 10) and a failure shows the two whole results.
    for (auto& [k, v] : expectedJson.items()) want[std::stoi(k)] = v;
    Json got = Json::object(), exp = Json::object();
    for (auto& [k, v] : asMap(lunobe::loadRules(J(snapshot.toUtf8().constData())))) got[std::to_string(k)] = v;
    for (auto& [k, v] : want) exp[std::to_string(k)] = v;
    JCOMPARE(got, exp);
  }

  void loadRulesRepairAndLegacyWorkflow() {
    // One input exercises several repairs: the null to-do is dropped and the other gets a default
    // priority, the two legacy workflow entries become nodes of a single workflow, a remaining
    // time of -1 is raised to 0, the name is trimmed, and a plain-text diary becomes an object
    // with that text as its content.
    auto m = asMap(lunobe::loadRules(J(
        R"({"todos":[null,{"title":"x"}],"workflow":[{"id":"a"},{"title":"b"}], "focus":{"remaining":-1},"settings":{"displayName":"  名字  "},"diaries":{"2025-01-01":"旧"}})")));
    QCOMPARE(m[Todos].size(), size_t(1));
    JCOMPARE(m[Todos][0]["priority"], "medium");
    QCOMPARE(m[Workflows].size(), size_t(1));
    JCOMPARE(m[Workflows][0]["title"], "从灵感到行动");
    QCOMPARE(m[Workflows][0]["nodes"].size(), size_t(2));
    QCOMPARE(m[Workflows][0]["edges"].size(), size_t(5));
    JCOMPARE(m[Focus]["remaining"], 0);
    JCOMPARE(m[Settings]["displayName"], "名字");
    JCOMPARE(m[Diaries]["2025-01-01"]["content"], "旧");
  }

  void restoreRulesDifferInThemeAndKeepDiaries() {
    // Restoring sets the theme mode even when the input is no snapshot at all, which is the one
    // replacement expected here.
    auto list = asMap(restoreRules(J("[1,2,3]")));
    QCOMPARE(list.size(), size_t(1));
    JCOMPARE(list[ThemeMode], "dark");
    auto noDiaries = asMap(restoreRules(J(R"({"theme":"light","todos":[]})")));
    JCOMPARE(noDiaries[ThemeMode], "light");
    // Uses count() because indexing the map would insert a null entry and hide the difference
    // between absent and empty.
    QVERIFY(!noDiaries.count(Diaries));
    JCOMPARE(noDiaries[Todos], Json::array());
  }

  void snapshotTextMatchesValueAndDropsSessionTracks() {
    AreaValues a;
    for (auto& v : a) v = std::make_shared<const Json>(Json::array());
    a[ThemeMode] = std::make_shared<const Json>("dark");
    // Three cases: t1 loses its blob source but survives with its path, t2 is session-only and
    // goes entirely, and t3 keeps its file source.
    a[Tracks] = std::make_shared<const Json>(J(
        R"([{"id":"t1","src":"blob:x","path":"/m/a.mp3"}, {"id":"t2","sessionOnly":true,"path":"/m/b.mp3"},{"id":"t3","src":"file:m/c.mp3"}])"));
    a[Focus] = std::make_shared<const Json>(focusDefaults());
    // The time is read twice, once for each builder. The results can be compared byte for byte
    // only because the clock stands still.
    std::string text = buildSnapshotText(a, nowIso());
    Json value = buildSnapshot(a, nowIso());
    QCOMPARE(text, stringify(value));
    Json parsed = *tryParse(text);
    // Key order is part of the format: version comes first and updatedAt last. The check works
    // because Json keeps keys in insertion order.
    QCOMPARE(parsed.begin().key(), std::string("version"));
    JCOMPARE(parsed["version"], 7);
    JCOMPARE(parsed["tracks"], J(R"([{"id":"t1","path":"/m/a.mp3"},{"id":"t3","src":"file:m/c.mp3"}])"));
    JCOMPARE(parsed["updatedAt"], "2025-02-28T23:30:00.000Z");
    QCOMPARE((--parsed.end()).key(), std::string("updatedAt"));
  }

  // Long lists are written in parallel runs and unchanged areas reuse their
  // earlier text: the result must still equal one plain serialization, and a
  // new value in an area must never come out as the old text.
  void snapshotTextOfLongListsAndChangedAreas() {
    AreaValues a;
    for (auto& v : a) v = std::make_shared<const Json>(Json::array());
    Json todos = Json::array();
    // Mixes integers, multi-byte text and fractions (item 3 has x = 1.5), so the text built in
    // runs must match the plain serializer in number format and encoding as well as in the joins
    // between runs.
    for (int i = 0; i < 1000; ++i)
      todos.push_back(Json{{"id", i}, {"title", "事 " + std::to_string(i)}, {"x", i * 0.5}});
    a[Todos] = std::make_shared<const Json>(todos);
    std::string first = buildSnapshotText(a, "t");
    QCOMPARE(first, stringify(buildSnapshot(a, "t")));
    // No area changed since the first call, so this covers the reuse of earlier text.
    QCOMPARE(buildSnapshotText(a, "t"), first);

    // Only the last of the 1000 items differs, and Notes changes from an empty list to a filled
    // one. Values are replaced by new shared objects, not edited in place.
    todos[999]["title"] = "改过";
    a[Todos] = std::make_shared<const Json>(todos);
    a[Notes] = std::make_shared<const Json>(J(R"([{"id":1}])"));
    std::string second = buildSnapshotText(a, "t");
    QCOMPARE(second, stringify(buildSnapshot(a, "t")));
    QVERIFY(second != first);
    // With the cache emptied, every area must be serialized anew and still give the text that was
    // partly assembled from reused pieces.
    clearSnapshotTextCache();
    QCOMPARE(buildSnapshotText(a, "t"), second);

    // The same lists held as records, long and short, write the same text.
    for (const size_t n : {size_t(1000), size_t(3), size_t(0)}) {
      // The lengths cover a long list, a short one and an empty one, where a stray separator would
      // show up.
      Json list = Json::array();
      for (size_t i = 0; i < n; ++i) list.push_back(todos[i]);
      a[Todos] = std::make_shared<const Json>(list);
      const std::string asValue = buildSnapshotText(a, "t");
      // An area can hold either plain JSON or a RecordList. The JSON form is written first to give
      // the expected text for the record form.
      a[Todos] = std::make_shared<const RecordList>(RecordList::of(list));
      QCOMPARE(buildSnapshotText(a, "t"), asValue);
      QCOMPARE(stringify(buildSnapshot(a, "t")), asValue);
    }
  }
  void backupNameUsesTheUtcDate() {
    QCOMPARE(QString::fromStdString(backupFileName("Lunobe")), QString::fromUtf8("Lunobe备份-2025-02-28.json"));
  }

  // --- the flow in a main root ---------------------------------------------

  void firstStartStoresSeedsAndSavesOnce() {
    Store store;
    FakeHost host;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    // Seeds are written under their keys at once.
    QCOMPARE(store.value("lunobe-todos-v2")->size(), size_t(3));
    JCOMPARE(*store.value("lunobe-selected-note"), Json(1));
    JCOMPARE(*store.value("lunobe-volume"), Json(0.68));
    // The spy may be attached after construction because the save comes later, from the event loop
    // that wait() runs.
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    QCOMPARE(host.count("load_state"), 1);
    QCOMPARE(host.saves, 1);
    Json snap = *tryParse(*host.state);
    JCOMPARE(snap["version"], 7);
    JCOMPARE(snap["todos"], *store.value("lunobe-todos-v2"));
    JCOMPARE(snap["settings"]["displayName"], "Lunobe");
  }

  void changesAreDebouncedIntoOneSave() {
    Store store;
    FakeHost host;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    // Twenty toggles about 10 ms apart take roughly 200 ms, so every gap is far shorter than the
    // 500 ms pause that triggers a save.
    for (int i = 0; i < 20; ++i) {
      root.toggleThemeMode();
      QTest::qWait(10);
    }
    QVERIFY(saved.wait(3000));
    // Waits longer than the debounce pause so that a surplus save would be counted. The expected 2
    // is the start-up save plus one for the whole burst.
    QTest::qWait(700);
    QCOMPARE(host.saves, 2);
    JCOMPARE((*tryParse(*host.state))["themeMode"], "dark");  // toggled an even number of times
  }

  void lostStoreComesBackFromSnapshot() {
    Json snap;
    {
      // The inner scope ends the first root, its bridge and its store before the second set
      // starts; only the snapshot text carries over.
      Store store;
      FakeHost host;
      HostBridge bridge("main", &host);
      MainRoot root(store, &bridge, false);
      QSignalSpy saved(&root, &MainRoot::snapshotSaved);
      QVERIFY(saved.wait(3000));
      root.area(Notes)->set(J(R"([{"id":9,"title":"只在快照里","folder":"f","content":"","updated":"刚刚"}])"));
      root.setThemeStyle("cyber");
      // The volume lives under a store key and is not an area, so it is changed here to prove that
      // it does not travel with the snapshot.
      store.write("lunobe-volume", Json(0.2), &root);
      QVERIFY(saved.wait(3000));
      snap = *tryParse(*host.state);
    }
    Store fresh;  // a new profile
    FakeHost host;
    host.state = stringify(snap);
    HostBridge bridge("main", &host);
    MainRoot root(fresh, &bridge, false);
    QSignalSpy loaded(&root, &MainRoot::snapshotLoadedChanged);
    QVERIFY(loaded.wait(3000));
    JCOMPARE(root.area(Notes)->value()[0]["title"], "只在快照里");
    // Loaded values must also reach the store under their keys, or the next start would find the
    // seeds there again.
    JCOMPARE(*fresh.value("lunobe-notes-v2"), root.area(Notes)->value());
    QCOMPARE(root.themeStyle(), QString("cyber"));
    // The fresh store shows the seeded 0.68, not the 0.2 written in the first profile.
    JCOMPARE(*fresh.value("lunobe-volume"), Json(0.68));      // not in the snapshot
    JCOMPARE(*fresh.value("lunobe-selected-note"), Json(1));  // read before the snapshot arrived
  }

  // At start the snapshot replaces the areas only when it is at least as new
  // as the store's last commit; otherwise the store's areas stand and a
  // snapshot of them is written at once.
  void startRuleComparesSnapshotWithLastCommit_data() {
    QTest::addColumn<qint64>("fileOffset");  // the file's time against the store's last commit
    QTest::addColumn<bool>("snapshotWins");
    // Offsets are in milliseconds: -3000 dates the file three seconds before the commit, so the
    // store wins, while 0 lets the file win.
    QTest::newRow("snapshot older: killed after a commit") << qint64(-3000) << false;
    QTest::newRow("snapshot newer: written after the commit") << qint64(1) << true;
    QTest::newRow("same moment") << qint64(0) << true;
    QTest::newRow("copied in by hand today") << qint64(86400000) << true;
  }
  void startRuleComparesSnapshotWithLastCommit() {
    QFETCH(qint64, fileOffset);
    QFETCH(bool, snapshotWins);
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    {
      Store store;
      QVERIFY(store.open(path));
      // Without a host no snapshot is written, so the style chosen below exists in the store
      // alone.
      HostBridge bridge("main", nullptr);
      MainRoot root(store, &bridge, false);
      root.setThemeStyle("literary");  // committed to the store, never in a snapshot
      // The change has to be on disk before this store goes away, since the reopened one supplies
      // both the style and the commit time.
      QVERIFY(store.flush());
    }
    Store store;
    QVERIFY(store.open(path));
    QVERIFY(store.lastCommitAtOpen() > 0);
    FakeHost host;
    host.state = R"({"version":7,"themeStyle":"cyber","themeMode":"light"})";
    // The file time is derived from the recorded commit, so the row's offset decides the outcome
    // whatever the clock says. The commit time must be above zero for this to mean anything.
    host.stateTime = store.lastCommitAtOpen() + fileOffset;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    // Waits for a save, not for the load, because both outcomes end with a snapshot of the winning
    // values, and the host's state is checked for that below.
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    QCOMPARE(root.themeStyle(), QString(snapshotWins ? "cyber" : "literary"));
    // The store's mode was never changed and is still the default dark, so light can only have
    // come from the file.
    QCOMPARE(root.themeMode(), QString(snapshotWins ? "light" : "dark"));
    JCOMPARE((*tryParse(*host.state))["themeStyle"], snapshotWins ? "cyber" : "literary");
    // A snapshot carries the moment its values were taken.
    QVERIFY(host.lastTakenAt >= store.lastCommitAtOpen());
  }

  // The snapshot is read and made ready off the UI thread, which goes on
  // showing the store's areas: a change made meanwhile is newer than the file
  // and stands; the other areas take the file's values, and to-dos the file
  // holds alike stay the store's very records.
  void changeWhileLoadingStands() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite3");
    Json todos;
    {
      Store store;
      QVERIFY(store.open(path));
      HostBridge bridge("main", nullptr);
      MainRoot root(store, &bridge, false);
      todos = root.area(Todos)->value();
      QVERIFY(store.flush());
    }
    Store store;
    QVERIFY(store.open(path));
    FakeHost host;
    Json changed = todos;
    // Only the last to-do differs from the store. The first is identical in both, so its record
    // should survive the load.
    changed.back()["title"] = "文件里改过";
    Json snap{{"version", 7}, {"themeStyle", "cyber"}, {"todos", changed}, {"notes", Json::array()}};
    host.state = stringify(snap);
    // One millisecond past the last commit is enough for the file to win.
    host.stateTime = store.lastCommitAtOpen() + 1;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    const Record firstTodo = root.area(Todos)->records().record(0);
    QSignalSpy loaded(&root, &MainRoot::snapshotLoadedChanged);
    // Needed before the edit below: it lets the load start, so that the edit falls between reading
    // the file and applying it.
    QCoreApplication::processEvents();  // the load has begun
    const Json note = J(R"([{"id":5,"title":"刚写的","folder":"f","content":"","updated":"刚刚"}])");
    // The snapshot carries an empty notes list, so this note would vanish if the file's value were
    // applied over the newer change.
    root.area(Notes)->set(note);
    QVERIFY(loaded.wait(3000));
    JCOMPARE(root.area(Notes)->value(), note);
    QCOMPARE(root.themeStyle(), QString("cyber"));
    QCOMPARE(root.area(Todos)->records().record(0), firstTodo);
    JCOMPARE(root.area(Todos)->value().back()["title"], "文件里改过");
  }

  // A burst of changes cannot put the save off for ever.
  void burstOfChangesIsSavedWithinTheCap() {
    Store store;
    FakeHost host;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    // Counted after the start-up save, so that only a save made during the burst can raise it.
    const int before = host.saves;
    QElapsedTimer burst;
    burst.start();
    while (burst.elapsed() < 3000) {
      root.toggleThemeMode();
      QTest::qWait(100);  // well under the 500 ms pause that would end a burst
    }
    QVERIFY2(host.saves > before, "no snapshot during three seconds of steady changes");
  }

  // A save that fails shows, is tried again, and the mark clears when one lands.
  void failedSaveIsRetriedAndReported() {
    Store store;
    FakeHost host;
    // Set before the root exists, so that its very first save fails.
    host.saveError = "Permission denied";
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    QSignalSpy health(&root, &MainRoot::saveHealthChanged);
    // Has to be registered before the warning is issued; QTest also fails the test if the expected
    // message does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("无法保存Lunobe本地快照.*"));
    QTRY_VERIFY_WITH_TIMEOUT(root.saveFailing(), 3000);
    QVERIFY(root.saveError().contains("Permission denied"));
    // The event loop does not run between this change and clearing the error, so the next attempt
    // finds a working host and already carries the new style.
    root.setThemeStyle("cyber");
    host.saveError = QString();
    QTRY_VERIFY_WITH_TIMEOUT(!root.saveFailing(), 5000);
    QVERIFY(root.saveError().isEmpty());
    JCOMPARE((*tryParse(*host.state))["themeStyle"], "cyber");
    // At least one signal for the failure and one for the recovery; further ones are allowed.
    QVERIFY(health.count() >= 2);
  }

  // A store that cannot be written shows as well.
  void unwritableStoreIsReported() {
    QTemporaryDir dir;
    // A plain file takes the place of the directory in the store's path, so opening fails
    // regardless of the user's permissions.
    QFile blocker(dir.filePath("home"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Store store;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("store unavailable.*"));
    QVERIFY(!store.open(dir.filePath("home/store.sqlite3")));
    HostBridge bridge("main", nullptr);
    MainRoot root(store, &bridge, false);
    // Checked without running the event loop: the root must know of the store's failure as soon as
    // it is built.
    QVERIFY(root.saveFailing());
    QVERIFY(root.saveError().startsWith(QString::fromUtf8("本地数据无法写入：")));
  }

  // Quitting hands the latest values to the host at once, not 500 ms later.
  void quitSavesTheLatestChange() {
    Store store;
    FakeHost host;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    root.setThemeStyle("literary");
    // The event loop does not run after the change, so the debounce timer cannot have fired and
    // the new style can only reach the host through the quit hook. The deadline allows it two
    // seconds.
    runQuitHooks(QDeadlineTimer(2000));
    JCOMPARE((*tryParse(*host.state))["themeStyle"], "literary");
  }

  // A snapshot nested far too deep in one area loads everything else.
  void deepAreaInSnapshotLoadsTheRest() {
    Store store;
    FakeHost host;
    // The text is joined by hand: 100000 nested arrays stand in for the notes, with valid areas on
    // both sides, so loading has to get past the deep part to reach the to-dos.
    host.state = R"({"version":7,"themeStyle":"cyber","notes":)" + std::string(100000, '[') + std::string(100000, ']') +
                 R"(,"todos":[{"title":"深处之外"}]})";
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    QSignalSpy loaded(&root, &MainRoot::snapshotLoadedChanged);
    QVERIFY(loaded.wait(3000));
    QCOMPARE(root.themeStyle(), QString("cyber"));
    JCOMPARE(root.area(Todos)->value()[0]["title"], "深处之外");
    QCOMPARE(root.area(Notes)->value().size(), size_t(3));  // the seed notes stand
  }

  void unreadableSnapshotIsNoSnapshot_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty text") << "" << QString();
    QTest::newRow("not JSON") << "{half" << QString();
    QTest::newRow("host error") << QString() << "stream did not contain valid UTF-8";
  }
  void unreadableSnapshotIsNoSnapshot() {
    QFETCH(QString, state);
    QFETCH(QString, error);
    Store store;
    FakeHost host;
    // A null string leaves the host without any state, while an empty one sets an empty state; the
    // rows rely on that difference.
    if (!state.isNull()) host.state = state.toStdString();
    host.loadError = error;
    HostBridge bridge("main", &host);
    // An empty text is passed over silently, so a warning is expected only for the other two rows.
    // Expecting one for it would fail the test.
    if (!state.isEmpty() || !error.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("无法读取Lunobe本地快照.*"));
    MainRoot root(store, &bridge, false);
    QSignalSpy saved(&root, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));  // saving starts anyway, from the keys
    QVERIFY(root.snapshotLoaded());
    QCOMPARE((*tryParse(*host.state))["todos"].size(), size_t(3));
  }

  void restoreBackup() {
    Store store;
    HostBridge bridge("main", nullptr);
    MainRoot root(store, &bridge, false);
    QTemporaryDir dir;
    std::vector<std::pair<QString, QString>> shown;
    setNotifier([&](const QString& t, const QString& b) { shown.emplace_back(t, b); });

    // Opening for writing truncates, so reusing a name leaves only the latest bytes. The file
    // closes when the lambda returns, so its content is complete before the restore reads it.
    auto write = [&](const char* name, const QByteArray& bytes) {
      QFile f(dir.filePath(name));
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
      return f.fileName();
    };
    const Json before = store.value("lunobe-todos-v2") ? *store.value("lunobe-todos-v2") : Json();
    // Set to light so that the outcomes can be told apart: a refused file leaves it light, while
    // the list accepted below turns it dark.
    root.setThemeMode("light");
    QSignalSpy alerts(&root, &MainRoot::alert);
    // Text that is not JSON, JSON that is null, and bytes that are not valid UTF-8: each is
    // refused with its own alert and without the success notice.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("null"), QByteArray("\xff\xfe{")}) {
      QVERIFY(!root.restoreBackup(write("bad.json", bad)));
    }
    QCOMPARE(alerts.count(), 3);
    QCOMPARE(alerts[0][0].toString(), QString("这个备份文件无法读取。"));
    QCOMPARE(root.themeMode(), QString("light"));
    QVERIFY(shown.empty());

    // JSON that is not a snapshot: only the theme mode changes.
    QVERIFY(root.restoreBackup(write("list.json", "[1,2]")));
    QCOMPARE(root.themeMode(), QString("dark"));
    JCOMPARE(*store.value("lunobe-todos-v2"), before);
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(shown[0].first, QString("恢复完成"));
    QCOMPARE(shown[0].second, QString("Lunobe已经载入备份中的数据。"));

    // A backup of this version brings back all thirteen areas exactly.
    Json todos = root.area(Todos)->value();
    // This block moves several areas away from their seeds, so a restore that merely reset to
    // defaults would not pass.
    todos[0] = setCompleted(todos[0], true);
    root.area(Todos)->set(todos);
    root.area(Diaries)->set(J(R"({"2025-03-01":{"content":"日记","mood":"","weather":"","temperature":""}})"));
    root.updateSettings({{"displayName", "我的宇宙"}});
    root.setThemeStyle("literary");
    store.write("lunobe-volume", Json(0.3), &root);
    // Taken before the export and kept as the reference for the comparison of all areas after the
    // restore.
    AreaValues saved = root.areaValues();
    QString path = root.exportBackup();
    // The file name starts with the user's display name and carries the UTC date.
    QVERIFY(path.endsWith(QString::fromUtf8("我的宇宙备份-2025-02-28.json")));
    QFile exported(path);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(exported.readAll().startsWith("{\n  \"version\": 7,\n  \"themeMode\""));
    // A second export on the same day gets a numbered name and leaves the first file in place for
    // the restore below.
    QVERIFY(root.exportBackup().endsWith(QString::fromUtf8("我的宇宙备份-2025-02-28 (1).json")));

    // Overwrites what was exported, so the comparison can succeed only if the restore really puts
    // the values back.
    root.area(Todos)->set(Json::array());
    root.area(Diaries)->set(Json::object());
    root.updateSettings({{"displayName", "别的"}});
    root.setThemeStyle("tech");
    QVERIFY(root.restoreBackup(path));
    for (int a = 0; a < AreaCount; ++a) JCOMPARE(root.area(Area(a))->value(), saved[a].json());
    JCOMPARE(*store.value("lunobe-volume"), Json(0.3));  // not part of a backup
    // The notice uses the display name in force before the restore, not the one the backup brings
    // back.
    QCOMPARE(shown.back().second, QString("别的已经载入备份中的数据。"));
    // The notifier refers to the local list by reference, so it is replaced before that list goes
    // out of scope.
    setNotifier({});
  }

  void legacyKeysAreDefaultsOnly() {
    Store store;
    // Only its address matters: it identifies a writer other than the root.
    int old;
    store.write("quillo-todos", J(R"([{"title":"旧待办"}])"), &old);
    store.write("quillo-theme", Json("light"), &old);
    store.write("quillo-focus-sessions", Json(4), &old);
    store.write("quillo-focus-minutes", Json(100), &old);
    store.write("quillo-workflow", J(R"([{"id":"a","title":"旧节点"}])"), &old);
    store.write("quillo-diaries", J(R"({"2024-12-01":"旧日记"})"), &old);
    {
      HostBridge bridge("main", nullptr);
      MainRoot root(store, &bridge, false);
      JCOMPARE(root.area(Todos)->value()[0]["title"], "旧待办");
      QCOMPARE(root.themeMode(), QString("light"));
      // Two separate legacy keys end up as fields of the one focus area.
      JCOMPARE(root.area(Focus)->value()["completedSessions"], 4);
      JCOMPARE(root.area(Focus)->value()["focusMinutes"], 100);
      JCOMPARE(root.area(Workflows)->value()[0]["nodes"][0]["title"], "旧节点");
      JCOMPARE(root.area(Diaries)->value()["2024-12-01"]["content"], "旧日记");
      // Stores an empty list under the new key. The second root must honour it, because the key's
      // existence decides, not whether the list has entries; otherwise the old to-do would come
      // back.
      root.area(Todos)->set(Json::array());
    }
    HostBridge bridge("main", nullptr);
    MainRoot again(store, &bridge, false);
    JCOMPARE(again.area(Todos)->value(), Json::array());  // the new key exists now
    QVERIFY(store.contains("quillo-todos"));              // never removed
  }

  void floatingRootFollowsAndNeverSaves() {
    Store store;
    FakeHost host;
    // Both bridges lead to the same host, so its counters would also show calls made by the
    // floating root.
    HostBridge mainBridge("main", &host), floatBridge("floating", &host);
    MainRoot main(store, &mainBridge, false);
    MainRoot floating(store, &floatBridge, true);
    QSignalSpy saved(&main, &MainRoot::snapshotSaved);
    QVERIFY(saved.wait(3000));
    // Taken after the main root's own load, so any increase would have to come from a later one.
    int loadsBefore = host.count("load_state");
    Json list = floating.area(Todos)->value();
    list[1] = setCompleted(list[1], true);
    floating.area(Todos)->set(list);
    // The main root still counts three open to-dos here: the change reaches it through the event
    // loop and not within set(). After the wait it counts two.
    QCOMPARE(main.openTodoCount(), 3);
    QVERIFY(saved.wait(3000));
    QCOMPARE(main.openTodoCount(), 2);
    JCOMPARE((*tryParse(*host.state))["todos"][1]["completed"], true);
    QCOMPARE(host.count("load_state"), loadsBefore);  // floating never loads
  }

  void derivedLabels() {
    Store store;
    HostBridge bridge("main", nullptr);
    MainRoot root(store, &bridge, false);
    // The label follows the local date, Saturday 1 March, whereas backup names use the UTC day
    // before.
    QCOMPARE(root.dateLabel(), QString::fromUtf8("3月1日周六"));
    // A name of only spaces is trimmed to nothing and falls back to the application name.
    root.updateSettings({{"displayName", "   "}});
    QCOMPARE(root.displayName(), QString("Lunobe"));
  }
};

// Runs with a core application only, so no display is needed, yet the event loop that timers and
// signal waits depend on is available.
QTEST_GUILESS_MAIN(TestSnapshot)
#include "test_snapshot.moc"
