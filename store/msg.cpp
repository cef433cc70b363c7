// The store's message channel (MSGPUT) and the text/code converters.
#include "store/msg.h"

#include <algorithm>
#include <cstdint>

#include "support/format.h"
#include "support/text.h"

namespace kelvorn {
namespace {

constexpr int kBlockMark = -321;
constexpr int kTextStart = 11;  // first word of the text in a message block
constexpr int kCutStatus = -103;

// Writes TEXT to LUN, each line-feed-separated piece as its own line, so that
// a file keeps one kind of line end throughout.
void writePieces(int lun, std::string_view text) {
  for (;;) {
    std::size_t lf = text.find('\n');
    writeFmt(lun, "A", {text.substr(0, lf)});
    if (lf == std::string_view::npos) return;
    text.remove_prefix(lf + 1);
  }
}

void putUnit(int iwr, std::string_view text) {
  if (iwr >= 1) writePieces(iwr, trimRight(text));
}

// Store into a message block (the word rules are in msg.h).  Every index is
// kept inside words 1..L of the block.
void storeBlock(IntView blk, std::int64_t L, int status, std::string_view text) {
  std::int64_t n = static_cast<std::int64_t>(trimRight(text).size());
  std::int32_t& w3 = blk(3);
  std::int32_t& w4 = blk(4);
  std::int32_t& w5 = blk(5);
  // A stored text ends with its 0 at word w5-1 (11 <= w5-1 <= L).
  bool stored = w5 >= kTextStart + 1 && w5 <= L + 1;

  auto restart = [&](std::int64_t m) {
    m = std::min(m, L - kTextStart);  // the codes and their 0 within L
    for (std::int64_t k = kTextStart; k <= L - 1; ++k) blk(k) = 32;
    for (std::int64_t k = 0; k < m; ++k) blk(kTextStart + k) = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
    blk(kTextStart + m) = 0;
    w4 = kTextStart;
    w5 = static_cast<std::int32_t>(kTextStart + 1 + m);
  };
  // The old 0 becomes a line feed, the codes follow, then a new 0.
  auto append = [&](std::int64_t m) {
    if (!stored) return restart(m);
    if (w5 > L) return;  // not even room for the new 0
    m = std::min(m, L - w5);
    std::int64_t at = w5;
    blk(at - 1) = 10;
    for (std::int64_t k = 0; k < m; ++k) blk(at + k) = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
    blk(at + m) = 0;
    w5 = static_cast<std::int32_t>(at + m + 1);
  };

  if (status >= 0 && w3 < 0) return;  // a stored error stays
  std::int64_t room = stored ? L - w5 : L - kTextStart;
  if (room < n) {
    n = std::max<std::int64_t>(room, 0);
    w3 = kCutStatus;
    if (status < 0) append(n);
    return;
  }
  if (w3 < 0) {
    append(n);
  } else if (status < 0) {
    w3 = status;
    restart(n);
  } else if (w3 > 0) {
    if (status > 0) append(n);
  } else if (status > 0) {
    w3 = status;
    restart(n);
  }
}

void fetchBlock(IntView blk, std::int64_t L, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  std::int64_t from = blk(4);
  std::int64_t to = std::min<std::int64_t>(blk(5) - 1, L);
  if (from < kTextStart) return;
  std::size_t i = 0;
  for (std::int64_t k = from; k <= to && i < text.size(); ++k) {
    if (blk(k) == 0) break;
    text[i++] = static_cast<char>(blk(k));
  }
}

}  // namespace

void MSGPUT(int IWR, int /*STATUS*/, std::string_view TEXT, std::string_view /*ACTION*/) {
  putUnit(IWR, TEXT);
}

void MSGPUT(IntView BLOCK, int STATUS, std::span<char> TEXT, std::string_view ACTION) {
  if (BLOCK.size() < 1) return;
  if (BLOCK(1) != kBlockMark) {
    putUnit(BLOCK(1), std::string_view(TEXT.data(), TEXT.size()));
    return;
  }
  if (BLOCK.size() < 2) return;
  std::int64_t L = std::min<std::int64_t>(BLOCK(2), BLOCK.size());
  if (BLOCK(2) <= 100 || L <= 100 || ACTION.empty()) return;
  char a = ACTION[0];
  if (a == 'S' || a == 's') {
    storeBlock(BLOCK, L, STATUS, std::string_view(TEXT.data(), TEXT.size()));
  } else if (a == 'F' || a == 'f') {
    fetchBlock(BLOCK, L, TEXT);
  }
}

void MSGPUT2(int IWR, int STATUS, std::string_view TEXT, std::string_view ACTION) {
  MSGPUT(IWR, STATUS, TEXT, ACTION);
}

void MSGPUT2(IntView BLOCK, int STATUS, std::span<char> TEXT, std::string_view ACTION) {
  MSGPUT(BLOCK, STATUS, TEXT, ACTION);
}

void IBLANK(IntView A, int N) {
  std::int64_t n = std::min<std::int64_t>(N, A.size());
  for (std::int64_t i = 1; i <= n; ++i) A(i) = 32;
}

void MSGC2I(std::string_view TEXT, IntView CODES, int N) {
  std::int64_t n = std::min<std::int64_t>(N, CODES.size());
  for (std::int64_t i = 1; i <= n; ++i) {
    CODES(i) = i <= static_cast<std::int64_t>(TEXT.size()) ? static_cast<unsigned char>(TEXT[static_cast<std::size_t>(i - 1)]) : 32;
  }
}

void MSGI2C(std::span<char> TEXT, IntView CODES, int N) {
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  std::int64_t n = std::min({static_cast<std::int64_t>(N), CODES.size(),
                             static_cast<std::int64_t>(TEXT.size())});
  for (std::int64_t i = 1; i <= n; ++i) TEXT[static_cast<std::size_t>(i - 1)] = static_cast<char>(CODES(i));
}

}  // namespace kelvorn
