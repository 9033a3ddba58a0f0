// The assistant page in the real main shell: what its view takes from the
// root, a question asked and answered through the accessibility tree, the
// full screen and Escape, the animations that run only where they are seen,
// and leaving the page stopping the camera and the speech.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "assistant.h"
#include "assistant_fixture.h"
#include "assistant_page.h"
#include "page_registry.h"
#include "view_fixture.h"

// Drives the assistant page as a user would and checks both the page object and what the
// accessibility tree shows. Each test but seams() builds a Shell, which puts a root on an
// in-memory store, loads the main view and shows it; loaded() must succeed before items are looked
// up. Actions go in through accessible buttons, key and mouse events or page calls, and changes
// that reach the QML later are awaited with the QTRY macros. The clock, the speech engine and the
// QML engine are shared by all tests, while cameras and detectors are supplied through factories.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_AssistantPlugin)

using namespace lunobe;
using namespace lunobe::assistant;
using namespace lunobe::test;

namespace {

const QTimeZone kZone(8 * 3600);
const qint64 kNow = QDateTime(QDate(2025, 5, 12), QTime(9, 0), kZone).toMSecsSinceEpoch();

// A camera that opens at once and never sends a frame.
class StillSource : public FrameSource {
 public:
  // The camera counts as on although no picture arrives, which is enough for tests about the
  // view's state.
  void start() override { emit opened(); }
};

// A camera whose open fails, or that shows the frames the test hands it.
class HandSource : public FrameSource {
 public:
  bool refuse = false;
  // The outcome is signalled from inside start(), so refuse has to be set before the source is
  // handed over.
  void start() override {
    if (refuse)
      emit failed(QStringLiteral("busy"));
    else
      emit opened();
  }
  // Sends one plain 320 by 180 frame. The lambda owns a copy of the image, so it may be read after
  // show() has returned.
  void show(quint64 serial) {
    QImage img(320, 180, QImage::Format_RGB32);
    img.fill(QColor(90, 70, 60));
    emit frameArrived(CameraFrame{serial, [img] { return img; }});
  }
};

// A hand landmarker whose model does not load.
class MissingModel : public HandDetector {
 public:
  void start() override {
    // Queued, so the failure arrives after start() has returned and is dropped if the detector is
    // deleted before then.
    QTimer::singleShot(0, this, [this] { emit loadFailed(QStringLiteral("no model file")); });
  }
  void close() override {}
  bool isReady() const override { return false; }
  bool isBusy() const override { return false; }
  bool submit(std::function<QImage()>) override { return false; }
};

// Reports neither success nor failure, so the hand link stays in its starting state and no result
// disturbs a test.
class IdleDetector : public HandDetector {
 public:
  void start() override {}
  void close() override {}
  bool isReady() const override { return false; }
  bool isBusy() const override { return false; }
  bool submit(std::function<QImage()>) override { return false; }
};

// The members are destroyed in reverse order: the view goes first, while the root and the page it
// is bound to still exist.
struct Shell {
  RootFixture f;
  AssistantPage* page = nullptr;
  std::unique_ptr<QQuickView> view;

  explicit Shell(QQmlEngine& engine) {
    // The loaded settings are kept and just the onboarding switch is changed, so that it does not
    // cover the page under test.
    Json s = f.settings()->value();
    s["showOnboarding"] = false;
    f.settings()->set(repairSettings(s));
    extendMainRoot(f.root.get());
    page = f.root->attachment<AssistantPage>();
    // Harmless defaults that touch no device. A test may still replace them after building the
    // Shell, as long as it does so before the camera is opened.
    page->camera()->setSourceFactory([] { return std::make_unique<StillSource>(); });
    page->camera()->setDetectorFactory([] { return std::unique_ptr<HandDetector>(new IdleDetector); });
    f.root->setCurrentPage(QStringLiteral("assistant"));
    view = std::make_unique<QQuickView>(&engine, nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // These have to be set before setSource(), because the view hands them to the root object
    // while creating it.
    view->setInitialProperties({{"root", QVariant::fromValue(f.root.get())},
                                {"bridge", QVariant::fromValue<QObject*>(nullptr)},
                                {"windowLabel", QStringLiteral("main")}});
    view->resize(1380, 860);
    view->setSource(QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml")));
    view->show();
  }
  // Gives null when no such item exists. Tests rely on that both to wait for an item and to see
  // that it has gone.
  QQuickItem* find(const char* name) const {
    return view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  // The item inside the shell's loader, or null while there is no loader or nothing is loaded in
  // it.
  QQuickItem* pageView() const {
    auto* loader = find("pageLoader");
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
  }
  // Waits for the window to be exposed and then up to five seconds for the message list. Without
  // an exposed window the second wait is not begun.
  bool loaded() const {
    return QTest::qWaitForWindowExposed(view.get()) &&
           QTest::qWaitFor([this] { return find("assistantMessages"); }, 5000);
  }
};

}  // namespace

// speech_ is not reset between tests, so its record grows through the run. Tests therefore look at
// the last utterance or compare a count with one taken earlier.
class TestAssistantView : public QObject {
  Q_OBJECT
  FixedClock clock_{kNow, kZone};
  // Installed in initTestCase() and held until the test object goes, so each Shell sees Monday
  // 09:00.
  std::unique_ptr<ScopedClock> scoped_;
  FakeSpeechEngine speech_;
  QQmlEngine engine_;

 private slots:
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    setSharedSpeechEngine(&speech_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    // Switches accessibility on without a screen reader running, as the tests read the tree and
    // press its buttons.
    QAccessible::setActive(true);
    defineAssistant();
  }
  // speech_ belongs to this object, so the shared pointer is cleared before it is destroyed.
  void cleanupTestCase() { setSharedSpeechEngine(nullptr); }

  void seams_data();
  void seams();
  void askThroughAccessibility();
  void fullScreenAndEscape();
  void animationsOnlyWhereSeen();
  void leavingStopsEverything();
  void cameraErrors_data();
  void cameraErrors();
  void cameraViewWithTheMouse();
};

// An empty error means that the view must be created without a single warning; otherwise the text
// must occur in what Qt reports.
void TestAssistantView::seams_data() {
  QTest::addColumn<QString>("given");  // "registered", "nothing", "camera"
  QTest::addColumn<QString>("error");
  QTest::newRow("as registered") << "registered"
                                 << "";
  QTest::newRow("without its page") << "nothing"
                                    << "Required property page was not initialized";
  QTest::newRow("a camera as its page") << "camera"
                                        << "Could not set initial property page";
}

void TestAssistantView::seams() {
  QFETCH(QString, given);
  QFETCH(QString, error);
  RootFixture f;
  extendMainRoot(f.root.get());
  const QUrl url = PageRegistry().viewFor(QStringLiteral("assistant"));
  QVERIFY(!url.isEmpty());
  QVariantMap props;
  // For "nothing" the map stays empty, so the view's required property is left unset.
  if (given != QLatin1String("nothing"))
    props = PageRegistry().propertiesFor(QStringLiteral("assistant"), f.root.get());
  // Keeps the right key but puts an object of the wrong type under it.
  if (given == QLatin1String("camera"))
    props[QStringLiteral("page")] = QVariant::fromValue(f.root->attachment<AssistantPage>()->camera());
  QStringList warnings;
  // A Qt message handler is a plain function and cannot capture, so it reaches this row's list
  // through a static pointer, set anew for each row.
  static QStringList* sink = nullptr;
  sink = &warnings;
  QtMessageHandler previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
    if (t == QtWarningMsg || t == QtCriticalMsg) *sink << m;
  });
  QQmlComponent c(&engine_, url);
  // A component that is not ready makes no object; its reason is then found in errorString().
  std::unique_ptr<QObject> view(c.isReady() ? c.createWithInitialProperties(props) : nullptr);
  // Put back before the checks: a failing check returns at once and would leave a handler that
  // writes to a destroyed list.
  qInstallMessageHandler(previous);
  const QString errors = c.errorString() + warnings.join(QLatin1Char('\n'));
  if (error.isEmpty()) {
    QVERIFY2(view && errors.isEmpty(), qPrintable(errors));
  } else {
    // Creation may fail outright or succeed with a complaint. Either is accepted here, and the
    // next line asks for the expected wording.
    QVERIFY2(!view || !errors.isEmpty(), "the view loaded without a word");
    QVERIFY2(errors.contains(error), qPrintable(errors));
  }
}

// Typed into the input, sent with the send button's press action, and the
// answer read back from the tree; the greeting is there before.
void TestAssistantView::askThroughAccessibility() {
  Shell s(engine_);
  QVERIFY(s.loaded());
  // The pointers that find() returns lead into this list, so they hold only until nodes is
  // assigned again.
  QList<Node> nodes = tree(s.view.get());
  QVERIFY2(
      find(nodes, QAccessible::StaticText, QStringLiteral("系统已就绪。你可以问我今天的待办、天气，或让我开始专注。")),
      qPrintable(dump(nodes)));
  for (const char* text : {"SYSTEM READY", "LOCAL INTELLIGENCE / PROTOTYPE", "本地原型", "CONVERSATION",
                           "语音与摄像头仅在你主动点击时启用 · 画面与手势识别都留在本机"})
    QVERIFY2(find(nodes, QAccessible::StaticText, QString::fromUtf8(text)), text);
  QVERIFY(find(nodes, QAccessible::Heading, QStringLiteral("与 贾维斯 对话")));
  const Node* name = find(nodes, QAccessible::EditableText, QStringLiteral("助手名称"));
  QVERIFY(name);
  for (const char* button : {"智能助手全屏", "清空对话", "语音输入", "发送", "开始专注", "今日概览", "视觉界面"})
    QVERIFY2(find(nodes, QAccessible::Button, QString::fromUtf8(button)), button);

  const Node* input = find(nodes, QAccessible::EditableText, QStringLiteral("问贾维斯关于今天的安排…"));
  QVERIFY2(input, qPrintable(dump(nodes)));
  // Focus is given through the accessible action and then awaited, because the key events below go
  // to whichever item has it.
  input->iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  QTRY_VERIFY(s.find("assistantInput")->hasActiveFocus());
  // Chinese characters have no key code of their own, so each is sent as the text of an unknown
  // key.
  for (QChar c : QStringLiteral("今天有什么待办"))
    QTest::sendKeyEvent(QTest::Click, s.view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(s.page->input(), QStringLiteral("今天有什么待办"));
  // The temporary tree lives until the whole statement ends, so the node is still there when it is
  // pressed.
  QVERIFY(press(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("发送"))));

  // The Shell writes no to-dos, so these titles are the ones the root starts with.
  const QString answer =
      QStringLiteral("今天还有 3 项待办。优先看这几项：整理今天最重要的三件事、整理本周笔记、晚间复盘。");
  // nodes is renewed on each try, so the dump on failure and the checks that follow use the latest
  // tree.
  QTRY_VERIFY2(find(nodes = tree(s.view.get()), QAccessible::StaticText, answer), qPrintable(dump(nodes)));
  QVERIFY(find(nodes, QAccessible::StaticText, QStringLiteral("今天有什么待办")));
  QVERIFY(find(nodes, QAccessible::StaticText, QStringLiteral("我")));
  // The field is cleared and the answer spoken.
  QCOMPARE(s.find("assistantInput")->property("text").toString(), QString());
  QVERIFY(!speech_.said.empty());
  QCOMPARE(speech_.said.back().text, answer);

  // "今日概览" asks its question; clearing leaves nothing, not even the greeting.
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("今日概览"))));
  // One greeting plus two rounds of question and answer: 1 + 2 + 2 = 5.
  QTRY_COMPARE(s.page->messages()->rowCount(), 5);
  // More answers than fit, asked in one go: the list ends on the newest, in full.
  for (int i = 0; i < 3; ++i) s.page->ask(QStringLiteral("你好"));
  QQuickItem* list = s.find("assistantMessages");
  // The content must be taller than the list first; in a list that fits, being at the end would
  // prove nothing.
  QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
  QTRY_VERIFY(list->property("atYEnd").toBool());
  QVERIFY(press(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("清空对话"))));
  // The model is empty at once, while the items drawn for it may take a moment to go, hence the
  // wait on the next line.
  QCOMPARE(s.page->messages()->rowCount(), 0);
  QTRY_VERIFY(!find(nodes = tree(s.view.get()), QAccessible::StaticText, answer));
}

void TestAssistantView::fullScreenAndEscape() {
  Shell s(engine_);
  QVERIFY(s.loaded());
  // Looked up once: full screen moves this same item to another parent, so the pointer serves for
  // the way there and back.
  QQuickItem* body = s.find("assistantBody");
  QVERIFY(body);
  QVERIFY(press(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("智能助手全屏"))));
  QVERIFY(s.page->fullScreen());
  // Over the whole window, above the shell; the button now leaves.
  QTRY_COMPARE(body->parentItem(), s.view->contentItem());
  // The size given to the view in the Shell: the body has to fill it from the top left corner.
  QCOMPARE(body->size(), QSizeF(1380, 860));
  QCOMPARE(body->mapToScene({0, 0}), QPointF(0, 0));
  QVERIFY(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("退出全屏")));
  QTest::keyClick(s.view.get(), Qt::Key_Escape);
  QVERIFY(!s.page->fullScreen());
  QTRY_VERIFY(body->parentItem() != s.view->contentItem());
  QVERIFY(body->mapToScene({0, 0}).x() > 200);  // back beside the sidebar
  // Escape does nothing more once out.
  QTest::keyClick(s.view.get(), Qt::Key_Escape);
  QVERIFY(!s.page->fullScreen());
}

// Idle: the core turns and breathes, the wave is still. Speaking: the wave
// moves. A hidden window or a page under the camera view runs nothing.
void TestAssistantView::animationsOnlyWhereSeen() {
  Shell s(engine_);
  QVERIFY(s.loaded());
  // The wave is recognised by the property its animation changes, "phase". The tree of animations
  // is read afresh on each call, so it can be used in a waiting check.
  auto waveRuns = [&] {
    for (QObject* a : runningAnimations(s.pageView()))
      if (a->property("property").toString() == QLatin1String("phase")) return true;
    return false;
  };
  QVERIFY(!runningAnimations(s.pageView()).isEmpty());
  QVERIFY(!waveRuns());
  s.page->ask(QStringLiteral("你好"));
  QVERIFY(!speech_.said.empty());
  // The fake engine only records what it is told to say, so the test itself signals the start and
  // end, with the id of the newest utterance.
  emit speech_.started(speech_.said.back().id);
  QVERIFY(s.page->speaking());
  QTRY_VERIFY(waveRuns());
  // Hidden in mid-speech, so the wave has a reason to run and its stopping is due to the window
  // alone; it must resume once shown.
  s.view->hide();
  QTRY_COMPARE(runningAnimations(s.pageView()).size(), 0);
  s.view->show();
  QTRY_VERIFY(waveRuns());
  emit speech_.ended(speech_.said.back().id);
  QTRY_VERIFY(!waveRuns());

  // The camera view covers the page: only its own scan line runs.
  s.page->openVision();
  QTRY_VERIFY(s.find("visionView"));
  QQuickItem* vision = s.find("visionView");
  // The list must not be empty, or the loop below would pass without checking anything.
  const QList<QObject*> running = runningAnimations(s.pageView());
  QVERIFY(!running.isEmpty());
  for (QObject* a : running) {
    bool underVision = false;
    // Climbs from the animation through its parents until it meets the camera view; reaching the
    // top without it means that something underneath is still running.
    for (QObject* p = a; p && !underVision; p = p->parent()) underVision = p == vision;
    QVERIFY2(underVision, a->metaObject()->className());
  }
  // With the scan line off nothing is left to animate, although the camera view is still open.
  s.page->camera()->setScanning(false);
  QTRY_COMPARE(runningAnimations(s.pageView()).size(), 0);
}

void TestAssistantView::leavingStopsEverything() {
  Shell s(engine_);
  QVERIFY(s.loaded());
  s.page->ask(QStringLiteral("你好"));
  emit speech_.started(speech_.said.back().id);
  // Speech, full screen and camera are all active at once, so one page change has to end the three
  // together.
  s.page->toggleFullScreen();
  s.page->openVision();
  QVERIFY(s.page->camera()->cameraOn());
  QTRY_VERIFY(s.find("visionView"));
  // Earlier steps and tests may have stopped the engine too, so only a rise from this number
  // counts.
  const int stops = speech_.stops;
  s.f.root->setCurrentPage(QStringLiteral("todos"));
  QTRY_VERIFY(!s.find("assistantMessages"));
  QVERIFY(!s.page->camera()->cameraOn());
  QVERIFY(!s.page->camera()->detectorAlive());
  QVERIFY(!s.page->speaking());
  QVERIFY(speech_.stops > stops);
  QVERIFY(!s.page->fullScreen());
  QTRY_VERIFY(!s.find("visionView"));
  // In full screen the body hangs from the window's content item instead of its page, so its
  // removal is checked separately.
  QTRY_VERIFY(!s.find("assistantBody"));
  // The conversation went with the page.
  QCOMPARE(s.page->messages()->rowCount(), 1);
}

// The two rows differ in how the camera fails: the factory gives no source, or the source is made
// but cannot be opened.
void TestAssistantView::cameraErrors_data() {
  QTest::addColumn<bool>("access");  // the platform offers camera access
  QTest::addColumn<QString>("text");
  QTest::newRow("no camera access") << false << QStringLiteral("当前环境不支持摄像头访问。请在桌面版中使用此功能。");
  QTest::newRow("refused or busy") << true
                                   << QStringLiteral(
                                          "摄像头没有开启。请检查系统权限，或确认摄像头没有被其他程序占用。");
}

// The error shows under the quick actions; the view does not open.
void TestAssistantView::cameraErrors() {
  QFETCH(bool, access);
  QFETCH(QString, text);
  Shell s(engine_);
  // Replaces the Shell's default factory in time, since the camera is opened only by the button
  // press below.
  if (access) {
    s.page->camera()->setSourceFactory([] {
      auto source = std::make_unique<HandSource>();
      source->refuse = true;
      return source;
    });
  } else {
    s.page->camera()->setSourceFactory([] { return nullptr; });
  }
  QVERIFY(s.loaded());
  QList<Node> nodes = tree(s.view.get());
  // The text must be absent at first; otherwise finding it later would not show that the press
  // brought it up.
  QVERIFY(!find(nodes, QAccessible::StaticText, text));
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("视觉界面"))));
  QTRY_VERIFY2(find(nodes = tree(s.view.get()), QAccessible::StaticText, text), qPrintable(dump(nodes)));
  QVERIFY(!s.page->camera()->cameraOn());
  QVERIFY(!s.find("visionView"));
  // The page stays usable.
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("今日概览"))));
  // The greeting, the question behind the button and its answer.
  QTRY_COMPARE(s.page->messages()->rowCount(), 3);
}

// With the model missing the view says so and the mouse moves the reticle and
// the panel (its corner kept in range); the toggles and the close button work.
void TestAssistantView::cameraViewWithTheMouse() {
  Shell s(engine_);
  HandSource* source = nullptr;
  // The page owns the source; the test keeps a plain pointer to feed it frames and uses it only
  // while the camera is open.
  s.page->camera()->setSourceFactory([&source] {
    auto made = std::make_unique<HandSource>();
    source = made.get();
    return made;
  });
  s.page->camera()->setDetectorFactory([] { return std::unique_ptr<HandDetector>(new MissingModel); });
  QVERIFY(s.loaded());
  QVERIFY(press(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("视觉界面"))));
  QTRY_VERIFY(s.find("visionView"));
  QVERIFY(source);
  for (quint64 n = 1; n <= 3; ++n) source->show(n);
  QQuickItem* picture = s.find("visionPicture");
  // Three frames are sent without a pause between them, and one shown is enough, as the view need
  // not draw each of them.
  QTRY_VERIFY(picture->property("framesShown").toInt() >= 1);

  const QString unavailable = QStringLiteral("手势不可用 · 可改用鼠标拖动");
  QList<Node> nodes;
  // The comma expression renews the tree on every try and then searches it, leaving the matching
  // tree in nodes for the checks below.
  QTRY_VERIFY((nodes = tree(s.view.get()), find(nodes, QAccessible::StaticText, unavailable)));
  int statusLines = 0;
  for (const Node& n : nodes) statusLines += n.role == QAccessible::StaticText && n.name == unavailable;
  QCOMPARE(statusLines, 2);  // in the panel and in the bottom bar
  // The texts reflect the starting state: three open to-dos, no weather in the store, no focus
  // running and the reticle in the middle at 50 and 50.
  for (const char* text : {"LUNOBE VISION / LOCAL", "CAMERA ONLINE", "HAND LINK", "SEARCH", "INTERACTIVE MODULE",
                           "3 项待办仍在进行", "天气链路待连接", "专注计时待命", "X 050 / Y 050"})
    QVERIFY2(find(nodes, QAccessible::StaticText, QString::fromUtf8(text)), text);
  QVERIFY(find(nodes, QAccessible::Heading, QStringLiteral("今日控制面板")));

  // The reticle follows the pointer.
  QTest::mouseMove(s.view.get(), QPoint(552, 430));
  // In percent of the window: 552 of 1380 is 40 and 430 of 860 is 50.
  QTRY_COMPARE(s.page->camera()->reticleLabel(), QStringLiteral("X 040 / Y 050"));
  QTRY_VERIFY(find(tree(s.view.get()), QAccessible::StaticText, QStringLiteral("X 040 / Y 050")));

  // The panel follows a mouse drag, its corner kept within 3..72 and 13..66.
  QQuickItem* panel = s.find("visionPanel");
  // The panel starts at 65 and 28 percent, which is 897 and 240.8 pixels.
  QCOMPARE(panel->position(), QPointF(0.65 * 1380, 0.28 * 860));
  // Taken 20 pixels inside the corner, and the drag keeps that distance: a pointer at 220, 320
  // puts the corner at 200, 300.
  const QPoint grip = panel->mapToScene({20, 20}).toPoint();
  QTest::mousePress(s.view.get(), Qt::LeftButton, {}, grip);
  QVERIFY(s.page->camera()->panelHeld());
  QTest::mouseMove(s.view.get(), QPoint(220, 320));
  QTRY_COMPARE(panel->position().toPoint(), QPoint(200, 300));
  QCOMPARE(s.page->camera()->panelX(), 200.0 / 1380 * 100);
  // Would put the corner at -15, -15, so both lower limits apply.
  QTest::mouseMove(s.view.get(), QPoint(5, 5));
  QTRY_COMPARE(QPointF(s.page->camera()->panelX(), s.page->camera()->panelY()), QPointF(3, 13));
  // Would put the corner at 1355, 835, about 98 and 97 percent, so both upper limits apply.
  QTest::mouseMove(s.view.get(), QPoint(1375, 855));
  QTRY_COMPARE(QPointF(s.page->camera()->panelX(), s.page->camera()->panelY()), QPointF(72, 66));
  QTest::mouseRelease(s.view.get(), Qt::LeftButton, {}, QPoint(1375, 855));
  QVERIFY(!s.page->camera()->panelHeld());

  // The toggles read their state and flip it.
  nodes = tree(s.view.get());
  // Both nodes point into nodes, which is left alone until they have been used; later presses take
  // a new tree.
  const Node* mirror = find(nodes, QAccessible::Button, QStringLiteral("镜像"));
  const Node* scan = find(nodes, QAccessible::Button, QStringLiteral("扫描线"));
  QVERIFY(mirror && mirror->state.checkable && mirror->state.checked);
  QVERIFY(scan && scan->state.checked);
  QVERIFY(press(mirror));
  QVERIFY(!s.page->camera()->mirror());
  QVERIFY(!picture->property("mirrored").toBool());
  QVERIFY(press(find(tree(s.view.get()), QAccessible::Button, QStringLiteral("扫描线"))));
  QVERIFY(!s.page->camera()->scanning());
  QVERIFY(!s.find("visionScanLine")->isVisible());
  // Read again, because a node keeps the state it had when its tree was built.
  nodes = tree(s.view.get());
  QVERIFY(!find(nodes, QAccessible::Button, QStringLiteral("镜像"))->state.checked);

  // The close button stops the camera and the view goes.
  QVERIFY(press(find(nodes, QAccessible::Button, QStringLiteral("关闭"))));
  // The camera is off as soon as the button is pressed; the view is removed a little later and has
  // to be awaited.
  QVERIFY(!s.page->camera()->cameraOn());
  QTRY_VERIFY(!s.find("visionView"));
}

// The test class is declared in this source file, so the moc output for its signals and slots is
// included right after.
QTEST_MAIN(TestAssistantView)
#include "test_assistant_view.moc"
