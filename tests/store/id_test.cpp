// ID tables and identifier packing: the packing tables, unpacking, lookups
// that ignore blanks and fold case, full tables and the messages of each
// width, and names found back from a 32-character control record.
#include "store/id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform.h"
#include "support/text.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;

// The unit number that captureUnit listens on, also stored by each Table as its message unit, so
// messages from the ID routines land in the captured string.
constexpr int kLog = 17;

// An empty ID table of capacity CAP with W words per entry.
struct Table {
  // Five header words, then W words for each of CAP entries, all zero; the entry count in T(3)
  // therefore starts at 0.
  std::vector<std::int32_t> words;
  IntView T;
  // T is read 1-based here: T(1) is the capacity, T(2) the message unit and T(4) the fold flag;
  // the first entry starts at T(6), which is words[5].
  Table(int cap, int w, int fold, int unit = kLog) : words(5 + static_cast<std::size_t>(w * cap), 0) {
    T = IntView(words.data(), static_cast<std::int64_t>(words.size()));
    T(1) = cap;
    T(2) = unit;
    T(4) = fold;
  }
};

TEST(IdPack, EightAndFourCharacterPacking) {
  struct Case {
    std::string name;
    int ipk1, ipk2;
  };
  // An inner blank, a control character or more than eight characters gives -1. When the fault
  // lies in characters 5 to 8, as in "ABCDE F" and "ABCD\x01", the first word keeps its packing
  // and only the second word is -1.
  const Case pk8[] = {
      {"IDPROG", 43385052, 49410000}, {"MSTRU", 47535452, 55000000}, {"AB", 35360000, 0},
      {"ABCDEFGH", 35363738, 39404142}, {"", 0, 0},                   {"A B", -1, 0},
      {"ABCDE F", 35363738, -1},      {"\x7F", -1, 0},               {"ABCD\x01", 35363738, -1},
      {"ABCDEFGHI", -1, 0},
  };
  for (const Case& c : pk8) {
    // Both words are seeded with 99, so each case proves that both outputs are written, including
    // the 0 second word after a -1 first word.
    int p1 = 99, p2 = 99;
    IDPK8(c.name, p1, p2);
    EXPECT_EQ(p1, c.ipk1) << c.name;
    EXPECT_EQ(p2, c.ipk2) << c.name;
  }
  // IDPK4 packs one word; five characters or an inner blank give -1.
  const Case pk4[] = {{"", 0, 0},        {"AB", 35360000, 0}, {"IDPR", 43385052, 0},
                      {"!~", 3960000, 0}, {"A B", -1, 0},     {"ABCDE", -1, 0}};
  for (const Case& c : pk4) {
    int p = 99;
    IDPK4(c.name, p);
    EXPECT_EQ(p, c.ipk1) << c.name;
  }
}

TEST(IdPack, GroupPacking) {
  struct Case {
    std::string name;
    int n;
    std::vector<int> codes;
  };
  // The name is split into groups of four characters, one word each. An all-blank group gives 0,
  // so "ABCD    EFGH" leaves words 2 and 4 empty. An inner blank anywhere gives -1 in word 1 and
  // zeros elsewhere.
  const Case cases[] = {
      {"ABCD    EFGH", 4, {35363738, 0, 39404142, 0}},
      {"A B", 4, {-1, 0, 0, 0}},
      {"AB C", 4, {-1, 0, 0, 0}},
      {"ABC ", 4, {35363700, 0, 0, 0}},  // trailing blanks of a group are cut
      {"AB  CD", 8, {35360000, 37380000, 0, 0, 0, 0, 0, 0}},
      {"ABCDEFGH", 8, {35363738, 39404142, 0, 0, 0, 0, 0, 0}},
      {"", 4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Every word is seeded with 77, so the expected zeros prove that all N words are written.
    std::vector<std::int32_t> codes(static_cast<std::size_t>(c.n), 77);
    IDPKN(c.name, IntView(codes.data(), c.n), c.n);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), c.codes) << c.name;
  }
}

TEST(IdUnpack, OneWord) {
  struct Case {
    int ipk;
    std::string text;
    int nch;
  };
  // The text is padded with blanks to four characters. A word whose pairs are not identifier codes
  // gives nch -1 and a blank text, while a negative word reads as empty.
  const Case cases[] = {
      {43385052, "IDPR", 4}, {35360000, "AB  ", 2}, {3960000, "!~  ", 2}, {0, "    ", 0},
      {35003600, "A   ", 1},  // a pair 0 ends the text
      {2000000, "    ", -1},  // 2 + 30 is a blank, no identifier code
      {97000000, "    ", -1}, {-5, "    ", 0},
  };
  for (const Case& c : cases) {
    // The "xxxx" seed shows that the whole text is overwritten, even when nch is -1.
    FixedText<4> text("xxxx");
    int nch = 99;
    IDUPK4(c.ipk, text, nch);
    EXPECT_EQ(std::string(text.view()), c.text) << c.ipk;
    EXPECT_EQ(nch, c.nch) << c.ipk;
  }
}

TEST(IdUnpack, SeveralWordsFollowTheRunningCount) {
  struct Case {
    std::vector<std::int32_t> codes;
    std::string text;  // trailing blanks cut
    int nch;
  };
  const Case cases[] = {
      {{35363738, 39404142, 0, 0, 0, 0, 0, 0}, "ABCDEFGH", 8},
      {{35360000, 37380000, 0, 0, 0, 0, 0, 0}, "AB", 4},  // CD lies beyond the count
      {{35363738, 0, 39404142, 0}, "ABCD", 4},             // stops at the empty word
      {{0, 35360000, 0, 0}, "", 0},
      {{35363738, 39000000, 0, 0}, "ABCDE", 5},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> codes = c.codes;
    // The seed is longer than some results; trimming trailing blanks before the comparison checks
    // only the characters that IDUPKN placed.
    FixedText<32> text("garbage");
    int nch = 99;
    IDUPKN(IntView(codes.data(), static_cast<std::int64_t>(codes.size())),
           static_cast<int>(codes.size()), text, nch);
    EXPECT_EQ(std::string(trimRight(text.view())), c.text);
    EXPECT_EQ(nch, c.nch);
  }
}

TEST(IdTable, BlanksAndCaseInLookups) {
  struct Case {
    int fold;
    const char* added;
    const char* looked;
    int want;
  };
  const Case cases[] = {
      {1, "NNP", "nnp", 1},         {1, "NNP", " NNP", 1},     {1, "NNP", "NNP     ", 1},
      {1, "nnp", "NNP", 1},         {0, "NNP", "nnp", 0},      {0, "NNP", " NNP ", 1},
      {1, "NNP", "NNPX", 0},        {1, " ABCDEFG", "ABCDEFG", 1},
  };
  for (const Case& c : cases) {
    // Capacity 10 with two words per entry, which allows names of up to eight characters; the fold
    // flag changes with each case.
    Table t(10, 2, c.fold);
    int index = 0;
    // A first entry makes the case's name entry 2, so a hit (2) can be told apart from entry 1 and
    // from not found (0).
    IDADD(t.T, "IDPROG", index);
    IDADD(t.T, c.added, index);
    EXPECT_EQ(index, 2) << c.added;
    // Leading and trailing blanks are ignored both when adding and when looking up, whatever the
    // flag; case is folded only when the flag is 1, and "NNPX" shows that no prefix match occurs.
    const int got = IDXIST(t.T, c.looked);
    EXPECT_EQ(got, c.want == 0 ? 0 : 2) << c.added << " / " << c.looked;
  }
  // Without the flag, the lower-case form is a second identifier.
  Table t(10, 2, 0);
  int index = 0;
  IDADD(t.T, "NNP", index);
  IDADD(t.T, "nnp", index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(t.T(3), 2);
  EXPECT_EQ(t.T(6), 48485000);  // N N P packed
}

TEST(IdTable, WidthsStoreTheirWords) {
  // Four words per entry, one four-character group each; the blank run separates groups, so
  // "ABCDEFGH" is a different name.
  Table t16(3, 4, 1);
  int index = 0;
  IDADD_16(t16.T, "ABCD    EFGH", index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(std::vector<std::int32_t>(t16.words.begin() + 5, t16.words.begin() + 9),
            (std::vector<std::int32_t>{35363738, 0, 39404142, 0}));
  EXPECT_EQ(IDXIST_16(t16.T, "abcd    efgh"), 1);
  EXPECT_EQ(IDXIST_16(t16.T, "ABCDEFGH"), 0);

  // Eight words per entry allow 32 characters, the longest legal name; the error test refuses 33.
  Table t32(3, 8, 0);
  const std::string longest(32, 'Z');
  IDADD_32(t32.T, longest, index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(IDXIST_32(t32.T, longest), 1);
  IDADD_32(t32.T, "GROUP_2", index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(IDXIST_32(t32.T, "   GROUP_2"), 2);
}

enum class Op { Xist, Add };

TEST(IdTable, IllegalIdentifierMessagesOfEachWidth) {
  struct Case {
    Op op;
    int w;
    int fold;
    std::string name;
    std::string out;
  };
  // The unit layout uses CR LF line ends, a heading indented two blanks, an empty line, then the
  // detail indented four blanks.
  const auto msg = [](const std::string& head, const std::string& detail) {
    return "\r\n  " + head + "\r\n\r\n    " + detail + "\r\n";
  };
  // Only IDXIST of width 2 reports the length wording. Its name is shown without leading blanks
  // and in upper case when the fold flag is set, as "  abcdefg" becomes "ABCDEFG"; IDADD folds "a
  // b" the same way.
  const Case cases[] = {
      {Op::Xist, 2, 0, "A B", msg("*** ERROR IN IDXIST  ***", "Identifier length = 0 or > 8: A B")},
      {Op::Xist, 2, 1, "  abcdefg", msg("*** ERROR IN IDXIST  ***", "Identifier length = 0 or > 8: ABCDEFG")},
      {Op::Xist, 2, 0, "        ", msg("*** ERROR IN IDXIST  ***", "Identifier length = 0 or > 8: ")},
      {Op::Xist, 4, 0, "A B", msg("*** ERROR IN IDXIST_16  ***", "Illegal Identifier : A B")},
      {Op::Xist, 8, 0, std::string(33, 'Q'),
       msg("*** ERROR IN IDXIST_32  ***", "Illegal Identifier : " + std::string(33, 'Q'))},
      {Op::Add, 2, 1, "a b", msg("*** ERROR IN IDADD  ***", "Illegal Identifier : A B")},
      {Op::Add, 4, 0, "", msg("*** ERROR IN IDADD_16  ***", "Illegal Identifier : ")},
      {Op::Add, 8, 0, "X\tY", msg("*** ERROR IN IDADD_32  ***", "Illegal Identifier : X\tY")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t(4, c.w, c.fold);
    int result = 99;
    std::string out = captureUnit(kLog, [&] {
      if (c.op == Op::Xist) {
        result = c.w == 2 ? IDXIST(t.T, c.name) : c.w == 4 ? IDXIST_16(t.T, c.name) : IDXIST_32(t.T, c.name);
      } else if (c.w == 2) {
        IDADD(t.T, c.name, result);
      } else if (c.w == 4) {
        IDADD_16(t.T, c.name, result);
      } else {
        IDADD_32(t.T, c.name, result);
      }
    });
    EXPECT_EQ(out, c.out);
    // A refused name yields 0 and adds no entry.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.T(3), 0);
  }
}

TEST(IdTable, FullTableOfEachWidth) {
  for (int w : {2, 4, 8}) {
    SCOPED_TRACE(w);
    // Capacity 2 with folding on, so "a" later matches the stored "A".
    Table t(2, w, 1);
    const auto add = [&](const char* name) {
      int index = 99;
      if (w == 2) IDADD(t.T, name, index);
      if (w == 4) IDADD_16(t.T, name, index);
      if (w == 8) IDADD_32(t.T, name, index);
      return index;
    };
    EXPECT_EQ(add("A"), 1);
    EXPECT_EQ(add("B"), 2);
    int index = 99;
    // A third distinct name overflows the table: the message names the capacity, index is 0, and
    // the count stays at 2.
    std::string out = captureUnit(kLog, [&] { index = add("C"); });
    const std::string head = w == 2 ? "IDADD  ***" : w == 4 ? "IDADD_16  ***" : "IDADD_32  ***";
    EXPECT_EQ(out, "\r\n  *** ERROR IN " + head + "\r\n\r\n    Number of IDS exceeds maximum of :      2\r\n");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(t.T(3), 2);
    // A name already present returns its entry without a capacity message, because the lookup
    // comes before the room check.
    out = captureUnit(kLog, [&] { index = add("a"); });
    EXPECT_EQ(out, "") << "a name already present needs no room";
    EXPECT_EQ(index, 1);
  }
}

TEST(IdTable, UnitZeroOrLessWritesToStandardOutput) {
  for (int unit : {0, -4}) {
    // With a unit of zero or less, the message goes to standard output with plain LF line ends.
    Table t(2, 2, 0, unit);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(IDXIST(t.T, "A B"), 0);
    // Flushing is needed before the capture ends; otherwise buffered output could be missing from
    // the captured string.
    plat::flush(plat::kStdOut);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n  *** ERROR IN IDXIST  ***\n\n    Identifier length = 0 or > 8: A B\n");
  }
}

// A 32-character control record of 6 value slots in ID form, filled by hand
// as the record's opening would: four header names, then two groups.
struct Record32 {
  // REC views the 64 words; T is the ID table held inside the record, starting at REC(7).
  std::vector<std::int32_t> words = std::vector<std::int32_t>(64, 0);
  IntView REC{words.data(), 64};
  IntView T = REC.from(7);
  Record32() {
    // Id2Nam_32 checks REC(1) = -1 as the mark of ID form; the RecordNotInIdForm test sets 0 and
    // gets ierr -2. REC(2) holds the six slots, and REC(3) and REC(4) hold header values.
    REC(1) = -1;
    REC(2) = 6;
    REC(3) = 761214;
    REC(4) = 120000;
    T(1) = 6;
    T(2) = kLog;
    T(4) = 1;
    T(5) = 1;
    int index = 0;
    // The names are added in slot order, so entry k names slot k; REC(5) and REC(6) give the two
    // group slots the values 7 and 8.
    for (const char* n : {"ISTTYP", "MXSTRU", "IOPxyz", "IOPyzx", "GROUP_ONE", "AB  CD"}) {
      IDADD_32(T, n, index);
    }
    REC(5) = 7;
    REC(6) = 8;
  }
};

TEST(Id2Nam32, NamesByValueSkipTheHeaderSlots) {
  struct Case {
    int ival;
    std::string name;
  };
  // A value held in a header word (-1, 6 or 761214) finds no name, so only the group slots answer
  // a search by value.
  const Case cases[] = {
      {7, "GROUP_ONE"}, {8, "AB"}, {-1, ""}, {6, ""}, {761214, ""}, {999, ""},
  };
  for (const Case& c : cases) {
    Record32 r;
    FixedText<32> name("dirt");
    int ierr = 0;
    std::string out = captureUnit(kLog, [&] { Id2Nam_32(name, c.ival, r.REC, kLog, ierr); });
    EXPECT_EQ(std::string(trimRight(name.view())), c.name) << c.ival;
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(out, "");
  }
}

TEST(Id2Nam32, RecordNotInIdForm) {
  Record32 r;
  r.REC(1) = 0;
  FixedText<32> name("dirt");
  int ierr = -1;
  std::string out = captureUnit(kLog, [&] { Id2Nam_32(name, 7, r.REC, kLog, ierr); });
  EXPECT_EQ(out, "\r\n  *** ERROR IN Id2Nam_32 ***\r\n");
  EXPECT_EQ(ierr, -2);
  // On failure the name comes back as 32 blanks, not the "dirt" seed.
  EXPECT_EQ(std::string(name.view()), std::string(32, ' '));
}

TEST(IdGtch32, EntryByPosition) {
  struct Case {
    int k;
    std::string name;
    bool message;
  };
  // The table was built with folding, so "IOPxyz" comes back as "IOPXYZ". Any k outside 1..6 gives
  // a blank name and the bare heading.
  const Case cases[] = {{1, "ISTTYP", false}, {3, "IOPXYZ", false}, {5, "GROUP_ONE", false},
                        {0, "", true},        {7, "", true},         {-3, "", true}};
  for (const Case& c : cases) {
    Record32 r;
    FixedText<32> name("dirt");
    std::string out = captureUnit(kLog, [&] { IDGTCH_32(name, r.T, c.k); });
    EXPECT_EQ(std::string(trimRight(name.view())), c.name) << c.k;
    EXPECT_EQ(out, c.message ? "\r\n  *** ERROR IN IDGTCH_32 ***\r\n" : "") << c.k;
  }
}

}  // namespace
}  // namespace kelvorn
