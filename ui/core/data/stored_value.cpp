/*
 * Builds a root's persisted value from its table entry; the lookup by key finds the entry and
 * hands it to the overload that does the construction.
 */
#include "stored_value.h"

#include <QtGlobal>

#include <string>

namespace lunobe {

std::unique_ptr<PersistedValue> persistArea(Store& store, const void* origin, const StoredArea& area, QObject* parent) {
  // Holds `store` and `area` by reference, so both must outlive every call of this default.
  PersistedValue::Default makeDefault = [&store, &area] {
    return area.makeDefault(
        [&store](const char* key, const Json& fallback) { return readStored(store, key, fallback); });
  };
  // Stays empty when the area has no repair.
  PersistedValue::Repair repair;
  if (area.repair) repair = area.repair;
  auto value = area.repairRecords ? std::make_unique<PersistedValue>(store, origin, area.key, std::move(makeDefault),
                                                                     std::move(repair), area.repairRecords, parent)
                                   : std::make_unique<PersistedValue>(store, origin, area.key, std::move(makeDefault),
                                                                      std::move(repair), parent);
  value->setWritesRepaired(area.writesRepaired);
  return value;
}

std::unique_ptr<PersistedValue> persistArea(Store& store, const void* origin, std::string_view key, QObject* parent) {
  const StoredArea* area = findStoredArea(key);
  // qFatal ends the program, so the dereference below never meets null. The copy supplies the
  // terminating zero that %s needs and a string_view may lack.
  if (!area) qFatal("no description of the stored key %s", std::string(key).c_str());
  return persistArea(store, origin, *area, parent);
}

}  // namespace lunobe
