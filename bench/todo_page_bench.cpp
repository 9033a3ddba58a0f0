// The to-do page with generated workspaces against the seed workspace, in
// one run: time until the page is on screen, the filter "已完成" over 10,000
// completed to-dos, a focus tick and a minute-clock refresh on the UI thread,
// a scroll frame, and resident memory (each size in a process of its own).
//
// Rendering is Qt Quick's software renderer on an offscreen window, so the
// figures compare workspaces with each other, not with a GPU. BENCH_TRACE=1
// prints the phases of each page-ready run (parts, view, first frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "clock.h"
#include "floating_widget.h"
#include "focus_timer.h"
#include "main_root.h"
#include "records.h"
#include "store.h"
#include "tasks.h"
#include "todo_page.h"
#include "workspace_gen.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

using namespace lunobe;

namespace {

// Monday 2025-05-12, 09:40 at UTC+8, as in the tests.
const QTimeZone kZone(8 * 3600);
const qint64 kNow = QDateTime(QDate(2025, 5, 12), QTime(9, 40), kZone).toMSecsSinceEpoch();
const char* kToday = "2025-05-12";

enum Workspace { Seed, Open10k, Open50k, Done10k };
const char* kNames[] = {"seed", "10k", "50k", "10k_done"};

Json todosOf(Workspace w) {
  switch (w) {
    case Seed:
      return repairTodos(Json());
    case Open10k:
      return bench::makeMixedTodos(10000, 0.75, kToday);
    case Open50k:
      return bench::makeMixedTodos(50000, 0.75, kToday);
    case Done10k: {
      Json list = bench::makeMixedTodos(10030, 0, kToday);
      for (int i = 0; i < 30; ++i) {  // a few open ones on today's list
        list[size_t(i) * 300]["completed"] = false;
        list[size_t(i) * 300].erase("completedAt");
      }
      return list;
    }
  }
  return Json::array();
}

QQmlEngine* gEngine = nullptr;

bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// With BENCH_TRACE: how long a phase took, and the next one starts.
void trace(const char* phase, QElapsedTimer& t) {
  if (!qEnvironmentVariableIsSet("BENCH_TRACE")) return;
  std::fprintf(stderr, "%s %.2f ms\n", phase, double(t.nsecsElapsed()) / 1e6);
  t.restart();
}

// A main root over an in-memory store holding the workspace, and the to-do
// page in a window of the default main window's content size.
struct PageScene {
  Store store;
  std::unique_ptr<MainRoot> root;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> page;
  int frames = 0;
  QElapsedTimer shown;       // since show() began
  qint64 firstFrameNs = -1;  // ...until the first frame was swapped

  explicit PageScene(const Json& todos) {
    fill(store, todos);
    root = std::make_unique<MainRoot>(store, nullptr, false);
  }
  // The workspace as a start finds it: in a store file.
  explicit PageScene(const QString& file) {
    store.open(file);
    root = std::make_unique<MainRoot>(store, nullptr, false);
  }
  static void fill(Store& store, const Json& todos) {
    Json settings = settingsDefaults();
    settings["showOnboarding"] = false;
    settings["notifications"] = false;
    store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
    // As the store holds a list it loaded: as records.
    store.writeRecords("lunobe-todos-v2", std::make_shared<const RecordList>(RecordList::of(todos)), nullptr);
  }
  tasks::TodoPage* model() const { return tasks::TasksRoot::of(*root)->todoPage(); }
  QQuickItem* rows() const { return page->property("rowsView").value<QQuickItem*>(); }

  // The page's parts, its view and its first frame.
  bool show() {
    QElapsedTimer t;
    t.start();
    shown.start();
    tasks::attachTasks(root.get(), store);
    trace("attach", t);
    window = std::make_unique<QQuickWindow>();
    window->resize(1098, 760);
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [this] {
      if (++frames == 1) firstFrameNs = shown.nsecsElapsed();
    });
    QQmlComponent c(gEngine, QUrl(QStringLiteral("qrc:/Lunobe/Tasks/qml/TodoPage.qml")));
    page.reset(qobject_cast<QQuickItem*>(c.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(model())},
         {QStringLiteral("timer"), QVariant::fromValue(tasks::TasksRoot::of(*root)->focus())}})));
    if (!page) {
      std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
      return false;
    }
    page->setParentItem(window->contentItem());
    page->setSize(QSizeF(1098, 760));
    trace("view", t);
    window->show();
    const bool ok = nextFrame();
    trace("frame", t);
    return ok;
  }
  bool nextFrame() {
    const int before = frames;
    window->requestUpdate();
    return waitFor([&] { return frames > before; });
  }
  void hide() {
    page.reset();
    window.reset();
  }
};

void BM_PageReady(benchmark::State& state) {
  const Json todos = todosOf(Workspace(state.range(0)));
  for (auto _ : state) {
    auto scene = std::make_unique<PageScene>(todos);
    if (!scene->show()) state.SkipWithError("no frame");
    // Ready when its first frame is swapped; what the page does after that
    // frame (rows made ahead for scrolling) is not on the way to it.
    state.SetIterationTime(double(scene->firstFrameNs) / 1e9);
    scene.reset();
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_PageReady)->DenseRange(Seed, Open50k)->Unit(benchmark::kMillisecond)->UseManualTime();

// "已完成" pressed: the rows of the filter and the frame that shows them.
void BM_FilterDoneRepaint(benchmark::State& state) {
  PageScene scene(todosOf(Workspace(state.range(0))));
  if (!scene.show()) state.SkipWithError("no frame");
  for (auto _ : state) {
    scene.model()->setFilter(QStringLiteral("done"));
    if (!scene.nextFrame()) state.SkipWithError("no frame");
    state.PauseTiming();
    scene.model()->setFilter(QStringLiteral("today"));
    scene.nextFrame();
    state.ResumeTiming();
  }
  state.counters["rows"] = scene.model()->cards()->rowCount();
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_FilterDoneRepaint)->Arg(Seed)->Arg(Done10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// One focus tick while the timer runs and the page is shown (UI thread, no frame).
void BM_FocusTick(benchmark::State& state) {
  PageScene scene(todosOf(Workspace(state.range(0))));
  if (!scene.show()) state.SkipWithError("no frame");
  auto* timer = tasks::TasksRoot::of(*scene.root)->focus();
  timer->onToggleFocus();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    timer->tick();
    QCoreApplication::processEvents();
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_FocusTick)->DenseRange(Seed, Open50k)->Unit(benchmark::kMicrosecond);

// A to-do ticked on the shown page, as a click does it: the new list, the
// store's write, the page's rows and the frame that shows them. The to-do is
// one on today's list, so its card changes on screen. With the floating
// card's list shown, its rows follow the new list too. UI-thread time.
void todoToggle(benchmark::State& state, bool floatingShown) {
  PageScene scene(todosOf(Workspace(state.range(0))));
  if (!scene.show()) state.SkipWithError("no frame");
  auto* floating = scene.root->attachment<tasks::FloatingWidget>();
  if (floatingShown) floating->setActive(true);
  QAbstractItemModel* rows = scene.model()->cards();
  if (rows->rowCount() == 0) rows = scene.model()->timeline();
  if (rows->rowCount() == 0) state.SkipWithError("no rows");
  const double id = rows->data(rows->index(rows->rowCount() / 2, 0), rows->roleNames().key("todoId")).toDouble();
  for (auto _ : state) {
    scene.model()->toggleCompleted(id);
    QCoreApplication::processEvents();
    if (!scene.nextFrame()) state.SkipWithError("no frame");
  }
  scene.store.flush();
  if (floatingShown) state.counters["floatingRows"] = floating->todoCount();
  state.SetLabel(kNames[state.range(0)]);
}
void BM_TodoToggle(benchmark::State& state) { todoToggle(state, false); }
BENCHMARK(BM_TodoToggle)->DenseRange(Seed, Open50k)->Unit(benchmark::kMillisecond);
void BM_TodoToggleFloatingShown(benchmark::State& state) { todoToggle(state, true); }
BENCHMARK(BM_TodoToggleFloatingShown)->DenseRange(Seed, Open50k)->Unit(benchmark::kMillisecond);

// The minute clock moves on: every row is worked out again and compared.
void BM_MinuteRefresh(benchmark::State& state) {
  PageScene scene(todosOf(Workspace(state.range(0))));
  if (!scene.show()) state.SkipWithError("no frame");
  FixedClock* clock = static_cast<FixedClock*>(const_cast<Clock*>(&Clock::get()));
  for (auto _ : state) {
    clock->advance(60000);
    scene.model()->refreshClock();
    QCoreApplication::processEvents();
  }
  clock->setMs(kNow);
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_MinuteRefresh)->DenseRange(Seed, Open50k)->Unit(benchmark::kMillisecond);

// One scroll step of 37 px and its frame (the seed's short list moves by the
// same step back and forth).
void BM_ScrollFrame(benchmark::State& state) {
  PageScene scene(todosOf(Workspace(state.range(0))));
  if (!scene.show()) state.SkipWithError("no frame");
  QQuickItem* rows = scene.rows();
  const qreal top = rows->property("originY").toReal();
  qreal y = top;
  bool back = false;
  for (auto _ : state) {
    const qreal end = top + rows->property("contentHeight").toReal() - rows->height();
    if (end - top > 37 * 4) {
      y = y + 37 > end ? top : y + 37;
    } else {
      y = back ? top : top + 37;
      back = !back;
    }
    rows->setProperty("contentY", y);
    if (!scene.nextFrame()) state.SkipWithError("no frame");
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ScrollFrame)->DenseRange(Seed, Open50k)->Unit(benchmark::kMillisecond)->UseRealTime();

long residentKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Resident memory with the page shown, each workspace in a fresh process
// that opens it from a store file, as a start does; "data" is the size of
// the to-do list's JSON text, "root" the resident memory of the same
// process before the page was made.
void BM_ResidentMemory(benchmark::State& state) {
  const int w = int(state.range(0));
  long kb = -1, rootKb = -1;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("store.sqlite"));
  {
    Store store;
    store.open(file);
    PageScene::fill(store, todosOf(Workspace(w)));
    store.flush();
  }
  for (auto _ : state) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident"), file});
    p.waitForFinished(120000);
    const QStringList figures = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    rootKb = figures.value(0).toLong();
    kb = figures.value(1).trimmed().toLong();
  }
  if (kb <= 0) state.SkipWithError("no figure");
  state.counters["rss_MB"] = double(kb) / 1024;
  state.counters["root_MB"] = double(rootKb) / 1024;
  state.counters["data_MB"] = double(stringify(todosOf(Workspace(w))).size()) / (1024 * 1024);
  state.SetLabel(kNames[w]);
}
BENCHMARK(BM_ResidentMemory)->DenseRange(Seed, Open50k)->Iterations(1)->Unit(benchmark::kMillisecond);

int residentChild(const QString& file) {
  PageScene scene(file);
  const long rootKb = residentKb();
  if (!scene.show()) return 1;
  for (int i = 0; i < 5; ++i) scene.nextFrame();
  std::printf("%ld %ld\n", rootKb, residentKb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  FixedClock clock(kNow, kZone);
  ScopedClock scoped(clock);
  tasks::defineTasks();
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
  gEngine = &engine;
  if (argc == 3 && std::strcmp(argv[1], "--resident") == 0) return residentChild(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
