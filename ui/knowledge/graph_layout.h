#pragma once
// The relation graph of the notes: one node per note, one link per wiki link
// that names a note, and its deterministic layout (a small force simulation
// of 220 iterations from a sunflower spiral). The layout is a pure function
// of the nodes' ids and the links, safe to run on any thread.
#include <QFuture>

#include <vector>

#include "json.h"

namespace lunobe::knowledge {

struct GraphLink {
  int source = 0;
  int target = 0;
  bool operator==(const GraphLink&) const = default;
};

struct Graph {
  // What each note's id gives the start angle: its remainder modulo 17.
  std::vector<double> idRemainders;
  // In order of the notes and, within a note, of its links. Duplicates and
  // links of a note to itself are kept (a self-link is drawn as nothing and
  // pulls nothing).
  std::vector<GraphLink> links;
};

// The remainder modulo 17 of a note's id, as JavaScript's % gives it for a
// number; an id that is not a number gives a stable remainder of its text.
double idRemainder(const Json& id);

// Nodes in list order; each link's target is the first note whose title
// equals the link's title exactly; links to no note are left out.
Graph buildGraph(const Json& notes);

struct GraphPoint {
  double x = 0;  // percent of the stage's width
  double y = 0;  // percent of the stage's height
};

inline constexpr int kLayoutIterations = 220;

// The computed position of every node. `threads` 0 picks a count for the
// machine and the graph's size; the result does not depend on it.
std::vector<GraphPoint> layoutGraph(const Graph& graph, int threads = 0);

// The same on a worker thread, for a view that must not wait.
QFuture<std::vector<GraphPoint>> layoutGraphAsync(Graph graph);

}  // namespace lunobe::knowledge
