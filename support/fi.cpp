// The free-format reader, set-up and lines: the reader's state and options,
// reading one significant line (comments, blank lines, echo, the ";"
// spreading) and the end-of-file allowance that ends the run.
#include "support/fi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "support/fistate.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace fi {

State g;

int outUnit(int lun) {
  if (lun < 0) return -1;
  if (lun > 0) return lun;
  // Standard output is the run's console, which a host may have set or
  // switched off.
  const int console = plat::console();
  return console >= 1 ? console : -1;
}

}  // namespace fi

using fi::g;

void fiReset() { g = fi::State{}; }

void fiSetStopLog(int LUN) { g.stopLog = LUN; }

void fiSetStopNote(std::string_view NOTE) {
  const std::size_t n = std::min(NOTE.size(), static_cast<std::size_t>(fi::State::kStopNoteMax));
  if (n > 0) std::memcpy(g.stopNote, NOTE.data(), n);
  g.stopNoteLen = static_cast<int>(n);
}

namespace {

// A line of the in-memory source is read here first, so that its end leaves
// the previous raw line as it was (a unit's failed read leaves the field
// alone, so its lines are read straight into the raw line).
char inbuf[fi::kMaxLine];

int readUnit(int lun) { return lun == 0 ? plat::kStdIn : lun; }

// Writes the raw line as read (NCHLIN characters, trailing blanks included).
void FIECHO() {
  int lun = fi::outUnit(g.LUNECH);
  if (lun < 0) return;
  writeFmt(lun, R"(1X A)", {std::string_view(&g.raw[1], static_cast<std::size_t>(g.NCHLIN))});
}

bool isWhite(char c) { return c == ' ' || c == '\t'; }

// Next line of the in-memory source into LINE (blank first); kEnd when the
// buffer holds no further line.
int FIMEML(std::span<char> line) {
  std::fill(line.begin(), line.end(), ' ');
  if (g.memBuf == nullptr || g.memPos >= g.memLen) return plat::kEnd;
  int end = g.memPos;
  while (end < g.memLen && g.memBuf[end] != '\n') ++end;
  std::size_t n = std::min(line.size(), static_cast<std::size_t>(end - g.memPos));
  std::memcpy(line.data(), g.memBuf + g.memPos, n);
  int text = end;
  while (text > g.memPos && isWhite(g.memBuf[text - 1])) --text;
  g.textLen = text - g.memPos;
  g.memPos = end + 1;
  return 0;
}

void FIRSTM() { g.memPos = 0; }

// The end-of-file message on unit LUN for LINE (as I6 for the items reader
// FIRDLS, else I9).
void endOfFileLines(int lun, bool items, int line) {
  writeFmt(lun,
           items ? R"(/ " *** ERROR DURING READING OF LINE" I6 "  ON UNIT" I4)"
                 : R"(/ " *** ERROR DURING READING OF LINE" I9 "  ON UNIT" I4)",
           {line, g.LUNRD});
  writeFmt(lun, R"(5X "ATTEMPT TO READ THROUGH AN END OF FILE")");
  if (g.eofAllowed > 0) writeFmt(lun, R"f(5X "(" I5 " TIMES )")f", {g.eofAllowed});
}

// The message of a read that failed with status IOS on unit LUN (the line
// number as I6 for the items reader FIRDLS, else I9).
void readErrorLines(int lun, bool items, int ios) {
  writeFmt(lun,
           items ? R"(/ " *** ERROR DURING READING OF LINE" I6 "  ON UNIT" I4 / 5X "IOSTAT =" I4)"
                 : R"(/ " *** ERROR DURING READING OF LINE" I9 "  ON UNIT" I4 / 5X "IOSTAT =" I4)",
           {g.lineCount, g.LUNRD, ios});
}

// The end-of-file steps.  Returns with the line state untouched, or ends the
// run when the end of file was met more often than allowed.
void endOfFile(bool items) {
  ++g.eofCount;
  if (g.eofAllowed > 0 && g.eofCount <= g.eofAllowed) return;
  g.status = -999;
  int lun = fi::outUnit(g.LUNMSG);
  if (g.eofAllowed == 0) {
    if (lun >= 0) endOfFileLines(lun, items, g.lineCount);
    return;
  }
  // Reading past the end more often than allowed means the input is not what
  // the caller expects: the run ends as a failure, never as a success, and
  // the log says why.  The count of reads has the reads at the end and the
  // lines read again after a step back in it; the lines name the file's own
  // last line instead.
  const std::int64_t read = g.LUNRD >= 0 ? plat::lineNumber(readUnit(g.LUNRD)) : g.lineCount - g.eofCount;
  const int last = static_cast<int>(std::min<std::int64_t>(read, INT32_MAX));
  const std::string_view note(g.stopNote, static_cast<std::size_t>(g.stopNoteLen));
  auto stopLines = [&](int unit) {
    endOfFileLines(unit, items, last);
    if (!note.empty()) writeFmt(unit, R"(5X A)", {note});
  };
  if (lun >= 0) stopLines(lun);
  if (g.stopLog >= 1 && g.stopLog != lun) stopLines(g.stopLog);
  plat::stop(1);
}

// The scan copy's character for each raw character: tabs as blanks and,
// in the upper-case table, small letters as capitals.
struct ScanMap {
  char plain[256];
  char upper[256];
};

constexpr ScanMap makeScanMap() {
  ScanMap m{};
  for (int k = 0; k < 256; ++k) {
    char c = static_cast<char>(k);
    if (c == '\t') c = ' ';
    m.plain[k] = c;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    m.upper[k] = c;
  }
  return m;
}

constexpr ScanMap kScanMap = makeScanMap();

// Eight characters at once as the scan map has them: each tab a blank and,
// with UPPER, each small letter a capital; bytes from 128 up stay as they
// are.  (Per byte: adding 0x1F to the low seven bits reaches 0x80 from 'a'
// on, adding 0x05 from past 'z' on; a tab is the byte whose low seven bits
// are 0x09.  No sum carries into the next byte.)
std::uint64_t scanWord(std::uint64_t x, bool upper) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x80 * kOnes;
  const std::uint64_t low7 = x & ~kHigh;
  const std::uint64_t t = low7 ^ (0x09 * kOnes);
  const std::uint64_t tabs = ~((t + 0x7F * kOnes) | t) & ~x & kHigh;
  std::uint64_t y = x ^ ((tabs >> 7) * (0x09 ^ 0x20));
  if (upper) {
    const std::uint64_t small = (low7 + 0x1F * kOnes) & ~(low7 + 0x05 * kOnes) & ~x & kHigh;
    y ^= small >> 2;
  }
  return y;
}

// The scan copy of RAW (positions 1..NCHRAW) from its first significant
// position F on: upper-cased, tabs as blanks, cut at the trailing comment.
// Past LAST the raw line holds blanks and tabs only, which the copy has as
// blanks already.
void makeScanCopy(const char* raw, int f, int last) {
  std::fill(&g.scan[1], &g.scan[g.NCHRAW + 1], ' ');
  g.L = 0;
  int end = last + 1;  // behind the last character copied
  if (f < end) {
    const void* cmt = std::memchr(raw + f, g.cmtTrail, static_cast<std::size_t>(end - f));
    if (cmt != nullptr) end = static_cast<int>(static_cast<const char*>(cmt) - raw);
  }
  const char* map = g.upcase == 1 ? kScanMap.upper : kScanMap.plain;
  const bool upper = g.upcase == 1;
  // Eight characters from 0x20 to 0x3F (blanks, digits, signs, ";", ".")
  // are their own scan copy.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  auto scan8 = [upper](std::uint64_t x) {
    return (x & (0xE0 * kOnes)) == 0x20 * kOnes ? x : scanWord(x, upper);
  };
  int p = f;
  for (; p + 8 <= end; p += 8) {
    std::uint64_t x;
    std::memcpy(&x, raw + p, 8);
    x = scan8(x);
    std::memcpy(&g.scan[p], &x, 8);
  }
  // The last few at once too where eight more lie within the line: the
  // copy's bytes from END on stay blank.
  if (p < end && p + 8 <= g.NCHRAW + 1) {
    std::uint64_t x;
    std::memcpy(&x, raw + p, 8);
    const std::uint64_t mine = (std::uint64_t{1} << (8 * (end - p))) - 1;
    x = (scan8(x) & mine) | (0x20 * kOnes & ~mine);
    std::memcpy(&g.scan[p], &x, 8);
    p = end;
  }
  for (; p < end; ++p) g.scan[p] = map[static_cast<unsigned char>(raw[p])];
  int l = end - 1;
  while (l >= f && g.scan[l] == ' ') --l;
  if (l >= f) g.L = l;
  g.P = f;
  g.passedFirst = 0;
}

// C is one of HEADS (a search's two heads are compared in place; a longer
// list is searched).
bool isHead(std::string_view heads, char c) {
  if (heads.size() > 2) return heads.find(c) != std::string_view::npos;
  return (!heads.empty() && heads[0] == c) || (heads.size() == 2 && heads[1] == c);
}

// The lines of a file held in memory that FIRDLH would read one call at a
// time without scanning any, read in one step: lines that begin with none
// of HEADS (and lost nothing at the cut), comment and blank lines.  Stops
// before a line FIRDLH would scan, a cut line (the caller reports it) and
// the end.  The state left is that of reading them one by one: the raw line
// holds the last comment or blank line, passedRaw the last line passed
// over, and whichever came later decides rawStale.
void passOverLines(int unit, int nch, std::string_view heads) {
  const plat::MemoryLines run = plat::nextLines(unit);
  const auto width = static_cast<std::size_t>(nch);
  constexpr std::size_t kNone = ~std::size_t{0};
  // Which first characters are heads, as they stand in the line (a small
  // letter is its capital when the scan copy upper-cases).
  const bool upper = g.upcase == 1;
  bool head[256] = {};
  for (const char h : heads) {
    const bool small = h >= 'a' && h <= 'z';
    if (!(upper && small)) head[static_cast<unsigned char>(h)] = true;
    if (upper && h >= 'A' && h <= 'Z') head[static_cast<unsigned char>(h - 'A' + 'a')] = true;
  }
  const char cmt1 = g.cmt1, trail = g.cmtTrail;
  const std::size_t count = run.lines.size();
  std::size_t k = 0, lastPassed = kNone, lastSkipped = kNone;
  for (; k < count; ++k) {
    const plat::MemoryLine& m = run.lines[k];
    const char* t = run.text + m.start;
    const std::size_t n = std::min(m.total, width);
    const char first = n > 0 ? t[0] : ' ';
    if ((nch > 0 && first == cmt1) || m.lead >= n || t[m.lead] == trail) {
      lastSkipped = k;
      continue;
    }
    if (head[static_cast<unsigned char>(t[m.lead])] || m.text > width) break;
    lastPassed = k;
  }
  if (k == 0) return;
  g.lineCount += static_cast<int>(k);
  g.NCHRAW = nch;
  g.textLen = static_cast<std::int64_t>(run.lines[k - 1].text);
  if (lastSkipped != kNone) {
    const plat::MemoryLine& m = run.lines[lastSkipped];
    const std::size_t n = std::min(m.total, width);
    std::memcpy(&g.raw[1], run.text + m.start, n);
    std::memset(&g.raw[1 + n], ' ', width - n);
  }
  if (lastPassed != kNone) {
    const plat::MemoryLine& m = run.lines[lastPassed];
    const std::size_t n = std::min(m.total, width);
    std::memcpy(&g.passedRaw[1], run.text + m.start, n);
    g.passedLen = static_cast<int>(n);
    g.passedFirst = static_cast<int>(std::min(m.lead, n)) + 1;
  }
  g.rawStale = lastPassed != kNone && (lastSkipped == kNone || lastPassed > lastSkipped);
  plat::skipLines(unit, k);
}

// The raw line from the N characters at LINE, each ";" among its first TEXT
// spread to " ; " as it goes (what EXPCHR makes of the line read as it is),
// then blanks up to NCH plus two per ";"; the count of ";" returned.
int spreadIntoRaw(const char* line, int n, int text, int nch) {
  char* out = &g.raw[1];
  const char* at = line;
  const char* const end = line + text;
  int semis = 0;
  const char* q = nullptr;
  while ((q = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at)))) != nullptr) {
    std::memcpy(out, at, static_cast<std::size_t>(q - at));
    out += q - at;
    std::memcpy(out, " ; ", 3);
    out += 3;
    at = q + 1;
    ++semis;
  }
  std::memcpy(out, at, static_cast<std::size_t>(line + n - at));
  out += line + n - at;
  std::memset(out, ' ', static_cast<std::size_t>(&g.raw[1 + nch + 2 * semis] - out));
  return semis;
}

// FIRDLN, FIRDLS and FIRDLH; SPREAD makes every ";" an item of its own.  A
// line whose first character (as the scan copy has it) is none of HEADS is
// passed over without its scan copy; empty HEADS passes over nothing.  MANY
// (a search that looks at nothing between two lines it passes over, before
// any end of file) reads all lines passed over up to the next that counts
// in one step.
void readSignificantLine(bool spread, std::string_view heads = {}, bool many = false) {
  g.status = 0;
  const int nch = std::clamp(g.NCHLIN, 0, fi::kMaxLine);
  const bool memory = g.LUNRD < 0;
  const int unit = readUnit(g.LUNRD);
  std::span<char> line(memory ? inbuf : &g.raw[1], static_cast<std::size_t>(nch));
  // A search over a file held in memory looks at each line where it lies
  // and copies only the lines it does not pass over (nothing is echoed).
  // So does a spreading read, which spreads the line as it copies it.
  const bool look = (!heads.empty() || spread) && !memory && g.LUNECH < 0;
  if (look && many && g.eofCount == 0) passOverLines(unit, nch, heads);
  for (;;) {
    ++g.lineCount;
    std::string_view view;
    int ios = look ? plat::viewLine(unit, view, &g.textLen) : plat::kNoView;
    const bool viewed = ios != plat::kNoView;
    if (!viewed) ios = memory ? FIMEML(line) : plat::readLine(unit, line, nullptr, &g.textLen);
    if (ios != 0 && g.passedFirst > 0 && g.passedLen < fi::kMaxLine) {
      std::memset(&g.passedRaw[1 + g.passedLen], ' ', static_cast<std::size_t>(fi::kMaxLine - g.passedLen));
      g.passedLen = fi::kMaxLine;
    }
    // Nothing was read since the line passed over: NCHRAW is still its width.
    if (ios != 0 && g.rawStale) {
      std::memcpy(&g.raw[1], &g.passedRaw[1], static_cast<std::size_t>(g.NCHRAW));
      g.rawStale = false;
    }
    // The input ends here: the line passed over last gets its scan copy, as
    // FIRDLN would have made it.
    if (ios != 0 && g.passedFirst > 0) makeScanCopy(g.passedRaw, g.passedFirst, g.NCHRAW);
    if (ios == plat::kEnd) {
      endOfFile(spread);
      return;
    }
    if (ios > 0) {
      g.status = -ios;
      // The caller fails on the status: the log says why too.
      int lun = fi::outUnit(g.LUNMSG);
      if (lun >= 0) readErrorLines(lun, spread, ios);
      if (g.stopLog >= 1 && g.stopLog != lun) readErrorLines(g.stopLog, spread, ios);
      return;
    }
    g.NCHRAW = nch;
    int semis = -1;  // not counted yet
    if (viewed) {
      // The line as the raw line would hold it: N characters, then blanks.
      const auto n = std::min(view.size(), static_cast<std::size_t>(nch));
      std::size_t f = 0;
      while (f < n && isWhite(view[f])) ++f;
      const char first = n > 0 ? view[0] : ' ';
      if (!heads.empty() && !(nch > 0 && first == g.cmt1) && f < n && view[f] != g.cmtTrail) {
        char c = view[f];
        if (g.upcase == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!isHead(heads, c)) {
          std::memcpy(&g.passedRaw[1], view.data(), n);
          g.passedLen = static_cast<int>(n);
          g.passedFirst = static_cast<int>(f) + 1;
          g.rawStale = true;
          return;
        }
      }
      if (spread && !(nch > 0 && first == g.cmt1)) {
        const int text = static_cast<int>(std::min<std::int64_t>(g.textLen, nch));
        semis = spreadIntoRaw(view.data(), static_cast<int>(n), text, nch);
        g.NCHRAW = nch + 2 * semis;
      } else {
        std::memcpy(&g.raw[1], view.data(), n);
        std::memset(&g.raw[1 + n], ' ', static_cast<std::size_t>(nch) - n);
      }
    } else if (memory) {
      std::memcpy(&g.raw[1], inbuf, static_cast<std::size_t>(nch));
    }
    g.rawStale = false;
    FIECHO();
    if (semis < 0 && nch > 0 && g.raw[1] == g.cmt1) continue;
    // Past its text the line holds blanks and tabs only.
    const int text = static_cast<int>(std::min<std::int64_t>(g.textLen, nch));
    const bool toSpread = spread && semis < 0;  // not spread as it was copied
    if (semis < 0) semis = 0;
    if (toSpread) {
      const char* at = &g.raw[1];
      const char* const end = at + text;
      while ((at = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at)))) != nullptr) {
        ++semis;
        ++at;
      }
    }
    if (toSpread && semis > 0) {
      // Room for every spread ";": a line that fits its length loses nothing.
      g.NCHRAW = nch + 2 * semis;
      std::fill(&g.raw[nch + 1], &g.raw[g.NCHRAW + 1], ' ');
      EXPCHR(std::span<char>(&g.raw[1], static_cast<std::size_t>(g.NCHRAW)), g.NCHRAW, ";", " ; ", 3);
    }
    int f = 1;
    while (f <= g.NCHRAW && isWhite(g.raw[f])) ++f;
    if (f > g.NCHRAW || g.raw[f] == g.cmtTrail) continue;

    if (!heads.empty()) {
      char c = g.raw[f];
      if (g.upcase == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!isHead(heads, c)) {
        std::memcpy(&g.passedRaw[1], &g.raw[1], static_cast<std::size_t>(nch));
        g.passedLen = nch;
        g.passedFirst = f;
        return;
      }
    }
    // The spreading moved the text by two per ";".
    makeScanCopy(g.raw, f, std::min(g.NCHRAW, text + 2 * semis));
    return;
  }
}
}  // namespace

void FIIOPN(int NCHLIN, int NCMTCH, int LUNRD, int LUNMSG, int LUNECH, int& IERR) {
  bool ok = NCHLIN >= 1 && NCHLIN <= fi::kMaxLine && NCMTCH >= 1 && (LUNRD >= 0 || LUNRD == fi::kMemorySource);
  if (!ok) {
    IERR = -1;
    int lun = fi::outUnit(g.LUNMSG);
    if (lun >= 0) {
      writeFmt(lun,
               R"(/ / / " *** ERROR RETURN FROM  V E K  LIBRARY ROUTINE FIIOPN" / 5X "ILLEGAL PARAMETER(S) :  NCHLIN =" I5 / 29X "NCMTCH =" I5 / 29X "LUNRD  =" I5)",
               {NCHLIN, NCMTCH, LUNRD});
    }
    return;
  }
  IERR = 0;
  g.NCHLIN = NCHLIN;
  g.NCMTCH = NCMTCH;
  g.LUNRD = LUNRD;
  g.LUNMSG = LUNMSG;
  g.LUNECH = LUNECH;
  g.upcase = 1;
  g.eofAllowed = 0;
  g.eofCount = 0;
  g.status = 0;
  g.lineCount = 0;
  g.cmt1 = '*';
  g.cmtTrail = '!';
  g.sep = ',';
  std::fill(g.word, g.word + fi::kWordLen, ' ');
  g.wordLen = 0;
  g.lastInt = 0;
  g.lastReal = 0.0;
  g.stopNoteLen = 0;
}

void FISETO(int VALUE, int OPTION) {
  switch (OPTION) {
    case 1: g.LUNRD = VALUE; break;
    case 2: g.LUNMSG = VALUE; break;
    case 3: g.LUNECH = VALUE; break;
    case 11: g.upcase = VALUE; break;
    case 12: g.eofAllowed = VALUE; break;
    case 13: g.eofCount = VALUE; break;
    case 21:
      // A length below 1 reads nothing usable: the previous length stays.
      if (VALUE >= 1) g.NCHLIN = std::min(VALUE, fi::kMaxLine);
      break;
    case 22: g.NCMTCH = std::max(VALUE, 1); break;
    default: break;
  }
}

int FIGETO(int ITEM) {
  switch (ITEM) {
    case 1: return g.P;
    case 2: return g.NCHLIN;
    case 3: return g.NCMTCH;
    case 4: return g.upcase;
    case 5: return g.LUNRD;
    case 6: return g.LUNMSG;
    case 7: return g.LUNECH;
    case 8: return g.eofAllowed;
    case 9: return g.lineCount;
    case 10: return g.L;
    case 11: return static_cast<int>(std::min<std::int64_t>(g.textLen, INT32_MAX));
    default: return 0;
  }
}

void FISCMT(std::string_view CH) { g.cmt1 = CH.empty() ? ' ' : CH[0]; }

void FISCHR(std::string_view CH, int N) {
  char c = CH.empty() ? ' ' : CH[0];
  switch (N) {
    case 1: g.cmt1 = c; break;
    case 2: g.cmtTrail = c; break;
    case 3: g.sep = c; break;
    default: break;
  }
}

void FIREWD() {
  if (g.LUNRD < 0) {
    FIRSTM();
  } else if (g.LUNRD > 0) {
    plat::rewind(g.LUNRD);
  }
}

void FIRDLN() { readSignificantLine(false); }

void FIRDLS() { readSignificantLine(true); }

bool FIRDLH(std::string_view HEADS) {
  readSignificantLine(false, HEADS);
  return g.passedFirst == 0;
}

bool fiSearchLine(std::string_view HEADS) {
  readSignificantLine(false, HEADS, true);
  return g.passedFirst == 0;
}

std::string_view FIPASSED() {
  if (g.passedFirst == 0) return {};
  return std::string_view(&g.passedRaw[1], static_cast<std::size_t>(std::max(g.passedLen, 0)));
}

int FISTAT() { return g.status; }

bool FIEOF() { return g.eofCount > 0; }

bool FIEOL() {
  FISKPB();
  return g.P > g.L;
}

void EXPCHR(std::span<char> TEXT, int N, std::string_view CH, std::string_view REPL, int NREPL) {
  const int n = std::clamp(N, 0, static_cast<int>(TEXT.size()));
  if (CH.empty() || n == 0) return;
  const char ch = CH[0];
  char rep[3] = {' ', ' ', ' '};
  const int nrep = std::clamp(NREPL, 0, std::min(3, static_cast<int>(REPL.size())));
  std::copy_n(REPL.data(), nrep, rep);
  char* const t = TEXT.data();
  const std::size_t end = static_cast<std::size_t>(n);
  std::size_t before = 0;
  for (const char* at = t; (at = static_cast<const char*>(std::memchr(at, ch, end - static_cast<std::size_t>(at - t)))) != nullptr; ++at)
    ++before;
  // Right to left, each stretch between two CH goes to its final place: two
  // places further for every CH before it, then the replacement of the CH
  // before it.  A target is never left of its source, and what is already in
  // place lies right of every later target, so nothing is overwritten before
  // it has been moved.  (Offsets from 0.)
  std::size_t stop = end;  // the stretch runs up to here
  for (; before > 0; --before) {
    const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(::memrchr(t, ch, stop)) - t);
    const std::size_t from = q + 1, to = from + 2 * before;
    if (to < end) std::memmove(t + to, t + from, std::min(stop - from, end - to));
    const std::size_t d = q + 2 * (before - 1);
    for (std::size_t k = 0; k < 3 && d + k < end; ++k) t[d + k] = rep[k];
    stop = q;
  }
}

}  // namespace kelvorn
