// The name table of the store: array names of 1 to 8 printable characters,
// packed into two integers each, and the operations that address an array by
// name (define, find, inquire, fetch a pointer, release).
//
// The table NAMTAB holds 2*MAG words just above the book-keeping tables:
// word 1 the next implicit number (0 = explicit numbering), word 2 the
// case-fold flag, word 3 the highest number holding a name, and words 2k-1,
// 2k the packed name of array k (11 <= k <= MAG).  Names are never removed.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "store/dms.h"
#include "store/id.h"
#include "support/basics.h"
#include "support/text.h"

namespace kelvorn {

namespace {

// The name table, or an empty view when the store has none.
IntView nameTable(IntView IW) {
  const std::int64_t a = DMSGTE(IW, 8, 5);
  const std::int64_t n = 2 * static_cast<std::int64_t>(IW(6));
  if (a <= 0 || n <= 0 || a + n - 1 > IW.size()) return {};
  return IW.from(a, n);
}

void dmsError(IntView IW, int code, std::string_view NAME, int num, int LABEL) {
  DMSERR(code, NAME, num, 0, LABEL, IW(4), IW(3));
}

// Packs NAME as DMSPAK does; false after its DMS message.
bool packName(IntView IW, std::string_view NAME, int LABEL, int& IPK1, int& IPK2) {
  IPK1 = 0;
  IPK2 = 0;
  if (NAME.size() > 8) {
    dmsError(IW, 11, NAME, 0, LABEL);
    return false;
  }
  IntView tab = nameTable(IW);
  const bool fold = tab.size() > 0 && tab(2) == 1;
  FixedText<8> field(NAME);
  const std::span<char> name = field.span().first(NAME.size());
  if (fold) UPCASE(name);
  int p1 = 0, p2 = 0;
  IDPK8(std::string_view(name.data(), name.size()), p1, p2);
  // An empty name would pack to (0, 0), the mark of a number without a name.
  if (NAME.empty() || p1 < 0 || p2 < 0) {
    dmsError(IW, 12, NAME, 0, LABEL);
    return false;
  }
  IPK1 = p1;
  IPK2 = p2;
  return true;
}

// The number holding NAME (0 if none); -1 after a packing error, which the
// DMS 51 line follows.
int numberOf(IntView IW, std::string_view NAME, int LABEL) {
  int p1 = 0, p2 = 0;
  if (!packName(IW, NAME, LABEL, p1, p2)) {
    dmsError(IW, 51, NAME, 0, LABEL);
    return -1;
  }
  IntView tab = nameTable(IW);
  return tab.size() > 0 ? DMSFND(tab, p1, p2) : 0;
}

bool defineNumbered(IntView IW, int N, int LEN, int W, int LABEL) {
  int err = 0;
  MCMDEF(IW, N, LEN, W, LABEL, err);
  return err == 0;
}

}  // namespace

void DMSANN(IntView IW, int NUMMOD, int IFOLD, int LABEL) {
  const std::int64_t mag = IW(6);
  const std::int64_t next = DMSGTE(IW, 8, 1);
  if (IW(1) != 2 * mag || next > static_cast<std::int64_t>(IW(2)) + 1) {
    return dmsError(IW, 14, {}, 0, LABEL);
  }
  const std::int64_t last = next + 2 * mag - 1;
  const std::int64_t nwiwa = DMSGTE(IW, 8, 2);
  if (last > nwiwa) return dmsError(IW, 15, {}, static_cast<int>(last - nwiwa), LABEL);
  DMSPTE(IW, 8, 5, static_cast<int>(next));
  DMSPTE(IW, 8, 1, static_cast<int>(next + 2 * mag));
  IW(2) += static_cast<int>(2 * mag);
  IntView tab = IW.from(next, 2 * mag);
  std::fill(tab.span().begin(), tab.span().end(), 0);
  tab(1) = NUMMOD == 1 ? 11 : 0;
  tab(2) = IFOLD;
  tab(3) = 10;
}

void DMSPAK(IntView IW, std::string_view NAME, int LABEL, int& IPK1, int& IPK2) {
  packName(IW, NAME, LABEL, IPK1, IPK2);
}

void DMSSTN(int N, int IPK1, int IPK2, IntView NAMTAB) {
  NAMTAB(2 * static_cast<std::int64_t>(N) - 1) = IPK1;
  NAMTAB(2 * static_cast<std::int64_t>(N)) = IPK2;
}

int DMSFND(IntView NAMTAB, int IPK1, int IPK2) {
  const std::int64_t top = std::min<std::int64_t>(NAMTAB(3), NAMTAB.size() / 2);
  for (std::int64_t k = 11; k <= top; ++k) {
    if (NAMTAB(2 * k - 1) == IPK1 && NAMTAB(2 * k) == IPK2) return static_cast<int>(k);
  }
  return 0;
}

int DMSNUM(IntView IW, std::string_view NAME, int LABEL) {
  return std::max(numberOf(IW, NAME, LABEL), 0);
}

void DMSDEF(IntView IW, std::string_view NAME, int NUM, int LEN, int W, int LABEL) {
  int p1 = 0, p2 = 0;
  if (!packName(IW, NAME, LABEL, p1, p2)) return dmsError(IW, 51, NAME, 0, LABEL);
  IntView tab = nameTable(IW);
  const int mag = IW(6);
  // Without a name table no number can carry a name.
  if (tab.size() == 0) return dmsError(IW, NUM == 0 ? 16 : 14, NAME, 0, LABEL);
  const int holder = DMSFND(tab, p1, p2);

  if (NUM != 0) {
    if (NUM <= 10 || NUM > mag) return dmsError(IW, 21, NAME, NUM, LABEL);
    const int w = DMSGTE(IW, 7, NUM);
    if (w >= 1) {
      if (holder != 0 && holder != NUM) return dmsError(IW, 17, NAME, holder, LABEL);
      if (!defineNumbered(IW, NUM, LEN, W, LABEL)) return dmsError(IW, 51, NAME, 0, LABEL);
    } else if (w < 0) {
      return dmsError(IW, 20, NAME, 0, LABEL);
    } else {
      if (tab(1) > 10) return dmsError(IW, 19, NAME, 0, LABEL);
      if (holder != 0) return dmsError(IW, 17, NAME, holder, LABEL);
      if (!defineNumbered(IW, NUM, LEN, W, LABEL)) return dmsError(IW, 51, NAME, 0, LABEL);
    }
    DMSSTN(NUM, p1, p2, tab);
    // Also for a number defined without a name so far, or the name would
    // lie beyond the scanned range.
    if (tab(3) < NUM) tab(3) = NUM;
    return;
  }

  const int k = tab(1);
  if (k <= 10) return dmsError(IW, 16, NAME, 0, LABEL);
  if (k > mag) return dmsError(IW, 18, NAME, mag, LABEL);
  if (holder != 0) return dmsError(IW, 17, NAME, holder, LABEL);
  if (!defineNumbered(IW, k, LEN, W, LABEL)) return;
  DMSSTN(k, p1, p2, tab);
  tab(3) = k;
  tab(1) = k + 1;
}

int DMSINQ(IntView IW, std::string_view NAME, int IKEY) {
  const std::int32_t status = IW(3);
  const std::int32_t unit = IW(4);
  IW(4) = 0;
  int p1 = 0, p2 = 0;
  int result = -1;
  IntView tab = nameTable(IW);
  if (packName(IW, NAME, 0, p1, p2) && p1 != 0 && tab.size() > 0) {
    const int k = DMSFND(tab, p1, p2);
    if (k > 0) {
      switch (IKEY) {
        case 1: result = DMSGTE(IW, 6, k); break;
        case 2: result = DMSGTE(IW, 7, k); break;
        case 3: result = DMSGTE(IW, 8, k); break;
        case 4: result = IW(9) > 0 ? DMSGTE(IW, 9, k) : 0; break;
        case 5: result = IW(10) > 0 ? DMSGTE(IW, 10, k) : 0; break;
        default: result = 0; break;
      }
    }
  }
  IW(3) = status;
  IW(4) = unit;
  return result;
}

int DMSPTR(IntView IW, std::string_view NAME, int LABEL) {
  const int k = numberOf(IW, NAME, LABEL);
  if (k < 0) return 0;
  if (k == 0 || DMSGTE(IW, 7, k) == 0) {
    dmsError(IW, 24, NAME, 0, LABEL);
    return 0;
  }
  const std::int64_t W = DMSGTE(IW, 7, k);
  const std::int64_t A = DMSGTE(IW, 8, k);
  if (A > 0) {
    if (W < 1 || (A - 1) % W != 0) {
      dmsError(IW, 25, NAME, 0, LABEL);
      return 0;
    }
    return static_cast<int>((A - 1) / W + 1);
  }
  int ipos = 0, err = 0;
  MCMALL(IW, k, ipos, LABEL, err);
  if (err != 0) {
    dmsError(IW, 51, NAME, 0, LABEL);
    return 0;
  }
  return ipos;
}

int DMSMOD(IntView IW) {
  const int s = IW(9) > 0 ? 10 : 0;
  const int a = DMSGTE(IW, 8, 5);
  if (IW(9) >= 0) {
    if (a == 0) return s + 3;
    IntView tab = nameTable(IW);
    if (a > 0 && tab.size() > 0) {
      if (tab(1) > 10) return s + 1;
      if (tab(1) == 0) return s + 2;
    }
  }
  MCMERR(13, 0, 0, 0, 0, IW(4));
  if (IW(3) > INT32_MIN) --IW(3);
  return s;
}

void DMSREL(IntView IW, std::string_view NAME, int LABEL) {
  const int k = DMSNUM(IW, NAME, LABEL);
  if (k <= 10) return dmsError(IW, 22, NAME, 0, LABEL);
  int err = 0;
  MCMREL(IW, k, LABEL, err);
  if (err != 0) dmsError(IW, 51, NAME, 0, LABEL);
}

}  // namespace kelvorn
