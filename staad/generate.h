// The generation engine: runs one batch of the command store (MPCMDS /
// CMDS) the way every generating block runs it.  The first word of each
// command is its kind:
//   data        builds records of its own
//   REPEAT      replays the command just before it, word 2 times
//   REPEAT ALL  (the batch's last command) runs the whole batch again,
//               word 2 times
// The engine knows the order of the replays; the reader knows its records:
// how a data command is built and how it is shifted by a repetition.  So
// the joint and the incidence readers share one loop and one set of rules.
#pragma once

#include <cstdint>

#include "staad/scan.h"
#include "support/workarray.h"

namespace kelvorn {

// What the engine asks of a reader.  Each call returns false after a
// failure it has reported itself; the engine then stops at once.
//   data(m)              build data command m in the current pass
//   pass(p, k)           start REPEAT ALL pass p (1, 2, ...); k is the
//                        position of the REPEAT ALL command in CMDS
//   repeat(m, r, k)      the r-th replay (1..count) of command m-1 by the
//                        REPEAT at position k in CMDS
//   misplaced()          a REPEAT first in its batch, or a REPEAT ALL
//                        that is not last: report it (returns nothing)
template <class Reader>
concept StadGenReader = requires(Reader& r, int m, std::int64_t k) {
  { r.data(m) } -> std::same_as<bool>;
  { r.pass(m, k) } -> std::same_as<bool>;
  { r.repeat(m, m, k) } -> std::same_as<bool>;
  r.misplaced();
};

// The kind of command M.
inline int stadCmdKind(IntView MPCMDS, RealView CMDS, int M) {
  return static_cast<int>(CMDS(MPCMDS(M)));
}

// Runs the NCMD commands of one batch.  True when every record was built.
// A batch that holds nothing but its REPEAT ALL builds nothing.
template <StadGenReader Reader>
bool stadGenerate(int NCMD, IntView MPCMDS, RealView CMDS, Reader& R) {
  int pass = 0;
  for (int m = 1; m <= NCMD; ++m) {
    const std::int64_t k = MPCMDS(m);
    const int kind = stadCmdKind(MPCMDS, CMDS, m);
    if (kind == kStadCmdRepeatAll) {
      if (m != NCMD) {
        R.misplaced();
        return false;
      }
      if (NCMD == 1 || pass + 1 > static_cast<int>(CMDS(k + 1))) return true;
      ++pass;
      if (!R.pass(pass, k)) return false;
      m = 0;  // the whole batch again
    } else if (kind == kStadCmdRepeat) {
      if (m == 1) {
        R.misplaced();  // nothing to repeat
        return false;
      }
      const int count = static_cast<int>(CMDS(k + 1));
      for (int r = 1; r <= count; ++r)
        if (!R.repeat(m - 1, r, k)) return false;
    } else if (!R.data(m)) {
      return false;
    }
  }
  return true;
}

}  // namespace kelvorn
