// The load reader: cases and titles, modes and headers, SELFWEIGHT, REPEAT
// LOAD, the lines that load nothing, the room for cases, the summaries; and
// the echo of the load combinations.
#include "staad/load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/staad/load_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::LoadRun;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(LoadCases, TitlesFromTheItemsOfTheLoadingLine) {
  struct Case {
    const char* line;
    const char* title;
  };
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

TEST(LoadCases, SelfWeight) {
  LoadRun run("STAAD SPACE\nLOADING 1\nSELFWEIGHT Y -1\nSELF X 2\nSELF Z\nFINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_EQ(run.grav(1, 2), -9.8100004196167);
  EXPECT_EQ(run.grav(1, 1), 2 * 9.8100004196167);
  EXPECT_EQ(run.grav(1, 3), 0);  // no factor reads as 0

  for (const char* bad : {"SELF Q 1", "SELFWEIGHT 1"}) {
    LoadRun fail(std::string("STAAD SPACE\nLOADING 3\n") + bad + "\nFINISH\n");
    EXPECT_NE(fail.load(), 0) << bad;
    EXPECT_TRUE(has(fail.files.log(),
                    "   No direction X, Y or Z on the SELFWEIGHT line of load case:          3\n"
                    "\n  *** ERROR IN Stad_Load"))
        << fail.files.log();
  }
}

TEST(RepeatLoad, CasesScaledReplacedAndSummed) {
  struct Case {
    const char* lines;
    int c;  // the case whose fx at joint 1 is checked
    double fx;
  };
  const std::vector<Case> cases = {
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.5", 2, 15000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 20\nLOAD 3\nREPEAT LOAD\n1 1.2 2 1.5", 3,
       42000},
      // REPEAT replaces what was there; lines after it add to the copy.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nJOINT LOAD\n1 FX 99\nREPEAT LOAD\n1 1.0\nJOINT LOAD\n1 FX 1",
       2, 11000},
      // A second data line replaces again.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.0\n1 3.0", 2, 30000},
      // A lone last item has the factor 0.
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1 1.0 1", 2, 10000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nLOAD 2\nREPEAT LOAD\n1", 2, 0},
      // Case numbers, not internal numbers; the first of a repeated number.
      {"LOAD 7\nJOINT LOAD\n1 FX 10\nLOAD 7\nJOINT LOAD\n1 FX 5\nLOAD 9\nREPEAT LOAD\n7 2", 3, 20000},
  };
  for (const Case& c : cases) {
    LoadRun run(std::string("STAAD SPACE\n") + c.lines + "\nFINISH\n");
    EXPECT_EQ(run.load(), 0) << c.lines << run.files.log();
    EXPECT_DOUBLE_EQ(run.con(c.c, 1, 1), c.fx) << c.lines;
  }
}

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
  const std::vector<Case> cases = {
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nPERFORM ANALYSIS", " *** Warning:  PERFORM    Load NOT implemented",
       10000},
      {"LOAD 1\nJOINT LOAD\n1 FX 10\nUNIT METER KN\n1 FX 10\n1 FX 10",
       " *** Warning:  data lines from line      6 on skipped: no load command above them", 10000},
      {"LOAD 1\nMEMBER LOAD\n_BEAMS UNI GY -5\n1 UNI GY -5",
       " *** Warning:  _BEAMS     Load NOT implemented", 0},
      {"LOAD 1\nMEMBER LOAD\n_BEAMS UNI GY -5\n1 UNI GY -5",
       " *** Warning:  data lines from line      5 on skipped", 0},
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
    EXPECT_EQ(run.grav(1, 2), 0) << c.lines;
    const std::string console = run.files.console(), log = run.files.log();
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
  for (int n = 1; n <= ref.NNP(); ++n) EXPECT_EQ(ref.con(1, n, 1), 0);
}

TEST(LoadRoom, CasesTheStoreHasRoomFor) {
  std::string many = "STAAD SPACE\n";
  for (int k = 1; k <= 1200; ++k) many += "LOADING " + std::to_string(k) + "\n";
  LoadRun run(many + "FINISH\n");
  EXPECT_EQ(run.load(), 0) << run.files.log();
  EXPECT_EQ(run.cases(), 1000);
  EXPECT_EQ(run.number(1000), 1000);
  EXPECT_TRUE(has(run.files.log(), " *** Warning:  no room for load case      1001: room for 1000 cases"))
      << run.files.log();

  // Words of one case for 5 joints and 3 elements: 12 * 5 + 25 * 3 + 87.
  const int perCase = 12 * 5 + 25 * 3 + 87;
  const std::string three = "STAAD SPACE\nLOAD 1\nLOAD 2\nLOAD 3\nJOINT LOAD\n1 FX 1\nFINISH\n";
  LoadRun two(three);
  two.leaveFree(3 * 8 + 100000 + 2 * perCase + 10);
  EXPECT_EQ(two.load(), 0) << two.files.log();
  EXPECT_EQ(two.cases(), 2);
  EXPECT_TRUE(has(two.files.log(), "no room for load case         3"));

  LoadRun none(three);
  none.leaveFree(1000);
  EXPECT_EQ(none.load(false), 0) << none.files.log();
  EXPECT_EQ(none.cases(), 0);
  EXPECT_EQ(none.files.log(), "");
  LoadRun noneDecoded(three);
  noneDecoded.leaveFree(1000);
  EXPECT_EQ(noneDecoded.load(true), 0) << noneDecoded.files.log();
  EXPECT_EQ(noneDecoded.cases(), 0);

  LoadRun noLoads("STAAD SPACE\nJOINT LOAD\n1 FX 1\nFINISH\n");
  EXPECT_EQ(noLoads.load(), 0);
  EXPECT_EQ(noLoads.cases(), 0);
  EXPECT_EQ(noLoads.files.log(),
            "\n         0 Load_Case(s) Decoded    \n\n\n\n Floor Load Summary \n");
}

TEST(LoadRoom, AnIdListBeyondItsAreaFails) {
  // 5 joints and 3 elements: room for 8 IDs.
  LoadRun run("STAAD SPACE\nLOAD 1\nJOINT LOAD\n1 TO 9 FX 1\nFINISH\n");
  EXPECT_NE(run.load(), 0);
  EXPECT_TRUE(has(run.files.log(), "   More IDs than the list holds :          8")) << run.files.log();
}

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
  for (bool decode : {true, false}) {
    LoadRun run(text);
    EXPECT_EQ(run.lcomb(decode), 0);
    EXPECT_EQ(run.files.log(), expected);
  }
}

}  // namespace
}  // namespace kelvorn
