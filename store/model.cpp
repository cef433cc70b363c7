#include "store/model.h"

#include <limits>

#include "store/ar.h"
#include "store/dms.h"
#include "store/str.h"
#include "support/format.h"

namespace kelvorn {

ModelCounts modelCounts(IntView REC, int LUN, int& IERR) {
  ModelCounts c;
  c.NNP = GTSTRU(REC, ctl::NNP, LUN, IERR);
  c.NEL = GTSTRU(REC, ctl::NEL, LUN, IERR);
  c.NWMNPC = GTSTRU(REC, ctl::NWMNPC, LUN, IERR);
  c.NECC = GTSTRU(REC, ctl::NECC, LUN, IERR);
  c.NLC = GTSTRU(REC, ctl::NLC, LUN, IERR);
  c.NTRANS = GTSTRU(REC, ctl::NTRANS, LUN, IERR);
  c.MXELNP = GTSTRU(REC, ctl::MXELNP, LUN, IERR);
  c.NLDCS = GTSTRU(REC, ctl::NLDCS, LUN, IERR);
  return c;
}

void modelStoreOpen(IntView IW, int NWIWA, int LUN, int& IERR, bool& STOREOPEN) {
  STOREOPEN = false;
  DMSOPN_32(IW, NWIWA, -203, 0, LUN, IERR);
  if (IERR != 0) return;
  STOREOPEN = true;
  ARINIT(IW, {}, 6, 200, 1, LUN, IERR);
  if (IERR != 0) return;
  int ipos = 0;
  modelBook(IW, arr::MSTRU, {}, ipos, LUN, IERR);
  ARZERO(IW, arr::MSTRU, LUN, IERR);
  if (IERR != 0) return;
  STROPN(modelControl(IW, LUN, IERR), kMstruWords, 1, 1, LUN, IERR);
}

IntView modelControl(IntView IW, int LUN, int& IERR) {
  int p = ARGTIP(IW, arr::MSTRU, LUN, IERR);
  return p >= 1 ? IW.from(p, kMstruWords) : IntView();
}

void modelBook(IntView IW, const ModelArray& A, const ModelCounts& C, int& IPOS, int LUN,
               int& IERR) {
  const std::int64_t len = A.len(C);
  if (len < 0 || len > std::numeric_limits<int>::max()) {
    writeFmt(LUN, R"(/ 2X "*** ERROR IN modelBook" / "   Length outside the integer range: " A I20)",
             {A.name, static_cast<long long>(len)});
    IERR -= 1;
    return;
  }
  ARBOOK(IW, A.name, IPOS, static_cast<int>(len), A.store, A.dtype, LUN, IERR);
}

}  // namespace kelvorn
