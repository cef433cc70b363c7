// The user profile file "user_prof.txt" (working folder, unit 29): sections
// that no standard table resolves, one per data line.
//
// A line counts in its first 256 characters.  A line beginning with a
// blank, "!", "#", "%" or "*", and an empty line, is a comment; every other
// line is a data line, numbered 1, 2, 3 ... in file order.  Columns 1-16
// hold the section name; from column 17 follow the type code (1 pipe,
// 2 I-profile, 3 box, 5 angle) and p1..p4 in mm as in the standard tables
// (sections/tables.h), separated by blanks or commas.
#pragma once

#include <span>
#include <string_view>

#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

constexpr int kUserProfUnit = 29;
constexpr std::string_view kUserProfFile = "user_prof.txt";

// Item kind of a text item in ITYPES (1 integer, 2 real, 3 text).
constexpr int kProfItemText = 3;

// Searches the user profile file for NAME (its first 16 characters, trimmed
// and upper-cased; the file's names are compared upper-cased too).  The file
// is read once per run, at the first search, and kept in memory (a change
// on disk shows in the next run); a missing file, or one that is no regular
// file, is a file without the section.  The first matching data line wins:
// the console gets " Section : " key " Found! ", ITYPE its type code; for
// type 1, 2, 3 or 5 ID = type*100000 + the data-line number and ROW(1..20)
// the row in metres; for any other type ID = 0 and ROW(1..20) = 0 (type 0
// is "not found").  A data line whose values do not read is skipped with a
// warning to LUNMSG for each search that passes it, and still counts as a
// data line; a search that passes a read error of the file ends the run.
void Stad_User_Tab(std::string_view NAME, int& ITYPE, int& ID, RealView ROW, int LUNMSG);

// Forgets the user profile file read in this process: the next search reads
// it again.  The driver calls it when a conversion starts.
void userProfReset();

// Fallback after a profile routine failed on a property form.  NPAR items
// from the form word on, in ITYPES / RVALS / WORDS.  Serves TABLE ST name
// (exactly three items, the third text) from the user profile file: found,
// it sets ID, ITYPE and ROW and, with LPU >= 1, tells the log; failing, it
// writes its error to LPU (none for a form it does not serve) and sets
// IERR = -1.  A line found whose type is not 1, 2, 3 or 5 (0 included) is
// refused for its type, so the log agrees with the console's "Found!".
// UNITS (length, force, mass, time, spare) is not needed: the file is in
// mm.
void Stad_User_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID,
                    int& ITYPE, RealView ROW, std::span<const FixedText<8>, 5> UNITS, int LPU,
                    int& IERR);

}  // namespace kelvorn
