// What the scanner and the joint, support and incidence readers pass over is
// told in the log: a line continued into the end of the file, a data line
// cut short by an item of no kind, data lines after a word line that ends a
// block and heads none, a spring support.  Joints in a cylindrical system
// fail the run.  Each row is a small model with the exact log lines it must
// give; every warning stands once in the log, however many readers read
// its line.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Two joints and a member with its section (lines 1 to 8); BODY from line 9.
std::string memberWith(std::string_view body) {
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0\n"
      "MEMBER INCIDENCES\n1 1 2\nMEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\n";
  s += body;
  return s;
}

struct Case {
  const char* what;
  std::string model;               // the whole STAAD file
  int status;                      // 0 COMPLETED, 1 FAILED
  std::vector<const char*> lines;  // consecutive lines of the log (without CR LF)
};

// The lines of LOG that begin with TEXT.
std::size_t linesBeginning(const std::string& log, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find('\n', at);
    if (std::string_view(log).substr(at).starts_with(text)) ++count;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

void expectLogged(const std::vector<Case>& cases) {
  constexpr std::string_view kWarning = " *** Warning:  ";
  for (const Case& c : cases) {
    const auto dir = freshDir("passed_over");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, c.status) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    // The COMPLETED banner is the console's; a failure writes its banner to the log too.
    if (c.status == 0)
      EXPECT_NE(r.console.find("C O N V E R T I O N     C O M P L E T E D"), std::string::npos) << c.what;
    else
      EXPECT_NE(log.find("C O N V E R T I O N     F A I L E D"), std::string::npos) << c.what;
    std::string block;
    std::size_t warnings = 0;
    for (const char* line : c.lines) {
      block += std::string(line) + "\r\n";
      if (std::string_view(line).starts_with(kWarning)) ++warnings;
    }
    EXPECT_NE(log.find(block), std::string::npos) << c.what << "\n--- log:\n" << log;
    EXPECT_EQ(linesBeginning(log, kWarning), warnings) << c.what << "\n--- log:\n" << log;
  }
}

// A logical line that runs into the end of the file, and a data line that an
// item of no kind ends: the line is told once, though every reader reads it.
TEST(PassedOver, LinesCutShort) {
  const char* kContinued = R"( *** Warning:  a line continued with " -" meets the end of the file; it is not read)";
  expectLogged({
      {"a joint load continued into the end of the file",
       memberWith("LOADING 1\nJOINT LOAD\n2 FX 10 -\n"), 0,
       {kContinued, "   At line     11 of the STAAD file"}},
      {"a continued line followed by blank and comment lines only",
       memberWith("LOADING 1\nJOINT LOAD\n2 FX 10 -\n\n* the end\n"), 0,
       {kContinued, "   At line     11 of the STAAD file"}},
      {"a line continued over two lines into the end of the file",
       memberWith("LOADING 1\nJOINT LOAD\n2 FX 10 -\nFY 5 -\n"), 0,
       {kContinued, "   At line     12 of the STAAD file"}},
      {"a joint load line with a # item",
       memberWith("LOADING 1\nJOINT LOAD\n2 FX 10 #1 FY 5\n"), 0,
       {" *** Warning:  the item #1 ends the line; it and the items after it are not read",
        "   At line     11 of the STAAD file"}},
      {"a member line with a ' item",
       "STAAD SPACE\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0\nMEMBER INCIDENCES\n"
       "1 1 2 'first ; 2 2 3\nMEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\nFINISH\n",
       0,
       {" *** Warning:  the item 'first ends the line; it and the items after it are not read",
        "   At line      5 of the STAAD file"}},
      {"a word line with such an item is no data line: not told",
       memberWith("LOADING 1 %DEAD\nJOINT LOAD\n2 FX 10\n"), 0, {}},
  });
}

// A word line that ends a block and heads none: the data lines after it
// are read by no reader.  One that heads a block leaves them to its reader.
TEST(PassedOver, DataLinesAfterABlockEnd) {
  const std::string sections = "MEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\n";
  expectLogged({
      {"a REPEAT ALL after a UNIT line in the joint block",
       "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0\nUNIT MM\n"
       "REPEAT ALL 1 0 0 5000\nMEMBER INCIDENCES\n1 1 2\n" + sections + "FINISH\n",
       0,
       {" *** Warning:  data lines from line      6 on skipped: no block reads them after the UNIT line",
        "   At line      6 of the STAAD file"}},
      {"joints after two word lines that head no block",
       "STAAD SPACE\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0\nPRINT JOINT COORDINATES\nUNIT MM\n\n"
       "3 0 0 5000\nMEMBER INCIDENCES\n1 1 2\n" + sections + "FINISH\n",
       0,
       {" *** Warning:  data lines from line      7 on skipped: no block reads them after the PRINT line",
        "   At line      7 of the STAAD file"}},
      {"a member after a UNIT line in the member block",
       "STAAD SPACE\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0\nMEMBER INCIDENCES\n1 1 2\n"
       "UNIT MM\n2 2 3\n" + sections + "FINISH\n",
       0,
       {" *** Warning:  data lines from line      7 on skipped: no block reads them after the UNIT line",
        "   At line      7 of the STAAD file"}},
      {"a support after a UNIT line in the support block",
       memberWith("SUPPORTS\n1 FIXED\nUNIT KN\n2 PINNED\nSUPPORTS\n2 FIXED\nFINISH\n"), 0,
       {" *** Warning:  data lines from line     12 on skipped: no block reads them after the UNIT line",
        "   At line     12 of the STAAD file"}},
      {"blocks that follow each other, and a UNIT line before a header: not told",
       "STAAD SPACE\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\nUNIT MM\n"
       "SUPPORTS\n1 FIXED\nUNIT KN\nSUPPORTS\n4 PINNED\nMEMBER INCIDENCES\n1 1 2; 2 2 3\n"
       "ELEMENT INCIDENCES\n3 1 2 3 4\nMEMBER PROPERTY BRITISH\n1 2 TABLE ST UC203X203X46\n"
       "ELEMENT PROPERTY\n3 THICKNESS 0.2\nLOADING 1\nJOINT LOAD\n2 FX 10\n",
       0, {}},
  });
}

// Joints given in a cylindrical system are not converted: the run fails,
// naming the word and the line.
TEST(PassedOver, CylindricalJointsFail) {
  const std::string frame = "MEMBER INCIDENCES\n1 1 2\nMEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\nFINISH\n";
  expectLogged({
      {"cylindrical joints",
       "STAAD SPACE\nJOINT COORDINATES CYLINDRICAL\n1 0 0 0; 2 3 90 0\n" + frame, 1,
       {"   Error during read of *JOINT COORDINATES*  input: ",
        "   Only x, y, z coordinates are converted, not CYLINDRICAL",
        "   At line      2 of the STAAD file", "", "  *** ERROR IN STAD_NODE"}},
      {"cylindrical joints, reversed",
       "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES CYL REVERSE\n1 0 0 0; 2 3 0 90\n" + frame, 1,
       {"   Error during read of *JOINT COORDINATES*  input: ",
        "   Only x, y, z coordinates are converted, not CYL", "   At line      3 of the STAAD file",
        "", "  *** ERROR IN STAD_NODE"}},
  });
}

// A spring support is not converted: the log names the spring and its joint.
TEST(PassedOver, SpringSupports) {
  expectLogged({
      {"a spring support of one joint", memberWith("SUPPORTS\n1 FIXED BUT KFX 1000\nFINISH\n"), 0,
       {" *** Warning:  spring support KFX not converted: joint         1",
        "   At line     10 of the STAAD file"}},
      {"two springs of a joint list",
       memberWith("SUPPORTS\n1 FIXED\n1 2 FIXED BUT MX KFY 10 KMZ 5\nFINISH\n"), 0,
       {" *** Warning:  spring support KFY not converted for      2 joints, first joint         1",
        "   At line     11 of the STAAD file",
        " *** Warning:  spring support KMZ not converted for      2 joints, first joint         1",
        "   At line     11 of the STAAD file"}},
  });
}

}  // namespace
}  // namespace kelvorn::e2e
