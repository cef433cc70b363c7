// How a whole run on an input it was not written for may end, for the tests
// that feed the binary hostile or real-world STAAD files.
#pragma once

#include <string>
#include <string_view>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {

constexpr std::string_view kCompletedBanner = "    C O M P L E T E D    ======";
constexpr std::string_view kFailedBanner = "    F A I L E D    ======";

// Empty when R ended soundly, else what went wrong.  A sound end is status 0
// with the COMPLETED banner or status 1 with the FAILED banner; unless
// BANNER_REQUIRED, also status 1 without a banner.  The reader's stop after
// reading past the end of the file, and a file too short for its title
// lines, fail with the banner like any other.  Never a sanitizer report, a
// signal or a timeout.
inline std::string badEnding(const RunResult& r, bool bannerRequired) {
  if (r.errors.find("Sanitizer") != std::string::npos ||
      r.errors.find("runtime error") != std::string::npos)
    return "sanitizer report:\n" + r.errors;
  if (r.status == -1) return "timed out";
  const bool completed = r.console.find(kCompletedBanner) != std::string::npos;
  const bool failed = r.console.find(kFailedBanner) != std::string::npos;
  if (r.status == 0 && completed && !failed) return "";
  if (r.status == 1 && failed && !completed) return "";
  if (!bannerRequired && r.status == 1 && !completed && !failed) return "";
  return "status " + std::to_string(r.status) + (completed ? ", COMPLETED banner" : "") +
         (failed ? ", FAILED banner" : "") + "\nstderr: " + r.errors + "\nconsole tail: " +
         r.console.substr(r.console.size() > 600 ? r.console.size() - 600 : 0);
}

}  // namespace kelvorn::e2e
