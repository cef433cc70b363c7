// The two views of the work array share their words.
#include "support/workarray.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelvorn
