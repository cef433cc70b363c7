// Test helper: what a routine writes to one unit, captured through a
// temporary file (files get CR LF line ends, so expected texts carry them).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/platform.h"

namespace kelvorn::testing_store {

// Runs BODY with unit LUN open on a fresh file and returns the file's bytes.
inline std::string captureUnit(int lun, const std::function<void()>& body) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + "/store_" + info->test_suite_name() + "_" +
                     info->name() + "_" + std::to_string(lun) + ".txt";
  plat::close(lun);
  EXPECT_EQ(plat::open(lun, path, plat::Status::Unknown), 0) << path;
  body();
  plat::close(lun);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Joins lines with CR LF, each line ended.
inline std::string lines(std::initializer_list<std::string> ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

}  // namespace kelvorn::testing_store
