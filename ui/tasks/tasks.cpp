#include "tasks.h"

#include <QFile>
#include <QUrl>

#include <utility>

#include "focus_timer.h"
#include "main_root.h"
#include "page_registry.h"
#include "reminder_root.h"
#include "reminders.h"
#include "root_registry.h"
#include "store.h"
#include "todo_page.h"

namespace lunobe::tasks {

void attachTasks(MainRoot* root, Store& store) {
  root->addPart(QStringLiteral("focus"), new FocusTimer(root, store));
  if (root->floatingMode()) return;
  root->addPart(QStringLiteral("reminders"), new ReminderScheduler(root, store));
  root->addPart(QStringLiteral("todoPage"), new TodoPage(root));
}

void defineTasks() {
  // The app makes its main roots on the shared store.
  addMainRootExtension([](MainRoot* root) { attachTasks(root, root->store()); });
  const QString reminderView = QStringLiteral(":/Lunobe/Tasks/qml/ReminderView.qml");
  const QString todoView = QStringLiteral(":/Lunobe/Tasks/qml/TodoPage.qml");
  RootRegistry::define(QStringLiteral("reminder"),
                       {[](HostBridge* bridge, QObject* parent) -> QObject* {
                          return new ReminderRoot(Store::shared(), bridge, parent);
                        },
                        QFile::exists(reminderView) ? QUrl(QStringLiteral("qrc") + reminderView)
                                                    : QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"))});
  if (QFile::exists(todoView)) PageRegistry::define(QStringLiteral("todos"), QUrl(QStringLiteral("qrc") + todoView));
  // The sidebar's focus status and the main window's focus notice.
  const std::pair<const char*, QString> views[] = {
      {"slot:focus-status", QStringLiteral(":/Lunobe/Tasks/qml/FocusStatus.qml")},
      {"slot:focus-notice", QStringLiteral(":/Lunobe/Tasks/qml/FocusNotice.qml")},
  };
  for (const auto& [slot, view] : views)
    if (QFile::exists(view)) PageRegistry::define(QString::fromLatin1(slot), QUrl(QStringLiteral("qrc") + view));
}

}  // namespace lunobe::tasks
