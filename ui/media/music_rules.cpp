/*
 * Holds the player's rules as functions that take a MusicState and return a changed one, with no
 * I/O and no signals. The track and playlist lists are shared and immutable: an operation copies a
 * list, edits the copy and swaps in a new pointer, while calls that change nothing usually return
 * the old pointer. Lookups return pointers or indexes into the lists of the state passed in, so
 * they hold only as long as that list does. Stepping builds on this chain: active playlist,
 * visible list, play queue, then the position of the current track. Stored JSON may be malformed,
 * so types are tested before most values are used.
 */
#include "music_rules.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_set>

#include "records.h"

namespace lunobe::media {
namespace {

// Wrapping as const makes the list safe to share between copies of a state; to edit one, copy it
// and share the copy.
SharedJson share(Json v) { return std::make_shared<const Json>(std::move(v)); }

// A text that equal ids share and different ids do not.
std::string idKey(const Json& id) {
  // The prefix keeps types apart: the string "7" becomes "s7" and the number 7 becomes "v7", so
  // they do not collide in the set used by visibleList.
  if (id.is_string()) return "s" + id.get<std::string>();
  return "v" + stringify(id);
}

// The pointer leads into the entry itself, so it must not outlive the entry or a change to it.
const Json* idOf(const Json& entry) {
  if (!entry.is_object()) return nullptr;
  auto it = entry.find("id");
  return it == entry.end() ? nullptr : &*it;
}

bool hasId(const Json& entry, const Json& id) {
  const Json* own = idOf(entry);
  // JSON equality is strict about type, so "7" does not match 7. An entry without an id matches
  // nothing, not even null.
  return own && *own == id;
}

const Json& trackIdsOf(const Json& playlist) {
  // A static empty array lets the function return a reference even when the playlist has no usable
  // list.
  static const Json kNone = Json::array();
  if (!playlist.is_object()) return kNone;
  auto it = playlist.find("trackIds");
  return it != playlist.end() && it->is_array() ? *it : kNone;
}

// Every way of starting a track goes through here, so id, progress and playing change together.
MusicState startFromZero(MusicState s, Json id) {
  s.currentTrack = std::move(id);
  s.progress = 0;
  s.playing = true;
  return s;
}

double number(const Json& v, double fallback = 0) {
  if (!v.is_number()) return fallback;
  double d = v.get<double>();
  // NaN and infinities count as missing, which keeps them out of the arithmetic that follows.
  return std::isfinite(d) ? d : fallback;
}

}  // namespace

const Json* trackById(const Json& tracks, const Json& id) {
  if (!tracks.is_array() || id.is_null()) return nullptr;
  // The current track is looked up many times per change of a large library;
  // the last hit is tried first (and checked, so it is never wrong).
  thread_local struct {
    const Json* list = nullptr;
    size_t index = 0;
  } last;
  // The remembered address is compared but never dereferenced. A new list may reuse it, hence the
  // bounds test and the fresh id check.
  if (last.list == &tracks && last.index < tracks.size() && hasId(tracks[last.index], id)) return &tracks[last.index];
  for (size_t i = 0; i < tracks.size(); ++i)
    if (hasId(tracks[i], id)) {
      last = {&tracks, i};
      return &tracks[i];
    }
  return nullptr;
}

// An id that is null or no longer in the library falls back to the first track, so the result is
// null only for an empty or malformed library.
const Json* currentTrackOf(const MusicState& s) {
  const Json& tracks = s.trackList();
  if (const Json* t = trackById(tracks, s.currentTrack)) return t;
  if (tracks.is_array() && !tracks.empty()) return &tracks.front();
  return nullptr;
}

Json currentTrackId(const MusicState& s) {
  const Json* t = currentTrackOf(s);
  const Json* id = t ? idOf(*t) : nullptr;
  return id ? *id : Json(nullptr);
}

// The first match wins. Null also stands for the whole library, since "all" normally names no
// playlist.
const Json* playlistById(const Json& playlists, const Json& id) {
  if (!playlists.is_array()) return nullptr;
  for (const Json& p : playlists)
    if (hasId(p, id)) return &p;
  return nullptr;
}

std::vector<size_t> visibleList(const MusicState& s) {
  const Json& tracks = s.trackList();
  std::vector<size_t> out;
  if (!tracks.is_array()) return out;
  const Json* playlist = playlistById(s.playlistList(), s.activePlaylist);
  if (!playlist) {
    out.resize(tracks.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = i;
    return out;
  }
  // A set makes the filter a single pass over the library. The result keeps library order, not
  // trackIds order: ids [c, a] in a library a, b, c give indexes 0 and 2. Ids without a track drop
  // out.
  std::unordered_set<std::string> ids;
  for (const Json& id : trackIdsOf(*playlist)) ids.insert(idKey(id));
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Json* id = idOf(tracks[i]);
    if (id && ids.count(idKey(*id))) out.push_back(i);
  }
  return out;
}

std::vector<size_t> playQueue(const MusicState& s) {
  std::vector<size_t> visible = visibleList(s);
  // When the active playlist shows nothing, the whole library becomes the queue, so next and
  // previous still work.
  if (!visible.empty()) return visible;
  const Json& tracks = s.trackList();
  std::vector<size_t> all(tracks.is_array() ? tracks.size() : 0);
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

size_t queuePosition(const MusicState& s, const std::vector<size_t>& queue) {
  const Json* current = currentTrackOf(s);
  if (!current) return 0;
  const Json& tracks = s.trackList();
  // Compares addresses, not ids, which works because the queue's indexes and the current track
  // refer to the same list of the same state. A current track outside the queue gives 0.
  for (size_t q = 0; q < queue.size(); ++q)
    if (&tracks[queue[q]] == current) return q;
  return 0;
}

double shownDuration(const MusicState& s) {
  double reported = number(s.duration);
  // Zero means the output has not reported a length yet, so the duration stored with the track is
  // used.
  if (reported != 0) return reported;
  const Json* t = currentTrackOf(s);
  if (!t) return 0;
  auto it = t->find("duration");
  return it == t->end() ? 0 : number(*it);
}

// ---- play modes ----------------------------------------------------------

namespace {
struct ModeInfo {
  const char* id;
  const char* label;
  const char* icon;
};
// The order is the cycling order, and the first entry is the fallback for unknown modes.
constexpr std::array<ModeInfo, 3> kModes{{
    {"loop", "列表循环", "repeat"},
    {"repeat-one", "单曲循环", "repeatOne"},
    {"shuffle", "随机播放", "shuffle"},
}};
}  // namespace

bool isPlayMode(const Json& mode) {
  if (!mode.is_string()) return false;
  const std::string& m = mode.get_ref<const std::string&>();
  return std::any_of(kModes.begin(), kModes.end(), [&](const ModeInfo& i) { return m == i.id; });
}

std::string nextPlayMode(const Json& mode) {
  // Wraps at the end: "shuffle" is index 2, and (2 + 1) % 3 leads back to "loop".
  for (size_t i = 0; i < kModes.size(); ++i)
    if (mode.is_string() && mode.get_ref<const std::string&>() == kModes[i].id)
      return kModes[(i + 1) % kModes.size()].id;
  return kModes[0].id;
}

QString playModeLabel(const std::string& mode) {
  for (const ModeInfo& i : kModes)
    if (mode == i.id) return QString::fromUtf8(i.label);
  return QString::fromUtf8(kModes[0].label);
}

QString playModeIcon(const std::string& mode) {
  for (const ModeInfo& i : kModes)
    if (mode == i.id) return QString::fromLatin1(i.icon);
  return QString::fromLatin1(kModes[0].icon);
}

RandomIndex systemRandom() {
  // The engine is held by shared_ptr so that copies of the callable advance one sequence instead
  // of each repeating it. The caller must pass n of at least 1, because n - 1 would wrap at zero.
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(*engine); };
}

StepResult step(const MusicState& s, int direction, bool ended, const RandomIndex& random) {
  StepResult r{s, false, false};
  const std::vector<size_t> queue = playQueue(s);
  // With nothing to play, the state comes back unchanged and both flags stay false.
  if (queue.empty()) return r;
  const Json& tracks = s.trackList();
  const Json before = currentTrackId(s);
  const std::string mode = s.playMode.is_string() ? s.playMode.get<std::string>() : std::string();
  r.moved = true;
  // Repeating applies only when a track ends by itself; a manual next or previous in this mode
  // moves through the queue.
  if (ended && mode == "repeat-one") {
    r.state = startFromZero(s, before);
    r.restart = true;
    return r;
  }
  size_t next;
  if (mode == "shuffle" && queue.size() > 1) {
    // Any queue track but the current one.
    std::vector<size_t> others;
    // With more than one queue entry and at most one left out, this list is never empty, so the
    // size() - 1 below cannot wrap.
    others.reserve(queue.size());
    const Json* current = currentTrackOf(s);
    for (size_t i : queue)
      if (&tracks[i] != current) others.push_back(i);
    // The index is capped, so a supplied random source that returns too large a number still picks
    // a valid entry.
    next = others[std::min(random(others.size()), others.size() - 1)];
  } else {
    const auto n = static_cast<long long>(queue.size());
    const auto p = static_cast<long long>(queuePosition(s, queue));
    const long long d = direction < 0 ? -1 : 1;
    // Signed arithmetic with a second modulo handles stepping back from the start: p = 0, d = -1,
    // n = 5 gives -1, then 4.
    next = queue[static_cast<size_t>(((p + d) % n + n) % n)];
  }
  const Json* id = idOf(tracks[next]);
  Json nextId = id ? *id : Json(nullptr);
  // True when the step lands on the same track, as in a queue of one, where the track id alone
  // would show no change. It is compared before nextId is moved away.
  r.restart = nextId == before;
  r.state = startFromZero(s, std::move(nextId));
  return r;
}

// ---- operations ----------------------------------------------------------

MusicState selectTrack(MusicState s, const Json& id) { return startFromZero(std::move(s), id); }

MusicState togglePlaying(MusicState s) {
  s.playing = !s.isPlaying();
  return s;
}

MusicState setVolume(MusicState s, double v) {
  // std::clamp would pass NaN through, so it is rejected first; infinities are clamped to 0 or 1.
  if (std::isnan(v)) return s;
  s.volume = std::clamp(v, 0.0, 1.0);
  return s;
}

MusicState setPlayMode(MusicState s, const std::string& mode) {
  // An unknown mode is ignored and the current one stays.
  if (isPlayMode(Json(mode))) s.playMode = mode;
  return s;
}

MusicState setFocusMusic(MusicState s, bool on) {
  s.focusMusic = on;
  return s;
}

MusicState setProgress(MusicState s, double seconds) {
  // Only finiteness is checked; keeping a position inside the track is the job of seekTarget.
  if (std::isfinite(seconds)) s.progress = seconds;
  return s;
}

QString titleFromFileName(const QString& path) {
  // Both separators are accepted. With neither present the result is -1, and mid(0) keeps the
  // whole name.
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Only the last extension goes: "a.b.mp3" gives "a.b", and a trailing dot as in "song." is kept.
  if (dot >= 0 && dot + 1 < name.size()) name.truncate(dot);  // the extension holds no dot by construction
  return name;
}

MusicState importPaths(MusicState s, const std::vector<QString>& paths) {
  // An empty choice must leave playback alone, as the code below would restart it on a null id.
  if (paths.empty()) return s;
  Json tracks = s.trackList().is_array() ? s.trackList() : Json::array();
  const size_t before = tracks.size();
  Json first;
  for (size_t i = 0; i < paths.size(); ++i) {
    Json t = Json::object();
    t["id"] = makeId("track");
    t["title"] = ss(titleFromFileName(paths[i]));
    t["artist"] = "本地音乐";
    t["duration"] = 0;
    // Counting on from the tracks already present continues the colour cycle instead of restarting
    // it with each import.
    t["color"] = kTrackPalette[(before + i) % kTrackPalette.size()];
    t["path"] = ss(paths[i]);
    // Taken before the track is moved into the list; the first imported track is the one that
    // starts playing.
    if (i == 0) first = t["id"];
    tracks.push_back(std::move(t));
  }
  s.tracks = share(std::move(tracks));
  return startFromZero(std::move(s), first);
}

MusicState importPicked(MusicState s, const std::vector<PickedFile>& files, bool mobile) {
  if (files.empty()) return s;
  Json tracks = s.trackList().is_array() ? s.trackList() : Json::array();
  const size_t before = tracks.size();
  Json first;
  for (size_t i = 0; i < files.size(); ++i) {
    Json t = Json::object();
    t["id"] = makeId("track");
    t["title"] = ss(titleFromFileName(files[i].name));
    t["artist"] = mobile ? "本地音乐" : "本地音乐（本次会话）";
    t["duration"] = 0;
    t["color"] = kTrackPalette[(before + i) % kTrackPalette.size()];
    // Picked files are stored under "src", where importPaths uses "path". The flag below records
    // whether the entry is stored on the device or lasts for the session.
    t["src"] = ss(files[i].src);
    if (mobile)
      t["mobileStored"] = true;
    else
      t["sessionOnly"] = true;
    if (i == 0) first = t["id"];
    tracks.push_back(std::move(t));
  }
  s.tracks = share(std::move(tracks));
  return startFromZero(std::move(s), first);
}

MusicState createPlaylist(MusicState s, const QString& name) {
  // Trimming comes first, so surrounding blanks do not use up the length limit; a name of blanks
  // alone creates nothing.
  const QString cut = utf16Cut(jsTrim(name), kPlaylistNameLimit);
  if (cut.isEmpty()) return s;
  Json playlists = s.playlistList().is_array() ? s.playlistList() : Json::array();
  Json p = Json::object();
  p["id"] = makeId("playlist");
  p["name"] = ss(cut);
  p["trackIds"] = Json::array();
  // The new playlist becomes active at once. Its id must be read before p is moved into the list.
  s.activePlaylist = p["id"];
  playlists.push_back(std::move(p));
  s.playlists = share(std::move(playlists));
  return s;
}

MusicState renamePlaylist(MusicState s, const Json& id, const QString& name) {
  const QString cut = utf16Cut(jsTrim(name), kPlaylistNameLimit);
  // Tested before the list is copied, so a blank name or unknown id returns the same shared list.
  if (cut.isEmpty() || !playlistById(s.playlistList(), id)) return s;
  Json playlists = s.playlistList();
  for (Json& p : playlists)
    if (hasId(p, id)) {
      p["name"] = ss(cut);
      break;
    }
  s.playlists = share(std::move(playlists));
  return s;
}

MusicState deletePlaylist(MusicState s, const Json& id) {
  if (!playlistById(s.playlistList(), id)) return s;
  Json playlists = Json::array();
  for (const Json& p : s.playlistList())
    if (!hasId(p, id)) playlists.push_back(p);
  s.playlists = share(std::move(playlists));
  // Deleting the active playlist returns to the whole library; deleting another leaves the
  // selection as it is.
  if (s.activePlaylist == id) s.activePlaylist = "all";
  return s;
}

MusicState selectPlaylist(MusicState s, const Json& id) {
  // An empty or null id means the whole library. The id is not checked here; one that matches no
  // playlist also shows every track.
  s.activePlaylist = truthy(id) ? id : Json("all");
  return s;
}

MusicState togglePlaylistTrack(MusicState s, const Json& playlistId, const Json& trackId) {
  if (!playlistById(s.playlistList(), playlistId)) return s;
  Json playlists = s.playlistList();
  for (Json& p : playlists) {
    if (!hasId(p, playlistId)) continue;
    // A copy, because its elements are moved out below and the playlist's own array is then
    // replaced.
    Json ids = trackIdsOf(p);
    Json kept = Json::array();
    bool held = false;
    for (Json& t : ids) {
      if (t == trackId)
        held = true;
      else
        kept.push_back(std::move(t));
    }
    // An added track goes to the end: toggling b in [a, b, c] gives [a, c], and toggling it again
    // gives [a, c, b].
    if (!held) kept.push_back(trackId);
    p["trackIds"] = std::move(kept);
    break;  // the first playlist with that id, as it is found
  }
  s.playlists = share(std::move(playlists));
  return s;
}

MusicState removeTrack(MusicState s, const Json& id) {
  const Json& tracks = s.trackList();
  if (!trackById(tracks, id)) return s;
  // This and the queue position must be read before the lists change. currentTrackId also covers a
  // first track that is current only by fallback.
  const bool wasCurrent = currentTrackId(s) == id;
  const size_t p = queuePosition(s, playQueue(s));

  Json remaining = Json::array();
  for (const Json& t : tracks)
    if (!hasId(t, id)) remaining.push_back(t);

  // Tracks whether a playlist held the id, so an untouched playlist list keeps its shared pointer.
  bool playlistsChanged = false;
  Json playlists = s.playlistList();
  if (playlists.is_array()) {
    for (Json& pl : playlists) {
      const Json& ids = trackIdsOf(pl);
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
      // Built separately because ids refers to the array inside pl, which the assignment below
      // replaces.
      Json kept = Json::array();
      for (const Json& t : ids)
        if (t != id) kept.push_back(t);
      pl["trackIds"] = std::move(kept);
      playlistsChanged = true;
    }
  }
  if (playlistsChanged) s.playlists = share(std::move(playlists));

  const size_t n = remaining.size();
  // The following track slides into the freed place. With the whole library a, b, c queued,
  // removing b (p = 1) picks c, and removing c (p = 2, n = 2) is capped to 1 and picks b.
  const Json* nextId = n ? idOf(remaining[std::min(p, n - 1)]) : nullptr;
  // Copied now, because nextId points into the list that is moved on the next line.
  Json next = nextId ? *nextId : Json(nullptr);
  s.tracks = share(std::move(remaining));
  // Removing another track does not disturb playback. Removing the current one plays its successor
  // from the start, or stops when the library is empty.
  if (wasCurrent) {
    s.currentTrack = std::move(next);
    s.progress = 0;
    s.playing = n > 0;
  }
  return s;
}

MusicState repairCurrentTrack(MusicState s) {
  // Writes into the state the same first-track fallback that currentTrackOf only computes;
  // progress and playing are left alone.
  if (!s.currentTrack.is_null() && trackById(s.trackList(), s.currentTrack)) return s;
  const Json& tracks = s.trackList();
  const Json* first = tracks.is_array() && !tracks.empty() ? idOf(tracks.front()) : nullptr;
  s.currentTrack = first ? *first : Json(nullptr);
  return s;
}

MusicState durationReported(MusicState s, const Json& trackId, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  s.duration = seconds;
  // An unknown length resets the reported duration but must not overwrite a good one stored with
  // the track.
  if (seconds == 0) return s;
  const Json* t = trackById(s.trackList(), trackId);
  // Repeated reports of the same length end here, which avoids copying the library and replacing
  // its pointer for nothing.
  if (!t || (t->contains("duration") && (*t)["duration"] == Json(seconds))) return s;
  Json tracks = s.trackList();
  for (Json& track : tracks)
    if (hasId(track, trackId)) {
      track["duration"] = seconds;
      break;
    }
  s.tracks = share(std::move(tracks));
  return s;
}

// ---- the output side -----------------------------------------------------

bool needsSeek(double outputSeconds, const Json& shared) {
  if (!shared.is_number()) return false;
  const double target = shared.get<double>();
  // A position that is not finite on either side never causes a seek.
  if (!std::isfinite(target) || !std::isfinite(outputSeconds)) return false;
  return std::abs(outputSeconds - target) > kSeekTolerance;
}

double seekTarget(double shared, double durationSeconds) {
  double t = std::max(0.0, shared);
  // With a known length of 200, 250 becomes 200 and -3 becomes 0. A zero, infinite or NaN length
  // leaves just the lower bound.
  if (std::isfinite(durationSeconds) && durationSeconds > 0) t = std::min(t, durationSeconds);
  return t;
}

bool focusMusicStarts(const Json& focus, const Json& focusMusicOn, bool hasTrack) {
  // A library track, the user's switch and a running session are all required; the mode check
  // below then leaves out sessions of another kind.
  if (!hasTrack || !truthy(focusMusicOn) || !truthyField(focus, "running")) return false;
  const Json* mode = field(focus, "mode");
  return mode && mode->is_string() && mode->get_ref<const std::string&>() == "focus";
}

// ---- texts -----------------------------------------------------------------

QString removalTitle(const Json& track) {
  // A title that is not a string is shown through jsString, and a missing one leaves the quotes
  // empty.
  const Json* title = field(track, "title");
  return QStringLiteral("移除“") + (title ? qs(jsString(*title)) : QString()) + QStringLiteral("”？");
}

QString removalDescription(const QString& displayName) {
  return QStringLiteral("只会从") + displayName + QStringLiteral("音乐库中移除，电脑里的原音乐文件不会被删除。");
}

}  // namespace lunobe::media
