#pragma once
// The main window's sound: one output that follows the shared keys. It loads
// the current track's playable address, plays or pauses with the playing flag,
// moves to the shared position when it differs by more than the tolerance,
// reports its position and the loaded file's length back, and tells when a
// track has ended. A refused or unreadable source sets playing to false.
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "audio_output.h"
#include "music_keys.h"

namespace lunobe::media {

class Player : public QObject {
  Q_OBJECT
 public:
  // The loadable address of a track path, empty when it is refused (outside
  // the folders the views may read, or missing).
  using Resolver = std::function<QString(const QString& path)>;

  Player(MusicKeys* keys, AudioOutputFactory factory, Resolver resolver, QObject* parent = nullptr);
  ~Player() override;

  // A seek on the page: the output moves at once (the caller writes the key).
  void seekNow(double seconds);
  // The current track again from its start.
  void restart();
  // A removed track gives up its address.
  void forget(const Json& track);
  // Addresses of files picked in this run ("blob:" sources).
  void addSessionSource(const QString& src, const QUrl& file);
  void releaseSessionSource(const QString& src);

  bool hasOutput() const { return output_ != nullptr; }
  // Where the output is (NaN without one).
  double outputPosition() const;
  // The track whose source the output holds (null when none).
  const Json& loadedTrack() const { return loadedId_; }
  const QUrl& loadedAddress() const { return loadedUrl_; }

 signals:
  // The loaded track played to its end; the controller steps.
  void ended();
  // The output failed on a source (refused, unreadable).
  void failed(const QString& why);

 private:
  struct Address {
    QUrl url;
    bool refused = false;
  };
  void onChanged(MusicKey key);
  // The playable address of a track, resolved once per run.
  Address addressOf(const Json* track);
  void ensureOutput();
  void syncSource();
  void syncPlay();
  void syncPosition();
  void setPlayingFalse();

  MusicKeys* keys_;
  AudioOutputFactory factory_;
  Resolver resolver_;
  std::unique_ptr<AudioOutput> output_;
  bool outputTried_ = false;
  std::unordered_map<std::string, Address> table_;  // by path, for this run
  QHash<QString, QUrl> session_;
  Json loadedId_;
  QUrl loadedUrl_;
  bool loadedRefused_ = false;
  double loadedDuration_ = 0;
};

}  // namespace lunobe::media
