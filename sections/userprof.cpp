// The user profile file and the fallback that searches it
// (sections/userprof.h).
#include "sections/userprof.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sections/geolist.h"
#include "sections/tables.h"
#include "support/text.h"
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


void header(int LPU) { writeFmt(LPU, R"(/ "  *** ERROR IN Stad_User_Prof ***")"); }

// The user profile file as read in this run: read once, at the first
// search, and searched in memory from then on.
struct ProfileLine {
  int physical = 0;  // line number in the file
  int data = 0;      // data-line number
  int type = 0;
  double p[4] = {};
};
struct ProfileFile {
  bool loaded = false;
  bool present = false;    // a regular file that opened
  bool readError = false;  // reading stopped at an error behind the lines kept
  int readErrorLine = 0;   // the line that did not read
  std::vector<ProfileLine> lines;                      // every data line, in file order
  std::vector<std::size_t> unreadable;                 // those whose values do not read
  std::unordered_map<std::string, std::size_t> first;  // name to its first line that reads
};
ProfileFile profile;

void loadProfileFile() {
  profile = ProfileFile{};
  profile.loaded = true;
  plat::close(kUserProfUnit);
  if (!plat::isRegularFile(kUserProfFile) ||
      plat::open(kUserProfUnit, kUserProfFile, plat::Status::Old) != 0)
    return;
  profile.present = true;
  FixedText<kLineLen> text;
  int physical = 0, data = 0;
  for (;;) {
    const int st = plat::readLine(kUserProfUnit, text.span());
    if (st == plat::kEnd) break;
    if (st != 0) {
      // Only a search that gets this far meets the error.
      profile.readError = true;
      profile.readErrorLine = physical + 1;
      break;
    }
    ++physical;
    const char c = text[0];
    if (c == ' ' || c == '!' || c == '#' || c == '%' || c == '*') continue;
    ProfileLine line;
    line.physical = physical;
    line.data = ++data;
    const std::size_t at = profile.lines.size();
    if (readValues(text.view().substr(kNameLen), line.type, line.p))
      profile.first.emplace(keyOf(text.view().substr(0, kNameLen)), at);  // the first one stays
    else
      profile.unreadable.push_back(at);
    profile.lines.push_back(line);
  }
  plat::close(kUserProfUnit);
}

// Stad_User_Tab, and true when a data line names the section, whatever its
// type (a line of type 0 is found too, though its type says "not found").
bool searchUserFile(std::string_view NAME, int& ITYPE, int& ID, RealView ROW, int LUNMSG) {
  ITYPE = 0;
  ID = 0;
  double row[20] = {};
  const std::string key = keyOf(NAME.substr(0, std::min(NAME.size(), kNameLen)));

  if (!profile.loaded) loadProfileFile();
  if (!profile.present) {
    stadPutRow(row, ROW);
    return false;
  }
  // The search passes every data line before the match (all of them when
  // there is none), and warns about those that do not read, as a search
  // through the file itself would.
  const auto hit = profile.first.find(key);
  const std::size_t upTo = hit == profile.first.end() ? profile.lines.size() : hit->second;
  for (std::size_t b : profile.unreadable) {
    if (b >= upTo) break;
    writeFmt(LUNMSG, R"("  *** Warning: user_prof.txt line" I6 " does not read, skipped")",
             {profile.lines[b].physical});
  }
  if (hit == profile.first.end()) {
    if (profile.readError) {
      // The run ends here; the log says why first.
      writeFmt(LUNMSG, R"(/ "  *** ERROR IN Stad_User_Tab ***")");
      writeFmt(LUNMSG, R"("   Read error in user_prof.txt at line" I6)", {profile.readErrorLine});
      plat::fatal("read error on unit " + std::to_string(kUserProfUnit));
    }
    stadPutRow(row, ROW);
    return false;
  }
  const ProfileLine& line = profile.lines[hit->second];
  // A console line (the log tells it as "User defined sect: ... is found").
  writeFmt(plat::console(), R"(" Section : " A " Found! ")", {key});
  ITYPE = line.type;
  if (builtType(line.type)) {
    ID = line.type * kGeoUserScale + line.data;
    stadSectionRow(line.type, line.p[0], line.p[1], line.p[2], line.p[3], row);
    for (double& v : row) v *= 0.001;
  }
  stadPutRow(row, ROW);
  return true;
}

}  // namespace

void userProfReset() { profile = ProfileFile{}; }

void Stad_User_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW, int LUNMSG) {
  (void)searchUserFile(NAME, ITYPE, ID, ROW, LUNMSG);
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
  // A line found with type 0 is refused for its type, as the console has
  // been told that the section was found.
  if (!searchUserFile(name, type, id, ROW, LPU)) {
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
