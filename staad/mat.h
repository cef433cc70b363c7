// The material reader: the first DEFINE MATERIAL block and every MATERIAL
// line after CONSTANTS, merged into the model's material list.
//
// Each ISOTROPIC material of the block gets E, POISSON, DENSITY and ALPHA
// in SI units (a weight density becomes a mass density) and as its yield
// stress the FY of its STRENGTH line, 355e6 when it gives none; its name
// goes to the name record ICHMAT with the material's number in the block.
// What the block gives and the row has no place for (the other values of
// a STRENGTH line, TYPE, G, a line the reader does not know) is warned in
// the log with its line.  MATERIAL lines hand a material to all elements or
// to an element list; each element ends up with a row of five values (E,
// Poisson's ratio, yield, density, expansion), and equal rows are merged
// (ShriPrp01) into the materials:
//   MEXMAT  the internal number of the material's first element
//   MATYP   1 (isotropic elastic-plastic)
//   TMAPA   MXMAPR = 58 reals per material: E, Poisson, yield, density,
//           expansion, then zeros
// with NMA and MXMAPR in MSTRU and each element's material in MELMAT.
// Elements no MATERIAL line reaches share one material of zeros with the
// yield 2e8, and the log says how many there are.  Material names are kept
// on 16 characters: a longer one is told in the log, and a name that the
// cut makes one with another is refused.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Reads the materials of the STAAD file on LRUSTD (nothing when LRUSTD < 1);
// LTO is the console unit given to the line scanner, LPU the log, which
// gets the echo of the defined materials and the warnings.  A failure
// writes "  *** ERROR IN STAD_MAT" and the cause to the log, followed by
// the STAAD line ("   At line N of the STAAD file") for a failure on a data
// line, and lowers IERR by 1.
void STAD_MAT(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR);

}  // namespace kelvorn
