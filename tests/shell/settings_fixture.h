#pragma once
// A main root as the app makes it for the settings page and the guide: an
// in-memory store, a host that answers the file dialog with what the test
// chose, live weather talking to a local server, the to-dos, and the two
// models attached. Views load from the QML modules into one window.
#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <memory>

#include "fake_host.h"
#include "guide.h"
#include "host_bridge.h"
#include "main_root.h"
#include "page_registry.h"
#include "platform.h"
#include "records.h"
#include "settings_page.h"
#include "settings_views.h"
#include "store.h"
#include "tasks.h"
#include "tasks_fixture.h"
#include "test_support.h"
#include "weather.h"

namespace lunobe::test {

// Answers the open-file dialog with `chosen` (nothing: the user cancelled).
class PickingHost : public FakeHost {
 public:
  QStringList chosen;
  QStringList filters;
  int dialogs = 0;
  void pickFiles(const QString&, const QString&, const QStringList& nameFilters,
                 std::function<void(QStringList)> done) override {
    ++dialogs;
    filters = nameFilters;
    QStringList answer = chosen;
    QTimer::singleShot(0, [done, answer] { done(answer); });
  }
  // The last toggle_companion_window's `visible`, or null.
  Json lastCompanion() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->first == QLatin1String("toggle_companion_window")) return it->second.value("visible", Json());
    return nullptr;
  }
};

inline void settleEvents() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

struct SettingsWorkspace {
  Store store;
  PickingHost host;
  HostBridge bridge{"main", &host};
  std::unique_ptr<MainRoot> root;
  media::WeatherService* weather = nullptr;
  bool loaded = false;

  // `stored` fills keys first, as a previous run left them.
  explicit SettingsWorkspace(const QUrl& weatherBase, const std::map<std::string, Json>& stored = {}) {
    for (const auto& [k, v] : stored) store.write(k, v, nullptr);
    root = std::make_unique<MainRoot>(store, &bridge, false);
    tasks::attachTasks(root.get(), store);
    media::WeatherClientOptions o;
    o.hosts = {weatherBase, weatherBase};
    o.requestTimeoutMs = 3000;
    o.positionSource = [](QObject*) -> QGeoPositionInfoSource* { return nullptr; };
    weather = media::attachWeather(root.get(), std::move(o));
    attachSettingsAndGuide(root.get());
    // The snapshot loads (the host has none) and the start-up duties run.
    loaded = QTest::qWaitFor([this] { return root->snapshotLoaded(); }, 3000);
    settleEvents();
  }
  SettingsPage* page() const { return root->attachment<SettingsPage>(); }
  GuideModel* guide() const { return root->attachment<GuideModel>(); }
  const Json& settings() const { return root->area(Settings)->value(); }
  Json setting(const char* key) const { return settings().value(key, Json()); }
};

// One window for the views of a test, as the program's main window holds them.
struct ViewWindow {
  QQmlEngine engine;
  QQuickWindow window;
  explicit ViewWindow(QSize size = {1280, 800}) {
    engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    window.resize(size);
    window.show();
  }
  // A registered page or slot for the root, filling the window.
  std::unique_ptr<QQuickItem> load(const QString& id, MainRoot& root, QString* errors = nullptr) {
    QQmlComponent c(&engine, PageRegistry().viewFor(id));
    std::unique_ptr<QObject> o(c.createWithInitialProperties(PageRegistry().propertiesFor(id, &root)));
    if (errors) *errors = c.errorString();
    auto* item = qobject_cast<QQuickItem*>(o.get());
    if (!item) return nullptr;
    o.release();
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    return std::unique_ptr<QQuickItem>(item);
  }
};

inline QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* hit = findItem(child, name)) return hit;
  return nullptr;
}

// What the accessibility interface offers of a window: every element with
// its role, name and state, found by name.
struct AccessibleTree {
  struct Node {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
  };
  std::vector<Node> nodes;
  explicit AccessibleTree(QWindow* window) { walk(QAccessible::queryAccessibleInterface(window), 0); }
  void walk(QAccessibleInterface* i, int depth) {
    if (!i || depth > 80) return;
    nodes.push_back({i, i->role(), i->text(QAccessible::Name), i->state()});
    for (int c = 0; c < i->childCount(); ++c) walk(i->child(c), depth + 1);
  }
  // The shown element of that name (and role, when given), or nullptr.
  const Node* find(const QString& name, std::optional<QAccessible::Role> role = {}) const {
    for (const Node& n : nodes)
      if (n.name == name && (!role || n.role == *role) && !n.state.invisible) return &n;
    return nullptr;
  }
  // Presses an element through its press action (as assistive technology does).
  static bool press(const Node* n) {
    if (!n) return false;
    QAccessibleActionInterface* a = n->iface->actionInterface();
    if (!a || !a->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
    a->doAction(QAccessibleActionInterface::pressAction());
    return true;
  }
};

}  // namespace lunobe::test
