// Store writes with their delivery to another window, the snapshot path, and
// a long list model taking a new list.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include "persisted_value.h"
#include "records.h"
#include "row_list_model.h"
#include "snapshot.h"
#include "store.h"
#include "sqlite_counting_vfs.h"
#include "workspace_gen.h"

using namespace lunobe;

namespace {
int windowA, windowB;

// One small write in window A and its delivery to window B.
void BM_StoreWriteAndDeliver_SmallKey(benchmark::State& state) {
  QTemporaryDir dir;
  Store store;
  store.open(dir.filePath("store.sqlite3"));
  int delivered = 0;
  store.subscribe("lunobe-volume", &windowB, [&](const SharedJson&) { ++delivered; });
  double v = 0;
  for (auto _ : state) {
    store.write("lunobe-volume", Json(v += 0.001), &windowA);
    QCoreApplication::processEvents();
  }
  if (delivered != state.iterations()) state.SkipWithError("lost a delivery");
  store.flush();
}
BENCHMARK(BM_StoreWriteAndDeliver_SmallKey)->MinTime(1.0);

// A whiteboard of about 1 MB changing: UI-thread time for the write and its delivery.
void BM_StoreWriteAndDeliver_1MBBoards(benchmark::State& state) {
  QTemporaryDir dir;
  Store store;
  store.open(dir.filePath("store.sqlite3"));
  Json boards = bench::makeBoardListOfSize(1 << 20);
  state.counters["bytes"] = static_cast<double>(stringify(boards).size());
  store.subscribe("lunobe-boards-v2", &windowB, [&](const SharedJson& v) { benchmark::DoNotOptimize(v.get()); });
  std::vector<SharedJson> versions;
  for (int i = 0; i < 64; ++i) {
    Json b = boards;
    b[0]["elements"][0]["points"][0]["x"] = i;  // each version differs only in one point
    versions.push_back(std::make_shared<const Json>(std::move(b)));
  }
  size_t i = 0;
  for (auto _ : state) {
    store.write("lunobe-boards-v2", versions[i++ % versions.size()], &windowA);
    QCoreApplication::processEvents();
  }
  store.flush();
}
BENCHMARK(BM_StoreWriteAndDeliver_1MBBoards)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// One to-do ticked in a workspace of n to-dos, as the page does it: SQLite
// bytes written for it, over every file (database and WAL, checkpoints
// included), per tick.
void BM_Store_TickBytes(benchmark::State& state) {
  bench::CountingVfs::install();
  const int n = int(state.range(0));
  QTemporaryDir dir;
  Store store;
  store.open(dir.filePath("store.sqlite3"));
  // Held as records, as the roots hold the to-dos.
  PersistedValue todos(
      store, &windowA, "lunobe-todos-v2", [n] { return bench::makeTodos(n); }, repairTodos, repairTodoRecords);
  store.flush();
  int i = 0;
  const uint64_t before = bench::CountingVfs::written();
  for (auto _ : state) {
    std::vector<Record> list = todos.records().records();
    Record& t = list[size_t(i++ % n)];
    t = makeRecord(setCompleted(t->toJson(), !t->truthy("completed")));
    todos.setRecords(std::make_shared<const RecordList>(std::move(list)));
    store.flush();
  }
  state.counters["bytes_per_tick"] =
      benchmark::Counter(double(bench::CountingVfs::written() - before) / double(state.iterations()));
}
BENCHMARK(BM_Store_TickBytes)->Arg(3)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200);

// A start's first read of the to-dos: the store file opened and its list of
// rows read as records, repaired as a root holds them.
void BM_Store_OpenAndReadTodos(benchmark::State& state) {
  const int n = int(state.range(0));
  QTemporaryDir dir;
  const QString file = dir.filePath("store.sqlite3");
  {
    Store store;
    store.open(file);
    // Repaired, as a root leaves what it stores.
    store.writeRecords("lunobe-todos-v2",
                       std::make_shared<const RecordList>(repairTodoRecords(RecordList::of(bench::makeTodos(n)))),
                       nullptr);
    store.flush();
  }
  for (auto _ : state) {
    Store store;
    store.open(file);
    PersistedValue todos(
        store, &windowA, "lunobe-todos-v2", [] { return Json::array(); }, repairTodos, repairTodoRecords);
    benchmark::DoNotOptimize(todos.records().size());
  }
}
BENCHMARK(BM_Store_OpenAndReadTodos)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The UI thread's part of one tick in the store and the persisted values:
// the main root sets the new list, and the three other roots that hold the
// to-dos (floating, reminder, companion) follow it. The page's own work
// (making the new list, its views) is not in it.
void BM_Tick_StoreAndFollowers(benchmark::State& state) {
  const int n = int(state.range(0));
  QTemporaryDir dir;
  Store store;
  store.open(dir.filePath("store.sqlite3"));
  auto seed = [n] { return bench::makeTodos(n); };
  int roots[4];
  std::vector<std::unique_ptr<PersistedValue>> values;
  for (int& r : roots)
    values.push_back(
        std::make_unique<PersistedValue>(store, &r, "lunobe-todos-v2", seed, repairTodos, repairTodoRecords));
  PersistedValue& main = *values[0];
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Any to-do, not only the first ones: comparing lists costs up to the changed one.
    std::vector<Record> list = main.records().records();
    Record& t = list[(size_t(i++) * 7919) % size_t(n)];
    t = makeRecord(setCompleted(t->toJson(), !t->truthy("completed")));
    auto next = std::make_shared<const RecordList>(std::move(list));
    state.ResumeTiming();
    main.setRecords(next);
    QCoreApplication::processEvents();
  }
  if (values[3]->sharedRecords() != main.sharedRecords()) state.SkipWithError("a follower holds another value");
  store.flush();
}
BENCHMARK(BM_Tick_StoreAndFollowers)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

AreaValues largeWorkspace() {
  AreaValues a;
  auto S = [](Json j) { return std::make_shared<const Json>(std::move(j)); };
  a[ThemeMode] = S("dark");
  a[ThemeStyle] = S("tech");
  a[Todos] = S(bench::makeTodos(10000));
  a[Diaries] = S(Json::object());
  a[Notes] = S(bench::makeNotes(2000));
  a[Boards] = S(bench::makeBoards(10, 100000));
  a[Workflows] = S(seedWorkflows());
  a[Tracks] = S(Json::array());
  a[Playlists] = S(Json::array());
  a[ActivePlaylist] = S("all");
  a[PlayMode] = S("loop");
  a[Focus] = S(focusDefaults());
  a[Settings] = S(settingsDefaults());
  return a;
}

// What the UI thread does when the save timer fires: take the areas' shared values.
void BM_Snapshot_UiThreadPart(benchmark::State& state) {
  AreaValues source = largeWorkspace();
  for (auto _ : state) {
    AreaValues taken = source;
    std::string at = nowIso();
    benchmark::DoNotOptimize(taken);
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_Snapshot_UiThreadPart)->Unit(benchmark::kMicrosecond);

void writeWithFsync(const QString& dirPath, const std::string& text) {
  QString tmp = dirPath + "/state.json.tmp", dst = dirPath + "/state.json";
  int fd = ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dst).constData());
}

// The background part: build the text of the large workspace and write it
// durably. A first save writes every area; a save after an edit writes the
// changed area again and reuses the text of the others.
void BM_Snapshot_BackgroundFirstSave(benchmark::State& state) {
  AreaValues a = largeWorkspace();
  QTemporaryDir dir;
  size_t bytes = 0;
  for (auto _ : state) {
    clearSnapshotTextCache();
    std::string text = buildSnapshotText(a, nowIso());
    bytes = text.size();
    writeWithFsync(dir.path(), text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Snapshot_BackgroundFirstSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first save of a workspace whose to-dos the store holds as records (as
// a start finds them), on 10,000 and 50,000 to-dos.
void BM_Snapshot_BackgroundFirstSaveOfRecords(benchmark::State& state) {
  AreaValues a = largeWorkspace();
  a[Todos] = std::make_shared<const RecordList>(RecordList::of(bench::makeTodos(int(state.range(0)))));
  size_t bytes = 0;
  for (auto _ : state) {
    clearSnapshotTextCache();
    bytes = buildSnapshotText(a, nowIso()).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Snapshot_BackgroundFirstSaveOfRecords)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void snapshotAfterEdit(benchmark::State& state, Area area) {
  AreaValues a = largeWorkspace();
  QTemporaryDir dir;
  buildSnapshotText(a, nowIso());
  Json edited = a[area].json();
  size_t bytes = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // What the UI thread hands over after one edit: a new value for one area.
    edited[0]["title"] = "改过 " + std::to_string(++n);
    a[area] = std::make_shared<const Json>(edited);
    state.ResumeTiming();
    std::string text = buildSnapshotText(a, nowIso());
    bytes = text.size();
    writeWithFsync(dir.path(), text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void BM_Snapshot_BackgroundAfterTodoEdit(benchmark::State& state) { snapshotAfterEdit(state, Todos); }
void BM_Snapshot_BackgroundAfterBoardEdit(benchmark::State& state) { snapshotAfterEdit(state, Boards); }
BENCHMARK(BM_Snapshot_BackgroundAfterTodoEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Snapshot_BackgroundAfterBoardEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ...against writing the same bytes durably, which is the floor.
void BM_Snapshot_WriteSameBytesWithFsync(benchmark::State& state) {
  std::string text = buildSnapshotText(largeWorkspace(), nowIso());
  QTemporaryDir dir;
  for (auto _ : state) writeWithFsync(dir.path(), text);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Snapshot_WriteSameBytesWithFsync)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A list row as the page's lists have them: a key and a few texts.
struct BenchRow {
  double id = 0;
  QString title;
  QString note;
  bool done = false;
  double key() const { return id; }
  bool operator==(const BenchRow&) const = default;
  static const RoleTable<BenchRow>& roles() {
    static const RoleTable<BenchRow> r{{{"title", [](const BenchRow& row) { return QVariant(row.title); }}}};
    return r;
  }
};

std::vector<BenchRow> benchRows(int n) {
  std::vector<BenchRow> rows;
  rows.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    rows.push_back({double(i + 1), QString("事项 %1").arg(i), QString("说明 %1").arg(i), false});
  return rows;
}

// 50,000 rows take a new list in which one row in the middle changed.
void BM_RowListModel_OneChanged(benchmark::State& state) {
  const std::vector<BenchRow> rows = benchRows(50000);
  RowListModel<BenchRow> model;
  model.setRows(rows);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<BenchRow> next = rows;
    next[25000].done = ++i % 2;
    state.ResumeTiming();
    model.setRows(std::move(next));
  }
}
BENCHMARK(BM_RowListModel_OneChanged)->Unit(benchmark::kMicrosecond);

// 50,000 rows take a new list without 1,000 rows spread over it.
void BM_RowListModel_ScatteredRemoved(benchmark::State& state) {
  const std::vector<BenchRow> rows = benchRows(50000);
  std::vector<BenchRow> fewer;
  for (size_t i = 0; i < rows.size(); ++i)
    if (i % 50 != 17) fewer.push_back(rows[i]);
  RowListModel<BenchRow> model;
  for (auto _ : state) {
    state.PauseTiming();
    model.setRows(rows);
    std::vector<BenchRow> next = fewer;
    state.ResumeTiming();
    model.setRows(std::move(next));
  }
  if (model.size() != int(fewer.size())) state.SkipWithError("wrong rows");
}
BENCHMARK(BM_RowListModel_ScatteredRemoved)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
