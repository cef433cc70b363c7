// Test fixture for the free-format reader: a temporary folder with an input
// file on unit 16 and a message file on unit 17, and the reader set up on
// them the way the STAAD scanner sets it up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/fi.h"
#include "support/platform.h"
#include "tests/common/reset.h"
#include "support/text.h"

namespace kelvorn::fitest {

constexpr int kIn = 16;
constexpr int kMsg = 17;
constexpr int kEcho = 18;

class FiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_common::resetProcessState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvorn_fi_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    plat::closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void writeFile(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The messages written so far (unit 17 closed first), line ends as LF.
  std::string messages() {
    plat::close(kMsg);
    std::string s = readFile("msg.txt");
    std::erase(s, '\r');
    return s;
  }

  // CONTENT on unit 16, messages to unit 17; the reader as the STAAD scanner
  // sets it up: 132 characters, NCMTCH 8, one end of file allowed, "*"
  // comments, a blank as item separator.
  void open(const std::string& content, int nchlin = 132) {
    writeFile("in.txt", content);
    ASSERT_EQ(plat::open(kIn, path("in.txt"), plat::Status::Old), 0);
    ASSERT_EQ(plat::open(kMsg, path("msg.txt"), plat::Status::Unknown), 0);
    int ierr = 1;
    FIIOPN(nchlin, 8, kIn, kMsg, -1, ierr);
    ASSERT_EQ(ierr, 0);
    FISETO(1, 12);
    FISCMT("*");
    FISCHR(" ", 3);
    FISETO(kIn, 1);
    FIREWD();
  }

  // CONTENT on unit 16 as open() sets the reader up, the file either taken
  // into memory or read from its stream.
  void openMemoryOrStream(bool inMemory, const std::string& content) {
    plat::closeAll();
    open("");
    if (inMemory) {
      writeFile("in.txt", content);
      EXPECT_EQ(plat::open(kIn, path("in.txt"), plat::Status::Old), 0);
      // A file opened to be read is taken into memory when it is rewound.
      EXPECT_EQ(plat::rewind(kIn), 0);
      std::string_view first;
      if (!content.empty()) {
        EXPECT_EQ(plat::viewLine(kIn, first), 0);
        EXPECT_EQ(plat::rewind(kIn), 0);
      }
    } else {
      EXPECT_EQ(plat::open(kIn, path("in.txt"), plat::Status::Unknown), 0);
      plat::writeNoAdvance(kIn, content);
      EXPECT_EQ(plat::rewind(kIn), 0);
    }
  }

  std::filesystem::path dir_;
};

// One item as the STAAD scanner takes it: W word, I integer, R real, T text.
struct Item {
  char kind;
  std::string text;  // word or text item
  double value;      // integer or real
  bool operator==(const Item&) const = default;
};

inline void PrintTo(const Item& it, std::ostream* os) {
  *os << it.kind << "(" << it.text << (it.text.empty() ? "" : ",") << it.value << ")";
}

// Every item of the current line in the scanner's order of tests: end of
// line, word, integer, real, text.  An item that is none ends the list with
// kind '?'.
inline std::vector<Item> items() {
  std::vector<Item> out;
  while (!FIEOL()) {
    if (FIWORD()) {
      FixedText<32> w;
      FIGWRD(w);
      out.push_back({'W', std::string(trimRight(w)), 0.0});
    } else if (FIINT()) {
      out.push_back({'I', "", static_cast<double>(FIGINT())});
    } else if (FIREAL()) {
      out.push_back({'R', "", FIGREA()});
    } else if (FITEXT()) {
      FixedText<132> t;
      FIGTXT(t);
      out.push_back({'T', std::string(trimRight(t)), 0.0});
    } else {
      out.push_back({'?', "", 0.0});
      break;
    }
  }
  return out;
}

}  // namespace kelvorn::fitest
