// NODE records: columns, boundary codes, decimals, left-out nodes and order.
#include "qex/qwrnod.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

// Unit number given to QWRNOD and also watched by the capture, so the two must stay equal or the
// capture sees no records.
constexpr int kLun = 23;
const std::string kHeader1 = "'";
// The second header line, which the first test checks is exactly 80 characters long.
const std::string kHeader2 =
    "'            Node ID            X              Y              Z    Boundary code";

// One node's ID, its X, Y and Z, and six boundary codes; tests that write {} for the codes get six
// zeros.
struct Node {
  int id;
  std::array<double, 3> xyz;
  std::array<int, 6> codes;
};

// The lines QWRNOD writes for NODES, without their CR LF.
std::vector<std::string> writeNodes(const std::vector<Node>& nodes) {
  plat::resetUnits();
  UnitCapture qex(kLun);
  const int nnp = static_cast<int>(nodes.size());
  // Only nnp words of the order list reach QWRNOD, and the -7 filling means the writer must set
  // every slot itself; the extra word keeps the buffer non-empty when there are no nodes.
  std::vector<int> mnpex, nboun, order(nodes.size() + 1, -7);  // the order list is not cleared
  std::vector<double> tcoord;
  for (const Node& n : nodes) {
    mnpex.push_back(n.id);
    // Coordinates go in node by node, three words each, and codes six words each, matching the
    // 3*nnp and 6*nnp view lengths below.
    tcoord.insert(tcoord.end(), n.xyz.begin(), n.xyz.end());
    nboun.insert(nboun.end(), n.codes.begin(), n.codes.end());
  }
  int status = 0;
  QWRNOD(nnp, IntView(mnpex.data(), nnp), RealView(tcoord.data(), 3 * nnp), IntView(nboun.data(), 6 * nnp),
         IntView(order.data(), nnp), kLun, status);
  EXPECT_EQ(status, 0);
  const std::string text = qex.text();
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text left over without a closing CR LF fails the EXPECT_NE check and is dropped, so a missing
  // line ending cannot pass unnoticed.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(QWRNOD, HeaderOnlyWithoutNodes) {
  const auto lines = writeNodes({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], kHeader1);
  EXPECT_EQ(lines[1], kHeader2);
  EXPECT_EQ(lines[1].size(), 80u);
}

TEST(QWRNOD, OneRecordByBoundaryCodes) {
  struct Case {
    std::array<int, 6> codes;
    std::string line;  // empty: no record
  };
  const std::string coords = " NODE             12        1.50000        0.00000       -2.25000";
  // Codes 4 and 5 print as 0, as in 1 4 5 1 0 5 giving 1 0 0 1 0 0. A node whose printed codes are
  // all 0 gets no code columns. All six codes at 9 drop the record, while five 9s and one 4 still
  // write it.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, coords + "   1 1 1 0 0 0"},
      {{0, 0, 0, 0, 0, 0}, coords},
      {{4, 5, 0, 0, 4, 0}, coords},  // 4 and 5 count as free
      {{1, 4, 5, 1, 0, 5}, coords + "   1 0 0 1 0 0"},
      {{1, 1, 1, 1, 1, 1}, coords + "   1 1 1 1 1 1"},
      {{9, 9, 9, 9, 9, 9}, ""},   // codes summing to 54: not written
      {{9, 9, 9, 9, 9, 4}, coords + "   9 9 9 9 9 0"},
  };
  for (const Case& c : cases) {
    // Node 12 at (1.5, 0, -2.25) gives the shared 65-character coordinate part, which the checks
    // after the loop pin down as 79 characters with the codes added.
    const auto lines = writeNodes({{12, {1.5, 0.0, -2.25}, c.codes}});
    SCOPED_TRACE(c.line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], kHeader1);
    EXPECT_EQ(lines[1], kHeader2);
    if (c.line.empty()) {
      EXPECT_EQ(lines.size(), 2u);
    } else {
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[2], c.line);
    }
  }
  EXPECT_EQ(coords.size(), 65u);
  EXPECT_EQ((coords + "   1 1 1 0 0 0").size(), 79u);
}

// The largest coordinate of the model sets the decimals of every record.
TEST(QWRNOD, DecimalsFollowTheLargestCoordinate) {
  struct Case {
    std::array<double, 3> big;
    std::string first;  // the record of node 1 at (1.5, -0.25, 0)
    std::string second;
  };
  // Every field is 15 wide. A largest magnitude of 9999999 keeps 5 decimals. 5e7 and -1e7 leave 4,
  // and 1e8 and 2e9 leave 3. 1e11 needs 16 characters with 3 decimals, so that field fills with 15
  // asterisks, and node 1 still uses 3 decimals.
  const Case cases[] = {
      {{9999999.0, 0, 0}, " NODE              1        1.50000       -0.25000        0.00000",
       " NODE              2  9999999.00000        0.00000        0.00000"},
      {{0, 5.0e7, 0}, " NODE              1         1.5000        -0.2500         0.0000",
       " NODE              2         0.0000  50000000.0000         0.0000"},
      {{0, 0, -1.0e7}, " NODE              1         1.5000        -0.2500         0.0000",
       " NODE              2         0.0000         0.0000 -10000000.0000"},
      {{2.0e9, 0, 0}, " NODE              1          1.500         -0.250          0.000",
       " NODE              2 2000000000.000          0.000          0.000"},
      {{0, 0, 1.0e8}, " NODE              1          1.500         -0.250          0.000",
       " NODE              2          0.000          0.000  100000000.000"},
      {{0, 1.0e11, 0}, " NODE              1          1.500         -0.250          0.000",
       " NODE              2          0.000***************          0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    // Both nodes carry all-zero codes, so neither gets code columns and the output is two headers
    // plus two records.
    const auto lines = writeNodes({{1, {1.5, -0.25, 0.0}, {}}, {2, c.big, {}}});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], c.first);
    EXPECT_EQ(lines[3], c.second);
  }
}

TEST(QWRNOD, AscendingIdsPositiveFirstWithoutIdZero) {
  // ID 0 is left out even with codes set. Positives come first ascending (3, 7), then negatives
  // nearest zero first (-2, -9). The second node with ID 3 (x = 3.5) is the one written.
  const auto lines = writeNodes({{7, {7, 0, 0}, {}},
                                 {-2, {-2, 0, 0}, {}},
                                 {0, {0.5, 0, 0}, {1, 1, 1, 1, 1, 1}},
                                 {3, {3, 0, 0}, {}},
                                 {-9, {-9, 0, 0}, {}},
                                 {3, {3.5, 0, 0}, {}}});  // a repeated ID: the later node is written
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], " NODE              3        3.50000        0.00000        0.00000");
  EXPECT_EQ(lines[3], " NODE              7        7.00000        0.00000        0.00000");
  EXPECT_EQ(lines[4], " NODE             -2       -2.00000        0.00000        0.00000");
  EXPECT_EQ(lines[5], " NODE             -9       -9.00000        0.00000        0.00000");
}

}  // namespace
}  // namespace kelvorn
