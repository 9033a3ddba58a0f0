// The music player's sound output (QMediaPlayer + QAudioOutput), in a module of
// its own: Qt Multimedia, GStreamer and PulseAudio load with the first track
// that plays instead of with the program.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <optional>

#include "audio_output.h"

namespace {

using lunobe::media::AudioOutput;

class MediaOutput final : public AudioOutput {
 public:
  explicit MediaOutput(AudioOutput::Events events) : events_(std::move(events)) {
    player_.setAudioOutput(&audio_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &context_,
                     [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
    QObject::connect(&player_, &QMediaPlayer::durationChanged, &context_, [this](qint64 ms) {
      // Some formats (raw AAC) learn their length only while playing.
      if (loaded_ && ms > 0 && ms != reportedMs_) reportDuration(ms);
    });
    QObject::connect(&player_, &QMediaPlayer::positionChanged, &context_, [this](qint64 ms) {
      stillChecks_ = 0;
      // Reports of a source still loading would belong to the one before.
      if (!loaded_ || pending_) return;
      if (events_.position) events_.position(static_cast<double>(ms) / 1000.0);
    });
    // GStreamer now and then stops short of the end after a seek into the
    // last seconds of a file (seen with Ogg Vorbis): no more positions, no
    // end of media, and the track would "play" in silence for ever.
    watchdog_.setInterval(kWatchMs);
    QObject::connect(&watchdog_, &QTimer::timeout, &context_, [this] { checkStill(); });
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &context_, [this](QMediaPlayer::PlaybackState st) {
      stillChecks_ = 0;
      if (st == QMediaPlayer::PlayingState)
        watchdog_.start();
      else
        watchdog_.stop();
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &context_,
                     [this](QMediaPlayer::Error e, const QString& text) {
                       if (e != QMediaPlayer::NoError) fail(text);
                     });
  }

  void setSource(const QUrl& source) override {
    loaded_ = false;
    pending_.reset();
    reportedMs_ = -1;
    if (!failed_) {
      player_.setSource(source);
      return;
    }
    // A source that failed may still have reports on their way from its
    // pipeline; they must not fail the next one. Unload it, and take the new
    // source on a later turn, after what is already queued has been ignored.
    player_.setSource(QUrl());
    const quint64 ticket = ++switching_;
    QMetaObject::invokeMethod(
        &context_,
        [this, ticket, source] {
          if (ticket != switching_) return;  // a later source took its place
          failed_ = false;
          player_.setSource(source);
          if (playWanted_) player_.play();
        },
        Qt::QueuedConnection);
  }

  void play() override {
    playWanted_ = true;
    if (failed_ && switching_ && player_.source().isEmpty()) return;  // plays once the new source is in
    if (player_.source().isEmpty()) return;
    if (player_.mediaStatus() == QMediaPlayer::InvalidMedia) {
      // Each refused start is told, on a later turn as every other report.
      failed_ = false;
      QMetaObject::invokeMethod(
          &context_, [this] { fail(QStringLiteral("the source cannot be played")); }, Qt::QueuedConnection);
      return;
    }
    player_.play();
  }

  void pause() override {
    playWanted_ = false;
    if (player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
  }

  void setPosition(double seconds) override {
    const auto ms = static_cast<qint64>(seconds * 1000.0 + 0.5);
    if (!loaded_) {
      pending_ = ms;
      return;
    }
    player_.setPosition(ms);
  }

  double position() const override {
    if (pending_) return static_cast<double>(*pending_) / 1000.0;
    return loaded_ ? static_cast<double>(player_.position()) / 1000.0 : 0.0;
  }

  void setVolume(double linear) override { audio_.setVolume(static_cast<float>(linear)); }

 private:
  void onStatus(QMediaPlayer::MediaStatus s) {
    switch (s) {
      case QMediaPlayer::LoadedMedia:
      case QMediaPlayer::BufferingMedia:
      case QMediaPlayer::BufferedMedia:
        if (!loaded_) {
          loaded_ = true;
          reportDuration(player_.duration());
          if (pending_) {
            const qint64 ms = *pending_;
            pending_.reset();
            player_.setPosition(ms);
          }
        }
        break;
      case QMediaPlayer::EndOfMedia:
        if (events_.ended) events_.ended();
        break;
      case QMediaPlayer::InvalidMedia:
        fail(player_.errorString());
        break;
      default:
        break;
    }
  }

  // Playing, yet the position has not moved for a while: near the end it is
  // taken as the end; elsewhere the output is moved to where it stands, which
  // sets the pipeline going again.
  void checkStill() {
    if (!playWanted_ || !loaded_ || pending_ || player_.playbackState() != QMediaPlayer::PlayingState) return;
    if (++stillChecks_ < kStillChecks) return;
    stillChecks_ = 0;
    const qint64 at = player_.position();
    const qint64 length = player_.duration();
    qInfo().noquote() << "music: playback stood still at" << at / 1000.0 << "s";
    if (length > 0 && at >= length - kEndStretchMs) {
      player_.stop();
      if (events_.ended) events_.ended();
    } else {
      player_.setPosition(at);
      player_.play();
    }
  }

  void reportDuration(qint64 ms) {
    reportedMs_ = ms;
    if (events_.duration) events_.duration(ms > 0 ? static_cast<double>(ms) / 1000.0 : 0.0);
  }

  // A failure arrives several times for one source; it is told once.
  void fail(const QString& why) {
    if (failed_) return;
    failed_ = true;
    if (events_.failed) events_.failed(why);
  }

  AudioOutput::Events events_;
  QAudioOutput audio_;
  QMediaPlayer player_;  // destroyed before the output it plays into
  std::optional<qint64> pending_;
  qint64 reportedMs_ = -1;
  bool loaded_ = false;
  bool failed_ = false;
  bool playWanted_ = false;
  quint64 switching_ = 0;  // the newest source waiting for its turn
  static constexpr int kWatchMs = 500;
  static constexpr int kStillChecks = 4;         // 2 s without a new position
  static constexpr qint64 kEndStretchMs = 2000;  // what counts as the end
  QTimer watchdog_;
  int stillChecks_ = 0;
  QObject context_;  // receives the player's signals; destroyed first, so none arrives half-way
};

}  // namespace

extern "C" Q_DECL_EXPORT lunobe::media::AudioOutput* lunobe_music_output_create(
    const lunobe::media::AudioOutput::Events* events) {
  return new MediaOutput(events ? *events : AudioOutput::Events{});
}
