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

// A record without a numeric id is treated as id 0.
double idOf(const RecordValue& todo) { return todo.number("id").value_or(0); }

}  // namespace

const QStringList& headingLines() {
  static const QStringList lines{QStringLiteral("PAY ATTENTION, ON PURPOSE."),
                                 QStringLiteral("STAY WITH WHAT MATTERS."),
                                 QStringLiteral("MAKE SPACE FOR THE ESSENTIAL."),
                                 QStringLiteral("DEEP WORK, QUIET MIND."), QStringLiteral("把时间交给真正重要的事。")};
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
  // The timer is only set up here; open starts it and close stops it. List changes are followed
  // from construction on, whether or not the page is shown.
  clock_.setInterval(15000);
  connect(&clock_, &QTimer::timeout, this, &TodoPage::refreshClock);
  connect(root->area(Todos), &PersistedValue::changed, this, &TodoPage::rebuild);
  heading_ = headingLines()[QRandomGenerator::global()->bounded(int(headingLines().size()))];
  // Integer division drops the seconds: 90500 ms gives 1, then 60000 ms. It must be set before
  // rebuild, which takes both the current day and the current time from it.
  minute_ = Clock::get().nowMs() / 60000 * 60000;
  rebuild();
}

PersistedValue* TodoPage::todos() const { return root_->area(Todos); }

// Derived from minute_ rather than the live clock, so the day and the time used in one rebuild
// cannot disagree around midnight.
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
  // The timer ticks about four times a minute, but only a tick that finds a new minute rebuilds.
  // The test is for inequality, so a clock set back also refreshes the page.
  if (m == minute_) return;
  minute_ = m;
  rebuild();
}

void TodoPage::setFilter(const QString& f) {
  static const QStringList known{"today", "upcoming", "waiting", "done"};
  // Unknown names are ignored, which lets rebuild treat whatever is not one of the first three
  // filters as done.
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

// One pass over the facts counts the open and finished items for both layouts and collects rows
// for the shown layout only. The counters are finished before the filter labels and tiles that
// print them are built.
void TodoPage::rebuild() {
  // Facts, rows and group keys below point into this list's records and text, so it is held for
  // the whole rebuild and handed to the models together with the rows.
  const SharedRecords shared = todos()->sharedRecords();
  const std::string day = today();
  const qint64 now = minute_;
  // The cached instants were worked out from local dates and times, so they no longer hold once
  // the time zone changes.
  if (instants_.followZone()) facts_.forget();
  const bool timeline = layout_ == QLatin1String("timeline");
  enum { Today, Upcoming, Waiting, Done } shownFilter = filter_ == QLatin1String("today")      ? Today
                                                        : filter_ == QLatin1String("upcoming") ? Upcoming
                                                        : filter_ == QLatin1String("waiting")  ? Waiting
                                                                                               : Done;

  // What the clock does not decide about each to-do, kept from the last
  // rebuild for every to-do that has not changed since. The fields are read
  // on any thread; the instants, through the memo, here.
  const std::vector<TodoFacts>& facts = facts_.follow(
      shared,
      [](const RecordValue& t) {
        const TodoFields f = TodoFields::of(t);
        TodoFacts out{.todo = &t,
                      .id = f.id,
                      .planDate = f.planDate,
                      .time = f.time,
                      .followUpAt = f.followUpAt,
                      .planDay = LocalInstantMemo::plainDay(f.planDate),
                      .completed = f.completed,
                      .waiting = f.waiting()};
        // An action item always counts as scheduled, a waiting one only with a follow-up text. For
        // the split below, a follow-up such as 2025-05-12T09:30 has 16 characters with T at index
        // 10, giving the date 2025-05-12 and the time 09:30; other forms leave day at 0.
        out.hasSchedule = !out.waiting || !f.followUpAt.empty();
        // The scheduled instant's text: followUpAt for a waiting item, else planDate "T" time.
        if (!out.waiting)
          LocalInstantMemo::splitPlain(f.planDate, f.time, &out.day, &out.minute);
        else if (f.followUpAt.size() == 16 && f.followUpAt[10] == 'T')
          LocalInstantMemo::splitPlain(f.followUpAt.substr(0, 10), f.followUpAt.substr(11), &out.day, &out.minute);
        return out;
      },
      FactsMaking::AnyThread);
  for (const TodoFacts& f : facts) {
    // A fact carried over from the last rebuild already has its instant. The two fields are
    // mutable so that the result can be kept in the otherwise constant facts.
    if (f.atKnown) continue;
    f.atKnown = true;
    // A split date and time takes the first path. Otherwise a waiting item has its whole follow-up
    // text read, or gets no instant when that text is empty, and an action item goes through its
    // plan date and time.
    if (f.day)
      f.at = instants_.ofSplit(f.waiting ? f.followUpAt.substr(0, 10) : f.planDate,
                               f.waiting ? f.followUpAt.substr(11) : f.time, f.day, f.minute);
    else if (f.waiting)
      f.at = f.hasSchedule ? instants_(f.followUpAt) : std::nullopt;
    else
      f.at = instants_.plan(f.planDate, f.time);
  }

  const int total = int(facts.size());
  int done = 0;
  // These are members that outlive the call, so they start from zero before the new count.
  attention_ = waiting_ = unscheduled_ = 0;
  std::vector<TodoCardRow> cards;
  struct Entry {
    TodoTimelineRow row;
  };
  std::vector<Entry> unscheduled, overdue;
  // The map sorts its keys as text, which for dates written YYYY-MM-DD is also their order in
  // time. The keys are views into the list held by shared.
  std::map<std::string_view, std::vector<Entry>> dated;

  // planDate against today, by number when both are plain: the record's text is not read then.
  const int dayNumber = LocalInstantMemo::plainDay(day);
  auto planOrder = [&day, dayNumber](const TodoFacts& f) {
    // Gives 1, 0 or -1 for later, same day or earlier: 20250513 against 20250512 is 1 - 0 = 1. If
    // either number is 0 the texts are compared instead, and an empty plan date then sorts before
    // today.
    if (f.planDay && dayNumber) return (f.planDay > dayNumber) - (f.planDay < dayNumber);
    const int c = f.planDate.compare(day);
    return (c > 0) - (c < 0);
  };
  for (const TodoFacts& f : facts) {
    const bool waiting = f.waiting;
    // Strictly earlier: an item set for 09:30 is not yet past while the page's minute is 09:30,
    // but is at 09:31. An item without an instant is never past.
    const bool before = f.at && *f.at < now;

    if (f.completed)
      ++done;
    else {
      // The counts overlap. A waiting item without a follow-up adds to both waiting_ and
      // unscheduled_, and one whose follow-up has passed adds to waiting_ and attention_.
      if (waiting) ++waiting_;
      if (waiting && f.followUpAt.empty()) ++unscheduled_;
      if (before) ++attention_;
    }

    if (!timeline) {
      // The cards of the current filter, in stored order.
      bool shown;
      switch (shownFilter) {
        case Today:
          // Items planned for earlier days stay in this filter too, so together with Upcoming it
          // covers each open action item once.
          shown = !f.completed && !waiting && planOrder(f) <= 0;
          break;
        case Upcoming:
          shown = !f.completed && !waiting && planOrder(f) > 0;
          break;
        case Waiting:
          shown = !f.completed && waiting;
          break;
        default:
          shown = f.completed;
      }
      // The plan flag looks at the date alone. An item planned for 08:00 today and seen at 10:00
      // counts in attention_, yet its card is not marked as plan overdue.
      if (shown) cards.push_back({f.id, f.todo, !waiting && !f.completed && planOrder(f) < 0, waiting && before});
      continue;
    }

    // Every open item in exactly one group.
    if (f.completed) continue;
    Entry e{TodoTimelineRow{}};
    e.row.todoId = f.id;
    e.row.todo = f.todo;
    // The order of these tests decides the group. A missing follow-up comes first, then a passed
    // instant, so an item from earlier today lands in overdue and not under today's date. An item
    // whose instant is unknown falls through to its date.
    if (!f.hasSchedule) {
      unscheduled.push_back(std::move(e));
    } else if (before) {
      overdue.push_back(std::move(e));
    } else {
      // The date the group is keyed by, kept in the list's own text.
      const std::string_view date = waiting ? f.followUpAt.substr(0, 10) : f.planDate.substr(0, 10);
      dated[date].push_back(std::move(e));
    }
  }
  // Rounds half up: 2 of 3 done gives 66.67 + 0.5, cut down to 67. The lower bound of 1 avoids
  // dividing by zero, so an empty list shows 0.
  progress_ = static_cast<int>(std::floor(100.0 * done / std::max(1, total) + 0.5));

  auto filterRow = [this](const char* id, const QString& label) {
    return TodoFilterRow{QString::fromLatin1(id), label, filter_ == QLatin1String(id)};
  };
  filters_->setRows({filterRow("today", QStringLiteral("今天与逾期")),
                     filterRow("upcoming", QStringLiteral("即将到来")),
                     filterRow("waiting", QStringLiteral("等待反馈 ") + QString::number(waiting_)),
                     filterRow("done", QStringLiteral("已完成"))});

  // Only the shown layout has rows; the other one holds nothing.
  if (!timeline) {
    cards_->setRows(std::move(cards), shared);
    counters_->setRows({});
    timeline_->setRows({});
    emit contentChanged();
    return;
  }

  // Within a group by the scheduled text (an action item's is planDate "T" time).
  std::vector<TodoTimelineRow> rows;
  // Sorts pairs of text and index instead of the rows, so each text is built once and each row is
  // moved once. Entries at 18:00 and 09:00 become the index order 1, 0. The rows are moved out,
  // leaving entries spent after the call.
  auto addGroup = [&rows](const QString& key, const QString& label, std::vector<Entry>& entries) {
    if (entries.empty()) return;
    std::vector<std::pair<QString, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      const TodoFields f = TodoFields::of(*entries[i].row.todo);
      const QString text = f.waiting()
                               ? QString::fromUtf8(f.followUpAt.data(), qsizetype(f.followUpAt.size()))
                               : QString::fromUtf8(f.planDate.data(), qsizetype(f.planDate.size())) + QLatin1Char('T') +
                                     QString::fromUtf8(f.time.data(), qsizetype(f.time.size()));
      order.emplace_back(text, i);
    }
    // A stable sort keeps the stored order of items with the same scheduled text.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    const QString count = QString::number(entries.size()) + QStringLiteral(" 项");
    for (size_t n = 0; n < order.size(); ++n) {
      TodoTimelineRow& r = entries[order[n].second].row;
      r.groupKey = key;
      r.groupLabel = label;
      r.groupCount = count;
      // A group with a single entry is both first and last.
      r.firstInGroup = n == 0;
      r.lastInGroup = n + 1 == order.size();
      rows.push_back(std::move(r));
    }
  };
  addGroup(QStringLiteral("unscheduled"), QStringLiteral("待设跟进时间"), unscheduled);
  addGroup(QStringLiteral("overdue"), QStringLiteral("需要关注 · 已过时间"), overdue);
  // Follows the unscheduled and overdue groups, from the earliest date to the latest.
  for (auto& [date, entries] : dated) {
    const std::string key(date);
    addGroup(qs(key), key == day ? QStringLiteral("今天") : longDayLabel(key), entries);
  }
  if (!rows.empty()) {
    const QString lastKey = rows.back().groupKey;
    // Rows of one group lie next to each other, so walking back from the end until the key changes
    // marks exactly the last group. The check above is needed because back() must not be called on
    // an empty vector.
    for (auto it = rows.rbegin(); it != rows.rend() && it->groupKey == lastKey; ++it) it->lastGroup = true;
  }
  counters_->setRows({{QStringLiteral("需要关注"), attention_, QStringLiteral("已过计划或跟进时间")},
                      {QStringLiteral("等待反馈"), waiting_, QStringLiteral("持续追踪中的事务")},
                      {QStringLiteral("未设跟进"), unscheduled_, QStringLiteral("建议补上下一次确认时间")}});
  timeline_->setRows(std::move(rows), shared);
  cards_->setRows({});
  emit contentChanged();
}

void TodoPage::toggleCompleted(double id) {
  todos()->setRecords(
      mapTodo(todos()->records(), id, [](const Json& t) { return setCompleted(t, !isCompleted(t)); }));
}

// Builds a new list from the remaining records instead of changing the stored one. Every record
// with this id is left out.
void TodoPage::remove(double id) {
  std::vector<Record> out;
  for (const Record& t : todos()->records().records())
    if (!sameId(*t, id)) out.push_back(t);
  todos()->setRecords(std::make_shared<const RecordList>(std::move(out)));
}

void TodoPage::receiveFeedback(double id) {
  const std::string day = today();
  // The tasks:: prefix is required: inside the class the plain name finds this method, not the
  // rule function that changes the record.
  todos()->setRecords(
      mapTodo(todos()->records(), id, [&day](const Json& t) { return tasks::receiveFeedback(t, day); }));
}

// Feedback and completion change the list at once, while the other two only open the dialog and
// save nothing until submit. An unknown action does nothing.
void TodoPage::entryAction(double id, const QString& action) {
  if (action == QLatin1String("feedback"))
    receiveFeedback(id);
  else if (action == QLatin1String("toWaiting"))
    openEditAs(id, QStringLiteral("waiting"));
  else if (action == QLatin1String("edit"))
    openEdit(id);
  else if (action == QLatin1String("complete"))
    toggleCompleted(id);
}

void TodoPage::openNew() { openDialog(nullptr, QStringLiteral("action")); }

void TodoPage::openEdit(double id) {
  const RecordValue* t = findTodo(todos()->records(), id);
  if (t) openDialog(t, isWaiting(*t) ? QStringLiteral("waiting") : QStringLiteral("action"));
}

void TodoPage::openEditAs(double id, const QString& status) {
  const RecordValue* t = findTodo(todos()->records(), id);
  // Opens with the requested status instead of the stored one; any status but waiting becomes
  // action. An id that is not in the list opens nothing.
  if (t) openDialog(t, status == QLatin1String("waiting") ? QStringLiteral("waiting") : QStringLiteral("action"));
}

void TodoPage::openDialog(const RecordValue* item, const QString& status) {
  if (item)
    editing_ = idOf(*item);
  else
    editing_.reset();
  // The fallbacks are for new to-dos only; an edited one shows the text read from its own record.
  auto value = [item](const char* key, const char* fallback) {
    return item ? textOf(*item, key) : QString::fromUtf8(fallback);
  };
  const QList<FormOption> statuses{{"action", QStringLiteral("待我处理")}, {"waiting", QStringLiteral("等待反馈")}};
  const QList<FormOption> priorities{{"high", QStringLiteral("高优先级")},
                                     {"medium", QStringLiteral("中优先级")},
                                     {"low", QStringLiteral("低优先级")}};
  const QString day = qs(today());
  // The visibility conditions below refer to the status field by this name, so plan date, time and
  // reminder show for action, and the follow-up fields for waiting.
  const QString status_ = QStringLiteral("status");
  // The form is filled here, as the dialog opens, never from the view.
  form_->setFields({
      {.name = "title",
       .label = QStringLiteral("这件事是什么"),
       .value = value("title", ""),
       .placeholder = QStringLiteral("例如：确认项目方案"),
       .required = true},
      {.name = status_,
       .label = QStringLiteral("当前状态"),
       .kind = FieldKind::Select,
       .value = status,
       .options = statuses},
      {.name = "description",
       .label = QStringLiteral("补充说明"),
       .kind = FieldKind::TextArea,
       .value = value("description", ""),
       .placeholder = QStringLiteral("记录背景、完成标准或下一步动作")},
      {.name = "priority",
       .label = QStringLiteral("优先级"),
       .kind = FieldKind::Select,
       .value = value("priority", "medium"),
       .options = priorities},
      {.name = "planDate",
       .label = QStringLiteral("计划日期"),
       .kind = FieldKind::Date,
       .value = item ? value("planDate", "") : day,
       .required = true,
       .visibleWhenName = status_,
       .visibleWhenValue = "action"},
      {.name = "time",
       .label = QStringLiteral("计划时间"),
       .kind = FieldKind::Time,
       .value = value("time", "18:00"),
       .visibleWhenName = status_,
       .visibleWhenValue = "action"},
      {.name = "reminder",
       .label = QStringLiteral("提醒时间（可选）"),
       .kind = FieldKind::DateTime,
       .value = value("reminder", ""),
       .visibleWhenName = status_,
       .visibleWhenValue = "action"},
      {.name = "waitingOn",
       .label = QStringLiteral("在等谁的反馈（可选）"),
       .value = value("waitingOn", ""),
       .placeholder = QStringLiteral("例如：客户 / 同事小陈"),
       .visibleWhenName = status_,
       .visibleWhenValue = "waiting"},
      {.name = "followUpAt",
       .label = QStringLiteral("下次跟进时间（留空也会提示）"),
       .kind = FieldKind::DateTime,
       .value = value("followUpAt", ""),
       .visibleWhenName = status_,
       .visibleWhenValue = "waiting"},
  });
  form_->begin();
  dialogForExisting_ = item != nullptr;
  dialogOpen_ = true;
  emit dialogChanged();
}

// Depends on dialogForExisting_ and not on editing_, which cancelDialog has already cleared while
// the dialog is closing.
QString TodoPage::dialogTitle() const {
  return dialogForExisting_ ? QStringLiteral("修改事务") : QStringLiteral("新建事务");
}
QString TodoPage::dialogDescription() const {
  return QStringLiteral("待我处理的事安排计划时间；等待反馈的事安排下一次跟进。");
}
QString TodoPage::dialogSubmitLabel() const {
  return dialogForExisting_ ? QStringLiteral("保存修改") : QStringLiteral("创建事务");
}

bool TodoPage::submit(const QVariantMap& values) {
  if (!dialogOpen_) return false;
  // A title of nothing but white space is refused before anything is written.
  if (jsTrim(values.value(QStringLiteral("title")).toString()).isEmpty()) return false;
  const std::string day = today();
  const qint64 now = Clock::get().nowMs();
  // An edit replaces the record with the same id, keeping it as it was if the form yields no
  // result. A new to-do is added at the end of a copied list.
  if (editing_) {
    const double id = *editing_;
    todos()->setRecords(mapTodo(todos()->records(), id, [&](const Json& t) {
      return applyTodoForm(&t, values, day, now).value_or(t);
    }));
  } else if (auto item = applyTodoForm(nullptr, values, day, now)) {
    std::vector<Record> out = todos()->records().records();
    out.push_back(makeRecord(std::move(*item)));
    todos()->setRecords(std::make_shared<const RecordList>(std::move(out)));
  }
  cancelDialog();
  return true;
}

void TodoPage::cancelDialog() {
  // Also the closing step of a successful submit. A call with no dialog open returns here, so
  // dialogChanged is not sent for nothing.
  if (!dialogOpen_) return;
  dialogOpen_ = false;
  editing_.reset();
  emit dialogChanged();
}

void TodoPage::openFloating() { root_->openFloatingWindow(); }

}  // namespace lunobe::tasks
