// Real STAAD files from public repositories, read from the shared corpus
// beside the repository (../shared/corpus/staad, or the folder named by
// KELVORN_CORPUS) and never copied into it: each converts, with loads decoded
// and the Y and Z axes swapped or not, to the COMPLETED banner with status 0
// or the FAILED banner with status 1 (and its reason), without a sanitizer
// report, and with the counts its line of corpus_expected.txt pins.  Without
// the folder there is nothing to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  for (char c : file.substr(0, file.size() - 4))
    n += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return n;
}

class Corpus : public ::testing::TestWithParam<std::string> {};

// The table beside this test (corpus_expected.txt): per file its ending, the
// counts of its run ("-": none reported or written) and, for a FAILED run, a
// text its console or log must show.
struct Expected {
  std::string ending;  // COMPLETED or FAILED
  std::string nodes, elements, geometries, materials, cases;
  std::string reason;  // the rest of the line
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
    if (!(fields >> name >> e.ending >> e.nodes >> e.elements >> e.geometries >> e.materials >> e.cases))
      continue;
    std::getline(fields >> std::ws, e.reason);
    table[name] = e;
  }
  return table;
}

// The count a run reports in "Totally <n> <what>", "-" without one.
std::string reported(const std::string& console, const std::string& what) {
  std::smatch m;
  if (!std::regex_search(console, m, std::regex("Totally\\s*(\\d+) " + what))) return "-";
  return m[1];
}

// The load cases the run reports decoded, "-" without the line.
std::string casesDecoded(const std::string& console) {
  std::smatch m;
  if (!std::regex_search(console, m, std::regex("(\\d+) Load_Case\\(s\\) Decoded"))) return "-";
  return m[1];
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The records of the QEX file in DIR under the headers that begin with HEAD
// (a record starts with a keyword in column 2; its continuation lines do
// not), "-" without a QEX file.
std::string recordsUnder(const fs::path& dir, const std::string& head) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".fem") continue;
    std::ifstream in(e.path());
    std::string line;
    bool inside = false;
    int count = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] == '\'') {
        if (line.size() > 1) inside = line.compare(0, head.size(), head) == 0;
        continue;
      }
      if (inside && line.size() > 1 && line[0] == ' ' && std::isupper(static_cast<unsigned char>(line[1]))) ++count;
    }
    return std::to_string(count);
  }
  return "-";
}

// Runs FILE with loads decoded and the axes swapped or not, and compares the
// ending and the counts with its line of the table.
void expectAsPinned(const std::string& file, bool swap) {
  const std::map<std::string, Expected> table = expectedTable();
  const auto it = table.find(file);
  ASSERT_NE(it, table.end()) << file << " has no line in tests/e2e/corpus_expected.txt";
  const Expected& want = it->second;
  fs::path dir = freshDir(swap ? "corpus_swap" : "corpus");
  fs::copy_file(corpusDir() / file, dir / "model.std");
  RunResult r = run(dir, swap ? "model.std\nY\nY\nqex\n" : "model.std\nY\nN\nqex\n", {}, 120);
  EXPECT_EQ(badEnding(r, true), "") << file;
  ASSERT_TRUE(want.ending == "COMPLETED" || want.ending == "FAILED") << want.ending;
  EXPECT_EQ(r.status, want.ending == "COMPLETED" ? 0 : 1) << file << r.console;
  EXPECT_EQ(reported(r.console, "Nodes Generated"), want.nodes) << file;
  EXPECT_EQ(reported(r.console, "Elements Detected"), want.elements) << file;
  EXPECT_EQ(recordsUnder(dir, "'            Geom ID"), want.geometries) << file;
  EXPECT_EQ(recordsUnder(dir, "'            Mat  ID"), want.materials) << file;
  EXPECT_EQ(casesDecoded(r.console), want.cases) << file;
  if (want.ending == "FAILED") {
    ASSERT_FALSE(want.reason.empty()) << file << ": a FAILED line names its reason";
    const std::string shown = r.console + fileText(dir / "kelvorn.out");
    EXPECT_NE(shown.find(want.reason), std::string::npos) << file << " does not show: " << want.reason;
  }
  fs::remove_all(dir);
}

TEST_P(Corpus, EndsAsPinned) { expectAsPinned(GetParam(), false); }

// With the Y and Z axes swapped the ending and the counts are the same.
TEST_P(Corpus, EndsAsPinnedWithTheAxesSwapped) { expectAsPinned(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Shared, Corpus, ::testing::ValuesIn(corpusFiles()),
                         [](const auto& param) { return testName(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Corpus);

}  // namespace
}  // namespace kelvorn::e2e
