// Console, file and text basics (see basics.h).
#include "support/basics.h"

#include <cmath>

#include "support/format.h"
#include "support/platform.h"

namespace kelvorn {

void PROMPT(int LUN, std::string_view TEXT) {
  char buf[81];
  buf[0] = ' ';
  // TEXT is cut to 80 characters so that it fits after the leading blank in the 81-character
  // buffer; a 100-character prompt writes a blank and its first 80 characters, with no line end,
  // so the reply is typed on the same line.
  std::size_t k = TEXT.size() < 80 ? TEXT.size() : 80;
  TEXT.copy(buf + 1, k);
  plat::writeNoAdvance(LUN, std::string_view(buf, k + 1));
}

namespace {

bool allBlank(std::string_view t, std::size_t from) {
  for (std::size_t i = from; i < t.size(); ++i)
    if (t[i] != ' ') return false;
  return true;
}

}  // namespace

int LENTRM(std::string_view TEXT) {
  const int len = static_cast<int>(TEXT.size());
  int start = len;
  // Long, mostly blank fields are common (names in 256-character buffers):
  // try a few points first and scan back from the first one past the text.
  static const float kProbe[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.7f};
  // Each probe k checks whether TEXT(k..len) is all blank. For len = 256 and text "ABC", f = 0.1
  // gives k = 26, so the scan below starts at 26 and returns 3. When no probe succeeds, the whole
  // text is scanned back from len.
  for (float f : kProbe) {
    int k = static_cast<int>(std::lround(static_cast<double>(f) * len));
    if (k > 1 && k <= len && allBlank(TEXT, static_cast<std::size_t>(k - 1))) {
      start = k;
      break;
    }
  }
  for (int i = start; i >= 1; --i)
    if (TEXT[static_cast<std::size_t>(i - 1)] != ' ') return i;
  return 0;
}

int IFNBLK(std::string_view TEXT) {
  for (std::size_t i = 0; i < TEXT.size(); ++i)
    if (TEXT[i] != ' ') return static_cast<int>(i + 1);
  return 0;
}

void UPCASE(std::span<char> TEXT) {
  // Only ASCII a..z move, by the fixed offset of 32 between the cases; accented or other bytes
  // stay as they are.
  for (char& c : TEXT)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void FOPEN(std::string_view NAME, int LUN, int MODE, int& IERR) {
  // A negative MODE keeps the status of the previous call.
  static int istat = 1;
  if (MODE == 0) istat = 1;
  if (MODE > 0) istat = 2;
  int ierr = 0;
  // Passes sequential access, the formatted form and LUNMSG = -1, so FILOPN writes no message and
  // no report.
  FILOPN(NAME.substr(0, static_cast<std::size_t>(LENTRM(NAME))), LUN, istat, 0, 1, 0, 0, 0, -1,
         ierr);
  if (ierr != 0) IERR = -1;
}

void FILOPN(std::string_view NAME, int LUN, int ISTAT, int IACC, int IFORM, int IBZERO, int LRECL,
            int IPRINT, int LUNMSG, int& IERR) {
  // Message A: its header line, then the line that says what went wrong.
  auto messageA = [&](std::string_view layout, std::initializer_list<FmtArg> detail) {
    if (LUNMSG <= 0) return;
    writeFmt(LUNMSG, R"(/ / / " *** ERROR DURING OPENING OF FILE UNIT" I5)", {LUN});
    writeFmt(LUNMSG, layout, detail);
  };
  // The unit check comes before IERR is cleared, so a bad unit returns -901 without reaching the
  // platform.
  if (LUN < 1 || LUN > 99) {
    messageA(R"(5X "ILLEGAL FILE UNIT")", {});
    IERR = -901;
    return;
  }
  IERR = 0;
  plat::Status status = plat::Status::Unknown;
  std::string_view statusName = "UNKNOWN";
  switch (ISTAT) {
    case 2: status = plat::Status::Old, statusName = "OLD"; break;
    case 3: status = plat::Status::New, statusName = "NEW"; break;
    case 4: status = plat::Status::Scratch, statusName = "SCRATCH"; break;
    default: break;
  }
  // Direct access alone makes a file unformatted by default; IFORM 1 or 2 overrides the form for
  // either access.
  bool direct = IACC == 20 || IACC == 30;
  bool formatted = !direct;
  if (IFORM == 1) formatted = true;
  if (IFORM == 2) formatted = false;
  int recl = 0;
  if (IACC == 20) {
    if (LRECL < 1) {
      messageA(R"(5X "ILLEGAL RECORD LENGTH =" I5)", {LRECL});
      IERR = -902;
      return;
    }
    // A formatted direct record is counted in bytes, four per word: LRECL = 32 gives recl = 128.
    // An unformatted record keeps LRECL as it is.
    recl = formatted ? LRECL * 4 : LRECL;
  } else if (IACC == 30) {
    recl = 128;
  }
  // Blanks read as zeros only in formatted files; IBZERO is ignored for unformatted ones.
  bool zero = IBZERO == 1 && formatted;
  int s = plat::open(LUN, NAME, status, direct ? plat::Access::Direct : plat::Access::Sequential,
                     formatted ? plat::Form::Formatted : plat::Form::Unformatted,
                     zero ? plat::Blank::Zero : plat::Blank::Null, recl);
  // A positive platform status means failure; IERR takes its negative, so s = 5 gives IERR = -5.
  if (s > 0) {
    messageA(R"~(5X "ERROR CODE =" I5 "  (SYSTEM PARAMETER)")~", {s});
    IERR = -s;
    return;
  }
  if (IPRINT > 0 && LUNMSG >= 1) {
    if (status == plat::Status::Scratch)
      writeFmt(LUNMSG, R"(/ / / 5X "A SCRATCH FILE IS OPENED ON UNIT NO." I4)", {LUN});
    else
      writeFmt(LUNMSG, R"(/ / / 5X "FILE  " A / 5X "IS OPENED ON UNIT NO." I4)", {NAME, LUN});
    writeFmt(LUNMSG,
             R"~(5X "FILE CHARACTERISTICS :" / 10X "STATUS =" A7 / 10X "ACCESS =" A10 / 10X "FORM   =" A11 / 10X "LENGTH =" I5 " WORDS/BYTES PER RECORD (SECTOR)")~",
             {statusName, direct ? "DIRECT" : "SEQUENTIAL", formatted ? "FORMATTED" : "UNFORMATTED",
              recl});
    if (formatted) writeFmt(LUNMSG, R"(10X "BLANK  =" A4)", {zero ? "ZERO" : "NULL"});
  }
}

void DATTIM(int& IYEAR, int& IMONTH, int& IDAY, int& IHOUR, int& IMIN, int& ISEC) {
  IYEAR = IMONTH = IDAY = IHOUR = IMIN = ISEC = 0;
  plat::DateTime t = plat::now();
  IYEAR = t.year;
  IMONTH = t.month;
  IDAY = t.day;
  IHOUR = t.hour;
  IMIN = t.minute;
  ISEC = t.second;
}

}  // namespace kelvorn
