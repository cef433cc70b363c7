// User section tables: every START USER TABLE ... END block of the STAAD
// file, with sections given in the file itself or in a table file named on
// the TABLE line.  Section i (numbered over all tables and blocks in the
// order the names appear) is geometry i of the geometry list:
//   MUSRGE row i   word 1 the table number, words 2..13 the name's codes
//   MEXGEO(i) = i, MGETYP(i) the type code, TCRGEO row i in metres
// and nUsrGeo counts the filled entries from entry 1 on.  A MEMBER PROPERTY
// line "UPTABLE table name" finds its entry through Stad_UpTab_03.
//
// Array and control names: staad/uptabnames.h.
#pragma once

#include <span>
#include <string_view>

#include "staad/scan.h"
#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// Unit on which table files are read.
constexpr int kUptabFileUnit = 41;
// Section names are compared and stored on 12 characters.
constexpr int kUptabNameLen = 12;
using UptabName = FixedText<kUptabNameLen>;

// Length factor to metres by the first two letters of the length unit, for
// the table sections and plate thicknesses: MM, CM and IN are
// single-precision constants widened, FEET 0.3048, DME 0.1 and KM 1000
// exact, anything else (METER and unset included) 1.
double stadTableLengthFactor(const StadUnits& UNITS);

// Reads every user-table block of the STAAD file on LRUSTD and stores
// nUsrGeo in MSTRU.  The geometry arrays and MUSRGE must be booked and
// zeroed.  Messages go to LPU; on failure IERR is lowered by 1 (the entries
// stored before stay, nUsrGeo is not stored).  Nothing when LRUSTD < 1.
void STAD_UPTABLE(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);

// Stores one data row, RNUMS(1..NNUM), as entry IENTRY of table ITABLE with
// the type word TYPWRD and the section name NAME (cut to 12 characters),
// converted with the length unit of UNITS.  The entry must lie within all
// four arrays.  IERR = -1 on failure (nothing stored).
void Stad_UpTab_02(int IENTRY, int ITABLE, std::string_view TYPWRD, std::string_view NAME,
                   const StadUnits& UNITS, IntView MUSRGE, int MXGEPR, int MxMUSRGE,
                   RealView TCRGEO, IntView MGETYP, IntView MEXGEO, int NNUM, RealView RNUMS,
                   int LPU, int& IERR);

// Reads the sections of table ITABLE from the file FNAME on unit LUN: the
// first word line is the type word, every later word line a section name
// (IENTRY goes up by 1), every line that starts with a number the data row
// of the current name (a row ending in a lone "-" goes on on the next
// line); "*" lines are comments; UNIT lines set the table files' own units,
// which carry over from one file to the next within a run.  A file is read
// once in a run of STAD_UPTABLE, closed once read, and a later TABLE line
// naming it takes its lines from the copy.  A line longer than 256
// characters, a number that does not read (12.5.3, 1E999) and two section
// names of the table that are one in their 12 characters are refused,
// naming the file's line; a section name cut to 12 characters is told
// once.  IERR = -1 on failure.
void Stad_Uptab_01(int& IENTRY, int ITABLE, std::string_view FNAME, IntView MUSRGE, int MXGEPR,
                   int MxMUSRGE, RealView TCRGEO, IntView MGETYP, IntView MEXGEO, int LUN,
                   int LPU, int& IERR);

// TEXT = N written as I12 and moved to the left (100 gives "100" and nine
// blanks), cut or padded to TEXT's length.
void STAD_INT2NAM(std::span<char> TEXT, int N);

// For a property line whose items, from the kind word on, are UPTABLE, the
// table number and the section name: IGEO = the entry that holds the
// section, the first one in entry order among 1..nUsrGeo.  The search ends
// at an entry of table number 0, and table number 0 is never found.
// IERR = -1 when there is none, with the messages and the dump of all
// entries on LPU (when LPU >= 1).
void Stad_UpTab_03(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& IGEO,
                   IntView MUSRGE, int MxMUSRGE, int nUsrGeo, int LPU, int& IERR);

// The name of user section IGEO as its table gave it, longer than the 12
// characters kept when it was; empty for an entry the last STAD_UPTABLE did
// not name.
std::string_view uptabWholeName(int IGEO);

// Forgets the index that Stad_UpTab_03 builds over the directory (the next
// lookup builds it again) and the section names as written.  STAD_UPTABLE
// calls it when it starts.
void uptabIndexReset();

}  // namespace kelvorn
