// The seven host commands and the tray: results, errors, window operations and
// their order, titles.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>

#include "host_bridge.h"
#include "host_fixture.h"

using namespace lunobe;
using namespace lunobe::test;

namespace {

// Arguments for the three toggle commands. The value has to be a JSON boolean; badArguments()
// shows that text and numbers are refused.
Json visibleArg(bool v) {
  Json a = Json::object();
  a["visible"] = v;
  return a;
}

Json nameArg(const QString& n) {
  Json a = Json::object();
  a["name"] = n.toStdString();
  return a;
}

// "label:operation" for each window operation carried out.
QStringList operations(const QSignalSpy& spy) {
  // Entries keep the order in which the signals were emitted, so comparing the list checks the
  // sequence as well as the content. It relies on the label and the operation being the signal's
  // first two arguments.
  QStringList out;
  for (const auto& args : spy) out << args.at(0).toString() + ":" + args.at(1).toString();
  return out;
}

}  // namespace

// Each test starts its own host from a new HostFixture, so windows, titles and saved files don't
// carry over between tests or data rows. Commands go through run(), which fills an Answer, and
// most window effects are read after settle().
class HostCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void missingWindow_data();
  void missingWindow();
  void windowCommands_data();
  void windowCommands();
  void reminderOnMinimisedWindowIsRestored();
  void badArguments_data();
  void badArguments();
  void snapshotCommands();
  void displayName_data();
  void displayName();
  void displayNameSkipsMissingWindows();
  void trayMenuEntries();
  void trayFloatingToggles();
  void trayCompanionShowsAndHides();
  void trayClickShowsMain_data();
  void trayClickShowsMain();
  void trayQuit();
  void trayComesAfterMainsFirstFrame();
  void closingMainHidesIt();
  void closingSmallWindowHidesIt();
  void bridgeReachesHost();
};

// show_main_window takes no argument, hence the false in its row. The error texts are compared
// word for word.
void HostCommandsTest::missingWindow_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("withVisible");
  QTest::addColumn<QString>("error");
  QTest::newRow("floating") << "toggle_floating_window" << true << "floating window was not initialized";
  QTest::newRow("reminder") << "toggle_reminder_window" << true << "reminder window was not initialized";
  QTest::newRow("companion") << "toggle_companion_window" << true << "companion window was not initialized";
  QTest::newRow("main") << "show_main_window" << false << "main window was not initialized";
}

void HostCommandsTest::missingWindow() {
  QFETCH(QString, command);
  QFETCH(bool, withVisible);
  QFETCH(QString, error);
  HostFixture f;
  // A host whose only window is one that the command does not use.
  QString other = command == "show_main_window" ? "floating" : "main";
  Host& host = f.start(QStringList{other});
  QSignalSpy ops(&host, &Host::windowOperation);
  // Hiding a missing window has to fail just as showing it does. For show_main_window both rounds
  // send the same empty object.
  for (bool v : {true, false}) {
    Answer a;
    run(host, command, withVisible ? visibleArg(v) : Json::object(), a);
    QVERIFY(!a.answeredEarly);
    QVERIFY(!a.result->ok());
    QCOMPARE(a.result->error, error);
  }
  // The spy spans both rounds, so neither failed call may have reported an operation.
  QCOMPARE(ops.count(), 0);
}

// The ops column is the full list in the order required, so an extra, missing or swapped step
// fails the row.
void HostCommandsTest::windowCommands_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("visible");
  QTest::addColumn<QStringList>("ops");
  QTest::addColumn<bool>("focused");

  QTest::newRow("floating open") << "toggle_floating_window"
                                 << "floating" << true << QStringList{"floating:show", "floating:focus"} << true;
  QTest::newRow("floating close") << "toggle_floating_window"
                                  << "floating" << false << QStringList{"floating:hide"} << false;
  // The unminimize step is expected even though the window is not minimised in this row.
  QTest::newRow("reminder open") << "toggle_reminder_window"
                                 << "reminder" << true
                                 << QStringList{"reminder:show", "reminder:unminimize", "reminder:attention",
                                                "reminder:focus"}
                                 << true;
  QTest::newRow("reminder close") << "toggle_reminder_window"
                                  << "reminder" << false << QStringList{"reminder:hide"} << false;
  // The on-top flag is set before the window is shown, and no focus step follows, so the companion
  // does not ask for the keyboard.
  QTest::newRow("companion open, no focus")
      << "toggle_companion_window"
      << "companion" << true << QStringList{"companion:always-on-top", "companion:show"} << false;
  QTest::newRow("companion close") << "toggle_companion_window"
                                   << "companion" << false << QStringList{"companion:hide"} << false;
  QTest::newRow("main") << "show_main_window"
                        << "main" << true << QStringList{"main:show", "main:unminimize", "main:focus"} << true;
}

void HostCommandsTest::windowCommands() {
  QFETCH(QString, command);
  QFETCH(QString, label);
  QFETCH(bool, visible);
  QFETCH(QStringList, ops);
  QFETCH(bool, focused);

  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* w = host.window(label);
  QVERIFY(w);
  // Each row starts from the opposite of the state it expects, or the final visibility check would
  // pass without the command doing anything. The main window is already up after the start, so it
  // has to be hidden first.
  if (!visible) {
    w->show();
    settle();
  } else if (label == "main") {
    w->hide();
    settle();
  }
  // Focus elsewhere first, so a focus step is visible.
  QQuickView* elsewhere = host.window(label == "main" ? "floating" : "main");
  elsewhere->show();
  elsewhere->requestActivate();
  settle();

  // Created after the preparation, so the list holds only what the command causes.
  QSignalSpy spy(&host, &Host::windowOperation);
  Answer a;
  run(host, command, command == "show_main_window" ? Json::object() : visibleArg(visible), a);
  QVERIFY(!a.answeredEarly);
  QVERIFY(a.result->ok());
  QVERIFY(a.result->value.is_null());
  // The answer comes after the operations.
  QCOMPARE(operations(spy), ops);
  // The operation list is compared before this call and the window state after it, because showing
  // and focusing take effect through events that still have to be processed.
  settle();
  QCOMPARE(w->isVisible(), visible);
  // (Some platforms activate every shown window, so only the focus step is checked.)
  if (focused) QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow*>(w));
  // The flag is read from the window itself, since the reported operation alone would not prove
  // that it was set.
  if (label == "companion" && visible) QVERIFY(w->flags() & Qt::WindowStaysOnTopHint);
  // A window shown for the first time has its scene built by then.
  if (visible) QVERIFY(host.sceneBuilt(label));
}

void HostCommandsTest::reminderOnMinimisedWindowIsRestored() {
  HostFixture f;
  Host& host = f.start();
  QQuickView* w = host.window("reminder");
  w->show();
  w->setWindowStates(Qt::WindowMinimized);
  settle();
  // Makes sure the window really was minimised. Otherwise the check after the command would pass
  // without anything having been restored.
  QVERIFY(w->windowStates() & Qt::WindowMinimized);

  Answer a;
  run(host, "toggle_reminder_window", visibleArg(true), a);
  QVERIFY(a.result->ok());
  settle();
  QVERIFY(!(w->windowStates() & Qt::WindowMinimized));
  QVERIFY(w->isVisible());
  // QCOMPARE wants the same type on both sides, and focusWindow() returns a plain QWindow pointer,
  // hence the cast.
  QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow*>(w));
}

// Arguments are raw JSON text, which allows shapes that visibleArg() and nameArg() can't build,
// such as null or a value of the wrong type.
void HostCommandsTest::badArguments_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QByteArray>("args");
  QTest::newRow("visible missing") << "toggle_floating_window" << QByteArray("{}");
  // Values are not converted: the text "true" is refused here, and so is the number 1 in the next
  // row.
  QTest::newRow("visible as text") << "toggle_companion_window" << QByteArray("{\"visible\":\"true\"}");
  QTest::newRow("visible as number") << "toggle_reminder_window" << QByteArray("{\"visible\":1}");
  QTest::newRow("state missing") << "save_state" << QByteArray("{}");
  // The state has to arrive as a string that contains JSON. The same content as a JSON object is
  // refused.
  QTest::newRow("state as object") << "save_state" << QByteArray("{\"state\":{\"version\":7}}");
  // Here the whole argument is null, not an object that lacks the name.
  QTest::newRow("name missing") << "set_display_name" << QByteArray("null");
  QTest::newRow("unknown command") << "close_everything" << QByteArray("{}");
}

void HostCommandsTest::badArguments() {
  QFETCH(QString, command);
  QFETCH(QByteArray, args);
  HostFixture f;
  Host& host = f.start();
  settle();
  QSignalSpy spy(&host, &Host::windowOperation);
  Answer a;
  run(host, command, Json::parse(args.toStdString()), a);
  QVERIFY(!a.answeredEarly);
  QVERIFY(!a.result->ok());
  // The wording is left open. The test only asks that there is some message.
  QVERIFY(!a.result->error.isEmpty());
  // Arguments have to be checked before a window is touched, so a refused command reports no
  // operation.
  QCOMPARE(spy.count(), 0);
  // This matters for the save_state rows: a refused save must not leave a file behind.
  QVERIFY(!QFile::exists(f.tmp.path() + "/roaming/com.quillbay.personal/state.json"));
}

void HostCommandsTest::snapshotCommands() {
  HostFixture f;
  Host& host = f.start();
  QString dir = f.tmp.path() + "/roaming/com.quillbay.personal";

  // Nothing has been saved yet. That counts as success with a null value, not as an error, and the
  // data folder exists afterwards.
  Answer a;
  run(host, "load_state", Json::object(), a);
  QVERIFY(!a.answeredEarly);
  QVERIFY(a.result->ok());
  QVERIFY(a.result->value.is_null());
  QVERIFY(QFileInfo(dir).isDir());

  Json save = Json::object();
  // The state is passed as text, and the non-ASCII name in it shows whether the encoding survives.
  save["state"] = "{\"version\":7,\"name\":\"小月\"}";
  run(host, "save_state", save, a);
  QVERIFY(!a.answeredEarly);
  QVERIFY(a.result->ok());
  QVERIFY(a.result->value.is_null());
  // The file is written by the time the command answers.
  QFile file(dir + "/state.json");
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The bytes on disk are the text as given: not reformatted, not wrapped in another layer of
  // JSON, and with the name in plain UTF-8.
  QCOMPARE(file.readAll(), QByteArray("{\"version\":7,\"name\":\"小月\"}"));

  run(host, "load_state", Json::object(), a);
  // Loading gives back one JSON string equal to what was saved, not the parsed object.
  QVERIFY(a.result->value == Json("{\"version\":7,\"name\":\"小月\"}"));
}

// The second column is the name expected after trimming white space at both ends, cutting to 16
// characters and falling back to "Lunobe" when nothing is left.
void HostCommandsTest::displayName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("n");
  QTest::newRow("plain") << "Moon Desk"
                         << "Moon Desk";
  QTest::newRow("only spaces") << "     "
                               << "Lunobe";
  QTest::newRow("empty") << ""
                         << "Lunobe";
  // The cut keeps "a" to "p", the first 16 of 20 letters.
  QTest::newRow("20 letters keep 16") << "abcdefghijklmnopqrst"
                                      << "abcdefghijklmnop";
  QTest::newRow("ideographic spaces trimmed")
      << QString::fromUtf8("\u3000\u3000月光\u3000") << QString::fromUtf8("月光");
  QTest::newRow("inner space kept") << QString::fromUtf8("\u3000月 光\t\n") << QString::fromUtf8("月 光");
  // The ends hold a no-break space, an em space, a paragraph separator, a next-line character and
  // a narrow no-break space. The trim has to know Unicode white space, not just ASCII.
  QTest::newRow("other white space") << QString::fromUtf8("\u00a0\u2003\u2029 x \u0085\u202f") << "x";
  // Unicode does not class U+200B as white space, so it stays and counts as part of the name.
  QTest::newRow("zero-width joiner is not space") << QString::fromUtf8("\u200bx") << QString::fromUtf8("\u200bx");
  // Code points, not UTF-16 units: 17 astral characters keep 16 whole ones.
  QTest::newRow("astral characters")
      << QString::fromUtf8("😀😁😂🤣😃😄😅😆😉😊😋😎😍😘🥰😗😙")
      << QString::fromUtf8("😀😁😂🤣😃😄😅😆😉😊😋😎😍😘🥰😗");
  // The order shows in the result. Trimming first leaves 17 letters, cut to "a" to "p"; cutting
  // first would spend three of the 16 places on spaces and end at "m".
  QTest::newRow("trim before cut") << "   abcdefghijklmnopq   "
                                   << "abcdefghijklmnop";
}

// Each row is checked twice: on the function alone, then through the command, where the titles
// must carry the same normalised name.
void HostCommandsTest::displayName() {
  QFETCH(QString, name);
  QFETCH(QString, n);
  QCOMPARE(normaliseDisplayName(name), n);

  HostFixture f;
  Host& host = f.start();
  QSignalSpy spy(&host, &Host::windowOperation);
  Answer a;
  run(host, "set_display_name", nameArg(name), a);
  QVERIFY(a.result->ok());
  QVERIFY(a.result->value.is_null());
  // Every window is retitled once, in this fixed order.
  QCOMPARE(operations(spy), (QStringList{"main:title", "floating:title", "reminder:title", "companion:title"}));
  QCOMPARE(host.window("main")->title(), n);
  // The small windows add their suffix after the name has been cut, so their titles can be longer
  // than 16 characters.
  QCOMPARE(host.window("floating")->title(), n + QString::fromUtf8(" · 悬浮待办"));
  QCOMPARE(host.window("reminder")->title(), n + QString::fromUtf8(" · 提醒"));
  QCOMPARE(host.window("companion")->title(), n + QString::fromUtf8(" · 桌面伙伴"));
  // The tray keeps the product name whatever display name is set.
  QCOMPARE(host.trayIcon()->toolTip(), QStringLiteral("Lunobe"));
}

// A missing window is passed over here, while the commands in missingWindow() fail on one. The
// windows that exist keep their relative order.
void HostCommandsTest::displayNameSkipsMissingWindows() {
  HostFixture f;
  Host& host = f.start(QStringList{"main", "companion"});
  QSignalSpy spy(&host, &Host::windowOperation);
  Answer a;
  run(host, "set_display_name", nameArg("Desk"), a);
  QVERIFY(a.result->ok());
  QCOMPARE(operations(spy), (QStringList{"main:title", "companion:title"}));
}

// The order of the entries is a contract within these tests too: the other tray tests pick them by
// index, with 1 for floating, 2 for companion and 3 for quit.
void HostCommandsTest::trayMenuEntries() {
  HostFixture f;
  Host& host = f.start();
  QVERIFY(host.trayIcon());
  QCOMPARE(host.trayIcon()->toolTip(), QStringLiteral("Lunobe"));
  QVERIFY(!host.trayIcon()->icon().isNull());
  QCOMPARE(host.trayIcon()->contextMenu(), host.trayMenu());
  QStringList labels, ids;
  for (QAction* a : host.trayMenu()->actions()) {
    QVERIFY(!a->isSeparator());
    QVERIFY(a->isEnabled());
    QVERIFY(a->shortcut().isEmpty());
    labels << a->text();
    ids << a->objectName();
  }
  QCOMPARE(labels, (QStringList{QString::fromUtf8("打开Lunobe"), QString::fromUtf8("显示悬浮待办"),
                                QString::fromUtf8("显示桌面灵宠"), QString::fromUtf8("退出Lunobe")}));
  QCOMPARE(ids, (QStringList{"open", "floating", "companion", "quit"}));
}

void HostCommandsTest::trayFloatingToggles() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* w = host.window("floating");
  QAction* entry = host.trayMenu()->actions().at(1);
  // One spy covers both clicks, so the final list shows that the second one took the hide path.
  QSignalSpy spy(&host, &Host::windowOperation);

  entry->trigger();
  settle();
  QVERIFY(w->isVisible());
  QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow*>(w));
  // Although its label speaks of showing, the entry hides a visible window.
  entry->trigger();
  settle();
  QVERIFY(!w->isVisible());
  QCOMPARE(operations(spy), (QStringList{"floating:show", "floating:focus", "floating:hide"}));
}

// Unlike the floating entry, this one has no focus step, and hiding does not touch the on-top
// flag.
void HostCommandsTest::trayCompanionShowsAndHides() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* w = host.window("companion");
  QAction* entry = host.trayMenu()->actions().at(2);
  QSignalSpy spy(&host, &Host::windowOperation);
  entry->trigger();
  settle();
  QVERIFY(w->isVisible());
  QVERIFY(w->flags() & Qt::WindowStaysOnTopHint);
  entry->trigger();
  settle();
  QVERIFY(!w->isVisible());
  QCOMPARE(operations(spy), (QStringList{"companion:always-on-top", "companion:show", "companion:hide"}));
}

// The reason travels as an int and is cast back in the test. Only Trigger, the plain click, may
// bring the main window up.
void HostCommandsTest::trayClickShowsMain_data() {
  QTest::addColumn<int>("reason");
  QTest::addColumn<bool>("shown");
  QTest::newRow("left click") << int(QSystemTrayIcon::Trigger) << true;
  QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false;
  QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
  QTest::newRow("context menu") << int(QSystemTrayIcon::Context) << false;
}

void HostCommandsTest::trayClickShowsMain() {
  QFETCH(int, reason);
  QFETCH(bool, shown);
  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* main = host.window("main");
  // Minimised and then closed, the window has two states to undo: being shown alone would not be
  // enough if it came back minimised.
  main->setWindowStates(Qt::WindowMinimized);
  main->close();  // the close button: hides
  settle();
  QVERIFY(!main->isVisible());

  // Emitting the signal by hand stands for the click, so the test does not depend on the platform
  // having a tray.
  emit host.trayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));
  settle();
  QCOMPARE(main->isVisible(), shown);
  if (shown) {
    QVERIFY(!(main->windowStates() & Qt::WindowMinimized));
    QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow*>(main));
  }
}

void HostCommandsTest::trayComesAfterMainsFirstFrame() {
  HostFixture f;
  HostOptions o = f.options();
  o.showTray = true;
  Host& host = f.start(o);
  QVERIFY(host.trayIcon());
  // The icon object exists as soon as the host has started but is not shown yet. There must be no
  // settle() before this check, since processing events could let the main window appear.
  QVERIFY(!host.trayIcon()->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(host.window("main")));
  // Polled, because the icon may follow the window's exposure by a few events.
  QTRY_VERIFY(host.trayIcon()->isVisible());
}

void HostCommandsTest::trayQuit() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QSignalSpy quitting(&host, &Host::aboutToQuit);
  // With floating shown, the saved state has to differ from that of a fresh start, where only the
  // user's action makes this window visible.
  host.window("floating")->show();
  settle();
  host.trayMenu()->actions().at(3)->trigger();
  settle();
  // Exactly one signal: quitting must not announce itself twice.
  QCOMPARE(quitting.count(), 1);
  QCOMPARE(f.exitCode, 0);
  // The window state is on disk by then.
  WindowStates s = readWindowStates(host.windowStatePath());
  QVERIFY(s.contains("floating"));
  // Both windows were open when quit was chosen and must be stored as visible. Recording them
  // after they had been closed for the exit would store false.
  QVERIFY(s["floating"].visible);
  QVERIFY(s["main"].visible);
}

void HostCommandsTest::closingMainHidesIt() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* main = host.window("main");
  QVERIFY(main->isVisible());
  host.window("floating")->show();
  settle();
  main->close();
  settle();
  QVERIFY(!main->isVisible());
  QVERIFY(host.window("floating")->isVisible());  // the others stay as they are
  // The exit code is still -1 because no exit took place. trayQuit() sees 0 at this point.
  QCOMPARE(f.exitCode, -1);
  // The window is reusable: the scene survives the close.
  QVERIFY(main->rootObject());
  Answer a;
  run(host, "show_main_window", Json::object(), a);
  QVERIFY(a.result->ok());
  settle();
  QVERIFY(main->isVisible());
}

void HostCommandsTest::closingSmallWindowHidesIt() {
  HostFixture f;
  Host& host = f.start();
  settle();
  QQuickView* w = host.window("reminder");
  Answer a;
  run(host, "toggle_reminder_window", visibleArg(true), a);
  settle();
  QVERIFY(w->isVisible());
  w->close();
  settle();
  QVERIFY(!w->isVisible());
  // Closing hides a small window too. A root object that is still there means its scene was not
  // unloaded.
  QVERIFY(w->rootObject());
}

void HostCommandsTest::bridgeReachesHost() {
  HostFixture f;
  Host& host = f.start();
  settle();
  // The bridge is fetched by window label and reports the same label back, so a view's calls can
  // be tied to its own window.
  HostBridge* b = host.bridge("floating");
  QVERIFY(b);
  QVERIFY(b->desktopMode());
  QCOMPARE(b->windowLabel(), QStringLiteral("floating"));
  QVERIFY(b->showFloatingWindow());
  settle();
  QVERIFY(host.window("floating")->isVisible());
  // Sizes from the view stay within the window's limits.
  b->setFloatingSize("compact");
  settle();
  // The compact size lies just above the floating window's minimum of 320 by 86, so it is applied
  // unchanged.
  QCOMPARE(host.window("floating")->size(), QSize(340, 92));
  // Both values are below the minimum, so 100 by 40 is raised to 320 by 86.
  host.setWindowSize("floating", 100, 40);
  settle();
  QCOMPARE(host.window("floating")->size(), QSize(320, 86));
  // The reminder's minimum and maximum are equal, so whatever is asked for ends at 520 by 380.
  host.setWindowSize("reminder", 1000, 1000);
  QCOMPARE(host.window("reminder")->size(), QSize(520, 380));
  QCOMPARE(host.window("reminder")->minimumSize(), QSize(520, 380));
  QCOMPARE(host.window("reminder")->maximumSize(), QSize(520, 380));

  QVERIFY(!host.isFullScreen("main"));
  host.setFullScreen("main", true);
  QVERIFY(host.isFullScreen("main"));
  // The toggle returns the state it has switched to. Full screen was on from the call above, so
  // the result is false.
  QCOMPARE(host.bridge("main")->toggleFullScreen(), false);
  QVERIFY(!host.isFullScreen("main"));
}

// The tray icon and its menu are widgets and need a full application object, so the guiless main
// used for tests without windows won't do.
QTEST_MAIN(HostCommandsTest)
#include "test_host_commands.moc"
