/*
 * Exercises the stored workflows and the editor that works on them, from walking a presentation
 * path to zooming, dragging and painting edges. Most tests build a WorkflowBook from JSON, put a
 * WorkflowEditor over it, drive the editor as clicks and pointers would, and read the result back
 * from the book. The editor works on the caller's book, so a test that replaces the data behind
 * its back calls workflowChanged() afterwards. Time never passes by itself: the clock is fixed for
 * each test, and presentation waits end only when a FakeTimer is fired by hand.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "clock.h"
#include "records.h"
#include "test_support.h"
#include "workflow.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// A timer that waits until the test fires it.
struct FakeTimer : StepTimer {
  // Every wait asked for, in order, so a test can count restarts as well as read the last
  // duration.
  std::vector<int> starts;
  std::function<void()> fired;
  bool running = false;
  void start(int ms, std::function<void()> f) override {
    starts.push_back(ms);
    fired = std::move(f);
    running = true;
  }
  void stop() override { running = false; }
  // Running is cleared before the callback, because the callback may call start() for the next
  // step and that must leave the timer running. The callback is copied first for the same reason:
  // start() replaces `fired`, which would otherwise destroy the function while it executes. A
  // failed QVERIFY returns from fire() only, not from the calling test.
  void fire() {
    QVERIFY(running);
    running = false;
    auto f = fired;
    f();
  }
};

// Turns a path, given as row numbers in the workflow's node list, into titles, so that a failed
// comparison is readable. A row outside the list is not handled.
QStringList titlesOf(const Json& w, const std::vector<int>& rows) {
  QStringList out;
  for (int r : rows) out << qs(w["nodes"][size_t(r)]["title"]);
  return out;
}

Json node(const char* id, const char* type, const char* title, double x = 10, double y = 50) {
  return Json{{"id", id}, {"type", type}, {"title", title}, {"note", ""}, {"x", x}, {"y", y}};
}
// Writes isDefault only when it is true, so plain edges built here lack the key altogether and the
// code under test has to read a missing key as false.
Json edge(const char* id, const char* s, const char* t, bool isDefault = false) {
  Json e{{"id", id}, {"source", s}, {"target", t}};
  if (isDefault) e["isDefault"] = true;
  return e;
}
// The id is "w" each time, which is what tests pass to setSelectedWorkflow(). A book with two of
// these needs another id on the second.
Json flow(Json nodes, Json edges) {
  return Json{{"id", "w"},
              {"title", "流"},
              {"nodes", std::move(nodes)},
              {"edges", std::move(edges)},
              {"updatedAt", "2025-01-04T20:00:00.000Z"}};
}

// Titles along the seed's default route. The decision is at index 2, and its default edge leads to
// the fourth title instead of straight to the last.
const QStringList kSeedPath{"捕捉一个想法", "整理上下文", "值得现在做吗？", "拆成下一步行动", "进入待办"};

}  // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which surround every
// test and data row, and the _data slots, which supply rows.
class TestWorkflow : public QObject {
  Q_OBJECT
  FixedClock clock_{1747011600000, QTimeZone(8 * 3600)};
  // Holds the fixed clock in place for one test. Without it, comparing updatedAt with nowIso()
  // could fail whenever the time moved on between the edit and the check.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void init() { scoped_ = std::make_unique<ScopedClock>(clock_); }
  void cleanup() { scoped_.reset(); }

  // Workflows travel as JSON text because QString is a type that test data columns carry without
  // registration; the test parses them back.
  void presentationPaths_data() {
    QTest::addColumn<QString>("workflow");
    QTest::addColumn<QStringList>("path");
    Json seed = seedWorkflow();
    QTest::newRow("the seed: the default route at the decision") << qs(stringify(seed)) << kSeedPath;
    Json shorter = seed;
    // Edges 2 and 3 both leave the decision: 2 goes to the action, 3 to the end. Swapping their
    // flags skips the action, so the path drops from five titles to four.
    shorter["edges"][2]["isDefault"] = false;
    shorter["edges"][3]["isDefault"] = true;
    QTest::newRow("the decision's default to the end")
        << qs(stringify(shorter)) << QStringList{"捕捉一个想法", "整理上下文", "值得现在做吗？", "进入待办"};
    // Node b has the start type and is used although a comes before it in the list. It has no
    // outgoing edge, so the path is b alone and the edge from a to c is never walked.
    QTest::newRow("no start node: the first node starts")
        << qs(stringify(flow(Json::array({node("a", "步骤", "甲"), node("b", "开始", "乙"), node("c", "步骤", "丙")}),
                             Json::array({edge("1", "a", "c")}))))
        << QStringList{"乙"};
    QTest::newRow("without any start type")
        << qs(stringify(flow(Json::array({node("a", "步骤", "甲"), node("b", "步骤", "乙")}),
                             Json::array({edge("1", "a", "b")}))))
        << QStringList{"甲", "乙"};
    // The third edge leads back to a, which is already on the path, so the walk ends after three
    // nodes instead of running forever.
    QTest::newRow("a cycle stops before repeating")
        << qs(stringify(
               flow(Json::array({node("a", "开始", "甲"), node("b", "步骤", "乙"), node("c", "步骤", "丙")}),
                    Json::array({edge("1", "a", "b", true), edge("2", "b", "c", true), edge("3", "c", "a", true)}))))
        << QStringList{"甲", "乙", "丙"};
    // The edge from b to c is even marked default, yet it is not followed, because b has the end
    // type.
    QTest::newRow("the end type ends the walk")
        << qs(stringify(flow(Json::array({node("a", "开始", "甲"), node("b", "结束", "乙"), node("c", "步骤", "丙")}),
                             Json::array({edge("1", "a", "b"), edge("2", "b", "c", true)}))))
        << QStringList{"甲", "乙"};
    // The default edge is chosen before its target is looked up. When the target is missing there
    // is no falling back to the sound edge from a to b.
    QTest::newRow("a default route to a missing node stops")
        << qs(stringify(flow(Json::array({node("a", "开始", "甲"), node("b", "步骤", "乙")}),
                             Json::array({edge("1", "a", "b"), edge("2", "a", "gone", true)}))))
        << QStringList{"甲"};
    QTest::newRow("no default: the first edge")
        << qs(stringify(flow(Json::array({node("a", "开始", "甲"), node("b", "步骤", "乙"), node("c", "步骤", "丙")}),
                             Json::array({edge("1", "a", "c"), edge("2", "a", "b")}))))
        << QStringList{"甲", "丙"};
    // Two ids look alike, the number 1 and the text "1". The edge targets the number, so it must
    // reach the second node and not the third.
    QTest::newRow("numbers never name text ids")
        << qs(stringify(flow(Json::array({node("a", "开始", "甲"), Json{{"id", 1}, {"type", "步骤"}, {"title", "乙"}},
                                          node("1", "步骤", "丙")}),
                             Json::array({Json{{"id", "e"}, {"source", "a"}, {"target", 1}}}))))
        << QStringList{"甲", "乙"};
    QTest::newRow("no nodes") << qs(stringify(flow(Json::array(), Json::array()))) << QStringList{};
  }
  void presentationPaths() {
    QFETCH(QString, workflow);
    QFETCH(QStringList, path);
    const Json w = *tryParse(ss(workflow));
    QCOMPARE(titlesOf(w, presentationPath(w)), path);
  }

  // Connect mode takes the selected node as source and the next clicked node as target. Since the
  // source stays selected, the same source serves again after each toggleConnect().
  void connectingRules() {
    WorkflowBook book(Json::array({flow(
        Json::array({node("a", "开始", "甲"), node("b", "步骤", "乙"), node("c", "结束", "丙")}), Json::array())}));
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setSelectedWorkflow("w");
    ed.clickNode("a");
    ed.toggleConnect();
    QVERIFY(ed.connecting());
    ed.clickNode("b");
    QVERIFY(!ed.connecting());
    QCOMPARE(ed.selectedNode(), std::string("a"));  // the selection stays on the source
    const Json& edges = book.workflow(0)["edges"];
    QCOMPARE(edges.size(), size_t(1));
    JCOMPARE(edges[0]["source"], "a");
    JCOMPARE(edges[0]["target"], "b");
    JCOMPARE(edges[0]["isDefault"], true);  // the source had no outgoing edge
    QVERIFY(QString::fromStdString(edges[0]["id"].get<std::string>()).startsWith("edge-"));
    ed.toggleConnect();
    ed.clickNode("c");
    JCOMPARE(book.workflow(0)["edges"][1]["isDefault"], false);  // the second is a plain edge
    // To itself, or twice to the same target: nothing, and connect mode ends.
    for (const char* target : {"a", "b"}) {
      ed.toggleConnect();
      ed.clickNode(target);
      QVERIFY(!ed.connecting());
      QCOMPARE(book.workflow(0)["edges"].size(), size_t(2));
    }
    // Called on the book directly to see the result code, which the editor's click does not show.
    // Only a repeat in the same direction counts as a duplicate: a to b exists, and b to a is
    // still added.
    QCOMPARE(book.connect(0, "b", "a"), WorkflowBook::Connect::Added);  // the other way round is allowed
    QCOMPARE(book.connect(0, "zz", "a"), WorkflowBook::Connect::NoSuchNode);
    // Toggling connect mode off again.
    ed.toggleConnect();
    ed.toggleConnect();
    QVERIFY(!ed.connecting());
  }

  // A connection never gets a source outside the current workflow.
  void connectionsStayInTheirWorkflow() {
    Json other = flow(Json::array({node("x", "开始", "外")}), Json::array());
    other["id"] = "w2";
    WorkflowBook book(
        Json::array({flow(Json::array({node("a", "开始", "甲"), node("b", "步骤", "乙")}), Json::array()), other}));
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setSelectedWorkflow("w");
    ed.clickNode("a");
    ed.toggleConnect();
    ed.chooseWorkflow("w2");
    QVERIFY(!ed.connecting());
    ed.clickNode("x");
    QCOMPARE(book.workflow(1)["edges"].size(), size_t(0));
    // Another window removes the source while connect mode is on.
    ed.chooseWorkflow("w");
    ed.clickNode("a");
    ed.toggleConnect();
    // A copy is edited and put back whole, as a change from elsewhere would arrive. Row 0 is node
    // a, the pending source.
    Json changed = book.workflows();
    changed[0]["nodes"].erase(0);
    book.setWorkflows(changed);
    ed.workflowChanged();
    ed.clickNode("b");
    QCOMPARE(book.workflow(0)["edges"].size(), size_t(0));
    QVERIFY(!ed.connecting());
  }

  // The seed's edge-3 enters the action node and edge-5 leaves it, so both go with it and three of
  // five edges remain. Selection and connect mode are cleared too, as both referred to the deleted
  // node.
  void deletingANodeTakesItsEdges() {
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setSelectedWorkflow("workflow-default");
    ed.clickNode("action");
    ed.toggleConnect();
    ed.deleteNode("action");
    QVERIFY(ed.selectedNode().empty());
    QVERIFY(!ed.connecting());
    const Json& w = book.workflow(0);
    QCOMPARE(w["nodes"].size(), size_t(4));
    QStringList ids;
    for (const Json& e : w["edges"]) ids << qs(e["id"]);
    QCOMPARE(ids, (QStringList{"edge-1", "edge-2", "edge-4"}));
    // The decision lost its default route: presentations take its first remaining edge.
    QCOMPARE(titlesOf(w, ed.path()), (QStringList{"捕捉一个想法", "整理上下文", "值得现在做吗？", "进入待办"}));
    JCOMPARE(w["updatedAt"], nowIso());
  }

  // Follows the decision's two outgoing edges through changing, deleting and breaking them. The
  // rows from exits() are a snapshot, so they are fetched again after each change.
  void defaultsAndExits() {
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setSelectedWorkflow("workflow-default");
    QVERIFY(!ed.exitsShown());
    ed.clickNode("decision");
    QVERIFY(ed.exitsShown());
    auto rows = ed.exits();
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].button, QString("默认路线"));
    QCOMPARE(rows[0].target, QString("→ 拆成下一步行动"));
    QCOMPARE(rows[1].button, QString("设为默认"));
    // edgeIndex is the position in the workflow's whole edge list, not the row in exits(): the
    // second row is edge 3. setDefault() and deleteEdge() take this index.
    QCOMPARE(rows[1].edgeIndex, 3);
    ed.setDefault(3);
    rows = ed.exits();
    QVERIFY(!rows[0].isDefault);
    QVERIFY(rows[1].isDefault);
    QCOMPARE(ed.path().size(), size_t(4));
    ed.deleteEdge(3);  // the default goes and no other edge becomes default
    rows = ed.exits();
    QCOMPARE(rows.size(), size_t(1));
    QVERIFY(!rows[0].isDefault);
    // A route to a node that does not exist.
    book.connect(0, "decision", "end");
    Json w = book.workflows();
    w[0]["edges"].push_back(edge("dangling", "decision", "nowhere"));
    book.setWorkflows(w);
    ed.workflowChanged();
    // The exit is still listed, with a placeholder target, so that the user can see and delete it.
    // Drawing differs: with no target position there is no curve, and edgeCurveOf() gives an empty
    // result.
    QCOMPARE(ed.exits().back().target, QString("未知节点"));
    QVERIFY(!edgeCurveOf(book.workflow(0), book.workflow(0)["edges"].back()));
  }

  // A copy needs fresh ids for itself, its nodes and its edges, with each edge end rewritten to
  // the matching new node. As the new ids are not known beforehand, edges are compared by the
  // titles of the nodes they join.
  void duplicateRemapsIds() {
    Json w = seedWorkflow();
    // A sixth edge whose source exists and whose target does not: the source must be remapped and
    // the target left as it is.
    w["edges"].push_back(edge("edge-x", "start", "missing"));
    WorkflowBook book(Json::array({w}));
    const int row = book.duplicateWorkflow(0);
    const Json& copy = book.workflow(row);
    JCOMPARE(copy["title"], "从灵感到行动 副本");
    QVERIFY(QString::fromStdString(copy["id"].get<std::string>()).startsWith("workflow-"));
    for (size_t i = 0; i < copy["nodes"].size(); ++i) {
      QVERIFY(QString::fromStdString(copy["nodes"][i]["id"].get<std::string>()).startsWith("node-"));
      JCOMPARE(copy["nodes"][i]["title"], w["nodes"][i]["title"]);
    }
    auto titleOf = [](const Json& wf, const Json& id) {
      for (const Json& n : wf["nodes"])
        if (n["id"] == id) return qs(n["title"]);
      return QString("?");
    };
    for (size_t i = 0; i < w["edges"].size(); ++i) {
      const Json& e = copy["edges"][i];
      QVERIFY(QString::fromStdString(e["id"].get<std::string>()).startsWith("edge-"));
      QCOMPARE(titleOf(copy, e["source"]), titleOf(w, w["edges"][i]["source"]));
      // The sixth edge is left out here because titleOf() gives "?" for any unknown id, so even a
      // wrong target would compare equal. Its target is checked by value below.
      if (i < 5) QCOMPARE(titleOf(copy, e["target"]), titleOf(w, w["edges"][i]["target"]));
    }
    JCOMPARE(copy["edges"][5]["target"], "missing");  // names no node: kept
    QCOMPARE(titlesOf(copy, presentationPath(copy)), kSeedPath);
    JCOMPARE(book.workflow(0), w);  // the original is untouched
  }

  // Runs the book's operations in sequence on one book, so each check relies on the state left by
  // those before it.
  void workflowOperations() {
    WorkflowBook book(seedWorkflows());
    QCOMPARE(book.addWorkflow(), 1);
    const Json& added = book.workflow(1);
    JCOMPARE(added["title"], "新工作流 2");
    QCOMPARE(added["nodes"].size(), size_t(2));
    JCOMPARE(added["nodes"][0]["type"], "开始");
    JCOMPARE(added["nodes"][1]["note"], "在这里完成");
    JCOMPARE(added["edges"][0]["source"], added["nodes"][0]["id"]);
    JCOMPARE(added["edges"][0]["isDefault"], true);
    const std::string id = book.addNode(0, "判断");
    const Json& n = book.workflow(0)["nodes"].back();
    JCOMPARE(n["title"], "新的判断");
    JCOMPARE(n["note"], "双击编辑内容");
    JCOMPARE(n["x"], 42);
    JCOMPARE(n["y"], 68);
    // The title is trimmed first, and the ideographic space U+3000 counts as blank. An empty
    // result is refused with false and the old title stays.
    QVERIFY(!book.editNode(0, id, QStringLiteral(" \u3000"), "说明"));
    JCOMPARE(book.workflow(0)["nodes"].back()["title"], "新的判断");
    QVERIFY(book.editNode(0, id, QStringLiteral("  要不要  "), QStringLiteral(" 想一想 ")));
    JCOMPARE(book.workflow(0)["nodes"].back()["title"], "要不要");
    JCOMPARE(book.workflow(0)["nodes"].back()["note"], "想一想");
    // Deleting the current workflow makes the first current; the last leaves the empty state.
    QCOMPARE(book.deleteWorkflow(0, "workflow-default"), std::optional<std::string>(qs(added["id"]).toStdString()));
    QCOMPARE(book.deleteWorkflow(0, "anything"), std::nullopt);
    QCOMPARE(book.size(), 0);
    QCOMPARE(book.defaultSelectedId(), std::string("workflow-default"));
    book.createFirstWorkflow();
    JCOMPARE(book.workflow(0)["title"], "新工作流 1");
    QCOMPARE(workflowSubtitle(seedWorkflow()), QString("5 个节点 · 2025/5/12"));
    QCOMPARE(nodeCountLabel(seedWorkflow()), QString("5 个节点"));
    QCOMPARE(editNodeDescription(seedWorkflow()["nodes"][2]),
             QString("正在编辑「判断」节点，内容会直接显示在画布中。"));
    QCOMPARE(deleteNodeTitle(seedWorkflow()["nodes"][2]), QString("删除“值得现在做吗？”？"));
    QCOMPARE(deleteWorkflowTitle(seedWorkflow()), QString("删除工作流“从灵感到行动”？"));
  }

  void fitAndZoomLimits_data() {
    QTest::addColumn<QSizeF>("stage");
    QTest::addColumn<double>("scale");
    QTest::newRow("small stage: never below 48%") << QSizeF(400, 300) << 0.48;
    QTest::newRow("large stage: never above 100%") << QSizeF(3000, 2000) << 1.0;
    // The expected scales fit a 1400 by 900 world with 70 pixels left free on each axis, the
    // smaller ratio winning. Here (1600 - 70) / 1400 is about 1.09 and (790 - 70) / 900 is 0.8, so
    // height decides. In the next row (1050 - 70) / 1400 gives 0.7.
    QTest::newRow("height decides") << QSizeF(1600, 790) << 0.8;
    QTest::newRow("width decides") << QSizeF(1050, 900) << 0.7;
  }
  void fitAndZoomLimits() {
    QFETCH(QSizeF, stage);
    QFETCH(double, scale);
    const ViewTransform v = fitView(stage);
    QCOMPARE(v.scale, scale);
    // The world is centred even when it does not fit. On the 400 by 300 stage at 0.48 it is 672 by
    // 432, so the offsets are -136 and -66 and it overflows equally on both sides.
    QCOMPARE(v.x, (stage.width() - 1400 * scale) / 2);
    QCOMPARE(v.y, (stage.height() - 900 * scale) / 2);

    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setStageSize(stage);
    QCOMPARE(ed.view(), v);
    // Twenty steps are enough to reach the limit from any of the fitted scales. Zooming by hand
    // may go from 40% to 170%, a wider range than the 48% to 100% of fitting.
    for (int i = 0; i < 20; ++i) ed.zoomOut();
    QCOMPARE(ed.zoomPercent(), 40);
    for (int i = 0; i < 20; ++i) ed.zoomIn();
    QCOMPARE(ed.zoomPercent(), 170);
    // The stage's centre stays over the same world point.
    const QPointF centre(stage.width() / 2, stage.height() / 2);
    const QPointF world = ed.view().toWorld(centre);
    ed.zoomOut();
    QVERIFY(std::abs(ed.view().toWorld(centre).x() - world.x()) < 1e-9);
    ed.fit();
    QCOMPARE(ed.view(), v);
  }

  // Zooming must keep the world point under the pointer in place, so the offset changes along with
  // the scale. Screen (300, 400) is world (250, 437.5) at scale 0.8; at 0.72 that needs an offset
  // of (120, 85). A positive wheel delta zooms out.
  void zoomAboutAPoint() {
    const ViewTransform v{100, 50, 0.8};
    const QSizeF stage(1000, 700);
    const QPointF at(300, 400);
    const ViewTransform z = wheelZoom(v, 120, at, stage);
    QCOMPARE(z.scale, 0.8 * 0.9);
    QVERIFY(std::abs(z.toWorld(at).x() - v.toWorld(at).x()) < 1e-9);
    QVERIFY(std::abs(z.toWorld(at).y() - v.toWorld(at).y()) < 1e-9);
    QCOMPARE(wheelZoom(v, -120, at, stage).scale, 0.8 * 1.1);
    QCOMPARE(zoomAbout(v, 5, stage).scale, 1.7);
    // Before the stage has a size only the scale changes.
    QCOMPARE(zoomAbout(v, 1.2, QSizeF()), (ViewTransform{100, 50, 1.2}));
  }

  // Positions are percentages of the 1400 by 900 world, so one unit is 14 pixels across and 9
  // down. A drag keeps x within 1 to 88 and y within 5 to 94, however far the pointer goes.
  void nodeDragClamps() {
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setStageSize({1470, 970});  // scale 1, offset (35, 35)
    QCOMPARE(ed.view(), (ViewTransform{35, 35, 1}));
    QVERIFY(ed.pressNode(1, "context", {0, 0}));
    QVERIFY(!ed.panning());
    // Less the offset of 35, the pointer is at world (700, 450), and 700 / 14 and 450 / 9 are both
    // 50. Where the node was pressed plays no part.
    QVERIFY(ed.movePointer(1, {35 + 700, 35 + 450}));  // the left edge and middle jump to the pointer
    JCOMPARE(book.workflow(0)["nodes"][1]["x"], 50);
    JCOMPARE(book.workflow(0)["nodes"][1]["y"], 50);
    ed.movePointer(1, {5000, -300});
    JCOMPARE(book.workflow(0)["nodes"][1]["x"], 88);
    JCOMPARE(book.workflow(0)["nodes"][1]["y"], 5);
    ed.movePointer(1, {-20, 5000});
    JCOMPARE(book.workflow(0)["nodes"][1]["x"], 1);
    JCOMPARE(book.workflow(0)["nodes"][1]["y"], 94);
    QVERIFY(!ed.movePointer(2, {300, 300}));  // another pointer moves nothing
    ed.releasePointer(1);
    QVERIFY(!ed.movePointer(1, {300, 300}));
    QCOMPARE(dragPosition({35 + 140, 35 + 90}, ed.view()), QPointF(10, 10));
  }

  void panFollowsItsPointer() {
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setStageSize({1470, 970});
    ed.pressStage(7, {100, 100});
    ed.pressStage(8, {500, 500});  // a second pointer does not take over
    ed.movePointer(8, {900, 900});
    QCOMPARE(ed.view(), (ViewTransform{35, 35, 1}));
    // Panning adds the pointer's movement to the offset in screen pixels: 30 right and 20 up turn
    // (35, 35) into (65, 15).
    ed.movePointer(7, {130, 80});
    QCOMPARE(ed.view(), (ViewTransform{65, 15, 1}));
    ed.releasePointer(7);
    QVERIFY(!ed.panning());
    // Text of all workflows, compared again after the drag attempt during a presentation, so a
    // change to any node would show.
    const std::string before = stringify(book.workflows());
    QCOMPARE(stringify(book.workflows()), before);
    // While presenting, a press on a node pans and nodes are not dragged.
    ed.startPresentation(false);
    // False means that no node drag began, though the press still has an effect: it starts a pan
    // with this pointer.
    QVERIFY(!ed.pressNode(3, "start", {0, 0}));
    QVERIFY(ed.panning());
    ed.movePointer(3, {10, 0});
    QCOMPARE(stringify(book.workflows()), before);
  }

  void canvasModeAndEscape() {
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::make_unique<FakeTimer>());
    ed.setStageSize({800, 600});
    // The result tells whether Escape had anything to leave: false in the normal view, true when
    // it ends canvas mode.
    QVERIFY(!ed.escape());
    ed.setCanvasMode(true);
    ed.setStageSize({1920, 1080});
    QCOMPARE(ed.view(), fitView({1920, 1080}));
    QVERIFY(ed.escape());
    QVERIFY(!ed.canvasMode());
  }

  void presentationSteps() {
    auto timer = std::make_unique<FakeTimer>();
    // The editor takes ownership of the timer, so a plain pointer is kept before the move. It is
    // valid only as long as the editor lives.
    FakeTimer* t = timer.get();
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::move(timer));
    ed.setSelectedWorkflow("workflow-default");
    ed.setStageSize({1200, 800});
    ed.clickNode("context");
    Presentation& p = ed.presentation();
    p.setSpeed(800);  // "快速"
    ed.startPresentation(true);
    QVERIFY(ed.selectedNode().empty());
    QCOMPARE(ed.dotSpacing(), 30);
    QVERIFY(!ed.libraryShown());
    QCOMPARE(p.counterText(), QString("1 / 5"));
    QVERIFY(ed.nodeActive(0));
    QVERIFY(ed.nodeDimmed(1));
    QCOMPARE(p.toggleLabel(), QString("暂停"));
    // Steps count from 0 while the counter text counts from 1. Five steps need four waits: each
    // firing advances one step and starts the next wait, except the last, which reaches step 4 and
    // turns auto advance off.
    for (int i = 1; i <= 4; ++i) {
      QCOMPARE(t->starts.back(), 800);
      t->fire();
      QCOMPARE(p.step(), i);
    }
    QCOMPARE(t->starts.size(), size_t(4));  // four waits
    QVERIFY(!t->running);
    QVERIFY(!p.autoAdvance());
    QCOMPARE(p.toggleLabel(), QString("继续"));
    QCOMPARE(p.counterText(), QString("5 / 5"));
    QVERIFY(!p.canNext());
    // "继续" at the last step has no lasting effect; presenting stays on.
    p.toggleAuto();
    QVERIFY(!p.autoAdvance());
    QVERIFY(!t->running);
    QVERIFY(p.presenting());
    // Pressing a node goes to its step; one not on the path to step 0.
    Json w = book.workflows();
    // The new node is row 5 and no edge touches it, so the path keeps its five steps and the
    // presentation goes on.
    w[0]["nodes"].push_back(node("lone", "备注", "孤立"));
    book.setWorkflows(w);
    ed.workflowChanged();
    ed.clickNode("decision");
    QCOMPARE(p.step(), 2);
    ed.clickNode("lone");
    QCOMPARE(p.step(), 0);
    QVERIFY(ed.nodeDimmed(5));
    // Going back from the first step stays there; it does not wrap round to the last.
    p.previous();
    QCOMPARE(p.step(), 0);
    ed.stopPresentation();
    QVERIFY(!p.presenting());
    QCOMPARE(ed.dotSpacing(), 22);
  }

  void speedChangeRestartsTheWait() {
    auto timer = std::make_unique<FakeTimer>();
    FakeTimer* t = timer.get();
    WorkflowBook book(seedWorkflows());
    WorkflowEditor ed(book, std::move(timer));
    ed.setSelectedWorkflow("workflow-default");
    Presentation& p = ed.presentation();
    ed.startPresentation(true);
    QCOMPARE(t->starts, std::vector<int>{1500});
    t->fire();
    QCOMPARE(p.step(), 1);
    p.setSpeed(2400);
    // One wait from starting, one from the step after firing, and one from the new speed. The last
    // replaces a wait still running, so the full 2400 counts from the change.
    QCOMPARE(t->starts, (std::vector<int>{1500, 1500, 2400}));
    QVERIFY(t->running);
    QCOMPARE(p.step(), 1);  // the wait for the current step starts again
    // A change of the path length restarts it too; a move of a node does not.
    book.moveNode(0, "context", {300, 300});
    ed.workflowChanged();
    QCOMPARE(t->starts.size(), size_t(3));
    // Making edge 3 the default bypasses the action, so the path shrinks from five steps to four.
    book.setDefault(0, "decision", 3);
    ed.workflowChanged();
    QCOMPARE(t->starts.size(), size_t(4));
    // Manual steps restart it; pausing stops it.
    p.next();
    // This goes from step 1 to step 2, and step 3 is the last of the four, so there is still
    // something to wait for.
    QCOMPARE(t->starts.size(), size_t(5));
    p.toggleAuto();
    QVERIFY(!t->running);
    // Leaving the workflow ends the presentation and its timer.
    p.toggleAuto();
    QVERIFY(t->running);
    // The chosen workflow is the current one already; choosing it again ends the presentation all
    // the same.
    ed.chooseWorkflow("workflow-default");
    QVERIFY(!p.presenting());
    QVERIFY(!t->running);
  }

  // Asking for auto advance on a path with no steps must start no wait, as there is nothing to
  // advance to. The second half starts without auto advance and steps by hand.
  void emptyPathsAndManualStart() {
    auto timer = std::make_unique<FakeTimer>();
    FakeTimer* t = timer.get();
    WorkflowBook book(Json::array({flow(Json::array(), Json::array())}));
    WorkflowEditor ed(book, std::move(timer));
    ed.setSelectedWorkflow("w");
    Presentation& p = ed.presentation();
    ed.startPresentation(true);
    QCOMPARE(p.counterText(), QString("0 / 0"));
    QVERIFY(!p.canNext());
    QVERIFY(!p.canPrevious());
    QVERIFY(!p.autoAdvance());
    QVERIFY(t->starts.empty());
    ed.stopPresentation();
    WorkflowBook seed(seedWorkflows());
    WorkflowEditor manual(seed, std::make_unique<FakeTimer>());
    manual.startPresentation(false);
    QVERIFY(!manual.presentation().autoAdvance());
    manual.presentation().next();
    QCOMPARE(manual.presentation().counterText(), QString("2 / 5"));
  }

  void edgeGeometry() {
    const Json seed = seedWorkflow();
    const EdgeCurve c = *edgeCurveOf(seed, seed["edges"][0]);  // start (7, 46) to context (29, 24)
    // A curve leaves 9.5 units right of the source's x and ends at the target's x, both at the
    // node's own y. The control points lie level with their ends, offset by 0.44 of the gap: 12.5
    // * 0.44 is 5.5, just above the minimum of 5.
    QCOMPARE(c.p0, QPointF(16.5 * 14, 46 * 9));
    const double o = std::max(5.0, (29 - 16.5) * 0.44);
    QCOMPARE(c.c1, QPointF((16.5 + o) * 14, 46 * 9));
    QCOMPARE(c.c2, QPointF((29 - o) * 14, 24 * 9));
    QCOMPARE(c.p3, QPointF(29 * 14, 24 * 9));
    // Close targets keep an offset of at least 5.
    const EdgeCurve near = edgeCurve({10, 10}, {20, 30});
    // The gap is only 0.5 here, and 0.44 of it would be 0.22, so the minimum applies and c1 lies
    // at 24.5 units, or 343 pixels.
    QCOMPARE(near.c1.x(), (19.5 + 5) * 14);
    const ViewTransform v{10, 20, 0.5};
    const QPointF mid = v.toScreen(c.at(0.5));
    QVERIFY(hitsEdge(c, v, mid, 3));
    QVERIFY(hitsEdge(c, v, mid + QPointF(0, 2.5), 3));
    // The tolerance is in screen pixels, measured from the curve. The curve is steep at its
    // middle, so a point 12 pixels below is only about 5 pixels away from it, still outside the 3
    // allowed.
    QVERIFY(!hitsEdge(c, v, mid + QPointF(0, 12), 3));
    // The head ends one marker unit past the target's dot, pointing along the curve's end (to the right).
    const QPolygonF head = arrowHead(c, v, kDefaultEdgeWidth);
    // One marker unit is a tenth of four line widths. The head reaches from 9 units behind the
    // target to 1 unit past it and does not shrink with the view's scale of 0.5.
    const double k = 4 * kDefaultEdgeWidth / 10;
    const QPointF tip = v.toScreen(c.p3);
    QVERIFY(std::abs(head[1].x() - (tip.x() + k)) < 1e-9);
    QVERIFY(std::abs(head[1].y() - tip.y()) < 1e-9);
    QVERIFY(std::abs(head[0].x() - (tip.x() - 9 * k)) < 1e-9);
    QVERIFY(std::abs(head[0].y() - (tip.y() - 5 * k)) < 1e-9);
    // Edges are painted in the accent colour when default, beneath nothing else.
    QImage img(1400, 900, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      // The painter's own scope ends the painting before pixels are read. With offset 0 and scale
      // 1, world points are pixel positions.
      QPainter p(&img);
      paintEdges(p, seed, ViewTransform{0, 0, 1}, QColor("#ff0000"), QColor("#00ff00"));
    }
    const QPointF m = c.at(0.5);
    // The row above is accepted as well, because cutting the coordinates to whole pixels can land
    // just beside the thin line.
    QVERIFY(qRed(img.pixel(int(m.x()), int(m.y()))) > 0 || qRed(img.pixel(int(m.x()), int(m.y()) - 1)) > 0);
    // The other edges are dashed in the line colour.
    const EdgeCurve other = *edgeCurveOf(seed, seed["edges"][3]);
    int green = 0;
    // A single point could fall into a gap between dashes, so 41 points from 0.3 to 0.7 along the
    // curve are sampled and one green pixel is enough.
    for (int i = 0; i <= 40; ++i) {
      const QPointF q = other.at(0.3 + i * 0.01);
      green += qGreen(img.pixel(int(q.x()), int(q.y()))) > 0;
    }
    QVERIFY(green > 0);
  }

  // Foreign values: the page opens, draws and walks what is sound.
  void foreignValues() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Json nodes = Json::array({node("a", "开始", "甲", 10, 20),
                              Json{{"id", "b"}, {"type", "步骤"}, {"title", "乙"}, {"x", "左"}, {"y", 3}},
                              Json{{"id", "c"}, {"type", 7}, {"title", "丙"}, {"x", 1e308}, {"y", nan}}, 42,
                              node("d", "结束", "丁", 50, 50)});
    Json edges = Json::array({edge("1", "a", "b", true), edge("2", "b", "c", true), edge("3", "c", "ghost", true),
                              "junk", edge("4", "a", "d")});
    Json stored = Json::array(
        {flow(nodes, edges), 5, Json{{"id", "w2"}, {"title", "无节点"}, {"nodes", "不是列表"}, {"edges", nullptr}}});
    WorkflowBook book(stored);
    // Only the bare number 5 is dropped, as it is no object. The entry whose lists are not lists
    // is kept, so the third stored value becomes row 1.
    QCOMPARE(book.size(), 2);
    JCOMPARE(book.workflow(0), stored[0]);
    JCOMPARE(book.workflow(1), stored[2]);
    const Json& w = book.workflow(0);
    // The walk does not need positions: b and c are on the path though neither can be drawn. It
    // ends at c, whose only edge leads to a missing node.
    QCOMPARE(titlesOf(w, presentationPath(w)), (QStringList{"甲", "乙", "丙"}));
    QVERIFY(!nodePosition(w["nodes"][1]));
    QVERIFY(!nodePosition(w["nodes"][2]));
    QVERIFY(!edgeCurveOf(w, w["edges"][0]));  // to a node without a position
    QVERIFY(edgeCurveOf(w, w["edges"][4]));
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // No pixel is checked; the call only has to get through the text entry and the edges that have
    // no curve.
    paintEdges(p, w, ViewTransform{}, Qt::red, Qt::green);
    QVERIFY(presentationPath(book.workflow(1)).empty());
    QCOMPARE(nodeCountLabel(book.workflow(1)), QString("0 个节点"));
    // An edit makes the lists lists.
    book.addNode(1, "步骤");
    QCOMPARE(book.workflow(1)["nodes"].size(), size_t(1));
    QCOMPARE(book.connect(1, "x", "y"), WorkflowBook::Connect::NoSuchNode);
  }
};

// Generates main() for the test class. The moc file has to be included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWorkflow)
#include "test_workflow.moc"
