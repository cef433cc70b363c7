// Names longer than the characters a key keeps, and table files that do
// not read: each small model runs the real binary, and its log must hold
// the lines of the row, in order and side by side.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// Three joints and two members; BODY stands from line 7 on.
std::string modelWith(std::string_view body) {
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3\n";
  s += body;
  // BODY need not end in a newline: FINISH is put on a line of its own after it.
  s += "\nFINISH\n";
  return s;
}

// The caller gives the cut name itself; nothing here takes 16 characters, so CUT must match what
// the binary keeps, e.g. "_GROUP_NAME_LONG_A" (18 characters) and "_GROUP_NAME_LONG".
std::string cutLine(std::string_view kind, std::string_view whole, std::string_view cut) {
  return " *** Warning:  " + std::string(kind) + " name " + std::string(whole) +
         " cut to its first 16 characters: " + std::string(cut);
}

// Unlike cutLine, this line carries no warning prefix and is indented three spaces; the rows
// expect it after an error header or a cut warning.
std::string clashLine(std::string_view kind, std::string_view first, std::string_view second) {
  return "   " + std::string(kind) + " names " + std::string(first) + " and " + std::string(second) +
         " are one name in their first 16 characters";
}

// "   At line N" with N in seven columns.
std::string atLineNo(int n) {
  const std::string s = std::to_string(n);
  // For n = 14, "14" is padded by five spaces, giving "   At line     14", the same layout as the
  // binary's own line reference.
  return "   At line" + std::string(7 - s.size(), ' ') + s;
}

// N counts lines of the table file, not of m.std.
std::string atFileLine(int n) { return atLineNo(n) + " of the table file T.TXT"; }

// Groups on lines 9 and 10 (the group lines), properties on lines 13 and 14.
std::string groupsAndProperties(std::string_view g1, std::string_view g2, std::string_view p1,
                                std::string_view p2) {
  return modelWith("START GROUP DEFINITION\nMEMBER\n" + std::string(g1) + " 1\n" + std::string(g2) +
                   " 2\nEND GROUP DEFINITION\nMEMBER PROPERTY BRITISH\n" + std::string(p1) +
                   " TABLE ST UC203X203X46\n" + std::string(p2) + " TABLE ST UC203X203X46");
}

// Both long names are 18 characters and differ only in their last one, so both cut to kKept, the
// first 16.
constexpr std::string_view kLongA = "_GROUP_NAME_LONG_A";
constexpr std::string_view kLongB = "_GROUP_NAME_LONG_B";
constexpr std::string_view kKept = "_GROUP_NAME_LONG";

TEST(LongNames, GroupNames) {
  const std::string stadElem = "  *** ERROR IN Stad_Elem";
  // A cut name alone converts (status 0); two different names that keep the same 16 characters
  // fail with clashLine, while a 16-character name defined twice is reported as a double
  // definition, not as a clash.
  const LogCase cases[] = {
      {"a long group name is cut where it is defined and where it is used",
       groupsAndProperties(kLongA, "_G2", kLongA, "_G2"),
       0,
       {cutLine("Group", kLongA, kKept), atLine(9), cutLine("Group", kLongA, kKept), atLine(13),
        ""}},
      {"two group names one after the cut",
       groupsAndProperties(kLongA, kLongB, kLongA, kLongB),
       1,
       {cutLine("Group", kLongB, kKept), atLine(10), "", "  *** ERROR IN STAD_GROUP", "",
        clashLine("Group", kLongA, kLongB), atLine(10), "", stadElem}},
      {"a group name of 16 characters defined twice is still a double",
       groupsAndProperties(kKept, kKept, kKept, "_G2"),
       1,
       {"  *** ERROR IN STAD_GROUP", "", "", "  *** Doubly defined GroupID :  _GROUP_NAME_LONG",
        atLine(10)}},
      {"a property line naming another long name of the group",
       groupsAndProperties(kLongA, "_G2", kLongB, "_G2"),
       1,
       {cutLine("Group", kLongB, kKept), atLine(13), clashLine("Group", kLongA, kLongB),
        atLine(13), "", stadElem}},
      {"a property line naming the 16 characters of a long group name",
       groupsAndProperties(kLongA, "_G2", kKept, "_G2"),
       1,
       {clashLine("Group", kLongA, kKept), atLine(13), "", stadElem}},
      {"a property line naming a longer name of a group of 16 characters",
       groupsAndProperties(kKept, "_G2", kLongB, "_G2"),
       1,
       {cutLine("Group", kLongB, kKept), atLine(13), clashLine("Group", kKept, kLongB), atLine(13),
        "", stadElem}},
  };
  // ONLY is left off, so the log may hold warnings besides a row's lines.
  expectLogs(cases, "names");
}

// Group _GROUP_NAME_LONG_A (line 9) for member 1; the materials on lines 14
// and 16, the MATERIAL lines from line 20 on.
std::string materials(std::string_view m1, std::string_view m2, std::string_view lines) {
  return modelWith("START GROUP DEFINITION\nMEMBER\n_GROUP_NAME_LONG_A 1\nEND GROUP DEFINITION\n" +
                   std::string("MEMBER PROPERTY BRITISH\n1 2 TABLE ST UC203X203X46\n") +
                   "DEFINE MATERIAL START\nISOTROPIC " + std::string(m1) + "\nE 2.1E8\nISOTROPIC " +
                   std::string(m2) + "\nE 7E7\nEND DEFINE MATERIAL\nCONSTANTS\n" +
                   std::string(lines));
}

TEST(LongNames, MaterialNames) {
  // Both names cut to kept, MATERIAL_NAME_LO, their first 16 characters.
  const std::string mA = "MATERIAL_NAME_LONG_A", mB = "MATERIAL_NAME_LONG_B";
  const std::string kept = "MATERIAL_NAME_LO";
  const std::string staadMat = "  *** ERROR IN STAD_MAT";
  const LogCase cases[] = {
      {"a long material name is cut where it is defined and where it is used",
       materials(mA, "ALU", "MATERIAL " + mA + " MEMB 1\nMATERIAL ALU MEMB 2"),
       0,
       {cutLine("Material", mA, kept), atLine(14), "", " Material     :MATERIAL_NAME_LO  1",
        " EMod         :   2.100E+11", " Poiss        :   0.000E+00", " Yield        :   3.550E+08",
        " Density      :   0.000E+00", " ThermX       :   0.000E+00", "",
        " Material     :ALU               2", " EMod         :   7.000E+10",
        " Poiss        :   0.000E+00", " Yield        :   3.550E+08", " Density      :   0.000E+00",
        " ThermX       :   0.000E+00", cutLine("Material", mA, kept), atLine(20)}},
      {"two material names one after the cut", materials(mA, mB, "MATERIAL ALU ALL"),
       1,
       {cutLine("Material", mB, kept), atLine(16), "", staadMat, "", clashLine("Material", mA, mB),
        atLine(16)}},
      {"a MATERIAL line naming another long name of the material",
       materials(mA, "ALU", "MATERIAL " + mB + " MEMB 1\nMATERIAL ALU MEMB 2"),
       1,
       {cutLine("Material", mB, kept), atLine(20), "", staadMat, "", clashLine("Material", mA, mB),
        atLine(20)}},
      {"a MATERIAL line naming a group by its long name",
       materials("STEEL", "ALU", "MATERIAL STEEL MEMB _GROUP_NAME_LONG_A\nMATERIAL ALU MEMB 2"),
       0,
       {cutLine("Group", kLongA, kKept), atLine(20)}},
      {"a MATERIAL line naming another long name of the group",
       materials("STEEL", "ALU", "MATERIAL STEEL MEMB _GROUP_NAME_LONG_B\nMATERIAL ALU MEMB 2"),
       1,
       {cutLine("Group", kLongB, kKept), atLine(20), "", staadMat, "",
        clashLine("Group", kLongA, kLongB), atLine(20)}},
  };
  expectLogs(cases, "names");
}

// A user-table block from line 7 (its lines BLOCK, then END), then the
// property line PROPERTY after MEMBER PROPERTY.
std::string sectionsModel(std::string_view block, std::string_view property) {
  return modelWith("START USER TABLE\n" + std::string(block) + "\nEND\nMEMBER PROPERTY\n1 2 " +
                   std::string(property));
}

// Section names keep 12 characters, not the 16 of group and material names.
std::string sectionCut(std::string_view whole, std::string_view cut) {
  return " *** Warning:  Section name " + std::string(whole) + " cut to its first 12 characters: " +
         std::string(cut);
}

std::string sectionClash(std::string_view first, std::string_view second) {
  return "   Section names " + std::string(first) + " and " + std::string(second) +
         " are one name in their first 12 characters";
}

TEST(LongNames, SectionNames) {
  const std::string a = "SECTION_NAME_A", b = "SECTION_NAME_B", kept = "SECTION_NAME";
  // Five numbers, the values of one WIDE FLANGE section; the leading newline puts them on the line
  // after a name.
  const std::string row = "\n7.65 12.22 0.23 6.49 0.38";
  const std::string table1 = "TABLE 1\nWIDE FLANGE\n" + a + row;  // the name on line 10
  const std::string stadElem = "  *** ERROR IN Stad_Elem";
  const std::string longName = "SECTION_NAME_LONGER_THAN_A_WORD";
  const LogCase cases[] = {
      {"a long section name is cut where it is defined and where it is used",
       sectionsModel(table1, "UPTABLE 1 " + a), 0,
       {sectionCut(a, kept), atLine(10), sectionCut(a, kept), atLine(14)}},
      {"a property line naming another long name of the section",
       sectionsModel(table1, "UPTABLE 1 " + b), 1,
       {sectionCut(b, kept), atLine(14), sectionClash(a, b), atLine(14), "", stadElem}},
      {"a property line naming a name longer than a word by its 12 characters",
       sectionsModel("TABLE 1\nWIDE FLANGE\n" + kept + row, "UPTABLE 1 " + longName), 1,
       {sectionCut(longName, kept), atLine(14), sectionClash(kept, longName), atLine(14)}},
      {"two sections of a table one after the cut",
       sectionsModel(table1 + "\n" + b + row, "UPTABLE 1 " + a), 1,
       {sectionCut(b, kept), atLine(12), "", "  *** ERROR IN STAD_UPTABLE", sectionClash(a, b),
        atLine(12), ""}},
      {"the same 12 characters in two tables are two sections",
       sectionsModel(table1 + "\nTABLE 2\nWIDE FLANGE\n" + b + row, "UPTABLE 2 " + b), 0,
       {sectionCut(b, kept), atLine(14), sectionCut(b, kept), atLine(18)}},
      {"a long section name of a table file, told once for two TABLE lines",
       sectionsModel("TABLE 1 T.TXT\nTABLE 2 T.TXT", "UPTABLE 2 " + longName), 0,
       {sectionCut(longName, kept), atFileLine(2), sectionCut(longName, kept), atLine(12), ""},
       {{"t.txt", "WIDE\n" + longName + row + "\n"}}},
      {"two sections of a table file one after the cut",
       sectionsModel("TABLE 1 T.TXT", "UPTABLE 1 " + a), 1,
       {sectionCut(b, kept), atFileLine(4), "", "  *** ERROR IN Stad_Uptab_01 ***",
        sectionClash(a, b), atFileLine(4), "", "  *** ERROR IN STAD_UPTABLE"},
       {{"t.txt", "WIDE\n" + a + row + "\n" + b + row + "\n"}}},
  };
  expectLogs(cases, "names");
}

// The TABLE line (line 8) names t.txt, whose lines the row gives; member 1
// takes its section W1.
std::string tableFileModel() {
  return modelWith("START USER TABLE\nTABLE 1 T.TXT\nEND\nMEMBER PROPERTY\n1 2 UPTABLE 1 W1");
}

TEST(TableFiles, NumbersThatDoNotReadAndLinesTooLong) {
  // A rejected table file gives five consecutive lines: the table reader's error header, DETAIL,
  // the line of t.txt, a blank line, and the UPTABLE error header.
  auto refused = [](const std::string& detail, int line) {
    return std::vector<std::string>{"  *** ERROR IN Stad_Uptab_01 ***", detail, atFileLine(line), "",
                                    "  *** ERROR IN STAD_UPTABLE"};
  };
  const std::string row = "7.65 12.22 0.23 6.49 0.38";
  // 25 characters of row, 240 spaces and " 1" make a 267-character line, beyond the 256 in the
  // expected message.
  const std::string longRow = row + std::string(240, ' ') + " 1\n";
  const LogCase cases[] = {
      {"a number beyond the doubles in a row", tableFileModel(), 1,
       refused("   A number that does not read  : 1E999", 3),
       {{"t.txt", "WIDE\nW1\n7.65 12.22 1E999 6.49 0.38\n"}}},
      {"a number of two decimal points in a row", tableFileModel(), 1,
       refused("   A number that does not read  : 12.5.3", 4),
       {{"t.txt", "WIDE\nW1\n" + row + "\n7.65 12.22 12.5.3 6.49 0.38\n"}}},
      {"an expression that leads a line, not a section name", tableFileModel(), 1,
       refused("   A number that does not read  : 1E308*10", 2),
       {{"t.txt", "WIDE\n1E308*10\n" + row + "\n"}}},
      {"a line longer than the reader holds", tableFileModel(), 1,
       refused("   Line longer than the 256 characters a table-file line may hold", 3),
       {{"t.txt", "WIDE\nW1\n" + longRow}}},
      {"a comment, names and rows that read", tableFileModel(), 0,
       {"  *** Warning:       2 elements without material, first:         1"},
       {{"t.txt", "WIDE\n* 1E999 12.5.3\nW1\n" + row + "\n203X203X46\n" + row + "\n" +
                      std::string(200, ' ') + "\n"}}},
  };
  expectLogs(cases, "names");
}

}  // namespace
}  // namespace kelvorn::e2e
