// Group and node-set records.
#include "qex/qwrgrp.h"

#include <algorithm>
#include <array>
#include <vector>

#include "qex/util.h"
#include "store/id.h"
#include "support/chars.h"
#include "support/format.h"
#include "support/text.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

constexpr int kSqueezeMax = 256;  // the longest code array SQZBLK takes

// The member lines, kept compiled.
FmtLayout kGroupMembers("12X 6I10");
FmtLayout kSetMembers("19X 5I10");

// A member list by a layout of PERLINE values a line.  Each slice of whole
// lines is a record of its own: a record whose values outrun the layout
// starts it again on a new line, so the lines are the same as one record of
// them all, and the slices are edited straight into the unit's line buffer
// instead of building the values of the whole list first.
void writeMembers(int lun, const FmtLayout& layout, int perLine, const std::vector<int>& ids) {
  const std::size_t step = static_cast<std::size_t>(perLine) * 10;
  std::vector<FmtArg> slice;
  slice.reserve(step);
  std::size_t at = 0;
  do {  // an empty list is still its (empty) record
    const std::size_t n = std::min(step, ids.size() - at);
    slice.clear();
    for (std::size_t k = 0; k < n; ++k) slice.emplace_back(ids[at + k]);
    writeFmt(lun, layout, slice);
    at += n;
  } while (at < ids.size());
}

}  // namespace

void QWrGrup(int NELGRP, IntView MPMGRP, IntView MMGRUP, IntView MPMEGR, IntView MEGR,
             IntView ICEGR, int MXICEGPR, IntView MELTYP, int NEL, IntView MELEX, IntView MEMBERS,
             int LPUQEX, int& ISTAT) {
  (void)MEMBERS;
  for (int e = 1; e <= NEL; ++e) {
    if (MELTYP(e) == 9999 || MELTYP(e) == 11) MELEX(e) = 0;
  }
  // A name of more codes than the squeeze takes is cut to them; the
  // conversion below refuses a length below 1.
  const int ncodes = MXICEGPR < kSqueezeMax ? MXICEGPR : kSqueezeMax;
  std::array<std::int32_t, kSqueezeMax> codes{};
  std::vector<int> ids;
  for (int g = 1; g <= NELGRP; ++g) {
    if (MPMGRP(g + 1) - MPMGRP(g) <= 0) continue;
    const int id = MMGRUP(MPMGRP(g));

    codes.fill(0);
    const IntView code(codes.data(), kSqueezeMax);
    if (ncodes > 0) {
      ICOPY(ICEGR.from(static_cast<std::int64_t>(MXICEGPR) * (g - 1) + 1, ncodes), code, ncodes);
      SQZBLK(code, ncodes);
    }
    FixedText<80> text;
    int ierr = 0;
    INT2CH(text, code, ncodes, LPUQEX, ierr);
    if (ierr != 0) {
      return routineError(LPUQEX, "QWrGrup", ISTAT);
    }
    const std::string_view name = trimRight(text.view());

    // Every member that still has an ID, negative ones included.
    ids.clear();
    for (int p = MPMEGR(g); p < MPMEGR(g + 1); ++p) {
      const int e = MEGR(p);
      if (e >= 1 && e <= NEL && MELEX(e) != 0) ids.push_back(MELEX(e));
    }
    if (ids.empty()) {
      writeFmt(LPUQEX, R"(/ / "#Name  Group" I10 2X A)", {id, name});
      continue;
    }
    if (!name.empty()) writeFmt(LPUQEX, R"(/ / " Name  Group" I10 2X A)", {id, name});
    writeFmt(LPUQEX, R"(" GroupDef   " I10 "  Elem ")", {id});
    writeMembers(LPUQEX, kGroupMembers, 6, ids);
  }
}

void QWrNSet(int nNSet, IntView MNPEX, IntView MPMNSET, IntView MNSET, IntView ICNSET,
             IntView MEXNSET, int LPUQEX) {
  std::vector<int> ids;
  for (int s = 1; s <= nNSet; ++s) {
    const int first = MPMNSET(s);
    const int n = MPMNSET(s + 1) - first;
    if (n <= 0) continue;
    const int id = MEXNSET(s);
    FixedText<32> name;
    int ierr = 0;
    Id2Nam_32(name, id, ICNSET, LPUQEX, ierr);  // no slot: a blank name
    if (trimRight(name.view()).empty()) {
      const FixedText<32> none(" *No_Name_Defined*");
      writeFmt(LPUQEX, R"(/ / "#Name  NodeSet" I10 2X A)", {id, none.view()});
    } else {
      writeFmt(LPUQEX, R"(/ / " Name  NodeSet" I10 2X A)", {id, name.view()});
    }
    writeFmt(LPUQEX, R"(" NodeSet   Define  " I10 "  Node ")", {id});
    ids.clear();
    for (int p = first; p < first + n; ++p) ids.push_back(MNPEX(MNSET(p)));
    writeMembers(LPUQEX, kSetMembers, 5, ids);
  }
}

}  // namespace kelvorn
