// Small routines that the QEX writer driver and every record writer share:
// the write order of external IDs (IDSORT), counting and replacing entries of
// an integer list, detaching all-zero eccentricities, squeezing blanks out of
// a character-code array and appending to a blank-padded text, and the
// error report of a record writer.
#pragma once

#include <span>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// Fills ORDER(1..N) with positions in IDS in write order: positive IDs
// ascending, then negative IDs by ascending magnitude.  The caller clears
// ORDER and passes NNEG = number of negative IDs (ICNTLT with threshold 0).
// Equal IDs share one rank: the later position wins the slot and the slot
// behind stays 0; ID 0 gets no rank, its slot between the positive and the
// negative IDs stays 0.  Sorts in place inside ORDER.
void IDSORT(int N, int NNEG, IntView IDS, IntView ORDER);

// The write order of IDS(1..N) in ORDER(1..N): clears ORDER and ranks, as
// every record writer does before its section; nothing for N < 1.
void writeOrder(int N, IntView IDS, IntView ORDER);

// Number of entries of IA(1..N) smaller than ITHR; 0 for N < 1.
int ICNTLT(int ITHR, IntView IA, int N);

// Replaces every entry of IA(1..N) equal to IOLD by INEW.
void IREPL(IntView IA, int N, int IOLD, int INEW);

// Every reference in MELECC(1..NWMNPC) to an eccentricity whose offsets
// (words 1-3 of its row of LD reals in ECC) add up in magnitude to less than
// 1e-10 becomes 0; the rows stay in ECC.
void ECCZRO(RealView ECC, int LD, int NECC, IntView MELECC, int NWMNPC);

// Squeezes every run of blank codes (32) in IA(1..N) to one blank; the words
// freed at the end become blanks.  Other codes, the end code 0 included, are
// kept as they are.
void SQZBLK(IntView IA, int N);

// A record writer's failure: an empty line and "  *** ERROR IN " ROUTINE
// " ***" to LUN, and the writer status ISTAT set to -1.
void routineError(int LUN, std::string_view ROUTINE, int& ISTAT);

// Appends S to the text in BUF: a blank BUF becomes S, otherwise BUF becomes
// its text from the first to the last non-blank character followed by S.
// The result is padded with blanks or cut to the length of BUF.
void STRAPP(std::span<char> BUF, std::string_view S);

}  // namespace kelvorn
