// Duplicate-row compaction: the marks against a plain comparison of every
// pair of rows, the renumbering, the compaction and its failure.
#include "staad/shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/vec.h"
#include "tests/support/unit_capture.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

IntView view(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }
RealView view(std::vector<double>& v) { return RealView(v.data(), static_cast<std::int64_t>(v.size())); }

// The marks by comparing every row with every later one.
std::vector<int> pairwiseMarks(std::vector<double>& t, int w, int n, double tol) {
  std::vector<int> skip(static_cast<std::size_t>(n), 0);
  RealView T = view(t);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (skip[static_cast<std::size_t>(j - 1)] == 0 && ALLEQL(T.from((i - 1) * w + 1, w), T.from((j - 1) * w + 1, w), w, tol) == 1)
        skip[static_cast<std::size_t>(j - 1)] = i;
  return skip;
}

std::vector<int> marks(std::vector<double>& t, int w, int n, double tol) {
  std::vector<int> skip(static_cast<std::size_t>(n) + 1, -7);
  int ierr = 0;
  MKSKP3(view(t), w, n, tol, view(skip), 0, ierr);
  EXPECT_EQ(ierr, 0);
  skip.resize(static_cast<std::size_t>(n));
  return skip;
}

struct Compacted {
  std::vector<double> t;
  int n;
  std::vector<int> ref, sideA, sideB, skip;
  int ierr = 0;
};

Compacted compact(std::vector<double> t, int w, std::vector<int> ref, double tol, int lun) {
  Compacted c{t, static_cast<int>(t.size()) / w, ref, {}, {}, {}};
  for (int i = 1; i <= c.n; ++i) {
    c.sideA.push_back(10 + i);
    c.sideB.push_back(20 + i);
  }
  c.skip.assign(static_cast<std::size_t>(c.n), 0);
  std::vector<int> inew(static_cast<std::size_t>(c.n), 0);
  ShriPrp01(view(c.t), w, c.n, tol, static_cast<int>(c.ref.size()), view(c.ref), view(c.sideA),
            view(c.sideB), view(c.skip), view(inew), lun, c.ierr);
  return c;
}

TEST(ShriPrp01, MergesNearRowsInFirstOccurrenceOrder) {
  Compacted c = compact({1, 2, 1, 2.0000001, 3, 4, 1, 2}, 2, {1, 2, 3, 4}, 1e-6, 0);
  EXPECT_EQ(c.ierr, 0);
  EXPECT_EQ(c.skip, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(c.n, 2);
  EXPECT_EQ(c.ref, (std::vector<int>{1, 1, 2, 1}));
  EXPECT_EQ(c.t, (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(c.sideA, (std::vector<int>{11, 13, 0, 0}));
  EXPECT_EQ(c.sideB, (std::vector<int>{21, 23, 0, 0}));
}

TEST(ShriPrp01, ChainMarksTheLowestEqualRowMarkedOrNot) {
  Compacted c = compact({1.0, 1.0000009, 1.0000018}, 1, {3, 2, 1}, 1e-6, 0);
  EXPECT_EQ(c.skip, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c.n, 1);
  EXPECT_EQ(c.ref, (std::vector<int>{1, 1, 1}));
}

// Without duplicates a message unit of 1 or more leaves the references as
// they are; unit 0 renumbers them (a reference below 1 becomes 0).
TEST(ShriPrp01, NoDuplicateWithAMessageUnitChangesNothing) {
  Compacted quiet = compact({1, 2, 3}, 1, {2, -3, 0, 3}, 1e-6, 0);
  EXPECT_EQ(quiet.n, 3);
  EXPECT_EQ(quiet.ref, (std::vector<int>{2, 0, 0, 3}));
  UnitCapture log(17);
  Compacted kept = compact({1, 2, 3}, 1, {2, -3, 0, 3}, 1e-6, 17);
  EXPECT_EQ(kept.n, 3);
  EXPECT_EQ(kept.ref, (std::vector<int>{2, -3, 0, 3}));
  EXPECT_EQ(log.text(), "");
}

TEST(ShriPrp01, ToleranceNotAboveZeroFailsAndChangesNothing) {
  for (double tol : {0.0, -1e-6, std::numeric_limits<double>::quiet_NaN()}) {
    UnitCapture log(17);
    Compacted c = compact({1, 1}, 1, {1, 2}, tol, 17);
    EXPECT_EQ(c.ierr, -1);
    EXPECT_EQ(c.n, 2);
    EXPECT_EQ(c.ref, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.t, (std::vector<double>{1, 1}));
    EXPECT_EQ(log.text(), e2e::crlf("\n  *** ERROR IN MKSKP3 ***\n\n\n * ERROR   IN ROUTINE ShriPrp01 *\n"));
  }
}

TEST(RENSKP, NumbersKeptRowsAndFollowsMarks) {
  std::vector<int> skip = {0, 1, 0, 2, 0}, inew(5, 0), ref = {5, 4, 3, 2, 1, 0, -1, 9};
  RENSKP(view(ref), 8, 5, view(skip), view(inew));
  EXPECT_EQ(inew, (std::vector<int>{1, 1, 2, 1, 3}));
  EXPECT_EQ(ref, (std::vector<int>{3, 1, 2, 1, 1, 0, 0, 9}));
  std::vector<int> untouched = {0, 0, 0, 0, 0};
  RENSKP(view(ref), 0, 5, view(skip), view(untouched));
  EXPECT_EQ(untouched, (std::vector<int>(5, 0)));
}

// The marks equal the pairwise comparison on random tables full of near
// ties, zeros, tiny values, signs, infinities and NaNs, at tolerances below
// and above the narrowing limit.
TEST(MKSKP3, MarksEqualThePairwiseComparison) {
  std::mt19937 rng(17);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double base[] = {0.0, -0.0, 1e-100, 1.0, -1.0, 2.5, 2.05e11, 7850.0, inf, -inf, nan};
  for (int trial = 0; trial < 300; ++trial) {
    const int w = 1 + static_cast<int>(rng() % 5);
    const int n = 1 + static_cast<int>(rng() % 60);
    const double tol = trial % 5 == 0 ? 0.7 : (trial % 7 == 0 ? 1.5 : 1e-6);
    std::vector<double> t;
    for (int k = 0; k < w * n; ++k) {
      double v = base[rng() % (trial % 3 == 0 ? 11 : 8)];
      // Near ties around the tolerance in both directions.
      const int nudge = static_cast<int>(rng() % 5);
      if (nudge == 1) v *= 1.0 + 0.9e-6;
      if (nudge == 2) v *= 1.0 - 0.9e-6;
      if (nudge == 3) v *= 1.0 + 1.1e-6;
      t.push_back(v);
    }
    // Runs of rows alike the one before them, as a model's rows come.
    if (trial % 4 == 1) {
      for (int r = 1; r < n; ++r)
        if (rng() % 2 == 0) std::copy_n(t.begin() + (r - 1) * w, w, t.begin() + r * w);
    }
    ASSERT_EQ(marks(t, w, n, tol), pairwiseMarks(t, w, n, tol)) << "trial " << trial;
  }
}

// 50,000 rows with few distinct values and with all distinct: both near
// linear (a pairwise comparison would take minutes).
TEST(MKSKP3, FiftyThousandRows) {
  const int n = 50000, w = 5;
  std::vector<double> few, many;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < w; ++c) {
      few.push_back(c == 0 ? 2.1e11 : (i % 3) + 0.1 * c);
      many.push_back(c == 0 ? 1.0 + i * 1e-5 : 7850.0);
    }
  }
  std::vector<int> m = marks(few, w, n, 1e-6);
  EXPECT_EQ(std::count(m.begin(), m.end(), 0), 3);
  EXPECT_EQ(m[n - 1], (n - 1) % 3 + 1);
  m = marks(many, w, n, 1e-6);
  EXPECT_EQ(std::count(m.begin(), m.end(), 0), n);
}

}  // namespace
}  // namespace kelvorn
