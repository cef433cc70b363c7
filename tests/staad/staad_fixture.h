// A small STAAD file on disk and a store set up as the run driver sets it
// up, for the tests of the STAAD readers.  The file is opened on unit 16,
// the log on unit 17 and a file standing in for the console on unit 18, all
// in a fresh folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "tests/common/reset.h"
#include "support/workarray.h"

namespace kelvorn::testing_staad {

constexpr int kStaadUnit = 16;
constexpr int kLogUnit = 17;
constexpr int kConsoleUnit = 18;

// Reads a file written by the program, CR LF line ends turned into "\n".
inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str(), out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

class StaadFiles {
 public:
  // Writes STAAD (lines separated by "\n") and opens the three units.
  explicit StaadFiles(std::string_view staad) {
    testing_common::resetProcessState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvorn_staad_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    {
      std::ofstream out(dir_ / "model.std", std::ios::binary);
      out << staad;
    }
    EXPECT_EQ(plat::open(kStaadUnit, (dir_ / "model.std").string(), plat::Status::Old), 0);
    EXPECT_EQ(plat::open(kLogUnit, (dir_ / "kelvorn.out").string(), plat::Status::Unknown), 0);
    EXPECT_EQ(plat::open(kConsoleUnit, (dir_ / "console.txt").string(), plat::Status::Unknown), 0);
  }
  ~StaadFiles() {
    plat::resetUnits();
    std::filesystem::remove_all(dir_);
  }
  std::string log() {
    plat::flush(kLogUnit);
    return readText(dir_ / "kelvorn.out");
  }
  std::string console() {
    plat::flush(kConsoleUnit);
    return readText(dir_ / "console.txt");
  }

 private:
  std::filesystem::path dir_;
};

// A store as the driver makes it (modelStoreOpen).
class StaadStore {
 public:
  explicit StaadStore(int nwiwa = 4000000) {
    EXPECT_TRUE(wa_.allocate(nwiwa));
    int ierr = 0;
    bool open = false;
    modelStoreOpen(IW(), nwiwa, kLogUnit, ierr, open);
    EXPECT_EQ(ierr, 0);
  }
  IntView IW() const { return wa_.IW(); }
  RealView RW() const { return wa_.RW(); }
  IntView ints(std::string_view name) {
    int ierr = 0;
    int ip = ARGTIP(IW(), name, kLogUnit, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return IW().from(ip);
  }
  RealView reals(std::string_view name) {
    int ierr = 0;
    int ip = ARGTIP(IW(), name, kLogUnit, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return RW().from(ip);
  }
  int control(CtlName name) {
    int ierr = 0;
    return GTSTRU(ints(arr::MSTRU), name, kLogUnit, ierr);
  }

 private:
  WorkArray wa_;
};

}  // namespace kelvorn::testing_staad
