// The free-format reader's lines: comments, blank lines, the scan copy, the
// ";" spreading, the echo, the end-of-file allowance and read errors.
#include "support/fi.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "support/fistate.h"
#include "support/platform.h"
#include "tests/support/fi_fixture.h"

namespace kelvorn::fitest {
namespace {

std::string scanCopy() {
  return std::string(trimRight(std::string_view(&fi::g.scan[1], static_cast<std::size_t>(fi::g.NCHRAW))));
}

TEST_F(FiTest, LinesSkippedAndScanCopy) {
  struct Case {
    const char* line;
    bool spread;    // FIRDLS instead of FIRDLN
    bool skipped;   // the reader goes on to the next line
    const char* scan;
    int P, L;
  };
  const Case cases[] = {
      {"* a comment", false, true, "", 0, 0},
      {"*", true, true, "", 0, 0},
      {"", false, true, "", 0, 0},
      {"  \t  \t", false, true, "", 0, 0},
      {"   ! only a comment", false, true, "", 0, 0},
      {"\t!x", true, true, "", 0, 0},
      {" * no comment", false, false, " * NO COMMENT", 2, 13},
      {"JOINT COORDINATES ! the joints", false, false, "JOINT COORDINATES", 1, 17},
      {"  X1!rest", false, false, "  X1", 3, 4},
      {"A\tB", false, false, "A B", 1, 3},
      {"\tJOINT", false, false, " JOINT", 2, 6},
      {"joint coordinates", false, false, "JOINT COORDINATES", 1, 17},
      {"1 2 3; 4 5 6", true, false, "1 2 3 ;  4 5 6", 1, 14},
      {"1 2 3; 4 5 6", false, false, "1 2 3; 4 5 6", 1, 12},
      {"A;", true, false, "A ;", 1, 3},
      {";B ! c;d", true, false, " ; B", 2, 4},
      // Eight characters at a time: the neighbours of a..z, bytes from 128 up
      // (whose low bits spell a tab or a small letter) stay as they are.
      {"`az{|}~\x89\xe1\xfa\tmixed\tcase Text 0123456789 @AZ[", false, false,
       "`AZ{|}~\x89\xe1\xfa MIXED CASE TEXT 0123456789 @AZ[", 1, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    open(std::string(c.line) + "\nNEXT\n");
    if (c.spread) {
      FIRDLS();
    } else {
      FIRDLN();
    }
    EXPECT_EQ(FISTAT(), 0);
    EXPECT_FALSE(FIEOF());
    if (c.skipped) {
      EXPECT_EQ(FIGETO(9), 2);
      EXPECT_EQ(scanCopy(), "NEXT");
      EXPECT_EQ(FIGETO(1), 1);
      EXPECT_EQ(FIGETO(10), 4);
    } else {
      EXPECT_EQ(FIGETO(9), 1);
      EXPECT_EQ(scanCopy(), c.scan);
      EXPECT_EQ(FIGETO(1), c.P);
      EXPECT_EQ(FIGETO(10), c.L);
    }
  }
}

// The scan copy eight characters at a time (the last few of a line too,
// where eight more lie within it) against the copy one character at a time:
// the characters from the first significant one up to the trailing comment
// mapped, blanks around them.
TEST_F(FiTest, ScanCopyAgreesWithTheCharacterMap) {
  auto mapped = [](char c, bool upper) {
    if (c == '\t') return ' ';
    return upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  std::vector<std::string> lines = {"1", "12 4.5;", "1234567", "12345678", "123456789", "1 2 3 -4.5E+3; 6",
                                    "a", "abc\tdef", " \tx1;y2;;z3 ", "A!b", "12345678!x", "1234567890 ! c",
                                    "09:;<=>?/ @[`{ \x7f\x80\xe1\xfa", ";", ";;;", "; 1 ;"};
  for (int n : {124, 125, 126, 127, 128, 131, 132, 140}) {
    lines.push_back(std::string(static_cast<std::size_t>(n), '7'));
    lines.push_back(std::string(static_cast<std::size_t>(n) - 3, 'x') + "\tab");
    lines.push_back(std::string(static_cast<std::size_t>(n) - 4, '5') + ";1;2");
  }
  for (int upcase : {1, 0}) {
    for (bool spread : {false, true}) {
      for (const std::string& line : lines) {
        SCOPED_TRACE(std::to_string(upcase) + (spread ? " S " : " N ") + line);
        open(line + "\n");
        FISETO(upcase, 11);
        if (spread) {
          FIRDLS();
        } else {
          FIRDLN();
        }
        ASSERT_FALSE(FIEOF());
        const int n = fi::g.NCHRAW;
        int f = 1;
        while (f <= n && (fi::g.raw[f] == ' ' || fi::g.raw[f] == '\t')) ++f;
        int end = f;
        while (end <= n && fi::g.raw[end] != '!') ++end;
        std::string want(static_cast<std::size_t>(n), ' ');
        for (int p = f; p < end; ++p) want[static_cast<std::size_t>(p - 1)] = mapped(fi::g.raw[p], upcase == 1);
        EXPECT_EQ(std::string(&fi::g.scan[1], static_cast<std::size_t>(n)), want);
        EXPECT_EQ(FIGETO(1), f);
      }
    }
  }
}

TEST_F(FiTest, SemicolonsBecomeItemsOfTheirOwn) {
  open("1 2 3; 4 5 6\n");
  FIRDLS();
  EXPECT_EQ(items(), (std::vector<Item>{{'I', "", 1}, {'I', "", 2}, {'I', "", 3}, {'T', ";", 0},
                                        {'I', "", 4}, {'I', "", 5}, {'I', "", 6}}));
}

TEST_F(FiTest, LongSemicolonPackedLineKeepsEveryRecord) {
  // "1;2;3;...": 132 characters at most, but far longer once spread.
  std::string line;
  int n = 0;
  while (line.size() + std::to_string(n + 1).size() + 1 <= 132) line += std::to_string(++n) + ";";
  ASSERT_GT(n, 40);
  open(line + "\n");
  FIRDLS();
  EXPECT_GT(FIGETO(10), 132);
  std::vector<Item> want;
  for (int k = 1; k <= n; ++k) {
    want.push_back({'I', "", static_cast<double>(k)});
    want.push_back({'T', ";", 0});
  }
  EXPECT_EQ(items(), want);
}

TEST_F(FiTest, LongerLineIsCut) {
  open(std::string(131, ' ') + "A" + "BCDEFGHI\n");
  FIRDLN();
  EXPECT_EQ(FIGETO(10), 132);
  FixedText<20> out;
  FISUBS(out, 130, 140);
  EXPECT_EQ(trimRight(out), "  A");
  EXPECT_EQ(items(), (std::vector<Item>{{'W', "A", 0}}));
}

TEST_F(FiTest, EchoShowsEveryLineAsRead) {
  writeFile("in.txt", "* C\nA;B\n\nb\r\n");
  ASSERT_EQ(plat::open(kIn, path("in.txt"), plat::Status::Old), 0);
  ASSERT_EQ(plat::open(kEcho, path("echo.txt"), plat::Status::Unknown), 0);
  int ierr = 1;
  FIIOPN(10, 8, kIn, -1, kEcho, ierr);
  ASSERT_EQ(ierr, 0);
  FIRDLS();
  EXPECT_EQ(scanCopy(), "A ; B");
  FIRDLN();
  EXPECT_EQ(scanCopy(), "B");
  plat::close(kEcho);
  EXPECT_EQ(readFile("echo.txt"), " * C       \r\n A;B       \r\n           \r\n b         \r\n");
}

TEST_F(FiTest, LowerCaseKeptWithoutUpperCaseOption) {
  open("joint 5\n");
  FISETO(0, 11);
  FIRDLN();
  EXPECT_EQ(scanCopy(), "joint 5");
  EXPECT_EQ(items(), (std::vector<Item>{{'T', "joint", 0}, {'I', "", 5}}));
}

TEST(Fi, Expchr) {
  struct Case {
    const char* text;
    int n;
    const char* repl;
    int nrepl;
    const char* want;
  };
  const Case cases[] = {
      {"A;B;C   ", 8, " ; ", 3, "A ; B ; "},  // the last character is pushed out
      {"A;B;C     ", 10, " ; ", 3, "A ; B ; C "},
      {";", 1, " ; ", 3, " "},
      {";;  ", 4, " ; ", 3, " ;  "},
      {"A;B", 2, " ; ", 3, "A B"},  // only TEXT(1:N) changes
      {"A;B  ", 5, "XY", 2, "AXY B"},
      {"A;B  ", 5, "XYZW", 4, "AXYZB"},
      {"ABC", 3, " ; ", 3, "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string t = c.text;
    EXPCHR(t, c.n, ";", c.repl, c.nrepl);
    EXPECT_EQ(t, c.want);
  }
}

// The end-of-file allowance: reads allowed quietly, then -999 and the
// message, and for an allowance other than 0 the end of the run with status 1.
TEST_F(FiTest, EndOfFileAllowances) {
  struct Case {
    int allowed;
    bool stops;
    const char* msg;
  };
  const Case cases[] = {
      {0, false,
       "\n *** ERROR DURING READING OF LINE        2  ON UNIT  16\n"
       "     ATTEMPT TO READ THROUGH AN END OF FILE\n"},
      // The stop names the file's last line, however often the end was met.
      {1, true,
       "\n *** ERROR DURING READING OF LINE        1  ON UNIT  16\n"
       "     ATTEMPT TO READ THROUGH AN END OF FILE\n"
       "     (    1 TIMES )\n"},
      {2, true,
       "\n *** ERROR DURING READING OF LINE        1  ON UNIT  16\n"
       "     ATTEMPT TO READ THROUGH AN END OF FILE\n"
       "     (    2 TIMES )\n"},
      {-1, true,
       "\n *** ERROR DURING READING OF LINE        1  ON UNIT  16\n"
       "     ATTEMPT TO READ THROUGH AN END OF FILE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    plat::closeAll();
    open("A\n");
    FISETO(c.allowed, 12);
    FIRDLN();
    for (int k = 1; k <= c.allowed; ++k) {
      FIRDLN();
      EXPECT_EQ(FISTAT(), 0);
      EXPECT_TRUE(FIEOF());
      EXPECT_EQ(FIGETO(9), 1 + k);
      EXPECT_EQ(scanCopy(), "A");  // the line state stays
      EXPECT_EQ(FIGETO(1), 1);
      EXPECT_EQ(FIGETO(10), 1);
    }
    if (c.stops) {
      EXPECT_EXIT(FIRDLN(), ::testing::ExitedWithCode(1), "");
    } else {
      FIRDLN();
      EXPECT_EQ(FISTAT(), -999);
      EXPECT_TRUE(FIEOF());
      EXPECT_EQ(scanCopy(), "A");
    }
    EXPECT_EQ(messages(), c.msg);
  }
}

// A line read again after a step back is no further line of the file: the
// stop still names the last one.
TEST_F(FiTest, TheEndOfFileStopNamesTheLastLineAfterAStepBack) {
  open("A\nB\n");
  FISETO(1, 12);
  FIRDLN();
  FIRDLN();
  ASSERT_EQ(plat::backspace(kIn), 0);
  FIRDLN();  // B again
  FIRDLN();  // the end, allowed once
  EXPECT_EXIT(FIRDLN(), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(messages(),
            "\n *** ERROR DURING READING OF LINE        2  ON UNIT  16\n"
            "     ATTEMPT TO READ THROUGH AN END OF FILE\n"
            "     (    1 TIMES )\n");
}

// The stop ends the run, so the run's log says why as well: the same lines
// as on the message unit (once, when the log is the message unit), the
// caller's note (what it was reading) after them; a set-up forgets the
// note.  An end of file that only returns -999 is no stop and leaves the
// log alone.
TEST_F(FiTest, TheEndOfFileStopWritesItsLinesToTheLogToo) {
  constexpr int kLog = 19;
  const std::string stopLines =
      "\n *** ERROR DURING READING OF LINE     1  ON UNIT  16\n"
      "     ATTEMPT TO READ THROUGH AN END OF FILE\n"
      "     (    1 TIMES )\n";
  const std::string note = "the file ends inside MEMBER INCIDENCES, opened at line      9";
  const std::string noted = stopLines + "     " + note + "\n";
  enum class Note { None, Set, SetBeforeTheSetUp };
  struct Case {
    int allowed;
    int msgUnit;  // kMsg, or the log itself
    Note note;
    std::string log;
  } cases[] = {{1, kMsg, Note::None, stopLines},
               {1, kLog, Note::None, stopLines},
               {0, kMsg, Note::None, ""},
               {1, kMsg, Note::Set, noted},
               {1, kLog, Note::Set, noted},
               {1, kMsg, Note::SetBeforeTheSetUp, stopLines},
               {0, kMsg, Note::Set, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msgUnit);
    SCOPED_TRACE(static_cast<int>(c.note));
    plat::closeAll();
    open("A\n");
    ASSERT_EQ(plat::open(kLog, path("log.txt"), plat::Status::Unknown), 0);
    fiSetStopLog(kLog);
    if (c.note == Note::SetBeforeTheSetUp) fiSetStopNote(note);
    int ierr = 1;
    FIIOPN(132, 8, kIn, c.msgUnit, -1, ierr);  // a set-up keeps the log
    if (c.note == Note::Set) fiSetStopNote(note);
    FISETO(c.allowed, 12);
    FIREWD();
    FIRDLS();
    FIRDLS();
    if (c.allowed > 0) {
      EXPECT_EXIT(FIRDLS(), ::testing::ExitedWithCode(1), "");
    } else {
      EXPECT_EQ(FISTAT(), -999);
    }
    plat::close(kLog);
    std::string log = readFile("log.txt");
    std::erase(log, '\r');
    EXPECT_EQ(log, c.log);
    if (c.msgUnit == kMsg && c.allowed > 0) {
      EXPECT_EQ(messages(), c.log);
    }
  }
}

// Message unit 0 is standard output: the run's console, which a host sets
// to a unit of its own or to none.
TEST_F(FiTest, MessageUnitZeroIsTheRunsConsole) {
  const std::string line = "\n *** ERROR DURING READING OF LINE        2  ON UNIT  16\n"
                           "     ATTEMPT TO READ THROUGH AN END OF FILE\n";
  for (int console : {kMsg, -1}) {
    SCOPED_TRACE(console);
    plat::closeAll();
    open("A\n");
    plat::setConsole(console);
    int ierr = 1;
    FIIOPN(132, 8, kIn, 0, -1, ierr);
    FIREWD();
    ::testing::internal::CaptureStdout();
    FIRDLN();
    FIRDLN();
    plat::flush(plat::kStdOut);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(FISTAT(), -999);
    EXPECT_EQ(messages(), console == kMsg ? line : "");
  }
}

TEST_F(FiTest, EveryReadAtTheEndCountsAndReports) {
  open("* c\n\nA\n");
  FISETO(0, 12);
  FIRDLN();
  EXPECT_EQ(FIGETO(9), 3);
  FIRDLN();
  FIRDLN();
  FIRDLS();
  EXPECT_EQ(FISTAT(), -999);
  EXPECT_EQ(FIGETO(9), 6);
  const char* eof = "     ATTEMPT TO READ THROUGH AN END OF FILE\n";
  EXPECT_EQ(messages(), std::string("\n *** ERROR DURING READING OF LINE        4  ON UNIT  16\n") + eof +
                            "\n *** ERROR DURING READING OF LINE        5  ON UNIT  16\n" + eof +
                            "\n *** ERROR DURING READING OF LINE     6  ON UNIT  16\n" + eof);
  // A new set-up clears the count of the previous pass.
  int ierr = 1;
  FIIOPN(132, 8, kIn, -1, -1, ierr);
  EXPECT_FALSE(FIEOF());
  EXPECT_EQ(FIGETO(9), 0);
}

TEST_F(FiTest, InMemorySourceMeetsTheEndAtOnce) {
  open("");
  int ierr = 1;
  FIIOPN(132, 8, -4321, kMsg, -1, ierr);
  ASSERT_EQ(ierr, 0);
  FIREWD();
  FIRDLN();
  EXPECT_EQ(FISTAT(), -999);
  EXPECT_TRUE(FIEOF());
  EXPECT_EQ(messages(),
            "\n *** ERROR DURING READING OF LINE        1  ON UNIT****\n"
            "     ATTEMPT TO READ THROUGH AN END OF FILE\n");
}

TEST_F(FiTest, ReadErrorKeepsThePreviousLine) {
  open("A B\nC\n");
  FIRDLN();
  plat::failReadAfter(kIn, 1);
  FIRDLN();
  const int s = -FISTAT();
  EXPECT_GT(s, 0);
  EXPECT_FALSE(FIEOF());
  EXPECT_EQ(scanCopy(), "A B");
  EXPECT_EQ(FIGETO(10), 3);
  std::string iostat = std::to_string(s);
  iostat.insert(0, iostat.size() < 4 ? 4 - iostat.size() : 0, ' ');
  EXPECT_EQ(messages(), "\n *** ERROR DURING READING OF LINE        2  ON UNIT  16\n     IOSTAT =" + iostat + "\n");
}

// A failed read fails the caller, so the run's log has its lines as well.
TEST_F(FiTest, ReadErrorLinesGoToTheLogToo) {
  constexpr int kLog = 19;
  open("A B\nC\n");
  ASSERT_EQ(plat::open(kLog, path("log.txt"), plat::Status::Unknown), 0);
  fiSetStopLog(kLog);
  FIRDLN();
  plat::failReadAfter(kIn, 1);
  FIRDLN();
  plat::close(kLog);
  std::string log = readFile("log.txt");
  std::erase(log, '\r');
  EXPECT_EQ(log, messages());
  EXPECT_NE(log.find("     IOSTAT ="), std::string::npos);
}

// A search reads with FIRDLH: lines of another first character are counted
// but not scanned; where the input ends (or a read fails) after them, the
// state is the one FIRDLN leaves: the scan copy of the last significant line.
TEST_F(FiTest, SearchReadPassesOverOtherLines) {
  struct Case {
    const char* heads;
    bool failRead;  // a read error in place of the end of the file
  };
  const Case cases[] = {{"XU", false}, {"XU", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.heads) + (c.failRead ? " read error" : ""));
    plat::closeAll();
    open("unit mms\n1 2 3\n\tjoint x\n* c\n  \n");
    EXPECT_TRUE(FIRDLH(c.heads));  // "u" is upper-cased before it is looked at
    EXPECT_EQ(scanCopy(), "UNIT MMS");
    const bool all = std::string_view(c.heads).empty();
    EXPECT_EQ(FIRDLH(c.heads), all);
    EXPECT_EQ(FIRDLH(c.heads), all);
    EXPECT_EQ(FIGETO(9), 3);
    if (all) {
      EXPECT_EQ(scanCopy(), " JOINT X");
    }
    if (c.failRead) plat::failReadAfter(kIn, 1);
    EXPECT_TRUE(FIRDLH(c.heads));
    EXPECT_EQ(FIEOF(), !c.failRead);
    EXPECT_EQ(FISTAT() != 0, c.failRead);
    EXPECT_EQ(scanCopy(), " JOINT X");
    EXPECT_EQ(FIGETO(1), 2);
    EXPECT_EQ(FIGETO(10), 8);
    EXPECT_TRUE(FIWORD());
  }
}

TEST_F(FiTest, RewindKeepsTheCounters) {
  open("A\nB\n");
  FIRDLN();
  FIRDLN();
  EXPECT_EQ(scanCopy(), "B");
  FIREWD();
  FIRDLN();
  EXPECT_EQ(scanCopy(), "A");
  EXPECT_EQ(FIGETO(9), 3);
}

TEST_F(FiTest, BadSetUpValues) {
  struct Case {
    int nchlin, ncmtch, lunrd;
    const char* msg;
  };
  const Case cases[] = {
      {0, 8, 16, "NCHLIN =    0\n                             NCMTCH =    8\n                             LUNRD  =   16\n"},
      {2049, 8, 16, "NCHLIN = 2049\n                             NCMTCH =    8\n                             LUNRD  =   16\n"},
      {132, 0, 16, "NCHLIN =  132\n                             NCMTCH =    0\n                             LUNRD  =   16\n"},
      {132, 8, -1, "NCHLIN =  132\n                             NCMTCH =    8\n                             LUNRD  =   -1\n"},
      {132, 8, -4322, "NCHLIN =  132\n                             NCMTCH =    8\n                             LUNRD  =-4322\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nchlin);
    plat::closeAll();
    open("");
    int ierr = 0;
    FIIOPN(c.nchlin, c.ncmtch, c.lunrd, -1, -1, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(FIGETO(2), 132);  // the reader keeps its set-up
    EXPECT_EQ(FIGETO(6), kMsg);
    EXPECT_EQ(messages(), std::string("\n\n\n *** ERROR RETURN FROM  V E K  LIBRARY ROUTINE FIIOPN\n"
                                      "     ILLEGAL PARAMETER(S) :  ") +
                              c.msg);
  }
  for (int lunrd : {0, 1, -4321}) {
    int ierr = 1;
    FIIOPN(2048, 1, lunrd, -1, -1, ierr);
    EXPECT_EQ(ierr, 0);
  }
}

TEST(Fi, FirstBadSetUpWritesToStandardOutput) {
  plat::resetUnits();
  ::testing::internal::CaptureStdout();
  int ierr = 0;
  FIIOPN(132, 8, -1, 17, -1, ierr);
  plat::flush(plat::kStdOut);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ierr, -1);
  EXPECT_NE(out.find("\n\n\n *** ERROR RETURN FROM  V E K  LIBRARY ROUTINE FIIOPN\n"), std::string::npos) << out;
}

TEST(Fi, OptionsAndTheirValues) {
  int ierr = 1;
  FIIOPN(132, 8, 16, 6, -1, ierr);
  ASSERT_EQ(ierr, 0);
  const int defaults[][2] = {{1, 1}, {2, 132}, {3, 8}, {4, 1}, {5, 16}, {6, 6}, {7, -1}, {8, 0}, {9, 0}, {11, 0}, {0, 0}};
  for (const auto& d : defaults) EXPECT_EQ(FIGETO(d[0]), d[1]) << "item " << d[0];
  struct Case {
    int value, option, item, want;
  };
  const Case cases[] = {
      {300, 21, 2, 300}, {5000, 21, 2, 2048}, {0, 21, 2, 2048}, {0, 22, 3, 1},  {5, 22, 3, 5},
      {9, 1, 5, 9},      {-1, 2, 6, -1},      {17, 3, 7, 17},   {0, 11, 4, 0},  {3, 12, 8, 3},
      {7, 99, 2, 2048},
  };
  for (const Case& c : cases) {
    FISETO(c.value, c.option);
    EXPECT_EQ(FIGETO(c.item), c.want) << "option " << c.option << " value " << c.value;
  }
  FISETO(2, 13);
  EXPECT_TRUE(FIEOF());
  FISETO(0, 13);
  EXPECT_FALSE(FIEOF());
}

TEST_F(FiTest, SpecialCharacters) {
  open("#A B % C\n");
  FISCHR("#", 1);  // column-1 comment
  FISCHR("%", 2);  // trailing comment
  FISCHR("?", 7);  // no such character: nothing changes
  FIRDLN();
  EXPECT_TRUE(FIEOF());  // the only line is a comment now
  plat::closeAll();
  open("A B % C\n");
  FISCHR("%", 2);
  FIRDLN();
  EXPECT_EQ(scanCopy(), "A B");
}

// A file's content and the read that fails (0: none), for comparing two
// ways of reading it.
struct TraceCase {
  std::string content;
  int failAt;
};

// Each case traced both ways (TRACE(false, c), TRACE(true, c)) gives the same
// trace of at least one line.
template <typename Trace>
void expectSameTraces(std::span<const TraceCase> cases, Trace trace) {
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.content + " / " + std::to_string(c.failAt));
    const std::string first = trace(false, c);
    EXPECT_EQ(trace(true, c), first);
    EXPECT_NE(first.find('\n'), std::string::npos);
  }
}

// A search that reads the lines it passes over in one step (fiSearchLine)
// stops where a search reading them one by one with FIRDLH stops to look:
// at a line it scans, a line cut at the line length, the end of the input
// or a read error; and it leaves the same state there (counts, scan copy,
// raw line, the line passed over last).
TEST_F(FiTest, SearchInOneStepAgreesWithLineByLine) {
  const std::string cut = "x " + std::string(140, 'q') + "\n";
  const TraceCase cases[] = {
      {"a\nb\n* c\n\nUNIT\nxx\n\t  \nj 1\n", 0},
      {"a\nb\nc\n", 0},
      {"a\n* c\n", 0},
      {"* c\na\n", 0},
      {"a\n! note\n  \t\nb\n* c\n", 0},
      {"joint 1\nb\nunit x\nq\n", 0},
      {"a\n" + cut + "b\nJ\n" + cut + "* " + std::string(140, 'c') + "\n", 0},
      {"a\nb\nc\nd\nJ\n", 3},
      {"a\nb\nc\nd\nJ\n", 5},
      {"x\nA\nu 1\nU 2\n*j\nJ\n\tj;\nX\n", 0},
      {"", 0},
  };
  auto state = [] {
    return std::to_string(FISTAT()) + " " + std::to_string(FIEOF()) + " " + std::to_string(FIGETO(9)) + " " +
           std::to_string(FIGETO(11)) + " " + std::to_string(FIGETO(1)) + " " + std::to_string(FIGETO(10)) +
           " [" + scanCopy() + "] <" + std::string(&fi::g.raw[1], static_cast<std::size_t>(fi::g.NCHRAW)) +
           "> {" + std::string(FIPASSED()) + "} " + std::to_string(fi::g.passedFirst) + " " +
           std::to_string(fi::g.rawStale);
  };
  // Heads of one, two and more characters, small letters among them, with
  // and without upper-casing.
  struct Heads {
    const char* heads;
    int upcase;
  };
  const Heads settings[] = {{"UJ", 1}, {"uJ", 1}, {"uJ", 0}, {"jxU*", 1}, {"jxU*", 0}, {"a", 1}};
  auto trace = [&](bool oneStep, const TraceCase& c) {
    std::string out;
    for (const Heads& h : settings) {
      plat::closeAll();
      fiReset();
      open(c.content);
      FISETO(h.upcase, 11);
      if (c.failAt > 0) plat::failReadAfter(kIn, c.failAt);
      for (int k = 0; k < 40 && !FIEOF() && FISTAT() == 0; ++k) {
        const bool scanned = oneStep ? fiSearchLine(h.heads) : FIRDLH(h.heads);
        if (!scanned && FISTAT() == 0 && !FIEOF() && FIGETO(11) <= FIGETO(2)) continue;
        out += std::to_string(scanned) + " " + std::to_string(plat::lineNumber(kIn)) + " " + state() + "\n";
      }
    }
    return out;
  };
  expectSameTraces(cases, trace);
}

}  // namespace
}  // namespace kelvorn::fitest

namespace kelvorn::fitest {
namespace {

// A search over a file held in memory looks at the lines it passes over
// where they lie; over a unit read from its stream it copies every line.
// Both leave the same state after every read, at the end of the input and
// after a read error (the line passed over last is then scanned, and the
// raw line is the last line read).
TEST_F(FiTest, SearchInMemoryAndFromTheStreamAgree) {
  const TraceCase cases[] = {
      {"joint 1\nmember 2\r\n\tmore x\n* c\n\n   \t\nlast one  \t", 0},
      {"unit mms\nother line\n! note\nx y\n", 0},
      {"unit mms\nother line\n! note\nx y\n", 3},
      {"a\rb c\nd;e f\n" + std::string(150, 'q') + "\nUNIT\n", 0},
      {"passed\n* comment after it\n", 0},
      {"passed\n* comment after it\n", 3},
      {"", 0},
  };
  auto trace = [&](bool inMemory, const TraceCase& c) {
    openMemoryOrStream(inMemory, c.content);
    if (c.failAt > 0) plat::failReadAfter(kIn, c.failAt);
    std::string out;
    for (int k = 0; k < 12 && !FIEOF() && FISTAT() == 0; ++k) {
      const bool scanned = FIRDLH("XU");
      out += std::to_string(scanned) + " " + std::to_string(FISTAT()) + " " +
             std::to_string(FIGETO(9)) + " " + std::to_string(FIGETO(11)) + " " +
             std::to_string(plat::lineNumber(kIn));
      if (scanned || FIEOF() || FISTAT() != 0) {
        out += " [" + scanCopy() + "] " + std::to_string(FIGETO(1)) + " " + std::to_string(FIGETO(10)) +
               " <" + std::string(&fi::g.raw[1], static_cast<std::size_t>(fi::g.NCHRAW)) + ">";
      }
      out += "\n";
    }
    return out;
  };
  expectSameTraces(cases, trace);
}

}  // namespace
}  // namespace kelvorn::fitest

namespace kelvorn::fitest {
namespace {

// A spreading read of a file held in memory spreads each ";" as it copies
// the line; from the stream the line is read, then spread in place.  Both
// leave the same raw line, scan copy and counts, whatever the comment
// characters, also between searches that pass over lines.
TEST_F(FiTest, SpreadingInMemoryAndFromTheStreamAgree) {
  const std::string wide = std::string(60, ';') + std::string(70, '7') + ";;" + std::string(10, '8');
  const TraceCase cases[] = {
      {";1 2;3;;4 ;\n;;;\n;\n  ;\t; ;\n", 0},
      {"* c;d\n1;2 ! x;y\n! a;b\n\t\n;* 5\n", 0},
      {"joint 1 ; Tab\tx;  \t\nUNIT m;2\nlower;CASE\n", 0},
      {wide + "\n" + std::string(140, 'q') + ";\n" + std::string(131, ' ') + ";1\n", 0},
      {"1;2\n3;4\nU;5\n6;7\n", 3},
      {"1;2\nx;y\nU;;\nz\n", 0},
      {"", 0},
  };
  auto trace = [&](bool inMemory, const TraceCase& c) {
    std::string out;
    for (const char* cmt : {"*", ";", ""}) {
      openMemoryOrStream(inMemory, c.content);
      FISCMT(cmt);
      if (c.failAt > 0) plat::failReadAfter(kIn, c.failAt);
      for (int k = 0; k < 12 && !FIEOF() && FISTAT() == 0; ++k) {
        bool scanned = true;
        if (k % 3 == 2) {
          scanned = FIRDLH("U");
        } else {
          FIRDLS();
        }
        out += std::to_string(scanned) + " " + std::to_string(FISTAT()) + " " + std::to_string(FIGETO(9)) + " " +
               std::to_string(FIGETO(11)) + " " + std::to_string(plat::lineNumber(kIn));
        // (A line passed over is kept apart only in memory.)
        if (scanned || FIEOF() || FISTAT() != 0) {
          out += " [" + scanCopy() + "] " + std::to_string(FIGETO(1)) + " " + std::to_string(FIGETO(10)) + " <" +
                 std::string(&fi::g.raw[1], static_cast<std::size_t>(fi::g.NCHRAW)) + ">";
        }
        out += "\n";
      }
    }
    return out;
  };
  expectSameTraces(cases, trace);
}

}  // namespace
}  // namespace kelvorn::fitest
