// The free-format reader's items: the kind each written item reads as, the
// left-to-right expressions, keyword abbreviation and the text items.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fi.h"
#include "tests/support/fi_fixture.h"

namespace kelvorn::fitest {
namespace {

using Items = std::vector<Item>;

Item W(const char* s) { return {'W', s, 0.0}; }
Item I(double v) { return {'I', "", v}; }
Item R(double v) { return {'R', "", v}; }
Item T(const char* s) { return {'T', s, 0.0}; }
const Item kNone = {'?', "", 0.0};

TEST_F(FiTest, ItemKinds) {
  struct Case {
    const char* line;
    Items want;
    const char* sep = " ";  // the item separator (the STAAD scanner's blank)
  };
  const std::string letters32(32, 'Q');
  const std::string letters33(33, 'Q');
  const std::vector<Case> cases = {
      {"JOINT", {W("JOINT")}},
      {"X1", {W("X1")}},
      {"1X", {T("1X")}},
      {letters32.c_str(), {W(letters32.c_str())}},
      {letters33.c_str(), {T(letters33.c_str())}},
      {"5.", {R(5.0)}},
      {"5.E2", {R(500.0)}},
      {".5", {R(0.5)}},
      {".", {T(".")}},
      {"5E", {T("5E")}},
      {"1.5E-3", {R(0.0015)}},
      {"1E0002", {R(100.0)}},
      {"1E00001", {T("1E00001")}},
      {"+5", {I(5)}},
      {"-5", {I(-5)}},
      {"- 5", {T("-"), I(5)}},
      {"12,7", {T("12,7")}},
      {"12,7", {I(12), I(7)}, ","},
      {"12 , 7", {I(12), I(7)}, ","},
      {"A,B, C ,D", {W("A"), W("B"), W("C"), W("D")}, ","},
      {"1.5,2*2", {R(1.5), R(4.0)}, ","},
      {"1 + 2", {I(1), T("+"), I(2)}},
      {"2*3", {R(6.0)}},
      {"PI", {W("PI")}},
      {"-PI PI*2", {R(-M_PI), R(2 * M_PI)}},
      {"(1+2)*3", {T("(1+2)*3")}},
      {"SIN( 1)", {T("SIN("), T("1)")}},
      {"2SIN(1) SIN(1)2 SIN(SIN(1))", {T("2SIN(1)"), T("SIN(1)2"), T("SIN(SIN(1))")}},
      {"SQRTX(4)", {T("SQRTX(4)")}},
      {"'QUOTED'", {kNone}},
      {"5 #5", {I(5), kNone}},
      {"A'", {T("A'")}},
      {"2147483647 -2147483648", {I(2147483647), I(-2147483648.0)}},
      {"2147483648 -2147483649", {R(2147483648.0), R(-2147483649.0)}},
      {"99999999999999999999", {R(1e20)}},
      {"  JOINT\t 12  ", {W("JOINT"), I(12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    plat::closeAll();
    open(std::string(c.line) + "\n");
    FISCHR(c.sep, 3);
    FIRDLS();
    EXPECT_EQ(items(), c.want);
  }
}

TEST_F(FiTest, Expressions) {
  struct Case {
    const char* text;
    double want;
  };
  const Case cases[] = {
      {"2+3*4", 20.0},          // no precedence
      {"-1+2", -3.0},           // the sign negates the whole result
      {"-2**2", -4.0},
      {"1/0+5", 5.0},           // x/0 gives 0
      {"6/4", 1.5},
      {"PI/2", M_PI / 2},
      {"SIN(PI/2)", 1.0},
      {"SIN(-1+2)", std::sin(-3.0)},
      {"COS(0)*3", 3.0},
      {"2**0.5", std::sqrt(2.0)},
      {"+4-1", 3.0},
      {"1E2/1E1", 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::closeAll();
    open(std::string(c.text) + "\n");
    FIRDLN();
    ASSERT_TRUE(FIREAL());
    EXPECT_EQ(FIGREA(), c.want);
    EXPECT_TRUE(FIEOL());
  }
}

TEST_F(FiTest, ExpressionsWithoutOrdinaryValues) {
  open("SQRT(-4) 0.3 1.0E400\n");
  FIRDLN();
  ASSERT_TRUE(FIREAL());
  EXPECT_TRUE(std::isnan(FIGREA()));
  // Fraction digits add up as 3 * 0.1: one bit above the nearest double.
  ASSERT_TRUE(FIREAL());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(FIGREA()), 0x3FD3333333333334u);
  ASSERT_TRUE(FIREAL());
  EXPECT_TRUE(std::isinf(FIGREA()));
}

TEST_F(FiTest, FailedExpressionRestoresPositionAndValue) {
  // A missing operand, a call without its ")", a signed operand.
  open("7 2+ 3*SIN( 2**-1\n");
  FIRDLN();
  ASSERT_TRUE(FIREAL());
  for (int k = 0; k < 3; ++k) {
    const int p = FIGETO(1);
    EXPECT_FALSE(FIREAL());
    EXPECT_EQ(FIGETO(1), p);
    EXPECT_EQ(FIGREA(), 7.0);
    ASSERT_TRUE(FITEXT());
  }
}

TEST_F(FiTest, KeywordAbbreviation) {
  struct Case {
    const char* line;
    const char* key;
    bool match;
    int p;  // P afterwards
  };
  const Case cases[] = {
      {"COORDINATES 1", "COORDINATES", true, 12},
      {"COORDINA 1", "COORDINATES", true, 9},        // 8 characters abbreviate
      {"COORDIN 1", "COORDINATES", false, 1},        // 7 do not
      {"COORDINAXYZ 1", "COORDINATES", true, 12},    // the rest of the word goes with it
      {"COORDINATESXYZ 1", "COORDINATES", true, 12}, // a full match looks no further
      {"JOINTS", "JOINT", true, 6},
      {"JOIN", "JOINT", false, 1},                   // shorter keys must stand in full
      {"XCOORD", "COORDINATES", false, 1},
      {"coordinates", "COORDINATES", true, 12},      // upper-cased scan copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.key);
    plat::closeAll();
    open(std::string(c.line) + "\n");
    FIRDLN();
    EXPECT_EQ(FIMTCH(c.key, static_cast<int>(std::string(c.key).size())), c.match);
    EXPECT_EQ(FIGETO(1), c.p);
  }
  plat::closeAll();
  open("   X\n");
  FIRDLN();
  FISETO(1, 22);
  FIMOVE(-10);
  EXPECT_FALSE(FIMTCH("X", 1));  // no blank skip
  EXPECT_EQ(FIGETO(1), 1);
  EXPECT_FALSE(FIMTCB("Y", 1));
  EXPECT_EQ(FIGETO(1), 4);  // the blank skip stays
  EXPECT_TRUE(FIMTCB("XYZ", 3));  // one character with NCMTCH 1
}

TEST_F(FiTest, Moves) {
  open("AB CD  EF\n");
  FIRDLN();
  struct Case {
    int n, p;
  };
  const Case cases[] = {{0, 3}, {0, 3}, {1, 4}, {0, 6}, {-100, 1}, {100, 10}, {0, 10}, {-2, 8}};
  for (const Case& c : cases) {
    FIMOVE(c.n);
    EXPECT_EQ(FIGETO(1), c.p) << "move " << c.n;
  }
}

TEST_F(FiTest, TextItems) {
  open("a-very-long-text-item ab!c\n");
  FIRDLN();
  ASSERT_TRUE(FITEXT());
  FixedText<16> t;
  FIGTXT(t);
  EXPECT_EQ(t.view(), "A-VERY-LONG-TEXT");
  FixedText<4> w;
  ASSERT_TRUE(FIWORD());
  FIGWRD(w);
  EXPECT_EQ(w.view(), "AB  ");
  EXPECT_TRUE(FIEOL());
  // After the end of the line every test answers false and P stays.
  const int p = FIGETO(1);
  EXPECT_FALSE(FIWORD());
  EXPECT_FALSE(FIINT());
  EXPECT_FALSE(FIREAL());
  EXPECT_FALSE(FITEXT());
  EXPECT_EQ(FIGETO(1), p);

  plat::closeAll();
  open("Mixed-Case\n");
  FISETO(0, 11);
  FIRDLN();
  ASSERT_TRUE(FITEXT());
  FixedText<12> m;
  FIGTXT(m);
  EXPECT_EQ(m.view(), "Mixed-Case  ");
}

// One decoded item with everything a caller can see afterwards: the kind,
// its word or text, the value's bits and the position behind it.
struct Taken {
  char kind;
  std::string text;
  std::uint64_t bits;
  int p;
  bool operator==(const Taken&) const = default;
};

void PrintTo(const Taken& t, std::ostream* os) {
  *os << t.kind << "(" << t.text << "," << std::hex << t.bits << std::dec << ",P=" << t.p << ")";
}

Taken taken(char kind) {
  std::string text;
  std::uint64_t bits = 0;
  if (kind == 'W') {
    FixedText<32> w;
    FIGWRD(w);
    text = trimRight(w);
  } else if (kind == 'T') {
    FixedText<132> t;
    FIGTXT(t);
    text = trimRight(t);
  } else if (kind == 'I') {
    bits = static_cast<std::uint32_t>(FIGINT());
  } else if (kind == 'R') {
    bits = std::bit_cast<std::uint64_t>(FIGREA());
  }
  return {kind, text, bits, FIGETO(1)};
}

// The current line item by item, each kind tried in turn.
std::vector<Taken> eachKindInTurn() {
  std::vector<Taken> out;
  for (;;) {
    if (FIEOL()) {
      out.push_back(taken('E'));  // where the end of the line leaves P
      break;
    }
    const char kind = FIWORD() ? 'W' : FIINT() ? 'I' : FIREAL() ? 'R' : FITEXT() ? 'T' : '?';
    out.push_back(taken(kind));
    if (kind == '?' || kind == 'E') break;
  }
  return out;
}

// The same line item by item through fiNextItem, which tells the end of
// the line itself.
std::vector<Taken> byNextItem() {
  std::vector<Taken> out;
  for (;;) {
    const FiItem k = fiNextItem();
    const char kind = k == FiItem::end       ? 'E'
                      : k == FiItem::word    ? 'W'
                      : k == FiItem::integer ? 'I'
                      : k == FiItem::real    ? 'R'
                      : k == FiItem::text    ? 'T'
                                             : '?';
    out.push_back(taken(kind));
    if (kind == '?' || kind == 'E') break;
  }
  return out;
}

TEST_F(FiTest, NextItemTakesWhatEachKindInTurnTakes) {
  const std::string longDigits = std::string(30, '0') + "12";
  const std::string longWord(40, 'Z');
  const std::vector<std::string> lines = {
      "1 0 0 0; 2 6000 0 0; -",
      "+5 -5 +-5 --5 - 5 + 5 -",
      ".5 1. 1E3 1.E-3 .E5 ..5 1..2 1.2.3 5E 1E 1E+ 1E00001 1.5E+02 -.5 +.5E1",
      "2147483647 -2147483648 2147483648 -2147483649 9223372036854775807 99999999999999999999",
      longDigits + " -" + longDigits + " 00000000002147483648",
      "1 TO 10 1TO10 TO5 X1 1X A123 A1.5 " + longWord,
      "PI -PI PIX P 2*PI PI*2 PI/0 1+2 1 + 2 -1-2 2**3 2** 3/0 2*3*",
      "SIN(0.5) COS(1)*2 SQRT(4) +SIN(1) -SIN(-1) SINE(1) SI S C CO SQRT( SIN(SIN(1)) 2SIN(1)",
      "5 #5", "'Q' 1", "1 !x", "A'B *x %7 12*", "1;2;;A;B; ;",
      "1,2 A,B 1.5,2 ,3 1, ,",
      "\t7\t8.5\tQ\t",
      "a1 pi sin(1) 5e3 1.5e-2",
      "E E5 E+5 1E5E5 1.5.E5",
      "( ) [1] (1+2)*3 1)",
      // Integers of every length around the eight digits taken at once.
      "1 12 123 1234 12345 123456 1234567 12345678 123456789 1234567890 12345678901",
      "12345678A 1234567X 1234567. 12345678.5 00000001 000000001 0000000000002147483647",
      "12345678;9 1;23456789; 7,8 12345678,9 99999999 -",
      "7", "12345678", "123456789", "1234567 ! 1",
      // One digit before each kind of end.
      "9. 0X 3;4 5,6 0 1- 2* 3E1 4#", "8;", "0,",
      std::string(124, ' ') + "12345678", std::string(125, ' ') + "12345678",
      std::string(126, ' ') + "1234567890", std::string(130, ' ') + "1;2",
  };
  for (const char* sep : {" ", ","}) {
    for (int upcase : {1, 0}) {
      for (const std::string& line : lines) {
        SCOPED_TRACE(testing::Message() << line << " sep '" << sep << "' upcase " << upcase);
        plat::closeAll();
        open(line + "\n" + line + "\n");
        FISCHR(sep, 3);
        FISETO(upcase, 11);
        FIRDLS();
        ASSERT_FALSE(FIEOF());
        const std::vector<Taken> want = eachKindInTurn();
        FIRDLS();
        ASSERT_FALSE(FIEOF());
        EXPECT_EQ(byNextItem(), want);
      }
    }
  }
}

// A line whose digits run to its last position, after a longer line (its
// ";" spread past the line length): what the scan copy holds beyond the
// line is never taken as a digit.
TEST_F(FiTest, DigitsAtTheLineEndAfterALongerLine) {
  const std::string spread = std::string(44, ';') + std::string(12, '9');
  const std::vector<std::string> lines = {
      std::string(130, ' ') + "12", std::string(125, ' ') + "1234567", std::string(131, ' ') + "5",
      std::string(128, ' ') + "1 23", std::string(128, ' ') + "123456789"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.size());
    plat::closeAll();
    open(spread + "\n" + line + "\n" + spread + "\n" + line + "\n");
    FIRDLS();
    FIRDLS();
    ASSERT_FALSE(FIEOF());
    const std::vector<Taken> want = eachKindInTurn();
    FIRDLS();
    FIRDLS();
    ASSERT_FALSE(FIEOF());
    EXPECT_EQ(byNextItem(), want);
  }
}

TEST_F(FiTest, NoTextItemAfterTheEnd) {
  open("A-B\n");
  FIRDLN();
  FixedText<4> t;
  FIGTXT(t);
  EXPECT_EQ(t.view(), "    ");  // no text item yet
  FIRDLN();
  ASSERT_TRUE(FIEOF());
  EXPECT_FALSE(FITEXT());
  EXPECT_EQ(FIGETO(1), 1);
}

}  // namespace
}  // namespace kelvorn::fitest
