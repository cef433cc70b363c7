// Member groups: the block's line rules, the group arrays and control
// values, the name table, the failures, and the member lists of a group.
#include "staad/group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;

std::string groupBlock(const std::string& lines) {
  return "STAAD SPACE\nSTART GROUP DEFINITION\n" + lines + "\nEND GROUP DEFINITION\nFINISH\n";
}

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}

// One run of the reader over the elements ELEMENTS (external IDs, in
// internal order), in a store whose free words hold garbage, so that
// nothing reads as zero unless it was cleared.  FREE > 0 leaves that many
// free words before the call.
struct Groups {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  int ierr = 0;

  Groups(const std::string& text, const std::vector<int>& elements, int free = 0) : files(text) {
    int e = 0, p = 0;
    const int n = static_cast<int>(elements.size());
    const Model m(store.IW(), kLogUnit, e);
    m.put(ctl::NEL, n);
    p = m.book(arr::MELEX);
    for (int k = 0; k < n; ++k) store.IW()(p + k) = elements[static_cast<std::size_t>(k)];
    const int junkWords = ARSPAC(store.IW()) - 10;
    ARBOOK(store.IW(), "JUNK", p, junkWords, "SCRA", "IN", kLogUnit, e);
    for (int k = 0; k < junkWords; ++k) store.IW()(p + k) = 0x5A5A5A5A;
    ARFREE(store.IW(), "JUNK", "NOCLEAN", kLogUnit, e);
    if (free > 0) ARBOOK(store.IW(), "FILLER", p, ARSPAC(store.IW()) - free, "SCRA", "IN", kLogUnit, e);
    EXPECT_EQ(e, 0);
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    STAD_GROUP(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }

  int control(CtlName name) { return store.control(name); }
  bool booked(const ModelArray& name) {
    int e = 0;
    return ARGTIP(store.IW(), name, 0, e) != 0;
  }
  std::vector<int> array(const ModelArray& name, int len) {
    const IntView v = store.ints(name);
    std::vector<int> out;
    for (int k = 1; k <= len; ++k) out.push_back(v(k));
    return out;
  }
  // Name, then the external IDs of the members, of every group.
  std::vector<std::string> groups() {
    std::vector<std::string> out;
    const int ng = control(ctl::NELGRP);
    const IntView MPMEGR = store.ints(arr::MPMEGR);
    const IntView MEGR = store.ints(arr::MEGR);
    const IntView MELEX = store.ints(arr::MELEX);
    const IntView ICEGR = store.ints(arr::ICEGR);
    for (int g = 1; g <= ng; ++g) {
      std::string s;
      for (int k = 1; k <= kGroupNameCodes && ICEGR(40 * (g - 1) + k) != 0; ++k) {
        s += static_cast<char>(ICEGR(40 * (g - 1) + k));
      }
      s += ":";
      for (int p = MPMEGR(g); p < MPMEGR(g + 1); ++p) s += " " + std::to_string(MELEX(MEGR(p)));
      out.push_back(s);
    }
    return out;
  }
};

// The two groups of the classic example, over members whose internal
// numbers run against their IDs.
TEST(StadGroup, TopAndBottom) {
  Groups run(groupBlock("MEMBER\n_TOP 1 TO 4 9\n_BOT 5 TO 8"), {9, 8, 7, 6, 5, 4, 3, 2, 1});
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.control(ctl::NELGRP), 2);
  EXPECT_EQ(run.control(ctl::MXGRUP), 2);
  EXPECT_EQ(run.control(ctl::MXICEGPR), 40);
  EXPECT_EQ(run.control(ctl::NwMMGRUP), 6);
  EXPECT_EQ(run.control(ctl::NwMMGNOD), 0);
  EXPECT_EQ(run.control(ctl::NwMEGR), 9);
  // Internal numbers of members 1, 2, 3, 4, 9, 5, 6, 7, 8.
  EXPECT_EQ(run.array(arr::MEGR, 9), (std::vector<int>{9, 8, 7, 6, 1, 5, 4, 3, 2}));
  EXPECT_EQ(run.array(arr::MPMEGR, 3), (std::vector<int>{1, 6, 10}));
  EXPECT_EQ(run.array(arr::MPMGRP, 3), (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(run.array(arr::MMGRUP, 6), (std::vector<int>{1, 0, 0, 2, 0, 0}));
  std::vector<int> top = {'_', 'T', 'O', 'P'};
  top.resize(40, 0);
  std::vector<int> bot = {'_', 'B', 'O', 'T'};
  bot.resize(40, 0);
  std::vector<int> names = top;
  names.insert(names.end(), bot.begin(), bot.end());
  EXPECT_EQ(run.array(arr::ICEGR, 80), names);
  EXPECT_EQ(run.array(arr::ICGRUP, 80), names);
  EXPECT_EQ(run.files.console(), "\n       2 *MEMBER GROUPS* decoded.       \n");

  // The name table, as the property and material lines look names up.
  const IntView ICHGRP = run.store.ints(arr::ICHGRP);
  EXPECT_EQ(stadGroupNumber(ICHGRP, "_TOP", 2, kLogUnit), 1);
  EXPECT_EQ(stadGroupNumber(ICHGRP, "_BOT            ", 2, kLogUnit), 2);
  EXPECT_EQ(stadGroupNumber(ICHGRP, "_MID", 2, kLogUnit), 0);
  for (const char* header : {"ISTTYP", "MXSTRU", "IOPXYZ", "IOPYZX"}) {
    EXPECT_EQ(stadGroupNumber(ICHGRP, header, 2, kLogUnit), 0) << header;
  }
  EXPECT_EQ(stadGroupNumber(ICHGRP, "_BOT", 1, kLogUnit), 0);  // beyond NELGRP
}

// A property or material line that names _TOP reaches its members.
TEST(StadGroup, NameReachesMembers) {
  Groups run(groupBlock("MEMBER\n_TOP 1 TO 4 9\n_BOT 5 TO 8"), {9, 8, 7, 6, 5, 4, 3, 2, 1});
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  const int g = stadGroupNumber(run.store.ints(arr::ICHGRP), "_TOP", run.control(ctl::NELGRP), kLogUnit);
  ASSERT_EQ(g, 1);
  std::vector<int> list(9, 0);
  int n = 0, ierr = 0;
  STAD_GRPLST(g, 2, run.store.ints(arr::MEGR), run.store.ints(arr::MPMEGR), IntView(list.data(), 9), n,
              run.store.ints(arr::MELEX), kLogUnit, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 5), (std::vector<int>{1, 2, 3, 4, 9}));
}

TEST(StadGroup, MemberListsHonourTheirCapacity) {
  // Group 1 with three members, group 2 without.
  std::vector<int> megr = {2, 1, 3}, mpmegr = {1, 4, 4}, melex = {10, 20, 30};
  struct Case {
    int group;
    int capacity;
    int ierr;
    std::vector<int> list;
  };
  const Case cases[] = {
      {1, 3, 0, {20, 10, 30}}, {1, 5, 0, {20, 10, 30}}, {2, 5, 0, {}},
      {1, 2, -1, {}},  // too small: nothing written
      {3, 5, 0, {}},   // no such group
      {0, 5, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> list(static_cast<std::size_t>(c.capacity), -7);
    int n = -1, ierr = 0;
    STAD_GRPLST(c.group, 2, IntView(megr.data(), 3), IntView(mpmegr.data(), 3),
                IntView(list.data(), c.capacity), n, IntView(melex.data(), 3), 0, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.group << "/" << c.capacity;
    ASSERT_EQ(n, static_cast<int>(c.list.size())) << c.group << "/" << c.capacity;
    for (int k = 0; k < n; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)], c.list[static_cast<std::size_t>(k)]);
    if (c.ierr != 0) {
      EXPECT_EQ(list, std::vector<int>(2, -7));
    }
  }
}

// The line rules of the block: type headers, joint and solid groups passed
// over, ALL, lines led by numbers.
TEST(StadGroup, LineRules) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"ALL makes a group without members",
       groupBlock("MEMBER\n_ALL ALL\n_A 2 3"), {"_ALL:", "_A: 2 3"}},
      {"FLOOR, ELEMENT and GEOMETRY head groups",
       groupBlock("MEMBER\n_A 1\nFLOOR\n_F 2 3\nELEMENT\n_P 4\nGEOMETRY\n_G 1"),
       {"_A: 1", "_F: 2 3", "_P: 4", "_G: 1"}},
      {"joint and solid groups between member groups",
       groupBlock("MEMBER\n_A 1\nJOINT\n_J 1 TO 100\n_J2 5\nMEMBER\n_B 2\nSOLID\n_S 1\nFLOOR\n_F 3"),
       {"_A: 1", "_B: 2", "_F: 3"}},
      {"joint groups last", groupBlock("MEMBER\n_A 1 2\nJOINT\n_J 99"), {"_A: 1 2"}},
      {"a header word with more items is a group",
       groupBlock("FLOOR 1 2\nSOLIDS 3"), {"FLOOR: 1 2", "SOLIDS: 3"}},
      {"lines led by numbers and other END lines are passed over",
       groupBlock("MEMBER\n1 2 3\n_A 4\nEND\nEND MEMBER\n_B 1"), {"_A: 4", "_B: 1"}},
      {"repeated IDs are kept", groupBlock("_A 3 1 TO 2 3"), {"_A: 3 1 2 3"}},
      {"a continued line", groupBlock("_A 1 2 -\n3 4"), {"_A: 1 2 3 4"}},
      {"each ; record is a line of its own", groupBlock("MEMBER\n_G1 1 2; _G2 3"),
       {"_G1: 1 2", "_G2: 3"}},
      {"a record led by a number is passed over, as such a line is",
       groupBlock("_A 1 2; 3 4 ;\n_B 4"), {"_A: 1 2", "_B: 4"}},
      {"header records", groupBlock("_A 1; JOINT; _J 5\nMEMBER; _B 2; END GROUP; _C 3\n_D 4"),
       {"_A: 1", "_B: 2"}},
      {"only the first block",
       groupBlock("_A 1") + "START GROUP DEFINITION\n_B 2\nEND GROUP DEFINITION\n", {"_A: 1"}},
      {"no block", "STAAD SPACE\nFINISH\n", {}},
  };
  for (const Case& c : cases) {
    Groups run(c.text, range(1, 4));
    ASSERT_EQ(run.ierr, 0) << c.name << "\n" << run.files.log();
    EXPECT_EQ(run.groups(), c.groups) << c.name;
  }
}

TEST(StadGroup, NoBlockBooksEmptyArrays) {
  Groups run("STAAD SPACE\nFINISH\n", range(1, 4));
  ASSERT_EQ(run.ierr, 0);
  EXPECT_EQ(run.control(ctl::NELGRP), 0);
  EXPECT_EQ(run.control(ctl::NwMEGR), 0);
  EXPECT_EQ(run.control(ctl::MXICEGPR), 40);
  for (const ModelArray* name : {&arr::MEGR, &arr::MPMEGR, &arr::ICEGR, &arr::ICGRUP, &arr::MPMGRP,
                                 &arr::MMGRUP, &arr::ICHGRP}) {
    EXPECT_TRUE(run.booked(*name)) << name->name;
  }
  EXPECT_EQ(run.array(arr::MPMEGR, 1), std::vector<int>{1});
  EXPECT_EQ(run.files.console(), "\n       0 *MEMBER GROUPS* decoded.       \n");
}

// A model of one member, with and without a group: the name table holds
// its header names and the group whatever the element count.
TEST(StadGroup, OneMember) {
  {
    Groups run("STAAD SPACE\nFINISH\n", {7});
    EXPECT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.control(ctl::NELGRP), 0);
  }
  {
    Groups run(groupBlock("_ONE 7\n_NONE ALL\n_AGAIN 7"), {7});
    ASSERT_EQ(run.ierr, 0) << run.files.log();
    EXPECT_EQ(run.groups(), (std::vector<std::string>{"_ONE: 7", "_NONE:", "_AGAIN: 7"}));
    EXPECT_EQ(stadGroupNumber(run.store.ints(arr::ICHGRP), "_AGAIN", 3, kLogUnit), 3);
  }
}

// Failures: the routine's header, its detail line and the group line,
// IERR lowered by one, no group arrays.
TEST(StadGroup, Failures) {
  struct Case {
    const char* name;
    std::string lines;
    std::string detail;
  };
  const Case cases[] = {
      {"a name twice", "_A 1\n_B 2\n_A 3",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Doubly defined GroupID :  _A              \n"
       "   At line      5 of the STAAD file\n"},
      {"an unknown ID", "_A 1 99",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Illegal Member/Elem ID :        99\n"
       "   At line      3 of the STAAD file\n"},
      {"a header name of the table", "_A 1\nISTTYP 2",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Reserved name, no GroupID :  ISTTYP          \n"
       "   At line      4 of the STAAD file\n"},
      {"a header name in lower case", "iopxyz 2",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Reserved name, no GroupID :  IOPXYZ          \n"
       "   At line      3 of the STAAD file\n"},
      {"no ID", "_A",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** No element found for GroupID :  _A              \n"
       "   At line      3 of the STAAD file\n"},
      {"an unknown ID after more IDs than elements", "_A 1 TO 4 1 TO 4 99",
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Illegal Member/Elem ID :        99\n"
       "   At line      3 of the STAAD file\n"},
      {"a word that is no ID", "_A 1 X 2",
       "\n  *** ERROR IN Stad_ID_List ***\n\n   Illegal parameter number     :          1\n"
       "   At line      3 of the STAAD file\n" "\n  *** ERROR IN STAD_GROUP\n\n"},
  };
  for (const Case& c : cases) {
    Groups run(groupBlock(c.lines), range(1, 4));
    EXPECT_EQ(run.ierr, -1) << c.name;
    EXPECT_EQ(run.files.log(), c.detail) << c.name;
    EXPECT_FALSE(run.booked(arr::MEGR)) << c.name;
    EXPECT_FALSE(run.booked(arr::MMGRUP)) << c.name;
  }
}

// A list holds every ID its line expands to, repeats included, each kept
// in the group.
TEST(StadGroup, ListsHoldWhatTheLineExpandsTo) {
  Groups run(groupBlock("_G 1 2 3 1\n_H 1 TO 3 1 TO 3 2"), range(1, 3));
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.groups(), (std::vector<std::string>{"_G: 1 2 3 1", "_H: 1 2 3 1 2 3 2"}));
  EXPECT_EQ(run.control(ctl::NwMEGR), 11);
}

// A list that cannot fit the work array fails naming the words it needs.
TEST(StadGroup, ListBeyondTheWorkArray) {
  Groups run(groupBlock("_A 1\n_B 1 TO 2000000000"), range(1, 3));
  EXPECT_EQ(run.ierr, -1);
  const std::string head =
      "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Insufficient space for grups  \n"
      "   Words needed:  2000000083, words of the group area:";
  EXPECT_EQ(run.files.log().substr(0, head.size()), head) << run.files.log();
  EXPECT_FALSE(run.booked(arr::MEGR));
}

// A member area too small for the members is refused, never overrun.
TEST(StadGroup, FullMemberArea) {
  // 3,000 members: the areas before the members take 3,042 words, the
  // members 3,000 more; a third of about 13,500 free words holds the first
  // and not the second.
  Groups run(groupBlock("_A 1 TO 3000"), range(1, 3000), 13600);
  EXPECT_EQ(run.ierr, -1);
  EXPECT_EQ(run.files.log(),
            "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Insufficient space for grups  \n"
            "   Words needed:        6042, words of the group area:        4515\n"
            "   At line      3 of the STAAD file\n");
  Groups roomy(groupBlock("_A 1 TO 3000"), range(1, 3000));
  EXPECT_EQ(roomy.ierr, 0) << roomy.files.log();
  EXPECT_EQ(roomy.control(ctl::NwMEGR), 3000);
}

// A block without its END line reads through the end of the file, and the
// reader ends the run with status 1.
TEST(StadGroup, BlockRunningToTheEndOfTheFileFails) {
  EXPECT_EXIT(Groups("STAAD SPACE\nSTART GROUP DEFINITION\n_A 1\n", range(1, 2)),
              ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace kelvorn
