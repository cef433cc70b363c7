// The store a converted run leaves behind: the control record with the
// driver's values, and the driver's arrays booked in their order and zeroed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/kelvorn.h"
#include "store/ar.h"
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
                             "1 0 0 0; 2 1 0 0\nMEMBER INCIDENCES\n1 1 2\nFINISH\n"));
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
  struct Array {
    const char* name;
    const char* store;
    const char* dtype;
    int len;
    bool first = true;  // false: the element reader booked it before the driver
  } arrays[] = {
      // in booking order, for two joints and one member
      {"MSTRU", "STRU", "IN", 610},          {"MUSRGE", "STRU", "IN", 130000},
      {"MEXGEO", "STRU", "IN", 10000},       {"MGETYP", "STRU", "IN", 10000},
      {"TCRGEO", "STRU", "RE", 200000},      {"MELECC", "STRU", "IN", 2, false},
      {"MELLOC", "STRU", "IN", 1, false},    {"ZLOC", "STRU", "RE", 3},
      {"RNTRAN", "STRU", "RE", 0},           {"ECC", "STRU", "RE", 0, false},
      {"TNMASS", "STRU", "RE", 12},          {"ADMA", "STRU", "RE", 3},
      {"X_ELMASS", "STRU", "RE", 1},         {"MEXECC", "STRU", "IN", 0, false},
      {"MEXLOC", "STRU", "IN", 1, false},    {"MEXTRA", "STRU", "IN", 0, false},
      {"MELFLD", "STRU", "IN", 1},           {"ICRPRE", "SKIP", "IN", 256},
  };
  int previous = 0;
  for (const Array& a : arrays) {
    int ierr = 0;
    int iraf = 0, idtyp = 0, w = 0, len = 0, iscode = 0, k5 = 0, k6 = 0, k7 = 0, ireal = 0;
    FixedText<4> store;
    FixedText<2> dtype;
    ARKEYS(IW, a.name, 0, iraf, idtyp, w, len, iscode, k5, k6, k7, ireal, store, dtype, 0, ierr);
    EXPECT_EQ(ierr, 0) << a.name;
    EXPECT_EQ(store.view(), a.store) << a.name;
    EXPECT_EQ(dtype.view(), a.dtype) << a.name;
    EXPECT_EQ(len, a.len) << a.name;
    int num = DMSNUM(IW, a.name, 0);
    if (a.first) {
      EXPECT_GT(num, previous) << a.name;
      previous = num;
    }
    int adr = DMSINQ(IW, a.name, 3);
    ASSERT_GT(adr, 0) << a.name;
    if (std::string_view(a.name) == "MSTRU" || std::string_view(a.name) == "ICRPRE") continue;
    std::int64_t nonzero = 0;
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(len) * w; ++k) nonzero += IW(adr + k) != 0;
    EXPECT_EQ(nonzero, 0) << a.name;
  }

  int ierr = 0;
  IntView rec = IW.from(ARGTIP(IW, "MSTRU", 0, ierr), 610);
  struct Value {
    const char* name;
    int value;
  } values[] = {
      {"IDPROG", 10}, {"MXUSRTAB", 10000}, {"MXMUSRGE", 13}, {"MXGEOS", 10000}, {"MXGEPR", 20},
      {"MXADPR", 3},  {"LPUQEX", 23},      {"NNP", 2},       {"NEL", 1},       {"MXSTRU", 200},
      {"NMA", 1},     {"MXMAPR", 58},
  };
  for (const Value& v : values) EXPECT_EQ(GTSTRU(rec, v.name, 0, ierr), v.value) << v.name;
  EXPECT_EQ(ierr, 0);

  // The prefix, one code per word, then zeros.
  int p = ARGTIP(IW, "ICRPRE", 0, ierr);
  std::vector<int> prefix;
  for (int k = 0; k < 5; ++k) prefix.push_back(IW(p + k));
  EXPECT_EQ(prefix, (std::vector<int>{'o', 'u', 't', 0, 0}));
  EXPECT_EQ(IW(p + 255), 0);
}

TEST(DriverArrays, TooSmallAWorkArrayFailsTheRun) {
  // The joint reader's command store is the first thing that does not fit:
  // what it keeps free for the later readers is more than there is.
  Conversion run(1000000);
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.log,
            e2e::crlf("\n  *** ERROR IN STAD_NODE\n"
                      "   No room for the command store; free words:      645918, promised:    700000\n"
                      "\n\n\n\n  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\n"));
}

}  // namespace
}  // namespace kelvorn
