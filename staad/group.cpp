// Member groups.  The block is read twice: once to count its groups and
// the IDs of its longest list, so that the name table, the list and the
// name and pointer areas are sized for every group of the block, and once
// to build them.  Both passes read the block one ";" record at a time and
// classify the records by the same rules (lineKind), so they agree on
// every group.
#include "staad/group.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

#include "support/text.h"
#include "support/idindex.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kHeaderNames = 4;  // the name table's own entries

enum class LineKind { Skip, End, Group };

// What a line (a ";" record) of the block is.  PASSING is on while the
// lines belong to joint or solid groups, which are not read.
LineKind lineKind(int n, StadTokens& tok, bool& passing) {
  if (n < 1 || tok.ITYPES()(1) != kStadWord) return LineKind::Skip;
  const std::span<char> w1 = tok.WORDS()(1);
  if (begins(w1, "END")) {
    if (n >= 2 && tok.ITYPES()(2) == kStadWord && begins(tok.WORDS()(2), "GRO")) {
      return LineKind::End;
    }
    return LineKind::Skip;
  }
  const bool alone = n == 1;
  if (begins(w1, "MEM") ||
      (alone && (begins(w1, "ELE") || begins(w1, "FLO") || begins(w1, "GEO")))) {
    passing = false;
    return LineKind::Skip;
  }
  if (begins(w1, "JOI") || (alone && begins(w1, "SOL"))) {
    passing = true;
    return LineKind::Skip;
  }
  return passing ? LineKind::Skip : LineKind::Group;
}

}  // namespace

void STAD_GROUP(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  (void)RA;
  if (LRUSTD < 1) return;
  int ierr = 0;
  auto header = [&] {
    if (LPU > 0) writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_GROUP" /)");
  };
  // A failure of a routine called here: its lines are written already.
  auto errorExit = [&] {
    header();
    IERR -= 1;
  };
  // A failure of this routine's own, with its detail line.
  auto fail = [&](std::string_view detail, std::initializer_list<FmtArg> values) {
    header();
    if (LPU > 0) writeFmt(LPU, detail, values);
    IERR -= 1;
  };
  // The same for a failure on a group line, which is named too.
  auto failOnLine = [&](std::string_view detail, std::initializer_list<FmtArg> values) {
    fail(detail, values);
    if (LPU > 0) stadNameLine(LPU);
  };

  int pSTRU = 0, pELEX = 0;
  ARPOIN(IA, "MSTRU", pSTRU, LPU, ierr);
  ARPOIN(IA, "MELEX", pELEX, LPU, ierr);
  if (ierr != 0) return errorExit();
  const int NEL = GTSTRU(IA.from(pSTRU), "NEL", LPU, ierr);
  if (ierr != 0) return errorExit();
  const IntView MELEX = IA.from(pELEX, NEL);

  StadTokens tok(kTokens);
  StadRecords records(kTokens);
  StadUnits units;
  units(1) = "METER";
  units(2) = "KN";
  units(3) = "KG";
  units(4) = "S";
  // Restarts the file and finds the first block; false without one.
  auto findBlock = [&] {
    STAD_OPEN(LRUSTD, LTO, ierr);
    FIREWD();
    if (ierr != 0) return false;
    int n1 = 5;
    STAD_SEARCH("START", n1, "GROUP", 5, units, "Forward", LRUSTD, LPU, ierr, LPU);
    records.drop();
    return ierr == 0 && n1 > 0;
  };
  // Reads the block's records and hands every group record to GROUP; false
  // after a failure.  A block that runs to the end of the file reads
  // through it, and the reader ends the run.  A record led by a number is
  // passed over as such a line is: a group goes on to the next line only
  // through a trailing "-".
  auto readBlock = [&](auto&& group) {
    bool passing = false;
    for (;;) {
      int n = 0;
      records.next(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), LRUSTD, LPU, ierr);
      if (ierr != 0) return false;
      const LineKind kind = lineKind(n, tok, passing);
      if (kind == LineKind::End) return true;
      if (kind == LineKind::Group && !group(n)) return false;
    }
  };

  // Pass 1: the number of groups and the room of the longest list, which
  // holds what its line expands to (repeats included), and never less than
  // one ID per element.
  int count = 0;
  std::int64_t listWords = NEL;
  const bool block = findBlock();
  if (ierr != 0) return errorExit();
  if (block && !readBlock([&](int n) {
        ++count;
        listWords = std::max(listWords, stadIdCount(n - 1, tok.ITYPES(2), tok.RVALS(2), tok.WORDS(2)));
        return true;
      })) {
    return errorExit();
  }

  // The name table holds its four header names and every group.
  const std::int64_t tableWords = 9 * (static_cast<std::int64_t>(count) + kHeaderNames) + 10;
  if (tableWords > std::numeric_limits<int>::max()) {
    return fail(R"(/ 2X "*** Insufficient space for grups  ")", {});
  }
  int pCHGRP = 0;
  ARBOOK(IA, arr::ICHGRP, pCHGRP, static_cast<int>(tableWords), "SCRA", "IN", LPU, ierr);
  if (ierr != 0) return errorExit();
  const IntView ICHGRP = IA.from(pCHGRP, tableWords);
  STROPN_32(ICHGRP, static_cast<int>(tableWords), 1, 1, LPU, ierr);
  if (ierr != 0) return errorExit();

  // Work storage: the element list of one line, the pointers, the names
  // and the member area (the rest).
  const int scraWords = ARSPAC(IA) / 3;
  const std::int64_t fixedWords =
      listWords + count + 1 + static_cast<std::int64_t>(kGroupNameCodes) * count;
  // The areas are a third of the free words, so a larger work array gives
  // more: the limit is named with the words the block needs.
  auto noSpace = [&](std::int64_t needed) {
    fail(R"(/ 2X "*** Insufficient space for grups  " / )"
         R"("   Words needed:" I12 ", words of the group area:" I12)",
         {static_cast<long long>(needed), scraWords});
  };
  if (fixedWords > scraWords) return noSpace(fixedWords);
  int pSCRA = 0;
  ARBOOK(IA, "MSCRA", pSCRA, scraWords, "SCRA", "IN", LPU, ierr);
  if (ierr != 0) return errorExit();
  const IntView SCRA = IA.from(pSCRA, scraWords);
  // Only the list, pointer and name areas are cleared: the member area is
  // written before it is read, and clearing a third of the store would
  // touch every page of it on every run, groups or none.
  ISET(SCRA, static_cast<int>(fixedWords), 1, 0);
  const IntView ELIST = SCRA.from(1, listWords);
  const IntView PTR = SCRA.from(listWords + 1, count + 1);
  const IntView NAMES = SCRA.from(listWords + count + 2, static_cast<std::int64_t>(kGroupNameCodes) * count);
  const IntView MEMBERS = SCRA.from(fixedWords + 1);
  PTR(1) = 1;

  // Pass 2: the groups.
  int g = 0;
  if (count > 0) {
    if (!findBlock()) return errorExit();
    IdIndex elements;
    elements.reserve(NEL);
    elements.build(MELEX, NEL);
    std::unordered_set<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    bool own = false;  // the failure is one of this routine's own
    auto group = [&](int n) {
      // Both passes classify alike, so the count is never passed.
      if (g == count) return false;
      ++g;
      const std::string_view name(tok.WORDS()(1).data(), kStadWordLen);
      own = true;
      if (isRecordHeaderName(name)) {
        failOnLine(R"(/ 2X "*** Reserved name, no GroupID :  " A)", {name});
        return false;
      }
      if (!names.emplace(name).second) {
        failOnLine(R"(/ 2X "*** Doubly defined GroupID :  " A)", {name});
        return false;
      }
      own = false;
      // NAME is new to the table (the set above, the header names refused):
      // appended without the table's linear search.
      ptstruNew32(ICHGRP, name, g, LPU, ierr);
      CH2INT(name, NAMES.from(static_cast<std::int64_t>(kGroupNameCodes) * (g - 1) + 1, kGroupNameCodes),
             kGroupNameCodes, 1, LPU, ierr);
      if (ierr != 0) {
        if (LPU > 0) stadNameLine(LPU);
        return false;
      }
      int nids = 0;
      if (!(n >= 2 && tok.ITYPES()(2) == kStadWord && begins(tok.WORDS()(2), "ALL"))) {
        Stad_ID_List(n - 1, tok.ITYPES(2), tok.RVALS(2), tok.WORDS(2), nids, ELIST, LPU, ierr);
        if (ierr != 0) {
          if (LPU > 0) stadNameLine(LPU);
          return false;
        }
        own = true;
        if (nids == 0) {
          failOnLine(R"(/ 2X "*** No element found for GroupID :  " A)", {name});
          return false;
        }
        for (int k = 1; k <= nids; ++k) {
          const int e = elements.find(ELIST(k));
          if (e == 0) {
            failOnLine(R"(/ 2X "*** Illegal Member/Elem ID :" I10)", {ELIST(k)});
            return false;
          }
          ELIST(k) = e;
        }
      }
      own = true;
      const int start = PTR(g);
      if (static_cast<std::int64_t>(start) - 1 + nids > MEMBERS.size()) {
        noSpace(fixedWords + start - 1 + nids);
        if (LPU > 0) stadNameLine(LPU);
        return false;
      }
      PTR(g + 1) = start + nids;
      ICOPY(ELIST, MEMBERS.from(start, nids), nids);
      own = false;
      return true;
    };
    if (!readBlock(group)) {
      if (!own) errorExit();
      return;
    }
  }

  if (LTO > 0) writeFmt(LTO, R"(/ "   " I5 " *MEMBER GROUPS* decoded.       ")", {count});

  // The group arrays, zeroed: words 2 and 3 of each MMGRUP triple stay 0.
  const int NwMEGR = PTR(count + 1) - 1;
  auto book = [&](std::string_view name, std::int64_t len) {
    int p = 0;
    ARBOOK(IA, name, p, static_cast<int>(len), "STRU", "IN", LPU, ierr);
    ARZERO(IA, name, LPU, ierr);
    return IA.from(p, ierr == 0 ? len : 0);
  };
  const std::int64_t nameWords = static_cast<std::int64_t>(kGroupNameCodes) * count;
  const IntView MEGR = book(arr::MEGR, NwMEGR);
  const IntView MPMEGR = book(arr::MPMEGR, count + 1);
  const IntView ICGRUP = book(arr::ICGRUP, nameWords);
  const IntView ICEGR = book(arr::ICEGR, nameWords);
  const IntView MPMGRP = book(arr::MPMGRP, count + 1);
  const IntView MMGRUP = book(arr::MMGRUP, 3 * static_cast<std::int64_t>(count));
  if (ierr != 0) return errorExit();
  ICOPY(MEMBERS, MEGR, NwMEGR);
  ICOPY(PTR, MPMEGR, count + 1);
  ICOPY(NAMES, ICGRUP, static_cast<int>(nameWords));
  ICOPY(NAMES, ICEGR, static_cast<int>(nameWords));
  MPMGRP(1) = 1;
  for (int k = 1; k <= count; ++k) {
    MMGRUP(MPMGRP(k)) = k;
    MPMGRP(k + 1) = MPMGRP(k) + 3;
  }

  const IntView MSTRU = IA.from(pSTRU);
  PTSTRU(MSTRU, ctl::NELGRP, count, LPU, ierr);
  PTSTRU(MSTRU, ctl::MXGRUP, count, LPU, ierr);
  PTSTRU(MSTRU, ctl::MXICEGPR, kGroupNameCodes, LPU, ierr);
  PTSTRU(MSTRU, ctl::NwMMGRUP, 3 * count, LPU, ierr);
  PTSTRU(MSTRU, ctl::NwMMGNOD, 0, LPU, ierr);
  PTSTRU(MSTRU, ctl::NwMEGR, NwMEGR, LPU, ierr);
  ARFREE(IA, "MSCRA", "NOCLEAN", LPU, ierr);
  if (ierr != 0) return errorExit();
}

void STAD_GRPLST(int IGRP, int NELGRP, IntView MEGR, IntView MPMEGR, IntView LIST, int& NLIST,
                 IntView MELEX, int LPU, int& IERR) {
  (void)NELGRP;
  NLIST = 0;
  if (IGRP < 1 || IGRP + 1 > MPMEGR.size()) return;
  const int start = MPMEGR(IGRP);
  const int n = MPMEGR(IGRP + 1) - start;
  if (n <= 0) return;
  if (n > LIST.size()) {
    if (LPU > 0) {
      writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_GRPLST" / "   More group members than the list holds: " I10)",
               {static_cast<long long>(LIST.size())});
    }
    IERR = -1;
    return;
  }
  ICOPY(MEGR.from(start, n), LIST, n);
  for (int k = 1; k <= n; ++k) LIST(k) = MELEX(LIST(k));
  NLIST = n;
}

int stadGroupNumber(IntView ICHGRP, std::string_view NAME, int NELGRP, int LPU,
                    const Stru32Names* NAMES) {
  if (NELGRP < 1 || isRecordHeaderName(NAME)) return 0;
  int ierr = 0;
  const int g = NAMES != nullptr ? NAMES->get(ICHGRP, NAME, LPU, ierr) : GTSTRU_32(ICHGRP, NAME, LPU, ierr);
  return ierr == 0 && g >= 1 && g <= NELGRP ? g : 0;
}

}  // namespace kelvorn
