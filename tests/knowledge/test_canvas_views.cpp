// The whiteboard and workflow views on their page models: the typed seam, the
// accessibility tree (texts, names, states, presses through the interface),
// and real pointer events: a mouse and a finger draw on the canvas, a node is
// dragged, the stage pans and zooms.
#include <QAccessible>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

#include "canvas_fixture.h"
#include "page_registry.h"
#include "test_support.h"

// These macros reference the static QML plugins by name, so the linker keeps them and their types
// can be found when a view is loaded.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

// Which initial properties a seams row hands to the view. It travels through the data table as an
// int and is cast back in the test.
enum class Given { Registered, Nothing, WrongType };

// A snapshot of one accessible element. Name, state and actions are copied when the tree is walked
// and go stale after a press, while iface stays a live, borrowed pointer to the real element.
struct Node {
  QAccessible::Role role;
  QString name;
  QAccessible::State state;
  QStringList actions;
  QAccessibleInterface* iface;
};

// Collects elements depth first, parents before children. An invisible element is dropped with its
// whole subtree, which is what lets a test assert that something hidden cannot be found.
void walk(QAccessibleInterface* iface, QList<Node>& out) {
  if (!iface || !iface->isValid() || iface->state().invisible) return;
  Node n{iface->role(), iface->text(QAccessible::Name), iface->state(), {}, iface};
  if (QAccessibleActionInterface* a = iface->actionInterface()) n.actions = a->actionNames();
  out << n;
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), out);
}

// Pending events run first, so the snapshot reflects what earlier presses and model changes have
// queued.
QList<Node> tree(QWindow* w) {
  QCoreApplication::processEvents();
  QList<Node> out;
  walk(QAccessible::queryAccessibleInterface(w), out);
  return out;
}

// Prints one line per element for failure messages, such as "0x2b 矩形 [checked]" for the checked
// rectangle button. The role is filled in by its own arg call because it needs base 16; the
// strings follow in a single call, so a percent sign in a name is not taken for a placeholder.
QString dump(const QList<Node>& nodes) {
  QString s;
  for (const Node& n : nodes)
    s += QStringLiteral("0x%1 %2%3%4\n")
             .arg(n.role, 0, 16)
             .arg(n.name, n.state.checked ? QStringLiteral(" [checked]") : QString(),
                  n.state.selected ? QStringLiteral(" [selected]") : QString());
  return s;
}

// Returns the first exact match in walk order, or null. The pointer leads into the given list, so
// it dies when that list is reassigned; with a temporary tree it lasts until the end of the full
// expression, long enough for press(find(tree(...))).
const Node* find(const QList<Node>& nodes, QAccessible::Role role, const QString& name) {
  for (const Node& n : nodes)
    if (n.role == role && n.name == name) return &n;
  return nullptr;
}

// Takes null so that a failed find can be passed straight in: the result is false and the
// surrounding QVERIFY fails instead of crashing. Events are processed after the action so its
// consequences are in place on return.
bool press(const Node* n) {
  if (!n || !n->actions.contains(QAccessibleActionInterface::pressAction())) return false;
  n->iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  return true;
}

// One wanted element. The name is a UTF-8 literal and must be converted with fromUtf8 before it is
// compared.
struct Expect {
  QAccessible::Role role;
  const char* name;
};

// Looks up an item by objectName anywhere below the root object, and gives null if there is none.
QQuickItem* child(QQuickView& v, const char* name) { return v.rootObject()->findChild<QQuickItem*>(name); }

}  // namespace

// The tests share one engine and one fixed clock, but build a fresh fixture and view for
// themselves. Within a test the fixture is declared before the view, so the view and its bindings
// are destroyed while the models still exist.
class TestCanvasViews : public QObject {
  Q_OBJECT
  FixedClock clock_{at8(2025, 5, 12, 9, 0), QTimeZone(8 * 3600)};
  // Installed in initTestCase and declared after clock_, so it is destroyed before the clock it
  // was built on. The fixed day, 12 May 2025, is the 2025/5/12 in the expected element names.
  std::unique_ptr<ScopedClock> scoped_;
  // Shared by the views and the bare components, so the import path needs to be added once. Views
  // are locals of the tests and therefore go before the engine does.
  QQmlEngine engine_;
  // Not shown; it gives the items created in seams a window to sit in.
  QQuickWindow window_;

  // Opens a view on the given model and returns it once the window is exposed, or null if loading
  // or exposure fails. Callers must check the result before using it.
  std::unique_ptr<QQuickView> show(const char* id, QObject* model, QSize size = {1100, 740}) {
    auto view = std::make_unique<QQuickView>(&engine_, nullptr);
    // The root item follows the window size, which canvasModeAndEscape relies on when it compares
    // the stage with the window.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Must come before setSource: the model is a required property and has to be supplied while
    // the root object is being created.
    view->setInitialProperties({{"model", QVariant::fromValue(model)}});
    view->resize(size);
    view->setSource(PageRegistry().viewFor(QString::fromLatin1(id)));
    if (view->status() != QQuickView::Ready) return nullptr;
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) return nullptr;
    return view;
  }

  // Stops at the first wanted entry that is missing and prints the whole tree beside it, so a
  // changed label can be read off the message.
  static void expectAll(const QList<Node>& nodes, std::initializer_list<Expect> wanted) {
    for (const Expect& e : wanted)
      QVERIFY2(
          find(nodes, e.role, QString::fromUtf8(e.name)),
          qPrintable(
              QStringLiteral("no 0x%1 \"%2\" in\n%3").arg(e.role, 0, 16).arg(QString::fromUtf8(e.name), dump(nodes))));
    // Every button says what it is.
    for (const Node& n : nodes)
      if (n.role == QAccessible::Button) QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(dump(nodes)));
  }

 private slots:
  // Qt Test runs this once before the tests. The import path has to be known before the first view
  // loads, and accessibility is switched on explicitly because no screen reader is there to do it.
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    QAccessible::setActive(true);
    defineCanvas();
  }

  // Three rows for each of the two pages, six in all. An empty error means the view must load
  // without a single warning; otherwise the text must appear among the messages.
  void seams_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("error");
    for (const char* id : {"whiteboard", "workflow"}) {
      QTest::addRow("%s as registered", id) << id << int(Given::Registered) << "";
      QTest::addRow("%s without its model", id)
          << id << int(Given::Nothing) << "Required property model was not initialized";
      QTest::addRow("%s with the other page's model", id)
          << id << int(Given::WrongType) << "Could not set initial property model";
    }
  }

  // Each view loads with what the registry gives it, and refuses to load
  // without it or with the other page's model.
  void seams() {
    QFETCH(QString, id);
    QFETCH(int, given);
    QFETCH(QString, error);
    CanvasFixture f;
    const QUrl url = PageRegistry().viewFor(id);
    QVERIFY(!url.isEmpty());
    QVariantMap props;
    if (Given(given) != Given::Nothing) props = PageRegistry().propertiesFor(id, f.root.get());
    // Replaces just the model and keeps whatever else the registry supplied, so the type of the
    // model is the sole thing wrong in this row.
    if (Given(given) == Given::WrongType)
      props[QStringLiteral("model")] =
          id == QLatin1String("whiteboard") ? QVariant::fromValue(f.workflows()) : QVariant::fromValue(f.boards());
    QStringList seen;
    // A message handler is a plain function pointer, so the lambda cannot capture seen. The static
    // pointer carries it in and is set again for every row.
    static QStringList* sink = nullptr;
    sink = &seen;
    auto previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
      if (t == QtWarningMsg || t == QtCriticalMsg) *sink << m;
    });
    QQmlComponent c(&engine_, url);
    std::unique_ptr<QObject> view(c.createWithInitialProperties(props));
    // Restored before any check: a failing QVERIFY leaves the function, and a handler still
    // installed would then write through a pointer to the destroyed list.
    qInstallMessageHandler(previous);
    // Component errors and logged warnings are joined, so the check does not depend on which way
    // the engine reports a problem.
    const QString errors = c.errorString() + seen.join('\n');
    if (error.isEmpty()) {
      QVERIFY2(view && errors.isEmpty(), qPrintable(errors));
      qobject_cast<QQuickItem*>(view.get())->setParentItem(window_.contentItem());
    } else {
      QVERIFY2(errors.contains(error), qPrintable(errors));
    }
  }

  // The whiteboard read out: its texts, the tools with the current one
  // checked, the list with the current board selected; presses through the
  // interface act as clicks.
  void whiteboardAccessibility() {
    CanvasFixture f;
    auto view = show("whiteboard", f.boards());
    QVERIFY(view);
    // The presses below change states and names, so the tree is taken again wherever a later check
    // depends on the new ones.
    QList<Node> nodes = tree(view.get());
    expectAll(nodes, {{QAccessible::StaticText, "WHITEBOARDS"},
                      {QAccessible::Heading, "我的白板"},
                      {QAccessible::StaticText, "OBJECT CANVAS"},
                      {QAccessible::EditableText, "想法草稿 01"},
                      {QAccessible::StaticText, "自动保存"},
                      {QAccessible::Button, "导出 PNG"},
                      {QAccessible::Button, "选择"},
                      {QAccessible::Button, "画笔"},
                      {QAccessible::Button, "文字"},
                      {QAccessible::Button, "箭头"},
                      {QAccessible::Button, "矩形"},
                      {QAccessible::Button, "圆形"},
                      {QAccessible::Button, "橡皮"},
                      {QAccessible::Button, "撤销"},
                      {QAccessible::Button, "重做"},
                      {QAccessible::Button, "复制"},
                      {QAccessible::Button, "删除"},
                      {QAccessible::StaticText, "100%"},
                      {QAccessible::Button, "想法草稿 01 0 个元素 · 2025/5/12"}});
    QVERIFY(find(nodes, QAccessible::Button, "选择")->state.checked);
    QVERIFY(!find(nodes, QAccessible::Button, "矩形")->state.checked);
    QVERIFY(find(nodes, QAccessible::Button, "想法草稿 01 0 个元素 · 2025/5/12")->state.selected);
    // Nothing is selected on the empty board, so the button for deleting a selected element must
    // be absent.
    QVERIFY(!find(nodes, QAccessible::Button, "删除选中元素"));

    QVERIFY(press(find(nodes, QAccessible::Button, "矩形")));
    QCOMPARE(f.boards()->tool(), int(BoardTool::Rect));
    nodes = tree(view.get());
    QVERIFY(find(nodes, QAccessible::Button, "矩形")->state.checked);
    QVERIFY(press(find(nodes, QAccessible::Button, "＋")));
    QCOMPARE(f.boards()->zoomLabel(), QStringLiteral("110%"));
    // The snapshot from before the zoom still serves here, because press goes through the live
    // interface and the button's name has not changed.
    QVERIFY(press(find(nodes, QAccessible::Button, "复制")));
    QCOMPARE(f.boards()->boards()->count(), 2);
    nodes = tree(view.get());
    // Copying also makes the copy the current board, which is why the original has to be pressed
    // to get back to it.
    QVERIFY(find(nodes, QAccessible::Button, "想法草稿 01 副本 0 个元素 · 2025/5/12")->state.selected);
    QVERIFY(press(find(nodes, QAccessible::Button, "想法草稿 01 0 个元素 · 2025/5/12")));
    QCOMPARE(f.boards()->title(), QStringLiteral("想法草稿 01"));
    // Deleting asks first: the press opens the dialog, and cancelling it leaves the board in
    // place.
    QVERIFY(press(find(nodes, QAccessible::Button, "删除")));
    QVERIFY(f.boards()->deleteDialogOpen());
    f.boards()->cancelDelete();
  }

  // The workflow page read out, and a presentation run through it.
  void workflowAccessibility() {
    CanvasFixture f;
    auto view = show("workflow", f.workflows());
    QVERIFY(view);
    QList<Node> nodes = tree(view.get());
    expectAll(nodes, {{QAccessible::StaticText, "WORKFLOWS"},
                      {QAccessible::Heading, "我的工作流"},
                      {QAccessible::StaticText, "VISUAL AUTOMATION"},
                      {QAccessible::StaticText, "5 个节点"},
                      {QAccessible::Button, "手动演示"},
                      {QAccessible::Button, "一键演示"},
                      {QAccessible::Button, "只全屏画布"},
                      {QAccessible::StaticText, "NODE LIBRARY"},
                      {QAccessible::Heading, "节点库"},
                      {QAccessible::Button, "＋ 开始 触发入口"},
                      {QAccessible::Button, "＋ 结束 流程出口"},
                      {QAccessible::Button, "开始 捕捉一个想法 不评判，先记录"},
                      {QAccessible::Button, "缩小"},
                      {QAccessible::Button, "适应画布"},
                      {QAccessible::Button, "放大"},
                      {QAccessible::StaticText, "拖动空白处平移 · 滚轮缩放整张画布"},
                      {QAccessible::Button, "从灵感到行动 5 个节点 · 2025/5/12"}});
    // Selecting a node shows its tools and exits.
    QVERIFY(press(find(nodes, QAccessible::Button, "判断 值得现在做吗？ 成本与价值")));
    // Taken again because the node's tools and its list of exits appear with the selection.
    nodes = tree(view.get());
    expectAll(nodes, {{QAccessible::Button, "连接"},
                      {QAccessible::Button, "编辑"},
                      {QAccessible::Button, "删除"},
                      {QAccessible::Heading, "“值得现在做吗？”的出口"},
                      {QAccessible::Button, "默认路线"},
                      {QAccessible::StaticText, "→ 拆成下一步行动"},
                      {QAccessible::Button, "设为默认"},
                      {QAccessible::StaticText, "→ 进入待办"},
                      {QAccessible::Button, "删除连线"}});
    QVERIFY(find(nodes, QAccessible::Button, "默认路线")->state.checked);
    QVERIFY(press(find(nodes, QAccessible::Button, "设为默认")));
    // Making the other exit the default reroutes the path, which now holds four nodes of the five.
    // The next line checks that the choice reached the stored workflow too, not just the editor.
    QCOMPARE(f.workflows()->editor().path().size(), size_t(4));
    JCOMPARE(f.stored("lunobe-workflows-v2")[0]["edges"][3]["isDefault"], true);
    nodes = tree(view.get());
    QVERIFY(press(find(nodes, QAccessible::Button, "连接")));
    QVERIFY(f.workflows()->connecting());
    nodes = tree(view.get());
    // The same tool now goes by another name, so connecting can be called off from where it was
    // started.
    QVERIFY(find(nodes, QAccessible::Button, "取消连接"));
    QVERIFY(press(find(nodes, QAccessible::Button, "取消连接")));
    QVERIFY(!f.workflows()->connecting());

    QVERIFY(press(find(nodes, QAccessible::Button, "手动演示")));
    QVERIFY(f.workflows()->presenting());
    nodes = tree(view.get());
    expectAll(nodes, {{QAccessible::Button, "退出演示"},
                      {QAccessible::Button, "继续"},
                      {QAccessible::StaticText, "1 / 4"},
                      {QAccessible::Button, "慢速"},
                      {QAccessible::Button, "正常"},
                      {QAccessible::Button, "快速"}});
    // The node library leaves the accessibility tree while a presentation runs.
    QVERIFY(!find(nodes, QAccessible::Heading, "节点库"));
    QVERIFY(find(nodes, QAccessible::Button, "正常")->state.checked);
    // Starting at step 1 of 4, three presses reach the last step. The tree is read anew for each
    // press because the page changes with the step.
    for (int i = 0; i < 3; ++i) QVERIFY(press(find(tree(view.get()), QAccessible::Button, "下一步")));
    QVERIFY(find(tree(view.get()), QAccessible::StaticText, "4 / 4"));
    QVERIFY(press(find(tree(view.get()), QAccessible::Button, "退出演示")));
    QVERIFY(!f.workflows()->presenting());
  }

  // A mouse drag with the rectangle tool and a finger drawing with the pen
  // land on the board where the pointer was, in canvas units.
  void drawingWithMouseAndTouch() {
    CanvasFixture f;
    auto view = show("whiteboard", f.boards());
    QVERIFY(view);
    auto* canvas = qobject_cast<BoardCanvas*>(child(*view, "boardCanvas"));
    QVERIFY(canvas);
    // The canvas gets its size from the layout after loading; mapping points earlier would use a
    // meaningless rectangle.
    QTRY_VERIFY(canvas->width() > 100);
    // The canvas rectangle in window coordinates, measured once. The conversions below hold as
    // long as the canvas does not move or resize during the test.
    const QRectF shown(canvas->mapToScene(QPointF(0, 0)), QSizeF(canvas->width(), canvas->height()));
    auto canvasPoint = [&](QPoint window) { return toCanvasPoint(QPointF(window), shown); };
    // The inverse of canvasPoint, rounded to whole pixels. With the canvas at left 100 and shown
    // at half size, canvas x 300 becomes window x 100 + 150 = 250. Because rounding loses a
    // fraction, the expected results are computed back from the pixel with canvasPoint rather than
    // taken from the round numbers.
    auto windowPoint = [&](QPointF c) {
      return QPoint(qRound(shown.left() + c.x() / kCanvasWidth * shown.width()),
                    qRound(shown.top() + c.y() / kCanvasHeight * shown.height()));
    };

    f.boards()->setTool(int(BoardTool::Rect));
    const QPoint a = windowPoint({300, 200}), b = windowPoint({700, 500});
    QTest::mousePress(view.get(), Qt::LeftButton, {}, a);
    QTest::mouseMove(view.get(), (a + b) / 2);
    QTest::mouseMove(view.get(), b);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, b);
    QTRY_COMPARE(f.boards()->book().board(0).elements.size(), size_t(1));
    const BoardElement& rect = *f.boards()->book().board(0).elements[0];
    QCOMPARE(rect.kind, ElementKind::Rect);
    // The drag ran from upper left to lower right, so the start point is the rectangle's origin
    // and the end point its far corner.
    QCOMPARE(QPointF(rect.x, rect.y), canvasPoint(a));
    QCOMPARE(QPointF(rect.x + rect.width, rect.y + rect.height), canvasPoint(b));

    f.boards()->setTool(int(BoardTool::Pen));
    QPointingDevice* finger = QTest::createTouchDevice();
    QList<QPoint> path;
    // Seven points in a straight line, from (200, 600) to (560, 480) in canvas units.
    for (int i = 0; i <= 6; ++i) path << windowPoint({200.0 + 60 * i, 600.0 - 20 * i});
    // The touch sequence is sent when this temporary is destroyed at the end of the statement, so
    // one statement is one touch event.
    QTest::touchEvent(view.get(), finger).press(0, path[0]);
    // The window hands on one touch move per frame: each waits for the last.
    auto drawnPoints = [&] {
      // There is no element in progress before the press is handled or after the release, which
      // counts as zero points.
      const BoardElement* drawing = f.boards()->editor().drawing();
      return drawing ? int(drawing->points.size()) : 0;
    };
    // Point 0 came with the press, so after move i the stroke holds i + 1 points. Sending the next
    // move sooner could merge two of them and lose a point.
    for (int i = 1; i < path.size(); ++i) {
      QTest::touchEvent(view.get(), finger).move(0, path[i]);
      QTRY_COMPARE(drawnPoints(), i + 1);
    }
    // A second finger meanwhile draws nothing of its own.
    QTest::touchEvent(view.get(), finger).stationary(0).press(1, windowPoint({100, 100}));
    // The drawing finger lifts while the second still rests on the canvas, so the stroke must end
    // with its own finger and not with the last one.
    QTest::touchEvent(view.get(), finger).release(0, path.last()).stationary(1);
    QTest::touchEvent(view.get(), finger).release(1, windowPoint({100, 100}));
    // One rectangle and one stroke: the second finger has added no element.
    QTRY_COMPARE(f.boards()->book().board(0).elements.size(), size_t(2));
    const BoardElement& stroke = *f.boards()->book().board(0).elements[1];
    QCOMPARE(stroke.kind, ElementKind::Path);
    QCOMPARE(stroke.points.size(), size_t(path.size()));
    QCOMPARE(stroke.points.front(), canvasPoint(path.front()));
    QCOMPARE(stroke.points.back(), canvasPoint(path.back()));
    // What the canvas shows is the painter's frame.
    QTRY_COMPARE(canvas->shownFrame(), paintBoard(f.boards()->book().board(0).elements));
  }

  // Placing a text closes the text dialog, however soon after it opened:
  // at once (as a script does), halfway in, or once it stands open.
  void textDialogClosesWhenTheTextIsPlaced_data() {
    // The delay counts from the moment the dialog reports itself shown; -1 skips both that wait
    // and the delay.
    QTest::addColumn<int>("afterMs");
    QTest::addRow("at once") << -1;
    QTest::addRow("halfway in") << 100;
    QTest::addRow("open") << 600;
  }
  void textDialogClosesWhenTheTextIsPlaced() {
    QFETCH(int, afterMs);
    CanvasFixture f;
    auto view = show("whiteboard", f.boards());
    QVERIFY(view);
    // Reached through a property of the root object rather than by objectName.
    QQuickItem* dialog = view->rootObject()->property("textDialog").value<QQuickItem*>();
    QVERIFY(dialog);
    BoardPageModel* p = f.boards();
    p->setTool(int(BoardTool::Text));
    // Goes straight to the model in canvas units, with no pointer event in between, so the test
    // controls exactly when the text is placed.
    p->press({300, 200});
    p->release();
    QVERIFY(p->textDialogOpen());
    if (afterMs >= 0) {
      QTRY_VERIFY(dialog->property("shown").toBool());
      QTest::qWait(afterMs);
    }
    p->submitText(QStringLiteral("一句话"));
    QVERIFY(!p->textDialogOpen());
    QCOMPARE(p->book().board(0).elements.size(), size_t(1));
    // The model closes at once, but the dialog item follows in its own time and has to be waited
    // for.
    QTRY_VERIFY(!dialog->property("shown").toBool());
    // It stays closed, and the canvas takes presses again.
    QTest::qWait(400);
    QVERIFY(!dialog->property("shown").toBool());
    p->setTool(int(BoardTool::Rect));
    p->press({500, 500});
    p->release();
    // The text and the new rectangle. The second element proves that the closed dialog no longer
    // blocks the canvas.
    QCOMPARE(p->book().board(0).elements.size(), size_t(2));
  }

  // A node follows a mouse drag (left edge and middle under the pointer);
  // the empty stage pans; the wheel zooms about the pointer.
  void nodeDragPanAndWheel() {
    CanvasFixture f;
    auto view = show("workflow", f.workflows());
    QVERIFY(view);
    QQuickItem* stage = child(*view, "workflowStage");
    QVERIFY(stage);
    WorkflowPageModel* p = f.workflows();
    // Points are mapped through the view's scale and offset, so the fitting must be over before
    // any of them is computed.
    QTRY_VERIFY(p->scale() != 0.72);              // fitted
    // A copy, so the grab point is computed from the position before the drag.
    const NodeRow first = p->nodes()->rows()[2];  // clear of the node library
    auto toWindow = [&](QPointF world) { return stage->mapToScene(p->editor().view().toScreen(world)).toPoint(); };
    // Grabbed 30 units inside the left edge. The drag puts the left edge itself under the pointer,
    // so dropping at (700, 450) places the node there and not at 670.
    const QPoint grab = toWindow({first.x + 30, first.y});
    const QPoint to = toWindow({700, 450});
    QTest::mousePress(view.get(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(view.get(), (grab + to) / 2);
    QTest::mouseMove(view.get(), to);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    const Json node = f.stored("lunobe-workflows-v2")[0]["nodes"][2];
    // Stored positions use a different unit from the world coordinates: the drop at (700, 450) is
    // stored as 50 and 50. The tolerance absorbs the rounding of the pointer to whole pixels.
    QVERIFY(std::abs(node["x"].get<double>() - 50) < 0.2);
    QVERIFY(std::abs(node["y"].get<double>() - 50) < 0.2);
    QVERIFY(p->nodes()->rows()[2].selected);  // the press ended in a click

    // Panning from an empty corner of the stage.
    const QPoint empty = stage->mapToScene(QPointF(stage->width() - 300, stage->height() - 90)).toPoint();
    const double x0 = p->viewX(), y0 = p->viewY();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, empty);
    QTest::mouseMove(view.get(), empty + QPoint(-20, -10));
    QTest::mouseMove(view.get(), empty + QPoint(-40, -30));
    // Checked before the release, since the release ends the panning.
    QVERIFY(p->panning());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, empty + QPoint(-40, -30));
    QVERIFY(!p->panning());
    // The view moves pixel for pixel with the pointer, by the total distance from the press and
    // not the sum of the two move offsets.
    QCOMPARE(p->viewX(), x0 - 40);
    QCOMPARE(p->viewY(), y0 - 30);

    // A wheel turned away from the user zooms in about the pointer.
    const QPointF anchor = stage->mapFromScene(empty.toPointF());
    // The world point under the pointer before the zoom; it must map back to the same stage
    // position afterwards.
    const QPointF worldUnder = p->editor().view().toWorld(anchor);
    const double s0 = p->scale();
    auto* edges = qobject_cast<WorkflowEdges*>(child(*view, "workflowEdges"));
    QVERIFY(edges);
    // The edge layer covers the world plus a margin on both sides, in pixels rounded up: 1001
    // units at scale 0.5 would give 501.
    auto layerWidth = [](double scale) { return int(std::ceil((kWorldWidth + 2 * kEdgeLayerMargin) * scale)); };
    // The layer must have been drawn at the starting scale first, or the later check that it is
    // still the old drawing would prove nothing.
    QTRY_COMPARE(edges->layer().width(), layerWidth(s0));
    // An angle delta of 120 is one notch of an ordinary mouse wheel, and one notch multiplies the
    // scale by 1.1, so 0.5 would become 0.55.
    QWheelEvent wheel(empty.toPointF(), empty.toPointF(), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(view.get(), &wheel);
    QVERIFY(std::abs(p->scale() - s0 * 1.1) < 1e-9);
    const QPointF after = p->editor().view().toScreen(worldUnder);
    QVERIFY(std::abs(after.x() - anchor.x()) < 1e-6 && std::abs(after.y() - anchor.y()) < 1e-6);

    // While the wheel turns, the world and its edges are the last drawing
    // stretched; when it rests they are drawn again at the new scale.
    QCOMPARE(p->drawScale(), s0);
    // The old layer is stretched by new scale over drawn scale, here 1.1, while its pixel width
    // stays as it was.
    QTRY_COMPARE(edges->scale(), p->scale() / s0);
    QCOMPARE(edges->layer().width(), layerWidth(s0));
    QTRY_COMPARE(p->drawScale(), p->scale());
    QTRY_COMPARE(edges->layer().width(), layerWidth(p->scale()));
    // Once the layer is redrawn at the new scale the stretch must be gone, or the zoom would be
    // applied twice.
    QCOMPARE(edges->scale(), 1.0);
    // The zoom buttons draw at once.
    p->zoomOut();
    QCOMPARE(p->drawScale(), p->scale());
  }

  // Canvas mode takes the stage over the whole window; Escape gives it back.
  void canvasModeAndEscape() {
    CanvasFixture f;
    auto view = show("workflow", f.workflows());
    QVERIFY(view);
    QQuickItem* stage = child(*view, "workflowStage");
    const QSizeF before = stage->size();
    // Outside canvas mode Escape must not switch it on.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QVERIFY(!f.workflows()->canvasMode());
    f.workflows()->setCanvasMode(true);
    // The stage grows to the full window size after a layout pass, hence the wait; leaving the
    // mode must restore the size measured at the start.
    QTRY_COMPARE(stage->size(), QSizeF(view->size()));
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QVERIFY(!f.workflows()->canvasMode());
    QTRY_COMPARE(stage->size(), before);
  }
};

// Supplies main with a GUI application and runs the slots. The moc output is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCanvasViews)
#include "test_canvas_views.moc"
