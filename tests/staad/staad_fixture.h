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
#include <vector>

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

// A property block that gives the elements IDS one table section, in runs
// of consecutive IDs ("a TO b"), for the readers' tests: every element
// needs a geometry.
inline std::string propertyBlock(std::vector<int> ids) {
  std::string s = "MEMBER PROPERTY BRITISH\n";
  std::size_t k = 0;
  while (k < ids.size()) {
    std::size_t j = k;
    while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
    s += std::to_string(ids[k]);
    if (j > k) s += " TO " + std::to_string(ids[j]);
    s += " TABLE ST UC203X203X46\n";
    k = j + 1;
  }
  return s;
}

// The element IDs of plain incidence records in MODEL: the first number of
// each ";" record on the lines under an INCIDENCES header (no generation).
inline std::vector<int> incidenceIds(const std::string& model) {
  std::vector<int> ids;
  std::istringstream in(model);
  std::string line;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const char c = line[0];
    if (!(c == '-' || (c >= '0' && c <= '9'))) {
      inBlock = line.find("INCIDENCES") != std::string::npos;
      continue;
    }
    if (!inBlock) continue;
    std::istringstream records(line);
    std::string record;
    while (std::getline(records, record, ';')) {
      std::istringstream items(record);
      int id = 0;
      if (items >> id) ids.push_back(id);
    }
  }
  return ids;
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
    // Zeroed, as a fresh process's memory is, so that no test sees what an
    // earlier test left in recycled memory.
    for (std::int64_t k = 1; k <= IW().size(); ++k) IW()(k) = 0;
    int ierr = 0;
    bool open = false;
    modelStoreOpen(IW(), nwiwa, kLogUnit, ierr, open);
    EXPECT_EQ(ierr, 0);
  }
  IntView IW() const { return wa_.IW(); }
  RealView RW() const { return wa_.RW(); }
  IntView ints(const ModelArray& name) {
    int ierr = 0;
    int ip = ARGTIP(IW(), name, kLogUnit, ierr);
    EXPECT_EQ(ierr, 0) << name.name;
    return IW().from(ip);
  }
  RealView reals(const ModelArray& name) {
    int ierr = 0;
    int ip = ARGTIP(IW(), name, kLogUnit, ierr);
    EXPECT_EQ(ierr, 0) << name.name;
    return RW().from(ip);
  }
  int control(CtlName name) {
    int ierr = 0;
    return GTSTRU(ints(arr::MSTRU), name, kLogUnit, ierr);
  }
  // The user section directory and the geometry list, booked and zeroed
  // with their capacities as the driver does before the user-table reader.
  void bookGeometryList() {
    int ierr = 0, p = 0;
    PTSTRU(ints(arr::MSTRU), ctl::MXUsrTab, kMXUsrTab, kLogUnit, ierr);
    PTSTRU(ints(arr::MSTRU), ctl::MxMUSRGE, kMxMUSRGE, kLogUnit, ierr);
    PTSTRU(ints(arr::MSTRU), ctl::MXGEOS, kMXGEOS, kLogUnit, ierr);
    PTSTRU(ints(arr::MSTRU), ctl::MXGEPR, kMXGEPR, kLogUnit, ierr);
    for (const ModelArray* a : kDriverGeometryArrays) {
      modelBook(IW(), *a, {}, p, kLogUnit, ierr);
      ARZERO(IW(), *a, kLogUnit, ierr);
    }
    EXPECT_EQ(ierr, 0);
  }

 private:
  WorkArray wa_;
};

}  // namespace kelvorn::testing_staad
