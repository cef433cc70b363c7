// The element sections of the QEX file.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes one record per element to unit LPUQEX, grouped by element type code
// into sections in a fixed order (BEAM, #BEAM, SPRNG2GR, MEMBRANE, QUADSHEL,
// TRISHELL, SOLID8, SUPERELM, BUOYELEM, BUOYELM4, VESSEL, bearings, Equip_*),
// each in ascending element ID (super elements in stored order).  References
// are written as external IDs: nodes through MNPEX, materials MEXMAT,
// geometries MEXGEO, local systems MEXLOC (MEXTRA for springs to ground),
// eccentricities MEXECC; an internal number of 0 or below is written as it
// is.  IDLIST and ORDER are work lists of NEL words.  When an ID or
// reference is too wide for the normal columns, every record kind that has a
// wide form writes ten columns per field.  A slot of the write order left
// empty (element ID 0, or an ID repeated within a section) is the error
// exit: an empty line and "  *** ERROR IN QWRELM ***" in the QEX file,
// ISTAT = -1, the records before it stay.  ISTAT is left alone otherwise.
void QWRELM(int NEL, IntView MELTYP, IntView MELMAT, IntView MELGEO, IntView MELECC,
            IntView MELLOC, IntView MNPC, IntView MPMNPC, IntView MELEX, IntView MNPEX,
            IntView MEXGEO, IntView MEXMAT, IntView MEXECC, IntView MEXLOC, IntView IDLIST,
            IntView ORDER, IntView MEXTRA, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
