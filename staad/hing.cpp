// The MEMBER RELEASE reader.  Every block is read: a block is the run of
// ";" records after a MEMBER RELEASE line that begin with an integer; the
// record that ends it is consumed with the rest of its line, and the search
// for the next block goes on from the line after, unless that record is a
// MEMBER RELEASE line itself, which opens the next block at once (its
// releases would be lost otherwise).
#include "staad/hing.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "store/model.h"
#include "support/text.h"
#include "support/idindex.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kRigid = 111111;


// Which ends a release line names.
enum class Ends { None, Start, End, Both };

Ends endWord(std::string_view w) {
  const std::string_view k = w.substr(0, 3);
  if (k == "STA") return Ends::Start;
  if (k == "END") return Ends::End;
  if (k == "BOT") return Ends::Both;
  return Ends::None;
}

// A MEMBER RELEASE line: first word MEM..., second REL..., as the search
// finds them.
bool isHeader(IntView ITYPES, TextArray WORDS) {
  return ITYPES(1) == kStadWord && ITYPES(2) == kStadWord &&
         sv(WORDS(1)).substr(0, 3) == "MEM" && sv(WORDS(2)).substr(0, 3) == "REL";
}

// The end word of a release line (item K, 0 when there is none) and the
// code of the directions named after it.  Other words (partial releases,
// springs) and numbers after the end word are passed over.
int releaseCode(int n, IntView ITYPES, TextArray WORDS, int& k, Ends& ends) {
  k = 0;
  for (int i = 1; i <= n && k == 0; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    ends = endWord(sv(WORDS(i)));
    if (ends != Ends::None) k = i;
  }
  static constexpr std::string_view kDir[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  std::array<std::int32_t, 6> digit = {1, 1, 1, 1, 1, 1};
  for (int i = k + 1; k > 0 && i <= n; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = sv(WORDS(i)).substr(0, 2);
    for (int d = 0; d < 6; ++d)
      if (w == kDir[d]) digit[static_cast<std::size_t>(d)] = 0;
  }
  int code = 0, ndig = 6;
  DIGCOD(IntView(digit.data(), 6), code, 1, ndig);
  return code;
}

// Gives CODE to the named ends of the listed elements; false, with the
// lines of an element that does not exist, at the first such ID.
bool setCodes(IntView LIST, int nids, const IdIndex& index, IntView MPMNPC, IntView MELFIX,
              Ends ends, int code, int LPU) {
  for (int j = 1; j <= nids; ++j) {
    const int id = LIST(j);
    const int i = index.find(id);
    if (i == 0) {
      writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: " / )"
                    R"("   Nonexsisting  elem number: " I10)",
               {"                ", id});
      return false;
    }
    // Only two-node elements have ends; a plate has no place in MELFIX.
    const std::int64_t p = MPMNPC(i);
    if (MPMNPC(i + 1) - p != 2 || p < 1 || p + 1 > MELFIX.size()) {
      writeFmt(LPU,
               R"(2X "*** Warning in STAD_HING: element" I10 " has not two nodes, )"
               R"(no release set")",
               {id});
      continue;
    }
    if (ends != Ends::End) MELFIX(p) = code;
    if (ends != Ends::Start) MELFIX(p + 1) = code;
  }
  return true;
}

}  // namespace

void STAD_HING(IntView IW, RealView /*RW*/, int LRUSTD, int LTO, int LPU, int& IERR) {
  int st = 0;
  int NEL = 0;
  bool fixBooked = false;
  bool scraHeld = false;

  auto fail = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_HING" /)");
    IERR -= 1;
  };

  // Reads every block; returns at the first error, IERR lowered.
  auto readReleases = [&] {
    int pSTRU = 0, pMPMNPC = 0, pMELEX = 0, pMNPC = 0;
    ARPOIN(IW, "MSTRU", pSTRU, LPU, st);
    ARPOIN(IW, "MPMNPC", pMPMNPC, LPU, st);
    ARPOIN(IW, "MELEX", pMELEX, LPU, st);
    ARPOIN(IW, "MNPC", pMNPC, LPU, st);  // not needed: the codes follow MPMNPC
    if (st != 0) return fail();
    NEL = GTSTRU(IW.from(pSTRU), "NEL", LPU, st);
    if (st != 0 || NEL < 0) return fail();
    const int nfix = 2 * NEL;

    int pFIX = 0;
    ARBOOK(IW, arr::MELFIX, pFIX, nfix, "STRU", "IN", LPU, st);
    if (st != 0) return fail();
    fixBooked = true;
    ISET(IW.from(pFIX, nfix), 1, nfix, kRigid);
    // The ID list: NEL words to start with, more when a line lists more
    // (repeats included).  A new booking of the list may move the store's
    // arrays, so the views are taken again after it.
    IntView MELFIX, MPMNPC, LIST;
    auto bookList = [&](int len) {
      int pSCRA = 0;
      ARBOOK(IW, "MSCRA", pSCRA, len, "STRU", "IN", LPU, st);
      if (st != 0) return false;
      scraHeld = true;
      ARPOIN(IW, arr::MELFIX, pFIX, LPU, st);
      ARPOIN(IW, "MPMNPC", pMPMNPC, LPU, st);
      if (st != 0) return false;
      MELFIX = IW.from(pFIX, nfix);
      MPMNPC = IW.from(pMPMNPC, NEL + 1);
      LIST = IW.from(pSCRA, len);
      return true;
    };
    if (!bookList(NEL)) return fail();

    IdIndex index;
    index.reserve(NEL);
    index.build(IW.from(pMELEX, NEL), NEL);

    StadTokens tok(kTokens);
    StadRecords records(kTokens);
    const IntView ITYPES = tok.ITYPES();
    const RealView RVALS = tok.RVALS();
    const TextArray WORDS = tok.WORDS();
    StadUnits units;
    units(1) = "METER";
    units(2) = "KN";
    units(3) = "KG";
    units(4) = "S";

    STAD_OPEN(LRUSTD, LTO, st);
    if (st != 0) return fail();
    FIREWD();
    for (;;) {
      int n1 = 3;
      STAD_SEARCH("MEMBER", n1, "RELEASE", 3, units, "Forward", LRUSTD, LPU, st, LPU);
      if (st != 0) return fail();
      if (n1 == 0) break;

      // The block's records, each read as a line of its own.  The end of
      // the file ends the block like any other line: the search after it
      // is the reader's second end of file.
      for (;;) {
        int n = 0;
        records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
        if (st != 0) return fail();
        if (n == 0) continue;
        if (n < 0 || ITYPES(1) != kStadInt) {
          if (n >= 2 && isHeader(ITYPES, WORDS)) continue;
          records.drop();
          break;
        }

        int k = 0;
        Ends ends = Ends::None;
        const int code = releaseCode(n, ITYPES, WORDS, k, ends);
        if (k == 0) {
          writeFmt(LPU, R"(/ / "   Error during read of *MEMBER RELEASE*  input: " / )"
                        R"("   No START, END or BOTH on the release line")");
          stadNameLine(LPU);
          return fail();
        }

        // The list holds what the line expands to.
        const std::int64_t need = stadIdCount(k - 1, ITYPES, RVALS, WORDS);
        if (need > LIST.size()) {
          ARFREE(IW, "MSCRA", "NOCLEAN", LPU, st);
          if (st != 0) return fail();
          scraHeld = false;
          if (!stadRoom(IW, need, "STAD_HING", LPU)) {
            IERR -= 1;
            return;
          }
          if (!bookList(static_cast<int>(need))) return fail();
        }
        int nids = 0;
        Stad_ID_List(k - 1, ITYPES, RVALS, WORDS, nids, LIST, LPU, st);
        if (st != 0 || nids == 0) {
          // A list begins with the record's first item, a number, so it is
          // never empty without an error of its own.
          stadNameLine(LPU);
          return fail();
        }
        if (!setCodes(LIST, nids, index, MPMNPC, MELFIX, ends, code, LPU)) {
          stadNameLine(LPU);
          IERR -= 1;
          return;
        }
      }
    }
    ARFREE(IW, "MSCRA", "NOCLEAN", LPU, st);
    if (st != 0) return fail();
    scraHeld = false;
  };

  if (LRUSTD >= 1) readReleases();

  // Any error drops every release and the conversion goes on.
  if (IERR < 0) {
    IERR = 0;
    writeFmt(LPU, R"(/ / "  ** Skipping MEMBER RELEASE due to problems **" / )"
                  R"("  ** Continues without hinges                **")");
    int e = 0;
    if (fixBooked) {
      const int p = ARGTIP(IW, arr::MELFIX, LPU, e);
      if (e == 0 && p > 0) ISET(IW.from(p, 2 * NEL), 1, 2 * NEL, kRigid);
    }
    if (scraHeld) ARFREE(IW, "MSCRA", "NOCLEAN", LPU, e);
  }
}

}  // namespace kelvorn
