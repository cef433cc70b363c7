// The mass sections of the QEX file: NODEMASS, AddmBeam and X_ElMass.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes, in this order and each in ascending ID, with its section header
// before its first record:
//   NODEMASS  per node whose six masses of TNMASS (m1 m2 m3 translational,
//             m4 m5 m6 rotational) add up (signed) to more than 1.0E-10 in
//             single precision: one value when the translational masses
//             are equal and the rotational ones negligible, else all six
//             on two lines;
//   AddmBeam  per element whose three added masses (MXADPR per element in
//             ADMA) add up to more than the threshold;
//   X_ElMass  per element whose extra mass in X_ELMASS exceeds it.
// ORDER is a work list of NNP + NEL words.  A node or element ID that is 0
// or repeated is an error: "*** ERROR IN QWRMAS ***" on LPUQEX, ISTAT = -1.
void QWRMAS(int NNP, int NEL, IntView MNPEX, IntView MELEX, RealView TNMASS, RealView ADMA,
            int MXADPR, IntView ORDER, RealView X_ELMASS, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
