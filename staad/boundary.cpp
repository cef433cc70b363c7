// The boundary blocks: every SUPPORTS block, and the codes of one support
// line (the kind word PINNED, FIXED or ENFORCED, the releases after FIXED
// BUT, the joints they apply to).
#include <cstdint>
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

// The ID list of LEN words, in the store's scratch list.
bool bookList(IntView IW, int LEN, IntView& LIST, int LPU, int& st) {
  const int ip = Model(IW, LPU, st).book(arr::MSCRA, LEN);
  if (st != 0) return false;
  LIST = IW.from(ip, LEN);
  return true;
}

// One support record, items FROM .. FROM + CNT - 1 of the line in TOK: the
// joints it lists get the codes of its kind word.  False after a failure
// (lines written, the caller adds the reader's own).
bool readSupportRecord(IntView IW, StadTokens& tok, int FROM, int CNT, IntView& LIST,
                       IntView NBOUN, IntView MNPEX, int NNP, const IdIndex& index, int LPU,
                       int& st) {
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  int k = 0;
  for (int i = FROM; i < FROM + CNT && k == 0; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    std::string_view w = sv(WORDS(i));
    if (begins(w, "PIN") || begins(w, "FIX") || begins(w, "ENF")) k = i;
  }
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

}  // namespace

void Stad_Support(IntView NBOUN, IntView LIST, int NLIST, IntView /*MNPEX*/, int /*NNP*/, int N,
                  IntView ITYPES, RealView /*RVALS*/, TextArray WORDS, int LPU, int& IERR,
                  const IdIndex& INDEX) {
  auto word = [&](int i) { return std::string_view(WORDS(i).data(), WORDS(i).size()); };
  auto begins = [&](int i, std::string_view key) { return word(i).substr(0, key.size()) == key; };

  // Codes FX FY FZ MX MY MZ: PINNED holds the translations, FIXED and
  // ENFORCED all six, less the releases named after BUT.
  int code[6] = {1, 1, 1, 1, 1, 1};
  if (begins(1, "PIN")) {
    code[3] = code[4] = code[5] = 0;
  } else if (N >= 3 && begins(2, "BUT")) {
    static constexpr std::string_view kRelease[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int i = 3; i <= N; ++i) {
      if (ITYPES(i) != kStadWord) continue;
      if (word(i)[0] == 'K') {
        // Spring supports are not converted; the user is told, and the
        // log names the spring and its joint (the first of a list).
        writeFmt(plat::console(), R"("**SpringSuppNot Implemented!")");
        const std::string_view spring = trimRight(word(i));
        if (NLIST > 1)
          stadWarning(LPU, stadLineNumber(),
                      R"("spring support " A " not converted for" I7 " joints, first joint" I10)",
                      {spring, NLIST, LIST(1)});
        else if (NLIST == 1)
          stadWarning(LPU, stadLineNumber(), R"("spring support " A " not converted: joint" I10)",
                      {spring, LIST(1)});
        continue;
      }
      for (int c = 0; c < 6; ++c)
        if (begins(i, kRelease[c])) code[c] = 0;
    }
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
  // Search for a header, read it again as a logical line (the first line of
  // exactly one item), check it, then read its support lines.
  enum class Step { Search, Header, Check, Data, End };
  Step step = Step::Search;
  int n = 0;
  while (step != Step::End) {
    switch (step) {
      case Step::Search: {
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
          STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
          if (st != 0) return routineError(LPU, IERR);
        } while (n >= 0 && n != 1);
        step = n < 0 ? Step::End : Step::Check;
        break;
      case Step::Check:
        step = ITYPES(1) == kStadWord && !begins(sv(WORDS(1)), "SUP") ? Step::Search : Step::Data;
        break;
      case Step::Data: {
        do {
          STAD_RDMIX(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, st);
          if (st != 0) return routineError(LPU, IERR);
        } while (n == 0);
        if (n < 0) {
          step = Step::End;
          break;
        }
        if (ITYPES(1) == kStadWord) {
          // A SUPPORTS line that ends a block is the next block's header.
          // Data lines after a line that heads no block are read by no
          // reader, and are told.
          if (begins(sv(WORDS(1)), "SUPPORT"))
            step = n == 1 ? Step::Check : Step::Header;
          else
            step = stadPassedOver(sv(WORDS(1)), LRUSTD, LPU) ? Step::Search : Step::End;
          break;
        }
        // Each ";" record is a support line of its own.
        for (int s = 1; s <= n; ++s) {
          int e = s;
          while (e <= n && !(ITYPES(e) == kStadWord && WORDS(e)[0] == ';')) ++e;
          const int cnt = e - s;  // items s .. e-1
          const int from = s;
          s = e;
          if (cnt == 0) continue;
          ++nsup;
          if (!readSupportRecord(IW, tok, from, cnt, LIST, NBOUN, MNPEX, NNP, index, LPU, st)) {
            return routineError(LPU, IERR);
          }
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
