/*
 * Decides whether a path lies in one of the root folders, and opens it if so. resolve() is the
 * common gate: it turns a path into its canonical form and gives an empty string for a refusal.
 * address() and open() both pass through it, and open() checks again once the file is open, since
 * the path may have changed in between.
 */
#include "file_scope.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lunobe {
namespace {

bool hasControlCharacter(const QString& path) {
  for (QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

}  // namespace

QStringList FileScope::userFolders() {
  QStringList out;
  // Audio and music are one folder on every desktop system Qt knows.
  for (auto loc : {QStandardPaths::MusicLocation, QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation,
                   QStandardPaths::DesktopLocation}) {
    QString p = QStandardPaths::writableLocation(loc);
    if (!p.isEmpty()) out << p;
  }
  return out;
}

FileScope::FileScope() : FileScope(userFolders()) {}

FileScope::FileScope(const QStringList& roots) {
  for (const QString& r : roots) {
    if (r.isEmpty() || hasControlCharacter(r)) continue;
    // Cleaned so that "/a/b/../c" and "/a/c" count as one root. Links are left alone until
    // inside() resolves them.
    QString a = QDir::cleanPath(QDir(r).absolutePath());
    if (!roots_.contains(a)) roots_ << a;
  }
}

// Compares text only, so `c` must already be canonical.
bool FileScope::inside(const QString& c) const {
#ifdef Q_OS_WIN
  const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
  const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
  for (const QString& r : roots_) {
    // A folder made (or linked) since start counts: it is resolved now.
    const QString root = QFileInfo(r).canonicalFilePath();
    // A root that does not exist resolves to an empty string; without this skip its prefix would
    // be "/" and match every absolute path.
    if (root.isEmpty()) continue;
    // The closing slash keeps root "/home/u/Music" from matching "/home/u/Music2/a.mp3".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (c.startsWith(prefix, cs) && c.size() > prefix.size()) return true;
  }
  return false;
}

QString FileScope::resolve(const QString& path) const {
  if (path.isEmpty() || hasControlCharacter(path)) return {};
  QFileInfo info(path);
  const QString c = info.canonicalFilePath();
  if (c.isEmpty() || !QFileInfo(c).isFile() || !inside(c)) return {};
  return c;
}

QString FileScope::address(const QString& path) const {
  const QString c = resolve(path);
  if (c.isEmpty()) return {};
  // Encoded so that characters such as '#' or a space survive; open() undoes it with
  // toLocalFile().
  return QUrl::fromLocalFile(c).toString(QUrl::FullyEncoded);
}

std::unique_ptr<QFile> FileScope::open(const QString& pathOrAddress) const {
  QString path = pathOrAddress;
  if (pathOrAddress.startsWith(QLatin1String("file:"))) path = QUrl(pathOrAddress).toLocalFile();
  const QString c = resolve(path);
  if (c.isEmpty()) return nullptr;
  auto file = std::make_unique<QFile>();
#ifdef Q_OS_WIN
  file->setFileName(c);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  // The name must still resolve to itself after opening, or the file is refused.
  if (resolve(c) != c) return nullptr;
#else
  // The last part is not followed, and what was opened is checked, not its name.
  int fd = ::open(QFile::encodeName(c).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
#ifdef Q_OS_LINUX
  if (ok) {
    // This link names the file actually opened, so a parent folder swapped after resolve() shows
    // up here.
    const QString opened = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    ok = !opened.isEmpty() && inside(opened);
  }
#endif
  // Non-blocking mode was wanted only for the open; reads use the normal mode.
  if (ok) ok = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
  // On success the QFile owns the descriptor and closes it; until then this function must.
  if (!ok || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return nullptr;
  }
#endif
  return file;
}

}  // namespace lunobe
