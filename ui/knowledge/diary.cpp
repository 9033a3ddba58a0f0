#include "diary.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "records.h"

namespace lunobe::knowledge {
namespace {

// The pointer leads into the given entry, so it holds only while that entry lives. Null stands for
// both a missing field and an entry that is no object.
const Json* entryField(const Json& entry, const char* name) {
  if (!entry.is_object()) return nullptr;
  auto it = entry.find(name);
  return it == entry.end() ? nullptr : &*it;
}

// Sets one field of the day's entry, or clears it when it already holds the value.
Json toggleField(const Json& diaries, const std::string& key, const char* name, const std::string& value) {
  // A local copy keeps the entry alive for the pointer taken from it on the next line.
  const Json entry = entryFor(diaries, key);
  const Json* current = entryField(entry, name);
  // Only stored text can match. A number that merely reads like the value is replaced, not
  // cleared.
  const bool same = current && current->is_string() && current->get_ref<const std::string&>() == value;
  return updateEntry(diaries, key, Json{{name, same ? std::string() : value}});
}

QString glyphOf(const std::array<NamedGlyph, 6>& table, const std::string& name) {
  for (const NamedGlyph& g : table)
    if (name == g.name) return QString::fromUtf8(g.glyph);
  return {};
}

}  // namespace

const std::array<NamedGlyph, 6>& moods() {
  static const std::array<NamedGlyph, 6> table = {{{"愉快", "\u2600"},
                                                   {"平静", "\u25CC"},
                                                   {"充实", "\u2726"},
                                                   {"疲惫", "\u263E"},
                                                   {"低落", "\u2602"},
                                                   {"焦虑", "\u2248"}}};
  return table;
}

const std::array<NamedGlyph, 6>& weathers() {
  static const std::array<NamedGlyph, 6> table = {
      {{"晴", "\u2600"}, {"多云", "\u26C5"}, {"阴", "\u2601"}, {"雨", "\u2602"}, {"雪", "\u2744"}, {"雾", "\u224B"}}};
  return table;
}

QString moodGlyph(const std::string& mood) { return glyphOf(moods(), mood); }
QString weatherGlyph(const std::string& weather) { return glyphOf(weathers(), weather); }

const std::array<const char*, 7>& weekdayHeads() {
  static const std::array<const char*, 7> heads = {"日", "一", "二", "三", "四", "五", "六"};
  return heads;
}

QString monthName(int month) {
  static const char* names[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                "七月", "八月", "九月", "十月", "十一月", "十二月"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString DayCell::countText() const {
  return todoTotal > 0 ? QStringLiteral("%1/%2").arg(todoDone).arg(todoTotal) : QString();
}

QString DayCell::tooltip() const {
  return todoTotal > 0 ? QStringLiteral("%1 项已完成，共 %2 项").arg(todoDone).arg(todoTotal) : QString();
}

// Qt numbers the days from Monday 1 to Sunday 7, so the remainder moves Sunday to 0 and leaves the
// others as they are.
int firstWeekday(int year, int month) { return QDate(year, month, 1).dayOfWeek() % 7; }

void stepMonth(int& year, int& month, int delta) {
  // Months are counted from year 0, so a step over a year's end needs no special case. January
  // 2024 with delta -1 gives 2024 × 12 + 0 - 1 = 24287; floor(24287 / 12) is 2023, and 24287 -
  // 24276 + 1 is month 12.
  int index = year * 12 + (month - 1) + delta;
  // Floor, unlike integer division, also rounds down for a negative index, which keeps the month
  // within 1 to 12.
  year = static_cast<int>(std::floor(index / 12.0));
  month = index - year * 12 + 1;
}

// Either calendar function may be unset. The time is asked only for a to-do that has a day, so an
// undated one keeps both texts empty.
TodoDay TodoDay::of(const RecordValue& todo, const TodoCalendar& calendar) {
  TodoDay d;
  if (calendar.date)
    if (auto date = calendar.date(todo)) d.date = std::move(*date);
  if (!d.date.empty() && calendar.time) d.time = calendar.time(todo);
  d.completed = todo.truthy("completed");
  return d;
}

namespace {

// Keeps one result per to-do, undated ones included, because dayTodos returns positions in this
// vector as positions in the list.
std::vector<TodoDay> daysOf(const RecordList& todos, const TodoCalendar& calendar) {
  std::vector<TodoDay> out;
  out.reserve(todos.size());
  for (const RecordValue& t : todos) out.push_back(TodoDay::of(t, calendar));
  return out;
}

}  // namespace

std::vector<DayCell> monthCells(int year, int month, const Json& diaries, const RecordList& todos,
                                const TodoCalendar& calendar) {
  return monthCells(year, month, diaries, daysOf(todos, calendar));
}

std::vector<DayCell> monthCells(int year, int month, const Json& diaries, const std::vector<TodoDay>& todoDays) {
  const QDate first(year, month, 1);
  if (!first.isValid()) return {};
  const int blanks = firstWeekday(year, month);
  const int days = first.daysInMonth();
  // February 2024 begins on a Thursday, so 4 blanks and 29 days make 33 cells, with the 1st at
  // index 4. Blank cells keep day 0 and an empty key.
  std::vector<DayCell> cells(static_cast<size_t>(blanks + days));
  std::unordered_map<std::string, size_t> cellOfKey;
  for (int d = 1; d <= days; ++d) {
    DayCell& c = cells[static_cast<size_t>(blanks + d - 1)];
    c.day = d;
    c.key = QDate(year, month, d).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    cellOfKey.emplace(c.key, static_cast<size_t>(blanks + d - 1));
    const Json entry = entryFor(diaries, c.key);
    c.glyph = moodGlyph(entryText(entry, "mood"));
    // The weather also steps in when the mood is a text that the table doesn't know, not just when
    // it is empty.
    if (c.glyph.isEmpty()) c.glyph = weatherGlyph(entryText(entry, "weather"));
    c.hasText = !entryText(entry, "content").empty();
  }
  // Only days of this month can have a cell: the rest are told by their prefix.
  const std::string prefix = cells.empty() ? std::string() : cells.back().key.substr(0, 8);
  for (const TodoDay& d : todoDays) {
    if (d.date.size() < 8 || d.date.compare(0, 8, prefix) != 0) continue;
    // The prefix alone doesn't prove a real day: "2024-02-31" passes it for February 2024 but has
    // no cell and is skipped.
    auto it = cellOfKey.find(d.date);
    if (it == cellOfKey.end()) continue;
    DayCell& c = cells[it->second];
    ++c.todoTotal;
    if (d.completed) ++c.todoDone;
  }
  return cells;
}

// Null, arrays and objects read as empty, so a caller can't tell them from a missing field.
std::string entryText(const Json& entry, const char* name) {
  const Json* f = entryField(entry, name);
  if (!f) return {};
  if (f->is_string()) return f->get<std::string>();
  if (f->is_number() || f->is_boolean()) return jsString(*f);
  return {};
}

// Returns a copy, so changing the result never touches the diaries. A day stored as something
// other than an object counts as having no entry.
Json entryFor(const Json& diaries, const std::string& key) {
  if (diaries.is_object()) {
    auto it = diaries.find(key);
    if (it != diaries.end() && it->is_object()) return *it;
  }
  return emptyDiaryEntry();
}

Json updateEntry(const Json& diaries, const std::string& key, const Json& patch) {
  // Diaries that are not an object are replaced by a fresh map holding just this day.
  Json out = diaries.is_object() ? diaries : Json::object();
  Json entry = entryFor(out, key);
  if (patch.is_object())
    for (auto it = patch.begin(); it != patch.end(); ++it) entry[it.key()] = it.value();
  out[key] = std::move(entry);
  return out;
}

Json chooseMood(const Json& diaries, const std::string& key, const std::string& mood) {
  return toggleField(diaries, key, "mood", mood);
}

Json chooseWeather(const Json& diaries, const std::string& key, const std::string& weather) {
  return toggleField(diaries, key, "weather", weather);
}

Json setTemperature(const Json& diaries, const std::string& key, const std::string& text) {
  return updateEntry(diaries, key, Json{{"temperature", text}});
}

Json setEntryText(const Json& diaries, const std::string& key, const std::string& text) {
  return updateEntry(diaries, key, Json{{"content", text}});
}

// The text is converted to QString before counting, so a character outside the basic plane, such
// as most emoji, counts as 2.
QString characterCount(const Json& entry) {
  return QString::number(qs(entryText(entry, "content")).size()) + QStringLiteral(" 字");
}

QString entrySummary(const Json& entry) {
  const QString mood = qs(entryText(entry, "mood"));
  const QString weather = qs(entryText(entry, "weather"));
  const QString temperature = qs(entryText(entry, "temperature"));
  QString s = (mood.isEmpty() ? QStringLiteral("未记录心情") : mood) + QStringLiteral(" · ") +
              (weather.isEmpty() ? QStringLiteral("未记录天气") : weather);
  if (!temperature.isEmpty()) s += QStringLiteral(" · ") + temperature;
  return s;
}

std::vector<int> dayTodos(const RecordList& todos, const std::string& key, const TodoCalendar& calendar) {
  return dayTodos(daysOf(todos, calendar), key);
}

std::vector<int> dayTodos(const std::vector<TodoDay>& days, const std::string& key) {
  std::vector<std::pair<QString, int>> day;
  for (size_t i = 0; i < days.size(); ++i)
    if (!days[i].date.empty() && days[i].date == key) day.emplace_back(qs(days[i].time), static_cast<int>(i));
  // Times compare as text, in UTF-16 code units.
  std::stable_sort(day.begin(), day.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> rows;
  rows.reserve(day.size());
  for (const auto& d : day) rows.push_back(d.second);
  return rows;
}

SharedRecords toggleTodo(const RecordList& todos, const Json& id) {
  std::vector<Record> out;
  out.reserve(todos.size());
  // The loop doesn't stop at the first match, so records that share an id are all toggled. A
  // record without an id never matches and passes through unchanged.
  for (const Record& t : todos.records()) {
    const RecordValue::Field* tid = t->present("id");
    if (tid && t->value(*tid) == id)
      out.push_back(makeRecord(setCompleted(t->toJson(), !t->truthy("completed"))));
    else
      out.push_back(t);
  }
  return std::make_shared<const RecordList>(std::move(out));
}

QString dayTodoSummary(int done, int total) {
  if (total <= 0) return QStringLiteral("这一天还没有待办");
  return QStringLiteral("%1 项完成，%2 项待处理").arg(done).arg(total - done);
}

int dayTodoPercent(int done, int total) {
  // Adding 0.5 before floor rounds halves up: 1 of 8 is 12.5 and gives 13, 1 of 3 gives 33. The
  // max keeps an empty day at 0 instead of dividing by zero.
  return static_cast<int>(std::floor(static_cast<double>(done) / std::max(1, total) * 100 + 0.5));
}

QString dayTodoBadge(int done, int total) { return QStringLiteral("%1/%2 已完成").arg(done).arg(total); }

}  // namespace lunobe::knowledge
