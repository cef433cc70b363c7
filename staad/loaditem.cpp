// The load item lines.  Units are turned into metres and newtons here, when
// the values are stored, with the reader's units of the moment.
#include "staad/loaditem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "staad/loco.h"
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

// The degree of freedom 1 .. 6 that item K names (FX FY FZ MX MY MZ by its
// first two letters), 0 for a number, any other word or no item K.
int jointDof(IntView ITYPES, TextArray WORDS, int M, int K) {
  constexpr std::string_view kDofs[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  if (K > M || ITYPES(K) != kStadWord) return 0;
  const std::string_view w = sv(WORDS(K)).substr(0, 2);
  for (int d = 0; d < 6; ++d)
    if (w == kDofs[d]) return d + 1;
  return 0;
}

// Item K of a joint-load line stands where a degree of freedom belongs and
// is none: told, naming it and the line.  Returns the item the line goes on
// at.
int passedOver(IntView ITYPES, RealView RVALS, TextArray WORDS, int M, int K,
               const LoadLongItems& LONG, int LPU) {
  const int line = stadLineNumber();
  if (ITYPES(K) != kStadWord) {
    stadWarning(LPU, line, R"("joint-load number" 1PE13.5 " stands where FX, FY, FZ, MX, MY or MZ belongs: it is not read")",
                {RVALS(K)});
    return K + 1;
  }
  const std::string_view word = LONG(K).empty() ? trimRight(sv(WORDS(K))) : LONG(K);
  if (K < M && jointDof(ITYPES, WORDS, M, K + 1) == 0) {
    stadWarning(LPU, line, R"("joint-load word " A " is no degree of freedom FX, FY, FZ, MX, MY or MZ: it and its value are not read")",
                {word});
    return K + 2;
  }
  stadWarning(LPU, line, R"("joint-load word " A " is no degree of freedom FX, FY, FZ, MX, MY or MZ: it is not read")",
              {word});
  return K + 1;
}

}  // namespace

void Stad_NodeLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MNPEX, int NNP, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   RealView CONLOA, int LPU, int& IERR, const IdIndex* INDEX, LoadLongItems LONG) {
  constexpr std::string_view kName = "Stad_NodeLoad";
  if (M < 2) return tooFew(LPU, kName, "JOINT LOAD", CASENO, IERR);
  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  const std::int64_t base = block(C, 6 * static_cast<std::int64_t>(NNP));
  // Item P is where a degree of freedom belongs.  What stands there and is
  // none is passed over with a warning, and the line goes on after it: a
  // word with the item after it (its value) unless that is a degree of
  // freedom, a number alone.
  for (int p = 1; p <= M;) {
    const int dof = jointDof(ITYPES, WORDS, M, p);
    if (dof == 0) {
      p = passedOver(ITYPES, RVALS, WORDS, M, p, LONG, LPU);
      continue;
    }
    double v = 0.0;
    if (!number(p + 1, M, ITYPES, RVALS, WORDS, v, kName, LONG, LPU, IERR)) return;
    p += 2;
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

// What the direction letter is an axis of: the model's (a leading G), the
// model's for a load per unit of projected length (UNI with a leading P),
// or the member's own (no prefix).
enum class MembAxes { Global, Projected, Member };

// The values of one member-load line in metres and newtons: the distributed
// load from w1 at d1 to w2 at d2 (UNI, LIN, TRA; w1 = w2 but for LIN and
// TRA), P the force at d (CON).
struct MembValues {
  MembKind kind = MembKind::Moment;
  int dir = 0;
  MembAxes axes = MembAxes::Global;
  double w1 = 0.0, w2 = 0.0, d1 = 0.0, d2 = -1.0, P = 0.0, d = -1.0;
  bool negativeAt = false;  // CON given a negative distance
  bool linMean = false;     // LIN given a third value: its mean, uniform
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
  v.axes = first == 'G' ? MembAxes::Global : prefixed ? MembAxes::Projected : MembAxes::Member;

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
      v.w1 = v.w2 = x[3] * FF / LF;
      if (M >= 4) v.d1 = x[4] * LF;
      if (M >= 5) v.d2 = x[5] * LF;
      break;
    case MembKind::Lin: {
      // From w1 at end 1 to w2 at end 2; a third value (a load that peaks
      // inside the member) is taken as its mean over the whole member.
      const double w1 = x[3], w2 = x[4], w3 = x[5];
      v.linMean = std::fabs(w3) >= kSmall;
      if (!v.linMean) {
        v.w1 = w1 * FF / LF;
        v.w2 = w2 * FF / LF;
        break;
      }
      const double mean = std::fabs(w1) + std::fabs(w2) < kSmall ? w3 / 2.0 : (w1 + w2) / 2.0;
      v.w1 = v.w2 = mean * FF / LF;
      break;
    }
    case MembKind::Tra:
      v.w1 = x[3] * FF / LF;
      v.w2 = x[4] * FF / LF;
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
  for (double y : {v.w1, v.w2, v.d1, v.d2, v.P, v.d})
    if (!stadFinite(y, kName, LPU, IERR)) return false;
  return true;
}

// The unit vector G (global components) of the line's direction on the
// member from P1 to P2 of length L turned by BETA degrees; for a load per
// unit of projected length it is shortened by the projected length over L
// (the member's length on the plane across the axis).
void membDirection(const MembValues& v, RealView P1, RealView P2, double L, double BETA,
                   double G[3]) {
  G[0] = G[1] = G[2] = 0.0;
  if (v.dir == 0) return;
  if (v.axes == MembAxes::Member) {
    double t[9] = {};
    const RealView T(t, 9);
    if (!stadMemberAxes(P1, P2, BETA, T)) return;
    for (int k = 0; k < 3; ++k) G[k] = T(v.dir + 3 * k);
    return;
  }
  G[v.dir - 1] = 1.0;
  if (v.axes == MembAxes::Global) return;
  double across = 0.0;
  for (int k = 1; k <= 3; ++k) {
    const double d = P2(k) - P1(k);
    if (k != v.dir) across += d * d;
  }
  G[v.dir - 1] = std::sqrt(across) / L;
}

// What the clamp of a loaded stretch did on one member.
enum Clamp : unsigned { kCutAtEnd1 = 1U, kCutAtEnd2 = 2U, kBeyondEnd2 = 4U };

// The stretch of V on a member of length L, clamped to the member, into
// A..B with the intensities QA, QB there (on the line from w1 at its start
// to w2 at its end); the Clamp bits of what was cut.  A stretch that starts
// beyond end 2 is no stretch at all (nothing is loaded).  Ends within
// rounding noise of end 2 are not told as cuts: a stretch typed to the
// member's end reaches it exactly in the model's units only up to the last
// bit.
unsigned clampStretch(const MembValues& v, double L, double& a, double& b, double& qa,
                      double& qb) {
  const double noise = 1.0E-9 * L;
  const double lo = v.d1;
  const double hi = v.d2 >= kSmall ? v.d2 : L;  // "none" runs to end 2
  if (lo > L + noise) return kBeyondEnd2;
  unsigned cut = 0;
  if (lo < 0.0) cut |= kCutAtEnd1;
  if (hi > L + noise) cut |= kCutAtEnd2;
  a = std::min(std::max(lo, 0.0), L);
  b = std::min(hi, L);
  auto at = [&](double x) {
    return hi > lo ? v.w1 + (v.w2 - v.w1) * ((x - lo) / (hi - lo)) : v.w1;
  };
  qa = a == lo ? v.w1 : at(a);
  qb = b == hi ? v.w2 : at(b);
  return cut;
}

// The load of V along G on element row ROW of DISLOA (distributed kinds)
// or on the end nodes N1, N2 in the case's CONLOA block from CONBASE (CON),
// for a member of length L; CLAMPED gets the Clamp bits of a distributed
// load's stretch.  False after a failure.
bool membApply(const MembValues& v, const double G[3], double L, std::int64_t row, int n1, int n2,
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
    double a = 0.0, b = L, qa = 0.0, qb = 0.0;
    clamped = clampStretch(v, L, a, b, qa, qb);
    if ((clamped & kBeyondEnd2) != 0) return true;
    double xpos[2] = {a, b};
    double qval[6];
    for (int k = 0; k < 3; ++k) {
      qval[k] = qa * G[k];
      qval[k + 3] = qb * G[k];
    }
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
  for (int k = 1; k <= 3; ++k) {
    if (G[k - 1] == 0.0) continue;
    const double p = v.P * G[k - 1];
    if (!addFinite(CONLOA, conBase + 6 * static_cast<std::int64_t>(n1 - 1) + k, (1.0 - r) * p,
                   kName, LPU, IERR) ||
        !addFinite(CONLOA, conBase + 6 * static_cast<std::int64_t>(n2 - 1) + k, r * p, kName, LPU,
                   IERR))
      return false;
  }
  return true;
}

// A stretch given end first (d1 beyond d2) is the stretch from d2 to d1.
void readEndFirst(MembValues& v, int LPU) {
  const bool stretch = v.kind == MembKind::Uni || v.kind == MembKind::Tra;
  if (!stretch || v.dir == 0 || v.d2 < kSmall || v.d1 <= v.d2) return;
  // Each intensity stays with its point.
  std::swap(v.d1, v.d2);
  std::swap(v.w1, v.w2);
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

// A LIN load with a third value is written as the mean: told once per line.
void linAsMean(const MembValues& v, int LPU) {
  if (!v.linMean || v.dir == 0) return;
  stadWarning(LPU, stadLineNumber(),
              R"("member-load LIN with a third value: loaded as its mean, uniform over the member")");
}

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
                   int LPU, int& IERR, const IdIndex* INDEX, LoadLongItems LONG, RealView BETA) {
  (void)MELECC, (void)ECC, (void)MELLOC, (void)ZLOC;
  MembValues v;
  if (!membValues(CASENO, M, ITYPES, RVALS, WORDS, UNITS, LONG, v, LPU, IERR)) return;
  readEndFirst(v, LPU);
  conAtMidSpan(v, LPU);
  linAsMean(v, LPU);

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
    const RealView P1 = TCOORD.from(3 * static_cast<std::int64_t>(n1 - 1) + 1, 3);
    const RealView P2 = TCOORD.from(3 * static_cast<std::int64_t>(n2 - 1) + 1, 3);
    const double L = PTDIST(P1, P2);
    if (L < kTooShort) {
      for (int lun : {plat::console(), LPU})
        writeFmt(lun, R"("*** Too small length:" E11.3 " for element:" I8)", {L, IDS(k)});
      continue;
    }
    double g[3];
    membDirection(v, P1, P2, L, i <= BETA.size() ? BETA(i) : 0.0, g);
    unsigned clamped = 0;
    if (!membApply(v, g, L, disBase + 6 * static_cast<std::int64_t>(i - 1), n1, n2, conBase, DISLOA,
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
