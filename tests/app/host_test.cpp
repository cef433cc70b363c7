// The driver in its host modes: what a call reads, writes and refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/host.h"

namespace kelvorn::host {
namespace {

namespace fs = std::filesystem;

const std::string kFailedBanner =
    "\r\n\r\n\r\n  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\r\n";

std::vector<std::int32_t> snapshot(IntView W) { return std::vector<std::int32_t>(W.data(), W.data() + W.size()); }

TEST(HostModes, ModeZeroOrBelowReturnsAtOnce) {
  Host h("mode0");
  const std::vector<std::int32_t> before = snapshot(h.IW2());
  for (int mode : {0, -1, -7}) EXPECT_EQ(h.call(mode), -1) << mode;
  EXPECT_EQ(h.log(), "");
  EXPECT_EQ(snapshot(h.IW2()), before);
}

TEST(HostModes, ModeSevenReadsTheUnitsOnly) {
  Host h("mode7");
  const std::vector<std::int32_t> before = snapshot(h.IW2());
  EXPECT_EQ(h.call(7), 0);
  EXPECT_EQ(h.log(), "");
  EXPECT_EQ(snapshot(h.IW2()), before);
  EXPECT_FALSE(fs::exists(h.dir / "kelvorn.out"));
}

TEST(HostModes, CopyingBeforeAnyConversionFailsCleanly) {
  for (int mode : {4, 5}) {
    Host h("early" + std::to_string(mode));
    const std::vector<std::int32_t> before = snapshot(h.IW2());
    EXPECT_EQ(h.call(mode), -1);
    EXPECT_EQ(h.log(), "\r\n  *** ERROR IN KELVORN\r\n   Mode " + std::to_string(mode) +
                           " needs a converted model in this work array\r\n" + kFailedBanner);
    EXPECT_EQ(snapshot(h.IW2()), before);
  }
}

TEST(HostModes, CopyingFromAnotherWorkArrayFails) {
  Host h("other");
  ASSERT_EQ(h.call(2), 0);
  WorkArray other;
  ASSERT_TRUE(other.allocate(h.nwiwa));
  EXPECT_EQ(KELVORN(other.IW(), other.RW(), h.nwiwa, h.IW2(), IntView(), 4), -1);
  EXPECT_EQ(h.call(4), 0);
}

TEST(HostModes, AHostRecordWithoutATerminalAsksNothing) {
  Host h("quiet");
  ASSERT_EQ(h.call(2), 0);
  EXPECT_EQ(h.converted(ctl::NLDCS), 2);  // loads decoded
  std::vector<std::int32_t> t = Host::words(h.IW(), arr::TCOORD);
  double x[3];
  std::memcpy(x, t.data(), sizeof x);
  EXPECT_EQ(x[1], -3.0);  // swapped
  EXPECT_EQ(x[2], 2.0);
  EXPECT_FALSE(fs::exists(h.dir / "kelvorn.out"));
  EXPECT_TRUE(plat::isOpen(kLRUSTD));  // the host closes its own file
}

// A host receives every load row turned, those no load reached too: case 2
// has no joint load, so its joint rows hold (+0.0, -0.0, +0.0, ...).
TEST(HostModes, EveryLoadRowTurnsForTheHost) {
  Host h("every");
  ASSERT_EQ(h.call(2), 0);
  const std::vector<std::int32_t> w = Host::words(h.IW(), arr::CONLOA);
  std::vector<double> con(w.size() / 2);
  std::memcpy(con.data(), w.data(), con.size() * sizeof(double));
  ASSERT_EQ(con.size(), 6u * 4 * 2);
  for (std::size_t r = 6 * 4; r < con.size(); r += 6) {
    EXPECT_TRUE(std::signbit(con[r + 1])) << "row word " << r + 1;
    EXPECT_TRUE(std::signbit(con[r + 4])) << "row word " << r + 4;
    EXPECT_FALSE(std::signbit(con[r + 2])) << "row word " << r + 2;
  }
}

TEST(HostModes, WithATerminalTheQuestionsAreAsked) {
  Host h("asked");
  std::ofstream(h.dir / "answers.txt") << "n\nn\n";
  plat::open(41, "answers.txt", plat::Status::Old);
  plat::open(42, "console.txt", plat::Status::Unknown);
  h.setUnit(ctl::LTI, 41);
  h.setUnit(ctl::LTO, 42);
  ASSERT_EQ(h.call(2), 0);
  plat::close(42);
  std::ifstream in(h.dir / "console.txt", std::ios::binary);
  std::ostringstream consoleText;
  consoleText << in.rdbuf();
  const std::string console = consoleText.str();
  EXPECT_NE(console.find(" Do you want to decode Loads       ?  "), std::string::npos);
  EXPECT_NE(console.find(" Do you want to Swap Y-and Z axes  ?  "), std::string::npos);
  EXPECT_EQ(console.find("Give QEX result file prefix"), std::string::npos);
  std::vector<std::int32_t> t = Host::words(h.IW(), arr::TCOORD);
  double x[3];
  std::memcpy(x, t.data(), sizeof x);
  EXPECT_EQ(x[1], 2.0);  // not swapped
  std::vector<std::int32_t> g = Host::words(h.IW(), arr::VOLMLO);
  EXPECT_EQ(g, std::vector<std::int32_t>(g.size(), 0));
}

// A host converts again in the same process: the user profile file is read
// afresh, not served from the conversion before.
TEST(HostModes, EachConversionReadsTheUserProfileFileAfresh) {
  const std::string model =
      "STAAD SPACE\r\nt\r\nt\r\nJOINT COORDINATES\r\n1 0 0 0; 2 1 0 0\r\n"
      "MEMBER INCIDENCES\r\n1 1 2\r\nMEMBER PROPERTY EUROPEAN\r\n1 TABLE ST MYSEC\r\nFINISH\r\n";
  Host h("userprof", model);
  std::ofstream(h.dir / "user_prof.txt") << "MYSEC           2 300 10 200 20\n";
  ASSERT_EQ(h.call(2), 0) << h.log();
  ASSERT_FALSE(Host::words(h.IW(), arr::MEXGEO).empty());
  EXPECT_EQ(Host::words(h.IW(), arr::MEXGEO)[0], 200001);
  std::ofstream(h.dir / "user_prof.txt") << "OTHER           2 1 1 1 1\nMYSEC           2 300 10 200 20\n";
  ASSERT_EQ(plat::rewind(kLRUSTD), 0);
  ASSERT_EQ(h.call(2), 0) << h.log();
  EXPECT_EQ(Host::words(h.IW(), arr::MEXGEO)[0], 200002);
}

TEST(HostModes, ModeThreeWithoutAHostPrefixFailsBeforeWriting) {
  Host h("noprefix");
  EXPECT_EQ(h.call(3), -1);
  const std::string log = h.log();
  EXPECT_NE(log.find("*** ERROR IN ARGTIP ***"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - kFailedBanner.size()), kFailedBanner);
  for (auto& e : fs::directory_iterator(h.dir)) EXPECT_EQ(e.path().string().find("qex"), std::string::npos);
  EXPECT_FALSE(plat::isOpen(kLPUQEX));
}

TEST(HostModes, AShortHostPrefixEndsWhereTheArrayEnds) {
  Host h("short");
  h.book(arr::ICRPRE.name, 3, "IN");
  int e = 0;
  const int p = ARGTIP(h.IW2(), arr::ICRPRE, 0, e);
  h.IW2()(p) = 'a';
  h.IW2()(p + 1) = 'b';
  h.IW2()(p + 2) = 'c';
  // The next words of the host's store are no prefix.
  h.book("NEXT", 4, "IN");
  const int q = ARGTIP(h.IW2(), "NEXT", 0, e);
  for (int k = 0; k < 4; ++k) h.IW2()(q + k) = 'x';
  ASSERT_EQ(h.call(3), 0);
  EXPECT_TRUE(plat::isOpen(kLPUQEX));
  plat::close(kLPUQEX);
  EXPECT_TRUE(fs::exists(h.dir / "abc_qex.fem"));
  const std::string qex = [&] {
    std::ifstream in(h.dir / "abc_qex.fem", std::ios::binary);
    std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
  }();
  EXPECT_NE(qex.find(" NODE              1        1.00000       -3.00000        2.00000"), std::string::npos);
}

TEST(HostModes, ATcoordOfAnotherLengthFailsWhileTheLaterCopiesAreMade) {
  Host h("tcoord");
  ASSERT_EQ(h.call(2), 0);
  ASSERT_EQ(h.call(4), 0);
  bookReceivers(h);
  int e = 0;
  ARFREE(h.IW2(), arr::TCOORD, "NOCLEAN", 0, e);
  h.book(arr::TCOORD.name, 3 * 4 + 3, "RE");
  EXPECT_EQ(h.call(5), -1);
  const std::string log = h.log();
  EXPECT_NE(log.find("*** ERROR IN ARCOPY ***"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - kFailedBanner.size()), kFailedBanner);
  // Copied after it: TCRGEO .. MLOTYP.
  for (const ModelArray* a : {&arr::ZLOC, &arr::CONLOA, &arr::SURLOA, &arr::MLOTYP, &arr::ICLOTY})
    EXPECT_EQ(Host::words(h.IW2(), a->name), Host::words(h.IW(), a->name)) << a->name;
  std::vector<std::int32_t> t = Host::words(h.IW2(), arr::TCOORD.name);
  EXPECT_EQ(t, std::vector<std::int32_t>(t.size(), 0));
}

TEST(HostModes, DiffArraysAreBookedAgainAtTheModelsLength) {
  Host h("diff");
  ASSERT_EQ(h.call(2), 0);
  ASSERT_EQ(h.call(4), 0);
  bookReceivers(h);  // the Diff arrays at one element
  h.call(5);
  for (const ModelArray* a : {&arr::ZLOC, &arr::MEXLOC, &arr::ICLOTY, &arr::MLOTYP}) {
    EXPECT_EQ(DMSINQ(h.IW2(), a->name, 1), DMSINQ(h.IW(), a->name, 1)) << a->name;
    EXPECT_GT(DMSINQ(h.IW2(), a->name, 1), 1) << a->name;
    EXPECT_EQ(Host::words(h.IW2(), a->name), Host::words(h.IW(), a->name)) << a->name;
  }
}

// A column turned by BETA keeps two systems for its one element: the host
// is told NLC = 2 and receives both rows.
TEST(HostModes, MoreLocalSystemsThanElementsAreCopied) {
  Host h("column",
         "STAAD SPACE\r\ncolumn\r\nturned\r\nJOINT COORDINATES\r\n1 0 0 0; 2 0 3 0\r\n"
         "MEMBER INCIDENCES\r\n1 1 2\r\nMEMBER PROPERTY\r\n1 PRIS YD 0.3 ZD 0.2\r\n"
         "CONSTANTS\r\nBETA 90 MEMB 1\r\nSUPPORTS\r\n1 FIXED\r\n"
         "LOAD 1 TITLE ONE\r\nJOINT LOAD\r\n2 FX 1\r\nFINISH\r\n");
  ASSERT_EQ(h.call(2), 0) << h.log();
  ASSERT_EQ(h.call(4), 0);
  EXPECT_EQ(h.value(ctl::NLC), 2);
  bookReceivers(h);
  EXPECT_EQ(h.call(5), 0) << h.log();
  EXPECT_EQ(DMSINQ(h.IW2(), arr::MEXLOC, 1), 2);
  EXPECT_EQ(DMSINQ(h.IW2(), arr::ZLOC, 1), 6);
  for (const ModelArray* a : {&arr::ZLOC, &arr::MEXLOC})
    EXPECT_EQ(Host::words(h.IW2(), a->name), Host::words(h.IW(), a->name)) << a->name;
  const std::vector<std::int32_t> ids = Host::words(h.IW2(), arr::MEXLOC.name);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
}

// A STAAD file that ends inside a block: the reader reads past its end, and
// its lines name the file's last line.
constexpr std::string_view kCutModel =
    "STAAD SPACE\r\ncut\r\nshort\r\nJOINT COORDINATES\r\n1 0 0 0; 2 1 0 0\r\nMEMBER INCIDENCES\r\n1 1 2\r\n";
const std::string kStopLines =
    "\r\n *** ERROR DURING READING OF LINE     7  ON UNIT  31\r\n"
    "     ATTEMPT TO READ THROUGH AN END OF FILE\r\n     (    1 TIMES )\r\n"
    "     the file ends inside MEMBER INCIDENCES, opened at line      6\r\n";

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The reader's stop inside a host's call returns to the host: the same
// lines on the host's console and in its log, then FAILED there, result
// -1, the host's units open; the next conversion in the same process and
// work array succeeds.
TEST(HostModes, AStopInsideAConversionReturnsToTheHost) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Host h("stop" + std::to_string(mode), kCutModel);
    h.book(arr::ICRPRE.name, kPrefixWords, "IN");
    ASSERT_EQ(plat::open(42, "console.txt", plat::Status::Unknown), 0);
    h.setUnit(ctl::LTO, 42);
    EXPECT_EQ(h.call(mode), -1);
    const std::string log = h.log();
    EXPECT_EQ(log.substr(log.size() - std::min(log.size(), kStopLines.size() + kFailedBanner.size())),
              kStopLines + kFailedBanner);
    EXPECT_TRUE(plat::isOpen(kLRUSTD));
    EXPECT_TRUE(plat::isOpen(kLPU));
    EXPECT_TRUE(plat::isOpen(42));
    plat::flush(42);
    EXPECT_NE(fileText(h.dir / "console.txt").find(kStopLines), std::string::npos);
    EXPECT_EQ(h.call(4), -1);  // nothing converted to copy from

    std::ofstream(h.dir / "good.std", std::ios::binary) << kModel;
    ASSERT_EQ(plat::open(kLRUSTD, "good.std", plat::Status::Old), 0);
    EXPECT_EQ(h.call(mode), 0) << h.log();
    EXPECT_EQ(h.converted(ctl::NNP), 4);
    EXPECT_EQ(h.call(4), 0);
    EXPECT_EQ(h.value(ctl::NEL), 3);
  }
}

// The stand-alone run's other way out, an end of input where an answer is
// due, returns to a host too, with its line on standard error.
TEST(HostModes, AnEndOfInputInsideACallReturnsToTheHost) {
  Host h("noanswer");
  std::ofstream(h.dir / "answers.txt") << "";
  ASSERT_EQ(plat::open(41, "answers.txt", plat::Status::Old), 0);
  ASSERT_EQ(plat::open(42, "console.txt", plat::Status::Unknown), 0);
  h.setUnit(ctl::LTI, 41);
  h.setUnit(ctl::LTO, 42);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(h.call(2), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvorn: end of input on unit 41\n");
  const std::string log = h.log();
  EXPECT_EQ(log.substr(log.size() - std::min(log.size(), kFailedBanner.size())), kFailedBanner);
  for (int unit : {41, 42, kLRUSTD, kLPU}) EXPECT_TRUE(plat::isOpen(unit)) << unit;
}

// Console lines of the readers follow the host's console unit: its file,
// or nothing at all below 1; never standard output behind the host's back.
TEST(HostModes, ReaderConsoleLinesGoToTheHostsConsole) {
  const std::string model =
      "STAAD SPACE\r\nfloor\r\nload\r\nJOINT COORDINATES\r\n1 0 0 0; 2 1 0 0; 3 1 0 1; 4 0 0 1\r\n"
      "MEMBER INCIDENCES\r\n1 1 2; 2 2 3; 3 3 4; 4 4 1\r\nMEMBER PROPERTY\r\n1 TO 4 PRIS YD 0.3\r\n"
      "LOAD 1\r\nFLOOR LOAD\r\nYRANGE -1 1 FLOAD -2 GY\r\nFINISH\r\n";
  for (int console : {42, 0}) {
    SCOPED_TRACE(console);
    Host h("console" + std::to_string(console), model);
    ASSERT_EQ(plat::open(42, "console.txt", plat::Status::Unknown), 0);
    h.setUnit(ctl::LTO, console);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(h.call(2), 0) << h.log();
    plat::flush(plat::kStdOut);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    plat::flush(42);
    const std::string text = fileText(h.dir / "console.txt");
    EXPECT_EQ(text.find("New Floor Load") != std::string::npos, console == 42) << text;
    EXPECT_EQ(text.find(" Floor Load :") != std::string::npos, console == 42) << text;
    EXPECT_EQ(plat::console(), plat::kStdOut);  // the host's setting ends with its call
  }
}

// The copying modes take the model of the last conversion only, wherever
// its work array lies: a copy of an earlier model's words is refused, and
// a failed conversion leaves nothing to copy from.
TEST(HostModes, CopyingReadsTheLastConversionOnly) {
  Host h("last");
  ASSERT_EQ(h.call(2), 0);
  WorkArray copy;
  ASSERT_TRUE(copy.allocate(h.nwiwa));
  std::copy(h.IW().data(), h.IW().data() + h.IW().size(), copy.IW().data());
  auto mode4 = [&](const WorkArray& w) { return KELVORN(w.IW(), w.RW(), h.nwiwa, h.IW2(), IntView(), 4); };
  EXPECT_EQ(mode4(copy), 0);  // word for word the last model
  plat::rewind(kLRUSTD);
  ASSERT_EQ(h.call(2), 0);
  EXPECT_EQ(mode4(copy), -1);
  EXPECT_EQ(h.call(4), 0);
  std::ofstream(h.dir / "cut.std", std::ios::binary) << kCutModel;
  ASSERT_EQ(plat::open(kLRUSTD, "cut.std", plat::Status::Old), 0);
  ASSERT_EQ(h.call(2), -1);
  EXPECT_EQ(h.call(4), -1);
  EXPECT_EQ(h.call(5), -1);
}

TEST(HostModes, AHostWithoutARecordFails) {
  Host h("norecord");
  int e = 0;
  ARFREE(h.IW2(), arr::MSTRU, "NOCLEAN", 0, e);
  EXPECT_EQ(h.call(7), -1);
}

}  // namespace
}  // namespace kelvorn::host
