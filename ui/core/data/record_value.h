#pragma once
// One record of a long list, packed into a single immutable block: a map's
// fields are a table of (name, kind, payload) whose names are interned once
// for the process, with their texts inline after the table. Anything nested,
// and a record that is not a map, is kept as its compact JSON text and read
// when asked for (so is a map once the table of names is full: it reads as
// having no fields until it is repaired into the usual names). A to-do takes about a third of what it takes as a Json
// value (a heap string per text, a 48-byte pair per field), and reading a
// field of fifty thousand touches one block each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"

namespace lunobe {

class RecordValue;
using Record = std::shared_ptr<const RecordValue>;

class RecordValue {
 public:
  enum class Kind : uint8_t { Null, False, True, Int, Unsigned, Float, Text, Nested };
  struct Field {
    uint16_t name;     // interned
    uint8_t nameSize;  // compared first: most fields differ in length
    Kind kind;
    uint32_t a, b;  // Text, Nested: offset and size in the data; a number: its 8 bytes
  };

  // The record of a value (a copy).
  static Record of(const Json& value);
  // The record of a stored text, packed straight from it: the same record
  // of(tryParse(text)) gives, for a map whose names are plain and whose
  // values are not nested. Nothing for any other text, which takes the full
  // reading.
  static Record ofFlatText(std::string_view text);

  // Whether it is a map; only a map has fields.
  bool isMap() const { return map_; }
  const Field* begin() const { return fields(); }
  const Field* end() const { return fields() + count_; }
  size_t fieldCount() const { return count_; }

  std::string_view name(const Field& f) const;
  // Its text when it is text, else empty.
  std::string_view text(const Field& f) const {
    return f.kind == Kind::Text ? std::string_view(data() + f.a, f.b) : std::string_view();
  }
  bool isNumber(const Field& f) const {
    return f.kind == Kind::Int || f.kind == Kind::Unsigned || f.kind == Kind::Float;
  }
  // Its number as a double when it is one, else 0.
  double number(const Field& f) const;
  // JavaScript truthiness of the field's value.
  bool truthy(const Field& f) const;
  Json value(const Field& f) const;

  // A field name known ahead, found by its number alone: for the few names a
  // scan over every record of a long list asks for.
  class Name {
   public:
    explicit Name(std::string_view name);
    uint16_t id() const { return id_; }

   private:
    uint16_t id_;  // kNoName when the table of names is full
  };
  static constexpr uint16_t kNoName = 0xFFFF;

  // The field of this name, or nullptr.
  const Field* find(std::string_view name) const;
  const Field* find(const Name& name) const {
    for (const Field& f : *this)
      if (f.name == name.id()) return &f;
    return nullptr;
  }
  bool truthy(const Name& name) const {
    const Field* f = find(name);
    return f && truthy(*f);
  }
  // ...and one that is there and not null.
  const Field* present(std::string_view name) const {
    const Field* f = find(name);
    return f && f->kind != Kind::Null ? f : nullptr;
  }
  // The text of a field; empty when it is absent or not text.
  std::string_view text(std::string_view name) const {
    const Field* f = find(name);
    return f ? text(*f) : std::string_view();
  }
  bool truthy(std::string_view name) const {
    const Field* f = find(name);
    return f && truthy(*f);
  }
  // A field's value as a Json value, null when absent (as tests read one).
  Json operator[](std::string_view name) const {
    const Field* f = find(name);
    return f ? value(*f) : Json();
  }
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The number of a field when it is one.
  std::optional<double> number(std::string_view name) const {
    const Field* f = find(name);
    return f && isNumber(*f) ? std::optional<double>(number(*f)) : std::nullopt;
  }

  Json toJson() const;
  // Its compact text, as stringify(toJson()) writes it.
  void appendStringified(std::string& out) const;
  std::string stringified() const {
    std::string out;
    appendStringified(out);
    return out;
  }

  // Packed alike: the same value (a number written as 1 and as 1.0 differ).
  bool operator==(const RecordValue& o) const;
  // The same value as this one.
  bool equals(const Json& value) const;

 private:
  RecordValue(uint32_t count, uint32_t bytes, bool map) : count_(count), bytes_(bytes), map_(map) {}
  const Field* fields() const { return reinterpret_cast<const Field*>(this + 1); }
  const char* data() const { return reinterpret_cast<const char*>(fields() + count_); }
  static Json nested(std::string_view text);
  static Record pack(const std::vector<Field>& fields, std::string_view data, bool map);

  uint32_t count_;  // fields
  uint32_t bytes_;  // data after them
  bool map_;
};

// A record made from a value.
inline Record makeRecord(const Json& value) { return RecordValue::of(value); }

// The text of a record's field as a QString; empty when it is absent or not text.
inline QString textOf(const RecordValue& record, std::string_view name) { return qs(record.text(name)); }

}  // namespace lunobe
