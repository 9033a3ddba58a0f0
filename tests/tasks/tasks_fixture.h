#pragma once
// A main root on an in-memory store with a fixed clock, a counted chime and
// captured system notifications.
#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <vector>

#include "chime.h"
#include "clock.h"
#include "fake_host.h"
#include "host_bridge.h"
#include "main_root.h"
#include "page_registry.h"
#include "platform.h"
#include "records.h"
#include "reminders.h"
#include "store.h"
#include "tasks.h"
#include "test_support.h"

namespace lunobe::test {

inline Json J(const char* text) { return *tryParse(text); }

// Local time at UTC+8 (no daylight saving).
inline QTimeZone zone8() { return QTimeZone(8 * 3600); }
inline qint64 at(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone8()).toMSecsSinceEpoch();
}

// Qt's warnings and criticals while installed (views must load without any);
// every message is passed on as well.
struct WarningLog {
  static QStringList& seen() {
    static QStringList s;
    return s;
  }
  static void install() { previous() = qInstallMessageHandler(handle); }
  static void uninstall() { qInstallMessageHandler(previous()); }

 private:
  static QtMessageHandler& previous() {
    static QtMessageHandler p = nullptr;
    return p;
  }
  static void handle(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type == QtWarningMsg || type == QtCriticalMsg) seen() << msg;
    if (previous()) previous()(type, ctx, msg);
  }
};

// Lets queued work (store notifications, scans) run; no waiting on time.
inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

struct Sounds {
  int chimes = 0;
  std::vector<std::pair<QString, QString>> notes;
  Sounds() {
    tasks::setChimeHook([this] { ++chimes; });
    setNotifier([this](const QString& t, const QString& b) { notes.emplace_back(t, b); });
  }
  ~Sounds() {
    tasks::setChimeHook({});
    setNotifier({});
  }
};

struct MainFixture {
  Store store;
  FakeHost host;
  HostBridge bridge;
  std::unique_ptr<MainRoot> root;
  explicit MainFixture(bool floating = false, bool withHost = true)
      : bridge(floating ? "floating" : "main", withHost ? &host : nullptr) {
    root = std::make_unique<MainRoot>(store, &bridge, floating);
    tasks = tasks::attachTasks(root.get(), store);
  }
  tasks::TasksRoot* tasks = nullptr;
  tasks::FocusTimer* timer() const { return tasks->focus(); }
  tasks::TodoPage* page() const { return tasks->todoPage(); }
  tasks::ReminderScheduler* scheduler() const { return tasks->reminders(); }
  // What the shell gives the tasks' view of a page or slot for this root.
  QVariantMap viewProperties(const char* id) const {
    tasks::defineTasks();
    return PageRegistry().propertiesFor(QString::fromLatin1(id), root.get());
  }
  PersistedValue* todos() const { return root->area(Todos); }
  PersistedValue* focus() const { return root->area(Focus); }
  PersistedValue* settings() const { return root->area(Settings); }
  void setSetting(const char* name, Json v) {
    Json s = settings()->value();
    s[name] = std::move(v);
    settings()->set(repairSettings(s));
  }
  Json activeReminder() {
    SharedJson v = store.value("lunobe-active-reminder");
    return v ? *v : Json(nullptr);
  }
};

}  // namespace lunobe::test
