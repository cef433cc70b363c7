// ID tables: identifiers of up to 8, 16 or 32 characters mapped to their
// position, stored packed into integers (no strings are kept).
//
// A table T of capacity C and W words per entry (W = 2, 4, 8) takes 5 + W*C
// words:  T(1) capacity   T(2) message unit (0 or less: unit 6)
//         T(3) entries    T(4) upper-case flag (1 = fold a..z)
//         T(5) quiet flag (for the control record)
//         T(6 + W*(i-1)) .. T(5 + W*i)   entry i
//
// Identifier code: character c (33..126) is the two decimal digits of c-30,
// four characters to a word, the first one most significant ("IDPROG" packs
// to 43385052, 49410000).  A word below 0 marks an illegal identifier.
//
// Lookups and additions ignore leading and trailing blanks of NAME, but the
// length limit counts the leading ones.  They report illegal names and a
// full table on the table's unit and return 0; there is no error counter.
#pragma once

#include <span>
#include <cstdint>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// Position 1..T(3) of NAME in the 8-character table T; 0 when absent, 0 with
// a message when NAME is illegal.
int IDXIST(IntView T, std::string_view NAME);
int IDXIST_16(IntView T, std::string_view NAME);
int IDXIST_32(IntView T, std::string_view NAME);

// INDEX = position of NAME, added at the end when absent; INDEX = 0 with a
// message when NAME is illegal or the table is full (the table unchanged).
void IDADD(IntView T, std::string_view NAME, int& INDEX);
void IDADD_16(IntView T, std::string_view NAME, int& INDEX);
void IDADD_32(IntView T, std::string_view NAME, int& INDEX);
// IDADD_32 for a NAME its caller knows T does not hold: appended without
// the search, so a caller that keeps its own hashed set of names adds n
// names in linear time.  Messages as IDADD_32.
void idAppendNew32(IntView T, std::string_view NAME, int& INDEX);

// NAME packed as the 32-character ID table T stores and compares it (folded
// when T folds) into CODES; false, writing nothing, for a name the table's
// routines refuse as illegal.
bool idPack32(IntView T, std::string_view NAME, std::int32_t (&CODES)[8]);

// Packs NAME (at most 8 characters, no blanks) into two words.  A bad
// character among 1-4 gives IPK1 = -1, IPK2 = 0; among 5-8 IPK2 = -1.
void IDPK8(std::string_view NAME, int& IPK1, int& IPK2);
// Packs NAME (at most 4 characters) into one word; -1 for a bad character,
// 0 for an empty NAME.
void IDPK4(std::string_view NAME, int& IPK);
// CODES(1..N) = 0, then group i (characters 4i-3..4i) of NAME, without its
// trailing blanks, packed with IDPK4 into CODES(i).
void IDPKN(std::string_view NAME, IntView CODES, int N);

// Unpacks one word into up to 4 characters of TEXT (blanked first); NCH =
// characters placed, -1 when a digit pair is not a character code.
void IDUPK4(int IPK, std::span<char> TEXT, int& NCH);
// Unpacks CODES(1..N) into TEXT (blanked first), stopping at the first word
// without characters; NCH = the running count of characters.  Characters of
// group i land only at positions up to NCH.
void IDUPKN(IntView CODES, int N, std::span<char> TEXT, int& NCH);

// NAMOUT = identifier of entry K of the 32-character table T; blank, with a
// message on T's unit, when K is out of range or the entry is empty.
void IDGTCH_32(std::span<char> NAMOUT, IntView T, int K);
// NAMOUT = the name whose value slot (5 onwards; the four header slots are
// skipped) holds IVAL in the 32-character control record REC; blank when
// none does.  A record not in ID form: message to LUN, IERR - 1.
void Id2Nam_32(std::span<char> NAMOUT, int IVAL, IntView REC, int LUN, int& IERR);

}  // namespace kelvorn
