#pragma once
// The pieces of JSON.parse that read one string or one number, for readers
// that take a flat text apart themselves (a stored record packed straight
// from its row). They read exactly as tryParse does.
#include <cstdint>
#include <string>

namespace lunobe::scan {

// A string at p (on its opening quote): p moves past its closing quote and
// its text is appended to `out` when given. False on a syntax error.
bool string(const char*& p, const char* end, std::string* out);

struct Number {
  enum Kind { Int, Unsigned, Float } kind;
  int64_t i;
  uint64_t u;
  double d;
};
// A number at p: p moves past it, and `out` (when given) holds it in the form
// tryParse keeps it. False on a syntax error.
bool number(const char*& p, const char* end, Number* out);

}  // namespace lunobe::scan
