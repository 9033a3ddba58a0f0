/*
 * Keeps the music state in one persisted value per MusicKey and joins those values into a single
 * MusicState. The values are either handed over by a root or made and owned here; both
 * constructors end in connectValues, so a change to a value reaches onChanged. A write sets the
 * values one after another while onChanged queues the keys, and only then are they told, so
 * listeners don't see a half-written state.
 */
#include "music_keys.h"

#include "persisted_value.h"
#include "records.h"
#include "store.h"

namespace lunobe::media {
namespace {

// Indexed by MusicKey, so the order must match the enum. These are the names the values are stored
// under: changing one leaves the saved data behind.
constexpr std::array<const char*, MusicKeyCount> kNames{
    "lunobe-tracks-v2",       "lunobe-music-playlists-v1", "lunobe-active-playlist",
    "lunobe-music-play-mode", "lunobe-current-track",      "lunobe-focus-music",
    "lunobe-music-playing",   "lunobe-music-progress",     "lunobe-music-duration",
    "lunobe-volume",          "lunobe-focus-v2",
};

// Null when the list is empty or its first entry is no object or has no id.
Json firstTrackId(const Json& tracks) {
  if (tracks.is_array() && !tracks.empty() && tracks[0].is_object()) {
    auto it = tracks[0].find("id");
    if (it != tracks[0].end() && !it->is_null()) return *it;
  }
  return nullptr;
}

}  // namespace

const char* musicKeyName(MusicKey key) { return kNames[key]; }

StoreMusicKeys::StoreMusicKeys(const Values& values, QObject* parent) : MusicKeys(parent), values_(values) {
  connectValues();
}

StoreMusicKeys::StoreMusicKeys(Store& store, const void* origin, QObject* parent) : MusicKeys(parent) {
  // owned_ keeps the value alive; values_ holds the plain pointer through which the rest of the
  // class reaches it, as with values handed over by a root.
  auto make = [&](MusicKey k, PersistedValue::Default def, PersistedValue::Repair repair = {}) {
    owned_.push_back(std::make_unique<PersistedValue>(store, origin, kNames[k], std::move(def), std::move(repair)));
    values_[k] = owned_.back().get();
  };
  make(
      TracksKey, [] { return Json::array(); }, repairTracks);
  make(PlaylistsKey, [] { return Json::array(); });
  make(ActivePlaylistKey, [] { return Json("all"); });
  make(PlayModeKey, [] { return Json("loop"); });
  // The tracks value must exist by now, since the default current track is read from it. The id is
  // captured by copy, so later changes to the list don't alter this default.
  const Json first = firstTrackId(values_[TracksKey]->value());
  make(CurrentTrackKey, [first] { return first; });
  make(FocusMusicKey, [] { return Json(true); });
  make(PlayingKey, [] { return Json(false); });
  make(ProgressKey, [] { return Json(0); });
  make(DurationKey, [] { return Json(0); });
  make(VolumeKey, [] { return Json(0.68); });
  make(
      FocusKey, [] { return focusDefaults(); }, repairFocus);
  connectValues();
}

// Defined here, where PersistedValue is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
StoreMusicKeys::~StoreMusicKeys() = default;

void StoreMusicKeys::connectValues() {
  for (int k = 0; k < MusicKeyCount; ++k)
    if (values_[k])
      connect(values_[k], &PersistedValue::changed, this, [this, k] { onChanged(static_cast<MusicKey>(k)); });
}

void StoreMusicKeys::onChanged(MusicKey key) {
  if (writing_) {
    pending_.push_back(key);
    return;
  }
  emit changed(key);
}

MusicState StoreMusicKeys::state() const {
  MusicState s;
  auto value = [this](MusicKey k) -> const Json& {
    // Static because the lambda returns a reference, which must outlive the call when a key has no
    // value.
    static const Json kNull;
    return values_[k] ? values_[k]->value() : kNull;
  };
  if (values_[TracksKey]) s.tracks = values_[TracksKey]->shared();
  if (values_[PlaylistsKey]) s.playlists = values_[PlaylistsKey]->shared();
  s.activePlaylist = value(ActivePlaylistKey);
  s.playMode = value(PlayModeKey);
  s.currentTrack = value(CurrentTrackKey);
  s.focusMusic = value(FocusMusicKey);
  s.playing = value(PlayingKey);
  s.progress = value(ProgressKey);
  s.duration = value(DurationKey);
  s.volume = value(VolumeKey);
  return s;
}

Json StoreMusicKeys::focus() const { return values_[FocusKey] ? values_[FocusKey]->value() : Json(); }

// FocusKey is left out, as it is read only here. A null tracks or playlists pointer leaves the
// stored list as it is.
void StoreMusicKeys::write(const MusicState& next) {
  // A write made while another is under way only sets its values; the outer one tells all the
  // queued changes.
  const bool outer = !writing_;
  writing_ = true;
  auto put = [this](MusicKey k, const Json& v) {
    if (values_[k]) values_[k]->set(v);
  };
  if (values_[TracksKey] && next.tracks) values_[TracksKey]->set(next.tracks);
  if (values_[PlaylistsKey] && next.playlists) values_[PlaylistsKey]->set(next.playlists);
  put(ActivePlaylistKey, next.activePlaylist);
  put(PlayModeKey, next.playMode);
  put(CurrentTrackKey, next.currentTrack);
  put(FocusMusicKey, next.focusMusic);
  put(PlayingKey, next.playing);
  put(ProgressKey, next.progress);
  put(DurationKey, next.duration);
  put(VolumeKey, next.volume);
  if (!outer) return;
  writing_ = false;
  // Listeners may write again; each round tells what the previous one changed.
  std::vector<MusicKey> told;
  // Swapped out first, so that a listener that writes again fills a fresh queue and doesn't alter
  // the one being walked.
  told.swap(pending_);
  for (MusicKey k : told) emit changed(k);
}

}  // namespace lunobe::media
