// The UNITVEC section (local coordinate systems) and the NODTRANS section
// (node transformation matrices) of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes the UNITVEC section header, then one UNITVEC record per local
// system in ascending ID: the ID of MEXLOC and the vector of ZLOC (3 per
// system) in columns of 15.  When NTRANS >= 1, the NODTRANS section follows
// in stored order: the ID of MEXTRA and the 3 x 3 matrix of RNTRAN (9 per
// transformation, column by column) on three lines, one column per line.
// ORDER is a work list of NLC words.  A local-system ID that is 0 or
// repeated is an error: "*** ERROR IN QWRTRA ***" on LPUQEX, ISTAT = -1.
void QWRTRA(int NLC, IntView MEXLOC, RealView ZLOC, int NTRANS, IntView MEXTRA, RealView RNTRAN,
            IntView ORDER, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
