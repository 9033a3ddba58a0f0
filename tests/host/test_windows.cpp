// The four windows as created at start, their remembered state and the
// single running instance.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QSysInfo>

#include "host_fixture.h"
#include "paths.h"
#include "platform.h"
#include "single_instance.h"

using namespace lunobe;
using namespace lunobe::test;

namespace {

// Creates the parent folders first, since the tests put files in place before the host or the
// instance lock has made any folder. A failed check returns from this helper only, and the calling
// test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

}  // namespace

// A test that needs remembered state writes the state file into the folder named by its options
// before it starts the host, because the windows are given their geometry during the start.
// settle() then lets queued window work run before anything is checked. stateFileFormat,
// foldersFollowHome and singleInstance need no host and test the functions beneath it directly.
class WindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void definitions_data();
  void definitions();
  void onlyMainAtStart();
  void stateRoundTrip();
  void changesAreSavedWithoutQuitting();
  void rememberedVisibleIsHiddenAgain();
  void rememberedMaximised();
  void unusableStateIsIgnored_data();
  void unusableStateIsIgnored();
  void stateFileFormat();
  void foldersFollowHome();
  void singleInstance();
};

// The values in a row follow the order of the columns, while definitions() fetches them by name
// and type. A new column therefore needs a value in the same position in every row.
void WindowsTest::definitions_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QSize>("minimum");
  QTest::addColumn<QSize>("maximum");  // invalid: none
  QTest::addColumn<bool>("frameless");
  QTest::addColumn<bool>("onTop");
  QTest::addColumn<bool>("tool");
  QTest::addColumn<bool>("transparent");
  QTest::addColumn<bool>("centred");

  QTest::newRow("main") << "main"
                        << "Lunobe" << QSize(1380, 860) << QSize(1120, 720) << QSize() << false << false << false
                        << false << true;
  QTest::newRow("floating") << "floating" << QString::fromUtf8("Lunobe · 悬浮待办") << QSize(340, 500) << QSize(320, 86)
                            << QSize() << true << true << true << true << true;
  // Not resizable by the user: its limits are its size.
  QTest::newRow("reminder") << "reminder" << QString::fromUtf8("Lunobe · 提醒") << QSize(440, 318) << QSize(440, 318)
                            << QSize(440, 318) << true << true << true << true << true;
  // The one window not expected in the centre of the screen; its position is left unchecked.
  QTest::newRow("companion") << "companion" << QString::fromUtf8("Lunobe · 桌面伙伴") << QSize(190, 250)
                             << QSize(170, 220) << QSize(440, 540) << true << true << true << true << false;
}

void WindowsTest::definitions() {
  QFETCH(QString, label);
  QFETCH(QString, title);
  QFETCH(QSize, size);
  QFETCH(QSize, minimum);
  QFETCH(QSize, maximum);
  QFETCH(bool, frameless);
  QFETCH(bool, onTop);
  QFETCH(bool, tool);
  QFETCH(bool, transparent);
  QFETCH(bool, centred);

  HostFixture f;
  Host& host = f.start();
  QQuickView* w = host.window(label);
  QVERIFY(w);
  QCOMPARE(w->title(), title);
  QCOMPARE(w->size(), size);
  QCOMPARE(w->minimumSize(), minimum);
  // A window without a maximum still reports Qt's own very large default, so anything above 10000
  // in both directions counts as unlimited.
  if (maximum.isValid())
    QCOMPARE(w->maximumSize(), maximum);
  else
    QVERIFY(w->maximumSize().width() > 10000 && w->maximumSize().height() > 10000);
  QCOMPARE(bool(w->flags() & Qt::FramelessWindowHint), frameless);
  QCOMPARE(bool(w->flags() & Qt::WindowStaysOnTopHint), onTop);
  // The window type is a field of several bits and not a single flag. Qt::Tool shares a bit with a
  // plain Qt::Window, so a simple "flags & Qt::Tool" would also be true for the main window. The
  // whole field has to be masked out and compared.
  QCOMPARE((w->flags() & Qt::WindowType_Mask) == Qt::Tool, tool);
  QCOMPARE(w->color() == QColor(Qt::transparent), transparent);
  // A clear colour alone does not make a window see-through; its surface also needs an alpha
  // channel.
  if (transparent) QCOMPARE(w->format().alphaBufferSize(), 8);
  QVERIFY(!(w->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
  QVERIFY(host.bridge(label));
  QCOMPARE(host.bridge(label)->windowLabel(), label);
  QVERIFY(host.root(label));
  if (centred) {
    // The available geometry leaves out panels and docks, so this centre can differ from that of
    // the full screen.
    QPoint c = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within the few pixels of frame that some platforms add.
    QVERIFY(qAbs(w->geometry().center().x() - c.x()) <= 4);
    QVERIFY(qAbs(w->geometry().center().y() - c.y()) <= 4);
  }
}

void WindowsTest::onlyMainAtStart() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QVERIFY(host.window("main")->isVisible());
  QVERIFY(host.sceneBuilt("main"));
  QVERIFY(host.window("main")->rootObject());
  QCOMPARE(host.window("main")->rootObject()->property("windowLabel").toString(), QStringLiteral("main"));
  // The scene must be bound to the very object that the host holds for this label, not to a second
  // root with the same data.
  QCOMPARE(host.window("main")->rootObject()->property("root").value<QObject*>(), host.root("main"));
  // Built before its window, the scene still takes the window's size.
  QCOMPARE(host.window("main")->rootObject()->size(), QSizeF(host.window("main")->size()));
  // The cast gives both sides the same pointer type, which QCOMPARE requires.
  QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow*>(host.window("main")));
  // The label is passed on as the failure message, since the line number would be the same for all
  // three windows.
  for (const char* label : {"floating", "reminder", "companion"}) {
    QVERIFY2(!host.window(label)->isVisible(), label);
    // Their scenes wait for the first show; their roots already run.
    QVERIFY2(!host.sceneBuilt(label), label);
    QVERIFY2(host.root(label), label);
  }
}

void WindowsTest::stateRoundTrip() {
  HostFixture f;
  QRect moved(40, 30, 1200, 760);
  QRect companion(500, 200, 300, 400);
  {
    // The inner scope ends the life of this reference together with the host, which is destroyed
    // on its last line. The second start then has only the file to learn from.
    Host& host = f.start();
    settle();
    host.window("main")->setGeometry(moved);
    // The companion is visible when the program quits, so the check at the end proves that its
    // position is restored while its visibility is not.
    host.window("companion")->show();
    host.window("companion")->setGeometry(companion);
    settle();
    host.trayEntry("quit");
    settle();
    QCOMPARE(f.exitCode, 0);
    f.host.reset();
  }
  Host& again = f.start();
  settle();
  QCOMPARE(again.window("main")->geometry(), moved);
  QVERIFY(again.window("main")->isVisible());
  QCOMPARE(again.window("companion")->geometry(), companion);
  QVERIFY(!again.window("companion")->isVisible());
}

void WindowsTest::changesAreSavedWithoutQuitting() {
  HostFixture f;
  HostOptions o = f.options({"main", "floating"});
  // Without a delay the test does not have to sit out the normal pause between a change and its
  // save.
  o.windowStateSaveDelayMs = 0;
  Host& host = f.start(o);
  settle();
  host.window("main")->setGeometry(QRect(60, 70, 1150, 730));
  host.window("floating")->show();
  // Reads the file afresh on each try, because the move and the show may reach the disk in
  // separate writes. An entry that is still missing becomes a default one on lookup, which makes
  // the condition false and is no error.
  auto saved = [&] {
    WindowStates s = readWindowStates(host.windowStatePath());
    return s["main"].geometry == std::optional<QRect>(QRect(60, 70, 1150, 730)) && s["floating"].visible;
  };
  QTRY_VERIFY_WITH_TIMEOUT(saved(), 20000);
  // Still the value from before any exit, so the save was not caused by quitting.
  QCOMPARE(f.exitCode, -1);
  QVERIFY(!QFile::exists(host.windowStatePath() + ".tmp"));
}

void WindowsTest::rememberedVisibleIsHiddenAgain() {
  HostFixture f;
  HostOptions o = f.options();
  // The companion entry leaves out several fields on purpose: an entry with its size and position
  // must be usable without them.
  writeFile(
      o.localDir + "/.window-state.json",
      R"({"main":{"width":1200,"height":800,"x":10,"y":20,"maximized":false,"visible":false,"decorations":true,"fullscreen":false},
                "floating":{"width":360,"height":520,"x":5,"y":6,"maximized":false,"visible":true,"decorations":false,"fullscreen":false},
                "companion":{"width":200,"height":260,"x":7,"y":8,"visible":true}})");
  Host& host = f.start(o);
  settle();
  QVERIFY(host.window("main")->isVisible());  // always shown at start
  QVERIFY(!host.window("floating")->isVisible());
  QVERIFY(!host.window("companion")->isVisible());
  // Being remembered as visible must not build the scene early either.
  QVERIFY(!host.sceneBuilt("floating"));
  QCOMPARE(host.window("floating")->geometry(), QRect(5, 6, 360, 520));
  QCOMPARE(host.window("companion")->geometry(), QRect(7, 8, 200, 260));
  QCOMPARE(host.window("main")->geometry(), QRect(10, 20, 1200, 800));
}

void WindowsTest::rememberedMaximised() {
  HostFixture f;
  HostOptions o = f.options({"main"});
  writeFile(
      o.localDir + "/.window-state.json",
      R"({"main":{"width":1200,"height":800,"x":10,"y":20,"maximized":true,"visible":true,"decorations":true,"fullscreen":false}})");
  Host& host = f.start(o);
  settle();
  QVERIFY(host.window("main")->windowStates() & Qt::WindowMaximized);
  // The normal geometry survives a maximised session.
  host.saveWindowStateNow();
  WindowStates s = readWindowStates(host.windowStatePath());
  QVERIFY(s["main"].maximized);
  // While maximised, the window's current geometry is about that of the screen. Saving that one
  // would leave nothing sensible to return to when the user restores the window after a restart.
  QCOMPARE(s["main"].geometry, std::optional<QRect>(QRect(10, 20, 1200, 800)));
}

void WindowsTest::unusableStateIsIgnored_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("not JSON") << QByteArray("{\"main\":{\"width\":");
  QTest::newRow("a list") << QByteArray("[1,2,3]");
  QTest::newRow("entry not an object") << QByteArray("{\"main\":12}");
  // No field has a usable type: the size is text and null, and the two flags are text and a
  // number. Neither flag may be read as true, which the last check of the test covers.
  QTest::newRow("wrong field types") << QByteArray(
      "{\"main\":{\"width\":\"wide\",\"height\":null,\"x\":1,\"y\":2,"
      "\"maximized\":\"yes\",\"fullscreen\":1}}");
  QTest::newRow("zero size") << QByteArray("{\"main\":{\"width\":0,\"height\":0,\"x\":1,\"y\":2}}");
  // The size is fine here and only the position is unusable, as when a second screen has been
  // unplugged.
  QTest::newRow("off every screen") << QByteArray("{\"main\":{\"width\":1200,\"height\":800,\"x\":90000,\"y\":90000}}");
  QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe{}");
}

void WindowsTest::unusableStateIsIgnored() {
  QFETCH(QByteArray, text);
  HostFixture f;
  HostOptions o = f.options({"main"});
  writeFile(o.localDir + "/.window-state.json", text);
  Host& host = f.start(o);
  settle();
  QQuickView* main = host.window("main");
  QVERIFY(main->isVisible());
  // The default size is expected in every row, including the one that remembers 1200 x 800 off
  // every screen. The entry is dropped as a whole, not just its position.
  QCOMPARE(main->size(), QSize(1380, 860));
  QPoint c = QGuiApplication::primaryScreen()->availableGeometry().center();
  QVERIFY(qAbs(main->geometry().center().x() - c.x()) <= 4);
  QVERIFY(!(main->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
}

void WindowsTest::stateFileFormat() {
  WindowStates in;
  WindowState a;
  // A negative x is normal for a screen to the left of the primary one and has to survive the
  // round trip.
  a.geometry = QRect(-20, 15, 640, 480);
  a.maximized = true;
  a.visible = true;
  a.decorated = false;
  a.fullScreen = true;
  in.insert("floating", a);
  WindowState b;  // no geometry known
  in.insert("reminder", b);
  // Comparing the complete maps also checks that the entry without geometry comes back without
  // one, not with an empty rectangle.
  QCOMPARE(parseWindowStates(windowStatesText(in)), in);
}

void WindowsTest::foldersFollowHome() {
  QTemporaryDir tmp;
  QByteArray old = qgetenv("LUNOBE_HOME");
  // The folder x is never created, so the path has to be tidied as text. Resolving it on disk
  // would fail.
  qputenv("LUNOBE_HOME", QFile::encodeName(tmp.path() + "/x/../home"));
  QString expected = QDir::cleanPath(tmp.path() + "/home/com.quillbay.personal");
  QCOMPARE(snapshotDir(), expected);
  QCOMPARE(localDataDir(), expected);
  QCOMPARE(storeDatabasePath(), expected + "/store.sqlite3");
  QCOMPARE(downloadsDir(), QDir::cleanPath(tmp.path() + "/home/Downloads"));
  // A null array means that the variable was not set at all. It is then removed, because setting
  // it to an empty value would be a different state for the tests that follow.
  if (old.isNull())
    qunsetenv("LUNOBE_HOME");
  else
    qputenv("LUNOBE_HOME", old);
}

void WindowsTest::singleInstance() {
  QTemporaryDir tmp;
  // Constructed before the leftovers are written, because its server name is needed to know where
  // the stale socket goes.
  SingleInstance first(tmp.path() + "/data");
  // Left behind by a process that died: a lock naming a dead process, and its socket.
  writeFile(tmp.path() + "/data/.instance.lock", "999999999\nlunobe\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  // An ordinary file at the socket's path is enough to make listening there fail until it has been
  // removed.
  writeFile(QDir::tempPath() + "/" + first.serverName(), "stale");
  using Claim = SingleInstance::Claim;
  QCOMPARE(first.claim(), Claim::Claimed);
  // The spy has to exist before the second instance makes contact, or the signal could be missed.
  QSignalSpy shows(&first, &SingleInstance::showRequested);

  SingleInstance second(tmp.path() + "/data");
  // Both were given the same folder, so they compete for one lock and derive the same server name.
  QCOMPARE(second.claim(), Claim::Taken);
  QVERIFY(second.notifyRunning());
  // Waiting runs the event loop, which the first instance needs in order to receive the message,
  // since both live in this process.
  QVERIFY(shows.wait(20000));
  QCOMPARE(shows.count(), 1);

  // A lock that cannot even be opened (here a folder took its place) is no
  // licence to start: the running process keeps its socket and still answers.
  QVERIFY(QFile::rename(tmp.path() + "/data/.instance.lock", tmp.path() + "/data/moved.lock"));
  QVERIFY(QDir().mkpath(tmp.path() + "/data/.instance.lock"));
  SingleInstance third(tmp.path() + "/data");
  QString error;
  // Unavailable is kept apart from Taken: here nothing is known about another process, only that
  // the lock could not be used.
  QCOMPARE(third.claim(&error), Claim::Unavailable);
  QVERIFY(error.contains(".instance.lock"));
  // This works only if the failed claim left the first instance's socket in place.
  QVERIFY(third.notifyRunning());
  QVERIFY(shows.wait(20000));
  // The spy keeps counting from the first message, so two means exactly one more.
  QCOMPARE(shows.count(), 2);

  // A data folder whose place a file took cannot be claimed either.
  writeFile(tmp.path() + "/blocked", "x");
  SingleInstance blocked(tmp.path() + "/blocked/data");
  QCOMPARE(blocked.claim(), Claim::Unavailable);

  // Another data folder is another workspace.
  SingleInstance other(tmp.path() + "/other");
  QCOMPARE(other.claim(), Claim::Claimed);
  // With equal names, a start in one folder would bring up the window of the other.
  QVERIFY(other.serverName() != first.serverName());
}

// Real windows and screens need a GUI application, which this macro creates, unlike the guiless
// one.
QTEST_MAIN(WindowsTest)
#include "test_windows.moc"
