/*
 * Keeps key-value pairs in memory and copies each change to an SQLite table on a background
 * thread. open() loads every row as text, and value() parses a row when it is first asked for. A
 * write changes the map at once, hands the key to the writer and queues the listeners, which run
 * on a later turn of the event loop. The map and the subscriptions have no lock, so they belong to
 * one thread; only the writer's queue is shared. Without a successful open(), changes stay in
 * memory.
 */
#include "store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lunobe {

// The thread that owns the SQLite connection. The UI thread hands it the latest
// value of each changed key; it serialises and commits them in one transaction.
class StoreWriter {
 public:
  // When raw is set it wins over value. For a job that is not a removal, one of the two must be
  // set, since commit() dereferences value when raw is null.
  struct Job {
    SharedJson value;                        // serialise this...
    std::shared_ptr<const std::string> raw;  // ...or write this text
    bool remove = false;
  };

  // Takes over the connection, which the destructor closes.
  explicit StoreWriter(sqlite3* db) : db_(db), thread_([this] { run(); }) {}

  // Stopping does not drop work: run() leaves its loop only once pending_ is empty. The connection
  // is closed after the join because the thread finalises its statements on the way out.
  ~StoreWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    flushWake_.notify_all();
    thread_.join();
    sqlite3_close_v2(db_);
  }

  // A later job for the same key replaces the waiting one, so only the newest value is written.
  // queued_ still counts every call.
  void put(const std::string& key, Job job) {
    bool wasIdle;
    {
      std::lock_guard lock(mutex_);
      wasIdle = pending_.empty();
      pending_[key] = std::move(job);
      ++queued_;
    }
    // Only the first write of a batch wakes the thread; the rest just join it.
    if (wasIdle) wake_.notify_all();
  }

  // Blocks until everything put before this call has been through a commit, and cuts the gathering
  // pause short. It waits for the attempt, not for success; failures go to onError.
  void flush() {
    std::unique_lock lock(mutex_);
    uint64_t target = queued_;
    flushRequested_ = true;
    wake_.notify_all();
    flushWake_.notify_all();
    done_.wait(lock, [&] { return committed_ >= target || stop_; });
  }

  // Called on the writer thread, so the handler must pass its work on to the owner's thread. Set
  // it before the first put().
  std::function<void(QString)> onError;

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
      if (pending_.empty() && stop_) break;
      // Gather whatever else arrives shortly, so a burst becomes one commit.
      if (!stop_ && !flushRequested_)
        flushWake_.wait_for(lock, std::chrono::milliseconds(40), [&] { return stop_ || flushRequested_; });
      // Taking the batch, the count and the flush flag under one lock keeps them consistent. Three
      // puts to one key give one row but raise upTo by 3, which is what flush() compares with. A
      // flush that arrives during the commit sets the flag again for the next batch.
      auto batch = std::move(pending_);
      pending_.clear();
      uint64_t upTo = queued_;
      flushRequested_ = false;
      // The lock is released during disk work so that put() never waits for SQLite.
      lock.unlock();
      commit(batch);
      lock.lock();
      committed_ = upTo;
      done_.notify_all();
    }
    if (put_) sqlite3_finalize(put_);
    if (del_) sqlite3_finalize(del_);
    put_ = del_ = nullptr;
    committed_ = queued_;
    done_.notify_all();
  }

  void commit(std::unordered_map<std::string, Job>& batch) {
    if (!db_) return;
    auto fail = [&](const char* what) {
      if (onError) onError(QString::fromUtf8(what) + ": " + QString::fromUtf8(sqlite3_errmsg(db_)));
    };
    // Takes the write lock at the start, so a busy database shows up here and not halfway through
    // the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (!put_) sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put_, nullptr);
    if (!del_) sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &del_, nullptr);
    // Lives outside the loop because SQLITE_STATIC makes SQLite keep the pointer without copying;
    // the text must last until the bindings are cleared.
    std::string text;
    for (auto& [key, job] : batch) {
      sqlite3_stmt* st = job.remove ? del_ : put_;
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!job.remove) {
        const std::string* t = job.raw.get();
        if (!t) {
          text = stringify(*job.value);
          t = &text;
        }
        sqlite3_bind_text(st, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      }
      if (sqlite3_step(st) != SQLITE_DONE) fail("write");
      sqlite3_clear_bindings(st);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("commit");
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  sqlite3* db_;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_, flushWake_, done_;
  std::unordered_map<std::string, Job> pending_;
  uint64_t queued_ = 0, committed_ = 0;
  bool flushRequested_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace lunobe

namespace lunobe {
namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// Opens the file and reads every row; any failure means the file is not a usable store.
bool openAndLoad(const QString& path, sqlite3** out,
                 std::vector<std::pair<std::string, std::string>>& rows, QString& error) {
  sqlite3* db = nullptr;
  QByteArray p = QFile::encodeName(path);
  // NOMUTEX leaves out SQLite's own locking, so only one thread may use the connection at a time:
  // this one while loading, then the writer.
  int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // The message is read before closing because it belongs to the connection. SQLite can hand back
  // a connection even when opening fails, so it is closed here too.
  auto bail = [&](const char* what) {
    error = QString::fromUtf8(what) + ": " + (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
    if (db) sqlite3_close_v2(db);
    return false;
  };
  if (rc != SQLITE_OK) return bail("open");
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return bail("wal");
  // The result is not checked, as this only sets how often SQLite syncs and the store works
  // without it.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return bail("schema");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) return bail("select");
  for (;;) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(st);
      return bail("read");
    }
    auto col = [&](int i) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      // The length comes from SQLite, so a value with a zero byte inside is not cut short.
      return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
    };
    rows.emplace_back(col(0), col(1));
  }
  sqlite3_finalize(st);
  *out = db;
  return true;
}

}  // namespace

Store::Store(QObject* parent) : QObject(parent) {}

// Ends the writer while the rest of the store still exists, because its error handler uses this
// object.
Store::~Store() { writer_.reset(); }

// This object is never deleted, so its destructor does not write out the last changes at exit.
// Call flush() when they must be on disk.
Store& Store::shared() {
  static Store* s = new Store();
  return *s;
}

bool Store::open(const QString& path, QString* movedAside, QString* error) {
  // Writes out and closes an earlier connection before the file is opened again.
  writer_.reset();
  path_ = path;
  QDir().mkpath(QFileInfo(path).absolutePath());
  sqlite3* db = nullptr;
  std::vector<std::pair<std::string, std::string>> rows;
  QString err;
  if (!openAndLoad(path, &db, rows, err)) {
    // Keep the unreadable file for the user, start a fresh one.
    QString aside = path + ".broken-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    qWarning().noquote() << "store could not be opened:" << err << "- moved aside to" << aside;
    QFile::remove(aside);
    bool moved = QFile::rename(path, aside);
    // The WAL and shared-memory files belong to the old database and must not be left beside the
    // fresh one.
    QFile::rename(path + "-wal", aside + "-wal");
    QFile::rename(path + "-shm", aside + "-shm");
    // If renaming fails, the file is deleted to make room, and movedAside is then empty.
    if (!moved) QFile::remove(path);
    if (movedAside) *movedAside = moved ? aside : QString();
    // A failed read may have left some rows behind.
    rows.clear();
    if (!openAndLoad(path, &db, rows, err)) {
      if (error) *error = err;
      emit failed(err);
      return false;
    }
  }
  for (auto& [k, v] : rows) {
    Entry e;
    e.raw = std::make_shared<const std::string>(std::move(v));
    entries_[k] = std::move(e);
  }
  writer_ = std::make_unique<StoreWriter>(db);
  writer_->onError = [this](QString m) {
    qWarning().noquote() << "store write failed:" << m;
    // The queued call moves the signal from the writer thread to the thread this object lives on.
    QMetaObject::invokeMethod(this, [this, m] { emit failed(m); }, Qt::QueuedConnection);
  };
  return true;
}

// Returns null both for a missing key and for text that does not parse. parseTried keeps bad text
// from being parsed again on each call. The raw text stays, so text() can still return it exactly
// as stored.
SharedJson Store::value(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (!e.value && !e.parseTried) {
    e.parseTried = true;
    if (e.raw && !e.raw->empty()) {
      if (auto parsed = tryParse(*e.raw)) e.value = std::make_shared<const Json>(std::move(*parsed));
    }
  }
  return e.value;
}

std::optional<std::string> Store::text(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (it->second.raw) return *it->second.raw;
  if (it->second.value) return stringify(*it->second.value);
  return std::string();
}

bool Store::contains(const std::string& key) const { return entries_.count(key) > 0; }

// A null entry means the key was removed.
void Store::persist(const std::string& key, const Entry* entry) {
  if (!writer_) return;
  StoreWriter::Job job;
  if (!entry) {
    job.remove = true;
  } else {
    job.value = entry->value;
    job.raw = entry->raw;
  }
  writer_->put(key, std::move(job));
}

void Store::write(const std::string& key, SharedJson value, const void* origin) {
  // A null pointer is stored as JSON null; it does not remove the key.
  if (!value) value = std::make_shared<const Json>(nullptr);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // Null when the stored text does not parse, and then the new value is always written.
    SharedJson old = this->value(key);
    // Equal values serialise to the same text: nothing to store, nobody to tell.
    if (old && (old == value || *old == *value)) return;
  }
  Entry& e = entries_[key];
  e.value = std::move(value);
  e.raw.reset();
  e.parseTried = true;
  persist(key, &e);
  notify(key, origin);
}

void Store::writeText(const std::string& key, std::string text, const void* origin) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    auto current = this->text(key);
    if (current && *current == text) return;
  }
  Entry& e = entries_[key];
  e.raw = std::make_shared<const std::string>(std::move(text));
  // Dropping the parsed value and clearing parseTried makes the next value() call read the new
  // text.
  e.value.reset();
  e.parseTried = false;
  persist(key, &e);
  notify(key, origin);
}

void Store::remove(const std::string& key, const void* origin) {
  if (entries_.erase(key) == 0) return;
  persist(key, nullptr);
  notify(key, origin);
}

int Store::subscribe(const std::string& key, const void* origin, Listener listener) {
  int id = nextSub_++;
  subs_[id] = Subscription{key, origin, std::move(listener)};
  subsByKey_[key].push_back(id);
  return id;
}

// The id may still wait in pending_; deliver() skips ids it no longer finds.
void Store::unsubscribe(int id) {
  auto it = subs_.find(id);
  if (it == subs_.end()) return;
  auto& list = subsByKey_[it->second.key];
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  subs_.erase(it);
}

// Skips subscribers with the writer's own origin; two null origins count as equal. If subscriber 1
// has origin A and 2 has B, a write from A queues 2, and a following write from B adds 1. Each id
// waits once, and one posted call serves them all.
void Store::notify(const std::string& key, const void* origin) {
  auto it = subsByKey_.find(key);
  if (it == subsByKey_.end()) return;
  for (int id : it->second) {
    if (subs_[id].origin == origin) continue;
    if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
  }
  if (!pending_.empty() && !deliveryPosted_) {
    deliveryPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
  }
}

void Store::deliver() {
  // Cleared before the listeners run, so a write made by one of them can post the next delivery.
  deliveryPosted_ = false;
  // Writes made by listeners are delivered on a later turn, never from here.
  std::vector<int> batch;
  batch.swap(pending_);
  for (int id : batch) {
    // Looked up anew each time because an earlier listener may have unsubscribed this one.
    auto it = subs_.find(id);
    if (it == subs_.end()) continue;
    // The value as it is now: several writes between two turns arrive as one.
    std::string key = it->second.key;
    SharedJson current = contains(key) ? value(key) : nullptr;
    // A copy, so the listener can unsubscribe itself while it runs.
    Listener l = it->second.listener;
    l(current);
  }
}

void Store::flush() {
  if (writer_) writer_->flush();
}

std::vector<std::pair<std::string, std::string>> Store::dump() {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& [k, e] : entries_) out.emplace_back(k, *text(k));
  std::sort(out.begin(), out.end());
  return out;
}

// The fallback also covers text that does not parse, but a stored JSON null is returned as null.
Json readStored(Store& store, const std::string& key, const Json& fallback) {
  SharedJson v = store.value(key);
  if (!v) return fallback;
  return *v;
}

}  // namespace lunobe
