// The notes and diary views on their page models: they load with exactly the
// objects they state, showing them changes nothing stored, the editor's
// typing reaches the model, and every text and control is readable and
// operable through the accessibility interface.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "knowledge_fixture.h"
#include "markdown_view.h"
#include "page_registry.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

// Qt's warnings while installed (views must load without any).
QStringList& warnings() {
  static QStringList w;
  return w;
}
QtMessageHandler previousHandler = nullptr;
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (type == QtWarningMsg || type == QtCriticalMsg) warnings() << msg;
  if (previousHandler) previousHandler(type, ctx, msg);
}

struct Node {
  QString name;
  QAccessible::Role role;
  QAccessible::State state;
  QAccessibleInterface* iface;
};

// Every accessible object under the window's, depth first.
void walk(QAccessibleInterface* iface, std::vector<Node>& out, int depth = 0) {
  if (!iface || depth > 60) return;
  out.push_back({iface->text(QAccessible::Name), iface->role(), iface->state(), iface});
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), out, depth + 1);
}

const Node* find(const std::vector<Node>& nodes, const QString& name, QAccessible::Role role) {
  for (const Node& n : nodes)
    if (n.name == name && n.role == role && !n.state.invisible) return &n;
  return nullptr;
}

// Types text into the window's focused item, a key press and release per character.
void typeText(QWindow* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent down(QEvent::KeyPress, c == u'[' ? Qt::Key_BracketLeft : Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent up(QEvent::KeyRelease, c == u'[' ? Qt::Key_BracketLeft : Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
  }
}

void press(const Node* n) {
  QAccessibleActionInterface* a = n->iface->actionInterface();
  QVERIFY2(a, qPrintable(n->name));
  if (qEnvironmentVariableIsSet("DUMP_ACCESSIBLE")) qDebug() << n->name << a->actionNames();
  a->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

class TestKnowledgeViews : public QObject {
  Q_OBJECT
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;

  std::unique_ptr<QQuickItem> load(const QString& id, const QVariantMap& props, QString* errors = nullptr) {
    QQmlComponent c(&engine_, PageRegistry().viewFor(id));
    if (c.isError()) {
      if (errors) *errors = c.errorString();
      return nullptr;
    }
    std::unique_ptr<QObject> o(c.createWithInitialProperties(props));
    if (errors) *errors = c.errorString() + warnings().join('\n');
    auto* item = qobject_cast<QQuickItem*>(o.get());
    if (!item) return nullptr;
    o.release();
    item->setParentItem(window_->contentItem());
    item->setSize(QSizeF(1100, 720));
    return std::unique_ptr<QQuickItem>(item);
  }
  static QVariantMap propsFor(const char* id, KnowledgeFixture& f) {
    return PageRegistry().propertiesFor(QString::fromLatin1(id), f.root.get());
  }
  std::vector<Node> accessibleTree() {
    std::vector<Node> nodes;
    walk(QAccessible::queryAccessibleInterface(window_.get()), nodes);
    if (qEnvironmentVariableIsSet("DUMP_ACCESSIBLE"))
      for (const Node& n : nodes) qDebug() << n.role << n.name << n.state.invisible << n.state.checked;
    return nodes;
  }
  // Lets queued work run and renders a frame (views lay out their rows when polished).
  void frame() {
    settle();
    window_->grabWindow();
    settle();
  }

 private slots:
  void initTestCase() {
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    defineKnowledge(todoCalendar());
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(1100, 720);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QAccessible::setActive(true);
    previousHandler = qInstallMessageHandler(collect);
  }
  void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
  void init() { warnings().clear(); }

  // Each page loads with what the registry hands it; without it, or with the
  // other page's model, it refuses to load and says why.
  void seams_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("given");  // "registered", "nothing", "other"
    QTest::addColumn<QString>("error");
    for (const char* id : {"notes", "diary"}) {
      QTest::addRow("%s as registered", id) << id << "registered"
                                            << "";
      QTest::addRow("%s without its page", id) << id << "nothing"
                                               << "Required property page was not initialized";
      QTest::addRow("%s with the other page", id) << id << "other"
                                                  << "Could not set initial property page";
    }
  }
  void seams() {
    QFETCH(QString, id);
    QFETCH(QString, given);
    QFETCH(QString, error);
    KnowledgeFixture f;
    QVariantMap props;
    if (given == u"registered") props = propsFor(qPrintable(id), f);
    if (given == u"other")
      props = {{"page", id == u"notes" ? QVariant::fromValue(f.diary()) : QVariant::fromValue(f.notes())}};
    QString errors;
    auto view = load(id, props, &errors);
    if (error.isEmpty()) {
      QVERIFY2(view, qPrintable(errors));
      frame();
      QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
    } else {
      QVERIFY2(!view || !errors.isEmpty(), "the view loaded without a word");
      QVERIFY2(errors.contains(error), qPrintable(errors));
    }
  }

  // Showing the pages writes nothing: the editors' first empty text never
  // reaches the notes or the diary.
  void showingChangesNothing() {
    KnowledgeFixture f;
    const Json notes = f.storedNotes(), diaries = f.storedDiaries();
    {
      auto view = load("notes", propsFor("notes", f));
      QVERIFY(view);
      frame();
      f.notes()->setReadingMode(true);
      frame();
      f.notes()->setReadingMode(false);
      frame();
    }
    {
      auto view = load("diary", propsFor("diary", f));
      QVERIFY(view);
      frame();
    }
    JCOMPARE(f.storedNotes(), notes);
    JCOMPARE(f.storedDiaries(), diaries);
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
  }

  // Typing "[[" in the editor shows the suggestions; choosing one through
  // the accessibility interface completes the link and hides them.
  void typingALink() {
    KnowledgeFixture f;
    auto view = load("notes", propsFor("notes", f));
    QVERIFY(view);
    frame();
    auto* area = view->findChild<QQuickItem*>("noteText");
    QVERIFY(area);
    area->forceActiveFocus();
    area->setProperty("cursorPosition", area->property("length"));
    typeText(window_.get(), QStringLiteral(" [[本"));
    frame();
    QVERIFY(f.notes()->suggestionsShown());
    auto* shown = view->findChild<QQuickItem*>("linkSuggestions");
    QVERIFY(shown && shown->isVisible());
    const std::vector<Node> nodes = accessibleTree();
    const Node* list = find(nodes, QStringLiteral("链接建议"), QAccessible::List);
    QVERIFY(list);
    std::vector<Node> rows;
    walk(list->iface, rows);
    const Node* row = find(rows, QStringLiteral("本周计划"), QAccessible::Button);
    QVERIFY(row);
    press(row);
    frame();
    QVERIFY(f.notes()->content().endsWith(QStringLiteral(" [[本周计划]]")));
    QVERIFY(!f.notes()->suggestionsShown());
    QCOMPARE(area->property("cursorPosition").toInt(), f.notes()->content().size());
  }

  // A wrap that ends in "[[" (the link button of the toolbar, say) opens the
  // suggestions too, once the editor holds the new text.
  void wrapOpensSuggestions() {
    KnowledgeFixture f;
    auto view = load("notes", propsFor("notes", f));
    QVERIFY(view);
    frame();
    const int end = static_cast<int>(f.notes()->content().size());
    f.notes()->wrapSelection(QStringLiteral(" [["), QString(), end, end);
    frame();
    QVERIFY(f.notes()->suggestionsShown());
    auto* shown = view->findChild<QQuickItem*>("linkSuggestions");
    QVERIFY(shown && shown->isVisible() && shown->height() > 60);
  }

  // The notes page through the accessibility interface: its controls by
  // name, their states, and presses that act.
  void notesAccessible() {
    KnowledgeFixture f;
    auto view = load("notes", propsFor("notes", f));
    QVERIFY(view);
    frame();
    std::vector<Node> nodes = accessibleTree();
    for (const char* name : {"新建文件夹", "新建笔记", "导出 MD", "删除笔记", "编辑", "阅读", "• 列表", "代码",
                             "链接另一篇笔记", "重命名文件夹", "删除文件夹", "打开关系图 · 3 个节点", "项目构想"})
      QVERIFY2(find(nodes, QString::fromUtf8(name), QAccessible::Button), name);
    for (const char* name : {"搜索笔记", "笔记标题", "笔记内容"})
      QVERIFY2(find(nodes, QString::fromUtf8(name), QAccessible::EditableText), name);
    QVERIFY(find(nodes, QStringLiteral("LINKED NOTES"), QAccessible::StaticText));
    QVERIFY(find(nodes, QStringLiteral("BACKLINKS"), QAccessible::StaticText));
    // The open note's row says it is checked; the folder heading that it is open.
    const Node* current = find(nodes, QStringLiteral("个人知识系统"), QAccessible::Button);
    QVERIFY(current && current->state.checked);
    const Node* folder = find(nodes, QStringLiteral("思考"), QAccessible::Button);
    QVERIFY(folder && folder->state.checked);

    press(find(nodes, QStringLiteral("阅读"), QAccessible::Button));
    frame();
    QVERIFY(f.notes()->readingMode());
    nodes = accessibleTree();
    // The reader's text and its links, which open their note.
    QVERIFY(find(nodes, QStringLiteral("知识不是收集，而是建立连接。"), QAccessible::StaticText));
    QVERIFY(find(nodes, QStringLiteral("• 每篇笔记只表达一个主要观点"), QAccessible::StaticText));
    const Node* reader = find(nodes, QStringLiteral("阅读模式"), QAccessible::List);
    QVERIFY(reader);
    std::vector<Node> inReader;
    walk(reader->iface, inReader);
    const Node* link = find(inReader, QStringLiteral("本周计划"), QAccessible::Button);
    QVERIFY(link);
    press(link);
    frame();
    QCOMPARE(f.notes()->title(), QStringLiteral("本周计划"));
    nodes = accessibleTree();
    press(find(nodes, QStringLiteral("新建文件夹"), QAccessible::Button));
    frame();
    QCOMPARE(f.notes()->dialog(), QStringLiteral("newFolder"));
    // The dialog is in the tree once it has opened.
    QTRY_VERIFY(find(accessibleTree(), QStringLiteral("新建笔记文件夹"), QAccessible::Dialog));
    f.notes()->closeDialog();
    frame();
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
  }

  // A note of about 1 MB in reading mode makes rows only for what is on
  // screen.
  void longNoteMakesFewRows() {
    std::string text;
    while (text.size() < (1u << 20)) text += "- 列表项 [[笔记 3]] 与 **重点**\n一段普通的文字，带一个 `代码`。\n\n";
    const Json notes =
        Json::array({Json{{"id", 1}, {"title", "长"}, {"folder", "A"}, {"content", text}, {"updated", "x"}}});
    KnowledgeFixture f(&notes);
    auto view = load("notes", propsFor("notes", f));
    QVERIFY(view);
    frame();
    f.notes()->setReadingMode(true);
    frame();
    f.notes()->reader()->waitForRows();
    frame();
    QVERIFY(f.notes()->reader()->count() > 20000);
    int rows = 0;
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
      if (qobject_cast<MarkdownRowItem*>(item)) ++rows;
      for (QQuickItem* c : item->childItems()) count(c);
    };
    count(view.get());
    QVERIFY2(rows > 3 && rows < 200, qPrintable(QString::number(rows)));
  }

  // A day of 500 to-dos makes cards only for what its list shows, and
  // scrolling the list reaches the last of them.
  void busyDayMakesFewCards() {
    Json todos = Json::array();
    for (int i = 0; i < 500; ++i) {
      char time[6];
      std::snprintf(time, sizeof time, "%02d:%02d", i / 60 % 24, i % 60);
      todos.push_back(Json{{"id", i + 1},
                           {"title", "事项 " + std::to_string(i)},
                           {"planDate", "2025-05-12"},
                           {"time", time},
                           {"status", "action"}});
    }
    KnowledgeFixture f(nullptr, nullptr, &todos);
    auto view = load("diary", propsFor("diary", f));
    QVERIFY(view);
    frame();
    f.diary()->setTab(QStringLiteral("todos"));
    frame();
    auto* list = view->findChild<QQuickItem*>(QStringLiteral("dayTodoList"));
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), 500);
    // The cards' check boxes, as the view's items hold them.
    auto checks = [&] {
      std::vector<QQuickItem*> out;
      std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("dayTodoCheck")) out.push_back(item);
        for (QQuickItem* c : item->childItems()) walk(c);
      };
      walk(view.get());
      return out;
    };
    auto cards = [&] { return checks().size(); };
    QVERIFY2(cards() > 3 && cards() < 40, qPrintable(QString::number(cards())));
    QVERIFY(list->property("interactive").toBool());
    QVERIFY(list->height() < 720);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    frame();
    QVERIFY2(cards() < 40, qPrintable(QString::number(cards())));
    bool lastShown = false;
    for (QQuickItem* check : checks())
      lastShown |= check->parentItem()->property("title").toString() == QStringLiteral("事项 499");
    QVERIFY(lastShown);
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
  }

  // The diary page through the accessibility interface.
  void diaryAccessible() {
    const Json todos = J(R"([{"id":1,"title":"写周报","planDate":"2025-05-12","time":"10:00","status":"action"},
                             {"id":2,"title":"买菜","planDate":"2025-05-12","time":"09:00","status":"action","completed":true}])");
    KnowledgeFixture f(nullptr, nullptr, &todos);
    auto view = load("diary", propsFor("diary", f));
    QVERIFY(view);
    frame();
    std::vector<Node> nodes = accessibleTree();
    for (const char* name : {"当天日记", "当天待办 2", "上个月", "下个月", "愉快", "焦虑", "晴", "雾"})
      QVERIFY2(find(nodes, QString::fromUtf8(name), QAccessible::Button), name);
    QVERIFY(find(nodes, QStringLiteral("日记内容"), QAccessible::EditableText));
    QVERIFY(find(nodes, QStringLiteral("温度"), QAccessible::EditableText));
    const Node* today = find(nodes, QStringLiteral("5月12日，1 项已完成，共 2 项"), QAccessible::Button);
    QVERIFY(today && today->state.checked);
    press(find(nodes, QStringLiteral("平静"), QAccessible::Button));
    frame();
    QCOMPARE(f.diary()->mood(), QStringLiteral("平静"));
    nodes = accessibleTree();
    QVERIFY(find(nodes, QStringLiteral("平静"), QAccessible::Button)->state.checked);
    QVERIFY(find(nodes, QStringLiteral("未记录天气"), QAccessible::StaticText) == nullptr);
    QVERIFY(find(nodes, QStringLiteral("平静 · 未记录天气"), QAccessible::StaticText));

    press(find(nodes, QStringLiteral("当天待办 2"), QAccessible::Button));
    frame();
    nodes = accessibleTree();
    // Ordered by time; the check box says what pressing it does.
    const Node* done = find(nodes, QStringLiteral("标记为未完成"), QAccessible::CheckBox);
    QVERIFY(done && done->state.checked);
    press(find(nodes, QStringLiteral("标记为已完成"), QAccessible::CheckBox));
    frame();
    QCOMPARE(f.diary()->badge(), QStringLiteral("2/2 已完成"));
    QVERIFY(truthyField(f.storedTodos()[0], "completed"));
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
  }
};

QTEST_MAIN(TestKnowledgeViews)
#include "test_knowledge_views.moc"
