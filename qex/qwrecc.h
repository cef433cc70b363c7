// The ECCENT section of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes the ECCENT section header, then in ascending ID one ECCENT record
// per eccentricity whose offsets (words 1-3 of its row of LD reals in ECC)
// add up in magnitude to more than 1.0E-10: the ID of MEXECC and ex, ey, ez
// in columns of 15.  ORDER is a work list of NECC words.  An ID that is 0 or
// repeated is an error: "*** ERROR IN QWRECC ***" on LPUQEX, ISTAT = -1.
void QWRECC(int NECC, IntView MEXECC, RealView ECC, int LD, IntView ORDER, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
