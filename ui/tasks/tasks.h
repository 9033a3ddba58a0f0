#pragma once
// To-dos, the focus timer and reminders, as the app and the tests attach them.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "focus_timer.h"
#include "todo_page.h"

namespace lunobe {
class MainRoot;
class Store;
}  // namespace lunobe

namespace lunobe::tasks {

class ReminderScheduler;

// What the tasks add to one main root: the focus timer in every main root;
// the reminder scheduler and the to-do page's model in the main window only
// (null in floating mode).
class TasksRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  Q_PROPERTY(lunobe::tasks::FocusTimer* focus READ focus CONSTANT)
  Q_PROPERTY(lunobe::tasks::TodoPage* todoPage READ todoPage CONSTANT)

 public:
  // `store` is the store the root was made with.
  TasksRoot(MainRoot* root, Store& store);

  // The tasks attached to a root, or nullptr.
  static TasksRoot* of(const MainRoot& root);

  FocusTimer* focus() const { return focus_; }
  TodoPage* todoPage() const { return todoPage_; }
  ReminderScheduler* reminders() const;

 private:
  QPointer<FocusTimer> focus_;
  QPointer<TodoPage> todoPage_;
  QPointer<ReminderScheduler> reminders_;
};

// Registers the tasks' main-root parts, the reminder window's root and the
// views of the to-do page, the focus status and the focus notice. Call once at
// start, after the core roots are defined.
void defineTasks();

// Attaches the tasks to a main root; `store` is the store it was made with.
TasksRoot* attachTasks(MainRoot* root, Store& store);

}  // namespace lunobe::tasks
