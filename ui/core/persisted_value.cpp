#include "persisted_value.h"

namespace lunobe {

PersistedValue::PersistedValue(Store& store, const void* origin, std::string key, Default makeDefault,
                               Repair repair, QObject* parent)
    : QObject(parent), store_(store), origin_(origin), key_(std::move(key)), repair_(std::move(repair)) {
  // The default is computed at every start, key or not, so legacy keys are read each time.
  init(readStored(store_, key_, makeDefault ? makeDefault() : Json()));
}

PersistedValue::PersistedValue(Store& store, const void* origin, std::string key, Json defaultValue,
                               Repair repair, QObject* parent)
    : QObject(parent), store_(store), origin_(origin), key_(std::move(key)), repair_(std::move(repair)) {
  init(readStored(store_, key_, defaultValue));
}

PersistedValue::~PersistedValue() { store_.unsubscribe(sub_); }

void PersistedValue::init(Json initial) {
  value_ = std::make_shared<const Json>(repair_ ? repair_(initial) : std::move(initial));
  // A first start stores its defaults at once; a repaired value replaces the stored one.
  store_.write(key_, value_, origin_);
  sub_ = store_.subscribe(key_, origin_, [this](const SharedJson& v) { onNotified(v); });
}

void PersistedValue::set(Json v) { set(std::make_shared<const Json>(std::move(v))); }

void PersistedValue::set(SharedJson v) {
  if (!v) v = std::make_shared<const Json>(nullptr);
  if (v == value_ || *v == *value_) return;
  value_ = std::move(v);
  store_.write(key_, value_, origin_);
  emit changed();
}

void PersistedValue::onNotified(const SharedJson& v) {
  if (!v) return;  // removed, or text that is not JSON: ignored
  if (repair_)
    set(repair_(*v));
  else
    set(v);
}

}  // namespace lunobe
