// The user profile file and the fallback that searches it: comments, data
// line numbers, a line that does not read, case, refused types, a missing
// file or one that is no regular file, and the fallback's log text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sections/userprof.h"
#include "support/platform.h"
#include "tests/e2e/harness.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Unit number the tests use for the message log; captureUnit collects what is written to it.
constexpr int kLog = 17;

// Runs the test body in a fresh working folder holding user_prof.txt.
class UserProfFolder {
 public:
  // Each folder is a run of its own: the file is read afresh.
  explicit UserProfFolder(const std::string* text) {
    userProfReset();
    dir_ = e2e::freshDir("userprof");
    // The working folder switches to the fresh one because the search opens user_prof.txt by its
    // plain name. With a null text no file is written, which the missing-file cases rely on.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    if (text != nullptr) e2e::writeFile(dir_ / "user_prof.txt", *text);
  }
  // Units are reset and the old folder restored before the fresh one is removed. The error_code
  // form of remove_all keeps a failed removal from throwing out of the destructor.
  ~UserProfFolder() {
    plat::resetUnits();
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

const std::string kFile =
    "! a comment\n"
    "# another\n"
    "% and another\n"
    "* and one more\n"
    "\n"
    " IPE100          2 100 4.1 55 5.7\n"        // blank first: a comment
    "PIPE60          1 60.3 4.0 0 0\n"           // data line 1
    "BADLINE         2 100 abc 55 5.7\n"         // data line 2: does not read
    "IPE999          2, 999, 10, 300, 20\r\n"    // data line 3, commas, CR LF
    "he300a          2 290 8.5 300 14\n"         // data line 4, lower case
    "ODD7            7 1 1 1 1\n"                // data line 5, a type of no row
    "ZERO            0 1 1 1 1\n"                // data line 6
    "SHORT\n"                                    // data line 7: no values
    "ANGLE80         5 80 8 60 0 extra words\n"  // data line 8
    "IPE999          2 1 1 1 1\n";               // data line 9: the first wins

struct Found {
  int type = -1, id = -1;
  std::vector<double> row;
  std::string log, console;
};

// Fills 21 slots with -1 so the test can see that slot 20 stays untouched. The log comes from unit
// kLog and the console text from stdout.
Found search(std::string_view name) {
  Found f;
  f.row.assign(21, -1.0);
  ::testing::internal::CaptureStdout();
  f.log = captureUnit(kLog, [&] {
    Stad_User_Tab(FixedText<64>(name), f.type, f.id, RealView(f.row.data(), 21), kLog);
  });
  // The platform stdout is flushed before the capture ends, so the Found! line is in the captured
  // text.
  plat::flush(plat::kStdOut);
  f.console = ::testing::internal::GetCapturedStdout();
  return f;
}

const std::string kBadLineWarning =
    lines({"  *** Warning: user_prof.txt line     8 does not read, skipped"});

TEST(StadUserTab, DataLinesCommentsAndCase) {
  UserProfFolder folder(&kFile);
  struct Case {
    const char* name;
    int type, id;
    std::vector<double> row;
    bool console;
    std::string warnings;
  };
  // A search that runs past SHORT reports both unreadable lines, while one that matches earlier
  // reports only the lines ahead of its match. PIPE60 comes before BADLINE and logs nothing.
  const std::string shortWarn =
      lines({"  *** Warning: user_prof.txt line     8 does not read, skipped",
             "  *** Warning: user_prof.txt line    13 does not read, skipped"});
  // File values are millimetres and rows are metres. PIPE60 gives an inner diameter of 60.3 − 2 ×
  // 4.0 → 0.0523, outer 0.0603 and wall 0.004, and ANGLE80 starts with 60 − 8/2 = 56 → 0.056. ODD7
  // and ZERO are found, so the console reports them, but they get ID 0 and an all-zero row.
  const Case cases[] = {
      {"PIPE60", 1, 100001, {(60.3 - 8.0) * 0.001, 0.0603, 0.004}, true, ""},
      {"IPE999", 2, 200003, {0.999, 0.01, 0.3, 0.02, 0.3, 0.02}, true, kBadLineWarning},
      {"HE300A", 2, 200004, {0.29, 0.0085, 0.3, 0.014, 0.3, 0.014}, true, kBadLineWarning},
      {"ipe999", 2, 200003, {0.999, 0.01, 0.3, 0.02, 0.3, 0.02}, true, kBadLineWarning},
      {"ODD7", 7, 0, {}, true, kBadLineWarning},
      {"ZERO", 0, 0, {}, true, kBadLineWarning},
      {"ANGLE80", 5, 500008, {0.056, 0.004, 0.004, 0.004, 0.08, 0.008, 0.008}, true, shortWarn},
      {"BADLINE", 0, 0, {}, false, shortWarn},
      {"IPE100", 0, 0, {}, false, shortWarn},
      {"NOWHERE", 0, 0, {}, false, shortWarn},
  };
  for (const Case& c : cases) {
    Found f = search(c.name);
    EXPECT_EQ(f.type, c.type) << c.name;
    EXPECT_EQ(f.id, c.id) << c.name;
    for (std::size_t j = 0; j < 20; ++j)
      EXPECT_NEAR(f.row[j], j < c.row.size() ? c.row[j] : 0.0, 1e-15) << c.name << " P" << j + 1;
    EXPECT_EQ(f.row[20], -1.0) << c.name;
    // Names match regardless of case, and the console line shows the name upper-cased, so "ipe999"
    // prints IPE999.
    std::string key(c.name);
    for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(f.console, c.console ? " Section : " + key + " Found! \n" : "") << c.name;
    EXPECT_EQ(f.log, c.warnings) << c.name;
    // The file's unit is closed again after every search.
    EXPECT_FALSE(plat::isOpen(kUserProfUnit));
  }
}

// The file is read at the first search of a run and searched in memory
// from then on: what changes on disk shows in the next run only.
TEST(StadUserTab, ReadOncePerRunAndAfreshInTheNext) {
  // The folder starts with no file, so the first search of this run finds nothing.
  UserProfFolder folder(nullptr);
  const std::filesystem::path file = folder.dir() / "user_prof.txt";
  EXPECT_EQ(search("IPE999").type, 0);
  e2e::writeFile(file, "IPE999          2 999 10 300 20\n");
  EXPECT_EQ(search("IPE999").type, 0) << "missing at the first search: missing for the run";

  userProfReset();
  EXPECT_EQ(search("IPE999").id, 200001);
  e2e::writeFile(file, "OTHER           2 1 1 1 1\nIPE999          2 500 10 300 20\n");
  Found kept = search("IPE999");
  EXPECT_EQ(kept.id, 200001);
  EXPECT_NEAR(kept.row[0], 0.999, 1e-15);
  EXPECT_EQ(kept.console, " Section : IPE999 Found! \n");
  EXPECT_EQ(search("OTHER").type, 0);
  std::filesystem::remove(file);
  EXPECT_EQ(search("IPE999").id, 200001);
  EXPECT_FALSE(plat::isOpen(kUserProfUnit));

  e2e::writeFile(file, "OTHER           2 1 1 1 1\nIPE999          2 500 10 300 20\n");
  userProfReset();
  Found next = search("IPE999");
  EXPECT_EQ(next.id, 200002);
  EXPECT_NEAR(next.row[0], 0.5, 1e-15);
  EXPECT_EQ(search("OTHER").id, 200001);
}

TEST(StadUserTab, OnlyTheFirst256CharactersOfALineCount) {
  std::string text = "LONG            3 200 10 100 10" + std::string(224, ' ') + "999\n";
  UserProfFolder folder(&text);
  Found f = search("LONG");
  EXPECT_EQ(f.type, 3);
  EXPECT_EQ(f.id, 300001);
  EXPECT_NEAR(f.row[4], 0.1, 1e-15);
}

// A missing file, a directory and a FIFO all give type 0, and the missing file also writes no log
// and no console line.
TEST(StadUserTab, NoFileAFolderOrAFifoIsNotFound) {
  {
    UserProfFolder folder(nullptr);
    Found f = search("IPE999");
    EXPECT_EQ(f.type, 0);
    EXPECT_EQ(f.log, "");
    EXPECT_EQ(f.console, "");
  }
  {
    UserProfFolder folder(nullptr);
    std::filesystem::create_directory(folder.dir() / "user_prof.txt");
    EXPECT_EQ(search("IPE999").type, 0);
  }
  {
    UserProfFolder folder(nullptr);
    // ASSERT stops this block if the FIFO could not be made, so the search never runs against a
    // plain missing file by mistake.
    ASSERT_EQ(::mkfifo((folder.dir() / "user_prof.txt").c_str(), 0644), 0);
    EXPECT_EQ(search("IPE999").type, 0);  // returns at once, nothing blocks
  }
  {
    // The name of another case is found, as the original platform does.
    const std::string text = "IPE999          2 999 10 300 20\n";
    UserProfFolder folder(nullptr);
    e2e::writeFile(folder.dir() / "USER_PROF.TXT", text);
    EXPECT_EQ(search("IPE999").id, 200001);
  }
}

// A read error ends the run, as any read error does: the log names the line
// first.
TEST(StadUserTab, AReadErrorIsNamedInTheLog) {
  UserProfFolder folder(&kFile);
  plat::failReadAfter(kUserProfUnit, 3);
  // The log is a real file so that its text can be read back after the exit. The expectation wraps
  // it in crlf, so it is written with CR LF line ends.
  ASSERT_EQ(plat::open(kLog, "log.txt", plat::Status::Unknown), 0);
  // The exit handler throws the status, so the exit is caught here as an int instead of ending the
  // test process. It is cleared again after the call.
  plat::setExitHandler([](int status, std::string_view) { throw status; });
  int type = 0, id = 0, status = 0;
  std::vector<double> row(20, 0.0);
  ::testing::internal::CaptureStderr();
  try {
    Stad_User_Tab(FixedText<64>("NOWHERE"), type, id, RealView(row.data(), 20), kLog);
  } catch (int s) {
    status = s;
  }
  ::testing::internal::GetCapturedStderr();
  plat::setExitHandler(nullptr);
  // The read error exits with status 2.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(e2e::readFile(folder.dir() / "log.txt"),
            e2e::crlf("\n  *** ERROR IN Stad_User_Tab ***\n"
                      "   Read error in user_prof.txt at line     3\n"));
}

// ---- Stad_User_Prof ------------------------------------------------------

struct Items {
  std::vector<std::int32_t> types;
  std::vector<double> vals;
  std::vector<char> words;
  // Every item is a word item with value 0. The slots are padded to eight with type 0 and blank
  // words, while only items.size() is passed as the count.
  explicit Items(std::vector<std::pair<int, std::string>> items) {
    for (auto& [t, w] : items) {
      types.push_back(t);
      vals.push_back(0.0);
      std::string padded = w;
      padded.resize(16, ' ');
      words.insert(words.end(), padded.begin(), padded.end());
    }
    types.resize(8, 0);
    vals.resize(8, 0.0);
    words.resize(8 * 16, ' ');
  }
};

struct ProfResult {
  // id and type start at -1 so a refusal that leaves them unset shows as -1.
  int ierr = 0, id = -1, type = -1;
  std::string log, console;
};

// Units hold MMS and KN in the first two slots. lpu is the message unit, and passing 0, as
// NoMessageUnitNoLogLines does, writes no log lines.
ProfResult userProf(std::vector<std::pair<int, std::string>> items, int lpu = kLog) {
  Items it(items);
  ProfResult r;
  std::vector<double> row(100, 0.0);
  FixedText<8> units[5] = {FixedText<8>("MMS"), FixedText<8>("KN")};
  ::testing::internal::CaptureStdout();
  r.log = captureUnit(kLog, [&] {
    Stad_User_Prof(static_cast<int>(items.size()), IntView(it.types.data(), 8),
                   RealView(it.vals.data(), 8), TextArray(std::span<char>(it.words), 16), r.id,
                   r.type, RealView(row.data(), 100), std::span<const FixedText<8>, 5>(units), lpu,
                   r.ierr);
  });
  plat::flush(plat::kStdOut);
  r.console = ::testing::internal::GetCapturedStdout();
  return r;
}

// T is the item type code for a word.
constexpr int T = kProfItemText;
const std::string kSearching =
    lines({"", "", " Searching for unknown section in user defined profile table (if any)."});

TEST(StadUserProf, MessagesAsTheLogShowsThem) {
  UserProfFolder folder(&kFile);
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> items;
    int ierr, id, type;
    std::string log, console;
  };
  // A found section logs the searching header, the warnings, then its ID, type and data to three
  // decimals. Forms this routine does not serve (PRISMATIC, four items) return -1 with no log at
  // all. Types 7 and 0 are found in the file, so the console says so, and are then refused as an
  // illegal profile type.
  const Case cases[] = {
      {"found",
       {{T, "TABLE"}, {T, "ST"}, {T, "IPE999"}},
       0, 200003, 2,
       kSearching + kBadLineWarning +
           lines({"", " User defined sect: IPE999 is found in user_prof.txt. ",
                  " Geo ID           :     200003", " Geo Type         :          2",
                  " Data             :        0.999       0.010       0.300       0.020       0.300       0.020"}),
       " Section : IPE999 Found! \n"},
      {"illegal definition: item 2 a number",
       {{T, "TABLE"}, {1, ""}, {T, "IPE999"}},
       -1, -1, -1,
       lines({"", "  *** ERROR IN Stad_User_Prof ***", "", "   Illegal Profile Definition   : "}), ""},
      {"illegal material",
       {{T, "TABLE"}, {T, "XY"}, {T, "IPE999"}},
       -1, -1, -1,
       lines({"", "  *** ERROR IN Stad_User_Prof ***", "", "   Illegal Profile Material     : XY"}), ""},
      {"not served: PRISMATIC",
       {{T, "PRISMATIC"}, {T, "YD"}, {2, ""}}, -1, -1, -1, "", ""},
      {"not served: four items",
       {{T, "TABLE"}, {T, "ST"}, {T, "PIP"}, {T, "OD"}}, -1, -1, -1, "", ""},
      {"unknown profile",
       {{T, "TABLE"}, {T, "ST"}, {T, "NOWHERE"}},
       -1, -1, -1,
       kSearching +
           lines({"  *** Warning: user_prof.txt line     8 does not read, skipped",
                  "  *** Warning: user_prof.txt line    13 does not read, skipped", "",
                  "  *** ERROR IN Stad_User_Prof ***", "",
                  "   Unknown Profile :  NOWHERE" + std::string(57, ' ')}),
       ""},
      {"type 7 refused",
       {{T, "TABLE"}, {T, "ST"}, {T, "ODD7"}},
       -1, -1, -1,
       kSearching + kBadLineWarning +
           lines({"", "  *** ERROR IN Stad_User_Prof ***", "", "   Illegal Profile Type         :      7"}),
       " Section : ODD7 Found! \n"},
      {"type 0 refused as type 7 is",
       {{T, "TABLE"}, {T, "ST"}, {T, "ZERO"}},
       -1, -1, -1,
       kSearching + kBadLineWarning +
           lines({"", "  *** ERROR IN Stad_User_Prof ***", "",
                  "   Illegal Profile Type         :      0"}),
       " Section : ZERO Found! \n"},
  };
  for (const Case& c : cases) {
    ProfResult r = userProf(c.items);
    EXPECT_EQ(r.ierr, c.ierr) << c.what;
    EXPECT_EQ(r.id, c.id) << c.what;
    EXPECT_EQ(r.type, c.type) << c.what;
    EXPECT_EQ(r.log, c.log) << c.what;
    EXPECT_EQ(r.console, c.console) << c.what;
  }
}

// The console and the log tell the same story: a section the console calls
// found is never an unknown profile in the log, and one it does not is.
TEST(StadUserProf, ConsoleAndLogAgree) {
  UserProfFolder folder(&kFile);
  for (const char* name : {"PIPE60", "ODD7", "ZERO", "BADLINE", "NOWHERE"}) {
    ProfResult r = userProf({{T, "TABLE"}, {T, "ST"}, {T, name}});
    // Each name must be exactly one of found on the console or unknown in the log. ODD7 and ZERO
    // count as found even though they are then refused.
    const bool found = r.console.find(" Found! ") != std::string::npos;
    const bool unknown = r.log.find("   Unknown Profile :  ") != std::string::npos;
    EXPECT_NE(found, unknown) << name << "\n" << r.console << r.log;
  }
}

TEST(StadUserProf, NoMessageUnitNoLogLines) {
  UserProfFolder folder(&kFile);
  // With unit 0 the section is still found and announced on the console, but nothing reaches the
  // log.
  ProfResult r = userProf({{T, "TABLE"}, {T, "ST"}, {T, "PIPE60"}}, 0);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.id, 100001);
  EXPECT_EQ(r.log, "");
  EXPECT_EQ(r.console, " Section : PIPE60 Found! \n");
}

TEST(StadUserProf, NoFileIsUnknownProfile) {
  UserProfFolder folder(nullptr);
  // Without a file the search still logs its header, then the unknown-profile block with the name
  // padded by blanks.
  ProfResult r = userProf({{T, "TABLE"}, {T, "ST"}, {T, "UB999X1X1"}});
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.log, kSearching + lines({"", "  *** ERROR IN Stad_User_Prof ***", "",
                                       "   Unknown Profile :  UB999X1X1" + std::string(55, ' ')}));
}

}  // namespace
}  // namespace kelvorn
