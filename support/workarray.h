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

namespace kelvorn {

// A 1-based view of int32 words: v(1) is the first element.  Slices share the
// storage; they are cheap to copy and checked in debug builds.
class IntView {
 public:
  IntView() = default;
  IntView(std::int32_t* first, std::int64_t size) : p_(first), n_(size) {}
  std::int32_t& operator()(std::int64_t k) const {
    assert(k >= 1 && k <= n_);
    return p_[k - 1];
  }
  // The view starting at element k (1-based) and running n elements
  // (to the end when n < 0).
  IntView from(std::int64_t k, std::int64_t n = -1) const {
    assert(k >= 1 && k <= n_ + 1);
    std::int64_t rest = n_ - (k - 1);
    assert(n <= rest);
    return IntView(p_ + (k - 1), n < 0 ? rest : n);
  }
  std::int64_t size() const { return n_; }
  std::int32_t* data() const { return p_; }
  std::span<std::int32_t> span() const { return {p_, static_cast<std::size_t>(n_)}; }

 private:
  std::int32_t* p_ = nullptr;
  std::int64_t n_ = 0;
};

// A 1-based view of doubles, the same idea as IntView.
class RealView {
 public:
  RealView() = default;
  RealView(double* first, std::int64_t size) : p_(first), n_(size) {}
  double& operator()(std::int64_t k) const {
    assert(k >= 1 && k <= n_);
    return p_[k - 1];
  }
  RealView from(std::int64_t k, std::int64_t n = -1) const {
    assert(k >= 1 && k <= n_ + 1);
    std::int64_t rest = n_ - (k - 1);
    assert(n <= rest);
    return RealView(p_ + (k - 1), n < 0 ? rest : n);
  }
  std::int64_t size() const { return n_; }
  double* data() const { return p_; }
  std::span<double> span() const { return {p_, static_cast<std::size_t>(n_)}; }

 private:
  double* p_ = nullptr;
  std::int64_t n_ = 0;
};

// Owns one work array of nwiwa words, aligned for doubles and not cleared.
// IW covers all nwiwa words; RW covers the nwiwa/2 whole doubles.
class WorkArray {
 public:
  // Returns false when the memory cannot be had (the caller reports it).
  bool allocate(std::int64_t nwiwa);
  ~WorkArray();
  WorkArray() = default;
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;

  IntView IW() const { return IntView(reinterpret_cast<std::int32_t*>(mem_), n_); }
  RealView RW() const { return RealView(mem_, n_ / 2); }
  std::int64_t size() const { return n_; }

 private:
  double* mem_ = nullptr;
  std::int64_t n_ = 0;
};

}  // namespace kelvorn
