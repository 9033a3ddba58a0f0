/*
 * Stands in for the real host by recording each command and serving load_state and save_state from
 * public fields that a test sets up or reads. A save replaces the text and time that the next load
 * returns, so a round trip needs no file. State changes inside invoke, while its callback waits
 * for the event loop.
 */
#pragma once
// An in-memory host for tests: commands answer on a later turn of the event loop.
#include <QTimer>

#include <optional>
#include <vector>

#include "host_api.h"

namespace lunobe::test {

class FakeHost : public HostApi {
 public:
  std::optional<std::string> state;  // "state.json", when present
  qint64 stateTime = 0;              // the file's time load_state reports
  QString loadError;                 // makes load_state fail
  QString saveError;                 // makes save_state fail
  qint64 lastTakenAt = 0;            // save_state's takenAt
  std::vector<std::pair<QString, Json>> calls;
  int saves = 0;

  void invoke(const QString& command, Json args, HostCallback done) override {
    calls.emplace_back(command, args);
    HostResult r = HostResult::success();
    if (command == "load_state") {
      // Tested with isNull, so an empty but non-null text still makes the load fail.
      if (!loadError.isNull())
        r = HostResult::failure(loadError);
      else if (state)
        r = HostResult::success(*state);
      // Set on failure and with no stored state too.
      r.modifiedMs = stateTime;
    } else if (command == "save_state") {
      if (!saveError.isNull()) {
        r = HostResult::failure(saveError);
      } else {
        state = args["state"].get<std::string>();
        lastTakenAt = args.value("takenAt", qint64(0));
        stateTime = lastTakenAt;
        ++saves;
      }
    }
    // Captures copies, so a save made before the callback runs cannot change this answer.
    QTimer::singleShot(0, [done, r] { done(r); });
  }
  int count(const QString& command) const {
    int n = 0;
    for (auto& c : calls) n += c.first == command;
    return n;
  }
  void startWindowDrag(const QString&) override {}
  void setWindowSize(const QString&, int, int) override {}
  bool isFullScreen(const QString&) override { return false; }
  void setFullScreen(const QString&, bool) override {}
  void pickFiles(const QString&, const QString&, const QStringList&, std::function<void(QStringList)> done) override {
    // Answers at once with no files, unlike invoke.
    done({});
  }
  QString fileAddress(const QString&) override { return {}; }
};

}  // namespace lunobe::test
