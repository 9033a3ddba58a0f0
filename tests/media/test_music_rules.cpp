// The library, playlist, queue and step rules on small libraries.
#include <QTest>

#include "music_rules.h"
#include "records.h"
#include "test_support.h"

using namespace lunobe;
using namespace lunobe::media;

namespace {

// The text must be valid JSON, since the parse result is dereferenced directly. Use it for
// literals written in the tests.
Json J(std::string_view text) { return *tryParse(text); }

// Tracks named by one letter each ("abcd"), all in the palette's first colour.
Json library(const QString& ids) {
  // Starts as an explicit array, so that an empty id string gives [] and not null.
  Json tracks = Json::array();
  for (QChar c : ids)
    tracks.push_back({{"id", std::string(1, c.toLatin1())},
                      {"title", std::string("T") + c.toLatin1()},
                      {"artist", "本地音乐"},
                      {"duration", 0},
                      {"color", "#8c7cf7"},
                      {"path", std::string("/music/") + c.toLatin1() + ".mp3"}});
  return tracks;
}

// `playlist`: "" for the whole library, "-" for an active playlist without
// tracks, otherwise the ids the active playlist holds.
MusicState state(const QString& ids, const QString& playlist, const QString& current, const char* mode = "loop") {
  // Without a playlist argument the playlists and the active choice stay at the defaults of
  // MusicState.
  MusicState s;
  s.tracks = std::make_shared<const Json>(library(ids));
  if (!playlist.isEmpty()) {
    Json trackIds = Json::array();
    if (playlist != "-")
      for (QChar c : playlist) trackIds.push_back(std::string(1, c.toLatin1()));
    // The active playlist stands second, behind one that holds another track, so a rule that took
    // the first playlist instead of looking up the active id would give wrong results.
    s.playlists = std::make_shared<const Json>(
        Json::array({{{"id", "p-other"}, {"name", "别的"}, {"trackIds", Json::array({"a"})}},
                     {{"id", "p1"}, {"name", "夜航"}, {"trackIds", trackIds}}}));
    s.activePlaylist = "p1";
  }
  // An empty string stands for no current track, which the state holds as null.
  s.currentTrack = current.isEmpty() ? Json(nullptr) : Json(ss(current));
  s.playMode = mode;
  // Progress 42 and paused are the opposite of what a move to a track writes, 0 and playing. A
  // test can thus tell an untouched state from a changed one.
  s.progress = 42;
  s.playing = false;
  return s;
}

// Turns null into an empty string, so the tables can write "" for no track.
QString idText(const Json& id) { return id.is_string() ? qs(id) : QString(); }

}  // namespace

class TestMusicRules : public QObject {
  Q_OBJECT
 private slots:
  // Each row gives a library, an active playlist, a current track and a mode, then what one step
  // must lead to. direction is 1 for next and -1 for previous; ended tells a track that ran out
  // from a press of a button.
  void stepRule_data() {
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("draw");          // what the random source answers
    QTest::addColumn<QString>("expected");  // "" when nothing happens
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("choices");  // how many tracks shuffle draws among (0: no draw)

    QTest::newRow("empty library: next does nothing") << ""
                                                      << ""
                                                      << ""
                                                      << "loop" << 1 << false << 0 << "" << false << 0;
    // Even repeat-one has nothing to restart when the library is empty.
    QTest::newRow("empty library: end does nothing") << ""
                                                     << ""
                                                     << ""
                                                     << "repeat-one" << 1 << true << 0 << "" << false << 0;
    QTest::newRow("loop next") << "abcd"
                               << ""
                               << "b"
                               << "loop" << 1 << false << 0 << "c" << false << 0;
    QTest::newRow("loop previous") << "abcd"
                                   << ""
                                   << "b"
                                   << "loop" << -1 << false << 0 << "a" << false << 0;
    // From the last place, 3 + 1 wraps to 0. Going back from place 0 wraps to 3 in the same way.
    QTest::newRow("loop next wraps") << "abcd"
                                     << ""
                                     << "d"
                                     << "loop" << 1 << false << 0 << "a" << false << 0;
    QTest::newRow("loop previous wraps") << "abcd"
                                         << ""
                                         << "a"
                                         << "loop" << -1 << false << 0 << "d" << false << 0;
    QTest::newRow("loop end goes on") << "abcd"
                                      << ""
                                      << "d"
                                      << "loop" << 1 << true << 0 << "a" << false << 0;
    // The step lands on the track it came from. The id does not change, so restart has to tell the
    // player to begin again.
    QTest::newRow("one track: end restarts") << "a"
                                             << ""
                                             << "a"
                                             << "loop" << 1 << true << 0 << "a" << true << 0;
    QTest::newRow("one track: next restarts") << "a"
                                              << ""
                                              << "a"
                                              << "loop" << 1 << false << 0 << "a" << true << 0;
    QTest::newRow("one track: previous restarts") << "a"
                                                  << ""
                                                  << "a"
                                                  << "loop" << -1 << false << 0 << "a" << true << 0;
    // repeat-one holds the track only when it ends by itself. The two rows after this show that
    // the buttons still move on.
    QTest::newRow("repeat-one: end restarts") << "abcd"
                                              << ""
                                              << "b"
                                              << "repeat-one" << 1 << true << 0 << "b" << true << 0;
    QTest::newRow("repeat-one: next steps") << "abcd"
                                            << ""
                                            << "b"
                                            << "repeat-one" << 1 << false << 0 << "c" << false << 0;
    QTest::newRow("repeat-one: previous steps") << "abcd"
                                                << ""
                                                << "b"
                                                << "repeat-one" << -1 << false << 0 << "a" << false << 0;
    // With no other track to choose, the random source is not asked at all, so choices is 0.
    QTest::newRow("shuffle of one is loop") << "a"
                                            << ""
                                            << "a"
                                            << "shuffle" << 1 << false << 0 << "a" << true << 0;
    // The current track is left out of the draw, which leaves one candidate. The source is still
    // asked, with 1.
    QTest::newRow("shuffle of two: next") << "ab"
                                          << ""
                                          << "a"
                                          << "shuffle" << 1 << false << 0 << "b" << false << 1;
    QTest::newRow("shuffle of two: previous") << "ab"
                                              << ""
                                              << "b"
                                              << "shuffle" << -1 << false << 0 << "a" << false << 1;
    QTest::newRow("shuffle of two: end") << "ab"
                                         << ""
                                         << "b"
                                         << "shuffle" << 1 << true << 0 << "a" << false << 1;
    QTest::newRow("shuffle skips current, first") << "abcd"
                                                  << ""
                                                  << "b"
                                                  << "shuffle" << 1 << false << 0 << "a" << false << 3;
    // The candidates are a, c and d, so a draw of 1 gives c. Were b still among them, the same
    // draw would give b, the track already playing.
    QTest::newRow("shuffle skips current, second") << "abcd"
                                                   << ""
                                                   << "b"
                                                   << "shuffle" << 1 << false << 1 << "c" << false << 3;
    // The direction plays no part in shuffle: previous draws among the same three candidates, and
    // 2 gives the last of them, d.
    QTest::newRow("shuffle skips current, last") << "abcd"
                                                 << ""
                                                 << "b"
                                                 << "shuffle" << -1 << false << 2 << "d" << false << 3;
    // The queue is b, c, d and does not hold a. The current track then counts as standing at place
    // 0, so next is place 1, which is c and not b.
    QTest::newRow("outside the queue: next is its second") << "abcd"
                                                           << "bcd"
                                                           << "a"
                                                           << "loop" << 1 << false << 0 << "c" << false << 0;
    // From the same assumed place 0, going back wraps round to the last one, d.
    QTest::newRow("outside the queue: previous is its last") << "abcd"
                                                             << "bcd"
                                                             << "a"
                                                             << "loop" << -1 << false << 0 << "d" << false << 0;
    // The only place is 0, so the step gives c. It differs from the current track a, so this is a
    // change of track and not a restart.
    QTest::newRow("outside a queue of one: its only one") << "abcd"
                                                          << "c"
                                                          << "a"
                                                          << "loop" << 1 << false << 0 << "c" << false << 0;
    // Nothing in the queue is the current track, so nothing is left out: the draw is among all
    // three, and 0 gives b.
    QTest::newRow("outside the queue: shuffle may take any") << "abcd"
                                                             << "bcd"
                                                             << "a"
                                                             << "shuffle" << 1 << false << 0 << "b" << false << 3;
    QTest::newRow("queue in library order") << "abcd"
                                            << "db"
                                            << "b"
                                            << "loop" << 1 << false << 0 << "d" << false << 0;
    // A playlist without tracks would leave nothing to play, so the queue falls back to the whole
    // library and b is followed by c.
    QTest::newRow("empty playlist: whole library") << "abcd"
                                                   << "-"
                                                   << "b"
                                                   << "loop" << 1 << false << 0 << "c" << false << 0;
    QTest::newRow("empty playlist: previous too") << "abcd"
                                                  << "-"
                                                  << "a"
                                                  << "loop" << -1 << false << 0 << "d" << false << 0;
    // A current id that names no track is treated as place 0, so next gives place 1, b.
    QTest::newRow("unknown current counts as the first") << "abcd"
                                                         << ""
                                                         << "x"
                                                         << "loop" << 1 << false << 0 << "b" << false << 0;
    // The track has ended here, yet an unknown mode does not restart it as repeat-one would. It
    // moves from b to c.
    QTest::newRow("unknown mode steps as loop") << "abcd"
                                                << ""
                                                << "b"
                                                << "bogus" << 1 << true << 0 << "c" << false << 0;
  }
  void stepRule() {
    QFETCH(QString, ids);
    QFETCH(QString, playlist);
    QFETCH(QString, current);
    QFETCH(QString, mode);
    QFETCH(int, direction);
    QFETCH(bool, ended);
    QFETCH(int, draw);
    QFETCH(QString, expected);
    QFETCH(bool, restart);
    QFETCH(int, choices);

    const MusicState before = state(ids, playlist, current, mode.toUtf8().constData());
    // Stays 0 unless step asks for a random number, which is how a row with 0 choices proves that
    // no draw took place.
    size_t asked = 0;
    // Answers with the draw of the row, whatever the range, and records the range it was asked
    // for. A draw in the table must therefore be below choices.
    RandomIndex random = [&](size_t n) {
      asked = n;
      return static_cast<size_t>(draw);
    };
    StepResult r = step(before, direction, ended, random);
    // A step that goes nowhere must leave the track and the paused state as they were. The other
    // columns mean nothing for such a row, so the test ends here.
    if (expected.isEmpty()) {
      QVERIFY(!r.moved);
      JCOMPARE(r.state.currentTrack, before.currentTrack);
      JCOMPARE(r.state.playing, false);
      return;
    }
    QVERIFY(r.moved);
    QCOMPARE(idText(r.state.currentTrack), expected);
    QCOMPARE(r.restart, restart);
    // The state began at 42 and paused. Any move, a restart included, goes to 0 and plays.
    JCOMPARE(r.state.progress, 0);
    JCOMPARE(r.state.playing, true);
    QCOMPARE(asked, size_t(choices));
  }

  void shuffleNeverRepeatsTheCurrentTrack() {
    const MusicState s = state("abcde", "", "c", "shuffle");
    RandomIndex random = systemRandom();
    // Each round starts again from the same state, with c current. If c could be drawn, one in
    // five rounds would pick it, and 200 rounds without it would be next to impossible.
    for (int i = 0; i < 200; ++i) QVERIFY(idText(step(s, 1, false, random).state.currentTrack) != "c");
  }

  void modeCycle_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("next");
    QTest::newRow("loop") << "loop"
                          << "repeat-one";
    QTest::newRow("repeat-one") << "repeat-one"
                                << "shuffle";
    QTest::newRow("shuffle") << "shuffle"
                             << "loop";
    // A mode the cycle does not know goes to loop, so one press leads back to a valid mode.
    QTest::newRow("unknown") << "bogus"
                             << "loop";
  }
  void modeCycle() {
    QFETCH(QString, mode);
    QFETCH(QString, next);
    QCOMPARE(qs(nextPlayMode(Json(ss(mode)))), next);
  }

  void titles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("posix") << "/home/u/Music/a song.mp3"
                           << "a song";
    // Both separators are accepted on every platform, so a path from Windows gives a proper title
    // elsewhere too.
    QTest::newRow("windows") << "C:\\Users\\u\\Music\\夜航.flac"
                             << "夜航";
    QTest::newRow("mixed separators") << "C:\\Music/sub\\雨天.ogg"
                                      << "雨天";
    // Only the part after the last dot is dropped, and the dot within live.2024 stays.
    QTest::newRow("last extension only") << "/m/live.2024.wav"
                                         << "live.2024";
    QTest::newRow("no extension") << "/m/track"
                                  << "track";
    // Nothing follows the dot, so there is no extension to remove. In the next row mp3 does follow
    // the last dot, and the first dot stays in the title.
    QTest::newRow("final dot kept") << "/m/track."
                                    << "track.";
    QTest::newRow("double dot") << "/m/track..mp3"
                                << "track.";
    // The whole name counts as an extension, which leaves an empty title.
    QTest::newRow("dot name") << "/m/.mp3"
                              << "";
  }
  void titles() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(titleFromFileName(path), title);
  }

  void importIntoALibraryOfFour() {
    MusicState s = state("abcd", "", "b");
    s.playing = false;
    const MusicState after = importPaths(s, {"/m/one.mp3", "C:\\m\\two.flac", "/m/three.ogg"});
    const Json& t = after.trackList();
    QCOMPARE(t.size(), size_t(7));
    // The colour follows the place in the library, not the place among the imported files. Place 5
    // is back at the first colour of the palette, and place 6 has the one that place 1 gets in
    // pickedFilesAreSessionOnly.
    JCOMPARE(t[4]["color"], "#63a7e8");
    JCOMPARE(t[5]["color"], "#8c7cf7");
    JCOMPARE(t[6]["color"], "#58c8b4");
    JCOMPARE(t[5]["title"], "two");
    JCOMPARE(t[5]["path"], "C:\\m\\two.flac");
    std::vector<std::string> fields;
    // Iterating gives the keys in the order they are kept, so this checks the order of the stored
    // record as well as its fields.
    for (auto& [k, v] : t[4].items()) fields.push_back(k);
    QCOMPARE(fields, (std::vector<std::string>{"id", "title", "artist", "duration", "color", "path"}));
    JCOMPARE(t[4]["artist"], "本地音乐");
    JCOMPARE(t[4]["duration"], 0);
    QVERIFY(qs(t[4]["id"]).startsWith("track-"));
    // Tracks imported in one call must still get different ids, since playlists and the current
    // track refer to them by id.
    QVERIFY(t[4]["id"] != t[5]["id"]);
    // The first new track plays from its start.
    JCOMPARE(after.currentTrack, t[4]["id"]);
    JCOMPARE(after.progress, 0);
    JCOMPARE(after.playing, true);
    // An empty choice changes nothing.
    QCOMPARE(importPaths(s, {}).tracks, s.tracks);
  }

  void pickedFilesAreSessionOnly() {
    const MusicState after = importPicked(state("a", "", "a"), {{"晨光.m4a", "blob:x/1"}});
    const Json& t = after.trackList()[1];
    // The id is generated, so it is taken from the result, and the rest of the record is compared
    // whole. A field too many, such as a path, would fail here.
    JCOMPARE(
        t,
        J(R"({"id":)" + stringify(t["id"]) +
          R"(,"title":"晨光","artist":"本地音乐（本次会话）","duration":0,"color":"#58c8b4","src":"blob:x/1","sessionOnly":true})"));
    JCOMPARE(after.currentTrack, t["id"]);
    // Nobody who reads the library back keeps it.
    QCOMPARE(repairTracks(after.trackList()).size(), size_t(1));
  }

  void playlistNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");  // "" when nothing is created
    QTest::newRow("twenty keeps eighteen") << "一二三四五六七八九十一二三四五六七八九十"
                                           << "一二三四五六七八九十一二三四五六七八";
    // The ideographic space U+3000 is trimmed as well. Trimming comes before the limit, so blanks
    // at the front do not use up the eighteen places.
    QTest::newRow("trimmed first") << "  夜航 \u3000"
                                   << "夜航";
    // After trimming nothing is left, so this counts as empty and no playlist is created.
    QTest::newRow("blanks") << " \u3000\t "
                            << "";
    QTest::newRow("empty") << ""
                           << "";
    // Each of these emoji takes two units. The input is 2 + 9 * 2 = 20 units long, and the 18 that
    // are kept are "ab" and eight emoji.
    QTest::newRow("counted in UTF-16 units")
        << QString("ab") + QString::fromUcs4(U"😀😀😀😀😀😀😀😀😀") << QString("ab") + QString::fromUcs4(U"😀😀😀😀😀😀😀😀");
  }
  void playlistNames() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    const MusicState s = state("ab", "", "a");
    const MusicState after = createPlaylist(s, name);
    if (stored.isEmpty()) {
      // This compares the shared pointers, not the contents: a refused name must hand back the
      // very same list and not an equal copy.
      QCOMPARE(after.playlists, s.playlists);
      JCOMPARE(after.activePlaylist, "all");
      const MusicState kept = state("ab", "ab", "a");
      QCOMPARE(renamePlaylist(kept, "p1", name).playlists, kept.playlists);
      return;
    }
    // A new playlist goes to the end, holds no tracks and becomes the active one at once.
    const Json& p = after.playlistList().back();
    QCOMPARE(qs(p["name"]), stored);
    JCOMPARE(p["trackIds"], Json::array());
    QVERIFY(qs(p["id"]).startsWith("playlist-"));
    JCOMPARE(after.activePlaylist, p["id"]);
    // A rename follows the same rule.
    const MusicState renamed = renamePlaylist(state("ab", "ab", "a"), "p1", name);
    QCOMPARE(qs((*playlistById(renamed.playlistList(), "p1"))["name"]), stored);
  }

  void playlistEdits() {
    MusicState s = state("abcd", "bd", "a");
    // Toggling a track that is not in the playlist adds it at the end. Toggling one that is there
    // takes it out and keeps the order of the rest.
    s = togglePlaylistTrack(s, "p1", "a");
    JCOMPARE((*playlistById(s.playlistList(), "p1"))["trackIds"], J(R"(["b","d","a"])"));
    s = togglePlaylistTrack(s, "p1", "b");
    JCOMPARE((*playlistById(s.playlistList(), "p1"))["trackIds"], J(R"(["d","a"])"));
    // The result holds places in the library, not ids: a is 0 and d is 3, although the playlist
    // stores d first.
    QCOMPARE(visibleList(s), (std::vector<size_t>{0, 3}));  // library order, not the order added
    // Deleting a playlist that is not active leaves the choice alone. Deleting the active one has
    // to move it to "all", or it would name a playlist that is gone.
    s = deletePlaylist(s, "p-other");
    JCOMPARE(s.activePlaylist, "p1");
    s = deletePlaylist(s, "p1");
    JCOMPARE(s.activePlaylist, "all");
    JCOMPARE(s.playlistList(), Json::array());
    // Deleting playlists never touches the tracks they listed.
    QCOMPARE(s.trackList().size(), size_t(4));
    JCOMPARE(selectPlaylist(s, "").activePlaylist, "all");
  }

  void removal_data() {
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("nextCurrent");  // "" for none
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("progress");
    // c stood at place 2. Two tracks are left, so the place is brought down to 1, which is b.
    QTest::newRow("current last: new last plays") << "abc"
                                                  << ""
                                                  << "c"
                                                  << "c"
                                                  << "b" << true << 0.0;
    // The place is kept: b stood at 1, and after the removal c stands there. Playback starts even
    // though the state was paused.
    QTest::newRow("current middle: the one after") << "abc"
                                                   << ""
                                                   << "b"
                                                   << "b"
                                                   << "c" << true << 0.0;
    // No track can take over, so the current one becomes null and playback stops at 0.
    QTest::newRow("only track: none") << "a"
                                      << ""
                                      << "a"
                                      << "a"
                                      << "" << false << 0.0;
    // Removing a track that is not current must not disturb the position of 42 or the paused
    // state.
    QTest::newRow("another track: playback alone") << "abc"
                                                   << ""
                                                   << "b"
                                                   << "c"
                                                   << "b" << false << 42.0;
    // d stands at place 1 of the queue b, d but at place 3 of the library. Place 1 in the
    // remaining a, b, c is b, whereas the library place, brought down to 2, would give c.
    QTest::newRow("queue position, library index") << "abcd"
                                                   << "bd"
                                                   << "d"
                                                   << "d"
                                                   << "b" << true << 0.0;
    QTest::newRow("unknown track: nothing") << "abc"
                                            << ""
                                            << "b"
                                            << "x"
                                            << "b" << false << 42.0;
  }
  void removal() {
    QFETCH(QString, ids);
    QFETCH(QString, playlist);
    QFETCH(QString, current);
    QFETCH(QString, removed);
    QFETCH(QString, nextCurrent);
    QFETCH(bool, playing);
    QFETCH(double, progress);
    const MusicState s = state(ids, playlist, current);
    const MusicState after = removeTrack(s, Json(ss(removed)));
    QCOMPARE(idText(after.currentTrack), nextCurrent);
    JCOMPARE(after.playing, playing);
    JCOMPARE(after.progress, progress);
    QVERIFY(!trackById(after.trackList(), Json(ss(removed))));
    // The id must also leave the playlists, where it would otherwise name a track that no longer
    // exists.
    for (const Json& p : after.playlistList())
      for (const Json& t : p["trackIds"]) QVERIFY(t != Json(ss(removed)));
  }

  void currentTrackRepair_data() {
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("repaired");
    // The empty current is turned into null by state(), so this is the case of a library without a
    // remembered track.
    QTest::newRow("null takes the first") << "abc"
                                          << ""
                                          << "a";
    QTest::newRow("unknown takes the first") << "abc"
                                             << "x"
                                             << "a";
    QTest::newRow("known stays") << "abc"
                                 << "c"
                                 << "c";
    // With nothing to choose from, an unknown id becomes null and does not stay behind.
    QTest::newRow("empty library: null") << ""
                                         << "x"
                                         << "";
  }
  void currentTrackRepair() {
    QFETCH(QString, ids);
    QFETCH(QString, current);
    QFETCH(QString, repaired);
    QCOMPARE(idText(repairCurrentTrack(state(ids, "", current)).currentTrack), repaired);
  }

  void seekRule_data() {
    QTest::addColumn<double>("output");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<bool>("seeks");
    // shared is JSON text and output is the position of the player. A seek is due when they lie
    // further apart than about 1.1 seconds, in either direction, so a difference of one second is
    // let pass.
    QTest::newRow("two seconds ahead") << 10.0 << "12" << true;
    QTest::newRow("one second ahead") << 10.0 << "11" << false;
    QTest::newRow("exactly the tolerance") << 10.0 << "11.1" << false;
    QTest::newRow("just past it") << 10.0 << "11.2" << true;
    QTest::newRow("back by two") << 10.0 << "8" << true;
    QTest::newRow("back by one") << 10.0 << "9" << false;
    // The player starts at 0 while the stored position is 95.5, so the ordinary rule is enough to
    // restore it.
    QTest::newRow("restored after a restart") << 0.0 << "95.5" << true;
    // The inner quotes make this a JSON string. It would be two seconds ahead as a number, but
    // only real numbers may cause a seek.
    QTest::newRow("not a number") << 10.0 << "\"12\"" << false;
    QTest::newRow("null") << 10.0 << "null" << false;
  }
  void seekRule() {
    QFETCH(double, output);
    QFETCH(QString, shared);
    QFETCH(bool, seeks);
    QCOMPARE(needsSeek(output, J(shared.toUtf8().constData())), seeks);
  }

  void seekTargets() {
    QCOMPARE(seekTarget(-3, 100), 0.0);
    QCOMPARE(seekTarget(120, 100), 100.0);
    // A length of 0 means unknown and not a limit. Capping at it would send each seek back to the
    // start.
    QCOMPARE(seekTarget(120, 0), 120.0);  // duration not known yet
  }

  void focusMusic_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("track");
    QTest::addColumn<bool>("starts");
    // All conditions hold in this row. Each of the following rows breaks exactly one of them, and
    // that is enough to keep the music from starting.
    QTest::newRow("running focus") << R"({"mode":"focus","running":true})" << true << true << true;
    QTest::newRow("switch off") << R"({"mode":"focus","running":true})" << false << true << false;
    QTest::newRow("no track") << R"({"mode":"focus","running":true})" << true << false << false;
    QTest::newRow("break") << R"({"mode":"break","running":true})" << true << true << false;
    QTest::newRow("not running") << R"({"mode":"focus","running":false})" << true << true << false;
  }
  void focusMusic() {
    QFETCH(QString, focus);
    QFETCH(bool, on);
    QFETCH(bool, track);
    QFETCH(bool, starts);
    QCOMPARE(focusMusicStarts(J(focus.toUtf8().constData()), Json(on), track), starts);
  }

  void durationFromTheOutput() {
    const MusicState s = state("abc", "", "b");
    // One report updates two places, the shared duration key and the record of the track in the
    // library.
    MusicState after = durationReported(s, "b", 187.25);
    JCOMPARE(after.duration, 187.25);
    JCOMPARE((*trackById(after.trackList(), "b"))["duration"], 187.25);
    QCOMPARE(shownDuration(after), 187.25);
    // No length: the key says 0 and the track keeps what it knew.
    MusicState none = durationReported(after, "b", 0);
    JCOMPARE(none.duration, 0);
    // The same shared pointer is expected, so a report without a length does not even rebuild the
    // library.
    QCOMPARE(none.tracks, after.tracks);
    // The key is 0 now, so the shown length falls back to the 187.25 kept with the track.
    QCOMPARE(shownDuration(none), 187.25);
  }

  void removalTexts() {
    // The title comes from the track record, while the description below takes the name it is
    // given and puts it into the sentence.
    QCOMPARE(removalTitle(J(R"({"title":"夜航"})")), QStringLiteral("移除“夜航”？"));
    QCOMPARE(removalDescription("小屋"), QStringLiteral("只会从小屋音乐库中移除，电脑里的原音乐文件不会被删除。"));
  }

  void foreignValuesDoNotThrow() {
    MusicState s;
    // Stored data may hold any JSON. Here three entries are not objects, one track has only an id
    // and one has none.
    s.tracks = std::make_shared<const Json>(J(R"([1,"x",null,{"id":"a"},{"title":"no id"}])"));
    // One entry is no object, p has a string where the list of ids belongs, and q has no list at
    // all.
    s.playlists = std::make_shared<const Json>(J(R"([3,{"id":"p","trackIds":"a"},{"id":"q"}])"));
    s.activePlaylist = "p";
    s.currentTrack = "a";
    // The string "a" is not read as a list with one id, so p counts as empty and the queue is the
    // whole library, with its odd entries included.
    QCOMPARE(playQueue(s).size(), size_t(5));  // the playlist holds nothing usable
    StepResult r = step(s, 1, false, systemRandom());
    QVERIFY(r.moved);
    // The unusable trackIds value is replaced by a new list with the added track, so the toggle
    // also mends the playlist.
    s = togglePlaylistTrack(s, "p", "a");
    JCOMPARE((*playlistById(s.playlistList(), "p"))["trackIds"], J(R"(["a"])"));
    s = removeTrack(s, "a");
    // Only the entry with the id a is removed. The four others stay, even those that are not
    // tracks.
    QCOMPARE(s.trackList().size(), size_t(4));
  }
};

// The rules need no window or display, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMusicRules)
#include "test_music_rules.moc"
