// libFuzzer harness over what the program reads from outside: the snapshot
// file at start, a backup being restored, a stored key. For any bytes:
// reading never crashes or recurses without bound, the two readers agree,
// every repair is idempotent, and a snapshot built from the areas a file
// gave reads back as the same areas.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clock.h"
#include "json.h"
#include "records.h"
#include "snapshot.h"

using namespace lunobe;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The text a value is written as: values read from text compare by it
// (a non-finite number reads back as null).
std::string text(const Json& v) { return stringify(v); }

void repairsAreIdempotent(const Json& v) {
  for (auto repair : {repairTodos, repairFocus, repairSettings, repairDiaries, repairTracks, repairWorkflows}) {
    Json once = repair(v);
    check(text(repair(once)) == text(once));
  }
}

AreaValues asAreas(const AreaReplacements& r) {
  AreaValues a;
  for (auto& v : a) v = std::make_shared<const Json>(nullptr);
  for (auto& [area, value] : r) a[area] = std::make_shared<const Json>(value);
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FixedClock clock(1740787200000, QTimeZone(8 * 3600));
  static ScopedClock scoped(clock);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // A stored key's value, and the same text read back once written.
  auto value = tryParse(bytes);
  if (value) {
    auto again = tryParse(text(*value));
    check(again && text(*again) == text(*value));
    repairsAreIdempotent(*value);
  }

  // The snapshot and a backup: the checking reader agrees with the building one.
  int cut = 0;
  auto doc = tryParseDocument(bytes, kMaxJsonDepth, &cut);
  DocumentShape shape = checkDocument(bytes);
  check(shape.valid == doc.has_value());
  if (!doc) return 0;
  check(shape.map == doc->is_object());
  check(shape.cutFields == cut);
  if (value) check(text(*value) == text(*doc));
  if (doc->is_object())
    for (auto& [key, field] : doc->items()) repairsAreIdempotent(field);

  // Load and restore rules, then a snapshot of what they gave, read back.
  for (auto rules : {loadRules, restoreRules}) {
    AreaReplacements first = rules(*doc);
    std::string snapshot = buildSnapshotText(asAreas(first), "2025-02-28T23:30:00.000Z");
    check(snapshot == stringify(buildSnapshot(asAreas(first), "2025-02-28T23:30:00.000Z")));
    auto back = tryParseDocument(snapshot);
    check(back.has_value());
    for (auto& [area, v] : loadRules(*back)) {
      // An area the first pass set comes back as it was (the theme texts only when present).
      for (auto& [a0, v0] : first)
        if (a0 == area) check(text(v) == text(v0));
    }
  }
  return 0;
}
