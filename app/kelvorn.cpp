// The run driver.  Every step that can fail is followed by a check of IERR;
// the first failure writes the FAILED banner to the log and ends the
// conversion.  Readers rewind the STAAD file themselves, so the steps below
// read it once per reader in a fixed order.
#include "app/kelvorn.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/host.h"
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
#include "staad/unread.h"
#include "staad/uptable.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/loadrows.h"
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

// A stand-alone run takes the reader's stop back to the driver the same way,
// so that it ends as every failed run does; a fatal error (with its message)
// still ends the process.
void stopToDriver(int status, std::string_view message) {
  if (message.empty()) throw HostStop{status};
}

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

// The unit numbers of a stand-alone run: terminal input and output, the
// STAAD file, the log, the QEX file.
void standAloneUnits() {
  LTI = 5;
  LTO = 6;
  LRUSTD = 16;
  LPU = 17;
  LPUQEX = 23;
}

}  // namespace

void kelvornReset() {
  standAloneUnits();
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

// One conversion's state, handed from step to step.
struct Run {
  IntView IW;
  RealView RW;
  int NWIWA;
  IntView IW2;
  int MODE;
  int IERR = 0;
  bool storeOpen = false;
  bool decodeLoads = false;
  int step = -1;  // the step of kSteps running or last run (-1: none)
};

// A step returns false to end the conversion: after a failure (IERR set)
// or when the mode's work is done.
using StepFn = bool (*)(Run&);
using ReaderFn = void (*)(IntView, RealView, int, int, int, int&);

// A reader's pass over the STAAD file, which the driver opens for it.
template <ReaderFn F>
bool readerPass(Run& r) {
  STAD_OPEN(LRUSTD, LTO, r.IERR);
  if (r.IERR != 0) return false;
  F(r.IW, r.RW, LRUSTD, LTO, LPU, r.IERR);
  return r.IERR == 0;
}

// A pass that goes on from where the one before it left the file.
template <ReaderFn F>
bool readerStep(Run& r) {
  F(r.IW, r.RW, LRUSTD, LTO, LPU, r.IERR);
  return r.IERR == 0;
}

// A new conversion replaces the store the copying modes may read; each
// conversion reads the user profile file afresh.
bool openStore(Run& r) {
  lastConversion = 0;
  userProfReset();
  modelStoreOpen(r.IW, r.NWIWA, LPU, r.IERR, r.storeOpen);
  if (r.IERR != 0) return false;
  PTSTRU(mstru(r.IW, r.IERR), ctl::IDPROG, 10, LPU, r.IERR);
  return true;
}

bool titles(Run& r) {
  readTitles(r.IERR);
  return r.IERR == 0;
}

// The user section directory and the geometry list.
bool bookGeometry(Run& r) {
  PTSTRU(mstru(r.IW, r.IERR), ctl::MXUsrTab, kMXUsrTab, LPU, r.IERR);
  PTSTRU(mstru(r.IW, r.IERR), ctl::MxMUSRGE, kMxMUSRGE, LPU, r.IERR);
  PTSTRU(mstru(r.IW, r.IERR), ctl::MXGEOS, kMXGEOS, LPU, r.IERR);
  PTSTRU(mstru(r.IW, r.IERR), ctl::MXGEPR, kMXGEPR, LPU, r.IERR);
  if (r.IERR != 0) return false;
  for (const ModelArray* a : kDriverGeometryArrays) book(r.IW, *a, {}, r.IERR);
  if (r.IERR != 0) return false;
  for (const ModelArray* a : kDriverGeometryArrays) ARZERO(r.IW, *a, LPU, r.IERR);
  return r.IERR == 0;
}

// Arrays of the later readers and the writer, sized by what the element
// reader stored; an array it booked already is found again and zeroed.
bool bookLater(Run& r) {
  IntView rec = mstru(r.IW, r.IERR);
  const ModelCounts counts = modelCounts(rec, LPU, r.IERR);
  PTSTRU(rec, ctl::MXADPR, kMXADPR, LPU, r.IERR);
  for (const ModelArray* a : kDriverLaterArrays) book(r.IW, *a, counts, r.IERR);
  for (const ModelArray* a : kDriverLaterArrays) ARZERO(r.IW, *a, LPU, r.IERR);
  return r.IERR == 0;
}

bool askDecode(Run& r) {
  r.decodeLoads = askYes("Do you want to decode Loads       ?  ");
  return true;
}

bool loads(Run& r) {
  STAD_OPEN(LRUSTD, LTO, r.IERR);
  if (r.IERR != 0) return false;
  Stad_Load(r.IW, r.RW, r.decodeLoads, LRUSTD, LTO, LPU, r.IERR);
  return r.IERR == 0;
}

bool loadCombinations(Run& r) {
  STAD_OPEN(LRUSTD, LTO, r.IERR);
  if (r.IERR != 0) return false;
  Stad_LComb(r.IW, r.RW, r.decodeLoads, LRUSTD, LTO, LPU, r.IERR);
  return r.IERR == 0;
}

// The Y/Z swap: the arrays are looked up before the question, so a model
// that lacks one fails either way.
bool swapAxes(Run& r) {
  SwapArrays swap;
  swapLookup(r.IW, r.RW, LPU, r.IERR, swap);
  if (r.IERR != 0) return false;
  // A stand-alone run hands no array back: only the written load rows turn.
  if (askYes("Do you want to Swap Y-and Z axes  ?  "))
    swapApply(swap, r.MODE == 1 ? SwapLoadRows::Written : SwapLoadRows::Every);
  return true;
}

// Mode 2 converts into the store only.
bool storeOnlyEnd(Run& r) {
  if (r.MODE != 2) return true;
  markConverted(r.IW, r.IERR);
  return false;
}

// The output prefix, one character code per word: asked for in a
// stand-alone run, the host's in mode 3.
bool prefix(Run& r) {
  if (r.MODE != 1) {
    hostPrefix(r.IW, r.IW2, LPU, r.IERR);
    return r.IERR == 0;
  }
  int ipos = 0;
  modelBook(r.IW, arr::ICRPRE, {}, ipos, LPU, r.IERR);
  if (r.IERR != 0) return false;
  ARZERO(r.IW, arr::ICRPRE, LPU, r.IERR);
  PROMPT(LTO, "Give QEX result file prefix       :  ");
  FixedText<80> line;
  readAnswer(LTI, line);
  ipos = ARGTIP(r.IW, arr::ICRPRE, LPU, r.IERR);
  if (r.IERR != 0) return false;
  CH2INT(line, r.IW.from(ipos, kPrefixWords), kPrefixWords, 1, LPU, r.IERR);
  return r.IERR == 0;
}

// The file is complete only once written out: the stand-alone run closes
// it (or the load file behind it) here, a host's stays open.
bool writeQex(Run& r) {
  PTSTRU(mstru(r.IW, r.IERR), ctl::LPUQEX, LPUQEX, LTO, r.IERR);
  QEXWRI(r.IW, r.RW, TITLE, LPU, r.IERR);
  if (r.IERR != 0) return false;
  if (!qexWrittenOut(LPUQEX, r.MODE == 1, "KELVORN", LPU)) {
    if (r.MODE == 1) failedWriteUnit = LPUQEX;
    r.IERR -= 1;
    return false;
  }
  markConverted(r.IW, r.IERR);
  return true;
}

// The conversion, step by step in a fixed order: each reader pass, then
// what the driver books on what it left.  The first step that ends the
// conversion ends the table.
struct Step {
  std::string_view what;
  StepFn run;
};
constexpr Step kSteps[] = {
    {"the store and its control record", openStore},
    {"the title lines", titles},
    {"joints and supports", readerPass<STAD_NODE>},
    {"book: user sections, the geometry list", bookGeometry},
    {"user section tables", readerPass<STAD_UPTABLE>},
    {"member and element incidences", readerPass<stadElemRead>},
    {"member groups", readerStep<stadElemGroups>},
    {"properties", readerStep<stadElemProperties>},
    {"book: arrays of the later readers and the writer", bookLater},
    {"member releases", readerPass<STAD_HING>},
    {"materials", readerPass<STAD_MAT>},
    {"local axes", readerPass<STAD_LOCO>},
    {"model commands no reader reads", readerPass<stadUnreadCommands>},
    {"the decode-loads question", askDecode},
    {"loads", loads},
    {"load combinations", loadCombinations},
    {"the Y/Z swap", swapAxes},
    {"mode 2 ends here", storeOnlyEnd},
    {"the output prefix", prefix},
    {"the QEX file", writeQex},
};

// Stand-alone set-up: units, the STAAD file (asked for until it opens), the
// log.  The run goes on without a log; the console says so once, on a line
// of its own (the prompt before it left its line open).
void standAloneSetUp() {
  standAloneUnits();
  failedWriteUnit = 0;
  int ierr = 0;
  FixedText<256> name;
  for (;;) {
    name.blank();
    PROMPT(LTO, "Give STAAD File Name              :  ");
    readAnswer(plat::kStdIn, name);
    const int len = LENTRM(name);
    const std::string_view trimmed = name.view().substr(0, static_cast<std::size_t>(len));
    FOPEN(trimmed, LRUSTD, 1, ierr);
    if (ierr == 0) break;
    ierr = 0;
    writeFmt(LTO, R"("*** ERROR Opening File:" A / "      Try once more !")", {trimmed});
  }
  name = "kelvorn.out";
  FOPEN(name, LPU, 0, ierr);
  if (ierr != 0) writeFmt(LTO, R"(/ "*** Log file could not be opened: " A)", {trimRight(name.view())});
  fiSetStopLog(LPU);
}

// What a call does after its set-up: a host's copying mode, or the
// conversion.
void modeWork(Run& r) {
  if (r.MODE == 4) {
    if (hostConverted(r.IW, r.MODE, lastConversion, LPU, r.IERR)) hostCounts(r.IW, r.IW2, LPU, r.IERR);
    return;
  }
  if (r.MODE == 5) {
    if (hostConverted(r.IW, r.MODE, lastConversion, LPU, r.IERR)) hostArrays(r.IW, r.IW2, LPU, r.IERR);
    return;
  }
  if (r.MODE > 5) return;
  for (std::size_t k = 0; k < std::size(kSteps); ++k) {
    r.step = static_cast<int>(k);
    if (!kSteps[k].run(r)) return;
  }
}

// The step of kSteps that runs F.
int stepOf(StepFn F) {
  for (std::size_t k = 0; k < std::size(kSteps); ++k)
    if (kSteps[k].run == F) return static_cast<int>(k);
  return -1;
}

// A conversion that failed after its title lines and before the pass over
// the model commands no reader reads runs that pass too, so that what it
// tells stands in the log before the banner: a command not read is often
// what the failure comes from.  A stop in it ends it, the run failed already.
void unreadAfterFailure(Run& r) {
  static const int titlesStep = stepOf(titles);
  static const int unreadStep = stepOf(readerPass<stadUnreadCommands>);
  if (r.IERR == 0 || r.step <= titlesStep || r.step >= unreadStep) return;
  r.step = unreadStep;
  int ierr = 0;
  try {
    STAD_OPEN(LRUSTD, LTO, ierr);
    if (ierr == 0) stadUnreadCommands(r.IW, r.RW, LRUSTD, LTO, LPU, ierr);
  } catch (const HostStop&) {
  }
}

// The conversion: a stop on the way (reading through the end of the file)
// fails it as any other failure does.  A host's fatal error (status 2)
// ends it at once.
void caughtWork(Run& r) {
  try {
    modeWork(r);
  } catch (const HostStop& stop) {
    r.IERR -= 1;
    if (stop.status == 2) return;
  }
  unreadAfterFailure(r);
}

// The conversion of a stand-alone run: a stop on the way (reading through
// the end of the file) fails it, and the FAILED banner, the closing of the
// log and the exit status follow as after any other failure.
void standAloneWork(Run& r) {
  struct Boundary {
    plat::ExitHandler before = plat::setHostStop(stopToDriver);
    ~Boundary() { plat::setHostStop(before); }
  } boundary;
  caughtWork(r);
}

// One call of the driver; KELVORN adds the boundary of a host's call.
int kelvornCall(IntView IW, RealView RW, int NWIWA, IntView IW2, IntView spare, int MODE) {
  // What an earlier call recorded of the load rows says nothing of this one.
  loadRowsClose();
  (void)spare;
  if (MODE < 1) return -1;  // no such mode: nothing is read or written
  Run r{IW, RW, NWIWA, IW2, MODE};

  if (MODE == 1) {
    standAloneSetUp();
  } else {
    // A host call: the units are the host's, and the STAAD file and the log
    // are open on them already.  Console messages of the readers go to the
    // host's console (none below 1).
    HostUnits units{LTI, LTO, LRUSTD, LPU, LPUQEX};
    hostUnits(IW2, units, r.IERR);
    LTI = units.LTI;
    LTO = units.LTO;
    LRUSTD = units.LRUSTD;
    LPU = units.LPU;
    LPUQEX = units.LPUQEX;
    plat::setConsole(LTO);
    fiSetStopLog(LPU);
  }
  if (r.IERR == 0) {
    if (MODE == 1) standAloneWork(r);
    else caughtWork(r);
  }
  int IERR = r.IERR;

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

  return endOfRun(IW, r.storeOpen, IERR);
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
