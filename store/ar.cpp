// The named-array operations: booking, pointer lookup, zeroing, release,
// copying between work arrays and the small inquiries.
#include "store/ar.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "store/arkey.h"
#include "store/dms.h"
#include "store/id.h"
#include "store/msg.h"
#include "support/basics.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {
namespace {

constexpr std::size_t kBufferLen = 256;

// The message an operation collects and writes at its end: header, line
// feed, detail.  It is cut to the buffer's 256 characters.
class Message {
 public:
  explicit Message(std::string_view routine) : header_("*** ERROR IN " + std::string(routine) + " ***") {}
  void set(std::string_view detail = {}) {
    text_ = header_;
    if (!detail.empty()) {
      text_ += '\n';
      text_ += detail;
    }
    if (text_.size() > kBufferLen) text_.resize(kBufferLen);
  }
  std::string_view text() const { return text_; }

 private:
  std::string header_;
  std::string text_ = " ";
};

std::string cat(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// Zeroes IW(A .. A+n-1), kept inside IW.  Blocks known to hold zeros (with
// FRESH, words that came fresh with the array's storage count) are left
// alone; of the others only the blocks that hold something are written, so
// an array booked over scratch that its last user barely wrote costs a
// read, not a fill.
void zeroWords(IntView IW, std::int64_t A, std::int64_t n, bool fresh) {
  if (A < 1) return;
  const std::int64_t last = std::min(A + n - 1, IW.size());
  constexpr std::int64_t kBlock = 1024;
  static constexpr std::int32_t kZeros[kBlock] = {};
  for (std::int64_t k = A; k <= last;) {
    const auto [first, end] = fresh ? workArrayNextZeros(IW, k) : std::pair{last + 1, last};
    if (first <= k) {
      k = end + 1;
      continue;
    }
    const std::int64_t stop = std::min(last, first - 1);
    for (; k <= stop; k += kBlock) {
      const std::size_t bytes = static_cast<std::size_t>(std::min(kBlock, stop - k + 1)) * sizeof(std::int32_t);
      std::int32_t* words = &IW(k);
      if (std::memcmp(words, kZeros, bytes) != 0) std::memset(words, 0, bytes);
    }
    k = stop + 1;
  }
  if (last >= A) workArrayZeroed(IW, A, last);
}

}  // namespace

void ARBOOK(IntView IW, std::string_view NAME, int& IPOS, int LEN, std::string_view STORE,
            std::string_view DTYPE, int IWR, int& IERR) {
  Message msg("ARBOOK");
  int status = 0;
  IPOS = 0;
  std::string_view nm = trimRight(NAME);
  // Each failure lowers IERR once and ends the booking.
  auto fail = [&](std::string_view detail, int code) {
    msg.set(detail);
    status = code;
    IERR -= 1;
  };

  [&] {
    arkey::StoreType st{};
    arkey::DataType dt{};
    // Checked before anything is defined, so that no storage is taken for an
    // array that could get no key record.
    if (!arkey::decodeData(DTYPE, dt)) return fail(cat("UNKNOWN ARRAY-TYPE:", FixedText<2>(DTYPE).view()), -1);
    if (!arkey::decodeStore(STORE, st)) return fail(cat("UNKNOWN STORE-INFO:", FixedText<4>(STORE).view()), -1);
    int W = dt.words;

    arkey::System sys;
    bool haveSys = arkey::findSystem(IW, sys);
    int mode = DMSMOD(IW);
    bool implicit = mode == 1 || mode == 11;
    if (!implicit && mode != 2 && mode != 12) {
      return fail(cat("DMS not prepared for Name Option  \nOccured during booking of: ", NAME), -1);
    }
    if (!haveSys || DMSERS(IW) < 0) return fail({}, -1);

    int LEN0 = DMSINQ(IW, nm, 1);
    int W0 = DMSINQ(IW, nm, 2);
    int A0 = DMSINQ(IW, nm, 3);
    bool isNew = implicit ? (LEN0 == -1 && W0 == -1) : (A0 == 0 && LEN0 == 0 && W0 == 10);
    if (isNew || W0 < 1) {
      W0 = 0;
    } else if (A0 > 0 || W0 != W) {
      if (W0 != W) return fail(cat("Re-allocatng with new data-type for array: \n", NAME), -1);
      if (LEN0 != LEN) return fail(cat("Re-allocatng with new lengthfor array: \n", NAME), -1);
      int ie = 0;
      int same = ArKeyChk1(sys.KEYRAF, DMSNUM(IW, nm, 0), STORE, sys.NUMRAF(7), IWR, ie);
      if (ie < 0) return fail({}, -1);
      if (same != 0) return fail(cat("Re-allocatng with new store-type for array: \n", NAME), -1);
      IPOS = DMSPTR(IW, nm, 0);  // held with the same description: found again
      return;
    }
    // Otherwise a new name, or a released one booked again with the same
    // words per element (any length, any store type).

    if (ARSPAC(IW) < static_cast<std::int64_t>(W) * LEN) return fail(cat("Insufficient space for array ", NAME), -101);

    // A new name needs a key record and a name slot within the layer's arrays.
    int records = sys.NUMRAF(8);
    // (Beyond the name table's own numbers the definition reports that.)
    int next = DMSINF(IW, 7);
    if (isNew && implicit && next > records && next <= DMSINF(IW, 1)) {
      std::string limit;
      const FmtArg value[] = {records};
      formatRecord(limit, R"("Number of arrays exceeds maximum of : " I6 " for array: ")", value);
      return fail(cat(limit, NAME), -1);
    }

    DMSDEF(IW, nm, isNew && implicit ? 0 : DMSNUM(IW, nm, 0), LEN, W, 0);
    IPOS = DMSPTR(IW, nm, 0);
    if (DMSERS(IW) < 0) return fail({}, -1);

    int NUM = DMSNUM(IW, nm, 0);
    IntView rec = arkey::keyRecord(sys.KEYRAF, NUM, sys.NUMRAF(7));
    int ie = 0;
    if (rec.size() > 0 && rec(1) != 0) {
      ARUPDA(sys.KEYRAF, NUM, STORE, DTYPE, LEN, W, sys.NUMRAF, sys.NUMRAF(7), IPOS, IWR, ie);
      if (ie < 0) return fail({}, -1);
      status = 1;
      return;
    }
    // First booking (or a released scratch array, whose record was cleared).
    if (implicit && NUM >= 1 && 2 * static_cast<std::int64_t>(NUM) <= sys.IARRNM.size()) {
      int p1 = 0, p2 = 0;
      DMSPAK(IW, nm, 0, p1, p2);
      sys.IARRNM(2 * NUM - 1) = p1;
      sys.IARRNM(2 * NUM) = p2;
    }
    arkey::countArray(sys.NUMRAF, st);
    ARINFO(sys.KEYRAF, NUM, STORE, DTYPE, LEN, W, sys.NUMRAF(7), sys.NUMRAF, IPOS, IWR, ie);
    if (ie == 0 && DMSINF(IW, 3) == 0) ARZERO(IW, nm, IWR, ie);
    if (ie < 0 || DMSERS(IW) < 0) return fail({}, -1);
  }();

  if (status < 0) IPOS = 0;
  if (IERR < 0) MSGPUT(IWR, status, msg.text(), "Store");
}

namespace {

// ARGTIP and ARPOIN: the pointer of a held array, 0 with a message for a
// released or never-booked one.
int pointerOf(IntView IW, std::string_view NAME, std::string_view routine, bool speak, int IWR, int& IERR) {
  std::string_view nm = trimRight(NAME);
  int L = DMSINQ(IW, nm, 1);
  int W = DMSINQ(IW, nm, 2);
  int A = DMSINQ(IW, nm, 3);
  std::string header = "/ 2X \"*** ERROR IN " + std::string(routine) + " ***\"";
  if (L == 0 && W == 10) {
    if (speak) {
      writeFmt(IWR, header);
      writeFmt(IWR, R"(/ 2X "*** Array not allocated : " A / /)", {NAME});
    }
    IERR -= 1;
    return 0;
  }
  if (A == 0) {
    if (speak) {
      writeFmt(IWR, header);
      writeFmt(IWR, R"(/ 2X "*** Array is released   : " A / /)", {NAME});
    }
    IERR -= 1;
    return 0;
  }
  int P = DMSPTR(IW, nm, 0);
  if (DMSERS(IW) < 0) {
    if (speak) writeFmt(IWR, header);
    IERR -= 1;
  }
  return P;
}

}  // namespace

int ARGTIP(IntView IW, std::string_view NAME, int IWR, int& IERR) {
  return pointerOf(IW, NAME, "ARGTIP", IWR > 5, IWR, IERR);
}

void ARPOIN(IntView IW, std::string_view NAME, int& IPOS, int IWR, int& IERR) {
  IPOS = pointerOf(IW, NAME, "ARPOIN", true, IWR, IERR);
}

namespace {

// ARZERO; FRESH as zeroWords takes it.
void zeroArray(IntView IW, std::string_view NAME, bool fresh, int IWR, int& IERR) {
  std::string_view nm = trimRight(NAME);
  int NUM = DMSNUM(IW, nm, 0);
  if (DMSERS(IW) < 0 || NUM == 0) {
    writeFmt(IWR, R"(/ 2X "*** ERROR IN ARZERO ***")");
    IERR -= 1;
    return;
  }
  int A = DMSINQ(IW, nm, 3);
  if (A <= 0) return;
  zeroWords(IW, A, static_cast<std::int64_t>(DMSINQ(IW, nm, 1)) * DMSINQ(IW, nm, 2), fresh);
}

}  // namespace

void ARZERO(IntView IW, std::string_view NAME, int IWR, int& IERR) { zeroArray(IW, NAME, true, IWR, IERR); }

void ARFREE(IntView IW, std::initializer_list<std::string_view> NAMES, int IWR, int& IERR) {
  MCMHLD(IW, true);
  for (std::string_view name : NAMES) ARFREE(IW, name, "NOCLEAN", IWR, IERR);
  MCMHLD(IW, false);
}

void ARFREE(IntView IW, std::string_view NAME, std::string_view RELOPT, int IWR, int& IERR) {
  bool clean = RELOPT.substr(0, 5) == "CLEAN";
  if (!clean && RELOPT.substr(0, 7) != "NOCLEAN") {
    if (IWR > 5) {
      writeFmt(IWR, R"(/ 2X "*** ERROR IN ARFREE ***")");
      writeFmt(IWR, R"(6X "Illegal release message for array :" A /)", {NAME});
    }
    IERR -= 1;
    return;
  }
  auto fail = [&] {
    if (IWR > 5) writeFmt(IWR, R"(/ 2X "*** ERROR IN ARFREE ***")");
    IERR -= 1;
  };
  std::string_view nm = trimRight(NAME);
  int NUM = DMSNUM(IW, nm, 0);
  if (DMSERS(IW) < 0) return fail();
  if (NUM > 0) {
    if (clean) {
      // Whatever was written since the booking is cleared.
      int ie = 0;
      zeroArray(IW, nm, false, IWR, ie);
      if (ie < 0) return fail();
    }
    arkey::System sys;
    IntView rec;
    if (arkey::findSystem(IW, sys)) rec = arkey::keyRecord(sys.KEYRAF, NUM, sys.NUMRAF(7));
    if (rec.size() > 0 && rec(4) == 0) {
      if (rec(5) != 0 || rec(6) != 0 || rec(7) != 0) {
        if (IWR > 5) {
          writeFmt(IWR, R"(/ 2X "*** ERROR IN ARFREE ***")");
          writeFmt(IWR, R"(6X "Illegal raf - number for array :" A /)", {NAME});
        }
        IERR -= 1;
        return;
      }
      for (std::int64_t k = 1; k <= rec.size(); ++k) rec(k) = 0;
    }
  }
  DMSREL(IW, nm, 0);
  if (DMSERS(IW) < 0) fail();
}

void ARKEYS(IntView IW, std::string_view NAME, int VERS, int& IRAF, int& IDTYP, int& W, int& LEN,
            int& ISCODE, int& K5, int& K6, int& K7, int& IREAL, std::span<char> STORE,
            std::span<char> DTYPE, int IWR, int& IERR) {
  IRAF = IDTYP = W = LEN = ISCODE = K5 = K6 = K7 = IREAL = 0;
  assign(STORE, "");
  assign(DTYPE, "");
  int NUM = 0;
  int ie = 0;
  ARNUMB(IW, NAME, NUM, IWR, ie);
  arkey::System sys;
  IntView rec;
  if (ie == 0 && NUM > 0 && arkey::findSystem(IW, sys)) rec = arkey::keyRecord(sys.KEYRAF, NUM, sys.NUMRAF(7));
  if (rec.size() == 0) {
    writeFmt(IWR, R"(/ 2X "*** ERROR IN ARKEYS ***")");
    IERR -= 1;
    return;
  }
  ARKGT1(NUM, sys.NUMRAF, sys.KEYRAF, IDTYP, W, LEN, ISCODE, IREAL);
  ARKGT2(NUM, sys.NUMRAF, sys.KEYRAF, K5, K6, K7);
  IRAF = ARKRAF(NUM, VERS, sys.NUMRAF, sys.KEYRAF);
  std::string_view dt = "??";
  if (IDTYP == 1) dt = "IN";
  if (IDTYP == 2) dt = "SP";
  if (IDTYP == 3) dt = IREAL != 0 ? "RE" : "DP";
  assign(DTYPE, dt);
  assign(STORE, arkey::storeText(ISCODE));
}

void ARCOPY(IntView IWSRC, IntView IWDST, std::string_view NAME, std::string_view CPMODE, int IWR,
            int& IERR) {
  auto fail = [&] {
    writeFmt(IWR, R"(/ 2X "*** ERROR IN ARCOPY ***")");
    IERR -= 1;
  };
  std::string_view nm = trimRight(NAME);
  int iraf = 0, idtyp = 0, W1 = 0, LEN1 = 0, iscode = 0, k5 = 0, k6 = 0, k7 = 0, ireal = 0;
  FixedText<4> store;
  FixedText<2> dtype;
  int ie = 0;
  ARKEYS(IWSRC, nm, 0, iraf, idtyp, W1, LEN1, iscode, k5, k6, k7, ireal, store, dtype, IWR, ie);
  int A1 = DMSINQ(IWSRC, nm, 3);
  if (ie < 0 || A1 <= 0) return fail();

  std::string_view mode = trimRight(CPMODE);
  if (mode == "Diff") {
    if (DMSINQ(IWDST, nm, 3) > 0 && DMSINQ(IWDST, nm, 1) != LEN1) {
      ARFREE(IWDST, nm, "NOCLEAN", IWR, ie);
    } else if (DMSERS(IWDST) < 0) {
      DMSRST(IWDST, 0);
    }
    int ipos = 0;
    ARBOOK(IWDST, nm, ipos, LEN1, store, dtype, IWR, ie);
    if (ie < 0) return fail();
  } else if (mode == "Equal" || mode == "Partly") {
    int iraf2 = 0, idtyp2 = 0, W2 = 0, LEN2 = 0, iscode2 = 0, k52 = 0, k62 = 0, k72 = 0, ireal2 = 0;
    FixedText<4> store2;
    FixedText<2> dtype2;
    ARKEYS(IWDST, nm, 0, iraf2, idtyp2, W2, LEN2, iscode2, k52, k62, k72, ireal2, store2, dtype2, IWR, ie);
    if (ie < 0 || W2 != W1) return fail();
    if (mode == "Equal" && DMSINQ(IWDST, nm, 1) != LEN1) return fail();
  } else {
    return fail();
  }

  // A store whose error status is down cannot be trusted to be copied from
  // or into: that is a failure of the copy, not a silent skip.
  int A2 = DMSINQ(IWDST, nm, 3);
  if (DMSERS(IWSRC) < 0 || DMSERS(IWDST) < 0 || A2 <= 0) return fail();
  std::int64_t lenSrc = DMSINQ(IWSRC, nm, 1);
  std::int64_t lenDst = DMSINQ(IWDST, nm, 1);
  std::int64_t n = std::min({static_cast<std::int64_t>(LEN1), lenSrc, lenDst}) * W1;
  n = std::min({n, IWSRC.size() - A1 + 1, IWDST.size() - A2 + 1});
  for (std::int64_t k = 0; k < n; ++k) IWDST(A2 + k) = IWSRC(A1 + k);
}

int ARSPAC(IntView IW) {
  return static_cast<int>(static_cast<std::int64_t>(DMSINF(IW, 5)) - DMSINF(IW, 4) + 1);
}

bool AREXIS(IntView IW, std::string_view NAME) {
  FixedText<8> name;
  std::string_view nm = trimRight(NAME);
  if (nm.empty() || nm.size() > name.size()) return false;
  name = nm;
  UPCASE(name);
  int p1 = 0, p2 = 0;
  IDPK8(name.view().substr(0, nm.size()), p1, p2);
  arkey::System sys;
  if (p1 < 0 || p2 < 0 || !arkey::findSystem(IW, sys)) return false;
  std::int64_t entries = std::min<std::int64_t>(sys.NUMRAF(8), sys.IARRNM.size() / 2);
  for (std::int64_t k = 1; k <= entries; ++k) {
    if (sys.IARRNM(2 * k - 1) == p1 && sys.IARRNM(2 * k) == p2) return true;
  }
  return false;
}

void ARNUMB(IntView IW, std::string_view NAME, int& NUM, int IWR, int& IERR) {
  NUM = DMSNUM(IW, trimRight(NAME), 0);
  if (DMSERS(IW) < 0) {
    writeFmt(IWR, R"(/ 2X "*** ERROR IN ARNUMB ***")");
    IERR -= 1;
  }
}

}  // namespace kelvorn
