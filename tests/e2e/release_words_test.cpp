// What a MEMBER RELEASE line gives and no release holds is told with its
// line: partial moment releases, springs, words the reader does not know,
// numbers no word takes; and a line the block cannot read, which ends it.
// Each row is a small model run by the real binary; its log must hold the
// row's lines side by side, and no other warning.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints and three members with their material and
// sections (lines 1 to 14); BODY from line 15 on.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) + std::string(kFrameSteel) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" +
         std::string(body) + "\nFINISH\n";
}

// The MEMBER RELEASE line 15, its LINES from line 16 on.
std::string releases(std::string_view lines) { return frame("MEMBER RELEASE\n" + std::string(lines)); }

std::string partial(std::string_view words) {
  return warning("partial moment release " + std::string(words) +
                 " is not converted: it writes no hinge");
}

TEST(ReleaseWords, PartialMomentReleasesAreTold) {
  const LogCase cases[] = {
      {"MP with its factor", releases("2 END MP 0.5"), 0, {partial("MP"), atLine(16), ""}},
      {"MPY and MPZ beside a release that is read, once for the line",
       releases("1 START MPY 0.99 MZ MPZ 0.5\n2 END MZ"), 0,
       {partial("MPY MPZ"), atLine(16), ""}},
      {"each ; record is a line of its own", releases("1 START MP 0.5; 3 END MPZ 0.2"), 0,
       {partial("MP"), atLine(16), partial("MPZ"), atLine(16), ""}},
  };
  expectLogs(cases, "release_words", true);
}

TEST(ReleaseWords, WordsAndNumbersPassedOverAreTold) {
  const LogCase cases[] = {
      {"a word not known", releases("3 START MY MQ"), 0,
       {warning("member release word MQ is not read"), atLine(16), ""}},
      {"a long word not known, as written", releases("3 START MY MQUITE_A_LONG_WORD_HERE"), 0,
       {warning("member release word MQUITE_A_LONG_WORD_HERE is not read"), atLine(16), ""}},
      {"springs with their values", releases("1 START KFX 100.0 MY KMZ 5E3"), 0,
       {warning("member release spring KFX KMZ is not converted"), atLine(16), ""}},
      {"a number no word takes", releases("2 END MZ 5"), 0,
       {warning("a number on the release line that no word takes is not read"), atLine(16), ""}},
      {"each kind once, in one line",
       releases("1 BOTH MQ 4 MP 0.5 KFY 1 MR MZ"), 0,
       {partial("MP"), atLine(16), warning("member release spring KFY is not converted"),
        atLine(16), warning("member release word MQ MR is not read"), atLine(16),
        warning("a number on the release line that no word takes is not read"), atLine(16), ""}},
      {"a word before the end word stays an error of the list", releases("1 MQ START MZ"), 0,
       {"", "  *** ERROR IN Stad_ID_List ***", "", "   Illegal parameter number     :          1"}},
  };
  expectLogs(cases, "release_words", true);
}

TEST(ReleaseWords, ALineTheBlockCannotReadIsTold) {
  auto skipped = [](int line) {
    const std::string s = std::to_string(line);
    return warning("data lines from line" + std::string(7 - s.size(), ' ') + s + " on skipped: ");
  };
  const std::string atList = "MEMBER RELEASE reads no line that begins with ";
  const LogCase cases[] = {
      {"a real that is no member number", releases("1 START MZ\n2.5 END MZ\n3 END MZ"), 0,
       {skipped(17) + "a MEMBER RELEASE line begins with a number that is no member number",
        atLine(17), ""}},
      {"a whole real is read as that member", releases("1 START MZ\n2.0 END MZ\n3 END MZ"), 0,
       {}},
      {"a member group (line 21), a data line after it",
       frame("START GROUP DEFINITION\nMEMBER\n_COLS 1 3\nEND GROUP DEFINITION\n"
             "MEMBER RELEASE\n1 START MZ\n_COLS END MZ\n3 END MZ"),
       0, {skipped(21) + atList + "_COLS", atLine(21), ""}},
      {"a mistyped word where the list stands, before the next command",
       releases("1 START MZ\nMEBM 2 TO 3 END MZ\nSUPPORTS\n1 4 FIXED"), 0,
       {skipped(17) + atList + "MEBM", atLine(17), ""}},
      {"a command word where the list stands is told as a command",
       releases("1 START MZ\nMEMB 2 END MZ"), 0, {warning("MEMB is not read"), atLine(17), ""}},
      {"the next command ends the block untold",
       releases("1 START MZ\nUNIT CM KN\nSUPPORTS\n1 4 FIXED"), 0, {}},
      {"a record behind the header's ; is read, untold", frame("MEMBER RELEASE; 2 END MZ"), 0, {}},
  };
  expectLogs(cases, "release_words", true);
}

}  // namespace
}  // namespace kelvorn::e2e
