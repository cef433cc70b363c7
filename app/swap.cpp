// The Y/Z swap.  Rows are independent, so both triples of a row are
// exchanged in the same pass: one pass over each array, with the same
// result as one pass per triple.
#include "app/swap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "store/ar.h"
#include "store/dms.h"
#include "store/loadrows.h"
#include "store/model.h"
#include "store/str.h"
#include "support/format.h"

namespace kelvorn {

namespace {

template <typename T, typename S>
void swapRows(OneBasedView<T> A, int LD, int N, int NBLK, int I1, int I2, int NX, S plus, S minus) {
  if (LD < 1 || N < 1 || NBLK < 1) return;
  const int nx = NX > 0 && NX < LD ? NX : LD;
  const int p = std::abs(I1);
  const int q = std::abs(I2);
  if (I1 == 0 || I2 == 0 || p > nx || q > nx) return;
  const bool second = nx > 5;
  if (second && (p + 3 > nx || q + 3 > nx)) return;
  const S s1 = I1 > 0 ? plus : minus;
  const S s2 = I2 > 0 ? plus : minus;
  const std::int64_t rows = static_cast<std::int64_t>(N) * NBLK;
  OneBasedView<T> all = A.from(1, rows * LD);
  for (std::int64_t r = 0; r < rows; ++r) {
    OneBasedView<T> row = all.from(r * LD + 1, LD);
    T t = row(p);
    row(p) = static_cast<T>(s1 * row(q));
    row(q) = static_cast<T>(s2 * t);
    if (second) {
      t = row(p + 3);
      row(p + 3) = static_cast<T>(s1 * row(q + 3));
      row(q + 3) = static_cast<T>(s2 * t);
    }
  }
}

}  // namespace

void ISWAP(IntView A, int LD, int N, int NBLK, int I1, int I2, int NX) {
  swapRows(A, LD, N, NBLK, I1, I2, NX, std::int64_t{1}, std::int64_t{-1});
}

void RSWAP(RealView A, int LD, int N, int NBLK, int I1, int I2, int NX) {
  swapRows(A, LD, N, NBLK, I1, I2, NX, 1.0, -1.0);
}

namespace {

// The array NAME of at least WORDS elements from the element pointer P
// (the booked length is checked, so nothing is turned past its end).
template <typename T>
OneBasedView<T> rows(OneBasedView<T> V, IntView IW, std::string_view NAME, int P,
                     std::int64_t WORDS, int LPU, int& IERR) {
  if (P < 1) return {};
  const std::int64_t len = DMSINQ(IW, NAME, 1);
  if (len < WORDS || P - 1 + WORDS > V.size()) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN swapLookup" / "   Array shorter than its counts: " A I12 I12)",
             {NAME, static_cast<long long>(len), static_cast<long long>(WORDS)});
    IERR -= 1;
    return {};
  }
  return V.from(P, WORDS);
}

}  // namespace

namespace {
void lookup(IntView IW, RealView RW, int LPU, int& IERR, SwapArrays& S);
}  // namespace

void swapLookup(IntView IW, RealView RW, int LPU, int& IERR, SwapArrays& S) {
  S = SwapArrays{};
  const int ierr0 = IERR;
  lookup(IW, RW, LPU, IERR, S);
  if (IERR != ierr0) S = SwapArrays{};  // nothing to turn after a failure
}

namespace {

void lookup(IntView IW, RealView RW, int LPU, int& IERR, SwapArrays& S) {
  const IntView rec = modelControl(IW, LPU, IERR);
  const int pNBOUN = ARGTIP(IW, arr::NBOUN, LPU, IERR);
  const int pECC = ARGTIP(IW, arr::ECC, LPU, IERR);
  const int pTCOORD = ARGTIP(IW, arr::TCOORD, LPU, IERR);
  const int pZLOC = ARGTIP(IW, arr::ZLOC, LPU, IERR);
  const int pCONLOA = ARGTIP(IW, arr::CONLOA, LPU, IERR);
  const int pDISLOA = ARGTIP(IW, arr::DISLOA, LPU, IERR);
  const int pSURLOA = ARGTIP(IW, arr::SURLOA, LPU, IERR);
  const int pVOLMLO = ARGTIP(IW, arr::VOLMLO, LPU, IERR);
  if (rec.size() == 0) return;
  S.NNP = GTSTRU(rec, ctl::NNP, LPU, IERR);
  S.NEL = GTSTRU(rec, ctl::NEL, LPU, IERR);
  S.NLDCS = GTSTRU(rec, ctl::NLDCS, LPU, IERR);
  S.NECC = GTSTRU(rec, ctl::NECC, LPU, IERR);
  S.NLC = GTSTRU(rec, ctl::NLC, LPU, IERR);
  if (IERR != 0) return;
  auto n = [](int a, int b = 1, int c = 1) {
    return std::max<std::int64_t>(0, a) * std::max<std::int64_t>(0, b) * std::max<std::int64_t>(0, c);
  };
  S.NBOUN = rows(IW, IW, arr::NBOUN, pNBOUN, n(6, S.NNP), LPU, IERR);
  S.TCOORD = rows(RW, IW, arr::TCOORD, pTCOORD, n(3, S.NNP), LPU, IERR);
  S.ECC = rows(RW, IW, arr::ECC, pECC, n(9, S.NECC), LPU, IERR);
  S.ZLOC = rows(RW, IW, arr::ZLOC, pZLOC, n(3, S.NLC), LPU, IERR);
  S.CONLOA = rows(RW, IW, arr::CONLOA, pCONLOA, n(6, S.NNP, S.NLDCS), LPU, IERR);
  S.DISLOA = rows(RW, IW, arr::DISLOA, pDISLOA, n(6, S.NEL, S.NLDCS), LPU, IERR);
  S.SURLOA = rows(RW, IW, arr::SURLOA, pSURLOA, n(6, S.NEL, S.NLDCS), LPU, IERR);
  S.VOLMLO = rows(RW, IW, arr::VOLMLO, pVOLMLO, n(3, S.NLDCS), LPU, IERR);
}

}  // namespace

namespace {

// The load array A of NBLK cases of N rows: every row, or for each case the
// rows from the first to the last the load reader wrote.
void swapLoads(RealView A, int N, int NBLK, SwapLoadRows ROWS) {
  if (ROWS == SwapLoadRows::Every || A.size() == 0 || N < 1) {
    RSWAP(A, 6, N, NBLK, -2, 3);
    return;
  }
  for (int c = 1; c <= NBLK; ++c) {
    const auto [first, last] = loadRows(A, N, c);
    if (first > last) continue;
    const std::int64_t at = 6 * (static_cast<std::int64_t>(N) * (c - 1) + (first - 1));
    RSWAP(A.from(at + 1, 6 * static_cast<std::int64_t>(last - first + 1)), 6, last - first + 1, 1, -2, 3);
  }
}

}  // namespace

void swapApply(const SwapArrays& S, SwapLoadRows ROWS) {
  ISWAP(S.NBOUN, 6, S.NNP, 1, 2, 3);
  RSWAP(S.TCOORD, 3, S.NNP, 1, -2, 3);
  RSWAP(S.ECC, 9, S.NECC, 1, -2, 3, 3);
  RSWAP(S.ZLOC, 3, S.NLC, 1, -2, 3);
  swapLoads(S.CONLOA, S.NNP, S.NLDCS, ROWS);
  swapLoads(S.DISLOA, S.NEL, S.NLDCS, ROWS);
  swapLoads(S.SURLOA, S.NEL, S.NLDCS, ROWS);
  RSWAP(S.VOLMLO, 3, S.NLDCS, 1, -2, 3);
}

}  // namespace kelvorn
