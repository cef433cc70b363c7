// Names of the arrays and control values of groups, loads and node sets,
// shared by the readers that build them and the writers that write them.
// One place for the texts, so a reader and a writer can never disagree on
// a name.
//
//   array     type  store  length
//   MEGR      IN    STRU   NwMEGR           members (internal element numbers)
//   MPMEGR    IN    STRU   NELGRP + 1       pointer list into MEGR
//   ICEGR     IN    STRU   40 x NELGRP      group names, character codes
//   ICGRUP    IN    STRU   40 x NELGRP      the same names, for a host
//   MPMGRP    IN    STRU   NELGRP + 1       pointer list into MMGRUP, step 3
//   MMGRUP    IN    STRU   3 x NELGRP       word 1 the group ID, 2 and 3 zero
//   ICHGRP    IN    SCRA   9 x (4 + NELGRP) + 10   32-character name table
//                                           (quiet control record), kept
//   MEXLOA    IN    STRU   NLDCS            case number per case
//   ICLOTY    IN    STRU   80 x NLDCS       case titles, character codes
//   MLOTYP    IN    STRU   NEL x NLDCS      shell load kind per element
//   CONLOA    RE    STRU   6 x NNP x NLDCS  node loads
//   DISLOA    RE    STRU   6 x NEL x NLDCS  member line loads
//   SURLOA    RE    STRU   6 x NEL x NLDCS  shell surface loads
//   VOLMLO    RE    STRU   3 x NLDCS        gravity vector per case
//   MEXNSET   IN    -      nNSet            node set IDs (not built here)
//   MPMNSET   IN    -      nNSet + 1        pointer list into MNSET
//   MNSET     IN    -      MPMNSET(nNSet+1) - 1   internal node numbers
//   ICNSET    IN    -      control record of 32-character set names
#pragma once

#include <string_view>

namespace kelvorn {

// Group arrays and the group-name table.
inline constexpr std::string_view kMEGR = "MEGR";
inline constexpr std::string_view kMPMEGR = "MPMEGR";
inline constexpr std::string_view kICEGR = "ICEGR";
inline constexpr std::string_view kICGRUP = "ICGRUP";
inline constexpr std::string_view kMPMGRP = "MPMGRP";
inline constexpr std::string_view kMMGRUP = "MMGRUP";
inline constexpr std::string_view kICHGRP = "ICHGRP";

// Group control values in MSTRU.
inline constexpr std::string_view kNELGRP = "NELGRP";
inline constexpr std::string_view kMXGRUP = "MXGRUP";
inline constexpr std::string_view kMXICEGPR = "MXICEGPR";
inline constexpr std::string_view kNwMMGRUP = "NwMMGRUP";
inline constexpr std::string_view kNwMMGNOD = "NwMMGNOD";
inline constexpr std::string_view kNwMEGR = "NwMEGR";

// Character codes per group name (the value of MXICEGPR).
inline constexpr int kGroupNameCodes = 40;

// Load arrays and the case count.
inline constexpr std::string_view kMEXLOA = "MEXLOA";
inline constexpr std::string_view kICLOTY = "ICLOTY";
inline constexpr std::string_view kMLOTYP = "MLOTYP";
inline constexpr std::string_view kCONLOA = "CONLOA";
inline constexpr std::string_view kDISLOA = "DISLOA";
inline constexpr std::string_view kSURLOA = "SURLOA";
inline constexpr std::string_view kVOLMLO = "VOLMLO";
inline constexpr std::string_view kNLDCS = "NLDCS";

// Node sets and their count.
inline constexpr std::string_view kMEXNSET = "MEXNSET";
inline constexpr std::string_view kMPMNSET = "MPMNSET";
inline constexpr std::string_view kMNSET = "MNSET";
inline constexpr std::string_view kICNSET = "ICNSET";
inline constexpr std::string_view knNSet = "nNSet";

}  // namespace kelvorn
