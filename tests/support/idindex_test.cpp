// The ID index must answer exactly what a first-match linear search answers.
#include "support/idindex.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvorn {
namespace {

TEST(IdIndex, FirstPositionLikeALinearSearch) {
  // Repeats, negatives, zero, the 32-bit extremes and IDs that collide in a
  // small table.
  std::vector<std::int32_t> ids = {7, -1, 0, 7, 2147483647, -2147483647 - 1, 16, 32, 48, -1, 5};
  IntView v(ids.data(), std::ssize(ids));
  IdIndex index;
  index.reserve(static_cast<int>(ids.size()));
  index.build(v, static_cast<int>(ids.size()));
  for (std::int32_t probe : {7, -1, 0, 2147483647, -2147483647 - 1, 16, 32, 48, 5, 3, 64, -7}) {
    int want = 0;
    for (std::size_t k = 0; k < ids.size() && want == 0; ++k)
      if (ids[k] == probe) want = static_cast<int>(k) + 1;
    EXPECT_EQ(index.find(probe), want) << probe;
  }
  EXPECT_EQ(index.size(), 9);
}

TEST(IdIndex, RoomIsKeptAndClearForgets) {
  IdIndex index;
  index.reserve(2);
  EXPECT_TRUE(index.add(10, 1));
  EXPECT_TRUE(index.add(20, 2));
  EXPECT_TRUE(index.add(10, 3));  // known: the first position stays
  EXPECT_FALSE(index.add(30, 3));
  EXPECT_EQ(index.find(10), 1);
  EXPECT_EQ(index.find(30), 0);
  index.clear();
  EXPECT_EQ(index.find(10), 0);
  EXPECT_TRUE(index.add(30, 1));
  EXPECT_EQ(index.find(30), 1);
}

TEST(IdIndex, ManyConsecutiveIds) {
  const int n = 50000;
  std::vector<std::int32_t> ids(n);
  for (int k = 0; k < n; ++k) ids[static_cast<std::size_t>(k)] = 1000 + 3 * k;
  IdIndex index;
  index.reserve(n);
  index.build(IntView(ids.data(), n), n);
  for (int k = 0; k < n; k += 997) EXPECT_EQ(index.find(1000 + 3 * k), k + 1);
  EXPECT_EQ(index.find(1001), 0);
}

// The table grows while IDs come: repeats before and after each doubling
// keep their first positions.
TEST(IdIndex, FirstPositionsSurviveGrowth) {
  std::vector<std::int32_t> ids;
  for (int k = 0; k < 500; ++k) ids.push_back((k * 7919) % 173 - 60);
  IdIndex index;
  index.reserve(static_cast<int>(ids.size()));
  index.build(IntView(ids.data(), std::ssize(ids)), static_cast<int>(ids.size()));
  for (std::int32_t probe = -70; probe <= 120; ++probe) {
    int want = 0;
    for (std::size_t k = 0; k < ids.size() && want == 0; ++k)
      if (ids[k] == probe) want = static_cast<int>(k) + 1;
    EXPECT_EQ(index.find(probe), want) << probe;
  }
  EXPECT_EQ(index.size(), 173);
}

// Dense IDs sit in a table indexed by the ID, the rest in the hash table; an
// ID that came before the dense table reached it stays findable after the
// table grew over it, and its first position stays.
TEST(IdIndex, IdsHashedBeforeTheDenseTableReachesThem) {
  std::vector<std::int32_t> ids = {5000, 70000, -3, 0};
  for (int k = 1; k <= 4500; ++k) ids.push_back(k);
  ids.push_back(5000);
  for (int k = 4501; k <= 20000; k += 2) ids.push_back(k);
  ids.push_back(70000);
  ids.push_back(2);
  for (int k = 20001; k <= 80000; k += 3) ids.push_back(k);
  const int n = static_cast<int>(ids.size());
  IdIndex added, built;
  added.reserve(n);
  built.reserve(n);
  for (int k = 1; k <= n; ++k) EXPECT_TRUE(added.add(ids[static_cast<std::size_t>(k - 1)], k));
  built.build(IntView(ids.data(), n), n);
  for (std::int32_t probe : {5000, 70000, -3, 0, 1, 2, 4500, 4501, 4502, 19999, 20000, 20001,
                             20002, 20004, 79999, 80000, 80001, 200000}) {
    int want = 0;
    for (std::size_t k = 0; k < ids.size() && want == 0; ++k)
      if (ids[k] == probe) want = static_cast<int>(k) + 1;
    EXPECT_EQ(added.find(probe), want) << probe;
    EXPECT_EQ(built.find(probe), want) << probe;
  }
  EXPECT_EQ(added.size(), built.size());
}

// Indexes built over the same IDs one after the other answer alike, and an
// index built over the same memory once its IDs have changed answers for
// the new IDs; an index of less room keeps only what its room takes.
TEST(IdIndex, BuiltAgainOverTheSameOrChangedIds) {
  std::vector<std::int32_t> ids(3000);
  for (std::size_t k = 0; k < ids.size(); ++k) ids[k] = static_cast<std::int32_t>(k % 7 == 3 ? 100000 + k : k + 1);
  ids[10] = ids[20];  // a repeat: the first position answers
  const IntView v(ids.data(), std::ssize(ids));
  auto answers = [&](int room) {
    IdIndex index;
    index.reserve(room);
    index.build(v, static_cast<int>(ids.size()));
    std::vector<int> a;
    for (std::int32_t probe : {1, 11, 21, 100003, 100010, 2999, 3000, 5000, 0, -4}) a.push_back(index.find(probe));
    a.push_back(index.size());
    return a;
  };
  auto linear = [&](int room) {
    std::vector<int> a;
    for (std::int32_t probe : {1, 11, 21, 100003, 100010, 2999, 3000, 5000, 0, -4}) {
      int want = 0;
      for (int k = 0; k < room && want == 0; ++k)
        if (ids[static_cast<std::size_t>(k)] == probe) want = k + 1;
      a.push_back(want);
    }
    return a;
  };
  const std::vector<int> first = answers(3000);
  EXPECT_EQ(answers(3000), first);
  EXPECT_EQ(std::vector<int>(first.begin(), first.end() - 1), linear(3000));
  ids[0] = 5000;
  ids[2998] = 100010;
  const std::vector<int> changed = answers(3000);
  EXPECT_EQ(std::vector<int>(changed.begin(), changed.end() - 1), linear(3000));
  EXPECT_NE(changed, first);
  // Room for 2,000: the first 2,001 positions hold 2,000 distinct IDs.
  const std::vector<int> small = answers(2000);
  EXPECT_EQ(small.back(), 2000);
  EXPECT_EQ(std::vector<int>(small.begin(), small.end() - 1), linear(2001));
}

}  // namespace
}  // namespace kelvorn
