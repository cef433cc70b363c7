// UNITVEC and NODTRANS records: header, order, columns, the error exit.
#include "qex/qwrtra.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

const std::string kUnitvecHead =
    "'            Loc-Coo           dx             dy             dz ";
const std::string kNodtransHead = "'           Node_Trans                 Matrix  ";

// Local systems are listed by ID in mexloc, with three words each in zloc. Node transformations
// are listed by node ID in mextra, with nine words each in rntran.
struct Tables {
  std::vector<int> mexloc;
  std::vector<double> zloc;
  std::vector<int> mextra;
  std::vector<double> rntran;
};

// Tables comes by value so the lambda points into this copy. The order buffer gets one extra word
// so it is never empty, and status comes back through the reference.
Lines write(Tables t, int& status) {
  const int nlc = static_cast<int>(t.mexloc.size());
  const int ntrans = static_cast<int>(t.mextra.size());
  std::vector<int> order(t.mexloc.size() + 1, -7);  // not cleared by the caller
  return recordLines([&] {
    QWRTRA(nlc, IntView(t.mexloc.data(), nlc), RealView(t.zloc.data(), 3 * nlc), ntrans,
           IntView(t.mextra.data(), ntrans), RealView(t.rntran.data(), 9 * ntrans),
           IntView(order.data(), nlc), kQexUnit, status);
  });
}

TEST(QWRTRA, NoSystemsTheHeaderAlone) {
  int status = 0;
  EXPECT_EQ(write({}, status), (Lines{"'", kUnitvecHead}));
  EXPECT_EQ(status, 0);
}

TEST(QWRTRA, SystemsInAscendingId) {
  int status = 0;
  // Systems 4, 1 and -3 are written as 1, 4 and -3, positives ascending before negatives. Each
  // keeps its own three words.
  const Lines lines = write({{4, 1, -3}, {0.0, -0.5, 2.25, 1, 0, 0, 0, 1, 0}, {}, {}}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines, (Lines{"'", kUnitvecHead,
                          " UNITVEC           1        1.00000        0.00000        0.00000",
                          " UNITVEC           4        0.00000       -0.50000        2.25000",
                          " UNITVEC          -3        0.00000        1.00000        0.00000"}));
}

// Each 3x3 matrix is printed row by row across three lines with 3 decimals. Nodes 9 and 2 stay in
// stored order rather than ID order.
TEST(QWRTRA, NodeTransformationsInStoredOrder) {
  int status = 0;
  // Matrices column by column: words 1, 4, 7 are the first row.
  const Lines lines = write({{1},
                             {1, 0, 0},
                             {9, 2},
                             {1, 2, 3, 4, 5, 6, 7, 8, 9, 0.1, 0, 0, 0, 0.2, 0, 0, 0, -0.3}},
                            status);
  EXPECT_EQ(status, 0);
  // The 11 lines are two UNITVEC header lines, one system, two NODTRANS header lines and two
  // matrices of three lines each.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[3], "'");
  EXPECT_EQ(lines[4], kNodtransHead);
  EXPECT_EQ(lines[5], " NODTRANS          9          1.000          4.000          7.000");
  EXPECT_EQ(lines[6], "                              2.000          5.000          8.000");
  EXPECT_EQ(lines[7], "                              3.000          6.000          9.000");
  EXPECT_EQ(lines[8], " NODTRANS          2          0.100          0.000          0.000");
  EXPECT_EQ(lines[10], "                              0.000          0.000         -0.300");
}

TEST(QWRTRA, EmptyPlaceInTheOrderIsTheErrorExit) {
  // An ID of 0 and a repeated ID each leave an order slot empty. That gives status -1, the first
  // UNITVEC line, a blank line and the error line.
  for (const std::vector<int>& ids : {std::vector<int>{2, 0}, std::vector<int>{5, 5}}) {
    int status = 0;
    const Lines lines = write({ids, {1, 0, 0, 0, 1, 0}, {7}, std::vector<double>(9, 1.0)}, status);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "  *** ERROR IN QWRTRA ***");  // and no NODTRANS section
  }
}

}  // namespace
}  // namespace kelvorn
