// Load lines that the QEX file cannot carry as written are told in the log,
// naming their line: a self weight of an element list and a member-load
// stretch that the clamp turns, cuts or drops; the REPEAT LOAD lines of a
// case add without a word.  Each row is a small model that completes; its
// warnings are the log's warning lines exactly (FINISH draws none).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Members 1 and 2 of 10 m (along X, then along Z) and member 3 from
// x = 1.1 to x = 2.3 (a length that is not 1.2 to the last bit); LOADS
// starts on line 19.
std::string frameWith(std::string_view loads) {
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n"
      "1 0 0 0; 2 10 0 0; 3 10 0 10; 4 1.1 5 0; 5 2.3 5 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 4 5\nMEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3\n"
      "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05e+008\nPOISSON 0.3\nDENSITY 76.8195\n"
      "END DEFINE MATERIAL\nCONSTANTS\nMATERIAL STEEL ALL\nSUPPORTS\n1 3 4 5 PINNED\n";
  s += loads;
  s += "\nFINISH\n";
  return s;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Every warning line of the log, each with the line that names its STAAD
// line when one follows.
std::vector<std::string> warnings(const std::string& log) {
  const std::vector<std::string> lines = linesOf(log);
  std::vector<std::string> found;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].starts_with(" *** Warning")) continue;
    found.push_back(lines[k]);
    if (k + 1 < lines.size() && lines[k + 1].starts_with("   At line")) found.push_back(lines[++k]);
  }
  return found;
}

// The element-load records of the QEX file: the lines under their header.
std::vector<std::string> beamLoads(const std::string& qex) {
  const std::vector<std::string> lines = linesOf(qex);
  std::vector<std::string> found;
  bool in = false;
  for (const std::string& l : lines) {
    if (l.starts_with("'")) {
      in = l.find("Elem ID        L O A D") != std::string::npos;
      continue;
    }
    if (in) found.push_back(l);
  }
  return found;
}

struct Case {
  const char* what;
  const char* loads;                      // from line 19 on
  std::vector<std::string> warned;        // every warning of the log
  const std::vector<std::string>* beams;  // the element-load records, when checked
};

void expectWarned(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const auto dir = freshDir("load_warnings");
    writeFile(dir / "m.std", frameWith(c.loads));
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.console;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_EQ(warnings(log), c.warned) << c.what << "\n--- log:\n" << log;
    if (c.beams != nullptr) {
      EXPECT_EQ(beamLoads(readFile(dir / "out_qex.fem")), *c.beams) << c.what;
    }
  }
}

TEST(LoadWarnings, SelfWeightOfAList) {
  expectWarned({
      {"a list of elements", "LOAD 1\nSELFWEIGHT Y -1 LIST 1 TO 2",
       {" *** Warning:  SELFWEIGHT of a list: the self weight is applied to every element",
        "   At line     20 of the STAAD file"},
       nullptr},
      {"no list", "LOAD 1\nSELFWEIGHT Y -1", {}, nullptr},
      {"the list of all", "LOAD 1\nSELFWEIGHT Y -1 LIST ALL", {}, nullptr},
  });
}

// The stretch 2 to 8 of member 1, the whole of member 1, and 8 to 10 of
// members 1 and 2.
const std::vector<std::string> kMiddle = {
    " BEAMLOAD          1         1    0.00000E+00   -3.00000E+03    0.00000E+00",
};
const std::vector<std::string> kWhole = {
    " BEAMLOAD          1         1    0.00000E+00   -5.00000E+03    0.00000E+00",
};
const std::vector<std::string> kLastFifth = {
    " BEAMLOAD          1         1    0.00000E+00    1.32000E+03    0.00000E+00",
    "                                  0.00000E+00   -3.32000E+03    0.00000E+00",
    " BEAMLOAD          1         2    0.00000E+00    1.32000E+03    0.00000E+00",
    "                                  0.00000E+00   -3.32000E+03    0.00000E+00",
};
const std::vector<std::string> kNone = {};

TEST(LoadWarnings, MemberLoadStretchesTheClampTurnsCutsOrDrops) {
  const std::string turned = " *** Warning:  member-load stretch starts beyond its end: read from its end to its start";
  const std::string atLine = "   At line     21 of the STAAD file";
  expectWarned({
      {"a stretch within the member", "LOAD 1\nMEMBER LOAD\n1 UNI GY -5 2 8", {}, &kMiddle},
      {"a stretch to the member's end", "LOAD 1\nMEMBER LOAD\n1 UNI GY -5 0 10", {}, &kWhole},
      {"a stretch to the end of a member whose length is not exact", "LOAD 1\nMEMBER LOAD\n3 UNI GY -5 0 1.2",
       {}, nullptr},
      {"UNI given end first", "LOAD 1\nMEMBER LOAD\n1 UNI GY -5 8 2", {turned, atLine}, &kMiddle},
      {"TRA given end first", "LOAD 1\nMEMBER LOAD\n1 TRA GY -5 -5 8 2", {turned, atLine}, &kMiddle},
      {"a stretch wholly beyond the members", "LOAD 1\nMEMBER LOAD\n1 2 UNI GY -5 12 15",
       {" *** Warning:  member-load stretch lies beyond end 2: nothing loaded on       2 member(s), the first         1",
        atLine},
       &kNone},
      {"a stretch from beyond the member to end 2", "LOAD 1\nMEMBER LOAD\n1 UNI GY -5 12",
       {" *** Warning:  member-load stretch lies beyond end 2: nothing loaded on       1 member(s), the first         1",
        atLine},
       &kNone},
      {"a stretch cut at both ends", "LOAD 1\nMEMBER LOAD\n1 UNI GY -5 -2 15",
       {" *** Warning:  member-load stretch starts before end 1: cut at end 1 on       1 member(s), the first         1",
        atLine,
        " *** Warning:  member-load stretch reaches beyond end 2: cut at end 2 on       1 member(s), the first         1",
        atLine},
       &kWhole},
      {"a stretch cut at end 2 on two members", "LOAD 1\nMEMBER LOAD\n2 1 UNI GY -5 8 15",
       {" *** Warning:  member-load stretch reaches beyond end 2: cut at end 2 on       2 member(s), the first         2",
        atLine},
       &kLastFifth},
  });
}

// Case 1 loads joint 2; case 2 repeats it (REPEAT LOAD on line 23).  Every
// pair adds, so no line loses what another gave.
TEST(LoadWarnings, RepeatLoadLinesOfACaseAddWithoutAWord) {
  const std::string base = "LOAD 1\nJOINT LOAD\n2 FY -10\nLOAD 2\nREPEAT LOAD\n";
  const std::string l1 = base + "1 1.0 ; 1 2.0", l2 = base + "1 1.0\n1 2.0", l3 = base + "1 1.0 1 2.0",
                    l4 = base + "1 1.0\nREPEAT LOAD\n1 2.0", l5 = base + "8 1.0\n1 1.0";
  expectWarned({
      {"a second record of the line", l1.c_str(), {}, nullptr},
      {"a second data line", l2.c_str(), {}, nullptr},
      {"pairs of one record", l3.c_str(), {}, nullptr},
      {"a second REPEAT LOAD block", l4.c_str(), {}, nullptr},
      {"an earlier line that found no case", l5.c_str(), {" *** Warning for Repeat load case      2"}, nullptr},
  });
}

}  // namespace
}  // namespace kelvorn::e2e
