// The platform layer: text files and the console addressed by unit number,
// the process stop, and the clock.  Nothing else in the tree opens a file,
// touches standard input/output or reads the time.
//
// Units 5 and 6 are standard input and output from the start.  Written lines
// end in CR LF on files and LF on the console.  On reading, a line of a file
// ends at LF, at CR LF or at a CR not followed by LF; a console line ends at
// LF, a CR before it dropped.  Writes to a unit that is not open are
// discarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvorn::plat {

enum class Status { Old, New, Unknown, Scratch };
enum class Access { Sequential, Direct };
enum class Form { Formatted, Unformatted };
enum class Blank { Null, Zero };

constexpr int kStdIn = 5;
constexpr int kStdOut = 6;
constexpr int kMaxUnit = 99;

// I/O status values: 0 ok, kEnd end of file, positive an error number.
constexpr int kEnd = -1;
constexpr int kErrNotFound = 2;     // OLD file missing (ENOENT)
constexpr int kErrExists = 17;      // NEW file present (EEXIST)
constexpr int kErrInUse = 1000;     // the file is connected to another unit already
constexpr int kErrNotOpen = 1001;   // read on a unit that is not open
constexpr int kErrBadUnit = 1002;   // unit outside 1..99
constexpr int kErrName = 1003;      // empty file name

// Opens NAME on unit LUN.  Returns 0 or a positive error status; after a
// failure the unit is not open.  UNKNOWN creates or truncates; an existing
// file that is open on another unit is refused.  For OLD only, a name that
// does not exist as written is tried case-insensitively, one path component
// at a time (one unique match per folder); NEW, UNKNOWN and SCRATCH use
// exactly the name given.
int open(int lun, std::string_view name, Status status, Access access = Access::Sequential,
         Form form = Form::Formatted, Blank blank = Blank::Null, int recl = 0);
// Closes LUN.  A file written on LUN whose writing or closing failed ends
// the run as a write error where nobody checks (fatal).
void close(int lun);
// Closes LUN and returns 0, or the status of the failed write or close of a
// file written on it, for a caller that reports the failure itself.  The
// unit is closed either way.
int closeChecked(int lun);
bool isOpen(int lun);
// The name LUN was opened with (as found, the case-insensitive match
// included); empty for the console, a scratch file or a unit not open.
std::string_view fileName(int lun);
// A status of open, read or closeChecked in words, for messages.
std::string statusText(int status);
// True when NAME, found as open finds it (the case-insensitive match
// included), exists and is no regular file: a folder, device or FIFO, which
// a reader must not open (a device or FIFO could block the run).
bool isSpecialFile(std::string_view name);

// NAME (as open() would find it, the case-insensitive match included) is a
// regular file, not a folder, a device or a FIFO.  For files whose open
// could block or read forever.
bool isRegularFile(std::string_view name);

// Reads the next line into FIELD, blank-padded; the rest of a longer line is
// skipped.  Returns 0, kEnd or a positive error.  *LEN, when given, receives
// the length of the line as read (before padding and cutting); *TEXTLEN the
// length up to its last character that is neither a blank nor a tab, so a
// caller can tell whether cutting lost anything.  A read that does not
// return 0 leaves FIELD as it was.
int readLine(int lun, std::span<char> field, std::int64_t* len = nullptr,
             std::int64_t* textLen = nullptr);

// As readLine without the copy, for a unit whose file was read into memory
// when it was rewound: LINE views the line as read (its line end dropped, neither
// cut nor padded), valid until the unit is next opened or closed.  Returns
// as readLine does, or kNoView, reading nothing, for any other unit.
constexpr int kNoView = -2;
int viewLine(int lun, std::string_view& line, std::int64_t* textLen = nullptr);

// The lines of a unit held in memory (see viewLine), from the one its next
// read takes on, for a reader that looks at many lines in one step: line k
// is the TOTAL characters at TEXT + LINES[k].start.  Empty for any other
// unit, and while a read fault is armed on it.  Valid as viewLine's lines.
struct MemoryLine {
  std::size_t start;  // where it begins in the file
  std::size_t total;  // its length without the line end
  std::size_t text;   // its length up to its last character not blank or tab
  std::size_t lead;   // its blanks and tabs in front
};
struct MemoryLines {
  const char* text = nullptr;
  std::span<const MemoryLine> lines;
};
MemoryLines nextLines(int lun);
// Moves LUN on over the first N of nextLines(LUN), as N reads would.
void skipLines(int lun, std::size_t n);

// All the lines of a unit held in memory, from its first (as nextLines
// gives them), for a reader that looks through the file without reading it:
// the position, the line count and an armed read fault stay as they are.
// Empty for any other unit.
MemoryLines allLines(int lun);
// Reads on LUN end after line LAST of the file, as they end at the file's
// end (0: at the file's own end again).  Kept over rewinds, until LUN is
// opened or closed.
void endAfterLine(int lun, std::int64_t last);

// The number of the line LUN read last: lines read since the open or the
// last rewind, less those gone back over; 0 for a unit that is not open.
std::int64_t lineNumber(int lun);
// A number that changes with every successful open of LUN (0 when it is not
// open), so that a reader can tell a new file from a rewound one.
std::uint64_t connection(int lun);

// Writes one line (with its line end).  A write that fails on the console
// ends the run (fatal).  On a file the failure is kept on the unit: its
// later writes are discarded, and flush, close and closeChecked report it.
void writeLine(int lun, std::string_view text);
// Writes without a line end and flushes (prompts).
void writeNoAdvance(int lun, std::string_view text);
// Room for N characters of whole lines (each with its CR LF) in LUN's line
// buffer, so that a record is edited in place instead of copied there; the
// lines are the unit's once linesHeld(LUN, length) is called, the next
// write to LUN.  Null when the lines have to go through writeLine (the
// console, a unit that is not written, a failed write, a test hook, no room).
char* lineRoom(int lun, std::size_t n);
void linesHeld(int lun, std::size_t length);

int rewind(int lun);
int backspace(int lun);
// Returns 0, or the status of a write to LUN that failed, kept since that
// write, or of this flush; the unit stays open and the run goes on.
int flush(int lun);
void flushAll();
void closeAll();

// Ends the process at once: flushes and closes every unit first.  (Inside a
// host program's call, see setHostStop, it returns to the host instead.)
[[noreturn]] void stop(int status);
// A read or write error where no handling is specified: one line on standard
// error, every unit flushed, nonzero exit status.
[[noreturn]] void fatal(std::string_view message);

// Local date and time.  Tests may set the clock; setClock with year 0 returns
// to the real one.
struct DateTime {
  int year, month, day, hour, minute, second;
};
DateTime now();
void setClock(const DateTime& fixed);

// Test hooks: make the n-th following read (1 = the next) or write on LUN fail
// with an I/O error; 0 clears.  The count carries over an open of the unit,
// so a fault can be armed on a unit before the run opens it.
void failReadAfter(int lun, int n);
void failWriteAfter(int lun, int n);
// Forgets every unit and reconnects 5 and 6 (tests that need a fresh table).
void resetUnits();

// Harness hook for running many whole conversions in one process (the fuzz
// target).  When a handler is set, stop() and fatal() call it with the exit
// status they would end with (fatal: 2) and the message (stop: empty), after
// their flushing and closing and in place of ending the process.  The handler
// must not return: it unwinds to the harness (an exception of the harness's
// own).  If it does return, the process ends as without it.  nullptr
// restores the plain exit; the program itself never sets one.
using ExitHandler = void (*)(int status, std::string_view message);
void setExitHandler(ExitHandler handler);

// The converter called by a host program: the host's process must not end.
// While a handler is set here, stop() and fatal() close no unit (the units
// are the host's), flush what was written (fatal also writes its line on
// standard error) and call HANDLER with the status and the message; it
// unwinds to the boundary of the call that set it.  A handler that returns
// leaves stop() or fatal() to go on as without it (fatal's line is not
// written twice).  Takes precedence over the exit handler.  Returns the
// handler it replaces.
ExitHandler setHostStop(ExitHandler handler);

// The console of the run: the unit that messages meant for the user's
// screen go to (standard output; a host's own console unit in its calls).
// Below 1: none, such messages are discarded.
int console();
void setConsole(int lun);

}  // namespace kelvorn::plat
