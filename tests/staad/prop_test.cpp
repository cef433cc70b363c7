// Member and element properties: the passes over the blocks, the geometry
// list they build, the assignments and every error on the way.
#include "staad/prop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sections/profile.h"
#include "staad/elem.h"
#include "staad/group.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "staad/uptable.h"
#include "store/dms.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;

// Four joints, members 1 to 3 and plates 10 and 11.
const std::string kModel =
    "STAAD SPACE\nline 2\nline 3\nJOINT COORDINATES\n1 0 0 0; 2 1 0 0; 3 2 0 0; 4 2 1 0\n"
    "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\nELEMENT INCIDENCES SHELL\n10 1 2 3 4; 11 1 2 3\n";

struct Geo {
  int id, type;
  std::vector<double> row;  // the first words
};

struct Properties {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  int ierr = 0;
  explicit Properties(const std::string& text, bool userTables = false,
                      const std::string& model = kModel)
      : files(model + text) {
    int e = 0;
    store.bookGeometryList();
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_NODE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    if (userTables) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, e);
      STAD_UPTABLE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    }
    EXPECT_EQ(e, 0);
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_Elem(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }
  std::vector<int> melgeo() {
    std::vector<int> v;
    for (int k = 1; k <= 5; ++k) v.push_back(store.ints(arr::MELGEO)(k));
    return v;
  }
  Geo geo(int i, int words = 3) {
    Geo g{store.ints(arr::MEXGEO)(i), store.ints(arr::MGETYP)(i), {}};
    for (int k = 1; k <= words; ++k) g.row.push_back(store.reals(arr::TCRGEO)((i - 1) * 20 + k));
    return g;
  }
  std::vector<int> ids() {
    std::vector<int> v;
    for (int i = 1; i <= store.control(ctl::NGE); ++i) v.push_back(store.ints(arr::MEXGEO)(i));
    return v;
  }
};

const std::string kPlates = "ELEMENT PROPERTY\n10 11 THICKNESS 0.2\n";

TEST(Properties, GeometriesAndAssignments) {
  struct Case {
    const char* text;
    std::vector<int> ids;     // MEXGEO(1..NGE)
    std::vector<int> melgeo;  // members 1-3, plates 10, 11
  };
  const std::vector<Case> cases = {
      // One section on two lines: one geometry; equal parameters: two.
      {"MEMBER PROPERTY BRITISH\n1 TABLE ST UC203X203X46\n2 3 TABLE ST UC203X203X46\n",
       {20592, 100002}, {1, 1, 1, 2, 2}},
      {"MEMBER PROPERTY\n1 2 PRIS YD 1\n3 PRIS YD 1\n", {91001, 91002, 100003}, {1, 1, 2, 3, 3}},
      // A member on two lines keeps the later line.
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 1\n2 PRIS AX 1\n", {91001, 94002, 100003}, {1, 2, 1, 3, 3}},
      // A second block with its own standard; the first one's does not carry.
      {"MEMBER PROPERTY EUROPEAN\n1 TABLE ST HE300A\nCONSTANTS\nMEMBER PROPERTY AMERICAN\n"
       "2 3 TABLE ST W8X31\n",
       {200396, 20317, 100003}, {1, 2, 2, 3, 3}},
      // A number as third header item leaves the standard blank: default.
      {"MEMBER PROPERTY 5\n1 TO 3 TAPERED 4 1 3 2 1 2 1\n", {92001, 100002}, {1, 1, 1, 2, 2}},
      {"MEMBER PROPERTY BRIT\n1 TO 3 PRIS ST 1 TH 0.1\n", {91001, 100002}, {1, 1, 1, 2, 2}},
      // A header of this kind within the block sets the standard again.
      {"MEMBER PROPERTY INDIAN\n1 PRIS YD 1\nMEMBER PROPERTY BRI\n2 3 TABLE ST UC203X203X46\n",
       {91001, 20592, 100003}, {1, 2, 2, 3, 3}},
      // A MEMBER PROPERTY line may give plates a section.
      {"MEMBER PROPERTY\n1 TO 3 10 11 PRIS YD 1\n", {91001}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const std::string plates = std::string(c.text).find("10 11 PRIS") == std::string::npos ? kPlates : "";
    Properties run(std::string(c.text) + plates + "FINISH\n");
    ASSERT_EQ(run.ierr, 0) << c.text << run.files.log();
    EXPECT_EQ(run.ids(), c.ids) << c.text;
    EXPECT_EQ(run.melgeo(), c.melgeo) << c.text;
  }
}

TEST(Properties, UnitsOfTheValues) {
  struct Case {
    const char* text;
    int geo;
    double p1;
  };
  const std::vector<Case> cases = {
      {"UNIT MM\nMEMBER PROPERTY\n1 TO 3 PRIS YD 50\n", 1, 0.0005},
      {"MEMBER PROPERTY\n1 PRIS YD 50\nUNIT MM\n2 3 PRIS YD 50\n", 1, 0.5},
      {"MEMBER PROPERTY\n1 PRIS YD 50\nUNIT MM\n2 3 PRIS YD 50\n", 2, 0.0005},
      // A later UNIT line does not reach back to the blocks above it.
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 50\nCONSTANTS\nUNIT MM\n", 1, 0.5},
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 1\nUNIT MM\nELEMENT PROPERTY\n10 11 THICKNESS 10\n", 2,
       0.010000000474974513},
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 1\nELEMENT PROPERTY\n10 11 THICKNESS 10\nUNIT MM\n", 2, 10},
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 1\nUNIT FEET\nELEMENT PROPERTY\n10 11 THICKNESS 10\n", 2,
       10 * 0.3048},
      {"MEMBER PROPERTY\n1 TO 3 PRIS YD 1\nELEMENT PROPERTY\nUNIT METER\n10 11 TH 10\n", 2, 10},
  };
  for (const Case& c : cases) {
    const std::string plates = std::string(c.text).find("ELEMENT") == std::string::npos ? kPlates : "";
    Properties run(std::string(c.text) + plates + "FINISH\n");
    ASSERT_EQ(run.ierr, 0) << c.text << run.files.log();
    EXPECT_EQ(run.geo(c.geo).row[0], c.p1) << c.text;
  }
  // The plate row: type 10, the thickness, nothing else.
  Properties run("MEMBER PROPERTY\n1 TO 3 PRIS AX 1 IX 1 IY 1 IZ 1 AY 1 AZ 1\n" + kPlates + "FINISH\n");
  ASSERT_EQ(run.ierr, 0);
  const Geo plate = run.geo(2, 20);
  EXPECT_EQ(plate.id, 100002);
  EXPECT_EQ(plate.type, 10);
  EXPECT_EQ(plate.row, (std::vector<double>{0.2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The profile routines take the same length factors as the readers.
  for (const char* unit : {"MM", "CM", "INCHE", "FEET", "DME", "KM", "METER", "KIP", ""}) {
    StadUnits u;
    u(1) = unit;
    double lf = 0, ff = 0, tf = 0;
    STAD_UNITFAC(u, lf, ff, tf);
    EXPECT_EQ(profLengthFactor(ProfUnits(u.name)), lf) << unit;
  }
}

TEST(Properties, EndOfFileInABlockEndsThePass) {
  Properties run("MEMBER PROPERTY\n1 TO 3 PRIS YD 1\n" + kPlates);
  EXPECT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.store.control(ctl::NGE), 2);
  EXPECT_EQ(DMSINQ(run.store.IW(), arr::MSCRA, 3), 0);
}

TEST(Properties, Failures) {
  const std::string elem = "\n  *** ERROR IN Stad_Elem\n\n";
  const std::string membProf = "\n  *** ERROR IN Stad_MembProf ***\n";
  // The error names the block it stops in.
  auto nonexistentIn = [](std::string_view block) {
    return "\n\n   Error during read of *" + std::string(block) + "*  input: \n   Nonexsisting  elem number: ";
  };
  const std::string nonexistent = nonexistentIn("MEMBER PROPERTY");
  // The data line of a block right after the model.
  const std::string line11 = "   At line     11 of the STAAD file\n";
  struct Case {
    std::string text;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"MEMBER PROPERTY\n1 2 PRIS YD 1\n" + kPlates, "No Geo defined for Elem:       3\n" + elem},
      {"MEMBER PROPERTY\n1 PRIS YD 1\n",
       "No Geo defined for Elem:       2\nNo Geo defined for Elem:       3\n"
       "No Geo defined for Elem:      10\nNo Geo defined for Elem:      11\n" + elem},
      {"MEMBER PROPERTY\n1 99 2 PRIS YD 1\n", nonexistent + "        99\n" + line11 + elem},
      {"ELEMENT PROPERTY\n99 TH 1\n", nonexistentIn("ELEMENT PROPERTY") + "        99\n" + line11 + elem},
      {"MEMBER PROPERTY\n1 X 2 PRIS YD 1\n",
       "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     :          1\n" +
           line11 + elem},
      {"MEMBER PROPERTY\n1 2 YD 1\n",
       "\n   Property line without a kind word (TABLE, TAPERED, PRISMATIC, UPTABLE or "
       "THICKNESS)\n" + line11 + elem},
      {"START GROUP DEFINITION\nMEMBER\n_ALLG ALL\nEND GROUP DEFINITION\n"
       "MEMBER PROPERTY\n_ALLG PRIS YD 1\n",
       "\n   Group without members (defined with ALL): _ALLG\n"
       "   At line     15 of the STAAD file\n" + elem},
      {"ELEMENT PROPERTY EUROPEAN\n10 PRIS YD 1\n",
       "\n  *** ERROR IN Stad_ElemProp ***\n\n   Unknown Geo Table : EUROPEAN        \n" + line11 +
           elem},
      {"ELEMENT PROPERTY\n10 THICKNESS\n",
       "\n  *** ERROR IN Stad_Gt_ElmThick ***\n\n   THICKNESS without a number\n"
       "\n  *** ERROR IN Stad_ElemProp ***\n" + line11 + elem},
      {"ELEMENT PROPERTY\n10 UPTABLE 1 P1\n",
       "\n  *** ERROR IN Stad_Gt_ElmThick ***\n\n   Illegal Element Property     : UPTABLE\n"
       "\n  *** ERROR IN Stad_ElemProp ***\n" + line11 + elem},
      // THICKNESS belongs to element blocks: no user table is searched.
      {"MEMBER PROPERTY\n1 THICKNESS 1\n",
       membProf + "\n   Not a member property        : THICKNESS\n" + line11 + elem},
      // The list holds what the line expands to: the first ID that is no
      // element is named.
      {"MEMBER PROPERTY\n1 TO 20000 PRIS YD 1\n", nonexistent + "         4\n" + line11 + elem},
      // An unknown British section: the British routine, the user profile
      // file, the chooser and the line routine, then the reader.
      {"MEMBER PROPERTY BRITISH\n1 TABLE ST UC1\n",
       "\n  *** ERROR IN Stad_Brit_Prof ***\n\n   Unknown Profile :  UC1" + std::string(61, ' ') +
           "\n\n\n Searching for unknown section in user defined profile table (if any).\n"
           "\n  *** ERROR IN Stad_User_Prof ***\n\n   Unknown Profile :  UC1" + std::string(61, ' ') +
           "\n\n  *** ERROR IN Stad_Gt_Prof ***\n\n\n Error from Stad_Gt_Prof\n"
           " Standard :BRITISH         \n nGeoPar  :     3\n"
           " ChGeoPar :TABLE           ST              \n ChGeoPar :UC1             \n" + membProf +
           line11 + elem},
  };
  for (const Case& c : cases) {
    Properties run(c.text + "FINISH\n");
    EXPECT_EQ(run.ierr, -1) << c.text;
    EXPECT_EQ(run.files.log(), c.log) << c.text;
  }
}

// The dimensions a form reads must be numbers: a word or nothing where one
// stands is refused, naming it and the line, before any form routine takes
// it as a value not given.  Words and numbers the forms do not read stay
// as they are.
TEST(Properties, DimensionsThatDoNotReadAreRefused) {
  const std::string tail = "   At line     11 of the STAAD file\n\n  *** ERROR IN Stad_Elem\n\n";
  struct Case {
    const char* line;
    const char* detail;      // nullptr: read
    const char* warned = "";  // the log of a line read
  };
  const Case cases[] = {
      {"1 TO 3 PRIS YD 1 ZD 0.2O", "   Not a number: 0.2O"},
      {"1 TO 3 PRIS AX 1 IX 1 IY 1 IZ O.1", "   Not a number: O.1"},
      {"1 TO 3 PRIS AX 1 IZ", "   A number is missing"},
      {"1 TO 3 PRIS YD ZD 1", "   Not a number: ZD"},
      {"1 TO 3 TAPERED 0.5 O.01 0.4 0.2 0.02", "   Not a number: O.01"},
      {"1 TO 3 TAPERED 0.5 0.01 0.4 0.2 1,5", "   Not a number: 1,5"},
      // The end depth and the bottom flange are read: whether it tapers is told.
      {"1 TO 3 TAPERED 0.5 0.01 X 0.2 0.02", "   Not a number: X"},
      {"1 TO 3 TAPERED 0.5 0.01 0.5 0.2 0.02 0.2 O.02", "   Not a number: O.02"},
      {"1 TO 3 TABLE ST TUB TH 0.01 WT 0.2 DT", "   A number is missing"},
      {"1 TO 3 TABLE ST PIP OD 0.3O ID 0.2", "   Not a number: 0.3O"},
      {"1 TO 3 TABLE ST PIP OD 0.3 ID 0.123456789012345678O", "   Not a number: 0.123456789012345678O"},
      // Only the first word of a key is read; what is passed over is told.
      {"1 TO 3 PRIS YD 1 YD X", nullptr,
       " *** Warning:  PRISMATIC word X is no section keyword: the section is written from the "
       "keywords read\n   At line     11 of the STAAD file\n"
       " *** Warning:  PRISMATIC YD given again: the first value is read\n"
       "   At line     11 of the STAAD file\n"},
      // ST, TH and EN are read by British forms only.
      {"1 TO 3 PRIS YD 1 TH X", nullptr,
       " *** Warning:  PRISMATIC word TH X is no section keyword: the section is written from the "
       "keywords read\n   At line     11 of the STAAD file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Properties run("MEMBER PROPERTY\n" + std::string(c.line) + "\n" + kPlates + "FINISH\n");
    if (c.detail == nullptr) {
      EXPECT_EQ(run.ierr, 0);
      EXPECT_EQ(run.files.log(), c.warned);
      continue;
    }
    EXPECT_EQ(run.ierr, -1);
    EXPECT_EQ(run.files.log(), "\n  *** ERROR IN Stad_MembProf\n" + std::string(c.detail) + "\n" + tail);
  }
  Properties british("MEMBER PROPERTY BRITISH\n1 TO 3 PRIS ST 0.3 TH 0.O1\n" + kPlates + "FINISH\n");
  EXPECT_EQ(british.ierr, -1);
  EXPECT_EQ(british.files.log(), "\n  *** ERROR IN Stad_MembProf\n   Not a number: 0.O1\n" + tail);
}

// A ";" ends a record wherever it stands: each record is read as a line of
// its own, the header's records and UNIT records included.
TEST(Properties, EachRecordIsALineOfItsOwn) {
  struct Case {
    std::string text;
    std::vector<int> ids;
    std::vector<int> melgeo;
    double p1;  // the first word of geometry 1
  };
  const std::vector<Case> cases = {
      {"MEMBER PROPERTY\n1 PRIS YD 1; 2 3 PRIS YD 2\n" + std::string(kPlates),
       {91001, 91002, 100003}, {1, 2, 2, 3, 3}, 0.01},
      {"MEMBER PROPERTY BRITISH; 1 TO 3 TABLE ST UC203X203X46\n" + std::string(kPlates),
       {20592, 100002}, {1, 1, 1, 2, 2}, 0.2032},
      {"MEMBER PROPERTY\nUNIT MM; 1 TO 3 PRIS YD 50\n" + std::string(kPlates), {91001, 100002},
       {1, 1, 1, 2, 2}, 0.0005},
      {std::string("MEMBER PROPERTY\n1 TO 3 PRIS YD 1\nELEMENT PROPERTY; 10 TH 0.1; 11 TH 0.2\n"),
       {91001, 100002, 100003}, {1, 1, 1, 2, 3}, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Properties run(c.text + "FINISH\n");
    ASSERT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.ids(), c.ids);
    EXPECT_EQ(run.melgeo(), c.melgeo);
    EXPECT_NEAR(run.geo(1).row[0], c.p1, 1e-12);
  }
}

// A property list holds what the line expands to, repeats included, beyond
// the places booked for it; a list the work array cannot hold fails with
// the room it needs.
TEST(Properties, ListsHoldWhatTheLineExpandsTo) {
  const std::string model =
      "STAAD SPACE\nJOINT COORDINATES\n1 0 0 0 10002 10001 0 0\nMEMBER INCIDENCES\n1 1 2 10001\n";
  Properties run("MEMBER PROPERTY\n1 TO 10001 1 TO 10001 PRIS YD 1\nFINISH\n", false, model);
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.ids(), (std::vector<int>{91001}));
  EXPECT_EQ(run.store.ints(arr::MELGEO)(10001), 1);

  Properties huge("MEMBER PROPERTY\n1 TO 100000000 PRIS YD 1\n" + kPlates + "FINISH\n");
  EXPECT_EQ(huge.ierr, -1);
  const std::string log = huge.files.log();
  const std::string head =
      "\n  *** ERROR IN Stad_Elem\n   The work array is too small; words needed:   100000000, "
      "words free:";
  EXPECT_EQ(log.substr(0, head.size()), head) << log;
  EXPECT_EQ(DMSINQ(huge.store.IW(), arr::MSCRA, 3), 0);
}

// A section or thickness that the units make too large for a double is
// refused, naming its line.
TEST(Properties, ValuesTheUnitsMakeInfiniteAreRefused) {
  struct Case {
    const char* text;
    const char* routine;
    int line;
  };
  const std::vector<Case> cases = {
      {"UNIT KM\nMEMBER PROPERTY\n1 TO 3 PRIS AX 1 IX 1E300 IY 1 IZ 1\n", "Stad_MembProf", 12},
      {"UNIT KM\nMEMBER PROPERTY\n1 TO 3 PRIS AX 1\nELEMENT PROPERTY\n10 TH 1; 11 TH 1E306\n",
       "Stad_ElemProp", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Properties run(std::string(c.text) + "FINISH\n");
    EXPECT_EQ(run.ierr, -1);
    char detail[80];
    std::snprintf(detail, sizeof detail, "   A number that is not finite on line: %7d\n", c.line);
    EXPECT_EQ(run.files.log(), std::string("\n  *** ERROR IN ") + c.routine + "\n" + detail +
                                   "\n  *** ERROR IN Stad_Elem\n\n");
  }
}

TEST(Properties, UserTableSections) {
  Properties run(
      "START USER TABLE\nTABLE 1\nPIPE\nP1\n3 2\nP2\n5 4\nEND\n"
      "MEMBER PROPERTY\n1 UPTABLE 1 P2\n2 3 PRIS YD 1\n" + kPlates + "FINISH\n",
      true);
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.ids(), (std::vector<int>{1, 2, 91003, 100004}));
  EXPECT_EQ(run.melgeo(), (std::vector<int>{2, 3, 3, 4, 4}));
}

// Group lines: a group's members take the line's section, and a group
// whose name begins like a kind word is none.
TEST(Properties, GroupLines) {
  Properties run(
      "START GROUP DEFINITION\nMEMBER\nTHIN 2 3\n_P 10\nEND GROUP DEFINITION\n"
      "MEMBER PROPERTY\n1 TO 3 PRIS YD 1\n" + kPlates +
      "MEMBER PROPERTY\nTHIN PRIS YD 2\nELEMENT PROPERTY\n_P THICKNESS 3\nFINISH\n");
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  ASSERT_EQ(run.store.control(ctl::NELGRP), 2);
  EXPECT_EQ(run.ids(), (std::vector<int>{91001, 91002, 100003, 100004}));
  EXPECT_EQ(run.melgeo(), (std::vector<int>{1, 2, 2, 4, 3}));
}

}  // namespace
}  // namespace kelvorn
