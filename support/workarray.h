// The work array: one block of 32-bit words that the whole model lives in,
// seen both as integers and as doubles over the same memory (double k holds
// integer words 2k-1 and 2k).  Every routine addresses it 1-based, as the
// store's pointers are 1-based; these views are the only place that turns a
// 1-based index into a C++ offset.  The build uses -fno-strict-aliasing, so
// reading the same words through both views is well defined.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace kelvorn {

// A slice outside its view is a fault of the program, not of the input:
// one line on standard error, then abort.
[[noreturn]] void sliceFault(std::int64_t k, std::int64_t n, std::int64_t size);

// A 1-based view of words of type T: v(1) is the first element.  Slices
// share the storage and are cheap to copy.  Element access is checked in
// debug builds; every slice is checked in every build (one compare per
// slice, far from the inner loops).
template <typename T>
class OneBasedView {
 public:
  OneBasedView() = default;
  OneBasedView(T* first, std::int64_t size) : p_(first), n_(size) {}
  T& operator()(std::int64_t k) const {
    assert(k >= 1 && k <= n_);
    return p_[k - 1];
  }
  // The view starting at element k (1-based) and running n >= 0 elements;
  // k may be one past the end when n is 0.
  OneBasedView from(std::int64_t k, std::int64_t n) const {
    // Unsigned, so that k < 1 and n < 0 wrap to huge values and fail too.
    const std::uint64_t off = static_cast<std::uint64_t>(k) - 1u;
    const std::uint64_t len = static_cast<std::uint64_t>(n);
    const std::uint64_t size = static_cast<std::uint64_t>(n_);
    if (off > size || len > size - off) sliceFault(k, n, n_);
    return OneBasedView(p_ + off, n);
  }
  // The view from element k (1-based) to the end.
  OneBasedView from(std::int64_t k) const {
    const std::uint64_t off = static_cast<std::uint64_t>(k) - 1u;
    if (off > static_cast<std::uint64_t>(n_)) sliceFault(k, 0, n_);
    return OneBasedView(p_ + off, n_ - static_cast<std::int64_t>(off));
  }
  std::int64_t size() const { return n_; }
  T* data() const { return p_; }
  std::span<T> span() const { return {p_, static_cast<std::size_t>(n_)}; }

 private:
  T* p_ = nullptr;
  std::int64_t n_ = 0;
};

// The integer view of the work array (or of a slice of it).
using IntView = OneBasedView<std::int32_t>;
// The double view: double k holds integer words 2k-1 and 2k.
using RealView = OneBasedView<double>;

// Sets the C library's heap up for one run: the readers build and drop
// large scratch tables (ID indexes, the input file, row keys) one after the
// other, so freed memory is kept for the next table instead of going back
// to the system, and the heap's first block asks for huge pages.  A fresh
// 4 KB page costs a fault on first touch; a huge page is one fault for 512.
void prepareScratchHeap();

// What a store knows of the zeros of its work array.  Only an array whose
// zeros are trusted (WorkArray::trustZeros) is known; for any other these
// know nothing and do nothing.
//
// The store hands words FIRST..LAST out to an array: the words of them that
// were never handed out before hold zeros until the array is written.
void workArrayHandOut(IntView IW, std::int64_t first, std::int64_t last);
// Words FIRST..LAST of an array about to be released were never written
// (and will not be): what of them came fresh with its storage stays known
// to be zero once it is free again.
void workArrayUnwritten(IntView IW, std::int64_t first, std::int64_t last);
// The store wrote words FIRST..LAST moving an array (a release compacts
// it): what was handed out fresh is not known to be zero any more, nor are
// those words.
void workArrayMoved(IntView IW, std::int64_t first, std::int64_t last);
// The first span of words known to hold zeros that ends at FROM or later
// (first and last word; first > IW.size() when there is none): never
// handed out, free and never written, or handed out fresh with the array
// being zeroed and not zeroed since (so an array is zeroed before it is
// written, never after: ARZERO relies on it).
std::pair<std::int64_t, std::int64_t> workArrayNextZeros(IntView IW, std::int64_t from);
// The array at FIRST..LAST was zeroed: its fresh part counts as written
// from now on.
void workArrayZeroed(IntView IW, std::int64_t first, std::int64_t last);

// Owns one work array of nwiwa words, aligned for doubles, in a mapping of
// its own (so zero when fresh) and not cleared.
// IW covers all nwiwa words; RW covers the nwiwa/2 whole doubles.
class WorkArray {
 public:
  // Returns false when the memory cannot be had (the caller reports it).
  bool allocate(std::int64_t nwiwa);
  // The owner's promise that nothing but a store opened in the array writes
  // to it: the store then skips zeroing the words it never handed out.
  // Until the array is freed (or allocated again).
  void trustZeros();
  ~WorkArray();
  WorkArray() = default;
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;

  IntView IW() const { return IntView(reinterpret_cast<std::int32_t*>(mem_), n_); }
  RealView RW() const { return RealView(mem_, n_ / 2); }
  std::int64_t size() const { return n_; }

 private:
  void release();
  double* mem_ = nullptr;
  std::size_t bytes_ = 0;
  std::int64_t n_ = 0;
};

}  // namespace kelvorn
