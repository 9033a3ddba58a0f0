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

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// 500 nodes on a 25 × 20 grid, a default route from each to the next and a
// plain branch from every third, about 660 edges.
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

Json workflowsOf(int which) { return which == 0 ? seedWorkflows() : largeWorkflows(); }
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
