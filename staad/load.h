// The load part of the STAAD file: load cases with their item lines, and
// the echo of the load combinations.
//
// Stad_Load counts the LOADING lines, books the seven load arrays of the
// model for every case of the file up to the limit of 1,000 (store/
// model.h; also when loads are not decoded, then for no case), and with
// DECODE reads every LOADING block: case numbers and titles, JOINT /
// MEMBER / ELEMENT / FLOOR LOAD lines, SELFWEIGHT, REPEAT LOAD and UNIT
// lines, warning of every other command (FINISH, the end of the input,
// excepted) and of every data line that loads nothing (a load line led by
// a group name among them: the lines of its block after it are read), and
// of a SELFWEIGHT line of an element list (the weight goes to every
// element); each warning names its line.  Every REPEAT LOAD pair whose case
// is found adds that case, factored, to the case's own loads, in the same
// REPEAT LOAD or a later one, before or after the case's own lines.  Member
// loads in a member's own axes take its BETA angle, read again from the
// BETA lines.  A value,
// distance, range, factor or case number that does not read as a number,
// or that is missing, fails naming the token and the line.  Each ";" record
// is read as a line of its own.  It ends with the list of the cases decoded
// and the floor-load summary, and stores NLDCS.
// A work array without room for the cases fails with the words needed and
// free.  Every failure writes "*** ERROR IN Stad_Load" to LPU after the
// lines of the routine that failed and lowers IERR by 1.
//
// Stad_LComb writes each LOAD COMBINATION block to the log LPU, quoted, with
// its case and factor pairs, one group per ";" record; a pair whose case
// number or factor does not read as a number is warned, naming the token and
// the line, and not echoed.  It stores nothing, and runs whether loads are
// decoded or not (DECODE is not used).
//
// Both read the STAAD file on LRUSTD from the top, and do nothing when
// LRUSTD < 1.  LTO is the terminal.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

void Stad_Load(IntView IW, RealView RW, bool DECODE, int LRUSTD, int LTO, int LPU, int& IERR);

void Stad_LComb(IntView IW, RealView RW, bool DECODE, int LRUSTD, int LTO, int LPU, int& IERR);

}  // namespace kelvorn
