/*
 * Registers four window roots by name, each with a page and one shared factory that ignores the
 * bridge and makes a bare QObject owned by the given parent; the four names share two pages.
 */
#include <QUrl>

#include "host_bridge.h"
#include "root_registry.h"

namespace lunobe {

void defineCoreRoots() {
  auto plain = [](HostBridge*, QObject* parent) -> QObject* { return new QObject(parent); };
  RootRegistry::define(QStringLiteral("main"), {plain, QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml"))});
  RootRegistry::define(QStringLiteral("floating"), {plain, QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml"))});
  RootRegistry::define(QStringLiteral("reminder"), {plain, QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"))});
  RootRegistry::define(QStringLiteral("companion"), {plain, QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"))});
}

}  // namespace lunobe
