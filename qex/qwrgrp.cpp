// Group and node-set records.
#include "qex/qwrgrp.h"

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

// The values of a member list, for a layout that repeats per line.
std::vector<FmtArg> asArgs(const std::vector<int>& ids) {
  std::vector<FmtArg> args;
  args.reserve(ids.size());
  for (int id : ids) args.emplace_back(id);
  return args;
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
    const auto args = asArgs(ids);
    writeFmt(LPUQEX, kGroupMembers, args);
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
    const auto args = asArgs(ids);
    writeFmt(LPUQEX, kSetMembers, args);
  }
}

}  // namespace kelvorn
