// The boundary blocks: every SUPPORTS block, and the codes of one support
// line (the kind word PINNED, FIXED or ENFORCED, the releases after FIXED
// BUT, the joints they apply to).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "staad/node.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "support/text.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace {


// The joint reader's error header, IERR lowered; false, for the caller
// to return.
bool routineError(int LPU, int& IERR) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_NODE" /)");
  IERR -= 1;
  return false;
}

// A support line that cannot be taken: what is wrong, and the line.
void badSupportLine(int LPU, std::string_view detail) {
  writeFmt(LPU, R"(/ / "   Error during read of *Support*  input: " / A)", {detail});
  stadNameLine(LPU);
}

// Item I of a support line, after the kind word KIND, sets nothing: it is
// named, as written for a word, as edited for a number.
void supportItemNotRead(int LPU, IntView ITYPES, RealView RVALS, TextArray WORDS, int I,
                        std::string_view KIND) {
  if (ITYPES(I) == kStadWord) {
    stadWarning(LPU, stadLineNumber(), R"("support word " A " after " A " is not read")",
                {trimRight(sv(WORDS(I))), KIND});
    return;
  }
  std::string value;
  const FmtArg v[] = {ITYPES(I) == kStadInt ? FmtArg(static_cast<long long>(RVALS(I))) : FmtArg(RVALS(I))};
  formatRecord(value, ITYPES(I) == kStadInt ? "I20" : "F20.4", v);
  std::string_view text = value;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  stadWarning(LPU, stadLineNumber(), R"("support value " A " after " A " is not read")", {text, KIND});
}

// The ID list of LEN words, in the store's scratch list.
bool bookList(IntView IW, int LEN, IntView& LIST, int LPU, int& st) {
  const int ip = Model(IW, LPU, st).book(arr::MSCRA, LEN);
  if (st != 0) return false;
  LIST = IW.from(ip, LEN);
  return true;
}

// The first of items FROM .. FROM + CNT - 1 that is a support kind word
// (PINNED, FIXED, ENFORCED by their first three letters), or 0.
int kindWord(IntView ITYPES, TextArray WORDS, int FROM, int CNT) {
  for (int i = FROM; i < FROM + CNT; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = sv(WORDS(i));
    if (begins(w, "PIN") || begins(w, "FIX") || begins(w, "ENF")) return i;
  }
  return 0;
}

// One support record, items FROM .. FROM + CNT - 1 of the line in TOK: the
// joints it lists get the codes of its kind word.  False after a failure
// (lines written, the caller adds the reader's own).
bool readSupportRecord(IntView IW, StadTokens& tok, int FROM, int CNT, IntView& LIST,
                       IntView NBOUN, IntView MNPEX, int NNP, const IdIndex& index, int LPU,
                       int& st) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  const int k = kindWord(ITYPES, WORDS, FROM, CNT);
  if (k == 0) {
    badSupportLine(LPU, "   No PINNED, FIXED or ENFORCED on the support line");
    return false;
  }
  // The list holds what the record expands to.
  const std::int64_t need =
      stadIdCount(k - FROM, tok.ITYPES(FROM), tok.RVALS(FROM), tok.WORDS(FROM));
  if (need > LIST.size()) {
    ARFREE(IW, arr::MSCRA, "NOCLEAN", LPU, st);
    if (st != 0) return false;
    if (!stadRoom(IW, need, "Stad_Supports", LPU)) return false;
    if (!bookList(IW, static_cast<int>(need), LIST, LPU, st)) return false;
  }
  int nids = 0;
  Stad_ID_List(k - FROM, tok.ITYPES(FROM), tok.RVALS(FROM), tok.WORDS(FROM), nids, LIST, LPU,
               st);
  if (st != 0) {
    stadNameLine(LPU);
    return false;
  }
  if (nids == 0) {
    badSupportLine(LPU, "   No joint ID before the support kind word");
    return false;
  }
  Stad_Support(NBOUN, LIST, nids, MNPEX, NNP, FROM + CNT - k, tok.ITYPES(k), tok.RVALS(k),
               tok.WORDS(k), LPU, st, index);
  return st == 0;
}

enum class Step { Search, Header, Check, Data, End };

// A support record that begins with a word (items 1..N) ends the block.  A
// SUPPORTS record is the next block's header.  A record that begins with a
// group name (joint groups are not read) or holds a kind word is a support
// line the block cannot read: it is told, with the data lines after it.  Any
// other word is a command; data lines after one that heads no block are
// told.
Step blockEnd(int N, IntView ITYPES, TextArray WORDS, StadRecords& records, int LUN, int LPU) {
  const std::string_view w1 = sv(WORDS(1));
  if (begins(w1, "SUPPORT")) return N == 1 ? Step::Check : Step::Header;
  records.drop();
  bool more = true;
  if (w1[0] == '_' || kindWord(ITYPES, WORDS, 1, N) > 0)
    more = stadBlockCut("SUPPORTS", w1, LUN, LPU);
  else
    more = stadPassedOver(w1, LUN, LPU);
  return more ? Step::Search : Step::End;
}

}  // namespace

void Stad_Support(IntView NBOUN, IntView LIST, int NLIST, IntView /*MNPEX*/, int /*NNP*/, int N,
                  IntView ITYPES, RealView RVALS, TextArray WORDS, int LPU, int& IERR,
                  const IdIndex& INDEX) {
  auto word = [&](int i) { return std::string_view(WORDS(i).data(), WORDS(i).size()); };
  auto begins = [&](int i, std::string_view key) { return word(i).substr(0, key.size()) == key; };

  // Codes FX FY FZ MX MY MZ: PINNED holds the translations, FIXED and
  // ENFORCED all six, less the releases named after BUT.
  static constexpr std::string_view kRelease[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  auto release = [&](std::string_view w) {
    for (int c = 0; c < 6; ++c)
      if (w.substr(0, 2) == kRelease[c]) return c;
    return -1;
  };
  int code[6] = {1, 1, 1, 1, 1, 1};
  const bool pinned = begins(1, "PIN");
  const bool but = !pinned && N >= 2 && begins(2, "BUT");
  if (pinned) code[3] = code[4] = code[5] = 0;
  // What the line holds beyond what it sets is not read, and is told.
  std::string kind(trimRight(word(1)));
  if (but) kind += " BUT";
  bool springValue = false;  // a spring word takes the number after it
  for (int i = but ? 3 : 2; i <= N; ++i) {
    if (ITYPES(i) != kStadWord) {
      if (!springValue) supportItemNotRead(LPU, ITYPES, RVALS, WORDS, i, kind);
      springValue = false;
      continue;
    }
    springValue = false;
    const std::string_view w = word(i);
    if (but && w[0] == 'K' && release(w.substr(1)) >= 0) {
      // Spring supports are not converted; the user is told, and the
      // log names the spring and its joint (the first of a list).
      springValue = true;
      writeFmt(plat::console(), R"("**SpringSuppNot Implemented!")");
      const std::string_view spring = trimRight(w);
      if (NLIST > 1)
        stadWarning(LPU, stadLineNumber(),
                    R"("spring support " A " not converted for" I7 " joints, first joint" I10)",
                    {spring, NLIST, LIST(1)});
      else if (NLIST == 1)
        stadWarning(LPU, stadLineNumber(), R"("spring support " A " not converted: joint" I10)",
                    {spring, LIST(1)});
      continue;
    }
    if (but && release(w) >= 0) {
      code[release(w)] = 0;
      continue;
    }
    supportItemNotRead(LPU, ITYPES, RVALS, WORDS, i, kind);
  }

  for (int j = 1; j <= NLIST; ++j) {
    const int k = INDEX.find(LIST(j));
    if (k == 0) {
      writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Support ***")");
      writeFmt(LPU, R"(/ / "   Error during read of *Support*  input: " / "   Nonexistent Joint ID       : " I10)",
               {LIST(j)});
      stadNameLine(LPU);
      IERR -= 1;
      return;
    }
    for (int c = 0; c < 6; ++c) NBOUN(6 * (k - 1) + 1 + c) = code[c];
  }
}

bool Stad_Supports(IntView IW, int LRUSTD, int LTO, int LPU, StadUnits& UNITS, StadTokens& tok,
                   IntView NBOUN, IntView MNPEX, int NNP, const IdIndex& index, int& nsup,
                   int& IERR) {
  // Every failure lowers IERR by exactly 1; most add the reader's own line.
  int st = 0;
  IntView ITYPES = tok.ITYPES();
  RealView RVALS = tok.RVALS();
  TextArray WORDS = tok.WORDS();
  // The ID list: NNP words to start with, more when a line needs them.
  IntView LIST;
  if (!bookList(IW, NNP, LIST, LPU, st)) return routineError(LPU, IERR);
  stadPassStart(LRUSTD, LTO, st);
  if (st != 0) return routineError(LPU, IERR);
  nsup = 0;
  // Each ";" record is read as a line of its own, the header line's too:
  // SUPPORTS; 1 2 FIXED is a header and a support line.
  StadRecords records(tok.capacity());
  // Search for a header, read it again (the first record of exactly one
  // item), check it, then read its support lines.
  Step step = Step::Search;
  int n = 0;
  bool dataOnLine = false;  // the line of the record read holds a support line before it
  while (step != Step::End) {
    switch (step) {
      case Step::Search: {
        records.drop();
        int ns = 7;
        // The scanner's messages go to the log with the reader's own.
        STAD_SEARCH("SUPPORT", ns, "", 0, UNITS, "Forward", LRUSTD, LPU, st, LPU);
        if (st != 0) return routineError(LPU, IERR);
        if (ns == 0) {
          step = Step::End;
        } else {
          // Counted, so that the lines named after it are the file's own.
          if (stadBackspace(LRUSTD) != 0) return routineError(LPU, IERR);
          step = Step::Header;
        }
        break;
      }
      case Step::Header:
        do {
          records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
          if (st != 0) return routineError(LPU, IERR);
        } while (n >= 0 && n != 1);
        step = n < 0 ? Step::End : Step::Check;
        break;
      case Step::Check:
        step = ITYPES(1) == kStadWord && !begins(sv(WORDS(1)), "SUP") ? Step::Search : Step::Data;
        break;
      case Step::Data: {
        do {
          records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
          if (st != 0) return routineError(LPU, IERR);
          if (records.firstOfLine()) dataOnLine = false;
        } while (n == 0);
        if (n < 0) {
          step = Step::End;
        } else if (ITYPES(1) == kStadWord && !dataOnLine) {
          step = blockEnd(n, ITYPES, WORDS, records, LRUSTD, LPU);
        } else {
          // A record after a support line's first is a support line too.
          dataOnLine = true;
          ++nsup;
          if (!readSupportRecord(IW, tok, 1, n, LIST, NBOUN, MNPEX, NNP, index, LPU, st))
            return routineError(LPU, IERR);
        }
        break;
      }
      case Step::End:
        break;
    }
  }
  return true;
}

}  // namespace kelvorn
