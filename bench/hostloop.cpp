// The bench's host: converts one STAAD file CALLS times in one process
// through the host entry (mode 3: the model into the work array and the
// QEX file written), as a program that embeds the converter would.
#include "bench/hostloop.h"

#include <ctime>
#include <string>

#include "app/kelvorn.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "support/workarray.h"

namespace kelvorn::bench {

namespace {

// No terminal (nothing is asked), the STAAD file, the log, the QEX file.
constexpr int kLTI = 0, kLTO = 0, kLRUSTD = 31, kLPU = 32, kLPUQEX = 33;
constexpr int kWords = 50000000;  // as a stand-alone run's default
constexpr int kHostWords = 100000;

double cpuNow() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The host's own work array: a store with its control record (the five
// units) and the prefix of the QEX file's name.
bool hostStore(IntView IW2, std::string_view prefix) {
  int ierr = 0;
  bool open = false;
  modelStoreOpen(IW2, kHostWords, 0, ierr, open);
  const int p = ARGTIP(IW2, arr::MSTRU, 0, ierr);
  if (ierr != 0 || p < 1) return false;
  const IntView rec = IW2.from(p, kMstruWords);
  const struct {
    CtlName name;
    int unit;
  } units[] = {{ctl::LTI, kLTI}, {ctl::LTO, kLTO}, {ctl::LRUSTD, kLRUSTD}, {ctl::LPU, kLPU}, {ctl::LPUQEX, kLPUQEX}};
  for (const auto& u : units) PTSTRU(rec, u.name, u.unit, 0, ierr);
  int q = 0;
  ARBOOK(IW2, arr::ICRPRE.name, q, kPrefixWords, "STRU", "IN", 0, ierr);
  ARZERO(IW2, arr::ICRPRE.name, 0, ierr);
  if (ierr != 0 || q < 1) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) IW2(q + static_cast<int>(k)) = prefix[k];
  return true;
}

}  // namespace

double hostCalls(const std::string& model, int calls) {
  WorkArray iw, iw2;
  if (!iw.allocate(kWords) || !iw2.allocate(kHostWords)) return -1.0;
  iw.trustZeros();  // only the converter's store writes to it
  if (!hostStore(iw2.IW(), "frame")) return -1.0;
  if (plat::open(kLRUSTD, model, plat::Status::Old) != 0) return -1.0;
  if (plat::open(kLPU, "host.log", plat::Status::Unknown) != 0) return -1.0;
  const double t0 = cpuNow();
  for (int k = 0; k < calls; ++k) {
    plat::rewind(kLRUSTD);
    const int status = KELVORN(iw.IW(), iw.RW(), kWords, iw2.IW(), IntView(), 3);
    plat::close(kLPUQEX);
    if (status != 0) return -1.0;
  }
  const double t = cpuNow() - t0;
  plat::close(kLRUSTD);
  plat::close(kLPU);
  return t / calls;
}

}  // namespace kelvorn::bench
