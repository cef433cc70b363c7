// The free-format reader: one process-wide reader that takes a text file line
// by line for the STAAD readers.  It skips comment and blank lines, cuts
// trailing comments, keeps an upper-cased scan copy of each line, optionally
// spreads every ";" into an item of its own, counts lines and ends of file,
// and hands out words, integers, real expressions and text items from one
// current position P of the scan copy.
//
// Order of use: FIIOPN, then FISETO / FISCMT / FISCHR, then FIREWD; then
// repeatedly FIRDLN or FIRDLS, a test of FISTAT and FIEOF, and the item tests
// (FIWORD, FIINT, FIREAL, FITEXT with their "get" routines) until FIEOL.
//
// Positions are 1-based, as in the line: P is the next character to examine,
// L the last non-blank character of the scan copy.  Nothing allocates: the
// line and its scan copy live in fixed buffers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvorn {

// Set-up and lines -----------------------------------------------------------

// Sets the reader up: NCHLIN characters per line (1..2048), NCMTCH the
// shortest keyword abbreviation (>= 1), LUNRD the input (a unit > 0, 0
// standard input, -4321 the in-memory source), LUNMSG / LUNECH message and
// echo units (0 standard output, < 0 none).  Resets counters, options and
// special characters.  A bad value gives IERR = -1 and a message on the
// message unit of the previous set-up; the reader is then not set up.
void FIIOPN(int NCHLIN, int NCMTCH, int LUNRD, int LUNMSG, int LUNECH, int& IERR);

// Forgets the reader's whole state, as at the start of the process (for a
// harness that runs many conversions or tests in one process).
void fiReset();

// The run's log: when reading past the end of the input ends the run, or a
// read fails, the reader's lines go there too, not only to its message
// unit.  Below 1: no log.  A set-up (FIIOPN) keeps it.
void fiSetStopLog(int LUN);

// A line that the stop after reading past the end of the input writes after
// its own, wherever it writes them: what the caller was reading (cut at 132
// characters).  Empty: none.  A set-up (FIIOPN) clears it.
void fiSetStopNote(std::string_view NOTE);

// Sets one option: 1 LUNRD, 2 LUNMSG, 3 LUNECH, 11 upper-case (1 = on),
// 12 end-of-file reads allowed, 13 end-of-file count, 21 NCHLIN (at most
// 2048), 22 NCMTCH (at least 1).  Any other OPTION changes nothing.
void FISETO(int VALUE, int OPTION);

// 1 P, 2 NCHLIN, 3 NCMTCH, 4 upper-case option, 5 LUNRD, 6 LUNMSG, 7 LUNECH,
// 8 end-of-file reads allowed, 9 line counter, 10 L, 11 the length of the
// last line as read up to its last non-blank character (above NCHLIN when
// the cut at NCHLIN lost text); anything else 0.
int FIGETO(int ITEM);

// The column-1 comment character becomes CH(1:1).
void FISCMT(std::string_view CH);
// Special character N becomes CH(1:1): 1 column-1 comment, 2 trailing
// comment, 3 item separator.
void FISCHR(std::string_view CH, int N);

// Puts the input back at its first line; the counters are kept.
void FIREWD();
// Reads the next significant line (comment and blank lines are skipped).
void FIRDLN();
// As FIRDLN, with every ";" of the line made an item of its own (" ; ").
void FIRDLS();
// As FIRDLN for a search that looks only at lines beginning with one of the
// characters HEADS (upper-cased as the scan copy is; empty HEADS: every
// line).  False when the line read begins otherwise: it is counted and
// read, but not scanned, and no item may be taken from it.  Should the next
// read meet the end of the input or an error, the line passed over is
// scanned first, so the state left is FIRDLN's.
bool FIRDLH(std::string_view HEADS);
// As FIRDLH for a search that looks at nothing of a line passed over but
// its length: the lines FIRDLH would pass over one call at a time, up to the
// next line it scans, a line longer than the line length or the end of the
// input, are read in one call, with the state FIRDLH's calls leave.  Until
// the first end of file; then as FIRDLH.
bool fiSearchLine(std::string_view HEADS);
// The text of the line FIRDLH passed over last, as read (up to the line
// length); empty when the last line read was scanned.
std::string_view FIPASSED();
// Status of the last line read: 0, minus the platform's read status, or -999
// after an end of file that was not allowed.
int FISTAT();
// True once an end of file has been met.
bool FIEOF();
// Skips blanks; true when the line holds no further item.
bool FIEOL();

// Replaces every CH(1:1) in TEXT(1:N) by REPL(1:NREPL) padded or cut to three
// characters; the text grows by two characters per replacement and what is
// pushed beyond position N is dropped.
void EXPCHR(std::span<char> TEXT, int N, std::string_view CH, std::string_view REPL, int NREPL);

// Items ------------------------------------------------------------------------
// Each test either takes an item of its kind at P (after blanks), stores its
// value, moves P past the item and its delimiter and answers true, or answers
// false with P where it was (FIWORD keeps its blank skip; FITEXT stays at a
// character that may not begin a text item).

// A word: a letter and up to 31 further letters or digits, ending at a
// delimiter.
bool FIWORD();
// The last word, padded with blanks or cut to OUT's length.
void FIGWRD(std::span<char> OUT);
// An integer: optional sign directly followed by digits, then a delimiter.
// A value outside 32 bits is no integer item.
bool FIINT();
int FIGINT();
// A real expression: optional leading sign, operands (numbers, PI, SIN( COS(
// SQRT( calls) and the operators + - ** * /, evaluated left to right without
// precedence; the leading "-" negates the whole result; x/0 gives 0.
bool FIREAL();
double FIGREA();
// A text item: anything up to the next blank that is none of the above and
// does not begin with ! # % ' or *.
bool FITEXT();
// The last text item from the raw line (upper-cased with the upper-case
// option 1), padded or cut to OUT's length and to at most 132 characters;
// blank when there is none.
void FIGTXT(std::span<char> OUT);

// What fiNextItem took: end when the line holds no further item (FIEOL),
// none for an item of no kind.
enum class FiItem { end, none, word, integer, real, text };
// FIEOL, then the item at P as the tests FIWORD, FIINT, FIREAL and FITEXT
// tried in this order take it (the same kind, value, text and P), with the
// tests that cannot match its first character left out.  Mixed lines of
// numbers decode at a fraction of the cost of trying every kind in turn.
FiItem fiNextItem();

// Building blocks of the item tests ----------------------------------------------

// Moves P over blanks (never beyond L + 1).
void FISKPB();
// A letter A..Z at P: P + 1, true.
bool FILETR();
// A digit at P: kept as the last digit, P + 1, true.
bool FIDIGT();
// Delimiter behind an item, consumed: blanks with at most one item separator
// among them, or the separator with the blanks behind it; at any other
// character true only at the end of the line.
bool FIDELM();
// N != 0: P = max(P + N, 1), at most L + 1.  N = 0: P moves to the next blank
// or to L + 1.
void FIMOVE(int N);
// OUT = raw line (I1 : min(I2, line end)), when 1 <= I1 <= line end;
// otherwise OUT is left alone.
void FISUBS(std::span<char> OUT, int I1, int I2);
// Keyword KEY(1:N) at P, in full or abbreviated to at least NCMTCH
// characters; an abbreviation also skips the rest of the written word.
bool FIMTCH(std::string_view KEY, int N);
// FISKPB, then FIMTCH (the blank skip stays when the match fails).
bool FIMTCB(std::string_view KEY, int N);
// Unsigned decimal digits.  IVAL is exact up to 64 bits (larger strings give
// IVAL = INT64_MAX); RVAL is the value as a double.
bool FIUINT(std::int64_t& IVAL, double& RVAL);
// Unsigned number: digits with an optional fraction and exponent part, a
// fraction alone (.5), or PI.
bool FINUMB(double& VALUE);
// SIN( COS( SQRT( with a left-to-right argument of numbers.
bool FIFUNC(double& VALUE);
// Exponent part: "E", optional sign, one to four digits.
bool FIEXPO(int& IEXP);

}  // namespace kelvorn
