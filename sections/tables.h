// The searches of the three built-in section tables (British, European,
// American) and the section row that a table row gives.
//
// Each table has 1000 rows (sections/tabdata.h); the row number decides the
// kind of section:
//   table      box (3)   pipe (1)  I-profile, channel (2)  angle (5)
//   British    1-300     301-500   501-700                 701-800
//   European   1-200     201-300   301-700                 701-1000
//   American   1-200     201-300   301-800                 801-1000
// British rows 801-1000 hold no section.  p1..p4 mean, by kind: box height,
// side wall, width, flange; pipe outer diameter, wall; I-profile height, web,
// flange width, flange thickness; angle first leg, thickness, second leg.
// British and European tables are in mm, the American one in inch.
#pragma once

#include <string_view>

#include "sections/tabdata.h"
#include "support/workarray.h"

namespace kelvorn {

// Which table a search runs over.
enum class SectionTable { British, European, American };

// The rows of TABLE.
const TabRow* sectionTableRows(SectionTable table);

// The type code of row R (1..1000) of TABLE, 0 for a row of no kind.
int sectionRowType(SectionTable table, int r);

// The row of a table section of type ITYPE from p1..p4 (in mm), still in
// mm: pipe P1 = p1 - 2 p2, P2 = p1, P3 = p2; I-profile P1..P6 = p1, p2, p3,
// p4, p3, p4; box P1 = p1, P2 = p2, P3 = P4 = p4, P5 = p3; angle P1 = p3 -
// p2/2, P2 = P3 = P4 = p2/2, P5 = p1, P6 = P7 = p2.  Sets all 20 words of
// ROW (those the type does not use to 0); another type leaves ROW all 0.
void stadSectionRow(int ITYPE, double p1, double p2, double p3, double p4, double (&ROW)[20]);

// Table searches.  NAME is the section name, blank-padded (up to 64
// characters); the first row whose name equals it exactly (case counts)
// wins.  Found: ITYPE from the row's range, ID = ITYPE*10000 + row (British,
// American) or ITYPE*100000 + row (European), ROW(1..20) the section row in
// metres (American values x 25.4 first, then all x 0.001).  Not found:
// ITYPE = 0, ID = 0, ROW(1..20) = 0.  The European search decodes a name in
// no row as a hollow section (Stad_HolSect) before it gives up.  Words of
// ROW beyond 20 are not touched.
void Stad_Brit_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW);
void Stad_Euro_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW);
void Stad_US_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW);

// Copies the 20 words of SRC into ROW (at most its size).
void stadPutRow(const double (&SRC)[20], RealView ROW);

}  // namespace kelvorn
