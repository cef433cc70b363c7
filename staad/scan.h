// The STAAD line scanner: the thin layer every STAAD reader works through.
// It sits on the free-format reader (support/fi.h), which holds the one
// process-wide line state; this layer keeps no state of its own.
//
//   STAD_OPEN     rewind the STAAD file and set the reader up for it
//   STAD_SEARCH   find the next command line by its first one or two words,
//                 decoding every UNIT line it passes
//   STAD_RDMIX    one logical line (lines joined by a trailing lone "-") into
//                 the token arrays ITYPES / RVALS / WORDS
//   STAD_RDPACK   the same, split into ";"-separated records
//   Stad_ID_List  numbers and TO ranges into an integer list
//   Stad_Units, STAD_UNITFAC, STAD_KEYVAL   units and keyword values
//   STAD_CMDSIZ   capacities of the command store MPCMDS / CMDS
//
// Token arrays belong to the caller; their capacity is the size of the
// views passed in (the smallest of the three), and nothing is ever written
// beyond it: a longer line is an error of the routine that met it.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/format.h"
#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// Item kinds in ITYPES.
constexpr int kStadInt = 1;
constexpr int kStadReal = 2;
constexpr int kStadWord = 3;   // a word or a text item
constexpr int kStadDropped = 0;  // a continuation "-" that was dropped

// Length of an item's text in WORDS: 16 characters, blank padded (blank for
// a number).  WORDS is a TextArray of such texts.
constexpr std::size_t kStadWordLen = 16;
using StadWord = FixedText<kStadWordLen>;

// Token arrays of one reader, for its whole run.  The views may start at
// any item (FROM), for routines that take the items from a keyword on.
// Their storage is handed back when the reader ends and taken again by the
// next, so a run of many readers, or many runs in one process, do not
// allocate it over and over.  Every item reads as new (0, 0.0, blank) to
// the next reader: the scanner marks the items it writes, and only those
// are cleared again.  Arrays made with CLEARED false are scratch whose
// owner reads no item before it is written: nothing in them is cleared.
class StadTokens {
 public:
  explicit StadTokens(int capacity, bool cleared = true);
  ~StadTokens();
  StadTokens(const StadTokens&) = delete;
  StadTokens& operator=(const StadTokens&) = delete;
  int capacity() const { return static_cast<int>(s_.n); }
  IntView ITYPES(int from = 1) { return IntView(s_.itypes.get(), std::ssize(s_)).from(from); }
  RealView RVALS(int from = 1) { return RealView(s_.rvals.get(), std::ssize(s_)).from(from); }
  TextArray WORDS(int from = 1) {
    std::span<char> all(s_.words.get(), s_.n * kStadWordLen);
    return TextArray(all.subspan(static_cast<std::size_t>(from - 1) * kStadWordLen), kStadWordLen);
  }

  struct Storage {
    std::size_t n = 0;  // items
    std::unique_ptr<std::int32_t[]> itypes;
    std::unique_ptr<double[]> rvals;
    std::unique_ptr<char[]> words;
    std::size_t written = 0;  // items 1..written may differ from new ones
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(n); }
  };

 private:
  Storage s_;
  bool cleared_;
};

// The five unit names of a reader: 1 length, 2 force, 3 mass, 4 time,
// 5 spare; 8 characters each.
struct StadUnits {
  FixedText<8> name[5];
  FixedText<8>& operator()(int k) {
    assert(k >= 1 && k <= 5);
    return name[k - 1];
  }
  const FixedText<8>& operator()(int k) const {
    assert(k >= 1 && k <= 5);
    return name[k - 1];
  }
};

// Returned by STAD_KEYVAL for an absent value: -9.99E30 in single precision.
// Callers take any value below kStadMissingBelow as missing.
constexpr double kStadMissing = static_cast<double>(-9.99E30F);
constexpr double kStadMissingBelow = -9.99E10;

// Rewinds LRUSTD and sets the free-format reader up on it: 132-character
// lines, keyword abbreviations of 8, "*" comments in column 1, blanks as
// item separators, one end of file allowed (a second one ends the run).
// The input ends at the file's first FINISH line: every read after it
// meets the end of the file, as in a file that ends there.  Nothing when
// LRUSTD < 1.
void STAD_OPEN(int LRUSTD, int LTO, int& IERR);

// The units every reader starts from: METER, KN, KG, S (a UNIT line in
// the file changes them from its place on).
StadUnits stadDefaultUnits();

// The start of every reader pass: STAD_OPEN, then the free-format reader
// rewound to the first line of the file.
void stadPassStart(int LRUSTD, int LTO, int& IERR);

// Reads forward to the next line whose first item begins with KEY1(1:N1)
// and, when N2 > 0, whose second item begins with KEY2(1:N2).  On return
// N1 > 0 means found (the line is consumed); N1 = 0 means the end of the
// file.  Every UNIT line on the way (up to its first ";") is decoded into
// UNITS (and then compared like any other line).  Read errors go to LUNMSG;
// warnings about unit words that are not known go to LUNLOG (the caller's
// log).  MODE is "Forward".  The block found (or none, at the end of the
// file) is noted for the reader's stop: should the file end inside it, the
// stop names the block and its header's line.
void STAD_SEARCH(std::string_view KEY1, int& N1, std::string_view KEY2, int N2, StadUnits& UNITS,
                 std::string_view MODE, int LUN, int LUNMSG, int& IERR, int LUNLOG);

// Reads the next logical line into the token arrays: N items, 0 for a line
// without a usable item, -1 at the end of the file.  More items than the
// arrays hold is an error (nothing is stored beyond them).
void STAD_RDMIX(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int LUN, int LUNMSG,
                int& IERR);

// As STAD_RDMIX, then closes the line with ";" (unless it ends in one) and
// describes its records: record k is items RECSTART(k) .. RECSTART(k+1)-2,
// its ";" item RECSTART(k+1)-1; RECSTART has NREC+1 entries.  RECSTART too
// short for the line's records is an error.
void STAD_RDPACK(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& NREC,
                 IntView RECSTART, int LUN, int LUNMSG, int& IERR);

// Reads a data block one ";" record at a time: a ";" ends a record
// wherever it stands, so each record comes out as a line of its own would
// (STAD_RDMIX's N: items 1..N of the record, 0 for an empty record, -1 at
// the end of the file).  The records of one logical line are kept between
// calls; a reader that steps the file back over a line calls drop() too.
class StadRecords {
 public:
  // CAPACITY: the items of the caller's token arrays, which one record may
  // fill; a logical line may hold twice as many (all its records).
  // Its own arrays hold the current line; no item is read before the line
  // writes it, so they are never cleared.
  explicit StadRecords(int capacity) : line_(2 * capacity + 1, false) {}
  void next(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int LUN, int LUNMSG,
            int& IERR);
  // True when the record last given was the first of its line.
  bool firstOfLine() const { return rec_ <= 1; }
  // True when the current line holds records not given yet.
  bool more() const { return rec_ < nrec_; }
  // Forgets the records left of the current line.
  void drop() { rec_ = nrec_ = 0; }
  // The whole text of item I of the record last given, when it was a word
  // or text longer than its 16 characters in WORDS; empty otherwise.
  std::string_view longItem(int I) const;

 private:
  StadTokens line_;
  // The items of the current line longer than their slot: item, text.
  std::vector<std::pair<int, std::string>> long_;
  int first_ = 0;  // the line item that is item 1 of the record last given
  // Record k of the line: items recstart_[k-1] .. recstart_[k]-2.
  std::vector<std::int32_t> recstart_;
  int nrec_ = 0;  // records of the current line
  int rec_ = 0;   // the record last given
};

// The detail line that names the STAAD line last read (stadLineNumber),
// for an error met on a data line: "   At line N of the STAAD file".
void stadNameLine(int LPU);

// A warning about STAAD line LINE: " *** Warning:  " and the text of LAYOUT
// (column notation) with ARGS, then "   At line N of the STAAD file".  What
// a reader passes over, cuts or replaces is told this way, so that a
// COMPLETED run hides nothing.
void stadWarning(int LPU, int LINE, std::string_view LAYOUT, std::initializer_list<FmtArg> ARGS = {});

// True when a line whose first word is WORD heads a block that a reader
// reads (or whose lines the MEMBER and ELEMENT readers account for).
bool stadHeadsBlock(std::string_view WORD);

// After a block that ended at a word line whose first word is FIRST: when
// FIRST heads no block that a reader reads, the lines after it are read up
// to the next data line (first item a number, or REPEAT) or line that heads
// a block; a data line met first is read by no reader, and is told on LPU
// as the first of the data lines skipped (once per line in a run).  A line
// that heads a block is stepped back over, for the search.  False when the
// end of the file (or a read error) was met: the pass reads no further.
bool stadPassedOver(std::string_view FIRST, int LUN, int LPU);

// A data line of block BLOCK (its name as written) that the block's reader
// cannot read, the line last read: it begins with FIRST, a group name or a
// word where the reader takes a number (a word that heads a block, or
// REPEAT, is that block's: nothing is done).  The block ends there: the line is
// told on LPU as the first of the data lines skipped (once per line in a
// run), and the data lines after it go with it, up to the next line that
// heads a block (stepped back over, for the search); after a word line that
// heads none the pass goes on as stadPassedOver.  False when the end of the
// file (or a read error) was met.
bool stadBlockCut(std::string_view BLOCK, std::string_view FIRST, int LUN, int LPU);

// Only the first block of JOINT COORDINATES, MEMBER INCIDENCES, ELEMENT
// INCIDENCES, START GROUP DEFINITION and DEFINE MATERIAL is read.  After it, opened at line FIRST: every further header
// of the block (KEY1 KEY2, compared by their first N1, N2 characters as
// STAD_SEARCH compares them) is told on LPU, on the line W1 W2 that ended
// the block (when it is one) or on any line after it.  Reads the file to
// its end (its one end of file), so a pass over it starts again after.
void stadFurtherBlocks(std::string_view KEY1, int N1, std::string_view KEY2, int N2, int FIRST,
                       std::string_view W1, std::string_view W2, int LUN, int LPU);

// True when V is finite.  Otherwise ROUTINE's error lines go to LPU,
// naming the STAAD line (a number that is not finite never reaches the
// model) and IERR is lowered.
bool stadFinite(double V, std::string_view ROUTINE, int LPU, int& IERR);

// A number must stand where a reader reads one.  TOKEN is what stands there
// instead, as written (empty: nothing stands there, the value is missing).
// ROUTINE's error lines go to LPU, naming the token and the STAAD line, and
// IERR is lowered: a token that does not read as a number is never taken
// as 0, as a name or as nothing.
void stadNotANumber(std::string_view ROUTINE, std::string_view TOKEN, int LPU, int& IERR);

// Item I of items 1..N as a number into V: true when it is an integer or a
// real item.  A word there, or no item I at all (I > N), is stadNotANumber
// of ROUTINE with the word's text (LONG, when given, is the whole text of a
// word longer than its slot).
bool stadNumberItem(int I, int N, IntView ITYPES, RealView RVALS, TextArray WORDS, double& V,
                    std::string_view ROUTINE, int LPU, int& IERR, std::string_view LONG = {});

// Expands items 1..N (numbers, and ranges "a TO b" with any word beginning
// with T) into IDS(1..NIDS).  A list longer than IDS is an error
// (IERR = -1), as is a non-number where a number belongs, a range's end
// among them (a word, or nothing after TO); the caller names the line.  A
// range that runs downward (4 TO 3) gives a alone, warned on LUNMSG with
// the STAAD line last read.
void Stad_ID_List(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& NIDS, IntView IDS,
                  int LUNMSG, int& IERR);

// Decodes a UNIT line (N items, the first beginning with "UNIT") into
// UNITS(1) and UNITS(2).  Length and force words may stand in either order;
// METER, MM, CM, INCH, NEWTON, KN, MN and KG are known by their first two
// letters, FEET, FT, FOOT, DME, KM, KIP, KIPS, POUND, POUNDS, MTON and DNS
// only as spelt.  A word that is neither gets a warning on LUNMSG and
// changes nothing.  The warning names the STAAD line last read (once in a
// run for a line, however many readers decode it), or LINE of the table
// file FILE when FILE is given.
void Stad_Units(int N, TextArray WORDS, StadUnits& UNITS, int LUNMSG, int& IERR,
                std::string_view FILE = {}, int LINE = 0);

// Factors of the current units: LF to metres, FF to newtons, TF always 1.
void STAD_UNITFAC(const StadUnits& UNITS, double& LF, double& FF, double& TF);

// The value of the item after the first word that begins with KEY
// (trimmed), or kStadMissing when there is none or it is a word.
double STAD_KEYVAL(std::string_view KEY, int N, IntView ITYPES, RealView RVALS, TextArray WORDS);

// Steps the STAAD file back by one line, as the search does for a UNIT
// line, and keeps count so that stadLineNumber stays the file's own line
// number.  Returns the platform's status.
int stadBackspace(int LUN);

// The file line number of the last physical line read since STAD_OPEN
// (the last line of a continued logical line), steps back made through
// STAD_SEARCH and stadBackspace taken off.
int stadLineNumber();

// Capacities of the command store from the free space of the store less
// PROMISED words: NMP commands of NCMD words in all (both 0 when the promise
// leaves nothing).
void STAD_CMDSIZ(IntView IW, int PROMISED, int& NMP, int& NCMD);

// The free words a reader needs beyond its scratch words and its promise
// for the smallest command store STAD_CMDSIZ makes (one command).
constexpr std::int64_t kStadMinCmdWords = 6;

// True when the store has NEEDED free words.  Otherwise ROUTINE's error
// lines go to LPU: the work array is too small, the words needed and had,
// and that the size argument gives more (the input is not at fault).
bool stadRoom(IntView IW, std::int64_t NEEDED, std::string_view ROUTINE, int LPU);

// The line a reader adds when its command store is full: the store is sized
// by the work array, so the size argument gives more.
void stadStoreFull(int LPU);

// How many IDs Stad_ID_List makes of items 1..N (0 counted for an item it
// refuses), so that a list can be sized by the line before it is filled.
std::int64_t stadIdCount(int N, IntView ITYPES, RealView RVALS, TextArray WORDS);

// When lines that are no comment or blank follow the FINISH line that ends
// the input of the file on LUN, the first of them is told on LPU.
void stadInputEnd(int LUN, int LPU);

// Forgets what the scanner keeps between calls in this process (the lines
// reported, the steps back): a new run starts afresh.
void stadScanReset();

// ---- The command store --------------------------------------------------
// Command m occupies CMDS(MPCMDS(m)) .. CMDS(MPCMDS(m+1)-1), MPCMDS(1) = 1.
// Its first word is always the command's kind, so a negative ID in a data
// command is never mistaken for a REPEAT marker.

constexpr int kStadCmdData = 1;
constexpr int kStadCmdRepeat = 2;
constexpr int kStadCmdRepeatAll = 3;

// Empties the store.
void stadCmdClear(IntView MPCMDS, int& NCMDS);

// Makes room for a command of NW words (the kind word included) behind the
// NCMDS stored ones: returns the position in CMDS of its first word and
// raises NCMDS, or returns 0 (the store unchanged) when the command or its
// words would not fit.
std::int64_t stadCmdAdd(IntView MPCMDS, RealView CMDS, int& NCMDS, std::int64_t NW);

// The command store MPCMDS / CMDS, booked in IW, is about to be released:
// the words behind the last command stadCmdAdd ever made room for (and
// behind its pointer) were never written, and stay known to be zero (see
// WorkArray::trustZeros).
void stadCmdUnwritten(IntView IW, IntView MPCMDS, RealView CMDS);

// The STAAD line command M of the store was read from (stadLineNumber when
// stadCmdAdd made room for it), kept beside the store so that the layout of
// the commands stays as it is.  0 when not known: the store was not emptied
// by stadCmdClear since another store was, or M was never added.
int stadCmdLine(IntView MPCMDS, int M);

// The detail line "   At line N of the STAAD file" for command M, for an
// error met when the command is run after its block was read; nothing when
// its line is not known.
void stadCmdNameLine(int LPU, IntView MPCMDS, int M);

}  // namespace kelvorn
