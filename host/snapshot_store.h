#pragma once
// The host's snapshot file "state.json": the view's text, kept byte for byte.
// The file work runs on one background thread, in the order it was asked for,
// and every answer comes back on the thread that owns the store.
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <string>

#include "host_api.h"

namespace lunobe {

inline constexpr const char* kSnapshotFileName = "state.json";
inline constexpr const char* kSnapshotTempName = "state.json.tmp";

// The file work itself, synchronous. `dir` empty means the data folder could
// not be determined.
HostResult loadSnapshotFile(const QString& dir);
HostResult saveSnapshotFile(const QString& dir, const std::string& text);

class SnapshotStore : public QObject {
  Q_OBJECT
 public:
  explicit SnapshotStore(QString dir, QObject* parent = nullptr);
  ~SnapshotStore() override;  // finishes the file work already asked for

  QString dir() const { return dir_; }
  void load(HostCallback done);
  void save(std::string text, HostCallback done);
  // Blocks until every load and save asked for so far has touched the disk.
  void waitForIdle();

 private:
  void post(std::function<HostResult()> work, HostCallback done);

  QString dir_;
  QThreadPool worker_;
};

}  // namespace lunobe
