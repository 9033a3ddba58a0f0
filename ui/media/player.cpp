#include "player.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace lunobe::media {
Player::Player(MusicKeys* keys, AudioOutputFactory factory, Resolver resolver, QObject* parent)
    : QObject(parent), keys_(keys), factory_(std::move(factory)), resolver_(std::move(resolver)) {
  connect(keys_, &MusicKeys::changed, this, &Player::onChanged);
  // A playing flag kept from the last run starts the music once the root is
  // up; a paused player loads nothing, so start-up loads no audio library.
  QMetaObject::invokeMethod(
      this, [this] { syncPlay(); }, Qt::QueuedConnection);
}

Player::~Player() = default;

void Player::onChanged(MusicKey key) {
  switch (key) {
    case TracksKey:
    case CurrentTrackKey:
      syncSource();
      syncPlay();
      syncPosition();
      break;
    case PlayingKey:
      syncPlay();
      break;
    case ProgressKey:
      syncPosition();
      break;
    case VolumeKey:
      if (output_) {
        const Json v = keys_->state().volume;
        output_->setVolume(v.is_number() && std::isfinite(v.get<double>()) ? std::clamp(v.get<double>(), 0.0, 1.0)
                                                                           : 0.68);
      }
      break;
    default:
      break;
  }
}

Player::Address Player::addressOf(const Json* track) {
  if (!track) return {};
  const QString src = textOf(*track, "src");
  if (src.startsWith(QLatin1String("blob:"))) return {session_.value(src), false};
  QString path = textOf(*track, "path");
  if (!src.isEmpty()) {
    // A stored address is read only as a local file, through the same check
    // as a path: a library from outside must not make the player fetch.
    const QUrl url(src);
    if (!url.isLocalFile()) return {QUrl(), true};
    path = url.toLocalFile();
  }
  if (path.isEmpty()) return {};  // nothing to play from (a device-stored file on desktop)
  // By path: a restored library may give an id another file.
  const std::string key = ss(path);
  auto it = table_.find(key);
  if (it != table_.end()) return it->second;
  const QString address = resolver_ ? resolver_(path) : QUrl::fromLocalFile(path).toString();
  // Without a host the path is its own address.
  QUrl url(address);
  if (!address.isEmpty() && url.scheme().isEmpty()) url = QUrl::fromLocalFile(address);
  Address a = address.isEmpty() ? Address{QUrl(), true} : Address{url, false};
  table_.emplace(key, a);
  return a;
}

void Player::ensureOutput() {
  if (output_ || outputTried_ || !factory_) return;
  outputTried_ = true;
  AudioOutput::Events events;
  events.position = [this](double seconds) {
    const MusicState s = keys_->state();
    if (currentTrackId(s) != loadedId_) return;
    keys_->write(setProgress(s, seconds));
  };
  events.duration = [this](double seconds) {
    loadedDuration_ = seconds;
    keys_->write(durationReported(keys_->state(), loadedId_, seconds));
  };
  events.ended = [this] { emit ended(); };
  events.failed = [this](const QString& why) {
    qInfo().noquote() << "music: the source cannot be played:" << why;
    setPlayingFalse();
    emit failed(why);
  };
  output_ = factory_(std::move(events));
  if (!output_) return;
  onChanged(VolumeKey);
  syncSource();
  syncPosition();  // a position kept from the last run is applied once loaded
}

void Player::syncSource() {
  if (!output_) return;
  const MusicState s = keys_->state();
  const Json* track = currentTrackOf(s);
  const Json id = currentTrackId(s);
  const Address a = addressOf(track);
  if (id == loadedId_ && a.url == loadedUrl_ && a.refused == loadedRefused_) return;
  loadedId_ = id;
  loadedUrl_ = a.url;
  loadedRefused_ = a.refused;
  loadedDuration_ = 0;
  output_->setSource(a.url);
}

void Player::syncPlay() {
  const MusicState s = keys_->state();
  const Json* track = currentTrackOf(s);
  if (!track) return;
  const Address a = addressOf(track);
  if (a.refused) {
    syncSource();  // the output lets go of the track before
    if (s.isPlaying()) setPlayingFalse();
    return;
  }
  if (a.url.isEmpty()) return;  // no address yet: not loaded, the flag stays
  if (!s.isPlaying()) {
    if (output_) output_->pause();
    return;
  }
  ensureOutput();
  if (!output_) {
    setPlayingFalse();  // no sound output at all
    return;
  }
  syncSource();
  output_->play();
}

void Player::syncPosition() {
  if (!output_ || loadedUrl_.isEmpty()) return;
  const MusicState s = keys_->state();
  if (currentTrackId(s) != loadedId_) return;
  if (!needsSeek(output_->position(), s.progress)) return;
  output_->setPosition(seekTarget(s.progress.get<double>(), loadedDuration_));
}

void Player::setPlayingFalse() {
  MusicState s = keys_->state();
  if (!s.isPlaying()) return;
  s.playing = false;
  keys_->write(s);
}

void Player::seekNow(double seconds) {
  if (!output_ || loadedUrl_.isEmpty() || !std::isfinite(seconds)) return;
  output_->setPosition(seekTarget(seconds, loadedDuration_));
}

void Player::restart() {
  if (!output_) {
    syncPlay();
    return;
  }
  if (loadedUrl_.isEmpty()) return;
  output_->setPosition(0);
  if (keys_->state().isPlaying()) output_->play();
}

double Player::outputPosition() const { return output_ ? output_->position() : std::nan(""); }

void Player::forget(const Json& track) {
  QString path = textOf(track, "path");
  if (const QUrl src(textOf(track, "src")); src.isLocalFile()) path = src.toLocalFile();
  table_.erase(ss(path));
}

void Player::addSessionSource(const QString& src, const QUrl& file) { session_.insert(src, file); }

void Player::releaseSessionSource(const QString& src) { session_.remove(src); }

}  // namespace lunobe::media
