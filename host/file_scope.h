#pragma once
// Which local files the views may load: only regular files under the user's
// audio and music, downloads, documents and desktop folders. Paths are resolved
// to their canonical form first, so neither ".." nor a link can lead out of a
// folder, and a path with a NUL or another control character is refused. The
// folders are resolved at every check, so one made after start counts.
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace lunobe {

class FileScope {
 public:
  // The user's own folders.
  FileScope();
  explicit FileScope(const QStringList& roots);

  // The file's "file://" address, or an empty string when it lies outside
  // every root, does not exist or is not a regular file.
  QString address(const QString& path) const;
  bool allows(const QString& path) const { return !address(path).isEmpty(); }
  QStringList roots() const { return roots_; }

  // Opens a path or an address made by address() for reading, checking again
  // what is actually opened: a regular file inside a root. A file swapped for
  // a link, or a folder swapped for one, since the address was made is refused
  // (null).
  std::unique_ptr<QFile> open(const QString& pathOrAddress) const;

  static QStringList userFolders();

 private:
  // The canonical path when it is a regular file inside a root, else empty.
  QString resolve(const QString& path) const;
  bool inside(const QString& canonical) const;

  QStringList roots_;  // absolute, as given
};

}  // namespace lunobe
