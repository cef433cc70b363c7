// Member and element incidences.  A block is read line by line into the
// command store and executed batch by batch: a batch runs from the block
// start or a REPEAT ALL to the next REPEAT ALL or the block end, so a REPEAT
// ALL replays exactly what was stored since the previous one.  Elements are
// built into scratch areas sized for the element limit, so building
// allocates nothing; the model arrays are booked once both blocks are known.
#include "staad/elem.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "staad/generate.h"
#include "staad/prop.h"
#include "staad/group.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// Scratch areas of MSCRA, in this order: element IDs, connectivity pointers
// (one word more than the limit), element nodes (4 per element), type codes.
constexpr int kAreaIds = 1;
constexpr int kAreaPtr = kAreaIds + kElemLimit;
constexpr int kAreaNodes = kAreaPtr + kElemLimit + 1;
constexpr int kAreaTypes = kAreaNodes + 4 * kElemLimit;
constexpr int kScratchWords = kAreaTypes + kElemLimit - 1;  // 350,001

// Token arrays of one logical line and the records it may hold.
constexpr int kTokens = 10000;
constexpr int kRecords = 100;

constexpr int kTypeBeam = 15;
constexpr int kTypeQuad = 24;
constexpr int kTypeTri = 25;


// A word of a stored command; every word holds an integer.
int word(RealView cmd, int k) { return static_cast<int>(cmd(k)); }

void writeRoutineError(int lpu, std::string_view name) {
  writeFmt(lpu, R"(/ 2X "*** ERROR IN " A " ***")", {name});
}

// True when the IDs ID, ID+INC, ... up to LAST, as a builder makes them,
// take the value 0.
bool rangeHoldsZero(int id, int last, int inc) {
  if (id == 0) return true;
  if (inc == 0) return false;
  const std::int64_t count = (static_cast<std::int64_t>(last) - id) / inc;
  const std::int64_t step = -static_cast<std::int64_t>(id);
  return step % inc == 0 && step / inc >= 1 && step / inc <= count;
}

void writeOutOfRange(int lpu, std::int64_t v) {
  writeFmt(lpu, R"("   Number outside the integer range: " I20)", {static_cast<long long>(v)});
}

// The three builders differ only in their name, type code and node count.
struct Builder {
  std::string_view name;
  int type;
  int nodeCount;
};
constexpr Builder kMember = {"Stad_Elem02", kTypeBeam, 2};
constexpr Builder kTri = {"Stad_Elem04", kTypeTri, 3};
constexpr Builder kQuad = {"Stad_Elem05", kTypeQuad, 4};

// Builds element ID with nodes N[0..] and its generation.  The builder
// messages say MEMBER INCIDENCES for plates too, as users of the converter
// know them.
void build(const Builder& b, int& NEL, int ID, const std::array<int, 4>& N, int NNP, int LASTID,
           int IDINC, int NDINC, IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES,
           IntView ITYP, int MXEL, int LPU, int& IERR, ElemLookup* L) {
  auto routineError = [&](std::string_view detail, std::initializer_list<FmtArg> values) {
    writeRoutineError(LPU, b.name);
    writeFmt(LPU, R"(/ / "   Error during read of MEMBER INCIDENCES input: ")");
    writeFmt(LPU, detail, values);
    IERR = -1;
  };
  // Elements 1..nBuilt are the ones built before.
  auto built = [&](int id, int nBuilt) {
    return L != nullptr ? L->elements.find(id) != 0 : LOCINT(id, IDS, nBuilt) != 0;
  };
  auto nodePos = [&](std::int64_t n) {
    if (!fitsInt(n)) return 0;
    return L != nullptr ? L->nodes.find(static_cast<int>(n)) : LOCINT(static_cast<int>(n), MNPEX, NNP);
  };
  // Stores element NEL, the I-th of the generation.
  auto store = [&](int id, std::int64_t i) {
    if (id == 0) {  // the writer would find a slot without an element
      routineError(R"("   Elem number 0 generated (a REPEAT?); IDs must not be 0")", {});
      return false;
    }
    std::array<std::int64_t, 4> ext{};
    std::array<int, 4> pos{};
    bool found = true;
    for (int k = 0; k < b.nodeCount; ++k) {
      ext[static_cast<std::size_t>(k)] = N[static_cast<std::size_t>(k)] + i * NDINC;
      pos[static_cast<std::size_t>(k)] = nodePos(ext[static_cast<std::size_t>(k)]);
      if (pos[static_cast<std::size_t>(k)] == 0) found = false;
    }
    if (!found) {
      routineError(R"("   Nonexistng nodes for elem number: " I10 / "   Nodes 1  2 : " 2I10)",
           {id, static_cast<long long>(ext[0]), static_cast<long long>(ext[1])});
      return false;
    }
    ITYP(NEL) = b.type;
    IDS(NEL) = id;
    const int p = IPTR(NEL);
    for (int k = 0; k < b.nodeCount; ++k) NODES(p + k) = pos[static_cast<std::size_t>(k)];
    IPTR(NEL + 1) = p + b.nodeCount;
    if (L != nullptr) L->elements.add(id, NEL);
    return true;
  };
  auto overLimit = [&] {
    routineError(R"("   Elements Exceeds Maximum of  : " I10)", {MXEL});
  };

  // The generation count divides by the increment.
  if (IDINC == 0) {
    routineError(R"("   Id increment 0 for elem number: " I10)", {ID});
    return;
  }
  if (built(ID, NEL)) {
    routineError(R"("   Doubly defined elem number: " I10)", {ID});
    return;
  }
  if (++NEL > MXEL) return overLimit();
  if (!store(ID, 0)) return;

  const std::int64_t count = (static_cast<std::int64_t>(LASTID) - ID) / IDINC;
  for (std::int64_t i = 1; i <= count; ++i) {
    if (++NEL > MXEL) return overLimit();
    // Between ID and LASTID, so within the integer range.
    const int id = static_cast<int>(ID + i * IDINC);
    if (built(id, NEL - 1)) {
      routineError(R"("   Doubly defined elem number: " I10)", {id});
      return;
    }
    if (!store(id, i)) return;
  }
}

}  // namespace

void Stad_Elem02(int& NEL, int ID, int N1, int N2, int NNP, int LASTID, int IDINC, int NDINC,
                 IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP, int MXEL,
                 int LPU, int& IERR, ElemLookup* LOOKUP) {
  build(kMember, NEL, ID, {N1, N2, 0, 0}, NNP, LASTID, IDINC, NDINC, MNPEX, IDS, IPTR, NODES, ITYP,
        MXEL, LPU, IERR, LOOKUP);
}

void Stad_Elem04(int& NEL, int ID, int N1, int N2, int N3, int NNP, int LASTID, int IDINC,
                 int NDINC, IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP,
                 int MXEL, int LPU, int& IERR, ElemLookup* LOOKUP) {
  build(kTri, NEL, ID, {N1, N2, N3, 0}, NNP, LASTID, IDINC, NDINC, MNPEX, IDS, IPTR, NODES, ITYP,
        MXEL, LPU, IERR, LOOKUP);
}

void Stad_Elem05(int& NEL, int ID, int N1, int N2, int N3, int N4, int NNP, int LASTID, int IDINC,
                 int NDINC, IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP,
                 int MXEL, int LPU, int& IERR, ElemLookup* LOOKUP) {
  build(kQuad, NEL, ID, {N1, N2, N3, N4}, NNP, LASTID, IDINC, NDINC, MNPEX, IDS, IPTR, NODES, ITYP,
        MXEL, LPU, IERR, LOOKUP);
}

void Stad_Elem03(int& NEL, IntView IDS, IntView MNPEX, int NNP, IntView IPTR, IntView NODES,
                 IntView ITYP, int MXEL, RealView CMD, int LCMD, int IDOFF, int NDOFF, int IDREP,
                 int NDREP, int KIND, int LPU, int& IERR, ElemLookup* LOOKUP) {
  auto routineError = [&] {
    writeRoutineError(LPU, "Stad_Elem03");
    IERR = -1;
  };
  // A command the incidence lines never store.
  auto unknown = [&] {
    routineError();
    writeFmt(LPU, R"("   Incidence command of no known form")");
  };
  // Only incidence commands build; a REPEAT would replay a REPEAT here.
  if (LCMD < 2 || word(CMD, 1) != kStadCmdData) {
    routineError();
    writeFmt(LPU, R"("   REPEAT Must Follow an Incidence Record")");
    return;
  }

  // The command's IDs and nodes with the offsets of the REPEAT ALL pass and
  // of the REPEAT; the words after the nodes are last id, id inc, node inc.
  const std::int64_t idAdd = static_cast<std::int64_t>(IDOFF) + IDREP;
  const std::int64_t ndAdd = static_cast<std::int64_t>(NDOFF) + NDREP;
  int first = 2;  // position of the id
  int nodes = 2;
  if (KIND == kElemPlates) {
    const int type = word(CMD, 2);
    if (type != 3 && type != 4) return unknown();
    first = 3;
    nodes = type;
  } else if (KIND != kElemMembers) {
    return unknown();
  }
  if (LCMD != first + nodes + 3) return unknown();

  std::array<int, 4> v{};  // id, last id, then the nodes
  auto shifted = [&](int k, std::int64_t add, int& out) {
    const std::int64_t s = word(CMD, k) + add;
    if (!fitsInt(s)) {
      routineError();
      writeOutOfRange(LPU, s);
      return false;
    }
    out = static_cast<int>(s);
    return true;
  };
  int id = 0, last = 0;
  if (!shifted(first, idAdd, id) || !shifted(first + nodes + 1, idAdd, last)) return;
  for (int k = 0; k < nodes; ++k) {
    if (!shifted(first + 1 + k, ndAdd, v[static_cast<std::size_t>(k)])) return;
  }
  const int inc = word(CMD, first + nodes + 2);
  const int ninc = word(CMD, first + nodes + 3);

  int ierr = 0;
  if (KIND == kElemMembers) {
    Stad_Elem02(NEL, id, v[0], v[1], NNP, last, inc, ninc, MNPEX, IDS, IPTR, NODES, ITYP, MXEL, LPU,
                ierr, LOOKUP);
  } else if (nodes == 3) {
    Stad_Elem04(NEL, id, v[0], v[1], v[2], NNP, last, inc, ninc, MNPEX, IDS, IPTR, NODES, ITYP,
                MXEL, LPU, ierr, LOOKUP);
  } else {
    Stad_Elem05(NEL, id, v[0], v[1], v[2], v[3], NNP, last, inc, ninc, MNPEX, IDS, IPTR, NODES,
                ITYP, MXEL, LPU, ierr, LOOKUP);
  }
  if (ierr != 0) routineError();
}

void Stad_Elem01(int& NEL, IntView IDS, IntView MNPEX, int NNP, IntView IPTR, IntView NODES,
                 IntView ITYP, int MXEL, int NCMD, IntView MPCMDS, RealView CMDS, int KIND, int LPU,
                 int& IERR, ElemLookup* LOOKUP) {
  auto routineError = [&] {
    writeRoutineError(LPU, "Stad_Elem01");
    IERR = -1;
  };
  auto command = [&](int m) { return CMDS.from(MPCMDS(m)); };
  auto length = [&](int m) { return MPCMDS(m + 1) - MPCMDS(m); };
  // Offsets that do not fit the integer range are refused before use.
  auto product = [&](std::int64_t k, int inc, int& out) {
    const std::int64_t p = k * inc;
    if (!fitsInt(p)) {
      routineError();
      writeOutOfRange(LPU, p);
      return false;
    }
    out = static_cast<int>(p);
    return true;
  };
  auto run = [&](int m, int idoff, int ndoff, int idrep, int ndrep) {
    int ierr = 0;
    Stad_Elem03(NEL, IDS, MNPEX, NNP, IPTR, NODES, ITYP, MXEL, command(m), length(m), idoff, ndoff,
                idrep, ndrep, KIND, LPU, ierr, LOOKUP);
    if (ierr != 0) routineError();
    return ierr == 0;
  };

  // IDs and nodes are shifted by k times the REPEAT ALL increments in pass
  // k, and by r times the REPEAT increments in its r-th replay.
  // A refusal names the line of the command that made the element: in a
  // REPEAT ALL pass the REPEAT ALL (the batch's last command), else M.
  struct Reader {
    decltype(product)& times;
    decltype(run)& build;
    decltype(routineError)& failed;
    IntView MPCMDS;
    RealView CMDS;
    int LPU;
    int ncmd;  // the batch's commands
    int idoff = 0, ndoff = 0;
    int last = 0;      // the command run last
    bool all = false;  // a REPEAT ALL pass is running
    bool named(bool ok, int m) {
      if (!ok) stadCmdNameLine(LPU, MPCMDS, all ? ncmd : m);
      return ok;
    }
    bool data(int m) {
      last = m;
      return named(build(m, idoff, ndoff, 0, 0), m);
    }
    bool pass(int p, std::int64_t k) {
      all = true;
      return named(times(p, word(CMDS.from(k), 3), idoff) && times(p, word(CMDS.from(k), 4), ndoff), ncmd);
    }
    bool repeat(int m, int r, std::int64_t k) {
      last = m + 1;  // the REPEAT itself
      int idrep = 0, ndrep = 0;
      const RealView cmd = CMDS.from(k);
      return named(times(r, word(cmd, 3), idrep) && times(r, word(cmd, 4), ndrep) &&
                       build(m, idoff, ndoff, idrep, ndrep),
                   m + 1);
    }
    // A REPEAT first in its batch (a REPEAT ALL always ends its batch): the
    // command after the last one run.
    void misplaced() {
      failed();
      writeFmt(LPU, R"("   REPEAT Must Follow an Incidence Record")");
      named(false, last + 1);
    }
  } reader{product, run, routineError, MPCMDS, CMDS, LPU, NCMD};
  stadGenerate(NCMD, MPCMDS, CMDS, reader);
}

namespace {

void packError(int LPU, int& IERR) {
  writeRoutineError(LPU, "Stad_ElmPack01");
  IERR = -1;
}

// Stores the words of one command behind the NCMD stored; false, with the
// line named, when the store is full.
bool packStore(std::initializer_list<int> words, int& NCMD, int MXCMD, IntView MPCMDS, RealView CMDS,
               int LPU, int& IERR) {
  if (NCMD + 1 > MXCMD) {
    packError(LPU, IERR);
    writeFmt(LPU, R"("   More commands than the store holds: " I10)", {MXCMD});
    stadNameLine(LPU);
    stadStoreFull(LPU);
    return false;
  }
  const std::int64_t at = stadCmdAdd(MPCMDS, CMDS, NCMD, static_cast<std::int64_t>(words.size()));
  if (at == 0) {
    packError(LPU, IERR);
    writeFmt(LPU, R"("   More command words than the store holds: " I10)",
             {static_cast<long long>(CMDS.size())});
    stadNameLine(LPU);
    stadStoreFull(LPU);
    return false;
  }
  std::int64_t k = at;
  for (int w : words) CMDS(k++) = w;
  return true;
}

}  // namespace

void Stad_ElmPack01(int& NCMD, int MXCMD, std::string_view WORD1, std::string_view WORD2,
                    IntView ITYPES, TextArray WORDS, RealView RVALS, int NREC, IntView RECSTART,
                    IntView MPCMDS, RealView CMDS, int& IREPAL, int KIND, int LPU, int& IERR) {
  IREPAL = 0;
  auto routineError = [&] { packError(LPU, IERR); };
  // A record that cannot be taken: what is wrong, and the line.
  auto refuse = [&](std::string_view detail) {
    routineError();
    writeFmt(LPU, R"(A)", {detail});
    stadNameLine(LPU);
  };
  auto store = [&](std::initializer_list<int> words) {
    return packStore(words, NCMD, MXCMD, MPCMDS, CMDS, LPU, IERR);
  };

  for (int r = 1; r <= NREC; ++r) {
    const int start = RECSTART(r);
    int n = RECSTART(r + 1) - start;
    auto isWord = [&](int j) { return ITYPES(start + j - 1) == kStadWord; };
    auto text = [&](int j) { return std::string_view(WORDS(start + j - 1).data(), kStadWordLen); };
    if (n >= 1 && isWord(n) && text(n)[0] == ';') --n;

    // Item J as an integer, nearest or truncated; a word is 0.
    bool ok = true;
    auto item = [&](int j, bool truncated = false) {
      int v = 0;
      if (!ok || isWord(j)) return 0;
      const double x = RVALS(start + j - 1);
      if (!(truncated ? truncInt(x, v) : nearestInt(x, v))) {
        routineError();
        writeFmt(LPU, R"("   Number outside the integer range: " 1PE13.5)", {x});
        stadNameLine(LPU);
        ok = false;
      }
      return v;
    };
    auto countOk = [&](int count) {
      if (count >= 1) return true;
      routineError();
      writeFmt(LPU, R"("   REPEAT count below 1: " I10)", {count});
      stadNameLine(LPU);
      return false;
    };

    // An element ID of 0, given or in a range, is refused with its line.
    auto nonZero = [&](int id, int last, int idinc) {
      if (!rangeHoldsZero(id, last, idinc)) return true;
      routineError();
      writeFmt(LPU, R"("   Elem number 0 (given or in a range) on line: " I10)", {stadLineNumber()});
      return false;
    };

    if (WORD1[0] == 'R') {  // every record of a REPEAT line is a REPEAT
      if (WORD2[0] == 'A') {
        if (n < 5) return refuse("   Too few items for a REPEAT ALL record (count, two increments)");
        // REPEAT ALL truncates its increments.
        const int count = item(3), idinc = item(4, true), ndinc = item(5, true);
        if (!ok || !countOk(count)) return;
        if (!store({kStadCmdRepeatAll, count, idinc, ndinc})) return;
        IREPAL = 1;
        return;
      }
      if (n < 4) return refuse("   Too few items for a REPEAT record (count, two increments)");
      const int count = item(2), idinc = item(3), ndinc = item(4);
      if (!ok || !countOk(count)) return;
      if (!store({kStadCmdRepeat, count, idinc, ndinc})) return;
      continue;
    }

    if (KIND == kElemMembers) {
      if (n < 3) return refuse("   Too few items for a member record (ID, two nodes)");
      const int id = item(1), n1 = item(2), n2 = item(3);
      const int last = n >= 4 ? item(4) : id;
      const int idinc = n >= 5 ? item(5) : 1;
      const int ndinc = n >= 6 ? item(6) : 1;
      if (!ok || !nonZero(id, last, idinc) || !store({kStadCmdData, id, n1, n2, last, idinc, ndinc}))
        return;
      continue;
    }

    // Plates: the node count and the place of TO follow from the item count
    // and the item kinds.
    if (n < 4) return refuse("   Too few items for an element record (ID, three nodes)");
    auto isTo = [&](int j) { return isWord(j) && text(j).substr(0, 2) == "TO"; };
    int nodes = 0;
    int to = 0;  // position of TO, 0 without
    if (n == 4) {
      nodes = 3;
    } else if (n == 5 && !isWord(5)) {
      nodes = 4;
    } else if (isTo(5)) {
      nodes = 3;
      to = 5;
    } else if (n >= 6 && !isWord(5) && isTo(6)) {
      nodes = 4;
      to = 6;
    } else {
      return refuse("   Element record not of the form: ID, 3 or 4 nodes, then TO and the range");
    }
    const int id = item(1);
    std::array<int, 4> nd{};
    for (int k = 0; k < nodes; ++k) nd[static_cast<std::size_t>(k)] = item(2 + k);
    const int last = to > 0 && n >= to + 1 ? item(to + 1) : id;
    const int idinc = to > 0 && n >= to + 2 ? item(to + 2) : 1;
    const int ndinc = to > 0 && n >= to + 3 ? item(to + 3) : 1;
    if (!ok || !nonZero(id, last, idinc)) return;
    const bool stored =
        nodes == 3 ? store({kStadCmdData, 3, id, nd[0], nd[1], nd[2], last, idinc, ndinc})
                   : store({kStadCmdData, 4, id, nd[0], nd[1], nd[2], nd[3], last, idinc, ndinc});
    if (!stored) return;
  }
}

namespace {

// The scratch areas the incidence pass builds into.
struct ElemScratch {
  IntView IDS, IPTR, NODES, ITYP, MPCMDS;
  RealView CMDS;
  int NMP;
};

// The incidence pass: the first MEMBER INCIDENCES block, then the first
// ELEMENT INCIDENCES block, into the scratch areas; NEL elements, the
// first NBEAM of them members, from LINES lines.  False after a failure
// (its lines written, ierr set).
bool elemIncidences(const ElemScratch& S, IntView MNPEX, int NNP, StadTokens& tok, IntView RECSTART,
                    StadUnits& units, ElemLookup& lookup, int LRUSTD, int LTO, int LPU, int& ierr,
                    int& NEL, int& NBEAM, int& lines) {
  const IntView IDS = S.IDS, IPTR = S.IPTR, NODES = S.NODES, ITYP = S.ITYP, MPCMDS = S.MPCMDS;
  const RealView CMDS = S.CMDS;
  const int NMP = S.NMP;
  for (const int kind : {kElemMembers, kElemPlates}) {
    stadPassStart(LRUSTD, LTO, ierr);
    if (ierr != 0) return false;
    const FixedText<16> key1(kind == kElemMembers ? "MEMBER" : "ELEMENT");
    int n1 = kind == kElemMembers ? 3 : 7;
    STAD_SEARCH(key1, n1, FixedText<16>("INCIDENCES"), 3, units, "Forward", LRUSTD, LPU, ierr, LPU);
    if (ierr != 0) return false;
    const int opened = stadLineNumber();

    // Only the first block of each kind is read; a further one is told.
    int ncmd = 0;
    stadCmdClear(MPCMDS, ncmd);
    auto execute = [&] {
      Stad_Elem01(NEL, IDS, MNPEX, NNP, IPTR, NODES, ITYP, kElemLimit, ncmd, MPCMDS, CMDS, kind, LPU,
                  ierr, &lookup);
      stadCmdClear(MPCMDS, ncmd);
      return ierr == 0;
    };
    while (n1 > 0) {
      FixedText<16> word1, word2;
      int n = 0, nrec = 0;
      STAD_RDPACK(n, tok.ITYPES(), tok.RVALS(), tok.WORDS(), nrec, RECSTART, LRUSTD, LPU, ierr);
      if (ierr != 0) return false;
      // No end-of-file test: a block that runs to the end of the file reads
      // through it, and the reader ends the run.
      if (n < 1) continue;
      if (tok.ITYPES()(1) == kStadWord) {
        word1 = std::string_view(tok.WORDS()(1).data(), kStadWordLen);
        if (n >= 2 && tok.ITYPES()(2) == kStadWord) {
          word2 = std::string_view(tok.WORDS()(2).data(), kStadWordLen);
        }
        if (word1.view().substr(0, 3) != "REP") {
          // The next command; data lines after a line that heads no block
          // are read by no reader, and are told.
          if (stadPassedOver(word1.view(), LRUSTD, LPU))
            stadFurtherBlocks(key1.view(), kind == kElemMembers ? 3 : 7, "INCIDENCES", 3, opened,
                              word1.view(), word2.view(), LRUSTD, LPU);
          break;
        }
      }
      ++lines;
      int repeatAll = 0;
      Stad_ElmPack01(ncmd, NMP, word1, word2, tok.ITYPES(), tok.WORDS(), tok.RVALS(), nrec,
                     RECSTART, MPCMDS, CMDS, repeatAll, kind, LPU, ierr);
      if (ierr != 0) return false;
      if (repeatAll == 1 && !execute()) return false;
    }
    if (ncmd > 0 && !execute()) return false;
    if (kind == kElemMembers) NBEAM = NEL;
  }

  return true;
}

}  // namespace

namespace {

// Every failure of Stad_Elem or below it ends with this line; nothing is
// undone.
void elemError(int LPU, int& IERR) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Elem" /)");
  IERR -= 1;
}

}  // namespace

namespace {

// Books the scratch areas and the command store of the incidence pass for
// a model of NNP joints.  False after a failure, IERR lowered (with
// Stad_Elem's error line unless the room check wrote its own).
bool elemScratch(IntView IA, RealView RA, int NNP, int LPU, int& ierr, int& IERR, ElemScratch& S) {
  auto errorExit = [&] {
    elemError(LPU, IERR);
    return false;
  };
  int pSCRA = 0, pMPC = 0, pCMD = 0, NMP = 0, NCMDW = 0;
  const int promised = 14 * kElemLimit + 10 * NNP;
  if (!stadRoom(IA, std::int64_t{kScratchWords} + promised + kStadMinCmdWords, "Stad_Elem", LPU)) {
    IERR -= 1;
    return false;
  }
  const Model model(IA, LPU, ierr);
  pSCRA = model.book(arr::MSCRA, kScratchWords);
  if (ierr != 0) return errorExit();
  STAD_CMDSIZ(IA, promised, NMP, NCMDW);
  pMPC = model.book(arr::MPCMDS, NMP + 1);
  pCMD = model.book(arr::CMDS, NCMDW);
  model.zero(arr::MSCRA);
  if (ierr != 0) return errorExit();
  S.IDS = IA.from(pSCRA + kAreaIds - 1, kElemLimit);
  S.IPTR = IA.from(pSCRA + kAreaPtr - 1, kElemLimit + 1);
  S.NODES = IA.from(pSCRA + kAreaNodes - 1, 4 * kElemLimit);
  S.ITYP = IA.from(pSCRA + kAreaTypes - 1, kElemLimit);
  S.MPCMDS = IA.from(pMPC, NMP + 1);
  S.CMDS = RA.from(pCMD, NCMDW);
  S.NMP = NMP;
  S.IPTR(1) = 1;
  return true;
}

}  // namespace

namespace {

// The element arrays from the scratch areas of NEL built elements, zeroed
// first for the readers that fill them, and the node-to-element table with
// MXELNP elements at most per joint.  False after a failure (its lines
// written, ierr set or MXELNP 0).
bool elemArrays(IntView IA, const ElemScratch& S, IntView MNPEX, int NNP, int NEL, int LPU, int& ierr,
                int& MXELNP) {
  const IntView IDS = S.IDS, IPTR = S.IPTR, NODES = S.NODES, ITYP = S.ITYP;
  const int NWMNPC = IPTR(NEL + 1) - 1;
  const int NLC = NEL, NTRANS = 0, NECC = 0;
  ModelCounts counts;
  counts.NNP = NNP;
  counts.NEL = NEL;
  counts.NWMNPC = NWMNPC;
  counts.NLC = NLC;
  counts.NTRANS = NTRANS;
  counts.NECC = NECC;
  auto book = [&](const ModelArray& a) {
    int p = 0;
    modelBook(IA, a, counts, p, LPU, ierr);
    ARZERO(IA, a, LPU, ierr);
    return p;
  };
  const int pELEX = book(arr::MELEX);
  const int pELTYP = book(arr::MELTYP);
  book(arr::MELGEO);
  book(arr::MELMAT);
  const int pMPMNPC = book(arr::MPMNPC);
  const int pMNPC = book(arr::MNPC);
  book(arr::MELECC);
  book(arr::MELLOC);
  book(arr::MELTRANS);
  book(arr::MEXLOC);
  book(arr::MEXTRA);
  if (ierr != 0) return false;
  const IntView MELEX = IA.from(pELEX, NEL);
  const IntView MPMNPC = IA.from(pMPMNPC, NEL + 1);
  const IntView MNPC = IA.from(pMNPC, NWMNPC);
  ICOPY(ITYP, IA.from(pELTYP, NEL + 1), NEL);
  ICOPY(IDS, MELEX, NEL);
  ICOPY(IPTR, MPMNPC, NEL + 1);
  ICOPY(NODES, MNPC, NWMNPC);

  book(arr::MEXECC);
  book(arr::ECC);
  const int pNELNP = book(arr::MNELNP);
  if (ierr != 0) return false;
  const IntView MNELNP = IA.from(pNELNP, NNP);
  MXELNP = GTMXNP(MNPC, MPMNPC, NEL, NNP, MNELNP, -LPU);
  if (MXELNP == 0) return false;
  const std::int64_t nelnp = static_cast<std::int64_t>(MXELNP) * NNP;
  if (!fitsInt(nelnp)) {
    writeFmt(LPU, R"(/ "   Node-to-element table larger than the integer range: " I20)",
             {static_cast<long long>(nelnp)});
    return false;
  }
  counts.MXELNP = MXELNP;
  const int pELNP = book(arr::MELNP);
  if (ierr != 0) return false;
  // Joints without elements are no error here (the negated unit).
  MKELNP(MNPC, MPMNPC, NEL, NNP, MXELNP, MNELNP, IA.from(pELNP, nelnp), MELEX, MNPEX, -LPU, ierr);
  if (ierr != 0) return false;

  return true;
}

}  // namespace

void stadElemRead(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int ierr = 0;
  auto errorExit = [&] { elemError(LPU, IERR); };

  // Set-up.
  int pSTRU = 0, pNPEX = 0;
  ARPOIN(IA, arr::MSTRU, pSTRU, LPU, ierr);
  ARPOIN(IA, arr::MNPEX, pNPEX, LPU, ierr);
  if (ierr != 0) return errorExit();
  const int NNP = GTSTRU(IA.from(pSTRU), ctl::NNP, LPU, ierr);
  if (ierr != 0) return errorExit();
  const IntView MNPEX = IA.from(pNPEX, NNP);

  ElemScratch S{};
  if (!elemScratch(IA, RA, NNP, LPU, ierr, IERR, S)) return;
  const IntView IPTR = S.IPTR;

  StadTokens tok(kTokens);
  std::vector<std::int32_t> recstart(kRecords + 1, 0);
  const IntView RECSTART(recstart.data(), kRecords + 1);
  StadUnits units = stadDefaultUnits();

  ElemLookup lookup;
  lookup.nodes.reserve(NNP);
  lookup.nodes.build(MNPEX, NNP);
  lookup.elements.reserve(kElemLimit);

  // The pass over the file into the scratch areas.
  int NEL = 0, NBEAM = 0, lines = 0;
  if (!elemIncidences(S, MNPEX, NNP, tok, RECSTART, units, lookup, LRUSTD, LTO, LPU, ierr, NEL, NBEAM,
                      lines))
    return errorExit();
  if (NEL == 0) {
    writeFmt(LPU, R"(/ "  *** No Element data found ***" /)");
    IERR -= 1;
    return;
  }
  if (LTO > 0) {
    writeFmt(LTO,
             R"(/ "   " I5 " *MEMBER INCIDENCES* lines read." / 8X "        " I5 " Beam  Elements.  " )"
             R"(/ 8X "        " I5 " Plate Elements.  " / 8X " Totally" I5 " Elements Detected. " /)",
             {lines, NBEAM, NEL - NBEAM, NEL});
  }

  // The element arrays, zeroed for the readers that fill them.
  const int NWMNPC = IPTR(NEL + 1) - 1;
  const int NLC = NEL, NTRANS = 0, NECC = 0;
  int MXELNP = 0;
  if (!elemArrays(IA, S, MNPEX, NNP, NEL, LPU, ierr, MXELNP)) return errorExit();

  const Model model(IA, LPU, ierr);
  stadCmdUnwritten(IA, S.MPCMDS, S.CMDS);
  model.release({arr::CMDS, arr::MPCMDS, arr::MSCRA});
  if (ierr != 0) return errorExit();
  ARPOIN(IA, arr::MSTRU, pSTRU, LPU, ierr);
  if (ierr != 0) return errorExit();
  const IntView MSTRU = IA.from(pSTRU);
  PTSTRU(MSTRU, ctl::NEL, NEL, LPU, ierr);
  PTSTRU(MSTRU, ctl::NBEAM, NBEAM, LPU, ierr);
  PTSTRU(MSTRU, ctl::NWMNPC, NWMNPC, LPU, ierr);
  PTSTRU(MSTRU, ctl::NLC, NLC, LPU, ierr);
  PTSTRU(MSTRU, ctl::NTRANS, NTRANS, LPU, ierr);
  PTSTRU(MSTRU, ctl::MXELNP, MXELNP, LPU, ierr);
  PTSTRU(MSTRU, ctl::NECC, NECC, LPU, ierr);
  if (ierr != 0) return errorExit();
}

// The scratch arrays of the incidence pass are released by now, so the
// group reader's MSCRA is its own.
void stadElemGroups(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int ierr = 0;
  STAD_GROUP(IA, RA, LRUSTD, LTO, LPU, ierr);
  if (ierr != 0) elemError(LPU, IERR);
}

void stadElemProperties(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  if (LRUSTD < 1) return;
  int ierr = 0;
  stadPropertyPasses(IA, RA, LRUSTD, LTO, LPU, ierr);
  if (ierr != 0) elemError(LPU, IERR);
}

void Stad_Elem(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  int ierr = 0;
  stadElemRead(IA, RA, LRUSTD, LTO, LPU, ierr);
  if (ierr == 0) stadElemGroups(IA, RA, LRUSTD, LTO, LPU, ierr);
  if (ierr == 0) stadElemProperties(IA, RA, LRUSTD, LTO, LPU, ierr);
  if (ierr != 0) IERR -= 1;
}

}  // namespace kelvorn
