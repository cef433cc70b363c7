// The echo of the load combinations.  Each factor line of a LOAD
// COMBINATION block repeats the block's header as it was typed, quoted by an
// apostrophe in place of its first four characters, so that every group of
// pairs in the log carries its combination.
#include <string_view>

#include "staad/load.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;

}  // namespace

void Stad_LComb(IntView IW, RealView RW, bool DECODE, int LRUSTD, int LTO, int LPU, int& IERR) {
  (void)RW, (void)DECODE;
  if (LRUSTD < 1) return;
  int ierr = 0;
  // The routine's "*** ERROR IN" header, and IERR lowered by 1.
  auto routineError = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_LComb" /)");
    IERR -= 1;
  };
  auto outOfRange = [&](double v) {
    writeFmt(LPU, R"(/ "   Number outside the integer range: " 1PE13.5)", {v});
    stadNameLine(LPU);
    routineError();
  };
  // The STAAD file itself failed (not its text).
  auto fileError = [&](std::string_view what) {
    writeFmt(LPU, R"(/ "   The STAAD file could not be " A " line" I7)", {what, stadLineNumber()});
    routineError();
  };
  int pSTRU = 0;
  ARPOIN(IW, arr::MSTRU, pSTRU, LPU, ierr);
  if (ierr != 0) return routineError();
  stadPassStart(LRUSTD, LTO, ierr);
  if (ierr != 0) return routineError();

  StadTokens tok(kTokens);
  const IntView ITYPES = tok.ITYPES();
  const RealView RVALS = tok.RVALS();
  const TextArray WORDS = tok.WORDS();
  StadUnits units = stadDefaultUnits();  // only passed over: combinations hold no units
  FixedText<80> header;
  int number = 0;
  int n1 = 3;
  STAD_SEARCH("LOAD", n1, "COMB", 3, units, "Forward", LRUSTD, LPU, ierr, LPU);
  if (ierr != 0) return routineError();
  if (n1 == 0) return;
  if (stadBackspace(LRUSTD) != 0) return fileError("stepped back from");
  // Each ";" record is read as a line of its own.  Factor records count
  // only within a block: between a combination header and the next other
  // command.
  StadRecords records(kTokens);
  bool inBlock = false;
  // The pair from item K: a case number and its factor.  An item of it that
  // does not read as a number is told, naming it and the line, and the pair
  // is not echoed (a factor is never shown as 0 for a word).
  auto pairOfNumbers = [&](int K) {
    bool numbers = true;
    for (int i = K; i <= K + 1; ++i) {
      if (ITYPES(i) == kStadInt || ITYPES(i) == kStadReal) continue;
      const std::string_view token = records.longItem(i).empty() ? trimRight(sv(WORDS(i))) : records.longItem(i);
      stadWarning(LPU, stadLineNumber(), R"("LOAD COMBINATION " A " " A " is not a number: the pair is not echoed")",
                  {i == K ? "case number" : "factor", token});
      numbers = false;
    }
    return numbers;
  };
  for (;;) {
    int n = 0;
    records.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, ierr);
    if (ierr != 0) return routineError();
    if (n < 0) return;
    if (n == 0) continue;
    if (ITYPES(1) == kStadWord) {
      inBlock = begins(WORDS(1), "LOA") && n >= 2 && ITYPES(2) == kStadWord && begins(WORDS(2), "COM");
      if (!inBlock) continue;
      // The header as typed, cut at 80 characters.  It is read again past
      // the line reader, so the step back is not one the line count takes off.
      if (plat::backspace(LRUSTD) != 0) return fileError("stepped back from");
      header.blank();
      if (plat::readLine(LRUSTD, header) != 0) return fileError("read again at");
      number = 0;
      if (n >= 3 && !nearestInt(RVALS(3), number)) return outOfRange(RVALS(3));
      continue;
    }
    if (!inBlock) continue;
    header[0] = '\'';
    header[1] = header[2] = header[3] = ' ';
    writeFmt(LPU, R"(/ A)", {header.view()});
    writeFmt(LPU, R"(A I8)", {" CombLoad", number});
    for (int j = 1; 2 * j <= n; ++j) {
      if (!pairOfNumbers(2 * j - 1)) continue;
      int caseNo = 0;
      if (!nearestInt(RVALS(2 * j - 1), caseNo)) return outOfRange(RVALS(2 * j - 1));
      writeFmt(LPU, R"(5X I12 F12.3)", {caseNo, RVALS(2 * j)});
    }
  }
}

}  // namespace kelvorn
