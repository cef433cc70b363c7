// Names of the local-system arrays and control values, in one place for the
// local-axis reader and its tests.
#pragma once

#include <string_view>

namespace kelvorn {

// Control value in MSTRU: the number of local systems (the capacity NEL
// while the element reader's booking stands, the systems kept afterwards).
inline constexpr std::string_view kNameNLC = "NLC";

// The local-system table, store type "STRU", booked by the driver with
// NLC = NEL rows: ZLOC "RE" of 3 x NLC reals (the reference vector of each
// system), MEXLOC "IN" of NLC words (its ID); MELLOC "IN" of NEL words (the
// internal system number of each element, 0 for none).
inline constexpr std::string_view kNameZLOC = "ZLOC";
inline constexpr std::string_view kNameMEXLOC = "MEXLOC";
inline constexpr std::string_view kNameMELLOC = "MELLOC";

// Scratch of the local-axis reader ("SCRA", "IN"): 3 x NEL words for the
// BETA lists, then 3 words per row of the working table for the merge.
inline constexpr std::string_view kNameLocScratch = "MSCRA";

}  // namespace kelvorn
