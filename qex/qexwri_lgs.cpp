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
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

void qexWriteLoadsGroupsSets(IntView IW, RealView RW, int LPU, int& ISTAT) {
  int pSTRU = 0;
  ARPOIN(IW, "MSTRU", pSTRU, LPU, ISTAT);
  if (ISTAT != 0) return;
  const IntView MSTRU = IW.from(pSTRU);
  auto value = [&](std::string_view name) { return GTSTRU(MSTRU, name, LPU, ISTAT); };
  auto ints = [&](std::string_view name, std::int64_t len) {
    int p = 0;
    ARPOIN(IW, name, p, LPU, ISTAT);
    return p == 0 ? IntView() : IW.from(p, len);
  };
  auto reals = [&](std::string_view name, std::int64_t len) {
    int p = 0;
    ARPOIN(IW, name, p, LPU, ISTAT);
    return p == 0 ? RealView() : RW.from(p, len);
  };
  const int LPUQEX = value("LPUQEX");

  // Loads.
  {
    const int NLDCS = value(ctl::NLDCS);
    const int NEL = value("NEL");
    const int NNP = value("NNP");
    const std::int64_t perCase = NLDCS > 0 ? NLDCS : 0;
    const IntView MELEX = ints("MELEX", NEL);
    const IntView MNPEX = ints("MNPEX", NNP);
    const IntView MEXLOA = ints(arr::MEXLOA, perCase);
    const IntView MELTYP = ints("MELTYP", NEL + 1);
    const RealView CONLOA = reals(arr::CONLOA, 6 * static_cast<std::int64_t>(NNP) * perCase);
    const RealView DISLOA = reals(arr::DISLOA, 6 * static_cast<std::int64_t>(NEL) * perCase);
    const RealView SURLOA = reals(arr::SURLOA, 6 * static_cast<std::int64_t>(NEL) * perCase);
    const RealView VOLMLO = reals(arr::VOLMLO, 3 * perCase);
    const int order = std::max(NEL, NNP);
    int pSCRA = 0;
    ARBOOK(IW, "MSCRA", pSCRA, order, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return;
    const std::int64_t kinds = static_cast<std::int64_t>(NEL) * perCase;
    IntView MLOTYP;
    if (AREXIS(IW, arr::MLOTYP)) {
      MLOTYP = ints(arr::MLOTYP, kinds);
      if (ISTAT != 0) return;
    } else {
      // Every shell load counts as a pressure: kind 1 for every element
      // and case, behind the order list.
      ARFREE(IW, "MSCRA", "NOCLEAN", LPU, ISTAT);
      if (ISTAT != 0) return;
      if (order + kinds > std::numeric_limits<int>::max()) {
        writeFmt(LPU, R"(/ 2X "*** Load kinds beyond the integer range: " I20)",
                 {static_cast<long long>(kinds)});
        ISTAT = -1;
        return;
      }
      ARBOOK(IW, "MSCRA", pSCRA, static_cast<int>(order + kinds), "SKIP", "IN", LPU, ISTAT);
      if (ISTAT != 0) return;
      MLOTYP = IW.from(pSCRA + static_cast<std::int64_t>(order), kinds);
      ISET(MLOTYP, NEL, static_cast<int>(perCase), 1);
    }
    QWRLOA(NNP, NEL, NLDCS, MNPEX, MELEX, MEXLOA, MELTYP, CONLOA, DISLOA, SURLOA, VOLMLO, MLOTYP,
           IW.from(pSCRA, order), LPUQEX, ISTAT);
    if (ISTAT != 0) return;
    ARFREE(IW, "MSCRA", "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return;
  }

  // Groups.
  const int NELGRP = value(ctl::NELGRP);
  if (NELGRP > 0) {
    const int NEL = value("NEL");
    const int MXICEGPR = value(ctl::MXICEGPR);
    const IntView MPMGRP = ints(arr::MPMGRP, NELGRP + 1);
    if (ISTAT != 0) return;
    const IntView MMGRUP = ints(arr::MMGRUP, value(ctl::NwMMGRUP));
    const IntView ICEGR = ints(arr::ICEGR, static_cast<std::int64_t>(MXICEGPR) * NELGRP);
    const IntView MPMEGR = ints(arr::MPMEGR, NELGRP + 1);
    const IntView MEGR = ints(arr::MEGR, value(ctl::NwMEGR));
    const IntView MELTYP = ints("MELTYP", NEL + 1);
    const IntView MELEX = ints("MELEX", NEL);
    int pSCRA = 0;
    ARBOOK(IW, "MSCRA", pSCRA, NEL, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return;
    QWrGrup(NELGRP, MPMGRP, MMGRUP, MPMEGR, MEGR, ICEGR, MXICEGPR, MELTYP, NEL, MELEX,
            IW.from(pSCRA, NEL), LPUQEX, ISTAT);
    ARFREE(IW, "MSCRA", "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return;
  }

  // Node sets (none come from a STAAD file; a host may book them).
  const int nNSet = value(ctl::nNSet);
  if (nNSet < 1) return;
  auto tip = [&](std::string_view name) {
    const int p = ARGTIP(IW, name, LPU, ISTAT);
    if (p == 0 && ISTAT == 0) ISTAT = -1;
    return p;
  };
  const int pNPEX = tip("MNPEX");
  const int pNSET = tip(arr::MNSET);
  const int pMPNSET = tip(arr::MPMNSET);
  const int pCNSET = tip(arr::ICNSET);
  const int pEXNSET = tip(arr::MEXNSET);
  if (ISTAT != 0) return;
  const IntView MPMNSET = IW.from(pMPNSET, nNSet + 1);
  QWrNSet(nNSet, IW.from(pNPEX, value("NNP")), MPMNSET, IW.from(pNSET, MPMNSET(nNSet + 1) - 1),
          IW.from(pCNSET), IW.from(pEXNSET, nNSet), LPUQEX);
}

}  // namespace kelvorn
