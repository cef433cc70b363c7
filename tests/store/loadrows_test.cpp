// The record of the load rows written: the rows each case's writes reached,
// and every array read whole where the record cannot vouch for it.
#include "store/loadrows.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvorn {
namespace {

using Rows = std::pair<int, int>;

struct Arrays {
  static constexpr int NNP = 5, NEL = 4, NLDCS = 3;
  std::vector<double> con = std::vector<double>(6 * NNP * NLDCS, 0.0);
  std::vector<double> dis = std::vector<double>(6 * NEL * NLDCS, 0.0);
  std::vector<double> sur = std::vector<double>(6 * NEL * NLDCS, 0.0);
  RealView CON{con.data(), std::ssize(con)}, DIS{dis.data(), std::ssize(dis)}, SUR{sur.data(), std::ssize(sur)};
  Arrays() { loadRowsOpen(CON, DIS, SUR, NNP, NEL, NLDCS); }
  ~Arrays() { loadRowsClose(); }
  // Word Q (1..6) of ROW in case C of A (ROWS rows per case).
  static const double* at(const std::vector<double>& a, int rows, int c, int row, int q) {
    return a.data() + 6 * (rows * (c - 1) + row - 1) + q - 1;
  }
};

TEST(LoadRows, EachCaseKeepsTheFirstAndLastRowWritten) {
  Arrays a;
  for (int c = 1; c <= Arrays::NLDCS; ++c) {
    EXPECT_EQ(loadRows(a.CON, Arrays::NNP, c), (Rows{1, 0})) << c;
    EXPECT_EQ(loadRows(a.SUR, Arrays::NEL, c), (Rows{1, 0})) << c;
  }
  loadRowWritten(Arrays::at(a.con, Arrays::NNP, 2, 4, 6));
  loadRowWritten(Arrays::at(a.con, Arrays::NNP, 2, 2, 1));
  loadRowWritten(Arrays::at(a.con, Arrays::NNP, 2, 3, 3));
  loadRowWritten(Arrays::at(a.dis, Arrays::NEL, 3, 4, 2));
  loadRowWritten(Arrays::at(a.sur, Arrays::NEL, 1, 1, 1));
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 1), (Rows{1, 0}));
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 2), (Rows{2, 4}));
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 3), (Rows{1, 0}));
  EXPECT_EQ(loadRows(a.DIS, Arrays::NEL, 3), (Rows{4, 4}));
  EXPECT_EQ(loadRows(a.SUR, Arrays::NEL, 1), (Rows{1, 1}));
  EXPECT_EQ(loadRows(a.SUR, Arrays::NEL, 2), (Rows{1, 0}));
  // A word outside every recorded array changes nothing.
  const double elsewhere = 0.0;
  loadRowWritten(&elsewhere);
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 2), (Rows{2, 4}));
}

TEST(LoadRows, WhatTheRecordCannotVouchForIsReadWhole) {
  Arrays a;
  std::vector<double> other(6 * Arrays::NNP * Arrays::NLDCS, 0.0);
  const RealView OTHER(other.data(), std::ssize(other));
  EXPECT_EQ(loadRows(OTHER, Arrays::NNP, 1), (Rows{1, Arrays::NNP})) << "an array not recorded";
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP + 1, 1), (Rows{1, Arrays::NNP + 1})) << "other counts";
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 4), (Rows{1, Arrays::NNP})) << "a case beyond the record";
  EXPECT_EQ(loadRows(a.CON.from(7), Arrays::NNP, 1), (Rows{1, Arrays::NNP})) << "a view from another word";
  // The store moves words that overlap DISLOA by one word: its record goes.
  const std::int64_t words = 2 * std::ssize(a.dis);
  const IntView IW(reinterpret_cast<std::int32_t*>(a.dis.data()), words);
  loadRowsForget(IW, words, words + 10);
  EXPECT_EQ(loadRows(a.DIS, Arrays::NEL, 2), (Rows{1, Arrays::NEL}));
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 2), (Rows{1, 0})) << "the others stay";
  loadRowsForget(IW, words + 1, words + 2);  // just behind it (the heap's own words): nothing goes
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 2), (Rows{1, 0}));
  loadRowsClose();
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 2), (Rows{1, Arrays::NNP}));
  // A view shorter than its counts keeps no record.
  loadRowsOpen(a.CON.from(1, 10), a.DIS, a.SUR, Arrays::NNP, Arrays::NEL, Arrays::NLDCS);
  EXPECT_EQ(loadRows(a.CON, Arrays::NNP, 1), (Rows{1, Arrays::NNP}));
  EXPECT_EQ(loadRows(a.DIS, Arrays::NEL, 1), (Rows{1, 0}));
}

}  // namespace
}  // namespace kelvorn
