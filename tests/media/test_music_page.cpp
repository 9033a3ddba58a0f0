// The music page's model and the texts every music view shows: the lists
// (by row), manage mode, playlists and their dialogs, the stored look, the
// immersive full screen, the view texts and the layout widths.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "music_layout.h"
#include "music_motion.h"
#include "music_page.h"
#include "music_view.h"
#include "music_views.h"
#include "player_fixture.h"

using namespace lunobe;
using namespace lunobe::media;
using namespace lunobe::test;

namespace {

// A host that keeps the main window's full screen.
class ScreenHost : public MusicHost {
 public:
  bool full = false;
  // Counts each call, even one that sets the value already held, so a test can tell one switch
  // from a repeated one.
  int flips = 0;
  bool isFullScreen(const QString&) override { return full; }
  void setFullScreen(const QString&, bool on) override {
    full = on;
    ++flips;
  }
};

// Reads one role down the whole model, top row first. Values are compared as text, so a bool role
// comes back as "true" or "false".
QStringList column(const TrackModel& m, const char* role) {
  QStringList out;
  for (int i = 0; i < m.rowCount(); ++i) out << m.value(i, role).toString();
  return out;
}

// The smallest record the list model is tried with. Two rows are the same entry when their keys
// match, and an entry has changed when the key matches but operator== does not.
struct Row {
  int id;
  int value;
  int key() const { return id; }
  bool operator==(const Row&) const = default;
  // The table is a function-local static, so it is built once and the returned reference stays
  // valid for as long as the models that read it.
  static const RoleTable<Row>& roles() {
    static const RoleTable<Row> r{{{"value", [](const Row& row) { return QVariant(row.value); }}}};
    return r;
  }
};

}  // namespace

// Each private slot is run as a test. A slot named with _data fills the table for the test of the
// same name, which then runs once for each row and reads its columns with QFETCH.
class TestMusicPage : public QObject {
  Q_OBJECT

 private slots:
  // A new list reaches the view as the few row changes a user's edit makes.
  void rowModelChangesByRow_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("changed");
    QTest::newRow("append") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3, 4, 5} << 2 << 0 << 0;
    QTest::newRow("remove in the middle") << QList<int>{1, 2, 3, 4} << QList<int>{1, 2, 4} << 0 << 1 << 0;
    QTest::newRow("change one (value + 100)") << QList<int>{1, 2, 3} << QList<int>{1, 102, 3} << 0 << 0 << 1;
    // No key is shared between the two lists, so both old rows go and three new ones come, still
    // without a model reset.
    QTest::newRow("replace all") << QList<int>{1, 2} << QList<int>{7, 8, 9} << 3 << 2 << 0;
    QTest::newRow("to empty") << QList<int>{1, 2} << QList<int>{} << 0 << 2 << 0;
    QTest::newRow("same") << QList<int>{1, 2} << QList<int>{1, 2} << 0 << 0 << 0;
  }
  void rowModelChangesByRow() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, changed);
    // Ids above 100 stand for a changed value of the id less 100.
    auto rows = [](const QList<int>& ids) {
      std::vector<Row> out;
      // 102 becomes Row{2, 102}: the key is still 2, so the model must report a change of that
      // row, not a removal and an insertion.
      for (int i : ids) out.push_back(i > 100 ? Row{i - 100, i} : Row{i, i});
      return out;
    };
    RowListModel<Row> model;
    // Attached before the first setRows, so the tester checks the model's signals and indexes
    // during both the first fill and the change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rows(before));
    // The spies are made only after the first fill, so they count the second setRows alone.
    QSignalSpy ins(&model, &QAbstractItemModel::rowsInserted), rem(&model, &QAbstractItemModel::rowsRemoved),
        chg(&model, &QAbstractItemModel::dataChanged), reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(rows(after));
    int insertedRows = 0, removedRows = 0;
    // The signal carries parent, first and last, with last included: rows 3 to 4 count as 4 - 3 +
    // 1 = 2. Summing rows instead of signals leaves the model free to group them as it likes.
    for (const auto& a : ins) insertedRows += a[2].toInt() - a[1].toInt() + 1;
    for (const auto& a : rem) removedRows += a[2].toInt() - a[1].toInt() + 1;
    QCOMPARE(insertedRows, inserted);
    QCOMPARE(removedRows, removed);
    // This counts signals, not rows. It fits the table because no case changes more than one row.
    QCOMPARE(int(chg.size()), changed);
    // A reset would also end with the right rows, so the final values alone could not show that
    // the change went row by row.
    QCOMPARE(reset.size(), 0);
    QList<int> values;
    for (int i = 0; i < model.rowCount(); ++i) values << model.value(i, "value").toInt();
    QList<int> expected;
    // The stored value is the number as written, so 102 is expected as 102 although its key is 2.
    for (int i : after) expected << i;
    QCOMPARE(values, expected);
  }

  void lists() {
    PlayerFixture f(
        {{"lunobe-tracks-v2", letterTracks("abcd")},
         {"lunobe-music-playlists-v1", Json::parse(R"([{"id":"p1","name":"夜航","trackIds":["d","b","x"]}])")}});
    MusicPage* page = attachMusicPage(f.main.get(), f.music);
    QVERIFY(page);
    QVERIFY(!attachMusicPage(f.floating.get(), f.remote));  // no page in the floating window
    // The page hands out its model as const, while the tester takes a non-const pointer, hence the
    // cast.
    QAbstractItemModelTester tester(const_cast<TrackModel*>(&page->trackModel()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    page->open();
    QCOMPARE(column(page->trackModel(), "trackId"), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(column(page->trackModel(), "number"), (QStringList{"01", "02", "03", "04"}));
    QCOMPARE(page->activeName(), QString("全部音乐"));
    QVERIFY(!page->playlistActive());

    // A playlist lists its tracks in library order, numbered afresh.
    page->selectPlaylist("p1");
    settle();
    QCOMPARE(column(page->trackModel(), "trackId"), (QStringList{"b", "d"}));
    QCOMPARE(column(page->trackModel(), "number"), (QStringList{"01", "02"}));
    QCOMPARE(page->activeName(), QString("夜航"));
    // The count is that of the stored ids, d, b and x. It says 3 although x is not in the library
    // and the list above shows two rows.
    QCOMPARE(page->playlistModel().value(0, "countText").toString(), QString("3"));
    QVERIFY(page->playlistModel().value(0, "active").toBool());

    // Manage mode: every track, ticked when the playlist holds it.
    page->toggleManage();
    QVERIFY(page->manageMode());
    QCOMPARE(page->manageButtonText(), QString("完成"));
    QCOMPARE(page->manageHeading(), QString("选择要放入“夜航”的音乐"));
    // Rows are a, b, c, d again, and p1 holds b and d. The rows themselves no longer depend on the
    // playlist, only the ticks do.
    QCOMPARE(column(page->trackModel(), "inPlaylist"), (QStringList{"false", "true", "false", "true"}));
    // The change goes through the shared music object and not through the page, so the page has to
    // pick it up from the state.
    f.music->onTogglePlaylistTrack("p1", "a");
    settle();
    QCOMPARE(column(page->trackModel(), "inPlaylist"), (QStringList{"true", "true", "false", "true"}));

    // Choosing an entry leaves manage mode.
    page->selectPlaylist("all");
    settle();
    QVERIFY(!page->manageMode());
    QCOMPARE(page->trackModel().rowCount(), 4);

    // An empty playlist shows empty; deleting the active one goes back to all.
    f.music->onCreatePlaylist("  空的歌单  ");
    settle();
    // Creating a playlist also makes it the active one, without a separate selectPlaylist.
    QVERIFY(page->playlistActive());
    QVERIFY(page->listEmpty());
    // Row 0 is still p1, as a new playlist is added at the end.
    const QString id = page->playlistModel().value(1, "playlistId").toString();
    // Asking only opens the dialog and remembers the playlist. Nothing is deleted until
    // confirmDeletePlaylist. The title shows the name without the blanks typed around it.
    page->askDeletePlaylist(id);
    QCOMPARE(page->deleteTitle(), QString("删除歌单“空的歌单”？"));
    page->confirmDeletePlaylist();
    settle();
    QVERIFY(!page->deleteOpen());
    QVERIFY(!page->playlistActive());
    QCOMPARE(page->playlistModel().rowCount(), 1);

    // Closed, the page keeps no rows and follows nothing.
    page->close();
    // Checked without settle(), so close() itself must empty the model before it returns.
    QCOMPARE(page->trackModel().rowCount(), 0);
    f.music->onCreatePlaylist("后来");
    settle();
    QCOMPARE(page->playlistModel().rowCount(), 0);
  }

  void createDialog() {
    PlayerFixture f({{"lunobe-tracks-v2", letterTracks("a")}});
    MusicPage* page = attachMusicPage(f.main.get(), f.music);
    page->open();
    page->openCreate();
    QVERIFY(page->createOpen());
    // The name has 22 characters and is cut after the 18th, which is why the expected name ends in
    // the middle of the sentence.
    page->submitCreate("一个二十个字符长度的歌单名称会被截到十八个字");
    settle();
    QVERIFY(!page->createOpen());
    QCOMPARE(page->activeName(), QString("一个二十个字符长度的歌单名称会被截到"));
  }

  void look_data() {
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("toneId");
    QTest::addColumn<QString>("a");
    QTest::addColumn<bool>("pure");
    // An empty tone or mode means that the key is not stored at all, so this row covers a first
    // start.
    QTest::newRow("defaults") << ""
                              << ""
                              << "aurora"
                              << "#58e1c1" << false;
    QTest::newRow("sunset, pure") << "sunset"
                                  << "pure"
                                  << "sunset"
                                  << "#ff8b68" << true;
    // Both stored values are unknown here. The palette falls back to aurora and the mode counts as
    // not pure.
    QTest::newRow("unknown palette renders as aurora") << "neon"
                                                       << "other"
                                                       << "aurora"
                                                       << "#58e1c1" << false;
    QTest::newRow("forest") << "forest"
                            << "sculpture"
                            << "forest"
                            << "#5dca92" << false;
  }
  void look() {
    QFETCH(QString, tone);
    QFETCH(QString, mode);
    QFETCH(QString, toneId);
    QFETCH(QString, a);
    QFETCH(bool, pure);
    std::map<std::string, Json> stored;
    // Leaving the key out is not the same as storing an empty string, and the defaults row needs
    // the key to be absent.
    if (!tone.isEmpty()) stored["lunobe-music-ambient-tone"] = ss(tone);
    if (!mode.isEmpty()) stored["lunobe-music-immersive-mode"] = ss(mode);
    PlayerFixture f(stored);
    MusicPage* page = attachMusicPage(f.main.get(), f.music);
    QCOMPARE(page->toneId(), toneId);
    QCOMPARE(page->toneA().name(), a);
    QCOMPARE(page->pure(), pure);
    QCOMPARE(page->layerCaption(), pure ? QString("AMBIENCE LAYER") : QString("GRAPHIC LAYER"));
    page->setTone("midnight");
    page->setVisualMode("pure");
    settle();
    // Read from the store and not from the page, to show that both choices were written and would
    // be found at the next start.
    JCOMPARE(*f.store.value("lunobe-music-ambient-tone"), "midnight");
    JCOMPARE(*f.store.value("lunobe-music-immersive-mode"), "pure");
    QCOMPARE(page->flowCaption(), QString("NOW FLOWING · 深海"));
  }

  // The button enters both the immersive view and full screen and leaves
  // both; Escape leaves both too; closing the page drops the marker.
  void immersive() {
    // The order of declaration matters: the root uses the store and the bridge, and the bridge
    // uses the host. Locals are destroyed in reverse, so each one outlives its users.
    Store store;
    ScreenHost host;
    HostBridge bridge("main", &host);
    MainRoot root(store, &bridge, false);
    MusicPage* page = attachMusicPage(&root, attachMusic(&root));
    page->open();
    page->toggleImmersive();
    QVERIFY(page->immersive() && root.immersive() && host.full);
    QCOMPARE(page->fullScreenTip(), QString("退出沉浸全屏"));
    page->toggleImmersive();
    QVERIFY(!page->immersive() && !root.immersive() && !host.full);
    page->toggleImmersive();
    page->leaveImmersive();  // Escape
    QVERIFY(!page->immersive() && !root.immersive() && !host.full);
    // On, off, on, off: each entry and each exit reached the host exactly once.
    QCOMPARE(host.flips, 4);
    page->toggleImmersive();
    page->close();
    QVERIFY(!root.immersive());
  }

  void viewTexts() {
    Json tracks = letterTracks("ab");
    tracks[0]["duration"] = 200;
    PlayerFixture f({{"lunobe-tracks-v2", tracks}, {"lunobe-music-progress", 62.5}, {"lunobe-volume", 0.456}});
    // Actions go in through f.music while the view reads f.remote, so the later checks also cover
    // the way from one to the other.
    MusicView view;
    view.setMusic(f.remote);  // what the floating window shows
    QCOMPARE(view.title(), QString("Ta"));
    // Times are cut to whole seconds, 62.5 to 01:02, while the volume is rounded, 0.456 to 46%.
    QCOMPARE(view.progressLabel(), QString("01:02 / 03:20"));
    QCOMPARE(view.sliderMax(), 200.0);
    QCOMPARE(view.stageSliderMax(), 200.0);
    QCOMPARE(view.volumeText(), QString("46%"));
    QCOMPARE(view.playTip(), QString("播放"));
    QCOMPARE(view.modeTip(), QString("列表循环 · 点击切换"));
    QCOMPARE(view.modeAccessibleName(), QString("列表循环，点击切换播放模式"));
    QCOMPARE(view.modes().at(1).toMap().value("floatingName").toString(), QString("悬浮窗单曲循环"));

    // A position past an unknown length is capped at 1 s on the bars.
    f.music->onSelect("b");
    f.music->onSeek(7);
    settle();
    QCOMPARE(view.sliderMax(), 1.0);
    QCOMPARE(view.sliderValue(), 1.0);
    // Only the bars are capped. The label keeps the real position of 7 seconds beside a length of
    // zero.
    QCOMPARE(view.progressLabel(), QString("00:07 / 00:00"));
    // Selecting a track also starts it, so the button now offers pause.
    QCOMPARE(view.playTip(), QString("暂停"));
  }

  void layoutWidths_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("rail");
    QTest::addColumn<QList<int>>("mini");
    QTest::newRow("1220 and below") << 1220.0 << 400 << 112 << QList<int>{180, 225, 170, 60};
    QTest::newRow("1380") << 1380.0 << 428 << 124 << QList<int>{220, 235, 190, 68};
    // One pixel above the narrow layout the rail and the mini player already change, while the
    // library stays at its lower bound of 400.
    QTest::newRow("1221 at the least") << 1221.0 << 400 << 124 << QList<int>{220, 235, 190, 68};
    QTest::newRow("2000 at the most") << 2000.0 << 470 << 124 << QList<int>{220, 235, 190, 68};
  }
  void layoutWidths() {
    QFETCH(double, width);
    QFETCH(int, library);
    QFETCH(int, rail);
    QFETCH(QList<int>, mini);
    QCOMPARE(musicLibraryWidth(width), library);
    QCOMPARE(musicRailWidth(width), rail);
    const auto cols = miniPlayerColumns(width);
    // The columns are copied into a list so that a mismatch is checked over all four at once.
    QCOMPARE((QList<int>{cols[0], cols[1], cols[2], cols[3]}), mini);
  }

  void motion() {
    // Bar heights and periods follow their index formulas.
    QCOMPARE(waveBarHeight(0), 24.0);
    QCOMPARE(waveBarHeight(4), 24.0 + 2);  // 68 mod 66
    QCOMPARE(waveBarPeriod(13), 0.65 + 6 * 0.1);
    QCOMPARE(spectrumBase(2), 3.0 + 2);
    QCOMPARE(spectrumPeak(3, false), 8.0 + 15);
    QCOMPARE(spectrumPeak(3, true), 16.0 + 11);
    // A bar started early is as far along as a later one at a later time.
    QCOMPARE(barSwing(0, 1.0, 0.25), barSwing(0.25, 1.0, 0));
    // With a period of 1.0 the swing is 0 at the start and reaches 1 halfway through, at 0.5.
    QCOMPARE(barSwing(0.5, 1.0, 0), 1.0);
    QCOMPARE(barSwing(0, 1.0, 0), 0.0);
  }
};

// The page and view tests need a GUI application object, which this macro creates before it runs
// the slots.
QTEST_MAIN(TestMusicPage)
#include "test_music_page.moc"
