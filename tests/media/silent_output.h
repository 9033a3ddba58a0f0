#pragma once
// A sound output that plays nothing and keeps the position it was moved to:
// for the pictures and the benchmarks, which need the main window's player
// but no sound.
#include <memory>

#include "audio_output.h"

namespace lunobe::test {

class SilentOutput final : public media::AudioOutput {
 public:
  void setSource(const QUrl&) override {}
  void play() override {}
  void pause() override {}
  void setPosition(double s) override { position_ = s; }
  double position() const override { return position_; }
  void setVolume(double) override {}

  static media::AudioOutputFactory factory() {
    return [](media::AudioOutput::Events) -> std::unique_ptr<media::AudioOutput> {
      return std::make_unique<SilentOutput>();
    };
  }

 private:
  double position_ = 0;
};

}  // namespace lunobe::test
