// Find-or-append of the geometry list: sharing of named sections, one entry
// per parametric line, the reserve IDs of colliding sections, the capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sections/geolist.h"
#include "sections/hollow.h"
#include "sections/tables.h"
#include "sections/userprof.h"
#include "support/text.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Unit where Stad_GeoFind writes its warnings and errors; captureUnit collects it as text.
constexpr int kLog = 17;

// A geometry list of MXGEOS entries, as the driver books it (zeroed).
struct GeoList {
  // The three arrays start zeroed, tcrgeo holding kGeoRowLen words per entry. The index lives with
  // the list so its state carries over between add calls.
  explicit GeoList(int mx = kGeoCapacity)
      : mxgeos(mx),
        mexgeo(static_cast<std::size_t>(mx), 0),
        mgetyp(static_cast<std::size_t>(mx), 0),
        tcrgeo(static_cast<std::size_t>(mx) * kGeoRowLen, 0.0) {}
  int mxgeos;
  // nge counts the entries in use, and ierr becomes -1 when a call fails.
  int nge = 0;
  std::vector<std::int32_t> mexgeo, mgetyp;
  std::vector<double> tcrgeo;
  GeoIndex index;
  int ierr = 0;

  // One property line: the producer's ID, type and row; the entry it gets.
  int add(int id, int type, std::vector<double> row, int lpu = kLog) {
    // The row is padded with zeros to the 100 words of the view handed over below.
    row.resize(100, 0.0);
    int igeo = -1;
    // igeo comes back as the 1-based entry number, or 0 on failure, as the capacity test shows.
    Stad_GeoFind(id, type, RealView(row.data(), 100), nge, IntView(mexgeo.data(), mxgeos),
                 RealView(tcrgeo.data(), std::ssize(tcrgeo)), IntView(mgetyp.data(), mxgeos),
                 kGeoRowLen, mxgeos, index, igeo, lpu, ierr);
    return igeo;
  }
  int id(int k) const { return mexgeo[static_cast<std::size_t>(k - 1)]; }
  int type(int k) const { return mgetyp[static_cast<std::size_t>(k - 1)]; }
  double p(int k, int j) const { return tcrgeo[static_cast<std::size_t>((k - 1) * kGeoRowLen + j - 1)]; }
};

struct Section {
  int type = 0, id = 0;
  std::vector<double> row = std::vector<double>(20, 0.0);
};

Section table(SectionTable t, std::string_view name) {
  Section s;
  RealView v(s.row.data(), 20);
  FixedText<64> n(name);
  if (t == SectionTable::British) Stad_Brit_Tab(n, s.type, s.id, v);
  if (t == SectionTable::European) Stad_Euro_Tab(n, s.type, s.id, v);
  if (t == SectionTable::American) Stad_US_Tab(n, s.type, s.id, v);
  return s;
}

// A table section found again returns its entry. Parametric lines, with a negative ID, get a new
// entry every time, even with an equal row, under an ID of the negated base plus the entry number:
// 91000 + 2 and 91000 + 3.
TEST(StadGeoFind, TableSectionsSharedParametricOnesNot) {
  GeoList g;
  std::string log = captureUnit(kLog, [&] {
    Section he = table(SectionTable::European, "HE300A");
    EXPECT_EQ(g.add(he.id, he.type, he.row), 1);
    EXPECT_EQ(g.add(he.id, he.type, he.row), 1);
    EXPECT_EQ(g.add(-91000, kGeoPipe, {0.09, 0.1, 0.005}), 2);
    EXPECT_EQ(g.add(-91000, kGeoPipe, {0.09, 0.1, 0.005}), 3);
  });
  EXPECT_EQ(log, "");
  EXPECT_EQ(g.ierr, 0);
  EXPECT_EQ(g.nge, 3);
  EXPECT_EQ(g.id(1), 200396);
  EXPECT_EQ(g.type(1), kGeoIProfile);
  EXPECT_EQ(g.p(1, 1), 0.29);
  EXPECT_EQ(g.id(2), 91002);
  EXPECT_EQ(g.id(3), 91003);
  EXPECT_EQ(g.p(3, 3), 0.005);
}

TEST(StadGeoFind, ParametricIdsCountFromTheUserSections) {
  GeoList g;
  // Two user-table sections, stored before the property lines.
  g.mexgeo[0] = 1;
  g.mexgeo[1] = 2;
  g.mgetyp[0] = g.mgetyp[1] = kGeoIProfile;
  g.nge = 2;
  EXPECT_EQ(g.add(-kGeoBasePipe, kGeoPipe, {0.09, 0.1, 0.005}), 3);
  EXPECT_EQ(g.add(-kGeoEuroBaseBox, kGeoBox, {0.2, 0.01, 0.01, 0.01, 0.1}), 4);
  EXPECT_EQ(g.id(3), 91003);
  EXPECT_EQ(g.id(4), 930004);
  EXPECT_EQ(g.ierr, 0);
}

Section hollow(std::string_view name) {
  Section s;
  Stad_HolSect(FixedText<64>(name), s.type, s.id, RealView(s.row.data(), 20));
  // The row is scaled by 0.001, so the second word of SHS100X6 becomes 0.006.
  for (double& v : s.row) v *= 0.001;
  return s;
}

// An equal ID with a different row gets a reserve ID and a warning, and a repeat of either section
// returns its existing entry. Reserves run 1000001, 1000002 until a larger ID such as 20010010
// appears, then start above it at 100000001. At 2000010010 the next reserve is the largest ID plus
// one.
TEST(StadGeoFind, CollidingSectionsTakeReserveIds) {
  struct Case {
    const char* what;
    std::vector<Section> sections;  // in the order of the property lines
    std::vector<int> ids;           // the entries' IDs
    std::string warnings;
  };
  Section plate5{kGeoPlate, -kGeoBasePlate, {0.02}};
  Section userHe;  // a user-file line of type 2 on data line 396
  userHe.type = kGeoIProfile;
  userHe.id = 200396;
  userHe.row = {0.3, 0.01, 0.3, 0.02, 0.3, 0.02};
  userHe.row.resize(20);
  std::vector<Section> fillers(4, Section{kGeoPipe, -kGeoBasePipe, {0.01, 0.02, 0.005}});
  std::vector<Section> platesCase = {hollow("SHS100X5"), fillers[0], fillers[0], fillers[0], plate5};
  std::vector<Section> plateFirst = fillers;
  plateFirst.push_back(plate5);
  plateFirst.push_back(hollow("SHS100X5"));
  const Case cases[] = {
      {"SHS100X6 then SHS100X6.3",
       {hollow("SHS100X6"), hollow("SHS100X6.3"), hollow("SHS100X6.3"), hollow("SHS100X6")},
       {100006, 1000001},
       lines({"  *** Warning: Geometry ID    100006 already used, new ID:   1000001"})},
      {"SHS100X5, then a plate as entry 6 (100006 is free), no collision",
       {hollow("SHS100X5"), fillers[0], fillers[0], fillers[0], fillers[0], plate5},
       {100005, 91002, 91003, 91004, 91005, 100006},
       ""},
      {"SHS100X5 then a plate stored as entry 5",
       platesCase,
       {100005, 91002, 91003, 91004, 1000001},
       lines({"  *** Warning: Geometry ID    100005 already used, new ID:   1000001"})},
      {"a plate stored as entry 5, then SHS100X5",
       plateFirst,
       {91001, 91002, 91003, 91004, 100005, 1000001},
       lines({"  *** Warning: Geometry ID    100005 already used, new ID:   1000001"})},
      {"British and American rows of one number",
       {table(SectionTable::British, "UC203X203X46"), table(SectionTable::American, "M4X4.08"),
        table(SectionTable::British, "UC203X203X46")},
       {20592, 100001},
       lines({"  *** Warning: Geometry ID     20592 already used, new ID:    100001"})},
      {"a European row and a user-file line",
       {table(SectionTable::European, "HE300A"), userHe, userHe, table(SectionTable::European, "HE300A")},
       {200396, 1000001},
       lines({"  *** Warning: Geometry ID    200396 already used, new ID:   1000001"})},
      {"two collisions take the next reserve numbers",
       {hollow("SHS100X6"), hollow("SHS100X6.3"), hollow("SHS100X5.5")},
       {100006, 1000001, 1000002},
       lines({"  *** Warning: Geometry ID    100006 already used, new ID:   1000001",
              "  *** Warning: Geometry ID    100006 already used, new ID:   1000002"})},
      {"a reserve number overtaken by a larger ID starts above it",
       {hollow("SHS100X6"), hollow("SHS100X6.3"), hollow("RHS200X100X10"), hollow("SHS100X5.5")},
       {100006, 1000001, 20010010, 100000001},
       lines({"  *** Warning: Geometry ID    100006 already used, new ID:   1000001",
              "  *** Warning: Geometry ID    100006 already used, new ID: 100000001"})},
      {"at 9 digits the reserve goes on from the largest ID",
       {hollow("RHS20000X100X10"), hollow("RHS20000X100X10.4")},
       {2000010010, 2000010011},
       lines({"  *** Warning: Geometry ID2000010010 already used, new ID:2000010011"})},
  };
  // A fresh list per case keeps reserve numbers and the index from carrying over.
  for (const Case& c : cases) {
    GeoList g;
    std::string log = captureUnit(kLog, [&] {
      for (const Section& s : c.sections) g.add(s.id, s.type, s.row);
    });
    EXPECT_EQ(g.ierr, 0) << c.what;
    ASSERT_EQ(g.nge, static_cast<int>(c.ids.size())) << c.what;
    for (int k = 1; k <= g.nge; ++k) EXPECT_EQ(g.id(k), c.ids[static_cast<std::size_t>(k - 1)]) << c.what << " entry " << k;
    EXPECT_EQ(log, c.warnings) << c.what;
  }
}

// Section a collided and was stored as 1000001, yet adding it again under its table ID still
// returns entry 2, and p(2, 2) confirms that entry holds a's row.
TEST(StadGeoFind, MovedSectionIsFoundAgainUnderItsReturnedId) {
  GeoList g;
  Section a = hollow("SHS100X6"), b = hollow("SHS100X6.3");
  captureUnit(kLog, [&] {
    EXPECT_EQ(g.add(b.id, b.type, b.row), 1);
    EXPECT_EQ(g.add(a.id, a.type, a.row), 2);
    EXPECT_EQ(g.add(b.id, b.type, b.row), 1);
    EXPECT_EQ(g.add(a.id, a.type, a.row), 2);
  });
  EXPECT_EQ(g.id(2), 1000001);
  EXPECT_NEAR(g.p(2, 2), 0.006, 1e-15);
  EXPECT_NEAR(g.p(1, 2), 0.0063, 1e-15);
}

// Entry 2 was written straight into the arrays, yet the next lookup finds it instead of appending,
// and entry 1 is still found.
TEST(StadGeoFind, IndexFollowsEntriesItDidNotSee) {
  GeoList g;
  Section he = table(SectionTable::European, "HE300A");
  EXPECT_EQ(g.add(he.id, he.type, he.row), 1);
  // An entry appended behind the index's back (as the user-table reader does).
  g.mexgeo[1] = 20592;
  g.mgetyp[1] = kGeoIProfile;
  g.nge = 2;
  Section uc = table(SectionTable::British, "UC203X203X46");
  for (int j = 0; j < 20; ++j) g.tcrgeo[static_cast<std::size_t>(kGeoRowLen + j)] = uc.row[static_cast<std::size_t>(j)];
  EXPECT_EQ(g.add(uc.id, uc.type, uc.row), 2);
  EXPECT_EQ(g.add(he.id, he.type, he.row), 1);
  EXPECT_EQ(g.nge, 2);
}

// Filling all kGeoCapacity slots works. One more returns 0 with ierr -1, leaves nge unchanged and
// logs a blank line, the error line and the limit.
TEST(StadGeoFind, CapacityAndIdRangeAreChecked) {
  GeoList g;
  for (int k = 1; k <= kGeoCapacity; ++k) ASSERT_EQ(g.add(-kGeoBasePipe, kGeoPipe, {0.01, 0.02}), k);
  EXPECT_EQ(g.id(kGeoCapacity), 91000 + kGeoCapacity);
  int igeo = -1;
  std::string log = captureUnit(kLog, [&] { igeo = g.add(-kGeoBasePipe, kGeoPipe, {0.01, 0.02}); });
  EXPECT_EQ(igeo, 0);
  EXPECT_EQ(g.ierr, -1);
  EXPECT_EQ(g.nge, kGeoCapacity);
  EXPECT_EQ(log, lines({"", "  *** ERROR IN Stad_GeoFind ***",
                        "   More geometries than the limit of     10000"}));

  // A parametric ID whose base + entry number passes 32 bits.
  GeoList h;
  // The negated base 2147483647 plus entry 1 is 2147483648, one past the 32-bit maximum, so the
  // call fails and nothing is appended.
  log = captureUnit(kLog, [&] { igeo = h.add(-2147483647, kGeoPipe, {0.01}); });
  EXPECT_EQ(igeo, 0);
  EXPECT_EQ(h.ierr, -1);
  EXPECT_EQ(h.nge, 0);
  EXPECT_EQ(log, lines({"", "  *** ERROR IN Stad_GeoFind ***",
                        "   Geometry ID outside the integer range:           2147483648"}));
  GeoList m;
  // The most negative int is refused the same way, with no entry added.
  log = captureUnit(kLog, [&] { igeo = m.add(-2147483647 - 1, kGeoPipe, {0.01}); });
  EXPECT_EQ(m.ierr, -1);
  EXPECT_EQ(m.nge, 0);
}

// The lookups go through the index, not through the list: once the full
// list is known to the index, every entry is found again by its ID (50,000
// lookups in a scattered order) even with MEXGEO cleared, which a search
// through the list would no longer match; nothing is appended.
TEST(StadGeoFind, LookupsGoThroughTheIndex) {
  GeoList g;
  std::vector<Section> secs;
  for (int k = 1; k <= kGeoCapacity; ++k) {
    Section s{kGeoBox, 3000000 + k, {0.1, 0.01, 0.01, 0.01, 0.1}};
    secs.push_back(s);
    ASSERT_EQ(g.add(s.id, s.type, s.row), k);
  }
  std::fill(g.mexgeo.begin(), g.mexgeo.end(), 0);
  for (int m = 0; m < 50000; ++m) {
    // 7919 shares no factor with 10000, so the index runs through all 10000 sections in a
    // scattered order every 10000 steps.
    const Section& s = secs[static_cast<std::size_t>((m * 7919) % kGeoCapacity)];
    ASSERT_EQ(g.add(s.id, s.type, s.row), s.id - 3000000) << m;
  }
  EXPECT_EQ(g.nge, kGeoCapacity);
  EXPECT_EQ(g.ierr, 0);
  // Entry 1's ID is still 0, so every lookup succeeded through the index without rewriting MEXGEO.
  EXPECT_EQ(g.id(1), 0);
}

}  // namespace
}  // namespace kelvorn
