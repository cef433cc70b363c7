// What a load line holds and the load reader does not take is told, naming
// the token and the line: a word or a number where a joint load's degree of
// freedom belongs, a load line led by a group name (the lines of its block
// after it are still read), a LOAD COMBINATION pair that is not two numbers.
// A command the load reader does not implement and a case it has no room
// for name their line too.  Each row is a small model that completes, with
// the exact lines of kelvorn.out it must give.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of the harness with a section and supports, and case 1 open
// (lines 1 to 11); LOADS from line 12.
std::string frameLoaded(std::string_view loads) {
  std::string s(kFrameJoints);
  s += kFrameMembers;
  s += "MEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3\nSUPPORTS\n1 4 FIXED\nLOAD 1\n";
  s += loads;
  s += "\nFINISH\n";
  return s;
}

// The end of the load reader's log when nothing follows the lines above it.
const std::string kDecoded = "         1 Load_Case(s) Decoded    ";

TEST(LoadWords, WhatStandsWhereAJointLoadDegreeOfFreedomBelongsIsNamed) {
  const std::string word = " *** Warning:  joint-load word ";
  const std::string pair = " is no degree of freedom FX, FY, FZ, MX, MY or MZ: it and its value are not read";
  const std::string alone = " is no degree of freedom FX, FY, FZ, MX, MY or MZ: it is not read";
  const std::vector<LogCase> cases = {
      {"a word with its value", frameLoaded("JOINT LOAD\n3 FX 10 FQ 5 FY 3"), 0,
       {word + "FQ" + pair, atLine(13), "", kDecoded}},
      {"a word whose value is no number", frameLoaded("JOINT LOAD\n3 FX 10 FQ 1O FY 3"), 0,
       {word + "FQ" + pair, atLine(13), "", kDecoded}},
      {"a word before the next degree of freedom", frameLoaded("JOINT LOAD\n3 FX 10 FQ FY 3"), 0,
       {word + "FQ" + alone, atLine(13), "", kDecoded}},
      {"a word at the end of the line", frameLoaded("JOINT LOAD\n3 FX 10 FQ"), 0,
       {word + "FQ" + alone, atLine(13), "", kDecoded}},
      {"a word longer than its slot, named whole", frameLoaded("JOINT LOAD\n3 FX 10 FQUICKLYTYPEDTWICE 5"), 0,
       {word + "FQUICKLYTYPEDTWICE" + pair, atLine(13), "", kDecoded}},
      {"a number", frameLoaded("JOINT LOAD\n3 FX 10 5 FY 3"), 0,
       {" *** Warning:  joint-load number  5.00000E+00 stands where FX, FY, FZ, MX, MY or MZ belongs: it is not read",
        atLine(13), "", kDecoded}},
      {"two on one line, each named", frameLoaded("JOINT LOAD\n2 FX 1\n3 FX 1 FQ 5 MZ 2 -7.5"), 0,
       {word + "FQ" + pair, atLine(14),
        " *** Warning:  joint-load number -7.50000E+00 stands where FX, FY, FZ, MX, MY or MZ belongs: it is not read",
        atLine(14), "", kDecoded}},
  };
  expectLogs(cases, "load_words");
}

TEST(LoadWords, ALoadLineLedByAGroupIsNamedAndItsBlockReadOn) {
  auto group = [](int line, std::string_view name) {
    std::string number = std::to_string(line);
    number.insert(0, 7 - number.size(), ' ');
    return " *** Warning:  load line" + number + " loads nothing: it names the group " + std::string(name) +
           ", and load lines are read by number only";
  };
  const std::vector<LogCase> cases = {
      {"a member-load line", frameLoaded("MEMBER LOAD\n1 UNI GY -5\n_COLS UNI GX 2\n2 UNI GY -5"), 0,
       {group(14, "_COLS"), "", kDecoded}},
      {"a joint-load line", frameLoaded("JOINT LOAD\n_BASE FX 10\n3 FX 10"), 0, {group(13, "_BASE"), "", kDecoded}},
      {"an element-load line", frameLoaded("ELEMENT LOAD\n_SLAB PR GY -2"), 0,
       {group(13, "_SLAB"), "", kDecoded}},
      {"a record behind ';'", frameLoaded("MEMBER LOAD\n1 UNI GY -5; _COLS UNI GX 2; 2 UNI GY -5"), 0,
       {group(13, "_COLS"), "", kDecoded}},
      {"outside a load block it is a command", frameLoaded("_COLS UNI GX 2"), 0,
       {" *** Warning:  _COLS      Load NOT implemented", atLine(12), "", kDecoded}},
  };
  expectLogs(cases, "load_words");
}

TEST(LoadWords, ACommandOrACaseTheLoadReaderDoesNotReadNamesItsLine) {
  std::string many;
  for (int k = 2; k <= 1001; ++k) many += "LOAD " + std::to_string(k) + "\n";
  const std::vector<LogCase> cases = {
      {"a command that is no load command", frameLoaded("JOINT LOAD\n3 FX 10\nPERFORM ANALYSIS"), 0,
       {" *** Warning:  PERFORM    Load NOT implemented", atLine(14), "", kDecoded}},
      {"a word that is no command", frameLoaded("JOINT LOAD\n3 FX 10\nJOINTLOAD\n2 FX 10"), 0,
       {" *** Warning:  JOINTLOAD  Load NOT implemented", atLine(14),
        " *** Warning:  data lines from line     15 on skipped: no load command above them"}},
      {"a case beyond the limit", frameLoaded(many + "JOINT LOAD\n3 FX 10"), 0,
       {" *** Warning:  no room for load case      1001: room for 1000 cases; decoding ends here",
        atLine(1011)}},
  };
  expectLogs(cases, "load_words");
}

// The header as typed, 80 characters, its first four replaced.
std::string quoted(std::string header) {
  header.resize(80, ' ');
  return "'   " + header.substr(4);
}

TEST(LoadWords, ACombinationPairThatIsNotTwoNumbersIsNamedAndNotEchoed) {
  const std::string factor = " *** Warning:  LOAD COMBINATION factor ";
  const std::string caseNo = " *** Warning:  LOAD COMBINATION case number ";
  const std::string notEchoed = " is not a number: the pair is not echoed";
  const std::vector<LogCase> cases = {
      {"a letter O for a zero", frameLoaded("JOINT LOAD\n3 FX 10\nLOAD COMBINATION 10 ULS\n1 1.0 2 1.O"), 0,
       {quoted("LOAD COMBINATION 10 ULS"), " CombLoad      10", "                1       1.000",
        factor + "1.O" + notEchoed, atLine(15)}},
      {"a word, then a pair that is read", frameLoaded("JOINT LOAD\n3 FX 10\nLOAD COMB 10\n2 HALF 1 1.5"), 0,
       {quoted("LOAD COMB 10"), " CombLoad      10", factor + "HALF" + notEchoed, atLine(15),
        "                1       1.500"}},
      {"a case number", frameLoaded("JOINT LOAD\n3 FX 10\nLOAD COMB 10\n1 1.0 DEAD 1.5"), 0,
       {quoted("LOAD COMB 10"), " CombLoad      10", "                1       1.000",
        caseNo + "DEAD" + notEchoed, atLine(15)}},
      {"both of a pair, a long token named whole",
       frameLoaded("JOINT LOAD\n3 FX 10\nLOAD COMB 10\n1 1.0 X ONEANDAHALFTIMESIT"), 0,
       {"                1       1.000", caseNo + "X" + notEchoed, atLine(15),
        factor + "ONEANDAHALFTIMESIT" + notEchoed, atLine(15)}},
  };
  expectLogs(cases, "load_words");
}

}  // namespace
}  // namespace kelvorn::e2e
