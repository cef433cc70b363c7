// The benchmark frame: within the converter's element limit at its largest
// size, and a model the converter takes whole (so the benchmark never times
// a failure).
#include "bench/model.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/ending.h"
#include "tests/e2e/harness.h"

namespace kelvorn::bench {
namespace {

TEST(BenchModel, SizesStayWithinTheLimits) {
  struct Case {
    int wanted;
  } cases[] = {{1}, {1000}, {10000}, {50000}};
  for (const Case& c : cases) {
    Frame f = frameFor(c.wanted);
    EXPECT_GE(f.nx, 2);
    EXPECT_GE(f.nz, 2);
    EXPECT_EQ(f.joints, f.nx * f.nz * f.ny);
    EXPECT_LE(f.joints, 50000) << c.wanted;
    EXPECT_LE(f.members(), 50000) << c.wanted;
    EXPECT_GE(f.plates(), 1) << c.wanted;
    EXPECT_LE(f.elements(), 50000) << c.wanted;
    if (c.wanted >= 1000) {
      EXPECT_NEAR(f.joints, c.wanted, c.wanted / 50);
      EXPECT_NEAR(f.members(), f.joints, f.joints / 5);
    }
  }
}

// The write pass takes apart what it writes: every token spelling a number is
// a number, edited back into its own column, the rest is text.
TEST(BenchModel, QexLayoutFindsTheNumbers) {
  struct Case {
    const char* text;
    long long integers, reals;
  } cases[] = {
      {" NODE              1        0.00000       -6.00000      120.50000   1 1 1 1 1 1\r\n", 7, 3},
      {" NODELOAD          3     40001    5.00000E+03   -1.25000E-04    0.00000E+00\r\n", 2, 3},
      {" BEAMHING    1 1 1 1 1 0      1 1 1 1 1 1       40001\r\n", 13, 0},
      // Words, names, quotes and a version stay text or are numbers as spelt.
      {" HEAD      == STAAD -> QEX.  KELVORN / 2.14 Tarn Ltd 2026 ==\r\n", 1, 1},
      {" Name  Group         1  _G1\r\n'\r\n GroupDef 2 Elem\r\n", 2, 0},
      // Not numbers: no digit, a word after digits, a bare exponent, two points.
      {" - . E5 12A 1E 1.2.3 0x10 inf +\r\n", 0, 0},
      // A sign, a lower-case exponent and three exponent digits are numbers;
      // an edit that does not fit its token ("1E5" edits as "1E+05") is text.
      {" +7 -0.00000 2.5e+01 1.0E+100 1E5 5.\r\n", 1, 4},
      {"", 0, 0},
      {"12345678901234567890 123456789012345", 1, 0},
  };
  for (const Case& c : cases) {
    const QexLayout q = qexLayout(c.text);
    EXPECT_EQ(q.integers(), c.integers) << c.text;
    EXPECT_EQ(q.reals(), c.reals) << c.text;
    EXPECT_EQ(q.text.size(), std::string_view(c.text).size());
    std::string out;
    editNumbers(q, out);
    EXPECT_EQ(out.size(), q.text.size()) << c.text;
    for (const QexNumber& n : q.numbers) {
      EXPECT_EQ(q.text.substr(n.start, n.length), std::string(n.length, ' ')) << c.text;
    }
  }
  // Numbers edited as they were spelt come back byte for byte.
  const std::string same =
      " NODE              1        0.00000       -6.00000      120.50000   1 1 1 1 1 1\r\n"
      " NODELOAD          3     40001    5.00000E+03   -1.25000E-04    0.00000E+00\r\n";
  std::string out;
  editNumbers(qexLayout(same), out);
  EXPECT_EQ(out, same);
}

TEST(BenchModel, ConvertsCompletely) {
  Frame f = frameFor(300);
  std::filesystem::path dir = e2e::freshDir("benchmodel");
  ASSERT_TRUE(writeFrame((dir / "model.std").string(), f));
  e2e::RunResult r = e2e::run(dir, "model.std\nY\nN\nframe\n");
  EXPECT_EQ(r.status, 0) << r.console << r.errors;
  EXPECT_NE(r.console.find(e2e::kCompletedBanner), std::string::npos) << r.console;
  // Every load case is decoded, the floor load and the REPEAT LOAD among them.
  EXPECT_NE(r.console.find("    5 Load_Case(s) Decoded"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("Warning for Repeat"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" nHit   :"), std::string::npos) << r.console;
  // The joint reader reports its count, and it is the frame's.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.console, m, std::regex(R"(Totally\s*(\d+) Nodes Generated)")))
      << r.console;
  EXPECT_EQ(std::stoi(m[1]), f.joints);
  // The releases and the turned columns reach the QEX file.
  const std::string qex = e2e::readFile(dir / "frame_qex.fem");
  EXPECT_NE(qex.find("\n BEAMHING "), std::string::npos);
  EXPECT_NE(qex.find("\n UNITVEC           2 "), std::string::npos);
  // The columns' user sections are the first geometries, the slab has its
  // plates and their thickness.
  EXPECT_NE(qex.find("\n IHPROFIL         1 "), std::string::npos);
  EXPECT_NE(qex.find("\n QUADSHEL "), std::string::npos);
  EXPECT_NE(qex.find("\n PLTHICK "), std::string::npos);
  // The write pass writes the QEX file byte for byte: every number it holds
  // is edited into its column.
  const QexLayout layout = qexLayout(qex);
  EXPECT_GT(layout.numbers.size(), static_cast<std::size_t>(10 * f.joints));
  std::string again;
  editNumbers(layout, again);
  EXPECT_EQ(again, qex);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvorn::bench
