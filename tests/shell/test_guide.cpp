// The first-run guide on a main root: when it shows, the name it commits,
// the tick it honours, its texts and layout, its view as registered, and
// what the accessibility interface offers of it.
#include <QtQml/qqmlextensionplugin.h>

#include "settings_fixture.h"
#include "test_weather_server.h"

// Pulls the statically linked QML module into this executable. Nothing else here refers to its
// plugin, so a static build could drop it and the views would fail to import their types.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

using namespace lunobe;
using namespace lunobe::test;

// Most tests build a workspace of their own, drive the guide model taken from it and read the
// result back from the root or the stored settings, so no test depends on another's leftovers.
// Steps are counted from 0 in the model and from 1 in the texts: goTo(2) leads to what the guide
// calls step 3.
class TestGuide : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before any other test function, so the definitions are in place before
  // the first workspace or view is made.
  void initTestCase() { defineSettingsAndGuide(); }

  // Once per start, after the snapshot, while the setting is on.
  void shownAtStart_data() {
    QTest::addColumn<bool>("showOnboarding");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
  }
  void shownAtStart() {
    QFETCH(bool, showOnboarding);
    // The setting is stored before the root exists, because the guide decides at start. Nothing in
    // the test opens it.
    SettingsWorkspace w(WeatherServer::refusing(), {{"lunobe-settings-v2", Json{{"showOnboarding", showOnboarding}}}});
    QCOMPARE(w.root->guideShown(), showOnboarding);
  }

  // A name typed on step 1 is stored when a dot leads to another step.
  void nameCommittedByADot() {
    SettingsWorkspace w(WeatherServer::refusing());
    GuideModel* g = w.guide();
    QCOMPARE(g->typedName(), QString("Lunobe"));
    // The spaces around the name test trimming: the preview, the badge and the stored name below
    // are all without them, while the badge takes the first character of what is left.
    g->setTypedName(QStringLiteral("  星河书房  "));
    QCOMPARE(w.root->displayName(), QString("Lunobe"));  // not yet
    QCOMPARE(g->previewText(), QStringLiteral("界面预览：欢迎回到「星河书房」"));
    QCOMPARE(g->badgeLetter(), QStringLiteral("星"));
    // Leaving step 0 is what commits the field. Until this call the root still answers with the
    // old name.
    g->goTo(2);
    QCOMPARE(g->step(), 2);
    QCOMPARE(w.root->displayName(), QStringLiteral("星河书房"));
    // Leaving another step commits nothing new.
    g->setTypedName(QStringLiteral("别的"));
    // The move from 2 to 3 leaves the newly typed text in the field only, so the root keeps the
    // name committed on the way out of step 0.
    g->goTo(3);
    QCOMPARE(w.root->displayName(), QStringLiteral("星河书房"));
  }

  // An emptied field keeps the current name, shown meanwhile in the preview.
  void emptyNameKeepsTheCurrentOne() {
    // A stored name other than the default shows that the fallback is the current name and not a
    // fixed "Lunobe".
    SettingsWorkspace w(WeatherServer::refusing(), {{"lunobe-settings-v2", Json{{"displayName", "灵感房间"}}}});
    GuideModel* g = w.guide();
    g->setTypedName(QStringLiteral("   "));
    QCOMPARE(g->effectiveName(), QStringLiteral("灵感房间"));
    QCOMPARE(g->previewText(), QStringLiteral("界面预览：欢迎回到「灵感房间」"));
    // The main button leaves step 0 by the committing path too, so this would expose a blank name
    // overwriting the stored one.
    g->primary();
    QCOMPARE(g->step(), 1);
    QCOMPARE(w.root->displayName(), QStringLiteral("灵感房间"));
    // Longer than sixteen cannot be typed.
    g->setTypedName(QStringLiteral("一二三四五六七八九十一二三四五六七八"));
    QCOMPARE(g->typedName().size(), 16);
  }

  // The header's close on step 3 with the tick: the name kept, the setting off, the guide gone.
  void tickHonouredByTheHeaderClose() {
    SettingsWorkspace w(WeatherServer::refusing());
    GuideModel* g = w.guide();
    QVERIFY(w.root->guideShown());
    g->setTypedName(QStringLiteral("夜航"));
    // Commits the name and lands on the third step, so finish() below is called away from the last
    // step and must still honour the tick.
    g->goTo(2);
    g->setDoNotShowAgain(true);
    g->finish();
    QVERIFY(!w.root->guideShown());
    JCOMPARE(w.setting("showOnboarding"), false);
    QCOMPARE(w.root->displayName(), QStringLiteral("夜航"));
    // Without the tick the setting stays on.
    w.root->updateSettings({{"showOnboarding", true}});
    // The finish above stored false, hence the setting is put back first. Reopening clears the
    // tick, so the second finish has nothing to switch off.
    w.root->openGuide();
    g->finish();
    JCOMPARE(w.setting("showOnboarding"), true);
  }

  // Reopened from settings: step 1, the tick cleared, the current name.
  void reopeningStartsOver() {
    SettingsWorkspace w(WeatherServer::refusing());
    GuideModel* g = w.guide();
    g->setTypedName(QStringLiteral("第一次"));
    // Stores the first name by leaving step 0. The second is typed on step 4, where moving to
    // another step would not commit it, so only finish() can have stored it.
    g->goTo(4);
    g->setDoNotShowAgain(true);
    g->setTypedName(QStringLiteral("第二次"));
    g->finish();  // finishing commits the field too
    QVERIFY(!w.root->guideShown());
    // Goes through the settings page instead of the root, and shows the guide although the tick
    // has just switched the automatic showing off.
    w.page()->openGuide();
    QVERIFY(w.root->guideShown());
    QCOMPARE(g->step(), 0);
    QVERIFY(!g->doNotShowAgain());
    QCOMPARE(w.root->displayName(), QStringLiteral("第二次"));
    QCOMPARE(g->typedName(), QStringLiteral("第二次"));
  }

  void texts() {
    // A short name unlike the default makes it plain where the texts insert it: in the last step's
    // title and button, and in the header.
    SettingsWorkspace w(WeatherServer::refusing(), {{"lunobe-settings-v2", Json{{"displayName", "Mo"}}}});
    GuideModel* g = w.guide();
    QStringList seen;
    for (int step = 0; step < 5; ++step) {
      g->goTo(step);
      // Packs each step into one string: caption, title, button, back or "-", step count, then the
      // first point's icon and the picture joined by a colon. A mismatch then shows the whole
      // step.
      seen << QStringLiteral("%1|%2|%3|%4|%5|%6")
                  .arg(g->caption(), g->title(), g->primaryLabel(), g->backShown() ? "back" : "-", g->dotsName(),
                       g->points().first().toMap().value("icon").toString() + ":" + g->picture());
    }
    QCOMPARE(seen, (QStringList{
                       "WELCOME / MAKE IT YOURS|先给这片空间一个名字|就叫这个名字|-|第 1 步，共 5 步|edit:welcome",
                       "FOCUS / EVERYDAY|从今天最重要的事开始|下一步|back|第 2 步，共 5 步|check:focus",
                       "THINK / CONNECT|让想法彼此产生引力|下一步|back|第 3 步，共 5 步|heart:universe",
                       "CREATE / SHOW THE PATH|把思路铺开，也把过程讲清楚|下一步|back|第 4 步，共 5 步|pen:canvas",
                       "LISTEN / IMMERSIVE|准备好，进入Mo|进入Mo|back|第 5 步，共 5 步|playlist:music",
                   }));
    QCOMPARE(g->headerTitle(), QStringLiteral("Mo · 新手引导"));
    QStringList dots;
    // A star marks the current dot. The loop above ended on step 4, so only the fifth label
    // carries it.
    for (const auto& r : g->dots()->rows()) dots << r.label + (r.current ? "*" : "");
    QCOMPARE(dots, (QStringList{"前往第 1 步", "前往第 2 步", "前往第 3 步", "前往第 4 步", "前往第 5 步*"}));
    // The expected heights follow 8 + (13 * i) % 36. Bar 3 gives 39 % 36 = 3, so 11, and bar 17
    // gives 221 % 36 = 5, so 13. Both have wrapped past 36, which bar 0 cannot show.
    QVariantList bars = g->barHeights();
    QCOMPARE(bars.size(), 18);
    QCOMPARE(bars[0].toInt(), 8);
    QCOMPARE(bars[3].toInt(), 8 + 39 % 36);
    QCOMPARE(bars[17].toInt(), 8 + (13 * 17) % 36);
    // The last step's button finishes.
    g->primary();
    QVERIFY(!w.root->guideShown());
  }

  // The rows sit on the limits: a width of 900 still counts as narrow, and a height of 700 still
  // gets the lower header, footer and picture while 701 does not. The title follows the width,
  // being 31 at both heights for 1200.
  void layout_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("footer");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("title");
    QTest::newRow("wide") << QSize(1380, 860) << false << 62 << 78 << 360 << 36;
    QTest::newRow("900 wide") << QSize(900, 860) << true << 62 << 78 << 360 << 25;
    QTest::newRow("700 high") << QSize(1200, 700) << false << 54 << 66 << 300 << 31;
    QTest::newRow("701 high") << QSize(1200, 701) << false << 62 << 78 << 360 << 31;
  }
  void layout() {
    QFETCH(QSize, window);
    QFETCH(bool, narrow);
    QFETCH(int, header);
    QFETCH(int, footer);
    QFETCH(int, picture);
    QFETCH(int, title);
    // The layout values need only the window size, so the model works here without a root.
    GuideModel g(nullptr);
    g.setWindowWidth(window.width());
    g.setWindowHeight(window.height());
    QCOMPARE(g.narrow(), narrow);
    QCOMPARE(g.headerHeight(), header);
    QCOMPARE(g.footerHeight(), footer);
    QCOMPARE(g.pictureMinWidth(), picture);
    QCOMPARE(g.titleSize(), title);
  }

  // The slot as registered loads cleanly at every step; without its model it refuses.
  void viewSeams() {
    SettingsWorkspace w(WeatherServer::refusing());
    ViewWindow v;
    WarningLog::seen().clear();
    // Installed before the load, so that warnings raised while the view is being created are
    // caught as well.
    WarningLog::install();
    QString errors;
    auto view = v.load("slot:guide", *w.root, &errors);
    // Starts at 1 because the load has already shown step 0. Settling after each move lets queued
    // updates run while the log is still listening.
    for (int step = 1; step < 5; ++step) {
      w.guide()->goTo(step);
      settleEvents();
    }
    // Must come before the checks: a failing QVERIFY2 returns from the function at once and would
    // leave the log installed.
    WarningLog::uninstall();
    QVERIFY2(view, qPrintable(errors));
    QVERIFY2(WarningLog::seen().isEmpty(), qPrintable(WarningLog::seen().join('\n')));

    QQmlComponent c(&v.engine, PageRegistry().viewFor("slot:guide"));
    // With no initial properties the required one stays unset, so creation yields null and the
    // component's error names it.
    std::unique_ptr<QObject> none(c.createWithInitialProperties({}));
    QVERIFY(!none);
    QVERIFY2(c.errorString().contains("Required property guide"), qPrintable(c.errorString()));
  }

  // What assistive technology finds in the guide, and that it can go through it.
  void accessibleWalk() {
    SettingsWorkspace w(WeatherServer::refusing());
    ViewWindow v;
    auto view = v.load("slot:guide", *w.root);
    QVERIFY(view);
    // Waits until the window is really on screen before its items are looked up.
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    settleEvents();
    AccessibleTree tree(&v.window);
    QVERIFY(tree.find("新手引导", QAccessible::Dialog));
    QVERIFY(tree.find("第 1 步，共 5 步", QAccessible::Grouping));
    for (const char* name : {"关闭引导", "就叫这个名字", "前往第 1 步", "前往第 5 步"})
      QVERIFY2(tree.find(QString::fromUtf8(name), QAccessible::Button), name);
    QVERIFY(tree.find("你希望每天打开它时，看见什么名字？", QAccessible::EditableText));
    QVERIFY(tree.find("界面预览：欢迎回到「Lunobe」"));
    // The first step has no back button. It is found and pressed further down, once the guide has
    // moved on.
    QVERIFY(!tree.find("上一步", QAccessible::Button));
    const auto* tick = tree.find("以后不再自动显示", QAccessible::CheckBox);
    QVERIFY(tick && !tick->state.checked);

    QVERIFY(AccessibleTree::press(tick));
    QVERIFY(w.guide()->doNotShowAgain());

    // The third dot leads to index 2. The tree is then read again, because the lookups below are
    // about the new step's content.
    QVERIFY(AccessibleTree::press(tree.find("前往第 3 步", QAccessible::Button)));
    QCOMPARE(w.guide()->step(), 2);
    settleEvents();
    AccessibleTree third(&v.window);
    QVERIFY(third.find("第 3 步，共 5 步", QAccessible::Grouping));
    QVERIFY(third.find("让想法彼此产生引力"));
    // The tick belongs to the whole guide and not to a step, so it survives the move.
    QVERIFY(third.find("以后不再自动显示", QAccessible::CheckBox)->state.checked);
    QVERIFY(AccessibleTree::press(third.find("上一步", QAccessible::Button)));
    QCOMPARE(w.guide()->step(), 1);
    settleEvents();
    AccessibleTree second(&v.window);
    // The close button takes the same path as finish(): the tick set on the first step switches
    // the setting off, although the guide is closed on the second.
    QVERIFY(AccessibleTree::press(second.find("关闭引导", QAccessible::Button)));
    QVERIFY(!w.root->guideShown());
    JCOMPARE(w.setting("showOnboarding"), false);
  }
};

// Supplies main() for the test class. The moc output is included below because a Q_OBJECT class
// declared in a source file needs its generated code in that same file.
QTEST_MAIN(TestGuide)
#include "test_guide.moc"
