// The pre-write checks.  Repeated IDs are counted from one sort of the IDs,
// so the check costs N log N, and reported in position order as a count of
// every ID over the whole array would report them.
#include "qex/check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/convert.h"
#include "support/format.h"
#include "support/geom.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// One array whose IDs must be unique: the label printed when a conflict is found, the array to
// locate in the store, and the control entry that gives its length.
struct IdArray {
  std::string_view label;
  const ModelArray& array;
  CtlName count;
};

// CHK_Doubly_Def checks these seven arrays in this order and stops at the first one that has a
// conflict.
constexpr std::array<IdArray, 7> kIdArrays = {{
    {"Nodes   ", arr::MNPEX, ctl::NNP},
    {"Elements", arr::MELEX, ctl::NEL},
    {"Material", arr::MEXMAT, ctl::NMA},
    {"Geometry", arr::MEXGEO, ctl::NGE},
    {"Eccentr.", arr::MEXECC, ctl::NECC},
    {"Unit vec", arr::MEXLOC, ctl::NLC},
    {"NodTrans", arr::MEXTRA, ctl::NTRANS},
}};

constexpr int kTypeBeam = 15;
constexpr int kTypeZeroLength = -15;
// The threshold is 1.0E-20 rounded to single precision first, so it is compared at that float
// value, not at the exact decimal.
constexpr double kZeroLength = static_cast<double>(1.0E-20F);
// Width of one eccentricity row in ECC, used by COOELM to find row e at words (e-1)*9+1 onward.
constexpr int kEccWords = 9;
// Bounds the element nodes that COOELM writes, and so the size of CHK_ZeroLen's 3*99-word
// coordinate buffer.
constexpr int kMaxNodes = 99;

// Positions 1..N of IDS sorted by ID, equal IDs by position.
std::vector<int> byId(IntView IDS, int N) {
  // N of zero or less gives an empty order, so the callers' loops over it do nothing.
  std::vector<int> pos(static_cast<std::size_t>(std::max(N, 0)));
  for (int i = 1; i <= N; ++i) pos[static_cast<std::size_t>(i - 1)] = i;
  // IDs are mostly written ascending: then the positions are already the
  // stable order, and one pass shows it.
  const auto less = [&](int a, int b) { return IDS(a) < IDS(b); };
  // stable_sort keeps equal IDs in position order, so the first of each run of equal IDs is that
  // ID's lowest position.
  if (!std::is_sorted(pos.begin(), pos.end(), less)) std::stable_sort(pos.begin(), pos.end(), less);
  return pos;
}

}  // namespace

// Returns a power of ten above VMAX, so new IDs counted up from it exceed every existing ID. For
// example, VMAX 1234 with NDMIN 4 gives 10000; VMAX 57 gives 10^(NDMIN-1) = 1000.
int NEWIDB(std::int64_t VMAX, int NDMAX, int NDMIN) {
  int d = 0;
  for (std::int64_t v = VMAX; v > 0; v /= 10) ++d;
  // At NDMAX digits or more, VMAX itself is the base, so new IDs start at VMAX+1.
  if (d >= NDMAX) return static_cast<int>(std::min<std::int64_t>(VMAX, std::numeric_limits<int>::max()));
  int e = d;
  if (d < NDMIN && NDMIN + 1 < NDMAX) e = NDMIN - 1;
  const double p = std::round(std::pow(10.0, e));
  // A power beyond the integer range leaves no room above VMAX.
  if (p > static_cast<double>(std::numeric_limits<int>::max())) {
    return static_cast<int>(std::min<std::int64_t>(VMAX, std::numeric_limits<int>::max()));
  }
  return static_cast<int>(p);
}

void NUMOCC(IntView IDS, int N, int LEGAL, int LUN, int& STAT) {
  STAT = 0;
  if (N < 1) return;
  const std::vector<int> pos = byId(IDS, N);

  // Check mode: each position whose ID occurs a number of times other than LEGAL is reported and
  // lowers STAT by one. An ID found three times with LEGAL 1 gives three reports and STAT -3.
  if (LEGAL != -1) {
    // count[i]: occurrences of IDS(i), from the runs of the sorted order.
    std::vector<int> count(static_cast<std::size_t>(N) + 1, 0);
    for (std::size_t s = 0; s < pos.size();) {
      std::size_t t = s;
      while (t < pos.size() && IDS(pos[t]) == IDS(pos[s])) ++t;
      for (std::size_t u = s; u < t; ++u) count[static_cast<std::size_t>(pos[u])] = static_cast<int>(t - s);
      s = t;
    }
    for (int i = 1; i <= N; ++i) {
      const int c = count[static_cast<std::size_t>(i)];
      if (c == LEGAL) continue;
      writeFmt(LUN,
               R"("     ERROR IN *NUMOCC* " / " ID is defined more than once " / )"
               R"(" ID                     :" I10 / " First location of ID   :" I10 / )"
               R"(" Number of identical IDs:" I10 / " Legal number of same ID:" I10)",
               {IDS(i), i, c, LEGAL});
      STAT -= 1;
    }
    return;
  }

  // Renumbering: the repeats of each ID, taken by the ID's first position,
  // then by their own position, get the next new ID.
  std::int64_t vmax = 0;
  for (int i = 1; i <= N; ++i) vmax = std::max<std::int64_t>(vmax, std::abs(static_cast<std::int64_t>(IDS(i))));
  // The base is taken from the largest absolute ID, so renumbered IDs clash with no negative ID
  // either.
  std::int64_t b = NEWIDB(vmax, 9, 4);
  // next[p]: the position of the next repeat after position p of the same ID.
  std::vector<int> next(static_cast<std::size_t>(N) + 1, 0);
  // first and next are built from the original IDs before any of them is rewritten, so renumbering
  // cannot disturb the chains.
  std::vector<char> first(static_cast<std::size_t>(N) + 1, 0);
  for (std::size_t s = 0; s < pos.size(); ++s) {
    const bool starts = s == 0 || IDS(pos[s - 1]) != IDS(pos[s]);
    first[static_cast<std::size_t>(pos[s])] = starts ? 1 : 0;
    if (s + 1 < pos.size() && IDS(pos[s + 1]) == IDS(pos[s])) next[static_cast<std::size_t>(pos[s])] = pos[s + 1];
  }
  // Example: IDS 5,7,5,7,5 gives base 1000. The repeats of 5 at positions 3 and 5 become 1001 and
  // 1002, and the repeat of 7 at position 4 becomes 1003.
  for (int i = 1; i <= N; ++i) {
    if (!first[static_cast<std::size_t>(i)]) continue;
    const int v = IDS(i);
    for (int k = next[static_cast<std::size_t>(i)]; k != 0; k = next[static_cast<std::size_t>(k)]) {
      // On overflow the run stops with STAT -1, and the IDs renumbered so far keep their new
      // values.
      if (!fitsInt(b + 1)) {
        STAT = -1;
        return;
      }
      ++b;
      IDS(k) = static_cast<int>(b);
      writeFmt(LUN, R"(/ " Doubly Def. ID:" I9 " New ID Generated:" I9)", {v, static_cast<long long>(b)});
    }
  }
}

void CHK_Doubly_Def(IntView IW, RealView /*RW*/, int LUN, int& ISTAT) {
  int st = 0;
  int pSTRU = 0;
  std::array<int, kIdArrays.size()> p{};
  // Failures collect in st across all the lookups, so a single test after them catches any missing
  // array or count.
  ARPOIN(IW, arr::MSTRU, pSTRU, LUN, st);
  for (std::size_t a = 0; a < kIdArrays.size(); ++a) ARPOIN(IW, kIdArrays[a].array, p[a], LUN, st);
  std::array<int, kIdArrays.size()> n{};
  if (st == 0) {
    for (std::size_t a = 0; a < kIdArrays.size(); ++a) n[a] = GTSTRU(IW.from(pSTRU), kIdArrays[a].count, LUN, st);
  }
  if (st != 0) {
    writeFmt(LUN, R"(/ "  *** ERROR IN CHK_Doubly_Def ***")");
    ISTAT -= 1;
    return;
  }
  for (std::size_t a = 0; a < kIdArrays.size(); ++a) {
    if (n[a] < 1) continue;
    const IntView ids = IW.from(p[a], n[a]);
    // A zero ID ends the range examined.
    int range = n[a];
    for (int i = 1; i <= n[a]; ++i) {
      if (ids(i) == 0) {
        range = i - 1;
        break;
      }
    }
    int stat = 0;
    // LEGAL 1 only reports repeats; this check never renumbers.
    NUMOCC(ids, range, 1, LUN, stat);
    if (stat != 0) {
      writeFmt(LUN, R"(/ "  *** ERROR IN CHK_Doubly_Def ***")");
      writeFmt(LUN, R"(/ / "   Conflict during genreration of IDs for: " A)", {kIdArrays[a].label});
      ISTAT -= 1;
      return;
    }
  }
}

void COOELM(int IEL, RealView XYZ, IntView MNPC, IntView MPMNPC, IntView MELECC, RealView TCOORD,
            RealView ECC, int ECCW, int NMAX, int LUN, int& IERR) {
  if (IEL < 1) {
    writeFmt(LUN, R"(/ / " *** ERROR   IN ROUTINE COOELM ***")");
    IERR -= 1;
    return;
  }
  // The node count is the gap between consecutive start pointers, so MPMNPC needs an entry at
  // IEL+1.
  int m = MPMNPC(IEL + 1) - MPMNPC(IEL);
  if (m > NMAX) {
    writeFmt(LUN,
             R"(/ / " *** Warning from routine COOELM ***" / / / "   Number of nodes per element ecceded !" / )"
             R"("   Actual element number, (internal) : " I10 / "   Actual number of element nodes    : " I10 / )"
             R"("   Max number of element nodes       : " I10)",
             {IEL, m, NMAX});
    m = NMAX;
  }
  // The clearing covers only the m nodes written here; any later words of XYZ keep what an earlier
  // call left.
  RSET(XYZ, 3, m, 0.0);
  for (int k = 1; k <= m; ++k) {
    const int p = MPMNPC(IEL) + k - 1;
    const std::int64_t node = MNPC(p);
    // A zero eccentricity index means the node coordinate is taken unshifted.
    const int e = MELECC(p);
    for (int c = 1; c <= 3; ++c) {
      // Words 1-3 of an eccentricity row are its offset.
      const double offset = e == 0 ? 0.0 : ECC(static_cast<std::int64_t>(e - 1) * ECCW + c);
      XYZ(3 * (k - 1) + c) = TCOORD(3 * (node - 1) + c) + offset;
    }
  }
}

void CHK_ZeroLen(IntView IW, RealView RW, int LUN, int& ISTAT) {
  int st = 0;
  int pELEX = 0, pELTYP = 0, pELECC = 0, pECC = 0, pCOORD = 0, pMPMNPC = 0, pMNPC = 0, pSTRU = 0;
  ARPOIN(IW, arr::MELEX, pELEX, LUN, st);
  ARPOIN(IW, arr::MELTYP, pELTYP, LUN, st);
  ARPOIN(IW, arr::MELECC, pELECC, LUN, st);
  ARPOIN(IW, arr::ECC, pECC, LUN, st);
  ARPOIN(IW, arr::TCOORD, pCOORD, LUN, st);
  ARPOIN(IW, arr::MPMNPC, pMPMNPC, LUN, st);
  ARPOIN(IW, arr::MNPC, pMNPC, LUN, st);
  ARPOIN(IW, arr::MSTRU, pSTRU, LUN, st);
  ModelCounts C;
  if (st == 0) {
    const IntView MSTRU = IW.from(pSTRU);
    C.NEL = GTSTRU(MSTRU, ctl::NEL, LUN, st);
    C.NNP = GTSTRU(MSTRU, ctl::NNP, LUN, st);
    C.NWMNPC = GTSTRU(MSTRU, ctl::NWMNPC, LUN, st);
    C.NECC = GTSTRU(MSTRU, ctl::NECC, LUN, st);
  }
  if (st != 0) {
    ISTAT -= 1;
    return;
  }
  const int NEL = static_cast<int>(C.NEL);
  // The lengths of these views come from the counts just read into C.
  const IntView MELTYP = IW.from(pELTYP, arr::MELTYP.len(C));
  const IntView MPMNPC = IW.from(pMPMNPC, arr::MPMNPC.len(C));
  const IntView MNPC = IW.from(pMNPC, arr::MNPC.len(C));
  const IntView MELECC = IW.from(pELECC, arr::MELECC.len(C));
  const RealView TCOORD = RW.from(pCOORD, arr::TCOORD.len(C));
  const RealView ECC = RW.from(pECC, arr::ECC.len(C));
  std::array<double, 3 * kMaxNodes> xyz{};
  const RealView XYZ(xyz.data(), static_cast<std::int64_t>(xyz.size()));
  for (int i = 1; i <= NEL; ++i) {
    // Only beams are measured; MELTYP is a view into IW, so the retyping below changes the stored
    // model.
    if (MELTYP(i) != kTypeBeam) continue;
    int ierr = 0;
    COOELM(i, XYZ, MNPC, MPMNPC, MELECC, TCOORD, ECC, kEccWords, kMaxNodes, LUN, ierr);
    if (ierr != 0) {
      ISTAT -= 1;
      return;
    }
    // Only the first two nodes are compared; a beam closer than the threshold is retyped -15.
    if (PTDIST(XYZ.from(1, 3), XYZ.from(4, 3)) < kZeroLength) MELTYP(i) = kTypeZeroLength;
  }
}

}  // namespace kelvorn
