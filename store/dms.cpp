// The numbered-array core: set-up of the book-keeping in the bottom words of
// the work array, definition, allocation at the top, release with
// compaction, and the DMS and MCM message writers.
//
// All address and size arithmetic runs in 64 bits, so a length times words
// per element that would not fit the work array is refused as "no room"
// instead of wrapping into a bogus top.
#include "store/dms.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "store/loadrows.h"
#include "support/format.h"

namespace kelvorn {

namespace {

// The three book-keeping tables of an opened store.  MAG is header word 6;
// ADRTAB is found through header word 1, as every table entry is.
struct Core {
  IntView IW;
  std::int64_t mag;
  std::int64_t adrOff;
  explicit Core(IntView iw) : IW(iw), mag(iw(6)), adrOff(iw(1)) {}
  std::int32_t& len(std::int64_t k) const { return IW(k); }
  std::int32_t& wpe(std::int64_t k) const { return IW(mag + k); }
  std::int32_t& adr(std::int64_t k) const { return IW(adrOff + k); }
  bool userArray(int n) const { return n > 10 && n <= mag; }
};

// The error status is sticky and only ever goes down; it never wraps.
void lowerStatus(std::int32_t& status) {
  if (status > INT32_MIN) --status;
}

// An error of an MCM routine: message, store status and caller's counter.
void mcmFail(IntView IW, int code, std::int64_t a, std::int64_t b, std::int64_t c, int LABEL,
             int& IERR) {
  MCMERR(code, a, b, c, LABEL, IW(4));
  lowerStatus(IW(3));
  --IERR;
}

constexpr std::string_view kErrorHeader = R"~(/ / / " *** ERROR return from a  V E K  library routine")~";
constexpr std::string_view kWarningHeader = R"~(/ / / " *** WARNING from a  V E K  library routine")~";
constexpr std::string_view kTrailer = R"~(5X "Detected by a DMS-routine called with label" I6)~";

// One message body.  QUOTED, when given, is a text holding double quotes;
// it is passed as the first A value so the layout needs no escaping.
struct McmMessage {
  int code;
  int numbers;  // how many of A, B, C the layout edits
  const char* layout;
  const char* quoted;
};

enum class DmsArg { None, Name, Number };
struct DmsMessage {
  int code;
  DmsArg arg;
  const char* layout;
  const char* quoted;
};

constexpr DmsMessage kDmsMessages[] = {
    {11, DmsArg::Name, R"~(5X "Array name  " A "  is too long")~", nullptr},
    {12, DmsArg::Name, R"~(5X "Illegal character encountered in array name  " A)~", nullptr},
    {13, DmsArg::Number,
     R"~(5X A I10 " ) encountered" / 5X "during conversion from numbers to name - corrupt data?")~",
     "Illegal \"character number\" ( ="},
    {14, DmsArg::None, R"~(5X "Subroutine DMSANN is called out of order" / 5X A)~",
     "(or the DMS \"book-keeping-system\" is corrupt)"},
    {15, DmsArg::Number, R"~(5X A / 5X "storage space in work array by " I6 " words")~",
     "The DMS \"book-keeping-system\" exceeds available"},
    {16, DmsArg::None, R"~(5X "Implicit numbering is requested, but not specified")~", nullptr},
    {17, DmsArg::Number, R"~(5X "The array name already exists (for array no." I5 ")")~", nullptr},
    {18, DmsArg::Number, R"~(5X "Maximum number of data arrays ( =" I4 " ) has alreadybeen defined")~",
     nullptr},
    {19, DmsArg::None, R"~(5X "Explicit numbering is requested, but not specified")~", nullptr},
    {20, DmsArg::None, R"~(5X A)~", "The DMS \"book-keeping-system\" is corrupt"},
    {21, DmsArg::Number, R"~(5X "Illegal array number ( =" I5 " ) requested")~", nullptr},
    {22, DmsArg::Name,
     R"~(5X "Storage allocation/release attempted for a non-" / 5X "existing array (" A ")")~", nullptr},
    {23, DmsArg::Number, R"~(5X "Name requested for an illegal array number (=" I5 ")")~", nullptr},
    {24, DmsArg::Name, R"~(5X "Pointer requested for an undefined array (" A ")")~", nullptr},
    {25, DmsArg::Name, R"~(5X "Inconsistent (corrupt) DMS-info for array " A)~", nullptr},
    {26, DmsArg::Name,
     R"~(5X "Attempt to assign a secondary storage file to a non-" / 5X "existing array (" A ")")~",
     nullptr},
    {27, DmsArg::Name, R"~(5X "Attempt to transfer a non-existing array (" A ")" / 5X "to/from file")~",
     nullptr},
    {28, DmsArg::Name,
     R"~(5X "Attempt to retrieve an element from a non-existing" / 5X "array (" A ")")~", nullptr},
    {29, DmsArg::Name,
     R"~(5X "Attempt to introduce an element into a non-existing" / 5X "array (" A ")")~", nullptr},
    {51, DmsArg::Name, R"~(5X "Occured for array  " A)~", nullptr},
};

// MCM bodies; the numbers A, B, C fill the numeric fields in order.
constexpr McmMessage kMcmMessages[] = {
    {1, 1,
     R"~(5X "Primary storage requested for an array (no." I5 " )" / 5X "already occupying storage  -  old storage used")~",
     nullptr},
    {2, 1, R"~(5X "File unit no." I4 " is already defined")~", nullptr},
    {11, 1, R"~(5X "Illegal data array number ( =" I6 " ) specified")~", nullptr},
    {12, 2, R"~(5X "Illegal number of words per element ( =" I4 " )" / 5X "specified for array number" I5)~",
     nullptr},
    {13, 0, R"~(5X A)~", "The DMS \"book-keeping-system\" (MCM) is corrupt"},
    {14, 3, R"~(5X A I8 " words)" / 5X "exceeded (by" I7 " words) for array number" I5)~",
     "Available primary (\"core\") storage (of"},
    {15, 0, R"~(5X "Implicit data array specification is incorrect")~", nullptr},
    {16, 1, R"~(5X "Primary storage address requested for" / 5X "an array ( no." I5 " ) having no storage")~",
     nullptr},
    {17, 0, R"~(5X "Zero or negative file unit or file address specified")~", nullptr},
    {18, 1, R"~(5X "An undefined file unit ( =" I5 " ) is specified")~", nullptr},
    {19, 1, R"~(5X "Error during transfer of array number" I5)~", nullptr},
    {20, 0, R"~(5X "Incorrect control data (MCM) retrieved from file")~", nullptr},
    {21, 1, R"~(5X "Copying :  data array" I6 "  does not exist")~", nullptr},
    {22, 1, R"~(5X "Copying :  data array" I6 "  too small")~", nullptr},
    {23, 2, R"~(5X "Copying :  data array" I6 " and" I6 " of diff. type")~", nullptr},
    {24, 1, R"~(5X "Primary storage allocation attempted for" / 5X "an undefined array  (no." I5 " )")~",
     nullptr},
    {25, 1, R"~(5X "Primary storage address requested for" / 5X "an undefined array  (no." I5 " )")~",
     nullptr},
    {26, 1, R"~(5X "Negative dimension specified for array number" I5)~", nullptr},
    {27, 1, R"~(5X "Negative shrinking (i.e. expansion) attempted" / 5X "for array number" I5)~", nullptr},
    {28, 0, R"~(5X "Maximum number of files (5) already defined")~", nullptr},
    {29, 0, R"~(5X "Attempt to merge two existing files")~", nullptr},
    {30, 1,
     R"~(5X "Attempt to redefine an array ( no." I5 " ) for which" / 5X "primary storage is already reserved")~",
     nullptr},
    {31, 0, R"~(5X "Incorrect subroutine reference or corrupt  MCM")~", nullptr},
    {32, 1, R"~(5X "Illegal array version number ( =" I6 " ) specified")~", nullptr},
    {33, 1,
     R"~(5X "Attempt to transfer a non-existing data array ( no." I6 " )" / 5X "to secondary storage")~",
     nullptr},
    {34, 2,
     R"~(5X "Attempt to transfer a non-existing data record ( no." I6 " )" / 5X "into data array number" I6)~",
     nullptr},
};

// Index of word J of table I, 0 when it lies outside IW.
std::int64_t tableWord(IntView IW, int I, int J) {
  if (IW.size() < 1) return 0;
  std::int64_t a = static_cast<std::int64_t>(IW(1)) + I;
  if (a < 1 || a > IW.size()) return 0;
  std::int64_t k = static_cast<std::int64_t>(IW(a)) + J - 1;
  return (k >= 1 && k <= IW.size()) ? k : 0;
}

}  // namespace

void DMSOPN_32(IntView IW, int NWIWA, int NLA, int ISEC, int IWR, int& IERR) {
  // A store opened anew holds no load rows of an earlier one.
  loadRowsClose();
  const std::int64_t MAG = std::llabs(static_cast<long long>(NLA));
  const std::int64_t END = (ISEC != 0 ? 5 : 3) * MAG + 1;
  // NWIWA may not claim more words than the work array has.
  if (MAG <= 10 || NWIWA < END || NWIWA > IW.size()) {
    // Whatever the unallocated status word held, it reads negative now.
    if (std::min<std::int64_t>(NWIWA, IW.size()) >= 3) {
      if (IW(3) >= 0) IW(3) = 0;
      lowerStatus(IW(3));
    }
    --IERR;
    if (IWR > 0) {
      writeFmt(IWR,
               R"~(/ / / " *** ERROR RETURN - V E K LIBRARY ROUTINE DMSOPN_32 **" / 5X "ILLEGAL PARAMETER(S) : NWIWA, NLA  =" 2I8)~",
               {NWIWA, NLA});
    }
    return;
  }
  const IntView cleared = IW.from(1, NLA < 0 ? END : static_cast<std::int64_t>(NWIWA));
  workArrayMoved(IW, 1, END);
  workArrayHandOut(IW, 1, END);
  std::fill(cleared.span().begin(), cleared.span().end(), 0);

  const int mag = static_cast<int>(MAG);
  const int ntab = ISEC != 0 ? 5 : 3;
  IW(1) = 2 * mag;
  IW(2) = static_cast<int>(END - 1);
  IW(3) = 0;
  IW(4) = IWR;
  IW(5) = NLA < 0 ? 1 : 0;
  for (int k = 6; k <= 5 + ntab; ++k) {
    IW(k) = mag;                      // LENTAB(k)
    IW(mag + k) = 1;                  // WPETAB(k)
    IW(2 * mag + k) = (k - 6) * mag + 1;  // ADRTAB(k)
  }
  IW(2 * mag + 1) = static_cast<int>(END);  // next free word
  IW(2 * mag + 2) = NWIWA;                  // last word
  IW(2 * mag + 3) = static_cast<int>(END);  // high-water mark
}

int DMSGTE(IntView IW, int I, int J) {
  std::int64_t k = tableWord(IW, I, J);
  return k > 0 ? IW(k) : 0;
}

void DMSPTE(IntView IW, int I, int J, int V) {
  std::int64_t k = tableWord(IW, I, J);
  if (k > 0) IW(k) = V;
}

int DMSERS(IntView IW) { return IW(3); }

int DMSINF(IntView IW, int IKEY) {
  switch (IKEY) {
    case 1: return IW(6);
    case 2: return IW(4);
    case 3: return IW(5);
    case 4: return DMSGTE(IW, 8, 1);
    case 5: return DMSGTE(IW, 8, 2);
    case 6: return DMSGTE(IW, 8, 3);
    case 7:
    case 8:
    case 9: return DMSGTE(IW, 8, 5) > 0 ? DMSGTE(IW, 5, IKEY - 6) : 0;
    default: return 0;
  }
}

void DMSSET(IntView IW, int IVAL, int IKEY) {
  switch (IKEY) {
    case 1: IW(3) = IVAL; break;
    case 2: IW(4) = IVAL; break;
    case 3: IW(5) = IVAL; break;
    case 4: DMSPTE(IW, 8, 3, IVAL); break;
    case 5:
      if (DMSGTE(IW, 8, 5) > 0) DMSPTE(IW, 5, 2, IVAL);
      break;
    default: break;
  }
}

void DMSRST(IntView IW, int IVAL) { DMSSET(IW, IVAL, 1); }

void MCMDEF(IntView IW, int N, int LEN, int W, int LABEL, int& IERR) {
  Core c(IW);
  if (!c.userArray(N)) return mcmFail(IW, 11, N, 0, 0, LABEL, IERR);
  if (W < 1 || W > 10) return mcmFail(IW, 12, W, N, 0, LABEL, IERR);
  if (LEN < 0) return mcmFail(IW, 26, N, 0, 0, LABEL, IERR);
  if (c.adr(N) > 0) return mcmFail(IW, 30, N, 0, 0, LABEL, IERR);
  c.len(N) = LEN;
  c.wpe(N) = W;
}

void MCMALL(IntView IW, int N, int& IPOS, int LABEL, int& IERR) {
  Core c(IW);
  if (!c.userArray(N)) return mcmFail(IW, 11, N, 0, 0, LABEL, IERR);
  const std::int64_t L = c.len(N), W = c.wpe(N), A = c.adr(N);
  const std::int64_t F = c.adr(1);
  if (L < 0 || W < 0 || A < 0 || F < 1) return mcmFail(IW, 13, 0, 0, 0, LABEL, IERR);
  if (W == 0) return mcmFail(IW, 24, N, 0, 0, LABEL, IERR);
  if (A > 0) {
    MCMERR(1, N, 0, 0, LABEL, IW(4));
    IPOS = static_cast<int>((A - 1) / W + 1);
    return;
  }
  const std::int64_t S = W * ((F - 1 + W - 1) / W) + 1;
  const std::int64_t T = S + W * L + (L == 0 ? 1 : 0);
  // The top must stay a 32-bit word index, so the last usable word is at
  // most INT32_MAX - 1 even when the work array is larger.
  const std::int64_t NWIWA = c.adr(2);
  const std::int64_t last = std::min<std::int64_t>(NWIWA, INT32_MAX - 1);
  if (T - 1 > last) return mcmFail(IW, 14, NWIWA, T - 1 - last, N, LABEL, IERR);
  workArrayHandOut(IW, S, T - 1);
  c.adr(N) = static_cast<std::int32_t>(S);
  c.adr(1) = static_cast<std::int32_t>(T);
  c.adr(3) = static_cast<std::int32_t>(std::max<std::int64_t>(c.adr(3), T - 1));
  IPOS = static_cast<int>((S - 1) / W + 1);
}

void MCMREL(IntView IW, int N, int LABEL, int& IERR) {
  Core c(IW);
  const std::int32_t L = c.userArray(N) ? c.len(N) : 0;
  if (c.userArray(N) && c.adr(N) > 0)
    loadRowsForget(IW, c.adr(N), c.adr(N) + static_cast<std::int64_t>(c.wpe(N)) * L - 1);
  int err = 0;
  MCMSHR(IW, N, 0, LABEL, err);
  IERR += err;
  if (err == 0) {
    c.len(N) = L;
    c.adr(N) = 0;
  }
}

namespace {

// A hold on the moves of the store in IW (MCMHLD): the arrays each release
// slides down, with where they stood when the hold began, and the gaps the
// releases clear.
struct Hold {
  const std::int32_t* base = nullptr;
  std::vector<std::pair<std::int32_t, std::int64_t>> moved;  // array, first address
  std::vector<std::pair<std::int64_t, std::int64_t>> gaps;   // first word, words
};
Hold& hold() {
  static Hold& h = *new Hold;
  return h;
}
bool held(IntView IW) { return hold().base != nullptr && hold().base == IW.data(); }

// Array M slides from A to V: at once, or, under a hold, in the book only.
void slide(IntView IW, std::int64_t M, std::int64_t A, std::int64_t V, std::int64_t words) {
  if (held(IW)) {
    Hold& h = hold();
    const bool known = std::any_of(h.moved.begin(), h.moved.end(), [&](const auto& m) { return m.first == M; });
    if (!known) h.moved.emplace_back(static_cast<std::int32_t>(M), A);
    return;
  }
  workArrayMoved(IW, V, V + words - 1);
  loadRowsForget(IW, A, A + words - 1);
  loadRowsForget(IW, V, V + words - 1);
  // Source and target overlap when the gap is shorter than the array.
  std::memmove(IW.from(V, words).data(), IW.from(A, words).data(),
               static_cast<std::size_t>(words) * sizeof(std::int32_t));
}

// Clears the N words from T: at once, or after the moves of a hold.
void clearGap(IntView IW, std::int64_t T, std::int64_t n) {
  if (held(IW)) {
    hold().gaps.emplace_back(T, n);
    return;
  }
  const IntView gap = IW.from(T, n);
  std::fill(gap.span().begin(), gap.span().end(), 0);
}

}  // namespace

void MCMHLD(IntView IW, bool ON) {
  Hold& h = hold();
  if (ON) {
    h = Hold{};
    h.base = IW.data();
    return;
  }
  if (!held(IW)) return;
  Core c(IW);
  // Every array moves once, from where it stood to where the releases put
  // it, lowest first: arrays only slide down and keep their order, so no
  // target reaches a source not yet moved.
  std::vector<std::pair<std::int64_t, std::int64_t>> moves;  // target, then the array
  for (const auto& [M, A] : h.moved) {
    const std::int64_t V = c.adr(M);
    if (V > 0 && V != A) moves.emplace_back(V, M);
  }
  std::sort(moves.begin(), moves.end());
  const std::vector<std::pair<std::int32_t, std::int64_t>> first = h.moved;
  const std::vector<std::pair<std::int64_t, std::int64_t>> gaps = h.gaps;
  h = Hold{};
  for (const auto& [V, M] : moves) {
    std::int64_t A = 0;
    for (const auto& m : first)
      if (m.first == M) A = m.second;
    slide(IW, M, A, V, c.wpe(M) * static_cast<std::int64_t>(c.len(M)));
  }
  for (const auto& [T, n] : gaps) clearGap(IW, T, n);
}

void MCMSHR(IntView IW, int N, int NEWLEN, int LABEL, int& IERR) {
  Core c(IW);
  if (!c.userArray(N)) return mcmFail(IW, 11, N, 0, 0, LABEL, IERR);
  if (NEWLEN < 0) return mcmFail(IW, 26, N, 0, 0, LABEL, IERR);
  if (NEWLEN > c.len(N)) return mcmFail(IW, 27, N, 0, 0, LABEL, IERR);
  if (NEWLEN == c.len(N)) return;
  if (c.adr(N) <= 0) {
    c.len(N) = NEWLEN;
    return;
  }
  const std::int64_t W = c.wpe(N);
  if (W <= 0) return mcmFail(IW, 13, 0, 0, 0, LABEL, IERR);

  const std::int64_t F = c.adr(1);
  std::int64_t T = c.adr(N) + W * NEWLEN;
  std::int64_t K = c.mag;
  while (K > 10 && c.wpe(K) <= 0) --K;
  if (K <= 10) return mcmFail(IW, 13, 0, 0, 0, LABEL, IERR);

  bool inPlace = false;
  workArrayMoved(IW, 1, 0);  // what the array held is free now, not fresh
  for (;;) {
    // The array standing lowest above the first free word moves next.
    std::int64_t M = 0, A = 0;
    for (std::int64_t k = 11; k <= K; ++k) {
      std::int64_t a = c.adr(k);
      if (a > T && (M == 0 || a < A)) {
        M = k;
        A = a;
      }
    }
    if (M == 0) break;
    const std::int64_t U = c.wpe(M);
    if (U <= 0) return mcmFail(IW, 13, 0, 0, 0, LABEL, IERR);
    const std::int64_t V = U * ((T - 1 + U - 1) / U) + 1;
    if (V == A) {
      inPlace = true;
      break;
    }
    const std::int64_t words = U * static_cast<std::int64_t>(c.len(M));
    if (V > A || words < 0 || A + words - 1 > IW.size()) {
      return mcmFail(IW, 13, 0, 0, 0, LABEL, IERR);
    }
    c.adr(M) = static_cast<std::int32_t>(V);
    slide(IW, M, A, V, words);
    T = V + words;
  }
  if (!inPlace) {
    if (IW(5) == 0 && T < F) clearGap(IW, T, F - T);
    c.adr(1) = static_cast<std::int32_t>(T);
  }
  c.len(N) = NEWLEN;
}

void DMSERR(int CODE, std::string_view NAME, int NUM1, int NUM2, int LABEL, int IUNIT,
            std::int32_t& ISTAT) {
  (void)NUM2;  // no message of this store carries a second number
  if (CODE < 50) lowerStatus(ISTAT);
  if (IUNIT < 1) return;
  if (CODE >= 11 && CODE <= 49) writeFmt(IUNIT, kErrorHeader);
  if (CODE >= 16 && CODE <= 21) {
    writeFmt(IUNIT, R"~(5X "Array  " A "  cannot be defined/redefined")~", {NAME});
  }
  for (const DmsMessage& m : kDmsMessages) {
    if (m.code != CODE) continue;
    FmtArg args[2] = {0, 0};
    int n = 0;
    if (m.quoted != nullptr) args[n++] = m.quoted;
    if (m.arg == DmsArg::Name) args[n++] = NAME;
    if (m.arg == DmsArg::Number) args[n++] = NUM1;
    writeFmt(IUNIT, m.layout, std::span<const FmtArg>(args, static_cast<std::size_t>(n)));
  }
  if (CODE != 14 && CODE != 28 && CODE != 51) writeFmt(IUNIT, kTrailer, {LABEL});
}

void MCMERR(int CODE, std::int64_t A, std::int64_t B, std::int64_t C, int LABEL, int IUNIT) {
  if (IUNIT < 1) return;
  writeFmt(IUNIT, CODE < 11 ? kWarningHeader : kErrorHeader);
  for (const McmMessage& m : kMcmMessages) {
    if (m.code != CODE) continue;
    FmtArg args[4] = {0, 0, 0, 0};
    int n = 0;
    if (m.quoted != nullptr) args[n++] = m.quoted;
    const long long numbers[3] = {A, B, C};
    for (int k = 0; k < m.numbers; ++k) args[n++] = numbers[k];
    writeFmt(IUNIT, m.layout, std::span<const FmtArg>(args, static_cast<std::size_t>(n)));
  }
  if (LABEL != 0) writeFmt(IUNIT, kTrailer, {LABEL});
}

}  // namespace kelvorn
