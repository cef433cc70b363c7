// The fuzzer's own inputs run through the real binary in both builds: the
// seed files (tests/fuzz/seeds) and every input that once showed a defect
// (tests/fuzz/regress).  With the fuzz target's answers each must end with a
// banner and its status (the reader's stop and a file of fewer than three
// lines fail with the banner too).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/ending.h"
#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> inputs() {
  std::vector<std::string> names;
  for (const char* sub : {"seeds", "regress"}) {
    fs::path d = fs::path(KELVORN_SOURCE_DIR) / "tests/fuzz" / sub;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(d, ec))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        names.push_back(std::string(sub) + "/" + e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const std::string& path) {
  std::string n;
  for (char c : path) n += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return n;
}

class FuzzInput : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzInput, EndsSoundly) {
  fs::path src = fs::path(KELVORN_SOURCE_DIR) / "tests/fuzz" / GetParam();
  fs::path dir = freshDir("fuzzin");
  fs::copy_file(src, dir / "model.std");
  RunResult r = run(dir, "model.std\nY\nY\nqex\n", {}, 60);
  EXPECT_EQ(badEnding(r, true), "") << GetParam();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInput, ::testing::ValuesIn(inputs()),
                         [](const auto& param) { return testName(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzInput);

}  // namespace
}  // namespace kelvorn::e2e
