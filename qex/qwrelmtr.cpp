// ElmTrans records.
#include "qex/qwrelmtr.h"

#include "support/format.h"

namespace kelvorn {

void QWR_ElmTr(int NEL, IntView MELEX, IntView /*MELTYP*/, IntView MELTRANS, IntView MNPEX,
               int LPUQEX) {
  bool first = true;
  for (int i = 1; i <= NEL; ++i) {
    const int t = MELTRANS(i);
    if (t == 0) continue;
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" "            Type    Node    ListType     ID ")");
      first = false;
    }
    if (t > 0) {
      // Only a host's arrays can hold a node beyond the table.
      const int node = t <= MNPEX.size() ? MNPEX(t) : t;
      writeFmt(LPUQEX, R"(" ElmTrans   GlobNode" I9 "  Elem  " I9)", {node, MELEX(i)});
    } else {
      writeFmt(LPUQEX, R"(" ElmTrans   LocNode " I9 "  Elem  " I9)",
               {-static_cast<long long>(t), MELEX(i)});
    }
  }
}

}  // namespace kelvorn
