// The NODE section of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes the NODE section header and one NODE record per node to unit
// LPUQEX in ascending node ID (positive IDs first, then negative IDs by
// magnitude): the ID, the coordinates of TCOORD (3 per node) in columns of
// 15 and, when any code is set, the six codes of NBOUN (6 per node).  Codes
// 4 and 5 are written as 0; a node whose codes add up to 54 is left out, as
// are nodes with ID 0 and all but the last of a repeated ID.  ORDER is a work
// list of NNP words.  ISTAT, the writer status, is left alone: the routine
// has no failure of its own.
void QWRNOD(int NNP, IntView MNPEX, RealView TCOORD, IntView NBOUN, IntView ORDER, int LPUQEX,
            int& ISTAT);

}  // namespace kelvorn
