// What a block reader leaves is told, failed run or not: data lines after a
// word line that ends a release or property block, a second joint or
// incidence block, the commands no reader reads (before a failure's banner
// too), and the block a failure stops in.  Each row is a small model with
// the lines that must stand one after the other in kelvorn.out, exactly;
// the log holds no other warning than the row's.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

constexpr std::string_view kFailed = "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======";
constexpr std::string_view kWarning = " *** Warning:  ";

struct Case {
  const char* what;
  std::string model;               // the whole STAAD file
  int status;                      // 0 COMPLETED, 1 FAILED
  std::vector<std::string> lines;  // consecutive lines of the log (without CR LF)
};

// The frame of four joints (line 4), three members (line 6) and their
// sections (line 8); BODY from line 9 on.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" + std::string(body);
}

std::string passedOver(int line, std::string_view after) {
  return std::string(kWarning) + "data lines from line" + i7(line) + " on skipped: no block reads them after the " +
         std::string(after) + " line";
}

std::string again(std::string_view block, int first) {
  return std::string(kWarning) + std::string(block) + " again: only the first block, at line" + i7(first) +
         ", is read";
}

std::size_t warningLines(const std::string& log) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < log.size();) {
    if (std::string_view(log).substr(at).starts_with(kWarning)) ++count;
    const std::size_t end = log.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

void expectLogged(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = freshDir("block_gaps");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, c.status) << r.errors;
    const std::string log = readFile(dir / "kelvorn.out");
    std::string block;
    std::size_t warnings = 0;
    for (const std::string& line : c.lines) {
      block += line + "\r\n";
      if (line.starts_with(kWarning)) ++warnings;
    }
    EXPECT_NE(log.find(block), std::string::npos) << "--- log:\n" << log;
    EXPECT_EQ(warningLines(log), warnings) << "--- log:\n" << log;
  }
}

// A word line that ends a release or property block and heads no block: the
// data lines after it are read by no reader, and are told.
TEST(BlockGaps, DataLinesAfterAWordLineInAReleaseOrPropertyBlock) {
  const Case cases[] = {
      {"a UNIT line inside MEMBER RELEASE", frame("MEMBER RELEASE\n1 START MZ\nUNIT METER KN\n2 END MZ\nFINISH\n"),
       0, {passedOver(12, "UNIT"), atLine(12)}},
      {"a PRINT line inside MEMBER PROPERTY", frame("PRINT MEMBER PROPERTIES\n2 TABLE ST UC203X203X46\nFINISH\n"),
       0, {passedOver(10, "PRINT"), atLine(10)}},
      {"a PRINT line inside ELEMENT PROPERTY",
       frame("ELEMENT INCIDENCES\n4 1 2 3 4\nELEMENT PROPERTY\n4 THICKNESS 0.2\nPRINT ELEMENT INFO\n"
             "4 THICKNESS 0.3\nFINISH\n"),
       0, {passedOver(14, "PRINT"), atLine(14)}},
      {"a UNIT line last in a release block, the file ending there: nothing told, no stop",
       frame("MEMBER RELEASE\n1 START MZ\nUNIT KN\n"), 0, {}},
      {"a release block followed by the next block: nothing told",
       frame("MEMBER RELEASE\n1 START MZ\nUNIT KN\nSUPPORTS\n1 4 FIXED\nFINISH\n"), 0, {}},
  };
  expectLogged(cases);
}

// Only the first JOINT COORDINATES, MEMBER INCIDENCES, ELEMENT INCIDENCES,
// START GROUP DEFINITION and DEFINE MATERIAL block is read; every further
// one is told, before what it causes later.
TEST(BlockGaps, AFurtherJointOrIncidenceBlockIsTold) {
  const std::string joints(kFrameJoints);
  const std::string sections = "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";
  const Case cases[] = {
      {"a second and a third JOINT COORDINATES block",
       joints + std::string(kFrameMembers) + "JOINT COORDINATES\n5 8 0 0\n" + sections +
           "JOINT COORD\n6 9 0 0\nFINISH\n",
       0, {again("JOINT COORDINATES", 3), atLine(7), again("JOINT COORDINATES", 3), atLine(11)}},
      {"a member only a second MEMBER INCIDENCES block defines",
       joints + "MEMBER INCIDENCES\n1 1 2; 2 2 3\nMEMBER INCIDENCES\n3 3 4\n" + sections + "FINISH\n", 1,
       {again("MEMBER INCIDENCES", 5), atLine(7), "", "", "   Error during read of *MEMBER PROPERTY*  input: ",
        "   Nonexsisting  elem number:          3", atLine(10)}},
      {"a second ELEMENT INCIDENCES block after the properties",
       frame("ELEMENT INCIDENCES\n4 1 2 3 4\nELEMENT PROPERTY\n4 THICKNESS 0.2\nELEMENT INCIDENCES\n5 1 2 3\n"
             "FINISH\n"),
       0, {again("ELEMENT INCIDENCES", 9), atLine(13)}},
      {"a group only a second START GROUP DEFINITION block defines",
       frame("START GROUP DEFINITION\nMEMBER\n_COLS 1 3\nEND GROUP DEFINITION\n"
             "START GROUP DEFINITION\nMEMBER\n_BEAMS 2\nEND GROUP DEFINITION\nFINISH\n"),
       0, {again("START GROUP DEFINITION", 9), atLine(13)}},
      {"a material only a second DEFINE MATERIAL block defines",
       frame("DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05E8\nEND DEFINE MATERIAL\n"
             "DEFINE MATERIAL START\nISOTROPIC CONC\nE 2.1E7\nEND DEFINE MATERIAL\n"
             "CONSTANTS\nMATERIAL STEEL MEMB 1 3\nMATERIAL CONC MEMB 2\nFINISH\n"),
       0, {again("DEFINE MATERIAL", 9), atLine(13)}},
  };
  expectLogged(cases);
}

// A failed run names the commands no reader reads too, before its banner,
// however it failed; a run that fails after their pass names them once.
TEST(BlockGaps, AFailedRunTellsTheCommandsNoReaderReads) {
  const std::string joints(kFrameJoints);
  const Case cases[] = {
      {"a plate block no reader reads, its plate given a thickness",
       joints + "MEMBER INCIDENCES\n1 1 2; 2 2 3\nELEM INC SHELL\n101 1 2 3 4\nMEMBER PROPERTY BRITISH\n"
                "1 2 TABLE ST UC203X203X46\nELEMENT PROPERTY\n101 THICKNESS 0.2\nFINISH\n",
       1,
       {"   Error during read of *ELEMENT PROPERTY*  input: ", "   Nonexsisting  elem number:        101", atLine(12),
        "", "  *** ERROR IN Stad_Elem", "",
        std::string(kWarning) + "ELEM INC is not read: the block read is ELEMENT INCIDENCES", atLine(7), "", "", "", std::string(kFailed)}},
      {"a file ending in its release block, after a command no reader reads",
       frame("MEMBER OFFSET\nMEMBER RELEASE\n1 START MZ\n"), 1,
       {" *** ERROR DURING READING OF LINE       11  ON UNIT  16", "     ATTEMPT TO READ THROUGH AN END OF FILE", "     (    1 TIMES )",
        "     the file ends inside MEMBER RELEASE, opened at line     10",
        std::string(kWarning) + "MEMBER OFFSET is not read", atLine(9), "", "", "", std::string(kFailed)}},
      {"a load line that fails, after a command no reader reads",
       frame("MEMBER TRUSS\n1\nLOADING 1\nJOINT LOAD\n2 FX\nFINISH\n"), 1,
       {std::string(kWarning) + "MEMBER TRUSS is not read", atLine(9)}},
  };
  expectLogged(cases);
}

// A failure names the block it stops in: the property and release errors,
// and the reader's stop at the end of the file, with the line that opened
// the block.
TEST(BlockGaps, AFailureNamesItsBlock) {
  const std::string joints(kFrameJoints);
  auto stop = [](int line, std::string_view block, int opened) {
    return std::vector<std::string>{" *** ERROR DURING READING OF LINE" + i7(line).substr(1) + "  ON UNIT  16",
                                    "     ATTEMPT TO READ THROUGH AN END OF FILE", "     (    1 TIMES )",
                                    "     the file ends inside " + std::string(block) + ", opened at line" + i7(opened),
                                    "", "", "", std::string(kFailed)};
  };
  const Case cases[] = {
      {"a release of a member that does not exist", frame("MEMBER RELEASE\n99 START MZ\nFINISH\n"), 0,
       {"", "", "   Error during read of *MEMBER RELEASE*  input: ", "   Nonexsisting  elem number:         99",
        atLine(10), "", "", "  ** Skipping MEMBER RELEASE due to problems **"}},
      {"a thickness of a plate that does not exist",
       frame("ELEMENT INCIDENCES\n4 1 2 3 4\nELEMENT PROPERTY\n4 5 THICKNESS 0.2\nFINISH\n"), 1,
       {"", "", "   Error during read of *ELEMENT PROPERTY*  input: ", "   Nonexsisting  elem number:          5",
        atLine(12)}},
      {"the file ends inside MEMBER INCIDENCES, opened after a UNIT line",
       joints + "\nUNIT MM\nMEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n", 1, stop(8, "MEMBER INCIDENCES", 7)},
  };
  expectLogged(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
