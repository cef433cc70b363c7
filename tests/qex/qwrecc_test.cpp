// ECCENT records: header, threshold, order, the error exit.
#include "qex/qwrecc.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

// Expected header line, always written right after the lone quote line, even when no records
// follow.
const std::string kHead = "'            Ecc-ID             Ex             Ey             Ez";

// Rows of nine reals; words 1-3 the offsets, the rest must not matter.
Lines write(std::vector<int> ids, const std::vector<std::vector<double>>& offsets, int& status) {
  // Each offset row is padded with six 99.0 fillers, giving nine reals per ECCENT entry to match
  // the stride of 9. For two IDs the real view covers 18 values, and only words 1-3 of each row
  // are the offsets under test.
  const int n = static_cast<int>(ids.size());
  std::vector<double> ecc;
  for (const auto& o : offsets) {
    ecc.insert(ecc.end(), o.begin(), o.end());
    ecc.insert(ecc.end(), 6, 99.0);
  }
  // The order scratch is seeded with -7 and holds one entry more than needed; only the first n
  // entries are handed to QWRECC.
  std::vector<int> order(ids.size() + 1, -7);
  return recordLines([&] {
    QWRECC(n, IntView(ids.data(), n), RealView(ecc.data(), 9 * n), 9, IntView(order.data(), n),
           kQexUnit, status);
  });
}

TEST(QWRECC, NoEccentricityTheHeaderAlone) {
  int status = 0;
  EXPECT_EQ(write({}, {}, status), (Lines{"'", kHead}));
  EXPECT_EQ(status, 0);
}

// ID 3 at exactly 1e-10 and ID 2 at zero are not written. IDs 8 and 6 are written, even though
// each component of 6 is below 1e-10, and 6 prints as -0.000. The output comes out as 5, 6, 8.
TEST(QWRECC, WrittenAboveTheThresholdInAscendingId) {
  int status = 0;
  const Lines lines = write({8, 3, 5, 6, 2},
                            {{0, 0, 2.0e-10}, {0, 0, 1.0e-10}, {0.5, -0.25, 1.125},
                             {-6.0e-11, 5.0e-11, 0}, {0, 0, 0}},
                            status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines, (Lines{"'", kHead,
                          " ECCENT            5          0.500         -0.250          1.125",
                          " ECCENT            6         -0.000          0.000          0.000",
                          " ECCENT            8          0.000          0.000          0.000"}));
}

TEST(QWRECC, EmptyPlaceInTheOrderIsTheErrorExit) {
  int status = 0;
  // Both rows carry ID 4. One record for ID 4 is written with the second row's offset 2.0, then
  // the blank line and the error line follow, and status becomes -1.
  const Lines lines = write({4, 4}, {{1, 0, 0}, {2, 0, 0}}, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(lines, (Lines{"'", kHead, " ECCENT            4          2.000          0.000          0.000",
                          "", "  *** ERROR IN QWRECC ***"}));
}

}  // namespace
}  // namespace kelvorn
