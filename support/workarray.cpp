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
  // block stays in the heap for the tables that come later.  The break is
  // first moved up to one small page below a huge-page boundary, so that the
  // tables start there: the heap below the first boundary is small pages,
  // and up to 2 MB of tables in them were as many as 512 faults, a different
  // number in every run.  The allocator's own words at the block's start
  // stay in that small page, below the advised range (a huge page cannot
  // come where a small one was touched first).  The words passed over are
  // never touched; the allocator takes the moved break as another's memory
  // and goes on above it.
  constexpr std::size_t kBlock = std::size_t{30} << 20;
  constexpr std::uintptr_t kSmallPage = 4096;
  void* start = ::sbrk(0);
  if (start != reinterpret_cast<void*>(-1)) {
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t boundary = (at + kSmallPage + kHugePage - 1) / kHugePage * kHugePage;
    (void)::sbrk(static_cast<std::intptr_t>(boundary - kSmallPage - at));
  }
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
// handed out by a store, so they still hold the zeros the system gave; so
// do the holes (free words their last owner never wrote) and the windows
// (the part of a hand-out that was zero then and that no one has zeroed
// yet).  What does not fit in the tables is forgotten: taken as written.
struct Span {
  std::int64_t first = 0, last = -1;
  bool empty() const { return first > last; }
};
constexpr std::size_t kSpans = 32;
struct FreshArray {
  const std::int32_t* base = nullptr;
  std::int64_t words = 0;
  std::int64_t mark = 0;
  Span holes[kSpans];
  Span windows[kSpans];
};
constexpr std::size_t kFreshArrays = 8;
FreshArray fresh[kFreshArrays];

FreshArray* freshOf(const IntView& IW) {
  if (IW.data() == nullptr) return nullptr;
  for (FreshArray& f : fresh)
    if (f.base == IW.data() && IW.size() <= f.words) return &f;
  return nullptr;
}

// A full table forgets its smallest span for a larger one.
void add(Span (&table)[kSpans], Span s) {
  if (s.empty()) return;
  Span* smallest = &table[0];
  for (Span& slot : table) {
    if (slot.empty()) {
      slot = s;
      return;
    }
    if (slot.last - slot.first < smallest->last - smallest->first) smallest = &slot;
  }
  if (smallest->last - smallest->first < s.last - s.first) *smallest = s;
}

// Takes FIRST..LAST out of every span of TABLE; what is cut out of a span
// goes to TAKEN when it is given.
void cut(Span (&table)[kSpans], std::int64_t first, std::int64_t last, Span (*taken)[kSpans] = nullptr) {
  for (Span& s : table) {
    if (s.empty() || s.last < first || s.first > last) continue;
    const Span left{s.first, first - 1}, right{last + 1, s.last};
    if (taken != nullptr) add(*taken, {std::max(s.first, first), std::min(s.last, last)});
    s = left;
    if (s.empty()) s = right;
    else add(table, right);
  }
}

}  // namespace

void workArrayHandOut(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f == nullptr || last < first) return;
  cut(f->holes, first, last, &f->windows);
  if (last > f->mark) {
    add(f->windows, {std::max(first, f->mark + 1), last});
    f->mark = last;
  }
}

void workArrayUnwritten(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f == nullptr) return;
  Span unwritten[kSpans];
  cut(f->windows, first, last, &unwritten);
  for (const Span& s : unwritten) add(f->holes, s);
}

void workArrayMoved(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f == nullptr) return;
  for (Span& w : f->windows) w = {};
  cut(f->holes, first, last);
}

std::pair<std::int64_t, std::int64_t> workArrayNextZeros(IntView IW, std::int64_t from) {
  const FreshArray* f = freshOf(IW);
  std::pair<std::int64_t, std::int64_t> next{IW.size() + 1, IW.size()};
  if (f == nullptr) return next;
  auto consider = [&](std::int64_t first, std::int64_t last) {
    if (first > last || last < from) return;
    if (first < next.first) next = {first, last};
  };
  consider(f->mark + 1, IW.size());
  for (const Span& s : f->windows) consider(s.first, s.last);
  for (const Span& s : f->holes) consider(s.first, s.last);
  return next;
}

void workArrayZeroed(IntView IW, std::int64_t first, std::int64_t last) {
  FreshArray* f = freshOf(IW);
  if (f != nullptr) cut(f->windows, first, last);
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
