// The record of the load rows written (see loadrows.h).
#include "store/loadrows.h"

#include <algorithm>
#include <vector>

namespace kelvorn {

namespace {

struct Recorded {
  const double* base = nullptr;
  std::int64_t rows = 0;  // per case
  int cases = 0;
  std::vector<std::pair<int, int>> written;  // first and last row per case; first > last: none
  std::int64_t words() const { return 6 * rows * cases; }
};

struct Record {
  Recorded arrays[3];
};

// Never destroyed, like the other tables of the run.
Record& record() {
  static Record& r = *new Record;
  return r;
}

}  // namespace

void loadRowsOpen(RealView CONLOA, RealView DISLOA, RealView SURLOA, int NNP, int NEL, int NLDCS) {
  loadRowsClose();
  if (NLDCS <= 0 || NNP < 0 || NEL < 0) return;
  const RealView views[3] = {CONLOA, DISLOA, SURLOA};
  const int rows[3] = {NNP, NEL, NEL};
  for (int k = 0; k < 3; ++k) {
    Recorded& a = record().arrays[k];
    a.base = views[k].data();
    a.rows = rows[k];
    a.cases = NLDCS;
    // A view shorter than its counts is read whole, as no record is kept.
    if (a.base == nullptr || views[k].size() < a.words()) {
      a = Recorded{};
      continue;
    }
    a.written.assign(static_cast<std::size_t>(NLDCS), {rows[k] + 1, 0});
  }
}

void loadRowsClose() {
  for (Recorded& a : record().arrays) a = Recorded{};
}

void loadRowsForget(IntView IW, std::int64_t FIRST, std::int64_t LAST) {
  if (LAST < FIRST) return;
  // Compared as addresses: the words need not lie inside IW's view.
  const auto word = reinterpret_cast<std::uintptr_t>(IW.data());
  const std::uintptr_t first = word + static_cast<std::uintptr_t>(FIRST - 1) * sizeof(std::int32_t);
  const std::uintptr_t end = word + static_cast<std::uintptr_t>(LAST) * sizeof(std::int32_t);
  for (Recorded& a : record().arrays) {
    if (a.base == nullptr) continue;
    const auto from = reinterpret_cast<std::uintptr_t>(a.base);
    const std::uintptr_t to = from + static_cast<std::uintptr_t>(a.words()) * sizeof(double);
    if (first < to && end > from) a = Recorded{};
  }
}

void loadRowWritten(const double* P) {
  for (Recorded& a : record().arrays) {
    if (a.base == nullptr || P < a.base || P >= a.base + a.words()) continue;
    const std::int64_t word = P - a.base;
    const auto c = static_cast<std::size_t>(word / (6 * a.rows));
    const int row = static_cast<int>(word % (6 * a.rows) / 6) + 1;
    auto& [firstRow, lastRow] = a.written[c];
    firstRow = std::min(firstRow, row);
    lastRow = std::max(lastRow, row);
    return;
  }
}

std::pair<int, int> loadRows(RealView A, int NROWS, int C) {
  for (const Recorded& a : record().arrays) {
    if (a.base == nullptr || a.base != A.data() || a.rows != NROWS || C < 1 || C > a.cases) continue;
    const auto [firstRow, lastRow] = a.written[static_cast<std::size_t>(C - 1)];
    return firstRow > lastRow ? std::pair{1, 0} : std::pair{firstRow, lastRow};
  }
  return {1, NROWS};
}

}  // namespace kelvorn
