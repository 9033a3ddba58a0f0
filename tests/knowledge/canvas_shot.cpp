// lunobe_canvas_shot: renders the whiteboard page (each element type drawn
// with its tool, a selection, an erased element, the text dialog, generated
// content, the empty state, narrow)
// and the workflow page (the seed, generated nodes, a presentation step,
// canvas mode, narrow) inside the main shell on a host-less root over an
// in-memory store, and writes PNG grabs.
//
//   lunobe_canvas_shot --sheet DIR
//   lunobe_canvas_shot --out FILE --scene NAME [--theme STYLE-MODE]
//   lunobe_canvas_shot --list
//
// Run it under X with the OpenGL backend so that blur, glow and shadows show.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "canvas.h"
#include "main_root.h"
#include "page_registry.h"
#include "records.h"
#include "shot_support.h"
#include "store.h"

// The QML modules are linked in statically, and nothing in C++ refers to their plugins. These
// lines keep the linker from dropping them, which would leave their types unknown to the engine.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// Strokes, shapes and texts spread over the canvas.
Json generatedBoards() {
  Json elements = Json::array();
  const char* kinds[] = {"rect", "ellipse", "arrow", "text"};
  const char* colors[] = {"#a99cff", "#7dd3fc", "#f9a8d4", "#fcd34d"};
  for (int i = 0; i < 160; ++i) {
    // The multipliers scatter the elements without any random numbers, so every run draws the same
    // picture. For i = 10, x is 30 + 1370 % 1100 = 300 and y is 30 + 890 % 640 = 280.
    const double x = 30 + (i * 137) % 1100, y = 30 + (i * 89) % 640;
    Json e{
        {"id", "element-gen-" + std::to_string(i)}, {"x", x}, {"y", y}, {"color", colors[i % 4]}, {"strokeWidth", 3}};
    // Every fifth element becomes a stroke, 32 of the 160, whatever its kind would otherwise have
    // been.
    if (i % 5 == 0) {
      Json pts = Json::array();
      // The points advance by 2, so a stroke is 78 wide, and adding i to the angle gives each wave
      // a different start.
      for (int p = 0; p < 40; ++p) pts.push_back(Json{{"x", x + p * 2.0}, {"y", y + 12 * std::sin(p * 0.3 + i)}});
      e["type"] = "path";
      // A stroke's extent lies in its points, so its width and height stay zero.
      e["width"] = 0;
      e["height"] = 0;
      e["points"] = std::move(pts);
    } else {
      e["type"] = kinds[i % 4];
      // Text elements carry no size of their own; the other kinds get one from 30 x 20 up to 99 x
      // 64.
      if (i % 4 == 3) {
        e["text"] = "想法 " + std::to_string(i);
      } else {
        e["width"] = 30 + i % 70;
        e["height"] = 20 + i % 45;
      }
    }
    elements.push_back(std::move(e));
  }
  // The full board comes first and an empty one follows, so the page has more than one board to
  // list.
  return Json::array({Json{{"id", "board-gen"},
                           {"title", "生成的白板"},
                           {"elements", std::move(elements)},
                           {"updatedAt", "2025-05-12T01:00:00.000Z"}},
                      Json{{"id", "board-default"},
                           {"title", "想法草稿 01"},
                           {"elements", Json::array()},
                           {"updatedAt", "2025-05-11T01:00:00.000Z"}}});
}

// Eighty nodes on a grid (enough for the stage to keep them in a layer), a
// default route from each to the next and a branch from every fourth.
Json generatedWorkflows() {
  Json nodes = Json::array(), edges = Json::array();
  const char* types[] = {"步骤", "判断", "备注", "步骤"};
  const int n = 80;
  for (int i = 0; i < n; ++i)
    nodes.push_back(Json{{"id", "node-" + std::to_string(i)},
                         {"type", i == 0       ? "开始"
                                  : i == n - 1 ? "结束"
                                               : types[i % 4]},
                         {"title", "节点 " + std::to_string(i)},
                         {"note", "一段说明"},
                         {"x", 3 + (i % 10) * 9.5},
                         {"y", 5 + (i / 10) * 11.5}});
  for (int i = 0; i + 1 < n; ++i) {
    edges.push_back(Json{{"id", "edge-" + std::to_string(i)},
                         {"source", "node-" + std::to_string(i)},
                         {"target", "node-" + std::to_string(i + 1)},
                         {"isDefault", true}});
    if (i % 4 == 0 && i + 11 < n)
      edges.push_back(Json{{"id", "edge-b" + std::to_string(i)},
                           {"source", "node-" + std::to_string(i)},
                           {"target", "node-" + std::to_string(i + 11)}});
  }
  return Json::array({Json{{"id", "workflow-gen"},
                           {"title", "生成的流程"},
                           {"nodes", std::move(nodes)},
                           {"edges", std::move(edges)},
                           {"updatedAt", "2025-05-12T01:00:00.000Z"}}});
}

// One element of each type drawn with its tool, as a pointer would.
void drawEach(BoardPageModel& p) {
  // Plays a whole gesture: choose the tool, press, move in equal steps, release. With one step the
  // pointer jumps straight to the end, which is enough for shapes defined by two corners.
  auto drag = [&](BoardTool tool, QPointF from, QPointF to, int steps = 1) {
    p.setTool(int(tool));
    p.press(from);
    for (int i = 1; i <= steps; ++i) {
      const double t = double(i) / steps;
      QPointF at = from + (to - from) * t;
      // 6.283 is about two pi, so the stroke swings through one full wave and still ends close to
      // its target. For the pen, step 10 of 40 has t = 0.25: the straight point (195, 205) moves
      // down by 40 to (195, 245).
      if (steps > 1) at.ry() += 40 * std::sin(t * 6.283);
      p.move(at);
    }
    p.release();
  };
  drag(BoardTool::Pen, {120, 200}, {420, 220}, 40);
  drag(BoardTool::Rect, {520, 120}, {760, 300});
  drag(BoardTool::Ellipse, {840, 140}, {1080, 320});
  drag(BoardTool::Arrow, {180, 520}, {520, 420});
  p.setTool(int(BoardTool::Text));
  // The press only chooses the place; the text itself arrives through submitText after the
  // release.
  p.press({640, 520});
  p.release();
  p.submitText(QStringLiteral("先把想法画出来"));
  p.setTool(int(BoardTool::Select));
  // Two pixels inside the corner of the rectangle drawn from (520, 120), so the click selects it
  // and the grab shows a selection.
  p.press({522, 122});
  p.release();
}

struct Scene {
  QString name;
  QString page;  // "whiteboard" or "workflow"
  int width = 1380;
  int height = 860;
  std::function<void(Store&)> seed;      // null: the seeds
  std::function<void(CanvasRoot&)> act;  // after the page shows
  bool dialog = false;                   // the act leaves a dialog open
};

QList<Scene> scenes() {
  QList<Scene> list;
  auto add = [&](const char* name, const char* page, std::function<void(CanvasRoot&)> act = {}, int w = 1380,
                 int h = 860, std::function<void(Store&)> seed = {}) {
    list << Scene{QString::fromLatin1(name), QString::fromLatin1(page), w, h, std::move(seed), std::move(act)};
  };
  auto drawn = [](CanvasRoot& c) { drawEach(*c.boards()); };
  auto generatedBoard = [](Store& s) { s.write("lunobe-boards-v2", generatedBoards(), nullptr); };
  auto generatedFlow = [](Store& s) { s.write("lunobe-workflows-v2", generatedWorkflows(), nullptr); };
  add("board-seed", "whiteboard");
  add("board-drawn", "whiteboard", drawn);
  add("board-erased", "whiteboard", [](CanvasRoot& c) {
    drawEach(*c.boards());
    c.boards()->setTool(int(BoardTool::Eraser));
    c.boards()->press({960, 150});  // the ellipse's box
    c.boards()->release();
  });
  add("board-text-dialog", "whiteboard", [](CanvasRoot& c) {
    c.boards()->setTool(int(BoardTool::Text));
    c.boards()->press({640, 360});
    c.boards()->release();
  });
  list.last().dialog = true;
  add("board-zoomed", "whiteboard", [](CanvasRoot& c) {
    drawEach(*c.boards());
    c.boards()->zoomIn();
    c.boards()->zoomIn();
  });
  add("board-generated", "whiteboard", {}, 1380, 860, generatedBoard);
  add("board-empty", "whiteboard", {}, 1380, 860,
      [](Store& s) { s.write("lunobe-boards-v2", Json::array(), nullptr); });
  add("board-narrow", "whiteboard", drawn, 880, 1100);
  add("workflow-seed", "workflow");
  add("workflow-selected", "workflow", [](CanvasRoot& c) { c.workflows()->clickNode(QStringLiteral("decision")); });
  add("workflow-present", "workflow", [](CanvasRoot& c) {
    c.workflows()->startPresentation(false);
    c.workflows()->next();
    c.workflows()->next();
  });
  add("workflow-canvas", "workflow", [](CanvasRoot& c) { c.workflows()->setCanvasMode(true); });
  add("workflow-generated", "workflow", {}, 1380, 860, generatedFlow);
  add("workflow-narrow", "workflow", {}, 880, 1100);
  return list;
}

bool render(QQmlEngine& engine, const Scene& s, const shot::Theme& theme, const QString& out) {
  Store store;
  shot::presetTheme(store, theme.mode, theme.style);
  Json settings = settingsDefaults();
  settings["showOnboarding"] = false;
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
  if (s.seed) s.seed(store);

  auto root = std::make_unique<MainRoot>(store, nullptr, false);
  extendMainRoot(root.get());
  root->setCurrentPage(s.page);
  CanvasRoot* c = CanvasRoot::of(*root);
  if (!c || !c->boards()) {
    std::fprintf(stderr, "no canvas root\n");
    return false;
  }
  QQuickView view(&engine, nullptr);
  shot::prepareView(view, root.get(), QStringLiteral("main"), s.width, s.height);
  if (!shot::load(view, shot::mainView())) return false;
  shot::showAtOrigin(view);
  shot::settle(400);
  if (s.act) s.act(*c);
  shot::settle(700);
  // No scene shows a dialog: one that an act opened and closed (the text
  // tool's) may still be leaving, frame by frame, on a slow software GL.
  auto dialogShown = [&] {
    for (const QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>())
      if (item->objectName().endsWith(QLatin1String("Dialog")) && item->property("shown").toBool()) return true;
    return false;
  };
  QElapsedTimer waited;
  waited.start();
  while (!s.dialog && dialogShown() && waited.elapsed() < 10000) shot::settle(50);
  if (!s.dialog && dialogShown()) std::fprintf(stderr, "%s: a dialog is still shown\n", qPrintable(s.name));
  return shot::save(shot::grabAndHide(view), out);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  shot::SceneTool<Scene> tool(QStringLiteral("write every scene in two themes into DIR"),
                              QStringLiteral("board-drawn"));
  const QList<Scene> all = scenes();
  if (tool.listOnly(app, all)) return 0;
  defineCanvas();
  QQmlEngine engine;
  shot::addImports(engine);
  const QList<shot::Theme> sheetThemes = {{QStringLiteral("tech"), QStringLiteral("dark")},
                                          {QStringLiteral("literary"), QStringLiteral("light")}};
  return tool.run(all, sheetThemes, [&](const Scene& s, const shot::Theme& theme, const QString& out) {
    return render(engine, s, theme, out);
  });
}
