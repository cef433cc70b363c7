// The ElmTrans section of the QEX file: element transformations.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes, in stored order, one ElmTrans record per element with a
// transformation in MELTRANS: greater than 0 a global node (its internal
// number, written as its ID of MNPEX), less than 0 a local node number
// (negated); 0 none.  The section header precedes the first record.  A
// global node beyond the nodes of MNPEX is written as the number itself.
// MELTYP is not used.  No failure.
void QWR_ElmTr(int NEL, IntView MELEX, IntView MELTYP, IntView MELTRANS, IntView MNPEX, int LPUQEX);

}  // namespace kelvorn
