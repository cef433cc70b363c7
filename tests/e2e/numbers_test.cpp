// A number must read as a number: a token that does not (a letter O typed
// for a zero, a decimal comma), or nothing where a value is needed, fails
// the run naming the token and its line, of the STAAD file or of a table
// file; words the readers read there stay as they are.  Table-file rows
// continued past their end are told.  Each row is a small model run by the
// real binary; its log must hold the row's lines, in order and side by side.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// "   At line N of the STAAD file", N in seven columns.
std::string atFileLine(int n) {
  const std::string s = std::to_string(n);
  return "   At line" + std::string(7 - s.size(), ' ') + s + " of the table file T.TXT";
}

// A frame of four joints (JOINTS stands on line 4) and three members on
// line 6; PROPS on line 8, the material block from line 9 (E on line 11),
// CONSTANTS on line 15 and BETA on line 17.
constexpr std::string_view kJoints = "1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0";
constexpr std::string_view kProps = "1 TO 3 PRIS YD 0.3 ZD 0.3";
constexpr std::string_view kE = "E 2.05E8";

std::string frame(std::string_view joints = kJoints, std::string_view props = kProps,
                  std::string_view e = kE, std::string_view beta = "BETA 90 MEMB 1") {
  std::string s = "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n";
  s.append(joints).append("\nMEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\nMEMBER PROPERTY\n");
  s.append(props).append("\nDEFINE MATERIAL START\nISOTROPIC STEEL\n");
  s.append(e).append("\nPOISSON 0.3\nDENSITY 76.8195\nEND DEFINE MATERIAL\nCONSTANTS\n");
  s.append("MATERIAL STEEL ALL\n").append(beta).append("\nSUPPORTS\n1 4 FIXED\nFINISH\n");
  return s;
}

std::vector<std::string> refused(std::string_view routine, std::string_view token, int line) {
  return {"", "  *** ERROR IN " + std::string(routine),
          token.empty() ? std::string("   A number is missing") : "   Not a number: " + std::string(token),
          atLine(line)};
}

TEST(Numbers, ATokenThatDoesNotReadAsANumberFailsNamingItAndTheLine) {
  const std::string longE = "E " + std::string(130, ' ') + "2.05E8";
  const LogCase cases[] = {
      {"the frame as it stands", frame(), 0, {}},
      {"a letter O in a coordinate", frame("1 0 0 0; 2 4.O 0 0; 3 4 3 0; 4 4 0 0"), 1,
       refused("STAD_NODE", "4.O", 4)},
      {"a word for a joint number of a record", frame("1 0 0 0; 2 0 3 0; X 4 3 0; 4 4 0 0"), 1,
       refused("STAD_NODE", "X", 4)},
      {"a letter O in a REPEAT's value", frame("1 0 0 0; 2 0 3 0\nREPEAT 1 4 O 0"), 1,
       refused("STAD_NODE", "O", 5)},
      {"a letter O in E", frame(kJoints, kProps, "E 2.O5E8"), 1, refused("STAD_MAT", "2.O5E8", 11)},
      {"an expression that does not evaluate", frame(kJoints, kProps, "E 2.05E8*"), 1,
       refused("STAD_MAT", "2.05E8*", 11)},
      {"E with no number", frame(kJoints, kProps, "E"), 1, refused("STAD_MAT", "", 11)},
      {"E whose value stands past the line's last column", frame(kJoints, kProps, longE), 1,
       refused("STAD_MAT", "", 11)},
      {"a letter O in DAMP", frame(kJoints, kProps, "E 2.05E8\nDAMP O.05"), 1,
       refused("STAD_MAT", "O.05", 12)},
      {"a name for E, DAMP and G stays one",
       frame(kJoints, kProps, "E STEEL\nDAMP 0.05\nG 8E7\nALPHA CONCRETE"), 0, {}},
      {"a letter O in BETA", frame(kJoints, kProps, kE, "BETA 9O MEMB 1"), 1,
       refused("STAD_LOCO", "9O", 17)},
      {"BETA ANGLE stays a word", frame(kJoints, kProps, kE, "BETA ANGLE MEMB 1"), 0, {}},
      {"a letter O in PRIS", frame(kJoints, "1 TO 3 PRIS YD 0.3 ZD 0.2O"), 1,
       refused("Stad_MembProf", "0.2O", 8)},
      {"PRIS AX without its number", frame(kJoints, "1 TO 3 PRIS AX"), 1,
       refused("Stad_MembProf", "", 8)},
      {"a letter O in TAPERED", frame(kJoints, "1 TO 3 TAPERED 0.5 0.01 0.4 O.2 0.02"), 1,
       refused("Stad_MembProf", "O.2", 8)},
      {"a word for a TUB wall", frame(kJoints, "1 TO 3 TABLE ST TUB TH X WT 0.2 DT 0.3"), 1,
       refused("Stad_MembProf", "X", 8)},
      {"a letter O in a PIP diameter", frame(kJoints, "1 TO 3 TABLE ST PIP OD 0.3 ID 0.2O"), 1,
       refused("Stad_MembProf", "0.2O", 8)},
      {"a letter O in a plate's THICKNESS",
       "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 1 0 0; 3 1 1 0; 4 0 1 0\n"
       "ELEMENT INCIDENCES\n1 1 2 3 4\nELEMENT PROPERTY\n1 THICKNESS 0.2O\nFINISH\n",
       1, refused("Stad_Gt_ElmThick", "0.2O", 8)},
  };
  expectLogs(cases, "numbers");
}

// Members 1 and 2 take section W1 of table 1: in the STAAD file (TABLE on
// line 8, the row on line 11), or in t.txt named on line 8.
std::string sections(std::string_view table) {
  std::string s = "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0\n"
                  "MEMBER INCIDENCES\n1 1 2; 2 2 3\nSTART USER TABLE\n";
  s.append(table).append("\nEND\nMEMBER PROPERTY\n1 2 UPTABLE 1 W1\nFINISH\n");
  return s;
}

TEST(Numbers, UserTableRowsHoldNumbersOnly) {
  auto fileRefused = [](const std::string& detail, int line) {
    return std::vector<std::string>{"  *** ERROR IN Stad_Uptab_01 ***", detail, atFileLine(line), "",
                                    "  *** ERROR IN STAD_UPTABLE"};
  };
  const std::string row = "7.65 12.22 0.23 6.49 0.38";
  const std::string file = "TABLE 1 T.TXT";
  const LogCase cases[] = {
      {"a letter O in a row of the STAAD file",
       sections("TABLE 1\nWIDE FLANGE\nW1\n7.65 12.22 0.23 6.4O 0.38"), 1,
       refused("STAD_UPTABLE", "6.4O", 11)},
      {"a letter O in a row of a table file", sections(file), 1,
       fileRefused("   A number that does not read  : 0.0O01", 3),
       {{"t.txt", "WIDE\nW1\n7.65 0.0O01 0.23 6.49 0.38\n"}}},
      {"a decimal comma in a row of a table file", sections(file), 1,
       fileRefused("   A number that does not read  : 7,65", 3),
       {{"t.txt", "WIDE\nW1\n7,65 12,22 0,23 6,49 0,38\n"}}},
      {"a row continued onto a name line", sections(file), 1,
       fileRefused("   A row continued with \" -\" goes on to a line that is no data: W2", 4),
       {{"t.txt", "WIDE\nW1\n7.65 12.22 -\nW2\n" + row + "\n"}}},
      {"a row continued into the end of the file", sections(file), 0,
       {" *** Warning:  a row continued with \" -\" meets the end of the file; the numbers it "
        "does not give are 0",
        atFileLine(3)},
       {{"t.txt", "WIDE\nW1\n7.65 12.22 0.23 -\n* the end\n"}}},
      {"a row continued onto the next line", sections(file), 0,
       {"  *** Warning:       2 elements without material, first:         1"},
       {{"t.txt", "WIDE\nW1\n7.65 12.22 -\n* between\n0.23 6.49 0.38\n"}}},
  };
  expectLogs(cases, "numbers");
}

}  // namespace
}  // namespace kelvorn::e2e
