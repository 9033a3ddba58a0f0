#pragma once
// The value model of everything stored, and the few JavaScript rules the stored
// formats depend on (stringify, truthiness, trimming, UTF-16 cuts).
#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace lunobe {

using Json = nlohmann::ordered_json;

// Compact text exactly as a browser's JSON.stringify writes the same value:
// shortest round-trip numbers (1 not 1.0, 1e+21, 1e-7), non-finite numbers as
// null, only the mandatory escapes, invalid UTF-8 replaced by U+FFFD.
std::string stringify(const Json& value);
// Appends the compact text of a value to `out`.
void appendStringified(std::string& out, const Json& value);
// Appends a text as a JSON string literal.
void appendStringifiedText(std::string& out, std::string_view text);
// Elements [from, to) of a list, comma-separated, without the brackets.
void appendStringifiedElements(std::string& out, const Json& list, size_t from, size_t to);
// JSON.stringify(value, null, indent).
std::string stringifyIndented(const Json& value, int indent = 2);

// Containers nested deeper than this in a value read from outside (a stored
// key, the snapshot, a backup) make that value unreadable, so nothing
// recursive (copies, comparisons, repairs, the serializer) ever runs over it.
inline constexpr int kMaxJsonDepth = 256;

// JSON.parse of a text, without recursion: invalid UTF-8 and lone surrogates
// become U+FFFD (as a browser decodes bytes), a number too large for a double
// is Infinity (written back as null), a leading byte-order mark is skipped. A
// syntax error, or containers nested deeper than maxDepth, give nothing.
// Never throws.
std::optional<Json> tryParse(std::string_view text, int maxDepth = kMaxJsonDepth);

// A document read field by field (the snapshot, a backup): when it is a map,
// a field nested deeper than maxDepth reads as null, as if it were absent, and
// the other fields load; `cutFields` counts such fields. A document that is
// not a map is read as tryParse reads it, one level deeper allowed.
std::optional<Json> tryParseDocument(std::string_view text, int maxDepth = kMaxJsonDepth, int* cutFields = nullptr);

// What tryParseDocument would make of a text, without building the value.
struct DocumentShape {
  bool valid = false;  // it parses
  bool map = false;    // ...as a map
  int cutFields = 0;   // fields that would read as null for their depth
};
DocumentShape checkDocument(std::string_view text, int maxDepth = kMaxJsonDepth);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// JavaScript truthiness: false, null, 0, NaN and "" are falsy; so is a
// discarded (absent) value. Lists and maps, even empty, are truthy.
bool truthy(const Json& value);
// The value under `key` in a map, or null. A record holds a dozen fields in
// insertion order; comparing lengths first skips most of them at once, which
// matters when a list of ten thousand is scanned on every change.
inline const Json* findField(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  for (const auto& [k, v] : map.get_ref<const Json::object_t&>())
    if (k.size() == key.size() && std::char_traits<char>::compare(k.data(), key.data(), key.size()) == 0) return &v;
  return nullptr;
}
inline bool truthyField(const Json& map, const char* key) {
  const Json* v = findField(map, key);
  return v && truthy(*v);
}
// A field that exists and is not null.
inline const Json* field(const Json& map, const char* key) {
  const Json* v = findField(map, key);
  return v && !v->is_null() ? v : nullptr;
}
bool isFiniteNumber(const Json& value);

// String.prototype.trim: ECMAScript white space and line terminators
// (including U+3000, U+00A0 and U+FEFF).
QString jsTrim(const QString& text);
// The first n UTF-16 code units, as JavaScript's slice cuts (it may split a
// surrogate pair).
QString utf16Cut(const QString& text, int n);
// String.prototype.toLowerCase, for search.
QString jsLower(const QString& text);

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string ss(const QString& s) { return s.toStdString(); }
inline QString qs(const Json& text) {
  return text.is_string() ? QString::fromStdString(text.get_ref<const std::string&>()) : QString();
}
// The stored text of a field, without a copy; empty when it is absent or not text.
inline const std::string& textRef(const Json& map, const char* key) {
  static const std::string empty;
  const Json* v = findField(map, key);
  return v && v->is_string() ? v->get_ref<const std::string&>() : empty;
}
// The text of a field; empty when it is absent or not text.
inline QString textOf(const Json& map, const char* key) {
  const Json* v = findField(map, key);
  return v ? qs(*v) : QString();
}

}  // namespace lunobe
