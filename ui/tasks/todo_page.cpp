#include "todo_page.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <map>

#include "clock.h"
#include "main_root.h"
#include "records.h"
#include "todo_rules.h"

namespace lunobe::tasks {
namespace {

std::string text(const Json& todo, const char* key) {
  const Json* v = field(todo, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

double idOf(const Json& todo) {
  const Json* v = field(todo, "id");
  return v && v->is_number() ? v->get<double>() : 0;
}

TodoChip chip(const QString& text, const char* tone) { return {text, QString::fromLatin1(tone)}; }

}  // namespace

const QStringList& headingLines() {
  static const QStringList lines{
      QStringLiteral("PAY ATTENTION, ON PURPOSE."), QStringLiteral("STAY WITH WHAT MATTERS."),
      QStringLiteral("MAKE SPACE FOR THE ESSENTIAL."), QStringLiteral("DEEP WORK, QUIET MIND."),
      QStringLiteral("把时间交给真正重要的事。")};
  return lines;
}

TodoPage::TodoPage(MainRoot* root)
    : QObject(root),
      root_(root),
      form_(new FormModel(this)),
      filters_(new TodoFilterModel(this)),
      cards_(new TodoCardModel(this)),
      counters_(new TodoCounterModel(this)),
      timeline_(new TodoTimelineModel(this)) {
  clock_.setInterval(15000);
  connect(&clock_, &QTimer::timeout, this, &TodoPage::refreshClock);
  connect(root->area(Todos), &PersistedValue::changed, this, &TodoPage::rebuild);
  heading_ = headingLines()[QRandomGenerator::global()->bounded(int(headingLines().size()))];
  minute_ = Clock::get().nowMs() / 60000 * 60000;
  rebuild();
}

PersistedValue* TodoPage::todos() const { return root_->area(Todos); }

std::string TodoPage::today() const { return dateKeyOfMs(minute_); }

void TodoPage::open() {
  filter_ = QStringLiteral("today");
  layout_ = QStringLiteral("list");
  heading_ = headingLines()[QRandomGenerator::global()->bounded(int(headingLines().size()))];
  if (dialogOpen_) {
    dialogOpen_ = false;
    editing_.reset();
    emit dialogChanged();
  }
  clock_.start();
  emit viewChanged();
  refreshClock();
}

void TodoPage::close() { clock_.stop(); }

void TodoPage::refreshClock() {
  qint64 m = Clock::get().nowMs() / 60000 * 60000;
  if (m == minute_) return;
  minute_ = m;
  rebuild();
}

void TodoPage::setFilter(const QString& f) {
  static const QStringList known{"today", "upcoming", "waiting", "done"};
  if (!known.contains(f) || f == filter_) return;
  filter_ = f;
  emit viewChanged();
  rebuild();
}

void TodoPage::setLayout(const QString& l) {
  if ((l != QLatin1String("list") && l != QLatin1String("timeline")) || l == layout_) return;
  layout_ = l;
  emit viewChanged();
  rebuild();
}

QString TodoPage::viewCaption() const {
  return layout_ == QLatin1String("timeline") ? QStringLiteral("即将要做 · 等待反馈 · 需要跟进")
                                              : QStringLiteral("按状态整理每一件事");
}

void TodoPage::rebuild() {
  const Json& list = todos()->value();
  const qint64 now = minute_;

  int total = 0, done = 0;
  attention_ = waiting_ = unscheduled_ = 0;
  for (const auto& t : list) {
    ++total;
    const bool completed = isCompleted(t);
    if (completed) {
      ++done;
      continue;
    }
    const bool waiting = isWaiting(t);
    if (waiting) ++waiting_;
    if (waiting && text(t, "followUpAt").empty()) ++unscheduled_;
    if (scheduledBefore(t, now)) ++attention_;
  }
  progress_ = static_cast<int>(std::floor(100.0 * done / std::max(1, total) + 0.5));

  auto filter = [this](const char* id, const QString& label) {
    return TodoFilterRow{QString::fromLatin1(id), label, filter_ == QLatin1String(id)};
  };
  filters_->setRows({filter("today", QStringLiteral("今天与逾期")), filter("upcoming", QStringLiteral("即将到来")),
                     filter("waiting", QStringLiteral("等待反馈 ") + QString::number(waiting_)),
                     filter("done", QStringLiteral("已完成"))});

  // Only the shown layout has rows; the other one holds nothing.
  if (layout_ == QLatin1String("timeline")) {
    counters_->setRows({{QStringLiteral("需要关注"), attention_, QStringLiteral("已过计划或跟进时间")},
                        {QStringLiteral("等待反馈"), waiting_, QStringLiteral("持续追踪中的事务")},
                        {QStringLiteral("未设跟进"), unscheduled_, QStringLiteral("建议补上下一次确认时间")}});
    timeline_->setRows(timelineRows(list));
    cards_->setRows({});
  } else {
    cards_->setRows(cardRows(list));
    counters_->setRows({});
    timeline_->setRows({});
  }
  emit contentChanged();
}

// The cards of the current filter, in stored order.
std::vector<TodoCardRow> TodoPage::cardRows(const Json& list) const {
  const std::string day = today();
  const qint64 now = minute_;
  std::vector<TodoCardRow> rows;
  for (const auto& t : list) {
    const bool completed = isCompleted(t);
    const bool waiting = isWaiting(t);
    const std::string planDate = text(t, "planDate");
    bool shown = false;
    if (filter_ == QLatin1String("today")) shown = !completed && !waiting && planDate <= day;
    else if (filter_ == QLatin1String("upcoming")) shown = !completed && !waiting && planDate > day;
    else if (filter_ == QLatin1String("waiting")) shown = !completed && waiting;
    else shown = completed;
    if (!shown) continue;

    TodoCardRow row{idOf(t), qs(text(t, "title")), qs(text(t, "description")), completed, {}};
    if (row.description.isEmpty()) row.description = QStringLiteral("暂无描述");
    QList<TodoChip>& chips = row.chips;
    const std::string priority = text(t, "priority");
    if (priority == "high") chips << chip(QStringLiteral("高"), "high");
    else if (priority == "low") chips << chip(QStringLiteral("低"), "low");
    else chips << chip(QStringLiteral("中"), "medium");
    if (waiting) {
      const QString person = qs(text(t, "waitingOn"));
      const std::string followUp = text(t, "followUpAt");
      chips << chip(QStringLiteral("等待反馈") + (person.isEmpty() ? QString() : QStringLiteral(" · ") + person),
                    "waiting");
      if (followUp.empty()) {
        chips << chip(QStringLiteral("未设跟进时间"), "overdue");
      } else {
        auto at = localInstant(followUp);
        chips << chip(QStringLiteral("跟进 ") + shortDateTime(followUp), at && *at < now ? "overdue" : "plain");
      }
    } else {
      chips << chip(shortDate(planDate), planDate < day && !completed ? "overdue" : "plain");
      chips << chip(qs(text(t, "time")), "plain");
      const std::string reminder = text(t, "reminder");
      if (!reminder.empty()) chips << chip(QStringLiteral("提醒 ") + shortDateTime(reminder), "plain");
    }
    const std::string completedAt = text(t, "completedAt");
    if (!completedAt.empty()) chips << chip(QStringLiteral("完成 ") + shortDateTimeOfInstant(completedAt), "plain");
    rows.push_back(std::move(row));
  }
  return rows;
}

// Every open item in exactly one group: unscheduled, overdue, then by date;
// within a group by the scheduled text.
std::vector<TodoTimelineRow> TodoPage::timelineRows(const Json& list) const {
  const std::string day = today();
  const qint64 now = minute_;
  struct Entry {
    QString sortText;  // compared as the UTF-16 text it is in the views
    TodoTimelineRow row;
  };
  std::vector<Entry> unscheduled, overdue;
  std::map<std::string, std::vector<Entry>> dated;
  for (const auto& t : list) {
    if (isCompleted(t)) continue;
    const bool waiting = isWaiting(t);
    const std::string followUp = text(t, "followUpAt");
    const std::string planDate = text(t, "planDate");
    const std::string time = text(t, "time");
    const QString description = qs(text(t, "description"));
    const QString person = qs(text(t, "waitingOn"));
    const auto schedText = scheduledText(t);
    const bool isOverdue = scheduledBefore(t, now);

    TodoTimelineRow row;
    row.todoId = idOf(t);
    row.title = qs(text(t, "title"));
    row.badge = waiting ? QStringLiteral("等待反馈") : QStringLiteral("待我处理");
    row.badgeTone = waiting ? QStringLiteral("waiting") : QStringLiteral("action");
    row.timeText = waiting ? (followUp.empty() ? QStringLiteral("待定") : qs(todoCalendarTime(t))) : qs(time);
    if (waiting) {
      row.line = person.isEmpty() ? QStringLiteral("等待反馈") : QStringLiteral("等待 ") + person + QStringLiteral(" 的反馈");
      if (!description.isEmpty()) row.line += QStringLiteral(" · ") + description;
    } else {
      row.line = description.isEmpty() ? QStringLiteral("暂无补充说明") : description;
    }
    if (isOverdue)
      row.overdueLine = waiting ? QStringLiteral("原定 ") + fullLocalDateTime(followUp)
                                : QStringLiteral("原定 ") + qs(planDate) + QLatin1Char(' ') + qs(time);
    if (waiting) row.actions << TodoEntryAction{QStringLiteral("feedback"), QStringLiteral("收到反馈 · 转待办")};
    else row.actions << TodoEntryAction{QStringLiteral("toWaiting"), QStringLiteral("转为等待反馈")};
    row.actions << TodoEntryAction{QStringLiteral("edit"), QStringLiteral("编辑")}
                << TodoEntryAction{QStringLiteral("complete"), QStringLiteral("标记完成")};
    Entry e{qs(waiting ? followUp : planDate + "T" + time), std::move(row)};
    if (!schedText) unscheduled.push_back(std::move(e));
    else if (isOverdue) overdue.push_back(std::move(e));
    else dated[schedText->substr(0, 10)].push_back(std::move(e));
  }

  std::vector<TodoTimelineRow> rows;
  auto addGroup = [&rows](const QString& key, const QString& label, std::vector<Entry>& entries) {
    if (entries.empty()) return;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return QString::compare(a.sortText, b.sortText, Qt::CaseSensitive) < 0;
    });
    const QString count = QString::number(entries.size()) + QStringLiteral(" 项");
    for (size_t i = 0; i < entries.size(); ++i) {
      TodoTimelineRow& r = entries[i].row;
      r.groupKey = key;
      r.groupLabel = label;
      r.groupCount = count;
      r.firstInGroup = i == 0;
      r.lastInGroup = i + 1 == entries.size();
      rows.push_back(std::move(r));
    }
  };
  addGroup(QStringLiteral("unscheduled"), QStringLiteral("待设跟进时间"), unscheduled);
  addGroup(QStringLiteral("overdue"), QStringLiteral("需要关注 · 已过时间"), overdue);
  for (auto& [date, entries] : dated)
    addGroup(qs(date), date == day ? QStringLiteral("今天") : longDayLabel(date), entries);
  if (!rows.empty()) {
    const QString lastKey = rows.back().groupKey;
    for (auto it = rows.rbegin(); it != rows.rend() && it->groupKey == lastKey; ++it) it->lastGroup = true;
  }
  return rows;
}

void TodoPage::toggleCompleted(double id) {
  todos()->update([id](const Json& list) {
    return mapTodo(list, id, [](const Json& t) { return setCompleted(t, !isCompleted(t)); });
  });
}

void TodoPage::remove(double id) {
  todos()->update([id](const Json& list) {
    Json out = Json::array();
    for (const auto& t : list)
      if (!sameId(t, id)) out.push_back(t);
    return out;
  });
}

void TodoPage::receiveFeedback(double id) {
  const std::string day = today();
  todos()->update([id, &day](const Json& list) {
    return mapTodo(list, id, [&day](const Json& t) { return tasks::receiveFeedback(t, day); });
  });
}

void TodoPage::entryAction(double id, const QString& action) {
  if (action == QLatin1String("feedback")) receiveFeedback(id);
  else if (action == QLatin1String("toWaiting")) openEditAs(id, QStringLiteral("waiting"));
  else if (action == QLatin1String("edit")) openEdit(id);
  else if (action == QLatin1String("complete")) toggleCompleted(id);
}

void TodoPage::openNew() { openDialog(nullptr, QStringLiteral("action")); }

void TodoPage::openEdit(double id) {
  const Json* t = findTodo(todos()->value(), id);
  if (t) openDialog(t, isWaiting(*t) ? QStringLiteral("waiting") : QStringLiteral("action"));
}

void TodoPage::openEditAs(double id, const QString& status) {
  const Json* t = findTodo(todos()->value(), id);
  if (t) openDialog(t, status == QLatin1String("waiting") ? QStringLiteral("waiting") : QStringLiteral("action"));
}

void TodoPage::openDialog(const Json* item, const QString& status) {
  if (item)
    editing_ = idOf(*item);
  else
    editing_.reset();
  auto value = [item](const char* key, const char* fallback) {
    return item ? qs(text(*item, key)) : QString::fromUtf8(fallback);
  };
  const QList<FormOption> statuses{{"action", QStringLiteral("待我处理")}, {"waiting", QStringLiteral("等待反馈")}};
  const QList<FormOption> priorities{
      {"high", QStringLiteral("高优先级")}, {"medium", QStringLiteral("中优先级")}, {"low", QStringLiteral("低优先级")}};
  const QString day = qs(today());
  const QString status_ = QStringLiteral("status");
  // The form is filled here, as the dialog opens, never from the view.
  form_->setFields({
      {.name = "title", .label = QStringLiteral("这件事是什么"), .value = value("title", ""),
       .placeholder = QStringLiteral("例如：确认项目方案"), .required = true},
      {.name = status_, .label = QStringLiteral("当前状态"), .kind = FieldKind::Select, .value = status,
       .options = statuses},
      {.name = "description", .label = QStringLiteral("补充说明"), .kind = FieldKind::TextArea,
       .value = value("description", ""), .placeholder = QStringLiteral("记录背景、完成标准或下一步动作")},
      {.name = "priority", .label = QStringLiteral("优先级"), .kind = FieldKind::Select,
       .value = value("priority", "medium"), .options = priorities},
      {.name = "planDate", .label = QStringLiteral("计划日期"), .kind = FieldKind::Date,
       .value = item ? value("planDate", "") : day, .required = true, .visibleWhenName = status_,
       .visibleWhenValue = "action"},
      {.name = "time", .label = QStringLiteral("计划时间"), .kind = FieldKind::Time, .value = value("time", "18:00"),
       .visibleWhenName = status_, .visibleWhenValue = "action"},
      {.name = "reminder", .label = QStringLiteral("提醒时间（可选）"), .kind = FieldKind::DateTime,
       .value = value("reminder", ""), .visibleWhenName = status_, .visibleWhenValue = "action"},
      {.name = "waitingOn", .label = QStringLiteral("在等谁的反馈（可选）"), .value = value("waitingOn", ""),
       .placeholder = QStringLiteral("例如：客户 / 同事小陈"), .visibleWhenName = status_, .visibleWhenValue = "waiting"},
      {.name = "followUpAt", .label = QStringLiteral("下次跟进时间（留空也会提示）"), .kind = FieldKind::DateTime,
       .value = value("followUpAt", ""), .visibleWhenName = status_, .visibleWhenValue = "waiting"},
  });
  form_->begin();
  dialogOpen_ = true;
  emit dialogChanged();
}

QString TodoPage::dialogTitle() const { return editing_ ? QStringLiteral("修改事务") : QStringLiteral("新建事务"); }
QString TodoPage::dialogDescription() const {
  return QStringLiteral("待我处理的事安排计划时间；等待反馈的事安排下一次跟进。");
}
QString TodoPage::dialogSubmitLabel() const { return editing_ ? QStringLiteral("保存修改") : QStringLiteral("创建事务"); }

bool TodoPage::submit(const QVariantMap& values) {
  if (!dialogOpen_) return false;
  if (jsTrim(values.value(QStringLiteral("title")).toString()).isEmpty()) return false;
  const std::string day = today();
  const qint64 now = Clock::get().nowMs();
  if (editing_) {
    const double id = *editing_;
    todos()->update([&](const Json& list) {
      return mapTodo(list, id, [&](const Json& t) { return applyTodoForm(&t, values, day, now).value_or(t); });
    });
  } else {
    todos()->update([&](const Json& list) {
      Json out = list.is_array() ? list : Json::array();
      if (auto item = applyTodoForm(nullptr, values, day, now)) out.push_back(*item);
      return out;
    });
  }
  cancelDialog();
  return true;
}

void TodoPage::cancelDialog() {
  if (!dialogOpen_) return;
  dialogOpen_ = false;
  editing_.reset();
  emit dialogChanged();
}

void TodoPage::openFloating() { root_->openFloatingWindow(); }

}  // namespace lunobe::tasks
