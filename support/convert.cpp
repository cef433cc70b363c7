// Free-form conversion of numbers written as text.  The grammar is checked
// here character by character; the decimal-to-binary rounding is left to
// std::from_chars on a canonical copy ("digits.digitsE-exp"), which is exact
// and independent of the locale.
#include "support/convert.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace kelvorn {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool readInt(std::string_view text, int& out) {
  std::size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  if (i == text.size()) return false;
  // Accumulated in 64 bits and capped just above the 32-bit range, so no
  // digit string can wrap.
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
    if (v <= 2147483648LL) v = v * 10 + (text[i] - '0');
  }
  if (neg) v = -v;
  if (v < -2147483648LL || v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

bool readReal(std::string_view text, double& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool neg = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  std::size_t intBeg = i;
  while (i < n && isDigit(text[i])) ++i;
  std::string_view intPart = text.substr(intBeg, i - intBeg);
  std::string_view fracPart;
  if (i < n && text[i] == '.') {
    std::size_t fracBeg = ++i;
    while (i < n && isDigit(text[i])) ++i;
    fracPart = text.substr(fracBeg, i - fracBeg);
  }
  if (intPart.empty() && fracPart.empty()) return false;

  // Exponent: a letter with an optional sign, or a sign alone; digits must
  // follow.  Its magnitude is capped: beyond 99999 the value is 0 or too
  // large whatever the mantissa's length within a text.
  std::int64_t expo = 0;
  if (i < n) {
    char c = text[i];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
    if (!letter && c != '+' && c != '-') return false;
    if (letter) ++i;
    bool eneg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) eneg = text[i++] == '-';
    if (i == n) return false;
    for (; i < n; ++i) {
      if (!isDigit(text[i])) return false;
      if (expo < 100000) expo = expo * 10 + (text[i] - '0');
    }
    if (eneg) expo = -expo;
  }

  // Decimal magnitude of the first significant digit, to tell an overflow
  // from an underflow when the conversion reports the value out of range.
  std::size_t lead = intPart.find_first_not_of('0');
  std::int64_t mag;
  if (lead != std::string_view::npos) {
    mag = expo + static_cast<std::int64_t>(intPart.size() - lead);
  } else {
    std::size_t f = fracPart.find_first_not_of('0');
    if (f == std::string_view::npos) {  // all digits zero
      out = neg ? -0.0 : 0.0;
      return true;
    }
    mag = expo - static_cast<std::int64_t>(f);
  }

  char local[160];
  std::string heap;
  std::size_t need = intPart.size() + fracPart.size() + 12;
  char* buf = local;
  if (need > sizeof local) {
    heap.resize(need);
    buf = heap.data();
  }
  char* p = buf;
  if (intPart.empty()) *p++ = '0';
  p = std::copy(intPart.begin(), intPart.end(), p);
  *p++ = '.';
  p = std::copy(fracPart.begin(), fracPart.end(), p);
  *p++ = 'e';
  std::to_chars_result ex = std::to_chars(p, buf + need, expo);
  p = ex.ptr;

  double v = 0.0;
  std::from_chars_result r = std::from_chars(buf, p, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (mag > 0) return false;  // too large for a double
    v = 0.0;
  } else if (r.ec != std::errc() || r.ptr != p) {
    return false;
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace kelvorn
