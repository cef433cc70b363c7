// Member loads in the member's own axes: a direction X, Y or Z without G is
// an axis of the member, turned by its BETA angle, and written in global
// components (and turned again by the Y/Z swap); TRAP and LIN keep both
// intensities; a LIN with a third value is its mean, warned; REPEAT LOAD
// adds to the case's own member loads.  Each row runs the real binary on a
// small frame and compares the log's warnings and the QEX load records as
// exact lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// The frame of the harness: column 1 up from joint 1 to joint 2, beam 2
// along X, column 3 down from joint 3 to joint 4.  BETA stands on line 17
// (a comment there when the row has none), the loads from line 20 on.
std::string frame(const std::string& beta, const std::string& loads) {
  std::string s(kFrameJoints);
  s += kFrameMembers;
  s += "MEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3\nDEFINE MATERIAL START\nISOTROPIC STEEL\n"
       "E 2.05E8\nPOISSON 0.3\nDENSITY 76.8\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL STEEL ALL\n";
  s += beta.empty() ? "* no BETA" : beta;
  s += "\nSUPPORTS\n1 4 FIXED\n" + loads + "\nFINISH\n";
  return s;
}

// The lines of TEXT, each of which must end with CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "a line without CR LF at the end";
  return lines;
}

// Every warning line of the log, with the line naming its STAAD line.
std::vector<std::string> warnings(const std::string& log) {
  const std::vector<std::string> lines = crlfLines(log);
  std::vector<std::string> found;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("*** Warning") == std::string::npos) continue;
    found.push_back(lines[k]);
    if (k + 1 < lines.size() && lines[k + 1].starts_with("   At line")) found.push_back(lines[k + 1]);
  }
  return found;
}

// The NODELOAD and BEAMLOAD records of the QEX file, a BEAMLOAD's second
// line (end 2) with it.
std::vector<std::string> loadRecords(const std::string& qex) {
  const std::vector<std::string> lines = crlfLines(qex);
  std::vector<std::string> found;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const bool beam = lines[k].starts_with(" BEAMLOAD");
    if (!beam && !lines[k].starts_with(" NODELOAD")) continue;
    found.push_back(lines[k]);
    if (beam && k + 1 < lines.size() && lines[k + 1].starts_with(std::string(30, ' ')))
      found.push_back(lines[k + 1]);
  }
  return found;
}

struct Row {
  const char* what;
  std::string beta;                   // line 17
  std::string loads;                  // from line 20 on
  bool swap;                          // the answer to the Y/Z swap
  std::vector<std::string> warned;    // every warning of the log, with its line
  std::vector<std::string> records;   // the QEX file's load records
};

void expectRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    const auto dir = freshDir("member_axes");
    writeFile(dir / "m.std", frame(r.beta, r.loads));
    const RunResult res = run(dir, std::string("m.std\ny\n") + (r.swap ? "y" : "n") + "\nout\n");
    EXPECT_EQ(res.status, 0) << r.what << "\n" << res.console;
    EXPECT_EQ(warnings(readFile(dir / "kelvorn.out")), r.warned) << r.what;
    EXPECT_EQ(loadRecords(readFile(dir / "out_qex.fem")), r.records) << r.what;
  }
}

const std::string kBetaOnTheBeam =
    "  *** Warning:       1 elements of a BETA line not parallel to Y, no local system, first:         2";

TEST(MemberAxes, UniformLoadsTurnedIntoTheModelsAxes) {
  expectRows({
      // A wind load on the columns: local y of a column up is -X, of one
      // down +X; on the beam local y is global Y.
      {"columns and beam", "", "LOAD 1\nMEMBER LOAD\n1 3 UNI Y 2\n2 UNI Y -5", false, {},
       {" BEAMLOAD          1         1   -2.00000E+03    0.00000E+00    0.00000E+00",
        " BEAMLOAD          1         2    0.00000E+00   -5.00000E+03    0.00000E+00",
        " BEAMLOAD          1         3    2.00000E+03    0.00000E+00    0.00000E+00"}},
      {"along the column", "", "LOAD 1\nMEMBER LOAD\n1 UNI X -3", false, {},
       {" BEAMLOAD          1         1    0.00000E+00   -3.00000E+03    0.00000E+00"}},
      // BETA 90 turns the beam's local y onto global Z, its z onto -Y.
      {"BETA on the beam", "BETA 90 MEMB 2", "LOAD 1\nMEMBER LOAD\n2 UNI Y -5\n2 UNI Z 1", false,
       {kBetaOnTheBeam},
       {" BEAMLOAD          1         2    0.00000E+00   -1.00000E+03   -5.00000E+03"}},
      {"BETA 180 on a column", "BETA 180 MEMB 1", "LOAD 1\nMEMBER LOAD\n1 UNI Y 2", false, {},
       {" BEAMLOAD          1         1    2.00000E+03    0.00000E+00    0.00000E+00"}},
      // G keeps the model's axis.
      {"G is the model's axis", "BETA 90 ALL", "LOAD 1\nMEMBER LOAD\n1 UNI GY 2", false, {kBetaOnTheBeam},
       {" BEAMLOAD          1         1    0.00000E+00    2.00000E+03    0.00000E+00"}},
      // The swap turns the result as every load: (x, y, z) to (x, -z, y).
      {"swapped", "", "LOAD 1\nMEMBER LOAD\n1 UNI Y 2\n2 UNI Y -5", true, {},
       {" BEAMLOAD          1         1   -2.00000E+03   -0.00000E+00    0.00000E+00",
        " BEAMLOAD          1         2    0.00000E+00   -0.00000E+00   -5.00000E+03"}},
  });
}

TEST(MemberAxes, ConcentratedLoadInTheColumnsAxes) {
  // 9 kN along the column's local y (-X) at a third of its height.
  expectRows({
      {"CON", "", "LOAD 1\nMEMBER LOAD\n1 CON Y 9 1", false, {},
       {" NODELOAD          1         1   -6.00000E+03    0.00000E+00    0.00000E+00",
        " NODELOAD          1         2   -3.00000E+03    0.00000E+00    0.00000E+00"}},
  });
}

TEST(MemberAxes, TrapAndLinKeepBothIntensities) {
  const std::string lin = " *** Warning:  member-load LIN with a third value: loaded as its mean, uniform over the member";
  expectRows({
      {"TRAP over the member", "", "LOAD 1\nMEMBER LOAD\n2 TRAP GY -2 -4", false, {},
       {" BEAMLOAD          1         2    0.00000E+00   -2.00000E+03    0.00000E+00",
        "                                  0.00000E+00   -4.00000E+03    0.00000E+00"}},
      // -2 at 1 m to -4 at 3 m: the trapezoid with the same end forces,
      // -1203.125 and -1796.875 within the conversion's single precision.
      {"TRAP over a stretch", "", "LOAD 1\nMEMBER LOAD\n2 TRAP GY -2 -4 1 3", false, {},
       {" BEAMLOAD          1         2    0.00000E+00   -1.20313E+03    0.00000E+00",
        "                                  0.00000E+00   -1.79687E+03    0.00000E+00"}},
      {"LIN in the column's axes", "", "LOAD 1\nMEMBER LOAD\n1 LIN Y 2 4", false, {},
       {" BEAMLOAD          1         1   -2.00000E+03    0.00000E+00    0.00000E+00",
        "                                 -4.00000E+03    0.00000E+00    0.00000E+00"}},
      {"LIN with a third value", "", "LOAD 1\nMEMBER LOAD\n2 LIN GY 0 0 -10\n2 LIN GY 0 0 -10", false,
       {lin, "   At line     22 of the STAAD file", lin, "   At line     23 of the STAAD file"},
       {" BEAMLOAD          1         2    0.00000E+00   -1.00000E+04    0.00000E+00"}},
      {"LIN with a third value 0", "", "LOAD 1\nMEMBER LOAD\n2 LIN GY -2 -4 0", false, {},
       {" BEAMLOAD          1         2    0.00000E+00   -2.00000E+03    0.00000E+00",
        "                                  0.00000E+00   -4.00000E+03    0.00000E+00"}},
  });
}

TEST(MemberAxes, RepeatLoadAddsToTheCasesOwnMemberLoads) {
  expectRows({
      {"own loads before and after", "",
       "LOAD 1\nMEMBER LOAD\n2 UNI GY -5\nLOAD 2\nMEMBER LOAD\n2 UNI GY -1\nREPEAT LOAD\n1 2.0\n"
       "MEMBER LOAD\n1 UNI GX 3",
       false, {},
       {" BEAMLOAD          1         2    0.00000E+00   -5.00000E+03    0.00000E+00",
        " BEAMLOAD          2         1    3.00000E+03    0.00000E+00    0.00000E+00",
        " BEAMLOAD          2         2    0.00000E+00   -1.10000E+04    0.00000E+00"}},
  });
}

}  // namespace
}  // namespace kelvorn::e2e
