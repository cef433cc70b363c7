// Names of the material arrays and control values, shared by the material
// reader and the writer (the writer must not include the readers' headers).
#pragma once

#include <string_view>

namespace kelvorn {

// Control values in MSTRU.
inline constexpr std::string_view kNameNMA = "NMA";        // number of materials
inline constexpr std::string_view kNameMXMAPR = "MXMAPR";  // reals per material row (58)
inline constexpr std::string_view kNameNELGRP = "NELGRP";  // number of groups (read only)

// The material list, store type "STRU": MEXMAT and MATYP "IN" of NMA words,
// TMAPA "RE" of MXMAPR x NMA reals.
inline constexpr std::string_view kNameMEXMAT = "MEXMAT";
inline constexpr std::string_view kNameMATYP = "MATYP";
inline constexpr std::string_view kNameTMAPA = "TMAPA";

// The material names, a control record of 16-character names ("IN", store
// type "SCRA", 9010 words), kept for the rest of the run.
inline constexpr std::string_view kNameICHMAT = "ICHMAT";
inline constexpr int kICHMATWords = 9010;

// Reals per material row.
inline constexpr int kMXMAPR = 58;

}  // namespace kelvorn
