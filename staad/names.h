// Names that are keys (groups, materials, user sections) are kept on a
// fixed number of characters, and a longer name is cut.  A cut is told in
// the log; a cut that makes two different names one is refused by the
// reader that meets it, so that no member takes another name's data.
#pragma once

#include <string_view>

namespace kelvorn {

// The whole text of a name item: LONG, the scanner's text of an item longer
// than its slot (StadRecords::longItem), when there is one, else KEPT
// trimmed.
std::string_view stadWholeName(std::string_view LONG, std::string_view KEPT);

// When WHOLE is longer than the KEEP characters kept, the warning
// "<KIND> name <WHOLE> cut to its first <KEEP> characters: <cut>" about
// STAAD line LINE.
void stadNameCut(int LPU, int LINE, std::string_view KIND, std::string_view WHOLE, int KEEP);

// The detail line of two different names that are one in their first KEEP
// characters: "   <KIND> names <FIRST> and <SECOND> are one name in their
// first <KEEP> characters".
void stadNameClash(int LPU, std::string_view KIND, std::string_view FIRST, std::string_view SECOND,
                   int KEEP);

}  // namespace kelvorn
