// Files whose lines end in a lone CR, as files of some older systems do,
// convert exactly as their LF twins: case folders run twice, once as they
// are and once with every input file's line ends made CR, and the two runs
// compare byte for byte.  The title lines are read from the file's stream,
// the readers read it from memory, a table file is read from its stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

namespace fs = std::filesystem;

// TEXT with every line end (LF or CR LF) made a lone CR.
std::string loneCr(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

struct CaseRun {
  RunResult result;
  std::set<std::string> inputs;
};

// Runs case NAME in a fresh folder, its input files turned to lone CRs when
// TWIN.
CaseRun runCase(const std::string& name, bool twin) {
  const fs::path src = fs::path(KELVORN_SOURCE_DIR) / "tests/e2e/cases" / name;
  const fs::path dir = freshDir("line_ends_" + name + (twin ? "_cr" : "_lf"));
  CaseRun r;
  std::string answers;
  for (const auto& e : fs::directory_iterator(src)) {
    const std::string n = e.path().filename().string();
    if (n == "expected" || n == "args") continue;
    if (n == "answers") {
      answers = readFile(e.path());
      continue;
    }
    const std::string text = readFile(e.path());
    writeFile(dir / n, twin ? loneCr(text) : text);
    r.inputs.insert(n);
  }
  r.result = run(dir, answers);
  return r;
}

TEST(LineEnds, ALoneCrTwinConvertsAsItsLfTwin) {
  for (const char* name : {"frame_example", "user_tables", "loads_every_kind", "materials_and_checks"}) {
    SCOPED_TRACE(name);
    const CaseRun lf = runCase(name, false), cr = runCase(name, true);
    ASSERT_EQ(lf.result.status, 0) << lf.result.console;
    EXPECT_EQ(cr.result.status, lf.result.status) << cr.result.errors;
    EXPECT_EQ(maskConsole(cr.result.console), maskConsole(lf.result.console));
    int outputs = 0;
    for (const auto& e : fs::directory_iterator(lf.result.dir)) {
      const std::string n = e.path().filename().string();
      if (lf.inputs.count(n) > 0) continue;
      ++outputs;
      ASSERT_TRUE(fs::exists(cr.result.dir / n)) << n;
      EXPECT_EQ(readFile(cr.result.dir / n), readFile(e.path())) << n;
    }
    EXPECT_GE(outputs, 2);  // the log and the QEX file at least
    fs::remove_all(lf.result.dir);
    fs::remove_all(cr.result.dir);
  }
}

}  // namespace
}  // namespace kelvorn::e2e
