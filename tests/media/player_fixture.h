#pragma once
// A main root and a floating root on one in-memory store, with the music
// attached to both; the main root's sound goes to a scripted output.
#include <QCoreApplication>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

#include "audio_output.h"
#include "fake_host.h"
#include "host_bridge.h"
#include "main_root.h"
#include "media.h"
#include "music_control.h"
#include "store.h"
#include "test_support.h"

namespace lunobe::test {

inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// Records what the player asks and lets a test report as a real output would.
class ScriptedOutput final : public media::AudioOutput {
 public:
  explicit ScriptedOutput(Events e) : events(std::move(e)) {}
  void setSource(const QUrl& s) override {
    source = s;
    position_ = 0;
    playingNow = false;
    sources.push_back(s);
  }
  void play() override {
    playingNow = !source.isEmpty();
    ++plays;
  }
  void pause() override { playingNow = false; }
  void setPosition(double s) override {
    position_ = s;
    seeks.push_back(s);
  }
  double position() const override { return position_; }
  void setVolume(double v) override { volume = v; }

  // Reports, as the real output makes them on a later turn.
  void reportPosition(double s) {
    position_ = s;
    events.position(s);
  }
  void reportDuration(double s) { events.duration(s); }
  void end() {
    playingNow = false;
    events.ended();
  }
  void fail() {
    playingNow = false;
    events.failed("unreadable");
  }

  Events events;
  QUrl source;
  std::vector<QUrl> sources;
  std::vector<double> seeks;
  double volume = -1;
  bool playingNow = false;
  int plays = 0;

 private:
  double position_ = 0;
};

// A host whose picker answers with the given paths and whose file address
// refuses paths under /outside/ (or under `refused`).
class MusicHost : public FakeHost {
 public:
  QStringList picked;
  QString refused = "/outside/";
  QStringList filters;
  void pickFiles(const QString&, const QString&, const QStringList& nameFilters,
                 std::function<void(QStringList)> done) override {
    filters = nameFilters;
    QStringList answer = picked;
    QTimer::singleShot(0, [done, answer] { done(answer); });
  }
  QString fileAddress(const QString& path) override {
    if (path.startsWith("/outside/") || path.startsWith(refused)) return {};
    return QUrl::fromLocalFile(path).toString();
  }
};

struct PlayerFixture {
  Store store;
  MusicHost host;
  HostBridge mainBridge{"main", &host};
  HostBridge floatingBridge{"floating", &host};
  std::unique_ptr<MainRoot> main;
  std::unique_ptr<MainRoot> floating;
  media::MusicControl* music = nullptr;   // main window
  media::MusicControl* remote = nullptr;  // floating window
  ScriptedOutput* output = nullptr;
  int outputsMade = 0;

  // Starts both roots; `stored` fills keys first, as a previous run left them.
  // The main root's sound goes to `real` when given, else to a scripted output.
  explicit PlayerFixture(const std::map<std::string, Json>& stored = {}, media::AudioOutputFactory real = {}) {
    for (const auto& [k, v] : stored) store.write(k, v, nullptr);
    main = std::make_unique<MainRoot>(store, &mainBridge, false);
    floating = std::make_unique<MainRoot>(store, &floatingBridge, true);
    media::AudioOutputFactory scripted = [this](media::AudioOutput::Events e) -> std::unique_ptr<media::AudioOutput> {
      ++outputsMade;
      auto out = std::make_unique<ScriptedOutput>(std::move(e));
      output = out.get();
      return out;
    };
    music = media::attachMusic(main.get(), real ? std::move(real) : std::move(scripted));
    remote = media::attachMusic(floating.get());
    settle();
  }
  ~PlayerFixture() {
    floating.reset();
    main.reset();
  }

  Json key(const char* name) {
    SharedJson v = store.value(name);
    return v ? *v : Json();
  }
};

// Tracks named by one letter each, as path tracks under /music/ (or /outside/
// for upper-case letters).
inline Json letterTracks(const char* letters) {
  Json tracks = Json::array();
  for (const char* p = letters; *p; ++p) {
    const std::string id(1, *p);
    const bool outside = *p >= 'A' && *p <= 'Z';
    tracks.push_back({{"id", id},
                      {"title", "T" + id},
                      {"artist", "本地音乐"},
                      {"duration", 0},
                      {"color", "#8c7cf7"},
                      {"path", (outside ? "/outside/" : "/music/") + id + ".mp3"}});
  }
  return tracks;
}

inline QUrl musicUrl(const char* id) { return QUrl::fromLocalFile(QString("/music/") + id + ".mp3"); }

}  // namespace lunobe::test
