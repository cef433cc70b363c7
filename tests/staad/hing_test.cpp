// Member releases: codes per member end from the MEMBER RELEASE blocks, the
// errors that drop every release, plates in a list and the end of the file.
#include "staad/hing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/model.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/str.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;

// An element as the element reader leaves it: external ID and node count.
struct El {
  // External ID that release lines name; the constructor writes these into MELEX in vector order,
  // so the vector index fixes where an element's two codes sit.
  int id;
  // Node count; it sets the element's span in MPMNPC, and the tests expect any count other than 2
  // to draw the "has not two nodes" warning instead of a release.
  int nodes;
};

// Members 1, 2, 3 and the 4-node plate 4, as a STAAD model has them.
const std::vector<El> kFrame = {{1, 2}, {2, 2}, {3, 2}, {4, 4}};

// One run of the reader on a STAAD file, with the element arrays made by hand.
struct Releases {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  // The reader's return code; every test here expects 0, even when an error makes it skip the
  // whole block.
  int ierr = 0;
  // Element count taken from the vector; codes() reads 2 * nel words, one per member end.
  int nel;

  Releases(const std::string& text, const std::vector<El>& els = kFrame)
      : files(text), nel(static_cast<int>(els.size())) {
    int e = 0, pex = 0, pmp = 0, pnc = 0;
    int nw = 0;
    // Total node words for MNPC; for kFrame, 2 + 2 + 2 + 4 = 10.
    for (const El& el : els) nw += el.nodes;
    const Model m(store.IW(), kLogUnit, e);
    m.put(ctl::NEL, nel);
    m.put(ctl::NWMNPC, nw);
    pex = m.book(arr::MELEX);
    pmp = m.book(arr::MPMNPC);
    pnc = m.book(arr::MNPC);
    // at is the 1-based start of the next element's nodes in MNPC; for kFrame the starts are 1, 3,
    // 5, 7 and the closing entry written after the loop is 11, so each element's nodes run from
    // its start to the next start minus one.
    int at = 1;
    for (int i = 0; i < nel; ++i) {
      store.IW()(pex + i) = els[static_cast<std::size_t>(i)].id;
      store.IW()(pmp + i) = at;
      at += els[static_cast<std::size_t>(i)].nodes;
    }
    store.IW()(pmp + nel) = at;
    // Node numbers are simply 1..nw, so no two elements share a node.
    for (int k = 0; k < nw; ++k) store.IW()(pnc + k) = k + 1;
    EXPECT_EQ(e, 0);
    // The STAAD unit is opened on the fixture's text before the reader reads from it.
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_HING(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }

  // MELFIX holds two codes per element, end 1 then end 2, in element order; with kFrame, words
  // 1..8 cover members 1, 2, 3 and the plate 4.
  std::vector<int> codes() {
    const IntView a = store.ints(arr::MELFIX);
    std::vector<int> v;
    for (int k = 1; k <= 2 * nel; ++k) v.push_back(a(k));
    return v;
  }
  // ARGTIP gives a nonzero pointer while MSCRA is still booked, so true means the reader left its
  // scratch array behind.
  bool scratchHeld() {
    int e = 0;
    return ARGTIP(store.IW(), arr::MSCRA, 0, e) != 0;
  }
};

std::string model(const std::string& body) {
  return "STAAD SPACE\nUNIT METER KN\n" + body + "\nFINISH\n";
}

// The code of an end with nothing released: each digit stands for one direction in the order FX FY
// FZ MX MY MZ, and a released one turns to 0, so MZ gives 111110, MY MZ gives 111100 and FX gives
// 011111, which prints as 11111.
constexpr int R = 111111;

struct Case {
  const char* name;
  std::string body;
  std::vector<int> codes;  // end 1, end 2 of elements 1..4
};

TEST(STAD_HING, CodesPerMemberEnd) {
  // START sets a member's first word, END its second, BOTH both; a later line for the same end
  // overwrites it, BOTH with no direction keeps R, and plate 4 keeps R at both ends since no line
  // names it.
  const std::vector<Case> cases = {
      {"no block", "MEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3", {R, R, R, R, R, R, R, R}},
      {"start of a range", "MEMBER RELEASE\n1 TO 3 START MY MZ",
       {111100, R, 111100, R, 111100, R, R, R}},
      {"a later end of one member", "MEMBER RELEASE\n1 TO 3 START MY MZ\n2 END FX",
       {111100, R, 111100, 11111, 111100, R, R, R}},
      {"both without a direction", "MEMBER RELEASE\n2 BOTH", {R, R, R, R, R, R, R, R}},
      {"both, every direction", "MEMBER RELEASE\n3 BOTH FX FY FZ MX MY MZ",
       {R, R, R, R, 0, 0, R, R}},
      {"a later line replaces, never combines", "MEMBER RELEASE\n1 START MZ\n1 START FX",
       {11111, R, R, R, R, R, R, R}},
      {"partial and spring words pass", "MEMBER RELEASE\n1 END KFX 100.0 MP 0.5 MZ",
       {R, 111110, R, R, R, R, R, R}},
      {"lower case and a joined line", "member release\n3 -\n1 start fz mx",
       {110011, R, R, R, 110011, R, R, R}},
      {"every block is read",
       "MEMBER RELEASE\n1 START MZ\nSUPPORTS\n1 PINNED\nMEMBER RELEASE\n2 END MY",
       {111110, R, R, 111101, R, R, R, R}},
      {"a word line ends the block", "MEMBER RELEASE\n1 START MZ\nUNIT CM KN\n2 START MZ",
       {111110, R, R, R, R, R, R, R}},
      // A MEMBER RELEASE line that ends a block opens the next one: its
      // lines count, and so does a third block after a word line.
      {"a release line ends a block and opens the next",
       "MEMBER RELEASE\n1 START MZ\nMEMBER RELEASE\n2 END MY\n3 START FX",
       {111110, R, R, 111101, 11111, R, R, R}},
      {"a release header as the next block's first line, then more blocks",
       "MEMBER RELEASE\nMEMBER RELEASE\n1 END MZ\nUNIT CM KN\nMEMBER RELEASE\n1 END FX",
       {R, 11111, R, R, R, R, R, R}},
      {"MEMBER alone ends the block", "MEMBER RELEASE\n1 START MZ\nMEMBER PROPERTY\n2 START MZ",
       {111110, R, R, R, R, R, R, R}},
      {"blank lines and comments inside", "MEMBER RELEASE\n\n* note\n2 START MX",
       {R, R, 111011, R, R, R, R, R}},
      {"each ; record is a line of its own", "MEMBER RELEASE\n1 START MY; 2 END MZ",
       {111101, R, R, 111110, R, R, R, R}},
      {"empty records and a closing ;", "MEMBER RELEASE\n1 START MZ ;; 3 BOTH MX ;",
       {111110, R, R, R, 111011, 111011, R, R}},
      {"a word record ends the block and its line",
       "MEMBER RELEASE\n1 START MZ; UNIT CM KN; 2 START MZ\n3 START MZ",
       {111110, R, R, R, R, R, R, R}},
      {"a release record opens the next block", "MEMBER RELEASE\n1 START MZ; MEMBER RELEASE; 2 END MY",
       {111110, R, R, 111101, R, R, R, R}},
      {"a record behind the header's ; is a release line", "MEMBER RELEASE; 2 END MZ\n3 START MY",
       {R, R, R, 111110, 111101, R, R, R}},
      {"a whole real is the member of that number", "MEMBER RELEASE\n2.0 END MZ\n3 START MY",
       {R, R, R, 111110, 111101, R, R, R}},
      {"a real that is no member number ends the block", "MEMBER RELEASE\n2.5 END MZ\n3 START MY",
       {R, R, R, R, R, R, R, R}},
      {"a word where the list stands ends the block", "MEMBER RELEASE\n1 END MZ\n_COLS END MZ\n3 START MY",
       {R, 111110, R, R, R, R, R, R}},
      {"words and numbers not known pass, the rest is read",
       "MEMBER RELEASE\n1 START MY MQ 5 MZ\n2 END KMZ 3 FX MPY 0.5",
       {111100, R, R, 11111, R, R, R, R}},
  };
  for (const Case& c : cases) {
    Releases r(model(c.body));
    EXPECT_EQ(r.ierr, 0) << c.name;
    EXPECT_EQ(r.codes(), c.codes) << c.name;
    // This holds for every case, including those where the block sets nothing.
    EXPECT_FALSE(r.scratchHeld()) << c.name;
    EXPECT_EQ(r.files.log().find("Skipping"), std::string::npos) << c.name;
  }
}

// Elements 7, 20, 20: ID 20 maps to the second element, so words 3 and 1 get 111110 while the
// third element's words 5 and 6 stay R.
TEST(STAD_HING, IdsThroughTheIndexFirstMatch) {
  // External IDs out of order, one given twice (a host's arrays): the first
  // element that holds it gets the code.
  Releases r(model("MEMBER RELEASE\n20 7 START MZ"), {{7, 2}, {20, 2}, {20, 2}});
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.codes(), (std::vector<int>{111110, R, 111110, R, R, R}));
}

// A list holds every ID its line expands to, repeats included; a repeated
// ID is given its code again.  Lines after a long list still reach the codes.
TEST(STAD_HING, ListsHoldWhatTheLineExpandsTo) {
  const std::vector<El> three = {{1, 2}, {2, 2}, {3, 2}};
  // "2 3 2 3" yields four IDs for three members and the list still holds them; setting END MZ
  // twice leaves the same 111110, and in the second case "2 END FX" then overwrites word 4 with
  // 11111.
  const std::vector<Case> cases = {
      {"repeats beyond the member count", "MEMBER RELEASE\n2 3 2 3 END MZ",
       {R, R, R, 111110, R, 111110}},
      {"ranges twice, then another line", "MEMBER RELEASE\n1 TO 3 1 TO 3 START MY\n2 END FX",
       {111101, R, 111101, 11111, 111101, R}},
  };
  for (const Case& c : cases) {
    Releases r(model(c.body), three);
    EXPECT_EQ(r.ierr, 0) << c.name;
    EXPECT_EQ(r.codes(), c.codes) << c.name;
    EXPECT_FALSE(r.scratchHeld()) << c.name;
    // The whole log is empty: a list longer than the member count draws neither a warning nor an
    // error.
    EXPECT_EQ(r.files.log(), "") << c.name;
  }
}

// Member 3 still takes its code in word 5 while plate 4 is skipped; the warning prints the element
// ID right-aligned in ten columns.
TEST(STAD_HING, PlateInAListIsSkippedWithAWarning) {
  Releases r(model("MEMBER RELEASE\n3 4 START MZ"));
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.codes(), (std::vector<int>{R, R, R, R, 111110, R, R, R}));
  EXPECT_NE(r.files.log().find(
                "  *** Warning in STAD_HING: element         4 has not two nodes, no release set\n"),
            std::string::npos)
      << r.files.log();
}

TEST(STAD_HING, TwoNodeElementPastTheCodesIsSkipped) {
  // A plate before a member: the member's positions lie beyond 2 x NEL.
  Releases r(model("MEMBER RELEASE\n2 END MZ"), {{1, 4}, {2, 2}});
  EXPECT_EQ(r.ierr, 0);
  // All four words stay R, and the warning names element 2 even though it has two nodes.
  EXPECT_EQ(r.codes(), (std::vector<int>{R, R, R, R}));
  EXPECT_NE(r.files.log().find("element         2 has not two nodes"), std::string::npos);
}

const char* const kSkipping =
    "\n\n  ** Skipping MEMBER RELEASE due to problems **\n"
    "  ** Continues without hinges                **\n";

// A valid "2 END MY" line follows each bad one, and word 4 still stays R: an error discards every
// release in the file, before and after it, while the return code stays 0.
TEST(STAD_HING, AnErrorDropsEveryRelease) {
  struct ErrorCase {
    const char* name;
    std::string body;
    std::string lines;  // what the log shows before the two "**" lines
    bool routineLine;   // "*** ERROR IN STAD_HING" too (a missing element has its own lines)
  };
  // With kFrame only IDs 1 to 4 exist, so "1 TO 9" reports 5 as the first missing one; the last
  // case asks for two billion list words.
  const std::vector<ErrorCase> cases = {
      {"member that does not exist", "MEMBER RELEASE\n1 START MZ\n99 END MZ",
       "\n\n   Error during read of *MEMBER RELEASE*  input: \n"
       "   Nonexsisting  elem number:         99\n   At line      5 of the STAAD file\n",
       false},
      {"no end word", "MEMBER RELEASE\n1 START MZ\n2 FX MZ",
       "\n\n   Error during read of *MEMBER RELEASE*  input: \n"
       "   No START, END or BOTH on the release line\n   At line      5 of the STAAD file\n"
       "\n  *** ERROR IN STAD_HING\n\n",
       true},
      {"bad list", "MEMBER RELEASE\n1 START MZ\n2 X START MZ",
       "*** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     :          1\n"
       "   At line      5 of the STAAD file\n",
       true},
      {"a long list naming a member that does not exist", "MEMBER RELEASE\n1 TO 9 START MZ",
       "\n\n   Error during read of *MEMBER RELEASE*  input: \n"
       "   Nonexsisting  elem number:          5\n",
       false},
      {"a list beyond the work array", "MEMBER RELEASE\n1 TO 2000000000 START MZ",
       "\n  *** ERROR IN STAD_HING\n   The work array is too small; words needed:  2000000000, words free:",
       true},
  };
  for (const ErrorCase& c : cases) {
    Releases r(model(c.body + "\n2 END MY"));
    EXPECT_EQ(r.ierr, 0) << c.name;
    EXPECT_EQ(r.codes(), (std::vector<int>(8, R))) << c.name;
    EXPECT_FALSE(r.scratchHeld()) << c.name;
    const std::string log = r.files.log();
    const std::size_t at = log.find(c.lines);
    EXPECT_NE(at, std::string::npos) << c.name << "\n" << log;
    // The skip lines are searched from where the error lines were found, so they must come after
    // them.
    EXPECT_NE(log.find(kSkipping, at), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(log.find("*** ERROR IN STAD_HING") != std::string::npos, c.routineLine) << c.name;
  }
}

// The whole log is compared, so anything written beyond the three error lines and the skip message
// fails.
TEST(STAD_HING, NotFoundWritesOnlyItsOwnLines) {
  Releases r(model("MEMBER RELEASE\n99 END MZ"));
  EXPECT_EQ(r.files.log(),
            std::string("\n\n   Error during read of *MEMBER RELEASE*  input: \n"
                        "   Nonexsisting  elem number:         99\n"
                        "   At line      4 of the STAAD file\n") +
                kSkipping);
}

// The text has no FINISH and ends right after a release line; the death test expects the process
// to exit with code 1 while the constructor runs the reader.
TEST(STAD_HING, FileEndingOnAReleaseLineEndsTheRun) {
  EXPECT_EXIT(Releases("STAAD SPACE\nMEMBER RELEASE\n1 START MZ\n"), ::testing::ExitedWithCode(1),
              "");
}

// FINISH straight after the block, with no UNIT line, ends the read normally and keeps member 1's
// code.
TEST(STAD_HING, ReleaseBlockBeforeFinishEndsNormally) {
  Releases r("STAAD SPACE\nMEMBER RELEASE\n1 START MZ\nFINISH\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.codes()[0], 111110);
}

}  // namespace
}  // namespace kelvorn
