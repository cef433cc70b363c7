// The load reader: cases and titles, modes and headers, SELFWEIGHT, REPEAT
// LOAD, the lines that load nothing, the room for cases, the summaries; and
// the echo of the load combinations.
#include "staad/load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/format.h"
#include "tests/staad/load_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::LoadRun;

// True when part appears anywhere in text; most tests search the logs for lines rather than
// comparing them whole.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each loading line opens case 1, and its title, built from the items after the case number, shows
// in the store, on the console after "Now Decoding Case:" and in the log after "Case:".
TEST(LoadCases, TitlesFromTheItemsOfTheLoadingLine) {
  struct Case {
    const char* line;
    const char* title;
  };
  // Words are upper-cased and cut to 16 characters, and the two numbers beyond the integer range
  // leave one * between X and Y. In the long line each piece ends ten columns after the one
  // before, so the sixth ends at 59; D would end at 71 and is dropped, E ends at 69 and is kept,
  // and F after it would end at 71 again.
  const std::vector<Case> cases = {
      {"LOAD 1 LOADTYPE Dead  TITLE DL", "LOADTYPE DEAD TITLE DL"},
      {"LOADING 1 A 2.5 -4 1234567 B 999999", "A 3 * B 999999"},
      {"LOADING 1 X 3000000000 -3000000000 Y", "X * Y"},  // beyond the integer range
      // Six pieces end in column 59; one of 11 would end in 71, one of 9
      // still fits.
      {"LOADING 1 AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA "
       "DDDDDDDDDDD EEEEEEEEE F",
       "AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA AAAAAAAAA EEEEEEEEE"},
      {"LOADING 1 ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP"},  // a word is 16 characters
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\n") + c.line + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << c.line << run.files.log();
    EXPECT_EQ(run.cases(), 1);
    EXPECT_EQ(run.number(1), 1);
    EXPECT_EQ(run.title(1), c.title) << c.line;
    EXPECT_TRUE(has(run.files.console(), std::string("Now Decoding Case:    1   ") + c.title + "\n"))
        << run.files.console();
    EXPECT_TRUE(has(run.files.log(), std::string("Case:    1   ") + c.title + "\n"));
  }
}

// The second LOAD line has 1.0 as its number, which is no integer item, so only case 2 exists;
// with no title it gets no "Case:" title line, yet the count and the floor load summary still list
// it.
TEST(LoadCases, ALoadingLineWithoutTitleSetsNoList) {
  LoadRun run("STAAD SPACE\nLOADING 2\nJOINT LOAD\n1 FX 1\nLOAD 1.0 X\nFINISH\n");
  EXPECT_EQ(run.load(), 0);
  EXPECT_EQ(run.cases(), 1);  // 1.0 is no integer item
  EXPECT_EQ(run.number(1), 2);
  EXPECT_EQ(run.title(1), "");
  EXPECT_FALSE(has(run.files.log(), "Case:    2    \n"));
  EXPECT_TRUE(has(run.files.log(), "\n         1 Load_Case(s) Decoded    \n\n"));
  EXPECT_TRUE(has(run.files.log(), " Floor Load Summary \nCase:    2      0.000E+00"));
}

// For each header form, case 1 keeps its loads from before the header, nothing under the header
// reaches case 1 (no self weight, no member load, FX still 10000), and LOAD 3 becomes internal
// case 2.
TEST(LoadCases, ALoadingLineWithoutAnIntegerCaseNumberOpensNoCase) {
  // Case 1 is open when the header on line 5 comes; what stands under that
  // header belongs to no case, up to LOAD 3.
  for (const char* header : {"LOADING 2.0", "LOADING 99999999999", "LOADING 0/0", "LOADING"}) {
    LoadRun run(std::string("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 FX 10\n") + header +
                "\nJOINT LOAD\n1 FX 5\nSELFWEIGHT Y -1\nMEMBER LOAD\n1 UNI GY -2\n"
                "REPEAT LOAD\n1 1.0\nLOAD 3\nJOINT LOAD\n1 FX 7\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << header << run.files.log();
    EXPECT_EQ(run.cases(), 2) << header;
    // A typed FX of 10 is stored as 10000; the joint load checks throughout show the same factor
    // of 1000.
    EXPECT_DOUBLE_EQ(run.con(1, 1, 1), 10000) << header;
    EXPECT_EQ(run.grav(1, 2), 0) << header;
    EXPECT_EQ(run.dis(1, 1, 2), 0) << header;
    EXPECT_EQ(run.number(2), 3) << header;
    EXPECT_DOUBLE_EQ(run.con(2, 1, 1), 7000) << header;
    const std::string warning = " *** Warning:  LOADING line      5 opens no case: its case number is not an integer";
    EXPECT_TRUE(has(run.files.log(), warning)) << header << run.files.log();
    EXPECT_TRUE(has(run.files.console(), warning)) << header;
    EXPECT_TRUE(has(run.files.log(), " *** Warning:  load lines from line      7 on ignored: no load case open"))
        << header << run.files.log();
  }
}

// All five LOAD lines take a slot, so cases() is 5, but the "Case:" list and the summary show 3, 5
// and 7 once each in ascending order; the repeated 5 and case 0 get no title, and C is never
// printed.
TEST(LoadCases, RepeatedAndZeroCaseNumbersAreListedOnce) {
  LoadRun run("STAAD SPACE\nLOAD 5 A\nLOAD 3 B\nLOAD 5 C\nLOAD 7 D\nLOAD 0 E\nFINISH\n");
  EXPECT_EQ(run.load(), 0);
  EXPECT_EQ(run.cases(), 5);
  const std::string log = run.files.log();
  EXPECT_TRUE(has(log, "Case:    3   B\nCase:    5   A\nCase:    7   D\n")) << log;
  EXPECT_TRUE(has(log, "Case:    3      0.000E+00\nCase:    5      0.000E+00\nCase:    7      0.000E+00\n"))
      << log;
  EXPECT_FALSE(has(log, "   C\n"));
  EXPECT_EQ(run.title(3), "");  // the second case 5
  EXPECT_EQ(run.title(5), "");  // case 0
  EXPECT_TRUE(has(log, " *** Warning:  load case         5 given again on line      4")) << log;
  EXPECT_TRUE(has(log, " *** Warning:  load case number 0 on line      6")) << log;
}

// SELFWEIGHT stores factor times 9.8100004196167 in its direction's component; two lines in one
// case fill different components, here Y and X, and Z stays 0.
TEST(LoadCases, SelfWeight) {
  LoadRun run("STAAD SPACE\nLOADING 1\nSELFWEIGHT Y -1\nSELF X 2\nFINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_EQ(run.grav(1, 2), -9.8100004196167);
  EXPECT_EQ(run.grav(1, 1), 2 * 9.8100004196167);
  EXPECT_EQ(run.grav(1, 3), 0);

  // A factor that is missing, or no number, fails: it is never read as 0.
  for (const char* bad : {"SELF Z", "SELF Z 1O"}) {
    LoadRun fail(std::string("STAAD SPACE\nLOADING 3\nSELF Y -1\n") + bad + "\nFINISH\n");
    EXPECT_NE(fail.load(), 0) << bad;
    // bad[6] is the end of "SELF Z", which picks the missing-number message, and a space in "SELF
    // Z 1O", which picks the not-a-number one.
    EXPECT_TRUE(has(fail.files.log(), std::string("\n  *** ERROR IN Stad_Load\n") +
                                          (bad[6] == 0 ? "   A number is missing" : "   Not a number: 1O") +
                                          "\n   At line      4 of the STAAD file\n"))
        << fail.files.log();
    // The failing Z line leaves case 1's Z component at 0.
    EXPECT_EQ(fail.grav(1, 3), 0) << bad;
  }

  // A line without X, Y or Z fails, whether a wrong letter stands there or the factor comes right
  // after the command.
  for (const char* bad : {"SELF Q 1", "SELFWEIGHT 1"}) {
    LoadRun fail(std::string("STAAD SPACE\nLOADING 3\n") + bad + "\nFINISH\n");
    EXPECT_NE(fail.load(), 0) << bad;
    EXPECT_TRUE(has(fail.files.log(),
                    "   No direction X, Y or Z on the SELFWEIGHT line of load case:          3\n"
                    "   At line      3 of the STAAD file\n"
                    "\n  *** ERROR IN Stad_Load"))
        << fail.files.log();
  }
}

// Each pair adds factor times the named case's loads to the open case's own: 1.2 * 10 + 1.5 * 20 =
// 42, stored as 42000; own loads 99 plus 2 * 10 from case 1 give 119000, the unknown 8 adding
// nothing; the last case repeats number 7, which resolves to the first case 7 (FX 10), giving 2 *
// 10 = 20.
TEST(RepeatLoad, CasesScaledAndAddedToTheCasesOwnLoads) {
  struct Case {
    const char* lines;
    int c;  // the case whose fx at joint 1 is checked
    double fx;
  };
  const std::vector<Case> cases = {
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.5", 2, 15000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 20\nLOAD 3\nREPEAT LOAD\n1 1.2 2 1.5", 3,
       42000},
      // The case's own loads stay, before the pair and after it.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 99\nREPEAT LOAD\n1 1.0\nJOINT LOAD\n1 FX 1",
       2, 110000},
      // Every pair adds: a second data line, a second REPEAT LOAD, with the
      // case's own lines between them.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.0\n1 3.0", 2, 40000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.0\nREPEAT LOAD\n1 3.0", 2, 40000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.0\nJOINT LOAD\n1 FX 2\nREPEAT LOAD\n1 3.0",
       2, 42000},
      // A pair that finds no case adds nothing; the next one adds.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 99\nREPEAT LOAD\n8 1.0\nREPEAT LOAD\n1 2.0",
       2, 119000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 99\nREPEAT LOAD\n8 1.0 1 2.0", 2, 119000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 20\nLOAD 3\nJOINT LOAD\n1 FX 99\n"
       "REPEAT LOAD\n8 1.0 2 1.0 1 1.0",
       3, 129000},
      // Case numbers, not internal numbers; the first of a repeated number.
      {"LOAD 7\nJOINT LOAD\n1 FX 10\nLOAD 7\nJOINT LOAD\n1 FX 5\nLOAD 9\nREPEAT LOAD\n7 2", 3, 20000},
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\n") + c.lines + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    EXPECT_DOUBLE_EQ(run.con(c.c, 1, 1), c.fx) << c.lines;
  }
}

// A case number or factor that is no number, or a factor that is missing,
// fails: it is never read as 0.
TEST(RepeatLoad, ANumberThatIsNoNumberOrMissingFails) {
  struct Case {
    const char* line;
    const char* detail;
  };
  const std::vector<Case> cases = {
      {"1 1.0 1", "   A number is missing"},
      {"1", "   A number is missing"},
      {"1 1,5", "   Not a number: 1,5"},
      {"1 1.0 I 1.0", "   Not a number: I"},
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n") + c.line +
                "\nFINISH\n");
    EXPECT_NE(run.load(), 0) << c.line;
    EXPECT_TRUE(has(run.files.log(), std::string("\n  *** ERROR IN Stad_Load\n") + c.detail +
                                         "\n   At line      7 of the STAAD file\n"))
        << c.line << run.files.log();
    // Only one routine header: no second "*** ERROR IN Stad_Load" follows the "At line" text.
    EXPECT_EQ(run.files.log().find("*** ERROR IN Stad_Load\n", run.files.log().find("At line") ), std::string::npos)
        << "one header only\n" << run.files.log();
  }
}

// Case 3 is case 2 plus twice case 1: self weight 2 * -9.81..., member UNI 2 * -2 = -4 (stored
// -4000), pressure word 1 is 2 * 3 from case 1 and word 2 is 1 from case 2; the element's kind
// comes from case 1, the pair read last.
TEST(RepeatLoad, EveryArrayAndTheShellKind) {
  LoadRun run(
      "STAAD SPACE\nLOAD 1\nSELF Y -1\nMEMBER LOAD\n1 UNI GY -2\nELEMENT LOAD\n10 PR XL 3\n"
      "LOAD 2\nELEMENT LOAD\n10 PR GY 1\nLOAD 3\nREPEAT LOAD\n2 1.0 1 2.0\nFINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_DOUBLE_EQ(run.grav(3, 2), 2 * -9.8100004196167);
  EXPECT_DOUBLE_EQ(run.dis(3, 1, 2), -4000);
  EXPECT_DOUBLE_EQ(run.sur(3, 3, 1), 6000);
  EXPECT_DOUBLE_EQ(run.sur(3, 3, 2), 1000);
  EXPECT_EQ(run.kind(3, 3), 1);  // taken from case 1, the later pair
}

// The case's own loads of every kind stay: self weight, member, element
// and joint loads, before the REPEAT LOAD and after it.
TEST(RepeatLoad, TheCasesOwnLoadsOfEveryKindStay) {
  LoadRun run(
      "STAAD SPACE\nLOAD 1\nSELF Y -1\nMEMBER LOAD\n1 UNI GY -2\nELEMENT LOAD\n10 PR GY 3\n"
      "JOINT LOAD\n1 FX 10\nLOAD 2\nSELF Y -2\nMEMBER LOAD\n1 UNI GY -1\nREPEAT LOAD\n1 1.0\n"
      "ELEMENT LOAD\n10 PR GY 1\nJOINT LOAD\n1 FX 5\nFINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_DOUBLE_EQ(run.grav(2, 2), -3 * 9.8100004196167);
  EXPECT_DOUBLE_EQ(run.dis(2, 1, 2), -3000);
  EXPECT_DOUBLE_EQ(run.dis(2, 1, 5), -3000);
  EXPECT_DOUBLE_EQ(run.sur(2, 3, 2), 4000);
  EXPECT_DOUBLE_EQ(run.con(2, 1, 1), 15000);
}

// Case 1 repeats case 2, which comes later in the file, and case 8, which does not exist; each
// pair draws its own warning and joint 1 of case 1 stays 0.
TEST(RepeatLoad, AMissingOrLaterReferenceWarnsPerPair) {
  LoadRun run("STAAD SPACE\nLOAD 1\nREPEAT LOAD\n2 1.0 8 1.0\nLOAD 2\nJOINT LOAD\n1 FX 1\nFINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  const std::string warn1 = " *** Warning for Repeat load case      1\n     Reference loadcase      2 is missing or unknown";
  const std::string warn2 = " *** Warning for Repeat load case      1\n     Reference loadcase      8 is missing or unknown";
  EXPECT_TRUE(has(run.files.log(), warn1)) << run.files.log();
  EXPECT_TRUE(has(run.files.log(), warn2));
  EXPECT_EQ(run.con(1, 1, 1), 0);
}

TEST(LoadLines, CommandsAndLinesThatLoadNothing) {
  struct Case {
    const char* lines;
    const char* warning;
    double fx;  // case 1, joint 1
  };
  // After UNIT, data lines count for no command; a group-led line under MEMBER LOAD or JOINT LOAD
  // loads nothing while its block reads on; a group line with no command above it is reported as
  // an unknown command; a LOAD R1 block ignores its lines up to the next case; a LOAD COMBINATION
  // block warns nothing.
  const std::vector<Case> cases = {
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nPERFORM ANALYSIS",
       " *** Warning:  PERFORM    Load NOT implemented\n   At line      5 of the STAAD file",
       10000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nUNIT METER KN\n1 FX 10\n1 FX 10",
       " *** Warning:  data lines from line      6 on skipped: no load command above them", 10000},
      // A load line led by a group loads nothing; its block reads on.
      {"LOAD 1\nMEMBER LOAD\n_BEAMS UNI GY -5\n1 UNI GY -5",
       " *** Warning:  load line      4 loads nothing: it names the group _BEAMS", 0},
      {"LOAD 1\nJOINT LOAD\n_BASE FX 5\n1 FX 10",
       " *** Warning:  load line      4 loads nothing: it names the group _BASE", 10000},
      {"LOAD 1\n_BEAMS UNI GY -5\n1 UNI GY -5",
       " *** Warning:  _BEAMS     Load NOT implemented\n   At line      3 of the STAAD file", 0},
      {"LOAD R1 LOADTYPE Dead\nSELFWEIGHT Y -1\nJOINT LOAD\n1 FX 10\nFLOOR LOAD\nFLOAD 1 GY\nLOAD 1",
       " *** Warning:  load lines from line      3 on ignored: no load case open", 0},
      {"LOAD R1 LOADTYPE Dead\nSELFWEIGHT Y -1\nJOINT LOAD\n1 FX 10\nLOAD 1",
       " *** Warning:  load lines from line      5 on ignored", 0},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD COMBINATION 5\n1 1.0\nLOAD 2", "", 10000},
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\n") + c.lines + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    EXPECT_DOUBLE_EQ(run.con(1, 1, 1), c.fx) << c.lines;
    // No case may let self weight reach case 1, not even the SELFWEIGHT under LOAD R1.
    EXPECT_EQ(run.grav(1, 2), 0) << c.lines;
    const std::string console = run.files.console(), log = run.files.log();
    // An empty warning means the case must draw no skipped or ignored message at all.
    if (*c.warning != '\0') {
      EXPECT_TRUE(has(console, c.warning)) << c.lines << "\n" << console;
      EXPECT_TRUE(has(log, c.warning)) << c.lines << "\n" << log;
    } else {
      EXPECT_FALSE(has(log, "skipped") || has(log, "ignored")) << c.lines << "\n" << log;
    }
  }
  // The loads of a reference block stay out of every case.
  LoadRun ref("STAAD SPACE\nLOAD R1\nJOINT LOAD\n1 FX 10\n2 FX 10\nLOAD 1\nFINISH\n");
  EXPECT_EQ(ref.load(), 0);
  // Both joints loaded under LOAD R1 hold 0 in case 1.
  for (int n = 1; n <= ref.NNP(); ++n) EXPECT_EQ(ref.con(1, n, 1), 0);
}

TEST(LoadLines, TheMemberLinesAfterALineLedByAGroupAreRead) {
  for (const char* lines : {"_BEAMS UNI GY -5\n1 UNI GY -5", "_BEAMS UNI GY -5; 1 UNI GY -5"}) {
    LoadRun run(std::string("STAAD SPACE\nLOAD 1\nMEMBER LOAD\n") + lines + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << lines << run.files.log();
    // Words 2 and 5 of member 1 both hold -5000, so the line after the group line is read, on a
    // new line or after ;.
    EXPECT_DOUBLE_EQ(run.dis(1, 1, 2), -5000) << lines;
    EXPECT_DOUBLE_EQ(run.dis(1, 1, 5), -5000) << lines;
  }
}

TEST(LoadLines, EachRecordIsALineOfItsOwn) {
  struct Case {
    const char* lines;
    int cases;
    double fx1, fx2;  // the last case, joints 1 and 2
    double uni, gx;   // member 1 of the last case: DISLOA words 2 and 1 at end 1
  };
  // In the third case the trailing ; and the two headers give two cases, the last holding only FX
  // 2 at joint 2; the empty record between ;; loads nothing.
  const std::vector<Case> cases = {
      {"LOAD 1\nMEMBER LOAD\n1 UNI GY -5; 1 UNI GX 2", 1, 0, 0, -5000, 2000},
      {"LOAD 1; JOINT LOAD; 1 FX 10; 2 FX 5", 1, 10000, 5000, 0, 0},
      {"LOAD 1 A; JOINT LOAD; 1 FX 1; LOAD 2 B; JOINT LOAD; 2 FX 2;", 2, 0, 2000, 0, 0},
      {"LOAD 1\nJOINT LOAD\n1 FX 1;; 2 FX 3", 1, 1000, 3000, 0, 0},
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\n") + c.lines + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    ASSERT_EQ(run.cases(), c.cases) << c.lines;
    EXPECT_DOUBLE_EQ(run.con(c.cases, 1, 1), c.fx1) << c.lines;
    EXPECT_DOUBLE_EQ(run.con(c.cases, 2, 1), c.fx2) << c.lines;
    EXPECT_DOUBLE_EQ(run.dis(c.cases, 1, 2), c.uni) << c.lines;
    EXPECT_DOUBLE_EQ(run.dis(c.cases, 1, 1), c.gx) << c.lines;
    const std::string log = run.files.log();
    EXPECT_FALSE(has(log, "skipped") || has(log, "ignored") || has(log, "loads nothing")) << c.lines << log;
  }
}

// Of 1200 LOADING lines only 1000 cases are kept, the 1000th numbered 1000, and the first one left
// out draws a warning.
TEST(LoadRoom, AboveTheLimitTheFirstThousandCasesAreDecoded) {
  std::string many = "STAAD SPACE\n";
  for (int k = 1; k <= 1200; ++k) many += "LOADING " + std::to_string(k) + "\n";
  LoadRun run(many + "FINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_EQ(run.cases(), 1000);
  EXPECT_EQ(run.number(1000), 1000);
  EXPECT_TRUE(has(run.files.log(), " *** Warning:  no room for load case      1001: room for 1000 cases"))
      << run.files.log();
}

TEST(LoadRoom, EveryCaseOfTheFileHasRoomOrTheRunFails) {
  // Words of one case for 5 joints and 3 elements: 12 * 5 + 25 * 3 + 87;
  // before the cases, 3 words a joint or element and the reserve.
  const int perCase = 12 * 5 + 25 * 3 + 87;
  // 3 * 8 = 24 words for five joints and three elements plus a 100000-word reserve, 100024 in all;
  // three cases then need 100690.
  const int before = 3 * 8 + 100000;
  std::string many = "STAAD SPACE\n";
  for (int k = 1; k <= 1200; ++k) many += "LOADING " + std::to_string(k) + "\n";
  const std::string three = "STAAD SPACE\nLOAD 1\nLOAD 2\nLOAD 3\nJOINT LOAD\n1 FX 1\nFINISH\n";
  struct Case {
    const std::string* text;
    int needed;  // words
    int free;    // words the store has
  };
  // Exactly enough words fits; one word short fails the whole file rather than decoding two cases;
  // 1000 words, short even of the reserve, fails the same way; the 1200-case file needs room for
  // the 1000 it keeps.
  const std::vector<Case> cases = {
      {&three, before + 3 * perCase, before + 3 * perCase},
      {&three, before + 3 * perCase, before + 3 * perCase - 1},  // room for two cases
      {&three, before + 3 * perCase, before},                    // room for none
      {&three, before + 3 * perCase, 1000},                      // not even the reserve
      {&many, before + 1000 * perCase, before + 1000 * perCase - 1},
  };
  for (const Case& c : cases) {
    LoadRun run(*c.text);
    run.leaveFree(c.free - 8);
    // The store must report exactly c.free words before the reader runs, or the thresholds below
    // would not be the ones tested.
    ASSERT_EQ(ARSPAC(run.store.IW()), c.free);
    const bool fits = c.free >= c.needed;
    // The return is 0 when the cases fit and -1 otherwise.
    EXPECT_EQ(run.load(), fits ? 0 : -1) << c.free << run.files.log();
    const std::string log = run.files.log();
    if (fits) {
      EXPECT_EQ(run.cases(), 3);
      EXPECT_DOUBLE_EQ(run.con(3, 1, 1), 1000);
      continue;
    }
    std::string room;
    // Both numbers are written right-aligned in twelve columns, the layout the reader's message
    // must match.
    formatRecord(room, R"("   The work array is too small; words needed:" I12 ", words free:" I12)",
                 std::initializer_list<FmtArg>{c.needed, c.free});
    EXPECT_TRUE(has(log, "\n  *** ERROR IN Stad_Load\n" + room + "\n"
                         "   A larger size argument (millions of words) gives more\n"))
        << c.free << log;
    // A run without room writes no decoded count and no per-case room warning: it fails before any
    // case is decoded.
    EXPECT_FALSE(has(log, "Decoded")) << log;
    EXPECT_FALSE(has(log, "no room for load case")) << log;
  }

  // Not decoded: no case is held, so there is nothing to make room for.
  LoadRun none(three);
  none.leaveFree(1000);
  EXPECT_EQ(none.load(false), 0) << none.files.log();
  EXPECT_EQ(none.cases(), 0);
  EXPECT_EQ(none.files.log(), "");

  // A file with load lines but no LOAD line yields zero cases and a log of just the count and the
  // summary heading.
  LoadRun noLoads("STAAD SPACE\nJOINT LOAD\n1 FX 1\nFINISH\n");
  EXPECT_EQ(noLoads.load(), 0);
  EXPECT_EQ(noLoads.cases(), 0);
  EXPECT_EQ(noLoads.files.log(),
            "\n         0 Load_Case(s) Decoded    \n\n\n\n Floor Load Summary \n");
}

TEST(LoadRoom, AnIdListHoldsWhatTheLineExpandsTo) {
  // Four IDs on a model of two joints and one member.
  LoadRun twice("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 2 1 2 FX 10\nFINISH\n",
                {{1, 0, 0, 0}, {2, 4, 0, 0}}, {{1, {1, 2}}});
  EXPECT_EQ(twice.load(), 0) << twice.files.log();
  // Repeated IDs each add: joints 1 and 2 each take FX 10 twice, 20 in all, stored as 20000.
  EXPECT_DOUBLE_EQ(twice.con(1, 1, 1), 20000);
  EXPECT_DOUBLE_EQ(twice.con(1, 2, 1), 20000);

  // Joints that do not exist keep their own message.
  LoadRun missing("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 TO 9 FX 1\nFINISH\n");
  EXPECT_NE(missing.load(), 0);
  // On five joints, 6 is the first ID of 1 TO 9 that does not exist.
  EXPECT_TRUE(has(missing.files.log(), "   Nonexistent Joint ID       :          6\n"))
      << missing.files.log();

  // A list the work array has no room for.
  LoadRun huge("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 TO 100000000 FX 1\nFINISH\n");
  EXPECT_NE(huge.load(), 0);
  // The range needs 100000000 list words, beyond the 4000000-word store, and fails with the
  // work-array message.
  EXPECT_TRUE(has(huge.files.log(), "  *** ERROR IN Stad_Load\n   The work array is too small; words needed:   100000000"))
      << huge.files.log();
}

// The header is echoed before each factor line under it, padded to 80 characters with its first
// four dropped behind "'   ". Pairs are echoed with three decimals; the lone 3 without a factor is
// not echoed, PERFORM ANALYSIS is passed over, and a header with no number gives CombLoad 0.
TEST(LoadComb, TheQuotedHeaderBeforeEveryFactorLine) {
  const std::string text =
      "STAAD SPACE\nLOAD 1\nLOAD 2\nload combination 101 Dead + Live\n1 1.2 2 1.6 3\n2 0.5\n"
      "PERFORM ANALYSIS\nLOAD COMB 102\n1 1.0\nLOAD COMB\n2 -1\nFINISH\n";
  // The header as typed, 80 characters, its first four replaced.
  auto quoted = [](std::string header) {
    header.resize(80, ' ');
    return "\n'   " + header.substr(4) + "\n";
  };
  const std::string expected = quoted("load combination 101 Dead + Live") +
                               " CombLoad     101\n"
                               "                1       1.200\n"
                               "                2       1.600\n" +
                               quoted("load combination 101 Dead + Live") +
                               " CombLoad     101\n"
                               "                2       0.500\n" +
                               quoted("LOAD COMB 102") +
                               " CombLoad     102\n"
                               "                1       1.000\n" +
                               quoted("LOAD COMB") +
                               " CombLoad       0\n"
                               "                2      -1.000\n";
  // The echo is the same whether loads are decoded or not.
  for (bool decode : {true, false}) {
    LoadRun run(text);
    EXPECT_EQ(run.lcomb(decode), 0);
    EXPECT_EQ(run.files.log(), expected);
  }
}

TEST(LoadComb, EachFactorRecordIsALineOfItsOwn) {
  // "1 1.2; 2 0.5" splits into two records, and the header is echoed before each one.
  LoadRun run("STAAD SPACE\nLOAD 1\nLOAD 2\nLOAD COMB 5\n1 1.2; 2 0.5\nFINISH\n");
  EXPECT_EQ(run.lcomb(), 0);
  std::string header = "LOAD COMB 5";
  header.resize(80, ' ');
  const std::string quoted = "\n'   " + header.substr(4) + "\n CombLoad       5\n";
  EXPECT_EQ(run.files.log(), quoted + "                1       1.200\n" + quoted +
                                 "                2       0.500\n");
}

}  // namespace
}  // namespace kelvorn
