// Character codes, digit codes, tokens and the rank search.
#include "support/chars.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

// Tests the character and list helpers. TOKTYP classifies a token as blank (0), integer (1), real
// (2) or word (3) and converts numbers, and TOKLIN splits a line into such tokens. KTHPOS and
// kthPositions find the entry of a given rank, and DIGCOD packs decimal digit flags into one
// integer and back. CH2INT and INT2CH convert between text and character codes, and the rest
// search or rewrite text. view wraps a vector's storage so the routines write straight into it.
// The routines that fail here write a report to a captured unit and lower IERR by one.
IntView view(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }

TEST(Toktyp, ClassifiesAndConvertsTokens) {
  struct Case {
    std::string token;
    int type;
    double value;
  };
  // A token shaped like a number that does not convert, such as 1E999, counts as a word. A whole
  // number past 32 bits becomes a real.
  const Case cases[] = {
      {"12", 1, 12.0},
      {"-12", 2, -12.0},  // a signed whole number is a real
      {"+.5", 2, 0.5},
      {"1.", 2, 1.0},
      {"1.5", 2, 1.5},
      {"1E5", 2, 1e5},
      {"1e5", 3, 0.0},  // only a capital E makes an exponent without a point
      {"1.5e3", 2, 1500.0},
      {"1E", 3, 0.0},
      {"E5", 3, 0.0},
      {"++1", 3, 0.0},
      {"1.2.3", 3, 0.0},
      {"--", 3, 0.0},
      {"-", 3, 0.0},
      {"1.2+3", 2, 1200.0},  // a sign starts the exponent
      {"+1E+2", 2, 100.0},   // two "+" in five characters
      {"+1+2", 3, 0.0},      // two "+" in fewer than five
      {".5", 2, 0.5},
      {".", 3, 0.0},
      {".E5", 3, 0.0},
      {"1-2", 3, 0.0},
      {"A1", 3, 0.0},
      {"1,5", 3, 0.0},
      {"2147483647", 1, 2147483647.0},
      // Of the form of a number but not convertible as it stands.
      {"+-1", 3, 0.0},
      {"1E+", 3, 0.0},
      {"1E5E", 3, 0.0},
      {"-.", 3, 0.0},
      {"1E999", 3, 0.0},
      {"2147483648", 2, 2147483648.0},  // beyond 32 bits: a real
      {"12345678901234567890", 2, 12345678901234567890.0},
      {"   7  ", 1, 7.0},
      {"      ", 0, 0.0},
  };
  for (const Case& c : cases) {
    int type = -9;
    double value = -9.0;
    // type and value start at -9, so a case that left them untouched would fail.
    TOKTYP(c.token, static_cast<int>(c.token.size()), type, value);
    EXPECT_EQ(type, c.type) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
}

TEST(Toktyp, LooksAtTheFirstLenCharactersOnly) {
  int type = -9;
  double value = -9.0;
  // Only the first LEN characters count: with LEN 2, "123" gives 12, and LEN 0 gives blank. A LEN
  // past the end still classifies "12" as an integer.
  TOKTYP("123", 2, type, value);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(value, 12.0);
  TOKTYP("123", 0, type, value);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(value, 0.0);
  TOKTYP("12", 99, type, value);
  EXPECT_EQ(type, 1);
}

// Holds n token entries, with chars keeping n words of wordLen characters end to end. Everything
// is prefilled, '#' for text and -9 for numbers, so entries TOKLIN skips stay visible. word(i) is
// 1-based.
struct Tokens {
  explicit Tokens(int n, std::size_t wordLen)
      : types(static_cast<std::size_t>(n), -9),
        values(static_cast<std::size_t>(n), -9.0),
        chars(static_cast<std::size_t>(n) * wordLen, '#'),
        len(wordLen) {}
  IntView itype() { return view(types); }
  RealView rval() { return RealView(values.data(), static_cast<std::int64_t>(values.size())); }
  TextArray words() { return TextArray(chars, len); }
  std::string word(int i) const { return chars.substr(static_cast<std::size_t>(i - 1) * len, len); }
  std::vector<int> types;
  std::vector<double> values;
  std::string chars;
  std::size_t len;
};

TEST(Toklin, SplitsAtRunsOfBlanks) {
  Tokens t(8, 16);
  int ntok = -1, ierr = 0;
  // The four tokens are a word, an integer, a real, and a signed whole number that comes out as a
  // real.
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), "  IPE200    12     1.5E+05   -5     ", 17, ierr);
  ASSERT_EQ(ntok, 4);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t.types, (std::vector<int>{3, 1, 2, 2, -9, -9, -9, -9}));
  EXPECT_EQ(t.values[0], 0.0);
  EXPECT_EQ(t.values[1], 12.0);
  EXPECT_EQ(t.values[2], 1.5e5);
  EXPECT_EQ(t.values[3], -5.0);
  EXPECT_EQ(t.word(1), "IPE200          ");
  EXPECT_EQ(t.word(2), std::string(16, ' '));  // a number leaves no word behind
  EXPECT_EQ(t.word(5), std::string(16, '#'));

  // Blank and empty lines both give no tokens.
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), "        ", 17, ierr);
  EXPECT_EQ(ntok, 0);
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), "", 17, ierr);
  EXPECT_EQ(ntok, 0);
}

TEST(Toklin, CutsLongWordsToTheElementLength) {
  Tokens t(2, 4);
  int ntok = -1, ierr = 0;
  // HE300A is cut to the element length of 4, and X is padded with blanks.
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), "HE300A X", 17, ierr);
  ASSERT_EQ(ntok, 2);
  EXPECT_EQ(t.word(1), "HE30");
  EXPECT_EQ(t.word(2), "X   ");
}

TEST(Toklin, LongTokenIsClassifiedOnItsFirst256Characters) {
  // 300 digits would be too large even for a double; cut to 256 they are one.
  Tokens t(1, 8);
  int ntok = -1, ierr = 0;
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), std::string(300, '9'), 17, ierr);
  ASSERT_EQ(ntok, 1);
  EXPECT_EQ(t.types[0], 2);
  // The expected value is the same 256 nines converted directly.
  EXPECT_EQ(t.values[0], std::stod(std::string(256, '9')));
}

TEST(Toklin, MoreTokensThanTheArraysHoldIsAnError) {
  UnitCapture log;
  Tokens t(2, 8);
  int ntok = -1, ierr = -3;
  TOKLIN(ntok, t.itype(), t.rval(), t.words(), "A 1 2.5", log.lun(), ierr);
  // ntok stops at the capacity of 2, so 2.5 is not stored, and IERR drops from -3 to -4.
  EXPECT_EQ(ntok, 2);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(t.types, (std::vector<int>{3, 1}));
  EXPECT_EQ(log.text(),
            "\r\n  *** ERROR IN TOKLIN ***\r\n"
            "\r\n\r\n   More tokens than the token arrays hold:          2\r\n");
}

// The rank of the write order by its definition: for each rank the whole
// list is examined value by value.
int kthByDefinition(const std::vector<int>& a, int k) {
  int n = static_cast<int>(a.size());
  if (k < 1 || k > n) return 0;
  int npos = 0;
  // npos counts the positives. Ranks 1 to npos go to positives in ascending order, the rest to
  // negatives from nearest zero outward, and zeros get no rank.
  for (int v : a) npos += v > 0;
  for (int i = 0; i < n; ++i) {
    int v = a[static_cast<std::size_t>(i)];
    // Only entries whose sign matches the side of the split that K falls on are tried.
    if (v == 0 || (k <= npos) != (v > 0)) continue;
    // The rank is one plus the number of same-sign entries ahead in order, so equal values share a
    // rank and the ranks after them are skipped. In {5, 5, 7} both 5s rank 1 and 7 ranks 3, so
    // rank 2 has no position.
    int rank = 1;
    for (int w : a) {
      if (v > 0 && w > 0 && w < v) ++rank;
      if (v < 0 && w < 0 && w > v) ++rank;
    }
    if (v < 0) rank += npos;
    // The first entry with the rank wins, giving position 1 for K = 1 in {5, 5, 7}.
    if (rank == k) return i + 1;
  }
  return 0;
}

// In {3, -1, 0, 2, -4}, npos is 2. So 2 (position 4) and 3 (position 1) take ranks 1 and 2, then
// -1 (position 2) and -4 (position 5) take ranks 3 and 4. Zero takes no rank, so K = 5 gives 0.
TEST(Kthpos, RanksPositivesThenNegativesAndSkipsTiedRanks) {
  struct Case {
    std::vector<int> list;
    std::vector<int> positions;  // for K = 0, 1, ..., N + 1
  };
  const Case cases[] = {
      {{3, -1, 0, 2, -4}, {0, 4, 1, 2, 5, 0, 0}},
      {{5, 5, 7}, {0, 1, 0, 3, 0}},
      {{-2, -2, -3}, {0, 1, 0, 3, 0}},
      {{0, 0}, {0, 0, 0, 0}},
      {{-7, 4, 4, -7, 1}, {0, 5, 2, 0, 1, 0, 0}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int> list = c.list;
    int n = static_cast<int>(list.size());
    for (int k = 0; k <= n + 1; ++k) {
      EXPECT_EQ(KTHPOS(view(list), n, k), c.positions[static_cast<std::size_t>(k)]) << "K = " << k;
    }
    std::vector<int> all(list.size(), -9);
    // kthPositions fills ranks 1 to N in one call and must agree with KTHPOS for every K.
    kthPositions(view(list), n, view(all));
    EXPECT_EQ(all, std::vector<int>(c.positions.begin() + 1, c.positions.end() - 1));
  }
}

TEST(Kthpos, AllRanksFromOneSortMatchTheDefinition) {
  // The fixed seed makes the 300 trials the same on every run.
  std::mt19937 rng(20240501);
  for (int trial = 0; trial < 300; ++trial) {
    int n = static_cast<int>(rng() % 40);
    int spread = 1 + static_cast<int>(rng() % 12);  // small spreads give many ties
    std::vector<int> list(static_cast<std::size_t>(n));
    for (int& v : list) v = static_cast<int>(rng() % static_cast<unsigned>(2 * spread + 1)) - spread;
    // Every 50th trial puts the smallest 32-bit value first.
    if (trial % 50 == 0 && n > 0) list[0] = -2147483647 - 1;
    std::vector<int> all(static_cast<std::size_t>(n), -9);
    kthPositions(view(list), n, view(all));
    for (int k = 1; k <= n; ++k) {
      int want = kthByDefinition(list, k);
      ASSERT_EQ(all[static_cast<std::size_t>(k - 1)], want) << "trial " << trial << " K = " << k;
      ASSERT_EQ(KTHPOS(view(list), n, k), want) << "trial " << trial << " K = " << k;
    }
  }
}

// Mode 1 packs NDIG flags into a decimal code with the first flag as the most significant digit,
// and mode 2 unpacks it. For example, {0, 0, 0, 1, 0, 1} with NDIG 6 gives 101.
TEST(Digcod, PacksAndUnpacksDigitFlags) {
  struct Case {
    int ndig;
    std::vector<int> digits;
    int code;
  };
  const Case cases[] = {
      {3, {1, 0, 1}, 101},
      {3, {1, 1, 0}, 110},
      {6, {1, 1, 1, 1, 1, 1}, 111111},
      {6, {0, 0, 0, 1, 0, 1}, 101},
      {1, {7}, 7},
      {10, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}, 2147483647},
  };
  for (const Case& c : cases) {
    std::vector<int> digits = c.digits;
    int ndig = c.ndig, code = -1;
    DIGCOD(view(digits), code, 1, ndig);
    EXPECT_EQ(code, c.code);
    std::vector<int> back(c.digits.size(), -1);
    DIGCOD(view(back), code, 2, ndig);
    EXPECT_EQ(back, c.digits) << c.code;
  }
}

TEST(Digcod, UnpacksOutOfRangeCodesAsSpecified) {
  struct Case {
    int code;
    std::vector<int> digits;  // NDIG = 3
  };
  const Case cases[] = {
      {1234, {12, 3, 4}},  // 10^NDIG or more: the excess stays in the first digit
      {-5, {0, 0, 0}},
      {7, {0, 0, 7}},
  };
  for (const Case& c : cases) {
    std::vector<int> digits(3, -1);
    int ndig = 3, code = c.code;
    DIGCOD(view(digits), code, 2, ndig);
    EXPECT_EQ(digits, c.digits) << c.code;
  }
}

// An NDIG of 0 or less becomes 6, and one above 10 becomes 10. The settled value is written back,
// and mode 1 on all ones then gives that many ones.
TEST(Digcod, SettlesNdigAndWritesItBack) {
  struct Case {
    int ndig, settled;
  };
  const Case cases[] = {{0, 6}, {-3, 6}, {11, 10}, {4, 4}};
  for (const Case& c : cases) {
    std::vector<int> digits(10, 1);
    int ndig = c.ndig, code = 0;
    DIGCOD(view(digits), code, 1, ndig);
    EXPECT_EQ(ndig, c.settled);
    int ones = 0;
    for (int k = 0; k < c.settled; ++k) ones = ones * 10 + 1;
    EXPECT_EQ(code, ones);
    ndig = c.ndig;
    code = 42;
    DIGCOD(view(digits), code, 3, ndig);  // any other mode only settles NDIG
    EXPECT_EQ(ndig, c.settled);
    EXPECT_EQ(code, 42);
  }
  // Ten nines do not fit in 32 bits: the code wraps as 32-bit words do,
  // without undefined behaviour.
  std::vector<int> nines(10, 9);
  int ndig = 10, code = 0;
  DIGCOD(view(nines), code, 1, ndig);
  // 9999999999 minus 2 × 4294967296 is 1410065407.
  EXPECT_EQ(code, static_cast<int>(9999999999LL - 2 * 4294967296LL));
}

// Each string gets MAXLEN codes, its characters followed by zeros: ROOF_BEAMS_1 fills 12 of the
// 40, and its trailing blanks become zeros.
TEST(Ch2int, StoresCodesOfEachStringAndZerosBehind) {
  std::vector<int> codes(80, -1);
  int ierr = 0;
  CH2INT("ROOF_BEAMS_1        ", view(codes), 40, 1, 17, ierr);
  EXPECT_EQ(ierr, 0);
  std::string name = "ROOF_BEAMS_1";
  for (int j = 0; j < 40; ++j) {
    EXPECT_EQ(codes[static_cast<std::size_t>(j)], j < 12 ? static_cast<unsigned char>(name[static_cast<std::size_t>(j)]) : 0) << j;
  }
  EXPECT_EQ(codes[40], -1);  // beyond MAXLEN x NSTR nothing is touched

  std::vector<int> high(2, -1);
  // The byte is read as unsigned, so \xE9 gives 233.
  CH2INT("\xE9", view(high), 2, 1, 17, ierr);
  EXPECT_EQ(high, (std::vector<int>{233, 0}));  // codes run 0 to 255
}

TEST(Ch2int, StringLongerThanTheArrayStopsTheConversion) {
  UnitCapture log;
  // Three strings of 12 characters; the second is too long for 8 codes.
  std::vector<int> codes(24, -1);
  int ierr = -1;
  // The text splits into 36/3 = 12-character strings. ROOF_BEAMS_1 needs 12 codes but only 8 are
  // allowed, so conversion stops there. Only the first string's codes remain, and IERR drops from
  // -1 to -2.
  CH2INT("AB          ROOF_BEAMS_1CD          ", view(codes), 8, 3, log.lun(), ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(codes, (std::vector<int>{'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(log.text(),
            "\r\n\r\n   Error in routine *CH2INT*              \r\n"
            "\r\n\r\n   Character string longer than integer  array \r\n"
            "   Length of string :                         :         12\r\n"
            "   Length of array  :                         :          8\r\n");
}

// Characters are copied until the first zero code, N codes or the end of the text, whichever comes
// first. The rest of the text is blanked.
TEST(Int2ch, FillsTheTextUpToTheFirstZero) {
  struct Case {
    std::vector<int> codes;
    int n;
    std::string text;  // the result in a text of 8
  };
  const Case cases[] = {
      {{'A', 'B', 'C', 0, 'D', 'E', 'F', 'G', 'H', 'I'}, 10, "ABC     "},
      {{'A', 'B', 'C', 'D'}, 2, "AB      "},
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, 10, "ABCDEFGH"},
      {{0, 'A'}, 2, "        "},
  };
  for (const Case& c : cases) {
    std::vector<int> codes = c.codes;
    std::string text(8, '#');
    int ierr = 0;
    INT2CH(text, view(codes), c.n, 17, ierr);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(ierr, 0);
  }
}

TEST(Int2ch, LengthBelowOneIsAnError) {
  UnitCapture log;
  std::vector<int> codes = {'A', 0};
  std::string text(8, '#');
  int ierr = 0;
  // With N of 0, the text is blanked and IERR goes from 0 to -1.
  INT2CH(text, view(codes), 0, log.lun(), ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(text, std::string(8, ' '));
  EXPECT_EQ(log.text(),
            "\r\n\r\n   Error in routine *INT2CH*              \r\n"
            "\r\n\r\n   Inpus string has illegal length            :         0\r\n");
}

// Returns the 1-based position of the first match among the first N entries, or 0 when there is
// none or N is 0 or less.
TEST(Locint, FindsTheFirstMatch) {
  std::vector<int> list = {4, 9, 4, 1};
  EXPECT_EQ(LOCINT(4, view(list), 4), 1);
  EXPECT_EQ(LOCINT(1, view(list), 4), 4);
  EXPECT_EQ(LOCINT(1, view(list), 3), 0);  // only the first N count
  EXPECT_EQ(LOCINT(7, view(list), 4), 0);
  EXPECT_EQ(LOCINT(4, view(list), 0), 0);
  EXPECT_EQ(LOCINT(4, view(list), -1), 0);
}

// Only the first character is tested, and empty text is not a digit.
TEST(Chars, DigitTestsLookAtTheFirstCharacter) {
  struct Case {
    const char* ch;
    bool digit;
  };
  const Case cases[] = {{"0", true}, {"9", true}, {"5X", true}, {"X5", false}, {"/", false},
                        {":", false}, {" ", false}, {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ISDIGT(c.ch), c.digit) << c.ch;
    EXPECT_EQ(NOTDGT(c.ch), !c.digit) << c.ch;
  }
}

TEST(Chars, CountAndReplaceStopAtTheLastNonBlank) {
  EXPECT_EQ(NCHOCC("ROOF_BEAM_A    ", "_"), 2);
  EXPECT_EQ(NCHOCC("A B  C    ", " "), 3);  // inner blanks only
  EXPECT_EQ(NCHOCC("      ", " "), 0);
  EXPECT_EQ(NCHOCC("A_B", "_X"), 1);  // the first character of CH

  std::string text = "A B  C   ";
  // REPLCH also stops at the last non-blank, so the trailing blanks stay.
  REPLCH(text, " ", "_");
  EXPECT_EQ(text, "A_B__C   ");
  text = "X.Y.  ";
  REPLCH(text, ".", ",");
  EXPECT_EQ(text, "X,Y,  ");
}

}  // namespace
}  // namespace kelvorn
