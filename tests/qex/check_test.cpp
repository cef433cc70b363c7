// The pre-write checks: repeated IDs in each ID array, the counting and
// renumbering modes, the base of new IDs, zero-length members and the
// points of an element.
#include "qex/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "support/workarray.h"
#include "tests/e2e/harness.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

// Unit every routine here logs to; a UnitCapture on this unit gives the text a check wrote.
constexpr int kLog = 17;

// The view points into the vector's own storage, so what a routine writes there, such as NUMOCC's
// new IDs, shows in the vector.
IntView view(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }

// A store with the control record and the arrays the checks read.
class Store {
 public:
  // The control record MSTRU is booked, zeroed and opened before any other array, since put and
  // ids find it through ARGTIP on every call.
  Store() {
    EXPECT_TRUE(wa_.allocate(200000));
    int ierr = 0;
    DMSOPN_32(IW(), 200000, -203, 0, kLog, ierr);
    ARINIT(IW(), {}, 6, 200, 1, kLog, ierr);
    int p = 0;
    ARBOOK(IW(), arr::MSTRU, p, kMstruWords, arr::MSTRU.store, arr::MSTRU.dtype, kLog, ierr);
    ARZERO(IW(), arr::MSTRU, kLog, ierr);
    STROPN(IW().from(p), kMstruWords, 1, 1, kLog, ierr);
    EXPECT_EQ(ierr, 0);
  }
  IntView IW() const { return wa_.IW(); }
  RealView RW() const { return wa_.RW(); }
  // Books NAME with the IDs and stores their count under COUNT in the control record; an empty
  // vector still books the array, with a count of 0.
  void ids(const ModelArray& name, CtlName count, std::vector<int> v) {
    ints(name, v);
    int ierr = 0;
    PTSTRU(IW().from(ARGTIP(IW(), arr::MSTRU, kLog, ierr)), count, static_cast<int>(v.size()), kLog, ierr);
  }
  void put(CtlName name, int value) {
    int ierr = 0;
    PTSTRU(IW().from(ARGTIP(IW(), arr::MSTRU, kLog, ierr)), name, value, kLog, ierr);
  }
  // ARBOOK returns the array's first word in P; the values are written from that word on, integers
  // through IW and reals through RW.
  void ints(const ModelArray& name, const std::vector<int>& v) {
    int ierr = 0, p = 0;
    ARBOOK(IW(), name, p, static_cast<int>(v.size()), name.store, name.dtype, kLog, ierr);
    EXPECT_EQ(ierr, 0) << name.name;
    for (std::size_t k = 0; k < v.size(); ++k) IW()(p + static_cast<int>(k)) = v[k];
  }
  void reals(const ModelArray& name, const std::vector<double>& v) {
    int ierr = 0, p = 0;
    ARBOOK(IW(), name, p, static_cast<int>(v.size()), name.store, name.dtype, kLog, ierr);
    EXPECT_EQ(ierr, 0) << name.name;
    for (std::size_t k = 0; k < v.size(); ++k) RW()(p + static_cast<int>(k)) = v[k];
  }
  std::vector<int> get(const ModelArray& name, int n) {
    int ierr = 0;
    const int p = ARGTIP(IW(), name, kLog, ierr);
    std::vector<int> v;
    for (int k = 0; k < n; ++k) v.push_back(IW()(p + k));
    return v;
  }

 private:
  WorkArray wa_;
};

// Every ID array with the IDs given, the others empty.
struct IdModel : Store {
  // Materials default to the one ID 1 and geometries to none; the two local-system IDs are zeros,
  // which end their range before any ID is compared.
  IdModel(std::vector<int> nodes, std::vector<int> elements, std::vector<int> mats = {1},
          std::vector<int> geos = {}) {
    ids(arr::MNPEX, ctl::NNP, nodes);
    ids(arr::MELEX, ctl::NEL, elements);
    ids(arr::MEXMAT, ctl::NMA, mats);
    ids(arr::MEXGEO, ctl::NGE, geos);
    ids(arr::MEXECC, ctl::NECC, {});
    ids(arr::MEXLOC, ctl::NLC, {0, 0});
    ids(arr::MEXTRA, ctl::NTRANS, {});
  }
  std::string check(int& status) {
    UnitCapture log(kLog);
    CHK_Doubly_Def(IW(), RW(), kLog, status);
    return log.text();
  }
};

std::string block(int id, int pos, int count) {
  // Right-aligns V in ten columns, as 2 becomes nine blanks and "2".
  auto i10 = [](int v) {
    std::string s = std::to_string(v);
    return std::string(10 - s.size(), ' ') + s;
  };
  return "     ERROR IN *NUMOCC* \n ID is defined more than once \n ID                     :" + i10(id) +
         "\n First location of ID   :" + i10(pos) + "\n Number of identical IDs:" + i10(count) +
         "\n Legal number of same ID:         1\n";
}

std::string conflict(const char* label) {
  return std::string("\n  *** ERROR IN CHK_Doubly_Def ***\n\n\n   Conflict during genreration of IDs for: ") +
         label + "\n";
}

TEST(CHK_Doubly_Def, FirstArrayWithARepeatedIdFails) {
  struct Case {
    std::vector<int> nodes, elements, mats, geos;
    std::string log;
  };
  // ID 2 at positions 2 and 4 gives one block per occurrence, each with its own position, then the
  // conflict for Nodes, and the repeated element IDs get none; in the last row -5 and 5 are
  // different IDs and the zeros end the range, so nothing fails.
  const Case cases[] = {
      // The element IDs repeat too, but are not examined.
      {{1, 2, 3, 2}, {10, 10}, {1}, {}, block(2, 2, 2) + block(2, 4, 2) + conflict("Nodes   ")},
      {{1, 2}, {10, 20, 0, 10}, {1}, {}, ""},  // the range ends at the zero
      {{1, 2}, {10}, {4, 4}, {}, block(4, 1, 2) + block(4, 2, 2) + conflict("Material")},
      {{1, 2}, {10}, {1}, {7, 8, 7}, block(7, 1, 2) + block(7, 3, 2) + conflict("Geometry")},
      {{-5, 5, 0, 0}, {10}, {1}, {}, ""},
  };
  for (const Case& c : cases) {
    IdModel m(c.nodes, c.elements, c.mats, c.geos);
    int status = 0;
    EXPECT_EQ(m.check(status), e2e::crlf(c.log));
    EXPECT_EQ(status, c.log.empty() ? 0 : -1);
  }
}

TEST(CHK_Doubly_Def, MissingArrayFails) {
  Store m;
  // Only the node IDs are booked, so the element ID array is the one the check cannot find, and
  // the log names it.
  m.ids(arr::MNPEX, ctl::NNP, {1});
  int status = 0;
  UnitCapture log(kLog);
  CHK_Doubly_Def(m.IW(), m.RW(), kLog, status);
  const std::string text = log.text();
  EXPECT_EQ(status, -1);
  EXPECT_NE(text.find(arr::MELEX.name), std::string::npos);
  EXPECT_NE(text.find("  *** ERROR IN CHK_Doubly_Def ***"), std::string::npos);
}

TEST(NUMOCC, CountsEveryPositionAgainstTheLegalNumber) {
  std::vector<int> ids = {3, 3, 4};
  int stat = 9;
  UnitCapture log(kLog);
  // With 2 as the legal number, ID 4 occurring once is reported as well: fewer than the legal
  // number fails, not only more.
  NUMOCC(view(ids), 3, 2, kLog, stat);
  EXPECT_EQ(stat, -1);
  EXPECT_NE(log.text().find(" Number of identical IDs:         1\r\n Legal number of same ID:         2"),
            std::string::npos);
}

TEST(NUMOCC, RenumbersRepeatsAboveEveryId) {
  std::vector<int> ids = {5, 7, 5, 5, 7, -9999};
  int stat = 9;
  UnitCapture log(kLog);
  // Legal number -1 renumbers: the first 5 and the first 7 stay, and the repeats at positions 3, 4
  // and 5 get 10001, 10002 and 10003, above the largest magnitude 9999.
  NUMOCC(view(ids), 6, -1, kLog, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(ids, (std::vector<int>{5, 7, 10001, 10002, 10003, -9999}));
  EXPECT_EQ(log.text(), e2e::crlf("\n Doubly Def. ID:        5 New ID Generated:    10001\n"
                                  "\n Doubly Def. ID:        5 New ID Generated:    10002\n"
                                  "\n Doubly Def. ID:        7 New ID Generated:    10003\n"));
}

TEST(NEWIDB, BaseAboveTheLargestMagnitude) {
  struct Case {
    long long vmax;
    int base;
  };
  // From the rows: the base is the first power of ten above VMAX, never below 1000, as 12345 gives
  // 100000 and 999 gives 1000; for 123456789 and the int maximum it is VMAX itself.
  for (Case c : {Case{0, 1000}, Case{5, 1000}, Case{999, 1000}, Case{9999, 10000}, Case{12345, 100000},
                 Case{99999999, 100000000}, Case{123456789, 123456789}, Case{2147483647, 2147483647}}) {
    EXPECT_EQ(NEWIDB(c.vmax, 9, 4), c.base) << c.vmax;
  }
}

// Members 1-4 over joints and eccentricities; plate 5 over two joints at one
// place.
struct LengthModel : Store {
  LengthModel() {
    put(ctl::NNP, 5);
    put(ctl::NEL, 5);
    put(ctl::NWMNPC, 12);
    put(ctl::NECC, 2);
    ints(arr::MELEX, {1, 2, 3, 4, 5});
    // MELTYP and MPMNPC have NEL + 1 words; element K's nodes are MNPC words MPMNPC(K) to
    // MPMNPC(K+1) - 1, so elements 1-4 have two nodes and element 5 four.
    ints(arr::MELTYP, {15, 15, 15, 24, 24, 0});
    ints(arr::MPMNPC, {1, 3, 5, 7, 9, 13});
    // 1: joints 1 and 2 at one place; 2: 1e-6 long; 3: ends 2, 4 moved onto
    // one point; 4: a plate of type 24 is in slot 4 with two nodes (not
    // looked at); 5: a plate with coinciding nodes.
    ints(arr::MNPC, {1, 2, 1, 3, 2, 4, 1, 2, 1, 2, 3, 4});
    // Element 3's two end slots point to eccentricity rows 1 and 2; every other slot has none.
    ints(arr::MELECC, {0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0});
    reals(arr::TCOORD, {0, 0, 0, 0, 0, 0, 1e-6, 0, 0, 1, 0, 0, 5, 5, 5});
    // Rows of nine words whose first three are the offset, so row 1 moves a point by +0.5 in X and
    // row 2 by -0.5.
    reals(arr::ECC, {0.5, 0, 0, 0, 0, 0, 0, 0, 0, -0.5, 0, 0, 9, 9, 9, 9, 9, 9});
  }
};

TEST(CHK_ZeroLen, MembersOfNoLengthSwitchedOff) {
  LengthModel m;
  int status = 0;
  UnitCapture log(kLog);
  CHK_ZeroLen(m.IW(), m.RW(), kLog, status);
  EXPECT_EQ(status, 0);
  // Element 1 (joints 1 and 2 at the origin) and element 3 (node 2 at 0 + 0.5, node 4 at 1 - 0.5)
  // have no length and get a negated type; element 2, 1e-6 long, keeps its type, as do the type-24
  // plates.
  EXPECT_EQ(m.get(arr::MELTYP, 5), (std::vector<int>{-15, 15, -15, 24, 24}));
  EXPECT_EQ(log.text(), "");
}

TEST(COOELM, PointsMovedByTheirEccentricities) {
  LengthModel m;
  int ierr = 0;
  auto pointer = [&](const ModelArray& name) { return ARGTIP(m.IW(), name, kLog, ierr); };
  const IntView MNPC = m.IW().from(pointer(arr::MNPC), 12), MPMNPC = m.IW().from(pointer(arr::MPMNPC), 6),
                MELECC = m.IW().from(pointer(arr::MELECC), 12);
  const RealView TCOORD = m.RW().from(pointer(arr::TCOORD), 15), ECC = m.RW().from(pointer(arr::ECC), 18);
  std::vector<double> xyz(12, 7.0);
  // With room for 99 nodes, element 3's two moved points fill words 1-6, and words 7-12 keep the 7
  // they held.
  COOELM(3, RealView(xyz.data(), 12), MNPC, MPMNPC, MELECC, TCOORD, ECC, 9, 99, kLog, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(xyz, (std::vector<double>{0.5, 0, 0, 0.5, 0, 0, 7, 7, 7, 7, 7, 7}));
  // Words 4-9 of an eccentricity row are never the offset.
  EXPECT_EQ(ECC(13), 9.0);

  UnitCapture log(kLog);
  // Element 5 has four nodes but room for three: only three points are written, ierr stays 0 and
  // the warning goes to the log.
  COOELM(5, RealView(xyz.data(), 12), MNPC, MPMNPC, MELECC, TCOORD, ECC, 9, 3, kLog, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(xyz, (std::vector<double>{0, 0, 0, 0, 0, 0, 1e-6, 0, 0, 7, 7, 7}));
  // Element number 0 gives ierr -1, and the log ends with the error line after the warning.
  COOELM(0, RealView(xyz.data(), 12), MNPC, MPMNPC, MELECC, TCOORD, ECC, 9, 99, kLog, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(log.text(),
            e2e::crlf("\n\n *** Warning from routine COOELM ***\n\n\n"
                      "   Number of nodes per element ecceded !\n"
                      "   Actual element number, (internal) :          5\n"
                      "   Actual number of element nodes    :          4\n"
                      "   Max number of element nodes       :          3\n"
                      "\n\n *** ERROR   IN ROUTINE COOELM ***\n"));
}

}  // namespace
}  // namespace kelvorn
