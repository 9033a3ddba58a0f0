#pragma once
// The view of each page of the main window, by page id. Features define their
// pages at start; a page without a view shows its label until it has one.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

class PageRegistry : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  static void define(const QString& pageId, const QUrl& view);
  // The page's view, or an empty address.
  Q_INVOKABLE QUrl viewFor(const QString& pageId) const;
};

// Extra work a feature attaches to every main root it creates (timers,
// schedulers, page models), reachable from QML as root.part(name).
class MainRoot;
using MainRootExtension = void (*)(MainRoot* root);
void addMainRootExtension(MainRootExtension ext);
void extendMainRoot(MainRoot* root);

}  // namespace lunobe
