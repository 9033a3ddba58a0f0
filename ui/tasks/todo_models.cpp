#include "todo_models.h"

#include "todo_rules.h"

namespace lunobe::tasks {
namespace {

// Wraps each gadget in a QVariant of its own, so that QML gets a plain list whose entries have
// readable properties.
template <typename T>
QVariantList gadgets(const QList<T>& list) {
  QVariantList out;
  out.reserve(list.size());
  for (const T& v : list) out << QVariant::fromValue(v);
  return out;
}

// Converts by length, since a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string str(std::string_view s) { return std::string(s); }

TodoChip chip(const QString& text, const char* tone) { return {text, QString::fromLatin1(tone)}; }

}  // namespace

// The quoted names are the roles that views bind to, so renaming one here means renaming it there.
// The table is built on the first call and then shared by all rows of the type; the other role
// tables work the same way.
const RoleTable<TodoFilterRow>& TodoFilterRow::roles() {
  static const RoleTable<TodoFilterRow> t{{
      {"filterId", [](const TodoFilterRow& r) { return QVariant(r.filterId); }},
      {"label", [](const TodoFilterRow& r) { return QVariant(r.label); }},
      {"active", [](const TodoFilterRow& r) { return QVariant(r.active); }},
  }};
  return t;
}

QString TodoCardRow::title() const { return q(TodoFields::of(*todo).title); }

QString TodoCardRow::description() const {
  const std::string_view d = TodoFields::of(*todo).description;
  return d.empty() ? QStringLiteral("暂无描述") : q(d);
}

bool TodoCardRow::completed() const { return TodoFields::of(*todo).completed; }

// The chips come in display order. A low-priority waiting item with no person, follow-up time or
// completion gives "低", "等待反馈" and "未设跟进时间"; a high-priority action item without a reminder gives
// "高", its date and its time.
QList<TodoChip> TodoCardRow::chips() const {
  const TodoFields f = TodoFields::of(*todo);
  QList<TodoChip> chips;
  if (f.priority == "high")
    chips << chip(QStringLiteral("高"), "high");
  else if (f.priority == "low")
    chips << chip(QStringLiteral("低"), "low");
  else
    chips << chip(QStringLiteral("中"), "medium");
  if (f.waiting()) {
    chips << chip(
        QStringLiteral("等待反馈") + (f.waitingOn.empty() ? QString() : QStringLiteral(" · ") + q(f.waitingOn)),
        "waiting");
    // A missing follow-up time takes the overdue tone whatever followUpOverdue says.
    if (f.followUpAt.empty())
      chips << chip(QStringLiteral("未设跟进时间"), "overdue");
    else
      chips << chip(QStringLiteral("跟进 ") + shortDateTime(str(f.followUpAt)), followUpOverdue ? "overdue" : "plain");
  } else {
    chips << chip(shortDate(str(f.planDate)), planOverdue ? "overdue" : "plain");
    chips << chip(q(f.time), "plain");
    if (!f.reminder.empty()) chips << chip(QStringLiteral("提醒 ") + shortDateTime(str(f.reminder)), "plain");
  }
  // Outside the branch above, so waiting and action items both show it. It goes by the recorded
  // completion time, not by the completed flag.
  if (!f.completedAt.empty())
    chips << chip(QStringLiteral("完成 ") + shortDateTimeOfInstant(str(f.completedAt)), "plain");
  return chips;
}

const RoleTable<TodoCardRow>& TodoCardRow::roles() {
  static const RoleTable<TodoCardRow> t{{
      {"todoId", [](const TodoCardRow& r) { return QVariant(r.todoId); }},
      {"title", [](const TodoCardRow& r) { return QVariant(r.title()); }},
      {"description", [](const TodoCardRow& r) { return QVariant(r.description()); }},
      {"completed", [](const TodoCardRow& r) { return QVariant(r.completed()); }},
      {"chips", [](const TodoCardRow& r) { return QVariant(gadgets(r.chips())); }},
  }};
  return t;
}

// The caption is also the row's key, so two tiles must not share one.
const RoleTable<TodoCounterRow>& TodoCounterRow::roles() {
  static const RoleTable<TodoCounterRow> t{{
      {"caption", [](const TodoCounterRow& r) { return QVariant(r.caption); }},
      {"value", [](const TodoCounterRow& r) { return QVariant(r.value); }},
      {"note", [](const TodoCounterRow& r) { return QVariant(r.note); }},
  }};
  return t;
}

// An action item shows its own time; a waiting one shows its follow-up's, or "待定" while none is
// set.
QString TodoTimelineRow::timeText() const {
  const TodoFields f = TodoFields::of(*todo);
  if (!f.waiting()) return q(f.time);
  return f.followUpAt.empty() ? QStringLiteral("待定") : qs(todoCalendarTime(*todo));
}

QString TodoTimelineRow::badge() const {
  return TodoFields::of(*todo).waiting() ? QStringLiteral("等待反馈") : QStringLiteral("待我处理");
}

QString TodoTimelineRow::badgeTone() const {
  return TodoFields::of(*todo).waiting() ? QStringLiteral("waiting") : QStringLiteral("action");
}

QString TodoTimelineRow::title() const { return q(TodoFields::of(*todo).title); }

QString TodoTimelineRow::line() const {
  const TodoFields f = TodoFields::of(*todo);
  if (!f.waiting()) return f.description.empty() ? QStringLiteral("暂无补充说明") : q(f.description);
  // Waiting on "设计组" with the description "确认稿件" gives "等待 设计组 的反馈 · 确认稿件"; with both empty only
  // "等待反馈" is left.
  QString line = f.waitingOn.empty() ? QStringLiteral("等待反馈")
                                     : QStringLiteral("等待 ") + q(f.waitingOn) + QStringLiteral(" 的反馈");
  if (!f.description.empty()) line += QStringLiteral(" · ") + q(f.description);
  return line;
}

QString TodoTimelineRow::overdueLine() const {
  // Goes by the group and not by the clock, so the line cannot contradict the heading above the
  // entry. A plan date "2030-05-12" with the time "09:30" gives "原定 2030-05-12 09:30".
  if (groupKey != QLatin1String("overdue")) return {};
  const TodoFields f = TodoFields::of(*todo);
  if (f.waiting()) return QStringLiteral("原定 ") + fullLocalDateTime(str(f.followUpAt));
  return QStringLiteral("原定 ") + q(f.planDate) + QLatin1Char(' ') + q(f.time);
}

// Three buttons for each entry: the first moves it to the opposite state, waiting or action, and
// the other two are fixed. The action ids are the contract with whoever handles the click; the
// labels are only shown.
QList<TodoEntryAction> TodoTimelineRow::actions() const {
  QList<TodoEntryAction> actions;
  if (TodoFields::of(*todo).waiting())
    actions << TodoEntryAction{QStringLiteral("feedback"), QStringLiteral("收到反馈 · 转待办")};
  else
    actions << TodoEntryAction{QStringLiteral("toWaiting"), QStringLiteral("转为等待反馈")};
  actions << TodoEntryAction{QStringLiteral("edit"), QStringLiteral("编辑")}
          << TodoEntryAction{QStringLiteral("complete"), QStringLiteral("标记完成")};
  return actions;
}

// The roles up to lastGroup are fields filled in when the row is made; those from timeText on are
// worked out at each read.
const RoleTable<TodoTimelineRow>& TodoTimelineRow::roles() {
  static const RoleTable<TodoTimelineRow> t{{
      {"todoId", [](const TodoTimelineRow& r) { return QVariant(r.todoId); }},
      {"groupKey", [](const TodoTimelineRow& r) { return QVariant(r.groupKey); }},
      {"groupLabel", [](const TodoTimelineRow& r) { return QVariant(r.groupLabel); }},
      {"groupCount", [](const TodoTimelineRow& r) { return QVariant(r.groupCount); }},
      {"firstInGroup", [](const TodoTimelineRow& r) { return QVariant(r.firstInGroup); }},
      {"lastInGroup", [](const TodoTimelineRow& r) { return QVariant(r.lastInGroup); }},
      {"lastGroup", [](const TodoTimelineRow& r) { return QVariant(r.lastGroup); }},
      {"timeText", [](const TodoTimelineRow& r) { return QVariant(r.timeText()); }},
      {"badge", [](const TodoTimelineRow& r) { return QVariant(r.badge()); }},
      {"badgeTone", [](const TodoTimelineRow& r) { return QVariant(r.badgeTone()); }},
      {"title", [](const TodoTimelineRow& r) { return QVariant(r.title()); }},
      {"line", [](const TodoTimelineRow& r) { return QVariant(r.line()); }},
      {"overdueLine", [](const TodoTimelineRow& r) { return QVariant(r.overdueLine()); }},
      {"actions", [](const TodoTimelineRow& r) { return QVariant(gadgets(r.actions())); }},
  }};
  return t;
}

}  // namespace lunobe::tasks
