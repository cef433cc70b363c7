// Collects what routines write to one unit: the unit is opened on a fresh
// file, and text() closes it and returns what it holds (lines end in CR LF).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/platform.h"
#include "tests/e2e/harness.h"

namespace kelvorn {

class UnitCapture {
 public:
  explicit UnitCapture(int lun = 17) : lun_(lun) {
    dir_ = e2e::freshDir("capture");
    path_ = dir_ / "unit.txt";
    EXPECT_EQ(plat::open(lun_, path_.string(), plat::Status::Unknown), 0);
  }
  ~UnitCapture() {
    plat::close(lun_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  UnitCapture(const UnitCapture&) = delete;
  UnitCapture& operator=(const UnitCapture&) = delete;

  int lun() const { return lun_; }
  std::string text() {
    plat::close(lun_);
    return e2e::readFile(path_);
  }

 private:
  int lun_;
  std::filesystem::path dir_, path_;
};

}  // namespace kelvorn
