// The message channel: unit output split at line feeds, and the message
// block's store and fetch rules.
#include "store/msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "tests/store/capture.h"

namespace kelvorn {
namespace {

using testing_store::captureUnit;
using testing_store::lines;

// The unit that captureUnit listens on.
constexpr int kLog = 17;

TEST(Msgput, UnitWritesEachPieceAsALine) {
  struct Case {
    std::string text;
    int unit;
    std::string log;
  } cases[] = {
      {"*** ERROR IN ARBOOK ***\nInsufficient space for array TCOORD   ", kLog,
       lines({"*** ERROR IN ARBOOK ***", "Insufficient space for array TCOORD"})},
      {"*** ERROR IN ARBOOK ***\nRe-allocatng with new lengthfor array: \nMSTRU", kLog,
       lines({"*** ERROR IN ARBOOK ***", "Re-allocatng with new lengthfor array: ", "MSTRU"})},
      {" ", kLog, lines({""})},  // the untouched buffer: an empty line
      {"*** ERROR IN ARBOOK ***", 0, ""},
      {"*** ERROR IN ARBOOK ***", -5, ""},
  };
  for (const Case& c : cases) {
    // MSGPUT and MSGPUT2 run on the same case and must give the same log.
    std::string log = captureUnit(kLog, [&] { MSGPUT(c.unit, -1, c.text, "Store"); });
    EXPECT_EQ(log, c.log) << c.text;
    log = captureUnit(kLog, [&] { MSGPUT2(c.unit, -1, c.text, "Store"); });
    EXPECT_EQ(log, c.log) << c.text;
  }
}

// A block of L words, as its owner sets it up.
std::vector<std::int32_t> block(int L) {
  // Word 1 holds -321, the mark that makes MSGPUT treat the view as a message block rather than as
  // a unit; word 2 holds the block length L.
  std::vector<std::int32_t> b(static_cast<std::size_t>(L), 0);
  b[0] = -321;
  b[1] = L;
  return b;
}

std::string fetch(IntView blk) {
  FixedText<80> text;
  // Status 0 on a block reads the stored text back; the result is trimmed because FixedText pads
  // with blanks.
  MSGPUT(blk, 0, text, "Fetch");
  return std::string(trimRight(text.view()));
}

TEST(Msgput, BlockStoreAndFetch) {
  struct Step {
    int status;
    std::string text;  // "" fetches only
    int w3, w4, w5;
    std::string fetched;
  };
  struct Case {
    const char* what;
    int L;
    // w3 is the kept status, w4 the first text word (11) and w5 the next free word. Each character
    // takes one word, ended by a zero. For example, "ERROR ONE" takes words 11 to 19, the zero is
    // at 20 and w5 is 21. Appending "\nTWO" writes the line feed at 20, TWO at 21 to 23 and the
    // zero at 24, so w5 becomes 25.
    std::vector<Step> steps;
  } cases[] = {
      {"an error stays; further errors append, notes are ignored",
       200,
       {{-1, "ERROR ONE", -1, 11, 21, "ERROR ONE"},
        {5, "a note", -1, 11, 21, "ERROR ONE"},
        {0, "nothing", -1, 11, 21, "ERROR ONE"},
        {-2, "TWO", -1, 11, 25, "ERROR ONE\nTWO"}}},
      {"notes append to notes, an error restarts",
       200,
       {{0, "nothing", 0, 0, 0, ""},
        {3, "a note", 3, 11, 18, "a note"},
        {4, "more", 3, 11, 23, "a note\nmore"},
        {0, "x", 3, 11, 23, "a note\nmore"},
        {-7, "err", -7, 11, 15, "err"}}},
      {"thirty characters in 200 words", 200, {{-1, std::string(30, 'E'), -1, 11, 42, std::string(30, 'E')}}},
      {"a text too long for the block is cut and marked",
       110,
       {{-1, std::string(120, 'A'), -103, 11, 111, std::string(80, 'A')},
        {-1, "B", -103, 11, 111, std::string(80, 'A')}}},
      {"a block of 100 words is ignored", 100, {{-1, "ERROR", 0, 0, 0, ""}}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> b = block(c.L);
    IntView blk(b.data(), c.L);
    for (const Step& s : c.steps) {
      FixedText<130> text(s.text);
      MSGPUT(blk, s.status, text, "store");
      EXPECT_EQ(blk(3), s.w3) << c.what << ": " << s.text;
      EXPECT_EQ(blk(4), s.w4) << c.what << ": " << s.text;
      EXPECT_EQ(blk(5), s.w5) << c.what << ": " << s.text;
      EXPECT_EQ(fetch(blk), s.fetched) << c.what << ": " << s.text;
      if (s.w5 > 0) {
        // The word just before w5 must be the zero that ends the stored text.
        EXPECT_EQ(blk(s.w5 - 1), 0) << c.what;
      }
    }
  }
}

TEST(Msgput, BlockWithoutMarkIsAUnit) {
  // Without the -321 mark, word 1 is taken as the unit number.
  std::int32_t words[3] = {kLog, 0, 0};
  FixedText<20> text("to the unit");
  std::string log = captureUnit(kLog, [&] { MSGPUT(IntView(words, 3), -1, text, "Store"); });
  EXPECT_EQ(log, lines({"to the unit"}));
}

TEST(Msgput, CodeConversions) {
  std::int32_t codes[6] = {0, 0, 0, 0, 0, 0};
  IntView v(codes, 6);
  // Words past the text get blank codes up to the count of 4, and word 5 keeps its 0.
  MSGC2I("AB", v, 4);  // beyond the text: blanks; word 5 untouched
  EXPECT_EQ(std::vector<int>(codes, codes + 6), (std::vector<int>{65, 66, 32, 32, 0, 0}));
  IBLANK(v, 99);  // never beyond the array
  EXPECT_EQ(std::vector<int>(codes, codes + 6), std::vector<int>(6, 32));
  codes[0] = 'x';
  codes[1] = 'y';
  FixedText<4> text("zzzz");
  MSGI2C(text, v, 2);
  EXPECT_EQ(text.view(), "xy  ");
  MSGI2C(text, v, 10);  // never beyond the text
  EXPECT_EQ(text.view(), "xy  ");
}

}  // namespace
}  // namespace kelvorn
