#include "graph_layout.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <string_view>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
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

// The pushes between node i and every later node: summed for i in four
// running sums over j (so the loop runs in vector lanes), and taken off each
// later node in its column.
void pushRow(const double* __restrict x, const double* __restrict y, double* __restrict cx, double* __restrict cy,
             int i, int n, double* __restrict outX, double* __restrict outY) {
  const double xi = x[i], yi = y[i];
  double ax[4] = {0, 0, 0, 0}, ay[4] = {0, 0, 0, 0};
  int j = i + 1;
#if defined(__SSE2__) || defined(_M_X64)
  // The same operations as the loop below, two lanes at a time; IEEE
  // arithmetic gives the same bits either way.
  const __m128d vxi = _mm_set1_pd(xi), vyi = _mm_set1_pd(yi);
  const __m128d vpush = _mm_set1_pd(kRepulsion), vmin = _mm_set1_pd(kMinDistanceSquared);
  __m128d sx01 = _mm_setzero_pd(), sx23 = _mm_setzero_pd(), sy01 = _mm_setzero_pd(), sy23 = _mm_setzero_pd();
  for (; j + 4 <= n; j += 4) {
    const __m128d dx01 = _mm_sub_pd(vxi, _mm_loadu_pd(x + j)), dx23 = _mm_sub_pd(vxi, _mm_loadu_pd(x + j + 2));
    const __m128d dy01 = _mm_sub_pd(vyi, _mm_loadu_pd(y + j)), dy23 = _mm_sub_pd(vyi, _mm_loadu_pd(y + j + 2));
    const __m128d d01 = _mm_add_pd(_mm_mul_pd(dx01, dx01), _mm_mul_pd(dy01, dy01));
    const __m128d d23 = _mm_add_pd(_mm_mul_pd(dx23, dx23), _mm_mul_pd(dy23, dy23));
    // max(d2, min) as (d2 > min ? d2 : min), which is what MAXPD computes.
    const __m128d f01 = _mm_div_pd(vpush, _mm_max_pd(d01, vmin));
    const __m128d f23 = _mm_div_pd(vpush, _mm_max_pd(d23, vmin));
    const __m128d px01 = _mm_mul_pd(dx01, f01), px23 = _mm_mul_pd(dx23, f23);
    const __m128d py01 = _mm_mul_pd(dy01, f01), py23 = _mm_mul_pd(dy23, f23);
    sx01 = _mm_add_pd(sx01, px01);
    sx23 = _mm_add_pd(sx23, px23);
    sy01 = _mm_add_pd(sy01, py01);
    sy23 = _mm_add_pd(sy23, py23);
    _mm_storeu_pd(cx + j, _mm_sub_pd(_mm_loadu_pd(cx + j), px01));
    _mm_storeu_pd(cx + j + 2, _mm_sub_pd(_mm_loadu_pd(cx + j + 2), px23));
    _mm_storeu_pd(cy + j, _mm_sub_pd(_mm_loadu_pd(cy + j), py01));
    _mm_storeu_pd(cy + j + 2, _mm_sub_pd(_mm_loadu_pd(cy + j + 2), py23));
  }
  _mm_storeu_pd(ax, sx01);
  _mm_storeu_pd(ax + 2, sx23);
  _mm_storeu_pd(ay, sy01);
  _mm_storeu_pd(ay + 2, sy23);
#else
  for (; j + 4 <= n; j += 4) {
    for (int k = 0; k < 4; ++k) {
      const double dx = xi - x[j + k];
      const double dy = yi - y[j + k];
      const double d2 = dx * dx + dy * dy;
      const double f = kRepulsion / (d2 > kMinDistanceSquared ? d2 : kMinDistanceSquared);
      ax[k] += dx * f;
      ay[k] += dy * f;
      cx[j + k] -= dx * f;
      cy[j + k] -= dy * f;
    }
  }
#endif
  for (int k = 0; j < n; ++j, ++k) {
    const double dx = xi - x[j];
    const double dy = yi - y[j];
    const double d2 = dx * dx + dy * dy;
    const double f = kRepulsion / (d2 > kMinDistanceSquared ? d2 : kMinDistanceSquared);
    ax[k] += dx * f;
    ay[k] += dy * f;
    cx[j] -= dx * f;
    cy[j] -= dy * f;
  }
  *outX = (ax[0] + ax[1]) + (ax[2] + ax[3]);
  *outY = (ay[0] + ay[1]) + (ay[2] + ay[3]);
}

// Each pair is pushed once, as the formula has it: node i gains d × f, node j
// loses it. The rows are taken in bands; a band adds its pushes on later nodes
// into a column buffer of its own, so bands run on any thread, and every
// node's total is summed in one fixed order whichever thread did the work.
struct Pushes {
  int n = 0;
  int band = 0;  // rows per band
  int bands = 0;
  std::vector<double> rowX, rowY;  // pushes from later nodes, by row
  std::vector<double> colX, colY;  // bands × n: pushes from earlier nodes in that band

  explicit Pushes(int nodes) : n(nodes) {
    // At most 64 bands, so the buffers stay at 64 × n.
    band = std::max(64, (n + 63) / 64);
    bands = (n + band - 1) / band;
    rowX.assign(n, 0);
    rowY.assign(n, 0);
    colX.assign(static_cast<size_t>(bands) * n, 0);
    colY.assign(static_cast<size_t>(bands) * n, 0);
  }

  void pushBand(const double* __restrict x, const double* __restrict y, int b) {
    const int from = b * band, to = std::min(n, from + band);
    double* cx = colX.data() + static_cast<size_t>(b) * n;
    double* cy = colY.data() + static_cast<size_t>(b) * n;
    std::fill(cx + from, cx + n, 0.0);
    std::fill(cy + from, cy + n, 0.0);
    for (int i = from; i < to; ++i) pushRow(x, y, cx, cy, i, n, &rowX[i], &rowY[i]);
  }

  // Every node's push: its own row, then the bands before it and its own.
  void total(double* fx, double* fy) const {
    for (int j = 0; j < n; ++j) {
      double sx = rowX[j], sy = rowY[j];
      const int last = j / band;
      for (int b = 0; b <= last; ++b) {
        sx += colX[static_cast<size_t>(b) * n + j];
        sy += colY[static_cast<size_t>(b) * n + j];
      }
      fx[j] = sx;
      fy[j] = sy;
    }
  }
};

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

  if (threads <= 0) threads = std::min(static_cast<int>(std::thread::hardware_concurrency()), n / kNodesPerThread);
  threads = std::clamp(std::min(threads, n), 1, 16);

  Pushes pushes(n);
  threads = std::min(threads, pushes.bands);
  if (threads == 1) {
    for (int t = 0; t < kLayoutIterations; ++t) {
      for (int b = 0; b < pushes.bands; ++b) pushes.pushBand(sim.x.data(), sim.y.data(), b);
      pushes.total(sim.fx.data(), sim.fy.data());
      sim.finishIteration();
    }
  } else {
    // Threads take the bands in turn (the first bands are the longest); the
    // last to arrive at the barrier sums the pushes, applies the links and
    // moves the nodes, then all go on to the next round.
    std::atomic<int> next{0};
    auto finish = [&]() noexcept {
      pushes.total(sim.fx.data(), sim.fy.data());
      sim.finishIteration();
      next.store(0, std::memory_order_relaxed);
    };
    std::barrier sync(threads, finish);
    auto work = [&] {
      for (int t = 0; t < kLayoutIterations; ++t) {
        for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < pushes.bands;)
          pushes.pushBand(sim.x.data(), sim.y.data(), b);
        sync.arrive_and_wait();
      }
    };
    std::vector<std::thread> pool;
    for (int part = 1; part < threads; ++part) pool.emplace_back(work);
    work();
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
