// Names of the arrays and control values that the user-table reader and its
// lookup use, in one place.  The arrays are booked by the run driver at full
// capacity ("STRU") and zeroed before the reader runs:
//   MUSRGE  "IN", MXUsrTab * MxMUSRGE  the section directory: per entry the
//                                      table number, then 12 character codes
//   MEXGEO  "IN", MXGEOS               external geometry ID
//   MGETYP  "IN", MXGEOS               geometry type code
//   TCRGEO  "RE", MXGEPR * MXGEOS      section rows in SI units
// The reader stores nUsrGeo, the number of user sections (entries 1 ..
// nUsrGeo of the geometry list).
#pragma once

#include <string_view>

namespace kelvorn {

constexpr std::string_view kUptabMSTRU = "MSTRU";
constexpr std::string_view kUptabMUSRGE = "MUSRGE";
constexpr std::string_view kUptabMEXGEO = "MEXGEO";
constexpr std::string_view kUptabMGETYP = "MGETYP";
constexpr std::string_view kUptabTCRGEO = "TCRGEO";

constexpr std::string_view kUptabMXUsrTab = "MXUsrTab";
constexpr std::string_view kUptabMxMUSRGE = "MxMUSRGE";
constexpr std::string_view kUptabMXGEOS = "MXGEOS";
constexpr std::string_view kUptabMXGEPR = "MXGEPR";
constexpr std::string_view kUptabNUsrGeo = "nUsrGeo";

}  // namespace kelvorn
