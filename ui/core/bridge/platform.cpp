/*
 * Names the folders the views use, saves text under a free file name and passes notifications on
 * to whichever function was installed. The home folder is read from the environment on each call
 * and, when set, decides where downloads go. The data folder is a plain string that starts with a
 * default text. The notifier is shared state, reached only with its mutex held.
 */
#include "platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

namespace lunobe {
namespace {
QMutex gNotifierMutex;
Notifier& notifier() {
  static Notifier n;
  return n;
}
}  // namespace

QString lunobeHome() {
  const QString home = qEnvironmentVariable("LUNOBE_HOME");
  // The empty test comes first because QDir takes an empty path as the current directory.
  return home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath());
}

namespace {
QString& shownDataFolder() {
  static QString folder = QStringLiteral("%APPDATA%\\com.quillbay.personal");
  return folder;
}
}  // namespace

QString dataFolder() { return shownDataFolder(); }

void setDataFolder(const QString& folder) {
  if (!folder.isEmpty()) shownDataFolder() = folder;
}

QString downloadsDir() {
  const QString home = lunobeHome();
  if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("Downloads"));
  QString d = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return d.isEmpty() ? QDir::homePath() : d;
}

QString saveTextAsFile(const QString& name, const std::string& text, QString* error) {
  QDir dir(downloadsDir());
  if (!dir.mkpath(QStringLiteral("."))) {
    if (error) *error = QStringLiteral("cannot create ") + dir.path();
    return {};
  }
  // The name comes from the user (display name, note title): keep it a plain file name.
  QString safe = name;
  // Separators, colons and control characters become underscores, so "a/b:c" is saved as "a_b_c"
  // and cannot reach another folder.
  for (QChar& c : safe)
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) c = '_';
  if (safe.isEmpty() || safe == "." || safe == "..") safe = QStringLiteral("download");
  QFileInfo fi(safe);
  // The split is at the last dot: "a.tar.gz" gives "a.tar" and "gz", so its second copy is "a.tar
  // (1).gz".
  QString base = fi.completeBaseName(), ext = fi.suffix();
  // A name such as ".env" has nothing before its last dot; the whole name becomes the base, giving
  // ".env (1)".
  if (base.isEmpty()) {
    base = safe;
    ext.clear();
  }
  for (int n = 0; n < 10000; ++n) {
    QString candidate = n == 0 ? safe : base + QStringLiteral(" (%1)").arg(n) + (ext.isEmpty() ? QString() : "." + ext);
    QString path = dir.filePath(candidate);
    QFile f(path);
    // NewOnly refuses an existing file, so two saves never overwrite each other.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // Only a taken name moves on to the next number; any other failure ends the search at once.
      if (QFileInfo::exists(path)) continue;
      if (error) *error = f.errorString();
      return {};
    }
    if (f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !f.flush()) {
      // The message is read before close(), which can reset it; the partly written file is then
      // removed.
      if (error) *error = f.errorString();
      f.close();
      f.remove();
      return {};
    }
    f.close();
    return path;
  }
  if (error) *error = QStringLiteral("no free file name");
  return {};
}

void setNotifier(Notifier n) {
  QMutexLocker lock(&gNotifierMutex);
  notifier() = std::move(n);
}

bool notificationsAvailable() {
  QMutexLocker lock(&gNotifierMutex);
  return static_cast<bool>(notifier());
}

void showSystemNotification(const QString& title, const QString& body) {
  Notifier n;
  {
    // The notifier is copied under the lock and called after it is released, so one that calls
    // setNotifier() itself does not deadlock.
    QMutexLocker lock(&gNotifierMutex);
    n = notifier();
  }
  if (n)
    n(title, body);
  else
    qInfo().noquote() << "notification:" << title << body;
}

}  // namespace lunobe
