// Allocation of the work array (not cleared: the store zeroes what it needs).
#include "support/workarray.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kelvorn {

namespace {

// The store books and clears large arrays; on first touch every page of them
// costs a fault.  The block starts on a huge-page boundary and asks for huge
// pages where the system gives them on request: a few hundred times fewer
// faults, nothing else changes.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void preferHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  ::madvise(p, bytes, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace

void sliceFault(std::int64_t k, std::int64_t n, std::int64_t size) {
  std::fprintf(stderr, "kelvorn: program fault: work-array slice from word %lld, %lld words long, "
               "outside a view of %lld words\n",
               static_cast<long long>(k), static_cast<long long>(n), static_cast<long long>(size));
  std::fflush(stderr);
  std::abort();
}

bool WorkArray::allocate(std::int64_t nwiwa) {
  if (nwiwa <= 0) return false;
  std::int64_t doubles = (nwiwa + 1) / 2;  // room for an odd last word
  std::size_t bytes = static_cast<std::size_t>(doubles) * sizeof(double);
  bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, bytes);
  if (p == nullptr) return false;
  preferHugePages(p, bytes);
  std::free(mem_);
  mem_ = static_cast<double*>(p);
  n_ = nwiwa;
  return true;
}

WorkArray::~WorkArray() { std::free(mem_); }

}  // namespace kelvorn
