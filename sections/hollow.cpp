// Hollow-section names (sections/hollow.h).  The dimension text is read as
// plain numbers between blanks; anything else makes the name no hollow
// section rather than a read error, because the name comes straight from
// the user's STAAD file.
#include "sections/hollow.h"

#include <cstdint>
#include <string>

#include "sections/geolist.h"
#include "support/convert.h"

namespace kelvorn {
namespace {

// Reads exactly N numbers above 0 from TEXT, separated by blanks.
bool readDims(std::string_view text, int n, double* out) {
  int got = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    double v = 0.0;
    if (got == n || !readReal(text.substr(i, j - i), v) || !(v > 0.0)) return false;
    out[got++] = v;
    i = j;
  }
  return got == n;
}

}  // namespace

void Stad_HolSect(std::string_view NAME, int& ITYPE, int& ID, RealView ROW) {
  ITYPE = 0;
  ID = 0;
  const std::int64_t nrow = std::min<std::int64_t>(20, ROW.size());
  for (std::int64_t j = 1; j <= nrow; ++j) ROW(j) = 0.0;

  std::size_t a = 0, b = NAME.size();
  while (a < b && NAME[a] == ' ') ++a;
  while (b > a && NAME[b - 1] == ' ') --b;
  std::string name(NAME.substr(a, b - a));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (name.size() < 4) return;

  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string kind, dims;
  if (!digit(name[0])) {
    kind = name.substr(0, 3);
    dims = name.substr(3);
  } else {
    if (digit(name[name.size() - 3])) return;
    kind = name.substr(name.size() - 3);
    dims = name.substr(0, name.size() - 3);
  }
  int nx = 0;
  for (char& c : dims) {
    if (c == 'X') {
      ++nx;
      c = ' ';
    }
  }

  double v[3] = {};
  std::int64_t id = 0;
  int r[3] = {};
  auto rounded = [&](int n) {
    for (int k = 0; k < n; ++k)
      if (!nearestInt(v[k], r[k])) return false;
    return true;
  };
  double row[6] = {};
  int type = 0;
  if (kind == "CHS" && nx == 1) {
    if (!readDims(dims, 2, v) || !rounded(2)) return;
    type = kGeoPipe;
    id = static_cast<std::int64_t>(r[0]) * 1000 + r[1];
    row[0] = v[0] - 2 * v[1];
    row[1] = v[0];
    row[2] = v[1];
  } else if (kind == "SHS" && nx == 1) {
    if (!readDims(dims, 2, v) || !rounded(2)) return;
    type = kGeoBox;
    id = static_cast<std::int64_t>(r[0]) * 1000 + r[1];
    row[0] = v[0];
    row[1] = row[2] = row[3] = v[1];
    row[4] = v[0];
  } else if (kind == "RHS" && nx == 2) {
    if (!readDims(dims, 3, v) || !rounded(3)) return;
    type = kGeoBox;
    id = static_cast<std::int64_t>(r[0]) * 100000 + static_cast<std::int64_t>(r[1]) * 100 + r[2];
    row[0] = v[0];
    row[1] = row[2] = row[3] = v[2];
    row[4] = v[1];
  } else {
    return;
  }
  // 0 is no geometry ID: dimensions that round to it name no section.
  if (id == 0 || id > 2147483647) return;
  ITYPE = type;
  ID = static_cast<int>(id);
  for (std::int64_t j = 1; j <= std::min<std::int64_t>(6, nrow); ++j) ROW(j) = row[j - 1];
}

}  // namespace kelvorn
