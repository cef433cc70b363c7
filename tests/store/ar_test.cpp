// The named-array layer: start-up, booking states, release with compaction,
// key records, copying between work arrays, and the sticky store status.
#include "store/ar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/dms.h"
#include "support/text.h"
#include "support/workarray.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Tests the named-array layer that sits on the DMS store. Each test opens a store in a work array
// with DMSOPN_32 and then ARINIT. It then books, releases, copies or zeroes arrays and checks
// pointers, key records, status words and the exact messages captured from unit kLog. The status
// word ierr is threaded through every call, while DMSERS reads the store's own status, which stays
// negative once a store error is set. Store prefills its work array with 12345 so that nothing can
// lean on cleared memory, whereas trustedStore works on trusted zeros to test ARZERO. ARKRAF is
// also driven directly on small hand-built NUMRAF and KEYRAF vectors.
constexpr int kLog = 17;

// A store opened as the driver opens it (dirty, 203 numbers, 200 arrays),
// or smaller; its messages go to kLog.
struct Store {
  WorkArray wa;
  IntView IW;
  int ierr = 0;
  // The defaults give the driver's opening: 20000 words, the -203 number argument, 200 arrays,
  // nummod 1 and no name list, with name length 6 passed to ARINIT.
  explicit Store(int nwiwa = 20000, int nla = -203, int narr = 200, int nummod = 1,
                 std::span<const std::string_view> names = {}) {
    EXPECT_TRUE(wa.allocate(nwiwa));
    IW = wa.IW();
    // IntView indexes from 1, so the fill runs from 1 to size.
    for (std::int64_t k = 1; k <= IW.size(); ++k) IW(k) = 12345;  // storage is never cleared for us
    // DMSOPN_32 must come first because ARINIT books its system arrays into the opened store; both
    // calls share ierr, so a failed open shows up in the final check.
    DMSOPN_32(IW, nwiwa, nla, 0, kLog, ierr);
    ARINIT(IW, names, 6, narr, nummod, kLog, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // The status goes into the member ierr and is never reset here, so a failure stays in s.ierr.
  // Tests clear it by hand before expecting a later booking to succeed.
  int book(std::string_view name, int len, std::string_view store = "STRU", std::string_view dtype = "IN") {
    int ipos = 0;
    ARBOOK(IW, name, ipos, len, store, dtype, kLog, ierr);
    return ipos;
  }
  // Key word k of array NAME, read straight from KEYRAF.
  int key(std::string_view name, int k) {
    // A local status keeps these lookups from disturbing s.ierr.
    int e = 0;
    int num = 0;
    ARNUMB(IW, name, num, kLog, e);
    // KEYRAF holds ten words per array number, so word k of array num sits at start + 10*(num-1) +
    // k - 1. For example, word 1 of array 12 in the default store is 1036 + 110 = 1146.
    return IW(ARGTIP(IW, "KEYRAF", kLog, e) + 10 * (num - 1) + k - 1);
  }
};

// Fields follow the order in which ARKEYS returns them; store is four characters and dtype two.
struct Keys {
  int iraf = 0, idtyp = 0, w = 0, len = 0, iscode = 0, k5 = 0, k6 = 0, k7 = 0, ireal = 0;
  FixedText<4> store;
  FixedText<2> dtype;
};
Keys keysOf(IntView IW, std::string_view name, int& ierr) {
  Keys k;
  ARKEYS(IW, name, 0, k.iraf, k.idtyp, k.w, k.len, k.iscode, k.k5, k.k6, k.k7, k.ireal, k.store, k.dtype,
         kLog, ierr);
  return k;
}

// The log ends with TAIL (store messages of the core may stand before it).
void expectEndsWith(const std::string& log, const std::string& tail, const std::string& what) {
  // This is an ASSERT, not an EXPECT, because with a shorter log the offset in substr would wrap
  // and throw instead of failing cleanly.
  ASSERT_GE(log.size(), tail.size()) << what << "\n" << log;
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << what << "\n" << log;
}

// The three system arrays lie back to back: KEYRAF starts at 1016 + 20 = 1036 and IARRNM at 1036 +
// 2030 = 3066. KEYRAF's 2030 words are ten per number for the 203 numbers.
TEST(Arinit, LayoutOfTheSystemArrays) {
  Store s;
  struct Row {
    const char* name;
    int num, len, start;
  } rows[] = {{"NUMRAF", 11, 20, 1016}, {"KEYRAF", 12, 2030, 1036}, {"IARRNM", 13, 406, 3066}};
  for (const Row& r : rows) {
    EXPECT_EQ(DMSNUM(s.IW, r.name, 0), r.num) << r.name;
    EXPECT_EQ(DMSINQ(s.IW, r.name, 1), r.len) << r.name;
    EXPECT_EQ(DMSINQ(s.IW, r.name, 3), r.start) << r.name;
  }
  std::vector<int> numraf, key12;
  for (int k = 1; k <= 11; ++k) numraf.push_back(s.IW(1016 + k - 1));
  for (int k = 1; k <= 10; ++k) key12.push_back(s.IW(1036 + 110 + k - 1));
  // Word 8 repeats the 203 numbers and word 9 the name length 6 given to ARINIT.
  EXPECT_EQ(numraf, (std::vector<int>{3, 0, 0, 0, 0, 0, 10, 203, 6, 100, 100}));
  // This is KEYRAF's own record (array 12). Word 3 is its length 2030, and word 10 is its pointer
  // divided by 100, here 1036 / 100 = 10.
  EXPECT_EQ(key12, (std::vector<int>{1, 1, 2030, 51, 2, 0, 0, 0, 0, 10}));
  EXPECT_TRUE(AREXIS(s.IW, "KEYRAF"));
}

// The needed count is narr plus the three system arrays, so 201 arrays need 204 of the 203
// numbers. A name length of 9 is refused with only the header.
TEST(Arinit, Failures) {
  struct Case {
    int narr, namlen;
    int ierr;
    std::string log;
  } cases[] = {
      {201, 6, -1,
       lines({"", "  *** ERROR IN ARINIT ***", "", "      DMS initiated with too few array_numbers ",
              "      Required :      204", "      Available:      203", ""})},
      {200, 9, -1, lines({"*** ERROR IN ARINIT ***"})},
  };
  for (const Case& c : cases) {
    // Each case uses a bare work array instead of Store, because Store's constructor would run
    // ARINIT with good arguments and expect success.
    WorkArray wa;
    ASSERT_TRUE(wa.allocate(20000));
    IntView IW = wa.IW();
    int ierr = 0;
    DMSOPN_32(IW, 20000, -203, 0, kLog, ierr);
    std::string log = captureUnit(kLog, [&] { ARINIT(IW, {}, c.namlen, c.narr, 1, kLog, ierr); });
    EXPECT_EQ(ierr, c.ierr) << c.narr;
    EXPECT_EQ(log, c.log) << c.narr;
  }
}

TEST(Arbook, BookingStateMachine) {
  enum Op { Book, Free };
  struct Step {
    Op op;
    int len;
    const char* store;
    const char* dtype;
    int ierrIn, ierr;
    std::string log;
  };
  const std::string header = "*** ERROR IN ARBOOK ***";
  // All steps run in order on one store and the single name TCOORD, so each step's outcome depends
  // on the ones before it. While the array is held, any change of length, type or store is
  // refused; after a release, length and store type may change but the data type may not.
  const Step steps[] = {
      {Book, 10, "STRU", "RE", 0, 0, ""},
      {Book, 10, "STRU", "RE", 0, 0, ""},  // same pointer, nothing changed
      {Book, 12, "STRU", "RE", 0, -1, lines({header, "Re-allocatng with new lengthfor array: ", "TCOORD"})},
      {Book, 10, "STRU", "IN", 0, -1, lines({header, "Re-allocatng with new data-type for array: ", "TCOORD"})},
      {Book, 10, "SCRA", "RE", 0, -1, lines({header, "Re-allocatng with new store-type for array: ", "TCOORD"})},
      {Book, 10, "BOGU", "RE", 0, -1, lines({header, "UNKNOWN STORE-INFO:BOGU"})},
      {Book, 10, "STRU", "XX", 0, -1, lines({header, "UNKNOWN ARRAY-TYPE:XX"})},
      {Book, 10, "STRU", "RE", -3, -3, lines({""})},  // fine, but IERR was negative on entry
      {Free, 0, "", "", 0, 0, ""},
      {Book, 12, "STRU", "RE", 0, 0, ""},  // released: another length is fine
      {Free, 0, "", "", 0, 0, ""},
      {Book, 12, "STRU", "IN", 0, -1, lines({header, "Re-allocatng with new data-type for array: ", "TCOORD"})},
      {Book, 4, "SKIP", "RE", 0, 0, ""},  // and another store type
  };
  // The pointer from step 1, which step 2's identical booking must reproduce.
  Store s;
  int first = 0;
  int n = 0;
  for (const Step& st : steps) {
    ++n;
    int ierr = st.ierrIn;
    // The sentinel -9 makes it visible when a refused booking sets the pointer to 0.
    int ipos = -9;
    std::string log = captureUnit(kLog, [&] {
      if (st.op == Book) {
        ARBOOK(s.IW, "TCOORD", ipos, st.len, st.store, st.dtype, kLog, ierr);
      } else {
        ARFREE(s.IW, "TCOORD", "NOCLEAN", kLog, ierr);
      }
    });
    EXPECT_EQ(ierr, st.ierr) << "step " << n;
    EXPECT_EQ(log, st.log) << "step " << n;
    if (st.op == Book && n == 1) first = ipos;
    if (st.op == Book && n == 2) {
      EXPECT_EQ(ipos, first);
    }
    // Step 8 enters with -3 and is skipped here, since that path only passes through the earlier
    // status.
    if (st.op == Book && st.ierr < 0 && st.ierrIn == 0) {
      EXPECT_EQ(ipos, 0) << "step " << n;
    }
  }
  // These refusals leave the store status non-negative, unlike the bad name in
  // StickyStatusAfterAFailedBooking.
  EXPECT_GE(DMSERS(s.IW), 0);  // none of these is a store error
  // The last step's SKIP booking of length 4 is what the store holds at the end.
  EXPECT_EQ(DMSINQ(s.IW, "TCOORD", 1), 4);
}

TEST(Arbook, SameBookingKeepsContents) {
  Store s;
  int p = s.book("MSTRU", 610);
  // Writing a marker shows that an identical rebooking neither moves nor clears the array.
  s.IW(p + 7) = 77;
  EXPECT_EQ(s.book("MSTRU", 610), p);
  EXPECT_EQ(s.IW(p + 7), 77);
  EXPECT_EQ(s.ierr, 0);
}

TEST(Arbook, ReleasingTheFirstOfThree) {
  Store s;
  int pa = s.book("A", 5);
  int pb = s.book("B", 3, "STRU", "RE");
  int pc = s.book("C", 4, "SCRA", "IN");
  // RW reads the same memory as doubles at half the count, so real element i covers integer words
  // 2i-1 and 2i, the mapping ARZERO's test uses.
  RealView RW(reinterpret_cast<double*>(s.IW.data()), s.IW.size() / 2);
  for (int k = 0; k < 3; ++k) RW(pb + k) = 1.5 + k;
  for (int k = 0; k < 4; ++k) s.IW(pc + k) = 40 + k;
  int space = ARSPAC(s.IW);
  // Releasing the lowest of three arrays compacts the rest: B and C move down with their contents,
  // whether the values are reals or integers.
  ARFREE(s.IW, "A", "NOCLEAN", kLog, s.ierr);
  EXPECT_EQ(s.ierr, 0);
  int nb = ARGTIP(s.IW, "B", kLog, s.ierr);
  int nc = ARGTIP(s.IW, "C", kLog, s.ierr);
  EXPECT_LT(nb, pb);
  EXPECT_LT(nc, pc);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(RW(nb + k), 1.5 + k);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.IW(nc + k), 40 + k);
  // A's five words come back but for the one that B's alignment takes.
  EXPECT_EQ(ARSPAC(s.IW), space + 4);
  // Unit 0 is below 6, so the refusal is silent, but ierr still turns to -1.
  EXPECT_EQ(ARGTIP(s.IW, "A", 0, s.ierr), 0);  // released: no pointer
  EXPECT_EQ(s.ierr, -1);
  (void)pa;
}

TEST(Arbook, InsufficientSpaceIsNotAStoreError) {
  // After start-up in a store of MAG 203 the next free word is 3472.
  Store s(3472);
  ASSERT_EQ(ARSPAC(s.IW), 1);
  // A real element needs two words, so R cannot fit in the single word.
  std::string log = captureUnit(kLog, [&] { s.book("R", 1, "STRU", "RE"); });
  EXPECT_EQ(log, lines({"*** ERROR IN ARBOOK ***", "Insufficient space for array R"}));
  EXPECT_EQ(s.ierr, -1);
  EXPECT_GE(DMSERS(s.IW), 0);
  // The failure left -1 in s.ierr, and a booking that enters with a negative status keeps it, so
  // the status must be cleared first.
  s.ierr = 0;
  // One integer word still fits, which shows the failed booking took no space.
  EXPECT_GT(s.book("I", 1), 0);
  EXPECT_EQ(s.ierr, 0);
}

TEST(Arbook, StickyStatusAfterAFailedBooking) {
  Store s;
  s.book("HELD", 3);
  // A name longer than the six characters given to ARINIT fails and makes the store status
  // negative.
  std::string log = captureUnit(kLog, [&] { s.book("TOOLONGNAME", 3); });
  expectEndsWith(log, lines({"*** ERROR IN ARBOOK ***"}), "first failure");
  EXPECT_LT(DMSERS(s.IW), 0);

  struct Case {
    const char* what;
    std::function<void(int&)> call;
    std::string log;
  } cases[] = {
      {"ARBOOK new", [&](int& e) { int p; ARBOOK(s.IW, "OTHER", p, 3, "STRU", "IN", kLog, e); },
       lines({"*** ERROR IN ARBOOK ***"})},
      {"ARBOOK same", [&](int& e) { int p; ARBOOK(s.IW, "HELD", p, 3, "STRU", "IN", kLog, e); },
       lines({"*** ERROR IN ARBOOK ***"})},
      {"ARGTIP", [&](int& e) { ARGTIP(s.IW, "HELD", kLog, e); }, lines({"", "  *** ERROR IN ARGTIP ***"})},
      {"ARPOIN", [&](int& e) { int p; ARPOIN(s.IW, "HELD", p, kLog, e); }, lines({"", "  *** ERROR IN ARPOIN ***"})},
      {"ARZERO", [&](int& e) { ARZERO(s.IW, "HELD", kLog, e); }, lines({"", "  *** ERROR IN ARZERO ***"})},
      {"ARFREE", [&](int& e) { ARFREE(s.IW, "HELD", "CLEAN", kLog, e); }, lines({"", "  *** ERROR IN ARFREE ***"})},
      {"ARNUMB", [&](int& e) { int n; ARNUMB(s.IW, "HELD", n, kLog, e); }, lines({"", "  *** ERROR IN ARNUMB ***"})},
  };
  // Each call starts with e = 0 and still returns -1, so the refusal comes from the store's
  // status, not the caller's. Even HELD, which is validly booked, is refused.
  for (int round = 0; round < 2; ++round) {  // and again: nothing recovers
    for (const Case& c : cases) {
      int e = 0;
      std::string got = captureUnit(kLog, [&] { c.call(e); });
      EXPECT_EQ(got, c.log) << c.what;
      EXPECT_EQ(e, -1) << c.what;
    }
  }
  EXPECT_GT(DMSINQ(s.IW, "HELD", 3), 0);  // the failed release released nothing
}

// Only CLEAN and NOCLEAN, in capitals, optionally followed by more letters, are accepted. Shorter
// words, lower case and other words are refused, and a unit of 5 or less gets no message. A is the
// only user array and lies on top, so releasing it moves nothing, and the check on its old words
// depends only on the option.
TEST(Arfree, OptionWords) {
  struct Case {
    const char* opt;
    int iwr;
    bool released, zeroed;
    std::string log;
  } cases[] = {
      {"CLEAN", kLog, true, true, ""},
      {"CLEANUP", kLog, true, true, ""},
      {"NOCLEAN", kLog, true, false, ""},
      {"NOCLEANED", kLog, true, false, ""},
      {"FREE", kLog, false, false,
       lines({"", "  *** ERROR IN ARFREE ***", "      Illegal release message for array :A", ""})},
      {"CLEA", kLog, false, false,
       lines({"", "  *** ERROR IN ARFREE ***", "      Illegal release message for array :A", ""})},
      {"NOCLEA", kLog, false, false,
       lines({"", "  *** ERROR IN ARFREE ***", "      Illegal release message for array :A", ""})},
      {"clean", kLog, false, false,
       lines({"", "  *** ERROR IN ARFREE ***", "      Illegal release message for array :A", ""})},
      {"FREE", 5, false, false, ""},  // refused silently on a unit up to 5
  };
  for (const Case& c : cases) {
    // A fresh store per case keeps one refusal's status from leaking into the next case.
    Store s;
    int p = s.book("A", 3);
    for (int k = 0; k < 3; ++k) s.IW(p + k) = 7;
    int ierr = 0;
    std::string log = captureUnit(kLog, [&] { ARFREE(s.IW, "A", c.opt, c.iwr, ierr); });
    EXPECT_EQ(log, c.log) << c.opt;
    EXPECT_EQ(ierr, c.released ? 0 : -1) << c.opt;
    EXPECT_EQ(DMSINQ(s.IW, "A", 3) == 0, c.released) << c.opt;
    // The top array's words stay where they were: cleared only by CLEAN.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.IW(p + k), c.zeroed ? 0 : 7) << c.opt;
  }
}

TEST(Arpointer, ReleasedPredefinedAndUnknownNames) {
  const std::string_view names[] = {"", "", "", "", "", "", "", "", "", "", "PRE", "MORE"};
  // With nummod 0 and a name list, each name takes its 1-based place in the list as its array
  // number, so PRE becomes 11 and MORE 12.
  Store s(20000, -20, 12, 0, names);
  s.book("MORE", 2);
  ARFREE(s.IW, "MORE", "NOCLEAN", kLog, s.ierr);
  ASSERT_EQ(s.ierr, 0);
  struct Case {
    const char* name;
    bool poin;  // ARPOIN, else ARGTIP
    int iwr;
    std::string log;
  } cases[] = {
      {"MORE", false, kLog,
       lines({"", "  *** ERROR IN ARGTIP ***", "", "  *** Array is released   : MORE", "", ""})},
      {"MORE", true, kLog,
       lines({"", "  *** ERROR IN ARPOIN ***", "", "  *** Array is released   : MORE", "", ""})},
      {"PRE", false, kLog,
       lines({"", "  *** ERROR IN ARGTIP ***", "", "  *** Array not allocated : PRE", "", ""})},
      {"MORE", false, 5, ""},  // ARGTIP speaks only to units above 5
  };
  for (const Case& c : cases) {
    int ierr = 0;
    // The sentinel -9 shows that both routines set the pointer to 0 on failure.
    int p = -9;
    std::string log = captureUnit(kLog, [&] {
      if (c.poin) {
        ARPOIN(s.IW, c.name, p, c.iwr, ierr);
      } else {
        p = ARGTIP(s.IW, c.name, c.iwr, ierr);
      }
    });
    EXPECT_EQ(p, 0) << c.name;
    EXPECT_EQ(ierr, -1) << c.name;
    EXPECT_EQ(log, c.log) << c.name << c.iwr;
  }
}

TEST(Arbook, ExplicitNumbering) {
  const std::string_view names[] = {"", "", "", "", "", "", "", "", "", "", "PRE", "", "LATE"};
  Store s(20000, -20, 13, 0, names);
  // LATE is listed by AREXIS before any booking because it appears in the name list.
  EXPECT_TRUE(AREXIS(s.IW, "LATE"));  // predefined names are listed from the start
  EXPECT_GT(s.book("PRE", 5), 0);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(DMSNUM(s.IW, "PRE", 0), 11);
  // With 13 user numbers, the system arrays follow, so NUMRAF is 14.
  EXPECT_EQ(DMSNUM(s.IW, "NUMRAF", 0), 14);
  // NOTPRE is absent from the name list, so under explicit numbering it has no number and is
  // refused.
  std::string log = captureUnit(kLog, [&] { s.book("NOTPRE", 5); });  // has no number
  expectEndsWith(log, lines({"*** ERROR IN ARBOOK ***"}), "unknown name in explicit numbering");
  EXPECT_EQ(s.ierr, -1);
}

TEST(Arbook, KeyRecordsOutOfRoomAreRefused) {
  // 20 array numbers but key records for 11 + 3: one user array fits.
  Store s(20000, -20, 11);
  EXPECT_GT(s.book("U1", 2), 0);
  EXPECT_EQ(s.ierr, 0);
  std::string log = captureUnit(kLog, [&] { s.book("U2", 2); });
  EXPECT_EQ(log, lines({"*** ERROR IN ARBOOK ***", "Number of arrays exceeds maximum of :     14 for array: U2"}));
  EXPECT_EQ(s.ierr, -1);
  // The refused U2 leaves no array in the store (DMSINQ gives -1), and the store status is
  // unaffected.
  EXPECT_EQ(DMSINQ(s.IW, "U2", 1), -1);
  EXPECT_GE(DMSERS(s.IW), 0);
}

TEST(Arkeys, ReadBackOfTypesAndCounters) {
  struct Case {
    const char* name;
    const char* store;
    const char* dtype;
    int idtyp, w, iscode, k5, k6, k7, ireal;
    const char* storeText;
    const char* dtypeText;
  } cases[] = {
      // counters after start-up: 3, 0, 0
      {"A1", "STRU", "IN", 1, 1, 1, 4, 0, 0, 0, "STRU", "IN"},
      {"A2", "SCRA", "RE", 3, 2, 0, 0, 0, 0, 1, "SKIP", "RE"},
      {"A3", "SKIP", "DP", 3, 2, 0, 0, 0, 0, 0, "SKIP", "DP"},
      {"A4", "RS+S", "SP", 2, 1, 4, 5, 0, 1, 0, "S+RS", "SP"},
      {"A5", "PO+S", "I8", 4, 2, 5, 6, 1, 1, 0, "S+PO", "??"},
      {"A6", "REST", "IN", 1, 1, 2, 6, 1, 2, 0, "REST", "IN"},
      {"A7", "POST", "IN", 1, 1, 3, 6, 2, 2, 0, "POST", "IN"},
      {"A8", "CTRL", "IN", 1, 1, 11, 7, 2, 2, 0, "CTRL", "IN"},
      {"A9", "GLOB", "IN", 1, 1, 13, 8, 2, 2, 0, "GLOB", "IN"},
      {"B1", "EXCL", "IN", 1, 1, 50, 9, 2, 2, 0, "EXCL", "IN"},
      {"B2", "S+PO", "IN", 1, 1, 5, 10, 3, 2, 0, "S+PO", "IN"},
  };
  Store s;
  for (const Case& c : cases) {
    s.book(c.name, 3, c.store, c.dtype);
    ASSERT_EQ(s.ierr, 0) << c.name;
    Keys k = keysOf(s.IW, c.name, s.ierr);
    EXPECT_EQ(s.ierr, 0) << c.name;
    EXPECT_EQ(std::vector<int>({k.idtyp, k.w, k.len, k.iscode, k.k5, k.k6, k.k7, k.ireal, k.iraf}),
              std::vector<int>({c.idtyp, c.w, 3, c.iscode, c.k5, c.k6, c.k7, c.ireal, 0}))
        << c.name;
    EXPECT_EQ(k.store.view(), c.storeText) << c.name;
    EXPECT_EQ(k.dtype.view(), c.dtypeText) << c.name;
  }
  // Key word 10 is the pointer divided by 100, but not for "SCRA".
  EXPECT_EQ(s.key("A1", 10), ARGTIP(s.IW, "A1", kLog, s.ierr) / 100);
  EXPECT_EQ(s.key("A2", 10), 0);
  EXPECT_EQ(s.key("A3", 10), ARGTIP(s.IW, "A3", kLog, s.ierr) / 100);

  ARFREE(s.IW, "A2", "NOCLEAN", kLog, s.ierr);  // a scratch array loses its record
  Keys k = keysOf(s.IW, "A2", s.ierr);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(k.idtyp, 0);
  EXPECT_EQ(k.len, 0);
  EXPECT_EQ(k.store.view(), "SKIP");
  EXPECT_EQ(k.dtype.view(), "??");
  ARFREE(s.IW, "A1", "NOCLEAN", kLog, s.ierr);  // a model array keeps it
  EXPECT_EQ(keysOf(s.IW, "A1", s.ierr).idtyp, 1);

  // A name that was never booked has no record, so ARKEYS fails with its header and -1.
  std::string log = captureUnit(kLog, [&] { keysOf(s.IW, "NEVER", s.ierr); });
  EXPECT_EQ(log, lines({"", "  *** ERROR IN ARKEYS ***"}));
  EXPECT_EQ(s.ierr, -1);
}

TEST(Arkeys, RecordsStayConsistentAcrossStoreClasses) {
  Store s;
  s.book("FIRST", 2);  // counted: key word 5 = 4
  // Counted first, then booked again as scratch: its counters go.
  s.book("X", 4);
  ARFREE(s.IW, "X", "NOCLEAN", kLog, s.ierr);
  s.book("X", 6, "SCRA", "IN");
  EXPECT_EQ(s.ierr, 0);
  // Rebooking X as scratch clears its counters and word 10 but writes its new length 6 into word
  // 3. Releasing it afterwards is then silent and succeeds.
  for (int k : {4, 5, 6, 7, 10}) EXPECT_EQ(s.key("X", k), 0) << "word " << k;
  EXPECT_EQ(s.key("X", 3), 6);
  std::string log = captureUnit(kLog, [&] { ARFREE(s.IW, "X", "NOCLEAN", kLog, s.ierr); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(s.ierr, 0);
  // Scratch first, released (record cleared), then booked as a model array:
  // the full record is written and the array counted.
  s.book("Y", 3, "SCRA", "RE");
  ARFREE(s.IW, "Y", "NOCLEAN", kLog, s.ierr);
  int p = s.book("Y", 5, "STRU", "RE");
  EXPECT_EQ(s.ierr, 0);
  std::vector<int> rec;
  for (int k = 1; k <= 10; ++k) rec.push_back(s.key("Y", k));
  // Word 3 is the new length 5, word 5 is 6 because Y is counted after FIRST (4) and X (5), and
  // word 10 is the pointer divided by 100.
  EXPECT_EQ(rec, (std::vector<int>{3, 2, 5, 1, 6, 0, 0, 1, 0, p / 100}));
}

// Scratch arrays take no counter value, so S2 follows S1 directly with 5.
TEST(Arkeys, CountersOfFollowingBookings) {
  Store s;
  s.book("S1", 1);
  s.book("T1", 1, "SCRA");
  s.book("S2", 1);
  EXPECT_EQ(s.key("S1", 5), 4);
  EXPECT_EQ(s.key("T1", 5), 0);
  EXPECT_EQ(s.key("T1", 10), 0);
  EXPECT_EQ(s.key("S2", 5), 5);
}

TEST(Arzero, ZeroesOnlyHeldArrays) {
  Store s;
  int p = s.book("Z", 2, "STRU", "RE");
  // A real array of two elements at p spans integer words 2p-1 to 2p+2, so all four words are
  // dirtied.
  for (int k = 0; k < 4; ++k) s.IW(2 * p - 1 + k) = 9;
  ARZERO(s.IW, "Z", kLog, s.ierr);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.IW(2 * p - 1 + k), 0);
  ARFREE(s.IW, "Z", "NOCLEAN", kLog, s.ierr);
  // ARZERO on a released array does nothing and keeps ierr at 0, while an unknown name is an
  // error.
  ARZERO(s.IW, "Z", kLog, s.ierr);  // released: left alone, no error
  EXPECT_EQ(s.ierr, 0);
  std::string log = captureUnit(kLog, [&] { ARZERO(s.IW, "NEVER", kLog, s.ierr); });
  EXPECT_EQ(log, lines({"", "  *** ERROR IN ARZERO ***"}));
  EXPECT_EQ(s.ierr, -1);
}

// A store opened as the driver opens it in a fresh work array of 20,000
// words whose zeros are trusted.
IntView trustedStore(WorkArray& wa, int& e) {
  // The work array is not prefilled, and trustZeros lets the layer treat the fresh zeros as
  // already cleared.
  EXPECT_TRUE(wa.allocate(20000));
  wa.trustZeros();
  const IntView IW = wa.IW();
  DMSOPN_32(IW, 20000, -203, 0, kLog, e);
  ARINIT(IW, {}, 6, 200, 1, kLog, e);
  return IW;
}

// In a work array whose zeros are trusted, zeroing leaves alone only what
// is still the system's zeros: whatever an earlier array, a moved one or an
// earlier store in the same array wrote is cleared.  Each case leaves
// array B at words that held the dirt 7.
TEST(Arzero, TrustedZerosNeverHideWrittenWords) {
  struct Case {
    const char* what;
    std::function<void(IntView, int&)> before;  // books and writes, then B is booked
  };
  // This writes 100 sevens from the array's current pointer, taken fresh so that arrays moved by a
  // release are followed.
  auto dirt = [](IntView IW, std::string_view name, int& e) {
    const int p = ARGTIP(IW, name, kLog, e);
    for (int k = 0; k < 100; ++k) IW(p + k) = 7;
  };
  // Each array is zeroed right after booking, the first zeroing that the trusted-zero handling
  // relies on.
  auto book = [](IntView IW, std::string_view name, int& e) {
    int p = 0;
    ARBOOK(IW, name, p, 100, "STRU", "IN", kLog, e);
    ARZERO(IW, name, kLog, e);
  };
  const Case cases[] = {
      {"released, then booked over",
       [&](IntView IW, int& e) {
         book(IW, "A", e);
         dirt(IW, "A", e);
         ARFREE(IW, "A", "NOCLEAN", kLog, e);
       }},
      {"moved down by a release, then booked over",
       [&](IntView IW, int& e) {
         book(IW, "A", e);
         book(IW, "C", e);
         dirt(IW, "C", e);
         ARFREE(IW, "A", "NOCLEAN", kLog, e);
         ARFREE(IW, "C", "NOCLEAN", kLog, e);
       }},
      {"written under an earlier store in the same array",
       [&](IntView IW, int& e) {
         book(IW, "A", e);
         dirt(IW, "A", e);
         // The store is reopened over the same memory without clearing it, so A's dirt stays in
         // place for the new store.
         DMSOPN_32(IW, static_cast<int>(IW.size()), -203, 0, kLog, e);
         ARINIT(IW, {}, 6, 200, 1, kLog, e);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkArray wa;
    int e = 0;
    const IntView IW = trustedStore(wa, e);
    c.before(IW, e);
    int p = 0;
    ARBOOK(IW, "B", p, 100, "STRU", "IN", kLog, e);
    bool held = false;
    // This check guards the test itself: if B did not land on the dirt, a clean result would prove
    // nothing.
    for (int k = 0; k < 100; ++k) held = held || IW(p + k) == 7;
    EXPECT_TRUE(held) << "B does not stand on the dirt";
    ARZERO(IW, "B", kLog, e);
    ASSERT_EQ(e, 0);
    for (int k = 0; k < 100; ++k) ASSERT_EQ(IW(p + k), 0) << "word " << k;
  }
}

// A CLEAN release clears what was written after the array's first zeroing.
TEST(Arzero, CleanReleaseOfATrustedArrayClearsItsWords) {
  WorkArray wa;
  int e = 0;
  const IntView IW = trustedStore(wa, e);
  int p = 0;
  // A is zeroed once, then dirtied, then released with CLEAN; every word must be 0 afterwards.
  ARBOOK(IW, "A", p, 100, "STRU", "IN", kLog, e);
  ARZERO(IW, "A", kLog, e);
  for (int k = 0; k < 100; ++k) IW(p + k) = 7;
  ARFREE(IW, "A", "CLEAN", kLog, e);
  ASSERT_EQ(e, 0);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(IW(p + k), 0) << "word " << k;
}

// AREXIS ignores case and trailing blanks and still finds a released name. A leading blank, an
// inner blank, a name over six characters, or a name that was booked in lower case is not found.
TEST(Arexis, NamesEverBooked) {
  Store s;
  s.book("MNPEX", 1);
  s.book("TCOORD", 1, "STRU", "RE");
  ARFREE(s.IW, "TCOORD", "NOCLEAN", kLog, s.ierr);
  s.book("low", 1);
  ASSERT_EQ(s.ierr, 0);
  struct Case {
    const char* name;
    bool present;
  } cases[] = {
      {"MNPEX", true}, {"mnpex", true},  {"MNPEX   ", true}, {"TCOORD", true},     {"tcoord", true},
      {"low", false},  {"LOW", false},   {"", false},        {"   ", false},      {"NEVER", false},
      {"A B", false},  {" MNPEX", false}, {"MNPEXTOOLONG", false},
  };
  for (const Case& c : cases) {
    std::string text = c.name;  // the caller's text stays as it was
    EXPECT_EQ(AREXIS(s.IW, text), c.present) << c.name;
    EXPECT_EQ(text, c.name);
  }
}

// The destination's A is filled with 5 so that any word ARCOPY leaves untouched is visible. Equal
// needs the same length. Partly copies the shorter length and needs the same element size. Diff
// rebooks to match the source, but fails on another store type. A destination whose status was
// made negative is reset by Diff and refused by Equal, and an unknown mode is refused.
TEST(Arcopy, Modes) {
  // The source holds A (4 integers 1..4); each case prepares the destination.
  struct Case {
    const char* what;
    const char* mode;
    int dstLen;  // A in the destination: 0 none, else its length
    const char* dstStore;
    const char* dstType;
    bool dstBroken;  // destination's error status negative
    int ierr;
    std::vector<int> dst;  // the destination's A afterwards
  } cases[] = {
      {"Equal, same length", "Equal", 4, "STRU", "IN", false, 0, {1, 2, 3, 4}},
      {"Equal, other length", "Equal", 3, "STRU", "IN", false, -1, {5, 5, 5}},
      {"Equal, missing", "Equal", 0, "", "", false, -1, {}},
      {"Partly, shorter", "Partly", 2, "STRU", "IN", false, 0, {1, 2}},
      {"Partly, longer", "Partly", 6, "STRU", "IN", false, 0, {1, 2, 3, 4, 5, 5}},
      {"Partly, other element size", "Partly", 4, "STRU", "RE", false, -1, {5, 5, 5, 5, 5, 5, 5, 5}},
      {"Diff, missing", "Diff", 0, "", "", false, 0, {1, 2, 3, 4}},
      {"Diff, other length", "Diff", 2, "STRU", "IN", false, 0, {1, 2, 3, 4}},
      {"Diff, other store type", "Diff", 4, "SCRA", "IN", false, -1, {5, 5, 5, 5}},
      {"Diff, broken destination is reset", "Diff", 0, "", "", true, 0, {1, 2, 3, 4}},
      {"Equal, broken destination", "Equal", 4, "STRU", "IN", true, -1, {5, 5, 5, 5}},
      {"unknown mode", "Same", 4, "STRU", "IN", false, -1, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    Store src, dst;
    int ps = src.book("A", 4);
    for (int k = 0; k < 4; ++k) src.IW(ps + k) = k + 1;
    if (c.dstLen > 0) {
      int pd = dst.book("A", c.dstLen, c.dstStore, c.dstType);
      // RE takes two integer words per element, so every word of the array gets the marker.
      int words = c.dstLen * (std::string_view(c.dstType) == "RE" ? 2 : 1);
      for (int k = 0; k < words; ++k) dst.IW(DMSINQ(dst.IW, "A", 3) + k) = 5;
      (void)pd;
    }
    // DMSRST sets the destination's store status to -1, the broken state these cases test.
    if (c.dstBroken) DMSRST(dst.IW, -1);
    int ierr = 0;
    std::string log = captureUnit(kLog, [&] { ARCOPY(src.IW, dst.IW, "A", c.mode, kLog, ierr); });
    EXPECT_EQ(ierr, c.ierr) << c.what << "\n" << log;
    if (c.ierr < 0) expectEndsWith(log, lines({"", "  *** ERROR IN ARCOPY ***"}), c.what);
    if (c.ierr == 0) {
      EXPECT_EQ(log, "") << c.what;
    }
    int adr = DMSINQ(dst.IW, "A", 3);
    // DMSINQ field 1 is the length and field 2 the words per element, as the RE case (4 elements,
    // 8 words) shows; no pointer means no words.
    int words = adr > 0 ? DMSINQ(dst.IW, "A", 1) * DMSINQ(dst.IW, "A", 2) : 0;
    std::vector<int> got;
    for (int k = 0; k < words; ++k) got.push_back(dst.IW(adr + k));
    EXPECT_EQ(got, c.dst) << c.what;
  }
}

TEST(Arcopy, SourceWithoutTheArray) {
  Store src, dst;
  int ierr = 0;
  std::string log = captureUnit(kLog, [&] { ARCOPY(src.IW, dst.IW, "NONE", "Diff", kLog, ierr); });
  expectEndsWith(log, lines({"", "  *** ERROR IN ARCOPY ***"}), "missing source");
  EXPECT_EQ(ierr, -1);
  // The failed copy creates nothing in the destination.
  EXPECT_EQ(DMSINQ(dst.IW, "NONE", 1), -1);
}

TEST(Arkraf, RecordNumbers) {
  // NUMRAF and KEYRAF are built by hand in 20-word vectors, so ARKRAF runs without any store.
  std::vector<std::int32_t> numraf(20, 0), keyraf(20, 0);
  IntView N(numraf.data(), 20), K(keyraf.data(), 20);
  N(7) = 10;
  N(10) = 100;
  EXPECT_EQ(ARKRAF(2, 0, N, K), 0);  // no file bases: always 0 here
  N(4) = 1000;
  N(5) = 20;
  N(6) = 30;
  K(15) = 7;  // key words 5, 6, 7 of array 2
  K(16) = 8;
  K(17) = 9;
  struct Case {
    int store, vers, raf;
  } cases[] = {
      {1, 0, 107}, {4, 0, 107}, {2, 0, 0},  {51, 1, 107}, {2, 1, 1129},
      {4, 3, 1229}, {3, 2, 1158}, {5, 1, 1108}, {0, 1, 0},
  };
  for (const Case& c : cases) {
    // K(14) is key word 4 of array 2, at offset 10*(2-1) + 4. Only this word changes between
    // cases, with NUMRAF and key words 5 to 7 held fixed.
    K(14) = c.store;
    EXPECT_EQ(ARKRAF(2, c.vers, N, K), c.raf) << c.store << " " << c.vers;
  }
  // Array 3's record would start at K(21), past the 20 words given, so the result is 0.
  EXPECT_EQ(ARKRAF(3, 1, N, K), 0);  // beyond the key records
}

}  // namespace
}  // namespace kelvorn
