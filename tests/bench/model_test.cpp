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
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvorn::bench
