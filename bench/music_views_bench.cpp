// The music page at scale and at rest, in a real window:
// - an import of 1,000 files into a library of 10,000 while the page shows
//   (and a floating root follows the library): the longest single turn of
//   the UI thread's event loop, goal at most 50 ms, against the longest turn
//   of the same page scrolling without an import;
// - the library list of 10,000 tracks opens and scrolls at a frame time
//   within 1.5x of the same page with 10 tracks (both measured in one run;
//   the window is short enough that 10 tracks scroll too: both lists move
//   40 px a frame, wrapping at their ends);
// - the music page while paused draws no frames at all over two seconds
//   (and, for contrast, how many it draws while playing); nor do the mini
//   player and the floating card.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "audio_output.h"
#include "main_root.h"
#include "media.h"
#include "music_control.h"
#include "music_rules.h"
#include "music_page.h"
#include "music_views.h"
#include "page_registry.h"
#include "records.h"
#include "silent_output.h"
#include "store.h"
#include "tasks.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_MediaPlugin)

using namespace lunobe;

namespace {

QQmlEngine& engine() {
  static QQmlEngine* e = [] {
    auto* en = new QQmlEngine;
    en->addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    return en;
  }();
  return *e;
}

Json library(int n) {
  Json tracks = Json::array();
  for (int i = 0; i < n; ++i)
    tracks.push_back({{"id", "track-" + std::to_string(i)},
                      {"title", "第 " + std::to_string(i) + " 首 · Local Track"},
                      {"artist", "本地音乐"},
                      {"duration", 180 + i % 120},
                      {"color", media::kTrackPalette[static_cast<size_t>(i) % 5]},
                      {"path", "/music/" + std::to_string(i) + ".mp3"}});
  return tracks;
}

// The music page for a main root with `n` tracks in a window of the main size.
struct PageWindow {
  Store store;
  std::unique_ptr<MainRoot> root;
  QQuickWindow window;
  std::unique_ptr<QObject> view;
  QQuickItem* list = nullptr;

  std::unique_ptr<MainRoot> floating;

  PageWindow(int n, bool playing, bool withFloating = false) {
    if (n > 0) {
      store.write("lunobe-tracks-v2", library(n), nullptr);
      store.write("lunobe-current-track", Json("track-0"), nullptr);
    }
    store.write("lunobe-music-playing", Json(playing), nullptr);
    root = std::make_unique<MainRoot>(store, nullptr, false);
    tasks::attachTasks(root.get(), store);
    media::attachMusicPage(root.get(), media::attachMusic(root.get(), test::SilentOutput::factory()));
    if (withFloating) {
      floating = std::make_unique<MainRoot>(store, nullptr, true);
      tasks::attachTasks(floating.get(), store);
      media::attachMusic(floating.get());
    }
    // Short enough that the list of 10 scrolls too.
    window.resize(1100, 600);
  }
  // Makes the view and waits for its first frame; the time it took, in ms.
  // `id` picks another view of the page registry, `on` another root.
  double open(const QString& id = QStringLiteral("music"), MainRoot* on = nullptr) {
    QElapsedTimer t;
    t.start();
    QQmlComponent c(&engine(), PageRegistry().viewFor(id));
    view.reset(c.createWithInitialProperties(PageRegistry().propertiesFor(id, on ? on : root.get())));
    if (!view) {
      std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
      return -1;
    }
    auto* item = qobject_cast<QQuickItem*>(view.get());
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    bool swapped = false;
    auto conn = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.show();
    while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(conn);
    list = findItem(item, QStringLiteral("musicTrackList"));
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
  }
  static QQuickItem* findItem(QQuickItem* i, const QString& name) {
    if (i->objectName() == name) return i;
    for (QQuickItem* c : i->childItems())
      if (QQuickItem* f = findItem(c, name)) return f;
    return nullptr;
  }
  // Scrolls the list by 40 px every frame for `frames` frames; ms per frame.
  double scroll(int frames) {
    int left = frames;
    QElapsedTimer t;
    auto conn = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
          if (--left <= 0) return;
          const qreal y = list->property("contentY").toReal();
          const qreal h = list->property("contentHeight").toReal() - list->height();
          list->setProperty("contentY", h > 0 ? std::fmod(y + 40, h) : 0);
          window.update();
        },
        Qt::QueuedConnection);
    t.start();
    window.update();
    while (left > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(conn);
    return static_cast<double>(t.nsecsElapsed()) / 1e6 / frames;
  }
  // Frames drawn while the event loop runs for `ms`.
  int framesDuring(int ms) {
    int frames = 0;
    auto conn = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(conn);
    return frames;
  }
};

void BM_LibraryListScale(benchmark::State& state) {
  constexpr int kFrames = 240;
  double open10 = 0, open10k = 0, frame10 = 0, frame10k = 0;
  {
    PageWindow warm(10, false);  // the views compile once, before either is timed
    warm.open();
  }
  for (auto _ : state) {
    {
      PageWindow small(10, false);
      open10 = small.open();
      small.scroll(30);  // warm
      frame10 = small.scroll(kFrames);
    }
    {
      PageWindow large(10000, false);
      open10k = large.open();
      large.scroll(30);
      frame10k = large.scroll(kFrames);
    }
  }
  state.counters["open_10_ms"] = open10;
  state.counters["open_10000_ms"] = open10k;
  state.counters["frame_10_ms"] = frame10;
  state.counters["frame_10000_ms"] = frame10k;
  state.counters["frame_ratio"] = frame10 > 0 ? frame10k / frame10 : 0;
  state.counters["open_ratio"] = open10 > 0 ? open10k / open10 : 0;
}
BENCHMARK(BM_LibraryListScale)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs the event loop one turn at a time, without waiting, until `until`
// holds and then for `tailMs` more; the longest turn in ms.
template <typename Until>
double longestTurn(Until until, int tailMs) {
  double longest = 0;
  QElapsedTimer tail;
  for (;;) {
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    longest = std::max(longest, static_cast<double>(t.nsecsElapsed()) / 1e6);
    if (!tail.isValid()) {
      if (until()) tail.start();
    } else if (tail.elapsed() >= tailMs) {
      return longest;
    }
  }
}

QStringList pickedPaths(int n) {
  QStringList paths;
  for (int i = 0; i < n; ++i)
    paths << QStringLiteral("/home/user/Music/new/%1 - 新歌.mp3").arg(i, 4, 10, QLatin1Char('0'));
  return paths;
}

void BM_ImportWhilePageShows(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  constexpr int kPicked = 1000;
  double longestImport = 0, longestIdle = 0, importMs = 0;
  for (auto _ : state) {
    PageWindow w(before, false, true);
    w.open();
    w.scroll(30);
    // The reference: the same page, its list moving, no import.
    {
      int frames = 0;
      auto conn = QObject::connect(&w.window, &QQuickWindow::frameSwapped, &w.window, [&] {
        ++frames;
        w.list->setProperty("contentY", std::fmod(w.list->property("contentY").toReal() + 40, 2000));
        w.window.update();
      });
      w.window.update();
      longestIdle = longestTurn([&] { return frames >= 60; }, 0);
      QObject::disconnect(conn);
    }
    auto* music = w.root->attachment<media::MusicControl>();
    bool done = false;
    QObject::connect(music, &media::MusicControl::imported, [&] { done = true; });
    QElapsedTimer t;
    t.start();
    music->importPaths(pickedPaths(kPicked));  // the dialog's answer
    // Until it is in, then the delivery to the floating root, the page's
    // rows and the frames that show them.
    longestImport = longestTurn([&] { return done; }, 300);
    importMs = static_cast<double>(t.nsecsElapsed()) / 1e6 - 300;
    if (music->trackCount() != before + kPicked) state.SkipWithError("the import did not arrive");
  }
  state.counters["longest_turn_import_ms"] = longestImport;
  state.counters["longest_turn_scrolling_ms"] = longestIdle;
  state.counters["import_ms"] = importMs;
  state.counters["within_50ms"] = longestImport <= 50 ? 1 : 0;
}
BENCHMARK(BM_ImportWhilePageShows)
    ->ArgNames({"library"})
    ->Arg(0)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MusicPageIdleFrames(benchmark::State& state) {
  int paused = -1, playing = -1, miniPaused = -1, floatingPaused = -1;
  for (auto _ : state) {
    {
      PageWindow w(3, false);
      w.open();
      w.framesDuring(500);  // the page's effects come in
      paused = w.framesDuring(2000);
    }
    {
      PageWindow w(3, true);
      w.open();
      w.framesDuring(500);
      playing = w.framesDuring(2000);
    }
    // The mini player and the floating card, paused, draw nothing either.
    {
      PageWindow w(3, false);
      w.open(QStringLiteral("slot:mini-player"));
      w.framesDuring(500);
      miniPaused = w.framesDuring(2000);
    }
    {
      PageWindow w(3, false, true);
      w.open(QStringLiteral("slot:floating-widget"), w.floating.get());
      w.framesDuring(500);
      floatingPaused = w.framesDuring(2000);
    }
  }
  state.counters["frames_paused_2s"] = paused;
  state.counters["frames_playing_2s"] = playing;
  state.counters["frames_mini_paused_2s"] = miniPaused;
  state.counters["frames_floating_paused_2s"] = floatingPaused;
}
BENCHMARK(BM_MusicPageIdleFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  tasks::defineTasks();
  media::defineMusicViews();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
