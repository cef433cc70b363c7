// The column formatter: editing of single fields, whole records (run-out,
// reversion, "/", groups), faulty layouts and calls, and a comparison with
// gfortran's own output on random values.
#include "support/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

std::string fmt(std::string_view layout, std::initializer_list<FmtArg> args = {}) {
  std::string out = "garbage";
  formatRecord(out, layout, std::span<const FmtArg>(args.begin(), args.size()));
  return out;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RealCase {
  const char* layout;
  double value;
  const char* expected;
};

// Expected strings as gfortran writes them.
TEST(Format, RealFields) {
  const RealCase cases[] = {
      // Rounding of the exact binary value, exact ties to even.
      {"F10.3", 0.0625, "     0.062"},
      {"F10.3", 0.1875, "     0.188"},
      {"F5.0", 2.5, "   2."},
      {"F5.0", 3.5, "   4."},
      {"F5.1", 0.25, "  0.2"},
      {"F5.1", 9.95, "  9.9"},  // 9.95 is 9.9499999... in binary
      {"F35.0", 1e30, "   1000000000000000019884624838656."},
      {"E12.3", 9.9996, "   0.100E+02"},  // rounding carries into the exponent
      // Signs of zero and of negatives that round to zero.
      {"F8.5", -0.0, "-0.00000"},
      {"F8.2", -0.001, "   -0.00"},
      {"F3.1", -0.04, "-.0"},
      {"E12.5", -0.0, "-0.00000E+00"},
      {"E10.3", 0.0, " 0.000E+00"},
      // The zero before the point only where the field has room.
      {"F5.2", 0.5, " 0.50"},
      {"F3.2", 0.5, ".50"},
      {"F4.2", -0.5, "-.50"},
      {"F3.2", 0.0, ".00"},
      {"F2.0", 0.0, "0."},  // no decimals: the zero is needed
      {"F1.0", 0.0, "*"},
      {"F3.0", 0.4, " 0."},
      {"F2.0", -0.4, "**"},
      {"E8.3", 0.5, ".500E+00"},
      {"E9.3", -0.5, "-.500E+00"},
      {"E10.3", -0.5, "-0.500E+00"},
      // Too wide: asterisks over the field.
      {"F6.2", 1234.5, "******"},
      {"1PE11.5", -1.0, "***********"},
      {"1PE10.5", 1.0, "**********"},
      {"E10.0", 1234.0, "**********"},  // no digit left to show
      // Exponents of three digits drop the E.
      {"E9.3", 1e150, "0.100+151"},
      {"E9.2", 1e151, " 0.10+152"},
      {"E12.5", -1e-310, "-0.10000-309"},
      {"1PE12.5", -1e-310, "-1.00000-310"},
      {"1PE10.3", 1e-151, " 1.000-151"},
      // Scale factors.
      {"1PE12.5", 123.456, " 1.23456E+02"},
      {"1PE12.4", 0.0, "  0.0000E+00"},
      {"1PE10.0", 1234.0, "    1.E+03"},
      {"2PE12.3", 1234.0, "   12.34E+02"},
      {"4PE12.3", 1234.0, "   1234.E+00"},
      {"5PE12.3", 1234.0, "************"},  // k beyond d+1
      {"2PE12.3", 0.0, "   00.00E+00"},
      {"1PF10.3", 1.23456, "    12.346"},
      {"1P F6.3", -0.04, "-0.400"},
      {"1P,F4.1", 99.99, "****"},
      {"1PF10.3", 0.0625, "     0.625"},
      // Either side of where the fields of up to eight whole digits and eight
      // decimals (and room for both) hand over to the general editing.
      {"F15.5", 99999999.99999, " 99999999.99999"},
      {"F15.5", 99999999.999995, " 99999999.99999"},  // just below the tie
      {"F15.5", 99999999.999996, "100000000.00000"},  // the carry makes nine digits
      {"F15.5", 123456789.12345, "123456789.12345"},
      {"F15.5", -99999999.5, "-99999999.50000"},
      {"F14.5", 1234.5, "    1234.50000"},
      {"F13.5", 1234.5, "   1234.50000"},
      {"F11.2", 0.125, "       0.12"},
      {"F11.2", 0.375, "       0.38"},
      {"F9.0", 12345678.0, "12345678."},
      {"F9.0", 0.4, "       0."},
      {"F15.5", 5e-06, "        0.00001"},   // just above the tie
      {"F15.5", 2.000005, "        2.00000"},  // just below it
      {"F15.5", -4e-06, "       -0.00000"},
      {"F15.8", 0.123456785, "     0.12345678"},
      {"F17.9", 0.123456785, "      0.123456785"},
      {"1PE15.7", 123.456789, "  1.2345679E+02"},
      {"1PE16.8", 123.456789, "  1.23456789E+02"},
      {"E15.8", -0.5e-5, "-0.50000000E-05"},
      // NaN and Infinity.
      {"F10.3", kNaN, "       NaN"},
      {"F3.1", -kNaN, "NaN"},
      {"F2.1", kNaN, "**"},
      {"F10.3", -kInf, " -Infinity"},
      {"F9.3", -kInf, "-Infinity"},
      {"F8.3", -kInf, "    -Inf"},
      {"F4.1", -kInf, "-Inf"},
      {"F3.1", -kInf, "***"},
      {"F3.1", kInf, "Inf"},
      {"F7.1", kInf, "    Inf"},
      {"E8.1", kInf, "Infinity"},
      {"1PE15.5", kInf, "       Infinity"},
      {"F2.1", kInf, "**"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(fmt(c.layout, {c.value}), c.expected) << c.layout << " of " << c.value;
  }
}

struct IntCase {
  const char* layout;
  std::int64_t value;
  const char* expected;
};

TEST(Format, IntegerFields) {
  const IntCase cases[] = {
      {"I5", 0, "    0"},
      {"I3", -99, "-99"},
      {"I2", -1, "-1"},
      {"I1", -1, "*"},
      {"I3", 1000, "***"},
      {"I11", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {"I10", std::numeric_limits<std::int32_t>::max(), "2147483647"},
      // Either side of where eight digits are made in one word.
      {"I8", 12345678, "12345678"},
      {"I8", -1234567, "-1234567"},
      {"I8", 10, "      10"},
      {"I8", -9, "      -9"},
      {"I7", 1234567, "1234567"},
      {"I9", 123456789, "123456789"},
      {"I10", 99999999, "  99999999"},
      {"I10", -100000000, "-100000000"},
      {"I20", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"I19", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      // Either side of the 32-bit range, where the digits change arithmetic.
      {"I10", 4294967295LL, "4294967295"},
      {"I11", 4294967296LL, " 4294967296"},
      {"I11", -4294967301LL, "-4294967301"},
      {"I14", 429496729600LL, "  429496729600"},
      // Just fitting and one digit too many, with and without the sign.
      {"I5", 99999, "99999"},
      {"I5", 100000, "*****"},
      {"I6", -99999, "-99999"},
      {"I5", -10000, "*****"},
      {"I19", std::numeric_limits<std::int64_t>::min(), "*******************"},
      // A field wider than any number, and wider than the blocks blanks go in.
      {"I40", -5, "                                      -5"},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(fmt(c.layout, {static_cast<long long>(c.value)}), c.expected) << c.layout;
  }
}

TEST(Format, TextFields) {
  EXPECT_EQ(fmt("A", {"xyz"}), "xyz");
  EXPECT_EQ(fmt("A", {""}), "");
  EXPECT_EQ(fmt("A3", {"abcdef"}), "abc");  // the leftmost w characters
  EXPECT_EQ(fmt("A5", {"ab"}), "   ab");    // right-justified
  EXPECT_EQ(fmt("A2", {"ab"}), "ab");
  EXPECT_EQ(fmt("A \"|\"", {"ab  "}), "ab  |");  // trailing blanks of a value stay
}

// Values of the wrong kind are faults of the caller; they must show.
TEST(Format, ValueOfTheWrongKind) {
  EXPECT_EQ(fmt("F6.2", {3}), "  3.00");
  EXPECT_EQ(fmt("1PE10.2", {-12}), " -1.20E+01");
  EXPECT_EQ(fmt("I5", {2.0}), "*****");
  EXPECT_EQ(fmt("I5", {"7"}), "*****");
  EXPECT_EQ(fmt("E10.3", {"x"}), "**********");
  EXPECT_EQ(fmt("A", {5}), "*");
  EXPECT_EQ(fmt("A3", {1.0}), "***");
}

struct RecordCase {
  const char* layout;
  std::vector<FmtArg> args;
  const char* expected;  // lines separated by '\n'
};

TEST(Format, Records) {
  const RecordCase cases[] = {
      {R"(/ / / 5X "FILE  " A / 5X "IS OPENED ON UNIT NO." I4)",
       {"a.txt", 7},
       "\n\n\n     FILE  a.txt\n     IS OPENED ON UNIT NO.   7"},
      {R"("Case:" I5 3X 1P E12.3)", {3, 12.5}, "Case:    3      1.250E+01"},
      {R"(5X "Illegal ""character number"" ( =" I10 " ) encountered")",
       {42},
       R"(     Illegal "character number" ( =        42 ) encountered)"},
      {R"(I3,2X,"a",F5.1)", {1, 2.0}, "  1  a  2.0"},
      {R"(i3 f5.1 a)", {1, 2.0, "z"}, "  1  2.0z"},
      {R"(I3"a"/"b"I3)", {1, 2}, "  1a\nb  2"},
      // The scale factor holds across "/" within the record; 0P resets it.
      {R"(" GENBEAM  " I9 1P4E15.5 / 19X 4E15.5 / 19X E15.5)",
       {12, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0},
       " GENBEAM         12    1.00000E+00    2.00000E+00    3.00000E+00    4.00000E+00\n"
       "                       5.00000E+00    6.00000E+00    7.00000E+00    8.00000E+00\n"
       "                       9.00000E+00"},
      {R"(1PE10.2 0P E10.2 F6.1)", {1.0, 1.0, 1.0}, "  1.00E+00  0.10E+01   1.0"},
      {R"(" ShelLoad " 1P2E12.4 0P " Elem " I10)",
       {1.5, -2.0, 77},
       " ShelLoad   1.5000E+00 -2.0000E+00 Elem         77"},
      // Repeat counts and groups.
      {R"(2(I3 "|") A)", {1, 2, "x"}, "  1|  2|x"},
      {R"(2(I2 2("-")))", {1, 2}, " 1-- 2--"},
      {R"(I2 2/ I2)", {1, 2}, " 1\n\n 2"},
      {R"(3X)", {}, ""},
      {"", {}, ""},
  };
  for (const RecordCase& c : cases) {
    std::string out;
    formatRecord(out, c.layout, c.args);
    EXPECT_EQ(out, c.expected) << c.layout;
  }
}

// Running out of values ends the record at the next data item; leftover
// values start the layout again on a new line.
TEST(Format, RunOutAndReversion) {
  const RecordCase cases[] = {
      {R"("   " I5 " *JOINT COORDINATES* lines read.")", {}, "   "},
      {R"(" a" I2 " b")", {}, " a"},
      {R"(" a" I2 " b" 2X)", {5}, " a 5 b"},  // trailing X writes nothing
      {R"(I5 3X A)", {7}, "    7"},
      {R"(A 5X A)", {"ab", ""}, "ab     "},  // an empty text still places the blanks
      {R"(A 5X A3)", {"ab", ""}, "ab        "},
      {R"(/ 2X "*** ERROR IN LDCONV ***")", {}, "\n  *** ERROR IN LDCONV ***"},
      {R"(/ 2X "X" /)", {}, "\n  X\n"},
      {R"(/)", {}, "\n"},
      {R"(/ / "   Illegal beam length: " E12.5)", {-1.0}, "\n\n   Illegal beam length: -0.10000E+01"},
      {R"(3F6.1)", {1.0, 2.0, 3.0, 4.0, 5.0}, "   1.0   2.0   3.0\n   4.0   5.0"},
      {R"(3F6.1)", {1.0, 2.0, 3.0}, "   1.0   2.0   3.0"},
      {R"(F6.1 /)", {1.0, 2.0}, "   1.0\n\n   2.0\n"},
      {R"(" FLOODED " 3I6)",
       {1, 2, 3, 4, 5, 6, 7},
       " FLOODED      1     2     3\n FLOODED      4     5     6\n FLOODED      7"},
      // The scale factor survives the restart.
      {R"(F6.1 1P E10.2)", {1.0, 2.0, 3.0, 4.0}, "   1.0  2.00E+00\n  30.0  4.00E+00"},
      // The restart is from the very beginning, groups or not.
      {R"("ID" 2(I3))", {1, 2, 3}, "ID  1  2\nID  3"},
      // A layout without data items takes no values: written once.
      {R"("abc")", {1, 2}, "abc"},
  };
  for (const RecordCase& c : cases) {
    std::string out;
    formatRecord(out, c.layout, c.args);
    EXPECT_EQ(out, c.expected) << c.layout;
  }
}

TEST(Format, FaultyLayoutsSayTheyAreFaulty) {
  const char* layouts[] = {"I", "F5", "F5.", "E10", "I0", "A0", "0X", "2\"x\"", "P", "Q5", "(I3",
                           "I3)", "\"abc", "I3 ,, (", "1000X", "2(3(I2)", "I5.2"};
  for (const char* layout : layouts) {
    EXPECT_EQ(fmt(layout, {1}), std::string("*** BAD LAYOUT: ") + layout) << layout;
  }
}

// Layouts are cached by their text, not by where the text lives.
TEST(Format, CacheFollowsTheText) {
  char buf[8];
  std::strcpy(buf, "I4");
  EXPECT_EQ(fmt(buf, {5}), "   5");
  std::strcpy(buf, "I2");
  EXPECT_EQ(fmt(buf, {5}), " 5");
  std::string other = "I4";
  EXPECT_EQ(fmt(other, {5}), "   5");
  EXPECT_EQ(fmt(buf, {5}), " 5");
}

TEST(Format, WriteFmtWritesEveryLineOfTheRecord) {
  namespace fs = std::filesystem;
  plat::resetUnits();
  fs::path dir = e2e::freshDir("fmt");
  ASSERT_EQ(plat::open(20, (dir / "r.txt").string(), plat::Status::Unknown), 0);
  writeFmt(20, R"(/ "a" I3 /)", {5});
  writeFmt(20, R"(" FLOODED " 2I4)", {1, 2, 3});
  writeFmt(20, "");
  writeFmt(21, R"("lost" I3)", {1});  // not open: discarded
  plat::close(20);
  EXPECT_EQ(e2e::readFile(dir / "r.txt"),
            "\r\na  5\r\n\r\n FLOODED    1   2\r\n FLOODED    3\r\n\r\n");
  fs::remove_all(dir);
}

// ---- Comparison with gfortran ------------------------------------------

struct RefCase {
  std::string layout;  // without the outer parentheses gfortran needs
  bool reals;
  std::vector<std::uint64_t> bits;
};

// Values that probe the editing: every kind of double (random bit patterns
// bring NaNs, huge and subnormal values), exact ties, values next to a
// rounding boundary, whole numbers, and ordinary magnitudes.
class ValueSource {
 public:
  explicit ValueSource(std::uint64_t seed) : rng_(seed) {}

  double real() {
    static const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN, -kNaN, DBL_MAX, -DBL_MAX,
                                      DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e100, -1e-100,
                                      9.9999e99, 1e-99, 1e300, 0.5, -0.5, 1.0, 9.9995, 0.99995};
    switch (pick(6)) {
      case 0:
        return specials[pick(std::size(specials))];
      case 1:
        return std::bit_cast<double>(rng_());
      case 2: {  // odd / 2^j: exact ties at j-1 decimals
        double odd = static_cast<double>(2 * pick(100000) + 1);
        return sign() * std::ldexp(odd, -static_cast<int>(1 + pick(14)));
      }
      case 3: {  // next to 10^n and to 0.5 units of a few decimals
        double base = std::pow(10.0, static_cast<int>(pick(30)) - 15);
        double x = base * (1.0 - 0.5 * std::pow(10.0, -static_cast<int>(1 + pick(8))));
        for (std::uint64_t i = pick(3); i > 0; --i) x = std::nextafter(x, pick(2) ? 0.0 : 1e300);
        return sign() * x;
      }
      case 4:
        return sign() * static_cast<double>(pick(100000000));
      default: {
        std::uniform_real_distribution<double> mant(1.0, 10.0);
        return sign() * mant(rng_) * std::pow(10.0, static_cast<int>(pick(25)) - 12);
      }
    }
  }

  std::int64_t integer() {
    static const std::int64_t specials[] = {0,
                                            -1,
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};
    switch (pick(4)) {
      case 0:
        return specials[pick(std::size(specials))];
      case 1:
        return static_cast<std::int64_t>(rng_());
      case 2:
        return static_cast<std::int32_t>(rng_());
      default:
        return static_cast<std::int64_t>(pick(100000)) * (pick(2) ? 1 : -1);
    }
  }

  std::uint64_t pick(std::uint64_t n) { return rng_() % n; }

 private:
  double sign() { return pick(2) ? 1.0 : -1.0; }
  std::mt19937_64 rng_;
};

std::string descriptor(ValueSource& src) {
  int w = static_cast<int>(1 + src.pick(30));
  int d = static_cast<int>(src.pick(static_cast<std::uint64_t>(std::min(w, 16))));
  char buf[32];
  switch (src.pick(5)) {
    case 0:
      std::snprintf(buf, sizeof buf, "F%d.%d", w, d);
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "1PF%d.%d", w, d);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "E%d.%d", w, d + 1);
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "1PE%d.%d", w, d);
      break;
    default:  // 0P and 2P: 2P needs d >= 1
      std::snprintf(buf, sizeof buf, "%dPE%d.%d", d == 0 ? 0 : 2, w, d + 1);
      break;
  }
  return buf;
}

std::vector<RefCase> referenceCases() {
  ValueSource src(20260207);
  std::vector<RefCase> cases;
  // One value per record.
  for (int i = 0; i < 3000; ++i) {
    RefCase c{descriptor(src), true, {std::bit_cast<std::uint64_t>(src.real())}};
    cases.push_back(c);
  }
  for (int i = 0; i < 1000; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "I%d", static_cast<int>(1 + src.pick(22)));
    cases.push_back({buf, false, {static_cast<std::uint64_t>(src.integer())}});
  }
  // Whole records without groups (where reversion to the start of the layout
  // is Fortran's own rule): literals, blanks, "/", repeat counts, the scale
  // factor across lines, values running out and left over.
  static const char* records[] = {
      "3F10.3",
      "\" x=\",F8.3,2X",
      "F8.3,\" a\",F8.3,\" b\"",
      "1P,E12.4,F10.3",
      "F6.1,1P,E10.2",
      "\" GENBEAM  \",1P4E15.5,/,19X,4E15.5,/,19X,E15.5",
      "/,2X,\"v:\",E12.5,/",
      "1PE12.3,0P,F9.2,3X",
      "2E11.3,/,5X,F7.1",
  };
  for (int i = 0; i < 300; ++i) {
    RefCase c{records[src.pick(std::size(records))], true, {}};
    for (std::uint64_t n = src.pick(12); n > 0; --n) c.bits.push_back(std::bit_cast<std::uint64_t>(src.real()));
    cases.push_back(c);
  }
  static const char* intRecords[] = {"\" FLOODED \",3I6", "I5,\" of\",I11", "2X,I3,/"};
  for (int i = 0; i < 100; ++i) {
    RefCase c{intRecords[src.pick(std::size(intRecords))], false, {}};
    for (std::uint64_t n = src.pick(8); n > 0; --n) c.bits.push_back(static_cast<std::uint64_t>(src.integer()));
    cases.push_back(c);
  }
  return cases;
}

std::string describe(const RefCase& c) {
  std::ostringstream s;
  s << c.layout << " with";
  for (std::uint64_t b : c.bits) {
    if (c.reals) {
      char buf[40];
      std::snprintf(buf, sizeof buf, " %.17g", std::bit_cast<double>(b));
      s << buf;
    } else {
      s << ' ' << static_cast<std::int64_t>(b);
    }
  }
  return s.str();
}

TEST(Format, MatchesGfortran) {
#ifndef KELVORN_GFORTRAN
  GTEST_SKIP() << "gfortran not found at configure time";
#else
  namespace fs = std::filesystem;
  if (!fs::exists(KELVORN_GFORTRAN)) GTEST_SKIP() << "gfortran missing";
  fs::path dir = e2e::freshDir("fmtref");
  fs::path exe = dir / "fmtref";
  std::string compile = std::string("'") + KELVORN_GFORTRAN + "' -o '" + exe.string() + "' '" +
                        KELVORN_SOURCE_DIR + "/tests/support/fmtref.f90' 2>'" +
                        (dir / "compile.log").string() + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  std::vector<RefCase> cases = referenceCases();
  std::string in;
  for (const RefCase& c : cases) {
    in += c.reals ? "R " : "I ";
    in += std::to_string(c.bits.size()) + "\n(" + c.layout + ")\n";
    for (std::uint64_t b : c.bits) {
      char buf[20];
      std::snprintf(buf, sizeof buf, "%016llX\n", static_cast<unsigned long long>(b));
      in += buf;
    }
  }
  e2e::writeFile(dir / "in.txt", in);
  std::string run = "'" + exe.string() + "' <'" + (dir / "in.txt").string() + "' >'" +
                    (dir / "out.txt").string() + "'";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;

  std::istringstream ref(e2e::readFile(dir / "out.txt"));
  std::string line;
  int mismatches = 0;
  std::size_t compared = 0;
  for (const RefCase& c : cases) {
    std::string expected;
    bool first = true;
    while (std::getline(ref, line) && line != "@@") {
      if (!first) expected += '\n';
      expected += line;
      first = false;
    }
    std::vector<FmtArg> args;
    for (std::uint64_t b : c.bits) {
      if (c.reals) {
        args.emplace_back(std::bit_cast<double>(b));
      } else {
        args.emplace_back(static_cast<long long>(b));
      }
    }
    std::string out;
    formatRecord(out, c.layout, args);
    ++compared;
    if (out != expected && ++mismatches <= 20) {
      ADD_FAILURE() << describe(c) << "\n  gfortran: [" << expected << "]\n  ours:     [" << out << "]";
    }
  }
  EXPECT_EQ(compared, cases.size());
  EXPECT_EQ(mismatches, 0);
  fs::remove_all(dir);
#endif
}

// Ordinary values are edited by exact integer arithmetic, the others by the
// general conversion; both must give the C library's correctly rounded
// digits.  Wide fields (the zero before the point always written) let
// printf's own form be the expectation.  The precisions straddle the limits
// of the integer path (19 decimals, 17 significant digits).
std::string fixedByPrintf(int w, int d, double x) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(x));
  std::string s = std::string(std::signbit(x) ? "-" : "") + buf + (d == 0 ? "." : "");
  return s.size() > static_cast<std::size_t>(w) ? std::string(static_cast<std::size_t>(w), '*')
                                                : std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string expByPrintf(int w, int d, int k, double x) {
  const int sig = k == 0 ? d : d + 1;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(x));
  const char* e = std::strchr(buf, 'e');
  std::string digits;
  for (const char* c = buf; c != e; ++c) {
    if (*c != '.') digits += *c;
  }
  const int expo = x == 0.0 ? 0 : std::atoi(e + 1) + 1 - k;
  char ex[8];
  std::snprintf(ex, sizeof ex, std::abs(expo) <= 99 ? "E%+03d" : "%+04d", expo);
  std::string s = std::signbit(x) ? "-" : "";
  s += k == 0 ? "0." + digits : digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  s += ex;
  return s.size() > static_cast<std::size_t>(w) ? std::string(static_cast<std::size_t>(w), '*')
                                                : std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

TEST(Format, DigitsAgreeWithTheCLibrary) {
  struct Field {
    char kind;  // 'F', or 'E' with scale factor k
    int w, d, k;
  };
  const Field fields[] = {
      {'F', 40, 0, 0},  {'F', 40, 3, 0},  {'F', 40, 5, 0},  {'F', 45, 15, 0},
      {'F', 45, 19, 0}, {'F', 45, 20, 0}, {'E', 30, 4, 1},  {'E', 30, 5, 1},
      {'E', 30, 5, 0},  {'E', 30, 3, 2},  {'E', 30, 16, 1}, {'E', 30, 17, 1},
      {'E', 30, 17, 0}, {'E', 30, 18, 0},
  };
  // Exact ties, carries into a new digit, whole numbers and the edges of
  // the integer path's ranges; then random values of every kind.
  std::vector<double> values = {0.0,      -0.0,    0.5,      1.5,       2.5,        0.125,
                                0.0625,   9.5,     99.5,     999999.5,  9999995.0,  0.999995,
                                9.99995,  1e15,    9.9e15,   2048.0,    4096.0,     1e-5,
                                5e-6,     4.9e-6,  1e-20,    123456.78901, 1e17,    1.8e19,
                                -1e-7,    1e22,    DBL_MIN,  DBL_TRUE_MIN, 3e-36,   7.0e-37};
  ValueSource src(7);
  for (int i = 0; i < 20000; ++i) values.push_back(src.real());
  int mismatches = 0;
  for (const Field& f : fields) {
    char layout[32];
    if (f.kind == 'F') {
      std::snprintf(layout, sizeof layout, "F%d.%d", f.w, f.d);
    } else {
      std::snprintf(layout, sizeof layout, "%dPE%d.%d", f.k, f.w, f.d);
    }
    for (double x : values) {
      if (!std::isfinite(x)) continue;
      const std::string expected = f.kind == 'F' ? fixedByPrintf(f.w, f.d, x) : expByPrintf(f.w, f.d, f.k, x);
      const std::string got = fmt(layout, {x});
      if (got != expected && ++mismatches <= 20) {
        char v[40];
        std::snprintf(v, sizeof v, "%.17g", x);
        ADD_FAILURE() << layout << " of " << v << "\n  printf: [" << expected << "]\n  ours:   [" << got << "]";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kelvorn
