// The free-format reader's one process-wide state, shared by the line routines
// (fi.cpp) and the item routines (fiitem.cpp).  Callers use fi.h; tests may
// look in here to see the scan copy.
#pragma once

#include <cstdint>

namespace kelvorn::fi {

constexpr int kMaxLine = 2048;                // longest NCHLIN
constexpr int kMaxRaw = 3 * kMaxLine;         // a line of nothing but ";", spread
constexpr int kMemorySource = -4321;          // LUNRD of the in-memory source
constexpr int kWordLen = 32;
constexpr int kTextMax = 132;                 // longest text item handed out

struct State {
  int NCHLIN = 0;
  int NCMTCH = 1;
  int LUNRD = 0;
  int LUNMSG = 0;  // standard output until the first set-up
  int LUNECH = -1;
  int upcase = 1;      // option 11
  int eofAllowed = 0;  // option 12
  int eofCount = 0;    // option 13
  int status = 0;
  int lineCount = 0;
  char cmt1 = '*';     // column-1 comment
  char cmtTrail = '!'; // trailing comment
  char sep = ',';      // item separator
  // The run's log, which the end-of-file stop writes its lines to as well
  // (below 1: none).  Not part of a set-up: FIIOPN keeps it.
  int stopLog = -1;
  // A line the end-of-file stop adds to its own, naming where the caller was
  // reading (stopNoteLen 0: none).  Part of a set-up: FIIOPN clears it.
  static constexpr int kStopNoteMax = 132;
  char stopNote[kStopNoteMax] = {};
  int stopNoteLen = 0;

  // Line buffers, indexed by position: raw[p] and scan[p] are position p
  // (index 0 unused).  The raw line runs to NCHRAW, which is NCHLIN, or more
  // after the ";" spreading of FIRDLS; the scan copy to the same length.
  // The scan copy has eight further bytes, so that eight characters from
  // any position up to the last may be loaded at once (what lies past L is
  // never taken).
  char raw[kMaxRaw + 1] = {};
  char scan[kMaxRaw + 1 + 8] = {};
  int NCHRAW = 0;
  int P = 1;
  int L = 0;
  // The last line as read, up to its last character that is not blank: more
  // than NCHLIN when cutting the line lost some of its text.
  std::int64_t textLen = 0;
  // A significant line that FIRDLH passed over without its scan copy: its
  // raw line and first position (0: none).  The copy is made when the next
  // read ends the input instead, so the state left is that of FIRDLN.
  char passedRaw[kMaxLine + 1] = {};
  int passedFirst = 0;
  // A search that passes over a line may take it to passedRaw only: the raw
  // line then still holds an earlier line, until a read puts the line passed
  // over back (when the input ends or fails) or reads the next one.
  bool rawStale = false;
  // How much of passedRaw the search filled; blanks follow when it is used.
  int passedLen = 0;

  char word[kWordLen] = {};
  int wordLen = 0;
  int lastInt = 0;
  double lastReal = 0.0;
  int textStart = 0;  // 0: no text item yet
  int textEnd = 0;    // position behind the last character
  int lastDigit = 0;

  // The in-memory source: lines separated by line feeds.  Nothing in this
  // system fills it, so a reader on it meets the end of data at once.
  const char* memBuf = nullptr;
  int memLen = 0;
  int memPos = 0;
};

extern State g;

// Message and echo units: 0 is standard output (the run's console,
// plat::console()), below 0 none (-1 returned).
int outUnit(int lun);

}  // namespace kelvorn::fi
