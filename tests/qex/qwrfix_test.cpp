// BEAMHING records: digits, columns, which elements are written, and codes
// that lie outside the release array.
#include "qex/qwrfix.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/qex/record_capture.h"

namespace kelvorn {
namespace {

const std::string kHead = "'               End 1            End 2        Elem ID";

struct El {
  int id;
  int nodes;
};

Lines write(const std::vector<El>& els, std::vector<int> melfix) {
  const int nel = static_cast<int>(els.size());
  std::vector<int> melex, mpmnpc{1};
  for (const El& e : els) {
    melex.push_back(e.id);
    mpmnpc.push_back(mpmnpc.back() + e.nodes);
  }
  std::vector<int> mnpc(static_cast<std::size_t>(mpmnpc.back()), 1);
  return recordLines([&] {
    QWRFIX(nel, IntView(melfix.data(), static_cast<std::int64_t>(melfix.size())),
           IntView(mnpc.data(), static_cast<std::int64_t>(mnpc.size())),
           IntView(mpmnpc.data(), nel + 1), IntView(melex.data(), nel), kQexUnit);
  });
}

TEST(QWRFIX, OneRecordPerReleasedMember) {
  struct Case {
    int c1, c2;
    std::string line;  // empty: nothing at all, no header
  };
  const Case cases[] = {
      {110011, 111111, " BEAMHING    1 1 0 0 1 1      1 1 1 1 1 1          12"},
      {111111, 11111, " BEAMHING    1 1 1 1 1 1      0 1 1 1 1 1          12"},
      {0, 111110, " BEAMHING    0 0 0 0 0 0      1 1 1 1 1 0          12"},
      {111111, 111111, ""},
  };
  for (const Case& c : cases) {
    const Lines lines = write({{12, 2}}, {c.c1, c.c2});
    if (c.line.empty()) {
      EXPECT_EQ(lines, Lines{});
    } else {
      EXPECT_EQ(lines, (Lines{"'", kHead, c.line}));
    }
  }
}

TEST(QWRFIX, StoredOrderTwoNodeElementsOnly) {
  // A 3-node and a 4-node element with codes that are not rigid: never
  // written; the members in stored order, not by ID, their codes at the
  // element-node positions (words 1-2, 3-4 and 12-13).
  const Lines lines = write({{9, 2}, {4, 2}, {5, 3}, {6, 4}, {1, 2}},
                            {111110, 111111, 111111, 111111, 0, 0, 0, 0, 0, 0, 0, 0, 111101});
  EXPECT_EQ(lines, (Lines{"'", kHead, " BEAMHING    1 1 1 1 1 0      1 1 1 1 1 1           9",
                          " BEAMHING    0 0 0 0 0 0      1 1 1 1 0 1           1"}));
}

TEST(QWRFIX, CodesOutsideTheArrayCountAsRigid) {
  // A plate first: the member's codes would lie at words 5 and 6 of four.
  EXPECT_EQ(write({{1, 4}, {2, 2}}, {0, 0, 0, 0}), Lines{});
}

}  // namespace
}  // namespace kelvorn
