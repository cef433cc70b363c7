// Tables of small models run by the real binary: each row's kelvorn.out must
// hold the row's lines, in order and side by side, and the run must end as
// the row says.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {

inline constexpr std::string_view kFailedLine =
    "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======";

struct LogCase {
  const char* what;
  std::string model;               // the whole STAAD file
  int status;                      // 0 COMPLETED, 1 FAILED
  std::vector<std::string> lines;  // consecutive lines of kelvorn.out, without CR LF
  std::vector<std::pair<const char*, std::string>> files = {};  // beside the model
};

// Runs every case in a fresh folder tagged TAG, the model as m.std.
inline void expectLogs(std::span<const LogCase> cases, std::string_view tag) {
  for (const LogCase& c : cases) {
    const auto dir = freshDir(tag);
    writeFile(dir / "m.std", c.model);
    for (const auto& [name, text] : c.files) writeFile(dir / name, text);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, c.status) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    std::string block;
    for (const std::string& l : c.lines) block += l + "\r\n";
    EXPECT_NE(log.find(block), std::string::npos) << c.what << "\n--- log:\n" << log;
    const bool failed = log.find(std::string(kFailedLine) + "\r\n") != std::string::npos;
    EXPECT_EQ(failed, c.status != 0) << c.what;
  }
}

}  // namespace kelvorn::e2e
