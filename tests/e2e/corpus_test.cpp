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
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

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

// The table beside this test (corpus_expected.txt): per file its ending
// and the node and element counts the run reports.
struct Expected {
  std::string ending;  // COMPLETED or FAILED
  std::string nodes, elements;  // "-": not reported
};

std::map<std::string, Expected> expectedTable() {
  std::map<std::string, Expected> table;
  std::ifstream in(fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/corpus_expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    Expected e;
    if (fields >> name >> e.ending >> e.nodes >> e.elements) table[name] = e;
  }
  return table;
}

// The count a run reports in "Totally <n> <what>", "-" without one.
std::string reported(const std::string& console, const std::string& what) {
  std::smatch m;
  if (!std::regex_search(console, m, std::regex("Totally\\s*(\\d+) " + what))) return "-";
  return m[1];
}

TEST_P(Corpus, EndsInABannerWithItsStatus) {
  const std::map<std::string, Expected> table = expectedTable();
  const auto it = table.find(GetParam());
  ASSERT_NE(it, table.end()) << GetParam() << " has no line in tests/e2e/corpus_expected.txt";
  const Expected& want = it->second;
  fs::path dir = freshDir("corpus");
  fs::copy_file(corpusDir() / GetParam(), dir / "model.std");
  RunResult r = run(dir, "model.std\nY\nN\nqex\n", {}, 120);
  EXPECT_EQ(badEnding(r, true, false), "") << GetParam();
  ASSERT_TRUE(want.ending == "COMPLETED" || want.ending == "FAILED") << want.ending;
  EXPECT_EQ(r.status, want.ending == "COMPLETED" ? 0 : 1) << GetParam() << r.console;
  EXPECT_EQ(reported(r.console, "Nodes Generated"), want.nodes) << GetParam();
  EXPECT_EQ(reported(r.console, "Elements Detected"), want.elements) << GetParam();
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
