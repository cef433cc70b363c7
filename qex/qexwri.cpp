// The QEX writer driver.  The record writers follow one another in a fixed
// order; each gets the scratch array MSCRA booked for it alone and released
// right after it, and the writer status is tested after every step.  The
// file layout they share (HEAD lines, section headers, keyword fields) is
// written by each writer in its own record layouts.
#include "qex/qexwri.h"

#include <string>

#include "qex/check.h"
#include "qex/qexwri_lgs.h"
#include "qex/qwrecc.h"
#include "qex/qwrelm.h"
#include "qex/qwrelmtr.h"
#include "qex/qwrfix.h"
#include "qex/qwrfld.h"
#include "qex/qwrgeo.h"
#include "qex/qwrmas.h"
#include "qex/qwrmat.h"
#include "qex/qwrnod.h"
#include "qex/qwrtra.h"
#include "qex/util.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/basics.h"
#include "support/chars.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace {

constexpr int kNameLen = 256;

void writeHead(int lun, std::span<const FixedText<72>, 3> TITLE) {
  writeFmt(lun, R"(" HEAD     " A / 10X A / 10X A)", {TITLE[0].view(), TITLE[1].view(), TITLE[2].view()});
}

}  // namespace

bool qexWrittenOut(int LUN, bool CLOSE, std::string_view ROUTINE, int LPU) {
  const std::string name(plat::fileName(LUN));
  const int status = CLOSE ? plat::closeChecked(LUN) : plat::flush(LUN);
  if (status == 0) return true;
  if (!ROUTINE.empty()) writeFmt(LPU, R"(/ 2X "*** ERROR IN " A)", {ROUTINE});
  writeFmt(LPU, R"("   The file " A " could not be written: " A)",
           {name.empty() ? "on unit " + std::to_string(LUN) : name, plat::statusText(status)});
  return false;
}

void qexFileName(IntView ICRPRE, std::string_view TAIL, std::span<char> NAME, int LPU, int& IERR) {
  FixedText<kNameLen> prefix;
  INT2CH(prefix, ICRPRE, kNameLen, LPU, IERR);
  assign(NAME, prefix.view().substr(0, static_cast<std::size_t>(LENTRM(prefix))));
  STRAPP(NAME, "_");
  STRAPP(NAME, TAIL);
}

void QEXWRI(IntView IW, RealView RW, std::span<const FixedText<72>, 3> TITLE, int LPU, int& IERR) {
  int ISTAT = 0;  // the writer status: 0, or not 0 after a failure

  // Every failure leaves through here; nothing is closed or released.
  auto errorExit = [&] {
    writeFmt(LPU, R"(/ / " * ERROR   IN ROUTINE QEXWRI *")");
    IERR -= 1;
  };

  // Repeated external IDs are refused here, before any file is opened.
  CHK_Doubly_Def(IW, RW, LPU, ISTAT);
  if (ISTAT != 0) return errorExit();

  int pSTRU = 0;
  int pPRE = 0;
  ARPOIN(IW, arr::MSTRU, pSTRU, LPU, ISTAT);
  ARPOIN(IW, arr::ICRPRE, pPRE, LPU, ISTAT);
  if (ISTAT != 0) return errorExit();
  // MSCRA is always the top-most array, so releasing it moves neither MSTRU
  // nor ICRPRE; the model arrays are still looked up again at every step.
  const IntView MSTRU = IW.from(pSTRU);
  const IntView ICRPRE = IW.from(pPRE, kNameLen);
  auto value = [&](std::string_view name) { return GTSTRU(MSTRU, name, LPU, ISTAT); };

  const int LPUQEX = value(ctl::LPUQEX);
  const int iXact = value(ctl::iXact);
  const int iOpenQEX = value(ctl::iOpenQEX);
  const int iSkipLOA = value(ctl::iSkipLOA);

  // The structure file.  "UNKNOWN" writes an existing file over from its
  // start.  A host that has the unit open already asks for the HEAD lines
  // alone (iXact 1) or for nothing (iOpenQEX -1).
  FixedText<kNameLen> qexName;
  if (iXact == 1) {
    writeHead(LPUQEX, TITLE);
  } else if (iOpenQEX != -1) {
    qexFileName(ICRPRE, "qex.fem", qexName, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    FOPEN(qexName, LPUQEX, 0, ISTAT);
    if (ISTAT != 0) return errorExit();
    writeHead(LPUQEX, TITLE);
  }

  // Eccentricities whose offsets are all zero are detached from the element
  // nodes before anything refers to them.
  {
    const int NECC = value(ctl::NECC);
    const int NWMNPC = value(ctl::NWMNPC);
    int pMELECC = 0;
    int pECC = 0;
    ARPOIN(IW, arr::MELECC, pMELECC, LPU, ISTAT);
    ARPOIN(IW, arr::ECC, pECC, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    ECCZRO(RW.from(pECC), 9, NECC, IW.from(pMELECC, NWMNPC), NWMNPC);
  }

  // Nodes.
  {
    const int NNP = value(ctl::NNP);
    int pMNPEX = 0;
    int pTCOORD = 0;
    int pNBOUN = 0;
    int pSCRA = 0;
    ARPOIN(IW, arr::MNPEX, pMNPEX, LPU, ISTAT);
    ARPOIN(IW, arr::TCOORD, pTCOORD, LPU, ISTAT);
    ARPOIN(IW, arr::NBOUN, pNBOUN, LPU, ISTAT);
    ARBOOK(IW, arr::MSCRA, pSCRA, NNP, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWRNOD(NNP, IW.from(pMNPEX, NNP), RW.from(pTCOORD, 3 * static_cast<std::int64_t>(NNP)),
           IW.from(pNBOUN, 6 * static_cast<std::int64_t>(NNP)), IW.from(pSCRA, NNP), LPUQEX, ISTAT);
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // Zero-length beams get the type code -15 before the elements are written.
  CHK_ZeroLen(IW, RW, LPU, ISTAT);
  if (ISTAT != 0) return errorExit();

  // Elements, on MSCRA of 2 x NEL words: the ID list and the order list.
  {
    const int NEL = value(ctl::NEL);
    auto find = [&](std::string_view name, std::int64_t len) {
      int p = 0;
      ARPOIN(IW, name, p, LPU, ISTAT);
      return p == 0 ? IntView() : IW.from(p, len);
    };
    const ModelCounts C = modelCounts(MSTRU, LPU, ISTAT);
    auto model = [&](const ModelArray& a) { return find(a, a.len(C)); };
    const IntView MELTYP = model(arr::MELTYP);
    const IntView MELMAT = model(arr::MELMAT);
    const IntView MELGEO = model(arr::MELGEO);
    const IntView MELECC = model(arr::MELECC);
    const IntView MELLOC = model(arr::MELLOC);
    const IntView MNPC = model(arr::MNPC);
    const IntView MPMNPC = model(arr::MPMNPC);
    const IntView MELEX = model(arr::MELEX);
    const IntView MNPEX = model(arr::MNPEX);
    const IntView MEXGEO = find(arr::MEXGEO, value(ctl::NGE));
    const IntView MEXMAT = find(arr::MEXMAT, value(ctl::NMA));
    const IntView MEXECC = model(arr::MEXECC);
    const IntView MEXLOC = model(arr::MEXLOC);
    const IntView MEXTRA = model(arr::MEXTRA);
    if (ISTAT != 0) return errorExit();
    int pSCRA = 0;
    ARBOOK(IW, arr::MSCRA, pSCRA, 2 * NEL, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const IntView SCRA = IW.from(pSCRA, 2 * static_cast<std::int64_t>(NEL));
    QWRELM(NEL, MELTYP, MELMAT, MELGEO, MELECC, MELLOC, MNPC, MPMNPC, MELEX, MNPEX, MEXGEO, MEXMAT,
           MEXECC, MEXLOC, SCRA.from(1, NEL), SCRA.from(NEL + 1, NEL), MEXTRA, LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // ---- Geometries and blade elements ------------------------------------
  // QWRGEO on MSCRA of 2 x NGE words: the ID list and the order list, the
  // fine-form switch iGeoForm in the first word (an array of 0 words has
  // none, and then there is nothing to write).
  {
    const int NGE = value(ctl::NGE);
    const int MXGEPR = value(ctl::MXGEPR);
    const int iGeoForm = value(ctl::iGeoForm);
    int pMGETYP = 0;
    int pMEXGEO = 0;
    int pTCRGEO = 0;
    ARPOIN(IW, arr::MGETYP, pMGETYP, LPU, ISTAT);
    ARPOIN(IW, arr::MEXGEO, pMEXGEO, LPU, ISTAT);
    ARPOIN(IW, arr::TCRGEO, pTCRGEO, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const std::int64_t rowWords = static_cast<std::int64_t>(MXGEPR) * NGE;
    int pSCRA = 0;
    ARBOOK(IW, arr::MSCRA, pSCRA, 2 * NGE, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const IntView SCRA = IW.from(pSCRA, 2 * static_cast<std::int64_t>(NGE));
    if (SCRA.size() >= 1) SCRA(1) = iGeoForm;
    QWRGEO(NGE, MXGEPR, IW.from(pMEXGEO, NGE), IW.from(pMGETYP, NGE), RW.from(pTCRGEO, rowWords),
           SCRA.from(1, NGE), SCRA.from(NGE + 1, NGE), LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();

    if (value(ctl::nBlade) > 0) {
      const int NEL = value(ctl::NEL);
      int pMELEX = 0;
      int pMELTYP = 0;
      int pMELGEO = 0;
      ARPOIN(IW, arr::MELEX, pMELEX, LPU, ISTAT);
      ARPOIN(IW, arr::MELTYP, pMELTYP, LPU, ISTAT);
      ARPOIN(IW, arr::MELGEO, pMELGEO, LPU, ISTAT);
      ARPOIN(IW, arr::MGETYP, pMGETYP, LPU, ISTAT);
      ARPOIN(IW, arr::TCRGEO, pTCRGEO, LPU, ISTAT);
      if (ISTAT != 0) return errorExit();
      qwrbladelm(NEL, IW.from(pMELEX, NEL), IW.from(pMELTYP, NEL), IW.from(pMELGEO, NEL), NGE, MXGEPR,
                 IW.from(pMGETYP, NGE), RW.from(pTCRGEO, rowWords), LPUQEX);
    }
  }
  // ---- end of geometries and blade elements ------------------------------

  // Local systems and node transformations, on MSCRA of NLC words: the
  // order list of the systems.
  {
    const int NLC = value(ctl::NLC);
    const int NTRANS = value(ctl::NTRANS);
    int pEXLOC = 0, pZLOC = 0, pEXTRA = 0, pNTRAN = 0, pSCRA = 0;
    ARPOIN(IW, arr::MEXLOC, pEXLOC, LPU, ISTAT);
    ARPOIN(IW, arr::ZLOC, pZLOC, LPU, ISTAT);
    ARPOIN(IW, arr::MEXTRA, pEXTRA, LPU, ISTAT);
    ARPOIN(IW, arr::RNTRAN, pNTRAN, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARBOOK(IW, arr::MSCRA, pSCRA, NLC, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWRTRA(NLC, IW.from(pEXLOC, NLC), RW.from(pZLOC, 3 * static_cast<std::int64_t>(NLC)), NTRANS,
           IW.from(pEXTRA, NTRANS), RW.from(pNTRAN, 9 * static_cast<std::int64_t>(NTRANS)),
           IW.from(pSCRA, NLC), LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // Eccentricities, rows of 9, on MSCRA of NECC words: the order list.
  {
    const int NECC = value(ctl::NECC);
    int pEXECC = 0, pECC = 0, pSCRA = 0;
    ARPOIN(IW, arr::MEXECC, pEXECC, LPU, ISTAT);
    ARPOIN(IW, arr::ECC, pECC, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARBOOK(IW, arr::MSCRA, pSCRA, NECC, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWRECC(NECC, IW.from(pEXECC, NECC), RW.from(pECC, 9 * static_cast<std::int64_t>(NECC)), 9,
           IW.from(pSCRA, NECC), LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // Materials, on MSCRA of 2 x NMA words: the ID list and the order list.
  {
    const int NMA = value(ctl::NMA);
    const int MXMAPR = value(ctl::MXMAPR);
    int pATYP = 0, pEXMAT = 0, pMAPA = 0, pSCRA = 0;
    ARPOIN(IW, arr::MATYP, pATYP, LPU, ISTAT);
    ARPOIN(IW, arr::MEXMAT, pEXMAT, LPU, ISTAT);
    ARPOIN(IW, arr::TMAPA, pMAPA, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARBOOK(IW, arr::MSCRA, pSCRA, 2 * NMA, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const IntView SCRA = IW.from(pSCRA, 2 * static_cast<std::int64_t>(NMA));
    QWRMAT(NMA, MXMAPR, IW.from(pEXMAT, NMA), IW.from(pATYP, NMA),
           RW.from(pMAPA, static_cast<std::int64_t>(MXMAPR) * NMA), SCRA.from(1, NMA),
           SCRA.from(NMA + 1, NMA), LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  if (value(ctl::IDPROG) == 11) return;  // a structure without masses and loads

  // Masses, on MSCRA of NNP + NEL words: the order list of the nodes, then
  // that of the elements.
  {
    const int NNP = value(ctl::NNP);
    const int NEL = value(ctl::NEL);
    const int MXADPR = value(ctl::MXADPR);
    const int pNPEX = ARGTIP(IW, arr::MNPEX, LPU, ISTAT);
    const int pELEX = ARGTIP(IW, arr::MELEX, LPU, ISTAT);
    const int pNMASS = ARGTIP(IW, arr::TNMASS, LPU, ISTAT);
    const int pADMA = ARGTIP(IW, arr::ADMA, LPU, ISTAT);
    const int pXMASS = ARGTIP(IW, arr::X_ELMASS, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const std::int64_t nord = static_cast<std::int64_t>(NNP) + NEL;
    int pSCRA = 0;
    ARBOOK(IW, arr::MSCRA, pSCRA, NNP + NEL, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWRMAS(NNP, NEL, IW.from(pNPEX, NNP), IW.from(pELEX, NEL),
           RW.from(pNMASS, 6 * static_cast<std::int64_t>(NNP)),
           RW.from(pADMA, static_cast<std::int64_t>(MXADPR) * NEL), MXADPR, IW.from(pSCRA, nord),
           RW.from(pXMASS, NEL), LPUQEX, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // Element transformations.
  {
    const int NNP = value(ctl::NNP);
    const int NEL = value(ctl::NEL);
    const int pELEX = ARGTIP(IW, arr::MELEX, LPU, ISTAT);
    const int pELTYP = ARGTIP(IW, arr::MELTYP, LPU, ISTAT);
    const int pELTRANS = ARGTIP(IW, arr::MELTRANS, LPU, ISTAT);
    const int pNPEX = ARGTIP(IW, arr::MNPEX, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWR_ElmTr(NEL, IW.from(pELEX, NEL), IW.from(pELTYP, NEL), IW.from(pELTRANS, NEL),
              IW.from(pNPEX, NNP), LPUQEX);
  }

  // Hinges, and flooded elements on MSCRA of 2 x NEL words (the ID list,
  // then the order list), for the program that reads them.
  if (value(ctl::IDPROG) == 10) {
    const int NEL = value(ctl::NEL);
    const int NWMNPC = value(ctl::NWMNPC);
    int pFIX = 0, pNPC = 0, pMPNPC = 0, pELEX = 0;
    ARPOIN(IW, arr::MELFIX, pFIX, LPU, ISTAT);
    ARPOIN(IW, arr::MNPC, pNPC, LPU, ISTAT);
    ARPOIN(IW, arr::MPMNPC, pMPNPC, LPU, ISTAT);
    ARPOIN(IW, arr::MELEX, pELEX, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    QWRFIX(NEL, IW.from(pFIX, 2 * static_cast<std::int64_t>(NEL)), IW.from(pNPC, NWMNPC),
           IW.from(pMPNPC, static_cast<std::int64_t>(NEL) + 1), IW.from(pELEX, NEL), LPUQEX);
  }
  if (value(ctl::IDPROG) == 10) {
    const int NEL = value(ctl::NEL);
    int pFLD = 0, pELEX = 0, pSCRA = 0;
    ARPOIN(IW, arr::MELFLD, pFLD, LPU, ISTAT);
    ARPOIN(IW, arr::MELEX, pELEX, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    ARBOOK(IW, arr::MSCRA, pSCRA, 2 * NEL, "SKIP", "IN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    const IntView SCRA = IW.from(pSCRA, 2 * static_cast<std::int64_t>(NEL));
    QWRFLD(NEL, IW.from(pFLD, NEL), IW.from(pELEX, NEL), SCRA.from(NEL + 1, NEL), SCRA.from(1, NEL),
           LPUQEX, ISTAT);
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  if (iSkipLOA == 1) return;

  // The loads, groups and node sets may go to a file of their own, without
  // HEAD lines; the structure file is complete at this point.
  if (value(ctl::ILOFIL) > 0) {
    if (!qexWrittenOut(LPUQEX, true, {}, LPU)) return errorExit();
    FixedText<kNameLen> loadName;
    qexFileName(ICRPRE, "qex.fem", qexName, LPU, ISTAT);
    qexFileName(ICRPRE, "qex_load.fem", loadName, LPU, ISTAT);
    if (ISTAT != 0) return errorExit();
    // A prefix so long that both names are cut to the same 256 characters
    // would write the loads over the structure: refused as a failed open.
    if (qexName.view() == loadName.view()) ISTAT = -1;
    if (ISTAT == 0) FOPEN(loadName, LPUQEX, 0, ISTAT);
    if (ISTAT != 0) return errorExit();
  }

  // Loads, then groups when NELGRP > 0, then node sets when nNSet >= 1.
  qexWriteLoadsGroupsSets(IW, RW, LPU, ISTAT);
  if (ISTAT != 0) return errorExit();
}

}  // namespace kelvorn
