// Member and element properties: every MEMBER PROPERTY and ELEMENT PROPERTY
// block of the STAAD file gives the elements of its lines a geometry of the
// geometry list (MEXGEO / MGETYP / TCRGEO, NGE entries after the nUsrGeo
// user sections) in MELGEO.
//
// A line is an element list (numbers and TO ranges, or a group name) and a
// form from its kind word on, chosen by the kind word's first two letters:
//   TA, PR  (TABLE, TAPERED, PRISMATIC)   kind class "FIX", member blocks
//   UP      (UPTABLE)                     kind class "USR", member blocks
//   TH      (THICKNESS)                   kind class "USR", element blocks
// The standard word of a block (its header's third item, "DEFAULT" when
// the header has two items) chooses the section tables of the FIX forms.
// Table sections are shared by ID; every form given by parameters makes a
// geometry of its own.  At the end every element must have a geometry.
#pragma once

#include <string_view>

#include "sections/geolist.h"
#include "staad/scan.h"
#include "support/idindex.h"
#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// The kind classes.
constexpr std::string_view kPropFixed = "FIX";
constexpr std::string_view kPropUser = "USR";

// Element IDs (the first position in MELEX) and geometry IDs in constant
// time; the routines below search MELEX linearly without it, with the same
// results.
struct PropLookup {
  IdIndex elements;
  GeoIndex geos;
};

// The property passes, run by Stad_Elem once the element arrays (and the
// group arrays, when NELGRP > 0) exist: every block of both kinds, then the
// check that every element has a geometry ("No Geo defined for Elem:" and
// the ID, one line per element), then NGE into MSTRU.  Each pass starts in
// metres and reads each ";" record as a line of its own; a line's element
// list holds what it expands to, repeats included, as far as the work array
// has room.  A section row the units make infinite is refused.  Failures
// write their lines to LPU, the cause and, for a failure on a data line,
// that line ("   At line N of the STAAD file"), and lower IERR by 1 (the
// caller adds its own line); the assignments made before them stay.
void stadPropertyPasses(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);

// One MEMBER PROPERTY line: LIST(1..NLIST) external element IDs, the form
// from its kind word on in N items of ITYPES / RVALS / WORDS, its kind
// class KIND and the block's standard word STANDARD.  A FIX form is decoded
// (Stad_Gt_Prof) and found or appended; a USR form names a user section
// (Stad_UpTab_03); THICKNESS is refused.  Sets MELGEO of the listed
// elements.  IERR = -1 on a failure of the form, IERR - 1 on an ID that is
// no element (the rest of the list stays unassigned); either names the
// STAAD line last read after the cause.
void Stad_MembProf(int& NGE, IntView MEXGEO, RealView TCRGEO, IntView MGETYP, int MXGEPR,
                   int MXGEOS, IntView MELGEO, int nUsrGeo, IntView MUSRGE, int MxMUSRGE,
                   IntView LIST, int NLIST, IntView MELEX, int NEL, std::string_view STANDARD,
                   std::string_view KIND, const StadUnits& UNITS, int N, IntView ITYPES,
                   RealView RVALS, TextArray WORDS, int LPU, int& IERR,
                   PropLookup* LOOKUP = nullptr);

// One ELEMENT PROPERTY line, as Stad_MembProf; only THICKNESS (USR) forms.
void Stad_ElemProp(int& NGE, IntView MEXGEO, RealView TCRGEO, IntView MGETYP, int MXGEPR,
                   int MXGEOS, IntView MELGEO, int nUsrGeo, IntView MUSRGE, int MxMUSRGE,
                   IntView LIST, int NLIST, IntView MELEX, int NEL, std::string_view STANDARD,
                   std::string_view KIND, const StadUnits& UNITS, int N, IntView ITYPES,
                   RealView RVALS, TextArray WORDS, int LPU, int& IERR,
                   PropLookup* LOOKUP = nullptr);

// A TABLE, TAPERED or PRISMATIC form by the standard's routine (first three
// letters BRI, EUR, AME, else none), then, when that fails, from the user
// profile file.  ID, ITYPE and ROW (100 reals, zero) are the results;
// IERR = -1 when both fail.
void Stad_Gt_Prof(std::string_view STANDARD, int N, IntView ITYPES, RealView RVALS,
                  TextArray WORDS, int& ID, int& ITYPE, RealView ROW, const StadUnits& UNITS,
                  int LPU, int& IERR);

// THICKNESS t: ID -100000, type 10, ROW(1) = t in metres, ROW(2..7) = 0.
// IERR = -1 for another form or a THICKNESS without a number after it, with
// a line that says which.
void Stad_Gt_ElmThick(int N, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                      RealView ROW, const StadUnits& UNITS, int LPU, int& IERR);

}  // namespace kelvorn
