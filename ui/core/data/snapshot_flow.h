#pragma once
// The main window's snapshot flow: it loads "state.json" once at start, lets
// it replace the areas when it holds the newest committed state, and from
// then on sends a snapshot to the host after changes, at quit, and again
// after a save that failed.
//
// Start rule: the snapshot replaces the areas only when its file is at least
// as new as the store's last commit (a snapshot is written with the time its
// values were taken; a file copied in by hand is newer still). Otherwise the
// store holds changes the snapshot never saw: the store's areas stand and a
// snapshot is written at once.
//
// Saving: 500 ms after the last change, but never later than 2 s after the
// first change of a burst.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>

#include "host_bridge.h"
#include "snapshot.h"
#include "store.h"

namespace lunobe {

class SnapshotFlow : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    std::function<AreaValues()> values;  // the thirteen areas now
    // The load rules over a loaded snapshot, on the flow's own thread.
    std::function<PreparedAreas(const Json& snapshot)> prepare;
    // Replaces the areas; `atStart` are the areas as loading began (an area
    // changed since then holds a change of this run, newer than the file).
    std::function<void(PreparedAreas, const AreaValues& atStart)> apply;
  };
  SnapshotFlow(Store& store, HostBridge* bridge, Parts parts, QObject* parent = nullptr);
  ~SnapshotFlow() override;

  static constexpr int kDelayMs = 500;
  static constexpr int kBurstCapMs = 2000;

  // Loads the snapshot and applies it by the start rule; `loaded` runs once
  // loading is over, whatever its outcome, and saving starts from then. The
  // text is read and made ready off the UI thread, which meanwhile goes on
  // showing the areas as the store holds them.
  void start(std::function<void()> loaded);
  bool loaded() const { return loaded_; }

  // An area changed: a save follows (see above).
  void changed();
  // Takes the areas now and sends their snapshot to the host.
  void saveNow();
  // At quit: the latest snapshot goes to the host within the deadline.
  void finish(QDeadlineTimer deadline);
  // Waits for snapshot texts still being built; false when time ran out.
  bool waitForWork(int timeoutMs = -1);

  // The last snapshot the host answered for could not be written.
  bool failing() const { return failing_; }
  QString error() const { return error_; }

 signals:
  // The host answered a save (written or not).
  void saved();
  void healthChanged();

 private:
  void answered(quint64 seq, const HostResult& r);
  void finishLoading(bool saveAtOnce);
  void send(AreaValues values, qint64 takenAt);

  Store& store_;
  QPointer<HostBridge> bridge_;
  Parts parts_;
  std::function<void()> loadedCallback_;
  bool loaded_ = false;
  bool failing_ = false;
  QString error_;
  QTimer timer_;
  QElapsedTimer burst_;
  QTimer retry_;
  int retryMs_ = 1000;
  quint64 sent_ = 0;      // saves handed to the pool
  quint64 answered_ = 0;  // the newest save the host answered
  quint64 quitSeq_ = 0;   // the save made at quit
  QThreadPool pool_;
  int quitHook_ = 0;
};

}  // namespace lunobe
