// Table searches over the generated section data.  The search is by name
// through an index built once per table, which answers what a search of rows
// 1 to 1000 in order answers: the first row of the name.
#include "sections/tables.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "sections/geolist.h"
#include "sections/hollow.h"
#include "support/text.h"

namespace kelvorn {
namespace {

// Rows first..last, both inclusive, have the type code type; the rows of one table's four ranges
// do not overlap.
struct Range {
  int first, last, type;
};

constexpr Range kBritRanges[] = {{1, 300, kGeoBox}, {301, 500, kGeoPipe},
                                 {501, 700, kGeoIProfile}, {701, 800, kGeoAngle}};
constexpr Range kEuroRanges[] = {{1, 200, kGeoBox}, {201, 300, kGeoPipe},
                                 {301, 700, kGeoIProfile}, {701, 1000, kGeoAngle}};
constexpr Range kUSRanges[] = {{1, 200, kGeoBox}, {201, 300, kGeoPipe},
                               {301, 800, kGeoIProfile}, {801, 1000, kGeoAngle}};

using NameIndex = std::unordered_map<std::string_view, int>;

// Row numbers are 1-based. try_emplace keeps the first row of a repeated name, so a lookup gives
// the same row as a scan of rows 1 to 1000 in order. Blank names are left out, so a blank key
// never matches.
NameIndex buildIndex(const TabRow* rows) {
  NameIndex index;
  index.reserve(kTabRows);
  for (int r = 1; r <= kTabRows; ++r)
    if (!rows[r - 1].name().empty()) index.try_emplace(rows[r - 1].name(), r);
  return index;
}

// Each index is built the first time its own table is searched: a model
// that names sections of one standard builds one.
const NameIndex& indexOf(SectionTable table) {
  // Each table's index is a function-local static, built on its first search and reused after
  // that; every value other than British and European selects the American table.
  switch (table) {
    case SectionTable::British: {
      static const NameIndex brit = buildIndex(kBritTab);
      return brit;
    }
    case SectionTable::European: {
      static const NameIndex euro = buildIndex(kEuroTab);
      return euro;
    }
    default: {
      static const NameIndex us = buildIndex(kUSTab);
      return us;
    }
  }
}

// Results are cleared first, so on any miss ROW(1..20) gets zeros through the stadPutRow at the
// end.
void search(SectionTable table, std::string_view NAME, int& ITYPE, int& ID, RealView ROW) {
  ITYPE = 0;
  ID = 0;
  double row[20] = {};
  const std::string_view key = trimRight(NAME);
  int r = 0;
  if (!key.empty()) {
    const NameIndex& index = indexOf(table);
    if (auto hit = index.find(key); hit != index.end()) r = hit->second;
  }
  // A name found in a row outside every range, such as British rows 801-1000, counts as not found;
  // for the European table it then goes to the hollow-section decoding.
  if (r > 0 && sectionRowType(table, r) > 0) {
    const TabRow& t = sectionTableRows(table)[r - 1];
    ITYPE = sectionRowType(table, r);
    // Example: British row 520 lies in 501-700, so it is type 2, and with the scale of 10000 its
    // ID is 2*10000 + 520 = 20520.
    ID = ITYPE * (table == SectionTable::European ? kGeoEuroTabScale : kGeoTabScale) + r;
    double p[4] = {t.p1, t.p2, t.p3, t.p4};
    if (table == SectionTable::American)
      for (double& v : p) v *= 25.4;
    stadSectionRow(ITYPE, p[0], p[1], p[2], p[3], row);
    for (double& v : row) v *= 0.001;
  } else if (table == SectionTable::European && !key.empty()) {
    Stad_HolSect(NAME, ITYPE, ID, RealView(row, 20));
    if (ITYPE != 0) {
      for (double& v : row) v *= 0.001;
    } else {
      ID = 0;
      std::fill(std::begin(row), std::end(row), 0.0);
    }
  }
  stadPutRow(row, ROW);
}

}  // namespace

const TabRow* sectionTableRows(SectionTable table) {
  switch (table) {
    case SectionTable::British: return kBritTab;
    case SectionTable::European: return kEuroTab;
    default: return kUSTab;
  }
}

// Any r outside the four ranges, including values below 1 or above 1000, gives 0.
int sectionRowType(SectionTable table, int r) {
  const Range* ranges = table == SectionTable::British    ? kBritRanges
                        : table == SectionTable::European ? kEuroRanges
                                                          : kUSRanges;
  for (int i = 0; i < 4; ++i)
    if (r >= ranges[i].first && r <= ranges[i].last) return ranges[i].type;
  return 0;
}

void stadSectionRow(int ITYPE, double p1, double p2, double p3, double p4, double (&ROW)[20]) {
  std::fill(std::begin(ROW), std::end(ROW), 0.0);
  switch (ITYPE) {
    case kGeoPipe:
      ROW[0] = p1 - 2 * p2;
      ROW[1] = p1;
      ROW[2] = p2;
      break;
    case kGeoIProfile:
      ROW[0] = p1;
      ROW[1] = p2;
      ROW[2] = p3;
      ROW[3] = p4;
      ROW[4] = p3;
      ROW[5] = p4;
      break;
    case kGeoBox:
      ROW[0] = p1;
      ROW[1] = p2;
      ROW[2] = p4;
      ROW[3] = p4;
      ROW[4] = p3;
      break;
    case kGeoAngle:
      // Example: p1=100, p2=10, p3=75 gives ROW[0]=70, ROW[1..3]=5, ROW[4]=100 and ROW[5..6]=10.
      ROW[0] = p3 - p2 / 2;
      ROW[1] = ROW[2] = ROW[3] = p2 / 2;
      ROW[4] = p1;
      ROW[5] = ROW[6] = p2;
      ROW[7] = 0.0;
      break;
    default:
      break;
  }
}

// ROW is indexed from 1. A view shorter than 20 gets only its first words, and words past 20 are
// left untouched.
void stadPutRow(const double (&SRC)[20], RealView ROW) {
  const std::int64_t n = std::min<std::int64_t>(20, ROW.size());
  for (std::int64_t j = 1; j <= n; ++j) ROW(j) = SRC[j - 1];
}

void Stad_Brit_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW) {
  search(SectionTable::British, NAME, ITYPE, ID, ROW);
}

void Stad_Euro_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW) {
  search(SectionTable::European, NAME, ITYPE, ID, ROW);
}

void Stad_US_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW) {
  search(SectionTable::American, NAME, ITYPE, ID, ROW);
}

}  // namespace kelvorn
