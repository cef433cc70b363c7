// Text held in integer arrays, digit codes, the token splitter for free
// lines, and searches in integer arrays.
//
// A character-code array holds one character code (0 to 255) per integer,
// 0 ending the text: the output prefix, load-case titles, user table names
// and group names travel through the work array that way.  A digit code packs
// small decimal flags into one integer, the first digit most significant (the
// member end releases).  The integer from a real (nearestInt, truncInt) lives
// in support/convert.h.
#pragma once

#include <span>
#include <string_view>

#include "support/convert.h"
#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// STRS holds NSTR blank-padded strings of one length, one after the other
// (a single string is passed as it is).  Sets all MAXLEN x NSTR words of
// ICODE to 0, then stores the codes of string k without its trailing blanks
// in column k (words (k-1)*MAXLEN + 1 on).  A string longer than MAXLEN stops
// the conversion with a message to LUN and IERR lowered by 1; the columns
// done stay, later ones stay 0.
void CH2INT(std::string_view STRS, IntView ICODE, int MAXLEN, int NSTR, int LUN, int& IERR);

// TEXT = blanks, then the characters of ICODE(1..min(N, length of TEXT)),
// stopping at the first code 0.  N < 1: message to LUN, IERR lowered by 1,
// TEXT blank.
void INT2CH(std::span<char> TEXT, IntView ICODE, int N, int LUN, int& IERR);

// MODE 1 packs IDIG(1..NDIG) into IVAL; MODE 2 unpacks IVAL into
// IDIG(1..NDIG); other modes only settle NDIG.  NDIG < 1 becomes 6 and
// NDIG > 10 becomes 10, written back.  Packing wraps as 32-bit arithmetic
// does (ten digits with a first digit above 2 do not fit); a negative IVAL
// unpacks to zeros.
void DIGCOD(IntView IDIG, int& IVAL, int MODE, int& NDIG);

// The first k in 1..N with IARR(k) = IVAL; 0 when none or N < 1.
int LOCINT(int IVAL, IntView IARR, int N);

// The position of the value of rank K among IARR(1..N); 0 when no value has
// that rank.  Positive values rank first, ascending; negative values follow
// by ascending magnitude; zeros have no rank.  Equal values share a rank and
// the ranks behind them are skipped (5, 5, 7 rank 1, 1, 3); the first
// position of a shared rank is given.
int KTHPOS(IntView IARR, int N, int K);

// Every rank at once, from one sort: IPOS(K) = KTHPOS(IARR, N, K) for
// K = 1..N.  For callers that walk all ranks (the write order).
void kthPositions(IntView IARR, int N, IntView IPOS);

// IPTR(K+1) - IPTR(K): the number of entries of item K of a pointer list.
int NPTRLN(int K, IntView IPTR);

// Splits LINE at blanks into tokens, classified by TOKTYP: ITYPE(i) 1
// integer, 2 real, 3 text; RVAL(i) the number (0 for a text); WORDS(i) the
// text, cut or padded to the element length (blank for a number).  NTOK =
// number of tokens stored.  The arrays hold min(ITYPE, RVAL, WORDS sizes)
// tokens; a line with more tokens stores that many, writes a message to LUN
// and lowers IERR by 1.
void TOKLIN(int& NTOK, IntView ITYPE, RealView RVAL, TextArray WORDS, std::string_view LINE,
            int LUN, int& IERR);

// Classifies TOKEN(1:LEN), trimmed of blanks: ITYPE 0 blank, 1 integer,
// 2 real, 3 text; VALUE the number for 1 and 2, else 0.  A token of the form
// of a number that does not convert is a real when it reads as one (an
// integer beyond 32 bits), else a text.
void TOKTYP(std::string_view TOKEN, int LEN, int& ITYPE, double& VALUE);

// CH(1:1) is (is not) one of 0 to 9.
bool ISDIGT(std::string_view CH);
bool NOTDGT(std::string_view CH);

// How often CH(1:1) occurs in TEXT without its trailing blanks.
int NCHOCC(std::string_view TEXT, std::string_view CH);

// Replaces every CHOLD(1:1) by CHNEW(1:1) in TEXT without its trailing
// blanks.
void REPLCH(std::span<char> TEXT, std::string_view CHOLD, std::string_view CHNEW);

}  // namespace kelvorn
