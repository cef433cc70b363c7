// The floor-load spread: a pressure over the nodes that lie in a box, the
// load it makes shared out equally among them.
#pragma once

#include "staad/scan.h"
#include "support/workarray.h"

namespace kelvorn {

// Most nodes one floor-load box may hold.
constexpr int kFloorHitLimit = 100000;

// Spreads the floor load of one line over the nodes of case C (CASENO for
// messages): the box is the ranges XR, YR, ZR (low, high each, in the
// reader's length unit; a range the line does not give is -infinity to
// +infinity), the pressure in its force per length squared, DIR the
// component 1..3.  The area is taken in the plane across DIR (X: Y-Z,
// Y: X-Z, Z: X-Y).  APPLIED receives the load added, in newtons.  A bound or
// pressure that is not finite once scaled is refused (stadFinite).  A
// failure of the spread writes "*** ERROR IN Stad_FloorLoad ***" to LPU and
// sets IERR = -1.
void Stad_FloorLoad(int C, int CASENO, int NNP, const double XR[2], const double YR[2],
                    const double ZR[2], double PRESSURE, int DIR, RealView CONLOA, RealView TCOORD,
                    double& APPLIED, const StadUnits& UNITS, int LPU, int& IERR);

// The nodes inside the closed BOX (x low, y low, z low, x high, y high,
// z high, metres) get the load of PRESSURE (N/m2) over the area that the
// hit nodes span in PLANE (1 X-Y, 2 X-Z, 3 Y-Z), shared equally, added to
// component DIR of their rows in CONLOA, the case's block.  The hit count
// goes to the console.  More hits than kFloorHitLimit, or a load that is
// not finite: message to LPU, STATUS = -1, nothing added.
void STAD_FLDIST(const double BOX[6], double PRESSURE, int DIR, int NNP, RealView TCOORD,
                 RealView CONLOA, int PLANE, double& APPLIED, int LPU, int& STATUS);

// Weights of the N hit nodes HITS: 1/N each.  The node arguments are not
// used.
void STAD_FLWGT(int NNP, RealView TCOORD, int N, IntView HITS, RealView WEIGHTS, int LPU,
                int& STATUS);

}  // namespace kelvorn
