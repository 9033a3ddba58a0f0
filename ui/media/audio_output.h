#pragma once
// The one sound output of the music player, as the player sees it. The real
// one (Qt Multimedia) lives in a module beside the executable that is loaded
// with the first track that plays, so the audio libraries stay out of start-up;
// tests may put a scripted one in its place.
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace lunobe::media {

class AudioOutput {
 public:
  // Reports arrive on the thread that made the output, never from inside one
  // of its calls.
  struct Events {
    std::function<void(double seconds)> position;    // the playing position moved
    std::function<void(double seconds)> duration;    // the loaded file's length is known (0: it has none)
    std::function<void()> ended;                     // the loaded file played to its end
    std::function<void(const QString& why)> failed;  // refused or unreadable; once per source
  };
  virtual ~AudioOutput() = default;
  // Loads a source (an empty address unloads); the output stays paused.
  virtual void setSource(const QUrl& source) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  // Moves to a position; before the source is loaded the move waits for it.
  virtual void setPosition(double seconds) = 0;
  virtual double position() const = 0;
  virtual void setVolume(double linear) = 0;
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(AudioOutput::Events)>;

// The output of the sound module: `modulePath` without its suffix, by default
// "lunobe_music_output" beside the executable. A missing module gives no
// output (logged once); the player then stays silent.
AudioOutputFactory systemAudioOutput(const QString& modulePath = {});

}  // namespace lunobe::media

// The module's one entry point: a new output, owned by the caller.
extern "C" {
using LunobeMusicOutputCreate = lunobe::media::AudioOutput* (*)(const lunobe::media::AudioOutput::Events* events);
}
