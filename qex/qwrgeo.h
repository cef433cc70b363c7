// The geometry sections of the QEX file and the blade-element records.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes one record per geometry of MEXGEO/MGETYP/TCRGEO (NGE entries, rows
// of MXGEPR reals in metres) to unit LPUQEX, grouped by type code into
// sections in a fixed order: PIPE (1), IHPROFIL (2), BOX (3), GENBEAM (4),
// PLTHICK (10), LSECTION (5), BUOYGEO (11), WINGPROF (6), GEOMETRY Vessel
// (16), GEOMETRY tanks (19, 20); type 17 is counted and never written.  Each
// section is in ascending geometry ID.  IDLIST and ORDER are work lists of
// NGE words; IDLIST(1) holds the fine-form switch iGeoForm on entry (an
// empty IDLIST reads as 0).  NGE above the geometries of known types draws
// one warning line first.  An empty place in the write order of GENBEAM or
// of a ranked section (a repeated or 0 ID), or an ID missing from MEXGEO,
// is the error exit: an empty line and "  *** ERROR IN QWRGEO ***" in the
// QEX file, ISTAT = -1, the records before it stay.  ISTAT is left alone
// otherwise.  A row word outside 1..MXGEPR reads as 0.
void QWRGEO(int NGE, int MXGEPR, IntView MEXGEO, IntView MGETYP, RealView TCRGEO,
            IntView IDLIST, IntView ORDER, int LPUQEX, int& ISTAT);

// Writes a BLADELEM record for each member (type code 15) of NEL elements,
// in stored order, whose geometry (MELGEO, an internal number) has type
// code 6; the section header stands before the first.  A member whose
// geometry number lies outside 1..NGE is passed over.  No failure.
void qwrbladelm(int NEL, IntView MELEX, IntView MELTYP, IntView MELGEO, int NGE, int MXGEPR,
                IntView MGETYP, RealView TCRGEO, int LPUQEX);

}  // namespace kelvorn
