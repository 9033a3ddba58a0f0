/*
 * Writes files so that a crash leaves either the old contents or the new ones under the final
 * name. replaceFileContents joins the two steps: the bytes are forced to the disk under a
 * temporary name, then that name is moved over the real one. Failures travel up as text, with an
 * empty string for success, so callers test isEmpty().
 */
#include "durable_file.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lunobe {
namespace {

std::filesystem::path fsPath(const QString& p) {
#ifdef Q_OS_WIN
  return std::filesystem::path(QDir::toNativeSeparators(p).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

QString describe(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

#ifdef Q_OS_WIN
// Call it straight after the failing call: a CloseHandle in between could change the code it
// reads.
QString lastError() { return describe(std::error_code(int(GetLastError()), std::system_category())); }
std::wstring native(const QString& p) { return QDir::toNativeSeparators(p).toStdWString(); }
#else
// Reads errno, so it must run before ::close, which may overwrite it.
QString lastError() { return describe(std::error_code(errno, std::generic_category())); }
#endif

}  // namespace

QString makeDirectories(const QString& dir) {
  // With an error_code passed in, a file system failure is returned and not thrown.
  std::error_code ec;
  std::filesystem::create_directories(fsPath(dir), ec);
  if (ec) return describe(ec);
  // create_directories reports success for an existing non-folder on some systems.
  if (!QFileInfo(dir).isDir()) return describe(std::make_error_code(std::errc::not_a_directory));
  return {};
}

#ifdef Q_OS_WIN

QString writeFileDurably(const QString& path, const QByteArray& bytes, std::optional<qint64> modifiedMs) {
  // Share mode 0 keeps others from opening the file while it is being written.
  HANDLE h =
      CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return QStringLiteral("not a regular file");
  }
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    // WriteFile takes a 32-bit length, so larger data goes in pieces of at most 1 GiB: 2.5 GiB is
    // asked for as 1, 1 and 0.5.
    DWORD chunk = DWORD(qMin<qint64>(left, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(h, data, chunk, &written, nullptr)) {
      QString e = lastError();
      CloseHandle(h);
      return e;
    }
    data += written;
    left -= written;
  }
  // Set after the last write, since a later write would move the time on.
  if (modifiedMs) {
    // FILETIME counts 100 ns steps from 1601.
    ULONGLONG t = (ULONGLONG(*modifiedMs) + 11644473600000ULL) * 10000ULL;
    FILETIME ft{DWORD(t & 0xFFFFFFFF), DWORD(t >> 32)};
    SetFileTime(h, nullptr, nullptr, &ft);
  }
  if (!FlushFileBuffers(h)) {
    QString e = lastError();
    CloseHandle(h);
    return e;
  }
  if (!CloseHandle(h)) return lastError();
  return {};
}

QString replaceFile(const QString& from, const QString& to) {
  if (!MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  return {};
}

#else

QString writeFileDurably(const QString& path, const QByteArray& bytes, std::optional<qint64> modifiedMs) {
  QByteArray name = QFile::encodeName(path);
  // Non-blocking: a FIFO in the file's place would otherwise wait for a reader.
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return lastError();
  struct stat st;
  // Looks at the open descriptor, not the path, so the answer is about the very file that will be
  // written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return QStringLiteral("not a regular file");
  }
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    // A write may take fewer bytes than asked; the loop goes on from where it stopped.
    ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0) {
      // Interrupted before anything was written: the same range is tried again.
      if (errno == EINTR) continue;
      QString e = lastError();
      ::close(fd);
      return e;
    }
    data += n;
    left -= n;
  }
  if (modifiedMs) {
    // The first entry is the access time, the second the modification time: 1500 ms becomes 1 s
    // and 500000000 ns.
    const struct timespec times[2] = {{0, UTIME_NOW}, {time_t(*modifiedMs / 1000), long(*modifiedMs % 1000) * 1000000}};
    ::futimens(fd, times);
  }
  if (::fsync(fd) != 0) {
    QString e = lastError();
    ::close(fd);
    return e;
  }
  if (::close(fd) != 0) return lastError();
  return {};
}

QString replaceFile(const QString& from, const QString& to) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return lastError();
  // The rename itself lives in the folder; sync it so it survives a power cut.
  QByteArray dir = QFile::encodeName(QFileInfo(to).absolutePath());
  // The rename has already taken effect, so a folder that cannot be opened does not turn the
  // result into an error.
  int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

#endif

QString replaceFileContents(const QString& path, const QString& tmpPath, const QByteArray& bytes,
                            std::optional<qint64> modifiedMs) {
  // tmpPath must be on the same file system as path, because neither branch of replaceFile moves
  // across them. When this write fails, path is untouched.
  QString e = writeFileDurably(tmpPath, bytes, modifiedMs);
  if (!e.isEmpty()) return e;
  return replaceFile(tmpPath, path);
}

}  // namespace lunobe
