// European hollow-section names: CHS (circular), SHS (square) and RHS
// (rectangular) with their dimensions in mm, the kind standing first
// (SHS100X5) or last (100X5SHS).
#pragma once

#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// Decodes NAME (blank-padded, up to 64 characters; case does not count):
//   CHS d X t        pipe (1), ID = [d]*1000 + [t], P1 = d - 2t, P2 = d, P3 = t
//   SHS b X t        box (3),  ID = [b]*1000 + [t], P1 = b, P2 = P3 = P4 = t, P5 = b
//   RHS h X b X t    box (3),  ID = [h]*100000 + [b]*100 + [t], P1 = h,
//                    P2 = P3 = P4 = t, P5 = b
// [x] the nearest integer, halves away from zero; rows in mm.  ROW(1..20)
// is cleared first (at most its size).  A name that is not one of these is
// no hollow section (ITYPE = 0, ID = 0) and never ends the run: a kind other
// than CHS, SHS, RHS, another number of X, a dimension that is not a plain
// number (no repeat counts, no slash, no commas) or not above 0, a name of
// fewer than four characters, or an ID of 0 (SHS0.4X0.4) or outside the
// 32-bit range.
void Stad_HolSect(std::string_view NAME, int& ITYPE, int& ID, RealView ROW);

}  // namespace kelvorn
