#include "graph_layout.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "notes.h"
#include "wiki_links.h"

namespace lunobe::knowledge {
namespace {

constexpr double kGoldenAngle = 2.399963;
constexpr double kIdAngle = 0.03;
constexpr double kRepulsion = 0.0018;
constexpr double kMinDistanceSquared = 0.0025;
constexpr double kLinkLength = 0.24;
constexpr double kLinkStrength = 0.014;
constexpr double kMinLinkLength = 0.01;
constexpr double kCentrePull = 0.0018;
constexpr double kStep = 0.07;
constexpr double kStepFade = 260;
constexpr double kMaxX = 0.92;
constexpr double kMaxY = 0.86;
constexpr double kPercentScale = 42;

// Below this many nodes a single thread is quicker than starting others.
constexpr int kNodesPerThread = 256;

// The push on row i from every other node, summed in a fixed order (four
// running sums over j modulo 4), so the result is the same however the rows
// are shared between threads.
void repelRows(const double* x, const double* y, int n, int from, int to, double* fx, double* fy) {
  for (int i = from; i < to; ++i) {
    const double xi = x[i], yi = y[i];
    double ax[4] = {0, 0, 0, 0}, ay[4] = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= n; j += 4) {
      for (int k = 0; k < 4; ++k) {
        const double dx = xi - x[j + k];
        const double dy = yi - y[j + k];
        const double d2 = dx * dx + dy * dy;
        const double f = kRepulsion / (d2 > kMinDistanceSquared ? d2 : kMinDistanceSquared);
        ax[k] += dx * f;
        ay[k] += dy * f;
      }
    }
    for (int k = 0; j < n; ++j, ++k) {
      const double dx = xi - x[j];
      const double dy = yi - y[j];
      const double d2 = dx * dx + dy * dy;
      const double f = kRepulsion / (d2 > kMinDistanceSquared ? d2 : kMinDistanceSquared);
      ax[k] += dx * f;
      ay[k] += dy * f;
    }
    // A node's own term is zero: (0, 0) times the push.
    fx[i] = (ax[0] + ax[1]) + (ax[2] + ax[3]);
    fy[i] = (ay[0] + ay[1]) + (ay[2] + ay[3]);
  }
}

struct Simulation {
  const Graph& graph;
  int n;
  std::vector<double> x, y, fx, fy;
  int iteration = 0;

  explicit Simulation(const Graph& g) : graph(g), n(static_cast<int>(g.idRemainders.size())) {
    x.resize(n);
    y.resize(n);
    fx.assign(n, 0);
    fy.assign(n, 0);
    for (int k = 0; k < n; ++k) {
      const double angle = k * kGoldenAngle + g.idRemainders[k] * kIdAngle;
      const double radius = 0.15 + 0.56 * std::sqrt(static_cast<double>(k + 1) / n);
      x[k] = std::cos(angle) * radius;
      y[k] = std::sin(angle) * radius;
    }
  }

  // Links and the move of every node; the pushes of this iteration are in fx, fy.
  void finishIteration() {
    for (const GraphLink& l : graph.links) {
      if (l.source == l.target) continue;
      const double dx = x[l.target] - x[l.source];
      const double dy = y[l.target] - y[l.source];
      const double length = std::max(kMinLinkLength, std::sqrt(dx * dx + dy * dy));
      const double f = (length - kLinkLength) * kLinkStrength;
      const double px = dx / length * f, py = dy / length * f;
      fx[l.source] += px;
      fy[l.source] += py;
      fx[l.target] -= px;
      fy[l.target] -= py;
    }
    const double limit = kStep * (1 - iteration / kStepFade);
    for (int k = 0; k < n; ++k) {
      const double gx = fx[k] - x[k] * kCentrePull;
      const double gy = fy[k] - y[k] * kCentrePull;
      x[k] = std::clamp(x[k] + std::clamp(gx, -limit, limit), -kMaxX, kMaxX);
      y[k] = std::clamp(y[k] + std::clamp(gy, -limit, limit), -kMaxY, kMaxY);
    }
    ++iteration;
  }
};

}  // namespace

double idRemainder(const Json& id) {
  if (id.is_number()) {
    const double v = id.get<double>();
    return std::isfinite(v) ? std::fmod(v, 17.0) : 0.0;
  }
  // FNV-1a over the id's text: the same number on every run and machine.
  const std::string text = stringify(id);
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<double>(h % 17u);
}

Graph buildGraph(const Json& notes) {
  Graph g;
  if (!notes.is_array()) return g;
  std::unordered_map<std::string_view, int> firstWithTitle;
  int count = 0;
  for (const Json& note : notes) {
    if (!note.is_object()) continue;
    auto it = note.find("title");
    if (it != note.end() && it->is_string()) firstWithTitle.emplace(it->get_ref<const std::string&>(), count);
    auto id = note.find("id");
    g.idRemainders.push_back(idRemainder(id != note.end() ? *id : Json()));
    ++count;
  }
  int source = 0;
  for (const Json& note : notes) {
    if (!note.is_object()) continue;
    for (std::string_view title : wikiLinkTitlesUtf8(noteText(note, "content"))) {
      auto target = firstWithTitle.find(title);
      if (target != firstWithTitle.end()) g.links.push_back({source, target->second});
    }
    ++source;
  }
  return g;
}

std::vector<GraphPoint> layoutGraph(const Graph& graph, int threads) {
  Simulation sim(graph);
  const int n = sim.n;
  if (n == 0) return {};
  for (const GraphLink& l : graph.links)
    if (l.source < 0 || l.source >= n || l.target < 0 || l.target >= n) return {};

  if (threads <= 0)
    threads = std::min(static_cast<int>(std::thread::hardware_concurrency()), n / kNodesPerThread);
  threads = std::clamp(std::min(threads, n), 1, 16);

  if (threads == 1) {
    for (int t = 0; t < kLayoutIterations; ++t) {
      repelRows(sim.x.data(), sim.y.data(), n, 0, n, sim.fx.data(), sim.fy.data());
      sim.finishIteration();
    }
  } else {
    // Each thread pushes its share of rows; the last to arrive at the barrier
    // applies the links and moves the nodes, then all go on to the next round.
    auto finish = [&sim]() noexcept { sim.finishIteration(); };
    std::barrier sync(threads, finish);
    auto work = [&](int part) {
      const int from = static_cast<int>(static_cast<long long>(n) * part / threads);
      const int to = static_cast<int>(static_cast<long long>(n) * (part + 1) / threads);
      for (int t = 0; t < kLayoutIterations; ++t) {
        repelRows(sim.x.data(), sim.y.data(), n, from, to, sim.fx.data(), sim.fy.data());
        sync.arrive_and_wait();
      }
    };
    std::vector<std::thread> pool;
    for (int part = 1; part < threads; ++part) pool.emplace_back(work, part);
    work(0);
    for (std::thread& th : pool) th.join();
  }

  std::vector<GraphPoint> points(n);
  for (int k = 0; k < n; ++k) points[k] = {50 + sim.x[k] * kPercentScale, 50 + sim.y[k] * kPercentScale};
  return points;
}

QFuture<std::vector<GraphPoint>> layoutGraphAsync(Graph graph) {
  return QtConcurrent::run([g = std::move(graph)] { return layoutGraph(g); });
}

}  // namespace lunobe::knowledge
