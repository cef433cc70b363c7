// The QEX writer driver: opens "<prefix>_qex.fem" (and, when asked for,
// "<prefix>_qex_load.fem"), writes the HEAD lines and runs the record
// writers in their fixed order, each on a scratch array MSCRA of its own.
#pragma once

#include <span>
#include <string_view>

#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// Writes the model held in the work array to the QEX file on the unit named
// by LPUQEX in MSTRU; the output prefix is read from the character-code
// array ICRPRE.  TITLE holds the three 72-character title lines of the HEAD
// record.  Messages of the store and of the driver go to the log unit LPU;
// the record writers' own warnings and error lines go to the QEX file.  A
// failure writes " * ERROR   IN ROUTINE QEXWRI *" to LPU and lowers IERR by
// 1; nothing is closed then.  The QEX unit is left open at the end.
void QEXWRI(IntView IW, RealView RW, std::span<const FixedText<72>, 3> TITLE, int LPU, int& IERR);

// Writes out the file written on unit LUN, closing the unit when CLOSE, and
// tells whether everything written to it reached it.  If not, "*** ERROR
// IN " ROUTINE (when ROUTINE is not empty) and a line naming the file and
// the cause go to LPU.  A unit that is not open has nothing to write out.
bool qexWrittenOut(int LUN, bool CLOSE, std::string_view ROUTINE, int LPU);

// The output name: the text of ICRPRE (256 codes at most, up to the first 0)
// without its leading and trailing blanks, then "_", then TAIL, blank-padded
// or cut to the length of NAME.  A failing conversion of the codes lowers
// IERR (message to LPU).
void qexFileName(IntView ICRPRE, std::string_view TAIL, std::span<char> NAME, int LPU, int& IERR);

}  // namespace kelvorn
