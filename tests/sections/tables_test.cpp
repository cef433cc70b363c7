// The built-in section tables: lookups of known sections, the shape of the
// generated data, and (where the section data folder is there) every row
// against the CSV row that the placing rule puts there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "sections/geolist.h"
#include "sections/tables.h"
#include "support/text.h"

namespace kelvorn {
namespace {

// One expected lookup: the table, the name, the type and ID the lookup must return, and the
// leading row slots in metres.
struct Lookup {
  SectionTable table;
  const char* name;
  int type, id;
  std::vector<double> row;  // P1.. (the rest must be 0)
};

// Pre-fills 24 slots with -1 so the caller can see that the lookup writes slots 0 to 19 and leaves
// 20 to 23 alone. The three ifs pick the routine for the given table.
void lookup(SectionTable t, std::string_view name, int& type, int& id, std::vector<double>& row) {
  row.assign(24, -1.0);  // words beyond 20 stay untouched
  RealView v(row.data(), 24);
  FixedText<64> n(name);
  if (t == SectionTable::British) Stad_Brit_Tab(n, type, id, v);
  if (t == SectionTable::European) Stad_Euro_Tab(n, type, id, v);
  if (t == SectionTable::American) Stad_US_Tab(n, type, id, v);
}

TEST(SectionTables, KnownSectionsAndHollowNames) {
  const double in = 25.4;
  // American rows convert inches as inches × 25.4 × 0.001, so W8X31 depth 8.00 in → 0.2032 m.
  // L100X100X10 shows the angle layout: 100 − 10/2 = 95 mm → .095, half the thickness .005 three
  // times, the leg .1, then the thickness twice. PIPS5 takes its inner diameter as outer − 2 ×
  // wall.
  const std::vector<Lookup> cases = {
      {SectionTable::European, "HE300A", 2, 200396, {.29, .0085, .3, .014, .3, .014}},
      {SectionTable::British, "UC203X203X46", 2, 20592, {.2032, .0072, .2036, .011, .2036, .011}},
      {SectionTable::American, "W8X31", 2, 20317,
       {8.00 * in * 0.001, 0.285 * in * 0.001, 7.995 * in * 0.001, 0.435 * in * 0.001,
        7.995 * in * 0.001, 0.435 * in * 0.001}},
      {SectionTable::European, "L100X100X10", 5, 500865, {.095, .005, .005, .005, .1, .01, .01, 0}},
      {SectionTable::American, "PIPS5", 1, 10201,
       {(0.840 * in - 2 * (0.109 * in)) * 0.001, 0.840 * in * 0.001, 0.109 * in * 0.001}},
      {SectionTable::American, "L20202", 5, 50801,
       {(2.0 * in - 0.125 * in / 2) * 0.001, 0.125 * in / 2 * 0.001, 0.125 * in / 2 * 0.001,
        0.125 * in / 2 * 0.001, 2.0 * in * 0.001, 0.125 * in * 0.001, 0.125 * in * 0.001}},
      {SectionTable::British, "PIP213.2", 1, 10301, {(21.3 - 6.4) * 0.001, 21.3 * 0.001, 3.2 * 0.001}},
      {SectionTable::British, "TUB20202.0", 3, 30001, {.02, .002, .002, .002, .02}},
      {SectionTable::British, "UA25X25X3", 5, 50701, {.0235, .0015, .0015, .0015, .025, .003, .003}},
      {SectionTable::European, "100X5SHS", 3, 300097, {.1, .005, .005, .005, .1}},
      // Hollow-section names that no row holds.
      {SectionTable::European, "SHS100X5", 3, 100005, {.1, .005, .005, .005, .1}},
      {SectionTable::European, "120X5SHS", 3, 120005, {.12, .005, .005, .005, .12}},
      {SectionTable::European, "RHS200X100X10", 3, 20010010, {.2, .01, .01, .01, .1}},
      {SectionTable::European, "CHS114.3X6.3", 1, 114006,
       {(114.3 - 2 * 6.3) * 0.001, 114.3 * 0.001, 6.3 * 0.001}},
      {SectionTable::European, "CHS48.3X3.2", 1, 48003,
       {(48.3 - 2 * 3.2) * 0.001, 48.3 * 0.001, 3.2 * 0.001}},
      // Not found: case counts, no hollow decoding outside the European
      // table, blank rows and names.
      {SectionTable::European, "RHS200X100", 0, 0, {}},
      {SectionTable::European, "SHS0.4X0.4", 0, 0, {}},
      {SectionTable::European, "he300a", 0, 0, {}},
      {SectionTable::European, "120x5SHS", 3, 300114, {.12, .005, .005, .005, .12}},
      {SectionTable::British, "SHS100X5", 0, 0, {}},
      {SectionTable::American, "HE300A", 0, 0, {}},
      {SectionTable::British, "", 0, 0, {}},
      {SectionTable::European, "HE300", 0, 0, {}},
      {SectionTable::European, "HE300AX", 0, 0, {}},
  };
  // Table IDs are type × 100000 + row number, so 100X5SHS in row 97 is 300097 and HE300A in row
  // 396 is 200396. Names decoded as hollow sections get the decoder's ID instead, for example
  // SHS100X5 → 100005. Names match as spelled: "he300a" is not found, while the stored lower-case
  // "120x5SHS" is found.
  for (const Lookup& c : cases) {
    int type = -1, id = -1;
    std::vector<double> row;
    lookup(c.table, c.name, type, id, row);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    // Slots past the expected values must be 0, so a name that is not found must zero all 20
    // slots.
    for (int j = 0; j < 20; ++j) {
      const double want = j < static_cast<int>(c.row.size()) ? c.row[static_cast<std::size_t>(j)] : 0.0;
      EXPECT_NEAR(row[static_cast<std::size_t>(j)], want, 1e-15) << c.name << " P" << j + 1;
    }
    // Slots 20 to 23 must keep the -1 that lookup put there, so no routine writes past 20 words.
    for (int j = 20; j < 24; ++j) EXPECT_EQ(row[static_cast<std::size_t>(j)], -1.0) << c.name;
  }
}

// Files write fractional C, M and MC weights without the fraction (C, M) or
// without the point (MC); such a name is the row right after the standard
// one, with the same values.
TEST(SectionTables, AmericanFractionalWeightsAsFilesWriteThem) {
  // Each pair is a name as files write it and the standard name it stands for.
  const std::pair<const char*, const char*> cases[] = {
      {"C6X10", "C6X10.5"},    {"C15X33", "C15X33.9"},   {"M6X3", "M6X3.7"},
      {"M8X6", "M8X6.2"},      {"MC6X153", "MC6X15.3"},  {"MC18X519", "MC18X51.9"},
  };
  for (const auto& [written, standard] : cases) {
    int type = 0, id = 0, stdType = 0, stdId = 0;
    std::vector<double> row, stdRow;
    lookup(SectionTable::American, written, type, id, row);
    lookup(SectionTable::American, standard, stdType, stdId, stdRow);
    EXPECT_EQ(stdType, kGeoIProfile) << standard;
    EXPECT_EQ(type, kGeoIProfile) << written;
    // The written form is stored as the row right after the standard one, so its ID is one higher
    // while the type and every row slot match.
    EXPECT_EQ(id, stdId + 1) << written;
    EXPECT_EQ(row, stdRow) << written;
  }
}

// Exact equality fixes the order of operations: the inch value is multiplied by 25.4 first and by
// 0.001 second, and floating-point products taken in another order can differ in the last bit.
TEST(SectionTables, AmericanRowsAreInchesTimes25_4ThenTimes0_001) {
  int type = 0, id = 0;
  std::vector<double> row;
  lookup(SectionTable::American, "W8X31", type, id, row);
  EXPECT_EQ(row[0], 8.00 * 25.4 * 0.001);
  EXPECT_EQ(row[2], 7.995 * 25.4 * 0.001);
}

// Row type depends only on the table and the 1-based row number. For example, British rows 1–300
// are type 3, 301–500 type 1, 501–700 type 2 and 701–800 type 5, and any row past 800 is 0.
TEST(SectionTables, RowTypesByRange) {
  struct Case {
    SectionTable t;
    int row, type;
  };
  const Case cases[] = {
      {SectionTable::British, 1, 3},    {SectionTable::British, 300, 3},
      {SectionTable::British, 301, 1},  {SectionTable::British, 500, 1},
      {SectionTable::British, 501, 2},  {SectionTable::British, 700, 2},
      {SectionTable::British, 701, 5},  {SectionTable::British, 800, 5},
      {SectionTable::British, 801, 0},  {SectionTable::European, 200, 3},
      {SectionTable::European, 201, 1}, {SectionTable::European, 301, 2},
      {SectionTable::European, 701, 5}, {SectionTable::European, 1000, 5},
      {SectionTable::American, 200, 3}, {SectionTable::American, 201, 1},
      {SectionTable::American, 800, 2}, {SectionTable::American, 801, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(sectionRowType(c.t, c.row), c.type) << c.row;
}

// A 1-based inclusive row range, the type all its rows carry, and how many of its rows hold a
// section.
struct Range {
  int first, last, type, filled;
};

TEST(SectionTables, GeneratedDataKeepsTheLayout) {
  // Filled rows per range, as the generator placed them.
  const std::map<SectionTable, std::vector<Range>> ranges = {
      {SectionTable::British, {{1, 300, 3, 300}, {301, 500, 1, 200}, {501, 700, 2, 200},
                               {701, 800, 5, 81}, {801, 1000, 0, 0}}},
      {SectionTable::European, {{1, 200, 3, 200}, {201, 300, 1, 0}, {301, 700, 2, 210},
                                {701, 1000, 5, 255}}},
      {SectionTable::American, {{1, 200, 3, 200}, {201, 300, 1, 51}, {301, 800, 2, 481},
                                {801, 1000, 5, 137}}},
  };
  for (const auto& [t, rs] : ranges) {
    const TabRow* rows = sectionTableRows(t);
    // names is shared by all ranges of one table, so a name may occur only once in the whole
    // table, not just once per range.
    std::set<std::string_view> names;
    for (const Range& r : rs) {
      int filled = 0;
      bool blankSeen = false;
      for (int i = r.first; i <= r.last; ++i) {
        const TabRow& row = rows[i - 1];
        if (row.name().empty()) {
          blankSeen = true;
          continue;
        }
        // Within a range the filled rows come first, so any filled row after a blank one fails.
        EXPECT_FALSE(blankSeen) << "row " << i << " behind a blank row";
        ++filled;
        EXPECT_LE(row.name().size(), 16u) << row.name();
        EXPECT_EQ(row.name().find(' '), std::string_view::npos) << row.name();
        EXPECT_TRUE(names.insert(row.name()).second) << "repeated name " << row.name();
        // p1 to p4 are read as height, first thickness, width and second thickness. Every row
        // needs a positive first thickness below half its height.
        const double h = row.p1, t1 = row.p2, w = row.p3, t2 = row.p4;
        EXPECT_GT(t1, 0.0) << row.name();
        EXPECT_LT(t1, h / 2) << row.name();
        // Type 1 (pipe) rows leave width and second thickness at 0, and type 3 (box) rows have
        // equal thicknesses. Type 2 rows need a positive second thickness below half the height,
        // with both thicknesses below the width. Type 5 (angle) rows leave the second thickness at
        // 0.
        switch (r.type) {
          case 1:
            EXPECT_EQ(w, 0.0) << row.name();
            EXPECT_EQ(t2, 0.0) << row.name();
            break;
          case 3:
            EXPECT_EQ(t1, t2) << row.name();
            EXPECT_LT(t1, w / 2) << row.name();
            break;
          case 2:
            EXPECT_GT(t2, 0.0) << row.name();
            EXPECT_LT(t2, h / 2) << row.name();
            EXPECT_LT(t1, w) << row.name();
            EXPECT_LT(t2, w) << row.name();
            break;
          case 5:
            EXPECT_EQ(t2, 0.0) << row.name();
            EXPECT_LT(t1, w / 2) << row.name();
            break;
        }
      }
      EXPECT_EQ(filled, r.filled) << "range " << r.first << "-" << r.last;
    }
  }
}

// Checks fixed rows at known positions with the raw stored values before conversion: millimetres
// in the British and European tables and inches in the American one. For example, W8X31 holds
// 8.00, which the lookup turns into 0.2032.
TEST(SectionTables, TellingRowsStandAtTheirRows) {
  struct Case {
    SectionTable t;
    int row;
    std::string_view name;
    double p1, p2, p3, p4;
  };
  const Case cases[] = {
      {SectionTable::British, 1, "TUB20202.0", 20.0, 2.0, 20.0, 2.0},
      {SectionTable::British, 301, "PIP213.2", 21.3, 3.2, 0.0, 0.0},
      {SectionTable::British, 592, "UC203X203X46", 203.2, 7.2, 203.6, 11.0},
      {SectionTable::British, 701, "UA25X25X3", 25.0, 3.0, 25.0, 0.0},
      {SectionTable::European, 97, "100X5SHS", 100., 5.0, 100., 5.0},
      {SectionTable::European, 114, "120x5SHS", 120., 5.0, 120., 5.0},
      {SectionTable::European, 396, "HE300A", 290.0, 8.5, 300.0, 14.0},
      {SectionTable::European, 865, "L100X100X10", 100.0, 10.0, 100.0, 0.0},
      {SectionTable::American, 201, "PIPS5", 0.840, 0.109, 0., 0.},
      {SectionTable::American, 317, "W8X31", 8.00, 0.285, 7.995, 0.435},
      {SectionTable::American, 801, "L20202", 2.00, 0.125, 2.00, 0.},
  };
  for (const Case& c : cases) {
    const TabRow& r = sectionTableRows(c.t)[c.row - 1];
    EXPECT_EQ(r.name(), c.name) << c.row;
    EXPECT_EQ(r.p1, c.p1) << c.name;
    EXPECT_EQ(r.p2, c.p2) << c.name;
    EXPECT_EQ(r.p3, c.p3) << c.name;
    EXPECT_EQ(r.p4, c.p4) << c.name;
  }
  // No upper-case 120X5SHS anywhere in the European table.
  for (int i = 0; i < kTabRows; ++i) EXPECT_NE(kEuroTab[i].name(), "120X5SHS");
}

// ---- Against the CSV files, where they are ----------------------------

struct CsvRow {
  // name and kind are the first two CSV fields, and p holds the next four, with an empty cell read
  // as 0.
  std::string name, kind;
  double p[4];
};

// Drops the first line as a header and keeps only lines with at least six comma-separated fields,
// ignoring any fields after the sixth. A file that does not open yields no rows, and a non-numeric
// value cell makes std::stod throw.
std::vector<CsvRow> readCsv(const std::filesystem::path& p) {
  std::vector<CsvRow> rows;
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (f.size() < 6 && std::getline(ss, cell, ',')) f.push_back(cell);
    if (f.size() < 6) continue;
    CsvRow r{f[0], f[1], {}};
    for (int k = 0; k < 4; ++k) r.p[k] = f[static_cast<std::size_t>(k) + 2].empty() ? 0.0 : std::stod(f[static_cast<std::size_t>(k) + 2]);
    rows.push_back(r);
  }
  return rows;
}

TEST(SectionTables, EveryOtherRowIsTheCsvRowTheRulePutsThere) {
  const std::filesystem::path dir =
      std::filesystem::path(KELVORN_SOURCE_DIR) / ".." / "shared" / "data" / "sections";
  // The section data lives outside this source folder, and without british.csv the test is skipped
  // rather than failed.
  if (!std::filesystem::exists(dir / "british.csv")) GTEST_SKIP() << "no section data at " << dir;
  struct Table {
    SectionTable t;
    const char* file;
    std::vector<Range> ranges;
    std::set<int> fixed;
  };
  // fixed lists the rows checked in TellingRowsStandAtTheirRows, and the placing rule passes over
  // them.
  const Table tables[] = {
      {SectionTable::British, "british.csv",
       {{1, 300, 3, 0}, {301, 500, 1, 0}, {501, 700, 2, 0}, {701, 800, 5, 0}}, {1, 301, 592, 701}},
      {SectionTable::European, "european.csv",
       {{1, 200, 3, 0}, {201, 300, 1, 0}, {301, 700, 2, 0}, {701, 1000, 5, 0}}, {97, 114, 396, 865}},
      {SectionTable::American, "american.csv",
       {{1, 200, 3, 0}, {201, 300, 1, 0}, {301, 800, 2, 0}, {801, 1000, 5, 0}}, {201, 317, 801}},
  };
  // Maps each row type to the CSV kinds that may fill it. Type 2 takes both ishape and channel
  // rows, interleaved in file order.
  const std::map<int, std::set<std::string>> kinds = {
      {3, {"box"}}, {1, {"pipe"}}, {2, {"ishape", "channel"}}, {5, {"angle"}}};
  for (const Table& tab : tables) {
    const std::vector<CsvRow> csv = readCsv(dir / tab.file);
    const TabRow* rows = sectionTableRows(tab.t);
    std::set<std::string> skip;
    // Names of the fixed rows are upper-cased and kept out of the candidates, so the CSV row for a
    // fixed section is not placed a second time. The fixed row 120x5SHS therefore also bars any
    // CSV row named 120X5SHS.
    for (int f : tab.fixed) {
      std::string n(rows[f - 1].name());
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      skip.insert(n);
    }
    // used is shared by all ranges of the table, so a CSV row placed in one range is not placed
    // again in a later one.
    std::set<std::string> used;
    for (const Range& r : tab.ranges) {
      std::vector<const CsvRow*> cand;
      for (const CsvRow& c : csv)
        if (kinds.at(r.type).contains(c.kind)) cand.push_back(&c);
      // American boxes are placed squares first (p1 equal to p3) and then rectangles, each group
      // in file order. Every other range keeps plain file order.
      if (tab.t == SectionTable::American && r.type == 3) {
        std::vector<const CsvRow*> sq, rect;
        for (const CsvRow* c : cand) (c->p[0] == c->p[2] ? sq : rect).push_back(c);
        cand = sq;
        cand.insert(cand.end(), rect.begin(), rect.end());
      }
      std::size_t next = 0;
      // Rows take the next unused candidate in order, and fixed rows neither take one nor use one
      // up. Once the candidates run out, the rest of the range must be blank.
      for (int i = r.first; i <= r.last; ++i) {
        if (tab.fixed.contains(i)) continue;
        while (next < cand.size() && (skip.contains(cand[next]->name) || used.contains(cand[next]->name)))
          ++next;
        const TabRow& got = rows[i - 1];
        if (next >= cand.size()) {
          EXPECT_TRUE(got.name().empty()) << tab.file << " row " << i;
          continue;
        }
        const CsvRow& want = *cand[next++];
        used.insert(want.name);
        EXPECT_EQ(got.name(), want.name) << tab.file << " row " << i;
        // Stored values must equal the CSV values exactly, so the tables hold the CSV numbers
        // unconverted.
        EXPECT_EQ(got.p1, want.p[0]) << want.name;
        EXPECT_EQ(got.p2, want.p[1]) << want.name;
        EXPECT_EQ(got.p3, want.p[2]) << want.name;
        EXPECT_EQ(got.p4, want.p[3]) << want.name;
      }
    }
  }
}

}  // namespace
}  // namespace kelvorn
