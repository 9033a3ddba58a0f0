/*
 * Turns the stored reminder record, the to-do list and the focus record into the texts and the one
 * action of a reminder card. A change to any of the three emits contentChanged, on which the bound
 * properties are read again. Those that concern a to-do go through linkedTodo(), and action()
 * makes the choice that both the button's label and act() follow. The window calls go through the
 * bridge and are skipped when there is none.
 */
#include "reminder_root.h"

#include "focus_rules.h"
#include "host_bridge.h"
#include "records.h"
#include "reminders.h"
#include "store.h"
#include "stored_value.h"
#include "todo_rules.h"

namespace lunobe::tasks {

ReminderRoot::ReminderRoot(Store& store, HostBridge* bridge, QObject* parent) : ThemeRoot(store, bridge, parent) {
  todos_ = persistArea(store_, this, areas()[Todos]);
  focus_ = persistArea(store_, this, areas()[Focus]);
  connect(todos_.get(), &PersistedValue::changed, this, &ReminderRoot::contentChanged);
  connect(focus_.get(), &PersistedValue::changed, this, &ReminderRoot::contentChanged);
  // The record is only read here: the main window writes it directly.
  if (SharedJson v = store_.value(kActiveReminderKey)) record_ = *v;
  sub_ = store_.subscribe(kActiveReminderKey, this, [this](const SharedJson& v) { onRecord(v); });
}

ReminderRoot::~ReminderRoot() { store_.unsubscribe(sub_); }

void ReminderRoot::onRecord(const SharedJson& value) {
  // The last record stays on show, so the card keeps its texts when the stored one goes away.
  if (!value) return;  // removed, empty or not JSON
  record_ = *value;
  emit contentChanged();
}

const RecordValue* ReminderRoot::linkedTodo() const {
  const Json* id = field(record_, "todoId");
  if (!id || !id->is_number()) return nullptr;
  // The window reads it for each of its texts: looked up once per list and id.
  const double wanted = id->get<double>();
  const SharedRecords& list = todos_->sharedRecords();
  // linked_ points into the list held in linkedIn_, so both are replaced together. A miss is
  // remembered too, as null, until the list or the id changes.
  if (list != linkedIn_ || wanted != linkedId_) {
    linkedIn_ = list;
    linkedId_ = wanted;
    linked_ = findTodo(*list, wanted);
  }
  return linked_;
}

QString ReminderRoot::caption() const {
  if (textOf(record_, "kind") == QLatin1String("todo")) {
    const RecordValue* t = linkedTodo();
    return t && isWaiting(*t) ? QStringLiteral("该跟进反馈了") : QStringLiteral("待办时间到了");
  }
  return truthyField(record_, "manual") ? QStringLiteral("需要你的确认") : QStringLiteral("番茄钟已切换");
}

QString ReminderRoot::title() const { return hasRecord() ? textOf(record_, "title") : QStringLiteral("该休息一下了"); }

QString ReminderRoot::text() const {
  return hasRecord() ? textOf(record_, "description") : QStringLiteral("把注意力从屏幕上移开片刻，再回来继续。");
}

QString ReminderRoot::todoLine() const {
  const RecordValue* t = linkedTodo();
  if (!t) return {};
  if (isWaiting(*t)) {
    QString f = textOf(*t, "followUpAt");
    // Swaps the separator for display: a value ending in "T09:30" reads " 09:30".
    return QStringLiteral("下次跟进 ") +
           (f.isEmpty() ? QStringLiteral("未设置") : f.replace(QLatin1Char('T'), QLatin1Char(' ')));
  }
  return textOf(*t, "planDate") + QStringLiteral(" · ") + textOf(*t, "time");
}

QString ReminderRoot::todoDescription() const {
  const RecordValue* t = linkedTodo();
  return t ? textOf(*t, "description") : QString();
}

QString ReminderRoot::timeText() const { return hourMinuteOf(ss(textOf(record_, "createdAt"))); }

QString ReminderRoot::action() const {
  if (linkedTodo()) return QStringLiteral("complete");
  if (textOf(record_, "kind") == QLatin1String("focus") && truthyField(record_, "manual"))
    return QStringLiteral("switch");
  return QStringLiteral("dismiss");
}

QString ReminderRoot::actionLabel() const {
  QString a = action();
  if (a == QLatin1String("complete"))
    return isCompleted(*linkedTodo()) ? QStringLiteral("恢复待办") : QStringLiteral("标记完成");
  if (a == QLatin1String("switch")) return QStringLiteral("切换阶段");
  return QStringLiteral("知道了");
}

void ReminderRoot::openMain() {
  if (bridge_) bridge_->showMainWindow();
  dismiss();
}

void ReminderRoot::dismiss() {
  if (bridge_) bridge_->hideReminderWindow();
}

void ReminderRoot::startDrag() {
  if (bridge_) bridge_->startWindowDrag();
}

void ReminderRoot::act() {
  QString a = action();
  if (a == QLatin1String("complete")) {
    const double id = field(record_, "todoId")->get<double>();
    todos_->setRecords(
        mapTodo(todos_->records(), id, [](const Json& t) { return setCompleted(t, !isCompleted(t)); }));
  } else if (a == QLatin1String("switch")) {
    // Tested on the state being updated, so a phase already switched elsewhere is not switched
    // back.
    focus_->update([](const Json& s) { return isAwaiting(s) ? switchPhase(s) : s; });
  }
  dismiss();
}

}  // namespace lunobe::tasks
