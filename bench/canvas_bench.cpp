// The whiteboard and workflow pages as the app runs them, at a hundred times
// a day's use, beside the seeds:
// - a pointer move of a move drag on a board of 100,000 points in strokes and
//   5,000 elements, through the page model: the element moved, the canvas
//   frame painted, the list handed to the writer, and the written value put
//   into the root's persisted value and the store (replace, no comparison);
//   and a pointer move while a stroke is drawn;
// - what the persisted value costs for that value with replace and with set;
// - a pan frame and a wheel zoom frame of the workflow view with 500 nodes,
//   from the pointer's change to the frame on screen (rendered, manual
//   time), and the frame that draws the world again when the wheel rests.
// Each is the UI thread's wall time per step (all of it runs on that thread
// but the writer's build, which runs beside it).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

#include "canvas.h"
#include "main_root.h"
#include "page_registry.h"
#include "persisted_value.h"
#include "records.h"
#include "store.h"
#include "workspace_gen.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

const char* nameOf(int which) { return which == 0 ? "seed" : "large"; }

// A main root on an in-memory store holding these areas, with the pages attached.
struct App {
  Store store;
  std::unique_ptr<MainRoot> root;
  CanvasRoot* canvas = nullptr;
  App(bool largeBoard, bool largeWorkflow) {
    if (largeBoard) store.write("lunobe-boards-v2", bench::makeLargeBoards(), &store);
    if (largeWorkflow) store.write("lunobe-workflows-v2", bench::makeLargeWorkflows(), &store);
    root = std::make_unique<MainRoot>(store, nullptr, false);
    canvas = attachCanvas(root.get());
  }
};

// Where a move drag grabs on the open page: the topmost element, or a
// stroke in the middle of the large board's list; the seed board gets a
// rectangle to grab first.
QPointF dragTarget(BoardPageModel* p, bool midList) {
  if (p->book().board(0).elements.empty()) {
    p->setTool(int(BoardTool::Rect));
    p->press({100, 100});
    p->move({200, 160});
    p->release();
  }
  const ElementList& els = p->book().board(0).elements;
  const BoardElement& target = *els[midList ? 250 : els.size() - 1];
  return {target.box.left + 1, target.box.top + 1};
}

void BM_BoardPageMoveDrag(benchmark::State& state) {
  const bool large = state.range(0) == 1;
  App app(large, false);
  BoardPageModel* p = app.canvas->boards();
  p->open();
  // The topmost element, or (arg 1) a stroke in the middle of the list.
  const QPointF at = dragTarget(p, large && state.range(1) == 1);
  p->setTool(int(BoardTool::Select));
  p->frame();
  p->press(at);
  p->frame();
  int writes = 0;
  QObject::connect(p, &BoardPageModel::written, [&] { ++writes; });
  double d = 0;
  for (auto _ : state) {
    d = d > 40 ? 0 : d + 1.5;
    p->move(at + QPointF(d, d / 2));
    benchmark::DoNotOptimize(p->frame().constBits());
    QCoreApplication::processEvents();  // a built value is written
  }
  p->release();
  p->flush();
  state.SetLabel(std::string(nameOf(int(state.range(0)))) + (!large                ? ""
                                                             : state.range(1) == 1 ? ", a stroke mid-list"
                                                                                   : ", the topmost element"));
  state.counters["values_written"] = writes;
}
BENCHMARK(BM_BoardPageMoveDrag)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardPageDrawStroke(benchmark::State& state) {
  App app(state.range(0) == 1, false);
  BoardPageModel* p = app.canvas->boards();
  p->open();
  p->setTool(int(BoardTool::Pen));
  p->frame();
  p->press({300, 300});
  int n = 0;
  for (auto _ : state) {
    if (++n % 300 == 0) {
      state.PauseTiming();
      p->release();
      p->undo();
      p->frame();
      p->press({300, 300});
      p->frame();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    p->move({300 + (n % 300) * 2.0, 300 + 40 * std::sin(n * 0.1)});
    benchmark::DoNotOptimize(p->frame().constBits());
  }
  p->release();
  p->flush();
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_BoardPageDrawStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new value of the large boards list put into the root's persisted value:
// replace (the page's path) against set (which compares it with the last).
void BM_AreaNewValue(benchmark::State& state) {
  const bool replace = state.range(0) == 1;
  Store store;
  int origin = 0;
  PersistedValue area(store, &origin, "lunobe-boards-v2", bench::makeLargeBoards());
  BoardBook book(area.value());
  BoardEditor ed(book);
  ed.setTool(BoardTool::Rect);
  double d = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ed.press({10, 10});
    ed.move({20 + (d += 1), 20});
    ed.release();
    auto value = std::make_shared<const Json>(book.toJson());
    state.ResumeTiming();
    if (replace)
      area.replace(value);
    else
      area.set(SharedJson(value));
    state.PauseTiming();
    ed.undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(replace ? "replace" : "set");
}
BENCHMARK(BM_AreaNewValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// A canvas page's view shown at 1100 × 760 (the page alone): each step
// changes the view and waits for the frame it makes.
struct PageView {
  App app;
  QQmlEngine engine;
  QQuickView view{&engine, nullptr};
  int frames = 0;
  PageView(const char* page, bool largeBoard, bool largeWorkflow) : app(largeBoard, largeWorkflow) {
    engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    defineCanvas();
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"model", QVariant::fromValue(modelOf(page))}});
    view.resize(1100, 760);
    view.setSource(PageRegistry().viewFor(QString::fromLatin1(page)));
    QObject::connect(&view, &QQuickWindow::frameSwapped, [this] { ++frames; });
    view.show();
    settleFrames();
  }
  QObject* modelOf(const char* page) const {
    return qstrcmp(page, "workflow") == 0 ? static_cast<QObject*>(app.canvas->workflows()) : app.canvas->boards();
  }
  void settleFrames() {
    for (int i = 0; i < 5; ++i) nextFrame();
  }
  // Requests a frame and waits for it; the wall time from the change to the swap.
  double nextFrame(const std::function<void()>& change = {}) {
    QElapsedTimer t;
    t.start();
    const int before = frames;
    if (change) change();
    view.update();
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    guard.start(1000);
    while (frames == before && guard.isActive()) loop.exec();
    return t.nsecsElapsed() / 1e9;
  }
};

struct FlowView : PageView {
  WorkflowPageModel* page;
  explicit FlowView(bool large) : PageView("workflow", false, large), page(app.canvas->workflows()) {}
};

// The whiteboard shown, a move drag or a stroke on its canvas: from the
// pointer's move to the frame on screen (manual time); the CPU column is the
// UI thread's.
void BM_BoardViewPointerMove(benchmark::State& state) {
  const bool large = state.range(0) == 1, stroke = state.range(1) == 1;
  PageView v("whiteboard", large, false);
  BoardPageModel* p = v.app.canvas->boards();
  const QPointF at = stroke ? QPointF(300, 300) : dragTarget(p, large);
  p->setTool(int(stroke ? BoardTool::Pen : BoardTool::Select));
  v.nextFrame([&] { p->press(at); });
  int n = 0;
  for (auto _ : state) {
    ++n;
    const QPointF to = stroke ? QPointF(300 + (n % 300) * 2.0, 300 + 40 * std::sin(n * 0.1))
                              : at + QPointF(n % 40 * 1.5, n % 40 * 0.75);
    state.SetIterationTime(v.nextFrame([&] { p->move(to); }));
    if (stroke && n % 300 == 0) {
      p->release();
      p->undo();
      v.nextFrame([&] { p->press(at); });
    }
  }
  p->release();
  p->flush();
  state.SetLabel(std::string(nameOf(int(state.range(0)))) + (stroke ? ", a stroke drawn" : ", a move drag"));
}
BENCHMARK(BM_BoardViewPointerMove)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

void BM_WorkflowPanFrame(benchmark::State& state) {
  FlowView v(state.range(0) == 1);
  const QQuickItem* stage = v.view.rootObject()->findChild<QQuickItem*>(QStringLiteral("workflowStage"));
  const QPointF from(stage->width() - 200, stage->height() - 80);
  v.page->pressStage(0, from.x(), from.y());
  int n = 0;
  for (auto _ : state) {
    ++n;
    const double dx = 60 * std::sin(n * 0.2), dy = 30 * std::cos(n * 0.2);
    state.SetIterationTime(v.nextFrame([&] { v.page->movePointer(0, from.x() + dx, from.y() + dy); }));
  }
  v.page->releasePointer(0);
  state.SetLabel(state.range(0) == 1 ? "500_nodes" : "seed");
}
BENCHMARK(BM_WorkflowPanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

void BM_WorkflowZoomFrame(benchmark::State& state) {
  FlowView v(state.range(0) == 1);
  int n = 0;
  for (auto _ : state) {
    const double delta = (n++ / 6) % 2 ? 120 : -120;
    state.SetIterationTime(v.nextFrame([&] { v.page->wheel(delta, 500, 350); }));
  }
  state.SetLabel(state.range(0) == 1 ? "500_nodes" : "seed");
}
BENCHMARK(BM_WorkflowZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

// A node dragged across the stage: the workflow written and the cards drawn
// again (into the layer, with 500 nodes) on every move.
void BM_WorkflowNodeDragFrame(benchmark::State& state) {
  FlowView v(state.range(0) == 1);
  v.page->pressNode(0, QString::fromLatin1(state.range(0) == 1 ? "node-250" : "context"), 0, 0);
  int n = 0;
  for (auto _ : state) {
    ++n;
    state.SetIterationTime(v.nextFrame([&] { v.page->movePointer(0, 300.0 + (n % 100) * 4, 250.0 + (n % 30) * 5); }));
  }
  v.page->releasePointer(0);
  state.SetLabel(state.range(0) == 1 ? "500_nodes" : "seed");
}
BENCHMARK(BM_WorkflowNodeDragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// The frame after the wheel rests, when the world and its edges are drawn
// again at the new scale (the frames while the wheel turns stretch the last
// drawing: BM_WorkflowZoomFrame).
void BM_WorkflowZoomRestFrame(benchmark::State& state) {
  FlowView v(state.range(0) == 1);
  int n = 0;
  for (auto _ : state) {
    v.page->wheel((n++ % 2) ? 120 : -120, 500, 350);
    v.nextFrame();
    QElapsedTimer t;
    QObject::connect(
        v.page, &WorkflowPageModel::viewChanged, &v.view, [&] { t.start(); }, Qt::SingleShotConnection);
    const int before = v.frames;
    QEventLoop loop;
    QObject::connect(&v.view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(kWheelRestMs + 1000, &loop, &QEventLoop::quit);
    while (v.page->drawScale() != v.page->scale() || v.frames == before) loop.exec();
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
  }
  state.SetLabel(state.range(0) == 1 ? "500_nodes" : "seed");
}
BENCHMARK(BM_WorkflowZoomRestFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
