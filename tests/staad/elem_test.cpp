// Member and element incidences: generation, REPEAT and REPEAT ALL, the
// element kinds, the arrays and control values, and the error cascades.
#include "staad/elem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ar.h"
#include "store/model.h"
#include "store/dms.h"
#include "store/str.h"
#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

// An element as the tests compare it: ID, type code and external joints.
struct Element {
  int id;
  int type;
  std::vector<int> joints;
  bool operator==(const Element&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Element& e) {
  os << e.id << ":" << e.type << ":";
  for (int j : e.joints) os << " " << j;
  return os;
}

// Members as "id:end1-end2" for short tables.
std::string members(const std::vector<Element>& els) {
  std::string s;
  for (const Element& e : els) {
    if (!s.empty()) s += " ";
    s += std::to_string(e.id) + ":" + std::to_string(e.joints.at(0)) + "-" +
         std::to_string(e.joints.at(1));
  }
  return s;
}

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}

using testing_staad::kConsoleUnit;
using testing_staad::kLogUnit;
using testing_staad::kStaadUnit;
using testing_staad::propertyBlock;

// The IDs of a "id:end1-end2 ..." member table.
std::vector<int> idsOf(const std::string& built) {
  std::vector<int> ids;
  std::istringstream in(built);
  std::string m;
  while (in >> m) ids.push_back(std::stoi(m.substr(0, m.find(':'))));
  return ids;
}
std::vector<int> idsOf(const std::vector<Element>& built) {
  std::vector<int> ids;
  for (const Element& e : built) ids.push_back(e.id);
  return ids;
}

// The input ends at FINISH: what the reader reads after the block (TAIL)
// stands before it.
std::string memberBlock(const std::string& lines, const std::string& tail = "") {
  return "STAAD SPACE\nMEMBER INCIDENCES\n" + lines + "\n" + tail + "FINISH\n";
}
std::string plateBlock(const std::string& lines, const std::string& tail = "") {
  return "STAAD SPACE\nELEMENT INCIDENCES SHELL\n" + lines + "\n" + tail + "FINISH\n";
}

// One run of the reader on a STAAD file of the given text, in a store as the
// driver leaves it, with the joints as the joint reader leaves them.
struct Incidences {
  testing_staad::StaadFiles files;
  testing_staad::StaadStore store;
  int ierr = 0;

  Incidences(const std::string& text, const std::vector<int>& joints, int words = 4'000'000)
      : files(text), store(words) {
    int e = 0, p = 0;
    store.bookGeometryList();
    const int n = static_cast<int>(joints.size());
    const Model m(store.IW(), kLogUnit, e);
    m.put(ctl::NNP, n);
    p = m.book(arr::MNPEX);
    for (int k = 0; k < n; ++k) store.IW()(p + k) = joints[static_cast<std::size_t>(k)];
    EXPECT_EQ(e, 0);
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_Elem(store.IW(), store.RW(), kStaadUnit, kConsoleUnit, kLogUnit, ierr);
  }

  int control(CtlName name) { return store.control(name); }
  std::vector<int> array(const ModelArray& name, int len) {
    const IntView a = store.ints(name);
    std::vector<int> v;
    for (int k = 1; k <= len; ++k) v.push_back(a(k));
    return v;
  }
  std::vector<Element> elements() {
    const int nel = control(ctl::NEL);
    const std::vector<int> ex = array(arr::MELEX, nel), typ = array(arr::MELTYP, nel + 1),
                           mp = array(arr::MPMNPC, nel + 1), npx = array(arr::MNPEX, control(ctl::NNP));
    const std::vector<int> npc = array(arr::MNPC, mp.back() - 1);
    std::vector<Element> els;
    for (int e = 0; e < nel; ++e) {
      Element el{ex[static_cast<std::size_t>(e)], typ[static_cast<std::size_t>(e)], {}};
      for (int p = mp[static_cast<std::size_t>(e)]; p < mp[static_cast<std::size_t>(e + 1)]; ++p) el.joints.push_back(npx[static_cast<std::size_t>(npc[static_cast<std::size_t>(p - 1)] - 1)]);
      els.push_back(el);
    }
    return els;
  }
};

TEST(Incidences, MemberGeneration) {
  struct Case {
    const char* lines;
    const char* built;
  };
  const std::vector<Case> cases = {
      {"1 1 2 5", "1:1-2 2:2-3 3:3-4 4:4-5 5:5-6"},
      {"1 1 2 9 2 2", "1:1-2 3:3-4 5:5-6 7:7-8 9:9-10"},
      {"5 5 6 1 -1 -1", "5:5-6 4:4-5 3:3-4 2:2-3 1:1-2"},
      {"-3 1 2 -1", "-3:1-2 -2:2-3 -1:3-4"},
      {"5 1 2 3", "5:1-2"},  // a last ID below the ID with increment 1: one member
      {"1 1 2 6 2", "1:1-2 3:2-3 5:3-4"},  // 5 / 2 generation steps, truncated
      {"-1 1 2\n-2 2 3", "-1:1-2 -2:2-3"},  // -1 is a member, not a REPEAT marker
      {"1 1 2; 2 2 3 ; 3 3 4;", "1:1-2 2:2-3 3:3-4"},
      {"1 1 2 -\n3", "1:1-2 2:2-3 3:3-4"},  // a continued line
      {"1 1 2\nREPEAT 3 10 100", "1:1-2 11:101-102 21:201-202 31:301-302"},
      {"1 1 2; 2 2 3\nREPEAT ALL 2 10 100\n50 1 3",
       "1:1-2 2:2-3 11:101-102 12:102-103 21:201-202 22:202-203 50:1-3"},
      // REPEAT ALL truncates its increments, REPEAT takes the nearest integer.
      {"1 1 2\nREPEAT ALL 2 10.7 100.9", "1:1-2 11:101-102 21:201-202"},
      {"1 1 2\nREPEAT 2 10.7 100.9", "1:1-2 12:102-103 23:203-204"},
      {"1 1 2\nREPEAT 2 -10.5 100.5", "1:1-2 -10:102-103 -21:203-204"},
      // REPEAT ALL replays the REPEATs of its batch; a later one only what
      // followed the earlier one.
      {"1 1 2\nREPEAT 1 1 1\nREPEAT ALL 1 10 100", "1:1-2 2:2-3 11:101-102 12:102-103"},
      {"1 1 2\nREPEAT ALL 1 10 10\n100 5 6\nREPEAT ALL 1 1 1", "1:1-2 11:11-12 100:5-6 101:6-7"},
      {"REPEAT ALL 3 1 1\n1 1 2", "1:1-2"},  // nothing to replay
      // The block ends at the first command that is not REPEAT.
      {"1 1 2\nUNIT METER KN\n2 2 3", "1:1-2"},
      {"1 1 2\nMEMBER INCIDENCES\n2 2 3", "1:1-2"},
  };
  for (const Case& c : cases) {
    Incidences run(memberBlock(c.lines, propertyBlock(idsOf(c.built))), range(1, 400));
    EXPECT_EQ(run.ierr, 0) << c.lines << "\n" << run.files.log();
    EXPECT_EQ(members(run.elements()), c.built) << c.lines;
  }
}

TEST(Incidences, OnlyTheFirstBlockOfEachKind) {
  Incidences run("STAAD SPACE\nMEMBER INCIDENCES\n1 1 2\nELEMENT INCIDENCES\n7 1 2 3\n"
                 "MEMBER PROPERTY\nMEMBER INCIDENCES\n2 2 3\nELEMENT INCIDENCES\n8 1 2 3\n" +
                     propertyBlock({1, 7}) + "FINISH\n",
                 range(1, 10));
  ASSERT_EQ(run.ierr, 0);
  EXPECT_EQ(run.elements(), (std::vector<Element>{{1, 15, {1, 2}}, {7, 25, {1, 2, 3}}}));
}

TEST(Incidences, ElementKinds) {
  struct Case {
    const char* line;
    std::vector<Element> built;
  };
  const std::vector<Case> cases = {
      {"5 1 2 3", {{5, 25, {1, 2, 3}}}},
      {"5 1 2 3 4", {{5, 24, {1, 2, 3, 4}}}},
      {"5 1 2 3 TO", {{5, 25, {1, 2, 3}}}},
      {"5 1 2 3 TO 8",
       {{5, 25, {1, 2, 3}}, {6, 25, {2, 3, 4}}, {7, 25, {3, 4, 5}}, {8, 25, {4, 5, 6}}}},
      {"5 1 2 3 TO 9 2 3", {{5, 25, {1, 2, 3}}, {7, 25, {4, 5, 6}}, {9, 25, {7, 8, 9}}}},
      {"5 1 2 3 4 TO", {{5, 24, {1, 2, 3, 4}}}},
      {"5 1 2 3 4 TO 8 1 1",
       {{5, 24, {1, 2, 3, 4}},
        {6, 24, {2, 3, 4, 5}},
        {7, 24, {3, 4, 5, 6}},
        {8, 24, {4, 5, 6, 7}}}},
      {"5 1 2 3 4 TO 9 2 4 99", {{5, 24, {1, 2, 3, 4}}, {7, 24, {5, 6, 7, 8}}, {9, 24, {9, 10, 11, 12}}}},
      {"5 1 2 3 4 TOP 6", {{5, 24, {1, 2, 3, 4}}, {6, 24, {2, 3, 4, 5}}}},
      {"5 4 3 2 1; 6 1 2 3", {{5, 24, {4, 3, 2, 1}}, {6, 25, {1, 2, 3}}}},
      {"5 1 2 3\nREPEAT ALL 1 10 3\n7 1 2 3 4",
       {{5, 25, {1, 2, 3}}, {15, 25, {4, 5, 6}}, {7, 24, {1, 2, 3, 4}}}},
  };
  for (const Case& c : cases) {
    Incidences run(plateBlock(c.line, propertyBlock(idsOf(c.built))), range(1, 20));
    EXPECT_EQ(run.ierr, 0) << c.line << "\n" << run.files.log();
    EXPECT_EQ(run.elements(), c.built) << c.line;
  }
}

TEST(Incidences, ElementRecordsThatFitNoKind) {
  const std::string shape =
      "   Element record not of the form: ID, 3 or 4 nodes, then TO and the range\n";
  const std::string few = "   Too few items for an element record (ID, three nodes)\n";
  for (const auto& [line, detail] :
       std::initializer_list<std::pair<const char*, std::string>>{
           {"5 1 2 3 4 6", shape}, {"5 1 2 3 X", shape}, {"5 1 2 3 4 X 6", shape}, {"5 1 2", few},
           {"5 1", few}, {"5 1 2 3 4 5 TO 9", shape}, {"5 1 2 3 4 THRU 6", shape}}) {
    Incidences run(plateBlock(line), range(1, 20));
    EXPECT_EQ(run.ierr, -1) << line;
    EXPECT_EQ(run.files.log(), "\n  *** ERROR IN Stad_ElmPack01 ***\n" + detail +
                                   "   At line      3 of the STAAD file\n\n  *** ERROR IN Stad_Elem\n\n")
        << line;
  }
}

// Plates before members in the file: members still come first, and every
// array the reader books agrees with the connectivity.
TEST(Incidences, MembersFirstAndTheArrays) {
  Incidences run("STAAD SPACE\nELEMENT INCIDENCES SHELL\n100 10 20 30 40; 101 20 30 50\n"
                 "MEMBER INCIDENCES\n1 10 20; 2 20 30\nREPEAT 1 1 10\n" +
                     propertyBlock({1, 2, 3, 100, 101}) + "FINISH\n",
                 {10, 20, 30, 40, 50, 99});
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.elements(), (std::vector<Element>{{1, 15, {10, 20}},
                                                   {2, 15, {20, 30}},
                                                   {3, 15, {30, 40}},
                                                   {100, 24, {10, 20, 30, 40}},
                                                   {101, 25, {20, 30, 50}}}));
  struct Value {
    CtlName name;
    int value;
  };
  for (const Value& v : {Value{ctl::NEL, 5}, {ctl::NBEAM, 3}, {ctl::NWMNPC, 13}, {ctl::NLC, 5},
                         {ctl::NTRANS, 0}, {ctl::NECC, 0},
                         {ctl::MXELNP, 4}}) {  // joint 20: members 1, 2 and both plates
    EXPECT_EQ(run.control(v.name), v.value) << v.name.name;
  }
  EXPECT_EQ(run.array(arr::MPMNPC, 6), (std::vector<int>{1, 3, 5, 7, 11, 14}));
  EXPECT_EQ(run.array(arr::MNPC, 13), (std::vector<int>{1, 2, 2, 3, 3, 4, 1, 2, 3, 4, 2, 3, 5}));
  EXPECT_EQ(run.array(arr::MELTYP, 6), (std::vector<int>{15, 15, 15, 24, 25, 0}));
  EXPECT_EQ(run.array(arr::MELGEO, 5), std::vector<int>(5, 1));  // the one table section
  for (const ModelArray* zeroed : {&arr::MELMAT, &arr::MELLOC, &arr::MELTRANS, &arr::MEXLOC}) {
    EXPECT_EQ(run.array(*zeroed, 5), std::vector<int>(5, 0)) << zeroed->name;
  }
  EXPECT_EQ(run.array(arr::MELECC, 13), std::vector<int>(13, 0));
  // Joint 99 has no element: no error, an empty row.
  EXPECT_EQ(run.array(arr::MNELNP, 6), (std::vector<int>{2, 4, 4, 2, 1, 0}));
  EXPECT_EQ(run.array(arr::MELNP, 24), (std::vector<int>{1, 4, 0, 0, 1, 2, 4, 5, 2, 3, 4, 5,
                                                      3, 4, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
  for (const ModelArray* scratch : {&arr::MSCRA, &arr::MPCMDS, &arr::CMDS}) {
    EXPECT_EQ(DMSINQ(run.store.IW(), *scratch, 3), 0) << scratch->name << " still holds storage";
  }
  EXPECT_EQ(run.files.log(), "");
  EXPECT_EQ(run.files.console(),
            "\n"
            "       3 *MEMBER INCIDENCES* lines read.\n"
            "                    3 Beam  Elements.  \n"
            "                    2 Plate Elements.  \n"
            "         Totally    5 Elements Detected. \n\n"
            "\n       0 *MEMBER GROUPS* decoded.       \n");
  EXPECT_EQ(run.control(ctl::NELGRP), 0);
}

// The groups are read once the elements exist, from one member on; a
// failure of the group reader takes the reader's error exit.
TEST(Incidences, GroupsAfterTheElements) {
  const std::string block = "START GROUP DEFINITION\nMEMBER\n_ONE 1\nEND GROUP DEFINITION\n";
  struct Case {
    std::string text;
    int ierr;
    int groups;
    std::string log;
  };
  const std::string reader = "\n  *** ERROR IN Stad_Elem\n\n";
  const Case cases[] = {
      {memberBlock("1 1 2", propertyBlock({1})), 0, 0, ""},
      {"STAAD SPACE\nMEMBER INCIDENCES\n1 1 2\n" + block + propertyBlock({1}) + "FINISH\n", 0, 1, ""},
      {"STAAD SPACE\nMEMBER INCIDENCES\n1 1 2\nSTART GROUP DEFINITION\nMEMBER\n_ONE 99\n"
       "END GROUP DEFINITION\nFINISH\n",
       -1, 0,
       "\n  *** ERROR IN STAD_GROUP\n\n\n  *** Illegal Member/Elem ID :        99\n"
       "   At line      6 of the STAAD file\n" + reader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Incidences run(c.text, range(1, 2));
    EXPECT_EQ(run.ierr, c.ierr);
    EXPECT_EQ(run.files.log(), c.log);
    if (c.ierr == 0) {
      EXPECT_EQ(run.control(ctl::NELGRP), c.groups);
      EXPECT_EQ(run.control(ctl::NwMEGR), c.groups);
    }
  }
}

// Each failure writes its routine's line and every caller on the way adds
// its own, down to the reader's; a command refused when its batch runs is
// named by its line.
TEST(Incidences, ErrorCascades) {
  const std::string pack = "\n  *** ERROR IN Stad_ElmPack01 ***\n";
  const std::string exec = "\n  *** ERROR IN Stad_Elem01 ***\n";
  const std::string cmd = "\n  *** ERROR IN Stad_Elem03 ***\n";
  const std::string reader = "\n  *** ERROR IN Stad_Elem\n\n";
  const std::string member =
      "\n  *** ERROR IN Stad_Elem02 ***\n\n\n   Error during read of MEMBER INCIDENCES input: \n";
  const std::string follow = "   REPEAT Must Follow an Incidence Record\n";
  auto at = [](int line) { return "   At line" + std::string(7 - std::to_string(line).size(), ' ') +
                                  std::to_string(line) + " of the STAAD file\n"; };
  struct Case {
    const char* lines;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"REPEAT 3 10 100\n1 1 2", exec + follow + at(3) + reader},  // REPEAT first in the block
      {"1 1 2\nREPEAT ALL 1 10 10\nREPEAT 1 1 1", exec + follow + at(5) + reader},
      {"1 1 2\nREPEAT 1 1 1\nREPEAT 1 5 5", cmd + follow + exec + at(5) + reader},
      {"1 1 2\n2 2 99",
       member + "   Nonexistng nodes for elem number:          2\n"
                "   Nodes 1  2 :          2        99\n" + cmd + exec + at(4) + reader},
      {"1 1 2 3\nREPEAT 1 10 20",
       member + "   Nonexistng nodes for elem number:         11\n"
                "   Nodes 1  2 :         21        22\n" + cmd + exec + at(4) + reader},
      {"1 1 2; 3 2 3; 2 1 3 4",
       member + "   Doubly defined elem number:          3\n" + cmd + exec + at(3) + reader},
      {"1 1 2\nREPEAT 2 0 1", member + "   Doubly defined elem number:          1\n" + cmd + exec + at(4) + reader},
      {"1 1 2 5 0", member + "   Id increment 0 for elem number:          1\n" + cmd + exec + at(3) + reader},
      {"1 1 2\nREPEAT 0 1 1", pack + "   REPEAT count below 1:          0\n" + at(4) + reader},
      {"1 1 2\nREPEAT ALL -1 1 1", pack + "   REPEAT count below 1:         -1\n" + at(4) + reader},
      {"1 1 3000000000", pack + "   Number outside the integer range:   3.00000E+09\n" + at(3) + reader},
      {"1 1", pack + "   Too few items for a member record (ID, two nodes)\n" + at(3) + reader},
      {"1 1 2\nREPEAT 2 10",
       pack + "   Too few items for a REPEAT record (count, two increments)\n" + at(4) + reader},
      {"1 1 2\nREPEAT ALL 2 10",
       pack + "   Too few items for a REPEAT ALL record (count, two increments)\n" + at(4) + reader},
      // Element ID 0, given or generated, is refused with its line.
      {"1 2 38 -3 -1 2", pack + "   Elem number 0 (given or in a range) on line:          3\n" + reader},
      {"1 1 2\n* a comment\n0 2 3", pack + "   Elem number 0 (given or in a range) on line:          5\n" + reader},
      {"-6 1 2 6 3", pack + "   Elem number 0 (given or in a range) on line:          3\n" + reader},
      {"-1 1 2\nREPEAT 1 1 1",
       member + "   Elem number 0 generated (a REPEAT?); IDs must not be 0\n" + cmd + exec + at(4) + reader},
  };
  for (const Case& c : cases) {
    Incidences run(memberBlock(c.lines), range(1, 20));
    EXPECT_EQ(run.ierr, -1) << c.lines;
    EXPECT_EQ(run.files.log(), c.log) << c.lines;
  }
}

TEST(Incidences, NoElementsAtAll) {
  for (const char* text : {"STAAD SPACE\nFINISH\n", "STAAD SPACE\nMEMBER INCIDENCES\nFINISH\n"}) {
    Incidences run(text, range(1, 3));
    EXPECT_EQ(run.ierr, -1);
    EXPECT_EQ(run.files.log(), "\n  *** No Element data found ***\n\n");
  }
}

// The block loop has no end-of-file test: the reader's second end of file
// ends the run, and never with status 0.
TEST(Incidences, BlockRunningToTheEndOfTheFileFails) {
  EXPECT_EXIT(Incidences("STAAD SPACE\nMEMBER INCIDENCES\n1 1 2\n", range(1, 3)),
              ::testing::ExitedWithCode(1), "");
}

// 50,000 members, one record each, at the element limit.  (How the time
// grows with the model is the benchmark's to show.)
TEST(Incidences, FiftyThousandMembers) {
  std::string lines;
  for (int k = 1; k <= kElemLimit; ++k) {
    lines += std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(k + 1) +
             (k % 5 == 0 ? "\n" : "; ");
  }
  Incidences run(memberBlock(lines, propertyBlock(range(1, kElemLimit))), range(1, kElemLimit + 1),
                 16'000'000);
  ASSERT_EQ(run.ierr, 0) << run.files.log();
  EXPECT_EQ(run.control(ctl::NEL), kElemLimit);
  EXPECT_EQ(run.control(ctl::MXELNP), 2);
}

// With a lookup, the builders never search the arrays: the joint and the
// duplicate look-ups go through the index.  The arrays here hold nothing a
// linear search could find, so only the index can answer.
TEST(IncidenceBuilders, LookUpsGoThroughTheIndex) {
  const int n = kElemLimit;
  std::vector<int> mnpex(static_cast<std::size_t>(n + 1), 0);  // no joint numbers at all
  const IntView MNPEX(mnpex.data(), n + 1);
  std::vector<int> area(static_cast<std::size_t>(n + (n + 1) + 2 * n + n), 0);
  const IntView A(area.data(), std::ssize(area));
  const IntView IDS = A.from(1, n), IPTR = A.from(n + 1, n + 1), NODES = A.from(2 * n + 2, 2 * n),
                ITYP = A.from(4 * n + 2, n);
  IPTR(1) = 1;
  ElemLookup lookup;
  lookup.nodes.reserve(n + 1);
  for (int k = 1; k <= n + 1; ++k) lookup.nodes.add(1000 + k, k);  // joint 1000+k at k
  lookup.elements.reserve(n);
  int nel = 0, ierr = 0;
  Stad_Elem02(nel, 1, 1001, 1002, n + 1, n, 1, 1, MNPEX, IDS, IPTR, NODES, ITYP, n, -1, ierr,
              &lookup);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(nel, n);
  EXPECT_EQ(NODES(1), 1);
  EXPECT_EQ(NODES(2 * n), n + 1);
  // The IDs cleared: a duplicate is still found, by the index.
  for (int k = 1; k <= n; ++k) IDS(k) = 0;
  testing_staad::StaadFiles files("");
  Stad_Elem02(nel, n / 2, 1001, 1002, n + 1, n / 2, 1, 1, MNPEX, IDS, IPTR, NODES, ITYP, n + 1,
              kLogUnit, ierr, &lookup);
  EXPECT_EQ(ierr, -1);
  EXPECT_NE(files.log().find("   Doubly defined elem number:      25000\n"), std::string::npos)
      << files.log();
}

// The builders and the executor give the same elements and the same errors
// with the hashed look-ups as with the linear searches.
TEST(IncidenceBuilders, HashedAndLinearSearchesAgree) {
  std::vector<int> mnpex = {7, 3, 9, 3, 11, 4, 5, 6, 8, 10};
  const IntView MNPEX(mnpex.data(), std::ssize(mnpex));
  struct Step {
    int id, n1, n2, last, inc, ninc;
  };
  const std::vector<std::vector<Step>> cases = {
      {{1, 7, 3, 1, 1, 1}, {2, 3, 9, 2, 1, 1}, {-4, 11, 3, -4, 1, 1}},
      {{1, 3, 4, 3, 1, 1}, {4, 8, 10, 4, 1, 1}},  // 3, 4 then 4, 5 then 5, 6
      {{1, 7, 3, 1, 1, 1}, {1, 3, 9, 1, 1, 1}},   // doubly defined
      {{1, 8, 9, 4, 1, 1}},                       // joint 12 does not exist
      {{1, 3, 4, 9, 1, 1}},                       // over the limit of 5
  };
  for (const auto& steps : cases) {
    std::vector<int> result[2];
    int err[2] = {0, 0};
    for (int hashed = 0; hashed < 2; ++hashed) {
      std::vector<int> area(5 + 6 + 10 + 5, 0);
      const IntView A(area.data(), std::ssize(area));
      const IntView IDS = A.from(1, 5), IPTR = A.from(6, 6), NODES = A.from(12, 10),
                    ITYP = A.from(22, 5);
      IPTR(1) = 1;
      ElemLookup lookup;
      lookup.nodes.reserve(10);
      lookup.nodes.build(MNPEX, 10);
      lookup.elements.reserve(5);
      int nel = 0;
      for (const Step& s : steps) {
        if (err[hashed] != 0) break;
        Stad_Elem02(nel, s.id, s.n1, s.n2, 10, s.last, s.inc, s.ninc, MNPEX, IDS, IPTR, NODES,
                    ITYP, 5, -1, err[hashed], hashed == 1 ? &lookup : nullptr);
      }
      result[hashed] = area;
      result[hashed].push_back(nel);
    }
    EXPECT_EQ(result[0], result[1]);
    EXPECT_EQ(err[0], err[1]);
  }
}

TEST(IncidenceBuilders, ElementLimit) {
  testing_staad::StaadFiles files("");
  std::vector<int> mnpex = range(1, 10);
  std::vector<int> area(3 + 4 + 12 + 3, 0);
  const IntView A(area.data(), std::ssize(area));
  A(4) = 1;
  int nel = 0, ierr = 0;
  Stad_Elem04(nel, 1, 1, 2, 3, 10, 5, 1, 1, IntView(mnpex.data(), 10), A.from(1, 3), A.from(4, 4),
              A.from(8, 12), A.from(20, 3), 3, kLogUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(files.log(),
            "\n  *** ERROR IN Stad_Elem04 ***\n\n\n"
            "   Error during read of MEMBER INCIDENCES input: \n"
            "   Elements Exceeds Maximum of  :          3\n");
  EXPECT_EQ(std::vector<int>(area.begin(), area.begin() + 3), (std::vector<int>{1, 2, 3}));
}

// The command store's capacity in commands and in words.
TEST(IncidenceParser, CommandStoreCapacity) {
  StadTokens tok(20);
  // "1 1 2 ; 2 2 3 ;" as the scanner leaves it.
  const double values[] = {1, 1, 2, 0, 2, 2, 3, 0};
  for (int k = 1; k <= 8; ++k) {
    tok.ITYPES()(k) = k % 4 == 0 ? kStadWord : kStadInt;
    tok.RVALS()(k) = values[k - 1];
    assign(tok.WORDS()(k), k % 4 == 0 ? ";" : "");
  }
  std::vector<int> recstart = {1, 5, 9};
  struct Case {
    int commands;  // capacity
    int words;
    int stored;
    std::string log;
  };
  // No STAAD file is read here, so the line named is 0.
  const std::vector<Case> cases = {
      {2, 14, 2, ""},
      {1, 14, 1,
       "\n  *** ERROR IN Stad_ElmPack01 ***\n   More commands than the store holds:          1\n"
       "   At line      0 of the STAAD file\n"
       "   The command store fills the work array; a larger size argument (millions of words) gives more\n"},
      {2, 13, 1,
       "\n  *** ERROR IN Stad_ElmPack01 ***\n   More command words than the store holds:         13\n"
       "   At line      0 of the STAAD file\n"
       "   The command store fills the work array; a larger size argument (millions of words) gives more\n"},
  };
  for (const Case& c : cases) {
    testing_staad::StaadFiles files("");
    std::vector<int> mp(static_cast<std::size_t>(c.commands) + 1, 0);
    std::vector<double> cmds(static_cast<std::size_t>(c.words), 0.0);
    int ncmd = 0, repall = 0, ierr = 0;
    const IntView MPCMDS(mp.data(), std::ssize(mp));
    stadCmdClear(MPCMDS, ncmd);
    Stad_ElmPack01(ncmd, c.commands, FixedText<16>().view(), FixedText<16>().view(), tok.ITYPES(),
                   tok.WORDS(), tok.RVALS(), 2, IntView(recstart.data(), 3), MPCMDS,
                   RealView(cmds.data(), std::ssize(cmds)), repall, kElemMembers, kLogUnit, ierr);
    EXPECT_EQ(ncmd, c.stored);
    EXPECT_EQ(ierr, c.log.empty() ? 0 : -1);
    EXPECT_EQ(files.log(), c.log);
    // The first command, with its kind word.
    EXPECT_EQ(std::vector<double>(cmds.begin(), cmds.begin() + 7),
              (std::vector<double>{kStadCmdData, 1, 1, 2, 1, 1, 1}));
  }
}

}  // namespace
}  // namespace kelvorn
