// Duplicate-row compaction of a real table: rows equal within a relative
// tolerance are merged, the references to them renumbered and two integer
// side columns compacted with the rows.  The material reader merges its
// element material rows with it; the local-axis reader its reference
// vectors.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Marks the duplicate rows of T (N rows of W reals, row i at (i-1)W+1 ..
// iW): ISKIP(j) = the lowest i < j whose row equals row j (ALLEQL with TOL:
// every pair of values relatively equal, row i taken as the first of each
// pair), whether row i is marked itself or not; 0 when there is none.
// A tolerance that is not above 0 writes an empty line and
// "  *** ERROR IN MKSKP3 ***" to LUN and sets IERR to -1.  Rows that are
// bitwise alike are grouped and the rest narrowed by a sort on one column,
// so the marks cost about N log N for any mix of values.
void MKSKP3(RealView T, int W, int N, double TOL, IntView ISKIP, int LUN, int& IERR);

// Numbers the kept rows (ISKIP 0) 1, 2, 3 ... into INEW, gives each marked
// row the number of the row it is marked with, and renumbers IREF(1..NREF):
// IREF(r) = INEW(IREF(r)) for 1 <= IREF(r) <= N, 0 for IREF(r) < 1.  A
// reference beyond N points at no row and stays as it is.  Nothing when NREF
// is 0.
void RENSKP(IntView IREF, int NREF, int N, IntView ISKIP, IntView INEW);

// Merges the equal rows of T: on return T holds the M distinct rows in the
// order of their first occurrence (the rows behind them cleared), N = M,
// IREF(1..NREF) point at the new row numbers and SIDEA, SIDEB (one entry per
// row) are compacted like the rows.  ISKIP and INEW are work lists of N
// entries.  With LUN >= 1 and no duplicate nothing changes.  A failure of
// the marks writes two empty lines and " * ERROR   IN ROUTINE ShriPrp01 *"
// to LUN, lowers IERR by 1 and changes nothing.
void ShriPrp01(RealView T, int W, int& N, double TOL, int NREF, IntView IREF, IntView SIDEA,
               IntView SIDEB, IntView ISKIP, IntView INEW, int LUN, int& IERR);

}  // namespace kelvorn
