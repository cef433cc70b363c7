// The two views of the work array share their words.
#include "support/workarray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kelvorn {
namespace {

TEST(WorkArray, DoubleKOccupiesWords2kMinus1And2k) {
  WorkArray wa;
  ASSERT_TRUE(wa.allocate(10));
  IntView iw = wa.IW();
  RealView rw = wa.RW();
  EXPECT_EQ(iw.size(), 10);
  EXPECT_EQ(rw.size(), 5);
  rw(2) = 1.0;  // IEEE 1.0 is 0x3FF00000'00000000, little end first
  EXPECT_EQ(iw(3), 0);
  EXPECT_EQ(iw(4), 0x3FF00000);
  IntView tail = iw.from(4);
  EXPECT_EQ(tail(1), 0x3FF00000);
  EXPECT_EQ(tail.size(), 7);
}

TEST(WorkArray, SlicesWithinTheView) {
  std::int32_t words[6] = {1, 2, 3, 4, 5, 6};
  const IntView v(words, 6);
  struct Case {
    std::int64_t k, n;  // n < 0: from(k), to the end
    std::int64_t size;
    std::int32_t first;  // 0 when the slice is empty
  } cases[] = {
      {1, 6, 6, 1}, {1, 0, 0, 0}, {6, 1, 1, 6}, {7, 0, 0, 0},
      {3, 2, 2, 3}, {1, -1, 6, 1}, {4, -1, 3, 4}, {7, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n);
    const IntView s = c.n < 0 ? v.from(c.k) : v.from(c.k, c.n);
    EXPECT_EQ(s.size(), c.size);
    EXPECT_EQ(s.data(), words + (c.k - 1));
    if (c.first != 0) {
      EXPECT_EQ(s(1), c.first);
    }
  }
  EXPECT_EQ(IntView().from(1).size(), 0);
  EXPECT_EQ(IntView().from(1, 0).size(), 0);
}

// A slice outside its view ends the program with one line, in release
// builds as well: nothing past an array is ever addressed.
TEST(WorkArrayDeathTest, SlicesOutsideTheViewAbort) {
  std::int32_t words[6] = {};
  const IntView v(words, 6);
  struct Case {
    std::int64_t k, n;
  } cases[] = {
      {1, -1},  // a negative length is never "to the end"
      {3, -5}, {0, 1}, {-4, 1}, {1, 7}, {6, 2}, {8, 0},
      {INT64_MIN, 0}, {2, INT64_MAX}, {INT64_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n);
    EXPECT_DEATH((void)v.from(c.k, c.n), "program fault: work-array slice");
  }
  for (std::int64_t k : {std::int64_t{0}, std::int64_t{8}, std::int64_t{-1}, INT64_MIN}) {
    SCOPED_TRACE(k);
    EXPECT_DEATH((void)v.from(k), "program fault: work-array slice");
  }
}

}  // namespace
}  // namespace kelvorn
