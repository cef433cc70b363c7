// Test helper: what a routine writes to one unit, captured through a
// temporary file (files get CR LF line ends, so expected texts carry them).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn::testing_store {

// Runs BODY with unit LUN open on a fresh file and returns the file's bytes.
inline std::string captureUnit(int lun, const std::function<void()>& body) {
  plat::close(lun);
  UnitCapture capture(lun);
  body();
  return capture.text();
}

// Joins lines with CR LF, each line ended.
inline std::string lines(std::initializer_list<std::string> ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

}  // namespace kelvorn::testing_store
