#include "file_scope.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace lunobe {

QStringList FileScope::userFolders() {
  QStringList out;
  // Audio and music are one folder on every desktop system Qt knows.
  for (auto loc : {QStandardPaths::MusicLocation, QStandardPaths::DownloadLocation,
                   QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation}) {
    QString p = QStandardPaths::writableLocation(loc);
    if (!p.isEmpty()) out << p;
  }
  return out;
}

FileScope::FileScope() : FileScope(userFolders()) {}

FileScope::FileScope(const QStringList& roots) {
  for (const QString& r : roots) {
    QString c = QFileInfo(r).canonicalFilePath();
    if (!c.isEmpty() && !roots_.contains(c)) roots_ << c;
  }
}

QString FileScope::address(const QString& path) const {
  if (path.isEmpty()) return {};
  QString c = QFileInfo(path).canonicalFilePath();
  if (c.isEmpty()) return {};
#ifdef Q_OS_WIN
  const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
  const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
  for (const QString& root : roots_) {
    QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (c.startsWith(prefix, cs) && c.size() > prefix.size())
      return QUrl::fromLocalFile(c).toString(QUrl::FullyEncoded);
  }
  return {};
}

}  // namespace lunobe
