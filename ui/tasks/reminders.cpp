/*
 * Finds due to-dos and raises them one at a time. A change of the list or of the reminder settings
 * posts a scan to the event loop, while a 5 s timer scans directly. Each scan raises the first due
 * to-do in stored order and writes a sent mark into it. That write changes the list, which posts
 * another scan, so several due to-dos follow one another without waiting for the timer.
 */
#include "reminders.h"

#include "chime.h"
#include "clock.h"
#include "host_bridge.h"
#include "main_root.h"
#include "platform.h"
#include "records.h"
#include "store.h"
#include "todo_rules.h"

namespace lunobe::tasks {
namespace {

bool setting(MainRoot* root, const char* name) { return truthyField(root->area(Settings)->value(), name); }

Json reminderSettings(MainRoot* root) {
  const Json& s = root->area(Settings)->value();
  Json out = Json::object();
  // A missing setting becomes null, so each snapshot holds both keys and two snapshots can be
  // compared as a whole.
  for (const char* k : {"notifications", "reminderSound"}) {
    const Json* v = field(s, k);
    out[k] = v ? *v : Json(nullptr);
  }
  return out;
}

}  // namespace

bool requestNotificationPermission() { return notificationsAvailable(); }

bool raiseReminder(Store& store, const void* origin, HostBridge* bridge, const Json& record, bool withSound) {
  store.write(kActiveReminderKey, record, origin);
  if (withSound) playReminderChime();
  const Json* title = field(record, "title");
  const Json* description = field(record, "description");
  if (requestNotificationPermission())
    showSystemNotification(title ? qs(*title) : QString(), description ? qs(*description) : QString());
  if (bridge && bridge->desktopMode()) return bridge->showReminderWindow();
  return false;
}

Json todoReminderRecord(const RecordValue& todo, qint64 nowMs) {
  Json r = Json::object();
  r["id"] = nowMs;
  r["kind"] = "todo";
  r["title"] = std::string(todo.text("title"));
  r["description"] = ss(reminderDescription(todo));
  const RecordValue::Field* id = todo.present("id");
  r["todoId"] = id ? todo.value(*id) : Json(nullptr);
  r["createdAt"] = isoFromMs(nowMs);
  return r;
}

ReminderScheduler::ReminderScheduler(MainRoot* root, Store& store) : QObject(root), root_(root), store_(store) {
  interval_.setInterval(5000);
  connect(&interval_, &QTimer::timeout, this, [this] { scan(); });
  connect(root->area(Todos), &PersistedValue::changed, this, &ReminderScheduler::requestScan);
  connect(root->area(Settings), &PersistedValue::changed, this, &ReminderScheduler::onSettingsChanged);
  lastSettings_ = reminderSettings(root);
  if (active()) interval_.start();
  requestScan();
}

bool ReminderScheduler::active() const { return setting(root_, "notifications"); }

void ReminderScheduler::onSettingsChanged() {
  Json now = reminderSettings(root_);
  // Changes to other settings also arrive here and stop at this comparison, without a scan.
  if (now == lastSettings_) return;
  lastSettings_ = now;
  if (active()) {
    if (!interval_.isActive()) interval_.start();
  } else {
    interval_.stop();
  }
  requestScan();
}

void ReminderScheduler::requestScan() {
  if (scanPosted_) return;
  scanPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the scan, because marking a to-do inside scan asks for another one; with
        // the flag still set, that request would be dropped.
        scanPosted_ = false;
        scan();
      },
      Qt::QueuedConnection);
}

bool ReminderScheduler::scan() {
  if (!active()) return false;
  const qint64 now = Clock::get().nowMs();
  PersistedValue* todos = root_->area(Todos);
  if (instants_.followZone()) due_.forget();
  // A to-do without a due time gets kNever, the largest qint64, so the comparison with the current
  // time below does not pick it.
  const auto& dueAt = due_.follow(
      todos->sharedRecords(), [this](const RecordValue& t) { return reminderDueAt(t, &instants_).value_or(kNever); });
  Record due;
  for (size_t i = 0; i < dueAt.size(); ++i) {
    if (dueAt[i] <= now) {
      due = todos->records().record(i);
      break;
    }
  }
  if (!due) return false;
  raiseReminder(store_, root_, root_->bridge(), todoReminderRecord(*due, now), setting(root_, "reminderSound"));
  const TodoFields todo(*due);
  const double id = todo.hasId ? todo.id : 0;
  const char* mark = todo.waiting() ? "followUpSent" : "reminderSent";
  todos->setRecords(mapTodo(todos->records(), id, [mark](const Json& t) {
    Json out = t;
    out[mark] = true;
    return out;
  }));
  emit raised(id);
  return true;
}

}  // namespace lunobe::tasks
