// User section tables: the block reader, the row builder by type word, the
// table-file reader and the lookup by table number and name.
//
// The reader keeps, for one run, the units of the table files (they start
// unset and carry from one file to the next), the name of the current entry
// (shared by the STAAD file and the table files, so a data row always goes
// to the entry it belongs to under that entry's own name), the name of the
// first entry left without data, for the warning at the end, and the table
// files read so far, so that a file named on many TABLE lines is read once.
#include "staad/uptable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "staad/names.h"
#include "store/model.h"
#include "store/ar.h"
#include "store/str.h"
#include "support/text.h"
#include "support/basics.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace {

// Items per logical line of the STAAD file.
constexpr int kTokenItems = 10000;
// Table-file lines are read as 256 characters: at most 128 tokens.
constexpr int kFileLineLen = 256;
constexpr int kFileTokens = kFileLineLen / 2;

// Detail lines (layouts).
constexpr std::string_view kDataBeforeName = R"("   Data row before any section name")";
constexpr std::string_view kOutOfRange = R"("   Number outside the integer range")";
constexpr std::string_view kNoTableNumber = R"("   TABLE line without a table number")";
constexpr std::string_view kLimit = R"("   More user sections than the limit of" I10)";
// The warning of a section name cut on a line of a table file.
constexpr std::string_view kNameCut =
    R"(" *** Warning:  Section name " A " cut to its first" I3 " characters: " A)";


// A table file as read: its lines that hold items, comments left out and
// a data row continued with a trailing lone "-" joined with the lines it
// goes on to, the items of all lines side by side.
struct TableFile {
  struct Line {
    std::int64_t first;  // its items are first+1 .. first+count
    int count;
    int number;  // the file line it ends on
    std::string whole;  // its first item when longer than a word, whole
  };
  std::vector<std::int32_t> types;
  std::vector<double> vals;
  std::vector<char> words;
  std::vector<Line> lines;
  // What stopped the reading behind the lines kept: a read error, a row of
  // more items than a line may hold, a line longer than the reader holds,
  // a number that does not read (the item kept in faultItem), or a row
  // continued onto a name line (the name kept in faultItem); and the file
  // line it was met on.
  enum class Fault { None, Read, Items, Long, Number, Continued } fault = Fault::None;
  int faultLine = 0;
  std::string faultItem;
  // The line of a row continued into the end of the file, 0 for none: the
  // row is read as far as it goes.
  int continuedToEnd = 0;
  bool told = false;  // its names cut have been told in the log
};

// Why a table file was not read: the platform's open status, or this.
constexpr int kOpenNoRegularFile = -1;

struct RunState {
  StadUnits fileUnits;       // all blank: factor 1 until a table file's UNIT line
  UptabName name;            // name of the current entry
  UptabName emptyName;       // the first entry left without a data row
  bool emptySeen = false;
  std::unordered_map<std::string, TableFile> files;  // by the name on the TABLE line
  // Each entry's name as written, and the first whole name of each table
  // number and 12-character name, so that two names one in their first 12
  // characters are told apart.
  std::vector<std::string> wholes;
  std::unordered_map<std::string, std::string> firstWhole;
};
RunState run;

std::string keyOf(int table, std::string_view name);

// Notes WHOLE as the name of entry IENTRY of table TABLE.  Returns the whole
// name of an earlier entry of the table with the same 12 characters that is
// another name, or empty.
std::string noteWholeName(int IENTRY, int TABLE, std::string_view WHOLE) {
  const auto k = static_cast<std::size_t>(IENTRY);
  if (run.wholes.size() < k) run.wholes.resize(k);
  run.wholes[k - 1] = WHOLE;
  const auto [at, added] = run.firstWhole.emplace(keyOf(TABLE, UptabName(WHOLE).view()), WHOLE);
  return added || at->second == WHOLE ? std::string() : at->second;
}

// Entries that fit all four arrays.
int capacity(IntView MUSRGE, int MxMUSRGE, RealView TCRGEO, int MXGEPR, IntView MGETYP,
             IntView MEXGEO) {
  if (MxMUSRGE < 1 + kUptabNameLen || MXGEPR < 1) return 0;
  std::int64_t cap = std::min({MUSRGE.size() / MxMUSRGE, TCRGEO.size() / MXGEPR, MGETYP.size(),
                               MEXGEO.size()});
  return static_cast<int>(std::min<std::int64_t>(cap, INT32_MAX));
}

// A new section name: the entry number goes up by 1.  False when that entry
// would lie beyond CAP.  The entry being left is noted when it got no data.
bool newEntry(int& IENTRY, int CAP, IntView MEXGEO, std::string_view NAME) {
  if (IENTRY >= CAP) return false;
  if (IENTRY >= 1 && MEXGEO(IENTRY) == 0 && !run.emptySeen) {
    run.emptyName = run.name;
    run.emptySeen = true;
  }
  ++IENTRY;
  run.name = NAME;
  return true;
}

constexpr double kTeeFactor = static_cast<double>(1.2F);

// The type words by the letters compared, in the order they are tried.
enum class Kind { None, Pipe, Wide, Chan, Isec, Tee, Double, Tube, Gen, Pri, Angle };
struct TypeWord {
  std::string_view head;
  Kind kind;
};
constexpr TypeWord kTypeWords[] = {
    {"PIPE", Kind::Pipe}, {"WIDE", Kind::Wide},     {"CHAN", Kind::Chan}, {"ISEC", Kind::Isec},
    {"TEE", Kind::Tee},   {"DOUBLE", Kind::Double}, {"TUBE", Kind::Tube}, {"GEN", Kind::Gen},
    {"PRI", Kind::Pri},   {"ANGLE", Kind::Angle},
};

Kind kindOf(std::string_view word) {
  for (const TypeWord& t : kTypeWords)
    if (begins(word, t.head)) return t.kind;
  return Kind::None;
}

// Why a data row is refused: a type word the table does not hold (or none
// at all), or a PIPE row whose outer diameter is not above the inner one.
enum class RowFault { None, NoType, Type, Pipe };

RowFault rowFault(std::string_view TYPWRD, int NNUM, RealView RNUMS) {
  const Kind kind = kindOf(TYPWRD);
  if (kind == Kind::None) return trimRight(TYPWRD).empty() ? RowFault::NoType : RowFault::Type;
  const std::int64_t given = std::min<std::int64_t>(NNUM, RNUMS.size());
  auto R = [&](int k) { return k <= given ? RNUMS(k) : 0.0; };
  return kind == Kind::Pipe && !(R(1) > R(2)) ? RowFault::Pipe : RowFault::None;
}

bool rowRefused(std::string_view TYPWRD, int NNUM, RealView RNUMS) {
  return rowFault(TYPWRD, NNUM, RNUMS) != RowFault::None;
}

// The line that says why a row was refused.
void rowFaultLine(int LPU, RowFault fault, std::string_view TYPWRD) {
  switch (fault) {
    case RowFault::NoType:
      writeFmt(LPU, R"("   Data row of a table without a type word")");
      break;
    case RowFault::Type:
      writeFmt(LPU, R"("   Unknown Section Type         : " A)", {trimRight(TYPWRD)});
      break;
    case RowFault::Pipe:
      writeFmt(LPU, R"("   PIPE row whose outer diameter is not above the inner one")");
      break;
    case RowFault::None:
      break;
  }
}

// The line that names the line of a table file a failure is met on.
void fileLine(int LPU, int LINE, std::string_view FNAME) {
  writeFmt(LPU, R"("   At line" I7 " of the table file " A)", {LINE, FNAME});
}

// ---- Table files --------------------------------------------------------

bool isLoneDash(TextArray WORDS, IntView ITYPES, int i) {
  return ITYPES(i) == kStadWord && WORDS(i)[0] == '-' && WORDS(i)[1] == ' ';
}

// A token the line split takes as a text, though it is written as a number
// (12.5.3, 1E999 beyond the doubles, 1E308*10, 0,01 with a decimal comma):
// read as a name or as 0 it would give a section data it does not have.
bool isUnreadNumber(std::string_view TOKEN) {
  const std::string_view t = trimRight(TOKEN);
  if (t.empty()) return false;
  int type = 0;
  double value = 0.0;
  TOKTYP(t, static_cast<int>(t.size()), type, value);
  if (type != kStadWord) return false;
  const std::size_t first = t.find_first_not_of("+-.");
  if (first == std::string_view::npos || first > 2 || t[first] < '0' || t[first] > '9') return false;
  return t.find_first_not_of("0123456789.,+-EDQ*/") == std::string_view::npos;
}

// Token I (from 1) of LINE, the tokens split at blanks as the line split
// takes them; empty when there is none.
std::string_view tokenAt(std::string_view LINE, int I) {
  std::size_t at = 0;
  for (int k = 1;; ++k) {
    at = LINE.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return {};
    const std::size_t end = std::min(LINE.find(' ', at), LINE.size());
    if (k == I) return LINE.substr(at, end - at);
    at = end;
  }
}

// A data row holds numbers only: a word among its items 1..NTOK (0.0O01)
// would be 0.  The first one is the fault of line NUMBER, whole as LINE
// has it; ONTO: the line goes on a row continued with " -", and a word
// that leads it is a name the row would swallow.  False when there is none.
bool rowWordFault(bool ONTO, int NTOK, IntView ITYPES, std::string_view LINE, int NUMBER,
                  TableFile& out) {
  for (int i = 1; i <= NTOK; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    out.fault = ONTO && i == 1 ? TableFile::Fault::Continued : TableFile::Fault::Number;
    out.faultLine = NUMBER;
    out.faultItem = tokenAt(LINE, i);
    return true;
  }
  return false;
}

// The first token of TEXT (a line) that isUnreadNumber, whole; empty when
// there is none.
std::string_view unreadNumberIn(std::string_view TEXT) {
  std::size_t i = 0;
  while (i < TEXT.size()) {
    if (TEXT[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(TEXT.find(' ', i), TEXT.size());
    const std::string_view tok = TEXT.substr(i, end - i);
    if (isUnreadNumber(tok)) return tok;
    i = end;
  }
  return {};
}

// Reads the file NAME on LUN into OUT and closes it.  Returns 0, or why it
// did not open (kOpenNoRegularFile, or the platform's status).  Reading
// stops at a read error, noted in OUT.
int readTableFile(std::string_view NAME, int LUN, int LPU, TableFile& out) {
  // A folder, device or FIFO is no table file, and is never opened: a
  // device or FIFO could block the run.
  if (plat::isSpecialFile(NAME)) return kOpenNoRegularFile;
  int st = 0;
  // An existing file, opened as FOPEN opens it; FILOPN's status tells why
  // an open failed.
  FILOPN(NAME, LUN, 2, 0, 1, 0, 0, 0, -1, st);
  if (st != 0) return -st;
  StadTokens tok(kFileTokens);
  IntView ITYPES = tok.ITYPES();
  RealView RVALS = tok.RVALS();
  TextArray WORDS = tok.WORDS();
  FixedText<kFileLineLen> line;
  bool continued = false;  // the last line kept goes on on the next one
  StadWord typeWord;       // the file's type word, as the reading of its lines takes it
  bool haveType = false;
  // The last line kept is a data row, with its items from item `from` on.
  auto lastRow = [&](std::int64_t& from, int& count) {
    if (out.lines.empty()) return false;
    const TableFile::Line& l = out.lines.back();
    from = l.first;
    count = l.count;
    return out.types[static_cast<std::size_t>(from)] != kStadWord;
  };
  int number = 0;
  for (;;) {
    line.blank();
    std::int64_t textLen = 0;
    const int ios = plat::readLine(LUN, line, nullptr, &textLen);
    if (ios == plat::kEnd) {
      if (continued) out.continuedToEnd = out.lines.back().number;
      break;
    }
    ++number;
    int ntok = 0;
    auto stop = [&](TableFile::Fault fault) {
      out.fault = fault;
      out.faultLine = number;
    };
    if (ios == 0 && textLen > kFileLineLen) {
      stop(TableFile::Fault::Long);
      break;
    }
    if (ios == 0) {
      UPCASE(line);
      TOKLIN(ntok, ITYPES, RVALS, WORDS, line.view(), LPU, st);
    }
    if (ios != 0 || st != 0) {
      stop(TableFile::Fault::Read);
      break;
    }
    // A comment line may hold anything.
    if (ntok > 0 && !(ITYPES(1) == kStadWord && WORDS(1)[0] == '*')) {
      if (const std::string_view bad = unreadNumberIn(line.view()); !bad.empty()) {
        stop(TableFile::Fault::Number);
        out.faultItem = bad;
        break;
      }
    }
    if (ntok == 0) continue;
    // Comments, between the lines of a continued row too.
    if (ITYPES(1) == kStadWord && WORDS(1)[0] == '*') continue;
    if (!continued) {
      std::int64_t from = 0;
      int count = 0;
      if (ITYPES(1) != kStadWord && lastRow(from, count) &&
          !rowRefused(typeWord, count, RealView(out.vals.data() + from, count))) {
        // A row right after a row goes to the same entry and fills it again
        // whole: only the last one counts (a refused one stands, for its
        // error).
        out.lines.pop_back();
        out.types.resize(static_cast<std::size_t>(from));
        out.vals.resize(static_cast<std::size_t>(from));
        out.words.resize(static_cast<std::size_t>(from) * kStadWordLen);
      }
      if (ITYPES(1) == kStadWord && !haveType && !begins(sv(WORDS(1)), "UNIT")) {
        typeWord = sv(WORDS(1));
        haveType = true;
      }
      out.lines.push_back({std::ssize(out.types), 0, number, {}});
      if (ITYPES(1) == kStadWord) {
        const std::string_view text = line.view();
        const std::size_t b = text.find_first_not_of(' ');
        const std::string_view item = text.substr(b, text.find(' ', b) - b);
        if (item.size() > kStadWordLen) out.lines.back().whole = item;
      }
    }
    TableFile::Line& at = out.lines.back();
    const bool dataRow =
        (at.count > 0 ? out.types[static_cast<std::size_t>(at.first)] : ITYPES(1)) != kStadWord;
    // A data row ending in a lone "-" goes on on the next line, as in the
    // STAAD file; the "-" is no item of the row.
    const bool onto = continued;
    continued = dataRow && isLoneDash(WORDS, ITYPES, ntok);
    if (continued) --ntok;
    if (dataRow && rowWordFault(onto, ntok, ITYPES, line.view(), number, out)) {
      out.lines.pop_back();  // the row, whole or as far as it went
      break;
    }
    if (at.count + ntok > kTokenItems) {
      out.lines.pop_back();
      out.fault = TableFile::Fault::Items;
      out.faultLine = number;
      break;
    }
    for (int i = 1; i <= ntok; ++i) {
      out.types.push_back(ITYPES(i));
      out.vals.push_back(RVALS(i));
      const std::span<char> w = WORDS(i);
      out.words.insert(out.words.end(), w.begin(), w.end());
    }
    at.count += ntok;
    at.number = number;
  }
  plat::close(LUN);
  return 0;
}

// ---- The lookup index ---------------------------------------------------
// (table, name) to the first entry holding it, over the entries before the
// first one of table number 0, where the ordered search stops.
struct LookupIndex {
  const std::int32_t* data = nullptr;
  int n = -1;
  int width = 0;
  std::unordered_map<std::string, int> first;
  int zeroAt = 0;  // first entry of table number 0, 0 when none
};
LookupIndex lookup;

std::string keyOf(int table, std::string_view name) {
  std::string k(reinterpret_cast<const char*>(&table), sizeof table);
  k.append(name);
  return k;
}

void entryName(UptabName& out, IntView MUSRGE, int MxMUSRGE, int i) {
  int ierr = 0;
  INT2CH(out, MUSRGE.from(static_cast<std::int64_t>(i - 1) * MxMUSRGE + 2, kUptabNameLen),
         kUptabNameLen, 0, ierr);
}

void buildIndex(IntView MUSRGE, int MxMUSRGE, int n) {
  lookup.data = MUSRGE.data();
  lookup.n = n;
  lookup.width = MxMUSRGE;
  lookup.first.clear();
  lookup.first.reserve(static_cast<std::size_t>(n));
  lookup.zeroAt = 0;
  UptabName name;
  for (int i = 1; i <= n; ++i) {
    const int table = MUSRGE(static_cast<std::int64_t>(i - 1) * MxMUSRGE + 1);
    if (table == 0) {
      lookup.zeroAt = i;
      break;
    }
    entryName(name, MUSRGE, MxMUSRGE, i);
    lookup.first.emplace(keyOf(table, name.view()), i);  // the first entry stays
  }
}

// After the sections of a table file: a row continued into the end of the
// file is told (the first time the file is read in the run), and what
// stopped its reading fails the reader, naming the file's line.
void fileEnd(TableFile& file, std::string_view name, int LPU, int& IERR) {
  if (file.continuedToEnd > 0 && !file.told) {
    writeFmt(LPU,
             R"(" *** Warning:  a row continued with "" -"" meets the end of the file; the numbers it does not give are 0")");
    fileLine(LPU, file.continuedToEnd, name);
  }
  file.told = true;
  using Fault = TableFile::Fault;
  if (file.fault == Fault::None) return;
  writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Uptab_01 ***")");
  switch (file.fault) {
    case Fault::Read:
      writeFmt(LPU, R"("   Read error in the table file")");
      break;
    case Fault::Long:
      writeFmt(LPU, R"("   Line longer than the" I4 " characters a table-file line may hold")",
               {kFileLineLen});
      break;
    case Fault::Number:
      writeFmt(LPU, R"("   A number that does not read  : " A)", {file.faultItem});
      break;
    case Fault::Continued:
      writeFmt(LPU, R"("   A row continued with "" -"" goes on to a line that is no data: " A)",
               {file.faultItem});
      break;
    case Fault::Items:
      writeFmt(LPU, R"("   More items on one line than the limit of" I10)", {kTokenItems});
      break;
    case Fault::None:
      break;
  }
  fileLine(LPU, file.faultLine, name);
  IERR = -1;
}

}  // namespace

std::string_view uptabWholeName(int IGEO) {
  if (IGEO < 1 || static_cast<std::size_t>(IGEO) > run.wholes.size()) return {};
  return run.wholes[static_cast<std::size_t>(IGEO - 1)];
}

void uptabIndexReset() {
  run.wholes.clear();
  lookup.data = nullptr;
  lookup.n = -1;
  lookup.first.clear();
}

void STAD_INT2NAM(std::span<char> TEXT, int N) {
  std::string s;
  const FmtArg arg(N);
  formatRecord(s, "I12", std::span<const FmtArg>(&arg, 1));
  std::size_t b = s.find_first_not_of(' ');
  assign(TEXT, b == std::string::npos ? std::string_view() : std::string_view(s).substr(b));
}

double stadTableLengthFactor(const StadUnits& UNITS) {
  std::string_view u = UNITS(1).view().substr(0, 2);
  if (u == "MM") return static_cast<double>(0.001F);
  if (u == "CM") return static_cast<double>(0.01F);
  if (u == "IN") return static_cast<double>(0.0254F);
  if (u == "FE") return 0.3048;
  if (u == "DM") return 0.1;
  if (u == "KM") return 1000.0;
  return 1.0;
}

void Stad_UpTab_02(int IENTRY, int ITABLE, std::string_view TYPWRD, std::string_view NAME,
                   const StadUnits& UNITS, IntView MUSRGE, int MXGEPR, int MxMUSRGE,
                   RealView TCRGEO, IntView MGETYP, IntView MEXGEO, int NNUM, RealView RNUMS,
                   int LPU, int& IERR) {
  auto routineError = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_UpTab_02 ***")");
    IERR = -1;
  };
  const int cap = capacity(MUSRGE, MxMUSRGE, TCRGEO, MXGEPR, MGETYP, MEXGEO);
  if (IENTRY < 1 || IENTRY > cap) {
    routineError();
    writeFmt(LPU, R"("   User section number outside the directory: " I10)", {IENTRY});
    return;
  }

  if (const RowFault fault = rowFault(TYPWRD, NNUM, RNUMS); fault != RowFault::None) {
    routineError();
    rowFaultLine(LPU, fault, TYPWRD);
    return;
  }

  const double f = stadTableLengthFactor(UNITS);
  const std::int64_t given = std::min<std::int64_t>(NNUM, RNUMS.size());
  // Numbers a short row does not give are 0.
  auto R = [&](int k) { return k <= given ? RNUMS(k) : 0.0; };

  std::array<double, 12> w{};
  int code = 0;
  switch (kindOf(TYPWRD)) {
    case Kind::Pipe:
      code = 1;
      w = {R(2), R(1), (R(1) - R(2)) / 2.0, R(3), R(4), 0.0};
      break;
    case Kind::Wide:
    case Kind::Chan:
      code = 2;
      w = {R(2), R(3), R(4), R(5), R(4), R(5)};
      break;
    case Kind::Isec:
      code = 2;
      w = {R(1), R(2), R(4), R(5), R(4), R(5)};
      break;
    case Kind::Tee:
      code = 2;
      w = {R(2), R(5), R(3), R(4), kTeeFactor * R(5), R(4)};
      break;
    case Kind::Double:
      code = 2;
      w = {R(1), 2.0 * R(3), 2.0 * R(2), R(3), kTeeFactor * 2.0 * R(3), R(3)};
      break;
    case Kind::Tube:
      code = 3;
      w = {R(2), R(4), R(4), R(4), R(3)};
      break;
    case Kind::Gen:
    case Kind::Pri: {
      // Areas, section moduli and moments of inertia carry their own powers.
      code = 4;
      const double f2 = f * f, f3 = f2 * f, f4 = f2 * f2;
      if (kindOf(TYPWRD) == Kind::Gen)
        w = {f2 * R(1),  f4 * R(8),  f4 * R(7),  f4 * R(6), 0.0, f3 * R(8),
             f3 * R(14), f3 * R(13), f2 * R(10), f2 * R(9), 0.0, 0.0};
      else
        w = {f2 * R(1), f4 * R(4), f4 * R(3), f4 * R(2), 0.0, f3 * R(4),
             f3 * R(3), f3 * R(2), f2 * R(5), f2 * R(6), 0.0, 0.0};
      break;
    }
    case Kind::Angle:
      code = 5;
      w = {R(2) - R(3) / 2.0, R(3) / 2.0, R(3) / 2.0, R(3) / 2.0, R(1), R(3), R(3), 0.0};
      break;
    case Kind::None:
      return routineError();
  }

  const double scale = code == 4 ? 1.0 : f;
  for (double& v : w) v *= scale;
  // A row that the unit or the rule takes beyond the doubles is refused.
  for (double v : w) {
    int ierr = 0;
    if (!stadFinite(v, "Stad_UpTab_02", LPU, ierr)) {
      IERR = -1;
      return;
    }
  }
  const std::int64_t u = static_cast<std::int64_t>(IENTRY - 1) * MxMUSRGE;
  MUSRGE(u + 1) = ITABLE;
  int ierr = 0;
  CH2INT(UptabName(NAME).view(), MUSRGE.from(u + 2, kUptabNameLen), kUptabNameLen, 1, LPU, ierr);
  const std::int64_t t = static_cast<std::int64_t>(IENTRY - 1) * MXGEPR;
  for (int k = 1; k <= MXGEPR; ++k)
    TCRGEO(t + k) = k <= std::ssize(w) ? w[static_cast<std::size_t>(k - 1)] : 0.0;
  MGETYP(IENTRY) = code;
  MEXGEO(IENTRY) = IENTRY;
}

void Stad_Uptab_01(int& IENTRY, int ITABLE, std::string_view FNAME, IntView MUSRGE, int MXGEPR,
                   int MxMUSRGE, RealView TCRGEO, IntView MGETYP, IntView MEXGEO, int LUN,
                   int LPU, int& IERR) {
  auto header = [&] { writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Uptab_01 ***")"); };
  auto routineError = [&] {
    header();
    IERR = -1;
  };
  const std::string name(trimRight(FNAME));
  // A failure on line LINE of the file: its cause, then the line.
  auto failAt = [&](int LINE, std::string_view layout) {
    header();
    writeFmt(LPU, layout);
    fileLine(LPU, LINE, name);
    IERR = -1;
  };
  // Read once per run: every later TABLE line naming the file takes its
  // sections from the copy.
  auto known = run.files.find(name);
  if (known == run.files.end()) {
    TableFile read;
    if (const int why = readTableFile(name, LUN, LPU, read); why != 0) {
      header();
      if (why == kOpenNoRegularFile)
        writeFmt(LPU, R"("   Table file not a regular file: " A)", {name});
      else if (why == plat::kErrNotFound)
        writeFmt(LPU, R"("   Table file not found         : " A)", {name});
      else if (why == plat::kErrInUse)
        writeFmt(LPU, R"("   Table file open already as the STAAD file or the log: " A)", {name});
      else
        writeFmt(LPU, R"("   Table file does not open, error code" I6 ": " A)", {why, name});
      // The TABLE line that names it.
      stadNameLine(LPU);
      IERR = -1;
      return;
    }
    known = run.files.emplace(name, std::move(read)).first;
  }
  TableFile& file = known->second;

  const int cap = capacity(MUSRGE, MxMUSRGE, TCRGEO, MXGEPR, MGETYP, MEXGEO);
  StadWord typeWord;
  bool haveType = false, haveName = false;
  int st = 0;
  for (const TableFile::Line& line : file.lines) {
    const int ntok = line.count;
    const IntView ITYPES(file.types.data() + line.first, ntok);
    const RealView RVALS(file.vals.data() + line.first, ntok);
    const TextArray WORDS(
        std::span<char>(file.words).subspan(static_cast<std::size_t>(line.first) * kStadWordLen,
                                            static_cast<std::size_t>(ntok) * kStadWordLen),
        kStadWordLen);
    if (ITYPES(1) != kStadWord) {
      // Every line that starts with a number is a data row.
      if (!haveName) return failAt(line.number, kDataBeforeName);
      Stad_UpTab_02(IENTRY, ITABLE, typeWord, run.name, run.fileUnits, MUSRGE, MXGEPR, MxMUSRGE,
                    TCRGEO, MGETYP, MEXGEO, ntok, RVALS, LPU, st);
      if (st != 0) {
        fileLine(LPU, line.number, name);
        return routineError();
      }
      continue;
    }
    const std::string_view w = sv(WORDS(1));
    if (begins(w, "UNIT")) {
      // Its unknown words are told the first time the file is read.
      Stad_Units(ntok, WORDS, run.fileUnits, file.told ? -1 : LPU, st, name, line.number);
      if (st != 0) return routineError();
      continue;
    }
    if (!haveType) {
      typeWord = w;
      haveType = true;
      continue;
    }
    if (!newEntry(IENTRY, cap, MEXGEO, w)) {
      header();
      writeFmt(LPU, kLimit, {cap});
      fileLine(LPU, line.number, name);
      IERR = -1;
      return;
    }
    haveName = true;
    const std::string_view whole = line.whole.empty() ? trimRight(w) : line.whole;
    if (whole.size() > UptabName::size() && !file.told) {
      writeFmt(LPU, kNameCut, {whole, kUptabNameLen, trimRight(whole.substr(0, UptabName::size()))});
      fileLine(LPU, line.number, name);
    }
    if (const std::string first = noteWholeName(IENTRY, ITABLE, whole); !first.empty()) {
      header();
      stadNameClash(LPU, "Section", first, whole, kUptabNameLen);
      fileLine(LPU, line.number, name);
      IERR = -1;
      return;
    }
  }
  fileEnd(file, name, LPU, IERR);
}

namespace {

// The directory and the geometry list as the driver booked them.
struct Directory {
  IntView MUSRGE;
  int MXGEPR = 0, MxMUSRGE = 0;
  RealView TCRGEO;
  IntView MGETYP, MEXGEO;
  int cap = 0;  // entries that fit all four arrays
};

// A section name of the STAAD file, WHOLE as written, for entry ENTRY of
// table TABLE: a cut is told; false, after the error, when an earlier
// section of the table is another name with the same 12 characters.
bool sectionNameOwn(int ENTRY, int TABLE, std::string_view WHOLE, int LPU, int& IERR) {
  stadNameCut(LPU, stadLineNumber(), "Section", WHOLE, kUptabNameLen);
  const std::string first = noteWholeName(ENTRY, TABLE, WHOLE);
  if (first.empty()) return true;
  writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_UPTABLE")");
  stadNameClash(LPU, "Section", first, WHOLE, kUptabNameLen);
  stadNameLine(LPU);
  writeFmt(LPU, "");
  IERR -= 1;
  return false;
}

// The table file that item 3 of a TABLE record names, for table TABLE.
// The name is the item's 16 characters: a longer one is cut, and the log
// says so.  False when the file fails (its lines written).
bool readNamedFile(const Directory& D, const StadRecords& records, TextArray WORDS, int table,
                   int& ENTRY, int LPU) {
  if (const std::string_view whole = records.longItem(3); !whole.empty()) {
    writeFmt(LPU, R"("  *** Warning: Table file name " A " cut to its first 16 characters: " A)",
             {whole, trimRight(sv(WORDS(3)))});
    stadNameLine(LPU);
  }
  int st = 0;
  Stad_Uptab_01(ENTRY, table, sv(WORDS(3)), D.MUSRGE, D.MXGEPR, D.MxMUSRGE, D.TCRGEO, D.MGETYP,
                D.MEXGEO, kUptabFileUnit, LPU, st);
  return st == 0;
}

// A data row of the STAAD file (a record of N items, the first a number)
// holds numbers only: a word in it would be 0.  False after the error,
// naming the word and the line.
bool rowNumbersRead(int n, StadTokens& tok, const StadRecords& records, int LPU, int& IERR) {
  double v = 0.0;
  for (int i = 2; i <= n; ++i)
    if (!stadNumberItem(i, n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), v, "STAD_UPTABLE", LPU, IERR,
                        records.longItem(i)))
      return false;
  return true;
}

// Reads every user-table block of the STAAD file into D, one ";" record at
// a time; ENTRY ends as the last entry named.  Fails as STAD_UPTABLE does.
void readBlocks(const Directory& D, int LRUSTD, int LTO, int LPU, int& ENTRY, int& IERR) {
  auto routineError = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_UPTABLE" /)");
    IERR -= 1;
  };
  // A failure on the data line last read: its cause (LAYOUT with ARGS),
  // then the line.
  auto failWith = [&](std::string_view layout, std::initializer_list<FmtArg> args = {}) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_UPTABLE")");
    writeFmt(LPU, layout, args);
    stadNameLine(LPU);
    writeFmt(LPU, "");
    IERR -= 1;
  };

  StadUnits UNITS;
  UNITS(1) = "METER";
  UNITS(2) = "NEWTON";
  StadTokens tok(kTokenItems);
  IntView ITYPES = tok.ITYPES();
  RealView RVALS = tok.RVALS();
  TextArray WORDS = tok.WORDS();
  StadRecords records(kTokenItems);

  int table = 0, st = 0;
  StadWord typeWord;
  bool pending = false;  // a TABLE line waits for its type word
  // The current entry is a table file's: the STAAD file has named none since.
  bool fileEntry = false;
  auto startsBlock = [&](int n) {
    return n >= 2 && ITYPES(1) == kStadWord && ITYPES(2) == kStadWord &&
           begins(sv(WORDS(1)), "STA") && begins(sv(WORDS(2)), "USE");
  };

  STAD_OPEN(LRUSTD, LTO, st);
  if (st != 0) return routineError();
  FIREWD();
  bool inBlock = false;
  for (;;) {
    if (!inBlock) {
      int n1 = 3;
      STAD_SEARCH("STA", n1, "USE", 3, UNITS, "Forward", LRUSTD, LPU, st, LPU);
      if (st != 0) return routineError();
      if (n1 == 0) break;
      // The START line is read again as records: what follows a ";" on it
      // belongs to the block.
      if (stadBackspace(LRUSTD) != 0)
        return failWith(R"("   The STAAD file could not be stepped back")");
      records.drop();
      inBlock = true;
    }
    int n = 0;
    records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
    if (st != 0) return routineError();
    if (n < 0) break;
    if (n == 0) continue;
    if (ITYPES(1) == kStadWord) {
      const std::string_view w = sv(WORDS(1));
      if (begins(w, "END")) {
        // The rest of the END line: its UNIT records count as UNIT lines the
        // search passes, and a START USER record opens the next block.
        inBlock = false;
        while (!inBlock && records.more()) {
          records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
          if (st != 0) return routineError();
          if (n >= 1 && ITYPES(1) == kStadWord && begins(sv(WORDS(1)), "UNIT")) {
            Stad_Units(n, WORDS, UNITS, LPU, st);
            if (st != 0) return routineError();
          }
          inBlock = startsBlock(n);
        }
        continue;
      }
      if (begins(w, "START")) continue;
      if (begins(w, "UNIT")) {
        Stad_Units(n, WORDS, UNITS, LPU, st);
        if (st != 0) return routineError();
        continue;
      }
      if (begins(w, "TAB")) {
        if (n < 2 || ITYPES(2) == kStadWord) return failWith(kNoTableNumber);
        if (!nearestInt(RVALS(2), table)) return failWith(kOutOfRange);
        pending = true;
        if (n >= 3 && ITYPES(3) == kStadWord) {
          if (!readNamedFile(D, records, WORDS, table, ENTRY, LPU)) return routineError();
          pending = false;
          fileEntry = true;
        }
        continue;
      }
      if (pending) {
        typeWord = w;
        pending = false;
        continue;
      }
      if (!newEntry(ENTRY, D.cap, D.MEXGEO, w)) return failWith(kLimit, {D.cap});
      fileEntry = false;
      if (!sectionNameOwn(ENTRY, table, stadWholeName(records.longItem(1), w), LPU, IERR)) return;
      continue;
    }
    if (n == 1) {
      // A section name given as a number.
      int v = 0;
      if (!nearestInt(RVALS(1), v)) return failWith(kOutOfRange);
      UptabName numeric;
      STAD_INT2NAM(numeric, v);
      if (!newEntry(ENTRY, D.cap, D.MEXGEO, numeric)) return failWith(kLimit, {D.cap});
      fileEntry = false;
      noteWholeName(ENTRY, table, trimRight(numeric.view()));
      continue;
    }
    // A row after a table file would overwrite the file's last section.
    if (ENTRY == 0 || fileEntry) return failWith(kDataBeforeName);
    if (!rowNumbersRead(n, tok, records, LPU, IERR)) return;
    Stad_UpTab_02(ENTRY, table, typeWord, run.name, UNITS, D.MUSRGE, D.MXGEPR, D.MxMUSRGE,
                  D.TCRGEO, D.MGETYP, D.MEXGEO, n, RVALS, LPU, st);
    if (st != 0) {
      // A row beyond the doubles has named its line already.
      if (rowRefused(typeWord, n, RVALS)) stadNameLine(LPU);
      return routineError();
    }
  }
}

}  // namespace

void STAD_UPTABLE(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  uptabIndexReset();
  run = RunState{};
  // The table files read are this run's only.
  struct ForgetFiles {
    ~ForgetFiles() { run.files = {}; }
  } forget;
  auto routineError = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_UPTABLE" /)");
    IERR -= 1;
  };

  int st = 0;
  const int ipMstru = ARGTIP(IA, arr::MSTRU, LPU, st);
  const int ipMgetyp = ARGTIP(IA, arr::MGETYP, LPU, st);
  const int ipMusrge = ARGTIP(IA, arr::MUSRGE, LPU, st);
  const int ipTcrgeo = ARGTIP(IA, arr::TCRGEO, LPU, st);
  const int ipMexgeo = ARGTIP(IA, arr::MEXGEO, LPU, st);
  if (st != 0) return routineError();
  IntView MSTRU = IA.from(ipMstru);
  const int MXGEPR = GTSTRU(MSTRU, ctl::MXGEPR, LPU, st);
  const int MXGEOS = GTSTRU(MSTRU, ctl::MXGEOS, LPU, st);
  const int MxMUSRGE = GTSTRU(MSTRU, ctl::MxMUSRGE, LPU, st);
  const int MXUsrTab = GTSTRU(MSTRU, ctl::MXUsrTab, LPU, st);
  if (st != 0) return routineError();
  // The arrays as the driver booked them, from the capacities it stored.
  auto fits = [](std::int64_t ip, std::int64_t len, std::int64_t size) {
    return ip >= 1 && len >= 0 && ip - 1 + len <= size;
  };
  const std::int64_t lenMusrge = static_cast<std::int64_t>(MXUsrTab) * MxMUSRGE;
  const std::int64_t lenTcrgeo = static_cast<std::int64_t>(MXGEOS) * MXGEPR;
  if (!fits(ipMusrge, lenMusrge, IA.size()) || !fits(ipMgetyp, MXGEOS, IA.size()) ||
      !fits(ipMexgeo, MXGEOS, IA.size()) || !fits(ipTcrgeo, lenTcrgeo, RA.size()))
    return routineError();
  Directory D;
  D.MUSRGE = IA.from(ipMusrge, lenMusrge);
  D.MGETYP = IA.from(ipMgetyp, MXGEOS);
  D.MEXGEO = IA.from(ipMexgeo, MXGEOS);
  D.TCRGEO = RA.from(ipTcrgeo, lenTcrgeo);
  D.MXGEPR = MXGEPR;
  D.MxMUSRGE = MxMUSRGE;
  D.cap = capacity(D.MUSRGE, MxMUSRGE, D.TCRGEO, MXGEPR, D.MGETYP, D.MEXGEO);

  int entry = 0;
  const int before = IERR;
  readBlocks(D, LRUSTD, LTO, LPU, entry, IERR);
  if (IERR != before) return;

  // The user sections are the filled entries from entry 1 on; the first
  // entry without data ends them.
  const int last = std::min(entry, D.cap);
  const int p = LOCINT(0, D.MEXGEO, std::min(last + 1, D.cap));
  const int nUsrGeo = p == 0 ? last : p - 1;
  if (nUsrGeo < entry) {
    if (!run.emptySeen) run.emptyName = run.name;  // the last entry got no data
    writeFmt(LPU, R"("  *** Warning: User section without data :  " A12)", {run.emptyName.view()});
  }
  PTSTRU(IA.from(ipMstru), ctl::nUsrGeo, nUsrGeo, LPU, st);
  if (st != 0) return routineError();
}

}  // namespace kelvorn

namespace kelvorn {

void Stad_UpTab_03(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& IGEO,
                   IntView MUSRGE, int MxMUSRGE, int nUsrGeo, int LPU, int& IERR) {
  IGEO = 0;
  const int n = MxMUSRGE < 1 + kUptabNameLen
                    ? 0
                    : static_cast<int>(std::clamp<std::int64_t>(
                          std::min<std::int64_t>(nUsrGeo, MUSRGE.size() / MxMUSRGE), 0, INT32_MAX));
  auto dump = [&] {
    writeFmt(LPU, R"(/ " Dump of all read-in profiles (UpTab) :" /)");
    UptabName name;
    for (int i = 1; i <= n; ++i) {
      entryName(name, MUSRGE, MxMUSRGE, i);
      writeFmt(LPU, R"(" User profile no:" I3 " : " A12)", {i, name.view()});
    }
  };
  // The header, the cause (LAYOUT with ARGS), the property line and the dump.
  auto routineErrorWith = [&](std::string_view layout, std::initializer_list<FmtArg> args = {}) {
    IERR = -1;
    if (LPU < 1) return;
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_UpTab_03 ***")");
    writeFmt(LPU, layout, args);
    stadNameLine(LPU);
    dump();
  };
  constexpr std::string_view outOfRange = R"("   Number outside the integer range: " 1PE13.5)";

  // UPTABLE, the table number, the name (a word, or a number).  Every
  // check fails alike; the kind word is looked at first, so that another
  // kind (THICKNESS on a member) is named as such.
  constexpr std::string_view incomplete = R"("   UPTABLE needs a table number and a section name")";
  if (N < 1 || ITYPES(1) != kStadWord) return routineErrorWith(incomplete);
  if (!begins(sv(WORDS(1)), "UPT"))
    return routineErrorWith(R"("   Unknown Property Kind        : " A)", {trimRight(sv(WORDS(1)))});
  if (N < 3 || ITYPES(2) == kStadWord) return routineErrorWith(incomplete);
  int table = 0;
  if (!nearestInt(RVALS(2), table)) return routineErrorWith(outOfRange, {RVALS(2)});
  UptabName name;
  if (ITYPES(3) == kStadWord) {
    name = sv(WORDS(3));
  } else {
    int v = 0;
    if (!nearestInt(RVALS(3), v)) return routineErrorWith(outOfRange, {RVALS(3)});
    STAD_INT2NAM(name, v);
  }
  if (table == 0) return routineErrorWith(R"("   Table number 0 names no user table")");

  if (lookup.data != MUSRGE.data() || lookup.n != n || lookup.width != MxMUSRGE)
    buildIndex(MUSRGE, MxMUSRGE, n);
  auto hit = lookup.first.find(keyOf(table, name.view()));
  if (hit != lookup.first.end()) {
    IGEO = hit->second;
    return;
  }
  // The ordered search ran into an entry of table number 0.
  if (lookup.zeroAt != 0)
    return routineErrorWith(
        R"("   User section" I6 " has table number 0: the sections after it are not searched")",
        {lookup.zeroAt});
  routineErrorWith(R"(/ "   Unknown Section Name         : " A12)", {name.view()});
}

}  // namespace kelvorn
