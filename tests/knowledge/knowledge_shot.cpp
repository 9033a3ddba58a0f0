// lunobe_knowledge_shot: renders the notes page (editing, reading, link
// suggestions, the relation graph) and the diary page (both tabs) inside the
// main shell on a host-less root over an in-memory store at a fixed clock,
// and writes PNG grabs.
//
//   lunobe_knowledge_shot --sheet DIR
//   lunobe_knowledge_shot --out FILE --scene NAME [--theme STYLE-MODE]
//   lunobe_knowledge_shot --list
//
// Run it under X with the OpenGL backend so that blur, glow and shadows show.
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "clock.h"
#include "knowledge_root.h"
#include "main_root.h"
#include "page_registry.h"
#include "records.h"
#include "shot_support.h"
#include "store.h"
#include "tasks.h"
#include "todo_rules.h"

// Pulls the modules' plugin classes into the program; when the modules are linked statically, the
// linker would otherwise drop them and the QML imports would fail at run time.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)

using namespace lunobe;
using namespace lunobe::knowledge;
using shot::Theme;

namespace {

// Monday 2025-05-12, 09:40 at UTC+8.
const QTimeZone kZone(8 * 3600);
// Must fall on the same day as the newest diary entry and to-dos below, since that day counts as
// today in every scene.
const qint64 kNow = QDateTime(QDate(2025, 5, 12), QTime(9, 40, 12), kZone).toMSecsSinceEpoch();

// The result is dereferenced unchecked, so the text has to be valid JSON.
Json parse(const char* text) { return *tryParse(text); }

// Two hundred notes in eight folders, each linking to a few others.
Json generatedNotes(int n) {
  Json notes = Json::array();
  const char* folders[] = {"项目", "阅读", "灵感", "工作", "生活", "学习", "旅行", "随笔"};
  for (int i = 0; i < n; ++i) {
    std::string content = "第 " + std::to_string(i) + " 篇。";
    // Spreads three links over the whole list, wrapping at n: with n = 200, note 1 links to 20, 33
    // and 46.
    for (int k = 1; k <= 3; ++k) content += " [[笔记 " + std::to_string((i * 7 + k * 13) % n) + "]]";
    // Ties each group of ten to its first note, so 27 links to 20. Multiples of ten are left out
    // because they would link to themselves.
    if (i % 10 != 0) content += " [[笔记 " + std::to_string((i / 10) * 10) + "]]";
    notes.push_back(Json{{"id", 1000 + i},
                         {"title", "笔记 " + std::to_string(i)},
                         {"folder", folders[i % 8]},
                         {"content", content},
                         {"updated", "昨天"}});
  }
  return notes;
}

// Keyed by day. Two entries have text; the other two have no content and only a weather or only a
// mood, so days without text appear as well.
const char* kDiaries = R"({
 "2025-05-12":{"content":"早上跑步五公里，**状态很好**。\n下午整理了 [[项目构想]]。","mood":"愉快","weather":"晴","temperature":"26°C"},
 "2025-05-10":{"content":"","mood":"","weather":"雨","temperature":""},
 "2025-05-08":{"content":"读完一本书","mood":"平静","weather":"多云","temperature":"21°C"},
 "2025-05-03":{"content":"","mood":"疲惫","weather":"","temperature":""}})";

// Holds open, waiting and completed to-dos. Number 2 has a plan date of 05-09 but a follow-up on
// 05-12; the functions handed to defineKnowledge in main decide its day.
const char* kTodos = R"([
 {"id":1,"title":"整理今天最重要的三件事","description":"先完成重要且真正推动进度的事情","priority":"high","planDate":"2025-05-12","time":"10:30","status":"action"},
 {"id":2,"title":"确认项目方案","priority":"medium","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-12T09:00","planDate":"2025-05-09","time":"18:00"},
 {"id":3,"title":"买咖啡豆","priority":"low","planDate":"2025-05-12","time":"08:00","status":"action","completed":true,"completedAt":"2025-05-12T00:20:00.000Z"},
 {"id":4,"title":"晚间复盘","description":"写下今天最值得记住的片段","priority":"low","planDate":"2025-05-12","time":"21:30","status":"action","reminder":"2025-05-12T21:00"},
 {"id":5,"title":"交周报","priority":"medium","planDate":"2025-05-08","time":"17:00","status":"action","completed":true},
 {"id":6,"title":"买菜","priority":"low","planDate":"2025-05-08","time":"18:00","status":"action","completed":true}])";

// Both callbacks may be empty, and render checks each before calling it.
struct Scene {
  QString name;
  QString page;  // "notes" or "diary"
  int width = 1380;
  int height = 860;
  std::function<Json()> notes;              // null: the seeds
  std::function<void(KnowledgeRoot&)> act;  // after the page shows
};

QList<Scene> scenes() {
  QList<Scene> list;
  auto add = [&](const char* name, const char* page, std::function<void(KnowledgeRoot&)> act = {}, int w = 1380,
                 int h = 860, std::function<Json()> notes = {}) {
    list << Scene{QString::fromLatin1(name), QString::fromLatin1(page), w, h, std::move(notes), std::move(act)};
  };
  add("notes-editing", "notes");
  add("notes-reading", "notes", [](KnowledgeRoot& k) { k.notes()->setReadingMode(true); });
  add("notes-suggestions", "notes", [](KnowledgeRoot& k) {
    // The expected text is built before wrapSelection changes the content, because its length is
    // the caret position wanted afterwards: right behind the opening brackets. Start and end of
    // the selection are both the old length, so the text is appended.
    const QString text = k.notes()->content() + QStringLiteral("\n参见 [[");
    k.notes()->wrapSelection(QStringLiteral("\n参见 [["), QString(), int(k.notes()->content().size()),
                             int(k.notes()->content().size()));
    k.notes()->trackCaret(int(text.size()));
  });
  add("notes-narrow", "notes", {}, 880, 1100);
  add(
      "notes-reading-narrow", "notes", [](KnowledgeRoot& k) { k.notes()->setReadingMode(true); }, 880, 1100);
  // An empty array is written to the store, unlike an empty callback, which leaves the key
  // unwritten and so shows the seeds.
  add("notes-empty", "notes", {}, 1380, 860, [] { return Json::array(); });
  add("graph-seeds", "notes", [](KnowledgeRoot& k) { k.notes()->openGraph(); });
  add(
      "graph-200", "notes", [](KnowledgeRoot& k) { k.notes()->openGraph(); }, 1380, 860,
      [] { return generatedNotes(200); });
  add(
      "graph-200-full", "notes",
      [](KnowledgeRoot& k) {
        k.notes()->openGraph();
        k.notes()->graph()->toggleFullScreen();
      },
      1380, 860, [] { return generatedNotes(200); });
  add(
      "graph-narrow", "notes", [](KnowledgeRoot& k) { k.notes()->openGraph(); }, 880, 900);
  add("diary-entry", "diary");
  add("diary-todos", "diary", [](KnowledgeRoot& k) { k.diary()->setTab(QStringLiteral("todos")); });
  add("diary-empty-todos", "diary", [](KnowledgeRoot& k) {
    // No to-do and no diary entry above uses this day.
    k.diary()->chooseDay(QStringLiteral("2025-05-20"));
    k.diary()->setTab(QStringLiteral("todos"));
  });
  add("diary-narrow", "diary", {}, 880, 1300);
  add(
      "diary-todos-narrow", "diary", [](KnowledgeRoot& k) { k.diary()->setTab(QStringLiteral("todos")); }, 880, 1300);
  return list;
}

// Gives each scene its own store and root, so nothing one scene changes reaches the next; only the
// engine is shared. The view is declared last and is therefore destroyed first, before the root it
// shows and the store beneath that.
bool render(QQmlEngine& engine, const Scene& s, const Theme& theme, const QString& out) {
  Store store;
  shot::presetTheme(store, theme.mode, theme.style);
  Json settings = settingsDefaults();
  settings["showOnboarding"] = false;
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
  store.write("lunobe-todos-v2", repairTodos(parse(kTodos)), nullptr);
  store.write("lunobe-diaries-v2", repairDiaries(parse(kDiaries)), nullptr);
  // Written before the root is created, like the other keys, so the root starts from these values.
  if (s.notes) store.write("lunobe-notes-v2", s.notes(), nullptr);

  auto root = std::make_unique<MainRoot>(store, nullptr, false);
  extendMainRoot(root.get());
  root->setCurrentPage(s.page);
  KnowledgeRoot* k = KnowledgeRoot::of(*root);
  // Fails the scene here, because the code below dereferences both pointers.
  if (!k || !k->notes()) {
    std::fprintf(stderr, "no knowledge root\n");
    return false;
  }
  QQuickView view(&engine, nullptr);
  shot::prepareView(view, root.get(), QStringLiteral("main"), s.width, s.height);
  if (!shot::load(view, shot::mainView())) return false;
  shot::showAtOrigin(view);
  shot::settle(300);
  // Runs between two settles: the page has to be up before it is operated, and the outcome has to
  // be drawn before the grab.
  if (s.act) s.act(*k);
  // A graph may have been opened by the action just run; its layout has to finish first, or the
  // grab would catch nodes on their way.
  if (k->notes()->graphOpen()) k->notes()->graph()->waitForLayout();
  shot::settle(700);
  return shot::save(shot::grabAndHide(view), out);
}

}  // namespace

// Listing returns before any clock or page is set up. For rendering, the fixed clock is installed
// and the task and knowledge pages are defined first, since render builds its roots from them; the
// clock objects live until the tool has run.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  shot::SceneTool<Scene> tool(QStringLiteral("write every scene in two themes into DIR"),
                              QStringLiteral("notes-editing"));
  const QList<Scene> all = scenes();
  if (tool.listOnly(app, all)) return 0;
  FixedClock clock(kNow, kZone);
  ScopedClock scoped(clock);
  tasks::defineTasks();
  defineKnowledge({tasks::todoCalendarDate, tasks::todoCalendarTime});

  QQmlEngine engine;
  shot::addImports(engine);
  // These are the two themes of a sheet: 15 scenes in two themes make 30 pictures.
  return tool.run(
      all, {{QStringLiteral("tech"), QStringLiteral("dark")}, {QStringLiteral("literary"), QStringLiteral("light")}},
      [&](const Scene& s, const Theme& t, const QString& out) { return render(engine, s, t, out); });
}
