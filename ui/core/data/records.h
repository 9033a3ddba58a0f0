#pragma once
// The records of the workspace: value forms (ids, instants, date keys), seed
// content, and the repair rule of each area. Everything here is a pure function
// over Json, except that ids, instants and "today" come from lunobe::Clock and
// makeId draws random characters.
//
// Repairs accept any value, never throw, drop fields a record does not define,
// and are idempotent. A non-finite float (only possible in memory, never in
// stored text) is treated like null, which is what it becomes once written.
#include "json.h"
#include "record_list.h"

#include <QDateTime>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lunobe {

// The thirteen areas carried by the snapshot, in snapshot field order.
enum Area : int {
  ThemeMode,
  ThemeStyle,
  Todos,
  Diaries,
  Notes,
  Boards,
  Workflows,
  Tracks,
  Playlists,
  ActivePlaylist,
  PlayMode,
  Focus,
  Settings,
  AreaCount
};

// Reads a key of the store: its parsed value, or the fallback when the key
// is absent, empty or not JSON (readStored).
using ReadStored = std::function<Json(const char* key, const Json& fallback)>;

// Everything a window needs to hold one stored key: the key, its snapshot
// field (areas only), its default and its repair. Every root that reads a key
// takes it from here, so the same store gives the same value in every window,
// whichever window starts first.
struct StoredArea {
  const char* key;
  const char* field;  // snapshot field; nullptr outside the snapshot
  // The value when the key holds nothing usable. Computed at every start,
  // key or not, so older keys (read only here, never written) are read each time.
  Json (*makeDefault)(const ReadStored& read);
  // Applied to every value read, stored or notified; nullptr keeps it as stored.
  Json (*repair)(const Json& stored);
  // Held by the main root (else by a single view, or written directly).
  bool inMainRoot = true;
  // Every value a root writes is already in repaired form, so the roots that
  // follow it take it as it is. False where a writer keeps in its value what
  // the others must drop (the tracks picked in this run).
  bool writesRepaired = true;
  // A long list held as records, with the repair of its records (nullptr:
  // held as one value). `repair` then still repairs what is not a list.
  RecordList (*repairRecords)(const RecordList& stored) = nullptr;
};

// The thirteen areas, indexed by Area.
const std::array<StoredArea, AreaCount>& areas();
// The other keys: selected records, player state, weather cache and the
// preferences of single views. Not in the snapshot or in backups.
const std::vector<StoredArea>& otherStoredKeys();
// The description of a key (area or other), or nullptr.
const StoredArea* findStoredArea(std::string_view key);

inline constexpr int kFocusPhaseSeconds = 1500;
inline constexpr int kBreakPhaseSeconds = 300;

// prefix-<ms in base 36>-<up to five random base-36 characters>.
std::string makeId(std::string_view prefix);

// YYYY-MM-DDTHH:MM:SS.sssZ (UTC) of now, or of a given instant. Years outside
// 0..9999 are written as ±YYYYYY, as browsers do.
std::string nowIso();
std::string isoFromMs(qint64 ms);

// Local YYYY-MM-DD in the clock's time zone: of now, of a date-time, of an
// instant. An invalid date-time gives an empty text.
std::string dateKey();
std::string dateKey(const QDateTime& when);
std::string dateKeyOfMs(qint64 ms);

// JavaScript's String(v) for JSON values: numbers as JavaScript writes them,
// lists joined with ",", maps as "[object Object]".
std::string jsString(const Json& value);

// Completion toggle: a copy with `completed` = value and `completedAt` = now
// (placed right after `completed`) when true, removed when false. Other fields
// keep their order.
Json setCompleted(const Json& todo, bool value);

Json repairTodos(const Json& stored);
// repairTodos over records: every record it leaves as it is stays the same record.
RecordList repairTodoRecords(const RecordList& stored);
Json repairFocus(const Json& stored);
Json repairSettings(const Json& stored);
Json repairDiaries(const Json& stored);
Json repairTracks(const Json& stored);  // draws new ids for tracks without one
Json repairWorkflows(const Json& stored);

// Seeds read today and now from the clock at each call; callers take them once.
Json seedTodos();
Json seedNotes();
Json seedBoard();
Json seedBoards();
Json seedWorkflow();
Json seedWorkflows();
Json focusDefaults();
// Focus defaults with the totals of the old workspace; null (absent) or a
// non-number gives 0.
Json seedFocus(const Json& legacySessions, const Json& legacyMinutes);
Json settingsDefaults();
Json emptyDiaryEntry();

// "mm:ss" of a number of seconds, floored and raised to 0; minutes may have
// more than two digits. A non-finite value gives "00:00".
std::string formatClock(double seconds);
// "00:00" unless the value is a finite, non-negative number.
std::string formatClockSafe(double seconds);
std::string formatClockSafe(const Json& seconds);

// The file name after the last "/" or "\", without its last extension.
std::string fileBaseName(std::string_view path);

// A copy of a track without a "blob:" source, which lives only in this run.
Json withoutBlobSource(const Json& track);

}  // namespace lunobe
