// Model commands that no reader reads, told in the log so that a COMPLETED
// run names what it did not convert.
//
// One pass over the STAAD file, from its top to the first LOADING line (the
// load reader's from there on) or FINISH, each ";" record taken as a line of
// its own; START ... END and DEFINE MATERIAL ... END blocks and the title
// lines 2 and 3 are passed over.
// Each warning names the STAAD line it is about:
//   - a MEMBER or ELEMENT command whose second word no reader reads (MEMBER
//     OFFSET, MEMBER TRUSS, ...), once per command line;
//   - a header that comes close to a block a reader reads but is not
//     matched by it (ELEM INCIDENCES), with the spelling that is read;
//   - in a CONSTANTS block, a command other than MATERIAL and BETA (E, G,
//     POISSON, DENSITY, REF, ...), and BETA ANGLE, BETA RANGLE and REF
//     words on a BETA line: once per command word per block, at the first
//     line where it stands.
// Words are compared as the readers compare them (their first characters),
// so that what a reader reads is never warned.  Nothing is booked in the
// store and no converted value changes.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// The pass over the STAAD file on LRUSTD (nothing when LRUSTD < 1); LTO is
// the console unit for the line scanner, LPU the log.  IW and RW are not
// used.  A line the scanner cannot read fails the pass: its lines and
// "*** ERROR IN stadUnreadCommands" are written and IERR is lowered.
void stadUnreadCommands(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR);

}  // namespace kelvorn
