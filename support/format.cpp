// The column formatter.  A layout is parsed once into a flat list of items
// (repeat counts and groups expanded) and kept in a cache keyed by its text;
// editing then walks the list, taking one value per data item.
//
// Numbers are edited from the exact binary value: std::to_chars with a
// precision gives the correctly rounded %e and %f forms (ties to even), so
// each number is converted once, to exactly the digits the field shows, and
// the Fortran form is assembled from those digits.  (It gives the C library's
// digits without its multi-precision path, which cost most of the time of
// writing coordinate records.)
#include "support/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/platform.h"

namespace kelvorn {
namespace {

// Limits of a layout: no record of the system comes near them; they keep a
// faulty layout from allocating without bound.
constexpr int kMaxNumber = 999;        // widths, decimals, counts, scale factor
constexpr std::size_t kMaxItems = 1 << 16;

enum class Op : unsigned char {
  Lit,    // literal text: lits[off, off+len)
  Blank,  // w blanks (pending until something follows on the line)
  Slash,  // end of line
  Scale,  // kP: w is k
  Int,    // Iw
  Fix,    // Fw.d
  Exp,    // Ew.d
  Text,   // A (w 0) or Aw
};

struct Item {
  Op op;
  int w = 0;
  int d = 0;
  std::uint32_t off = 0;
  std::uint32_t len = 0;
};

struct Layout {
  std::vector<Item> items;
  std::string lits;
  bool bad = false;
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  Parser(std::string_view text, Layout& out) : t_(text), out_(out) {}

  bool run() {
    return list(out_.items, false) && !tooLarge_;
  }

 private:
  std::string_view t_;
  Layout& out_;
  std::size_t pos_ = 0;
  bool tooLarge_ = false;

  bool more() const { return pos_ < t_.size(); }
  char peek() const { return more() ? t_[pos_] : '\0'; }

  // An unsigned number; false when none stands here or it exceeds
  // kMaxNumber (which fails the whole layout).
  bool number(int& n) {
    if (!isDigit(peek())) return false;
    n = 0;
    while (isDigit(peek())) {
      n = n * 10 + (t_[pos_++] - '0');
      if (n > kMaxNumber) {
        tooLarge_ = true;
        return false;
      }
    }
    return true;
  }

  bool push(std::vector<Item>& v, const Item& it, int count) {
    if (v.size() + static_cast<std::size_t>(count) > kMaxItems) return false;
    v.insert(v.end(), static_cast<std::size_t>(count), it);
    return true;
  }

  // Items up to the end of the text, or up to and including ')' in a group.
  bool list(std::vector<Item>& v, bool inGroup) {
    for (;;) {
      while (peek() == ' ' || peek() == ',') ++pos_;
      if (!more()) return !inGroup;
      if (peek() == ')') {
        if (!inGroup) return false;
        ++pos_;
        return true;
      }
      if (!item(v)) return false;
    }
  }

  bool item(std::vector<Item>& v) {
    char c = peek();
    if (c == '"') return literal(v);
    if (c == '/') {
      ++pos_;
      return push(v, Item{Op::Slash}, 1);
    }
    int count = 1;
    bool counted = number(count);
    if (tooLarge_) return false;
    c = upper(peek());
    if (c == 'P') {  // the scale factor; 0P is the one count that may be 0
      if (!counted) return false;
      ++pos_;
      return push(v, Item{Op::Scale, count}, 1);
    }
    if (count == 0) return false;
    if (c == '(') {
      ++pos_;
      std::vector<Item> group;
      if (!list(group, true)) return false;
      if (v.size() + group.size() * static_cast<std::size_t>(count) > kMaxItems) return false;
      for (int i = 0; i < count; ++i) v.insert(v.end(), group.begin(), group.end());
      return true;
    }
    if (c == '/') {
      ++pos_;
      return push(v, Item{Op::Slash}, count);
    }
    if (c == 'X') {
      ++pos_;
      return push(v, Item{Op::Blank, count}, 1);
    }
    Item it{Op::Text};
    ++pos_;
    switch (c) {
      case 'A':
        if (isDigit(peek()) && (!number(it.w) || it.w == 0)) return false;
        break;
      case 'I':
        it.op = Op::Int;
        if (!number(it.w) || it.w == 0) return false;
        break;
      case 'F':
      case 'E':
        it.op = c == 'F' ? Op::Fix : Op::Exp;
        if (!number(it.w) || it.w == 0 || peek() != '.') return false;
        ++pos_;
        if (!number(it.d)) return false;
        break;
      default:
        return false;
    }
    return push(v, it, count);
  }

  // "text", a doubled quote inside standing for one quote.
  bool literal(std::vector<Item>& v) {
    ++pos_;
    Item it{Op::Lit};
    it.off = static_cast<std::uint32_t>(out_.lits.size());
    for (;;) {
      if (!more()) return false;
      char c = t_[pos_++];
      if (c == '"') {
        if (peek() != '"') break;
        ++pos_;
      }
      out_.lits.push_back(c);
    }
    it.len = static_cast<std::uint32_t>(out_.lits.size() - it.off);
    return push(v, it, 1);
  }
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The table lives to the very end of the process (never destroyed), so a
// message written while other statics are torn down still finds it.
const Layout& compiled(std::string_view text) {
  static auto& cache = *new std::unordered_map<std::string, Layout, TextHash, std::equal_to<>>;
  static const std::string* lastKey = nullptr;
  static const Layout* last = nullptr;
  if (lastKey != nullptr && *lastKey == text) return *last;
  auto it = cache.find(text);
  if (it == cache.end()) {
    Layout lay;
    if (!Parser(text, lay).run()) {
      lay = Layout{};
      lay.bad = true;
    }
    it = cache.emplace(std::string(text), std::move(lay)).first;
  }
  lastKey = &it->first;
  last = &it->second;
  return *last;
}

// Building a record: blanks of X are held back until something more is
// written on the line, so a line never ends in blanks that X alone made.
class Record {
 public:
  Record(std::string& out, std::vector<std::size_t>* ends) : out_(out), ends_(ends) {
    out_.clear();
    if (ends_ != nullptr) ends_->clear();
  }
  ~Record() {
    if (ends_ != nullptr) ends_->push_back(out_.size());
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  void blanks(int n) { pending_ += n; }
  void newLine() {
    pending_ = 0;
    if (ends_ != nullptr) ends_->push_back(out_.size());
    out_.push_back('\n');
  }
  // Starts a field: writes the held-back blanks.
  void field() {
    if (pending_ > 0) out_.append(static_cast<std::size_t>(pending_), ' ');
    pending_ = 0;
  }
  void put(std::string_view s) {
    field();
    out_.append(s);
  }
  void fill(int n, char c) {
    field();
    out_.append(static_cast<std::size_t>(n), c);
  }

 private:
  std::string& out_;
  std::vector<std::size_t>* ends_;
  int pending_ = 0;
};

void stars(Record& r, int w) { r.fill(w, '*'); }

// Right-justifies S in W columns, or fills them with asterisks when it does
// not fit.
void rightJustified(Record& r, int w, std::string_view s) {
  if (static_cast<int>(s.size()) > w) {
    stars(r, w);
    return;
  }
  r.fill(w - static_cast<int>(s.size()), ' ');
  r.put(s);
}

// NaN and Infinity as the GNU Fortran runtime writes them in a field of W.
void infNaN(Record& r, int w, double x) {
  if (w < 3) return stars(r, w);
  if (std::isnan(x)) return rightJustified(r, w, "NaN");
  if (std::signbit(x)) {
    if (w == 3) return stars(r, w);
    return rightJustified(r, w, w > 8 ? "-Infinity" : "-Inf");
  }
  rightJustified(r, w, w > 7 ? "Infinity" : "Inf");
}

void editInt(Record& r, int w, std::int64_t v) {
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    *--p = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (v < 0) *--p = '-';
  rightJustified(r, w, std::string_view(p, static_cast<std::size_t>(end - p)));
}

// Large enough for any field the parser accepts (widths up to kMaxNumber);
// a conversion longer than this is wider than any field and so asterisks.
constexpr std::size_t kNumBuf = 2 * kMaxNumber + 400;

// V in the form of printf's "%.*f" or "%.*e" with PRECISION, NUL-terminated
// in BUF; the length, or -1 when it does not fit.
int decimal(char* buf, std::size_t size, double v, std::chars_format form, int precision) {
  std::to_chars_result r = std::to_chars(buf, buf + size - 1, v, form, precision);
  if (r.ec != std::errc()) return -1;
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - buf);
}

// Fw.d under scale factor K: the value times 10**K with D decimals.
void editFix(Record& r, int w, int d, int k, double x) {
  if (!std::isfinite(x)) return infNaN(r, w, x);
  bool neg = std::signbit(x);
  char conv[kNumBuf];
  // Rounding |x| to d+k decimals and moving the point k places right is the
  // exact scaled value rounded once.
  int n = decimal(conv, sizeof conv, std::fabs(x), std::chars_format::fixed, d + k);
  if (n < 0) return stars(r, w);
  std::string_view all(conv, static_cast<std::size_t>(n));
  std::size_t point = all.find('.');
  std::string_view ip = all.substr(0, point);
  std::string_view fp = point == std::string_view::npos ? std::string_view() : all.substr(point + 1);
  // Integer digits of the field: ip followed by the first k decimals.
  char digits[kNumBuf];
  std::size_t nd = 0;
  for (char c : ip) digits[nd++] = c;
  for (int i = 0; i < k; ++i) digits[nd++] = fp[static_cast<std::size_t>(i)];
  std::size_t lead = 0;
  while (lead < nd && digits[lead] == '0') ++lead;
  std::string_view intPart(digits + lead, nd - lead);
  std::string_view frac = fp.substr(static_cast<std::size_t>(k));
  // The zero before the point is written when the field has room for it,
  // and always when there are no decimals (a lone "." is no number).
  int len = (neg ? 1 : 0) + static_cast<int>(intPart.size()) + 1 + d;
  bool zero = intPart.empty() && (d == 0 || len < w);
  if (zero) ++len;
  if (len > w) return stars(r, w);
  r.fill(w - len, ' ');
  if (neg) r.put("-");
  if (zero) r.put("0");
  r.put(intPart);
  r.put(".");
  r.put(frac);
}

// Ew.d under scale factor K (0 < K < D+2 gives K digits before the point and
// D-K+1 after; K = 0 gives "0." and D digits).  The exponent is E+nn, or
// +nnn without the E when it needs three digits.
void editExp(Record& r, int w, int d, int k, double x) {
  if (!std::isfinite(x)) return infNaN(r, w, x);
  if (k > d + 1 || (k == 0 && d == 0)) return stars(r, w);  // no digit to show
  bool neg = std::signbit(x);
  int sig = k == 0 ? d : d + 1;
  char conv[kNumBuf];
  int n = decimal(conv, sizeof conv, std::fabs(x), std::chars_format::scientific, sig - 1);
  if (n < 0) return stars(r, w);
  // conv is "d.ddd" or "d", then "e", the sign and the exponent.
  char digits[kNumBuf];
  int nd = 0;
  int i = 0;
  for (; conv[i] != 'e'; ++i) {
    if (conv[i] != '.') digits[nd++] = conv[i];
  }
  int e10 = std::atoi(conv + i + 1);
  int expo = x == 0.0 ? 0 : e10 + 1 - k;
  int mag = expo < 0 ? -expo : expo;
  if (mag > 999) return stars(r, w);
  char ex[5];
  if (mag <= 99) {
    ex[0] = 'E';
    ex[1] = expo < 0 ? '-' : '+';
    ex[2] = static_cast<char>('0' + mag / 10);
    ex[3] = static_cast<char>('0' + mag % 10);
  } else {
    ex[0] = expo < 0 ? '-' : '+';
    ex[1] = static_cast<char>('0' + mag / 100);
    ex[2] = static_cast<char>('0' + mag / 10 % 10);
    ex[3] = static_cast<char>('0' + mag % 10);
  }
  int len = (neg ? 1 : 0) + sig + 1 + 4;
  bool zero = k == 0 && len < w;
  if (zero) ++len;
  if (len > w) return stars(r, w);
  r.fill(w - len, ' ');
  if (neg) r.put("-");
  if (zero) r.put("0");
  r.put(std::string_view(digits, static_cast<std::size_t>(k)));
  r.put(".");
  r.put(std::string_view(digits + k, static_cast<std::size_t>(sig - k)));
  r.put(std::string_view(ex, 4));
}

// A writes the whole text; Aw its first w characters, or the text after
// w - length blanks when it is shorter.
void editText(Record& r, int w, std::string_view s) {
  if (w == 0) return r.put(s);
  int len = static_cast<int>(s.size());
  if (len >= w) return r.put(s.substr(0, static_cast<std::size_t>(w)));
  r.fill(w - len, ' ');
  r.put(s);
}

// One value by one data item.  A value of the wrong kind is a fault of the
// caller; it shows as asterisks over the field, except that an integer for
// F or E is edited as the real of the same value.
void edit(Record& r, const Item& it, int scale, const FmtArg& a) {
  switch (it.op) {
    case Op::Int:
      if (a.kind == FmtArg::Int) return editInt(r, it.w, a.i);
      return stars(r, it.w);
    case Op::Fix:
    case Op::Exp: {
      if (a.kind == FmtArg::Text) return stars(r, it.w);
      double x = a.kind == FmtArg::Int ? static_cast<double>(a.i) : a.r;
      if (it.op == Op::Fix) return editFix(r, it.w, it.d, scale, x);
      return editExp(r, it.w, it.d, scale, x);
    }
    case Op::Text:
      if (a.kind == FmtArg::Text) return editText(r, it.w, a.s);
      return stars(r, it.w == 0 ? 1 : it.w);
    default:
      return;
  }
}

void formatInto(std::string& out, std::vector<std::size_t>* ends, std::string_view layout,
                std::span<const FmtArg> args) {
  const Layout& lay = compiled(layout);
  Record rec(out, ends);
  if (lay.bad) {
    // A layout that does not parse is a fault in the code that wrote it:
    // the record says so instead of guessing.
    rec.put("*** BAD LAYOUT: ");
    rec.put(layout);
    return;
  }
  std::size_t next = 0;
  int scale = 0;
  for (;;) {
    std::size_t before = next;
    for (const Item& it : lay.items) {
      switch (it.op) {
        case Op::Lit:
          rec.put(std::string_view(lay.lits).substr(it.off, it.len));
          break;
        case Op::Blank:
          rec.blanks(it.w);
          break;
        case Op::Slash:
          rec.newLine();
          break;
        case Op::Scale:
          scale = it.w;
          break;
        default:
          if (next == args.size()) return;  // values ran out: the record ends here
          edit(rec, it, scale, args[next++]);
          break;
      }
    }
    // Values left over start the layout again on a new line; a layout that
    // took none in a whole pass (no data items) ends the record instead.
    if (next == args.size() || next == before) return;
    rec.newLine();
  }
}

}  // namespace

void formatRecord(std::string& out, std::string_view layout, std::span<const FmtArg> args) {
  formatInto(out, nullptr, layout, args);
}

void writeFmt(int lun, std::string_view layout, std::span<const FmtArg> args) {
  static std::string& buf = *new std::string;
  static std::vector<std::size_t>& ends = *new std::vector<std::size_t>;
  formatInto(buf, &ends, layout, args);
  std::size_t start = 0;
  for (std::size_t end : ends) {
    plat::writeLine(lun, std::string_view(buf).substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace kelvorn
