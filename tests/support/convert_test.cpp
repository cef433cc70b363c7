// Reals to integers and numbers from text: the range limits, the halves, and
// the texts that look like numbers but are none.
#include "support/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelvorn {
namespace {

// NaN and both infinities have no integer value, so every converter below must refuse them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One conversion case: the input, whether the call should succeed, and the integer expected, which
// is checked only when ok is true.
struct ToIntCase {
  double v;
  bool ok;
  int want;
};

// Halves go away from zero, so 2147483647.5 would become 2147483648, one past the int range, and
// is refused. The double just below 0.5 must give 0, which adding 0.5 and truncating would not,
// since that sum rounds to 1.0.
TEST(Convert, NearestIntRoundsHalvesAwayFromZeroAndRefusesOutOfRange) {
  // The int minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
  // int.
  const ToIntCase cases[] = {
      {2.5, true, 3},
      {-2.5, true, -3},
      {0.49999999999999994, true, 0},  // the largest double below 0.5
      {-0.4, true, 0},
      {1.5, true, 2},
      {2147483647.4, true, 2147483647},
      {2147483647.5, false, 0},
      {-2147483648.4, true, -2147483647 - 1},
      {-2147483648.5, false, 0},
      {1e10, false, 0},
      {kNaN, false, 0},
      {kInf, false, 0},
      {-kInf, false, 0},
  };
  for (const ToIntCase& c : cases) {
    // A sentinel the converter must leave in place when it refuses the input.
    int out = 12345;
    EXPECT_EQ(nearestInt(c.v, out), c.ok) << c.v;
    EXPECT_EQ(out, c.ok ? c.want : 12345) << c.v;
  }
}

// Truncation fails only when the whole part leaves the range: 2147483647.9 gives 2147483647, while
// 2147483648.0 is refused.
TEST(Convert, TruncIntDropsTheFractionAndRefusesOutOfRange) {
  const ToIntCase cases[] = {
      {2.9, true, 2},
      {-2.9, true, -2},
      {10.7, true, 10},
      {2147483647.9, true, 2147483647},
      {2147483648.0, false, 0},
      {-2147483648.9, true, -2147483647 - 1},
      {-2147483649.0, false, 0},
      {kNaN, false, 0},
      {kInf, false, 0},
  };
  for (const ToIntCase& c : cases) {
    int out = 12345;
    EXPECT_EQ(truncInt(c.v, out), c.ok) << c.v;
    EXPECT_EQ(out, c.ok ? c.want : 12345) << c.v;
  }
}

TEST(Convert, ReadIntAcceptsSignedDigitsWithin32Bits) {
  struct Case {
    const char* text;
    bool ok;
    int want;
  };
  // Leading zeros and one sign pass. A blank, point or exponent after the digits makes the whole
  // text fail.
  const Case cases[] = {
      {"12", true, 12},
      {"-12", true, -12},
      {"+7", true, 7},
      {"00012", true, 12},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999999", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
      {"1 ", false, 0},
      {"1E2", false, 0},
  };
  for (const Case& c : cases) {
    int out = 12345;
    EXPECT_EQ(readInt(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.want : 12345) << c.text;
  }
}

TEST(Convert, ReadRealAcceptsTheFormsOfANumberOnly) {
  struct Case {
    std::string text;
    bool ok;
    double want;
  };
  // A sign right after the mantissa starts the exponent, and E, D or q mark it. Values too small
  // underflow to zero or a subnormal and pass; only values too large fail. Digits far beyond
  // double precision still give exact results such as 1.0.
  const Case cases[] = {
      {"1.2+3", true, 1200.0},  // a sign alone starts the exponent
      {"1.2-3", true, 1.2e-3},
      {"1.-2", true, 0.01},
      {"1.", true, 1.0},
      {"+.5", true, 0.5},
      {".5", true, 0.5},
      {"-12", true, -12.0},
      {"12345678901", true, 12345678901.0},
      {"1e5", true, 1e5},
      {"1.5E+05", true, 1.5e5},
      {"1D5", true, 1e5},
      {"2q-1", true, 0.2},
      {"0.1", true, 0.1},
      {"1E-400", true, 0.0},
      {"1E-310", true, 1e-310},
      {"0E99999999999", true, 0.0},
      {"1E0000000000000000003", true, 1000.0},
      {"1" + std::string(199, '0'), true, 1e199},
      {"0." + std::string(399, '0') + "1E400", true, 1.0},
      {"1E999", false, 0},  // too large for a double
      {"+-1", false, 0},
      {"1E+", false, 0},
      {"1E", false, 0},
      {"E5", false, 0},
      {"-E5", false, 0},
      {".E5", false, 0},
      {"-.", false, 0},
      {".", false, 0},
      {"+", false, 0},
      {"", false, 0},
      {"1E5E", false, 0},
      {"+5-", false, 0},
      {"1.2.3", false, 0},
      {"1-2-3", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1,5", false, 0},
      {"INF", false, 0},
      {"NAN", false, 0},
      {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    double out = -777.0;
    EXPECT_EQ(readReal(c.text, out), c.ok) << c.text;
    // Doubles are compared exactly, so 0.1 must come out as the nearest double.
    EXPECT_EQ(out, c.ok ? c.want : -777.0) << c.text;
  }
  // Negative zero equals zero under ==, so its sign is checked separately.
  double out = 1.0;
  ASSERT_TRUE(readReal("-0.0", out));
  EXPECT_TRUE(std::signbit(out));
}

}  // namespace
}  // namespace kelvorn
