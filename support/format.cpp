// The column formatter.  A layout is parsed once into a flat list of items
// (repeat counts and groups expanded) and kept in a cache keyed by its text;
// editing then walks the list, taking one value per data item.
//
// Numbers are edited from the exact binary value, converted once to exactly
// the digits the field shows (correctly rounded, ties to even, as the C
// library's %e and %f forms), and the Fortran form is assembled from those
// digits.  Values of ordinary size get their digits from integer arithmetic
// on the binary value; the rest from std::to_chars with a precision.  Either
// way no multi-precision path is taken, which once cost most of the time of
// writing coordinate records.
#include "support/format.h"

#include <algorithm>
#include <bit>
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

// Fields are written in fixed blocks of kSlack characters where they are
// shorter (one or two stores instead of a call); the record buffer keeps
// kSlack characters of room beyond every field, and the texts copied so
// (literals, digits) have that much behind them.
constexpr std::size_t kSlack = 32;
constexpr char kBlanks[kSlack + 1] = "                                ";
constexpr char kZeroDigits[kSlack + 1] = "00000000000000000000000000000000";

// N blanks at P.
inline void blanksAt(char* p, std::size_t n) {
  if (n <= kSlack) {
    std::memcpy(p, kBlanks, kSlack);
  } else {
    std::memset(p, ' ', n);
  }
}

// N characters of SRC at P; SRC has kSlack characters readable.
inline void copyShort(char* p, const char* src, std::size_t n) {
  if (n <= kSlack) {
    std::memcpy(p, src, kSlack);
  } else {
    std::memcpy(p, src, n);
  }
}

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
  // For the room a record takes: the most characters one pass over the items
  // writes (2 for each line end), the data items of a pass, and the places
  // among a pass's values of the A items without width (each writes its
  // whole text).
  std::size_t passChars = 0;
  std::size_t dataItems = 0;
  std::vector<std::size_t> freeAt;
  bool bad = false;
};

void measure(Layout& lay) {
  for (const Item& it : lay.items) {
    switch (it.op) {
      case Op::Lit:
        lay.passChars += it.len;
        break;
      case Op::Slash:
        lay.passChars += 2;
        break;
      case Op::Scale:
        break;
      case Op::Text:
        if (it.w == 0) {
          lay.freeAt.push_back(lay.dataItems);
          lay.passChars += 1;  // the asterisk for a value of the wrong kind
        }
        ++lay.dataItems;
        lay.passChars += static_cast<std::size_t>(it.w);
        break;
      default:  // X, I, F, E
        if (it.op != Op::Blank) ++lay.dataItems;
        lay.passChars += static_cast<std::size_t>(it.w);
        break;
    }
  }
}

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
// message written while other statics are torn down still finds it.  The
// writers pass the same literal texts again and again, so a small table
// keyed by where the text lives answers most calls without hashing it; the
// text is still compared, since a caller may reuse a buffer for another
// layout.
const Layout& compiled(std::string_view text) {
  static auto& cache = *new std::unordered_map<std::string, Layout, TextHash, std::equal_to<>>;
  struct Slot {
    const char* where = nullptr;
    const std::string* key = nullptr;
    const Layout* lay = nullptr;
  };
  static Slot slots[64];
  const auto addr = reinterpret_cast<std::uintptr_t>(text.data());
  Slot& slot = slots[((addr >> 3) ^ (addr >> 9) ^ text.size()) & 63];
  if (slot.where == text.data() && slot.key->size() == text.size() &&
      std::memcmp(slot.key->data(), text.data(), text.size()) == 0) {
    return *slot.lay;
  }
  auto it = cache.find(text);
  if (it == cache.end()) {
    Layout lay;
    if (!Parser(text, lay).run()) {
      lay = Layout{};
      lay.bad = true;
    }
    measure(lay);
    // Room to copy a literal in whole blocks (see copyShort).
    lay.lits.append(kSlack, '\0');
    it = cache.emplace(std::string(text), std::move(lay)).first;
  }
  slot = Slot{text.data(), &it->first, &it->second};
  return it->second;
}

// Building a record: blanks of X are held back until something more is
// written on the line, so a line never ends in blanks that X alone made.
// The caller gives room for the whole record (recordRoom) and kSlack more,
// so no field checks for room.  The lines end in CR LF when the record is
// edited straight into a unit's line buffer, else in '\n' with ENDS told
// where each ends.
class Record {
 public:
  Record(char* base, std::vector<std::size_t>* ends) : base_(base), ends_(ends) {
    if (ends_ != nullptr) ends_->clear();
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Ends the record; its text is the first size() characters of the buffer.
  void finish() {
    if (ends_ != nullptr) {
      ends_->push_back(len_);
    } else {
      std::memcpy(take(2), "\r\n", 2);
    }
  }
  std::size_t size() const { return len_; }

  void blanks(int n) { pending_ += n; }
  void newLine() {
    pending_ = 0;
    finish();
    if (ends_ != nullptr) *take(1) = '\n';
  }
  // Starts a field: writes the held-back blanks.
  void field() {
    if (pending_ > 0) {
      const auto n = static_cast<std::size_t>(pending_);
      pending_ = 0;
      blanksAt(take(n), n);
    }
  }
  void put(std::string_view s) {
    field();
    if (!s.empty()) std::memcpy(take(s.size()), s.data(), s.size());
  }
  // A text with kSlack characters readable behind it.
  void putPadded(std::string_view s) {
    field();
    copyShort(take(s.size()), s.data(), s.size());
  }
  void fill(int n, char c) {
    field();
    if (n > 0) std::memset(take(static_cast<std::size_t>(n)), c, static_cast<std::size_t>(n));
  }
  // N characters of the line to be written by the caller (after the
  // held-back blanks), with kSlack more that may be overwritten.
  char* room(std::size_t n) {
    field();
    return take(n);
  }

 private:
  char* take(std::size_t n) {
    char* p = base_ + len_;
    len_ += n;
    return p;
  }

  char* base_;
  std::vector<std::size_t>* ends_;
  std::size_t len_ = 0;
  int pending_ = 0;
};

// The most characters the record of ARGS by LAY takes, line ends included
// (2 each); kSlack more have to be writable behind them.
std::size_t recordRoom(const Layout& lay, std::string_view layout, std::span<const FmtArg> args) {
  if (lay.bad) return 16 + layout.size() + 2;
  const std::size_t n = args.size();
  const std::size_t passes = lay.dataItems == 0 || n == 0 ? 1 : (n + lay.dataItems - 1) / lay.dataItems;
  std::size_t room = passes * (lay.passChars + 2);
  // Only the values that an A without width takes write their whole text.
  if (!lay.freeAt.empty()) {
    for (std::size_t at = 0; at < n; at += lay.dataItems) {
      for (std::size_t k : lay.freeAt) {
        if (at + k < n && args[at + k].kind == FmtArg::Text) room += args[at + k].s.size();
      }
    }
  }
  return room;
}

void stars(Record& r, int w) { r.fill(w, '*'); }

// Right-justifies S in W columns, or fills them with asterisks when it does
// not fit.
void rightJustified(Record& r, int w, std::string_view s) {
  if (static_cast<int>(s.size()) > w) {
    stars(r, w);
    return;
  }
  char* p = r.room(static_cast<std::size_t>(w));
  const std::size_t pad = static_cast<std::size_t>(w) - s.size();
  blanksAt(p, pad);
  std::memcpy(p + pad, s.data(), s.size());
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

// Two digits at a time: halves the divisions.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of MAG, ending just before END; returns where they
// start.
char* digitsBefore(char* end, std::uint64_t wide) {
  char* p = end;
  while (wide > 0xFFFFFFFFu) {
    const auto two = static_cast<std::size_t>(wide % 100) * 2;
    wide /= 100;
    *--p = kPairs[two + 1];
    *--p = kPairs[two];
  }
  // The rest (all of an ordinary number) in 32 bits, where dividing by a
  // constant is cheaper.
  auto mag = static_cast<std::uint32_t>(wide);
  while (mag >= 100) {
    const auto two = static_cast<std::size_t>(mag % 100) * 2;
    mag /= 100;
    *--p = kPairs[two + 1];
    *--p = kPairs[two];
  }
  if (mag >= 10) {
    const auto two = static_cast<std::size_t>(mag) * 2;
    *--p = kPairs[two + 1];
    *--p = kPairs[two];
  } else {
    *--p = static_cast<char>('0' + mag);
  }
  return p;
}

// The eight decimal digits of V (below 10**8), leading zeros included, as
// digit values (0-9) in the bytes of a word, the first digit in the byte
// stored first: a few multiplications instead of a division per pair.  The
// lanes split 4 + 4 digits, then 2 + 2, then 1 + 1; each quotient is a
// multiplication exact over the lane's range.
constexpr bool kLittle = std::endian::native == std::endian::little;
inline std::uint64_t eightDigits(std::uint32_t v) {
  const std::uint64_t x = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  const std::uint64_t q100 = ((x * 5243) >> 19) & 0x0000007F0000007FULL;  // lane / 100 below 43699
  const std::uint64_t y = q100 | ((x - q100 * 100) << 16);
  const std::uint64_t q10 = ((y * 103) >> 10) & 0x000F000F000F000FULL;  // lane / 10 below 179
  return q10 | ((y - q10 * 10) << 8);
}
constexpr std::uint64_t kZeros8 = 0x3030303030303030ULL;

// The characters of eightDigits(V) for V > 0, its leading zeros blanks;
// NDIG gets the number of its digits.
inline std::uint64_t eightDigitsBlanked(std::uint32_t v, int& ndig) {
  const std::uint64_t d = eightDigits(v);
  const int lead = std::countr_zero(d) >> 3;
  ndig = 8 - lead;
  const std::uint64_t leadMask = (std::uint64_t{1} << (8 * lead)) - 1;
  return (d | kZeros8) - (0x1010101010101010ULL & leadMask);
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

// ---- Exact decimal digits of the ordinary values ----------------------
//
// Most values the system writes are of modest size with a few decimals.
// Their digits come from exact integer arithmetic on the binary value
// (mantissa M times 2**E2): the value times a power of ten, divided by a
// power of two or ten with the remainder deciding the rounding (ties to
// even), which is what the correctly rounded conversion gives.  Values
// outside these ranges go the general way (std::to_chars).

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};

int digitCount(std::uint64_t mag) {
  int n = 1;
  while (n < 20 && mag >= kPow10[n]) ++n;
  return n;
}

// The integer right-justified in W columns.  Whether it fits is told from
// its magnitude, so the digits are made in place, from the right, over a
// field blanked in one block.
[[gnu::always_inline]] inline void editInt(Record& r, int w, std::int64_t v) {
  const bool neg = v < 0;
  const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int digitsRoom = w - (neg ? 1 : 0);
  // 20 columns hold every magnitude (kPow10 ends at 10**19).
  if (digitsRoom < 20 && (digitsRoom <= 0 || mag >= kPow10[digitsRoom])) return stars(r, w);
  char* p = r.room(static_cast<std::size_t>(w));
  blanksAt(p, static_cast<std::size_t>(w));
  if (mag < 10) {
    p[w - 1] = static_cast<char>('0' + mag);
    if (neg) p[w - 2] = '-';
    return;
  }
  if (kLittle && w >= 8 && mag < kPow10[8]) {
    int ndig;
    const std::uint64_t chars = eightDigitsBlanked(static_cast<std::uint32_t>(mag), ndig);
    std::memcpy(p + w - 8, &chars, 8);
    if (neg) p[w - ndig - 1] = '-';
    return;
  }
  char* first = digitsBefore(p + w, mag);
  if (neg) *--first = '-';
}

// Mantissa and binary exponent of a finite AX > 0.
void split(double ax, std::uint64_t& m, int& e2) {
  std::uint64_t bits;
  std::memcpy(&bits, &ax, sizeof bits);
  const int field = static_cast<int>(bits >> 52);
  m = bits & ((1ULL << 52) - 1);
  if (field == 0) {
    e2 = -1074;
  } else {
    m |= 1ULL << 52;
    e2 = field - 1075;
  }
}

// Q = floor(N / 2**S) rounded to nearest, ties to even (0 < S < 128).
Wide roundShift(Wide n, int s) {
  const Wide q = n >> s;
  const Wide rest = n & ((Wide(1) << s) - 1);
  const Wide half = Wide(1) << (s - 1);
  return (rest > half || (rest == half && (q & 1) != 0)) ? q + 1 : q;
}

// AX (finite, >= 0) times 10**P rounded to a whole number N, the digits
// "%.*f" writes for AX with P decimals (without the point).  False when the
// value is outside the range done here.
bool fixedScaled(double ax, int p, std::uint64_t& n) {
  n = 0;
  if (p > 19) return false;
  if (ax == 0.0) return true;
  std::uint64_t m;
  int e2;
  split(ax, m, e2);
  Wide scaled;
  if (e2 >= 0) {
    if (e2 > 10) return false;
    scaled = Wide(m << e2) * kPow10[p];
  } else if (e2 > -64) {  // the remainder is in the low word
    const Wide num = Wide(m) * kPow10[p];
    const int s = -e2;
    const auto rest = static_cast<std::uint64_t>(num) & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    scaled = num >> s;
    if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  } else {
    const Wide num = Wide(m) * kPow10[p];  // below 2**117
    scaled = -e2 >= 118 ? Wide(0) : roundShift(num, -e2);
  }
  if (scaled > ~std::uint64_t{0}) return false;
  n = static_cast<std::uint64_t>(scaled);
  return true;
}

// The SIG significant digits (1 <= SIG) of AX (finite, > 0) correctly
// rounded, as "%.*e" writes them, and the decimal exponent E10 of the
// first.  False when the value is outside the range done here.
bool scientificDigitsFast(char* out, double ax, int sig, int& e10) {
  if (sig > 17) return false;
  std::uint64_t m;
  int e2;
  split(ax, m, e2);
  if (e2 > 0 || e2 < -120) return false;
  const int s = -e2;
  // floor(log2(ax)) times log10(2), from below: the exponent or one less.
  const int b = e2 + 63 - std::countl_zero(m);
  int est = (b * 78913) >> 18;
  const std::uint64_t low = kPow10[sig - 1];
  const std::uint64_t high = kPow10[sig];
  for (int tries = 0; tries < 3; ++tries) {
    const int t = sig - 1 - est;  // the value times 10**t has sig digits
    Wide q;
    bool up;
    if (t >= 0) {
      if (t > 19) return false;
      const Wide num = Wide(m) * kPow10[t];
      if (s == 0) {
        q = num;
        up = false;
      } else {
        q = num >> s;
        const Wide rest = num & ((Wide(1) << s) - 1);
        const Wide half = Wide(1) << (s - 1);
        up = rest > half || (rest == half && (q & 1) != 0);
      }
    } else {
      if (-t > 19 || s > 60) return false;
      const Wide den = Wide(kPow10[-t]) << s;
      q = Wide(m) / den;
      const Wide rest = Wide(m) - q * den;
      up = rest > den - rest || (rest == den - rest && (q & 1) != 0);
    }
    if (q < low) {
      --est;
      continue;
    }
    if (q >= high) {
      ++est;
      continue;
    }
    auto digits = static_cast<std::uint64_t>(q) + (up ? 1 : 0);
    if (digits == high) {  // 9.99..95 and up: the carry makes 10.0..0
      digits = low;
      ++est;
    }
    if (kLittle && sig <= 8) {
      // The last SIG of the eight digits; the word's other bytes land in
      // the room behind them.
      const std::uint64_t chars = (eightDigits(static_cast<std::uint32_t>(digits)) | kZeros8) >> (8 * (8 - sig));
      std::memcpy(out, &chars, 8);
    } else {
      digitsBefore(out + sig, digits);
    }
    e10 = est;
    return true;
  }
  return false;
}

// The field of W characters for a number of LEN characters: blanks in
// front, then the sign and the leading zero when they are written; returns
// where the digits go.
char* numberStart(Record& r, int w, int len, bool neg, bool zero) {
  char* p = r.room(static_cast<std::size_t>(w));
  const auto pad = static_cast<std::size_t>(w - len);
  blanksAt(p, pad);
  p += pad;
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  return p;
}

// Fw.d for the digits of a value of at most eight whole digits and eight
// decimals, in a field of room for both (W >= D + 9): the decimals and the
// whole digits are each stored as one word, from the right, each over the
// spare bytes of the one before.
void fixedWords(Record& r, int w, int d, bool neg, std::uint64_t whole, std::uint64_t frac) {
  int nInt = 0;
  std::uint64_t wholeChars = 0x2020202020202020ULL;
  if (whole != 0) wholeChars = eightDigitsBlanked(static_cast<std::uint32_t>(whole), nInt);
  int len = (neg ? 1 : 0) + nInt + 1 + d;
  const bool zero = nInt == 0 && (d == 0 || len < w);
  if (zero) ++len;
  if (len > w) return stars(r, w);
  char* p = r.room(static_cast<std::size_t>(w));
  blanksAt(p, static_cast<std::size_t>(w));
  const std::uint64_t fracChars = eightDigits(static_cast<std::uint32_t>(frac)) | kZeros8;
  std::memcpy(p + w - 8, &fracChars, 8);
  char* point = p + w - d - 1;
  *point = '.';
  std::memcpy(point - 8, &wholeChars, 8);
  const int lead = nInt + (zero ? 1 : 0);
  if (zero) point[-1] = '0';
  if (neg) point[-lead - 1] = '-';
}

// Fw.d under scale factor K: the value times 10**K with D decimals.
void editFix(Record& r, int w, int d, int k, double x) {
  if (!std::isfinite(x)) return infNaN(r, w, x);
  bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  // Rounding |x| to d+k decimals and moving the point k places right is the
  // exact scaled value rounded once.  ALL holds the digits of that rounding
  // without the point: the last d are the decimals of the field.
  std::uint64_t scaled;
  if (fixedScaled(ax, d + k, scaled)) {
    // The digits are written in place, from the last decimal leftwards.
    const std::uint64_t whole = scaled / kPow10[d];
    std::uint64_t frac = scaled % kPow10[d];
    if (kLittle && d <= 8 && w >= d + 9 && whole < kPow10[8]) return fixedWords(r, w, d, neg, whole, frac);
    const int nInt = whole == 0 ? 0 : digitCount(whole);
    int len = (neg ? 1 : 0) + nInt + 1 + d;
    const bool zero = nInt == 0 && (d == 0 || len < w);
    if (zero) ++len;
    if (len > w) return stars(r, w);
    char* p = r.room(static_cast<std::size_t>(w));
    blanksAt(p, static_cast<std::size_t>(w - len));
    char* q = p + w;
    int left = d;
    for (; left >= 2; left -= 2) {
      const auto two = static_cast<std::size_t>(frac % 100) * 2;
      frac /= 100;
      *--q = kPairs[two + 1];
      *--q = kPairs[two];
    }
    if (left == 1) *--q = static_cast<char>('0' + frac);
    *--q = '.';
    if (nInt > 0) q = digitsBefore(q, whole);
    if (zero) *--q = '0';
    if (neg) *--q = '-';
    return;
  }
  char conv[kNumBuf];
  int n = decimal(conv, sizeof conv, ax, std::chars_format::fixed, d + k);
  if (n < 0) return stars(r, w);
  char* point = static_cast<char*>(std::memchr(conv, '.', static_cast<std::size_t>(n)));
  if (point != nullptr) {
    std::memmove(point, point + 1, static_cast<std::size_t>(conv + n - point - 1));
    --n;
  }
  std::string_view all(conv, static_cast<std::size_t>(n));
  const std::size_t intEnd = all.size() - static_cast<std::size_t>(d);
  std::size_t lead = 0;
  while (lead < intEnd && all[lead] == '0') ++lead;
  std::string_view intPart = all.substr(lead, intEnd - lead);
  std::string_view frac = all.substr(intEnd);
  // The zero before the point is written when the field has room for it,
  // and always when there are no decimals (a lone "." is no number).
  int len = (neg ? 1 : 0) + static_cast<int>(intPart.size()) + 1 + d;
  bool zero = intPart.empty() && (d == 0 || len < w);
  if (zero) ++len;
  if (len > w) return stars(r, w);
  char* p = numberStart(r, w, len, neg, zero);
  std::memcpy(p, intPart.data(), intPart.size());
  p += intPart.size();
  *p++ = '.';
  std::memcpy(p, frac.data(), frac.size());
}

// Ew.d under scale factor K (0 < K < D+2 gives K digits before the point and
// D-K+1 after; K = 0 gives "0." and D digits).  The exponent is E+nn, or
// +nnn without the E when it needs three digits.
void editExp(Record& r, int w, int d, int k, double x) {
  if (!std::isfinite(x)) return infNaN(r, w, x);
  if (k > d + 1 || (k == 0 && d == 0)) return stars(r, w);  // no digit to show
  bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  int sig = k == 0 ? d : d + 1;
  char digits[kNumBuf];
  int e10 = 0;
  if (ax == 0.0) {
    if (sig <= static_cast<int>(kSlack)) {
      std::memcpy(digits, kZeroDigits, kSlack);
    } else {
      std::memset(digits, '0', static_cast<std::size_t>(sig));
    }
  } else if (!scientificDigitsFast(digits, ax, sig, e10)) {
    char conv[kNumBuf];
    int n = decimal(conv, sizeof conv, ax, std::chars_format::scientific, sig - 1);
    if (n < 0) return stars(r, w);
    // conv is "d.ddd" or "d", then "e", the sign and the exponent.
    int nd = 0;
    int i = 0;
    for (; conv[i] != 'e'; ++i) {
      if (conv[i] != '.') digits[nd++] = conv[i];
    }
    e10 = std::atoi(conv + i + 1);
  }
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
  char* p = numberStart(r, w, len, neg, zero);
  copyShort(p, digits, static_cast<std::size_t>(k));
  p += k;
  *p++ = '.';
  copyShort(p, digits + k, static_cast<std::size_t>(sig - k));
  p += sig - k;
  std::memcpy(p, ex, 4);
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

// One value of the wrong kind for its item is a fault of the caller; it shows
// as asterisks over the field, except that an integer for F or E is edited
// as the real of the same value.
double realOf(const FmtArg& a) { return a.kind == FmtArg::Int ? static_cast<double>(a.i) : a.r; }

// One pass over the items of LAY from NEXT on; false when the values ran out
// at a data item (the record ends there).  A pass that has a value for each
// of its data items (FULL) need not look for the end at each.
template <bool Full>
bool editPass(Record& rec, const Layout& lay, const FmtArg*& next, const FmtArg* end, int& scale) {
  const char* const lits = lay.lits.data();
  const Item* const last = lay.items.data() + lay.items.size();
  for (const Item* it = lay.items.data(); it != last; ++it) {
    if (!Full && it->op >= Op::Int && next == end) return false;
    switch (it->op) {
      case Op::Lit:
        rec.putPadded(std::string_view(lits + it->off, it->len));
        break;
      case Op::Blank:
        rec.blanks(it->w);
        break;
      case Op::Slash:
        rec.newLine();
        break;
      case Op::Scale:
        scale = it->w;
        break;
      case Op::Int:
        if (next->kind == FmtArg::Int) {
          editInt(rec, it->w, next->i);
        } else {
          stars(rec, it->w);
        }
        ++next;
        break;
      case Op::Fix:
      case Op::Exp:
        if (next->kind == FmtArg::Text) {
          stars(rec, it->w);
        } else if (it->op == Op::Fix) {
          editFix(rec, it->w, it->d, scale, realOf(*next));
        } else {
          editExp(rec, it->w, it->d, scale, realOf(*next));
        }
        ++next;
        break;
      case Op::Text:
        if (next->kind == FmtArg::Text) {
          editText(rec, it->w, next->s);
        } else {
          stars(rec, it->w == 0 ? 1 : it->w);
        }
        ++next;
        break;
    }
  }
  return true;
}

// Edits the record of ARGS by LAY into REC.
void formatInto(Record& rec, const Layout& lay, std::string_view layout, std::span<const FmtArg> args) {
  if (lay.bad) {
    // A layout that does not parse is a fault in the code that wrote it:
    // the record says so instead of guessing.
    rec.put("*** BAD LAYOUT: ");
    rec.put(layout);
    return rec.finish();
  }
  const FmtArg* next = args.data();
  const FmtArg* const end = next + args.size();
  int scale = 0;
  for (;;) {
    const FmtArg* before = next;
    const bool full = static_cast<std::size_t>(end - next) >= lay.dataItems;
    if (full ? !editPass<true>(rec, lay, next, end, scale) : !editPass<false>(rec, lay, next, end, scale)) {
      return rec.finish();  // values ran out: the record ends here
    }
    // Values left over start the layout again on a new line; a layout that
    // took none in a whole pass (no data items) ends the record instead.
    if (next == end || next == before) return rec.finish();
    rec.newLine();
  }
}

// The buffers of the record being edited, kept for the next one (never
// destroyed, like the layout table; their size is only ever raised, so
// editing allocates nothing once the longest record has been seen);
// formatRecord has its own, so a record edited for a message never disturbs
// one being written.
struct Scratch {
  std::string buf;
  std::vector<std::size_t> ends;
  char* room(std::size_t n) {
    if (buf.size() < n + kSlack) buf.resize(std::max(2 * buf.size(), n + kSlack + 256));
    return buf.data();
  }
};
Scratch& writeScratch() {
  static Scratch& s = *new Scratch;
  return s;
}
Scratch& editScratch() {
  static Scratch& s = *new Scratch;
  return s;
}

// Writes the record: edited straight into the unit's line buffer when it
// takes lines there, else line by line from the scratch buffer.
void writeRecord(int lun, const Layout& lay, std::string_view layout, std::span<const FmtArg> args) {
  const std::size_t room = recordRoom(lay, layout, args);
  if (char* at = plat::lineRoom(lun, room + kSlack)) {
    Record rec(at, nullptr);
    formatInto(rec, lay, layout, args);
    return plat::linesHeld(lun, rec.size());
  }
  Scratch& s = writeScratch();
  Record rec(s.room(room), &s.ends);
  formatInto(rec, lay, layout, args);
  std::size_t start = 0;
  for (std::size_t stop : s.ends) {
    plat::writeLine(lun, std::string_view(s.buf.data() + start, stop - start));
    start = stop + 1;
  }
}

}  // namespace

struct FmtLayoutAccess {
  static const Layout& of(const FmtLayout& layout) {
    if (layout.compiled_ == nullptr) layout.compiled_ = &compiled(layout.text_);
    return *static_cast<const Layout*>(layout.compiled_);
  }
};

void formatRecord(std::string& out, std::string_view layout, std::span<const FmtArg> args) {
  Scratch& s = editScratch();
  const Layout& lay = compiled(layout);
  Record rec(s.room(recordRoom(lay, layout, args)), &s.ends);
  formatInto(rec, lay, layout, args);
  out.assign(s.buf.data(), rec.size());
}

void writeFmt(int lun, std::string_view layout, std::span<const FmtArg> args) {
  writeRecord(lun, compiled(layout), layout, args);
}

void writeFmt(int lun, const FmtLayout& layout, std::span<const FmtArg> args) {
  writeRecord(lun, FmtLayoutAccess::of(layout), layout.text(), args);
}

}  // namespace kelvorn
