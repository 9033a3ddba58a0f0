// Music import through the picker seam: a main and a floating root on one
// store file, 1,000 picked files into an empty library and into one of
// 10,000 tracks. The figure that matters is the longest single event-loop
// turn of the UI thread while the import and its delivery to the other
// window run (goal: at most 50 ms), besides the whole import's time. A turn
// is one pass of the loop (every event pending at its start); the longest
// single event is told beside it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "audio_output.h"
#include "host_api.h"
#include "host_bridge.h"
#include "main_root.h"
#include "media.h"
#include "music_control.h"
#include "music_rules.h"
#include "records.h"
#include "silent_output.h"
#include "store.h"

using namespace lunobe;

namespace {

// Times every event the UI thread dispatches from its loop (not the nested ones).
class TimedApp : public QCoreApplication {
 public:
  using QCoreApplication::QCoreApplication;
  // Counts one turn per outermost event. An event sent from inside a handler comes back here with
  // depth_ above 0 and is passed on untimed, because its time already lies within the outer
  // event's. An outer event of 30 ms that sends one of 5 ms is one turn of 30 ms, not two turns
  // and 35 ms.
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool r = QCoreApplication::notify(receiver, event);
      --depth_;
      return r;
    }
    QElapsedTimer t;
    t.start();
    const bool r = QCoreApplication::notify(receiver, event);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    --depth_;
    // Read after the dispatch, so the flag's value when the event ends decides whether the turn
    // counts.
    if (recording) {
      longestMs = std::max(longestMs, ms);
      totalMs += ms;
      ++turns;
    }
    return r;
  }
  void reset() {
    longestMs = totalMs = 0;
    turns = 0;
  }
  bool recording = false;
  double longestMs = 0;
  double totalMs = 0;
  long turns = 0;

 private:
  int depth_ = 0;
};

// The cast holds only because main constructs a TimedApp as the application object.
TimedApp* app() { return static_cast<TimedApp*>(QCoreApplication::instance()); }

// The dialog answers on a later turn, as the real one does.
class PickerHost : public HostApi {
 public:
  QStringList picked;
  // Reports success on a later turn without doing anything.
  void invoke(const QString&, Json, HostCallback done) override {
    QTimer::singleShot(0, [done] { done(HostResult::success()); });
  }
  void startWindowDrag(const QString&) override {}
  void setWindowSize(const QString&, int, int) override {}
  bool isFullScreen(const QString&) override { return false; }
  void setFullScreen(const QString&, bool) override {}
  void pickFiles(const QString&, const QString&, const QStringList&, std::function<void(QStringList)> done) override {
    // Copied into the callback, so the answer doesn't depend on the host or on later changes to
    // picked.
    QStringList answer = picked;
    QTimer::singleShot(0, [done, answer] { done(answer); });
  }
  QString fileAddress(const QString& path) override { return QUrl::fromLocalFile(path).toString(); }
};

// Twelve tracks share an album folder: track 25 gets "album 2/25.flac". The folders differ from
// the one in pickedPaths, so no picked file is already in the library.
Json libraryOf(int n) {
  Json tracks = Json::array();
  for (int i = 0; i < n; ++i)
    tracks.push_back(
        {{"id", "track-lib-" + std::to_string(i)},
         {"title", "第 " + std::to_string(i) + " 首"},
         {"artist", "本地音乐"},
         {"duration", 180 + i % 120},
         {"color", media::kTrackPalette[static_cast<size_t>(i) % 5]},
         {"path", "/home/user/Music/album " + std::to_string(i / 12) + "/" + std::to_string(i) + ".flac"}});
  return tracks;
}

// Numbers are padded to four digits, so 7 gives "0007 - 新歌.mp3" and every path is distinct.
QStringList pickedPaths(int n) {
  QStringList paths;
  for (int i = 0; i < n; ++i)
    paths << QStringLiteral("/home/user/Music/new/%1 - 新歌.mp3").arg(i, 4, 10, QLatin1Char('0'));
  return paths;
}

// One pass of the event loop, without waiting; its time in ms.
double turn() {
  QElapsedTimer t;
  t.start();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Repeated because handling one event can post another for a later turn. The fixed count ends the
// loop even if events keep coming, but it doesn't wait for timers that are not yet due.
void drain() {
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
}

void BM_ImportThroughPicker(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  const int picked = static_cast<int>(state.range(1));
  const bool withFloating = state.range(2) != 0;
  double longest = 0, longestEvent = 0, total = 0;
  long turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    auto store = std::make_unique<Store>();
    store->open(dir.filePath("store.sqlite3"));
    store->write("lunobe-tracks-v2", libraryOf(before), nullptr);
    PickerHost host;
    host.picked = pickedPaths(picked);
    HostBridge mainBridge("main", &host), floatingBridge("floating", &host);
    auto main = std::make_unique<MainRoot>(*store, &mainBridge, false);
    auto floating = withFloating ? std::make_unique<MainRoot>(*store, &floatingBridge, true) : nullptr;
    media::MusicControl* music = media::attachMusic(main.get(), test::SilentOutput::factory());
    if (floating) media::attachMusic(floating.get());
    drain();
    bool done = false;
    QObject::connect(music, &media::MusicControl::imported, [&] { done = true; });
    app()->reset();
    app()->recording = true;
    state.ResumeTiming();

    music->onPickNative();
    double longestTurn = 0;
    while (!done) longestTurn = std::max(longestTurn, turn());
    for (int i = 0; i < 50; ++i) longestTurn = std::max(longestTurn, turn());  // the delivery to the floating window

    state.PauseTiming();
    app()->recording = false;
    longest = std::max(longest, longestTurn);
    longestEvent = std::max(longestEvent, app()->longestMs);
    total += app()->totalMs;
    turns += app()->turns;
    if (music->trackCount() != before + picked) state.SkipWithError("the import did not arrive");
    floating.reset();
    main.reset();
    store->flush();
    store.reset();
    state.ResumeTiming();
  }
  state.counters["longest_turn_ms"] = longest;
  state.counters["longest_event_ms"] = longestEvent;
  state.counters["ui_ms_per_import"] = total / static_cast<double>(state.iterations());
  state.counters["turns_per_import"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
  state.counters["within_50ms"] = longest <= 50 ? 1 : 0;
}
BENCHMARK(BM_ImportThroughPicker)
    ->ArgNames({"library", "picked", "floating"})
    ->Args({0, 1000, 1})
    ->Args({10000, 1000, 1})
    ->Args({10000, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  TimedApp a(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
