/*
 * Switches starting at sign-in on and off and tells whether it is on. On Windows, with no home
 * folder of its own set, this is a value under the user's Run key; otherwise it is a desktop entry
 * file. For the file, the command is quoted argument by argument, put into the entry's text and
 * written only if it differs from what is there. Reading the state uses the same choice of place
 * as writing it.
 */
#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

#include "platform.h"

namespace lunobe {
namespace {

// Named as the program's desktop entry, so a desktop that lists both knows
// they are one program.
constexpr char kEntryName[] = "com.quillbay.personal.desktop";
constexpr char kHiddenFlag[] = "--hidden";

#ifdef Q_OS_WIN
// Windows starts what the user's Run key names at sign-in.
constexpr char kRunKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValue[] = "com.quillbay.personal";
// With a home folder set, Windows uses the entry file too, and the user's Run key stays as it is.
bool useRunKey() { return lunobeHome().isEmpty(); }
#endif

// A line break inside a value would end it and start a new line of the entry, so
// autostartEntryText refuses such arguments.
bool hasControlCharacter(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

// A desktop entry's string value: a backslash is written twice.
QString entryString(QString s) { return s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")); }

// The lines of the entry's main group, as key and value.
QList<std::pair<QString, QString>> mainGroup(const QString& path) {
  QList<std::pair<QString, QString>> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  bool inMain = false;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Each group header sets this anew, so keys of other groups are left out.
      inMain = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // An index of 0 means an empty key and -1 no equals sign; both lines are skipped.
    if (!inMain || line.startsWith(QLatin1Char('#')) || eq <= 0) continue;
    out.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
  }
  return out;
}

}  // namespace

// Empty when the system names no configuration folder; autostartEntryPath passes that on and its
// callers test for it.
QString autostartDir() {
  const QString home = lunobeHome();
  if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("autostart"));
  // $XDG_CONFIG_HOME, or ~/.config.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("autostart"));
}

QString autostartEntryPath() {
  const QString dir = autostartDir();
  return dir.isEmpty() ? QString() : QDir(dir).filePath(QLatin1String(kEntryName));
}

QStringList autostartCommand() {
  // On Linux the resolved executable, not a link to it.
  const QString self = QCoreApplication::applicationFilePath();
  QString program = self;
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("lunobe"));
  // Canonical paths are compared, so a link on PATH that leads to this executable counts as this
  // program. Another copy found there does not, and the full path is kept.
  if (!onPath.isEmpty() && !self.isEmpty() &&
      QFileInfo(onPath).canonicalFilePath() == QFileInfo(self).canonicalFilePath())
    program = QStringLiteral("lunobe");
  return {program, QLatin1String(kHiddenFlag)};
}

// An argument /opt/my app/$x becomes "/opt/my app/\$x". An empty argument becomes a pair of
// quotes, since otherwise it would vanish from the command.
QString execQuoted(const QString& arg) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool plain = !arg.isEmpty();
  for (QChar c : arg)
    if (reserved.contains(c)) plain = false;
  if (plain) return arg;
  QString out = QStringLiteral("\"");
  for (QChar c : arg) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      out += QLatin1Char('\\');
    out += c;
  }
  return out + QLatin1Char('"');
}

QString autostartEntryText(const QStringList& command) {
  if (command.isEmpty()) return {};
  QStringList quoted;
  for (const QString& arg : command) {
    if (hasControlCharacter(arg)) return {};
    quoted << execQuoted(arg);
  }
  // A literal percent sign is doubled: the rest would read as field codes.
  const QString exec = quoted.join(QLatin1Char(' ')).replace(QLatin1Char('%'), QStringLiteral("%%"));
  // TryExec takes the bare path with only the value's escaping, while Exec has been through
  // execQuoted first. One backslash in the program's path is therefore two in TryExec and four in
  // Exec. Both markers are filled in one call, so a percent sign and digit within the path are not
  // taken for a marker.
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Lunobe\n"
             "Comment=Starts Lunobe in the system tray\n"
             "Comment[zh_CN]=登录后在系统托盘中启动Lunobe\n"
             "Icon=com.quillbay.personal\n"
             "TryExec=%1\n"
             "Exec=%2\n"
             "Terminal=false\n"
             "StartupNotify=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(entryString(command.first()), entryString(exec));
}

bool autostartEnabled() {
#ifdef Q_OS_WIN
  if (useRunKey()) return QSettings(QLatin1String(kRunKey), QSettings::NativeFormat).contains(QLatin1String(kRunValue));
#endif
  const QString path = autostartEntryPath();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  // One of these keys is enough to switch the entry off; without them it counts as on.
  for (const auto& [key, value] : mainGroup(path)) {
    if (key == QLatin1String("Hidden") && value == QLatin1String("true")) return false;
    if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")) return false;
  }
  return true;
}

bool setAutostart(bool on, QString* error) {
  // Returns false, so a failing step can report and return in one expression.
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
#ifdef Q_OS_WIN
  if (useRunKey()) {
    QSettings run(QLatin1String(kRunKey), QSettings::NativeFormat);
    // The path stands in quotes so that a space in it does not split the command.
    if (on)
      run.setValue(QLatin1String(kRunValue), QLatin1Char('"') +
                                                 QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) +
                                                 QStringLiteral("\" ") + QLatin1String(kHiddenFlag));
    else
      run.remove(QLatin1String(kRunValue));
    // Writes the change out now, so the status below tells how it went.
    run.sync();
    return run.status() == QSettings::NoError || fail(QStringLiteral("the Run key could not be written"));
  }
#endif
  const QString path = autostartEntryPath();
  if (path.isEmpty()) return fail(QStringLiteral("this system has no configuration folder"));

  if (!on) {
    // exists() follows links and is false for one whose target is gone; the second test finds such
    // a link so that it is removed as well.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
    QFile f(path);
    return f.remove() || fail(QStringLiteral("cannot remove %1: %2").arg(path, f.errorString()));
  }

  const QString text = autostartEntryText(autostartCommand());
  if (text.isEmpty()) return fail(QStringLiteral("the program's path cannot be written into an autostart entry"));
  const QByteArray bytes = text.toUtf8();
  {
    // An entry that already has these bytes is left alone. The block closes the file before it is
    // replaced below.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return true;
  }
  if (!QDir().mkpath(autostartDir())) return fail(QStringLiteral("cannot create %1").arg(autostartDir()));
  // The text goes to a temporary file that takes the entry's place on commit, so a failed write
  // leaves the old entry whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    return fail(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
  return true;
}

}  // namespace lunobe
