// Shared routines of the QEX writer: write order, list counting and
// replacing, zero eccentricities, blank squeezing and text appending.
#include "qex/util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "support/basics.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// Within a block of ORDER sorted so that equal IDs stand together, ordered
// by position, the last (largest) position of each run of equal IDs takes
// the run's first slot and the other slots of the run become 0.
void keepLastOfEqual(IntView IDS, IntView block) {
  const std::int64_t n = block.size();
  std::int64_t s = 1;
  while (s <= n) {
    std::int64_t e = s + 1;
    while (e <= n && IDS(block(e)) == IDS(block(s))) ++e;
    block(s) = block(e - 1);
    for (std::int64_t k = s + 1; k < e; ++k) block(k) = 0;
    s = e;
  }
}

}  // namespace

// The rank of an ID is defined by counts over the whole list (1 + the number
// of smaller positive IDs; for a negative ID, N - NNEG + 1 + the number of
// negative IDs closer to 0).  Sorting the positions gives the same slots in
// n log n: the positives fill the front block, the negatives the block that
// starts at N - NNEG + 1.
void IDSORT(int N, int NNEG, IntView IDS, IntView ORDER) {
  if (N <= 0) return;
  const IntView ord = ORDER.from(1, N);
  int npos = 0;
  int back = N + 1;  // the negative positions fill ORDER from the end
  for (int i = 1; i <= N; ++i) {
    if (IDS(i) > 0) {
      ord(++npos) = i;
    } else if (IDS(i) < 0) {
      ord(--back) = i;
    }
  }
  for (int k = npos + 1; k < back; ++k) ord(k) = 0;
  const int nneg = N + 1 - back;
  const IntView positives = ord.from(1, npos);
  const IntView negatives = ord.from(back, nneg);

  const std::span<std::int32_t> pos = positives.span(), neg = negatives.span();
  // Both orders are total (ties go by position), so a block that is already
  // in order (IDs written ascending, as most files have them) is its own
  // sorted form: the check costs one pass, the sort n log n.
  const auto ascending = [&](std::int32_t a, std::int32_t b) {
    return IDS(a) != IDS(b) ? IDS(a) < IDS(b) : a < b;
  };
  const auto descending = [&](std::int32_t a, std::int32_t b) {
    return IDS(a) != IDS(b) ? IDS(a) > IDS(b) : a < b;
  };
  // A block of strictly ascending (descending) IDs is in order and has no
  // equal IDs to fold: one pass settles both.
  const auto strictly = [&](std::span<const std::int32_t> b, bool up) {
    for (std::size_t k = 1; k < b.size(); ++k) {
      const std::int32_t a = IDS(b[k - 1]), c = IDS(b[k]);
      if (up ? a >= c : a <= c) return false;
    }
    return true;
  };
  if (!strictly(pos, true)) {
    if (!std::is_sorted(pos.begin(), pos.end(), ascending)) std::sort(pos.begin(), pos.end(), ascending);
    keepLastOfEqual(IDS, positives);
  }
  if (!strictly(neg, false)) {
    if (!std::is_sorted(neg.begin(), neg.end(), descending)) std::sort(neg.begin(), neg.end(), descending);
    keepLastOfEqual(IDS, negatives);
  }

  // A caller whose NNEG is not the true count of negative IDs moves the
  // negative block: slots that fall outside 1..N are dropped, and where a
  // moved slot meets an occupied one the later position wins, as it does
  // among equal IDs.
  const int shift = nneg - NNEG;
  if (shift > 0) {
    for (int k = N; k >= back; --k) {
      const std::int32_t v = ord(k);
      ord(k) = 0;
      if (static_cast<std::int64_t>(k) + shift <= N && v != 0) ord(k + shift) = v;
    }
  } else if (shift < 0) {
    for (int k = back; k <= N; ++k) {
      const std::int32_t v = ord(k);
      ord(k) = 0;
      const std::int64_t t = static_cast<std::int64_t>(k) + shift;
      if (t >= 1 && v != 0) ord(t) = std::max(ord(t), v);
    }
  }
}

void writeOrder(int N, IntView IDS, IntView ORDER) {
  if (N <= 0) return;
  ISET(ORDER, 1, N, 0);
  IDSORT(N, ICNTLT(0, IDS, N), IDS, ORDER);
}

int ICNTLT(int ITHR, IntView IA, int N) {
  int count = 0;
  for (int i = 1; i <= N; ++i) {
    if (IA(i) < ITHR) ++count;
  }
  return count;
}

void IREPL(IntView IA, int N, int IOLD, int INEW) {
  for (int i = 1; i <= N; ++i) {
    if (IA(i) == IOLD) IA(i) = INEW;
  }
}

// One pass over the references instead of one replacement pass per zero
// eccentricity: the same result without the product of the two counts.
void ECCZRO(RealView ECC, int LD, int NECC, IntView MELECC, int NWMNPC) {
  for (int j = 1; j <= NWMNPC; ++j) {
    const int i = MELECC(j);
    if (i < 1 || i > NECC) continue;
    const std::int64_t row = static_cast<std::int64_t>(i - 1) * LD;
    const double sum = std::fabs(ECC(row + 1)) + std::fabs(ECC(row + 2)) + std::fabs(ECC(row + 3));
    if (sum < 1e-10) MELECC(j) = 0;
  }
}

// In place: the squeezed text is never longer than the original, so the
// write position never passes the read position.
void SQZBLK(IntView IA, int N) {
  constexpr int kBlank = 32;
  int w = 0;
  bool afterBlank = false;
  for (int r = 1; r <= N; ++r) {
    const int c = IA(r);
    if (c == kBlank && afterBlank) continue;
    IA(++w) = c;
    afterBlank = (c == kBlank);
  }
  for (int k = w + 1; k <= N; ++k) IA(k) = kBlank;
}

void routineError(int LUN, std::string_view ROUTINE, int& ISTAT) {
  writeFmt(LUN, R"(/ 2X "*** ERROR IN " A " ***")", {ROUTINE});
  ISTAT = -1;
}

void STRAPP(std::span<char> BUF, std::string_view S) {
  const std::string_view text(BUF.data(), BUF.size());
  const int first = IFNBLK(text);
  std::size_t len = 0;
  if (first > 0) {
    len = static_cast<std::size_t>(LENTRM(text) - first + 1);
    std::copy_n(BUF.begin() + (first - 1), len, BUF.begin());  // moves toward the front
  }
  const std::size_t n = std::min(S.size(), BUF.size() - len);
  std::copy_n(S.begin(), n, BUF.begin() + static_cast<std::ptrdiff_t>(len));
  std::fill(BUF.begin() + static_cast<std::ptrdiff_t>(len + n), BUF.end(), ' ');
}

}  // namespace kelvorn
