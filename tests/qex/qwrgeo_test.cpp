// Geometry records: the section order, every record form and its number
// form, the warning, the write order with its error exits, and the blade
// elements.
#include "qex/qwrgeo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

constexpr int kQex = 23;
constexpr int kRow = 20;

// One geometry: type code, ID and the first words of its row (P1, P2, ...;
// the rest 0).
struct Geo {
  int type;
  int id;
  std::vector<double> p;
};

struct Written {
  std::vector<std::string> lines;
  int status = 0;
};

std::vector<std::string> splitLines(const std::string& raw) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t end = raw.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(raw.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The geometry list as the readers leave it, with rows of 20 words.
struct List {
  std::vector<int> ex, typ;
  std::vector<double> rows;
  explicit List(const std::vector<Geo>& geos) {
    for (const Geo& g : geos) {
      ex.push_back(g.id);
      typ.push_back(g.type);
      std::vector<double> row(kRow, 0.0);
      for (std::size_t k = 0; k < g.p.size(); ++k) row[k] = g.p[k];
      rows.insert(rows.end(), row.begin(), row.end());
    }
  }
  int n() const { return static_cast<int>(ex.size()); }
  IntView MEXGEO() { return IntView(ex.data(), n()); }
  IntView MGETYP() { return IntView(typ.data(), n()); }
  RealView TCRGEO() { return RealView(rows.data(), static_cast<std::int64_t>(rows.size())); }
};

Written writeGeometries(const std::vector<Geo>& geos, int iGeoForm = 0) {
  List list(geos);
  const int nge = list.n();
  // The work lists sit between guard words that must stay untouched.
  std::vector<int> scratch(2 * static_cast<std::size_t>(nge) + 2, -77);
  IntView s(scratch.data() + 1, 2 * static_cast<std::int64_t>(nge));
  if (nge > 0) s(1) = iGeoForm;

  plat::resetUnits();
  UnitCapture capture(kQex);
  Written w;
  QWRGEO(nge, kRow, list.MEXGEO(), list.MGETYP(), list.TCRGEO(), s.from(1, nge), s.from(nge + 1, nge),
         kQex, w.status);
  w.lines = splitLines(capture.text());
  EXPECT_EQ(scratch.front(), -77);
  EXPECT_EQ(scratch.back(), -77);
  return w;
}

// The record lines alone (no header lines).
std::vector<std::string> records(const Written& w) {
  std::vector<std::string> out;
  for (const std::string& l : w.lines) {
    if (l.empty() || l[0] != '\'') out.push_back(l);
  }
  return out;
}

const std::string kPipeTitle =
    "'            Geom ID       Do         Thick   (Shear_y   Shear_z      Diam2 )";
const std::string kIhTitle =
    "'            Geom ID     H     T-web    W-top   T-top    W-bot   T-bot Sh_y Sh_z ";
const std::string kBoxTitle = "'            Geom ID     H     T-sid   T-bot   T-top   Width   Sh_y Sh_z ";
const std::string kLTitle = "'            Geom ID     H     T-sid   Width   T-bot   Isymm";
const std::string kStraightTitle =
    "'            Geom ID    Type     B      HoB     Thick AeroOffs YDisNose                       ";
const std::string kShapedTitle =
    "'            Geom ID     Type    B1     dBdL    HoB    Thick    Twist  AeroOffs YDisNose";
const std::string kError = "  *** ERROR IN QWRGEO ***";

// One geometry of each kind, stored against the order of the sections: the
// sections follow the table's order, PLTHICK before LSECTION; type 17 is
// counted and never written, type 7 draws the warning line before anything.
TEST(QWRGEO, SectionsInTheirFixedOrder) {
  const std::vector<Geo> known = {
      {20, 30, {1}},        {19, 29, {1}},          {16, 28, {1}},    {6, 27, {10, 1}},
      {11, 26, {1, 1, 1}},  {5, 25, {.047, .003, .003, .003, .075, .006, .006}},
      {10, 24, {.01}},      {4, 23, {1, 2, 3, 4}},  {3, 22, {.4, .01}}, {2, 21, {.3, .01}},
      {1, 20, {.09, .1, .005}}, {17, 99, {1}},
  };
  const std::vector<std::string> order = {
      " PIPE     ", " IHPROFIL ", " BOX      ", " GENBEAM  ", "          ", "          ",
      " PLTHICK  ", " LSECTION ", " BUOYGEO  ", " WINGPROF ", "          ", " GEOMETRY ",
      " GEOMETRY ", " GEOMETRY "};
  struct Case {
    const char* what;
    bool withType7;
  };
  for (const Case c : {Case{"known kinds only", false}, Case{"a type 7 among them", true}}) {
    SCOPED_TRACE(c.what);
    std::vector<Geo> geos = known;
    if (c.withType7) geos.insert(geos.begin() + 3, Geo{7, 98, {1}});
    const Written w = writeGeometries(geos);
    EXPECT_EQ(w.status, 0);
    ASSERT_FALSE(w.lines.empty());
    EXPECT_EQ(w.lines[0] == "# WARNING from QWRGEO: Geometries missing ! ", c.withType7);
    std::vector<std::string> got;
    for (const std::string& l : records(w)) {
      if (l[0] != '#') got.push_back(l.substr(0, 10));
    }
    EXPECT_EQ(got, order);
    // The IDs in the same order: neither 98 nor 99 is written.
    std::vector<std::string> ids;
    for (const std::string& l : records(w)) {
      if (l[0] != '#' && l.substr(0, 10) != "          ") ids.push_back(l.substr(10, 9));
    }
    EXPECT_EQ(ids, std::vector<std::string>({"       20", "       21", "       22", "       23",
                                             "       24", "       25", "       26", "       27",
                                             "       28", "       29", "       30"}));
  }
}

TEST(QWRGEO, NoGeometriesWriteNothing) {
  const Written w = writeGeometries({});
  EXPECT_TRUE(w.lines.empty());
  EXPECT_EQ(w.status, 0);
}

TEST(QWRGEO, UnknownKindOnlyDrawsTheWarning) {
  const Written w = writeGeometries({{7, 1, {1}}});
  EXPECT_EQ(w.lines, std::vector<std::string>({"# WARNING from QWRGEO: Geometries missing ! "}));
  EXPECT_EQ(w.status, 0);
}

// Pipe forms: plain, shear and extended, each in the normal and in the fine
// number form; the fine form's shear and Diam2 columns end where the normal
// form's do.
TEST(QWRGEO, PipeForms) {
  struct Case {
    const char* what;
    std::vector<double> p;  // Di, Do, Thick, Sy, Sz, Diam2
    int iGeoForm;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"Do .01 is normal", {0, .01, .02}, 0, " PIPE             1       0.010       0.020"},
      {"Do .00999 is fine", {0, .00999, .02}, 0, " PIPE             1       0.00999     0.02000"},
      {"Thick .005 is fine", {.19, .2, .005}, 0, " PIPE             1       0.20000     0.00500"},
      {"iGeoForm 5 is fine", {0, .3, .02}, 5, " PIPE             1       0.30000     0.02000"},
      {"shears 1 and 1 are none", {0, .3, .02, 1, 1}, 0, " PIPE             1       0.300       0.020"},
      {"shears 1 and .8", {0, .3, .02, 1, .8}, 0,
       " PIPE             1       0.300       0.020      1.00      0.80"},
      {"shears 5e-7 and 0 are none", {0, .3, .02, 5e-7, 0}, 0, " PIPE             1       0.300       0.020"},
      {"a shear just above 1e-6", {0, .3, .02, 0, 1.1e-6}, 0,
       " PIPE             1       0.300       0.020      0.00      0.00"},
      {"fine with shears", {0, .3, .02, 1, .8}, 5,
       " PIPE             1       0.30000     0.02000    1.00      0.80"},
      {"Diam2 without shears", {0, .3, .02, 0, 0, .25}, 0,
       " PIPE             1       0.300       0.020      0.00      0.00       0.250"},
      {"fine Diam2", {0, .00999, .02, 1, 1, .5}, 0,
       " PIPE             1       0.00999     0.02000    1.00      1.00     0.50000"},
      {"Diam2 1e-8 is none", {0, .3, .02, 0, 0, 1e-8}, 0, " PIPE             1       0.300       0.020"},
  };
  for (const Case& c : cases) {
    const Written w = writeGeometries({{1, 1, c.p}}, c.iGeoForm);
    ASSERT_EQ(w.lines.size(), 3u) << c.what;
    EXPECT_EQ(w.lines[0], "'") << c.what;
    EXPECT_EQ(w.lines[1], kPipeTitle) << c.what;
    EXPECT_EQ(w.lines[2], c.line) << c.what;
  }
}

// I-profiles and boxes: decimals from the web (side) wall and iGeoForm, and
// the shear and extended forms.
TEST(QWRGEO, IProfileAndBoxForms) {
  struct Case {
    const char* what;
    int type;
    std::vector<double> p;
    int iGeoForm;
    std::string line;
  };
  const std::vector<double> ihMetres = {.3, .0071, .15, .0107, .15, .0107};
  const std::vector<Case> cases = {
      {"IH web 1.0: three decimals", 2, {300, 1.0, 150, 12, 150, 12}, 0,
       " IHPROFIL         1  300.000   1.000  150.000  12.000  150.000  12.000"},
      {"IH web 1.5: one decimal", 2, {300, 1.5, 150, 12, 150, 12}, 0,
       " IHPROFIL         1    300.0     1.5    150.0    12.0    150.0    12.0"},
      {"IH iGeoForm 5: five", 2, {300, 1.5, 150, 12, 150, 12}, 5,
       " IHPROFIL         1300.00000 1.50000150.0000012.00000150.0000012.00000"},
      {"IH metres, iGeoForm 5", 2, ihMetres, 5,
       " IHPROFIL         1  0.30000 0.00710  0.15000 0.01070  0.15000 0.01070"},
      {"IH shears", 2, {.3, .0071, .15, .0107, .15, .0107, .5, .4}, 0,
       " IHPROFIL         1    0.300   0.007    0.150   0.011    0.150   0.011  0.5  0.4"},
      {"IH P12 2e-8, shears 0", 2, {.3, .0071, .15, .0107, .15, .0107, 0, 0, 0, 0, 0, 2e-8, .5, .25}, 0,
       " IHPROFIL         1    0.300   0.007    0.150   0.011    0.150   0.011  0.0  0.0 0 0 0"
       "    0.000   0.500   0.250"},
      {"BOX plain", 3, {.4, .01, .02, .02, .3}, 0,
       " BOX              1    0.400   0.010   0.020   0.020    0.300"},
      {"BOX shears", 3, {.4, .01, .02, .02, .3, 1, .8}, 0,
       " BOX              1    0.400   0.010   0.020   0.020    0.300  1.0  0.8"},
      {"BOX shears 1 and 1", 3, {.4, .01, .02, .02, .3, 1, 1}, 0,
       " BOX              1    0.400   0.010   0.020   0.020    0.300"},
      {"BOX extended", 3, {.4, .01, .02, .02, .3, 0, 0, 0, 0, .1, .2}, 0,
       " BOX              1    0.400   0.010   0.020   0.020    0.300  0.0  0.0   0 0    0.100   0.200"},
      {"BOX side wall 2: one decimal", 3, {400, 2, 20, 20, 300}, 0,
       " BOX              1    400.0     2.0    20.0    20.0    300.0"},
      {"BOX iGeoForm 5", 3, {.4, .01, .02, .02, .3}, 5,
       " BOX              1  0.40000 0.01000 0.02000 0.02000  0.30000"},
  };
  for (const Case& c : cases) {
    const Written w = writeGeometries({{c.type, 1, c.p}}, c.iGeoForm);
    ASSERT_EQ(w.lines.size(), 3u) << c.what;
    EXPECT_EQ(w.lines[1], c.type == 2 ? kIhTitle : kBoxTitle) << c.what;
    EXPECT_EQ(w.lines[2], c.line) << c.what;
  }
}

TEST(QWRGEO, GeneralSectionOnThreeLines) {
  const Written w = writeGeometries({{4, 94001, {1e-2, 2e-5, 3e-4, 4e-4, 99, 6e-5, 7e-3, 8e-3, 9e-3, 1.5e-2, 11}}});
  EXPECT_EQ(w.lines, std::vector<std::string>({
                         "'",
                         "'            Geom ID     ",
                         " GENBEAM      94001    1.00000E-02    2.00000E-05    3.00000E-04    4.00000E-04",
                         "                       6.00000E-05    7.00000E-03    8.00000E-03    9.00000E-03",
                         "                       1.50000E-02",
                     }));
}

TEST(QWRGEO, PlateThickness) {
  struct Case {
    int iGeoForm;
    std::string line;
  };
  for (const Case& c : {Case{0, " PLTHICK     100001     0.010"}, Case{5, " PLTHICK     100001   0.01000"}}) {
    const Written w = writeGeometries({{10, 100001, {.01}}}, c.iGeoForm);
    EXPECT_EQ(w.lines, std::vector<std::string>({"'", "'            Geom ID     Thick", c.line}));
  }
}

// Angles: legs 75 and 50 mm with a 6 mm wall are stored as b - t/2, t/2,
// t/2, t/2, a, t, t; every field of the metre form keeps millimetres, the
// height included.  Isymm follows when P2 > P1.
TEST(QWRGEO, AngleForms) {
  struct Case {
    const char* what;
    std::vector<double> p;
    int iGeoForm;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"metres", {.047, .003, .003, .003, .075, .006, .006}, 0,
       " LSECTION         1    0.075   0.006   0.050   0.006"},
      {"metres, iGeoForm 5 changes nothing", {.047, .003, .003, .003, .075, .006, .006}, 5,
       " LSECTION         1    0.075   0.006   0.050   0.006"},
      {"millimetres", {47, 3, 3, 3, 75, 6, 6}, 0, " LSECTION         1     75.0     6.0    50.0     6.0"},
      {"Isymm", {.002, .003, .003, .003, .075, .006, .006}, 0,
       " LSECTION         1    0.075   0.006   0.005   0.006     1"},
      {"equal halves: no Isymm", {.003, .003, .003, .003, .075, .006, .006}, 0,
       " LSECTION         1    0.075   0.006   0.006   0.006"},
  };
  for (const Case& c : cases) {
    const Written w = writeGeometries({{5, 1, c.p}}, c.iGeoForm);
    ASSERT_EQ(w.lines.size(), 3u) << c.what;
    EXPECT_EQ(w.lines[1], kLTitle) << c.what;
    EXPECT_EQ(w.lines[2], c.line) << c.what;
  }
}

// The kind is the nearest integer of P1: 0.5 is a sphere, 1.5 kind 2 (none).
TEST(QWRGEO, BuoyancyKinds) {
  const Written w = writeGeometries({{11, 1, {1, 2.5, 3}},
                                     {11, 2, {4, 12, 7.5}},
                                     {11, 3, {2, 1, 1}},
                                     {11, 4, {0.5, 1, 1}},
                                     {11, 5, {1.5, 1, 1}}});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.lines, std::vector<std::string>({
                         "'",
                         "'            Geom ID     Type      Diam or Depth  Model ",
                         " BUOYGEO          1     Sphere        2.500         3",
                         " BUOYGEO          2     Pontoon      12.000         8",
                         " BUOYGEO          4     Sphere        1.000         1",
                     }));
  const Written kind2 = writeGeometries({{11, 1, {2, 1, 1}}});
  EXPECT_EQ(kind2.lines, std::vector<std::string>(
                             {"'", "'            Geom ID     Type      Diam or Depth  Model "}));
}

// Two wing profiles, Shaped (ID 1) stored after Straight (ID 2): each record
// has its own header, and every profile its tail line from word NP on
// (NP+4 left out).
TEST(QWRGEO, WingProfilesShapedThenStraight) {
  std::vector<double> shaped = {10, 2, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};
  std::vector<double> straight = {10, 1, 2.1, 2.2, 2.3, 2.4, 2.5};
  for (int k = 10; k <= 19; ++k) {
    shaped.resize(20, 0.0);
    straight.resize(20, 0.0);
    shaped[static_cast<std::size_t>(k - 1)] = k;
    straight[static_cast<std::size_t>(k - 1)] = 100 + k;
  }
  const Written w = writeGeometries({{6, 2, straight}, {6, 1, shaped}});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.lines, std::vector<std::string>({
                         "'",
                         kShapedTitle,
                         " WINGPROF         1 Shaped      1.100   1.200   1.300   1.400   1.500   1.600   1.700",
                         "          1.000E+01 1.100E+01 1.200E+01 1.300E+01 1.500E+01 1.600E+01 1.700E+01"
                         " 1.800E+01 1.900E+01",
                         "'",
                         kStraightTitle,
                         " WINGPROF         2 Straight    2.100   2.200   2.300   2.400   2.500",
                         "          1.100E+02 1.110E+02 1.120E+02 1.130E+02 1.150E+02 1.160E+02 1.170E+02"
                         " 1.180E+02 1.190E+02",
                     }));
}

// A tail start outside 1..11 reads the words beyond the row as 0; a kind
// other than 1 and 2 writes the tail line alone.
TEST(QWRGEO, WingTailStartOutsideTheRow) {
  struct Case {
    const char* what;
    double np;
    double kind;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"start 11: the last word of the row", 11, 1,
       "          1.100E+01 1.200E+01 1.300E+01 1.400E+01 1.600E+01 1.700E+01 1.800E+01 1.900E+01 2.000E+01"},
      {"start 12: one word beyond", 12, 1,
       "          1.200E+01 1.300E+01 1.400E+01 1.500E+01 1.700E+01 1.800E+01 1.900E+01 2.000E+01 0.000E+00"},
      {"start 0: the word before the row", 0, 1,
       "          0.000E+00 0.000E+00 1.000E+00 3.000E+00 5.000E+00 6.000E+00 7.000E+00 8.000E+00 9.000E+00"},
      {"start 30: nothing of the row", 30, 1,
       "          0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00"},
      {"start beyond every integer", 1e30, 1,
       "          0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00"},
  };
  for (const Case& c : cases) {
    std::vector<double> p(20);
    for (int k = 1; k <= 20; ++k) p[static_cast<std::size_t>(k - 1)] = k;
    p[0] = c.np;
    p[1] = c.kind;
    const Written w = writeGeometries({{6, 1, p}});
    ASSERT_EQ(w.lines.size(), 4u) << c.what;
    EXPECT_EQ(w.lines[1], kStraightTitle) << c.what;
    EXPECT_EQ(w.lines[3], c.tail) << c.what;
  }
  std::vector<double> p(20, 1.0);
  p[1] = 3;
  const Written other = writeGeometries({{6, 1, p}});
  EXPECT_EQ(other.lines, std::vector<std::string>({"          1.000E+00 3.000E+00 1.000E+00 1.000E+00"
                                                   " 1.000E+00 1.000E+00 1.000E+00 1.000E+00 1.000E+00"}));
}

// Vessels, and tanks of both kinds in one section by ID; a bare tank ends
// after its shape number.
TEST(QWRGEO, VesselAndTanks) {
  const Written w = writeGeometries({{19, 5, {2}}, {16, 8, {3, 10, 4, 5}}, {20, 3, {1, 10, 5, 2.5}}});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.lines, std::vector<std::string>({
                         "'",
                         "'            Geom ID    Type     Number   Length  Width   Height ",
                         " GEOMETRY         8    Vessel       3     10.000   4.000   5.000",
                         "'",
                         "'            Geom ID     Type      ShapeNo  ",
                         " GEOMETRY         3    TankVert        1      10.0       5.0       2.5",
                         " GEOMETRY         5    TankHoriz       2",
                     }));
}

// Write order and its empty places: the sorted sections PIPE and PLTHICK
// pass over an empty slot (a repeated ID, ID 0); GENBEAM and every ranked
// section stop there, after the records before it.  A repeated ID always
// takes the row of the first geometry with that ID.
TEST(QWRGEO, WriteOrderAndItsErrorExit) {
  struct Case {
    const char* what;
    std::vector<Geo> geos;
    std::vector<std::string> records;  // record lines, "E" for the error line
    int status;
  };
  const std::vector<Case> cases = {
      {"pipes positive then negative",
       {{1, -2, {0, .2, .02}}, {1, 7, {0, .7, .02}}, {1, -9, {0, .9, .02}}, {1, 3, {0, .3, .02}}},
       {" PIPE             3       0.300       0.020", " PIPE             7       0.700       0.020",
        " PIPE            -2       0.200       0.020", " PIPE            -9       0.900       0.020"},
       0},
      {"pipe repeated and 0 passed over",
       {{1, 4, {0, .4, .02}}, {1, 0, {0, .5, .02}}, {1, 4, {0, .6, .02}}, {10, 1, {.01}}},
       {" PIPE             4       0.400       0.020", " PLTHICK          1     0.010"},
       0},
      {"plate repeated passed over",
       {{10, 6, {.01}}, {10, 6, {.02}}, {10, 5, {.03}}},
       {" PLTHICK          5     0.030", " PLTHICK          6     0.010"},
       0},
      {"general repeated stops",
       {{1, 1, {0, .1, .02}}, {4, 4, {1}}, {4, 4, {2}}, {10, 9, {.01}}},
       {" PIPE             1       0.100       0.020", " GENBEAM          4    1.00000E+00    0.00000E+00"
        "    0.00000E+00    0.00000E+00", "                       0.00000E+00    0.00000E+00    0.00000E+00"
        "    0.00000E+00", "                       0.00000E+00", "", kError},
       -1},
      {"I-profile repeated stops after the earlier records",
       {{1, 1, {0, .1, .02}}, {2, 7, {.7, .01}}, {2, 5, {.5, .01}}, {2, 7, {.8, .01}}, {10, 9, {.01}}},
       {" PIPE             1       0.100       0.020",
        " IHPROFIL         5    0.500   0.010    0.000   0.000    0.000   0.000",
        " IHPROFIL         7    0.700   0.010    0.000   0.000    0.000   0.000", "", kError},
       -1},
      {"angle ID 0 stops", {{5, 0, {1}}, {5, 3, {1}}},
       {" LSECTION         3    0.000   0.000   1.000   0.000", "", kError}, -1},
      {"tank repeated across both kinds stops", {{19, 3, {1}}, {20, 3, {2}}},
       {" GEOMETRY         3    TankHoriz       1", "", kError}, -1},
  };
  for (const Case& c : cases) {
    const Written w = writeGeometries(c.geos);
    EXPECT_EQ(w.status, c.status) << c.what;
    EXPECT_EQ(records(w), c.records) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(w.lines.back(), kError) << c.what;
    }
  }
}

// An ID shared by geometries of two kinds: each section writes its own
// record, with the row of the first geometry that carries the ID.
TEST(QWRGEO, SharedIdTakesTheFirstRow) {
  const Written w = writeGeometries({{1, 5, {0, .3, .02}}, {10, 5, {.01}}});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(records(w), std::vector<std::string>({" PIPE             5       0.300       0.020",
                                                  " PLTHICK          5     0.000"}));
}

// A value too wide for its field fills it with asterisks, the ID too.
TEST(QWRGEO, TooWideFieldsFillWithAsterisks) {
  const Written w = writeGeometries({{10, 1234567890, {123456789.0}}, {16, 2, {1e12, 1, 1, 1}}});
  EXPECT_EQ(records(w), std::vector<std::string>({" PLTHICK  *******************", " GEOMETRY         2    Vessel"
                                                  "********      1.000   1.000   1.000"}));
}

// ---------------------------------------------------------------------------
// Blade elements.

struct Elm {
  int type;
  int id;
  int geo;  // internal geometry number, 0 none
};

std::vector<std::string> writeBlades(const std::vector<Elm>& elms, const std::vector<Geo>& geos) {
  List list(geos);
  std::vector<int> ex, typ, geo;
  for (const Elm& e : elms) {
    ex.push_back(e.id);
    typ.push_back(e.type);
    geo.push_back(e.geo);
  }
  const int nel = static_cast<int>(elms.size());
  plat::resetUnits();
  UnitCapture capture(kQex);
  qwrbladelm(nel, IntView(ex.data(), nel), IntView(typ.data(), nel), IntView(geo.data(), nel), list.n(), kRow,
             list.MGETYP(), list.TCRGEO(), kQex);
  return splitLines(capture.text());
}

// Members on wing profiles, in stored order; a member without geometry, on
// another kind of geometry or outside the list, and a plate on a wing
// profile, are passed over.
TEST(QwrBladElm, MembersOnWingProfilesInStoredOrder) {
  std::vector<double> wing(20, 0.0);
  wing[1] = 2;
  for (int k = 10; k <= 16; ++k) wing[static_cast<std::size_t>(k - 1)] = k / 4.0;
  wing[12] = 2.5;  // P13, iBlade: 3
  const std::vector<Geo> geos = {{6, 61, wing}, {1, 62, {0, .3, .02}}};
  const std::vector<std::string> lines = writeBlades(
      {{15, 101, 1}, {15, 102, 2}, {24, 103, 1}, {15, 104, 0}, {15, 50, 1}, {15, 105, 3}, {-15, 106, 1}}, geos);
  const std::string rec = "     3    2.500    2.750    3.000    3.500    3.750    4.000";
  EXPECT_EQ(lines, std::vector<std::string>({
                       "'",
                       "'            Elem ID iBlade Radius   R_Elem   XiMean   Twist   PA_to_AC  StruOffZ",
                       " BLADELEM       101" + rec,
                       " BLADELEM        50" + rec,
                   }));
  EXPECT_EQ(lines[2].size(), 79u);
}

TEST(QwrBladElm, NoBladeElementWritesNothing) {
  EXPECT_TRUE(writeBlades({{15, 1, 1}, {15, 2, 0}}, {{1, 1, {0, .3, .02}}}).empty());
  EXPECT_TRUE(writeBlades({}, {}).empty());
}

}  // namespace
}  // namespace kelvorn
