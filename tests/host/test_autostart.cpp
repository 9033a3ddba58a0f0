// Starting with the desktop: the login entry that --autostart writes and
// removes, the command line, and the start in the tray that the entry asks for.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "autostart.h"
#include "command_line.h"
#include "host_fixture.h"

using namespace lunobe;
using namespace lunobe::test;

namespace {

// Tests the login entry from its text up to the start it causes. The entry functions find their
// folder through environment variables, so the tests point LUNOBE_HOME, XDG_CONFIG_HOME or PATH at
// temporary folders with ScopedEnv, which puts the old values back when its scope ends. File
// helpers plant entries and read back what setAutostart wrote, tables cover quoting and argument
// parsing, and the last test starts a whole host hidden and opens it from the tray.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns only from this helper, so the caller's
// next lines still run.
void writeFile(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The value of `key` in an entry's text.
QString entryValue(const QString& text, const QString& key) {
  // The equals sign is part of the match, so a longer key with the same beginning is not taken.
  // The first match wins, whatever group it is in.
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
  return {};
}

// Sets an environment variable for one scope.
struct ScopedEnv {
  QByteArray name, old;
  bool had;
  // The old value is read in the initializer list, before the body changes the variable. A null
  // value means unset, which differs from setting an empty string.
  ScopedEnv(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
    if (value.isNull())
      qunsetenv(n);
    else
      qputenv(n, value);
  }
  // Runs on an early return from a failed check too, so one test's folders do not leak into the
  // next.
  ~ScopedEnv() {
    if (had)
      qputenv(name.constData(), old);
    else
      qunsetenv(name.constData());
  }
};

}  // namespace

class AutostartTest : public QObject {
  Q_OBJECT
 private slots:
  void folderFollowsHomeAndConfig();
  void onAndOffAreIdempotent();
  void theDesktopsOwnSwitchCounts();
  void commandNamesTheProgram();
  void unwritableFolderFails();
  void execQuoting_data();
  void execQuoting();
  void entryEscapes();
  void commandLine_data();
  void commandLine();
  void hiddenStartShowsOnlyTheTray();
};

// LUNOBE_HOME takes the place of the configuration folder and wins when set; without it the entry
// goes under XDG_CONFIG_HOME.
void AutostartTest::folderFollowsHomeAndConfig() {
  QTemporaryDir tmp;
  {
    ScopedEnv home("LUNOBE_HOME", tmp.path().toUtf8());
    QCOMPARE(autostartEntryPath(), tmp.path() + "/autostart/com.quillbay.personal.desktop");
  }
  // The null array unsets the variable, so the second lookup cannot see a value from the
  // surrounding environment.
  ScopedEnv home("LUNOBE_HOME", QByteArray());
  ScopedEnv config("XDG_CONFIG_HOME", (tmp.path() + "/cfg").toUtf8());
  QCOMPARE(autostartEntryPath(), tmp.path() + "/cfg/autostart/com.quillbay.personal.desktop");
}

void AutostartTest::onAndOffAreIdempotent() {
  QTemporaryDir tmp;
  ScopedEnv home("LUNOBE_HOME", tmp.path().toUtf8());
  const QString path = autostartEntryPath();
  QVERIFY(!autostartEnabled());

  QString error;
  QVERIFY2(setAutostart(true, &error), qPrintable(error));
  QVERIFY(autostartEnabled());
  const QByteArray first = readAll(path);
  const QString exec = entryValue(QString::fromUtf8(first), "Exec");
  // The flag is what makes a login start stay in the tray.
  QVERIFY2(exec.endsWith(" --hidden"), qPrintable(exec));
  // Switched on again: the same file, not even rewritten.
  const QDateTime written = QFileInfo(path).lastModified();
  QFile::setPermissions(path, QFile::ReadOwner);  // a rewrite would replace it with a writable file
  QVERIFY2(setAutostart(true, &error), qPrintable(error));
  QCOMPARE(readAll(path), first);
  QCOMPARE(QFileInfo(path).lastModified(), written);
  // The write bit is still off, which shows that the file was not replaced even where time stamps
  // are too coarse to tell.
  QCOMPARE(QFileInfo(path).permissions() & QFile::WriteOwner, QFileDevice::Permissions());
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

  QVERIFY2(setAutostart(false, &error), qPrintable(error));
  QVERIFY(!QFileInfo::exists(path));
  QVERIFY(!autostartEnabled());
  // Switching off with no entry present is a success, not an error about a missing file.
  QVERIFY2(setAutostart(false, &error), qPrintable(error));
  QVERIFY(!QFileInfo::exists(path));
}

void AutostartTest::theDesktopsOwnSwitchCounts() {
  QTemporaryDir tmp;
  ScopedEnv home("LUNOBE_HOME", tmp.path().toUtf8());
  const QString path = autostartEntryPath();
  // Each entry still has a usable Exec line but is switched off by one key, so the file's presence
  // alone does not mean enabled.
  const QByteArray cases[] = {
      "[Desktop Entry]\nType=Application\nExec=lunobe --hidden\nHidden=true\n",
      "[Desktop Entry]\nType=Application\nExec=lunobe --hidden\nX-GNOME-Autostart-enabled=false\n",
  };
  for (const QByteArray& text : cases) {
    writeFile(path, text);
    QVERIFY2(!autostartEnabled(), text.constData());
    // Switching on writes an entry that runs again.
    QVERIFY(setAutostart(true));
    QVERIFY(autostartEnabled());
    // Here "on" has to rewrite the file although one exists; the shortcut for an unchanged entry
    // must not apply.
    QVERIFY(readAll(path) != text);
  }
  // The same keys in another group do not switch the entry off.
  writeFile(path, "[Desktop Entry]\nType=Application\nExec=lunobe --hidden\n\n[Desktop Action x]\nHidden=true\n");
  // Reading the keys has to follow group headers: Hidden=true counts in [Desktop Entry] and not in
  // the action's group below it.
  QVERIFY(autostartEnabled());
}

void AutostartTest::commandNamesTheProgram() {
  // Not on PATH: the full path of the running program.
  QTemporaryDir bin;
  {
    // PATH holds just this empty folder, so a copy installed on the machine cannot be found.
    ScopedEnv path("PATH", bin.path().toUtf8());
    QCOMPARE(autostartCommand(), QStringList({QCoreApplication::applicationFilePath(), "--hidden"}));
  }
  // What PATH finds as "lunobe" is this program: its short name.
  QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), bin.path() + "/lunobe"));
  {
    ScopedEnv path("PATH", bin.path().toUtf8());
    // The link has another path than the running program but leads to the same file, so the
    // comparison must follow links.
    QCOMPARE(autostartCommand(), QStringList({"lunobe", "--hidden"}));
  }
  // Another program of that name: the full path again.
  QVERIFY(QFile::remove(bin.path() + "/lunobe"));
  writeFile(bin.path() + "/lunobe", "#!/bin/sh\n");
  // Without the execute bit a PATH search would pass over the file, and this would only repeat the
  // not-found case.
  QFile::setPermissions(bin.path() + "/lunobe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ScopedEnv path("PATH", bin.path().toUtf8());
  QCOMPARE(autostartCommand().first(), QCoreApplication::applicationFilePath());
}

void AutostartTest::unwritableFolderFails() {
  QTemporaryDir tmp;
  // A plain file in the folder's place stops its creation even for a user whom permission bits
  // would not stop.
  writeFile(tmp.path() + "/autostart", "a file where the folder should be");
  ScopedEnv home("LUNOBE_HOME", tmp.path().toUtf8());
  QString error;
  QVERIFY(!setAutostart(true, &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!autostartEnabled());
}

// An argument is quoted only if it holds a reserved character. Inside the quotes a backslash goes
// before a double quote, backtick, dollar sign or backslash, so /opt/a\b becomes "/opt/a\\b". A
// space, single quote or semicolon needs the quotes but no backslash, and Chinese letters need
// neither.
void AutostartTest::execQuoting_data() {
  QTest::addColumn<QString>("arg");
  QTest::addColumn<QString>("quoted");
  QTest::newRow("plain") << "/usr/bin/lunobe"
                         << "/usr/bin/lunobe";
  QTest::newRow("flag") << "--hidden"
                        << "--hidden";
  QTest::newRow("space") << "/home/a b/lunobe"
                         << "\"/home/a b/lunobe\"";
  QTest::newRow("dollar") << "/opt/$HOME/lunobe"
                          << "\"/opt/\\$HOME/lunobe\"";
  QTest::newRow("double quote") << "/opt/\"x\"/lunobe"
                                << "\"/opt/\\\"x\\\"/lunobe\"";
  QTest::newRow("backtick") << "/opt/`id`"
                            << "\"/opt/\\`id\\`\"";
  QTest::newRow("backslash") << "/opt/a\\b"
                             << "\"/opt/a\\\\b\"";
  QTest::newRow("single quote") << "/opt/it's"
                                << "\"/opt/it's\"";
  QTest::newRow("semicolon") << "/opt/a;b"
                             << "\"/opt/a;b\"";
  QTest::newRow("Chinese") << "/home/用户/lunobe"
                           << "/home/用户/lunobe";
  // An empty argument must become a pair of quotes, or it would vanish from the command line.
  QTest::newRow("empty") << ""
                         << "\"\"";
}

void AutostartTest::execQuoting() {
  QFETCH(QString, arg);
  QFETCH(QString, quoted);
  QCOMPARE(execQuoted(arg), quoted);
}

void AutostartTest::entryEscapes() {
  // The value's own escaping comes on top of the quoting: one backslash in
  // the path is four in Exec and two in TryExec; a percent sign is doubled.
  const QString text = autostartEntryText({"/opt/a\\b/50%/lunobe", "--hidden"});
  QCOMPARE(entryValue(text, "Exec"), QStringLiteral("\"/opt/a\\\\\\\\b/50%%/lunobe\" --hidden"));
  // TryExec holds a bare path, not a command line: no quotes, and its percent sign stays single.
  QCOMPARE(entryValue(text, "TryExec"), QStringLiteral("/opt/a\\\\b/50%/lunobe"));
  // The desktop's own validator reads it as we mean it.
  const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
  // The validator is optional; where it is not installed this part is passed over.
  if (!validate.isEmpty()) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/com.quillbay.personal.desktop";
    writeFile(path, autostartEntryText({"/opt/a\\b c/$x/\"q\"/`id`/50%/lunobe", "--hidden"}).toUtf8());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(validate, {path});
    QVERIFY(p.waitForFinished(20000));
    // Output and errors are merged and must be empty, so a mere warning fails the test even with
    // exit code 0.
    QCOMPARE(p.readAll(), QByteArray());
    QCOMPARE(p.exitCode(), 0);
  }
  // A line break would end the value: no entry at all.
  QVERIFY(autostartEntryText({"/opt/a\nExec=rm", "--hidden"}).isEmpty());
}

void AutostartTest::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<bool>("hidden");
  QTest::addColumn<int>("autostart");  // -1 none, 0 off, 1 on
  QTest::addColumn<bool>("error");
  QTest::newRow("none") << QStringList{} << false << -1 << false;
  QTest::newRow("hidden") << QStringList{"--hidden"} << true << -1 << false;
  // Options this parser does not know are no error, so Qt's can stand in the same list.
  QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "--hidden"} << true << -1 << false;
  QTest::newRow("on") << QStringList{"--autostart", "on"} << false << 1 << false;
  QTest::newRow("off, one word") << QStringList{"--autostart=off"} << false << 0 << false;
  QTest::newRow("no value") << QStringList{"--autostart"} << false << -1 << true;
  QTest::newRow("wrong value") << QStringList{"--autostart", "yes"} << false << -1 << true;
  // A following option is not swallowed as the value: this is an error, not a hidden start.
  QTest::newRow("value is not the next option") << QStringList{"--autostart", "--hidden"} << false << -1 << true;
}

void AutostartTest::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(bool, hidden);
  QFETCH(int, autostart);
  QFETCH(bool, error);
  const CommandLine cli = parseCommandLine(args);
  QCOMPARE(cli.error.isEmpty(), !error);
  // After an error the other fields are not looked at, so false and -1 in those rows only fill the
  // columns.
  if (error) return;
  QCOMPARE(cli.hidden, hidden);
  // Maps the optional to the table's numbers, keeping "not given" at -1 apart from an explicit
  // "off" at 0.
  QCOMPARE(cli.autostart.has_value() ? int(*cli.autostart) : -1, autostart);
}

void AutostartTest::hiddenStartShowsOnlyTheTray() {
  HostFixture f;
  HostOptions o = f.options();
  o.startHidden = true;
  Host& host = f.start(std::move(o));
  // Window operations are posted, so a window shown by mistake would only turn up after these
  // turns of the event loop.
  settle();
  QVERIFY(host.trayIcon());
  for (const char* label : {"main", "floating", "reminder", "companion"}) QVERIFY(!host.window(label)->isVisible());
  // Main's root is there (it carries the standing duties); its view waits.
  QVERIFY(host.root("main"));
  QVERIFY(!host.sceneBuilt("main"));

  host.trayEntry("open");
  // Polls, because the window may be shown on a later turn than the tray call.
  QTRY_VERIFY(host.window("main")->isVisible());
  // Opening has to build the scene that the hidden start put off, so the window does not come up
  // empty.
  QVERIFY(host.sceneBuilt("main"));
  QVERIFY(host.window("main")->rootObject());
}

QTEST_MAIN(AutostartTest)
#include "test_autostart.moc"
