#include "store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <sqlite3.h>

#include "background_release.h"
#include "parts.h"
#include "regular_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lunobe {
namespace {

// Lists at least this long are kept one row per element.
constexpr size_t kRowsFrom = 32;
// ...and so are shorter lists whose whole text was at least this large.
constexpr size_t kRowsFromBytes = 256 * 1024;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS rows (key TEXT NOT NULL, id INTEGER NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (key, id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QString sqliteError(sqlite3* db, const char* what) {
  return QString::fromUtf8(what) + QStringLiteral(": ") + (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
}

// A list kept as rows: the row ids in list order, and what the rows hold.
struct ListRows {
  std::vector<int64_t> ids;
  SharedJson value;       // the list as last committed...
  SharedRecords records;  // ...or its records...
  std::shared_ptr<const std::vector<std::string>> texts;  // ...or, until the first write, its rows' texts
};

// The compact text of a list of records.
void appendStringifiedRecords(std::string& out, const RecordList& list) {
  out += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    list[i].appendStringified(out);
  }
  out += ']';
}

std::string joinIds(const std::vector<int64_t>& ids) {
  std::string out;
  out.reserve(ids.size() * 8);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(ids[i]);
  }
  return out;
}

bool hasKindColumn(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      if (name && std::strcmp(name, "kind") == 0) found = true;
    }
  }
  sqlite3_finalize(st);
  return found;
}

std::vector<int64_t> splitIds(const std::string& text) {
  std::vector<int64_t> ids;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    int64_t v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) break;
    ids.push_back(v);
    p = r.ptr;
    if (p < end && *p == ',') ++p;
  }
  return ids;
}

}  // namespace

// The thread that owns the SQLite connection. The UI thread hands it the latest
// value of each changed key; it serialises and commits them in one transaction.
class StoreWriter {
 public:
  struct Job {
    SharedJson value;                        // serialise this...
    SharedRecords records;                   // ...or these...
    std::shared_ptr<const std::string> raw;  // ...or write this text
    bool remove = false;
  };

  StoreWriter(sqlite3* db, std::unordered_map<std::string, ListRows> lists)
      : db_(db), lists_(std::move(lists)), thread_([this] { run(); }) {}

  ~StoreWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (sqlite3_stmt* st : statements_)
      if (st) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
  }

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

  bool flush(int timeoutMs) {
    std::unique_lock lock(mutex_);
    uint64_t target = queued_;
    flushRequested_ = true;
    wake_.notify_all();
    return done_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [&] {
      return committed_ >= target || stopped_;
    }) && committed_ >= target;
  }

  // The rows of a list loaded from the file hold this list (read from them,
  // every one), as one value or as records: the rows' texts need not be
  // kept to compare with.
  struct Known {
    SharedJson value;
    SharedRecords records;
    size_t size() const { return records ? records->size() : value->size(); }
  };
  void knowRows(const std::string& key, Known known) {
    {
      std::lock_guard lock(mutex_);
      known_[key] = std::move(known);
    }
    wake_.notify_all();
  }

  // Called on the writer thread after each attempt: true when it committed.
  std::function<void(bool ok, QString error)> onResult;

 private:
  void run() {
    std::unique_lock lock(mutex_);
    int failures = 0;
    for (;;) {
      if (failures == 0) {
        wake_.wait(lock, [&] { return stop_ || !pending_.empty() || !known_.empty(); });
      } else {
        // After a failure: try again later, sooner when a flush asks.
        auto backOff = std::chrono::milliseconds(std::min(5000, 100 << std::min(failures, 6)));
        wake_.wait_for(lock, backOff, [&] { return stop_ || flushRequested_; });
      }
      if (!known_.empty()) {
        auto known = std::move(known_);
        known_.clear();
        lock.unlock();
        learn(known);
        lock.lock();
      }
      if (pending_.empty() && stop_) break;
      if (pending_.empty()) continue;
      // Gather whatever else arrives shortly, so a burst becomes one commit.
      if (!stop_ && !flushRequested_ && failures == 0)
        wake_.wait_for(lock, std::chrono::milliseconds(40), [&] { return stop_ || flushRequested_; });
      auto batch = std::move(pending_);
      pending_.clear();
      const uint64_t upTo = queued_;
      const bool last = stop_;
      flushRequested_ = false;
      // Every write in the batch was made before this moment.
      const qint64 at = nowMs() + 1;
      lock.unlock();
      QString error;
      const bool ok = commit(batch, at, &error);
      if (onResult && (ok != reportedOk_ || error != reportedError_)) {
        reportedOk_ = ok;
        reportedError_ = error;
        onResult(ok, error);
      }
      lock.lock();
      if (ok) {
        failures = 0;
        committed_ = std::max(committed_, upTo);
        done_.notify_all();
      } else {
        ++failures;
        // Nothing of a failed batch is lost: what was not written again since goes back.
        for (auto& [key, job] : batch) pending_.try_emplace(key, std::move(job));
        if (last) break;
      }
    }
    stopped_ = true;
    done_.notify_all();
  }

  void learn(std::unordered_map<std::string, Known>& known) {
    for (auto& [key, list] : known) {
      auto it = lists_.find(key);
      // Rows written since hold something else, and know what.
      if (it == lists_.end() || !it->second.texts || it->second.texts->size() != list.size()) continue;
      it->second.value = std::move(list.value);
      it->second.records = std::move(list.records);
      it->second.texts.reset();
    }
  }

  sqlite3_stmt* statement(int which, const char* sql) {
    if (!statements_[which]) sqlite3_prepare_v2(db_, sql, -1, &statements_[which], nullptr);
    sqlite3_stmt* st = statements_[which];
    if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    return st;
  }

  static void bindText(sqlite3_stmt* st, int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }

  bool putWhole(const std::string& key, const std::string& text, int kind) {
    sqlite3_stmt* st = statement(0, "INSERT OR REPLACE INTO kv(key, value, kind) VALUES(?1, ?2, ?3)");
    if (!st) return false;
    bindText(st, 1, key);
    bindText(st, 2, text);
    sqlite3_bind_int(st, 3, kind);
    return sqlite3_step(st) == SQLITE_DONE;
  }
  bool removeKey(const std::string& key) {
    sqlite3_stmt* st = statement(1, "DELETE FROM kv WHERE key = ?1");
    if (!st) return false;
    bindText(st, 1, key);
    return sqlite3_step(st) == SQLITE_DONE && removeRows(key);
  }
  bool removeRows(const std::string& key) {
    sqlite3_stmt* st = statement(2, "DELETE FROM rows WHERE key = ?1");
    if (!st) return false;
    bindText(st, 1, key);
    return sqlite3_step(st) == SQLITE_DONE;
  }
  bool putRow(const std::string& key, int64_t id, const std::string& text) {
    sqlite3_stmt* st = statement(3, "INSERT OR REPLACE INTO rows(key, id, value) VALUES(?1, ?2, ?3)");
    if (!st) return false;
    bindText(st, 1, key);
    sqlite3_bind_int64(st, 2, id);
    bindText(st, 3, text);
    return sqlite3_step(st) == SQLITE_DONE;
  }
  bool removeRow(const std::string& key, int64_t id) {
    sqlite3_stmt* st = statement(4, "DELETE FROM rows WHERE key = ?1 AND id = ?2");
    if (!st) return false;
    bindText(st, 1, key);
    sqlite3_bind_int64(st, 2, id);
    return sqlite3_step(st) == SQLITE_DONE;
  }
  bool putMeta(const char* name, qint64 value) {
    sqlite3_stmt* st = statement(5, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
    if (!st) return false;
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, value);
    return sqlite3_step(st) == SQLITE_DONE;
  }

  // Writes a list as rows: only the elements that differ from what the rows
  // hold. `next` is what the key's rows hold once the transaction commits.
  bool putList(const std::string& key, const SharedJson& value, const SharedRecords& records, ListRows* next) {
    const size_t m = records ? records->size() : value->size();
    auto appendElement = [&](std::string& out, size_t j) {
      if (records)
        (*records)[j].appendStringified(out);
      else
        appendStringified(out, (*value)[j]);
    };
    auto found = lists_.find(key);
    next->value = value;
    next->records = records;
    if (found == lists_.end()) {
      // Not rows yet: the key's old form goes, every element becomes a row.
      if (!removeRows(key)) return false;
      next->ids.resize(m);
      std::string text;
      for (size_t i = 0; i < m; ++i) {
        next->ids[i] = int64_t(i);
        text.clear();
        appendElement(text, i);
        if (!putRow(key, int64_t(i), text)) return false;
      }
      return putWhole(key, joinIds(next->ids), 1);
    }
    const ListRows& old = found->second;
    const size_t n = old.ids.size();
    std::string scratch;
    auto same = [&](size_t i, size_t j) {
      if (old.records && records) {
        // Versions of one list share the records they have in common.
        const Record& a = old.records->record(i);
        const Record& b = records->record(j);
        return a == b || *a == *b;
      }
      if (old.records && !records) return (*old.records)[i].equals((*value)[j]);
      if (old.value && records) return (*records)[j].equals((*old.value)[i]);
      if (old.value) return (*old.value)[i] == (*value)[j];
      scratch.clear();
      appendElement(scratch, j);
      return (*old.texts)[i] == scratch;
    };
    // The changed run lies between the common start and the common end.
    size_t p = 0;
    while (p < n && p < m && same(p, p)) ++p;
    size_t s = 0;
    while (s < n - p && s < m - p && same(n - 1 - s, m - 1 - s)) ++s;
    int64_t nextId = 0;
    for (int64_t id : old.ids) nextId = std::max(nextId, id + 1);
    next->ids.assign(old.ids.begin(), old.ids.begin() + long(p));
    const size_t oldMid = n - s - p, newMid = m - s - p;
    std::string text;
    for (size_t k = 0; k < newMid; ++k) {
      const size_t j = p + k;
      // Changed elements keep their rows; extra ones get new rows.
      const bool reuse = k < oldMid;
      if (reuse && same(p + k, j)) {
        next->ids.push_back(old.ids[p + k]);
        continue;
      }
      const int64_t id = reuse ? old.ids[p + k] : nextId++;
      text.clear();
      appendElement(text, j);
      if (!putRow(key, id, text)) return false;
      next->ids.push_back(id);
    }
    for (size_t k = newMid; k < oldMid; ++k)
      if (!removeRow(key, old.ids[p + k])) return false;
    next->ids.insert(next->ids.end(), old.ids.end() - long(s), old.ids.end());
    if (next->ids != old.ids && !putWhole(key, joinIds(next->ids), 1)) return false;
    return true;
  }

  // The tables, brought up to date once; a file opened while another program
  // held it may not have been.
  bool ensureSchema() {
    if (schemaReady_) return true;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (!hasKindColumn(db_) && sqlite3_exec(db_, "ALTER TABLE kv ADD COLUMN kind INTEGER NOT NULL DEFAULT 0", nullptr,
                                            nullptr, nullptr) != SQLITE_OK)
      return false;
    schemaReady_ = true;
    return true;
  }

  bool commit(std::unordered_map<std::string, Job>& batch, qint64 at, QString* error) {
    if (!db_) return false;
    if (!ensureSchema()) {
      *error = sqliteError(db_, "schema");
      return false;
    }
    auto fail = [&](const char* what) {
      *error = sqliteError(db_, what);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      *error = sqliteError(db_, "begin");
      return false;
    }
    std::unordered_map<std::string, ListRows> nowRows;
    std::vector<std::string> noLongerRows;
    std::unordered_map<std::string, size_t> sizes;
    std::string text;
    for (auto& [key, job] : batch) {
      if (job.remove) {
        if (!removeKey(key)) return fail("remove");
        noLongerRows.push_back(key);
        continue;
      }
      const Json* v = job.value.get();
      const RecordList* r = job.records.get();
      const bool list = !job.raw && (r || (v && v->is_array()));
      const size_t n = r ? r->size() : list ? v->size() : 0;
      const bool asRows =
          list && (n >= kRowsFrom || (n >= 2 && (lists_.count(key) || wholeSizes_[key] >= kRowsFromBytes)));
      if (asRows) {
        if (!putList(key, job.value, job.records, &nowRows[key])) return fail("write");
        continue;
      }
      const std::string* t = job.raw.get();
      if (!t) {
        text.clear();
        if (r)
          appendStringifiedRecords(text, *r);
        else
          appendStringified(text, *v);
        t = &text;
      }
      if (lists_.count(key) && !removeRows(key)) return fail("write");
      if (!putWhole(key, *t, 0)) return fail("write");
      noLongerRows.push_back(key);
      sizes[key] = t->size();
    }
    if (!putMeta("lastCommit", at)) return fail("write");
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    // Only what reached the file changes what the rows are known to hold.
    for (auto& key : noLongerRows) lists_.erase(key);
    for (auto& [key, rows] : nowRows) lists_[key] = std::move(rows);
    for (auto& [key, size] : sizes) wholeSizes_[key] = size;
    return true;
  }

  sqlite3* db_;
  std::unordered_map<std::string, ListRows> lists_;  // writer thread only
  std::unordered_map<std::string, size_t> wholeSizes_;
  std::array<sqlite3_stmt*, 6> statements_{};
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::unordered_map<std::string, Job> pending_;
  std::unordered_map<std::string, Known> known_;
  uint64_t queued_ = 0, committed_ = 0;
  bool flushRequested_ = false;
  bool stop_ = false;
  bool stopped_ = false;
  bool schemaReady_ = false;
  bool reportedOk_ = true;  // writer thread only
  QString reportedError_;
  std::thread thread_;  // last: starts once everything above exists
};

namespace {

enum class OpenResult { Ok, NotStore, Busy, Failed };

OpenResult classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenResult::NotStore;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenResult::Busy;
    default:
      return OpenResult::Failed;
  }
}

struct Loaded {
  sqlite3* db = nullptr;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::pair<std::string, std::shared_ptr<const std::vector<std::string>>>> listTexts;
  std::unordered_map<std::string, ListRows> lists;
  qint64 lastCommit = 0;
};

std::string columnText(sqlite3_stmt* st, int i) {
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

// Opens the file and reads every key. A file that cannot be written (read
// only, or its schema cannot be brought up to date) is still read.
OpenResult openAndLoad(const QString& path, int busyMs, Loaded& out, QString& error) {
  QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    error = QStringLiteral("open: not a regular file");
    return OpenResult::NotStore;
  }
  sqlite3* db = nullptr;
  QByteArray p = QFile::encodeName(path);
  int rc =
      sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto bail = [&](const char* what, int code) {
    error = sqliteError(db, what);
    if (db) sqlite3_close_v2(db);
    return classify(code);
  };
  if (rc != SQLITE_OK) return bail("open", rc);
  sqlite3_busy_timeout(db, std::clamp(busyMs, 50, 2000));
  // Reading first tells a file that is not a store, or is locked, from one that only cannot be written.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return bail("read", rc);
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && classify(rc) != OpenResult::Failed) return bail("wal", rc);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && classify(rc) != OpenResult::Failed) return bail("schema", rc);
  // Files from before lists were kept as rows have no kind column: every value is whole.
  bool kinds = hasKindColumn(db);
  if (!kinds && sqlite3_exec(db, "ALTER TABLE kv ADD COLUMN kind INTEGER NOT NULL DEFAULT 0", nullptr, nullptr,
                             nullptr) == SQLITE_OK)
    kinds = true;

  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, kinds ? "SELECT key, value, kind FROM kv" : "SELECT key, value, 0 FROM kv", -1, &st,
                          nullptr);
  if (rc != SQLITE_OK) return bail("select", rc);
  std::vector<std::pair<std::string, std::string>> listKeys;  // key, row order
  for (;;) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(st);
      return bail("read", rc);
    }
    if (sqlite3_column_int(st, 2) == 1)
      listKeys.emplace_back(columnText(st, 0), columnText(st, 1));
    else
      out.rows.emplace_back(columnText(st, 0), columnText(st, 1));
  }
  sqlite3_finalize(st);

  for (auto& [key, order] : listKeys) {
    // In the order of their ids, which is usually the list's own order too.
    rc = sqlite3_prepare_v2(db, "SELECT id, value FROM rows WHERE key = ?1 ORDER BY id", -1, &st, nullptr);
    if (rc != SQLITE_OK) return bail("select", rc);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::vector<std::pair<int64_t, std::string>> byId;
    for (;;) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_finalize(st);
        return bail("read", rc);
      }
      byId.emplace_back(sqlite3_column_int64(st, 0), columnText(st, 1));
    }
    sqlite3_finalize(st);
    ListRows list;
    auto texts = std::make_shared<std::vector<std::string>>();
    texts->reserve(byId.size());
    list.ids.reserve(byId.size());
    size_t next = 0;  // where the row after the last one found would be
    for (int64_t id : splitIds(order)) {
      auto it = next < byId.size() && byId[next].first == id
                    ? byId.begin() + std::ptrdiff_t(next)
                    : std::lower_bound(byId.begin(), byId.end(), id,
                                       [](const auto& row, int64_t v) { return row.first < v; });
      if (it == byId.end() || it->first != id) continue;  // an order naming a row that is not there
      next = size_t(it - byId.begin()) + 1;
      list.ids.push_back(id);
      texts->push_back(std::move(it->second));
    }
    list.texts = texts;
    out.listTexts.emplace_back(key, std::move(texts));
    out.lists.emplace(key, std::move(list));
  }

  if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'lastCommit'", -1, &st, nullptr) == SQLITE_OK) {
    if (sqlite3_step(st) == SQLITE_ROW) out.lastCommit = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  out.db = db;
  return OpenResult::Ok;
}

}  // namespace

namespace {

// The thread that frees large values nobody holds any more.
class Reaper {
 public:
  Reaper() : thread_([this] { run(); }) { thread_.detach(); }
  void take(std::shared_ptr<const void> v) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(v));
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      std::vector<std::shared_ptr<const void>> batch;
      batch.swap(queue_);
      lock.unlock();
      batch.clear();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<const void>> queue_;
  std::thread thread_;
};

// Whether freeing a value takes long enough to hand to the reaper: it holds
// 256 values or more anywhere inside (counted up to that, never further; a
// list of one board can hold a hundred thousand points).
bool large(const Json& v) {
  size_t budget = 256;
  std::vector<const Json*> open{&v};
  while (!open.empty()) {
    const Json* j = open.back();
    open.pop_back();
    if (!j->is_array() && !j->is_object()) continue;
    for (const Json& child : *j) {
      if (--budget == 0) return true;
      if (child.is_array() || child.is_object()) open.push_back(&child);
    }
  }
  return false;
}

}  // namespace

void releaseInBackground(std::shared_ptr<const void> value) {
  if (!value || value.use_count() > 1) return;
  // Made once and never destroyed: it may still be freeing while the process ends.
  static Reaper* reaper = new Reaper();
  reaper->take(std::move(value));
}

void releaseValue(SharedJson value) {
  if (!value || value.use_count() > 1 || !large(*value)) return;
  releaseInBackground(std::move(value));
}

void releaseRecords(SharedRecords value) {
  if (!value || value.use_count() > 1 || value->size() < 256) return;
  releaseInBackground(std::move(value));
}

Store::Store(QObject* parent) : QObject(parent) {}

Store::~Store() { writer_.reset(); }

Store& Store::shared() {
  static Store* s = new Store();
  return *s;
}

void Store::setHealth(bool writable, const QString& error) {
  if (writable == writable_ && error == writeError_) return;
  writable_ = writable;
  writeError_ = error;
  emit healthChanged();
}

bool Store::open(const QString& path, QString* movedAside, QString* error) {
  writer_.reset();
  path_ = path;
  lastCommitAtOpen_ = 0;
  if (movedAside) movedAside->clear();
  QDir().mkpath(QFileInfo(path).absolutePath());
  Loaded loaded;
  QString err;
  const qint64 waitUntil = nowMs() + openWaitMs_;
  bool movedOnce = false;
  OpenResult r;
  for (;;) {
    loaded = Loaded();
    r = openAndLoad(path, int(waitUntil - nowMs()), loaded, err);
    if (r == OpenResult::Busy && nowMs() < waitUntil) {
      // Another program holds the file: wait for it, never take it from it.
      QThread::msleep(200);
      continue;
    }
    if (r != OpenResult::NotStore || movedOnce) break;
    movedOnce = true;
    // Not a database: keep the file for the user and start a fresh one.
    const QString aside = asideName(path);
    if (!QFile::rename(path, aside)) {
      err += QStringLiteral("; it could not be moved aside");
      break;
    }
    for (const char* suffix : {"-wal", "-shm"})
      if (QFileInfo::exists(path + suffix)) QFile::rename(path + suffix, aside + suffix);
    qWarning().noquote() << "store was not readable:" << err << "- kept as" << aside;
    if (movedAside) *movedAside = aside;
  }
  if (r != OpenResult::Ok) {
    if (r == OpenResult::Busy) err += QStringLiteral(" (the file is in use by another program)");
    qWarning().noquote() << "store unavailable, working in memory:" << err;
    if (error) *error = err;
    setHealth(false, err);
    emit failed(err);
    return false;
  }
  lastCommitAtOpen_ = loaded.lastCommit;
  for (auto& [k, v] : loaded.rows) {
    Entry e;
    e.raw = std::make_shared<const std::string>(std::move(v));
    entries_[k] = std::move(e);
  }
  for (auto& [k, texts] : loaded.listTexts) {
    Entry e;
    e.rows = std::move(texts);
    entries_[k] = std::move(e);
  }
  writer_ = std::make_unique<StoreWriter>(loaded.db, std::move(loaded.lists));
  writer_->onResult = [this](bool ok, QString m) {
    if (!ok) qWarning().noquote() << "store write failed:" << m;
    QMetaObject::invokeMethod(
        this,
        [this, ok, m] {
          if (!ok && writable_) emit failed(m);
          setHealth(ok, ok ? QString() : m);
        },
        Qt::QueuedConnection);
  };
  setHealth(true, QString());
  return true;
}

namespace {

// What `make` makes of each element of a list loaded from rows, in order.
// Each row is read on its own, so a long list is read on several threads; an
// element that is not JSON is left out, so one damaged row does not cost the
// rest of the list.
template <typename T, typename Read>
std::vector<T> parseRows(const std::string& key, const std::vector<std::string>& rows, Read read, int* lost) {
  std::vector<std::optional<T>> made(rows.size());
  inParts(rows.size(), [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) made[i] = read(rows[i]);
  });
  std::vector<T> out;
  out.reserve(rows.size());
  for (auto& m : made)
    if (m) out.push_back(std::move(*m));
  *lost = int(rows.size() - out.size());
  if (*lost)
    qWarning().noquote() << "store:" << *lost << "unreadable elements of" << QString::fromStdString(key) << "left out";
  return out;
}

}  // namespace

Store::Entry* Store::parsed(const std::string& key, bool asRecords) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (!e.value && !e.records && !e.parseTried) {
    e.parseTried = true;
    if (e.rows) {
      // Read in the form asked for, each row once.
      int lost;
      if (asRecords) {
        // A plain row is packed straight from its text; any other is read in full first.
        e.records = std::make_shared<const RecordList>(parseRows<Record>(
            key, *e.rows,
            [](const std::string& row) -> std::optional<Record> {
              if (Record r = RecordValue::ofFlatText(row)) return r;
              if (auto v = tryParse(row)) return makeRecord(*v);
              return std::nullopt;
            },
            &lost));
      } else {
        Json list = Json::array();
        list.get_ref<Json::array_t&>() = parseRows<Json>(
            key, *e.rows, [](const std::string& row) { return tryParse(row); }, &lost);
        e.value = std::make_shared<const Json>(std::move(list));
      }
      e.rows.reset();
      if (!lost && writer_) writer_->knowRows(key, {e.value, e.records});
    } else if (e.raw && !e.raw->empty()) {
      if (auto parsed = tryParse(*e.raw)) e.value = std::make_shared<const Json>(std::move(*parsed));
    }
  }
  return &e;
}

SharedJson Store::value(const std::string& key) {
  Entry* e = parsed(key, false);
  if (!e) return nullptr;
  if (!e->value && e->records) e->value = std::make_shared<const Json>(e->records->toJson());
  return e->value;
}

SharedRecords Store::records(const std::string& key) {
  Entry* e = parsed(key, true);
  if (!e) return nullptr;
  if (!e->records && e->value && e->value->is_array()) {
    // Held as records from now on; one form of a long list is enough.
    e->records = std::make_shared<const RecordList>(RecordList::of(*e->value));
    releaseValue(std::move(e->value));
  }
  return e->records;
}

std::optional<std::string> Store::text(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  const Entry& e = it->second;
  if (e.raw) return *e.raw;
  if (e.value) return stringify(*e.value);
  std::string out;
  if (e.records) {
    appendStringifiedRecords(out, *e.records);
  } else if (e.rows) {
    out += '[';
    for (size_t i = 0; i < e.rows->size(); ++i) {
      if (i) out += ',';
      out += (*e.rows)[i];
    }
    out += ']';
  }
  return out;
}

bool Store::contains(const std::string& key) const { return entries_.count(key) > 0; }

void Store::persist(const std::string& key, const Entry* entry) {
  if (!writer_) return;
  StoreWriter::Job job;
  if (!entry) {
    job.remove = true;
  } else {
    job.value = entry->value;
    job.records = entry->records;
    job.raw = entry->raw;
  }
  writer_->put(key, std::move(job));
}

void Store::write(const std::string& key, SharedJson value, const void* origin, const SharedJson& replacing) {
  if (!value) value = std::make_shared<const Json>(nullptr);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    SharedJson old = this->value(key);
    // Equal values serialise to the same text: nothing to store, nobody to tell.
    if (old && old == value) return;
    if (old && !(replacing && old == replacing) && *old == *value) return;
  }
  store(key, std::move(value), nullptr, origin);
}

void Store::store(const std::string& key, SharedJson value, SharedRecords records, const void* origin) {
  Entry& e = entries_[key];
  SharedJson old = std::move(e.value);
  SharedRecords oldRecords = std::move(e.records);
  e.value = std::move(value);
  e.records = std::move(records);
  e.raw.reset();
  e.rows.reset();
  e.parseTried = true;
  persist(key, &e);
  notify(key, origin);
  releaseValue(std::move(old));
  releaseRecords(std::move(oldRecords));
}

void Store::writeRecords(const std::string& key, SharedRecords value, const void* origin,
                         const SharedRecords& replacing) {
  if (!value) value = std::make_shared<const RecordList>();
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (e.records || !e.value) {
      if (SharedRecords old = records(key)) {
        if (old == value) return;
        if (!(replacing && old == replacing) && *old == *value) return;
      }
    } else if (value->equals(*e.value)) {
      return;
    }
  }
  store(key, nullptr, std::move(value), origin);
}

void Store::writeText(const std::string& key, std::string text, const void* origin) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    auto current = this->text(key);
    if (current && *current == text) return;
  }
  Entry& e = entries_[key];
  e.raw = std::make_shared<const std::string>(std::move(text));
  e.value.reset();
  e.records.reset();
  e.rows.reset();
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
  subs_[id] = Subscription{key, origin, std::move(listener), {}};
  subsByKey_[key].push_back(id);
  return id;
}

int Store::subscribeRecords(const std::string& key, const void* origin, RecordsListener listener) {
  int id = nextSub_++;
  subs_[id] = Subscription{key, origin, {}, std::move(listener)};
  subsByKey_[key].push_back(id);
  return id;
}

void Store::unsubscribe(int id) {
  auto it = subs_.find(id);
  if (it == subs_.end()) return;
  auto& list = subsByKey_[it->second.key];
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  subs_.erase(it);
}

void Store::notify(const std::string& key, const void* origin) {
  auto it = subsByKey_.find(key);
  if (it == subsByKey_.end()) return;
  for (int id : it->second) {
    if (subs_[id].origin == origin) continue;
    if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
  }
  if (!pending_.empty() && !deliveryPosted_) {
    deliveryPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
  }
}

void Store::deliver() {
  deliveryPosted_ = false;
  // Writes made by listeners are delivered on a later turn, never from here.
  std::vector<int> batch;
  batch.swap(pending_);
  for (int id : batch) {
    auto it = subs_.find(id);
    if (it == subs_.end()) continue;
    // The value as it is now: several writes between two turns arrive as one.
    std::string key = it->second.key;
    if (it->second.recordsListener) {
      SharedRecords current = contains(key) ? records(key) : nullptr;
      RecordsListener l = it->second.recordsListener;
      l(current);
      continue;
    }
    SharedJson current = contains(key) ? value(key) : nullptr;
    Listener l = it->second.listener;
    l(current);
  }
}

bool Store::flush(int timeoutMs) {
  if (!writer_) return path_.isEmpty();  // only a store meant to have a file can fail to reach it
  return writer_->flush(timeoutMs);
}

std::vector<std::pair<std::string, std::string>> Store::dump() {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& [k, e] : entries_) out.emplace_back(k, *text(k));
  std::sort(out.begin(), out.end());
  return out;
}

Json readStored(Store& store, const std::string& key, const Json& fallback) {
  SharedJson v = store.value(key);
  if (!v) return fallback;
  return *v;
}

}  // namespace lunobe
