// Changes areas in bursts and lets snapshots save, until it is killed.
// Used by the crash test: whatever moment the kill lands on, the files must
// stay readable.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>

#include "host_bridge.h"
#include "main_root.h"
#include "records.h"
#include "snapshot_store.h"
#include "store.h"

using namespace lunobe;

namespace {
// Runs the real store, bridge and main root without windows, over a folder given as the first
// argument. This host passes load_state and save_state to a SnapshotStore in that folder and
// answers other commands with an empty success on a later turn of the event loop, so those
// callbacks never run inside invoke. A timer in main then edits areas at random, which gives both
// the store and the snapshot something to write.
class SnapshotOnlyHost : public HostApi {
 public:
  explicit SnapshotOnlyHost(const QString& dir) : snapshots_(dir) {}
  void invoke(const QString& command, Json args, HostCallback done) override {
    if (command == "load_state") return snapshots_.load(std::move(done));
    if (command == "save_state") return snapshots_.save(args["state"].get<std::string>(), std::move(done));
    QTimer::singleShot(0, [done] { done(HostResult::success()); });
  }
  void startWindowDrag(const QString&) override {}
  void setWindowSize(const QString&, int, int) override {}
  bool isFullScreen(const QString&) override { return false; }
  void setFullScreen(const QString&, bool) override {}
  void pickFiles(const QString&, const QString&, const QStringList&, std::function<void(QStringList)> d) override { d({}); }
  QString fileAddress(const QString&) override { return {}; }

 private:
  SnapshotStore snapshots_;
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // The order matters: locals are destroyed in reverse, so the root goes before the bridge, host
  // and store it was given.
  Store store;
  if (!store.open(dir + "/store.sqlite3")) return 3;
  SnapshotOnlyHost host(dir);
  HostBridge bridge("main", &host);
  MainRoot root(store, &bridge, false);

  auto* rng = QRandomGenerator::global();
  QTimer churn;
  int step = 0;
  // The counter advances on quiet ticks too. At 20 ms a tick, steps 50 to 59 edit for about 200
  // ms, then 60 to 99 stay idle for about 800 ms.
  QObject::connect(&churn, &QTimer::timeout, [&] {
    // A burst of edits, then a pause long enough for a snapshot to go out.
    if (++step % 50 >= 10) return;
    switch (rng->bounded(4)) {
      case 0: {
        Json todos = root.area(Todos)->value();
        Json t = seedTodos()[0];
        t["id"] = static_cast<int64_t>(step);
        t["title"] = "待办 " + std::to_string(step) + std::string(rng->bounded(200), 'x');
        todos.push_back(t);
        // Drops the oldest entry beyond 400, so a long run keeps a bounded list.
        if (todos.size() > 400) todos.erase(todos.begin());
        root.area(Todos)->set(todos);
        break;
      }
      case 1: root.toggleThemeMode(); break;
      case 2: {
        Json notes = root.area(Notes)->value();
        // Lengths from 0 to 19999 vary how much is written, and the final full stop adds a
        // multi-byte character. An empty list is left alone, since there is no first note to
        // change.
        if (!notes.empty()) notes[0]["content"] = std::string(rng->bounded(20000), 'n') + "。";
        root.area(Notes)->set(notes);
        break;
      }
      default: store.write("lunobe-music-progress", Json(step), &store); break;
    }
  });
  churn.start(20);
  return app.exec();
}
