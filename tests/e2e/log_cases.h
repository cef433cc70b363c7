// Tables of small models run by the real binary: each row's kelvorn.out must
// hold the row's lines, in order and side by side, and the run must end as
// the row says.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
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

// The lines of LOG that are warnings (" *** Warning" or "  *** Warning").
inline std::size_t warningLines(std::string_view log) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < log.size();) {
    const std::string_view line = log.substr(at);
    if (line.starts_with(" *** Warning") || line.starts_with("  *** Warning")) ++count;
    const std::size_t end = log.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return count;
}

// Runs every case in a fresh folder tagged TAG, the model as m.std.  With
// ONLY, the log holds no other warning than the case's lines.
inline void expectLogs(std::span<const LogCase> cases, std::string_view tag, bool only = false) {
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
    if (only) {
      EXPECT_EQ(warningLines(log), warningLines(block)) << c.what << "\n--- log:\n" << log;
    }
  }
}

}  // namespace kelvorn::e2e
