// The load part of the model as the load readers see it: the seven load
// arrays (their names from the schema) with their words per case, and the
// ID list area of the load reader.
//
// The case is the slowest index of every load array: the words of case c
// (1-based) are a block of words-per-case words starting at
// words-per-case * (c-1) + 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/model.h"

namespace kelvorn {

// The load reader's ID list area ("SKIP", "IN", NNP + NEL words).
constexpr std::string_view kLoadIdArea = arr::MSCRA.name;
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
    {arr::MEXLOA, "IN", 0, 0, 1},           {arr::ICLOTY, "IN", 0, 0, kTitleWords},
    {arr::MLOTYP, "IN", 0, 1, 0},           {arr::CONLOA, "RE", 6, 0, 0},
    {arr::DISLOA, "RE", 0, 6, 0},           {arr::SURLOA, "RE", 0, 6, 0},
    {arr::VOLMLO, "RE", 0, 0, 3},
};

// Words of the seven arrays per case (integers count one word, doubles two):
// 1 + 80 + NEL integers and 6 NNP + 12 NEL + 3 doubles.
inline std::int64_t loadWordsPerCase(int NNP, int NEL) {
  return 12 * static_cast<std::int64_t>(NNP) + 25 * static_cast<std::int64_t>(NEL) + 87;
}

}  // namespace kelvorn
