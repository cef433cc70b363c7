// Load records.  The cases' write order comes from one ranking of the case
// numbers per section, and the nodes' and elements' from one IDSORT per
// section, whatever the number of cases.
#include "qex/qwrloa.h"

#include <cmath>
#include <cassert>
#include <cstdint>
#include <vector>

#include "qex/util.h"
#include "store/loadrows.h"
#include "support/chars.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// Relative tolerance for comparing the two ends of a beam load, passed through float to match the
// header's 0.001 in single precision.
constexpr double kEndTolerance = static_cast<double>(0.001F);

// The section headers: "'" alone, then "'" and the column titles.
constexpr const char* kHeadNodeLoad =
    R"("'" / "'" "            Load Case  Node ID   " "     L O A D   I N T E N S I T Y ")";
constexpr const char* kHeadBeamLoad =
    R"("'" / "'" "            Load Case  Elem ID   " "     L O A D   I N T E N S I T Y ")";
constexpr const char* kHeadShell =
    R"("'" / "'" "            Load Case  Elem ID   " " Press1      Press2      Press3      Press4")";
// This header has three lines instead of two, and it is written only before the first
// constant-pressure record, not when the shell section starts.
constexpr const char* kHeadShelPres =
    R"("'" / "'" / "'" "            Load Case   Type      Press  " "   ListTyp     Elem ... ")";
constexpr const char* kHeadGravity =
    R"("'" / "'" "            Load Case  " " Acc_X       Acc_Y       Acc_Z          ")";

// The load records, kept compiled.
FmtLayout kNodeLoad(R"(" NODELOAD " 2I10 1P3E15.5)");
// The second line starts at column 31: " NODELOAD " is 10 characters and 2I10 adds 20, so 30X puts
// the moments under the forces.
FmtLayout kNodeLoad2(R"(" NODELOAD " 2I10 1P3E15.5 / 30X 3E15.5)");
FmtLayout kBeamLoad(R"(" BEAMLOAD " 2I10 1P3E15.5)");
FmtLayout kBeamLoad2(R"(" BEAMLOAD " 2I10 1P3E15.5 / 30X 3E15.5)");

// The internal case of each rank, from one ranking of MEXLOA.
std::vector<std::int32_t> caseOrder(IntView MEXLOA, int NLDCS) {
  std::vector<std::int32_t> pos(static_cast<std::size_t>(NLDCS > 0 ? NLDCS : 0), 0);
  if (NLDCS > 0) kthPositions(MEXLOA, NLDCS, IntView(pos.data(), NLDCS));
  return pos;
}

// The internal case of rank K, or 0 after the lines that skip it.
int caseOfRank(const std::vector<std::int32_t>& pos, int k, int lun) {
  // pos is 0-based and K is the 1-based rank from 1 to NLDCS; a 0 slot means no case holds this
  // rank.
  const int c = pos[static_cast<std::size_t>(k - 1)];
  // Each section calls this for every rank, so a missing rank is reported once in each section.
  // The first line prints the 0 that was found and the second prints the rank.
  if (c == 0 && lun > 0) {
    writeFmt(lun, R"("# Illegal Load case no:" I6 / "# Skipping case no    :" I6)", {c, k});
  }
  return c;
}

// Elements before the first ID 0.
int elementsBeforeZero(IntView MELEX, int NEL) {
  // For MELEX = 5, 9, 0, 7 this returns 2, so the elements after the first 0 are left out of the
  // sort and of every loop.
  for (int i = 1; i <= NEL; ++i) {
    if (MELEX(i) == 0) return i - 1;
  }
  return NEL;
}

// Summed in order, as the skip tests have always seen it.
double absSum(RealView v, std::int64_t first, int n) {
  // Magnitudes are summed in index order, so 1, -2, 3 gives 6; an N of 0 or less gives 0 without
  // touching V.
  double s = 0.0;
  if (n <= 0) return s;
  assert(first >= 1 && first + n - 1 <= v.size());
  const double* x = v.data() + (first - 1);
  for (int k = 0; k < n; ++k) s += std::fabs(x[k]);
  return s;
}

}  // namespace

void QWRNLO(int NNP, int NLDCS, IntView MNPEX, IntView MEXLOA, RealView CONLOA, IntView ORDER,
            int LPUQEX, int& ISTAT) {
  // ORDER(j) becomes the position of the j-th node in ascending MNPEX order; the loop below reads
  // a 0 slot as the error exit.
  writeOrder(NNP, MNPEX, ORDER);
  writeFmt(LPUQEX, kHeadNodeLoad);
  const auto cases = caseOrder(MEXLOA, NLDCS);
  for (int k = 1; k <= NLDCS; ++k) {
    const int c = caseOfRank(cases, k, LPUQEX);
    if (c == 0) continue;
    // Case C starts after 6 x NNP words for each earlier case. With NNP = 4, C = 3 and node 2,
    // block is 48 and W below is 55, so words 55-60 hold fx to mz.
    const std::int64_t block = 6 * static_cast<std::int64_t>(NNP) * (c - 1);
    // The rows no load reached hold +0.0 and write nothing: not read.
    const auto [first, last] = loadRows(CONLOA, NNP, c);
    for (int j = 1; j <= NNP; ++j) {
      const int n = ORDER(j);
      if (n == 0) {
        // The return stops at the first empty slot; the records already written for earlier cases
        // and nodes stay in the file.
        return routineError(LPUQEX, "QWRNLO", ISTAT);
      }
      if (n < first || n > last) continue;
      const std::int64_t w = block + 6 * static_cast<std::int64_t>(n - 1) + 1;
      const double f = absSum(CONLOA, w, 3);
      const double m = absSum(CONLOA, w + 3, 3);
      if (f + m < kLoadSkip) continue;
      // Moments at or below the threshold give the one-line form, as with forces 5, 0, 0 and zero
      // moments.
      if (m <= kLoadSkip) {
        writeFmt(LPUQEX, kNodeLoad,
                 {MEXLOA(c), MNPEX(n), CONLOA(w), CONLOA(w + 1), CONLOA(w + 2)});
      } else {
        writeFmt(LPUQEX, kNodeLoad2,
                 {MEXLOA(c), MNPEX(n), CONLOA(w), CONLOA(w + 1), CONLOA(w + 2), CONLOA(w + 3),
                  CONLOA(w + 4), CONLOA(w + 5)});
      }
    }
  }
}

void QWRBLO(int NEL, int NLDCS, IntView MELEX, IntView MEXLOA, IntView MELTYP, RealView DISLOA,
            IntView ORDER, int LPUQEX, int& ISTAT) {
  // ORDER is cleared over all NEL words but only the first N are sorted, so slots N+1..NEL stay 0
  // and are never read.
  const int n = elementsBeforeZero(MELEX, NEL);
  if (NEL > 0) ISET(ORDER, 1, NEL, 0);
  if (n > 0) IDSORT(n, ICNTLT(0, MELEX, n), MELEX, ORDER);
  writeFmt(LPUQEX, kHeadBeamLoad);
  const auto cases = caseOrder(MEXLOA, NLDCS);
  for (int k = 1; k <= NLDCS; ++k) {
    const int c = caseOfRank(cases, k, LPUQEX);
    if (c == 0) continue;
    // The block still steps by NEL, because DISLOA holds every element per case, not only the
    // first N.
    const std::int64_t block = 6 * static_cast<std::int64_t>(NEL) * (c - 1);
    const auto [first, last] = loadRows(DISLOA, NEL, c);
    for (int j = 1; j <= n; ++j) {
      const int e = ORDER(j);
      if (e == 0) {
        return routineError(LPUQEX, "QWRBLO", ISTAT);
      }
      // Elements outside the loaded rows, or not of type code 15, are skipped before any of their
      // DISLOA words is read.
      if (e < first || e > last || MELTYP(e) != 15) continue;
      const std::int64_t w = block + 6 * static_cast<std::int64_t>(e - 1) + 1;
      if (absSum(DISLOA, w, 6) < kLoadSkip) continue;
      // Each of q1..q3 is compared with its partner among q4..q6; a single unequal pair chooses
      // the two-line form.
      const bool uniform = RELEQ(DISLOA(w), DISLOA(w + 3), kEndTolerance) == 1 &&
                           RELEQ(DISLOA(w + 1), DISLOA(w + 4), kEndTolerance) == 1 &&
                           RELEQ(DISLOA(w + 2), DISLOA(w + 5), kEndTolerance) == 1;
      if (uniform) {
        writeFmt(LPUQEX, kBeamLoad,
                 {MEXLOA(c), MELEX(e), DISLOA(w), DISLOA(w + 1), DISLOA(w + 2)});
      } else {
        writeFmt(LPUQEX, kBeamLoad2,
                 {MEXLOA(c), MELEX(e), DISLOA(w), DISLOA(w + 1), DISLOA(w + 2), DISLOA(w + 3),
                  DISLOA(w + 4), DISLOA(w + 5)});
      }
    }
  }
}

void QWRLOA(int NNP, int NEL, int NLDCS, IntView MNPEX, IntView MELEX, IntView MEXLOA,
            IntView MELTYP, RealView CONLOA, RealView DISLOA, RealView SURLOA, RealView VOLMLO,
            IntView MLOTYP, IntView ORDER, int LPUQEX, int& ISTAT) {
  // A local status that starts at 0 detects a failure in either part, whatever value ISTAT arrives
  // with.
  int status = 0;
  QWRNLO(NNP, NLDCS, MNPEX, MEXLOA, CONLOA, ORDER, LPUQEX, status);
  if (status != 0) return routineError(LPUQEX, "QWRLOA", ISTAT);
  // Besides writing its records, QWRBLO leaves ORDER(1..N) holding the elements in ascending ID,
  // which the shell loop below reads; the node order QWRNLO left there is overwritten.
  QWRBLO(NEL, NLDCS, MELEX, MEXLOA, MELTYP, DISLOA, ORDER, LPUQEX, status);
  if (status != 0) return routineError(LPUQEX, "QWRLOA", ISTAT);

  // Shell loads, over the elements QWRBLO has put in order.
  const int n = elementsBeforeZero(MELEX, NEL);
  const auto cases = caseOrder(MEXLOA, NLDCS);
  writeFmt(LPUQEX, kHeadShell);
  // Kinds 0 and 1 go under kHeadShell. The kind-2 header is written once, and only when some
  // kind-2 record follows.
  bool shelPresHead = false;
  for (int k = 1; k <= NLDCS; ++k) {
    const int c = caseOfRank(cases, k, LPUQEX);
    if (c == 0) continue;
    const std::int64_t block = 6 * static_cast<std::int64_t>(NEL) * (c - 1);
    const auto [first, last] = loadRows(SURLOA, NEL, c);
    for (int j = 1; j <= n; ++j) {
      const int e = ORDER(j);
      if (e == 0) return routineError(LPUQEX, "QWRLOA", ISTAT);
      if (e < first || e > last) continue;
      const std::int64_t w = block + 6 * static_cast<std::int64_t>(e - 1) + 1;
      // Only words 1-4 of the six per element count toward the skip test.
      const double sum = absSum(SURLOA, w, 4);
      if (sum < kLoadSkip) continue;
      // MLOTYP holds NEL words per case, so NEL = 10, C = 2, E = 3 reads word 13. A kind other
      // than 0, 1 or 2 writes nothing.
      const int kind = MLOTYP(static_cast<std::int64_t>(NEL) * (c - 1) + e);
      if (kind == 0) {
        writeFmt(LPUQEX, R"(" ShelLoad " I10 1P3E12.4 0P " Elem " I10)",
                 {MEXLOA(c), SURLOA(w), SURLOA(w + 1), SURLOA(w + 2), MELEX(e)});
      } else if (kind == 1) {
        writeFmt(LPUQEX, R"(" PRESSURE " 2I10 1P4E12.4)",
                 {MEXLOA(c), MELEX(e), SURLOA(w), SURLOA(w + 1), SURLOA(w + 2), SURLOA(w + 3)});
      } else if (kind == 2) {
        if (!shelPresHead) writeFmt(LPUQEX, kHeadShelPres);
        shelPresHead = true;
        // Pressures 1, 2, 3, 4 give a constant of 2.5.
        const double mean = (SURLOA(w) + SURLOA(w + 1) + SURLOA(w + 2) + SURLOA(w + 3)) * 0.25;
        writeFmt(LPUQEX, R"(" ShelPres " I10 "     Cons " 1PE12.4 0P "    Elem " I10)",
                 {MEXLOA(c), mean, MELEX(e)});
      }
    }
  }

  writeFmt(LPUQEX, kHeadGravity);
  for (int k = 1; k <= NLDCS; ++k) {
    const int c = caseOfRank(cases, k, LPUQEX);
    if (c == 0) continue;
    // There are three words per case, so case 2 reads words 4-6.
    const std::int64_t w = 3 * static_cast<std::int64_t>(c - 1) + 1;
    if (absSum(VOLMLO, w, 3) < kLoadSkip) continue;
    writeFmt(LPUQEX, R"(" GRAVITY  " I10 1P3E12.4)", {MEXLOA(c), VOLMLO(w), VOLMLO(w + 1), VOLMLO(w + 2)});
  }
}

}  // namespace kelvorn
