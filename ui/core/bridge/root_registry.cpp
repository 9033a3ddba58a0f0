/*
 * Keeps one root definition per window label in a mutex-guarded table, where defining a label
 * again replaces the earlier entry.
 */
#include "root_registry.h"

#include <QHash>
#include <QMutex>

namespace lunobe {
namespace {
QMutex gMutex;
QHash<QString, RootDefinition>& table() {
  static QHash<QString, RootDefinition> t;
  return t;
}
}  // namespace

void RootRegistry::define(const QString& label, RootDefinition def) {
  QMutexLocker lock(&gMutex);
  table().insert(label, std::move(def));
}

std::optional<RootDefinition> RootRegistry::find(const QString& label) {
  QMutexLocker lock(&gMutex);
  auto it = table().constFind(label);
  if (it == table().constEnd()) return std::nullopt;
  // Returns a copy, so it stays valid after the lock is released.
  return *it;
}

}  // namespace lunobe
