// The load item lines.  Units are turned into metres and newtons here, when
// the values are stored, with the reader's units of the moment.
#include "staad/loaditem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "store/loadrows.h"
#include "support/text.h"
#include "support/chars.h"
#include "support/format.h"
#include "support/geom.h"
#include "support/platform.h"

namespace kelvorn {

namespace {

// Distances below this are "none" (the loaded stretch, the CON distance):
// 0.001 in single precision.
constexpr double kSmall = static_cast<double>(0.001F);
// Members shorter than this carry no member load.
constexpr double kTooShort = 1.0E-6;


// The first letter of item K, blank for a number or beyond the line.
char letter(IntView ITYPES, TextArray WORDS, int M, int K, int pos = 0) {
  if (K > M || ITYPES(K) != kStadWord) return ' ';
  return WORDS(K)[static_cast<std::size_t>(pos)];
}

// Item K of the M items as a number into V; a word or text there, or no
// item K, is ROUTINE's error naming it.
bool number(int K, int M, IntView ITYPES, RealView RVALS, TextArray WORDS, double& V,
            std::string_view ROUTINE, const LoadLongItems& LONG, int LPU, int& IERR) {
  return stadNumberItem(K, M, ITYPES, RVALS, WORDS, V, ROUTINE, LPU, IERR, K <= M ? LONG(K) : "");
}

// X, Y, Z as components 1, 2, 3; 0 for any other letter.
int component(char c) { return c == 'X' ? 1 : c == 'Y' ? 2 : c == 'Z' ? 3 : 0; }

int find(int id, IntView IDS, int N, const IdIndex* INDEX) {
  return INDEX != nullptr ? INDEX->find(id) : LOCINT(id, IDS, N);
}

// Start of case C's block in an array of PERCASE words per case.
std::int64_t block(int C, std::int64_t perCase) { return perCase * (C - 1); }

// The routine's "*** ERROR IN" header.
void routineError(int LPU, std::string_view routine) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A " ***")", {routine});
}

// The header and the block whose line failed.
void readError(int LPU, std::string_view routine, std::string_view block) {
  routineError(LPU, routine);
  writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: ")", {block});
}

void tooFew(int LPU, std::string_view routine, std::string_view block, int CASENO, int& IERR) {
  readError(LPU, routine, block);
  writeFmt(LPU, R"("   Too Few Parameters for Load: " I10)", {CASENO});
  stadNameLine(LPU);
  IERR -= 1;
}

void notFound(int LPU, std::string_view routine, std::string_view block, std::string_view what,
              int id, int CASENO, int& IERR) {
  readError(LPU, routine, block);
  writeFmt(LPU, R"(A I10 / "   For Load Case              : " I10)", {what, id, CASENO});
  stadNameLine(LPU);
  IERR -= 1;
}

// A line that loads nothing is never passed over without a word: the
// console and the log get the line and the reason.
void loadsNothing(int LPU, std::string_view why) {
  for (int lun : {plat::console(), LPU})
    writeFmt(lun, R"(" *** Warning:  load line" I7 " loads nothing: " A)", {stadLineNumber(), why});
}

// Adds V to word K of A unless the sum is not finite (then ROUTINE's error
// lines, the word unchanged).
bool addFinite(RealView A, std::int64_t K, double V, std::string_view ROUTINE, int LPU, int& IERR) {
  const double sum = A(K) + V;
  if (!stadFinite(sum, ROUTINE, LPU, IERR)) return false;
  A(K) = sum;
  loadRowWritten(&A(K));
  return true;
}

}  // namespace

void Stad_NodeLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MNPEX, int NNP, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   RealView CONLOA, int LPU, int& IERR, const IdIndex* INDEX, LoadLongItems LONG) {
  constexpr std::string_view kName = "Stad_NodeLoad";
  if (M < 2) return tooFew(LPU, kName, "JOINT LOAD", CASENO, IERR);
  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  constexpr std::string_view kDofs[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  const std::int64_t base = block(C, 6 * static_cast<std::int64_t>(NNP));
  for (int j = 1; 2 * j - 1 <= M; ++j) {
    if (ITYPES(2 * j - 1) != kStadWord) return;
    const std::string_view w = sv(WORDS(2 * j - 1)).substr(0, 2);
    int dof = 0;
    for (int d = 0; d < 6; ++d)
      if (w == kDofs[d]) dof = d + 1;
    if (dof == 0) return;
    double v = 0.0;
    if (!number(2 * j, M, ITYPES, RVALS, WORDS, v, kName, LONG, LPU, IERR)) return;
    v *= FF;
    if (dof >= 4) v *= LF;
    if (!stadFinite(v, kName, LPU, IERR)) return;
    for (int k = 1; k <= NIDS; ++k) {
      const int n = find(IDS(k), MNPEX, NNP, INDEX);
      if (n == 0) {
        return notFound(LPU, kName, "JOINT LOAD", "   Nonexistent Joint ID       : ", IDS(k),
                        CASENO, IERR);
      }
      if (!addFinite(CONLOA, base + 6 * static_cast<std::int64_t>(n - 1) + dof, v, kName, LPU, IERR))
        return;
    }
  }
}

void Stad_ElemLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView SURLOA, IntView MLOTYP, int LPU,
                   int& IERR, const IdIndex* INDEX, LoadLongItems LONG) {
  (void)MNPC, (void)MPMNPC, (void)TCOORD, (void)MELECC, (void)ECC, (void)MELLOC, (void)ZLOC;
  constexpr std::string_view kName = "Stad_ElemLoad";
  const bool pressure = letter(ITYPES, WORDS, M, 1) == 'P';
  double p = 0.0;
  int kind = 1, dir = 0;
  if (pressure) {
    if (M < 3) return tooFew(LPU, kName, "MEMBER LOAD", CASENO, IERR);
    double LF = 1.0, FF = 1.0, TF = 1.0;
    STAD_UNITFAC(UNITS, LF, FF, TF);
    if (letter(ITYPES, WORDS, M, 2) == 'G') {
      kind = 0;
      dir = component(letter(ITYPES, WORDS, M, 2, 1));
    } else {
      dir = component(letter(ITYPES, WORDS, M, 2));
    }
    if (!number(3, M, ITYPES, RVALS, WORDS, p, kName, LONG, LPU, IERR)) return;
    p = p * FF / (LF * LF);
    if (!stadFinite(p, kName, LPU, IERR)) return;
  }
  const std::int64_t base = block(C, 6 * static_cast<std::int64_t>(NEL));
  for (int k = 1; k <= NIDS; ++k) {
    const int i = find(IDS(k), MELEX, NEL, INDEX);
    if (i == 0) {
      return notFound(LPU, kName, "MEMBER LOAD", "   Nonexistent Member ID      : ", IDS(k),
                      CASENO, IERR);
    }
    // TR carries no load; its elements keep their rows and kinds.
    if (!pressure) continue;
    double v[3] = {0.0, 0.0, 0.0};
    if (kind == 1) v[0] = p;  // a local pressure carries its one value in word 1
    else if (dir > 0) v[dir - 1] = p;
    MLOTYP(static_cast<std::int64_t>(NEL) * (C - 1) + i) = kind;
    const std::int64_t row = base + 6 * static_cast<std::int64_t>(i - 1);
    for (int d = 0; d < 3; ++d)
      if (!addFinite(SURLOA, row + 1 + d, v[d], kName, LPU, IERR)) return;
  }
  if (!pressure) loadsNothing(LPU, "TR carries no load");
  else if (kind == 0 && dir == 0) loadsNothing(LPU, "no direction X, Y or Z");
}

namespace {

enum class MembKind { Uni, Lin, Tra, Con, Moment };

// The values of one member-load line in metres and newtons: w the
// intensity from d1 to d2 (UNI, LIN, TRA), P the force at d (CON).
struct MembValues {
  MembKind kind = MembKind::Moment;
  int dir = 0;
  double w = 0.0, d1 = 0.0, d2 = -1.0, P = 0.0, d = -1.0;
  bool negativeAt = false;  // CON given a negative distance
};

// Reads the kind word and the items after it; false after a failure (too
// few items, a value that is no number, a value that is not finite once
// scaled).
bool membValues(int CASENO, int M, IntView ITYPES, RealView RVALS, TextArray WORDS,
                const StadUnits& UNITS, const LoadLongItems& LONG, MembValues& v, int LPU,
                int& IERR) {
  constexpr std::string_view kName = "Stad_MembLoad";
  const std::string_view kw = sv(WORDS(1)).substr(0, 3);
  v.kind = kw == "UNI"   ? MembKind::Uni
           : kw == "LIN" ? MembKind::Lin
           : kw == "TRA" ? MembKind::Tra
           : kw == "CON" ? MembKind::Con
                         : MembKind::Moment;
  // The direction: a leading G (for UNI also P) puts the letter second.
  const char first = letter(ITYPES, WORDS, M, 2);
  const bool prefixed = first == 'G' || (v.kind == MembKind::Uni && first == 'P');
  v.dir = component(prefixed ? letter(ITYPES, WORDS, M, 2, 1) : first);

  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  const int need = v.kind == MembKind::Uni || v.kind == MembKind::Con ? 3
                   : v.kind == MembKind::Moment                      ? 0
                                                                     : 4;
  if (M < need) {
    tooFew(LPU, kName, "MEMBER LOAD", CASENO, IERR);
    return false;
  }
  // Items 3 .. 6 as far as the line gives them (those the kind reads).
  const int reads = v.kind == MembKind::Moment ? 2
                    : v.kind == MembKind::Con  ? 4
                    : v.kind == MembKind::Tra  ? 6
                                               : 5;
  double x[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int k = 3; k <= std::min(reads, M); ++k)
    if (!number(k, M, ITYPES, RVALS, WORDS, x[k], kName, LONG, LPU, IERR)) return false;
  switch (v.kind) {
    case MembKind::Uni:
      v.w = x[3] * FF / LF;
      if (M >= 4) v.d1 = x[4] * LF;
      if (M >= 5) v.d2 = x[5] * LF;
      break;
    case MembKind::Lin: {
      const double w1 = x[3], w2 = x[4], w3 = x[5];
      double mean = (w1 + w2) / 2.0;
      if (std::fabs(w3) >= kSmall && std::fabs(w1) + std::fabs(w2) < kSmall) mean = w3 / 2.0;
      v.w = mean * FF / LF;
      break;
    }
    case MembKind::Tra:
      v.w = 0.5 * FF * (x[3] + x[4]) / LF;
      if (M >= 5) v.d1 = x[5] * LF;
      if (M >= 6) v.d2 = x[6] * LF;
      break;
    case MembKind::Con:
      v.P = x[3] * FF;
      if (M >= 4) v.d = x[4] * LF;
      v.negativeAt = M >= 4 && x[4] < 0.0;
      break;
    case MembKind::Moment:
      break;
  }
  for (double y : {v.w, v.d1, v.d2, v.P, v.d})
    if (!stadFinite(y, kName, LPU, IERR)) return false;
  return true;
}

// What the clamp of a loaded stretch did on one member.
enum Clamp : unsigned { kCutAtEnd1 = 1U, kCutAtEnd2 = 2U, kBeyondEnd2 = 4U };

// The stretch of V on a member of length L, clamped to the member, into
// A..B; the Clamp bits of what was cut.  A stretch that starts beyond end 2
// is no stretch at all (nothing is loaded).  Ends within rounding noise of
// end 2 are not told as cuts: a stretch typed to the member's end reaches
// it exactly in the model's units only up to the last bit.
unsigned clampStretch(const MembValues& v, double L, double& a, double& b) {
  const double noise = 1.0E-9 * L;
  const double lo = v.d1;
  const double hi = v.d2 >= kSmall ? v.d2 : L;  // "none" runs to end 2
  if (lo > L + noise) return kBeyondEnd2;
  unsigned cut = 0;
  if (lo < 0.0) cut |= kCutAtEnd1;
  if (hi > L + noise) cut |= kCutAtEnd2;
  a = std::min(std::max(lo, 0.0), L);
  b = std::min(hi, L);
  return cut;
}

// The load of V on element row ROW of DISLOA (distributed kinds) or on the
// end nodes N1, N2 in the case's CONLOA block from CONBASE (CON), for a
// member of length L; CLAMPED gets the Clamp bits of a distributed load's
// stretch.  False after a failure.
bool membApply(const MembValues& v, double L, std::int64_t row, int n1, int n2,
               std::int64_t conBase, RealView DISLOA, RealView CONLOA, unsigned& clamped, int LPU,
               int& IERR) {
  constexpr std::string_view kName = "Stad_MembLoad";
  auto ldconvFailed = [&] {
    stadNameLine(LPU);
    routineError(LPU, kName);
    IERR = -1;
    return false;
  };
  double work[12], qend[6];
  int ierr = 0;
  if (v.kind == MembKind::Moment) return true;
  if (v.kind != MembKind::Con) {
    if (v.dir == 0) return true;  // no direction: nothing to store
    double a = 0.0, b = L;
    clamped = clampStretch(v, L, a, b);
    if ((clamped & kBeyondEnd2) != 0) return true;
    double xpos[2] = {a, b};
    double qval[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    qval[v.dir - 1] = v.w;
    qval[v.dir + 2] = v.w;
    LDCONV(L, 2, RealView(xpos, 2), RealView(qval, 6), 1, RealView(work, 12), RealView(qend, 6),
           LPU, ierr);
    if (ierr != 0) return ldconvFailed();
    for (int q = 1; q <= 6; ++q)
      if (!stadFinite(DISLOA(row + q) + qend[q - 1], kName, LPU, IERR)) return false;
    for (int q = 1; q <= 6; ++q) DISLOA(row + q) += qend[q - 1];
    loadRowWritten(&DISLOA(row + 1));
    return true;
  }
  // The patch only checks where the load stands: at most about 2.5 % of
  // the length beyond end 2.
  const double at = v.d < kSmall ? L / 2.0 : v.d;
  const double h = L / 20.0;
  double xpos[2] = {at - h / 2.0, at + h / 2.0};
  double qval[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  qval[v.dir > 0 ? v.dir - 1 : 0] = v.P / h;
  qval[v.dir > 0 ? v.dir + 2 : 3] = v.P / h;
  LDCONV(L, 2, RealView(xpos, 2), RealView(qval, 6), 1, RealView(work, 12), RealView(qend, 6),
         LPU, ierr);
  if (ierr != 0) return ldconvFailed();
  if (v.dir == 0) return true;
  const double r = at / L;
  return addFinite(CONLOA, conBase + 6 * static_cast<std::int64_t>(n1 - 1) + v.dir, (1.0 - r) * v.P,
                   kName, LPU, IERR) &&
         addFinite(CONLOA, conBase + 6 * static_cast<std::int64_t>(n2 - 1) + v.dir, r * v.P, kName,
                   LPU, IERR);
}

// A stretch given end first (d1 beyond d2) is the stretch from d2 to d1.
void readEndFirst(MembValues& v, int LPU) {
  const bool stretch = v.kind == MembKind::Uni || v.kind == MembKind::Tra;
  if (!stretch || v.dir == 0 || v.d2 < kSmall || v.d1 <= v.d2) return;
  std::swap(v.d1, v.d2);
  stadWarning(LPU, stadLineNumber(),
              R"("member-load stretch starts beyond its end: read from its end to its start")");
}

// A CON load at a negative distance goes to mid-span, as one at no
// distance does: told once per line.
void conAtMidSpan(const MembValues& v, int LPU) {
  if (!v.negativeAt || v.dir == 0) return;
  stadWarning(LPU, stadLineNumber(),
              R"("member-load CON distance is negative: the load is put at mid-span")");
}

// The members of one line whose stretch the clamp cut one way: how many,
// and the first of them.
struct ClampTally {
  int count = 0, first = 0;
  void add(int id) {
    if (count++ == 0) first = id;
  }
};

// One warning per way the clamp cut the line's stretch.
void clampWarnings(const ClampTally& end1, const ClampTally& end2, const ClampTally& beyond,
                   int LPU) {
  const int line = stadLineNumber();
  if (end1.count > 0)
    stadWarning(LPU, line, R"("member-load stretch starts before end 1: cut at end 1 on" I8 " member(s), the first" I10)",
                {end1.count, end1.first});
  if (end2.count > 0)
    stadWarning(LPU, line, R"("member-load stretch reaches beyond end 2: cut at end 2 on" I8 " member(s), the first" I10)",
                {end2.count, end2.first});
  if (beyond.count > 0)
    stadWarning(LPU, line, R"("member-load stretch lies beyond end 2: nothing loaded on" I8 " member(s), the first" I10)",
                {beyond.count, beyond.first});
}

}  // namespace

void Stad_MembLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView DISLOA, int NNP, RealView CONLOA,
                   int LPU, int& IERR, const IdIndex* INDEX, LoadLongItems LONG) {
  (void)MELECC, (void)ECC, (void)MELLOC, (void)ZLOC;
  MembValues v;
  if (!membValues(CASENO, M, ITYPES, RVALS, WORDS, UNITS, LONG, v, LPU, IERR)) return;
  readEndFirst(v, LPU);
  conAtMidSpan(v, LPU);

  const std::int64_t disBase = block(C, 6 * static_cast<std::int64_t>(NEL));
  const std::int64_t conBase = block(C, 6 * static_cast<std::int64_t>(NNP));
  int plates = 0, firstPlate = 0;
  ClampTally cutEnd1, cutEnd2, beyond;
  for (int k = 1; k <= NIDS; ++k) {
    const int i = find(IDS(k), MELEX, NEL, INDEX);
    if (i == 0) {
      return notFound(LPU, "Stad_MembLoad", "MEMBER LOAD", "   Nonexistent Member ID      : ",
                      IDS(k), CASENO, IERR);
    }
    // A member load has no meaning on a plate: its first edge is no member.
    if (MPMNPC(i + 1) - MPMNPC(i) != 2) {
      if (plates++ == 0) firstPlate = IDS(k);
      continue;
    }
    const int n1 = MNPC(MPMNPC(i));
    const int n2 = MNPC(MPMNPC(i) + 1);
    const double L = PTDIST(TCOORD.from(3 * static_cast<std::int64_t>(n1 - 1) + 1, 3),
                            TCOORD.from(3 * static_cast<std::int64_t>(n2 - 1) + 1, 3));
    if (L < kTooShort) {
      for (int lun : {plat::console(), LPU})
        writeFmt(lun, R"("*** Too small length:" E11.3 " for element:" I8)", {L, IDS(k)});
      continue;
    }
    unsigned clamped = 0;
    if (!membApply(v, L, disBase + 6 * static_cast<std::int64_t>(i - 1), n1, n2, conBase, DISLOA,
                   CONLOA, clamped, LPU, IERR))
      return;
    if ((clamped & kCutAtEnd1) != 0) cutEnd1.add(IDS(k));
    if ((clamped & kCutAtEnd2) != 0) cutEnd2.add(IDS(k));
    if ((clamped & kBeyondEnd2) != 0) beyond.add(IDS(k));
  }
  clampWarnings(cutEnd1, cutEnd2, beyond, LPU);
  if (plates > 0) {
    for (int lun : {plat::console(), LPU})
      writeFmt(lun, R"(" *** Warning:  member-load line" I7 " names" I8 " plate(s), the first" I10 ": nothing loaded on them")",
               {stadLineNumber(), plates, firstPlate});
  }
  if (v.kind == MembKind::Moment) loadsNothing(LPU, "member moments UMO and CMO are not converted");
  else if (v.dir == 0) loadsNothing(LPU, "no direction X, Y or Z");
}

}  // namespace kelvorn
