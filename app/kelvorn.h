// The run driver: the console dialogue, the log, the fixed sequence of STAAD
// readers and the writer, and the end-of-run banners.
#pragma once

#include <span>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// Converts one STAAD file.  MODE 1 is the stand-alone run of the command
// line.  Returns 0 after a successful conversion, -1 after a failed one.
int KELVORN(IntView IW, RealView RW, int NWIWA, IntView IW2, IntView spare, int MODE);

// Returns the driver's own state (units, titles) to that of a fresh process.
void kelvornReset();

// The answer rule of the dialogue's yes/no questions: the first character of
// the line, upper-cased, is "Y".  An empty line or a leading blank is no.
bool answerIsYes(std::string_view line);

// Reads one dialogue line from LUN into FIELD; the end of the input or a read
// error there ends the run (there is no way to go on without an answer).
void readAnswer(int LUN, std::span<char> FIELD);

}  // namespace kelvorn
