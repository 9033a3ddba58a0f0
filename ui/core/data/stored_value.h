#pragma once
// A root's persisted value for a key described in the records' tables.
#include <memory>
#include <string_view>

#include "persisted_value.h"
#include "records.h"

namespace lunobe {

// The value of `area` for the root `origin`: its default (reading older keys
// from `store`) and its repair.
std::unique_ptr<PersistedValue> persistArea(Store& store, const void* origin, const StoredArea& area,
                                            QObject* parent = nullptr);
// The same for a key by name; the key must be described.
std::unique_ptr<PersistedValue> persistArea(Store& store, const void* origin, std::string_view key,
                                            QObject* parent = nullptr);

}  // namespace lunobe
