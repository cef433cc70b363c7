// Prompt, trimmed length, first non-blank, upper-casing, the openers, the clock.
#include "support/basics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/platform.h"
#include "support/text.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// Tests the small text, file and clock helpers. LENTRM and IFNBLK give the 1-based positions of
// the last and first non-blank characters (0 for blank or empty text, and a tab counts as
// non-blank). UPCASE changes only a to z, and DATTIM returns what plat::setClock set. PROMPT,
// FOPEN and FILOPN work on numbered units. The file tests share a fixture that resets all units
// and makes a fresh directory before each test, then resets again and deletes it afterwards.
TEST(Basics, LentrmAndIfnblk) {
  struct Case {
    std::string text;
    int lentrm, ifnblk;
  } cases[] = {
      {"ab  ", 2, 1}, {"    ", 0, 0},   {"", 0, 0},         {"  x", 3, 3},
      {"\t", 1, 1},   {"  a ", 3, 3},   {"a" + std::string(255, ' '), 1, 1},
      {std::string(200, ' ') + "z" + std::string(55, ' '), 201, 201},
      {"abcdefghij", 10, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LENTRM(c.text), c.lentrm) << '"' << c.text << '"';
    EXPECT_EQ(IFNBLK(c.text), c.ifnblk) << '"' << c.text << '"';
  }
}

// Each string is blanks with x at position last and, when gap is nonzero, y at an earlier position
// stepped by 3. LENTRM must equal last for every length up to 40.
TEST(Basics, LentrmAgreesWithABackwardScan) {
  // The probe points must never change the result.
  for (int len = 0; len <= 40; ++len)
    for (int last = 0; last <= len; ++last)
      for (int gap = 0; gap < last; gap += 3) {
        std::string t(static_cast<std::size_t>(len), ' ');
        if (last > 0) t[static_cast<std::size_t>(last - 1)] = 'x';
        if (gap > 0) t[static_cast<std::size_t>(gap - 1)] = 'y';
        EXPECT_EQ(LENTRM(t), last) << len << ' ' << last << ' ' << gap;
      }
}

TEST(Basics, UpcaseOnlyLetters) {
  // The digits, the neighbours of the letter ranges and the high bytes \xe9 and \xff must come
  // through unchanged.
  std::string t = "abz_09AZ{`\xe9\xff";
  UPCASE(t);
  EXPECT_EQ(t, "ABZ_09AZ{`\xe9\xff");
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::resetUnits();
    dir = e2e::freshDir("basics");
  }
  void TearDown() override {
    plat::resetUnits();
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Each call writes one blank and then at most 80 characters, with no line break between calls. The
// 37 p's are written whole, the 100 q's are cut to 80, and empty text gives just the blank.
TEST_F(Files, PromptWritesABlankAndAtMost80Characters) {
  std::string out = (dir / "p.txt").string();
  ASSERT_EQ(plat::open(30, out, plat::Status::Unknown), 0);
  PROMPT(30, std::string(37, 'p'));
  PROMPT(30, std::string(100, 'q'));
  PROMPT(30, "");
  plat::close(30);
  EXPECT_EQ(e2e::readFile(out), " " + std::string(37, 'p') + " " + std::string(80, 'q') + " ");
}

TEST_F(Files, FopenModes) {
  int ierr = 0;
  // Trailing blanks on the name are trimmed. Mode 1 on a missing file fails with -1 and leaves
  // unit 16 closed.
  std::string missing = (dir / "none.std").string() + "     ";
  FOPEN(missing, 16, 1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_FALSE(plat::isOpen(16));
  ierr = 0;
  std::string made = (dir / "new.out").string();
  // Mode 0 creates the file.
  FOPEN(made + "   ", 17, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(fs::exists(made));
  // Unit 100 is refused with -1.
  FOPEN(made, 100, 0, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(Files, FilopnCodesAndReport) {
  std::string log = (dir / "log.txt").string();
  ASSERT_EQ(plat::open(17, log, plat::Status::Unknown), 0);
  // IERR starts at 5, and each call below sets it outright.
  int ierr = 5;
  FILOPN("x", 0, 1, 0, 1, 0, 0, 0, 17, ierr);
  EXPECT_EQ(ierr, -901);
  // With log unit -1 no report is written, so only the unit-0 error shows in the log.
  FILOPN("x", 100, 1, 0, 1, 0, 0, 0, -1, ierr);
  EXPECT_EQ(ierr, -901);
  // A record length of 0 is rejected with -902.
  FILOPN((dir / "d.bin").string(), 31, 1, 20, 1, 0, 0, 0, 17, ierr);
  EXPECT_EQ(ierr, -902);
  std::string direct = (dir / "d.dat").string();
  FILOPN(direct, 31, 1, 20, 1, 0, 32, 1, 17, ierr);
  EXPECT_EQ(ierr, 0);
  // An empty name opens a scratch file, which is reported as such.
  FILOPN("", 32, 4, 0, 1, 1, 0, 1, 17, ierr);
  EXPECT_EQ(ierr, 0);
  FILOPN((dir / "gone.txt").string(), 33, 2, 0, 1, 0, 0, 0, 17, ierr);
  EXPECT_EQ(ierr, -plat::kErrNotFound);
  plat::close(17);
  std::string expected =
      "\r\n\r\n\r\n *** ERROR DURING OPENING OF FILE UNIT    0\r\n     ILLEGAL FILE UNIT\r\n"
      "\r\n\r\n\r\n *** ERROR DURING OPENING OF FILE UNIT   31\r\n     ILLEGAL RECORD LENGTH =    0\r\n"
      "\r\n\r\n\r\n     FILE  " + direct + "\r\n     IS OPENED ON UNIT NO.  31\r\n"
      "     FILE CHARACTERISTICS :\r\n          STATUS =UNKNOWN\r\n          ACCESS =    DIRECT\r\n"
      "          FORM   =  FORMATTED\r\n          LENGTH =  128 WORDS/BYTES PER RECORD (SECTOR)\r\n"
      "          BLANK  =NULL\r\n"
      "\r\n\r\n\r\n     A SCRATCH FILE IS OPENED ON UNIT NO.  32\r\n"
      "     FILE CHARACTERISTICS :\r\n          STATUS =SCRATCH\r\n          ACCESS =SEQUENTIAL\r\n"
      "          FORM   =  FORMATTED\r\n          LENGTH =    0 WORDS/BYTES PER RECORD (SECTOR)\r\n"
      "          BLANK  =ZERO\r\n"
      "\r\n\r\n\r\n *** ERROR DURING OPENING OF FILE UNIT   33\r\n     ERROR CODE =    2  (SYSTEM PARAMETER)\r\n";
  EXPECT_EQ(e2e::readFile(log), expected);
}

TEST(Basics, DattimReadsTheClock) {
  plat::setClock({2026, 2, 3, 9, 5, 7});
  int y, mo, d, h, mi, s;
  DATTIM(y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2026, 2, 3, 9, 5, 7}));
}

}  // namespace
}  // namespace kelvorn
