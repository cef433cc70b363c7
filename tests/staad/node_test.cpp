// The joint reader on small STAAD files: generation, REPEAT and REPEAT ALL,
// units, the end of the block, its errors, and the supports.
#include "staad/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staad/scan.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;
using testing_staad::StaadFiles;
using testing_staad::StaadStore;

struct Joint {
  int id;
  double x, y, z;
  bool operator==(const Joint&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Joint& j) {
  return os << "{" << j.id << ", " << j.x << ", " << j.y << ", " << j.z << "}";
}

struct Read {
  int ierr = 0;
  int nnp = -1;
  std::vector<Joint> joints;
  std::vector<std::vector<int>> codes;  // six per joint
  std::string log, console, stdoutText;
};

// Runs the joint reader on STAAD as the driver does (STAD_OPEN first).
Read readJoints(const std::string& staad) {
  Read r;
  StaadFiles files(staad);
  StaadStore store;
  ::testing::internal::CaptureStdout();
  STAD_OPEN(kStaadUnit, kConsoleUnit, r.ierr);
  STAD_NODE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, r.ierr);
  plat::flush(plat::kStdOut);
  r.stdoutText = ::testing::internal::GetCapturedStdout();
  r.log = files.log();
  r.console = files.console();
  if (r.ierr != 0) return r;
  r.nnp = store.control(ctl::NNP);
  IntView mnpex = store.ints(arr::MNPEX);
  RealView tcoord = store.reals(arr::TCOORD);
  IntView nboun = store.ints(arr::NBOUN);
  for (int i = 1; i <= r.nnp; ++i) {
    r.joints.push_back({mnpex(i), tcoord(3 * i - 2), tcoord(3 * i - 1), tcoord(3 * i)});
    std::vector<int> c;
    for (int k = 1; k <= 6; ++k) c.push_back(nboun(6 * (i - 1) + k));
    r.codes.push_back(c);
  }
  return r;
}

std::string joints(const std::string& block) { return "STAAD SPACE\nJOINT COORDINATES\n" + block + "\n"; }

TEST(StadNode, GenerationRepeatAndRepeatAll) {
  struct Case {
    const char* block;
    std::vector<Joint> want;
  };
  const Case cases[] = {
      {"1 0 0 0 ; 2 5 0 0", {{1, 0, 0, 0}, {2, 5, 0, 0}}},
      {"1 0 0 0 10 9 0 0",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 3, 0, 0}, {5, 4, 0, 0},
        {6, 5, 0, 0}, {7, 6, 0, 0}, {8, 7, 0, 0}, {9, 8, 0, 0}, {10, 9, 0, 0}}},
      {"1 0 0 0 10 9 0 0 3", {{1, 0, 0, 0}, {4, 3, 0, 0}, {7, 6, 0, 0}, {10, 9, 0, 0}}},
      // The increment does not reach 11: the last joint made lies at the end.
      {"1 0 0 0 11 9 0 0 3", {{1, 0, 0, 0}, {4, 3, 0, 0}, {7, 6, 0, 0}, {10, 9, 0, 0}}},
      {"10 0 0 0 1 9 0 0 -3", {{10, 0, 0, 0}, {7, 3, 0, 0}, {4, 6, 0, 0}, {1, 9, 0, 0}}},
      {"1 0 0 0 1 5 5 5", {{1, 0, 0, 0}}},
      {"1 2 4 6 3 4", {{1, 2, 4, 6}, {2, 3, 4, 6}, {3, 4, 4, 6}}},  // missing end coordinates
      {"1 0 0 0 ; 2 0 3 0\nREPEAT 2 0 0 5",
       {{1, 0, 0, 0}, {2, 0, 3, 0}, {3, 0, 3, 5}, {4, 0, 3, 10}}},
      {"1 0 0 0 ; 2 1 0 0\nREPEAT ALL 2 0 0 5",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 5}, {4, 1, 0, 5}, {5, 0, 0, 10}, {6, 1, 0, 10}}},
      {"1 0 0 0\nREPEAT 2 5 0 0", {{1, 0, 0, 0}, {2, 5, 0, 0}, {3, 10, 0, 0}}},
      {"1 0 0 0\nREPEAT 2 5 0 0 7 0 0", {{1, 0, 0, 0}, {2, 5, 0, 0}, {3, 7, 0, 0}}},
      {"1 0 0 0\nREPEAT ALL 1 0 0 5 ; 9 0 0 0", {{1, 0, 0, 0}, {2, 0, 0, 5}}},
      // A REPEAT (or REPEAT ALL) after ";" is that command, never joint 0.
      {"1 0 0 0 ; REPEAT 2 1 0 0", {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}}},
      {"1 0 0 0 ; 2 1 0 0 ; REPEAT ALL 1 0 0 5",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 5}, {4, 1, 0, 5}}},
      {"1 0 0 0\nREPEAT 1 1 0 0 ; 5 0 0 0 ; REPEAT 1 0 2 0",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {5, 0, 0, 0}, {6, 0, 2, 0}}},
      // A repeated range: each repetition moves every joint of the range.
      {"1 0 0 0 3 2 0 0\nREPEAT 1 0 1 0",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 0}, {6, 2, 1, 0}}},
      // A REPEAT inside a REPEAT ALL batch is replayed in every pass.
      {"1 0 0 0\nREPEAT 1 1 0 0\nREPEAT ALL 1 0 0 5",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 5}, {4, 1, 0, 5}}},
      // After a REPEAT ALL a new batch starts.
      {"1 0 0 0\nREPEAT ALL 1 1 0 0\n5 0 0 0\nREPEAT 1 0 1 0",
       {{1, 0, 0, 0}, {2, 1, 0, 0}, {5, 0, 0, 0}, {6, 0, 1, 0}}},
      // Negative joint numbers are joints, never REPEAT markers.
      {"-1 0 0 0 ; -2 1 0 0", {{-1, 0, 0, 0}, {-2, 1, 0, 0}}},
      {"-1 -1 0 0\nREPEAT 1 0 0 1", {{-1, -1, 0, 0}, {0, -1, 0, 1}}},
      {"1 0 -\n  0 0 ; 2 1 0 0;", {{1, 0, 0, 0}, {2, 1, 0, 0}}},
      {"1 0.5 2*3 -1.25E1", {{1, 0.5, 6, -12.5}}},
  };
  for (const Case& c : cases) {
    Read r = readJoints(joints(c.block));
    EXPECT_EQ(r.ierr, 0) << c.block << "\n" << r.log;
    EXPECT_EQ(r.nnp, std::ssize(c.want)) << c.block;
    EXPECT_EQ(r.joints, c.want) << c.block;
    EXPECT_EQ(r.log, "") << c.block;
  }
}

TEST(StadNode, CoordinatesInMetresFromTheUnitAtTheHeader) {
  struct Case {
    const char* before;
    double x;
  };
  const Case cases[] = {
      {"", 1000.0},
      {"UNIT MMS KN", 1.0},
      {"UNIT CM", 10.0},
      {"UNIT FEET KIP", 304.8},
      {"UNIT KN INCHES", 25.4},
      {"UNIT MMS\nUNIT METER", 1000.0},
      {"UNIT KM", 1000000.0},
  };
  for (const Case& c : cases) {
    Read r = readJoints(std::string(c.before) + "\nJOINT COORDINATES\n1 1000 0 0\n");
    ASSERT_EQ(r.ierr, 0) << c.before;
    ASSERT_EQ(r.joints.size(), 1u) << c.before;
    EXPECT_DOUBLE_EQ(r.joints[0].x, c.x) << c.before;
  }
}

TEST(StadNode, WhereTheBlockEnds) {
  struct Case {
    const char* text;
    std::vector<int> ids;
    int lines;
  };
  const Case cases[] = {
      // A UNIT line inside the block ends it.
      {"JOINT COORDINATES\n1 0 0 0\nUNIT MMS\n2 0 0 0\n", {1}, 1},
      // Only the first block is read.
      {"JOINT COORDINATES\n1 0 0 0\nMEMBER INCIDENCES\n1 1 2\nJOINT COORDINATES\n2 0 0 0\n", {1}, 1},
      // The block may run to the end of the file (no line end at all).
      {"JOINT COORDINATES\n1 0 0 0\n\n* remark\n2 0 0 0", {1, 2}, 2},
      {"STAAD SPACE\nFINISH\n", {}, 0},
      {"JOINT COORDINATES\n", {}, 0},
  };
  for (const Case& c : cases) {
    Read r = readJoints(c.text);
    ASSERT_EQ(r.ierr, 0) << c.text << r.log;
    std::vector<int> ids;
    for (const Joint& j : r.joints) ids.push_back(j.id);
    EXPECT_EQ(ids, c.ids) << c.text;
    char want[200];
    std::snprintf(want, sizeof want,
                  "\n   %5d *JOINT COORDINATES* lines read.\n         Totally%5d Nodes Generated.\n\n"
                  "\n       0 lines with boundary data read \n\n",
                  c.lines, static_cast<int>(c.ids.size()));
    EXPECT_EQ(r.console, want) << c.text;
  }
}

TEST(StadNode, JointErrors) {
  // FIRST is the line's first word as the message shows it (16 columns).
  struct Case {
    const char* block;
    const char* log;
  };
  const char* kTrailer = "\n  *** ERROR IN STAD_NODE\n\n";
  const std::string node02 =
      "\n  *** ERROR IN Stad_Node02 ***\n\n\n   Error during read of JOINT input: \n";
  // A joint refused when its batch runs: the cascade names its command's line.
  auto cascade = [&](int line) {
    return "\n  *** ERROR IN Stad_Node03 ***\n\n  *** ERROR IN Stad_Node01 ***\n   At line      " +
           std::to_string(line) + " of the STAAD file\n" + std::string(kTrailer);
  };
  const std::string misplaced = "\n   REPEAT Must Follow a Joint Record\n\n  *** ERROR IN Stad_Node01 ***\n";
  const std::string rows[] = {
      // block, then the whole log
      // block, then the whole log; the block's first line is line 3 of the file
      "1 0 0",
      "\n\n   Error during read of *                *  input: \n"
      "   Too Few Parameters Given on Line:          1\n" "   At line      3 of the STAAD file\n",
      "1 0 0 0\nREPEAT 2 0 0",
      "\n\n   Error during read of *REPEAT          *  input: \n"
      "   Too Few Parameters Given on Line:          2\n" "   At line      4 of the STAAD file\n",
      "1 0 0 0\nREPEAT ALL 2 0 0",
      "\n\n   Error during read of *REPEAT          *  input: \n"
      "   Too Few Parameters Given on Line:          2\n" "   At line      4 of the STAAD file\n",
      "1 0 0 0 5 4 0 0 0",
      "\n\n   Error during read of *                *  input: \n"
      "   Increment 0 Given on Line       :          1\n" "   At line      3 of the STAAD file\n" + std::string(kTrailer),
      "1 0 0 0\nREPEAT 0 1 0 0",
      "\n\n   Error during read of *REPEAT          *  input: \n"
      "   Repeat Count Below 1 on Line    :          2\n" "   At line      4 of the STAAD file\n" + std::string(kTrailer),
      "1 0 0 0\nREPEAT ALL -2 1 0 0",
      "\n\n   Error during read of *REPEAT          *  input: \n"
      "   Repeat Count Below 1 on Line    :          2\n" "   At line      4 of the STAAD file\n" + std::string(kTrailer),
      "1 0 0 0\nREPEAT 1000000000 1 0 0",
      "\n\n   Error during read of *REPEAT          *  input: \n"
      "   Command Store Full on Line      :          2\n" "   At line      4 of the STAAD file\n"
      "   The command store fills the work array; a larger size argument (millions of words) gives more\n" + std::string(kTrailer),
      "1E12 0 0 0",
      "\n\n   Error during read of *                *  input: \n"
      "   Number Out of Range on Line     :          1\n" "   At line      3 of the STAAD file\n" + std::string(kTrailer),
      "1 0 0 0 ; 1 5 0 0",
      node02 + "   Doubly defined node number:          1\n" + cascade(3),
      "1 0 0 0 5 4 0 0 2 ; 4 0 0 0",  // 1, 3, 5 made; 4 is new
      "",
      "1 0 0 0 5 4 0 0 2 ; 4 0 0 0 ; 2 0 0 0 6 4 0 0 2",
      node02 + "   Doubly defined node number:          4\n" + cascade(3),
      "1 0 0 0 50001 1 0 0",
      node02 + "   Nodes Exceeds Maximum of  :      50000\n" + cascade(3),
      "REPEAT 2 1 0 0",
      misplaced + "   At line      3 of the STAAD file\n" + std::string(kTrailer),
      "1 0 0 0\nREPEAT 1 1 0 0\nREPEAT 1 1 0 0",
      misplaced + "   At line      5 of the STAAD file\n" + std::string(kTrailer),
      // A number that does not read, in any item a joint or REPEAT record
      // reads; the REPEAT's items past its triples are not read.
      "1 0 0 0; 2 4.O 0 0",
      "\n  *** ERROR IN STAD_NODE\n   Not a number: 4.O\n   At line      3 of the STAAD file\n",
      "1 0 0 0 5 4 0 1O 2",
      "\n  *** ERROR IN STAD_NODE\n   Not a number: 1O\n   At line      3 of the STAAD file\n",
      "1 0 0 0 5 4 0 0 X",
      "\n  *** ERROR IN STAD_NODE\n   Not a number: X\n   At line      3 of the STAAD file\n",
      "1 0 0 0\nREPEAT ALL O 1 0 0",
      "\n  *** ERROR IN STAD_NODE\n   Not a number: O\n   At line      4 of the STAAD file\n",
      "1 0 0 0\nREPEAT 2 1 0 0 1 0 1.0.0",
      "\n  *** ERROR IN STAD_NODE\n   Not a number: 1.0.0\n   At line      4 of the STAAD file\n",
      "1 0 0 0\nREPEAT 1 1 0 0 X",
      "",
  };
  for (std::size_t k = 0; k + 1 < std::size(rows); k += 2) {
    Read r = readJoints(joints(rows[k]));
    const bool fails = !rows[k + 1].empty();
    EXPECT_EQ(r.ierr, fails ? -1 : 0) << rows[k];
    EXPECT_EQ(r.log, rows[k + 1]) << rows[k];
  }
}

TEST(StadNode, Supports) {
  const std::string model =
      "JOINT COORDINATES\n1 0 0 0 6 5 0 0\n"
      "SUPPORTS\n1 2 PINNED\n3 TO 5 FIXED BUT MX MY\n6 FIXED BUT KFX 1000\n";
  Read r = readJoints(model);
  ASSERT_EQ(r.ierr, 0) << r.log;
  const std::vector<std::vector<int>> want = {{1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0},
                                              {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1},
                                              {1, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 1, 1}};
  EXPECT_EQ(r.codes, want);
  EXPECT_EQ(r.stdoutText, "**SpringSuppNot Implemented!\n");
  EXPECT_EQ(r.console,
            "\n       1 *JOINT COORDINATES* lines read.\n         Totally    6 Nodes Generated.\n\n"
            "\n       3 lines with boundary data read \n\n");
  // The spring that is not converted is in the log too, with its joint.
  EXPECT_EQ(r.log,
            " *** Warning:  spring support KFX not converted: joint         6\n"
            "   At line      6 of the STAAD file\n");
}

TEST(StadNode, SupportKindsAndBlocks) {
  struct Case {
    const char* supports;
    std::vector<std::vector<int>> codes;  // joints 1 to 3
    int lines;
  };
  const std::vector<int> free = {0, 0, 0, 0, 0, 0}, fixed = {1, 1, 1, 1, 1, 1},
                         pinned = {1, 1, 1, 0, 0, 0};
  const Case cases[] = {
      // A later line overrides an earlier one.
      {"SUPPORTS\n1 FIXED\n1 PINNED\n", {pinned, free, free}, 2},
      {"SUPPORTS\n1 ENFORCED\n2 ENFORCED BUT FX\n3 FIXED BUT FX FY FZ MX MY MZ\n",
       {fixed, {0, 1, 1, 1, 1, 1}, free}, 3},
      {"SUPPORTS\n1 PINNED BUT MZ\n2 FIXED MX\n3 FIXED BUT 5 MZ\n",
       {pinned, fixed, {1, 1, 1, 1, 1, 0}}, 3},
      // Two blocks in a row, and a block further down after other commands.
      {"SUPPORTS\n1 PINNED\nSUPPORTS\n2 FIXED\nUNIT MMS\nMEMBER RELEASE\n1 START MZ\n"
       "support\n3 fix\n",
       {pinned, fixed, fixed}, 3},
      // A header line with more on it is passed over, up to a line of one item.
      {"SUPPORTS 1 FIXED\n2 PINNED\nSUPPORTS\n3 PINNED\n", {free, free, pinned}, 1},
      {"SUPPORTS\n\n* none yet\nLOAD 1\n", {free, free, free}, 0},
      // Each ";" record is a support line of its own; BUT reaches its end.
      {"SUPPORTS\n1 FIXED ; 2 PINNED\n", {fixed, pinned, free}, 2},
      {"SUPPORTS\n1 FIXED BUT MX ; 3 PINNED ; ;\n", {{1, 1, 1, 0, 1, 1}, free, pinned}, 2},
      // A joint named twice, and a list longer than the model's joints.
      {"SUPPORTS\n1 2 1 FIXED\n", {fixed, fixed, free}, 1},
      {"SUPPORTS\n1 2 3 1 2 3 1 TO 3 PINNED\n", {pinned, pinned, pinned}, 1},
      {"", {free, free, free}, 0},
  };
  for (const Case& c : cases) {
    Read r = readJoints(std::string("JOINT COORDINATES\n1 0 0 0 3 2 0 0\n") + c.supports);
    ASSERT_EQ(r.ierr, 0) << c.supports << r.log;
    EXPECT_EQ(r.codes, c.codes) << c.supports;
    char want[100];
    std::snprintf(want, sizeof want, "\n   %5d lines with boundary data read \n\n", c.lines);
    EXPECT_NE(r.console.find(want), std::string::npos) << c.supports << r.console;
  }
}

TEST(StadNode, SupportErrors) {
  const char* kTrailer = "\n  *** ERROR IN STAD_NODE\n\n";
  struct Case {
    const char* supports;
    std::string log;
  };
  // The first support line is line 4 of the file.
  const std::string line4 = "   At line      4 of the STAAD file\n", line5 = "   At line      5 of the STAAD file\n";
  const std::string read = "\n\n   Error during read of *Support*  input: \n";
  const Case cases[] = {
      {"SUPPORTS\n1 PINNED\n99 FIXED\n",
       "\n  *** ERROR IN Stad_Support ***\n" + read + "   Nonexistent Joint ID       :         99\n" +
           line5 + kTrailer},
      {"SUPPORTS\n1 2 3\n", read + "   No PINNED, FIXED or ENFORCED on the support line\n" + line4 + kTrailer},
      {"SUPPORTS\n1 2 PLATE MAT DIRECT YONLY SUBGRADE 1000\n",
       read + "   No PINNED, FIXED or ENFORCED on the support line\n" + line4 + kTrailer},
      {"SUPPORTS\n1 FIXED ; PINNED\n", read + "   No joint ID before the support kind word\n" + line4 + kTrailer},
      {"SUPPORTS\n1 A 3 FIXED\n",
       "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     :          1\n" + line4 +
           kTrailer},
      // A list longer than the joints is read through to the joint missing.
      {"SUPPORTS\n1 2 3 1 99 FIXED\n",
       "\n  *** ERROR IN Stad_Support ***\n" + read + "   Nonexistent Joint ID       :         99\n" +
           line4 + kTrailer},
      {"SUPPORTS\n1 FIXED ; 7 PINNED\n",
       "\n  *** ERROR IN Stad_Support ***\n" + read + "   Nonexistent Joint ID       :          7\n" +
           line4 + kTrailer},
      // The reader's messages go to the log.
      {"SUPPORTS\n1 FIXED BUT 1E308*10\n",
       "\n  *** ERROR IN STAD_RDMIX\n   A number that is not finite on line:       4\n" +
           std::string(kTrailer)},
  };
  for (const Case& c : cases) {
    Read r = readJoints(std::string("JOINT COORDINATES\n1 0 0 0 3 2 0 0\n") + c.supports);
    EXPECT_EQ(r.ierr, -1) << c.supports;
    EXPECT_EQ(r.log, c.log) << c.supports;
  }
  // A range that cannot fit the work array is a clean error, not a write
  // beyond the list.
  Read r = readJoints("JOINT COORDINATES\n1 0 0 0 3 2 0 0\nSUPPORTS\n1 TO 2000000000 FIXED\n");
  EXPECT_EQ(r.ierr, -1);
  const std::string head =
      "\n  *** ERROR IN Stad_Supports\n   The work array is too small; words needed:  2000000000, words free:";
  EXPECT_EQ(r.log.substr(0, head.size()), head) << r.log;
  EXPECT_NE(r.log.find("\n   A larger size argument (millions of words) gives more\n"), std::string::npos);
  EXPECT_EQ(r.log.substr(r.log.size() - std::string(kTrailer).size()), kTrailer);
}

// In a 2-joint model: a joint named twice is legal, and a missing joint is
// named as missing, whatever the list's length.
TEST(StadNode, SupportListSizedByTheLine) {
  Read twice = readJoints("JOINT COORDINATES\n1 0 0 0 ; 2 1 0 0\nSUPPORTS\n1 2 1 FIXED\n");
  ASSERT_EQ(twice.ierr, 0) << twice.log;
  EXPECT_EQ(twice.codes, (std::vector<std::vector<int>>{{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}));
  Read missing = readJoints("JOINT COORDINATES\n1 0 0 0 ; 2 1 0 0\nSUPPORTS\n1 2 99 FIXED\n");
  EXPECT_EQ(missing.ierr, -1);
  EXPECT_NE(missing.log.find("   Nonexistent Joint ID       :         99\n"), std::string::npos)
      << missing.log;
  EXPECT_EQ(missing.log.find("More IDs"), std::string::npos) << missing.log;
}

TEST(StadNode, NothingWithoutAStaadFile) {
  StaadStore store;
  int ierr = 0;
  STAD_NODE(store.IW(), store.RW(), 0, kConsoleUnit, kLogUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(store.control(ctl::NNP), 0);
}

TEST(StadNode, TooSmallAWorkArrayFailsCleanly) {
  StaadFiles files(joints("1 0 0 0"));
  StaadStore store(1000000);
  int ierr = 0;
  STAD_OPEN(kStaadUnit, kConsoleUnit, ierr);
  STAD_NODE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // The work array is blamed, with the words needed and had.
  const std::string log = files.log();
  EXPECT_EQ(log.substr(0, 71),
            "\n  *** ERROR IN STAD_NODE\n   The work array is too small; words needed:")
      << log;
  EXPECT_NE(log.find(", words free:"), std::string::npos) << log;
  EXPECT_NE(log.find("   A larger size argument (millions of words) gives more\n"), std::string::npos);
}

TEST(StadNode, FiftyThousandJointsAndSupports) {
  // At the limit: one generated range, and a support line naming them all.
  Read r = readJoints(joints("1 0 0 0 50000 49999 0 0") + "SUPPORTS\n1 TO 50000 PINNED\n");
  ASSERT_EQ(r.ierr, 0) << r.log;
  ASSERT_EQ(r.nnp, 50000);
  EXPECT_EQ(r.joints.back(), (Joint{50000, 49999, 0, 0}));
  EXPECT_EQ(r.codes.back(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace kelvorn
