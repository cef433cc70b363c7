// The STAAD line scanner on small files: keyword search, UNIT lines, logical
// lines and records, ID lists, keyword values and the command store sizes.
#include "staad/scan.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "store/ar.h"
#include "support/fi.h"
#include "support/workarray.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;
using testing_staad::StaadFiles;

std::string word(TextArray w, int k) { return std::string(trimRight({w(k).data(), w(k).size()})); }

StadUnits startUnits(const char* length, const char* force) {
  StadUnits u;
  u(1) = length;
  u(2) = force;
  return u;
}

// TEXT as the STAAD file, set up for the scanner, with token arrays of CAP
// items.
struct Scanner {
  explicit Scanner(const std::string& text, int cap = 20) : files(text), tok(cap) {
    STAD_OPEN(kStaadUnit, kConsoleUnit, ierr);
  }
  // The next logical line: its item count as STAD_RDMIX gives it.
  int rdmix(int lunmsg = kConsoleUnit) {
    int n = 99;
    STAD_RDMIX(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), kStaadUnit, lunmsg, ierr);
    return n;
  }
  int search(const char* key1, int n1, const char* key2, int n2, StadUnits& units) {
    STAD_SEARCH(key1, n1, key2, n2, units, "Forward", kStaadUnit, kConsoleUnit, ierr, kLogUnit);
    return n1;
  }
  StaadFiles files;
  StadTokens tok;
  int ierr = 0;
};

TEST(StadSearch, FindsTheHeaderByItsLeadingLetters) {
  struct Case {
    const char* line;
    bool found;
  };
  const Case cases[] = {
      {"JOINT COORDINATES", true},
      {"joint coord", true},
      {"JOINTS COORDINATES", true},
      {"JOINT COO 1 0 0", true},
      {"JOINT LOAD", false},
      {"JOIN COORDINATES", false},
      {"JOINT", false},                // no second item
      {"JOINT 5 COORDINATES", false},  // the second item is a number
      {"1 JOINT COORDINATES", false},  // a line starting with a number
      {"* JOINT COORDINATES", false},  // a comment
      {"  JOINT   COORDINATES ! joints", true},
  };
  for (const Case& c : cases) {
    Scanner sc(std::string("STAAD SPACE\n") + c.line + "\nAFTER 1\n");
    StadUnits units = startUnits("METER", "KN");
    const int n1 = sc.search("JOINT", 5, "COORDINATES", 3, units);
    EXPECT_EQ(sc.ierr, 0) << c.line;
    EXPECT_EQ(n1, c.found ? 5 : 0) << c.line;
    if (c.found) {
      // The header is consumed: the next line read is the one after it.
      ASSERT_EQ(sc.rdmix(), 2) << c.line;
      EXPECT_EQ(word(sc.tok.WORDS(), 1), "AFTER") << c.line;
    }
  }
}

TEST(StadSearch, OneKeyOnlyAndSearchingOnFromTheLastFind) {
  Scanner sc("SUPPORTS\n1 FIXED\nUNIT MMS\nSUPPORT\n2 PINNED\n");
  StadUnits units = startUnits("METER", "KN");
  EXPECT_EQ(sc.search("SUPPORT", 7, "", 0, units), 7);
  EXPECT_EQ(sc.search("SUPPORT", 7, "", 0, units), 7);
  EXPECT_EQ(trimRight(units(1).view()), "MM");
  EXPECT_EQ(sc.search("SUPPORT", 7, "", 0, units), 0);
  EXPECT_EQ(sc.ierr, 0);
}

TEST(StadSearch, AUnitLineContinuedIntoTheEndOfTheFileEndsTheSearch) {
  Scanner sc("JOINT LOAD\nUNIT MMS -");
  StadUnits units = startUnits("METER", "KN");
  EXPECT_EQ(sc.search("JOINT", 5, "COORDINATES", 3, units), 0);
  EXPECT_EQ(sc.ierr, 0);
}

// UNIT lines passed by a search set the units; lengths and forces may come
// in either order and every converted unit has its factor.
TEST(StadSearch, DecodesTheUnitLinesOnTheWay) {
  struct Case {
    const char* lines;
    const char* length;
    const char* force;
    double lf, ff;
    const char* warned;  // the words named in the log, or ""
  };
  const Case cases[] = {
      {"UNIT MMS KN", "MM", "KN", 0.001, 1000.0, ""},
      {"UNIT KN METER", "METER", "KN", 1.0, 1000.0, ""},
      {"UNIT FEET KIP", "FEET", "KIP", 0.3048, 4448.2216152605, ""},
      {"UNIT FT POUND", "FEET", "POUND", 0.3048, 4.4482216152605, ""},
      {"unit inches kips", "INCHE", "KIP", 0.0254, 4448.2216152605, ""},
      {"UNIT MMS -\n  NEWTON", "MM", "NEWTON", 0.001, 1.0, ""},
      {"UNIT DME MTON", "DME", "MTON", 0.1, 9810.0, ""},
      {"UNIT KM DNS", "KM", "DNS", 1000.0, 10.0, ""},
      {"UNIT MNS CM", "CM", "MN", 0.01, 1000000.0, ""},
      {"UNIT KG", "CM", "KG", 0.01, 9.81, ""},
      {"UNIT METER KN\nUNIT MMS", "MM", "KN", 0.001, 1000.0, ""},
      {"UNIT FURLONG KN", "CM", "KN", 0.01, 1000.0, "FURLONG"},
      // The further words only as spelt: nothing is read into KILOGRAM,
      // FORMS or FOOBAR, which leave the units as they were.
      {"UNIT METER KILOGRAM", "METER", "KG", 1.0, 9.81, "KILOGRAM"},
      {"UNIT KILONEWTON", "CM", "KG", 0.01, 9.81, "KILONEWTON"},
      {"UNIT KILOMETER", "CM", "KG", 0.01, 9.81, "KILOMETER"},
      {"UNIT FOOBAR", "CM", "KG", 0.01, 9.81, "FOOBAR"},
      {"UNIT FORMS", "CM", "KG", 0.01, 9.81, "FORMS"},
      {"UNIT FEETS POUNDAL", "CM", "KG", 0.01, 9.81, "FEETS POUNDAL"},
      {"UNIT DMS MTONS", "CM", "KG", 0.01, 9.81, "DMS MTONS"},
      {"UNIT FOOT POUNDS", "FEET", "POUND", 0.3048, 4.4482216152605, ""},
      {"UNIT KIPS FT", "FEET", "KIP", 0.3048, 4448.2216152605, ""},
      // The words of the first two letters keep their rule.
      {"UNIT METRES NEWTONS", "METER", "NEWTON", 1.0, 1.0, ""},
      {"UNIT INCH KNS", "INCHE", "KN", 0.0254, 1000.0, ""},
      {"UNIT CMS KGS", "CM", "KG", 0.01, 9.81, ""},
      // A ";" ends the UNIT line: what follows is a record of its own.
      {"UNIT MMS; KN", "MM", "KG", 0.001, 9.81, ""},
      {"UNIT MMS; E 5", "MM", "KG", 0.001, 9.81, ""},
      {"UNIT", "CM", "KG", 0.01, 9.81, ""},
  };
  for (const Case& c : cases) {
    Scanner sc(std::string("STAAD SPACE\n") + c.lines + "\nJOINT COORDINATES\n1 0 0 0\n");
    StadUnits units = startUnits("CM", "KG");
    EXPECT_EQ(sc.search("JOINT", 5, "COORDINATES", 3, units), 5) << c.lines;
    EXPECT_EQ(sc.ierr, 0) << c.lines;
    EXPECT_EQ(trimRight(units(1).view()), c.length) << c.lines;
    EXPECT_EQ(trimRight(units(2).view()), c.force) << c.lines;
    double lf = 0, ff = 0, tf = 0;
    STAD_UNITFAC(units, lf, ff, tf);
    EXPECT_EQ(lf, c.lf) << c.lines;
    EXPECT_EQ(ff, c.ff) << c.lines;
    EXPECT_EQ(tf, 1.0);
    // One warning per word named, with the UNIT line.
    std::string expected;
    std::istringstream warned(c.warned);
    for (std::string w; warned >> w;)
      expected += "  *** Warning in Stad_Units: unit word not known, units unchanged: " + w +
                  "\n   At line      2 of the STAAD file\n";
    EXPECT_EQ(sc.files.log(), expected) << c.lines;
  }
}

TEST(StadUnits, ALineThatIsNoUnitLineIsAnError) {
  StaadFiles files("");
  std::vector<char> chars(2 * kStadWordLen, ' ');
  TextArray words(chars, kStadWordLen);
  assign(words(1), "UNITE");
  assign(words(2), "MMS");
  StadUnits units = startUnits("METER", "KN");
  int ierr = 0;
  Stad_Units(2, words, units, kLogUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(trimRight(units(1).view()), "MM");
  assign(words(1), "UNI");
  Stad_Units(2, words, units, kLogUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(files.log(), "\n  *** ERROR IN Stad_Units ***\n");
}

// One logical line into the token arrays: kinds, values, cut texts and the
// continuation mark.
TEST(StadRdmix, ItemsOfEveryKind) {
  Scanner sc("MEMBER 12 -3 2.5 2*3 ABCDEFGHIJKLMNOPQRS 1X , +\n");
  const int n = sc.rdmix();
  ASSERT_EQ(n, 9);
  StadTokens& tok = sc.tok;
  const int kinds[] = {3, 1, 1, 2, 2, 3, 3, 3, 3};
  const double values[] = {0, 12, -3, 2.5, 6, 0, 0, 0, 0};
  const char* texts[] = {"MEMBER", "", "", "", "", "ABCDEFGHIJKLMNOP", "1X", ",", "+"};
  for (int k = 1; k <= n; ++k) {
    EXPECT_EQ(tok.ITYPES()(k), kinds[k - 1]) << k;
    EXPECT_EQ(tok.RVALS()(k), values[k - 1]) << k;
    EXPECT_EQ(word(tok.WORDS(), k), texts[k - 1]) << k;
  }
  EXPECT_EQ(sc.ierr, 0);
}

TEST(StadRdmix, LogicalLinesAndTheirCounts) {
  struct Case {
    const char* text;
    std::vector<int> counts;  // N of each read in turn
  };
  const Case cases[] = {
      {"1 2 3 -\n4 5\n", {5, -1}},
      {"1 2 3 -\n* a comment between\n4 5 -\n6\n", {6, -1}},
      {"1 2 3 -\n", {-1}},     // continued into the end of the file
      {"-\n7\n", {1, -1}},     // a lone "-" joins nothing to the next line
      {"1 2 - 3\n", {4, -1}},  // an inner "-" is an item
      {"#1 2\n5\n", {0, 1, -1}},
      {"1 'quoted'\n", {1, -1}},
      {"\n   \n! remark\n9\n", {1, -1}},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text);
    for (int want : c.counts) EXPECT_EQ(sc.rdmix(), want) << c.text;
    EXPECT_EQ(sc.ierr, 0) << c.text;
  }
}

TEST(StadRdmix, ALineLongerThanTheArraysIsAnError) {
  Scanner sc("1 2 3 4 5 -\n6\n1 2 3 4 -\n", 4);
  sc.rdmix(kLogUnit);
  EXPECT_EQ(sc.ierr, -1);
  EXPECT_EQ(sc.files.log(),
            "\n  *** ERROR IN STAD_RDMIX\n   More items on one line than the limit of         4\n"
            "   At line      1 of the STAAD file\n\n");
  // A full line may still end in its continuation mark.
  sc.ierr = 0;
  EXPECT_EQ(sc.rdmix(kLogUnit), 1);  // "6"
  EXPECT_EQ(sc.rdmix(kLogUnit), -1);
  EXPECT_EQ(sc.ierr, 0);
}

std::string cutWarning(const char* routine, int line) {
  char number[16];
  std::snprintf(number, sizeof number, "%7d", line);
  return std::string("  *** Warning in ") + routine + ": line" + number +
         " is longer than 132 characters; what stands past column 132 was not read\n";
}

// A line is still cut at column 132, but the log names every line whose cut
// lost text, once in a run however often the readers scan the file.
TEST(StadScan, LinesCutAtColumn132AreReportedOnce) {
  const std::string pad(120, ' ');
  struct Case {
    std::string text;
    std::vector<int> counts;  // items of each logical line read after the header
    std::string log;          // after two passes over the file
  };
  const Case cases[] = {
      // 132 characters: nothing is lost.
      {"JOINT COORDINATES\n1 0 0 0" + std::string(132 - 7 - 2, ' ') + " 5\n", {5}, ""},
      // The increment at column 133 is lost, and the log says so.
      {"JOINT COORDINATES\n1 0 0 0" + std::string(132 - 7, ' ') + "5\n", {4},
       cutWarning("STAD_RDMIX", 2)},
      // Blanks and tabs past column 132 lose nothing.
      {"JOINT COORDINATES\n1 0 0 0" + std::string(132 - 7, ' ') + "  \t \r\n", {4}, ""},
      // Line numbers count comment and blank lines, and a UNIT line read twice
      // by the search counts once.
      {"* a remark\nUNIT METER KN\n\nJOINT COORDINATES\n1 0 -\n 0 0" + pad + "      9 9\n2 1 0 0\n",
       {5, 4}, cutWarning("STAD_RDMIX", 6)},
      // A cut header line is reported by the search that met it.
      {"JOINT COORDINATES" + std::string(132 - 17, ' ') + "X\n3 0 0 0\n", {4},
       cutWarning("STAD_SEARCH", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Scanner sc(c.text);
    for (int pass = 1; pass <= 2; ++pass) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, sc.ierr);
      StadUnits units = startUnits("METER", "KN");
      ASSERT_EQ(sc.search("JOINT", 5, "COORDINATES", 3, units), 5);
      for (int want : c.counts) EXPECT_EQ(sc.rdmix(), want);
      EXPECT_EQ(sc.rdmix(), -1);
    }
    EXPECT_EQ(sc.ierr, 0);
    EXPECT_EQ(sc.files.log(), c.log);
  }
}

// Every reader scans the whole file and decodes each UNIT line it passes:
// a word not known is still reported once for each UNIT line of the file in
// a run, and again in the next run.
TEST(StadScan, AnUnknownUnitWordIsReportedOncePerUnitLine) {
  const std::string text =
      "STAAD SPACE\nUNIT CENTIMETER KN\nJOINT COORDINATES\n1 0 0 0\nUNIT CENTIMETER KN\n"
      "MEMBER INCIDENCES\n1 1 2\nFINISH\n";
  const std::string warned = "  *** Warning in Stad_Units: unit word not known, units unchanged: CENTIMETER\n";
  const std::string once = warned + "   At line      2 of the STAAD file\n" + warned +
                           "   At line      5 of the STAAD file\n";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Scanner sc(text);
    for (int pass = 1; pass <= 4; ++pass) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, sc.ierr);
      StadUnits units = startUnits("METER", "KN");
      EXPECT_EQ(sc.search("JOINT", 5, "COORDINATES", 3, units), 5);
      EXPECT_EQ(sc.search("ZZZZ", 4, "", 0, units), 0);  // on to the end of the file
      EXPECT_EQ(trimRight(units(1).view()), "METER");
    }
    EXPECT_EQ(sc.ierr, 0);
    EXPECT_EQ(sc.files.log(), once);
  }
}

// A block ended at the UNIT line (line 2): the data lines after it are told
// once, as the first of them; a line that heads a block is left for the
// search, and the end of the file ends the pass.
TEST(StadScan, DataLinesAfterALineThatHeadsNoBlock) {
  const std::string skipped = " *** Warning:  data lines from line      4 on skipped: no block reads them after the UNIT line\n"
                              "   At line      4 of the STAAD file\n";
  struct Case {
    const char* after;  // the lines after the UNIT line
    bool more;          // stadPassedOver's answer
    int next;           // the item count of the next logical line, -1 at the end of the file
    std::string log;    // after two passes over the file
  };
  const Case cases[] = {
      {"\n3 0 0 0\n4 0 0 0\n", true, 4, skipped},
      {"* remark\nREPEAT ALL 1 0 0 5\n", true, -1, skipped},
      {"PRINT ALL\n3 0 0 0\n", true, -1, skipped},
      {"MEMBER INCIDENCES\n1 1 2\n", true, 2, ""},
      {"REPEAT LOAD 1 1.0\n2 FX 1\n", true, 4, ""},
      {"PRINT ALL\n", false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    Scanner sc(std::string("JOINT COORDINATES\nUNIT MM\n") + c.after);
    for (int pass = 1; pass <= 2; ++pass) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, sc.ierr);
      StadUnits units = startUnits("METER", "KN");
      ASSERT_EQ(sc.search("JOINT", 5, "COORDINATES", 3, units), 5);
      ASSERT_EQ(sc.rdmix(), 2);
      EXPECT_EQ(stadPassedOver("UNIT", kStaadUnit, kLogUnit), c.more);
      if (c.more) {
        EXPECT_EQ(sc.rdmix(), c.next);
      }
    }
    EXPECT_EQ(sc.ierr, 0);
    EXPECT_EQ(sc.files.log(), c.log);
  }
}

// A data line a block cannot read (line 3) is told as the first of the
// lines skipped; the data lines after it go with it, up to a line that heads
// a block or a word line that heads none, after which data lines are told
// as after any such line.
TEST(StadScan, ALineABlockCannotReadEndsItWithTheDataAfterIt) {
  const std::string cut = " *** Warning:  data lines from line      3 on skipped: SUPPORTS reads no line that begins with _BASE\n"
                          "   At line      3 of the STAAD file\n";
  struct Case {
    const char* after;  // the lines after it
    bool more;          // stadBlockCut's answer
    int next;           // the item count of the next logical line, -1 at the end of the file
    std::string log;    // after two passes over the file
  };
  const Case cases[] = {
      {"3 PINNED\n4 PINNED\n", false, -1, cut},
      {"3 PINNED\nMEMBER RELEASE\n1 START MZ\n", true, 2, cut},
      {"REPEAT LOAD 1 1.0\n", true, 4, cut},
      {"3 PINNED\nPRINT ALL\n4 PINNED\n", true, -1,
       cut + " *** Warning:  data lines from line      6 on skipped: no block reads them after the PRINT line\n"
             "   At line      6 of the STAAD file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    Scanner sc(std::string("SUPPORTS\n1 FIXED\n_BASE FIXED\n") + c.after);
    for (int pass = 1; pass <= 2; ++pass) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, sc.ierr);
      for (int n : {1, 2, 2}) ASSERT_EQ(sc.rdmix(), n);
      EXPECT_EQ(stadBlockCut("SUPPORTS", "_BASE", kStaadUnit, kLogUnit), c.more);
      if (c.more) {
        EXPECT_EQ(sc.rdmix(), c.next);
      }
    }
    EXPECT_EQ(sc.ierr, 0);
    EXPECT_EQ(sc.files.log(), c.log);
  }
  // A word that heads a block is that block's: nothing is read or told.
  Scanner sc("1 FIXED\n");
  EXPECT_TRUE(stadBlockCut("SUPPORTS", "LOAD", kStaadUnit, kLogUnit));
  EXPECT_EQ(sc.rdmix(), 2);
  EXPECT_EQ(sc.files.log(), "");
}

// The input ends at the first line that begins with FINISH: every read
// after it meets the end of the file, in every pass.  The first line after
// it that is no comment or blank is told, with the FINISH line.
TEST(StadScan, TheInputEndsAtFinish) {
  struct Case {
    const char* text;
    std::vector<int> counts;  // the item counts of the logical lines read, up to the end
    const char* log;          // what stadInputEnd tells
  };
  const Case cases[] = {
      {"1 2\nFINISH\n3 4 5\n", {2, 1},
       " *** Warning:  the input ends at FINISH, line      2: the lines after it are not read\n"
       "   At line      3 of the STAAD file\n"},
      {"1 2\n  finish\n* remark\n\n ! note\nSUPPORTS\nFINISH\n", {2, 1},
       " *** Warning:  the input ends at FINISH, line      2: the lines after it are not read\n"
       "   At line      6 of the STAAD file\n"},
      {"1 2\nFINISH\n* remark\n\n", {2, 1}, ""},
      {"1 2\nFINISH", {2, 1}, ""},
      {"1 2\n* FINISH\nFIN\n3\n", {2, 1, 1}, ""},
      {"FINISH 1\n3\n", {2}, " *** Warning:  the input ends at FINISH, line      1: the lines after it are not read\n"
                             "   At line      2 of the STAAD file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Scanner sc(c.text);
    for (int pass = 1; pass <= 2; ++pass) {
      STAD_OPEN(kStaadUnit, kConsoleUnit, sc.ierr);
      for (int want : c.counts) EXPECT_EQ(sc.rdmix(), want);
      EXPECT_EQ(sc.rdmix(), -1);
    }
    stadInputEnd(kStaadUnit, kLogUnit);
    EXPECT_EQ(sc.ierr, 0);
    EXPECT_EQ(sc.files.log(), c.log);
  }
}

// A line that heads a block leaves the lines after it to that block's reader.
TEST(StadScan, NothingIsReadAfterALineThatHeadsABlock) {
  for (const char* first : {"SUPPORTS", "MEMBER", "ELEMENT", "LOADING", "REPEAT", "CONSTANTS", "START"}) {
    Scanner sc("1 FIXED\n");
    EXPECT_TRUE(stadPassedOver(first, kStaadUnit, kLogUnit)) << first;
    EXPECT_EQ(sc.rdmix(), 2) << first;
    EXPECT_EQ(sc.files.log(), "") << first;
  }
}

TEST(StadRdpack, RecordsOfALine) {
  struct Case {
    const char* text;
    int n;
    std::vector<int> recstart;
  };
  const Case cases[] = {
      {"1 0 0 0 ; 2 1 0 0", 10, {1, 6, 11}},
      {"1 0 0 0;2 1 0 0;", 10, {1, 6, 11}},  // a closing ";" is not doubled
      {"1 0 0 0", 5, {1, 6}},
      {"1 2 -\n3 ; 4", 6, {1, 5, 7}},
      {"; ;", 2, {1, 2, 3}},
      {"#1 0 0 0", 0, {1}},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text);
    StadTokens& tok = sc.tok;
    std::vector<std::int32_t> rec(10, -7);
    int n = 0, nrec = -1;
    STAD_RDPACK(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), nrec, IntView(rec.data(), 10),
                kStaadUnit, kConsoleUnit, sc.ierr);
    EXPECT_EQ(sc.ierr, 0) << c.text;
    EXPECT_EQ(n, c.n) << c.text;
    ASSERT_EQ(nrec + 1, std::ssize(c.recstart)) << c.text;
    for (int k = 1; k <= nrec + 1; ++k) EXPECT_EQ(rec[static_cast<std::size_t>(k - 1)], c.recstart[static_cast<std::size_t>(k - 1)]) << c.text;
    if (n > 0) {
      EXPECT_EQ(word(tok.WORDS(), n), ";") << c.text;
    }
  }
}

TEST(StadRdpack, TooManyRecordsOrNoRoomForTheClosingMarkAreErrors) {
  struct Case {
    const char* text;
    int items, records;
    const char* log;
  };
  const Case cases[] = {
      {"1;2;3", 10, 2,
       "\n  *** ERROR IN STAD_RDPACK\n   More records on one line than the limit of         2\n"
       "   At line      1 of the STAAD file\n\n"},
      {"1 2 3 4", 4, 10,
       "\n  *** ERROR IN STAD_RDPACK\n   More items on one line than the limit of         4\n"
       "   At line      1 of the STAAD file\n\n"},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text, c.items);
    StadTokens& tok = sc.tok;
    std::vector<std::int32_t> rec(static_cast<std::size_t>(c.records) + 1);
    int n = 0, nrec = 0;
    STAD_RDPACK(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), nrec, IntView(rec.data(), std::ssize(rec)),
                kStaadUnit, kLogUnit, sc.ierr);
    EXPECT_EQ(sc.ierr, -1) << c.text;
    EXPECT_EQ(sc.files.log(), c.log) << c.text;
  }
}

TEST(StadRecords, EachRecordComesOutAsALineOfItsOwn) {
  struct Case {
    const char* text;
    std::vector<std::string> records;  // items joined by blanks, "<eof>" at the end
  };
  const Case cases[] = {
      {"3 UNI GY -5; 1 UNI GX 2\n", {"3 UNI GY -5", "1 UNI GX 2", "<eof>"}},
      {"1 START MY;2 END MZ;\n7\n", {"1 START MY", "2 END MZ", "7", "<eof>"}},
      {"1 2 -\n3 ; 4\n", {"1 2 3", "4", "<eof>"}},
      {"; 5 ;; 6\n", {"", "5", "", "6", "<eof>"}},
      {"\n8\n", {"8", "<eof>"}},  // a blank line is passed over
  };
  for (const Case& c : cases) {
    Scanner sc(c.text, 6);
    StadRecords rec(6);
    std::vector<std::string> got;
    for (int guard = 0; guard < 10; ++guard) {
      int n = 99;
      rec.next(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), kStaadUnit, kLogUnit, sc.ierr);
      if (n < 0) {
        got.push_back("<eof>");
        break;
      }
      std::string r;
      for (int i = 1; i <= n; ++i) {
        if (i > 1) r += ' ';
        r += sc.tok.ITYPES()(i) == kStadWord ? word(sc.tok.WORDS(), i)
                                              : std::to_string(static_cast<int>(sc.tok.RVALS()(i)));
      }
      got.push_back(r);
    }
    EXPECT_EQ(sc.ierr, 0) << c.text;
    EXPECT_EQ(got, c.records) << c.text;
  }
}

// Token arrays handed back to the pool come out as new for the next
// reader, whichever way the scanner wrote them (a view from a later item,
// the closing ";" of a packed line, the records of a split line).
TEST(StadTokens, TakenAgainTheyReadAsNew) {
  constexpr int kCap = 37;  // a capacity of this test's own, so the pool hands these back
  struct Case {
    const char* what;
    std::function<void(Scanner&)> write;
  };
  const Case cases[] = {
      {"a logical line", [](Scanner& sc) { sc.rdmix(); }},
      {"from item 3 on",
       [](Scanner& sc) {
         int n = 0;
         STAD_RDMIX(n, sc.tok.ITYPES(3), sc.tok.RVALS(3), sc.tok.WORDS(3), kStaadUnit, kConsoleUnit, sc.ierr);
       }},
      {"a packed line and its closing mark",
       [](Scanner& sc) {
         int n = 0, nrec = 0;
         std::vector<std::int32_t> starts(8);
         STAD_RDPACK(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), nrec, IntView(starts.data(), 8),
                     kStaadUnit, kConsoleUnit, sc.ierr);
       }},
      {"the records of a split line",
       [](Scanner& sc) {
         StadRecords rec(kCap);
         for (int k = 0, n = 0; k < 3; ++k)
           rec.next(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), kStaadUnit, kLogUnit, sc.ierr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Scanner sc("1 2.5 ABC; XYZ 4 -\n 6 LONGWORDOFMANYLETTERS 7; 8\n", kCap);
      c.write(sc);
      ASSERT_EQ(sc.ierr, 0);
      ASSERT_NE(sc.tok.ITYPES()(3), 0) << "nothing written";
    }
    StadTokens again(kCap);
    for (int k = 1; k <= kCap; ++k) {
      ASSERT_EQ(again.ITYPES()(k), 0) << k;
      ASSERT_EQ(again.RVALS()(k), 0.0) << k;
      ASSERT_EQ(std::string(again.WORDS()(k).data(), kStadWordLen), std::string(kStadWordLen, ' ')) << k;
    }
  }
}

TEST(StadRecords, ARecordLongerThanTheCallersArraysIsAnError) {
  // A line of two records fits; a single record of 5 items does not.
  Scanner sc("1 2 3 4 ; 5 6\n1 2 3 4 5\n", 4);
  StadRecords rec(4);
  int n = 0;
  rec.next(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), kStaadUnit, kLogUnit, sc.ierr);
  EXPECT_EQ(n, 4);
  rec.next(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), kStaadUnit, kLogUnit, sc.ierr);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(sc.ierr, 0);
  rec.next(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), kStaadUnit, kLogUnit, sc.ierr);
  EXPECT_LT(sc.ierr, 0);
  EXPECT_NE(sc.files.log().find("limit of         4"), std::string::npos) << sc.files.log();
}

TEST(StadRdmix, ANumberThatIsNotFiniteIsAnErrorNamingTheLine) {
  for (const char* line : {"E 1E308*10", "E SQRT(-4)", "1 2 -1E308*1E308"}) {
    Scanner sc(std::string("* a comment\n") + line + "\n", 10);
    int n = sc.rdmix(kLogUnit);
    (void)n;
    EXPECT_LT(sc.ierr, 0) << line;
    EXPECT_EQ(sc.files.log(),
              "\n  *** ERROR IN STAD_RDMIX\n   A number that is not finite on line:       2\n")
        << line;
  }
}

TEST(StadNumberItem, AWordOrNothingWhereANumberStandsIsAnErrorNamingItAndTheLine) {
  struct Case {
    int item;
    const char* error;  // nullptr: read as a number
  };
  const Case cases[] = {
      {2, nullptr},
      {3, "   Not a number: 4.O\n"},
      {4, "   A number is missing\n"},
  };
  for (const Case& c : cases) {
    Scanner sc("* a comment\nE 2.5 4.O\n", 10);
    int n = sc.rdmix(kLogUnit);
    double v = -1;
    bool ok = stadNumberItem(c.item, n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), v,
                             "STAD_MAT", kLogUnit, sc.ierr);
    if (c.error == nullptr) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(v, 2.5);
      EXPECT_EQ(sc.ierr, 0);
      EXPECT_EQ(sc.files.log(), "");
    } else {
      EXPECT_FALSE(ok) << c.item;
      EXPECT_LT(sc.ierr, 0);
      EXPECT_EQ(sc.files.log(), std::string("\n  *** ERROR IN STAD_MAT\n") + c.error +
                                    "   At line      2 of the STAAD file\n");
    }
  }
}

TEST(StadIdList, NumbersAndRanges) {
  struct Case {
    const char* text;
    std::vector<int> ids;
    const char* log;  // nullptr: no error and nothing told
    bool error = true;
  };
  const std::string illegal = "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     : ";
  const std::string header = "\n  *** ERROR IN Stad_ID_List ***\n";
  const std::string down = " *** Warning:  a range that runs downward gives its first ID only:";
  const std::string line1 = "   At line      1 of the STAAD file\n";
  const std::string s1 = illegal + "         1\n", s2 = illegal + "         2\n", s4 = illegal + "         4\n";
  const std::string noWordEnd = header + "   Not a number: ALL\n", noEnd = header + "   A number is missing\n";
  const std::string x = header + "   Not a number: X\n";
  const std::string d63 = down + "         6 TO         3\n" + line1;
  const std::string d41 = down + "         4 TO         1\n" + line1;
  const Case cases[] = {
      {"5 TO 8", {5, 6, 7, 8}, nullptr},
      {"1 3 TO 6 10", {1, 3, 4, 5, 6, 10}, nullptr},
      {"3 T 5 7 THRU 8", {3, 4, 5, 7, 8}, nullptr},
      {"2.5 TO 4.4", {3, 4}, nullptr},
      {"-1 TO 1", {-1, 0, 1}, nullptr},
      {"5 TO 5", {5}, nullptr},
      // A range that runs downward: its first ID, told with the line.
      {"6 TO 3", {6}, d63.c_str(), false},
      {"4 TO 1 7", {4, 7}, d41.c_str(), false},
      // A range must end in a number.
      {"5 TO", {}, noEnd.c_str()},
      {"4 TO ALL", {}, noWordEnd.c_str()},
      {"1 TO X 3", {}, x.c_str()},
      {"5 A 8", {}, s1.c_str()},
      {"A 5", {}, s1.c_str()},
      {"1 TO 3 TO 5", {}, s4.c_str()},
      {"7 3E10", {}, s2.c_str()},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text);
    const int n = sc.rdmix();
    std::vector<std::int32_t> ids(10);
    int nids = 0, ierr = 0;
    Stad_ID_List(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), nids, IntView(ids.data(), 10),
                 kLogUnit, ierr);
    const bool error = c.log != nullptr && c.error;
    EXPECT_EQ(ierr, error ? -1 : 0) << c.text;
    if (!error) {
      EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + nids), c.ids) << c.text;
    }
    EXPECT_EQ(sc.files.log(), c.log != nullptr ? c.log : "") << c.text;
  }
}

TEST(StadIdList, AListLongerThanItsRoomIsAnError) {
  Scanner sc("1 TO 2000000000\n");
  const int n = sc.rdmix();
  std::vector<std::int32_t> ids(100);
  int nids = 0, ierr = 0;
  Stad_ID_List(n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS(), nids, IntView(ids.data(), 100),
               kLogUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(nids, 100);
  EXPECT_EQ(sc.files.log(),
            "\n  *** ERROR IN Stad_ID_List ***\n\n   More IDs than the list holds :        100\n");
}

TEST(StadKeyval, ValueAfterTheFirstMatchingWord) {
  struct Case {
    const char* text;
    const char* key;
    double want;
  };
  const Case cases[] = {
      {"TH 0.5", "TH", 0.5},
      {"TH WT 2", "TH", kStadMissing},
      {"THICK 0.5", "TH", 0.5},
      {"YD 12 ZD 8", "ZD      ", 8.0},
      {"YD 12 ZD", "ZD", kStadMissing},
      {"YD 12 ZD 8 ZD 9", "ZD", 8.0},
      {"12 ZD", "YD", kStadMissing},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text);
    const int n = sc.rdmix();
    EXPECT_EQ(STAD_KEYVAL(c.key, n, sc.tok.ITYPES(), sc.tok.RVALS(), sc.tok.WORDS()), c.want)
        << c.text;
  }
  EXPECT_EQ(kStadMissing, -9.990000218326265E30);
}

// In a work array whose zeros are trusted, a released command store leaves
// its untouched tail known to be zero, and the words its commands took are
// cleared for the array booked over them.
TEST(StadCmdUnwritten, WordsACommandTookAreClearedForTheNextArray) {
  WorkArray wa;
  ASSERT_TRUE(wa.allocate(200000));
  wa.trustZeros();
  const IntView IW = wa.IW();
  const RealView RW = wa.RW();
  int e = 0;
  DMSOPN_32(IW, 200000, -203, 0, kLogUnit, e);
  ARINIT(IW, {}, 6, 200, 1, kLogUnit, e);
  int pMp = 0, pCmds = 0;
  ARBOOK(IW, "MPCMDS", pMp, 101, "SCRA", "IN", kLogUnit, e);
  ARBOOK(IW, "CMDS", pCmds, 5000, "SCRA", "RE", kLogUnit, e);
  ASSERT_EQ(e, 0);
  const IntView MPCMDS = IW.from(pMp, 101);
  const RealView CMDS = RW.from(pCmds, 5000);
  int ncmd = 0;
  stadCmdClear(MPCMDS, ncmd);
  for (int c = 0; c < 3; ++c) {
    const std::int64_t at = stadCmdAdd(MPCMDS, CMDS, ncmd, 40);
    ASSERT_GT(at, 0);
    for (int k = 0; k < 40; ++k) CMDS(at + k) = 7.0;
  }
  stadCmdUnwritten(IW, MPCMDS, CMDS);
  ARFREE(IW, "CMDS", "NOCLEAN", kLogUnit, e);
  ARFREE(IW, "MPCMDS", "NOCLEAN", kLogUnit, e);
  int p = 0;
  ARBOOK(IW, "NEXT", p, 12000, "STRU", "IN", kLogUnit, e);
  ARZERO(IW, "NEXT", kLogUnit, e);
  ASSERT_EQ(e, 0);
  for (int k = 0; k < 12000; ++k) ASSERT_EQ(IW(p + k), 0) << "word " << k;
}

TEST(StadCmdsiz, HalfOfTheSpaceLeftAfterThePromise) {
  struct Case {
    int freeWords, promised, nmp, ncmd;
  };
  const Case cases[] = {
      {10000000, 0, 49504, 4950400},
      {30000, 0, 5000, 10000},
      {2000100, 100, 90909, 909090},  // h = 1,000,000: not above a million
      {2000102, 100, 9901, 990100},   // h = 1,000,001
      {40000, 0, 1818, 18180},        // h = 20,000
      {39998, 0, 6666, 13332},        // h = 19,999
      {1000, 2000, 0, 0},            // the promise leaves nothing
  };
  for (const Case& c : cases) {
    // Find the book-keeping size once, then make a store with exactly
    // freeWords free.
    int base = 0;
    {
      testing_staad::StaadStore probe(100000);
      base = 100000 - ARSPAC(probe.IW());
    }
    testing_staad::StaadStore store(base + c.freeWords);
    ASSERT_EQ(ARSPAC(store.IW()), c.freeWords);
    int nmp = -1, ncmd = -1;
    STAD_CMDSIZ(store.IW(), c.promised, nmp, ncmd);
    EXPECT_EQ(nmp, c.nmp) << c.freeWords;
    EXPECT_EQ(ncmd, c.ncmd) << c.freeWords;
  }
}

TEST(StadCmdStore, CommandsAndTheirRoom) {
  std::vector<std::int32_t> mp(3);
  std::vector<double> words(12);
  IntView MPCMDS(mp.data(), 3);
  RealView CMDS(words.data(), 12);
  int n = -1;
  stadCmdClear(MPCMDS, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 10), 1);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 3), 0);  // 13 words do not fit in 12
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 2), 11);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 0), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(mp, (std::vector<std::int32_t>{1, 11, 13}));
  stadCmdClear(MPCMDS, n);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 12), 1);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 0), 0);
  EXPECT_EQ(stadCmdAdd(MPCMDS, CMDS, n, 1), 0);
}

}  // namespace
}  // namespace kelvorn
