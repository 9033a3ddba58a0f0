// The companion window's view: what it takes from its root, the window's
// shape (a transparent corner lets the pointer through, the figure and the
// card do not), the press that clicks at 6 px and drags at 7 px with the real
// pointer, the card read and used through the accessibility tree, the mood
// poses, and nothing stepping while the window is hidden.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "assistant.h"
#include "assistant_fixture.h"
#include "companion_motion.h"
#include "companion_root.h"
#include "companion_shape.h"
#include "root_registry.h"
#include "view_fixture.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_AssistantPlugin)

using namespace lunobe;
using namespace lunobe::assistant;
using namespace lunobe::test;

namespace {

const QTimeZone kZone(8 * 3600);
const qint64 kNow = QDateTime(QDate(2024, 5, 12), QTime(10, 0), kZone).toMSecsSinceEpoch();
const QUrl kView(QStringLiteral("qrc:/Lunobe/Assistant/qml/CompanionView.qml"));

// A host that also resizes the window it is asked to, as the real one does.
class SizingHost : public RecordingHost {
 public:
  QWindow* window = nullptr;
  void setWindowSize(const QString& label, int w, int h) override {
    RecordingHost::setWindowSize(label, w, h);
    if (window) window->resize(w, h);
  }
};

struct Companion {
  FixedClock clock{kNow, kZone};
  ScopedClock scoped{clock};
  Store store;
  SizingHost host;
  HostBridge bridge{"companion", &host};
  std::unique_ptr<CompanionRoot> root;
  std::unique_ptr<QQuickView> view;

  Companion(QQmlEngine& engine, const Json& todos) {
    store.write("lunobe-todos-v2", todos, nullptr);
    view = std::make_unique<QQuickView>(&engine, nullptr);
    host.window = view.get();
    root = std::make_unique<CompanionRoot>(store, &bridge);
    root->moodTimer().stop();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setInitialProperties({{"root", QVariant::fromValue(root.get())},
                                {"bridge", QVariant::fromValue(&bridge)},
                                {"windowLabel", QStringLiteral("companion")}});
    view->resize(190, 250);
    view->setSource(kView);
    view->setPosition(300, 200);
    view->show();
  }
  ~Companion() { view.reset(); }
  bool shown() const { return view->status() == QQuickView::Ready && QTest::qWaitForWindowExposed(view.get()); }
  QQuickItem* find(const char* name) const {
    return view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  QRegion mask() const { return view->mask(); }
};

Json todayList() {
  Json list = Json::array();
  list.push_back(todo(100, "昨天的", false, "2024-05-11"));
  list.push_back(todo(1, "写周报", false, "2024-05-12", "09:30"));
  list.push_back(todo(2, "买咖啡豆", true, "2024-05-12", ""));
  list.push_back(todo(3, "晚间复盘", false, "2024-05-12", "21:30"));
  return list;
}

}  // namespace

Q_DECLARE_METATYPE(lunobe::assistant::Mood)

class TestCompanionView : public QObject {
  Q_OBJECT
  QQmlEngine engine_;

 private slots:
  void initTestCase() {
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    QAccessible::setActive(true);
    defineAssistant();
  }

  void seams_data();
  void seams();
  void shapeLetsTransparentPartsThrough();
  void pressClicksOrDrags_data();
  void pressClicksOrDrags();
  void cardThroughAccessibility();
  void poses_data();
  void poses();
  void stepsOnlyWhileShown();
};

void TestCompanionView::seams_data() {
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("error");
  QTest::newRow("its root") << "companion"
                            << "";
  QTest::newRow("without its root") << "nothing"
                                    << "Required property root";
  QTest::newRow("the main root") << "main"
                                 << "Could not set initial property root";
}

void TestCompanionView::seams() {
  QFETCH(QString, given);
  QFETCH(QString, error);
  RootFixture f;
  HostBridge bridge("companion", nullptr);
  CompanionRoot companion(f.store, &bridge);
  QVariantMap props{{"bridge", QVariant::fromValue(&bridge)}, {"windowLabel", QStringLiteral("companion")}};
  if (given == QLatin1String("companion")) props["root"] = QVariant::fromValue(&companion);
  if (given == QLatin1String("main")) props["root"] = QVariant::fromValue(f.root.get());
  // The view the app registers for the companion window.
  std::optional<RootDefinition> def = RootRegistry::find(QStringLiteral("companion"));
  QVERIFY(def);
  QCOMPARE(def->view, kView);
  QStringList warnings;
  static QStringList* sink = nullptr;
  sink = &warnings;
  QtMessageHandler previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
    if (t == QtWarningMsg || t == QtCriticalMsg) *sink << m;
  });
  QQmlComponent c(&engine_, kView);
  std::unique_ptr<QObject> view(c.isReady() ? c.createWithInitialProperties(props) : nullptr);
  qInstallMessageHandler(previous);
  const QString errors = c.errorString() + warnings.join(QLatin1Char('\n'));
  if (error.isEmpty()) {
    QVERIFY2(view && errors.isEmpty(), qPrintable(errors));
  } else {
    QVERIFY2(!view || !errors.isEmpty(), "the view loaded without a word");
    QVERIFY2(errors.contains(error), qPrintable(errors));
  }
}

// The window's mask holds the figure and, while it is open, the card; the
// transparent corners are left out, so the desktop below takes those clicks.
void TestCompanionView::shapeLetsTransparentPartsThrough() {
  Companion c(engine_, todayList());
  QVERIFY(c.shown());
  QTRY_VERIFY(!c.mask().isEmpty());
  const QRegion compact = c.mask();
  // Corners of the compact window are transparent.
  for (QPoint p : {QPoint(2, 2), QPoint(187, 2), QPoint(2, 247), QPoint(187, 247)})
    QVERIFY2(!compact.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
  // The figure's face and body, and its feet, take the pointer.
  for (QPoint p : {QPoint(95, 70), QPoint(95, 150), QPoint(95, 230)})
    QVERIFY2(compact.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
  // Much less than the whole window.
  long area = 0;
  for (const QRect& r : compact) area += long(r.width()) * r.height();
  QVERIFY2(area < 190 * 250 * 3 / 4, qPrintable(QString::number(area)));

  c.root->toggleCard();
  QTRY_COMPARE(c.view->size(), QSize(420, 510));
  QTRY_VERIFY(c.mask() != compact);
  const QRegion expanded = c.mask();
  QVERIFY(expanded.contains(QPoint(260, 200)));   // the card
  QVERIFY(expanded.contains(QPoint(405, 20)));    // its top right
  QVERIFY(expanded.contains(QPoint(85, 400)));    // the figure, lower left
  QVERIFY(!expanded.contains(QPoint(20, 20)));    // above the figure, left of the card
  QVERIFY(!expanded.contains(QPoint(415, 505)));  // below the card

  c.root->toggleCard();
  QTRY_COMPARE(c.view->size(), QSize(190, 250));
  QTRY_COMPARE(c.mask(), compact);
}

void TestCompanionView::pressClicksOrDrags_data() {
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("click");
  QTest::newRow("still") << 0 << true;
  QTest::newRow("6 px") << 6 << true;
  QTest::newRow("7 px") << 7 << false;
  QTest::newRow("30 px") << 30 << false;
}

void TestCompanionView::pressClicksOrDrags() {
  QFETCH(int, distance);
  QFETCH(bool, click);
  Companion c(engine_, todayList());
  QVERIFY(c.shown());
  const QPoint at(95, 150);
  QTest::mousePress(c.view.get(), Qt::LeftButton, {}, at);
  QVERIFY(c.root->pressed());
  // Along a diagonal: the straight-line distance counts, not each axis.
  const QPoint to = at + QPoint(int(std::lround(distance * 0.6)), int(std::lround(distance * 0.8)));
  for (int i = 1; i <= 3; ++i) QTest::mouseMove(c.view.get(), at + (to - at) * i / 3);
  QTest::mouseRelease(c.view.get(), Qt::LeftButton, {}, to);
  QVERIFY(!c.root->pressed());
  QCOMPARE(c.root->expanded(), click);
  QCOMPARE(c.host.drags, click ? 0 : 1);
  if (click) {
    QCOMPARE(c.host.sizes.back(), QSize(420, 510));
    QCOMPARE(c.root->reply(), QStringLiteral("今天还有 2 件事，我们挑一件先开始。"));
    QCOMPARE(c.root->moodText(), QStringLiteral("happy"));
  }
}

// The card's texts and rows read out; a tick and a chat work through the tree.
void TestCompanionView::cardThroughAccessibility() {
  Companion c(engine_, todayList());
  QVERIFY(c.shown());
  QList<Node> nodes = tree(c.view.get());
  const Node* character = find(nodes, QAccessible::Button, QStringLiteral("打开今日卡片；拖动人物可移动灵宠"));
  QVERIFY2(character, qPrintable(dump(nodes)));
  QVERIFY(find(nodes, QAccessible::Graphic, QStringLiteral("小栖")));
  QVERIFY(press(character));
  QVERIFY(c.root->expanded());
  QTRY_VERIFY(find(nodes = tree(c.view.get()), QAccessible::Pane, QStringLiteral("小栖的今日卡片")));
  QVERIFY(find(nodes, QAccessible::Button, QStringLiteral("收起今日卡片；拖动人物可移动灵宠")));
  for (const char* text : {"YOUR DESKTOP FRIEND", "今天还有 2 件事，我们挑一件先开始。", "今天 · 2 项未完成", "09:30",
                           "全天", "21:30", "按住人物拖动 · 始终置顶"})
    QVERIFY2(find(nodes, QAccessible::StaticText, QString::fromUtf8(text)), text);
  QVERIFY(find(nodes, QAccessible::Heading, QStringLiteral("小栖")));
  for (const char* button : {"关闭桌宠", "发送", "打开Lunobe"})
    QVERIFY2(find(nodes, QAccessible::Button, QString::fromUtf8(button)), button);
  // Today's rows only, in list order, with their done state. (Qt's button
  // template reads every button as a push button; the box is checkable.)
  QStringList rows;
  for (const Node& n : nodes)
    if (n.role == QAccessible::Button && n.state.checkable)
      rows << n.name + (n.state.checked ? QStringLiteral(" ✓") : QString());
  QVERIFY2(rows == (QStringList{"写周报", "买咖啡豆 ✓", "晚间复盘"}), qPrintable(dump(nodes)));

  // Ticking the first row completes it in the store.
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("写周报"))));
  settle();
  Json stored = *c.store.value("lunobe-todos-v2");
  QVERIFY(stored[1]["completed"] == Json(true));
  QTRY_VERIFY(find(nodes = tree(c.view.get()), QAccessible::StaticText, QStringLiteral("今天 · 1 项未完成")));
  QTRY_VERIFY((nodes = tree(c.view.get()), find(nodes, QAccessible::Button, QStringLiteral("写周报"))->state.checked));

  // A chat typed and sent.
  const Node* field = find(nodes, QAccessible::EditableText, QStringLiteral("和小栖说句话…"));
  QVERIFY(field);
  field->iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  QTRY_VERIFY(c.find("companionChat")->hasActiveFocus());
  for (QChar ch : QStringLiteral("今天好累"))
    QTest::sendKeyEvent(QTest::Click, c.view.get(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
  QVERIFY(press(find(tree(c.view.get()), QAccessible::Button, QStringLiteral("发送"))));
  QTRY_VERIFY(
      find(nodes = tree(c.view.get()), QAccessible::StaticText, QStringLiteral("还剩 1 项。先做“晚间复盘”怎么样？")));
  QCOMPARE(c.root->moodText(), QStringLiteral("thinking"));
  QCOMPARE(c.find("companionChat")->property("text").toString(), QString());

  // The close button hides the window through the host.
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("关闭桌宠"))));
  settle();
  QCOMPARE(c.host.count("toggle_companion_window"), 1);
  QVERIFY(c.host.calls.back().second == J(R"({"visible":false})"));
}

void TestCompanionView::poses_data() {
  QTest::addColumn<Mood>("mood");
  QTest::addColumn<double>("ms");
  QTest::addColumn<double>("lift");
  QTest::addColumn<double>("angle");
  QTest::addColumn<double>("scale");
  QTest::newRow("float, at rest") << Mood::idle << 0.0 << -1.0 << -0.6 << 1.0;
  QTest::newRow("float, top") << Mood::idle << 2200.0 << 6.0 << 0.8 << 1.0;
  QTest::newRow("float, again") << Mood::idle << 4400.0 << -1.0 << -0.6 << 1.0;
  QTest::newRow("wave, 30 %") << Mood::wave << 390.0 << 4.0 << -4.0 << 1.0;
  QTest::newRow("wave, 65 %, second time") << Mood::wave << 1300.0 + 845.0 << 2.0 << 3.0 << 1.0;
  QTest::newRow("wave, then the float") << Mood::wave << 2600.0 + 2200.0 << 6.0 << 0.8 << 1.0;
  QTest::newRow("hop, 45 %") << Mood::happy << 495.0 << 11.0 << 0.0 << 1.025;
  QTest::newRow("hop, then the float") << Mood::happy << 2200.0 << -1.0 << -0.6 << 1.0;
  QTest::newRow("sway, left") << Mood::thinking << 0.0 << 0.0 << -1.5 << 1.0;
  QTest::newRow("sway, middle") << Mood::thinking << 1400.0 << 3.0 << 1.5 << 1.0;
  QTest::newRow("sway, repeating") << Mood::thinking << 2800.0 * 3 + 1400.0 << 3.0 << 1.5 << 1.0;
}

void TestCompanionView::poses() {
  QFETCH(Mood, mood);
  QFETCH(double, ms);
  QFETCH(double, lift);
  QFETCH(double, angle);
  QFETCH(double, scale);
  const CompanionPose p = companionPose(mood, ms);
  QVERIFY2(std::abs(p.lift - lift) < 1e-6, qPrintable(QString::number(p.lift)));
  QVERIFY2(std::abs(p.angle - angle) < 1e-6, qPrintable(QString::number(p.angle)));
  QVERIFY2(std::abs(p.scale - scale) < 1e-6, qPrintable(QString::number(p.scale)));
  // Between keyframes the pose stays within the movement's range.
  for (double t = 0; t < 6000; t += 37) {
    const CompanionPose q = companionPose(mood, t);
    QVERIFY(q.lift >= -1 - 1e-9 && q.lift <= 11 + 1e-9);
    QVERIFY(q.angle >= -4 - 1e-9 && q.angle <= 3 + 1e-9);
  }
  const AuraPose faint = companionAura(0), bright = companionAura(1900);
  QCOMPARE(faint.opacity, 0.14);
  QCOMPARE(faint.scale, 0.92);
  QVERIFY(std::abs(bright.opacity - 0.28) < 1e-9 && std::abs(bright.scale - 1.08) < 1e-9);
}

// The poses step a few times a second while the window is shown, faster only
// during a wave or a hop; hidden, nothing steps and nothing animates.
void TestCompanionView::stepsOnlyWhileShown() {
  Companion c(engine_, todayList());
  QVERIFY(c.shown());
  auto* motion = c.view->rootObject()->findChild<CompanionMotion*>();
  QVERIFY(motion);
  QVERIFY(motion->running());
  QCOMPARE(motion->interval(), kSlowStepMs);
  c.root->setRandom([] { return 2; });  // happy: a hop
  c.root->moodTick();
  QCOMPARE(motion->mood(), QStringLiteral("happy"));
  QCOMPARE(motion->interval(), kQuickStepMs);
  // Once the emote has faded in, no animation of the scene runs.
  QTRY_COMPARE(runningAnimations(c.view->rootObject()).size(), 0);
  c.view->hide();
  QTRY_VERIFY(!motion->running());
  QCOMPARE(runningAnimations(c.view->rootObject()).size(), 0);
  c.view->show();
  QTRY_VERIFY(motion->running());
}

QTEST_MAIN(TestCompanionView)
#include "test_companion_view.moc"
