// The joint reader: the first JOINT COORDINATES block with its generation
// commands (joint ranges, REPEAT, REPEAT ALL) and every SUPPORTS block.
//
// It builds the model's joints, which every later reader refers to by
// internal number (position in MNPEX):
//   MNPEX  ("STRU", "IN", NNP)    external joint number, in creation order
//   TCOORD ("STRU", "RE", 3*NNP)  x, y, z in metres
//   NBOUN  ("STRU", "IN", 6*NNP)  codes FX FY FZ MX MY MZ, 1 fixed, 0 free
// and stores NNP in MSTRU.
#pragma once

#include <cstdint>

#include "support/idindex.h"
#include "staad/scan.h"
#include "support/workarray.h"

namespace kelvorn {

// Most joints a model may have.
constexpr int kStadMaxJoints = 50000;

// Reads the joints and supports of the STAAD file on LRUSTD (set up by
// STAD_OPEN before the call).  Counts go to LTO, messages to LPU; any
// failure lowers IERR by exactly 1 and returns at once.  When LRUSTD < 1
// nothing is done.
void STAD_NODE(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR);

// The blocks STAAD_NODE reads, in its order; each returns false after a
// failure (IERR lowered by exactly 1, the reader's lines on LPU).  UNITS and
// tok are the reader's unit names and token arrays.
//
// The first JOINT COORDINATES block (staad/joints.cpp): NJ joints made into
// MSCRA (numbers) and TSCRA (coordinates in the unit LF metres in force at
// the header) through the command store MPCMDS / CMDS; NLINES lines read.
bool Stad_Joints(int LRUSTD, int LTO, int LPU, StadUnits& UNITS, StadTokens& tok, IntView RECSTART,
                 IntView MSCRA, RealView TSCRA, IntView MPCMDS, RealView CMDS, IdIndex& index,
                 int& nj, int& nlines, double& lf, int& IERR);

// Every SUPPORTS block (staad/boundary.cpp): codes into NBOUN for the joints
// MNPEX(1..NNP) that index finds; NSUP support lines read (each ";" record
// of a line is a support line of its own).  The ID lists go to MSCRA in IW,
// booked for NNP words and booked again, larger, for a line that expands to
// more; NBOUN and MNPEX stand before it in the store.
bool Stad_Supports(IntView IW, int LRUSTD, int LTO, int LPU, StadUnits& UNITS, StadTokens& tok,
                   IntView NBOUN, IntView MNPEX, int NNP, const IdIndex& index, int& nsup,
                   int& IERR);

// The joints made so far: NJ of them, numbers in MNP(1..NJ), coordinates in
// XYZ (3 per joint), at most LIMIT; INDEX finds a joint number's position.
// Each routine below lowers IERR by 1 on its own failure, after its lines on
// LPU.

// Executes the NCMDS stored commands of one batch (REPEAT ALL last).
void Stad_Node01(int& NJ, IntView MNP, RealView XYZ, int LIMIT, int NCMDS, IntView MPCMDS,
                 RealView CMDS, int LPU, int& IERR, IdIndex& INDEX);

// One joint record CMD(1..9) = I1 X1 Y1 Z1 I2 X2 Y2 Z2 INC, moved by the
// pass offsets (PASSNO, PASSXYZ) and the repeat offsets (REPNO, REPXYZ),
// handed to Stad_Node02.
void Stad_Node03(int& NJ, IntView MNP, RealView XYZ, int LIMIT, RealView CMD, RealView PASSXYZ,
                 RealView REPXYZ, std::int64_t PASSNO, std::int64_t REPNO, int LPU, int& IERR,
                 IdIndex& INDEX);

// Creates joint I1 at P1 and the joints I1+INC, I1+2*INC ... generated
// towards I2, the last one at P2.  INC is not 0.
void Stad_Node02(int I1, RealView P1, int I2, RealView P2, int INC, int& NJ, IntView MNP,
                 RealView XYZ, int LIMIT, int LPU, int& IERR, IdIndex& INDEX);

// Sets the six codes of the NLIST joints in LIST from the support line's
// items from the kind word on (N items: PINNED, FIXED [BUT releases],
// ENFORCED).  INDEX finds joint numbers in MNPEX(1..NNP).
void Stad_Support(IntView NBOUN, IntView LIST, int NLIST, IntView MNPEX, int NNP, int N,
                  IntView ITYPES, RealView RVALS, TextArray WORDS, int LPU, int& IERR,
                  const IdIndex& INDEX);

}  // namespace kelvorn
