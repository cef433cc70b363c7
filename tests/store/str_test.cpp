// Control records: opening and the header stamp, quiet and strict records,
// the 16- and 32-character forms, a full record and the fixed-name form.
#include "store/str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/id.h"
#include "support/platform.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// Tests the control record kept in a view of 32-bit words. STROPN and its _16 and _32 forms lay
// out the record, PTSTRU writes a value under a name and GTSTRU reads it back. As the cases pin
// it, words 1 to 4 hold the four header values (type, slot count, date and time stamp) and user
// values follow from word 5. Right after the last slot come five control words: capacity, log
// unit, name count, a case-folding flag and a quiet flag, so the name count sits at REC(REC(2)+3).
// Messages go to unit kLog and are captured whole. The tests in this file that set the clock put
// it back to all zeros at the end.
constexpr int kLog = 17;

// Prefills n words with 99 so any word a call leaves alone stands out. REC is a 1-based view over
// the vector, with REC(1) being words[0]. REC takes words.data() in the init list, which works
// because words is declared first.
struct Record {
  std::vector<std::int32_t> words;
  IntView REC;
  explicit Record(int n, std::int32_t fill = 99) : words(static_cast<std::size_t>(n), fill), REC(words.data(), n) {}
};

// STRSTP gives type -1, a date code ending in month and day, and the time as hhmmss (9:05:07 gives
// 90507). The cases straddle 2088 and 2089, where the year part falls from 138 to 39.
TEST(Strstp, DateAndTimeCodes) {
  struct Case {
    plat::DateTime now;
    int date, time;
  } cases[] = {
      {{2026, 12, 14, 9, 5, 7}, 761214, 90507},   {{1999, 1, 1, 0, 0, 0}, 490101, 0},
      {{2088, 12, 31, 23, 59, 59}, 1381231, 235959}, {{2089, 1, 1, 12, 0, 1}, 390101, 120001},
      {{2000, 2, 29, 0, 0, 59}, 500229, 59},
  };
  for (const Case& c : cases) {
    plat::setClock(c.now);
    int type = 0, date = 0, time = 0;
    STRSTP(type, date, time);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(date, c.date) << c.now.year;
    EXPECT_EQ(time, c.time) << c.now.year;
    // The same stamp heads every record opened then.
    Record r(610);
    int ierr = 0;
    // The third argument is the case-folding flag (see CaseOfNames) and the fourth the quiet flag
    // (see StrictRecordMessages).
    STROPN(r.REC, 610, 1, 1, kLog, ierr);
    // Header names are looked up like user names, so with folding on the mixed-case IOPxyz and
    // iopyzx both match.
    EXPECT_EQ(GTSTRU(r.REC, "IOPxyz", kLog, ierr), c.date);
    EXPECT_EQ(GTSTRU(r.REC, "iopyzx", kLog, ierr), c.time);
    EXPECT_EQ(ierr, 0);
  }
  plat::setClock({0, 0, 0, 0, 0, 0});
}

// With 8-character names each slot takes three words, so 610 words give (610-10)/3 = 200 slots.
// The control words then sit at REC(201) to REC(205), and the name count starts at 4 for the
// header names.
TEST(Stropn, LayoutOfTheModelRecord) {
  plat::setClock({2026, 12, 14, 9, 5, 7});
  Record r(610);
  int ierr = 0;
  STROPN(r.REC, 610, 1, 1, kLog, ierr);
  EXPECT_EQ(ierr, 0);
  // words[0..4] are REC(1..5): type, slot count, date, time, and the still-empty first user slot.
  std::vector<int> head(r.words.begin(), r.words.begin() + 5);
  EXPECT_EQ(head, (std::vector<int>{-1, 200, 761214, 90507, 0}));
  std::vector<int> table(r.words.begin() + 200, r.words.begin() + 205);
  EXPECT_EQ(table, (std::vector<int>{200, kLog, 4, 1, 1}));
  EXPECT_EQ(r.REC(606), 0);  // the words behind the names are cleared too
  EXPECT_EQ(r.REC(610), 0);
  EXPECT_EQ(GTSTRU(r.REC, "MXSTRU", kLog, ierr), 200);
  EXPECT_EQ(GTSTRU(r.REC, "ISTTYP", kLog, ierr), -1);
  plat::setClock({0, 0, 0, 0, 0, 0});
}

// Each passing size is exactly ten words plus four slots: 10 + 4×3 = 22 for STROPN, 10 + 4×5 = 30
// for the 16-character form and 10 + 4×9 = 46 for the 32-character form.
TEST(Stropn, TooSmallRecords) {
  using Open = void (*)(IntView, int, int, int, int, int&);
  struct Case {
    Open open;
    const char* name;
    int nwords;
    bool ok;
  } cases[] = {
      {STROPN, "STROPN", 15, false},    {STROPN, "STROPN", 22, true},
      {STROPN_16, "STROPN_16", 19, false}, {STROPN_16, "STROPN_16", 30, true},
      {STROPN_32, "STROPN_32", 27, false}, {STROPN_32, "STROPN_32", 46, true},
  };
  for (const Case& c : cases) {
    Record r(c.nwords);
    int ierr = 0;
    std::string log = captureUnit(kLog, [&] { c.open(r.REC, c.nwords, 1, 1, kLog, ierr); });
    if (c.ok) {
      EXPECT_EQ(log, "") << c.name << c.nwords;
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(r.REC(2), 4) << c.name;
    } else {
      EXPECT_EQ(log, lines({"", std::string("  *** ERROR IN ") + c.name + " ***"})) << c.name;
      EXPECT_EQ(ierr, -1);
      // A failed open writes only the error banner, sets IERR to -1 and leaves every word at its
      // 99 fill.
      EXPECT_EQ(r.words, std::vector<std::int32_t>(static_cast<std::size_t>(c.nwords), 99)) << c.name;
    }
  }
}

TEST(Gtstru, QuietRecordReadsZeroAndAddsOnWrite) {
  Record r(610);
  int ierr = 0;
  STROPN(r.REC, 610, 1, 1, kLog, ierr);
  std::string log = captureUnit(kLog, [&] {
    // In a quiet record an unknown name reads as 0 with no message.
    EXPECT_EQ(GTSTRU(r.REC, "iXact", kLog, ierr), 0);
    PTSTRU(r.REC, "IDPROG", 10, kLog, ierr);
    EXPECT_EQ(r.REC(5), 10);  // the first slot after the header values
    EXPECT_EQ(GTSTRU(r.REC, "idprog", kLog, ierr), 10);
    PTSTRU(r.REC, "nnp", 7, kLog, ierr);
    // Leading blanks are dropped, so this entry is found later by plain NEL.
    PTSTRU(r.REC, "  NEL", 3, kLog, ierr);
    PTSTRU(r.REC, "NNP", 8, kLog, ierr);  // the same name: overwritten
    EXPECT_EQ(GTSTRU(r.REC, "Nnp", kLog, ierr), 8);
    EXPECT_EQ(GTSTRU(r.REC, "NEL", kLog, ierr), 3);
  });
  EXPECT_EQ(log, "");
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r.REC(203), 7);  // four header names and three more

  // An illegal name: the table says so; a read still gives 0 quietly, a
  // write fails.
  log = captureUnit(kLog, [&] { EXPECT_EQ(GTSTRU(r.REC, "A B", kLog, ierr), 0); });
  // An illegal name still gets its message from the lookup, but a quiet read leaves IERR at 0.
  EXPECT_NE(log, "");
  EXPECT_EQ(ierr, 0);
  log = captureUnit(kLog, [&] { PTSTRU(r.REC, "A B", 1, kLog, ierr); });
  // The failed write lowers IERR from 0 to -1 and leaves the name count at 7.
  EXPECT_NE(log.find("      PARAMETER NOT FOUND:A B\r\n      LEAVING PTSTRU\r\n\r\n\r\n\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(r.REC(203), 7);
}

// With the quiet flag 0, a missing name is an error for both read and write. GTSTRU returns 0,
// PTSTRU adds nothing, and each failure lowers IERR by one, so it ends at -2. The three widths
// differ only in the routine name in the banners.
TEST(Gtstru, StrictRecordMessages) {
  struct Case {
    const char* what;
    int width;
    std::string log;
  } cases[] = {
      {"8", 8,
       lines({"", "  *** ERROR IN GTSTRU ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING GTSTRU", "", "", "",
              "", "  *** ERROR IN PTSTRU ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING PTSTRU", "", "",
              ""})},
      {"16", 16,
       lines({"", "  *** ERROR IN GTSTRU_16 ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING GTSTRU_16", "", "",
              "", "", "  *** ERROR IN PTSTRU_16 ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING PTSTRU_16", "",
              "", ""})},
      {"32", 32,
       lines({"", "  *** ERROR IN GTSTRU_32 ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING GTSTRU_32", "", "",
              "", "", "  *** ERROR IN PTSTRU_32 ***", "      PARAMETER NOT FOUND:NNP", "      LEAVING PTSTRU_32", "",
              "", ""})},
  };
  for (const Case& c : cases) {
    // 200 words is above the minimum for all three widths, so the opens themselves succeed.
    Record r(200);
    int ierr = 0;
    int value = -5;
    std::string log = captureUnit(kLog, [&] {
      if (c.width == 8) {
        STROPN(r.REC, 200, 1, 0, kLog, ierr);
        value = GTSTRU(r.REC, "NNP", kLog, ierr);
        PTSTRU(r.REC, "NNP", 5, kLog, ierr);
      } else if (c.width == 16) {
        STROPN_16(r.REC, 200, 1, 0, kLog, ierr);
        value = GTSTRU_16(r.REC, "NNP", kLog, ierr);
        PTSTRU_16(r.REC, "NNP", 5, kLog, ierr);
      } else {
        STROPN_32(r.REC, 200, 1, 0, kLog, ierr);
        value = GTSTRU_32(r.REC, "NNP", kLog, ierr);
        PTSTRU_32(r.REC, "NNP", 5, kLog, ierr);
      }
    });
    EXPECT_EQ(value, 0) << c.what;
    EXPECT_EQ(ierr, -2) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
    int nslot = r.REC(2);
    EXPECT_EQ(r.REC(nslot + 3), 4) << c.what;  // no name was added
    EXPECT_EQ(r.REC(5), 0) << c.what;          // nothing stored
  }
}

TEST(Gtstru, WideNames) {
  Record m(100), g(300);
  int ierr = 0;
  STROPN_16(m.REC, 100, 1, 1, kLog, ierr);
  STROPN_32(g.REC, 300, 1, 1, kLog, ierr);
  const std::string mat = "steel_s355_grade";                  // 16 characters
  const std::string grp = "GROUP_OF_ALL_THE_UPPER_FLOOR_BMS";  // 32 characters
  // Folding is on, so the upper-case spelling used below finds this lower-case name.
  PTSTRU_16(m.REC, mat, 3, kLog, ierr);
  PTSTRU_32(g.REC, grp, 4, kLog, ierr);
  EXPECT_EQ(GTSTRU_16(m.REC, "STEEL_S355_GRADE", kLog, ierr), 3);
  EXPECT_EQ(GTSTRU_32(g.REC, grp, kLog, ierr), 4);
  EXPECT_EQ(GTSTRU_16(m.REC, "MXSTRU", kLog, ierr), 18);  // (100-10)/5 slots
  EXPECT_EQ(GTSTRU_32(g.REC, "MXSTRU", kLog, ierr), 32);  // (300-10)/9
  EXPECT_EQ(ierr, 0);
  // Only the first 16 characters of a longer name are added.
  std::string log = captureUnit(kLog, [&] { PTSTRU_16(m.REC, mat + "XY", 9, kLog, ierr); });
  EXPECT_NE(log, "");  // the lookup calls the long name illegal first
  EXPECT_EQ(ierr, 0);
  // The 18-character write landed on the existing 16-character entry, replacing 3 with 9.
  EXPECT_EQ(GTSTRU_16(m.REC, mat, kLog, ierr), 9);
}

// The append without search leaves every word of the record as PTSTRU_32
// leaves it, and writes the same messages for an illegal name and a full
// table.
TEST(Ptstru, NewNameAppendsAsPtstru32) {
  const int words = 10 + 9 * 7;  // the header names and three more
  Record a(words), b(words);
  int ierrA = 0, ierrB = 0;
  STROPN_32(a.REC, words, 1, 1, kLog, ierrA);
  STROPN_32(b.REC, words, 1, 1, kLog, ierrB);
  // Twin records take the same names. "bad name" is illegal, and "_FULL" finds all seven slots
  // taken, so both routines fail there in the same way.
  for (const char* name : {"_top", "_BOT", "bad name", "_THIRD", "_FULL"}) {
    SCOPED_TRACE(name);
    const std::string logA = captureUnit(kLog, [&] { PTSTRU_32(a.REC, name, 5, kLog, ierrA); });
    const std::string logB = captureUnit(kLog, [&] { ptstruNew32(b.REC, name, 5, kLog, ierrB); });
    EXPECT_EQ(logB, logA);
    EXPECT_EQ(ierrB, ierrA);
    EXPECT_EQ(b.words, a.words);
  }
  EXPECT_EQ(ierrA, -2);  // the illegal name and the full table
  // The lower-case first name was folded on append and is found as _TOP.
  EXPECT_EQ(GTSTRU_32(b.REC, "_TOP", kLog, ierrB), 5);
}

// up opens with folding and exact without it. In exact mode only the stored spelling matches, and
// the header name is stored as IOPxyz, so IOPXYZ reads 0 there.
TEST(Gtstru, CaseOfNames) {
  plat::setClock({2026, 12, 14, 0, 0, 0});
  Record up(200), exact(200);
  int ierr = 0;
  STROPN(up.REC, 200, 1, 1, kLog, ierr);
  STROPN(exact.REC, 200, 0, 1, kLog, ierr);
  PTSTRU(up.REC, "Nnp", 1, kLog, ierr);
  PTSTRU(exact.REC, "Nnp", 1, kLog, ierr);
  struct Case {
    bool upper;
    const char* name;
    int value;
  } cases[] = {
      {true, "NNP", 1},  {true, "nnp", 1},  {true, "iopxyz", 761214},  {true, "IOPXYZ", 761214},
      {false, "Nnp", 1}, {false, "NNP", 0}, {false, "IOPxyz", 761214}, {false, "IOPXYZ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GTSTRU(c.upper ? up.REC : exact.REC, c.name, kLog, ierr), c.value) << c.upper << c.name;
  }
  EXPECT_EQ(ierr, 0);
  // Opening again resets the record.
  STROPN(up.REC, 200, 1, 1, kLog, ierr);
  // After the reopen the user name is gone and the count is back to the four header names.
  EXPECT_EQ(GTSTRU(up.REC, "NNP", kLog, ierr), 0);
  EXPECT_EQ(up.REC(up.REC(2) + 3), 4);
  plat::setClock({0, 0, 0, 0, 0, 0});
}

// The 196 user names and the four header names fill all 200 slots, so the 197th name fails.
TEST(Ptstru, FullModelRecord) {
  Record r(610);
  int ierr = 0;
  STROPN(r.REC, 610, 1, 1, kLog, ierr);
  for (int k = 1; k <= 196; ++k) PTSTRU(r.REC, "N" + std::to_string(k), k, kLog, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r.REC(200), 196);  // the last slot
  std::string log = captureUnit(kLog, [&] { PTSTRU(r.REC, "ONEMORE", 1, kLog, ierr); });
  EXPECT_NE(log.find("200"), std::string::npos) << log;  // the table's maximum message
  // A full table ends with the same not-found banner as an illegal name. Only the tail is compared
  // because the capacity message comes first.
  const std::string tail = lines({"", "  *** ERROR IN PTSTRU ***", "      PARAMETER NOT FOUND:ONEMORE",
                                  "      LEAVING PTSTRU", "", "", ""});
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(GTSTRU(r.REC, "N196", kLog, ierr), 196);
  EXPECT_EQ(r.REC(201), 200);  // the table's capacity word is intact
}

// When REC(1) is 0 or more, GTSTRU reads the fixed word STRNAM gives each name. Word i holds 1000
// + i to show which word was read. Unknown and lower-case names read 0 without a message, and a
// write to a known name lands on its word, here NGE on word 11.
TEST(Gtstru, FixedNameForm) {
  Record r(200);
  for (int i = 1; i <= 200; ++i) r.REC(i) = 1000 + i;
  r.REC(1) = 0;  // word 1 of 0 or more: the fixed-name form
  int ierr = 0;
  struct Case {
    const char* name;
    int value;
  } cases[] = {
      {"NEL", 1002}, {"NAMD", 1132}, {"NELRESXX", 1111}, {"MXSTRU", 1110}, {"", 1106}, {"NOSUCH", 0}, {"nel", 0},
  };
  std::string log = captureUnit(kLog, [&] {
    for (const Case& c : cases) EXPECT_EQ(GTSTRU(r.REC, c.name, kLog, ierr), c.value) << c.name;
    PTSTRU(r.REC, "NGE", 77, kLog, ierr);
  });
  EXPECT_EQ(log, "");
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r.REC(11), 77);
  // It never gains names, and the wide forms do not read it.
  log = captureUnit(kLog, [&] {
    // A write to an unknown name and a _16 read both fail with full banners, taking IERR from 0 to
    // -2.
    PTSTRU(r.REC, "NOSUCH", 1, kLog, ierr);
    GTSTRU_16(r.REC, "NEL", kLog, ierr);
  });
  EXPECT_EQ(log, lines({"", "  *** ERROR IN PTSTRU ***", "      PARAMETER NOT FOUND:NOSUCH", "      LEAVING PTSTRU",
                        "", "", "", "", "  *** ERROR IN GTSTRU_16 ***", "      PARAMETER NOT FOUND:NEL",
                        "      LEAVING GTSTRU_16", "", "", ""}));
  EXPECT_EQ(ierr, -2);
}

// STRNAM ignores trailing blanks and is case-sensitive, and an all-blank name has its own word,
// 106. NNPXYZ maps to nothing, though in FixedNameForm GTSTRU reads NELRESXX at NELRES's word.
TEST(Strnam, FixedTable) {
  struct Case {
    const char* name;
    int pos;
  } cases[] = {
      {"NNP", 1},     {"NNP     ", 1},  {"IWINDW", 105}, {"      ", 106}, {"MXSTRU", 110}, {"NELRES", 111},
      {"NNPRES", 112}, {"INPQEX", 116}, {"LENS70", 131}, {"NAMD", 132},   {"NJOINTS", 60}, {"NWMNPC", 63},
      {"nnp", 0},     {"NNPXYZ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(STRNAM(c.name), c.pos) << c.name;
}

// Only the four header names qualify, in any case and with surrounding blanks. A prefix or an
// extension of one does not.
TEST(Strnam, HeaderNamesAreNotUserNames) {
  struct Case {
    const char* name;
    bool header;
  } cases[] = {
      {"ISTTYP", true}, {"mxstru", true}, {"IOPxyz", true}, {" IOPYZX  ", true},
      {"IOPXY", false}, {"ISTTYPE", false}, {"", false},     {"NNP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRecordHeaderName(c.name), c.header) << c.name;
}

}  // namespace
// The hashed names answer every lookup as GTSTRU_32 does: value, messages
// and error count, in quiet and strict records, for names held, names not
// held, names that fold, illegal names and a name held twice.
TEST(Stru32Names, AnswersAsGtstru32) {
  const char* names[] = {"GIRDERS", "grp_roof", "GROUP_OF_ALL_THE_UPPER_FLOOR_BMS", "  COLS  ", "MXSTRU",
                         "ISTTYP", "NOPE", "girders", "", "A B", "GROUP_OF_ALL_THE_UPPER_FLOOR_BMSX",
                         "\tCOLS", "COLS"};
  // Each mix of quiet or strict with folding or exact gets a fresh record.
  for (int quiet = 0; quiet <= 1; ++quiet) {
    for (int fold = 0; fold <= 1; ++fold) {
      Record r(400);
      int ierr = 0;
      STROPN_32(r.REC, 400, fold, 1, kLog, ierr);
      PTSTRU_32(r.REC, "GIRDERS", 11, kLog, ierr);
      PTSTRU_32(r.REC, "grp_roof", 12, kLog, ierr);
      PTSTRU_32(r.REC, "GROUP_OF_ALL_THE_UPPER_FLOOR_BMS", 13, kLog, ierr);
      PTSTRU_32(r.REC, "COLS", 14, kLog, ierr);
      int twice = 0;
      idAppendNew32(r.REC.from(r.REC(2) + 1), "COLS", twice);  // a second COLS entry
      // twice is the new entry's slot, used directly as the word that holds its value. The 15
      // tells the second COLS apart from the first.
      r.REC(twice) = 15;
      int nslot = r.REC(2);
      // The quiet flag is set by hand after the writes, so the strict case still has its names
      // added.
      r.REC(nslot + 5) = quiet;
      Stru32Names index;
      // The index is built on the finished record, and each lookup is compared with GTSTRU_32 on
      // that same record.
      index.build(r.REC);
      for (const char* name : names) {
        int ierrA = 0, ierrB = 0, a = -1, b = -1;
        const std::string logA = captureUnit(kLog, [&] { a = GTSTRU_32(r.REC, name, kLog, ierrA); });
        const std::string logB = captureUnit(kLog, [&] { b = index.get(r.REC, name, kLog, ierrB); });
        EXPECT_EQ(b, a) << name << " quiet " << quiet << " fold " << fold;
        EXPECT_EQ(ierrB, ierrA) << name;
        EXPECT_EQ(logB, logA) << name;
      }
    }
  }
  // Not built: the record's own lookup.
  Record r(200);
  int ierr = 0;
  STROPN_32(r.REC, 200, 1, 1, kLog, ierr);
  PTSTRU_32(r.REC, "BEAMS", 7, kLog, ierr);
  // When no index was built, the lookup falls back to the record's own.
  Stru32Names none;
  EXPECT_EQ(none.get(r.REC, "BEAMS", kLog, ierr), 7);
}

}  // namespace kelvorn
