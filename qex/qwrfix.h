// The BEAMHING section of the QEX file: member end releases.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes, in stored order, one BEAMHING record per two-node element whose
// end codes are not both 111111: the six digits of each end's release code
// (FX FY FZ MX MY MZ, 1 fixed, 0 released) and the element ID.  The codes
// of element i stand in MELFIX at MPMNPC(i) and MPMNPC(i) + 1; an element
// whose positions lie outside MELFIX counts as rigid.  Elements with more or
// fewer than two nodes are never written.  The section header precedes the
// first record.  MNPC is not used.  No failure.
void QWRFIX(int NEL, IntView MELFIX, IntView MNPC, IntView MPMNPC, IntView MELEX, int LPUQEX);

}  // namespace kelvorn
