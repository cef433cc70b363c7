// The work-array size argument (see size.h).
#include "app/size.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvorn {

int workArraySize(const char* TEXT, float& PRODUCT) {
  // Take the longest prefix that is a plain decimal number, so that hex
  // forms, "inf" or "nan" read as no number, as a decimal reader would.
  const char* p = TEXT;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (*p >= '0' && *p <= '9') ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p, digits = true;
  }
  if (digits && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  float value = 0.0f;
  if (digits) {
    std::string number(start, p);
    for (char& c : number)
      if (c == 'd' || c == 'D') c = 'e';
    value = std::strtof(number.c_str(), nullptr);
  }
  PRODUCT = value * 1000000.0f;
  if (!(PRODUCT >= -2147483648.0f && PRODUCT < 2147483648.0f)) return -2147483647 - 1;
  return static_cast<int>(PRODUCT);
}

}  // namespace kelvorn
