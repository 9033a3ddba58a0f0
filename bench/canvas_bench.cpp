// The whiteboard and workflow pages as the app runs them, at a hundred times
// a day's use, beside the seeds:
// - a pointer move of a move drag on a board of 100,000 points in strokes and
//   5,000 elements, through the page model: the element moved, the canvas
//   frame painted, the list handed to the writer, and the written value put
//   into the root's persisted value and the store (replace, no comparison);
//   and a pointer move while a stroke is drawn;
// - what the persisted value costs for that value with replace and with set;
// - a pan frame and a zoom frame of the workflow view with 500 nodes, from
//   the pointer's change to the frame on screen (rendered, manual time).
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

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// 500 strokes of 200 points, then rectangles, ellipses, arrows and texts up
// to 5,000 elements (as bench_board's large board).
Json largeBoards() {
  Json elements = Json::array();
  auto base = [](int i, const char* type, double x, double y) {
    return Json{{"id", "element-bench-" + std::to_string(i)}, {"type", type}, {"x", x}, {"y", y}};
  };
  for (int s = 0; s < 500; ++s) {
    const double ox = 40 + (s % 25) * 45, oy = 40 + (s / 25) * 33;
    Json pts = Json::array();
    for (int p = 0; p < 200; ++p)
      pts.push_back(
          Json{{"x", ox + p * 0.9 + 12 * std::sin(p * 0.11 + s)}, {"y", oy + 14 * std::sin(p * 0.07 + s * 0.3)}});
    Json e = base(s, "path", ox, oy);
    e["width"] = 0;
    e["height"] = 0;
    e["color"] = "#a99cff";
    e["strokeWidth"] = 3;
    e["points"] = std::move(pts);
    elements.push_back(std::move(e));
  }
  const char* kinds[] = {"rect", "ellipse", "arrow", "text"};
  for (int i = 500; i < 5000; ++i) {
    const double x = 20 + (i * 37) % 1100, y = 20 + (i * 53) % 660;
    Json e = base(i, kinds[i % 4], x, y);
    e["color"] = "#a99cff";
    e["strokeWidth"] = 3;
    if (i % 4 == 3) {
      e["text"] = "想法 " + std::to_string(i);
    } else {
      e["width"] = 20 + i % 90;
      e["height"] = (i % 2 ? -1 : 1) * (15 + i % 60);
    }
    elements.push_back(std::move(e));
  }
  return Json::array({Json{{"id", "board-large"},
                           {"title", "大白板"},
                           {"elements", std::move(elements)},
                           {"updatedAt", "2026-12-18T10:00:00.000Z"}}});
}

// 500 nodes on a 25 × 20 grid, a default route from each to the next and a
// plain branch from every third (as bench_workflow's).
Json largeWorkflows() {
  Json nodes = Json::array(), edges = Json::array();
  const char* types[] = {"步骤", "判断", "备注", "步骤"};
  for (int i = 0; i < 500; ++i)
    nodes.push_back(Json{{"id", "node-" + std::to_string(i)},
                         {"type", i == 0     ? "开始"
                                  : i == 499 ? "结束"
                                             : types[i % 4]},
                         {"title", "节点 " + std::to_string(i)},
                         {"note", "一段说明"},
                         {"x", 1 + (i % 25) * 3.5},
                         {"y", 5 + (i / 25) * 4.5}});
  for (int i = 0; i + 1 < 500; ++i) {
    edges.push_back(Json{{"id", "edge-" + std::to_string(i)},
                         {"source", "node-" + std::to_string(i)},
                         {"target", "node-" + std::to_string(i + 1)},
                         {"isDefault", true}});
    if (i % 3 == 0 && i + 7 < 500)
      edges.push_back(Json{{"id", "edge-b" + std::to_string(i)},
                           {"source", "node-" + std::to_string(i)},
                           {"target", "node-" + std::to_string(i + 7)}});
  }
  return Json::array({Json{{"id", "workflow-large"},
                           {"title", "大流程"},
                           {"nodes", std::move(nodes)},
                           {"edges", std::move(edges)},
                           {"updatedAt", "2026-12-18T10:00:00.000Z"}}});
}

const char* nameOf(int which) { return which == 0 ? "seed" : "large"; }

// A main root on an in-memory store holding these areas, with the pages attached.
struct App {
  Store store;
  std::unique_ptr<MainRoot> root;
  CanvasRoot* canvas = nullptr;
  App(bool largeBoard, bool largeWorkflow) {
    if (largeBoard) store.write("lunobe-boards-v2", largeBoards(), &store);
    if (largeWorkflow) store.write("lunobe-workflows-v2", largeWorkflows(), &store);
    root = std::make_unique<MainRoot>(store, nullptr, false);
    canvas = attachCanvas(root.get());
  }
};

void BM_BoardPageMoveDrag(benchmark::State& state) {
  const bool large = state.range(0) == 1;
  App app(large, false);
  BoardPageModel* p = app.canvas->boards();
  p->open();
  if (!large) {
    p->setTool(int(BoardTool::Rect));
    p->press({100, 100});
    p->move({200, 160});
    p->release();
  }
  // The topmost element, or (arg 1) a stroke in the middle of the list.
  const ElementList& els = p->book().board(0).elements;
  const BoardElement& target = *els[large && state.range(1) == 1 ? 250 : els.size() - 1];
  const QPointF at(target.box.left + 1, target.box.top + 1);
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
  PersistedValue area(store, &origin, "lunobe-boards-v2", largeBoards());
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

// The workflow view shown at 1380 × 860 (the app's main window size, the
// page alone): each step changes the view and waits for the frame it makes.
struct FlowView {
  App app;
  QQmlEngine engine;
  QQuickView view{&engine, nullptr};
  WorkflowPageModel* page;
  int frames = 0;
  explicit FlowView(bool large) : app(false, large), page(app.canvas->workflows()) {
    engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    defineCanvas();
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"model", QVariant::fromValue(page)}});
    view.resize(1100, 760);
    view.setSource(PageRegistry().viewFor(QStringLiteral("workflow")));
    QObject::connect(&view, &QQuickWindow::frameSwapped, [this] { ++frames; });
    view.show();
    settleFrames();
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
