#pragma once
// Which local files the views may load: only files under the user's audio and
// music, downloads, documents and desktop folders. Paths are resolved to their
// canonical form first, so neither ".." nor a link can lead out of a folder.
#include <QString>
#include <QStringList>

namespace lunobe {

class FileScope {
 public:
  // The user's own folders.
  FileScope();
  explicit FileScope(const QStringList& roots);

  // The file's "file://" address, or an empty string when it lies outside
  // every root (or does not exist).
  QString address(const QString& path) const;
  bool allows(const QString& path) const { return !address(path).isEmpty(); }
  QStringList roots() const { return roots_; }

  static QStringList userFolders();

 private:
  QStringList roots_;  // canonical
};

}  // namespace lunobe
