// Duplicate-row compaction.  The marks are those of comparing every row with
// every later one, found without doing so:
//  - rows that are alike bit for bit (after the tolerance routine's own
//    reading of tiny values as 0) are equal to one another and to the same
//    other rows, so the first row of such a group stands for all of it: a
//    later member is marked with the group's own mark, or with the first
//    member when that has none;
//  - among the first rows of the groups, a row can only equal rows whose
//    value in one chosen column lies within the tolerance of its own; the
//    column with the most distinct values is sorted once and only the rows
//    in that window are compared in full.
// Tolerances of 0.5 and more (where the window is no longer narrow) compare
// the group heads pairwise.
#include "staad/shrink.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// A value as the tolerance routine reads it: magnitudes below 1e-99 are 0.
double asCompared(double v) { return std::fabs(v) < 1e-99 ? 0.0 : v; }

// The bits of the value as compared, with -0 folded into 0.
std::uint64_t keyBits(double v) {
  const double c = asCompared(v);
  return c == 0.0 ? 0 : std::bit_cast<std::uint64_t>(c);
}

// A 64-bit finaliser: every bit of X affects every bit of the result.
std::uint64_t mix(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// The N rows of W values of the table T, row by row.
struct Rows {
  RealView T;
  int w;
  double at(int row, int c) const { return T(static_cast<std::int64_t>(row - 1) * w + c); }
  RealView row(int r) const { return T.from(static_cast<std::int64_t>(r - 1) * w + 1, w); }
  bool equal(int i, int j, double TOL) const { return ALLEQL(row(i), row(j), w, TOL) == 1; }
};

// Groups of alike rows, by a hash of their compared bits: the first row met
// of a group is its head.  Only rows of finite values are grouped: an
// infinity or a NaN is not equal to itself.  HEAD(i): the first row of row
// i's group (i itself for a head); HEADS in ascending order.
void groupAlikeRows(const Rows& R, int N, std::vector<int>& head, std::vector<int>& heads) {
  const auto uw = static_cast<std::size_t>(R.w);
  std::vector<std::uint64_t> keys(static_cast<std::size_t>(N) * uw);
  auto keyOf = [&](int row) { return keys.data() + static_cast<std::size_t>(row - 1) * uw; };
  auto alike = [&](int a, int b) { return std::equal(keyOf(a), keyOf(a) + uw, keyOf(b)); };
  const std::size_t slots = std::bit_ceil(2 * static_cast<std::size_t>(N));
  std::vector<int> slot(slots, 0);  // 0: free, else a head
  head.assign(static_cast<std::size_t>(N) + 1, 0);
  bool lastFinite = false;  // row i-1 was grouped
  for (int i = 1; i <= N; ++i) {
    std::uint64_t* key = keyOf(i);
    bool finite = true;
    for (std::size_t c = 0; c < uw; ++c) {
      const double v = R.at(i, static_cast<int>(c) + 1);
      if (!std::isfinite(v)) finite = false;
      key[c] = keyBits(v);
    }
    // Rows come in runs of alike ones: a row alike the one before it is of
    // that row's group, which the table would find as well.
    if (finite && lastFinite && alike(i - 1, i)) {
      head[static_cast<std::size_t>(i)] = head[static_cast<std::size_t>(i) - 1];
      continue;
    }
    lastFinite = finite;
    if (finite) {
      std::uint64_t h = 0x9E3779B97F4A7C15u;
      for (std::size_t c = 0; c < uw; ++c) h = mix(h ^ key[c]);
      std::size_t s = h & (slots - 1);
      while (slot[s] != 0 && !alike(slot[s], i)) s = (s + 1) & (slots - 1);
      if (slot[s] != 0) {
        head[static_cast<std::size_t>(i)] = slot[s];
        continue;
      }
      slot[s] = i;
    }
    head[static_cast<std::size_t>(i)] = i;
    heads.push_back(i);
  }
}

// Marks of the group heads among themselves, every pair compared.
void markHeadsPairwise(const Rows& R, double TOL, const std::vector<int>& heads, IntView ISKIP) {
  for (std::size_t b = 0; b < heads.size(); ++b) {
    for (std::size_t a = 0; a < b; ++a) {
      if (R.equal(heads[a], heads[b], TOL)) {
        ISKIP(heads[b]) = heads[a];
        break;
      }
    }
  }
}

// The column with the most distinct values among the heads.
int keyColumn(const Rows& R, const std::vector<int>& heads) {
  int key = 1;
  std::size_t most = 0;
  std::vector<double> vals;
  vals.reserve(heads.size());
  for (int c = 1; c <= R.w; ++c) {
    vals.clear();
    for (int h : heads) {
      const double v = asCompared(R.at(h, c)) + 0.0;
      if (std::isfinite(v)) vals.push_back(v);
    }
    std::sort(vals.begin(), vals.end());
    const std::size_t distinct =
        static_cast<std::size_t>(std::unique(vals.begin(), vals.end()) - vals.begin());
    if (distinct > most) {
      most = distinct;
      key = c;
    }
  }
  return key;
}

// Marks of the group heads among themselves, each compared only with the
// heads whose value in the key column lies within the tolerance of its own.
void markHeadsByWindow(const Rows& R, double TOL, const std::vector<int>& heads, IntView ISKIP) {
  const int key = keyColumn(R, heads);
  // Heads with a finite key, sorted by it.  With a tolerance below 1 a
  // non-finite value equals nothing, and 0 only 0.
  struct Entry {
    double v;
    int row;
  };
  std::vector<Entry> sorted;
  sorted.reserve(heads.size());
  for (int h : heads) {
    const double v = asCompared(R.at(h, key)) + 0.0;
    if (std::isfinite(v)) sorted.push_back({v, h});
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry& a, const Entry& b) { return a.v < b.v || (a.v == b.v && a.row < b.row); });
  // Row x equals row y in the key column when y/x lies strictly within
  // (1 - TOL, 1 + TOL); the window is widened a little against rounding
  // and every candidate is compared exactly.
  constexpr double kSlack = 1e-9;
  for (int g : heads) {
    const double y = asCompared(R.at(g, key)) + 0.0;
    if (!std::isfinite(y)) continue;
    double lo = y, hi = y;
    if (y > 0.0) {
      lo = y / (1.0 + TOL) * (1.0 - kSlack);
      hi = y / (1.0 - TOL) * (1.0 + kSlack);
    } else if (y < 0.0) {
      lo = y / (1.0 - TOL) * (1.0 + kSlack);
      hi = y / (1.0 + TOL) * (1.0 - kSlack);
    }
    auto first = std::lower_bound(sorted.begin(), sorted.end(), lo,
                                  [](const Entry& e, double v) { return e.v < v; });
    int best = 0;
    for (auto it = first; it != sorted.end() && it->v <= hi; ++it) {
      if (it->row >= g || (best != 0 && it->row >= best)) continue;
      if (R.equal(it->row, g, TOL)) best = it->row;
    }
    ISKIP(g) = best;
  }
}

}  // namespace

void MKSKP3(RealView T, int W, int N, double TOL, IntView ISKIP, int LUN, int& IERR) {
  // A NaN tolerance makes no row equal even to itself: refused as well.
  if (!(TOL > 0.0)) {
    writeFmt(LUN, R"(/ "  *** ERROR IN MKSKP3 ***")");
    IERR = -1;
    return;
  }
  for (int i = 1; i <= N; ++i) ISKIP(i) = 0;
  // A negative width makes no two rows equal; a width of 0 makes all equal.
  if (N < 2 || W < 0) return;
  const Rows R{T, W};
  std::vector<int> head, heads;
  groupAlikeRows(R, N, head, heads);
  if (TOL >= 0.5 || W == 0) {
    markHeadsPairwise(R, TOL, heads, ISKIP);
  } else {
    markHeadsByWindow(R, TOL, heads, ISKIP);
  }

  // The other members of each group follow their head.
  for (int i = 1; i <= N; ++i) {
    const int h = head[static_cast<std::size_t>(i)];
    if (h != i) ISKIP(i) = ISKIP(h) != 0 ? ISKIP(h) : h;
  }
}

void RENSKP(IntView IREF, int NREF, int N, IntView ISKIP, IntView INEW) {
  if (NREF == 0) return;
  int next = 0;
  for (int i = 1; i <= N; ++i) {
    if (ISKIP(i) == 0) INEW(i) = ++next;
  }
  for (int i = 1; i <= N; ++i) {
    if (ISKIP(i) > 0) INEW(i) = INEW(ISKIP(i));
  }
  for (int r = 1; r <= NREF; ++r) {
    const int k = IREF(r);
    if (k < 1) {
      IREF(r) = 0;
    } else if (k <= N) {
      IREF(r) = INEW(k);
    }
  }
}

void ShriPrp01(RealView T, int W, int& N, double TOL, int NREF, IntView IREF, IntView SIDEA,
               IntView SIDEB, IntView ISKIP, IntView INEW, int LUN, int& IERR) {
  int status = 0;
  MKSKP3(T, W, N, TOL, ISKIP, LUN, status);
  if (status != 0) {
    writeFmt(LUN, R"(/ / " * ERROR   IN ROUTINE ShriPrp01 *")");
    IERR -= 1;
    return;
  }
  const int M = NZERO(ISKIP, N);
  if (LUN < 1 || M < N) {
    RENSKP(IREF, NREF, N, ISKIP, INEW);
    int kept = 0;
    CMPRWI(SIDEB, 1, N, ISKIP, kept);
    CMPRWI(SIDEA, 1, N, ISKIP, kept);
    CMPRWR(T, W, N, ISKIP, kept);
    N = M;
  }
}

}  // namespace kelvorn
