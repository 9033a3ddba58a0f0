/*
 * Builds the host's data folders and database path as strings and creates none of them. A
 * non-empty lunobeHome() stands in for the system lookup for both roots. An empty root stays empty
 * all the way to storeDatabasePath(), so callers can test the result.
 */
#include "paths.h"

#include <QDir>
#include <QStandardPaths>

#include "platform.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace lunobe {
namespace {

enum class Root { Roaming, Local };

QString systemRoot(Root which) {
#ifdef Q_OS_WIN
  PWSTR raw = nullptr;
  const KNOWNFOLDERID& id = which == Root::Roaming ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData;
  QString out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw)) && raw)
    out = QDir::fromNativeSeparators(QString::fromWCharArray(raw));
  // The buffer is the caller's to free even when the call fails; CoTaskMemFree accepts null.
  CoTaskMemFree(raw);
  return out;
#else
  Q_UNUSED(which);
  // $XDG_DATA_HOME, or ~/.local/share.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString rootOf(Root which) {
  const QString home = lunobeHome();
  return home.isEmpty() ? systemRoot(which) : home;
}

QString underRoot(Root which) {
  QString root = rootOf(which);
  // Without this test an empty root would give a folder directly under "/".
  if (root.isEmpty()) return {};
  return QDir::cleanPath(root + QLatin1Char('/') + QLatin1String(kAppIdentifier));
}

}  // namespace

QString snapshotDir() { return underRoot(Root::Roaming); }
QString localDataDir() { return underRoot(Root::Local); }

QString storeDatabasePath() {
  QString dir = localDataDir();
  return dir.isEmpty() ? QString() : dir + QStringLiteral("/store.sqlite3");
}

}  // namespace lunobe
