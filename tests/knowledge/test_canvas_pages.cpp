// The whiteboard and workflow page models on a main root: their lists change
// by row, every drag step is written, opening writes nothing, thumbnails wait
// for the end of a drag, leaving a page forgets its view state, and the
// presentation, connecting and node drags work through the page.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "canvas_fixture.h"
#include "test_support.h"

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

// What a model told its views, in order: "insert 1-1", "remove 0-0",
// "change 2-2", "reset".
struct ModelLog {
  QStringList steps;
  explicit ModelLog(QAbstractItemModel* m) {
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int b) {
      steps << QStringLiteral("insert %1-%2").arg(a).arg(b);
    });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) {
      steps << QStringLiteral("remove %1-%2").arg(a).arg(b);
    });
    QObject::connect(m, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
      steps << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
    });
    QObject::connect(m, &QAbstractItemModel::modelReset, [this] { steps << QStringLiteral("reset"); });
  }
  QStringList take() { return std::exchange(steps, {}); }
};

QString roleText(const QAbstractItemModel* m, int row, const char* role) {
  const QHash<int, QByteArray> names = m->roleNames();
  return m->data(m->index(row, 0), names.key(role)).toString();
}

// Draws one element with a drawing tool from `a` to `b`.
void draw(BoardPageModel* p, BoardTool tool, QPointF a, QPointF b) {
  p->setTool(int(tool));
  p->press(a);
  p->move((a + b) / 2);
  p->move(b);
  p->release();
}

const Json& boardElements(const Json& boards, int row = 0) { return boards[size_t(row)]["elements"]; }

}  // namespace

class TestCanvasPages : public QObject {
  Q_OBJECT
  FixedClock clock_{at8(2025, 5, 12, 9, 0), QTimeZone(8 * 3600)};
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void initTestCase() { scoped_ = std::make_unique<ScopedClock>(clock_); }

  // Each operation of the boards list reaches the list's views as the rows
  // it changed, never as a reset.
  void boardListChangesByRow() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    QAbstractItemModelTester tester(p->boards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelLog log(p->boards());
    p->open();
    QCOMPARE(log.take(), QStringList{"insert 0-0"});
    QCOMPARE(roleText(p->boards(), 0, "title"), QStringLiteral("想法草稿 01"));
    QCOMPARE(roleText(p->boards(), 0, "subtitle"), QStringLiteral("0 个元素 · 2025/5/12"));

    struct Step {
      const char* what;
      std::function<void()> run;
      QStringList expected;
    };
    const std::vector<Step> steps = {
        {"new board", [&] { p->newBoard(); }, {"change 0-0", "insert 1-1"}},
        {"choose the first", [&] { p->chooseBoard(0); }, {"change 0-1"}},
        {"copy the first", [&] { p->copyBoard(0); }, {"change 0-0", "insert 2-2"}},
        {"draw on the copy",
         [&] {
           draw(p, BoardTool::Rect, {10, 10}, {50, 40});
         },
         {"change 2-2"}},
        {"delete the middle one",
         [&] {
           p->askDelete(1);
           p->confirmDelete();
         },
         {"remove 1-1"}},
        {"rename the current", [&] { p->renameBoard(QStringLiteral("新名字")); }, {"change 1-1"}},
    };
    for (const Step& s : steps) {
      s.run();
      QCOMPARE(log.take(), s.expected);
      Q_UNUSED(s.what);
    }
    QCOMPARE(p->boards()->count(), 2);
    QCOMPARE(roleText(p->boards(), 1, "title"), QStringLiteral("新名字"));
    QCOMPARE(roleText(p->boards(), 1, "subtitle"), QStringLiteral("1 个元素 · 2025/5/12"));
    QVERIFY(p->boards()->value(1, "current").toBool());
    p->flush();
    const Json stored = f.stored("lunobe-boards-v2");
    QCOMPARE(stored.size(), size_t(2));
    JCOMPARE(stored[1]["title"], "新名字");
    JCOMPARE(f.stored("lunobe-selected-board"), stored[1]["id"]);
  }

  // A move drag writes the boards area on every move (the writer builds the
  // value on its own thread and hands it back), each with the element where
  // the pointer is.
  void moveDragWritesEveryMove() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    draw(p, BoardTool::Rect, {100, 100}, {200, 160});
    p->flush();
    QSignalSpy writes(p, &BoardPageModel::written);
    p->setTool(int(BoardTool::Select));
    p->press({150, 130});
    QVERIFY(p->hasSelection());
    for (int i = 1; i <= 3; ++i) {
      p->move({150.0 + 10 * i, 130.0 + 5 * i});
      QTRY_COMPARE(writes.count(), i);
      const Json e = boardElements(f.stored("lunobe-boards-v2"))[0];
      JCOMPARE(e["x"], 100 + 10 * i);
      JCOMPARE(e["y"], 100 + 5 * i);
    }
    p->release();
    QCOMPARE(p->undoDepth(), 2);  // the drawing and the press
  }

  // Opening the page on stored boards with foreign values shows what is
  // sound and writes nothing until the user edits.
  void openingWritesNothing() {
    const std::string foreign =
        R"([{"id":"b1","title":"外来","elements":[{"id":"e1","type":"rect","x":1e308,"y":5,"width":10,"height":10},)"
        R"({"id":"e2","type":"path","x":5,"y":5,"points":[{"x":"a","y":1},{"x":10,"y":12},{"x":30,"y":40}]},)"
        R"({"id":"e3","type":"star","x":1,"y":1},"not an element"],"extra":{"kept":true}},)"
        R"({"id":"b2","title":7,"elements":"nope","updatedAt":"never"}])";
    CanvasFixture f([&](Store& s) { s.writeText("lunobe-boards-v2", foreign, &s); });
    BoardPageModel* p = f.boards();
    const auto before = f.store.text("lunobe-boards-v2");
    QVERIFY(before);
    p->open();
    QCOMPARE(p->boards()->count(), 2);
    QCOMPARE(roleText(p->boards(), 1, "title"), QStringLiteral("7"));
    QCOMPARE(roleText(p->boards(), 1, "subtitle"), QStringLiteral("0 个元素"));
    QVERIFY(!p->frame().isNull());
    p->chooseBoard(1);
    p->chooseBoard(0);
    p->zoomIn();
    p->close();
    settle();
    QCOMPARE(f.store.text("lunobe-boards-v2"), before);
    // An edit writes the list, keeping what it does not understand.
    p->open();
    draw(p, BoardTool::Arrow, {10, 10}, {40, 40});
    p->flush();
    const Json stored = f.stored("lunobe-boards-v2");
    JCOMPARE(stored[0]["extra"]["kept"], true);
    QCOMPARE(stored[0]["elements"].size(), size_t(5));
    JCOMPARE(stored[0]["elements"][3], "not an element");
    JCOMPARE(stored[1]["elements"], "nope");
  }

  // During a drag the current board's thumbnail is not painted on every
  // move; the release paints it with the final picture.
  void thumbnailWaitsForTheDragToEnd() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    draw(p, BoardTool::Rect, {100, 100}, {600, 500});
    auto thumb = [&] { return p->boards()->value(0, "thumbnail").value<QImage>(); };
    const QImage drawn = thumb();
    QCOMPARE(drawn.size(), QSize(120, 72));
    QCOMPARE(drawn, paintThumbnail(p->book().board(0).elements));
    p->setTool(int(BoardTool::Select));
    p->press({300, 300});
    for (int i = 1; i <= 5; ++i) {
      p->move({300.0 + 40 * i, 300.0});
      QCOMPARE(thumb().cacheKey(), drawn.cacheKey());
    }
    p->release();
    QVERIFY(thumb().cacheKey() != drawn.cacheKey());
    QCOMPARE(thumb(), paintThumbnail(p->book().board(0).elements));
    QVERIFY(thumb() != drawn);
  }

  // Leaving the page and coming back forgets every history, the tool and
  // the zoom; the boards stay.
  void leavingForgetsTheViewState() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    draw(p, BoardTool::Ellipse, {100, 100}, {300, 200});
    p->newBoard();
    draw(p, BoardTool::Pen, {10, 10}, {90, 90});
    p->zoomIn();
    p->undo();
    QCOMPARE(p->redoDepth(), 1);
    p->close();
    p->open();
    QCOMPARE(p->tool(), int(BoardTool::Select));
    QCOMPARE(p->zoomLabel(), QStringLiteral("100%"));
    QCOMPARE(p->undoDepth(), 0);
    QCOMPARE(p->redoDepth(), 0);
    p->chooseBoard(0);
    QCOMPARE(p->undoDepth(), 0);
    QCOMPARE(p->book().board(0).elements.size(), size_t(1));
  }

  // The delete confirmation names the board; deleting the only board shows
  // the empty state, from which "创建白板" makes "新白板".
  void deleteDownToTheEmptyState() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    p->newBoard();  // current
    const QString current = roleText(p->boards(), 1, "boardId");
    p->askDelete(0);
    QVERIFY(p->deleteDialogOpen());
    QCOMPARE(p->deleteTitle(), QStringLiteral("删除白板“想法草稿 01”？"));
    p->confirmDelete();
    QVERIFY(!p->deleteDialogOpen());
    QCOMPARE(roleText(p->boards(), 0, "boardId"), current);  // a board that was not current went
    QCOMPARE(p->title(), QStringLiteral("新白板 2"));
    p->askDelete(0);
    p->cancelDelete();
    QCOMPARE(p->boards()->count(), 1);
    p->askDelete(0);
    p->confirmDelete();
    QVERIFY(p->empty());
    QCOMPARE(p->boards()->count(), 0);
    p->createFirstBoard();
    QCOMPARE(p->title(), QStringLiteral("新白板"));
    p->newBoard();
    QCOMPARE(p->title(), QStringLiteral("新白板 2"));
    p->flush();
    QCOMPARE(f.stored("lunobe-boards-v2").size(), size_t(2));
  }

  // The text tool opens the dialog at the pressed point; a blank answer adds
  // nothing, a real one adds the trimmed text there.
  void textDialog() {
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    p->setTool(int(BoardTool::Text));
    p->press({321, 222});
    p->release();
    QVERIFY(p->textDialogOpen());
    p->submitText(QStringLiteral("   "));
    QVERIFY(!p->textDialogOpen());
    QCOMPARE(p->undoDepth(), 0);
    p->press({321, 222});
    p->release();
    p->cancelText();
    QVERIFY(!p->textDialogOpen());
    p->press({321, 222});
    p->release();
    p->submitText(QStringLiteral("  想法  "));
    p->flush();
    const Json e = boardElements(f.stored("lunobe-boards-v2"))[0];
    JCOMPARE(e["type"], "text");
    JCOMPARE(e["text"], "想法");
    JCOMPARE(e["x"], 321);
    JCOMPARE(e["y"], 222);
  }

  // The export lands in Downloads under the safe name, and the page says where.
  void exportSaysWhereItWent() {
    QTemporaryDir home;
    qputenv("LUNOBE_HOME", home.path().toUtf8());
    CanvasFixture f;
    BoardPageModel* p = f.boards();
    p->open();
    p->renameBoard(QStringLiteral("计划/下周?"));
    draw(p, BoardTool::Rect, {100, 100}, {300, 200});
    p->exportPng();
    const QString path = QDir(home.path()).filePath(QStringLiteral("Downloads/计划-下周-.png"));
    QCOMPARE(p->lastExportPath(), path);
    QCOMPARE(p->exportNote(), QStringLiteral("已导出到 ") + QDir::toNativeSeparators(path));
    QImage saved(path);
    QCOMPARE(saved.size(), QSize(1200, 720));
    p->exportPng();
    QVERIFY(p->lastExportPath().endsWith(QStringLiteral("计划-下周- (1).png")));
    qunsetenv("LUNOBE_HOME");
  }

  // ---------------------------------------------------------------- workflows

  // "一键演示" on the seed at "快速" walks the five nodes with four waits,
  // the node shown active and every other dimmed, then stops advancing.
  void presentationThroughThePage() {
    CanvasFixture f;
    auto timer = std::make_unique<ManualTimer>();
    auto state = timer->s;
    WorkflowPageModel p(f.root.get(), std::move(timer));
    p.open();
    p.setStageSize(1000, 700);
    p.setSpeed(800);
    p.startPresentation(true);
    QCOMPARE(p.counterText(), QStringLiteral("1 / 5"));
    QVERIFY(!p.libraryShown());
    QCOMPARE(p.dotSpacing(), 30);
    // The active node's title; every other node is dimmed.
    auto activeTitles = [&] {
      QStringList active;
      int dimmed = 0;
      for (const NodeRow& r : p.nodes()->rows()) {
        if (r.active) active << r.title;
        dimmed += r.dimmed;
      }
      if (dimmed != p.nodes()->count() - 1) active << QStringLiteral("(%1 dimmed)").arg(dimmed);
      return active;
    };
    QCOMPARE(activeTitles(), QStringList{"捕捉一个想法"});
    int waits = 0;
    while (state->running) {
      QCOMPARE(state->ms, 800);
      ++waits;
      state->fired();
    }
    QCOMPARE(waits, 4);
    QCOMPARE(p.counterText(), QStringLiteral("5 / 5"));
    QCOMPARE(activeTitles(), QStringList{"进入待办"});
    QVERIFY(!p.autoAdvance());
    QCOMPARE(p.toggleLabel(), QStringLiteral("继续"));
    // Leaving the page ends the presentation and its wait.
    p.previous();
    p.toggleAuto();
    QVERIFY(state->running);
    p.close();
    QVERIFY(!state->running);
    p.open();
    QVERIFY(!p.presenting());
  }

  // Connecting through the page: the first edge of a node is its default
  // route, shown in the exits panel; the area is written.
  void connectingThroughThePage() {
    CanvasFixture f;
    WorkflowPageModel* p = f.workflows();
    p->open();
    p->addWorkflow();
    QCOMPARE(p->title(), QStringLiteral("新工作流 2"));
    p->addNode(1);  // 步骤
    const auto& rows = p->nodes()->rows();
    QCOMPARE(rows.size(), size_t(3));
    const QString start = rows[0].nodeKey, end = rows[1].nodeKey, step = rows[2].nodeKey;
    QCOMPARE(rows[2].title, QStringLiteral("新的步骤"));
    p->clickNode(step);
    QVERIFY(p->nodeToolsShown());
    QVERIFY(!p->exitsShown());
    p->toggleConnect();
    QVERIFY(p->connecting());
    QVERIFY(p->nodes()->rows()[2].source);
    p->clickNode(end);
    QVERIFY(!p->connecting());
    QVERIFY(p->exitsShown());
    QCOMPARE(p->exitsTitle(), QStringLiteral("“新的步骤”的出口"));
    QCOMPARE(p->exits()->count(), 1);
    QCOMPARE(roleText(p->exits(), 0, "button"), QStringLiteral("默认路线"));
    QCOMPARE(roleText(p->exits(), 0, "target"), QStringLiteral("→ 结束"));
    // The same target again adds nothing and leaves connect mode.
    p->toggleConnect();
    p->clickNode(end);
    QVERIFY(!p->connecting());
    QCOMPARE(p->exits()->count(), 1);
    const Json stored = f.stored("lunobe-workflows-v2");
    const Json& edges = stored[1]["edges"];
    QCOMPARE(edges.size(), size_t(2));
    JCOMPARE(edges[1]["source"], ss(step));
    JCOMPARE(edges[1]["target"], ss(end));
    JCOMPARE(edges[1]["isDefault"], true);
    Q_UNUSED(start);
  }

  // The stage keeps the cards in a layer only once there are many of them,
  // and forgets it when they go.
  void worldCachedWithManyNodes() {
    CanvasFixture f;
    WorkflowPageModel* p = f.workflows();
    p->open();
    QSignalSpy changed(p, &WorkflowPageModel::workflowChanged);
    QVERIFY(!p->worldCached());
    while (p->nodes()->size() <= kCachedWorldNodes) {
      QVERIFY(!p->worldCached());
      p->addNode(1);
    }
    QVERIFY(p->worldCached());
    QVERIFY(changed.count() > 0);
    p->clickNode(p->nodes()->rows().back().nodeKey);
    p->askDeleteSelected();
    p->confirmDeleteNode();
    QVERIFY(!p->worldCached());
    p->close();
    QVERIFY(!p->worldCached());
  }

  // A node drag writes on every move and stops at the clamps.
  void nodeDragWritesAndClamps() {
    CanvasFixture f;
    WorkflowPageModel* p = f.workflows();
    p->open();
    p->setStageSize(1000, 700);
    const NodeRow first = p->nodes()->rows()[0];
    QVERIFY(p->pressNode(0, first.nodeKey, 100, 100));
    const ViewTransform v = p->editor().view();
    const std::vector<std::pair<QPointF, QPointF>> moves = {
        {v.toScreen({700, 450}), {50, 50}},   // the middle of the world
        {v.toScreen({5000, 450}), {88, 50}},  // far right
        {v.toScreen({700, -300}), {50, 5}},   // above the top
    };
    for (const auto& [screen, pct] : moves) {
      p->movePointer(0, screen.x(), screen.y());
      const Json node = f.stored("lunobe-workflows-v2")[0]["nodes"][0];
      QCOMPARE(node["x"].get<double>(), pct.x());
      QCOMPARE(node["y"].get<double>(), pct.y());
    }
    p->releasePointer(0);
    p->clickNode(first.nodeKey);
    QVERIFY(p->nodes()->rows()[0].selected);
  }

  // The workflows list and the nodes change by row.
  void workflowListsChangeByRow() {
    CanvasFixture f;
    WorkflowPageModel* p = f.workflows();
    QAbstractItemModelTester lists(p->workflows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester nodes(p->nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester exits(p->exits(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    p->open();
    ModelLog listLog(p->workflows()), nodeLog(p->nodes());
    p->addNode(3);
    QCOMPARE(nodeLog.take(), QStringList{"insert 5-5"});
    QCOMPARE(listLog.take(), QStringList{"change 0-0"});
    QCOMPARE(roleText(p->workflows(), 0, "subtitle"), QStringLiteral("6 个节点 · 2025/5/12"));
    p->clickNode(p->nodes()->rows()[5].nodeKey);
    QCOMPARE(nodeLog.take(), QStringList{"change 5-5"});
    p->askDeleteSelected();
    QCOMPARE(p->deleteNodeTitle(), QStringLiteral("删除“新的备注”？"));
    p->confirmDeleteNode();
    QCOMPARE(nodeLog.take(), QStringList{"remove 5-5"});
    p->duplicateWorkflow(0);
    QCOMPARE(listLog.take().last(), QStringLiteral("insert 1-1"));
    QCOMPARE(p->title(), QStringLiteral("从灵感到行动 副本"));
    p->askDeleteWorkflow(1);
    QCOMPARE(p->deleteWorkflowTitle(), QStringLiteral("删除工作流“从灵感到行动 副本”？"));
    p->confirmDeleteWorkflow();
    QCOMPARE(listLog.take(), (QStringList{"remove 1-1", "change 0-0"}));
    QCOMPARE(p->title(), QStringLiteral("从灵感到行动"));
  }

  // The edit dialog keeps a blank title open and saves a trimmed one.
  void editNodeDialog() {
    CanvasFixture f;
    WorkflowPageModel* p = f.workflows();
    p->open();
    const QString key = p->nodes()->rows()[0].nodeKey;
    p->editNode(key);
    QVERIFY(p->editDialogOpen());
    QCOMPARE(p->editTitle(), QStringLiteral("捕捉一个想法"));
    QCOMPARE(p->editDescription(), QStringLiteral("正在编辑「开始」节点，内容会直接显示在画布中。"));
    QVERIFY(!p->submitEdit(QStringLiteral("  "), QStringLiteral("x")));
    QVERIFY(p->editDialogOpen());
    QVERIFY(p->submitEdit(QStringLiteral(" 新标题 "), QStringLiteral(" 说明 ")));
    QVERIFY(!p->editDialogOpen());
    QCOMPARE(p->nodes()->rows()[0].title, QStringLiteral("新标题"));
    JCOMPARE(f.stored("lunobe-workflows-v2")[0]["nodes"][0]["note"], "说明");
    // Not while presenting.
    p->startPresentation(false);
    p->editNode(key);
    QVERIFY(!p->editDialogOpen());
  }
};

QTEST_MAIN(TestCanvasPages)
#include "test_canvas_pages.moc"
