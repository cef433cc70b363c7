// Which rows of the load arrays may hold something.  The load arrays
// (CONLOA, DISLOA, SURLOA: six words per row, a slice of rows per case)
// are booked for every case and mostly hold nothing: a case of joint loads
// leaves its member and element slices empty, and a load on a part of the
// frame leaves the rest of its slice empty.  Their pages are first touched
// when they are read, so reading them whole costs the run a fill of every
// page.  The load reader tells every row it writes to; what reads the arrays
// later in the same conversion (REPEAT LOAD, the swap of the axes, the QEX
// writer) reads only the rows from the first to the last written one of
// each case.  Every row outside holds +0.0 in all six words.  An array not
// recorded, or one the store has moved or released since, is read whole.
#pragma once

#include <cstdint>
#include <utility>

#include "support/workarray.h"

namespace kelvorn {

// Starts the record for the load arrays CONLOA (NNP rows per case), DISLOA
// and SURLOA (NEL rows per case) of NLDCS cases, freshly zeroed: no row is
// written.  Views from the arrays' first words.
void loadRowsOpen(RealView CONLOA, RealView DISLOA, RealView SURLOA, int NNP, int NEL, int NLDCS);
// Forgets the record: every array is read whole again.
void loadRowsClose();
// The store moves or releases words FIRST..LAST of IW: a record of an
// array there is forgotten.
void loadRowsForget(IntView IW, std::int64_t FIRST, std::int64_t LAST);
// The word at P may now hold something other than +0.0 (nothing when P
// lies in no recorded array).
void loadRowWritten(const double* P);
// The first and last row (1-based) of case C that may hold something in
// the array whose first word A starts, NROWS rows per case: {1, 0} when
// none does, {1, NROWS} when the array is not recorded.
std::pair<int, int> loadRows(RealView A, int NROWS, int C);

}  // namespace kelvorn
