// The main window's shell on a host-less main root over an in-memory store:
// the derivations of its model, and what its view shows and does.
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QAccessible>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include "fake_weather.h"
#include "main_root.h"
#include "page_registry.h"
#include "records.h"
#include "icons.h"
#include "icon_painter.h"
#include "painted_label.h"
#include "shell_model.h"
#include "store.h"
#include "theme.h"
#include "theme_root.h"

// Checks the shell at two depths. The first cases call the shell model, the caption helpers and
// the icon path parser directly; the later ones load QML into a window, click items found by
// objectName and read properties back. Each row gets its own engine and store from init(). A view
// case then calls freshRoot(), which puts a root over that store, writes settings or to-dos
// through the root's areas, and opens a Window on it. The Theme is a singleton of the engine, so
// windows sharing the engine share its state. Local windows are gone before cleanup() drops root,
// store and engine, in that order.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

using namespace lunobe;

namespace {

const QUrl kMainView(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml"));
const QUrl kPlainView(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"));

// Searches depth first through the visual children, so items created by loaders are found and
// hidden ones too; with duplicate names the first in child order wins. A null start gives null,
// which lets lookups be nested without a check between them.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* hit = findItem(child, name)) return hit;
  return nullptr;
}

// Appends matches to `out` in child order without clearing it, and goes on searching below a
// match. The layout test relies on this order when it compares neighbours.
void findAll(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& out) {
  if (!item) return;
  if (item->objectName().startsWith(prefix)) out << item;
  for (QQuickItem* child : item->childItems()) findAll(child, prefix, out);
}

// The title follows from the id, so id 3 gives "t3".
Json todo(int id, bool completed, const char* date) {
  return Json{{"id", id}, {"title", "t" + std::to_string(id)}, {"completed", completed}, {"date", date}};
}

// One window showing a root's view; the views of one test share an engine,
// as the windows of the program do.
struct Window {
  // Owned here, while the engine and the root are borrowed and have to outlive the window.
  std::unique_ptr<QQuickView> view;

  Window(QQmlEngine& engine, QObject* root, const QString& label, const QUrl& source, QSize size) {
    view = std::make_unique<QQuickView>(&engine, nullptr);
    // Ties the root item to the window size, so that resizing the window is enough to drive the
    // width-dependent layout.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    if (label != QLatin1String("main")) {  // as the host makes the small windows
      // The alpha channel has to be requested before show() creates the native window; a format
      // set later would not change its surface.
      QSurfaceFormat fmt = view->format();
      fmt.setAlphaBufferSize(8);
      view->setFormat(fmt);
      view->setColor(Qt::transparent);
    }
    // Set before setSource(), since initial properties are applied while the root object is being
    // created. The typed null keeps `bridge` an object pointer rather than an invalid variant.
    view->setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(root)},
                                {QStringLiteral("bridge"), QVariant::fromValue<QObject*>(nullptr)},
                                {QStringLiteral("windowLabel"), label}});
    view->resize(size);
    view->setSource(source);
    // Load errors are printed here because the checks that follow would otherwise report nothing
    // but missing items.
    if (view->status() != QQuickView::Ready)
      for (const auto& e : view->errors()) qWarning().noquote() << e.toString();
    view->show();
    // By default a failed check returns from this constructor alone: the test is marked as failed,
    // but its body still runs on.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
  }
  // Looks the item up anew on each call, so items created or destroyed by a page change are seen
  // as they are now.
  QQuickItem* item(const QString& name) const { return findItem(view->rootObject(), name); }
  // A missing item yields a text with its name, so a comparison fails with a readable message
  // instead of dereferencing null.
  QString text(const QString& name) const {
    QQuickItem* i = item(name);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  // isVisible() takes the ancestors into account, and a missing item counts as not shown. A
  // negated check therefore passes both for a hidden item and for one never built.
  bool shown(const QString& name) const {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  void click(const QString& name) const { click(item(name), name); }
  // Takes an item already found, for names that may occur more than once in a window; `name`
  // serves the failure messages.
  void click(QQuickItem* i, const QString& name) const {
    QVERIFY2(i, qPrintable(name));
    QVERIFY2(i->isVisible(), qPrintable(name));
    // The press is sent to the window at the item's centre and not to the item itself, so
    // something lying on top there would receive it instead.
    const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
  }
};

}  // namespace

class TestShell : public QObject {
  Q_OBJECT

 private:
  // Declared in order of dependence: the root refers to the store, and views use the engine.
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<MainRoot> root_;

  // Asks the engine for the instance its QML uses, so a value read here is the one the views are
  // bound to. It is created on first use if no view has needed it yet.
  Theme* theme() { return engine_->singletonInstance<Theme*>(qmlTypeId("Lunobe.Core", 1, 0, "Theme")); }
  // The returned pointer is borrowed from root_ and stays valid until the root is replaced or
  // reset. Values the root should start from are written to the store before this call.
  MainRoot* freshRoot(bool floating = false) {
    root_ = std::make_unique<MainRoot>(*store_, nullptr, floating);
    return root_.get();
  }
  // Copies the current settings, overwrites the named fields and sets the repaired result, so the
  // other fields carry over. It uses root_, so freshRoot() has to come first.
  void setSettings(std::initializer_list<std::pair<const char*, Json>> fields) {
    Json s = root_->area(Settings)->value();
    for (auto& [k, v] : fields) s[k] = v;
    root_->area(Settings)->set(repairSettings(s));
  }

 private slots:
  // Runs before each data row as well as each plain test, so no stored value or theme carries over
  // from one row to the next.
  void init() {
    engine_ = std::make_unique<QQmlEngine>();
    // Has to be in place before the first component is loaded, or the import of Lunobe.Core may
    // not resolve.
    engine_->addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    store_ = std::make_unique<Store>();
  }
  // The root goes before the store it holds a reference to.
  void cleanup() {
    root_.reset();
    store_.reset();
    engine_.reset();
  }

  // ---- the model's rules

  void layoutByWidth_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("sidebar");
    QTest::addColumn<qreal>("layout");
    QTest::newRow("wide") << 1440.0 << false << 230 << 1440.0;
    QTest::newRow("just over slim") << 1221.0 << false << 230 << 1221.0;
    // The bound is inclusive: 1220 already gets the 205 sidebar, while 1221 still has 230.
    QTest::newRow("slim at 1220") << 1220.0 << false << 205 << 1220.0;
    // Wide layouts do not go under 1080: a 1000 window is laid out at 1080, wider than itself.
    QTest::newRow("below the layout minimum") << 1000.0 << false << 205 << 1080.0;
    QTest::newRow("just over narrow") << 901.0 << false << 205 << 1080.0;
    // The minimum ends where the narrow layout begins: 901 is laid out at 1080, but 900 stays 900.
    QTest::newRow("narrow at 900") << 900.0 << true << 205 << 900.0;
    QTest::newRow("narrow at 880") << 880.0 << true << 205 << 880.0;
  }
  void layoutByWidth() {
    QFETCH(qreal, width);
    QFETCH(bool, narrow);
    QFETCH(int, sidebar);
    QFETCH(qreal, layout);
    ShellModel m;
    m.setWindowWidth(width);
    QCOMPARE(m.narrow(), narrow);
    QCOMPARE(m.sidebarWidth(), sidebar);
    QCOMPARE(m.layoutWidth(), layout);
    QCOMPARE(m.topBarHeight(), narrow ? 58 : 76);
  }

  void coarsePointerIsNarrow() {
    ShellModel m;
    m.setWindowWidth(1440);
    // A coarse pointer makes the shell narrow at any width tried here, but does not alter the
    // layout width: 1440 stays 1440.
    m.setCoarsePointer(true);
    QVERIFY(m.narrow());
    QCOMPARE(m.layoutWidth(), 1440.0);
  }

  void pagesInOrder() {
    ShellModel m;
    QStringList ids, labels, icons;
    for (const QVariant& p : m.allPages()) {
      ids << p.toMap()["id"].toString();
      labels << p.toMap()["label"].toString();
      icons << p.toMap()["icon"].toString();
    }
    // The lists are compared by position, so reordering the pages fails here just as renaming one
    // does.
    QCOMPARE(ids, QStringList({"todos", "diary", "notes", "whiteboard", "workflow", "music", "assistant", "settings"}));
    QCOMPARE(labels, QStringList({"待办", "日记", "笔记", "白板", "工作流", "音乐", "智能助手", "设置"}));
    QCOMPARE(icons, QStringList({"check", "calendar", "note", "pen", "flow", "music", "spark", "settings"}));
    QCOMPARE(m.pages().size(), 7);  // settings has its own entry in the wide layout
  }

  void pageScrolls_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("scrolls");
    for (const auto& p : shellPages()) {
      const QString id = QString::fromUtf8(p.id);
      // These four are expected to do without the shell's scrolling. Rows come from shellPages(),
      // so a page added there is expected to scroll until it is named here.
      const bool own = id == "todos" || id == "whiteboard" || id == "workflow" || id == "music";
      QTest::newRow(p.id) << id << !own;
    }
  }
  void pageScrolls() {
    QFETCH(QString, page);
    QFETCH(bool, scrolls);
    QCOMPARE(shellPageScrolls(page), scrolls);
  }

  void captionAndAvatar_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");
    QTest::newRow("latin") << "Lunobe"
                           << "待办"
                           << "LUNOBE / 待办"
                           << "L";
    // Upper-casing is for the caption's name part; the avatar takes the letter as typed, so "my
    // Desk" gives "MY DESK" but "m".
    QTest::newRow("mixed case") << "my Desk"
                                << "设置"
                                << "MY DESK / 设置"
                                << "m";
    QTest::newRow("chinese") << "小月"
                             << "日记"
                             << "小月 / 日记"
                             << "小";
    // The moon takes two UTF-16 units, so cutting the name after one QChar would leave half a
    // surrogate pair as the avatar.
    QTest::newRow("emoji keeps its pair")
        << QString::fromUtf8("🌙moon") << "笔记" << QString::fromUtf8("🌙MOON / 笔记") << QString::fromUtf8("🌙");
  }
  void captionAndAvatar() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    QCOMPARE(shellCaption(name, label), caption);
    QCOMPARE(shellAvatarLetter(name), letter);
  }

  // Path data as the icon painter reads it: where each figure ends and how
  // far it reaches, for the forms the icon set uses.
  void svgPathParsing_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("absolute lines") << "M4 5L10 5L10 9" << QPointF(10, 9) << QRectF(4, 5, 6, 4);
    // Further pairs after `l` repeat the command, each relative to the point just reached: (4,5),
    // then (10,5), then (10,9).
    QTest::newRow("relative lines and implicit pairs") << "M4 5l6 0 0 4" << QPointF(10, 9) << QRectF(4, 5, 6, 4);
    // Each command changes one axis: H8 gives (8,2), V6 gives (8,6), h-3 gives (5,6) and v2 gives
    // (5,8).
    QTest::newRow("horizontal and vertical") << "M2 2H8V6h-3v2" << QPointF(5, 8) << QRectF(2, 2, 6, 6);
    // A second point or a minus sign starts a new number without a separator: ".5.5" is (0.5,
    // 0.5), and "1-.5" moves by (1, -0.5) to (1.5, 0).
    QTest::newRow("compact numbers") << "M.5.5l1-.5" << QPointF(1.5, 0) << QRectF(0.5, 0, 1, 0.5);
    // The first arc runs from (8,12) to (16,12) and the second back again. Together they circle
    // (12,12) with radius 4, hence bounds from 8 to 16 on both axes.
    QTest::newRow("circle as two half arcs")
        << "M8 12a4 4 0 1 0 8 0a4 4 0 1 0-8 0" << QPointF(8, 12) << QRectF(8, 8, 8, 8);
    QTest::newRow("quarter arc, counter-clockwise")
        << "M3.6 0.8A2.8 2.8 0 0 0 0.8 3.6" << QPointF(0.8, 3.6) << QRectF(0.8, 0.8, 2.8, 2.8);
    // The current point after `z` is the subpath's start, (1,1), and not the last corner, (5,5).
    QTest::newRow("close returns to the start") << "M1 1L5 1L5 5z" << QPointF(1, 1) << QRectF(1, 1, 4, 4);
    QTest::newRow("quadratic") << "M12 3Q13 11 21 12" << QPointF(21, 12) << QRectF(12, 3, 9, 9);
    // Parsing ends at the token it cannot read and keeps what came before; the 9 after it is not
    // picked up as a coordinate.
    QTest::newRow("stops at a bad token") << "M1 1L5 1Lx 9" << QPointF(5, 1) << QRectF(1, 1, 4, 0);
  }
  void svgPathParsing() {
    QFETCH(QString, data);
    QFETCH(QPointF, end);
    QFETCH(QRectF, bounds);
    const QPainterPath p = svgPath(data);
    QVERIFY(!p.isEmpty());
    const QPointF last = p.currentPosition();
    QVERIFY2(qAbs(last.x() - end.x()) < 1e-6 && qAbs(last.y() - end.y()) < 1e-6,
             qPrintable(QStringLiteral("ends at %1,%2").arg(last.x()).arg(last.y())));
    const QRectF b = p.boundingRect();
    // Looser than the end point's 1e-6, because QPainterPath stores arcs as cubic curves whose
    // extent only approximates the circle.
    const qreal tolerance = 0.05;
    QVERIFY2(qAbs(b.left() - bounds.left()) < tolerance && qAbs(b.top() - bounds.top()) < tolerance &&
                 qAbs(b.right() - bounds.right()) < tolerance && qAbs(b.bottom() - bounds.bottom()) < tolerance,
             qPrintable(QStringLiteral("bounds %1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
  }
  // An arc bends the way its sweep flag says: through the side away from its centre.
  void svgArcDirection_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QPointF>("middle");
    // The centre is (3.6, 3.6), and the arc's middle lies 2.8 × 0.707 ≈ 1.98 up and left of it, at
    // 1.62 on both axes. The other sweep flag in the next row puts the centre at (0.8, 0.8) and
    // the middle at 2.78. End points and bounds are the same for both, so the middle is what tells
    // them apart.
    QTest::newRow("counter-clockwise around the lower right")
        << "M3.6 0.8A2.8 2.8 0 0 0 0.8 3.6" << QPointF(1.62, 1.62);
    QTest::newRow("clockwise around the upper left") << "M3.6 0.8A2.8 2.8 0 0 1 0.8 3.6" << QPointF(2.78, 2.78);
    // The centre is (2,2); the long way round passes its far side, at 2 + 1.414 ≈ 3.41 on both
    // axes.
    QTest::newRow("large arc") << "M0 2A2 2 0 1 0 2 0" << QPointF(3.41, 3.41);
  }
  void svgArcDirection() {
    QFETCH(QString, data);
    QFETCH(QPointF, middle);
    // Half the path's length is the arc's middle here, as each row's path is a single arc.
    const QPointF m = svgPath(data).pointAtPercent(0.5);
    QVERIFY2(QLineF(m, middle).length() < 0.05, qPrintable(QStringLiteral("through %1,%2").arg(m.x()).arg(m.y())));
  }
  // Every figure of the set parses whole and stays on its 24-unit canvas.
  void everyIconOnItsCanvas() {
    const QRectF canvas(0, 0, 24, 24);
    for (const QString& name : iconNames()) {
      const IconFigure* f = iconFigure(name);
      const QPainterPath p = svgPath(QString::fromLatin1(f->strokes));
      QVERIFY2(!p.isEmpty(), qPrintable(name));
      // Measures the bare path; the width of the pen that strokes it is not included.
      const QRectF b = p.boundingRect();
      QVERIFY2(b.left() >= canvas.left() && b.top() >= canvas.top() && b.right() <= canvas.right() &&
                   b.bottom() <= canvas.bottom(),
               qPrintable(name));
    }
  }

  // ---- the view

  // The shell's labels are painted on the GUI thread; they must size and
  // elide like the Text they stand for, and paint in their colour.
  void labelLikeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::newRow("CJK, medium") << QString::fromUtf8("待办") << "pixelSize: 12; weight: Font.Medium";
    QTest::newRow("Latin, letter-spaced") << "Lunobe"
                                          << "pixelSize: 18; weight: Font.DemiBold; letterSpacing: 1.6";
    QTest::newRow("upper case, small") << "personal space"
                                       << "pixelSize: 8; weight: Font.DemiBold; letterSpacing: 1.8; "
                                          "capitalization: Font.AllUppercase";
    QTest::newRow("mixed, bold") << QString::fromUtf8("专注计时 25:00") << "pixelSize: 13; weight: Font.Bold";
  }
  void labelLikeText() {
    QFETCH(QString, text);
    QFETCH(QString, font);
    // Builds a label and a Text from the same string and font, so their metrics can be compared
    // directly. The row text goes unescaped into a QML string literal, so it must not hold a quote
    // or a backslash.
    const QString qml =
        QStringLiteral(
            "import QtQuick\nimport Lunobe.Core\nItem {\n"
            "  property alias label: label\n  property alias reference: reference\n"
            "  PaintedLabel { id: label; text: \"%1\"; color: \"#ff0000\"; leftPadding: 3; font { %2 } }\n"
            "  Text { id: reference; text: \"%1\"; leftPadding: 3; font { %2 } }\n}\n")
            .arg(text, font);
    QQmlComponent c(engine_.get());
    c.setData(qml.toUtf8(), QUrl());
    // create() hands the object to the caller; the label and its reference live as children of
    // this item and go with it.
    std::unique_ptr<QObject> top(c.create());
    QVERIFY2(top, qPrintable(c.errorString()));
    auto* label = qobject_cast<PaintedLabel*>(top->property("label").value<QObject*>());
    auto* reference = top->property("reference").value<QQuickItem*>();
    QVERIFY(label && reference);
    // Width may differ by one pixel between the two ways of laying out text, while the height has
    // to match exactly.
    QVERIFY2(qAbs(label->implicitWidth() - reference->implicitWidth()) <= 1.0,
             qPrintable(QString("%1 vs %2").arg(label->implicitWidth()).arg(reference->implicitWidth())));
    QCOMPARE(label->implicitHeight(), reference->implicitHeight());
    QVERIFY(qAbs(label->baselineOffset() - reference->baselineOffset()) <= 1.0);
    QVERIFY(!label->truncated());

    // Painted already (no window yet), in its colour.
    auto inked = [](const QImage& image, QRgb colour) {
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          // The colour has to match exactly, so faint edge pixels are passed over: undoing the
          // premultiplication at low alpha would round the colour away from its true value.
          if (qAlpha(p) > 160 && (qUnpremultiply(p) & 0xffffff) == (colour & 0xffffff)) return true;
        }
      return false;
    };
    QVERIFY(inked(label->image(), qRgb(255, 0, 0)));
    // The image is read straight after the change, so the label has to repaint at once and not
    // wait for a frame.
    label->setColor(QColor("#00ff00"));
    QVERIFY(inked(label->image(), qRgb(0, 255, 0)));

    // Narrower than its text: elided, like Text with ElideRight.
    label->setProperty("elide", int(Qt::ElideRight));
    // The implicit width has to stay that of the full text even while elided. A 100-pixel label
    // goes to 60 here and to 110 below; had its implicit width shrunk to 60, the second step would
    // give 70 and still cut the text.
    label->setWidth(label->implicitWidth() * 0.6);
    QVERIFY(label->truncated());
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    label->setWidth(label->implicitWidth() + 10);
    QVERIFY(!label->truncated());

    // Hidden, it waits; shown, it paints what it holds then.
    label->setVisible(false);
    // The old image has to survive this change, which shows that a hidden label does no painting;
    // becoming visible is what triggers it.
    label->setColor(QColor("#0000ff"));
    QVERIFY(!inked(label->image(), qRgb(0, 0, 255)));
    label->setVisible(true);
    QVERIFY(inked(label->image(), qRgb(0, 0, 255)));
  }

  void badgeCountsOpenTodosWhateverTheirDate() {
    MainRoot* root = freshRoot();
    // Items 1, 3 and 4 are open, one of them long past and one far ahead, so the badge has to say
    // 3.
    root->area(Todos)->set(Json::array({todo(1, false, "2020-01-01"), todo(2, true, "2020-01-01"),
                                        todo(3, false, "2099-12-31"), todo(4, false, ""), todo(5, true, "")}));
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QQuickItem* entry = w.item("nav_todos");
    QVERIFY(entry);
    QCOMPARE(findItem(entry, "navBadge")->property("text").toString(), QString("3"));
    // Completing one updates the badge at once.
    Json list = root->area(Todos)->value();
    // Changes a copy; the view learns of it when the whole list is set again.
    list[0]["completed"] = true;
    root->area(Todos)->set(list);
    QCOMPARE(findItem(entry, "navBadge")->property("text").toString(), QString("2"));
    // Only the to-dos entry has a badge.
    QVERIFY(!findItem(w.item("nav_diary"), "navBadge")->isVisible());
  }

  void emptyDisplayNameShowsLunobe() {
    MainRoot* root = freshRoot();
    setSettings({{"displayName", ""}});
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QCOMPARE(w.text("sidebarName"), QString("Lunobe"));
    QCOMPARE(w.text("topCaption"), QString("LUNOBE / 待办"));
    QCOMPARE(w.text("avatarLetter"), QString("L"));
    // Set while the window is open, so the three labels have to follow the change and not just
    // their starting value.
    setSettings({{"displayName", "quiet desk"}});
    QCOMPARE(w.text("sidebarName"), QString("quiet desk"));
    QCOMPARE(w.text("topCaption"), QString("QUIET DESK / 待办"));
    QCOMPARE(w.text("avatarLetter"), QString("q"));
  }

  // The save mark tells the truth: amber "保存失败" with the reason while the
  // store cannot write its file, mint "本地已保存" otherwise.
  void saveMarkShowsWhenNothingCanBeSaved() {
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QCOMPARE(w.text("saveMarkText"), QString(" 本地已保存"));
    QCOMPARE(w.item("saveMarkDot")->property("color").value<QColor>(), theme()->mint());

    QTemporaryDir dir;
    QFile blocker(dir.filePath("home"));
    // Opening and closing leaves a plain file called "home". The store path below needs a
    // directory of that name, so the store cannot be opened there.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The root refers to the store, so it has to go before the store is replaced.
    root_.reset();
    store_ = std::make_unique<Store>();
    // Has to be registered before open() runs; the test also fails if the expected warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("store unavailable.*"));
    QVERIFY(!store_->open(dir.filePath("home/store.sqlite3")));
    root = freshRoot();
    // A second window on the same engine, bound to the new root and its failing store.
    Window failing(*engine_, root, "main", kMainView, {1280, 800});
    QCOMPARE(failing.text("saveMarkText"), QString(" 保存失败"));
    QCOMPARE(failing.item("saveMarkDot")->property("color").value<QColor>(), QColor("#f1b66f"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(failing.item("saveMark"));
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QString("保存失败"));
    QVERIFY(a->text(QAccessible::Description).contains(QString::fromUtf8("本地数据无法写入")));
  }

  void themeAppliedAtStartAndButtonToggles() {
    // Written before the root exists, so the checks below show that the stored theme is taken up
    // at start without a later switch.
    store_->write("lunobe-theme-mode", Json("light"), nullptr);
    store_->write("lunobe-theme-style", Json("cyber"), nullptr);
    MainRoot* root = freshRoot();
    setSettings({{"textSize", "large"}});
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QCOMPARE(theme()->mode(), QString("light"));
    QCOMPARE(theme()->style(), QString("cyber"));
    QCOMPARE(theme()->floatingTimer(), 29);
    // The button shows the mode it leads to, not the current one: a moon while light, a sun while
    // dark.
    QCOMPARE(w.item("themeButton")->property("iconName").toString(), QString("moon"));

    w.click("themeButton");
    QCOMPARE(theme()->mode(), QString("dark"));
    QCOMPARE(root->themeMode(), QString("dark"));
    QCOMPARE(w.item("themeButton")->property("iconName").toString(), QString("sun"));
    w.click("themeButton");
    QCOMPARE(theme()->mode(), QString("light"));

    setSettings({{"textSize", "comfortable"}});
    // The timer size follows the text size while the window is open: 29 for large, 25 for
    // comfortable.
    QCOMPARE(theme()->floatingTimer(), 25);
  }

  void titleFollowsNavigation_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("diary") << "nav_diary"
                           << "diary"
                           << "日记";
    QTest::newRow("notes") << "nav_notes"
                           << "notes"
                           << "笔记";
    QTest::newRow("whiteboard") << "nav_whiteboard"
                                << "whiteboard"
                                << "白板";
    QTest::newRow("workflow") << "nav_workflow"
                              << "workflow"
                              << "工作流";
    QTest::newRow("music") << "nav_music"
                           << "music"
                           << "音乐";
    QTest::newRow("assistant") << "nav_assistant"
                               << "assistant"
                               << "智能助手";
    QTest::newRow("settings") << "nav_settings"
                              << "settings"
                              << "设置";
  }
  // Each row starts on the to-dos, clicks one entry, and checks the root's page as well as the
  // title, caption and highlight drawn from it.
  void titleFollowsNavigation() {
    QFETCH(QString, entry);
    QFETCH(QString, page);
    QFETCH(QString, title);
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QCOMPARE(w.text("topTitle"), QString("待办"));
    w.click(entry);
    QCOMPARE(root->currentPage(), page);
    QCOMPARE(w.text("topTitle"), title);
    QCOMPARE(w.text("topCaption"), "LUNOBE / " + title);
    QVERIFY(w.item(entry)->property("current").toBool());
    // Without a view the page shows its label.
    QCOMPARE(w.text("pageFallbackLabel"), title);
    // The brand leads back to the to-dos.
    w.click("brandButton");
    QCOMPARE(root->currentPage(), QString("todos"));
    QCOMPARE(w.text("topTitle"), QString("待办"));
  }

  // Back from a page without a view, a page with one loads again.
  void pageLoadsAgainAfterOneWithoutView() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Page.qml"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("import QtQuick\nItem { objectName: \"stubPage\" }\n");
    // Closed before the window loads it, so the buffered text is on disk by then.
    f.close();
    // The registry is reached through a static call and outlives this test's root, so the entry is
    // taken back by the guard below even when a check returns early. It is defined before the
    // window opens on the to-dos.
    PageRegistry::define(QStringLiteral("todos"), QUrl::fromLocalFile(file));
    const auto undefine = qScopeGuard([] { PageRegistry::define(QStringLiteral("todos"), QUrl()); });
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    // The page may load after the shell's first frame, so its presence is polled for.
    QTRY_VERIFY(w.item("stubPage"));
    w.click("nav_diary");
    QTRY_COMPARE(w.text("pageFallbackLabel"), QString("日记"));
    // The stub has to be gone and not merely hidden, so that its return below proves a new load.
    QVERIFY(!w.item("stubPage"));
    w.click("brandButton");
    QTRY_VERIFY(w.item("stubPage"));
  }

  void weatherChipOpensSettings() {
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QVERIFY(!w.shown("weatherChip"));
    // The chip shows what live weather says, once it is attached and has a snapshot.
    auto* weather = new test::FakeWeather(root);
    root->attachWeather(weather);
    // Attaching a source is not enough; the chip waits until the state says it is to be shown.
    QVERIFY(!w.shown("weatherChip"));
    test::FakeWeather::State s = weather->s;
    s.chipShown = true;
    s.chipText = "晴 18°";
    s.chipPlace = "杭州";
    s.chipTooltip = "体感 18°C · 湿度 40% · 点击进入设置";
    weather->set(s);
    QVERIFY(w.shown("weatherChip"));
    QCOMPARE(w.text("weatherText"), QString("晴 18°"));
    QCOMPARE(w.text("weatherPlace"), QString("杭州"));
    w.click("weatherChip");
    QCOMPARE(root->currentPage(), QString("settings"));
    // The texts stay filled in, so the flag alone has to hide the chip.
    s.chipShown = false;
    weather->set(s);
    QVERIFY(!w.shown("weatherChip"));
  }

  void wideLayout() {
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QVERIFY(w.shown("sidebar"));
    QVERIFY(!w.shown("bottomBar"));
    QCOMPARE(w.item("sidebar")->width(), 230.0);
    QCOMPARE(w.item("topBar")->height(), 76.0);
    QVERIFY(w.shown("openFloatingButton"));
    QVERIFY(w.shown("saveMarkText"));
    // 1200 is under the 1220 bound, so the sidebar goes from 230 to 205. The resize may arrive
    // through the event loop, hence the retrying comparison.
    w.view->resize(1200, 800);
    QTRY_COMPARE(w.item("sidebar")->width(), 205.0);
  }

  void narrowLayoutHasABottomBarOfEightEntries() {
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {880, 760});
    QVERIFY(!w.shown("sidebar"));
    QVERIFY(w.shown("bottomBar"));
    QCOMPARE(w.item("bottomBar")->height(), 70.0);
    QList<QQuickItem*> entries;
    // The underscore keeps navIcon and navBadge, which sit inside the entries, out of the count.
    findAll(w.item("bottomBar"), "nav_", entries);
    // The seven pages of the wide list plus settings, which gets a place in this bar.
    QCOMPARE(entries.size(), 8);
    QCOMPARE(entries.last()->objectName(), QString("nav_settings"));
    // Side by side in one row, each fully on screen.
    for (int i = 1; i < entries.size(); ++i) {
      QCOMPARE(entries[i]->y(), entries[0]->y());
      // Entries may touch but not overlap; half a pixel allows for fractional widths.
      QVERIFY(entries[i]->x() >= entries[i - 1]->x() + entries[i - 1]->width() - 0.5);
    }
    QVERIFY(entries.last()->mapToScene({entries.last()->width(), 0}).x() <= 880.5);
    QCOMPARE(w.item("topBar")->height(), 58.0);
    QVERIFY(!w.shown("openFloatingButton"));
    // The mark itself stays in the narrow bar while its text gives way.
    QVERIFY(w.shown("saveMark"));
    QVERIFY(!w.shown("saveMarkText"));
    QVERIFY(!w.shown("brandButton"));
    // Clicks the entry found under bottomBar, so a lookup across the window cannot pick another
    // item of the same name.
    w.click(entries.last(), "nav_settings");
    QCOMPARE(root->currentPage(), QString("settings"));
    QVERIFY(entries.last()->property("current").toBool());
  }

  // However narrow the bottom bar, the to-do badge sits beside its icon,
  // not over it, and stays clear of the next entry's icon.
  void narrowBadgeLeavesTheIconFree_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("open");
    QTest::newRow("420, one digit") << 420 << 3;
    QTest::newRow("420, two digits") << 420 << 12;
    QTest::newRow("600") << 600 << 3;
    // 900 is the widest window that still gets the bottom bar.
    QTest::newRow("900, two digits") << 900 << 27;
  }
  void narrowBadgeLeavesTheIconFree() {
    QFETCH(int, width);
    QFETCH(int, open);
    MainRoot* root = freshRoot();
    Json list = Json::array();
    // Each one is open, so the badge number equals `open`.
    for (int i = 1; i <= open; ++i) list.push_back(todo(i, false, ""));
    root->area(Todos)->set(list);
    Window w(*engine_, root, "main", kMainView, {width, 760});
    QVERIFY(w.shown("bottomBar"));
    QQuickItem* todos = findItem(w.item("bottomBar"), "nav_todos");
    QQuickItem* diary = findItem(w.item("bottomBar"), "nav_diary");
    QQuickItem* badge = findItem(todos, "navBadge");
    QCOMPARE(badge->property("text").toString(), QString::number(open));
    // Badge and icons may have different parents, so their rectangles are compared in scene
    // coordinates.
    auto sceneRect = [](QQuickItem* i) { return QRectF(i->mapToScene({0, 0}), i->size()); };
    const QRectF b = sceneRect(badge);
    // Rectangles that merely touch do not intersect, so the badge may sit directly against its
    // icon.
    QVERIFY2(!b.intersects(sceneRect(findItem(todos, "navIcon"))), qPrintable(QString::number(b.x())));
    QVERIFY(!b.intersects(sceneRect(findItem(diary, "navIcon"))));
    QVERIFY(b.top() >= sceneRect(todos).top());
  }

  void withoutHostTheFloatingButtonShowsTheInPageWidget() {
    MainRoot* root = freshRoot();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    QVERIFY(!w.shown("floatingFallback"));
    w.click("openFloatingButton");
    // Checked on the root and in the view: the click changes the root's state, and the widget's
    // visibility follows it.
    QVERIFY(root->floatingFallbackShown());
    QVERIFY(w.shown("floatingFallback"));
    w.click("floatingFallbackClose");
    QVERIFY(!root->floatingFallbackShown());
    QVERIFY(!w.shown("floatingFallback"));
  }

  void guideClosesWithoutChangingTheSetting_data() {
    QTest::addColumn<bool>("openedBeforeView");
    QTest::newRow("opened while shown") << false;
    QTest::newRow("open when the view is built") << true;
  }
  void guideClosesWithoutChangingTheSetting() {
    QFETCH(bool, openedBeforeView);
    MainRoot* root = freshRoot();
    // One row has the guide open before the view exists, so the view has to pick up the state at
    // creation; the other relies on the change reaching a view already built.
    if (openedBeforeView) root->openGuide();
    Window w(*engine_, root, "main", kMainView, {1280, 800});
    if (!openedBeforeView) {
      QVERIFY(!w.item("guideClose"));
      root->openGuide();
    }
    QTRY_VERIFY(w.item("guideClose"));
    // Read after opening and before closing, so the comparison isolates what the close button
    // does.
    const bool before = truthyField(root->area(Settings)->value(), "showOnboarding");
    w.click("guideClose");
    QVERIFY(!root->guideShown());
    QCOMPARE(truthyField(root->area(Settings)->value(), "showOnboarding"), before);
  }

  void floatingModeShowsOnlyTheWidget() {
    // Light mode makes the corner check meaningful: a painted light background would differ from
    // the black of a transparent clear.
    store_->write("lunobe-theme-mode", Json("light"), nullptr);
    MainRoot* root = freshRoot(true);
    // The label is not "main", so Window gives this view an alpha channel and a transparent clear
    // colour.
    Window w(*engine_, root, "floating", kMainView, {340, 500});
    QVERIFY(w.item("floatingRoot"));
    QVERIFY(!w.item("sidebar"));
    QVERIFY(!w.item("topBar"));
    QCOMPARE(theme()->mode(), QString("light"));
    // Nothing paints the light background around the widget: the corner keeps
    // the window's transparent clear colour (an offscreen grab has no alpha).
    const QImage grab = w.view->grabWindow();
    // The mask drops the alpha byte, leaving the colour alone to be compared.
    QCOMPARE(grab.pixel(0, 0) & 0xffffff, 0u);
    // The middle of the 340 by 500 window, where the widget has to have painted something.
    QVERIFY((grab.pixel(170, 250) & 0xffffff) != 0u);
  }

  // One Theme serves every window: a switch in the main window recolours a
  // floating window and a small window that follow the same keys.
  void oneThemeFollowedByEveryWindow() {
    MainRoot* main = freshRoot();
    // These two roots are locals declared before the windows, so they are destroyed after the
    // windows that show them.
    MainRoot floating(*store_, nullptr, true);
    ThemeRoot small(*store_, nullptr);
    Window mw(*engine_, main, "main", kMainView, {1280, 800});
    Window fw(*engine_, &floating, "floating", kMainView, {340, 500});
    Window sw(*engine_, &small, "reminder", kPlainView, {380, 260});
    QQuickItem* panel = sw.item("plainPanel");
    QVERIFY(panel);
    // Nothing has been written to the store yet, so this is the default theme: tech, dark.
    QCOMPARE(panel->property("color").value<QColor>(), Theme::palette(u"tech", u"dark").surfaceSolid);

    // The click changes the main root alone; the other two have to learn of it through the store
    // they share.
    mw.click("themeButton");
    QCOMPARE(theme()->mode(), QString("light"));
    // The other roots follow the key's change notification.
    QTRY_COMPARE(floating.themeMode(), QString("light"));
    QTRY_COMPARE(small.themeMode(), QString("light"));
    QCOMPARE(panel->property("color").value<QColor>(), Theme::palette(u"tech", u"light").surfaceSolid);

    // Changes the style on the root directly, without the button, and expects the same route; the
    // mode has to stay light, as the last check shows.
    main->setThemeStyle("cyber");
    QTRY_COMPARE(small.themeStyle(), QString("cyber"));
    QCOMPARE(theme()->style(), QString("cyber"));
    QCOMPARE(panel->property("color").value<QColor>(), Theme::palette(u"cyber", u"light").surfaceSolid);
  }
};

// Supplies main() with the application object that windows and fonts need, then runs the private
// slots. The moc output is included below because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
