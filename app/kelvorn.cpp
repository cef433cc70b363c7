// The run driver.  Every step that can fail is followed by a check of IERR;
// the first failure writes the FAILED banner to the log and ends the
// conversion.  Readers rewind the STAAD file themselves, so the steps below
// read it once per reader in a fixed order.
#include "app/kelvorn.h"

#include <string>

#include "qex/qexwri.h"
#include "staad/elem.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "staad/uptable.h"
#include "store/ar.h"
#include "store/dms.h"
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

// Capacities the driver stores for the readers and the writer.
constexpr int kMXUsrTab = 10000;  // rows of the user section directory
constexpr int kMxMUSRGE = 13;     // integers per directory row
constexpr int kMXGEOS = 10000;    // geometries
constexpr int kMXGEPR = 20;       // reals per geometry row
constexpr int kMXADPR = 3;        // added-mass reals per element

// The control record MSTRU, fetched by name at each use.
IntView mstru(IntView IW, int& IERR) {
  int p = ARGTIP(IW, "MSTRU", LPU, IERR);
  return p >= 1 ? IW.from(p, 610) : IntView();
}

void book(IntView IW, std::string_view name, int len, std::string_view dtype, int& IERR) {
  int ipos = 0;
  ARBOOK(IW, name, ipos, len, "STRU", dtype, LPU, IERR);
}

// The decode-loads and swap questions share one rule; when there is no
// terminal (LTI x LTO < 1) the answer is yes without a question.
bool askYes(std::string_view prompt) {
  if (LTI * LTO < 1) return true;
  PROMPT(LTO, prompt);
  FixedText<1> answer;
  readAnswer(LTI, answer);
  UPCASE(answer);
  return answer.view() == "Y";
}

}  // namespace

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
  IERR = 0;  // a log that cannot be opened is not reported

  // The conversion.  A failed check jumps to the failure exit.
  bool storeOpen = false;
  do {
    // The store: 203 array numbers in dirty mode, 200 named arrays, and the
    // control record, quiet, so that counts nobody stored read as 0.
    DMSOPN_32(IW, NWIWA, -203, 0, LPU, IERR);
    if (IERR != 0) break;
    storeOpen = true;
    ARINIT(IW, {}, 6, 200, 1, LPU, IERR);
    if (IERR != 0) break;
    book(IW, "MSTRU", 610, "IN", IERR);
    ARZERO(IW, "MSTRU", LPU, IERR);
    if (IERR != 0) break;
    STROPN(mstru(IW, IERR), 610, 1, 1, LPU, IERR);
    if (IERR != 0) break;
    PTSTRU(mstru(IW, IERR), "IDPROG", 10, LPU, IERR);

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
    PTSTRU(mstru(IW, IERR), "MXUsrTab", kMXUsrTab, LPU, IERR);
    PTSTRU(mstru(IW, IERR), "MxMUSRGE", kMxMUSRGE, LPU, IERR);
    PTSTRU(mstru(IW, IERR), "MXGEOS", kMXGEOS, LPU, IERR);
    PTSTRU(mstru(IW, IERR), "MXGEPR", kMXGEPR, LPU, IERR);
    if (IERR != 0) break;
    book(IW, "MUSRGE", kMXUsrTab * kMxMUSRGE, "IN", IERR);
    book(IW, "MEXGEO", kMXGEOS, "IN", IERR);
    book(IW, "MGETYP", kMXGEOS, "IN", IERR);
    book(IW, "TCRGEO", kMXGEPR * kMXGEOS, "RE", IERR);
    if (IERR != 0) break;
    for (std::string_view a : {"MUSRGE", "MEXGEO", "MGETYP", "TCRGEO"}) ARZERO(IW, a, LPU, IERR);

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
      int NEL = GTSTRU(rec, "NEL", LPU, IERR);
      int NNP = GTSTRU(rec, "NNP", LPU, IERR);
      int NWMNPC = GTSTRU(rec, "NWMNPC", LPU, IERR);
      int NECC = GTSTRU(rec, "NECC", LPU, IERR);
      int NLC = GTSTRU(rec, "NLC", LPU, IERR);
      int NTRANS = GTSTRU(rec, "NTRANS", LPU, IERR);
      PTSTRU(rec, "MXADPR", kMXADPR, LPU, IERR);
      struct Later {
        std::string_view name, dtype;
        int len;
      };
      const Later later[] = {
          {"MELECC", "IN", NWMNPC}, {"MELLOC", "IN", NEL},         {"ZLOC", "RE", 3 * NLC},
          {"RNTRAN", "RE", 9 * NTRANS}, {"ECC", "RE", 9 * NECC},  {"TNMASS", "RE", 6 * NNP},
          {"ADMA", "RE", kMXADPR * NEL}, {"X_ELMASS", "RE", NEL},  {"MEXECC", "IN", NECC},
          {"MEXLOC", "IN", NLC},        {"MEXTRA", "IN", NTRANS},  {"MELFLD", "IN", NEL},
      };
      for (const Later& a : later) book(IW, a.name, a.len, a.dtype, IERR);
      for (const Later& a : later) ARZERO(IW, a.name, LPU, IERR);
    }
    if (IERR != 0) break;

    // (release, material and local-axis readers)

    bool decodeLoads = askYes("Do you want to decode Loads       ?  ");
    (void)decodeLoads;

    bool swap = askYes("Do you want to Swap Y-and Z axes  ?  ");
    (void)swap;

    // The output prefix, one character code per word.
    if (MODE == 1 || MODE == 3) {
      int ipos = 0;
      ARBOOK(IW, "ICRPRE", ipos, 256, "SKIP", "IN", LPU, IERR);
      if (IERR != 0) break;
      ARZERO(IW, "ICRPRE", LPU, IERR);
      name.blank();
      PROMPT(LTO, "Give QEX result file prefix       :  ");
      line.blank();
      readAnswer(LTI, line);
      ipos = ARGTIP(IW, "ICRPRE", LPU, IERR);
      if (IERR != 0) break;
      CH2INT(line, IW.from(ipos, 256), 256, 1, LPU, IERR);
      if (IERR != 0) break;
    }

    PTSTRU(mstru(IW, IERR), "LPUQEX", LPUQEX, LTO, IERR);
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
