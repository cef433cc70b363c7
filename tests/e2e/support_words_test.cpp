// What a SUPPORTS block holds that its reader does not take is told with
// its line: a word after FIXED BUT that names no release or spring, a value
// where no spring takes it, anything after PINNED or a plain FIXED, and a
// line the block cannot read (a group name, a word), which ends the block.
// A record behind ";" on the header line is a support line.  The rows give
// the exact lines of kelvorn.out, and the NODE records where the codes show
// what was read.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints, three members and their sections (lines 1 to
// 8); BODY from line 9 on, then FINISH.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" + std::string(body) + "FINISH\n";
}

TEST(SupportWords, WhatASupportLineDoesNotTakeIsTold) {
  const LogCase cases[] = {
      {"a word after FIXED BUT that is no release or spring", frame("SUPPORTS\n1 FIXED BUT MQ\n"), 0,
       {warning("support word MQ after FIXED BUT is not read"), atLine(10)}},
      {"a value after a release word", frame("SUPPORTS\n2 FIXED BUT MZ 5\n"), 0,
       {warning("support value 5 after FIXED BUT is not read"), atLine(10)}},
      {"a spring word's value is the spring's; a second value is not",
       frame("SUPPORTS\n2 FIXED BUT KFX 1000 2.5 MX\n"), 0,
       {warning("spring support KFX not converted: joint         2"), atLine(10),
        warning("support value 2.5000 after FIXED BUT is not read"), atLine(10)}},
      {"a K word that names no spring", frame("SUPPORTS\n2 FIXED BUT KQ\n"), 0,
       {warning("support word KQ after FIXED BUT is not read"), atLine(10)}},
      {"a word after PINNED", frame("SUPPORTS\n1 4 PINNED MZ\n"), 0,
       {warning("support word MZ after PINNED is not read"), atLine(10)}},
      {"a value after a plain FIXED, on the second record of a line",
       frame("SUPPORTS\n1 PINNED; 4 FIXED 3\n"), 0,
       {warning("support value 3 after FIXED is not read"), atLine(10)}},
  };
  expectLogs(cases, "support_words");
}

TEST(SupportWords, ALineTheBlockCannotReadEndsItAndIsTold) {
  auto cut = [](int line, std::string_view first) {
    return warning("data lines from line" + i7(line) + " on skipped: SUPPORTS reads no line that begins with " +
                   std::string(first));
  };
  const LogCase cases[] = {
      {"a joint group first: joint groups are not read", frame("SUPPORTS\n1 PINNED\n_BASE FIXED\n3 4 PINNED\n"), 0,
       {cut(11, "_BASE"), atLine(11)}},
      {"a word first, with a kind word", frame("SUPPORTS\n1 PINNED\nBASE FIXED\n3 PINNED\nMEMBER RELEASE\n1 START MZ\n"), 0,
       {cut(11, "BASE"), atLine(11)}},
      {"a group name right behind the header's ;", frame("SUPPORTS; _BASE FIXED\n3 PINNED\n"), 0,
       {cut(9, "_BASE"), atLine(9)}},
      {"after the cut, a word line that heads no block, then data lines",
       frame("SUPPORTS\n_BASE FIXED\n3 PINNED\nPRINT ALL\n2 FIXED\n"), 0,
       {cut(10, "_BASE"), atLine(10),
        warning("data lines from line     13 on skipped: no block reads them after the PRINT line"), atLine(13)}},
  };
  expectLogs(cases, "support_words");
}

// The NODE records of the QEX file that a model converts to.
std::vector<std::string> nodeRecords(std::string_view body) {
  const auto dir = freshDir("support_words");
  writeFile(dir / "m.std", frame(body));
  const RunResult r = run(dir, "m.std\ny\nn\nout\n");
  EXPECT_EQ(r.status, 0) << body << "\n" << readFile(dir / "kelvorn.out");
  const std::string qex = readFile(dir / "out_qex.fem");
  std::vector<std::string> found;
  for (std::size_t at = 0; (at = qex.find("\r\n NODE ", at)) != std::string::npos;) {
    at += 2;
    const std::size_t end = qex.find("\r\n", at);
    found.push_back(qex.substr(at, end - at));
  }
  return found;
}

TEST(SupportWords, TheCodesOfWhatIsRead) {
  const std::string n1 = " NODE              1        0.00000        0.00000        0.00000";
  const std::string n2 = " NODE              2        0.00000        3.00000        0.00000";
  const std::string n3 = " NODE              3        4.00000        3.00000        0.00000";
  const std::string n4 = " NODE              4        4.00000        0.00000        0.00000";
  const std::string fixed = "   1 1 1 1 1 1", pinned = "   1 1 1 0 0 0";
  struct Case {
    const char* what;
    const char* body;
    std::vector<std::string> nodes;
  };
  const Case cases[] = {
      {"a record behind the header's ;", "SUPPORTS; 1 2 FIXED\n", {n1 + fixed, n2 + fixed, n3, n4}},
      {"a bare SUPPORTS; header", "SUPPORTS;\n1 2 FIXED\n", {n1 + fixed, n2 + fixed, n3, n4}},
      {"words not read leave the codes of the words read",
       "SUPPORTS\n1 FIXED BUT MQ\n2 FIXED BUT MZ 5\n3 FIXED BUT KFX 1000 MX\n",
       {n1 + fixed, n2 + "   1 1 1 1 1 0", n3 + "   1 1 1 0 1 1", n4}},
      {"a whole-number real is that joint; the block ends at a group name",
       "SUPPORTS\n2.0 FIXED\n_BASE FIXED\n4 PINNED\nSUPPORTS\n1 PINNED\n", {n1 + pinned, n2 + fixed, n3, n4}},
  };
  for (const Case& c : cases) EXPECT_EQ(nodeRecords(c.body), c.nodes) << c.what;
}

}  // namespace
}  // namespace kelvorn::e2e
