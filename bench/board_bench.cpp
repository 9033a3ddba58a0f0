// Whiteboards at a hundred times what a user draws in a day: a board of
// 100,000 points in 500 strokes and 5,000 elements in all, beside the seed
// board. What one pointer move costs the UI thread during a move drag and
// while a stroke is drawn (the model step, the repaint of the 1200 × 720
// canvas and handing the list to the writer), a full paint, the thumbnail,
// and the stored value that the writer builds on its own thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>
#include <memory>

#include "board_book.h"
#include "persisted_value.h"
#include "records.h"
#include "store.h"
#include "workspace_gen.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

Json boardsOf(int which) { return which == 0 ? seedBoards() : bench::makeLargeBoards(); }
const char* nameOf(int which) { return which == 0 ? "seed" : "100k_points_5000_elements"; }

void BM_PaintBoard(benchmark::State& state) {
  BoardBook book(boardsOf(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(paintBoard(book.board(0).elements));
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_PaintBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintThumbnail(benchmark::State& state) {
  BoardBook book(boardsOf(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(paintThumbnail(book.board(0).elements));
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_PaintThumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One pointer move of a move drag on the UI thread: the element moved and
// the board replaced (the update step), the canvas repainted, and the list
// handed to the writer (the value itself is built on the writer's thread:
// BM_AreaValueBuild). Arg 1: which element — 0 a stroke in the middle of the
// list, 1 the topmost element.
void BM_MoveDragStep(benchmark::State& state) {
  const bool seed = state.range(0) == 0;
  Json boards = seed ? seedBoards() : bench::makeLargeBoards();
  BoardBook book(boards);
  BoardEditor ed(book);
  if (seed) {
    ed.setTool(BoardTool::Rect);
    ed.press({100, 100});
    ed.move({200, 160});
    ed.release();
    ed.setTool(BoardTool::Select);
  }
  const ElementList& els = book.board(0).elements;
  const BoardElement& target = *els[seed ? 0 : state.range(1) == 0 ? 250 : els.size() - 1];
  const QPointF at(target.box.left + 1, target.box.top + 1);
  ed.render();  // the page is shown before the press
  ed.press(at);
  ed.render();
  int writes = 0;
  BoardAreaWriter writer(book, [&](SharedJson) { ++writes; });
  double d = 0;
  for (auto _ : state) {
    d = d > 40 ? 0 : d + 1.5;
    ed.move(at + QPointF(d, d / 2));
    benchmark::DoNotOptimize(ed.render().constBits());
    writer.changed();
    QCoreApplication::processEvents();  // a finished value is handed on
  }
  writer.flush();
  state.SetLabel(std::string(seed ? "seed" : nameOf(1)) +
                 (state.range(1) == 0 ? ", a stroke mid-list" : ", the topmost element"));
  state.counters["values_written"] = writes;
}
BENCHMARK(BM_MoveDragStep)->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// One pointer move while a stroke is drawn: the point added and the canvas
// repainted (the board under the stroke is kept). The stroke starts again
// every 300 points, outside the timing.
void BM_DrawStrokeStep(benchmark::State& state) {
  BoardBook book(boardsOf(int(state.range(0))));
  BoardEditor ed(book);
  ed.setTool(BoardTool::Pen);
  ed.render();
  ed.press({300, 300});
  int n = 0;
  for (auto _ : state) {
    if (++n % 300 == 0) {
      state.PauseTiming();
      ed.release();
      ed.undo();
      ed.render();
      ed.press({300, 300});
      ed.render();
      state.ResumeTiming();
    }
    ed.move({300 + (n % 300) * 2.0, 300 + 40 * std::sin(n * 0.1)});
    benchmark::DoNotOptimize(ed.render().constBits());
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_DrawStrokeStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The stored value of the whole list, as the writer builds it on its thread.
void BM_AreaValueBuild(benchmark::State& state) {
  BoardBook book(boardsOf(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(book.toJson());
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_AreaValueBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For core: what a root's persisted value costs on the UI thread when a new
// value of the large list is set (it compares the whole value with the last).
void BM_CoreAreaSetOfANewValue(benchmark::State& state) {
  Store store;
  int origin = 0;
  PersistedValue area(store, &origin, "lunobe-boards-v2", boardsOf(int(state.range(0))));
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
    area.set(SharedJson(value));
    state.PauseTiming();
    ed.undo();
    state.ResumeTiming();
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_CoreAreaSetOfANewValue)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// An undo on the large board: the elements swapped and a full repaint.
void BM_UndoRepaint(benchmark::State& state) {
  BoardBook book(boardsOf(int(state.range(0))));
  BoardEditor ed(book);
  ed.setTool(BoardTool::Arrow);
  ed.press({10, 10});
  ed.release();
  bool undone = false;
  for (auto _ : state) {
    undone ? ed.redo() : ed.undo();
    undone = !undone;
    benchmark::DoNotOptimize(ed.render().constBits());
  }
  state.SetLabel(nameOf(int(state.range(0))));
}
BENCHMARK(BM_UndoRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
