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
// Elements [from, to) of a list, comma-separated, without the brackets.
void appendStringifiedElements(std::string& out, const Json& list, size_t from, size_t to);
// JSON.stringify(value, null, indent).
std::string stringifyIndented(const Json& value, int indent = 2);

// JSON.parse of a text; invalid UTF-8 is replaced first (as a browser decodes
// bytes), a syntax error gives nothing. Never throws.
std::optional<Json> tryParse(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// JavaScript truthiness: false, null, 0, NaN and "" are falsy; so is a
// discarded (absent) value. Lists and maps, even empty, are truthy.
bool truthy(const Json& value);
inline bool truthyField(const Json& map, const char* key) {
  if (!map.is_object()) return false;
  auto it = map.find(key);
  return it != map.end() && truthy(*it);
}
// A field that exists and is not null.
inline const Json* field(const Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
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
inline std::string ss(const QString& s) { return s.toStdString(); }
inline QString qs(const Json& text) {
  return text.is_string() ? QString::fromStdString(text.get<std::string>()) : QString();
}

}  // namespace lunobe
