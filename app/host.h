// The host modes of the driver: what a host program's call reads from its
// own work array (the units, the output prefix) and what modes 4 and 5 give
// back to it (the model's counts and arrays).
#pragma once

#include <cstdint>

#include "support/workarray.h"

namespace kelvorn {

// The five unit numbers of a run.
struct HostUnits {
  int LTI;
  int LTO;
  int LRUSTD;
  int LPU;
  int LPUQEX;
};

// The units from the host's control record in IW2, read at every host
// call; messages of the reads go to U.LPU, the log unit in force before
// them.  U is left as it was when the host has no control record.
void hostUnits(IntView IW2, HostUnits& U, int& IERR);

// Modes 4 and 5 read the store that the last conversion left in IW, and
// only that: its control record must carry LAST, the number of the last
// conversion that succeeded (0: none).  False, with a message, otherwise.
bool hostConverted(IntView IW, int MODE, std::int32_t LAST, int LPU, int& IERR);

// Mode 4: the model's counts into the host record.
void hostCounts(IntView IW, IntView IW2, int LPU, int& IERR);

// Mode 5: the model's arrays into the host work array, in a fixed order.
void hostArrays(IntView IW, IntView IW2, int LPU, int& IERR);

// Mode 3: the host's output prefix into the model's ICRPRE (booked and
// zeroed here).
void hostPrefix(IntView IW, IntView IW2, int LPU, int& IERR);

}  // namespace kelvorn
