/*
 * Holds what features register for the shell: a view with its property builder per id, and the
 * functions run on a main root. One mutex guards both tables, and each is built on first use, so
 * registration can come from static initialisers. Defining an id again replaces the earlier entry.
 */
#include "page_registry.h"

#include <QHash>
#include <QMutex>

#include "main_root.h"

namespace lunobe {
namespace {

struct ViewDefinition {
  QUrl view;
  ViewProperties properties;
};

QMutex gMutex;
QHash<QString, ViewDefinition>& views() {
  static QHash<QString, ViewDefinition> v;
  return v;
}
std::vector<MainRootExtension>& extensions() {
  static std::vector<MainRootExtension> e;
  return e;
}

}  // namespace

const std::vector<ShellPage>& shellPages() {
  static const std::vector<ShellPage> pages{
      {"todos", "待办", "check"},         {"diary", "日记", "calendar"},    {"notes", "笔记", "note"},
      {"whiteboard", "白板", "pen"},      {"workflow", "工作流", "flow"},   {"music", "音乐", "music"},
      {"assistant", "智能助手", "spark"}, {"settings", "设置", "settings"},
  };
  return pages;
}

void PageRegistry::define(const QString& id, const QUrl& view, ViewProperties properties) {
  QMutexLocker lock(&gMutex);
  views().insert(id, {view, std::move(properties)});
}

QUrl PageRegistry::viewFor(const QString& id) const {
  QMutexLocker lock(&gMutex);
  return views().value(id).view;
}

QVariantMap PageRegistry::propertiesFor(const QString& id, MainRoot* root) const {
  ViewProperties properties;
  {
    // Only the copy is made under the lock. The builder runs after it, since gMutex is not
    // recursive and a builder that called back into the registry would deadlock.
    QMutexLocker lock(&gMutex);
    properties = views().value(id).properties;
  }
  return properties && root ? properties(*root) : QVariantMap();
}

void addMainRootExtension(MainRootExtension ext) {
  QMutexLocker lock(&gMutex);
  extensions().push_back(ext);
}

void extendMainRoot(MainRoot* root) {
  std::vector<MainRootExtension> list;
  {
    QMutexLocker lock(&gMutex);
    // Copied for the same reason: an extension may itself use the registry.
    list = extensions();
  }
  for (auto ext : list) ext(root);
}

}  // namespace lunobe
