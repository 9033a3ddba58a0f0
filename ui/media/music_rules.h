#pragma once
// The music library, playlists, queue and play modes as pure functions over
// the player's shared values. Nothing here touches a store or an output; the
// controller writes what changed and the player drives the sound.
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json.h"

namespace lunobe::media {

using SharedJson = std::shared_ptr<const Json>;

// Colours of new tracks, in import order.
inline constexpr std::array<const char*, 5> kTrackPalette{"#8c7cf7", "#58c8b4", "#e488a5", "#d6a568", "#63a7e8"};
inline constexpr int kPlaylistNameLimit = 18;  // UTF-16 units
// The output is moved to the shared position only when they differ by more.
inline constexpr double kSeekTolerance = 1.1;  // seconds

// One value per shared key. Tracks and playlists are shared so a change of
// another value never copies the library.
struct MusicState {
  SharedJson tracks = std::make_shared<const Json>(Json::array());     // lunobe-tracks-v2
  SharedJson playlists = std::make_shared<const Json>(Json::array());  // lunobe-music-playlists-v1
  Json activePlaylist = "all";                                         // lunobe-active-playlist
  Json playMode = "loop";                                              // lunobe-music-play-mode
  Json currentTrack = nullptr;                                         // lunobe-current-track
  Json focusMusic = true;                                              // lunobe-focus-music
  Json playing = false;                                                // lunobe-music-playing
  Json progress = 0;                                                   // lunobe-music-progress
  Json duration = 0;                                                   // lunobe-music-duration
  Json volume = 0.68;                                                  // lunobe-volume

  const Json& trackList() const { return *tracks; }
  const Json& playlistList() const { return *playlists; }
  bool isPlaying() const { return playing.is_boolean() && playing.get<bool>(); }
};

// ---- derived values ----------------------------------------------------

// The library track with that id (ids compare as stored values), or nullptr.
const Json* trackById(const Json& tracks, const Json& id);
// The track with the current id, else the first track, else nullptr.
const Json* currentTrackOf(const MusicState& s);
// The id of that track, or null.
Json currentTrackId(const MusicState& s);
// The playlist with that id, or nullptr.
const Json* playlistById(const Json& playlists, const Json& id);

// Library indices of the visible list: the active playlist's tracks in
// library order, or the whole library when the active id names no playlist.
std::vector<size_t> visibleList(const MusicState& s);
// The visible list, or the whole library when that is empty.
std::vector<size_t> playQueue(const MusicState& s);
// The current track's index in the queue, or 0 when it is not in it.
size_t queuePosition(const MusicState& s, const std::vector<size_t>& queue);

// Seconds to show as the total: the reported duration, else the current
// track's stored duration, else 0.
double shownDuration(const MusicState& s);

// ---- play modes and the step rule ------------------------------------

// The next mode of the cycle button: loop, repeat-one, shuffle, loop; an
// unknown mode counts as the one before loop.
std::string nextPlayMode(const Json& mode);
bool isPlayMode(const Json& mode);
QString playModeLabel(const std::string& mode);
QString playModeIcon(const std::string& mode);

// A uniform index in [0, n), n > 0.
using RandomIndex = std::function<size_t(size_t n)>;
RandomIndex systemRandom();

struct StepResult {
  MusicState state;
  bool moved = false;    // false: the queue was empty, nothing happened
  bool restart = false;  // the same track plays again from its start
};
// Previous (-1) or next (+1), or the end of the current track (+1, ended).
StepResult step(const MusicState& s, int direction, bool ended, const RandomIndex& random);

// ---- operations --------------------------------------------------------

MusicState selectTrack(MusicState s, const Json& id);
MusicState togglePlaying(MusicState s);
MusicState setVolume(MusicState s, double v);
MusicState setPlayMode(MusicState s, const std::string& mode);
MusicState setFocusMusic(MusicState s, bool on);
MusicState setProgress(MusicState s, double seconds);

// The title of a file: its name after the last "/" or "\" without a final
// extension (a dot followed by at least one character that is not a dot).
QString titleFromFileName(const QString& path);

// Import through the file-open dialog: one path track per path, colours from
// the palette after the library's size; the first new track plays from 0.
MusicState importPaths(MusicState s, const std::vector<QString>& paths);

// A file picked in this run: its name and the in-memory address it plays from.
struct PickedFile {
  QString name;
  QString src;
};
// Import of picked files: session-only tracks (device-stored on mobile).
MusicState importPicked(MusicState s, const std::vector<PickedFile>& files, bool mobile = false);

MusicState createPlaylist(MusicState s, const QString& name);
// A new name, by the same rule as at creation; a blank one changes nothing.
MusicState renamePlaylist(MusicState s, const Json& id, const QString& name);
MusicState deletePlaylist(MusicState s, const Json& id);
MusicState selectPlaylist(MusicState s, const Json& id);
MusicState togglePlaylistTrack(MusicState s, const Json& playlistId, const Json& trackId);

// Removal of a library track (after its confirmation): it leaves the library
// and every playlist; when it was current, the track now at its queue
// position (clamped to the library) becomes current and plays from 0.
MusicState removeTrack(MusicState s, const Json& id);

// The current id, when null or naming no track, becomes the first track's
// id (null for an empty library).
MusicState repairCurrentTrack(MusicState s);

// The output reported a duration for the loaded track.
MusicState durationReported(MusicState s, const Json& trackId, double seconds);

// ---- the output side ---------------------------------------------------

// True when an output at `outputSeconds` must move to the shared position.
bool needsSeek(double outputSeconds, const Json& shared);
// Where it moves: the shared position, not below 0, not past a known duration.
double seekTarget(double shared, double durationSeconds);

// Focus music: a running focus phase with the switch on and a current track
// starts the music.
bool focusMusicStarts(const Json& focus, const Json& focusMusicOn, bool hasTrack);

// ---- texts ---------------------------------------------------------------

QString removalTitle(const Json& track);
QString removalDescription(const QString& displayName);

}  // namespace lunobe::media
