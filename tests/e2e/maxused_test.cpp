// The end of a stand-alone run reports the store's high-water mark; the
// case folders mask the figure, so its value is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

TEST(MaxUsedSpace, ARunReportsAtLeastTheBookKeepingOfTheStore) {
  fs::path dir = freshDir("maxused");
  fs::copy(fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/cases/dialogue/model.std", dir / "model.std");
  RunResult r = run(dir, "model.std\nY\nN\nout\n");
  const std::string key = "     Max used space: ";
  const std::size_t at = r.console.find(key);
  ASSERT_NE(at, std::string::npos) << r.console;
  const std::string field = r.console.substr(at + key.size(), 10);
  ASSERT_EQ(r.console.substr(at + key.size() + 10, 1), "\n");
  // 203 array numbers take 609 book-keeping words; the first free word is 610.
  EXPECT_GE(std::stoi(field), 610) << field;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvorn::e2e
