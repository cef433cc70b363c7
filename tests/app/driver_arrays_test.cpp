// The store a converted run leaves behind: the control record with the
// driver's values, and the driver's arrays booked in their order and zeroed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/kelvorn.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/dms.h"
#include "store/str.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/workarray.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// Runs the stand-alone conversion in-process on a fresh folder, with the
// dialogue answers on unit 5 and the console on a file.
struct Conversion {
  WorkArray wa;
  int result = 0;
  std::string log;
  explicit Conversion(int nwiwa) {
    fs::path dir = e2e::freshDir("driver_arrays");
    e2e::writeFile(dir / "m.std",
                   e2e::crlf("STAAD SPACE\nline two\nline three\nJOINT COORDINATES\n"
                             "1 0 0 0; 2 1 0 0\nMEMBER INCIDENCES\n1 1 2\n"
                             "MEMBER PROPERTY\n1 PRIS YD 0.1\nFINISH\n"));
    e2e::writeFile(dir / "answers.txt", "m.std\nn\nn\nout\n");
    fs::current_path(dir);
    EXPECT_EQ(plat::open(5, "answers.txt", plat::Status::Old), 0);
    EXPECT_EQ(plat::open(6, "console.txt", plat::Status::Unknown), 0);
    EXPECT_TRUE(wa.allocate(nwiwa));
    IntView IW = wa.IW();
    for (std::int64_t k = 1; k <= IW.size(); ++k) IW(k) = 0x5A5A5A5A;  // not zero by chance
    result = KELVORN(IW, wa.RW(), nwiwa, IntView(), IntView(), 1);
    log = e2e::readFile(dir / "kelvorn.out");
  }
};

TEST(DriverArrays, BookedAsListedAndZeroed) {
  Conversion run(2000000);
  EXPECT_EQ(run.result, 0);
  // The member has no material: the only thing to report.
  EXPECT_EQ(run.log, e2e::crlf("\n  *** Warning:       1 elements without material, first:         1\n"));
  IntView IW = run.wa.IW();
  // In booking order, for two joints and one member; lengths from the
  // schema's rules for those counts.
  ModelCounts counts;
  counts.NNP = 2;
  counts.NEL = 1;
  counts.NWMNPC = 2;
  counts.NLC = 1;
  struct Array {
    const ModelArray* a;
    bool first = true;  // false: the element reader booked it before the driver
  };
  std::vector<Array> arrays = {{&arr::MSTRU}};
  for (const ModelArray* a : kDriverGeometryArrays) arrays.push_back({a});
  for (const ModelArray* a : kDriverLaterArrays) {
    // The element reader books these before the driver looks for them.
    const bool before = a == &arr::MELECC || a == &arr::MELLOC || a == &arr::ECC ||
                        a == &arr::MEXECC || a == &arr::MEXLOC || a == &arr::MEXTRA;
    arrays.push_back({a, !before});
  }
  // The release reader books its codes after them.
  arrays.push_back({&arr::MELFIX});
  arrays.push_back({&arr::ICRPRE});
  // Spot checks of the rules against the counts above.
  EXPECT_EQ(arr::TCRGEO.len(counts), 200000);
  EXPECT_EQ(arr::TNMASS.len(counts), 12);
  EXPECT_EQ(arr::ADMA.len(counts), 3);
  EXPECT_EQ(arr::MELECC.len(counts), 2);
  int previous = 0;
  for (const Array& entry : arrays) {
    const ModelArray& a = *entry.a;
    int ierr = 0;
    int iraf = 0, idtyp = 0, w = 0, len = 0, iscode = 0, k5 = 0, k6 = 0, k7 = 0, ireal = 0;
    FixedText<4> store;
    FixedText<2> dtype;
    ARKEYS(IW, a.name, 0, iraf, idtyp, w, len, iscode, k5, k6, k7, ireal, store, dtype, 0, ierr);
    EXPECT_EQ(ierr, 0) << a.name;
    EXPECT_EQ(store.view(), a.store) << a.name;
    EXPECT_EQ(dtype.view(), a.dtype) << a.name;
    EXPECT_EQ(len, a.len(counts)) << a.name;
    int num = DMSNUM(IW, a.name, 0);
    if (entry.first) {
      EXPECT_GT(num, previous) << a.name;
      previous = num;
    }
    int adr = DMSINQ(IW, a.name, 3);
    ASSERT_GT(adr, 0) << a.name;
    if (&a == &arr::MSTRU || &a == &arr::ICRPRE) continue;
    // The readers' contents: system 1 alone, (1, 0, 0) with ID 1, and both
    // ends of the member rigid.
    if (&a == &arr::ZLOC) {
      const RealView RW = run.wa.RW();
      const int p = ARGTIP(IW, a, 0, ierr);
      EXPECT_EQ(std::vector<double>({RW(p), RW(p + 1), RW(p + 2)}), std::vector<double>({1, 0, 0}));
      continue;
    }
    if (&a == &arr::MEXLOC || &a == &arr::MELFIX) {
      std::vector<int> got;
      for (int k = 0; k < len; ++k) got.push_back(IW(adr + k));
      const std::vector<int> want =
          &a == &arr::MEXLOC ? std::vector<int>{1} : std::vector<int>{111111, 111111};
      EXPECT_EQ(got, want) << a.name;
      continue;
    }
    std::int64_t nonzero = 0;
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(len) * w; ++k) nonzero += IW(adr + k) != 0;
    // The member's one geometry, a round bar: its ID, its type, and the
    // three reals of its row (two words each).
    const std::int64_t filled = &a == &arr::MEXGEO || &a == &arr::MGETYP ? 1
                                : &a == &arr::TCRGEO                    ? 6
                                                                        : 0;
    EXPECT_EQ(nonzero, filled) << a.name;
  }

  int ierr = 0;
  IntView rec = IW.from(ARGTIP(IW, arr::MSTRU, 0, ierr), 610);
  struct Value {
    CtlName name;
    int value;
  } values[] = {
      {ctl::IDPROG, 10}, {ctl::MXUsrTab, 10000}, {ctl::MxMUSRGE, 13}, {ctl::MXGEOS, 10000},
      {ctl::MXGEPR, 20}, {ctl::MXADPR, 3},       {ctl::LPUQEX, 23},   {ctl::NNP, 2},
      {ctl::NEL, 1},     {ctl::MXSTRU, 200},    {ctl::NLC, 1},
      {ctl::NMA, 1},     {ctl::MXMAPR, 58},
  };
  for (const Value& v : values) EXPECT_EQ(GTSTRU(rec, v.name, 0, ierr), v.value) << v.name.name;
  EXPECT_EQ(ierr, 0);

  // The prefix, one code per word, then zeros.
  int p = ARGTIP(IW, arr::ICRPRE, 0, ierr);
  std::vector<int> prefix;
  for (int k = 0; k < 5; ++k) prefix.push_back(IW(p + k));
  EXPECT_EQ(prefix, (std::vector<int>{'o', 'u', 't', 0, 0}));
  EXPECT_EQ(IW(p + 255), 0);
}

TEST(DriverArrays, TooSmallAWorkArrayFailsTheRun) {
  // The joint reader's scratch arrays and command store are the first thing
  // that does not fit: the work array is blamed, never the input.
  Conversion run(1000000);
  EXPECT_EQ(run.result, -1);
  // 50,000 + 3 x 2 x 50,000 + 1 scratch words, 700,000 promised, 6 for the
  // smallest command store.
  const std::string head = e2e::crlf(
      "\n  *** ERROR IN STAD_NODE\n   The work array is too small; words needed:     1050007, words free:");
  const std::string tail = e2e::crlf(
      "\n   A larger size argument (millions of words) gives more\n\n\n\n\n"
      "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n");
  ASSERT_EQ(run.log.size(), head.size() + 12 + tail.size()) << run.log;
  EXPECT_EQ(run.log.substr(0, head.size()), head);
  EXPECT_EQ(run.log.substr(head.size() + 12), tail);
  const int freeWords = std::stoi(run.log.substr(head.size(), 12));
  EXPECT_GT(freeWords, 900000);
  EXPECT_LT(freeWords, 1000000);
}

}  // namespace
}  // namespace kelvorn
