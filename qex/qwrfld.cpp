// FLOODED records.
#include "qex/qwrfld.h"

#include <vector>

#include "qex/util.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

void QWRFLD(int NEL, IntView MELFLD, IntView MELEX, IntView ORDER, IntView IDLIST, int LPUQEX,
            int& ISTAT) {
  (void)ISTAT;  // no failure of its own
  bool any = false;
  for (int i = 1; i <= NEL && !any; ++i) any = MELFLD(i) > 0;
  if (!any) return;

  writeOrder(NEL, MELEX, ORDER);
  int n = 0;
  for (int k = 1; k <= NEL; ++k) {
    const int i = ORDER(k);
    if (i != 0 && MELFLD(i) == 1) IDLIST(++n) = MELEX(i);
  }

  writeFmt(LPUQEX, R"("'" / "'" 12X " Elem ID_1 Elem ID_2 Elem_ID_3 ...... ")");
  // One record: the layout starts again, keyword and all, every six IDs.
  std::vector<FmtArg> ids;
  ids.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) ids.emplace_back(IDLIST(k));
  writeFmt(LPUQEX, R"(" FLOODED    " 6I10)", ids);
}

}  // namespace kelvorn
