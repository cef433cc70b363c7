// The local-axis reader.  The systems are built in a working table of the
// reader's own that grows with the BETA listings (every listing of a member
// parallel to Y adds a row, and a file may list far more than the model's
// table holds); equal rows are merged there and only the rows kept are
// copied into ZLOC and MEXLOC, which are booked again with room for them
// when the driver's table is too small.  So the IDs, rows and element
// references are those a table of any size would give.
#include "staad/loco.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "support/idindex.h"
#include "store/model.h"
#include "staad/scan.h"
#include "staad/shrink.h"
#include "store/ar.h"
#include "store/str.h"
#include "support/format.h"
#include "support/geom.h"
#include "support/text.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kTypeBeam = 15;

// Relative tolerances of the parallel-to-Y test and of the merge.
constexpr double kParallelTol = 1.0e-6;
constexpr double kMergeTol = 1.0e-6;

// The angle in degrees to minus the angle in radians, with pi as 3.14159.
constexpr double kPi = 3.14159;
constexpr double kDegree = -180.0;

constexpr std::string_view kRoutine = "STAD_LOCO";

// Writes the routine's "*** ERROR IN" header only; routineError also lowers IERR.
void routineHeader(int LPU) {
  if (LPU >= 1) writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_LOCO" /)");
}

// The booked length of an array (elements), 0 with st lowered when it has
// no key record.
int bookedLength(IntView IW, std::string_view name, int LPU, int& st) {
  int iraf = 0, idtyp = 0, w = 0, len = 0, iscode = 0, k5 = 0, k6 = 0, k7 = 0, ireal = 0;
  FixedText<4> store;
  FixedText<2> dtype;
  ARKEYS(IW, name, 0, iraf, idtyp, w, len, iscode, k5, k6, k7, ireal, store.span(), dtype.span(),
         LPU, st);
  return len;
}

// The axes T of the member from P1 to P2 as the turned vector takes them
// (the third point one unit along global x from P1); false, with NODTRA's
// lines on LUN, when the member has none.
bool memberAxes(RealView P1, RealView P2, RealView T, int LUN) {
  double p3[3] = {P1(1) + 1.0, P1(2), P1(3)};
  int st = 0;
  NODTRA(P1, P2, RealView(p3, 3), T, 0, LUN, st);
  return st == 0;
}

// Parallel to Y: x1 = x2 and z1 = z2, each within the relative tolerance.
bool parallelToY(RealView P1, RealView P2) {
  return RELEQL(P1(1), P2(1), kParallelTol) && RELEQL(P1(3), P2(3), kParallelTol);
}

// The working table: row k at 3(k-1)+1 .. 3k with its ID.
struct LocTable {
  std::vector<double> rows;
  std::vector<std::int32_t> ids;
  int count = 0;

  explicit LocTable(int n)
      : rows(3 * static_cast<std::size_t>(n), 0.0), ids(static_cast<std::size_t>(n), 0) {}
  int room() const { return static_cast<int>(ids.size()); }
  // Room for one row more, doubling the table when it is full.
  void makeRoom() {
    if (count < room()) return;
    const std::size_t more = std::max<std::size_t>(ids.size(), 16);
    ids.resize(ids.size() + more, 0);
    rows.resize(rows.size() + 3 * more, 0.0);
  }
  IntView MEXLOC() { return IntView(ids.data(), std::ssize(ids)); }
  RealView ZLOC() { return RealView(rows.data(), std::ssize(rows)); }
};

// One run of the reader: the model's element arrays (which do not move
// while MSCRA is held), the working table and the ID list in MSCRA.
struct Loco {
  IntView IW;
  int LPU = 0;
  int NEL = 0;
  IntView MELTYP, MELEX, MPMNPC, MNPC, MELLOC;
  RealView TCOORD;
  int pSCRA = 0;
  IntView LIST;  // MSCRA
  LocTable table{1};
  IdIndex elements;
  int axesErr = 0;  // axis failures of listed members; the pass fails at its end
  // The pass of the member loads: each element's angle, and nothing else
  // (no table, no warning); its ID lists are its own.
  std::vector<double>* angles = nullptr;
  std::vector<std::int32_t> ownList;

  int endNode(int e, int k) const { return MNPC(MPMNPC(e) + k - 1); }
  RealView point(int e, int k) const {
    return TCOORD.from(3 * static_cast<std::int64_t>(endNode(e, k) - 1) + 1, 3);
  }

  // MSCRA with at least WORDS words: booked again, larger, when it has
  // fewer (it is the last array booked, so nothing else moves).  False after
  // an error, with its lines written and IERR lowered.
  bool scratch(std::int64_t words, int& IERR) {
    if (words <= LIST.size()) return true;
    if (angles != nullptr) {
      ownList.resize(static_cast<std::size_t>(words));
      LIST = IntView(ownList.data(), words);
      return true;
    }
    int st = 0;
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
    if (st == 0 && !stadRoom(IW, words, kRoutine, LPU)) {
      IERR -= 1;
      return false;
    }
    if (st == 0) pSCRA = Model(IW, LPU, st).book(arr::MSCRA, words);
    if (st != 0) {
      routineHeader(LPU);
      IERR -= 1;
      return false;
    }
    LIST = IW.from(pSCRA, words);
    return true;
  }
};

// A count of the members a BETA line passes over, with the first of them.
struct Missed {
  int count = 0, first = 0;
  void note(int id) {
    if (++count == 1) first = id;
  }
};

// The detail lines of a BETA line without its angle or its member list.
void betaItemMissing(const Loco& L, std::string_view WHAT) {
  if (L.LPU < 1) return;
  writeFmt(L.LPU, R"("   No " A " on the BETA line")", {WHAT});
  stadNameLine(L.LPU);
}

// True when the angle of a BETA record of N items is a number, or a word
// the reader reads there: ANGLE or RANGLE (the angle is taken as 0).  The
// member list's word or ALL there has no angle before it; anything else is
// refused as no number, naming it (LONG: its whole text when longer than
// its slot).
bool betaAngleRead(const Loco& L, StadTokens& tok, int n, std::string_view LONG, int& IERR) {
  if (n < 2 || tok.ITYPES()(2) != kStadWord) return true;
  const std::string_view w2(tok.WORDS()(2).data(), kStadWordLen);
  if (begins(w2, "ANG") || begins(w2, "RAN")) return true;
  if (begins(w2, "MEM") || begins(w2, "ELE") || begins(w2, "ALL")) {
    routineHeader(L.LPU);
    betaItemMissing(L, "angle");
    IERR -= 1;
    return false;
  }
  double angle = 0.0;
  return stadNumberItem(2, n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), angle, kRoutine, L.LPU, IERR,
                        LONG);
}

// One BETA record of N items in TOK (LONG2: the whole text of item 2 when
// longer than its slot).  False after an error (its lines written, IERR
// lowered); the reading then ends.
bool betaRecord(Loco& L, StadTokens& tok, int n, std::string_view LONG2, int& IERR) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  if (!betaAngleRead(L, tok, n, LONG2, IERR)) return false;
  const double beta = n >= 2 ? tok.RVALS()(2) : 0.0;
  // An angle in degrees may be finite and its radians not.
  if (!stadFinite(beta * kPi / kDegree, kRoutine, L.LPU, IERR)) return false;
  const bool all =
      n >= 3 && ITYPES(3) == kStadWord && begins(std::string_view(WORDS(3).data(), 3), "ALL");

  Missed notParallel, noAxes;
  auto turn = [&](int e) {
    if (L.angles != nullptr) {
      (*L.angles)[static_cast<std::size_t>(e - 1)] = beta;
      return;
    }
    L.table.makeRoom();
    int sys = 0;
    const int failed = L.axesErr;
    STAD_MK_LCOO(sys, L.table.MEXLOC(), L.table.ZLOC(), L.TCOORD, L.endNode(e, 1), L.endNode(e, 2),
                 beta, L.table.count, 2, L.LPU, L.axesErr);
    L.MELLOC(e) = sys;
    if (sys == 0) notParallel.note(L.MELEX(e));
    if (L.axesErr != failed && L.LPU >= 1) {
      writeFmt(L.LPU, R"("   Member without axes (its ends coincide) :" I10)", {L.MELEX(e)});
      stadNameLine(L.LPU);
    }
  };

  if (all) {
    // Every member in internal order; one without axes (its ends coincide)
    // cannot be turned and keeps what it has.
    double t[9] = {};
    for (int e = 1; e <= L.NEL; ++e) {
      if (L.MELTYP(e) != kTypeBeam) continue;
      if (L.angles != nullptr) {
        turn(e);
        continue;
      }
      int parallel = 0, count = L.table.count, st = 0;
      STAD_MK_LCOO(parallel, L.table.MEXLOC(), L.table.ZLOC(), L.TCOORD, L.endNode(e, 1),
                   L.endNode(e, 2), beta, count, 1, L.LPU, st);
      if (parallel == 1 && !memberAxes(L.point(e, 1), L.point(e, 2), RealView(t, 9), 0)) {
        noAxes.note(L.MELEX(e));
        continue;
      }
      turn(e);
    }
  } else {
    // The list holds what the line expands to, repeats included.
    int nids = 0, st = 0;
    if (n >= 4) {
      const std::int64_t need = stadIdCount(n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4));
      if (!L.scratch(need, IERR)) return false;
      Stad_ID_List(n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4), nids, L.LIST, L.LPU, st);
      if (st != 0 && L.LPU >= 1) stadNameLine(L.LPU);
    }
    if (st != 0 || nids == 0) {
      routineHeader(L.LPU);
      if (st == 0) betaItemMissing(L, n >= 2 && ITYPES(2) != kStadWord ? "member list" : "angle");
      IERR -= 1;
      return false;
    }
    for (int j = 1; j <= nids; ++j) {
      const int e = L.elements.find(L.LIST(j));
      if (e == 0) {
        if (L.LPU >= 1) {
          routineHeader(L.LPU);
          writeFmt(L.LPU, R"(/ 2X "*** Illegal Member/Elem ID :" I10)", {L.LIST(j)});
          stadNameLine(L.LPU);
        }
        IERR -= 1;
        return false;
      }
      turn(e);
    }
  }
  if (L.LPU < 1 || L.angles != nullptr) return true;
  if (notParallel.count > 0) {
    writeFmt(L.LPU,
             R"(/ "  *** Warning:" I8 " elements of a BETA line not parallel to Y, )"
             R"(no local system, first:" I10)",
             {notParallel.count, notParallel.first});
  }
  if (noAxes.count > 0) {
    writeFmt(L.LPU,
             R"(/ "  *** Warning:" I8 " members of a BETA line without axes (zero length), )"
             R"(not turned, first:" I10)",
             {noAxes.count, noAxes.first});
  }
  return true;
}

// The CONSTANTS pass: the BETA records of the first CONSTANTS block, each
// ";" record read as a line of its own.  False after an error.
bool constantsPass(Loco& L, int LRUSTD, int LTO, int& IERR) {
  auto routineError = [&] {
    routineHeader(L.LPU);
    IERR -= 1;
    return false;
  };
  StadTokens tok(kTokens);
  StadRecords records(kTokens);
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  StadUnits UNITS;
  int st = 0;
  stadPassStart(LRUSTD, LTO, st);
  if (st != 0) return routineError();
  for (;;) {
    int n1 = 3;
    STAD_SEARCH("CON", n1, "", 0, UNITS, "Forward", LRUSTD, L.LPU, st, L.LPU);
    if (st != 0) return routineError();
    if (n1 <= 0) return true;
    // Records up to FINISH; the end of the file leads back to the search,
    // whose read past the end stops the run.
    for (;;) {
      int n = 0;
      records.next(n, ITYPES, tok.RVALS(), WORDS, LRUSTD, L.LPU, st);
      if (st != 0) return routineError();
      if (n < 0) break;
      if (n == 0 || ITYPES(1) != kStadWord) continue;
      const std::string_view w1(WORDS(1).data(), kStadWordLen);
      if (begins(w1, "FIN")) return true;
      if (begins(w1, "BET") && !betaRecord(L, tok, n, records.longItem(2), IERR)) return false;
    }
  }
}

// The merge of equal systems and the systems kept into ZLOC and MEXLOC
// (booked again with NLC rows when they have fewer), with NLC.
void keepSystems(Loco& L, RealView RW, int& IERR) {
  int st = 0;
  auto routineError = [&] {
    routineHeader(L.LPU);
    IERR -= 1;
  };
  // MSCRA holds a second side column and the two work lists, one word per
  // row of the working table.
  int NLC = L.table.count;
  const int rows = NLC;
  if (!L.scratch(3 * static_cast<std::int64_t>(rows), IERR)) return;
  ARZERO(L.IW, arr::MSCRA, L.LPU, st);
  if (st != 0) return routineError();
  const IntView WORK = L.LIST;
  ShriPrp01(L.table.ZLOC().from(1, 3 * static_cast<std::int64_t>(rows)), 3, NLC, kMergeTol, L.NEL,
            L.MELLOC, L.table.MEXLOC().from(1, rows), WORK.from(1, rows), WORK.from(rows + 1, rows),
            WORK.from(2 * static_cast<std::int64_t>(rows) + 1, rows), L.LPU, st);
  if (st != 0) return routineError();
  ARFREE(L.IW, arr::MSCRA, "NOCLEAN", L.LPU, st);
  if (st != 0) return routineError();

  const int booked = std::min(bookedLength(L.IW, arr::ZLOC, L.LPU, st) / 3,
                              bookedLength(L.IW, arr::MEXLOC, L.LPU, st));
  if (st != 0) return routineError();
  if (NLC > booked) {
    // Released and booked again at the top of the store; the arrays above
    // them move down, and every pointer is fetched again below.
    ARFREE(L.IW, arr::ZLOC, "NOCLEAN", L.LPU, st);
    ARFREE(L.IW, arr::MEXLOC, "NOCLEAN", L.LPU, st);
    if (st != 0) return routineError();
    ModelCounts counts;
    counts.NLC = NLC;
    const std::int64_t words = 2 * arr::ZLOC.len(counts) + 1 + arr::MEXLOC.len(counts);
    if (!stadRoom(L.IW, words, kRoutine, L.LPU)) {
      IERR -= 1;
      return;
    }
    int p = 0;
    modelBook(L.IW, arr::ZLOC, counts, p, L.LPU, st);
    modelBook(L.IW, arr::MEXLOC, counts, p, L.LPU, st);
    ARZERO(L.IW, arr::ZLOC, L.LPU, st);
    ARZERO(L.IW, arr::MEXLOC, L.LPU, st);
    if (st != 0) return routineError();
  }
  int pZLOC = 0, pEXLOC = 0, pSTRU = 0;
  ARPOIN(L.IW, arr::ZLOC, pZLOC, L.LPU, st);
  ARPOIN(L.IW, arr::MEXLOC, pEXLOC, L.LPU, st);
  ARPOIN(L.IW, arr::MSTRU, pSTRU, L.LPU, st);
  if (st != 0) return routineError();
  if (NLC > 0) {
    RCOPY(L.table.ZLOC(), RW.from(pZLOC, 3 * static_cast<std::int64_t>(NLC)), 3, NLC, 1);
    ICOPY(L.table.MEXLOC(), L.IW.from(pEXLOC, NLC), NLC);
  }
  PTSTRU(L.IW.from(pSTRU), ctl::NLC, NLC, L.LPU, st);
  if (st != 0) return routineError();
}

}  // namespace

void STAD_BETAVEC(RealView T, double BETA, RealView VEC, int LPU) {
  const double b = BETA * kPi / kDegree;
  VEC(1) = 0.0;
  VEC(2) = std::sin(b);
  VEC(3) = std::cos(b);
  double work[3] = {0.0, 0.0, 0.0};
  int ierr = 0;
  VECTRA(T, VEC, RealView(work, 3), 3, 3, 1, 2, LPU, ierr);
}

void STAD_MK_LCOO(int& IRES, IntView MEXLOC, RealView ZLOC, RealView TCOORD, int N1, int N2,
                  double BETA, int& NSYS, int MODE, int LPU, int& IERR) {
  const RealView P1 = TCOORD.from(3 * static_cast<std::int64_t>(N1 - 1) + 1, 3);
  const RealView P2 = TCOORD.from(3 * static_cast<std::int64_t>(N2 - 1) + 1, 3);
  const bool parallel = parallelToY(P1, P2);
  IRES = parallel ? 1 : 0;
  if (MODE != 2 || !parallel) return;

  const std::int64_t room = std::min(MEXLOC.size(), ZLOC.size() / 3);
  if (NSYS + 1 > room) {
    if (LPU >= 1) {
      writeFmt(
          LPU,
          R"(/ 2X "*** ERROR IN STAD_MK_LCOO" / "   More local systems than the limit of" I10 /)",
          {room});
    }
    IERR -= 1;
    IRES = 0;
    return;
  }
  double t[9] = {};
  const RealView T(t, 9);
  if (!memberAxes(P1, P2, T, LPU)) {
    if (LPU >= 1) writeFmt(LPU, R"(/ / " * ERROR   IN ROUTINE STAD_MK_LCOO *")");
    IERR -= 1;
    return;  // IRES stays 1
  }
  const int k = NSYS + 1;
  STAD_BETAVEC(T, BETA, ZLOC.from(3 * static_cast<std::int64_t>(k - 1) + 1, 3), LPU);
  MEXLOC(k) = k;
  NSYS = k;
  IRES = k;
}

namespace {

// The element arrays of the model into L (they do not move while the
// reader runs); false when one cannot be fetched.
bool elementViews(IntView IW, RealView RW, int LPU, Loco& L) {
  int st = 0;
  int pSTRU = 0, pELTYP = 0, pELEX = 0, pNPC = 0, pMPNPC = 0, pCOORD = 0;
  ARPOIN(IW, arr::MSTRU, pSTRU, LPU, st);
  ARPOIN(IW, arr::MELTYP, pELTYP, LPU, st);
  ARPOIN(IW, arr::MELEX, pELEX, LPU, st);
  ARPOIN(IW, arr::MNPC, pNPC, LPU, st);
  ARPOIN(IW, arr::MPMNPC, pMPNPC, LPU, st);
  ARPOIN(IW, arr::TCOORD, pCOORD, LPU, st);
  if (st != 0) return false;
  const IntView MSTRU = IW.from(pSTRU);
  const int NEL = GTSTRU(MSTRU, ctl::NEL, LPU, st);
  const int NNP = GTSTRU(MSTRU, ctl::NNP, LPU, st);
  const int NWMNPC = GTSTRU(MSTRU, ctl::NWMNPC, LPU, st);
  if (st != 0) return false;
  L.IW = IW;
  L.LPU = LPU;
  L.NEL = NEL;
  L.MELTYP = IW.from(pELTYP, NEL);
  L.MELEX = IW.from(pELEX, NEL);
  L.MPMNPC = IW.from(pMPNPC, NEL + 1);
  L.MNPC = IW.from(pNPC, NWMNPC);
  L.TCOORD = RW.from(pCOORD, 3 * NNP);
  L.elements.reserve(NEL);
  L.elements.build(L.MELEX, NEL);
  return true;
}

}  // namespace

void STAD_LOCO(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  int st = 0;
  auto routineError = [&] {
    routineHeader(LPU);
    IERR -= 1;
  };

  // ---- Set-up ---------------------------------------------------------------
  Loco L;
  if (!elementViews(IW, RW, LPU, L)) return routineError();
  const int NEL = L.NEL;
  int pELLOC = 0;
  L.pSCRA = Model(IW, LPU, st).book(arr::MSCRA, 3 * std::int64_t{NEL});
  ARZERO(IW, arr::MSCRA, LPU, st);
  ARZERO(IW, arr::MELLOC, LPU, st);
  ARZERO(IW, arr::ZLOC, LPU, st);
  ARZERO(IW, arr::MEXLOC, LPU, st);
  ARPOIN(IW, arr::MELLOC, pELLOC, LPU, st);
  if (st != 0) return routineError();
  L.MELLOC = IW.from(pELLOC, NEL);
  L.LIST = IW.from(L.pSCRA, 3 * NEL);

  // System 1.
  L.table = LocTable(std::max(NEL, 1));
  L.table.ZLOC()(1) = 1.0;
  L.table.MEXLOC()(1) = 1;
  L.table.count = 1;

  // ---- The default pass -----------------------------------------------------
  for (int e = 1; e <= NEL; ++e) {
    if (L.MELTYP(e) != kTypeBeam) continue;
    int sys = 0;
    STAD_MK_LCOO(sys, L.table.MEXLOC(), L.table.ZLOC(), L.TCOORD, L.endNode(e, 1), L.endNode(e, 2),
                 0.0, L.table.count, 1, LPU, st);
    L.MELLOC(e) = sys;
  }

  // ---- The CONSTANTS pass ---------------------------------------------------
  if (LRUSTD >= 1 && !constantsPass(L, LRUSTD, LTO, IERR)) return;
  if (L.axesErr != 0) return routineError();

  // ---- The merge and the systems kept ---------------------------------------
  keepSystems(L, RW, IERR);
}

bool stadBetaAngles(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU,
                    std::vector<double>& ANGLES, int& IERR) {
  Loco L;
  if (!elementViews(IW, RW, LPU, L)) {
    routineHeader(LPU);
    IERR -= 1;
    return false;
  }
  ANGLES.assign(static_cast<std::size_t>(L.NEL), 0.0);
  L.angles = &ANGLES;
  return LRUSTD < 1 || constantsPass(L, LRUSTD, LTO, IERR);
}

namespace {

// Sine and cosine of DEG degrees, exact at the multiples of 90 (a turn of
// 90 or 180 degrees leaves no trace of rounding in the loads).
void sinCosDegrees(double DEG, double& S, double& C) {
  const double r = std::fmod(DEG, 360.0);
  const double quarter = r / 90.0;
  if (quarter == std::trunc(quarter)) {
    constexpr double kSin[4] = {0.0, 1.0, 0.0, -1.0};
    const int q = (static_cast<int>(quarter) % 4 + 4) % 4;
    S = kSin[q];
    C = kSin[(q + 1) % 4];
    return;
  }
  const double rad = r * std::numbers::pi / 180.0;
  S = std::sin(rad);
  C = std::cos(rad);
}

// A / |A| into A (three doubles); false when |A| is 0.
bool normalise(double A[3]) {
  const double len = std::sqrt(A[0] * A[0] + A[1] * A[1] + A[2] * A[2]);
  if (len == 0.0) return false;
  for (int k = 0; k < 3; ++k) A[k] /= len;
  return true;
}

// A x B into R.
void cross(const double A[3], const double B[3], double R[3]) {
  R[0] = A[1] * B[2] - A[2] * B[1];
  R[1] = A[2] * B[0] - A[0] * B[2];
  R[2] = A[0] * B[1] - A[1] * B[0];
}

}  // namespace

bool stadMemberAxes(RealView P1, RealView P2, double BETA, RealView T) {
  double x[3] = {P2(1) - P1(1), P2(2) - P1(2), P2(3) - P1(3)};
  if (!normalise(x)) return false;
  constexpr double kY[3] = {0.0, 1.0, 0.0}, kZ[3] = {0.0, 0.0, 1.0};
  double y[3], z[3];
  // Parallel to Y (within the tolerance): y = Z x x, normalised, and
  // z = x x y, which is global Z itself when x is exactly along Y.  A member
  // that the tolerance calls parallel and that runs along Z takes the other
  // rule, which it fits.
  cross(kZ, x, y);
  const bool vertical = parallelToY(P1, P2) && normalise(y);
  if (vertical) {
    cross(x, y, z);
  } else {
    cross(x, kY, z);
    normalise(z);
    cross(z, x, y);
  }
  double s = 0.0, c = 1.0;
  sinCosDegrees(BETA, s, c);
  for (int k = 0; k < 3; ++k) {
    T(1 + 3 * k) = x[k];
    T(2 + 3 * k) = y[k] * c + z[k] * s;
    T(3 + 3 * k) = z[k] * c - y[k] * s;
  }
  return true;
}

}  // namespace kelvorn
