// The joint block: JOINT COORDINATES with generation.
//
// The joint lines of the block are parsed into the command store first and
// executed batch by batch through the generation engine, so that a REPEAT
// can replay the record before it and a REPEAT ALL every record of its
// batch.  Joints are made in scratch arrays at the limit's size (MSCRA
// numbers, TSCRA coordinates in the input's unit).
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "staad/generate.h"
#include "staad/node.h"
#include "staad/scan.h"
#include "support/convert.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {

namespace {



void nodeError(int LPU) { writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_NODE" /)"); }

// A joint line that cannot be taken: the "Error during read" lines with the
// detail of what is wrong and the line's count in the block, then the
// line's number in the file.  FIRST is the line's first word (blank for a
// joint line).
void readError(int LPU, std::string_view FIRST, std::string_view detail, int line) {
  writeFmt(LPU, R"(/ / "   Error during read of *" A16 "*  input: " / A I10)",
           {FIRST, detail, line});
  stadNameLine(LPU);
}

// Integer from an item's value, halves away from zero.
bool itemInt(RealView RVALS, int i, int& out) { return nearestInt(RVALS(i), out); }

// Parses record S..S+n-1 of a line that begins with REPEAT (or REPEAT ALL)
// into the command store: kind, count c, then c triples, triple j being j
// times the first triple given, overwritten in order by the values given.
// Returns 0 when stored, else the detail of the failure.
const char* storeRepeat(bool all, int s, int n, IntView MPCMDS, RealView CMDS, int& NCMDS,
                        RealView RVALS) {
  const int first = all ? s + 3 : s + 2;  // first value of the triples
  int c = 0;
  if (!itemInt(RVALS, first - 1, c)) return "   Number Out of Range on Line     : ";
  if (c < 1) return "   Repeat Count Below 1 on Line    : ";
  const std::int64_t nw = 2 + 3 * static_cast<std::int64_t>(c);
  const std::int64_t k = stadCmdAdd(MPCMDS, CMDS, NCMDS, nw);
  if (k == 0) return "   Command Store Full on Line      : ";
  CMDS(k) = all ? kStadCmdRepeatAll : kStadCmdRepeat;
  CMDS(k + 1) = c;
  for (std::int64_t j = 1; j <= c; ++j)
    for (int t = 0; t < 3; ++t) CMDS(k + 2 + 3 * (j - 1) + t) = static_cast<double>(j) * RVALS(first + t);
  const std::int64_t given = std::min<std::int64_t>(s + n - first, 3 * static_cast<std::int64_t>(c));
  for (std::int64_t q = 0; q < given; ++q) CMDS(k + 2 + q) = RVALS(first + static_cast<int>(q));
  return nullptr;
}

// Parses joint record S..S+n-1 (n >= 4): I1 X1 Y1 Z1 [I2 [X2 [Y2 [Z2 [INC]]]]].
const char* storeJoint(int s, int n, IntView MPCMDS, RealView CMDS, int& NCMDS, RealView RVALS) {
  int i1 = 0, i2 = 0, inc = 1;
  if (!itemInt(RVALS, s, i1)) return "   Number Out of Range on Line     : ";
  i2 = i1;
  if (n >= 5 && !itemInt(RVALS, s + 4, i2)) return "   Number Out of Range on Line     : ";
  if (n >= 9 && !itemInt(RVALS, s + 8, inc)) return "   Number Out of Range on Line     : ";
  if (inc == 0) return "   Increment 0 Given on Line       : ";
  const std::int64_t k = stadCmdAdd(MPCMDS, CMDS, NCMDS, 10);
  if (k == 0) return "   Command Store Full on Line      : ";
  CMDS(k) = kStadCmdData;
  CMDS(k + 1) = i1;
  for (int t = 0; t < 3; ++t) CMDS(k + 2 + t) = RVALS(s + 1 + t);
  CMDS(k + 5) = i2;
  for (int t = 0; t < 3; ++t) CMDS(k + 6 + t) = n >= 6 + t ? RVALS(s + 5 + t) : CMDS(k + 2 + t);
  CMDS(k + 9) = inc;
  return nullptr;
}

// The items a joint or REPEAT record S..S+CNT-1 reads as numbers: every
// item of a joint record up to its increment (the ninth), and of a REPEAT
// its count and the values of the triples it counts.  A word among them is
// refused, naming it and the line: a joint is never put at 0 for a number
// that does not read.
bool recordNumbersRead(bool repeat, bool all, int s, int cnt, int N, IntView ITYPES,
                       RealView RVALS, TextArray WORDS, int LPU, int& IERR) {
  int from = s;
  int last = s + std::min(cnt, 9) - 1;
  if (repeat) {
    from = all ? s + 2 : s + 1;  // the count
    last = from;
    int c = 0;
    // A count that is no number is refused below; one out of range or
    // below 1 by the REPEAT's own check.
    if (ITYPES(from) != kStadWord && itemInt(RVALS, from, c) && c >= 1)
      last = static_cast<int>(std::min<std::int64_t>(s + cnt - 1, from + 3 * std::int64_t{c}));
  }
  // Numbers pass without a call; the first item that is none is refused
  // by stadNumberItem, which names it.
  double v = 0.0;
  for (int i = from; i <= last; ++i) {
    const int type = i >= 1 && i <= N ? ITYPES(i) : kStadWord;
    if (type == kStadInt || type == kStadReal) continue;
    if (!stadNumberItem(i, N, ITYPES, RVALS, WORDS, v, "STAD_NODE", LPU, IERR)) return false;
  }
  return true;
}

// Joints in the order made; the numbers also go to the index.
void appendJoint(int& NJ, IntView MNP, RealView XYZ, IdIndex& INDEX, int num, const double p[3]) {
  ++NJ;
  MNP(NJ) = num;
  for (int c = 0; c < 3; ++c) XYZ(3 * (NJ - 1) + 1 + c) = p[c];
  INDEX.add(num, NJ);
}

void node02Error(int LPU, std::string_view detail, int value) {
  writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Node02 ***")");
  writeFmt(LPU, R"(/ / "   Error during read of JOINT input: " / A I10)", {detail, value});
}
}  // namespace

void Stad_Node02(int I1, RealView P1, int I2, RealView P2, int INC, int& NJ, IntView MNP,
                 RealView XYZ, int LIMIT, int LPU, int& IERR, IdIndex& INDEX) {
  auto make = [&](int num, const double p[3]) {
    if (INDEX.find(num) != 0) {
      node02Error(LPU, "   Doubly defined node number: ", num);
      IERR -= 1;
      return false;
    }
    if (NJ + 1 > LIMIT) {
      node02Error(LPU, "   Nodes Exceeds Maximum of  : ", LIMIT);
      IERR -= 1;
      return false;
    }
    appendJoint(NJ, MNP, XYZ, INDEX, num, p);
    return true;
  };
  const double p1[3] = {P1(1), P1(2), P1(3)};
  if (!make(I1, p1)) return;
  if (INC == 0) return;
  const std::int64_t steps = (static_cast<std::int64_t>(I2) - I1) / INC;
  if (steps < 1) return;
  double d[3];
  for (int c = 0; c < 3; ++c) d[c] = (P2(c + 1) - P1(c + 1)) / static_cast<double>(steps);
  // Each number stays between I1 and I2, so it fits in 32 bits.
  int num = I1;
  for (std::int64_t k = 1; k <= steps; ++k) {
    num += INC;
    double p[3];
    for (int c = 0; c < 3; ++c) p[c] = d[c] * static_cast<double>(k) + p1[c];
    if (!make(num, p)) return;
  }
}

void Stad_Node03(int& NJ, IntView MNP, RealView XYZ, int LIMIT, RealView CMD, RealView PASSXYZ,
                 RealView REPXYZ, std::int64_t PASSNO, std::int64_t REPNO, int LPU, int& IERR,
                 IdIndex& INDEX) {
  const std::int64_t i1 = static_cast<std::int64_t>(CMD(1)) + PASSNO + REPNO;
  const std::int64_t i2 = static_cast<std::int64_t>(CMD(5)) + PASSNO + REPNO;
  int status = 0;
  if (i1 < INT32_MIN || i1 > INT32_MAX || i2 < INT32_MIN || i2 > INT32_MAX) {
    writeFmt(LPU, R"(/ / "   Error during read of JOINT input: " / "   Node number out of range  : " I20)",
             {i1 < INT32_MIN || i1 > INT32_MAX ? i1 : i2});
    status = -1;
  } else {
    double p1[3], p2[3];
    for (int c = 0; c < 3; ++c) {
      p1[c] = (CMD(2 + c) + PASSXYZ(c + 1)) + REPXYZ(c + 1);
      p2[c] = (CMD(6 + c) + PASSXYZ(c + 1)) + REPXYZ(c + 1);
    }
    Stad_Node02(static_cast<int>(i1), RealView(p1, 3), static_cast<int>(i2), RealView(p2, 3),
                static_cast<int>(CMD(9)), NJ, MNP, XYZ, LIMIT, LPU, status, INDEX);
  }
  if (status != 0) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Node03 ***")");
    IERR -= 1;
  }
}

void Stad_Node01(int& NJ, IntView MNP, RealView XYZ, int LIMIT, int NCMDS, IntView MPCMDS,
                 RealView CMDS, int LPU, int& IERR, IdIndex& INDEX) {
  // A joint record is shifted by the REPEAT ALL pass (the joints made in
  // the batch so far, the pass's triple) and by the REPEAT (r times the
  // joints its record made, the r-th triple).
  struct Reader {
    int& NJ;
    IntView MNP;
    RealView XYZ;
    int LIMIT;
    IntView MPCMDS;
    RealView CMDS;
    int LPU;
    IdIndex& INDEX;
    int ncmds;  // the batch's commands
    int g0 = NJ;
    std::int64_t passNo = 0;
    double passXYZ[3] = {0.0, 0.0, 0.0};
    double none[3] = {0.0, 0.0, 0.0};
    int made = 0;  // joints the command just before made in this pass
    int last = 0;      // the command run last
    bool all = false;  // a REPEAT ALL pass is running

    // The refusal names the line of the command that made the record: in a
    // REPEAT ALL pass the REPEAT ALL (the batch's last command), else M.
    bool writeRefusal(std::string_view detail, int m) {
      if (!detail.empty()) writeFmt(LPU, R"(/ A)", {detail});
      writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Node01 ***")");
      stadCmdNameLine(LPU, MPCMDS, all ? ncmds : m);
      return false;
    }
    bool data(int m) {
      last = m;
      const int before = NJ;
      int status = 0;
      Stad_Node03(NJ, MNP, XYZ, LIMIT, CMDS.from(MPCMDS(m) + 1, 9), RealView(passXYZ, 3),
                  RealView(none, 3), passNo, 0, LPU, status, INDEX);
      if (status != 0) return writeRefusal("", m);
      made = NJ - before;
      return true;
    }
    bool pass(int p, std::int64_t k) {
      for (int t = 0; t < 3; ++t) passXYZ[t] = CMDS(k + 2 + 3 * (p - 1) + t);
      passNo = NJ - g0;
      made = 0;
      all = true;
      return true;
    }
    bool repeat(int m, int r, std::int64_t k) {
      last = m + 1;  // the REPEAT itself
      // A REPEAT replays one joint record, never another REPEAT.
      if (stadCmdKind(MPCMDS, CMDS, m) != kStadCmdData)
        return writeRefusal("   REPEAT Must Follow a Joint Record", m + 1);
      int status = 0;
      Stad_Node03(NJ, MNP, XYZ, LIMIT, CMDS.from(MPCMDS(m) + 1, 9), RealView(passXYZ, 3),
                  CMDS.from(k + 2 + 3 * (r - 1), 3), passNo, static_cast<std::int64_t>(r) * made,
                  LPU, status, INDEX);
      return status == 0 || writeRefusal("", m + 1);
    }
    // A REPEAT first in its batch (a REPEAT ALL always ends its batch): the
    // command after the last one run.
    void misplaced() { writeRefusal("   REPEAT Must Follow a Joint Record", last + 1); }
  } reader{NJ, MNP, XYZ, LIMIT, MPCMDS, CMDS, LPU, INDEX, NCMDS};
  if (!stadGenerate(NCMDS, MPCMDS, CMDS, reader)) IERR -= 1;
}
bool Stad_Joints(int LRUSTD, int /*LTO*/, int LPU, StadUnits& UNITS, StadTokens& tok, IntView RECSTART,
                 IntView MSCRA, RealView TSCRA, IntView MPCMDS, RealView CMDS, IdIndex& index,
                 int& nj, int& nlines, double& lf, int& IERR) {
  // Every failure lowers IERR by exactly 1; most add the reader's own line.
  auto failed = [&] {
    IERR -= 1;
    return false;
  };
  auto routineError = [&] {
    nodeError(LPU);
    IERR -= 1;
    return false;
  };
  int st = 0;
  IntView ITYPES = tok.ITYPES();
  RealView RVALS = tok.RVALS();
  TextArray WORDS = tok.WORDS();
  int n1 = 5;
  // The scanner's messages go to the log with the reader's own.
  STAD_SEARCH("JOINT", n1, "COORDINATES", 3, UNITS, "Forward", LRUSTD, LPU, st, LPU);
  if (st != 0) return routineError();
  const int opened = stadLineNumber();
  double ff = 1.0, tf = 1.0;
  lf = 1.0;
  STAD_UNITFAC(UNITS, lf, ff, tf);  // the unit in force at the header

  // Joints are read as x, y, z only: a cylindrical system would be taken
  // for a cartesian one.
  if (n1 > 0 && !FIEOL()) {
    StadWord w3;
    if (FIWORD()) FIGWRD(w3.span());
    if (begins(w3.view(), "CYL")) {
      writeFmt(LPU, R"(/ / "   Error during read of *JOINT COORDINATES*  input: " / "   Only x, y, z coordinates are converted, not " A)",
               {trimRight(w3.view())});
      stadNameLine(LPU);
      return routineError();
    }
  }

  if (n1 > 0) {
    int ncmds = 0;
    stadCmdClear(MPCMDS, ncmds);
    auto runBatch = [&] {
      if (ncmds == 0) return true;
      int status = 0;
      Stad_Node01(nj, MSCRA, TSCRA, kStadMaxJoints, ncmds, MPCMDS, CMDS, LPU, status, index);
      stadCmdClear(MPCMDS, ncmds);
      return status == 0;
    };
    for (;;) {
      int n = 0, nrec = 0;
      do {
        STAD_RDPACK(n, ITYPES, RVALS, WORDS, nrec, RECSTART, LRUSTD, LPU, st);
        if (st != 0) return routineError();
      } while (n == 0);
      if (n < 0) break;
      StadWord w1;
      if (ITYPES(1) == kStadWord) {
        w1 = sv(WORDS(1));
        if (!begins(w1.view(), "REP")) {
          // The block ends here; data lines after a line that heads no
          // block are read by no reader, and are told, and so is a
          // further joint block.
          const std::string_view w2 = n >= 2 && ITYPES(2) == kStadWord ? sv(WORDS(2)) : "";
          if (stadPassedOver(w1.view(), LRUSTD, LPU))
            stadFurtherBlocks("JOINT", 5, "COORDINATES", 3, opened, w1.view(), w2, LRUSTD, LPU);
          break;
        }
      }
      ++nlines;
      for (int r = 1; r <= nrec; ++r) {
        const int s = RECSTART(r);
        const int cnt = RECSTART(r + 1) - 1 - s;
        // A record that begins with REPEAT (or REPEAT ALL) is that command
        // wherever it stands on the line.
        const bool repeat = cnt >= 1 && ITYPES(s) == kStadWord && begins(sv(WORDS(s)), "REP");
        const bool repeatAll =
            repeat && cnt >= 2 && ITYPES(s + 1) == kStadWord && WORDS(s + 1)[0] == 'A';
        if (cnt < (repeatAll ? 6 : repeat ? 5 : 4)) {
          readError(LPU, w1.view(), "   Too Few Parameters Given on Line: ", nlines);
          return failed();
        }
        if (!recordNumbersRead(repeat, repeatAll, s, cnt, n, ITYPES, RVALS, WORDS, LPU, IERR))
          return false;
        const char* bad = repeat ? storeRepeat(repeatAll, s, cnt, MPCMDS, CMDS, ncmds, RVALS)
                                 : storeJoint(s, cnt, MPCMDS, CMDS, ncmds, RVALS);
        if (bad != nullptr) {
          readError(LPU, w1.view(), bad, nlines);
          if (std::string_view(bad).find("Store Full") != std::string_view::npos) stadStoreFull(LPU);
          return routineError();
        }
        if (repeatAll) {
          // The batch ends here; records after it on the line are not read.
          if (!runBatch()) return routineError();
          break;
        }
      }
    }
    if (!runBatch()) return routineError();
  }
  return true;
}

}  // namespace kelvorn
