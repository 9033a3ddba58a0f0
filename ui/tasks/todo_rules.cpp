/*
 * Turns ISO-style date-time texts into UTC milliseconds, reads to-dos out of JSON values or
 * records into one flat view, and answers from that view which day, reminder time and display text
 * apply. localInstant is the full parser; LocalInstantMemo stands in front of it, adding minutes
 * to a remembered midnight where it can and remembering whole texts otherwise. What the memo
 * remembers holds for one time zone, so followZone has to run before lookups once the clock's zone
 * may have changed. Edits leave their input alone: receiveFeedback, applyTodoForm and mapTodo
 * return new values or lists.
 */
#include "todo_rules.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <array>
#include <cmath>
#include <limits>
#include <functional>

#include "clock.h"
#include "records.h"

namespace lunobe::tasks {
namespace {

std::string text(const Json& todo, const char* key) {
  const Json* v = field(todo, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Reads exactly n ASCII digits and checks the bounds itself, so callers may use it before they
// know the length. *out is written only on success.
bool digits(std::string_view s, size_t from, size_t n, int* out) {
  if (from + n > s.size()) return false;
  int v = 0;
  for (size_t i = from; i < from + n; ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// Gives an invalid QDateTime when the text forms no instant; the display functions below test for
// that and fall back.
QDateTime localDateTime(std::string_view s) {
  auto ms = localInstant(s);
  if (!ms) return {};
  return Clock::get().local(*ms);
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

std::optional<qint64> localInstant(std::string_view s) {
  int y, mo, d, h, mi, sec = 0, msec = 0;
  // The size test has to come before the first s[4]: from there on the fixed positions up to 15
  // are known to exist.
  if (!digits(s, 0, 4, &y) || s.size() < 16 || s[4] != '-' || !digits(s, 5, 2, &mo) || s[7] != '-' ||
      !digits(s, 8, 2, &d) || s[10] != 'T' || !digits(s, 11, 2, &h) || s[13] != ':' || !digits(s, 14, 2, &mi))
    return std::nullopt;
  size_t i = 16;
  if (i < s.size() && s[i] == ':') {
    if (!digits(s, i + 1, 2, &sec)) return std::nullopt;
    i += 3;
    if (i < s.size() && s[i] == '.') {
      size_t j = i + 1;
      // Weight of the next fraction digit in milliseconds: ".5" adds 500. It goes 100, 10, 1, 0,
      // so digits past the third are read but add nothing, and ".1239" gives 123.
      int scale = 100;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        msec += (s[j] - '0') * scale;
        scale /= 10;
        ++j;
      }
      // A dot with no digit after it forms no instant.
      if (j == i + 1) return std::nullopt;
      i = j;
    }
  }
  std::optional<int> offsetSeconds;
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      offsetSeconds = 0;
    } else if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
      // The length test leaves exactly a sign and HH:MM here. "+05:30" gives 5 * 3600 + 30 * 60 =
      // 19800 seconds.
      int oh, om;
      if (!digits(s, i + 1, 2, &oh) || !digits(s, i + 4, 2, &om) || oh > 23 || om > 59) return std::nullopt;
      offsetSeconds = (s[i] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    } else {
      return std::nullopt;
    }
  }
  QDate date(y, mo, d);
  if (!date.isValid() || mi > 59 || sec > 59) return std::nullopt;
  // Hour 24 is accepted only as 24:00 exactly and means the next day's midnight: 2024-05-12T24:00
  // becomes 2024-05-13T00:00. It is turned into 0:00 because QTime takes no hour 24.
  bool endOfDay = h == 24;
  if (h > 24 || (endOfDay && (mi || sec || msec))) return std::nullopt;
  QTime time = endOfDay ? QTime(0, 0) : QTime(h, mi, sec, msec);
  if (endOfDay) date = date.addDays(1);
  if (offsetSeconds) {
    QDateTime dt(date, time, QTimeZone::utc());
    // The fields were read as if they were UTC, so the offset is taken off: 09:00+08:00 is 01:00
    // UTC.
    return dt.toMSecsSinceEpoch() - qint64(*offsetSeconds) * 1000;
  }
  QTimeZone zone = Clock::get().zone();
  QDateTime dt(date, time, zone);
  if (!dt.isValid()) dt = QDateTime(date, time.addSecs(3600), zone);  // a time skipped by a clock change
  if (!dt.isValid()) return std::nullopt;
  return dt.toMSecsSinceEpoch();
}

namespace {
// Stands in the memo for a text that forms no instant, so failed readings are remembered too and
// not parsed again.
constexpr qint64 kNoInstant = std::numeric_limits<qint64>::min();
}

// Also empties both maps once 200000 texts are known, which bounds the memory; the result is false
// in that case because the zone did not move.
bool LocalInstantMemo::followZone() {
  const QByteArray zone = Clock::get().zone().id();
  if (zone == zone_ && known_.size() < 200000) return false;
  known_.clear();
  days_.clear();
  // Has to be worked out before zone_ is overwritten on the next line.
  const bool moved = zone != zone_;
  zone_ = zone;
  return moved;
}

// Checks the form only, not the calendar: 2024-02-31 gives 20240231, and ofDay finds out that
// there is no such day.
int LocalInstantMemo::plainDay(std::string_view date) {
  int y, mo, d;
  if (date.size() != 10 || !digits(date, 0, 4, &y) || date[4] != '-' || !digits(date, 5, 2, &mo) || date[7] != '-' ||
      !digits(date, 8, 2, &d))
    return 0;
  return y * 10000 + mo * 100 + d;
}

// "09:05" gives minute 545. An hour of 24 is refused here, which leaves it to localInstant. The
// outputs are set only when the result is true.
bool LocalInstantMemo::splitPlain(std::string_view date, std::string_view time, int* day, int* minute) {
  int h, mi;
  const int on = plainDay(date);
  if (!on || time.size() != 5 || !digits(time, 0, 2, &h) || time[2] != ':' || !digits(time, 3, 2, &mi) || h > 23 ||
      mi > 59)
    return false;
  *day = on;
  *minute = h * 60 + mi;
  return true;
}

// Has three outcomes: an empty outer optional sends the caller to the full reading, an empty inner
// one means the date does not exist, and otherwise the inner one holds the instant.
std::optional<std::optional<qint64>> LocalInstantMemo::ofDay(int key, int minute) {
  // The calendar and zone lookups run only when the day is first met; later times on that day cost
  // one map lookup and an addition.
  auto [it, made] = days_.try_emplace(key);
  Day& day = it->second;
  if (made) {
    // Takes the key apart again: 20240512 gives 2024, 5 and 12.
    const QDate on(key / 10000, key / 100 % 100, key % 100);
    day.valid = on.isValid();
    if (day.valid) {
      const QTimeZone zone = Clock::get().zone();
      const QDateTime start(on, QTime(0, 0), zone), end(on, QTime(23, 59, 59), zone);
      // On a day whose offset changes, midnight plus minutes would be wrong by the size of the
      // change for times after it. Such days, and days whose midnight is invalid, are not steady.
      day.steady = start.isValid() && end.isValid() && start.offsetFromUtc() == end.offsetFromUtc();
      day.midnight = start.toMSecsSinceEpoch();
    }
  }
  // This fills the outer optional with an empty inner one, a final "no instant"; the nullopt on
  // the next line empties the outer one instead.
  if (!day.valid) return std::optional<qint64>();
  if (!day.steady) return std::nullopt;
  return std::optional<qint64>(day.midnight + qint64(minute) * 60000);
}

// day and minute must be what splitPlain gave for these same two texts; the texts themselves are
// used only when the day is not steady.
std::optional<qint64> LocalInstantMemo::ofSplit(std::string_view date, std::string_view time, int day, int minute) {
  if (auto known = ofDay(day, minute)) return *known;
  // The member buffer is reused, so joining the texts seldom allocates. It also means that one
  // memo must not be used by two threads at once.
  scratch_.assign(date).append("T").append(time);
  return remembered(scratch_);
}

// Only the 16-character form YYYY-MM-DDTHH:MM takes the short way. Texts with seconds, a fraction
// or a zone are remembered whole.
std::optional<qint64> LocalInstantMemo::operator()(std::string_view text) {
  int day, minute;
  if (text.size() == 16 && text[10] == 'T' && splitPlain(text.substr(0, 10), text.substr(11), &day, &minute))
    return ofSplit(text.substr(0, 10), text.substr(11), day, minute);
  return remembered(text);
}

std::optional<qint64> LocalInstantMemo::plan(std::string_view date, std::string_view time) {
  int day, minute;
  if (splitPlain(date, time, &day, &minute)) return ofSplit(date, time, day, minute);
  // Parts in another form still get the full reading: a time of "09:05:30" works, while an empty
  // time leaves a text too short to form an instant.
  scratch_.assign(date).append("T").append(time);
  return remembered(scratch_);
}

// The transparent hash lets find take the view as it is; a std::string is made only for a text not
// met before.
std::optional<qint64> LocalInstantMemo::remembered(std::string_view text) {
  constexpr qint64 kNone = kNoInstant;
  auto it = known_.find(text);
  if (it == known_.end()) it = known_.emplace(std::string(text), localInstant(text).value_or(kNone)).first;
  if (it->second == kNone) return std::nullopt;
  return it->second;
}

namespace {

// The names a to-do's fields are read by; a record's are looked up by number
// (this runs over every record of a long list).
enum Slot : uint8_t { Unknown, Id, Completed, FollowUpSent, ReminderSent, FirstText };
// Runs in parallel with kTextSlots: entry i here is stored in the member at entry i there. The
// assertion below compares only the lengths, so the order has to be kept by hand when a field is
// added.
constexpr const char* kTextNames[] = {"title",  "description", "priority",   "planDate", "time",
                                      "status", "waitingOn",   "followUpAt", "reminder", "completedAt"};
constexpr std::string_view TodoFields::*kTextSlots[] = {
    &TodoFields::title,    &TodoFields::description, &TodoFields::priority,  &TodoFields::planDate,
    &TodoFields::time,     &TodoFields::status,      &TodoFields::waitingOn, &TodoFields::followUpAt,
    &TodoFields::reminder, &TodoFields::completedAt};
static_assert(std::size(kTextNames) == std::size(kTextSlots));

// Maps a name's number to its Slot. Entries start at 0, which is Unknown, so names not put here
// are skipped. A text field gets FirstText plus its index in kTextNames: planDate, at index 3,
// gets 5 + 3 = 8.
struct KnownNames {
  static constexpr size_t kTable = 256;  // names numbered beyond it are compared as text
  std::array<uint8_t, kTable> slot{};
  KnownNames() {
    auto put = [this](const char* name, int s) {
      const RecordValue::Name n(name);
      if (n.id() < kTable) slot[n.id()] = uint8_t(s);
    };
    put("id", Id);
    put("completed", Completed);
    put("followUpSent", FollowUpSent);
    put("reminderSent", ReminderSent);
    for (size_t i = 0; i < std::size(kTextNames); ++i) put(kTextNames[i], FirstText + int(i));
  }
};

}  // namespace

// The slower way, comparing names as text; used for JSON and for record names numbered beyond the
// table. A null text means the value is not text, and the field then stays empty.
void TodoFields::take(std::string_view k, std::optional<double> number, bool isTruthy, const std::string_view* text) {
  if (k == "id") {
    hasId = number.has_value();
    if (hasId) id = *number;
  } else if (k == "completed") {
    completed = isTruthy;
  } else if (k == "followUpSent") {
    followUpSent = isTruthy;
  } else if (k == "reminderSent") {
    reminderSent = isTruthy;
  } else if (text) {
    for (size_t i = 0; i < std::size(kTextNames); ++i)
      if (k == kTextNames[i]) this->*kTextSlots[i] = *text;
  }
}

TodoFields::TodoFields(const Json& todo) {
  if (!todo.is_object()) return;
  for (const auto& [k, v] : todo.get_ref<const Json::object_t&>()) {
    const std::string_view text =
        v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view();
    take(k, v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt, truthy(v),
         v.is_string() ? &text : nullptr);
  }
}

TodoFields::TodoFields(const RecordValue& todo) {
  // Built once, on the first record read.
  static const KnownNames known;
  for (const RecordValue::Field& f : todo) {
    if (f.name < KnownNames::kTable) {
      switch (const uint8_t s = known.slot[f.name]) {
        case Unknown:
          break;
        case Id:
          // id keeps its 0 when the value is no number, so hasId is what tells a real id of 0 from
          // none.
          hasId = todo.isNumber(f);
          if (hasId) id = todo.number(f);
          break;
        case Completed:
          completed = todo.truthy(f);
          break;
        case FollowUpSent:
          followUpSent = todo.truthy(f);
          break;
        case ReminderSent:
          reminderSent = todo.truthy(f);
          break;
        default:
          if (f.kind == RecordValue::Kind::Text) this->*kTextSlots[s - FirstText] = todo.text(f);
      }
      continue;
    }
    const std::string_view text = todo.text(f);
    take(todo.name(f), todo.isNumber(f) ? std::optional<double>(todo.number(f)) : std::nullopt, todo.truthy(f),
         f.kind == RecordValue::Kind::Text ? &text : nullptr);
  }
}

bool isWaiting(const TodoFields& todo) { return todo.waiting(); }
bool isCompleted(const TodoFields& todo) { return todo.completed; }

// A waiting item goes by the first ten characters of followUpAt, any other by planDate, which may
// be empty. Neither is checked to be a real date.
std::optional<std::string> todoCalendarDate(const TodoFields& todo) {
  if (!todo.waiting()) return std::string(todo.planDate);
  if (todo.followUpAt.empty()) return std::nullopt;
  return std::string(todo.followUpAt.substr(0, 10));
}

std::string todoCalendarTime(const TodoFields& todo) {
  if (!todo.waiting()) return std::string(todo.time);
  const std::string_view f = todo.followUpAt;
  // Skips the date and the T: "2024-05-12T09:05:30" gives "09:05". The size test matters because
  // substr throws when it starts past the end.
  return f.size() > 11 ? std::string(f.substr(11, 5)) : std::string();
}

// The status picks both the time and its sent flag, so a sent reminder does not hold back a
// follow-up, nor the other way round. Without a memo the text is parsed anew on each call.
std::optional<qint64> reminderDueAt(const TodoFields& todo, LocalInstantMemo* instants) {
  if (todo.completed) return std::nullopt;
  const bool waiting = todo.waiting();
  const std::string_view when = waiting ? todo.followUpAt : todo.reminder;
  if (when.empty() || (waiting ? todo.followUpSent : todo.reminderSent)) return std::nullopt;
  return instants ? (*instants)(when) : localInstant(when);
}

// Due from the exact millisecond on, and it stays so until the item is completed, its sent flag is
// set or its time is changed.
bool reminderDue(const TodoFields& todo, qint64 nowMs) {
  const auto at = reminderDueAt(todo);
  return at && *at <= nowMs;
}

QString reminderDescription(const TodoFields& todo) {
  QString description = qs(todo.description);
  if (todo.waiting()) {
    QString person = qs(todo.waitingOn);
    QString out = QStringLiteral("该跟进");
    if (!person.isEmpty()) out += QLatin1Char(' ') + person;
    out += QStringLiteral(" 的反馈了。");
    out += description.isEmpty() ? QStringLiteral("确认进展，别让这件事悄悄遗漏。") : description;
    return out;
  }
  return description.isEmpty() ? QStringLiteral("计划时间 ") + qs(todo.time) : description;
}

// An item without a numeric id matches nothing, not even 0.
bool sameId(const TodoFields& todo, double id) { return todo.hasId && todo.id == id; }

namespace {
bool hasId(const Json& todo, double id) {
  const Json* v = field(todo, "id");
  return v && v->is_number() && v->get<double>() == id;
}
bool hasId(const RecordValue& todo, double id) {
  // Looked for in every to-do of a long list: by the name's number.
  static const RecordValue::Name kId("id");
  const RecordValue::Field* v = todo.find(kId);
  return v && todo.isNumber(*v) && todo.number(*v) == id;
}
}  // namespace

// Gives the first match. The pointer leads into list and is good only as long as that element
// stays in place.
const Json* findTodo(const Json& list, double id) {
  if (!list.is_array()) return nullptr;
  for (const auto& t : list)
    if (hasId(t, id)) return &t;
  return nullptr;
}

const RecordValue* findTodo(const RecordList& list, double id) {
  for (const auto& t : list)
    if (hasId(t, id)) return &t;
  return nullptr;
}

// Applies f to every record with this id, where findTodo stops at the first. When none matches,
// the result is still a new list, holding the same records.
SharedRecords mapTodo(const RecordList& list, double id, const std::function<Json(const Json&)>& f) {
  std::vector<Record> out;
  out.reserve(list.size());
  for (const Record& t : list.records()) out.push_back(hasId(*t, id) ? makeRecord(f(t->toJson())) : t);
  return std::make_shared<const RecordList>(std::move(out));
}

// Only the waiting side is cleared; a reminder and its sent flag carry over as they are.
Json receiveFeedback(const Json& todo, const std::string& today) {
  Json out = todo;
  out["status"] = "action";
  out["planDate"] = today;
  out["time"] = "18:00";
  out.erase("waitingOn");
  out.erase("followUpAt");
  out["followUpSent"] = false;
  return out;
}

// Starts from a copy of previous, so fields the form does not name, such as completedAt, survive
// an edit.
std::optional<Json> applyTodoForm(const Json* previous, const QVariantMap& submitted, const std::string& today,
                                  qint64 nowMs) {
  auto sub = [&](const char* name) { return submitted.value(QLatin1String(name)).toString(); };
  auto prev = [&](const char* name) { return previous ? text(*previous, name) : std::string(); };
  const QString title = jsTrim(sub("title"));
  if (title.isEmpty()) return std::nullopt;

  const bool waiting = sub("status") == QLatin1String("waiting");
  // Both this and wasAction are false for a new item, so its sent flags start out false.
  const bool wasWaiting = previous && isWaiting(*previous);
  const bool wasAction = previous && !isWaiting(*previous);

  std::string planDate = ss(sub("planDate"));
  // An empty submitted date falls back to the previous one, then to today; the time does the same
  // and ends at 18:00.
  if (planDate.empty()) planDate = prev("planDate");
  if (planDate.empty()) planDate = today;
  std::string time = ss(sub("time"));
  if (time.empty()) time = prev("time");
  if (time.empty()) time = "18:00";
  std::string priority = ss(sub("priority"));
  // Goes by whether the field was submitted, not by whether it is empty: a submitted empty
  // priority is kept as empty.
  if (!submitted.contains(QStringLiteral("priority"))) priority = previous ? prev("priority") : "medium";

  // Only the fields of the chosen status can get a value. Those of the other status stay unset and
  // are erased below, so switching to waiting drops the reminder.
  std::optional<std::string> waitingOn, followUpAt, reminder;
  if (waiting) {
    QString person = jsTrim(sub("waitingOn"));
    if (!person.isEmpty()) waitingOn = ss(person);
    std::string f = ss(sub("followUpAt"));
    if (!f.empty()) followUpAt = f;
  } else {
    std::string r = ss(sub("reminder"));
    if (!r.empty()) reminder = r;
  }
  // Unlike prev, this keeps an absent field apart from an empty text, as the comparisons below
  // need.
  auto prevOpt = [&](const char* name) -> std::optional<std::string> {
    if (!previous) return std::nullopt;
    const Json* v = field(*previous, name);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
  };
  // A sent flag survives only while both the status and the time stay the same. Moving a follow-up
  // from 09:00 to 10:00 clears it, so the item falls due again. wasWaiting also guards the use of
  // *previous.
  const bool followUpSent =
      waiting && wasWaiting && followUpAt == prevOpt("followUpAt") && truthyField(*previous, "followUpSent");
  const bool reminderSent =
      !waiting && wasAction && reminder == prevOpt("reminder") && truthyField(*previous, "reminderSent");

  Json out = Json::object();
  if (previous && previous->is_object())
    out = *previous;
  else
    out["id"] = nowMs;
  out["title"] = ss(title);
  out["description"] = ss(jsTrim(sub("description")));
  out["priority"] = priority;
  out["planDate"] = planDate;
  out["time"] = time;
  out["status"] = waiting ? "waiting" : "action";
  auto put = [&out](const char* name, const std::optional<std::string>& v) {
    if (v)
      out[name] = *v;
    else
      out.erase(name);
  };
  put("waitingOn", waitingOn);
  put("followUpAt", followUpAt);
  out["followUpSent"] = followUpSent;
  put("reminder", reminder);
  out["reminderSent"] = reminderSent;
  // Only a new item gets this; editing does not change whether an item is completed.
  if (!previous) out["completed"] = false;
  return out;
}

// Checks the calendar as well as the form: "2024-05-12" gives "5/12", while "2024-02-31" comes
// back unchanged.
QString shortDate(const std::string& key) {
  int y, m, d;
  if (key.size() != 10 || !digits(key, 0, 4, &y) || key[4] != '-' || !digits(key, 5, 2, &m) || key[7] != '-' ||
      !digits(key, 8, 2, &d) || !QDate(y, m, d).isValid())
    return qs(key);
  return QString::number(m) + QLatin1Char('/') + QString::number(d);
}

QString shortDateTime(const std::string& local) {
  QDateTime dt = localDateTime(local);
  if (!dt.isValid()) return qs(local);
  return QString::number(dt.date().month()) + QLatin1Char('/') + QString::number(dt.date().day()) + QLatin1Char(' ') +
         two(dt.time().hour()) + QLatin1Char(':') + two(dt.time().minute());
}

// The same function serves because localInstant honours a Z or an offset, and the instant is then
// shown in local time.
QString shortDateTimeOfInstant(const std::string& iso) { return shortDateTime(iso); }

QString longDayLabel(const std::string& key) {
  // Noon keeps the reading away from clock changes around midnight, which could make that time
  // invalid.
  QDateTime dt = localDateTime(key + "T12:00");
  if (!dt.isValid()) return qs(key);
  QDate d = dt.date();
  return QString::number(d.month()) + QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日") +
         QLocale(QLocale::Chinese, QLocale::China).dayName(d.dayOfWeek(), QLocale::LongFormat);
}

QString fullLocalDateTime(const std::string& local) {
  QDateTime dt = localDateTime(local);
  if (!dt.isValid()) return qs(local);
  QDate d = dt.date();
  QTime t = dt.time();
  return QString::number(d.year()) + QLatin1Char('/') + QString::number(d.month()) + QLatin1Char('/') +
         QString::number(d.day()) + QLatin1Char(' ') + two(t.hour()) + QLatin1Char(':') + two(t.minute()) +
         QLatin1Char(':') + two(t.second());
}

QString hourMinuteOf(const std::string& iso) {
  QDateTime dt = localDateTime(iso);
  // A text that cannot be read gives the current time, not the text itself as in the functions
  // above.
  if (!dt.isValid()) dt = Clock::get().now();
  return two(dt.time().hour()) + QLatin1Char(':') + two(dt.time().minute());
}

}  // namespace lunobe::tasks
