// The input ends at FINISH: no reader reads past it, and one warning names
// the first line after it that is not read.  A unit word not known is told
// once, with its line, however many readers decode the line.  The rows give
// the exact lines of kelvorn.out, each warning once in it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints, three members and their sections (lines 1 to
// 8); BODY from line 9 on.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" + std::string(body);
}

std::string afterFinish(int finish) {
  return " *** Warning:  the input ends at FINISH, line" + i7(finish) + ": the lines after it are not read";
}

std::string unknownUnit(std::string_view word) {
  return "  *** Warning in Stad_Units: unit word not known, units unchanged: " + std::string(word);
}

std::size_t count(const std::string& log, std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// The log and the QEX file agree: the support after FINISH is neither read
// nor taken for a load command, and the one warning names its line.
TEST(InputEnd, NothingIsReadAfterFinish) {
  const auto dir = freshDir("input_end");
  writeFile(dir / "m.std", frame("SUPPORTS\n1 FIXED\nLOADING 1\nJOINT LOAD\n2 FX 10\nFINISH\n* remark\n\n"
                                 "SUPPORTS\n3 PINNED\nLOADING 2\nJOINT LOAD\n3 FX 5\n"));
  const RunResult r = run(dir, "m.std\ny\nn\nout\n");
  EXPECT_EQ(r.status, 0);
  const std::string log = readFile(dir / "kelvorn.out");
  EXPECT_NE(log.find(crlf(afterFinish(14) + "\n" + atLine(17) + "\n")), std::string::npos) << log;
  EXPECT_EQ(count(log, "*** Warning:  "), 2u) << log;  // with the one of the elements without material
  EXPECT_EQ(count(log, "Load NOT implemented"), 0u) << log;
  EXPECT_NE(r.console.find("         1 Load_Case(s) Decoded"), std::string::npos) << r.console;
  const std::string qex = readFile(dir / "out_qex.fem");
  EXPECT_NE(qex.find(" NODE              3        4.00000        3.00000        0.00000\r\n"), std::string::npos)
      << qex;
  EXPECT_EQ(count(qex, " NODELOAD "), 1u) << qex;
}

TEST(InputEnd, WhatFollowsFinish) {
  const LogCase cases[] = {
      {"a release block that runs into FINISH ends there, as at the end of the file",
       frame("MEMBER RELEASE\n1 START MZ\nFINISH\nUNIT KN\n2 END MZ\n"), 0, {afterFinish(11), atLine(12)}},
      {"finish in small letters, then a joint line", frame("finish\n5 0 0 0\n"), 0, {afterFinish(9), atLine(10)}},
  };
  expectLogs(cases, "input_end");
}

// UNIT lines every reader's search passes, and one inside a load case that
// the load reader decodes too.
TEST(InputEnd, AUnitWordNotKnownIsToldOnceWithItsLine) {
  const auto dir = freshDir("input_end");
  writeFile(dir / "m.std", frame("UNIT FOO KN\nSUPPORTS\n1 FIXED\nLOADING 1\nUNIT KN BAR\nJOINT LOAD\n2 FX 1\nFINISH\n"));
  const RunResult r = run(dir, "m.std\ny\nn\nout\n");
  EXPECT_EQ(r.status, 0);
  const std::string log = readFile(dir / "kelvorn.out");
  const std::string told = unknownUnit("FOO") + "\n" + atLine(9) + "\n" + unknownUnit("BAR") + "\n" + atLine(13) + "\n";
  EXPECT_NE(log.find(crlf(told)), std::string::npos) << log;
  EXPECT_EQ(count(log, "unit word not known"), 2u) << log;
}

}  // namespace
}  // namespace kelvorn::e2e
