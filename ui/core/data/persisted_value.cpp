#include "persisted_value.h"

#include <array>

namespace lunobe {
namespace {

// Repaired values by the identity of the immutable value they came from, so
// the roots that follow one write (or read one stored key at start) repair it
// once between them. A value already in repaired form is its own result, and
// then every root shares the very value that was written.
using RepairFn = Json (*)(const Json&);
struct RepairedValue {
  RepairFn repair = nullptr;
  std::weak_ptr<const Json> from;
  const Json* fromRaw = nullptr;
  std::weak_ptr<const Json> result;  // kept alive by the roots holding it, not here
};
thread_local std::array<RepairedValue, 8> repaired;
thread_local size_t nextSlot = 0;

SharedJson repairShared(const PersistedValue::Repair& repair, const SharedJson& v) {
  if (!repair) return v;
  const RepairFn* fn = repair.target<RepairFn>();
  if (fn) {
    for (const RepairedValue& r : repaired)
      if (r.repair == *fn && r.fromRaw == v.get() && r.from.lock() == v)
        if (SharedJson kept = r.result.lock()) return kept;
  }
  Json out = repair(*v);
  SharedJson result = out == *v ? v : std::make_shared<const Json>(std::move(out));
  if (fn) {
    auto remember = [fn](const SharedJson& from, const SharedJson& to) {
      repaired[nextSlot] = RepairedValue{*fn, from, from.get(), to};
      nextSlot = (nextSlot + 1) % repaired.size();
    };
    remember(v, result);
    // Repairs are idempotent: the result, written back, repairs to itself.
    if (result != v) remember(result, result);
  }
  return result;
}

// A value a root sets is in the form its own rules made it: roots that
// follow it take it as it is. Only values from outside (the file, other
// writers) run through the repair.
void trust(const PersistedValue::Repair& repair, const SharedJson& v) {
  const RepairFn* fn = repair ? repair.target<RepairFn>() : nullptr;
  if (!fn) return;
  repaired[nextSlot] = RepairedValue{*fn, v, v.get(), v};
  nextSlot = (nextSlot + 1) % repaired.size();
}

// The same for lists held as records.
using RecordsFn = PersistedValue::RecordsRepair;
struct RepairedRecords {
  RecordsFn repair = nullptr;
  std::weak_ptr<const RecordList> from;
  const RecordList* fromRaw = nullptr;
  std::weak_ptr<const RecordList> result;
};
thread_local std::array<RepairedRecords, 8> repairedRecords;
thread_local size_t nextRecordsSlot = 0;

void rememberRecords(RecordsFn fn, const SharedRecords& from, const SharedRecords& to) {
  repairedRecords[nextRecordsSlot] = RepairedRecords{fn, from, from.get(), to};
  nextRecordsSlot = (nextRecordsSlot + 1) % repairedRecords.size();
}

SharedRecords repairRecordsShared(RecordsFn repair, const SharedRecords& v) {
  if (!repair) return v;
  for (const RepairedRecords& r : repairedRecords)
    if (r.repair == repair && r.fromRaw == v.get() && r.from.lock() == v)
      if (SharedRecords kept = r.result.lock()) return kept;
  RecordList out = repair(*v);
  SharedRecords result = out == *v ? v : std::make_shared<const RecordList>(std::move(out));
  rememberRecords(repair, v, result);
  if (result != v) rememberRecords(repair, result, result);
  return result;
}

}  // namespace

PersistedValue::PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault, Repair repair,
                               RecordsRepair repairRecords, QObject* parent)
    : QObject(parent),
      store_(store),
      origin_(origin),
      key_(std::move(key)),
      repair_(std::move(repair)),
      repairRecords_(repairRecords) {
  Json fallback = makeDefault ? makeDefault() : Json();
  initRecords(std::move(fallback));
}

PersistedValue::PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault, Repair repair,
                               QObject* parent)
    : QObject(parent), store_(store), origin_(origin), key_(std::move(key)), repair_(std::move(repair)) {
  // The default is computed at every start, key or not, so legacy keys are read each time.
  Json fallback = makeDefault ? makeDefault() : Json();
  init(std::move(fallback));
}

PersistedValue::PersistedValue(Store& store, const void* origin, std::string key, Json defaultValue, Repair repair,
                               QObject* parent)
    : QObject(parent), store_(store), origin_(origin), key_(std::move(key)), repair_(std::move(repair)) {
  init(std::move(defaultValue));
}

PersistedValue::~PersistedValue() { store_.unsubscribe(sub_); }

void PersistedValue::init(Json fallback) {
  // readStored, keeping the stored value's identity.
  SharedJson stored = store_.value(key_);
  value_ = repairShared(repair_, stored ? stored : std::make_shared<const Json>(std::move(fallback)));
  // A first start stores its defaults at once; a repaired value replaces the stored one.
  store_.write(key_, value_, origin_);
  sub_ = store_.subscribe(key_, origin_, [this](const SharedJson& v) { onNotified(v); });
}

void PersistedValue::initRecords(Json fallback) {
  SharedRecords stored = store_.records(key_);
  if (!stored) {
    // Something that is not a list is repaired as a value; nothing at all is the default.
    SharedJson other = store_.value(key_);
    Json list = other ? (repair_ ? repair_(*other) : *other) : std::move(fallback);
    stored = std::make_shared<const RecordList>(RecordList::of(std::move(list)));
  }
  records_ = repairRecordsShared(repairRecords_, stored);
  store_.writeRecords(key_, records_, origin_);
  sub_ = store_.subscribeRecords(key_, origin_, [this](const SharedRecords& v) { onNotifiedRecords(v); });
}

const SharedJson& PersistedValue::shared() const {
  if (records_ && !value_) value_ = std::make_shared<const Json>(records_->toJson());
  return value_;
}

const RecordList& PersistedValue::records() const {
  static const RecordList empty;
  return records_ ? *records_ : empty;
}

void PersistedValue::setRecords(SharedRecords v) {
  if (!records_) return;
  if (!v) v = std::make_shared<const RecordList>();
  if (v == records_ || *v == *records_) return;
  if (writesRepaired_ && repairRecords_) rememberRecords(repairRecords_, v, v);
  adoptRecords(std::move(v), /*writeBack=*/true);
}

void PersistedValue::adoptRecords(SharedRecords v, bool writeBack) {
  SharedRecords old = std::move(records_);
  records_ = std::move(v);
  releaseValue(std::move(value_));  // the copy made of the old records, if any
  if (writeBack) store_.writeRecords(key_, records_, origin_, old);
  releaseRecords(std::move(old));
  emit changed();
}

void PersistedValue::onNotifiedRecords(const SharedRecords& v) {
  SharedRecords next = v;
  if (!next) {
    // A value that is not a list, written from outside: repaired as a value; removed: ignored.
    SharedJson other = store_.value(key_);
    if (!other || !repair_) return;
    next = std::make_shared<const RecordList>(RecordList::of(repair_(*other)));
  } else if (next == records_) {
    return;
  }
  next = repairRecordsShared(repairRecords_, next);
  if (next == records_ || *next == *records_) return;
  adoptRecords(std::move(next), /*writeBack=*/false);
}

void PersistedValue::set(Json v) { set(std::make_shared<const Json>(std::move(v))); }

void PersistedValue::set(SharedJson v) {
  if (records_) {
    if (v && v == value_) return;
    setRecords(std::make_shared<const RecordList>(v ? RecordList::of(*v, *records_) : RecordList()));
    return;
  }
  if (!v) v = std::make_shared<const Json>(nullptr);
  if (v == value_ || *v == *value_) return;
  if (writesRepaired_) trust(repair_, v);
  adopt(std::move(v), /*writeBack=*/true);
}

void PersistedValue::replace(SharedJson v) {
  if (records_) {
    set(std::move(v));
    return;
  }
  if (!v) v = std::make_shared<const Json>(nullptr);
  if (v == value_) return;
  if (writesRepaired_) trust(repair_, v);
  // The store skips its comparison too, as long as it still holds the value
  // this one replaces (adopt hands that on).
  adopt(std::move(v), /*writeBack=*/true);
}

void PersistedValue::adopt(SharedJson v, bool writeBack) {
  SharedJson old = std::move(value_);
  value_ = std::move(v);
  // The store's value is usually the one this value followed: it need not compare again.
  if (writeBack) store_.write(key_, value_, origin_, old);
  releaseValue(std::move(old));
  emit changed();
}

void PersistedValue::onNotified(const SharedJson& v) {
  if (!v) return;  // removed, or text that is not JSON: ignored
  if (v == value_) return;
  // The store notifies only of a change, so the value differs from the one
  // followed; the repair runs once for all roots that follow this write.
  SharedJson next = repairShared(repair_, v);
  if (next == value_) return;
  // What another window wrote stays stored as it wrote it: writing back this
  // window's repaired reading would take from the writer what only it keeps
  // (the tracks picked in this run), and make every follower write once more.
  adopt(std::move(next), /*writeBack=*/false);
}

}  // namespace lunobe
