// What a MEMBER RELEASE line gives and no release holds is told with its
// line: partial moment releases.  Each row is a small model run by the real
// binary; its log must hold the row's lines side by side, and no other
// warning.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints and three members with their material and
// sections (lines 1 to 14); BODY from line 15 on.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05E8\nEND DEFINE MATERIAL\n"
         "CONSTANTS\nMATERIAL STEEL ALL\nMEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" +
         std::string(body) + "\nFINISH\n";
}

// The MEMBER RELEASE line 15, its LINES from line 16 on.
std::string releases(std::string_view lines) { return frame("MEMBER RELEASE\n" + std::string(lines)); }

std::string atLine(int n) {
  const std::string s = std::to_string(n);
  return "   At line" + std::string(7 - s.size(), ' ') + s + " of the STAAD file";
}

std::string warning(std::string_view text) { return " *** Warning:  " + std::string(text); }

std::string partial(std::string_view words) {
  return warning("partial moment release " + std::string(words) +
                 " is not converted: it writes no hinge");
}

TEST(ReleaseWords, PartialMomentReleasesAreTold) {
  const LogCase cases[] = {
      {"MP with its factor", releases("2 END MP 0.5"), 0, {partial("MP"), atLine(16), ""}},
      {"MPY and MPZ beside a release that is read, once for the line",
       releases("1 START MPY 0.99 MZ MPZ 0.5\n2 END MZ"), 0,
       {partial("MPY MPZ"), atLine(16), ""}},
      {"each ; record is a line of its own", releases("1 START MP 0.5; 3 END MPZ 0.2"), 0,
       {partial("MP"), atLine(16), partial("MPZ"), atLine(16), ""}},
  };
  expectLogs(cases, "release_words", true);
}

}  // namespace
}  // namespace kelvorn::e2e
