// Character codes, digit codes, tokens of a free line and integer searches.
#include "support/chars.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/format.h"

namespace kelvorn {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The write order of IDs: positive values ascending, then negative values
// by ascending magnitude (-1 before -5).  Zeros are never compared.
bool rankBefore(int a, int b) {
  if ((a > 0) != (b > 0)) return a > 0;
  return a > 0 ? a < b : a > b;
}

// A token is cut to this length before it is classified.
constexpr std::size_t kMaxToken = 256;

}  // namespace

void CH2INT(std::string_view STRS, IntView ICODE, int MAXLEN, int NSTR, int LUN, int& IERR) {
  if (MAXLEN < 1 || NSTR < 1) return;
  std::int64_t words = static_cast<std::int64_t>(MAXLEN) * NSTR;
  for (std::int64_t i = 1; i <= words; ++i) ICODE(i) = 0;
  std::size_t len = STRS.size() / static_cast<std::size_t>(NSTR);
  for (int k = 1; k <= NSTR; ++k) {
    std::string_view s = trimRight(STRS.substr(static_cast<std::size_t>(k - 1) * len, len));
    if (s.size() > static_cast<std::size_t>(MAXLEN)) {
      writeFmt(LUN, R"(/ / "   Error in routine *CH2INT*              ")");
      writeFmt(LUN,
               R"(/ / "   Character string longer than integer  array " / )"
               R"("   Length of string :                         : " I10 / )"
               R"("   Length of array  :                         : " I10)",
               {static_cast<int>(s.size()), MAXLEN});
      IERR -= 1;
      return;
    }
    IntView col = ICODE.from(static_cast<std::int64_t>(k - 1) * MAXLEN + 1, MAXLEN);
    for (std::size_t j = 0; j < s.size(); ++j) {
      col(static_cast<std::int64_t>(j) + 1) = static_cast<unsigned char>(s[j]);
    }
  }
}

void INT2CH(std::span<char> TEXT, IntView ICODE, int N, int LUN, int& IERR) {
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  if (N < 1) {
    writeFmt(LUN, R"(/ / "   Error in routine *INT2CH*              ")");
    writeFmt(LUN, R"(/ / "   Inpus string has illegal length            :" I10)", {N});
    IERR -= 1;
    return;
  }
  std::size_t n = std::min(static_cast<std::size_t>(N), TEXT.size());
  for (std::size_t j = 0; j < n; ++j) {
    int code = ICODE(static_cast<std::int64_t>(j) + 1);
    if (code == 0) break;
    // A code outside 0..255 keeps its low eight bits.
    TEXT[j] = static_cast<char>(static_cast<unsigned char>(code));
  }
}

void DIGCOD(IntView IDIG, int& IVAL, int MODE, int& NDIG) {
  if (NDIG < 1) NDIG = 6;
  if (NDIG > 10) NDIG = 10;
  if (MODE == 1) {
    // Unsigned 32-bit arithmetic wraps exactly as two's-complement 32-bit
    // words do, without the undefined overflow of signed arithmetic.
    std::uint32_t v = 0;
    for (int k = 1; k <= NDIG; ++k) v = v * 10u + static_cast<std::uint32_t>(IDIG(k));
    IVAL = static_cast<int>(v);
  } else if (MODE == 2) {
    int r = IVAL;
    for (int k = 1; k <= NDIG; ++k) {
      int p = 1;
      for (int e = 0; e < NDIG - k; ++e) p *= 10;  // at most 10^9
      if (r >= p) {
        IDIG(k) = r / p;
        r %= p;
      } else {
        IDIG(k) = 0;
      }
    }
  }
}

int LOCINT(int IVAL, IntView IARR, int N) {
  for (int k = 1; k <= N; ++k) {
    if (IARR(k) == IVAL) return k;
  }
  return 0;
}

int KTHPOS(IntView IARR, int N, int K) {
  if (K < 1 || K > N) return 0;
  // The value of rank K is the K-th of the sorted ranked values, provided
  // the one before it differs (equal values share the first of their ranks).
  std::vector<int> vals;
  vals.reserve(static_cast<std::size_t>(N));
  for (int i = 1; i <= N; ++i) {
    if (IARR(i) != 0) vals.push_back(IARR(i));
  }
  if (static_cast<std::size_t>(K) > vals.size()) return 0;
  std::sort(vals.begin(), vals.end(), rankBefore);
  int v = vals[static_cast<std::size_t>(K) - 1];
  if (K > 1 && vals[static_cast<std::size_t>(K) - 2] == v) return 0;
  return LOCINT(v, IARR, N);
}

void kthPositions(IntView IARR, int N, IntView IPOS) {
  if (N < 1) return;
  std::vector<int> pos;
  pos.reserve(static_cast<std::size_t>(N));
  for (int i = 1; i <= N; ++i) {
    IPOS(i) = 0;
    if (IARR(i) != 0) pos.push_back(i);
  }
  // Stable: equal values keep ascending positions, so the first of a group
  // is the first position of that value.
  std::stable_sort(pos.begin(), pos.end(), [&](int a, int b) { return rankBefore(IARR(a), IARR(b)); });
  for (std::size_t s = 0; s < pos.size(); ++s) {
    if (s == 0 || IARR(pos[s - 1]) != IARR(pos[s])) IPOS(static_cast<std::int64_t>(s) + 1) = pos[s];
  }
}

int NPTRLN(int K, IntView IPTR) { return IPTR(static_cast<std::int64_t>(K) + 1) - IPTR(K); }

void TOKLIN(int& NTOK, IntView ITYPE, RealView RVAL, TextArray WORDS, std::string_view LINE,
            int LUN, int& IERR) {
  NTOK = 0;
  std::int64_t cap = std::min({ITYPE.size(), RVAL.size(), WORDS.size()});
  std::string_view text = trimRight(LINE);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view tok = text.substr(i, std::min(end - i, kMaxToken));
    i = end;
    if (NTOK >= cap) {
      writeFmt(LUN, R"(/ 2X "*** ERROR IN TOKLIN ***")");
      writeFmt(LUN, R"(/ / "   More tokens than the token arrays hold: " I10)", {static_cast<long long>(cap)});
      IERR -= 1;
      return;
    }
    int type = 0;
    double value = 0.0;
    TOKTYP(tok, static_cast<int>(tok.size()), type, value);
    ++NTOK;
    ITYPE(NTOK) = type;
    RVAL(NTOK) = value;
    assign(WORDS(NTOK), type == 3 ? tok : std::string_view());
  }
}

void TOKTYP(std::string_view TOKEN, int LEN, int& ITYPE, double& VALUE) {
  ITYPE = 0;
  VALUE = 0.0;
  if (LEN < 1) return;
  std::string_view t = TOKEN.substr(0, std::min(static_cast<std::size_t>(LEN), TOKEN.size()));
  std::size_t b = t.find_first_not_of(' ');
  if (b == std::string_view::npos) return;
  t = trimRight(t.substr(b));

  const std::size_t m = t.size();
  std::size_t plus = 0, minus = 0, dots = 0, digits = 0, others = 0;
  for (char c : t) {
    if (c == '+') ++plus;
    else if (c == '-') ++minus;
    else if (c == '.') ++dots;
    else if (isDigit(c)) ++digits;
    else if (c != 'E' && c != 'e') ++others;
  }
  ITYPE = 3;
  if (plus == m || minus == m || plus > 2 || minus > 2 || ((plus == 2 || minus == 2) && m < 5) ||
      dots >= 2 || others > 0) {
    return;
  }

  // Of the form of a number: it becomes one only if it converts (an integer
  // too large for 32 bits is read as a real); otherwise it stays a text.
  if (digits == m) {
    int iv = 0;
    if (readInt(t, iv)) {
      ITYPE = 1;
      VALUE = iv;
    } else if (readReal(t, VALUE)) {
      ITYPE = 2;
    }
    return;
  }
  bool real = false;
  char c0 = t[0];
  if (c0 == '+' || c0 == '-') {
    real = true;
  } else if (c0 == '.') {
    real = m > 1 && isDigit(t[1]);
  } else if (isDigit(c0)) {
    if (dots == 1) {
      real = true;
    } else {
      std::size_t e = t.find('E');
      real = e != std::string_view::npos && e + 1 < m &&
             (t[e + 1] == '+' || t[e + 1] == '-' || isDigit(t[e + 1]));
    }
  }
  double v = 0.0;
  if (real && readReal(t, v)) {
    ITYPE = 2;
    VALUE = v;
  }
}

bool ISDIGT(std::string_view CH) { return !CH.empty() && isDigit(CH[0]); }

bool NOTDGT(std::string_view CH) { return !ISDIGT(CH); }

int NCHOCC(std::string_view TEXT, std::string_view CH) {
  if (CH.empty()) return 0;
  std::string_view t = trimRight(TEXT);
  return static_cast<int>(std::count(t.begin(), t.end(), CH[0]));
}

void REPLCH(std::span<char> TEXT, std::string_view CHOLD, std::string_view CHNEW) {
  if (CHOLD.empty() || CHNEW.empty()) return;
  std::size_t n = trimRight(std::string_view(TEXT.data(), TEXT.size())).size();
  std::replace(TEXT.begin(), TEXT.begin() + static_cast<std::ptrdiff_t>(n), CHOLD[0], CHNEW[0]);
}

}  // namespace kelvorn
