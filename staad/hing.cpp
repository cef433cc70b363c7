// The MEMBER RELEASE reader.  Every block is read: a block is the run of
// lines after a MEMBER RELEASE line that begin with an integer; the line that
// ends it is consumed and the search for the next block goes on from there,
// unless that line is a MEMBER RELEASE line itself, which opens the next
// block at once (its releases would be lost otherwise).
#include "staad/hing.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "store/model.h"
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

std::string_view sv(std::span<char> s) { return {s.data(), s.size()}; }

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

    int pFIX = 0, pSCRA = 0;
    ARBOOK(IW, arr::MELFIX, pFIX, nfix, "STRU", "IN", LPU, st);
    if (st != 0) return fail();
    fixBooked = true;
    ARBOOK(IW, "MSCRA", pSCRA, NEL, "STRU", "IN", LPU, st);
    if (st != 0) return fail();
    scraHeld = true;
    // Nothing is released while the blocks are read, so the pointers hold.
    const IntView MELFIX = IW.from(pFIX, nfix);
    const IntView MPMNPC = IW.from(pMPMNPC, NEL + 1);
    const IntView MELEX = IW.from(pMELEX, NEL);
    const IntView LIST = IW.from(pSCRA, NEL);
    ISET(MELFIX, 1, nfix, kRigid);

    IdIndex index;
    index.reserve(NEL);
    index.build(MELEX, NEL);

    StadTokens tok(kTokens);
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

      // The block's lines.  The end of the file ends the block like any
      // other line: the search after it is the reader's second end of file.
      for (;;) {
        int n = 0;
        STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
        if (st != 0) return fail();
        if (n == 0) continue;
        if (n < 0 || ITYPES(1) != kStadInt) {
          if (n >= 2 && isHeader(ITYPES, WORDS)) continue;
          break;
        }

        int k = 0;
        Ends ends = Ends::None;
        for (int i = 1; i <= n && k == 0; ++i) {
          if (ITYPES(i) != kStadWord) continue;
          ends = endWord(sv(WORDS(i)));
          if (ends != Ends::None) k = i;
        }
        if (k == 0) return fail();

        // Released directions; other words (partial releases, springs) and
        // numbers after the end word are passed over.
        static constexpr std::string_view kDir[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
        std::array<std::int32_t, 6> digit = {1, 1, 1, 1, 1, 1};
        for (int i = k + 1; i <= n; ++i) {
          if (ITYPES(i) != kStadWord) continue;
          const std::string_view w = sv(WORDS(i)).substr(0, 2);
          for (int d = 0; d < 6; ++d)
            if (w == kDir[d]) digit[static_cast<std::size_t>(d)] = 0;
        }
        int code = 0, ndig = 6;
        DIGCOD(IntView(digit.data(), 6), code, 1, ndig);

        int nids = 0;
        Stad_ID_List(k - 1, ITYPES, RVALS, WORDS, nids, LIST, LPU, st);
        if (st != 0 || nids == 0) return fail();
        for (int j = 1; j <= nids; ++j) {
          const int id = LIST(j);
          const int i = index.find(id);
          if (i == 0) {
            writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: " / )"
                          R"("   Nonexsisting  elem number: " I10)",
                     {"                ", id});
            IERR -= 1;
            return;
          }
          // Only two-node elements have ends; a plate has no place in MELFIX.
          const std::int64_t p = MPMNPC(i);
          if (MPMNPC(i + 1) - p != 2 || p < 1 || p + 1 > nfix) {
            writeFmt(LPU,
                     R"(2X "*** Warning in STAD_HING: element" I10 " has not two nodes, )"
                     R"(no release set")",
                     {id});
            continue;
          }
          if (ends != Ends::End) MELFIX(p) = code;
          if (ends != Ends::Start) MELFIX(p + 1) = code;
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
