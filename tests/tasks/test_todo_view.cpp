// The to-do page in its real view: what the dialog shows after any sequence
// of opens, cancels and saves, and what a save writes.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "tasks_fixture.h"
#include "todo_page.h"
#include "todo_rules.h"

// The page is loaded from QML that lives in these two plugins, so both are linked in by name here.
// Without that, open() could not resolve the page's qrc URL or the types it uses.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
// A reference to the log's own list, not a copy, so the clear() in init() empties the very list
// that the checks at the end of each test read.
QStringList& gWarnings = WarningLog::seen();

// An action item with a reminder, a waiting item, a plain action item.
const char* kTodos = R"([
 {"id":1,"title":"写周报","description":"本周要点","priority":"high","planDate":"2025-05-13","time":"09:30","status":"action","reminder":"2025-05-13T09:00"},
 {"id":2,"title":"等报价","description":"","priority":"low","planDate":"2025-05-10","time":"11:00","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-14T10:00"},
 {"id":3,"title":"买菜","description":"","priority":"medium","planDate":"2025-05-12","time":"20:00","status":"action"}
])";

// For reading: one done, one overdue this morning, one waiting on a person.
const char* kReadable = R"([
 {"id":1,"title":"写周报","description":"本周要点","priority":"high","planDate":"2025-05-13","time":"09:30","status":"action","reminder":"2025-05-13T09:00"},
 {"id":2,"title":"等报价","description":"","priority":"low","planDate":"2025-05-10","time":"11:00","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-14T10:00"},
 {"id":3,"title":"买菜","description":"","priority":"medium","planDate":"2025-05-12","time":"20:00","status":"action"},
 {"id":4,"title":"早饭","description":"","priority":"low","planDate":"2025-05-12","time":"08:00","status":"action","completed":false},
 {"id":5,"title":"做完了","description":"","priority":"low","planDate":"2025-05-11","time":"08:00","status":"action","completed":true,"completedAt":"2025-05-11T01:00:00.000Z"}
])";

// The names are passed to the dialog's fieldControl() as they stand. They must be the same nine
// keys that expectedShown() returns, because the two maps are compared whole and an extra or
// absent key fails the comparison.
const QStringList kFields{"title", "status",   "description", "priority",  "planDate",
                          "time",  "reminder", "waitingOn",   "followUpAt"};

// What the dialog must show: the item's own values, or the defaults of a new
// one; choice lists by their labels, date-times with a space for the "T".
QMap<QString, QString> expectedShown(const Json* item, const QString& status) {
  // The fallback serves a new item only. An existing item without the key, or with a value that is
  // not a string, gives an empty text: item 3 has no reminder, so its reminder field must be
  // blank.
  auto text = [item](const char* k, const char* fallback) {
    if (!item) return QString::fromUtf8(fallback);
    auto it = item->find(k);
    return it != item->end() && it->is_string() ? qs(it->get<std::string>()) : QString();
  };
  // Status is looked up from the caller's argument, not from the item, because "toWaiting:3" opens
  // the dialog as waiting while the stored item 3 still says action.
  const QMap<QString, QString> labels{{"action", "待我处理"},
                                      {"waiting", "等待反馈"},
                                      {"high", "高优先级"},
                                      {"medium", "中优先级"},
                                      {"low", "低优先级"}};
  // Takes its text by value since replace() changes it in place: "2025-05-13T09:00" becomes
  // "2025-05-13 09:00".
  auto spaced = [](QString t) { return t.replace('T', ' '); };
  return {{"title", text("title", "")},
          {"status", labels[status]},
          {"description", text("description", "")},
          {"priority", labels[text("priority", "medium")]},
          {"planDate", text("planDate", "2025-05-12")},
          {"time", text("time", "18:00")},
          {"reminder", spaced(text("reminder", ""))},
          {"waitingOn", text("waitingOn", "")},
          {"followUpAt", spaced(text("followUpAt", ""))}};
}
// `n` to-dos of today titled "事 0" on, every `waitingEvery`th one waiting (0: none).
std::string manyTodos(int n, int waitingEvery) {
  // Ids start at 1 and titles at 0. The test for zero comes before the modulo, so waitingEvery 0
  // never divides. With 600 and 4, i = 0, 4, 8 and so on wait, which makes 150 waiting and 450
  // action items.
  Json many = Json::array();
  for (int i = 0; i < n; ++i)
    many.push_back(Json{{"id", i + 1},
                        {"title", "事 " + std::to_string(i)},
                        {"planDate", "2025-05-12"},
                        {"time", "10:00"},
                        {"status", waitingEvery && i % waitingEvery == 0 ? "waiting" : "action"}});
  return stringify(many);
}

}  // namespace

// Each test builds a fresh page over its own store with open(), drives it through the model, the
// buttons, the keyboard or the accessibility tree, and then compares the dialog, the model and the
// stored JSON. The engine, the window and the fixed clock are shared by all tests, while a View
// belongs to one test or data row. Most tests end by requiring an empty warning log, which init()
// clears beforehand. The clock stands at 2025-05-12 09:00, and the dates in the sample to-dos are
// chosen around that moment.
class TestTodoView : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  // Declared after clock_, so it is destroyed first and the clock it was built from is still there
  // at that point.
  std::unique_ptr<ScopedClock> scoped_;
  QQmlEngine engine_;
  QQuickWindow window_;

  // Member order matters: members are destroyed from last to first, so the page goes before the
  // fixture that supplied its properties. The model and dialog pointers own nothing and are good
  // only as long as this View lives.
  struct View {
    Sounds sounds;
    MainFixture f;
    std::unique_ptr<QQuickItem> page;
    TodoPage* model = nullptr;
    QQuickItem* dialog = nullptr;
  };

  // Returns null when the page cannot be built, so callers check the result before using it. The
  // to-dos pass through repairTodos() first, so tests compare against the repaired items and not
  // the raw text.
  std::unique_ptr<View> open(const char* todos) {
    auto v = std::make_unique<View>();
    v->f.setSetting("notifications", false);
    v->f.todos()->set(repairTodos(J(todos)));
    // A qrc URL loads synchronously, so isError() gives a final answer on the next line.
    QQmlComponent c(&engine_, QUrl(QStringLiteral("qrc:/Lunobe/Tasks/qml/TodoPage.qml")));
    if (c.isError()) {
      qWarning() << c.errors();
      return nullptr;
    }
    // The properties are handed over during creation, which is what lets a page with required
    // properties be built at all. The caller owns the created object, hence the unique_ptr.
    v->page.reset(qobject_cast<QQuickItem*>(c.createWithInitialProperties(v->f.viewProperties("todos"))));
    if (!v->page) return nullptr;
    // This puts the page in the window's scene, without which it would get no focus, no polish and
    // no place in the accessibility tree. It sets the visual parent only; ownership stays with the
    // View, and destroying the page takes it out of the window again.
    v->page->setParentItem(window_.contentItem());
    // A visual parent does not size its child, so the page gets the window's 1100 by 800
    // explicitly. The row counts and scroll distances in the later tests depend on this size.
    v->page->setSize(QSizeF(1100, 800));
    v->model = v->f.page();
    v->dialog = v->page->findChild<QQuickItem*>("todoDialog");
    return v;
  }

  // Functions written in QML take and return QVariant when called from C++, so both the argument
  // and the result are wrapped. If the result holds no item, the pointer is null and the callers
  // deal with it.
  static QQuickItem* control(QQuickItem* dialog, const QString& name) {
    QVariant out;
    QMetaObject::invokeMethod(dialog, "fieldControl", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, name));
    return out.value<QQuickItem*>();
  }
  static QQuickItem* dialogItem(QQuickItem* dialog, const char* property) {
    return dialog->property(property).value<QQuickItem*>();
  }
  // What each field's control shows now.
  static QMap<QString, QString> shown(QQuickItem* dialog) {
    QMap<QString, QString> out;
    for (const QString& name : kFields) {
      // A field without a control gets a marker text, so the comparison fails and names the field
      // instead of crashing on a null pointer.
      QQuickItem* c = control(dialog, name);
      if (!c) {
        out[name] = QStringLiteral("<no control>");
        continue;
      }
      // The control is told apart by class name. A choice list is read by the label it displays,
      // which is why expectedShown() translates status and priority into labels.
      out[name] =
          c->inherits("QQuickComboBox") ? c->property("currentText").toString() : c->property("text").toString();
    }
    return out;
  }
  // Walks the visual children and leaves out the starting item itself. Hidden items count as well,
  // so a result of 0 means the items do not exist, not merely that they are out of sight.
  static int countNamed(QQuickItem* in, const QString& name) {
    int n = 0;
    for (auto* i : in->childItems()) n += (i->objectName() == name) + countNamed(i, name);
    return n;
  }
  // Does at once the layout work that would otherwise wait for the next frame. A view can create
  // its rows while being polished, so the children are listed after the call and the new rows are
  // polished too.
  static void polish(QQuickItem* item) {
    if (item->inherits("QQuickLayout") || item->inherits("QQuickItemView")) item->ensurePolished();
    for (auto* i : item->childItems()) polish(i);
  }
  // Emits the button's signal directly, with no mouse event, so the button's position and any
  // running animation play no part.
  static void press(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }

  // Runs one step: "new", "edit:ID", "toWaiting:ID", "timelineEdit:ID",
  // "cancel", "close", "backdrop", "save", "type:FIELD=TEXT".
  static void step(View& v, const QString& s) {
    // Takes all that follows the first colon, so a typed text may itself contain colons.
    // "type:title=草稿" gives "title=草稿", and a step with no colon gives an empty string.
    const QString arg = s.section(QLatin1Char(':'), 1);
    if (s == "new")
      v.model->openNew();
    else if (s.startsWith("edit:"))
      v.model->openEdit(arg.toDouble());
    else if (s.startsWith("toWaiting:"))
      v.model->entryAction(arg.toDouble(), "toWaiting");
    else if (s.startsWith("timelineEdit:"))
      v.model->entryAction(arg.toDouble(), "edit");
    else if (s == "cancel")
      press(dialogItem(v.dialog, "cancelButton"));
    else if (s == "close")
      press(dialogItem(v.dialog, "closeButton"));
    else if (s == "save")
      press(dialogItem(v.dialog, "submitButton"));
    else if (s.startsWith("type:")) {
      // The field name ends at the first "=" and the rest is the text, later "=" signs included.
      // The text is set as a property, not typed key by key.
      QQuickItem* c = control(v.dialog, arg.section(QLatin1Char('='), 0, 0));
      // A failed check here returns from step() only, not from the test, so the caller looks at
      // currentTestFailed() after each step.
      QVERIFY(c);
      c->setProperty("text", arg.section(QLatin1Char('='), 1));
    } else {
      QFAIL(qPrintable("unknown step " + s));
    }
    // Lets queued work from this step finish before the next step or comparison looks at the
    // dialog.
    QCoreApplication::processEvents();
  }

  // The accessibility tree of the window as assistive technology reads it
  // (shown nodes only).
  struct Node {
    // The interface belongs to Qt's accessibility cache and must not be deleted here. The name is
    // a copy taken during the walk.
    QAccessibleInterface* iface;
    QString name;
  };
  // Lists a parent before its children, so the first match in named() is the outermost or earliest
  // one. An invisible node is left out but its children are still visited, and the depth limit
  // ends a runaway descent.
  static void walk(QAccessibleInterface* i, QList<Node>& out, int depth = 0) {
    if (!i || depth > 60) return;
    if (!i->state().invisible) out << Node{i, i->text(QAccessible::Name)};
    for (int c = 0; c < i->childCount(); ++c) walk(i->child(c), out, depth + 1);
  }
  QList<Node> tree() {
    QList<Node> out;
    walk(QAccessible::queryAccessibleInterface(&window_), out);
    return out;
  }
  static QStringList names(const QList<Node>& nodes) {
    QStringList out;
    for (const Node& n : nodes) out << n.name;
    return out;
  }
  // Walks the tree anew on each call, so the answer fits the current state of the page. Names must
  // match in full: "打开" does not find "打开悬浮窗". When several nodes share a name the first in tree
  // order wins, unless a role narrows the search.
  QAccessibleInterface* named(const QString& name, QAccessible::Role role = QAccessible::NoRole) {
    for (const Node& n : tree())
      if (n.name == name && (role == QAccessible::NoRole || n.iface->role() == role)) return n.iface;
    qWarning() << "nothing accessible named" << name;
    return nullptr;
  }
  void settleView(View& v) {
    // One pass may create rows or change sizes that the next pass has to lay out, so polishing and
    // event handling are repeated a fixed three times.
    for (int pass = 0; pass < 3; ++pass) {
      polish(v.page.get());
      QCoreApplication::processEvents();
    }
  }
  // Waits for the dialog's rise, after which it reads as shown.
  void waitForDialog(View& v) { QTRY_VERIFY(v.dialog->property("opened").toBool()); }

 private slots:
  void initTestCase() {
    // Must be in force before any page is opened, since "today", "overdue" and the id of a new
    // item follow from the clock.
    scoped_ = std::make_unique<ScopedClock>(clock_);
    // The engine needs this path before the first component is loaded, because imports are
    // resolved at load time.
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    window_.resize(1100, 800);
    window_.show();
    WarningLog::install();
  }
  void cleanupTestCase() { WarningLog::uninstall(); }
  // QTest calls this before each test function and each data row, so a warning from one row cannot
  // fail the next.
  void init() { gWarnings.clear(); }

  // Whatever was opened before, the dialog shows exactly the item it opens
  // for (or a new item's defaults), and saving it unchanged writes that.
  void dialogShowsTheItemItOpensFor_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("item");        // 0: a new item
    QTest::addColumn<QString>("status");  // the status it opens with
    QTest::addColumn<QString>("saved");   // the item after saving, or "" for unchanged
    QTest::newRow("edit, cancel, edit another") << QStringList{"edit:1", "cancel", "edit:3"} << 3 << "action"
                                                << "";
    QTest::newRow("edit action, close, edit waiting") << QStringList{"edit:1", "close", "edit:2"} << 2 << "waiting"
                                                      << "";
    QTest::newRow("edit waiting, cancel, edit action") << QStringList{"edit:2", "cancel", "edit:1"} << 1 << "action"
                                                       << "";
    // The new id is the fixed clock in milliseconds: 09:00 at UTC+8 is 01:00 UTC, or
    // 1747011600000. Priority, date and time are the defaults from expectedShown(), and the empty
    // reminder, waitingOn and followUpAt are not written at all.
    QTest::newRow("new after edit")
        << QStringList{"edit:1", "cancel", "new", "type:title=新的事"} << 0 << "action"
        << R"({"id":1747011600000,"title":"新的事","description":"","priority":"medium","planDate":"2025-05-12","time":"18:00","status":"action","followUpSent":false,"reminderSent":false,"completed":false})";
    // The abandoned draft title must neither show up in item 1 nor be written to it.
    QTest::newRow("edit after cancelled new")
        << QStringList{"new", "type:title=草稿", "cancel", "edit:1"} << 1 << "action"
        << "";
    // The first save changes item 3 for good. The reference copy is taken after the steps, so
    // "unchanged" here covers item 1 as it stood just before the second save.
    QTest::newRow("edit after saved edit")
        << QStringList{"edit:3", "type:title=买菜和水果", "save", "edit:1"} << 1 << "action"
        << "";
    QTest::newRow("timeline edit after edit") << QStringList{"edit:2", "cancel", "timelineEdit:3"} << 3 << "action"
                                              << "";
    // The dialog opens with waiting already chosen, and the stored status changes when the dialog
    // is saved.
    QTest::newRow("to waiting after edit")
        << QStringList{"edit:1", "cancel", "toWaiting:3"} << 3 << "waiting"
        << R"({"id":3,"title":"买菜","description":"","priority":"medium","planDate":"2025-05-12","time":"20:00","status":"waiting","followUpSent":false,"reminderSent":false,"completed":false})";
    // The mirror case: a waiting status offered for item 1 and then cancelled must not carry over
    // to item 3, which is an action.
    QTest::newRow("edit after to waiting") << QStringList{"toWaiting:1", "cancel", "edit:3"} << 3 << "action"
                                           << "";
    QTest::newRow("the same item twice") << QStringList{"edit:1", "type:description=改了", "cancel", "edit:1"} << 1
                                         << "action"
                                         << "";
  }
  void dialogShowsTheItemItOpensFor() {
    QFETCH(QStringList, steps);
    QFETCH(int, item);
    QFETCH(QString, status);
    QFETCH(QString, saved);
    auto v = open(kTodos);
    QVERIFY(v);
    for (const QString& s : steps) {
      step(*v, s);
      // Stops at the first failed step, since later steps would act on a dialog in the wrong
      // state.
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(v->model->dialogOpen());
    // A copy, not a reference: the target found in it must keep the values from before the save.
    Json before = v->f.todos()->value();
    const Json* target = item ? findTodo(before, item) : nullptr;
    QMap<QString, QString> want = expectedShown(target, status);
    // If the last step typed something, the dialog rightly differs from the item in that one
    // field. mid(5) drops "type:", so "type:title=新的事" sets the expected title to 新的事.
    if (steps.last().startsWith("type:")) {
      const QString typed = steps.last().mid(5);
      want[typed.section('=', 0, 0)] = typed.section('=', 1);
    }
    QCOMPARE(shown(v->dialog), want);

    step(*v, "save");
    QVERIFY(!v->model->dialogOpen());
    const Json& after = v->f.todos()->value();
    if (item) {
      // An edit must replace the item in place, so the size stays the same. An empty "saved"
      // column means the item must equal its copy from before the save.
      QCOMPARE(after.size(), before.size());
      JCOMPARE(*findTodo(after, item), saved.isEmpty() ? *target : J(saved.toUtf8()));
    } else {
      // A new item must be added at the end, which is where back() looks for it.
      QCOMPARE(after.size(), before.size() + 1);
      JCOMPARE(after.back(), J(saved.toUtf8()));
    }
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // A view that names a field its rows lack fails loudly: a delegate's
  // required property with no role of that name, or a gadget field misspelt.
  // (Every view test fails on any such warning.)
  void renamedFieldIsCaught_data() {
    QTest::addColumn<QString>("delegate");
    QTest::addColumn<QString>("warning");
    QTest::newRow("role the row lacks") << "Item { required property string titel }"
                                        << "titel";
    // The misspelt field reads as undefined, and QML warns when undefined is assigned to a text.
    // This needs at least one card that has chips, or the inner Text would never be made.
    QTest::newRow("misspelt chip field") << "Item { required property var chips; Repeater { model: chips; Text { "
                                            "required property var modelData; text: modelData.txt } } }"
                                         << "Unable to assign [undefined]";
    // The control case: the same delegate with the right names must give no warning, which shows
    // that the warnings in the other rows come from the names.
    QTest::newRow("correct names") << "Item { required property string title; required property var chips; Repeater { "
                                      "model: chips; Text { required property var modelData; text: modelData.text } } }"
                                   << "";
  }
  void renamedFieldIsCaught() {
    QFETCH(QString, delegate);
    QFETCH(QString, warning);
    auto v = open(kTodos);
    QVERIFY(v);
    QQmlComponent c(&engine_);
    c.setData(("import QtQuick\nListView { width: 400; height: 400; delegate: " + delegate + " }").toUtf8(),
              QUrl("inline.qml"));
    // Declared after the view, so the list is destroyed before the model it displays.
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem*>(c.create()));
    QVERIFY2(list, qPrintable(c.errorString()));
    list->setParentItem(window_.contentItem());
    list->setProperty("model", QVariant::fromValue<QObject*>(v->model->cards()));
    // The list makes its delegates while being polished, and the warnings appear as they are made.
    // Without this the log could be empty for the wrong reason.
    polish(list.get());
    QCoreApplication::processEvents();
    if (warning.isEmpty()) {
      QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
    } else {
      QVERIFY2(gWarnings.join("\n").contains(warning), qPrintable(gWarnings.join("\n")));
      // These warnings were expected, so they are dropped once they have been checked.
      gWarnings.clear();
    }
  }

  // Every meaningful text and control of the page and the dialog, as
  // assistive technology reads it through Qt's accessibility interface.
  void readableThroughAccessibility() {
    // Switched on before the page is built, because Qt Quick skips part of its accessibility work
    // while nothing has asked for it.
    QAccessible::setActive(true);
    auto v = open(kReadable);
    QVERIFY(v);
    settleView(*v);
    // A snapshot of the names at this moment, so it has to be taken again after the layout
    // changes. Matches are on whole names. The expected "20%" is one finished to-do out of five.
    QStringList seen = names(tree());
    for (const QString& text :
         {QStringLiteral("FOCUS LIST"), v->model->headingLine(), QStringLiteral("按状态整理每一件事"),
          QStringLiteral("买菜"), QStringLiteral("暂无描述"), QStringLiteral("早饭"), QStringLiteral("中"),
          QStringLiteral("低"), QStringLiteral("5/12"), QStringLiteral("20:00"), QStringLiteral("20%"),
          QStringLiteral("总体进度"), QStringLiteral("透明悬浮待办"),
          QStringLiteral("打开其他软件时也能控制计时与完成待办。")})
      QVERIFY2(seen.contains(text), qPrintable(text + " not in " + seen.join(" | ")));
    // The active filter reads as checked, the others not.
    for (const char* f : {"今天与逾期", "即将到来", "等待反馈 1", "已完成"}) {
      QAccessibleInterface* b = named(QString::fromUtf8(f));
      QVERIFY(b);
      // Comparing through QByteArray compares the characters, not the pointers. The label "等待反馈 1"
      // carries its count, which is item 2 alone.
      QCOMPARE(b->state().checked, QByteArray(f) == "今天与逾期");
    }
    QVERIFY(named("清单")->state().checked);
    QVERIFY(!named("时间轴")->state().checked);
    // A completion box reports whether its to-do is done.
    QAccessibleInterface* box = named("切换完成状态");
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QVERIFY(!box->state().checked);
    // Item 5 is the one finished to-do, so under this filter the first completion box must read as
    // checked.
    v->model->setFilter("done");
    settleView(*v);
    QVERIFY(named("切换完成状态")->state().checked);
    QVERIFY(named("已完成")->state().checked);

    // The timeline: counters, group headings and counts, entries, "原定" lines.
    v->model->setLayout("timeline");
    // At 09:00 item 4, planned for 08:00 today, is past its time and supplies the "原定" line. Item
    // 2 supplies the line about waiting for 客户, and item 1 falls under the heading for 13 May.
    settleView(*v);
    seen = names(tree());
    for (const char* text : {"需要关注",
                             "已过计划或跟进时间",
                             "等待反馈",
                             "持续追踪中的事务",
                             "未设跟进",
                             "建议补上下一次确认时间",
                             "需要关注 · 已过时间",
                             "今天",
                             "1 项",
                             "5月13日星期二",
                             "买菜",
                             "早饭",
                             "原定 2025-05-12 08:00",
                             "08:00",
                             "20:00",
                             "等待 客户 的反馈",
                             "转为等待反馈",
                             "收到反馈 · 转待办",
                             "编辑",
                             "标记完成"})
      QVERIFY2(seen.contains(QString::fromUtf8(text)),
               qPrintable(QString::fromUtf8(text) + " not in " + seen.join(" | ")));

    // The dialog: its title and description, every shown field with its
    // value, the choice lists with their current choice and named options.
    v->model->openEdit(2);
    // Item 2 is waiting, so the fields for the person and the follow-up time are on show. They can
    // be read once the dialog has finished opening.
    waitForDialog(*v);
    QAccessibleInterface* dialog = named("修改事务", QAccessible::Dialog);
    QVERIFY(dialog);
    QCOMPARE(dialog->text(QAccessible::Description),
             QStringLiteral("待我处理的事安排计划时间；等待反馈的事安排下一次跟进。"));
    QCOMPARE(named("这件事是什么")->text(QAccessible::Value), QStringLiteral("等报价"));
    QCOMPARE(named("在等谁的反馈（可选）")->text(QAccessible::Value), QStringLiteral("客户"));
    QCOMPARE(named("下次跟进时间（留空也会提示）")->text(QAccessible::Value), QStringLiteral("2025-05-14 10:00"));
    const QList<std::tuple<const char*, const char*, QStringList>> choices{
        {"当前状态", "等待反馈", {"待我处理", "等待反馈"}},
        {"优先级", "低优先级", {"高优先级", "中优先级", "低优先级"}}};
    for (const auto& [label, current, options] : choices) {
      QAccessibleInterface* combo = named(QString::fromUtf8(label), QAccessible::ComboBox);
      QVERIFY(combo);
      QCOMPARE(combo->text(QAccessible::Description), QString::fromUtf8(current));
      QStringList listed, selected;
      // The options are read as children of the choice list with its popup still closed. Children
      // with other roles are skipped, and exactly one option may be selected.
      for (int c = 0; c < combo->childCount(); ++c) {
        QAccessibleInterface* o = combo->child(c);
        if (o->role() != QAccessible::ListItem) continue;
        listed << o->text(QAccessible::Name);
        if (o->state().selected) selected << o->text(QAccessible::Name);
      }
      QCOMPARE(listed, options);
      QCOMPARE(selected, QStringList{QString::fromUtf8(current)});
    }
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // A press through the accessibility interface (a screen reader's) does
  // exactly what a click does, for every kind of button of the page and dialog.
  void pressActionsWorkLikeClicks_data() {
    // An effect is up to three parts joined by colons: the kind, an id or value, and for a dialog
    // the status it opens with. The test takes them apart after the press.
    QTest::addColumn<QString>("layout");  // list, timeline, or dialog:ID
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");  // press or toggle
    QTest::addColumn<QString>("effect");
    QTest::newRow("new to-do") << "list"
                               << "新建待办"
                               << "press"
                               << "dialog:new";
    QTest::newRow("open floating") << "list"
                                   << "打开悬浮窗"
                                   << "press"
                                   << "floating";
    QTest::newRow("floating card") << "list"
                                   << "打开"
                                   << "press"
                                   << "floating";
    QTest::newRow("layout switch") << "list"
                                   << "时间轴"
                                   << "press"
                                   << "layout:timeline";
    QTest::newRow("filter") << "list"
                            << "已完成"
                            << "press"
                            << "filter:done";
    // The button is found by name and not by id, so the expected 3 rests on item 3 owning the
    // first completion box in the default list.
    QTest::newRow("completion box pressed") << "list"
                                            << "切换完成状态"
                                            << "press"
                                            << "completed:3";
    // Press and toggle must both end with the item completed, so neither may flip the state twice.
    QTest::newRow("completion box toggled") << "list"
                                            << "切换完成状态"
                                            << "toggle"
                                            << "completed:3";
    QTest::newRow("edit") << "list"
                          << "修改"
                          << "press"
                          << "dialog:3";
    QTest::newRow("delete") << "list"
                            << "删除"
                            << "press"
                            << "removed:3";
    QTest::newRow("focus timer") << "list"
                                 << "开始专注"
                                 << "press"
                                 << "focus:running";
    // The third part says the form must already hold waiting when it opens. Without it, action is
    // expected.
    QTest::newRow("to waiting") << "timeline"
                                << "转为等待反馈"
                                << "press"
                                << "dialog:3:waiting";
    QTest::newRow("timeline edit") << "timeline"
                                   << "编辑"
                                   << "press"
                                   << "dialog:3";
    QTest::newRow("mark done") << "timeline"
                               << "标记完成"
                               << "press"
                               << "completed:3";
    QTest::newRow("feedback received") << "timeline"
                                       << "收到反馈 · 转待办"
                                       << "press"
                                       << "action:2";
    QTest::newRow("dialog close") << "dialog:1"
                                  << "关闭"
                                  << "press"
                                  << "closed";
    QTest::newRow("dialog cancel") << "dialog:1"
                                   << "取消"
                                   << "press"
                                   << "closed";
    QTest::newRow("dialog save") << "dialog:1"
                                 << "保存修改"
                                 << "press"
                                 << "saved";
    QTest::newRow("choice list") << "dialog:1"
                                 << "当前状态"
                                 << "press"
                                 << "popup";
    // The option is pressed straight from the accessibility tree, without opening the popup first.
    QTest::newRow("choice option") << "dialog:1"
                                   << "等待反馈"
                                   << "press"
                                   << "status:waiting";
  }
  void pressActionsWorkLikeClicks() {
    QFETCH(QString, layout);
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QString, effect);
    QAccessible::setActive(true);
    auto v = open(kTodos);
    QVERIFY(v);
    if (layout == "timeline") v->model->setLayout("timeline");
    // mid(7) drops "dialog:", so "dialog:1" opens item 1. The wait is needed because the nodes
    // read as shown only after the dialog has risen.
    if (layout.startsWith("dialog:")) {
      v->model->openEdit(layout.mid(7).toDouble());
      waitForDialog(*v);
    }
    settleView(*v);
    QAccessibleInterface* target = named(button);
    QVERIFY(target);
    // A node may offer no actions at all, in which case the pointer is null and doAction() could
    // not be called.
    QVERIFY(target->actionInterface());
    target->actionInterface()->doAction(action == "press" ? QAccessibleActionInterface::pressAction()
                                                          : QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();

    const Json& list = v->f.todos()->value();
    // "dialog:3:waiting" gives "dialog" and "3" here, and "waiting" is read further down.
    // "floating" has no second part, so arg is empty.
    const QString what = effect.section(':', 0, 0), arg = effect.section(':', 1, 1);
    if (what == "dialog") {
      QVERIFY(v->model->dialogOpen());
      // Editing has an id and creating has none, so this is checked before the id is read on the
      // next line.
      QCOMPARE(v->model->editingId().has_value(), arg != "new");
      if (arg != "new") QCOMPARE(*v->model->editingId(), arg.toDouble());
      const QString status = effect.section(':', 2);
      QCOMPARE(v->model->form()->value("status"), status.isEmpty() ? QStringLiteral("action") : status);
    } else if (what == "floating") {
      // The call to the host may arrive later, so the test waits for the count to reach one.
      QTRY_COMPARE(v->f.host.count("toggle_floating_window"), 1);
    } else if (what == "layout") {
      QCOMPARE(v->model->layout(), arg);
    } else if (what == "filter") {
      QCOMPARE(v->model->filter(), arg);
    } else if (what == "completed") {
      QVERIFY(isCompleted(*findTodo(list, arg.toDouble())));
    } else if (what == "removed") {
      QVERIFY(!findTodo(list, arg.toDouble()));
    } else if (what == "action") {
      QVERIFY(!isWaiting(*findTodo(list, arg.toDouble())));
    } else if (what == "focus") {
      QVERIFY(v->f.focus()->value().value("running", false));
    } else if (what == "closed") {
      QVERIFY(!v->model->dialogOpen());
      // Closing must write nothing. The sample text is repaired first because open() stored it in
      // that form.
      JCOMPARE(list, repairTodos(J(kTodos)));
    } else if (what == "saved") {
      QVERIFY(!v->model->dialogOpen());
      // Saving an edit must not add an item. The cast gives both sides the same type, which
      // QCOMPARE requires.
      QCOMPARE(list.size(), size_t(3));
    } else if (what == "popup") {
      QQuickItem* combo = control(v->dialog, "status");
      QTRY_VERIFY(combo->property("popup").value<QObject*>()->property("visible").toBool());
    } else if (what == "status") {
      QCOMPARE(v->model->form()->value("status"), arg);
      // Choosing waiting must also bring up the field for the person waited on, not just change
      // the form's value.
      QTRY_VERIFY(control(v->dialog, "waitingOn")->isVisible());
    } else {
      QFAIL("unknown effect");
    }
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // With hundreds of to-dos only the rows on screen are built, and the
  // layout not shown builds none.
  void onlyRowsOnScreenAreBuilt() {
    // The temporary string lives until open() has returned, and open() parses it before that.
    auto v = open(manyTodos(600, 4).c_str());
    QVERIFY(v);
    for (int pass = 0; pass < 3; ++pass) polish(v->page.get());
    // The default list leaves out waiting items: 600 less every fourth one, 150, makes 450 rows.
    QCOMPARE(v->model->cards()->rowCount(), 450);
    // The model holds all 450 rows, but the view should build only those near the screen. Fewer
    // than 20 boxes proves this, and the lower bound guards against a list that built nothing.
    const int cards = countNamed(v->page.get(), "todoCompleteBox");
    QVERIFY2(cards > 0 && cards < 20, qPrintable(QString::number(cards)));
    QCOMPARE(countNamed(v->page.get(), "timelineTime"), 0);
    v->model->setLayout("timeline");
    for (int pass = 0; pass < 3; ++pass) polish(v->page.get());
    const int entries = countNamed(v->page.get(), "timelineTime");
    QVERIFY2(entries > 0 && entries < 20, qPrintable(QString::number(entries)));
    // After the switch the list layout must have given up its rows, not just hidden them, since
    // countNamed() would still count hidden ones.
    QCOMPARE(countNamed(v->page.get(), "todoCompleteBox"), 0);
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // Tab goes on through the cards past the first screen: each card that
  // takes the focus comes into view, and the rows after it are made.
  void keyboardReachesRowsBeyondTheScreen() {
    auto v = open(manyTodos(300, 0).c_str());
    QVERIFY(v);
    // Key presses move the focus only in an active window, so the test waits for activation before
    // sending any.
    window_.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window_));
    QQuickItem* rows = v->page->property("rowsView").value<QQuickItem*>();
    QVERIFY(rows);
    QTRY_VERIFY(countNamed(v->page.get(), "todoCompleteBox") > 0);
    // Starts below any real scroll position, so the check after the loop also fails if no
    // completion box ever took the focus.
    int deepest = -1;
    for (int tab = 0; tab < 150; ++tab) {
      QTest::keyClick(&window_, Qt::Key_Tab);
      QCoreApplication::processEvents();
      QQuickItem* focused = window_.activeFocusItem();
      QVERIFY(focused);
      // A card has other tab stops too; the position is checked at its completion box alone.
      if (focused->objectName() != QLatin1String("todoCompleteBox")) continue;
      // On screen, within the list.
      const QPointF at = focused->mapToItem(rows, QPointF(0, 0));
      // The position is relative to the list's visible area, so 0 is its top edge. The whole box
      // must fit, not just its upper corner.
      QVERIFY2(at.y() >= 0 && at.y() + focused->height() <= rows->height(), qPrintable(QString::number(at.y())));
      deepest = std::max(deepest, int(rows->property("contentY").toReal()));
    }
    // The page is 800 high, so scrolling further than that means the focus reached cards that were
    // not on the first screen.
    QVERIFY2(deepest > 800, qPrintable(QString::number(deepest)));
    // ...and Shift+Tab goes back through them, card by card, made anew above.
    auto cardOf = [rows](QQuickItem* item) {
      while (item && item->parentItem() && item->parentItem()->parentItem() != rows) item = item->parentItem();
      // Rows sit in the list's content item, so the card is the ancestor whose grandparent is the
      // list. Focus outside the list climbs to the top, which has no title, and gives an empty
      // string.
      return item ? item->property("title").toString() : QString();
    };
    QString last = cardOf(window_.activeFocusItem());
    for (int tab = 0; tab < 90; ++tab) {
      QTest::keyClick(&window_, Qt::Key_Backtab, Qt::ShiftModifier);
      QCoreApplication::processEvents();  // as between two presses
      const QString card = cardOf(window_.activeFocusItem());
      // mid(2) drops "事 ", so after "事 12" the next title must be "事 12" again, for another stop
      // on the same card, or "事 11". A skipped card or a jump out of the list fails.
      QVERIFY2(card == last || card == QStringLiteral("事 ") + QString::number(last.mid(2).toInt() - 1),
               qPrintable(last + " → " + card));
      last = card;
    }
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }
};

// Supplies main(), which creates the application object and runs the private slots. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTodoView)
#include "test_todo_view.moc"
