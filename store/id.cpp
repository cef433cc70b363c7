// ID tables of 8-, 16- and 32-character identifiers and the packing of
// identifiers into integers (two decimal digits of code-30 per character,
// four characters to a word).  The tables compare packed words only, so a
// lookup is a scan of a few integers per entry.
#include "store/id.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "support/basics.h"
#include "support/format.h"
#include "support/text.h"

namespace kelvorn {

namespace {

constexpr std::int32_t kPow100[4] = {1000000, 10000, 100, 1};

bool isIdChar(char c) {
  const int code = static_cast<unsigned char>(c);
  return code >= 33 && code <= 126;
}

// One group of at most 4 characters; -1 when one is not a character code.
std::int32_t packGroup(std::string_view s) {
  std::int32_t v = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!isIdChar(s[i])) return -1;
    v += (static_cast<unsigned char>(s[i]) - 30) * kPow100[i];
  }
  return v;
}

// One table width: identifier length, words per entry and message headers.
struct Width {
  int L;
  int W;
  std::string_view xistHeader;
  std::string_view addHeader;
  std::string_view xistDetail;
};

constexpr Width k8 = {8, 2, R"~(/ 2X "*** ERROR IN IDXIST  ***")~", R"~(/ 2X "*** ERROR IN IDADD  ***")~",
                      R"~(/ 2X "  Identifier length = 0 or > 8: " A)~"};
constexpr Width k16 = {16, 4, R"~(/ 2X "*** ERROR IN IDXIST_16  ***")~",
                       R"~(/ 2X "*** ERROR IN IDADD_16  ***")~", R"~(/ 2X "  Illegal Identifier : " A)~"};
constexpr Width k32 = {32, 8, R"~(/ 2X "*** ERROR IN IDXIST_32  ***")~",
                       R"~(/ 2X "*** ERROR IN IDADD_32  ***")~", R"~(/ 2X "  Illegal Identifier : " A)~"};
constexpr std::string_view kIllegal = R"~(/ 2X "  Illegal Identifier : " A)~";

int tableUnit(IntView T) { return T(2) > 0 ? T(2) : 6; }

// The identifier of NAME: first to last non-blank character.
std::string_view identifier(std::string_view NAME) {
  const int e = LENTRM(NAME);
  if (e == 0) return {};
  const int b = IFNBLK(NAME);
  return NAME.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
}

// The identifier of NAME packed for table T, folded when the table folds.
// False for an illegal identifier.
bool prepare(IntView T, std::string_view NAME, const Width& w, std::int32_t (&codes)[8]) {
  std::fill(codes, codes + 8, 0);
  // The length limit counts leading blanks: LENTRM is a position in NAME.
  const int e = LENTRM(NAME);
  if (e == 0 || e > w.L) return false;
  const std::string_view id = identifier(NAME);
  FixedText<32> field(id);
  const std::span<char> ident = field.span().first(id.size());
  if (T(4) == 1) UPCASE(ident);
  const std::string_view packed(ident.data(), ident.size());
  if (w.W == 2) {
    int p1 = 0, p2 = 0;
    IDPK8(packed, p1, p2);
    codes[0] = p1;
    codes[1] = p2;
  } else {
    IDPKN(packed, IntView(codes, w.W), w.W);
  }
  return std::none_of(codes, codes + w.W, [](std::int32_t c) { return c < 0; });
}

// The identifier as messages print it, upper-cased where the table folds.
// Built only on the error path.
std::string shown(IntView T, std::string_view NAME) {
  std::string s(identifier(NAME));
  if (T(4) == 1) UPCASE(std::span<char>(s.data(), s.size()));
  return s;
}

// Entries that the view of T can hold, so a corrupt count never reads past it.
std::int64_t storedEntries(IntView T, int W) {
  return std::clamp<std::int64_t>(T(3), 0, (T.size() - 5) / W);
}

int find(IntView T, const std::int32_t (&codes)[8], int W) {
  const std::int64_t n = storedEntries(T, W);
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::int64_t at = 6 + W * (i - 1);
    bool same = true;
    for (int j = 0; j < W && same; ++j) same = T(at + j) == codes[j];
    if (same) return static_cast<int>(i);
  }
  return 0;
}

int lookup(IntView T, std::string_view NAME, const Width& w) {
  std::int32_t codes[8];
  if (!prepare(T, NAME, w, codes)) {
    const int u = tableUnit(T);
    writeFmt(u, w.xistHeader);
    writeFmt(u, w.xistDetail, {shown(T, NAME)});
    return 0;
  }
  return find(T, codes, w.W);
}

void add(IntView T, std::string_view NAME, int& INDEX, const Width& w, bool search = true) {
  INDEX = 0;
  std::int32_t codes[8];
  if (!prepare(T, NAME, w, codes)) {
    const int u = tableUnit(T);
    writeFmt(u, w.addHeader);
    writeFmt(u, kIllegal, {shown(T, NAME)});
    return;
  }
  const int found = search ? find(T, codes, w.W) : 0;
  if (found > 0) {
    INDEX = found;
    return;
  }
  // Full at the capacity, and also where the view of T ends.
  const std::int64_t n = T(3);
  if (n + 1 > T(1) || 5 + w.W * (n + 1) > T.size()) {
    const int u = tableUnit(T);
    writeFmt(u, w.addHeader);
    writeFmt(u, R"~(/ 2X "  Number of IDS exceeds maximum of : " I6)~", {T(1)});
    return;
  }
  const std::int64_t at = 6 + w.W * n;
  for (int j = 0; j < w.W; ++j) T(at + j) = codes[j];
  T(3) = static_cast<std::int32_t>(n + 1);
  INDEX = T(3);
}

}  // namespace

int IDXIST(IntView T, std::string_view NAME) { return lookup(T, NAME, k8); }
int IDXIST_16(IntView T, std::string_view NAME) { return lookup(T, NAME, k16); }
int IDXIST_32(IntView T, std::string_view NAME) { return lookup(T, NAME, k32); }

void IDADD(IntView T, std::string_view NAME, int& INDEX) { add(T, NAME, INDEX, k8); }
void IDADD_16(IntView T, std::string_view NAME, int& INDEX) { add(T, NAME, INDEX, k16); }
void IDADD_32(IntView T, std::string_view NAME, int& INDEX) { add(T, NAME, INDEX, k32); }
void idAppendNew32(IntView T, std::string_view NAME, int& INDEX) { add(T, NAME, INDEX, k32, false); }
bool idPack32(IntView T, std::string_view NAME, std::int32_t (&CODES)[8]) { return prepare(T, NAME, k32, CODES); }

void IDPK8(std::string_view NAME, int& IPK1, int& IPK2) {
  // More than 8 characters cannot be packed; callers never pass them.
  if (NAME.size() > 8) {
    IPK1 = -1;
    IPK2 = 0;
    return;
  }
  IPK1 = packGroup(NAME.substr(0, std::min<std::size_t>(NAME.size(), 4)));
  IPK2 = 0;
  if (IPK1 >= 0 && NAME.size() > 4) IPK2 = packGroup(NAME.substr(4));
}

void IDPK4(std::string_view NAME, int& IPK) { IPK = NAME.size() > 4 ? -1 : packGroup(NAME); }

void IDPKN(std::string_view NAME, IntView CODES, int N) {
  for (int i = 1; i <= N; ++i) CODES(i) = 0;
  for (int i = 1; i <= N; ++i) {
    const std::size_t start = 4 * static_cast<std::size_t>(i - 1);
    if (start >= NAME.size()) break;
    IDPK4(trimRight(NAME.substr(start, 4)), CODES(i));
  }
}

void IDUPK4(int IPK, std::span<char> TEXT, int& NCH) {
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  NCH = 0;
  std::int32_t rest = IPK;
  for (std::int32_t d : kPow100) {
    const std::int32_t q = rest / d;
    rest %= d;
    if (q == 0) return;
    if (q + 30 < 33 || q + 30 > 126) {
      NCH = -1;
      return;
    }
    if (static_cast<std::size_t>(NCH) < TEXT.size()) TEXT[static_cast<std::size_t>(NCH)] = static_cast<char>(q + 30);
    ++NCH;
  }
}

void IDUPKN(IntView CODES, int N, std::span<char> TEXT, int& NCH) {
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  NCH = 0;
  for (int i = 1; i <= N; ++i) {
    char group[4];
    int k = 0;
    IDUPK4(CODES(i), group, k);
    // A word without characters ends the identifier; so does a word that
    // holds no identifier code at all.
    if (k <= 0) return;
    NCH += k;
    const int first = 4 * i - 3;
    const int last = std::min(4 * i, NCH);
    for (int p = first; p <= last; ++p) {
      if (static_cast<std::size_t>(p) <= TEXT.size()) TEXT[static_cast<std::size_t>(p - 1)] = group[p - first];
    }
  }
}

void IDGTCH_32(std::span<char> NAMOUT, IntView T, int K) {
  std::fill(NAMOUT.begin(), NAMOUT.end(), ' ');
  if (K >= 1 && K <= storedEntries(T, 8)) {
    FixedText<32> text;
    int nch = 0;
    IDUPKN(T.from(6 + 8 * static_cast<std::int64_t>(K - 1), 8), 8, text, nch);
    if (nch > 0) {
      assign(NAMOUT, text.view().substr(0, static_cast<std::size_t>(nch)));
      return;
    }
  }
  writeFmt(tableUnit(T), R"~(/ 2X "*** ERROR IN IDGTCH_32 ***")~");
}

void Id2Nam_32(std::span<char> NAMOUT, int IVAL, IntView REC, int LUN, int& IERR) {
  std::fill(NAMOUT.begin(), NAMOUT.end(), ' ');
  // ID form: word 1 negative, the value slots (their number in word 2)
  // followed by the ID table.
  const std::int64_t nslot = REC.size() >= 2 ? REC(2) : 0;
  if (REC.size() < 2 || REC(1) >= 0 || nslot < 1 || nslot + 5 > REC.size()) {
    if (LUN > 0) writeFmt(LUN, R"~(/ 2X "*** ERROR IN Id2Nam_32 ***")~");
    --IERR;
    return;
  }
  IntView T = REC.from(nslot + 1);
  // Slots 1 to 4 hold the record's own header values.
  const std::int64_t last = std::min<std::int64_t>(T(3), nslot);
  for (std::int64_t i = 5; i <= last; ++i) {
    if (REC(i) == IVAL) return IDGTCH_32(NAMOUT, T, static_cast<int>(i));
  }
}

}  // namespace kelvorn
