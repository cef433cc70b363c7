// UNITVEC and NODTRANS records.
#include "qex/qwrtra.h"

#include <cstdint>

#include "qex/util.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

void QWRTRA(int NLC, IntView MEXLOC, RealView ZLOC, int NTRANS, IntView MEXTRA, RealView RNTRAN,
            IntView ORDER, int LPUQEX, int& ISTAT) {
  // ORDER gets the positions of MEXLOC in ascending ID; a slot of 0 marks an ID 0 or a repeated
  // ID.
  writeOrder(NLC, MEXLOC, ORDER);
  writeFmt(LPUQEX, R"("'" / "'" "            Loc-Coo           dx      " )"
                   R"("       dy             dz ")");
  for (int k = 1; k <= NLC; ++k) {
    const int i = ORDER(k);
    // The first such slot stops the routine: the UNITVEC records before it stay in the file and no
    // NODTRANS section is written.
    if (i == 0) {  // an ID 0 or a repeated ID
      return routineError(LPUQEX, "QWRTRA", ISTAT);
    }
    const std::int64_t r = 3 * static_cast<std::int64_t>(i - 1);
    writeFmt(LPUQEX, R"(" UNITVEC  " I10 3F15.5)", {MEXLOC(i), ZLOC(r + 1), ZLOC(r + 2), ZLOC(r + 3)});
  }

  if (NTRANS < 1) return;
  writeFmt(LPUQEX, R"("'" / "'" "           Node_Trans                 Matrix  ")");
  for (int i = 1; i <= NTRANS; ++i) {
    // Each line of the record takes every third of the nine words: 1, 4, 7, then 2, 5, 8, then 3,
    // 6, 9.
    const RealView T = RNTRAN.from(9 * static_cast<std::int64_t>(i - 1) + 1, 9);
    writeFmt(LPUQEX, R"(" NODTRANS " I10 3F15.3 / 20X 3F15.3 / 20X 3F15.3)",
             {MEXTRA(i), T(1), T(4), T(7), T(2), T(5), T(8), T(3), T(6), T(9)});
  }
}

}  // namespace kelvorn
