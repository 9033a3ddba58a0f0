/*
 * Defines the stored areas and keys, with the default and, where there is one, the repair of each,
 * and builds the seeds, ids and date texts they use. A default is a function that may read another
 * key through the reader it is given; a repair takes whatever was stored and rebuilds it with
 * known fields in a fixed order. To-dos can be repaired as a Json list or as packed records, and
 * both routes run the same template so that their results agree. Current time and the local zone
 * come from Clock, so ids, seeds and dates follow it.
 */
#include "records.h"

#include "clock.h"
#include "parts.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lunobe {
namespace {

constexpr const char* kDigits36 = "0123456789abcdefghijklmnopqrstuvwxyz";

// A value that counts as present: not null, not discarded, not NaN/Infinity.
const Json* present(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (!v || v->is_discarded()) return nullptr;
  if (v->is_number_float() && !std::isfinite(v->get<double>())) return nullptr;
  return v;
}

const Json* textField(const Json& map, const char* key) {
  const Json* v = field(map, key);
  return v && v->is_string() ? v : nullptr;
}

const Json* numberField(const Json& map, const char* key) {
  const Json* v = field(map, key);
  return v && isFiniteNumber(*v) ? v : nullptr;
}

// The value must already be known to be text: get_ref throws on another type. Callers come through
// textField or check is_string first.
const std::string& str(const Json& v) { return v.get_ref<const std::string&>(); }

bool startsWith(const Json& v, std::string_view prefix) {
  return v.is_string() && std::string_view(str(v)).substr(0, prefix.size()) == prefix;
}

// Takes a present value whatever its type: a number stored where text is the default is kept as a
// number.
Json storedOr(const Json& map, const char* key, Json fallback) {
  const Json* v = present(map, key);
  return v ? *v : std::move(fallback);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Matches a pattern where 'd' stands for an ASCII digit and anything else for itself.
bool matchesForm(std::string_view text, std::string_view form) {
  // Only the start of the text has to fit the form, so a longer text passes. A caller that wants
  // an exact match checks the length as well, as the planDate repair does.
  if (text.size() < form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == 'd' ? !isDigit(text[i]) : text[i] != form[i]) return false;
  }
  return true;
}

// Digits come out lowest first and are reversed at the end, so the sign is appended last to land
// in front: -37 builds "11-" and returns "-11". The do loop makes zero give "0" rather than
// nothing.
std::string base36(qint64 value) {
  bool neg = value < 0;
  // Work in unsigned so the most negative value does not overflow.
  quint64 u = neg ? quint64(0) - quint64(value) : quint64(value);
  std::string out;
  do {
    out += kDigits36[u % 36];
    u /= 36;
  } while (u);
  if (neg) out += '-';
  std::reverse(out.begin(), out.end());
  return out;
}

// The first five base-36 digits after the point of a random fraction in [0, 1).
// The fraction is k / 2^53, so its expansion is computed exactly and ends early
// (no trailing zeros) when it terminates, as a browser's toString(36) does.
std::string randomPart() {
  constexpr quint64 kOne = quint64(1) << 53;
  // Dropping 11 of the 64 random bits leaves the 53 bits of k.
  quint64 k = QRandomGenerator::global()->generate64() >> 11;
  std::string out;
  while (k != 0 && out.size() < 5) {
    // Multiplying by 36 moves the next digit above bit 53, where it is read off and then masked
    // away. For one half, k is 2^52, the product is 18 * 2^53, the digit is "i" and nothing
    // remains. k stays below 2^53 before each step, so the product fits easily in 64 bits.
    k *= 36;
    out += kDigits36[k >> 53];
    k &= kOne - 1;
  }
  return out;
}

// Trims, cuts to n UTF-16 units, and trims again so a cut that ends in white
// space does not change the name a second time.
std::optional<std::string> cleanName(const Json& map, const char* key, int n) {
  // Absent, non-text and blank names give nullopt, which lets each caller supply its own default
  // through value_or.
  const Json* v = textField(map, key);
  if (!v) return std::nullopt;
  QString name = jsTrim(qs(str(*v)));
  if (name.isEmpty()) return std::nullopt;
  QString cut = utf16Cut(name, n);
  // A cut through a surrogate pair leaves half a character, which UTF-8 cannot
  // hold; it reads as U+FFFD, as a browser shows it, and keeps the length.
  if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.back() = QChar(QChar::ReplacementCharacter);
  return ss(jsTrim(cut));
}

Json node(const char* id, const char* type, const char* title, const char* note, int x, int y) {
  return Json{{"id", id}, {"type", type}, {"title", title}, {"note", note}, {"x", x}, {"y", y}};
}

Json edge(const char* id, const char* source, const char* target, bool withDefault) {
  Json e{{"id", id}, {"source", source}, {"target", target}};
  // The key is left out when there is no default, rather than written as false.
  if (withDefault) e["isDefault"] = true;
  return e;
}

// The fields repairTodo reads, from a value or from a record.
struct JsonFields {
  // Held by reference, and text() returns views into it, so the map must outlive both. That is why
  // callers pass a static empty object in place of a value that is not a map.
  const Json& map;
  std::optional<std::string_view> text(const char* key) const {
    const Json* v = textField(map, key);
    return v ? std::optional<std::string_view>(str(*v)) : std::nullopt;
  }
  // Returned as Json and not as a double, so a large integer id keeps its exact value and its
  // integer type.
  std::optional<Json> number(const char* key) const {
    const Json* v = numberField(map, key);
    return v ? std::optional<Json>(*v) : std::nullopt;
  }
  bool truthy(const char* key) const { return truthyField(map, key); }
};
struct RecordFields {
  const RecordValue& record;
  std::optional<std::string_view> text(const char* key) const {
    // Must accept and refuse the same values as JsonFields, or a list would be repaired
    // differently depending on how it is held.
    const RecordValue::Field* f = record.find(key);
    return f && f->kind == RecordValue::Kind::Text ? std::optional<std::string_view>(record.text(*f)) : std::nullopt;
  }
  std::optional<Json> number(const char* key) const {
    const RecordValue::Field* f = record.find(key);
    if (!f || !record.isNumber(*f) || !std::isfinite(record.number(*f))) return std::nullopt;
    return record.value(*f);
  }
  bool truthy(const char* key) const { return record.truthy(key); }
};

// Where a repaired to-do goes: a new value, field by field...
struct JsonOut {
  Json out = Json::object();
  JsonOut() { out.get_ref<Json::object_t&>().reserve(13); }
  void text(const char* name, std::string_view v) { out[name] = std::string(v); }
  void number(const char* name, Json v) { out[name] = std::move(v); }
  void flag(const char* name, bool v) { out[name] = v; }
};
// ...or a look at whether a stored record is that value already, field by
// field in its order, with nothing made.
struct SameAsRecord {
  const RecordValue& record;
  // The field expected next. It advances only when names match, so a missing, extra or reordered
  // field shows up as a mismatch.
  const RecordValue::Field* next = record.begin();
  bool same = true;
  const RecordValue::Field* take(const char* name) {
    // After the first difference each later call ends here, so the rest of the repair compares
    // nothing more.
    if (!same || next == record.end() || record.name(*next) != name) {
      same = false;
      return nullptr;
    }
    return next++;
  }
  void text(const char* name, std::string_view v) {
    if (const auto* f = take(name); f && (f->kind != RecordValue::Kind::Text || record.text(*f) != v)) same = false;
  }
  void number(const char* name, const Json& v) {
    if (const auto* f = take(name); f && (!record.isNumber(*f) || record.value(*f) != v)) same = false;
  }
  void flag(const char* name, bool v) {
    const auto want = v ? RecordValue::Kind::True : RecordValue::Kind::False;
    if (const auto* f = take(name); f && f->kind != want) same = false;
  }
  // The end check catches fields left over after the last one the repair wrote.
  bool done() const { return same && next == record.end(); }
};

// Writes the known fields of a to-do to out, in one fixed order, and drops the others.
// SameAsRecord compares in this very order, so moving a line here makes records stored in the
// former order count as unrepaired. Running the repair on its own result must give that result
// again, or no record would keep its pointer.
template <typename Fields, typename Out>
void repairTodoInto(const Fields& t, qint64 nowMs, size_t position, const std::string& today, Out& out) {
  // A to-do without a usable id gets the time plus its position, which keeps such ids apart within
  // one pass: with nowMs at 1000, position 2 gives 1002.
  if (auto id = t.number("id"))
    out.number("id", std::move(*id));
  else
    out.number("id", Json(nowMs + static_cast<qint64>(position)));

  // Text is kept even when empty; the placeholder is for a title that is missing or not text.
  const auto title = t.text("title");
  out.text("title", title ? *title : "未命名待办");
  const auto description = t.text("description");
  out.text("description", description ? *description : "");

  const auto priority = t.text("priority");
  out.text("priority", priority && (*priority == "high" || *priority == "low") ? *priority : "medium");
  // The length check makes the form cover the whole text. The form tests digits and dashes, not
  // whether the month and day exist.
  const auto planDate = t.text("planDate");
  out.text("planDate", planDate && planDate->size() == 10 && matchesForm(*planDate, "dddd-dd-dd") ? *planDate : today);
  const auto time = t.text("time");
  out.text("time", time ? *time : "18:00");
  const auto status = t.text("status");
  out.text("status", status && *status == "waiting" ? "waiting" : "action");

  // Stored trimmed, and left out altogether when nothing but white space remains.
  if (const auto waitingOn = t.text("waitingOn")) {
    QString name = jsTrim(qs(*waitingOn));
    if (!name.isEmpty()) out.text("waitingOn", ss(name));
  }
  // Matches the beginning only, so "2024-05-01T09:30:00Z" passes and is kept in full. A text that
  // does not match is dropped without a replacement.
  if (const auto followUpAt = t.text("followUpAt"); followUpAt && matchesForm(*followUpAt, "dddd-dd-ddTdd:dd"))
    out.text("followUpAt", *followUpAt);
  out.flag("followUpSent", t.truthy("followUpSent"));
  // An empty reminder is dropped, as is an empty completedAt below, so a reader finds either a
  // non-empty text or no field.
  if (const auto reminder = t.text("reminder"); reminder && !reminder->empty()) out.text("reminder", *reminder);
  out.flag("reminderSent", t.truthy("reminderSent"));
  out.flag("completed", t.truthy("completed"));
  if (const auto completedAt = t.text("completedAt"); completedAt && !completedAt->empty())
    out.text("completedAt", *completedAt);
}

template <typename Fields>
Json repairTodo(const Fields& t, qint64 nowMs, size_t position, const std::string& today) {
  JsonOut out;
  repairTodoInto(t, nowMs, position, today, out);
  return std::move(out.out);
}

Json repairTrack(const Json& in, size_t position) {
  static const char* const kColours[] = {"#8c7cf7", "#57c8b3", "#e488a5", "#d6a568"};
  static const Json kEmpty = Json::object();
  // An entry that is not a map is read as an empty one and so ends up with the defaults
  // throughout.
  const Json& t = in.is_object() ? in : kEmpty;
  Json out = Json::object();
  // The id is turned into text, so a stored 12 becomes "12". A track without one gets a fresh id,
  // which differs from one repair to the next until the result is stored.
  const Json* id = present(t, "id");
  out["id"] = id ? jsString(*id) : makeId("track");
  out["title"] = storedOr(t, "title", "未命名音乐");
  out["artist"] = storedOr(t, "artist", "本地音乐");
  const Json* duration = numberField(t, "duration");
  out["duration"] = duration ? *duration : Json(0);
  // The default colour follows the position and repeats after four: position 4 gets the first
  // colour again.
  out["color"] = storedOr(t, "color", kColours[position % 4]);
  if (const Json* path = present(t, "path")) out["path"] = *path;
  // A blob: address works only while the page that made it is alive, so it is not carried over
  // from storage.
  if (const Json* src = present(t, "src"); src && !startsWith(*src, "blob:")) out["src"] = *src;
  if (const Json* v = present(t, "sessionOnly")) out["sessionOnly"] = *v;
  if (const Json* v = present(t, "mobileStored")) out["mobileStored"] = *v;
  return out;
}

bool nonEmptyText(const Json& map, const char* key) {
  const Json* v = textField(map, key);
  return v && !str(*v).empty();
}

// Strict, unlike truthyField: 1 or the text "true" does not count.
bool isTrue(const Json& map, const char* key) {
  const Json* v = field(map, key);
  return v && v->is_boolean() && v->get<bool>();
}

void appendJsString(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      out += str(v);
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_float: {
      double d = v.get<double>();
      // JSON has no spelling for NaN or the infinities, so they are written here before stringify
      // is reached.
      if (std::isnan(d))
        out += "NaN";
      else if (std::isinf(d))
        out += d > 0 ? "Infinity" : "-Infinity";
      else
        out += stringify(v);
      break;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      out += stringify(v);
      break;
    case Json::value_t::null:
      out += "null";
      break;
    case Json::value_t::discarded:
      out += "undefined";
      break;
    case Json::value_t::array: {
      // The comma is added before looking at the element, so an empty place still counts:
      // [1,null,[2,3]] becomes "1,,2,3".
      bool first = true;
      for (const Json& e : v) {
        if (!first) out += ',';
        first = false;
        // Array.prototype.join writes null and undefined elements as nothing.
        if (!e.is_null() && !e.is_discarded()) appendJsString(out, e);
      }
      break;
    }
    case Json::value_t::object:
    case Json::value_t::binary:
      out += "[object Object]";
      break;
  }
}

}  // namespace

namespace {

// The id of a list's first record, or the fallback.
Json firstId(const Json& list, Json fallback) {
  // The id is returned with its stored type, number or text. An empty list, a first element that
  // is not a map and a missing or null id lead to the fallback.
  if (list.is_array() && !list.empty() && list[0].is_object()) {
    auto it = list[0].find("id");
    if (it != list[0].end() && !it->is_null()) return *it;
  }
  return fallback;
}

}  // namespace

// Code reads this table by position, as in areas()[Notes], so its rows must stay in the order of
// the area constants.
const std::array<StoredArea, AreaCount>& areas() {
  using R = const ReadStored&;
  // The rows are built once, but each default is a function and runs when asked. Seeds therefore
  // carry the date and time of that call, not of the first use of the table.
  static const std::array<StoredArea, AreaCount> kAreas{{
      {"lunobe-theme-mode", "themeMode", [](R read) { return read("quillo-theme", "dark"); }, nullptr},
      {"lunobe-theme-style", "themeStyle", [](R) { return Json("tech"); }, nullptr},
      {"lunobe-todos-v2", "todos", [](R read) { return read("quillo-todos", seedTodos()); }, repairTodos, true, true,
       repairTodoRecords},
      {"lunobe-diaries-v2", "diaries", [](R read) { return repairDiaries(read("quillo-diaries", Json::object())); },
       nullptr},
      {"lunobe-notes-v2", "notes", [](R read) { return read("quillo-notes", seedNotes()); }, nullptr},
      {"lunobe-boards-v2", "boards", [](R) { return seedBoards(); }, nullptr},
      {"lunobe-workflows-v2", "workflows", [](R read) { return repairWorkflows(read("quillo-workflow", nullptr)); },
       nullptr},
      {"lunobe-tracks-v2", "tracks", [](R) { return Json::array(); }, repairTracks, true, false},
      {"lunobe-music-playlists-v1", "musicPlaylists", [](R) { return Json::array(); }, nullptr},
      {"lunobe-active-playlist", "activePlaylistId", [](R) { return Json("all"); }, nullptr},
      {"lunobe-music-play-mode", "musicPlayMode", [](R) { return Json("loop"); }, nullptr},
      {"lunobe-focus-v2", "focus",
       [](R read) { return seedFocus(read("quillo-focus-sessions", nullptr), read("quillo-focus-minutes", nullptr)); },
       repairFocus},
      {"lunobe-settings-v2", "settings", [](R) { return settingsDefaults(); }, repairSettings},
  }};
  return kAreas;
}

// Keys outside the numbered areas, found by key only. The selected-id defaults look up their
// area's key when they run, so renaming a key in areas() carries through to them.
const std::vector<StoredArea>& otherStoredKeys() {
  using R = const ReadStored&;
  // A selected id defaults to the first record of its area as stored; a root
  // makes the area's value first, so it is there to read.
  static const std::vector<StoredArea> kKeys{
      {"lunobe-selected-note", nullptr, [](R read) { return firstId(read(areas()[Notes].key, nullptr), 1); }, nullptr},
      {"lunobe-selected-board", nullptr,
       [](R read) { return firstId(read(areas()[Boards].key, nullptr), "board-default"); }, nullptr},
      {"lunobe-selected-workflow", nullptr,
       [](R read) { return firstId(read(areas()[Workflows].key, nullptr), "workflow-default"); }, nullptr},
      {"lunobe-current-track", nullptr, [](R read) { return firstId(read(areas()[Tracks].key, nullptr), nullptr); },
       nullptr},
      {"lunobe-focus-music", nullptr, [](R) { return Json(true); }, nullptr},
      {"lunobe-music-playing", nullptr, [](R) { return Json(false); }, nullptr},
      {"lunobe-music-progress", nullptr, [](R) { return Json(0); }, nullptr},
      {"lunobe-music-duration", nullptr, [](R) { return Json(0); }, nullptr},
      {"lunobe-volume", nullptr, [](R) { return Json(0.68); }, nullptr},
      {"lunobe-weather-cache-v1", nullptr, [](R) { return Json(nullptr); }, nullptr},
      {"lunobe-floating-size-v1", nullptr, [](R) { return Json("standard"); }, nullptr, false},
      {"lunobe-floating-opacity-v2", nullptr, [](R) { return Json(74); }, nullptr, false},
      {"lunobe-music-immersive-mode", nullptr, [](R) { return Json("sculpture"); }, nullptr, false},
      {"lunobe-music-ambient-tone", nullptr, [](R) { return Json("aurora"); }, nullptr, false},
      // Written directly when a reminder is raised, not through a persisted value.
      {"lunobe-active-reminder", nullptr, [](R) { return Json(nullptr); }, nullptr, false},
  };
  return kKeys;
}

// Returns nullptr for an unknown key. Otherwise the pointer leads into one of the two static
// tables and stays valid; a key present in both would resolve to areas().
const StoredArea* findStoredArea(std::string_view key) {
  for (const StoredArea& a : areas())
    if (key == a.key) return &a;
  for (const StoredArea& a : otherStoredKeys())
    if (key == a.key) return &a;
  return nullptr;
}

// Joins the prefix, the time and a random part with dashes. At 1000000 ms the time part is "lfls",
// so a track's id starts "track-lfls-" and ends in up to five random digits, or none if the
// fraction is zero.
std::string makeId(std::string_view prefix) {
  std::string id(prefix);
  id += '-';
  id += base36(Clock::get().nowMs());
  id += '-';
  id += randomPart();
  return id;
}

std::string isoFromMs(qint64 ms) {
  constexpr qint64 kDayMs = 86400000;
  qint64 days = ms / kDayMs;
  qint64 rest = ms % kDayMs;
  // Division rounds toward zero, so times before 1970 need moving to the previous day. For -1 ms,
  // rest becomes 86399999 and days -1, giving 1969-12-31T23:59:59.999Z.
  if (rest < 0) {
    rest += kDayMs;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  qint64 z = days + 719468;
  // Counts in 400-year eras of 146097 days, with years starting in March so that a leap day falls
  // at the end. For 1970-01-01, z is 719468, era 4, doe 135080, yoe 369 and doy 306; mp is then
  // 10, which gives day 1, month 1 and year 1969 + 1.
  qint64 era = (z >= 0 ? z : z - 146096) / 146097;
  qint64 doe = z - era * 146097;
  qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  qint64 mp = (5 * doy + 2) / 153;
  qint64 d = doy - (153 * mp + 2) / 5 + 1;
  qint64 m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they need one added.
  qint64 y = yoe + era * 400 + (m <= 2 ? 1 : 0);

  char year[32];
  // Years outside 0 to 9999 take a sign and six digits, as JavaScript's toISOString writes them:
  // 10000 becomes "+010000".
  if (y >= 0 && y <= 9999)
    std::snprintf(year, sizeof year, "%04lld", static_cast<long long>(y));
  else
    std::snprintf(year, sizeof year, "%c%06lld", y < 0 ? '-' : '+', static_cast<long long>(y < 0 ? -y : y));
  char buf[80];
  std::snprintf(buf, sizeof buf, "%s-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", year, static_cast<long long>(m),
                static_cast<long long>(d), static_cast<long long>(rest / 3600000),
                static_cast<long long>(rest / 60000 % 60), static_cast<long long>(rest / 1000 % 60),
                static_cast<long long>(rest % 1000));
  return buf;
}

std::string nowIso() { return isoFromMs(Clock::get().nowMs()); }

// Uses the calendar day in the Clock's zone, whereas isoFromMs writes UTC, so near midnight the
// two can name different days. An invalid time gives an empty string.
std::string dateKey(const QDateTime& when) {
  if (!when.isValid()) return {};
  QDate date = when.toTimeZone(Clock::get().zone()).date();
  if (!date.isValid()) return {};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return buf;
}

std::string dateKey() { return dateKey(Clock::get().now()); }

std::string dateKeyOfMs(qint64 ms) { return dateKey(Clock::get().local(ms)); }

std::string jsString(const Json& value) {
  std::string out;
  appendJsString(out, value);
  return out;
}

// Rebuilds the to-do in its own field order, placing completedAt directly after completed. That is
// the order repairTodoInto writes, so a repaired to-do stays in repaired form after being ticked
// or unticked.
Json setCompleted(const Json& todo, bool value) {
  Json out = Json::object();
  bool placed = false;
  auto put = [&] {
    out["completed"] = value;
    if (value) out["completedAt"] = nowIso();
    placed = true;
  };
  if (todo.is_object()) {
    for (auto it = todo.begin(); it != todo.end(); ++it) {
      // The old time is dropped in both directions: completing writes a new one, and reopening
      // leaves none.
      if (it.key() == "completedAt") continue;
      if (it.key() == "completed")
        put();
      else
        out[it.key()] = it.value();
    }
  }
  // A to-do that had no completed field gets it at the end.
  if (!placed) put();
  return out;
}

// Something that is not a list is replaced by the seeds, but an empty list stays empty, so a user
// who deleted every to-do does not get the examples back.
Json repairTodos(const Json& stored) {
  if (!stored.is_array()) return seedTodos();
  // Time and date are read once for the whole pass; read per entry, generated ids could collide
  // and default dates could differ across midnight.
  const qint64 nowMs = Clock::get().nowMs();
  const std::string today = dateKey();
  Json out = Json::array();
  for (const Json& entry : stored) {
    if (!truthy(entry)) continue;
    static const Json kEmpty = Json::object();
    // out.size() counts the entries kept so far, so dropped ones leave no gap in generated ids. A
    // truthy entry that is not a map, such as 5, becomes a to-do made of defaults.
    out.push_back(repairTodo(JsonFields{entry.is_object() ? entry : kEmpty}, nowMs, out.size(), today));
  }
  return out;
}

// Works in two passes. The first repairs, in parallel, the maps that bring a numeric id; the
// second runs in order, collects those results and repairs the rest, because a generated id
// depends on how many entries were kept before it.
RecordList repairTodoRecords(const RecordList& stored) {
  const qint64 nowMs = Clock::get().nowMs();
  const std::string today = dateKey();
  const std::vector<Record>& in = stored.records();
  // A to-do with an id of its own is repaired alone, so a long list is
  // repaired on several threads; the others take their place in order.
  // A record already in repaired form stays the very same record.
  auto repairMap = [&](const Record& entry, size_t position) {
    // A dry run comes first, so a new record is built only when something differs. Both runs must
    // get the same time, position and date, or the check would speak for another result.
    SameAsRecord same{*entry};
    repairTodoInto(RecordFields{*entry}, nowMs, position, today, same);
    return same.done() ? entry : makeRecord(repairTodo(RecordFields{*entry}, nowMs, position, today));
  };
  // One slot per entry, sized before the threads start, so each thread writes only its own slots.
  // A slot still null afterwards marks an entry left for the second pass.
  std::vector<Record> repaired(in.size());
  inParts(in.size(), [&](size_t from, size_t to) {
    // Position 0 is harmless here: it is used only to generate an id, and these entries have one.
    for (size_t i = from; i < to; ++i)
      if (in[i]->isMap() && RecordFields{*in[i]}.number("id")) repaired[i] = repairMap(in[i], 0);
  });
  std::vector<Record> out;
  out.reserve(in.size());
  // For a list of a to-do with an id, a null and a map without an id, the null is dropped and the
  // last gets nowMs + 1, not nowMs + 2.
  for (size_t i = 0; i < in.size(); ++i) {
    const Record& entry = in[i];
    if (repaired[i]) {
      out.push_back(std::move(repaired[i]));
      continue;
    }
    if (entry->isMap()) {
      out.push_back(repairMap(entry, out.size()));
      continue;
    }
    // Not a map, or a map kept as text (its names did not fit the table of names).
    const Json value = entry->toJson();
    if (!truthy(value)) continue;
    static const Json kEmpty = Json::object();
    out.push_back(makeRecord(repairTodo(JsonFields{value.is_object() ? value : kEmpty}, nowMs, out.size(), today)));
  }
  return RecordList(std::move(out));
}

// Returns the eight fields of focusDefaults in the same order, whatever was stored; a value that
// is not a map gives the defaults.
Json repairFocus(const Json& stored) {
  static const Json kEmpty = Json::object();
  const Json& f = stored.is_object() ? stored : kEmpty;
  Json out = Json::object();
  const Json* mode = textField(f, "mode");
  // Anything but "break" counts as "focus"; the transition mode likewise falls back to "manual".
  out["mode"] = mode && str(*mode) == "break" ? "break" : "focus";
  const Json* transition = textField(f, "transitionMode");
  out["transitionMode"] = transition && str(*transition) == "auto" ? "auto" : "manual";
  out["awaitingTransition"] = truthyField(f, "awaitingTransition");
  out["running"] = truthyField(f, "running");
  if (const Json* remaining = numberField(f, "remaining")) {
    // The sign is tested in the number's own type, so no large integer is converted just to
    // compare it with zero. Negative time becomes 0, while a missing value becomes a full phase.
    bool negative = remaining->is_number_unsigned()  ? false
                    : remaining->is_number_integer() ? remaining->get<int64_t>() < 0
                                                     : remaining->get<double>() < 0;
    out["remaining"] = negative ? Json(0) : *remaining;
  } else {
    out["remaining"] = kFocusPhaseSeconds;
  }
  const Json* endAt = numberField(f, "endAt");
  out["endAt"] = endAt ? *endAt : Json(nullptr);
  const Json* sessions = numberField(f, "completedSessions");
  out["completedSessions"] = sessions ? *sessions : Json(0);
  const Json* minutes = numberField(f, "focusMinutes");
  out["focusMinutes"] = minutes ? *minutes : Json(0);
  return out;
}

Json repairSettings(const Json& stored) {
  static const Json kEmpty = Json::object();
  const Json& s = stored.is_object() ? stored : kEmpty;

  // Worked out before the other fields because the default of liveWeather depends on it. The
  // location is kept whole or not at all: without a text label and two finite coordinates it
  // becomes null.
  Json location = nullptr;
  if (const Json* loc = field(s, "weatherLocation"); loc && loc->is_object() && textField(*loc, "label") &&
                                                     numberField(*loc, "latitude") && numberField(*loc, "longitude"))
    location = *loc;

  // Expects a text or nullptr, which textField guarantees; str would throw on another type.
  auto textSizeOk = [](const Json* v) {
    return v && (str(*v) == "standard" || str(*v) == "comfortable" || str(*v) == "large");
  };
  const Json* textSize = textField(s, "textSize");

  Json out = Json::object();
  out["notifications"] = storedOr(s, "notifications", true);
  out["reminderSound"] = storedOr(s, "reminderSound", true);
  out["trayWhenActive"] = storedOr(s, "trayWhenActive", true);
  out["rememberFloating"] = storedOr(s, "rememberFloating", true);
  out["showOnboarding"] = storedOr(s, "showOnboarding", true);
  // The limits count UTF-16 units, so a character outside the basic plane uses two of the 16.
  out["displayName"] = cleanName(s, "displayName", 16).value_or("Lunobe");
  out["textSize"] = textSizeOk(textSize) ? *textSize : Json("comfortable");
  // Must come before the next line, which moves location away and would leave it null.
  out["liveWeather"] = storedOr(s, "liveWeather", !location.is_null());
  out["weatherLocation"] = std::move(location);
  out["companionEnabled"] = storedOr(s, "companionEnabled", false);
  out["companionName"] = cleanName(s, "companionName", 12).value_or("小栖");
  out["assistantName"] = cleanName(s, "assistantName", 16).value_or("贾维斯");
  return out;
}

Json repairDiaries(const Json& stored) {
  Json out = Json::object();
  if (!stored.is_object()) return out;
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    const Json& v = it.value();
    // Starting from an empty entry gives each result the same four fields. A plain text becomes
    // the content, and an entry that is neither text nor map stays under its key with empty
    // fields.
    Json entry = emptyDiaryEntry();
    if (v.is_string()) {
      entry["content"] = v;
    } else if (v.is_object()) {
      for (const char* name : {"content", "mood", "weather", "temperature"})
        if (const Json* f = present(v, name)) entry[name] = *f;
    }
    out[it.key()] = std::move(entry);
  }
  return out;
}

Json repairTracks(const Json& stored) {
  Json out = Json::array();
  if (!stored.is_array()) return out;
  size_t position = 0;
  for (const Json& entry : stored) {
    if (!truthy(entry)) continue;
    // The position advances for tracks dropped further down as well. If the first track has no
    // source, the second still takes the second default colour.
    Json track = repairTrack(entry, position++);
    if (isTrue(track, "sessionOnly")) continue;
    // Runs on the repaired track, where a blob: source is already gone, so a track with nothing
    // else is dropped unless mobileStored is true.
    if (nonEmptyText(track, "path") || nonEmptyText(track, "src") || isTrue(track, "mobileStored"))
      out.push_back(std::move(track));
  }
  return out;
}

// Accepts two kinds of list. If the first element is a map with nodes, the list is returned
// untouched, without looking at the others; any other list is read as the nodes of a single
// workflow. A value that is not a list gives the seed.
Json repairWorkflows(const Json& stored) {
  if (stored.is_array() && !stored.empty() && stored.front().is_object() && field(stored.front(), "nodes"))
    return stored;
  if (!stored.is_array()) return seedWorkflows();
  static const Json kEmpty = Json::object();
  Json nodes = Json::array();
  size_t i = 0;
  for (const Json& entry : stored) {
    const Json& n = entry.is_object() ? entry : kEmpty;
    const Json* id = present(n, "id");
    // A node without an id takes its index as text, "0" for the first.
    nodes.push_back(Json{{"id", id ? jsString(*id) : std::to_string(i)},
                         {"type", storedOr(n, "type", "步骤")},
                         {"title", storedOr(n, "title", "节点")},
                         {"note", storedOr(n, "note", "")},
                         {"x", storedOr(n, "x", 20)},
                         {"y", storedOr(n, "y", 20)}});
    ++i;
  }
  // What the node list cannot supply, including the id, title and edges, comes from the seed
  // workflow.
  Json workflow = seedWorkflow();
  workflow["nodes"] = std::move(nodes);
  return Json::array({std::move(workflow)});
}

// The fields stand in the order repairTodoInto writes, so records made from these seeds pass as
// already repaired.
Json seedTodos() {
  const std::string today = dateKey();
  auto todo = [&](int id, const char* title, const char* description, const char* priority, const char* time) {
    return Json{{"id", id},
                {"title", title},
                {"description", description},
                {"priority", priority},
                {"planDate", today},
                {"time", time},
                {"status", "action"},
                {"followUpSent", false},
                {"reminderSent", false},
                {"completed", false}};
  };
  return Json::array({
      todo(1, "整理今天最重要的三件事", "先完成重要且真正推动进度的事情", "high", "10:30"),
      todo(2, "整理本周笔记", "把零散想法归档到知识库", "medium", "14:00"),
      todo(3, "晚间复盘", "写下今天最值得记住的片段", "low", "21:30"),
  });
}

// The double-bracket links in the texts name other notes by title, so renaming a seed note means
// changing the texts that link to it.
Json seedNotes() {
  auto note = [](int id, const char* title, const char* folder, const char* content, const char* updated) {
    return Json{{"id", id}, {"title", title}, {"folder", folder}, {"content", content}, {"updated", updated}};
  };
  return Json::array({
      note(1, "个人知识系统", "思考",
           "知识不是收集，而是建立连接。\n"
           "\n"
           "今天准备重新整理 [[项目构想]]，并把可以执行的部分拆进 [[本周计划]]。\n"
           "\n"
           "## 原则\n"
           "\n"
           "- 记录真正会再次使用的信息\n"
           "- 每篇笔记只表达一个主要观点\n"
           "- 用链接代替重复复制",
           "刚刚"),
      note(2, "项目构想", "项目",
           "把待办、日记、笔记、白板、工作流和音乐放在同一个安静的空间里。\n"
           "\n"
           "关联：[[个人知识系统]]",
           "12 分钟前"),
      note(3, "本周计划", "计划",
           "## 本周重点\n"
           "\n"
           "1. 明确核心需求\n"
           "2. 完成交互原型\n"
           "3. 建立本地数据层\n"
           "\n"
           "来自 [[个人知识系统]]",
           "昨天"),
  });
}

Json seedBoard() {
  return Json{{"id", "board-default"}, {"title", "想法草稿 01"}, {"elements", Json::array()}, {"updatedAt", nowIso()}};
}

Json seedBoards() { return Json::array({seedBoard()}); }

Json seedWorkflow() {
  Json nodes = Json::array({
      node("start", "开始", "捕捉一个想法", "不评判，先记录", 7, 46),
      node("context", "步骤", "整理上下文", "补充背景和目标", 29, 24),
      node("decision", "判断", "值得现在做吗？", "成本与价值", 51, 46),
      node("action", "步骤", "拆成下一步行动", "保持足够具体", 73, 23),
      node("end", "结束", "进入待办", "选择时间开始", 74, 70),
  });
  // Source and target must be ids from the node list above. The decision has two outgoing edges,
  // and only the one to "action" carries isDefault.
  Json edges = Json::array({
      edge("edge-1", "start", "context", true),
      edge("edge-2", "context", "decision", true),
      edge("edge-3", "decision", "action", true),
      edge("edge-4", "decision", "end", false),
      edge("edge-5", "action", "end", true),
  });
  return Json{{"id", "workflow-default"},
              {"title", "从灵感到行动"},
              {"nodes", std::move(nodes)},
              {"edges", std::move(edges)},
              {"updatedAt", nowIso()}};
}

Json seedWorkflows() { return Json::array({seedWorkflow()}); }

// Same fields and order as repairFocus produces for an empty map; change the two together.
Json focusDefaults() {
  return Json{{"mode", "focus"},
              {"transitionMode", "manual"},
              {"awaitingTransition", false},
              {"running", false},
              {"remaining", kFocusPhaseSeconds},
              {"endAt", nullptr},
              {"completedSessions", 0},
              {"focusMinutes", 0}};
}

// Only finite numbers replace the zeros, so a missing or malformed old counter has no effect on
// the other one.
Json seedFocus(const Json& legacySessions, const Json& legacyMinutes) {
  Json focus = focusDefaults();
  if (isFiniteNumber(legacySessions)) focus["completedSessions"] = legacySessions;
  if (isFiniteNumber(legacyMinutes)) focus["focusMinutes"] = legacyMinutes;
  return focus;
}

// Equals what repairSettings returns for an empty map, including liveWeather false because there
// is no location. A default changed in one place must be changed in the other.
Json settingsDefaults() {
  return Json{{"notifications", true},     {"reminderSound", true},   {"trayWhenActive", true},
              {"rememberFloating", true},  {"showOnboarding", true},  {"displayName", "Lunobe"},
              {"textSize", "comfortable"}, {"liveWeather", false},    {"weatherLocation", nullptr},
              {"companionEnabled", false}, {"companionName", "小栖"}, {"assistantName", "贾维斯"}};
}

Json emptyDiaryEntry() { return Json{{"content", ""}, {"mood", ""}, {"weather", ""}, {"temperature", ""}}; }

// Minutes are not folded into hours: 125.7 gives "02:05" and 3725 gives "62:05". Negative times
// count as zero and non-finite ones give "00:00". Minutes stay a double, so a huge value does not
// overflow an int.
std::string formatClock(double seconds) {
  if (!std::isfinite(seconds)) return "00:00";
  double s = std::max(0.0, std::floor(seconds));
  double minutes = std::floor(s / 60);
  int rest = static_cast<int>(std::fmod(s, 60));
  std::string m = stringify(Json(minutes));
  // Pads to two digits, which relies on stringify writing 2.0 as "2".
  if (m.size() < 2) m.insert(0, 2 - m.size(), '0');
  char sec[4];
  std::snprintf(sec, sizeof sec, "%02d", rest);
  return m + ":" + sec;
}

std::string formatClockSafe(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "00:00";
  return formatClock(seconds);
}

std::string formatClockSafe(const Json& seconds) {
  if (!isFiniteNumber(seconds)) return "00:00";
  return formatClockSafe(seconds.get<double>());
}

// The folder is cut off first, so a dot in a folder name is ignored, and both kinds of slash
// count. Only the last extension goes: "music/a.b.mp3" gives "a.b", and ".mp3" gives an empty
// name.
std::string fileBaseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Works on a copy and applies the same blob: rule as repairTrack, leaving other sources and fields
// as they are. A value that is not a map comes back unchanged.
Json withoutBlobSource(const Json& track) {
  Json copy = track;
  if (copy.is_object()) {
    auto it = copy.find("src");
    if (it != copy.end() && startsWith(*it, "blob:")) copy.erase(it);
  }
  return copy;
}

}  // namespace lunobe
