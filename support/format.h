// The column formatter: every log message and QEX record is written through
// it.  A layout is written in the column notation used across the project:
//   Iw  Fw.d  Ew.d  kPEw.d (k stays in force to the end of the record, 0P
//   resets)  nX  A  Aw  "literal text"  /  repeat counts (3F15.5, 2(I5 1X))
// Items may be separated by blanks or commas; "" inside a literal is one ".
// When the values run out the record ends at the next data field (literals
// before it are still written); when values remain at the end of the layout
// a new line starts the layout again.  Numbers are edited exactly as gfortran
// edits the same format.  docs/DESIGN.md has the details.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kelvorn {

// One value for a layout: an integer, a real or a text.  Only the member of
// its kind is set (records pass many of them, built afresh each time).
struct FmtArg {
  enum Kind { Int, Real, Text } kind;
  union {
    std::int64_t i;
    double r;
    std::string_view s;
  };
  FmtArg(int v) : kind(Int), i(v) {}                 // NOLINT: implicit on purpose
  FmtArg(long v) : kind(Int), i(v) {}                // NOLINT
  FmtArg(long long v) : kind(Int), i(v) {}           // NOLINT
  FmtArg(double v) : kind(Real), r(v) {}             // NOLINT
  FmtArg(std::string_view v) : kind(Text), s(v) {}   // NOLINT
  FmtArg(const char* v) : kind(Text), s(v) {}        // NOLINT
  FmtArg(const std::string& v) : kind(Text), s(v) {} // NOLINT
};

// A layout that its caller keeps (a constant of the writer): its compiled
// form is found at the first use and kept, so a record does not look its
// text up again.
class FmtLayout {
 public:
  constexpr explicit FmtLayout(std::string_view text) : text_(text) {}
  std::string_view text() const { return text_; }

 private:
  friend struct FmtLayoutAccess;
  std::string_view text_;
  mutable const void* compiled_ = nullptr;
};

// Edits the values by the layout into OUT, lines separated by '\n' (no
// final '\n').  OUT is cleared first.
void formatRecord(std::string& out, std::string_view layout, std::span<const FmtArg> args);

// Edits and writes the record to unit LUN, one line per line of the record.
void writeFmt(int lun, std::string_view layout, std::span<const FmtArg> args);
inline void writeFmt(int lun, std::string_view layout, std::initializer_list<FmtArg> args = {}) {
  writeFmt(lun, layout, std::span<const FmtArg>(args.begin(), args.size()));
}
void writeFmt(int lun, const FmtLayout& layout, std::span<const FmtArg> args);
inline void writeFmt(int lun, const FmtLayout& layout, std::initializer_list<FmtArg> args = {}) {
  writeFmt(lun, layout, std::span<const FmtArg>(args.begin(), args.size()));
}

}  // namespace kelvorn
