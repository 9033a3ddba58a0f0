/*
 * Packs a Json value or a flat JSON text into one immutable block and reads it back field by
 * field. Field names become 16-bit ids in a process-wide table; both packing routes intern a name
 * before the record that uses it exists, so a reader can resolve an id without locking. A value
 * that cannot be packed as a table of fields is kept as its compact text instead. The layout is
 * header, field table, then text bytes, and the accessors, equality and stringifying all depend on
 * that order.
 */
#include "record_value.h"

#include "json_scan.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace lunobe {

namespace {

// The names of fields, interned for the life of the process: a list's records
// name the same few dozen again and again. Read without a lock; a name is
// published before any record that uses it.
class Names {
 public:
  // The table grows by chunks of 256 so that existing slots do not move while other threads read
  // them. Id 300 lives in chunk 1, slot 44.
  static constexpr size_t kChunk = 256;
  static constexpr size_t kMax = RecordValue::kNoName;  // ids 0 to 65534

  static Names& get() {
    static Names names;
    return names;
  }

  // The id of a name; nothing when the table is full or the name too long.
  std::optional<uint16_t> intern(std::string_view name) {
    // Field::nameSize is a uint8_t, so 255 is the longest length it can hold.
    if (name.size() > 255) return std::nullopt;
    // A per-thread copy of the ids already looked up, so a repeated name costs no lock. It cannot
    // go stale because an id, once given, is never changed or removed.
    thread_local std::unordered_map<std::string, uint16_t, Hash, std::equal_to<>> seen;
    if (auto it = seen.find(name); it != seen.end()) return it->second;
    std::lock_guard lock(mutex_);
    auto it = ids_.find(name);
    if (it == ids_.end()) {
      // Ids stop at 65534, which leaves 0xFFFF free to mean "no name" in RecordValue::Name.
      if (count_ >= kMax) return std::nullopt;
      const size_t id = count_++;
      std::atomic<const std::string*>* chunk = chunks_[id / kChunk].load(std::memory_order_acquire);
      if (!chunk) {
        // The trailing parentheses start each slot as a null pointer. The chunk is published with
        // release order so that a reader who loads it with acquire sees initialised slots.
        chunk = new std::atomic<const std::string*>[kChunk]();
        chunks_[id / kChunk].store(chunk, std::memory_order_release);
      }
      // The string is kept for the life of the process, because name() hands out views into it.
      const std::string* stored = new std::string(name);
      chunk[id % kChunk].store(stored, std::memory_order_release);
      it = ids_.emplace(*stored, uint16_t(id)).first;
    }
    seen.emplace(std::string(name), it->second);
    return it->second;
  }

  // The id must come from intern: neither the chunk nor the slot is checked for null here.
  std::string_view name(uint16_t id) const {
    const std::string* s =
        chunks_[id / kChunk].load(std::memory_order_acquire)[id % kChunk].load(std::memory_order_acquire);
    return *s;
  }

 private:
  // The transparent hash lets both maps be searched with a string_view, without building a
  // std::string for each lookup.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::mutex mutex_;
  std::unordered_map<std::string, uint16_t, Hash, std::equal_to<>> ids_;
  size_t count_ = 0;
  // 65535 / 256 + 1 gives 256 chunk pointers, enough for the last id, 65534, in chunk 255.
  std::atomic<std::atomic<const std::string*>*> chunks_[kMax / kChunk + 1] = {};
};

// Splits an 8-byte number over the two 32-bit payload words. A Field therefore needs only 4-byte
// alignment and has 12 bytes without padding, which the byte comparison in operator== relies on.
template <typename T>
void putBits(RecordValue::Field& f, RecordValue::Kind kind, T v) {
  static_assert(sizeof(T) == 8);
  uint32_t w[2];
  std::memcpy(w, &v, 8);
  f.kind = kind;
  f.a = w[0];
  f.b = w[1];
}

template <typename T>
T bitsOf(const RecordValue::Field& f) {
  const uint32_t w[2] = {f.a, f.b};
  T v;
  std::memcpy(&v, w, 8);
  return v;
}

}  // namespace

// Header, table and data go into one allocation, rounded up to 8-byte words: with a 12-byte
// header, two fields and 5 bytes of text make 41 bytes, so 6 words. The returned pointer shares
// ownership of that block while pointing at the record inside it.
Record RecordValue::pack(const std::vector<Field>& fields, std::string_view data, bool map) {
  // fields() finds the table directly behind the header, so the header's size must keep a Field
  // aligned.
  static_assert(sizeof(RecordValue) % alignof(Field) == 0 && alignof(RecordValue) <= alignof(uint64_t));
  const size_t total = sizeof(RecordValue) + fields.size() * sizeof(Field) + data.size();
  auto block = std::make_shared_for_overwrite<uint64_t[]>((total + 7) / 8);
  auto* record = new (block.get()) RecordValue(uint32_t(fields.size()), uint32_t(data.size()), map);
  if (!fields.empty()) std::memcpy(static_cast<void*>(record + 1), fields.data(), fields.size() * sizeof(Field));
  if (!data.empty()) std::memcpy(const_cast<char*>(record->data()), data.data(), data.size());
  return Record(std::move(block), record);
}

// One forward pass moves p over the text while fields and data fill up, and pack copies both at
// the end. An early return leaves these buffers half filled, which is why they are cleared on
// entry.
Record RecordValue::ofFlatText(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto space = [&] {
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  };
  auto word = [&](std::string_view w) {
    if (size_t(end - p) < w.size() || std::memcmp(p, w.data(), w.size()) != 0) return false;
    p += w.size();
    return true;
  };
  // Kept by each thread from one record to the next: the rows of a list
  // mostly name the same fields in the same order.
  thread_local std::vector<Field> fields;
  thread_local std::string data;
  thread_local std::vector<std::pair<std::string, uint16_t>> named;  // the name at each place last time
  fields.clear();
  data.clear();
  space();
  if (p == end || *p++ != '{') return nullptr;
  space();
  if (p != end && *p == '}') {
    ++p;
  } else {
    for (;;) {
      space();
      if (p == end || *p != '"') return nullptr;
      // A name with an escape or beyond ASCII takes the full reading.
      const char* from = ++p;
      while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
             static_cast<unsigned char>(*p) < 0x80)
        ++p;
      if (p == end || *p != '"') return nullptr;
      const std::string_view key(from, size_t(p - from));
      ++p;
      space();
      if (p == end || *p++ != ':') return nullptr;
      space();
      const size_t place = fields.size();
      uint16_t id;
      // When the name matches the one at this place in the last record, its id is reused without
      // hashing.
      if (place < named.size() && named[place].first == key) {
        id = named[place].second;
      } else {
        const auto interned = Names::get().intern(key);
        if (!interned) return nullptr;
        id = *interned;
        if (place >= named.size()) named.resize(place + 1);
        named[place] = {std::string(key), id};
      }
      // A name given twice keeps its first place and its last value: the full reading does that.
      for (const Field& f : fields)
        if (f.name == id) return nullptr;
      // Starting as Null means the "null" case below only has to step over the word.
      Field f{id, uint8_t(key.size()), Kind::Null, 0, 0};
      if (p == end) return nullptr;
      switch (*p) {
        case '"': {
          const size_t at = data.size();
          if (!scan::string(p, end, &data)) return nullptr;
          f.kind = Kind::Text;
          f.a = uint32_t(at);
          f.b = uint32_t(data.size() - at);
          break;
        }
        case 't':
          if (!word("true")) return nullptr;
          f.kind = Kind::True;
          break;
        case 'f':
          if (!word("false")) return nullptr;
          f.kind = Kind::False;
          break;
        case 'n':
          if (!word("null")) return nullptr;
          break;
        case '{':
        case '[':
          return nullptr;  // nested: the full reading keeps it as its compact text
        default: {
          scan::Number n;
          if (!scan::number(p, end, &n)) return nullptr;
          if (n.kind == scan::Number::Int)
            putBits(f, Kind::Int, n.i);
          else if (n.kind == scan::Number::Unsigned)
            putBits(f, Kind::Unsigned, n.u);
          else
            putBits(f, Kind::Float, n.d);
        }
      }
      fields.push_back(f);
      space();
      if (p == end) return nullptr;
      // After a comma the loop insists on a quote, so a trailing comma as in {"a":1,} is refused.
      if (*p == ',') {
        ++p;
        continue;
      }
      if (*p++ != '}') return nullptr;
      break;
    }
  }
  space();
  // Text offsets are 32 bits wide, so larger data cannot be addressed. Anything but white space
  // after the closing brace is refused too.
  if (p != end || data.size() > UINT32_MAX) return nullptr;
  Record out = pack(fields, data, true);
  if (data.capacity() > (size_t(1) << 16)) std::string().swap(data);  // one long text is not kept for the next
  return out;
}

Record RecordValue::of(const Json& value) {
  std::vector<Field> fields;
  std::string data;
  bool map = value.is_object();
  if (map) {
    const auto& object = value.get_ref<const Json::object_t&>();
    fields.reserve(object.size());
    for (const auto& [k, v] : object) {
      const auto id = Names::get().intern(k);
      // One name without an id turns the whole record into text; the fields gathered so far are
      // thrown away below.
      if (!id) {
        map = false;
        break;
      }
      Field f{*id, uint8_t(k.size()), Kind::Null, 0, 0};
      switch (v.type()) {
        case Json::value_t::boolean:
          f.kind = v.get<bool>() ? Kind::True : Kind::False;
          break;
        case Json::value_t::number_integer:
          putBits(f, Kind::Int, v.get<int64_t>());
          break;
        case Json::value_t::number_unsigned:
          putBits(f, Kind::Unsigned, v.get<uint64_t>());
          break;
        case Json::value_t::number_float:
          putBits(f, Kind::Float, v.get<double>());
          break;
        case Json::value_t::string: {
          const std::string& s = v.get_ref<const std::string&>();
          f.kind = Kind::Text;
          f.a = uint32_t(data.size());
          f.b = uint32_t(s.size());
          data += s;
          break;
        }
        case Json::value_t::array:
        case Json::value_t::object:
        case Json::value_t::binary: {
          // The nested value is written straight into the shared data, so its size is known only
          // afterwards, as the growth since f.a.
          f.kind = Kind::Nested;
          f.a = uint32_t(data.size());
          lunobe::appendStringified(data, v);
          f.b = uint32_t(data.size() - f.a);
          break;
        }
        default:
          break;
      }
      fields.push_back(f);
    }
  }
  if (!map) {
    fields.clear();
    data.clear();
    lunobe::appendStringified(data, value);
  }
  return pack(fields, data, map);
}

// Without an id this holds kNoName, which matches no field. Constructing a Name interns it, taking
// a slot even if no record uses that name.
RecordValue::Name::Name(std::string_view name) : id_(Names::get().intern(name).value_or(kNoName)) {}

std::string_view RecordValue::name(const Field& f) const { return Names::get().name(f.name); }

// Compares the length first and then the characters, without interning, so asking for an unknown
// name does not use up the table.
const RecordValue::Field* RecordValue::find(std::string_view n) const {
  for (const Field& f : *this)
    if (f.nameSize == n.size() && Names::get().name(f.name) == n) return &f;
  return nullptr;
}

// Integers beyond 2^53 are rounded here: 9007199254740993 comes back as 9007199254740992. Use
// value() where the exact integer matters.
double RecordValue::number(const Field& f) const {
  switch (f.kind) {
    case Kind::Int:
      return double(bitsOf<int64_t>(f));
    case Kind::Unsigned:
      return double(bitsOf<uint64_t>(f));
    case Kind::Float:
      return bitsOf<double>(f);
    default:
      return 0;
  }
}

bool RecordValue::truthy(const Field& f) const {
  switch (f.kind) {
    case Kind::Null:
    case Kind::False:
      return false;
    case Kind::True:
    // An empty list or map is truthy too, as in JavaScript, so the nested text need not be read.
    case Kind::Nested:
      return true;
    case Kind::Int:
      return bitsOf<int64_t>(f) != 0;
    case Kind::Unsigned:
      return bitsOf<uint64_t>(f) != 0;
    case Kind::Float: {
      const double d = bitsOf<double>(f);
      return d != 0 && !std::isnan(d);
    }
    case Kind::Text:
      return f.b != 0;
  }
  return false;
}

Json RecordValue::nested(std::string_view text) {
  // Written by stringify, so it reads back; a depth past the parser's limit
  // cannot have been packed either.
  auto v = tryParse(text);
  return v ? std::move(*v) : Json();
}

Json RecordValue::value(const Field& f) const {
  switch (f.kind) {
    case Kind::Null:
      return Json();
    case Kind::False:
      return Json(false);
    case Kind::True:
      return Json(true);
    case Kind::Int:
      return Json(bitsOf<int64_t>(f));
    case Kind::Unsigned:
      return Json(bitsOf<uint64_t>(f));
    case Kind::Float:
      return Json(bitsOf<double>(f));
    case Kind::Text:
      return Json(std::string(text(f)));
    case Kind::Nested:
      return nested(std::string_view(data() + f.a, f.b));
  }
  return Json();
}

Json RecordValue::toJson() const {
  if (!map_) return nested(std::string_view(data(), bytes_));
  Json out = Json::object();
  auto& object = out.get_ref<Json::object_t&>();
  object.reserve(count_);
  // Appending without looking for duplicates is sound because both packing routes yield distinct
  // names, and it keeps the stored order.
  for (const Field& f : *this) object.emplace_back(std::string(name(f)), value(f));
  return out;
}

void RecordValue::appendStringified(std::string& out) const {
  if (!map_) {
    out.append(data(), bytes_);
    return;
  }
  out += '{';
  bool first = true;
  for (const Field& f : *this) {
    if (!first) out += ',';
    first = false;
    appendStringifiedText(out, name(f));
    out += ':';
    switch (f.kind) {
      case Kind::Null:
        out += "null";
        break;
      case Kind::False:
        out += "false";
        break;
      case Kind::True:
        out += "true";
        break;
      case Kind::Int:
      case Kind::Unsigned:
      case Kind::Float:
        lunobe::appendStringified(out, value(f));
        break;
      case Kind::Text:
        appendStringifiedText(out, text(f));
        break;
      case Kind::Nested:
        // Already compact JSON from the time of packing, so it is copied as it stands.
        out.append(data() + f.a, f.b);
        break;
    }
  }
  out += '}';
}

// Compares the table and the data as raw bytes. The same fields in another order are therefore
// unequal, and so are 0.0 and -0.0.
bool RecordValue::operator==(const RecordValue& o) const {
  return count_ == o.count_ && bytes_ == o.bytes_ && map_ == o.map_ &&
         std::memcmp(fields(), o.fields(), count_ * sizeof(Field) + bytes_) == 0;
}

// For a map, fields are matched in order: {"a":1,"b":2} does not equal {"b":2,"a":1}. Numbers go
// through Json comparison, so 1 equals 1.0 here, unlike in operator==.
bool RecordValue::equals(const Json& v) const {
  if (!map_) return toJson() == v;
  // The equal sizes checked here keep the iterator below within the object while it advances once
  // per field.
  if (!v.is_object() || v.size() != count_) return false;
  auto it = v.get_ref<const Json::object_t&>().begin();
  for (const Field& f : *this) {
    const auto& [k, x] = *it++;
    if (name(f) != k) return false;
    switch (f.kind) {
      case Kind::Text:
        if (!x.is_string() || x.get_ref<const std::string&>() != text(f)) return false;
        break;
      case Kind::Null:
        if (!x.is_null()) return false;
        break;
      case Kind::False:
      case Kind::True:
        if (!x.is_boolean() || x.get<bool>() != (f.kind == Kind::True)) return false;
        break;
      default:
        if (value(f) != x) return false;
    }
  }
  return true;
}

}  // namespace lunobe
