// Control records: integer arrays of named integer values.
//
// A record REC of NWORDS words in ID form (the only form created here):
//   REC(1..NSLOT)    value slots, REC(i) the value of the i-th name
//   REC(NSLOT+1..)   the ID table of the names: capacity NSLOT, message unit,
//                    name count, upper-case flag, quiet flag, packed names
// NSLOT = (NWORDS-10)/3 for names of up to 8 characters, /5 for 16 and /9
// for 32.  The first four names are the record's own header values:
//   1 ISTTYP = -1 (ID form)   2 MXSTRU = NSLOT
//   3 IOPxyz creation date code   4 IOPyzx creation time code
// In a quiet record a name it does not hold reads as 0 silently and is added
// when first written; otherwise both are errors with a message.
//
// A record whose word 1 is 0 or more is in the fixed-name form: value i of
// the i-th name of a fixed table of 200 six-character names (STRNAM); only
// the 8-character GTSTRU and PTSTRU accept it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "support/workarray.h"

namespace kelvorn {

// Opens REC (NWORDS words) as a control record: everything zeroed, header
// stamped.  ICASE = 1 upper-cases names; IQUIET = 1 makes it quiet.  Fewer
// than two slots: message to LUN, IERR - 1, the record untouched.
void STROPN(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR);
void STROPN_16(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR);
void STROPN_32(IntView REC, int NWORDS, int ICASE, int IQUIET, int LUN, int& IERR);

// The value of NAME; 0 when the record does not hold it (with a message and
// IERR - 1 unless the record is quiet or in the fixed-name form).
int GTSTRU(IntView REC, std::string_view NAME, int LUN, int& IERR);
int GTSTRU_16(IntView REC, std::string_view NAME, int LUN, int& IERR);
int GTSTRU_32(IntView REC, std::string_view NAME, int LUN, int& IERR);

// Stores IVAL under NAME; a quiet record adds a name it does not hold yet.
// Otherwise an absent name is an error (message, IERR - 1, nothing stored).
void PTSTRU(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR);
void PTSTRU_16(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR);
void PTSTRU_32(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR);
// PTSTRU_32 into a quiet record for a NAME its caller knows the record does
// not hold (neither a stored name nor a header name): the name is appended
// without the record's search.  Same result and messages as PTSTRU_32.
void ptstruNew32(IntView REC, std::string_view NAME, int IVAL, int LUN, int& IERR);

// Position 1..200 of NAME(1:6) in the fixed name table, 0 if none (a blank
// name finds the first blank entry, 106).
int STRNAM(std::string_view NAME);

// The header stamp of now: ISTTYP = -1, the date code
// (year mod 100, plus 100 below 89)*10000 + month*100 + day - 500000 and the
// time code hour*10000 + minute*100 + second.
void STRSTP(int& ISTTYP, int& IOPxyz, int& IOPyzx);

// True when NAME (blanks around it ignored, any case) is one of the four
// header names a control record uses for itself.  Readers that store user
// names (materials, groups) in a record refuse these names with it.
bool isRecordHeaderName(std::string_view NAME);

// The names of a 32-character record REC hashed once, for the readers that
// look up a name on every line: get() answers exactly as GTSTRU_32 does
// (value, message, IERR), in constant time, as long as REC's names do not
// change after build().
class Stru32Names {
 public:
  void build(IntView REC);
  int get(IntView REC, std::string_view NAME, int LUN, int& IERR) const;

 private:
  struct KeyHash {
    std::size_t operator()(const std::array<std::int32_t, 8>& k) const;
  };
  std::unordered_map<std::array<std::int32_t, 8>, int, KeyHash> first_;
  bool built_ = false;
};

}  // namespace kelvorn
