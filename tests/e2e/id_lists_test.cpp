// ID lists on every kind of line that holds one: a range that ends in a word
// or in nothing is an error of the reader that expands it, naming what
// stands there and the line; a range that runs downward gives its first ID
// and is told with its line.  Each row is a small model with the lines that
// must stand one after the other in kelvorn.out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints, three members and their sections (lines 1 to
// 8); BODY from line 9 on, then FINISH.
std::string frame(std::string_view body) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n" + std::string(body) + "FINISH\n";
}

// The list's error: what stands at the range's end (empty: nothing).
std::string notANumber(std::string_view token) {
  return token.empty() ? "   A number is missing" : "   Not a number: " + std::string(token);
}

constexpr const char* kListError = "  *** ERROR IN Stad_ID_List ***";

TEST(IdLists, ARangeThatEndsInAWordOrInNothingIsAnError) {
  const LogCase cases[] = {
      {"a support range ending in a word", frame("SUPPORTS\n1 TO X FIXED\n"), 1,
       {"", kListError, notANumber("X"), atLine(10), "", "  *** ERROR IN STAD_NODE"}},
      {"a support range ending at the kind word", frame("SUPPORTS\n1 TO FIXED\n"), 1,
       {"", kListError, notANumber(""), atLine(10), "", "  *** ERROR IN STAD_NODE"}},
      {"a joint-load range ending in a word", frame("LOADING 1\nJOINT LOAD\n2 TO X FX 10\n"), 1,
       {"", kListError, notANumber("X"), atLine(11), "", "  *** ERROR IN Stad_Load"}},
      {"a member-load range ending in a word", frame("LOADING 1\nMEMBER LOAD\n1 TO Z UNI GY -5\n"), 1,
       {"", kListError, notANumber("Z"), atLine(11), "", "  *** ERROR IN Stad_Load"}},
      // The release reader's failure skips the releases, as its other errors do.
      {"a release range ending in ALL", frame("MEMBER RELEASE\n1 TO ALL END MZ\n"), 0,
       {"", kListError, notANumber("ALL"), atLine(10), "", "  *** ERROR IN STAD_HING", "", "", "",
        "  ** Skipping MEMBER RELEASE due to problems **"}},
      {"a BETA range with nothing after TO", frame("CONSTANTS\nE STEEL ALL\nBETA 90 MEMB 1 TO\n"), 1,
       {"", kListError, notANumber(""), atLine(11), "", "  *** ERROR IN STAD_LOCO"}},
      {"a property range ending in a word", frame("MEMBER PROPERTY\n2 TO X PRIS YD 0.3 ZD 0.2\n"), 1,
       {"", kListError, notANumber("X"), atLine(10), "", "  *** ERROR IN Stad_Elem"}},
      {"a group range ending in a word",
       frame("START GROUP DEFINITION\nMEMBER\n_G 1 TO Y\nEND GROUP DEFINITION\n"), 1,
       {"", kListError, notANumber("Y"), atLine(11), "", "  *** ERROR IN STAD_GROUP"}},
      {"a MATERIAL range ending in a word", frame("CONSTANTS\nMATERIAL STEEL MEMB 1 TO B\n"), 1,
       {"", kListError, notANumber("B"), "", "  *** ERROR IN STAD_MAT", "", atLine(10)}},
  };
  expectLogs(cases, "id_lists");
}

TEST(IdLists, ARangeThatRunsDownwardGivesItsFirstIdAndIsTold) {
  auto down = [](int from, int to, int line) {
    auto i10 = [](int v) {
      const std::string n = std::to_string(v);
      return std::string(10 - n.size(), ' ') + n;
    };
    return std::vector<std::string>{
        " *** Warning:  a range that runs downward gives its first ID only:" + i10(from) + " TO" + i10(to),
        atLine(line)};
  };
  const LogCase cases[] = {
      {"supports", frame("SUPPORTS\n4 TO 3 FIXED\n"), 0, down(4, 3, 10)},
      {"joint and member loads", frame("LOADING 1\nJOINT LOAD\n4 TO 2 FX 10\nMEMBER LOAD\n3 TO 1 UNI GY -5\n"), 0,
       [&] {
         std::vector<std::string> l = down(4, 2, 11);
         for (const std::string& s : down(3, 1, 13)) l.push_back(s);
         return l;
       }()},
      {"releases", frame("MEMBER RELEASE\n3 TO 1 END MZ\n"), 0, down(3, 1, 10)},
      {"BETA", frame("CONSTANTS\nE STEEL ALL\nBETA 90 MEMB 3 TO 2\n"), 0, down(3, 2, 11)},
      {"properties", frame("MEMBER PROPERTY\n3 TO 2 PRIS YD 0.3 ZD 0.2\n"), 0, down(3, 2, 10)},
      {"groups", frame("START GROUP DEFINITION\nMEMBER\n_G 3 TO 1\nEND GROUP DEFINITION\n"), 0, down(3, 1, 11)},
      {"MATERIAL lines", frame("CONSTANTS\nMATERIAL STEEL MEMB 3 TO 1\n"), 0, down(3, 1, 10)},
  };
  expectLogs(cases, "id_lists");
}

}  // namespace
}  // namespace kelvorn::e2e
