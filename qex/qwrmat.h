// The material sections of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes the NMA materials (MEXMAT IDs, MATYP type codes, TMAPA rows of
// MXMAPR reals) to unit LPUQEX, grouped by type code into sections in a
// fixed order (MATERIAL Elastic, MISOIEP, SPRIDIAG/SPRIFULL,
// HYPELAST/ELPLCURV, MREF, CompS, Bearing, LoadElem, Equipment, Fric, RAO),
// each in ascending material ID.  Materials of other type codes are left
// out under "# WARNING from QWRMAT: Materials missing ! ".  IDLIST and
// ORDER are work lists of NMA words.  An ID without a place in the order
// (0, or repeated within a section), a curve with more points than its row
// holds, or an integer word outside the integer range is the error exit:
// an empty line and "  *** ERROR IN QWRMAT ***" in the QEX file, ISTAT =
// -1, the records before it stay.  ISTAT is left alone otherwise.
void QWRMAT(int NMA, int MXMAPR, IntView MEXMAT, IntView MATYP, RealView TMAPA, IntView IDLIST,
            IntView ORDER, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
