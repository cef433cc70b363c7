// Find-or-append of the geometry list (sections/geolist.h).
//
// The producers' ID schemes overlap: a British and an American row of one
// number, a European row and a user-file line, a hollow-section ID and a
// plate thickness.  A plain ID lookup would give the later section the
// earlier one's dimensions, so an ID hit counts only when the section is the
// same (type and row), and a different section with a held ID moves to a
// reserve above every ID in use.  Where nothing collides the list is exactly
// what the plain lookup gives.
#include "sections/geolist.h"

#include <algorithm>
#include <cmath>

#include "support/format.h"

namespace kelvorn {
namespace {

constexpr std::int64_t kIntMax = 2147483647;

bool sameWord(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Word J of the producer's row; a row shorter than MXGEPR reads as 0 behind
// its end.
double rowWord(RealView ROW, int j) { return j <= ROW.size() ? ROW(j) : 0.0; }

// Entry K holds ITYPE and the MXGEPR words of ROW.
bool sameSection(int k, int ITYPE, RealView ROW, RealView TCRGEO, IntView MGETYP, int MXGEPR) {
  if (MGETYP(k) != ITYPE) return false;
  const std::int64_t base = static_cast<std::int64_t>(k - 1) * MXGEPR;
  for (int j = 1; j <= MXGEPR; ++j)
    if (!sameWord(TCRGEO(base + j), rowWord(ROW, j))) return false;
  return true;
}

int digits(std::int64_t v) {
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

void failure(int LPU, std::string_view layout, std::int64_t value, int& IERR) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_GeoFind ***")");
  writeFmt(LPU, layout, {static_cast<long long>(value)});
  IERR -= 1;
}

}  // namespace

void GeoIndex::clear() {
  byId_.clear();
  moved_.clear();
  known_ = -1;
  maxId_ = 0;
  lastReserve_ = 0;
}

void Stad_GeoFind(int ID, int ITYPE, RealView ROW, int& NGE, IntView MEXGEO, RealView TCRGEO,
                  IntView MGETYP, int MXGEPR, int MXGEOS, GeoIndex& INDEX, int& IGEO, int LPU,
                  int& IERR) {
  IGEO = 0;
  if (INDEX.known_ != NGE) {
    INDEX.clear();
    // Room for the entries there are, not for the list's capacity: the
    // index grows with the list, and a table sized by the capacity costs
    // its clearing in every run.
    INDEX.byId_.reserve(static_cast<std::size_t>(std::max(NGE, 0)));
    for (int k = 1; k <= NGE; ++k) {
      INDEX.byId_.try_emplace(MEXGEO(k), k);
      INDEX.maxId_ = std::max<std::int64_t>(INDEX.maxId_, MEXGEO(k));
    }
    INDEX.known_ = NGE;
  }

  // Step 1: a parametric ID is looked up by its base.
  const bool parametric = ID < 0;
  const std::int64_t value = parametric ? -static_cast<std::int64_t>(ID) : ID;
  if (value > kIntMax) {
    failure(LPU, R"("   Geometry ID outside the integer range: " I20)", value, IERR);
    return;
  }
  const auto key = static_cast<std::int32_t>(value);

  // Step 2: the entry of that ID, or one moved from it, when it is the same
  // section.
  if (auto hit = INDEX.byId_.find(key); hit != INDEX.byId_.end()) {
    if (sameSection(hit->second, ITYPE, ROW, TCRGEO, MGETYP, MXGEPR)) {
      IGEO = hit->second;
      return;
    }
    if (auto moved = INDEX.moved_.find(key); moved != INDEX.moved_.end()) {
      for (int k : moved->second) {
        if (sameSection(k, ITYPE, ROW, TCRGEO, MGETYP, MXGEPR)) {
          IGEO = k;
          return;
        }
      }
    }
  }

  // Step 3: a new entry, never beyond the capacity nor beyond the arrays.
  std::int64_t room = std::min<std::int64_t>({MXGEOS, MEXGEO.size(), MGETYP.size(),
                                              MXGEPR > 0 ? TCRGEO.size() / MXGEPR : 0});
  if (NGE >= room) {
    failure(LPU, R"("   More geometries than the limit of" I10)", room, IERR);
    return;
  }
  const int k = NGE + 1;
  std::int64_t id = parametric ? value + k : value;
  if (id > kIntMax) {
    failure(LPU, R"("   Geometry ID outside the integer range: " I20)", id, IERR);
    return;
  }
  bool movedFromKey = false;
  if (INDEX.byId_.contains(static_cast<std::int32_t>(id))) {
    // The reserve lies above every ID in the list: from 10^d + 1, d the
    // digits of the largest ID (from the largest + 1 once that has 9 digits),
    // later numbers following on as long as they stay above every ID.
    std::int64_t reserve = INDEX.lastReserve_ + 1;
    if (INDEX.lastReserve_ == 0 || reserve <= INDEX.maxId_) {
      const int d = digits(INDEX.maxId_);
      reserve = d >= 9 ? INDEX.maxId_ + 1 : static_cast<std::int64_t>(std::pow(10, d)) + 1;
    }
    if (reserve > kIntMax) {
      failure(LPU, R"("   Geometry ID outside the integer range: " I20)", reserve, IERR);
      return;
    }
    writeFmt(LPU, R"("  *** Warning: Geometry ID" I10 " already used, new ID:" I10)",
             {static_cast<long long>(id), static_cast<long long>(reserve)});
    INDEX.lastReserve_ = reserve;
    movedFromKey = !parametric;
    id = reserve;
  }

  NGE = k;
  MEXGEO(k) = static_cast<std::int32_t>(id);
  MGETYP(k) = ITYPE;
  const std::int64_t base = static_cast<std::int64_t>(k - 1) * MXGEPR;
  for (int j = 1; j <= MXGEPR; ++j) TCRGEO(base + j) = rowWord(ROW, j);
  INDEX.byId_.try_emplace(static_cast<std::int32_t>(id), k);
  if (movedFromKey) INDEX.moved_[key].push_back(k);
  INDEX.maxId_ = std::max(INDEX.maxId_, id);
  INDEX.known_ = NGE;
  IGEO = k;
}

}  // namespace kelvorn
