// Walks the accessibility tree of the real main window and reminder window,
// as a screen reader sees them through Qt's accessibility interface: the
// texts that carry meaning, the states of the controls, and a press through
// the interface doing what a click does.
#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

#include "focus_timer.h"
#include "reminder_root.h"
#include "reminders.h"
#include "tasks_fixture.h"
#include "todo_page.h"

// Shows the real QML windows, flattens their accessibility trees into lists of nodes and checks
// roles, names and states in them. tree() takes a snapshot through walk(), find() and byObject()
// look a node up in it, and press() triggers the node's action through its live interface. Since a
// snapshot does not follow later changes, the tests take a new one after a press before they read
// states again. The tests share one fixed clock and one QML engine, set up in initTestCase(), and
// build their own store, root and view.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {

// What the interface reported at the time of the walk. The values are copies and stay as they were
// after a press; iface and objectName() go to the live object, so they are of use only while its
// item exists.
struct Node {
  QAccessible::Role role;
  QString name;
  QString description;
  QAccessible::State state;
  QStringList actions;
  QAccessibleInterface* iface;
  int depth;
  QString objectName() const { return iface->object() ? iface->object()->objectName() : QString(); }
};

// Every node on screen, depth first. An invisible node's subtree is left out.
void walk(QAccessibleInterface* iface, int depth, QList<Node>& out) {
  // child() may return null and an interface can outlast its object, so both are ruled out before
  // the state is read.
  if (!iface || !iface->isValid() || iface->state().invisible) return;
  Node n{
      iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description), iface->state(), {}, iface,
      depth};
  if (QAccessibleActionInterface* a = iface->actionInterface()) n.actions = a->actionNames();
  // Added before its children, so a parent stands ahead of its subtree. dump() relies on that
  // order for its indentation.
  out << n;
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), depth + 1, out);
}

QList<Node> tree(QWindow* window) {
  // Lets pending changes reach the items first, so that the snapshot is not one step behind.
  QCoreApplication::processEvents();
  QList<Node> out;
  walk(QAccessible::queryAccessibleInterface(window), 0, out);
  return out;
}

// One line per node, indented two spaces per level: role in hex, name, description, states and
// actions. A selected navigation button at depth 1 could read "  0x2b 待办 | 3 [selected] {Press}".
QString dump(const QList<Node>& nodes) {
  QString s;
  for (const Node& n : nodes) {
    s += QString(n.depth * 2, QLatin1Char(' ')) + QStringLiteral("0x%1 ").arg(n.role, 0, 16) + n.name;
    if (!n.description.isEmpty()) s += QStringLiteral(" | ") + n.description;
    if (n.state.selected) s += QStringLiteral(" [selected]");
    if (n.state.checked) s += QStringLiteral(" [checked]");
    if (!n.actions.isEmpty()) s += QStringLiteral(" {") + n.actions.join(QLatin1Char(',')) + QLatin1Char('}');
    s += QLatin1Char('\n');
  }
  return s;
}

// The first exact match in tree order, or null. The pointer leads into nodes, so it is void as
// soon as that list is assigned again, and the list must not be a temporary.
const Node* find(const QList<Node>& nodes, QAccessible::Role role, const QString& name) {
  for (const Node& n : nodes)
    if (n.role == role && n.name == name) return &n;
  return nullptr;
}
const Node* byObject(const QList<Node>& nodes, const QString& objectName) {
  for (const Node& n : nodes)
    if (n.objectName() == objectName) return &n;
  return nullptr;
}

// A press through the interface, as a screen reader sends it.
bool press(const Node* n) {
  // A null node counts as a failed press, so the result of find() can be passed in unchecked. A
  // node that offers no press action fails too, instead of being silently ignored.
  if (!n || !n->iface->actionInterface() || !n->actions.contains(QAccessibleActionInterface::pressAction()))
    return false;
  n->iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Runs what the press has queued, so callers can check most effects right away.
  QCoreApplication::processEvents();
  return true;
}

struct Text {
  QAccessible::Role role;
  const char* name;
};

}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  // Installs clock_ from initTestCase() on. Declared after clock_, so it is destroyed first and
  // the clock outlives its use.
  std::unique_ptr<ScopedClock> scoped_;
  QQmlEngine engine_;

  // Opens a window the way the application does, with the root, bridge and label as initial
  // properties. Returns null if the window never gets exposed, so callers check the result. root
  // and bridge are not owned and must outlive the view; the tests declare them first.
  std::unique_ptr<QQuickView> show(QObject* root, QObject* bridge, const char* label, const char* url, QSize size) {
    auto view = std::make_unique<QQuickView>(&engine_, nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties take effect when the root object is created, so they must be set before
    // setSource().
    view->setInitialProperties({{"root", QVariant::fromValue(root)},
                                {"bridge", QVariant::fromValue(bridge)},
                                {"windowLabel", QString::fromLatin1(label)}});
    view->resize(size);
    view->setSource(QUrl(QString::fromLatin1(url)));
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) return nullptr;
    return view;
  }

  // Fails at the first text that is missing and prints the whole tree with it. QVERIFY2 returns
  // from this function only, so callers have to look at currentTestFailed() and return themselves.
  static void expectTexts(const QList<Node>& nodes, std::initializer_list<Text> texts) {
    for (const Text& t : texts)
      QVERIFY2(
          find(nodes, t.role, QString::fromUtf8(t.name)),
          qPrintable(
              QStringLiteral("no 0x%1 \"%2\" in\n%3").arg(t.role, 0, 16).arg(QString::fromUtf8(t.name), dump(nodes))));
  }

 private slots:
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    // Switches Qt's accessibility on although no screen reader is connected.
    QAccessible::setActive(true);
    defineTasks();
  }

  // The shell, the sidebar's focus status and the focus card read out with
  // their states, and every button of them works from a press.
  void mainWindow() {
    // Catches chimes and system notifications for the length of the test; the timer is started
    // further down.
    Sounds sounds;
    MainFixture f;
    f.setSetting("showOnboarding", false);
    auto view = show(f.root.get(), nullptr, "main", "qrc:/Lunobe/Core/qml/MainView.qml", {1380, 860});
    QVERIFY(view);
    // The shell loads its page after the first frame, so the focus ring is awaited as the sign
    // that the card is there.
    QTRY_VERIFY(view->rootObject()->findChild<QQuickItem*>("focusRingFigure"));
    auto* timer = f.timer();

    QList<Node> nodes = tree(view.get());
    expectTexts(nodes, {{QAccessible::StaticText, "LUNOBE / 待办"},
                        {QAccessible::Heading, "待办"},
                        {QAccessible::List, "主导航"},
                        {QAccessible::StaticText, "专注计时"},
                        {QAccessible::StaticText, "25:00"},
                        {QAccessible::StaticText, "POMODORO"},
                        {QAccessible::StaticText, "专注时段"},
                        {QAccessible::StaticText, "准备开始"},
                        {QAccessible::StaticText, "阶段切换"},
                        {QAccessible::StaticText, "到时提醒，等待你确认切换"},
                        {QAccessible::StaticText, "完成番茄"},
                        {QAccessible::StaticText, "专注分钟"},
                        {QAccessible::Button, "打开悬浮待办"}});
    if (QTest::currentTestFailed()) return;
    // Navigation: named by label, the current one selected, the badge read
    // with its entry; a label is not read twice.
    const Node* todos = byObject(nodes, "nav_todos");
    QVERIFY(todos);
    QCOMPARE(todos->role, QAccessible::Button);
    QCOMPARE(todos->name, QStringLiteral("待办"));
    QVERIFY(todos->state.selected);
    // The badge of a fresh store: nothing has written to-dos here, so it counts the ones the root
    // starts with.
    QCOMPARE(todos->description, QStringLiteral("3"));
    QCOMPARE(todos->iface->childCount(), 0);
    QVERIFY(!byObject(nodes, "nav_diary")->state.selected);
    // The theme switch is a toggle, pressed in the dark theme.
    const Node* theme = byObject(nodes, "themeButton");
    QCOMPARE(theme->name, QStringLiteral("切换明暗"));
    QVERIFY(theme->state.checkable);
    // Checked stands for dark. The press further down turns the theme light, and the last line of
    // the test expects the switch unchecked.
    QVERIFY(theme->state.checked);
    // (Qt's button template reports every button as a push button.)
    const Node* phase = find(nodes, QAccessible::Button, "25 分钟");
    QVERIFY(phase && phase->state.checked);

    // A press through the interface does what a click does.
    struct Press {
      const char* object;  // or "button:" and its name
      const char* name;
      // Asked once, right after the press, without waiting. The floating window entry calls
      // settle() itself because its call reaches the host only through queued work.
      std::function<bool()> done;
    };
    // The order is part of the test, as the entries build on each other. "brandButton" brings back
    // the to-do page that "nav_diary" left, and the focus card with it; "focusMainButton" is
    // called "暂停" only because the entry before it started the timer; "nav_settings" comes last
    // because it leaves the page.
    const Press presses[] = {
        {"nav_diary", "日记", [&] { return f.root->currentPage() == QLatin1String("diary"); }},
        {"brandButton", "Lunobe", [&] { return f.root->currentPage() == QLatin1String("todos"); }},
        {"themeButton", "切换明暗", [&] { return f.root->themeMode() == QLatin1String("light"); }},
        {"focusStatusButton", "开始专注", [&] { return timer->running(); }},
        {"focusMainButton", "暂停", [&] { return !timer->running(); }},
        {"button:5 分钟休息", "5 分钟休息", [&] { return timer->mode() == QLatin1String("break"); }},
        {"button:自动", "自动", [&] { return timer->transitionMode() == QLatin1String("auto"); }},
        {"openFloatingButton", "打开悬浮待办",
         [&] {
           settle();
           return f.host.count("toggle_floating_window") == 1;
         }},
        {"nav_settings", "设置", [&] { return f.root->currentPage() == QLatin1String("settings"); }},
    };
    for (const Press& p : presses) {
      const QString object = QString::fromUtf8(p.object);
      // Points into nodes, so each attempt below renews the list and the pointer together. For
      // "button:自动", mid(7) cuts off the prefix and leaves the name "自动".
      const Node* n = nullptr;
      // A page shown again by the previous press loads on a later frame.
      QTRY_VERIFY2((nodes = tree(view.get()), n = object.startsWith(QLatin1String("button:"))
                                                      ? find(nodes, QAccessible::Button, object.mid(7))
                                                      : byObject(nodes, object)),
                   p.object);
      // Nodes found by object name still have to carry the right name, which can depend on the
      // state the earlier presses left.
      QCOMPARE(n->name, QString::fromUtf8(p.name));
      QVERIFY2(press(n), p.object);
      QVERIFY2(p.done(), p.object);
    }
    nodes = tree(view.get());
    QVERIFY(byObject(nodes, "nav_settings")->state.selected);
    QVERIFY(!byObject(nodes, "themeButton")->state.checked);
  }

  // The focus notice is an alert with its texts, and its buttons work from a press.
  void focusNotice() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("showOnboarding", false);
    auto* timer = f.timer();
    auto view = show(f.root.get(), nullptr, "main", "qrc:/Lunobe/Core/qml/MainView.qml", {1380, 860});
    QVERIFY(view);
    // Two full rounds, one for each way out of the notice: the first button switches the phase,
    // the second only closes the notice.
    for (const char* button : {"立即切换", "关闭提醒"}) {
      // The first round ends in the break, so the mode is put back for the second one to finish a
      // focus phase again.
      timer->onSetMode("focus");
      timer->onToggleFocus();
      // 1500000 ms is the whole 25 minutes. The timer has to be running before the clock moves,
      // and tick() then makes it notice the end without any real waiting. The clock is shared and
      // not set back, so the tests after this one start 50 minutes later.
      clock_.advance(1500000);
      timer->tick();
      QTRY_VERIFY(view->rootObject()->findChild<QQuickItem*>("focusNoticeCard"));
      QList<Node> nodes;
      QTRY_VERIFY((nodes = tree(view.get()), find(nodes, QAccessible::AlertMessage, "专注完成")));
      QCOMPARE(find(nodes, QAccessible::AlertMessage, "专注完成")->description,
               QStringLiteral("计时已停止，请确认后切换到休息。"));
      expectTexts(nodes, {{QAccessible::StaticText, "需要你的确认"},
                          {QAccessible::StaticText, "计时已停止，请确认后切换到休息。"},
                          {QAccessible::StaticText, "等待切换"},
                          {QAccessible::StaticText, "等待手动切换"}});
      if (QTest::currentTestFailed()) return;
      QVERIFY(press(find(nodes, QAccessible::Button, QString::fromUtf8(button))));
      QVERIFY(!timer->noticeVisible());
      // Compared by content through string_view, not by pointer. Switching ends the wait, so false
      // is expected; closing leaves the phase waiting, so true.
      QCOMPARE(timer->awaiting(), button != std::string_view("立即切换"));
    }
    // The last round only closed the notice, so the timer is still in the focus phase.
    QCOMPARE(timer->mode(), QStringLiteral("focus"));
  }

  // The dialog's own items are the dialog's; this reports what the walk finds.
  void dialogReported() {
    Sounds sounds;
    MainFixture f;
    f.setSetting("showOnboarding", false);
    auto view = show(f.root.get(), nullptr, "main", "qrc:/Lunobe/Core/qml/MainView.qml", {1380, 860});
    QVERIFY(view);
    QTRY_VERIFY(view->rootObject()->findChild<QQuickItem*>("focusRingFigure"));
    // The count without the dialog is also the index from which the dump below starts, which takes
    // the dialog's nodes to come at the end of the walk. The figures are printed, not checked.
    const int before = int(tree(view.get()).size());
    f.page()->openNew();
    QTest::qWait(50);
    QList<Node> nodes = tree(view.get());
    qInfo().noquote() << "with the dialog open," << nodes.size() - before << "more nodes:\n" << dump(nodes.mid(before));
  }

  // The reminder window reads out what is due; its buttons work from a press.
  void reminderWindow() {
    Store store;
    FakeHost host;
    HostBridge bridge("reminder", &host);
    ReminderRoot root(store, &bridge);
    root.todos()->set(
        repairTodos(J(R"([{"id":9,"title":"回电话","description":"约时间","planDate":"2025-05-12","time":"18:00"}])")));
    // The reminder arrives through the store under the active reminder key; settle() then lets the
    // store's notification reach the root before the view is made.
    store.write(
        kActiveReminderKey,
        J(R"({"id":1,"kind":"todo","title":"回电话","description":"约时间","todoId":9,"createdAt":"2025-05-12T01:05:00.000Z"})"),
        &store);
    settle();
    auto view = show(&root, &bridge, "reminder", "qrc:/Lunobe/Tasks/qml/ReminderView.qml", {440, 318});
    QVERIFY(view);
    QList<Node> nodes = tree(view.get());
    // The parts have different sources: "2025-05-12 · 18:00" is the plan of to-do 9, which the
    // record does not hold, and "09:05" is createdAt, 01:05 UTC, shown at UTC+8. It does not
    // depend on how far the shared clock has moved.
    expectTexts(nodes, {{QAccessible::StaticText, "LUNOBE REMINDER"},
                        {QAccessible::StaticText, "待办时间到了"},
                        {QAccessible::StaticText, "回电话"},
                        {QAccessible::StaticText, "约时间"},
                        {QAccessible::StaticText, "2025-05-12 · 18:00"},
                        {QAccessible::StaticText, "09:05"},
                        {QAccessible::Graphic, "Lunobe桌面伙伴"},
                        {QAccessible::Button, "关闭提醒"},
                        {QAccessible::Button, "打开Lunobe"}});
    if (QTest::currentTestFailed()) return;
    QVERIFY(press(find(nodes, QAccessible::Button, "标记完成")));
    settle();
    // The press has to change the stored to-do itself and, as the next line checks, end with the
    // call that toggles the reminder window.
    JCOMPARE(root.todos()->value()[0]["completed"], true);
    QCOMPARE(host.calls.back().first, QStringLiteral("toggle_reminder_window"));
    nodes = tree(view.get());
    QVERIFY(press(find(nodes, QAccessible::Button, "打开Lunobe")));
    // The last call but one, since opening the main window is followed by one more call to the
    // host.
    QCOMPARE(host.calls[host.calls.size() - 2].first, QStringLiteral("show_main_window"));
    // Forgets the toggles of the earlier presses, so that the count of 1 stands for this press
    // alone.
    host.calls.clear();
    QVERIFY(press(find(nodes, QAccessible::Button, "关闭提醒")));
    QCOMPARE(host.count("toggle_reminder_window"), 1);

    // A manual phase end: "切换阶段" switches it.
    root.focus()->set(repairFocus(J(R"({"mode":"focus","awaitingTransition":true,"remaining":0})")));
    // A new record under the same key takes the place of the to-do reminder, so the window already
    // open changes over to the focus phase without being loaded again.
    store.write(
        kActiveReminderKey,
        J(R"({"id":2,"kind":"focus","title":"专注完成","description":"计时已停止，请确认后切换到休息。","manual":true,"createdAt":"2025-05-12T01:30:00.000Z"})"),
        &store);
    settle();
    nodes = tree(view.get());
    expectTexts(nodes, {{QAccessible::StaticText, "需要你的确认"}, {QAccessible::StaticText, "专注完成"}});
    if (QTest::currentTestFailed()) return;
    QVERIFY(press(find(nodes, QAccessible::Button, "切换阶段")));
    // No timer runs in this test: the reminder root itself moves the focus record on from the
    // waiting phase to the break.
    JCOMPARE(root.focus()->value()["mode"], "break");
  }
};

// Runs initTestCase() first and then the test slots in the order they are declared. The class with
// Q_OBJECT lives in this .cpp, so its generated moc code has to be included at the end.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
