// How failed runs end: the log holds the lines that say why, with the STAAD
// line the cause was met on, then the FAILED banner, in the log and on the
// console, and the exit status is 1.  Each case gives the lines that must
// stand one after the other in the log, exactly.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

constexpr std::string_view kFailed = "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======";
constexpr std::string_view kDecode = "m.std\ny\nn\nout\n";

struct Ending {
  const char* what;
  std::string model;               // the whole STAAD file
  std::vector<std::string> lines;  // consecutive lines of the log
  std::string_view answers = kDecode;
};

std::string logLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

void expectEndings(std::span<const Ending> cases) {
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = freshDir("endings");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, c.answers);
    EXPECT_EQ(r.status, 1) << r.errors;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find("\r\n" + std::string(kFailed) + "\r\n"), std::string::npos) << log;
    EXPECT_NE(r.console.find(std::string(kFailed) + "\n"), std::string::npos) << r.console;
    EXPECT_NE(log.find("\n" + logLines(c.lines)), std::string::npos) << log;
  }
}

// Four joints (line 4), three members (line 6) and their sections (line 8);
// BODY follows from line 9 on.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" + std::string(body);
}

// A material whose modulus is line 11, given to every member (line 14);
// AFTER follows from line 15 on, then FINISH.
std::string materials(std::string_view modulus, std::string_view after = "") {
  return frame("DEFINE MATERIAL START\nISOTROPIC STEEL\n" + std::string(modulus) +
               "\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL STEEL ALL\n" + std::string(after) + "FINISH\n");
}

// HEAD and 10,050 numbers on one line continued over 201 lines.
std::string manyItems(std::string_view head) {
  std::string s(head);
  for (int line = 1; line <= 201; ++line) {
    for (int k = 1; k <= 50; ++k) s += " 1";
    s += line < 201 ? " -\n" : "\n";
  }
  return s;
}

std::vector<std::string> notFinite(int line) {
  const std::string n = std::to_string(line);
  return {"  *** ERROR IN STAD_RDMIX", "   A number that is not finite on line: " + std::string(7 - n.size(), ' ') + n,
          "", "  *** ERROR IN STAD_MAT"};
}

// The material reader reads the DEFINE MATERIAL block and every line after
// CONSTANTS to the end of the file: what its scanner refuses is told in
// the log, on whichever line it stands.
TEST(FailureEndings, TheMaterialReaderTellsTheLogWhatItsScannerRefuses) {
  auto tooMany = [](int line) {
    return std::vector<std::string>{"  *** ERROR IN STAD_RDMIX", "   More items on one line than the limit of     10000",
                                    "   At line    " + std::to_string(line) + " of the STAAD file", "", "",
                                    "  *** ERROR IN STAD_MAT"};
  };
  const Ending cases[] = {
      {"a modulus that is not finite", materials("E 1E308*10"), notFinite(11)},
      {"a material list that is not finite", materials("E 2E8", "MATERIAL STEEL MEMB 1E308*10\n"),
       notFinite(15)},
      {"a BETA angle that is not finite", materials("E 2E8", "BETA 1E308*10 ALL\n"), notFinite(15)},
      {"a member load that is not finite", materials("E 2E8", "LOAD 1\nMEMBER LOAD\n1 UNI GY 1E308*10\n"),
       notFinite(17)},
      {"a member load that is not finite, loads not decoded",
       materials("E 2E8", "LOAD 1\nMEMBER LOAD\n1 UNI GY 1E308*10\n"), notFinite(17), "m.std\nn\nn\nout\n"},
      {"a floor load that is not finite",
       materials("E 2E8", "LOAD 1\nFLOOR LOAD\nYRANGE 2 4 FLOAD 1E308*10\n"), notFinite(17)},
      {"a REPEAT LOAD factor that is not finite",
       materials("E 2E8", "LOAD 1\nMEMBER LOAD\n1 UNI GY -1\nLOAD 2\nREPEAT LOAD\n1 1E308*10\n"),
       notFinite(20)},
      {"a LOAD COMB factor that is not finite",
       materials("E 2E8", "LOAD 1\nMEMBER LOAD\n1 UNI GY -1\nLOAD COMB 2\n1 1E308*10\n"), notFinite(19)},
      {"too many items in the DEFINE MATERIAL block", materials(manyItems("DENSITY")), tooMany(211)},
      {"too many items after CONSTANTS", materials("E 2E8", manyItems("BETA 0 MEMB")), tooMany(215)},
  };
  expectEndings(cases);
}

// Joints and incidences are generated once their block is read: a record
// refused then names the line of the command that made it (a REPEAT ALL
// for what its pass makes).
TEST(FailureEndings, GenerationErrorsNameTheLineOfTheirCommand) {
  const std::string header = "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n";
  const std::string tail = "MEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\nFINISH\n";
  // Joint lines from line 4 on.
  auto joints = [&](std::string_view lines) {
    return header + std::string(lines) + "\nMEMBER INCIDENCES\n1 1 2\n" + tail;
  };
  // Four joints, then incidence lines from line 6 on.
  auto incidences = [&](std::string_view block, std::string_view lines) {
    return header + "1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n" + std::string(block) + "\n" + std::string(lines) +
           "\n" + tail;
  };
  const std::vector<std::string> node = {"", "  *** ERROR IN Stad_Node03 ***", "", "  *** ERROR IN Stad_Node01 ***"};
  const std::vector<std::string> elem = {"", "  *** ERROR IN Stad_Elem03 ***", "", "  *** ERROR IN Stad_Elem01 ***"};
  auto refused = [](std::string detail, const std::vector<std::string>& cascade, int line) {
    std::vector<std::string> lines{std::move(detail)};
    lines.insert(lines.end(), cascade.begin(), cascade.end());
    lines.push_back(atLine(line));
    return lines;
  };
  const std::string twiceNode = "   Doubly defined node number:          1";
  const std::string twiceElem = "   Doubly defined elem number:          1";
  const Ending cases[] = {
      {"a joint defined twice", joints("1 0 0 0; 2 0 3 0\n1 4 3 0"), refused(twiceNode, node, 5)},
      {"a joint a REPEAT ALL makes beyond the integers",
       joints("2147483647 0 0 0\nREPEAT ALL 1 0 0 0"),
       refused("   Node number out of range  :           2147483648", node, 5)},
      {"a joint REPEAT before any joint record", joints("REPEAT 1 1 0 0\n1 0 0 0; 2 0 3 0"),
       {"   REPEAT Must Follow a Joint Record", "", "  *** ERROR IN Stad_Node01 ***", atLine(4)}},
      {"a member defined twice", incidences("MEMBER INCIDENCES", "1 1 2\n1 2 3"), refused(twiceElem, elem, 7)},
      {"a member a REPEAT defines again", incidences("MEMBER INCIDENCES", "1 1 2\nREPEAT 1 0 1"),
       refused(twiceElem, elem, 7)},
      {"a member a REPEAT ALL defines again", incidences("MEMBER INCIDENCES", "1 1 2\nREPEAT ALL 1 0 1"),
       refused(twiceElem, elem, 7)},
      {"a member naming a joint that does not exist", incidences("MEMBER INCIDENCES", "1 1 2; 2 2 9"),
       {"   Nonexistng nodes for elem number:          2", "   Nodes 1  2 :          2         9", elem[0],
        elem[1], elem[2], elem[3], atLine(6)}},
      {"a plate naming a joint that does not exist", incidences("ELEMENT INCIDENCES", "1 1 2 3\n2 1 3 9"),
       {"   Nonexistng nodes for elem number:          2", "   Nodes 1  2 :          1         3", elem[0],
        elem[1], elem[2], elem[3], atLine(7)}},
      {"an incidence REPEAT before any incidence record",
       incidences("MEMBER INCIDENCES", "REPEAT 1 1 1\n1 1 2"),
       {"  *** ERROR IN Stad_Elem01 ***", "   REPEAT Must Follow an Incidence Record", atLine(6)}},
  };
  expectEndings(cases);
}

// A file that ends inside a block that needs more lines: the reader's stop
// at the end of the file names the file's last line, and the run fails as
// any other does.
TEST(FailureEndings, AFileEndingInsideABlockFails) {
  const std::string joints(kFrameJoints);
  const std::string members = joints + "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n";
  const std::string sections = members + "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";
  // The stop's lines (the line as I6 from a reader of items, else I9), then
  // the block it was reading and the line that opened it.
  auto stop = [](int line, int width, std::string_view block, int openedAt) {
    const std::string n = std::to_string(line);
    const std::string opened = std::to_string(openedAt);
    return std::vector<std::string>{
        " *** ERROR DURING READING OF LINE" + std::string(static_cast<std::size_t>(width) - n.size(), ' ') + n +
                "  ON UNIT  16",
        "     ATTEMPT TO READ THROUGH AN END OF FILE", "     (    1 TIMES )",
        "     the file ends inside " + std::string(block) + ", opened at line" + std::string(7 - opened.size(), ' ') +
            opened,
        "", "", "", std::string(kFailed)};
  };
  const Ending cases[] = {
      {"MEMBER INCIDENCES the last block", members, stop(6, 6, "MEMBER INCIDENCES", 5)},
      {"ELEMENT INCIDENCES the last block", joints + "ELEMENT INCIDENCES\n1 1 2 3 4\n",
       stop(6, 6, "ELEMENT INCIDENCES", 5)},
      {"a group block without END", members + "START GROUP DEFINITION\nMEMBER\n_G 1 2\n",
       stop(9, 6, "START GROUP DEFINITION", 7)},
      {"MEMBER RELEASE the last block", sections + "MEMBER RELEASE\n1 START MZ\n",
       stop(10, 9, "MEMBER RELEASE", 9)},
      {"CONSTANTS without FINISH", sections + "CONSTANTS\nBETA 90 MEMB 1\n", stop(10, 9, "CONSTANTS", 9)},
      {"CONSTANTS without FINISH, loads not decoded", sections + "CONSTANTS\nBETA 90 MEMB 1\n",
       stop(10, 9, "CONSTANTS", 9), "m.std\nn\nn\nout\n"},
  };
  expectEndings(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
