// The lines a record writer writes to the QEX unit, without their CR LF.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {

constexpr int kQexUnit = 23;

template <typename Write>
std::vector<std::string> recordLines(Write write) {
  plat::resetUnits();
  UnitCapture qex(kQexUnit);
  write();
  const std::string text = qex.text();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace kelvorn
