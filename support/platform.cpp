// Unit table over stdio.  Each unit keeps its FILE*, where its last line
// started (for BACKSPACE) and its fault-injection counters.  Files get CR LF
// line ends, the console LF.  A line read from a file ends at LF, CR LF or a
// lone CR (files written on old systems end their lines so); the console's
// at LF, a CR before it dropped.  A file
// opened only to be read is read into memory once, when it is first
// rewound: every reader rewinds the STAAD file and searches it from the top,
// so it is read many times over.
#include "support/platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace kelvorn::plat {
namespace {

struct Unit {
  std::FILE* f = nullptr;
  bool console = false;    // LF line ends, never closed
  bool readable = false;
  bool writable = false;
  long lastLineStart = -1;  // offset of the line read last, for BACKSPACE
  long nextPos = -1;        // offset of the next read when known, else -1
  int failReadIn = 0;       // test hooks: fail the n-th next read / write
  int failWriteIn = 0;
  int writeError = 0;      // the first failed write or flush; later writes are discarded
  std::string name;         // as opened
  dev_t dev = 0;
  ino_t ino = 0;
  std::int64_t lineNo = 0;    // the line read last, 1-based
  std::uint64_t serial = 0;   // which open this is
  // The whole file when it was read into memory (at its first rewind; then the
  // stream is no longer read): its lines, measured once, and the line the
  // next read takes.
  bool inMemory = false;
  bool memoryOnRewind = false;  // opened to be read: taken into memory when rewound
  std::vector<char> mem;
  using Line = MemoryLine;
  std::vector<Line> lines;
  std::size_t nextLine = 0;
  // Reads end after this line of the file, as at its end (0: at its end).
  std::int64_t lastLine = 0;
  // The lines of the file held in memory that reads take, up to the end set.
  std::size_t linesToRead() const {
    const auto n = static_cast<std::int64_t>(lines.size());
    return static_cast<std::size_t>(lastLine > 0 && lastLine < n ? lastLine : n);
  }
  // The characters of lines written to a file and not yet handed to its
  // stream, in the unit's line buffer: records are short and many, and one
  // copy per line costs a fraction of the stream's three calls.  Everything
  // else done with the stream hands them over first (drain).
  std::size_t held = 0;
};

Unit units[kMaxUnit + 1];
// Each unit's stream buffer: the C library takes the size given to setvbuf
// only with a buffer of the caller's (without one it keeps its 4 KB), and a
// file that every reader searches from the top is read many times over.
constexpr std::size_t kStreamBuffer = std::size_t{1} << 16;
char streamBuffers[kMaxUnit + 1][kStreamBuffer];
bool initialised = false;
std::uint64_t lastSerial = 0;
DateTime fixedClock{0, 0, 0, 0, 0, 0};
ExitHandler exitHandler = nullptr;
ExitHandler hostStop = nullptr;
int consoleUnit = kStdOut;

void connectConsole() {
  units[kStdIn] = Unit{};
  units[kStdIn].f = stdin;
  units[kStdIn].console = true;
  units[kStdIn].readable = true;
  units[kStdOut] = Unit{};
  units[kStdOut].f = stdout;
  units[kStdOut].console = true;
  units[kStdOut].writable = true;
}

void init() {
  if (initialised) return;
  initialised = true;
  connectConsole();
}

Unit* unitOf(int lun) {
  init();
  if (lun < 1 || lun > kMaxUnit) return nullptr;
  Unit& u = units[lun];
  return u.f != nullptr ? &u : nullptr;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// The platform the converter comes from has case-insensitive file names, and
// the reader upper-cases the names it takes from the model file.  A name to
// be read that does not exist as written is resolved one path component at a
// time: a component that exists as written is taken, otherwise the one entry
// of its folder whose name matches regardless of case (none, or more than
// one, and there is no such file).  Only reading opens come here: a write
// must never land on a file of another spelling.
bool caseInsensitiveMatch(const std::string& name, std::string& found) {
  std::string resolved;  // the folders resolved so far, ending in '/' or empty
  std::size_t pos = 0;
  if (!name.empty() && name[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= name.size()) {
    std::size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(pos, slash - pos);
    const bool last = slash == name.size();
    pos = slash + 1;
    if (part.empty() || part == "." || part == "..") {
      if (last) return false;  // a name ending in '/' names no file
      resolved += part + "/";
      continue;
    }
    struct stat st {};
    std::string hit = part;
    if (::stat((resolved + part).c_str(), &st) != 0) {
      DIR* d = opendir(resolved.empty() ? "." : resolved.c_str());
      if (d == nullptr) return false;
      const std::string want = lower(part);
      int matches = 0;
      while (dirent* e = readdir(d)) {
        if (lower(e->d_name) == want) {
          ++matches;
          hit = e->d_name;
        }
      }
      closedir(d);
      if (matches != 1) return false;
    }
    resolved += hit;
    if (last) break;
    resolved += "/";
  }
  found = resolved;
  return true;
}

bool connectedElsewhere(int lun, const struct stat& st) {
  for (int k = 1; k <= kMaxUnit; ++k) {
    if (k == lun || units[k].f == nullptr || units[k].console) continue;
    if (units[k].dev == st.st_dev && units[k].ino == st.st_ino) return true;
  }
  return false;
}

// Of a line of TOTAL characters (its line end not counted): its length up
// to its last character that is neither a blank nor a tab.
std::size_t textLength(const char* line, std::size_t total) {
  std::size_t text = total;
  while (text > 0 && (line[text - 1] == ' ' || line[text - 1] == '\t')) --text;
  return text;
}

// Of a line of TOTAL characters: its blanks and tabs in front.
std::size_t leadLength(const char* line, std::size_t total) {
  std::size_t lead = 0;
  while (lead < total && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
  return lead;
}

// Files larger than this are read from their stream line by line.
constexpr std::size_t kMemoryFileMax = std::size_t{256} << 20;

// Reads the regular file behind U into memory.  On any failure (a read
// error, a file too large) the stream is put back at its start and the file
// is read from it, so that a read error shows where a line meets it.
void readIntoMemory(Unit& u, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMemoryFileMax) return;
  std::vector<char> all;
  all.reserve(static_cast<std::size_t>(st.st_size) + 1);
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, u.f);
    all.insert(all.end(), chunk, chunk + got);
    if (all.size() > kMemoryFileMax) break;
    if (got < sizeof chunk) break;
  }
  const bool whole = std::feof(u.f) != 0 && std::ferror(u.f) == 0;
  if (!whole || all.size() > kMemoryFileMax) {
    std::clearerr(u.f);
    std::fseek(u.f, 0, SEEK_SET);
    return;
  }
  u.lines.clear();
  const char* const data = all.data();
  const std::size_t size = all.size();
  // A line ends at the first LF or CR; a CR followed by LF ends it with both.
  // The next LF and the next CR are each looked for again only once the
  // lines pass the one found last, so a file without one of them is
  // searched for it once, and the file is searched through about twice.
  auto find = [&](std::size_t from, char c) {
    const void* hit = std::memchr(data + from, c, size - from);
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
  };
  std::size_t at = 0;
  std::size_t cr = find(0, '\r'), lf = find(0, '\n');
  while (at < size) {
    if (cr < at) cr = find(at, '\r');
    if (lf < at) lf = find(at, '\n');
    std::size_t end = std::min(lf, cr), next = end + 1;
    if (end == cr && cr + 1 < size && data[cr + 1] == '\n') next = cr + 2;
    if (end == size) next = size;
    const std::size_t total = end - at;
    u.lines.push_back(Unit::Line{at, total, textLength(data + at, total), leadLength(data + at, total)});
    at = next;
  }
  u.mem = std::move(all);
  u.nextLine = 0;
  u.inMemory = true;
}

void writeFailed(int lun) {
  std::string msg = "write error on unit " + std::to_string(lun);
  fatal(msg);
}

// A write to U that failed with STATUS: the console ends the run; a file
// keeps the failure for whoever flushes or closes it, and takes no more.
void writeFailedOn(Unit& u, int lun, int status) {
  if (u.console) writeFailed(lun);
  if (u.writeError == 0) u.writeError = status > 0 ? status : EIO;
}

// Each file unit's line buffer (Unit::held): a quarter of the stream's buffer, so that
// a run touches few pages of it.
constexpr std::size_t kLineBuffer = std::size_t{1} << 14;
char lineBuffers[kMaxUnit + 1][kLineBuffer];

// Hands the lines held in U's line buffer to its stream.
void drain(Unit& u, int lun) {
  if (u.held == 0) return;
  if (u.writeError == 0 && fwrite_unlocked(lineBuffers[lun], 1, u.held, u.f) != u.held)
    writeFailedOn(u, lun, errno);
  u.held = 0;
}

// The same for the unit at index LUN of the table, when one is open there.
void drainAt(int lun) {
  if (units[lun].f != nullptr) drain(units[lun], lun);
}

// One line of the file F read into BUFFER without its line end (LF, CR LF
// or a lone CR).  Returns the characters taken from the file, line end
// included: 0 at its end.
std::size_t readFileLine(std::FILE* f, std::string& buffer) {
  buffer.clear();
  std::size_t taken = 0;
  for (;;) {
    const int c = getc_unlocked(f);
    if (c == EOF) break;
    ++taken;
    if (c == '\n') break;
    if (c == '\r') {
      const int d = getc_unlocked(f);
      if (d == '\n') ++taken;
      else if (d != EOF) ungetc(d, f);
      break;
    }
    buffer.push_back(static_cast<char>(c));
  }
  return taken;
}

}  // namespace

int open(int lun, std::string_view name, Status status, Access access, Form form, Blank blank,
         int recl) {
  (void)access;
  (void)form;
  (void)blank;
  (void)recl;
  init();
  if (lun < 1 || lun > kMaxUnit) return kErrBadUnit;
  // A fault armed on the unit stays armed for the file opened on it.
  const int armedRead = units[lun].failReadIn, armedWrite = units[lun].failWriteIn;
  if (units[lun].f != nullptr && !units[lun].console) close(lun);
  Unit u;
  u.failReadIn = armedRead;
  u.failWriteIn = armedWrite;
  if (status == Status::Scratch) {
    u.f = std::tmpfile();
    if (u.f == nullptr) return errno > 0 ? errno : 5;
    u.nextPos = 0;
    u.readable = u.writable = true;
    u.serial = ++lastSerial;
    units[lun] = std::move(u);
    return 0;
  }
  std::string path(name);
  if (path.empty()) return kErrName;
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && status == Status::Old) {
    std::string alt;
    if (caseInsensitiveMatch(path, alt) && ::stat(alt.c_str(), &st) == 0) {
      path = alt;
      exists = true;
    }
  }
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  // One file is never on two units: an output name can never overwrite the
  // input that is being read.
  if (exists && connectedElsewhere(lun, st)) return kErrInUse;
  const char* mode = nullptr;
  switch (status) {
    case Status::Old:
      if (!exists) return kErrNotFound;
      mode = "r";
      break;
    case Status::New:
      if (exists) return kErrExists;
      mode = "w+x";
      break;
    default:
      mode = "w+";  // UNKNOWN writes from the start
      break;
  }
  u.f = std::fopen(path.c_str(), mode);
  if (u.f == nullptr) return errno > 0 ? errno : 5;
  std::setvbuf(u.f, streamBuffers[lun], _IOFBF, kStreamBuffer);
  u.nextPos = 0;
  u.readable = true;
  u.writable = status != Status::Old;
  struct stat now {};
  if (::fstat(fileno(u.f), &now) == 0) {
    u.dev = now.st_dev;
    u.ino = now.st_ino;
    // Read into memory at the first rewind: a file read once from the top
    // (a table file searched for one name) is read only as far as needed.
    u.memoryOnRewind = status == Status::Old;
  }
  u.serial = ++lastSerial;
  u.name = path;
  units[lun] = std::move(u);
  return 0;
}

namespace {

// Finds NAME the way a reading open finds it (as written, else by the
// case-insensitive match) and gives its status; false when it is not there.
bool statAsOpened(std::string_view name, struct stat& st) {
  std::string path(name);
  if (path.empty()) return false;
  if (::stat(path.c_str(), &st) == 0) return true;
  std::string alt;
  return caseInsensitiveMatch(path, alt) && ::stat(alt.c_str(), &st) == 0;
}

}  // namespace

bool isRegularFile(std::string_view name) {
  struct stat st {};
  return statAsOpened(name, st) && S_ISREG(st.st_mode);
}

bool isSpecialFile(std::string_view name) {
  struct stat st {};
  return statAsOpened(name, st) && !S_ISREG(st.st_mode);
}

int closeChecked(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr) return 0;
  if (u->console) return flush(lun);
  drain(*u, lun);
  int status = u->writeError;
  if (status == 0 && std::ferror(u->f) != 0) status = EIO;
  errno = 0;
  if (std::fclose(u->f) != 0 && status == 0) status = errno > 0 ? errno : EIO;
  const bool wrote = u->writable;
  units[lun] = Unit{};
  return wrote ? status : 0;
}

void close(int lun) {
  if (closeChecked(lun) != 0) writeFailed(lun);
}

bool isOpen(int lun) { return unitOf(lun) != nullptr; }

std::string_view fileName(int lun) {
  Unit* u = unitOf(lun);
  return u == nullptr ? std::string_view() : std::string_view(u->name);
}

std::string statusText(int status) {
  switch (status) {
    case 0: return "no error";
    case kEnd: return "end of file";
    case kErrInUse: return "the file is open on another unit";
    case kErrNotOpen: return "the unit is not open";
    case kErrBadUnit: return "no such unit";
    case kErrName: return "empty file name";
    default: break;
  }
  if (status > 0 && status < kErrInUse) return std::strerror(status);
  return "error " + std::to_string(status);
}

namespace {

// The line LINE(0:TOTAL-1) as read into FIELD, blank padded.
void takeLine(const char* line, std::size_t total, std::size_t text, std::span<char> field,
              std::int64_t* len, std::int64_t* textLen) {
  const std::size_t n = std::min(total, field.size());
  std::memcpy(field.data(), line, n);
  std::memset(field.data() + n, ' ', field.size() - n);
  if (len != nullptr) *len = static_cast<std::int64_t>(total);
  if (textLen != nullptr) *textLen = static_cast<std::int64_t>(text);
}

}  // namespace

int readLine(int lun, std::span<char> field, std::int64_t* len, std::int64_t* textLen) {
  if (len != nullptr) *len = 0;
  if (textLen != nullptr) *textLen = 0;
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->readable) return kErrNotOpen;
  if (u->failReadIn > 0 && --u->failReadIn == 0) return EIO;
  if (u->inMemory) {
    if (u->nextLine >= u->linesToRead()) return kEnd;
    const Unit::Line& line = u->lines[u->nextLine++];
    takeLine(u->mem.data() + line.start, line.total, line.text, field, len, textLen);
    ++u->lineNo;
    return 0;
  }
  drain(*u, lun);
  std::FILE* f = u->f;
  if (u->console) {
    // The whole line at once (getdelim finds its end in the stream's buffer).
    static char* buffer = nullptr;
    static std::size_t capacity = 0;
    const ssize_t got = ::getdelim(&buffer, &capacity, '\n', f);
    if (std::ferror(f)) {
      int e = errno > 0 ? errno : EIO;
      std::clearerr(f);
      return e;
    }
    if (got <= 0) return kEnd;  // nothing before the end
    std::size_t total = static_cast<std::size_t>(got);
    if (buffer[total - 1] == '\n') {
      --total;
      if (total > 0 && buffer[total - 1] == '\r') --total;
    }
    takeLine(buffer, total, textLength(buffer, total), field, len, textLen);
    return 0;
  }
  if (u->lastLine > 0 && u->lineNo >= u->lastLine) return kEnd;
  // Where the line starts: counted along while only lines are read (an
  // ftell per line costs more than the rest of the line's reading).
  u->lastLineStart = u->nextPos >= 0 ? u->nextPos : std::ftell(f);
  u->nextPos = -1;
  // The buffer is shared by every unit, as each line is taken straight away.
  static std::string buffer;
  const std::size_t taken = readFileLine(f, buffer);
  if (std::ferror(f)) {
    int e = errno > 0 ? errno : EIO;
    std::clearerr(f);
    return e;
  }
  if (taken == 0) return kEnd;  // nothing before the end
  if (u->lastLineStart >= 0) u->nextPos = u->lastLineStart + static_cast<long>(taken);
  takeLine(buffer.data(), buffer.size(), textLength(buffer.data(), buffer.size()), field, len, textLen);
  ++u->lineNo;
  return 0;
}

int viewLine(int lun, std::string_view& line, std::int64_t* textLen) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->inMemory) return kNoView;
  if (textLen != nullptr) *textLen = 0;
  if (u->failReadIn > 0 && --u->failReadIn == 0) return EIO;
  if (u->nextLine >= u->linesToRead()) return kEnd;
  const Unit::Line& at = u->lines[u->nextLine++];
  line = std::string_view(u->mem.data() + at.start, at.total);
  if (textLen != nullptr) *textLen = static_cast<std::int64_t>(at.text);
  ++u->lineNo;
  return 0;
}

void writeLine(int lun, std::string_view text) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->writable || u->writeError != 0) return;
  if (u->failWriteIn > 0 && --u->failWriteIn == 0) {
    drain(*u, lun);
    return writeFailedOn(*u, lun, EIO);
  }
  u->nextPos = -1;
  if (!u->console && text.size() + 2 <= kLineBuffer) {
    if (u->held + text.size() + 2 > kLineBuffer) drain(*u, lun);
    char* p = lineBuffers[lun] + u->held;
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\r';
    p[text.size() + 1] = '\n';
    u->held += text.size() + 2;
    return;
  }
  drain(*u, lun);
  if (u->writeError != 0) return;
  std::FILE* f = u->f;
  // The program has one thread: the stream's lock is skipped, which on a
  // file of many short records costs more than the copying itself.
  if ((!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), f) != text.size()) ||
      (!u->console && putc_unlocked('\r', f) == EOF) || putc_unlocked('\n', f) == EOF) {
    writeFailedOn(*u, lun, errno);
  }
}

char* lineRoom(int lun, std::size_t n) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->writable || u->writeError != 0 || u->failWriteIn > 0 || u->console ||
      n > kLineBuffer) {
    return nullptr;
  }
  if (u->held + n > kLineBuffer) {
    drain(*u, lun);
    if (u->writeError != 0) return nullptr;
  }
  u->nextPos = -1;
  return lineBuffers[lun] + u->held;
}

void linesHeld(int lun, std::size_t length) { units[lun].held += length; }

void writeNoAdvance(int lun, std::string_view text) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->writable || u->writeError != 0) return;
  if (u->failWriteIn > 0 && --u->failWriteIn == 0) {
    drain(*u, lun);
    return writeFailedOn(*u, lun, EIO);
  }
  u->nextPos = -1;
  drain(*u, lun);
  if (u->writeError != 0) return;
  if ((!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), u->f) != text.size()) ||
      std::fflush(u->f) != 0) {
    writeFailedOn(*u, lun, errno);
  }
}

int rewind(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr) return kErrNotOpen;
  if (u->console) return 0;
  if (u->inMemory) {
    u->nextLine = 0;
    u->lineNo = 0;
    return 0;
  }
  drain(*u, lun);
  std::fflush(u->f);
  u->nextPos = -1;
  if (std::fseek(u->f, 0, SEEK_SET) != 0) return errno > 0 ? errno : EIO;
  std::clearerr(u->f);
  if (u->memoryOnRewind) {
    u->memoryOnRewind = false;
    struct stat now {};
    if (::fstat(fileno(u->f), &now) == 0) readIntoMemory(*u, now);
    if (u->inMemory) {
      u->lineNo = 0;
      return 0;
    }
  }
  u->lastLineStart = -1;
  u->nextPos = 0;
  u->lineNo = 0;
  return 0;
}

int backspace(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr) return kErrNotOpen;
  if (u->console) return 0;
  if (u->inMemory) {
    // The next read is always at the start of a line (or at the end), so
    // going back is to the line before it, whether or not the last read
    // met the end of the file.
    if (u->nextLine == 0) return 0;
    --u->nextLine;
    if (u->lineNo > 0) --u->lineNo;
    return 0;
  }
  drain(*u, lun);
  std::FILE* f = u->f;
  long pos = std::ftell(f);
  u->nextPos = pos;
  if (pos <= 0) return 0;
  u->nextPos = -1;  // at the start there is nothing to go back over
  long target;
  if (u->lastLineStart >= 0 && u->lastLineStart < pos) {
    target = u->lastLineStart;
  } else {
    // Find the start of the line that ends just before POS: behind the
    // line end before it, an LF or a CR that no LF follows.
    target = pos - 1;
    int after = EOF;  // the character at TARGET
    if (std::fseek(f, target, SEEK_SET) != 0) return EIO;
    after = std::fgetc(f);
    if (after == '\n' && target > 0) {
      // Its own line end may be CR LF: the CR belongs to it too.
      if (std::fseek(f, target - 1, SEEK_SET) != 0) return EIO;
      if (std::fgetc(f) == '\r') {
        --target;
        after = '\r';
      }
    }
    while (target > 0) {
      if (std::fseek(f, target - 1, SEEK_SET) != 0) return EIO;
      const int c = std::fgetc(f);
      if (c == '\n' || (c == '\r' && after != '\n')) break;
      after = c;
      --target;
    }
  }
  if (std::fseek(f, target, SEEK_SET) != 0) return errno > 0 ? errno : EIO;
  std::clearerr(f);
  u->lastLineStart = -1;
  u->nextPos = target;
  if (u->lineNo > 0) --u->lineNo;
  return 0;
}

MemoryLines nextLines(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->inMemory || u->failReadIn > 0 || u->nextLine >= u->linesToRead()) return {};
  return MemoryLines{u->mem.data(),
                     std::span<const MemoryLine>(u->lines).first(u->linesToRead()).subspan(u->nextLine)};
}

void skipLines(int lun, std::size_t n) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->inMemory) return;
  n = std::min(n, u->linesToRead() - std::min(u->nextLine, u->linesToRead()));
  u->nextLine += n;
  u->lineNo += static_cast<std::int64_t>(n);
}

MemoryLines allLines(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->inMemory) return {};
  return MemoryLines{u->mem.data(), std::span<const MemoryLine>(u->lines)};
}

void endAfterLine(int lun, std::int64_t last) {
  Unit* u = unitOf(lun);
  if (u == nullptr || u->console) return;
  u->lastLine = std::max<std::int64_t>(last, 0);
}

std::int64_t lineNumber(int lun) {
  Unit* u = unitOf(lun);
  return u == nullptr ? 0 : u->lineNo;
}

std::uint64_t connection(int lun) {
  Unit* u = unitOf(lun);
  return u == nullptr ? 0 : u->serial;
}

int flush(int lun) {
  Unit* u = unitOf(lun);
  if (u == nullptr || !u->writable) return 0;
  drain(*u, lun);
  if (u->writeError == 0 && std::fflush(u->f) != 0) writeFailedOn(*u, lun, errno);
  return u->writeError;
}

void flushAll() {
  init();
  for (int k = 1; k <= kMaxUnit; ++k)
    if (units[k].f != nullptr && units[k].writable) {
      drain(units[k], k);
      std::fflush(units[k].f);
    }
  std::fflush(stdout);
}

void closeAll() {
  init();
  for (int k = 1; k <= kMaxUnit; ++k) {
    Unit& u = units[k];
    if (u.f == nullptr) continue;
    if (u.console) {
      std::fflush(u.f);
      continue;
    }
    drain(u, k);
    std::fclose(u.f);
    u = Unit{};
  }
}

void stop(int status) {
  flushAll();
  if (hostStop != nullptr) hostStop(status, {});
  closeAll();
  if (exitHandler != nullptr) exitHandler(status, {});
  std::exit(status);
}

void fatal(std::string_view message) {
  // Flush what was written so far; a second failure on the way out must not
  // recurse, so units are closed without checking.
  std::fflush(stdout);
  bool told = false;  // the line on standard error is written once
  if (hostStop != nullptr) {
    flushAll();
    std::fprintf(stderr, "kelvorn: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    told = true;
    hostStop(2, message);
  }
  for (int k = 1; k <= kMaxUnit; ++k)
    if (units[k].f != nullptr && !units[k].console) {
      drainAt(k);
      std::fclose(units[k].f);
      units[k] = Unit{};
    }
  if (exitHandler != nullptr) exitHandler(2, message);
  if (!told) {
    std::fprintf(stderr, "kelvorn: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
  }
  std::_Exit(2);
}

DateTime now() {
  if (fixedClock.year != 0) return fixedClock;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

void setClock(const DateTime& fixed) { fixedClock = fixed; }

void setExitHandler(ExitHandler handler) { exitHandler = handler; }

ExitHandler setHostStop(ExitHandler handler) {
  const ExitHandler before = hostStop;
  hostStop = handler;
  return before;
}

int console() { return consoleUnit; }

void setConsole(int lun) { consoleUnit = lun; }

void failReadAfter(int lun, int n) {
  init();
  if (lun >= 1 && lun <= kMaxUnit) units[lun].failReadIn = n;
}

void failWriteAfter(int lun, int n) {
  init();
  if (lun >= 1 && lun <= kMaxUnit) units[lun].failWriteIn = n;
}

void resetUnits() {
  init();
  for (int k = 1; k <= kMaxUnit; ++k) {
    Unit& u = units[k];
    if (u.f != nullptr && !u.console) {
      drain(u, k);
      std::fclose(u.f);
    }
    u = Unit{};
  }
  connectConsole();
  consoleUnit = kStdOut;
}

}  // namespace kelvorn::plat
