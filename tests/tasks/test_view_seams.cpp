// The typed seam between the roots and their views: each view gets exactly
// the objects it states, and one that is missing or of the wrong type stops
// the view from loading instead of leaving it blank.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "page_registry.h"
#include "reminder_root.h"
#include "tasks_fixture.h"
#include "theme_root.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

// What to hand the view: the registry's properties for the root, none, or the
// registry's with one property swapped for an object of another type.
enum class Given { Registered, Nothing, WrongType, RootView, RootViewWithoutRoot };
Q_DECLARE_METATYPE(Given)

class TestViewSeams : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  std::unique_ptr<ScopedClock> scoped_;
  QQmlEngine engine_;
  QQuickWindow window_;

 private slots:
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    defineTasks();
  }

  void views_data() {
    QTest::addColumn<QString>("id");  // a page or slot id, or a root view's address
    QTest::addColumn<Given>("given");
    QTest::addColumn<QString>("swapped");  // the property given the wrong type
    QTest::addColumn<QString>("error");    // expected in the errors; empty: loads cleanly

    for (const char* id : {"todos", "slot:focus-status", "slot:focus-notice"}) {
      QTest::addRow("%s as registered", id) << id << Given::Registered << ""
                                            << "";
      QTest::addRow("%s without its objects", id) << id << Given::Nothing << ""
                                                  << "Required property timer was not initialized";
    }
    // A focus timer where the page model belongs, and the other way round.
    QTest::addRow("todos with a timer as its model") << "todos" << Given::WrongType << "model"
                                                     << "Could not set initial property model";
    QTest::addRow("todos with a page as its timer") << "todos" << Given::WrongType << "timer"
                                                    << "Could not set initial property timer";
    QTest::addRow("focus status with a page as its timer") << "slot:focus-status" << Given::WrongType << "timer"
                                                           << "Could not set initial property timer";

    QTest::addRow("main view") << "qrc:/Lunobe/Core/qml/MainView.qml" << Given::RootView << ""
                               << "";
    QTest::addRow("main view without its root")
        << "qrc:/Lunobe/Core/qml/MainView.qml" << Given::RootViewWithoutRoot << ""
        << "Required property root";
    QTest::addRow("reminder view") << "qrc:/Lunobe/Tasks/qml/ReminderView.qml" << Given::RootView << ""
                                   << "";
    QTest::addRow("reminder view without its root")
        << "qrc:/Lunobe/Tasks/qml/ReminderView.qml" << Given::RootViewWithoutRoot << ""
        << "Required property root";
    QTest::addRow("reminder view with the main root")
        << "qrc:/Lunobe/Tasks/qml/ReminderView.qml" << Given::WrongType << "root"
        << "Could not set initial property root";
    QTest::addRow("plain view") << "qrc:/Lunobe/Core/qml/PlainRootView.qml" << Given::RootView << ""
                                << "";
  }

  void views() {
    QFETCH(QString, id);
    QFETCH(Given, given);
    QFETCH(QString, swapped);
    QFETCH(QString, error);
    Sounds sounds;
    MainFixture f;
    HostBridge bridge("reminder", nullptr);
    ReminderRoot reminder(f.store, &bridge);
    ThemeRoot plain(f.store, &bridge);

    const bool rootView = id.startsWith(QLatin1String("qrc:"));
    const QUrl url = rootView ? QUrl(id) : PageRegistry().viewFor(id);
    QVERIFY2(!url.isEmpty(), qPrintable(id));
    QObject* root = f.root.get();
    if (id.contains(QLatin1String("Reminder"))) root = &reminder;
    if (id.contains(QLatin1String("Plain"))) root = &plain;

    QVariantMap props;
    if (rootView) {
      props = {{"root", QVariant::fromValue(root)}, {"bridge", QVariant::fromValue(&bridge)}, {"windowLabel", "main"}};
      if (given == Given::RootViewWithoutRoot) props.remove("root");
    } else if (given != Given::Nothing) {
      props = PageRegistry().propertiesFor(id, f.root.get());
      QVERIFY(!props.isEmpty());
    }
    if (given == Given::WrongType) {
      QObject* other = swapped == QLatin1String("model")  ? static_cast<QObject*>(f.timer())
                       : swapped == QLatin1String("root") ? static_cast<QObject*>(f.root.get())
                                                          : static_cast<QObject*>(f.page());
      props[swapped] = QVariant::fromValue(other);
    }

    WarningLog::seen().clear();
    WarningLog::install();
    QQmlComponent c(&engine_, url);
    QVERIFY2(!c.isError(), qPrintable(c.errorString()));
    std::unique_ptr<QObject> view(c.createWithInitialProperties(props));
    WarningLog::uninstall();
    const QString errors = c.errorString() + WarningLog::seen().join('\n');
    if (error.isEmpty()) {
      QVERIFY2(view, qPrintable(errors));
      QVERIFY2(errors.isEmpty(), qPrintable(errors));
      qobject_cast<QQuickItem*>(view.get())->setParentItem(window_.contentItem());
    } else {
      // Either the view is not made at all or the engine says why it is wrong.
      QVERIFY2(!view || !errors.isEmpty(), "the view loaded without a word");
      QVERIFY2(errors.contains(error), qPrintable(errors));
    }
  }
};

QTEST_MAIN(TestViewSeams)
#include "test_view_seams.moc"
