/*
 * Holds two process-wide registries, page views by id and functions to run on a main root, with
 * one mutex guarding both. Each container is created on first use.
 */
#include "page_registry.h"

#include <QHash>
#include <QMutex>

#include <vector>

namespace lunobe {
namespace {
QMutex gMutex;
QHash<QString, QUrl>& pages() {
  static QHash<QString, QUrl> p;
  return p;
}
std::vector<MainRootExtension>& extensions() {
  static std::vector<MainRootExtension> e;
  return e;
}
}  // namespace

void PageRegistry::define(const QString& pageId, const QUrl& view) {
  QMutexLocker lock(&gMutex);
  // Defining a page id again replaces its earlier view.
  pages().insert(pageId, view);
}

QUrl PageRegistry::viewFor(const QString& pageId) const {
  QMutexLocker lock(&gMutex);
  return pages().value(pageId);
}

void addMainRootExtension(MainRootExtension ext) {
  QMutexLocker lock(&gMutex);
  extensions().push_back(ext);
}

void extendMainRoot(MainRoot* root) {
  std::vector<MainRootExtension> list;
  {
    // Only the copy is made under the lock. An extension may then register pages or further
    // extensions itself without deadlocking on this non-recursive mutex; extensions added
    // meanwhile wait for the next root.
    QMutexLocker lock(&gMutex);
    list = extensions();
  }
  for (auto ext : list) ext(root);
}

}  // namespace lunobe
