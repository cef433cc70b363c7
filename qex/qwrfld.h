// The FLOODED section of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// When any element has a MELFLD flag above 0: the FLOODED section header,
// then the IDs of the elements flagged exactly 1, in ascending ID, six to a
// line, each line starting with the keyword (the keyword alone when no flag
// is 1).  Nothing at all when no flag is above 0.  ORDER and IDLIST are work
// lists of NEL words each.  No failure: ISTAT is left alone.
void QWRFLD(int NEL, IntView MELFLD, IntView MELEX, IntView ORDER, IntView IDLIST, int LPUQEX,
            int& ISTAT);

}  // namespace kelvorn
