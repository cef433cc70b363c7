// Checks of the model before and while the QEX file is written: every
// external-ID array must hold each ID once (the file refers to nodes,
// elements, materials ... by these IDs alone), and 2-node members whose end
// points coincide are switched off (type code -15, written as "#BEAM").
#pragma once

#include <cstdint>

#include "support/workarray.h"

namespace kelvorn {

// Checks MNPEX, MELEX, MEXMAT, MEXGEO, MEXECC, MEXLOC and MEXTRA, in that
// order, each up to its count in MSTRU or to its first ID 0.  At the first
// array with a repeated ID: NUMOCC's report blocks, then an empty line,
// "  *** ERROR IN CHK_Doubly_Def ***", two empty lines and "   Conflict
// during genreration of IDs for: " with the array's label to LUN; the later
// arrays are not examined.  That failure and a missing array lower ISTAT by
// 1.
void CHK_Doubly_Def(IntView IW, RealView RW, int LUN, int& ISTAT);

// Counting mode (LEGAL != -1): every position i whose ID occurs other than
// LEGAL times in IDS(1..N) writes a report block to LUN and lowers STAT,
// blocks in position order (an ID that occurs twice is reported at both its
// positions).  Renumbering mode (LEGAL = -1): every repeat of an ID after
// its first position gets a new ID above all IDs (NEWIDB base, counting up)
// with a line to LUN; STAT stays 0 unless the new IDs would leave the
// integer range (STAT -1, the IDs from there on unchanged).  Counts by sort.
void NUMOCC(IntView IDS, int N, int LEGAL, int LUN, int& STAT);

// The base of renumbered IDs for the largest magnitude VMAX: VMAX itself
// when it has NDMAX digits or more, else the power of ten with as many
// digits as VMAX has, and 10^(NDMIN-1) when VMAX has fewer than NDMIN digits
// (and NDMIN + 1 < NDMAX).  The base is above VMAX except in the first case.
int NEWIDB(std::int64_t VMAX, int NDMAX, int NDMIN);

// Gives every member (type 15) whose two points, moved by their
// eccentricities, lie less than 1e-20 apart the type code -15.  Lowers
// ISTAT by 1 when an array is missing (the store reports it) or COOELM
// fails.
void CHK_ZeroLen(IntView IW, RealView RW, int LUN, int& ISTAT);

// The points of element IEL (internal number): for each of its nodes, in
// the element's node order, the node's coordinates plus words 1-3 of its
// eccentricity row (ECCW reals per row) when it has one; 3 reals per node
// into XYZ, cleared first.  At most NMAX nodes (more: a warning to LUN, the
// first NMAX taken).  IEL < 1: error lines to LUN, IERR lowered by 1.
void COOELM(int IEL, RealView XYZ, IntView MNPC, IntView MPMNPC, IntView MELECC, RealView TCOORD,
            RealView ECC, int ECCW, int NMAX, int LUN, int& IERR);

}  // namespace kelvorn
