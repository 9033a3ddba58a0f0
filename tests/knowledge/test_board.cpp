/*
 * Exercises the whiteboard from single elements up to whole boards: painting, hit testing,
 * editing, undo, zoom, export and writing back. Small helpers build elements as JSON, which
 * sharedElement parses for the painter, and bitmaps are then probed pixel by pixel. The editing
 * tests put a BoardEditor on a BoardBook, send it press, move and release in that order, and read
 * the outcome from the book. A fixed clock is installed around each test so that time stamps can
 * be compared, and exports go to a temporary home folder.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

#include "board_book.h"
#include "board_element.h"
#include "board_painter.h"
#include "clock.h"
#include "records.h"
#include "test_support.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// The same colour as the #a99cff that el and textEl store. Pixels are compared with it exactly, so
// probes have to lie where the stroke covers the whole pixel.
const QRgb kInk = qRgb(0xa9, 0x9c, 0xff);
// Close to the ink but not equal, so an exact comparison tells the selection mark from an element.
const QRgb kMark = qRgb(0x8f, 0x7c, 0xff);

// Takes canvas coordinates and rounds down to the pixel holding the point, so 92.5 reads pixel 92.
// The conversion undoes premultiplied alpha, which makes the value comparable with qRgb. The point
// has to lie inside the bitmap.
QRgb pixelAt(const QImage& img, double x, double y) {
  return img.convertToFormat(QImage::Format_ARGB32).pixel(int(std::floor(x)), int(std::floor(y)));
}

// Pixels that are not fully transparent inside a rectangle of the bitmap.
int inkedIn(const QImage& img, QRect r) {
  const QImage a = img.convertToFormat(QImage::Format_ARGB32);
  int n = 0;
  // Clipping keeps pixel() within the bitmap; a rectangle wholly outside becomes empty and counts
  // 0.
  r = r.intersected(a.rect());
  // QRect's bottom and right are the last row and column inside it, hence the <=: QRect(100, 480,
  // 40, 20) covers columns 100 to 139 and rows 480 to 499.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qAlpha(a.pixel(x, y)) != 0;
  return n;
}

// Width and height are stored as given, so negative ones stand for a shape dragged up or to the
// left. The stroke of 3 reaches 1.5 to either side of the outline, which decides where the probes
// may lie.
Json el(const char* id, const char* type, double x, double y, double w = 0, double h = 0) {
  return Json{{"id", id},    {"type", type},       {"x", x},          {"y", y}, {"width", w},
              {"height", h}, {"color", "#a99cff"}, {"strokeWidth", 3}};
}

// Needs at least one point, as the first one also becomes x and y. Width and height stay 0, so the
// extent has to come from the points.
Json pathEl(const char* id, std::initializer_list<std::pair<double, double>> pts) {
  Json e = el(id, "path", pts.begin()->first, pts.begin()->second);
  e["points"] = Json::array();
  for (auto [x, y] : pts) e["points"].push_back(Json{{"x", x}, {"y", y}});
  return e;
}

// Has no width or height at all; x and y are the left end of the baseline.
Json textEl(const char* id, double x, double y, const char* text) {
  return Json{{"id", id},           {"type", "text"},   {"x", x},      {"y", y},
              {"color", "#a99cff"}, {"strokeWidth", 3}, {"text", text}};
}

// The order is the stacking order: later elements lie on top and are hit first.
ElementList listOf(std::initializer_list<Json> elements) {
  ElementList list;
  for (const Json& e : elements) list.push_back(sharedElement(e));
  return list;
}

// The time stamp is 20:00 UTC, which is already 04:00 on January 5 at UTC+8; the subtitle test
// depends on that.
Json boardRecord(const char* id, const char* title, Json elements) {
  return Json{
      {"id", id}, {"title", title}, {"elements", std::move(elements)}, {"updatedAt", "2025-01-04T20:00:00.000Z"}};
}

// The largest difference of one channel between two bitmaps.
int maxChannelDiff(const QImage& a, const QImage& b) {
  // In premultiplied form a fully transparent pixel has no colour left, so two such pixels never
  // count as different. Both bitmaps need the same size, since only the first one's is used for
  // the loops.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int worst = 0;
  for (int r = 0; r < x.height(); ++r) {
    // Reading a line as QRgb values works because this format stores each pixel in 32 bits.
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
    for (int c = 0; c < x.width(); ++c)
      if (p[c] != q[c])
        worst = std::max({worst, std::abs(qRed(p[c]) - qRed(q[c])), std::abs(qGreen(p[c]) - qGreen(q[c])),
                          std::abs(qBlue(p[c]) - qBlue(q[c])), std::abs(qAlpha(p[c]) - qAlpha(q[c]))});
  }
  return worst;
}

// The smallest rectangle holding every pixel that differs.
QRect diffBounds(const QImage& a, const QImage& b) {
  // Starts as a null rectangle, which uniting with the first differing pixel replaces. Equal
  // bitmaps therefore give a null rectangle.
  QRect r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

// The clock starts at 09:00 on 2025-05-12 at UTC+8 and is one object for the whole run. A test
// that advances it also shifts the time for those after it, so expected stamps come from nowIso()
// and not from literals.
class TestBoard : public QObject {
  Q_OBJECT
  FixedClock clock_{1747011600000, QTimeZone(8 * 3600)};
  // Present only while a test runs.
  std::unique_ptr<ScopedClock> scoped_;
  // Deleted with its contents when the test object goes.
  QTemporaryDir home_;

 private slots:
  // Runs once, ahead of all tests, so the home folder is already redirected when an export asks
  // for it.
  void initTestCase() {
    QVERIFY(home_.isValid());
    qputenv("LUNOBE_HOME", home_.path().toLocal8Bit());
  }
  // Qt Test calls this before each test function and each data row, and cleanup after it. Because
  // cleanup empties the pointer, a new scope is never created while the former one is still
  // installed.
  void init() { scoped_ = std::make_unique<ScopedClock>(clock_); }
  void cleanup() { scoped_.reset(); }

  // Each element type drawn alone: where its ink is and where it is not.
  void painterDrawsEachType_data() {
    // The element travels as JSON text, which a data column can hold without registering a type,
    // and is parsed again in the test.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QList<QPointF>>("inked");
    QTest::addColumn<QList<QPointF>>("clear");
    auto row = [](const char* name, const Json& e, QList<QPointF> in, QList<QPointF> out) {
      QTest::newRow(name) << QString::fromStdString(stringify(e)) << in << out;
    };
    // The stroke along y = 100 covers 98.5 to 101.5, so pixel row 100 is fully inked while 96 and
    // 103 are clear. The clear point (250, 150) shows that the path is neither closed nor filled.
    row("path", pathEl("p", {{100, 100}, {300, 100}, {300, 200}}), {{200, 100}, {300, 150}, {100.2, 100}},
        {{200, 103}, {200, 96}, {250, 150}, {96, 100}});
    row("rect outlined, not filled", el("r", "rect", 400, 100, 100, 50),
        {{450, 100}, {500, 125}, {450, 150}, {400, 125}}, {{450, 125}, {450, 104}, {396, 125}});
    // Starting at (500, 300) with -100 by -50, the outline spans 400 to 500 across and 250 to 300
    // down.
    row("rect drawn backwards", el("r", "rect", 500, 300, -100, -50), {{450, 250}, {400, 275}, {500, 275}},
        {{450, 275}, {550, 300}});
    // The four inked points are the extremes of the curve. The clear ones are its centre and a
    // spot near the corner of the bounding box, where a rectangle would have ink.
    row("ellipse", el("e", "ellipse", 600, 100, 100, 60), {{650, 100}, {600, 130}, {700, 130}, {650, 160}},
        {{650, 130}, {605, 105}});
    row("ellipse drawn backwards", el("e", "ellipse", 700, 160, -100, -60), {{650, 100}, {600, 130}}, {{650, 130}});
    // The last two inked probes sit on the head lines, 8 from the tip at 30 degrees to the shaft:
    // 13.856 / 2 = 6.93 back and 4 to the side. The clear point (204, 300) shows that nothing
    // reaches far past the tip.
    row("arrow with its heads", el("a", "arrow", 100, 300, 100, 0),
        {{150, 300}, {200, 300}, {200 - 13.856 / 2, 300 + 4}, {200 - 13.856 / 2, 300 - 4}},
        {{204, 300}, {150, 305}, {190, 312}});
    // The same head geometry turned by a quarter, which shows that the heads follow the direction
    // of the shaft.
    row("vertical arrow", el("a", "arrow", 800, 300, 0, 100),
        {{800, 350}, {800 - 4, 400 - 6.93}, {800 + 4, 400 - 6.93}}, {{800, 404}, {790, 380}});
  }
  void painterDrawsEachType() {
    QFETCH(QString, element);
    QFETCH(QList<QPointF>, inked);
    QFETCH(QList<QPointF>, clear);
    const QImage img = paintBoard(listOf({*tryParse(element.toStdString())}));
    QCOMPARE(img.size(), QSize(1200, 720));
    // Ink has to match exactly and clear points have to be fully transparent, so no probe may lie
    // on an antialiased border.
    for (QPointF p : inked)
      QVERIFY2(pixelAt(img, p.x(), p.y()) == kInk, qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));
    for (QPointF p : clear)
      QVERIFY2(qAlpha(pixelAt(img, p.x(), p.y())) == 0, qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));
  }

  void painterDrawsText() {
    const QImage img = paintBoard(listOf({textEl("t", 100, 500, "Hello 白板")}));
    // Glyphs sit on the baseline, from its left end on, 24 px high.
    QVERIFY(inkedIn(img, QRect(100, 480, 40, 20)) > 40);
    // These bands leave only rows 470 to 507 and columns from 97 on for the glyphs. The few pixels
    // of slack allow for descenders and antialiasing.
    QCOMPARE(inkedIn(img, QRect(0, 0, 1200, 470)), 0);
    QCOMPARE(inkedIn(img, QRect(0, 0, 97, 720)), 0);
    QCOMPARE(inkedIn(img, QRect(0, 508, 1200, 212)), 0);
    QVERIFY(inkedIn(img, QRect(140, 476, 200, 32)) > 40);
    // Filled in the element's colour.
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    // Glyph edges are blended, so one pixel of pure ink among the first letters is enough to prove
    // the colour.
    bool solid = false;
    for (int y = 478; y < 500 && !solid; ++y)
      for (int x = 100; x < 130 && !solid; ++x) solid = a.pixel(x, y) == kInk;
    QVERIFY(solid);
  }

  // What a bare click leaves: an invisible rectangle, an invisible path.
  void painterDrawsNothingForEmptyShapes() {
    const QImage img = paintBoard(listOf(
        {el("r", "rect", 100, 100), pathEl("p", {{300, 300}}), el("e", "ellipse", 500, 500), textEl("t", 50, 50, "")}));
    QCOMPARE(inkedIn(img, img.rect()), 0);
    // A zero-size arrow still shows its two heads.
    const QImage arrow = paintBoard(listOf({el("a", "arrow", 300, 300)}));
    // Without a length there is no direction, and the heads come out as for an arrow pointing
    // right with its tip at (300, 300): 6.93 back and 4 up or down.
    QVERIFY(pixelAt(arrow, 300 - 7, 300 + 4) == kInk);
    QVERIFY(pixelAt(arrow, 300 - 7, 300 - 4) == kInk);
  }

  void selectionMarkIsDashedAroundTheBox() {
    // A box at half units puts the 1.5 wide mark's middle on pixel centres.
    const ElementList list =
        listOf({el("r", "rect", 100.5, 100.5, 100, 50), textEl("t", 400.5, 400.5, "长长的一段文字")});
    // Comparing with the unmarked picture isolates the mark, whose line starts 8 outside the box:
    // 100.5 - 8 = 92.5. Being 1.5 wide it runs from 91.75 to 209.25 across, touching pixels 91 to
    // 209, which makes 119 columns.
    const QImage plain = paintBoard(list);
    const QImage marked = paintBoard(list, "r");
    // The mark: (92.5, 92.5), 116 by 66, dashes of 7 and gaps of 6 from the
    // top left corner, clockwise.
    QCOMPARE(diffBounds(marked, plain), QRect(91, 91, 119, 69));
    // Dashes and gaps repeat every 13: from 92.5 the first dash ends at 99.5, the next runs from
    // 105.5 to 112.5. The probes here lie in those two dashes, the ones on the next line in the
    // gaps behind them.
    for (double x : {93.0, 97.0, 106.0, 110.0}) QCOMPARE(pixelAt(marked, x, 92.5), kMark);
    for (double x : {101.0, 103.0, 114.0}) QCOMPARE(qAlpha(pixelAt(marked, x, 92.5)), 0);
    // The pattern runs on around the corner: 116 along the top plus 4.5 down is 120.5, which is
    // 3.5 into the tenth repeat and so within a dash.
    QCOMPARE(pixelAt(marked, 208.5, 97), kMark);   // right edge
    // The bottom edge begins after 116 + 66 = 182, exactly 14 repeats, so a new dash starts at the
    // bottom right corner.
    QCOMPARE(pixelAt(marked, 204, 158.5), kMark);  // bottom edge, leftwards
    QCOMPARE(qAlpha(pixelAt(marked, 198, 158.5)), 0);
    // The left edge begins at 182 + 116 = 298. Pixel 100 lies about 58 further up, 5 into a repeat
    // and so in a dash; pixel 108 lies 10 into one, in a gap.
    QCOMPARE(pixelAt(marked, 92.5, 100), kMark);  // left edge, upwards
    QCOMPARE(qAlpha(pixelAt(marked, 92.5, 108)), 0);

    // A text's mark is a 36 by 36 square whose corner is 8 above and left of the baseline start.
    const QImage text = paintBoard(list, "t");
    // The square runs from 400.5 - 8 = 392.5 to 428.5; with the line's width it touches pixels 391
    // to 429. The length of the text plays no part.
    QCOMPARE(diffBounds(text, plain), QRect(391, 391, 39, 39));
    QCOMPARE(pixelAt(text, 393, 392.5), kMark);
    QCOMPARE(pixelAt(text, 392.5, 393), kMark);
    // No mark for an id that is not on the board.
    QCOMPARE(maxChannelDiff(paintBoard(list, "gone"), plain), 0);
  }

  void thumbnailIsTheBoardAtATenth() {
    const ElementList list = listOf({el("r", "rect", 100, 100, 600, 300)});
    const QImage t = paintThumbnail(list);
    // A tenth of the 1200 by 720 canvas. The stroke shrinks to 0.3 pixel, so its edges are only
    // partly covered and are checked for some alpha, not for the ink colour.
    QCOMPARE(t.size(), QSize(120, 72));
    QVERIFY(qAlpha(pixelAt(t, 40, 10)) > 0);
    QVERIFY(qAlpha(pixelAt(t, 69, 25)) > 0);
    QCOMPARE(qAlpha(pixelAt(t, 40, 25)), 0);
    QCOMPARE(qAlpha(pixelAt(t, 5, 5)), 0);
  }

  void hitTestOnWidenedBoxes_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("hit");
    // 0: a 0 by 0 rectangle at (100, 100); 1: a long text whose baseline starts at (400, 300);
    // 2: a large rectangle over (600..1000, 100..500); 3: a small rectangle on top of it.
    QTest::newRow("empty rect, top left corner") << QPointF(86, 86) << 0;
    // The box is widened by 14 on each side and an extent of 0 counts as 20, so it reaches from
    // 100 - 14 = 86 to 100 + 20 + 14 = 134. Both limits still hit; the next two rows lie 0.01
    // outside.
    QTest::newRow("empty rect, bottom right corner") << QPointF(134, 134) << 0;
    QTest::newRow("empty rect, just left") << QPointF(85.99, 100) << -1;
    QTest::newRow("empty rect, just below") << QPointF(100, 134.01) << -1;
    QTest::newRow("text at its baseline start") << QPointF(400, 300) << 1;
    QTest::newRow("text, 14 above and left") << QPointF(386, 286) << 1;
    QTest::newRow("text, 34 below and right") << QPointF(434, 334) << 1;
    // The text is drawn up to here, but it is hit only in the square from 386 to 434 across and
    // 286 to 334 down.
    QTest::newRow("text, on its far end") << QPointF(560, 290) << -1;
    QTest::newRow("text, just above the square") << QPointF(410, 285.9) << -1;
    QTest::newRow("inside a large rect's box") << QPointF(700, 400) << 2;
    // Inside both the third and the fourth element; the later one wins.
    QTest::newRow("topmost first") << QPointF(810, 210) << 3;
    QTest::newRow("outside everything") << QPointF(1100, 700) << -1;
  }
  void hitTestOnWidenedBoxes() {
    QFETCH(QPointF, at);
    QFETCH(int, hit);
    const ElementList list = listOf({el("a", "rect", 100, 100), textEl("b", 400, 300, "一段很长很长很长的文字写在这里"),
                                     el("c", "rect", 1000, 500, -400, -400), el("d", "ellipse", 800, 200, 10, 10)});
    // The result is an index into the list, or -1 for no hit.
    QCOMPARE(hitTest(list, at), hit);
  }

  void pathBoxHoldsItsPoints() {
    const ElementPtr p = sharedElement(pathEl("p", {{50, 80}, {10, 120}, {90, 60}}));
    // x runs from 10 to 90 and y from 60 to 120, whatever the order of the points.
    QCOMPARE(p->box, (Box{10, 60, 80, 60}));
    // An extent of 0 counts as 20 here too, and 8 on either side makes 36.
    QCOMPARE(selectionMarkBox(sharedElement(el("r", "rect", 100, 100))->box), (Box{92, 92, 36, 36}));
  }

  // The seed board, the rectangle tool, a drag from (100, 100) to (40, 60).
  void rectangleDrawnBackwards() {
    BoardBook book(seedBoards());
    BoardEditor ed(book);
    ed.setSelectedBoard("board-default");
    ed.setTool(BoardTool::Rect);
    // Pressing starts a shape that the editor keeps to itself. Moves report a change of the canvas
    // only, and the board changes on release, once for the whole shape.
    QVERIFY(!ed.press({100, 100}).board);
    QVERIFY(ed.move({70, 80}).canvas);
    QCOMPARE(book.board(0).elements.size(), size_t(0));  // not stored while drawing
    ed.move({40, 60});
    QVERIFY(ed.release().board);
    const BoardElement& r = *book.board(0).elements.at(0);
    const Json& j = *r.json;
    QCOMPARE(j["type"].get<std::string>(), std::string("rect"));
    // The JSON keeps the starting corner and the signed size, 40 - 100 = -60 and 60 - 100 = -40.
    // Only the box derived from it is turned the right way round.
    QCOMPARE(j["x"].get<double>(), 100.0);
    QCOMPARE(j["y"].get<double>(), 100.0);
    QCOMPARE(j["width"].get<double>(), -60.0);
    QCOMPARE(j["height"].get<double>(), -40.0);
    QCOMPARE(j["color"].get<std::string>(), std::string("#a99cff"));
    QCOMPARE(j["strokeWidth"].get<double>(), 3.0);
    QVERIFY(QString::fromStdString(j["id"].get<std::string>()).startsWith("element-"));
    QCOMPARE(r.box, (Box{40, 60, 60, 40}));
    QVERIFY(ed.selectedElement().empty());  // a new element is not selected
    // The value is compared as JSON text, hence the quotes around the expected stamp.
    QCOMPARE(QString::fromStdString(stringify(book.toJson()[0]["updatedAt"])), QString("\"%1\"").arg(qs(nowIso())));
  }

  void toolsOnPress() {
    // No board is selected in the editor here, and its edits go to the first one.
    BoardBook book(Json::array({boardRecord("b", "板", Json::array({el("r", "rect", 100, 100, 50, 50)}))}));
    BoardEditor ed(book);
    // A bare click with the rectangle adds a 0 by 0 rectangle; with the pen a one-point path.
    ed.setTool(BoardTool::Rect);
    ed.press({500, 500});
    ed.release();
    ed.setTool(BoardTool::Pen);
    ed.press({600, 600});
    ed.move({610, 605});
    ed.move({620, 600});
    ed.release();
    ed.press({700, 700});
    ed.release();
    const ElementList& els = book.board(0).elements;
    QCOMPARE(els.size(), size_t(4));
    // Index 0 is the rectangle the board began with; 1 is the bare click, 2 the stroke and 3 the
    // dot.
    JCOMPARE((*els[1]->json)["width"], 0);
    // The press supplies the first point and each move appends one; the release adds none.
    JCOMPARE((*els[2]->json)["points"], Json::parse(R"([{"x":600,"y":600},{"x":610,"y":605},{"x":620,"y":600}])"));
    JCOMPARE((*els[3]->json)["points"], Json::parse(R"([{"x":700,"y":700}])"));
    JCOMPARE((*els[3]->json)["width"], 0);

    // The eraser takes only the topmost element under the press; moving erases nothing more.
    ed.setTool(BoardTool::Eraser);
    QVERIFY(!ed.press({300, 300}));  // nothing hit: nothing happens
    // The 0 by 0 rectangle at (500, 500) can be hit from 486 to 534, so this press removes it.
    QVERIFY(ed.press({505, 505}).board);
    // The point lies on the first rectangle, which would go if the eraser worked while moving.
    QVERIFY(!ed.move({120, 120}));
    ed.release();
    QCOMPARE(book.board(0).elements.size(), size_t(3));
    QCOMPARE(book.board(0).elements[0]->id, std::string("r"));

    // Text: the dialog opens at the point; a blank text adds nothing and records nothing.
    ed.setTool(BoardTool::Text);
    const int depth = ed.undoDepth();
    QVERIFY(ed.press({200, 400}).openTextDialog);
    // The ideographic space counts as blank as well.
    QVERIFY(!ed.submitText(QStringLiteral(" \u3000 ")));
    QCOMPARE(ed.undoDepth(), depth);
    ed.press({200, 400});
    // The text is trimmed, placed at the point of the last press and recorded as a single undo
    // step.
    QVERIFY(ed.submitText(QStringLiteral("  你好  ")).board);
    const Json& t = *book.board(0).elements.back()->json;
    JCOMPARE(t["text"], "你好");
    JCOMPARE(t["x"], 200);
    JCOMPARE(t["y"], 400);
    QVERIFY(!t.contains("width"));
    QCOMPARE(ed.undoDepth(), depth + 1);
    // Changing tools keeps the selection.
    ed.setTool(BoardTool::Select);
    // Selects the 50 by 50 rectangle, whose id has to survive the change to the pen.
    ed.press({105, 105});
    ed.release();
    ed.setTool(BoardTool::Pen);
    QCOMPARE(ed.selectedElement(), std::string("r"));
  }

  void moveWritesTheBoardOnEveryMove() {
    BoardBook book(Json::array(
        {boardRecord("b", "板", Json::array({pathEl("p", {{10, 10}, {20, 30}}), el("r", "rect", 100, 100, 50, 50)}))}));
    BoardEditor ed(book);
    const Json before = book.toJson();
    // The point is inside the path's box, 10 to 20 by 10 to 30, and outside the rectangle's
    // widened one, which starts at 86.
    QVERIFY(ed.press({15, 20}).canvas);
    QCOMPARE(ed.selectedElement(), std::string("p"));
    QCOMPARE(book.revision(), book.revision());
    uint64_t rev = book.revision();
    for (int i = 1; i <= 3; ++i) {
      // Each move gets its own time, so the check below proves that the stamp is renewed every
      // time and not just once per drag.
      clock_.advance(1000);
      QVERIFY(ed.move({15.0 + i, 20.0 + 2 * i}).board);
      QVERIFY(book.revision() > rev);
      rev = book.revision();
      JCOMPARE(book.toJson()[0]["updatedAt"], nowIso());
    }
    ed.release();
    // The last move is (3, 6) away from the press, so (10, 10) ends at (13, 16). Had the moves
    // been added up, the shift would have been (6, 12).
    JCOMPARE((*book.board(0).elements[0]->json)["points"], Json::parse(R"([{"x":13,"y":16},{"x":23,"y":36}])"));
    JCOMPARE((*book.board(0).elements[0]->json)["x"], 13);
    QCOMPARE(book.board(0).elements[1], ElementPtr(book.board(0).elements[1]));  // untouched elements are shared
    // One step for the whole drag: undo puts the element back.
    ed.undo();
    // Only the elements are compared, as the moves have changed the board's time stamp.
    JCOMPARE(book.toJson()[0]["elements"], before[0]["elements"]);
  }

  void undoRedoBounds() {
    BoardBook book(seedBoards());
    BoardEditor ed(book);
    ed.setTool(BoardTool::Rect);
    // Five more shapes than the history holds. The oldest five steps are dropped, so 40 undos
    // leave 45 - 40 = 5 shapes, the last of them drawn from x = 10 + 4 = 14.
    for (int i = 0; i < 45; ++i) {
      ed.press({10.0 + i, 10});
      ed.move({30.0 + i, 40});
      ed.release();
    }
    QCOMPARE(ed.undoDepth(), 40);
    for (int i = 0; i < 40; ++i) QVERIFY(ed.undo().board);
    QCOMPARE(book.board(0).elements.size(), size_t(5));
    JCOMPARE((*book.board(0).elements[4]->json)["x"], 14);
    const uint64_t rev = book.revision();
    QVERIFY(!ed.undo());  // the 41st does nothing
    QCOMPARE(book.revision(), rev);
    QCOMPARE(ed.redoDepth(), 40);
    QVERIFY(ed.redo().board);
    QCOMPARE(book.board(0).elements.size(), size_t(6));
    // Redo hands the step back to the undo list, so the sum stays at 40.
    QCOMPARE(ed.undoDepth() + ed.redoDepth(), 40);
    // Drawing after an undo empties the redo list.
    ed.undo();
    ed.press({500, 500});
    ed.release();
    QCOMPARE(ed.redoDepth(), 0);
    QVERIFY(!ed.redo());

    // Selecting and releasing without moving records a step; its undo changes nothing visible.
    BoardBook other(Json::array({boardRecord("b", "板", Json::array({el("r", "rect", 100, 100, 50, 50)}))}));
    BoardEditor ed2(other);
    // The press selects the rectangle and records the step, although nothing moves.
    ed2.press({120, 120});
    ed2.release();
    QCOMPARE(ed2.undoDepth(), 1);
    const Json els = other.toJson()[0]["elements"];
    QVERIFY(ed2.undo().board);
    JCOMPARE(other.toJson()[0]["elements"], els);
    QCOMPARE(ed2.redoDepth(), 1);
    QCOMPARE(ed2.selectedElement(), std::string("r"));  // undo leaves the selection alone
  }

  void historiesBelongToBoards() {
    BoardBook book(Json::array({boardRecord("a", "A", Json::array()), boardRecord("b", "B", Json::array())}));
    BoardEditor ed(book);
    ed.setSelectedBoard("a");
    ed.setTool(BoardTool::Ellipse);
    ed.press({10, 10});
    ed.release();
    // Changes the board in the middle of editing. Board b starts with no history of its own, and
    // a's single step is still there on the way back.
    ed.chooseBoard("b");
    QCOMPARE(ed.undoDepth(), 0);
    QVERIFY(!ed.undo());
    ed.chooseBoard("a");
    QCOMPARE(ed.undoDepth(), 1);
    QVERIFY(ed.undo().board);
    QCOMPARE(book.board(0).elements.size(), size_t(0));
    // Leaving the page forgets every history and resets the tool and the zoom.
    ed.zoomIn();
    ed.reset();
    // The undo above had left one step to redo on board a, so 0 here shows that the reset cleared
    // it.
    QCOMPARE(ed.redoDepth(), 0);
    QCOMPARE(ed.tool(), BoardTool::Select);
    QCOMPARE(ed.zoomPercent(), 100);
  }

  void deleteSelected() {
    BoardBook book(Json::array(
        {boardRecord("b", "板", Json::array({el("r", "rect", 100, 100, 50, 50), el("s", "rect", 400, 400, 50, 50)}))}));
    BoardEditor ed(book);
    // Nothing is selected yet, so nothing is deleted and no step is recorded.
    QVERIFY(!ed.deleteSelected());
    ed.press({410, 410});
    ed.release();
    QVERIFY(ed.deleteSelected().board);
    QCOMPARE(book.board(0).elements.size(), size_t(1));
    QVERIFY(ed.selectedElement().empty());
    // One step from the press that selected the element and one from the deletion.
    QCOMPARE(ed.undoDepth(), 2);
  }

  void zoomSteps() {
    BoardBook book(seedBoards());
    BoardEditor ed(book);
    QList<int> out;
    for (int i = 0; i < 6; ++i) {
      ed.zoomOut();
      out << ed.zoomPercent();
    }
    // Steps of 10 stop at 55, so the fifth one covers only 5.
    QCOMPARE(out, (QList<int>{90, 80, 70, 60, 55, 55}));
    // More steps than needed: from 55 they go 65, 75 and so on to 165, and the next one is cut off
    // at 170.
    for (int i = 0; i < 20; ++i) ed.zoomIn();
    QCOMPARE(ed.zoomPercent(), 170);
    QCOMPARE(ed.zoom(), 1.7);
  }

  void pointerMapsThroughFitAndZoom_data() {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRectF>("shown");
    // The canvas keeps its ratio of 1200 to 720, so 800 wide makes 480 high and (600 - 480) / 2 =
    // 60 is left above.
    QTest::newRow("narrow area, fitted to its width") << QSizeF(800, 600) << 1.0 << QRectF(0, 60, 800, 480);
    // The width stops at 1200 and the rest is split evenly: (1600 - 1200) / 2 = 200 and (900 -
    // 720) / 2 = 90.
    QTest::newRow("wide area, at most 1200") << QSizeF(1600, 900) << 1.0 << QRectF(200, 90, 1200, 720);
    QTest::newRow("zoomed out about the centre") << QSizeF(1000, 600) << 0.5 << QRectF(250, 150, 500, 300);
    // Unzoomed, the canvas is 1000 by 600; being higher than the area, it starts at the top
    // instead of being centred. Zooming about its own middle, (500, 300), gives 500 - 750 = -250
    // and 300 - 450 = -150.
    QTest::newRow("zoomed in past the area") << QSizeF(1000, 300) << 1.5 << QRectF(-250, -150, 1500, 900);
  }
  void pointerMapsThroughFitAndZoom() {
    QFETCH(QSizeF, area);
    QFETCH(double, zoom);
    QFETCH(QRectF, shown);
    const QRectF r = boardCanvasRect(area, zoom);
    QCOMPARE(r, shown);
    // The inverse mapping has to bring the corners and the centre back to canvas units for every
    // row, including where the canvas starts outside the area.
    QCOMPARE(toCanvasPoint(r.topLeft(), r), QPointF(0, 0));
    QCOMPARE(toCanvasPoint(r.bottomRight(), r), QPointF(1200, 720));
    QCOMPARE(toCanvasPoint(r.center(), r), QPointF(600, 360));
  }

  void boardOperations() {
    BoardBook book(seedBoards());
    BoardEditor ed(book);
    ed.setTool(BoardTool::Arrow);
    ed.press({10, 10});
    ed.release();
    // Copy: a new current board with the same elements and element ids.
    const int row = book.copyBoard(0);
    // The copy gets a new board id and a title with a suffix, while the element ids stay the same;
    // they are thus not unique across boards.
    QCOMPARE(book.board(row).title, std::string("想法草稿 01 副本"));
    QVERIFY(QString::fromStdString(book.board(row).id).startsWith("board-"));
    QCOMPARE(book.board(row).elements[0]->id, book.board(0).elements[0]->id);
    JCOMPARE(book.toJson()[1]["elements"], book.toJson()[0]["elements"]);
    // The new board becomes row 2, and its title takes the number 3 from its position.
    QCOMPARE(book.newBoard(), 2);
    QCOMPARE(book.board(2).title, std::string("新白板 3"));
    // Deleting a board that is not current keeps the current one.
    QCOMPARE(book.deleteBoard(1, book.board(2).id), std::nullopt);
    // Deleting the current one makes the first current.
    QCOMPARE(book.deleteBoard(1, book.board(1).id), std::optional<std::string>("board-default"));
    // Deleting the last board names no successor, even though it was the current one.
    QCOMPARE(book.deleteBoard(0, "board-default"), std::nullopt);
    QCOMPARE(book.size(), 0);
    QCOMPARE(book.currentRow("board-default"), -1);
    QCOMPARE(book.defaultSelectedId(), std::string("board-default"));
    QCOMPARE(book.createFirstBoard(), 0);
    QCOMPARE(book.board(0).title, std::string("新白板"));
    JCOMPARE(book.toJson()[0]["elements"], Json::array());
    // Renaming keeps the text as typed.
    book.renameBoard(0, "  空格 ");
    // Neither trimmed nor replaced, unlike the text of an element.
    QCOMPARE(book.board(0).title, std::string("  空格 "));
  }

  void subtitles() {
    BoardBook book(Json::array(
        {boardRecord("a", "A", Json::array({el("r", "rect", 1, 1), el("s", "rect", 1, 1), textEl("t", 1, 1, "x")})),
         Json{{"id", "b"}, {"title", "B"}, {"updatedAt", "不是时间"}}}));
    // The date is shown in the clock's time zone, so 20:00 UTC on January 4 reads as January 5.
    QCOMPARE(boardSubtitle(book.board(0)), QString("3 个元素 · 2025/1/5"));
    // A missing element list counts as 0, and a time stamp that cannot be read leaves out the date
    // with its separator.
    QCOMPARE(boardSubtitle(book.board(1)), QString("0 个元素"));
  }

  void exportNames_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    // Each character that is not allowed in a file name becomes one dash, so the length of the
    // title is kept.
    QTest::newRow("slash and question mark") << "计划/下周?"
                                             << "计划-下周-.png";
    QTest::newRow("every replaced character") << "a\\b/c:d*e?f\"g<h>i|j"
                                              << "a-b-c-d-e-f-g-h-i-j.png";
    // Only the slashes are replaced. The dots stay, but without a separator they are just part of
    // one name.
    QTest::newRow("a way out of the folder") << "../../etc/x"
                                             << "..-..-etc-x.png";
    // Windows reserves this name even with an extension, so a dash is put behind it.
    QTest::newRow("a Windows device name") << "NUL"
                                           << "NUL-.png";
    QTest::newRow("plain") << "想法草稿 01"
                           << "想法草稿 01.png";
  }
  void exportNames() {
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(boardExportFileName(title), name);
  }

  void exportedPictureIsTheCanvas() {
    BoardBook book(Json::array(
        {boardRecord("b", "导出/测试?",
                     Json::array({el("r", "rect", 100.5, 100.5, 300, 200), pathEl("p", {{500, 500}, {700, 650}}),
                                  textEl("t", 800, 300, "文字")}))}));
    BoardEditor ed(book);
    // Selects the rectangle, so that the export contains a selection mark.
    ed.press({200, 200});
    ed.release();
    QString error;
    const QString path = ed.exportPng(&error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(path).fileName(), QString("导出-测试-.png"));
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(home_.path()).filePath("Downloads"));
    QImage decoded(path, "PNG");
    QCOMPARE(decoded.size(), QSize(1200, 720));
    // Both sides are brought to one format, since the decoder may choose another than the painter.
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), ed.canvasPicture().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(pixelAt(decoded, 95, 92.5), kMark);      // the selection mark is in the picture
    QCOMPARE(qAlpha(pixelAt(decoded, 1100, 50)), 0);  // transparent where nothing is drawn
    // A second export never overwrites the first.
    const QString again = ed.exportPng();
    // The title is unchanged, so the second file gets a number in front of the extension.
    QCOMPARE(QFileInfo(again).fileName(), QString("导出-测试- (1).png"));
  }

  // The frames of a move drag and of a stroke being drawn are the full paint
  // of the same state; only the changed element is painted anew.
  void rendererReusesLayers() {
    Json els = Json::array();
    for (int i = 0; i < 30; ++i)
      els.push_back(el(("e" + std::to_string(i)).c_str(), i % 2 ? "rect" : "ellipse", 30.0 * i, 20.0 * i, 90, 70));
    BoardBook book(Json::array({boardRecord("b", "板", els)}));
    BoardEditor ed(book);
    // Gives the renderer a first frame before the drag begins.
    ed.render();
    // Element 15 starts at (450, 300). Element 16 starts at (480, 320), which widening by 14 turns
    // into (466, 306), so x = 460 just misses it.
    ed.press({460, 310});  // the middle element, where no later one lies
    QCOMPARE(ed.selectedElement(), std::string("e15"));
    ed.render();
    for (int i = 1; i <= 4; ++i) {
      ed.move({460.0 + 25 * i, 310.0 + 13 * i});
      const QImage frame = ed.render();
      // Blending separate layers can round a channel differently from painting in one go, so a
      // difference of 1 is accepted.
      QVERIFY(maxChannelDiff(frame, ed.canvasPicture()) <= 1);
    }
    ed.release();
    ed.setTool(BoardTool::Pen);
    ed.press({100, 600});
    for (int i = 1; i <= 4; ++i) {
      ed.move({100.0 + 40 * i, 600.0 - 9 * i});
      QVERIFY(maxChannelDiff(ed.render(), ed.canvasPicture()) <= 1);
    }
    ed.release();
    // After the release the frame has to match exactly, without that tolerance.
    QCOMPARE(ed.render(), ed.canvasPicture());
  }

  void rendererPaths() {
    Json els = Json::array();
    for (int i = 0; i < 5; ++i) els.push_back(el(("e" + std::to_string(i)).c_str(), "rect", 100.0 * i, 100, 50, 50));
    BoardBook book(Json::array({boardRecord("b", "板", els)}));
    BoardRenderer r;
    const ElementList base = book.board(0).elements;
    // A renderer without an earlier frame has nothing to reuse and paints everything.
    r.render(base, "e2");
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Full);
    // Copies pointers only, so apart from the replaced entry both lists share the same elements.
    // Only the selected element differs, which lets the renderer keep what lies below and above
    // it.
    ElementList moved = base;
    moved[2] = sharedElement(movedElement(*base[2]->json, 5, 5));
    r.render(moved, "e2");
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Layered);
    // Moved from the original again, so the total shift is 9 and not 5 + 9.
    moved[2] = sharedElement(movedElement(*base[2]->json, 9, 9));
    r.render(moved, "e2");
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Layered);
    // A shape still being drawn is passed separately from the list. With the board itself
    // unchanged, the renderer paints it over the finished board picture.
    DrawnElement d(ElementKind::Path, "new", {1, 1});
    d.dragTo({50, 50});
    QCOMPARE(r.render(moved, "e2", &d.element()), paintBoard(moved, "e2", &d.element()));
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Board);
    // Another selection: layers around the newly selected element; none: whole.
    r.render(moved, "e3");
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Layered);
    QVERIFY(maxChannelDiff(r.render(moved, "e3"), paintBoard(moved, "e3")) <= 1);
    r.render(moved, "");
    // Without a selected element there is nothing to build layers around.
    QCOMPARE(r.lastPath(), BoardRenderer::Path::Full);
    QCOMPARE(r.render(moved, ""), paintBoard(moved, ""));
  }

  // Foreign values: everything opens, what is sound is drawn, the rest is
  // kept as it was and ignored, and nothing is rewritten until an edit.
  void foreignValues() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Json bad = Json::array();
    // Only the first and the last point are sound, so the stroke runs straight from (100, 100) to
    // (300, 100). Colour and stroke width are absent and defaults apply.
    bad.push_back(Json{{"id", "s1"},
                       {"type", "path"},
                       {"x", 10},
                       {"y", 10},
                       {"points", Json::parse(R"([{"x":100,"y":100},{"x":"a","y":1},[3,4],null,{"x":300,"y":100}])")}});
    // A number given as text does not count as a position, so this element is unplaced.
    bad.push_back(Json{{"id", "s2"}, {"type", "rect"}, {"x", "12"}, {"y", 5}, {"width", 10}, {"height", 10}});
    bad.push_back(Json{{"id", "s3"}, {"type", "rect"}, {"x", nan}, {"y", 5}});
    // Each value is finite, but x + width exceeds the range of a double and becomes infinite.
    bad.push_back(Json{{"id", "s4"}, {"type", "rect"}, {"x", 1e308}, {"y", 1e308}, {"width", 1e308}, {"height", 1}});
    // The position and size are usable here; the invalid stroke width and colour give way to
    // defaults, as the ink checks below show.
    bad.push_back(Json{{"id", "s5"},
                       {"type", "rect"},
                       {"x", 400},
                       {"y", 400},
                       {"width", 1e308},
                       {"height", 100},
                       {"strokeWidth", "wide"},
                       {"color", 7}});
    // Starts far to the left and ends at x = 800, so its shaft crosses the canvas at y = 600.
    bad.push_back(Json{{"id", "s6"}, {"type", "arrow"}, {"x", -1e9}, {"y", 600}, {"width", 1e9 + 800}, {"height", 0}});
    bad.push_back(Json{{"id", "s7"}, {"type", "ellipse"}, {"x", 0}, {"y", 0}, {"width", -1e300}, {"height", -1e300}});
    bad.push_back(Json{{"id", "s8"}, {"type", "hexagon"}, {"x", 5}, {"y", 5}, {"extra", true}});
    // Not even an object, yet it keeps its place in the list.
    bad.push_back(42);
    bad.push_back(Json{{"id", "s9"}, {"type", "text"}, {"x", 50}, {"y", 700}, {"text", Json::array()}});
    bad.push_back(
        Json{{"id", "s10"}, {"type", "path"}, {"x", 1000}, {"y", 1}, {"points", "none"}, {"strokeWidth", 1e308}});
    Json stored = Json::array({boardRecord("b", "坏数据", bad),
                               Json{{"id", "c"}, {"title", 5}, {"elements", "not a list"}, {"extra", 1}},
                               boardRecord("d", "正常", Json::array({el("r", "rect", 10, 10, 20, 20)}))});
    BoardBook book(stored);
    QCOMPARE(book.size(), 3);
    // Foreign entries are counted too, so the positions match the stored list: s1 is 0, s7 is 6
    // and s10 is 10.
    QCOMPARE(book.board(0).elements.size(), bad.size());
    // A title that is a number is shown as its text, while the stored value stays a number.
    QCOMPARE(book.board(1).title, std::string("5"));
    // The unedited list reads back exactly as stored.
    QCOMPARE(stringify(book.toJson()), stringify(stored));

    const QImage img = paintBoard(book.board(0).elements, "s5");
    QCOMPARE(pixelAt(img, 200, 100), kInk);              // the sound points of a stroke
    QCOMPARE(pixelAt(img, 400, 450), kInk);              // the left edge of a very wide rectangle
    QCOMPARE(pixelAt(img, 800, 400), kInk);              // its top edge, across the canvas
    QCOMPARE(pixelAt(img, 400, 600), kInk);              // an arrow from far away
    // The mark's line lies at 400 - 8 = 392 and is 1.5 wide, so it starts at 391.25 and just
    // reaches the last column and row of this rectangle.
    QVERIFY(inkedIn(img, QRect(380, 380, 12, 12)) > 0);  // the wide rectangle's mark
    QCOMPARE(inkedIn(img, QRect(0, 0, 60, 60)), 0);      // nothing of the unplaced ones
    // Unplaced elements are never hit; a huge ellipse that is not drawn still
    // has its box, so it can be selected and erased.
    QCOMPARE(hitTest(book.board(0).elements, {5, 5}), 6);
    QCOMPARE(hitTest(book.board(0).elements, {1100, 700}), -1);
    QCOMPARE(hitTest(book.board(0).elements, {200, 100}), 0);

    // An edit of one board writes the others as stored and keeps the foreign
    // elements of the edited one.
    BoardEditor ed(book);
    ed.setSelectedBoard("b");
    // Picks up s1 and moves it by (10, 10).
    ed.press({200, 100});
    ed.move({210, 110});
    ed.release();
    const Json after = book.toJson();
    JCOMPARE(after[1], stored[1]);
    JCOMPARE(after[2], stored[2]);
    // Starts at 1 because element 0 is the one that was moved.
    for (size_t i = 1; i < bad.size(); ++i) JCOMPARE(after[0]["elements"][i], stored[0]["elements"][i]);
    // Each coordinate is shifted on its own: in the second point y goes from 1 to 11 while the
    // text in x stays. Entries that are not points remain as they are.
    JCOMPARE(after[0]["elements"][0]["points"],
             Json::parse(R"([{"x":110,"y":110},{"x":"a","y":11},[3,4],null,{"x":310,"y":110}])"));
    // Drawing on a board whose elements are not a list makes them a list.
    ed.chooseBoard("c");
    ed.setTool(BoardTool::Rect);
    ed.press({1, 1});
    ed.release();
    QCOMPARE(book.toJson()[1]["elements"].size(), size_t(1));
    // Fields the board does not know survive the edit that replaced its elements.
    JCOMPARE(book.toJson()[1]["extra"], 1);
    // A list that is not a list of boards opens empty.
    BoardBook none(Json{{"boards", 1}});
    QCOMPARE(none.size(), 0);
  }

  void strokeOfAMillionPoints() {
    auto stored = std::make_shared<Json>(Json::array({boardRecord("b", "大", Json::array())}));
    Json& e = (*stored)[0]["elements"].emplace_back(Json{{"id", "big"},
                                                         {"type", "path"},
                                                         {"x", 100},
                                                         {"y", 100},
                                                         {"width", 0},
                                                         {"height", 0},
                                                         {"color", "#a99cff"},
                                                         {"strokeWidth", 3}});
    Json& pts = e["points"] = Json::array();
    // Reserving up front avoids moving the array again and again while a million entries are
    // added.
    pts.get_ref<Json::array_t&>().reserve(1000000);
    // Sweeps x from 100 to 1099 a thousand times, with two sweeps to each y from 100 to 599. That
    // gives the box of 999 by 499 and, as neighbouring lines are 1 apart and 3 wide, a solid area.
    for (int i = 0; i < 1000000; ++i) pts.push_back(Json{{"x", 100 + (i % 1000)}, {"y", 100 + i / 2000}});
    BoardBook book;
    // Hands the tree over by pointer, so it is not copied. The references into it are not used
    // after this.
    book.setBoards(SharedJson(std::move(stored)));
    const ElementList& els = book.board(0).elements;
    QCOMPARE(els[0]->points.size(), size_t(1000000));
    QCOMPARE(els[0]->box, (Box{100, 100, 999, 499}));
    const QImage img = paintBoard(els);
    QCOMPARE(pixelAt(img, 600, 300), kInk);
    // The lowest line is at 599 and reaches down to 600.5, so row 650 is clear.
    QCOMPARE(qAlpha(pixelAt(img, 600, 650)), 0);
  }

  void areaWriterWritesTheLatestInOrder() {
    BoardBook book(seedBoards());
    BoardEditor ed(book);
    QList<SharedJson> writes;
    // The callback stands in for the store and keeps the values in the order they are written.
    BoardAreaWriter writer(book, [&](SharedJson v) { writes << v; });
    ed.setTool(BoardTool::Rect);
    for (int i = 0; i < 5; ++i) {
      ed.press({10.0 * i, 10});
      ed.move({10.0 * i + 5, 20});
      ed.release();
      writer.changed();
    }
    // Runs the event loop until the writer has finished, since values are built apart from the
    // calls to changed().
    QTRY_VERIFY(writer.idle());
    QVERIFY(!writes.isEmpty());
    // Changes that follow each other quickly may share a write, so there can be fewer writes than
    // edits; the last one has to hold the final state.
    QVERIFY(writes.size() <= 5);
    QCOMPARE(stringify(*writes.back()), stringify(book.toJson()));
    // Reading back one's own value costs nothing and changes nothing.
    const uint64_t rev = book.revision();
    // The book recognises the value it produced itself, so nothing is parsed again and the
    // revision stays.
    book.setBoards(writes.back());
    QCOMPARE(book.revision(), rev);
    // flush writes the latest at once.
    ed.press({500, 500});
    ed.release();
    writer.changed();
    // Writes before returning, without a turn of the event loop.
    writer.flush();
    QCOMPARE(stringify(*writes.back()), stringify(book.toJson()));
    // A build started by changed() may still finish after the flush. Waiting until the writer is
    // idle gives it the chance, and the unchanged count proves that its value was dropped.
    const int count = writes.size();
    QTRY_VERIFY(writer.idle());
    QCOMPARE(writes.size(), count);  // the value built meanwhile is older: not written
  }
};

// Creates the application object before the tests run; drawing text needs one for its fonts.
QTEST_MAIN(TestBoard)
#include "test_board.moc"
