/*
 * Registers four kinds of window root by name, each pairing a factory with the QML view that shows
 * it. "main" and "floating" share one view and root class and differ in the flag passed to
 * MainRoot. "reminder" and "companion" share a lighter root and a plain view. All four factories
 * use the same Store::shared(), so the windows work on common state.
 */
#include <QUrl>

#include "host_bridge.h"
#include "main_root.h"
#include "page_registry.h"
#include "root_registry.h"
#include "store.h"
#include "theme_root.h"

namespace lunobe {

void defineCoreRoots() {
  const QUrl mainView(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml"));
  const QUrl plainView(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"));
  RootRegistry::define(QStringLiteral("main"), {[](HostBridge* b, QObject* parent) -> QObject* {
                                                  auto* r = new MainRoot(Store::shared(), b, false, parent);
                                                  extendMainRoot(r);
                                                  return r;
                                                },
                                                mainView});
  RootRegistry::define(QStringLiteral("floating"), {[](HostBridge* b, QObject* parent) -> QObject* {
                                                      auto* r = new MainRoot(Store::shared(), b, true, parent);
                                                      extendMainRoot(r);
                                                      return r;
                                                    },
                                                    mainView});
  // Captures nothing, so one factory can serve both names; each call still makes a separate root
  // owned by the given parent.
  auto themed = [](HostBridge* b, QObject* parent) -> QObject* { return new ThemeRoot(Store::shared(), b, parent); };
  RootRegistry::define(QStringLiteral("reminder"), {themed, plainView});
  RootRegistry::define(QStringLiteral("companion"), {themed, plainView});
}

}  // namespace lunobe
