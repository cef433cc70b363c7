// The last steps of the QEX writer driver: loads, groups and node sets, in
// that order, on the unit LPUQEX named in MSTRU (the structure file, or the
// load file that the driver has opened in its place).
#pragma once

#include <cstdint>

#include "support/workarray.h"

namespace kelvorn {

// Loads (QWRLOA on MSCRA of max(NEL, NNP) words; without an MLOTYP array
// on NLDCS x NEL words more, all 1, that stand in for it, so every shell load
// is written as a pressure), groups when NELGRP > 0 (QWrGrup on MSCRA of
// NEL words) and node sets when nNSet >= 1 (QWrNSet).  Messages of the store
// go to LPU.  A failure leaves ISTAT not 0 at once; the driver then takes
// its error exit.  MSCRA is released after each writer that succeeded.
// The scratch array MSCRA of LEN words that the writer books for one record
// writer (store class "SKIP"), its pointer returned; and its release.
// Failures lower ISTAT, with the store's messages to LPU.
int qexBookScratch(IntView IW, std::int64_t LEN, int LPU, int& ISTAT);
void qexFreeScratch(IntView IW, int LPU, int& ISTAT);

void qexWriteLoadsGroupsSets(IntView IW, RealView RW, int LPU, int& ISTAT);

}  // namespace kelvorn
