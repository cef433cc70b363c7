// Console, file and text basics that the rest of the system leans on: the
// prompt, trimmed length and first non-blank position of blank-padded texts,
// upper-casing, opening a named file on a unit, and the local date and time.
// Only the blank (code 32) counts as blank; a tab is an ordinary character.
#pragma once

#include <span>
#include <string_view>

namespace kelvorn {

// One blank, then TEXT cut to 80 characters (trailing blanks kept), no line end.
void PROMPT(int LUN, std::string_view TEXT);
// Position of the last non-blank character, 0 for an empty or blank text.
int LENTRM(std::string_view TEXT);
// Position of the first non-blank character, 0 for an empty or blank text.
int IFNBLK(std::string_view TEXT);
// a..z to A..Z in place; nothing else changes.
void UPCASE(std::span<char> TEXT);

// Opens NAME(1:LENTRM(NAME)) on LUN as a sequential formatted text file,
// "UNKNOWN" for MODE = 0 and "OLD" for MODE > 0.  Silent; IERR = -1 on any
// failure, untouched on success.
void FOPEN(std::string_view NAME, int LUN, int MODE, int& IERR);

// The general opener: status ISTAT (2 OLD, 3 NEW, 4 SCRATCH, else UNKNOWN),
// access IACC (20, 30 direct), form IFORM (1 formatted, 2 unformatted),
// IBZERO = 1 blanks as zeros, LRECL record length for IACC = 20, IPRINT > 0
// writes the report to LUNMSG.  IERR: 0, -901 bad unit, -902 bad record
// length, or minus the platform's open status.
void FILOPN(std::string_view NAME, int LUN, int ISTAT, int IACC, int IFORM, int IBZERO, int LRECL,
            int IPRINT, int LUNMSG, int& IERR);

// Local calendar date and time of day.
void DATTIM(int& IYEAR, int& IMONTH, int& IDAY, int& IHOUR, int& IMIN, int& ISEC);

}  // namespace kelvorn
