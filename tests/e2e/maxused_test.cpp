// The end of a stand-alone run reports the store's high-water mark; the
// case folders mask the figure, so its value is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

// The figure for a fixed model and work-array size.  A store of a thousand
// words opens (its 203 array numbers take 609 book-keeping words; the first
// free word is 610) and the joint reader finds no room; four million words
// convert the model.  A reader that books more or less changes the second
// figure: update it with the change that causes it.
TEST(MaxUsedSpace, PinnedForAFixedModelAndSize) {
  struct Case {
    const char* size;
    int figure;
  } cases[] = {{"0.001", 610}, {"4", 3287991}};
  for (const Case& c : cases) {
    fs::path dir = freshDir("maxused");
    fs::copy(fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/cases/dialogue/model.std", dir / "model.std");
    RunResult r = run(dir, "model.std\nY\nN\nout\n", {c.size});
    const std::string key = "     Max used space: ";
    const std::size_t at = r.console.find(key);
    ASSERT_NE(at, std::string::npos) << r.console;
    ASSERT_EQ(r.console.substr(at + key.size() + 10, 1), "\n");
    EXPECT_EQ(std::stoi(r.console.substr(at + key.size(), 10)), c.figure) << c.size;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kelvorn::e2e
