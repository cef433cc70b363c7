// Loads, groups and node sets: the driver's steps after the flooding
// records.  Array pointers are fetched again at every step, since each
// release of MSCRA compacts the store.
#include "qex/qexwri_lgs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "qex/qwrgrp.h"
#include "qex/qwrloa.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/convert.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

int qexBookScratch(IntView IW, std::int64_t LEN, int LPU, int& ISTAT) {
  int p = 0;
  ARBOOK(IW, arr::MSCRA_SKIP, p, static_cast<int>(LEN), arr::MSCRA_SKIP.store, arr::MSCRA_SKIP.dtype,
         LPU, ISTAT);
  return p;
}

void qexFreeScratch(IntView IW, int LPU, int& ISTAT) { ARFREE(IW, arr::MSCRA_SKIP, "NOCLEAN", LPU, ISTAT); }

namespace {

// The store as the last steps see it: control values, and views of the
// model arrays at their schema length (or at a length the caller gives for
// an array without a rule); an array that is not booked gives an empty view
// and lowers ISTAT.
struct LastSteps {
  IntView IW;
  RealView RW;
  int LPU;
  int& ISTAT;
  IntView MSTRU;

  int value(CtlName name) const { return GTSTRU(MSTRU, name, LPU, ISTAT); }
  IntView ints(const ModelArray& a, std::int64_t len) const {
    int p = 0;
    ARPOIN(IW, a, p, LPU, ISTAT);
    return p == 0 ? IntView() : IW.from(p, len);
  }
  RealView reals(const ModelArray& a, std::int64_t len) const {
    int p = 0;
    ARPOIN(IW, a, p, LPU, ISTAT);
    return p == 0 ? RealView() : RW.from(p, len);
  }
};

void writeLoads(const LastSteps& s, int LPUQEX) {
  IntView IW = s.IW;
  int& ISTAT = s.ISTAT;
  const int NLDCS = s.value(ctl::NLDCS);
  const int NEL = s.value(ctl::NEL);
  const int NNP = s.value(ctl::NNP);
  // A negative case count sizes the load arrays as none.
  ModelCounts C = modelCounts(s.MSTRU, s.LPU, ISTAT);
  C.NLDCS = NLDCS > 0 ? NLDCS : 0;
  const int perCase = static_cast<int>(C.NLDCS);
  const IntView MELEX = s.ints(arr::MELEX, arr::MELEX.len(C));
  const IntView MNPEX = s.ints(arr::MNPEX, arr::MNPEX.len(C));
  const IntView MEXLOA = s.ints(arr::MEXLOA, arr::MEXLOA.len(C));
  const IntView MELTYP = s.ints(arr::MELTYP, arr::MELTYP.len(C));
  const RealView CONLOA = s.reals(arr::CONLOA, arr::CONLOA.len(C));
  const RealView DISLOA = s.reals(arr::DISLOA, arr::DISLOA.len(C));
  const RealView SURLOA = s.reals(arr::SURLOA, arr::SURLOA.len(C));
  const RealView VOLMLO = s.reals(arr::VOLMLO, arr::VOLMLO.len(C));
  const int order = std::max(NEL, NNP);
  int pSCRA = qexBookScratch(IW, order, s.LPU, ISTAT);
  if (ISTAT != 0) return;
  const std::int64_t kinds = arr::MLOTYP.len(C);
  IntView MLOTYP;
  if (AREXIS(IW, arr::MLOTYP)) {
    MLOTYP = s.ints(arr::MLOTYP, kinds);
    if (ISTAT != 0) return;
  } else {
    // Every shell load counts as a pressure: kind 1 for every element
    // and case, behind the order list.
    qexFreeScratch(IW, s.LPU, ISTAT);
    if (ISTAT != 0) return;
    if (!fitsInt(order + kinds)) {
      writeFmt(s.LPU, R"(/ 2X "*** Load kinds beyond the integer range: " I20)",
               {static_cast<long long>(kinds)});
      ISTAT = -1;
      return;
    }
    pSCRA = qexBookScratch(IW, order + kinds, s.LPU, ISTAT);
    if (ISTAT != 0) return;
    MLOTYP = IW.from(pSCRA + static_cast<std::int64_t>(order), kinds);
    ISET(MLOTYP, NEL, perCase, 1);
  }
  QWRLOA(NNP, NEL, NLDCS, MNPEX, MELEX, MEXLOA, MELTYP, CONLOA, DISLOA, SURLOA, VOLMLO, MLOTYP,
         IW.from(pSCRA, order), LPUQEX, ISTAT);
  if (ISTAT != 0) return;
  qexFreeScratch(IW, s.LPU, ISTAT);
}

void writeGroups(const LastSteps& s, int NELGRP, int LPUQEX) {
  int& ISTAT = s.ISTAT;
  const int NEL = s.value(ctl::NEL);
  const int MXICEGPR = s.value(ctl::MXICEGPR);
  const IntView MPMGRP = s.ints(arr::MPMGRP, NELGRP + 1);
  if (ISTAT != 0) return;
  const IntView MMGRUP = s.ints(arr::MMGRUP, s.value(ctl::NwMMGRUP));
  const IntView ICEGR = s.ints(arr::ICEGR, static_cast<std::int64_t>(MXICEGPR) * NELGRP);
  const IntView MPMEGR = s.ints(arr::MPMEGR, NELGRP + 1);
  const IntView MEGR = s.ints(arr::MEGR, s.value(ctl::NwMEGR));
  const ModelCounts C = modelCounts(s.MSTRU, s.LPU, ISTAT);
  const IntView MELTYP = s.ints(arr::MELTYP, arr::MELTYP.len(C));
  const IntView MELEX = s.ints(arr::MELEX, arr::MELEX.len(C));
  const int pSCRA = qexBookScratch(s.IW, NEL, s.LPU, ISTAT);
  if (ISTAT != 0) return;
  QWrGrup(NELGRP, MPMGRP, MMGRUP, MPMEGR, MEGR, ICEGR, MXICEGPR, MELTYP, NEL, MELEX,
          s.IW.from(pSCRA, NEL), LPUQEX, ISTAT);
  qexFreeScratch(s.IW, s.LPU, ISTAT);
}

void writeNodeSets(const LastSteps& s, int nNSet, int LPUQEX) {
  int& ISTAT = s.ISTAT;
  auto tip = [&](const ModelArray& a) {
    const int p = ARGTIP(s.IW, a, s.LPU, ISTAT);
    if (p == 0 && ISTAT == 0) ISTAT = -1;
    return p;
  };
  const int pNPEX = tip(arr::MNPEX);
  const int pNSET = tip(arr::MNSET);
  const int pMPNSET = tip(arr::MPMNSET);
  const int pCNSET = tip(arr::ICNSET);
  const int pEXNSET = tip(arr::MEXNSET);
  if (ISTAT != 0) return;
  const IntView MPMNSET = s.IW.from(pMPNSET, nNSet + 1);
  QWrNSet(nNSet, s.IW.from(pNPEX, s.value(ctl::NNP)), MPMNSET, s.IW.from(pNSET, MPMNSET(nNSet + 1) - 1),
          s.IW.from(pCNSET), s.IW.from(pEXNSET, nNSet), LPUQEX);
}

}  // namespace

void qexWriteLoadsGroupsSets(IntView IW, RealView RW, int LPU, int& ISTAT) {
  int pSTRU = 0;
  ARPOIN(IW, arr::MSTRU, pSTRU, LPU, ISTAT);
  if (ISTAT != 0) return;
  const LastSteps s{IW, RW, LPU, ISTAT, IW.from(pSTRU)};
  const int LPUQEX = s.value(ctl::LPUQEX);

  writeLoads(s, LPUQEX);
  if (ISTAT != 0) return;

  const int NELGRP = s.value(ctl::NELGRP);
  if (NELGRP > 0) {
    writeGroups(s, NELGRP, LPUQEX);
    if (ISTAT != 0) return;
  }

  // Node sets (none come from a STAAD file; a host may book them).
  const int nNSet = s.value(ctl::nNSet);
  if (nNSet >= 1) writeNodeSets(s, nNSet, LPUQEX);
}

}  // namespace kelvorn
