// ElmTrans records: both forms, stored order, nodes outside the table.
#include "qex/qwrelmtr.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

const std::string kHead = "'            Type    Node    ListType     ID ";

Lines write(std::vector<int> melex, std::vector<int> meltrans, std::vector<int> mnpex) {
  const int nel = static_cast<int>(melex.size());
  std::vector<int> meltyp(melex.size() + 1, 15);
  return recordLines([&] {
    QWR_ElmTr(nel, IntView(melex.data(), nel), IntView(meltyp.data(), nel + 1),
              IntView(meltrans.data(), nel), IntView(mnpex.data(), static_cast<std::int64_t>(mnpex.size())),
              kQexUnit);
  });
}

TEST(QWR_ElmTr, BothFormsInStoredOrder) {
  EXPECT_EQ(write({8, 3, 5}, {2, 0, -4}, {100, 200}),
            (Lines{"'", kHead, " ElmTrans   GlobNode      200  Elem          8",
                   " ElmTrans   LocNode         4  Elem          5"}));
}

TEST(QWR_ElmTr, NoTransformationNoHeader) {
  EXPECT_EQ(write({1, 2}, {0, 0}, {1}), Lines{});
}

TEST(QWR_ElmTr, ValuesFromAHostsArrays) {
  // A global node beyond the node table is written as the number itself;
  // the most negative local node is negated without overflow.
  EXPECT_EQ(write({1, 2}, {7, INT_MIN}, {100, 200}),
            (Lines{"'", kHead, " ElmTrans   GlobNode        7  Elem          1",
                   " ElmTrans   LocNode *********  Elem          2"}));
}

}  // namespace
}  // namespace kelvorn
