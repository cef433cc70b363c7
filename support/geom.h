// Member geometry and load conversion: the distance of two points, the
// local axes of a beam from its end points and a third point, and the
// equivalent linear load over a whole member.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Distance of the points P1 and P2 (three doubles each).
double PTDIST(RealView P1, RealView P2);

// Local axes T (3 x 3, column by column; row i is local axis i in global
// components) of the member from X1 to X2, local z lying in the plane of the
// three points on the side of X3.  IERR = 0, or -1 with a message to LUN when
// X1 = X2 or X3 lies on the member's line (rows done stay).  IPRINT asks for
// a trace that this converter does not write.
void NODTRA(RealView X1, RealView X2, RealView X3, RealView T, int IPRINT, int LUN, int& IERR);

// The load QVAL(k, p) (k = 1..3 at position k + 3(p-1)), linear between the
// NPT distances XPOS from end 1, as the linear load over the whole member of
// length ELLEN with the same consistent end forces (MODE 2: end moments):
// QEND(k) at end 1, QEND(k+3) at end 2.  WORK (12 doubles) receives the
// integrals.  A length <= 0, or a point outside -0.05 to 1.05 of the length:
// message to LUN, IERR lowered by 1, nothing stored.
void LDCONV(double ELLEN, int NPT, RealView XPOS, RealView QVAL, int MODE, RealView WORK,
            RealView QEND, int LUN, int& IERR);

}  // namespace kelvorn
