// The material reader: the block with its units and word values, the
// MATERIAL lines, the merge into materials, the echo, the warnings and the
// failures.
#include "staad/mat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "staad/elem.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/str.h"
#include "tests/e2e/harness.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;

// Four joints, members 1 to 3 and a plate 10.
const std::string kModel =
    "STAAD SPACE\nmaterials\n* line 3\nJOINT COORDINATES\n1 0 0 0; 2 1 0 0; 3 2 0 0; 4 2 1 0\n"
    "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\nELEMENT INCIDENCES SHELL\n10 1 2 3 4\n";

struct Material {
  int id;
  int type;
  std::vector<double> values;  // M1..M5
};

// The joint, element and material readers over kModel followed by TEXT.
struct Materials {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  int ierr = 0;

  explicit Materials(const std::string& text)
      : files(kModel + testing_staad::propertyBlock({1, 2, 3, 10}) + text + "FINISH\n") {
    int e = 0;
    store.bookGeometryList();
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_NODE(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_Elem(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, e);
    EXPECT_EQ(e, 0);
    files.log();  // the element reader writes nothing to the log
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_MAT(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }
  std::vector<int> melmat() {
    std::vector<int> v;
    for (int k = 1; k <= 4; ++k) v.push_back(store.ints(arr::MELMAT)(k));
    return v;
  }
  std::vector<Material> materials() {
    std::vector<Material> out;
    const int nma = store.control(ctl::NMA);
    EXPECT_EQ(store.control(ctl::MXMAPR), 58);
    for (int m = 1; m <= nma; ++m) {
      Material mat{store.ints(arr::MEXMAT)(m), store.ints(arr::MATYP)(m), {}};
      const RealView row = store.reals(arr::TMAPA).from(58 * (m - 1) + 1, 58);
      for (int k = 1; k <= 5; ++k) mat.values.push_back(row(k));
      for (int k = 6; k <= 58; ++k) EXPECT_EQ(row(k), 0.0);
      out.push_back(mat);
    }
    return out;
  }
};

const std::string kSteelConcrete =
    "DEFINE MATERIAL START\nISOTROPIC CONCRETE\nE 2.17185e+007\nPOISSON 0.17\nDENSITY 23.5616\n"
    "ALPHA 1e-005\nDAMP 0.05\nISOTROPIC STEEL\nE 2.05e+008\nPOISSON 0.3\nDENSITY 76.8195\n"
    "ALPHA 1.2e-005\nCDAMP 0.03\nEND DEFINE MATERIAL\n";

// Materials are numbered by their first element, whatever the order of the
// block; each carries the internal number of that element as its ID.
TEST(Materials, NumberedByTheirFirstElement) {
  struct Case {
    const char* lines;
    std::vector<int> melmat;
    std::vector<double> firstE;  // E of materials 1 and 2
  };
  const double steel = 2.05e8 * 1000.0, concrete = 2.17185e7 * 1000.0;
  const Case cases[] = {
      {"MATERIAL CONCRETE MEMB 1 10\nMATERIAL STEEL MEMB 2 3\n", {1, 2, 2, 1}, {concrete, steel}},
      {"MATERIAL STEEL MEMB 1 10\nMATERIAL CONCRETE MEMB 2 3\n", {1, 2, 2, 1}, {steel, concrete}},
  };
  for (const Case& c : cases) {
    Materials run("UNIT METER KN\n" + kSteelConcrete + "CONSTANTS\n" + c.lines);
    EXPECT_EQ(run.ierr, 0);
    EXPECT_EQ(run.melmat(), c.melmat);
    const std::vector<Material> mats = run.materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0].id, 1);
    EXPECT_EQ(mats[1].id, 2);
    EXPECT_EQ(mats[0].type, 1);
    EXPECT_DOUBLE_EQ(mats[0].values[0], c.firstE[0]);
    EXPECT_DOUBLE_EQ(mats[1].values[0], c.firstE[1]);
  }
}

// Values in SI from the units in force, a weight density as a mass density
// (to a few units in the last place: the reader builds a number from its
// digits and its power of ten).
TEST(Materials, UnitsAndWordValues) {
  struct Case {
    const char* lines;
    std::vector<double> row;
  };
  const Case cases[] = {
      {"UNIT METER KN\nE 2.05e8\nDENSITY 76.8195\n",
       {2.05e8 * 1000.0, 0, 355e6, (1000.0 / 9.81) * 76.8195, 0}},
      {"UNIT CM KG\nE 2.1e6\nDENSITY 0.00785\n",
       {(2.1e6 * 9.81) / (0.01 * 0.01), 0, 355e6, (9.81 / 9.81) * 0.00785 / (0.01 * 0.01 * 0.01), 0}},
      {"UNIT MMS NEWTON\nE 210000\nDENSITY 7.7e-5\nALPHA 1.2e-5\n",
       {210000.0 / (0.001 * 0.001), 0, 355e6, (1.0 / 9.81) * 7.7e-5 / (0.001 * 0.001 * 0.001), 1.2e-5}},
      {"POISSON STEEL\nDENSITY STEEL\nE STEEL\nALPHA STEEL\n",
       {2.1e11, 0.30000001192092896, 355e6, 7850, 1.4000000192027073e-05}},
      {"POISSON CONCRETE\nDENSITY CONCRETE\nE CONCRETE\nALPHA CONCRETE\n",
       {2.1e11, 0.28999999165534973, 355e6, 1.0, 1.4000000192027073e-05}},
      // Any name stands for a value, as do names in DAMP and G, which are
      // dropped.
      {"E S-355\nPOISSON _C30\nDAMP STEEL\nG CONCRETE\n",
       {2.1e11, 0.28999999165534973, 355e6, 0, 0}},
      // Words that are not listed, G, DAMP and CDAMP give nothing; FY is
      // the yield.
      {"E 5\nG 7\nTYPE STEEL\nSTRENGTH FY 2.5e8\nDAMP 0.1\nCDAMP 0.2\n", {5, 0, 2.5e8, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Materials run(std::string("DEFINE MATERIAL START\nISOTROPIC A\n") + c.lines +
                  "END DEFINE MATERIAL\nCONSTANTS\nMATERIAL A ALL\n");
    EXPECT_EQ(run.ierr, 0);
    const std::vector<Material> mats = run.materials();
    ASSERT_EQ(mats.size(), 1u);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(mats[0].values[k], c.row[k]) << k;
  }
}

// A value line whose value is missing or does not read as a number (a
// letter O for a zero, an expression that does not evaluate) is refused,
// naming the token and the line; a name stays a name (see above).
TEST(Materials, ValuesThatDoNotReadAreRefused) {
  struct Case {
    const char* line;
    const char* detail;
  };
  const Case cases[] = {
      {"E", "   A number is missing"},
      {"POISSON; DENSITY 1", "   A number is missing"},
      {"DAMP", "   A number is missing"},
      {"G", "   A number is missing"},
      {"E 2.O5E8", "   Not a number: 2.O5E8"},
      {"POISSON O.3", "   Not a number: O.3"},
      {"DENSITY 7.85E3*", "   Not a number: 7.85E3*"},
      {"ALPHA SQRT(4", "   Not a number: SQRT(4"},
      {"CDAMP 0,05", "   Not a number: 0,05"},
      {"G 8O", "   Not a number: 8O"},
      {"E 12345678901234567890.O", "   Not a number: 12345678901234567890.O"},
      {"STRENGTH FY", "   A number is missing"},
      {"STRENGTH FU 4 FY 25O000", "   Not a number: 25O000"},
      {"STRENGTH FY FU 4", "   Not a number: FU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Materials run(std::string("DEFINE MATERIAL START\nISOTROPIC A\nPOISSON 0.25\n") + c.line +
                  "\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL A ALL\n");
    EXPECT_EQ(run.ierr, -1);
    EXPECT_EQ(run.files.log(), std::string("\n  *** ERROR IN STAD_MAT\n") + c.detail +
                                   "\n   At line     16 of the STAAD file\n");
  }
}

// A later material inherits what it does not give; equal rows under two
// names become one material.
TEST(Materials, InheritanceAndEqualRowsMerged) {
  Materials run(
      "DEFINE MATERIAL START\nISOTROPIC A\nE 10\nPOISSON 0.2\nDENSITY 9.81\nALPHA 3\n"
      "ISOTROPIC B\nE 20\nISOTROPIC C\nEND\nCONSTANTS\nMATERIAL A MEMB 1\nMATERIAL B MEMB 2\n"
      "MATERIAL C MEMB 3 10\n");
  EXPECT_EQ(run.ierr, 0);
  const std::vector<Material> mats = run.materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0].values, (std::vector<double>{10, 0.2, 355e6, 1, 3}));
  EXPECT_EQ(mats[1].values, (std::vector<double>{20, 0.2, 355e6, 1, 3}));
  EXPECT_EQ(run.melmat(), (std::vector<int>{1, 2, 2, 2}));
}

// The yield is the FY of a STRENGTH line, wherever it stands on the line,
// in SI by the units in force at that line; a material without one has
// 355e6 and does not inherit the yield of the material before it, though
// it inherits E.  Materials A, B go to elements 1 and 2 to 3.
TEST(Materials, YieldIsTheMaterialsOwnFy) {
  struct Case {
    const char* block;
    std::vector<double> yields;  // of materials A and B
  };
  const double kgPerCm2 = 9.81 / (0.01 * 0.01);
  const Case cases[] = {
      {"UNIT METER KN\nISOTROPIC A\nSTRENGTH FY 450000 FU 650000 RY 1.5 RT 1.2\n"
       "ISOTROPIC B\nSTRENGTH FY 210000\n",
       {450e6, 210e6}},
      {"UNIT CM KG\nISOTROPIC A\nSTRENGTH FY 3515\nISOTROPIC B\nSTRENGTH FU 4220 RY 1.6 FY 2460\n",
       {3515 * kgPerCm2, 2460 * kgPerCm2}},
      {"ISOTROPIC A\nUNIT METER KN\nSTRENGTH FY 250000\nUNIT MMS NEWTON\nISOTROPIC B\n"
       "STRENGTH FY 345\n",
       {250e6, 345e6}},
      {"UNIT METER KN\nISOTROPIC A\nSTRENGTH FY 450000\nISOTROPIC B\nE 20\n", {450e6, 355e6}},
      {"ISOTROPIC A\nSTRENGTH RY 1.5 RT 1.2\nISOTROPIC B\nE 8\nSTRENGTH FCU 27579\n", {355e6, 355e6}},
      // A later FY of the same material is the one it keeps.
      {"ISOTROPIC A\nSTRENGTH FY 1E8\nSTRENGTH FY 2E8\nISOTROPIC B\nE 3\n", {2e8, 355e6}},
      // A further DEFINE MATERIAL line clears the yield with the values.
      {"ISOTROPIC A\nSTRENGTH FY 1E8\nDEFINE MATERIAL\nSTRENGTH FY 3E8\nE 1\nDEFINE MATERIAL\n"
       "ISOTROPIC B\n",
       {1e8, 355e6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    Materials run(std::string("DEFINE MATERIAL START\nE 7\n") + c.block +
                  "END DEFINE MATERIAL\nCONSTANTS\nMATERIAL A MEMB 1\nMATERIAL B MEMB 2 3 10\n");
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    const std::vector<Material> mats = run.materials();
    std::vector<double> yields;
    for (const Material& m : mats) yields.push_back(m.values[2]);
    ASSERT_EQ(yields.size(), 2u);
    EXPECT_DOUBLE_EQ(yields[0], c.yields[0]);
    EXPECT_DOUBLE_EQ(yields[1], c.yields[1]);
  }
}

// Materials that differ by their yield alone are two materials; the echo
// shows each one's own yield.
TEST(Materials, YieldAloneMakesTwoMaterials) {
  Materials run(
      "UNIT METER KN\nDEFINE MATERIAL START\nISOTROPIC S355\nE 2.05E8\nSTRENGTH FY 355000\n"
      "ISOTROPIC S450\nSTRENGTH FY 450000\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL S355 MEMB 1 10\n"
      "MATERIAL S450 MEMB 2 3\n");
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(run.melmat(), (std::vector<int>{1, 2, 2, 1}));
  const std::vector<Material> mats = run.materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0].values[0], mats[1].values[0]);
  EXPECT_DOUBLE_EQ(mats[0].values[2], 355e6);
  EXPECT_DOUBLE_EQ(mats[1].values[2], 450e6);
  const std::string log = run.files.log();
  EXPECT_NE(log.find("\n Material     :S355              1\n EMod         :   2.050E+11\n"
                     " Poiss        :   0.000E+00\n Yield        :   3.550E+08\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\n Material     :S450              2\n EMod         :   2.050E+11\n"
                     " Poiss        :   0.000E+00\n Yield        :   4.500E+08\n"),
            std::string::npos)
      << log;
}

// What the block gives and the reader does not convert is told with its
// line: the values of a STRENGTH line other than FY, and the lines it
// passes over.  DAMP and CDAMP are read and dropped without a word, and
// after an END that closed no material the lines read on are no block
// lines.  The line in question is line 15.
TEST(Materials, WhatTheBlockDoesNotConvertIsTold) {
  struct Case {
    const char* line;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"STRENGTH FY 2.5E8 FU 4.1E8 RY 1.5 RT 1.2",
       " *** Warning:  STRENGTH FU RY RT not converted: only FY, the yield, is read"},
      {"STRENGTH FCU 27579", " *** Warning:  STRENGTH FCU not converted: only FY, the yield, is read"},
      {"STRENGTH FY 2.5E8", ""},
      {"TYPE STEEL", " *** Warning:  DEFINE MATERIAL TYPE is not read"},
      {"G 7.9E7", " *** Warning:  DEFINE MATERIAL G is not read"},
      {"EE 2.05E8", " *** Warning:  DEFINE MATERIAL EE is not read"},
      {"ORTHOTROPIC WOOD", " *** Warning:  DEFINE MATERIAL ORTHOTROPIC is not read"},
      {"2.05E8 0.3", " *** Warning:  a DEFINE MATERIAL line that begins with a number is not read"},
      {"DAMP 0.03", ""},
      {"CDAMP 0.03", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Materials run(std::string("DEFINE MATERIAL START\nISOTROPIC A\n") + c.line +
                  "\nEND DEFINE MATERIAL\nCONSTANTS\nMATERIAL A ALL\n");
    EXPECT_EQ(run.ierr, 0);
    const std::string log = run.files.log();
    const std::string told =
        std::string(c.warning) + "\n   At line     15 of the STAAD file\n\n Material     :A";
    if (*c.warning != '\0') {
      EXPECT_EQ(log.find(" *** Warning:"), log.find(told)) << log;
    } else {
      EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    }
  }
  // An empty block reads on past its END, over lines of no block.
  Materials empty(
      "DEFINE MATERIAL START\nEND DEFINE MATERIAL\nTYPE STEEL\nG 7\n2 3\nISOTROPIC A\nTYPE X\nEND\n"
      "CONSTANTS\nMATERIAL A ALL\n");
  EXPECT_EQ(empty.ierr, 0);
  EXPECT_EQ(empty.files.log().find(" *** Warning:  DEFINE MATERIAL TYPE is not read\n"
                                   "   At line     19 of the STAAD file\n\n Material     :A"),
            0u)
      << empty.files.log();
}

TEST(Materials, EchoOfTheDefinedMaterials) {
  Materials run("UNIT METER KN\n" + kSteelConcrete + "CONSTANTS\nMATERIAL STEEL ALL\n");
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(run.files.log(),
            "\n Material     :CONCRETE          1\n EMod         :   2.172E+10\n"
            " Poiss        :   1.700E-01\n Yield        :   3.550E+08\n"
            " Density      :   2.402E+03\n ThermX       :   1.000E-05\n"
            "\n Material     :STEEL             2\n EMod         :   2.050E+11\n"
            " Poiss        :   3.000E-01\n Yield        :   3.550E+08\n"
            " Density      :   7.831E+03\n ThermX       :   1.200E-05\n");
}

// Elements that no MATERIAL line reaches form one more material of zeros
// with the yield 2e8, numbered by their first element; the log says so.
TEST(Materials, ElementsWithoutMaterial) {
  struct Case {
    const char* lines;
    std::vector<int> melmat;
    std::vector<int> ids;
    std::string log;
  };
  const std::string steel = "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 7\nEND\n";
  const std::string echo =
      "\n Material     :STEEL             1\n EMod         :   7.000E+00\n"
      " Poiss        :   0.000E+00\n Yield        :   3.550E+08\n"
      " Density      :   0.000E+00\n ThermX       :   0.000E+00\n";
  const Case cases[] = {
      {"CONSTANTS\nMATERIAL XYZ ALL\n", {1, 1, 1, 1}, {1},
       echo + "\n  *** Warning: Material not defined :  XYZ             \n"
              "\n  *** Warning:       4 elements without material, first:         1\n"},
      {"CONSTANTS\nMATERIAL STEEL MEMB 1 10\nMATERIAL XYZ MEMB 3\n", {1, 2, 2, 1}, {1, 2},
       echo + "\n  *** Warning: Material not defined :  XYZ             \n"
              "\n  *** Warning:       2 elements without material, first:         2\n"},
      // Without CONSTANTS no MATERIAL line counts.
      {"MATERIAL STEEL ALL\n", {1, 1, 1, 1}, {1},
       echo + "\n  *** Warning:       4 elements without material, first:         1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Materials run(steel + c.lines);
    EXPECT_EQ(run.ierr, 0);
    EXPECT_EQ(run.melmat(), c.melmat);
    std::vector<int> ids;
    for (const Material& m : run.materials()) ids.push_back(m.id);
    EXPECT_EQ(ids, c.ids);
    const Material none = run.materials().back();
    EXPECT_EQ(none.values, (std::vector<double>{0, 0, 2e8, 0, 0}));
    EXPECT_EQ(run.files.log(), c.log);
  }
}

// Every MATERIAL line to the end of the file counts, a later one over an
// earlier one.
TEST(Materials, LinesAfterLoadingStillApply) {
  Materials run(
      "DEFINE MATERIAL START\nISOTROPIC A\nE 1\nISOTROPIC B\nE 2\nEND\nCONSTANTS\nMATERIAL A ALL\n"
      "LOADING 1 DEAD\nSELFWEIGHT Y -1\nMATERIAL B MEMB 2 TO 3\n");
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(run.melmat(), (std::vector<int>{1, 2, 2, 1}));
  EXPECT_EQ(run.materials()[1].values[0], 2.0);
}

// The block's state: a further DEFINE MATERIAL line stores the open
// material and clears the values, the end of the file stores it too, and
// END with nothing open reads on.
TEST(Materials, BlockStateAcrossLines) {
  struct Case {
    const char* block;
    std::vector<std::vector<double>> rows;  // materials A, B by elements 1, 2
  };
  const Case cases[] = {
      {"DEFINE MATERIAL START\nISOTROPIC A\nE 1\nPOISSON 0.1\nDEFINE MATERIAL\nISOTROPIC B\nE 2\nEND\n",
       {{1, 0.1, 355e6, 0, 0}, {2, 0, 355e6, 0, 0}}},
      {"DEFINE MATERIAL START\nEND\nISOTROPIC A\nE 1\nISOTROPIC B\nE 2\nEND\n",
       {{1, 0, 355e6, 0, 0}, {2, 0, 355e6, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    Materials run(std::string(c.block) + "CONSTANTS\nMATERIAL A MEMB 1 10\nMATERIAL B MEMB 2 3\n");
    EXPECT_EQ(run.ierr, 0);
    const std::vector<Material> mats = run.materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0].values, c.rows[0]);
    EXPECT_EQ(mats[1].values, c.rows[1]);
  }
  // A block that the file ends: its open material is stored.  The MATERIAL
  // lines stand before it; they follow CONSTANTS.
  Materials atEnd("CONSTANTS\nMATERIAL A ALL\nDEFINE MATERIAL START\nISOTROPIC A\nE 3\n");
  EXPECT_EQ(atEnd.ierr, 0);
  ASSERT_EQ(atEnd.materials().size(), 1u);
  EXPECT_EQ(atEnd.materials()[0].values, (std::vector<double>{3, 0, 355e6, 0, 0}));
}

TEST(Materials, Failures) {
  const std::string head = "\n  *** ERROR IN STAD_MAT\n\n";
  const std::string defs = "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 1\nEND\nCONSTANTS\n";
  struct Case {
    std::string text;
    std::string logTail;
  };
  std::string many = "DEFINE MATERIAL START\n";
  for (int k = 1; k <= 1797; ++k) many += "ISOTROPIC M" + std::to_string(k) + "\n";
  // The block starts on line 13; a MATERIAL line after DEFS is line 18.
  const auto at = [](int line) {
    char s[48];
    std::snprintf(s, sizeof s, "   At line %6d of the STAAD file\n", line);
    return std::string(s);
  };
  const std::string groups = "START GROUP DEFINITION\nMEMBER\n_NONE ALL\nEND GROUP DEFINITION\n";
  const std::string noList = "\n  *** No Member/Elem list on the MATERIAL line\n";
  const Case cases[] = {
      {defs + "MATERIAL STEEL MEMB 2 99\n",
       head + "\n  *** Illegal Member/Elem ID :        99\n" + at(18)},
      // An undefined material's list is still checked.
      {defs + "MATERIAL XYZ MEMB 99\n",
       "\n  *** Warning: Material not defined :  XYZ             \n" + head +
           "\n  *** Illegal Member/Elem ID :        99\n" + at(18)},
      {defs + "MATERIAL STEEL MEMB X\n",
       "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     :          1\n" +
           head + at(18)},
      {"DEFINE MATERIAL START\nISOTROPIC STEEL\nISOTROPIC STEEL\n",
       head + "\n  *** Doubly defined Material ID :  STEEL           \n" + at(15)},
      {"DEFINE MATERIAL START\nISOTROPIC isttyp\n",
       head + "\n  *** Reserved Material ID :  ISTTYP          \n" + at(14)},
      {"DEFINE MATERIAL START\nISOTROPIC\n",
       head + "\n  *** Material name missing on the ISOTROPIC line\n" + at(14)},
      {many, head + "\n  *** More materials than the name record holds:      1796\n" + at(1810)},
      {defs + "MATERIAL STEEL MEMB\n", head + noList + at(18)},
      {defs + "MATERIAL STEEL\n", head + noList + at(18)},
      {groups + defs + "MATERIAL STEEL MEMB _NONE\n",
       head + "\n  *** Group without members (defined with ALL) :  _NONE\n" + at(22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    Materials run(c.text);
    EXPECT_EQ(run.ierr, -1);
    const std::string log = run.files.log();
    ASSERT_GE(log.size(), c.logTail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - c.logTail.size()), c.logTail);
  }
}

// A ";" ends a record wherever it stands: each record is read as a line of
// its own, the header lines' records and UNIT records included.
TEST(Materials, EachRecordIsALineOfItsOwn) {
  struct Case {
    const char* text;
    std::vector<int> melmat;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"DEFINE MATERIAL START\nISOTROPIC A; E 5; POISSON 0.2\nISOTROPIC B; E 7\nEND\n"
       "CONSTANTS\nMATERIAL A MEMB 1 10; MATERIAL B MEMB 2 3\n",
       {1, 2, 2, 1},
       {{5, 0.2, 355e6, 0, 0}, {7, 0.2, 355e6, 0, 0}}},
      {"DEFINE MATERIAL START; ISOTROPIC A; E 5; END\nCONSTANTS; MATERIAL A ALL\n",
       {1, 1, 1, 1},
       {{5, 0, 355e6, 0, 0}}},
      {"DEFINE MATERIAL START\nISOTROPIC A\nUNIT METER KN; E 2; DENSITY 9.81 ; END\n"
       "CONSTANTS\nMATERIAL A ALL\n",
       {1, 1, 1, 1},
       {{2000, 0, 355e6, 1000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Materials run(c.text);
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.melmat(), c.melmat);
    std::vector<std::vector<double>> rows;
    for (const Material& m : run.materials()) rows.push_back(m.values);
    EXPECT_EQ(rows, c.rows);
  }
}

// A MATERIAL list holds what the line expands to, repeats included; a list
// the work array cannot hold fails with the room it needs.
TEST(Materials, ListsHoldWhatTheLineExpandsTo) {
  const std::string defs =
      "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 1\nISOTROPIC B\nE 2\nEND\nCONSTANTS\n";
  const char* lines[] = {
      "MATERIAL STEEL MEMB 1 1 1 1 1 1 1 1 1 1 1 1 1 2 3 10\n",
      "MATERIAL STEEL MEMB 1 TO 3 1 TO 3 1 TO 3 1 TO 3 10 10 10\n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Materials run(defs + "MATERIAL B ALL\n" + line);
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    ASSERT_EQ(run.materials().size(), 1u);
    EXPECT_EQ(run.materials()[0].values[0], 1.0);
  }
  Materials huge(defs + "MATERIAL STEEL MEMB 1 TO 100000000\n");
  EXPECT_EQ(huge.ierr, -1);
  EXPECT_NE(huge.files.log().find("\n  *** ERROR IN STAD_MAT\n   The work array is too small; "
                                  "words needed:   100000000, words free:"),
            std::string::npos)
      << huge.files.log();
}

// A value that the units make too large for a double is refused, naming
// its line (the block starts on line 13).
TEST(Materials, ValuesTheUnitsMakeInfiniteAreRefused) {
  struct Case {
    const char* lines;
    int line;
  };
  const Case cases[] = {
      {"UNIT METER KN\nE 1E306\n", 16},
      {"UNIT MMS KN\nDENSITY 1E300\n", 16},
      {"UNIT MMS NEWTON; E 1E303\n", 15},
      {"UNIT MMS KN\nSTRENGTH FY 1E303\n", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Materials run(std::string("DEFINE MATERIAL START\nISOTROPIC A\n") + c.lines +
                  "END\nCONSTANTS\nMATERIAL A ALL\n");
    EXPECT_EQ(run.ierr, -1);
    char detail[80];
    std::snprintf(detail, sizeof detail, "   A number that is not finite on line: %7d\n", c.line);
    EXPECT_EQ(run.files.log(), std::string("\n  *** ERROR IN STAD_MAT\n") + detail);
  }
}

// With a group block, a group name in place of the element list stands for
// the group's members; a group without members is an empty list.
TEST(Materials, GroupNamesStandForTheirMembers) {
  const std::string groups =
      "START GROUP DEFINITION\nMEMBER\n_TOP 1 10\n_BOT 3 2\n_NONE ALL\nEND GROUP DEFINITION\n";
  struct Case {
    std::string text;
    int ierr;
    std::vector<int> melmat;
  };
  const Case cases[] = {
      {groups + kSteelConcrete + "CONSTANTS\nMATERIAL CONCRETE MEMB _TOP\nMATERIAL STEEL MEMB _BOT\n", 0,
       {1, 2, 2, 1}},
      {groups + kSteelConcrete + "CONSTANTS\nMATERIAL STEEL MEMB _top\nMATERIAL CONCRETE MEMB 2\n", 0,
       {1, 2, 3, 1}},  // member 3 has none
      {groups + kSteelConcrete + "CONSTANTS\nMATERIAL STEEL MEMB _NONE\n", -1, {}},
      {groups + kSteelConcrete + "CONSTANTS\nMATERIAL STEEL MEMB _OTHER\n", -1, {}},
      // Without groups the name is no element list.
      {kSteelConcrete + "CONSTANTS\nMATERIAL STEEL MEMB _TOP\n", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Materials run(c.text);
    EXPECT_EQ(run.ierr, c.ierr) << run.files.log();
    if (c.ierr == 0) {
      EXPECT_EQ(run.melmat(), c.melmat);
    }
  }
}

// The name record stays; the scratch arrays are released.
TEST(Materials, NameRecordStaysScratchReleased) {
  Materials run(kSteelConcrete + "CONSTANTS\nMATERIAL STEEL ALL\n");
  EXPECT_EQ(run.ierr, 0);
  int ierr = 0;
  EXPECT_EQ(GTSTRU_16(run.store.ints(arr::ICHMAT), "steel", kLogUnit, ierr), 2);
  EXPECT_EQ(ARGTIP(run.store.IW(), arr::TSCRA, 0, ierr), 0);
  EXPECT_EQ(ARGTIP(run.store.IW(), arr::MSCRA, 0, ierr), 0);
}

}  // namespace
}  // namespace kelvorn
