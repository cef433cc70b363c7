// The load part of the QEX file: NODELOAD, BEAMLOAD, shell-load and GRAVITY
// sections, every case in ascending case number, each section headed even
// when no record follows.  A load row is written only when the magnitudes
// of its words add up to at least the skip threshold.
//
// The load arrays hold one block per case, the case the slowest index:
//   CONLOA  6 x NNP per case (fx fy fz mx my mz of each node)
//   DISLOA  6 x NEL per case (q1 q2 q3 at end 1, q4 q5 q6 at end 2)
//   SURLOA  6 x NEL per case (words 1-4 written)
//   VOLMLO  3 per case (gravity vector)
//   MLOTYP  NEL per case (shell load kind: 0 load vector, 1 pressure of four
//           values, 2 constant pressure)
// MEXLOA holds the case number of each case.  A rank that no case holds
// (a case number 0, or one that stands twice) is reported in every section
// with two "#" lines and skipped.
#pragma once

#include "support/workarray.h"

namespace kelvorn {

// The skip threshold: 1.0E-20 in single precision.
constexpr double kLoadSkip = static_cast<double>(1.0E-20F);

// All four sections.  ORDER is a work list of max(NEL, NNP) words.  A
// failure (an empty slot in the write order: an ID 0 or an ID that stands
// twice) writes the failing part's error line and then QWRLOA's to LPUQEX
// and sets ISTAT to -1.
void QWRLOA(int NNP, int NEL, int NLDCS, IntView MNPEX, IntView MELEX, IntView MEXLOA,
            IntView MELTYP, RealView CONLOA, RealView DISLOA, RealView SURLOA, RealView VOLMLO,
            IntView MLOTYP, IntView ORDER, int LPUQEX, int& ISTAT);

// NODELOAD records: one line of forces, and a second of moments when the
// moments are above the threshold.  ORDER: NNP words.
void QWRNLO(int NNP, int NLDCS, IntView MNPEX, IntView MEXLOA, RealView CONLOA, IntView ORDER,
            int LPUQEX, int& ISTAT);

// BEAMLOAD records of the members (type code 15) before the first element
// ID 0: one line when both ends carry equal loads (relative tolerance
// 0.001 in single precision), else a second line with end 2.  ORDER: NEL
// words; it is left holding those elements in ascending ID.
void QWRBLO(int NEL, int NLDCS, IntView MELEX, IntView MEXLOA, IntView MELTYP, RealView DISLOA,
            IntView ORDER, int LPUQEX, int& ISTAT);

}  // namespace kelvorn
