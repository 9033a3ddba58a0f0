#pragma once
// Raising reminders (stored record, chime, system notification, reminder
// window) and the main window's scheduler that finds due to-dos.
#include <QObject>
#include <QTimer>

#include <limits>

#include "json.h"
#include "record_facts.h"
#include "todo_rules.h"

namespace lunobe {
class HostBridge;
class MainRoot;
class Store;
}  // namespace lunobe

namespace lunobe::tasks {

inline constexpr char kActiveReminderKey[] = "lunobe-active-reminder";

// Asks for permission to show system notifications; true when they can be shown.
bool requestNotificationPermission();

// The raise sequence: store the record under the active reminder key, play the
// chime when asked, show the system notification, and ask the host for the
// reminder window. True when the window was asked for (desktop mode only).
bool raiseReminder(Store& store, const void* origin, HostBridge* bridge, const Json& record, bool withSound = true);

// The active reminder record of a due to-do, raised at `nowMs`.
Json todoReminderRecord(const RecordValue& todo, qint64 nowMs);

// Scans the to-do list for due reminders and follow-ups while notifications
// are on: at once on each change of the list or of the two reminder settings,
// then every 5 s. One to-do is raised per scan; marking it changes the list,
// which asks for the next scan.
class ReminderScheduler : public QObject {
  Q_OBJECT
 public:
  ReminderScheduler(MainRoot* root, Store& store);

  // One scan now; returns whether a to-do was raised.
  bool scan();
  bool active() const;
  const QTimer& intervalTimer() const { return interval_; }

 signals:
  void raised(double todoId);

 private:
  void requestScan();
  void onSettingsChanged();

  MainRoot* root_;
  Store& store_;
  QTimer interval_;
  // When each to-do's reminder or follow-up falls due (kNever: it does not),
  // carried over from one version of the list to the next.
  static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
  RecordFacts<qint64> due_;
  LocalInstantMemo instants_;
  bool scanPosted_ = false;
  Json lastSettings_;
};

}  // namespace lunobe::tasks
