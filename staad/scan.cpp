// The STAAD line scanner: keyword search with UNIT decoding, logical lines
// into token arrays, ";" records, ID lists, units, keyword values and the
// sizing of the command store.  Everything here reads through the one
// free-format reader; the only state is the reader's.
#include "staad/scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/ar.h"
#include "support/text.h"
#include "support/basics.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

namespace {


constexpr char kBlankWord[kStadWordLen + 1] = "                ";


bool isWordItem(IntView ITYPES, TextArray WORDS, int i, char first) {
  return ITYPES(i) == kStadWord && WORDS(i)[0] == first;
}

// Item I (1-based) of a line whose kinds TYPES holds ends a ";" record: the
// kind looked at first, since only a word can be a ";".
bool isRecordEnd(std::span<const std::int32_t> types, TextArray WORDS, int i) {
  return types[static_cast<std::size_t>(i - 1)] == kStadWord && WORDS(i)[0] == ';';
}

// The next item of the reader's line as a name: a word, or else a text
// item.  False for a number, an item that cannot start a text, or none.
bool takeName(std::span<char> w) {
  if (FIWORD()) {
    FIGWRD(w);
    return true;
  }
  if (FITEXT()) {
    FIGTXT(w);
    return true;
  }
  return false;
}

// A line that does not fit the caller's arrays: WHAT ("items", "records"),
// the limit, and the line (the last one of a continued line).
void overLimit(int LUNMSG, std::string_view routine, std::string_view what, std::int64_t limit) {
  writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN " A / "   More " A " on one line than the limit of" I10)",
           {routine, what, limit});
  stadNameLine(LUNMSG);
  writeFmt(LUNMSG, "");
}

void unknownIdentificator(std::string_view KEY1, int LUNMSG) {
  writeFmt(LUNMSG, R"(/ "  *** Unknown identificator: " A)", {trimRight(KEY1)});
}

// What the scanner has told the log in this run, by line of the STAAD file.
// Every reader rewinds the file and scans it again; a line cut at the line
// length, or a UNIT line with a word not known, is still reported once.  A
// new connection of the file (a new run) starts the record afresh.
constexpr std::uint8_t kCutReported = 1;
constexpr std::uint8_t kUnitReported = 2;
constexpr std::uint8_t kEndReported = 4;      // continued into the end of the file
constexpr std::uint8_t kNoKindReported = 8;   // ended early by an item of no kind
constexpr std::uint8_t kPassedReported = 16;  // first of data lines no block reads

struct Reported {
  std::uint64_t file = 0;            // plat::connection of the STAAD file
  int log = -1;                      // the log the latest search named
  std::vector<std::uint8_t> lines;   // by line number: what was reported
};

Reported& theReported() {
  static Reported& r = *new Reported;
  return r;
}

Reported& reported(int LUN) {
  Reported& r = theReported();
  const std::uint64_t file = plat::connection(LUN);
  if (file != r.file) {
    r.file = file;
    r.lines.clear();
  }
  return r;
}

// True the first time WHAT is noted for LINE of the file on LUN in this run.
bool firstReport(int LUN, std::int64_t line, std::uint8_t what) {
  Reported& r = reported(LUN);
  if (line < 1) return true;
  const auto k = static_cast<std::size_t>(line);
  if (k >= r.lines.size()) r.lines.resize(std::max(k + 1, 2 * r.lines.size()), 0);
  if ((r.lines[k] & what) != 0) return false;
  r.lines[k] = static_cast<std::uint8_t>(r.lines[k] | what);
  return true;
}

// The report of a line that lost text at the cut (see noteCutLine), kept out
// of line: almost no line is cut, and the check runs for every line read.
[[gnu::noinline, gnu::cold]] void reportCutLine(int LUN, std::string_view routine, int width) {
  const std::int64_t line = plat::lineNumber(LUN);
  if (!firstReport(LUN, line, kCutReported)) return;
  writeFmt(reported(LUN).log,
           R"(2X "*** Warning in " A ": line" I7 " is longer than" I4 " characters; what stands past column" I4 " was not read")",
           {routine, line, width, width});
}

// After a line was read: when the cut at the line length lost text, the log
// is told once which line it was.  WIDTH is the reader's line length.
inline void noteCutLine(int LUN, std::string_view routine, int width) {
  if (FIGETO(11) > width) reportCutLine(LUN, routine, width);
}

inline void noteCutLine(int LUN, std::string_view routine) { noteCutLine(LUN, routine, FIGETO(2)); }

// A line whose first item is a number or a REPEAT: a line of data, which a
// block's reader takes item by item.
bool isDataLine(IntView ITYPES, TextArray WORDS) {
  return ITYPES(1) != kStadWord || beginsWith(sv(WORDS(1)), "REP", 3);
}

// A logical line continued on LINE met the end of the file: the reader
// gets the end of the file, and the line is lost.
[[gnu::noinline, gnu::cold]] void reportContinuedToEnd(int LUN, int line) {
  if (!firstReport(LUN, line, kEndReported)) return;
  stadWarning(reported(LUN).log, line,
              R"("a line continued with "" -"" meets the end of the file; it is not read")");
}

// An item of no kind (it begins with # % ' or *) ended a data line: the
// items from it on are not read.  The item's text as written, up to a blank.
[[gnu::noinline, gnu::cold]] void reportNoKindItem(int LUN) {
  const int line = stadLineNumber();
  if (!firstReport(LUN, line, kNoKindReported)) return;
  const int p = FIGETO(1);
  FixedText<kStadWordLen> item;
  FISUBS(item.span(), p, p + static_cast<int>(kStadWordLen) - 1);
  const std::string_view text = item.view();
  stadWarning(reported(LUN).log, line,
              R"("the item " A " ends the line; it and the items after it are not read")",
              {trimRight(text.substr(0, text.find(' ')))});
}

// The word and text items of the last line STAD_RDMIX read that were longer
// than their slot, by item number, as written: a reader that must not cut a
// name without a word (a file name) can tell.
std::vector<std::pair<int, std::string>>& longItems() {
  static auto& items = *new std::vector<std::pair<int, std::string>>;
  return items;
}

// After item ITEM (a word or text) filled its SLOT characters to the last
// one: notes it when it was longer.
[[gnu::noinline, gnu::cold]] void noteLongItem(int item, FiItem kind, std::size_t slot) {
  FixedText<132> whole;
  if (kind == FiItem::word) {
    FIGWRD(whole.span());
  } else {
    FIGTXT(whole.span());
  }
  const std::string_view text = trimRight(whole.view());
  if (text.size() > slot) longItems().emplace_back(item, std::string(text));
}

// Unit words and the name each stores in UNITS.  The first four of each
// kind are known by their first two letters (MMS, INCHES, KNS); the others
// only as spelt, so that KILOGRAM is not read as KIP nor FORMS as FEET.
struct UnitWord {
  const char* word;
  const char* name;
};
constexpr UnitWord kLengthHeads[] = {{"ME", "METER"}, {"MM", "MM"}, {"CM", "CM"}, {"IN", "INCHE"}};
constexpr UnitWord kLengthWords[] = {
    {"FEET", "FEET"}, {"FT", "FEET"}, {"FOOT", "FEET"}, {"DME", "DME"}, {"KM", "KM"}};
constexpr UnitWord kForceHeads[] = {{"NE", "NEWTON"}, {"KN", "KN"}, {"MN", "MN"}, {"KG", "KG"}};
constexpr UnitWord kForceWords[] = {{"KIP", "KIP"},     {"KIPS", "KIP"}, {"POUND", "POUND"},
                                    {"POUNDS", "POUND"}, {"MTON", "MTON"}, {"DNS", "DNS"}};

template <std::size_t H, std::size_t W>
const char* unitName(const UnitWord (&heads)[H], const UnitWord (&words)[W],
                     std::string_view word) {
  for (const UnitWord& u : heads)
    if (beginsWith(word, u.word, 2)) return u.name;
  const std::string_view spelt = trimRight(word);
  for (const UnitWord& u : words)
    if (spelt == u.word) return u.name;
  return nullptr;
}

// Factors by the first two letters of a unit name; anything else is 1.
struct UnitFactor {
  const char* head;
  double factor;
};
constexpr UnitFactor kLengthFactors[] = {{"CM", 0.01},   {"IN", 0.0254}, {"MM", 0.001},
                                         {"FE", 0.3048}, {"DM", 0.1},    {"KM", 1000.0}};
constexpr UnitFactor kForceFactors[] = {{"KG", 9.81},
                                        {"KN", 1000.0},
                                        {"MN", 1000000.0},
                                        {"KI", 4448.2216152605},
                                        {"PO", 4.4482216152605},
                                        {"MT", 9810.0},
                                        {"DN", 10.0}};

template <std::size_t N>
double unitFactor(const UnitFactor (&table)[N], std::string_view name) {
  for (const UnitFactor& u : table)
    if (beginsWith(name, u.head, 2)) return u.factor;
  return 1.0;
}

// Lines stepped back over since STAD_OPEN (the reader counts every read).
int backspaces = 0;

// The names of the blocks by the words their readers search for.
struct BlockName {
  std::string_view key1, key2, name;
};
constexpr BlockName kBlockNames[] = {
    {"JOINT", "COORDINATES", "JOINT COORDINATES"}, {"SUPPORT", "", "SUPPORTS"},
    {"MEMBER", "INCIDENCES", "MEMBER INCIDENCES"}, {"ELEMENT", "INCIDENCES", "ELEMENT INCIDENCES"},
    {"MEMBER", "PROPERTY", "MEMBER PROPERTY"},     {"ELEMENT", "PROPERTY", "ELEMENT PROPERTY"},
    {"MEMBER", "RELEASE", "MEMBER RELEASE"},       {"START", "GROUP", "START GROUP DEFINITION"},
    {"STA", "USE", "START USER TABLE"},            {"DEF", "MAT", "DEFINE MATERIAL"},
    {"CON", "", "CONSTANTS"},                      {"LOADING", "", "LOADING"},
    {"LOAD", "COMB", "LOAD COMBINATION"},
};

// The block a search for KEY1 KEY2 finds, as its name is written.
std::string blockName(std::string_view KEY1, std::string_view KEY2) {
  const std::string_view k1 = trimRight(KEY1), k2 = trimRight(KEY2);
  for (const BlockName& b : kBlockNames)
    if (b.key1 == k1 && b.key2 == k2) return std::string(b.name);
  std::string name(k1);
  if (!k2.empty()) name.append(" ").append(k2);
  return name;
}

// A search found the header of block KEY1 KEY2 on the line last read: should
// the reading run through the end of the file from here, the reader's stop
// names the block and that line.
void noteBlockOpened(std::string_view KEY1, std::string_view KEY2) {
  std::string note;
  const std::string name = blockName(KEY1, KEY2);
  const FmtArg args[] = {name, stadLineNumber()};
  formatRecord(note, R"("the file ends inside " A ", opened at line" I7)", args);
  fiSetStopNote(note);
}

// The STAAD language ends the input at FINISH: the file is read up to its
// first line that begins with FINISH (by its first four letters, as a
// command is known), and no further.  Looked for once per connection of
// the file, in the lines held in memory.
struct InputEnd {
  std::uint64_t file = 0;  // plat::connection of the STAAD file
  int finish = 0;          // the FINISH line; 0: none
  int after = 0;           // the first line after it that is no comment or blank; 0: none
};

InputEnd& inputEnd() {
  static InputEnd& e = *new InputEnd;
  return e;
}

// The item a line of the file begins with, as the reader sees it (its first
// 132 characters; a "*" line and a "!" comment hold none): empty for none.
std::string_view firstItem(const char* text, const plat::MemoryLine& m) {
  const std::size_t n = std::min<std::size_t>(m.total, 132);
  const std::size_t f = std::min(m.lead, n);
  if ((n > 0 && text[0] == '*') || f >= n || text[f] == '!') return {};
  std::size_t e = f;
  while (e < n && text[e] != ' ' && text[e] != '\t') ++e;
  return std::string_view(text + f, e - f);
}

// Ends the reads of the STAAD file on LUN at its FINISH line.
void endAtFinish(int LUN) {
  InputEnd& e = inputEnd();
  const std::uint64_t file = plat::connection(LUN);
  if (file != e.file) {
    e = InputEnd{file};
    const plat::MemoryLines all = plat::allLines(LUN);
    for (std::size_t k = 0; k < all.lines.size(); ++k) {
      const std::string_view item = firstItem(all.text + all.lines[k].start, all.lines[k]);
      if (e.finish > 0) {
        if (item.empty()) continue;
        e.after = static_cast<int>(k) + 1;
        break;
      }
      char head[4] = {};
      if (item.size() >= 4) std::memcpy(head, item.data(), 4);
      UPCASE(head);
      if (std::string_view(head, 4) == "FINI")
        e.finish = static_cast<int>(std::min<std::size_t>(k + 1, INT32_MAX));
    }
  }
  plat::endAfterLine(LUN, e.finish);
}

}  // namespace

namespace {

// Storage of the token arrays of readers that have ended.
std::vector<StadTokens::Storage*>& liveTokens() {
  static auto& live = *new std::vector<StadTokens::Storage*>;
  return live;
}

std::vector<StadTokens::Storage>& tokenPool() {
  static auto& pool = *new std::vector<StadTokens::Storage>;
  return pool;
}

// Item of the storage at BASE (N items of PER elements) that P points to
// (1-based), 0 when P is not in it.
template <std::size_t PER = 1, typename T>
std::int64_t itemOf(const T* base, std::size_t n, const T* p) {
  const auto b = reinterpret_cast<std::uintptr_t>(base), q = reinterpret_cast<std::uintptr_t>(p);
  if (base == nullptr || q < b || q - b >= n * PER * sizeof(T)) return 0;
  return static_cast<std::int64_t>((q - b) / (PER * sizeof(T))) + 1;
}

// Items 1..LAST of views that begin at FIRST_* were written: the token
// arrays they lie in (a view of other storage is not marked) raise their mark.
// The views noted last, when they lay in one reader's arrays alone (the
// arrays and the item of their first elements): a reader notes the same
// few views line after line (its line's arrays and its record's).
// Forgotten whenever token arrays are made or end.
struct LastWritten {
  const std::int32_t* type = nullptr;
  const double* value = nullptr;
  const char* word = nullptr;
  StadTokens::Storage* storage = nullptr;
  std::int64_t first = 0;
};
struct LastWrittenViews {
  LastWritten view[4];
  std::size_t next = 0;  // the entry taken by the next view kept
};
LastWrittenViews lastWritten;

void noteWritten(const std::int32_t* firstType, const double* firstValue, const char* firstWord,
                 std::int64_t last) {
  if (last < 1) return;
  for (const LastWritten& c : lastWritten.view) {
    if (c.storage == nullptr || c.type != firstType || c.value != firstValue || c.word != firstWord)
      continue;
    StadTokens::Storage* s = c.storage;
    const std::int64_t top = std::min<std::int64_t>(c.first - 1 + last, std::ssize(*s));
    s->written = std::max(s->written, static_cast<std::size_t>(top));
    return;
  }
  // The arrays made last are the ones written most.
  const auto& live = liveTokens();
  bool alone = true;  // no other arrays took part of the views
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    StadTokens::Storage* s = *it;
    const std::int64_t kt = itemOf(s->itypes.get(), s->n, firstType);
    const std::int64_t kv = itemOf(s->rvals.get(), s->n, firstValue);
    const std::int64_t kw = itemOf<kStadWordLen>(s->words.get(), s->n, firstWord);
    const std::int64_t first = std::max({kt, kv, kw});
    if (first < 1) continue;
    const std::int64_t top = std::min<std::int64_t>(first - 1 + last, std::ssize(*s));
    s->written = std::max(s->written, static_cast<std::size_t>(top));
    // Storages do not overlap: views of one reader's arrays end the search.
    if (kt > 0 && kv > 0 && kw > 0) {
      if (alone && kt == kv && kv == kw) {
        lastWritten.view[lastWritten.next] = {firstType, firstValue, firstWord, s, first};
        lastWritten.next = (lastWritten.next + 1) % std::size(lastWritten.view);
      }
      return;
    }
    alone = false;
  }
}

// Marks, when the writer ends, the items up to the highest it wrote: the
// highest noted, or COUNT (the writer's item count) when that is higher,
// so that a writer whose count only grows notes nothing item by item.
class WrittenItems {
 public:
  WrittenItems(IntView ITYPES, RealView RVALS, TextArray WORDS, const int& COUNT)
      : types_(ITYPES.data()), values_(RVALS.data()), words_(WORDS.size() > 0 ? WORDS(1).data() : nullptr),
        count_(COUNT) {}
  ~WrittenItems() { noteWritten(types_, values_, words_, std::max<std::int64_t>(last_, count_)); }
  WrittenItems(const WrittenItems&) = delete;
  WrittenItems& operator=(const WrittenItems&) = delete;
  void item(std::int64_t k) { last_ = std::max(last_, k); }

 private:
  const std::int32_t* types_;
  const double* values_;
  const char* words_;
  const int& count_;
  std::int64_t last_ = 0;
};

}  // namespace

StadTokens::StadTokens(int capacity, bool cleared) : cleared_(cleared) {
  const auto n = static_cast<std::size_t>(std::max(capacity, 0));
  auto& pool = tokenPool();
  auto it = std::find_if(pool.begin(), pool.end(), [n](const Storage& s) { return s.n == n; });
  if (it != pool.end()) {
    s_ = std::move(*it);
    pool.erase(it);
  } else {
    s_.n = n;
    s_.itypes = std::make_unique_for_overwrite<std::int32_t[]>(n);
    s_.rvals = std::make_unique_for_overwrite<double[]>(n);
    s_.words = std::make_unique_for_overwrite<char[]>(n * kStadWordLen);
    s_.written = n;  // nothing in new storage is known
  }
  if (cleared_) {
    std::fill_n(s_.itypes.get(), s_.written, 0);
    std::fill_n(s_.rvals.get(), s_.written, 0.0);
    std::fill_n(s_.words.get(), s_.written * kStadWordLen, ' ');
    s_.written = 0;
  }
  lastWritten = {};
  liveTokens().push_back(&s_);
}

StadTokens::~StadTokens() {
  auto& live = liveTokens();
  live.erase(std::remove(live.begin(), live.end(), &s_), live.end());
  lastWritten = {};
  if (!cleared_) s_.written = s_.n;  // scratch: any item may hold anything
  tokenPool().push_back(std::move(s_));
}

int stadBackspace(int LUN) {
  const int status = plat::backspace(LUN);
  if (status == 0) ++backspaces;
  return status;
}

int stadLineNumber() { return FIGETO(9) - backspaces; }

void STAD_OPEN(int LRUSTD, int LTO, int& IERR) {
  if (LRUSTD < 1) return;
  plat::rewind(LRUSTD);
  endAtFinish(LRUSTD);
  backspaces = 0;
  // Lines are read without echo in either case.
  int echo = LTO > 0 ? -LTO : -1;
  int status = 0;
  FIIOPN(132, 8, LRUSTD, LTO, echo, status);
  if (status != 0) {
    writeFmt(LTO, R"(/ 2X "*** ERROR IN STAD_OPEN ***")");
    IERR -= 1;
    return;
  }
  FISETO(1, 12);  // one end of file allowed; the second ends the run
  FISCMT("*");
  FISCHR(" ", 3);
  FISETO(LRUSTD, 1);
  FIREWD();
}

StadUnits stadDefaultUnits() {
  StadUnits u;
  u(1) = "METER";
  u(2) = "KN";
  u(3) = "KG";
  u(4) = "S";
  return u;
}

void stadPassStart(int LRUSTD, int LTO, int& IERR) {
  STAD_OPEN(LRUSTD, LTO, IERR);
  FIREWD();
}

void STAD_SEARCH(std::string_view KEY1, int& N1, std::string_view KEY2, int N2, StadUnits& UNITS,
                 std::string_view /*MODE*/, int LUN, int LUNMSG, int& IERR, int LUNLOG) {
  if (LUN < 1) return;
  // The search's own token arrays for UNIT lines, kept for the whole run.
  static StadTokens unitTokens(1000);
  reported(LUN).log = LUNLOG;
  const int n1 = std::max(N1, 0);
  // Only a UNIT line or a line beginning with KEY1's first letter can stop
  // or change the search: the others are passed over unscanned.
  const char heads[2] = {'U', KEY1.empty() ? ' ' : KEY1[0]};
  const std::string_view lookAt = n1 > 0 ? std::string_view(heads, 2) : std::string_view();
  StadWord w;
  // The line length is set when the file is opened; reading never changes it.
  const int width = FIGETO(2);
  for (;;) {
    // Lines passed over are only counted here (and a cut one told): they
    // are read in one step up to the next that counts.
    const bool scanned = fiSearchLine(lookAt);
    if (FISTAT() != 0) {
      unknownIdentificator(KEY1, LUNMSG);
      IERR -= 1;
      return;
    }
    if (FIEOF()) {
      N1 = 0;
      fiSetStopNote("");
      return;
    }
    noteCutLine(LUN, "STAD_SEARCH", width);
    if (!scanned || FIEOL()) continue;
    if (!takeName(w.span())) continue;

    // A UNIT line is read again as a logical line (it may be continued) and
    // decoded; its second item then comes from the token arrays.
    bool reread = false;
    int nunit = 0;
    if (beginsWith(w.view(), "UNIT", 4)) {
      int status = 0;
      if (stadBackspace(LUN) != 0) {
        status = -1;
      } else {
        STAD_RDMIX(nunit, unitTokens.ITYPES(), unitTokens.RVALS(), unitTokens.WORDS(), LUN, LUNMSG,
                   status);
        // A UNIT line continued into the end of the file ends the search.
        if (status == 0 && nunit < 0) {
          N1 = 0;
          fiSetStopNote("");
          return;
        }
        if (status == 0) {
          // Only its first record is the UNIT line: a ";" ends it.
          int first = 0;
          while (first < nunit &&
                 !isWordItem(unitTokens.ITYPES(), unitTokens.WORDS(), first + 1, ';'))
            ++first;
          Stad_Units(first, unitTokens.WORDS(), UNITS, LUNLOG, status);
        }
      }
      if (status != 0) {
        unknownIdentificator(KEY1, LUNMSG);
        IERR -= 1;
        return;
      }
      reread = true;
    }

    if (!beginsWith(w.view(), KEY1, n1)) continue;
    if (N2 < 1) return noteBlockOpened(KEY1, KEY2);

    StadWord w2;
    if (reread) {
      if (nunit < 2 || unitTokens.ITYPES()(2) != kStadWord) continue;
      w2 = sv(unitTokens.WORDS()(2));
    } else {
      if (FIEOL() || !takeName(w2.span())) continue;
    }
    if (beginsWith(w2.view(), KEY2, N2)) return noteBlockOpened(KEY1, KEY2);
  }
}

void STAD_RDMIX(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int LUN, int LUNMSG,
                int& IERR) {
  if (LUN < 1) return;
  const std::int64_t cap = std::min({ITYPES.size(), RVALS.size(), WORDS.size()});
  if (!longItems().empty()) longItems().clear();
  int count = 0;
  WrittenItems written(ITYPES, RVALS, WORDS, count);
  StadWord text;  // the item beyond a full line
  int continuedOn = 0;  // the line that ended in the continuation mark
  for (;;) {
    FIRDLS();
    if (FISTAT() != 0) {
      writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN STAD_RDMIX" /)");
      IERR -= 1;
      return;
    }
    if (FIEOF()) {
      if (continuedOn > 0 && count > 0) reportContinuedToEnd(LUN, continuedOn);
      N = -1;
      return;
    }
    noteCutLine(LUN, "STAD_RDMIX");
    bool continued = false;
    for (;;) {
      int kind = kStadWord;
      double value = 0.0;
      const FiItem item = fiNextItem();
      if (item == FiItem::end) break;
      if (item == FiItem::none) {
        // An item of no kind ends the line; on a data line it is told.
        if (count > 0 && isDataLine(ITYPES, WORDS)) reportNoKindItem(LUN);
        N = count;
        return;
      }
      if (item == FiItem::integer) {
        kind = kStadInt;
        value = FIGINT();
      } else if (item == FiItem::real) {
        kind = kStadReal;
        value = FIGREA();
        // 1E308*10 or SQRT(-4): refused here, so no reader takes it.
        if (!std::isfinite(value)) {
          (void)stadFinite(value, "STAD_RDMIX", LUNMSG, IERR);
          return;
        }
      }
      if (count >= cap) {
        // A full line may still end in its continuation mark.
        if (kind == kStadWord) {
          text.blank();
          if (item == FiItem::word) {
            FIGWRD(text.span());
          } else {
            FIGTXT(text.span());
          }
          if (text[0] == '-' && text[1] == ' ' && FIEOL()) {
            continued = true;
            break;
          }
        }
        overLimit(LUNMSG, "STAD_RDMIX", "items", cap);
        IERR -= 1;
        return;
      }
      ++count;
      ITYPES(count) = kind;
      RVALS(count) = value;
      // Words and texts go straight into their slot, as an item text of
      // its length would; a number's slot is blank.
      const std::span<char> slot = WORDS(count);
      if (item == FiItem::word || item == FiItem::text) {
        const std::span<char> head = slot.first(std::min(slot.size(), kStadWordLen));
        if (item == FiItem::word) {
          FIGWRD(head);
        } else {
          FIGTXT(head);
        }
        if (!head.empty() && head.back() != ' ') noteLongItem(count, item, head.size());
        std::fill(head.end(), slot.end(), ' ');
      } else if (slot.size() == kStadWordLen) {
        std::memcpy(slot.data(), kBlankWord, kStadWordLen);
      } else {
        std::fill(slot.begin(), slot.end(), ' ');
      }
    }
    if (!continued && count > 0 && ITYPES(count) == kStadWord && WORDS(count)[0] == '-' &&
        WORDS(count)[1] == ' ') {
      written.item(count);  // the count goes down: the dropped item was written
      ITYPES(count) = kStadDropped;
      assign(WORDS(count), "");
      --count;
      continued = true;
    }
    if (!continued) {
      N = count;
      return;
    }
    continuedOn = stadLineNumber();
  }
}

void STAD_RDPACK(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& NREC,
                 IntView RECSTART, int LUN, int LUNMSG, int& IERR) {
  NREC = 0;
  if (RECSTART.size() < 1) {
    overLimit(LUNMSG, "STAD_RDPACK", "records", 0);
    IERR -= 1;
    return;
  }
  RECSTART(1) = 1;
  int status = 0;
  STAD_RDMIX(N, ITYPES, RVALS, WORDS, LUN, LUNMSG, status);
  if (status != 0) {
    writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN STAD_RDPACK" /)");
    IERR -= 1;
    return;
  }
  if (N < 1) return;
  if (!isWordItem(ITYPES, WORDS, N, ';')) {
    const std::int64_t cap = std::min({ITYPES.size(), RVALS.size(), WORDS.size()});
    if (N >= cap) {
      overLimit(LUNMSG, "STAD_RDPACK", "items", cap);
      IERR -= 1;
      return;
    }
    ++N;
    noteWritten(ITYPES.data(), RVALS.data(), WORDS(1).data(), N);
    ITYPES(N) = kStadWord;
    RVALS(N) = 0.0;
    assign(WORDS(N), ";");
  }
  const std::span<const std::int32_t> types = ITYPES.from(1, N).span();
  for (int i = 1; i <= N; ++i) {
    if (!isRecordEnd(types, WORDS, i)) continue;
    if (NREC + 2 > RECSTART.size()) {
      overLimit(LUNMSG, "STAD_RDPACK", "records", RECSTART.size() - 1);
      IERR -= 1;
      return;
    }
    ++NREC;
    RECSTART(NREC + 1) = i + 1;
  }
}

void StadRecords::next(int& N, IntView ITYPES, RealView RVALS, TextArray WORDS, int LUN,
                       int LUNMSG, int& IERR) {
  if (LUN < 1) return;
  if (rec_ >= nrec_) {
    drop();
    int n = 0;
    int status = 0;
    STAD_RDMIX(n, line_.ITYPES(), line_.RVALS(), line_.WORDS(), LUN, LUNMSG, status);
    if (status != 0 || n < 1) {
      if (status != 0) IERR -= 1;
      N = n;
      return;
    }
    recstart_.assign(1, 1);
    const std::span<const std::int32_t> types = line_.ITYPES().from(1, n).span();
    const TextArray words = line_.WORDS();
    for (int i = 1; i <= n; ++i)
      if (isRecordEnd(types, words, i)) recstart_.push_back(i + 1);
    // A line that does not end in ";" is closed as if it did.
    if (recstart_.back() != n + 1) recstart_.push_back(n + 2);
    nrec_ = static_cast<int>(recstart_.size()) - 1;
    if (!long_.empty() || !longItems().empty()) long_ = longItems();
  }
  ++rec_;
  const int first = recstart_[static_cast<std::size_t>(rec_ - 1)];
  first_ = first;
  const int count = recstart_[static_cast<std::size_t>(rec_)] - 1 - first;
  const std::int64_t cap = std::min({ITYPES.size(), RVALS.size(), WORDS.size()});
  if (count > cap) {
    overLimit(LUNMSG, "STAD_RDMIX", "items", cap);
    IERR -= 1;
    drop();
    return;
  }
  const IntView types = line_.ITYPES();
  const RealView vals = line_.RVALS();
  const TextArray words = line_.WORDS();
  if (count > 0) noteWritten(ITYPES.data(), RVALS.data(), WORDS(1).data(), count);
  if (count > 0) {
    const std::span<const std::int32_t> t = types.from(first, count).span();
    const std::span<const double> v = vals.from(first, count).span();
    std::copy(t.begin(), t.end(), ITYPES.from(1, count).span().begin());
    std::copy(v.begin(), v.end(), RVALS.from(1, count).span().begin());
  }
  if (count > 0 && words.len() == WORDS.len()) {
    // Slots of one length lie one behind the other: the texts in one copy.
    std::memcpy(WORDS(1).data(), words(first).data(), static_cast<std::size_t>(count) * WORDS.len());
  } else {
    for (int i = 1; i <= count; ++i) {
      const std::span<char> from = words(first + i - 1);
      const std::span<char> to = WORDS(i);
      const std::size_t len = std::min(from.size(), to.size());
      std::memcpy(to.data(), from.data(), len);
      std::fill(to.begin() + static_cast<std::ptrdiff_t>(len), to.end(), ' ');
    }
  }
  N = count;
}

std::string_view StadRecords::longItem(int I) const {
  for (const auto& [item, text] : long_)
    if (item == first_ + I - 1) return text;
  return {};
}

namespace {

// True when a line beginning with WORD heads a block that some reader reads
// (or, for MEMBER and ELEMENT commands, one whose readers account for its
// lines): the data lines after it are that reader's.
bool headsBlock(std::string_view WORD) {
  static constexpr std::string_view kHeads[] = {"SUP", "MEM", "ELE", "JOI", "LOA", "SEL",
                                                "FLO", "CON", "DEF", "STA"};
  for (const std::string_view head : kHeads)
    if (beginsWith(WORD, head, 3)) return true;
  return false;
}

}  // namespace

bool stadHeadsBlock(std::string_view WORD) { return headsBlock(WORD); }

namespace {

// Reads on after a line that ended a block, up to the next line that heads
// a block (stepped back over, for the search) or the next data line (first
// item a number, or REPEAT), which is the last line read then; LINE is its
// number (0: a line that heads a block came first).  While QUIET, data lines
// are passed over too, up to a word line that heads no block: AFTER becomes
// it.  False at the end of the file or a read error.
bool readOn(bool quiet, StadWord& after, int LUN, int& line) {
  line = 0;
  StadWord w;
  for (;;) {
    FIRDLN();
    if (FISTAT() != 0 || FIEOF()) return false;
    const FiItem item = fiNextItem();
    bool data = item == FiItem::integer || item == FiItem::real;
    if (item == FiItem::word || item == FiItem::text) {
      w.blank();
      if (item == FiItem::word) {
        FIGWRD(w.span());
      } else {
        FIGTXT(w.span());
      }
      const StadWord first = w;
      data = beginsWith(w.view(), "REP", 3);
      // A REPEAT LOAD line heads the load reader's lines, as a command does.
      bool heads = headsBlock(w.view());
      if (data && !FIEOL() && takeName(w.span()) && beginsWith(w.view(), "LOA", 3)) heads = true;
      // A line that heads a block is left for the search to find.
      if (heads) return stadBackspace(LUN) == 0;
      if (quiet && !data) {
        quiet = false;
        after = first;
        continue;
      }
    }
    if (!data || quiet) continue;  // another word line that heads no block
    line = stadLineNumber();
    return true;
  }
}

void tellPassedOver(int LUN, int LPU, int line, std::string_view after) {
  if (line > 0 && firstReport(LUN, line, kPassedReported))
    stadWarning(LPU, line, R"("data lines from line" I7 " on skipped: no block reads them after the " A " line")",
                {line, trimRight(after)});
}

}  // namespace

bool stadPassedOver(std::string_view FIRST, int LUN, int LPU) {
  // A REPEAT line may be a REPEAT LOAD: the load reader's.
  if (LUN < 1 || headsBlock(FIRST) || beginsWith(FIRST, "REP", 3)) return true;
  StadWord after = FIRST;
  int line = 0;
  if (!readOn(false, after, LUN, line)) return false;
  tellPassedOver(LUN, LPU, line, after.view());
  return true;
}

bool stadBlockCut(std::string_view BLOCK, std::string_view FIRST, int LUN, int LPU) {
  // A line that heads a block is that block's, whatever else it holds.
  if (LUN < 1 || headsBlock(FIRST) || beginsWith(FIRST, "REP", 3)) return true;
  const int cut = stadLineNumber();
  if (firstReport(LUN, cut, kPassedReported))
    stadWarning(LPU, cut, R"("data lines from line" I7 " on skipped: " A " reads no line that begins with " A)",
                {cut, BLOCK, trimRight(FIRST)});
  StadWord after;
  int line = 0;
  if (!readOn(true, after, LUN, line)) return false;
  tellPassedOver(LUN, LPU, line, after.view());
  return true;
}

void stadFurtherBlocks(std::string_view KEY1, int N1, std::string_view KEY2, int N2, int FIRST,
                       std::string_view W1, std::string_view W2, int LUN, int LPU) {
  if (LUN < 1) return;
  const std::string name = blockName(KEY1, KEY2);
  auto tell = [&] {
    stadWarning(LPU, stadLineNumber(), R"(A " again: only the first block, at line" I7 ", is read")",
                {name, FIRST});
  };
  if (beginsWith(W1, KEY1, N1) && beginsWith(W2, KEY2, N2)) tell();
  // The search's comparison, without its UNIT lines and its reports: what
  // those tell is told by the readers' own searches, in their order.
  const char head[1] = {KEY1.empty() ? ' ' : KEY1[0]};
  StadWord w1, w2;
  for (;;) {
    const bool scanned = fiSearchLine(std::string_view(head, 1));
    if (FISTAT() != 0 || FIEOF()) {
      fiSetStopNote("");  // the block's reading is over
      return;
    }
    if (!scanned || FIEOL() || !takeName(w1.span()) || !beginsWith(w1.view(), KEY1, N1)) continue;
    if (FIEOL() || !takeName(w2.span()) || !beginsWith(w2.view(), KEY2, N2)) continue;
    tell();
  }
}

namespace {

// The detail line that names STAAD line LINE.
void nameLine(int LPU, int LINE) { writeFmt(LPU, R"("   At line" I7 " of the STAAD file")", {LINE}); }

}  // namespace

void stadNameLine(int LPU) { nameLine(LPU, stadLineNumber()); }

void stadWarning(int LPU, int LINE, std::string_view LAYOUT, std::initializer_list<FmtArg> ARGS) {
  std::string layout = R"(" *** Warning:  " )";
  layout += LAYOUT;
  writeFmt(LPU, layout, ARGS);
  nameLine(LPU, LINE);
}

bool stadFinite(double V, std::string_view ROUTINE, int LPU, int& IERR) {
  if (std::isfinite(V)) return true;
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A)", {ROUTINE});
  writeFmt(LPU, R"("   A number that is not finite on line: " I7)", {stadLineNumber()});
  IERR -= 1;
  return false;
}

namespace {

// What stands where a number belongs: TOKEN as written, or nothing.
void notANumber(int LPU, std::string_view TOKEN) {
  if (TOKEN.empty()) {
    writeFmt(LPU, R"("   A number is missing")");
  } else {
    writeFmt(LPU, R"("   Not a number: " A)", {TOKEN});
  }
}

}  // namespace

void stadNotANumber(std::string_view ROUTINE, std::string_view TOKEN, int LPU, int& IERR) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A)", {ROUTINE});
  notANumber(LPU, TOKEN);
  stadNameLine(LPU);
  IERR -= 1;
}

bool stadNumberItem(int I, int N, IntView ITYPES, RealView RVALS, TextArray WORDS, double& V,
                    std::string_view ROUTINE, int LPU, int& IERR, std::string_view LONG) {
  if (I >= 1 && I <= N && (ITYPES(I) == kStadInt || ITYPES(I) == kStadReal)) {
    V = RVALS(I);
    return true;
  }
  std::string_view token;
  if (I >= 1 && I <= N) token = LONG.empty() ? trimRight(sv(WORDS(I))) : LONG;
  stadNotANumber(ROUTINE, token, LPU, IERR);
  return false;
}

void Stad_ID_List(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& NIDS, IntView IDS,
                  int LUNMSG, int& IERR) {
  auto illegal = [&](int pos) {
    writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN Stad_ID_List ***")");
    writeFmt(LUNMSG, R"(/ "   Illegal parameter number     : " I10)", {pos});
    IERR = -1;
  };
  auto append = [&](std::int64_t id) {
    if (NIDS >= IDS.size()) {
      writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN Stad_ID_List ***")");
      writeFmt(LUNMSG, R"(/ "   More IDs than the list holds : " I10)", {IDS.size()});
      IERR = -1;
      return false;
    }
    ++NIDS;
    IDS(NIDS) = static_cast<std::int32_t>(id);
    return true;
  };
  auto isNumber = [&](int i) { return ITYPES(i) == kStadInt || ITYPES(i) == kStadReal; };
  // A range ends in a number: a word there (1 TO X, 1 TO ALL) or nothing
  // (1 TO at the end) is no end, never taken as none.  The caller names
  // the line.
  auto noEnd = [&](int i) {
    writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN Stad_ID_List ***")");
    notANumber(LUNMSG, i <= N ? trimRight(sv(WORDS(i))) : std::string_view());
    IERR = -1;
  };

  NIDS = 0;
  for (int i = 1; i <= N; ++i) {
    int id = 0;
    if (!isNumber(i) || !nearestInt(RVALS(i), id)) return illegal(i);
    if (!append(id)) return;
    if (i + 1 > N || ITYPES(i + 1) != kStadWord) continue;
    if (WORDS(i + 1)[0] != 'T') return illegal(i);
    if (i + 2 > N || ITYPES(i + 2) == kStadWord) return noEnd(i + 2);
    int last = 0;
    if (!nearestInt(RVALS(i + 2), last)) return illegal(i + 2);
    // A range that runs downward gives its first ID alone, and says so.
    if (last < id)
      stadWarning(LUNMSG, stadLineNumber(), R"("a range that runs downward gives its first ID only:" I10 " TO" I10)",
                  {id, last});
    for (std::int64_t k = static_cast<std::int64_t>(id) + 1; k <= last; ++k)
      if (!append(k)) return;
    i += 2;
  }
}

void Stad_Units(int N, TextArray WORDS, StadUnits& UNITS, int LUNMSG, int& IERR,
                std::string_view FILE, int LINE) {
  if (N < 1 || !beginsWith(sv(WORDS(1)), "UNIT", 4)) {
    writeFmt(LUNMSG, R"(/ 2X "*** ERROR IN Stad_Units ***")");
    IERR = -1;
    return;
  }
  // Length and force words may stand in either order; numbers (blank
  // texts) are passed over, and any other word is reported, never guessed:
  // with its line, once in a run however many readers decode the line.
  enum class Tell { Unknown, Yes, No } tell = Tell::Unknown;
  for (int i = 2; i <= N; ++i) {
    std::string_view w = sv(WORDS(i));
    if (trimRight(w).empty()) continue;
    if (const char* len = unitName(kLengthHeads, kLengthWords, w)) {
      UNITS(1) = len;
    } else if (const char* force = unitName(kForceHeads, kForceWords, w)) {
      UNITS(2) = force;
    } else {
      if (tell == Tell::Unknown)
        tell = !FILE.empty() || firstReport(FIGETO(5), stadLineNumber(), kUnitReported) ? Tell::Yes : Tell::No;
      if (tell == Tell::No) continue;
      writeFmt(LUNMSG, R"(2X "*** Warning in Stad_Units: unit word not known, units unchanged: " A)",
               {trimRight(w)});
      if (FILE.empty()) {
        stadNameLine(LUNMSG);
      } else {
        writeFmt(LUNMSG, R"("   At line" I7 " of the table file " A)", {LINE, FILE});
      }
    }
  }
}

void STAD_UNITFAC(const StadUnits& UNITS, double& LF, double& FF, double& TF) {
  LF = unitFactor(kLengthFactors, UNITS(1).view());
  FF = unitFactor(kForceFactors, UNITS(2).view());
  TF = 1.0;
}

double STAD_KEYVAL(std::string_view KEY, int N, IntView ITYPES, RealView RVALS, TextArray WORDS) {
  const int L = static_cast<int>(trimRight(KEY).size());
  for (int i = 1; i <= N; ++i) {
    if (ITYPES(i) != kStadWord || !beginsWith(sv(WORDS(i)), KEY, L)) continue;
    if (i == N || ITYPES(i + 1) == kStadWord) return kStadMissing;
    return RVALS(i + 1);
  }
  return kStadMissing;
}

namespace {

// The line of each command of the store emptied last, by command number.
struct CmdLines {
  const std::int32_t* store = nullptr;
  std::vector<int> line;
};

CmdLines& cmdLines() {
  static auto& lines = *new CmdLines;
  return lines;
}

}  // namespace

void stadInputEnd(int LUN, int LPU) {
  const InputEnd& e = inputEnd();
  if (LUN < 1 || e.after == 0 || e.file != plat::connection(LUN)) return;
  stadWarning(LPU, e.after, R"("the input ends at FINISH, line" I7 ": the lines after it are not read")",
              {e.finish});
}

void stadScanReset() {
  theReported() = Reported{};
  inputEnd() = InputEnd{};
  backspaces = 0;
  cmdLines() = CmdLines{};
}

bool stadRoom(IntView IW, std::int64_t NEEDED, std::string_view ROUTINE, int LPU) {
  const std::int64_t had = ARSPAC(IW);
  if (had >= NEEDED) return true;
  writeFmt(LPU, R"(/ 2X "*** ERROR IN " A / "   The work array is too small; words needed:" I12 ", words free:" I12)",
           {ROUTINE, static_cast<long long>(NEEDED), static_cast<long long>(had)});
  writeFmt(LPU, R"("   A larger size argument (millions of words) gives more" /)");
  return false;
}

void stadStoreFull(int LPU) {
  writeFmt(LPU, R"("   The command store fills the work array; a larger size argument (millions of words) gives more")");
}

std::int64_t stadIdCount(int N, IntView ITYPES, RealView RVALS, TextArray WORDS) {
  // The rules of Stad_ID_List, counting instead of storing.
  std::int64_t count = 0;
  for (int i = 1; i <= N; ++i) {
    int id = 0;
    if ((ITYPES(i) != kStadInt && ITYPES(i) != kStadReal) || !nearestInt(RVALS(i), id)) return count;
    ++count;
    if (i + 1 > N || ITYPES(i + 1) != kStadWord || WORDS(i + 1)[0] != 'T') continue;
    int last = 0;
    if (i + 2 > N || ITYPES(i + 2) == kStadWord || !nearestInt(RVALS(i + 2), last)) return count;
    if (last > id) count += static_cast<std::int64_t>(last) - id;
    i += 2;
  }
  return count;
}

void STAD_CMDSIZ(IntView IW, int PROMISED, int& NMP, int& NCMD) {
  const std::int64_t h = (static_cast<std::int64_t>(ARSPAC(IW)) - PROMISED) / 2;
  if (h < 1) {
    NMP = 0;
    NCMD = 0;
    return;
  }
  const std::int64_t c = h > 1000000 ? 100 : (h >= 20000 ? 10 : 2);
  NMP = static_cast<int>(h / (c + 1));
  NCMD = static_cast<int>(c * NMP);
}

void stadCmdClear(IntView MPCMDS, int& NCMDS) {
  NCMDS = 0;
  if (MPCMDS.size() >= 1) MPCMDS(1) = 1;
  cmdLines().store = MPCMDS.data();
  cmdLines().line.clear();
}

namespace {

// The last element of each command store, and of its pointers, that a
// command ever took (a store not in the table: nothing known of it).
struct CmdExtent {
  const double* cmds = nullptr;
  std::int64_t most = 0, mostPointer = 0;
};
CmdExtent cmdExtents[4];

void noteCmdExtent(const double* cmds, std::int64_t most, std::int64_t mostPointer) {
  for (CmdExtent& e : cmdExtents) {
    if (e.cmds != cmds) continue;
    e.most = std::max(e.most, most);
    e.mostPointer = std::max(e.mostPointer, mostPointer);
    return;
  }
  for (CmdExtent& e : cmdExtents) {
    if (e.cmds != nullptr) continue;
    e = {cmds, most, mostPointer};
    return;
  }
}

}  // namespace

void stadCmdUnwritten(IntView IW, IntView MPCMDS, RealView CMDS) {
  for (CmdExtent& e : cmdExtents) {
    if (e.cmds != CMDS.data()) continue;
    const double* rw = reinterpret_cast<const double*>(IW.data());
    const std::int64_t p = CMDS.data() - rw + 1;  // CMDS(1) is RW(p)
    const std::int64_t q = MPCMDS.data() - IW.data() + 1;  // MPCMDS(1) is IW(q)
    if (p >= 1 && e.most < CMDS.size()) workArrayUnwritten(IW, 2 * (p + e.most) - 1, 2 * (p + CMDS.size() - 1));
    if (q >= 1 && e.mostPointer < MPCMDS.size())
      workArrayUnwritten(IW, q + e.mostPointer, q + MPCMDS.size() - 1);
    e = {};
    return;
  }
}

std::int64_t stadCmdAdd(IntView MPCMDS, RealView CMDS, int& NCMDS, std::int64_t NW) {
  if (NW < 1 || NCMDS + 2 > MPCMDS.size()) return 0;
  const std::int64_t first = MPCMDS(NCMDS + 1);
  if (first - 1 + NW > CMDS.size()) return 0;
  noteCmdExtent(CMDS.data(), first - 1 + NW, NCMDS + 2);
  MPCMDS(NCMDS + 2) = static_cast<std::int32_t>(first + NW);
  ++NCMDS;
  CmdLines& lines = cmdLines();
  if (lines.store == MPCMDS.data()) {
    lines.line.resize(static_cast<std::size_t>(NCMDS));
    lines.line.back() = stadLineNumber();
  }
  return first;
}

int stadCmdLine(IntView MPCMDS, int M) {
  const CmdLines& lines = cmdLines();
  if (lines.store != MPCMDS.data() || M < 1 || M > std::ssize(lines.line)) return 0;
  return lines.line[static_cast<std::size_t>(M - 1)];
}

void stadCmdNameLine(int LPU, IntView MPCMDS, int M) {
  const int line = stadCmdLine(MPCMDS, M);
  if (line >= 1) nameLine(LPU, line);
}

}  // namespace kelvorn
