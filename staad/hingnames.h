// Names of the arrays that the release reader introduces, in one place, so
// that the reader, the writer driver and the tests spell them alike.
//
//   MELFIX  "STRU" "IN", 2 x NEL words: the release code of each member end,
//           end e of element i at word MPMNPC(i) + e - 1; 111111 is rigid.
#pragma once

#include <string_view>

namespace kelvorn::hing_names {

constexpr std::string_view MELFIX = "MELFIX";

}  // namespace kelvorn::hing_names
