// The main window's player and the floating window's remote control, on one
// store, with a scripted sound output.
#include <QSignalSpy>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "music_lyrics.h"
#include "player_fixture.h"
#include "records.h"

using namespace lunobe;
using namespace lunobe::test;

namespace {
// Drives the main window's player and the floating window's remote against a scripted output,
// which records sources, seeks and volume and reports position, duration, end or failure when told
// to. The stored keys built here are the state a fixture starts from, so a test can begin paused,
// playing or with a broken entry. Calls on the main player act at once; calls on the remote reach
// the output through the shared store, and only after settle(). Checks therefore compare the
// output, the stored keys and both windows' controls.
std::map<std::string, Json> library(const char* letters, const char* current, bool playing = false) {
  return {{"lunobe-tracks-v2", letterTracks(letters)},
          {"lunobe-current-track", Json(current)},
          {"lunobe-music-playing", Json(playing)}};
}
}  // namespace

class TestPlayer : public QObject {
  Q_OBJECT
 private slots:
  void pausedPlayerLoadsNoOutput() {
    PlayerFixture f(library("abc", "b"));
    // A paused start makes no output, so f.output must not be used before something plays.
    QCOMPARE(f.outputsMade, 0);
    QVERIFY(f.music->hasTrack());
    QCOMPARE(f.music->volumePercent(), 68);
    f.music->onPlayPause();
    QCOMPARE(f.outputsMade, 1);
    QCOMPARE(f.output->source, musicUrl("b"));
    QVERIFY(f.output->playingNow);
    // The control speaks in percent and the output in a fraction: 68 becomes 0.68.
    QCOMPARE(f.output->volume, 0.68);
    f.music->onPlayPause();
    QVERIFY(!f.output->playingNow);
    JCOMPARE(f.key("lunobe-music-playing"), false);
  }

  void restoredStatePlaysFromItsPosition() {
    auto stored = library("abc", "c", true);
    // Overrides are put into the map before the fixture is built, because the player reads its
    // state during construction.
    stored["lunobe-music-progress"] = 95.5;
    stored["lunobe-volume"] = 0.3;
    PlayerFixture f(stored);
    QCOMPARE(f.outputsMade, 1);
    QCOMPARE(f.output->source, musicUrl("c"));
    QVERIFY(f.output->playingNow);
    // The whole list is compared, so a second seek or a first one to 0 would fail as well.
    QCOMPARE(f.output->seeks, std::vector<double>{95.5});
    QCOMPARE(f.output->volume, 0.3);
  }

  // The floating window writes the position; the main window's output moves
  // only when it differs by more than 1.1 s.
  void floatingSeek_data() {
    // The row names are relative to position 10, which the test reports first: 12 differs by 2 and
    // is applied, 11 and 9 differ by 1 and are not, 0 differs by 10 and is.
    QTest::addColumn<double>("seekTo");
    QTest::addColumn<bool>("applied");
    QTest::newRow("two seconds on") << 12.0 << true;
    QTest::newRow("one second on") << 11.0 << false;
    QTest::newRow("one second back") << 9.0 << false;
    QTest::newRow("to the start") << 0.0 << true;
  }
  void floatingSeek() {
    QFETCH(double, seekTo);
    QFETCH(bool, applied);
    PlayerFixture f(library("abc", "a", true));
    f.output->reportPosition(10);
    settle();
    QCOMPARE(f.remote->progress(), 10.0);  // the remote follows the reports
    QVERIFY(f.output->seeks.empty());      // and reports never seek
    f.remote->onSeek(seekTo);
    QVERIFY(f.output->seeks.empty());  // nothing moves before the main window hears of it
    settle();
    QCOMPARE(f.output->seeks, applied ? std::vector<double>{seekTo} : std::vector<double>{});
    // The position is stored even when the output is left alone: a seek to 11 stores 11 and causes
    // no output seek.
    JCOMPARE(f.key("lunobe-music-progress"), seekTo);
  }

  void pageSeekMovesTheOutputAtOnce() {
    PlayerFixture f(library("abc", "a", true));
    // The output needs a known duration before a seek can be limited to it.
    f.output->reportDuration(180);
    f.output->reportPosition(10);
    f.music->onSeek(10.5);  // within the tolerance, yet a seek of the page's own
    QCOMPARE(f.output->seeks, std::vector<double>{10.5});
    f.music->onSeek(500);
    QCOMPARE(f.output->seeks.back(), 180.0);  // not past the end
    settle();
    // The limit applies to the output alone. The store keeps the requested 500, and the remote
    // shows that.
    QCOMPARE(f.remote->progress(), 500.0);
  }

  void remoteControlsTheMainOutput() {
    PlayerFixture f(library("abc", "a"));
    f.remote->onPlayPause();
    QCOMPARE(f.outputsMade, 0);  // the floating window has no output of its own
    settle();
    QCOMPARE(f.outputsMade, 1);
    QVERIFY(f.output->playingNow);
    // Stepping on keeps the music playing, so the new source starts without another play command.
    f.remote->onNext();
    settle();
    QCOMPARE(f.output->source, musicUrl("b"));
    QVERIFY(f.output->playingNow);
    f.remote->onPlayMode("repeat-one");
    settle();
    QCOMPARE(f.music->playMode(), QStringLiteral("repeat-one"));
    QCOMPARE(f.music->playModeLabel(), QStringLiteral("单曲循环"));
    f.remote->onPlayPause();
    settle();
    QVERIFY(!f.output->playingNow);
  }

  void endOfTrack_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("fromStart");  // the same track again, moved to 0
    QTest::newRow("loop goes on") << "loop"
                                  << "abc"
                                  << "b" << false;
    QTest::newRow("loop of one restarts") << "loop"
                                          << "a"
                                          << "a" << true;
    QTest::newRow("repeat-one restarts") << "repeat-one"
                                         << "abc"
                                         << "a" << true;
    // With two tracks the result of shuffle is certain, so the row can name b; with more it could
    // not.
    QTest::newRow("shuffle of two alternates") << "shuffle"
                                               << "ab"
                                               << "b" << false;
  }
  void endOfTrack() {
    QFETCH(QString, mode);
    QFETCH(QString, letters);
    QFETCH(QString, next);
    QFETCH(bool, fromStart);
    // The temporary byte array lives until the end of this statement, long enough for library() to
    // read its characters.
    auto stored = library(letters.toLatin1().constData(), "a", true);
    stored["lunobe-music-play-mode"] = ss(mode);
    PlayerFixture f(stored);
    f.output->reportDuration(5);
    f.output->reportPosition(5);
    // Counted after the first load, so an unchanged count later proves that the restart was a seek
    // and not a new load.
    const size_t sourcesBefore = f.output->sources.size();
    f.output->end();
    // No settle() is needed: the main player handles the end of its own output and writes the keys
    // directly.
    QCOMPARE(f.music->currentTrackIdText(), next);
    JCOMPARE(f.key("lunobe-music-progress"), 0);
    JCOMPARE(f.key("lunobe-music-playing"), true);
    QVERIFY(f.output->playingNow);
    QCOMPARE(f.output->source, musicUrl(next.toLatin1().constData()));
    if (fromStart) {
      QCOMPARE(f.output->sources.size(), sourcesBefore);  // not reloaded
      QVERIFY(!f.output->seeks.empty());
      QCOMPARE(f.output->seeks.back(), 0.0);
    }
  }

  void refusedPathDoesNotPlayAndTheQueueGoesOn() {
    // In letterTracks a capital letter stands for a track with a refused path, so "aBc" puts one
    // between two playable ones.
    PlayerFixture f(library("aBc", "a", true));  // B lies outside the allowed folders
    f.music->onNext();
    QCOMPARE(f.music->currentTrackIdText(), QStringLiteral("B"));
    JCOMPARE(f.key("lunobe-music-playing"), false);
    QVERIFY(!f.output->playingNow);
    // The output's source is emptied as well as stopped, so the former track cannot go on under
    // the new title.
    QVERIFY(f.output->source.isEmpty());
    f.music->onPlayPause();  // pressing play again is refused again
    JCOMPARE(f.key("lunobe-music-playing"), false);
    // The playing state is false by now, yet stepping on starts c: next asks for playback by
    // itself.
    f.music->onNext();
    QCOMPARE(f.output->source, musicUrl("c"));
    QVERIFY(f.output->playingNow);
    QCOMPARE(f.music->trackCount(), 3);
  }

  void storedAddresses_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("plays");  // the address loaded, "" when refused
    QTest::newRow("local file") << "file:///music/s.mp3"
                                << "file:///music/s.mp3";
    QTest::newRow("local file outside") << "file:///outside/s.mp3"
                                        << "";
    QTest::newRow("network") << "https://example.com/s.mp3"
                             << "";
    QTest::newRow("other scheme") << "qrc:/s.mp3"
                                  << "";
  }
  void storedAddresses() {
    QFETCH(QString, src);
    QFETCH(QString, plays);
    Json tracks = letterTracks("a");
    // This track has an address in "src", where the lyrics test below gives its tracks a "path".
    tracks.push_back({{"id", "s"}, {"title", "s"}, {"src", ss(src)}});
    // Starts with a playing, so a refused address has to clear a source that is really loaded.
    PlayerFixture f({{"lunobe-tracks-v2", tracks}, {"lunobe-current-track", "a"}, {"lunobe-music-playing", true}});
    f.music->onSelect("s");
    // For a refused address the expected URL is empty, which equals an emptied source.
    QCOMPARE(f.output->source, QUrl(plays));
    JCOMPARE(f.key("lunobe-music-playing"), !plays.isEmpty());
  }

  void unreadableSourceStopsAndTheNextStepWorks() {
    PlayerFixture f(library("abc", "a", true));
    // Created after the fixture, so changes made while the state was restored are not counted.
    QSignalSpy playing(f.music, &media::MusicControl::playingChanged);
    f.output->fail();
    JCOMPARE(f.key("lunobe-music-playing"), false);
    QCOMPARE(playing.count(), 1);
    QCOMPARE(f.music->trackCount(), 3);  // the track stays
    f.music->onNext();
    QCOMPARE(f.output->source, musicUrl("b"));
    QVERIFY(f.output->playingNow);
    JCOMPARE(f.key("lunobe-music-playing"), true);
  }

  void durationLearnedFromTheOutput() {
    PlayerFixture f(library("abc", "b", true));
    // Zero stands for a duration not yet known.
    QCOMPARE(f.music->duration(), 0.0);
    f.output->reportDuration(187.4);
    settle();
    JCOMPARE(f.key("lunobe-music-duration"), 187.4);
    // The duration is kept twice: as the current one and in the record of the track, where index 1
    // is b.
    JCOMPARE(f.key("lunobe-tracks-v2")[1]["duration"], 187.4);
    QCOMPARE(f.remote->duration(), 187.4);
    // 187.4 s is 3 minutes and 7.4 seconds; the fraction is cut off, which gives 03:07.
    QCOMPARE(f.remote->durationText(), QStringLiteral("03:07"));
  }

  void focusMusic_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("plays");
    QTest::newRow("focus phase starts the music") << true << "focus" << true;
    QTest::newRow("switched off") << false << "focus" << false;
    QTest::newRow("a break does not") << true << "break" << false;
  }
  void focusMusic() {
    QFETCH(bool, on);
    QFETCH(QString, mode);
    QFETCH(bool, plays);
    PlayerFixture f(library("abc", "a"));
    // Settled before the timer starts, so the switch is already in effect when the focus phase
    // arrives.
    f.music->onAutoFocus(on);
    settle();
    // The floating window starts the timer; the main window follows.
    Json focus = focusDefaults();
    focus["mode"] = ss(mode);
    focus["running"] = true;
    focus["endAt"] = 4102444800000.0;
    f.floating->area(Focus)->set(focus);
    settle();
    JCOMPARE(f.key("lunobe-music-playing"), plays);
    // In the rows that do not play, no output may have been made, so the pointer is tested first.
    QCOMPARE(f.output != nullptr && f.output->playingNow, plays);
    if (!plays) return;
    // Pausing during the phase is the user's choice: it stays paused.
    f.music->onPlayPause();
    // Lets any late reaction to the running phase happen; the music must not be started again by
    // it.
    settle();
    JCOMPARE(f.key("lunobe-music-playing"), false);
    // Nothing pauses the music when the phase ends.
    f.music->onPlayPause();
    focus["running"] = false;
    f.floating->area(Focus)->set(focus);
    settle();
    JCOMPARE(f.key("lunobe-music-playing"), true);
  }

  void importThroughThePicker() {
    PlayerFixture f(library("abcd", "a"));
    f.host.picked = {"/music/new/一.mp3", "/music/new/二.flac", "/music/new/三.ogg"};
    QSignalSpy imported(f.music, &media::MusicControl::imported);
    f.music->onPickNative();
    // The picked files arrive later than the call returns, so the test waits for the signal before
    // reading the library.
    QVERIFY(imported.wait(1000));
    const Json tracks = f.key("lunobe-tracks-v2");
    QCOMPARE(tracks.size(), size_t(7));
    // Four tracks were stored and three are added at the end, so the new ones have the indexes 4
    // to 6.
    JCOMPARE(tracks[4]["color"], "#63a7e8");
    JCOMPARE(tracks[6]["title"], "三");
    // The first of the imported tracks becomes the current one and starts, although the player was
    // paused before.
    QCOMPARE(f.music->currentTrackIdText(), qs(tracks[4]["id"]));
    QCOMPARE(f.output->source, QUrl::fromLocalFile("/music/new/一.mp3"));
    QVERIFY(f.output->playingNow);
    settle();
    QCOMPARE(f.remote->trackCount(), 7);
    // The floating window has no picker: the same operation does nothing there.
    f.remote->onPickNative();
    settle();
    QCOMPARE(f.remote->trackCount(), 7);
  }

  void pickedFilesPlayInThisRunOnly() {
    PlayerFixture f(library("a", "a"));
    const QUrl file = QUrl::fromLocalFile("/tmp/picked/晨光.m4a");
    f.music->onAddBrowserFiles({file});
    settle();
    QCOMPARE(f.music->trackCount(), 2);
    QCOMPARE(f.output->source, file);
    QVERIFY(f.output->playingNow);
    const QString current = f.music->currentTrackIdText();
    // The floating window never sees the session track, and leaves it current.
    QCOMPARE(f.remote->trackCount(), 1);
    // The floating window finds a current id that its own list lacks. It must not repair it, since
    // that would take the track away from the main window.
    QCOMPARE(f.music->currentTrackIdText(), current);
    QVERIFY(f.output->playingNow);
    // The next start reads the library without it.
    QCOMPARE(repairTracks(f.key("lunobe-tracks-v2")).size(), size_t(1));
  }

  void removingTheCurrentLastTrack() {
    PlayerFixture f(library("abc", "c"));
    // This only asks: nothing leaves the library until confirmRemoval(), and cancelRemoval() drops
    // the request.
    f.music->onRemove("c");
    QVERIFY(f.music->removalPending());
    QCOMPARE(f.music->removalTitleText(), QStringLiteral("移除“Tc”？"));
    QCOMPARE(f.music->removalDescriptionText(),
             QStringLiteral("只会从Lunobe音乐库中移除，电脑里的原音乐文件不会被删除。"));
    f.music->cancelRemoval();
    QVERIFY(!f.music->removalPending());
    QCOMPARE(f.music->trackCount(), 3);
    f.music->onRemove("c");
    f.music->confirmRemoval();
    QCOMPARE(f.music->trackCount(), 2);
    // No track follows c, so the one before it becomes current. It also starts to play, although
    // the player was paused.
    QCOMPARE(f.music->currentTrackIdText(), QStringLiteral("b"));
    JCOMPARE(f.key("lunobe-music-playing"), true);
    QCOMPARE(f.output->source, musicUrl("b"));
    // Removing a track other than the current one leaves b current; removing b then empties the
    // library.
    f.music->onRemove("a");
    f.music->confirmRemoval();
    f.music->onRemove("b");
    f.music->confirmRemoval();
    QVERIFY(!f.music->hasTrack());
    // An empty library stores null as the current track, and the output loses its source too.
    JCOMPARE(f.key("lunobe-current-track"), nullptr);
    JCOMPARE(f.key("lunobe-music-playing"), false);
    QVERIFY(f.output->source.isEmpty());
  }

  // Lyrics beside a path track come with it and leave with it; a file loaded
  // by hand stays; a file where the views may not read is not read.
  void lyricsFollowTheTrack() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("private"));
    auto put = [&](const QString& name, const QByteArray& text) {
      QFile f(dir.filePath(name));
      // A failure here leaves only the lambda, not the test. The file is closed and flushed when f
      // goes out of scope at its end.
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    put("a.lrc", "[00:10]甲一\n[00:20]甲二");
    put("c.lrc", "[00:05]丙");
    put("hand.lrc", "[00:01]手选");
    put("private/d.lrc", "[00:01]不该读到");
    Json tracks = Json::array();
    // Only the lyrics files exist on disk. The player stays paused at first, so the missing audio
    // files do not matter, and b.mp3 has no lyrics beside it.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "private/d.mp3"})
      tracks.push_back({{"id", name}, {"title", name}, {"path", ss(dir.filePath(name))}});
    PlayerFixture f({{"lunobe-tracks-v2", tracks}, {"lunobe-current-track", "a.mp3"}});
    // Set before the lyrics are attached, so the refusal holds for each read they make.
    f.host.refused = dir.filePath("private");
    // Declared after the fixture and so destroyed first, while the music it follows still exists.
    media::MusicLyrics lyrics;
    lyrics.setMusic(f.music);
    QTRY_COMPARE(lyrics.lineCount(), 2);
    // At position 0 the first line, due at 10 s, has not begun, so both places show their standing
    // texts.
    QCOMPARE(lyrics.currentLine(), QStringLiteral("让声音把注意力带回此刻"));
    QCOMPARE(lyrics.nextLine(), QStringLiteral("LUNOBE · LOCAL AMBIENCE"));
    // 12 s lies between the lines at 10 s and 20 s, so the first is current and the second is
    // next.
    f.remote->onSeek(12);
    settle();
    QCOMPARE(lyrics.currentLine(), QStringLiteral("甲一"));
    QCOMPARE(lyrics.nextLine(), QStringLiteral("甲二"));

    f.music->onNext();  // b has none: a's lines leave
    QCOMPARE(lyrics.lineCount(), 0);
    QCOMPARE(lyrics.currentLine(), QStringLiteral("让声音把注意力带回此刻"));
    f.music->onNext();
    QTRY_COMPARE(lyrics.lineCount(), 1);
    QCOMPARE(lyrics.source(), dir.filePath("c.lrc"));
    f.music->onNext();  // d's lyrics lie where the views may not read
    settle();
    QCOMPARE(lyrics.lineCount(), 0);

    lyrics.loadFile(QUrl::fromLocalFile(dir.filePath("hand.lrc")));
    QTRY_COMPARE(lyrics.lineCount(), 1);
    // From d, the last track, loop goes back to a, which has lyrics of its own; the file chosen by
    // hand still wins.
    f.music->onNext();
    settle();
    QCOMPARE(lyrics.source(), dir.filePath("hand.lrc"));
    QCOMPARE(lyrics.lines().front().text, QStringLiteral("手选"));
  }

  void currentTrackRepairInTheMainWindow() {
    // The stored id matches no track. The player falls back to the first one while it is built, so
    // the key is right without settle().
    PlayerFixture f(library("abc", "gone"));
    JCOMPARE(f.key("lunobe-current-track"), "a");
  }
};

QTEST_GUILESS_MAIN(TestPlayer)
#include "test_player.moc"
