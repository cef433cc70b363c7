// Failed conversions name their cause: for each small model that must fail,
// the log holds the detail line that says why (and, where there is one, the
// STAAD line), and the run ends FAILED with exit status 1.  The rows are
// grouped by the block whose reader refuses them.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Two columns and a beam; BODY stands between the incidences and FINISH.
std::string frameWith(std::string_view body) {
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n";
  s += body;
  s += "\nFINISH\n";
  return s;
}

constexpr std::string_view kSections = "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";

struct Failure {
  const char* what;    // the case
  std::string model;   // the whole STAAD file
  const char* detail;  // a line the log must hold (exactly, without the CR)
};

void expectNamed(std::span<const Failure> cases) {
  for (const Failure& c : cases) {
    const auto dir = freshDir("failures");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find("C O N V E R T I O N     F A I L E D"), std::string::npos) << c.what;
    const std::string line = std::string(c.detail) + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << c.what << "\n--- log:\n" << log;
  }
}

// Joints, supports and incidences.
TEST(FailuresNamed, JointsSupportsAndIncidences) {
  const Failure cases[] = {
      {"a joint ID that does not exist on a support line",
       frameWith(std::string(kSections) + "SUPPORTS\n1 99 FIXED\n"), "   Nonexistent Joint ID       :         99"},
  };
  expectNamed(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
