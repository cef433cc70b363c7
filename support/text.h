// Blank-padded, fixed-length texts, as the routines of this system pass them.
// A read-only text argument is a std::string_view whose size is the field
// length; a text that a routine fills is a std::span<char>.  FixedText<N> is
// the local variable of N characters (blank at construction).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvorn {

// Fixed-length assignment: copies src into dst, cut to dst's length and
// padded with blanks.
inline void assign(std::span<char> dst, std::string_view src) {
  std::size_t n = std::min(dst.size(), src.size());
  std::copy_n(src.data(), n, dst.data());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

// The text without its trailing blanks.
inline std::string_view trimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// A text field as a read-only text.
inline std::string_view sv(std::span<const char> s) { return {s.data(), s.size()}; }

// True when TEXT begins with KEY.
inline bool begins(std::string_view text, std::string_view key) {
  return text.substr(0, key.size()) == key;
}
inline bool begins(std::span<const char> text, std::string_view key) {
  return begins(sv(text), key);
}

// True when TEXT(1:N) equals KEY(1:N), as fixed-length texts compare:
// characters beyond either text count as blanks, and N < 1 always matches.
inline bool beginsWith(std::string_view text, std::string_view key, int n) {
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const char a = k < text.size() ? text[k] : ' ';
    const char b = k < key.size() ? key[k] : ' ';
    if (a != b) return false;
  }
  return true;
}

template <std::size_t N>
class FixedText {
 public:
  FixedText() { std::fill_n(c_, N, ' '); }
  FixedText(std::string_view s) { assign(span(), s); }  // NOLINT: as a Fortran assignment
  FixedText& operator=(std::string_view s) {
    assign(span(), s);
    return *this;
  }
  std::span<char> span() { return {c_, N}; }
  std::string_view view() const { return {c_, N}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as the text
  operator std::span<char>() { return span(); }          // NOLINT: fills as the text
  char& operator[](std::size_t i) { return c_[i]; }      // 0-based
  char operator[](std::size_t i) const { return c_[i]; }
  static constexpr std::size_t size() { return N; }
  void blank() { std::fill_n(c_, N, ' '); }

 private:
  char c_[N];
};

// An array of texts of one length side by side in one block of characters
// (token words, name lists); W(k) is text k, 1-based, as a text to fill.
class TextArray {
 public:
  TextArray() = default;
  TextArray(std::span<char> chars, std::size_t len) : c_(chars), len_(len) {}
  std::span<char> operator()(std::int64_t k) const {
    assert(k >= 1 && k <= size());
    return c_.subspan(static_cast<std::size_t>(k - 1) * len_, len_);
  }
  std::int64_t size() const { return len_ == 0 ? 0 : static_cast<std::int64_t>(c_.size() / len_); }
  std::size_t len() const { return len_; }

 private:
  std::span<char> c_;
  std::size_t len_ = 0;
};

}  // namespace kelvorn
