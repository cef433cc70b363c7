// Vector, connectivity and tolerance routines on slices of the work array.
//
// A matrix of M x N elements is one run of M*N values; nothing happens when
// a count is below 1.  RELEQ and its forms count magnitudes below 1e-99 as 0
// and call two values equal when their ratio lies strictly between 1 - TOL
// and 1 + TOL.
#pragma once

// The C library's <limits.h> defines NZERO (the default nice value) as a
// macro.  It is included here first and the macro dropped, so that the
// routine of that name is seen whichever header a file includes first.
#include <climits>
#undef NZERO

#include "support/workarray.h"

namespace kelvorn {

// DST(i) = SRC(i), i = 1..N, in ascending order of i, so a run of words may
// move towards lower addresses within one array.
void ICOPY(IntView SRC, IntView DST, int N);
// DST(i) = SRC(i) over M*N doubles, negated when ISIGN < 0.
void RCOPY(RealView SRC, RealView DST, int M, int N, int ISIGN);
// Z(i) = A*Y(i) + X(i) over M*N doubles.
void RAXPY(RealView X, RealView Y, RealView Z, int M, int N, double A);
// IX(i) = IVAL over M*N integers.
void ISET(IntView IX, int M, int N, int IVAL);
// X(i) = VAL over M*N doubles.
void RSET(RealView X, int M, int N, double VAL);
// Y(i) = A*X(i) over M*N doubles.
void RSCALE(RealView X, RealView Y, int M, int N, double A);
// Number of zeros among IARR(1..N).
int NZERO(IntView IARR, int N);

// Transforms V(ISUB..ISUB+N-1) of the M-vector V in place by the N x N
// matrix A (column by column): MODE 1 v := A*v, MODE 2 v := A'*v, other modes
// nothing.  W is N doubles of work storage.  IERR = 0, or -1 with a message
// to LUN (when LUN > 0) for bad dimensions, V unchanged.
void VECTRA(RealView A, RealView V, RealView W, int M, int N, int ISUB, int MODE, int LUN,
            int& IERR);

// Counts the elements at each node into MNELNP(1..NNP) and returns the
// largest count; 0 after an illegal node, or when a node has no element and
// the check is on.  Messages go to unit |LUN|; LUN >= 0 checks for nodes
// without elements.
int GTMXNP(IntView MNPC, IntView MPMNPC, int NEL, int NNP, IntView MNELNP, int LUN);

// Fills MNELNP(n) and MELNP(k, n) (word (n-1)*MXELNP + k), the elements at
// each node in ascending order.  IERR = -1 at an illegal node or more than
// MXELNP elements at a node; with the check (LUN > 0) every node without an
// element lowers IERR by 1.  Messages to unit |LUN|, with the external IDs
// of MELEX and MNPEX.
void MKELNP(IntView MNPC, IntView MPMNPC, int NEL, int NNP, int MXELNP, IntView MNELNP,
            IntView MELNP, IntView MELEX, IntView MNPEX, int LUN, int& IERR);

// Table of N rows of L words: the rows with ISKIP(i) = 0 move to the front
// in their order, the rows behind are cleared, NKEEP = rows kept.  L < 1
// does nothing (NKEEP not set).
void CMPRWI(IntView A, int L, int N, IntView ISKIP, int& NKEEP);
void CMPRWR(RealView A, int L, int N, IntView ISKIP, int& NKEEP);

// 1 when X and Y are equal within the relative tolerance TOL, else 0.
int RELEQ(double X, double Y, double TOL);
bool RELEQL(double X, double Y, double TOL);
// 1 when RELEQ(X(i), Y(i), TOL) for every i = 1..N; N = 0 gives 1, N < 0 0.
int ALLEQL(RealView X, RealView Y, int N, double TOL);

}  // namespace kelvorn
