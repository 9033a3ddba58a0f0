// lunobe_tasks_shot: renders the to-do page (inside the main shell), the focus
// card and the reminder window on host-less roots over an in-memory store at a
// fixed clock, and writes PNG grabs.
//
//   lunobe_tasks_shot --sheet DIR
//   lunobe_tasks_shot --out FILE --scene NAME [--theme STYLE-MODE]
//       [--width W] [--height H]          (--theme: tech-dark, literary-light, ...)
//   lunobe_tasks_shot --list      the scene names
//
// Run it under X with the OpenGL backend so that blur, glow and shadows show.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "clock.h"
#include "main_root.h"
#include "page_registry.h"
#include "records.h"
#include "reminder_root.h"
#include "shot_support.h"
#include "store.h"
#include "tasks.h"
#include "todo_page.h"

// Turns a list of scene records into PNG grabs. scenes() builds the list, main() hands it with the
// themes to the scene tool, and the tool calls back into render() with a scene, a theme and an
// output path. render() presets a fresh store, builds a root over it, loads the QML, drives the
// page model or picker to the wanted state, waits for it to settle and saves the grab. The store
// has to be preset before its root is built, and the fixed clock and task definitions have to be
// in place before the first root. The two plugin imports pull in the statically linked QML
// modules.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;
using shot::Theme;

namespace {

// Monday 2025-05-12, 09:40 at UTC+8.
const QTimeZone kZone(8 * 3600);
// A time on day d of May 2025 at UTC+8. It reads kZone, so kZone must stay defined above it and
// above kNow, which is computed during static initialization.
qint64 at(int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(2025, 5, d), QTime(h, mi, s), kZone).toMSecsSinceEpoch();
}
// The one "now" of the run. The sample to-dos are dated around it: the follow-up of to-do 3 at
// 09:00 is 40 minutes past, while the reminder of to-do 7 at 21:00 is still ahead. Moving this
// time changes which group a to-do falls in.
const qint64 kNow = at(12, 9, 40, 12);

// Takes the parse result without checking it, so text must be non-null, valid JSON. presetStore()
// tests its pointers before calling.
Json parse(const char* text) { return *tryParse(text); }

// Overdue, waiting with and without follow-up, upcoming, done.
const char* kMixedTodos = R"([
 {"id":1,"title":"整理今天最重要的三件事","description":"先完成重要且真正推动进度的事情","priority":"high","planDate":"2025-05-12","time":"10:30","status":"action"},
 {"id":2,"title":"提交季度报告","description":"财务口径已经确认，补上附表","priority":"high","planDate":"2025-05-11","time":"17:00","status":"action","reminder":"2025-05-11T16:30","reminderSent":true},
 {"id":3,"title":"确认项目方案","description":"等设计稿定稿后再排期","priority":"medium","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-12T09:00","planDate":"2025-05-09","time":"18:00"},
 {"id":4,"title":"合同盖章","priority":"low","status":"waiting","planDate":"2025-05-10","time":"18:00"},
 {"id":5,"title":"预约牙医复查","priority":"low","planDate":"2025-05-14","time":"08:30","status":"action"},
 {"id":6,"title":"接口文档字段说明","description":"需要每个字段的取值范围","priority":"medium","status":"waiting","waitingOn":"同事小陈","followUpAt":"2025-05-13T15:00","planDate":"2025-05-12","time":"18:00"},
 {"id":7,"title":"晚间复盘","description":"写下今天最值得记住的片段","priority":"low","planDate":"2025-05-12","time":"21:30","status":"action","reminder":"2025-05-12T21:00"},
 {"id":8,"title":"买咖啡豆","priority":"medium","planDate":"2025-05-12","time":"08:00","status":"action","completed":true,"completedAt":"2025-05-12T00:20:00.000Z"},
 {"id":9,"title":"报销单据","description":"发票已交给财务","priority":"low","status":"waiting","waitingOn":"财务","followUpAt":"2025-05-11T10:00","completed":true,"completedAt":"2025-05-11T03:05:00.000Z","planDate":"2025-05-10","time":"18:00"}
])";

// Decides which root and which QML a scene gets. Page and Focus both run on a MainRoot, Page
// inside the whole shell and Focus with just the card; Reminder runs on a ReminderRoot in a
// transparent window.
enum class Kind { Page, Focus, Reminder };

// One picture: the preset data, the window size and what to open before the grab. The const char*
// members are not owned, so they must point at string literals or static data that outlive the
// list.
struct Scene {
  QString name;
  Kind kind = Kind::Page;
  int width = 1380;
  int height = 860;
  // Page scenes.
  const char* todos = nullptr;  // null: the seeds
  QString filter = QStringLiteral("today");
  QString layout = QStringLiteral("list");
  QString dialog;   // "", "new", "edit:<id>", "waiting:<id>"
  QString heading;  // the heading line to show (empty: whichever the page drew)
  QString picker;   // a field of the dialog whose picker is open ("field" or "field:time" at its time stage)
  // Focus record (JSON) for page and focus scenes; null: the first-start state.
  const char* focus = nullptr;
  // Reminder scenes: the active record (null: none).
  const char* record = nullptr;
  const char* reminderTodos = nullptr;
};

// Puts endAt in place of %1 as a decimal number of milliseconds. With 0 the text comes back as it
// is, so a format holding %1 needs a non-zero endAt.
QString focusJson(const char* fmt, qint64 endAt = 0) {
  QString s = QString::fromUtf8(fmt);
  if (endAt) s = s.arg(endAt);
  return s;
}

QList<Scene> scenes() {
  QList<Scene> list;
  // Returns a pointer into the list so that the caller can set the rarer fields. It holds only
  // until the next scene is appended, since growing the list may move its elements.
  auto page = [&](const char* name, const char* todos, const char* filter, const char* layout, int w = 1380,
                  int h = 860) {
    Scene s;
    s.name = QString::fromLatin1(name);
    s.todos = todos;
    s.filter = QString::fromLatin1(filter);
    s.layout = QString::fromLatin1(layout);
    s.width = w;
    s.height = h;
    list << s;
    return &list.last();
  };
  // Null to-dos leave the store without a to-do record, so the root starts from the seeds.
  page("page-list-seeds", nullptr, "today", "list");
  page("page-timeline-seeds", nullptr, "today", "timeline");
  page("page-list-today", kMixedTodos, "today", "list");
  page("page-list-upcoming", kMixedTodos, "upcoming", "list");
  page("page-list-waiting", kMixedTodos, "waiting", "list");
  page("page-list-done", kMixedTodos, "done", "list");
  page("page-timeline", kMixedTodos, "today", "timeline", 1380, 1500);
  // An empty array is not the same as null: it writes a list with nothing in it, which keeps the
  // seeds out and shows the empty page.
  page("page-list-empty", "[]", "today", "list");
  page("page-timeline-empty", "[]", "today", "timeline");
  page("page-list-1120", kMixedTodos, "today", "list", 1120, 760);
  page("page-narrow-list", kMixedTodos, "today", "list", 880, 1100);
  page("page-narrow-timeline", kMixedTodos, "today", "timeline", 880, 1300);
  page("page-narrow-600", kMixedTodos, "waiting", "list", 600, 1000);
  page("page-narrow-420", kMixedTodos, "today", "list", 420, 900);
  page("dialog-new", kMixedTodos, "today", "list")->dialog = QStringLiteral("new");
  // The heading is drawn at random, so this scene names the line it wants, and render() reopens
  // the page until that line comes up.
  page("page-heading-1120", kMixedTodos, "today", "list", 1120, 720)->heading =
      QStringLiteral("把时间交给真正重要的事。");
  page("page-timeline-420", kMixedTodos, "today", "timeline", 420, 900);
  page("dialog-420", kMixedTodos, "today", "list", 420, 900)->dialog = QStringLiteral("edit:3");
  page("dialog-edit-action", kMixedTodos, "today", "list")->dialog = QStringLiteral("edit:2");
  page("dialog-edit-waiting", kMixedTodos, "waiting", "list")->dialog = QStringLiteral("edit:3");
  // To-do 1 is stored with the status "action"; the dialog opens on it with "waiting" chosen
  // instead.
  page("dialog-to-waiting", kMixedTodos, "today", "timeline")->dialog = QStringLiteral("waiting:1");
  page("dialog-narrow", kMixedTodos, "today", "list", 880, 760)->dialog = QStringLiteral("edit:3");
  {
    // s is taken again from the second page() call because the append may have moved the first
    // scene.
    Scene* s = page("dialog-picker-date", kMixedTodos, "today", "list", 1380, 900);
    s->dialog = QStringLiteral("edit:2");
    s->picker = QStringLiteral("reminder");
    s = page("dialog-picker-time", kMixedTodos, "today", "list", 1380, 900);
    s->dialog = QStringLiteral("edit:2");
    s->picker = QStringLiteral("reminder:time");
  }

  // Static, because the scenes keep only the constData() pointer and are read after this function
  // has returned. The end lies 1128 s after kNow, so with the fixed clock the card has 18:48 left
  // on each run, however long the rendering takes.
  static const QByteArray running =
      focusJson(
          R"({"mode":"focus","transitionMode":"manual","running":true,"remaining":1500,"endAt":%1,"completedSessions":3,"focusMinutes":75})",
          kNow + 1128 * 1000)
          .toUtf8();
  // Ends 71 s after kNow, which leaves 1:11 of the 300 s break.
  static const QByteArray runningBreak =
      focusJson(
          R"({"mode":"break","transitionMode":"auto","running":true,"remaining":300,"endAt":%1,"completedSessions":4,"focusMinutes":100})",
          kNow + 71 * 1000)
          .toUtf8();
  auto focus = [&](const char* name, const char* record) {
    Scene s;
    s.name = QString::fromLatin1(name);
    s.kind = Kind::Focus;
    s.width = 377;
    s.height = 720;
    s.focus = record;
    list << s;
  };
  // Gives no running, remaining or endAt; repairFocus() settles those when presetStore() writes
  // the record.
  focus("focus-ready", R"({"mode":"focus","transitionMode":"manual","completedSessions":3,"focusMinutes":75})");
  focus("focus-running", running.constData());
  // A paused timer has no endAt and carries its time in remaining: 870 s is 14:30.
  focus(
      "focus-paused",
      R"({"mode":"focus","transitionMode":"manual","running":false,"remaining":870,"completedSessions":3,"focusMinutes":75})");
  // The phase has run out and waits for a confirmation. The session just ended is already counted:
  // 4 sessions and 100 minutes, against 3 and 75 in the scenes before it.
  focus(
      "focus-awaiting",
      R"({"mode":"focus","transitionMode":"manual","awaitingTransition":true,"running":false,"remaining":0,"completedSessions":4,"focusMinutes":100})");
  focus("focus-break-running", runningBreak.constData());
  focus(
      "focus-break-awaiting",
      R"({"mode":"break","transitionMode":"manual","awaitingTransition":true,"running":false,"remaining":0,"completedSessions":4,"focusMinutes":100})");
  // The same running record as "focus-running", shown inside the whole shell.
  page("page-focus-running", nullptr, "today", "list")->focus = running.constData();

  auto reminder = [&](const char* name, const char* record, int w = 440, int h = 318) {
    Scene s;
    s.name = QString::fromLatin1(name);
    s.kind = Kind::Reminder;
    s.width = w;
    s.height = h;
    s.record = record;
    s.reminderTodos = kMixedTodos;
    list << s;
  };
  // createdAt is in UTC: 13:00:02Z is 21:00:02 at UTC+8, just after the 21:00 reminder of to-do 7.
  reminder(
      "reminder-todo",
      R"({"id":1,"kind":"todo","title":"晚间复盘","description":"写下今天最值得记住的片段","todoId":7,"createdAt":"2025-05-12T13:00:02.000Z"})");
  // 01:00:04Z is 09:00:04 at UTC+8, just after the follow-up time of to-do 3, and the description
  // speaks of the follow-up.
  reminder(
      "reminder-followup",
      R"({"id":2,"kind":"todo","title":"确认项目方案","description":"该跟进 客户 的反馈了。等设计稿定稿后再排期","todoId":3,"createdAt":"2025-05-12T01:00:04.000Z"})");
  // To-do 8 is already completed in kMixedTodos, so the window shows a reminder for something
  // done.
  reminder(
      "reminder-done-todo",
      R"({"id":3,"kind":"todo","title":"买咖啡豆","description":"计划时间 08:00","todoId":8,"createdAt":"2025-05-12T00:00:01.000Z"})");
  // No to-do has the id 99, so the record's own title and description are what is left to show.
  // The long title tests the cut at the end of the line.
  reminder(
      "reminder-deleted-todo",
      R"({"id":4,"kind":"todo","title":"一件已经删除的事，标题很长很长会在一行里被截断","description":"计划时间 18:00","todoId":99,"createdAt":"2025-05-12T10:00:01.000Z"})");
  // Differs from the next scene in the manual flag and the description: here the phase waits for a
  // confirmation, there it moves on by itself.
  reminder(
      "reminder-focus-manual",
      R"({"id":5,"kind":"focus","title":"专注完成","description":"计时已停止，请确认后切换到休息。","manual":true,"createdAt":"2025-05-12T01:25:00.000Z"})");
  reminder(
      "reminder-focus-auto",
      R"({"id":6,"kind":"focus","title":"专注完成","description":"提醒已送达，正在自动进入五分钟休息。","manual":false,"createdAt":"2025-05-12T01:25:00.000Z"})");
  // Without a record nothing is written under the active reminder key, and the window has no
  // reminder to show.
  reminder("reminder-none", nullptr);
  reminder(
      "reminder-max",
      R"({"id":1,"kind":"todo","title":"晚间复盘","description":"写下今天最值得记住的片段","todoId":7,"createdAt":"2025-05-12T13:00:02.000Z"})",
      520, 380);
  return list;
}

void presetStore(Store& store, const Scene& s, const QString& mode, const QString& style) {
  shot::presetTheme(store, mode, style);
  Json settings = settingsDefaults();
  // Keeps the onboarding from covering the page.
  settings["showOnboarding"] = false;
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
  if (s.todos) store.write("lunobe-todos-v2", repairTodos(parse(s.todos)), nullptr);
  if (s.reminderTodos) store.write("lunobe-todos-v2", repairTodos(parse(s.reminderTodos)), nullptr);
  if (s.focus) store.write("lunobe-focus-v2", repairFocus(parse(s.focus)), nullptr);
  if (s.record) store.write("lunobe-active-reminder", parse(s.record), nullptr);
}

// The focus card on the page's background; the card itself is made from its
// own file with the timer handed in, as the to-do page hands it.
const char* kFocusScene = R"(
import QtQuick
import Lunobe.Core
Rectangle {
    required property MainRoot root
    color: Theme.bg
    Component.onCompleted: { Theme.apply(root.themeMode, root.themeStyle); Theme.applyTextSize(root.textSize) }
}
)";

// Stands in for the desktop behind the transparent reminder window.
QImage overDesktop(const QImage& grab, bool dark) {
  // Same size as the grab, with the gradient painted first; drawing the grab over it blends its
  // transparent corners and shadow with the gradient instead of leaving them see-through in the
  // PNG.
  QImage out(grab.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  QLinearGradient g(0, 0, out.width(), out.height());
  g.setColorAt(0, dark ? QColor("#2b3346") : QColor("#c9d3e0"));
  g.setColorAt(1, dark ? QColor("#14161d") : QColor("#eef0f4"));
  p.fillRect(out.rect(), g);
  p.drawImage(0, 0, grab);
  return out;
}

// Renders one scene to out and returns false, with a message on stderr for the failures found
// here, if its QML, page model or picker is not there. The declaration order matters: locals are
// destroyed in reverse, so the view goes before the root it shows, and the root before the store
// it works on.
bool render(QQmlEngine& engine, const Scene& s, const Theme& theme, const QString& out) {
  const QString& mode = theme.mode;
  const QString& style = theme.style;
  Store store;
  presetStore(store, s, mode, style);
  // Held as QObject because the two kinds of root share this variable. The casts back to MainRoot
  // below are valid only for scenes that are not reminders.
  std::unique_ptr<QObject> root;
  QUrl source;
  QByteArray inlineQml;
  if (s.kind == Kind::Reminder) {
    root = std::make_unique<tasks::ReminderRoot>(store, nullptr);
    source = QUrl(QStringLiteral("qrc:/Lunobe/Tasks/qml/ReminderView.qml"));
  } else {
    auto* r = new MainRoot(store, nullptr, false);
    root.reset(r);
    extendMainRoot(r);
    // Chosen before the view exists, so the shell opens on the to-do page at once.
    r->setCurrentPage(QStringLiteral("todos"));
    if (s.kind == Kind::Focus)
      inlineQml = kFocusScene;
    else
      source = shot::mainView();
  }

  QQuickView view(&engine, nullptr);
  const bool reminder = s.kind == Kind::Reminder;
  shot::prepareView(view, root.get(), reminder ? QStringLiteral("reminder") : QStringLiteral("main"), s.width, s.height,
                    reminder);
  std::unique_ptr<QObject> scene;  // goes before the root it shows
  if (!inlineQml.isEmpty()) {
    QQmlComponent c(&engine);
    c.setData(inlineQml, QUrl(QStringLiteral("file:focus-scene.qml")));
    auto* mainRoot = static_cast<MainRoot*>(root.get());
    // root is a required property and is read in Component.onCompleted, so it has to be handed
    // over at creation; setting it afterwards would be too late.
    QObject* o = c.createWithInitialProperties({{QStringLiteral("root"), QVariant::fromValue(mainRoot)}});
    QQmlComponent cardComponent(&engine, QUrl(QStringLiteral("qrc:/Lunobe/Tasks/qml/FocusCard.qml")));
    QObject* card = o ? cardComponent.createWithInitialProperties(
                            {{QStringLiteral("timer"), QVariant::fromValue(tasks::TasksRoot::of(*mainRoot)->focus())}})
                      : nullptr;
    if (!card) {
      for (const auto& e : c.errors() + cardComponent.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
      return false;
    }
    scene.reset(o);
    auto* item = qobject_cast<QQuickItem*>(o);
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(s.width, s.height));
    auto* cardItem = qobject_cast<QQuickItem*>(card);
    // Two parents for two purposes: the QObject parent makes the card be deleted with the scene,
    // the parent item puts it on the background.
    cardItem->setParent(item);
    cardItem->setParentItem(item);
    cardItem->setPosition(QPointF(24, 24));
    // 24 px of margin on both sides: a 377 px window gives a 329 px card.
    cardItem->setWidth(s.width - 48);
  } else if (!shot::load(view, source)) {
    return false;
  }
  shot::showAtOrigin(view);
  shot::settle(150);

  if (s.kind == Kind::Page) {
    // The shell loads its page after its first frame; the page's opening
    // resets the page state, so the scene is set up after it.
    QElapsedTimer loading;
    // The wait is capped at 5 s so that a page that does not load cannot hang the run.
    loading.start();
    while (!view.rootObject()->findChild<QObject*>(QStringLiteral("todoRows")) && loading.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto* page = tasks::TasksRoot::of(*static_cast<MainRoot*>(root.get()))->todoPage();
    if (!page) {
      std::fprintf(stderr, "no to-do page model\n");
      return false;
    }
    // Each opening draws a heading line at random: open until it is the one wanted.
    for (int i = 0; i < 200 && !s.heading.isEmpty() && page->headingLine() != s.heading; ++i) page->open();
    // Set after the last open(), which would reset the filter and layout again.
    page->setFilter(s.filter);
    page->setLayout(s.layout);
    if (s.dialog == QLatin1String("new"))
      page->openNew();
    else if (s.dialog.startsWith(QLatin1String("edit:")))
      page->openEdit(s.dialog.mid(5).toDouble());
    else if (s.dialog.startsWith(QLatin1String("waiting:")))
      page->openEditAs(s.dialog.mid(8).toDouble(), QStringLiteral("waiting"));
  }
  // A scene with a dialog gets a longer wait, 700 against 450, before the picker is looked up or
  // the image grabbed.
  shot::settle(s.dialog.isEmpty() ? 450 : 700);
  if (!s.picker.isEmpty()) {
    // The picker belongs to a field of the dialog, so a scene with a picker must also name a
    // dialog. Functions written in QML take and return QVariant, hence the argument types. Of
    // "reminder:time" the part before the colon, "reminder", names the field.
    QObject* dialog = view.rootObject()->findChild<QObject*>(QStringLiteral("todoDialog"));
    QVariant control;
    if (dialog)
      QMetaObject::invokeMethod(dialog, "fieldControl", Q_RETURN_ARG(QVariant, control),
                                Q_ARG(QVariant, s.picker.section(QLatin1Char(':'), 0, 0)));
    auto* field = control.value<QObject*>();
    QObject* button = field ? field->findChild<QObject*>(QStringLiteral("fieldPickerButton")) : nullptr;
    if (!button) {
      std::fprintf(stderr, "no picker for %s\n", qPrintable(s.picker));
      return false;
    }
    // Emits the button's signal by name, so its handler runs without a mouse event. Choosing day
    // 16 then takes the picker on to its time stage.
    QMetaObject::invokeMethod(button, "clicked");
    if (s.picker.endsWith(QLatin1String(":time")))
      if (auto* picker = field->findChild<QObject*>(QStringLiteral("fieldPicker")))
        QMetaObject::invokeMethod(picker->property("picker").value<QObject*>(), "pickDay", Q_ARG(int, 16));
    shot::settle(400);
  }
  QImage image = shot::grabAndHide(view);
  // Done after the grab, as the gradient is no part of the window.
  if (reminder) image = overDesktop(image, mode != QLatin1String("light"));
  return shot::save(image, out);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  shot::SceneTool<Scene> tool(QStringLiteral("write every scene in three themes into DIR"),
                              QStringLiteral("page-list-seeds"));
  tool.args().addOptions({
      {"width", "window width (default: the scene's)", "px"},
      {"height", "window height (default: the scene's)", "px"},
  });
  const QList<Scene> all = scenes();
  // Returns before the clock, the engine and the roots are set up, as listing the names needs none
  // of them.
  if (tool.listOnly(app, all)) return 0;

  // The clock is declared before the object that installs it and so outlives it; both last until
  // the rendering is over.
  FixedClock clock(kNow, kZone);
  ScopedClock scoped(clock);
  tasks::defineTasks();

  // One engine serves the whole run, while the store, root and view are made anew in each render()
  // call.
  QQmlEngine engine;
  shot::addImports(engine);
  // Style first, then mode, in the order of the --theme argument: {"tech", "dark"} is tech-dark.
  const QList<Theme> themes{{QStringLiteral("tech"), QStringLiteral("dark")},
                            {QStringLiteral("tech"), QStringLiteral("light")},
                            {QStringLiteral("literary"), QStringLiteral("dark")},
                            {QStringLiteral("cyber"), QStringLiteral("light")}};
  QCommandLineParser& args = tool.args();
  return tool.run(
      all, themes, [&](const Scene& s, const Theme& t, const QString& out) { return render(engine, s, t, out); },
      [&](Scene& s) {
        // Only an option that was given replaces the scene's own size, and width and height do so
        // independently.
        if (args.isSet("width")) s.width = args.value("width").toInt();
        if (args.isSet("height")) s.height = args.value("height").toInt();
      });
}
