// The joint reader: the scratch arrays and the command store, the joint
// block (staad/joints.cpp), the model's joint arrays copied from the scratch
// arrays, then the boundary blocks (staad/boundary.cpp).
#include "staad/node.h"

#include <array>
#include <vector>

#include "staad/generate.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokenItems = 10000;
constexpr int kScratchWords = 14 * kStadMaxJoints;  // promised to the later readers

void nodeError(int LPU) { writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_NODE" /)"); }

}  // namespace

void STAD_NODE(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  StadUnits UNITS = stadDefaultUnits();
  if (LRUSTD < 1) return;

  // Every failure lowers IERR by exactly 1; most add the reader's own line.
  // The lines of a failure written already: IERR lowered only.
  auto lowered = [&] { IERR -= 1; };
  auto routineError = [&] {
    nodeError(LPU);
    IERR -= 1;
  };
  int st = 0;

  // Scratch arrays at the limit's size and the command store.
  int ipMscra = 0, ipTscra = 0, ipMp = 0, ipCmds = 0;
  // MSCRA, TSCRA (one word for the alignment of its doubles), the promise
  // and the smallest command store.
  const std::int64_t needed =
      kStadMaxJoints + 6 * std::int64_t{kStadMaxJoints} + 1 + kScratchWords + kStadMinCmdWords;
  if (!stadRoom(IW, needed, "STAD_NODE", LPU)) return lowered();
  const Model M(IW, LPU, st);
  ipMscra = M.book(arr::MSCRA, kStadMaxJoints);
  ipTscra = M.book(arr::TSCRA, 3 * std::int64_t{kStadMaxJoints});
  if (st != 0) return routineError();
  int nmp = 0, ncmdw = 0;
  STAD_CMDSIZ(IW, kScratchWords, nmp, ncmdw);
  if (nmp < 1) {
    stadRoom(IW, kScratchWords + kStadMinCmdWords, "STAD_NODE", LPU);
    return lowered();
  }
  ipMp = M.book(arr::MPCMDS, std::int64_t{nmp} + 1);
  ipCmds = M.book(arr::CMDS, ncmdw);
  ARZERO(IW, arr::MSCRA, LPU, st);
  ARZERO(IW, arr::TSCRA, LPU, st);
  if (st != 0) return routineError();

  IntView MSCRA = IW.from(ipMscra, kStadMaxJoints);
  RealView TSCRA = RW.from(ipTscra, 3 * kStadMaxJoints);
  IntView MPCMDS = IW.from(ipMp, nmp + 1);
  RealView CMDS = RW.from(ipCmds, ncmdw);

  StadTokens tok(kTokenItems);
  std::vector<std::int32_t> recBuf(kTokenItems + 1);
  IntView RECSTART(recBuf.data(), std::ssize(recBuf));
  IdIndex index;
  index.reserve(kStadMaxJoints);

  int nj = 0, nlines = 0;
  FIREWD();

  // ---- JOINT COORDINATES (the first block only) --------------------------
  double lf = 1.0;
  if (!Stad_Joints(LRUSTD, LTO, LPU, UNITS, tok, RECSTART, MSCRA, TSCRA, MPCMDS, CMDS, index, nj,
                   nlines, lf, IERR))
    return;

  // ---- The model's joint arrays --------------------------------------------
  const int NNP = nj;
  if (LTO > 0)
    writeFmt(LTO, R"(/ "   " I5 " *JOINT COORDINATES* lines read." / 8X " Totally" I5 " Nodes Generated." /)",
             {nlines, NNP});
  int ipMnpex = 0, ipNboun = 0, ipTcoord = 0;
  ModelCounts counts;
  counts.NNP = NNP;
  modelBook(IW, arr::MNPEX, counts, ipMnpex, LPU, st);
  modelBook(IW, arr::NBOUN, counts, ipNboun, LPU, st);
  modelBook(IW, arr::TCOORD, counts, ipTcoord, LPU, st);
  if (st != 0) return routineError();
  ICOPY(MSCRA, IW.from(ipMnpex, NNP), NNP);
  RealView TCOORD = RW.from(ipTcoord, 3 * NNP);
  for (int i = 1; i <= 3 * NNP; ++i) TCOORD(i) = lf * TSCRA(i);

  stadCmdUnwritten(IW, MPCMDS, CMDS);
  ARFREE(IW, {arr::CMDS, arr::MPCMDS, arr::TSCRA, arr::MSCRA}, LPU, st);
  if (st != 0) return routineError();
  const int ipMstru = ARGTIP(IW, arr::MSTRU, LPU, st);
  if (st != 0) return routineError();
  PTSTRU(IW.from(ipMstru), ctl::NNP, NNP, LPU, st);
  ARZERO(IW, arr::NBOUN, LPU, st);
  ipNboun = ARGTIP(IW, arr::NBOUN, LPU, st);
  ipMnpex = ARGTIP(IW, arr::MNPEX, LPU, st);
  if (st != 0) return routineError();
  IntView NBOUN = IW.from(ipNboun, 6 * NNP);
  IntView MNPEX = IW.from(ipMnpex, NNP);
  index.build(MNPEX, NNP);

  // ---- SUPPORTS (every block) -----------------------------------------------
  int nsup = 0;
  if (!Stad_Supports(IW, LRUSTD, LTO, LPU, UNITS, tok, NBOUN, MNPEX, NNP, index, nsup, IERR))
    return;

  ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
  if (st != 0) return routineError();
  if (LTO > 0) writeFmt(LTO, R"(/ "   " I5 " lines with boundary data read " /)", {nsup});
}

}  // namespace kelvorn
