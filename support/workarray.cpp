// Allocation of the work array (not cleared: the store zeroes what it needs).
#include "support/workarray.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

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

void prepareScratchHeap() {
  // Blocks up to 32 MB come from the heap (not each from a mapping of its
  // own), and the heap is not trimmed back after a table is freed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Grow the heap by one block now and ask for huge pages over it; the
  // block stays in the heap for the tables that come later.
  constexpr std::size_t kBlock = std::size_t{30} << 20;
  auto* before = static_cast<char*>(::sbrk(0));
  void* block = std::malloc(kBlock);
  auto* after = static_cast<char*>(::sbrk(0));
  if (block != nullptr && before != reinterpret_cast<char*>(-1) &&
      after != reinterpret_cast<char*>(-1) && after > before) {
    const auto first = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) / kHugePage * kHugePage;
    const auto last = reinterpret_cast<std::uintptr_t>(after) / kHugePage * kHugePage;
    if (first < last) preferHugePages(reinterpret_cast<void*>(first), last - first);
  }
  std::free(block);
}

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
