// The free-format reader, items: words, keywords with abbreviation, integers,
// real expressions (numbers, PI, SIN( COS( SQRT( calls, left-to-right
// operators) and text items, taken from the scan copy between P and L.
//
// Numbers are accumulated digit by digit (value * 10 + digit, fraction digits
// as d * 0.1, d * 0.01, ...), not by a library conversion, so that every real
// read from the STAAD text has the same bits on every platform.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "support/basics.h"
#include "support/fi.h"
#include "support/fistate.h"
#include "support/text.h"

namespace kelvorn {

using fi::g;

namespace {

constexpr double kPi = 3.141592653589793;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// X raised to the integer power M by repeated squaring, as the compiled
// integer power of the language this reader's results were first defined in.
double powInt(double x, int m) {
  unsigned n = m < 0 ? 0u - static_cast<unsigned>(m) : static_cast<unsigned>(m);
  double y = (n % 2) != 0 ? x : 1.0;
  while ((n >>= 1) != 0) {
    x = x * x;
    if ((n % 2) != 0) y = y * x;
  }
  return m < 0 ? 1.0 / y : y;
}

// An operator directly at P: '+', '-', '^' for "**", '*', '/'; 0 for none.
// Tested by character, so the power never depends on NCMTCH.
char takeOperator() {
  if (g.P > g.L) return 0;
  char c = g.scan[g.P];
  if (c == '*' && g.P + 1 <= g.L && g.scan[g.P + 1] == '*') {
    g.P += 2;
    return '^';
  }
  if (c == '+' || c == '-' || c == '*' || c == '/') {
    ++g.P;
    return c;
  }
  return 0;
}

// One step of the left-to-right evaluation; a divisor of exactly 0 makes the
// running value 0.
double apply(double v, char op, double x) {
  switch (op) {
    case '+': return v + x;
    case '-': return v - x;
    case '*': return v * x;
    case '^': return std::pow(v, x);
    default: return x == 0.0 ? 0.0 : v / x;
  }
}

// Fraction digits behind the ".": d * f with f divided by 10 before each.
double fraction(double v) {
  double f = 1.0;
  while (FIDIGT()) {
    f = f / 10.0;
    v = v + g.lastDigit * f;
  }
  return v;
}

double withExponent(double v) {
  int e = 0;
  if (FIEXPO(e)) v = v * powInt(10.0, e);
  return v;
}

// Operands and operators evaluated strictly left to right.  INCALL: the
// argument of a function call (numbers only, ending at ")"); else a real
// expression (numbers, or calls where no number stands, ending at a
// delimiter).  Calls do not nest.
bool chain(bool inCall, double& v) {
  auto operand = [inCall](double& x) { return FINUMB(x) || (!inCall && FIFUNC(x)); };
  if (!operand(v)) return false;
  while (inCall ? !FIMTCH(")", 1) : !FIDELM()) {
    const char op = takeOperator();
    double x = 0.0;
    if (op == 0 || !operand(x)) return false;
    v = apply(v, op, x);
  }
  return true;
}

bool numberBody(double& VALUE) {
  const int p0 = g.P;
  std::int64_t iv = 0;
  double v = 0.0;
  if (FIUINT(iv, v)) {
    if (FIMTCH(".", 1)) v = fraction(v);  // "5." is 5.0
    VALUE = withExponent(v);
    return true;
  }
  if (g.P + 1 <= g.L && g.scan[g.P] == '.' && isDigit(g.scan[g.P + 1])) {
    ++g.P;
    VALUE = withExponent(fraction(0.0));
    return true;
  }
  if (FIMTCH("PI", 2)) {
    VALUE = kPi;
    return true;
  }
  g.P = p0;
  return false;
}

bool functionBody(double& VALUE) {
  const int p0 = g.P;
  int fn = 0;
  if (FIMTCH("SIN(", 4)) {
    fn = 1;
  } else if (FIMTCH("COS(", 4)) {
    fn = 2;
  } else if (FIMTCH("SQRT(", 5)) {
    fn = 3;
  } else {
    return false;
  }
  bool neg = false;
  if (!FIMTCH("+", 1) && FIMTCH("-", 1)) neg = true;
  double v = 0.0;
  if (!chain(true, v)) {
    g.P = p0;
    return false;
  }
  if (neg) v = -v;
  VALUE = fn == 1 ? std::sin(v) : fn == 2 ? std::cos(v) : std::sqrt(v);
  return true;
}

}  // namespace

namespace {

// The first position from P on that is not a blank (L + 1 at the most).
int pastBlanks(int p) {
  const int last = g.L;
  while (p <= last && g.scan[p] == ' ') ++p;
  return p;
}

// FIDELM at P: true with P moved past the delimiter, or false with P as it
// was.  Inline for the item tests that end at one.
inline bool delimiterAt(int& p) {
  if (p > g.L) return true;
  const char c = g.scan[p];
  if (c == ' ') {
    p = pastBlanks(p);
    if (p <= g.L && g.scan[p] == g.sep) p = pastBlanks(p + 1);
    return true;
  }
  if (c == g.sep) {
    p = pastBlanks(p + 1);
    return true;
  }
  return false;
}

}  // namespace

void FISKPB() { g.P = pastBlanks(g.P); }

bool FILETR() {
  if (g.P > g.L || g.scan[g.P] < 'A' || g.scan[g.P] > 'Z') return false;
  ++g.P;
  return true;
}

bool FIDIGT() {
  if (g.P > g.L || !isDigit(g.scan[g.P])) return false;
  g.lastDigit = g.scan[g.P] - '0';
  ++g.P;
  return true;
}

bool FIDELM() {
  int p = g.P;
  if (!delimiterAt(p)) return false;
  g.P = p;
  return true;
}

void FIMOVE(int N) {
  if (N != 0) {
    const std::int64_t q = std::int64_t{g.P} + N;  // no overflow for any N
    g.P = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(q, 1), g.L + 1));
    return;
  }
  while (g.P <= g.L && g.scan[g.P] != ' ') ++g.P;
}

void FISUBS(std::span<char> OUT, int I1, int I2) {
  const int end = std::min(I2, g.NCHRAW);
  if (I1 < 1 || I1 > end) return;
  assign(OUT, std::string_view(&g.raw[I1], static_cast<std::size_t>(end - I1 + 1)));
}

bool FIMTCH(std::string_view KEY, int N) {
  if (g.P > g.L || N < 1) return false;
  const int nkey = std::min(N, static_cast<int>(KEY.size()));
  int n = 0;
  while (n < nkey && g.P + n <= g.L && g.scan[g.P + n] == KEY[static_cast<std::size_t>(n)]) ++n;
  if (n == 0 || (n < nkey && n < g.NCMTCH)) return false;
  g.P += n;
  if (n < nkey) FIMOVE(0);  // an abbreviation: skip the rest of the written word
  return true;
}

bool FIMTCB(std::string_view KEY, int N) {
  FISKPB();
  return FIMTCH(KEY, N);
}

bool FIUINT(std::int64_t& IVAL, double& RVAL) {
  if (!FIDIGT()) return false;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t v = g.lastDigit;
  double r = 0.0;
  bool big = false;
  while (FIDIGT()) {
    if (!big && v <= (kMax - 9) / 10) {
      v = v * 10 + g.lastDigit;
    } else {
      // Beyond 64 bits only the real value goes on.
      if (!big) r = static_cast<double>(v);
      big = true;
      r = r * 10.0 + g.lastDigit;
    }
  }
  IVAL = big ? kMax : v;
  RVAL = big ? r : static_cast<double>(v);
  return true;
}

bool FIEXPO(int& IEXP) {
  const int p0 = g.P;
  if (!FIMTCH("E", 1)) return false;
  int sign = 1;
  if (!FIMTCH("+", 1) && FIMTCH("-", 1)) sign = -1;
  int e = 0;
  int k = 0;
  while (k < 4 && FIDIGT()) {
    e = e * 10 + g.lastDigit;
    ++k;
  }
  if (k == 0) {
    g.P = p0;
    return false;
  }
  IEXP = sign * e;
  return true;
}

bool FINUMB(double& VALUE) {
  const int saved = g.NCMTCH;
  g.NCMTCH = 2;
  const bool ok = numberBody(VALUE);
  g.NCMTCH = saved;
  return ok;
}

bool FIFUNC(double& VALUE) {
  if (g.P > g.L) return false;
  const int saved = g.NCMTCH;
  g.NCMTCH = 4;
  const bool ok = functionBody(VALUE);
  g.NCMTCH = saved;
  return ok;
}

bool FIWORD() {
  if (g.P > g.L) return false;
  FISKPB();
  const int start = g.P;
  if (!FILETR()) return false;
  int n = 1;
  while (n < fi::kWordLen && (FILETR() || FIDIGT())) ++n;
  if (!FIDELM()) {
    g.P = start;
    return false;
  }
  std::memcpy(g.word, &g.scan[start], static_cast<std::size_t>(n));
  std::fill(g.word + n, g.word + fi::kWordLen, ' ');
  g.wordLen = n;
  return true;
}

void FIGWRD(std::span<char> OUT) { assign(OUT, std::string_view(g.word, fi::kWordLen)); }

bool FIINT() {
  if (g.P > g.L) return false;
  const int p0 = g.P;
  std::int64_t sign = 1;
  if (!FIMTCB("+", 1) && FIMTCB("-", 1)) sign = -1;
  std::int64_t iv = 0;
  double rv = 0.0;
  if (FIUINT(iv, rv)) {
    // A digit string outside 32 bits is no integer (it reads as a real).
    const std::int64_t v = sign * iv;
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max() &&
        FIDELM()) {
      g.lastInt = static_cast<int>(v);
      return true;
    }
  }
  g.P = p0;
  return false;
}

int FIGINT() { return g.lastInt; }

bool FIREAL() {
  if (g.P > g.L) return false;
  const int p0 = g.P;
  bool neg = false;
  if (!FIMTCB("+", 1) && FIMTCB("-", 1)) neg = true;
  double v = 0.0;
  if (!chain(false, v)) {
    g.P = p0;
    return false;
  }
  g.lastReal = neg ? -v : v;
  return true;
}

double FIGREA() { return g.lastReal; }

namespace {

// FITEXT once every other kind has failed at P.
bool takeText() {
  FISKPB();
  switch (g.raw[g.P]) {
    case '!': case '#': case '%': case '\'': case '*': return false;  // P stays there
    default: break;
  }
  const int start = g.P;
  while (g.P <= g.L && g.scan[g.P] != ' ') ++g.P;
  g.textStart = start;
  g.textEnd = g.P;
  return true;
}

// The count of digits among the eight characters X (the first in its
// lowest byte) before the first that is none, and their value in N.  A
// byte is a digit when its high half is 3 and its low half at most 9.
inline int leadingDigits(std::uint64_t x, std::uint64_t& n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t low = x & (0x0F * kOnes);
  const std::uint64_t other = ((x & (0xF0 * kOnes)) ^ (0x30 * kOnes)) | ((low + 0x06 * kOnes) & (0xF0 * kOnes));
  const int k = other == 0 ? 8 : std::countr_zero(other) / 8;
  if (k == 0) return 0;
  // The K digits moved to the top, behind zeros, then summed in pairs,
  // fours and eights: d1 * 10^(K-1) + ... + dK, exactly.
  std::uint64_t d = k == 8 ? low : low << (8 * (8 - k));
  d = (d * 10 + (d >> 8)) & (0x00FF * 0x0001000100010001ULL);
  d = (d * 100 + (d >> 16)) & (0x0000FFFF * 0x0000000100000001ULL);
  n = (d * 10000 + (d >> 32)) & 0xFFFFFFFFULL;
  return k;
}

// FIINT at a digit: no sign can match there.  The digits are taken in one
// pass (eight at a time as far as they go); a value beyond 32 bits is no
// integer item however long it grows, so its accumulation stops there.
bool unsignedInt() {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const int p0 = g.P;
  const char* const scan = g.scan;
  const int last = g.L;
  std::int64_t v = 0;
  int p = p0 + 1;
  if (p0 == last || static_cast<unsigned>(scan[p]) - '0' > 9) {
    // One digit, the commonest case: what the eight-digit load ends at.
    v = scan[p0] - '0';
  } else {
    std::uint64_t x = 0, head = 0;
    std::memcpy(&x, scan + p0, 8);
    const int avail = last - p0 + 1;
    if (avail < 8) {
      // Past L the eight read as blanks.
      const std::uint64_t mine = (std::uint64_t{1} << (8 * avail)) - 1;
      x = (x & mine) | (0x2020202020202020ULL & ~mine);
    }
    const int k = leadingDigits(x, head);
    v = static_cast<std::int64_t>(head);
    p = p0 + k;
    if (k == 8) {
      unsigned digit = 0;
      while (p <= last && (digit = static_cast<unsigned>(scan[p]) - '0') <= 9) {
        if (v <= kMax) v = v * 10 + digit;
        ++p;
      }
    }
  }
  g.lastDigit = scan[p - 1] - '0';
  if (v <= kMax && delimiterAt(p)) {
    g.P = p;
    g.lastInt = static_cast<int>(v);
    return true;
  }
  g.P = p0;
  return false;
}

}  // namespace

bool FITEXT() {
  const int p0 = g.P;
  if (FIEOF() || FIEOL() || FIINT() || FIREAL() || FIWORD() || g.status != 0) {
    g.P = p0;
    return false;
  }
  return takeText();
}

FiItem fiNextItem() {
  auto text = [] { return takeText() ? FiItem::text : FiItem::none; };
  // Every test that fails leaves P where it found it (after the blanks), so
  // FITEXT's own repetition of the other tests can be left out as well;
  // only its end-of-file and status conditions are not decided by P.
  if (FIEOF() || g.status != 0) {
    if (FIEOL()) return FiItem::end;
    if (FIWORD()) return FiItem::word;
    if (FIINT()) return FiItem::integer;
    if (FIREAL()) return FiItem::real;
    return FITEXT() ? FiItem::text : FiItem::none;
  }
  FISKPB();
  if (g.P > g.L) return FiItem::end;
  const char c = g.scan[g.P];
  if (c >= 'A' && c <= 'Z') {
    // No integer begins with a letter; PI and the functions are reals.
    if (FIWORD()) return FiItem::word;
    if (FIREAL()) return FiItem::real;
    return text();
  }
  if (isDigit(c)) {
    // Neither a word nor a sign.
    if (unsignedInt()) return FiItem::integer;
    if (FIREAL()) return FiItem::real;
    return text();
  }
  if (c == '+' || c == '-' || c == '.') {
    if (FIINT()) return FiItem::integer;
    if (FIREAL()) return FiItem::real;
    return text();
  }
  // No word, sign, digit, ".", PI or function name begins here.
  return text();
}

void FIGTXT(std::span<char> OUT) {
  if (g.textStart < 1) {
    assign(OUT, "");
    return;
  }
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(g.textEnd - g.textStart),
                                              static_cast<std::size_t>(fi::kTextMax));
  const std::size_t k = std::min(n, OUT.size());
  const char* from = &g.raw[g.textStart];
  if (g.upcase == 1) {
    // The copy upper-cased as it goes, and the padding (blanks) needs none.
    for (std::size_t i = 0; i < k; ++i) {
      const char c = from[i];
      OUT[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
  } else {
    std::copy_n(from, k, OUT.data());
  }
  std::fill(OUT.begin() + static_cast<std::ptrdiff_t>(k), OUT.end(), ' ');
}

}  // namespace kelvorn
