// A load value, distance, range or factor must read as a number: a token
// that does not (a letter O for a zero, a word, two points, an expression
// that does not evaluate), or nothing where the line needs a value, fails
// the run naming the token and the line.  Beside them: a CON load at a
// negative distance is warned, FINISH ends the load block without a word,
// and the REPEAT LOAD commands of one case add.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// The frame of the harness (beam 2 from joint 2 to joint 3, 4 m), with
// sections, a material and supports; LOADS starts on line 19.
std::string frameLoaded(std::string_view loads) {
  std::string s(kFrameJoints);
  s += kFrameMembers;
  s += "MEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3\nDEFINE MATERIAL START\nISOTROPIC STEEL\n"
       "E 2.05E8\nPOISSON 0.3\nDENSITY 76.8\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL STEEL ALL\n"
       "SUPPORTS\n1 4 FIXED\n";
  s += loads;
  s += "\nFINISH\n";
  return s;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

RunResult convert(const std::filesystem::path& dir, std::string_view loads) {
  writeFile(dir / "m.std", frameLoaded(loads));
  return run(dir, "m.std\ny\nn\nout\n");
}

struct Refused {
  const char* what;
  const char* loads;               // from line 19 on
  std::vector<std::string> lines;  // the log from the error on, up to the FAILED banner
};

// Each run fails: its log ends with the lines given, the failure cascade
// and the FAILED banner, each line ended by CR LF.
void expectRefused(const std::vector<Refused>& cases) {
  const std::string banner =
      "\n\n\n  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n";
  for (const Refused& c : cases) {
    const auto dir = freshDir("load_numbers");
    const RunResult r = convert(dir, c.loads);
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    const std::string tail = crlf("\n" + joined(c.lines) + banner);
    EXPECT_TRUE(log.ends_with(tail)) << c.what << "\n--- expected tail:\n" << tail << "--- log:\n" << log;
  }
}

std::vector<std::string> refusedBy(std::string_view routine, std::string_view detail, int line) {
  std::string number = std::to_string(line);
  number.insert(0, 7 - number.size(), ' ');
  std::string at = "   At line" + number + " of the STAAD file";
  std::vector<std::string> lines = {"  *** ERROR IN " + std::string(routine), std::string(detail), at};
  if (routine != "Stad_Load") lines.insert(lines.end(), {"", "  *** ERROR IN Stad_Load", ""});
  return lines;
}

TEST(LoadNumbers, AJointLoadValueThatIsNoNumberFails) {
  const char* node = "Stad_NodeLoad";
  expectRefused({
      {"a letter O for a zero", "LOAD 1\nJOINT LOAD\n3 FX 1O", refusedBy(node, "   Not a number: 1O", 21)},
      {"a word", "LOAD 1\nJOINT LOAD\n3 FX ABC", refusedBy(node, "   Not a number: ABC", 21)},
      {"two points", "LOAD 1\nJOINT LOAD\n3 FX 1.0.0", refusedBy(node, "   Not a number: 1.0.0", 21)},
      {"an expression that does not evaluate", "LOAD 1\nJOINT LOAD\n3 FX 2*",
       refusedBy(node, "   Not a number: 2*", 21)},
      {"a moment", "LOAD 1\nJOINT LOAD\n3 MZ 5O", refusedBy(node, "   Not a number: 5O", 21)},
      {"the value of a second pair", "LOAD 1\nJOINT LOAD\n3 FX 10 FY 1O",
       refusedBy(node, "   Not a number: 1O", 21)},
      {"a second pair without its value", "LOAD 1\nJOINT LOAD\n3 FX 10 FY",
       refusedBy(node, "   A number is missing", 21)},
      {"a token longer than its slot, named whole", "LOAD 1\nJOINT LOAD\n3 FX 1.00000000000000000O",
       refusedBy(node, "   Not a number: 1.00000000000000000O", 21)},
      {"a record after a ';'", "LOAD 1\nJOINT LOAD\n3 FX 10; 2 FY 1O", refusedBy(node, "   Not a number: 1O", 21)},
      {"a continued line names its last line", "LOAD 1\nJOINT LOAD\n3 FX 10 -\nFY 1O",
       refusedBy(node, "   Not a number: 1O", 22)},
      {"the only value missing keeps its message", "LOAD 1\nJOINT LOAD\n3 FX",
       {"  *** ERROR IN Stad_NodeLoad ***", "", "", "   Error during read of *JOINT LOAD*  input: ",
        "   Too Few Parameters for Load:          1", "   At line     21 of the STAAD file", "",
        "  *** ERROR IN Stad_Load", ""}},
  });
}

TEST(LoadNumbers, AMemberOrElementLoadValueOrDistanceThatIsNoNumberFails) {
  const char* memb = "Stad_MembLoad";
  expectRefused({
      {"a UNI intensity", "LOAD 1\nMEMBER LOAD\n2 UNI GY 1O", refusedBy(memb, "   Not a number: 1O", 21)},
      {"a UNI start", "LOAD 1\nMEMBER LOAD\n2 UNI GY -5 1O", refusedBy(memb, "   Not a number: 1O", 21)},
      {"a UNI end", "LOAD 1\nMEMBER LOAD\n2 UNI GY -5 0 4O", refusedBy(memb, "   Not a number: 4O", 21)},
      {"a LIN end value", "LOAD 1\nMEMBER LOAD\n2 LIN GY 1 ABC", refusedBy(memb, "   Not a number: ABC", 21)},
      {"a LIN third value", "LOAD 1\nMEMBER LOAD\n2 LIN GY 1 2 1O", refusedBy(memb, "   Not a number: 1O", 21)},
      {"a TRA end", "LOAD 1\nMEMBER LOAD\n2 TRA GY 1 2 0 X", refusedBy(memb, "   Not a number: X", 21)},
      {"a CON force", "LOAD 1\nMEMBER LOAD\n2 CON GY -1O", refusedBy(memb, "   Not a number: -1O", 21)},
      {"a CON distance", "LOAD 1\nMEMBER LOAD\n2 CON GY -10 2.O", refusedBy(memb, "   Not a number: 2.O", 21)},
      {"an element pressure", "LOAD 1\nELEMENT LOAD\n2 PR GY 1.0.0",
       refusedBy("Stad_ElemLoad", "   Not a number: 1.0.0", 21)},
  });
}

TEST(LoadNumbers, AFloorLoadRepeatLoadOrSelfWeightNumberThatIsNoNumberFails) {
  const char* load = "Stad_Load";
  const std::string repeat = "LOAD 1\nJOINT LOAD\n3 FX 10\nLOAD 2\nREPEAT LOAD\n";  // data on line 24
  const std::string r1 = repeat + "1 1.O", r2 = repeat + "1 1.0 1O 1.0", r3 = repeat + "1 1.0 1", r4 = repeat + "1";
  expectRefused({
      {"a pressure", "LOAD 1\nFLOOR LOAD\nYRANGE 2.9 3.1 FLOAD -5O GY", refusedBy(load, "   Not a number: -5O", 21)},
      {"a direction where the pressure stands", "LOAD 1\nFLOOR LOAD\nYRANGE 2.9 3.1 FLOAD GY",
       refusedBy(load, "   Not a number: GY", 21)},
      {"a range bound", "LOAD 1\nFLOOR LOAD\nYRANGE 2.9 3.1O FLOAD -5 GY", refusedBy(load, "   Not a number: 3.1O", 21)},
      {"a pressure missing", "LOAD 1\nFLOOR LOAD\nYRANGE 2.9 3.1 GY FLOAD", refusedBy(load, "   A number is missing", 21)},
      {"a range bound missing", "LOAD 1\nFLOOR LOAD\nFLOAD -5 GY YRANGE 2.9", refusedBy(load, "   A number is missing", 21)},
      {"a REPEAT LOAD factor", r1.c_str(), refusedBy(load, "   Not a number: 1.O", 24)},
      {"the case of a second pair", r2.c_str(), refusedBy(load, "   Not a number: 1O", 24)},
      {"a REPEAT LOAD factor missing after a pair", r3.c_str(), refusedBy(load, "   A number is missing", 24)},
      {"a REPEAT LOAD factor missing", r4.c_str(), refusedBy(load, "   A number is missing", 24)},
      {"a SELFWEIGHT factor", "LOAD 1\nSELFWEIGHT Y -1O", refusedBy(load, "   Not a number: -1O", 20)},
      {"a SELFWEIGHT factor missing", "LOAD 1\nSELFWEIGHT Y", refusedBy(load, "   A number is missing", 20)},
  });
}

std::vector<std::string> nodeLoads(const std::string& qex) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while ((at = qex.find(" NODELOAD", at)) != std::string::npos) {
    const std::size_t end = qex.find("\r\n", at);
    found.push_back(qex.substr(at, end - at));
    at = end;
  }
  return found;
}

struct Completed {
  const char* what;
  const char* loads;                  // from line 19 on
  std::vector<std::string> warned;    // the log's every warning, in order, with its lines
  std::vector<std::string> nodeLoads; // the NODELOAD records of the QEX file
};

void expectCompleted(const std::vector<Completed>& cases) {
  for (const Completed& c : cases) {
    const auto dir = freshDir("load_numbers");
    const RunResult r = convert(dir, c.loads);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.console;
    const std::string log = readFile(dir / "kelvorn.out");
    std::size_t count = 0;
    for (std::size_t at = 0; (at = log.find("*** Warning", at)) != std::string::npos; ++at) ++count;
    const auto expected = static_cast<std::size_t>(
        std::count_if(c.warned.begin(), c.warned.end(),
                      [](const std::string& l) { return l.find("*** Warning") != std::string::npos; }));
    EXPECT_EQ(count, expected) << c.what << "\n--- log:\n" << log;
    if (!c.warned.empty()) {
      EXPECT_NE(log.find(crlf(joined(c.warned))), std::string::npos) << c.what << "\n--- log:\n" << log;
    }
    EXPECT_EQ(nodeLoads(readFile(dir / "out_qex.fem")), c.nodeLoads) << c.what;
  }
}

// Half of the load at each end of the beam.
const std::vector<std::string> kMidSpan = {
    " NODELOAD          1         2    0.00000E+00   -5.00000E+03    0.00000E+00",
    " NODELOAD          1         3    0.00000E+00   -5.00000E+03    0.00000E+00",
};

TEST(LoadNumbers, AConLoadAtANegativeDistanceIsWarned) {
  expectCompleted({
      {"a negative distance", "LOAD 1\nMEMBER LOAD\n2 CON GY -10 -1",
       {" *** Warning:  member-load CON distance is negative: the load is put at mid-span",
        "   At line     21 of the STAAD file"},
       kMidSpan},
      {"no distance", "LOAD 1\nMEMBER LOAD\n2 CON GY -10", {}, kMidSpan},
      {"distance 0", "LOAD 1\nMEMBER LOAD\n2 CON GY -10 0", {}, kMidSpan},
      // A member moment loads nothing, which its line says already.
      {"a CMO", "LOAD 1\nMEMBER LOAD\n2 CMO GY -10 -1",
       {" *** Warning:  load line     21 loads nothing: member moments UMO and CMO are not converted"},
       {}},
  });
}

TEST(LoadNumbers, FinishEndsTheLoadBlockWithoutAWarning) {
  const std::vector<std::string> joint3 = {
      " NODELOAD          1         3    1.00000E+04    0.00000E+00    0.00000E+00"};
  expectCompleted({
      {"after joint loads", "LOAD 1\nJOINT LOAD\n3 FX 10", {}, joint3},
      {"after a floor load", "LOAD 1\nJOINT LOAD\n3 FX 10\nFLOOR LOAD\nYRANGE 2.9 3.1 FLOAD 0 GY",
       {" *** Warning:  floor-load line     23 applies no load"}, joint3},
  });
}

// Case 1 loads joint 2 in y, case 2 in x; case 3 repeats them.
TEST(LoadNumbers, EveryRepeatLoadCommandOfACaseAdds) {
  const std::string base = "LOAD 1\nJOINT LOAD\n2 FY -10\nLOAD 2\nJOINT LOAD\n2 FX 3\nLOAD 3\n";
  const std::string two = base + "REPEAT LOAD\n1 1.0\nREPEAT LOAD\n2 2.0",
                    lines = base + "REPEAT LOAD\n1 1.0\n2 2.0", records = base + "REPEAT LOAD\n1 1.0; 2 2.0",
                    after = base + "JOINT LOAD\n2 FZ 7\nREPEAT LOAD\n1 1.0\nJOINT LOAD\n2 FZ 1\nREPEAT LOAD\n2 2.0";
  const std::string c1 = " NODELOAD          1         2    0.00000E+00   -1.00000E+04    0.00000E+00";
  const std::string c2 = " NODELOAD          2         2    3.00000E+03    0.00000E+00    0.00000E+00";
  const std::string sum = " NODELOAD          3         2    6.00000E+03   -1.00000E+04    0.00000E+00";
  expectCompleted({
      {"two REPEAT LOAD commands", two.c_str(), {}, {c1, c2, sum}},
      {"two data lines of one command", lines.c_str(), {}, {c1, c2, sum}},
      {"two records of one line", records.c_str(), {}, {c1, c2, sum}},
      // The case's own loads stay, before the first pair and after it.
      {"loads of the case between the commands", after.c_str(), {},
       {c1, c2, " NODELOAD          3         2    6.00000E+03   -1.00000E+04    8.00000E+03"}},
  });
}

}  // namespace
}  // namespace kelvorn::e2e
