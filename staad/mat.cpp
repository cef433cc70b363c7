// The material reader.  The block is read line by line with a current set
// of values that a later ISOTROPIC material inherits; a material is stored
// (its defined-material row written) when the next one begins, at END, at a
// further DEFINE MATERIAL line and at the end of the file, so no material is
// lost and nothing is ever stored as material 0.  The MATERIAL lines then
// give each element a copy of a defined row, and the element rows are
// merged into the materials.
#include "staad/mat.h"

#include <string_view>
#include <vector>

#include "support/idindex.h"
#include "staad/group.h"
#include "staad/scan.h"
#include "staad/shrink.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/format.h"
#include "support/text.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;

// Names the record holds besides its own four header names.
constexpr int kMaxMaterials = (kICHMATWords - 10) / 5 - 4;  // 1796

// Reals per element and per defined-material row.
constexpr int kRow = 5;

// Relative tolerance of the merge.
constexpr double kMergeTol = 1e-6;

// Constants of the words that stand for values; the single-precision ones
// as the nearest doubles.
constexpr double kESteel = 2.1e11;
constexpr double kPoissonSteel = static_cast<double>(0.3F);
constexpr double kPoissonOther = static_cast<double>(0.29F);
constexpr double kDensitySteel = 7850.0;
constexpr double kDensityOther = 1.0;
constexpr double kAlphaWord = static_cast<double>(1.4E-5F);
constexpr double kGravity = 9.81;
constexpr double kYieldDefined = 355e6;
constexpr double kYieldNone = 2e8;
constexpr double kYieldHeavy = 355e6;
constexpr double kHeavyDensity = 2800.0;

std::string_view sv(std::span<char> s) { return {s.data(), s.size()}; }

bool begins(std::string_view text, std::string_view key) {
  return text.substr(0, key.size()) == key;
}

}  // namespace

void STAD_MAT(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int st = 0;
  auto fail = [&] {
    writeFmt(LPU, R"(/ "  *** ERROR IN STAD_MAT" /)");
    IERR -= 1;
  };
  auto failWith = [&](std::string_view layout, std::initializer_list<FmtArg> args) {
    fail();
    writeFmt(LPU, layout, args);
  };

  // ---- Set-up ---------------------------------------------------------------
  int pSTRU = 0, pELMAT = 0, pELEX = 0;
  ARPOIN(IW, "MSTRU", pSTRU, LPU, st);
  ARPOIN(IW, "MELMAT", pELMAT, LPU, st);
  ARPOIN(IW, "MELEX", pELEX, LPU, st);
  if (st != 0) return fail();
  const int NEL = GTSTRU(IW.from(pSTRU), "NEL", LPU, st);
  const int NELGRP = GTSTRU(IW.from(pSTRU), ctl::NELGRP, LPU, st);
  if (st != 0) return fail();
  // With groups, a MATERIAL line may name one in place of its element list.
  IntView MEGR, MPMEGR, ICHGRP;
  if (NELGRP > 0) {
    int pEGR = 0, pMPEGR = 0, pCHGRP = 0;
    ARPOIN(IW, arr::MEGR, pEGR, LPU, st);
    ARPOIN(IW, arr::MPMEGR, pMPEGR, LPU, st);
    ARPOIN(IW, arr::ICHGRP, pCHGRP, LPU, st);
    if (st != 0) return fail();
    MEGR = IW.from(pEGR, GTSTRU(IW.from(pSTRU), ctl::NwMEGR, LPU, st));
    MPMEGR = IW.from(pMPEGR, NELGRP + 1);
    ICHGRP = IW.from(pCHGRP);
    if (st != 0) return fail();
  }
  Stru32Names groupNames;
  if (NELGRP > 0) groupNames.build(ICHGRP);

  int pCHMAT = 0, pMSCRA = 0, pTSCRA = 0;
  // The scratch arrays below (one word for the alignment of the doubles).
  const std::int64_t needed = std::int64_t{kICHMATWords} + 7 * std::int64_t{NEL} +
                              2 * (std::int64_t{kRow} * NEL + std::int64_t{kRow} * kMaxMaterials) + 1;
  if (!stadRoom(IW, needed, "STAD_MAT", LPU)) {
    IERR -= 1;
    return;
  }
  ARBOOK(IW, arr::ICHMAT, pCHMAT, kICHMATWords, "SCRA", "IN", LPU, st);
  if (st != 0) return fail();
  const IntView ICHMAT = IW.from(pCHMAT, kICHMATWords);
  STROPN_16(ICHMAT, kICHMATWords, 1, 1, LPU, st);
  if (st != 0) return fail();
  ARBOOK(IW, "MSCRA", pMSCRA, 7 * NEL, "SCRA", "IN", LPU, st);
  ARBOOK(IW, "TSCRA", pTSCRA, kRow * NEL + kRow * kMaxMaterials, "SCRA", "RE", LPU, st);
  ARZERO(IW, "MSCRA", LPU, st);
  ARZERO(IW, "TSCRA", LPU, st);
  if (st != 0) return fail();

  const IntView MELMAT = IW.from(pELMAT, NEL);
  const IntView MELEX = IW.from(pELEX, NEL);
  // MSCRA: the element list of a MATERIAL line (3 x NEL), the type and the
  // first-element side columns, the skip marks and the new numbers.
  const IntView MSCRA = IW.from(pMSCRA, 7 * NEL);
  const IntView LIST = MSCRA.from(1, 3 * NEL);
  const IntView SIDEA = MSCRA.from(3 * NEL + 1, NEL);
  const IntView SIDEB = MSCRA.from(4 * NEL + 1, NEL);
  const IntView ISKIP = MSCRA.from(5 * NEL + 1, NEL);
  const IntView INEW = MSCRA.from(6 * NEL + 1, NEL);
  // TSCRA: the element rows, then the defined-material rows.
  const RealView TSCRA = RW.from(pTSCRA, kRow * NEL + kRow * kMaxMaterials);
  const RealView ELROWS = TSCRA.from(1, kRow * NEL);
  auto elementRow = [&](int e) { return TSCRA.from(kRow * (e - 1) + 1, kRow); };
  auto definedRow = [&](int k) { return TSCRA.from(kRow * NEL + kRow * (k - 1) + 1, kRow); };
  for (int e = 1; e <= NEL; ++e) {
    MELMAT(e) = e;
    SIDEB(e) = e;
    SIDEA(e) = 1;
  }

  StadTokens tok(kTokens);
  const IntView ITYPES = tok.ITYPES();
  const RealView RVALS = tok.RVALS();
  const TextArray WORDS = tok.WORDS();
  auto isWord = [&](int n, int i) { return i <= n && ITYPES(i) == kStadWord; };
  auto word = [&](int n, int i) { return isWord(n, i) ? StadWord(sv(WORDS(i))) : StadWord(); };

  StadUnits UNITS;
  UNITS(1) = "METER";
  UNITS(2) = "NEWTON";
  UNITS(3) = "KG";

  // ---- The DEFINE MATERIAL block --------------------------------------------
  STAD_OPEN(LRUSTD, LTO, st);
  if (st != 0) return fail();
  int n1 = 3;
  STAD_SEARCH("DEF", n1, "MAT", 3, UNITS, "Forward", LRUSTD, LTO, st, LPU);
  if (st != 0) return fail();

  int count = 0;   // materials defined
  int stored = 0;  // materials stored
  int open = 0;    // the material collecting values, 0 for none
  double E = 0.0, nu = 0.0, rho = 0.0, alpha = 0.0;
  std::vector<StadWord> names;
  auto store = [&] {
    if (open == 0) return;
    const RealView row = definedRow(open);
    row(1) = E;
    row(2) = nu;
    row(3) = kYieldDefined;
    row(4) = rho;
    row(5) = alpha;
    stored = open;
    open = 0;
  };

  while (n1 > 0) {
    double lf = 1.0, ff = 1.0, tf = 1.0;
    STAD_UNITFAC(UNITS, lf, ff, tf);
    int n = 0;
    STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LTO, st);
    if (st != 0) return fail();
    if (n < 0) {  // a block the file ends without END
      store();
      break;
    }
    if (n == 0 || !isWord(n, 1)) continue;
    const StadWord w1 = word(n, 1);
    const std::string_view k1 = w1.view();
    // A keyword without its value changes nothing.
    const bool valued = n >= 2;
    const bool wordValue = isWord(n, 2);
    const StadWord second = word(n, 2);
    const std::string_view w2 = trimRight(second.view());

    if (begins(k1, "DEF") && begins(second.view(), "MAT")) {
      store();
      E = nu = rho = alpha = 0.0;
    } else if (begins(k1, "ISO")) {
      const StadWord name = word(n, 2);
      if (isRecordHeaderName(name.view())) {
        return failWith(R"(/ "  *** Reserved Material ID :  " A16)", {name.view()});
      }
      if (GTSTRU_16(ICHMAT, name.view(), LPU, st) > 0) {
        return failWith(R"(/ "  *** Doubly defined Material ID :  " A16)", {name.view()});
      }
      if (st != 0) return fail();
      if (count + 1 > kMaxMaterials) {
        return failWith(R"(/ "  *** More materials than the name record holds:" I10)",
                        {kMaxMaterials});
      }
      PTSTRU_16(ICHMAT, name.view(), count + 1, LPU, st);
      if (st != 0) return fail();
      ++count;
      names.push_back(name);
      store();
      open = count;
    } else if (trimRight(k1) == "E") {
      if (valued) E = wordValue ? kESteel : (RVALS(2) * ff) / (lf * lf);
    } else if (begins(k1, "POI")) {
      if (valued) nu = wordValue ? (w2 == "STEEL" ? kPoissonSteel : kPoissonOther) : RVALS(2);
    } else if (begins(k1, "DEN")) {
      if (valued) {
        rho = wordValue ? (w2 == "STEEL" ? kDensitySteel : kDensityOther)
                        : (ff / kGravity) * RVALS(2) / (lf * lf * lf);
      }
    } else if (begins(k1, "ALP")) {
      if (valued) alpha = wordValue ? kAlphaWord : RVALS(2);
    } else if (begins(k1, "UNIT")) {
      Stad_Units(n, WORDS, UNITS, LPU, st);
      if (st != 0) return fail();
    } else if (begins(k1, "END")) {
      // END with nothing open reads on.
      if (open != 0) {
        store();
        break;
      }
    }
    // DAMP and CDAMP, and every other line, are passed over.
  }

  // ---- The echo -------------------------------------------------------------
  for (int k = 1; k <= stored; ++k) {
    const RealView row = definedRow(k);
    writeFmt(LPU,
             R"(/ " Material     :" A16 I3 / " EMod         :" 1PE12.3 / " Poiss        :" E12.3 / )"
             R"(" Yield        :" E12.3 / " Density      :" E12.3 / " ThermX       :" E12.3)",
             {names[static_cast<std::size_t>(k - 1)].view(), k, row(1), row(2), row(3), row(4),
              row(5)});
  }

  // ---- MATERIAL lines after CONSTANTS ---------------------------------------
  IdIndex elements;
  elements.reserve(NEL);
  elements.build(MELEX, NEL);
  // INEW marks the elements that received a material, until the merge.
  auto give = [&](int e, int mat) {
    RCOPY(definedRow(mat), elementRow(e), kRow, 1, 1);
    INEW(e) = 1;
  };

  STAD_OPEN(LRUSTD, LTO, st);
  if (st != 0) return fail();
  n1 = 3;
  STAD_SEARCH("CON", n1, "", 0, UNITS, "Forward", LRUSTD, LTO, st, LPU);
  if (st != 0) return fail();
  while (n1 > 0) {
    int n = 0;
    STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LTO, st);
    if (st != 0) return fail();
    if (n < 0) break;
    if (n == 0 || !isWord(n, 1) || !begins(word(n, 1).view(), "MAT")) continue;

    const StadWord name = word(n, 2);
    // The record's own header names are no material names.
    const int mat = isRecordHeaderName(name.view()) ? 0 : GTSTRU_16(ICHMAT, name.view(), LPU, st);
    if (st != 0) return fail();
    if (mat == 0) writeFmt(LPU, R"(/ "  *** Warning: Material not defined :  " A16)", {name.view()});

    if (begins(word(n, 3).view(), "ALL")) {
      if (mat != 0) {
        for (int e = 1; e <= NEL; ++e) give(e, mat);
      }
      continue;
    }
    // The elements from the fourth item on (the third, such as MEMB, is
    // passed over), or the members of the group the fourth item names.
    int nids = 0;
    const int group = NELGRP > 0 && isWord(n, 4) && !trimRight(word(n, 4).view()).empty()
                          ? stadGroupNumber(ICHGRP, word(n, 4).view(), NELGRP, LPU, &groupNames)
                          : 0;
    if (group > 0) {
      STAD_GRPLST(group, NELGRP, MEGR, MPMEGR, LIST, nids, MELEX, LPU, st);
      if (st != 0) return fail();
    } else if (n >= 4) {
      Stad_ID_List(n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4), nids, LIST, LPU, st);
      if (st != 0) return fail();
    }
    if (nids == 0) return fail();
    for (int j = 1; j <= nids; ++j) {
      const int e = elements.find(LIST(j));
      if (e == 0) return failWith(R"(/ "  *** Illegal Member/Elem ID :" I10)", {LIST(j)});
      if (mat != 0) give(e, mat);
    }
  }

  // Elements without a material share a row of zeros.
  {
    int none = 0, first = 0;
    for (int e = 1; e <= NEL; ++e) {
      if (INEW(e) != 0) continue;
      if (++none == 1) first = e;
    }
    if (none > 0) {
      writeFmt(LPU, R"(/ "  *** Warning:" I8 " elements without material, first:" I10)",
               {none, MELEX(first)});
    }
  }

  // ---- The merge and the material list --------------------------------------
  int NMA = NEL;
  ShriPrp01(ELROWS, kRow, NMA, kMergeTol, NEL, MELMAT, SIDEA, SIDEB, ISKIP, INEW, 0, st);
  if (st != 0) return fail();

  const IntView MSTRU = IW.from(pSTRU);
  PTSTRU(MSTRU, ctl::MXMAPR, kMXMAPR, LPU, st);
  PTSTRU(MSTRU, ctl::NMA, NMA, LPU, st);
  int pEXMAT = 0, pATYP = 0, pMAPA = 0;
  ARBOOK(IW, arr::MEXMAT, pEXMAT, NMA, "STRU", "IN", LPU, st);
  ARBOOK(IW, arr::MATYP, pATYP, NMA, "STRU", "IN", LPU, st);
  ARBOOK(IW, arr::TMAPA, pMAPA, kMXMAPR * NMA, "STRU", "RE", LPU, st);
  ARZERO(IW, arr::TMAPA, LPU, st);
  if (st != 0) return fail();
  const RealView TMAPA = RW.from(pMAPA, kMXMAPR * NMA);
  ICOPY(SIDEA, IW.from(pATYP, NMA), NMA);
  ICOPY(SIDEB, IW.from(pEXMAT, NMA), NMA);
  for (int m = 1; m <= NMA; ++m) {
    const RealView in = elementRow(m);
    const RealView out = TMAPA.from(kMXMAPR * (m - 1) + 1, kMXMAPR);
    out(1) = in(1);
    out(2) = in(2);
    out(4) = in(4);
    out(5) = in(5);
    double yield = in(3);
    if (yield < 1e-6) {
      yield = kYieldNone;
      if (in(4) >= kHeavyDensity) yield = kYieldHeavy;
    }
    out(3) = yield;
  }

  ARFREE(IW, "TSCRA", "NOCLEAN", LPU, st);
  ARFREE(IW, "MSCRA", "NOCLEAN", LPU, st);
  if (st != 0) return fail();
}

}  // namespace kelvorn
