// Load records on hand-made load arrays: section headers, case order,
// illegal cases, the one- and two-line forms, the skip threshold, element
// kinds and the shell load kinds.
#include "qex/qwrloa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

constexpr int kLun = 23;

const std::vector<std::string> kNodeHead = {
    "'", "'            Load Case  Node ID        L O A D   I N T E N S I T Y "};
const std::vector<std::string> kBeamHead = {
    "'", "'            Load Case  Elem ID        L O A D   I N T E N S I T Y "};
const std::vector<std::string> kShellHead = {
    "'", "'            Load Case  Elem ID    Press1      Press2      Press3      Press4"};
const std::vector<std::string> kShelPresHead = {
    "'", "'", "'            Load Case   Type      Press     ListTyp     Elem ... "};
const std::vector<std::string> kGravityHead = {
    "'", "'            Load Case   Acc_X       Acc_Y       Acc_Z          "};

// A model of NNP nodes and NEL elements with NLDCS cases, all loads 0.
struct Loads {
  int nnp, nel, ncase;
  std::vector<int> mnpex, melex, meltyp, mexloa, mlotyp;
  std::vector<double> conloa, disloa, surloa, volmlo;

  Loads(std::vector<int> nodes, std::vector<int> elements, std::vector<int> types,
        std::vector<int> cases)
      : nnp(static_cast<int>(nodes.size())), nel(static_cast<int>(elements.size())),
        ncase(static_cast<int>(cases.size())), mnpex(std::move(nodes)), melex(std::move(elements)),
        meltyp(std::move(types)), mexloa(std::move(cases)) {
    meltyp.push_back(0);  // MELTYP has NEL + 1 words
    const auto n = static_cast<std::size_t>(ncase);
    mlotyp.assign(static_cast<std::size_t>(nel) * n, 0);
    conloa.assign(6 * static_cast<std::size_t>(nnp) * n, 0.0);
    disloa.assign(6 * static_cast<std::size_t>(nel) * n, 0.0);
    surloa.assign(6 * static_cast<std::size_t>(nel) * n, 0.0);
    volmlo.assign(3 * n, 0.0);
  }
  // Row of node/element I (1-based) in case C.
  void node(int c, int i, std::vector<double> row) { put(conloa, 6 * nnp, c, i, row); }
  void beam(int c, int i, std::vector<double> row) { put(disloa, 6 * nel, c, i, row); }
  void shell(int c, int i, int kind, std::vector<double> row) {
    put(surloa, 6 * nel, c, i, row);
    mlotyp[static_cast<std::size_t>(nel * (c - 1) + i - 1)] = kind;
  }
  void gravity(int c, std::vector<double> row) {
    for (std::size_t k = 0; k < row.size(); ++k) volmlo[static_cast<std::size_t>(3 * (c - 1)) + k] = row[k];
  }
  static void put(std::vector<double>& a, int block, int c, int i, const std::vector<double>& row) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      a[static_cast<std::size_t>(block * (c - 1) + 6 * (i - 1)) + k] = row[k];
    }
  }

  // What QWRLOA writes, line by line.
  std::vector<std::string> write(int expectStatus = 0) {
    plat::resetUnits();
    UnitCapture qex(kLun);
    std::vector<int> order(static_cast<std::size_t>(std::max(nnp, nel)) + 1, -3);
    int status = 0;
    QWRLOA(nnp, nel, ncase, view(mnpex, nnp), view(melex, nel), view(mexloa, ncase),
           view(meltyp, nel + 1), rview(conloa), rview(disloa), rview(surloa), rview(volmlo),
           view(mlotyp, nel * ncase), view(order, std::max(nnp, nel)), kLun, status);
    EXPECT_EQ(status, expectStatus);
    return split(qex.text());
  }
  static IntView view(std::vector<int>& v, int n) { return IntView(v.data(), n); }
  static RealView rview(std::vector<double>& v) { return RealView(v.data(), std::ssize(v)); }
  static std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(QWRLOA, NoCasesWritesTheFourHeaders) {
  Loads m({1, 2}, {1}, {15}, {});
  EXPECT_EQ(m.write(), join({kNodeHead, kBeamHead, kShellHead, kGravityHead}));
}

// Cases 3 and 1: case 1 first in every section.
TEST(QWRLOA, CasesByCaseNumber) {
  Loads m({1, 2}, {10, 20}, {15, 24}, {3, 1});
  for (int c : {1, 2}) {
    const double f = c * 1000.0;
    m.node(c, 2, {f, 0, 0, 0, 0, 0});
    m.beam(c, 1, {0, -f, 0, 0, -f, 0});
    m.shell(c, 2, 1, {f, 0, 0, 0});
    m.gravity(c, {0, 0, -9.81 * c});
  }
  EXPECT_EQ(m.write(),
            join({kNodeHead,
                  {" NODELOAD          1         2    2.00000E+03    0.00000E+00    0.00000E+00",
                   " NODELOAD          3         2    1.00000E+03    0.00000E+00    0.00000E+00"},
                  kBeamHead,
                  {" BEAMLOAD          1        10    0.00000E+00   -2.00000E+03    0.00000E+00",
                   " BEAMLOAD          3        10    0.00000E+00   -1.00000E+03    0.00000E+00"},
                  kShellHead,
                  {" PRESSURE          1        20  2.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00",
                   " PRESSURE          3        20  1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00"},
                  kGravityHead,
                  {" GRAVITY           1  0.0000E+00  0.0000E+00 -1.9620E+01",
                   " GRAVITY           3  0.0000E+00  0.0000E+00 -9.8100E+00"}}));
}

// A case number that stands twice: the second rank has no case, in every
// section.
TEST(QWRLOA, RepeatedCaseNumberIsSkippedInEverySection) {
  Loads m({1}, {1}, {15}, {5, 5});
  m.node(1, 1, {1, 0, 0, 0, 0, 0});
  m.node(2, 1, {2, 0, 0, 0, 0, 0});
  const std::vector<std::string> illegal = {"# Illegal Load case no:     0",
                                            "# Skipping case no    :     2"};
  EXPECT_EQ(m.write(),
            join({kNodeHead,
                  {" NODELOAD          5         1    1.00000E+00    0.00000E+00    0.00000E+00"},
                  illegal, kBeamHead, illegal, kShellHead, illegal, kGravityHead, illegal}));
}

TEST(QWRNLO, ForcesAndMoments) {
  Loads m({7, 8, 9}, {}, {}, {1});
  m.node(1, 1, {0, -5000, 0, 0, 0, 0});  // forces only: one line
  m.node(1, 2, {0, 0, 0, 0, 0, 250});    // a pure moment: two lines
  m.node(1, 3, {1e-21, 0, 0, 0, 0, 1e-21});  // below the threshold
  EXPECT_EQ(m.write(),
            join({kNodeHead,
                  {" NODELOAD          1         7    0.00000E+00   -5.00000E+03    0.00000E+00",
                   " NODELOAD          1         8    0.00000E+00    0.00000E+00    0.00000E+00",
                   "                                  0.00000E+00    0.00000E+00    2.50000E+02"},
                  kBeamHead, kShellHead, kGravityHead}));
}

TEST(QWRBLO, EndsComparedAndElementsChosen) {
  // IDs 1..6: members (1, 2, 3, 6), a zero-length member (4) and a plate (5).
  Loads m({1}, {1, 2, 3, 4, 5, 6}, {15, 15, 15, -15, 24, 15}, {1});
  m.beam(1, 1, {1.0, 0, 0, 1.0005, 0, 0});  // equal within 0.001: one line
  m.beam(1, 2, {1.0, 0, 0, 1.002, 0, 0});   // not equal: two lines
  m.beam(1, 3, {1e-21, 1e-21, 1e-21, 1e-21, 1e-21, 1e-21});  // below 1.0E-20
  m.beam(1, 4, {1, 1, 1, 1, 1, 1});
  m.beam(1, 5, {1, 1, 1, 1, 1, 1});
  m.beam(1, 6, {0, 0, 3e-21, 0, 0, 3e-21});  // 6.0E-21 in all: still below
  EXPECT_EQ(m.write(),
            join({kNodeHead, kBeamHead,
                  {" BEAMLOAD          1         1    1.00000E+00    0.00000E+00    0.00000E+00",
                   " BEAMLOAD          1         2    1.00000E+00    0.00000E+00    0.00000E+00",
                   "                                  1.00200E+00    0.00000E+00    0.00000E+00"},
                  kShellHead, kGravityHead}));
}

TEST(QWRLOA, ShellLoadKinds) {
  Loads m({1}, {4, 1, 3, 2, 5}, {24, 24, 25, 24, 24}, {2});
  m.shell(1, 1, 0, {1.5, -2.0, 3.0});           // ID 4: a load vector
  m.shell(1, 2, 1, {-1000.0, 0, 0, 0});         // ID 1: a pressure
  m.shell(1, 3, 2, {1.0, 2.0, 3.0, 4.0});       // ID 3: constant, the mean
  m.shell(1, 4, 2, {0, 0, 0, 0});               // ID 2: nothing to write
  m.shell(1, 5, 2, {-8.0, 0, 0, 0});            // ID 5: a second ShelPres
  EXPECT_EQ(m.write(),
            join({kNodeHead, kBeamHead, kShellHead,
                  {" PRESSURE          2         1 -1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00"},
                  kShelPresHead,
                  {" ShelPres          2     Cons   2.5000E+00    Elem          3",
                   " ShelLoad          2  1.5000E+00 -2.0000E+00  3.0000E+00 Elem          4",
                   " ShelPres          2     Cons  -2.0000E+00    Elem          5"},
                  kGravityHead}));
}

// The stand-in for a missing MLOTYP: every shell load a pressure.
TEST(QWRLOA, AllOneKindsWriteEveryShellLoadAsPressure) {
  Loads m({1}, {1, 2}, {24, 25}, {1});
  m.shell(1, 1, 1, {0, 0, -2.0});
  m.shell(1, 2, 1, {5.0, 0, 0});
  EXPECT_EQ(m.write(),
            join({kNodeHead, kBeamHead, kShellHead,
                  {" PRESSURE          1         1  0.0000E+00  0.0000E+00 -2.0000E+00  0.0000E+00",
                   " PRESSURE          1         2  5.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00"},
                  kGravityHead}));
}

// An empty slot in the write order (a repeated ID) fails the section and
// then QWRLOA; nothing after it is written.
TEST(QWRLOA, EmptyOrderSlotIsTheErrorExit) {
  {
    Loads m({4, 4}, {1}, {15}, {1});
    EXPECT_EQ(m.write(-1), join({kNodeHead,
                                 {"", "  *** ERROR IN QWRNLO ***", "", "  *** ERROR IN QWRLOA ***"}}));
  }
  {
    Loads m({1}, {6, 6}, {15, 15}, {1});
    EXPECT_EQ(m.write(-1), join({kNodeHead, kBeamHead,
                                 {"", "  *** ERROR IN QWRBLO ***", "", "  *** ERROR IN QWRLOA ***"}}));
  }
  {
    // Without cases the order is never walked.
    Loads m({4, 4}, {6, 6}, {15, 15}, {});
    EXPECT_EQ(m.write(), join({kNodeHead, kBeamHead, kShellHead, kGravityHead}));
  }
}

// Elements from the first ID 0 on take no part in the beam and shell loads.
TEST(QWRLOA, ElementsAfterAnIdZeroAreLeftOut) {
  Loads m({1}, {3, 0, 2}, {15, 15, 15}, {1});
  m.beam(1, 1, {1, 0, 0, 1, 0, 0});
  m.beam(1, 3, {2, 0, 0, 2, 0, 0});
  EXPECT_EQ(m.write(),
            join({kNodeHead, kBeamHead,
                  {" BEAMLOAD          1         3    1.00000E+00    0.00000E+00    0.00000E+00"},
                  kShellHead, kGravityHead}));
}

}  // namespace
}  // namespace kelvorn
