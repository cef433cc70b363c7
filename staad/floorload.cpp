// The floor-load spread.  The hit list grows with the hits and the weights
// are sized by them; both go with the call, so the heap they took is there
// for the writer's buffers and the run touches no more of it than a box holds.
#include "staad/floorload.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "store/loadrows.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace {

// The routine's "*** ERROR IN" header.
void routineError(int LPU, std::string_view routine) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A " ***")", {routine});
}

}  // namespace

void STAD_FLWGT(int NNP, RealView TCOORD, int N, IntView HITS, RealView WEIGHTS, int LPU,
                int& STATUS) {
  (void)NNP, (void)TCOORD, (void)HITS, (void)LPU, (void)STATUS;
  for (int k = 1; k <= N; ++k) WEIGHTS(k) = 1.0 / N;
}

void STAD_FLDIST(const double BOX[6], double PRESSURE, int DIR, int NNP, RealView TCOORD,
                 RealView CONLOA, int PLANE, double& APPLIED, int LPU, int& STATUS) {
  std::vector<std::int32_t> hits;
  APPLIED = 0.0;

  int n = 0;
  double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
  for (int node = 1; node <= NNP; ++node) {
    const RealView p = TCOORD.from(3 * static_cast<std::int64_t>(node - 1) + 1, 3);
    bool inside = true;
    for (int c = 0; c < 3; ++c) inside = inside && BOX[c] <= p(c + 1) && p(c + 1) <= BOX[c + 3];
    if (!inside) continue;
    if (n == kFloorHitLimit) {
      routineError(LPU, "STAD_FLDIST");
      writeFmt(LPU, R"("   More nodes in a floor-load box than the limit of" I10)", {kFloorHitLimit});
      stadNameLine(LPU);
      STATUS = -1;
      return;
    }
    hits.push_back(node);
    ++n;
    for (int c = 0; c < 3; ++c) {
      lo[c] = n == 1 ? p(c + 1) : std::min(lo[c], p(c + 1));
      hi[c] = n == 1 ? p(c + 1) : std::max(hi[c], p(c + 1));
    }
  }
  writeFmt(plat::console(), R"(/ A I10)", {" nHit   :", n});
  if (n == 0) return;

  const int a = PLANE == 3 ? 1 : 0;  // the plane's two axes
  const int b = PLANE == 1 ? 1 : 2;
  const double area = (hi[a] - lo[a]) * (hi[b] - lo[b]);
  // The weights are written before they are read: not cleared.
  const auto weightBuf = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(n));
  const IntView HITS(hits.data(), n);
  const RealView WEIGHTS(weightBuf.get(), n);
  APPLIED = area * PRESSURE;
  STAD_FLWGT(NNP, TCOORD, n, HITS, WEIGHTS, LPU, STATUS);
  if (DIR < 1 || DIR > 3) return;
  // Checked in full before anything is added, so a load that is not
  // finite leaves the case as it was.
  auto word = [&](int k) { return 6 * static_cast<std::int64_t>(HITS(k) - 1) + DIR; };
  int ierr = 0;
  bool finite = stadFinite(APPLIED, "STAD_FLDIST", LPU, ierr);
  for (int k = 1; k <= n && finite; ++k)
    finite = stadFinite(CONLOA(word(k)) + APPLIED * WEIGHTS(k), "STAD_FLDIST", LPU, ierr);
  if (!finite) {
    APPLIED = 0.0;
    STATUS = -1;
    return;
  }
  for (int k = 1; k <= n; ++k) {
    CONLOA(word(k)) += APPLIED * WEIGHTS(k);
    loadRowWritten(&CONLOA(word(k)));
  }
}

void Stad_FloorLoad(int C, int CASENO, int NNP, const double XR[2], const double YR[2],
                    const double ZR[2], double PRESSURE, int DIR, RealView CONLOA, RealView TCOORD,
                    double& APPLIED, const StadUnits& UNITS, int LPU, int& IERR) {
  (void)CASENO;
  APPLIED = 0.0;
  double LF = 1.0, FF = 1.0, TF = 1.0;
  STAD_UNITFAC(UNITS, LF, FF, TF);
  // A range that is not given is infinite and stays so; a given bound or
  // the pressure must stay finite in metres and newtons.
  const double* ranges[3] = {XR, YR, ZR};
  double box[6];
  for (int c = 0; c < 3; ++c) {
    for (int e = 0; e < 2; ++e) {
      const double given = ranges[c][e];
      box[c + 3 * e] = given * LF;
      if (std::isfinite(given) && !stadFinite(box[c + 3 * e], "Stad_FloorLoad", LPU, IERR)) return;
    }
  }
  const double pressure = PRESSURE * FF / (LF * LF);
  if (!stadFinite(pressure, "Stad_FloorLoad", LPU, IERR)) return;
  const std::int64_t rows = 6 * static_cast<std::int64_t>(NNP);
  // The area is taken in the plane across the load direction.
  const int plane = DIR == 1 ? 3 : DIR == 3 ? 1 : 2;
  int status = 0;
  STAD_FLDIST(box, pressure, DIR, NNP, TCOORD, CONLOA.from(rows * (C - 1) + 1, rows), plane,
              APPLIED, LPU, status);
  if (status != 0) {
    routineError(LPU, "Stad_FloorLoad");
    IERR = -1;
  }
}

}  // namespace kelvorn
