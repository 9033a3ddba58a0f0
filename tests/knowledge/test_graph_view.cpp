// The open relation graph: nodes and links of the notes, the layout from its
// worker, zoom by buttons and wheel, pan, the 3 px rule of a node drag,
// opening a note (after leaving full screen), and the plane that draws it.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "fake_host.h"
#include "graph_canvas.h"
#include "host_bridge.h"
#include "knowledge_fixture.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

// A host that records the full-screen switch.
class FullScreenHost : public FakeHost {
 public:
  QStringList calls;
  void setFullScreen(const QString& window, bool on) override {
    calls << QStringLiteral("%1 %2").arg(window, on ? "on" : "off");
  }
};

// Opens the graph on the seed notes with the first one current, on a stage
// of 1000 × 600.
struct OpenGraph {
  FullScreenHost host;
  HostBridge bridge{"main", &host};
  NoteGraph graph;
  explicit OpenGraph(const Json& notes = seedNotes()) {
    graph.setBridge(&bridge);
    graph.setStageSize(1000, 600);
    graph.open(notes, notes[0]["id"]);
    graph.waitForLayout();
  }
  QPointF at(int node) const { return graph.screenPosition(node); }
};

}  // namespace

class TestGraphView : public QObject {
  Q_OBJECT

 private slots:
  void seedGraph() {
    OpenGraph g;
    QVERIFY(g.graph.ready());
    QCOMPARE(g.graph.nodeCount(), 3);
    QCOMPARE(g.graph.linkCount(), 4);
    QCOMPARE(g.graph.eyebrow(), QStringLiteral("LOCAL GRAPH / 3 NOTES"));
    QCOMPARE(g.graph.currentIndex(), 0);
    QCOMPARE(g.graph.currentTitle(), QStringLiteral("个人知识系统"));
    for (int i = 0; i < 3; ++i) {
      const QPointF p = g.graph.position(i);
      QVERIFY(p.x() >= 11.36 && p.x() <= 88.64);
      QVERIFY(p.y() >= 13.88 && p.y() <= 86.12);
    }
    // The same layout each time the graph opens on the same notes.
    const QPointF first = g.graph.position(1);
    g.graph.close();
    g.graph.open(seedNotes(), Json(2));
    g.graph.waitForLayout();
    QCOMPARE(g.graph.position(1), first);
    QCOMPARE(g.graph.currentIndex(), 1);
  }

  // Buttons step by 0.15 within 0.65 … 2; the wheel by 0.1, up for a turn
  // away from the user (a negative delta), down for anything else.
  void zoom_data() {
    QTest::addColumn<QString>("steps");  // "-" "+" button, "u" "d" "0" wheel (away, towards, sideways)
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("out three times") << "---" << QStringList{"85%", "70%", "65%"};
    QTest::newRow("in to the top") << "+++++++" << QStringList{"115%", "130%", "145%", "160%", "175%", "190%", "200%"};
    QTest::newRow("wheel") << "uud0" << QStringList{"110%", "120%", "110%", "100%"};
    QTest::newRow("wheel at the bottom") << "---d" << QStringList{"85%", "70%", "65%", "65%"};
  }
  void zoom() {
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    OpenGraph g;
    QStringList seen;
    for (QChar s : steps) {
      if (s == u'-')
        g.graph.zoomOut();
      else if (s == u'+')
        g.graph.zoomIn();
      else
        g.graph.wheel(s == u'u' ? -120 : s == u'd' ? 120 : 0);
      seen << g.graph.zoomText();
    }
    QCOMPARE(seen, shown);
  }

  // A press that moves at most 3 px opens the note; more is a drag that
  // moves the node (clamped) and opens nothing. A press on the stage pans.
  void pointer_data() {
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<bool>("opens");
    QTest::newRow("still") << QPointF(0, 0) << true;
    QTest::newRow("3 px") << QPointF(3, 0) << true;
    QTest::newRow("just over 3 px") << QPointF(2.2, 2.2) << false;
    QTest::newRow("far off the stage") << QPointF(5000, -5000) << false;
  }
  void pointer() {
    QFETCH(QPointF, move);
    QFETCH(bool, opens);
    OpenGraph g;
    g.graph.zoomIn();
    QSignalSpy chosen(&g.graph, &NoteGraph::chosen);
    const QPointF start = g.at(2);
    const QPointF before = g.graph.position(2);
    g.graph.press(start.x(), start.y());
    QVERIFY(g.graph.dragging());
    g.graph.move(start.x() + move.x(), start.y() + move.y());
    g.graph.release();
    QCOMPARE(chosen.count(), opens ? 1 : 0);
    if (opens) QCOMPARE(chosen[0][0].toInt(), 2);
    const QPointF after = g.graph.position(2);
    const QPointF expected(std::clamp(before.x() + move.x() / 1000 * 100 / 1.15, 2.0, 98.0),
                           std::clamp(before.y() + move.y() / 600 * 100 / 1.15, 3.0, 97.0));
    QVERIFY(qAbs(after.x() - expected.x()) < 1e-9 && qAbs(after.y() - expected.y()) < 1e-9);
    // The dragged place lasts while the graph is open, and is gone when it opens again.
    QCOMPARE(g.graph.hasManual(2), true);
    g.graph.close();
    g.graph.open(seedNotes(), Json(1));
    g.graph.waitForLayout();
    QCOMPARE(g.graph.position(2), before);
  }

  void pan() {
    OpenGraph g;
    const QPointF node = g.at(0);
    // A point far from every node.
    QPointF empty(5, 5);
    QCOMPARE(g.graph.nodeAt(empty.x(), empty.y()), -1);
    g.graph.press(empty.x(), empty.y());
    QVERIFY(g.graph.panning());
    g.graph.move(35, 25);
    g.graph.release();
    QCOMPARE(g.graph.pan(), QPointF(30, 20));
    QCOMPARE(g.at(0), node + QPointF(30, 20));
    QCOMPARE(g.graph.nodeAt(node.x() + 30, node.y() + 20), 0);
  }

  // Full screen through the host; opening a note leaves it first.
  void fullScreen() {
    OpenGraph g;
    QSignalSpy chosen(&g.graph, &NoteGraph::chosen);
    QCOMPARE(g.graph.fullScreenTip(), QStringLiteral("全屏查看关系图"));
    g.graph.toggleFullScreen();
    QVERIFY(g.graph.fullScreen());
    QCOMPARE(g.graph.fullScreenTip(), QStringLiteral("退出全屏"));
    QObject::connect(&g.graph, &NoteGraph::chosen, [&] { QVERIFY(!g.graph.fullScreen()); });
    g.graph.openNode(1);
    QCOMPARE(g.host.calls, (QStringList{"main on", "main off"}));
    QCOMPARE(chosen.count(), 1);
    g.graph.toggleFullScreen();
    QSignalSpy closing(&g.graph, &NoteGraph::closeRequested);
    g.graph.leave();
    QCOMPARE(closing.count(), 1);
    QVERIFY(!g.graph.fullScreen());
    QCOMPARE(g.host.calls.last(), QStringLiteral("main off"));
  }

  // From the notes page: a node opens its note, keeps the reading mode and
  // closes the graph.
  void fromTheNotesPage() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    p->setReadingMode(true);
    p->openGraph();
    QVERIFY(p->graphOpen());
    p->graph()->waitForLayout();
    emit p->graph()->chosen(2);
    QVERIFY(!p->graphOpen());
    QVERIFY(!p->graph()->isOpen());
    QCOMPARE(p->title(), QStringLiteral("本周计划"));
    QVERIFY(p->readingMode());
  }

  // The plane draws every node's title, cut at 145 px with an ellipsis, and
  // a hover finds the node under the pointer.
  void plane() {
    Json notes = seedNotes();
    notes[2]["title"] = std::string(80, 'W');
    OpenGraph g(notes);
    QQuickWindow window;
    window.resize(1000, 600);
    GraphCanvas canvas(window.contentItem());
    canvas.setSize(QSizeF(1000, 600));
    canvas.setGraph(&g.graph);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.grabWindow();
    QCOMPARE(canvas.drawnTitle(0), QStringLiteral("个人知识系统"));
    QVERIFY(canvas.drawnTitle(2).endsWith(QChar(0x2026)));
    QVERIFY(canvas.drawnTitle(2).size() < 80);
    const QPointF p = g.at(1);
    QTest::mouseMove(&window, p.toPoint());
    QTRY_COMPARE(g.graph.hoveredIndex(), 1);
    QCOMPARE(g.graph.hoveredTitle(), QStringLiteral("项目构想"));
  }
};

QTEST_MAIN(TestGraphView)
#include "test_graph_view.moc"
