// The named-array layer's own book-keeping: start-up (ARINIT), the store
// and data type codes, and the key records that describe every booked array.
#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "store/ar.h"
#include "store/arkey.h"
#include "store/dms.h"
#include "store/msg.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {
namespace arkey {
namespace {

// True when the first key.size() characters of ARG, blank-padded, are KEY.
bool sameField(std::string_view arg, std::string_view key) {
  // Missing characters of ARG count as blanks and characters past KEY's length are ignored. For
  // example, "SCRATCH" matches "SCRA", but "I" does not match "IN" because it is compared as "I ".
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = i < arg.size() ? arg[i] : ' ';
    if (c != key[i]) return false;
  }
  return true;
}

struct StoreRow {
  std::string_view text;
  StoreType type;
};
// "S+RS"/"RS+S" and "S+PO"/"PO+S" are two spellings of codes 4 and 5. "SKIP" and "SCRA" share code
// 0 and differ only in the scratch flag. A combined type advances both of its classes' counters,
// so "S+RS" counts in NUMRAF words 1 and 3.
constexpr std::array<StoreRow, 13> kStores{{
    {"SKIP", {0, false, false, false, false}},
    {"SCRA", {0, false, false, false, true}},
    {"STRU", {1, true, false, false, false}},
    {"REST", {2, false, false, true, false}},
    {"POST", {3, false, true, false, false}},
    {"S+RS", {4, true, false, true, false}},
    {"RS+S", {4, true, false, true, false}},
    {"S+PO", {5, true, true, false, false}},
    {"PO+S", {5, true, true, false, false}},
    {"CTRL", {11, true, false, false, false}},
    {"GLOB", {13, true, false, false, false}},
    {"EXCL", {50, true, false, false, false}},
    {"-AR-", {51, true, false, false, false}},
}};

struct DataRow {
  std::string_view text;
  DataType type;
};
// "RE" and "DP" share code 3 and two words per element and differ only in the real flag. ARKEYS
// reads that flag back to tell them apart.
constexpr std::array<DataRow, 5> kData{{
    {"IN", {1, 1, 0}},
    {"SP", {2, 1, 0}},
    {"RE", {3, 2, 1}},
    {"DP", {3, 2, 0}},
    {"I8", {4, 2, 0}},
}};

// The system array NAME as a view of its length, or an empty view.
IntView systemArray(IntView IW, std::string_view name) {
  int len = DMSINQ(IW, name, 1);
  int w = DMSINQ(IW, name, 2);
  int adr = DMSINQ(IW, name, 3);
  // Only a one-word-per-element array of at least one element qualifies. Its last word adr+len-1
  // must lie inside IW; for example, adr 101 with len 20 needs IW.size() >= 120.
  if (len < 1 || w != 1 || adr < 1 || adr - 1 + static_cast<std::int64_t>(len) > IW.size()) return {};
  return IW.from(adr, len);
}

}  // namespace

// Returns the first row whose text matches the first four characters of STORE. On failure ST is
// left as the caller set it.
bool decodeStore(std::string_view STORE, StoreType& st) {
  for (const StoreRow& row : kStores) {
    if (sameField(STORE, row.text)) {
      st = row.type;
      return true;
    }
  }
  return false;
}

// Reverses the codes, but only to one spelling. Code 4 always reads back as "S+RS", code 5 as
// "S+PO", and code 0 as "SKIP", even for a "SCRA" booking.
std::string_view storeText(int code) {
  switch (code) {
    case 0: return "SKIP";
    case 1: return "STRU";
    case 2: return "REST";
    case 3: return "POST";
    case 4: return "S+RS";
    case 5: return "S+PO";
    case 11: return "CTRL";
    case 13: return "GLOB";
    case 50: return "EXCL";
    case 51: return "-AR-";
    default: return "????";
  }
}

bool decodeData(std::string_view DTYPE, DataType& dt) {
  for (const DataRow& row : kData) {
    if (sameField(DTYPE, row.text)) {
      dt = row.type;
      return true;
    }
  }
  return false;
}

bool findSystem(IntView IW, System& sys) {
  sys.NUMRAF = systemArray(IW, "NUMRAF");
  sys.KEYRAF = systemArray(IW, "KEYRAF");
  sys.IARRNM = systemArray(IW, "IARRNM");
  // All three are looked up even when one is missing. NUMRAF must hold the 20 words ARINIT books,
  // since words up to 11 are read by pointer and record-number code.
  return sys.NUMRAF.size() >= 20 && sys.KEYRAF.size() > 0 && sys.IARRNM.size() > 0;
}

// Record NUM occupies words KEYLEN*(NUM-1)+1 .. KEYLEN*NUM. With KEYLEN 10 and NUM 3 that is words
// 21..30. A KEYLEN below 10 is refused because callers index word 10. The product is formed in 64
// bits, so a huge NUM cannot wrap past the size check.
IntView keyRecord(IntView KEYRAF, int NUM, int KEYLEN) {
  if (NUM < 1 || KEYLEN < kKeyLen) return {};
  std::int64_t last = static_cast<std::int64_t>(KEYLEN) * NUM;
  if (last > KEYRAF.size()) return {};
  return KEYRAF.from(last - KEYLEN + 1, KEYLEN);
}

void countArray(IntView NUMRAF, const StoreType& st) {
  if (st.count1) NUMRAF(1) += 1;
  if (st.count2) NUMRAF(2) += 1;
  if (st.count3) NUMRAF(3) += 1;
}

}  // namespace arkey

namespace {

using arkey::DataType;
using arkey::StoreType;

// Decodes both type texts for ARINFO and ARUPDA; an unknown one is reported
// under ROUTINE and lowers IERR.
bool decodeTypes(std::string_view routine, std::string_view STORE, std::string_view DTYPE, int IWR,
                 int& IERR, StoreType& st, DataType& dt) {
  std::string header = "/ 2X \"*** ERROR IN " + std::string(routine) + " ***\"";
  std::string leave = " / 6X \"LEAVING " + std::string(routine) + "\" / / /";
  // The data type is checked first. When both texts are unknown, only the array-type message is
  // written and IERR drops by one.
  if (!arkey::decodeData(DTYPE, dt)) {
    FixedText<2> t(DTYPE);
    writeFmt(IWR, header);
    writeFmt(IWR, "6X \"UNKNOWN ARRAY-TYPE:\" A" + leave, {t.view()});
    IERR -= 1;
    return false;
  }
  if (!arkey::decodeStore(STORE, st)) {
    FixedText<4> t(STORE);
    writeFmt(IWR, header);
    writeFmt(IWR, "6X \"UNKNOWN STORE-INFO:\" A" + leave, {t.view()});
    IERR -= 1;
    return false;
  }
  return true;
}

// A key number beyond KEYRAF: reported, nothing written.
void noRecord(std::string_view routine, int NUM, IntView KEYRAF, int KEYLEN, int IWR, int& IERR) {
  // Counts whole records only; the KEYLEN guard keeps a zero key length from dividing by zero.
  std::int64_t records = KEYLEN > 0 ? KEYRAF.size() / KEYLEN : 0;
  writeFmt(IWR, "/ 2X \"*** ERROR IN " + std::string(routine) + " ***\"");
  writeFmt(IWR, R"(6X "ARRAY NUMBER" I6 " OUTSIDE THE KEY RECORDS, MAXIMUM" I6)",
           {NUM, static_cast<long long>(records)});
  IERR -= 1;
}

// The divisor is at least 1, so a zero NUMRAF(11) stores IPOS itself. With ARINIT's divisor of
// 100, IPOS 12345 is stored as 123 and the remainder is lost.
int pointerWord(int IPOS, IntView NUMRAF) { return IPOS / std::max(NUMRAF(11), 1); }

// The full record of a first booking; nothing of an earlier record survives.
void writeFull(IntView rec, const StoreType& st, const DataType& dt, int LEN, int W, IntView NUMRAF,
               int IPOS) {
  // The record is cleared first, so word 9, and for code 0 the counter words, end up 0. The
  // counter snapshots record NUMRAF words 1..3 as they stand after the caller counted this array.
  for (std::int64_t k = 1; k <= rec.size(); ++k) rec(k) = 0;
  rec(1) = dt.code;
  rec(2) = W;
  rec(3) = LEN;
  rec(4) = st.code;
  if (st.code != 0) {
    rec(5) = NUMRAF(1);
    rec(6) = NUMRAF(2);
    rec(7) = NUMRAF(3);
  }
  rec(8) = dt.real;
  if (!st.scratch) rec(10) = pointerWord(IPOS, NUMRAF);
}

}  // namespace

void ARINIT(IntView IW, std::span<const std::string_view> NAMES, int NAMLEN, int NARR, int NUMMOD,
            int IWR, int& IERR) {
  static constexpr std::string_view kSys[3] = {"NUMRAF", "KEYRAF", "IARRNM"};
  std::string buffer = " ";
  auto name = [&](int i) -> std::string_view {
    if (i < 1 || i > static_cast<int>(NAMES.size())) return {};
    std::string_view s = NAMES[static_cast<std::size_t>(i - 1)];
    return trimRight(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(NAMLEN))));
  };

  // A name length over 8 skips all set-up and ends at the common failure with IERR = -1.
  bool failed = NAMLEN > 8;
  if (!failed) {
    DMSANN(IW, NUMMOD, 0, 0);
    failed = DMSERS(IW) < 0;
  }
  if (!failed) {
    int mag = DMSINF(IW, 1);
    // The three system arrays need numbers beyond the NARR user arrays. Under explicit numbering
    // they take NARR+1 .. NARR+3.
    if (static_cast<std::int64_t>(mag) < static_cast<std::int64_t>(NARR) + 3) {
      writeFmt(IWR, R"(/ 2X "*** ERROR IN ARINIT ***")");
      writeFmt(IWR,
               R"(/ 6X "DMS initiated with too few array_numbers " / 6X "Required : " I8 / 6X "Available: " I8)",
               {static_cast<long long>(NARR) + 3, mag});
      IERR -= 1;
      // This is the only failure that lowers IERR by one instead of setting it to -1. The message
      // goes out only if IERR is now negative.
      if (IERR < 0) MSGPUT(IWR, -1, buffer, "Store");
      return;
    }
    std::int64_t nrec = static_cast<std::int64_t>(NARR) + 3;
    // Lengths are int, so 10*(NARR+3) must fit. For example, NARR 97 gives 100 records, a
    // 1000-word KEYRAF and a 200-word IARRNM.
    failed = nrec < 1 || arkey::kKeyLen * nrec > INT_MAX;
    const int lens[3] = {20, static_cast<int>(failed ? 0 : arkey::kKeyLen * nrec),
                         static_cast<int>(failed ? 0 : 2 * nrec)};
    if (!failed) {
      if (NUMMOD != 0) {
        for (int s = 0; s < 3; ++s) DMSDEF(IW, kSys[s], 0, lens[s], 1, 0);
      } else {
        // A predefined name not booked yet: length 0, 10 words per element.
        for (int i = 11; i <= NARR; ++i) {
          // Length 0 with 10 words per element is the pattern ARBOOK's explicit-mode test takes as
          // never booked, and ARGTIP/ARPOIN report it as not allocated.
          if (!name(i).empty()) DMSDEF(IW, name(i), i, 0, 10, 0);
        }
        for (int s = 0; s < 3; ++s) DMSDEF(IW, kSys[s], NARR + 1 + s, lens[s], 1, 0);
      }
      failed = DMSERS(IW) < 0;
    }
    int ptr[3] = {0, 0, 0};
    if (!failed) {
      for (int s = 0; s < 3; ++s) ptr[s] = DMSPTR(IW, kSys[s], 0);
      failed = DMSERS(IW) < 0;
    }
    arkey::System sys;
    if (!failed) failed = !arkey::findSystem(IW, sys);
    if (!failed) {
      for (IntView v : {sys.NUMRAF, sys.KEYRAF, sys.IARRNM}) {
        for (std::int64_t k = 1; k <= v.size(); ++k) v(k) = 0;
      }
      IntView NUMRAF = sys.NUMRAF;
      NUMRAF(7) = arkey::kKeyLen;
      NUMRAF(8) = static_cast<int>(nrec);
      NUMRAF(9) = NAMLEN;
      NUMRAF(10) = 100;
      NUMRAF(11) = 100;
      for (int s = 0; s < 3; ++s) {
        // Setting counter 1 to 1, 2, 3 before each record gives the system arrays distinct
        // snapshots. It leaves NUMRAF(1) at 3, which counts them as "-AR-" arrays.
        NUMRAF(1) = s + 1;
        ARINFO(sys.KEYRAF, DMSNUM(IW, kSys[s], 0), "-AR-", "IN", lens[s], 1, arkey::kKeyLen, NUMRAF,
               ptr[s], IWR, IERR);
      }
      auto enter = [&](std::string_view nm, int num) {
        // Numbers with no slot in IARRNM are skipped silently.
        if (num < 1 || 2 * static_cast<std::int64_t>(num) > sys.IARRNM.size()) return;
        int p1 = 0, p2 = 0;
        DMSPAK(IW, nm, 0, p1, p2);
        sys.IARRNM(2 * num - 1) = p1;
        sys.IARRNM(2 * num) = p2;
      };
      if (NUMMOD == 0) {
        for (int i = 11; i <= NARR; ++i) {
          if (!name(i).empty()) enter(name(i), i);
        }
      }
      for (int s = 0; s < 3; ++s) enter(kSys[s], DMSNUM(IW, kSys[s], 0));
      // Success returns here. Every other failure falls through and overwrites IERR with -1.
      if (DMSERS(IW) >= 0) return;
      failed = true;
    }
  }
  IERR = -1;
  buffer = "*** ERROR IN ARINIT ***";
  MSGPUT(IWR, -1, buffer, "Store");
}

void ARINFO(IntView KEYRAF, int NUM, std::string_view STORE, std::string_view DTYPE, int LEN, int W,
            int KEYLEN, IntView NUMRAF, int IPOS, int IWR, int& IERR) {
  StoreType st{};
  DataType dt{};
  // An unknown type is reported before the record is looked up, so the record is left as it was.
  if (!decodeTypes("ARINFO", STORE, DTYPE, IWR, IERR, st, dt)) return;
  IntView rec = arkey::keyRecord(KEYRAF, NUM, KEYLEN);
  if (rec.size() == 0) {
    noRecord("ARINFO", NUM, KEYRAF, KEYLEN, IWR, IERR);
    return;
  }
  writeFull(rec, st, dt, LEN, W, NUMRAF, IPOS);
}

void ARUPDA(IntView KEYRAF, int NUM, std::string_view STORE, std::string_view DTYPE, int LEN, int W,
            IntView NUMRAF, int KEYLEN, int IPOS, int IWR, int& IERR) {
  StoreType st{};
  DataType dt{};
  if (!decodeTypes("ARUPDA", STORE, DTYPE, IWR, IERR, st, dt)) return;
  IntView rec = arkey::keyRecord(KEYRAF, NUM, KEYLEN);
  if (rec.size() == 0) {
    noRecord("ARUPDA", NUM, KEYRAF, KEYLEN, IWR, IERR);
    return;
  }
  if (rec(1) == 0) {
    // A record cleared by the release of a scratch array: nothing in it is
    // worth keeping, so it is written as at a first booking.
    writeFull(rec, st, dt, LEN, W, NUMRAF, IPOS);
  } else if (st.code != 0) {
    // Words 1, 2, 4..8 keep their values. A counted array booked again therefore keeps its first
    // counter snapshot, and with it the record number ARKRAF derives.
    rec(3) = LEN;
    rec(10) = pointerWord(IPOS, NUMRAF);
  } else {
    // Rewritten as a scratch record: the counter snapshots of an earlier
    // counted booking no longer describe it (and would make its release
    // fail), nor does the pointer word of a "SCRA" array.
    rec(1) = dt.code;
    rec(2) = W;
    rec(3) = LEN;
    rec(4) = 0;
    rec(5) = rec(6) = rec(7) = 0;
    rec(8) = dt.real;
    rec(10) = st.scratch ? 0 : pointerWord(IPOS, NUMRAF);
  }
}

int ArKeyChk1(IntView KEYRAF, int NUM, std::string_view STORE, int KEYLEN, int /*IWR*/, int& IERR) {
  StoreType st{};
  if (!arkey::decodeStore(STORE, st)) {
    IERR -= 1;
    return 0;
  }
  IntView rec = arkey::keyRecord(KEYRAF, NUM, KEYLEN);
  // A number without a record counts as a different store type.
  if (rec.size() == 0) return -1;
  return rec(4) == st.code ? 0 : -1;
}

void ARKGT1(int NUM, IntView NUMRAF, IntView KEYRAF, int& K1, int& K2, int& K3, int& K4, int& K8) {
  K1 = K2 = K3 = K4 = K8 = 0;
  // A NUMRAF shorter than 7 words gives key length 0, which keyRecord refuses, so all outputs stay
  // 0.
  IntView rec = arkey::keyRecord(KEYRAF, NUM, NUMRAF.size() >= 7 ? NUMRAF(7) : 0);
  if (rec.size() == 0) return;
  K1 = rec(1);
  K2 = rec(2);
  K3 = rec(3);
  K4 = rec(4);
  K8 = rec(8);
}

void ARKGT2(int NUM, IntView NUMRAF, IntView KEYRAF, int& K5, int& K6, int& K7) {
  K5 = K6 = K7 = 0;
  IntView rec = arkey::keyRecord(KEYRAF, NUM, NUMRAF.size() >= 7 ? NUMRAF(7) : 0);
  if (rec.size() == 0) return;
  K5 = rec(5);
  K6 = rec(6);
  K7 = rec(7);
}

int ARKRAF(int NUM, int VERS, IntView NUMRAF, IntView KEYRAF) {
  if (NUMRAF.size() < 11) return 0;
  std::int64_t r4 = NUMRAF(4), r5 = NUMRAF(5), r6 = NUMRAF(6), r10 = NUMRAF(10);
  // ARINIT zeroes words 4..6, so without file bases every array gets record 0.
  if (r4 + r5 + r6 <= 0) return 0;
  IntView rec = arkey::keyRecord(KEYRAF, NUM, NUMRAF(7));
  if (rec.size() == 0) return 0;
  std::int64_t s = rec(4), k5 = rec(5), k6 = rec(6), k7 = rec(7);
  // Each version after the first is offset by r5+r6 records. For example, with r4 10, r5 20, r6
  // 30, r10 100, k7 4 and VERS 2, b is 50. A code-2 array then gets 4+10+20+100+50 = 184.
  std::int64_t b = (r5 + r6) * (static_cast<std::int64_t>(VERS) - 1);
  auto in = [s](std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), s) != codes.end();
  };
  std::int64_t r = 0;
  // A version of 0 or less uses only the k5-based formula, and only for codes 1, 4, 5, 11, 13, 50,
  // 51. Codes 2 and 3, like code 0, give 0.
  if (VERS <= 0) {
    if (in({1, 4, 5, 11, 13, 50, 51})) r = r10 + k5;
  } else if (in({1, 11, 13, 50, 51})) {
    r = r10 + k5;
  } else if (in({2, 4})) {
    r = k7 + r4 + r5 + r10 + b;
  } else if (in({3, 5})) {
    r = r4 + r10 + k6 + b;
  }
  return static_cast<int>(r);
}

}  // namespace kelvorn
