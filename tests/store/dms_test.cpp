// The numbered-array core: set-up words, alignment and element pointers,
// the store that is too small by one word, compaction on release, the MCM
// and DMS messages and the sticky error status.
#include "store/dms.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "support/platform.h"
#include "support/workarray.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Unit number that every store here writes its messages to unless a test passes another;
// captureUnit reads back what lands on it.
constexpr int kLog = 17;
// Every work array is filled with this before opening, so a word that still holds it afterwards
// was never written by the routine under test.
constexpr std::int32_t kDirt = 0x5A5A5A5A;  // what unallocated memory holds here

// Header that opens each ERROR message: three empty CR LF lines, then the title line. Message
// bodies in the cases below are appended to it.
const std::string kError = "\r\n\r\n\r\n *** ERROR return from a  V E K  library routine\r\n";
const std::string kWarning = "\r\n\r\n\r\n *** WARNING from a  V E K  library routine\r\n";

// A work array full of dirt with a store opened in it.
struct Store {
  // wa owns the words; IW and RW are integer and real views of the same storage, so real pointer p
  // covers IW(2p-1) and IW(2p), as the alignment test checks with pointer 306 over words 611 and
  // 612.
  WorkArray wa;
  IntView IW;
  RealView RW;
  // Receives the status of the open and of every later call made through this store, so a test can
  // see how many failures lowered it.
  int ierr = 0;
  // Fills all NWIWA words with kDirt before DMSOPN_32, so tests can tell the words the open writes
  // from those it leaves alone. A negative NLA opens in dirty mode and a positive one in clean
  // mode.
  Store(int nwiwa, int nla, int isec = 0, int unit = kLog) {
    EXPECT_TRUE(wa.allocate(nwiwa));
    IW = wa.IW();
    RW = wa.RW();
    std::fill(IW.data(), IW.data() + IW.size(), kDirt);
    DMSOPN_32(IW, nwiwa, nla, isec, unit, ierr);
  }
  // Table 8 entry n is the first word of array n, or 0 without storage. Entries 1 and 3 of the
  // same table hold the first free word and the high-water mark.
  int adr(int n) const { return DMSGTE(IW, 8, n); }
  int top() const { return adr(1); }
  int hwm() const { return adr(3); }
  // Defines array N and gives it storage; returns its element pointer.
  int book(int n, int w, int len) {
    // MCMALL returns the element pointer here. For two-word elements it counts in RW units, so it
    // is about half the start word.
    int ipos = 0;
    // Both calls report into the shared ierr, so a failing definition also shows up in the status
    // the caller checks afterwards.
    MCMDEF(IW, n, len, w, 0, ierr);
    MCMALL(IW, n, ipos, 0, ierr);
    return ipos;
  }
  std::vector<std::int32_t> words(int n) const {
    // Table 7 holds words per element and table 6 the length, so the array spans w*len integer
    // words from its start.
    const int w = DMSGTE(IW, 7, n), len = DMSGTE(IW, 6, n);
    const std::int32_t* p = &IW(adr(n));
    // The product is formed in ptrdiff_t rather than int, so a large w*len cannot overflow before
    // the copy.
    return std::vector<std::int32_t>(p, p + static_cast<std::ptrdiff_t>(w) * len);
  }
};

// One expected word: IW(index) must equal want after the open.
struct WordCase {
  int index;
  int want;
};

// With 203 numbers the book-keeping ends at IW(2) = 609 = 3*203, and the first free word, table 8
// entry 1 at IW(406+1), is 610. With secondary tables there are five tables of 20 words, so IW(2)
// = 100 and the top is 101.
TEST(DmsOpen, SetUpWordsForEachMode) {
  struct Case {
    int nla, isec;
    std::vector<WordCase> words;  // IW(index) = want
  };
  const int nwiwa = 5000;
  const Case cases[] = {
      // 203 numbers, dirty: the driver's call.
      {-203, 0, {{1, 406}, {2, 609}, {3, 0}, {4, kLog}, {5, 1}, {6, 203}, {7, 203}, {8, 203},
                 {9, 0}, {10, 0}, {203 + 6, 1}, {203 + 7, 1}, {203 + 8, 1}, {203 + 9, 0},
                 {406 + 1, 610}, {406 + 2, nwiwa}, {406 + 3, 610}, {406 + 4, 0}, {406 + 5, 0},
                 {406 + 6, 1}, {406 + 7, 204}, {406 + 8, 407}, {406 + 9, 0}, {610, 0}}},
      // Clean mode only differs in the dirty flag (and the zeroed rest).
      {203, 0, {{1, 406}, {2, 609}, {5, 0}, {406 + 1, 610}, {406 + 3, 610}}},
      // Secondary tables: five tables of 20 words.
      {-20, 1, {{1, 40}, {2, 100}, {9, 20}, {10, 20}, {20 + 9, 1}, {20 + 10, 1}, {40 + 1, 101},
                {40 + 3, 101}, {40 + 9, 61}, {40 + 10, 81}}},
  };
  for (const Case& c : cases) {
    // Opened on the default log unit, so IW(4) must come out as kLog.
    Store s(nwiwa, c.nla, c.isec);
    EXPECT_EQ(s.ierr, 0);
    for (const WordCase& w : c.words) EXPECT_EQ(s.IW(w.index), w.want) << c.nla << " IW(" << w.index << ")";
    // Dirty mode leaves the words above the book-keeping as they were.
    const int end = s.IW(2) + 1;
    // Only clean mode zeroes the words above the book-keeping. Dirty mode leaves kDirt there.
    EXPECT_EQ(s.IW(end + 1), c.nla < 0 ? kDirt : 0) << c.nla;
    EXPECT_EQ(s.IW(nwiwa), c.nla < 0 ? kDirt : 0) << c.nla;
  }
}

// The open needs at least 11 numbers and one free word past 3*|NLA| (five times with secondary
// tables). With NLA = -11 that is 34 words, or 56 with isec, so 33 and 55 are refused.
TEST(DmsOpen, RefusesTooFewNumbersOrTooSmallAnArrayAndLeavesTheStatusNegative) {
  struct Case {
    int nwiwa, nla, isec;
    std::int32_t oldStatus;  // whatever the word held before
    bool ok;
  };
  const Case cases[] = {
      {1000, 10, 0, kDirt, false},   {1000, -10, 0, 0, false},     {33, -11, 0, 7, false},
      {34, -11, 0, kDirt, true},     {55, -11, 1, kDirt, false},   {56, -11, 1, kDirt, true},
      {1000, -11, 0, -4, true},      {100, INT_MIN, 0, 0, false},  {100, 11, 0, INT_MIN, true},
      {100, 1000, 0, INT_MIN, false}, {100, -1000, 0, -5, false},
  };
  for (const Case& c : cases) {
    WorkArray wa;
    ASSERT_TRUE(wa.allocate(c.nwiwa));
    IntView IW = wa.IW();
    std::fill(IW.data(), IW.data() + IW.size(), kDirt);
    // Preset a status word, so the test can show that success resets it and failure only lowers
    // it.
    IW(3) = c.oldStatus;
    int ierr = -2;
    DMSOPN_32(IW, c.nwiwa, c.nla, c.isec, 0, ierr);
    // A refusal lowers ierr by one, from -2 to -3. Success leaves ierr as it was instead of
    // resetting it.
    EXPECT_EQ(ierr, c.ok ? -2 : -3) << c.nwiwa << " " << c.nla;
    if (c.ok) {
      // Success writes 0 to the status word whatever it held before, even INT_MIN.
      EXPECT_EQ(IW(3), 0);
      // The first free word is one past the book-keeping: 3*11+1 = 34, or 5*11+1 = 56 with
      // secondary tables.
      EXPECT_EQ(DMSGTE(IW, 8, 1), c.isec ? 56 : 34) << c.nwiwa;
    } else {
      EXPECT_LT(IW(3), 0) << c.nwiwa << " " << c.nla;
      // After a refusal the status word is negative and no higher than both 0 and its old value.
      EXPECT_LE(IW(3), std::min(c.oldStatus, 0)) << c.nwiwa << " " << c.nla;
    }
  }
}

TEST(DmsOpen, ClaimingMoreWordsThanTheArrayHasFails) {
  WorkArray wa;
  ASSERT_TRUE(wa.allocate(100));
  int ierr = 0;
  // NWIWA claims 101 words while only 100 exist. This is refused with ierr set to -1 and the
  // status word made negative.
  DMSOPN_32(wa.IW(), 101, -11, 0, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_LT(wa.IW()(3), 0);
}

TEST(DmsOpen, FailureMessage) {
  WorkArray wa;
  ASSERT_TRUE(wa.allocate(40));
  int ierr = 0;
  // This refusal comes from the open itself and prints its own header line, not kError, followed
  // by the parameters NWIWA and NLA it was given.
  std::string out = captureUnit(kLog, [&] { DMSOPN_32(wa.IW(), 34, -10, 0, kLog, ierr); });
  EXPECT_EQ(out, lines({"", "", "", " *** ERROR RETURN - V E K LIBRARY ROUTINE DMSOPN_32 **",
                        "     ILLEGAL PARAMETER(S) : NWIWA, NLA  =      34     -10"}));
}

// Elements of w words start where (start-1) is a multiple of w, so two-word arrays start on odd
// words and their pointer is (start+1)/2. For example top 610 is even, so the array starts at 611
// after a gap and gets pointer 306. An array of length 0 still takes one word.
TEST(McmAll, AlignmentAndElementPointers) {
  struct Case {
    int w, len;
    int start, pointer, top;
  };
  // The top starts at 610, an even word.
  const Case cases[] = {
      {1, 1, 610, 610, 611},  // one-word elements start at the even top
      {2, 3, 611, 306, 617},  // two-word elements start at an odd word
      {1, 0, 617, 617, 618},  // length 0 still takes one word
      {2, 0, 619, 310, 620},  // ... after the alignment gap
      {2, 1, 621, 311, 623},
      {1, 2, 623, 623, 625},
      {2, 2, 625, 313, 629},  // an odd top needs no gap
  };
  Store s(5000, -203);
  // Caller arrays are numbered from 11 upward, one new number per case, so each case allocates
  // above the previous one.
  int n = 11;
  for (const Case& c : cases) {
    const int p = s.book(n, c.w, c.len);
    EXPECT_EQ(s.adr(n), c.start) << n;
    EXPECT_EQ(p, c.pointer) << n;
    EXPECT_EQ(s.top(), c.top) << n;
    // While the store only grows, the high-water mark is always the last word in use, one below
    // the top.
    EXPECT_EQ(s.hwm(), c.top - 1) << n;
    ++n;
  }
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.IW(3), 0);
  // Pointer 306 is a double over words 611 and 612.
  s.RW(306) = -1.25e-300;
  double d;
  // The double is read back through the integer view with memcpy, which proves the real and
  // integer views share the same bytes.
  std::memcpy(&d, &s.IW(611), sizeof d);
  EXPECT_EQ(d, -1.25e-300);
}

// NLA = -11 leaves END = 34 and, in 34 words, one free word.  MAG = 11 has a
// single caller number, so the word that does not fit is shown twice: as a
// second word of array 11, and as a second array in a store of MAG = 12.
TEST(McmAll, TinyStoreHoldsOneWordAndRefusesTheNextByOne) {
  struct Case {
    int nwiwa, nla;
    int secondNum, secondLen;  // the allocation that does not fit
  };
  const Case cases[] = {{34, -11, 11, 2}, {37, -12, 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nla);
    Store s(c.nwiwa, c.nla);
    ASSERT_EQ(s.ierr, 0);
    // The only free word is the last one, so the top equals NWIWA.
    EXPECT_EQ(s.top(), c.nwiwa);
    EXPECT_EQ(s.book(11, 1, 1), c.nwiwa);
    EXPECT_EQ(s.top(), c.nwiwa + 1);
    EXPECT_EQ(s.hwm(), c.nwiwa);
    // In the MAG = 11 case, array 11 is released first so the two-word request reuses number 11 at
    // the same top and is again short by one word.
    if (c.secondNum == 11) MCMREL(s.IW, 11, 0, s.ierr);
    const int top = s.top();
    EXPECT_EQ(s.ierr, 0);
    // Preset a sentinel, so the test can show that a failed allocation leaves the caller's pointer
    // untouched.
    int ipos = -7;
    MCMDEF(s.IW, c.secondNum, c.secondLen, 1, 0, s.ierr);
    std::string out = captureUnit(kLog, [&] { MCMALL(s.IW, c.secondNum, ipos, 0, s.ierr); });
    EXPECT_EQ(out, kError + lines({"     Available primary (\"core\") storage (of      " +
                                       std::to_string(c.nwiwa) + " words)",
                                   "     exceeded (by      1 words) for array number   " +
                                       std::to_string(c.secondNum)}));
    // The failure sets ierr and the status word to -1. No table entry, top or high-water mark
    // changes, as the checks below show.
    EXPECT_EQ(s.ierr, -1);
    EXPECT_EQ(s.IW(3), -1);
    EXPECT_EQ(s.adr(c.secondNum), 0);
    EXPECT_EQ(s.top(), top);
    EXPECT_EQ(s.hwm(), c.nwiwa);
    EXPECT_EQ(ipos, -7);
  }
}

TEST(McmAll, SizesBeyond32BitsDoNotFit) {
  struct Case {
    int len, w;
  };
  // 1.1e9 two-word elements wrap 32 bits; INT_MAX elements of 10 words too.
  const Case cases[] = {{1100000000, 2}, {INT_MAX, 10}, {INT_MAX, 1}};
  for (const Case& c : cases) {
    // Unit 0 keeps the error message off the log, as the unit-below-one test shows.
    Store s(1000, -20, 0, 0);
    int ipos = 0;
    MCMDEF(s.IW, 11, c.len, c.w, 0, s.ierr);
    EXPECT_EQ(s.ierr, 0);
    MCMALL(s.IW, 11, ipos, 0, s.ierr);
    EXPECT_EQ(s.ierr, -1) << c.len;
    EXPECT_EQ(s.adr(11), 0) << c.len;
    // The top stays at 61 = 3*20+1, the first word past the book-keeping for 20 numbers.
    EXPECT_EQ(s.top(), 61) << c.len;
  }
}

TEST(McmAll, SecondAllocationWarnsAndKeepsTheStorage) {
  Store s(1000, -20);
  // Two-word elements start at odd top 61 with no gap, so four elements reach word 68 and the top
  // becomes 69.
  const int p = s.book(11, 2, 4);
  int ipos = 0;
  std::string out = captureUnit(kLog, [&] { MCMALL(s.IW, 11, ipos, 0, s.ierr); });
  EXPECT_EQ(out, kWarning + lines({"     Primary storage requested for an array (no.   11 )",
                                   "     already occupying storage  -  old storage used"}));
  // A second MCMALL on an array that already has storage only warns. It returns the old pointer
  // and lowers neither ierr nor the status word.
  EXPECT_EQ(ipos, p);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.IW(3), 0);
  EXPECT_EQ(s.top(), 69);
}

// Release scenarios, MAG = 20: the first free word is 61.
struct ReleaseCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* what;
  bool clean;
  // Each entry is booked with MCMDEF and MCMALL in order, so the layout and any alignment gaps
  // follow the allocation rules above.
  std::vector<std::pair<int, int>> arrays;  // (W, LEN) booked as 11, 12, ...
  std::vector<int> release;                 // array numbers released in turn
  std::vector<int> wantAdr;                 // ADRTAB(11...) afterwards
  int wantTop;
};

// Releasing an array moves each array above it down as far as its alignment allows. The vacated
// start gets 0 and the top drops. For example, in the case below two others, 12 moves from 65 to
// 61, 13 from 69 to 65, and 14, needing an odd word, from 71 to 67, so the top falls from 73 to
// 69.
TEST(McmRel, CompactionMovesTheArraysAboveWithTheirContents) {
  const ReleaseCase cases[] = {
      {"top array: the top falls to its start", false, {{1, 3}, {2, 2}}, {12}, {61, 0}, 65},
      {"length 0 keeps its word", false, {{1, 2}, {1, 0}, {2, 1}}, {12}, {61, 0, 65}, 67},
      {"twice does nothing more", false, {{1, 2}, {2, 2}}, {11, 11}, {0, 61}, 65},
      {"below two others: both move, each aligned", false,
       {{1, 3}, {2, 2}, {1, 1}, {2, 1}}, {11}, {0, 61, 65, 67}, 69},
      {"clean mode: the same moves", true, {{1, 3}, {2, 2}, {1, 1}, {2, 1}}, {11}, {0, 61, 65, 67}, 69},
      {"one word at an even word below a two-word array: nothing moves", false,
       {{1, 1}, {1, 1}, {2, 1}}, {12}, {61, 0, 63}, 65},
      {"a length-0 array above moves and takes no word", false,
       {{1, 2}, {2, 1}, {1, 0}, {1, 1}}, {11}, {0, 61, 63, 63}, 64},
      {"two releases in a row", false, {{2, 1}, {1, 3}, {2, 2}, {1, 1}}, {11, 12},
       {0, 0, 61, 65}, 66},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store s(1000, c.clean ? 20 : -20);
    std::vector<std::vector<std::int32_t>> before;
    int n = 11;
    for (auto [w, len] : c.arrays) {
      const int p = s.book(n, w, len);
      // Distinct contents; doubles with a NaN payload, -0 and a denormal.
      for (int k = 0; k < len; ++k) {
        if (w == 2) {
          const double v[] = {std::bit_cast<double>(0x7FF4000000000001ULL), -0.0,
                              std::numeric_limits<double>::denorm_min(), 3.5e300};
          // The factor n only changes elements from the fifth on; the cases here have at most two.
          s.RW(p + k) = v[k % 4] * (k < 4 ? 1 : n);
        } else {
          s.IW(p + k) = n * 1000 + k;
        }
      }
      before.push_back(s.words(n));
      ++n;
    }
    // Saved before the releases to show that release never lowers the high-water mark.
    const int hwm = s.hwm();
    const int oldTop = s.top();
    for (int r : c.release) {
      // Length and words per element are read before each release and must survive it. Only the
      // storage goes.
      const int len = DMSGTE(s.IW, 6, r), w = DMSGTE(s.IW, 7, r);
      MCMREL(s.IW, r, 0, s.ierr);
      EXPECT_EQ(DMSGTE(s.IW, 6, r), len) << "the definition stays";
      EXPECT_EQ(DMSGTE(s.IW, 7, r), w);
    }
    EXPECT_EQ(s.ierr, 0);
    EXPECT_EQ(s.IW(3), 0);
    for (std::size_t i = 0; i < c.wantAdr.size(); ++i) {
      const int num = 11 + static_cast<int>(i);
      EXPECT_EQ(s.adr(num), c.wantAdr[i]) << num;
      if (s.adr(num) > 0) {
        EXPECT_EQ(s.words(num), before[i]) << num;
      }
      if (s.adr(num) > 0) {
        // Every array still stored keeps its alignment: (start-1) divisible by w, that is an odd
        // start for two-word elements.
        EXPECT_EQ((s.adr(num) - 1) % DMSGTE(s.IW, 7, num), 0) << num;
      }
    }
    EXPECT_EQ(s.top(), c.wantTop);
    EXPECT_EQ(s.hwm(), hwm) << "the high-water mark stays";
    // In clean mode the words between the new top and the old one are zeroed.
    if (c.clean) {
      for (int k = c.wantTop; k < oldTop; ++k) EXPECT_EQ(s.IW(k), 0) << k;
    }
  }
}

// Releases under a hold end where the same releases one by one end: the
// book, the top and the contents of every array left, and in clean mode
// the cleared words behind the new top.
TEST(McmHld, HeldReleasesEndWhereReleasesInTurnEnd) {
  // Each case is booked identically in two stores. One releases in turn; the other releases
  // between MCMHLD(true) and MCMHLD(false).
  struct HeldCase {
    const char* what;
    bool clean;
    std::vector<std::pair<int, int>> arrays;  // (W, LEN) booked as 11, 12, ...
    std::vector<int> release;
  };
  const HeldCase cases[] = {
      {"from the top down, arrays above", false, {{1, 3}, {2, 2}, {1, 5}, {2, 3}, {1, 1}}, {13, 12, 11}},
      {"from the bottom up", false, {{1, 3}, {2, 2}, {1, 5}, {2, 3}, {1, 1}}, {11, 12, 13}},
      {"every other one, clean mode", true, {{2, 1}, {1, 3}, {2, 2}, {1, 4}, {2, 2}}, {11, 13, 15}},
      {"length-0 arrays between", false, {{1, 2}, {1, 0}, {2, 1}, {1, 0}, {2, 2}}, {11, 13}},
      {"the array just moved is released too", false, {{1, 3}, {2, 2}, {1, 2}, {2, 1}}, {11, 12}},
      {"one array, nothing above", false, {{1, 3}, {2, 2}}, {12}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store inTurn(1000, c.clean ? 20 : -20), held(1000, c.clean ? 20 : -20);
    for (Store* s : {&inTurn, &held}) {
      int n = 11;
      for (auto [w, len] : c.arrays) {
        const int p = s->book(n, w, len);
        // w*(p-1)+1 is the first integer word of pointer p for either element size, for example
        // 2p-1 for two-word elements. So every word of the array gets a distinct value.
        for (int k = 0; k < w * len; ++k) s->IW(w * (p - 1) + 1 + k) = n * 1000 + k;
        ++n;
      }
    }
    const int oldTop = inTurn.top();
    // Reference result: each MCMREL compacts at once.
    for (int r : c.release) MCMREL(inTurn.IW, r, 0, inTurn.ierr);
    MCMHLD(held.IW, true);
    for (int r : c.release) MCMREL(held.IW, r, 0, held.ierr);
    // Ending the hold must leave the same book, top, contents and cleared words as the releases
    // made one by one.
    MCMHLD(held.IW, false);
    EXPECT_EQ(held.ierr, inTurn.ierr);
    EXPECT_EQ(held.top(), inTurn.top());
    EXPECT_EQ(held.hwm(), inTurn.hwm());
    for (int n = 11; n < 11 + static_cast<int>(c.arrays.size()); ++n) {
      EXPECT_EQ(held.adr(n), inTurn.adr(n)) << n;
      if (held.adr(n) > 0) {
        EXPECT_EQ(held.words(n), inTurn.words(n)) << n;
      }
    }
    if (c.clean) {
      for (int k = held.top(); k < oldTop; ++k) EXPECT_EQ(held.IW(k), 0) << k;
    }
  }
}

// Array 12 is defined but never given storage. Releasing it must leave all 60 book-keeping words
// for MAG = 20, the status word included, exactly as they were.
TEST(McmRel, ArrayWithoutStorageChangesNothing) {
  Store s(1000, -20);
  s.book(11, 1, 4);
  MCMDEF(s.IW, 12, 7, 2, 0, s.ierr);
  std::vector<std::int32_t> book(&s.IW(1), &s.IW(61));
  MCMREL(s.IW, 12, 0, s.ierr);
  EXPECT_EQ(std::vector<std::int32_t>(&s.IW(1), &s.IW(61)), book);
  EXPECT_EQ(s.ierr, 0);
}

TEST(McmShr, ShrinkSlidesTheArraysAboveDown) {
  Store s(1000, -20);
  // Five one-word elements at 61..65 leave the top at 66, which is even, so array 12 below starts
  // after a gap.
  s.book(11, 1, 5);             // 61..65
  const int p = s.book(12, 2, 1);  // 67..68
  s.RW(p) = 2.75;
  // Shrinking 11 to length 2 frees 63..65. Array 12 slides to odd word 63, so its pointer becomes
  // 32 and the top drops to 65.
  MCMSHR(s.IW, 11, 2, 0, s.ierr);  // 11 now 61..62, 12 to 63
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(DMSGTE(s.IW, 6, 11), 2);
  EXPECT_EQ(s.adr(12), 63);
  EXPECT_EQ(s.RW(32), 2.75);
  EXPECT_EQ(s.top(), 65);
}

// One failing call of the core; the message body that follows the header.
struct McmErrorCase {
  const char* what;
  // Performs exactly one call that must be refused. It gets the store's IW and a fresh ierr.
  void (*call)(IntView IW, int& ierr);
  std::vector<std::string> body;
};

// Each case starts from array 11 stored at 61..63 and array 12 defined without storage. Every
// refusal writes kError and its body, sets ierr and the status word to -1 once, and leaves every
// other book-keeping word unchanged.
TEST(McmErrors, EachRefusalWritesItsMessageAndLowersStatusAndIerrOnce) {
  const McmErrorCase cases[] = {
      {"define number 10", [](IntView IW, int& e) { MCMDEF(IW, 10, 1, 1, 0, e); },
       {"     Illegal data array number ( =    10 ) specified"}},
      {"define number above MAG", [](IntView IW, int& e) { MCMDEF(IW, 21, 1, 1, 0, e); },
       {"     Illegal data array number ( =    21 ) specified"}},
      {"0 words per element", [](IntView IW, int& e) { MCMDEF(IW, 13, 1, 0, 0, e); },
       {"     Illegal number of words per element ( =   0 )", "     specified for array number   13"}},
      {"11 words per element", [](IntView IW, int& e) { MCMDEF(IW, 13, 1, 11, 0, e); },
       {"     Illegal number of words per element ( =  11 )", "     specified for array number   13"}},
      {"negative length", [](IntView IW, int& e) { MCMDEF(IW, 13, -1, 1, 0, e); },
       {"     Negative dimension specified for array number   13"}},
      {"redefine with storage", [](IntView IW, int& e) { MCMDEF(IW, 11, 9, 1, 0, e); },
       {"     Attempt to redefine an array ( no.   11 ) for which",
        "     primary storage is already reserved"}},
      {"allocate number 5", [](IntView IW, int& e) { int p = 0; MCMALL(IW, 5, p, 0, e); },
       {"     Illegal data array number ( =     5 ) specified"}},
      {"allocate an undefined array", [](IntView IW, int& e) { int p = 0; MCMALL(IW, 13, p, 0, e); },
       {"     Primary storage allocation attempted for", "     an undefined array  (no.   13 )"}},
      {"allocate with a negative length word",
       [](IntView IW, int& e) {
         // Length word of array 12 made negative so MCMALL finds the book corrupt. It is restored
         // to 2 afterwards so the book comparison below only sees the status change.
         DMSPTE(IW, 6, 12, -1);
         int p = 0;
         MCMALL(IW, 12, p, 0, e);
         DMSPTE(IW, 6, 12, 2);
       },
       {"     The DMS \"book-keeping-system\" (MCM) is corrupt"}},
      {"shrink to a negative length", [](IntView IW, int& e) { MCMSHR(IW, 11, -1, 0, e); },
       {"     Negative dimension specified for array number   11"}},
      {"shrink to a larger length", [](IntView IW, int& e) { MCMSHR(IW, 11, 4, 0, e); },
       {"     Negative shrinking (i.e. expansion) attempted", "     for array number   11"}},
      {"release number 0", [](IntView IW, int& e) { MCMREL(IW, 0, 0, e); },
       {"     Illegal data array number ( =     0 ) specified"}},
  };
  for (const McmErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store s(1000, -20);
    s.book(11, 1, 3);
    MCMDEF(s.IW, 12, 2, 2, 0, s.ierr);
    std::vector<std::int32_t> book(&s.IW(1), &s.IW(61));
    int ierr = 0;
    // A fresh ierr per case shows that one refusal lowers it by exactly one.
    std::string out = captureUnit(kLog, [&] { c.call(s.IW, ierr); });
    std::string body;
    for (const std::string& l : c.body) body += l + "\r\n";
    EXPECT_EQ(out, kError + body);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(s.IW(3), -1);
    // book[2] is IW(3). The snapshot was taken with status 0, and each refusal must turn it into
    // exactly -1.
    book[2] = -1;  // the status word, the only word that changes
    EXPECT_EQ(std::vector<std::int32_t>(&s.IW(1), &s.IW(61)), book);
  }
}

TEST(McmErrors, TrailerOnlyForANonZeroLabel) {
  Store s(1000, -20);
  // A non-zero label adds a "Detected by" trailer naming it after the message body.
  std::string out = captureUnit(kLog, [&] { MCMDEF(s.IW, 10, 1, 1, 42, s.ierr); });
  EXPECT_EQ(out, kError + lines({"     Illegal data array number ( =    10 ) specified",
                                 "     Detected by a DMS-routine called with label    42"}));
}

TEST(McmErrors, UnitBelowOneWritesNothingButTheStatusStillDrops) {
  for (int unit : {0, -3}) {
    // Each store is opened with unit 0 or -3 instead of kLog.
    Store s(1000, -20, 0, unit);
    std::string log = captureUnit(kLog, [&] {
      ::testing::internal::CaptureStdout();
      MCMDEF(s.IW, 10, 1, 1, 0, s.ierr);
      int p = 0;
      MCMALL(s.IW, 13, p, 0, s.ierr);
      // DMSERR gets the unit word IW(4) and the status word IW(3) directly, so it is silenced and
      // lowers the status just like the MCM calls.
      DMSERR(24, "TCOORD", 0, 0, 0, s.IW(4), s.IW(3));
      plat::flush(plat::kStdOut);
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    });
    EXPECT_EQ(log, "");
    // ierr took two failures, from 0 to -2. The status word also took the DMSERR call, so it reads
    // -3.
    EXPECT_EQ(s.ierr, -2);
    EXPECT_EQ(s.IW(3), -3);
  }
}

// Code 51 writes its single line without a header and leaves the status alone. The other codes
// write kError and lower the status by one. The label-0 trailer follows codes 13, 15, 17, 18 and
// 22 but not 14 or 28, and code 24 with label 7 names that label.
TEST(DmsErr, MessagesWithAndWithoutTrailer) {
  struct Case {
    int code;
    const char* name;
    int num, label;
    std::vector<std::string> lines;  // without the three empty lines of a header
    bool header;
    int statusDrop;
  };
  const std::string trailer0 = "     Detected by a DMS-routine called with label     0";
  const Case cases[] = {
      {24, "FOO", 0, 7, {"     Pointer requested for an undefined array (FOO)",
                         "     Detected by a DMS-routine called with label     7"}, true, 1},
      {14, "", 0, 0, {"     Subroutine DMSANN is called out of order",
                      "     (or the DMS \"book-keeping-system\" is corrupt)"}, true, 1},
      {17, "TCOORD", 12, 0, {"     Array  TCOORD  cannot be defined/redefined",
                             "     The array name already exists (for array no.   12)", trailer0}, true, 1},
      {18, "X", 203, 0, {"     Array  X  cannot be defined/redefined",
                         "     Maximum number of data arrays ( = 203 ) has alreadybeen defined", trailer0},
       true, 1},
      {13, "", 5, 0, {"     Illegal \"character number\" ( =         5 ) encountered",
                      "     during conversion from numbers to name - corrupt data?", trailer0}, true, 1},
      {15, "", 21, 0, {"     The DMS \"book-keeping-system\" exceeds available",
                       "     storage space in work array by     21 words", trailer0}, true, 1},
      {22, "MNPEX", 0, 0, {"     Storage allocation/release attempted for a non-",
                           "     existing array (MNPEX)", trailer0}, true, 1},
      {28, "AB", 0, 0, {"     Attempt to retrieve an element from a non-existing", "     array (AB)"},
       true, 1},
      {51, "ABCDEFGHI", 0, 0, {"     Occured for array  ABCDEFGHI"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Passed by reference as the status word, starting at -2 so the drop of each code can be
    // measured.
    std::int32_t status = -2;
    std::string out =
        captureUnit(kLog, [&] { DMSERR(c.code, c.name, c.num, 0, c.label, kLog, status); });
    std::string want = c.header ? kError : "";
    for (const std::string& l : c.lines) want += l + "\r\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(status, -2 - c.statusDrop);
  }
}

// Read keys, for a store of MAG 20 with one array at 61..66: 1 gives MAG, 2 the unit, 3 the dirty
// flag, 4 the top, 5 NWIWA and 6 the high-water mark. Keys 7 to 10 read 0 without a name table,
// and an unknown key reads 0.
TEST(DmsInf, KeysReadAndSetTheStoreWords) {
  Store s(1000, -20);
  s.book(11, 2, 3);  // 61..66, top 67
  struct Case {
    int key, want;
  };
  const Case reads[] = {{1, 20}, {2, kLog}, {3, 1}, {4, 67}, {5, 1000}, {6, 66},
                        {7, 0},  {8, 0},    {9, 0}, {10, 0}, {0, 0}};
  for (const Case& c : reads) EXPECT_EQ(DMSINF(s.IW, c.key), c.want) << c.key;
  EXPECT_EQ(DMSERS(s.IW), 0);

  // DMSSET takes the value before the key. Key 1 sets the status, 2 the unit, 3 the dirty flag and
  // 4 the high-water mark, which DMSINF reads back under key 6.
  const Case sets[] = {{1, -4}, {2, 23}, {3, 0}, {4, 900}};
  for (const Case& c : sets) DMSSET(s.IW, c.want, c.key);
  EXPECT_EQ(DMSERS(s.IW), -4);
  EXPECT_EQ(DMSINF(s.IW, 2), 23);
  EXPECT_EQ(DMSINF(s.IW, 3), 0);
  EXPECT_EQ(DMSINF(s.IW, 6), 900);
  DMSSET(s.IW, 1, 5);  // no name table: nothing
  DMSSET(s.IW, 1, 6);  // unknown key: nothing
  // DMSRST puts the status back to the given value. The top (key 4) was never touched by DMSSET.
  DMSRST(s.IW, 0);
  EXPECT_EQ(DMSERS(s.IW), 0);
  EXPECT_EQ(DMSINF(s.IW, 4), 67);
}

TEST(DmsGte, EntriesOfTheTablesAndOutsideTheArray) {
  Store s(1000, -20);
  s.book(11, 2, 3);
  EXPECT_EQ(DMSGTE(s.IW, 6, 11), 3);
  EXPECT_EQ(DMSGTE(s.IW, 7, 11), 2);
  EXPECT_EQ(DMSGTE(s.IW, 8, 11), 61);
  // Table 8 entry 3 is the high-water mark, written here through DMSPTE.
  DMSPTE(s.IW, 8, 3, 77);
  EXPECT_EQ(DMSGTE(s.IW, 8, 3), 77);
  // An entry beyond the work array reads 0 and is not written.
  EXPECT_EQ(DMSGTE(s.IW, 8, 5000), 0);
  // A write this far outside is dropped. A table number that does not exist also reads 0.
  DMSPTE(s.IW, 8, 5000, 1);
  EXPECT_EQ(DMSGTE(s.IW, 1000, 1), 0);
}

}  // namespace
}  // namespace kelvorn
