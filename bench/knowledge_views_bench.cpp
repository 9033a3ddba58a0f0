// The knowledge views as a user meets them, each beside the seed workspace in
// the same run: frames of the open relation graph while panning, zooming and
// dragging a node (10,000 notes, 50,000 links), the first frame of reading
// mode for a note of about 1 MB, and a keystroke in the title and in the
// search field through the notes page (UI-thread time, with the store's
// write and the tree's update).
//
// Frames are timed from the change to the frame's swap, on the platform's
// OpenGL: run it under X (scripts/bench-knowledge-views starts a headless
// desktop); on the offscreen platform the graph's geometry is not drawn.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <random>

#include "graph_canvas.h"
#include "knowledge_root.h"
#include "main_root.h"
#include "note_graph.h"
#include "page_registry.h"
#include "records.h"
#include "store.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// `n` notes, each linking to `links` others chosen at random (fixed seed).
Json graphNotes(int n, int links) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pick(0, n - 1);
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    std::string content = "第 " + std::to_string(i) + " 篇。";
    for (int k = 0; k < links; ++k) content += " [[笔记 " + std::to_string(pick(rng)) + "]]";
    list.push_back(Json{{"id", 1700000000000LL + i},
                        {"title", "笔记 " + std::to_string(i)},
                        {"folder", "文件夹 " + std::to_string(i % 40)},
                        {"content", content},
                        {"updated", "昨天"}});
  }
  return list;
}

Json notesOf(int n) { return n == 3 ? seedNotes() : graphNotes(n, 5); }

// Waits for the next frame of the window to be swapped; its time in ns.
qint64 nextFrame(QQuickWindow& w) {
  bool swapped = false;
  auto c = QObject::connect(&w, &QQuickWindow::frameSwapped, [&] { swapped = true; });
  QElapsedTimer t;
  t.start();
  w.requestUpdate();
  while (!swapped && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  QObject::disconnect(c);
  return t.nsecsElapsed();
}

// The graph's view, as the notes page shows it (head, night sky, plane,
// legend), open on a window of 1100 × 740.
struct GraphStage {
  QQmlEngine engine;
  QQuickWindow window;
  NoteGraph graph;
  std::unique_ptr<QQuickItem> view;
  explicit GraphStage(int n) {
    engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    const Json notes = notesOf(n);
    graph.open(notes, notes[0]["id"]);
    graph.waitForLayout();
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Lunobe/Knowledge/qml/NotesGraph.qml")));
    view.reset(qobject_cast<QQuickItem*>(c.createWithInitialProperties({{"graph", QVariant::fromValue(&graph)}})));
    if (!view) qFatal("%s", qPrintable(c.errorString()));
    window.resize(1100, 740);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(1100, 740));
    window.show();
    for (int i = 0; i < 8; ++i) nextFrame(window);
  }
};

enum class Gesture { Pan, Zoom, Drag };

void graphFrames(benchmark::State& state, Gesture gesture) {
  const int n = static_cast<int>(state.range(0));
  GraphStage stage(n);
  NoteGraph& g = stage.graph;
  const QPointF node = g.screenPosition(n / 2);
  // The stage is under the 88 px head; the graph speaks in stage pixels.
  if (gesture == Gesture::Pan) g.press(3, 3);
  if (gesture == Gesture::Drag) g.press(node.x(), node.y());
  int step = 0;
  qint64 worst = 0;
  for (auto _ : state) {
    ++step;
    const double wave = (step % 40) < 20 ? step % 20 : 20 - step % 20;
    if (gesture == Gesture::Zoom)
      g.wheel(step % 30 < 15 ? -1 : 1);
    else if (gesture == Gesture::Pan)
      g.move(3 + wave * 4, 3 + wave * 2);
    else
      g.move(node.x() + wave * 5, node.y() + wave * 3);
    const qint64 ns = nextFrame(stage.window);
    worst = std::max(worst, ns);
    state.SetIterationTime(static_cast<double>(ns) * 1e-9);
  }
  if (gesture != Gesture::Zoom) g.release();
  state.counters["nodes"] = g.nodeCount();
  state.counters["links"] = g.linkCount();
  state.counters["worst_ms"] = static_cast<double>(worst) / 1e6;
  nextFrame(stage.window);
}
void BM_GraphPanFrame(benchmark::State& s) { graphFrames(s, Gesture::Pan); }
void BM_GraphZoomFrame(benchmark::State& s) { graphFrames(s, Gesture::Zoom); }
void BM_GraphDragFrame(benchmark::State& s) { graphFrames(s, Gesture::Drag); }
BENCHMARK(BM_GraphPanFrame)->Arg(3)->Arg(10000)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphZoomFrame)->Arg(3)->Arg(10000)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphDragFrame)->Arg(3)->Arg(10000)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The first open of the graph: its layout on the worker is not timed, the
// plane's build and first frame are.
void BM_GraphFirstFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Json notes = notesOf(n);
  QQuickWindow window;
  window.resize(1100, 650);
  window.show();
  nextFrame(window);
  for (auto _ : state) {
    NoteGraph graph;
    graph.open(notes, notes[0]["id"]);
    graph.waitForLayout();
    QElapsedTimer t;
    t.start();
    GraphCanvas canvas(window.contentItem());
    canvas.setSize(QSizeF(1100, 650));
    canvas.setGraph(&graph);
    nextFrame(window);
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
  }
}
BENCHMARK(BM_GraphFirstFrame)->Arg(3)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The notes page in a window, on an in-memory store.
struct NotesStage {
  Store store;
  std::unique_ptr<MainRoot> root;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;
  NotesPage* page = nullptr;
  explicit NotesStage(const Json& notes) {
    store.write("lunobe-notes-v2", notes, nullptr);
    root = std::make_unique<MainRoot>(store, nullptr, false);
    page = attachKnowledge(root.get(), {})->notes();
    engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    defineKnowledge({});
    QQmlComponent c(&engine, PageRegistry().viewFor(QStringLiteral("notes")));
    view.reset(qobject_cast<QQuickItem*>(
        c.createWithInitialProperties(PageRegistry().propertiesFor(QStringLiteral("notes"), root.get()))));
    if (!view) qFatal("%s", qPrintable(c.errorString()));
    window.resize(1100, 740);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(1100, 740));
    window.show();
    for (int i = 0; i < 3; ++i) nextFrame(window);
  }
};

// Reading mode switched on until its first frame is on screen.
void BM_ReadingFirstFrame(benchmark::State& state) {
  std::string content = noteText(seedNotes()[0], "content");
  if (state.range(0) > 1) {
    const std::string chunk =
        "## 小标题\n- 列表项 [[笔记 3]] 与 **重点**\n10. 编号的一行\n> 引用里的 `代码`\n\n"
        "一段普通的文字，带一个 [[链接]] 和 ~~删除线~~，还有 *单星号*。\n";
    content.clear();
    while (content.size() < static_cast<size_t>(state.range(0))) content += chunk;
  }
  double model = 0;
  NotesStage stage(
      Json::array({Json{{"id", 1}, {"title", "长"}, {"folder", "A"}, {"content", content}, {"updated", "x"}}}));
  for (auto _ : state) {
    stage.page->setReadingMode(false);
    // The editor lays its text out again when it shows; not timed.
    for (int i = 0; i < 10; ++i) nextFrame(stage.window);
    QElapsedTimer t;
    t.start();
    stage.page->setReadingMode(true);
    model += static_cast<double>(t.nsecsElapsed()) * 1e-6;
    nextFrame(stage.window);
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
  }
  state.counters["model_ms"] = model / static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(content.size());
}
BENCHMARK(BM_ReadingFirstFrame)->Arg(1)->Arg(1 << 20)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A keystroke in the title through the page: the links in the other notes
// rewritten (every note links to the renamed one), the tree and relations
// updated, the store's copy started. UI-thread time, no frame.
void BM_PageTitleKeystroke(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Json notes = n == 3 ? seedNotes() : Json::array();
  for (int i = 0; n != 3 && i < n; ++i)
    notes.push_back(Json{{"id", 1700000000000LL + i},
                         {"title", "笔记 " + std::to_string(i)},
                         {"folder", "文件夹 " + std::to_string(i % 40)},
                         {"content", "正文，链接到 [[笔记 0]] 和 [[笔记 " + std::to_string(i / 2) + "]]。"},
                         {"updated", "昨天"}});
  Store store;
  store.write("lunobe-notes-v2", notes, nullptr);
  MainRoot root(store, nullptr, false);
  NotesPage* page = attachKnowledge(&root, {})->notes();
  page->open();
  const QString base = page->title();
  bool typed = false;
  double waited = 0;
  for (auto _ : state) {
    typed = !typed;
    page->renameNote(typed ? base + QStringLiteral("字") : base);
    // The store's copy is made on a worker before the next key, as between
    // a typist's keys; how long it still took after the keystroke is shown.
    state.PauseTiming();
    QElapsedTimer t;
    t.start();
    page->flush();
    waited += static_cast<double>(t.nsecsElapsed()) * 1e-6;
    state.ResumeTiming();
  }
  state.counters["copy_after_ms"] = waited / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PageTitleKeystroke)->Arg(3)->Arg(10000)->Unit(benchmark::kMillisecond);

// Typing a search text one character at a time through the page (the tree's
// rows updated by row).
void BM_PageSearchKeystroke(benchmark::State& state) {
  Store store;
  store.write("lunobe-notes-v2", notesOf(static_cast<int>(state.range(0))), nullptr);
  MainRoot root(store, nullptr, false);
  NotesPage* page = attachKnowledge(&root, {})->notes();
  page->open();
  const QString text = QStringLiteral("笔记 12");
  int len = 0;
  for (auto _ : state) {
    len = len % static_cast<int>(text.size() + 1);
    page->setSearchText(text.left(len++));
  }
}
BENCHMARK(BM_PageSearchKeystroke)->Arg(3)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same keystrokes with the page shown: the tree's list view follows the
// changed rows, timed until the frame is on screen.
void BM_PageSearchKeystrokeFrame(benchmark::State& state) {
  NotesStage stage(notesOf(static_cast<int>(state.range(0))));
  const QString text = QStringLiteral("笔记 12");
  int len = 0;
  qint64 worst = 0;
  for (auto _ : state) {
    len = len % static_cast<int>(text.size() + 1);
    QElapsedTimer t;
    t.start();
    stage.page->setSearchText(text.left(len++));
    nextFrame(stage.window);
    worst = std::max(worst, t.nsecsElapsed());
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
  }
  state.counters["worst_ms"] = static_cast<double>(worst) / 1e6;
}
BENCHMARK(BM_PageSearchKeystrokeFrame)
    ->Arg(3)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
