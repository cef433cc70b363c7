// Boundary codes of one SUPPORTS line: the kind word (PINNED, FIXED,
// ENFORCED), the releases after FIXED BUT, and the joints they apply to.
#include <string_view>

#include "staad/node.h"
#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

void Stad_Support(IntView NBOUN, IntView LIST, int NLIST, IntView /*MNPEX*/, int /*NNP*/, int N,
                  IntView ITYPES, RealView /*RVALS*/, TextArray WORDS, int LPU, int& IERR,
                  const IdIndex& INDEX) {
  auto word = [&](int i) { return std::string_view(WORDS(i).data(), WORDS(i).size()); };
  auto begins = [&](int i, std::string_view key) { return word(i).substr(0, key.size()) == key; };

  // Codes FX FY FZ MX MY MZ: PINNED holds the translations, FIXED and
  // ENFORCED all six, less the releases named after BUT.
  int code[6] = {1, 1, 1, 1, 1, 1};
  if (begins(1, "PIN")) {
    code[3] = code[4] = code[5] = 0;
  } else if (N >= 3 && begins(2, "BUT")) {
    static constexpr std::string_view kRelease[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int i = 3; i <= N; ++i) {
      if (ITYPES(i) != kStadWord) continue;
      if (word(i)[0] == 'K') {
        // Spring supports are not converted; the user is told.
        writeFmt(plat::kStdOut, R"("**SpringSuppNot Implemented!")");
        continue;
      }
      for (int c = 0; c < 6; ++c)
        if (begins(i, kRelease[c])) code[c] = 0;
    }
  }

  for (int j = 1; j <= NLIST; ++j) {
    const int k = INDEX.find(LIST(j));
    if (k == 0) {
      writeFmt(LPU, R"(/ 2X "*** ERROR IN Stad_Support ***")");
      writeFmt(LPU, R"(/ / "   Error during read of *Support*  input: " / "   Nonexistent Joint ID       : " I10)",
               {LIST(j)});
      IERR -= 1;
      return;
    }
    for (int c = 0; c < 6; ++c) NBOUN(6 * (k - 1) + 1 + c) = code[c];
  }
}

}  // namespace kelvorn
