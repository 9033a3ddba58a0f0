// The relation graph's layout against d3-force in the same run.
//
// How the two are made comparable: the same graph (nodes with ids as notes
// have them, 2.5 links per node), the same start (our sunflower spiral, which
// the script computes from the same remainders), the same force laws (a push
// of 0.0018 / distance with a minimum distance of 0.05, springs of rest length
// 0.24 and strength 0.014, a pull of 0.0018 towards the centre) at full
// strength on every one of 220 ticks (alpha 1, no decay). d3-force runs its
// many-body force with its Barnes-Hut approximation (theta 0.9, its default);
// ours sums every pair exactly. d3 is timed inside Node.js after a warm-up run
// of the same graph, so neither start-up, module loading nor compiling is
// counted; ours is timed from the graph to the positions.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "graph_layout.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

Graph makeGraph(int n) {
  Graph g;
  for (int k = 0; k < n; ++k) g.idRemainders.push_back(idRemainder(Json(1700000000000LL + 7919LL * k)));
  for (int k = 0; k < n && n > 1; ++k) {
    g.links.push_back({k, (k * 7 + 1) % n});
    g.links.push_back({k, (k * 13 + 5) % n});
    if (k % 2 == 0) g.links.push_back({k, (k * 31 + 11) % n});
  }
  return g;
}

// Milliseconds per layout, by benchmark name, for the summary.
std::map<std::string, double> gOurs;

void layoutBench(benchmark::State& state, int threads, const std::string& key) {
  const Graph g = makeGraph(static_cast<int>(state.range(0)));
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(layoutGraph(g, threads));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  gOurs[key + "/" + std::to_string(state.range(0))] = ms;
  state.counters["links"] = static_cast<double>(g.links.size());
}

void BM_GraphLayout(benchmark::State& state) { layoutBench(state, 0, "machine"); }
void BM_GraphLayout_OneThread(benchmark::State& state) { layoutBench(state, 1, "one"); }
BENCHMARK(BM_GraphLayout)->Arg(3)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphLayout_OneThread)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// d3-force's times for 220 ticks of the same graph, run once per process.
std::vector<double> d3Times(int n, QString* error) {
  static std::map<int, std::vector<double>> cache;
  if (auto it = cache.find(n); it != cache.end()) return it->second;
  const QString dir = QStringLiteral(LUNOBE_GRAPH_BENCH_DIR);
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty() || !QDir(dir).exists(QStringLiteral("node_modules/d3-force"))) {
    *error = QStringLiteral("Node.js or d3-force missing: run scripts/setup --bench");
    return {};
  }
  QTemporaryDir tmp;
  const Graph g = makeGraph(n);
  QJsonArray ids, links;
  for (double r : g.idRemainders) ids.append(r);
  for (const GraphLink& l : g.links) links.append(QJsonArray{l.source, l.target});
  QFile f(tmp.filePath(QStringLiteral("graph.json")));
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(QJsonDocument(QJsonObject{{"ids", ids}, {"links", links}}).toJson(QJsonDocument::Compact));
  f.close();
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(node, {dir + QStringLiteral("/d3_layout.mjs"), f.fileName(), QStringLiteral("5")});
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    *error = QStringLiteral("d3-force run failed: ") + QString::fromUtf8(p.readAllStandardError());
    return {};
  }
  const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput().trimmed()).object();
  std::vector<double> ms;
  for (const auto v : out.value("ms").toArray()) ms.push_back(v.toDouble());
  return cache[n] = ms;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_D3Force(benchmark::State& state) {
  QString error;
  const std::vector<double> ms = d3Times(static_cast<int>(state.range(0)), &error);
  if (ms.empty()) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  size_t i = 0;
  for (auto _ : state) state.SetIterationTime(ms[i++ % ms.size()] / 1000);
}
BENCHMARK(BM_D3Force)->Arg(2000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QString error;
  const std::vector<double> d3 = d3Times(2000, &error);
  auto ours = gOurs.find("machine/2000");
  auto one = gOurs.find("one/2000");
  if (!d3.empty() && ours != gOurs.end()) {
    const double ref = median(d3);
    std::printf(
        "graph of 2000 notes, 220 rounds: ours %.1f ms (%u hardware threads), d3-force %.1f ms (median of %zu): "
        "%.2f of d3-force's time (goal: at most 0.25)\n",
        ours->second, std::thread::hardware_concurrency(), ref, d3.size(), ours->second / ref);
    if (one != gOurs.end())
      std::printf("  on one thread: ours %.1f ms, %.2f of d3-force's time\n", one->second, one->second / ref);
  } else if (!error.isEmpty()) {
    std::printf("no d3-force reference: %s\n", qPrintable(error));
  }
  return 0;
}
