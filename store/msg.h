// The store's message channel and three small text/code converters.
//
// A message is one text in which line-feed characters (code 10) separate its
// lines.  MSGPUT writes it to a unit, one line per piece, or stores it in /
// fetches it from a message block: an integer block whose
//   word 1 is -321, word 2 its length L (more than 100), word 3 the status of
//   the stored text (0 none, negative an error, positive a note, -103 cut for
//   lack of room), word 4 the first word of the text (11), word 5 the word
//   after its terminating 0; from word 11 the text, one code per word.
#pragma once

#include <span>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// Writes TEXT up to its last non-blank character to unit IWR (IWR >= 1),
// each line-feed-separated piece as a line of its own.  IWR < 1: nothing.
void MSGPUT(int IWR, int STATUS, std::string_view TEXT, std::string_view ACTION);
// The block form: when BLOCK(1) is -321, ACTION "S"tore puts TEXT into the
// block under STATUS and "F"etch copies the stored text into TEXT; otherwise
// BLOCK(1) is taken as the unit.
void MSGPUT(IntView BLOCK, int STATUS, std::span<char> TEXT, std::string_view ACTION);
// The same routine under its second name.
void MSGPUT2(int IWR, int STATUS, std::string_view TEXT, std::string_view ACTION);
void MSGPUT2(IntView BLOCK, int STATUS, std::span<char> TEXT, std::string_view ACTION);

// A(1..N) = 32 (the blank code).
void IBLANK(IntView A, int N);
// CODES(i) = character code of TEXT(i), i = 1..N (positions beyond TEXT
// count as blanks).
void MSGC2I(std::string_view TEXT, IntView CODES, int N);
// TEXT = blanks, then TEXT(i) = the character of CODES(i), i = 1..N.
void MSGI2C(std::span<char> TEXT, IntView CODES, int N);

}  // namespace kelvorn
