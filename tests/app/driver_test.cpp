// The entry point and the dialogue, driven through the real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/kelvorn.h"
#include "app/size.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;
using e2e::run;

TEST(SizeArgument, ReadAsSinglePrecisionMillions) {
  struct Case {
    const char* text;
    int nwiwa;
  } cases[] = {
      {"0.5", 500000},   {"2.5", 2500000},  {"0", 0},         {"-3", -3000000},
      {"word", 0},       {"3000", -2147483647 - 1},           {"  12", 12000000},
      {"1e1", 10000000}, {"0.1", 100000},   {"2x", 2000000},  {"0x10", 0},
      {"inf", 0},        {"1.5D0", 1500000}, {"-3000", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    float product = 0;
    EXPECT_EQ(workArraySize(c.text, product), c.nwiwa) << c.text;
  }
}

TEST(SizeArgument, MessagesAndStatus) {
  struct Case {
    std::vector<std::string> args;
    const char* console;  // what the console starts with
    int status;           // 2: the dialogue then meets the end of standard input
  } cases[] = {
      {{}, "\n\n 50 million words successfully allocated \n\n", 2},
      {{"0.5"}, "\n\n 0.50 million words successfully allocated \n\n", 2},
      {{"2.5"}, "\n\n 2 million words successfully allocated \n\n", 2},
      {{"0"}, "\n The nwiwa value (0) is zero or negative! \n", 1},
      {{"-3"}, "\n The nwiwa value (-3000000) is zero or negative! \n", 1},
      {{"word"}, "\n The nwiwa value (0) is zero or negative! \n", 1},
      {{"3000"}, "\n The nwiwa value (-2147483648) is zero or negative! \n", 1},
  };
  for (const Case& c : cases) {
    fs::path dir = e2e::freshDir("size");
    e2e::RunResult r = run(dir, "", c.args);
    EXPECT_EQ(r.status, c.status) << (c.args.empty() ? "none" : c.args[0]);
    EXPECT_EQ(r.console.substr(0, std::string(c.console).size()), c.console);
    if (c.status == 1) {
      EXPECT_EQ(r.console, c.console);
    }
    fs::remove_all(dir);
  }
}

TEST(Answers, FirstCharacterYesOnly) {
  struct Case {
    const char* line;
    bool yes;
  } cases[] = {{"Yes", true}, {"y", true}, {"Y", true},  {"n", false},
               {"", false},   {" Y", false}, {"yes please", true}, {"N", false}};
  for (const Case& c : cases) EXPECT_EQ(answerIsYes(c.line), c.yes) << '"' << c.line << '"';
}

class Dialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = e2e::freshDir("dialogue");
    e2e::writeFile(dir / "m.std", e2e::crlf("STAAD SPACE\nline two\nline three\nJOINT COORDINATES\n"
                                            "1 0 0 0; 2 1 0 0\nMEMBER INCIDENCES\n1 1 2\n"
                                            "MEMBER PROPERTY\n1 PRIS YD 0.1\nFINISH\n"));
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Dialogue, MissingFileIsAskedForAgain) {
  e2e::RunResult r = run(dir, "nosuch.std\nm.std\ny\nn\nout\n", {"1"});
  const std::string prompt = " Give STAAD File Name              :  ";
  std::string expected = "\n\n 1 million words successfully allocated \n\n" + prompt +
                         "*** ERROR Opening File:nosuch.std\n      Try once more !\n" + prompt;
  EXPECT_EQ(r.console.substr(0, expected.size()), expected);
  EXPECT_EQ(r.console.find("Try once more", expected.size()), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "kelvorn.out"));
}

TEST_F(Dialogue, EndOfStandardInputEndsTheRun) {
  for (const char* answers : {"", "nosuch.std\n", "m.std\n", "m.std\ny\n", "m.std\ny\nn\n"}) {
    e2e::RunResult r = run(dir, answers, {"2"}, 30);  // room for the joint reader
    EXPECT_EQ(r.status, 2) << answers;
    EXPECT_NE(r.errors.find("kelvorn: end of input on unit 5"), std::string::npos) << r.errors;
  }
}

// The driver reads the title lines (2 and 3) first: a file that ends
// before them fails the run with a log line that names the file and the
// line it lacks, status 1 (no bare end-of-input diagnostic, no empty log).
TEST_F(Dialogue, AStaadFileOfFewerThanThreeLinesFailsNamingIt) {
  const struct {
    const char* text;
    int missing;  // the line the file ends before
  } cases[] = {{"", 1}, {"STAAD SPACE\r\n", 2}, {"STAAD SPACE\r\nline two", 3}, {"STAAD SPACE\rline two\r", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    e2e::writeFile(dir / "short.std", c.text);
    e2e::RunResult r = run(dir, "short.std\ny\nn\np\n", {"1"}, 30);
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_NE(r.console.find("    F A I L E D    ======"), std::string::npos) << r.console;
    EXPECT_EQ(e2e::readFile(dir / "kelvorn.out"),
              e2e::crlf("\n  *** ERROR IN KELVORN\n   The STAAD file short.std ends before its line " +
                        std::to_string(c.missing) + "; lines 2 and 3 are the title lines\n\n\n\n"
                        "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n"));
  }
}

// The release and local-axis readers in the run: how each way a file can
// give them trouble ends.  A release error drops the releases and the run
// goes on; a local-axis error fails it; a block that runs to the end of the
// file fails the run through the reader's end-of-file stop, without a QEX file.
TEST(DriverReleasesAndLocalAxes, Endings) {
  // The reader's stop tells the log why the run ended, not only the console.
  const std::string kStopLines = "     ATTEMPT TO READ THROUGH AN END OF FILE\n     (    1 TIMES )\n";
  struct Case {
    const char* what;
    std::string tail;  // after the joints and the member incidences
    int status;
    const char* banner;  // nullptr: none
    std::string log;     // a piece of the log
  };
  const std::string members = "MEMBER INCIDENCES\n1 1 2; 2 1 3\nMEMBER PROPERTY\n1 2 PRIS YD 0.3\n";
  const Case cases[] = {
      {"a release of a member that does not exist", members + "MEMBER RELEASE\n99 START MZ\nFINISH\n",
       0, "C O M P L E T E D", "  ** Skipping MEMBER RELEASE due to problems **"},
      {"the file ends on a release line", members + "MEMBER RELEASE\n1 START MZ\n", 1, "F A I L E D", kStopLines},
      {"CONSTANTS without FINISH", members + "CONSTANTS\nBETA 90 MEMB 1\n", 1, "F A I L E D", kStopLines},
      {"BETA on a member that does not exist", members + "CONSTANTS\nBETA 90 MEMB 99\nFINISH\n", 1,
       "F A I L E D", "  *** Illegal Member/Elem ID :        99"},
      {"BETA on a column of no length", "MEMBER INCIDENCES\n1 1 4; 2 1 3\nMEMBER PROPERTY\n1 2 PRIS YD 0.3\nCONSTANTS\nBETA 90 MEMB 1\nFINISH\n",
       1, "F A I L E D", " * ERROR   IN ROUTINE STAD_MK_LCOO *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = e2e::freshDir("releases");
    e2e::writeFile(dir / "m.std", e2e::crlf("STAAD SPACE\nline two\nline three\nJOINT COORDINATES\n"
                                            "1 0 0 0; 2 0 3 0; 3 4 0 0; 4 0 0 0\n" + c.tail));
    e2e::RunResult r = run(dir, "m.std\nn\nn\nout\n", {"2"}, 30);
    EXPECT_EQ(r.status, c.status) << r.console << r.errors;
    if (c.banner) {
      EXPECT_NE(r.console.find(c.banner), std::string::npos) << r.console;
    } else {
      EXPECT_EQ(r.console.find("C O N V E R T I O N"), std::string::npos) << r.console;
    }
    EXPECT_EQ(fs::exists(dir / "out_qex.fem"), c.status == 0);
    const std::string log = e2e::readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find(e2e::crlf(c.log)), std::string::npos) << log;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kelvorn
