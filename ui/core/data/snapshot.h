#pragma once
// The workspace snapshot (version 7): building it from the thirteen areas, and
// the rules by which a loaded snapshot or a restored backup replaces them.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json.h"
#include "records.h"
#include "store.h"

namespace lunobe {

// An area's value as its root holds it: one value, or a list of records
// (read as the list they make; taking either copies only a pointer).
struct AreaValue {
  SharedJson value;
  SharedRecords records;
  AreaValue() = default;
  AreaValue(SharedJson v) : value(std::move(v)) {}
  AreaValue(SharedRecords r) : records(std::move(r)) {}
  explicit operator bool() const { return value || records; }
  // The value itself; for records a copy, made by the caller's thread.
  Json json() const;
  // What the value is, for telling one from another.
  const void* identity() const { return value ? static_cast<const void*>(value.get()) : records.get(); }
  std::shared_ptr<const void> held() const {
    return value ? std::shared_ptr<const void>(value) : std::shared_ptr<const void>(records);
  }
};
using AreaValues = std::array<AreaValue, AreaCount>;
using AreaReplacements = std::vector<std::pair<Area, Json>>;

// The snapshot as a value, and as compact text; the text is built piece by
// piece so a large workspace is never copied as one value first.
Json buildSnapshot(const AreaValues& areas, const std::string& updatedAt);
std::string buildSnapshotText(const AreaValues& areas, const std::string& updatedAt);
// Forgets the texts kept from earlier snapshots (for measuring a first save).
void clearSnapshotTextCache();

// Which areas a snapshot loaded at start replaces, with their new values.
AreaReplacements loadRules(const Json& snapshot);
// The same made ready on any thread: the areas held as records get records.
using PreparedAreas = std::vector<std::pair<Area, AreaValue>>;
PreparedAreas prepareLoad(const Json& snapshot, const std::array<bool, AreaCount>& asRecords);
// Which areas a restored backup replaces (theme mode always).
AreaReplacements restoreRules(const Json& backup);

// The file name of a backup exported now: "<name>备份-<UTC date>.json".
std::string backupFileName(const std::string& displayName);

}  // namespace lunobe
