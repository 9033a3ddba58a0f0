#pragma once
// A main root on an in-memory store with a fixed clock, with the whiteboard
// and workflow page models attached.
#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>

#include "canvas.h"
#include "clock.h"
#include "fake_host.h"
#include "host_bridge.h"
#include "main_root.h"
#include "records.h"
#include "store.h"

namespace lunobe::test {

// Local time at UTC+8.
inline qint64 at8(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(8 * 3600)).toMSecsSinceEpoch();
}

// Lets queued work (store notifications) run; no waiting on time.
inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// A presentation timer the test fires by hand.
struct ManualTimer : knowledge::StepTimer {
  struct State {
    int ms = 0;
    int starts = 0;
    bool running = false;
    std::function<void()> fired;
  };
  std::shared_ptr<State> s = std::make_shared<State>();
  void start(int ms, std::function<void()> fired) override {
    s->ms = ms;
    ++s->starts;
    s->running = true;
    s->fired = std::move(fired);
  }
  void stop() override { s->running = false; }
};

struct CanvasFixture {
  Store store;
  FakeHost host;
  HostBridge bridge{"main", &host};
  std::unique_ptr<MainRoot> root;
  knowledge::CanvasRoot* canvas = nullptr;
  // Stored values to start from, written before the root reads them.
  explicit CanvasFixture(std::function<void(Store&)> seed = {}) {
    if (seed) seed(store);
    root = std::make_unique<MainRoot>(store, &bridge, false);
    canvas = knowledge::attachCanvas(root.get());
  }
  knowledge::BoardPageModel* boards() const { return canvas->boards(); }
  knowledge::WorkflowPageModel* workflows() const { return canvas->workflows(); }
  Json stored(const char* key) {
    SharedJson v = store.value(key);
    return v ? *v : Json(nullptr);
  }
};

}  // namespace lunobe::test
