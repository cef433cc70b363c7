// The local-axis reader.  The systems are built in a working table of the
// reader's own that grows with the BETA listings (every listing of a member
// parallel to Y adds a row, and a file may list far more than the model's
// table holds); equal rows are merged there and only the rows kept are
// copied into ZLOC and MEXLOC.  So the IDs, rows and element references are
// those a table of any size would give, and more kept systems than the
// booked table holds is an error instead of a write past its end.
#include "staad/loco.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

bool begins(std::string_view text, std::string_view key) {
  return text.substr(0, key.size()) == key;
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
  const bool parallel = RELEQL(P1(1), P2(1), kParallelTol) && RELEQL(P1(3), P2(3), kParallelTol);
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
  double p3[3] = {P1(1) + 1.0, P1(2), P1(3)};
  double t[9] = {};
  const RealView T(t, 9);
  int st = 0;
  NODTRA(P1, P2, RealView(p3, 3), T, 0, LPU, st);
  if (st != 0) {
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

void STAD_LOCO(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  int st = 0;
  auto fail = [&] {
    if (LPU >= 1) writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_LOCO" /)");
    IERR -= 1;
  };

  // ---- Set-up ---------------------------------------------------------------
  int pSTRU = 0, pELTYP = 0, pELEX = 0, pNPC = 0, pMPNPC = 0, pCOORD = 0;
  ARPOIN(IW, "MSTRU", pSTRU, LPU, st);
  ARPOIN(IW, "MELTYP", pELTYP, LPU, st);
  ARPOIN(IW, "MELEX", pELEX, LPU, st);
  ARPOIN(IW, "MNPC", pNPC, LPU, st);
  ARPOIN(IW, "MPMNPC", pMPNPC, LPU, st);
  ARPOIN(IW, "TCOORD", pCOORD, LPU, st);
  if (st != 0) return fail();
  const IntView MSTRU = IW.from(pSTRU);
  const int NEL = GTSTRU(MSTRU, "NEL", LPU, st);
  const int NNP = GTSTRU(MSTRU, "NNP", LPU, st);
  const int NWMNPC = GTSTRU(MSTRU, "NWMNPC", LPU, st);
  // The systems the booked table holds: NEL rows as the driver books it.
  const int limit = std::min(
      {NEL, bookedLength(IW, arr::ZLOC, LPU, st) / 3, bookedLength(IW, arr::MEXLOC, LPU, st)});
  if (st != 0) return fail();

  // Arrays below MSCRA do not move while it is held; they are fetched again
  // after it is released and booked anew for the merge.
  int pELLOC = 0, pZLOC = 0, pEXLOC = 0, pSCRA = 0;
  auto fetchTable = [&] {
    ARPOIN(IW, "MSTRU", pSTRU, LPU, st);
    ARPOIN(IW, arr::MELLOC, pELLOC, LPU, st);
    ARPOIN(IW, arr::ZLOC, pZLOC, LPU, st);
    ARPOIN(IW, arr::MEXLOC, pEXLOC, LPU, st);
  };
  ARBOOK(IW, arr::MSCRA, pSCRA, 3 * NEL, "SCRA", "IN", LPU, st);
  ARZERO(IW, arr::MSCRA, LPU, st);
  ARZERO(IW, arr::MELLOC, LPU, st);
  ARZERO(IW, arr::ZLOC, LPU, st);
  ARZERO(IW, arr::MEXLOC, LPU, st);
  fetchTable();
  if (st != 0) return fail();

  const IntView MELTYP = IW.from(pELTYP, NEL);
  const IntView MELEX = IW.from(pELEX, NEL);
  const IntView MPMNPC = IW.from(pMPNPC, NEL + 1);
  const IntView MNPC = IW.from(pNPC, NWMNPC);
  const RealView TCOORD = RW.from(pCOORD, 3 * NNP);
  const IntView MELLOC = IW.from(pELLOC, NEL);
  const IntView LIST = IW.from(pSCRA, 3 * NEL);

  // System 1.
  LocTable table(std::max(NEL, 1));
  table.ZLOC()(1) = 1.0;
  table.MEXLOC()(1) = 1;
  table.count = 1;

  auto endNode = [&](int e, int k) { return MNPC(MPMNPC(e) + k - 1); };

  // ---- The default pass -----------------------------------------------------
  for (int e = 1; e <= NEL; ++e) {
    if (MELTYP(e) != kTypeBeam) continue;
    int sys = 0;
    STAD_MK_LCOO(sys, table.MEXLOC(), table.ZLOC(), TCOORD, endNode(e, 1), endNode(e, 2), 0.0,
                 table.count, 1, LPU, st);
    MELLOC(e) = sys;
  }

  // ---- The CONSTANTS pass ---------------------------------------------------
  // Errors of the axes of listed members let the pass go on; it fails at its
  // end.
  int axesErr = 0;
  IdIndex elements;
  elements.reserve(NEL);
  elements.build(MELEX, NEL);

  if (LRUSTD >= 1) {
    StadTokens tok(kTokens);
    const IntView ITYPES = tok.ITYPES();
    const RealView RVALS = tok.RVALS();
    const TextArray WORDS = tok.WORDS();
    // Items beyond the line's count read as 0 or blank, never as what an
    // earlier line left in the token arrays.
    auto word = [&](int n, int i) {
      return i <= n && ITYPES(i) == kStadWord
                 ? StadWord(std::string_view(WORDS(i).data(), kStadWordLen))
                 : StadWord();
    };
    StadUnits UNITS;

    // A listed element: its system, and a count of those that got none.
    int missed = 0, firstMissed = 0;
    auto turn = [&](int e, double beta) {
      table.makeRoom();
      int sys = 0;
      STAD_MK_LCOO(sys, table.MEXLOC(), table.ZLOC(), TCOORD, endNode(e, 1), endNode(e, 2), beta,
                   table.count, 2, LPU, axesErr);
      MELLOC(e) = sys;
      if (sys == 0 && ++missed == 1) firstMissed = MELEX(e);
    };

    STAD_OPEN(LRUSTD, LTO, st);
    if (st != 0) return fail();
    bool finished = false;
    while (!finished) {
      int n1 = 3;
      STAD_SEARCH("CON", n1, "", 0, UNITS, "Forward", LRUSTD, LTO, st, LPU);
      if (st != 0) return fail();
      if (n1 <= 0) break;
      // Lines up to FINISH; the end of the file leads back to the search,
      // whose read past the end stops the run.
      for (;;) {
        int n = 0;
        STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LTO, st);
        if (st != 0) return fail();
        if (n < 0) break;
        const StadWord w1 = word(n, 1);
        if (n == 0 || ITYPES(1) != kStadWord) continue;
        if (begins(w1.view(), "FIN")) {
          finished = true;
          break;
        }
        if (!begins(w1.view(), "BET")) continue;

        const double beta = n >= 2 ? RVALS(2) : 0.0;
        missed = 0;
        firstMissed = 0;
        if (begins(word(n, 3).view(), "ALL")) {
          for (int e = 1; e <= NEL; ++e) {
            if (MELTYP(e) == kTypeBeam) turn(e, beta);
          }
        } else {
          int nids = 0;
          if (n >= 4) {
            Stad_ID_List(n - 3, tok.ITYPES(4), tok.RVALS(4), tok.WORDS(4), nids, LIST, LPU, st);
            if (st != 0) return fail();
          }
          if (nids == 0) return fail();
          for (int j = 1; j <= nids; ++j) {
            const int e = elements.find(LIST(j));
            if (e == 0) {
              if (LPU >= 1) {
                writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_LOCO" /)");
                writeFmt(LPU, R"(/ 2X "*** Illegal Member/Elem ID :" I10)", {LIST(j)});
              }
              IERR -= 1;
              return;
            }
            turn(e, beta);
          }
        }
        if (missed > 0 && LPU >= 1) {
          writeFmt(LPU,
                   R"(/ "  *** Warning:" I8 " elements of a BETA line not parallel to Y, )"
                   R"(no local system, first:" I10)",
                   {missed, firstMissed});
        }
      }
    }
  }
  if (axesErr != 0) return fail();

  // ---- The merge ------------------------------------------------------------
  // MSCRA holds a second side column and the two work lists, one word per
  // row of the working table.
  int NLC = table.count;
  if (NLC > NEL) {
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
    ARBOOK(IW, arr::MSCRA, pSCRA, 3 * NLC, "SCRA", "IN", LPU, st);
    fetchTable();
    if (st != 0) return fail();
  }
  ARZERO(IW, arr::MSCRA, LPU, st);
  if (st != 0) return fail();
  {
    const IntView WORK = IW.from(pSCRA, 3 * static_cast<std::int64_t>(NLC));
    const int rows = NLC;
    ShriPrp01(table.ZLOC().from(1, 3 * rows), 3, NLC, kMergeTol, NEL, IW.from(pELLOC, NEL),
              table.MEXLOC().from(1, rows), WORK.from(1, rows), WORK.from(rows + 1, rows),
              WORK.from(2 * rows + 1, rows), LPU, st);
    if (st != 0) return fail();
  }
  if (NLC > limit) {
    if (LPU >= 1) {
      writeFmt(LPU,
               R"(/ 2X "*** ERROR IN STAD_LOCO" / "   More local systems than the limit of" I10 /)",
               {limit});
    }
    IERR -= 1;
    return;
  }

  // ---- The systems kept -----------------------------------------------------
  if (NLC > 0) {
    RCOPY(table.ZLOC(), RW.from(pZLOC, 3 * NLC), 3, NLC, 1);
    ICOPY(table.MEXLOC(), IW.from(pEXLOC, NLC), NLC);
  }
  PTSTRU(IW.from(pSTRU), ctl::NLC, NLC, LPU, st);
  ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
  if (st != 0) return fail();
}

}  // namespace kelvorn
