// The music player's sound output (QMediaPlayer + QAudioOutput), in a module of
// its own: Qt Multimedia, GStreamer and PulseAudio load with the first track
// that plays instead of with the program.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <memory>
#include <optional>
#include <vector>

#include "audio_output.h"

namespace {

using lunobe::media::AudioOutput;

class MediaOutput final : public AudioOutput {
 public:
  explicit MediaOutput(AudioOutput::Events events) : events_(std::move(events)) {
    // GStreamer now and then stops short of the end after a seek into the
    // last seconds of a file (seen with Ogg Vorbis): no more positions, no
    // end of media, and the track would "play" in silence for ever.
    watchdog_.setInterval(kWatchMs);
    QObject::connect(&watchdog_, &QTimer::timeout, &context_, [this] { checkStill(); });
  }
  // The players go while the rest they report to is still there.
  ~MediaOutput() override {
    current_.reset();
    retired_.clear();
  }

  // Every source gets a player of its own. One player reused for the next
  // source keeps the last position its pipeline could tell, and when the
  // new pipeline cannot tell one yet (still prerolling on a busy machine)
  // starts the new source there: at the end of the source before, so that
  // it ends at once, or fails on a seek past its own end. Reports of the
  // source before, still on their way, die with its player.
  void setSource(const QUrl& source) override {
    watchdog_.stop();
    stillChecks_ = 0;
    loaded_ = false;
    failed_ = false;
    pending_.reset();
    reportedMs_ = -1;
    ++generation_;
    retire();
    if (source.isEmpty()) return;
    current_ = std::make_unique<Current>();
    QMediaPlayer* p = &current_->player;
    QObject* hub = &current_->hub;
    current_->audio.setVolume(volume_);
    p->setAudioOutput(&current_->audio);
    QObject::connect(p, &QMediaPlayer::mediaStatusChanged, hub, [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
    QObject::connect(p, &QMediaPlayer::durationChanged, hub, [this](qint64 ms) {
      // Some formats (raw AAC) learn their length only while playing.
      if (loaded_ && ms > 0 && ms != reportedMs_) reportDuration(ms);
    });
    QObject::connect(p, &QMediaPlayer::positionChanged, hub, [this](qint64 ms) {
      stillChecks_ = 0;
      if (!loaded_ || pending_) return;
      if (events_.position) events_.position(static_cast<double>(ms) / 1000.0);
    });
    QObject::connect(p, &QMediaPlayer::playbackStateChanged, hub, [this](QMediaPlayer::PlaybackState st) {
      stillChecks_ = 0;
      if (st == QMediaPlayer::PlayingState)
        watchdog_.start();
      else
        watchdog_.stop();
    });
    QObject::connect(p, &QMediaPlayer::errorOccurred, hub, [this](QMediaPlayer::Error e, const QString& text) {
      if (e != QMediaPlayer::NoError) fail(text);
    });
    p->setSource(source);
  }

  void play() override {
    playWanted_ = true;
    if (!current_) return;
    QMediaPlayer& p = current_->player;
    if (p.mediaStatus() == QMediaPlayer::InvalidMedia) {
      // Each refused start is told, on a later turn as every other report.
      failed_ = false;
      const quint64 generation = generation_;
      QMetaObject::invokeMethod(
          &context_,
          [this, generation] {
            if (generation == generation_) fail(QStringLiteral("the source cannot be played"));
          },
          Qt::QueuedConnection);
      return;
    }
    // Started once loaded, from where it was asked to be.
    if (!loaded_) return;
    p.play();
  }

  void pause() override {
    playWanted_ = false;
    if (current_ && current_->player.playbackState() == QMediaPlayer::PlayingState) current_->player.pause();
  }

  void setPosition(double seconds) override {
    const auto ms = static_cast<qint64>(seconds * 1000.0 + 0.5);
    if (!loaded_) {
      pending_ = ms;
      return;
    }
    current_->player.setPosition(ms);
  }

  double position() const override {
    if (pending_) return static_cast<double>(*pending_) / 1000.0;
    return loaded_ ? static_cast<double>(current_->player.position()) / 1000.0 : 0.0;
  }

  void setVolume(double linear) override {
    volume_ = static_cast<float>(linear);
    if (current_) current_->audio.setVolume(volume_);
  }

 private:
  // Destroyed hub first: the player tells nothing while it goes, then
  // it goes before the output it plays into.
  struct Current {
    QAudioOutput audio;
    QMediaPlayer player;
    QObject hub;  // receives the player's reports
  };

  void onStatus(QMediaPlayer::MediaStatus s) {
    switch (s) {
      case QMediaPlayer::LoadedMedia:
      case QMediaPlayer::BufferingMedia:
      case QMediaPlayer::BufferedMedia:
        if (!loaded_) {
          loaded_ = true;
          reportDuration(current_->player.duration());
          if (pending_) {
            const qint64 ms = *pending_;
            pending_.reset();
            current_->player.setPosition(ms);
          }
          if (playWanted_) current_->player.play();
        }
        break;
      case QMediaPlayer::EndOfMedia:
        if (events_.ended) events_.ended();
        break;
      case QMediaPlayer::InvalidMedia:
        fail(current_->player.errorString());
        break;
      default:
        break;
    }
  }

  // Playing, yet the position has not moved for a while: near the end it is
  // taken as the end; elsewhere the output is moved to where it stands, which
  // sets the pipeline going again.
  void checkStill() {
    if (!current_ || !playWanted_ || !loaded_ || pending_) return;
    QMediaPlayer& p = current_->player;
    if (p.playbackState() != QMediaPlayer::PlayingState) return;
    if (++stillChecks_ < kStillChecks) return;
    stillChecks_ = 0;
    const qint64 at = p.position();
    const qint64 length = p.duration();
    qInfo().noquote() << "music: playback stood still at" << at / 1000.0 << "s";
    if (length > 0 && at >= length - kEndStretchMs) {
      p.stop();
      if (events_.ended) events_.ended();
    } else {
      p.setPosition(at);
      p.play();
    }
  }

  // The player of the source before falls silent at once and goes on a
  // later turn: this may run inside one of its own reports (the end of a
  // track steps to the next one), and it must not be deleted under them.
  void retire() {
    if (!current_) return;
    QObject::disconnect(&current_->player, nullptr, &current_->hub, nullptr);
    current_->player.stop();
    retired_.push_back(std::move(current_));
    if (retired_.size() == 1)
      QMetaObject::invokeMethod(
          &context_, [this] { retired_.clear(); }, Qt::QueuedConnection);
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
  std::unique_ptr<Current> current_;  // the loaded source's player, none when unloaded
  std::vector<std::unique_ptr<Current>> retired_;
  std::optional<qint64> pending_;
  qint64 reportedMs_ = -1;
  float volume_ = 1.0F;
  bool loaded_ = false;
  bool failed_ = false;
  bool playWanted_ = false;
  quint64 generation_ = 0;  // counts sources; a queued report of an older one is dropped
  static constexpr int kWatchMs = 500;
  static constexpr int kStillChecks = 4;         // 2 s without a new position
  static constexpr qint64 kEndStretchMs = 2000;  // what counts as the end
  QTimer watchdog_;
  int stillChecks_ = 0;
  QObject context_;  // receives the timer and queued reports; destroyed first, so none arrives half-way
};

}  // namespace

extern "C" Q_DECL_EXPORT lunobe::media::AudioOutput* lunobe_music_output_create(
    const lunobe::media::AudioOutput::Events* events) {
  return new MediaOutput(events ? *events : AudioOutput::Events{});
}
