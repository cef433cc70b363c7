// Member groups: the first START GROUP DEFINITION block of the STAAD file.
//
// STAD_GROUP reads the named groups of members and plates and books the
// group arrays of the model (store/grploanames.h lists them):
//   MPMEGR / MEGR   pointer list of the members, internal element numbers,
//                   each group's in the order listed (repeats kept)
//   ICEGR, ICGRUP   40 character codes of each group's name
//   MPMGRP / MMGRUP one word triple per group, word 1 its number
// with the control values NELGRP, MXGRUP, MXICEGPR, NwMMGRUP, NwMMGNOD and
// NwMEGR, and leaves the quiet 32-character name table ICHGRP, mapping a
// group name to its number, for the property and material lines.
//
// Within the block a MEMBER line, and a line holding nothing but a word
// beginning with ELE, FLO or GEO, heads the groups after it.  A JOINT line,
// or a line holding nothing but a word beginning with SOL, heads groups
// that are passed over unread up to the next such header or END GROUP.
// Any other line led by a word is a group line: its name, then ALL (no
// members) or the element IDs with TO ranges.  A name longer than 16
// characters is cut, and the log says so; two names that the cut makes one
// are refused, as are the property and material lines that name a group by
// a name other than its own.
#pragma once

#include <string_view>

#include "store/str.h"
#include "support/workarray.h"

namespace kelvorn {

// Reads the group block of the STAAD file on LRUSTD (rewound here) into the
// arrays above; the element arrays (MELEX, NEL) must exist.  Without a block
// the arrays are booked empty and NELGRP is 0.  The terminal LTO gets the
// count of groups.  Any failure writes "*** ERROR IN STAD_GROUP" (after the
// lines of the routine that failed) to LPU and lowers IERR by 1; the group
// arrays are not booked then.  Nothing when LRUSTD < 1.
void STAD_GROUP(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);

// The members of group IGRP as external element IDs (MELEX of each) in
// LIST, NLIST of them; 0 for a group without members or a number outside
// the pointer list.  More members than LIST holds: nothing is written, a
// message to LPU, NLIST = 0 and IERR = -1.  NELGRP is not used.
void STAD_GRPLST(int IGRP, int NELGRP, IntView MEGR, IntView MPMEGR, IntView LIST, int& NLIST,
                 IntView MELEX, int LPU, int& IERR);

// The whole name of the group whose name in the table is NAME (its first
// 16 characters), as its group line gave it; NAME trimmed when no group of
// the last STAD_GROUP had a longer name.
std::string_view stadGroupWholeName(std::string_view NAME);

// The group number of NAME in the name table ICHGRP, or 0 when NAME names
// no group: a name the table does not hold, one of the table's own header
// names, or a value outside 1..NELGRP.  NAMES, when given, is ICHGRP's
// names hashed (the readers that ask on every line build it once).
int stadGroupNumber(IntView ICHGRP, std::string_view NAME, int NELGRP, int LPU,
                    const Stru32Names* NAMES = nullptr);

}  // namespace kelvorn
