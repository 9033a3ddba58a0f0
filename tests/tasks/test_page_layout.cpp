#include <QFont>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QTextLayout>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "focus_timer.h"
#include "tasks_fixture.h"
#include "theme.h"
#include "todo_page.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {
QStringList& gWarnings = WarningLog::seen();

// One overdue action and one waiting item without follow-up, so both layouts have content.
const char* kTodos = R"([
 {"id":1,"title":"昨天","planDate":"2025-05-11","time":"17:00","status":"action"},
 {"id":2,"title":"等谁","status":"waiting"}
])";
}  // namespace

// How the to-do page and its focus card lay themselves out and colour their
// states, as the shell shows them.
class TestPageLayout : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  std::unique_ptr<ScopedClock> scoped_;
  QQmlEngine engine_;
  QQuickWindow window_;

  // The window is never shown, so its content follows a resize only when told.
  void resizeWindow(int w, int h) {
    window_.resize(w, h);
    window_.contentItem()->setSize(QSizeF(w, h));
  }

  std::unique_ptr<QQuickItem> load(const char* url, const QVariantMap& props, qreal width, qreal height = 0) {
    QQmlComponent c(&engine_, QUrl(QString::fromLatin1(url)));
    if (c.isError()) {
      qWarning() << c.errors();
      return nullptr;
    }
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(c.createWithInitialProperties(props)));
    if (item) {
      item->setParentItem(window_.contentItem());
      item->setWidth(width);
      if (height > 0) item->setHeight(height);
    }
    return item;
  }

  // By object name, in the item tree (list views build their rows there) or the object tree.
  template <typename T = QQuickItem>
  static T* child(QQuickItem* in, const char* name) {
    QList<QQuickItem*> found;
    itemsNamed(in, QString::fromLatin1(name), found);
    if (!found.isEmpty()) return qobject_cast<T*>(found.first());
    auto* o = in->findChild<T*>(QString::fromLatin1(name));
    if (!o) qWarning() << "no" << name;
    return o;
  }
  // Lays out every layout and list view under `item`, outer ones first, as a
  // frame would (and only those: shapes cannot polish without a renderer).
  static void polishTree(QQuickItem* item) {
    if (item->inherits("QQuickLayout") || item->inherits("QQuickItemView")) item->ensurePolished();
    for (auto* i : item->childItems()) polishTree(i);
  }
  static void polish(QQuickItem* item) {
    for (int pass = 0; pass < 3; ++pass) polishTree(item);
  }
  // Items made by repeaters are found through the item tree, not the object tree.
  static void itemsNamed(QQuickItem* in, const QString& name, QList<QQuickItem*>& out) {
    for (auto* i : in->childItems()) {
      if (i->objectName() == name) out << i;
      itemsNamed(i, name, out);
    }
  }
  // Shown on screen: visible itself and all its ancestors.
  static bool shown(QQuickItem* item) { return item && item->isVisible(); }

 private slots:
  void initTestCase() {
    scoped_ = std::make_unique<ScopedClock>(clock_);
    engine_.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    WarningLog::install();
  }
  void cleanupTestCase() { WarningLog::uninstall(); }
  void init() { gWarnings.clear(); }

  // The narrow layout follows the window's width, not the page's: in the
  // smallest main window the page is only ~860 px wide and must stay wide.
  void columns_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("pageWidth");  // window less sidebar and padding
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("rightWidth");
    QTest::newRow("default window") << 1380 << 1098 << false << 329;
    QTest::newRow("smallest window") << 1120 << 863 << false << 290;
    QTest::newRow("narrow edge") << 900 << 848 << true << 848;
    QTest::newRow("phone") << 420 << 368 << true << 368;
  }
  void columns() {
    QFETCH(int, windowWidth);
    QFETCH(int, pageWidth);
    QFETCH(bool, narrow);
    QFETCH(int, rightWidth);
    Sounds sounds;
    MainFixture f;
    f.todos()->set(repairTodos(J(kTodos)));
    resizeWindow(windowWidth, 800);
    auto page = load("qrc:/Lunobe/Tasks/qml/TodoPage.qml", f.viewProperties("todos"), pageWidth, 700);
    QVERIFY(page);
    auto* model = f.page();
    polish(page.get());

    auto* list = child(page.get(), "todoListColumn");
    auto* right = child(page.get(), "todoRightColumn");
    QCOMPARE(qRound(right->width()), rightWidth);
    // In the page's own coordinates.
    const QRectF listBox = list->mapRectToItem(page.get(), QRectF(0, 0, list->width(), list->implicitHeight()));
    const QRectF rightBox = right->mapRectToItem(page.get(), QRectF(0, 0, right->width(), right->height()));
    QList<QQuickItem*> cards;
    itemsNamed(page.get(), QStringLiteral("todoCompleteBox"), cards);
    QCOMPARE(cards.size(), 1);
    const qreal cardsBottom = cards[0]->mapRectToItem(page.get(), QRectF(0, 0, 1, 60)).bottom();
    if (narrow) {
      // One column, the right-hand one under the list.
      QCOMPARE(rightBox.x(), 0.0);
      QCOMPARE(list->width(), qreal(pageWidth));
      QVERIFY(rightBox.y() >= cardsBottom);
    } else {
      QCOMPARE(rightBox.right(), qreal(pageWidth));
      QCOMPARE(rightBox.x() - listBox.right(), 20.0);
      QCOMPARE(rightBox.y(), listBox.y());
    }
    QCOMPARE(shown(child(page.get(), "openFloatingButton")), !narrow);
    QCOMPARE(shown(child(page.get(), "floatingCard")), !narrow);
    QCOMPARE(shown(child(page.get(), "viewCaption")), !narrow);
    QVERIFY(shown(child(page.get(), "newTodoButton")));
    // The filters keep one row and scroll sideways when they do not fit.
    auto* filters = child(page.get(), "filterScroll");
    QVERIFY(filters->width() <= list->width());
    QCOMPARE(filters->property("interactive").toBool(), filters->property("contentWidth").toReal() > filters->width());
    // The progress takes the whole width only in the narrow layout.
    auto* progress = child(page.get(), "progressBlock");
    QCOMPARE(qAbs(progress->width() - list->width()) < 0.5, narrow);
    if (!narrow) QVERIFY(progress->x() >= filters->x() + filters->width());

    model->setLayout("timeline");
    polish(page.get());
    QList<QQuickItem*> times;
    itemsNamed(page.get(), QStringLiteral("timelineTime"), times);
    QCOMPARE(times.size(), 2);
    for (auto* t : times) {
      QCOMPARE(t->width(), narrow ? 37.0 : 48.0);
      QVERIFY2(t->implicitWidth() <= t->width(), qPrintable(QString::number(t->implicitWidth())));
    }
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // Wrapped texts never leave one character alone on their last line: the
  // heading in the smallest window, the counter tiles on a phone.
  void noCharacterAloneOnALine_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("item");
    QTest::newRow("heading at the smallest window") << 1120 << 863 << "list"
                                                    << "todoHeadingLine";
    QTest::newRow("counter tiles on a phone") << 420 << 368 << "timeline"
                                              << "counterNote";
  }
  void noCharacterAloneOnALine() {
    QFETCH(int, windowWidth);
    QFETCH(int, pageWidth);
    QFETCH(QString, layout);
    QFETCH(QString, item);
    Sounds sounds;
    MainFixture f;
    f.todos()->set(repairTodos(J(kTodos)));
    resizeWindow(windowWidth, 720);
    auto* model = f.page();
    auto page = load("qrc:/Lunobe/Tasks/qml/TodoPage.qml", f.viewProperties("todos"), pageWidth, 600);
    QVERIFY(page);
    for (int i = 0; i < 200 && model->headingLine() != QStringLiteral("把时间交给真正重要的事。"); ++i) model->open();
    model->setLayout(layout);
    // Laid out as on screen, by the window's own frames.
    window_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
    const auto hide = qScopeGuard([this] { window_.hide(); });
    resizeWindow(windowWidth, 720);
    for (int i = 0; i < 10; ++i) {
      window_.requestUpdate();
      QTest::qWait(10);
    }
    QList<QQuickItem*> texts;
    itemsNamed(page.get(), item, texts);
    QVERIFY(!texts.isEmpty());
    int wrapped = 0;
    for (QQuickItem* t : texts) {
      const QString text = t->property("text").toString();
      QTextLayout lay(text, t->property("font").value<QFont>());
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      lay.setTextOption(option);
      lay.beginLayout();
      QString lastLine;
      int lines = 0;
      for (QTextLine line = lay.createLine(); line.isValid(); line = lay.createLine()) {
        line.setLineWidth(t->width());
        lastLine = text.mid(line.textStart(), line.textLength());
        ++lines;
      }
      lay.endLayout();
      if (lines < 2) continue;
      ++wrapped;
      int letters = 0;
      for (QChar c : lastLine) letters += c.isLetterOrNumber();
      QVERIFY2(letters >= 2, qPrintable(text + " ends with the line " + lastLine));
    }
    QVERIFY2(wrapped > 0, "nothing wrapped: the case shows nothing");
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }

  // The ring shows the share still ahead; awaiting a switch it is empty and
  // the digits turn amber; the main button names what a press does.
  void focusRing_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("arcShown");
    QTest::addColumn<QColor>("digits");  // invalid: the theme's text colour
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("icon");
    QTest::newRow("ready") << R"({"mode":"focus","remaining":1500})" << true << QColor() << "准备开始"
                           << "开始专注"
                           << "play";
    QTest::newRow("running") << R"({"mode":"break","running":true,"remaining":300})" << true << QColor() << "正在计时"
                             << "暂停"
                             << "pause";
    QTest::newRow("paused") << R"({"mode":"focus","remaining":870})" << true << QColor() << "准备开始"
                            << "开始专注"
                            << "play";
    QTest::newRow("awaiting") << R"({"mode":"focus","awaitingTransition":true,"remaining":0})" << false
                              << QColor(0xf1, 0xc4, 0x8c) << "等待手动切换"
                              << "切换至休息"
                              << "chevron";
  }
  void focusRing() {
    QFETCH(QString, state);
    QFETCH(bool, arcShown);
    QFETCH(QColor, digits);
    QFETCH(QString, status);
    QFETCH(QString, button);
    QFETCH(QString, icon);
    Sounds sounds;
    MainFixture f;
    Json s = J(state.toUtf8().constData());
    if (s.value("running", false)) s["endAt"] = clock_.nowMs() + s["remaining"].get<qint64>() * 1000;
    f.focus()->set(repairFocus(s));
    resizeWindow(1380, 860);
    auto card = load("qrc:/Lunobe/Tasks/qml/FocusCard.qml", {{"timer", QVariant::fromValue(f.timer())}}, 329);
    QVERIFY(card);
    polish(card.get());
    auto* ring = child(card.get(), "focusRing");
    QCOMPARE(ring->width(), 190.0);
    QCOMPARE(ring->height(), 190.0);
    QCOMPARE(child<QObject>(card.get(), "focusRingFigure")->property("arcShown").toBool(), arcShown);
    auto* time = child<QObject>(card.get(), "focusTime");
    QCOMPARE(time->property("pixelSize").toReal(), 34.0);
    const QColor text = engine_.singletonInstance<Theme*>(qmlTypeId("Lunobe.Core", 1, 0, "Theme"))->text();
    QCOMPARE(time->property("color").value<QColor>(), digits.isValid() ? digits : text);
    QCOMPARE(child<QObject>(card.get(), "focusRingStatus")->property("text").toString(), status);
    auto* main = child<QObject>(card.get(), "focusMainButton");
    QCOMPARE(main->property("text").toString(), button);
    QCOMPARE(main->property("iconName").toString(), icon);
    QVERIFY2(gWarnings.isEmpty(), qPrintable(gWarnings.join("\n")));
  }
};

QTEST_MAIN(TestPageLayout)
#include "test_page_layout.moc"
