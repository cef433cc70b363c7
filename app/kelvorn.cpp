// The run driver.  Every step that can fail is followed by a check of IERR;
// the first failure writes the FAILED banner to the log and ends the
// conversion.  Readers rewind the STAAD file themselves, so the steps below
// read it once per reader in a fixed order.
#include "app/kelvorn.h"

#include <string>

#include "qex/qexwri.h"
#include "staad/elem.h"
#include "staad/load.h"
#include "staad/mat.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "staad/uptable.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/basics.h"
#include "support/chars.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelvorn {

namespace {

constexpr std::string_view kBanner = "======    S T A A D     C O N V E R T I O N ";
constexpr std::string_view kFailed = "    F A I L E D    ======";
constexpr std::string_view kCompleted = "    C O M P L E T E D    ======";

// Title line 1: the converter, its version and its maker with the year.
constexpr std::string_view kTitle1 = " == STAAD -> QEX.  KELVORN / 2.14 Tarn Ltd 2026 == ";
static_assert(kTitle1.size() == 51);

// Driver state, kept from one call to the next as the program keeps it.
int LTI = 5;
int LTO = 6;
int LRUSTD = 16;
int LPU = 17;
int LPUQEX = 23;
FixedText<72> TITLE[3];

// The control record MSTRU, fetched by name at each use.
IntView mstru(IntView IW, int& IERR) { return modelControl(IW, LPU, IERR); }

// Books model array A at the length of its rule for the counts C.
void book(IntView IW, const ModelArray& A, const ModelCounts& C, int& IERR) {
  int ipos = 0;
  modelBook(IW, A, C, ipos, LPU, IERR);
}

// The decode-loads and swap questions share one rule; when there is no
// terminal (LTI x LTO < 1) the answer is yes without a question.
bool askYes(std::string_view prompt) {
  if (LTI * LTO < 1) return true;
  PROMPT(LTO, prompt);
  FixedText<1> answer;
  readAnswer(LTI, answer);
  return answerIsYes(answer.view());
}

}  // namespace

void kelvornReset() {
  LTI = 5;
  LTO = 6;
  LRUSTD = 16;
  LPU = 17;
  LPUQEX = 23;
  for (FixedText<72>& t : TITLE) t.blank();
}

bool answerIsYes(std::string_view line) {
  FixedText<1> answer(line);
  UPCASE(answer);
  return answer.view() == "Y";
}

void readAnswer(int LUN, std::span<char> FIELD) {
  int ios = plat::readLine(LUN, FIELD);
  if (ios == plat::kEnd) plat::fatal("end of input on unit " + std::to_string(LUN));
  if (ios != 0)
    plat::fatal("read error " + std::to_string(ios) + " on unit " + std::to_string(LUN));
}

int KELVORN(IntView IW, RealView RW, int NWIWA, IntView IW2, IntView spare, int MODE) {
  (void)IW2;
  (void)spare;
  int IERR = 0;
  if (MODE != 1) return -1;  // only the stand-alone run is reachable here

  // Stand-alone set-up: units, the STAAD file (asked for until it opens), the log.
  LTI = 5;
  LTO = 6;
  LRUSTD = 16;
  LPU = 17;
  LPUQEX = 23;
  FixedText<256> name;
  for (;;) {
    name.blank();
    PROMPT(LTO, "Give STAAD File Name              :  ");
    readAnswer(plat::kStdIn, name);
    int len = LENTRM(name);
    std::string_view trimmed = name.view().substr(0, static_cast<std::size_t>(len));
    FOPEN(trimmed, LRUSTD, 1, IERR);
    if (IERR == 0) break;
    IERR = 0;
    writeFmt(LTO, R"("*** ERROR Opening File:" A / "      Try once more !")", {trimmed});
  }
  name = "kelvorn.out";
  FOPEN(name, LPU, 0, IERR);
  // The run goes on without a log; the console says so once.
  if (IERR != 0) writeFmt(LTO, R"("*** Log file could not be opened: " A)", {trimRight(name.view())});
  IERR = 0;

  // The conversion.  A failed check jumps to the failure exit.
  bool storeOpen = false;
  do {
    modelStoreOpen(IW, NWIWA, LPU, IERR, storeOpen);
    if (IERR != 0) break;
    PTSTRU(mstru(IW, IERR), ctl::IDPROG, 10, LPU, IERR);

    // Title lines: the file's lines 2 and 3, as read, before any rewind.
    FixedText<80> line;
    for (int k = 1; k <= 3; ++k) {
      readAnswer(LRUSTD, line);
      if (k > 1) TITLE[k - 1] = line.view().substr(0, 72);
    }
    TITLE[0] = kTitle1;

    // The joints and supports.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_NODE(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

    // The user section directory and the geometry list.
    PTSTRU(mstru(IW, IERR), ctl::MXUsrTab, kMXUsrTab, LPU, IERR);
    PTSTRU(mstru(IW, IERR), ctl::MxMUSRGE, kMxMUSRGE, LPU, IERR);
    PTSTRU(mstru(IW, IERR), ctl::MXGEOS, kMXGEOS, LPU, IERR);
    PTSTRU(mstru(IW, IERR), ctl::MXGEPR, kMXGEPR, LPU, IERR);
    if (IERR != 0) break;
    for (const ModelArray* a : kDriverGeometryArrays) book(IW, *a, {}, IERR);
    if (IERR != 0) break;
    for (const ModelArray* a : kDriverGeometryArrays) ARZERO(IW, *a, LPU, IERR);

    // (user-table reader) -- the user sections take the first geometry slots.
    if (IERR != 0) break;
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_UPTABLE(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;
    // (end of user-table reader)

    // Members and plate elements, with their groups and properties.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    Stad_Elem(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

    // Arrays of the later readers and the writer, sized by what the element
    // reader stored; an array it booked already is found again and zeroed.
    {
      IntView rec = mstru(IW, IERR);
      const ModelCounts counts = modelCounts(rec, LPU, IERR);
      PTSTRU(rec, ctl::MXADPR, kMXADPR, LPU, IERR);
      for (const ModelArray* a : kDriverLaterArrays) book(IW, *a, counts, IERR);
      for (const ModelArray* a : kDriverLaterArrays) ARZERO(IW, *a, LPU, IERR);
    }
    if (IERR != 0) break;

    // (release reader)

    // Materials.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_MAT(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

    // (local-axis reader)

    bool decodeLoads = askYes("Do you want to decode Loads       ?  ");

    // ---- Loads and load combinations ---------------------------------------
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    Stad_Load(IW, RW, decodeLoads, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    Stad_LComb(IW, RW, decodeLoads, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;
    // ---- end of loads ------------------------------------------------------

    bool swap = askYes("Do you want to Swap Y-and Z axes  ?  ");
    (void)swap;

    // The output prefix, one character code per word.
    if (MODE == 1 || MODE == 3) {
      int ipos = 0;
      modelBook(IW, arr::ICRPRE, {}, ipos, LPU, IERR);
      if (IERR != 0) break;
      ARZERO(IW, arr::ICRPRE, LPU, IERR);
      name.blank();
      PROMPT(LTO, "Give QEX result file prefix       :  ");
      line.blank();
      readAnswer(LTI, line);
      ipos = ARGTIP(IW, arr::ICRPRE, LPU, IERR);
      if (IERR != 0) break;
      CH2INT(line, IW.from(ipos, kPrefixWords), kPrefixWords, 1, LPU, IERR);
      if (IERR != 0) break;
    }

    PTSTRU(mstru(IW, IERR), ctl::LPUQEX, LPUQEX, LTO, IERR);
    QEXWRI(IW, RW, TITLE, LPU, IERR);
    if (IERR != 0) break;
  } while (false);

  if (IERR != 0) {
    writeFmt(LPU, R"(/ / / 2X A A)", {kBanner, kFailed});
    IERR = -1;
  }

  // End of run.
  writeFmt(LTO, R"(/ / / 2X A A)", {kBanner, IERR == 0 ? kCompleted : kFailed});
  plat::close(LPUQEX);
  plat::close(LPU);
  // A work array too small for the store never got its book-keeping words.
  writeFmt(LTO, R"("     Max used space: " I10)", {storeOpen ? DMSGTE(IW, 8, 3) : 0});
  return IERR;
}

}  // namespace kelvorn
