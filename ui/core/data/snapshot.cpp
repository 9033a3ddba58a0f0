/*
 * Converts between the workspace's areas and the snapshot document, in both directions. On the way
 * out, buildSnapshotText spreads the writing of changed areas over several threads and joins the
 * pieces in areas() order, reusing the text of unchanged areas from a cache shared behind
 * cacheMutex. On the way in, loadRules and restoreRules check each field and list only the areas
 * to replace, so an area they leave out is not touched by their result; prepareLoad then wraps the
 * load result in the shared form an AreaValue holds.
 */
#include "snapshot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "records.h"

namespace lunobe {
namespace {

// The snapshot carries no track that only this run can play, and no address
// that only this run can open.
Json snapshotTracks(const Json& tracks) {
  if (!tracks.is_array()) return tracks;
  Json out = Json::array();
  for (const auto& t : tracks) {
    if (t.is_object()) {
      // Only a boolean true drops the track; a number or text in this field leaves it in.
      auto it = t.find("sessionOnly");
      if (it != t.end() && it->is_boolean() && it->get<bool>()) continue;
    }
    out.push_back(withoutBlobSource(t));
  }
  return out;
}

// The static null outlives every call, so callers may keep the address of the result.
const Json& orNull(const SharedJson& v) {
  static const Json null;
  return v ? *v : null;
}

// The snapshot carries a usable value: the field exists and is not null,
// false, zero or empty text (records' `present` means only "not null").
bool carries(const Json& snap, const char* key) { return truthyField(snap, key); }

bool isList(const Json& snap, const char* key) {
  const Json* v = field(snap, key);
  return v && v->is_array();
}

// An empty notes, tracks or playlists list is accepted and clears its area. Empty boards or
// workflows replace nothing, though empty workflows still let the single "workflow" field be used.
void commonRules(const Json& s, AreaReplacements& out) {
  if (isList(s, "notes")) out.emplace_back(Notes, s["notes"]);
  if (isList(s, "boards") && !s["boards"].empty()) out.emplace_back(Boards, s["boards"]);
  if (isList(s, "workflows") && !s["workflows"].empty())
    out.emplace_back(Workflows, s["workflows"]);
  else if (carries(s, "workflow"))
    out.emplace_back(Workflows, repairWorkflows(s["workflow"]));
  if (isList(s, "tracks")) out.emplace_back(Tracks, repairTracks(s["tracks"]));
  if (isList(s, "musicPlaylists")) out.emplace_back(Playlists, s["musicPlaylists"]);
  if (const Json* v = field(s, "activePlaylistId"); v && v->is_string()) out.emplace_back(ActivePlaylist, *v);
  if (const Json* v = field(s, "musicPlayMode"); v && v->is_string()) {
    // An unknown mode yields no replacement instead of a default.
    const auto& m = v->get_ref<const std::string&>();
    if (m == "loop" || m == "repeat-one" || m == "shuffle") out.emplace_back(PlayMode, *v);
  }
  if (carries(s, "focus")) out.emplace_back(Focus, repairFocus(s["focus"]));
  if (carries(s, "settings")) out.emplace_back(Settings, repairSettings(s["settings"]));
}

}  // namespace

// An area holding neither form becomes JSON null, so its field still appears in the snapshot.
Json AreaValue::json() const {
  if (records) return records->toJson();
  return value ? *value : Json();
}

Json buildSnapshot(const AreaValues& a, const std::string& updatedAt) {
  Json s = Json::object();
  // The text builder writes this number as a literal of its own; the two must change together.
  s["version"] = 7;
  for (int i = 0; i < AreaCount; ++i) {
    const Json v = a[i].json();
    s[areas()[i].field] = (i == Tracks) ? snapshotTracks(v) : v;
  }
  s["updatedAt"] = updatedAt;
  return s;
}

namespace {

// The text of each area as it was last written, in pieces. Values are
// immutable and shared, so an area whose pointer is unchanged has the same
// text; a typical save writes only the area that changed.
using Pieces = std::vector<std::string>;
struct CachedText {
  // Weak, so the cache does not keep an old area alive. Once the value is freed, lock() gives
  // null, and a new value at the same address cannot be mistaken for it.
  std::weak_ptr<const void> value;
  std::shared_ptr<const Pieces> pieces;
  size_t size = 0;
};
std::mutex cacheMutex;
std::array<CachedText, AreaCount> textCache;

// One run of work: elements [from, to) of an area's list, or the whole value.
struct Job {
  // The pointers are borrowed: the source must outlive the workers, and the vector holding `out`
  // must not be resized once jobs exist.
  const Json* value;
  const RecordList* records;  // instead of the value
  bool whole;
  size_t from, to;
  std::string* out;
};

}  // namespace

void clearSnapshotTextCache() {
  std::lock_guard lock(cacheMutex);
  textCache = {};
}

std::string buildSnapshotText(const AreaValues& a, const std::string& updatedAt) {
  // hardware_concurrency() may return 0, hence the minimum of one.
  const size_t threads = std::max(1u, std::thread::hardware_concurrency());
  std::array<std::shared_ptr<const Pieces>, AreaCount> texts;
  std::array<std::shared_ptr<Pieces>, AreaCount> fresh;
  std::array<size_t, AreaCount> lastSizes{};
  Json tracks;  // the snapshot's own copy of the track list
  {
    std::lock_guard lock(cacheMutex);
    for (int i = 0; i < AreaCount; ++i) {
      const CachedText& c = textCache[i];
      if (a[i] && c.pieces && c.value.lock().get() == a[i].identity())
        texts[i] = c.pieces;
      else
        lastSizes[i] = c.size;
    }
  }
  // Long lists, and lists of a few large elements (boards), are cut into runs
  // of elements written side by side; everything else is one run.
  std::vector<Job> jobs;
  for (int i = 0; i < AreaCount; ++i) {
    if (texts[i]) continue;
    const RecordList* r = a[i].records.get();
    const Json* v = &orNull(a[i].value);
    if (i == Tracks) {
      // The filtered copy is declared outside the loop because jobs point into it until the
      // workers finish. The cache entry is still keyed by the unfiltered area.
      tracks = snapshotTracks(r ? r->toJson() : *v);
      v = &tracks;
      r = nullptr;
    }
    const size_t n = r ? r->size() : v->is_array() ? v->size() : 0;
    // A last size of 0 means no text is cached, so even two elements are split. Three boards last
    // written as 300 KiB on 8 threads make 3 runs.
    const bool split = threads > 1 && (n >= 64 || (n >= 2 && (lastSizes[i] == 0 || lastSizes[i] > 256 * 1024)));
    const size_t runs = split ? std::min<size_t>({threads, n, 16}) : 1;
    auto pieces = std::make_shared<Pieces>(split ? runs * 2 + 1 : 1);
    if (split) {
      // "[", run, ",", run, …, "]"
      for (size_t k = 0; k < runs; ++k) {
        (*pieces)[2 * k] = k ? "," : "[";
        // Neighbouring runs share a bound, so no element is skipped or repeated: 100 elements in 8
        // runs give 0–12, 12–25, 25–37 and so on up to 100.
        jobs.push_back({v, r, false, n * k / runs, n * (k + 1) / runs, &(*pieces)[2 * k + 1]});
      }
      pieces->back() = "]";
    } else {
      jobs.push_back({v, r, true, 0, n, &pieces->front()});
    }
    fresh[i] = pieces;
    texts[i] = pieces;
  }
  std::atomic<size_t> next{0};
  auto worker = [&jobs, &next] {
    // fetch_add hands each index to one thread, so no two threads write the same piece.
    for (size_t k; (k = next.fetch_add(1)) < jobs.size();) {
      const Job& j = jobs[k];
      if (j.records) {
        // A partial run omits the brackets because they and the commas between runs are pieces of
        // their own.
        if (j.whole) *j.out += '[';
        for (size_t e = j.from; e < j.to; ++e) {
          if (e > j.from) *j.out += ',';
          (*j.records)[e].appendStringified(*j.out);
        }
        if (j.whole) *j.out += ']';
      } else if (j.whole) {
        appendStringified(*j.out, *j.value);
      } else {
        appendStringifiedElements(*j.out, *j.value, j.from, j.to);
      }
    }
  };
  std::vector<std::future<void>> helpers;
  // Counting starts at 1 because the calling thread works too; with one job or none, no helper
  // starts.
  for (size_t t = 1; t < std::min(threads, jobs.size()); ++t) helpers.push_back(std::async(std::launch::async, worker));
  worker();
  // Waits for each helper and rethrows its exception, before the pieces are read.
  for (auto& h : helpers) h.get();

  std::array<size_t, AreaCount> sizes{};
  size_t total = 64 + updatedAt.size();
  for (int i = 0; i < AreaCount; ++i) {
    for (const auto& p : *texts[i]) sizes[i] += p.size();
    // The 4 covers the comma, two quotes and colon around each field name.
    total += sizes[i] + std::strlen(areas()[i].field) + 4;
  }
  {
    std::lock_guard lock(cacheMutex);
    // An empty area has no pointer to recognise it by, so its "null" is written afresh each time.
    // If two builds overlap, the later one's entry stays, which can only cost a rewrite.
    for (int i = 0; i < AreaCount; ++i)
      if (fresh[i] && a[i]) textCache[i] = {a[i].held(), fresh[i], sizes[i]};
  }
  std::string out;
  out.reserve(total);
  out += "{\"version\":7";
  for (int i = 0; i < AreaCount; ++i) {
    out += ",\"";
    out += areas()[i].field;
    out += "\":";
    for (const auto& p : *texts[i]) out += p;
  }
  out += ",\"updatedAt\":";
  appendStringified(out, Json(updatedAt));
  out += '}';
  return out;
}

AreaReplacements loadRules(const Json& s) {
  AreaReplacements out;
  // Anything but an object replaces nothing.
  if (!s.is_object()) return out;
  if (carries(s, "themeMode"))
    out.emplace_back(ThemeMode, s["themeMode"]);
  else if (carries(s, "theme"))
    out.emplace_back(ThemeMode, s["theme"]);
  if (carries(s, "themeStyle")) out.emplace_back(ThemeStyle, s["themeStyle"]);
  if (isList(s, "todos")) out.emplace_back(Todos, repairTodos(s["todos"]));
  if (carries(s, "diaries")) out.emplace_back(Diaries, repairDiaries(s["diaries"]));
  commonRules(s, out);
  return out;
}

PreparedAreas prepareLoad(const Json& snapshot, const std::array<bool, AreaCount>& asRecords) {
  PreparedAreas out;
  for (auto& [area, value] : loadRules(snapshot)) {
    if (asRecords[area] && value.is_array()) {
      // Only areas flagged in asRecords whose value is a list become records; the rest stay one
      // JSON value.
      out.emplace_back(area, std::make_shared<const RecordList>(RecordList::of(value)));
      value = Json();  // one form of a long list at a time
    } else
      out.emplace_back(area, std::make_shared<const Json>(std::move(value)));
  }
  return out;
}

AreaReplacements restoreRules(const Json& b) {
  AreaReplacements out;
  static const Json emptyMap = Json::object();
  // Unlike loading, a backup that is not an object counts as an empty one, so restoring `[]` still
  // sets the theme mode to "dark".
  const Json& s = b.is_object() ? b : emptyMap;
  if (carries(s, "themeMode"))
    out.emplace_back(ThemeMode, s["themeMode"]);
  else if (carries(s, "theme"))
    out.emplace_back(ThemeMode, s["theme"]);
  else
    out.emplace_back(ThemeMode, "dark");
  if (carries(s, "themeStyle")) out.emplace_back(ThemeStyle, s["themeStyle"]);
  if (isList(s, "todos")) out.emplace_back(Todos, repairTodos(s["todos"]));
  if (carries(s, "diaries")) out.emplace_back(Diaries, repairDiaries(s["diaries"]));
  commonRules(s, out);
  return out;
}

// Only the date part of the time is used, so two exports on one day under the same name get the
// same file name.
std::string backupFileName(const std::string& displayName) {
  return displayName + "备份-" + nowIso().substr(0, 10) + ".json";
}

}  // namespace lunobe
