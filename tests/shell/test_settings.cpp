// The settings page on a main root with live weather against a local HTTP
// server: the rules of its model, its view as registered, and what the
// accessibility interface offers of it.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include "settings_fixture.h"
#include "stored_value.h"
#include "test_weather_server.h"

// Keeps the statically linked QML module in the executable, so that the views loaded below can
// import it.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

using namespace lunobe;
using namespace lunobe::test;

namespace {

// The canned answer to a place search. Its name, admin1 and country become the label that
// hangzhou() expects.
const QByteArray kHangzhou =
    R"({"results":[{"name":"杭州","latitude":30.29365,"longitude":120.16142,"country":"中国","admin1":"浙江"}]})";
// The canned forecast. Its temperature of 24.6 is displayed rounded, as 25, and code 2 as 晴间多云,
// which liveWeatherNeedsAPlace() checks in both the chip and the floating label.
const QByteArray kSunny =
    R"({"current":{"temperature_2m":24.6,"apparent_temperature":26.2,"relative_humidity_2m":61,"weather_code":2}})";

// The record a successful search must store: the label joins name, region and country in that
// order, and the coordinates are taken over unchanged.
Json hangzhou() { return Json{{"label", "杭州 · 浙江 · 中国"}, {"latitude", 30.29365}, {"longitude", 120.16142}}; }

// A file that cannot be opened reads as an empty string, so a check for its content fails as an
// ordinary comparison.
QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Each test makes its own workspace, acts through the settings page or the accessible tree, and
// checks the stored record, the root or the fake host. What the tests do share is the temporary
// home, which keeps its files between them, the local weather server, and the list of notices.
// Most workspaces use a refusing server, so only the weather test gets answers.
class TestSettings : public QObject {
  Q_OBJECT
  QTemporaryDir home_;
  // Counts requests by path, which lets a test prove that nothing was sent.
  WeatherServer server_;
  // Title and body of each notice, in the order raised.
  std::vector<std::pair<QString, QString>> notes_;

 private slots:
  // Home and notifier are set before any workspace exists, so no test writes into the real user's
  // folders or shows a real notice. The two replies stay in place for the whole run.
  void initTestCase() {
    // Backups land in $LUNOBE_HOME/Downloads.
    qputenv("LUNOBE_HOME", home_.path().toUtf8());
    setNotifier([this](const QString& t, const QString& b) { notes_.emplace_back(t, b); });
    defineSettingsAndGuide();
    server_.serve("/v1/search", {200, kHangzhou});
    server_.serve("/v1/forecast", {200, kSunny});
  }
  // The notifier captures this object, so it is replaced by an empty one before the object goes
  // away.
  void cleanupTestCase() { setNotifier({}); }
  // Runs before every test function and every data row, so counts of requests and notices start
  // from zero. Files in the temporary home are not removed.
  void init() {
    server_.targets.clear();
    notes_.clear();
  }

  // Typed names are cut, untrimmed; a name left empty comes back.
  void names_data() {
    QTest::addColumn<QString>("field");  // "display" or "companion"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");  // the name the workspace shows meanwhile
    QTest::addColumn<QString>("left");         // the box and the record after leaving
    QTest::newRow("twenty characters are cut to sixteen") << "display"
                                                          << "abcdefghijklmnopqrst"
                                                          << "abcdefghijklmnop"
                                                          << "abcdefghijklmnop";
    QTest::newRow("cleared shows and restores Lunobe") << "display"
                                                       << ""
                                                       << "Lunobe"
                                                       << "Lunobe";
    // U+3000 is the full-width space of East Asian text. It must count as blank like the ordinary
    // one, or the name would look empty on screen.
    QTest::newRow("white space only restores Lunobe") << "display" << QString::fromUtf8("\u3000 ") << "Lunobe"
                                                      << "Lunobe";
    // The workspace already shows the trimmed name while the box still holds the spaces. Leaving
    // the box brings the two together.
    QTest::newRow("trimmed when left") << "display"
                                       << "  我的宇宙 "
                                       << "我的宇宙"
                                       << "我的宇宙";
    // Thirteen characters go in and the last, 丙, is dropped. The companion's limit is lower than
    // the sixteen of the display name.
    QTest::newRow("companion cut to twelve") << "companion"
                                             << "一二三四五六七八九十甲乙丙"
                                             << "一二三四五六七八九十甲乙"
                                             << "一二三四五六七八九十甲乙";
    QTest::newRow("companion cleared restores its name") << "companion"
                                                         << ""
                                                         << "小栖"
                                                         << "小栖";
  }
  void names() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, left);
    SettingsWorkspace w(WeatherServer::refusing());
    SettingsPage* page = w.page();
    const bool display = field == QLatin1String("display");
    const char* key = display ? "displayName" : "companionName";
    if (display)
      page->typeDisplayName(typed);
    else
      page->typeCompanionName(typed);
    // The display name is read through the root, which supplies the fallback for an empty one. The
    // companion's name is read straight from the settings.
    QCOMPARE(display ? w.root->displayName() : qs(w.setting(key)), whileTyping);
    // Leaving takes the text in the box and returns what the box must show from then on. The same
    // value has to be in the record, or the page and the store would disagree.
    const QString shown = display ? page->leaveDisplayName(typed) : page->leaveCompanionName(typed);
    QCOMPARE(shown, left);
    QCOMPARE(qs(w.setting(key)), left);
  }

  // The login row writes and removes the entry under LUNOBE_HOME, and a page
  // opened again shows an entry changed from outside.
  void autostartRow() {
    SettingsWorkspace w(WeatherServer::refusing());
    SettingsPage* page = w.page();
    const QString entry = home_.filePath("autostart/com.quillbay.personal.desktop");
    // The home is shared by the whole class, so a leftover entry is removed first. open() then
    // reads the real state from the disk.
    QFile::remove(entry);
    page->open();
    QVERIFY(!page->autostart());
    // Attached after the first open(), so that only the changes made below are counted.
    QSignalSpy changed(page, &SettingsPage::autostartChanged);
    page->setAutostart(true);
    QVERIFY(page->autostart());
    QVERIFY(readAll(entry).contains("--hidden"));
    // Setting the value it already has emits nothing, so the count stays at 1.
    page->setAutostart(true);
    QCOMPARE(changed.count(), 1);
    // Stands for a change made outside the program. The page learns of it only when opened again,
    // which is the second signal.
    QVERIFY(QFile::remove(entry));
    page->open();
    QVERIFY(!page->autostart());
    page->setAutostart(true);
    page->setAutostart(false);
    QVERIFY(!QFile::exists(entry) && !page->autostart());
    // Four in all: switched on, found missing on reopening, switched on again, switched off.
    QCOMPARE(changed.count(), 4);
    QVERIFY(page->alertText().isEmpty());
  }

  // The sound switch follows the reminders: greyed while they are off, its
  // value kept; turning them on asks for permission.
  void soundSwitchDimmedButKept() {
    SettingsWorkspace w(WeatherServer::refusing());
    SettingsPage* page = w.page();
    // Watches the model during the whole test and reports broken model rules, such as wrong change
    // signals, as test failures.
    QAbstractItemModelTester tester(page->switches(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    int asked = 0;
    // Takes the place of the real permission question and grants it, so the test can count how
    // often it is asked.
    page->setPermissionRequest([&asked] {
      ++asked;
      return true;
    });
    QSignalSpy rows(page->switches(), &QAbstractItemModel::dataChanged);
    // Returns a fresh copy of the row on each call, so every check sees the current state and not
    // one from before a switch was set.
    auto sound = [&] { return *page->switches()->find("reminderSound"); };
    QVERIFY(sound().current && sound().enabled);
    QCOMPARE(sound().opacity, 1.0);

    // One stored value changes but two rows do: the switch itself, and the sound row that is
    // greyed with it. That gives the two dataChanged signals counted below.
    page->setSwitch("notifications", false);
    JCOMPARE(w.setting("notifications"), false);
    QVERIFY(!sound().enabled);
    QCOMPARE(sound().opacity, 0.48);
    QVERIFY(sound().current);  // its value stays
    JCOMPARE(w.setting("reminderSound"), true);
    QCOMPARE(rows.count(), 2);                // the two rows that changed, no reset
    // The model itself refuses the change, so the rule holds even if a view passes the press on.
    page->setSwitch("reminderSound", false);  // greyed: no change
    JCOMPARE(w.setting("reminderSound"), true);
    QCOMPARE(asked, 0);

    // Permission is asked for on turning the reminders on, not on turning them off. The sound
    // comes back with the value it had kept.
    page->setSwitch("notifications", true);
    QCOMPARE(asked, 1);
    QVERIFY(sound().enabled && sound().current);
    // Another switch is stored without asking, so the count stays at 1.
    page->setSwitch("showOnboarding", false);
    JCOMPARE(w.setting("showOnboarding"), false);
    QCOMPARE(asked, 1);
  }

  // Choices show the stored values and write them; another window's change shows too.
  void choices() {
    // The store starts with a style the page does not offer, to show that it falls back instead of
    // leaving no choice marked.
    SettingsWorkspace w(WeatherServer::refusing(), {{"lunobe-theme-style", Json("neon")}});
    SettingsPage* page = w.page();
    QAbstractItemModelTester tester(page->styles(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Joins the values of all rows marked current. Two marked rows would give "a,b" and none an
    // empty string, so comparing with one value also proves that exactly one is marked.
    auto current = [](SettingsOptions* m) {
      QStringList out;
      for (const auto& r : m->rows())
        if (r.current) out << r.value;
      return out.join(',');
    };
    QCOMPARE(current(page->styles()), QString("tech"));  // an unknown style draws as tech
    QCOMPARE(current(page->modes()), QString("dark"));
    QCOMPARE(current(page->textSizes()), QString("comfortable"));
    page->setStyle("cyber");
    page->setMode("light");
    page->setTextSize("large");
    page->setStyle("paper");  // not offered: nothing
    // Style and mode are stored under keys of their own, while the text size is a field of the
    // settings record. The unknown "paper" must not have replaced "cyber".
    JCOMPARE(readStored(w.store, "lunobe-theme-style", nullptr), "cyber");
    JCOMPARE(readStored(w.store, "lunobe-theme-mode", nullptr), "light");
    JCOMPARE(w.setting("textSize"), "large");
    QCOMPARE(current(page->styles()) + "/" + current(page->modes()) + "/" + current(page->textSizes()),
             QString("cyber/light/large"));
    // Options also carry how their preview is drawn, here a grid and the highlight colour.
    const SettingsOption* cyber = page->styles()->find("cyber");
    QVERIFY(cyber->grid);
    QCOMPARE(cyber->highlight, QColor("#55ffe4"));
  }

  // Live weather: unavailable without a place; a lookup of one character
  // sends nothing; a place found turns it on and fills the form.
  void liveWeatherNeedsAPlace() {
    // Live weather is stored as off, so the true found after the search can only have been written
    // by the lookup.
    SettingsWorkspace w(server_.base(), {{"lunobe-settings-v2", Json{{"liveWeather", false}}}});
    SettingsPage* page = w.page();
    QVERIFY(!w.weather->hasLocation());
    // Without a place the request is refused: the call returns false and the stored setting stays
    // as it was.
    QVERIFY(!w.weather->setLiveWeather(true));
    JCOMPARE(w.setting("liveWeather"), false);

    page->setPlaceText(QStringLiteral("杭"));
    page->searchPlace();
    // The error and the count of requests are read only once the lookup is over, so a late request
    // would not be missed.
    QVERIFY(QTest::qWaitFor([&] { return !w.weather->lookupBusy(); }, 3000));
    QCOMPARE(w.weather->lookupError(), QStringLiteral("请输入至少两个字的城市名称"));
    QCOMPARE(server_.count("/v1/search"), 0);
    JCOMPARE(w.setting("weatherLocation"), nullptr);

    // The spaces around the name do not hinder the search, and the box is later filled with the
    // full label in place of the typed text.
    page->setPlaceText(QStringLiteral(" 杭州 "));
    page->searchPlace();
    // The chip needs both replies, first the place and then its forecast, so waiting for it covers
    // the whole chain.
    QVERIFY(QTest::qWaitFor([&] { return w.weather->chipShown(); }, 5000));
    JCOMPARE(w.setting("weatherLocation"), hangzhou());
    JCOMPARE(w.setting("liveWeather"), true);
    QCOMPARE(page->placeText(), QStringLiteral("杭州 · 浙江 · 中国"));
    QCOMPARE(w.weather->lookupError(), QString());
    QCOMPARE(w.weather->chipText(), QStringLiteral("晴间多云 25°"));
    // One source: the floating label and the chip come from the same control.
    QCOMPARE(w.root->weatherLabel(), QStringLiteral("晴间多云 · 25°C"));
    // Switching off is accepted, unlike switching on without a place. The place stays stored,
    // which the last check relies on.
    QVERIFY(w.weather->setLiveWeather(false));
    QVERIFY(!w.weather->chipShown());
    QCOMPARE(w.root->weatherLabel(), QStringLiteral("天气待记录"));
    // The form starts from the stored place when the page shows again.
    page->setPlaceText("x");
    page->open();
    QCOMPARE(page->placeText(), QStringLiteral("杭州 · 浙江 · 中国"));
  }

  // Backup into Downloads (the notice says where), a change, a restore
  // through the file dialog; a file that is not JSON alerts and changes nothing.
  void backupAndRestore() {
    SettingsWorkspace w(WeatherServer::refusing());
    SettingsPage* page = w.page();
    // Kept as the reference for both outcomes: a restore must bring back this value, a failed one
    // must not.
    const Json before = w.root->area(Todos)->value();
    page->backup();
    QVERIFY2(!page->backupFailed(), qPrintable(page->backupNotice()));
    const QString downloads = QDir(home_.path()).filePath("Downloads");
    // Sorted by time with the newest first, so the first entry is the backup just made even if the
    // folder holds others.
    const QStringList files = QDir(downloads).entryList({"Lunobe备份-*.json"}, QDir::Files, QDir::Time);
    QVERIFY(!files.isEmpty());
    const QString path = QDir(downloads).filePath(files.first());
    QCOMPARE(page->backupNotice(), QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path));
    // Checks the indentation along with the version: the file is written as readable JSON with two
    // spaces, not on one line.
    QVERIFY(readAll(path).contains("\n  \"version\": 7"));

    Json changed = before;
    // Marks the first task as done, so the present list differs from the one in the backup and a
    // restore becomes visible.
    changed[0] = setCompleted(changed[0], true);
    w.root->area(Todos)->set(changed);

    // An empty choice is how the fake host reports a cancelled dialog.
    w.host.chosen = {};  // cancelled: nothing
    page->restore();
    // The dialog is not awaited by restore() itself, so the test waits for it. Settling afterwards
    // gives an unwanted restore the chance to happen before the list is compared.
    QVERIFY(QTest::qWaitFor([&] { return w.host.dialogs == 1; }, 1000));
    settleEvents();
    JCOMPARE(w.root->area(Todos)->value(), changed);
    QCOMPARE(w.host.filters, QStringList{"备份文件 (*.json)"});

    w.host.chosen = {path};
    page->restore();
    // The notice marks the end of the restore. Waiting for exactly one also shows that the
    // cancelled attempt raised none.
    QVERIFY(QTest::qWaitFor([&] { return notes_.size() == 1; }, 2000));
    JCOMPARE(w.root->area(Todos)->value(), before);
    QCOMPARE(notes_[0].first, QStringLiteral("恢复完成"));
    QCOMPARE(page->alertText(), QString());

    const QString bad = QDir(home_.path()).filePath("bad.json");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{not json");
    f.close();
    // The restore above put the old list back, so it is changed once more. Otherwise an unwanted
    // reset to the old value would pass unnoticed.
    w.root->area(Todos)->set(changed);
    // Enters after the file dialog, with the path given directly, so the alert text can be checked
    // without waiting.
    page->restoreFrom(bad);
    QCOMPARE(page->alertText(), QStringLiteral("这个备份文件无法读取。"));
    JCOMPARE(w.root->area(Todos)->value(), changed);
    page->dismissAlert();
    QCOMPARE(page->alertText(), QString());
  }

  // The companion switch stores the value; the root shows or hides the window.
  void companion() {
    SettingsWorkspace w(WeatherServer::refusing());
    SettingsPage* page = w.page();
    JCOMPARE(w.host.lastCompanion(), false);  // at start, as stored
    // The root has already called the host at start, so later counts are compared with this number
    // and not with zero.
    const int before = w.host.count("toggle_companion_window");
    page->showCompanion();  // not enabled: nothing
    QCOMPARE(w.host.count("toggle_companion_window"), before);
    page->setCompanionEnabled(true);
    JCOMPARE(w.setting("companionEnabled"), true);
    JCOMPARE(w.host.lastCompanion(), true);
    page->showCompanion();
    // Two more calls than before: one from enabling the companion and one from asking to show it.
    // The earlier request, made while it was disabled, added none.
    QCOMPARE(w.host.count("toggle_companion_window"), before + 2);
    page->setCompanionEnabled(false);
    JCOMPARE(w.host.lastCompanion(), false);
  }

  // Both limits include their own value: 900 is narrow and 901 is not, 760 stacks the form and 761
  // does not. A coarse pointer makes even a wide page narrow but leaves the form unstacked.
  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("wide") << 1380 << false << false << false;
    QTest::newRow("901") << 901 << false << false << false;
    QTest::newRow("900") << 900 << false << true << false;
    QTest::newRow("761") << 761 << false << true << false;
    QTest::newRow("760") << 760 << false << true << true;
    QTest::newRow("coarse pointer") << 1380 << true << true << false;
  }
  void layout() {
    QFETCH(int, width);
    QFETCH(bool, coarse);
    QFETCH(bool, narrow);
    QFETCH(bool, stacked);
    // Width and pointer alone decide these two values, so the page needs no root here.
    SettingsPage page(nullptr);
    page.setWindowWidth(width);
    page.setCoarsePointer(coarse);
    QCOMPARE(page.narrow(), narrow);
    QCOMPARE(page.formStacked(), stacked);
  }

  // The page as registered loads cleanly; without live weather it refuses.
  void viewSeams() {
    SettingsWorkspace w(WeatherServer::refusing());
    ViewWindow v;
    WarningLog::seen().clear();
    // The log covers the load and the events after it, and is removed before the first check that
    // could leave the function early.
    WarningLog::install();
    QString errors;
    auto view = v.load("settings", *w.root, &errors);
    settleEvents();
    WarningLog::uninstall();
    QVERIFY2(view, qPrintable(errors));
    QVERIFY2(WarningLog::seen().isEmpty(), qPrintable(WarningLog::seen().join('\n')));
    // A page that loads without warnings could still be empty. The height shows that its sections
    // were laid out.
    QVERIFY(view->implicitHeight() > 1000);

    Store store;
    // A root made with no weather control. The registry then offers no properties for the page,
    // and creating the view without them fails on a required one.
    MainRoot bare(store, nullptr, false);
    attachSettingsAndGuide(&bare);
    QVERIFY(PageRegistry().propertiesFor("settings", &bare).isEmpty());
    QQmlComponent c(&v.engine, PageRegistry().viewFor("settings"));
    std::unique_ptr<QObject> none(c.createWithInitialProperties({}));
    QVERIFY(!none);
    QVERIFY2(c.errorString().contains("Required property"), qPrintable(c.errorString()));
  }

  // The narrow layouts stack what sits side by side.
  void narrowLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("wide") << 1280 << false;
    QTest::newRow("narrow") << 880 << true;
  }
  // Compares positions in a real window. Each check tests equality against the expected flag, so
  // the wide row proves that the items stand apart just as the narrow row proves that they line
  // up.
  void narrowLayout() {
    QFETCH(int, width);
    QFETCH(bool, stacked);
    SettingsWorkspace w(WeatherServer::refusing());
    ViewWindow v({width, 2400});
    auto view = v.load("settings", *w.root);
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    settleEvents();
    // Gives an item's top left corner in scene coordinates, so items with different parents can be
    // compared.
    auto at = [&](const char* name) { return findItem(view.get(), name)->mapToScene(QPointF(0, 0)); };
    const QPointF name = at("displayNameField"), size = at("textSize_standard");
    const QPointF tech = at("style_tech"), cyber = at("style_cyber");
    // Stacked means the same left edge and, by the next check, a clear distance below. The left
    // edge alone would not show that the text sizes come under the name field.
    QCOMPARE(size.x() == name.x(), stacked);
    QCOMPARE(size.y() > name.y() + 39, stacked);
    QCOMPARE(cyber.x() == tech.x(), stacked);
    QCOMPARE(at("reopenGuide").x() == at("dataFolder").x(), stacked);
  }

  // What assistive technology finds on the page, and that it can operate it.
  void accessibleWalk() {
    SettingsWorkspace w(WeatherServer::refusing());
    ViewWindow v;
    auto view = v.load("settings", *w.root);
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    // Done before the tree is read, so that the sound switch is already greyed for the checks
    // below.
    w.page()->setSwitch("notifications", false);
    settleEvents();

    AccessibleTree tree(&v.window);
    // Searched by name without a role, so headings, labels and controls are all covered. The roles
    // are checked further down for the controls that are pressed.
    for (const char* name : {"视觉风格",
                             "实时天气",
                             "名称与字体",
                             "本地数据",
                             "提醒与后台",
                             "极简科技",
                             "赛博朋克",
                             "文艺",
                             "浅色",
                             "深色",
                             "标准",
                             "舒适",
                             "大字",
                             "尚未设置城市",
                             "刷新",
                             "城市",
                             "搜索城市",
                             "使用当前位置",
                             "在界面与悬浮窗显示实时天气",
                             "Weather data by Open-Meteo · CC BY 4.0",
                             "软件显示名称",
                             "灵宠人物预览",
                             "桌面悬浮灵宠",
                             "灵宠名字",
                             "立即显示到桌面",
                             "%APPDATA%\\com.quillbay.personal",
                             "创建完整备份",
                             "从备份恢复",
                             "提醒总开关：置顶弹窗与系统通知",
                             "提醒时播放声音",
                             "音乐或计时运行时缩到托盘",
                             "记住悬浮窗位置与折叠状态",
                             "每次启动显示新手引导",
                             "重新查看引导"})
      QVERIFY2(tree.find(QString::fromUtf8(name)), name);

    // Dark is what a new workspace starts with, so pressing the light choice later is a real
    // change.
    const auto* dark = tree.find("深色", QAccessible::RadioButton);
    QVERIFY(dark && dark->state.checked);
    QVERIFY(!tree.find("浅色", QAccessible::RadioButton)->state.checked);
    // Qt 6.4 reports no disabled state for Qt Quick items; a greyed control
    // shows its value and ignores a press.
    const auto* sound = tree.find("提醒时播放声音", QAccessible::CheckBox);
    QVERIFY(sound && sound->state.checked);
    // The press is delivered and reports success, yet the stored value stays, because the model
    // ignores the greyed switch.
    QVERIFY(AccessibleTree::press(sound));
    JCOMPARE(w.setting("reminderSound"), true);
    // The setting starts as on even though no place is stored, so one press turns it off.
    QVERIFY(AccessibleTree::press(tree.find("在界面与悬浮窗显示实时天气", QAccessible::CheckBox)));
    JCOMPARE(w.setting("liveWeather"), false);
    QVERIFY(AccessibleTree::press(tree.find("刷新", QAccessible::Button)));  // no place yet
    QVERIFY(!w.weather->loading());
    // The companion is not enabled in a new workspace, so the press must not reach the host.
    const int toggles = w.host.count("toggle_companion_window");
    QVERIFY(AccessibleTree::press(tree.find("立即显示到桌面", QAccessible::Button)));
    QCOMPARE(w.host.count("toggle_companion_window"), toggles);

    // Pressed through the interface.
    QVERIFY(AccessibleTree::press(tree.find("浅色", QAccessible::RadioButton)));
    QCOMPARE(w.root->themeMode(), QString("light"));
    QVERIFY(AccessibleTree::press(tree.find("赛博朋克", QAccessible::RadioButton)));
    QCOMPARE(w.root->themeStyle(), QString("cyber"));
    QVERIFY(AccessibleTree::press(tree.find("提醒总开关：置顶弹窗与系统通知", QAccessible::CheckBox)));
    JCOMPARE(w.setting("notifications"), true);
    // The guide is open from the start here, so it is closed first. Otherwise the check after the
    // button would hold without the button doing anything.
    w.root->closeGuide(false);
    QVERIFY(AccessibleTree::press(tree.find("重新查看引导", QAccessible::Button)));
    QVERIFY(w.root->guideShown());
    // Writes a real file into the temporary home's Downloads. The notice is there as soon as the
    // press returns, so nothing is waited for.
    QVERIFY(AccessibleTree::press(tree.find("创建完整备份", QAccessible::Button)));
    QVERIFY(w.page()->backupNotice().startsWith("已保存到"));
    settleEvents();
    AccessibleTree after(&v.window);
    QVERIFY(!after.find("提醒时播放声音", QAccessible::CheckBox)->state.disabled);
    // Shows that the choice pressed above is also reported as checked to assistive technology, and
    // not only stored.
    QVERIFY(after.find("赛博朋克", QAccessible::RadioButton)->state.checked);
  }
};

// Makes the program's main(), which runs the private slots as tests. The generated meta-object
// code has to be included after the class it describes.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
