// BEAMHING records.
#include "qex/qwrfix.h"

#include <array>
#include <cstdint>

#include "support/chars.h"
#include "support/format.h"

namespace kelvorn {

namespace {

// The hinge record, kept compiled.
FmtLayout kHinge(R"(" BEAMHING   " 6I2 5X 6I2 2X I10)");

constexpr int kRigid = 111111;
}  // namespace

void QWRFIX(int NEL, IntView MELFIX, IntView /*MNPC*/, IntView MPMNPC, IntView MELEX, int LPUQEX) {
  bool first = true;
  for (int i = 1; i <= NEL; ++i) {
    const std::int64_t p = MPMNPC(i);
    if (MPMNPC(i + 1) - p != 2) continue;
    // Codes beyond the array (a host's element order) are no release.
    if (p < 1 || p + 1 > MELFIX.size()) continue;
    int c1 = MELFIX(p), c2 = MELFIX(p + 1);
    if (c1 == kRigid && c2 == kRigid) continue;
    std::array<std::int32_t, 12> d{};
    int ndig = 6;
    DIGCOD(IntView(d.data(), 6), c1, 2, ndig);
    DIGCOD(IntView(d.data() + 6, 6), c2, 2, ndig);
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" 15X "End 1" 12X "End 2        Elem ID")");
      first = false;
    }
    writeFmt(LPUQEX, kHinge,
             {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], MELEX(i)});
  }
}

}  // namespace kelvorn
