// Vector, connectivity and tolerance routines.
#include "support/vec.h"

#include <cmath>
#include <cstdint>

#include "support/format.h"

namespace kelvorn {
namespace {

// The number of elements of an M x N matrix; 0 when either is below 1.
std::int64_t count(int M, int N) {
  // The product is formed in 64 bits, so 50000 x 50000 gives 2500000000 words instead of
  // overflowing int.
  return (M < 1 || N < 1) ? 0 : static_cast<std::int64_t>(M) * N;
}

// The unit a connectivity routine writes to: the magnitude of LUN (its sign
// is the routine's switch).  A magnitude beyond int is no unit.
int unitOf(int LUN) {
  // A LUN of -6 writes to unit 6, as does 6; only the sign tells the connectivity routines whether
  // to check.
  if (LUN >= 0) return LUN;
  return LUN == INT32_MIN ? 0 : -LUN;
}

// Moves the rows with ISKIP(i) = 0 of a table of N rows of L words to the
// front and clears the rest (integer or real table alike).
template <typename View>
void compactRows(View A, int L, int N, IntView ISKIP, int& NKEEP) {
  if (L < 1) return;
  std::int64_t c = 0;
  for (int i = 1; i <= N; ++i) {
    if (ISKIP(i) != 0) continue;
    ++c;
    // Row c lies at or before row i, so the copy forward is safe in place.
    for (int w = 1; w <= L; ++w) A((c - 1) * L + w) = A(static_cast<std::int64_t>(i - 1) * L + w);
  }
  // Example: L = 3, N = 4, rows 2 and 4 skipped: rows 1 and 3 become rows 1 and 2 (c = 2), and
  // words 7..12 are set to 0.
  for (std::int64_t w = c * L + 1; w <= count(L, N); ++w) A(w) = 0;
  NKEEP = static_cast<int>(c);
}

}  // namespace

void ICOPY(IntView SRC, IntView DST, int N) {
  for (int i = 1; i <= N; ++i) DST(i) = SRC(i);
}

// Any ISIGN of 0 or above copies without negation.
void RCOPY(RealView SRC, RealView DST, int M, int N, int ISIGN) {
  std::int64_t n = count(M, N);
  if (ISIGN < 0) {
    for (std::int64_t i = 1; i <= n; ++i) DST(i) = -SRC(i);
  } else {
    for (std::int64_t i = 1; i <= n; ++i) DST(i) = SRC(i);
  }
}

void RAXPY(RealView X, RealView Y, RealView Z, int M, int N, double A) {
  std::int64_t n = count(M, N);
  for (std::int64_t i = 1; i <= n; ++i) Z(i) = A * Y(i) + X(i);
}

void ISET(IntView IX, int M, int N, int IVAL) {
  std::int64_t n = count(M, N);
  for (std::int64_t i = 1; i <= n; ++i) IX(i) = IVAL;
}

void RSET(RealView X, int M, int N, double VAL) {
  std::int64_t n = count(M, N);
  for (std::int64_t i = 1; i <= n; ++i) X(i) = VAL;
}

void RSCALE(RealView X, RealView Y, int M, int N, double A) {
  std::int64_t n = count(M, N);
  for (std::int64_t i = 1; i <= n; ++i) Y(i) = A * X(i);
}

int NZERO(IntView IARR, int N) {
  int z = 0;
  // The comparison adds 1 for each zero word.
  for (int i = 1; i <= N; ++i) z += IARR(i) == 0;
  return z;
}

void VECTRA(RealView A, RealView V, RealView W, int M, int N, int ISUB, int MODE, int LUN,
            int& IERR) {
  // ISUB + N - 1 is summed in 64 bits; with M = 10 and N = 3, ISUB = 8 ends at word 10 and passes,
  // while ISUB = 9 ends at 11 and fails.
  if (M < 1 || N < 1 || ISUB < 1 || static_cast<std::int64_t>(ISUB) + N - 1 > M) {
    IERR = -1;
    if (LUN > 0) {
      writeFmt(LUN,
               R"(/ / / " *** ERROR RETURN FROM  V E K  LIBRARY ROUTINE VECTRA" / / )"
               R"(5X "ILLEGAL MATRIX DIMENSION(S) :  M, N  =" 2I8 / )"
               R"(5X "AND/OR SUBMATRIX POSITION            =" I8)",
               {M, N, ISUB});
    }
    return;
  }
  IERR = 0;
  // Any other MODE returns with IERR = 0 and V unchanged.
  if (MODE != 1 && MODE != 2) return;
  RealView v = V.from(ISUB, N);
  for (int i = 1; i <= N; ++i) {
    double s = 0.0;
    for (int j = 1; j <= N; ++j) {
      // A(i, j) at i + N(j-1); the transpose reads A(j, i).
      std::int64_t a = MODE == 1 ? i + static_cast<std::int64_t>(N) * (j - 1)
                                 : j + static_cast<std::int64_t>(N) * (i - 1);
      s += A(a) * v(j);
    }
    // The results gather in W first, because each new component reads every old one; writing into
    // v at once would feed updated values into later rows.
    W(i) = s;
  }
  for (int i = 1; i <= N; ++i) v(i) = W(i);
}

int GTMXNP(IntView MNPC, IntView MPMNPC, int NEL, int NNP, IntView MNELNP, int LUN) {
  int unit = unitOf(LUN);
  for (int n = 1; n <= NNP; ++n) MNELNP(n) = 0;
  for (int j = 1; j <= NEL; ++j) {
    // Element j's nodes are MNPC(MPMNPC(j)..MPMNPC(j+1)-1), so MPMNPC needs NEL+1 entries.
    for (int p = MPMNPC(j); p < MPMNPC(j + 1); ++p) {
      int n = MNPC(p);
      if (n < 1 || n > NNP) {
        writeFmt(unit, R"(/ 2X "*** ERROR IN GTMXNP ***")");
        writeFmt(unit, R"(/ / "   Element " I10 " connected to illegal node: " I10)", {j, n});
        // The return comes at the first illegal node, and MNELNP keeps the partial counts made so
        // far.
        return 0;
      }
      MNELNP(n) += 1;
    }
  }
  // A negative LUN skips this check, but an illegal node is still reported to |LUN|.
  if (LUN >= 0) {
    bool lonely = false;
    for (int n = 1; n <= NNP; ++n) {
      if (MNELNP(n) == 0) {
        writeFmt(unit, R"(/ / "   No elements connected to node: " I10)", {n});
        lonely = true;
      }
    }
    // Every node without an element is reported before the 0 is returned.
    if (lonely) return 0;
  }
  int mx = 0;
  // With NNP < 1 the result is 0.
  for (int n = 1; n <= NNP; ++n) mx = MNELNP(n) > mx ? MNELNP(n) : mx;
  return mx;
}

void MKELNP(IntView MNPC, IntView MPMNPC, int NEL, int NNP, int MXELNP, IntView MNELNP,
            IntView MELNP, IntView MELEX, IntView MNPEX, int LUN, int& IERR) {
  int unit = unitOf(LUN);
  for (int n = 1; n <= NNP; ++n) MNELNP(n) = 0;
  std::int64_t words = count(MXELNP, NNP);
  for (std::int64_t w = 1; w <= words; ++w) MELNP(w) = 0;
  for (int j = 1; j <= NEL; ++j) {
    for (int p = MPMNPC(j); p < MPMNPC(j + 1); ++p) {
      int n = MNPC(p);
      if (n < 1 || n > NNP) {
        writeFmt(unit, R"(/ 2X "*** ERROR IN MKELNP ***")");
        writeFmt(unit, R"(/ / "   Element " I10 " connected to illegal node: " I10)", {MELEX(j), n});
        IERR = -1;
        return;
      }
      // Slot k is taken in ascending j, so each node's list is ordered by element.
      int k = MNELNP(n) + 1;
      if (k > MXELNP) {
        writeFmt(unit, R"(/ 2X "*** ERROR IN MKELNP ***")");
        writeFmt(unit,
                 R"(/ / "   Number of elements pr. node exceeds limit  " / )"
                 R"("   Limit                      " I10 / )"
                 R"("   Calculated number of elem. " I10 / )"
                 R"("   Node causing the error     " I10)",
                 {MXELNP, k, MNPEX(n)});
        IERR = -1;
        return;
      }
      MNELNP(n) = k;
      // Example: MXELNP = 4, node 3, second element: word 2*4 + 2 = 10.
      MELNP(static_cast<std::int64_t>(n - 1) * MXELNP + k) = j;
    }
  }
  // This needs LUN > 0, where GTMXNP checks at LUN >= 0. IERR is only changed on error, so each
  // node without an element lowers the value the caller passed in.
  if (LUN > 0) {
    for (int n = 1; n <= NNP; ++n) {
      if (MNELNP(n) == 0) {
        writeFmt(unit, R"(/ / "   No elements connected to node: " I10)", {MNPEX(n)});
        IERR -= 1;
      }
    }
  }
}

void CMPRWI(IntView A, int L, int N, IntView ISKIP, int& NKEEP) {
  compactRows(A, L, N, ISKIP, NKEEP);
}

void CMPRWR(RealView A, int L, int N, IntView ISKIP, int& NKEEP) {
  compactRows(A, L, N, ISKIP, NKEEP);
}

int RELEQ(double X, double Y, double TOL) {
  // Two exact zeros are equal even when TOL <= 0 makes the interval below empty.
  if (X == 0.0 && Y == 0.0) return 1;
  double x = std::fabs(X) < 1e-99 ? 0.0 : X;
  double y = std::fabs(Y) < 1e-99 ? 0.0 : Y;
  double r;
  if (x != 0.0) {
    // Opposite signs give a negative ratio: X = 2, Y = -2 gives r = -1, which is equal only when
    // TOL > 2.
    r = y / x;
  } else if (y != 0.0) {
    // Here x is 0, so r = 0: X = 0, Y = 1e-5, TOL = 0.01 gives 0, since 0 is not within (0.99,
    // 1.01).
    r = x / y;
  } else {
    r = 1.0;
  }
  // The bounds are strict: X = 100, Y = 101, TOL = 0.01 gives r = 1.01, so the result is 0.
  return (1.0 - TOL < r && r < 1.0 + TOL) ? 1 : 0;
}

bool RELEQL(double X, double Y, double TOL) { return RELEQ(X, Y, TOL) == 1; }

int ALLEQL(RealView X, RealView Y, int N, double TOL) {
  if (N < 0) return 0;
  int all = 1;
  for (int i = 1; i <= N; ++i) {
    // The loop goes on after a mismatch, so every pair up to N is compared.
    if (RELEQ(X(i), Y(i), TOL) == 0) all = 0;
  }
  return all;
}

}  // namespace kelvorn
