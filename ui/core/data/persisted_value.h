#pragma once
// A value bound to one store key for one window: it starts from the stored
// value (or its default), writes itself back on every change and follows the
// changes other windows make, always through its repair.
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

  PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault, Repair repair = {},
                 QObject* parent = nullptr);
  PersistedValue(Store& store, const void* origin, std::string key, Json defaultValue, Repair repair = {},
                 QObject* parent = nullptr);
  ~PersistedValue() override;

  const Json& value() const { return *value_; }
  const SharedJson& shared() const { return value_; }
  const std::string& key() const { return key_; }

  // Replaces the value; an equal value changes nothing.
  void set(Json v);
  void set(SharedJson v);
  // Replaces the value with a new one that the caller knows differs from
  // the current value (it built it from that value and changed it): neither
  // this value nor the store compares the two, which for a large area costs
  // more than the change. The same pointer again changes nothing.
  void replace(SharedJson v);
  // Applies f to the latest value.
  void update(const std::function<Json(const Json&)>& f) { set(f(*value_)); }

  // Whether the values this root sets are in repaired form, so that the roots
  // following them may skip the repair (the default); false makes them repair.
  void setWritesRepaired(bool on) { writesRepaired_ = on; }

 signals:
  // The value changed, here or in another window.
  void changed();

 private:
  void init(Json fallback);
  void adopt(SharedJson v, bool writeBack);
  void onNotified(const SharedJson& v);

  Store& store_;
  const void* origin_;
  std::string key_;
  Repair repair_;
  SharedJson value_;
  int sub_ = 0;
  bool writesRepaired_ = true;
};

}  // namespace lunobe
