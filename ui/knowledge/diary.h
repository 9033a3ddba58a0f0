#pragma once
// The diary's rules: the month grid from Sunday, what each day cell shows,
// the entry operations (moods and weathers toggle, text and temperature as
// typed), the footer, and the day's to-dos. Pure functions over the diaries
// map and the to-do list as stored.
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json.h"
#include "record_list.h"

namespace lunobe::knowledge {

struct NamedGlyph {
  const char* name;
  const char* glyph;
};
const std::array<NamedGlyph, 6>& moods();
const std::array<NamedGlyph, 6>& weathers();
// The glyph of a mood or weather name; empty for any other text.
QString moodGlyph(const std::string& mood);
QString weatherGlyph(const std::string& weather);

// The weekday heads, from Sunday.
const std::array<const char*, 7>& weekdayHeads();
// 一月 … 十二月.
QString monthName(int month);

// Where a to-do stands on the calendar: its day (none for a waiting item
// without a follow-up) and its time. The to-do rules provide both.
struct TodoCalendar {
  std::function<std::optional<std::string>(const RecordValue&)> date;
  std::function<std::string(const RecordValue&)> time;
};

// A to-do's day on the calendar, its time there and its completion, as the
// calendar reads them.
struct TodoDay {
  std::string date;  // YYYY-MM-DD; empty when it has none
  std::string time;
  bool completed = false;
  static TodoDay of(const RecordValue& todo, const TodoCalendar& calendar);
};

struct DayCell {
  int day = 0;           // 0 for an empty cell before the 1st
  std::string key;       // YYYY-MM-DD
  QString glyph;         // the mood's glyph, else the weather's, else empty
  bool hasText = false;  // the diary dot
  int todoTotal = 0;
  int todoDone = 0;
  bool allDone() const { return todoTotal > 0 && todoDone == todoTotal; }
  QString countText() const;  // "1/3"; empty without to-dos
  QString tooltip() const;    // "1 项已完成，共 3 项"; empty without to-dos
};

// The weekday of the 1st counted from Sunday (0) to Saturday (6).
int firstWeekday(int year, int month);
// The cells of a month: an empty cell per weekday before the 1st, then one per
// day; nothing after the last day.
std::vector<DayCell> monthCells(int year, int month, const Json& diaries, const RecordList& todos,
                                const TodoCalendar& calendar);
// The same over the to-dos' days, worked out already.
std::vector<DayCell> monthCells(int year, int month, const Json& diaries, const std::vector<TodoDay>& todoDays);
// The month before or after (month 1 to 12).
void stepMonth(int& year, int& month, int delta);

// A text field of an entry: text as it is, a number or truth value as
// JavaScript writes it, anything else empty.
std::string entryText(const Json& entry, const char* field);
// The entry of a day, or the empty entry.
Json entryFor(const Json& diaries, const std::string& key);
// The diaries with the day's entry (or the empty one) patched; the entry
// exists from then on, also when every field is empty again.
Json updateEntry(const Json& diaries, const std::string& key, const Json& patch);
// Chooses a mood or weather, or clears it when it is already the chosen one.
Json chooseMood(const Json& diaries, const std::string& key, const std::string& mood);
Json chooseWeather(const Json& diaries, const std::string& key, const std::string& weather);
Json setTemperature(const Json& diaries, const std::string& key, const std::string& text);
Json setEntryText(const Json& diaries, const std::string& key, const std::string& text);

// "N 字": the text's length in UTF-16 code units.
QString characterCount(const Json& entry);
// "mood · weather" (or their "not recorded" texts), then " · temperature" when set.
QString entrySummary(const Json& entry);

// The indices in the list of the day's to-dos, by their time text (an empty
// time first; equal times keep list order).
std::vector<int> dayTodos(const RecordList& todos, const std::string& key, const TodoCalendar& calendar);
// The same over the to-dos' days, worked out already (in list order).
std::vector<int> dayTodos(const std::vector<TodoDay>& days, const std::string& key);
// The to-do list with the completion of this to-do toggled.
SharedRecords toggleTodo(const RecordList& todos, const Json& id);

// "{done} 项完成，{open} 项待处理", or "这一天还没有待办" without to-dos.
QString dayTodoSummary(int done, int total);
// round(done ÷ max(1, total) × 100).
int dayTodoPercent(int done, int total);
// "{done}/{total} 已完成".
QString dayTodoBadge(int done, int total);

}  // namespace lunobe::knowledge
