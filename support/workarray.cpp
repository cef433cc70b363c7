// Allocation of the work array (not cleared: the store zeroes what it needs).
#include "support/workarray.h"

#include <cstdlib>

namespace kelvorn {

bool WorkArray::allocate(std::int64_t nwiwa) {
  if (nwiwa <= 0) return false;
  std::int64_t doubles = (nwiwa + 1) / 2;  // room for an odd last word
  void* p = std::malloc(static_cast<std::size_t>(doubles) * sizeof(double));
  if (p == nullptr) return false;
  std::free(mem_);
  mem_ = static_cast<double*>(p);
  n_ = nwiwa;
  return true;
}

WorkArray::~WorkArray() { std::free(mem_); }

}  // namespace kelvorn
