// Real STAAD files from public repositories, read from the shared corpus
// beside the repository (../shared/corpus/staad, or the folder named by
// KELVORN_CORPUS) and never copied into it: each converts to the COMPLETED
// banner with status 0 or the FAILED banner with status 1, without a
// sanitizer report, with the Y and Z axes swapped or not.  Without the
// folder there is nothing to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/e2e/ending.h"
#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

fs::path corpusDir() {
  if (const char* env = std::getenv("KELVORN_CORPUS"); env != nullptr && *env != '\0') return env;
  return fs::path(KELVORN_SOURCE_DIR) / ".." / "shared" / "corpus" / "staad";
}

std::vector<std::string> corpusFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(corpusDir(), ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file() && ext == ".std") names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const std::string& file) {
  std::string n;
  for (unsigned char c : file.substr(0, file.size() - 4)) n += std::isalnum(c) ? static_cast<char>(c) : '_';
  return n;
}

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, EndsInABannerWithItsStatus) {
  fs::path dir = freshDir("corpus");
  fs::copy_file(corpusDir() / GetParam(), dir / "model.std");
  RunResult r = run(dir, "model.std\nY\nN\nqex\n", {}, 120);
  EXPECT_EQ(badEnding(r, true, false), "") << GetParam();
  fs::remove_all(dir);
}

// The same with the Y and Z axes swapped: it ends the same way.
TEST_P(Corpus, EndsTheSameWithTheAxesSwapped) {
  fs::path dir = freshDir("corpus_swap");
  fs::copy_file(corpusDir() / GetParam(), dir / "model.std");
  RunResult plain = run(dir, "model.std\nY\nN\nqex\n", {}, 120);
  RunResult r = run(dir, "model.std\nY\nY\nqex\n", {}, 120);
  EXPECT_EQ(badEnding(r, true, false), "") << GetParam();
  EXPECT_EQ(r.status, plain.status) << GetParam();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shared, Corpus, ::testing::ValuesIn(corpusFiles()),
                         [](const auto& param) { return testName(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Corpus);

}  // namespace
}  // namespace kelvorn::e2e
