#pragma once
// The pages of the main window, and what features add to its shell: the view
// of each page and of each slot (a place in the shell such as the sidebar's
// focus status), with the objects each view takes.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace lunobe {

class MainRoot;

struct ShellPage {
  const char* id;
  const char* label;
  const char* icon;
};

// The pages in navigation order; `settings` last (its own entry).
const std::vector<ShellPage>& shellPages();

// The initial properties of a view for one main root: its feature's objects,
// found on the root by type. A view states each with a required property of
// the object's type, so a missing or mistyped one fails to load, loudly.
using ViewProperties = std::function<QVariantMap(MainRoot& root)>;

class PageRegistry : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_MOC_INCLUDE("main_root.h")
 public:
  using QObject::QObject;
  // Defines the view of a page (by page id) or of a slot ("slot:…").
  static void define(const QString& id, const QUrl& view, ViewProperties properties = {});
  // The view, or an empty address; a page without a view shows its label.
  Q_INVOKABLE QUrl viewFor(const QString& id) const;
  // What the view of `id` takes, for this root.
  Q_INVOKABLE QVariantMap propertiesFor(const QString& id, lunobe::MainRoot* root) const;
};

// Work a feature attaches to every main root it creates: timers, schedulers,
// page models, attached to the root by type (MainRoot::attach).
using MainRootExtension = void (*)(MainRoot* root);
void addMainRootExtension(MainRootExtension ext);
void extendMainRoot(MainRoot* root);

}  // namespace lunobe
