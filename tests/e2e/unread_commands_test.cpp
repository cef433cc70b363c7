// Model commands no reader reads are named in the log of a COMPLETED run,
// each with its STAAD line; what a reader reads is never named.  Each row
// is a small frame with a few lines put in, and the log's "is not read"
// warnings (with the line after each) must be exactly the row's lines.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Two columns and a beam; BODY starts at line 7.
std::string frameWith(std::string_view body) {
  // The tail after BODY closes the model with properties, supports and FINISH, so whatever a row
  // puts in, the file stays a complete model for the run.
  std::string s(kFrameJoints);
  s += kFrameMembers;
  s += body;
  s += "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\nSUPPORTS\n1 4 FIXED\nFINISH\n";
  return s;
}

// One row: WHAT labels every failed expectation, BODY goes into the frame, and LINES lists the
// expected warning and following-line pairs in log order; an empty LINES means nothing may be
// named.
struct Unread {
  const char* what;
  std::string body;                 // the lines from line 7 on
  std::vector<std::string> lines;   // the log's warning lines, without CR LF
};

// The "is not read" warnings of LOG, each with the line after it.
std::vector<std::string> unreadLines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  // NEXT is set by a warning and cleared by the line taken after it, so each match yields two
  // entries, the warning and the line that follows it, whatever that line holds.
  bool next = false;
  while (std::getline(in, line)) {
    // The log's lines end in CR LF and getline removes only the LF, so the CR is dropped here to
    // compare with the rows' lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (next || line.find(" is not read") != std::string::npos) {
      out.push_back(line);
      next = !next;
    }
  }
  return out;
}

void expectUnread(std::span<const Unread> cases) {
  for (const Unread& c : cases) {
    // Each row gets its own folder, so no log or model left by an earlier row can be read.
    const auto dir = freshDir("unread");
    writeFile(dir / "m.std", frameWith(c.body));
    // The console answers are the same for every row; only the model changes.
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 0) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    // Without the banner check, a run that stopped before its readers reached the lines would pass
    // every row that expects no warning.
    EXPECT_NE(r.console.find("C O N V E R T I O N     C O M P L E T E D"), std::string::npos) << c.what;
    // The whole log is printed on a mismatch, to show what was warned.
    EXPECT_EQ(unreadLines(log), c.lines) << c.what << "\n--- log:\n" << log;
  }
}

TEST(UnreadCommands, MemberAndElementCommands) {
  const Unread cases[] = {
      {"MEMBER OFFSET with its data lines is one warning, on its header",
       "MEMBER OFFSET\n1 START 0 0.1 0\n1 END 0 0.1 0\n",
       {" *** Warning:  MEMBER OFFSET is not read", "   At line      7 of the STAAD file"}},
      {"each unread command line, abbreviated as the readers allow",
       "MEMBER TRUSS\n3\nMEMB TENSION 3\nMEMBER CRACKED\n1 REDUCEDI 0.35\nELEMENTS PLANE\n",
       {" *** Warning:  MEMBER TRUSS is not read", "   At line      7 of the STAAD file",
        " *** Warning:  MEMB TENSION is not read", "   At line      9 of the STAAD file",
        " *** Warning:  MEMBER CRACKED is not read", "   At line     10 of the STAAD file",
        " *** Warning:  ELEMENTS PLANE is not read", "   At line     12 of the STAAD file"}},
      {"a command after a ';' and one without a second word",
       "MEMBER TRUSS; 3\nMEMBER 3\n",
       {" *** Warning:  MEMBER TRUSS is not read", "   At line      7 of the STAAD file",
        " *** Warning:  MEMBER is not read", "   At line      8 of the STAAD file"}},
      {"a command continued over two lines names its last line",
       "MEMBER CABLE -\n3 TENSION 1\n",
       {" *** Warning:  MEMBER CABLE is not read", "   At line      8 of the STAAD file"}},
  };
  expectUnread(cases);
}

TEST(UnreadCommands, HeadersTheReadersDoNotMatch) {
  const Unread cases[] = {
      {"ELEM for ELEMENT, in both plate blocks",
       "ELEM INCIDENCES\n10 1 2 3 4\nELEM PROPERTY\n10 TH 0.2\n",
       {" *** Warning:  ELEM INCIDENCES is not read: the block read is ELEMENT INCIDENCES",
        "   At line      7 of the STAAD file",
        " *** Warning:  ELEM PROPERTY is not read: the block read is ELEMENT PROPERTY",
        "   At line      9 of the STAAD file"}},
      {"first and second words cut short of what is compared",
       "JOIN COORDINATES\n5 9 9 9\nMEMBER IN\n4 1 3\nSUPP\n2 PINNED\nELEMEN PR\n",
       {" *** Warning:  JOIN COORDINATES is not read: the block read is JOINT COORDINATES",
        "   At line      7 of the STAAD file",
        " *** Warning:  MEMBER IN is not read: the block read is MEMBER INCIDENCES",
        "   At line      9 of the STAAD file",
        " *** Warning:  SUPP is not read: the block read is SUPPORTS", "   At line     11 of the STAAD file",
        " *** Warning:  ELEMEN PR is not read: the block read is ELEMENT PROPERTY",
        "   At line     13 of the STAAD file"}},
      {"ELEM with a second word no reader reads", "ELEM OFFSET\n",
       {" *** Warning:  ELEM OFFSET is not read", "   At line      7 of the STAAD file"}},
  };
  expectUnread(cases);
}

TEST(UnreadCommands, ConstantsBlock) {
  const Unread cases[] = {
      {"once per command word in a block, at its first line; records of one line",
       "CONSTANTS\nE 29000 ALL\nPOISSON 0.3 ALL\nE 2.1E8 MEMB 1\nDENSITY 78 ALL; ALPHA 1E-5 ALL\n"
       "G 8E7 ALL\nMATERIAL STEEL ALL\nBETA 90 MEMB 1\n",
       {" *** Warning:  CONSTANTS E is not read", "   At line      8 of the STAAD file",
        " *** Warning:  CONSTANTS POISSON is not read", "   At line      9 of the STAAD file",
        " *** Warning:  CONSTANTS DENSITY is not read", "   At line     11 of the STAAD file",
        " *** Warning:  CONSTANTS ALPHA is not read", "   At line     11 of the STAAD file",
        " *** Warning:  CONSTANTS G is not read", "   At line     12 of the STAAD file"}},
      {"a second CONSTANTS block warns again; the block ends at the next command",
       "CONSTANTS\nDENSITY 78 ALL\nMEMBER TRUSS\n3\nCONSTANT\nDEN 78 ALL\n",
       {" *** Warning:  CONSTANTS DENSITY is not read", "   At line      8 of the STAAD file",
        " *** Warning:  MEMBER TRUSS is not read", "   At line      9 of the STAAD file",
        " *** Warning:  CONSTANTS DEN is not read", "   At line     12 of the STAAD file"}},
      {"BETA ANGLE and RANGLE, reference points",
       "CONSTANTS\nBETA ANGLE MEMB 1\nBETA RANGLE MEMB 3\nBETA ANGLE MEMB 3\nBETA 90 ALL REF 1 2 3\n"
       "REFJT 4 MEMB 1\nREF 0 0 1 MEMB 3\n",
       {" *** Warning:  BETA ANGLE is not read: the angle is taken as 0", "   At line      8 of the STAAD file",
        " *** Warning:  BETA RANGLE is not read: the angle is taken as 0",
        "   At line      9 of the STAAD file",
        " *** Warning:  REF on a BETA line is not read", "   At line     11 of the STAAD file",
        " *** Warning:  CONSTANTS REFJT is not read", "   At line     12 of the STAAD file",
        " *** Warning:  CONSTANTS REF is not read", "   At line     13 of the STAAD file"}},
  };
  expectUnread(cases);
}

TEST(UnreadCommands, WhatTheReadersReadIsNotNamed) {
  // Both rows expect no warning: the first uses spellings the readers accept, and in the second
  // MEMBER TRUSS and CONSTANTS come after LOADING 1, where the load reader takes every line.
  const Unread cases[] = {
      {"read blocks in every spelling the readers match, groups and material definitions",
       "ELEMENTS INCIDENCES\n10 1 2 3 4\nELEMENT PROPERTIES\n10 TH 0.2\nMEMB RELEASE\n1 START MZ\n"
       "START GROUP DEFINITION\nMEMBER\n_COLS 1 3\nEND GROUP DEFINITION\n"
       "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05E8\nPOISSON 0.3\nEND DEFINE MATERIAL\n"
       "CONSTANT\nMAT STEEL ALL\nBETA 90 MEMB 1\n",
       {}},
      {"lines from the first LOADING line on are the load reader's",
       "LOADING 1\nMEMBER LOAD\n1 UNI GY -1\nMEMBER TRUSS\n3\nCONSTANTS\nE 1 ALL\n", {}},
  };
  expectUnread(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
