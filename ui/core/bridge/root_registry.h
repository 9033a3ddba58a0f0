#pragma once
// Which root object and which QML view each window gets, by window label.
// Feature libraries define their roots at start; the host only asks.
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace lunobe {

class HostBridge;

struct RootDefinition {
  // Creates the window's root (its persisted values, timers, duties). Runs at
  // start for every window, shown or not.
  std::function<QObject*(HostBridge* bridge, QObject* parent)> createRoot;
  // The view, built when the window is first shown. It receives the initial
  // properties `root`, `bridge` and `windowLabel`.
  QUrl view;
};

class RootRegistry {
 public:
  static void define(const QString& label, RootDefinition def);
  static std::optional<RootDefinition> find(const QString& label);
};

// Registers the core roots: main and floating (the main root), and plain
// themed roots for reminder and companion until their features replace them.
void defineCoreRoots();

}  // namespace lunobe
