// Vector routines, the node-to-element table, row compaction and the
// relative tolerance.
#include "support/vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

// The view points straight into the vector's storage, so a routine that writes through it changes
// the vector; the vector must not be resized while the view is in use.
IntView iv(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }
RealView rv(std::vector<double>& v) {
  return RealView(v.data(), static_cast<std::int64_t>(v.size()));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// RELEQ compares the ratio of the two values with the open interval (1 - TOL, 1 + TOL). For
// example, 1.0 and 1.0005 with TOL 1e-3 give a ratio of 1.0005, which is inside (0.999, 1.001).
// With 2.0 and 2.5 at TOL 0.25 the ratio is exactly 1.25, so they are unequal. A NaN anywhere
// makes the result unequal.
TEST(Releq, EqualWhenTheRatioLiesStrictlyWithinTheTolerance) {
  struct Case {
    double x, y, tol;
    int equal;
  };
  const Case cases[] = {
      {1.0, 1.0005, 1.0E-3, 1},
      {1.0, 1.002, 1.0E-3, 0},
      {0.0, 0.0, 0.0, 1},
      {-0.0, 0.0, 0.0, 1},
      {0.0, 1.0E-120, 0.001, 1},    // below 1e-99 counts as 0
      {1.0E-100, -1.0E-120, 1e-9, 1},
      {0.0, 1.0E-5, 0.001, 0},
      {1.0E-5, 0.0, 0.001, 0},
      {-1.0, 1.0, 0.5, 0},
      {-2.0, -2.001, 0.01, 1},
      {0.0, 1.0, 2.0, 1},           // a tolerance above 1 admits a zero ratio
      // The bounds are strict: a ratio of exactly 1 - TOL or 1 + TOL is out.
      {1.0, 1.25, 0.25, 0},
      {1.0, std::nextafter(1.25, 0.0), 0.25, 1},
      {1.0, 0.75, 0.25, 0},
      {1.0, std::nextafter(0.75, 1.0), 0.25, 1},
      {2.0, 2.5, 0.25, 0},
      {2.0, 1.5, 0.25, 0},
      {1.0, 1.0, 0.0, 0},           // no tolerance: even equal non-zeros differ
      {kNaN, kNaN, 1.0, 0},
      {kNaN, 1.0, 1.0, 0},
      {1.0, kNaN, 1.0, 0},
      {0.0, kNaN, 1.0, 0},
      {1.0, 1.0, kNaN, 0},
  };
  for (const Case& c : cases) {
    // RELEQ answers with an integer 0 or 1 and RELEQL with a logical, so each case checks that the
    // two agree.
    EXPECT_EQ(RELEQ(c.x, c.y, c.tol), c.equal) << c.x << " " << c.y << " " << c.tol;
    EXPECT_EQ(RELEQL(c.x, c.y, c.tol), c.equal == 1);
  }
}

// The third pair is 0 against 1e-120, which counts as zero; the second pair has a ratio of
// 1.00025, inside 1e-3.
TEST(Releq, AlleqlComparesEveryPair) {
  std::vector<double> x = {1.0, 2.0, 0.0};
  std::vector<double> y = {1.0, 2.0005, 1.0E-120};
  std::vector<double> z = {1.0, 2.5, 0.0};
  EXPECT_EQ(ALLEQL(rv(x), rv(y), 3, 1.0E-3), 1);
  EXPECT_EQ(ALLEQL(rv(x), rv(z), 3, 1.0E-3), 0);
  // A count of 1 compares only the first pair, so the bad second pair of z is not seen. A count of
  // 0 compares nothing and reports equal, but a negative count reports unequal.
  EXPECT_EQ(ALLEQL(rv(x), rv(z), 1, 1.0E-3), 1);
  EXPECT_EQ(ALLEQL(rv(x), rv(z), 0, 1.0E-3), 1);
  EXPECT_EQ(ALLEQL(rv(x), rv(z), -1, 1.0E-3), 0);
}

// A non-symmetric 3 x 3 matrix, column by column: A(i, j) = 10 i + j.
std::vector<double> matrix() { return {11, 21, 31, 12, 22, 32, 13, 23, 33}; }

TEST(Vectra, TransformsTheSubVectorInPlace) {
  struct Case {
    int mode;
    std::vector<double> v;
  };
  const Case cases[] = {
      // A * (1, 2, 3): rows (11 12 13), (21 22 23), (31 32 33).
      {1, {-1, -2, -3, 74, 134, 194}},
      // A' * (1, 2, 3): columns read as rows.
      {2, {-1, -2, -3, 146, 152, 158}},
      {3, {-1, -2, -3, 1, 2, 3}},
      {0, {-1, -2, -3, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<double> a = matrix();
    std::vector<double> v = {-1, -2, -3, 1, 2, 3};
    std::vector<double> w(3, 0.0);
    int ierr = 5;
    // M = 6, N = 3 and ISUB = 4 select V(4..6) = (1, 2, 3), and the result replaces those entries
    // while V(1..3) stays as it was. For mode 1 the first row gives 11 + 24 + 39 = 74. For mode 2
    // the first column gives 11 + 42 + 93 = 146. IERR starts at 5 to show that a good call sets it
    // to 0.
    VECTRA(rv(a), rv(v), rv(w), 6, 3, 4, c.mode, 17, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v, c.v) << "MODE " << c.mode;
  }
}

TEST(Vectra, BadDimensionsLeaveTheVectorAndReport) {
  struct Case {
    int m, n, isub;
  };
  // The first case fails because ISUB + N - 1 = 7 passes M = 6. The last case still reports even
  // though ISUB + N - 1 lies beyond the range of an int.
  const Case cases[] = {{6, 3, 5}, {6, 3, 0}, {0, 3, 1}, {6, 0, 1}, {2147483647, 3, 2147483647}};
  for (const Case& c : cases) {
    std::vector<double> a = matrix();
    std::vector<double> v = {-1, -2, -3, 1, 2, 3};
    std::vector<double> w(3, 0.0);
    int ierr = 0;
    VECTRA(rv(a), rv(v), rv(w), c.m, c.n, c.isub, 1, 0, ierr);
    EXPECT_EQ(ierr, -1) << c.m << " " << c.n << " " << c.isub;
    EXPECT_EQ(v, (std::vector<double>{-1, -2, -3, 1, 2, 3}));
  }
  // The message gives M, N and ISUB as they were passed.
  UnitCapture log;
  std::vector<double> a = matrix();
  std::vector<double> v(6, 0.0);
  std::vector<double> w(3, 0.0);
  int ierr = 0;
  VECTRA(rv(a), rv(v), rv(w), 6, 3, 5, 1, log.lun(), ierr);
  EXPECT_EQ(log.text(),
            "\r\n\r\n\r\n *** ERROR RETURN FROM  V E K  LIBRARY ROUTINE VECTRA\r\n\r\n"
            "     ILLEGAL MATRIX DIMENSION(S) :  M, N  =       6       3\r\n"
            "     AND/OR SUBMATRIX POSITION            =       5\r\n");
}

// A small mesh: beams 1-2 and 2-3, a triangle 2-3-4; node 5 joins nothing.
struct Mesh {
  // MNPC holds each element's nodes one after another. MPMNPC(e) is where element e's list starts,
  // and MPMNPC(e + 1) is one past its end. With the starts 1, 3, 5 and 8, element 3 takes
  // positions 5 to 7, which are nodes 2, 3 and 4.
  std::vector<int> mnpc = {1, 2, 2, 3, 2, 3, 4};
  std::vector<int> mpmnpc = {1, 3, 5, 8};
  std::vector<int> melex = {101, 102, 103};
  std::vector<int> mnpex = {11, 12, 13, 14, 15};
  // The entries start at -1 so a test can see which ones a routine overwrote.
  std::vector<int> mnelnp = std::vector<int>(5, -1);
  int nel = 3;
};

TEST(Connectivity, CountsAndListsTheElementsAtEachNode) {
  Mesh m;
  // The result is the largest count at any node: node 2 lies in all three elements. Only 4 nodes
  // are passed, so node 5 keeps its -1. A negative unit leaves the check for nodes without
  // elements off.
  EXPECT_EQ(GTMXNP(iv(m.mnpc), iv(m.mpmnpc), m.nel, 4, iv(m.mnelnp), -17), 3);
  EXPECT_EQ(m.mnelnp, (std::vector<int>{1, 3, 2, 1, -1}));

  std::vector<int> melnp(12, -1);
  int ierr = 0;
  MKELNP(iv(m.mnpc), iv(m.mpmnpc), m.nel, 4, 3, iv(m.mnelnp), iv(melnp), iv(m.melex),
         iv(m.mnpex), -17, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(m.mnelnp, (std::vector<int>{1, 3, 2, 1, -1}));
  // There are MAXNP = 3 slots per node, filled node by node with padding zeros: node 1 has (1, 0,
  // 0), node 2 has (1, 2, 3), node 3 has (2, 3, 0) and node 4 has (3, 0, 0).
  EXPECT_EQ(melnp, (std::vector<int>{1, 0, 0, 1, 2, 3, 2, 3, 0, 3, 0, 0}));
}

TEST(Connectivity, NodeTwiceInOneElementCountsTwice) {
  std::vector<int> mnpc = {1, 2, 2};
  std::vector<int> mpmnpc = {1, 4};
  std::vector<int> ext = {1, 2};
  std::vector<int> mnelnp(2, -1);
  // The one element lists nodes 1, 2 and 2, so node 2 counts 2 and its slots hold element 1 twice.
  EXPECT_EQ(GTMXNP(iv(mnpc), iv(mpmnpc), 1, 2, iv(mnelnp), -17), 2);
  std::vector<int> melnp(4, -1);
  int ierr = 0;
  MKELNP(iv(mnpc), iv(mpmnpc), 1, 2, 2, iv(mnelnp), iv(melnp), iv(ext), iv(ext), -17, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(melnp, (std::vector<int>{1, 0, 1, 1}));
}

TEST(Connectivity, MoreElementsAtANodeThanTheLimitFails) {
  UnitCapture log;
  Mesh m;
  std::vector<int> melnp(8, -1);
  int ierr = 0;
  // GTMXNP is not called first, and MNELNP still holds -1, yet MKELNP reports a count of 3 at node
  // 2 against the limit of 2. It names the node by its external number, 12.
  MKELNP(iv(m.mnpc), iv(m.mpmnpc), m.nel, 4, 2, iv(m.mnelnp), iv(melnp), iv(m.melex),
         iv(m.mnpex), -log.lun(), ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(log.text(),
            "\r\n  *** ERROR IN MKELNP ***\r\n"
            "\r\n\r\n   Number of elements pr. node exceeds limit  \r\n"
            "   Limit                               2\r\n"
            "   Calculated number of elem.          3\r\n"
            "   Node causing the error             12\r\n");
}

TEST(Connectivity, IllegalNodeIsReportedByBoth) {
  UnitCapture log;
  Mesh m;
  // Position 4 is element 2's second node, and only 5 nodes exist.
  m.mnpc[3] = 6;  // beam 2 runs from node 2 to node 6 of 5
  EXPECT_EQ(GTMXNP(iv(m.mnpc), iv(m.mpmnpc), m.nel, 5, iv(m.mnelnp), -log.lun()), 0);
  std::vector<int> melnp(15, -1);
  int ierr = -2;
  MKELNP(iv(m.mnpc), iv(m.mpmnpc), m.nel, 5, 3, iv(m.mnelnp), iv(melnp), iv(m.melex),
         iv(m.mnpex), -log.lun(), ierr);
  EXPECT_EQ(ierr, -1);
  // GTMXNP names the element by its internal number, 2, while MKELNP names it by its external
  // number, 102.
  EXPECT_EQ(log.text(),
            "\r\n  *** ERROR IN GTMXNP ***\r\n"
            "\r\n\r\n   Element          2 connected to illegal node:          6\r\n"
            "\r\n  *** ERROR IN MKELNP ***\r\n"
            "\r\n\r\n   Element        102 connected to illegal node:          6\r\n");
}

TEST(Connectivity, NodesWithoutElementsWhenTheCheckIsOn) {
  UnitCapture log;
  Mesh m;
  // Nodes 4 (triangle left out: two elements) and 5 join nothing.
  EXPECT_EQ(GTMXNP(iv(m.mnpc), iv(m.mpmnpc), 2, 5, iv(m.mnelnp), log.lun()), 0);
  EXPECT_EQ(GTMXNP(iv(m.mnpc), iv(m.mpmnpc), 2, 5, iv(m.mnelnp), -log.lun()), 2);
  std::vector<int> melnp(10, -1);
  int ierr = 0;
  MKELNP(iv(m.mnpc), iv(m.mpmnpc), 2, 5, 2, iv(m.mnelnp), iv(melnp), iv(m.melex), iv(m.mnpex),
         log.lun(), ierr);
  // MKELNP still fills the table; an empty node only sets IERR to -2 and writes its external
  // number to the log.
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(melnp, (std::vector<int>{1, 0, 1, 2, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(log.text(),
            "\r\n\r\n   No elements connected to node:          4\r\n"
            "\r\n\r\n   No elements connected to node:          5\r\n"
            "\r\n\r\n   No elements connected to node:         14\r\n"
            "\r\n\r\n   No elements connected to node:         15\r\n");
}

TEST(Compaction, KeptRowsMoveToTheFrontAndTheRestIsCleared) {
  std::vector<int> skip = {0, 1, 0};
  std::vector<int> ia = {1, 2, 3, 4, 5, 6};
  std::vector<double> ra = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
  int nkeep = -1;
  // IA is three rows of two words; the flag 1 drops row 2, so rows (1, 2) and (5, 6) move up and
  // the last row becomes zeros.
  CMPRWI(iv(ia), 2, 3, iv(skip), nkeep);
  EXPECT_EQ(nkeep, 2);
  EXPECT_EQ(ia, (std::vector<int>{1, 2, 5, 6, 0, 0}));
  nkeep = -1;
  CMPRWR(rv(ra), 2, 3, iv(skip), nkeep);
  EXPECT_EQ(nkeep, 2);
  EXPECT_EQ(ra, (std::vector<double>{1.5, 2.5, 5.5, 6.5, 0.0, 0.0}));

  std::vector<int> all = {1, 1, 1};
  nkeep = -1;
  CMPRWI(iv(ia), 2, 3, iv(all), nkeep);
  EXPECT_EQ(nkeep, 0);
  EXPECT_EQ(ia, std::vector<int>(6, 0));

  // A row length of 0 does nothing at all.
  std::vector<int> untouched = {7, 8};
  nkeep = -1;
  CMPRWI(iv(untouched), 0, 2, iv(skip), nkeep);
  EXPECT_EQ(nkeep, -1);
  EXPECT_EQ(untouched, (std::vector<int>{7, 8}));
}

TEST(Vectors, CopyMovesTowardsLowerAddressesWithinOneArray) {
  std::vector<int> a = {1, 2, 3, 4, 5, 6};
  IntView v = iv(a);
  // The four words from position 3 go to position 1, and the copy reads each word before it is
  // overwritten, so the overlap gives 3, 4, 5, 6.
  ICOPY(v.from(3), v, 4);
  EXPECT_EQ(a, (std::vector<int>{3, 4, 5, 6, 5, 6}));
}

TEST(Vectors, RcopyNegatesOnlyForANegativeSign) {
  struct Case {
    int isign;
    double factor;
  };
  const Case cases[] = {{-1, -1.0}, {-7, -1.0}, {0, 1.0}, {1, 1.0}};
  for (const Case& c : cases) {
    std::vector<double> src = {1.0, -2.0, 3.0, 4.0};
    std::vector<double> dst(4, 0.0);
    // M = 2 and N = 2 copy all four values.
    RCOPY(rv(src), rv(dst), 2, 2, c.isign);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[static_cast<std::size_t>(i)], c.factor * src[static_cast<std::size_t>(i)]) << c.isign;
  }
}

TEST(Vectors, CountsBelowOneDoNothing) {
  struct Case {
    int m, n;
  };
  const Case cases[] = {{0, 3}, {3, 0}, {-1, -1}, {-2, 3}};
  for (const Case& c : cases) {
    std::vector<double> x = {1.0, 2.0}, y = {3.0, 4.0}, z = {5.0, 6.0};
    std::vector<int> ix = {7, 8};
    RCOPY(rv(x), rv(z), c.m, c.n, 1);
    RAXPY(rv(x), rv(y), rv(z), c.m, c.n, 2.0);
    RSCALE(rv(x), rv(z), c.m, c.n, 2.0);
    RSET(rv(z), c.m, c.n, 0.0);
    ISET(iv(ix), c.m, c.n, 0);
    EXPECT_EQ(z, (std::vector<double>{5.0, 6.0}));
    EXPECT_EQ(ix, (std::vector<int>{7, 8}));
  }
  std::vector<int> ix = {0, 0};
  // With both words zero, a count of 0 gives 0 and a count of 2 gives 2.
  EXPECT_EQ(NZERO(iv(ix), 0), 0);
  EXPECT_EQ(NZERO(iv(ix), 2), 2);
}

TEST(Vectors, AxpyAndScaleRunOverMTimesN) {
  std::vector<double> x = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  std::vector<double> y = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  std::vector<double> z(6, -1.0);
  // Each Z(i) is X(i) + 0.5 Y(i); for example, Z(2) = 2 + 10 = 12.
  RAXPY(rv(x), rv(y), rv(z), 2, 3, 0.5);
  EXPECT_EQ(z, (std::vector<double>{6.0, 12.0, 18.0, 24.0, 30.0, 36.0}));
  RSCALE(rv(x), rv(x), 3, 2, -2.0);  // in place
  EXPECT_EQ(x, (std::vector<double>{-2.0, -4.0, -6.0, -8.0, -10.0, -12.0}));
}

}  // namespace
}  // namespace kelvorn
