// The generation engine on its own: the order in which it asks a reader to
// build, start passes and replay, for batches of data, REPEAT and REPEAT ALL
// commands, and where it stops.
#include "staad/generate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvorn {
namespace {

// Records every call as a short word; "fails" names the call that fails.
struct Recorder {
  std::string calls;
  std::string fails;
  bool answer(const std::string& c) {
    calls += c + " ";
    return c != fails;
  }
  bool data(int m) { return answer("d" + std::to_string(m)); }
  bool pass(int p, std::int64_t) { return answer("p" + std::to_string(p)); }
  bool repeat(int m, int r, std::int64_t) {
    return answer("r" + std::to_string(m) + "." + std::to_string(r));
  }
  void misplaced() { calls += "misplaced "; }
};

// A command: kind and count ('D' data, 'R' REPEAT, 'A' REPEAT ALL).
struct Cmd {
  char kind;
  int count;
};

struct Case {
  const char* what;
  std::vector<Cmd> cmds;
  std::string fails;
  bool ok;
  std::string calls;
};

TEST(Generate, CallsInOrder) {
  const Case cases[] = {
      {"data only", {{'D', 0}, {'D', 0}}, "", true, "d1 d2 "},
      {"REPEAT replays the command before it", {{'D', 0}, {'R', 2}, {'D', 0}}, "", true,
       "d1 r1.1 r1.2 d3 "},
      {"REPEAT ALL runs the batch again count times", {{'D', 0}, {'R', 1}, {'A', 2}}, "", true,
       "d1 r1.1 p1 d1 r1.1 p2 d1 r1.1 "},
      // The joint reader used to step through every pass of such a batch,
      // the incidence reader stopped at once; both build nothing.
      {"a batch of nothing but REPEAT ALL", {{'A', 1000000000}}, "", true, ""},
      {"REPEAT first in its batch", {{'R', 1}, {'D', 0}}, "", false, "misplaced "},
      {"REPEAT ALL not last", {{'D', 0}, {'A', 1}, {'D', 0}}, "", false, "d1 misplaced "},
      {"REPEAT after REPEAT is the reader's to refuse", {{'D', 0}, {'R', 1}, {'R', 1}}, "r2.1",
       false, "d1 r1.1 r2.1 "},
      {"a failed build stops the batch", {{'D', 0}, {'D', 0}, {'A', 3}}, "d2", false, "d1 d2 "},
      {"a failed pass stops the batch", {{'D', 0}, {'A', 3}}, "p2", false, "d1 p1 d1 p2 "},
      {"a failed replay stops its REPEAT", {{'D', 0}, {'R', 3}, {'D', 0}}, "r1.2", false,
       "d1 r1.1 r1.2 "},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> mp(c.cmds.size() + 2, 0);
    std::vector<double> words(4 * c.cmds.size() + 1, 0.0);
    IntView MPCMDS(mp.data(), std::ssize(mp));
    RealView CMDS(words.data(), std::ssize(words));
    int n = 0;
    stadCmdClear(MPCMDS, n);
    for (const Cmd& cmd : c.cmds) {
      const std::int64_t k = stadCmdAdd(MPCMDS, CMDS, n, 2);
      ASSERT_NE(k, 0);
      CMDS(k) = cmd.kind == 'D' ? kStadCmdData : cmd.kind == 'R' ? kStadCmdRepeat : kStadCmdRepeatAll;
      CMDS(k + 1) = cmd.count;
    }
    Recorder rec;
    rec.fails = c.fails;
    EXPECT_EQ(stadGenerate(n, MPCMDS, CMDS, rec), c.ok) << c.what;
    EXPECT_EQ(rec.calls, c.calls) << c.what;
  }
}

}  // namespace
}  // namespace kelvorn
