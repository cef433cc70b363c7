// The load item lines.  Units are turned into metres and newtons here, when
// the values are stored, with the reader's units of the moment.
#include "staad/loaditem.h"

#include <cmath>
#include <cstdint>
#include <string_view>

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

std::string_view sv(std::span<char> s) { return {s.data(), s.size()}; }

// The first letter of item K, blank for a number or beyond the line.
char letter(IntView ITYPES, TextArray WORDS, int M, int K, int pos = 0) {
  if (K > M || ITYPES(K) != kStadWord) return ' ';
  return WORDS(K)[static_cast<std::size_t>(pos)];
}

// Value of item K, 0 beyond the line.
double value(RealView RVALS, int M, int K) { return K <= M ? RVALS(K) : 0.0; }

// X, Y, Z as components 1, 2, 3; 0 for any other letter.
int component(char c) { return c == 'X' ? 1 : c == 'Y' ? 2 : c == 'Z' ? 3 : 0; }

int find(int id, IntView IDS, int N, const IdIndex* INDEX) {
  return INDEX != nullptr ? INDEX->find(id) : LOCINT(id, IDS, N);
}

// Start of case C's block in an array of PERCASE words per case.
std::int64_t block(int C, std::int64_t perCase) { return perCase * (C - 1); }

void itemError(int LPU, std::string_view routine, std::string_view block) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A " ***")", {routine});
  writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: ")", {block});
}

void tooFew(int LPU, std::string_view routine, std::string_view block, int CASENO, int& IERR) {
  itemError(LPU, routine, block);
  writeFmt(LPU, R"("   Too Few Parameters for Load: " I10)", {CASENO});
  IERR -= 1;
}

void notFound(int LPU, std::string_view routine, std::string_view block, std::string_view what,
              int id, int CASENO, int& IERR) {
  itemError(LPU, routine, block);
  writeFmt(LPU, R"(A I10 / "   For Load Case              : " I10)", {what, id, CASENO});
  IERR -= 1;
}

}  // namespace

void Stad_NodeLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MNPEX, int NNP, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   RealView CONLOA, int LPU, int& IERR, const IdIndex* INDEX) {
  constexpr std::string_view kName = "Stad_NodeLoad";
  if (M < 2) return tooFew(LPU, kName, "JOINT LOAD", CASENO, IERR);
  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  constexpr std::string_view kDofs[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  const std::int64_t base = block(C, 6 * static_cast<std::int64_t>(NNP));
  for (int j = 1; 2 * j <= M; ++j) {
    if (ITYPES(2 * j - 1) != kStadWord) return;
    const std::string_view w = sv(WORDS(2 * j - 1)).substr(0, 2);
    int dof = 0;
    for (int d = 0; d < 6; ++d)
      if (w == kDofs[d]) dof = d + 1;
    if (dof == 0) return;
    double v = RVALS(2 * j) * FF;
    if (dof >= 4) v *= LF;
    for (int k = 1; k <= NIDS; ++k) {
      const int n = find(IDS(k), MNPEX, NNP, INDEX);
      if (n == 0) {
        return notFound(LPU, kName, "JOINT LOAD", "   Nonexistent Joint ID       : ", IDS(k),
                        CASENO, IERR);
      }
      CONLOA(base + 6 * static_cast<std::int64_t>(n - 1) + dof) += v;
    }
  }
}

void Stad_ElemLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView SURLOA, IntView MLOTYP, int LPU,
                   int& IERR, const IdIndex* INDEX) {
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
    p = RVALS(3) * FF / (LF * LF);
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
    for (int d = 0; d < 3; ++d) SURLOA(row + 1 + d) += v[d];
  }
}

void Stad_MembLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView DISLOA, int NNP, RealView CONLOA,
                   int LPU, int& IERR, const IdIndex* INDEX) {
  (void)MELECC, (void)ECC, (void)MELLOC, (void)ZLOC;
  constexpr std::string_view kName = "Stad_MembLoad";
  enum Kind { Uni, Lin, Tra, Con, Moment };
  const std::string_view kw = sv(WORDS(1)).substr(0, 3);
  const Kind kind = kw == "UNI"   ? Uni
                    : kw == "LIN" ? Lin
                    : kw == "TRA" ? Tra
                    : kw == "CON" ? Con
                                  : Moment;

  // The direction: a leading G (for UNI also P) puts the letter second.
  const char first = letter(ITYPES, WORDS, M, 2);
  const bool prefixed = first == 'G' || (kind == Uni && first == 'P');
  const int dir = component(prefixed ? letter(ITYPES, WORDS, M, 2, 1) : first);

  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  const int need = kind == Uni || kind == Con ? 3 : kind == Moment ? 0 : 4;
  if (M < need) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_MembLoad ***")");
    writeFmt(LPU, R"(/ / "   Error during read of *MEMBER LOAD*  input: ")");
    writeFmt(LPU, R"("   Too Few Parameters for Load: " I10)", {CASENO});
    IERR -= 1;
    return;
  }
  double w = 0.0, d1 = 0.0, d2 = -1.0, P = 0.0, d = -1.0;
  switch (kind) {
    case Uni:
      w = RVALS(3) * FF / LF;
      if (M >= 4) d1 = RVALS(4) * LF;
      if (M >= 5) d2 = RVALS(5) * LF;
      break;
    case Lin: {
      const double w1 = RVALS(3), w2 = RVALS(4), w3 = value(RVALS, M, 5);
      double mean = (w1 + w2) / 2.0;
      if (std::fabs(w3) >= kSmall && std::fabs(w1) + std::fabs(w2) < kSmall) mean = w3 / 2.0;
      w = mean * FF / LF;
      break;
    }
    case Tra:
      w = 0.5 * FF * (RVALS(3) + RVALS(4)) / LF;
      if (M >= 5) d1 = RVALS(5) * LF;
      if (M >= 6) d2 = RVALS(6) * LF;
      break;
    case Con:
      P = RVALS(3) * FF;
      if (M >= 4) d = RVALS(4) * LF;
      break;
    case Moment:
      break;
  }

  auto ldconvFailed = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_MembLoad ***")");
    IERR = -1;
  };
  const std::int64_t disBase = block(C, 6 * static_cast<std::int64_t>(NEL));
  const std::int64_t conBase = block(C, 6 * static_cast<std::int64_t>(NNP));
  for (int k = 1; k <= NIDS; ++k) {
    const int i = find(IDS(k), MELEX, NEL, INDEX);
    if (i == 0) {
      return notFound(LPU, kName, "MEMBER LOAD", "   Nonexistent Member ID      : ", IDS(k),
                      CASENO, IERR);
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
    double work[12], qend[6];
    int ierr = 0;
    if (kind == Uni || kind == Lin || kind == Tra) {
      if (dir == 0) return;  // no direction: the line stores nothing
      const double a = d1 >= 0.0 && d1 <= L ? d1 : 0.0;
      const double b = d2 >= kSmall && d2 <= L ? d2 : L;
      double xpos[2] = {a, b};
      double qval[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
      qval[dir - 1] = w;
      qval[dir + 2] = w;
      LDCONV(L, 2, RealView(xpos, 2), RealView(qval, 6), 1, RealView(work, 12), RealView(qend, 6),
             LPU, ierr);
      if (ierr != 0) return ldconvFailed();
      const std::int64_t row = disBase + 6 * static_cast<std::int64_t>(i - 1);
      for (int q = 1; q <= 6; ++q) DISLOA(row + q) += qend[q - 1];
    } else if (kind == Con) {
      // The patch only checks where the load stands: at most about 2.5 % of
      // the length beyond end 2.
      const double at = d < kSmall ? L / 2.0 : d;
      const double h = L / 20.0;
      double xpos[2] = {at - h / 2.0, at + h / 2.0};
      double qval[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
      qval[dir > 0 ? dir - 1 : 0] = P / h;
      qval[dir > 0 ? dir + 2 : 3] = P / h;
      LDCONV(L, 2, RealView(xpos, 2), RealView(qval, 6), 1, RealView(work, 12), RealView(qend, 6),
             LPU, ierr);
      if (ierr != 0) return ldconvFailed();
      if (dir == 0) continue;
      const double r = at / L;
      CONLOA(conBase + 6 * static_cast<std::int64_t>(n1 - 1) + dir) += (1.0 - r) * P;
      CONLOA(conBase + 6 * static_cast<std::int64_t>(n2 - 1) + dir) += r * P;
    }
  }
}

}  // namespace kelvorn
