// NODEMASS, AddmBeam and X_ElMass records.
#include "qex/qwrmas.h"

#include <algorithm>
#include <cstdint>

#include "qex/util.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// The node mass records, kept compiled.
FmtLayout kNodeMass(R"(" NODEMASS " I10 10X 1PE15.5)");
FmtLayout kNodeMass6(R"(" NODEMASS " I10 10X 1P3E15.5 / 30X 3E15.5)");

// A mass is written when it exceeds 1.0E-10 in single precision.
constexpr double kMassZero = static_cast<double>(1.0E-10F);
// Equal translational masses and negligible rotational ones give the
// one-value form.
constexpr double kSameMass = 1.0E-9;

// ORDER(1..N) = positions of IDS(1..N) in write order.
void sortIds(int N, IntView IDS, IntView ORDER) {
  if (N < 1) return;
  writeOrder(N, IDS, ORDER);
}

}  // namespace

void QWRMAS(int NNP, int NEL, IntView MNPEX, IntView MELEX, RealView TNMASS, RealView ADMA,
            int MXADPR, IntView ORDER, RealView X_ELMASS, int LPUQEX, int& ISTAT) {
  // Nodes in words 1..NNP of the order list, elements behind them.
  const IntView nodeOrder = ORDER.from(1, std::max(NNP, 0));
  const IntView elemOrder = ORDER.from(std::max(NNP, 0) + 1, std::max(NEL, 0));

  sortIds(NNP, MNPEX, nodeOrder);
  bool first = true;
  for (int k = 1; k <= NNP; ++k) {
    const int i = nodeOrder(k);
    if (i == 0) return routineError(LPUQEX, "QWRMAS", ISTAT);
    const RealView m = TNMASS.from(6 * static_cast<std::int64_t>(i - 1) + 1, 6);
    const double trans = m(1) + m(2) + m(3);
    const double rot = m(4) + m(5) + m(6);
    if (!(m(1) + m(2) + m(3) + m(4) + m(5) + m(6) > kMassZero)) continue;
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" "            Node ID                   " )"
                       R"("          M A S S                ")");
      first = false;
    }
    if (RELEQL(trans, 3.0 * m(1), kSameMass) && rot < kSameMass) {
      writeFmt(LPUQEX, kNodeMass, {MNPEX(i), m(1)});
    } else {
      writeFmt(LPUQEX, kNodeMass6,
               {MNPEX(i), m(1), m(2), m(3), m(4), m(5), m(6)});
    }
  }

  // Added masses: x, y, z of each element, every element type.
  sortIds(NEL, MELEX, elemOrder);
  const int nadd = std::clamp(MXADPR, 0, 3);
  first = true;
  for (int k = 1; k <= NEL; ++k) {
    const int i = elemOrder(k);
    if (i == 0) return routineError(LPUQEX, "QWRMAS", ISTAT);
    double a[3] = {0.0, 0.0, 0.0};
    const std::int64_t r = static_cast<std::int64_t>(MXADPR) * (i - 1);
    for (int d = 0; d < nadd; ++d) a[d] = ADMA(r + d + 1);
    if (!(a[0] + a[1] + a[2] > kMassZero)) continue;
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" "             Add Mass_X     Add Mass_Y" )"
                       R"("     Add Mass_Z      Elem_ID    ")");
      first = false;
    }
    writeFmt(LPUQEX, R"(" AddmBeam " 1P3E15.5 I10)", {a[0], a[1], a[2], MELEX(i)});
  }

  first = true;
  for (int k = 1; k <= NEL; ++k) {
    const int i = elemOrder(k);
    if (i == 0) return routineError(LPUQEX, "QWRMAS", ISTAT);
    const double x = X_ELMASS(i);
    if (!(x > kMassZero)) continue;
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" "              XtraMass        ListTyp " )"
                       R"("   Elem_ID    ")");
      first = false;
    }
    writeFmt(LPUQEX, R"(" X_ElMass " 1PE15.5 "       Elem  " I10)", {x, MELEX(i)});
  }
}

}  // namespace kelvorn
