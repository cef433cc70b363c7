// The load item lines: what one data line of a JOINT LOAD, ELEMENT LOAD or
// MEMBER LOAD block adds to the current case, in metres and newtons.
//
// Each routine gets the current case C (internal number) and its case
// number CASENO (for messages), the line's expanded ID list IDS(1..NIDS) of
// external IDs, and the line's items from the kind word on: M items of
// ITYPES / RVALS / WORDS, item 1 the kind word.  The load arrays are passed
// whole (layouts in store/model.h); each routine finds case C's block
// itself.  Loads are added to what the case holds; only the shell load
// kind MLOTYP is overwritten.
//
// IDs are looked up first match; INDEX, when given, is the hashed index of
// MNPEX (Stad_NodeLoad) or MELEX (the other two) and answers the same.
//
// Every value and distance the line gives must read as a number: a word or
// text there (1O, ABC, 1.0.0, an expression that does not evaluate), or
// nothing where the kind needs a value, is the routine's error naming the
// token and the line (stadNotANumber); LONG gives the whole text of a token
// longer than its slot.
//
// A value that is not finite once scaled, or a sum that would not be, is
// refused (stadFinite, naming the STAAD line).  A line that loads nothing
// (no direction, TR, UMO, CMO) is warned on the console and in the log,
// naming its line.  Every failure writes its lines to LPU and lowers IERR
// by 1 (Stad_MembLoad sets it to -1 after a failure of LDCONV); what the
// line added before the failure stays.
#pragma once

#include <string_view>

#include "support/idindex.h"
#include "staad/scan.h"
#include "support/workarray.h"

namespace kelvorn {

// The whole texts of the line's items longer than their 16 characters:
// item I of an item routine's items is item I + SHIFT of the record that
// RECORDS gave last.  Empty when not known.
struct LoadLongItems {
  const StadRecords* RECORDS = nullptr;
  int SHIFT = 0;
  std::string_view operator()(int I) const {
    return RECORDS != nullptr ? RECORDS->longItem(I + SHIFT) : std::string_view();
  }
};

// Joint loads: pairs of a degree-of-freedom word (FX FY FZ MX MY MZ) and a
// value.  Any other word where a degree of freedom belongs is warned, naming
// it and the line, and passed over with its value (the item after it,
// unless that is a degree of freedom); a number there is warned and passed
// over alone; the line goes on with the next pair.  A degree of freedom
// without its value fails.
void Stad_NodeLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MNPEX, int NNP, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   RealView CONLOA, int LPU, int& IERR, const IdIndex* INDEX = nullptr, LoadLongItems LONG = {});

// Element loads: PR <direction> <pressure> into SURLOA words 1 to 3, the
// kind (0 global with a leading G, 1 local) into MLOTYP; TR only checks its
// elements and leaves both as they are.  MNPC .. ZLOC are not used.
void Stad_ElemLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView SURLOA, IntView MLOTYP, int LPU,
                   int& IERR, const IdIndex* INDEX = nullptr, LoadLongItems LONG = {});

// Member loads: UNI, LIN, TRA as the equivalent linear load over the whole
// member into DISLOA (TRA w1 w2 from w1 at its start to w2 at its end, LIN
// w1 w2 from w1 at end 1 to w2 at end 2; LIN with a third value as its mean
// over the member, warned once per line); CON split over the two end nodes
// into CONLOA; UMO and CMO accepted, nothing stored.  A direction X, Y or Z
// with a leading G is the model's axis; without one it is the member's own
// (stadMemberAxes, turned by BETA(i) degrees for internal element i, 0 for
// an element beyond BETA), stored as its global components; UNI with a
// leading P is a load per unit of the length projected across the model's
// axis, stored along that axis times projected length over length.  P is no
// prefix for LIN, TRA and CON (no direction).  A member shorter than
// 1.0E-6 m is reported on the console (and the log) and passed over; so is
// a plate the list names (one warning per line, with the first plate).  The
// loaded stretch of UNI and TRA is clamped to each member, a cut end taking
// the intensity the load has there: a stretch given end first is read from
// d2 to d1 (each intensity with its point), one that starts beyond end 2
// loads nothing, and one that reaches past an end is cut there; each is
// warned once per line, naming the line (and how many members, the first of
// them).  A CON load at a negative distance is put at mid-span, as one at no
// distance, and warned once per line.  MELECC, ECC, MELLOC and ZLOC are not
// used.
void Stad_MembLoad(int C, int CASENO, IntView IDS, int NIDS, IntView MELEX, int NEL, int M,
                   IntView ITYPES, RealView RVALS, TextArray WORDS, const StadUnits& UNITS,
                   IntView MNPC, IntView MPMNPC, RealView TCOORD, IntView MELECC, RealView ECC,
                   IntView MELLOC, RealView ZLOC, RealView DISLOA, int NNP, RealView CONLOA,
                   int LPU, int& IERR, const IdIndex* INDEX = nullptr, LoadLongItems LONG = {},
                   RealView BETA = {});

}  // namespace kelvorn
