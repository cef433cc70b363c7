// The ID index must answer exactly what a first-match linear search answers.
#include "support/idindex.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Large lists are indexed again and again by the readers; each build must
// answer for the list as it is now, whatever was built before from the same
// memory or with other room, and the index must take more IDs afterwards.
TEST(IdIndex, RebuildsFollowTheListAndTheRoom) {
  const int n = 3000;
  std::vector<std::int32_t> ids(n);
  for (int k = 0; k < n; ++k) ids[static_cast<std::size_t>(k)] = 5 * k + 1;
  struct Step {
    int changeAt;  // 1-based position given a new ID (0: none)
    std::int32_t newId;
    int room;
    int size;  // IDs known after the build
  };
  const Step steps[] = {
      {0, 0, n, n},           // first build
      {0, 0, n, n},           // the same list again
      {1500, 2, n, n},        // one ID changed in place
      {1500, 5 * 1500 + 1, n, n - 1},  // now a repeat of the next ID: its first position stays
      {0, 0, 100, 100},       // the same list with less room
      {0, 0, n, n - 1},       // and with full room again
  };
  IdIndex index;
  for (const Step& st : steps) {
    if (st.changeAt > 0) ids[static_cast<std::size_t>(st.changeAt - 1)] = st.newId;
    index.reserve(st.room);
    index.build(IntView(ids.data(), n), n);
    EXPECT_EQ(index.size(), st.size) << st.changeAt << " " << st.room;
    for (int k : {1, 2, 100, 1499, 1500, 1501, 2999, 3000}) {
      int want = 0;
      for (int j = 0; j < std::min(n, k) && want == 0; ++j)
        if (ids[static_cast<std::size_t>(j)] == ids[static_cast<std::size_t>(k - 1)]) want = j + 1;
      if (want > st.room) want = 0;
      if (st.room < n && k > st.room) want = 0;
      EXPECT_EQ(index.find(ids[static_cast<std::size_t>(k - 1)]), want) << k << " room " << st.room;
    }
    EXPECT_EQ(index.find(2), st.changeAt == 1500 && st.newId == 2 ? 1500 : 0);
  }
  index.reserve(n + 1);
  index.build(IntView(ids.data(), n), n);
  EXPECT_TRUE(index.add(-4, n + 1));
  EXPECT_EQ(index.find(-4), n + 1);
  index.build(IntView(ids.data(), n), n);
  EXPECT_EQ(index.find(-4), 0);
}

}  // namespace
}  // namespace kelvorn
