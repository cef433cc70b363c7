// The material reader.  The block is read line by line with a current set
// of values that a later ISOTROPIC material inherits (all but the yield,
// which is each material's own); a material is stored (its defined-material
// row written) when the next one begins, at END, at a further DEFINE
// MATERIAL line and at the end of the file, so no material is lost and
// nothing is ever stored as material 0.  The MATERIAL lines then
// give each element a copy of a defined row, and the element rows are
// merged into the materials.  Every ";" record of a line is read as a line
// of its own, and a value the units make infinite is refused: an infinite
// row would also never merge with its equals.
#include "staad/mat.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/idindex.h"
#include "staad/group.h"
#include "staad/names.h"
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


void matError(int LPU) { writeFmt(LPU, R"(/ "  *** ERROR IN STAD_MAT" /)"); }

// The reader's scratch: in TSCRA the element rows, then the defined-material
// rows; in MSCRA the element list of a MATERIAL line and the columns of the
// merge.
struct MatScratch {
  int NEL = 0;
  RealView TSCRA;
  IntView LIST, SIDEA, SIDEB, ISKIP, INEW;
  RealView elementRow(int e) const { return TSCRA.from(kRow * (e - 1) + 1, kRow); }
  RealView definedRow(int k) const { return TSCRA.from(kRow * NEL + kRow * (k - 1) + 1, kRow); }
};

// The groups a MATERIAL line may name in place of its element list.
struct MatGroups {
  int NELGRP = 0;
  IntView MEGR, MPMEGR, ICHGRP;
  Stru32Names names;
};

// Names are kept on the 16 characters of a word.
constexpr int kNameKeep = static_cast<int>(kStadWordLen);

// One record in the token arrays: items 1..n, read through REC.
struct MatLine {
  int n = 0;
  IntView ITYPES;
  RealView RVALS;
  TextArray WORDS;
  const StadRecords* rec = nullptr;
  bool isWord(int i) const { return i <= n && ITYPES(i) == kStadWord; }
  StadWord word(int i) const { return isWord(i) ? StadWord(sv(WORDS(i))) : StadWord(); }
  // The whole text of word I, longer than the word when it was cut.
  std::string_view whole(int i) const {
    if (!isWord(i)) return {};
    return stadWholeName(rec != nullptr ? rec->longItem(i) : std::string_view(), sv(WORDS(i)));
  }
};

// Two different names that are one in their first 16 characters: KIND's
// clash under the routine's error line, then the STAAD line.
bool matClash(std::string_view KIND, std::string_view FIRST, std::string_view SECOND, int LPU,
              int& IERR) {
  matError(LPU);
  stadNameClash(LPU, KIND, FIRST, SECOND, kNameKeep);
  stadNameLine(LPU);
  IERR -= 1;
  return false;
}

// The values the open material of the block collects.  The yield is the
// material's own: it is not inherited, and without an FY it is kYieldDefined.
struct MatValues {
  double E = 0.0, nu = 0.0, rho = 0.0, alpha = 0.0;
  double yield = 0.0;
  bool yieldGiven = false;
  // The yield of the material being stored; the next one starts without.
  double takeYield() {
    const double y = yieldGiven ? yield : kYieldDefined;
    yield = 0.0;
    yieldGiven = false;
    return y;
  }
};

// A name that may stand for a value (E STEEL, POISSON CONCRETE): it begins
// with a letter or "_" and holds nothing of an expression.  2.O5E8, 9O or
// SQRT(4 are numbers that do not read, and are refused.
bool isValueName(std::string_view TOKEN) {
  const std::string_view t = trimRight(TOKEN);
  if (t.empty() || !((t[0] >= 'A' && t[0] <= 'Z') || t[0] == '_')) return false;
  return t.find_first_of(".()*/+") == std::string_view::npos;
}

// A line of the block the reader does not read (TYPE, G, a first word it
// does not know, a line of numbers) is told, so that a mistyped value line
// never leaves its value 0 unseen.
void matPassedOver(const MatLine& L, int LPU) {
  if (L.isWord(1)) {
    stadWarning(LPU, stadLineNumber(), R"("DEFINE MATERIAL " A " is not read")", {L.whole(1)});
  } else {
    stadWarning(LPU, stadLineNumber(),
                R"("a DEFINE MATERIAL line that begins with a number is not read")");
  }
}

// A STRENGTH line: FY is the yield of the open material, in SI by the unit
// factors LF and FF.  The line's other values (FU, RY, RT, FCU) have no
// place in the material row; their names are told in one warning.  FY
// without a number after it is refused as a value line's number is.
bool matStrength(const MatLine& L, double lf, double ff, MatValues& V, int LPU, int& IERR) {
  std::string others;
  for (int i = 2; i <= L.n; ++i) {
    if (!L.isWord(i)) continue;  // the value of the name before it
    if (trimRight(L.word(i).view()) != "FY") {
      if (!others.empty()) others += ' ';
      others += L.whole(i);
      continue;
    }
    double fy = 0.0;
    if (!stadNumberItem(i + 1, L.n, L.ITYPES, L.RVALS, L.WORDS, fy, "STAD_MAT", LPU, IERR,
                        L.whole(i + 1)))
      return false;
    fy = (fy * ff) / (lf * lf);
    if (!stadFinite(fy, "STAD_MAT", LPU, IERR)) return false;
    V.yield = fy;
    V.yieldGiven = true;
    ++i;
  }
  if (!others.empty()) {
    stadWarning(LPU, stadLineNumber(),
                R"("STRENGTH " A " not converted: only FY, the yield, is read")", {others});
  }
  return true;
}

// A value line of the block (E, POISSON, DENSITY, ALPHA, STRENGTH) into V,
// in SI by the unit factors LF and FF; DAMP and CDAMP are read and dropped.
// G is read and told as not read, and so is every other line while INBLOCK
// (the lines after an END that closed no material are no block lines).  The
// value is a number or a name that stands for one; anything else there, or
// nothing, is refused, as is a value the units make too large for a
// double: false (IERR lowered, the token and the line named).
bool matValue(const MatLine& L, double lf, double ff, bool inBlock, MatValues& V, int LPU,
              int& IERR) {
  if (L.n < 1) return true;
  const StadWord w1 = L.word(1);
  const std::string_view k1 = w1.view();
  const std::string_view key = trimRight(k1);
  if (L.isWord(1) && begins(k1, "STR")) return matStrength(L, lf, ff, V, LPU, IERR);
  const bool dropped = key == "G" || begins(k1, "DAM") || begins(k1, "CDA");
  if (!L.isWord(1) ||
      (key != "E" && !begins(k1, "POI") && !begins(k1, "DEN") && !begins(k1, "ALP") && !dropped)) {
    if (inBlock) matPassedOver(L, LPU);
    return true;
  }
  const std::string_view whole = L.whole(2);
  if (L.n < 2 || (L.isWord(2) && !isValueName(whole))) {
    stadNotANumber("STAD_MAT", L.n < 2 ? std::string_view() : whole, LPU, IERR);
    return false;
  }
  if (dropped) {
    if (key == "G" && inBlock) matPassedOver(L, LPU);
    return true;
  }
  const bool wordValue = L.isWord(2);
  const StadWord second = L.word(2);
  const bool steel = trimRight(second.view()) == "STEEL";
  double* value = nullptr;
  double v = 0.0;
  if (key == "E") {
    value = &V.E;
    v = wordValue ? kESteel : (L.RVALS(2) * ff) / (lf * lf);
  } else if (begins(k1, "POI")) {
    value = &V.nu;
    v = wordValue ? (steel ? kPoissonSteel : kPoissonOther) : L.RVALS(2);
  } else if (begins(k1, "DEN")) {
    value = &V.rho;
    v = wordValue ? (steel ? kDensitySteel : kDensityOther)
                  : (ff / kGravity) * L.RVALS(2) / (lf * lf * lf);
  } else {
    value = &V.alpha;
    v = wordValue ? kAlphaWord : L.RVALS(2);
  }
  if (!stadFinite(v, "STAD_MAT", LPU, IERR)) return false;
  *value = v;
  return true;
}

// The first DEFINE MATERIAL block: each ISOTROPIC name into ICHMAT with its
// number, each material's values into its defined row.  NAMES and STORED:
// the materials stored, for the echo; WHOLES: each material's name as
// written.  False after a failure (IERR lowered).
bool matBlock(IntView ICHMAT, const MatScratch& S, StadTokens& tok, StadUnits& UNITS,
              std::vector<StadWord>& names, std::vector<std::string>& wholes, int& stored,
              int LRUSTD, int LTO, int LPU, int& IERR) {
  int st = 0;
  auto routineError = [&] {
    matError(LPU);
    IERR -= 1;
    return false;
  };
  // A refused ISOTROPIC line names its line after the cause: the name
  // record's own lines (failAtLine) or LAYOUT (failWith).
  auto failAtLine = [&] {
    routineError();
    stadNameLine(LPU);
    return false;
  };
  auto failWith = [&](std::string_view layout, std::initializer_list<FmtArg> args) {
    routineError();
    writeFmt(LPU, layout, args);
    stadNameLine(LPU);
    return false;
  };
  stadPassStart(LRUSTD, LTO, st);
  if (st != 0) return routineError();
  int n1 = 3;
  STAD_SEARCH("DEF", n1, "MAT", 3, UNITS, "Forward", LRUSTD, LPU, st, LPU);
  if (st != 0) return routineError();
  if (n1 == 0) return true;
  const int opened = stadLineNumber();
  // The header is read again, so that the records after it on its line are
  // read as the block's first lines.
  stadBackspace(LRUSTD);

  int count = 0;  // materials defined
  int open = 0;   // the material collecting values, 0 for none
  MatValues V;
  // False after an END that closed no material: the lines read on are no
  // block lines, and what the reader passes over there is not told.
  bool inBlock = true;
  auto store = [&] {
    if (open == 0) return;
    const RealView row = S.definedRow(open);
    row(1) = V.E;
    row(2) = V.nu;
    row(3) = V.takeYield();
    row(4) = V.rho;
    row(5) = V.alpha;
    stored = open;
    open = 0;
  };

  StadRecords records(kTokens);
  for (;;) {
    double lf = 1.0, ff = 1.0, tf = 1.0;
    STAD_UNITFAC(UNITS, lf, ff, tf);
    MatLine L{0, tok.ITYPES(), tok.RVALS(), tok.WORDS(), &records};
    records.next(L.n, L.ITYPES, L.RVALS, L.WORDS, LRUSTD, LPU, st);
    if (st != 0) return routineError();
    if (L.n < 0) {  // a block the file ends without END
      store();
      return true;
    }
    if (L.n == 0) continue;
    const StadWord w1 = L.word(1);
    const std::string_view k1 = w1.view();
    const StadWord second = L.word(2);

    if (begins(k1, "DEF") && begins(second.view(), "MAT")) {
      store();
      V = MatValues{};
      inBlock = true;
    } else if (begins(k1, "ISO")) {
      const StadWord& name = second;
      // A blank name (none, or a number) is no key of the name record.
      if (trimRight(name.view()).empty()) {
        return failWith(R"(/ "  *** Material name missing on the ISOTROPIC line")", {});
      }
      const std::string_view whole = L.whole(2);
      stadNameCut(LPU, stadLineNumber(), "Material", whole, kNameKeep);
      if (isRecordHeaderName(name.view())) {
        return failWith(R"(/ "  *** Reserved Material ID :  " A16)", {name.view()});
      }
      if (const int known = GTSTRU_16(ICHMAT, name.view(), LPU, st); known > 0) {
        const std::string& first = wholes[static_cast<std::size_t>(known - 1)];
        if (first != whole) return matClash("Material", first, whole, LPU, IERR);
        return failWith(R"(/ "  *** Doubly defined Material ID :  " A16)", {name.view()});
      }
      if (st != 0) return failAtLine();
      if (count + 1 > kMaxMaterials) {
        return failWith(R"(/ "  *** More materials than the name record holds:" I10)",
                        {kMaxMaterials});
      }
      PTSTRU_16(ICHMAT, name.view(), count + 1, LPU, st);
      if (st != 0) return failAtLine();
      ++count;
      names.push_back(name);
      wholes.emplace_back(whole);
      // The values are kept: what this material does not give, it inherits.
      store();
      open = count;
      inBlock = true;
    } else if (begins(k1, "UNIT")) {
      Stad_Units(L.n, L.WORDS, UNITS, LPU, st);
      if (st != 0) return routineError();
    } else if (begins(k1, "END")) {
      // END with nothing open reads on.
      inBlock = false;
      if (open != 0) {
        store();
        // Only the first block is read: a further one is told.
        stadFurtherBlocks("DEF", 3, "MAT", 3, opened, "", "", LRUSTD, LPU);
        return true;
      }
    } else if (!matValue(L, lf, ff, inBlock, V, LPU, IERR)) {
      return false;
    }
  }
}

// The members group IGRP has in the pointer list, repeats included.
std::int64_t groupSize(IntView MPMEGR, int IGRP) {
  if (IGRP < 1 || IGRP + 1 > MPMEGR.size()) return 0;
  return std::max(0, MPMEGR(IGRP + 1) - MPMEGR(IGRP));
}

// The elements of a MATERIAL line into LIST (NIDS of them): the members of
// the group its fourth item names, or its items from the fourth on
// expanded.  A line that expands to more IDs than LIST holds gets a list of
// its own at the top of the store (OWN), as long as the store has room.
// False after a failure (IERR lowered, the cause and the line named).
bool matElements(IntView IW, const MatLine& L, StadTokens& tok, const MatGroups& G, IntView MELEX,
                 IntView& LIST, bool& own, int& nids, int LPU, int& IERR) {
  nids = 0;
  own = false;
  int st = 0;
  // Kept here: the names looked up below are views of it.
  const StadWord name = L.word(4);
  const int group = G.NELGRP > 0 && L.isWord(4) && !trimRight(name.view()).empty()
                        ? stadGroupNumber(G.ICHGRP, name.view(), G.NELGRP, LPU, &G.names)
                        : 0;
  if (group > 0) {
    const std::string_view whole = L.whole(4);
    stadNameCut(LPU, stadLineNumber(), "Group", whole, kNameKeep);
    const std::string_view defined = stadGroupWholeName(name.view());
    if (defined != whole) return matClash("Group", defined, whole, LPU, IERR);
  }
  const std::int64_t need =
      group > 0 ? groupSize(G.MPMEGR, group)
                : (L.n >= 4 ? stadIdCount(L.n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4)) : 0);
  if (need > LIST.size()) {
    if (!stadRoom(IW, need, "STAD_MAT", LPU) || need > std::numeric_limits<std::int32_t>::max()) {
      IERR -= 1;
      return false;
    }
    const int p = Model(IW, LPU, st).book(arr::MLIST, need);
    if (st != 0) {
      matError(LPU);
      IERR -= 1;
      return false;
    }
    LIST = IW.from(p, need);
    own = true;
  }
  if (group > 0) {
    STAD_GRPLST(group, G.NELGRP, G.MEGR, G.MPMEGR, LIST, nids, MELEX, LPU, st);
  } else if (L.n >= 4) {
    Stad_ID_List(L.n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4), nids, LIST, LPU, st);
  }
  if (st == 0 && nids > 0) return true;
  matError(LPU);
  // A failed list has named its cause; an empty one is named here.
  if (st == 0 && group > 0) {
    writeFmt(LPU, R"(/ "  *** Group without members (defined with ALL) :  " A)",
             {trimRight(L.word(4).view())});
  } else if (st == 0) {
    writeFmt(LPU, R"(/ "  *** No Member/Elem list on the MATERIAL line")");
  }
  stadNameLine(LPU);
  IERR -= 1;
  return false;
}

// Every MATERIAL line after CONSTANTS, to the end of the file: each listed
// element gets a copy of the material's defined row (a later line over an
// earlier one), and INEW marks it.  WHOLES: the defined materials' names as
// written.  False after a failure (IERR lowered).
bool matLines(IntView IW, IntView ICHMAT, const std::vector<std::string>& wholes,
              const MatScratch& S, const MatGroups& G, IntView MELEX, StadTokens& tok,
              StadUnits& UNITS, int LRUSTD, int LTO, int LPU, int& IERR) {
  int st = 0;
  auto routineError = [&] {
    matError(LPU);
    IERR -= 1;
    return false;
  };
  IdIndex elements;
  elements.reserve(S.NEL);
  elements.build(MELEX, S.NEL);
  auto give = [&](int e, int mat) {
    RCOPY(S.definedRow(mat), S.elementRow(e), kRow, 1, 1);
    S.INEW(e) = 1;
  };

  stadPassStart(LRUSTD, LTO, st);
  if (st != 0) return routineError();
  int n1 = 3;
  STAD_SEARCH("CON", n1, "", 0, UNITS, "Forward", LRUSTD, LPU, st, LPU);
  if (st != 0) return routineError();
  if (n1 == 0) return true;
  // The header is read again for the records after it on its line.
  stadBackspace(LRUSTD);
  StadRecords records(kTokens);
  for (;;) {
    MatLine L{0, tok.ITYPES(), tok.RVALS(), tok.WORDS(), &records};
    records.next(L.n, L.ITYPES, L.RVALS, L.WORDS, LRUSTD, LPU, st);
    if (st != 0) return routineError();
    if (L.n < 0) return true;
    if (L.n == 0 || !L.isWord(1) || !begins(L.word(1).view(), "MAT")) continue;

    const StadWord name = L.word(2);
    // The record's own header names are no material names.
    const int mat = isRecordHeaderName(name.view()) ? 0 : GTSTRU_16(ICHMAT, name.view(), LPU, st);
    if (st != 0) return routineError();
    const std::string_view whole = L.whole(2);
    stadNameCut(LPU, stadLineNumber(), "Material", whole, kNameKeep);
    if (mat > 0 && static_cast<std::size_t>(mat) <= wholes.size()) {
      const std::string& own = wholes[static_cast<std::size_t>(mat - 1)];
      if (own != whole) return matClash("Material", own, whole, LPU, IERR);
    }
    if (mat == 0) writeFmt(LPU, R"(/ "  *** Warning: Material not defined :  " A16)", {name.view()});

    if (begins(L.word(3).view(), "ALL")) {
      if (mat != 0) {
        for (int e = 1; e <= S.NEL; ++e) give(e, mat);
      }
      continue;
    }
    // The third item, such as MEMB, is passed over.
    IntView LIST = S.LIST;
    bool own = false;
    int nids = 0;
    const bool listed = matElements(IW, L, tok, G, MELEX, LIST, own, nids, LPU, IERR);
    int missing = 0;
    for (int j = 1; listed && j <= nids && missing == 0; ++j) {
      const int e = elements.find(LIST(j));
      if (e == 0) missing = j;
      if (e != 0 && mat != 0) give(e, mat);
    }
    const int id = missing > 0 ? LIST(missing) : 0;
    if (own) ARFREE(IW, arr::MLIST, "NOCLEAN", LPU, st);
    if (!listed) return false;
    if (st != 0) return routineError();
    if (missing > 0) {
      routineError();
      writeFmt(LPU, R"(/ "  *** Illegal Member/Elem ID :" I10)", {id});
      stadNameLine(LPU);
      return false;
    }
  }
}

// Elements no MATERIAL line reached share a row of zeros; the log says how
// many there are and names the first.
void matUnassigned(const MatScratch& S, IntView MELEX, int LPU) {
  int none = 0, first = 0;
  for (int e = 1; e <= S.NEL; ++e) {
    if (S.INEW(e) != 0) continue;
    if (++none == 1) first = e;
  }
  if (none > 0) {
    writeFmt(LPU, R"(/ "  *** Warning:" I8 " elements without material, first:" I10)",
             {none, MELEX(first)});
  }
}

// The merge of the element rows and the material list of the model.
bool matList(IntView IW, RealView RW, int pSTRU, IntView MELMAT, const MatScratch& S, int LPU,
             int& IERR) {
  int st = 0;
  auto routineError = [&] {
    matError(LPU);
    IERR -= 1;
    return false;
  };
  int NMA = S.NEL;
  ShriPrp01(S.TSCRA.from(1, kRow * S.NEL), kRow, NMA, kMergeTol, S.NEL, MELMAT, S.SIDEA, S.SIDEB,
            S.ISKIP, S.INEW, 0, st);
  if (st != 0) return routineError();

  const IntView MSTRU = IW.from(pSTRU);
  PTSTRU(MSTRU, ctl::MXMAPR, kMXMAPR, LPU, st);
  PTSTRU(MSTRU, ctl::NMA, NMA, LPU, st);
  const Model M(IW, LPU, st);
  const int pEXMAT = M.book(arr::MEXMAT, NMA);
  const int pATYP = M.book(arr::MATYP, NMA);
  const int pMAPA = M.book(arr::TMAPA, kMXMAPR * NMA);
  ARZERO(IW, arr::TMAPA, LPU, st);
  if (st != 0) return routineError();
  const RealView TMAPA = RW.from(pMAPA, kMXMAPR * NMA);
  ICOPY(S.SIDEA, IW.from(pATYP, NMA), NMA);
  ICOPY(S.SIDEB, IW.from(pEXMAT, NMA), NMA);
  for (int m = 1; m <= NMA; ++m) {
    const RealView in = S.elementRow(m);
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
  return true;
}

}  // namespace

void STAD_MAT(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int st = 0;
  auto routineError = [&] {
    matError(LPU);
    IERR -= 1;
  };

  // ---- Set-up ---------------------------------------------------------------
  int pSTRU = 0, pELMAT = 0, pELEX = 0;
  ARPOIN(IW, arr::MSTRU, pSTRU, LPU, st);
  ARPOIN(IW, arr::MELMAT, pELMAT, LPU, st);
  ARPOIN(IW, arr::MELEX, pELEX, LPU, st);
  if (st != 0) return routineError();
  const int NEL = GTSTRU(IW.from(pSTRU), ctl::NEL, LPU, st);
  MatGroups groups;
  groups.NELGRP = GTSTRU(IW.from(pSTRU), ctl::NELGRP, LPU, st);
  if (st != 0) return routineError();
  // With groups, a MATERIAL line may name one in place of its element list.
  if (groups.NELGRP > 0) {
    int pEGR = 0, pMPEGR = 0, pCHGRP = 0;
    ARPOIN(IW, arr::MEGR, pEGR, LPU, st);
    ARPOIN(IW, arr::MPMEGR, pMPEGR, LPU, st);
    ARPOIN(IW, arr::ICHGRP, pCHGRP, LPU, st);
    if (st != 0) return routineError();
    groups.MEGR = IW.from(pEGR, GTSTRU(IW.from(pSTRU), ctl::NwMEGR, LPU, st));
    groups.MPMEGR = IW.from(pMPEGR, groups.NELGRP + 1);
    groups.ICHGRP = IW.from(pCHGRP);
    if (st != 0) return routineError();
    groups.names.build(groups.ICHGRP);
  }

  int pCHMAT = 0, pMSCRA = 0, pTSCRA = 0;
  // The scratch arrays below (one word for the alignment of the doubles).
  const std::int64_t needed = std::int64_t{kICHMATWords} + 7 * std::int64_t{NEL} +
                              2 * (std::int64_t{kRow} * NEL + std::int64_t{kRow} * kMaxMaterials) + 1;
  if (!stadRoom(IW, needed, "STAD_MAT", LPU)) {
    IERR -= 1;
    return;
  }
  const Model M(IW, LPU, st);
  pCHMAT = M.book(arr::ICHMAT);
  if (st != 0) return routineError();
  const IntView ICHMAT = IW.from(pCHMAT, kICHMATWords);
  STROPN_16(ICHMAT, kICHMATWords, 1, 1, LPU, st);
  if (st != 0) return routineError();
  pMSCRA = M.book(arr::MSCRA, 7 * std::int64_t{NEL});
  pTSCRA = M.book(arr::TSCRA, kRow * std::int64_t{NEL} + kRow * kMaxMaterials);
  ARZERO(IW, arr::MSCRA, LPU, st);
  ARZERO(IW, arr::TSCRA, LPU, st);
  if (st != 0) return routineError();

  const IntView MELMAT = IW.from(pELMAT, NEL);
  const IntView MELEX = IW.from(pELEX, NEL);
  // MSCRA: the element list of a MATERIAL line (3 x NEL), the type and the
  // first-element side columns, the skip marks and the new numbers.
  const IntView MSCRA = IW.from(pMSCRA, 7 * NEL);
  MatScratch S;
  S.NEL = NEL;
  S.TSCRA = RW.from(pTSCRA, kRow * NEL + kRow * kMaxMaterials);
  S.LIST = MSCRA.from(1, 3 * NEL);
  S.SIDEA = MSCRA.from(3 * NEL + 1, NEL);
  S.SIDEB = MSCRA.from(4 * NEL + 1, NEL);
  S.ISKIP = MSCRA.from(5 * NEL + 1, NEL);
  S.INEW = MSCRA.from(6 * NEL + 1, NEL);
  for (int e = 1; e <= NEL; ++e) {
    MELMAT(e) = e;
    S.SIDEB(e) = e;
    S.SIDEA(e) = 1;
  }

  StadTokens tok(kTokens);
  StadUnits UNITS;
  UNITS(1) = "METER";
  UNITS(2) = "NEWTON";
  UNITS(3) = "KG";

  std::vector<StadWord> names;
  std::vector<std::string> wholes;
  int stored = 0;
  if (!matBlock(ICHMAT, S, tok, UNITS, names, wholes, stored, LRUSTD, LTO, LPU, IERR)) return;
  for (int k = 1; k <= stored; ++k) {
    const RealView row = S.definedRow(k);
    writeFmt(LPU,
             R"(/ " Material     :" A16 I3 / " EMod         :" 1PE12.3 / " Poiss        :" E12.3 / )"
             R"(" Yield        :" E12.3 / " Density      :" E12.3 / " ThermX       :" E12.3)",
             {names[static_cast<std::size_t>(k - 1)].view(), k, row(1), row(2), row(3), row(4),
              row(5)});
  }
  // INEW marks the elements that received a material, until the merge.
  if (!matLines(IW, ICHMAT, wholes, S, groups, MELEX, tok, UNITS, LRUSTD, LTO, LPU, IERR)) return;
  matUnassigned(S, MELEX, LPU);
  if (!matList(IW, RW, pSTRU, MELMAT, S, LPU, IERR)) return;

  ARFREE(IW, arr::TSCRA, "NOCLEAN", LPU, st);
  ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
  if (st != 0) return routineError();
}

}  // namespace kelvorn
