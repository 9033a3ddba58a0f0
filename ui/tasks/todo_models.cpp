#include "todo_models.h"

namespace lunobe::tasks {
namespace {

template <typename T>
QVariantList gadgets(const QList<T>& list) {
  QVariantList out;
  out.reserve(list.size());
  for (const T& v : list) out << QVariant::fromValue(v);
  return out;
}

}  // namespace

const RoleTable<TodoFilterRow>& TodoFilterRow::roles() {
  static const RoleTable<TodoFilterRow> t{{
      {"filterId", [](const TodoFilterRow& r) { return QVariant(r.filterId); }},
      {"label", [](const TodoFilterRow& r) { return QVariant(r.label); }},
      {"active", [](const TodoFilterRow& r) { return QVariant(r.active); }},
  }};
  return t;
}

const RoleTable<TodoCardRow>& TodoCardRow::roles() {
  static const RoleTable<TodoCardRow> t{{
      {"todoId", [](const TodoCardRow& r) { return QVariant(r.todoId); }},
      {"title", [](const TodoCardRow& r) { return QVariant(r.title); }},
      {"description", [](const TodoCardRow& r) { return QVariant(r.description); }},
      {"completed", [](const TodoCardRow& r) { return QVariant(r.completed); }},
      {"chips", [](const TodoCardRow& r) { return QVariant(gadgets(r.chips)); }},
  }};
  return t;
}

const RoleTable<TodoCounterRow>& TodoCounterRow::roles() {
  static const RoleTable<TodoCounterRow> t{{
      {"caption", [](const TodoCounterRow& r) { return QVariant(r.caption); }},
      {"value", [](const TodoCounterRow& r) { return QVariant(r.value); }},
      {"note", [](const TodoCounterRow& r) { return QVariant(r.note); }},
  }};
  return t;
}

const RoleTable<TodoTimelineRow>& TodoTimelineRow::roles() {
  static const RoleTable<TodoTimelineRow> t{{
      {"todoId", [](const TodoTimelineRow& r) { return QVariant(r.todoId); }},
      {"groupKey", [](const TodoTimelineRow& r) { return QVariant(r.groupKey); }},
      {"groupLabel", [](const TodoTimelineRow& r) { return QVariant(r.groupLabel); }},
      {"groupCount", [](const TodoTimelineRow& r) { return QVariant(r.groupCount); }},
      {"firstInGroup", [](const TodoTimelineRow& r) { return QVariant(r.firstInGroup); }},
      {"lastInGroup", [](const TodoTimelineRow& r) { return QVariant(r.lastInGroup); }},
      {"lastGroup", [](const TodoTimelineRow& r) { return QVariant(r.lastGroup); }},
      {"timeText", [](const TodoTimelineRow& r) { return QVariant(r.timeText); }},
      {"badge", [](const TodoTimelineRow& r) { return QVariant(r.badge); }},
      {"badgeTone", [](const TodoTimelineRow& r) { return QVariant(r.badgeTone); }},
      {"title", [](const TodoTimelineRow& r) { return QVariant(r.title); }},
      {"line", [](const TodoTimelineRow& r) { return QVariant(r.line); }},
      {"overdueLine", [](const TodoTimelineRow& r) { return QVariant(r.overdueLine); }},
      {"actions", [](const TodoTimelineRow& r) { return QVariant(gadgets(r.actions)); }},
  }};
  return t;
}

}  // namespace lunobe::tasks
