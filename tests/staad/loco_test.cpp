// The local-axis reader: the default systems, the BETA lines with their
// turned vectors, the merge with its IDs, the warnings and the failures.
#include "staad/loco.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "staad/elem.h"
#include "store/model.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/str.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;

// Member 1 up a column at x = 0, member 2 down a column at x = 5, member 3
// the beam between their tops, and plate 10 in the XY plane whose first two
// corners run up the first column.
const std::string kFrame =
    "JOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 5 3 0; 4 5 0 0\n"
    "MEMBER INCIDENCES\n1 1 2; 2 3 4; 3 2 3\nELEMENT INCIDENCES SHELL\n10 1 2 "
    "3 4\n";

// Two columns up at x = 0 and x = 5 (same direction) or the second one
// down: a table of two rows.
const std::string kTwoUp =
    "JOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 5 0 0; 4 5 3 0\n"
    "MEMBER INCIDENCES\n1 1 2; 2 3 4\n";
const std::string kUpDown =
    "JOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 5 3 0; 4 5 0 0\n"
    "MEMBER INCIDENCES\n1 1 2; 2 3 4\n";

struct System {
  int id;
  double x, y, z;
};

// The joint and element readers, the driver's booking of ZLOC, then the
// local-axis reader over the file "STAAD SPACE", two title lines, MODEL and
// TAIL.
struct LocalAxes {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  int ierr = 0;

  LocalAxes(const std::string& model, const std::string& tail, int words = 4'000'000)
      : files("STAAD SPACE\nlocal axes\n* line 3\n" + model +
              testing_staad::propertyBlock(testing_staad::incidenceIds(model)) + tail),
        store(words) {
    int e = 0, p = 0;
    store.bookGeometryList();
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_NODE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_Elem(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    p = Model(store.IW(), kLogUnit, e).book(arr::ZLOC);
    // What the element reader or an earlier run may have left there.
    for (int k = 1; k <= 3 * store.control(ctl::NLC); ++k) store.RW()(p + k - 1) = 7.0;
    EXPECT_EQ(e, 0);
    files.log();
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_LOCO(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }
  std::vector<int> melloc() {
    std::vector<int> v;
    for (int k = 1; k <= store.control(ctl::NEL); ++k) v.push_back(store.ints(arr::MELLOC)(k));
    return v;
  }
  // The NLC systems; the rest of the table is checked to be clear.
  std::vector<System> systems() {
    std::vector<System> v;
    const int nlc = store.control(ctl::NLC), nel = store.control(ctl::NEL);
    const RealView ZLOC = store.reals(arr::ZLOC);
    const IntView MEXLOC = store.ints(arr::MEXLOC);
    for (int k = 1; k <= nlc; ++k) {
      v.push_back({MEXLOC(k), ZLOC(3 * k - 2), ZLOC(3 * k - 1), ZLOC(3 * k)});
    }
    for (int k = nlc + 1; k <= nel; ++k) {
      EXPECT_EQ(MEXLOC(k), 0) << k;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(ZLOC(3 * k - c), 0.0) << k;
    }
    return v;
  }
  std::vector<int> ids() {
    std::vector<int> v;
    for (const System& s : systems()) v.push_back(s.id);
    return v;
  }
};

// The systems as expected: IDs, and vectors to the last bits (y within
// 1e-15, where the turned vector's zero comes out of a product).
void expectSystems(const std::vector<System>& got, const std::vector<System>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].id, want[k].id) << k;
    EXPECT_DOUBLE_EQ(got[k].x, want[k].x) << k;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-15) << k;
    EXPECT_DOUBLE_EQ(got[k].z, want[k].z) << k;
  }
}

std::string constants(const std::string& lines) { return "CONSTANTS\n" + lines + "FINISH\n"; }

// The turned vector of an upward column (local y = (0, 0, 1), local z =
// (1, 0, 0)); a downward column has local y = (0, 0, -1).
double bOf(double beta) { return beta * 3.14159 / (-180.0); }

// The system ID of an upward or a downward column turned by BETA degrees.
System up(int id, double beta) { return {id, std::cos(bOf(beta)), 0, std::sin(bOf(beta))}; }
System down(int id, double beta) { return {id, std::cos(bOf(beta)), 0, -std::sin(bOf(beta))}; }

const std::string kWarning =
    "  *** Warning:       1 elements of a BETA line "
    "not parallel to Y, no local system, first:";

// Members parallel to Y get system 1, every other element none.
TEST(LocalAxes, DefaultPass) {
  for (const std::string& tail :
       std::vector<std::string>{"FINISH\n", constants("MATERIAL STEEL ALL\n")}) {
    LocalAxes run(kFrame, tail);
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.melloc(), (std::vector<int>{1, 1, 0, 0}));
    ASSERT_EQ(run.store.control(ctl::NLC), 1);
    const System s = run.systems()[0];
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.x, 1.0);
    EXPECT_EQ(s.y, 0.0);
    EXPECT_EQ(s.z, 0.0);
    EXPECT_EQ(run.files.log(), "");
  }
}

// Parallel to Y: x and z of the two ends relatively equal within 1.0E-6.
TEST(LocalAxes, ParallelToYWithinTheTolerance) {
  LocalAxes run(
      "JOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 5 0 0; 4 5.000001 3 0; 5 5 0 0; "
      "6 5.0001 3 0\n"
      "7 0 0 2; 8 0 3 2.000001; 9 0 0 0; 10 0.0000001 3 0; 11 0 0 0; 12 3 0 0\n"
      "13 0 0 0; 14 0 0 3; 15 0 5 0; 16 0 -1 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 3 4; 3 5 6; 4 7 8; 5 9 10; 6 11 12; 7 13 "
      "14; 8 15 16\n",
      "FINISH\n");
  EXPECT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.melloc(), (std::vector<int>{1, 1, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(run.store.control(ctl::NLC), 1);
}

// BETA lines on the frame: the vectors, the element references and the IDs
// after the merge.
TEST(LocalAxes, BetaLines) {
  const double c90 = std::cos(bOf(90)), s90 = std::sin(bOf(90));
  const double c45 = std::cos(bOf(45)), s45 = std::sin(bOf(45));
  struct Case {
    std::string tail;
    std::vector<int> melloc;
    std::vector<System> systems;
    bool warns;  // of member 3
  };
  const System one{1, 1, 0, 0};
  const Case cases[] = {
      // Very nearly minus local y (pi taken as 3.14159).
      {constants("BETA 90 MEMB 1\n"), {2, 1, 0, 0}, {one, {2, c90, 0, s90}}, false},
      {constants("BETA 90 MEMB 2\n"), {1, 2, 0, 0}, {one, {2, c90, 0, -s90}}, false},
      // Local z of a column with exactly equal x is (1, 0, 0): merged.
      {constants("BETA 0 MEMB 1 2\n"), {1, 1, 0, 0}, {one}, false},
      // ANGLE and RANGLE stand where the angle does: it is taken as 0.
      {constants("BETA ANGLE MEMB 1; BETA RANGLE MEMB 2\n"), {1, 1, 0, 0}, {one}, false},
      // A merged row leaves a gap in the IDs.
      {constants("BETA 0 MEMB 1\nBETA 90 MEMB 2\n"), {1, 2, 0, 0}, {one, {3, c90, 0, -s90}}, false},
      // Listed twice: two rows, the second used, the first kept.
      {constants("BETA 90 MEMB 1\nBETA 45 MEMB 1\n"),
       {3, 1, 0, 0},
       {one, {2, c90, 0, s90}, {3, c45, 0, s45}},
       false},
      {constants("BETA 90 MEMB 1 1\n"), {2, 1, 0, 0}, {one, {2, c90, 0, s90}}, false},
      // Not parallel to Y: no system, no row, a warning.
      {constants("BETA 30 MEMB 3\n"), {1, 1, 0, 0}, {one}, true},
      {constants("BETA 90 MEMB 1 TO 3\n"),
       {2, 3, 0, 0},
       {one, {2, c90, 0, s90}, {3, c90, 0, -s90}},
       true},
      // ALL: every member in internal order, no plate.
      {constants("BETA 90 ALL\n"), {2, 3, 0, 0}, {one, {2, c90, 0, s90}, {3, c90, 0, -s90}}, true},
      // A listed plate is turned on its first two corners.
      {constants("BETA 90 ELEM 10\n"), {1, 1, 0, 2}, {one, {2, c90, 0, s90}}, false},
      // Only the first CONSTANTS block, up to FINISH; BETA before it and
      // other lines in it are passed over.
      {"BETA 90 MEMB 1\nCONSTANTS\nMATERIAL STEEL ALL\nE 2.1E8\n12 13\nBETA 90 "
       "MEMB 2\nFINISH\n"
       "CONSTANTS\nBETA 45 MEMB 1\nFINISH\n",
       {1, 2, 0, 0},
       {one, {2, c90, 0, -s90}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    LocalAxes run(kFrame, c.tail);
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.melloc(), c.melloc);
    expectSystems(run.systems(), c.systems);
    EXPECT_EQ(run.files.log(), c.warns ? "\n" + kWarning + "         3\n" : "");
  }
}

// The turned vector's values as the records will show them.
TEST(LocalAxes, NinetyDegreesIsNearlyMinusLocalY) {
  LocalAxes run(kFrame, constants("BETA 90 MEMB 1\n"));
  const System s = run.systems().at(1);
  EXPECT_NEAR(s.x, 1.3268e-6, 1e-10);
  EXPECT_EQ(s.y, 0.0);
  EXPECT_NEAR(s.z, -1.0, 1e-12);
}

// A column whose x values agree only within the tolerance has a local z
// with a small y component: its BETA 0 system stays.
TEST(LocalAxes, NearlyVerticalColumnKeepsItsSystem) {
  LocalAxes run(
      "JOINT COORDINATES\n1 5 0 0; 2 5.000001 3 0; 3 8 3 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3\n",
      constants("BETA 0 MEMB 1\n"));
  EXPECT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.melloc(), (std::vector<int>{2, 0}));
  const System s = run.systems().at(1);
  EXPECT_EQ(s.id, 2);
  EXPECT_LT(s.y, -1e-7);
}

// More listings than the table has rows: merged in the working table first;
// when more systems are kept than the table the driver booked holds, ZLOC
// and MEXLOC are booked again with room for them (system 1 is always kept,
// and a row a later listing replaced stays).
TEST(LocalAxes, MoreListingsThanRows) {
  const std::string kColumn =
      "JOINT COORDINATES\n1 0 0 0; 2 0 3 0\nMEMBER INCIDENCES\n1 1 2\n";
  const System one{1, 1, 0, 0};
  struct Case {
    std::string model, lines;
    std::vector<int> melloc;
    std::vector<System> systems;
  };
  const Case cases[] = {
      {kTwoUp, "BETA 90 MEMB 1 2\nBETA 90 MEMB 1 2\n", {2, 2}, {one, up(2, 90)}},
      {kTwoUp, "BETA 90 ALL\nBETA 0 ALL\nBETA 0 MEMB 2 1\n", {1, 1}, {one, up(2, 90)}},
      {kColumn, "BETA 90 MEMB 1\n", {2}, {one, up(2, 90)}},
      {kTwoUp, "BETA 30 MEMB 1\nBETA 60 MEMB 2\n", {2, 3}, {one, up(2, 30), up(3, 60)}},
      {kUpDown,
       "BETA 90 MEMB 1 2\nBETA 30 MEMB 1 2\n",
       {4, 5},
       {one, up(2, 90), down(3, 90), up(4, 30), down(5, 30)}},
      {kColumn,
       "BETA 10 MEMB 1\nBETA 20 MEMB 1\nBETA 30 MEMB 1\n",
       {4},
       {one, up(2, 10), up(3, 20), up(4, 30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    LocalAxes run(c.model, constants(c.lines));
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.files.log(), "");
    EXPECT_EQ(run.melloc(), c.melloc);
    expectSystems(run.systems(), c.systems);
    // The table holds every system kept, and the arrays around it are whole.
    const int nlc = run.store.control(ctl::NLC);
    EXPECT_GE(DMSINQ(run.store.IW(), arr::MEXLOC, 1), nlc);
    EXPECT_GE(DMSINQ(run.store.IW(), arr::ZLOC, 1), 3 * nlc);
    EXPECT_EQ(run.store.reals(arr::TCOORD)(5), 3.0);
    EXPECT_EQ(run.store.ints(arr::MELEX)(1), 1);
  }
}

// Lines that are errors: the message, IERR lowered.
TEST(LocalAxes, Failures) {
  const std::string plain = "\n  *** ERROR IN STAD_LOCO\n\n";
  auto at = [](const char* line) { return std::string("   At line     ") + line + " of the STAAD file\n"; };
  const std::string noList = plain + "   No member list on the BETA line\n";
  struct Case {
    const char* lines;
    std::string log;
  };
  const Case cases[] = {
      // Items beyond the line's count are blank: no ID list, whatever the
      // line before held.
      {"BETA 90\n", noList + at("14")},
      {"BETA 90 MEMB\n", noList + at("14")},
      {"BETA 90 MEMB 1 2\nBETA 90\n", noList + at("15")},
      {"BETA\n", plain + "   No angle on the BETA line\n" + at("14")},
      {"BETA MEMB 1\n", plain + "   No angle on the BETA line\n" + at("14")},
      {"BETA 90 MEMB 99\n", plain + "\n  *** Illegal Member/Elem ID :        99\n" + at("14")},
      {"BETA 90 MEMB 1 X\n",
       "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal "
       "parameter number     :          1\n" +
           at("14") + plain},
      // A number the scanner refuses: its lines go to the log.
      {"BETA 90 MEMB 1E999\n",
       "\n  *** ERROR IN STAD_RDMIX\n   A number that is not finite on line:      14\n" + plain},
      // A list longer than the scratch area the reader starts with: the ID
      // that does not exist is named.
      {"BETA 90 MEMB 1 2 1 2 1 2 1 2 1 2 1 2 99\n",
       plain + "\n  *** Illegal Member/Elem ID :        99\n" + at("14")},
      // An angle whose radians overflow, also in a record of its own.
      {"BETA 1E308 MEMB 1\n",
       "\n  *** ERROR IN STAD_LOCO\n   A number that is not finite on line:      14\n"},
      {"BETA 0 MEMB 1; BETA -1E308 MEMB 2\n",
       "\n  *** ERROR IN STAD_LOCO\n   A number that is not finite on line:      14\n"},
      // An angle that does not read as a number: named with its line.
      {"BETA 9O MEMB 1\n", "\n  *** ERROR IN STAD_LOCO\n   Not a number: 9O\n" + at("14")},
      {"BETA 0 MEMB 1; BETA O ALL\n", "\n  *** ERROR IN STAD_LOCO\n   Not a number: O\n" + at("14")},
      {"BETA 45.0.0 MEMB 1\n", "\n  *** ERROR IN STAD_LOCO\n   Not a number: 45.0.0\n" + at("14")},
      {"BETA MEMB 1 2\n", plain + "   No angle on the BETA line\n" + at("14")},
      {"BETA ALL\n", plain + "   No angle on the BETA line\n" + at("14")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    LocalAxes run(kFrame, constants(c.lines));
    EXPECT_EQ(run.ierr, -1);
    EXPECT_EQ(run.files.log(), c.log);
  }
}

// A listed column whose ends coincide has no axes: the axis message, the
// routine's line, the member keeps system 1, the pass goes on and fails at
// its end.
TEST(LocalAxes, ZeroLengthColumnListed) {
  LocalAxes run(
      "JOINT COORDINATES\n1 0 0 0; 2 0 0 0; 3 5 0 0; 4 5 3 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 3 4\n",
      constants("BETA 90 MEMB 1\nBETA 30 MEMB 2 1\n"));
  EXPECT_EQ(run.ierr, -1);
  const std::string axes =
      "\n          **** ERROR IN NODTRA ****\n          "
      "Division by zero  ; DIVID =     0.000000\n"
      "\n\n\n * ERROR   IN ROUTINE STAD_MK_LCOO *\n"
      "   Member without axes (its ends coincide) :         1\n";
  EXPECT_EQ(run.files.log(), axes + "   At line     11 of the STAAD file\n" + axes +
                                 "   At line     12 of the STAAD file\n\n  *** ERROR IN STAD_LOCO\n\n");
  EXPECT_EQ(run.store.ints(arr::MELLOC)(1), 1);
}

// A list that expands beyond what the work array holds fails with the room
// message, before anything is booked for it.
TEST(LocalAxes, ListBeyondTheRoom) {
  LocalAxes run(kFrame, constants("BETA 90 MEMB 1 TO 2000000000\n"));
  EXPECT_EQ(run.ierr, -1);
  const std::string log = run.files.log();
  const std::string head =
      "\n  *** ERROR IN STAD_LOCO\n   The work array is too small; words needed:  2000000000";
  EXPECT_EQ(log.substr(0, head.size()), head) << log;
  EXPECT_NE(log.find("A larger size argument"), std::string::npos) << log;
}

// A ";" ends a record wherever it stands: each record is read as a line
// of its own.  ID lists hold what the line expands to, and every listing of
// a column adds a row, repeats included.
TEST(LocalAxes, RecordsAndLongLists) {
  const System one{1, 1, 0, 0};
  struct Case {
    std::string model, lines;
    std::vector<int> melloc;
    std::vector<System> systems;
  };
  const Case cases[] = {
      {kFrame, "BETA 90 MEMB 1; BETA 90 MEMB 2\n", {2, 3, 0, 0}, {one, up(2, 90), down(3, 90)}},
      {kFrame, "MATERIAL STEEL ALL; BETA 90 MEMB 2\n", {1, 2, 0, 0}, {one, down(2, 90)}},
      // FINISH in a record ends the block.
      {kFrame, "BETA 90 MEMB 2; FINISH\nBETA 45 MEMB 1\n", {1, 2, 0, 0}, {one, down(2, 90)}},
      {kFrame, ";; BETA 90 MEMB 2 ;\n", {1, 2, 0, 0}, {one, down(2, 90)}},
      // More IDs than the reader's first scratch area of 3 x NEL words.
      {kTwoUp, "BETA 90 MEMB 2 1 2 1 2 1 2\n", {2, 2}, {one, up(2, 90)}},
      {kTwoUp, "BETA 90 MEMB 1 TO 2 1 TO 2 1 TO 2 1 TO 2\n", {2, 2}, {one, up(2, 90)}},
      // Rows 2 .. 8 for the first line (merged into row 2), row 9 for the
      // second record.
      {kTwoUp, "BETA 30 MEMB 1 2 1 2 1 2 1; BETA 60 MEMB 2\n", {2, 3}, {one, up(2, 30), up(9, 60)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    LocalAxes run(c.model, constants(c.lines));
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.files.log(), "");
    EXPECT_EQ(run.melloc(), c.melloc);
    expectSystems(run.systems(), c.systems);
  }
}

// BETA ... ALL passes over a member whose ends coincide (it has no axes to
// turn): it keeps its system and is named in a warning; the model converts.
TEST(LocalAxes, AllPassesOverAZeroLengthMember) {
  LocalAxes run(
      "JOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 5 3 0; 4 5 3 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 3 4; 3 2 3\n",
      constants("BETA 90 ALL\n"));
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(run.files.log(), "\n" + kWarning +
                                 "         3\n"
                                 "\n  *** Warning:       1 members of a BETA line without axes "
                                 "(zero length), not turned, first:         2\n");
  EXPECT_EQ(run.melloc(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(run.ids(), (std::vector<int>{1, 2}));
}

// A CONSTANTS block without FINISH runs into the reader's end-of-file stop,
// never with status 0.
TEST(LocalAxes, ConstantsWithoutFinishEndsTheRun) {
  EXPECT_EXIT(LocalAxes(kFrame, "CONSTANTS\nBETA 90 MEMB 1\n"), ::testing::ExitedWithCode(1), "");
}

// The appending routine never writes beyond the table it is given.
TEST(LocalAxes, MakeCoordinateSystemWithoutRoom) {
  std::vector<double> coords = {0, 0, 0, 0, 3, 0};
  std::vector<double> zloc = {1, 0, 0};
  std::vector<int> mexloc = {1};
  int ires = -5, nsys = 1, ierr = 0;
  const RealView TCOORD(coords.data(), 6), ZLOC(zloc.data(), 3);
  const IntView MEXLOC(mexloc.data(), 1);
  STAD_MK_LCOO(ires, MEXLOC, ZLOC, TCOORD, 1, 2, 90.0, nsys, 1, 0, ierr);
  EXPECT_EQ(ires, 1);
  EXPECT_EQ(ierr, 0);
  STAD_MK_LCOO(ires, MEXLOC, ZLOC, TCOORD, 1, 2, 90.0, nsys, 2, 0, ierr);
  EXPECT_EQ(ires, 0);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(nsys, 1);
  EXPECT_EQ(zloc, (std::vector<double>{1, 0, 0}));
}

// 25,000 columns and 24,999 beams (50,000 joints), BETA on all of them and
// one BETA line per column with its own angle: found through the hashed
// index and merged in about n log n.
TEST(LocalAxes, FiftyThousandElements) {
  constexpr int kColumns = 25000;
  std::string model = "JOINT COORDINATES\n";
  for (int k = 1; k <= kColumns; ++k) {
    model += std::to_string(2 * k - 1) + " " + std::to_string(k) + " 0 0; " +
             std::to_string(2 * k) + " " + std::to_string(k) + " 3 0\n";
  }
  model += "MEMBER INCIDENCES\n";
  for (int k = 1; k <= kColumns; ++k) {
    model +=
        std::to_string(k) + " " + std::to_string(2 * k - 1) + " " + std::to_string(2 * k) + "\n";
  }
  for (int k = 1; k < kColumns; ++k) {
    model += std::to_string(kColumns + k) + " " + std::to_string(2 * k) + " " +
             std::to_string(2 * k + 2) + "\n";
  }
  std::string lines = "BETA 90 ALL\n";
  for (int k = 1; k <= kColumns; ++k) {
    lines += "BETA " + std::to_string(k % 360) + ".5 MEMB " + std::to_string(k) + "\n";
  }
  LocalAxes run(model, constants(lines), 16'000'000);
  ASSERT_EQ(run.ierr, 0) << run.files.log().substr(0, 2000);
  // System 1 (unused at the end), the 90-degree system, and one per angle.
  EXPECT_EQ(run.store.control(ctl::NLC), 2 + 360);
  const IntView MELLOC = run.store.ints(arr::MELLOC);
  // Columns share a system exactly when their angles are equal (k mod 360),
  // and every beam keeps the one of BETA 90 ALL.
  for (int k = 1; k <= kColumns; ++k) {
    ASSERT_NE(MELLOC(k), 0) << k;
    if (k + 360 <= kColumns) {
      ASSERT_EQ(MELLOC(k), MELLOC(k + 360)) << k;
    }
    if (k < kColumns) {
      ASSERT_NE(MELLOC(k), MELLOC(k + 1)) << k;
    }
  }
  for (int k = kColumns + 1; k < 2 * kColumns; ++k) ASSERT_EQ(MELLOC(k), 0) << k;
}

// The axes of member loads: rows x, y, z in global components.
TEST(MemberAxes, ConventionAndTurn) {
  struct Case {
    const char* what;
    double p1[3], p2[3], beta;
    double x[3], y[3], z[3];
  };
  const double r5 = std::sqrt(5.0);
  const std::vector<Case> cases = {
      {"a member up", {0, 0, 0}, {0, 3, 0}, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"a member down", {0, 3, 0}, {0, 0, 0}, 0, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"along X", {0, 0, 0}, {4, 0, 0}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"along Z", {0, 0, 0}, {0, 0, 5}, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"inclined in X-Y", {0, 0, 0}, {3, 4, 0}, 0, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}},
      {"inclined in space", {1, 1, 1}, {2, 3, 3}, 0, {1.0 / 3, 2.0 / 3, 2.0 / 3},
       {-2 / (3 * r5), 5 / (3 * r5), -4 / (3 * r5)}, {-2 / r5, 0, 1 / r5}},
      {"BETA 90 along X", {0, 0, 0}, {4, 0, 0}, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"BETA 90 up", {0, 0, 0}, {0, 3, 0}, 90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"BETA 180 up", {0, 0, 0}, {0, 3, 0}, 180, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {"BETA -270 is BETA 90", {0, 0, 0}, {4, 0, 0}, -270, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"BETA 30 along X", {0, 0, 0}, {4, 0, 0}, 30, {1, 0, 0}, {0, std::cos(std::numbers::pi / 6), 0.5},
       {0, -0.5, std::cos(std::numbers::pi / 6)}},
      // Leaning back by a rounding (x within the tolerance): still a column,
      // not a member whose local z points along -Z.
      {"a column within the tolerance", {1000, 0, 0}, {999.9999, 3, 0}, 0, {-1e-4 / 3, 1, 0},
       {-1, -1e-4 / 3, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    double p1[3], p2[3], t[9] = {};
    std::copy(c.p1, c.p1 + 3, p1);
    std::copy(c.p2, c.p2 + 3, p2);
    ASSERT_TRUE(stadMemberAxes(RealView(p1, 3), RealView(p2, 3), c.beta, RealView(t, 9))) << c.what;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(t[3 * k], c.x[k], 1e-9) << c.what << " x" << k;
      EXPECT_NEAR(t[1 + 3 * k], c.y[k], 1e-9) << c.what << " y" << k;
      EXPECT_NEAR(t[2 + 3 * k], c.z[k], 1e-9) << c.what << " z" << k;
    }
  }
  // Turns of a quarter are exact: no rounding left in a zero component.
  double p1[3] = {0, 0, 0}, p2[3] = {4, 0, 0}, t[9] = {};
  ASSERT_TRUE(stadMemberAxes(RealView(p1, 3), RealView(p2, 3), 90, RealView(t, 9)));
  EXPECT_EQ(t[1 + 3], 0.0);
  EXPECT_EQ(t[2 + 6], 0.0);
  // A member without length has no axes.
  EXPECT_FALSE(stadMemberAxes(RealView(p1, 3), RealView(p1, 3), 0, RealView(t, 9)));
}

// The angles the member loads take: every listed member, not only columns;
// ALL every member; a later line wins.  The pass tells nothing again.
TEST(MemberAxes, BetaAnglesOfEveryMember) {
  LocalAxes run(kFrame, constants("BETA 30 ALL\nBETA 90 MEMB 3\nBETA 45 MEMB 2 3\nBETA 10 MEMB 1\n"));
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  const std::string before = run.files.log();
  std::vector<double> angles;
  int e = 0, ierr = 0;
  STAD_OPEN(kStaadUnit, kConsoleUnit, e);
  ASSERT_TRUE(stadBetaAngles(run.store.IW(), run.store.RW(), kStaadUnit, kConsoleUnit, kLogUnit,
                             angles, ierr));
  EXPECT_EQ(ierr, 0);
  // Members 1, 2, 3, then plate 10, which ALL passes over.
  EXPECT_EQ(angles, (std::vector<double>{10, 45, 45, 0}));
  EXPECT_EQ(run.files.log(), before) << "nothing told twice";
  EXPECT_NE(before.find(kWarning), std::string::npos) << before;
  // Without BETA lines every angle is 0.
  LocalAxes plain(kFrame, constants(""));
  STAD_OPEN(kStaadUnit, kConsoleUnit, e);
  ASSERT_TRUE(stadBetaAngles(plain.store.IW(), plain.store.RW(), kStaadUnit, kConsoleUnit, kLogUnit,
                             angles, ierr));
  EXPECT_EQ(angles, (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace kelvorn
