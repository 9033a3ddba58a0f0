#pragma once
// Reading files that come from outside without being held up by them: only a
// regular file is read (a FIFO, a device or a folder in its place answers at
// once with an error), and an unreadable file is kept aside, never destroyed.
#include <QByteArray>
#include <QString>

namespace lunobe {

struct FileRead {
  bool exists = false;  // something is there (a regular file or not)
  QByteArray bytes;
  qint64 modifiedMs = 0;  // its last change, ms since the epoch
  QString error;          // empty when it was read
  bool ok() const { return exists && error.isEmpty(); }
};

// The whole file, when `path` names a regular file (links followed).
FileRead readRegularFile(const QString& path);

// A free name beside `path` for a file kept aside: "<path>.broken-<local
// date and time>", with "-1", "-2"… when that is taken.
QString asideName(const QString& path);

// Renames the file (whatever it is) to asideName(path); the new name, or
// empty with `error` set.
QString moveAside(const QString& path, QString* error = nullptr);

}  // namespace lunobe
