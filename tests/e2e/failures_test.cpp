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

// Loads, load combinations and local axes.  Each cause is followed by the
// line it was met on (the body starts on line 9, after the sections).
TEST(FailuresNamed, LoadsAndLocalAxes) {
  auto loads = [](std::string_view lines) {
    return frameWith(std::string(kSections) + "LOADING 1\n" + std::string(lines));
  };
  auto beta = [](std::string_view lines) {
    return frameWith(std::string(kSections) + "CONSTANTS\n" + std::string(lines));
  };
  // A joint-load record of 10,001 IDs, continued over 167 lines (60 a line).
  std::string longList = "JOINT LOAD\n";
  for (int k = 0; k < 10001; ++k) longList += k % 60 == 59 ? "1 -\n" : "1 ";
  longList += "FX 1\n";
  const Failure cases[] = {
      {"a joint-load line with no kind word", loads("JOINT LOAD\n1 2\n"),
       "   No load kind FX, FY, FZ, MX, MY or MZ on the joint-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a member-load line with no kind word", loads("MEMBER LOAD\n1 2\n"),
       "   No load kind UNI, UMO, CON, CMO, LIN or TRA on the member-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"an element-load line with no kind word", loads("ELEMENT LOAD\n1 2\n"),
       "   No load kind PR or TR on the element-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a floor-load line without FLOAD", loads("FLOOR LOAD\nYRANGE 2 4 GY\n"),
       "   No FLOAD on the floor-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a floor-load line without a direction", loads("FLOOR LOAD\nYRANGE 2 4 FLOAD 5\n"),
       "   No direction GX, GY, GZ, PX, PY or PZ on the floor-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a SELFWEIGHT line without a direction", loads("SELF Q 1\n"),
       "   No direction X, Y or Z on the SELFWEIGHT line of load case:          1\r\n"
       "   At line     10 of the STAAD file"},
      {"a joint load without its value", loads("JOINT LOAD\n1 FX\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"a joint load on a joint that does not exist", loads("JOINT LOAD\n9 FX 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a joint-load ID list with a word in it", loads("JOINT LOAD\n1 X 2 FX 3\n"),
       "   Illegal parameter number     :          1\r\n   At line     11 of the STAAD file"},
      {"a joint-load record longer than the item limit", loads(longList),
       "   More items on one line than the limit of     10000\r\n"
       "   At line    177 of the STAAD file"},
      {"a member load without its value", loads("MEMBER LOAD\n1 UNI\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"a member load on a member that does not exist", loads("MEMBER LOAD\n9 UNI GY 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a concentrated load beyond its member", loads("MEMBER LOAD\n1 CON GY -10 4.3\n"),
       "   Distance from beam end :   0.42250E+01\r\n   At line     11 of the STAAD file"},
      {"an element pressure without its value", loads("ELEMENT LOAD\n1 PR\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"an element load on an element that does not exist", loads("ELEMENT LOAD\n9 PR GY 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a combination number outside the integer range", loads("JOINT LOAD\n1 FX 2\nLOAD COMB 1E12\n1 1\n"),
       "   Number outside the integer range:   1.00000E+12\r\n   At line     12 of the STAAD file"},
      {"a combination factor line with a case outside the integer range",
       loads("JOINT LOAD\n1 FX 2\nLOAD COMB 3\n1 1\n1E12 1\n"),
       "   Number outside the integer range:   1.00000E+12\r\n   At line     14 of the STAAD file"},
      {"a BETA line with no list", beta("BETA 90\n"),
       "   No member list on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line with no angle", beta("BETA MEMB 1\n"),
       "   No angle on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line with MEMB and no list", beta("BETA 90 MEMB 1; BETA 90 MEMB\n"),
       "   No member list on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line naming a member that does not exist", beta("BETA 90 MEMB 1\nBETA 90 MEMB 7\n"),
       "  *** Illegal Member/Elem ID :         7\r\n   At line     11 of the STAAD file"},
      {"a BETA list with a word in it", beta("BETA 90 MEMB 1 X\n"),
       "   Illegal parameter number     :          1\r\n   At line     10 of the STAAD file"},
      {"a BETA line turning a column whose ends coincide",
       "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 0 0; 3 4 0 0\n"
       "MEMBER INCIDENCES\n1 1 2; 2 2 3\nMEMBER PROPERTY BRITISH\n1 TO 2 TABLE ST UC203X203X46\n"
       "CONSTANTS\nBETA 90 MEMB 1\nFINISH\n",
       "   Member without axes (its ends coincide) :         1\r\n   At line     10 of the STAAD file"},
  };
  expectNamed(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
