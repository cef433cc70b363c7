// Group and node-set records on hand-made arrays.
#include "qex/qwrgrp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/str.h"
#include "support/format.h"
#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

// Unit number that UnitCapture listens on; the same number goes to QWrGrup and QWrNSet as their
// output unit, so the capture holds exactly what they write.
constexpr int kLun = 23;

// Cuts the captured text at each CRLF; a trailing piece with no CRLF after it is dropped, so
// "a\r\n\r\nb" gives {"a", ""}, and empty text gives no lines.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A group as the reader leaves it: name and internal member numbers.
struct Group {
  std::string name;
  // Internal element numbers, 1-based, that index MELEX and MELTYP.
  std::vector<int> members;
};

// Writes the groups over elements with the IDs MELEX and types MELTYP;
// group g gets the ID 100 + g.
std::vector<std::string> writeGroups(const std::vector<Group>& groups, std::vector<int> melex,
                                     std::vector<int> meltyp, int mxicegpr = 40,
                                     int expectStatus = 0) {
  // Units are reset before capturing so that output left on the unit by an earlier test does not
  // reach this capture.
  plat::resetUnits();
  UnitCapture qex(kLun);
  const int ng = static_cast<int>(groups.size());
  const int nel = static_cast<int>(melex.size());
  // MPMGRP and MPMEGR are start pointers that begin at 1: group g owns entries p[g-1] up to
  // p[g]-1. For example, groups of 3 and 0 members give MPMEGR {1, 4, 4}. MMGRUP holds three words
  // per group and ICEGR holds 40 name codes per group.
  std::vector<int> mpmgrp{1}, mmgrup, mpmegr{1}, megr, icegr;
  for (int g = 1; g <= ng; ++g) {
    const Group& grp = groups[static_cast<std::size_t>(g - 1)];
    mmgrup.insert(mmgrup.end(), {100 + g, 0, 0});
    mpmgrp.push_back(mpmgrp.back() + 3);
    megr.insert(megr.end(), grp.members.begin(), grp.members.end());
    mpmegr.push_back(static_cast<int>(megr.size()) + 1);
    std::vector<int> codes(40, 0);
    // Each character becomes one int code, and the rest of the 40 slots stay 0.
    for (std::size_t k = 0; k < grp.name.size(); ++k) codes[k] = grp.name[k];
    icegr.insert(icegr.end(), codes.begin(), codes.end());
  }
  // The extra 0 keeps MEGR non-empty when no group has members, and MELTYP is padded to the NEL +
  // 1 words its view is given.
  megr.push_back(0);
  meltyp.push_back(0);
  // Scratch that QWrGrup is given NEL words of, filled with -1.
  std::vector<int> members(static_cast<std::size_t>(nel) + 1, -1);
  int status = 0;
  QWrGrup(ng, IntView(mpmgrp.data(), ng + 1), IntView(mmgrup.data(), 3 * ng),
          IntView(mpmegr.data(), ng + 1), IntView(megr.data(), std::ssize(megr)),
          IntView(icegr.data(), std::ssize(icegr)), mxicegpr, IntView(meltyp.data(), nel + 1), nel,
          IntView(melex.data(), nel), IntView(members.data(), nel), kLun, status);
  EXPECT_EQ(status, expectStatus);
  return split(qex.text());
}

// The IDs come out in the group's own order and are not sorted: members 2, 3, 1 map to 12, 7, 30.
TEST(QWrGrup, MembersInStoredOrder) {
  // Internal 1, 2, 3 are IDs 30, 12, 7; the group lists 12, 7, 30.
  EXPECT_EQ(writeGroups({{"_TOP", {2, 3, 1}}}, {30, 12, 7}, {15, 15, 15}),
            (std::vector<std::string>{"", "", " Name  Group       101  _TOP",
                                      " GroupDef          101  Elem ",
                                      "                    12         7        30"}));
}

// Seven members fill one line of six 10-wide fields after 12 blanks, and the seventh starts a new
// line.
TEST(QWrGrup, SixMembersToALine) {
  EXPECT_EQ(writeGroups({{"G", {1, 2, 3, 4, 5, 6, 7}}}, {1, 2, 3, 4, 5, 6, 7},
                        {15, 15, 15, 15, 24, 24, 25}),
            (std::vector<std::string>{
                "", "", " Name  Group       101  G", " GroupDef          101  Elem ",
                "                     1         2         3         4         5         6",
                "                     7"}));
}

TEST(QWrGrup, Names) {
  struct Case {
    std::string name;
    std::vector<std::string> head;  // the lines before GroupDef
  };
  // An empty name drops the Name line. A leading run of blanks is written as a single blank, inner
  // runs shrink to one blank, and trailing blanks are cut.
  const Case cases[] = {
      {"", {}},  // no Name line
      {"  A  B", {"", "", " Name  Group       101   A B"}},
      {"A   B   ", {"", "", " Name  Group       101  A B"}},
  };
  for (const Case& c : cases) {
    auto want = c.head;
    want.insert(want.end(), {" GroupDef          101  Elem ", "                     5"});
    EXPECT_EQ(writeGroups({{c.name, {1}}}, {5}, {15}), want) << "[" << c.name << "]";
  }
}

// Members of type 9999 or 11 have no ID left to write; a negative ID is
// written.
TEST(QWrGrup, MembersWithoutIds) {
  // Group 101 has only members of types 11 and 9999, so its Name line starts with '#' and it has
  // no GroupDef. Group 102 is unnamed, and group 104 is empty. Group 103 keeps ID -4 and drops
  // member 1, which is of type 11.
  EXPECT_EQ(writeGroups({{"_SPR", {1, 2}}, {"", {2}}, {"_NEG", {3, 1}}, {"_ALL", {}}},
                        {8, 9, -4}, {11, 9999, 15}),
            (std::vector<std::string>{"", "", "#Name  Group       101  _SPR",
                                      "", "", "#Name  Group       102  ",
                                      "", "", " Name  Group       103  _NEG",
                                      " GroupDef          103  Elem ",
                                      "                    -4",
                                      "", "", "#Name  Group       104  _ALL"}));
}

TEST(QWrGrup, NameThatCannotBeConvertedFails) {
  // An MXICEGPR of 0 makes the name conversion fail: status comes back -1 and the error banner is
  // the last line.
  const auto lines = writeGroups({{"_A", {1}}}, {5}, {15}, 0, -1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "  *** ERROR IN QWrGrup ***");
}

// Long lists are written in slices of whole lines: the lines are those of
// one record of the whole list, about the slice boundaries too.
TEST(QWrGrup, LongListsAsOneRecord) {
  // The counts lie on both sides of 60 and 120 and include 66 and 250, so the line breaks around
  // the slice edges are checked.
  for (int n : {59, 60, 61, 66, 119, 120, 121, 250}) {
    std::vector<int> ids, melex, meltyp;
    std::vector<FmtArg> args;
    for (int e = 1; e <= n; ++e) {
      ids.push_back(e);
      // IDs 1000 + 7e differ from the internal numbers, so writing an internal number instead of
      // an ID shows up.
      melex.push_back(1000 + 7 * e);
      meltyp.push_back(15);
      args.emplace_back(1000 + 7 * e);
    }
    std::string one;
    // The expected text is built as one record of all the IDs, with '\n' between its lines.
    formatRecord(one, "12X 6I10", args);
    std::vector<std::string> expected{"", "", " Name  Group       101  L", " GroupDef          101  Elem "};
    for (std::size_t start = 0;;) {
      const std::size_t end = one.find('\n', start);
      // Unlike split, this loop keeps the last piece even when no newline follows it.
      expected.push_back(one.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_EQ(writeGroups({{"L", ids}}, melex, meltyp), expected) << n << " members";
  }
}

TEST(QWrNSet, NamedAndUnnamedSets) {
  plat::resetUnits();
  UnitCapture qex(kLun);
  // Room for the string store that STROPN_32 opens, into which PTSTRU_32 puts the name "TOPNODES"
  // under 5.
  std::vector<int> icnset(9 * 10 + 10, 0);
  int ierr = 0;
  const IntView rec(icnset.data(), std::ssize(icnset));
  STROPN_32(rec, static_cast<int>(icnset.size()), 1, 1, kLun, ierr);
  PTSTRU_32(rec, "TOPNODES", 5, kLun, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<int> mnpex = {10, 20, 30, 40, 50, 60};
  std::vector<int> mexnset = {5, 8, 9};
  // Set 5 owns MNSET words 1 to 6 (IDs 10 to 60), and set 8 owns words 7 to 8, nodes 6 and 1,
  // which are written as 60 and 10. Set 9 has no words and is not written.
  std::vector<int> mpmnset = {1, 7, 9, 9};  // set 3 is empty
  std::vector<int> mnset = {1, 2, 3, 4, 5, 6, 6, 1};
  QWrNSet(3, IntView(mnpex.data(), 6), IntView(mpmnset.data(), 4), IntView(mnset.data(), 8), rec,
          IntView(mexnset.data(), 3), kLun);
  // A named set pads its name to 32 characters. A set without a name gets '#Name' and
  // *No_Name_Defined*. Node IDs are written five to a line after 19 blanks.
  EXPECT_EQ(split(qex.text()),
            (std::vector<std::string>{
                "", "", " Name  NodeSet         5  TOPNODES                        ",
                " NodeSet   Define           5  Node ",
                std::string(19, ' ') + "        10        20        30        40        50",
                std::string(19, ' ') + "        60",
                "", "", "#Name  NodeSet         8   *No_Name_Defined*              ",
                " NodeSet   Define           8  Node ",
                std::string(19, ' ') + "        60        10"}));
}

}  // namespace
}  // namespace kelvorn
