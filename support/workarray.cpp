// Allocation of the work array (not cleared: the store zeroes what it needs,
// and knows which words are still the zeros the system gave).
#include "support/workarray.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Work arrays whose zeros are trusted.  The words above MARK were never
// handed out by a store, so they still hold the zeros the system gave; a
// window is the fresh part of a hand-out that no one has zeroed yet.
struct Window {
  std::int64_t first = 0, last = -1;
};
constexpr std::size_t kWindows = 16;
struct FreshArray {
  const std::int32_t* base = nullptr;
  std::int64_t words = 0;
  std::int64_t mark = 0;
  Window windows[kWindows];
};
constexpr std::size_t kFreshArrays = 8;
FreshArray fresh[kFreshArrays];

FreshArray* freshOf(const IntView& IW) {
  if (IW.data() == nullptr) return nullptr;
  for (FreshArray& f : fresh)
    if (f.base == IW.data() && IW.size() <= f.words) return &f;
  return nullptr;
}

}  // namespace

void workArrayHandOut(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f == nullptr || last <= f->mark) return;
  const Window w{std::max(first, f->mark + 1), last};
  f->mark = last;
  for (Window& slot : f->windows) {
    if (slot.first <= slot.last) continue;
    slot = w;
    return;
  }
}

void workArrayMoved(IntView IW) {
  FreshArray* f = freshOf(IW);
  if (f != nullptr)
    for (Window& w : f->windows) w = {};
}

std::int64_t workArrayZeroFrom(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f == nullptr) return last + 1;
  std::int64_t from = std::max(first, f->mark + 1);
  for (Window& w : f->windows) {
    if (w.first > w.last || w.first < first || w.last != last) continue;
    from = std::min(from, w.first);
    w = {};
  }
  return from;
}

bool WorkArray::allocate(std::int64_t nwiwa) {
  if (nwiwa <= 0) return false;
  std::int64_t doubles = (nwiwa + 1) / 2;  // room for an odd last word
  std::size_t bytes = static_cast<std::size_t>(doubles) * sizeof(double);
  bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // A mapping of its own (one huge page more, trimmed to the boundary): its
  // words are known to be zero until a store hands them out.
  void* m = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t start = (at + kHugePage - 1) / kHugePage * kHugePage;
  if (start > at) ::munmap(m, start - at);
  ::munmap(reinterpret_cast<void*>(start + bytes), kHugePage - (start - at));
  void* p = reinterpret_cast<void*>(start);
  preferHugePages(p, bytes);
  release();
  mem_ = static_cast<double*>(p);
  bytes_ = bytes;
  n_ = nwiwa;
  return true;
}

void WorkArray::trustZeros() {
  if (mem_ == nullptr || freshOf(IW()) != nullptr) return;
  for (FreshArray& f : fresh) {
    if (f.base != nullptr) continue;
    f = FreshArray{};
    f.base = reinterpret_cast<const std::int32_t*>(mem_);
    f.words = n_;
    return;
  }
}

void WorkArray::release() {
  if (mem_ == nullptr) return;
  for (FreshArray& f : fresh)
    if (f.base == reinterpret_cast<const std::int32_t*>(mem_)) f = FreshArray{};
  ::munmap(mem_, bytes_);
  mem_ = nullptr;
  bytes_ = 0;
  n_ = 0;
}

WorkArray::~WorkArray() { release(); }

}  // namespace kelvorn
