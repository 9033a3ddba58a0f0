/*
 * Keeps flow charts stored as JSON records and holds the logic for editing, drawing and presenting
 * them. WorkflowBook owns the records and changes them by row; WorkflowEditor holds the view
 * state, finds the current row and passes the user's actions to the book. Node positions are
 * percentages of a 1400 by 900 world, which a ViewTransform maps to stage pixels for curves, arrow
 * heads and hit tests. After nodes or edges change, the editor's workflowChanged() has to run,
 * because it computes and keeps the path of rows that Presentation steps through.
 */
#include "workflow.h"

#include <QDateTime>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "clock.h"
#include "records.h"

namespace lunobe::knowledge {
namespace {

// One shared list that lives as long as the program, so listField can return a reference even when
// the record has no list.
const Json& emptyList() {
  static const Json list = Json::array();
  return list;
}

// The result refers into `record` or to the shared empty list, so callers can loop without a check
// but must not outlive the record.
const Json& listField(const Json& record, const char* name) {
  const Json* v = field(record, name);
  return v && v->is_array() ? *v : emptyList();
}

// The list a change is made to; a stored value that is not a list becomes one.
Json& editableList(Json& record, const char* name) {
  // operator[] adds a missing field as null, which the next line turns into a list as well.
  Json& v = record[name];
  if (!v.is_array()) v = Json::array();
  return v;
}

std::string displayText(const Json* v) {
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return jsString(*v);
  return {};
}

// Nothing when the field is missing or is neither text nor a number.
std::optional<std::string> keyOfField(const Json& record, const char* name) {
  const Json* v = field(record, name);
  return v ? idKey(*v) : std::nullopt;
}

// A record without a usable key matches no key at all.
bool keyIs(const Json& record, const char* name, std::string_view key) {
  const auto k = keyOfField(record, name);
  return k && *k == key;
}

QString dateOf(const Json& record) {
  const Json* at = field(record, "updatedAt");
  if (!at || !at->is_string()) return {};
  QDateTime when = QDateTime::fromString(qs(*at), Qt::ISODateWithMs);
  if (!when.isValid()) return {};
  // The day is taken after conversion to the clock's zone: 2025-01-04T20:00Z reads 2025/1/5 in a
  // UTC+8 zone. Month and day are not padded.
  const QDate d = when.toTimeZone(Clock::get().zone()).date();
  return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

Json makeNode(const std::string& type, const std::string& title, const std::string& note, double x, double y) {
  return Json{{"id", makeId("node")}, {"type", type}, {"title", title}, {"note", note}, {"x", x}, {"y", y}};
}

// A NaN comes out as `lo`: the comparison inside max is false for it, so max keeps its first
// argument.
double clampPct(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

}  // namespace

const std::array<NodeTypeInfo, 5>& nodeTypes() {
  // The first and last type texts are the ones presentationPath compares with kStartType and
  // kEndType, so they have to stay equal to those constants.
  static const std::array<NodeTypeInfo, 5> types = {{
      {"开始", "触发入口", true, false},
      {"步骤", "执行动作", false, false},
      {"判断", "条件分支", false, true},
      {"备注", "补充说明", false, false},
      {"结束", "流程出口", true, false},
  }};
  return types;
}

std::optional<std::string> idKey(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  // Numbers never equal texts: their keys carry a mark no text id starts with.
  if (id.is_number()) return "\x1f" + jsString(id);
  return std::nullopt;
}

std::optional<std::string> idKeyOf(const Json& record) { return keyOfField(record, "id"); }

// Returns an index into the stored list, entries that are not records included, so it can be used
// on `nodes` directly. With duplicate ids the first node wins, a rule the path and the edge curves
// share.
int nodeRow(const Json& workflow, std::string_view key) {
  const Json& nodes = listField(workflow, "nodes");
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].is_object() && keyIs(nodes[i], "id", key)) return static_cast<int>(i);
  return -1;
}

std::optional<QPointF> nodePosition(const Json& node) {
  const Json* x = field(node, "x");
  const Json* y = field(node, "y");
  // A position counts only as a whole; one bad coordinate makes the node unplaced.
  if (!x || !y || !x->is_number() || !y->is_number()) return std::nullopt;
  const double px = x->get<double>(), py = y->get<double>();
  constexpr double far = 10000;  // percent of the world
  if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > far || std::abs(py) > far) return std::nullopt;
  return QPointF(px, py);
}

// Walks rows from the start node, taking one edge per node. With the nodes note, start, step, end
// and the edges start→step and step→end, the result is 1, 2, 3. It is empty only when the list
// holds no record.
std::vector<int> presentationPath(const Json& workflow) {
  const Json& nodes = listField(workflow, "nodes");
  const Json& edges = listField(workflow, "edges");
  int start = -1;
  for (size_t i = 0; i < nodes.size() && start < 0; ++i)
    if (nodes[i].is_object() && textRef(nodes[i], "type") == kStartType) start = static_cast<int>(i);
  // Without a node of the start type, the first record of whatever type begins the path.
  for (size_t i = 0; i < nodes.size() && start < 0; ++i)
    if (nodes[i].is_object()) start = static_cast<int>(i);
  if (start < 0) return {};
  // The first node of each id, and each source's edges in list order.
  std::unordered_map<std::string, int> rowOf;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].is_object())
      if (auto k = idKeyOf(nodes[i])) rowOf.emplace(std::move(*k), static_cast<int>(i));
  // The pointers refer into the workflow's own edge list, which does not change during the walk.
  std::unordered_map<std::string, std::vector<const Json*>> from;
  for (const Json& e : edges)
    if (e.is_object())
      if (auto k = keyOfField(e, "source")) from[std::move(*k)].push_back(&e);

  std::vector<int> path{start};
  std::unordered_set<std::string> visited;
  // A start node without a usable id cannot be the source of an edge, so the path is that node
  // alone.
  auto current = idKeyOf(nodes[static_cast<size_t>(start)]);
  if (current) visited.insert(*current);
  int row = start;
  // `visited` already ends a cycle; the size test is a second bound on the walk.
  while (textRef(nodes[static_cast<size_t>(row)], "type") != kEndType && path.size() <= nodes.size() + 2) {
    if (!current) break;
    auto out = from.find(*current);
    if (out == from.end()) break;
    // The first edge marked default wins, otherwise the first in list order. The choice is final:
    // if it leads nowhere, the other edges are not tried.
    const Json* chosen = out->second.front();
    for (const Json* e : out->second)
      if (truthyField(*e, "isDefault")) {
        chosen = e;
        break;
      }
    const auto target = keyOfField(*chosen, "target");
    // A target seen before ends the path without being repeated, so A→B→A gives A, B.
    if (!target || visited.count(*target)) break;
    auto next = rowOf.find(*target);
    if (next == rowOf.end()) break;
    path.push_back(next->second);
    visited.insert(*target);
    current = target;
    row = next->second;
  }
  return path;
}

QString workflowSubtitle(const Json& w) {
  const QString date = dateOf(w);
  return nodeCountLabel(w) + (date.isEmpty() ? QString() : QStringLiteral(" · ") + date);
}

// Counts the stored entries as they are, including those that are not records.
QString nodeCountLabel(const Json& w) {
  return QString::number(listField(w, "nodes").size()) + QStringLiteral(" 个节点");
}

QString editNodeDescription(const Json& node) {
  return QStringLiteral("正在编辑「%1」节点，内容会直接显示在画布中。").arg(qs(displayText(field(node, "type"))));
}

QString deleteNodeTitle(const Json& node) {
  return QStringLiteral("删除“%1”？").arg(qs(displayText(field(node, "title"))));
}

QString deleteWorkflowTitle(const Json& w) {
  return QStringLiteral("删除工作流“%1”？").arg(qs(displayText(field(w, "title"))));
}

// ---------------------------------------------------------------------------

void WorkflowBook::setWorkflows(const Json& workflows) {
  // Input that is not a list leaves the book empty. Dropped entries shift the later ones, so rows
  // here can differ from positions in the input.
  list_ = Json::array();
  if (workflows.is_array())
    for (const Json& w : workflows)
      if (w.is_object()) list_.push_back(w);
  ++revision_;
}

int WorkflowBook::rowOfId(std::string_view id) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (keyIs(list_[i], "id", id)) return static_cast<int>(i);
  return -1;
}

// An id that is not in the list falls back to the first workflow, so -1 means an empty list and
// nothing else.
int WorkflowBook::currentRow(std::string_view selectedId) const {
  if (list_.empty()) return -1;
  const int row = rowOfId(selectedId);
  return row < 0 ? 0 : row;
}

// The seed id need not be in the list: currentRow() resolves an unknown id to row 0.
std::string WorkflowBook::defaultSelectedId() const {
  if (list_.empty()) return kSeedWorkflowId;
  return idKeyOf(list_[0]).value_or(kSeedWorkflowId);
}

// The step in-place changes go through: it stamps the time and raises the revision before the
// caller writes. The row is not checked. The reference points into list_, so it must not be kept
// while workflows are added or removed.
Json& WorkflowBook::edit(int row) {
  Json& w = list_[static_cast<size_t>(row)];
  w["updatedAt"] = nowIso();
  ++revision_;
  return w;
}

Json WorkflowBook::newWorkflow(int n) {
  Json start = makeNode("开始", "开始", "从这里出发", 18, 45);
  Json end = makeNode("结束", "结束", "在这里完成", 70, 45);
  // Copies both ids now, because the nodes are moved into the workflow below.
  Json edge{{"id", makeId("edge")}, {"source", start["id"]}, {"target", end["id"]}, {"isDefault", true}};
  return Json{{"id", makeId("workflow")},
              {"title", "新工作流 " + std::to_string(n)},
              {"nodes", Json::array({std::move(start), std::move(end)})},
              {"edges", Json::array({std::move(edge)})},
              {"updatedAt", nowIso()}};
}

// The number comes from the count, so with three workflows in the list the title ends in 4. Titles
// can repeat after a deletion; the id is what identifies a workflow.
int WorkflowBook::addWorkflow() {
  list_.push_back(newWorkflow(size() + 1));
  ++revision_;
  return size() - 1;
}

// Whatever the list held before is replaced.
int WorkflowBook::createFirstWorkflow() {
  list_ = Json::array({newWorkflow(1)});
  ++revision_;
  return 0;
}

// Works on a full copy, so fields not touched here carry over. Nodes are renumbered before edges,
// since the edges need both the old keys and the new ids.
int WorkflowBook::duplicateWorkflow(int row) {
  Json copy = workflow(row);
  copy["id"] = makeId("workflow");
  copy["title"] = displayText(field(copy, "title")) + " 副本";
  std::vector<std::optional<std::string>> oldKeys;
  std::vector<Json> newIds;
  // contains() is asked first because operator[] would add the field to a copy that lacks it.
  if (Json* nodes = copy.contains("nodes") && copy["nodes"].is_array() ? &copy["nodes"] : nullptr)
    for (Json& n : *nodes) {
      // Every entry adds one item to both vectors, even one that is not a record, so an index
      // means the same node in each.
      oldKeys.push_back(n.is_object() ? idKeyOf(n) : std::nullopt);
      newIds.push_back(makeId("node"));
      if (n.is_object()) n["id"] = newIds.back();
    }
  // Ends are mapped by the position of the node they named.
  auto mapped = [&](Json& e, const char* end) {
    const auto key = keyOfField(e, end);
    if (!key) return;
    // With old keys a, b and new ids n1, n2, an edge a→b becomes n1→n2. The first match wins, as
    // in nodeRow, and an end that names no node keeps its old value.
    for (size_t i = 0; i < oldKeys.size(); ++i)
      if (oldKeys[i] == key) {
        e[end] = newIds[i];
        return;
      }
  };
  if (Json* edges = copy.contains("edges") && copy["edges"].is_array() ? &copy["edges"] : nullptr)
    for (Json& e : *edges) {
      if (!e.is_object()) continue;
      e["id"] = makeId("edge");
      mapped(e, "source");
      mapped(e, "target");
    }
  copy["updatedAt"] = nowIso();
  list_.push_back(std::move(copy));
  ++revision_;
  return size() - 1;
}

std::optional<std::string> WorkflowBook::deleteWorkflow(int row, std::string_view selectedId) {
  // Has to be asked before the erase, which shifts the rows. An unknown selected id counts as row
  // 0 here too.
  const bool wasCurrent = currentRow(selectedId) == row;
  list_.erase(list_.begin() + row);
  ++revision_;
  // Nothing is returned when another workflow was deleted, nor when the list is now empty.
  if (wasCurrent && !list_.empty()) return defaultSelectedId();
  return std::nullopt;
}

void WorkflowBook::renameWorkflow(int row, const std::string& title) { edit(row)["title"] = title; }

// The returned id is text and so is already a key as idKey gives it. It is copied out before the
// node is moved into the list.
std::string WorkflowBook::addNode(int row, const std::string& type) {
  Json node = makeNode(type, "新的" + type, "双击编辑内容", 42, 68);
  std::string id = node["id"].get<std::string>();
  editableList(edit(row), "nodes").push_back(std::move(node));
  return id;
}

bool WorkflowBook::editNode(int row, std::string_view key, const QString& title, const QString& note) {
  const QString t = jsTrim(title);
  if (t.isEmpty()) return false;
  // The node is looked up before edit(), so a missing one leaves the time and the revision alone.
  const int n = nodeRow(workflow(row), key);
  // True although nothing was written: false is kept for a blank title, which holds the dialog
  // open.
  if (n < 0) return true;
  Json& node = edit(row)["nodes"][static_cast<size_t>(n)];
  node["title"] = ss(t);
  node["note"] = ss(jsTrim(note));
  return true;
}

void WorkflowBook::deleteNode(int row, std::string_view key) {
  Json& w = edit(row);
  Json& nodes = editableList(w, "nodes");
  auto& ns = nodes.get_ref<Json::array_t&>();
  // Removes every node with this key, not just the first one that nodeRow would find.
  std::erase_if(ns, [&](const Json& n) { return n.is_object() && keyIs(n, "id", key); });
  if (w.contains("edges") && w["edges"].is_array()) {
    auto& es = w["edges"].get_ref<Json::array_t&>();
    // Edges on either side of the node go with it. If a source loses its default edge this way, no
    // other is marked, and presentationPath then takes the first one left.
    std::erase_if(es,
                  [&](const Json& e) { return e.is_object() && (keyIs(e, "source", key) || keyIs(e, "target", key)); });
  }
}

// Tests run in order: same node, missing node, existing edge. Nothing is stamped or written unless
// the edge is added. The reverse edge target→source does not count as existing.
WorkflowBook::Connect WorkflowBook::connect(int row, std::string_view source, std::string_view target) {
  const Json& w = workflow(row);
  if (source == target) return Connect::SameNode;
  const int s = nodeRow(w, source), t = nodeRow(w, target);
  if (s < 0 || t < 0) return Connect::NoSuchNode;
  bool outgoing = false;
  for (const Json& e : listField(w, "edges")) {
    if (!e.is_object() || !keyIs(e, "source", source)) continue;
    outgoing = true;
    if (keyIs(e, "target", target)) return Connect::Exists;
  }
  const Json& nodes = listField(w, "nodes");
  // Takes the ids as stored rather than the keys, so a numeric id stays a number and the key's
  // mark never reaches the data. The first edge out of a source becomes its default, later ones do
  // not.
  Json edge{{"id", makeId("edge")},
            {"source", nodes[static_cast<size_t>(s)]["id"]},
            {"target", nodes[static_cast<size_t>(t)]["id"]},
            {"isDefault", !outgoing}};
  editableList(edit(row), "edges").push_back(std::move(edge));
  return Connect::Added;
}

void WorkflowBook::setDefault(int row, std::string_view source, int edgeIndex) {
  Json& edges = editableList(edit(row), "edges");
  // With edges a→b, c→d, a→e, a call for a and index 2 sets the first to false and the third to
  // true, and leaves c→d alone. An index that is not an edge of this source clears all its
  // defaults.
  for (size_t i = 0; i < edges.size(); ++i)
    if (edges[i].is_object() && keyIs(edges[i], "source", source))
      edges[i]["isDefault"] = static_cast<int>(i) == edgeIndex;
}

void WorkflowBook::deleteEdge(int row, int edgeIndex) {
  Json& edges = editableList(edit(row), "edges");
  // An index outside the list removes nothing, though edit() has stamped the workflow by then.
  if (edgeIndex >= 0 && static_cast<size_t>(edgeIndex) < edges.size()) edges.erase(edges.begin() + edgeIndex);
}

void WorkflowBook::moveNode(int row, std::string_view key, QPointF world) {
  const int n = nodeRow(workflow(row), key);
  if (n < 0) return;
  Json& node = edit(row)["nodes"][static_cast<size_t>(n)];
  // World pixels become percent: x 700 is 50, and 1400 would be 100 but stops at 88. The output
  // dot sits 9.5 further right, so even then it is at 97.5, within the world.
  node["x"] = clampPct(world.x() / kWorldWidth * 100, 1, 88);
  node["y"] = clampPct(world.y() / kWorldHeight * 100, 5, 94);
}

// ---------------------------------------------------------------------------

ViewTransform fitView(QSizeF stage) {
  const double w = stage.width(), h = stage.height();
  // Leaves 70 pixels of margin in each direction: a 770 by 520 stage gives scale 0.5 and offsets
  // of 35. On a small stage the scale stops at 0.48, so the world overflows and the offsets can
  // turn negative, still centred.
  const double s = std::min(1.0, std::max(0.48, std::min((w - 70) / kWorldWidth, (h - 70) / kWorldHeight)));
  return {(w - kWorldWidth * s) / 2, (h - kWorldHeight * s) / 2, s};
}

ViewTransform zoomAbout(const ViewTransform& v, double requested, QSizeF stage, std::optional<QPointF> anchor) {
  const double s = std::clamp(requested, kFlowZoomMin, kFlowZoomMax);
  if (stage.width() <= 0 || stage.height() <= 0) return {v.x, v.y, s};
  const QPointF a = anchor.value_or(QPointF(stage.width() / 2, stage.height() / 2));
  // Finds the world point under the anchor and solves for the offset that keeps it there. With x
  // 50, scale 0.5 and anchor 250 that point is 400; at scale 1 the new x is 250 - 400 = -150.
  return {a.x() - (a.x() - v.x) / v.scale * s, a.y() - (a.y() - v.y) / v.scale * s, s};
}

ViewTransform wheelZoom(const ViewTransform& v, double delta, QPointF at, QSizeF stage) {
  return zoomAbout(v, v.scale * (delta > 0 ? 0.9 : 1.1), stage, at);
}

// The same conversion and limits as WorkflowBook::moveNode, without storing anything; change the
// two together.
QPointF dragPosition(QPointF pointer, const ViewTransform& v) {
  const QPointF w = v.toWorld(pointer);
  return {clampPct(w.x() / kWorldWidth * 100, 1, 88), clampPct(w.y() / kWorldHeight * 100, 5, 94)};
}

// The Bernstein form: t = 0 gives p0, t = 1 gives p3, and halfway the weights are 1/8, 3/8, 3/8,
// 1/8.
QPointF EdgeCurve::at(double t) const {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

EdgeCurve edgeCurve(QPointF s, QPointF t) {
  // In percent of the world, then stretched over it.
  const double sx = s.x() + 9.5;
  // The handles are horizontal and at least 5 percent long, so the curve leaves to the right and
  // arrives from the left even when the target lies behind the source. For nodes at 18 and 70 the
  // gap is 42.5 and the handle 18.7, giving x values of 385, 646.8, 718.2 and 980 pixels.
  const double o = std::max(5.0, std::abs(t.x() - sx) * 0.44);
  auto world = [](double x, double y) { return QPointF(x * kWorldWidth / 100, y * kWorldHeight / 100); };
  return {world(sx, s.y()), world(sx + o, s.y()), world(t.x() - o, t.y()), world(t.x(), t.y())};
}

// Looks up a single edge by scanning the nodes. It has to agree with edgeCurves, which does the
// same for the whole list through a map.
std::optional<EdgeCurve> edgeCurveOf(const Json& workflow, const Json& edge) {
  if (!edge.is_object()) return std::nullopt;
  const auto s = keyOfField(edge, "source"), t = keyOfField(edge, "target");
  if (!s || !t) return std::nullopt;
  const int sr = nodeRow(workflow, *s), tr = nodeRow(workflow, *t);
  if (sr < 0 || tr < 0) return std::nullopt;
  const Json& nodes = listField(workflow, "nodes");
  const auto sp = nodePosition(nodes[static_cast<size_t>(sr)]), tp = nodePosition(nodes[static_cast<size_t>(tr)]);
  if (!sp || !tp) return std::nullopt;
  return edgeCurve(*sp, *tp);
}

QPolygonF arrowHead(const EdgeCurve& c, const ViewTransform& v, double lineWidth) {
  const QPointF tip = v.toScreen(c.p3);
  QPointF d = c.p3 - c.c2;
  const double len = std::hypot(d.x(), d.y());
  // The direction is taken in world space, which works on screen because the view scales both axes
  // alike. Coinciding points give no direction, so the head then points right.
  d = len > 0 ? d / len : QPointF(1, 0);
  const QPointF n(-d.y(), d.x());
  const double k = 4 * lineWidth / 10;  // marker units to pixels
  // Marker point 9,5 lands on the curve's end, so the tip at 10,5 reaches one unit past it. At
  // width 0.55 a unit is 0.22 pixels and the head is 2.2 pixels long.
  auto at = [&](double mx, double my) { return tip + ((mx - 9) * d + (my - 5) * n) * k; };
  return QPolygonF({at(0, 0), at(10, 5), at(0, 10)});
}

bool hitsEdge(const EdgeCurve& c, const ViewTransform& v, QPointF p, double tolerance) {
  // The curve is tested as 48 straight pieces in screen pixels, so the tolerance means the same at
  // every zoom.
  constexpr int steps = 48;
  QPointF prev = v.toScreen(c.at(0));
  const double tol2 = tolerance * tolerance;
  for (int i = 1; i <= steps; ++i) {
    const QPointF next = v.toScreen(c.at(double(i) / steps));
    const QPointF seg = next - prev, rel = p - prev;
    const double l2 = QPointF::dotProduct(seg, seg);
    // The nearest point is held within the piece; without the clamp its endless extension would
    // count. A piece of zero length is treated as a point, which avoids dividing by zero.
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(rel, seg) / l2, 0.0, 1.0) : 0;
    const QPointF off = rel - t * seg;
    if (QPointF::dotProduct(off, off) <= tol2) return true;
    prev = next;
  }
  return false;
}

std::vector<std::optional<EdgeCurve>> edgeCurves(const Json& workflow) {
  const Json& nodes = listField(workflow, "nodes");
  const Json& edges = listField(workflow, "edges");
  std::unordered_map<std::string, std::optional<QPointF>> at;  // the first node of each id
  // emplace keeps the first node of an id even when it has no position, so a later duplicate does
  // not stand in for it.
  for (const Json& n : nodes)
    if (n.is_object())
      if (auto k = idKeyOf(n)) at.emplace(std::move(*k), nodePosition(n));
  std::vector<std::optional<EdgeCurve>> out;
  out.reserve(edges.size());
  for (const Json& e : edges) {
    // The slot is added before the checks, so each skipped edge leaves an empty one and indexes
    // keep matching the edge list. paintEdges relies on this.
    out.emplace_back();
    if (!e.is_object()) continue;
    const auto s = keyOfField(e, "source"), t = keyOfField(e, "target");
    if (!s || !t) continue;
    auto sp = at.find(*s), tp = at.find(*t);
    if (sp == at.end() || tp == at.end() || !sp->second || !tp->second) continue;
    out.back() = edgeCurve(*sp->second, *tp->second);
  }
  return out;
}

void paintEdges(QPainter& p, const Json& workflow, const ViewTransform& v, const QColor& accent, const QColor& line) {
  p.setRenderHint(QPainter::Antialiasing);
  const Json& edges = listField(workflow, "edges");
  const auto curves = edgeCurves(workflow);
  for (size_t i = 0; i < edges.size(); ++i) {
    const auto& c = curves[i];
    if (!c) continue;
    const bool isDefault = truthyField(edges[i], "isDefault");
    const double width = isDefault ? kDefaultEdgeWidth : kOtherEdgeWidth;
    const QColor colour = isDefault ? accent : line;
    // A line thinner than a pixel, as a one-pixel cosmetic line (which keeps
    // its width at any zoom) of proportionally less opacity.
    QColor faint = colour;
    // An opaque accent colour is drawn at 0.55 opacity, an opaque line colour at 0.38.
    faint.setAlphaF(colour.alphaF() * std::min(1.0, width));
    QPen pen(faint, 1);
    pen.setCosmetic(true);
    // Dash lengths are in pen widths, and the pen is 1 wide, so they are pixels.
    if (!isDefault) pen.setDashPattern({1.2, 1});
    p.setPen(pen);
    // The arrow head of the previous edge left a brush set, which would fill the area under this
    // curve.
    p.setBrush(Qt::NoBrush);
    QPainterPath path(v.toScreen(c->p0));
    path.cubicTo(v.toScreen(c->c1), v.toScreen(c->c2), v.toScreen(c->p3));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    // The head is filled with the full colour, not the faint one, and its size follows the nominal
    // line width.
    p.setBrush(colour);
    p.drawPolygon(arrowHead(*c, v, width));
  }
}

// ---------------------------------------------------------------------------

QtStepTimer::QtStepTimer() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (fired_) fired_();
  });
}

// Starting again replaces both the callback and the running wait, so an earlier wait never fires.
void QtStepTimer::start(int ms, std::function<void()> fired) {
  fired_ = std::move(fired);
  timer_.start(ms);
}

const std::array<PresentationSpeed, 3>& presentationSpeeds() {
  static const std::array<PresentationSpeed, 3> speeds = {{{"慢速", 2400}, {"正常", 1500}, {"快速", 800}}};
  return speeds;
}

// Takes ownership of the timer; without one it makes a QtStepTimer.
Presentation::Presentation(std::unique_ptr<StepTimer> timer, QObject* parent)
    : QObject(parent), timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {}

// The pending callback holds `this`, so the wait must not outlast the object.
Presentation::~Presentation() { timer_->stop(); }

QString Presentation::counterText() const { return QStringLiteral("%1 / %2").arg(counterStep()).arg(length_); }

QString Presentation::toggleLabel() const { return auto_ ? QStringLiteral("暂停") : QStringLiteral("继续"); }

// Restarts the wait from the current state. Callers change their fields first, then call this,
// then emit changed(), so that listeners see the final value of auto_.
void Presentation::rearm() {
  timer_->stop();
  if (!presenting_ || !auto_) return;
  // An empty path stops here too, since 0 >= -1.
  if (step_ >= length_ - 1) {
    auto_ = false;
    return;
  }
  // With three nodes at 1500 ms, step 1 comes after 1500 and step 2 after 3000; the rearm() at
  // step 2 then turns auto-advance off and no further wait starts.
  timer_->start(speed_, [this] {
    if (step_ < length_ - 1) ++step_;
    rearm();
    emit changed();
  });
}

void Presentation::start(bool automatic) {
  presenting_ = true;
  auto_ = automatic;
  step_ = 0;
  rearm();
  emit changed();
}

void Presentation::exit() {
  timer_->stop();
  // auto_ is tested too because toggleAuto() can set it while nothing is presented. The signal is
  // left out when neither flag was on.
  if (!presenting_ && !auto_) return;
  presenting_ = false;
  auto_ = false;
  emit changed();
}

// At the last step nothing happens and no signal is sent. Otherwise the new step gets a full wait
// of its own.
void Presentation::next() {
  if (!canNext()) return;
  ++step_;
  rearm();
  emit changed();
}

// Going back from the last step does not turn auto-advance on again.
void Presentation::previous() {
  if (!canPrevious()) return;
  --step_;
  rearm();
  emit changed();
}

// While presenting at the last step, rearm() switches auto-advance straight off again, so it stays
// off.
void Presentation::toggleAuto() {
  auto_ = !auto_;
  rearm();
  emit changed();
}

void Presentation::setSpeed(int ms) {
  speed_ = ms;
  rearm();
  emit changed();
}

void Presentation::setPathLength(int n) {
  // A new path of the same length does not restart the wait.
  if (n == length_) return;
  // step_ is kept even when the path gets shorter. From step 4 of 5 to a length of 3,
  // counterStep() shows 3, canNext() is false and nodeActive() matches no node.
  length_ = n;
  rearm();
  emit changed();
}

void Presentation::goTo(int pathIndex) {
  // Only the lower end is limited; the caller passes an index that lies on the path.
  step_ = pathIndex < 0 ? 0 : pathIndex;
  rearm();
  emit changed();
}

// ---------------------------------------------------------------------------

WorkflowEditor::WorkflowEditor(WorkflowBook& book, std::unique_ptr<StepTimer> timer)
    : book_(book), presentation_(std::move(timer)) {
  // The book is held by reference and has to outlive the editor. The path is computed here so that
  // it is ready before the first change.
  workflowChanged();
}

// The pointer leads into the book's list; fetch it again after workflows are added or removed.
const Json* WorkflowEditor::current() const {
  const int row = currentRow();
  return row < 0 ? nullptr : &book_.workflow(row);
}

// Changes only which workflow is current; selection, connect mode and view stay, unlike in
// chooseWorkflow.
void WorkflowEditor::setSelectedWorkflow(std::string id) {
  workflowId_ = std::move(id);
  workflowChanged();
}

void WorkflowEditor::chooseWorkflow(std::string id) {
  workflowId_ = std::move(id);
  selected_.clear();
  // Connect mode ends too: a connection never starts in another workflow.
  connectSource_.reset();
  // Ended before the path is replaced, so the new length cannot start another wait.
  presentation_.exit();
  fit();
  workflowChanged();
}

// selected_ can outlast its node, so the key is looked up on each call instead of being trusted.
const Json* WorkflowEditor::selectedNodeRecord() const {
  const Json* w = current();
  if (!w || selected_.empty()) return nullptr;
  const int n = nodeRow(*w, selected_);
  return n < 0 ? nullptr : &(*w)["nodes"][static_cast<size_t>(n)];
}

void WorkflowEditor::workflowChanged() {
  const Json* w = current();
  // path_ holds rows, which go stale when nodes are added or removed. It is set before the length
  // because setPathLength() emits changed(), and listeners may ask nodeActive().
  path_ = w ? presentationPath(*w) : std::vector<int>();
  presentation_.setPathLength(static_cast<int>(path_.size()));
}

void WorkflowEditor::clickNode(std::string_view key) {
  const Json* w = current();
  if (!w) return;
  if (presentation_.presenting()) {
    const int row = nodeRow(*w, key);
    auto it = std::find(path_.begin(), path_.end(), row);
    // On the path 1, 2, 4 a click on row 4 goes to step 2; row 3 is not on it and goes to step 0.
    presentation_.goTo(row >= 0 && it != path_.end() ? static_cast<int>(it - path_.begin()) : -1);
    return;
  }
  if (connectSource_) {
    // Connect mode ends with this click whatever connect() answers, so the source is copied before
    // the reset.
    const std::string source = *connectSource_;
    connectSource_.reset();
    // The source must be a node of this workflow; connect() checks it.
    if (book_.connect(currentRow(), source, key) == WorkflowBook::Connect::Added) workflowChanged();
    return;
  }
  selected_ = std::string(key);
}

void WorkflowEditor::toggleConnect() {
  if (connectSource_) {
    connectSource_.reset();
    return;
  }
  // A selected key whose node is gone does not start connect mode.
  if (selectedNodeRecord()) connectSource_ = selected_;
}

void WorkflowEditor::deleteNode(std::string_view key) {
  const int row = currentRow();
  if (row < 0) return;
  // `key` may be a view of selected_, so the selection is cleared only after the book has used it.
  book_.deleteNode(row, key);
  selected_.clear();
  connectSource_.reset();
  workflowChanged();
}

void WorkflowEditor::setDefault(int edgeIndex) {
  const int row = currentRow();
  if (row < 0 || selected_.empty()) return;
  // The index is the one ExitRow carries, a position in the workflow's whole edge list. The path
  // is recomputed because the default edge decides the route.
  book_.setDefault(row, selected_, edgeIndex);
  workflowChanged();
}

void WorkflowEditor::deleteEdge(int edgeIndex) {
  const int row = currentRow();
  if (row < 0) return;
  // Later edges move down by one, so exit rows fetched earlier no longer match.
  book_.deleteEdge(row, edgeIndex);
  workflowChanged();
}

std::vector<ExitRow> WorkflowEditor::exits() const {
  std::vector<ExitRow> rows;
  const Json* w = current();
  if (!w || !selectedNodeRecord()) return rows;
  const Json& edges = listField(*w, "edges");
  const Json& nodes = listField(*w, "nodes");
  for (size_t i = 0; i < edges.size(); ++i) {
    const Json& e = edges[i];
    // edgeIndex counts every edge, not just the exits: if edges 0 and 2 leave the selected node,
    // the rows carry 0 and 2.
    if (!e.is_object() || !keyIs(e, "source", selected_)) continue;
    const auto t = keyOfField(e, "target");
    // An edge whose target is missing still gets a row here, although paintEdges skips it.
    const int tr = t ? nodeRow(*w, *t) : -1;
    const bool isDefault = truthyField(e, "isDefault");
    rows.push_back({static_cast<int>(i), isDefault, isDefault ? QStringLiteral("默认路线") : QStringLiteral("设为默认"),
                    tr < 0 ? QStringLiteral("未知节点")
                           : QStringLiteral("→ ") + qs(displayText(field(nodes[static_cast<size_t>(tr)], "title")))});
  }
  return rows;
}

bool WorkflowEditor::exitsShown() const { return !presentation_.presenting() && !exits().empty(); }

void WorkflowEditor::setStageSize(QSizeF size) {
  stage_ = size;
  // Once fitted, a resize leaves the user's pan and zoom alone.
  if (!fitted_) fit();
}

void WorkflowEditor::fit() {
  if (stage_.width() <= 0 || stage_.height() <= 0) {
    // Without a size the fit is put off: the next setStageSize() tries again.
    fitted_ = false;
    return;
  }
  view_ = fitView(stage_);
  fitted_ = true;
}

// The buttons step by a fixed 0.1 around the stage's centre, while the wheel multiplies around the
// pointer; zoomAbout limits both.
void WorkflowEditor::zoomIn() { view_ = zoomAbout(view_, view_.scale + 0.1, stage_); }
void WorkflowEditor::zoomOut() { view_ = zoomAbout(view_, view_.scale - 0.1, stage_); }
void WorkflowEditor::wheel(double delta, QPointF at) { view_ = wheelZoom(view_, delta, at, stage_); }
// Rounded, since 0.57 × 100 falls just below 57 in floating point and truncation would show 56.
int WorkflowEditor::zoomPercent() const { return static_cast<int>(std::lround(view_.scale * 100)); }

void WorkflowEditor::pressStage(int pointer, QPointF at) {
  // One gesture at a time: a second pointer is ignored until the first is released.
  if (pan_ || drag_) return;
  pan_ = Pan{pointer, at, view_};
}

bool WorkflowEditor::pressNode(int pointer, std::string_view key, QPointF at) {
  // While presenting or connecting, a press on a node pans like one on the stage, and false says
  // that no node drag began.
  if (presentation_.presenting() || connectSource_) {
    pressStage(pointer, at);
    return false;
  }
  if (pan_ || drag_) return false;
  drag_ = NodeDrag{pointer, std::string(key)};
  return true;
}

bool WorkflowEditor::movePointer(int pointer, QPointF at) {
  if (drag_ && drag_->pointer == pointer) {
    const int row = currentRow();
    // The node can disappear during the drag; the move is then ignored until the pointer is
    // released.
    if (row < 0 || nodeRow(book_.workflow(row), drag_->key) < 0) return false;
    // The node's position becomes the pointer's world point, with no offset for where it was
    // grabbed. The path needs no update, as it does not depend on positions.
    book_.moveNode(row, drag_->key, view_.toWorld(at));
    return true;
  }
  if (pan_ && pan_->pointer == pointer) {
    // Measured from the press, not added up move by move, so no error builds up: with x 45, a
    // pointer going from 100 to 130 gives 75.
    view_.x = pan_->from.x + (at.x() - pan_->start.x());
    view_.y = pan_->from.y + (at.y() - pan_->start.y());
  }
  return false;
}

void WorkflowEditor::releasePointer(int pointer) {
  if (drag_ && drag_->pointer == pointer) drag_.reset();
  if (pan_ && pan_->pointer == pointer) pan_.reset();
}

void WorkflowEditor::setCanvasMode(bool on) {
  if (canvasMode_ == on) return;
  canvasMode_ = on;
  // Fitted now and again when the stage takes its new size.
  fit();
  // Has to follow fit(), which may set the flag; cleared, it lets the next setStageSize() fit
  // again.
  fitted_ = false;
}

// True tells the caller that the key was used.
bool WorkflowEditor::escape() {
  if (!canvasMode_) return false;
  setCanvasMode(false);
  return true;
}

void WorkflowEditor::startPresentation(bool automatic) {
  selected_.clear();
  connectSource_.reset();
  drag_.reset();
  // Steps through the path as workflowChanged() last left it; it is not computed again here.
  presentation_.start(automatic);
  fit();
}

bool WorkflowEditor::nodeActive(int nodeRow) const {
  const int step = presentation_.step();
  // The bound matters because the step can lie past the end after the path gets shorter.
  return presentation_.presenting() && step >= 0 && static_cast<size_t>(step) < path_.size() &&
         path_[static_cast<size_t>(step)] == nodeRow;
}

bool WorkflowEditor::nodeDimmed(int nodeRow) const { return presentation_.presenting() && !nodeActive(nodeRow); }

void WorkflowEditor::reset() {
  selected_.clear();
  connectSource_.reset();
  // Presenting ends before the speed is set back, so setSpeed() starts no wait. The chosen
  // workflow, the stage size and the path are kept.
  presentation_.exit();
  presentation_.setSpeed(kDefaultSpeedMs);
  view_ = ViewTransform();
  fitted_ = false;
  pan_.reset();
  drag_.reset();
  canvasMode_ = false;
}

}  // namespace lunobe::knowledge
