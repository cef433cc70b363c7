// Whole runs through the driver that meet a fault: a write or read error
// (the platform's fault hooks), a log that cannot be opened, a work array
// too small by one word.  And the answer rule, where the driver uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/kelvorn.h"
#include "support/platform.h"
#include "support/workarray.h"
#include "tests/e2e/ending.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// Ten joints in a row, nine members between them, a section and a material
// on each.
constexpr std::string_view kModel =
    "STAAD SPACE\nTEN JOINTS\nin a row\n"
    "JOINT COORDINATES\n1 0 0 0 10 9 0 0\n"
    "MEMBER INCIDENCES\n1 1 2 9\nMEMBER PROPERTY\n1 TO 9 PRIS YD 0.3\n"
    "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05E+008\nPOISSON 0.3\nDENSITY 76.8195\n"
    "END DEFINE MATERIAL\nCONSTANTS\nMATERIAL STEEL ALL\n"
    "SUPPORTS\n1 FIXED\nFINISH\n";

struct Ended {
  int status;
  std::string message;
};
void unwind(int status, std::string_view message) { throw Ended{status, std::string(message)}; }

// One stand-alone conversion in this process, in a fresh folder, with the
// dialogue on unit 5 and the console on a file.  ARM may arm a fault hook
// before the run starts.
struct WholeRun {
  fs::path dir;
  int result = 0;
  bool ended = false;  // stopped through the exit handler
  Ended end{0, ""};
  std::string console, log, errors;

  // HANDLER false: a stop or fatal error ends this process, as in a real run
  // (for a death test).
  template <typename Arm>
  WholeRun(int nwiwa, Arm arm, bool logIsAFolder = false, bool handler = true,
           fs::path folder = {}) {
    dir = folder.empty() ? e2e::freshDir("driver_faults") : folder;
    e2e::writeFile(dir / "m.std", e2e::crlf(kModel));
    e2e::writeFile(dir / "answers.txt", "m.std\nn\nn\nout\n");
    if (logIsAFolder) fs::create_directory(dir / "kelvorn.out");
    fs::current_path(dir);
    EXPECT_EQ(plat::open(5, "answers.txt", plat::Status::Old), 0);
    EXPECT_EQ(plat::open(6, "console.txt", plat::Status::Unknown), 0);
    WorkArray wa;
    EXPECT_TRUE(wa.allocate(nwiwa));
    arm();
    if (handler) plat::setExitHandler(unwind);
    if (handler) ::testing::internal::CaptureStderr();
    try {
      result = KELVORN(wa.IW(), wa.RW(), nwiwa, IntView(), IntView(), 1);
    } catch (const Ended& e) {
      ended = true;
      end = e;
    }
    if (handler) errors = ::testing::internal::GetCapturedStderr();
    plat::setExitHandler(nullptr);
    plat::closeAll();
    console = e2e::readFile(dir / "console.txt");
    if (fs::is_regular_file(dir / "kelvorn.out")) log = e2e::readFile(dir / "kelvorn.out");
  }
  explicit WholeRun(int nwiwa) : WholeRun(nwiwa, [] {}) {}
  ~WholeRun() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(dir, ignored);
  }
  bool completed() const { return console.find(e2e::kCompletedBanner) != std::string::npos; }
  bool failed() const { return console.find(e2e::kFailedBanner) != std::string::npos; }
};

constexpr int kWords = 4'000'000;

TEST(DriverFaults, CleanRunForComparison) {
  WholeRun run(kWords);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.result, 0) << run.log;
  EXPECT_TRUE(run.completed());
}

// A write failure on the QEX unit halfway through the NODE records: the
// lines after it are not written, the log names the file and the cause,
// both banners say FAILED, and the run ends as a write error does: status 2
// and one line on standard error, after the banner, never COMPLETED.
TEST(DriverFaults, WriteErrorHalfwayThroughTheNodeRecords) {
  std::string qex;
  {
    WholeRun clean(kWords);
    qex = e2e::readFile(clean.dir / "out_qex.fem");
  }
  // The line of the fifth NODE record.
  int line = 0, nodes = 0;
  for (std::size_t at = 0; at < qex.size() && nodes < 5; at = qex.find('\n', at) + 1) {
    ++line;
    if (qex.compare(at, 5, " NODE") == 0) ++nodes;
  }
  ASSERT_EQ(nodes, 5) << qex;
  // A real run: status 2 and the line on standard error.
  const fs::path dir = e2e::freshDir("driver_faults_write");
  EXPECT_EXIT(
      {
        WholeRun run(kWords, [&] { plat::failWriteAfter(23, line); }, false, false, dir);
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "^kelvorn: write error on unit 23\n$");
  const std::string console = e2e::readFile(dir / "console.txt");
  EXPECT_EQ(console.find(e2e::kCompletedBanner), std::string::npos) << console;
  EXPECT_NE(console.find(e2e::kFailedBanner), std::string::npos) << console;
  EXPECT_NE(console.find("Max used space"), std::string::npos) << console;
  const std::string log = e2e::readFile(dir / "kelvorn.out");
  const std::string tail = e2e::crlf(
      "\n  *** ERROR IN KELVORN\n   The file out_qex.fem could not be written: Input/output error\n"
      "\n\n\n  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n");
  EXPECT_EQ(log.substr(log.size() - std::min(log.size(), tail.size())), tail) << log;
  // The records before the failing one stay.
  const std::string written = e2e::readFile(dir / "out_qex.fem");
  EXPECT_EQ(written, qex.substr(0, written.size()));
  EXPECT_NE(written.find(" NODE              4"), std::string::npos) << written;
  EXPECT_EQ(written.find(" NODE              5"), std::string::npos) << written;
  fs::remove_all(dir);
  // The same through the exit handler, which the run may never return past.
  WholeRun run(kWords, [&] { plat::failWriteAfter(23, line); });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.end.status, 2);
  EXPECT_EQ(run.end.message, "write error on unit 23");
  EXPECT_FALSE(run.completed()) << run.console;
  EXPECT_TRUE(run.failed()) << run.console;
}

// The output on a full disk (the file a link to /dev/full), through the real
// binary: a small QEX file fails when it is closed, a large one when the
// stream first writes out; the log alike.  The run says FAILED, never
// COMPLETED, and ends as a write error does: status 2 and one line on
// standard error.  The log says which file and why, or the console when the
// log is what failed.
TEST(DriverFaults, OutputOnAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string failed = e2e::crlf("\n\n\n  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n");
  const std::string qexLines =
      e2e::crlf("\n  *** ERROR IN KELVORN\n   The file out_qex.fem could not be written: No space left on device\n");
  std::string large(kModel);
  large.replace(large.find("1 0 0 0 10 9 0 0"), 16, "1 0 0 0 3000 2999 0 0");
  large.replace(large.find("1 1 2 9"), 7, "1 1 2 2999");
  large.replace(large.find("1 TO 9"), 6, "1 TO 2999");
  const struct {
    const char* what;
    std::string_view model;
    const char* full;  // the file on the full disk
    int unit;
  } cases[] = {{"a small QEX file", kModel, "out_qex.fem", 23},
               {"a QEX file larger than the stream's buffer", large, "out_qex.fem", 23},
               {"the log", kModel, "kelvorn.out", 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = e2e::freshDir("full_disk");
    e2e::writeFile(dir / "m.std", e2e::crlf(c.model));
    fs::create_symlink("/dev/full", dir / c.full);
    const e2e::RunResult r = e2e::run(dir, "m.std\nn\nn\nout\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, "kelvorn: write error on unit " + std::to_string(c.unit) + "\n");
    EXPECT_EQ(r.console.find(e2e::kCompletedBanner), std::string::npos) << r.console;
    const std::size_t banner = r.console.find(e2e::kFailedBanner);
    EXPECT_NE(banner, std::string::npos) << r.console;
    if (c.unit == 23) {
      const std::string log = e2e::readFile(dir / "kelvorn.out");
      EXPECT_EQ(log.substr(log.size() - std::min(log.size(), qexLines.size() + failed.size())), qexLines + failed);
    } else {
      EXPECT_LT(r.console.find("\n*** Log file could not be written: kelvorn.out: No space left on device\n"), banner)
          << r.console;
      EXPECT_TRUE(fs::is_regular_file(dir / "out_qex.fem"));
    }
    fs::remove_all(dir);
  }
}

// A read error on a title line: the log names the line, the file and the
// cause, and the run fails.
TEST(DriverFaults, ReadErrorOnATitleLine) {
  WholeRun run(kWords, [] { plat::failReadAfter(16, 2); });
  EXPECT_FALSE(run.ended) << run.end.message;
  EXPECT_EQ(run.result, -1);
  EXPECT_TRUE(run.failed()) << run.console;
  EXPECT_EQ(run.log, e2e::crlf("\n  *** ERROR IN KELVORN\n   Line 2 of the STAAD file m.std could not be read: "
                               "Input/output error\n\n\n\n  ======    S T A A D     C O N V E R T I O N "
                               "    F A I L E D    ======\n"));
}

// A read error on the STAAD unit inside the JOINT COORDINATES block: three
// title reads, then the reader's own from the top; line 5 is a joint line.
TEST(DriverFaults, ReadErrorInsideABlockEndsFailed) {
  WholeRun run(kWords, [] { plat::failReadAfter(16, 3 + 5); });
  EXPECT_FALSE(run.ended) << run.end.message;
  EXPECT_EQ(run.result, -1);
  EXPECT_TRUE(run.failed()) << run.console;
  EXPECT_FALSE(run.completed());
  EXPECT_NE(run.log.find("*** ERROR IN STAD_NODE"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(" *** ERROR DURING READING OF LINE     5  ON UNIT  16\r\n     IOSTAT ="), std::string::npos)
      << run.log;
  EXPECT_FALSE(fs::exists(run.dir / "out_qex.fem"));
}

// A log that cannot be opened: the console says so once, with its name, and
// the conversion goes on.
TEST(DriverFaults, LogThatCannotBeOpened) {
  WholeRun run(kWords, [] {}, true);
  EXPECT_EQ(run.result, 0);
  const std::string line = "*** Log file could not be opened: kelvorn.out\r\n";
  const std::size_t at = run.console.find(line);
  ASSERT_NE(at, std::string::npos) << run.console;
  // A line of its own, although the prompt before it left its line open.
  EXPECT_EQ(run.console.substr(0, at), " Give STAAD File Name              :  \r\n") << run.console;
  EXPECT_EQ(run.console.find(line, at + 1), std::string::npos);
  EXPECT_TRUE(run.completed());
  EXPECT_TRUE(fs::exists(run.dir / "out_qex.fem"));
}

// The least work array the store opens in: one word less is the store's own
// error; at the size itself the store opens (and the joint reader reports
// the room it lacks).
TEST(DriverFaults, WorkArrayOneWordTooSmallForTheStore) {
  constexpr int kStoreWords = 4081;
  WholeRun small(kStoreWords - 1);
  EXPECT_EQ(small.result, -1);
  EXPECT_TRUE(small.failed());
  const std::string storeError =
      e2e::crlf("*** ERROR IN ARBOOK ***\nInsufficient space for array MSTRU\n");
  EXPECT_EQ(small.log.substr(0, storeError.size()), storeError) << small.log;
  WholeRun enough(kStoreWords);
  EXPECT_EQ(enough.result, -1);
  const std::string nodeError = e2e::crlf(
      "\n  *** ERROR IN STAD_NODE\n   The work array is too small; words needed:     1050007, "
      "words free:           0\n");
  EXPECT_EQ(enough.log.substr(0, nodeError.size()), nodeError) << enough.log;
}

// The room message of a reader: the words needed and had.
struct Room {
  long long needed = -1, had = -1;
};
Room roomOf(const std::string& log, std::string_view routine) {
  Room r;
  const std::string head = "*** ERROR IN " + std::string(routine) + "\r\n   The work array is too small; words needed:";
  const std::size_t at = log.find(head);
  if (at == std::string::npos) return r;
  r.needed = std::stoll(log.substr(at + head.size(), 12));
  r.had = std::stoll(log.substr(at + head.size() + 12 + 14, 12));
  return r;
}

// One word too small for the element reader: its room message, with the
// words it needed and had; one word more and it has its room.
TEST(DriverFaults, WorkArrayOneWordTooSmallForTheElementReader) {
  constexpr int kProbe = 1'200'000;  // the joint reader fits, the element reader not
  Room probe;
  {
    WholeRun run(kProbe);
    probe = roomOf(run.log, "Stad_Elem");
    ASSERT_GT(probe.needed, probe.had) << run.log;
    EXPECT_GT(probe.had, 0);
    EXPECT_NE(run.log.find("   A larger size argument (millions of words) gives more"),
              std::string::npos);
    EXPECT_EQ(run.log.find("More commands"), std::string::npos) << run.log;
  }
  const int least = kProbe + static_cast<int>(probe.needed - probe.had);
  {
    WholeRun run(least - 1);
    Room r = roomOf(run.log, "Stad_Elem");
    EXPECT_EQ(r.needed, probe.needed);
    EXPECT_EQ(r.had, probe.needed - 1) << run.log;
    EXPECT_TRUE(run.failed());
  }
  {
    WholeRun run(least);
    EXPECT_EQ(roomOf(run.log, "Stad_Elem").needed, -1) << run.log;
    EXPECT_EQ(run.log.find("work array is too small"), std::string::npos) << run.log;
  }
}

// The answer rule of the yes/no questions, as the driver applies it to the
// question whether loads are decoded.
TEST(DriverAnswers, DecodeLoadsQuestion) {
  struct Case {
    const char* answer;
    bool decoded;
  } cases[] = {{"Y", true},  {"y", true},  {"yes please", true}, {"Yes", true},
               {" Y", false}, {"", false}, {"n", false},         {"N", false}, {"x", false}};
  const std::string model = "STAAD SPACE\nt1\nt2\nJOINT COORDINATES\n1 0 0 0; 2 1 0 0\n"
                            "MEMBER INCIDENCES\n1 1 2\nMEMBER PROPERTY\n1 PRIS YD 0.3\nLOAD 1 DEAD\nJOINT LOAD\n2 FX 10\nFINISH\n";
  for (const Case& c : cases) {
    fs::path dir = e2e::freshDir("answers");
    e2e::writeFile(dir / "m.std", e2e::crlf(model));
    e2e::RunResult r = e2e::run(dir, std::string("m.std\n") + c.answer + "\nn\nout\n", {"4"});
    EXPECT_EQ(r.status, 0) << c.answer << r.console;
    EXPECT_EQ(r.console.find("    1 Load_Case(s) Decoded") != std::string::npos, c.decoded)
        << '"' << c.answer << '"' << r.console;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kelvorn
