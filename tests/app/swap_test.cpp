// The Y/Z swap: the two strided exchanges, the driver's lookups, and whole
// conversions answered yes against the same conversion answered no.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/kelvorn.h"
#include "app/swap.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "support/workarray.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// Equal as doubles, and with the same sign bit (so -0.0 is not 0.0).
::testing::AssertionResult sameBits(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t k = 0; k < got.size(); ++k) {
    // The sign-bit test is needed because -0.0 == 0.0 is true. Without it, a swap that turns (1,
    // 2, 0) into (1, -0.0, 2) would look the same as one that writes +0.0.
    if (got[k] != want[k] || std::signbit(got[k]) != std::signbit(want[k]))
      return ::testing::AssertionFailure() << "entry " << k + 1 << ": " << got[k] << " want " << want[k];
  }
  return ::testing::AssertionSuccess();
}

// Each row is turned by writing its own entry I2 into entry |I1|, negated when I1 is negative, and
// entry |I1| into entry I2. In "points", (1, 2, 3) becomes (1, -3, 2) and (1, 2, 0) becomes (1,
// -0.0, 2). With LD 9 and NX 3 only the first triple turns; with LD 6 or LD 9 and NX 0 both
// triples do.
TEST(Swap, RealRowsAsATable) {
  struct Case {
    const char* what;
    int LD, N, NBLK, I1, I2, NX;
    std::vector<double> in, out;  // one guard entry after the array, never touched
  } cases[] = {
      {"points", 3, 2, 1, -2, 3, 0, {1, 2, 3, 1, 2, 0, 7}, {1, -3, 2, 1, -0.0, 2, 7}},
      {"two triples", 6, 1, 1, -2, 3, 0, {1, 2, 3, 4, 5, 6, 7}, {1, -3, 2, 4, -6, 5, 7}},
      {"eccentricity rows turn the first triple only", 9, 2, 1, -2, 3, 3,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 99},
       {1, -3, 2, 4, 5, 6, 7, 8, 9, 11, -13, 12, 14, 15, 16, 17, 18, 19, 99}},
      {"rows of nine with both triples", 9, 1, 1, -2, 3, 0,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}, {1, -3, 2, 4, -6, 5, 7, 8, 9, 99}},
      {"blocks step N rows each", 6, 1, 2, -2, 3, 0,
       {0, 1, 0, 0, 0, 2, 0, 0, 5, 0, 0, 0, 7}, {0, -0.0, 1, 0, -2, 0, 0, -5, 0, 0, -0.0, 0, 7}},
      {"both signs negative", 3, 1, 1, -2, -3, 0, {1, 2, 3, 7}, {1, -3, -2, 7}},
      {"no rows", 3, 0, 1, -2, 3, 0, {1, 2, 3}, {1, 2, 3}},
      {"an entry number of 0 leaves the row", 3, 1, 1, 0, 3, 0, {1, 2, 3}, {1, 2, 3}},
      {"an entry beyond the row leaves it", 3, 1, 1, -2, 4, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  // Each case works on its own copy of the input, so the table's vectors stay untouched for the
  // message.
  for (const Case& c : cases) {
    std::vector<double> a = c.in;
    RSWAP(RealView(a.data(), static_cast<std::int64_t>(a.size())), c.LD, c.N, c.NBLK, c.I1, c.I2, c.NX);
    EXPECT_TRUE(sameBits(a, c.out)) << c.what;
  }
}

// A positive I1 exchanges entries without a sign: the support row (1, 1, 0, 0, 0, 1) becomes (1,
// 0, 1, 0, 1, 0). For the extremes, the table expects the lowest int in entry 2 and the highest in
// entry 3.
TEST(Swap, IntegerRowsAsATable) {
  struct Case {
    const char* what;
    int LD, N, NBLK, I1, I2;
    std::vector<int> in, out;
  } cases[] = {
      {"support codes", 6, 2, 1, 2, 3, {1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 5},
       {1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 5}},
      {"signed", 3, 1, 2, -2, 3, {1, 2, 3, 4, 5, 6, 9}, {1, -3, 2, 4, -6, 5, 9}},
      {"extremes do not overflow", 3, 1, 1, -2, 3, {0, 2147483647, -2147483647 - 1, 9},
       {0, -2147483647 - 1, 2147483647, 9}},
  };
  for (const Case& c : cases) {
    std::vector<int> a = c.in;
    ISWAP(IntView(a.data(), static_cast<std::int64_t>(a.size())), c.LD, c.N, c.NBLK, c.I1, c.I2);
    EXPECT_EQ(a, c.out) << c.what;
  }
}

// A store holding the swap's arrays for the counts given, each filled with
// 1, 2, 3, ... so that every entry tells where it came from.
struct SwapStore {
  WorkArray wa;
  IntView IW;
  RealView RW;
  int ierr = 0;
  // NEL is given apart from the counts and written back into c before booking, so the
  // element-sized arrays (DISLOA, SURLOA) get their lengths from it.
  explicit SwapStore(ModelCounts c, int NEL) {
    EXPECT_TRUE(wa.allocate(200000));
    IW = wa.IW();
    RW = wa.RW();
    bool open = false;
    // A 200000-word store, opened as a model store, holds the control record that PTSTRU fills
    // below. The swap lookup reads its counts from there.
    modelStoreOpen(IW, 200000, 0, ierr, open);
    IntView rec = modelControl(IW, 0, ierr);
    c.NEL = NEL;
    PTSTRU(rec, ctl::NNP, static_cast<int>(c.NNP), 0, ierr);
    PTSTRU(rec, ctl::NEL, NEL, 0, ierr);
    PTSTRU(rec, ctl::NLDCS, static_cast<int>(c.NLDCS), 0, ierr);
    PTSTRU(rec, ctl::NECC, static_cast<int>(c.NECC), 0, ierr);
    PTSTRU(rec, ctl::NLC, static_cast<int>(c.NLC), 0, ierr);
    for (const ModelArray* a : {&arr::NBOUN, &arr::TCOORD, &arr::ECC, &arr::ZLOC, &arr::CONLOA, &arr::DISLOA,
                                &arr::SURLOA, &arr::VOLMLO}) {
      int p = 0;
      modelBook(IW, *a, c, p, 0, ierr);
      // Filling uses the length the array reports for these counts, so entry k holds k + 1 whether
      // the array is integer ("IN") or real.
      const std::int64_t n = a->len(c);
      for (std::int64_t k = 0; k < n; ++k) {
        if (a->dtype == "IN") IW(p + k) = static_cast<int>(k + 1);
        else RW(p + k) = static_cast<double>(k + 1);
      }
    }
    // ierr is shared by every call above, so one check here covers the whole setup.
    EXPECT_EQ(ierr, 0);
  }
  std::vector<double> reals(const ModelArray& a) {
    int e = 0;
    // The booked array is found by name through ARGTIP. DMSINQ with 1 gives its length, and that
    // many entries are copied out.
    const int p = ARGTIP(IW, a, 0, e);
    const int n = DMSINQ(IW, a, 1);
    return std::vector<double>(&RW(p), &RW(p) + n);
  }
  std::vector<int> ints(const ModelArray& a) {
    int e = 0;
    const int p = ARGTIP(IW, a, 0, e);
    const int n = DMSINQ(IW, a, 1);
    return std::vector<int>(&IW(p), &IW(p) + n);
  }
};

// 1..n with each row of LD turned as a vector row: (a, b, c) -> (a, -c, b),
// on the first NX entries, both triples when NX > 5.
std::vector<double> turned(int LD, int rows, int NX) {
  // Row r holds r*LD + 1 .. r*LD + LD. For LD 6, NX 6, row 0 (1..6) becomes (1, -3, 2, 4, -6, 5),
  // and row 1 starts at 7.
  std::vector<double> v;
  for (int r = 0; r < rows; ++r) {
    const double b = r * LD;
    std::vector<double> row;
    for (int k = 1; k <= LD; ++k) row.push_back(b + k);
    // NX decides the number of triples: 3 turns one, 6 turns two. This matches ECC at NX 3 keeping
    // entries 4..9.
    for (int t = 0; t < (NX > 5 ? 2 : 1); ++t) {
      const double y = row[static_cast<std::size_t>(1 + 3 * t)], z = row[static_cast<std::size_t>(2 + 3 * t)];
      row[static_cast<std::size_t>(1 + 3 * t)] = -z;
      row[static_cast<std::size_t>(2 + 3 * t)] = y;
    }
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

// The expected lengths follow the counts. CONLOA has NNP*NLDCS = 6 rows of 6, DISLOA and SURLOA
// have NEL*NLDCS = 8 rows, ECC has NECC = 2 rows of 9, and ZLOC has NLC = 2 rows of 3.
TEST(SwapStep, TurnsEveryArrayOfTheModelInItsRows) {
  ModelCounts c;
  c.NNP = 3;
  c.NLDCS = 2;
  c.NECC = 2;
  c.NLC = 2;
  SwapStore s(c, 4);
  SwapArrays a;
  swapLookup(s.IW, s.RW, 0, s.ierr, a);
  ASSERT_EQ(s.ierr, 0);
  swapApply(a);
  EXPECT_TRUE(sameBits(s.reals(arr::TCOORD), turned(3, 3, 3)));
  EXPECT_TRUE(sameBits(s.reals(arr::ECC), turned(9, 2, 3)));
  EXPECT_TRUE(sameBits(s.reals(arr::ZLOC), turned(3, 2, 3)));
  EXPECT_TRUE(sameBits(s.reals(arr::CONLOA), turned(6, 3 * 2, 6)));
  EXPECT_TRUE(sameBits(s.reals(arr::DISLOA), turned(6, 4 * 2, 6)));
  EXPECT_TRUE(sameBits(s.reals(arr::SURLOA), turned(6, 4 * 2, 6)));
  EXPECT_TRUE(sameBits(s.reals(arr::VOLMLO), turned(3, 2, 3)));
  std::vector<int> nboun = s.ints(arr::NBOUN);
  std::vector<int> want;
  // NBOUN rows are exchanged without a sign, entries 2 and 3 and then 5 and 6. Row 0 (1..6)
  // becomes (1, 3, 2, 4, 6, 5).
  for (int r = 0; r < 3; ++r)
    for (int k : {1, 3, 2, 4, 6, 5}) want.push_back(6 * r + k);
  EXPECT_EQ(nboun, want);
}

// With NLDCS and NECC left at zero, the load and eccentricity arrays are booked empty, so there is
// nothing in them to turn.
TEST(SwapStep, WithoutLoadCasesOnlyJointsSupportsAndLocalAxesTurn) {
  ModelCounts c;
  c.NNP = 2;
  c.NLC = 1;
  SwapStore s(c, 3);
  SwapArrays a;
  swapLookup(s.IW, s.RW, 0, s.ierr, a);
  ASSERT_EQ(s.ierr, 0);
  swapApply(a);
  EXPECT_TRUE(sameBits(s.reals(arr::TCOORD), turned(3, 2, 3)));
  EXPECT_TRUE(sameBits(s.reals(arr::ZLOC), turned(3, 1, 3)));
  EXPECT_EQ(s.ints(arr::NBOUN), (std::vector<int>{1, 3, 2, 4, 6, 5, 7, 9, 8, 10, 12, 11}));
  for (const ModelArray* l : {&arr::CONLOA, &arr::DISLOA, &arr::SURLOA, &arr::VOLMLO, &arr::ECC})
    EXPECT_TRUE(s.reals(*l).empty()) << l->name;
}

TEST(SwapStep, AMissingArrayOrAShortOneFailsAndTurnsNothing) {
  ModelCounts c;
  c.NNP = 2;
  c.NLC = 1;
  {
    SwapStore s(c, 1);
    int e = 0;
    // VOLMLO is freed after booking, so the lookup cannot find it and must report a negative ierr.
    ARFREE(s.IW, arr::VOLMLO, "NOCLEAN", 0, e);
    SwapArrays a;
    swapLookup(s.IW, s.RW, 0, s.ierr, a);
    EXPECT_LT(s.ierr, 0);
  }
  {
    // The counts say more joints than the arrays were booked for.
    SwapStore s(c, 1);
    // NNP is raised after the arrays were booked for 2 joints. The node arrays are then shorter
    // than the counts call for.
    PTSTRU(modelControl(s.IW, 0, s.ierr), ctl::NNP, 3, 0, s.ierr);
    SwapArrays a;
    swapLookup(s.IW, s.RW, 0, s.ierr, a);
    EXPECT_EQ(s.ierr, -2);  // NBOUN and TCOORD
    swapApply(a);           // nothing to turn
    // TCOORD keeps its filling 1..6, so a failed lookup leaves swapApply nothing to change.
    EXPECT_TRUE(sameBits(s.reals(arr::TCOORD), {1, 2, 3, 4, 5, 6}));
  }
}

// A model of our own: a joint off the X-Z plane, a joint on it, a support
// holding FX FY MZ, joint loads, gravity, two cases with member and plate
// loads.
constexpr const char* kModel =
    "STAAD SPACE\nswap fixture\nsecond title line\nUNIT METER NEWTON\nJOINT COORDINATES\n"
    "1 1 2 3; 2 1 2 0; 3 5 2 0; 4 5 2 4\nMEMBER INCIDENCES\n1 1 2; 2 2 3\n"
    "ELEMENT INCIDENCES SHELL\n3 1 2 3 4\nMEMBER PROPERTY\n1 2 PRIS YD 0.3 ZD 0.2\n"
    "ELEMENT PROPERTY\n3 THICKNESS 0.1\nSUPPORTS\n2 FIXED BUT FZ MX MY\n"
    "LOAD 1 TITLE ONE\nSELFWEIGHT Y -1\nJOINT LOAD\n1 FY -10\n3 FZ 5\n4 MZ 2\n"
    "MEMBER LOAD\n1 UNI GY -2\nLOAD 2 TITLE TWO\nMEMBER LOAD\n2 LIN GZ 3 6\nELEMENT LOAD\n3 PR GY -2\n"
    "FINISH\n";

// Self-weight Y -1: gravity as the load reader stores it, in single precision.
constexpr double kG = static_cast<double>(-9.81f);

struct Converted {
  WorkArray wa;
  int result = 0;
  std::string qex;
  // The model is written with CRLF line ends into a fresh directory. The answers give the file
  // name, yes to loads, the swap answer, and the prefix "out", whose QEX file is read afterwards.
  Converted(const char* model, const char* answers) {
    fs::path dir = e2e::freshDir("swap");
    e2e::writeFile(dir / "m.std", e2e::crlf(model));
    e2e::writeFile(dir / "answers.txt", answers);
    // The process working directory moves to the fresh directory, so the relative names opened on
    // units 5 and 6 resolve there.
    fs::current_path(dir);
    EXPECT_EQ(plat::open(5, "answers.txt", plat::Status::Old), 0);
    EXPECT_EQ(plat::open(6, "console.txt", plat::Status::Unknown), 0);
    EXPECT_TRUE(wa.allocate(3000000));
    // Mode 1 with empty host views is the run that asks its questions on unit 5.
    result = KELVORN(wa.IW(), wa.RW(), 3000000, IntView(), IntView(), 1);
    if (fs::exists(dir / "out_qex.fem")) qex = e2e::readFile(dir / "out_qex.fem");
  }
  std::vector<double> reals(const ModelArray& a) {
    int e = 0;
    const int p = ARGTIP(wa.IW(), a, 0, e);
    const int n = DMSINQ(wa.IW(), a, 1);
    return std::vector<double>(&wa.RW()(p), &wa.RW()(p) + n);
  }
  std::vector<int> ints(const ModelArray& a) {
    int e = 0;
    const int p = ARGTIP(wa.IW(), a, 0, e);
    const int n = DMSINQ(wa.IW(), a, 1);
    return std::vector<int>(&wa.IW()(p), &wa.IW()(p) + n);
  }
};

TEST(SwapRun, AJointOnThePlaneGetsANegativeZero) {
  Converted run(kModel, "m.std\ny\ny\nout\n");
  ASSERT_EQ(run.result, 0);
  std::vector<double> t = run.reals(arr::TCOORD);
  // Joint 2 (1, 2, 0) turns into (1, -0.0, 2), and the QEX line shows it as -0.00000.
  EXPECT_TRUE(sameBits(std::vector<double>(t.begin(), t.begin() + 6), {1, -3, 2, 1, -0.0, 2}));
  EXPECT_NE(run.qex.find(" NODE              2        1.00000       -0.00000        2.00000   1 0 1 0 1 0\r\n"),
            std::string::npos)
      << run.qex;
  std::vector<int> b = run.ints(arr::NBOUN);
  // Joint 2's support FIXED BUT FZ MX MY gives (1, 1, 0, 0, 0, 1) unswapped, and the exchange
  // makes it (1, 0, 1, 0, 1, 0).
  EXPECT_EQ(std::vector<int>(b.begin() + 6, b.begin() + 12), (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

TEST(SwapRun, LoadsTurnWithTheModel) {
  Converted run(kModel, "m.std\ny\ny\nout\n");
  ASSERT_EQ(run.result, 0);
  std::vector<double> con = run.reals(arr::CONLOA);
  // The size is 6 words per row times 4 joints times 2 cases. Joint 1 is at words 0..5, joint 3 at
  // 12..17 and joint 4 at 18..23.
  ASSERT_EQ(con.size(), 6u * 4 * 2);
  // Case 1: FY -10 -> FZ -10; FZ 5 -> FY -5; MZ 2 -> MY -2.
  EXPECT_TRUE(sameBits(std::vector<double>(con.begin(), con.begin() + 6), {0, -0.0, -10, 0, -0.0, 0}));
  EXPECT_TRUE(sameBits(std::vector<double>(con.begin() + 12, con.begin() + 18), {0, -5, 0, 0, -0.0, 0}));
  EXPECT_TRUE(sameBits(std::vector<double>(con.begin() + 18, con.begin() + 24), {0, -0.0, 0, 0, -2, 0}));
  std::vector<double> g = run.reals(arr::VOLMLO);
  // Gravity kG sits in Y before the turn, so the turned row carries it in Z with -0.0 in Y.
  EXPECT_TRUE(sameBits(g, {0, -0.0, kG, 0, -0.0, 0}));

  // Every row of both cases against the same model answered no.  A
  // stand-alone run turns the rows of each case from the first to the last
  // the loads reached (those between them too); the rows outside keep +0.0,
  // which no record writes and no host receives.
  Converted plain(kModel, "m.std\ny\nn\nout\n");
  ASSERT_EQ(plain.result, 0);
  const std::size_t nodeRows = 4, elemRows = 3;
  for (const ModelArray* a : {&arr::CONLOA, &arr::DISLOA, &arr::SURLOA}) {
    std::vector<double> before = plain.reals(*a), after = run.reals(*a);
    ASSERT_EQ(before.size(), after.size()) << a->name;
    const std::size_t perCase = 6 * (a == &arr::CONLOA ? nodeRows : elemRows);
    std::vector<double> want = before;
    // In case 1 of CONLOA the loaded rows are joints 1, 3 and 4. Rows 0..3 are all turned, so
    // joint 2's empty row gets -0.0 at words 1 and 4.
    for (std::size_t c = 0; c + perCase <= want.size(); c += perCase) {
      std::vector<std::size_t> loaded;  // the first word of each row that holds a load
      for (std::size_t r = c; r < c + perCase; r += 6)
        if (std::any_of(&before[r], &before[r] + 6, [](double v) { return v != 0.0; })) loaded.push_back(r);
      if (loaded.empty()) continue;
      for (std::size_t r = loaded.front(); r <= loaded.back(); r += 6) {
        // Multiplying by -1.0 turns +0.0 into -0.0, the same sign the swap writes for an empty
        // entry.
        want[r + 1] = -1.0 * before[r + 2];
        want[r + 2] = before[r + 1];
        want[r + 4] = -1.0 * before[r + 5];
        want[r + 5] = before[r + 4];
      }
    }
    EXPECT_TRUE(sameBits(after, want)) << a->name;
  }
  // The rows that carry the loads: member 1 in case 1, member 2 and the
  // plate in case 2, at both ends of the members.
  std::vector<double> dis = plain.reals(arr::DISLOA), sur = plain.reals(arr::SURLOA);
  // There are three element rows per case. Member 1 loads words 1 and 4 in case 1, member 2 loads
  // words 2 and 5 of its row in case 2, and plate 3 is the third row.
  const std::size_t case2 = 6 * 3;
  EXPECT_NE(dis[1], 0.0);
  EXPECT_NE(dis[4], 0.0);
  EXPECT_NE(dis[case2 + 6 + 2], 0.0);
  EXPECT_NE(dis[case2 + 6 + 5], 0.0);
  EXPECT_NE(sur[case2 + 12 + 1], 0.0);
}

TEST(SwapRun, AnswerNoChangesNothing) {
  Converted plain(kModel, "m.std\ny\nn\nout\n");
  ASSERT_EQ(plain.result, 0);
  std::vector<double> t = plain.reals(arr::TCOORD);
  // Answered no, TCOORD keeps the coordinates exactly as written in the model, joint after joint.
  EXPECT_TRUE(sameBits(t, {1, 2, 3, 1, 2, 0, 5, 2, 0, 5, 2, 4}));
  std::vector<int> b = plain.ints(arr::NBOUN);
  EXPECT_EQ(std::vector<int>(b.begin() + 6, b.begin() + 12), (std::vector<int>{1, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(sameBits(plain.reals(arr::VOLMLO), {0, kG, 0, 0, 0, 0}));
  EXPECT_NE(plain.qex.find(" NODE              2        1.00000        2.00000        0.00000   1 1 0 0 0 1\r\n"),
            std::string::npos)
      << plain.qex;
}

}  // namespace
}  // namespace kelvorn
