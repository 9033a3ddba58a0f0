/*
 * Turns the actions of the music UI into writes of the stored music state, and reports of changed
 * keys into signals. An action typically reads the state from keys_, passes it through a rule
 * function and writes the result back; onChanged answers the key reports. Sound goes through
 * player_, which may be null, and then the stored state alone carries the action. Imports are
 * merged on a one-thread worker and handed back to this object's thread for the write. Removing a
 * track takes two calls, with its id held in pendingRemoval_ between them.
 */
#include "music_control.h"

#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "host_bridge.h"
#include "qml_json.h"
#include "records.h"

namespace lunobe::media {
namespace {

// Stored values can have the wrong type; those, as well as NaN and infinity, become the fallback,
// so callers get a finite number.
double numberOr(const Json& v, double fallback) {
  if (!v.is_number()) return fallback;
  const double d = v.get<double>();
  return std::isfinite(d) ? d : fallback;
}

QString textOf(const Json& v) { return v.is_string() ? qs(v) : QString(); }

}  // namespace

MusicControl::MusicControl(MusicKeys* keys, Player* player, HostBridge* bridge, std::function<QString()> displayName,
                           QObject* parent)
    : QObject(parent),
      keys_(keys),
      player_(player),
      bridge_(bridge),
      displayName_(std::move(displayName)),
      random_(systemRandom()) {
  worker_.setMaxThreadCount(1);
  // Connected before the repair below, so a change report caused by its write reaches onChanged.
  connect(keys_, &MusicKeys::changed, this, &MusicControl::onChanged);
  if (player_) connect(player_, &Player::ended, this, &MusicControl::trackEnded);
  repairCurrent();
  evaluateFocusMusic();
}

MusicControl::~MusicControl() { worker_.waitForDone(); }

void MusicControl::onChanged(MusicKey key) {
  switch (key) {
    case TracksKey:
      // The repair precedes the signals, so that slots reading the current track find the repaired
      // id.
      repairCurrent();
      emit libraryChanged();
      emit currentChanged();
      emit durationChanged();
      evaluateFocusMusic();
      break;
    case CurrentTrackKey:
      repairCurrent();
      emit currentChanged();
      emit durationChanged();
      evaluateFocusMusic();
      break;
    case PlaylistsKey:
    case ActivePlaylistKey:
      emit playlistsChanged();
      break;
    case PlayModeKey:
      emit playModeChanged();
      break;
    case FocusMusicKey:
      emit autoFocusChanged();
      evaluateFocusMusic();
      break;
    case FocusKey:
      evaluateFocusMusic();
      break;
    case PlayingKey:
      emit playingChanged();
      break;
    case ProgressKey:
      emit progressChanged();
      break;
    case DurationKey:
      emit durationChanged();
      break;
    case VolumeKey:
      emit volumeChanged();
      break;
    case MusicKeyCount:
      break;
  }
}

// Only the main window repairs the current id: the floating window reads the
// library without this run's picked files, and would move a current track
// it cannot see.
void MusicControl::repairCurrent() {
  if (remote()) return;
  const MusicState s = keys_->state();
  MusicState repaired = repairCurrentTrack(s);
  // onChanged calls this again when the current track changes, so writing without this comparison
  // could go round endlessly.
  if (repaired.currentTrack != s.currentTrack) keys_->write(repaired);
}

void MusicControl::evaluateFocusMusic() {
  const MusicState s = keys_->state();
  const Json focus = keys_->focus();
  Json inputs = Json::array({truthyField(focus, "running"), focus.is_object() ? focus.value("mode", Json()) : Json(),
                             s.focusMusic, currentTrackId(s)});
  // Music starts on a change of these four inputs, not on each report. A user who pauses during a
  // focus session is therefore not overruled by, say, a library change that leaves the current
  // track as it was.
  if (focusInputs_ && *focusInputs_ == inputs) return;
  // Remembered before the write, so a nested call with the same inputs returns at once.
  focusInputs_ = inputs;
  if (!focusMusicStarts(focus, s.focusMusic, currentTrackOf(s) != nullptr) || s.isPlaying()) return;
  MusicState next = s;
  next.playing = true;
  keys_->write(next);
}

QString MusicControl::displayName() const { return displayName_ ? displayName_() : QStringLiteral("Lunobe"); }

bool MusicControl::mayRead(const QString& path) const {
  if (!QFileInfo(path).isFile()) return false;
  // In desktop mode the host must also give the file an address; otherwise being a regular file is
  // enough.
  return !bridge_ || !bridge_->desktopMode() || !bridge_->hostFileAddress(path).isEmpty();
}

int MusicControl::trackCount() const {
  const Json& t = keys_->state().trackList();
  return t.is_array() ? static_cast<int>(t.size()) : 0;
}

bool MusicControl::hasTrack() const { return currentTrackOf(keys_->state()) != nullptr; }

QVariantMap MusicControl::track() const {
  const Json* t = currentTrackOf(keys_->state());
  return t ? toVariant(*t).toMap() : QVariantMap();
}

QString MusicControl::currentTrackIdText() const {
  const Json id = currentTrackId(keys_->state());
  // An id stored as something other than text, such as a number, is turned into text; null becomes
  // empty.
  return id.is_string() ? qs(id) : id.is_null() ? QString() : qs(jsString(id));
}

bool MusicControl::playing() const { return keys_->state().isPlaying(); }
double MusicControl::progress() const { return numberOr(keys_->state().progress, 0); }
double MusicControl::duration() const { return shownDuration(keys_->state()); }
QString MusicControl::progressText() const { return qs(formatClockSafe(keys_->state().progress)); }
QString MusicControl::durationText() const { return qs(formatClockSafe(duration())); }
double MusicControl::volume() const { return numberOr(keys_->state().volume, 0.68); }
// Rounded, not cut: 0.29 * 100 is slightly below 29 in a double and would otherwise show as 28.
int MusicControl::volumePercent() const { return static_cast<int>(std::lround(volume() * 100)); }
QString MusicControl::playMode() const { return textOf(keys_->state().playMode); }
QString MusicControl::playModeLabel() const { return media::playModeLabel(ss(playMode())); }
QString MusicControl::playModeIcon() const { return media::playModeIcon(ss(playMode())); }
bool MusicControl::autoFocus() const { return truthy(keys_->state().focusMusic); }
QString MusicControl::activePlaylistId() const { return textOf(keys_->state().activePlaylist); }
QVariantList MusicControl::playlists() const { return toVariant(keys_->state().playlistList()).toList(); }

QString MusicControl::removalTitleText() const {
  if (!pendingRemoval_) return {};
  const Json* t = trackById(keys_->state().trackList(), *pendingRemoval_);
  // The title is empty when the track left the library while the question was open.
  return t ? removalTitle(*t) : QString();
}

QString MusicControl::removalDescriptionText() const {
  if (!pendingRemoval_) return {};
  return removalDescription(displayName());
}

// Ids arrive as text and are wrapped as Json strings, the form in which the rule functions take
// them.
void MusicControl::onSelect(const QString& trackId) { keys_->write(selectTrack(keys_->state(), Json(ss(trackId)))); }

void MusicControl::onPlayPause() { keys_->write(togglePlaying(keys_->state())); }

void MusicControl::onPrevious() { applyStep(-1, false); }
void MusicControl::onNext() { applyStep(+1, false); }
void MusicControl::trackEnded() { applyStep(+1, true); }

void MusicControl::applyStep(int direction, bool ended) {
  // The ended flag lets the rules tell a track that played out from a press of the next button.
  StepResult r = step(keys_->state(), direction, ended, random_);
  if (!r.moved) return;
  keys_->write(r.state);
  // Without a player, the written state is all that carries the step.
  if (r.restart && player_) player_->restart();
}

void MusicControl::onSeek(double seconds) {
  if (!std::isfinite(seconds)) return;
  // The player moves directly, and the position is stored as well; without a player only the
  // stored progress changes.
  if (player_) player_->seekNow(seconds);
  keys_->write(setProgress(keys_->state(), seconds));
}

void MusicControl::onVolume(double v) { keys_->write(setVolume(keys_->state(), v)); }

void MusicControl::onPlayMode(const QString& mode) { keys_->write(setPlayMode(keys_->state(), ss(mode))); }

void MusicControl::cyclePlayMode() { keys_->write(setPlayMode(keys_->state(), nextPlayMode(keys_->state().playMode))); }

void MusicControl::onAutoFocus(bool on) { keys_->write(setFocusMusic(keys_->state(), on)); }

void MusicControl::onPickNative() {
  // Music is added on the music page, in the main window.
  if (remote() || !bridge_ || !bridge_->desktopMode()) return;
  // The picker may answer after this control is gone; the guarded pointer then drops the answer.
  QPointer<MusicControl> self(this);
  bridge_->pickMusicFiles([self](QStringList paths) {
    if (self) self->importPaths(paths);
  });
}

void MusicControl::importPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  MusicState base = keys_->state();
  std::vector<QString> list(paths.begin(), paths.end());
  const auto count = static_cast<int>(paths.size());
  // The destructor waits for the worker; a hand-over queued behind a
  // destroyed control is dropped.
  (void)QtConcurrent::run(&worker_, [this, base, list = std::move(list), count]() mutable {
    MusicState next = media::importPaths(base, list);
    QMetaObject::invokeMethod(
        this,
        [this, base = std::move(base), next = std::move(next), list = std::move(list), count]() mutable {
          // The library changed meanwhile: the import goes onto the new one.
          if (keys_->state().tracks != base.tracks) {
            // base must follow the redo, because it is handed on below as the library being
            // replaced.
            base = keys_->state();
            // This second merge runs on the control's own thread, directly before the write, so no
            // queued change can come between them.
            next = media::importPaths(base, list);
          }
          writeReplacingLibrary(std::move(next), std::move(base));
          // The count is the number of paths picked, not of tracks added.
          emit imported(count);
        },
        Qt::QueuedConnection);
  });
}

void MusicControl::writeReplacingLibrary(MusicState next, MusicState before) {
  keys_->write(next);
  // Gives up next's reference, which would otherwise be counted below if both states share one
  // library.
  next = MusicState();
  // A count of 1 means nothing else holds the old library, so the worker can free it and spare
  // this thread the time. With other holders, the last of them frees it.
  if (before.tracks.use_count() == 1)
    (void)QtConcurrent::run(&worker_, [old = std::move(before.tracks)]() mutable { old.reset(); });
}

void MusicControl::onAddBrowserFiles(const QList<QUrl>& files) {
  if (!player_ || files.isEmpty()) return;  // picked files play only where the sound is
  std::vector<PickedFile> picked;
  for (const QUrl& url : files) {
    // A fresh id per pick keeps two picks of the same file apart. confirmRemoval recognises such
    // sources by the "blob:" prefix.
    const QString src = QStringLiteral("blob:lunobe/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Registered before the write below, so the player knows the address by the time a stored
    // track carries it.
    player_->addSessionSource(src, url);
    picked.push_back({url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.fileName(), src});
  }
  keys_->write(importPicked(keys_->state(), picked));
}

void MusicControl::onRemove(const QString& trackId) {
  const Json id(ss(trackId));
  if (!trackById(keys_->state().trackList(), id)) return;
  // A second request replaces the pending one.
  pendingRemoval_ = id;
  emit removalChanged();
}

void MusicControl::cancelRemoval() {
  if (!pendingRemoval_) return;
  pendingRemoval_.reset();
  emit removalChanged();
}

void MusicControl::confirmRemoval() {
  if (!pendingRemoval_) return;
  // Copied first, because the reset destroys the held id.
  const Json id = *pendingRemoval_;
  pendingRemoval_.reset();
  // This copy of the state must outlive t, which points into its track list.
  const MusicState s = keys_->state();
  // The track may have gone since the question was asked; the player is then left alone.
  if (const Json* t = trackById(s.trackList(), id); t && player_) {
    const Json* src = field(*t, "src");
    if (src && src->is_string() && qs(*src).startsWith(QLatin1String("blob:"))) player_->releaseSessionSource(qs(*src));
    player_->forget(*t);
  }
  keys_->write(removeTrack(s, id));
  // Sent after the write, so slots find both the question and the track gone.
  emit removalChanged();
}

void MusicControl::onCreatePlaylist(const QString& name) { keys_->write(createPlaylist(keys_->state(), name)); }

void MusicControl::onRenamePlaylist(const QString& playlistId, const QString& name) {
  keys_->write(renamePlaylist(keys_->state(), Json(ss(playlistId)), name));
}

void MusicControl::onDeletePlaylist(const QString& playlistId) {
  // Takes effect at once, without the pending step that onRemove has.
  keys_->write(deletePlaylist(keys_->state(), Json(ss(playlistId))));
}

void MusicControl::onSelectPlaylist(const QString& playlistId) {
  keys_->write(selectPlaylist(keys_->state(), Json(ss(playlistId))));
}

void MusicControl::onTogglePlaylistTrack(const QString& playlistId, const QString& trackId) {
  // Playlist first, then track: both are Json, so a swap would still compile.
  keys_->write(togglePlaylistTrack(keys_->state(), Json(ss(playlistId)), Json(ss(trackId))));
}

}  // namespace lunobe::media
