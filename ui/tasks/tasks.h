#pragma once
// To-dos, the focus timer and reminders, as the app and the tests attach them.
namespace lunobe {
class MainRoot;
class Store;
}  // namespace lunobe

namespace lunobe::tasks {

// Registers the tasks' main-root parts, the reminder window's root and the
// to-do page's view. Call once at start, after the core roots are defined.
void defineTasks();

// Attaches to a main root its parts: "focus" (FocusTimer) in every main root;
// "reminders" (ReminderScheduler) and "todoPage" (TodoPage) in the main window
// only. `store` is the store the root was made with.
void attachTasks(MainRoot* root, Store& store);

}  // namespace lunobe::tasks
