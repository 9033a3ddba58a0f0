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
QString lastError() { return describe(std::error_code(int(GetLastError()), std::system_category())); }
std::wstring native(const QString& p) { return QDir::toNativeSeparators(p).toStdWString(); }
#else
QString lastError() { return describe(std::error_code(errno, std::generic_category())); }
#endif

}  // namespace

QString makeDirectories(const QString& dir) {
  std::error_code ec;
  std::filesystem::create_directories(fsPath(dir), ec);
  if (ec) return describe(ec);
  // create_directories reports success for an existing non-folder on some systems.
  if (!QFileInfo(dir).isDir()) return describe(std::make_error_code(std::errc::not_a_directory));
  return {};
}

#ifdef Q_OS_WIN

QString writeFileDurably(const QString& path, const QByteArray& bytes) {
  HANDLE h = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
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
  if (!FlushFileBuffers(h)) {
    QString e = lastError();
    CloseHandle(h);
    return e;
  }
  if (!CloseHandle(h)) return lastError();
  return {};
}

QString replaceFile(const QString& from, const QString& to) {
  if (!MoveFileExW(native(from).c_str(), native(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  return {};
}

#else

QString writeFileDurably(const QString& path, const QByteArray& bytes) {
  QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return lastError();
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      QString e = lastError();
      ::close(fd);
      return e;
    }
    data += n;
    left -= n;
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
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return lastError();
  // The rename itself lives in the folder; sync it so it survives a power cut.
  QByteArray dir = QFile::encodeName(QFileInfo(to).absolutePath());
  int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

#endif

QString replaceFileContents(const QString& path, const QString& tmpPath, const QByteArray& bytes) {
  QString e = writeFileDurably(tmpPath, bytes);
  if (!e.isEmpty()) return e;
  return replaceFile(tmpPath, path);
}

}  // namespace lunobe
