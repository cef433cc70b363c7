// User section tables: rows by type word and unit, names and their
// numbering, table files, the lookup by table and name, and the errors.
#include "staad/uptable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "staad/scan.h"
#include "store/model.h"
#include "store/ar.h"
#include "store/str.h"
#include "support/chars.h"
#include "tests/staad/staad_fixture.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;
using testing_staad::StaadFiles;
using testing_staad::StaadStore;

constexpr double kInch = 0.02539999969303608;
constexpr double kMm = 0.0010000000474974513;
constexpr double kCm = 0.009999999776482582;

// A folder of its own as the working folder, for table files named by
// relative (upper-cased) names; the old working folder comes back after.
class TableFolder {
 public:
  TableFolder() {
    old_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvorn_uptab_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~TableFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// The number of files opened in this process so far: every open takes the
// next connection number, so a probe open tells it.
std::uint64_t opensSoFar() {
  constexpr int kProbe = 60;
  EXPECT_EQ(plat::open(kProbe, "/dev/null", plat::Status::Old), 0);
  const std::uint64_t n = plat::connection(kProbe);
  plat::close(kProbe);
  return n;
}

// The reader run as the driver runs it: the directory and the geometry list
// booked at full size and zeroed, the capacities in MSTRU, STAD_OPEN first.
struct Tables {
  StaadFiles files;
  StaadStore store;
  int ierr = 0;
  std::string log;
  std::uint64_t opens = 0;  // files the reader opened (the table files)

  // ARM, when given, runs just before the reader (to arm a fault).
  explicit Tables(const std::string& staad, void (*arm)() = nullptr) : files(staad) {
    IntView IW = store.IW();
    store.bookGeometryList();
    EXPECT_EQ(ierr, 0);
    STAD_OPEN(kStaadUnit, kConsoleUnit, ierr);
    const std::uint64_t before = opensSoFar();
    if (arm != nullptr) arm();
    STAD_UPTABLE(IW, store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
    opens = opensSoFar() - before - 1;
    log = files.log();
  }
  int nUsrGeo() { return store.control(ctl::nUsrGeo); }
  int table(int i) { return store.ints(arr::MUSRGE)(13 * (i - 1) + 1); }
  std::string name(int i) {
    UptabName t;
    int e = 0;
    INT2CH(t, store.ints(arr::MUSRGE).from(13 * (i - 1) + 2, 12), 12, kLogUnit, e);
    return std::string(t.view());
  }
  int type(int i) { return store.ints(arr::MGETYP)(i); }
  int id(int i) { return store.ints(arr::MEXGEO)(i); }
  std::vector<double> row(int i, int words = 6) {
    std::vector<double> r;
    for (int k = 1; k <= words; ++k) r.push_back(store.reals(arr::TCRGEO)(20 * (i - 1) + k));
    return r;
  }
  // Stad_UpTab_03 on the items of LINE (from the kind word on).
  int find(const std::string& line, int& err, int lpu = kLogUnit) {
    StadTokens tok(64);
    int n = 0, e = 0;
    TOKLIN(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), line, kLogUnit, e);
    int igeo = -7;
    err = 0;
    Stad_UpTab_03(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), igeo, store.ints(arr::MUSRGE), 13,
                  nUsrGeo(), lpu, err);
    return igeo;
  }
};

std::string block(const std::string& lines) {
  return "STAAD SPACE\nSTART USER TABLE\n" + lines + "\nEND\nFINISH\n";
}

std::vector<double> times(std::vector<double> v, double f) {
  for (double& x : v) x *= f;
  return v;
}

std::string lf(std::string s) {
  std::erase(s, '\r');
  return s;
}

// The line that names line N of the STAAD file, or of the table file FILE.
std::string atLine(int n, const std::string& file = "") {
  const std::string num = std::to_string(n);
  return "   At line" + std::string(7 - num.size(), ' ') + num +
         (file.empty() ? " of the STAAD file\n" : " of the table file " + file + "\n");
}

// The values the STAAD scanner reads from LINE (its decimal arithmetic is
// its own), for rows compared bit for bit.
std::vector<double> scanned(const std::string& line) {
  StaadFiles files(line + "\n");
  StadTokens tok(64);
  int n = 0, ierr = 0;
  STAD_OPEN(kStaadUnit, kConsoleUnit, ierr);
  STAD_RDMIX(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), kStaadUnit, kLogUnit, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(tok.RVALS()(k));
  return v;
}

std::string name12(const std::string& s) { return (s + std::string(12, ' ')).substr(0, 12); }

// ---- Rows ---------------------------------------------------------------

TEST(UserTable, WideFlangeUnderInches) {
  EXPECT_EQ(static_cast<double>(0.0254F), kInch);
  Tables t("STAAD SPACE\nUNIT INCHES KIP\nSTART USER TABLE\nTABLE 1\nWIDE FLANGE\nW12X26\n"
           "7.65 12.22 0.23 6.49 0.38\nEND\nFINISH\n");
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.log, "");
  EXPECT_EQ(t.nUsrGeo(), 1);
  EXPECT_EQ(t.table(1), 1);
  EXPECT_EQ(t.name(1), name12("W12X26"));
  EXPECT_EQ(t.type(1), 2);
  EXPECT_EQ(t.id(1), 1);
  const std::vector<double> R = scanned("7.65 12.22 0.23 6.49 0.38");
  ASSERT_EQ(R.size(), 5U);
  EXPECT_NEAR(R[1], 12.22, 1e-14);
  EXPECT_EQ(t.row(1, 20), times({R[1], R[2], R[3], R[4], R[3], R[4], 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0},
                                kInch));
  // Codes up to the name's end, then 0.
  EXPECT_EQ(t.store.ints(arr::MUSRGE)(2), 'W');
  EXPECT_EQ(t.store.ints(arr::MUSRGE)(8), 0);
}

// Stad_UpTab_02 on its own arrays: one row per type word.
struct Row {
  std::string typeWord;
  std::vector<double> nums;
  int code;
  // The expected words and the power of f each carries (types other than 4
  // scale the whole row by f).
  std::vector<std::pair<double, int>> words;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.typeWord; }

class RowOf : public ::testing::TestWithParam<Row> {};

TEST_P(RowOf, TypeWordUnderCentimetres) {
  const Row& c = GetParam();
  std::vector<std::int32_t> musrge(13 * 3), mgetyp(3), mexgeo(3);
  std::vector<double> tcrgeo(20 * 3, -1.0);
  StadUnits units;
  units(1) = "CM";
  std::vector<double> given = c.nums;
  int ierr = 0;
  Stad_UpTab_02(2, 7, c.typeWord, "SECTION-NAME-LONG", units, IntView(musrge.data(), 39), 20, 13,
                RealView(tcrgeo.data(), 60), IntView(mgetyp.data(), 3),
                IntView(mexgeo.data(), 3), static_cast<int>(given.size()),
                RealView(given.data(), std::ssize(given)), -1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(mgetyp[1], c.code);
  EXPECT_EQ(mexgeo[1], 2);
  EXPECT_EQ(musrge[13], 7);
  const double f = kCm, f2 = f * f, f3 = f2 * f, f4 = f2 * f2;
  const double pw[] = {1.0, f, f2, f3, f4};
  for (std::size_t k = 0; k < 20; ++k) {
    double want = 0.0;
    if (k < c.words.size()) {
      auto [v, p] = c.words[k];
      want = c.code == 4 ? pw[p] * v : v * f;
    }
    EXPECT_EQ(tcrgeo[20 + k], want) << "word " << k + 1;
  }
  EXPECT_EQ(tcrgeo[0], -1.0);  // the other rows untouched
  EXPECT_EQ(tcrgeo[40], -1.0);
}

// R(k) = k + 0.25, exact in binary.
std::vector<double> nums(int n) {
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(k + 0.25);
  return v;
}
double r(int k) { return k + 0.25; }
constexpr double k12 = 1.2000000476837158;

INSTANTIATE_TEST_SUITE_P(
    UserTable, RowOf,
    ::testing::Values(
        Row{"PIPE", {60, 50, 0.8, 0.9}, 1, {{50, 1}, {60, 1}, {5, 1}, {0.8, 1}, {0.9, 1}, {0, 1}}},
        Row{"PIPE", {60, 50}, 1, {{50, 1}, {60, 1}, {5, 1}, {0, 1}, {0, 1}, {0, 1}}},
        Row{"CHANNEL", nums(5), 2, {{r(2), 1}, {r(3), 1}, {r(4), 1}, {r(5), 1}, {r(4), 1}, {r(5), 1}}},
        Row{"WIDE", nums(3), 2, {{r(2), 1}, {r(3), 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        Row{"ISECTION", nums(5), 2, {{r(1), 1}, {r(2), 1}, {r(4), 1}, {r(5), 1}, {r(4), 1}, {r(5), 1}}},
        Row{"TEE", nums(5), 2,
            {{r(2), 1}, {r(5), 1}, {r(3), 1}, {r(4), 1}, {k12 * r(5), 1}, {r(4), 1}}},
        Row{"DOUBLE", nums(5), 2,
            {{r(1), 1}, {2 * r(3), 1}, {2 * r(2), 1}, {r(3), 1}, {k12 * 2.0 * r(3), 1}, {r(3), 1}}},
        Row{"TUBE", nums(4), 3, {{r(2), 1}, {r(4), 1}, {r(4), 1}, {r(4), 1}, {r(3), 1}}},
        Row{"GENERAL", nums(14), 4,
            {{r(1), 2}, {r(8), 4}, {r(7), 4}, {r(6), 4}, {0, 0}, {r(8), 3}, {r(14), 3}, {r(13), 3},
             {r(10), 2}, {r(9), 2}, {0, 0}, {0, 0}}},
        Row{"PRISMATIC", nums(6), 4,
            {{r(1), 2}, {r(4), 4}, {r(3), 4}, {r(2), 4}, {0, 0}, {r(4), 3}, {r(3), 3}, {r(2), 3},
             {r(5), 2}, {r(6), 2}, {0, 0}, {0, 0}}},
        Row{"ANGLE", nums(3), 5,
            {{r(2) - r(3) / 2, 1}, {r(3) / 2, 1}, {r(3) / 2, 1}, {r(3) / 2, 1}, {r(1), 1},
             {r(3), 1}, {r(3), 1}, {0, 1}}}),
    [](const auto& param) {
      return param.param.typeWord + std::to_string(param.param.nums.size());
    });

TEST(UserTable, RowErrors) {
  const std::string pipe = "   PIPE row whose outer diameter is not above the inner one";
  struct Case {
    std::string typeWord;
    std::vector<double> nums;
    int entry;
    std::string cause;
  } cases[] = {
      {"PIPE", {50, 60}, 1, pipe},  // the outer diameter first
      {"PIPE", {50, 50}, 1, pipe},
      {"HEXAGON", {1, 2, 3}, 1, "   Unknown Section Type         : HEXAGON"},
      {"", {1, 2, 3}, 1, "   Data row of a table without a type word"},  // no type word at all
      // Entries outside the arrays.
      {"WIDE", {1, 2, 3}, 0, "   User section number outside the directory:          0"},
      {"WIDE", {1, 2, 3}, 3, "   User section number outside the directory:          3"},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> musrge(26), mgetyp(2), mexgeo(2);
    std::vector<double> tcrgeo(40);
    std::vector<double> given = c.nums;
    StadUnits units;
    UnitCapture log(kLogUnit);
    int ierr = 0;
    Stad_UpTab_02(c.entry, 1, c.typeWord, "P", units, IntView(musrge.data(), 26), 20, 13,
                  RealView(tcrgeo.data(), 40), IntView(mgetyp.data(), 2),
                  IntView(mexgeo.data(), 2), static_cast<int>(c.nums.size()),
                  RealView(given.data(), std::ssize(given)), kLogUnit, ierr);
    EXPECT_EQ(ierr, -1) << c.typeWord;
    EXPECT_EQ(lf(log.text()), "\n  *** ERROR IN Stad_UpTab_02 ***\n" + c.cause + "\n")
        << c.typeWord;
    EXPECT_EQ(mexgeo, (std::vector<std::int32_t>{0, 0})) << c.typeWord;
    EXPECT_EQ(musrge, std::vector<std::int32_t>(26)) << c.typeWord;
  }
}

TEST(UserTable, LengthFactors) {
  struct Case {
    const char* unit;
    double f;
  } cases[] = {{"MM", kMm},  {"CM", kCm},  {"INCHES", kInch}, {"METER", 1.0},
               {"FEET", 0.3048}, {"DME", 0.1}, {"KM", 1000.0}};
  for (const Case& c : cases) {
    Tables t(block(std::string("UNIT ") + c.unit + "\nTABLE 1\nWIDE\nA\n0 2 3 4 5"));
    ASSERT_EQ(t.ierr, 0) << c.unit << t.log;
    EXPECT_EQ(t.row(1, 1)[0], 2.0 * c.f) << c.unit;
  }
}

TEST(UserTable, PipeUnderMillimetresAndItsOrderCheck) {
  Tables ok(block("UNIT MM\nTABLE 1\nPIPE\nP1\n60 50"));
  ASSERT_EQ(ok.ierr, 0) << ok.log;
  EXPECT_EQ(ok.type(1), 1);
  EXPECT_EQ(ok.row(1), times({50, 60, 5, 0, 0, 0}, kMm));

  Tables bad(block("UNIT MM\nTABLE 1\nPIPE\nP1\n50 60"));
  EXPECT_EQ(bad.ierr, -1);
  EXPECT_EQ(bad.log,
            "\n  *** ERROR IN Stad_UpTab_02 ***\n"
            "   PIPE row whose outer diameter is not above the inner one\n" +
                atLine(7) + "\n  *** ERROR IN STAD_UPTABLE\n\n");
}

TEST(UserTable, ShortRowTakesNothingFromTheRowBefore) {
  Tables t(block("TABLE 1\nWIDE\nA\n1 2 3 4 5 6 7 8\nB\n1 9"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.row(2), (std::vector<double>{9, 0, 0, 0, 0, 0}));
  // A later row under the same name fills the entry again, all of it.
  Tables again(block("TABLE 1\nGENERAL\nA\n1 2 3 4 5 6 7 8 9 10 11 12 13 14\n1 2"));
  ASSERT_EQ(again.ierr, 0) << again.log;
  EXPECT_EQ(again.row(1, 12), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A row that the length unit (or the rule) takes beyond the doubles is
// refused, naming its line; nothing of it is stored.
TEST(UserTable, RowBeyondTheDoublesIsRefused) {
  struct Case {
    const char* lines;
    int line;
  } cases[] = {
      {"UNIT KM\nTABLE 1\nWIDE\nA\n1 1E306 1 1 1", 7},
      {"UNIT KM\nTABLE 1\nGENERAL\nA\n1 2 3 4 5 6 7 1E298", 7},
      {"TABLE 1\nDOUBLE\nA\n1 2 1.5E308", 6},
      {"TABLE 1\nPIPE\nA\n1E308 -1E308", 6},
  };
  for (const Case& c : cases) {
    Tables t(block(c.lines));
    EXPECT_EQ(t.ierr, -1) << c.lines;
    EXPECT_EQ(t.log, "\n  *** ERROR IN Stad_UpTab_02\n   A number that is not finite on line: " +
                         std::string(c.line < 10 ? "      " : "     ") + std::to_string(c.line) +
                         "\n\n  *** ERROR IN STAD_UPTABLE\n\n")
        << c.lines;
    EXPECT_EQ(t.id(1), 0) << c.lines;
    EXPECT_EQ(t.row(1, 20), std::vector<double>(20, 0.0)) << c.lines;
  }
}

TEST(UserTable, UnknownTypeWordFailsTheReader) {
  Tables t(block("TABLE 1\nHEXAGON\nH1\n1 2 3"));
  EXPECT_EQ(t.ierr, -1);
  EXPECT_EQ(t.log,
            "\n  *** ERROR IN Stad_UpTab_02 ***\n   Unknown Section Type         : HEXAGON\n" +
                atLine(6) + "\n  *** ERROR IN STAD_UPTABLE\n\n");
}

// ---- Names --------------------------------------------------------------

TEST(UserTable, SectionWithoutDataEndsTheCount) {
  Tables t(block("TABLE 1\nWIDE\nA1\n1 2 3 4 5\nB2\nC3\n1 2 3 4 5"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 1);
  EXPECT_EQ(t.log, "  *** Warning: User section without data :  B2          \n");
  int err = 0;
  EXPECT_EQ(t.find("UPTABLE 1 A1", err, -1), 1);
  EXPECT_EQ(err, 0);
  t.find("UPTABLE 1 C3", err, -1);
  EXPECT_EQ(err, -1);  // not reachable

  Tables last(block("TABLE 1\nWIDE\nA1\n1 2 3 4 5\nZ9"));
  EXPECT_EQ(last.nUsrGeo(), 1);
  EXPECT_EQ(last.log, "  *** Warning: User section without data :  Z9          \n");
}

TEST(UserTable, NamesOnTwelveCharactersAndNumericNames) {
  Tables t(block("TABLE 1\nWIDE\nABCDEFGHIJKLM\n1 2 3 4 5\n100\n1 2 3 4 5\n7.6\n1 2 3 4 5"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 3);
  EXPECT_EQ(t.name(1), "ABCDEFGHIJKL");
  EXPECT_EQ(t.name(2), name12("100"));
  EXPECT_EQ(t.name(3), name12("8"));  // the nearest integer
  struct Case {
    const char* line;
    int entry;
  } cases[] = {{"UPTABLE 1 ABCDEFGHIJKLXYZ", 1}, {"UPTABLE 1 100", 2}, {"UPT 1 100.4", 2},
               {"UPTABLE 1.4 8", 3}};
  for (const Case& c : cases) {
    int err = 0;
    EXPECT_EQ(t.find(c.line, err), c.entry) << c.line;
    EXPECT_EQ(err, 0) << c.line;
  }
}

TEST(UserTable, TwoBlocksNumberedOn) {
  Tables t("STAAD SPACE\nSTART USER TABLE\nTABLE 1\nWIDE\nA\n1 2 3 4 5\nEND\n"
           "JOINT COORDINATES\n1 0 0 0\n"
           "START USER TABLE\nTABLE 2\nPIPE\nA\n3 2\nEND\n"
           "START USER TABLE\n4 1\nEND\nFINISH\n");
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 2);
  EXPECT_EQ(t.table(2), 2);
  EXPECT_EQ(t.type(2), 1);
  // The third block starts with a data row: it continues the last entry.
  EXPECT_EQ(t.row(2), (std::vector<double>{1, 4, 1.5, 0, 0, 0}));
  int err = 0;
  EXPECT_EQ(t.find("UPTABLE 1 A", err), 1);
  EXPECT_EQ(t.find("UPTABLE 2 A", err), 2);
  EXPECT_EQ(err, 0);
}

TEST(UserTable, ReaderErrors) {
  const std::string header = "\n  *** ERROR IN STAD_UPTABLE\n";
  const std::string outOfRange = "   Number outside the integer range\n";
  const std::string noNumber = "   TABLE line without a table number\n";
  struct Case {
    const char* lines;
    std::string log;
  } cases[] = {
      {"1 2 3 4 5\nTABLE 1", header + "   Data row before any section name\n" + atLine(3) + "\n"},
      {"TABLE\nWIDE", header + noNumber + atLine(3) + "\n"},
      {"TABLE WIDE", header + noNumber + atLine(3) + "\n"},
      {"TABLE 1E10\nWIDE", header + outOfRange + atLine(3) + "\n"},
      {"TABLE 1\nWIDE\n3E9\n1 2 3", header + outOfRange + atLine(5) + "\n"},
      // A row holds numbers only, its whole token named.
      {"TABLE 1\nWIDE\nA\n1 2 O 4 5", header + "   Not a number: O\n" + atLine(6)},
      {"TABLE 1\nWIDE\nA\n1 2 3 4 0.12345678901234567O",
       header + "   Not a number: 0.12345678901234567O\n" + atLine(6)},
      {"TABLE 1\nWIDE\nA\n1 2 3 -\nB", header + "   Not a number: B\n" + atLine(7)},
  };
  for (const Case& c : cases) {
    Tables t(block(c.lines));
    EXPECT_EQ(t.ierr, -1) << c.lines;
    EXPECT_EQ(t.log, c.log) << c.lines;
    EXPECT_EQ(t.id(1), 0) << c.lines;
  }
}

TEST(UserTable, NoUserTableStoresZero) {
  Tables t("STAAD SPACE\nJOINT COORDINATES\n1 0 0 0\nFINISH\n");
  ASSERT_EQ(t.ierr, 0);
  EXPECT_EQ(t.log, "");
  EXPECT_EQ(t.nUsrGeo(), 0);
}

TEST(UserTable, TenThousandSectionsAndNoMore) {
  std::string lines = "TABLE 1\nWIDE\n";
  for (int i = 1; i <= 10000; ++i) lines += "S" + std::to_string(i) + "\n1 2 3 4 5\n";
  {
    Tables t(block(lines));
    ASSERT_EQ(t.ierr, 0) << t.log;
    EXPECT_EQ(t.nUsrGeo(), 10000);
    int err = 0;
    EXPECT_EQ(t.find("UPTABLE 1 S10000", err), 10000);
    EXPECT_EQ(t.find("UPTABLE 1 S1", err), 1);
  }
  Tables over(block(lines + "S10001\n1 2 3 4 5"));
  EXPECT_EQ(over.ierr, -1);
  EXPECT_EQ(over.log,
            "\n  *** ERROR IN STAD_UPTABLE\n   More user sections than the limit of     10000\n" +
                atLine(20005) + "\n");
}

// ---- Table files --------------------------------------------------------

TEST(UserTable, TableFileWithItsOwnUnits) {
  TableFolder folder;
  folder.write("tabmm.txt", "* millimetres\nUNIT MM\nPIPE\nP1\n60 50\n\nP2\n  80   70   1 2\n");
  Tables t("STAAD SPACE\nUNIT INCHES\nSTART USER TABLE\nTABLE 1\nWIDE\nW1\n1 2 3 4 5\n"
           "TABLE 2 tabmm.txt\nEND\nFINISH\n");
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 3);
  EXPECT_EQ(t.row(1), times({2, 3, 4, 5, 4, 5}, kInch));
  EXPECT_EQ(t.table(2), 2);
  EXPECT_EQ(t.name(2), name12("P1"));
  EXPECT_EQ(t.type(2), 1);
  EXPECT_EQ(t.row(2), times({50, 60, 5, 0, 0, 0}, kMm));
  EXPECT_EQ(t.row(3), times({70, 80, 5, 1, 2, 0}, kMm));
  int err = 0;
  EXPECT_EQ(t.find("UPTABLE 2 P2", err), 3);
  EXPECT_EQ(err, 0);
}

TEST(UserTable, FileUnitsStartUnsetAndCarryToTheNextFile) {
  TableFolder folder;
  folder.write("PLAIN.TXT", "WIDE\nA\n0 2 3 4 5\n");
  folder.write("MM.TXT", "UNIT MM\nWIDE\nB\n0 2 3 4 5\n");
  folder.write("AFTER.TXT", "WIDE\nC\n0 2 3 4 5\n");
  Tables t(block("UNIT INCHES\nTABLE 1 PLAIN.TXT\nTABLE 2 MM.TXT\nTABLE 3 AFTER.TXT"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 3);
  EXPECT_EQ(t.row(1, 1)[0], 2.0);       // unset: factor 1, not the STAAD file's inch
  EXPECT_EQ(t.row(2, 1)[0], 2.0 * kMm);
  EXPECT_EQ(t.row(3, 1)[0], 2.0 * kMm);  // carried on
}

TEST(UserTable, SameFileTwiceIsReadTwice) {
  TableFolder folder;
  folder.write("tab.txt", "ANGLE\nL1\n4 3 0.5\nL2\n6 4 0.5\n");
  Tables t(block("TABLE 1 TAB.TXT\nTABLE 2 TAB.TXT"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 4);
  EXPECT_EQ(t.table(3), 2);
  EXPECT_EQ(t.name(4), name12("L2"));
  int err = 0;
  EXPECT_EQ(t.find("UPTABLE 2 L1", err), 3);
  EXPECT_EQ(t.find("UPTABLE 1 L2", err), 2);
  EXPECT_EQ(err, 0);
}

// A file named on many TABLE lines is read once in a run; the next run reads
// it again, as it is then.
TEST(UserTable, TableFileReadOncePerRun) {
  TableFolder folder;
  folder.write("tab.txt", "ANGLE\nL1\n4 3 0.5\n");
  folder.write("other.txt", "PIPE\nP1\n3 2\n");
  {
    Tables t(block("TABLE 1 TAB.TXT\nTABLE 2 TAB.TXT\nTABLE 3 OTHER.TXT\nTABLE 4 TAB.TXT"));
    ASSERT_EQ(t.ierr, 0) << t.log;
    EXPECT_EQ(t.nUsrGeo(), 4);
    EXPECT_EQ(t.opens, 2U);
    EXPECT_EQ(t.table(4), 4);
    EXPECT_EQ(t.row(4, 1), t.row(1, 1));
    EXPECT_FALSE(plat::isOpen(kUptabFileUnit));
  }
  folder.write("tab.txt", "ANGLE\nL9\n6 3 0.5\n");
  Tables next(block("TABLE 1 TAB.TXT"));
  ASSERT_EQ(next.ierr, 0) << next.log;
  EXPECT_EQ(next.name(1), name12("L9"));
  EXPECT_EQ(next.row(1, 5)[4], 6.0);
  EXPECT_EQ(next.opens, 1U);
}

// A data row continued with a trailing lone "-" is one row with the lines it
// goes on to (comments and blank lines between are passed over), as in the
// STAAD file.
TEST(UserTable, TableFileRowsContinued) {
  TableFolder folder;
  folder.write("tab.txt",
               "WIDE\nA\n1 2 3 -\n* between\n\n4 5\nB\n1 -\n6 -\n7 8 9\n"
               "C -\n1 2 3 4 5\nE\n1 2 3 4 5\n1 6 7 8 -\n9\nD\n1 2 3 4 -\n");
  Tables t(block("TABLE 1 TAB.TXT"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 5);
  // The last of several rows fills the entry.
  EXPECT_EQ(t.row(4), (std::vector<double>{6, 7, 8, 9, 8, 9}));
  EXPECT_EQ(t.row(1), (std::vector<double>{2, 3, 4, 5, 4, 5}));
  EXPECT_EQ(t.row(2), (std::vector<double>{6, 7, 8, 9, 8, 9}));
  // Only data rows go on: a name line keeps its own.
  EXPECT_EQ(t.name(3), name12("C"));
  EXPECT_EQ(t.row(3), (std::vector<double>{2, 3, 4, 5, 4, 5}));
  // Continued into the end of the file: the row as far as it goes, told.
  EXPECT_EQ(t.row(5), (std::vector<double>{2, 3, 4, 0, 4, 0}));
  EXPECT_EQ(t.log,
            " *** Warning:  a row continued with \" -\" meets the end of the file; the numbers it "
            "does not give are 0\n" + atLine(18, "TAB.TXT"));
}

// A data row of the STAAD file before a name of its own, after a table file,
// has no entry: the file's last section keeps its row.
TEST(UserTable, StaadRowAfterATableFileNeedsAName) {
  TableFolder folder;
  folder.write("tab.txt", "WIDE\nF\n1 2 3 4 5\n");
  // The refusal, naming the row's line.
  auto refused = [](int line) {
    return "\n  *** ERROR IN STAD_UPTABLE\n   Data row before any section name\n" + atLine(line) +
           "\n";
  };
  struct Case {
    const char* lines;
    std::string log;
  } cases[] = {
      {"TABLE 2 TAB.TXT\n9 9 9 9 9", refused(8)},
      {"TABLE 2 TAB.TXT\nUNIT MM\n9 9 9 9 9", refused(9)},
      {"TABLE 2 TAB.TXT\nTABLE 3\nWIDE\n9 9 9 9 9", refused(10)},
      {"TABLE 2 TAB.TXT\nEND\nSTART USER TABLE\n9 9 9 9 9", refused(10)},
      {"TABLE 2 TAB.TXT\nG\n9 9 9 9 9", ""},
  };
  for (const Case& c : cases) {
    Tables t(block(std::string("TABLE 1\nWIDE\nW\n1 2 3 4 5\n") + c.lines));
    EXPECT_EQ(t.ierr, c.log.empty() ? 0 : -1) << c.lines;
    EXPECT_EQ(t.log, c.log) << c.lines;
    EXPECT_EQ(t.row(2), (std::vector<double>{2, 3, 4, 5, 4, 5})) << c.lines;
  }
  Tables named(block("TABLE 1\nWIDE\nW\n1 2 3 4 5\nTABLE 2 TAB.TXT\nG\n9 8 7 6 5"));
  EXPECT_EQ(named.name(3), name12("G"));
  EXPECT_EQ(named.table(3), 2);
  EXPECT_EQ(named.row(3), (std::vector<double>{8, 7, 6, 5, 6, 5}));
}

// Each ";" record of the block is a line of its own, on the START and END
// lines too.
TEST(UserTable, RecordsAsLinesOfTheirOwn) {
  Tables t("STAAD SPACE\nSTART USER TABLE; TABLE 1; WIDE\nA; 1 2 3 4 5; B; 1 6 7 8 9\n"
           "TABLE 2; PIPE; P; 3 2; END; UNIT MM; START USER TABLE; TABLE 3\nWIDE; C\n"
           "0 2 3 4 5; END\nFINISH\n");
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 4);
  EXPECT_EQ(t.name(2), name12("B"));
  EXPECT_EQ(t.row(1), (std::vector<double>{2, 3, 4, 5, 4, 5}));
  EXPECT_EQ(t.row(2), (std::vector<double>{6, 7, 8, 9, 8, 9}));
  EXPECT_EQ(t.table(3), 2);
  EXPECT_EQ(t.row(3), (std::vector<double>{2, 3, 0.5, 0, 0, 0}));
  EXPECT_EQ(t.table(4), 3);
  EXPECT_EQ(t.row(4, 1)[0], 2.0 * kMm);  // the UNIT record after END
  // The next block's START line, after an END line without more records.
  Tables after(block("TABLE 1\nWIDE\nA\n1 2 3 4 5\nEND\nSTART USER TABLE; TABLE 2; PIPE; P\n3 2"));
  ASSERT_EQ(after.ierr, 0) << after.log;
  EXPECT_EQ(after.table(2), 2);
  EXPECT_EQ(after.row(2), (std::vector<double>{2, 3, 0.5, 0, 0, 0}));
}

TEST(UserTable, TableFileErrors) {
  TableFolder folder;
  std::filesystem::create_directory(folder.dir() / "folder.txt");
  ASSERT_EQ(::mkfifo((folder.dir() / "fifo.txt").c_str(), 0600), 0);
  folder.write("early.txt", "WIDE\n1 2 3 4 5\n");
  folder.write("bad.txt", "PIPE\nP\n50 60\n");
  folder.write("badlater.txt", "PIPE\nP\n60 50\n50 60\n70 50\n");  // a later row refused
  // One row of 80 lines of 126 numbers each: more items than a line holds.
  std::string longRow = "WIDE\nL\n";
  for (int k = 0; k < 80; ++k) {
    for (int i = 0; i < 126; ++i) longRow += "1 ";
    longRow += "-\n";
  }
  folder.write("long.txt", longRow);
  folder.write("good.txt", "WIDE\nG\n1 2 3 4 5\n");
  folder.write("word.txt", "WIDE\nG\n1 0.0O01 3 4 5\n");
  folder.write("comma.txt", "WIDE\nG\n1 2 3 4 5\n0,01 0,0001 3 4 5\n");
  folder.write("swallow.txt", "WIDE\nG\n1 2 -\n* a comment\nB\n3 4 5\n");
  const std::string uptab01 = "\n  *** ERROR IN Stad_Uptab_01 ***\n";
  const std::string uptable = "\n  *** ERROR IN STAD_UPTABLE\n\n";
  const std::string pipe = "\n  *** ERROR IN Stad_UpTab_02 ***\n"
                           "   PIPE row whose outer diameter is not above the inner one\n";
  // The file does not open: why, and the TABLE line (line 7).
  auto unopened = [&](const std::string& why) {
    return uptab01 + why + "\n" + atLine(7) + uptable;
  };
  struct Case {
    const char* name;
    std::string log;
    bool failRead = false;  // its second line does not read
  } cases[] = {
      {"MISSING.TXT", unopened("   Table file not found         : MISSING.TXT")},
      {"FOLDER.TXT", unopened("   Table file not a regular file: FOLDER.TXT")},
      {"FIFO.TXT", unopened("   Table file not a regular file: FIFO.TXT")},
      {"/DEV/ZERO", unopened("   Table file not a regular file: /DEV/ZERO")},
      {"EARLY.TXT",
       uptab01 + "   Data row before any section name\n" + atLine(2, "EARLY.TXT") + uptable},
      {"BAD.TXT", pipe + atLine(3, "BAD.TXT") + uptab01 + uptable},
      {"BADLATER.TXT", pipe + atLine(4, "BADLATER.TXT") + uptab01 + uptable},
      {"LONG.TXT",
       uptab01 + "   More items on one line than the limit of     10000\n" +
           atLine(82, "LONG.TXT") + uptable},
      {"GOOD.TXT", uptab01 + "   Read error in the table file\n" + atLine(2, "GOOD.TXT") + uptable,
       true},
      {"WORD.TXT",
       uptab01 + "   A number that does not read  : 0.0O01\n" + atLine(3, "WORD.TXT") + uptable},
      {"COMMA.TXT",
       uptab01 + "   A number that does not read  : 0,01\n" + atLine(4, "COMMA.TXT") + uptable},
      {"SWALLOW.TXT",
       uptab01 + "   A row continued with \" -\" goes on to a line that is no data: B\n" +
           atLine(5, "SWALLOW.TXT") + uptable},
  };
  for (const Case& c : cases) {
    // The STAAD file has a section with data: the file's row must not go there.
    Tables t(block(std::string("TABLE 1\nWIDE\nW\n1 2 3 4 5\nTABLE 2 ") + c.name),
             c.failRead ? +[] { plat::failReadAfter(kUptabFileUnit, 2); } : nullptr);
    plat::failReadAfter(kUptabFileUnit, 0);
    EXPECT_EQ(t.ierr, -1) << c.name;
    EXPECT_EQ(t.log, c.log) << c.name;
    EXPECT_EQ(t.table(1), 1) << c.name;
    EXPECT_EQ(t.name(1), name12("W")) << c.name;
    EXPECT_FALSE(plat::isOpen(kUptabFileUnit)) << c.name;
  }
}

// A table-file name is its item's 16 characters: a longer one is cut, and
// the log says so, naming the line.
TEST(UserTable, LongTableFileNameIsCutWithAWarning) {
  TableFolder folder;
  folder.write("abcdefghijklmnop", "WIDE\nA\n1 2 3 4 5\n");
  // A text item and a word item, the second in a later record of its line;
  // a name of 16 characters is not cut.
  Tables t(block("TABLE 1\nWIDE\nW\n1 2 3 4 5; TABLE 2 abcdefghijklmnopqrstu.txt\n"
                 "TABLE 3; TABLE 4 abcdefghijklmnopqrstuvwxyz\nTABLE 5 abcdefghijklmnop"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 4);
  EXPECT_EQ(t.table(3), 4);
  EXPECT_EQ(t.log,
            "  *** Warning: Table file name ABCDEFGHIJKLMNOPQRSTU.TXT cut to its first 16 "
            "characters: ABCDEFGHIJKLMNOP\n" +
                atLine(6) +
                "  *** Warning: Table file name ABCDEFGHIJKLMNOPQRSTUVWXYZ cut to its first 16 "
                "characters: ABCDEFGHIJKLMNOP\n" +
                atLine(7));
}

TEST(UserTable, TableFileSectionLimit) {
  TableFolder folder;
  std::string text = "WIDE\n";
  for (int i = 1; i <= 10000; ++i) text += "S" + std::to_string(i) + "\n1 2 3 4 5\n";
  folder.write("big.txt", text);
  Tables t(block("TABLE 1\nWIDE\nFIRST\n1 2 3 4 5\nTABLE 2 BIG.TXT"));
  EXPECT_EQ(t.ierr, -1);
  EXPECT_EQ(t.log,
            "\n  *** ERROR IN Stad_Uptab_01 ***\n"
            "   More user sections than the limit of     10000\n" +
                atLine(20000, "BIG.TXT") + "\n  *** ERROR IN STAD_UPTABLE\n\n");
}

// ---- Lookups ------------------------------------------------------------

TEST(UserTable, UnknownSectionGivesTheDump) {
  Tables t(block("TABLE 1\nWIDE\nW12X26\n1 2 3 4 5\nTABLE 2\nPIPE\n100\n3 2"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  {
    UnitCapture logOnly(kLogUnit);
    int err = 0;
    EXPECT_EQ(t.find("UPTABLE 3 X", err), 0);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(lf(logOnly.text()),
              "\n  *** ERROR IN Stad_UpTab_03 ***\n"
              "\n   Unknown Section Name         : X           \n" +
                  atLine(13) +
                  "\n Dump of all read-in profiles (UpTab) :\n\n"
              " User profile no:  1 : W12X26      \n"
              " User profile no:  2 : 100         \n");
  }
  // The other failures: the header, the cause, the line (the last one the
  // reader read) and the dump.
  const std::string dump =
      "\n Dump of all read-in profiles (UpTab) :\n\n"
      " User profile no:  1 : W12X26      \n"
      " User profile no:  2 : 100         \n";
  const std::string incomplete = "   UPTABLE needs a table number and a section name";
  struct Case {
    const char* line;
    std::string cause;
  } cases[] = {
      {"UPTABLE 0 X", "   Table number 0 names no user table"},
      {"UPTABLE 0 W12X26", "   Table number 0 names no user table"},
      {"UPX 1 W12X26", "   Unknown Property Kind        : UPX"},
      {"THICKNESS 1", "   Unknown Property Kind        : THICKNESS"},
      {"UPTABLE W12X26 1", incomplete},
      {"1 1 W12X26", incomplete},
      {"UPTABLE 1", incomplete},
      {"UPTABLE 1E10 W12X26", "   Number outside the integer range:   1.00000E+10"},
      {"UPTABLE 1 -3E9", "   Number outside the integer range:  -3.00000E+09"},
  };
  for (const Case& c : cases) {
    UnitCapture logOnly(kLogUnit);
    int err = 0;
    EXPECT_EQ(t.find(c.line, err), 0) << c.line;
    EXPECT_EQ(err, -1) << c.line;
    EXPECT_EQ(lf(logOnly.text()),
              "\n  *** ERROR IN Stad_UpTab_03 ***\n" + c.cause + "\n" + atLine(13) + dump)
        << c.line;
  }
  // No message unit: nothing written, still a failure.
  UnitCapture quiet(kLogUnit);
  int err = 0;
  t.find("UPTABLE 3 X", err, 0);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(lf(quiet.text()), "");
}

TEST(UserTable, SearchStopsAtTableZeroAndTakesTheFirstMatch) {
  Tables t(block("TABLE 1\nWIDE\nA\n1 2 3 4 5\nA\n1 9 3 4 5\n"
                 "TABLE 0\nWIDE\nZ\n1 2 3 4 5\nTABLE 1\nWIDE\nB\n1 2 3 4 5"));
  ASSERT_EQ(t.ierr, 0) << t.log;
  EXPECT_EQ(t.nUsrGeo(), 4);
  int err = 0;
  EXPECT_EQ(t.find("UPTABLE 1 A", err), 1);
  EXPECT_EQ(err, 0);
  UnitCapture logOnly(kLogUnit);
  EXPECT_EQ(t.find("UPTABLE 1 B", err), 0);  // behind the entry of table 0
  EXPECT_EQ(err, -1);
  const std::string log = lf(logOnly.text());
  EXPECT_EQ(log.find("Unknown Section Name"), std::string::npos);
  EXPECT_NE(log.find("\n   User section     3 has table number 0: the sections after it are not "
                     "searched\n" + atLine(19)),
            std::string::npos)
      << log;
}

TEST(UserTable, IntToName) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {{100, "100         "}, {-5, "-5          "}, {0, "0           "},
               {2147483647, "2147483647  "}};
  for (const Case& c : cases) {
    UptabName t;
    STAD_INT2NAM(t, c.n);
    EXPECT_EQ(t.view(), c.text);
  }
}

}  // namespace
}  // namespace kelvorn
