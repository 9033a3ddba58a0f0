#pragma once
// The music operations of one root. In the main window it owns the player
// (the only sound output); in the floating window it is a remote control that
// only writes the shared keys, and the main window follows them.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "music_keys.h"
#include "player.h"

namespace lunobe {
class HostBridge;
}

namespace lunobe::media {

class MusicControl : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  Q_PROPERTY(bool remote READ remote CONSTANT)
  Q_PROPERTY(int trackCount READ trackCount NOTIFY libraryChanged)
  Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY currentChanged)
  Q_PROPERTY(QVariantMap track READ track NOTIFY currentChanged)
  Q_PROPERTY(QString currentTrackId READ currentTrackIdText NOTIFY currentChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  // The reported duration, else the track's stored one, else 0.
  Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
  Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
  Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
  Q_PROPERTY(int volumePercent READ volumePercent NOTIFY volumeChanged)
  Q_PROPERTY(QString playMode READ playMode NOTIFY playModeChanged)
  Q_PROPERTY(QString playModeLabel READ playModeLabel NOTIFY playModeChanged)
  Q_PROPERTY(QString playModeIcon READ playModeIcon NOTIFY playModeChanged)
  Q_PROPERTY(bool autoFocus READ autoFocus NOTIFY autoFocusChanged)
  Q_PROPERTY(QString activePlaylistId READ activePlaylistId NOTIFY playlistsChanged)
  Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)
  Q_PROPERTY(bool removalPending READ removalPending NOTIFY removalChanged)
  Q_PROPERTY(QString removalTitle READ removalTitleText NOTIFY removalChanged)
  Q_PROPERTY(QString removalDescription READ removalDescriptionText NOTIFY removalChanged)

 public:
  // `player` is the main window's sound (nullptr in the floating window);
  // `displayName` gives the workspace's name for the texts that carry it.
  MusicControl(MusicKeys* keys, Player* player, HostBridge* bridge, std::function<QString()> displayName,
               QObject* parent = nullptr);
  ~MusicControl() override;

  MusicKeys* keys() const { return keys_; }
  Player* player() const { return player_; }
  MusicState state() const { return keys_->state(); }
  // Shuffle draws from this (tests make it predictable).
  void setRandom(RandomIndex random) { random_ = std::move(random); }

  bool remote() const { return player_ == nullptr; }
  QString displayName() const;
  // Whether a file beside a track may be read: it exists and lies where the
  // host lets the views read.
  bool mayRead(const QString& path) const;
  int trackCount() const;
  bool hasTrack() const;
  QVariantMap track() const;
  QString currentTrackIdText() const;
  bool playing() const;
  double progress() const;
  double duration() const;
  QString progressText() const;
  QString durationText() const;
  double volume() const;
  int volumePercent() const;
  QString playMode() const;
  QString playModeLabel() const;
  QString playModeIcon() const;
  bool autoFocus() const;
  QString activePlaylistId() const;
  QVariantList playlists() const;
  bool removalPending() const { return pendingRemoval_.has_value(); }
  QString removalTitleText() const;
  QString removalDescriptionText() const;

  Q_INVOKABLE void onSelect(const QString& trackId);
  Q_INVOKABLE void onPlayPause();
  Q_INVOKABLE void onPrevious();
  Q_INVOKABLE void onNext();
  // From the music page, the mini player or the in-page card the output moves
  // at once; from the floating window only the shared position is written.
  Q_INVOKABLE void onSeek(double seconds);
  Q_INVOKABLE void onVolume(double volume);
  Q_INVOKABLE void onPlayMode(const QString& mode);
  Q_INVOKABLE void cyclePlayMode();
  Q_INVOKABLE void onAutoFocus(bool on);
  // Import through the host's file-open dialog (nothing without a host).
  Q_INVOKABLE void onPickNative();
  // Files picked on the page: they play in this run only.
  Q_INVOKABLE void onAddBrowserFiles(const QList<QUrl>& files);
  Q_INVOKABLE void onRemove(const QString& trackId);
  Q_INVOKABLE void confirmRemoval();
  Q_INVOKABLE void cancelRemoval();
  Q_INVOKABLE void onCreatePlaylist(const QString& name);
  Q_INVOKABLE void onRenamePlaylist(const QString& playlistId, const QString& name);
  Q_INVOKABLE void onDeletePlaylist(const QString& playlistId);
  Q_INVOKABLE void onSelectPlaylist(const QString& playlistId);
  Q_INVOKABLE void onTogglePlaylistTrack(const QString& playlistId, const QString& trackId);

  // The paths an import through the dialog gave (the dialog's answer). The
  // new library is built on a worker thread; `imported` tells when it is in.
  void importPaths(const QStringList& paths);
  // The loaded track played to its end.
  void trackEnded();

 signals:
  void libraryChanged();
  void currentChanged();
  void playingChanged();
  void progressChanged();
  void durationChanged();
  void volumeChanged();
  void playModeChanged();
  void autoFocusChanged();
  void playlistsChanged();
  void removalChanged();
  // An import through the dialog has been added to the library.
  void imported(int count);

 private:
  void onChanged(MusicKey key);
  void repairCurrent();
  void evaluateFocusMusic();
  void applyStep(int direction, bool ended);
  // Writes a new state and lets the library it replaces go on the worker:
  // a large list takes milliseconds to free.
  void writeReplacingLibrary(MusicState next, MusicState before);

  MusicKeys* keys_;
  Player* player_;
  QPointer<HostBridge> bridge_;
  std::function<QString()> displayName_;
  RandomIndex random_;
  std::optional<Json> pendingRemoval_;
  // Focus music acts when one of its inputs changes, not on every write.
  std::optional<Json> focusInputs_;
  QThreadPool worker_;
};

}  // namespace lunobe::media
