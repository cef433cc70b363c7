// The name table: packing, implicit and explicit numbering, the silent
// inquiry, pointers with allocation on first use, release by name and the
// numbering mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/dms.h"
#include "support/workarray.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Unit that each Named store logs to and that captureUnit reads.
constexpr int kLog = 17;
// The ERROR header; the trailer below is the "Detected by" line for label 0 that closes most
// name-table messages.
const std::string kError = "\r\n\r\n\r\n *** ERROR return from a  V E K  library routine\r\n";
const std::string kTrailer0 = "     Detected by a DMS-routine called with label     0\r\n";

// Selects the name table a Named store gets: None creates none; Implicit calls DMSANN with
// numbering mode 1, and Explicit calls it with mode 0.
enum class Table { None, Implicit, Explicit };

// A store of 203 numbers (or NLA as given) with its name table.
struct Named {
  WorkArray wa;
  IntView IW;
  int ierr = 0;
  // Fills the array with its own pattern, opens it (by default with 203 numbers in dirty mode) and
  // then creates the name table with the given fold flag, before any array is stored.
  explicit Named(Table t, int fold = 0, int nwiwa = 20000, int nla = -203, int isec = 0) {
    EXPECT_TRUE(wa.allocate(nwiwa));
    IW = wa.IW();
    std::fill(IW.data(), IW.data() + IW.size(), 0x3C3C3C3C);
    DMSOPN_32(IW, nwiwa, nla, isec, kLog, ierr);
    if (t != Table::None) DMSANN(IW, t == Table::Implicit ? 1 : 0, fold, 0);
  }
  // Table 8 entry 1, the first free word.
  int top() const { return DMSGTE(IW, 8, 1); }
};

// Each word holds four characters as two-digit pairs equal to the character code minus 30. For
// example 'A' (65) gives 35, so "AB" packs to 35360000, and a fifth character starts the second
// word. With fold set, lower case packs like upper case. A refusal sets both outputs to 0, lowers
// the status once and writes the message of its code.
TEST(DmsPak, PackingTable) {
  struct Case {
    int fold;
    std::string name;
    int ipk1, ipk2;
    int code;  // DMS code of the refusal, 0 when it packs
  };
  const Case cases[] = {
      {0, "AB", 35360000, 0, 0},
      {0, "ABCDEFGH", 35363738, 39404142, 0},
      {0, "MSTRU", 47535452, 55000000, 0},
      {1, "mstru", 47535452, 55000000, 0},  // folded
      {0, "mstru", 79858684, 87000000, 0},  // case-sensitive
      {1, "MsTrU", 47535452, 55000000, 0},
      {0, "!~", 3960000, 0, 0},             // codes 33 and 126, the ends of the range
      {0, "A B", 0, 0, 12},
      {0, "AB ", 0, 0, 12},                 // a blank within the given length
      {0, "", 0, 0, 12},
      {0, "AB\x7F", 0, 0, 12},
      {1, "a\tb", 0, 0, 12},
      {0, "ABCDEFGHI", 0, 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Named s(Table::Implicit, c.fold);
    // Outputs are preset to -9 so the test shows that a refusal still writes 0 to both.
    int p1 = -9, p2 = -9;
    std::string out = captureUnit(kLog, [&] { DMSPAK(s.IW, c.name, 0, p1, p2); });
    EXPECT_EQ(p1, c.ipk1);
    EXPECT_EQ(p2, c.ipk2);
    EXPECT_EQ(DMSERS(s.IW), c.code == 0 ? 0 : -1);
    if (c.code == 11) {
      EXPECT_EQ(out, kError + "     Array name  " + c.name + "  is too long\r\n" + kTrailer0);
    }
    if (c.code == 12) {
      EXPECT_EQ(out, kError + "     Illegal character encountered in array name  " + c.name + "\r\n" + kTrailer0);
    }
    if (c.code == 0) {
      EXPECT_EQ(out, "");
    }
  }
}

TEST(DmsDef, NameTooLongGivesDms11ThenDms51) {
  Named s(Table::Implicit);
  std::string out = captureUnit(kLog, [&] { DMSDEF(s.IW, "ABCDEFGHI", 0, 1, 1, 0); });
  EXPECT_EQ(out, kError + "     Array name  ABCDEFGHI  is too long\r\n" + kTrailer0 +
                     "     Occured for array  ABCDEFGHI\r\n");
  EXPECT_EQ(DMSERS(s.IW), -1);
  // Key 7 is the next implicit number. It is still 11, so the refused definition consumed none.
  EXPECT_EQ(DMSINF(s.IW, 7), 11) << "no number was used";
}

TEST(DmsDef, ImplicitNumberingRunsOutAt203) {
  Named s(Table::Implicit);
  char name[8];
  // Names N011 to N203 take every caller number in turn. Afterwards key 7 reads 204 and key 9, the
  // highest number defined, reads 203.
  for (int k = 11; k <= 203; ++k) {
    std::snprintf(name, sizeof name, "N%03d", k);
    DMSDEF(s.IW, name, 0, 1, 1, 0);
    ASSERT_EQ(DMSNUM(s.IW, name, 0), k) << name;
  }
  EXPECT_EQ(DMSERS(s.IW), 0);
  EXPECT_EQ(DMSINF(s.IW, 7), 204);
  EXPECT_EQ(DMSINF(s.IW, 9), 203);
  // With no number left, the next implicit definition is refused with the "maximum number"
  // message, and the name stays unknown.
  std::string out = captureUnit(kLog, [&] { DMSDEF(s.IW, "LAST", 0, 1, 1, 0); });
  EXPECT_EQ(out, kError + lines({"     Array  LAST  cannot be defined/redefined",
                                 "     Maximum number of data arrays ( = 203 ) has alreadybeen defined"}) +
                     kTrailer0);
  EXPECT_EQ(DMSERS(s.IW), -1);
  EXPECT_EQ(DMSNUM(s.IW, "LAST", 0), 0);
}

// One definition in a sequence; the store carries over from row to row.
struct DefStep {
  const char* name;
  int num, len, w;
  std::string message;  // a line the step must write; empty: writes nothing
  int wantNum;          // DMSNUM(name) afterwards
  int wantLen;          // its length afterwards (when wantNum > 0)
  // Optional preparation run just before the step's DMSDEF, for example to allocate storage or
  // corrupt a table word.
  void (*before)(IntView IW) = nullptr;
};

void runSteps(Named& s, const std::vector<DefStep>& steps) {
  for (const DefStep& st : steps) {
    SCOPED_TRACE(std::string(st.name) + " " + std::to_string(st.num));
    if (st.before) st.before(s.IW);
    // The status is reset before each step, so each step's status reflects that step alone.
    DMSRST(s.IW, 0);
    std::string out = captureUnit(kLog, [&] { DMSDEF(s.IW, st.name, st.num, st.len, st.w, 0); });
    if (st.message.empty()) {
      EXPECT_EQ(out, "");
      EXPECT_EQ(DMSERS(s.IW), 0);
    } else {
      // Messages carry a header and often a trailer, so only the presence of the expected line is
      // checked.
      EXPECT_NE(out.find(st.message + "\r\n"), std::string::npos) << out;
      EXPECT_LT(DMSERS(s.IW), 0);
    }
    EXPECT_EQ(DMSNUM(s.IW, st.name, 0), st.wantNum);
    if (st.wantNum > 0) {
      // wantLen shows whether a refused redefinition left the old length in place.
      EXPECT_EQ(DMSGTE(s.IW, 6, st.wantNum), st.wantLen);
    }
  }
}

// The store carries over from step to step: a name gets the next free number, its own number
// redefines it while it has no storage, and another array's number renames that array. A refused
// step uses no number; for instance G still gets 14. Words per element of 13 are corrupted and
// then restored by the before-hooks.
TEST(DmsDef, ImplicitNumberingCases) {
  Named s(Table::Implicit);
  const std::vector<DefStep> steps = {
      {"A", 0, 5, 1, "", 11, 5},
      {"B", 0, 2, 2, "", 12, 2},
      {"A", 0, 1, 1, "     The array name already exists (for array no.   11)", 11, 5},
      {"A", 11, 7, 2, "", 11, 7},  // its own number redefines while it has no storage
      {"A", 11, 3, 1, "     Occured for array  A", 11, 7,
       [](IntView IW) { EXPECT_GT(DMSPTR(IW, "A", 0), 0); }},
      {"A", 11, 3, 1, "     primary storage is already reserved", 11, 7},
      {"C", 20, 1, 1, "     Explicit numbering is requested, but not specified", 0, 0},
      {"B", 11, 1, 1, "     The array name already exists (for array no.   12)", 12, 2},
      {"D", 5, 1, 1, "     Illegal array number ( =    5 ) requested", 0, 0},
      {"D", 204, 1, 1, "     Illegal array number ( =  204 ) requested", 0, 0},
      {"D", -1, 1, 1, "     Illegal array number ( =   -1 ) requested", 0, 0},
      {"E", 12, 4, 1, "", 12, 4},  // renames 12
      {"B", 0, 3, 1, "", 13, 3},   // the old name is free again and gets the next number
      {"F", 13, 1, 1, "     The DMS \"book-keeping-system\" is corrupt", 0, 0,
       [](IntView IW) { DMSPTE(IW, 7, 13, -1); }},
      {"G", 0, 1, 0, "     Illegal number of words per element ( =   0 )", 0, 0,
       [](IntView IW) { DMSPTE(IW, 7, 13, 1); }},
      {"G", 0, 1, 1, "", 14, 1},   // the failed definition used no number
  };
  runSteps(s, steps);
  EXPECT_EQ(DMSNUM(s.IW, "B", 0), 13);
}

// In explicit mode number 0 is refused, numbers may be given in any order up to 203, and key 7
// reads 0.
TEST(DmsDef, ExplicitNumberingCases) {
  Named s(Table::Explicit);
  const std::vector<DefStep> steps = {
      {"A", 0, 1, 1, "     Implicit numbering is requested, but not specified", 0, 0},
      {"A", 15, 3, 1, "", 15, 3},
      {"B", 12, 1, 2, "", 12, 1},
      {"A", 20, 1, 1, "     The array name already exists (for array no.   15)", 15, 3},
      {"A", 15, 9, 2, "", 15, 9},
      {"C", 203, 0, 10, "", 203, 0},
  };
  runSteps(s, steps);
  EXPECT_EQ(DMSINF(s.IW, 9), 203);
  EXPECT_EQ(DMSINF(s.IW, 7), 0);
}

TEST(DmsDef, MessageOfANameInUse) {
  Named s(Table::Implicit);
  // The first definition takes number 11. The second, with the same name and no number, is refused
  // with the message checked below.
  DMSDEF(s.IW, "TCOORD", 0, 3, 2, 0);
  std::string out = captureUnit(kLog, [&] { DMSDEF(s.IW, "TCOORD", 0, 3, 2, 0); });
  EXPECT_EQ(out, kError + lines({"     Array  TCOORD  cannot be defined/redefined",
                                 "     The array name already exists (for array no.   11)"}) +
                     kTrailer0);
}

// Keys: 1 gives the length, 2 words per element, 3 the pointer (0 without storage), 4 and 5 the
// secondary tables, and 6 and 0 read 0. An unknown or malformed name gives -1 for any key. Nothing
// is written, and the status and unit stay unchanged for both starting statuses.
TEST(DmsInq, SilentForEveryKeyAndName) {
  Named s(Table::Implicit, 0, 20000, -203, 1);
  DMSDEF(s.IW, "A", 0, 5, 1, 0);
  DMSDEF(s.IW, "B", 0, 2, 2, 0);
  const int pa = DMSPTR(s.IW, "A", 0);
  // Table 9 entry 11 is what key 4 returns for array A, number 11.
  DMSPTE(s.IW, 9, 11, 77);  // a secondary-table entry
  struct Case {
    std::string name;
    int key, want;
  };
  const Case cases[] = {
      {"A", 1, 5},  {"A", 2, 1},  {"A", 3, pa}, {"A", 4, 77}, {"A", 5, 0},  {"A", 6, 0},
      {"A", 0, 0},  {"B", 1, 2},  {"B", 2, 2},  {"B", 3, 0},  {"Z", 1, -1}, {"Z", 2, -1},
      {"Z", 3, -1}, {"Z", 4, -1}, {"Z", 7, -1}, {"", 1, -1},  {"A B", 1, -1},
      {"ABCDEFGHI", 1, -1},
  };
  for (std::int32_t status : {0, -5}) {
    DMSRST(s.IW, status);
    for (const Case& c : cases) {
      int got = 0;
      std::string out = captureUnit(kLog, [&] { got = DMSINQ(s.IW, c.name, c.key); });
      EXPECT_EQ(got, c.want) << c.name << " key " << c.key;
      EXPECT_EQ(out, "") << c.name;
      EXPECT_EQ(DMSERS(s.IW), status);
      EXPECT_EQ(DMSINF(s.IW, 2), kLog);
    }
  }
}

TEST(DmsInq, NoSecondaryTablesReadZero) {
  Named s(Table::Implicit);
  DMSDEF(s.IW, "A", 0, 5, 1, 0);
  // Without secondary tables, keys 4 and 5 read 0 rather than -1.
  EXPECT_EQ(DMSINQ(s.IW, "A", 4), 0);
  EXPECT_EQ(DMSINQ(s.IW, "A", 5), 0);
}

TEST(DmsPtr, AllocatesOnFirstUseOnly) {
  Named s(Table::Implicit);
  DMSDEF(s.IW, "A", 0, 3, 1, 0);
  DMSDEF(s.IW, "R", 0, 2, 2, 0);
  const int top = s.top();
  // The name table fills 610..1015, so caller storage starts at 1016.
  EXPECT_EQ(top, 1016);  // above the name table
  EXPECT_EQ(DMSPTR(s.IW, "A", 0), 1016);
  EXPECT_EQ(s.top(), 1019);
  // A takes 1016..1018. The top 1019 is odd, so R starts there with no gap and gets pointer
  // (1019+1)/2 = 510.
  EXPECT_EQ(DMSPTR(s.IW, "R", 0), 510);  // words 1019..1022
  EXPECT_EQ(s.top(), 1023);
  // Later calls only return the existing pointers; nothing is allocated again and the top stays.
  EXPECT_EQ(DMSPTR(s.IW, "A", 0), 1016);
  EXPECT_EQ(DMSPTR(s.IW, "R", 0), 510);
  EXPECT_EQ(s.top(), 1023);
  EXPECT_EQ(DMSERS(s.IW), 0);
}

TEST(DmsPtr, Failures) {
  struct Case {
    const char* what;
    void (*prep)(IntView IW);
    const char* name;
    std::string out;
  };
  // Each case prepares a store where A and R are stored and the top is 1023, then asks DMSPTR for
  // one array. Every failure returns 0 and lowers the status once, even when a DMS 51 line
  // follows.
  const Case cases[] = {
      {"never defined", nullptr, "NONE",
       kError + "     Pointer requested for an undefined array (NONE)\r\n" + kTrailer0},
      {"storage not aligned", [](IntView IW) { DMSPTE(IW, 8, 12, 1024); }, "R",
       kError + "     Inconsistent (corrupt) DMS-info for array R\r\n" + kTrailer0},
      {"no room", [](IntView IW) { DMSDEF(IW, "BIG", 0, 20000, 1, 0); }, "BIG",
       kError + lines({"     Available primary (\"core\") storage (of   20000 words)",
                       "     exceeded (by   1022 words) for array number   13"}) +
           "     Occured for array  BIG\r\n"},
      {"bad name", nullptr, "A B",
       kError + "     Illegal character encountered in array name  A B\r\n" + kTrailer0 +
           "     Occured for array  A B\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Named s(Table::Implicit);
    DMSDEF(s.IW, "A", 0, 3, 1, 0);
    DMSDEF(s.IW, "R", 0, 2, 2, 0);
    DMSPTR(s.IW, "A", 0);
    DMSPTR(s.IW, "R", 0);  // 1019
    if (c.prep) c.prep(s.IW);
    int p = -1;
    std::string out = captureUnit(kLog, [&] { p = DMSPTR(s.IW, c.name, 0); });
    EXPECT_EQ(p, 0);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(DMSERS(s.IW), -1) << "DMS 51 lowers nothing more";
  }
}

TEST(DmsRel, ReleaseKeepsNameAndLengthAndMovesTheArraysAbove) {
  Named s(Table::Implicit);
  DMSDEF(s.IW, "A", 0, 3, 1, 0);
  DMSDEF(s.IW, "R", 0, 2, 2, 0);
  DMSPTR(s.IW, "A", 0);
  const int pr = DMSPTR(s.IW, "R", 0);
  // 2*pr-1 is R's first integer word, marked so the move can be checked.
  s.IW(2 * pr - 1) = 123;
  DMSREL(s.IW, "A", 0);
  EXPECT_EQ(DMSERS(s.IW), 0);
  EXPECT_EQ(DMSNUM(s.IW, "A", 0), 11);
  EXPECT_EQ(DMSINQ(s.IW, "A", 1), 3);
  EXPECT_EQ(DMSINQ(s.IW, "A", 3), 0);
  const int moved = DMSPTR(s.IW, "R", 0);
  // A's release frees 1016..1018. R must start on an odd word, so it goes to 1017, pointer 509.
  EXPECT_EQ(moved, 509);  // from word 1019 down to 1017
  EXPECT_EQ(s.IW(2 * moved - 1), 123);
  // A released name is re-booked with its own number, at the top.
  DMSDEF(s.IW, "A", 11, 4, 1, 0);
  // The top is 1021 after R, and A's four words are placed there.
  EXPECT_EQ(DMSPTR(s.IW, "A", 0), 1021);
  EXPECT_EQ(DMSERS(s.IW), 0);
}

// A name that is too long gives a DMS 11 message and a DMS 51 line, and then the release still
// reports the array as non-existing, so two headers are written.
TEST(DmsRel, Failures) {
  struct Case {
    const char* name;
    std::string out;
  };
  const Case cases[] = {
      {"NEVER", kError + lines({"     Storage allocation/release attempted for a non-",
                                "     existing array (NEVER)"}) + kTrailer0},
      {"ABCDEFGHI", kError + "     Array name  ABCDEFGHI  is too long\r\n" + kTrailer0 +
                        "     Occured for array  ABCDEFGHI\r\n" + kError +
                        lines({"     Storage allocation/release attempted for a non-",
                               "     existing array (ABCDEFGHI)"}) + kTrailer0},
  };
  for (const Case& c : cases) {
    Named s(Table::Implicit);
    std::string out = captureUnit(kLog, [&] { DMSREL(s.IW, c.name, 0); });
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_LT(DMSERS(s.IW), 0);
  }
}

// The table is placed at the old top 610 and takes 406 words, moving the book-keeping end to 1015
// and the top to 1016 while the high-water mark stays. Key 7 reads 11 only for numbering mode 1
// and 0 for other modes, key 8 is the fold flag and key 9 reads 10. The table words are zeroed
// even though the store is dirty.
TEST(DmsAnn, CreatesTheTableAboveTheBookKeeping) {
  struct Case {
    int nummod, fold;
    int word1;
  };
  const Case cases[] = {{1, 0, 11}, {0, 1, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    Named s(Table::None);
    DMSANN(s.IW, c.nummod, c.fold, 0);
    EXPECT_EQ(DMSERS(s.IW), 0);
    EXPECT_EQ(DMSGTE(s.IW, 8, 5), 610);
    EXPECT_EQ(s.top(), 1016);
    EXPECT_EQ(s.IW(2), 1015);
    EXPECT_EQ(DMSGTE(s.IW, 8, 3), 610) << "the high-water mark stays";
    EXPECT_EQ(DMSINF(s.IW, 7), c.word1);
    EXPECT_EQ(DMSINF(s.IW, 8), c.fold);
    EXPECT_EQ(DMSINF(s.IW, 9), 10);
    for (int k = 614; k <= 1015; ++k) ASSERT_EQ(s.IW(k), 0) << k;
  }
}

TEST(DmsAnn, OutOfOrderOrNoRoom) {
  struct Case {
    const char* what;
    int nwiwa, nla;
    void (*prep)(IntView IW);
    std::string out;
  };
  const std::string outOfOrder =
      kError + lines({"     Subroutine DMSANN is called out of order",
                      "     (or the DMS \"book-keeping-system\" is corrupt)"});
  // DMSANN is refused once any array has storage or when a header word is altered. Here IW(6) no
  // longer matches the 203 numbers. In a 34-word store the table needs 21 more words than exist.
  // Each refusal leaves table 8 entry 5 at 0 and the top as it was.
  const Case cases[] = {
      {"after an allocation", 20000, -203,
       [](IntView IW) {
         int e = 0, p = 0;
         MCMDEF(IW, 11, 1, 1, 0, e);
         MCMALL(IW, 11, p, 0, e);
       },
       outOfOrder},
      {"header inconsistent", 20000, -203, [](IntView IW) { IW(6) = 202; }, outOfOrder},
      {"no room", 34, -11, nullptr,
       kError + lines({"     The DMS \"book-keeping-system\" exceeds available",
                       "     storage space in work array by     21 words"}) + kTrailer0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Named s(Table::None, 0, c.nwiwa, c.nla);
    if (c.prep) c.prep(s.IW);
    const int top = s.top();
    std::string out = captureUnit(kLog, [&] { DMSANN(s.IW, 1, 0, 0); });
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(DMSERS(s.IW), -1);
    EXPECT_EQ(DMSGTE(s.IW, 8, 5), 0);
    EXPECT_EQ(s.top(), top);
  }
}

// DMSMOD gives 3 with no name table, 1 for implicit and 2 for explicit numbering, plus 10 with
// secondary tables. A first table word of 5, -1 or 10 is reported as corrupt and lowers the status
// once. The result then keeps only the secondary-table part, 0 or 10.
TEST(DmsMod, ModesAndCorruptCombinations) {
  struct Case {
    int isec;
    Table table;
    int corruptWord1;  // 99: leave the table as created
    int want, drop;
  };
  const Case cases[] = {
      {0, Table::None, 99, 3, 0},      {1, Table::None, 99, 13, 0},
      {0, Table::Implicit, 99, 1, 0},  {1, Table::Implicit, 99, 11, 0},
      {0, Table::Explicit, 99, 2, 0},  {1, Table::Explicit, 99, 12, 0},
      {0, Table::Implicit, 5, 0, 1},   {1, Table::Implicit, -1, 10, 1},
      {0, Table::Implicit, 10, 0, 1},
  };
  for (const Case& c : cases) {
    Named s(c.table, 0, 20000, -203, c.isec);
    // Table 8 entry 5 is the name table's first word, which holds the next implicit number.
    if (c.corruptWord1 != 99) s.IW(DMSGTE(s.IW, 8, 5)) = c.corruptWord1;
    int got = -1;
    std::string out = captureUnit(kLog, [&] { got = DMSMOD(s.IW); });
    EXPECT_EQ(got, c.want) << c.isec << " " << c.corruptWord1;
    EXPECT_EQ(DMSERS(s.IW), -c.drop);
    if (c.drop) {
      EXPECT_EQ(out, kError + "     The DMS \"book-keeping-system\" (MCM) is corrupt\r\n");
    }
  }
}

TEST(DmsName, FoldFlagSetLaterMakesCasesOneName) {
  Named s(Table::Implicit);
  DMSDEF(s.IW, "abc", 0, 1, 1, 0);
  // Without folding, "abc" and "ABC" are two names, numbers 11 and 12.
  EXPECT_EQ(DMSNUM(s.IW, "ABC", 0), 0);
  DMSDEF(s.IW, "ABC", 0, 1, 1, 0);
  EXPECT_EQ(DMSNUM(s.IW, "ABC", 0), 12);
  // Key 5 of DMSSET sets the fold flag, which needs a name table. From then on lower-case names
  // pack like upper case, so "abc" finds 12 and not 11.
  DMSSET(s.IW, 1, 5);
  EXPECT_EQ(DMSINF(s.IW, 8), 1);
  EXPECT_EQ(DMSNUM(s.IW, "abc", 0), 12);
}

}  // namespace
}  // namespace kelvorn
