/*
 * Turns Json values into text and text into Json values, following JavaScript's rules for numbers,
 * strings and white space. Writing is one recursive walk that appends through a Sink, which keeps
 * spare room at the end of the target string. Reading is a loop in Parser over two scanners that
 * move a shared text position and can also run without storing anything. In document mode a field
 * nested too deeply becomes null and is counted, instead of failing the whole text. Both
 * directions replace each malformed UTF-8 byte by U+FFFD, so strings that pass through here come
 * out well formed.
 */
#include "json.h"

#include "json_scan.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lunobe {
namespace {

// Length of a valid UTF-8 sequence at s[i], or 0 when it is invalid
// (overlong forms, surrogates and values above U+10FFFF are invalid).
size_t utf8SeqLen(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = s.size() - i;
  auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
  // The bytes C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
  if (c >= 0xC2 && c <= 0xDF) return (n >= 2 && cont(i + 1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
    unsigned char c1 = b(i + 1);
    // After E0 a second byte below A0 would be overlong; after ED one from A0 up would be a
    // surrogate, as ED A0 80 is U+D800.
    if (c == 0xE0 && c1 < 0xA0) return 0;
    if (c == 0xED && c1 >= 0xA0) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    unsigned char c1 = b(i + 1);
    // F0 90 80 80 is U+10000, the first value that needs four bytes, and F4 8F BF BF is U+10FFFF,
    // the last one allowed.
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// The serializer writes through this rather than std::string's own append,
// which is not inlined and was most of the cost on large values.
class Sink {
 public:
  // While a sink lives, the string's size is the room available and n_ is the length really
  // written. The destructor cuts the string back to n_, so its content is complete only once the
  // sink is gone.
  explicit Sink(std::string& s) : s_(s), start_(s.size()), n_(s.size()) {}
  ~Sink() { s_.resize(n_); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  [[gnu::always_inline]] Sink& operator+=(char c) {
    *room(1) = c;
    ++n_;
    return *this;
  }
  template <size_t N>
  [[gnu::always_inline]] Sink& operator+=(const char (&lit)[N]) {
    append(lit, N - 1);
    return *this;
  }
  [[gnu::always_inline]] void append(const char* p, size_t k) {
    std::memcpy(room(k), p, k);
    n_ += k;
  }
  void append(size_t k, char c) {
    std::memset(room(k), c, k);
    n_ += k;
  }

 private:
  // Gives the place for the next k bytes without counting them; the caller adds to n_. Growing may
  // move the string's buffer, so the pointer holds only until the next call.
  [[gnu::always_inline]] char* room(size_t k) {
    if (n_ + k > s_.size()) grow(n_ + k);
    return s_.data() + n_;
  }
  // Room ahead grows with what this sink wrote, never with what the string
  // held before: a sink per field of fifty thousand records appended to one
  // long text would otherwise clear that whole text again each time.
  [[gnu::noinline]] void grow(size_t want) { s_.resize(want + (n_ - start_)); }

  std::string& s_;
  // Where this sink began. With 1000 bytes held before and 300 written since, one more byte asks
  // for 1301 and the string grows to 1601, not to twice its length.
  size_t start_;
  size_t n_;
};

void appendInt(Sink& out, int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(res.ptr - buf));
}

// Number::toString: shortest round-trip digits, laid out by the JavaScript rules.
void appendJsNumber(Sink& out, double v) {
  // JSON has no form for NaN or the infinities; JSON.stringify writes null for them too.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Negative zero also compares equal to 0 and is written without its sign.
  if (v == 0) {
    out += '0';
    return;
  }
  // Below 2^53 the cast is exact, so 5.0 is written as 5. The size test must come first, because
  // casting a double too large for int64_t is undefined.
  if (std::abs(v) < 9007199254740992.0 && v == static_cast<double>(static_cast<int64_t>(v))) {
    appendInt(out, static_cast<int64_t>(v));
    return;
  }
  // Fast path for values with a few decimals (coordinates, volumes): the
  // smallest k for which round(v·10^k)/10^k gives v back is the shortest form.
  double av = std::abs(v);
  if (av >= 1e-6 && av < 1e15) {
    static const double p10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    for (int k = 1; k <= 8; ++k) {
      double scaled = av * p10[k];
      // From 2^53 on the scaled value may no longer be an exact whole number, so the general path
      // below takes over.
      if (scaled >= 9007199254740992.0) break;
      double m = std::nearbyint(scaled);
      if (m / p10[k] != av) continue;
      char dig[24];
      auto r = std::to_chars(dig, dig + sizeof dig, static_cast<int64_t>(m));
      int len = static_cast<int>(r.ptr - dig);
      if (v < 0) out += '-';
      // For 12.34 the loop stops at k = 2 with the digits 1234, and the point goes before the last
      // two. For 0.05 it stops at k = 2 with the single digit 5, which needs one zero after "0."
      // to fill the places.
      if (len > k) {
        out.append(dig, len - k);
        out += '.';
        out.append(dig + len - k, k);
      } else {
        out += "0.";
        out.append(k - len, '0');
        out.append(dig, len);
      }
      return;
    }
  }
  char buf[40];
  // Without a precision, to_chars gives the fewest digits that read back as the same double; only
  // their layout is left to do. For 1.5e-07 the digits are 15, exp10 is -7 and n is -6.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  bool neg = *p == '-';
  if (neg) ++p;
  // Mantissa digits without the point, and the decimal exponent.
  char digits[24];
  int k = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') digits[k++] = *p;
    ++p;
  }
  while (k > 1 && digits[k - 1] == '0') --k;
  int exp10 = 0;
  // from_chars does not accept a leading plus, so the one in "e+21" is stepped over.
  std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
  int n = exp10 + 1;  // value = 0.digits × 10^n
  if (neg) out += '-';
  // Whole values up to 21 digits are written out: 1.2345678901234568e+20 has k = 17 and n = 21, so
  // four zeros follow the digits.
  if (k <= n && n <= 21) {
    out.append(digits, k);
    out.append(n - k, '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, n);
    out += '.';
    out.append(digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(-n, '0');
    out.append(digits, k);
  } else {
    // What is left is at least 1e21 or below 1e-6 in size. The exponent is n - 1 without padding,
    // so 1.5e-07 becomes 1.5e-7 and a single digit gets no point, as in 1e+21.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, k - 1);
    }
    out += 'e';
    out += (n - 1 >= 0) ? '+' : '-';
    appendInt(out, std::abs(n - 1));
  }
}

// Appends the text in quotes. Bytes that need no change only extend the current run, which is
// copied in one piece when an escape, a bad byte or the end comes up.
void appendJsString(Sink& out, std::string_view s) {
  out += '"';
  const char* data = s.data();
  size_t i = 0, run = 0;  // [run, i) is copied as it is
  auto flush = [&] {
    if (i > run) out.append(data + run, i - run);
  };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // Most text here is CJK: take well-formed three-byte sequences in one step.
      if (c >= 0xE1 && c <= 0xEC && i + 2 < s.size() && (static_cast<unsigned char>(data[i + 1]) & 0xC0) == 0x80 &&
          (static_cast<unsigned char>(data[i + 2]) & 0xC0) == 0x80) {
        // Lead bytes E1 to EC put no further limit on the second byte, so two continuation bytes
        // are proof enough. E0 and ED need the stricter tests of utf8SeqLen.
        i += 3;
        continue;
      }
      size_t len = utf8SeqLen(s, i);
      if (len) {
        i += len;
        continue;
      }
      // Only this one byte is replaced and the scan resumes at the next, so the three bytes ED A0
      // 80 become three replacement characters.
      flush();
      out += "\xEF\xBF\xBD";
      run = ++i;
      continue;
    }
    flush();
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static const char hex[] = "0123456789abcdef";
        char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(esc, 6);
      }
    }
    run = ++i;
  }
  flush();
  out += '"';
}

// Appends one value, calling itself once per level of nesting. An indent of 0 or less gives the
// compact form; otherwise each element starts a line indented by its depth.
void write(Sink& out, const Json& v, int indent, int depth) {
  auto newline = [&](int d) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent) * d, ' ');
  };
  switch (v.type()) {
    case Json::value_t::null:
    // A discarded value plays the part of undefined: null at the top or in an array, while an
    // object leaves the member out below.
    case Json::value_t::discarded:
      out += "null";
      break;
    case Json::value_t::boolean:
      if (v.get<bool>())
        out += "true";
      else
        out += "false";
      break;
    case Json::value_t::number_integer:
      appendInt(out, v.get<int64_t>());
      break;
    case Json::value_t::number_unsigned: {
      // appendInt takes a signed value, and numbers above INT64_MAX would come out negative there.
      std::string u = std::to_string(v.get<uint64_t>());
      out.append(u.data(), u.size());
      break;
    }
    case Json::value_t::number_float:
      appendJsNumber(out, v.get<double>());
      break;
    case Json::value_t::string:
      appendJsString(out, v.get_ref<const std::string&>());
      break;
    case Json::value_t::binary:
      out += "{}";
      break;
    case Json::value_t::array: {
      // Empty containers stay on one line even when indenting.
      if (v.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        write(out, e, indent, depth + 1);
      }
      newline(depth);
      out += ']';
      break;
    }
    case Json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        // Skipping before the comma is written keeps a dropped member from leaving a stray comma
        // behind.
        if (it->is_discarded()) continue;  // JSON.stringify drops undefined
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        appendJsString(out, it.key());
        if (indent > 0)
          out += ": ";
        else
          out += ':';
        write(out, *it, indent, depth + 1);
      }
      newline(depth);
      out += '}';
      break;
    }
  }
}

bool isJsWhiteSpace(char16_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      // The spaces from U+2000 to U+200A; the zero-width space U+200B just after them does not
      // count.
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

// Keeps what `out` already holds and adds the compact text. The sink ends with the call, so the
// string has its exact length on return.
void appendStringified(std::string& out, const Json& value) {
  Sink sink(out);
  write(sink, value, 0, 0);
}

void appendStringifiedText(std::string& out, std::string_view text) {
  Sink sink(out);
  appendJsString(sink, text);
}

void appendStringifiedElements(std::string& out, const Json& list, size_t from, size_t to) {
  Sink sink(out);
  // Covers `from` up to but not including `to`, clipped to the list's end, without brackets:
  // elements 1 to 9 of [1,2,3] give "2,3". A caller that joins several stretches supplies the
  // commas between them.
  for (size_t i = from; i < to && i < list.size(); ++i) {
    if (i > from) sink += ',';
    write(sink, list[i], 0, 0);
  }
}

std::string stringify(const Json& value) {
  std::string out;
  appendStringified(out, value);
  return out;
}

std::string stringifyIndented(const Json& value, int indent) {
  std::string out;
  Sink sink(out);
  write(sink, value, indent, 0);
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t len = utf8SeqLen(text, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string sanitizeUtf8(std::string_view text) {
  // Well-formed text is copied whole; the rebuild below runs only when at least one byte must be
  // replaced.
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    size_t len = utf8SeqLen(text, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

namespace {

// An iterative JSON parser with JSON.parse's results. Containers open on an
// explicit stack, so a deeply nested text costs memory, never the call stack.
void appendUtf8(std::string& out, uint32_t cp) {
  // Expects a code point up to U+10FFFF that is no surrogate; the string scanner replaces lone
  // surrogates before it calls this. U+20AC, for example, becomes E2 82 AC.
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Reads exactly four hex digits and moves p past them. After a failure p may stand midway, so the
// callers give up on the whole text.
bool hex4(const char*& p, const char* end, uint32_t& cp) {
  if (end - p < 4) return false;
  cp = 0;
  for (int i = 0; i < 4; ++i) {
    char c = *p++;
    cp <<= 4;
    if (c >= '0' && c <= '9')
      cp |= uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f')
      cp |= uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      cp |= uint32_t(c - 'A' + 10);
    else
      return false;
  }
  return true;
}

}  // namespace

namespace scan {

// Expects p on the opening quote and leaves it just after the closing one. With a null `out` the
// same checks run but nothing is stored; otherwise text is appended, so the caller passes an empty
// string. On failure, p and `out` are left as far as the scan came.
bool string(const char*& p, const char* end, std::string* out) {
  ++p;
  const std::string_view all(p, size_t(end - p));
  const char* run = p;
  auto flush = [&] {
    if (out && p > run) out->append(run, size_t(p - run));
  };
  while (p != end) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"') {
      flush();
      ++p;
      return true;
    }
    // JSON allows control characters in a string only as escapes.
    if (c < 0x20) return false;
    if (c < 0x80 && c != '\\') {
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const size_t at = size_t(p - all.data());
      const size_t len = utf8SeqLen(all, at);
      if (len) {
        p += len;
        continue;
      }
      flush();
      if (out) *out += "\xEF\xBF\xBD";
      run = ++p;
      continue;
    }
    // An escape.
    flush();
    if (++p == end) return false;
    const char e = *p++;
    char plain = 0;
    switch (e) {
      case '"':
        plain = '"';
        break;
      case '\\':
        plain = '\\';
        break;
      case '/':
        plain = '/';
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u': {
        uint32_t cp;
        if (!hex4(p, end, cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
          const char* back = p;
          p += 2;
          uint32_t low;
          if (!hex4(p, end, low)) return false;
          if (low >= 0xDC00 && low <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          else
            p = back;  // the next escape stands on its own
        }
        // A surrogate without its partner has no UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        if (out) appendUtf8(*out, cp);
        run = p;
        continue;
      }
      default:
        return false;
    }
    if (out) *out += plain;
    run = p;
  }
  return false;
}

// Checks the number's grammar first and converts afterwards, so from_chars only sees text that
// JSON allows. p ends at the first character that is not part of the number.
bool number(const char*& p, const char* end, Number* out) {
  const char* start = p;
  if (p != end && *p == '-') ++p;
  auto digit = [&] { return p != end && *p >= '0' && *p <= '9'; };
  if (!digit()) return false;
  const char* intStart = p;
  // A leading zero stands alone: for "01" the scan stops before the 1, which the parser then
  // rejects as stray text.
  if (*p == '0')
    ++p;
  else
    while (digit()) ++p;
  const char* intEnd = p;
  bool isFloat = false;
  if (p != end && *p == '.') {
    ++p;
    if (!digit()) return false;
    while (digit()) ++p;
    isFloat = true;
  }
  long long exp10 = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool neg = false;
    if (p != end && (*p == '+' || *p == '-')) neg = *p++ == '-';
    if (!digit()) return false;
    while (digit()) {
      // The exponent stops growing after nine digits, so a very long one cannot overflow; its
      // remaining digits are still consumed.
      if (exp10 < 100000000) exp10 = exp10 * 10 + (*p - '0');
      ++p;
    }
    if (neg) exp10 = -exp10;
    isFloat = true;
  }
  if (!out) return true;
  const bool negative = *start == '-';
  // Whole numbers keep full precision as Int, or as Unsigned above INT64_MAX. Those that fit
  // neither, such as 18446744073709551616, fall through to a double.
  if (!isFloat) {
    if (negative) {
      int64_t v;
      auto r = std::from_chars(start, p, v);
      if (r.ec == std::errc() && r.ptr == p) {
        *out = {Number::Int, v, 0, 0};
        return true;
      }
    } else {
      uint64_t v;
      auto r = std::from_chars(start, p, v);
      if (r.ec == std::errc() && r.ptr == p) {
        if (v <= uint64_t(INT64_MAX))
          *out = {Number::Int, int64_t(v), 0, 0};
        else
          *out = {Number::Unsigned, 0, v, 0};
        return true;
      }
    }
  }
  double d = 0;
  auto r = std::from_chars(start, p, d);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double: Infinity when large, zero when tiny, as JSON.parse reads it.
    const char* first = intStart;
    while (first < intEnd && *first == '0') ++first;
    // Estimates the decimal place of the first non-zero digit. 1e400 gives 401 and so infinity;
    // 1e-400 gives -399 and so zero.
    long long magnitude = exp10 + (intEnd - first);
    if (first == intEnd) {
      // 0.000ddd: the place of the first non-zero digit after the point.
      const char* f = intEnd + (intEnd != p && *intEnd == '.' ? 1 : 0);
      while (f < p && *f == '0') {
        ++f;
        --magnitude;
      }
    }
    d = magnitude > 0 ? HUGE_VAL : 0.0;
    if (negative) d = -d;
  } else if (r.ec != std::errc()) {
    return false;
  }
  *out = {Number::Float, 0, 0, d};
  return true;
}

}  // namespace scan

namespace {

// Holds the parse as three stacks. kinds_ has each open bracket, whether or not values are built;
// values_ and keys_ hold the containers being filled and the key each waits on, and grow only
// while building.
class Parser {
 public:
  // The text is not copied, so it must outlive the parser.
  Parser(std::string_view text, int maxDepth, bool document, bool build)
      : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth), document_(document), build_(build) {}

  // True when the text is one valid value (with `out` set when building).
  bool run(Json& out) {
    // A UTF-8 byte order mark at the very start is skipped.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    // Each step reads one value or opens a container, and never calls itself:
    // after a step either a value is complete or a container waits for its
    // next element.
    for (;;) {
      if (!completed_) {
        if (!value()) return false;
        continue;
      }
      completed_ = false;
      if (kinds_.empty()) {
        skipWs();
        // After the outermost value only white space may follow, so "1 2" fails.
        if (p_ != end_) return false;
        if (build_) out = std::move(result_);
        return true;
      }
      if (!afterElement()) return false;
    }
  }

  int cutFields() const { return cut_; }
  bool topIsMap() const { return topIsMap_; }

 private:
  // False for a mere check, and also for the time a field that is too deep is being skipped; its
  // syntax is still checked.
  bool building() const { return build_ && skipFrom_ == kNone; }

  void skipWs() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Reads one value, or opens a container (its elements come in later steps).
  bool value() {
    skipWs();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
      case '[':
        return open(*p_++);
      case '"': {
        std::string s;
        if (!string(building() ? &s : nullptr)) return false;
        return complete(building() ? Json(std::move(s)) : Json());
      }
      case 't':
        return literal("true", Json(true));
      case 'f':
        return literal("false", Json(false));
      case 'n':
        return literal("null", Json(nullptr));
      default:
        return number();
    }
  }

  bool literal(std::string_view word, Json v) {
    if (size_t(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
    p_ += word.size();
    return complete(std::move(v));
  }

  bool open(char kind) {
    if (kinds_.empty()) topIsMap_ = kind == '{';
    kinds_.push_back(kind);
    const size_t depth = kinds_.size();
    // In document mode the outer map is not counted, so maxDepth applies to each field. With a
    // maxDepth of 2, {"a":[[1]]} is read whole and {"a":[[[1]]]} becomes {"a":null}.
    const size_t limit = size_t(maxDepth_) + (document_ ? 1 : 0);
    if (depth > limit && skipFrom_ == kNone) {
      // A field of a document map goes on unread; anything else is unreadable.
      if (!(document_ && topIsMap_ && depth > 1)) return false;
      // Drops the half-built parts of the field and keeps just the outer map and the field's key,
      // under which close() puts the null.
      skipFrom_ = 1;
      values_.resize(1);
      keys_.resize(1);
    }
    if (building()) {
      values_.push_back(kind == '{' ? Json::object() : Json::array());
      keys_.emplace_back();
    }
    skipWs();
    // Only here may a container end without an element. After a comma a value or key must follow,
    // so "[1,]" fails.
    if (p_ != end_ && *p_ == (kind == '{' ? '}' : ']')) {
      ++p_;
      return close();
    }
    // A map's key and colon are read ahead, so that the next step in run() starts at the value in
    // both kinds of container.
    return kind == '{' ? key() : true;
  }

  bool key() {
    skipWs();
    if (p_ == end_ || *p_ != '"') return false;
    // The key stays at the top of keys_ until complete() stores its value. It is cleared first
    // because the scanner appends.
    std::string* k = building() ? &keys_.back() : nullptr;
    if (k) k->clear();
    if (!string(k)) return false;
    skipWs();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  // After an element of the innermost container: a comma and the next, or its end.
  bool afterElement() {
    skipWs();
    if (p_ == end_) return false;
    const char kind = kinds_.back();
    if (*p_ == ',') {
      ++p_;
      return kind == '{' ? key() : true;
    }
    if (*p_ != (kind == '{' ? '}' : ']')) return false;
    ++p_;
    return close();
  }

  bool close() {
    const size_t depth = kinds_.size();
    kinds_.pop_back();
    if (skipFrom_ != kNone) {
      // While skipping, inner brackets just close. When depth is 2, the field's own container has
      // ended and only the outer map is left open.
      if (depth - 1 > skipFrom_) return complete(Json());
      // The field that went too deep has ended: it reads as null.
      skipFrom_ = kNone;
      ++cut_;
      return complete(Json(nullptr));
    }
    if (!build_) return complete(Json());
    Json v = std::move(values_.back());
    // Popped before complete(), which takes the top of values_ as the parent.
    values_.pop_back();
    keys_.pop_back();
    // A container read is kept as it is for long (ten thousand records may
    // be): without the room its growth left over.
    if (v.is_object())
      v.get_ref<Json::object_t&>().shrink_to_fit();
    else
      v.get_ref<Json::array_t&>().shrink_to_fit();
    return complete(std::move(v));
  }

  // Every finished value passes through here: it becomes the result when no container is open, or
  // else goes into the innermost one. For a repeated key the later value replaces the earlier, as
  // in JSON.parse.
  bool complete(Json v) {
    completed_ = true;
    if (!building()) return true;
    if (values_.empty()) {
      result_ = std::move(v);
      return true;
    }
    Json& parent = values_.back();
    if (parent.is_object())
      parent[keys_.back()] = std::move(v);
    else
      parent.push_back(std::move(v));
    return true;
  }

  bool string(std::string* out) { return scan::string(p_, end_, out); }

  bool number() {
    scan::Number n;
    if (!scan::number(p_, end_, building() ? &n : nullptr)) return false;
    if (!building()) return complete(Json());
    switch (n.kind) {
      case scan::Number::Int:
        return complete(Json(n.i));
      case scan::Number::Unsigned:
        return complete(Json(n.u));
      case scan::Number::Float:
        break;
    }
    return complete(Json(n.d));
  }

  static constexpr size_t kNone = size_t(-1);
  const char* p_;
  const char* end_;
  int maxDepth_;
  bool document_;
  bool build_;
  bool completed_ = false;
  bool topIsMap_ = false;
  int cut_ = 0;
  // The number of open containers kept while a field is skipped, or kNone when nothing is being
  // skipped.
  size_t skipFrom_ = kNone;
  std::vector<char> kinds_;
  std::vector<Json> values_;
  std::vector<std::string> keys_;
  Json result_;
};

}  // namespace

// Gives nothing for a syntax error and also for nesting beyond maxDepth: with a limit of 2, [[1]]
// is read and [[[1]]] is not.
std::optional<Json> tryParse(std::string_view text, int maxDepth) {
  Json v;
  Parser parser(text, maxDepth, /*document=*/false, /*build=*/true);
  if (!parser.run(v)) return std::nullopt;
  return v;
}

std::optional<Json> tryParseDocument(std::string_view text, int maxDepth, int* cutFields) {
  Json v;
  Parser parser(text, maxDepth, /*document=*/true, /*build=*/true);
  // Set before parsing, so the count is 0 when the text turns out unreadable.
  if (cutFields) *cutFields = 0;
  if (!parser.run(v)) return std::nullopt;
  if (cutFields) *cutFields = parser.cutFields();
  return v;
}

// Runs the same parser without building, so its answers on validity and cut fields match
// tryParseDocument for the same limit. A valid text that is not an object has `map` false.
DocumentShape checkDocument(std::string_view text, int maxDepth) {
  Json unused;
  Parser parser(text, maxDepth, /*document=*/true, /*build=*/false);
  DocumentShape shape;
  shape.valid = parser.run(unused);
  shape.map = shape.valid && parser.topIsMap();
  shape.cutFields = shape.valid ? parser.cutFields() : 0;
  return shape;
}

bool isFiniteNumber(const Json& value) {
  if (!value.is_number()) return false;
  // Integers are finite by nature; a float may be infinite, as after reading 1e400.
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  return true;
}

bool truthy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<uint64_t>() != 0;
    case Json::value_t::number_float: {
      double d = value.get<double>();
      return d != 0 && !std::isnan(d);
    }
    case Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    // Arrays and objects count as true even when empty, as in JavaScript.
    default:
      return true;
  }
}

QString jsTrim(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && isJsWhiteSpace(text[b].unicode())) ++b;
  while (e > b && isJsWhiteSpace(text[e - 1].unicode())) --e;
  // The second loop stops at b, so text of white space alone gives an empty string.
  return text.mid(b, e - b);
}

// n counts UTF-16 units, as JavaScript's string length does; a character beyond U+FFFF takes two.
QString utf16Cut(const QString& text, int n) { return text.left(n); }

// QString::toLower ignores the user's locale, so the result is the same on each system.
QString jsLower(const QString& text) { return text.toLower(); }

}  // namespace lunobe
