#pragma once
// The persistent key-value store shared by every window of the process.
//
// Values live in memory as shared immutable JSON; their text is made only when
// needed (on the writer thread, or for a raw read). A background thread commits
// writes to one SQLite file within about 100 ms, and synchronously on flush().
// A write notifies every other subscriber of the key on a later turn of the
// event loop (never re-entrantly); an equal value notifies nobody.
//
// A commit that fails (a full disk, a read-only folder, a lock held by another
// program) keeps its writes pending and is tried again, less and less often;
// until one succeeds the store reports that it is not writable. A long list
// is kept in the file one row per element, so changing one element writes one
// row, not the whole list; readers still see the list as one JSON text, or
// read it as records (see record_list.h): a list of records written again
// with one record changed costs a pass over pointers, here and on the disk.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "json.h"
#include "record_list.h"

namespace lunobe {

using SharedJson = std::shared_ptr<const Json>;

class StoreWriter;

class Store : public QObject {
  Q_OBJECT
 public:
  // A store that is not backed by a file (tests, host-less runs).
  explicit Store(QObject* parent = nullptr);
  ~Store() override;

  // Opens (or creates) the database file and loads every key. A file that
  // SQLite finds is not a database, or corrupt, is moved aside under a dated
  // name and a fresh one is started; `movedAside` then holds the new name of
  // the old file. A file that another program keeps locked is waited for (see
  // setOpenWait), then, like any other failure, left as it is: the store then
  // works in memory, reports that it is not writable and returns false.
  bool open(const QString& path, QString* movedAside = nullptr, QString* error = nullptr);
  QString path() const { return path_; }
  // How long open() waits for a file locked by another program (default 10 s).
  void setOpenWait(int ms) { openWaitMs_ = ms; }

  // Wall-clock time (ms since the epoch) of the last commit the file held
  // when it was opened; 0 for a new, lost or unopened file.
  qint64 lastCommitAtOpen() const { return lastCommitAtOpen_; }

  // False while the store cannot write its file (it cannot be opened, or
  // commits fail); `writeError` then says why.
  bool writable() const { return writable_; }
  QString writeError() const { return writeError_; }

  // The value of a key: nothing when absent, empty or not JSON.
  SharedJson value(const std::string& key);
  // The value of a list key as records: nothing when absent, empty, not JSON
  // or not a list. An element of a list kept as rows that is not JSON is
  // left out (the rest of the list still reads).
  SharedRecords records(const std::string& key);
  // The stored text of a key, when it exists.
  std::optional<std::string> text(const std::string& key);
  bool contains(const std::string& key) const;

  // Writes a value. `origin` identifies the writing window, which is not
  // notified. When the caller knows the value differs from `replacing` and
  // that is the key's value now (the one it followed), the comparison with
  // the current value is skipped.
  void write(const std::string& key, SharedJson value, const void* origin, const SharedJson& replacing = nullptr);
  void write(const std::string& key, Json value, const void* origin) {
    write(key, std::make_shared<const Json>(std::move(value)), origin);
  }
  // Writes a list of records; `replacing` as above.
  void writeRecords(const std::string& key, SharedRecords value, const void* origin,
                    const SharedRecords& replacing = nullptr);
  // Writes raw text as it is (any text; readers treat non-JSON as nothing).
  void writeText(const std::string& key, std::string text, const void* origin);
  void remove(const std::string& key, const void* origin);

  // Subscribers receive the key's current value (nothing when removed).
  using Listener = std::function<void(const SharedJson&)>;
  int subscribe(const std::string& key, const void* origin, Listener listener);
  // ...or its records (nothing when removed or not a list).
  using RecordsListener = std::function<void(const SharedRecords&)>;
  int subscribeRecords(const std::string& key, const void* origin, RecordsListener listener);
  void unsubscribe(int id);

  // Commits every write so far, waiting at most `timeoutMs`; true when they
  // all reached the disk.
  bool flush(int timeoutMs = 5000);

  // Every key and its text (for tests and tools).
  std::vector<std::pair<std::string, std::string>> dump();

  // The process-wide store the app opens at start.
  static Store& shared();

 signals:
  // A storage failure, logged; the store keeps working in memory.
  void failed(const QString& message);
  // writable() or writeError() changed.
  void healthChanged();

 private:
  struct Entry {
    SharedJson value;                        // parsed value, when known
    SharedRecords records;                   // the same as records, when known
    std::shared_ptr<const std::string> raw;  // text as loaded or written raw
    // The elements' texts of a list loaded from rows, until it is parsed.
    std::shared_ptr<const std::vector<std::string>> rows;
    bool parseTried = false;
  };
  struct Subscription {
    std::string key;
    const void* origin;
    Listener listener;
    RecordsListener recordsListener;
  };
  // The key's entry, its text parsed; a list kept as rows is read as records or as one value.
  Entry* parsed(const std::string& key, bool asRecords);
  // Makes a value (or records) the key's, stores it and tells the others.
  void store(const std::string& key, SharedJson value, SharedRecords records, const void* origin);
  void notify(const std::string& key, const void* origin);
  void deliver();
  void persist(const std::string& key, const Entry* entry);
  void setHealth(bool writable, const QString& error);

  QString path_;
  int openWaitMs_ = 10000;
  qint64 lastCommitAtOpen_ = 0;
  bool writable_ = true;
  QString writeError_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<int, Subscription> subs_;
  std::unordered_map<std::string, std::vector<int>> subsByKey_;
  std::vector<int> pending_;  // subscriptions to notify on the next turn
  bool deliveryPosted_ = false;
  bool delivering_ = false;
  int nextSub_ = 1;
  std::unique_ptr<StoreWriter> writer_;
};

// Drops a value; when it is the last holder of a large value, the value is
// freed on a background thread (freeing ten thousand records takes
// milliseconds the UI thread should not spend).
void releaseValue(SharedJson value);
void releaseRecords(SharedRecords value);

// readStored: the parsed value of the key, or the fallback when the key is
// absent, empty or not JSON. A stored null is returned as null.
Json readStored(Store& store, const std::string& key, const Json& fallback);

}  // namespace lunobe
