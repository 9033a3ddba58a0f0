/*
 * Loads the task views from their QML addresses against real models under a fixed clock, then
 * checks texts, colours, places, popups and running animations. One engine and one window are
 * shared across the tests, while the models are mostly built inside the test that needs them and
 * handed to the view as initial properties. A view is declared after its models, so it is
 * destroyed before them. Timer tests prepare a record, load the view and then call tick() or press
 * a button, so nothing waits for real seconds. Warnings gather in one shared list that is emptied
 * before a test starts.
 */
#include <QAbstractAnimation>
#include <QAccessible>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "focus_timer.h"
#include "notice_alert.h"
#include "page_registry.h"
#include "reminder_root.h"
#include "tasks_fixture.h"
#include "theme.h"
#include "todo_page.h"

// Static QML plugins are linked in only when named like this; without them the engine would not
// find the modules' types.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
// A reference, not a copy: clearing it empties the very list the log fills.
QStringList& gWarnings = WarningLog::seen();

// Compared with the notice card's border and the status dot; the dot's other two colours are read
// from the theme instead.
const QColor kAmber(0xf1, 0xb6, 0x6f);
// A focus phase under `transition` that is over at the fixture's clock.
Json overdueFocus(const char* transition, qint64 now) {
  // The record claims 1500 seconds left, yet its end time below has already passed. The end time
  // is what makes the next tick() finish the phase.
  Json s = J(R"({"mode":"focus","running":true,"remaining":1500,"completedSessions":0,"focusMinutes":0})");
  s["transitionMode"] = transition;
  // One second before `now`, so a single tick() ends the phase without the clock being advanced.
  s["endAt"] = now - 1000;
  return s;
}
// What animates in a scene: QML animations that run, and C++ animations
// (an item's own easing) in their running state.
QStringList runningAnimations(QObject* in) {
  // Walks the QObject tree at any depth, so it sees animations that have no visual item of their
  // own.
  QStringList out;
  for (QObject* o : in->findChildren<QObject*>()) {
    bool running = false;
    // The QML animation class is private to Qt, so it is recognised by its class name and asked
    // through its `running` property.
    if (o->inherits("QQuickAbstractAnimation"))
      running = o->property("running").toBool();
    else if (auto* a = qobject_cast<QAbstractAnimation*>(o))
      running = a->state() == QAbstractAnimation::Running;
    if (!running) continue;
    // Animations seldom carry a name, so the nearest named ancestor tells where one belongs; "?"
    // stands for none.
    QObject* owner = o->parent();
    while (owner && owner->objectName().isEmpty()) owner = owner->parent();
    out << QStringLiteral("%1 in %2")
               .arg(QString::fromLatin1(o->metaObject()->className()),
                    owner ? owner->objectName() : QStringLiteral("?"));
  }
  // Names instead of a plain yes or no, so a failed check can print what was still moving.
  return out;
}

// A running record needs an absolute end time that fits its remaining seconds: 1500 left gives now
// + 1,500,000 ms. A record that is not running gets no end time.
Json focusState(const char* text, qint64 now) {
  Json s = J(text);
  if (s.value("running", false)) s["endAt"] = now + s["remaining"].get<qint64>() * 1000;
  return s;
}
}  // namespace

// The views load and bind to their models without a warning.
class TestViews : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  // Declared after clock_, hence destroyed before it, so the installed clock never outlives the
  // object it refers to.
  std::unique_ptr<ScopedClock> scoped_;
  // Singletons such as Theme and NoticeAlert exist once per engine, so the tests must ask this one
  // to reach the instances the views use.
  QQmlEngine engine_;
  // Gives loaded items a scene to belong to; a popup cannot open without a window.
  QQuickWindow window_;

  // The instance the views bind to, so an expected colour follows the theme instead of being
  // written out twice.
  Theme* theme() { return engine_.singletonInstance<Theme*>(qmlTypeId("Lunobe.Core", 1, 0, "Theme")); }
  // Searches by objectName through QObject children, not visual ones. A miss returns null after a
  // warning that names the object, which explains a crash or failure in a caller that goes on to
  // use the result.
  template <typename T = QObject>
  static T* child(QObject* in, const char* name) {
    auto* o = in->findChild<T*>(QString::fromLatin1(name));
    if (!o) qWarning() << "no" << name;
    return o;
  }
  // `visible` stays true while a popup fades out, so this suits the check for showing; the check
  // for dismissal reads `opened` instead.
  static bool popupShown(QQuickItem* view) {
    return view->property("popup").value<QObject*>()->property("visible").toBool();
  }

  // Builds a view and places it in the shared window. The caller owns the result; null means the
  // component failed to compile or its root is not an item.
  QQuickItem* load(const char* url, const QVariantMap& props) {
    QQmlComponent c(&engine_, QUrl(QString::fromLatin1(url)));
    if (c.isError()) {
      qWarning() << c.errors();
      return nullptr;
    }
    // The properties are set during creation, which is what satisfies the view's required ones;
    // setting them afterwards would be too late.
    QObject* o = c.createWithInitialProperties(props);
    auto* item = qobject_cast<QQuickItem*>(o);
    if (item) {
      // Sets the visual parent only. Ownership stays with the caller, whose unique_ptr removes the
      // item from the window when it deletes it.
      item->setParentItem(window_.contentItem());
      // Nothing else sizes the root item, and at zero size its layout would mean nothing. A test
      // that needs another size sets it after loading.
      item->setSize(QSizeF(1200, 800));
    }
    return item;
  }

 private slots:
  void initTestCase() {
    // Comes first, so that models built by the tests read the fixed time from the start.
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    window_.resize(1200, 800);
    WarningLog::install();
  }
  void cleanupTestCase() { WarningLog::uninstall(); }
  // Runs before each test function and again before each data row, so a warning from one row
  // cannot fail the next.
  void init() { gWarnings.clear(); }

  // Drives the page through layout, filter, dialog and focus changes, looking for binding
  // warnings, and checks that the model's clock timer runs only while the view exists.
  void todoPage() {
    Sounds sounds;
    MainFixture f;
    f.todos()->set(repairTodos(J(
        R"([{"id":1,"title":"a","status":"waiting"},{"id":2,"title":"b","completed":true},{"id":3,"title":"c","planDate":"2025-05-01"}])")));
    std::unique_ptr<QQuickItem> page(load("qrc:/Lunobe/Tasks/qml/TodoPage.qml", f.viewProperties("todos")));
    QVERIFY(page);
    auto* model = f.page();
    QVERIFY(model->clockTimer().isActive());
    auto* progress = page->findChild<QObject*>("progressText");
    QVERIFY(progress);
    QCOMPARE(progress->property("text").toString(), QStringLiteral("33%"));
    model->setLayout("timeline");
    model->setFilter("done");
    model->openNew();
    // Lets work queued by the three changes run now, so that a late warning still falls within
    // this test.
    QCoreApplication::processEvents();
    f.timer()->onToggleFocus();
    QCoreApplication::processEvents();
    model->cancelDialog();
    // Only the view goes; the model lives on in the fixture. That is how the next check can tell
    // that the timer stops with the view and not with the model.
    page.reset();
    QVERIFY(!model->clockTimer().isActive());
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // Starts from an empty store, where the title falls back to the break reminder, then writes a
  // reminder and expects the same view to follow without being loaded again.
  void reminderView() {
    Store store;
    HostBridge bridge("reminder", nullptr);
    ReminderRoot root(store, &bridge);
    std::unique_ptr<QQuickItem> view(
        load("qrc:/Lunobe/Tasks/qml/ReminderView.qml", {{"root", QVariant::fromValue<QObject*>(&root)},
                                                        {"bridge", QVariant::fromValue(&bridge)},
                                                        {"windowLabel", "reminder"}}));
    QVERIFY(view);
    auto* title = view->findChild<QObject*>("reminderTitle");
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), QStringLiteral("该休息一下了"));
    store.write(
        "lunobe-active-reminder",
        J(R"({"id":1,"kind":"todo","title":"交稿","description":"d","todoId":1,"createdAt":"2025-05-12T01:00:00.000Z"})"),
        &store);
    settle();
    QCOMPARE(title->property("text").toString(), QStringLiteral("交稿"));
    QCOMPARE(view->findChild<QObject*>("reminderAction")->property("text").toString(), QStringLiteral("标记完成"));
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // The reminder window stays legible over any desktop: behind its footer,
  // white lines on black may not show through the card by more than a
  // trace.
  void reminderSurfaceHidesWhatIsBehind() {
    Store store;
    HostBridge bridge("reminder", nullptr);
    ReminderRoot root(store, &bridge);
    QQuickView view(&engine_, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(440, 318);
    QQmlComponent stripes(&engine_);
    // White rows at even y and black at odd ones; 200 of them reach y = 398, past the window's
    // height of 318.
    stripes.setData(R"(import QtQuick
Rectangle {
    color: "black"
    Repeater { model: 200; Rectangle { y: index * 2; width: 2000; height: 1; color: "white" } }
})",
                    QUrl());
    view.setContent(QUrl(), &stripes, stripes.create());
    std::unique_ptr<QQuickItem> card(
        load("qrc:/Lunobe/Tasks/qml/ReminderView.qml", {{"root", QVariant::fromValue<QObject*>(&root)},
                                                        {"bridge", QVariant::fromValue(&bridge)},
                                                        {"windowLabel", "reminder"}}));
    QVERIFY(card);
    // load() put the card into the shared window at 1200 by 800; here it moves over the stripes
    // and takes this window's size.
    card->setParentItem(view.rootObject());
    card->setSize(QSizeF(440, 318));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Needs a rendered scene, hence the wait for exposure above.
    const QImage grab = view.grabWindow();
    // The footer between the time and the buttons: nothing of the card's own.
    int low = 255, high = 0;
    // 120 by 50 pixels, so the sample crosses 25 white and 25 black rows. A fully opaque, plain
    // card would give the same grey throughout.
    for (int y = 255; y < 305; ++y)
      for (int x = 80; x < 200; ++x) {
        const int v = qGray(grab.pixel(x, y));
        low = std::min(low, v);
        high = std::max(high, v);
      }
    // White over black differs by 255 levels, so a card that let 2 % through would show about 5 of
    // them, which is just the limit.
    QVERIFY2(high - low <= 5, qPrintable(QStringLiteral("lines behind show by %1 levels").arg(high - low)));
  }

  // The shell finds both focus views under their slot ids.
  void focusSlotsDefined() {
    defineTasks();
    for (const char* slot : {"slot:focus-status", "slot:focus-notice"}) {
      const QUrl view = PageRegistry().viewFor(QString::fromLatin1(slot));
      QVERIFY2(!view.isEmpty(), slot);
      // Compiles the view without creating it, so none of its required properties have to be
      // supplied.
      QQmlComponent c(&engine_, view);
      QVERIFY2(!c.isError(), qPrintable(c.errorString()));
    }
  }

  // A phase end shows the notice; how it goes away depends on its kind.
  void focusNotice_data() {
    QTest::addColumn<QString>("transition");
    QTest::addColumn<QString>("action");  // switch, close or timeout
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    // The manual rows have no timeout case: such a notice waits for the user, while an automatic
    // one can hide by itself.
    QTest::newRow("manual, switched") << "manual"
                                      << "switch"
                                      << "需要你的确认"
                                      << "计时已停止，请确认后切换到休息。";
    QTest::newRow("manual, closed") << "manual"
                                    << "close"
                                    << "需要你的确认"
                                    << "计时已停止，请确认后切换到休息。";
    QTest::newRow("auto, hides itself") << "auto"
                                        << "timeout"
                                        << "已自动切换"
                                        << "提醒已送达，正在自动进入五分钟休息。";
    QTest::newRow("auto, closed") << "auto"
                                  << "close"
                                  << "已自动切换"
                                  << "提醒已送达，正在自动进入五分钟休息。";
  }
  // Takes one notice from an overdue phase to its dismissal. The record is set first, the view
  // loaded next, and only tick() may raise the popup; the last part then dismisses it in the way
  // the row names.
  void focusNotice() {
    QFETCH(QString, transition);
    QFETCH(QString, action);
    QFETCH(QString, label);
    QFETCH(QString, description);
    const bool manual = transition == QLatin1String("manual");
    Sounds sounds;
    MainFixture f;
    f.focus()->set(overdueFocus(manual ? "manual" : "auto", clock_.nowMs()));
    auto* timer = f.timer();
    std::unique_ptr<QQuickItem> view(
        load("qrc:/Lunobe/Tasks/qml/FocusNotice.qml", f.viewProperties("slot:focus-notice")));
    QVERIFY(view);
    // Loading a view over an overdue record raises nothing yet; the transition belongs to the
    // tick.
    QVERIFY(!popupShown(view.get()));

    // Has to listen before tick(), since the alert is raised as the notice appears and would
    // otherwise be missed.
    QSignalSpy alerts(engine_.singletonInstance<NoticeAlert*>(qmlTypeId("Lunobe.Tasks", 1, 0, "NoticeAlert")),
                      &NoticeAlert::raised);
    timer->tick();
    settle();
    QVERIFY(popupShown(view.get()));
    auto* card = child<QQuickItem>(view.get(), "focusNoticeCard");
    QVERIFY(card);
    // Announced once, as the card itself.
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts[0][0].value<QObject*>(), card);
    QCOMPARE(child(view.get(), "focusNoticeLabel")->property("text").toString(), label);
    QCOMPARE(child(view.get(), "focusNoticeTitle")->property("text").toString(), QStringLiteral("专注完成"));
    QCOMPARE(child(view.get(), "focusNoticeDescription")->property("text").toString(), description);
    auto* switchButton = child<QQuickItem>(view.get(), "focusNoticeSwitch");
    QCOMPARE(switchButton->isVisible(), manual);
    QCOMPARE(switchButton->property("text").toString(), QStringLiteral("立即切换"));
    QColor border = card->property("border").value<QObject*>()->property("color").value<QColor>();
    // rgb() leaves the alpha out, so an amber border matches at whatever opacity it is drawn. An
    // automatic notice must not be amber.
    QCOMPARE(border.rgb() == kAmber.rgb(), manual);
    auto* closeButton = child(view.get(), "focusNoticeClose");
    QCOMPARE(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::AlertMessage);
    QCOMPARE(QAccessible::queryAccessibleInterface(closeButton)->text(QAccessible::Name), QStringLiteral("关闭提醒"));

    if (action == QLatin1String("switch")) {
      // Raises the button's signal directly, with no mouse event and no need for a shown window.
      QMetaObject::invokeMethod(switchButton, "clicked");
      // The press switches the awaiting phase, as the timer's own button does.
      QCOMPARE(timer->mode(), QStringLiteral("break"));
      QVERIFY(!timer->awaiting());
      // Switching by hand leads into the break but does not start it.
      QVERIFY(!timer->running());
    } else if (action == QLatin1String("close")) {
      QMetaObject::invokeMethod(closeButton, "clicked");
      // Closing only dismisses the notice: a manual phase goes on awaiting its switch, and an
      // automatic one was not awaiting at all.
      QCOMPARE(timer->awaiting(), manual);
    } else {
      QVERIFY(timer->noticeTimer().isActive());
      // Fires the timeout at once instead of waiting for it. The accessor is const and the signal
      // is private to QTimer, hence the cast and the call by name; the direct connection type
      // makes the call run here.
      QMetaObject::invokeMethod(const_cast<QTimer*>(&timer->noticeTimer()), "timeout", Qt::DirectConnection);
    }
    QVERIFY(!timer->noticeVisible());
    // `opened` turns false as soon as the fade-out begins, though the popup is still visible then.
    QVERIFY(!view->property("popup").value<QObject*>()->property("opened").toBool());
    // While it fades out the card keeps its texts.
    QCOMPARE(child(view.get(), "focusNoticeTitle")->property("text").toString(), QStringLiteral("专注完成"));
    QCOMPARE(child(view.get(), "focusNoticeLabel")->property("text").toString(), label);
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // Top right in a wide window; across the width, buttons on a row of their
  // own, in a narrow one.
  void focusNoticePlace_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QRectF>("place");  // height not compared
    QTest::addColumn<bool>("buttonsBelow");
    // Right margin 24, width 430: x is 1200 - 24 - 430 = 746 here and 546 at a width of 1000.
    QTest::newRow("wide") << 1200 << QRectF(1200 - 24 - 430, 92, 430, 0) << false;
    QTest::newRow("slim") << 1000 << QRectF(1000 - 24 - 430, 92, 430, 0) << false;
    // A margin of 10 on both sides: 900 - 20 = 880. The change of layout therefore lies above 900
    // and no higher than 1000.
    QTest::newRow("narrow edge") << 900 << QRectF(10, 68, 880, 0) << true;
    QTest::newRow("narrow") << 600 << QRectF(10, 68, 580, 0) << true;
  }
  void focusNoticePlace() {
    QFETCH(int, windowWidth);
    QFETCH(QRectF, place);
    QFETCH(bool, buttonsBelow);
    Sounds sounds;
    MainFixture f;
    f.focus()->set(overdueFocus("manual", clock_.nowMs()));
    // The window is never shown, so its content does not follow a resize by itself.
    auto resize = [this](int w) {
      window_.resize(w, 800);
      window_.contentItem()->setSize(QSizeF(w, 800));
    };
    resize(windowWidth);
    // Later tests share this window, so its width is put back even when a check returns early.
    // Declared before the view, it runs after the view is gone.
    const auto restore = qScopeGuard([&] { resize(1200); });
    std::unique_ptr<QQuickItem> view(
        load("qrc:/Lunobe/Tasks/qml/FocusNotice.qml", f.viewProperties("slot:focus-notice")));
    QVERIFY(view);
    f.timer()->tick();
    settle();
    QObject* popup = view->property("popup").value<QObject*>();
    // Height is zero here and in the expected place, which leaves it out of the comparison.
    const QRectF got(popup->property("x").toReal(), popup->property("y").toReal(), popup->property("width").toReal(),
                     0);
    QCOMPARE(got, place);
    // Layouts place their children when polished, normally just before a frame is drawn. No frame
    // comes in a window that is not shown, so this forces it.
    child<QQuickItem>(view.get(), "focusNoticeGrid")->ensurePolished();
    auto* badge = child<QQuickItem>(view.get(), "focusNoticeBadge");
    auto* buttons = child<QQuickItem>(view.get(), "focusNoticeButtons");
    // The buttons have their own row when their top lies at or past the badge's lower edge.
    QCOMPARE(buttons->y() >= badge->y() + badge->height(), buttonsBelow);
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // The sidebar status in each state of the timer; its button drives it.
  void focusStatus_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("dot");  // faint, mint or amber
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("afterPress");  // the label once pressed
    QTest::newRow("idle") << R"({"mode":"focus","remaining":1500})"
                          << "专注计时"
                          << "play"
                          << "faint"
                          << "25:00"
                          << "正在专注";
    // 870 seconds are 14 minutes and 30 seconds. Only the time tells a paused timer from an idle
    // one here.
    QTest::newRow("paused") << R"({"mode":"focus","remaining":870})"
                            << "专注计时"
                            << "play"
                            << "faint"
                            << "14:30"
                            << "正在专注";
    QTest::newRow("focusing") << R"({"mode":"focus","running":true,"remaining":1500})"
                              << "正在专注"
                              << "pause"
                              << "mint"
                              << "25:00"
                              << "专注计时";
    QTest::newRow("resting") << R"({"mode":"break","running":true,"remaining":300})"
                             << "正在休息"
                             << "pause"
                             << "mint"
                             << "05:00"
                             << "专注计时";
    // A press switches to the break without starting it, so the label returns to that of a stopped
    // timer.
    QTest::newRow("awaiting") << R"({"mode":"focus","awaitingTransition":true,"remaining":0})"
                              << "等待切换"
                              << "chevron"
                              << "amber"
                              << "00:00"
                              << "专注计时";
  }
  void focusStatus() {
    QFETCH(QString, state);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, dot);
    QFETCH(QString, time);
    QFETCH(QString, afterPress);
    MainFixture f;
    // The temporary UTF-8 bytes last until the end of this statement, long enough for focusState
    // to parse them.
    f.focus()->set(repairFocus(focusState(state.toUtf8().constData(), clock_.nowMs())));
    std::unique_ptr<QQuickItem> view(
        load("qrc:/Lunobe/Tasks/qml/FocusStatus.qml", f.viewProperties("slot:focus-status")));
    QVERIFY(view);
    QCOMPARE(child(view.get(), "focusStatusLabel")->property("text").toString(), label);
    QCOMPARE(child(view.get(), "focusStatusIcon")->property("name").toString(), icon);
    QCOMPARE(child(view.get(), "focusStatusTime")->property("text").toString(), time);
    const QColor expected = dot == QLatin1String("mint")    ? theme()->mint()
                            : dot == QLatin1String("amber") ? kAmber
                                                            : theme()->faint();
    // Retried for a while, since the dot may still be on its way to the colour when first read.
    QTRY_COMPARE(child(view.get(), "focusStatusDot")->property("color").value<QColor>(), expected);
    QMetaObject::invokeMethod(child(view.get(), "focusStatusButton"), "clicked");
    // Read straight after the press with no events processed, so the label must follow the timer
    // at once.
    QCOMPARE(child(view.get(), "focusStatusLabel")->property("text").toString(), afterPress);
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // A running timer in the real main window animates nothing: the ring
  // follows each second directly (easing only a jump), the status dot's
  // pulse changes with the seconds, and a hidden window shows no pulse.
  void runningTimerAnimatesNothing() {
    defineTasks();
    Sounds sounds;
    MainFixture f;
    f.setSetting("showOnboarding", false);
    f.focus()->set(repairFocus(focusState(R"({"mode":"focus","running":true,"remaining":1500})", clock_.nowMs())));
    auto* timer = f.timer();
    QQuickView view(&engine_, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Must precede setSource(), which creates the root view and needs its required properties by
    // then.
    view.setInitialProperties({{"root", QVariant::fromValue<QObject*>(f.root.get())},
                               {"bridge", QVariant::fromValue<QObject*>(nullptr)},
                               {"windowLabel", "main"}});
    view.resize(1380, 860);
    view.setSource(QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml")));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The page may come in after the main view, so the ring is awaited rather than expected at
    // once.
    QTRY_VERIFY(view.rootObject()->findChild<QQuickItem*>("focusRingFigure"));
    auto* ring = view.rootObject()->findChild<QQuickItem*>("focusRingFigure");
    // Whatever ran while the page came in has ended.
    QTRY_COMPARE(runningAnimations(&view), QStringList());
    auto* halo = view.rootObject()->findChild<QQuickItem*>("focusStatusHalo");
    QVERIFY(halo);
    QVERIFY(halo->isVisible());

    const qreal haloScale = halo->scale();
    // Three half-second ticks cross a whole second: 1500 - 1.5 = 1498.5 seconds are left, which
    // the timer reports as 1499.
    for (int i = 0; i < 3; ++i) {
      clock_.advance(500);
      timer->tick();
      QCoreApplication::processEvents();
      QCOMPARE(runningAnimations(&view), QStringList());
    }
    QCOMPARE(timer->seconds(), 1499.0);
    QCOMPARE(ring->property("shownShare").toReal(), timer->ringShare());
    // The pulse moved although no animation ran, so the ticks themselves must have set the scale.
    QVERIFY(halo->scale() != haloScale);
    // A reset eases the arc back to full, and then rests.
    timer->onSetMode("focus");
    // Checked before events are processed again, as the easing could otherwise be over already.
    QVERIFY(!runningAnimations(&view).isEmpty());
    QTRY_COMPARE(ring->property("shownShare").toReal(), 1.0);
    QTRY_COMPARE(runningAnimations(&view), QStringList());
    timer->onToggleFocus();
    QTRY_COMPARE(runningAnimations(&view), QStringList());

    // Closed to the tray: no pulse, and neither the ticks nor a pause and a
    // start (from another window, say) animate anything.
    view.hide();
    QCoreApplication::processEvents();
    QVERIFY(!halo->isVisible());
    // Pause and start again, so the timer is running during the ticks that follow.
    timer->onToggleFocus();
    timer->onToggleFocus();
    for (int i = 0; i < 3; ++i) {
      clock_.advance(500);
      timer->tick();
      QCoreApplication::processEvents();
      QVERIFY2(runningAnimations(&view).isEmpty(), qPrintable(runningAnimations(&view).join(", ")));
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(halo->isVisible());
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // The companion picture ships with the tasks: full size, transparent around the figure.
  void companionPicture() {
    const QImage picture(QStringLiteral(":/companions/vonta-chibi-human-v1.png"));
    QCOMPARE(picture.size(), QSize(685, 1402));
    QVERIFY(picture.hasAlphaChannel());
    // The last pixel lies at 684, 1401, one less than the size in both directions.
    for (const QPoint corner : {QPoint(0, 0), QPoint(684, 0), QPoint(0, 1401), QPoint(684, 1401)})
      QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    // The middle of the picture falls on the figure, so it must be fully opaque; an entirely
    // transparent image would pass the corner checks alone.
    QCOMPARE(qAlpha(picture.pixel(342, 700)), 255);
  }
};

QTEST_MAIN(TestViews)
#include "test_views.moc"
