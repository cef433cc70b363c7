// NODE records: one line per node, the coordinates with as many decimals as
// the largest coordinate of the model leaves room for in 15 columns.
#include "qex/qwrnod.h"

#include <cmath>

#include "qex/util.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// The record forms by number of decimals: 5, 4 and 3.
struct NodeForm {
  FmtLayout plain;      // no boundary codes: 65 characters
  FmtLayout withCodes;  // two blanks and six codes: 79 characters
};
NodeForm kForm5 = {FmtLayout(R"(" NODE     " I10 3F15.5)"), FmtLayout(R"(" NODE     " I10 3F15.5 2X 6I2)")};
NodeForm kForm4 = {FmtLayout(R"(" NODE     " I10 3F15.4)"), FmtLayout(R"(" NODE     " I10 3F15.4 2X 6I2)")};
NodeForm kForm3 = {FmtLayout(R"(" NODE     " I10 3F15.3)"), FmtLayout(R"(" NODE     " I10 3F15.3 2X 6I2)")};

}  // namespace

void QWRNOD(int NNP, IntView MNPEX, RealView TCOORD, IntView NBOUN, IntView ORDER, int LPUQEX,
            int& ISTAT) {
  (void)ISTAT;  // no failure of its own

  // One choice of decimals for the whole file, from the largest magnitude.
  double xmax = 0.0;
  for (int k = 1; k <= 3 * NNP; ++k) {
    const double a = std::fabs(TCOORD(k));
    if (a > xmax) xmax = a;
  }
  const NodeForm& form = xmax < 1.0e7 ? kForm5 : xmax < 1.0e8 ? kForm4 : kForm3;

  writeOrder(NNP, MNPEX, ORDER);

  writeFmt(LPUQEX, R"("'" / "'            Node ID            X      " )"
                   R"("        Y              Z    Boundary code")");

  int codes[6];
  for (int k = 1; k <= NNP; ++k) {
    const int i = ORDER(k);
    if (i == 0) continue;  // a node ID 0 or a repeated ID
    long sum = 0;
    for (int d = 0; d < 6; ++d) {
      int c = NBOUN(6 * (i - 1) + d + 1);
      if (c == 4 || c == 5) c = 0;
      codes[d] = c;
      sum += c;
    }
    if (sum == 54) continue;  // marked as a node not to be written
    const double x = TCOORD(3 * (i - 1) + 1);
    const double y = TCOORD(3 * (i - 1) + 2);
    const double z = TCOORD(3 * (i - 1) + 3);
    if (sum == 0) {
      writeFmt(LPUQEX, form.plain, {MNPEX(i), x, y, z});
    } else {
      writeFmt(LPUQEX, form.withCodes,
               {MNPEX(i), x, y, z, codes[0], codes[1], codes[2], codes[3], codes[4], codes[5]});
    }
  }
}

}  // namespace kelvorn
