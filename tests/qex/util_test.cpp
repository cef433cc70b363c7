// Write order, list helpers, zero eccentricities, blank squeezing and text
// appending of the QEX writer.
#include "qex/util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvorn {
namespace {

IntView view(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }

// The rank of every ID by counting, as the write order is defined; slots
// outside 1..N are dropped.
std::vector<int> orderByCounting(const std::vector<int>& ids, int nneg) {
  const int n = static_cast<int>(ids.size());
  std::vector<int> order(ids.size(), 0);
  for (int i = 1; i <= n; ++i) {
    const int v = ids[static_cast<std::size_t>(i - 1)];
    if (v == 0) continue;
    int rank = 0;
    if (v > 0) {
      rank = 1;
      for (int w : ids) rank += (w > 0 && w < v) ? 1 : 0;
    } else {
      rank = n - nneg + 1;
      for (int w : ids) rank += (w < 0 && w > v) ? 1 : 0;
    }
    if (rank >= 1 && rank <= n) order[static_cast<std::size_t>(rank - 1)] = i;
  }
  return order;
}

std::vector<int> idsort(std::vector<int> ids, int nneg) {
  std::vector<int> order(ids.size(), 0);
  IDSORT(static_cast<int>(ids.size()), nneg, view(ids), view(order));
  return order;
}

int negatives(std::vector<int> ids) { return ICNTLT(0, view(ids), static_cast<int>(ids.size())); }

TEST(IDSORT, TableOfLists) {
  struct Case {
    std::vector<int> ids;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{7, -2, 3, 0, -9}, {3, 1, 0, 2, 5}},  // the empty slot of the 0 between the signs
      {{5, 5, 2}, {3, 2, 0}},                // the second 5 wins, the slot behind stays empty
      {{}, {}},
      {{0, 0}, {0, 0}},
      {{-1, -5, -3}, {1, 3, 2}},             // closer to 0 first
      {{-4, 6, -4, 0, 6}, {5, 0, 0, 3, 0}},  // repeats of both signs
      {{42}, {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsort(c.ids, negatives(c.ids)), c.order) << "first id " << (c.ids.empty() ? 0 : c.ids[0]);
  }
}

TEST(IDSORT, SameSlotsAsCountingOnRandomLists) {
  std::mt19937 rng(20240611);
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = static_cast<int>(rng() % 40);
    const int range = 1 + static_cast<int>(rng() % 12);  // small ranges give many repeats and zeros
    std::uniform_int_distribution<int> pick(-range, range);
    std::vector<int> ids(static_cast<std::size_t>(n));
    for (int& v : ids) v = pick(rng);
    const int nneg = negatives(ids);
    ASSERT_EQ(idsort(ids, nneg), orderByCounting(ids, nneg)) << "trial " << trial;
  }
}

// A count of negatives that is not the true one still fills only slots
// 1..N, the ones the counting definition fills.
TEST(IDSORT, WrongNegativeCountStaysInsideTheList) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 500; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 20);
    std::uniform_int_distribution<int> pick(-6, 6);
    std::vector<int> ids(static_cast<std::size_t>(n));
    for (int& v : ids) v = pick(rng);
    const int nneg = negatives(ids) + static_cast<int>(rng() % 7) - 3;
    ASSERT_EQ(idsort(ids, nneg), orderByCounting(ids, nneg)) << "trial " << trial;
  }
}

// At the joint limit the order comes in one sort, not in a count per ID.
TEST(IDSORT, FiftyThousandInterleavedIds) {
  const int n = 50000;
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[static_cast<std::size_t>(i)] = (i % 2 == 0) ? n - i : -(i + 1);  // 50000, -2, 49998, -4 ...
  const std::vector<int> order = idsort(ids, negatives(ids));
  std::vector<int> written;
  for (int k : order) written.push_back(ids[static_cast<std::size_t>(k - 1)]);
  std::vector<int> expected;
  for (int v = 2; v <= n; v += 2) expected.push_back(v);
  for (int v = 2; v <= n; v += 2) expected.push_back(-v);
  EXPECT_EQ(written, expected);
}

TEST(ICNTLT, CountsBelowThreshold) {
  struct Case {
    int thr;
    std::vector<int> ia;
    int n;
    int expected;
  };
  const Case cases[] = {
      {0, {7, -2, 3, 0, -9}, 5, 2}, {0, {7, -2, 3, 0, -9}, 2, 1}, {4, {7, -2, 3, 0, -9}, 5, 4},
      {0, {-1}, 0, 0},              {0, {-1}, -3, 0},
  };
  for (Case c : cases) EXPECT_EQ(ICNTLT(c.thr, view(c.ia), c.n), c.expected) << c.thr << " n " << c.n;
}

TEST(IREPL, ReplacesOnlyWithinN) {
  std::vector<int> ia = {2, 1, 2, 3, 2};
  IREPL(view(ia), 4, 2, 0);
  EXPECT_EQ(ia, (std::vector<int>{0, 1, 0, 3, 2}));
  IREPL(view(ia), 0, 3, 9);
  EXPECT_EQ(ia, (std::vector<int>{0, 1, 0, 3, 2}));
}

TEST(ECCZRO, DetachesOnlyRowsSummingBelowThreshold) {
  constexpr int kLd = 9;
  // Rows: 1 (0, 0, 1e-11), 2 (0, 0, 1e-10), 3 (-4e-11, 4e-11, 1e-11), 4 (0, 0.5, 0).
  std::vector<double> ecc(4 * kLd, 7.0);  // words 4..9 of a row play no part
  const double offsets[4][3] = {{0, 0, 1e-11}, {0, 0, 1e-10}, {-4e-11, 4e-11, 1e-11}, {0, 0.5, 0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) ecc[static_cast<std::size_t>(r * kLd + c)] = offsets[static_cast<std::size_t>(r)][c];
  std::vector<int> melecc = {1, 2, 3, 4, 0, 1, 5, -1, 2, 1};
  const std::vector<double> before = ecc;
  ECCZRO(RealView(ecc.data(), static_cast<std::int64_t>(ecc.size())), kLd, 4, view(melecc), 9);
  EXPECT_EQ(melecc, (std::vector<int>{0, 2, 0, 4, 0, 0, 5, -1, 2, 1}));  // word 10 lies beyond NWMNPC
  EXPECT_EQ(ecc, before);
}

std::vector<int> codes(const std::string& s) {
  std::vector<int> v;
  for (char ch : s) v.push_back(ch == '0' ? 0 : static_cast<unsigned char>(ch));
  return v;
}

TEST(SQZBLK, SqueezesRunsOfBlanks) {
  // '0' in these texts stands for the end code 0.
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"A  B   C0", "A B C0   "},
      {"   AB", " AB  "},
      {"AB", "AB"},
      {"    ", "    "},
      {"A 0  B", "A 0 B "},  // codes after the end code are squeezed as well
  };
  for (const Case& c : cases) {
    std::vector<int> ia = codes(c.in);
    SQZBLK(view(ia), static_cast<int>(ia.size()));
    EXPECT_EQ(ia, codes(c.out)) << '"' << c.in << '"';
  }
}

TEST(STRAPP, AppendsToTheTrimmedText) {
  struct Case {
    std::string buf;
    std::string s;
    std::string out;
  };
  const Case cases[] = {
      {"      ", "_", "_     "},
      {" ab c ", "_", "ab c_ "},
      {"ab    ", "qex.fem", "abqex."},  // cut to the buffer
      {"", "x", ""},
      {"  a   ", "b ", "ab    "},
      {"abcdef", "_", "abcdef"},
  };
  for (const Case& c : cases) {
    std::string buf = c.buf;
    STRAPP(std::span<char>(buf.data(), buf.size()), c.s);
    EXPECT_EQ(buf, c.out) << '"' << c.buf << "\" + \"" << c.s << '"';
  }
}

}  // namespace
}  // namespace kelvorn
