/*
 * Before every gtest test, a listener appended during static initialization returns to the folder
 * the binary started in and then calls resetProcessState, which clears platform, reader, scanner,
 * table, profile and driver state in turn.
 */
#include "tests/common/reset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/kelvorn.h"
#include "sections/userprof.h"
#include "staad/scan.h"
#include "staad/uptable.h"
#include "support/fi.h"
#include "support/platform.h"

namespace kelvorn::testing_common {

namespace {

const std::filesystem::path& startFolder() {
  static const std::filesystem::path folder = std::filesystem::current_path();
  return folder;
}

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // A failed folder change is swallowed, so the reset still runs.
    std::error_code ignored;
    std::filesystem::current_path(startFolder(), ignored);
    resetProcessState();
  }
};

// Registered before main runs the tests (gtest_main only parses flags first).
[[maybe_unused]] const bool registered = [] {
  // Captured now, before any test or fixture can change the working folder.
  startFolder();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();

}  // namespace

void resetProcessState() {
  plat::setExitHandler(nullptr);
  plat::setClock({0, 0, 0, 0, 0, 0});
  plat::resetUnits();
  fiReset();
  stadScanReset();
  uptabIndexReset();
  userProfReset();
  kelvornReset();
}

}  // namespace kelvorn::testing_common
