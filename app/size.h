// The work-array size argument of the command line.
#pragma once

namespace kelvorn {

// Reads TEXT as millions of 32-bit words: a decimal number with optional
// fraction and exponent (leading blanks skipped; no number reads as 0), taken
// in single precision, times 1,000,000 in single precision, truncated toward
// zero; a product outside 32 bits gives -2,147,483,648.  PRODUCT receives the
// single-precision product.
int workArraySize(const char* TEXT, float& PRODUCT);

}  // namespace kelvorn
