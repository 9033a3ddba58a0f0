#pragma once
// The rows the to-do page shows: its filter buttons, the cards of the list,
// the timeline's counter tiles and entries. Each row type names its fields
// once, in its role table; the page's models hold them and change by row.
//
// A card or timeline row points at its to-do in the list it was made from and
// keeps only what the clock decides about it; its texts are made when a view
// asks for them, so a list of thousands costs little until it is on screen.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "json.h"
#include "record_value.h"
#include "row_list_model.h"

namespace lunobe::tasks {

// A small fact on a card: its text and the tone that colours it (high,
// medium, low, overdue, waiting or plain).
struct TodoChip {
  Q_GADGET
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString tone MEMBER tone)
 public:
  QString text;
  QString tone;
  bool operator==(const TodoChip&) const = default;
};

// An action button of a timeline entry: what it does ("feedback",
// "toWaiting", "edit", "complete") and its label.
struct TodoEntryAction {
  Q_GADGET
  Q_PROPERTY(QString action MEMBER action)
  Q_PROPERTY(QString label MEMBER label)
 public:
  QString action;
  QString label;
  bool operator==(const TodoEntryAction&) const = default;
};

struct TodoFilterRow {
  QString filterId;  // today, upcoming, waiting or done
  QString label;
  bool active = false;
  QString key() const { return filterId; }
  bool operator==(const TodoFilterRow&) const = default;
  static const RoleTable<TodoFilterRow>& roles();
};

struct TodoCardRow {
  double todoId = 0;
  const RecordValue* todo = nullptr;
  bool planOverdue = false;      // an open action item planned before today
  bool followUpOverdue = false;  // a follow-up time before now
  double key() const { return todoId; }
  bool operator==(const TodoCardRow& o) const {
    return todoId == o.todoId && planOverdue == o.planOverdue && followUpOverdue == o.followUpOverdue &&
           (todo == o.todo || *todo == *o.todo);
  }
  static const RoleTable<TodoCardRow>& roles();

  QString title() const;
  QString description() const;  // or "暂无描述"
  bool completed() const;
  // Priority, then the waiting tag and follow-up, or the plan date, time and
  // reminder; then the completion.
  QList<TodoChip> chips() const;
};

struct TodoCounterRow {
  QString caption;
  int value = 0;
  QString note;
  QString key() const { return caption; }
  bool operator==(const TodoCounterRow&) const = default;
  static const RoleTable<TodoCounterRow>& roles();
};

// One open item of the timeline. The first entry of a group carries its
// heading; the rail that links the groups is drawn entry by entry.
struct TodoTimelineRow {
  double todoId = 0;
  const RecordValue* todo = nullptr;
  QString groupKey;    // unscheduled, overdue or a date key
  QString groupLabel;  // "待设跟进时间", "需要关注 · 已过时间", "今天", 5月12日星期一
  QString groupCount;  // "2 项"
  bool firstInGroup = false;
  bool lastInGroup = false;
  bool lastGroup = false;
  double key() const { return todoId; }
  bool operator==(const TodoTimelineRow& o) const {
    return todoId == o.todoId && groupKey == o.groupKey && groupLabel == o.groupLabel && groupCount == o.groupCount &&
           firstInGroup == o.firstInGroup && lastInGroup == o.lastInGroup && lastGroup == o.lastGroup &&
           (todo == o.todo || *todo == *o.todo);
  }
  static const RoleTable<TodoTimelineRow>& roles();

  QString timeText() const;
  QString badge() const;
  QString badgeTone() const;  // waiting or action
  QString title() const;
  QString line() const;
  QString overdueLine() const;  // "原定 …" in the overdue group, else empty
  QList<TodoEntryAction> actions() const;
};

class TodoFilterModel : public RowListModel<TodoFilterRow> {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using RowListModel::RowListModel;
};

class TodoCardModel : public RowListModel<TodoCardRow> {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using RowListModel::RowListModel;
};

class TodoCounterModel : public RowListModel<TodoCounterRow> {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using RowListModel::RowListModel;
};

class TodoTimelineModel : public RowListModel<TodoTimelineRow> {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using RowListModel::RowListModel;
};

}  // namespace lunobe::tasks
