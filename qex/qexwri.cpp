// The QEX writer driver: a table of steps in their fixed write order, run
// by one loop.  A record writer that needs scratch space runs inside one
// guard that books MSCRA for it alone, releases it right after it and
// tests the writer status.  The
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

namespace {

// What the writer's steps share: the store, the control record and the
// output prefix once they are found, the unit and switches read from the
// control record, and the writer status (0, or not 0 after a failure).
struct QexRun {
  IntView IW;
  RealView RW;
  std::span<const FixedText<72>, 3> TITLE;
  int LPU;
  int ISTAT = 0;
  IntView MSTRU{};
  IntView ICRPRE{};
  int LPUQEX = 0;
  int iXact = 0;
  int iOpenQEX = 0;
  int iSkipLOA = 0;

  int value(CtlName name) { return GTSTRU(MSTRU, name, LPU, ISTAT); }
  int pointer(const ModelArray& a) {
    int p = 0;
    ARPOIN(IW, a, p, LPU, ISTAT);
    return p;
  }
  int tip(const ModelArray& a) { return ARGTIP(IW, a, LPU, ISTAT); }
  bool failed() const { return ISTAT != 0; }
};

// After a step: the next step, the end of the writing, or the error exit.
enum class Next { Go, Stop, Fail };

Next go(const QexRun& r) { return r.failed() ? Next::Fail : Next::Go; }

// The scratch guard of a record writer: books MSCRA of LEN words, runs
// WRITE on it, releases it and tests the writer status.  A writer that
// failed leaves MSCRA booked unless RELEASE_FAILED.  Lookups that failed
// before still end the step once MSCRA is booked.
template <class Write>
Next withScratch(QexRun& r, std::int64_t LEN, bool RELEASE_FAILED, Write&& write) {
  const int p = qexBookScratch(r.IW, LEN, r.LPU, r.ISTAT);
  if (r.failed()) return Next::Fail;
  write(r.IW.from(p, LEN));
  if (r.failed() && !RELEASE_FAILED) return Next::Fail;
  qexFreeScratch(r.IW, r.LPU, r.ISTAT);
  return go(r);
}

// Repeated external IDs are refused here, before any file is opened.
Next checkIds(QexRun& r) {
  CHK_Doubly_Def(r.IW, r.RW, r.LPU, r.ISTAT);
  return go(r);
}

// MSCRA is always the top-most array, so releasing it moves neither MSTRU
// nor ICRPRE; the model arrays are still looked up again at every step.
Next readControl(QexRun& r) {
  const int pSTRU = r.pointer(arr::MSTRU);
  const int pPRE = r.pointer(arr::ICRPRE);
  if (r.failed()) return Next::Fail;
  r.MSTRU = r.IW.from(pSTRU);
  r.ICRPRE = r.IW.from(pPRE, kNameLen);
  r.LPUQEX = r.value(ctl::LPUQEX);
  r.iXact = r.value(ctl::iXact);
  r.iOpenQEX = r.value(ctl::iOpenQEX);
  r.iSkipLOA = r.value(ctl::iSkipLOA);
  return Next::Go;
}

// The structure file.  "UNKNOWN" writes an existing file over from its
// start.  A host that has the unit open already asks for the HEAD lines
// alone (iXact 1) or for nothing (iOpenQEX -1).
Next openStructureFile(QexRun& r) {
  if (r.iXact == 1) {
    writeHead(r.LPUQEX, r.TITLE);
  } else if (r.iOpenQEX != -1) {
    FixedText<kNameLen> qexName;
    qexFileName(r.ICRPRE, "qex.fem", qexName, r.LPU, r.ISTAT);
    if (r.failed()) return Next::Fail;
    FOPEN(qexName, r.LPUQEX, 0, r.ISTAT);
    if (r.failed()) return Next::Fail;
    writeHead(r.LPUQEX, r.TITLE);
  }
  return Next::Go;
}

// Eccentricities whose offsets are all zero are detached from the element
// nodes before anything refers to them.
Next detachZeroEccentricities(QexRun& r) {
  const int NECC = r.value(ctl::NECC);
  const int NWMNPC = r.value(ctl::NWMNPC);
  const int pMELECC = r.pointer(arr::MELECC);
  const int pECC = r.pointer(arr::ECC);
  if (r.failed()) return Next::Fail;
  ECCZRO(r.RW.from(pECC), 9, NECC, r.IW.from(pMELECC, NWMNPC), NWMNPC);
  return Next::Go;
}

// Nodes, on MSCRA of NNP words: the order list.
Next writeNodes(QexRun& r) {
  const int NNP = r.value(ctl::NNP);
  const int pMNPEX = r.pointer(arr::MNPEX);
  const int pTCOORD = r.pointer(arr::TCOORD);
  const int pNBOUN = r.pointer(arr::NBOUN);
  return withScratch(r, NNP, true, [&](IntView SCRA) {
    QWRNOD(NNP, r.IW.from(pMNPEX, NNP), r.RW.from(pTCOORD, 3 * static_cast<std::int64_t>(NNP)),
           r.IW.from(pNBOUN, 6 * static_cast<std::int64_t>(NNP)), SCRA, r.LPUQEX, r.ISTAT);
  });
}

// Zero-length beams get the type code -15 before the elements are written.
Next switchOffZeroLength(QexRun& r) {
  CHK_ZeroLen(r.IW, r.RW, r.LPU, r.ISTAT);
  return go(r);
}

// Elements, on MSCRA of 2 x NEL words: the ID list and the order list.
Next writeElements(QexRun& r) {
  const int NEL = r.value(ctl::NEL);
  auto find = [&](const ModelArray& a, std::int64_t len) {
    const int p = r.pointer(a);
    return p == 0 ? IntView() : r.IW.from(p, len);
  };
  const ModelCounts C = modelCounts(r.MSTRU, r.LPU, r.ISTAT);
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
  const IntView MEXGEO = find(arr::MEXGEO, r.value(ctl::NGE));
  const IntView MEXMAT = find(arr::MEXMAT, r.value(ctl::NMA));
  const IntView MEXECC = model(arr::MEXECC);
  const IntView MEXLOC = model(arr::MEXLOC);
  const IntView MEXTRA = model(arr::MEXTRA);
  if (r.failed()) return Next::Fail;
  return withScratch(r, 2 * static_cast<std::int64_t>(NEL), false, [&](IntView SCRA) {
    QWRELM(NEL, MELTYP, MELMAT, MELGEO, MELECC, MELLOC, MNPC, MPMNPC, MELEX, MNPEX, MEXGEO, MEXMAT,
           MEXECC, MEXLOC, SCRA.from(1, NEL), SCRA.from(NEL + 1, NEL), MEXTRA, r.LPUQEX, r.ISTAT);
  });
}

// Geometries on MSCRA of 2 x NGE words: the ID list and the order list, the
// fine-form switch iGeoForm in the first word (an array of 0 words has
// none, and then there is nothing to write).
Next writeGeometries(QexRun& r) {
  const int NGE = r.value(ctl::NGE);
  const int MXGEPR = r.value(ctl::MXGEPR);
  const int iGeoForm = r.value(ctl::iGeoForm);
  const int pMGETYP = r.pointer(arr::MGETYP);
  const int pMEXGEO = r.pointer(arr::MEXGEO);
  const int pTCRGEO = r.pointer(arr::TCRGEO);
  if (r.failed()) return Next::Fail;
  const std::int64_t rowWords = static_cast<std::int64_t>(MXGEPR) * NGE;
  return withScratch(r, 2 * static_cast<std::int64_t>(NGE), false, [&](IntView SCRA) {
    if (SCRA.size() >= 1) SCRA(1) = iGeoForm;
    QWRGEO(NGE, MXGEPR, r.IW.from(pMEXGEO, NGE), r.IW.from(pMGETYP, NGE), r.RW.from(pTCRGEO, rowWords),
           SCRA.from(1, NGE), SCRA.from(NGE + 1, NGE), r.LPUQEX, r.ISTAT);
  });
}

// Blade elements, when a host has stored any.
Next writeBlades(QexRun& r) {
  if (r.value(ctl::nBlade) <= 0) return Next::Go;
  const int NGE = r.value(ctl::NGE);
  const int MXGEPR = r.value(ctl::MXGEPR);
  const int NEL = r.value(ctl::NEL);
  const int pMELEX = r.pointer(arr::MELEX);
  const int pMELTYP = r.pointer(arr::MELTYP);
  const int pMELGEO = r.pointer(arr::MELGEO);
  const int pMGETYP = r.pointer(arr::MGETYP);
  const int pTCRGEO = r.pointer(arr::TCRGEO);
  if (r.failed()) return Next::Fail;
  qwrbladelm(NEL, r.IW.from(pMELEX, NEL), r.IW.from(pMELTYP, NEL), r.IW.from(pMELGEO, NEL), NGE, MXGEPR,
             r.IW.from(pMGETYP, NGE), r.RW.from(pTCRGEO, static_cast<std::int64_t>(MXGEPR) * NGE), r.LPUQEX);
  return Next::Go;
}

// Local systems and node transformations, on MSCRA of NLC words: the
// order list of the systems.
Next writeTransformations(QexRun& r) {
  const int NLC = r.value(ctl::NLC);
  const int NTRANS = r.value(ctl::NTRANS);
  const int pEXLOC = r.pointer(arr::MEXLOC);
  const int pZLOC = r.pointer(arr::ZLOC);
  const int pEXTRA = r.pointer(arr::MEXTRA);
  const int pNTRAN = r.pointer(arr::RNTRAN);
  if (r.failed()) return Next::Fail;
  return withScratch(r, NLC, false, [&](IntView SCRA) {
    QWRTRA(NLC, r.IW.from(pEXLOC, NLC), r.RW.from(pZLOC, 3 * static_cast<std::int64_t>(NLC)), NTRANS,
           r.IW.from(pEXTRA, NTRANS), r.RW.from(pNTRAN, 9 * static_cast<std::int64_t>(NTRANS)), SCRA,
           r.LPUQEX, r.ISTAT);
  });
}

// Eccentricities, rows of 9, on MSCRA of NECC words: the order list.
Next writeEccentricities(QexRun& r) {
  const int NECC = r.value(ctl::NECC);
  const int pEXECC = r.pointer(arr::MEXECC);
  const int pECC = r.pointer(arr::ECC);
  if (r.failed()) return Next::Fail;
  return withScratch(r, NECC, false, [&](IntView SCRA) {
    QWRECC(NECC, r.IW.from(pEXECC, NECC), r.RW.from(pECC, 9 * static_cast<std::int64_t>(NECC)), 9, SCRA,
           r.LPUQEX, r.ISTAT);
  });
}

// Materials, on MSCRA of 2 x NMA words: the ID list and the order list.
Next writeMaterials(QexRun& r) {
  const int NMA = r.value(ctl::NMA);
  const int MXMAPR = r.value(ctl::MXMAPR);
  const int pATYP = r.pointer(arr::MATYP);
  const int pEXMAT = r.pointer(arr::MEXMAT);
  const int pMAPA = r.pointer(arr::TMAPA);
  if (r.failed()) return Next::Fail;
  return withScratch(r, 2 * static_cast<std::int64_t>(NMA), false, [&](IntView SCRA) {
    QWRMAT(NMA, MXMAPR, r.IW.from(pEXMAT, NMA), r.IW.from(pATYP, NMA),
           r.RW.from(pMAPA, static_cast<std::int64_t>(MXMAPR) * NMA), SCRA.from(1, NMA),
           SCRA.from(NMA + 1, NMA), r.LPUQEX, r.ISTAT);
  });
}

// A structure without masses and loads ends here.
Next endOfStructureOnly(QexRun& r) { return r.value(ctl::IDPROG) == 11 ? Next::Stop : Next::Go; }

// Masses, on MSCRA of NNP + NEL words: the order list of the nodes, then
// that of the elements.
Next writeMasses(QexRun& r) {
  const int NNP = r.value(ctl::NNP);
  const int NEL = r.value(ctl::NEL);
  const int MXADPR = r.value(ctl::MXADPR);
  const int pNPEX = r.tip(arr::MNPEX);
  const int pELEX = r.tip(arr::MELEX);
  const int pNMASS = r.tip(arr::TNMASS);
  const int pADMA = r.tip(arr::ADMA);
  const int pXMASS = r.tip(arr::X_ELMASS);
  if (r.failed()) return Next::Fail;
  return withScratch(r, static_cast<std::int64_t>(NNP) + NEL, false, [&](IntView SCRA) {
    QWRMAS(NNP, NEL, r.IW.from(pNPEX, NNP), r.IW.from(pELEX, NEL),
           r.RW.from(pNMASS, 6 * static_cast<std::int64_t>(NNP)),
           r.RW.from(pADMA, static_cast<std::int64_t>(MXADPR) * NEL), MXADPR, SCRA, r.RW.from(pXMASS, NEL),
           r.LPUQEX, r.ISTAT);
  });
}

// Element transformations.
Next writeElementTransformations(QexRun& r) {
  const int NNP = r.value(ctl::NNP);
  const int NEL = r.value(ctl::NEL);
  const int pELEX = r.tip(arr::MELEX);
  const int pELTYP = r.tip(arr::MELTYP);
  const int pELTRANS = r.tip(arr::MELTRANS);
  const int pNPEX = r.tip(arr::MNPEX);
  if (r.failed()) return Next::Fail;
  QWR_ElmTr(NEL, r.IW.from(pELEX, NEL), r.IW.from(pELTYP, NEL), r.IW.from(pELTRANS, NEL),
            r.IW.from(pNPEX, NNP), r.LPUQEX);
  return Next::Go;
}

// Hinges, for the program that reads them.
Next writeHinges(QexRun& r) {
  if (r.value(ctl::IDPROG) != 10) return Next::Go;
  const int NEL = r.value(ctl::NEL);
  const int NWMNPC = r.value(ctl::NWMNPC);
  const int pFIX = r.pointer(arr::MELFIX);
  const int pNPC = r.pointer(arr::MNPC);
  const int pMPNPC = r.pointer(arr::MPMNPC);
  const int pELEX = r.pointer(arr::MELEX);
  if (r.failed()) return Next::Fail;
  QWRFIX(NEL, r.IW.from(pFIX, 2 * static_cast<std::int64_t>(NEL)), r.IW.from(pNPC, NWMNPC),
         r.IW.from(pMPNPC, static_cast<std::int64_t>(NEL) + 1), r.IW.from(pELEX, NEL), r.LPUQEX);
  return Next::Go;
}

// Flooded elements on MSCRA of 2 x NEL words (the ID list, then the order
// list), for the same program.
Next writeFlooded(QexRun& r) {
  if (r.value(ctl::IDPROG) != 10) return Next::Go;
  const int NEL = r.value(ctl::NEL);
  const int pFLD = r.pointer(arr::MELFLD);
  const int pELEX = r.pointer(arr::MELEX);
  if (r.failed()) return Next::Fail;
  return withScratch(r, 2 * static_cast<std::int64_t>(NEL), true, [&](IntView SCRA) {
    QWRFLD(NEL, r.IW.from(pFLD, NEL), r.IW.from(pELEX, NEL), SCRA.from(NEL + 1, NEL), SCRA.from(1, NEL),
           r.LPUQEX, r.ISTAT);
  });
}

Next endIfLoadsSkipped(QexRun& r) { return r.iSkipLOA == 1 ? Next::Stop : Next::Go; }

// The loads, groups and node sets may go to a file of their own, without
// HEAD lines; the structure file is complete at this point.
Next openLoadFile(QexRun& r) {
  if (r.value(ctl::ILOFIL) <= 0) return Next::Go;
  if (!qexWrittenOut(r.LPUQEX, true, {}, r.LPU)) return Next::Fail;
  FixedText<kNameLen> qexName;
  FixedText<kNameLen> loadName;
  qexFileName(r.ICRPRE, "qex.fem", qexName, r.LPU, r.ISTAT);
  qexFileName(r.ICRPRE, "qex_load.fem", loadName, r.LPU, r.ISTAT);
  if (r.failed()) return Next::Fail;
  // A prefix so long that both names are cut to the same 256 characters
  // would write the loads over the structure: refused as a failed open.
  if (qexName.view() == loadName.view()) r.ISTAT = -1;
  if (!r.failed()) FOPEN(loadName, r.LPUQEX, 0, r.ISTAT);
  return go(r);
}

// Loads, then groups when NELGRP > 0, then node sets when nNSet >= 1.
Next writeLoadsGroupsSets(QexRun& r) {
  qexWriteLoadsGroupsSets(r.IW, r.RW, r.LPU, r.ISTAT);
  return go(r);
}

// The writer's steps in their write order.
constexpr Next (*kSteps[])(QexRun&) = {
    checkIds,          readControl,         openStructureFile,  detachZeroEccentricities,
    writeNodes,        switchOffZeroLength, writeElements,      writeGeometries,
    writeBlades,       writeTransformations, writeEccentricities, writeMaterials,
    endOfStructureOnly, writeMasses,        writeElementTransformations, writeHinges,
    writeFlooded,      endIfLoadsSkipped,   openLoadFile,       writeLoadsGroupsSets,
};

}  // namespace

void QEXWRI(IntView IW, RealView RW, std::span<const FixedText<72>, 3> TITLE, int LPU, int& IERR) {
  QexRun run{IW, RW, TITLE, LPU};
  for (const auto step : kSteps) {
    const Next next = step(run);
    if (next == Next::Stop) return;
    if (next == Next::Fail) {
      // Every failure leaves through here; nothing is closed or released.
      writeFmt(LPU, R"(/ / " * ERROR   IN ROUTINE QEXWRI *")");
      IERR -= 1;
      return;
    }
  }
}

}  // namespace kelvorn
