// Group and node-set records: the last sections of the QEX file, in the
// stored order of the groups and sets (not sorted).
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// Writes each group that has its MMGRUP word triple (MPMGRP pointer list,
// word 1 the group ID): a " Name  Group" line unless the name is blank, the
// " GroupDef   " line and its members' element IDs, six to a line, in stored
// order.  A group without a member left to write gets a "#Name  Group" line
// only.  Elements of type code 9999 or 11 first get the ID 0 in MELEX and
// so never appear.  Names are MXICEGPR character codes per group in ICEGR,
// runs of blanks written as one.  MEMBERS is the driver's work list of NEL
// words; the members are written as they are read, so it is not needed.
// A name that cannot be converted writes the error line to LPUQEX and sets
// ISTAT to -1.
void QWrGrup(int NELGRP, IntView MPMGRP, IntView MMGRUP, IntView MPMEGR, IntView MEGR,
             IntView ICEGR, int MXICEGPR, IntView MELTYP, int NEL, IntView MELEX, IntView MEMBERS,
             int LPUQEX, int& ISTAT);

// Writes each node set with members: its name line (the 32-character name
// whose value in the control record ICNSET is the set ID MEXNSET(s), or
// "#Name  NodeSet" with *No_Name_Defined* when none is), the Define line and
// the members' node IDs, five to a line.  No failure.
void QWrNSet(int nNSet, IntView MNPEX, IntView MPMNSET, IntView MNSET, IntView ICNSET,
             IntView MEXNSET, int LPUQEX);

}  // namespace kelvorn
