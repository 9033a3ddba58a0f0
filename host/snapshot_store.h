#pragma once
// The host's snapshot file "state.json": the view's text, kept byte for byte.
// The file work runs on one background thread, in the order it was asked for,
// and every answer comes back on the thread that owns the store.
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <optional>
#include <string>

#include "host_api.h"

namespace lunobe {

inline constexpr const char* kSnapshotFileName = "state.json";
inline constexpr const char* kSnapshotTempName = "state.json.tmp";

// The file work itself, synchronous. `dir` empty means the data folder could
// not be determined. Only a regular "state.json" is read; one that cannot be
// read, is not UTF-8 or not JSON is kept aside under a dated name (and the
// answer, an error, says so); one that is JSON but not wholly usable is
// answered and kept aside as well. The answer carries the file's time.
HostResult loadSnapshotFile(const QString& dir);
// `takenAtMs`: when the snapshot's values were taken; the file's time is set to it.
HostResult saveSnapshotFile(const QString& dir, const std::string& text, std::optional<qint64> takenAtMs = {});

class SnapshotStore : public QObject {
  Q_OBJECT
 public:
  explicit SnapshotStore(QString dir, QObject* parent = nullptr);
  ~SnapshotStore() override;  // finishes the file work already asked for

  QString dir() const { return dir_; }
  void load(HostCallback done);
  void save(std::string text, std::optional<qint64> takenAtMs, HostCallback done);
  void save(std::string text, HostCallback done) { save(std::move(text), std::nullopt, std::move(done)); }
  // Blocks until every load and save asked for so far has touched the disk,
  // at most `timeoutMs` (-1: no bound); false when they had not.
  bool waitForIdle(int timeoutMs = -1);

 private:
  void post(std::function<HostResult()> work, HostCallback done);

  QString dir_;
  QThreadPool worker_;
};

}  // namespace lunobe
