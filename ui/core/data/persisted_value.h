#pragma once
// A value bound to one store key for one window: it starts from the stored
// value (or its default), writes itself back on every change and follows the
// changes other windows make, always through its repair.
//
// A long list of records can be held as records (see record_list.h): its
// versions then share what they have in common, and the roots that follow a
// change of one record do work in proportion to the records, not their texts.
#include <QObject>

#include <functional>
#include <string>

#include "store.h"

namespace lunobe {

class PersistedValue : public QObject {
  Q_OBJECT
 public:
  using Repair = std::function<Json(const Json&)>;
  using Default = std::function<Json()>;
  // The repair of a list held as records: it keeps every record it leaves
  // as it is (the same pointer), so a repaired list shares what it can.
  using RecordsRepair = RecordList (*)(const RecordList&);

  PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault, Repair repair = {},
                 QObject* parent = nullptr);
  PersistedValue(Store& store, const void* origin, std::string key, Json defaultValue, Repair repair = {},
                 QObject* parent = nullptr);
  // A list held as records; `repair` still repairs a stored value that is
  // not a list.
  PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault, Repair repair,
                 RecordsRepair repairRecords, QObject* parent = nullptr);
  ~PersistedValue() override;

  // The value. For a list held as records this is a copy of them, made when
  // asked for and kept until the next change: views of a long list read
  // records() instead.
  const Json& value() const { return *shared(); }
  const SharedJson& shared() const;
  const std::string& key() const { return key_; }

  bool holdsRecords() const { return records_ != nullptr; }
  // The records of a list held as records (an empty list otherwise).
  const RecordList& records() const;
  const SharedRecords& sharedRecords() const { return records_; }
  // Replaces the records; an equal list changes nothing (comparing two
  // versions of a list is a pass over pointers).
  void setRecords(SharedRecords v);

  // Replaces the value; an equal value changes nothing.
  void set(Json v);
  void set(SharedJson v);
  // Replaces the value with a new one that the caller knows differs from
  // the current value (it built it from that value and changed it): neither
  // this value nor the store compares the two, which for a large area costs
  // more than the change. The same pointer again changes nothing.
  void replace(SharedJson v);
  // Applies f to the latest value.
  void update(const std::function<Json(const Json&)>& f) { set(f(value())); }

  // Whether the values this root sets are in repaired form, so that the roots
  // following them may skip the repair (the default); false makes them repair.
  void setWritesRepaired(bool on) { writesRepaired_ = on; }

 signals:
  // The value changed, here or in another window.
  void changed();

 private:
  void init(Json fallback);
  void initRecords(Json fallback);
  void adopt(SharedJson v, bool writeBack);
  void adoptRecords(SharedRecords v, bool writeBack);
  void onNotified(const SharedJson& v);
  void onNotifiedRecords(const SharedRecords& v);

  Store& store_;
  const void* origin_;
  std::string key_;
  Repair repair_;
  RecordsRepair repairRecords_ = nullptr;
  mutable SharedJson value_;  // for records: their copy, when asked for
  SharedRecords records_;
  int sub_ = 0;
  bool writesRepaired_ = true;
};

}  // namespace lunobe
