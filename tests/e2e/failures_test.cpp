// Failed conversions name their cause: for each small model that must fail,
// the log holds the detail line that says why (and, where there is one, the
// STAAD line), and the run ends FAILED with exit status 1.  The rows are
// grouped by the block whose reader refuses them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <span>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Two columns and a beam; BODY stands between the incidences and FINISH.
std::string frameWith(std::string_view body) {
  std::string s(kFrameJoints);
  s += kFrameMembers;
  s += body;
  // The leading newline closes a body that lacks one; a body that already ends in one leaves an
  // empty line before FINISH, which comes after the body and so moves none of the line numbers the
  // cases cite.
  s += "\nFINISH\n";
  return s;
}

constexpr std::string_view kSections = "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";

// One model that must fail and one piece of text its log must hold.
struct Failure {
  const char* what;    // the case
  std::string model;   // the whole STAAD file
  // May hold several log lines joined by CR LF, as the load rows do, so that their order is
  // checked too. It is searched for as a substring with a CR LF added, so it must end where a log
  // line ends but may begin inside one.
  const char* detail;  // a line the log must hold (exactly, without the CR)
};

// PREPARE, when given, puts the files the models name beside each model.
void expectNamed(std::span<const Failure> cases,
                 void (*prepare)(const std::filesystem::path& dir) = nullptr) {
  // Unlike the endings test there is no SCOPED_TRACE, so each expectation streams c.what itself to
  // tell the failing row.
  for (const Failure& c : cases) {
    // Each row gets a directory of its own, so a log or a prepared file from an earlier row cannot
    // satisfy a later row's search.
    const auto dir = freshDir("failures");
    writeFile(dir / "m.std", c.model);
    // Runs after the model is written and before the binary starts, so the named files are already
    // there when the binary first looks for them.
    if (prepare != nullptr) prepare(dir);
    // The answers the binary reads from standard input: the model name, then y, n and out, one per
    // line; they are the same as kDecode in the endings test.
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    // Only the spaced words of the banner are sought, not its padding of blanks and equals signs,
    // so this passes whatever stands around them on the line.
    EXPECT_NE(log.find("C O N V E R T I O N     F A I L E D"), std::string::npos) << c.what;
    // The CR LF ties the detail to the end of a log line. For example, "Table file not found :
    // MISSING.TXT" then cannot be matched by a longer name that starts the same way.
    const std::string line = std::string(c.detail) + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << c.what << "\n--- log:\n" << log;
  }
}

// Joints, supports and incidences.
TEST(FailuresNamed, JointsSupportsAndIncidences) {
  const std::string sections(kSections);  // lines 7 and 8 of frameWith
  const std::string joints = "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n";
  const std::string member = "MEMBER INCIDENCES\n1 1 2\n" + sections + "FINISH\n";
  // Four joints, then BLOCK from line 5 on.
  auto incidences = [&](std::string_view block) {
    return joints + "1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n" + std::string(block) + sections + "FINISH\n";
  };
  // 101 records on one line continued over nine lines (lines 6 to 14).
  std::string manyRecords = "MEMBER INCIDENCES\n";
  for (int k = 1; k <= 101; ++k) manyRecords += std::to_string(k) + (k % 12 == 0 ? " 1 2; -\n" : " 1 2; ");
  manyRecords += "\n";
  // Rows from the joint, support and incidence readers; the comments among them give the line each
  // block's first record stands on.
  const Failure cases[] = {
      {"a joint ID that does not exist on a support line",
       frameWith(std::string(kSections) + "SUPPORTS\n1 99 FIXED\n"), "   Nonexistent Joint ID       :         99"},
      // Supports (the first support line is line 10).
      {"a support line of joints only", frameWith(sections + "SUPPORTS\n1 2\n"),
       "   No PINNED, FIXED or ENFORCED on the support line"},
      {"a support line of a kind not converted",
       frameWith(sections + "SUPPORTS\n1 TO 4 PLATE MAT DIRECT YONLY SUBGRADE 1000\n"),
       "   No PINNED, FIXED or ENFORCED on the support line"},
      {"a support record without joints", frameWith(sections + "SUPPORTS\n1 FIXED; PINNED\n"),
       "   No joint ID before the support kind word"},
      {"a support list with a word", frameWith(sections + "SUPPORTS\n1 A 3 FIXED\n"),
       "   At line     10 of the STAAD file"},
      {"a missing support joint names its line", frameWith(sections + "SUPPORTS\n1 FIXED\n4 99 FIXED\n"),
       "   At line     11 of the STAAD file"},
      {"a support number that is not finite, in the log",
       frameWith(sections + "SUPPORTS\n1 FIXED BUT 1E308*10\n"),
       "   A number that is not finite on line:      10"},
      // Joints (the first joint line is line 4).
      {"a joint record too short", joints + "1 0 0 0; 2 0 3\n" + member, "   At line      4 of the STAAD file"},
      {"a joint REPEAT first in the block", joints + "REPEAT 1 1 0 0\n1 0 0 0; 2 0 3 0\n" + member,
       "   REPEAT Must Follow a Joint Record"},
      {"a joint number that is not finite, in the log", joints + "1 0 0 0; 2 0 1E308*10 0\n" + member,
       "   A number that is not finite on line:       4"},
      // Incidences (the first incidence line is line 6).
      {"a member record too short", incidences("MEMBER INCIDENCES\n1 1 2; 2 2\n"),
       "   Too few items for a member record (ID, two nodes)"},
      {"a REPEAT record too short", incidences("MEMBER INCIDENCES\n1 1 2\nREPEAT 1 1\n"),
       "   Too few items for a REPEAT record (count, two increments)"},
      {"a REPEAT ALL record too short",
       incidences("MEMBER INCIDENCES\n1 1 2\nREPEAT ALL 1 1\n"),
       "   Too few items for a REPEAT ALL record (count, two increments)"},
      {"an incidence REPEAT first in the block",
       incidences("MEMBER INCIDENCES\nREPEAT 1 1 1\n1 1 2\n"),
       "   REPEAT Must Follow an Incidence Record"},
      {"an incidence REPEAT after a REPEAT",
       incidences("MEMBER INCIDENCES\n1 1 2\nREPEAT 1 1 1\nREPEAT 1 1 1\n"),
       "   REPEAT Must Follow an Incidence Record"},
      {"an element record too short", incidences("ELEMENT INCIDENCES\n1 1 2\n"),
       "   Too few items for an element record (ID, three nodes)"},
      {"an element record of no known form", incidences("ELEMENT INCIDENCES\n1 1 2 3 X\n"),
       "   Element record not of the form: ID, 3 or 4 nodes, then TO and the range"},
      {"an incidence number beyond the integers",
       incidences("MEMBER INCIDENCES\n1 1 2; 3E10 2 3\n"),
       "   At line      6 of the STAAD file"},
      {"an incidence REPEAT count of 0",
       incidences("MEMBER INCIDENCES\n1 1 2\nREPEAT 0 1 1\n"),
       "   At line      7 of the STAAD file"},
      {"more records on an incidence line than the reader holds",
       incidences(manyRecords),
       "   At line     14 of the STAAD file"},
  };
  // No prepare step, since none of these models names a file of its own.
  expectNamed(cases);
}

// A release failure drops every release and the run goes on: the log
// names the cause all the same.
void expectNamedGoingOn(std::span<const Failure> cases) {
  // Same steps as expectNamed, except that it expects the run to succeed and to log that the
  // releases were skipped.
  for (const Failure& c : cases) {
    const auto dir = freshDir("failures");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    // Status 0: a refused release drops the releases but does not end the run.
    EXPECT_EQ(r.status, 0) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    // The skip notice must stand as a whole line, with its two leading blanks and its CR LF.
    EXPECT_NE(log.find("  ** Skipping MEMBER RELEASE due to problems **\r\n"), std::string::npos) << c.what;
    const std::string line = std::string(c.detail) + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << c.what << "\n--- log:\n" << log;
  }
}

// Member groups and member releases.
TEST(FailuresNamed, GroupsAndReleases) {
  const std::string sections(kSections);
  // The first group line is line 9.
  auto groups = [&](std::string_view lines) {
    return frameWith("START GROUP DEFINITION\nMEMBER\n" + std::string(lines) + "\nEND GROUP DEFINITION\n" +
                     sections);
  };
  // Group errors end the run, so these rows go through expectNamed.
  const Failure failed[] = {
      {"a group naming an element that does not exist", groups("_G 1 99"), "   At line      9 of the STAAD file"},
      {"a group defined twice", groups("_G 1\n_G 2"), "   At line     10 of the STAAD file"},
      {"a group with a reserved name", groups("MXSTRU 1"), "   At line      9 of the STAAD file"},
      {"a group without elements", groups("_G"), "   At line      9 of the STAAD file"},
      {"a group list with a word", groups("_G 1 X 2"), "   At line      9 of the STAAD file"},
      {"a group name that is no identifier", groups("_G\xC9 1"), "   At line      9 of the STAAD file"},
  };
  // Each group row must end FAILED with status 1.
  expectNamed(failed);
  // The first release line is line 10.
  const Failure skipped[] = {
      {"a release line without an end word", frameWith(sections + "MEMBER RELEASE\n1 2 MZ\n"),
       "   No START, END or BOTH on the release line"},
      {"a release naming an element that does not exist",
       frameWith(sections + "MEMBER RELEASE\n1 99 START MZ\n"), "   At line     10 of the STAAD file"},
      {"a release list with a word", frameWith(sections + "MEMBER RELEASE\n1 X 2 START MZ\n"),
       "   At line     10 of the STAAD file"},
  };
  // Release rows end with status 0 and the skip notice instead of the failed banner.
  expectNamedGoingOn(skipped);
}

// Loads, load combinations and local axes.  Each cause is followed by the
// line it was met on (the body starts on line 9, after the sections).
TEST(FailuresNamed, LoadsAndLocalAxes) {
  auto loads = [](std::string_view lines) {
    return frameWith(std::string(kSections) + "LOADING 1\n" + std::string(lines));
  };
  auto beta = [](std::string_view lines) {
    return frameWith(std::string(kSections) + "CONSTANTS\n" + std::string(lines));
  };
  // A joint-load record of 10,001 IDs, continued over 167 lines (60 a line).
  std::string longList = "JOINT LOAD\n";
  for (int k = 0; k < 10001; ++k) longList += k % 60 == 59 ? "1 -\n" : "1 ";
  longList += "FX 1\n";
  // Each detail here is two log lines, the cause and then "At line", so the search checks that the
  // line number comes right after its cause.
  const Failure cases[] = {
      {"a joint-load line with no kind word", loads("JOINT LOAD\n1 2\n"),
       "   No load kind FX, FY, FZ, MX, MY or MZ on the joint-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a member-load line with no kind word", loads("MEMBER LOAD\n1 2\n"),
       "   No load kind UNI, UMO, CON, CMO, LIN or TRA on the member-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"an element-load line with no kind word", loads("ELEMENT LOAD\n1 2\n"),
       "   No load kind PR or TR on the element-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a floor-load line without FLOAD", loads("FLOOR LOAD\nYRANGE 2 4 GY\n"),
       "   No FLOAD on the floor-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a floor-load line without a direction", loads("FLOOR LOAD\nYRANGE 2 4 FLOAD 5\n"),
       "   No direction GX, GY, GZ, PX, PY or PZ on the floor-load line of load case:          1\r\n"
       "   At line     11 of the STAAD file"},
      {"a SELFWEIGHT line without a direction", loads("SELF Q 1\n"),
       "   No direction X, Y or Z on the SELFWEIGHT line of load case:          1\r\n"
       "   At line     10 of the STAAD file"},
      {"a joint load without its value", loads("JOINT LOAD\n1 FX\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"a joint load on a joint that does not exist", loads("JOINT LOAD\n9 FX 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a joint-load ID list with a word in it", loads("JOINT LOAD\n1 X 2 FX 3\n"),
       "   Illegal parameter number     :          1\r\n   At line     11 of the STAAD file"},
      {"a joint-load record longer than the item limit", loads(longList),
       "   More items on one line than the limit of     10000\r\n"
       "   At line    177 of the STAAD file"},
      {"a member load without its value", loads("MEMBER LOAD\n1 UNI\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"a member load on a member that does not exist", loads("MEMBER LOAD\n9 UNI GY 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a concentrated load beyond its member", loads("MEMBER LOAD\n1 CON GY -10 4.3\n"),
       "   Distance from beam end :   0.42250E+01\r\n   At line     11 of the STAAD file"},
      {"an element pressure without its value", loads("ELEMENT LOAD\n1 PR\n"),
       "   Too Few Parameters for Load:          1\r\n   At line     11 of the STAAD file"},
      {"an element load on an element that does not exist", loads("ELEMENT LOAD\n9 PR GY 3\n"),
       "   For Load Case              :          1\r\n   At line     11 of the STAAD file"},
      {"a combination number outside the integer range", loads("JOINT LOAD\n1 FX 2\nLOAD COMB 1E12\n1 1\n"),
       "   Number outside the integer range:   1.00000E+12\r\n   At line     12 of the STAAD file"},
      {"a combination factor line with a case outside the integer range",
       loads("JOINT LOAD\n1 FX 2\nLOAD COMB 3\n1 1\n1E12 1\n"),
       "   Number outside the integer range:   1.00000E+12\r\n   At line     14 of the STAAD file"},
      {"a BETA line with no list", beta("BETA 90\n"),
       "   No member list on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line with no angle", beta("BETA MEMB 1\n"),
       "   No angle on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line with MEMB and no list", beta("BETA 90 MEMB 1; BETA 90 MEMB\n"),
       "   No member list on the BETA line\r\n   At line     10 of the STAAD file"},
      {"a BETA line naming a member that does not exist", beta("BETA 90 MEMB 1\nBETA 90 MEMB 7\n"),
       "  *** Illegal Member/Elem ID :         7\r\n   At line     11 of the STAAD file"},
      {"a BETA list with a word in it", beta("BETA 90 MEMB 1 X\n"),
       "   Illegal parameter number     :          1\r\n   At line     10 of the STAAD file"},
      {"a BETA line turning a column whose ends coincide",
       "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 0 0; 3 4 0 0\n"
       "MEMBER INCIDENCES\n1 1 2; 2 2 3\nMEMBER PROPERTY BRITISH\n1 TO 2 TABLE ST UC203X203X46\n"
       "CONSTANTS\nBETA 90 MEMB 1\nFINISH\n",
       "   Member without axes (its ends coincide) :         1\r\n   At line     10 of the STAAD file"},
  };
  // Every row here must end FAILED with status 1.
  expectNamed(cases);
}

// Properties and materials.
TEST(FailuresNamed, PropertiesAndMaterials) {
  const std::string sections(kSections);
  // A group made with ALL, which property and MATERIAL lines that name it refuse as a group
  // without members.
  const std::string groupAll =
      "START GROUP DEFINITION\nMEMBER\n_ALLG ALL\nEND GROUP DEFINITION\n";
  // The material block opens on line 9; with the material STEEL,
  // CONSTANTS is line 13.
  const std::string define = sections + "DEFINE MATERIAL START\n";
  const std::string steel = define + "ISOTROPIC STEEL\nE 2.05E8\nEND DEFINE MATERIAL\n";
  std::string manyForms = "MEMBER PROPERTY\n";
  for (int k = 1; k <= 10001; ++k) manyForms += "1 TO 3 PRIS YD " + std::to_string(k) + "\n";
  // Rows from the property and material readers; each "At line" is reached by the counts in the
  // comments above.
  const Failure cases[] = {
      {"a property line without a kind word",
       frameWith("MEMBER PROPERTY BRITISH\n1 2\n3 TABLE ST UC203X203X46\n"),
       "   Property line without a kind word (TABLE, TAPERED, PRISMATIC, UPTABLE or THICKNESS)"},
      {"a property line naming a group defined with ALL",
       frameWith(groupAll + "MEMBER PROPERTY BRITISH\n_ALLG TABLE ST UC203X203X46\n"),
       "   Group without members (defined with ALL): _ALLG"},
      {"a property line with a list that is no list",
       frameWith("MEMBER PROPERTY BRITISH\n1 X 3 TABLE ST UC203X203X46\n"),
       "   At line      8 of the STAAD file"},
      {"a property line naming a member that does not exist",
       frameWith("MEMBER PROPERTY BRITISH\n1 TO 9 TABLE ST UC203X203X46\n"),
       "   At line      8 of the STAAD file"},
      {"a section no table holds",
       frameWith("MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST NOSUCH\n"),
       "   At line      8 of the STAAD file"},
      {"THICKNESS on a member line", frameWith("MEMBER PROPERTY\n1 TO 3 THICKNESS 0.1\n"),
       "   Not a member property        : THICKNESS"},
      {"more geometries than the list holds", frameWith(manyForms),
       "   At line  10008 of the STAAD file"},
      {"THICKNESS without a number", frameWith(sections + "ELEMENT PROPERTY\n10 THICKNESS\n"),
       "   THICKNESS without a number"},
      {"UPTABLE on an element line", frameWith(sections + "ELEMENT PROPERTY\n1 UPTABLE 1 X\n"),
       "   Illegal Element Property     : UPTABLE"},
      {"a table section on an element line",
       frameWith(sections + "ELEMENT PROPERTY\n1 TABLE ST UC203X203X46\n"),
       "   At line     10 of the STAAD file"},
      {"ISOTROPIC without a name", frameWith(define + "ISOTROPIC\nE 2.05E8\n"),
       "  *** Material name missing on the ISOTROPIC line"},
      {"a material defined twice",
       frameWith(define + "ISOTROPIC STEEL\nE 2.05E8\nISOTROPIC STEEL\n"),
       "   At line     12 of the STAAD file"},
      {"a material name the name record refuses", frameWith(define + "ISOTROPIC ST\xC9" "EL\n"),
       "   At line     10 of the STAAD file"},
      {"a MATERIAL line without a list", frameWith(steel + "CONSTANTS\nMATERIAL STEEL\n"),
       "  *** No Member/Elem list on the MATERIAL line"},
      {"a MATERIAL line without a list after MEMB",
       frameWith(steel + "CONSTANTS\nMATERIAL STEEL MEMB\n"),
       "  *** No Member/Elem list on the MATERIAL line"},
      {"a MATERIAL line naming a group defined with ALL",
       frameWith(groupAll + steel + "CONSTANTS\nMATERIAL STEEL MEMB _ALLG\n"),
       "  *** Group without members (defined with ALL) :  _ALLG"},
      {"a MATERIAL line naming a member that does not exist",
       frameWith(steel + "CONSTANTS\nMATERIAL STEEL MEMB 1 9\n"),
       "   At line     14 of the STAAD file"},
  };
  // No prepare step; every cause here lies in the model itself.
  expectNamed(cases);
}

// User section tables, their table files and the user profile file.
TEST(FailuresNamed, UserTablesAndProfiles) {
  // Lines 7 to 12; a property line after it is line 14.
  const std::string table =
      "START USER TABLE\nTABLE 1\nWIDE FLANGE\nW12X26\n7.65 12.22 0.23 6.49 0.38\nEND\n";
  auto uptable = [&](std::string_view line) {
    return frameWith(table + "MEMBER PROPERTY\n1 TO 3 " + std::string(line) + "\n");
  };
  // A block of its own whose TABLE line is line 8.
  auto block = [](std::string_view lines) {
    return frameWith("START USER TABLE\n" + std::string(lines) + "\nEND\n" +
                     std::string(kSections));
  };
  // Rows from the user table reader, from table files named on TABLE lines, and from the user
  // profile file. The file rows rely on what the prepare step below puts in the directory.
  const Failure cases[] = {
      {"a property line of table number 0", uptable("UPTABLE 0 W12X26"),
       "   Table number 0 names no user table"},
      {"a property line without a section name", uptable("UPTABLE 1"),
       "   UPTABLE needs a table number and a section name"},
      {"a property kind that begins as UPTABLE", uptable("UPX 1 W12X26"),
       "   Unknown Property Kind        : UPX"},
      {"THICKNESS on a member", uptable("THICKNESS 0.2"),
       "   Not a member property        : THICKNESS"},
      {"a table number beyond the integers", uptable("UPTABLE 1E10 W12X26"),
       "   Number outside the integer range:   1.00000E+10"},
      {"a section no table holds: its line", uptable("UPTABLE 1 W99"),
       "   At line     14 of the STAAD file"},
      {"a section behind a table of number 0",
       frameWith("START USER TABLE\nTABLE 0\nWIDE\nA\n1 2 3 4 5\nTABLE 1\nWIDE\nB\n1 2 3 4 5\n"
                 "END\nMEMBER PROPERTY\n1 TO 3 UPTABLE 1 B\n"),
       "   User section     1 has table number 0: the sections after it are not searched"},
      {"TABLE X", block("TABLE X\nWIDE"), "   TABLE line without a table number"},
      {"a type word no table holds", block("TABLE 1\nHEXAGON\nH\n1 2 3"),
       "   Unknown Section Type         : HEXAGON"},
      {"a PIPE row with the inner diameter first", block("TABLE 1\nPIPE\nP\n50 60"),
       "   PIPE row whose outer diameter is not above the inner one"},
      {"a data row before any name: its line", block("TABLE 1\nWIDE\n1 2 3 4 5"),
       "   At line     10 of the STAAD file"},
      {"a table file that is missing", block("TABLE 1 MISSING.TXT"),
       "   Table file not found         : MISSING.TXT"},
      {"a table file that is a folder", block("TABLE 1 SUB"),
       "   Table file not a regular file: SUB"},
      {"a table file that is a FIFO", block("TABLE 1 FIFO"),
       "   Table file not a regular file: FIFO"},
      {"a table file that is a device", block("TABLE 1 /DEV/ZERO"),
       "   Table file not a regular file: /DEV/ZERO"},
      {"a table file that is the null device", block("TABLE 1 /DEV/NULL"),
       "   Table file not a regular file: /DEV/NULL"},
      {"a table file that is the model", block("TABLE 1 M.STD"),
       "   Table file open already as the STAAD file or the log: M.STD"},
      {"a table file that is the log", block("TABLE 1 KELVORN.OUT"),
       "   Table file open already as the STAAD file or the log: KELVORN.OUT"},
      {"a table file name longer than 16 characters", block("TABLE 1 SECTIONS_OF_THE_MODEL.TXT"),
       "  *** Warning: Table file name SECTIONS_OF_THE_MODEL.TXT cut to its first 16 characters: "
       "SECTIONS_OF_THE_"},
      {"a refused row of a table file: its line", block("TABLE 1 BAD.TXT"),
       "   At line      3 of the table file BAD.TXT"},
      {"a user_prof.txt line of type 0",
       frameWith("MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST ZERO\n"),
       "   Illegal Profile Type         :      0"},
  };
  // Runs for every row, so every directory holds the folder, the FIFO, bad.txt and user_prof.txt,
  // whichever row it serves. The model names them in upper case, while they are created here in
  // lower case.
  expectNamed(cases, [](const std::filesystem::path& dir) {
    std::filesystem::create_directory(dir / "sub");
    // ASSERT only leaves this lambda when mkfifo fails, so the row's run still takes place.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    writeFile(dir / "bad.txt", "PIPE\nP\n50 60\n");
    // A single line for the section ZERO, which the model asks for with TABLE ST ZERO; the log
    // reports its type as 0.
    writeFile(dir / "user_prof.txt", "ZERO            0 1 1 1 1\n");
  });
}

}  // namespace
}  // namespace kelvorn::e2e
