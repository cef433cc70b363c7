// The user profile file and the fallback that searches it
// (sections/userprof.h).
#include "sections/userprof.h"

#include <cstdint>
#include <string>

#include "sections/geolist.h"
#include "sections/tables.h"
#include "support/convert.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {
namespace {

constexpr std::size_t kLineLen = 256;
constexpr std::size_t kNameLen = 16;

// Drops leading and trailing blanks and upper-cases.
std::string keyOf(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  std::string k(s.substr(a, b - a));
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// Reads the type code and p1..p4 from TEXT: five values separated by
// blanks, or by one comma with blanks around it.  What follows the fifth
// value is not read.
bool readValues(std::string_view text, int& type, double (&p)[4]) {
  std::size_t i = 0;
  for (int v = 0; v < 5; ++v) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (v > 0 && i < text.size() && text[i] == ',') {
      ++i;
      while (i < text.size() && text[i] == ' ') ++i;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    if (j == i) return false;
    std::string_view item = text.substr(i, j - i);
    if (v == 0 ? !readInt(item, type) : !readReal(item, p[v - 1])) return false;
    i = j;
  }
  return true;
}

bool builtType(int type) {
  return type == kGeoPipe || type == kGeoIProfile || type == kGeoBox || type == kGeoAngle;
}

std::string_view word(TextArray WORDS, int i) {
  std::span<char> w = WORDS(i);
  return {w.data(), w.size()};
}

bool begins(std::string_view w, std::string_view key) { return w.substr(0, key.size()) == key; }

void header(int LPU) { writeFmt(LPU, R"(/ "  *** ERROR IN Stad_User_Prof ***")"); }

}  // namespace

void Stad_User_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW, int LUNMSG) {
  ITYPE = 0;
  ID = 0;
  double row[20] = {};
  const std::string key = keyOf(NAME.substr(0, std::min(NAME.size(), kNameLen)));

  plat::close(kUserProfUnit);
  if (!plat::isRegularFile(kUserProfFile) ||
      plat::open(kUserProfUnit, kUserProfFile, plat::Status::Old) != 0) {
    stadPutRow(row, ROW);
    return;
  }
  FixedText<kLineLen> line;
  int physical = 0, data = 0, type = 0;
  double p[4] = {};
  bool found = false;
  for (;;) {
    const int st = plat::readLine(kUserProfUnit, line.span());
    if (st == plat::kEnd) break;
    if (st != 0) {
      plat::close(kUserProfUnit);
      plat::fatal("read error on unit " + std::to_string(kUserProfUnit));
    }
    ++physical;
    const char c = line[0];
    if (c == ' ' || c == '!' || c == '#' || c == '%' || c == '*') continue;
    ++data;
    if (!readValues(line.view().substr(kNameLen), type, p)) {
      writeFmt(LUNMSG, R"("  *** Warning: user_prof.txt line" I6 " does not read, skipped")",
               {physical});
      continue;
    }
    if (keyOf(line.view().substr(0, kNameLen)) == key) {
      writeFmt(plat::kStdOut, R"(" Section : " A " Found! ")", {key});
      found = true;
      break;
    }
  }
  plat::close(kUserProfUnit);
  if (found) {
    ITYPE = type;
    if (builtType(type)) {
      ID = type * kGeoUserScale + data;
      stadSectionRow(type, p[0], p[1], p[2], p[3], row);
      for (double& v : row) v *= 0.001;
    }
  }
  stadPutRow(row, ROW);
}

void Stad_User_Prof(int NPAR, IntView ITYPES, RealView /*RVALS*/, TextArray WORDS, int& ID,
                    int& ITYPE, RealView ROW, std::span<const FixedText<8>, 5> /*UNITS*/, int LPU,
                    int& IERR) {
  if (NPAR < 2 || ITYPES(1) != kProfItemText || ITYPES(2) != kProfItemText) {
    header(LPU);
    writeFmt(LPU, R"(/ "   Illegal Profile Definition   : ")");
    IERR = -1;
    return;
  }
  // Only TABLE ST name is served; for every other form the profile
  // routine's own error stands.
  if (!begins(word(WORDS, 1), "TAB") || NPAR != 3 || ITYPES(3) != kProfItemText) {
    IERR = -1;
    return;
  }
  if (!begins(word(WORDS, 2), "ST")) {
    header(LPU);
    writeFmt(LPU, R"(/ "   Illegal Profile Material     : " A2)", {word(WORDS, 2)});
    IERR = -1;
    return;
  }
  if (LPU > 0)
    writeFmt(LPU, R"(/ / " Searching for unknown section in " "user defined profile table (if any).")");

  const std::string_view name = word(WORDS, 3);
  int type = 0, id = 0;
  Stad_User_Tab(name, type, id, ROW, LPU);
  if (type == 0) {
    header(LPU);
    writeFmt(LPU, R"(/ "   Unknown Profile :  " A)", {FixedText<64>(name).view()});
    IERR = -1;
    return;
  }
  if (!builtType(type)) {
    header(LPU);
    writeFmt(LPU, R"(/ "   Illegal Profile Type         : " I6)", {type});
    IERR = -1;
    return;
  }
  ITYPE = type;
  ID = id;
  if (LPU >= 1) {
    writeFmt(LPU, R"(/ " User defined sect: " A " is found in user_prof.txt. ")", {trimRight(name)});
    writeFmt(LPU, R"(" Geo ID           : " I10)", {id});
    writeFmt(LPU, R"(" Geo Type         : " I10)", {type});
    writeFmt(LPU, R"(" Data             : " 6F12.3)",
             {ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6)});
  }
}

}  // namespace kelvorn
