/*
 * Reads a whole file into memory, with one branch per platform, and renames files out of the way.
 * Both readers fill FileRead alike: a missing path leaves exists false and error empty, while a
 * failure on something present sets both. Bytes may be partial when error is set, so callers need
 * ok() first. moveAside takes its target from asideName.
 */
#include "regular_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <system_error>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lunobe {

#ifdef Q_OS_WIN

FileRead readRegularFile(const QString& path) {
  FileRead out;
  QFileInfo info(path);
  out.exists = info.exists();
  if (!out.exists) return out;
  if (!info.isFile()) {
    out.error = QStringLiteral("not a regular file");
    return out;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    out.error = f.errorString();
    return out;
  }
  out.bytes = f.readAll();
  // readAll cannot report a failure itself, so the error state is checked afterwards.
  if (f.error() != QFileDevice::NoError) out.error = f.errorString();
  out.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  return out;
}

#else

namespace {
QString errnoText(int e) { return QString::fromLocal8Bit(std::generic_category().message(e).c_str()); }
}  // namespace

FileRead readRegularFile(const QString& path) {
  FileRead out;
  const QByteArray name = QFile::encodeName(path);
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved first, because lstat may overwrite errno.
    const int e = errno;
    struct stat st;
    // A link whose target is gone also gives ENOENT; lstat looks at the link itself, so it counts
    // as existing.
    out.exists = e != ENOENT || ::lstat(name.constData(), &st) == 0;
    if (out.exists) out.error = errnoText(e);
    return out;
  }
  out.exists = true;
  struct stat st;
  // Checking the open descriptor, not the path, ensures the file tested is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.error = QStringLiteral("not a regular file");
    ::close(fd);
    return out;
  }
  // For example, 12 s and 345678901 ns give 12345 ms.
  out.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  // Only a size hint: the loop reads until end of file, even if the size changes.
  if (st.st_size > 0) out.bytes.reserve(qsizetype(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.bytes.append(buf, qsizetype(n));
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    out.error = errnoText(errno);
    break;
  }
  ::close(fd);
  return out;
}

#endif

QString asideName(const QString& path) {
  const QString base =
      path + QStringLiteral(".broken-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = base;
  // exists() follows links and is false for a dangling one, so isSymLink() keeps that name from
  // being reused.
  for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
    name = base + QLatin1Char('-') + QString::number(n);
  return name;
}

QString moveAside(const QString& path, QString* error) {
  const QString aside = asideName(path);
  QFile f(path);
  if (!f.rename(aside)) {
    // QFile refuses folders; the system call does not.
    if (!QFileInfo(path).isDir() ||
        ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
      if (error) *error = f.errorString();
      return {};
    }
  }
  return aside;
}

}  // namespace lunobe
