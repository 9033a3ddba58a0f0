#pragma once
// Rules on a to-do that every view of it shares: the instants of its times, the
// day and time it belongs to, when it is due for a reminder, the texts of dates
// and times, and what the edit dialog makes of submitted values. Pure functions
// over a to-do as a value or a record; "now" and the time zone come from
// lunobe::Clock.
#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "json.h"
#include "record_list.h"

namespace lunobe::tasks {

// The instant of a local date-time text the way a browser's Date reads an ISO
// form: YYYY-MM-DDTHH:MM, optional :SS and fraction, optional Z or ±HH:MM (a
// text without a zone is local time). Anything else forms no instant.
std::optional<qint64> localInstant(std::string_view text);

// The fields of a to-do read in one pass (a list of thousands is read often):
// its texts (empty when absent or not text), its id, its completion and its
// sent flags. Made from a value or a record, and it points into that one.
struct TodoFields {
  double id = 0;
  bool hasId = false;  // the id is a number
  std::string_view title, description, priority, planDate, time, status, waitingOn, followUpAt, reminder, completedAt;
  bool completed = false, followUpSent = false, reminderSent = false;
  bool waiting() const { return status == "waiting"; }
  TodoFields() = default;
  // Implicit: every rule below takes a to-do in either form.
  TodoFields(const Json& todo);         // NOLINT(google-explicit-constructor)
  TodoFields(const RecordValue& todo);  // NOLINT(google-explicit-constructor)
  static TodoFields of(const Json& todo) { return TodoFields(todo); }
  static TodoFields of(const RecordValue& todo) { return TodoFields(todo); }

 private:
  // One field by its name: the id when it is a number, the flags by their
  // truthiness, the texts when they are text.
  void take(std::string_view key, std::optional<double> number, bool truthy, const std::string_view* text);
};

// The local instants of date-time texts, remembered: a long list names the
// same texts again and again, and each reading costs a time-zone lookup.
class LocalInstantMemo {
 public:
  // Forgets what it knows when the clock's time zone is another one; true then.
  bool followZone();
  std::optional<qint64> operator()(std::string_view text);
  // The instant of planDate "T" time, without making that text.
  std::optional<qint64> plan(std::string_view date, std::string_view time);

  // The usual YYYY-MM-DD and HH:MM as numbers (YYYYMMDD, minutes into the
  // day); false for any other form. Safe on any thread.
  static bool splitPlain(std::string_view date, std::string_view time, int* day, int* minute);
  // A YYYY-MM-DD date as YYYYMMDD, which orders as the text does; 0 for any other form.
  static int plainDay(std::string_view date);
  // The instant of a split date and time.
  std::optional<qint64> ofSplit(std::string_view date, std::string_view time, int day, int minute);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  // A local day: the instant of its midnight, and whether the clock keeps
  // one offset all day (then a time of the day is that instant plus the time).
  struct Day {
    qint64 midnight = 0;
    bool valid = false;
    bool steady = false;
  };
  // A split date and time worked out from its day; nothing when it takes the full reading.
  std::optional<std::optional<qint64>> ofDay(int day, int minute);
  std::optional<qint64> remembered(std::string_view text);
  QByteArray zone_;
  std::unordered_map<std::string, qint64, Hash, std::equal_to<>> known_;
  std::unordered_map<int, Day> days_;
  std::string scratch_;
};

bool isWaiting(const TodoFields& todo);
bool isCompleted(const TodoFields& todo);

// The day of the diary calendar an item belongs to (nothing for a waiting item
// without a follow-up time), and its HH:MM (empty then).
std::optional<std::string> todoCalendarDate(const TodoFields& todo);
std::string todoCalendarTime(const TodoFields& todo);

// When the reminder (action) or follow-up (waiting) of an open item falls
// due; nothing when it never does (done, sent, no or no valid time).
std::optional<qint64> reminderDueAt(const TodoFields& todo, LocalInstantMemo* instants = nullptr);
// Whether it is due.
bool reminderDue(const TodoFields& todo, qint64 nowMs);
// The body text of the reminder raised for a due item.
QString reminderDescription(const TodoFields& todo);

// The to-do with this id in a list, or nullptr.
const Json* findTodo(const Json& list, double id);
const RecordValue* findTodo(const RecordList& list, double id);
bool sameId(const TodoFields& todo, double id);
// The list with f applied to the to-do of this id; the others stay the same records.
SharedRecords mapTodo(const RecordList& list, double id, const std::function<Json(const Json&)>& f);

// "收到反馈 · 转待办": back to an action item planned for today at 18:00.
Json receiveFeedback(const Json& todo, const std::string& today);

// The values the edit dialog submitted (field name → text; hidden fields are
// absent) applied to the latest version of the item (nullptr for a new one).
// Nothing when the trimmed title is empty.
std::optional<Json> applyTodoForm(const Json* previous, const QVariantMap& submitted, const std::string& today,
                                  qint64 nowMs);

// Date and time texts (Chinese forms, 24-hour clock). Texts that form no date
// are returned as they are.
QString shortDate(const std::string& dateKey);                // 5/12
QString shortDateTime(const std::string& localDateTime);      // 5/12 09:05
QString shortDateTimeOfInstant(const std::string& iso);       // completedAt
QString longDayLabel(const std::string& dateKey);             // 5月12日星期一
QString fullLocalDateTime(const std::string& localDateTime);  // 2024/5/12 09:05:00
// HH:MM of an ISO instant in local time, or of now when it is not one.
QString hourMinuteOf(const std::string& iso);

}  // namespace lunobe::tasks
