// Control records: opening, reading and writing named values, the fixed
// name table and the header stamp.
#include "store/str.h"

#include <algorithm>
#include <array>
#include <string>

#include "store/id.h"
#include "support/basics.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {
namespace {

// What distinguishes the 8-, 16- and 32-character records.
struct Width {
  int chars;    // longest name
  int divisor;  // NWORDS-10 per slot: one value word plus the packed name
  int words;    // packed words per name
  // Returns the entry number of a name in the ID table, 0 when absent; that number is also the
  // index of the name's value word in the record.
  int (*xist)(IntView, std::string_view);
  // Appends a name to the ID table and sets its third argument to the new entry number; it stays 0
  // when nothing was added.
  void (*add)(IntView, std::string_view, int&);
  const char* suffix;
};
const Width k8{8, 3, 2, IDXIST, IDADD, ""};
const Width k16{16, 5, 4, IDXIST_16, IDADD_16, "_16"};
const Width k32{32, 9, 8, IDXIST_32, IDADD_32, "_32"};
// The 32-character record for names the caller knows it does not hold.
const Width k32New{32, 9, 8, IDXIST_32, idAppendNew32, "_32"};

// With routine "STROPN" and k16 this yields the format for "*** ERROR IN STROPN_16 ***".
std::string header(std::string_view routine, const Width& w) {
  return "/ 2X \"*** ERROR IN " + std::string(routine) + w.suffix + " ***\"";
}

// The ID table of a record in ID form, found through its MXSTRU slot; empty
// when that slot does not point inside the record.
IntView idTable(IntView REC, const Width& w) {
  if (REC.size() < 2) return {};
  std::int64_t nslot = REC(2);
  // The table's five header words must fit inside the record.
  if (nslot < 1 || nslot + 5 > REC.size()) return {};
  // Five header words, then w.words packed words per slot, cut to what the record still holds
  // above word nslot.
  std::int64_t len = std::min<std::int64_t>(5 + w.words * nslot, REC.size() - nslot);
  return REC.from(nslot + 1, len);
}

void open(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR, const Width& w) {
  // For the 610-word control record with k32, nslot = 600 / 9 = 66 slots; with k8 it is 600 / 3 =
  // 200.
  int nslot = (NWORDS - 10) / w.divisor;
  if (nslot <= 1 || NWORDS > REC.size()) {
    writeFmt(LUN, header("STROPN", w));
    IERR -= 1;
    return;
  }
  // Zeroed first, so a value nobody stored reads 0.
  for (int k = 1; k <= NWORDS; ++k) REC(k) = 0;
  // Word 1 becomes -1, which is what find() takes as the ID form; words 3 and 4 get the time
  // stamp.
  STRSTP(REC(1), REC(3), REC(4));
  REC(2) = nslot;
  // The table header: slot count, unit, number of names held (T(3), which build() reads), case
  // flag and quiet flag (T(5) == 1).
  IntView T = REC.from(nslot + 1, NWORDS - nslot);
  T(1) = nslot;
  T(2) = LUN;
  T(3) = 0;
  T(4) = ICASE;
  T(5) = IQUIET;
  int index = 0;
  w.add(T, "ISTTYP", index);
  w.add(T, "MXSTRU", index);
  // ISTTYP and MXSTRU must be entries 1 and 2, so their values are REC(1), the form mark, and
  // REC(2), the slot count that idTable() reads.
  if (index != 2) {
    writeFmt(LUN, header("STROPN", w));
    IERR -= 1;
    return;
  }
  w.add(T, "IOPxyz", index);
  w.add(T, "IOPyzx", index);
}

// Where NAME's value lives: its slot (0 when the record does not hold it),
// and whether the record is quiet or in the fixed-name form.
struct Slot {
  int i = 0;
  bool fixedForm = false;
  bool quiet = false;
  IntView T;
};

// A non-negative word 1 marks the fixed-name form: only the 8-character width resolves it, by
// position in kFixedNames. A name STRNAM does not know, or a position beyond the record, leaves
// slot 0. With SEARCH false only the table and the quiet flag are filled in.
Slot find(IntView REC, std::string_view NAME, const Width& w, bool search = true) {
  Slot s;
  if (REC.size() < 1) return s;
  if (REC(1) >= 0) {
    s.fixedForm = true;
    if (w.chars == 8) {
      int i = STRNAM(NAME);
      if (i <= REC.size()) s.i = i;
    }
    return s;
  }
  s.T = idTable(REC, w);
  if (s.T.size() == 0) return s;
  s.quiet = s.T(5) == 1;
  if (search) s.i = w.xist(s.T, NAME);
  return s;
}

// GTSTRU's answer for a name found at slot S.i (or not found).
int value(IntView REC, const Slot& s, std::string_view NAME, int LUN, int& IERR, const Width& w) {
  if (s.i >= 1) return REC(s.i);
  // The 16- and 32-character forms know no fixed-name records.
  if ((s.fixedForm && w.chars == 8) || s.quiet) return 0;
  std::string leave = std::string(" / 6X \"LEAVING GTSTRU") + w.suffix + "\" / / /";
  writeFmt(LUN, header("GTSTRU", w));
  writeFmt(LUN, "6X \"PARAMETER NOT FOUND:\" A" + leave, {NAME});
  IERR -= 1;
  return 0;
}

int get(IntView REC, std::string_view NAME, int LUN, int& IERR, const Width& w) {
  return value(REC, find(REC, NAME, w), NAME, LUN, IERR, w);
}

void put(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR, const Width& w,
         bool search = true) {
  Slot s = find(REC, NAME, w, search);
  if (s.i >= 1) {
    REC(s.i) = IVAL;
    return;
  }
  // Only a quiet ID-form record grows on a write. The name is cut to the width's longest name and
  // must not be blank. A failed append (entry 0) falls through to the message.
  if (!s.fixedForm && s.quiet) {
    std::string_view first = NAME.substr(0, static_cast<std::size_t>(w.chars));
    if (!trimRight(first).empty()) {
      int i = 0;
      w.add(s.T, first, i);
      if (i > 0) {
        REC(i) = IVAL;
        return;
      }
    }
  }
  std::string leave = std::string(" / 6X \"LEAVING PTSTRU") + w.suffix + "\" / / /";
  writeFmt(LUN, header("PTSTRU", w));
  writeFmt(LUN, "6X \"PARAMETER NOT FOUND:\" A" + leave, {NAME});
  IERR -= 1;
}

// The fixed name table; blank entries stand for positions nobody uses.
constexpr std::array<std::string_view, 200> kFixedNames = [] {
  std::array<std::string_view, 200> t{};
  constexpr std::string_view used[] = {
      "NNP",    "NEL",    "NBEAM",  "NSPRNG", "NSHELL", "NDAMEL", "NDEL",   "NIMPG",  "NMA",
      "DENTSW", "NGE",    "NLDCS",  "NLC",    "NTRANS", "NROT",   "NECC",   "NLDP",   "NCEQ",
      "NMMCEQ", "NTOTBR", "NOLGRP", "NOLBRA", "NSURNP", "NLOADS", "NCNODS", "NLCOMB", "NEQ",
      "NTK",    "NBW",    "NSHSIZ", "MXELNP", "MXLDCS", "MX2DEL", "MXNPEL", "MXELIE", "MXMAPR",
      "MXGEPR", "MXELRE", "MXELRX", "MXSTEP", "MXLSPC", "MXGLPR", "MXLDPR", "MXHIPR", "MXFARR",
      "MXLDS",  "MXCNDS", "MXLCMB", "MXLDCX", "LSTSTO", "NTRAN1", "NLDCS1", "NTEMP1", "MXHAPR",
      "NLC1",   "MXWLPR", "NEWFRA", "NFRACT", "NEWSTR", "NJOINT", "NJNTNP", "MXELHI", "NWMNPC",
      "NQUAD",  "NSHIP",  "MXRSCP", "NSHPCH", "MXARPR", "MXNAMS", "MXZYB",  "MXEIG",  "MXTPEL",
      "NEIG",   "MXTHPR", "MXDPPR", "MXSTA1", "MXSTA2", "MXSTA3", "IHJHAN", "ISOLVR", "NWSOL",
      "NSTDIM", "LCSTAT", "LCDYNA", "NWEVEC", "NWESEL", "INCRST", "INCRES", "INCPRI", "MXUTIL",
      "ITMAX",  "ITER",   "IEPSIT", "NSHL3",  "NSHL4",  "MXTHST", "NEWLTY", "NLOHST", "NTHIST",
      "NMOVNP", "NPOLY",  "NPART",  "MXVXPR", "IUNFC",  "IWINDW"};
  // Index i holds position i + 1, the number STRNAM returns.
  for (std::size_t i = 0; i < std::size(used); ++i) t[i] = used[i];  // positions 1..105
  // Position 110, the record's own header slot.
  t[109] = "MXSTRU";
  t[110] = "NELRES";
  t[111] = "NNPRES";
  constexpr std::string_view from116[] = {"INPQEX", "NELZON", "NNPZON", "IADDEX", "NSOLI8",
                                          "NSCHAR", "NQUAD8", "NTRI6",  "NDAMP",  "NNPMAS",
                                          "NTHERM", "NELLOA", "NNPLOA", "NEL70",  "NNOD70",
                                          "LENS70", "NAMD"};
  for (std::size_t i = 0; i < std::size(from116); ++i) t[115 + i] = from116[i];  // 116..132
  return t;
}();

}  // namespace

void STROPN(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR) {
  open(REC, NWORDS, ICASE, IQUIET, LUN, IERR, k8);
}
void STROPN_16(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR) {
  open(REC, NWORDS, ICASE, IQUIET, LUN, IERR, k16);
}
void STROPN_32(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR) {
  open(REC, NWORDS, ICASE, IQUIET, LUN, IERR, k32);
}

int GTSTRU(IntView REC, std::string_view NAME, int LUN, int& IERR) { return get(REC, NAME, LUN, IERR, k8); }
int GTSTRU_16(IntView REC, std::string_view NAME, int LUN, int& IERR) { return get(REC, NAME, LUN, IERR, k16); }
int GTSTRU_32(IntView REC, std::string_view NAME, int LUN, int& IERR) { return get(REC, NAME, LUN, IERR, k32); }

void PTSTRU(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR) {
  put(REC, NAME, IVAL, LUN, IERR, k8);
}
void PTSTRU_16(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR) {
  put(REC, NAME, IVAL, LUN, IERR, k16);
}
void PTSTRU_32(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR) {
  put(REC, NAME, IVAL, LUN, IERR, k32);
}
void ptstruNew32(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR) {
  put(REC, NAME, IVAL, LUN, IERR, k32New, false);
}

// A linear search comparing both sides as FixedText<6>; it gives the 1-based position of the first
// match, or 0.
int STRNAM(std::string_view NAME) {
  FixedText<6> key(NAME);
  for (std::size_t i = 0; i < kFixedNames.size(); ++i) {
    if (FixedText<6>(kFixedNames[i]).view() == key.view()) return static_cast<int>(i) + 1;
  }
  return 0;
}

void STRSTP(int& ISTTYP, int& IOPxyz, int& IOPyzx) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  DATTIM(year, month, day, hour, minute, second);
  int yy = year % 100;
  // A two-digit year below 89 gains 100, so those years rank above 89..99. The day part is
  // yy*10000 + month*100 + day, less 500000.
  if (yy < 89) yy += 100;
  ISTTYP = -1;
  IOPxyz = yy * 10000 + month * 100 + day - 500000;
  // The time part is hhmmss as one number: 13:07:09 gives 130709.
  IOPyzx = hour * 10000 + minute * 100 + second;
}

bool isRecordHeaderName(std::string_view NAME) {
  std::size_t b = NAME.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  std::string_view nm = trimRight(NAME.substr(b));
  // Surrounding blanks are ignored and the name must be exactly six characters. It is then
  // matched, upper-cased, against the four names open() adds.
  if (nm.size() != 6) return false;
  FixedText<6> up(nm);
  UPCASE(up);
  return up.view() == "ISTTYP" || up.view() == "MXSTRU" || up.view() == "IOPXYZ" || up.view() == "IOPYZX";
}

std::size_t Stru32Names::KeyHash::operator()(const std::array<std::int32_t, 8>& k) const {
  std::uint64_t h = 0x9E3779B97F4A7C15u;
  // Each of the eight packed codes is xored in and multiplied; the final shift folds high bits
  // into the low ones.
  for (std::int32_t c : k) h = (h ^ static_cast<std::uint32_t>(c)) * 0x100000001B3u;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

void Stru32Names::build(IntView REC) {
  first_.clear();
  built_ = false;
  // The table is snapshotted as it stands. A record in the fixed-name form, or one without a
  // table, leaves built_ false, and get() then falls back to GTSTRU_32.
  const Slot s = find(REC, {}, k32, false);
  if (s.fixedForm || s.T.size() == 0) return;
  // T(3) names, bounded by how many 8-word entries fit after the five header words. Entry i's
  // packed name starts at T(6 + 8(i-1)).
  const std::int64_t n = std::clamp<std::int64_t>(s.T(3), 0, (s.T.size() - 5) / k32.words);
  first_.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 1; i <= n; ++i) {
    std::array<std::int32_t, 8> key{};
    for (int j = 0; j < k32.words; ++j) key[static_cast<std::size_t>(j)] = s.T(6 + k32.words * (i - 1) + j);
    first_.emplace(key, static_cast<int>(i));  // the first entry of a name answers
  }
  built_ = true;
}

// Names appended to the record after build() are not in the map and answer as not found until
// build() runs again.
int Stru32Names::get(IntView REC, std::string_view NAME, int LUN, int& IERR) const {
  if (!built_) return GTSTRU_32(REC, NAME, LUN, IERR);
  Slot s = find(REC, NAME, k32, false);
  std::int32_t codes[8];
  // An illegal name takes the table's own path, which reports it.
  if (s.fixedForm || s.T.size() == 0 || !idPack32(s.T, NAME, codes)) return GTSTRU_32(REC, NAME, LUN, IERR);
  std::array<std::int32_t, 8> key{};
  std::copy(codes, codes + 8, key.begin());
  const auto it = first_.find(key);
  // Entry number 0 for a miss, so value() answers 0 or reports, just as GTSTRU_32 would.
  s.i = it == first_.end() ? 0 : it->second;
  return value(REC, s, NAME, LUN, IERR, k32);
}

}  // namespace kelvorn
