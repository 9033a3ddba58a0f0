#pragma once
// The player's shared keys for one root: where the music state is read and
// written. The controller and the player see only this; a root hands over its
// own persisted values (or a test makes a set on a store of its own).
#include <QObject>

#include <array>
#include <memory>
#include <vector>

#include "music_rules.h"

namespace lunobe {
class PersistedValue;
class Store;
}  // namespace lunobe

namespace lunobe::media {

enum MusicKey : int {
  TracksKey,
  PlaylistsKey,
  ActivePlaylistKey,
  PlayModeKey,
  CurrentTrackKey,
  FocusMusicKey,
  PlayingKey,
  ProgressKey,
  DurationKey,
  VolumeKey,
  FocusKey,  // the focus timer's record, read only (focus music follows it)
  MusicKeyCount
};
const char* musicKeyName(MusicKey key);

class MusicKeys : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual MusicState state() const = 0;
  // Writes every value of `next` that differs from the stored one. The
  // changes are told after all of them are written.
  virtual void write(const MusicState& next) = 0;
  virtual Json focus() const = 0;

 signals:
  // A key changed, in this root or through another window.
  void changed(lunobe::media::MusicKey key);
};

// The keys as persisted values of a store.
class StoreMusicKeys final : public MusicKeys {
  Q_OBJECT
 public:
  using Values = std::array<PersistedValue*, MusicKeyCount>;
  // Over values a root already holds (one per key, in MusicKey order).
  explicit StoreMusicKeys(const Values& values, QObject* parent = nullptr);
  // Makes its own values on `store` for the window `origin`, with the
  // defaults and repairs of a main root.
  StoreMusicKeys(Store& store, const void* origin, QObject* parent = nullptr);
  ~StoreMusicKeys() override;

  MusicState state() const override;
  void write(const MusicState& next) override;
  Json focus() const override;

 private:
  void connectValues();
  void onChanged(MusicKey key);

  Values values_{};
  std::vector<std::unique_ptr<PersistedValue>> owned_;
  bool writing_ = false;
  std::vector<MusicKey> pending_;
};

}  // namespace lunobe::media
