/*
 * Checks how notes become a graph and how that graph is laid out, by comparing the results with a
 * second, plain implementation of the same arithmetic. Notes go through buildGraph, which yields
 * one id remainder per node and a list of index pairs as links; layoutGraph turns these into
 * positions in percent. The reference takes the same remainders and pairs, runs on one thread and
 * must agree within 1e-9. The tests share no state, so they can run in any order.
 */
#include <QTest>

#include <cmath>

#include "graph_layout.h"
#include "records.h"
#include "test_support.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// Holds working coordinates centred on zero during the rounds, then percent of the stage once
// referenceLayout has scaled them.
struct P {
  double x, y;
};

// The layout written out once more from its description, step by step, for
// nodes whose ids are numbers: spiral start, 220 rounds of pairwise pushes,
// link pulls, a pull to the centre, a fading step limit and the clamps.
struct Bound {
  int steps = 0, walls = 0;  // moves cut to the step limit, and stops at the edge
};

std::vector<P> referenceLayout(const std::vector<double>& ids, const std::vector<std::pair<int, int>>& links,
                               Bound* bound = nullptr) {
  const int n = static_cast<int>(ids.size());
  std::vector<P> pos(n);
  for (int k = 0; k < n; ++k) {
    // Remainders already below 17 pass through fmod unchanged, so callers may give full ids or
    // idRemainders.
    double angle = k * 2.399963 + std::fmod(ids[k], 17.0) * 0.03;
    // The radius grows with the index: for three nodes it runs from about 0.47 to 0.71, and the
    // last node starts at 0.71 for any n.
    double radius = 0.15 + 0.56 * std::sqrt((k + 1.0) / n);
    pos[k] = {std::cos(angle) * radius, std::sin(angle) * radius};
  }
  for (int t = 0; t < 220; ++t) {
    // Forces start from zero each round and are summed completely before any node moves, so the
    // order of nodes doesn't favour one over another.
    std::vector<P> force(n, {0, 0});
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        double dx = pos[i].x - pos[j].x, dy = pos[i].y - pos[j].y;
        // The floor of 0.0025 takes over below a distance of 0.05 and caps the factor at 0.72. Two
        // nodes on the same spot get no push, as dx and dy are zero, but also no division by zero.
        double f = 0.0018 / std::max(0.0025, dx * dx + dy * dy);
        force[i].x += dx * f;
        force[i].y += dy * f;
        force[j].x -= dx * f;
        force[j].y -= dy * f;
      }
    for (auto [s, g] : links) {
      if (s == g) continue;
      double dx = pos[g].x - pos[s].x, dy = pos[g].y - pos[s].y;
      double length = std::max(0.01, std::sqrt(dx * dx + dy * dy));
      // The sign decides the direction: a length of 0.64 gives 0.0056 and draws the ends together,
      // while anything under 0.24 is negative and pushes them apart.
      double f = (length - 0.24) * 0.014;
      force[s].x += dx / length * f;
      force[s].y += dy / length * f;
      force[g].x -= dx / length * f;
      force[g].y -= dy / length * f;
    }
    // Falls from 0.07 in the first round to about 0.011 in the last, so nodes can still move at
    // the end.
    double limit = 0.07 * (1 - t / 260.0);
    for (int k = 0; k < n; ++k) {
      // Only counts, working on copies of the force, so asking for the counts can't change the
      // layout. A node adds at most one to each count per round, even if both axes are cut.
      if (bound) {
        double gx = force[k].x - pos[k].x * 0.0018, gy = force[k].y - pos[k].y * 0.0018;
        bound->steps += std::abs(gx) > limit || std::abs(gy) > limit;
        bound->walls += std::abs(pos[k].x + std::clamp(gx, -limit, limit)) > 0.92 ||
                        std::abs(pos[k].y + std::clamp(gy, -limit, limit)) > 0.86;
      }
      force[k].x -= pos[k].x * 0.0018;
      force[k].y -= pos[k].y * 0.0018;
      // The step is limited first and the edge applied to the result, each axis on its own.
      pos[k].x = std::min(0.92, std::max(-0.92, pos[k].x + std::min(limit, std::max(-limit, force[k].x))));
      pos[k].y = std::min(0.86, std::max(-0.86, pos[k].y + std::min(limit, std::max(-limit, force[k].y))));
    }
  }
  // The edges 0.92 and 0.86 become 11.36 to 88.64 across and 13.88 to 86.12 down.
  for (P& p : pos) p = {50 + p.x * 42, 50 + p.y * 42};
  return pos;
}

Json titled(qint64 id, const std::string& title, const std::string& content) {
  return Json{{"id", id}, {"title", title}, {"folder", "f"}, {"content", content}, {"updated", "刚刚"}};
}

}  // namespace

class TestGraph : public QObject {
  Q_OBJECT

 private slots:
  void seedGraphMatchesTheFormulas() {
    const Graph g = buildGraph(seedNotes());
    QCOMPARE(g.idRemainders, (std::vector<double>{1, 2, 3}));
    QCOMPARE(g.links, (std::vector<GraphLink>{{0, 1}, {0, 2}, {1, 0}, {2, 0}}));
    const auto ref = referenceLayout({1, 2, 3}, {{0, 1}, {0, 2}, {1, 0}, {2, 0}});
    const auto got = layoutGraph(g);
    QCOMPARE(got.size(), size_t(3));
    for (int k = 0; k < 3; ++k) {
      QVERIFY2(std::abs(got[k].x - ref[k].x) < 1e-9, qPrintable(QString::number(got[k].x - ref[k].x)));
      QVERIFY2(std::abs(got[k].y - ref[k].y) < 1e-9, qPrintable(QString::number(got[k].y - ref[k].y)));
    }
    // The nodes settle apart, not on the spiral they started from.
    QVERIFY(std::hypot(got[1].x - got[2].x, got[1].y - got[2].y) > 10);
  }

  // Pulls strong enough to meet the step limit and push nodes to the edges.
  void strongForcesMatchTheFormulas() {
    Graph g;
    std::vector<std::pair<int, int>> links;
    const int n = 40;
    for (int k = 0; k < n; ++k) g.idRemainders.push_back((k * 5) % 17);
    // Sources are nodes 0 to 2 and targets 35 to 39, so only 15 pairs exist and 40 links repeat
    // them, which adds up the pull.
    for (int c = 0; c < 40; ++c) links.push_back({c % 3, n - 1 - c % 5});
    for (auto [s, t] : links) g.links.push_back({s, t});
    Bound bound;
    const auto ref = referenceLayout(g.idRemainders, links, &bound);
    // Without these two checks the comparison could pass while never reaching the limits it is
    // meant to cover.
    QVERIFY(bound.steps > 0);
    QVERIFY(bound.walls > 0);
    const auto got = layoutGraph(g, 1);
    double worst = 0;
    for (int k = 0; k < n; ++k) worst = std::max({worst, std::abs(got[k].x - ref[k].x), std::abs(got[k].y - ref[k].y)});
    QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst)));
  }

  void linksByExactTitle() {
    // The title with a trailing space and the one with a line break match nothing, and the bare 5
    // makes no node.
    Json notes = Json::array({titled(10, "甲", "[[乙]] [[乙]] [[甲]] [[无]] [[乙 ]]"), titled(11, "乙", "[[甲\n]]"),
                              titled(12, "乙", "[[乙]]"), 5});
    const Graph g = buildGraph(notes);
    QCOMPARE(g.idRemainders.size(), size_t(3));
    // Doubled links stay doubled, a self-link is kept, links to no note are gone,
    // and a shared title leads to the first note that has it.
    QCOMPARE(g.links, (std::vector<GraphLink>{{0, 1}, {0, 1}, {0, 0}, {2, 1}}));
  }

  void selfLinksPullNothingAndDoubledLinksPullTwice() {
    Graph plain{{1, 2, 3, 4}, {{0, 1}, {2, 3}}};
    Graph withSelf{{1, 2, 3, 4}, {{0, 1}, {2, 2}, {2, 3}, {1, 1}}};
    Graph doubled{{1, 2, 3, 4}, {{0, 1}, {0, 1}, {2, 3}}};
    const auto a = layoutGraph(plain), b = layoutGraph(withSelf), c = layoutGraph(doubled);
    for (int k = 0; k < 4; ++k) {
      QCOMPARE(b[k].x, a[k].x);
      QCOMPARE(b[k].y, a[k].y);
    }
    const auto ref = referenceLayout({1, 2, 3, 4}, {{0, 1}, {0, 1}, {2, 3}});
    for (int k = 0; k < 4; ++k) QVERIFY(std::abs(c[k].x - ref[k].x) < 1e-9 && std::abs(c[k].y - ref[k].y) < 1e-9);
    QVERIFY(std::abs(c[0].x - a[0].x) + std::abs(c[0].y - a[0].y) > 1e-6);
  }

  // Many nodes run on several threads; the answer is the same as on one, and
  // every node stays inside the clamped area.
  void sameLayoutOnAnyNumberOfThreads() {
    Graph g;
    const int n = 301;
    for (int k = 0; k < n; ++k) {
      g.idRemainders.push_back(idRemainder(Json(1747011600000LL + k * 37)));
      // 301 is 7 × 43, so the links meet in 43 targets with seven links each; node 150 links to
      // itself.
      g.links.push_back({k, (k * 7 + 3) % n});
    }
    const auto one = layoutGraph(g, 1), four = layoutGraph(g, 4), seven = layoutGraph(g, 7);
    for (int k = 0; k < n; ++k) {
      QCOMPARE(four[k].x, one[k].x);
      QCOMPARE(seven[k].y, one[k].y);
      QVERIFY(one[k].x >= 11.36 - 1e-9 && one[k].x <= 88.64 + 1e-9);
      QVERIFY(one[k].y >= 13.88 - 1e-9 && one[k].y <= 86.12 + 1e-9);
    }
  }

  void idRemainders_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("expected");
    QTest::newRow("millisecond id") << "1747011600000" << std::fmod(1747011600000.0, 17.0);
    // The remainder takes the sign of the id, as with fmod: -20 is -17 - 3, giving -3 and not 14.
    QTest::newRow("negative keeps its sign") << "-20" << -3.0;
    QTest::newRow("fraction") << "18.5" << 1.5;
  }
  void idRemainders() {
    QFETCH(QString, id);
    QFETCH(double, expected);
    QCOMPARE(idRemainder(*tryParse(id.toStdString())), expected);
  }

  void idsThatAreNoNumbers() {
    for (const char* text : {R"("note-abc")", "null", "true", R"({"a":1})", "[]"}) {
      const Json id = *tryParse(text);
      const double r = idRemainder(id);
      QVERIFY(r >= 0 && r < 17 && r == std::floor(r));
      QCOMPARE(idRemainder(*tryParse(text)), r);
    }
    // Different ids may share one of the 17 remainders, so this only demands that the three are
    // not all equal.
    QVERIFY(idRemainder(Json("a")) != idRemainder(Json("b")) || idRemainder(Json("a")) != idRemainder(Json("c")));
    Json notes = Json::array({Json{{"title", "无id"}, {"content", ""}}, titled(2, "乙", "")});
    const auto pts = layoutGraph(buildGraph(notes));
    QCOMPARE(pts.size(), size_t(2));
    QVERIFY(std::isfinite(pts[0].x) && std::isfinite(pts[0].y));
  }

  void emptyAndSingle() {
    QVERIFY(layoutGraph(buildGraph(Json::array())).empty());
    QVERIFY(layoutGraph(buildGraph(Json::object())).empty());
    // The note links to itself, yet the reference gets no links, since a self-link pulls nothing.
    // Only the centre pull acts: 0.71 shrinks by 0.9982 in each of 220 rounds to about 0.48.
    const auto one = layoutGraph(buildGraph(Json::array({titled(1, "独", "[[独]]")})));
    const auto ref = referenceLayout({1}, {});
    QCOMPARE(one.size(), size_t(1));
    QVERIFY(std::abs(one[0].x - ref[0].x) < 1e-9 && std::abs(one[0].y - ref[0].y) < 1e-9);
  }

  void layoutOffTheCallingThread() {
    auto future = layoutGraphAsync(buildGraph(seedNotes()));
    future.waitForFinished();
    QCOMPARE(future.result().size(), size_t(3));
  }
};

QTEST_GUILESS_MAIN(TestGraph)
#include "test_graph.moc"
