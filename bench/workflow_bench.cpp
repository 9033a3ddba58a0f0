// Workflows of 500 nodes beside the seed workflow: what one frame of panning
// and of zooming costs the UI thread (the transform and the edge layer
// painted again over a 1600 × 900 stage, since line widths stay as they are
// at any zoom), a node drag step (the node moved, the presentation path
// recomputed and the list copied for the store) and the path itself.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "records.h"
#include "workflow.h"
#include "workspace_gen.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

Json workflowsOf(int which) { return which == 0 ? seedWorkflows() : bench::makeLargeWorkflows(); }
const char* nameOf(int which) { return which == 0 ? "seed" : "500_nodes"; }
const QSizeF kStage(1600, 900);

void paintEdgeLayer(QImage& layer, const Json& w, const ViewTransform& v) {
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  paintEdges(p, w, v, QColor("#8f7cff"), QColor("#5b6078"));
}

void BM_ZoomFrame(benchmark::State& state) {
  WorkflowBook book(workflowsOf(int(state.range(0))));
  WorkflowEditor ed(book);
  ed.setStageSize(kStage);
  QImage layer(kStage.toSize(), QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    ed.wheel((n++ / 6) % 2 ? 120 : -120, {700, 400});
    paintEdgeLayer(layer, book.workflow(0), ed.view());
    benchmark::DoNotOptimize(layer.constBits());
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_ZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pan needs only the new offset; the edge layer is painted again here too,
// as a view that draws it in stage pixels would.
void BM_PanFrame(benchmark::State& state) {
  WorkflowBook book(workflowsOf(int(state.range(0))));
  WorkflowEditor ed(book);
  ed.setStageSize(kStage);
  ed.pressStage(1, {800, 450});
  QImage layer(kStage.toSize(), QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    ed.movePointer(1, {800.0 + (n % 80) * 3, 450.0 + (n % 50) * 2});
    ++n;
    paintEdgeLayer(layer, book.workflow(0), ed.view());
    benchmark::DoNotOptimize(layer.constBits());
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_PanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NodeDragStep(benchmark::State& state) {
  WorkflowBook book(workflowsOf(int(state.range(0))));
  WorkflowEditor ed(book);
  ed.setStageSize(kStage);
  const std::string key = state.range(0) == 0 ? "context" : "node-250";
  ed.pressNode(1, key, {0, 0});
  QImage layer(kStage.toSize(), QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    ed.movePointer(1, {400.0 + (n % 100) * 4, 300.0 + (n % 30) * 5});
    ++n;
    ed.workflowChanged();
    Json stored = book.workflows();  // the value handed to the store
    benchmark::DoNotOptimize(stored);
    paintEdgeLayer(layer, book.workflow(0), ed.view());
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_NodeDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PresentationPath(benchmark::State& state) {
  const Json w = workflowsOf(int(state.range(0)))[0];
  size_t len = 0;
  for (auto _ : state) len = presentationPath(w).size();
  state.counters["path_length"] = double(len);
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_PresentationPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
