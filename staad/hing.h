// Member releases: the MEMBER RELEASE blocks of the STAAD file turned into a
// release code per member end.
//
// A release code holds six decimal digits for FX, FY, FZ, MX, MY, MZ, the
// first the most significant, 1 fixed and 0 released; 111111 is a rigid end.
// The codes live in MELFIX (2 x NEL words), end e of element i at word
// MPMNPC(i) + e - 1, so member i's ends are words 2i-1 and 2i.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Books MELFIX with every end rigid, then reads every MEMBER RELEASE block:
// lines "<ID list> START|END|BOTH [FX FY FZ MX MY MZ ...]", each replacing
// the code of the ends it names.  A listed element without exactly two nodes
// (a plate) is passed over with a warning.  Nothing when LRUSTD < 1.
//
// Errors never stop the conversion: any error (an element that does not
// exist, a line without START/END/BOTH, a bad or empty ID list, a store or
// read failure) ends the reading, and the final check sets IERR back to 0,
// writes the two "Skipping MEMBER RELEASE" lines to LPU and makes every end
// rigid again.  A block that runs to the end of the file is followed by one
// more search, which ends the run through the free-format reader.
void STAD_HING(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR);

}  // namespace kelvorn
