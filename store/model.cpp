/*
 * Opens the model store and gives typed access to its arrays and to the control record MSTRU.
 * modelStoreOpen opens the store, initialises the array tables, books and zeroes MSTRU, and opens
 * it as a control record, in that order. Model then reads and writes control values in MSTRU and
 * books, views and releases arrays by ModelArray. An array's length rule is applied to the counts
 * read from MSTRU at the moment it is booked or viewed. Errors lower the caller's IERR.
 */
#include "store/model.h"

#include <limits>

#include "store/ar.h"
#include "store/dms.h"
#include "store/str.h"
#include "support/format.h"

namespace kelvorn {

ModelCounts modelCounts(IntView REC, int LUN, int& IERR) {
  ModelCounts c;
  // All eight reads run even after one fails, so IERR gathers every failure for a single check by
  // the caller.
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
  // Set only once DMSOPN_32 succeeds, so the caller knows the store was opened even when a later
  // step fails.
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
  // STROPN works on the MSTRU view, so MSTRU must already be booked and zeroed.
  STROPN(modelControl(IW, LUN, IERR), kMstruWords, 1, 1, LUN, IERR);
}

IntView modelControl(IntView IW, int LUN, int& IERR) {
  int p = ARGTIP(IW, arr::MSTRU, LUN, IERR);
  return p >= 1 ? IW.from(p, kMstruWords) : IntView();
}

void modelBook(IntView IW, const ModelArray& A, const ModelCounts& C, int& IPOS, int LUN,
               int& IERR) {
  const std::int64_t len = A.len(C);
  // A rule such as 6 x NNP x NLDCS can exceed the int range in 64 bits; such a length is refused,
  // not truncated.
  if (len < 0 || len > std::numeric_limits<int>::max()) {
    writeFmt(LUN, R"(/ 2X "*** ERROR IN modelBook" / "   Length outside the integer range: " A I20)",
             {A.name, static_cast<long long>(len)});
    IERR -= 1;
    return;
  }
  ARBOOK(IW, A.name, IPOS, static_cast<int>(len), A.store, A.dtype, LUN, IERR);
}

RealView Model::RW() const {
  // Two int32 words per double, so a 1001-word IW gives 500 reals and its odd last word is left
  // out.
  return RealView(reinterpret_cast<double*>(iw_.data()), iw_.size() / 2);
}

IntView Model::control() const { return modelControl(iw_, lun_, *ierr_); }

int Model::get(CtlName N) const { return GTSTRU(control(), N, lun_, *ierr_); }

void Model::put(CtlName N, int V) const { PTSTRU(control(), N, V, lun_, *ierr_); }

ModelCounts Model::counts() const { return modelCounts(control(), lun_, *ierr_); }

int Model::pointer(const ModelArray& A) const {
  int p = 0;
  ARPOIN(iw_, A, p, lun_, *ierr_);
  return p;
}

bool Model::booked(const ModelArray& A) const { return bookedLength(A) >= 0; }

std::int64_t Model::bookedLength(const ModelArray& A) const {
  if (!AREXIS(iw_, A)) return -1;
  // Keys and pointer are read with the local status st, so a failed probe leaves IERR unchanged
  // and yields -1.
  int raf = 0, dtyp = 0, w = 0, len = 0, scode = 0, k5 = 0, k6 = 0, k7 = 0, real = 0, st = 0;
  char store[4], dtype[2];
  ARKEYS(iw_, A, 1, raf, dtyp, w, len, scode, k5, k6, k7, real, store, dtype, -1, st);
  if (st != 0 || ARGTIP(iw_, A, -1, st) < 1) return -1;
  return len;
}

std::int64_t Model::viewLength(const ModelArray& A, std::string_view DTYPE) const {
  auto refuse = [&](std::string_view why) -> std::int64_t {
    writeFmt(lun_, R"(/ 2X "*** ERROR IN Model" / "   Array " A ": " A)", {A.name, why});
    *ierr_ -= 1;
    return -1;
  };
  if (A.dtype != DTYPE) return refuse("viewed as another data type");
  const std::int64_t have = bookedLength(A);
  if (have < 0) return refuse("not booked");
  // With a rule the view takes the rule's length: a rule of 6 x NNP with NNP = 10 on an array
  // booked 72 long gives 60 words, and a booking of 54 is refused.
  if (A.length == nullptr) return have;
  const std::int64_t rule = A.len(counts());
  if (rule > have) return refuse("booked shorter than its rule gives for the counts");
  return rule;
}

IntView Model::ints(const ModelArray& A) const {
  const std::int64_t n = viewLength(A, "IN");
  if (n < 0) return IntView();
  return iw_.from(pointer(A), n);
}

RealView Model::reals(const ModelArray& A) const {
  const std::int64_t n = viewLength(A, "RE");
  if (n < 0) return RealView();
  return RW().from(pointer(A), n);
}

int Model::book(const ModelArray& A) const {
  int p = 0;
  modelBook(iw_, A, counts(), p, lun_, *ierr_);
  return p;
}

int Model::book(const ModelArray& A, std::int64_t LEN) const {
  // Only for arrays without a length rule; an array with a rule is booked by book(A), so that its
  // length matches what viewLength checks.
  if (A.length != nullptr || LEN < 0 || LEN > std::numeric_limits<int>::max()) {
    writeFmt(lun_, R"(/ 2X "*** ERROR IN Model" / "   Array " A ": length " I20 " refused")",
             {A.name, static_cast<long long>(LEN)});
    *ierr_ -= 1;
    return 0;
  }
  int p = 0;
  ARBOOK(iw_, A, p, static_cast<int>(LEN), A.store, A.dtype, lun_, *ierr_);
  return p;
}

void Model::zero(const ModelArray& A) const { ARZERO(iw_, A, lun_, *ierr_); }

void Model::release(const ModelArray& A, std::string_view RELOPT) const {
  ARFREE(iw_, A, RELOPT, lun_, *ierr_);
}

void Model::release(std::initializer_list<std::string_view> ARRAYS) const {
  ARFREE(iw_, ARRAYS, lun_, *ierr_);
}

}  // namespace kelvorn
