// Turning the model about the global X axis: every point and vector
// (x, y, z) becomes (x, -z, y) and the Y and Z boundary codes change places.
//
// ISWAP and RSWAP work on an array of NBLK blocks of N rows of LD entries.
// I1 and I2 are entry numbers within a row (1..LD, never 0) whose signs are
// the signs applied: entry |I1| takes sign(I1) x entry |I2|, entry |I2| takes
// sign(I2) x the old entry |I1|.  Rows of more than five entries hold two
// triples, and the second triple (entries |I1|+3 and |I2|+3) is exchanged
// with the same signs.  NX limits the exchange to the first NX entries of
// each row (rows still step LD entries): the eccentricity rows of nine
// words turn only their first triple.  RSWAP multiplies by +1.0 and -1.0,
// so a zero whose sign changes becomes -0.0.
//
// Entry numbers outside the row, or a second triple beyond the NX entries,
// leave the array as it is; A must hold LD x N x NBLK entries.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

void ISWAP(IntView A, int LD, int N, int NBLK, int I1, int I2, int NX = 0);
void RSWAP(RealView A, int LD, int N, int NBLK, int I1, int I2, int NX = 0);

// The arrays and counts of the driver's swap step, looked up by name.
struct SwapArrays {
  IntView NBOUN;
  RealView TCOORD, ECC, ZLOC, CONLOA, DISLOA, SURLOA, VOLMLO;
  int NNP = 0, NEL = 0, NLDCS = 0, NECC = 0, NLC = 0;
};

// Looks up the arrays (fetched afresh: releases move them) and reads the
// counts from MSTRU.  A failed lookup or count read lowers IERR with the
// store's message to LPU; so does an array shorter than its counts say
// (message, IERR - 1).  After a failure S holds nothing to turn.
void swapLookup(IntView IW, RealView RW, int LPU, int& IERR, SwapArrays& S);

// Which rows of the load arrays a swap turns: every row, or only those the
// load reader wrote (store/loadrows.h).  The rows outside hold +0.0, which a
// full swap leaves as (+0.0, -0.0, +0.0): equal as numbers, and no record
// writer writes an empty row, so a run that hands no array back to a host
// turns only the written ones and never touches the pages of the others.
enum class SwapLoadRows { Every, Written };

// The eight exchanges in their fixed order: supports, joints,
// eccentricities, local systems, joint loads, member loads, surface loads,
// gravity.
void swapApply(const SwapArrays& S, SwapLoadRows ROWS = SwapLoadRows::Every);

}  // namespace kelvorn
