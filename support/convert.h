// Numbers between reals, integers and short texts.
//
// Every integer taken from a real goes through nearestInt (or truncInt where
// the value is to be truncated), so that a value outside the 32-bit range, or
// a NaN, is reported to the caller instead of wrapping.  readInt and readReal
// are the free-form conversion of a number written as text, as a list of
// values reads it: they accept exactly the forms of a number and refuse
// everything else, without ever overflowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace kelvorn {

// True when V is a 32-bit integer: every count, length and ID that reaches
// the store or a record is checked by this before it is narrowed.
constexpr bool fitsInt(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

// OUT = V rounded to the nearest integer, halves away from zero (2.5 gives
// 3, -2.5 gives -3).  Returns false, OUT untouched, when V is NaN or the
// rounded value lies outside the 32-bit range.
inline bool nearestInt(double v, int& out) {
  double r = std::round(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = static_cast<int>(r);
  return true;
}

// OUT = V truncated toward zero (the integer part).  Returns false, OUT
// untouched, when V is NaN or its integer part lies outside the 32-bit range.
inline bool truncInt(double v, int& out) {
  double r = std::trunc(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = static_cast<int>(r);
  return true;
}

// Reads TEXT, a whole integer: an optional sign and one or more digits,
// nothing else (no blanks).  Returns false, OUT untouched, for any other text
// or a value outside the 32-bit range.
bool readInt(std::string_view text, int& out);

// Reads TEXT, a whole real: an optional sign, digits with at most one
// decimal point (at least one digit), and an optional exponent: a letter E, D
// or Q (either case) with an optional sign and digits, or a sign and digits
// alone ("1.2+3" is 1200).  Nothing else, no blanks.  The value is the double
// nearest to the decimal number; a value too small for a double reads as 0.
// Returns false, OUT untouched, for any other text and for a value too large
// for a double.
bool readReal(std::string_view text, double& out);

}  // namespace kelvorn
