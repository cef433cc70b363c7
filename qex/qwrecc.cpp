// ECCENT records.
#include "qex/qwrecc.h"

#include <cmath>
#include <cstdint>

#include "qex/util.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {
// Offsets that add up to no more than this are no eccentricity.
constexpr double kEccZero = 1.0E-10;
}  // namespace

void QWRECC(int NECC, IntView MEXECC, RealView ECC, int LD, IntView ORDER, int LPUQEX, int& ISTAT) {
  writeOrder(NECC, MEXECC, ORDER);
  writeFmt(LPUQEX, R"("'" / "'" "            Ecc-ID             Ex     " )"
                   R"("        Ey             Ez")");
  for (int k = 1; k <= NECC; ++k) {
    const int i = ORDER(k);
    if (i == 0) {  // an ID 0 or a repeated ID
      return routineError(LPUQEX, "QWRECC", ISTAT);
    }
    const std::int64_t r = static_cast<std::int64_t>(LD) * (i - 1);
    const double ex = ECC(r + 1), ey = ECC(r + 2), ez = ECC(r + 3);
    if (std::fabs(ex) + std::fabs(ey) + std::fabs(ez) > kEccZero) {
      writeFmt(LPUQEX, R"(" ECCENT   " I10 3F15.3)", {MEXECC(i), ex, ey, ez});
    }
  }
}

}  // namespace kelvorn
