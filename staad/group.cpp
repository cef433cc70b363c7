// Member groups.  The block is read twice: once to count its groups and
// the IDs of its longest list, so that the name table, the list and the
// name and pointer areas are sized for every group of the block, and once
// to build them.  Both passes read the block one ";" record at a time and
// classify the records by the same rules (lineKind), so they agree on
// every group.
#include "staad/group.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "support/convert.h"
#include "support/text.h"
#include "support/idindex.h"
#include "staad/names.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/fi.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kTokens = 10000;
constexpr int kHeaderNames = 4;  // the name table's own entries

// The whole names of the groups whose names were cut for the table, by
// the name kept: the later readers compare the names they read with them.
std::unordered_map<std::string, std::string>& cutGroupNames() {
  static auto& names = *new std::unordered_map<std::string, std::string>;
  return names;
}

enum class LineKind { Skip, End, Group };

// What a line (a ";" record) of the block is.  PASSING is on while the
// lines belong to joint or solid groups, which are not read.
LineKind lineKind(int n, StadTokens& tok, bool& passing) {
  if (n < 1 || tok.ITYPES()(1) != kStadWord) return LineKind::Skip;
  const std::span<char> w1 = tok.WORDS()(1);
  if (begins(w1, "END")) {
    if (n >= 2 && tok.ITYPES()(2) == kStadWord && begins(tok.WORDS()(2), "GRO")) {
      return LineKind::End;
    }
    return LineKind::Skip;
  }
  const bool alone = n == 1;
  if (begins(w1, "MEM") ||
      (alone && (begins(w1, "ELE") || begins(w1, "FLO") || begins(w1, "GEO")))) {
    passing = false;
    return LineKind::Skip;
  }
  if (begins(w1, "JOI") || (alone && begins(w1, "SOL"))) {
    passing = true;
    return LineKind::Skip;
  }
  return passing ? LineKind::Skip : LineKind::Group;
}

// The reader of one run: its store, its token arrays and the areas of the
// block, built by named steps.  A step that fails has written its lines
// and lowered IERR.
class GroupReader {
 public:
  GroupReader(IntView IA, int LRUSTD, int LTO, int LPU, int& IERR)
      : IA_(IA), LRUSTD_(LRUSTD), LTO_(LTO), LPU_(LPU), IERR_(IERR), tok_(kTokens),
        records_(kTokens), units_(stadDefaultUnits()) {}

  void run() {
    if (!start() || !countGroups() || !bookTable() || !bookWork() || !readGroups()) return;
    if (LTO_ > 0) writeFmt(LTO_, R"(/ "   " I5 " *MEMBER GROUPS* decoded.       ")", {count_});
    storeGroups();
  }

 private:
  // The routine's error header, IERR lowered: after a failure of a routine
  // called here, whose lines are written already, or with DETAIL, a failure
  // of this routine's own.
  void routineError() {
    if (LPU_ > 0) writeFmt(LPU_, R"(/ 2X "*** ERROR IN STAD_GROUP" /)");
    IERR_ -= 1;
  }
  void routineError(std::string_view DETAIL, std::initializer_list<FmtArg> VALUES) {
    if (LPU_ > 0) writeFmt(LPU_, R"(/ 2X "*** ERROR IN STAD_GROUP" /)");
    if (LPU_ > 0) writeFmt(LPU_, DETAIL, VALUES);
    IERR_ -= 1;
  }
  // Two group lines whose names are one in the table.
  void clashError(std::string_view FIRST, std::string_view SECOND) {
    routineError();
    if (LPU_ > 0) stadNameClash(LPU_, "Group", FIRST, SECOND, static_cast<int>(kStadWordLen));
    if (LPU_ > 0) stadNameLine(LPU_);
  }
  // The same for a failure on a group line, which is named too.
  void lineError(std::string_view DETAIL, std::initializer_list<FmtArg> VALUES) {
    routineError(DETAIL, VALUES);
    if (LPU_ > 0) stadNameLine(LPU_);
  }
  // The areas are a third of the free words, so a larger work array gives
  // more: the limit is named with the words the block needs.
  void noSpace(std::int64_t NEEDED) {
    routineError(R"(/ 2X "*** Insufficient space for grups  " / )"
                 R"("   Words needed:" I12 ", words of the group area:" I12)",
                 {static_cast<long long>(NEEDED), scraWords_});
  }

  bool start();
  bool findBlock();
  template <class Group>
  bool readBlock(Group&& GROUP);
  bool countGroups();
  bool bookTable();
  bool bookWork();
  bool readGroups();
  bool readGroup(int N, const IdIndex& ELEMENTS, std::unordered_set<std::string>& NAMES);
  void storeGroups();

  IntView IA_;
  int LRUSTD_, LTO_, LPU_;
  int& IERR_;
  int ierr_ = 0;
  StadTokens tok_;
  StadRecords records_;
  StadUnits units_;
  int pSTRU_ = 0;
  int NEL_ = 0;
  IntView MELEX_;
  // Pass 1: the groups and the room of the longest list.
  int count_ = 0;
  std::int64_t listWords_ = 0;
  // The name table and the work areas.
  IntView ICHGRP_;
  int scraWords_ = 0;
  std::int64_t fixedWords_ = 0;
  IntView ELIST_, PTR_, NAMES_, MEMBERS_;
  // Pass 2: the group being read, and whether its failure is this
  // routine's own.
  int g_ = 0;
  bool own_ = false;
};

bool GroupReader::start() {
  int pELEX = 0;
  ARPOIN(IA_, arr::MSTRU, pSTRU_, LPU_, ierr_);
  ARPOIN(IA_, arr::MELEX, pELEX, LPU_, ierr_);
  if (ierr_ == 0) NEL_ = GTSTRU(IA_.from(pSTRU_), ctl::NEL, LPU_, ierr_);
  if (ierr_ != 0) {
    routineError();
    return false;
  }
  MELEX_ = IA_.from(pELEX, NEL_);
  return true;
}

// Restarts the file and finds the first block; false without one.
bool GroupReader::findBlock() {
  stadPassStart(LRUSTD_, LTO_, ierr_);
  if (ierr_ != 0) return false;
  int n1 = 5;
  STAD_SEARCH("START", n1, "GROUP", 5, units_, "Forward", LRUSTD_, LPU_, ierr_, LPU_);
  records_.drop();
  return ierr_ == 0 && n1 > 0;
}

// Reads the block's records and hands every group record to GROUP; false
// after a failure.  A block that runs to the end of the file reads through
// it, and the reader ends the run.  A record led by a number is passed over
// as such a line is: a group goes on to the next line only through a
// trailing "-".
template <class Group>
bool GroupReader::readBlock(Group&& GROUP) {
  bool passing = false;
  for (;;) {
    int n = 0;
    records_.next(n, tok_.ITYPES(), tok_.RVALS(), tok_.WORDS(), LRUSTD_, LPU_, ierr_);
    if (ierr_ != 0) return false;
    const LineKind kind = lineKind(n, tok_, passing);
    if (kind == LineKind::End) return true;
    if (kind == LineKind::Group && !GROUP(n)) return false;
  }
}

// Pass 1: the number of groups and the room of the longest list, which
// holds what its line expands to (repeats included), and never less than
// one ID per element.
bool GroupReader::countGroups() {
  listWords_ = NEL_;
  const bool block = findBlock();
  const int opened = stadLineNumber();
  if (ierr_ != 0 || (block && !readBlock([&](int n) {
        ++count_;
        listWords_ = std::max(listWords_,
                              stadIdCount(n - 1, tok_.ITYPES(2), tok_.RVALS(2), tok_.WORDS(2)));
        return true;
      }))) {
    routineError();
    return false;
  }
  // Only the first block is read: a further one is told, once, here.
  if (block) stadFurtherBlocks("START", 5, "GROUP", 5, opened, "", "", LRUSTD_, LPU_);
  return true;
}

// The name table holds its four header names and every group.
bool GroupReader::bookTable() {
  const std::int64_t tableWords = 9 * (static_cast<std::int64_t>(count_) + kHeaderNames) + 10;
  if (!fitsInt(tableWords)) {
    routineError(R"(/ 2X "*** Insufficient space for grups  ")", {});
    return false;
  }
  const int pCHGRP = Model(IA_, LPU_, ierr_).book(arr::ICHGRP, tableWords);
  if (ierr_ == 0) {
    ICHGRP_ = IA_.from(pCHGRP, tableWords);
    STROPN_32(ICHGRP_, static_cast<int>(tableWords), 1, 1, LPU_, ierr_);
  }
  if (ierr_ != 0) {
    routineError();
    return false;
  }
  return true;
}

// Work storage: the element list of one line, the pointers, the names and
// the member area (the rest).
bool GroupReader::bookWork() {
  scraWords_ = ARSPAC(IA_) / 3;
  fixedWords_ = listWords_ + count_ + 1 + static_cast<std::int64_t>(kGroupNameCodes) * count_;
  if (fixedWords_ > scraWords_) {
    noSpace(fixedWords_);
    return false;
  }
  const int pSCRA = Model(IA_, LPU_, ierr_).book(arr::MSCRA, scraWords_);
  if (ierr_ != 0) {
    routineError();
    return false;
  }
  const IntView SCRA = IA_.from(pSCRA, scraWords_);
  // Only the list, pointer and name areas are cleared: the member area is
  // written before it is read, and clearing a third of the store would
  // touch every page of it on every run, groups or none.
  ISET(SCRA, static_cast<int>(fixedWords_), 1, 0);
  ELIST_ = SCRA.from(1, listWords_);
  PTR_ = SCRA.from(listWords_ + 1, count_ + 1);
  NAMES_ = SCRA.from(listWords_ + count_ + 2, static_cast<std::int64_t>(kGroupNameCodes) * count_);
  MEMBERS_ = SCRA.from(fixedWords_ + 1);
  PTR_(1) = 1;
  return true;
}

// Pass 2: the groups.
bool GroupReader::readGroups() {
  if (count_ == 0) return true;
  if (!findBlock()) {
    routineError();
    return false;
  }
  IdIndex elements;
  elements.reserve(NEL_);
  elements.build(MELEX_, NEL_);
  std::unordered_set<std::string> names;
  names.reserve(static_cast<std::size_t>(count_));
  if (!readBlock([&](int n) { return readGroup(n, elements, names); })) {
    if (!own_) routineError();
    return false;
  }
  return true;
}

// One group record of N items: its name into the table and the name codes,
// its members (internal numbers) into the member area.
bool GroupReader::readGroup(int N, const IdIndex& ELEMENTS,
                            std::unordered_set<std::string>& NAMES) {
  // Both passes classify alike, so the count is never passed.
  if (g_ == count_) return false;
  const int g = ++g_;
  const std::string_view name(tok_.WORDS()(1).data(), kStadWordLen);
  const std::string_view longText = records_.longItem(1);
  const std::string_view whole = stadWholeName(longText, name);
  own_ = true;
  if (LPU_ > 0) stadNameCut(LPU_, stadLineNumber(), "Group", whole, static_cast<int>(kStadWordLen));
  if (isRecordHeaderName(name)) {
    lineError(R"(/ 2X "*** Reserved name, no GroupID :  " A)", {name});
    return false;
  }
  if (!NAMES.emplace(name).second) {
    if (const std::string_view first = stadGroupWholeName(name); first != whole) {
      clashError(first, whole);
    } else {
      lineError(R"(/ 2X "*** Doubly defined GroupID :  " A)", {name});
    }
    return false;
  }
  if (!longText.empty()) cutGroupNames().emplace(trimRight(name), whole);
  own_ = false;
  // NAME is new to the table (the set above, the header names refused):
  // appended without the table's linear search.
  ptstruNew32(ICHGRP_, name, g, LPU_, ierr_);
  CH2INT(name, NAMES_.from(static_cast<std::int64_t>(kGroupNameCodes) * (g - 1) + 1, kGroupNameCodes),
         kGroupNameCodes, 1, LPU_, ierr_);
  if (ierr_ != 0) {
    if (LPU_ > 0) stadNameLine(LPU_);
    return false;
  }
  int nids = 0;
  if (!(N >= 2 && tok_.ITYPES()(2) == kStadWord && begins(tok_.WORDS()(2), "ALL"))) {
    Stad_ID_List(N - 1, tok_.ITYPES(2), tok_.RVALS(2), tok_.WORDS(2), nids, ELIST_, LPU_, ierr_);
    if (ierr_ != 0) {
      if (LPU_ > 0) stadNameLine(LPU_);
      return false;
    }
    own_ = true;
    if (nids == 0) {
      lineError(R"(/ 2X "*** No element found for GroupID :  " A)", {name});
      return false;
    }
    for (int k = 1; k <= nids; ++k) {
      const int e = ELEMENTS.find(ELIST_(k));
      if (e == 0) {
        lineError(R"(/ 2X "*** Illegal Member/Elem ID :" I10)", {ELIST_(k)});
        return false;
      }
      ELIST_(k) = e;
    }
  }
  own_ = true;
  const int start = PTR_(g);
  if (static_cast<std::int64_t>(start) - 1 + nids > MEMBERS_.size()) {
    noSpace(fixedWords_ + start - 1 + nids);
    if (LPU_ > 0) stadNameLine(LPU_);
    return false;
  }
  PTR_(g + 1) = start + nids;
  ICOPY(ELIST_, MEMBERS_.from(start, nids), nids);
  own_ = false;
  return true;
}

// The group arrays, zeroed: words 2 and 3 of each MMGRUP triple stay 0;
// the counts into the control record.
void GroupReader::storeGroups() {
  const int count = count_;
  const int NwMEGR = PTR_(count + 1) - 1;
  const Model model(IA_, LPU_, ierr_);
  auto book = [&](const ModelArray& A, std::int64_t len) {
    const int p = model.book(A, len);
    model.zero(A);
    return IA_.from(p, ierr_ == 0 ? len : 0);
  };
  const std::int64_t nameWords = static_cast<std::int64_t>(kGroupNameCodes) * count;
  const IntView MEGR = book(arr::MEGR, NwMEGR);
  const IntView MPMEGR = book(arr::MPMEGR, count + 1);
  const IntView ICGRUP = book(arr::ICGRUP, nameWords);
  const IntView ICEGR = book(arr::ICEGR, nameWords);
  const IntView MPMGRP = book(arr::MPMGRP, count + 1);
  const IntView MMGRUP = book(arr::MMGRUP, 3 * static_cast<std::int64_t>(count));
  if (ierr_ != 0) return routineError();
  ICOPY(MEMBERS_, MEGR, NwMEGR);
  ICOPY(PTR_, MPMEGR, count + 1);
  ICOPY(NAMES_, ICGRUP, static_cast<int>(nameWords));
  ICOPY(NAMES_, ICEGR, static_cast<int>(nameWords));
  MPMGRP(1) = 1;
  for (int k = 1; k <= count; ++k) {
    MMGRUP(MPMGRP(k)) = k;
    MPMGRP(k + 1) = MPMGRP(k) + 3;
  }

  const IntView MSTRU = IA_.from(pSTRU_);
  PTSTRU(MSTRU, ctl::NELGRP, count, LPU_, ierr_);
  PTSTRU(MSTRU, ctl::MXGRUP, count, LPU_, ierr_);
  PTSTRU(MSTRU, ctl::MXICEGPR, kGroupNameCodes, LPU_, ierr_);
  PTSTRU(MSTRU, ctl::NwMMGRUP, 3 * count, LPU_, ierr_);
  PTSTRU(MSTRU, ctl::NwMMGNOD, 0, LPU_, ierr_);
  PTSTRU(MSTRU, ctl::NwMEGR, NwMEGR, LPU_, ierr_);
  // The member area behind the last member was never written: it keeps the
  // system's zeros for the arrays booked over it later (the load arrays),
  // which then need no zeroing.
  const std::int64_t members = MEMBERS_.data() - IA_.data();
  if (NwMEGR < MEMBERS_.size())
    workArrayUnwritten(IA_, members + NwMEGR + 1, members + MEMBERS_.size());
  model.release(arr::MSCRA);
  if (ierr_ != 0) return routineError();
}

}  // namespace

void STAD_GROUP(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR) {
  (void)RA;
  cutGroupNames().clear();
  if (LRUSTD < 1) return;
  GroupReader(IA, LRUSTD, LTO, LPU, IERR).run();
}

void STAD_GRPLST(int IGRP, int NELGRP, IntView MEGR, IntView MPMEGR, IntView LIST, int& NLIST,
                 IntView MELEX, int LPU, int& IERR) {
  (void)NELGRP;
  NLIST = 0;
  if (IGRP < 1 || IGRP + 1 > MPMEGR.size()) return;
  const int start = MPMEGR(IGRP);
  const int n = MPMEGR(IGRP + 1) - start;
  if (n <= 0) return;
  if (n > LIST.size()) {
    if (LPU > 0) {
      writeFmt(LPU, R"(/ 2X "*** ERROR IN STAD_GRPLST" / "   More group members than the list holds: " I10)",
               {static_cast<long long>(LIST.size())});
    }
    IERR = -1;
    return;
  }
  ICOPY(MEGR.from(start, n), LIST, n);
  for (int k = 1; k <= n; ++k) LIST(k) = MELEX(LIST(k));
  NLIST = n;
}

std::string_view stadGroupWholeName(std::string_view NAME) {
  const std::string_view kept = trimRight(NAME);
  const auto& cut = cutGroupNames();
  if (cut.empty()) return kept;
  const auto hit = cut.find(std::string(kept));
  return hit == cut.end() ? kept : std::string_view(hit->second);
}

int stadGroupNumber(IntView ICHGRP, std::string_view NAME, int NELGRP, int LPU,
                    const Stru32Names* NAMES) {
  if (NELGRP < 1 || isRecordHeaderName(NAME)) return 0;
  int ierr = 0;
  const int g = NAMES != nullptr ? NAMES->get(ICHGRP, NAME, LPU, ierr) : GTSTRU_32(ICHGRP, NAME, LPU, ierr);
  return ierr == 0 && g >= 1 && g <= NELGRP ? g : 0;
}

}  // namespace kelvorn
