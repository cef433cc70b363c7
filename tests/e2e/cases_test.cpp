// Whole runs from case folders.  Each folder under tests/e2e/cases holds the
// input files of a run, "answers" (standard input), optionally "args" (the
// command line, one argument per line) and "expected/": "status" (the exit
// status), "console" (standard output, LF lines, the "Max used space" figure
// masked: its whole field is #) and any file the run writes (compared byte for byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  fs::path root = fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/cases";
  if (fs::exists(root))
    for (auto& e : fs::directory_iterator(root))
      if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Case : public ::testing::TestWithParam<std::string> {};

TEST_P(Case, RunsAsExpected) {
  fs::path src = fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/cases" / GetParam();
  fs::path dir = freshDir(GetParam());
  std::string answers, argsText;
  for (auto& e : fs::directory_iterator(src)) {
    std::string n = e.path().filename().string();
    if (n == "expected") continue;
    if (n == "answers") answers = readFile(e.path());
    else if (n == "args") argsText = readFile(e.path());
    else fs::copy(e.path(), dir / n, fs::copy_options::recursive);
  }
  std::vector<std::string> args;
  std::istringstream as(argsText);
  for (std::string a; std::getline(as, a);)
    if (!a.empty()) args.push_back(a);

  RunResult r = run(dir, answers, args);
  fs::path exp = src / "expected";
  int status = std::stoi(readFile(exp / "status"));
  EXPECT_EQ(r.status, status) << r.errors;
  for (auto& e : fs::directory_iterator(exp)) {
    std::string n = e.path().filename().string();
    if (n == "status") continue;
    if (n == "console") {
      EXPECT_EQ(maskConsole(r.console), readFile(e.path())) << "console";
      continue;
    }
    ASSERT_TRUE(fs::exists(dir / n)) << n << " was not written";
    EXPECT_EQ(readFile(dir / n), readFile(e.path())) << n;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(E2E, Case, ::testing::ValuesIn(caseNames()),
                         [](const auto& param) { return param.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Case);

}  // namespace
}  // namespace kelvorn::e2e
