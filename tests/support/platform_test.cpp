// The unit table: line ends, reading into fixed fields, rewind and backspace,
// the rules on opening, and the fault hooks.
#include "support/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/text.h"
#include "tests/e2e/harness.h"

namespace kelvorn::plat {
namespace {

namespace fs = std::filesystem;
using e2e::readFile;
using e2e::writeFile;

class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    resetUnits();
    dir = e2e::freshDir("plat");
  }
  void TearDown() override {
    resetUnits();
    fs::remove_all(dir);
  }
  std::string path(const char* n) { return (dir / n).string(); }
  fs::path dir;
};

TEST_F(Platform, WrittenLinesEndInCrLf) {
  ASSERT_EQ(open(20, path("a.txt"), Status::Unknown), 0);
  writeLine(20, "one");
  writeLine(20, "");
  writeNoAdvance(20, "two");
  close(20);
  EXPECT_EQ(readFile(dir / "a.txt"), "one\r\n\r\ntwo");
}

// Lines written to a file wait in the unit's buffer; whatever else is done
// with the unit (writing without advance, rewinding and reading back,
// going back a line, flushing, closing) finds them in the file, in order,
// and a line longer than the buffer keeps its place among them.
TEST_F(Platform, LinesHeldBackReachTheFileInOrder) {
  ASSERT_EQ(open(20, path("a.txt"), Status::Unknown), 0);
  const std::string longLine(70000, 'x');
  writeLine(20, "one");
  writeLine(20, longLine);
  writeLine(20, "two");
  writeNoAdvance(20, "three");
  writeLine(20, "");
  writeLine(20, "four");
  EXPECT_EQ(flush(20), 0);
  const std::string want = "one\r\n" + longLine + "\r\ntwo\r\nthree\r\nfour\r\n";
  EXPECT_EQ(readFile(dir / "a.txt"), want);
  writeLine(20, "five");
  ASSERT_EQ(rewind(20), 0);
  FixedText<4> f;
  ASSERT_EQ(readLine(20, f), 0);
  EXPECT_EQ(f.view(), "one ");
  close(20);
  EXPECT_EQ(readFile(dir / "a.txt"), want + "five\r\n");

  ASSERT_EQ(open(21, path("b.txt"), Status::Unknown), 0);
  for (int k = 0; k < 20000; ++k) writeLine(21, std::to_string(k));
  ASSERT_EQ(backspace(21), 0);
  FixedText<6> g;
  ASSERT_EQ(readLine(21, g), 0);
  EXPECT_EQ(g.view(), "19999 ");
  close(21);
  std::string many;
  for (int k = 0; k < 20000; ++k) many += std::to_string(k) + "\r\n";
  EXPECT_EQ(readFile(dir / "b.txt"), many);
}

TEST_F(Platform, UnknownTruncatesAnOldFile) {
  writeFile(dir / "a.txt", "a much longer old text\r\n");
  ASSERT_EQ(open(20, path("a.txt"), Status::Unknown), 0);
  writeLine(20, "new");
  close(20);
  EXPECT_EQ(readFile(dir / "a.txt"), "new\r\n");
}

TEST_F(Platform, ReadsLinesIntoFixedFields) {
  writeFile(dir / "in.txt", "abc\r\nlonger line\n\r\n\nlast");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  FixedText<6> f;
  std::int64_t len = 0;
  struct Expect {
    int status;
    const char* text;
    std::int64_t len;
  } cases[] = {{0, "abc   ", 3}, {0, "longer", 11}, {0, "      ", 0},
               {0, "      ", 0}, {0, "last  ", 4},  {kEnd, "", 0}};
  for (const Expect& e : cases) {
    int s = readLine(16, f, &len);
    ASSERT_EQ(s, e.status) << e.text;
    if (s == 0) {
      EXPECT_EQ(f.view(), e.text);
      EXPECT_EQ(len, e.len) << e.text;
    }
  }
}

// What a cut line lost, and where the reader stands: the text length ends at
// the last character that is not a blank or tab, and the line number follows
// reads, BACKSPACE and REWIND.
TEST_F(Platform, TextLengthAndLineNumberOfTheLineRead) {
  writeFile(dir / "in.txt", "abcdefgh  \r\nab \t x\n   \n\n");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  const std::uint64_t first = connection(16);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(lineNumber(16), 0);
  FixedText<4> f;
  struct Expect {
    std::int64_t len, text, line;
  } cases[] = {{10, 8, 1}, {6, 6, 2}, {3, 0, 3}, {0, 0, 4}};
  for (const Expect& e : cases) {
    std::int64_t len = -1, text = -1;
    ASSERT_EQ(readLine(16, f, &len, &text), 0);
    EXPECT_EQ(len, e.len) << e.line;
    EXPECT_EQ(text, e.text) << e.line;
    EXPECT_EQ(lineNumber(16), e.line);
  }
  ASSERT_EQ(backspace(16), 0);
  EXPECT_EQ(lineNumber(16), 3);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(lineNumber(16), 4);
  EXPECT_EQ(readLine(16, f), kEnd);
  EXPECT_EQ(lineNumber(16), 4);
  ASSERT_EQ(rewind(16), 0);
  EXPECT_EQ(lineNumber(16), 0);
  EXPECT_EQ(connection(16), first);  // a rewind is the same connection
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  EXPECT_NE(connection(16), first);
  close(16);
  EXPECT_EQ(connection(16), 0u);
  EXPECT_EQ(lineNumber(16), 0);
}

// A file's line ends at LF, CR LF or a lone CR: the same lines in each form
// read alike, from the stream (before the first rewind) and from memory
// (after it), the text length and line numbers included.
TEST_F(Platform, ALoneCrEndsALineAsLfDoes) {
  const std::vector<std::string> lines = {"abc  ", "", "x\ty", "", "last"};
  struct Form {
    const char* what;
    std::string end;  // the line end between lines
    bool endsLast;    // the last line has one too
  } forms[] = {{"LF", "\n", true},    {"CR LF", "\r\n", true}, {"CR", "\r", true},
               {"CR, none at the end", "\r", false}, {"LF, none at the end", "\n", false}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      text += lines[k];
      if (k + 1 < lines.size() || form.endsLast) text += form.end;
    }
    writeFile(dir / "in.txt", text);
    ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
    for (bool memory : {false, true}) {
      SCOPED_TRACE(memory ? "memory" : "stream");
      if (memory) {
        ASSERT_EQ(rewind(16), 0);
      }
      FixedText<6> f;
      std::int64_t len = 0, textLen = 0;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(readLine(16, f, &len, &textLen), 0) << k;
        FixedText<6> want(lines[k]);
        EXPECT_EQ(f.view(), want.view()) << k;
        EXPECT_EQ(len, static_cast<std::int64_t>(lines[k].size())) << k;
        EXPECT_EQ(textLen, static_cast<std::int64_t>(trimRight(lines[k]).size())) << k;
        EXPECT_EQ(lineNumber(16), static_cast<std::int64_t>(k + 1));
      }
      EXPECT_EQ(readLine(16, f), kEnd);
    }
  }
  // A CR in the middle of a line ends it too; CR CR LF is a line end and an
  // empty line.
  writeFile(dir / "in.txt", "a\rb\r\r\nc");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  for (bool memory : {false, true}) {
    if (memory) {
      ASSERT_EQ(rewind(16), 0);
    }
    FixedText<2> f;
    for (const char* want : {"a ", "b ", "  ", "c "}) {
      ASSERT_EQ(readLine(16, f), 0);
      EXPECT_EQ(f.view(), want) << memory;
    }
    EXPECT_EQ(readLine(16, f), kEnd);
  }
}

TEST_F(Platform, RewindAndBackspace) {
  writeFile(dir / "in.txt", "1\r\n22\r\n333\r\n");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  FixedText<3> f;
  ASSERT_EQ(readLine(16, f), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "22 ");
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "22 ");
  // Two backspaces in a row go back over two lines.
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "1  ");
  ASSERT_EQ(rewind(16), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "1  ");
  // Backspace at the start stays at the start.
  ASSERT_EQ(rewind(16), 0);
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "1  ");
}

// Going back on the stream over lines of each line end: the second of two
// backspaces in a row finds the start of the line by looking back for the
// line end before it.
TEST_F(Platform, BackspaceOverEveryLineEnd) {
  for (const char* text : {"1\n22\n333\n", "1\r\n22\r\n333\r\n", "1\r22\r333\r", "1\r22\r\n333\n",
                           "1\n22\r333"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    writeFile(dir / "in.txt", text);
    ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
    FixedText<3> f;
    ASSERT_EQ(readLine(16, f), 0);
    ASSERT_EQ(readLine(16, f), 0);
    ASSERT_EQ(readLine(16, f), 0);
    EXPECT_EQ(f.view(), "333");
    ASSERT_EQ(backspace(16), 0);
    ASSERT_EQ(backspace(16), 0);
    ASSERT_EQ(readLine(16, f), 0);
    EXPECT_EQ(f.view(), "22 ");
    ASSERT_EQ(backspace(16), 0);
    ASSERT_EQ(backspace(16), 0);
    ASSERT_EQ(readLine(16, f), 0);
    EXPECT_EQ(f.view(), "1  ");
    ASSERT_EQ(readLine(16, f), 0);
    EXPECT_EQ(f.view(), "22 ");
    EXPECT_EQ(lineNumber(16), 2);
  }
}

// A file opened to be read is read from its stream until its first rewind,
// then from memory; a file opened to be written never is.
TEST_F(Platform, AFileReadIsTakenIntoMemoryAtItsFirstRewind) {
  writeFile(dir / "in.txt", "one\r\ntwo  \nthree");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  std::string_view line;
  EXPECT_EQ(viewLine(16, line), kNoView);
  FixedText<5> f;
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "one  ");
  ASSERT_EQ(rewind(16), 0);
  std::int64_t text = -1;
  ASSERT_EQ(viewLine(16, line, &text), 0);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(lineNumber(16), 1);
  ASSERT_EQ(viewLine(16, line, &text), 0);
  EXPECT_EQ(line, "two  ");
  EXPECT_EQ(text, 3);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "three");
  EXPECT_EQ(viewLine(16, line), kEnd);
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(viewLine(16, line), 0);
  EXPECT_EQ(line, "three");

  ASSERT_EQ(open(17, path("out.txt"), Status::Unknown), 0);
  writeLine(17, "x");
  ASSERT_EQ(rewind(17), 0);
  EXPECT_EQ(viewLine(17, line), kNoView);
}

// Reads that end after a given line meet the end there, on the stream and
// from memory, in every way of reading; a step back from there reads the
// last line again, a rewind keeps the end, an open forgets it.  All the
// lines of a file held in memory can be looked through without reading.
TEST_F(Platform, ReadsThatEndAfterALine) {
  writeFile(dir / "in.txt", "1\n22\n333\n4444\n");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  EXPECT_TRUE(allLines(16).lines.empty());  // not in memory before its first rewind
  endAfterLine(16, 2);
  FixedText<4> f;
  ASSERT_EQ(readLine(16, f), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(readLine(16, f), kEnd);
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "22  ");
  EXPECT_EQ(readLine(16, f), kEnd);

  ASSERT_EQ(rewind(16), 0);  // now from memory, the end kept
  failReadAfter(16, 1);
  const MemoryLines all = allLines(16);
  failReadAfter(16, 0);
  ASSERT_EQ(all.lines.size(), 4u);
  EXPECT_EQ(std::string_view(all.text + all.lines[3].start, all.lines[3].total), "4444");
  EXPECT_EQ(lineNumber(16), 0);
  EXPECT_EQ(nextLines(16).lines.size(), 2u);
  skipLines(16, 5);
  EXPECT_EQ(lineNumber(16), 2);
  std::string_view line;
  EXPECT_EQ(viewLine(16, line), kEnd);
  EXPECT_EQ(readLine(16, f), kEnd);
  ASSERT_EQ(backspace(16), 0);
  ASSERT_EQ(viewLine(16, line), 0);
  EXPECT_EQ(line, "22");

  endAfterLine(16, 0);  // the file's own end again
  ASSERT_EQ(readLine(16, f), 0);
  EXPECT_EQ(f.view(), "333 ");
  endAfterLine(16, 1);
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  for (int k = 1; k <= 4; ++k) ASSERT_EQ(readLine(16, f), 0) << k;
}

TEST_F(Platform, OpenRules) {
  writeFile(dir / "Model.STD", "x\r\n");
  EXPECT_EQ(open(16, path("missing.std"), Status::Old), kErrNotFound);
  EXPECT_FALSE(isOpen(16));
  EXPECT_EQ(open(0, path("Model.STD"), Status::Old), kErrBadUnit);
  EXPECT_EQ(open(100, path("Model.STD"), Status::Old), kErrBadUnit);
  EXPECT_EQ(open(16, "", Status::Old), kErrName);
  EXPECT_EQ(open(17, path("Model.STD"), Status::New), kErrExists);
  // The name as the reader upper-cases it still finds the file on disk.
  ASSERT_EQ(open(16, path("MODEL.STD"), Status::Old), 0);
  // The file being read cannot be opened on a second unit, for writing or not.
  EXPECT_EQ(open(23, path("Model.STD"), Status::Unknown), kErrInUse);
  EXPECT_EQ(open(24, path("Model.STD"), Status::Old), kErrInUse);
  EXPECT_EQ(readFile(dir / "Model.STD"), "x\r\n");
  // Reopening on the same unit is allowed.
  EXPECT_EQ(open(16, path("Model.STD"), Status::Old), 0);
  EXPECT_EQ(open(16, dir.string(), Status::Old) > 0, true);  // a folder is no file
}

TEST_F(Platform, AmbiguousCaseMatchIsNotTaken) {
  writeFile(dir / "a.std", "");
  writeFile(dir / "A.std", "");
  EXPECT_EQ(open(16, path("a.STD"), Status::Old), kErrNotFound);
}

// Only reading follows another spelling: writes create exactly the name
// given and leave the file of the other spelling as it was.
TEST_F(Platform, WritesNeverFollowAnotherSpelling) {
  const std::string old = "older run\r\n";
  struct Case {
    Status status;
    int unit;
  } cases[] = {{Status::Unknown, 20}, {Status::New, 21}};
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "FRAME_QEX.FEM", old);
    ASSERT_EQ(open(c.unit, path("frame_qex.fem"), c.status), 0);
    writeLine(c.unit, "new");
    close(c.unit);
    EXPECT_EQ(readFile(dir / "frame_qex.fem"), "new\r\n");
    EXPECT_EQ(readFile(dir / "FRAME_QEX.FEM"), old);
  }
  // Scratch files have no name at all and touch nothing.
  ASSERT_EQ(open(22, path("FRAME_QEX.FEM"), Status::Scratch), 0);
  writeLine(22, "scratch");
  close(22);
  EXPECT_EQ(readFile(dir / "FRAME_QEX.FEM"), old);
}

TEST_F(Platform, ReadingResolvesEachComponentOfThePath) {
  fs::create_directories(dir / "tables" / "Steel");
  writeFile(dir / "tables" / "Steel" / "sec.txt", "found\n");
  writeFile(dir / "tables" / "sec.txt", "top\n");
  writeFile(dir / "tables" / "x.txt", "");
  writeFile(dir / "tables" / "X.TXT", "");
  fs::create_directories(dir / "two");
  fs::create_directories(dir / "TWO");
  writeFile(dir / "two" / "a.txt", "");
  fs::create_directories(dir / "Exact");
  fs::create_directories(dir / "EXACT");
  writeFile(dir / "EXACT" / "e.txt", "exact\n");
  struct Case {
    const char* name;
    int status;
    const char* first;  // first line read when the open succeeds
  } cases[] = {
      {"TABLES/SEC.TXT", 0, "top"},                 // two components of another case
      {"TABLES/STEEL/SEC.TXT", 0, "found"},         // three
      {"tables/STEEL/sec.txt", 0, "found"},         // only the middle one
      {"TABLES/./steel/../Steel/SEC.TXT", 0, "found"},
      {"tables/x.txt", 0, ""},                      // as written wins over ambiguity
      {"tables/x.Txt", kErrNotFound, ""},           // two matches: none taken
      {"Two/a.txt", kErrNotFound, ""},              // two folders match
      {"EXACT/E.TXT", 0, "exact"},                  // as written, then the file
      {"TABLES/STEEL/NONE.TXT", kErrNotFound, ""},
      {"TABLES/STEEL/", kErrNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int s = open(16, path(c.name), Status::Old);
    if (c.status == 0) {
      ASSERT_EQ(s, 0);
      FixedText<5> f;
      std::int64_t len = 0;
      int r = readLine(16, f, &len);
      if (*c.first != 0) {
        ASSERT_EQ(r, 0);
        EXPECT_EQ(f.view().substr(0, static_cast<std::size_t>(len)), c.first);
      } else {
        EXPECT_EQ(r, kEnd);
      }
      close(16);
    } else {
      EXPECT_GT(s, 0);
      EXPECT_FALSE(isOpen(16));
    }
  }
}

TEST_F(Platform, WritesToAClosedUnitAreDiscarded) {
  writeLine(42, "nobody hears this");
  writeNoAdvance(42, "nor this");
  EXPECT_FALSE(isOpen(42));
  FixedText<4> f;
  EXPECT_EQ(readLine(42, f), kErrNotOpen);
}

TEST_F(Platform, InjectedReadFailure) {
  writeFile(dir / "in.txt", "1\n2\n3\n");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  failReadAfter(16, 2);
  FixedText<2> f;
  EXPECT_EQ(readLine(16, f), 0);
  EXPECT_GT(readLine(16, f), 0);
  EXPECT_EQ(readLine(16, f), 0);
}

// A write that fails on a file is kept on its unit until a caller looks:
// the lines after it are discarded, flush and closeChecked give the status,
// a plain close ends the run with status 2 and one line.  On the console
// the failure ends the run at once.
TEST_F(Platform, AFailedWriteIsKeptUntilTheFileIsClosed) {
  ASSERT_EQ(open(23, path("out.fem"), Status::Unknown), 0);
  writeLine(23, "kept");
  failWriteAfter(23, 2);
  writeLine(23, "also kept");
  writeLine(23, "fails");
  writeLine(23, "discarded");
  writeNoAdvance(23, "discarded too");
  EXPECT_EQ(flush(23), EIO);
  EXPECT_TRUE(isOpen(23));
  EXPECT_EQ(closeChecked(23), EIO);
  EXPECT_FALSE(isOpen(23));
  EXPECT_EQ(readFile(dir / "out.fem"), "kept\r\nalso kept\r\n");
  EXPECT_EQ(closeChecked(23), 0);  // nothing open: nothing to report

  ASSERT_EQ(open(23, path("out.fem"), Status::Unknown), 0);
  failWriteAfter(23, 1);
  writeLine(23, "x");
  EXPECT_EXIT(close(23), ::testing::ExitedWithCode(2), "^kelvorn: write error on unit 23\n$");
  failWriteAfter(kStdOut, 1);
  EXPECT_EXIT(writeLine(kStdOut, "x"), ::testing::ExitedWithCode(2), "kelvorn: write error on unit 6");
  failWriteAfter(kStdOut, 0);
  // A file read only has nothing to report.
  writeFile(dir / "in.txt", "x\n");
  ASSERT_EQ(open(16, path("in.txt"), Status::Old), 0);
  EXPECT_EQ(closeChecked(16), 0);
}

// A full disk: what the stream holds back is lost when it is written out,
// at the flush or the close; both tell, with the system's words for it.
TEST_F(Platform, AFullDiskIsReportedByFlushAndClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", dir / "out.fem");
  ASSERT_EQ(open(23, path("out.fem"), Status::Unknown), 0);
  EXPECT_EQ(fileName(23), path("out.fem"));
  writeLine(23, "a line the disk has no room for");
  EXPECT_EQ(flush(23), ENOSPC);
  writeLine(23, "discarded");
  EXPECT_EQ(closeChecked(23), ENOSPC);
  EXPECT_EQ(statusText(ENOSPC), "No space left on device");
  ASSERT_EQ(open(23, path("out.fem"), Status::Unknown), 0);
  writeLine(23, "lost at the close");
  EXPECT_EQ(closeChecked(23), ENOSPC);
  EXPECT_EQ(fileName(23), "");
}

// The in-process harness hook: both ways out reach the handler with their
// status, after the units were flushed and closed, and the process lives on.
struct Unwound {
  int status;
  std::string message;
};

TEST_F(Platform, ExitHandlerTakesOverStopAndFatal) {
  setExitHandler([](int status, std::string_view message) {
    throw Unwound{status, std::string(message)};
  });
  struct Case {
    bool viaFatal;
    int status;
    const char* message;
  } cases[] = {{false, 1, ""}, {false, 0, ""}, {true, 2, "end of input on unit 16"}};
  for (const Case& c : cases) {
    ASSERT_EQ(open(17, path("log.txt"), Status::Unknown), 0);
    writeLine(17, "kept");
    try {
      if (c.viaFatal) fatal(c.message);
      else stop(c.status);
      ADD_FAILURE() << "returned";
    } catch (const Unwound& u) {
      EXPECT_EQ(u.status, c.status);
      EXPECT_EQ(u.message, c.message);
    }
    EXPECT_FALSE(isOpen(17));
    EXPECT_EQ(readFile(dir / "log.txt"), "kept\r\n");
  }
  setExitHandler(nullptr);
  EXPECT_EXIT(stop(1), ::testing::ExitedWithCode(1), "");
}

// A host's call: stop and fatal come back to the handler with the units
// open and what was written flushed; fatal writes its line first.  Without
// it (handler reset) the exit handler is reached as before.
TEST_F(Platform, AHostStopLeavesTheUnitsOpen) {
  const ExitHandler none = setHostStop([](int status, std::string_view message) {
    throw Unwound{status, std::string(message)};
  });
  EXPECT_EQ(none, nullptr);
  struct Case {
    bool viaFatal;
    int status;
    const char* message;
  } cases[] = {{false, 1, ""}, {true, 2, "write error on unit 23"}};
  ASSERT_EQ(open(17, path("log.txt"), Status::Unknown), 0);
  for (const Case& c : cases) {
    writeLine(17, "kept");
    ::testing::internal::CaptureStderr();
    try {
      if (c.viaFatal) fatal(c.message);
      else stop(c.status);
      ADD_FAILURE() << "returned";
    } catch (const Unwound& u) {
      EXPECT_EQ(u.status, c.status);
      EXPECT_EQ(u.message, c.message);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, c.viaFatal ? "kelvorn: " + std::string(c.message) + "\n" : "");
    EXPECT_TRUE(isOpen(17));
  }
  EXPECT_EQ(readFile(dir / "log.txt"), "kept\r\nkept\r\n");
  EXPECT_NE(setHostStop(nullptr), nullptr);
  EXPECT_EXIT(stop(1), ::testing::ExitedWithCode(1), "");
}

// A host handler that returns leaves stop and fatal to end the process as
// without it; fatal's line is written once.
TEST_F(Platform, AHostStopThatReturnsLeavesTheWayOutAsItWas) {
  setHostStop([](int, std::string_view) {});
  EXPECT_EXIT(fatal("read error on unit 16"), ::testing::ExitedWithCode(2), "^kelvorn: read error on unit 16\n$");
  EXPECT_EXIT(stop(1), ::testing::ExitedWithCode(1), "^$");
  setHostStop(nullptr);
}

// The run's console is standard output until a host sets its own; below 1
// there is none, and a reset of the units brings standard output back.
TEST_F(Platform, TheConsoleOfTheRun) {
  EXPECT_EQ(console(), kStdOut);
  setConsole(-1);
  EXPECT_EQ(console(), -1);
  setConsole(42);
  EXPECT_EQ(console(), 42);
  resetUnits();
  EXPECT_EQ(console(), kStdOut);
}

TEST_F(Platform, ClockCanBeSet) {
  setClock({2031, 2, 3, 9, 5, 7});
  DateTime t = now();
  EXPECT_EQ(t.year, 2031);
  EXPECT_EQ(t.second, 7);
  setClock({0, 0, 0, 0, 0, 0});
  EXPECT_GE(now().year, 2024);
}

}  // namespace
}  // namespace kelvorn::plat
