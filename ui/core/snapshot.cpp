/*
 * Packs the values of all areas into one versioned JSON object, as a tree or directly as text, and
 * turns such an object back into a list of area replacements. Both writers take their field names
 * from areas(), so a new area reaches both. The two readers differ only in how they treat the
 * theme mode and input that is not an object; they share the remaining rules. Nothing is applied
 * here: the readers just return what should be replaced, and an area missing from that list has no
 * replacement.
 */
#include "snapshot.h"

#include <atomic>
#include <cstring>
#include <future>

#include "records.h"

namespace lunobe {
namespace {

// The snapshot carries no track that only this run can play, and no address
// that only this run can open.
Json snapshotTracks(const Json& tracks) {
  // Anything but an array, such as the null of an unset area, passes through unchanged.
  if (!tracks.is_array()) return tracks;
  Json out = Json::array();
  for (const auto& t : tracks) {
    if (t.is_object()) {
      auto it = t.find("sessionOnly");
      if (it != t.end() && it->is_boolean() && it->get<bool>()) continue;
    }
    out.push_back(withoutBlobSource(t));
  }
  return out;
}

// Returns a reference, so a large area is not copied. The shared null is static because the
// reference must outlive the call.
const Json& orNull(const SharedJson& v) {
  static const Json null;
  return v ? *v : null;
}

// "present": exists and is not null, false, zero or empty text.
bool present(const Json& snap, const char* key) { return truthyField(snap, key); }

bool isList(const Json& snap, const char* key) {
  const Json* v = field(snap, key);
  return v && v->is_array();
}

// An empty notes, tracks or playlist array still replaces its area, but empty boards or workflows
// do not. With "workflows": [] and a filled "workflow", the second branch runs and the older
// single field is repaired into the list.
void commonRules(const Json& s, AreaReplacements& out) {
  if (isList(s, "notes")) out.emplace_back(Notes, s["notes"]);
  if (isList(s, "boards") && !s["boards"].empty()) out.emplace_back(Boards, s["boards"]);
  if (isList(s, "workflows") && !s["workflows"].empty())
    out.emplace_back(Workflows, s["workflows"]);
  else if (present(s, "workflow"))
    out.emplace_back(Workflows, repairWorkflows(s["workflow"]));
  if (isList(s, "tracks")) out.emplace_back(Tracks, repairTracks(s["tracks"]));
  if (isList(s, "musicPlaylists")) out.emplace_back(Playlists, s["musicPlaylists"]);
  if (const Json* v = field(s, "activePlaylistId"); v && v->is_string()) out.emplace_back(ActivePlaylist, *v);
  if (const Json* v = field(s, "musicPlayMode"); v && v->is_string()) {
    const auto& m = v->get_ref<const std::string&>();
    // A play mode outside these three words is dropped, which leaves that area without a
    // replacement.
    if (m == "loop" || m == "repeat-one" || m == "shuffle") out.emplace_back(PlayMode, *v);
  }
  if (present(s, "focus")) out.emplace_back(Focus, repairFocus(s["focus"]));
  if (present(s, "settings")) out.emplace_back(Settings, repairSettings(s["settings"]));
}

}  // namespace

Json buildSnapshot(const AreaValues& a, const std::string& updatedAt) {
  Json s = Json::object();
  s["version"] = 7;
  for (int i = 0; i < AreaCount; ++i) {
    const Json& v = orNull(a[i]);
    s[areas()[i].field] = (i == Tracks) ? snapshotTracks(v) : v;
  }
  s["updatedAt"] = updatedAt;
  return s;
}

// Writes the text without first building the whole tree. The version number and the track
// filtering must stay in step with buildSnapshot().
std::string buildSnapshotText(const AreaValues& a, const std::string& updatedAt) {
  // The large areas are written side by side; the small ones go straight in.
  // Each part starts at the size it had last time, so it grows without copies.
  static std::array<std::atomic<size_t>, AreaCount> lastSizes{};
  std::array<std::string, AreaCount> parts;
  for (int i = 0; i < AreaCount; ++i) parts[i].reserve(lastSizes[i].load(std::memory_order_relaxed) + 256);
  std::vector<std::future<void>> work;
  for (int i = 0; i < AreaCount; ++i) {
    // Each job writes only its own parts[i], so the threads need no lock. The index is captured by
    // value because the loop moves on while jobs run.
    auto job = [&parts, &a, i] {
      const Json& v = orNull(a[i]);
      if (i == Tracks)
        appendStringified(parts[i], snapshotTracks(v));
      else
        appendStringified(parts[i], v);
    };
    bool large = i == Todos || i == Notes || i == Boards || i == Workflows || i == Diaries;
    if (large && a[i] && !a[i]->empty())
      work.push_back(std::async(std::launch::async, job));
    else
      job();
  }
  // Waits for every thread before the parts are read, and rethrows an exception from a job.
  for (auto& w : work) w.get();
  for (int i = 0; i < AreaCount; ++i) lastSizes[i].store(parts[i].size(), std::memory_order_relaxed);
  size_t total = 64 + updatedAt.size();
  // The 4 counts the comma, two quotes and colon around each field name.
  for (int i = 0; i < AreaCount; ++i) total += parts[i].size() + std::strlen(areas()[i].field) + 4;
  std::string out;
  out.reserve(total);
  out += "{\"version\":7";
  for (int i = 0; i < AreaCount; ++i) {
    out += ",\"";
    out += areas()[i].field;
    out += "\":";
    out += parts[i];
  }
  out += ",\"updatedAt\":";
  appendStringified(out, Json(updatedAt));
  out += '}';
  return out;
}

// Input that is not an object gives an empty list, so nothing is replaced.
AreaReplacements loadRules(const Json& s) {
  AreaReplacements out;
  if (!s.is_object()) return out;
  if (present(s, "themeMode"))
    out.emplace_back(ThemeMode, s["themeMode"]);
  else if (present(s, "theme"))
    out.emplace_back(ThemeMode, s["theme"]);
  if (present(s, "themeStyle")) out.emplace_back(ThemeStyle, s["themeStyle"]);
  if (isList(s, "todos")) out.emplace_back(Todos, repairTodos(s["todos"]));
  if (present(s, "diaries")) out.emplace_back(Diaries, repairDiaries(s["diaries"]));
  commonRules(s, out);
  return out;
}

// Input that is not an object counts as an empty one, so restoring null still yields one
// replacement: theme mode "dark".
AreaReplacements restoreRules(const Json& b) {
  AreaReplacements out;
  static const Json emptyMap = Json::object();
  const Json& s = b.is_object() ? b : emptyMap;
  if (present(s, "themeMode"))
    out.emplace_back(ThemeMode, s["themeMode"]);
  else if (present(s, "theme"))
    out.emplace_back(ThemeMode, s["theme"]);
  else
    out.emplace_back(ThemeMode, "dark");
  if (present(s, "themeStyle")) out.emplace_back(ThemeStyle, s["themeStyle"]);
  if (isList(s, "todos")) out.emplace_back(Todos, repairTodos(s["todos"]));
  if (present(s, "diaries")) out.emplace_back(Diaries, repairDiaries(s["diaries"]));
  commonRules(s, out);
  return out;
}

std::string backupFileName(const std::string& displayName) {
  return displayName + "备份-" + nowIso().substr(0, 10) + ".json";
}

}  // namespace lunobe
