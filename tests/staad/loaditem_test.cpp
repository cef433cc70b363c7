// Load item lines through the load reader: joint, member, element and floor
// loads, their directions and units, and their failures.
#include "staad/loaditem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "staad/floorload.h"
#include "support/format.h"
#include "tests/staad/load_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::LoadRun;

std::string oneCase(const std::string& lines) {
  return "STAAD SPACE\nUNIT METER KN\nLOADING 1\n" + lines + "\nFINISH\n";
}

// Values are checked in newtons and newton metres: FX 10 kN reads back 10000 and MZ 5 kN m reads
// back 5000. Listing joints "1 2" loads both. Repeating the line adds to the stored values rather
// than replacing them.
TEST(JointLoad, ComponentsUnitsAndPairs) {
  struct Case {
    const char* lines;
    double fx1, mz1, fy1, fx2;
  };
  // In the kip case, FX 1 becomes 4448.2216152605 N and MZ 1 kip ft becomes that times 0.3048 m.
  // In the MMS case, MZ 1000 N mm becomes 1 N m.
  const std::vector<Case> cases = {
      {"JOINT LOAD\n1 2 FX 10 MZ 5", 10000, 5000, 0, 10000},
      {"JOINT LOAD\n1 2 FX 10 MZ 5\n1 2 FX 10 MZ 5", 20000, 10000, 0, 20000},
      // What is no degree of freedom is passed over (warned), the line read on.
      {"JOINT LOAD\n1 FX 10 QQ 3 FY 2", 10000, 0, 2000, 0},
      {"JOINT LOAD\n1 FX 10 QQ FY 2", 10000, 0, 2000, 0},
      {"JOINT LOAD\n1 FX 10 QQ 1O MZ 5", 10000, 5000, 0, 0},
      {"JOINT LOAD\n1 FX 10 7 FY 2 8", 10000, 0, 2000, 0},
      {"JOINT LOAD\n1 TO 2 FY -3", 0, 0, -3000, 0},
      {"UNIT FEET KIP\nJOINT LOAD\n1 FX 1 MZ 1", 4448.2216152605, 4448.2216152605 * 0.3048, 0, 0},
      {"UNIT MMS NEWTON\nJOINT LOAD\n1 MZ 1000", 0, 1, 0, 0},
  };
  // con(case, joint, dof) is read with dof 1 as FX, 2 as FY and 6 as MZ. Joint 2 stays at zero
  // whenever the list names joint 1 alone.
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    // load() returns 0 on success; the log is appended so a failing case shows what the reader
    // wrote.
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    EXPECT_DOUBLE_EQ(run.con(1, 1, 1), c.fx1) << c.lines;
    EXPECT_DOUBLE_EQ(run.con(1, 1, 6), c.mz1) << c.lines;
    EXPECT_DOUBLE_EQ(run.con(1, 1, 2), c.fy1) << c.lines;
    EXPECT_DOUBLE_EQ(run.con(1, 2, 1), c.fx2) << c.lines;
  }
}

// The default model's member 1 has length 4. A uniform -5 kN/m reads back as -5000 N/m in the y
// words at both ends, 2 and 5. In the MMS case, -5 N/mm is the same intensity.
TEST(MemberLoad, DistributedKindsOnAMemberOfLengthFour) {
  struct Case {
    const char* lines;
    int word1, word2;  // the DISLOA words at end 1 and end 2
    double end1, end2;
  };
  // A partial load is kept as two end intensities with the same total. For "UNI GY -5 2", the load
  // -5 over 2 m is -10 kN, and (1406.25 - 6406.25) / 2 * 4 = -10000.
  const std::vector<Case> cases = {
      {"UNIT MMS NEWTON\nMEMBER LOAD\n1 UNI GY -5", 2, 5, -5000, -5000},
      {"MEMBER LOAD\n1 UNI GY -5", 2, 5, -5000, -5000},
      {"MEMBER LOAD\n1 UNI PY -5", 2, 5, -5000, -5000},  // P is a prefix for UNI
      {"MEMBER LOAD\n1 UNI Z -5", 3, 6, -5000, -5000},
      {"MEMBER LOAD\n1 UNI GY -5 2", 2, 5, 1406.25, -6406.25},  // the second half
      {"MEMBER LOAD\n1 UNI GY -5 0 2", 2, 5, -6406.25, 1406.25},
      // LIN and TRA keep both intensities; a LIN with a third value is its
      // mean (a third value 0 is none).
      {"MEMBER LOAD\n1 LIN X 2 4", 1, 4, 2000, 4000},
      {"MEMBER LOAD\n1 LIN GY 2 4 0", 2, 5, 2000, 4000},
      {"MEMBER LOAD\n1 LIN X 0 0 10", 1, 4, 5000, 5000},
      {"MEMBER LOAD\n1 LIN GY 2 4 10", 2, 5, 3000, 3000},
      {"MEMBER LOAD\n1 TRA GY 2 4", 2, 5, 2000, 4000},
      {"MEMBER LOAD\n1 TRA GY 2 4 1 3", 2, 5, 1203.125, 1796.875},
      // Given end first, each intensity stays with its point.
      {"MEMBER LOAD\n1 TRA GY 2 4 3 1", 2, 5, 1796.875, 1203.125},
      // A stretch cut at an end takes the intensity the load has there.
      {"MEMBER LOAD\n1 TRA GY 0 10 -1 4", 2, 5, 2000, 10000},
      {"MEMBER LOAD\n1 TRA GY 0 10 0 5", 2, 5, 0, 8000},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    // The tolerance is relative to the largest magnitude in the table.
    EXPECT_NEAR(run.dis(1, 1, c.word1), c.end1, 1e-6 * 6406.25) << c.lines;
    EXPECT_NEAR(run.dis(1, 1, c.word2), c.end2, 1e-6 * 6406.25) << c.lines;
    // The load must land in the two words for its direction and nowhere else among the six.
    double others = 0;
    for (int k = 1; k <= 6; ++k)
      if (k != c.word1 && k != c.word2) others += std::abs(run.dis(1, 1, k));
    EXPECT_EQ(others, 0) << c.lines;
  }
}

// A member up (1), down (2), along X (3), along Z (4) and inclined (5, of
// length 5 in X-Y), all from joint 1 but the one down.
std::vector<testing_staad::Joint> axesJoints() {
  // Each joint is {id, x, y, z}. Member 5 runs from (0,0,0) to (3,4,0), so its unit axis is (0.6,
  // 0.8, 0).
  return {{1, 0, 0, 0}, {2, 0, 3, 0}, {3, 4, 0, 0}, {4, 3, 4, 0}, {5, 0, 0, 5}};
}
// Each element is {id, {first joint, second joint}}. Members 1 and 2 share joints in opposite
// order, and their loads come back with opposite signs.
std::vector<testing_staad::Elem> axesElems() {
  return {{1, {1, 2}}, {2, {2, 1}}, {3, {1, 3}}, {4, {1, 5}}, {5, {1, 4}}};
}

// A direction without G is an axis of the member (turned by its BETA); UNI
// with P is per projected length; the six DISLOA words of one member.
TEST(MemberLoad, DirectionsInTheMembersAxes) {
  // The six words are global X, Y, Z at end 1, then at end 2. For member 5, local y is (-0.8, 0.6,
  // 0), so UNI Y -5 gives (4000, -3000). TRAP X 5 10 along (0.6, 0.8) gives (3000, 4000) and then
  // (6000, 8000).
  struct Case {
    const char* beta;  // the BETA lines after CONSTANTS
    const char* line;
    int member;
    double words[6];
  };
  // In the BETA cases, a later BETA for one member overrides BETA ALL for it. Member 3 at 180
  // degrees turns local z to -Z, while member 1 keeps 90 degrees and its z becomes +X.
  const std::vector<Case> cases = {
      {"", "1 UNI Y 2", 1, {-2000, 0, 0, -2000, 0, 0}},  // up: local y is -X
      {"", "2 UNI Y 2", 2, {2000, 0, 0, 2000, 0, 0}},    // down: +X
      {"", "1 UNI X 2", 1, {0, 2000, 0, 0, 2000, 0}},    // along the column
      {"", "1 UNI Z 2", 1, {0, 0, 2000, 0, 0, 2000}},
      {"", "3 UNI Y 2", 3, {0, 2000, 0, 0, 2000, 0}},  // along X: the model's axes
      {"", "4 UNI Z 2", 4, {-2000, 0, 0, -2000, 0, 0}},  // along Z: local z is -X
      {"", "4 UNI Y 2", 4, {0, 2000, 0, 0, 2000, 0}},
      {"", "5 UNI Y -5", 5, {4000, -3000, 0, 4000, -3000, 0}},
      {"", "5 UNI GY -5", 5, {0, -5000, 0, 0, -5000, 0}},
      // Per projected length: 3 of 5 across Y, 4 of 5 across X, 5 across Z.
      {"", "5 UNI PY -5", 5, {0, -3000, 0, 0, -3000, 0}},
      {"", "5 UNI PX -5", 5, {-4000, 0, 0, -4000, 0, 0}},
      {"", "5 UNI PZ -5", 5, {0, 0, -5000, 0, 0, -5000}},
      {"", "1 LIN Y 2 4", 1, {-2000, 0, 0, -4000, 0, 0}},
      {"", "5 TRAP X 5 10", 5, {3000, 4000, 0, 6000, 8000, 0}},
      // BETA turns y and z about x, for every member.
      {"BETA 90 MEMB 3\n", "3 UNI Y 2", 3, {0, 0, 2000, 0, 0, 2000}},
      {"BETA 90 MEMB 3\n", "3 UNI Z 2", 3, {0, -2000, 0, 0, -2000, 0}},
      {"BETA 90 MEMB 1\n", "1 UNI Y 2", 1, {0, 0, 2000, 0, 0, 2000}},
      {"BETA 180 MEMB 1\n", "1 UNI Y 2", 1, {2000, 0, 0, 2000, 0, 0}},
      {"BETA 90 ALL\nBETA 180 MEMB 3\n", "1 3 UNI Z 2", 3, {0, 0, -2000, 0, 0, -2000}},
      {"BETA 90 ALL\nBETA 180 MEMB 3\n", "1 3 UNI Z 2", 1, {2000, 0, 0, 2000, 0, 0}},
      {"BETA 90 MEMB 5\n", "5 UNI X 5", 5, {3000, 4000, 0, 3000, 4000, 0}},  // x stays
  };
  for (const Case& c : cases) {
    // The BETA lines sit under CONSTANTS, before the load case, so the axes are set before the
    // member load is converted.
    LoadRun run("STAAD SPACE\nUNIT METER KN\nCONSTANTS\n" + std::string(c.beta) +
                    "LOADING 1\nMEMBER LOAD\n" + c.line + "\nFINISH\n",
                axesJoints(), axesElems());
    EXPECT_EQ(run.load(), 0) << c.beta << c.line << run.files.log();
    // A linear load comes back within the conversion's single-precision
    // coefficients (parts in 1e8); a uniform one exactly.
    for (int k = 1; k <= 6; ++k)
      EXPECT_NEAR(run.dis(1, c.member, k), c.words[k - 1], 1e-3) << c.beta << c.line << " word " << k;
  }
}

// CON in the member's axes: the force's global components split by r.
TEST(MemberLoad, ConcentratedLoadInTheMembersAxes) {
  // A concentrated load is shared by linear interpolation. Member 1 (length 3) with 9 kN along
  // local y (-X) at distance 1 gives 2/3 (-6000) to joint 1 and 1/3 (-3000) to joint 2. Member 5
  // with no distance shares (8, -6) kN equally, so joint 1's X also collects -6000 from member 1.
  LoadRun run("STAAD SPACE\nUNIT METER KN\nLOADING 1\nMEMBER LOAD\n1 CON Y 9 1\n5 CON Y -10\nFINISH\n",
              axesJoints(), axesElems());
  EXPECT_EQ(run.load(), 0) << run.files.log();
  // Column 1 (joints 1, 2) at a third of its length: -X.
  EXPECT_NEAR(run.con(1, 2, 1), -3000, 1e-9);
  EXPECT_EQ(run.con(1, 2, 2), 0);
  // Member 5 (joints 1, 4) at mid-span: along (-0.8, 0.6, 0) times -10 kN.
  EXPECT_NEAR(run.con(1, 1, 1), -6000 + 4000, 1e-9);
  EXPECT_NEAR(run.con(1, 1, 2), -3000, 1e-9);
  EXPECT_NEAR(run.con(1, 4, 1), 4000, 1e-9);
  EXPECT_NEAR(run.con(1, 4, 2), -3000, 1e-9);
}

// Each case must leave every DISLOA and CONLOA word of member 1 and its end joints at zero, yet
// still load successfully.
TEST(MemberLoad, LinesThatStoreNothingAreWarned) {
  // P is no prefix for LIN, TRA and CON; UMO and CMO are accepted.
  struct Case {
    const char* line;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"1 LIN PY 5 5", "no direction X, Y or Z"},
      {"1 TRA PY 5 5", "no direction X, Y or Z"},
      {"1 UNI Q -5", "no direction X, Y or Z"},
      {"1 CON PY -10 1", "no direction X, Y or Z"},
      {"1 UMO GY 5 1", "member moments UMO and CMO are not converted"},
      {"1 CMO GY 5 1", "member moments UMO and CMO are not converted"},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("MEMBER LOAD\n") + c.line));
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(run.dis(1, 1, k), 0) << c.line;
      EXPECT_EQ(run.con(1, 1, k), 0) << c.line;
      EXPECT_EQ(run.con(1, 2, k), 0) << c.line;
    }
    // The same warning must reach the log, ending in a newline, and the terminal.
    const std::string warning = std::string(" *** Warning:  load line      5 loads nothing: ") + c.why;
    EXPECT_NE(run.files.log().find(warning + "\n"), std::string::npos) << c.line << run.files.log();
    EXPECT_NE(run.terminal().find(warning), std::string::npos) << c.line << run.terminal();
  }
  // A line that stores a load must not be warned.
  LoadRun loads(oneCase("MEMBER LOAD\n1 UNI GY -5"));
  EXPECT_EQ(loads.load(), 0);
  EXPECT_EQ(loads.files.log().find("loads nothing"), std::string::npos) << loads.files.log();
}

// Element index 3 holds plate 10's values, and they must stay zero. Character 5 of the line tells
// UNI from CON. A CON with no distance splits -10 kN as -5000 at each end joint of member 1.
TEST(MemberLoad, APlateItNamesIsWarnedAndNotLoaded) {
  // Plate 10 stands on joints 1, 2, 4, 5; its first edge runs from joint 1
  // to joint 2, as member 1 does.
  for (const char* line : {"10 1 UNI GY -5", "10 1 CON GY -10"}) {
    LoadRun run(oneCase(std::string("MEMBER LOAD\n") + line));
    EXPECT_EQ(run.load(), 0) << line << run.files.log();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(run.dis(1, 3, k), 0) << line;
    // Member 1 alone is loaded.
    const bool uni = line[5] == 'U';
    EXPECT_DOUBLE_EQ(run.dis(1, 1, 2), uni ? -5000 : 0) << line;
    EXPECT_DOUBLE_EQ(run.con(1, 1, 2), uni ? 0 : -5000) << line;
    EXPECT_DOUBLE_EQ(run.con(1, 2, 2), uni ? 0 : -5000) << line;
    const std::string warning =
        " *** Warning:  member-load line      5 names       1 plate(s), the first        10: nothing loaded on them";
    EXPECT_NE(run.files.log().find(warning), std::string::npos) << line << run.files.log();
  }
}

// Member 1 has length 4 and its local y is along global Y here. At distance 1, joint 1 takes 3/4
// of -10 kN (-7500). At 4.05 the share is extrapolated: joint 1 gets (1 - 4.05/4) * -10 kN = +125
// and joint 2 gets -10125.
TEST(MemberLoad, ConcentratedLoadsOnTheEndNodes) {
  struct Case {
    const char* line;
    double node1, node2;
  };
  const std::vector<Case> cases = {
      {"1 CON GY -10 1", -7500, -2500},
      {"1 CON GY -10", -5000, -5000},
      {"1 CON GY -10 0", -5000, -5000},
      {"1 CON Y -10 4.05", 125, -10125},  // just beyond end 2 is accepted
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("MEMBER LOAD\n") + c.line));
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    EXPECT_NEAR(run.con(1, 1, 2), c.node1, 1e-9) << c.line;
    EXPECT_NEAR(run.con(1, 2, 2), c.node2, 1e-9) << c.line;
  }
}

// At 4.3 the conversion fails, and the error is reported at each level: LDCONV, then
// Stad_MembLoad, then Stad_Load. Nothing reaches joint 2.
TEST(MemberLoad, ALoadTooFarBeyondTheMemberFails) {
  LoadRun run(oneCase("MEMBER LOAD\n1 CON GY -10 4.3"));
  EXPECT_NE(run.load(), 0);
  const std::string log = run.files.log();
  EXPECT_NE(log.find("*** ERROR IN LDCONV ***"), std::string::npos) << log;
  EXPECT_NE(log.find("  *** ERROR IN Stad_MembLoad ***\n\n  *** ERROR IN Stad_Load"),
            std::string::npos)
      << log;
  EXPECT_EQ(run.con(1, 2, 2), 0);
}

// Member 2 of the default model has zero length; it is reported and skipped, while member 1 on the
// same line is still loaded.
TEST(MemberLoad, AZeroLengthMemberIsReportedAndPassedOver) {
  LoadRun run(oneCase("MEMBER LOAD\n2 1 UNI GY -5"));
  EXPECT_EQ(run.load(), 0) << run.files.log();
  const std::string line = "*** Too small length:  0.000E+00 for element:       2";
  EXPECT_NE(run.terminal().find(line), std::string::npos) << run.terminal();
  EXPECT_NE(run.files.log().find(line), std::string::npos);
  EXPECT_DOUBLE_EQ(run.dis(1, 1, 2), -5000);
  EXPECT_EQ(run.dis(1, 2, 2), 0);
}

// Pressures are kept in N/m2: GY -2 kN/m2 gives -2000 in word 2 with kind 0. XL and ZL both store
// word 1 with kind 1. Two GZ lines add to 4000. In the MMS case, -2 N/mm2 becomes -2e6.
TEST(ElementLoad, PressuresAndKinds) {
  struct Case {
    const char* lines;
    int word;
    double value;
    int kind;
  };
  const std::vector<Case> cases = {
      {"ELEMENT LOAD\n10 PR GY -2", 2, -2000, 0},
      {"ELEMENT LOAD\n10 PR XL 3", 1, 3000, 1},
      {"ELEMENT LOAD\n10 PR ZL 3", 1, 3000, 1},  // a local load keeps word 1
      {"ELEMENT LOAD\n10 PR GZ 3\n10 PR GZ 1", 3, 4000, 0},
      {"UNIT MMS NEWTON\nELEMENT LOAD\n10 PR GY -2", 2, -2.0e6, 0},
      // TR loads nothing and leaves the kind as the PR line set it.
      {"ELEMENT LOAD\n10 PR XL 3\n10 TRAP GY 1 2 3 4", 1, 3000, 1},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    EXPECT_DOUBLE_EQ(run.sur(1, 3, c.word), c.value) << c.lines;
    EXPECT_EQ(run.kind(1, 3), c.kind) << c.lines;
  }
}

// Element index 3 must keep all six surface words at zero.
TEST(ElementLoad, LinesThatLoadNothingAreWarned) {
  struct Case {
    const char* line;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"10 TRAP GY 1 2 3 4", "TR carries no load"},
      {"10 PR GQ 3", "no direction X, Y or Z"},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("ELEMENT LOAD\n") + c.line));
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(run.sur(1, 3, k), 0) << c.line;
    const std::string warning = std::string(" *** Warning:  load line      5 loads nothing: ") + c.why;
    EXPECT_NE(run.files.log().find(warning), std::string::npos) << c.line << run.files.log();
  }
}

TEST(ItemLoad, ANumberThatIsNotFiniteOnceScaledIsRefused) {
  struct Case {
    const char* lines;
    int line;  // the line named
  };
  const std::vector<Case> cases = {
      {"JOINT LOAD\n1 FX 1E308", 5},                                   // kN
      {"UNIT METER NEWTON\nJOINT LOAD\n1 FX 1E308\n1 FX 1E308", 7},   // the sum
      {"JOINT LOAD\n1 MZ 1E306", 5},                                   // kN m
      {"UNIT MMS NEWTON\nELEMENT LOAD\n10 PR GY 1E308", 6},
      {"UNIT MMS KN\nMEMBER LOAD\n1 UNI GY 1E308", 6},
      {"MEMBER LOAD\n1 CON GY 1E306 1", 5},
      {"UNIT KM KN\nMEMBER LOAD\n1 UNI GY -1 1E306", 6},
      {"SELFWEIGHT Y 1E308", 4},
      {"JOINT LOAD\n1 FX 1E300\nLOAD 2\nREPEAT LOAD\n1 1E10", 8},
      {"FLOOR LOAD\nYRANGE -1 0.5 FLOAD 1E308 GY", 5},  // the pressure
      {"FLOOR LOAD\nYRANGE -1 0.5 FLOAD 1E305 GY", 5},  // 12 m2 of it
      {"UNIT KM KN\nFLOOR LOAD\nYRANGE -1E306 1E306 FLOAD 1 GY", 6},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    EXPECT_NE(run.load(), 0) << c.lines;
    std::string named;
    // The I7 field gives the line number the reader's fixed width.
    formatRecord(named, R"("   A number that is not finite on line: " I7)", std::initializer_list<FmtArg>{c.line});
    EXPECT_NE(run.files.log().find(named + "\n"), std::string::npos) << c.lines << "\n" << run.files.log();
    // A refused value must never be written: every entry of the four load arrays stays finite.
    for (const auto name : {arr::CONLOA, arr::DISLOA, arr::SURLOA, arr::VOLMLO}) {
      const RealView a = run.store.reals(name);
      for (std::int64_t k = 1; k <= a.size(); ++k) ASSERT_TRUE(std::isfinite(a(k))) << c.lines;
    }
  }
}

// Each failure must also show the Stad_Load error, the level that sees the line fail.
TEST(ItemLoad, FailuresAndTheirLines) {
  struct Case {
    const char* lines;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"ELEMENT LOAD\n10 PR -2",
       "  *** ERROR IN Stad_ElemLoad ***\n\n\n   Error during read of *MEMBER LOAD*  input: \n"
       "   Too Few Parameters for Load:          1\n"},
      {"ELEMENT LOAD\n11 PR GY -2",
       "   Nonexistent Member ID      :         11\n   For Load Case              :          1\n"},
      {"JOINT LOAD\n1 FX",
       "  *** ERROR IN Stad_NodeLoad ***\n\n\n   Error during read of *JOINT LOAD*  input: \n"
       "   Too Few Parameters for Load:          1\n"},
      {"JOINT LOAD\n1 9 FX 1", "   Nonexistent Joint ID       :          9\n"},
      {"MEMBER LOAD\n1 UNI GY", "  *** ERROR IN Stad_MembLoad ***\n\n\n   Error during read of *MEMBER LOAD*"},
      {"MEMBER LOAD\n1 LIN GY 1", "   Too Few Parameters for Load:          1\n"},
      {"MEMBER LOAD\n7 UNI GY 1", "   Nonexistent Member ID      :          7\n"},
      {"MEMBER LOAD\n1 GY -5", "\n  *** ERROR IN Stad_Load\n"},  // no kind word
      {"MEMBER LOAD\n1 Q 3 UNI GY -5", "*** ERROR IN Stad_ID_List ***"},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    EXPECT_NE(run.load(), 0) << c.lines;
    const std::string log = run.files.log();
    EXPECT_NE(log.find(c.text), std::string::npos) << c.lines << "\n" << log;
    EXPECT_NE(log.find("*** ERROR IN Stad_Load"), std::string::npos) << c.lines;
  }
}

// Joints of a floor at y = 3 and one on the ground.
std::vector<testing_staad::Joint> floorJoints() {
  // Joints 1 to 4 form a 4 by 5 rectangle at y = 3; joint 5 lies below it at the origin.
  return {{1, 0, 3, 0}, {2, 4, 3, 0}, {3, 0, 3, 5}, {4, 4, 3, 5}, {5, 0, 0, 0}};
}

// FLOAD -5 over the 20 m2 rectangle applies -100 kN, a quarter (-25000) on each corner. A box of
// joints 3 and 4 only spans no area and applies -0. With y from -1 to 5, joint 5 joins; 2 kN/m2
// over the same 20 m2 gives 40 kN shared five ways (8000).
TEST(FloorLoad, TheBoxItsHitsAndTheLoadApplied) {
  struct Case {
    const char* line;
    int hits;
    double each;  // fy of every hit node
    double applied;
    std::vector<int> hit;
  };
  const std::vector<Case> cases = {
      {"YRANGE 2.9 3.1 XRANGE -1 5 ZRANGE -1 6 FLOAD -5 GY", 4, -25000, -100000, {1, 2, 3, 4}},
      {"YRANGE 2.9 3.1 FLOAD -5 GY", 4, -25000, -100000, {1, 2, 3, 4}},  // every x and z
      {"YRANGE 2.9 3.1 XRANGE -1 5 ZRANGE 1 6 FLOAD -5 PY", 2, 0, -0.0, {3, 4}},  // one z value
      {"XRANGE -1 5 YRANGE -1 5 ZRANGE -1 6 FLOAD 2 GY", 5, 8000, 40000, {1, 2, 3, 4, 5}},
      {"YRANGE 3.1 2.9 XRANGE -1 5 ZRANGE -1 6 FLOAD -5 GY", 0, 0, 0, {}},  // low above high
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("FLOOR LOAD\n") + c.line), floorJoints(), {{1, {1, 2}}});
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    for (int n = 1; n <= 5; ++n) {
      const bool hit = std::find(c.hit.begin(), c.hit.end(), n) != c.hit.end();
      EXPECT_DOUBLE_EQ(run.con(1, n, 2), hit ? c.each : 0.0) << c.line << " node " << n;
    }
    std::string hits, applied;
    // The expected terminal lines are formatted with the same edit descriptors the reader uses, so
    // widths match.
    formatRecord(hits, R"(A I10)", std::initializer_list<FmtArg>{" nHit   :", c.hits});
    formatRecord(applied, R"(A E12.3)", std::initializer_list<FmtArg>{" Applied    :", c.applied});
    const std::string term = run.terminal();
    // Terminal lines end in carriage return and line feed.
    EXPECT_NE(term.find("New Floor Load \r\n\r\n" + hits), std::string::npos) << c.line << term;
    EXPECT_NE(term.find(applied), std::string::npos) << c.line << term;
  }
}

// Only the component along the load direction is loaded. The wall's 15 m2 at 2 kN/m2 gives 30 kN,
// or 7500 per joint; the facade's 12 m2 gives -6000; the floor's 20 m2 gives -10000.
TEST(FloorLoad, TheAreaLiesAcrossTheLoadDirection) {
  struct Case {
    std::vector<testing_staad::Joint> joints;
    const char* line;
    int component;
    double each;  // on every joint
  };
  // A wall in the Y-Z plane (3 by 5), a facade in the X-Y plane (4 by 3),
  // a floor in the X-Z plane (4 by 5).
  const std::vector<testing_staad::Joint> wall = {{1, 2, 0, 0}, {2, 2, 3, 0}, {3, 2, 0, 5}, {4, 2, 3, 5}};
  const std::vector<testing_staad::Joint> facade = {{1, 0, 0, 1}, {2, 4, 0, 1}, {3, 0, 3, 1}, {4, 4, 3, 1}};
  const std::vector<testing_staad::Joint> floor = {{1, 0, 3, 0}, {2, 4, 3, 0}, {3, 0, 3, 5}, {4, 4, 3, 5}};
  const std::vector<Case> cases = {
      {wall, "XRANGE 1.9 2.1 FLOAD 2 GX", 1, 7500},
      {wall, "FLOAD 2 PX", 1, 7500},
      {facade, "ZRANGE 0.9 1.1 FLOAD -2 GZ", 3, -6000},
      {facade, "FLOAD -2 PZ", 3, -6000},
      {floor, "YRANGE 2.9 3.1 FLOAD -2 GY", 2, -10000},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("FLOOR LOAD\n") + c.line), c.joints, {{1, {1, 2}}});
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    for (int n = 1; n <= 4; ++n) {
      for (int k = 1; k <= 6; ++k)
        EXPECT_DOUBLE_EQ(run.con(1, n, k), k == c.component ? c.each : 0.0) << c.line << " node " << n;
    }
    EXPECT_EQ(run.files.log().find("applies no load"), std::string::npos) << c.line << run.files.log();
  }
}

// A zero pressure also warns. The warning must appear in both the log and the console.
TEST(FloorLoad, ALineThatAppliesNothingIsWarned) {
  // Line 5 loads: two nodes of one z value span no area; no node at y = 7;
  // line 6 applies its load and is not warned.
  for (const char* line : {"YRANGE 2.9 3.1 XRANGE -1 5 ZRANGE 1 6 FLOAD -5 GY", "YRANGE 7 8 FLOAD -5 GY",
                           "YRANGE 2.9 3.1 FLOAD 0 GY"}) {
    LoadRun run(oneCase(std::string("FLOOR LOAD\n") + line + "\nYRANGE 2.9 3.1 FLOAD -1 GY"),
                floorJoints(), {{1, {1, 2}}});
    EXPECT_EQ(run.load(), 0) << line << run.files.log();
    const std::string warning = " *** Warning:  floor-load line      5 applies no load\n";
    EXPECT_NE(run.files.log().find(warning), std::string::npos) << line << run.files.log();
    EXPECT_NE(run.files.console().find(warning), std::string::npos) << line;
    EXPECT_EQ(run.files.log().find("line      6"), std::string::npos) << line << run.files.log();
  }
}

TEST(FloorLoad, EachRecordIsALineOfItsOwn) {
  LoadRun run(oneCase("FLOOR LOAD\nYRANGE 2.9 3.1 FLOAD -5 GY; YRANGE -1 1 FLOAD -3 GY"), floorJoints(),
              {{1, {1, 2}}});
  EXPECT_EQ(run.load(), 0) << run.files.log();
  for (int n = 1; n <= 4; ++n) EXPECT_DOUBLE_EQ(run.con(1, n, 2), -25000) << n;
  EXPECT_EQ(run.con(1, 5, 2), 0);  // one node alone spans no area
  EXPECT_NE(run.files.log().find(" *** Warning:  floor-load line      5 applies no load"), std::string::npos);
}

// -0.005 N/mm2 is -5 kN/m2, or -100 kN per line over 20 m2. Two lines put -50000 on joint 1 and
// total -2.000E+05 N for the case. The first index of con is the case's position (1), while the
// summary names its number, 4. The terminal echoes the pressure in input units.
TEST(FloorLoad, UnitsAndTheSummary) {
  LoadRun run("UNIT METER KN\nLOADING 4\nUNIT MMS NEWTON\nFLOOR LOAD\n"
              "YRANGE 2900 3100 XRANGE -1000 5000 ZRANGE -1000 6000 FLOAD -0.005 GY\n"
              "YRANGE 2900 3100 XRANGE -1000 5000 ZRANGE -1000 6000 FLOAD -0.005 GY\n",
              floorJoints(), {{1, {1, 2}}});
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_DOUBLE_EQ(run.con(1, 1, 2), -50000);
  EXPECT_NE(run.terminal().find(" Floor Load :      -0.005"), std::string::npos) << run.terminal();
  EXPECT_NE(run.files.log().find(" Floor Load Summary \nCase:    4     -2.000E+05"),
            std::string::npos)
      << run.files.log();
}

// Neither failing line may load any of the five joints.
TEST(FloorLoad, LinesWithoutLoadOrDirectionFail) {
  struct Case {
    const char* line;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"YRANGE 2.9 3.1 XRANGE -1 5 ZRANGE -1 6 FLOAD -5",
       "   No direction GX, GY, GZ, PX, PY or PZ on the floor-load line of load case:          1\n"
       "   At line "},
      {"YRANGE 2.9 3.1 XRANGE -1 5 ZRANGE -1 6 GY",
       "   No FLOAD on the floor-load line of load case:          1\n   At line "},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(std::string("FLOOR LOAD\n") + c.line), floorJoints(), {{1, {1, 2}}});
    EXPECT_NE(run.load(), 0) << c.line;
    EXPECT_NE(run.files.log().find(c.text), std::string::npos) << run.files.log();
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(run.con(1, n, 2), 0);
  }
}

// A value the line needs that is no number, or that is missing, fails the
// line before it loads anything.
TEST(ItemLoad, AValueThatIsNoNumberFailsAndLoadsNothing) {
  struct Case {
    const char* lines;
    const char* routine;
    const char* token;  // empty: missing
  };
  const std::vector<Case> cases = {
      {"JOINT LOAD\n1 FX 1O", "Stad_NodeLoad", "1O"},
      {"JOINT LOAD\n1 FX 10 FY", "Stad_NodeLoad", ""},
      {"JOINT LOAD\n1 FX 10 MZ ABC", "Stad_NodeLoad", "ABC"},
      {"MEMBER LOAD\n1 UNI GY -5 2 ABC", "Stad_MembLoad", "ABC"},
      {"MEMBER LOAD\n1 LIN GY 1 2 1.0.0", "Stad_MembLoad", "1.0.0"},
      {"MEMBER LOAD\n1 TRA GY 1 2 O", "Stad_MembLoad", "O"},
      {"MEMBER LOAD\n1 CON GY -10 1O", "Stad_MembLoad", "1O"},
      {"ELEMENT LOAD\n10 PR GY 1O", "Stad_ElemLoad", "1O"},
      {"FLOOR LOAD\nFLOAD -5 GY YRANGE 2.9", "Stad_Load", ""},
      {"FLOOR LOAD\nYRANGE 2.9 3.1 FLOAD X1 GY", "Stad_Load", "X1"},
  };
  for (const Case& c : cases) {
    LoadRun run(oneCase(c.lines));
    EXPECT_NE(run.load(), 0) << c.lines;
    // An empty token selects the wording for a missing number.
    const std::string detail = *c.token == 0 ? "   A number is missing\n" : "   Not a number: " + std::string(c.token) + "\n";
    const std::string text = "  *** ERROR IN " + std::string(c.routine) + "\n" + detail +
                             "   At line      5 of the STAAD file\n";
    EXPECT_NE(run.files.log().find(text), std::string::npos) << c.lines << "\n" << run.files.log();
    // The FX of the first pair is added before the second pair fails.
    const double fx = std::string_view(c.lines).starts_with("JOINT LOAD\n1 FX 10") ? 10000 : 0;
    EXPECT_EQ(run.con(1, 1, 1), fx) << c.lines;
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(run.dis(1, 1, k), 0) << c.lines;
      EXPECT_EQ(run.sur(1, 3, k), 0) << c.lines;
      EXPECT_EQ(run.con(1, 2, k), 0) << c.lines;
    }
  }
}

TEST(MemberLoad, AConLoadAtANegativeDistanceGoesToMidSpanAndIsWarned) {
  LoadRun run(oneCase("MEMBER LOAD\n1 CON GY -10 -1\n1 CON GY -10 0"));
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_DOUBLE_EQ(run.con(1, 1, 2), -10000);
  EXPECT_DOUBLE_EQ(run.con(1, 2, 2), -10000);
  const std::string log = run.files.log();
  EXPECT_NE(log.find(" *** Warning:  member-load CON distance is negative: the load is put at mid-span\n"
                     "   At line      5 of the STAAD file\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("line      6"), std::string::npos) << log;  // a distance of 0 is none
}

TEST(FloorLoad, MoreHitsThanTheListHoldsFail) {
  // One node more than the limit, all at the origin inside the box, so every node is a hit.
  const int nnp = kFloorHitLimit + 1;
  std::vector<double> coords(3 * static_cast<std::size_t>(nnp), 0.0);
  std::vector<double> loads(6 * static_cast<std::size_t>(nnp), 0.0);
  UnitCapture log(17), console(plat::kStdOut);
  const double box[6] = {-1, -1, -1, 1, 1, 1};
  double applied = 1;
  int status = 0;
  // STAD_FLDIST is called directly, with unit 17 captured as its log.
  STAD_FLDIST(box, -5, 2, nnp, RealView(coords.data(), std::ssize(coords)),
              RealView(loads.data(), std::ssize(loads)), 2, applied, log.lun(), status);
  // Status -1 reports the overflow of the hit list, and the expected text names the limit as
  // 100000.
  EXPECT_EQ(status, -1);
  EXPECT_NE(log.text().find("   More nodes in a floor-load box than the limit of    100000"),
            std::string::npos);
  // Every entry of the loads array must still be zero, so the failure writes nothing.
  EXPECT_EQ(std::count(loads.begin(), loads.end(), 0.0), std::ssize(loads));
}

}  // namespace
}  // namespace kelvorn
