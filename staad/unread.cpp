// The pass that names the model commands no reader reads.  It keeps to the
// readers' own way of comparing words (their first N characters), so a line
// a reader takes is never warned, and it books nothing in the store.
#include "staad/unread.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "staad/scan.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;


// How a word stands to a keyword a reader compares by its first N
// characters: matched, or a shorter abbreviation of it (at least SHORTEST
// characters) that the reader does not match.
enum class Fit { None, Read, Short };

Fit fit(std::string_view word, std::string_view key, int n, std::size_t shortest) {
  if (n < 1 || beginsWith(word, key, n)) return Fit::Read;
  if (word.size() >= shortest && word.size() < static_cast<std::size_t>(n) && begins(key, word))
    return Fit::Short;
  return Fit::None;
}

// The headers the readers search for: the two keywords with the characters
// compared (none for a header of one word), and the spelling told in a
// warning.
struct Header {
  std::string_view key1;
  int n1;
  std::string_view key2;
  int n2;
  std::string_view spelt;
};
constexpr Header kReadHeaders[] = {
    {"JOINT", 5, "COORDINATES", 3, "JOINT COORDINATES"},
    {"SUPPORT", 7, "", 0, "SUPPORTS"},
    {"MEMBER", 3, "INCIDENCES", 3, "MEMBER INCIDENCES"},
    {"ELEMENT", 7, "INCIDENCES", 3, "ELEMENT INCIDENCES"},
    {"MEMBER", 3, "PROPERTY", 3, "MEMBER PROPERTY"},
    {"ELEMENT", 7, "PROPERTY", 3, "ELEMENT PROPERTY"},
    {"MEMBER", 3, "RELEASE", 3, "MEMBER RELEASE"},
    {"START", 5, "GROUP", 5, "START GROUP DEFINITION"},
    {"STA", 3, "USER", 3, "START USER TABLE"},
    {"DEFINE", 3, "MATERIAL", 3, "DEFINE MATERIAL"},
};

// True when a reader reads the header W1 W2.  Otherwise NEAR is the block
// it comes closest to (the first whose words it matches or abbreviates too
// far), or null.
bool headerRead(std::string_view w1, std::string_view w2, const Header*& near) {
  near = nullptr;
  for (const Header& h : kReadHeaders) {
    const Fit f1 = fit(w1, h.key1, h.n1, 3);
    const Fit f2 = fit(w2, h.key2, h.n2, 2);
    if (f1 == Fit::None || f2 == Fit::None) continue;
    if (f1 == Fit::Read && f2 == Fit::Read) return true;
    if (near == nullptr) near = &h;
  }
  return false;
}

// The command words of a CONSTANTS block, compared by their first N
// characters (EXACT: the whole word); only MATERIAL and BETA are read.
struct ConstWord {
  std::string_view key;
  int n;
  bool exact;
  bool read;
};
constexpr ConstWord kConstWords[] = {
    {"MATERIAL", 3, false, true}, {"BETA", 3, false, true},     {"E", 1, true, false},
    {"G", 1, true, false},        {"POISSON", 3, false, false}, {"DENSITY", 3, false, false},
    {"ALPHA", 3, false, false},   {"DAMPING", 3, false, false}, {"CDAMP", 3, false, false},
    {"REFJT", 4, false, false},   {"REFVECTOR", 4, false, false}, {"REF", 3, true, false},
};
constexpr std::size_t kNConst = std::size(kConstWords);

// The entry of W in kConstWords, or kNConst for a word that is none.
std::size_t constWord(std::string_view w) {
  for (std::size_t k = 0; k < kNConst; ++k) {
    const ConstWord& c = kConstWords[k];
    if (beginsWith(w, c.key, c.n) && (!c.exact || w.size() == static_cast<std::size_t>(c.n))) return k;
  }
  return kNConst;
}

// Every character a command line may begin with: all but the digits, signs
// and the point that begin a number.
bool isNumberHead(char c) { return std::string_view("0123456789+-.").find(c) != std::string_view::npos; }

std::string_view commandHeads() {
  static const std::string heads = [] {
    std::string h;
    for (int c = 33; c < 256; ++c)
      if (!isNumberHead(static_cast<char>(c))) h += static_cast<char>(c);
    return h;
  }();
  return heads;
}

// How a line of data passed over unscanned ends: not continued, its last
// record (begun with a number) continued on the next line, or a ";" record
// that the next line begins.
enum class Cont { None, Data, Fresh };

// True when a line of data (it begins with a number) can bring no command:
// every ";" record on it begins with a number too, and no trailing comment
// hides where it ends.  CONT tells how it ends.
bool plainData(std::string_view raw, Cont& cont) {
  if (raw.find('!') != std::string_view::npos) return false;
  std::size_t last = 0;  // where the last record begins
  for (std::size_t at = raw.find(';'); at != std::string_view::npos; at = raw.find(';', at)) {
    last = ++at;
    while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t')) ++at;
    if (at < raw.size() && raw[at] != '\r' && !isNumberHead(raw[at])) return false;
  }
  std::size_t end = raw.size();
  while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\t' || raw[end - 1] == '\r')) --end;
  cont = Cont::None;
  if (end == 0 || raw[end - 1] != '-' || (end >= 2 && raw[end - 2] != ' ' && raw[end - 2] != '\t'))
    return true;
  // A lone "-" ends the line: the record it stands in goes on next line.
  std::size_t from = last;
  while (from < end - 1 && (raw[from] == ' ' || raw[from] == '\t')) ++from;
  cont = from == end - 1 ? Cont::Fresh : Cont::Data;
  return true;
}

// The pass's state over the file.
struct Pass {
  int LPU;
  int line = 0;            // the STAAD line of the current record
  bool constants = false;  // inside a CONSTANTS block
  bool skipping = false;   // inside a START ... END block
  // What this CONSTANTS block has warned: each command word, each of
  // them on a BETA line, BETA ANGLE and BETA RANGLE.
  std::array<bool, 2 * kNConst + 2> told{};

  // The first time in the block only.
  bool first(std::size_t k) {
    if (told[k]) return false;
    told[k] = true;
    return true;
  }
  void betaRecord(int n, IntView ITYPES, TextArray WORDS);
  bool constantsRecord(int n, IntView ITYPES, TextArray WORDS, std::string_view w1);
  void command(std::string_view w1, std::string_view w2);
};

std::string_view wordAt(TextArray WORDS, int i) { return trimRight(sv(WORDS(i))); }

// A BETA record: an ANGLE or RANGLE word gives the angle 0 to the reader,
// and reference points are not read.
void Pass::betaRecord(int n, IntView ITYPES, TextArray WORDS) {
  if (n >= 2 && ITYPES(2) == kStadWord) {
    const std::string_view w2 = wordAt(WORDS, 2);
    const bool angle = begins(w2, "ANG");
    if ((angle || begins(w2, "RAN")) && first(2 * kNConst + (angle ? 0 : 1)))
      stadWarning(LPU, line, R"("BETA " A " is not read: the angle is taken as 0")", {w2});
  }
  for (int i = 3; i <= n; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = wordAt(WORDS, i);
    const std::size_t k = constWord(w);
    if (k == kNConst || !begins(kConstWords[k].key, "REF")) continue;
    if (first(kNConst + k)) stadWarning(LPU, line, R"(A " on a BETA line is not read")", {w});
  }
}

// A record of a CONSTANTS block; false when W1 is no command of the block
// (the block ends there).
bool Pass::constantsRecord(int n, IntView ITYPES, TextArray WORDS, std::string_view w1) {
  const std::size_t k = constWord(w1);
  if (k == kNConst) return false;
  if (begins(kConstWords[k].key, "BETA")) {
    betaRecord(n, ITYPES, WORDS);
  } else if (!kConstWords[k].read && first(k)) {
    stadWarning(LPU, line, R"("CONSTANTS " A " is not read")", {w1});
  }
  return true;
}

// A command outside the blocks passed over: a header close to a read one,
// or a MEMBER or ELEMENT command no reader reads.
void Pass::command(std::string_view w1, std::string_view w2) {
  const Header* near = nullptr;
  if (headerRead(w1, w2, near)) return;
  std::string named(w1);
  if (!w2.empty()) named.append(" ").append(w2);
  if (near != nullptr) {
    stadWarning(LPU, line, R"(A " is not read: the block read is " A)", {named, near->spelt});
    return;
  }
  if (beginsWith(w1, "MEMBER", 3) || fit(w1, "ELEMENT", 7, 3) != Fit::None)
    stadWarning(LPU, line, R"(A " is not read")", {named});
}

}  // namespace

void stadUnreadCommands(IntView IW, RealView RW, int LRUSTD, int LTO, int LPU, int& IERR) {
  (void)IW;
  (void)RW;
  if (LRUSTD < 1) return;
  auto routineError = [&] {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN stadUnreadCommands" /)");
    IERR -= 1;
  };
  int st = 0;
  stadPassStart(LRUSTD, LTO, st);
  if (st != 0) return routineError();
  // No reader reads past FINISH: what stands there is told here, once.
  stadInputEnd(LRUSTD, LPU);
  StadTokens tok(kTokens);
  StadRecords records(kTokens);
  const IntView ITYPES = tok.ITYPES();
  const TextArray WORDS = tok.WORDS();
  Pass p{LPU};
  const std::string_view heads = commandHeads();
  Cont cont = Cont::None;
  for (;;) {
    int n = 0;
    bool continues = false;  // the record read goes on a record of data
    if (!records.more()) {
      // Most lines are data: passed over unscanned, unless a ";" record or
      // a continuation could bring a command onto them.
      const bool scanned = FIRDLH(heads);
      if (FISTAT() != 0) return routineError();
      if (FIEOF()) return;
      const Cont before = cont;
      if (!scanned && plainData(FIPASSED(), cont)) continue;
      cont = Cont::None;
      if (stadBackspace(LRUSTD) != 0) return routineError();
      continues = scanned && before == Cont::Data;
    }
    records.next(n, ITYPES, tok.RVALS(), WORDS, LRUSTD, LPU, st);
    if (st != 0) return routineError();
    if (n < 0) return;
    // Data records (a number first) belong to the block above them.
    if (continues || n == 0 || ITYPES(1) != kStadWord) continue;
    p.line = stadLineNumber();
    const std::string_view w1 = wordAt(WORDS, 1);
    const std::string_view w2 = n >= 2 && ITYPES(2) == kStadWord ? wordAt(WORDS, 2) : std::string_view();
    if (p.skipping) {
      p.skipping = !begins(w1, "END");
      continue;
    }
    // From the first LOADING line on the file is the load reader's.
    if (begins(w1, "LOA") || begins(w1, "FIN")) return;
    if (p.constants && p.constantsRecord(n, ITYPES, WORDS, w1)) continue;
    p.constants = false;
    // Lines 2 and 3 are the run's titles, whatever they hold.
    const bool title = p.line == 2 || p.line == 3;
    if (!title && begins(w1, "CON")) {
      p.constants = true;
      p.told = {};
      continue;
    }
    if (!title) p.command(w1, w2);
    // Section tables, group lists and material definitions hold lines
    // that look like commands.
    p.skipping = (begins(w1, "STA") && !begins(w1, "STAA")) || (begins(w1, "DEF") && begins(w2, "MAT"));
  }
}

}  // namespace kelvorn
