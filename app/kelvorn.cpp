// The run driver.  Every step that can fail is followed by a check of IERR;
// the first failure writes the FAILED banner to the log and ends the
// conversion.  Readers rewind the STAAD file themselves, so the steps below
// read it once per reader in a fixed order.
#include "app/kelvorn.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/swap.h"
#include "qex/qexwri.h"
#include "sections/userprof.h"
#include "staad/elem.h"
#include "staad/hing.h"
#include "staad/load.h"
#include "staad/loco.h"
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
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/vec.h"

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


// The copying modes read the model of the last conversion that succeeded:
// its number, which that conversion also left in its own control record
// (0: none since the reset, or a conversion under way).  The count of
// conversions is never reset, so a model left over from an earlier one
// never passes for the last.
std::int32_t lastConversion = 0;
std::int32_t conversions = 0;

// A stand-alone run: the first unit whose writing failed (0: none).
int failedWriteUnit = 0;

// A stop inside a host's call (the reader's end-of-file stop, or an I/O
// error that would end a stand-alone run) comes back to KELVORN as this:
// the one place where the converter unwinds, so that a host's process is
// never ended.
struct HostStop {
  int status;
};
[[noreturn]] void returnToHost(int status, std::string_view) { throw HostStop{status}; }

void markConverted(IntView IW, int& IERR) {
  if (++conversions <= 0) conversions = 1;
  PTSTRU(mstru(IW, IERR), ctl::iConvOK, conversions, LPU, IERR);
  if (IERR == 0) lastConversion = conversions;
}

// Title lines: the file's lines 2 and 3, as read, before any rewind.  A
// file that ends before them, or a read that fails, fails the run.
void readTitles(int& IERR) {
  FixedText<80> line;
  for (int k = 1; k <= 3; ++k) {
    const int ios = plat::readLine(LRUSTD, line);
    if (ios != 0) {
      const std::string_view file = plat::fileName(LRUSTD);
      const std::string shown = file.empty() ? "on unit " + std::to_string(LRUSTD) : std::string(file);
      writeFmt(LPU, R"(/ 2X "*** ERROR IN KELVORN")");
      if (ios == plat::kEnd) {
        writeFmt(LPU, R"("   The STAAD file " A " ends before its line" I2 "; lines 2 and 3 are the title lines")",
                 {shown, k});
      } else {
        writeFmt(LPU, R"("   Line" I2 " of the STAAD file " A " could not be read: " A)",
                 {k, shown, plat::statusText(ios)});
      }
      IERR -= 1;
      return;
    }
    if (k > 1) TITLE[k - 1] = line.view().substr(0, 72);
  }
  TITLE[0] = kTitle1;
}

// The host's control record in IW2, at its booked length; empty (IERR
// lowered, the store's message to LPU) when the host has none.
IntView hostRecord(IntView IW2, int& IERR) {
  if (IW2.size() == 0) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN KELVORN" / "   No host work array")");
    IERR -= 1;
    return {};
  }
  const int p = ARGTIP(IW2, arr::MSTRU, LPU, IERR);
  const int len = DMSINQ(IW2, arr::MSTRU, 1);
  if (p < 1 || len < 1 || p - 1 + static_cast<std::int64_t>(len) > IW2.size()) return {};
  return IW2.from(p, len);
}

// The five unit numbers from the host record, read at every host call;
// messages of the reads go to the log unit in force before them.
void hostUnits(IntView IW2, int& IERR) {
  const IntView rec = hostRecord(IW2, IERR);
  if (IERR != 0 || rec.size() == 0) return;
  const int lti = GTSTRU(rec, ctl::LTI, LPU, IERR);
  const int lto = GTSTRU(rec, ctl::LTO, LPU, IERR);
  const int lrustd = GTSTRU(rec, ctl::LRUSTD, LPU, IERR);
  const int lpu = GTSTRU(rec, ctl::LPU, LPU, IERR);
  const int lpuqex = GTSTRU(rec, ctl::LPUQEX, LPU, IERR);
  LTI = lti;
  LTO = lto;
  LRUSTD = lrustd;
  LPU = lpu;
  LPUQEX = lpuqex;
}

// Modes 4 and 5 read the store that the last conversion left in IW, and
// only that.  IW is looked at through the store's silent inquiry: an array
// that never held a store reads as no conversion, without a store message.
bool hostConverted(IntView IW, int MODE, int& IERR) {
  if (lastConversion != 0 && IW.size() > kMstruWords) {
    const int p = DMSINQ(IW, arr::MSTRU, 3);
    if (p >= 1 && DMSINQ(IW, arr::MSTRU, 1) == kMstruWords && p - 1 + std::int64_t{kMstruWords} <= IW.size()) {
      int e = 0;
      if (GTSTRU(IW.from(p, kMstruWords), ctl::iConvOK, 0, e) == lastConversion && e == 0) return true;
    }
  }
  writeFmt(LPU, R"(/ 2X "*** ERROR IN KELVORN" / "   Mode" I2 " needs a converted model in this work array")",
           {MODE});
  IERR -= 1;
  return false;
}

// Mode 4: the model's counts into the host record.
void hostCounts(IntView IW, IntView IW2, int& IERR) {
  const IntView rec = mstru(IW, IERR);
  if (IERR != 0) return;
  const CtlName names[] = {ctl::NNP,    ctl::NEL,    ctl::NBEAM,  ctl::NMA,    ctl::NGE,      ctl::NLC,
                           ctl::NTRANS, ctl::NECC,   ctl::MXELNP, ctl::NLDCS,  ctl::MXGEPR,   ctl::MXMAPR,
                           ctl::NWMNPC, ctl::NELGRP, ctl::MXICEGPR, ctl::NwMMGRUP, ctl::NwMEGR};
  int v[17] = {};
  for (int k = 0; k < 17; ++k) v[k] = GTSTRU(rec, names[k], LPU, IERR);
  if (IERR != 0) return;
  const int NNP = v[0], NEL = v[1], NLDCS = v[9], NELGRP = v[13];
  const int MXLDCX = NLDCS, NELLOA = NEL, NNPLOA = NNP;
  const IntView host = hostRecord(IW2, IERR);
  if (IERR != 0 || host.size() == 0) return;
  const struct {
    CtlName name;
    int value;
  } out[] = {{ctl::NNP, NNP},           {ctl::NEL, NEL},          {ctl::NBEAM, v[2]},
             {ctl::NMA, v[3]},          {ctl::NGE, v[4]},         {ctl::NLC, v[5]},
             {ctl::NTRANS, v[6]},       {ctl::NECC, v[7]},        {ctl::MXELNP, v[8]},
             {ctl::NWMNPC, v[12]},      {ctl::NLDCS, NLDCS},      {ctl::MXLDCX, MXLDCX},
             {ctl::NELLOA, NELLOA},     {ctl::NNPLOA, NNPLOA},    {ctl::MXGEPR, v[10]},
             {ctl::MXMAPR, v[11]},      {ctl::NELGRP, NELGRP},    {ctl::MXGRUP, NELGRP},
             {ctl::MXICEGPR, v[14]},    {ctl::NwMMGRUP, v[15]},   {ctl::NwMEGR, v[16]}};
  for (const auto& o : out) PTSTRU(host, o.name, o.value, LPU, IERR);
}

// Mode 5: the model's arrays into the host work array, in a fixed order.
// "Equal" needs the host's array at the same length, "Partly" copies the
// shorter length, "Diff" books the host's array (again) at the model's.
struct HostCopy {
  const ModelArray* array;
  std::string_view option;
};
constexpr std::string_view kEqual = "Equal", kPartly = "Partly", kDiff = "Diff";
constexpr HostCopy kHostCopies[] = {
    {&arr::MNPEX, kEqual},   {&arr::MELEX, kEqual},  {&arr::MNELNP, kEqual}, {&arr::MELNP, kEqual},
    {&arr::MELTYP, kEqual},  {&arr::MELMAT, kEqual}, {&arr::MELLOC, kEqual}, {&arr::MELGEO, kEqual},
    {&arr::MNPC, kEqual},    {&arr::MELECC, kEqual}, {&arr::MPMNPC, kEqual}, {&arr::NBOUN, kEqual},
    {&arr::MEXECC, kEqual},  {&arr::MEXGEO, kPartly}, {&arr::MGETYP, kPartly}, {&arr::MEXMAT, kPartly},
    {&arr::MATYP, kPartly},  {&arr::MEXLOC, kDiff},  {&arr::MEXLOA, kEqual}, {&arr::TCOORD, kEqual},
    {&arr::TCRGEO, kPartly}, {&arr::ZLOC, kDiff},    {&arr::ECC, kEqual},    {&arr::TMAPA, kPartly},
    {&arr::TNMASS, kEqual},  {&arr::CONLOA, kEqual}, {&arr::DISLOA, kEqual}, {&arr::VOLMLO, kEqual},
    {&arr::SURLOA, kEqual},  {&arr::RNTRAN, kEqual}, {&arr::ICLOTY, kDiff},  {&arr::MLOTYP, kDiff},
    {&arr::MEGR, kEqual},    {&arr::MPMEGR, kEqual}, {&arr::ICEGR, kEqual},  {&arr::ICGRUP, kEqual},
    {&arr::MMGRUP, kEqual},  {&arr::MPMGRP, kEqual},
};
static_assert(std::size(kHostCopies) == 38);

// Mode 3: the host's output prefix into the model's ICRPRE (booked and
// zeroed here).  A host array shorter than the prefix array is copied as
// far as it goes; the prefix ends there.
void hostPrefix(IntView IW, IntView IW2, int& IERR) {
  int ipos = 0;
  modelBook(IW, arr::ICRPRE, {}, ipos, LPU, IERR);
  if (IERR != 0) return;
  ARZERO(IW, arr::ICRPRE, LPU, IERR);
  if (IERR != 0) return;
  const int phost = ARGTIP(IW2, arr::ICRPRE, LPU, IERR);
  if (IERR != 0 || phost < 1) return;
  const std::int64_t hostLen = std::min<std::int64_t>(DMSINQ(IW2, arr::ICRPRE, 1), IW2.size() - phost + 1);
  const int n = static_cast<int>(std::clamp<std::int64_t>(hostLen, 0, kPrefixWords));
  ipos = ARGTIP(IW, arr::ICRPRE, LPU, IERR);
  if (IERR != 0) return;
  ICOPY(IW2.from(phost, n), IW.from(ipos, kPrefixWords), n);
}

}  // namespace

void kelvornReset() {
  LTI = 5;
  LTO = 6;
  LRUSTD = 16;
  LPU = 17;
  LPUQEX = 23;
  for (FixedText<72>& t : TITLE) t.blank();
  lastConversion = 0;
  failedWriteUnit = 0;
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

namespace {

// The end of a stand-alone run.  The log is written out before the console
// tells how the run ended, so that a failed write is never followed by
// COMPLETED; a write error then ends the run as such errors do.
int endOfRun(IntView IW, bool storeOpen, int IERR) {
  const std::string logName(plat::fileName(LPU));
  const int logStatus = plat::closeChecked(LPU);
  if (logStatus != 0) {
    writeFmt(LTO, R"(/ "*** Log file could not be written: " A ": " A)", {logName, plat::statusText(logStatus)});
    IERR = -1;
    if (failedWriteUnit == 0) failedWriteUnit = LPU;
  }
  writeFmt(LTO, R"(/ / / 2X A A)", {kBanner, IERR == 0 ? kCompleted : kFailed});
  // A work array too small for the store never got its book-keeping words.
  writeFmt(LTO, R"("     Max used space: " I10)", {storeOpen ? DMSGTE(IW, 8, 3) : 0});
  if (failedWriteUnit != 0) plat::fatal("write error on unit " + std::to_string(failedWriteUnit));
  return IERR;
}

// One call of the driver; KELVORN adds the boundary of a host's call.
int kelvornCall(IntView IW, RealView RW, int NWIWA, IntView IW2, IntView spare, int MODE) {
  (void)spare;
  if (MODE < 1) return -1;  // no such mode: nothing is read or written
  int IERR = 0;
  bool storeOpen = false;
  FixedText<256> name;

  if (MODE == 1) {
    // Stand-alone set-up: units, the STAAD file (asked for until it opens), the log.
    LTI = 5;
    LTO = 6;
    LRUSTD = 16;
    LPU = 17;
    LPUQEX = 23;
    failedWriteUnit = 0;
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
    // The run goes on without a log; the console says so once, on a line
    // of its own (the prompt before it left its line open).
    if (IERR != 0) writeFmt(LTO, R"(/ "*** Log file could not be opened: " A)", {trimRight(name.view())});
    IERR = 0;
    fiSetStopLog(LPU);
  } else {
    // A host call: the units are the host's, and the STAAD file and the log
    // are open on them already.  Console messages of the readers go to the
    // host's console (none below 1).
    hostUnits(IW2, IERR);
    plat::setConsole(LTO);
    fiSetStopLog(LPU);
  }

  // The conversion, or what a host mode does.  A failed check jumps to the
  // failure exit.
  do {
    if (IERR != 0) break;
    if (MODE == 4) {
      if (hostConverted(IW, MODE, IERR)) hostCounts(IW, IW2, IERR);
      break;
    }
    if (MODE == 5) {
      if (!hostConverted(IW, MODE, IERR)) break;
      for (const HostCopy& c : kHostCopies) ARCOPY(IW, IW2, *c.array, c.option, LPU, IERR);
      break;
    }
    if (MODE > 5) break;

    // A new conversion replaces the store the copying modes may read.
    lastConversion = 0;
    // Each conversion reads the user profile file afresh.
    userProfReset();
    modelStoreOpen(IW, NWIWA, LPU, IERR, storeOpen);
    if (IERR != 0) break;
    PTSTRU(mstru(IW, IERR), ctl::IDPROG, 10, LPU, IERR);

    readTitles(IERR);
    if (IERR != 0) break;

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

    // Member releases.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_HING(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

    // Materials.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_MAT(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

    // Local axes: the systems of the members, on the table booked above.
    STAD_OPEN(LRUSTD, LTO, IERR);
    if (IERR != 0) break;
    STAD_LOCO(IW, RW, LRUSTD, LTO, LPU, IERR);
    if (IERR != 0) break;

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

    // The Y/Z swap: the arrays are looked up before the question, so a
    // model that lacks one fails either way.
    {
      SwapArrays swap;
      swapLookup(IW, RW, LPU, IERR, swap);
      if (IERR != 0) break;
      if (askYes("Do you want to Swap Y-and Z axes  ?  ")) swapApply(swap);
    }

    if (MODE == 2) {
      markConverted(IW, IERR);
      break;
    }

    // The output prefix, one character code per word: asked for in a
    // stand-alone run, the host's in mode 3.
    if (MODE == 1) {
      int ipos = 0;
      modelBook(IW, arr::ICRPRE, {}, ipos, LPU, IERR);
      if (IERR != 0) break;
      ARZERO(IW, arr::ICRPRE, LPU, IERR);
      name.blank();
      PROMPT(LTO, "Give QEX result file prefix       :  ");
      FixedText<80> line;
      readAnswer(LTI, line);
      ipos = ARGTIP(IW, arr::ICRPRE, LPU, IERR);
      if (IERR != 0) break;
      CH2INT(line, IW.from(ipos, kPrefixWords), kPrefixWords, 1, LPU, IERR);
      if (IERR != 0) break;
    } else {
      hostPrefix(IW, IW2, IERR);
      if (IERR != 0) break;
    }

    PTSTRU(mstru(IW, IERR), ctl::LPUQEX, LPUQEX, LTO, IERR);
    QEXWRI(IW, RW, TITLE, LPU, IERR);
    if (IERR != 0) break;
    // The file is complete only once written out: the stand-alone run
    // closes it (or the load file behind it) here, a host's stays open.
    if (!qexWrittenOut(LPUQEX, MODE == 1, "KELVORN", LPU)) {
      if (MODE == 1) failedWriteUnit = LPUQEX;
      IERR -= 1;
      break;
    }
    markConverted(IW, IERR);
  } while (false);

  // What the writer of a failed stand-alone run left open is closed too.
  if (MODE == 1 && plat::isOpen(LPUQEX) && !qexWrittenOut(LPUQEX, true, "KELVORN", LPU)) {
    failedWriteUnit = LPUQEX;
    IERR -= 1;
  }

  if (IERR != 0) {
    writeFmt(LPU, R"(/ / / 2X A A)", {kBanner, kFailed});
    IERR = -1;
  }
  // A host call returns at once: the host owns the units and the console.
  if (MODE != 1) return IERR;

  return endOfRun(IW, storeOpen, IERR);
}

}  // namespace

int KELVORN(IntView IW, RealView RW, int NWIWA, IntView IW2, IntView spare, int MODE) {
  if (MODE < 2) return kelvornCall(IW, RW, NWIWA, IW2, spare, MODE);
  // What a host's call sets up below it is taken down however the call ends.
  struct Boundary {
    plat::ExitHandler stop = plat::setHostStop(returnToHost);
    int console = plat::console();
    ~Boundary() {
      plat::setHostStop(stop);
      plat::setConsole(console);
      fiSetStopLog(-1);
    }
  } boundary;
  try {
    return kelvornCall(IW, RW, NWIWA, IW2, spare, MODE);
  } catch (const HostStop&) {
    // The stop has written its messages; the host's units stay open.
    writeFmt(LPU, R"(/ / / 2X A A)", {kBanner, kFailed});
    return -1;
  }
}

}  // namespace kelvorn
