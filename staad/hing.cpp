// The MEMBER RELEASE reader.  Every block is read: a block is the run of
// ";" records after a MEMBER RELEASE line that begin with an integer; the
// record that ends it is consumed with the rest of its line, and the search
// for the next block goes on from the line after, unless that record is a
// MEMBER RELEASE line itself, which opens the next block at once (its
// releases would be lost otherwise).
#include "staad/hing.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/model.h"
#include "support/text.h"
#include "support/idindex.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kRigid = 111111;


// Which ends a release line names.
enum class Ends { None, Start, End, Both };

Ends endWord(std::string_view w) {
  const std::string_view k = w.substr(0, 3);
  if (k == "STA") return Ends::Start;
  if (k == "END") return Ends::End;
  if (k == "BOT") return Ends::Both;
  return Ends::None;
}

// A MEMBER RELEASE line: first word MEM..., second REL..., as the search
// finds them.
bool isHeader(IntView ITYPES, TextArray WORDS) {
  return ITYPES(1) == kStadWord && ITYPES(2) == kStadWord &&
         sv(WORDS(1)).substr(0, 3) == "MEM" && sv(WORDS(2)).substr(0, 3) == "REL";
}

// What a release line gives after its end word that writes no release,
// told once for the line: partial moment releases with their factors,
// springs with their values, words the reader does not know and numbers
// that no word takes.
struct PassedOver {
  std::string partial, springs, unknown;  // the words, as the line gives them
  bool number = false;
};

void addWord(std::string& list, std::string_view w) {
  if (!list.empty()) list += ' ';
  list += w;
}

// A partial moment release: its factor of the moments is kept by no hinge.
bool partialWord(std::string_view w) { return w == "MP" || w == "MPY" || w == "MPZ"; }

bool springWord(std::string_view w) {
  static constexpr std::string_view kSprings[] = {"KFX", "KFY", "KFZ", "KMX", "KMY", "KMZ"};
  for (const std::string_view k : kSprings)
    if (w == k) return true;
  return false;
}

// The direction a release word names by its first two letters: 1 to 6 for
// FX, FY, FZ, MX, MY, MZ; 0 for none.
int direction(std::string_view w) {
  static constexpr std::string_view kDir[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  for (int d = 0; d < 6; ++d)
    if (w.substr(0, 2) == kDir[d]) return d + 1;
  return 0;
}

// A release line begins with a member number: an integer, or a real that
// is a whole number (2.0 is member 2).
bool memberFirst(IntView ITYPES, RealView RVALS) {
  int id = 0;
  return ITYPES(1) == kStadInt ||
         (ITYPES(1) == kStadReal && std::trunc(RVALS(1)) == RVALS(1) && nearestInt(RVALS(1), id));
}

// A record of N items led by a word that has the form of a release line:
// the word, numbers or TO ranges, then a START, END or BOTH word (the word
// stands where the member list does: a group name, or a word mistyped).
// A word that heads a block is a command, told by the readers of commands.
bool releaseForm(int n, IntView ITYPES, TextArray WORDS) {
  if (stadHeadsBlock(sv(WORDS(1)))) return false;
  for (int i = 2; i <= n; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = sv(WORDS(i));
    if (endWord(w) != Ends::None) return true;
    if (trimRight(w) != "TO") return false;
  }
  return false;
}

// The end word of a release line (item K, 0 when there is none) and the
// code of the directions named after it.  What else stands after the end
// word goes to PASSED: a partial release or a spring with the number after
// it (its factor or value), any other word, and a number no word takes.
// RECORDS gives the whole text of a word longer than its slot.
int releaseCode(int n, IntView ITYPES, TextArray WORDS, const StadRecords& RECORDS, int& k,
                Ends& ends, PassedOver& passed) {
  k = 0;
  for (int i = 1; i <= n && k == 0; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    ends = endWord(sv(WORDS(i)));
    if (ends != Ends::None) k = i;
  }
  std::array<std::int32_t, 6> digit = {1, 1, 1, 1, 1, 1};
  auto isNumber = [&](int i) { return ITYPES(i) == kStadInt || ITYPES(i) == kStadReal; };
  for (int i = k + 1; k > 0 && i <= n; ++i) {
    if (isNumber(i)) passed.number = true;
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view word = trimRight(sv(WORDS(i)));
    if (const int d = direction(word); d > 0) {
      digit[static_cast<std::size_t>(d - 1)] = 0;
      continue;
    }
    const bool partial = partialWord(word);
    if (partial || springWord(word)) {
      addWord(partial ? passed.partial : passed.springs, word);
      if (i < n && isNumber(i + 1)) ++i;
      continue;
    }
    const std::string_view whole = RECORDS.longItem(i);
    addWord(passed.unknown, whole.empty() ? word : whole);
  }
  int code = 0, ndig = 6;
  DIGCOD(IntView(digit.data(), 6), code, 1, ndig);
  return code;
}

// What the line passed over, one warning for each kind.
void tellPassedOver(const PassedOver& passed, int LPU) {
  const int line = stadLineNumber();
  if (!passed.partial.empty())
    stadWarning(LPU, line, R"("partial moment release " A " is not converted: it writes no hinge")",
                {passed.partial});
  if (!passed.springs.empty())
    stadWarning(LPU, line, R"("member release spring " A " is not converted")", {passed.springs});
  if (!passed.unknown.empty())
    stadWarning(LPU, line, R"("member release word " A " is not read")", {passed.unknown});
  if (passed.number)
    stadWarning(LPU, line, R"("a number on the release line that no word takes is not read")");
}

// Gives CODE to the named ends of the listed elements; false, with the
// lines of an element that does not exist, at the first such ID.
bool setCodes(IntView LIST, int nids, const IdIndex& index, IntView MPMNPC, IntView MELFIX,
              Ends ends, int code, int LPU) {
  for (int j = 1; j <= nids; ++j) {
    const int id = LIST(j);
    const int i = index.find(id);
    if (i == 0) {
      writeFmt(LPU, R"(/ / "   Error during read of *" A "*  input: " / )"
                    R"("   Nonexsisting  elem number: " I10)",
               {"MEMBER RELEASE", id});
      return false;
    }
    // Only two-node elements have ends; a plate has no place in MELFIX.
    const std::int64_t p = MPMNPC(i);
    if (MPMNPC(i + 1) - p != 2 || p < 1 || p + 1 > MELFIX.size()) {
      writeFmt(LPU,
               R"(2X "*** Warning in STAD_HING: element" I10 " has not two nodes, )"
               R"(no release set")",
               {id});
      continue;
    }
    if (ends != Ends::End) MELFIX(p) = code;
    if (ends != Ends::Start) MELFIX(p + 1) = code;
  }
  return true;
}

// The reader's store and its steps.  Every step that fails has lowered
// IERR; the store's own calls count into st.
class ReleaseReader {
 public:
  ReleaseReader(IntView IW, int LPU, int& IERR) : IW_(IW), LPU_(LPU), IERR_(IERR) {}

  // Reads every block; returns at the first error, IERR lowered.
  void read(int LRUSTD, int LTO);
  // After an error: every end rigid again, the ID list given back.
  void dropAll();

 private:
  // The header line of the routine's error, IERR lowered.
  void routineError();
  bool bookCodes();
  bool bookList(int LEN);
  // Makes room in the ID list for NEED IDs.
  bool growList(std::int64_t NEED);
  // One block's records up to the one that ends it.
  bool readBlock(StadRecords& RECORDS, StadTokens& TOK, const IdIndex& INDEX, int LRUSTD,
                 bool& END);
  // One release line of N items.
  bool readLine(int N, StadTokens& TOK, const StadRecords& RECORDS, const IdIndex& INDEX);

  IntView IW_;
  int LPU_;
  int& IERR_;
  int st_ = 0;
  int NEL_ = 0;
  int pMELEX_ = 0;
  bool fixBooked_ = false;
  bool scraHeld_ = false;
  IntView MELFIX_, MPMNPC_, LIST_;
};

void ReleaseReader::routineError() {
  writeFmt(LPU_, R"(/ 2X "*** ERROR IN STAD_HING" /)");
  IERR_ -= 1;
}

// MELFIX with every end rigid.
bool ReleaseReader::bookCodes() {
  int pSTRU = 0, pMPMNPC = 0, pMNPC = 0;
  ARPOIN(IW_, arr::MSTRU, pSTRU, LPU_, st_);
  ARPOIN(IW_, arr::MPMNPC, pMPMNPC, LPU_, st_);
  ARPOIN(IW_, arr::MELEX, pMELEX_, LPU_, st_);
  ARPOIN(IW_, arr::MNPC, pMNPC, LPU_, st_);  // not needed: the codes follow MPMNPC
  if (st_ != 0) return false;
  NEL_ = GTSTRU(IW_.from(pSTRU), ctl::NEL, LPU_, st_);
  if (st_ != 0 || NEL_ < 0) return false;
  ModelCounts counts;
  counts.NEL = NEL_;
  int pFIX = 0;
  modelBook(IW_, arr::MELFIX, counts, pFIX, LPU_, st_);
  if (st_ != 0) return false;
  fixBooked_ = true;
  ISET(IW_.from(pFIX, 2 * NEL_), 1, 2 * NEL_, kRigid);
  return true;
}

// The ID list: NEL words to start with, more when a line lists more
// (repeats included).  A new booking of the list may move the store's
// arrays, so the views are taken again after it.
bool ReleaseReader::bookList(int LEN) {
  const int pSCRA = Model(IW_, LPU_, st_).book(arr::MSCRA_STRU, LEN);
  if (st_ != 0) return false;
  scraHeld_ = true;
  int pFIX = 0, pMPMNPC = 0;
  ARPOIN(IW_, arr::MELFIX, pFIX, LPU_, st_);
  ARPOIN(IW_, arr::MPMNPC, pMPMNPC, LPU_, st_);
  if (st_ != 0) return false;
  MELFIX_ = IW_.from(pFIX, 2 * NEL_);
  MPMNPC_ = IW_.from(pMPMNPC, NEL_ + 1);
  LIST_ = IW_.from(pSCRA, LEN);
  return true;
}

bool ReleaseReader::growList(std::int64_t NEED) {
  ARFREE(IW_, arr::MSCRA_STRU, "NOCLEAN", LPU_, st_);
  if (st_ != 0) {
    routineError();
    return false;
  }
  scraHeld_ = false;
  if (!stadRoom(IW_, NEED, "STAD_HING", LPU_)) {
    IERR_ -= 1;
    return false;
  }
  if (!bookList(static_cast<int>(NEED))) {
    routineError();
    return false;
  }
  return true;
}

bool ReleaseReader::readLine(int N, StadTokens& TOK, const StadRecords& RECORDS,
                             const IdIndex& INDEX) {
  const IntView ITYPES = TOK.ITYPES();
  const RealView RVALS = TOK.RVALS();
  const TextArray WORDS = TOK.WORDS();
  int k = 0;
  Ends ends = Ends::None;
  PassedOver passed;
  const int code = releaseCode(N, ITYPES, WORDS, RECORDS, k, ends, passed);
  if (k == 0) {
    writeFmt(LPU_, R"(/ / "   Error during read of *MEMBER RELEASE*  input: " / )"
                   R"("   No START, END or BOTH on the release line")");
    stadNameLine(LPU_);
    routineError();
    return false;
  }

  // The list holds what the line expands to.
  const std::int64_t need = stadIdCount(k - 1, ITYPES, RVALS, WORDS);
  if (need > LIST_.size() && !growList(need)) return false;
  int nids = 0;
  Stad_ID_List(k - 1, ITYPES, RVALS, WORDS, nids, LIST_, LPU_, st_);
  if (st_ != 0 || nids == 0) {
    // A list begins with the record's first item, a number, so it is
    // never empty without an error of its own.
    stadNameLine(LPU_);
    routineError();
    return false;
  }
  if (!setCodes(LIST_, nids, INDEX, MPMNPC_, MELFIX_, ends, code, LPU_)) {
    stadNameLine(LPU_);
    IERR_ -= 1;
    return false;
  }
  tellPassedOver(passed, LPU_);
  return true;
}

// The block's records, each read as a line of its own.  The end of the
// file ends the block like any other line: the search after it is the
// reader's second end of file.  Data lines after a word line that ends the
// block and heads none are read by no reader, and are told; END is set
// when the file ended while they were looked for (nothing is left to search).
bool ReleaseReader::readBlock(StadRecords& RECORDS, StadTokens& TOK, const IdIndex& INDEX,
                              int LRUSTD, bool& END) {
  const IntView ITYPES = TOK.ITYPES();
  const TextArray WORDS = TOK.WORDS();
  for (;;) {
    int n = 0;
    RECORDS.next(n, ITYPES, TOK.RVALS(), WORDS, LRUSTD, LPU_, st_);
    if (st_ != 0) {
      routineError();
      return false;
    }
    if (n == 0) continue;
    if (n > 0 && memberFirst(ITYPES, TOK.RVALS())) {
      if (!readLine(n, TOK, RECORDS, INDEX)) return false;
      continue;
    }
    if (n >= 2 && isHeader(ITYPES, WORDS)) continue;
    RECORDS.drop();
    if (n < 0) return true;
    // A line of the block that it cannot read ends it: that line and the
    // data lines after it, up to the next command, are told as skipped.
    const int line = stadLineNumber();
    if (ITYPES(1) == kStadReal) {
      stadWarning(LPU_, line,
                  R"("data lines from line" I7 " on skipped: a MEMBER RELEASE line begins with a )"
                  R"(number that is no member number")",
                  {line});
    } else if (ITYPES(1) == kStadWord && releaseForm(n, ITYPES, WORDS)) {
      const std::string_view whole = RECORDS.longItem(1);
      END = !stadBlockCut("MEMBER RELEASE", whole.empty() ? sv(WORDS(1)) : whole, LRUSTD, LPU_);
    } else if (ITYPES(1) == kStadWord) {
      // The next command.
      END = !stadPassedOver(sv(WORDS(1)), LRUSTD, LPU_);
    }
    return true;
  }
}

void ReleaseReader::read(int LRUSTD, int LTO) {
  if (!bookCodes() || !bookList(NEL_)) return routineError();
  IdIndex index;
  index.reserve(NEL_);
  index.build(IW_.from(pMELEX_, NEL_), NEL_);

  StadTokens tok(kTokens);
  StadRecords records(kTokens);
  StadUnits units = stadDefaultUnits();
  stadPassStart(LRUSTD, LTO, st_);
  if (st_ != 0) return routineError();
  for (;;) {
    int n1 = 3;
    STAD_SEARCH("MEMBER", n1, "RELEASE", 3, units, "Forward", LRUSTD, LPU_, st_, LPU_);
    if (st_ != 0) return routineError();
    if (n1 == 0) break;
    // The header is read again as the block's first line: a record behind
    // its ";" is a release line.
    if (stadBackspace(LRUSTD) != 0) return routineError();
    records.drop();
    bool end = false;
    if (!readBlock(records, tok, index, LRUSTD, end)) return;
    if (end) break;
  }
  ARFREE(IW_, arr::MSCRA_STRU, "NOCLEAN", LPU_, st_);
  if (st_ != 0) return routineError();
  scraHeld_ = false;
}

void ReleaseReader::dropAll() {
  writeFmt(LPU_, R"(/ / "  ** Skipping MEMBER RELEASE due to problems **" / )"
                 R"("  ** Continues without hinges                **")");
  int e = 0;
  if (fixBooked_) {
    const int p = ARGTIP(IW_, arr::MELFIX, LPU_, e);
    if (e == 0 && p > 0) ISET(IW_.from(p, 2 * NEL_), 1, 2 * NEL_, kRigid);
  }
  if (scraHeld_) ARFREE(IW_, arr::MSCRA_STRU, "NOCLEAN", LPU_, e);
}

}  // namespace

void STAD_HING(IntView IW, RealView /*RW*/, int LRUSTD, int LTO, int LPU, int& IERR) {
  ReleaseReader reader(IW, LPU, IERR);
  if (LRUSTD >= 1) reader.read(LRUSTD, LTO);

  // Any error drops every release and the conversion goes on.
  if (IERR < 0) {
    IERR = 0;
    reader.dropAll();
  }
}

}  // namespace kelvorn
