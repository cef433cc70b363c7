/*
 * Writes the log lines for name items longer than their kept width: the whole text of an item, the
 * warning that it was cut, and the line about two names the cut makes one.
 */
#include "staad/names.h"

#include <algorithm>

#include "staad/scan.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {

std::string_view stadWholeName(std::string_view LONG, std::string_view KEPT) {
  return LONG.empty() ? trimRight(KEPT) : LONG;
}

void stadNameCut(int LPU, int LINE, std::string_view KIND, std::string_view WHOLE, int KEEP) {
  // A negative KEEP counts as 0, so any non-empty name is then reported as cut; with KEEP 16, a
  // 20-character name is warned and shown cut to 16 characters.
  const auto keep = static_cast<std::size_t>(std::max(KEEP, 0));
  if (WHOLE.size() <= keep) return;
  stadWarning(LPU, LINE, R"(A " name " A " cut to its first" I3 " characters: " A)",
              {KIND, WHOLE, KEEP, trimRight(WHOLE.substr(0, keep))});
}

void stadNameClash(int LPU, std::string_view KIND, std::string_view FIRST, std::string_view SECOND,
                   int KEEP) {
  writeFmt(LPU, R"("   " A " names " A " and " A " are one name in their first" I3 " characters")",
           {KIND, FIRST, SECOND, KEEP});
}

}  // namespace kelvorn
