// Material records: every section's record forms and choices, the order,
// the warning and the error exits.
#include "qex/qwrmat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/e2e/harness.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

struct Mat {
  int id;
  int type;
  // Keys are 1-based word numbers within the material's 58-word row.
  std::map<int, double> words;  // Mk = value; the rest 0
};

struct Written {
  std::string text;
  int status = 0;
};

Written write(const std::vector<Mat>& mats) {
  std::vector<int> ids, types;
  // Fifty-eight words per material plus one spare word, so the vector is never empty when no
  // materials are given.
  std::vector<double> rows(58 * mats.size() + 1, 0.0);
  for (std::size_t m = 0; m < mats.size(); ++m) {
    ids.push_back(mats[m].id);
    types.push_back(mats[m].type);
    for (auto [k, v] : mats[m].words) rows[58 * m + static_cast<std::size_t>(k) - 1] = v;
  }
  const int nma = static_cast<int>(mats.size());
  // One scratch array split into two views of NMA words, from word 1 and from word NMA + 1.
  std::vector<int> scratch(2 * mats.size() + 1, -1);
  plat::resetUnits();
  UnitCapture capture(23);
  Written w;
  IntView s(scratch.data(), static_cast<std::int64_t>(scratch.size()));
  QWRMAT(nma, 58, IntView(ids.data(), nma), IntView(types.data(), nma), RealView(rows.data(), 58 * nma),
         s.from(1, nma), s.from(nma + 1, nma), 23, w.status);
  w.text = capture.text();
  return w;
}

const std::string kMisoiepHeader =
    "'\n'            Mat  ID     E-mod       Poiss     Yield      Density     ThermX  \n";

TEST(QWRMAT, MisoiepSectionInAscendingId) {
  // Materials 7 and 1 are written as 1 then 7. Values keep four significant digits, so 7830.7
  // becomes 7.831E+03.
  Written w = write({{7, 1, {{1, 2.05e11}, {2, 0.3}, {3, 355e6}, {4, 7830.7}, {5, 1.2e-5}}},
                     {1, 1, {{1, 2.1e11}, {2, 0.17}, {3, 2e8}, {4, 2400}, {5, 1e-5}}}});
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.text, e2e::crlf(kMisoiepHeader +
                              " MISOIEP          1   2.100E+11   1.700E-01   2.000E+08   2.400E+03   1.000E-05\n"
                              " MISOIEP          7   2.050E+11   3.000E-01   3.550E+08   7.831E+03   1.200E-05\n"));
}

TEST(QWRMAT, NoMaterialsWriteNothing) {
  Written w = write({});
  EXPECT_EQ(w.status, 0);
  // With no materials nothing is written at all.
  EXPECT_EQ(w.text, "");
}

TEST(QWRMAT, RecordFormsOfEverySection) {
  std::map<int, double> full;
  for (int k = 1; k <= 36; ++k) full[k] = k;
  std::map<int, double> curve = {{1, 4.9}, {8, 2}, {9, 0.5}, {10, 1e-3}, {11, 1.5}, {12, 2e-3}};
  // Material 4 still takes the SPRIDIAG form although M18 is set, while material 5, with all 36
  // words set, takes SPRIFULL. M8 counts the curve points, and material 8 with M8 = 0 becomes
  // HYPELAST. Type 7 belongs to no section, so only the warning is written, and it comes first.
  const std::vector<Mat> mats = {
      {3, 21, {}},
      {2, 10, {{1, 1e5}, {2, 0.25}, {3, 9}, {4, 1000}, {5, 2e-5}}},
      {4, 5, {{1, 1}, {8, 2}, {15, 3}, {18, 99}, {22, 4}, {29, 5}, {36, 6}}},  // only M18 off the diagonal
      {5, 5, full},
      {6, 2, curve},
      {8, 2, {{1, 3.9}, {8, 0}}},
      // MREF words above 0 are internal numbers (2.5 is 3); 99 lies beyond the
      // materials and is written as it stands.
      {9, 3, {{1, 3}, {2, 0}, {3, -2}, {4, 99}, {5, 1}, {6, 2.5}}},
      {10, 12, {{1, 1}, {7, 7}}},
      {11, 18, {{1, 1}, {2, 11}, {3, 22}, {4, 33}, {5, 44}, {6, 55}, {7, 66}}},
      {12, 18, {{1, 2}, {2, 11}}},  // kind 2: no record
      {13, 24, {{1, 5000}}},
      {14, 15, {{1, 5}, {2, 0.3}, {3, 1e6}, {4, 1}, {5, 3}}},
      {15, 15, {{1, 2}, {2, 0.1}, {3, 1}, {4, 2}, {5, 4}}},
      {16, 20, {{1, 12}, {2, 8}, {3, 1}}},
      {17, 7, {}},  // no section: the warning only
  };
  Written w = write(mats);
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.text,
            e2e::crlf("# WARNING from QWRMAT: Materials missing ! \n"
                      "'\n'            Mat  ID  MaTyp    E-mod       Poiss     Dummy      Density   ThermX  \n"
                      " MATERIAL         2  Elastic  1.000E+05  2.500E-01  9.000E+00  1.000E+03  2.000E-05\n"
                      "'\n'            Mat  ID          S P R I N G    C H A R.\n"
                      " SPRIDIAG         4    1.00000E+00    2.00000E+00    3.00000E+00\n"
                      "                       4.00000E+00    5.00000E+00    6.00000E+00\n"
                      " SPRIFULL         5\n"
                      "          1.00000E+00  2.00000E+00  3.00000E+00  4.00000E+00  5.00000E+00  6.00000E+00\n"
                      "          7.00000E+00  8.00000E+00  9.00000E+00  1.00000E+01  1.10000E+01  1.20000E+01\n"
                      "          1.30000E+01  1.40000E+01  1.50000E+01  1.60000E+01  1.70000E+01  1.80000E+01\n"
                      "          1.90000E+01  2.00000E+01  2.10000E+01  2.20000E+01  2.30000E+01  2.40000E+01\n"
                      "          2.50000E+01  2.60000E+01  2.70000E+01  2.80000E+01  2.90000E+01  3.00000E+01\n"
                      "          3.10000E+01  3.20000E+01  3.30000E+01  3.40000E+01  3.50000E+01  3.60000E+01\n"
                      "'\n'            Mat  ID               P           Delta \n"
                      " ELPLCURV         6\n"
                      "                             5.00000E-01    1.00000E-03\n"
                      "                             1.50000E+00    2.00000E-03\n"
                      " HYPELAST         8\n"
                      "'\n'            Mat  ID          S P R I N G    R E F S.\n"
                      " MREF             9        4        0       -2       99        3        4\n"
                      "'\n'            Mat  ID  MaTyp    { Data ............ }\n"
                      " MATERIAL        10  CompS    1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  7.000E+00\n"
                      "'\n'            Mat  ID  MaTyp  Opt     S11/S44    S22/S55    S33/S66\n"
                      " MATERIAL        11  Bearing Lin    1.100E+01  2.200E+01  3.300E+01\n"
                      "                                    4.400E+01  5.500E+01  6.600E+01\n"
                      "'\n'            Mat  ID  MaTyp                     \n"
                      " MATERIAL         3  LoadElem \n"
                      "'\n'            Mat  ID  MaTyp       Mass \n"
                      " MATERIAL        13  Equipment   5.000E+03\n"
                      "'\n'            Mat  ID  MaTyp Type     Fric    Stif      FricDof  ForcDof\n"
                      " MATERIAL        14   Fric  ????    0.300  1.000E+06       1       3\n"
                      " MATERIAL        15   Fric  Comp    0.100  1.000E+00       2       4\n"
                      "'\n'            Mat  ID  MaTyp      nRAO_Per  nRAO_Dir   RAOTyp\n"
                      " MATERIAL        16   RAO          12         8         1\n"));
}

// A curve of more points than its row holds, an ID repeated or 0 within a
// section, and an integer word beyond the integer range.
TEST(QWRMAT, ErrorExits) {
  // The points start at M9 and use two words each, so 25 points end at 9 + 2 x 25 - 1 = 58, the
  // last word of the row. A 26th point would not fit.
  std::map<int, double> tooMany = {{1, 1}, {8, 26}};
  struct Case {
    std::vector<Mat> mats;
    std::string tail;
  };
  const std::string error = "\n  *** ERROR IN QWRMAT ***\n";
  // Each failing section writes its header first. A repeated ID fails after its first record, an
  // ID of 0 fails before any record, and 1e10 lies outside the integer range.
  const Case cases[] = {
      {{{1, 2, tooMany}}, "'\n'            Mat  ID               P           Delta \n" + error},
      {{{4, 1, {}}, {4, 1, {}}}, kMisoiepHeader + " MISOIEP          4   0.000E+00   0.000E+00   0.000E+00   0.000E+00   0.000E+00\n" + error},
      {{{0, 1, {}}}, kMisoiepHeader + error},
      {{{0, 18, {{1, 1}}}}, "'\n'            Mat  ID  MaTyp  Opt     S11/S44    S22/S55    S33/S66\n" + error},
      {{{1, 20, {{1, 1e10}}}}, "'\n'            Mat  ID  MaTyp      nRAO_Per  nRAO_Dir   RAOTyp\n" + error},
  };
  for (const Case& c : cases) {
    Written w = write(c.mats);
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.text, e2e::crlf(c.tail));
  }
  // 25 points fit the row.
  std::map<int, double> most = {{1, 1}, {8, 25}};
  // 25 points exactly fill the row and pass with status 0.
  Written w = write({{1, 2, most}});
  EXPECT_EQ(w.status, 0);
}

}  // namespace
}  // namespace kelvorn
