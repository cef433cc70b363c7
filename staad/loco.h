// The local-axis reader: the reference vectors that fix how each member is
// turned about its own axis.
//
// Every member parallel to the global Y axis gets system 1, the vector
// (1, 0, 0) with ID 1; other members and the plates get none (0).  Each
// BETA line after CONSTANTS gives every listed member parallel to Y a new
// system of its own, its local z axis turned by the angle about the member,
// with its creation number as ID.  Equal vectors are merged (ShriPrp01) and
// the systems kept fill the table the driver booked:
//   ZLOC    3 reals per system: the reference vector x, y, z
//   MEXLOC  the ID of each system (kept IDs keep their numbers, with gaps)
//   MELLOC  the internal system number of each element, 0 for none
// with their number in NLC (ZLOC and MEXLOC are booked again when more
// systems are kept than the driver's table holds).  Members that a BETA line
// cannot turn (not parallel to Y) keep no system and are named in a warning;
// BETA ... ALL also passes over members without axes (their ends coincide),
// which keep their system and are named in a warning of their own, while a
// list naming such a member is an error.  Each ";" record of the CONSTANTS
// block is read as a line of its own.
#pragma once

#include <vector>

#include "support/workarray.h"

namespace kelvorn {

// Rebuilds ZLOC, MEXLOC, MELLOC and NLC from the elements and the BETA
// lines of the STAAD file on LRUSTD (without a file only the default
// systems are given).  LTO is the console unit for the line scanner, LPU the
// log.  A failure writes "  *** ERROR IN STAD_LOCO" (and a detail line where
// there is one: an angle whose radians are not finite, a list beyond the
// room of the work array) to LPU and lowers IERR by 1.  A CONSTANTS line
// without a FINISH line after it ends the run through the reader's
// end-of-file stop.
void STAD_LOCO(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR);

// The system of the member from node N1 to node N2 (internal numbers into
// TCOORD, 3 reals per node).  Parallel to Y means x1 = x2 and z1 = z2, each
// within the relative tolerance 1.0E-6.
//   MODE 1: IRES = 1 when parallel, else 0.
//   MODE 2: when parallel, system NSYS + 1 is appended to the table of
//   MEXLOC / ZLOC (its vector from STAD_BETAVEC with BETA in degrees, its ID
//   its number), NSYS raised and IRES = the new number; else IRES = 0.
// A parallel member whose ends coincide has no axes: NODTRA's message and
// " * ERROR   IN ROUTINE STAD_MK_LCOO *" go to LPU, IERR is lowered by 1 and
// IRES = 1 (the member keeps system 1).  A table without room for the new
// row is an error as well (IRES = 0, nothing written).
void STAD_MK_LCOO(int& IRES, IntView MEXLOC, RealView ZLOC, RealView TCOORD, int N1, int N2,
                  double BETA, int& NSYS, int MODE, int LPU, int& IERR);

// The reference vector VEC (3 reals) of a member with the local axes T
// (3 x 3, column by column, row i = local axis i) turned by BETA degrees:
// with b = BETA * 3.14159 / (-180), sin b times local y plus cos b times
// local z.
void STAD_BETAVEC(RealView T, double BETA, RealView VEC, int LPU);

// The axes a member load in the member's own directions X, Y, Z is given
// in, for the member from P1 to P2 turned by BETA degrees: T (3 x 3, column
// by column, row i = local axis i in global components, as NODTRA's).  Local
// x runs from P1 to P2; for a member parallel to Y (as STAD_MK_LCOO tests
// it) local z is global Z and y = z x x, so a member pointing up has its
// local y along global -X; for any other z = x x global Y, normalised, and
// y = z x x.  BETA turns y and z about x by the right-hand rule:
// y' = y cos b + z sin b, z' = z cos b - y sin b (exact at multiples of 90
// degrees).  False, T unchanged, when P1 = P2.
bool stadMemberAxes(RealView P1, RealView P2, double BETA, RealView T);

// The BETA angle in degrees of every element as the member loads take it:
// ANGLES[i - 1] for internal element i, 0 where no BETA line names it.  The
// BETA lines after CONSTANTS are read as STAD_LOCO reads them, every member
// included (not only those parallel to Y): a list gives each element it
// names the angle, ALL every member, a later line overrides an earlier one.
// The file on LRUSTD is read from the top; STAD_LOCO has told what it has
// to tell of these lines, so nothing is warned again.  False after an error
// (its lines on LPU, IERR lowered).
bool stadBetaAngles(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU,
                    std::vector<double>& ANGLES, int& IERR);

}  // namespace kelvorn
