// Load cases: the counting pass, the load arrays, the decoding loop with its
// modes and headers, SELFWEIGHT, REPEAT LOAD, floor-load lines, and the
// summaries.
//
// The decoding loop reads one ";" record at a time, as a line of its own
// (the counting pass counts the same way).  A line whose first item is a
// word is a command: it ends the joint, member, element and
// repeat modes (the floor mode ends at any word that is no floor-load
// word), and is tested against the headers.  A line that begins with a
// number goes by the mode that is on.  Lines that load nothing never pass
// silently: each run of data lines without a command above them, or of load
// lines while no case is open (before the first case, or under a LOADING
// line without an integer case number), gets one warning naming its first
// line; the item routines warn of a line that loads nothing, a floor-load
// line that applies no load is warned here, and so is what the converted
// file cannot say as written: a SELFWEIGHT line of an element list.  A
// joint, member or element load line led by a group name loads nothing: it
// is warned, and the block goes on (its mode stays).  Every other command
// is warned as not implemented, naming its line.
// FINISH ends the input, and so the load block, without a word.  A value,
// range, factor or case number that does not read as a number, or that is
// missing, fails the line, naming it (stadNumberItem).
#include "staad/load.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "staad/floorload.h"
#include "support/idindex.h"
#include "staad/loaditem.h"
#include "staad/loco.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/loadrows.h"
#include "store/model.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kTitleLen = 72;
// Free words kept back for the readers and the writer after the loads.
constexpr std::int64_t kLoadReserve = 100000;
// Gravity, in single precision as the program has always taken it.
constexpr double kGravity = static_cast<double>(9.81F);


// The piece of a case title that a number item gives: its nearest integer
// without blanks, "*" when negative, nothing above 999,999.
std::string numberPiece(double v) {
  int iv = 0;
  if (!nearestInt(v, iv)) return v < 0 ? "*" : "";
  if (iv < 0) return "*";
  if (iv > 999999) return "";
  std::string s;
  formatRecord(s, "I6", std::initializer_list<FmtArg>{iv});
  return std::string(s.substr(s.find_first_not_of(' ')));
}

// The text up to its last non-blank character, at least one character.
std::string_view shown(std::string_view text) {
  std::string_view t = trimRight(text);
  return t.empty() ? std::string_view(" ") : t;
}

enum class Mode { None, Joint, Member, Element, Repeat };

// The load arrays of every case, and their words per case.
struct LoadBlocks {
  RealView CONLOA, DISLOA, SURLOA, VOLMLO;
  IntView MLOTYP;
  int NNP, NEL;
};

// One pair of a REPEAT LOAD line: the loads of case CR times F are added to
// those of case CC (elements CR loads take its shell kind).  Every word is
// checked before any is written, so a load that is not finite leaves CC as
// it was.
bool repeatPair(const LoadBlocks& b, int CR, int CC, double F, int LPU, int& IERR) {
  struct Slice {
    RealView a;
    int m, cnt;
    int first = 1, last = 0;  // the rows read and written
  };
  Slice parts[] = {{b.CONLOA, 6, b.NNP}, {b.DISLOA, 6, b.NEL}, {b.SURLOA, 6, b.NEL}, {b.VOLMLO, 3, 1}};
  const std::int64_t cr = CR - 1, cc = CC - 1;
  // A row that holds +0.0 in both cases keeps it (+0.0 + F * 0 is +0.0 for
  // any finite F): only the rows either case may have written are read, the
  // rest of the slices are never touched.
  const bool rowsOnly = std::isfinite(F);
  for (Slice& p : parts) {
    p.first = 1;
    p.last = p.cnt;
    if (!rowsOnly) continue;
    const auto r = loadRows(p.a, p.cnt, CR), c = loadRows(p.a, p.cnt, CC);
    if (r.first > r.second || c.first > c.second) {
      std::tie(p.first, p.last) = r.first > r.second ? c : r;
    } else {
      p.first = std::min(r.first, c.first);
      p.last = std::max(r.second, c.second);
    }
  }
  // The rows FIRST..LAST of the slices of CR and CC.
  auto slices = [&](const Slice& p) {
    const std::int64_t words = static_cast<std::int64_t>(p.m) * p.cnt;
    const std::int64_t skip = static_cast<std::int64_t>(p.m) * (p.first - 1);
    const std::int64_t rows = static_cast<std::int64_t>(p.m) * (p.last - p.first + 1);
    return std::pair{p.a.from(words * cr + skip + 1, rows), p.a.from(words * cc + skip + 1, rows)};
  };
  for (const Slice& p : parts) {
    // One test over the whole slice (the message names no word): a loop
    // without a branch per word.
    const auto [from, to] = slices(p);
    bool finite = true;
    for (std::int64_t q = 1; q <= from.size(); ++q) {
      finite &= std::isfinite(F * from(q) + to(q));
    }
    if (!finite) return stadFinite(std::numeric_limits<double>::quiet_NaN(), "Stad_Load", LPU, IERR);
  }
  for (const Slice& p : parts) {
    const auto [from, to] = slices(p);
    const int n = p.last - p.first + 1;
    RAXPY(to, from, to, p.m, n, F);
    if (to.size() > 0) {
      loadRowWritten(&to(1));
      loadRowWritten(&to(to.size()));
    }
  }
  const int NEL = b.NEL;
  // Only a row that holds something gives its shell kind.
  const auto [firstRow, lastRow] = loadRows(b.SURLOA, NEL, CR);
  for (int i = firstRow; i <= lastRow; ++i) {
    const std::int64_t row = 6 * static_cast<std::int64_t>(NEL) * cr + 6 * static_cast<std::int64_t>(i - 1);
    bool loaded = false;
    for (int q = 1; q <= 6; ++q) loaded = loaded || b.SURLOA(row + q) != 0.0;
    if (loaded) b.MLOTYP(NEL * cc + i) = b.MLOTYP(NEL * cr + i);
  }
  return true;
}

// Runs of lines that load nothing.
enum class Run { None, NoCommand, NoCase };

// What one line leaves the decoding loop to do.
enum class Step { Next, End, Fail };

// The model arrays the item lines need, and the load arrays of every case.
struct LoadViews {
  IntView MNPEX, MELEX, MPMNPC, MNPC, MELECC, MELLOC;
  RealView TCOORD, ECC, ZLOC;
  IntView MEXLOA, ICLOTY, MLOTYP;
  RealView CONLOA, DISLOA, SURLOA, VOLMLO;
};

// The views, each as long as its rule gives; a failure lowers M's counter.
LoadViews loadViews(const Model& M) {
  LoadViews v;
  v.MNPEX = M.ints(arr::MNPEX);
  v.TCOORD = M.reals(arr::TCOORD);
  v.MELEX = M.ints(arr::MELEX);
  v.MPMNPC = M.ints(arr::MPMNPC);
  v.MNPC = M.ints(arr::MNPC);
  v.MELECC = M.ints(arr::MELECC);
  v.MELLOC = M.ints(arr::MELLOC);
  v.ECC = M.reals(arr::ECC);
  v.ZLOC = M.reals(arr::ZLOC);
  (void)M.ints(arr::MELTYP);  // fetched as the program always has; not used
  v.MEXLOA = M.ints(arr::MEXLOA);
  v.ICLOTY = M.ints(arr::ICLOTY);
  v.MLOTYP = M.ints(arr::MLOTYP);
  v.CONLOA = M.reals(arr::CONLOA);
  v.DISLOA = M.reals(arr::DISLOA);
  v.SURLOA = M.reals(arr::SURLOA);
  v.VOLMLO = M.reals(arr::VOLMLO);
  return v;
}

// The load reader: the counting pass, the load arrays, the decoding pass
// and the summaries.  Every step returns false after a failure whose
// detail it has written; the entry point then adds the routine's header.
class LoadReader {
 public:
  LoadReader(IntView iw, int lrustd, int lto, int lpu)
      : IW(iw), LRUSTD(lrustd), LTO(lto), LPU(lpu), model(iw, lpu, ierr), tok(kTokens) {}
  LoadReader(const LoadReader&) = delete;
  LoadReader& operator=(const LoadReader&) = delete;

  bool read(bool DECODE);
  // The routine's "*** ERROR IN" header (unless a check of its own wrote
  // it with its detail already), and IERR lowered by 1.
  void routineError(int& IERR) const {
    if (!headed) writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Load" /)");
    IERR -= 1;
  }

 private:
  bool passStart(int& n1);
  bool countCases(int& count);
  bool bookArrays();
  bool decode();
  bool summaries();
  Step handle();
  Step command(std::string_view w1, std::string_view w2);
  Step groupLine();
  void ignore(Run kind);
  bool openCase();
  bool selfWeight();
  bool floorLine();
  bool repeatLine();
  bool itemLine();
  int itemKind() const;
  // Item K of the current line as a number into X, else this routine's
  // error naming what stands there.
  bool number(int K, double& X) {
    const std::string_view whole = records != nullptr && K <= n ? records->longItem(K) : "";
    return own(stadNumberItem(K, n, ITYPES, RVALS, WORDS, X, "Stad_Load", LPU, ierr, whole));
  }

  // The STAAD file itself failed (not its text).
  bool steppedBackFailed() const {
    writeFmt(LPU, R"(/ "   The STAAD file could not be stepped back from line" I7)", {stadLineNumber()});
    return false;
  }
  // A check of this routine's own: when it fails, it has written the header.
  bool own(bool ok) {
    headed = headed || !ok;
    return ok;
  }
  // Both the terminal (when there is one) and the log.
  void toBoth(std::string_view layout, std::initializer_list<FmtArg> args) const {
    if (LTO >= 1) writeFmt(LTO, layout, args);
    writeFmt(LPU, layout, args);
  }
  // A warning to both that names the current line below it.
  void toBothAtLine(std::string_view layout, std::initializer_list<FmtArg> args) const {
    if (LTO >= 1) stadWarning(LTO, line, layout, args);
    stadWarning(LPU, line, layout, args);
  }

  IntView IW;
  int LRUSTD, LTO, LPU;
  int ierr = 0;
  bool headed = false;
  Model model;
  StadTokens tok;
  IntView ITYPES = tok.ITYPES();
  RealView RVALS = tok.RVALS();
  TextArray WORDS = tok.WORDS();
  StadUnits UNITS = stadDefaultUnits();
  int NNP = 0, NEL = 0, NLDCS = 0;
  LoadViews v;
  IntView IDS;
  IdIndex joints, elements, caseIndex;
  std::vector<FixedText<kTitleLen>> titles = std::vector<FixedText<kTitleLen>>(kMaxLoadCases);
  std::vector<double> floorSum = std::vector<double>(kMaxLoadCases, 0.0);

  // The decoding state.
  int opened = 0;     // the cases opened so far
  int c = 0;          // the current case, 0 while none is open
  int caseNo = 0;     // its number
  Mode mode = Mode::None;
  Mode lineMode = Mode::None;  // the mode a word line met (it ends the mode)
  bool floor = false;
  bool caseList = false;
  bool combLines = false;  // factor lines of a combination: echoed by Stad_LComb
  Run run = Run::None;
  bool ignoredLine = false;
  std::vector<double> betas;  // the BETA angle of each element, for member loads in its axes
  const StadRecords* records = nullptr;  // the decoding pass's, while it runs
  int n = 0;
  int line = 0;
};

bool LoadReader::read(bool DECODE) {
  if (model.control().size() == 0 || ierr != 0) return false;
  NNP = model.get(ctl::NNP);
  NEL = model.get(ctl::NEL);
  if (ierr != 0) return false;

  // Cases the free words have room for, with a reserve for what follows.
  const std::int64_t C = (static_cast<std::int64_t>(ARSPAC(IW)) - 3 * (static_cast<std::int64_t>(NNP) + NEL) - kLoadReserve) /
                         loadWordsPerCase(NNP, NEL);
  int count = 0;
  if (DECODE && !countCases(count)) return false;
  // Every case of the file up to the limit, or the run fails for room: a
  // case is never dropped for want of words.
  NLDCS = DECODE ? std::min(count, kMaxLoadCases) : 0;
  if (NLDCS > 0 && NLDCS > C) {
    const std::int64_t needed = 3 * (static_cast<std::int64_t>(NNP) + NEL) + kLoadReserve +
                                NLDCS * loadWordsPerCase(NNP, NEL);
    if (!own(stadRoom(IW, needed, "Stad_Load", LPU))) return false;
  }
  if (!bookArrays()) return false;
  if (!DECODE) return true;
  return decode() && summaries();
}

// The file from the top, read on to the first LOADING line and stepped
// back over it, so that the pass reads it as its first record (N1 > 0 when
// there is one).
bool LoadReader::passStart(int& n1) {
  stadPassStart(LRUSTD, LTO, ierr);
  if (ierr != 0) return false;
  n1 = 3;
  STAD_SEARCH("LOADING", n1, "", 0, UNITS, "Forward", LRUSTD, LPU, ierr, LPU);
  if (ierr != 0) return false;
  if (n1 != 0 && stadBackspace(LRUSTD) != 0) return steppedBackFailed();
  return true;
}

// ---- Counting pass ---------------------------------------------------------
bool LoadReader::countCases(int& count) {
  int n1 = 0;
  if (!passStart(n1)) return false;
  if (n1 == 0) return true;
  StadRecords pass(kTokens);
  for (;;) {
    int items = 0;
    pass.next(items, ITYPES, RVALS, WORDS, LRUSTD, LPU, ierr);
    if (ierr != 0) return false;
    if (items < 0) return true;
    if (items >= 2 && ITYPES(1) == kStadWord && begins(sv(WORDS(1)), "LOA") && ITYPES(2) == kStadInt)
      ++count;
  }
}

// ---- The load arrays ------------------------------------------------------
bool LoadReader::bookArrays() {
  model.put(ctl::NLDCS, NLDCS);
  if (ierr != 0) return false;
  for (const ModelArray* a : kLoadArrays) model.book(*a);
  if (ierr != 0) return false;
  for (const ModelArray* a : kLoadArrays) model.zero(*a);
  return ierr == 0;
}

// ---- Decoding pass ---------------------------------------------------------
bool LoadReader::decode() {
  model.book(arr::MSCRA_SKIP, static_cast<std::int64_t>(NNP) + NEL);
  if (ierr != 0) return false;
  v = loadViews(model);
  IDS = model.ints(arr::MSCRA_SKIP);
  if (ierr != 0) return false;
  loadRowsOpen(v.CONLOA, v.DISLOA, v.SURLOA, NNP, NEL, NLDCS);
  joints.reserve(NNP);
  joints.build(v.MNPEX, NNP);
  elements.reserve(NEL);
  elements.build(v.MELEX, NEL);
  caseIndex.reserve(kMaxLoadCases);
  if (!stadBetaAngles(IW, model.RW(), LRUSTD, LTO, LPU, betas, ierr)) return false;

  int n1 = 0;
  if (!passStart(n1)) return false;
  if (n1 == 0) return true;
  // Each ";" record is read as a line of its own.
  StadRecords pass(kTokens);
  records = &pass;
  for (;;) {
    pass.next(n, ITYPES, RVALS, WORDS, LRUSTD, LPU, ierr);
    if (ierr != 0) return false;
    if (n < 0) return true;
    if (n == 0) continue;
    line = stadLineNumber();
    ignoredLine = false;
    const Step step = handle();
    if (!ignoredLine) run = Run::None;
    if (step == Step::Fail) return false;
    if (step == Step::End) return true;
  }
}

void LoadReader::ignore(Run kind) {
  ignoredLine = true;
  if (run == kind) return;
  run = kind;
  if (kind == Run::NoCommand)
    toBoth(R"(" *** Warning:  data lines from line" I7 " on skipped: no load command above them")",
           {line});
  else
    toBoth(R"(" *** Warning:  load lines from line" I7 " on ignored: no load case open")", {line});
}

// One line: the floor mode's lines, then the commands, then the mode's
// data lines.
Step LoadReader::handle() {
  StadWord key1, key2;
  if (ITYPES(1) == kStadWord) {
    key1 = sv(WORDS(1));
    lineMode = mode;
    mode = Mode::None;
    combLines = false;
    if (floor) {
      if (begins(key1.view(), "FLOA") || key1.view().substr(1, 4) == "RANG") {
        if (c == 0) return ignore(Run::NoCase), Step::Next;
        return floorLine() ? Step::Next : Step::Fail;
      }
      floor = false;
    }
  } else if (mode == Mode::None && !floor) {
    if (!combLines) ignore(Run::NoCommand);
    return Step::Next;
  }
  if (n >= 2 && ITYPES(2) == kStadWord) key2 = sv(WORDS(2));
  return command(key1.view(), key2.view());
}

// The headers W1 W2 (both blank on a data line), else the mode's line.
Step LoadReader::command(std::string_view w1, std::string_view w2) {
  auto setMode = [&](Mode m) {
    mode = m;
    floor = false;
    return Step::Next;
  };
  if (begins(w1, "LOA")) {
    if (n >= 2 && ITYPES(2) == kStadInt) return openCase() ? Step::Next : Step::End;
    if (n < 2 || ITYPES(2) != kStadWord) {
      // A case number that is not an integer opens no case, and the
      // loads under it belong to none.
      c = 0;
      toBoth(R"(" *** Warning:  LOADING line" I7 " opens no case: its case number is not an integer")",
             {line});
      return Step::Next;
    }
    combLines = begins(w2, "COM");
    return Step::Next;
  }
  if (begins(w1, "MEM") && begins(w2, "LOA")) return setMode(Mode::Member);
  if (begins(w1, "ELE") && begins(w2, "LOA")) return setMode(Mode::Element);
  if (begins(w1, "JOI") && begins(w2, "LOA")) return setMode(Mode::Joint);
  if (begins(w1, "REP") && begins(w2, "LOA")) return setMode(Mode::Repeat);
  if (begins(w1, "FLO") && begins(w2, "LOA")) {
    setMode(Mode::None);
    floor = true;
    writeFmt(plat::console(), R"(/ / / A)", {"New Floor Load "});
    return Step::Next;
  }
  if (begins(w1, "UNIT")) {
    Stad_Units(n, WORDS, UNITS, LPU, ierr);
    return ierr == 0 ? Step::Next : Step::Fail;
  }
  if (begins(w1, "SELF")) {
    if (c == 0) return ignore(Run::NoCase), Step::Next;
    return selfWeight() ? Step::Next : Step::Fail;
  }

  switch (mode) {
    case Mode::Joint:
    case Mode::Member:
    case Mode::Element:
      if (c == 0) return ignore(Run::NoCase), Step::Next;
      return itemLine() ? Step::Next : Step::Fail;
    case Mode::Repeat:
      if (c == 0) return ignore(Run::NoCase), Step::Next;
      return repeatLine() ? Step::Next : Step::Fail;
    case Mode::None:
      break;
  }
  if (floor) {
    if (c == 0) return ignore(Run::NoCase), Step::Next;
    return floorLine() ? Step::Next : Step::Fail;
  }
  // The end of the input is no load command.
  if (begins(w1, "FIN")) return Step::Next;
  if (w1.starts_with('_') && lineMode != Mode::None && lineMode != Mode::Repeat) return groupLine();
  std::string a(trimRight(w1));
  if (a.empty()) a = "Ghost";
  else if (a.size() < 10) a.resize(10, ' ');
  toBothAtLine(R"(A " Load NOT implemented")", {a});
  return Step::Next;
}

// A load line of the joint, member or element block led by a group name
// (_COLS UNI GX 2): groups are not read in load lines, so it loads nothing;
// it is told, and the block's numbered lines after it are read as before.
Step LoadReader::groupLine() {
  mode = lineMode;
  const std::string_view whole = records != nullptr ? records->longItem(1) : "";
  const std::string name(whole.empty() ? trimRight(sv(WORDS(1))) : whole);
  toBoth(R"(" *** Warning:  load line" I7 " loads nothing: it names the group " A ", and load lines are read by number only")",
         {line, name});
  return Step::Next;
}

// Opens a new case; false when there is no room for it (decoding ends).
bool LoadReader::openCase() {
  int number = 0;
  nearestInt(RVALS(2), number);  // an integer item always fits
  c = ++opened;
  if (c > NLDCS) {
    stadWarning(LPU, line, R"("no room for load case" I10 ": room for" I5 " cases; decoding ends here")",
                {number, NLDCS});
    return false;
  }
  caseNo = number;
  v.MEXLOA(c) = number;
  if (number == 0)
    writeFmt(LPU, R"(" *** Warning:  load case number 0 on line" I7 ": its loads will not be written")",
             {line});
  else if (caseIndex.find(number) != 0)
    writeFmt(LPU, R"(" *** Warning:  load case" I10 " given again on line" I7 ": the loads of this case will not be written")",
             {number, line});
  caseIndex.add(number, c);

  FixedText<kTitleLen> title;
  int pos = 1;
  for (int k = 3; k <= n; ++k) {
    const std::string piece = ITYPES(k) == kStadWord ? std::string(sv(WORDS(k)))
                                                     : numberPiece(RVALS(k));
    const std::string_view text = trimRight(piece);
    const int L = static_cast<int>(text.size());
    if (L > 0 && pos + L < kTitleLen) {
      std::copy(text.begin(), text.end(), title.span().begin() + (pos - 1));
      pos += L + 1;
    }
  }
  if (n >= 3) caseList = true;
  titles[static_cast<std::size_t>(c - 1)] = title.view();
  if (LTO >= 1) writeFmt(LTO, R"("Now Decoding Case:" I5 3X A)", {number, shown(title.view())});
  return true;
}

bool LoadReader::selfWeight() {
  const char d = n >= 2 && ITYPES(2) == kStadWord ? WORDS(2)[0] : ' ';
  const int dir = d == 'X' ? 1 : d == 'Y' ? 2 : d == 'Z' ? 3 : 0;
  if (dir == 0) {
    writeFmt(LPU, R"(/ "   No direction X, Y or Z on the SELFWEIGHT line of load case: " I10)",
             {caseNo});
    stadNameLine(LPU);
    return false;
  }
  double factor = 0.0;
  if (!number(3, factor)) return false;
  double& g = v.VOLMLO(3 * static_cast<std::int64_t>(c - 1) + dir);
  if (!own(stadFinite(g + factor * kGravity, "Stad_Load", LPU, ierr))) return false;
  g += factor * kGravity;
  // A GRAVITY record holds no element list: the weight goes to every element.
  for (int k = 3; k <= n; ++k) {
    if (ITYPES(k) != kStadWord || !begins(sv(WORDS(k)), "LIS")) continue;
    if (k == n || ITYPES(k + 1) != kStadWord || trimRight(sv(WORDS(k + 1))) != "ALL")
      stadWarning(LPU, line, R"("SELFWEIGHT of a list: the self weight is applied to every element")");
    break;
  }
  return true;
}

bool LoadReader::floorLine() {
  // A range the line does not give covers every node in that coordinate.
  constexpr double kAll = std::numeric_limits<double>::infinity();
  double pressure = 0.0;
  double range[3][2] = {{-kAll, kAll}, {-kAll, kAll}, {-kAll, kAll}};
  int dir = 0;
  bool hasLoad = false;
  for (int k = 1; k <= n; ++k) {
    if (ITYPES(k) != kStadWord) continue;
    const std::string_view w = sv(WORDS(k));
    if (begins(w, "FLOA")) {
      if (!number(k + 1, pressure)) return false;
      hasLoad = true;
    } else if (w.substr(1, 3) == "RAN" && (w[0] == 'X' || w[0] == 'Y' || w[0] == 'Z')) {
      const int r = w[0] - 'X';
      if (!number(k + 1, range[r][0]) || !number(k + 2, range[r][1])) return false;
    } else if ((w[0] == 'G' || w[0] == 'P') && w[1] >= 'X' && w[1] <= 'Z') {
      dir = w[1] - 'X' + 1;
    }
  }
  if (!hasLoad) {
    writeFmt(LPU, R"(/ "   No FLOAD on the floor-load line of load case: " I10)", {caseNo});
    stadNameLine(LPU);
    return false;
  }
  if (dir == 0) {
    writeFmt(LPU, R"(/ "   No direction GX, GY, GZ, PX, PY or PZ on the floor-load line of load case: " I10)",
             {caseNo});
    stadNameLine(LPU);
    return false;
  }
  double applied = 0.0;
  Stad_FloorLoad(c, caseNo, NNP, range[0], range[1], range[2], pressure, dir, v.CONLOA, v.TCOORD,
                 applied, UNITS, LPU, ierr);
  if (ierr != 0) return false;
  double& sum = floorSum[static_cast<std::size_t>(c - 1)];
  if (!own(stadFinite(sum + applied, "Stad_Load", LPU, ierr))) return false;
  sum += applied;
  writeFmt(plat::console(), R"(/ A F12.3)", {" Floor Load :", pressure});
  writeFmt(plat::console(), R"(/ A E12.3)", {" Applied    :", applied});
  if (applied == 0.0) toBoth(R"(" *** Warning:  floor-load line" I7 " applies no load")", {line});
  return true;
}

// Every pair whose case is found adds that case, factored, to the current
// one: to its own loads, whatever stands before or after the pair.
bool LoadReader::repeatLine() {
  const LoadBlocks blocks{v.CONLOA, v.DISLOA, v.SURLOA, v.VOLMLO, v.MLOTYP, NNP, NEL};
  for (int j = 1; 2 * j - 1 <= n; ++j) {
    double ref = 0.0, f = 0.0;
    if (!number(2 * j - 1, ref) || !number(2 * j, f)) return false;
    int r0 = 0;
    if (!nearestInt(ref, r0)) {
      writeFmt(LPU, R"(/ "   Number outside the integer range on line" I7 ": " 1PE13.5)", {line, ref});
      return false;
    }
    int r = c >= 2 ? caseIndex.find(r0) : 0;
    if (r >= c) r = 0;  // only cases opened before this one count
    if (r == 0) {
      toBoth(R"(" *** Warning for Repeat load case " I6 / "     Reference loadcase " I6 " is missing or unknown")",
             {caseNo, r0});
      continue;
    }
    if (!own(repeatPair(blocks, r, c, f, LPU, ierr))) return false;
  }
  return true;
}

// The item of the line's load kind word in the current mode, 0 for none.
int LoadReader::itemKind() const {
  for (int i = 1; i <= n; ++i) {
    if (ITYPES(i) != kStadWord) continue;
    const std::string_view w = sv(WORDS(i));
    const std::string_view two = w.substr(0, 2), three = w.substr(0, 3);
    switch (mode) {
      case Mode::Joint:
        if (two == "FX" || two == "FY" || two == "FZ" || two == "MX" || two == "MY" || two == "MZ") return i;
        break;
      case Mode::Element:
        if (two == "PR" || two == "TR") return i;
        break;
      default:
        if (three == "UNI" || three == "UMO" || three == "CON" || three == "CMO" ||
            three == "LIN" || three == "TRA")
          return i;
        break;
    }
  }
  return 0;
}

// An item line of the joint, member or element mode.
bool LoadReader::itemLine() {
  const int k = itemKind();
  if (k == 0) {
    const char* kinds = mode == Mode::Joint     ? "FX, FY, FZ, MX, MY or MZ on the joint-load"
                        : mode == Mode::Element ? "PR or TR on the element-load"
                                                : "UNI, UMO, CON, CMO, LIN or TRA on the member-load";
    writeFmt(LPU, R"(/ "   No load kind " A " line of load case: " I10)", {kinds, caseNo});
    stadNameLine(LPU);
    return false;
  }
  // The list holds what the line expands to, repeats included.
  const std::int64_t need = stadIdCount(k - 1, ITYPES, RVALS, WORDS);
  if (need > IDS.size()) {
    model.release(arr::MSCRA_SKIP);
    if (ierr != 0 || !own(stadRoom(IW, need, "Stad_Load", LPU))) return false;
    model.book(arr::MSCRA_SKIP, need);
    if (ierr != 0) return false;
    IDS = model.ints(arr::MSCRA_SKIP);
  }
  int nids = 0;
  Stad_ID_List(k - 1, ITYPES, RVALS, WORDS, nids, IDS, LPU, ierr);
  if (ierr != 0) stadNameLine(LPU);
  if (ierr != 0 || nids == 0) return false;
  const int m = n - k + 1;
  const LoadLongItems longs{records, k - 1};
  if (mode == Mode::Joint) {
    Stad_NodeLoad(c, caseNo, IDS, nids, v.MNPEX, NNP, m, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k),
                  UNITS, v.CONLOA, LPU, ierr, &joints, longs);
  } else if (mode == Mode::Element) {
    Stad_ElemLoad(c, caseNo, IDS, nids, v.MELEX, NEL, m, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k),
                  UNITS, v.MNPC, v.MPMNPC, v.TCOORD, v.MELECC, v.ECC, v.MELLOC, v.ZLOC, v.SURLOA,
                  v.MLOTYP, LPU, ierr, &elements, longs);
  } else {
    Stad_MembLoad(c, caseNo, IDS, nids, v.MELEX, NEL, m, tok.ITYPES(k), tok.RVALS(k), tok.WORDS(k),
                  UNITS, v.MNPC, v.MPMNPC, v.TCOORD, v.MELECC, v.ECC, v.MELLOC, v.ZLOC, v.DISLOA,
                  NNP, v.CONLOA, LPU, ierr, &elements, longs,
                  RealView(betas.data(), std::ssize(betas)));
  }
  return ierr == 0;
}

// ---- Summaries -------------------------------------------------------------
bool LoadReader::summaries() {
  toBoth(R"(/ "     " I5 " Load_Case(s) Decoded    " /)", {NLDCS});
  std::vector<std::int32_t> rankBuf(static_cast<std::size_t>(std::max(NLDCS, 1)), 0);
  const IntView rank(rankBuf.data(), std::ssize(rankBuf));
  kthPositions(v.MEXLOA, NLDCS, rank);
  if (caseList) {
    for (int k = 1; k <= NLDCS; ++k) {
      const int cc = rank(k);
      if (cc == 0) continue;
      const FixedText<kTitleLen>& title = titles[static_cast<std::size_t>(cc - 1)];
      toBoth(R"("Case:" I5 3X A)", {v.MEXLOA(cc), shown(title.view())});
      const FixedText<kTitleWords> padded(title.view());
      CH2INT(padded, v.ICLOTY.from(kTitleWords * static_cast<std::int64_t>(cc - 1) + 1, kTitleWords),
             kTitleWords, 1, LPU, ierr);
      if (ierr != 0) return false;
    }
    if (LTO >= 1) writeFmt(LTO, "/ /");
  }
  writeFmt(LPU, R"(/ / " Floor Load Summary ")");
  for (int k = 1; k <= NLDCS; ++k) {
    const int cc = rank(k);
    if (cc == 0) continue;
    writeFmt(LPU, R"("Case:" I5 3X 1P E12.3)", {v.MEXLOA(cc), floorSum[static_cast<std::size_t>(cc - 1)]});
  }
  model.release(arr::MSCRA_SKIP);
  return ierr == 0;
}

}  // namespace

void Stad_Load(IntView IW, RealView RW, bool DECODE, int LRUSTD, int LTO, int LPU, int& IERR) {
  // The model's reals are reached through the store's door, as its ints.
  (void)RW;
  if (LRUSTD < 1) return;
  LoadReader reader(IW, LRUSTD, LTO, LPU);
  if (!reader.read(DECODE)) reader.routineError(IERR);
}

}  // namespace kelvorn
