// The music's views and the floating card on their QML modules: each view
// loads with what its registration gives and fails loudly without it, and
// the floating card and the music page are readable and operable through the
// accessibility interface, where a press acts like a click.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "clock.h"
#include "floating_widget.h"
#include "music_page.h"
#include "music_views.h"
#include "page_registry.h"
#include "player_fixture.h"
#include "tasks.h"

// Builds QML views from the page registry in a shared engine and window, with properties taken
// from a fresh pair of roots per test. Apart from seams, which makes its view itself to collect
// the messages, a test calls show, looks controls up by accessible name with named, and operates
// them with press. Effects are then read back from the store, the roots or the music control, so a
// press is followed through to the state behind the view. initTestCase has to come first: it
// registers the views, exposes the window and switches accessibility on.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_MediaPlugin)

using namespace lunobe;
using namespace lunobe::media;
using namespace lunobe::test;

namespace {

// Outlives a single data row, so seams clears it before each collection.
QStringList& warnings() {
  static QStringList w;
  return w;
}
// The handler that was in place before collect. Messages are passed on to it, so they still reach
// the test log, and seams puts it back afterwards.
QtMessageHandler previousHandler = nullptr;
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  // Debug and info messages do not count against a view; they are only passed on.
  if (type == QtWarningMsg || type == QtCriticalMsg) warnings() << msg;
  if (previousHandler) previousHandler(type, ctx, msg);
}

// Both windows' roots on one store with the tasks, the music and the page.
struct Roots : PlayerFixture {
  MusicPage* page = nullptr;
  // The base constructor has already made both roots and the music, which attachMusicPage takes.
  // Both roots get the tasks, since a press in the floating card must reach the main window's
  // to-dos. The last settle delivers what these attachments queued.
  explicit Roots(const std::map<std::string, Json>& stored) : PlayerFixture(stored) {
    tasks::attachTasks(main.get(), store);
    tasks::attachTasks(floating.get(), store);
    page = attachMusicPage(main.get(), music);
    settle();
  }
};

// The name is copied during the walk, but the interface stays owned by Qt's accessibility cache
// and goes when its item does. Use a node before the next press, not after one that may remove the
// item.
struct Node {
  QAccessibleInterface* iface;
  QString name;
};
// Depth first, a parent before its children, so the list keeps the order of the tree. An invisible
// node is left out, yet its children are still visited and judged by their own state.
void walk(QAccessibleInterface* i, QList<Node>& out) {
  if (!i) return;
  if (!i->state().invisible) out << Node{i, i->text(QAccessible::Name)};
  for (int c = 0; c < i->childCount(); ++c) walk(i->child(c), out);
}

}  // namespace

// The window is shared by the tests, so a view must be destroyed when its test ends, or its names
// would turn up in the next one. A test that resizes the window sets 1380 x 860 again at its end.
class TestMusicViews : public QObject {
  Q_OBJECT
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;

  // Walks the tree anew on each call, because a press can make, rename or remove controls.
  QList<Node> nodes() {
    QList<Node> out;
    walk(QAccessible::queryAccessibleInterface(window_.get()), out);
    return out;
  }
  // The control of that name (a text of the same name comes second).
  QAccessibleInterface* named(const QString& name) {
    // Kept as the fallback while the search goes on: with a static text "Tb" followed by a button
    // "Tb", the button is returned; with the text alone, the text is. Null means no visible node
    // has the name, which tests use to show that something is hidden.
    QAccessibleInterface* text = nullptr;
    for (const Node& n : nodes())
      if (n.name == name) {
        if (n.iface->role() != QAccessible::StaticText) return n.iface;
        if (!text) text = n.iface;
      }
    return text;
  }
  // A failed check returns from this helper, not from the test that called it; the test is still
  // marked as failed.
  void press(const QString& name) {
    QAccessibleInterface* i = named(name);
    QVERIFY2(i, qPrintable(name));
    QVERIFY2(i->actionInterface(), qPrintable(name));
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    (void)window_->grabWindow();
    // Delivers what the frame queued, so the next lookup sees the new layout.
    settle();
  }
  // Makes the view of a page or slot for a root, in the window.
  std::unique_ptr<QObject> show(const QString& id, MainRoot* root, QVariantMap extra = {}) {
    QQmlComponent c(&engine_, PageRegistry().viewFor(id));
    QVariantMap props = PageRegistry().propertiesFor(id, root);
    // insert replaces an equal key, so a value in `extra` wins over the registered one, as
    // {"inPage", false} does for the floating card.
    for (auto it = extra.begin(); it != extra.end(); ++it) props.insert(it.key(), it.value());
    // Required properties must be there at creation; setting them afterwards would be too late. On
    // failure the result is null, the reason is logged, and the caller checks the pointer.
    std::unique_ptr<QObject> view(c.createWithInitialProperties(props));
    if (!view) qWarning() << c.errorString();
    if (auto* item = qobject_cast<QQuickItem*>(view.get())) {
      // The parent item places the view in the window's scene, and so in the accessibility tree,
      // but does not own it: the returned pointer does. The size is copied once, so a test resizes
      // the window before calling show.
      item->setParentItem(window_->contentItem());
      item->setSize(window_->size());
    }
    settle();
    // A frame lays the lists out: their rows are made while polishing.
    (void)window_->grabWindow();
    settle();
    return view;
  }

 private slots:
  void initTestCase() {
    // Must precede the first component, whose imports are looked up along this path.
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    tasks::defineTasks();
    defineMusicViews();
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(1380, 860);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Switched on by hand, before a view is made, so the tests do not depend on an assistive
    // client being connected.
    QAccessible::setActive(true);
  }

  void seams_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("error");
    // An empty error text means the view must load without a message.
    for (const char* id : {"music", "slot:mini-player", "slot:floating-music", "slot:floating-widget"})
      QTest::addRow("%s as registered", id) << id << true << "";
    QTest::addRow("music page without its objects") << "music" << false << "Required property page";
    QTest::addRow("mini player without its objects") << "slot:mini-player" << false << "Required property music";
    QTest::addRow("floating music without its objects") << "slot:floating-music" << false << "Required property music";
    // Stops short of a property name, so the row passes whichever missing property is reported.
    QTest::addRow("floating card without its objects") << "slot:floating-widget" << false << "Required property";
  }
  void seams() {
    QFETCH(QString, id);
    QFETCH(bool, given);
    QFETCH(QString, error);
    Roots r({{"lunobe-tracks-v2", letterTracks("ab")}});
    // "slot:floating-music" and "slot:floating-widget" get the floating root; "music" and
    // "slot:mini-player" get the main one.
    MainRoot* root = id.contains("floating") ? r.floating.get() : r.main.get();
    const QUrl url = PageRegistry().viewFor(id);
    QVERIFY2(!url.isEmpty(), qPrintable(id));
    warnings().clear();
    // Installed only after the roots are built, so their messages are not blamed on the view.
    // Nothing between here and the restoring call may return early, or collect would stay
    // installed for later tests.
    previousHandler = qInstallMessageHandler(collect);
    QQmlComponent c(&engine_, url);
    std::unique_ptr<QObject> view(
        c.createWithInitialProperties(given ? PageRegistry().propertiesFor(id, root) : QVariantMap()));
    if (auto* item = qobject_cast<QQuickItem*>(view.get())) item->setParentItem(window_->contentItem());
    settle();
    // Destroyed while messages are still collected, so a warning on the way down counts too.
    view.reset();
    qInstallMessageHandler(previousHandler);
    // A failure can show in the component's own errors or as a logged message, so both are
    // searched.
    const QString errors = c.errorString() + warnings().join('\n');
    if (error.isEmpty()) {
      QVERIFY2(errors.isEmpty(), qPrintable(errors));
    } else {
      QVERIFY2(errors.contains(error), qPrintable(errors));
    }
  }

  // The floating card as a remote control: its buttons, pressed through the
  // accessibility interface, change the main window's to-dos and player.
  void floatingCardThroughAccessibility() {
    Roots r({{"lunobe-tracks-v2", letterTracks("abc")}});
    // Declared after the roots, so the card is destroyed before the objects its properties refer
    // to.
    auto card = show("slot:floating-widget", r.floating.get(), {{"inPage", false}});
    QVERIFY(card);
    QStringList names;
    for (const Node& n : nodes()) names << n.name;
    for (const char* expected : {"透明度",
                                 "窗口尺寸",
                                 "关闭悬浮窗",
                                 "全部待办",
                                 "完成待办",
                                 "悬浮窗音乐进度",
                                 "悬浮窗列表循环",
                                 "悬浮窗单曲循环",
                                 "悬浮窗随机播放",
                                 "上一首",
                                 "播放",
                                 "下一首",
                                 "开始专注",
                                 "Lunobe专注",
                                 "今天",
                                 "25:00",
                                 "透明度 74%",
                                 "始终置顶 · 拖动标题栏",
                                 "Ta",
                                 "00:00 / 00:00"})
      QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(names.contains(r.floating->dateLabel()));
    QVERIFY(names.contains(r.floating->weatherLabel()));

    QAccessibleInterface* loop = named("悬浮窗列表循环");
    QVERIFY(loop->state().checkable && loop->state().checked);
    press("悬浮窗随机播放");
    JCOMPARE(r.key("lunobe-music-play-mode"), "shuffle");
    QVERIFY(named("悬浮窗随机播放")->state().checked);
    // Back to loop, so the next step has a fixed answer: from a it goes to b.
    press("悬浮窗列表循环");

    press("下一首");
    JCOMPARE(r.key("lunobe-current-track"), "b");
    QCOMPARE(r.music->currentTrackIdText(), QString("b"));  // main follows
    QVERIFY(r.music->playing());
    // The play button's name follows the state: it was 播放 before 下一首 started the music. Finding it
    // as 暂停 also shows that the card noticed.
    press("暂停");
    QVERIFY(!r.music->playing());
    r.music->onPlayPause();  // main's change shows in the card
    // This change did not go through press, so the events and the frame are run by hand.
    settle();
    (void)window_->grabWindow();
    QVERIFY(named("暂停"));

    QAccessibleInterface* box = named("完成待办");
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QVERIFY(!box->state().checked);
    // No to-dos are stored for this test, so the count is read first and compared with itself less
    // one.
    const int open = r.main->openTodoCount();
    press("完成待办");
    QCOMPARE(r.main->openTodoCount(), open - 1);
    // The completed to-do stays in the list, and its box now offers to restore it.
    QVERIFY(named("恢复待办"));

    press("开始专注");
    // Pressed in the floating card, read from the main root.
    QVERIFY(truthyField(r.main->area(Focus)->value(), "running"));

    // The size popover: three presets, the current one checked.
    press("窗口尺寸");
    QAccessibleInterface* standard = named("标准");
    QVERIFY(standard && standard->state().checked);
    press("紧凑");
    QCOMPARE(r.floating->attachment<tasks::FloatingWidget>()->preset(), QString("compact"));
    QVERIFY(!named("全部待办"));  // the compact card has no list
  }

  // The opacity popover takes its room from the list: the music and the
  // footer stay inside a standard window.
  void opacityPopoverKeepsTheFooter() {
    // Six to-dos give the list enough rows to compete with the popover for height.
    Json todos = Json::array();
    for (int i = 1; i <= 6; ++i)
      todos.push_back({{"id", i},
                       {"title", "待办 " + std::to_string(i)},
                       {"status", "action"},
                       {"planDate", "2025-05-12"},
                       {"time", "10:00"}});
    Roots r({{"lunobe-tracks-v2", letterTracks("abc")}, {"lunobe-todos-v2", todos}});
    window_->resize(340, 500);
    auto card = show("slot:floating-widget", r.floating.get(), {{"inPage", false}});
    QVERIFY(card);
    press("透明度");
    QVERIFY(named("透明度 74%"));
    // Accessible rectangles are in screen coordinates; subtracting this origin makes them relative
    // to the window.
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    for (const char* name : {"悬浮窗音乐进度", "始终置顶 · 拖动标题栏"}) {
      QAccessibleInterface* i = named(QString::fromUtf8(name));
      QVERIFY2(i, name);
      // QRect::bottom() is top + height - 1, so 491 is the last value that passes: a control at y
      // 460 may be 32 high, but not 33.
      QVERIFY2(i->rect().translated(-origin).bottom() < 500 - 8, name);
    }
    window_->resize(1380, 860);
  }

  // The stage holds its whole column whatever the window: a narrow one
  // stacks the stage over the library, a short one keeps them side by side;
  // what does not fit the page is reached by scrolling it.
  void stageHoldsItsControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(880, 700);
    QTest::newRow("short") << QSize(1280, 560);
  }
  void stageHoldsItsControls() {
    QFETCH(QSize, size);
    Roots r({{"lunobe-tracks-v2", letterTracks("abc")}});
    window_->resize(size);
    auto page = show("music", r.main.get());
    QVERIFY(page);
    auto* root = qobject_cast<QQuickItem*>(page.get());
    auto* stage = root->findChild<QQuickItem*>("musicStage");
    auto* scroller = root->findChild<QQuickItem*>("musicScroller");
    QVERIFY(stage && scroller);
    // Scene coordinates match the window's content, so this can be compared with accessible
    // rectangles once the window's origin is subtracted.
    const QRectF stageRect = stage->mapRectToScene(QRectF(0, 0, stage->width(), stage->height()));
    for (const char* name : {"音乐进度", "上一首", "下一首", "音量"}) {
      QAccessibleInterface* i = named(QString::fromUtf8(name));
      QVERIFY2(i, name);
      // Hides the fixture `r` inside this loop.
      const QRect r = i->rect();
      const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
      QVERIFY2(stageRect.contains(QRectF(r.translated(-origin))),
               qPrintable(QString("%1 at %2,%3 %4x%5 outside the stage of height %6")
                              .arg(name)
                              .arg(r.x() - origin.x())
                              .arg(r.y() - origin.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(stageRect.height())));
    }
    // In both sizes the page must be taller than its viewport and must also accept scrolling;
    // overflow alone would leave the rest out of reach.
    QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
    QVERIFY(scroller->property("interactive").toBool());
    window_->resize(1380, 860);
  }

  void musicPageThroughAccessibility() {
    Roots r({{"lunobe-tracks-v2", letterTracks("abc")}});
    auto page = show("music", r.main.get());
    QVERIFY(page);
    QStringList names;
    for (const Node& n : nodes()) names << n.name;
    for (const char* expected : {"音乐视觉层",
                                 "氛围层",
                                 "图形层",
                                 "极光色调",
                                 "深海色调",
                                 "暮霞色调",
                                 "苔境色调",
                                 "进入氛围感全屏",
                                 "加载 LRC 歌词",
                                 "音乐进度",
                                 "列表循环，点击切换播放模式",
                                 "上一首",
                                 "播放",
                                 "下一首",
                                 "音量",
                                 "添加音乐 ＋",
                                 "浏览器方式添加",
                                 "新建歌单",
                                 "全部音乐",
                                 "Ta",
                                 "Tb",
                                 "专注联动",
                                 "番茄钟开始时自动播放当前音乐",
                                 "MUSIC LIBRARY",
                                 "NOW PLAYING · LOCAL",
                                 "让声音把注意力带回此刻",
                                 "LUNOBE · LOCAL AMBIENCE",
                                 "68%"})
      QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
    // Neither setting is stored for this test, so these are the starting choices.
    QVERIFY(named("极光色调")->state().checked);
    QVERIFY(named("图形层")->state().checked);

    press("苔境色调");
    JCOMPARE(r.key("lunobe-music-ambient-tone"), "forest");
    // The name carries the current mode, and one press steps from loop to repeat-one.
    press("列表循环，点击切换播放模式");
    JCOMPARE(r.key("lunobe-music-play-mode"), "repeat-one");
    press("Tb");
    QCOMPARE(r.music->currentTrackIdText(), QString("b"));
    QVERIFY(r.music->playing());

    QAccessibleInterface* full = named("进入氛围感全屏");
    QVERIFY(full->state().checkable && !full->state().checked);
    press("进入氛围感全屏");
    QVERIFY(r.main->immersive());
    // The same switch under another name, so it is looked up again instead of using `full`.
    QVERIFY(named("退出沉浸全屏")->state().checked);
    QVERIFY(!named("全部音乐"));  // the library is hidden
    press("退出沉浸全屏");
    QVERIFY(!r.main->immersive());

    // The focus switch is a check box with its state.
    QAccessibleInterface* focus = named("专注联动");
    QVERIFY(focus->state().checked);
    // Uses the toggle action of a check box instead of press, so it has to settle by itself.
    focus->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    QVERIFY(!r.music->autoFocus());
  }
};

// Makes a GUI application, which the window and the accessibility tree need.
QTEST_MAIN(TestMusicViews)
#include "test_music_views.moc"
