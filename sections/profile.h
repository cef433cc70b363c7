// Profile forms by standard: the items of a MEMBER PROPERTY line from its
// form word on, turned into a geometry (external ID, type code, section row
// in metres) by the routine of the block's standard:
//   Stad_Brit_Prof  British tables       Stad_Euro_Prof  European tables
//   Stad_US_Prof    American tables      Stad_Def_Prof   no standard table
// Forms:
//   TABLE ST name                    a section of the standard's table
//   TABLE any TUB TH t WT w DT d     a rectangular tube (box)
//   TABLE any PIP OD d ID i          a pipe
//   TAPERED d1 tw d2 bf tf ...       an I-profile of the start depth and
//                                    equal flanges (items 2, 3, 5, 6)
//   PRISMATIC AX .. IX .. IY .. IZ .. AY .. AZ .. YD .. ZD .. YB .. ZB ..
//                                    general properties, or a bar given by
//                                    YD (round) or YD and ZD (rectangle);
//                                    British also ST .. TH .. EN .. (a pipe)
// A section given by parameters comes back with the negative of its ID
// base (-91000 pipe, -92000 I-profile, -93000 box, -94000 general; the
// European routine ten times these), which the property reader turns into
// base + entry number.
//
// Arguments of all four: NPAR items in ITYPES / RVALS / WORDS (item 1 the
// form word; 16-character words), the results ID, ITYPE and ROW (the
// caller's row, all zero on entry; at least 20 words), the reader's five
// unit names, the log LPU and the error flag IERR, set to -1 on failure
// (after the routine's message block) and left alone on success.
#pragma once

#include <span>

#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

using ProfUnits = std::span<const FixedText<8>, 5>;

void Stad_Brit_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                    RealView ROW, ProfUnits UNITS, int LPU, int& IERR);
void Stad_Euro_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                    RealView ROW, ProfUnits UNITS, int LPU, int& IERR);
void Stad_US_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                  RealView ROW, ProfUnits UNITS, int LPU, int& IERR);
void Stad_Def_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                   RealView ROW, ProfUnits UNITS, int LPU, int& IERR);

// The length factor to metres of the unit names, by the first two letters
// of the length unit: the same factors the STAAD readers convert with
// (MM, CM, IN, FE, DM, KM; anything else, unset included, 1).
double profLengthFactor(ProfUnits UNITS);

}  // namespace kelvorn
