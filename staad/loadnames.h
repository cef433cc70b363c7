// Names of the load part of the model: the seven load arrays, their types and
// length rules, the ID list area of the load reader, and the control value
// of the case count.  Every routine of the load readers takes the names from
// here, never from literals of its own.
//
// The case is the slowest index of every load array: the words of case c
// (1-based) are a block of words-per-case words starting at
// words-per-case * (c-1) + 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvorn {

// Control value: cases the load arrays have room for (0..1,000).
constexpr std::string_view kNLDCS = "NLDCS";

constexpr std::string_view kMEXLOA = "MEXLOA";  // case numbers
constexpr std::string_view kICLOTY = "ICLOTY";  // case titles, character codes
constexpr std::string_view kMLOTYP = "MLOTYP";  // shell load kind per element
constexpr std::string_view kCONLOA = "CONLOA";  // node loads
constexpr std::string_view kDISLOA = "DISLOA";  // member line loads
constexpr std::string_view kSURLOA = "SURLOA";  // shell surface loads
constexpr std::string_view kVOLMLO = "VOLMLO";  // gravity acceleration

// The load reader's ID list area ("SKIP", "IN", NNP + NEL words).
constexpr std::string_view kLoadIdArea = "MSCRA";
constexpr std::string_view kLoadIdAreaStore = "SKIP";

// Most load cases, and the words of one case title in ICLOTY.
constexpr int kMaxLoadCases = 1000;
constexpr int kTitleWords = 80;

// One load array: name, data type, and its words per case, PERNODE * NNP +
// PERELEM * NEL + FIXED.  All have store type "STRU".
struct LoadArray {
  std::string_view name;
  std::string_view dtype;
  int perNode;
  int perElem;
  int fixed;
  std::int64_t perCase(int NNP, int NEL) const {
    return static_cast<std::int64_t>(perNode) * NNP + static_cast<std::int64_t>(perElem) * NEL +
           fixed;
  }
};

inline constexpr std::string_view kLoadArrayStore = "STRU";

inline constexpr LoadArray kLoadArrays[] = {
    {kMEXLOA, "IN", 0, 0, 1},           {kICLOTY, "IN", 0, 0, kTitleWords},
    {kMLOTYP, "IN", 0, 1, 0},           {kCONLOA, "RE", 6, 0, 0},
    {kDISLOA, "RE", 0, 6, 0},           {kSURLOA, "RE", 0, 6, 0},
    {kVOLMLO, "RE", 0, 0, 3},
};

// Words of the seven arrays per case (integers count one word, doubles two):
// 1 + 80 + NEL integers and 6 NNP + 12 NEL + 3 doubles.
inline std::int64_t loadWordsPerCase(int NNP, int NEL) {
  return 12 * static_cast<std::int64_t>(NNP) + 25 * static_cast<std::int64_t>(NEL) + 87;
}

}  // namespace kelvorn
