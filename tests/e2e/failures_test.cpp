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
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n";
  s += body;
  s += "\nFINISH\n";
  return s;
}

constexpr std::string_view kSections = "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";

struct Failure {
  const char* what;    // the case
  std::string model;   // the whole STAAD file
  const char* detail;  // a line the log must hold (exactly, without the CR)
};

// PREPARE, when given, puts the files the models name beside each model.
void expectNamed(std::span<const Failure> cases,
                 void (*prepare)(const std::filesystem::path& dir) = nullptr) {
  for (const Failure& c : cases) {
    const auto dir = freshDir("failures");
    writeFile(dir / "m.std", c.model);
    if (prepare != nullptr) prepare(dir);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find("C O N V E R T I O N     F A I L E D"), std::string::npos) << c.what;
    const std::string line = std::string(c.detail) + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << c.what << "\n--- log:\n" << log;
  }
}

// Joints, supports and incidences.
TEST(FailuresNamed, JointsSupportsAndIncidences) {
  const Failure cases[] = {
      {"a joint ID that does not exist on a support line",
       frameWith(std::string(kSections) + "SUPPORTS\n1 99 FIXED\n"), "   Nonexistent Joint ID       :         99"},
  };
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
  const Failure cases[] = {
      {"a property line of table number 0", uptable("UPTABLE 0 W12X26"),
       "   Table number 0 names no user table"},
      {"a property line without a section name", uptable("UPTABLE 1"),
       "   UPTABLE needs a table number and a section name"},
      {"a property kind that begins as UPTABLE", uptable("UPX 1 W12X26"),
       "   Unknown Property Kind        : UPX"},
      {"THICKNESS on a member", uptable("THICKNESS 0.2"),
       "   Unknown Property Kind        : THICKNESS"},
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
  expectNamed(cases, [](const std::filesystem::path& dir) {
    std::filesystem::create_directory(dir / "sub");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    writeFile(dir / "bad.txt", "PIPE\nP\n50 60\n");
    writeFile(dir / "user_prof.txt", "ZERO            0 1 1 1 1\n");
  });
}

}  // namespace
}  // namespace kelvorn::e2e
