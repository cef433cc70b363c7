// NODEMASS, AddmBeam and X_ElMass records: forms, threshold, headers, order
// and the error exit.
#include "qex/qwrmas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

const std::string kNodeHead =
    "'            Node ID                             M A S S                ";
const std::string kAddHead =
    "'             Add Mass_X     Add Mass_Y     Add Mass_Z      Elem_ID    ";
const std::string kXtraHead = "'              XtraMass        ListTyp    Elem_ID    ";

// Each node has one row of six TNMASS words and each element one row of three ADMA words plus one
// XELMASS word, and write flattens these rows row by row.
struct Model {
  std::vector<int> mnpex;
  std::vector<std::array<double, 6>> tnmass;
  std::vector<int> melex;
  std::vector<std::array<double, 3>> adma;
  std::vector<double> xelmass;
};

Lines write(const Model& m, int& status) {
  const int nnp = static_cast<int>(m.mnpex.size());
  const int nel = static_cast<int>(m.melex.size());
  std::vector<int> mnpex = m.mnpex, melex = m.melex;
  std::vector<double> tn, ad, xe = m.xelmass;
  for (const auto& r : m.tnmass) tn.insert(tn.end(), r.begin(), r.end());
  for (const auto& r : m.adma) ad.insert(ad.end(), r.begin(), r.end());
  // Order scratch of NNP + NEL words, filled with -7 so that unwritten slots stand out.
  std::vector<int> order(static_cast<std::size_t>(nnp + nel) + 1, -7);
  return recordLines([&] {
    QWRMAS(nnp, nel, IntView(mnpex.data(), nnp), IntView(melex.data(), nel),
           RealView(tn.data(), 6 * nnp), RealView(ad.data(), 3 * nel), 3,
           IntView(order.data(), nnp + nel), RealView(xe.data(), nel), kQexUnit, status);
  });
}

TEST(QWRMAS, NodeMassForms) {
  struct Case {
    std::array<double, 6> m;
    Lines records;  // without the header; none: no header either
  };
  // Three equal translational masses with zero rotation give the one-value line. Case 3 also gives
  // one value, 5, because 5 + 4 + 6 = 15 = 3 x 5. Any other row takes the two-line form. A signed
  // sum of 0, or a mass not above 1.0e-10, writes nothing.
  const Case cases[] = {
      {{5, 5, 5, 0, 0, 0}, {" NODEMASS          7              5.00000E+00"}},
      {{5, 5, 5, 0, 0, 1},
       {" NODEMASS          7              5.00000E+00    5.00000E+00    5.00000E+00",
        "                                  0.00000E+00    0.00000E+00    1.00000E+00"}},
      {{5, 4, 6, 0, 0, 0}, {" NODEMASS          7              5.00000E+00"}},  // 15 = 3 x 5
      {{4, 5, 6, 0, 0, 0},
       {" NODEMASS          7              4.00000E+00    5.00000E+00    6.00000E+00",
        "                                  0.00000E+00    0.00000E+00    0.00000E+00"}},
      {{1, -1, 0, 0, 0, 0}, {}},  // signed sum 0
      {{1.0e-10, 0, 0, 0, 0, 0}, {}},  // not above the single-precision threshold
      {{1.1e-10, 0, 0, 0, 0, 0},
       {" NODEMASS          7              1.10000E-10    0.00000E+00    0.00000E+00",
        "                                  0.00000E+00    0.00000E+00    0.00000E+00"}},
  };
  for (const Case& c : cases) {
    int status = 0;
    const Lines lines = write({{7}, {c.m}, {}, {}, {}}, status);
    EXPECT_EQ(status, 0);
    Lines want;
    // The header and its leading "'" line appear only when at least one record follows.
    if (!c.records.empty()) want = {"'", kNodeHead};
    want.insert(want.end(), c.records.begin(), c.records.end());
    EXPECT_EQ(lines, want) << c.m[0] << " " << c.m[1] << " " << c.m[5];
  }
}

TEST(QWRMAS, SectionsInOrderEachInAscendingId) {
  int status = 0;
  // Node 10 is all zero and is skipped, and nodes 20 and 30 follow in ID order. Element -4 has no
  // added mass, and elements 2 and 9 are written in ID order. Only element -4's extra mass of 3.0
  // is written, because 1.0e-10 does not pass the threshold. The three sections keep this order.
  const Lines lines = write({{30, 10, 20},
                             {{2, 2, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},
                             {-4, 9, 2},
                             {{0, 0, 0}, {1.5, 0, 0}, {0, 0.25, 0.5}},
                             {3.0, 0.0, 1.0e-10}},
                            status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines,
            (Lines{"'", kNodeHead, " NODEMASS         20              1.00000E+00",
                   " NODEMASS         30              2.00000E+00", "'", kAddHead,
                   " AddmBeam     0.00000E+00    2.50000E-01    5.00000E-01         2",
                   " AddmBeam     1.50000E+00    0.00000E+00    0.00000E+00         9", "'", kXtraHead,
                   " X_ElMass     3.00000E+00       Elem          -4"}));
}

TEST(QWRMAS, NoMassesNoSection) {
  int status = 0;
  // All masses are zero, so no section is written, not even a header.
  EXPECT_EQ(write({{1, 2}, {{}, {}}, {5}, {{}}, {0.0}}, status), Lines{});
  EXPECT_EQ(status, 0);
}

TEST(QWRMAS, EmptyPlaceInTheOrderIsTheErrorExit) {
  struct Case {
    Model m;
    Lines lines;
  };
  // A node ID of 0 fails at once, before any header. A repeated element ID fails only after the
  // node section is already out, and the banner follows a blank line.
  const Case cases[] = {
      // A node ID 0, before any mass record.
      {{{0, 3}, {{}, {}}, {1}, {{}}, {0.0}}, {"", "  *** ERROR IN QWRMAS ***"}},
      // A repeated element ID, after the node masses.
      {{{3}, {{1, 1, 1, 0, 0, 0}}, {6, 6}, {{}, {}}, {0.0, 0.0}},
       {"'", kNodeHead, " NODEMASS          3              1.00000E+00", "",
        "  *** ERROR IN QWRMAS ***"}},
  };
  for (const Case& c : cases) {
    int status = 0;
    EXPECT_EQ(write(c.m, status), c.lines);
    EXPECT_EQ(status, -1);
  }
}

}  // namespace
}  // namespace kelvorn
