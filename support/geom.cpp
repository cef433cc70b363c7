// Member geometry and load conversion.  The load integrals use 0.4, 0.2,
// 1/3 and 2/3 as the doubles nearest to their single-precision values, and
// the load records carry that rounding: a uniform load converted for its end
// moments comes back about one part in a million off.
#include "support/geom.h"

#include <cmath>

#include "support/format.h"

namespace kelvorn {
namespace {

// Single-precision constants as doubles.
constexpr double kC4 = 0.4000000059604645;     // 0.4
constexpr double kC2 = 0.20000000298023224;    // 0.2
constexpr double kC3 = 0.3333333432674408;     // 1/3
constexpr double kC6 = 0.6666666865348816;     // 2/3
constexpr double kXiMin = -0.05000000074505806;  // -0.05
constexpr double kXiMax = 1.0500000007450581;    // 1.05
constexpr double kMinSpan = 9.999999747378752e-6;  // 1e-5

double norm3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

void divisionByZero(int LUN, double divid) {
  writeFmt(LUN, R"(/ 10X "**** ERROR IN NODTRA ****" / 10X "Division by zero  ; DIVID = " F12.6 /)",
           {divid});
}

}  // namespace

double PTDIST(RealView P1, RealView P2) {
  double dx = P2(1) - P1(1);
  double dy = P2(2) - P1(2);
  double dz = P2(3) - P1(3);
  return norm3(dx, dy, dz);
}

void NODTRA(RealView X1, RealView X2, RealView X3, RealView T, int /*IPRINT*/, int LUN, int& IERR) {
  IERR = 0;
  // Row i of T is T(i, 1..3), at positions i, i + 3, i + 6.
  double d[3] = {X2(1) - X1(1), X2(2) - X1(2), X2(3) - X1(3)};
  double L = norm3(d[0], d[1], d[2]);
  if (L <= 0) {
    divisionByZero(LUN, L);
    IERR = -1;
    return;
  }
  double e1[3] = {d[0] / L, d[1] / L, d[2] / L};
  // Each component of the unit member axis goes to row 1 of T, at positions 1, 4 and 7.
  for (int k = 0; k < 3; ++k) T(1 + 3 * k) = e1[k];

  double w[3] = {X3(1) - X1(1), X3(2) - X1(2), X3(3) - X1(3)};
  // p is w × e1, normal to the plane of the three points, so e2 is that plane's unit normal.
  double p[3] = {w[1] * e1[2] - w[2] * e1[1], w[2] * e1[0] - w[0] * e1[2],
                 w[0] * e1[1] - w[1] * e1[0]};
  double W = norm3(p[0], p[1], p[2]);
  // W is zero only when X3 lies exactly on the member's line. Row 1 of T is then already written
  // and stays.
  if (W <= 0) {
    divisionByZero(LUN, W);
    IERR = -1;
    return;
  }
  double e2[3] = {p[0] / W, p[1] / W, p[2] / W};
  for (int k = 0; k < 3; ++k) T(2 + 3 * k) = e2[k];

  // q is e1 × e2 = w − (w·e1)e1, the part of w across the member, so local z points toward X3.
  double q[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                 e1[0] * e2[1] - e1[1] * e2[0]};
  double B = norm3(q[0], q[1], q[2]);
  // B is 1 up to rounding, since e1 and e2 are orthogonal unit vectors; dividing by it
  // renormalises row 3.
  for (int k = 0; k < 3; ++k) T(3 + 3 * k) = q[k] / B;
}

void LDCONV(double ELLEN, int NPT, RealView XPOS, RealView QVAL, int MODE, RealView WORK,
            RealView QEND, int LUN, int& IERR) {
  if (ELLEN <= 0) {
    writeFmt(LUN, R"(/ 2X "*** ERROR IN LDCONV ***")");
    writeFmt(LUN, R"(/ / "   Illegal beam length: " E12.5)", {ELLEN});
    IERR -= 1;
    return;
  }
  // Every point is checked before anything is computed, so an error leaves WORK and QEND
  // untouched.
  for (int p = 1; p <= NPT; ++p) {
    double xi = XPOS(p) / ELLEN;
    if (xi < kXiMin || xi > kXiMax) {
      writeFmt(LUN, R"(/ 2X "*** ERROR IN LDCONV ***")");
      writeFmt(LUN,
               R"(/ / "   Distance from beam_end to load       " / )"
               R"("   is greater than the beam_length      " / )"
               R"("   or negative !!!                      " / / )"
               R"("   Beam length            :  " E12.5 / )"
               R"("   Distance from beam end :  " E12.5)",
               {ELLEN, XPOS(p)});
      IERR -= 1;
      return;
    }
  }

  // Integrals over [0, x] of q(xi) = c + u*xi times the four beam shape
  // functions, in the factored forms whose rounding the results carry.
  auto F1 = [](double x, double c, double u) {
    // F1 and F2 weight q by 1−3x²+2x³ and 3x²−2x³. F3 and F4 weight it by the rotation shapes
    // x−2x²+x³ and x³−x².
    return x * (u * x * (0.5 + x * x * (kC4 * x - 0.75)) + c * (1 + x * x * (0.5 * x - 1)));
  };
  auto F2 = [](double x, double c, double u) {
    return c * (x * x * x) * (1 - 0.5 * x) + u * ((x * x) * (x * x)) * (0.75 - kC4 * x);
  };
  auto F3 = [](double x, double c, double u) {
    return x * x * (u * x * (kC3 + x * (kC2 * x - 0.5)) + c * (0.5 + x * (0.25 * x - kC6)));
  };
  auto F4 = [](double x, double c, double u) {
    return c * (x * x * x) * (kC3 - 0.25 * x) + u * ((x * x) * (x * x)) * (0.25 - kC2 * x);
  };

  for (int k = 1; k <= 3; ++k) {
    double G1 = 0, G2 = 0, G3 = 0, G4 = 0;
    // There are NPT−1 segments, one between each pair of neighbouring points. With NPT below 2 all
    // integrals and QEND are zero.
    for (int s = 1; s < NPT; ++s) {
      double a = XPOS(s) / ELLEN;
      double b = XPOS(s + 1) / ELLEN;
      double qa = QVAL(k + 3 * (s - 1));
      double qb = QVAL(k + 3 * s);
      // Two points closer than kMinSpan of the length give slope 0. A jump in the load then costs
      // nothing, because that segment's integrals cancel.
      double u = std::fabs(b - a) > kMinSpan ? (qb - qa) / (b - a) : 0.0;
      double c = qa - a * u;
      G1 += F1(b, c, u) - F1(a, c, u);
      G2 += F2(b, c, u) - F2(a, c, u);
      G3 += F3(b, c, u) - F3(a, c, u);
      G4 += F4(b, c, u) - F4(a, c, u);
    }
    // WORK holds G1 for k = 1..3, G3 for 4..6, G2 for 7..9 and G4 for 10..12.
    WORK(k) = G1;
    WORK(k + 3) = G3;
    WORK(k + 6) = G2;
    WORK(k + 9) = G4;
    if (MODE == 2) {
      // This inverts the end-moment integrals of a linear load. For a uniform load of 1, G3 and G4
      // are both about 1/12, so QEND = 12(3/12 − 2/12) ≈ 1.
      QEND(k) = 12 * (3 * G3 - 2 * G4);
      QEND(k + 3) = 12 * (3 * G4 - 2 * G3);
    } else {
      // This inverts the end-force integrals of a linear load. For a uniform load of 1, G1 = G2 =
      // 0.5, so QEND = 0.5(3.5 − 1.5) = 1 at both ends.
      QEND(k) = 0.5 * (7 * G1 - 3 * G2);
      QEND(k + 3) = 0.5 * (7 * G2 - 3 * G1);
    }
  }
}

}  // namespace kelvorn
