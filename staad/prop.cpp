// Member and element properties (staad/prop.h).
#include "staad/prop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sections/profile.h"
#include "sections/userprof.h"
#include "staad/group.h"
#include "staad/names.h"
#include "staad/uptable.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/text.h"
#include "support/chars.h"
#include "support/fi.h"
#include "support/format.h"

namespace kelvorn {
namespace {

// The row buffer a form is decoded into; only its first MXGEPR words are
// stored.
constexpr int kRowWords = 100;
// Places of one line's element list, at least.
constexpr int kListPlaces = 10000;
// Token arrays of one logical line.
constexpr int kTokens = 10000;


ProfUnits profUnits(const StadUnits& UNITS) { return ProfUnits(UNITS.name); }

// Gives geometry IGEO to the listed elements; an ID that names no element
// stops the list with the error, naming the block (MEMBER PROPERTY or
// ELEMENT PROPERTY) and the STAAD line.
void giveGeometry(std::string_view BLOCK, int igeo, IntView MELGEO, IntView LIST, int NLIST,
                  IntView MELEX, int NEL, int LPU, int& IERR, PropLookup* LOOKUP) {
  for (int k = 1; k <= NLIST; ++k) {
    const int id = LIST(k);
    const int e = LOOKUP != nullptr ? LOOKUP->elements.find(id) : LOCINT(id, MELEX, NEL);
    if (e == 0) {
      writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: " / )"
                    R"("   Nonexsisting  elem number: " I10)",
               {BLOCK, id});
      stadNameLine(LPU);
      IERR -= 1;
      return;
    }
    MELGEO(e) = igeo;
  }
}

// Finds or appends the geometry of a decoded form and assigns it to the
// listed elements; the shared tail of both line routines.
// A row that the units made infinite (a huge value under UNIT KM) is
// refused before anything is stored, naming the line.
void assign(std::string_view ROUTINE, std::string_view BLOCK, int ID, int ITYPE, RealView ROW,
            int& NGE, IntView MEXGEO, RealView TCRGEO, IntView MGETYP, int MXGEPR, int MXGEOS,
            IntView MELGEO, IntView LIST, int NLIST, IntView MELEX, int NEL, int LPU, int& IERR,
            PropLookup* LOOKUP) {
  const std::int64_t words = std::min<std::int64_t>(MXGEPR, ROW.size());
  for (std::int64_t k = 1; k <= words; ++k) {
    int ierr = 0;
    if (!stadFinite(ROW(k), ROUTINE, LPU, ierr)) {
      IERR = -1;
      return;
    }
  }
  GeoIndex local;
  GeoIndex& geos = LOOKUP != nullptr ? LOOKUP->geos : local;
  int igeo = 0, ierr = 0;
  Stad_GeoFind(ID, ITYPE, ROW, NGE, MEXGEO, TCRGEO, MGETYP, MXGEPR, MXGEOS, geos, igeo, LPU, ierr);
  if (ierr != 0 || igeo == 0) {
    stadNameLine(LPU);
    IERR = -1;
    return;
  }
  giveGeometry(BLOCK, igeo, MELGEO, LIST, NLIST, MELEX, NEL, LPU, IERR, LOOKUP);
}

void routineError(int LPU, std::string_view name) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A " ***")", {name});
}

}  // namespace

void Stad_Gt_Prof(std::string_view STANDARD, int N, IntView ITYPES, RealView RVALS,
                  TextArray WORDS, int& ID, int& ITYPE, RealView ROW, const StadUnits& UNITS,
                  int LPU, int& IERR) {
  const std::string_view head = STANDARD.substr(0, 3);
  const ProfUnits units = profUnits(UNITS);
  int flag = 0;
  if (head == "BRI") {
    Stad_Brit_Prof(N, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, units, LPU, flag);
  } else if (head == "EUR") {
    Stad_Euro_Prof(N, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, units, LPU, flag);
  } else if (head == "AME") {
    Stad_US_Prof(N, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, units, LPU, flag);
  } else {
    Stad_Def_Prof(N, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, units, LPU, flag);
  }
  if (flag == 0) return;
  flag = 0;
  Stad_User_Prof(N, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, units, LPU, flag);
  if (flag == 0) return;
  routineError(LPU, "Stad_Gt_Prof");
  IERR = -1;
}

void Stad_Gt_ElmThick(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                      RealView ROW, const StadUnits& UNITS, int LPU, int& IERR) {
  auto fail = [&](bool isThickness) {
    routineError(LPU, "Stad_Gt_ElmThick");
    if (isThickness) {
      writeFmt(LPU, R"(/ "   THICKNESS without a number")");
    } else {
      writeFmt(LPU, R"(/ "   Illegal Element Property     : " A)",
               {N >= 1 && ITYPES(1) == kStadWord ? trimRight(sv(WORDS(1))) : std::string_view()});
    }
    IERR = -1;
  };
  if (N < 1 || ITYPES(1) != kStadWord) return fail(false);
  const double f = stadTableLengthFactor(UNITS);
  if (!begins(sv(WORDS(1)), "TH")) return fail(false);
  // The thickness follows the kind word; a line that ends there has none,
  // and a word there is a thickness that does not read.
  if (N >= 2 && ITYPES(2) == kStadWord) {
    stadNotANumber("Stad_Gt_ElmThick", trimRight(sv(WORDS(2))), LPU, IERR);
    IERR = -1;
    return;
  }
  const double t = STAD_KEYVAL("TH", std::min(N, 2), ITYPES, RVALS, WORDS);
  if (t < kStadMissingBelow) return fail(true);
  ID = -kGeoBasePlate;
  ITYPE = kGeoPlate;
  ROW(1) = f * t;
  for (int k = 2; k <= 7; ++k) ROW(k) = 0.0;
}

void Stad_MembProf(int& NGE, IntView MEXGEO, RealView TCRGEO, IntView MGETYP, int MXGEPR,
                   int MXGEOS, IntView MELGEO, int nUsrGeo, IntView MUSRGE, int MxMUSRGE,
                   IntView LIST, int NLIST, IntView MELEX, int NEL, std::string_view STANDARD,
                   std::string_view KIND, const StadUnits& UNITS, int N, IntView ITYPES,
                   RealView RVALS, TextArray WORDS, int LPU, int& IERR, PropLookup* LOOKUP) {
  std::array<double, kRowWords> row{};
  const RealView ROW(row.data(), kRowWords);
  const std::string_view kind = trimRight(KIND);

  auto fail = [&] {
    routineError(LPU, "Stad_MembProf");
    IERR = -1;
  };

  if (kind == kPropUser) {
    // THICKNESS is a form of element blocks only.
    if (N < 1 || ITYPES(1) != kStadWord || !begins(sv(WORDS(1)), "UP")) {
      fail();
      writeFmt(LPU, R"(/ "   Not a member property        : " A)",
               {N >= 1 ? trimRight(sv(WORDS(1))) : std::string_view()});
      stadNameLine(LPU);
      return;
    }
    int igeo = 0, ierr = 0;
    Stad_UpTab_03(N, ITYPES, RVALS, WORDS, igeo, MUSRGE, MxMUSRGE, nUsrGeo, LPU, ierr);
    if (ierr != 0 || igeo < 1 || igeo > MEXGEO.size()) {
      fail();
      // Stad_UpTab_03 names the line of its own failures.
      if (ierr == 0) {
        writeFmt(LPU, R"(/ "   User section outside the geometry list: " I10)", {igeo});
        stadNameLine(LPU);
      }
      return;
    }
    MEXGEO(igeo) = igeo;
    giveGeometry("MEMBER PROPERTY", igeo, MELGEO, LIST, NLIST, MELEX, NEL, LPU, IERR, LOOKUP);
    return;
  }
  if (kind != kPropFixed) {
    fail();
    writeFmt(LPU, R"(/ "   Unknown Geo Table : " A)", {STANDARD});
    stadNameLine(LPU);
    return;
  }

  int id = NGE, itype = 0, ierr = 0;
  Stad_Gt_Prof(STANDARD, N, ITYPES, RVALS, WORDS, id, itype, ROW, UNITS, LPU, ierr);
  if (ierr != 0) {
    writeFmt(LPU, R"(/ / " Error from Stad_Gt_Prof")");
    writeFmt(LPU, R"(" Standard :" A)", {FixedText<16>(STANDARD).view()});
    writeFmt(LPU, R"(" nGeoPar  :" I6)", {N});
    std::vector<FmtArg> words;
    for (int k = 1; k <= N; ++k) words.emplace_back(sv(WORDS(k)));
    if (words.empty()) {
      writeFmt(LPU, R"(" ChGeoPar :")");
    } else {
      writeFmt(LPU, R"(" ChGeoPar :" 2A)", words);
    }
    fail();
    stadNameLine(LPU);
    return;
  }
  assign("Stad_MembProf", "MEMBER PROPERTY", id, itype, ROW, NGE, MEXGEO, TCRGEO, MGETYP, MXGEPR,
         MXGEOS, MELGEO, LIST, NLIST, MELEX, NEL, LPU, IERR, LOOKUP);
}

void Stad_ElemProp(int& NGE, IntView MEXGEO, RealView TCRGEO, IntView MGETYP, int MXGEPR,
                   int MXGEOS, IntView MELGEO, int /*nUsrGeo*/, IntView /*MUSRGE*/,
                   int /*MxMUSRGE*/, IntView LIST, int NLIST, IntView MELEX, int NEL,
                   std::string_view STANDARD, std::string_view KIND, const StadUnits& UNITS, int N,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, int LPU, int& IERR,
                   PropLookup* LOOKUP) {
  // Cleared like the member row, so nothing of another line can reach it.
  std::array<double, kRowWords> row{};
  const RealView ROW(row.data(), kRowWords);
  if (trimRight(KIND) != kPropUser) {
    routineError(LPU, "Stad_ElemProp");
    writeFmt(LPU, R"(/ "   Unknown Geo Table : " A)", {STANDARD});
    stadNameLine(LPU);
    IERR = -1;
    return;
  }
  int id = NGE, itype = 0, ierr = 0;
  Stad_Gt_ElmThick(N, ITYPES, RVALS, WORDS, id, itype, ROW, UNITS, LPU, ierr);
  if (ierr != 0) {
    routineError(LPU, "Stad_ElemProp");
    stadNameLine(LPU);
    IERR = -1;
    return;
  }
  assign("Stad_ElemProp", "ELEMENT PROPERTY", id, itype, ROW, NGE, MEXGEO, TCRGEO, MGETYP, MXGEPR,
         MXGEOS, MELGEO, LIST, NLIST, MELEX, NEL, LPU, IERR, LOOKUP);
}

namespace {

// What both passes share: the model's arrays, the lookups, the group name
// table and the element list of one line (MSCRA, the top of the store, so
// that it can be booked again larger without moving any other array).
struct PropPasses {
  IntView IA;
  int NEL = 0, NELGRP = 0, MXGEPR = 0, MXGEOS = 0, nUsrGeo = 0, MxMUSRGE = 0, NGE = 0;
  IntView MEGR, MPMEGR, ICHGRP;
  Stru32Names groupNames;
  IntView LIST, MELEX, MELGEO, MEXGEO, MGETYP, MUSRGE;
  RealView TCRGEO;
  PropLookup lookup;
  bool booked = false;
};

// Makes the element list hold NEED IDs.  False, with the room message when
// the store cannot hold them.
bool propListRoom(PropPasses& P, std::int64_t need, int LPU) {
  if (need <= P.LIST.size()) return true;
  int ierr = 0;
  ARFREE(P.IA, arr::MSCRA, "NOCLEAN", LPU, ierr);
  P.booked = false;
  if (ierr != 0) return false;
  if (!stadRoom(P.IA, need, "Stad_Elem", LPU) || need > std::numeric_limits<std::int32_t>::max())
    return false;
  const int p = Model(P.IA, LPU, ierr).book(arr::MSCRA, need);
  if (ierr != 0) return false;
  P.booked = true;
  P.LIST = P.IA.from(p, need);
  return true;
}

// The section name of an UPTABLE form whose kind word is item K of the
// record (the name item K+2, its whole text from RECORDS): a cut is told,
// and a whole name other than the one of the section it finds is refused,
// naming both and the line.
bool sectionNameRead(const PropPasses& P, StadTokens& tok, int n, int k,
                     const StadRecords& records, int LPU) {
  if (n < k + 2 || tok.ITYPES()(k + 2) != kStadWord) return true;
  const std::string_view whole = stadWholeName(records.longItem(k + 2), sv(tok.WORDS()(k + 2)));
  stadNameCut(LPU, stadLineNumber(), "Section", whole, kUptabNameLen);
  int igeo = 0, ierr = 0;
  Stad_UpTab_03(n - k + 1, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k), igeo, P.MUSRGE, P.MxMUSRGE,
                P.nUsrGeo, 0, ierr);
  const std::string_view own = uptabWholeName(igeo);
  if (ierr != 0 || own.empty() || own == whole) return true;
  stadNameClash(LPU, "Section", own, whole, kUptabNameLen);
  stadNameLine(LPU);
  return false;
}

// The keywords of a PRISMATIC form, each read by its first two letters;
// a pipe by its outer diameter and wall, British forms only.
constexpr std::array<std::string_view, 10> kPrismaticKeys = {"AX", "IX", "IY", "IZ", "AY",
                                                             "AZ", "YD", "ZD", "YB", "ZB"};
constexpr std::array<std::string_view, 3> kPipeKeys = {"ST", "TH", "EN"};

// The numbers of a TABLE, TAPERED or PRISMATIC form whose kind word is
// item K of the record of N items: TAPERED its dimensions, and
// PRISMATIC, TUB and PIP the value after each keyword they read (the first
// word that begins with it, as the form routines take it).  A word there,
// or nothing, is refused, naming it and the line; the routines would take
// it as a value not given.
bool formNumbersRead(std::string_view STANDARD, StadTokens& tok, int n, int k,
                     const StadRecords& records, int LPU) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  auto number = [&](int i) {
    double v = 0.0;
    int ierr = 0;
    return stadNumberItem(i, n, ITYPES, tok.RVALS(), WORDS, v, "Stad_MembProf", LPU, ierr,
                          records.longItem(i));
  };
  auto valuesAfter = [&](int from, std::span<const std::string_view> keys) {
    for (const std::string_view key : keys) {
      for (int i = from; i <= n; ++i) {
        if (ITYPES(i) != kStadWord || !begins(sv(WORDS(i)), key)) continue;
        if (!number(i + 1)) return false;
        break;
      }
    }
    return true;
  };
  const std::string_view form = sv(WORDS(k));
  if (begins(form, "TAPE")) {
    // A form too short for its dimensions is refused by its routine.  The
    // end depth and the bottom flange are read too: to tell whether the
    // profile tapers.
    if (n - k + 1 < 6) return true;
    for (int j = 2; j <= std::min(8, n - k + 1); ++j)
      if (!number(k + j - 1)) return false;
    return true;
  }
  if (begins(form, "PR")) {
    if (!valuesAfter(k + 1, kPrismaticKeys)) return false;
    return !begins(STANDARD, "BRI") || valuesAfter(k + 1, kPipeKeys);
  }
  if (!begins(form, "TAB") || n - k + 1 <= 3 || ITYPES(k + 2) != kStadWord) return true;
  const std::string_view shape = sv(WORDS(k + 2));
  static constexpr std::string_view kTube[] = {"TH", "WT", "DT"}, kPipe[] = {"OD", "ID"};
  if (begins(shape, "TUB")) return valuesAfter(k + 3, kTube);
  if (begins(shape, "PIP")) return valuesAfter(k + 3, kPipe);
  return true;
}

// The words of items ITEMS joined by blanks, as the line gives them.
std::string joined(const std::vector<int>& ITEMS, TextArray WORDS, const StadRecords& records) {
  std::string s;
  for (const int i : ITEMS) {
    if (!s.empty()) s += ' ';
    const std::string_view whole = records.longItem(i);
    s += whole.empty() ? trimRight(sv(WORDS(i))) : whole;
  }
  return s;
}

// The words of a PRISMATIC form whose kind word is item K that its
// section is not read from are told, once for the line each way: a word
// that is no keyword of the form, and a keyword given again (its first
// value is read).  The section is written from what is read.
void prismaticWords(std::string_view STANDARD, StadTokens& tok, int n, int k,
                    const StadRecords& records, int LPU) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  std::vector<std::string_view> keys(kPrismaticKeys.begin(), kPrismaticKeys.end());
  if (begins(STANDARD, "BRI")) keys.insert(keys.end(), kPipeKeys.begin(), kPipeKeys.end());
  std::vector<int> seen(keys.size(), 0);  // times each keyword stands
  std::vector<int> unknown, twice;
  for (int i = k + 1; i <= n; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = sv(WORDS(i));
    const auto key = std::find_if(keys.begin(), keys.end(), [&](auto KEY) { return begins(w, KEY); });
    if (key == keys.end()) {
      unknown.push_back(i);
      continue;
    }
    if (++seen[static_cast<std::size_t>(key - keys.begin())] == 2) twice.push_back(i);
  }
  const int line = stadLineNumber();
  if (!unknown.empty())
    stadWarning(LPU, line,
                R"("PRISMATIC word " A " is no section keyword: the section is written from the )"
                R"(keywords read")",
                {joined(unknown, WORDS, records)});
  if (!twice.empty())
    stadWarning(LPU, line, R"("PRISMATIC " A " given again: the first value is read")",
                {joined(twice, WORDS, records)});
}

// What a TAPERED or PRISMATIC form whose kind word is item K gives and its
// section does not hold is told, once for the line: the section keeps the
// shapes of the geometry list.  A tapered I-profile is the profile of its
// start depth and top flange; a tee or a trapezoid (YB, ZB without AX,
// which would make them the distances to the fibres) is the rectangle
// YD x ZD.
void simplifiedForm(StadTokens& tok, int n, int k, const StadRecords& records, int LPU) {
  const IntView ITYPES = tok.ITYPES();
  const RealView RVALS = tok.RVALS();
  const TextArray WORDS = tok.WORDS();
  const std::string_view form = sv(WORDS(k));
  const int line = stadLineNumber();
  if (begins(form, "TAPE")) {
    const int count = n - k + 1;
    if (count < 6) return;
    auto value = [&](int j) { return RVALS(k + j - 1); };
    const bool tapers = value(4) != value(2) || (count >= 7 && value(7) != value(5)) ||
                        (count >= 8 && value(8) != value(6));
    if (tapers)
      stadWarning(LPU, line,
                  R"("TAPERED with another end depth or bottom flange: written as the I-profile )"
                  R"(of its start depth and top flange")");
    return;
  }
  if (!begins(form, "PR")) return;
  const int count = n - k;
  auto key = [&](std::string_view KEY) {
    return STAD_KEYVAL(KEY, count, ITYPES.from(k + 1), RVALS.from(k + 1), tok.WORDS(k + 1));
  };
  if (key("AX") > 0.0) return;
  std::vector<int> shape;
  for (const std::string_view KEY : {"YB", "ZB"}) {
    for (int i = k + 1; i < n; ++i) {
      if (ITYPES(i) != kStadWord || !begins(sv(WORDS(i)), KEY)) continue;
      if (ITYPES(i + 1) != kStadWord) shape.push_back(i);
      break;
    }
  }
  if (shape.empty()) return;
  const std::string words = joined(shape, WORDS, records);
  if (key("YD") > 0.0 && key("ZD") > 0.0) {
    stadWarning(LPU, line,
                R"("PRISMATIC " A " (a tee or a trapezoid): written as the rectangle YD x ZD")",
                {words});
  } else {
    stadWarning(LPU, line, R"("PRISMATIC " A " (a tee or a trapezoid) is not read")", {words});
  }
}

// One property line (a record of N items in TOK, read through RECORDS), led
// by group GROUP or by its element IDs: its kind word, its element list (as
// long as the line expands to) and the line routine of the pass.  False
// after a failure.
bool propLine(PropPasses& P, bool members, const FixedText<16>& standard, const StadUnits& units,
              StadTokens& tok, const StadRecords& records, int n, int group, int LPU, int& ierr) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  // The kind word; a group name is never one.
  int k = 0;
  for (int i = group > 0 ? 2 : 1; i <= n && k == 0; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view two = sv(WORDS(i)).substr(0, 2);
    if (two == "TA" || two == "PR" || two == "UP" || two == "TH") k = i;
  }
  if (k == 0) {
    writeFmt(LPU, R"x(/ "   Property line without a kind word (TABLE, TAPERED, PRISMATIC, )x"
                  R"x(UPTABLE or THICKNESS)")x");
    stadNameLine(LPU);
    return false;
  }
  const std::string_view two = sv(WORDS(k)).substr(0, 2);
  const FixedText<16> kind(two == "TA" || two == "PR" ? kPropFixed : kPropUser);
  if (members && two == "UP" && !sectionNameRead(P, tok, n, k, records, LPU)) return false;

  const std::int64_t need =
      group > 0 ? std::max(0, P.MPMEGR(group + 1) - P.MPMEGR(group))
                : stadIdCount(k - 1, ITYPES, tok.RVALS(), WORDS);
  if (!propListRoom(P, need, LPU)) return false;
  int nlist = 0;
  if (group > 0) {
    STAD_GRPLST(group, P.NELGRP, P.MEGR, P.MPMEGR, P.LIST, nlist, P.MELEX, LPU, ierr);
  } else {
    Stad_ID_List(k - 1, ITYPES, tok.RVALS(), WORDS, nlist, P.LIST, LPU, ierr);
  }
  if (ierr != 0 || nlist < 1) {
    // A group defined with ALL has no members to take the section.
    if (ierr == 0 && group > 0) {
      writeFmt(LPU, R"(/ "   Group without members (defined with ALL): " A)",
               {trimRight(sv(WORDS(1)))});
    } else if (ierr == 0) {
      writeFmt(LPU, R"(/ "   Property line without an element list")");
    }
    stadNameLine(LPU);
    return false;
  }

  const int count = n - k + 1;
  if (members && (two == "TA" || two == "PR") &&
      !formNumbersRead(standard.view(), tok, n, k, records, LPU))
    return false;
  if (members && two == "PR") prismaticWords(standard.view(), tok, n, k, records, LPU);
  if (members) {
    Stad_MembProf(P.NGE, P.MEXGEO, P.TCRGEO, P.MGETYP, P.MXGEPR, P.MXGEOS, P.MELGEO, P.nUsrGeo,
                  P.MUSRGE, P.MxMUSRGE, P.LIST, nlist, P.MELEX, P.NEL, standard, kind, units,
                  count, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k), LPU, ierr, &P.lookup);
    if (ierr == 0 && (two == "TA" || two == "PR")) simplifiedForm(tok, n, k, records, LPU);
  } else {
    Stad_ElemProp(P.NGE, P.MEXGEO, P.TCRGEO, P.MGETYP, P.MXGEPR, P.MXGEOS, P.MELGEO, P.nUsrGeo,
                  P.MUSRGE, P.MxMUSRGE, P.LIST, nlist, P.MELEX, P.NEL, standard, kind, units,
                  count, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k), LPU, ierr, &P.lookup);
  }
  return ierr == 0;
}

// The group name that leads a property line, as read (LONG: its whole text
// when longer than its 16 characters): a cut is told, and a whole name
// other than the group's own is refused, naming both and the line.
bool groupNameRead(std::string_view NAME, std::string_view LONG, int LPU) {
  constexpr int keep = static_cast<int>(kStadWordLen);
  const std::string_view whole = stadWholeName(LONG, NAME);
  stadNameCut(LPU, stadLineNumber(), "Group", whole, keep);
  const std::string_view own = stadGroupWholeName(NAME);
  if (own == whole) return true;
  stadNameClash(LPU, "Group", own, whole, keep);
  stadNameLine(LPU);
  return false;
}

// One pass over the file: every MEMBER PROPERTY block (MEMBERS) or every
// ELEMENT PROPERTY block, each ";" record read as a line of its own.
// False after a failure.
bool propPass(PropPasses& P, bool members, StadTokens& tok, int LRUSTD, int LTO, int LPU,
              int& ierr) {
  STAD_OPEN(LRUSTD, LTO, ierr);
  FIREWD();
  if (ierr != 0) return false;
  // Every pass reads in metres until a UNIT line says otherwise.
  StadUnits units;
  units(1) = "METER";
  units(2) = "KN";
  units(3) = "KG";
  units(4) = "S";
  const std::string_view head = members ? "MEM" : "ELE";
  StadRecords records(kTokens);
  for (;;) {
    int n1 = members ? 3 : 7;
    STAD_SEARCH(members ? "MEMBER" : "ELEMENT", n1, "PROPERTY", 3, units, "Forward", LRUSTD, LPU,
                ierr, LPU);
    if (ierr != 0) return false;
    if (n1 == 0) return true;
    // The header is read again as the block's first line.
    stadBackspace(LRUSTD);
    records.drop();
    FixedText<16> standard;
    for (;;) {
      int n = 0;
      records.next(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), LRUSTD, LPU, ierr);
      if (ierr != 0) return false;
      // The end of the file ends the pass: a second search would read
      // past it.
      if (n < 0) return true;
      if (n == 0) continue;
      const IntView ITYPES = tok.ITYPES();
      const TextArray WORDS = tok.WORDS();
      int group = 0;
      if (ITYPES(1) == kStadWord) {
        const std::string_view w1 = sv(WORDS(1));
        if (P.NELGRP > 0) group = stadGroupNumber(P.ICHGRP, w1, P.NELGRP, LPU, &P.groupNames);
        if (group > 0 && !groupNameRead(w1, records.longItem(1), LPU)) return false;
        if (group == 0) {
          const std::string_view w2 = n >= 2 && ITYPES(2) == kStadWord ? sv(WORDS(2)) : "";
          if (begins(w1, head) && begins(w2, "PRO")) {
            if (n < 3) {
              standard = "DEFAULT";
            } else if (ITYPES(3) == kStadWord) {
              standard = sv(WORDS(3));
            }
            continue;
          }
          if (begins(w1, "UNIT")) {
            Stad_Units(n, WORDS, units, LPU, ierr);
            if (ierr != 0) return false;
            continue;
          }
          // The next command: the search goes on from the next line.  Data
          // lines after a line that heads no block are read by no reader,
          // and are told (the end of the file met then ends the pass).
          records.drop();
          if (!stadPassedOver(w1, LRUSTD, LPU)) return true;
          break;
        }
      }
      if (!propLine(P, members, standard, units, tok, records, n, group, LPU, ierr)) return false;
    }
  }
}

}  // namespace

void stadPropertyPasses(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int ierr = 0;
  PropPasses P;
  P.IA = IA;
  auto failed = [&] {
    int e = 0;
    if (P.booked) ARFREE(IA, arr::MSCRA, "NOCLEAN", LPU, e);
    IERR -= 1;
  };

  int pSTRU = 0;
  ARPOIN(IA, arr::MSTRU, pSTRU, LPU, ierr);
  if (ierr != 0) return failed();
  IntView MSTRU = IA.from(pSTRU);
  P.NEL = GTSTRU(MSTRU, ctl::NEL, LPU, ierr);
  P.NELGRP = GTSTRU(MSTRU, ctl::NELGRP, LPU, ierr);
  const int NwMEGR = GTSTRU(MSTRU, ctl::NwMEGR, LPU, ierr);
  P.MXGEPR = GTSTRU(MSTRU, ctl::MXGEPR, LPU, ierr);
  P.MXGEOS = GTSTRU(MSTRU, ctl::MXGEOS, LPU, ierr);
  P.nUsrGeo = GTSTRU(MSTRU, ctl::nUsrGeo, LPU, ierr);
  P.MxMUSRGE = GTSTRU(MSTRU, ctl::MxMUSRGE, LPU, ierr);
  if (ierr != 0) return failed();

  // The element list of one line holds every element of the model to
  // start with, and more when a line expands to more.
  const int places = std::max(kListPlaces, P.NEL);
  const int pSCRA = Model(IA, LPU, ierr).book(arr::MSCRA, places);
  if (ierr != 0) return failed();
  P.booked = true;
  int pELEX = 0, pELGEO = 0, pEXGEO = 0, pGETYP = 0, pCRGEO = 0, pUSRGE = 0;
  ARPOIN(IA, arr::MELEX, pELEX, LPU, ierr);
  ARPOIN(IA, arr::MELGEO, pELGEO, LPU, ierr);
  ARPOIN(IA, arr::MEXGEO, pEXGEO, LPU, ierr);
  ARPOIN(IA, arr::MGETYP, pGETYP, LPU, ierr);
  ARPOIN(IA, arr::TCRGEO, pCRGEO, LPU, ierr);
  ARPOIN(IA, arr::MUSRGE, pUSRGE, LPU, ierr);
  if (P.NELGRP > 0) {
    int pEGR = 0, pMPEGR = 0, pCHGRP = 0;
    ARPOIN(IA, arr::MEGR, pEGR, LPU, ierr);
    ARPOIN(IA, arr::MPMEGR, pMPEGR, LPU, ierr);
    ARPOIN(IA, arr::ICHGRP, pCHGRP, LPU, ierr);
    if (ierr == 0) {
      P.MEGR = IA.from(pEGR, NwMEGR);
      P.MPMEGR = IA.from(pMPEGR, P.NELGRP + 1);
      P.ICHGRP = IA.from(pCHGRP);
    }
  }
  if (ierr != 0) return failed();
  // Lines led by a word are looked up as group names, one lookup a line.
  if (P.NELGRP > 0) P.groupNames.build(P.ICHGRP);
  P.LIST = IA.from(pSCRA, places);
  P.MELEX = IA.from(pELEX, P.NEL);
  P.MELGEO = IA.from(pELGEO, P.NEL);
  P.MEXGEO = IA.from(pEXGEO, P.MXGEOS);
  P.MGETYP = IA.from(pGETYP, P.MXGEOS);
  P.TCRGEO = RA.from(pCRGEO, static_cast<std::int64_t>(P.MXGEPR) * P.MXGEOS);
  P.MUSRGE = IA.from(pUSRGE);

  P.lookup.elements.reserve(P.NEL);
  P.lookup.elements.build(P.MELEX, P.NEL);
  StadTokens tok(kTokens);
  P.NGE = P.nUsrGeo;
  if (!propPass(P, true, tok, LRUSTD, LTO, LPU, ierr) ||
      !propPass(P, false, tok, LRUSTD, LTO, LPU, ierr))
    return failed();

  // Every element needs a geometry; each one without is named.
  bool missing = false;
  for (int e = 1; e <= P.NEL; ++e) {
    if (P.MELGEO(e) != 0) continue;
    writeFmt(LPU, R"("No Geo defined for Elem:" I8)", {static_cast<int>(P.MELEX(e))});
    missing = true;
  }
  if (missing) return failed();

  P.booked = false;
  ARFREE(IA, arr::MSCRA, "NOCLEAN", LPU, ierr);
  ARPOIN(IA, arr::MSTRU, pSTRU, LPU, ierr);
  if (ierr != 0) return failed();
  PTSTRU(IA.from(pSTRU), ctl::NGE, P.NGE, LPU, ierr);
  if (ierr != 0) return failed();
}

}  // namespace kelvorn
