// Names of the arrays and control values that the geometry writers and
// their place in the writer driver read.  Nothing here is booked or stored
// by the geometry writers themselves: the geometry list and the element
// arrays come from the readers, and iGeoForm and nBlade read 0 unless a host
// stores them.
#pragma once

#include <string_view>

namespace kelvorn::geonames {

// Control values in MSTRU.
inline constexpr std::string_view kNGE = "NGE";            // geometries in use
inline constexpr std::string_view kMXGEPR = "MXGEPR";      // reals per section row
inline constexpr std::string_view kIGeoForm = "iGeoForm";  // 5: the fine number form
inline constexpr std::string_view kNBlade = "nBlade";      // > 0: BLADELEM records
inline constexpr std::string_view kNEL = "NEL";

// Named arrays.
inline constexpr std::string_view kMEXGEO = "MEXGEO";  // "IN", geometry IDs
inline constexpr std::string_view kMGETYP = "MGETYP";  // "IN", geometry type codes
inline constexpr std::string_view kTCRGEO = "TCRGEO";  // "RE", MXGEPR reals per geometry
inline constexpr std::string_view kMELEX = "MELEX";
inline constexpr std::string_view kMELTYP = "MELTYP";
inline constexpr std::string_view kMELGEO = "MELGEO";
inline constexpr std::string_view kMSCRA = "MSCRA";

}  // namespace kelvorn::geonames
