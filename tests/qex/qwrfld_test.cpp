// FLOODED records: six IDs to a line, ascending ID, flags other than 1.
#include "qex/qwrfld.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

const std::string kHead = "'             Elem ID_1 Elem ID_2 Elem_ID_3 ...... ";

Lines write(std::vector<int> melex, std::vector<int> melfld) {
  const int nel = static_cast<int>(melex.size());
  std::vector<int> scra(2 * melex.size() + 1, -7);
  int status = 0;
  Lines lines = recordLines([&] {
    QWRFLD(nel, IntView(melfld.data(), nel), IntView(melex.data(), nel),
           IntView(scra.data() + nel, nel), IntView(scra.data(), nel), kQexUnit, status);
  });
  EXPECT_EQ(status, 0);
  return lines;
}

TEST(QWRFLD, SevenFloodedTwoLines) {
  EXPECT_EQ(write({7, 3, 5, 1, 2, 6, 4, 8}, {1, 1, 1, 1, 1, 1, 1, 0}),
            (Lines{"'", kHead,
                   " FLOODED             1         2         3         4         5         6",
                   " FLOODED             7"}));
}

TEST(QWRFLD, FlagsOtherThanOne) {
  struct Case {
    std::vector<int> flags;
    Lines lines;
  };
  const Case cases[] = {
      {{0, 0, 0}, {}},                          // nothing flooded: nothing at all
      {{0, -1, 0}, {}},                         // negative flags count as none
      {{2, 0, 0}, {"'", kHead, " FLOODED    "}},  // only flag 2: the keyword alone
      {{2, 1, 3}, {"'", kHead, " FLOODED            20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(write({10, 20, 30}, c.flags), c.lines);
}

TEST(QWRFLD, IdZeroAndNegativeIds) {
  // ID 0 has no place in the order; negative IDs follow by magnitude.
  EXPECT_EQ(write({-5, 0, 4, -2}, {1, 1, 1, 1}),
            (Lines{"'", kHead, " FLOODED             4        -2        -5"}));
}

}  // namespace
}  // namespace kelvorn
