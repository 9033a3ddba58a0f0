/*
 * Wires the task features into the app. One registration at start adds an extension for main
 * roots, the reminder window's root and the QML views. Each main root then gets its floating
 * widget and a TasksRoot through the extension, and the view callbacks look these attachments up
 * on the root to hand their objects to QML. A callback that does not find what it needs returns an
 * empty map.
 */
#include "tasks.h"

#include <QFile>
#include <QUrl>

#include <mutex>

#include "floating_widget.h"
#include "main_root.h"
#include "page_registry.h"
#include "reminder_root.h"
#include "reminders.h"
#include "root_registry.h"
#include "store.h"

namespace lunobe::tasks {

TasksRoot::TasksRoot(MainRoot* root, Store& store) {
  focus_ = new FocusTimer(root, store);
  // Captures a copy of the QPointer, so a toggle that comes after the timer is destroyed does
  // nothing.
  root->setFocusToggle([timer = focus_] {
    if (timer) timer->onToggleFocus();
  });
  // Floating roots stop here: a second scheduler on the same to-do list could raise a reminder
  // twice.
  if (root->floatingMode()) return;
  reminders_ = new ReminderScheduler(root, store);
  todoPage_ = new TodoPage(root);
}

ReminderScheduler* TasksRoot::reminders() const { return reminders_; }

TasksRoot* TasksRoot::of(const MainRoot& root) { return root.attachment<TasksRoot>(); }

TasksRoot* attachTasks(MainRoot* root, Store& store) {
  attachFloatingWidget(root);
  return root->attach(new TasksRoot(root, store));
}

namespace {

// A view of this module, when it is built in.
QUrl viewOf(const char* file) {
  const QString path = QStringLiteral(":/Lunobe/Tasks/qml/") + QLatin1String(file);
  return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

void defineView(const QString& id, const char* file, ViewProperties properties) {
  const QUrl view = viewOf(file);
  if (!view.isEmpty()) PageRegistry::define(id, view, std::move(properties));
}

// The focus timer alone, as the sidebar's status and the notice take it.
QVariantMap timerOnly(MainRoot& root) {
  TasksRoot* tasks = TasksRoot::of(root);
  if (!tasks) return {};
  return {{QStringLiteral("timer"), QVariant::fromValue(tasks->focus())}};
}

void defineOnce() {
  // The app makes its main roots on the shared store.
  addMainRootExtension([](MainRoot* root) { attachTasks(root, root->store()); });
  // Unlike the pages, which are left out when their view is not built in, the reminder root is
  // registered either way, with the plain core view as its fallback.
  const QUrl reminderView = viewOf("ReminderView.qml");
  RootRegistry::define(
      QStringLiteral("reminder"),
      {[](HostBridge* bridge, QObject* parent) -> QObject* {
         return new ReminderRoot(Store::shared(), bridge, parent);
       },
       reminderView.isEmpty() ? QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml")) : reminderView});
  defineView(QStringLiteral("todos"), "TodoPage.qml", [](MainRoot& root) -> QVariantMap {
    TasksRoot* tasks = TasksRoot::of(root);
    if (!tasks) return {};
    return {{QStringLiteral("model"), QVariant::fromValue(tasks->todoPage())},
            {QStringLiteral("timer"), QVariant::fromValue(tasks->focus())}};
  });
  defineView(QStringLiteral("slot:focus-status"), "FocusStatus.qml", timerOnly);
  defineView(QStringLiteral("slot:focus-notice"), "FocusNotice.qml", timerOnly);
  defineView(QStringLiteral("slot:floating-widget"), "FloatingCard.qml", [](MainRoot& root) -> QVariantMap {
    TasksRoot* tasks = TasksRoot::of(root);
    FloatingWidget* widget = root.attachment<FloatingWidget>();
    if (!tasks || !widget) return {};
    return {{QStringLiteral("root"), QVariant::fromValue(&root)},
            {QStringLiteral("widget"), QVariant::fromValue(widget)},
            {QStringLiteral("timer"), QVariant::fromValue(tasks->focus())}};
  });
}

}  // namespace

void defineTasks() {
  static std::once_flag once;
  // A second run would add the extension again, and each new main root would get its tasks twice.
  std::call_once(once, defineOnce);
}

}  // namespace lunobe::tasks
