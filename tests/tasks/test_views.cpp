#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "focus_timer.h"
#include "reminder_root.h"
#include "tasks_fixture.h"
#include "todo_page.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
QStringList gWarnings;
QtMessageHandler gPrevious = nullptr;
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (type == QtWarningMsg || type == QtCriticalMsg) gWarnings << msg;
  if (gPrevious) gPrevious(type, ctx, msg);
}
}  // namespace

// The views load and bind to their models without a warning.
class TestViews : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  std::unique_ptr<ScopedClock> scoped_;
  QQmlEngine engine_;
  QQuickWindow window_;

  QQuickItem* load(const char* url, const QVariantMap& props) {
    QQmlComponent c(&engine_, QUrl(QString::fromLatin1(url)));
    if (c.isError()) {
      qWarning() << c.errors();
      return nullptr;
    }
    QObject* o = c.createWithInitialProperties(props);
    auto* item = qobject_cast<QQuickItem*>(o);
    if (item) {
      item->setParentItem(window_.contentItem());
      item->setSize(QSizeF(1200, 800));
    }
    return item;
  }

 private slots:
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    window_.resize(1200, 800);
    gPrevious = qInstallMessageHandler(collect);
  }
  void cleanupTestCase() { qInstallMessageHandler(gPrevious); }
  void init() { gWarnings.clear(); }

  void todoPage() {
    Sounds sounds;
    MainFixture f;
    f.todos()->set(repairTodos(J(R"([{"id":1,"title":"a","status":"waiting"},{"id":2,"title":"b","completed":true},{"id":3,"title":"c","planDate":"2025-05-01"}])")));
    std::unique_ptr<QQuickItem> page(load("qrc:/Lunobe/Tasks/qml/TodoPage.qml", {{"root", QVariant::fromValue<QObject*>(f.root.get())}}));
    QVERIFY(page);
    auto* model = qobject_cast<TodoPage*>(f.root->part("todoPage"));
    QVERIFY(model->clockTimer().isActive());
    auto* progress = page->findChild<QObject*>("progressText");
    QVERIFY(progress);
    QCOMPARE(progress->property("text").toString(), QStringLiteral("33%"));
    model->setLayout("timeline");
    model->setFilter("done");
    model->openNew();
    QCoreApplication::processEvents();
    qobject_cast<FocusTimer*>(f.root->part("focus"))->onToggleFocus();
    QCoreApplication::processEvents();
    model->cancelDialog();
    page.reset();
    QVERIFY(!model->clockTimer().isActive());
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  void reminderView() {
    Store store;
    HostBridge bridge("reminder", nullptr);
    ReminderRoot root(store, &bridge);
    std::unique_ptr<QQuickItem> view(load("qrc:/Lunobe/Tasks/qml/ReminderView.qml",
                                          {{"root", QVariant::fromValue<QObject*>(&root)},
                                           {"windowLabel", "reminder"}}));
    QVERIFY(view);
    auto* title = view->findChild<QObject*>("reminderTitle");
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), QStringLiteral("该休息一下了"));
    store.write("lunobe-active-reminder", J(R"({"id":1,"kind":"todo","title":"交稿","description":"d","todoId":1,"createdAt":"2025-05-12T01:00:00.000Z"})"), &store);
    settle();
    QCOMPARE(title->property("text").toString(), QStringLiteral("交稿"));
    QCOMPARE(view->findChild<QObject*>("reminderAction")->property("text").toString(), QStringLiteral("标记完成"));
    gWarnings.removeIf([](const QString& w) { return w.contains("vonta-chibi"); });  // picture packaged by the app
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }
};

QTEST_MAIN(TestViews)
#include "test_views.moc"
