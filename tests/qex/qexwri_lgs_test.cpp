// The writer's last steps on a store set up by hand: the load arrays with
// and without MLOTYP, groups and node sets (the separate load file is a
// run of the whole driver, in its tests).
#include "qex/qexwri_lgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "tests/staad/staad_fixture.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

constexpr int kQex = 23;
constexpr int kLog = testing_staad::kLogUnit;

// Two plates (IDs 1 and 2) on one node, one load case of number 4 with a
// surface load on each plate, and one group of both.
struct Model {
  testing_staad::StaadStore store;
  int ierr = 0;

  explicit Model(bool withKinds, int words = 4'000'000) : store(words) {
    control(ctl::LPUQEX, kQex);
    control(ctl::NNP, 1);
    control(ctl::NEL, 2);
    control(ctl::NLDCS, 1);
    ints(arr::MNPEX, {7});
    ints(arr::MELEX, {1, 2});
    ints(arr::MELTYP, {24, 25, 0});
    ints(arr::MEXLOA, {4});
    reals(arr::CONLOA, std::vector<double>(6, 0.0));
    reals(arr::DISLOA, std::vector<double>(12, 0.0));
    reals(arr::SURLOA, {0, 0, -3.0, 0, 0, 0, 2.0, 0, 0, 0, 0, 0});
    reals(arr::VOLMLO, {0, 0, 0});
    if (withKinds) ints(arr::MLOTYP, {0, 2});
    EXPECT_EQ(ierr, 0);
  }
  void control(CtlName name, int v) { PTSTRU(store.ints(arr::MSTRU), name, v, kLog, ierr); }
  void ints(const ModelArray& name, const std::vector<int>& v) {
    int p = 0;
    ARBOOK(store.IW(), name, p, static_cast<int>(v.size()), name.store, name.dtype, kLog, ierr);
    for (std::size_t k = 0; k < v.size(); ++k) store.IW()(p + static_cast<std::int64_t>(k)) = v[k];
  }
  void reals(const ModelArray& name, const std::vector<double>& v) {
    int p = 0;
    ARBOOK(store.IW(), name, p, static_cast<int>(v.size()), name.store, name.dtype, kLog, ierr);
    for (std::size_t k = 0; k < v.size(); ++k) store.RW()(p + static_cast<std::int64_t>(k)) = v[k];
  }
  void group() {
    control(ctl::NELGRP, 1);
    control(ctl::MXICEGPR, 40);
    control(ctl::NwMMGRUP, 3);
    control(ctl::NwMEGR, 2);
    ints(arr::MPMGRP, {1, 4});
    ints(arr::MMGRUP, {1, 0, 0});
    ints(arr::MPMEGR, {1, 3});
    ints(arr::MEGR, {2, 1});
    std::vector<int> name(40, 0);
    name[0] = 'P';
    ints(arr::ICEGR, name);
  }
  void nodeSet() {
    control(ctl::nNSet, 1);
    ints(arr::MEXNSET, {3});
    ints(arr::MPMNSET, {1, 2});
    ints(arr::MNSET, {1});
    // A name table that holds no set name.
    ints(arr::ICNSET, std::vector<int>(100, 0));
    STROPN_32(store.ints(arr::ICNSET), 100, 1, 1, kLog, ierr);
  }
  int run() {
    int status = 0;
    qexWriteLoadsGroupsSets(store.IW(), store.RW(), kLog, status);
    return status;
  }
  bool scratchHeld() {
    int e = 0;
    return ARGTIP(store.IW(), arr::MSCRA, 0, e) != 0;
  }
};

std::string lines(std::initializer_list<std::string> ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

const std::string kNodeAndBeamHeads = lines(
    {"'", "'            Load Case  Node ID        L O A D   I N T E N S I T Y ", "'",
     "'            Load Case  Elem ID        L O A D   I N T E N S I T Y ", "'",
     "'            Load Case  Elem ID    Press1      Press2      Press3      Press4"});
const std::string kGravityHead =
    lines({"'", "'            Load Case   Acc_X       Acc_Y       Acc_Z          "});

TEST(QexLastSteps, WithoutShellKindsEveryShellLoadIsAPressure) {
  plat::resetUnits();
  testing_staad::StaadFiles files("");
  UnitCapture qex(kQex);
  Model m(false);
  EXPECT_EQ(m.run(), 0) << files.log();
  EXPECT_FALSE(m.scratchHeld());
  EXPECT_EQ(qex.text(),
            kNodeAndBeamHeads +
                lines({" PRESSURE          4         1  0.0000E+00  0.0000E+00 -3.0000E+00  0.0000E+00",
                       " PRESSURE          4         2  2.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00"}) +
                kGravityHead);
}

TEST(QexLastSteps, ShellKindsGroupsAndNodeSets) {
  plat::resetUnits();
  testing_staad::StaadFiles files("");
  UnitCapture qex(kQex);
  Model m(true);
  m.group();
  m.nodeSet();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_EQ(m.run(), 0) << files.log();
  EXPECT_FALSE(m.scratchHeld());
  EXPECT_EQ(qex.text(),
            kNodeAndBeamHeads +
                lines({" ShelLoad          4  0.0000E+00  0.0000E+00 -3.0000E+00 Elem          1", "'",
                       "'", "'            Load Case   Type      Press     ListTyp     Elem ... ",
                       " ShelPres          4     Cons   5.0000E-01    Elem          2"}) +
                kGravityHead +
                lines({"", "", " Name  Group         1  P", " GroupDef            1  Elem ",
                       "                     2         1", "", "",
                       "#Name  NodeSet         3   *No_Name_Defined*              ",
                       " NodeSet   Define           3  Node ", std::string(19, ' ') + "         7"}));
}

// The stand-in for MLOTYP is booked before it is filled: a store without
// room for it fails the step, and nothing is written.
TEST(QexLastSteps, NoRoomForTheStandInFails) {
  plat::resetUnits();
  testing_staad::StaadFiles files("");
  UnitCapture qex(kQex);
  Model m(false);
  int p = 0;
  // Room for the order list (2 words) and not for the 2 kinds behind it.
  ARBOOK(m.store.IW(), "FILLER", p, ARSPAC(m.store.IW()) - 3, "SCRA", "IN", kLog, m.ierr);
  ASSERT_EQ(m.ierr, 0);
  EXPECT_NE(m.run(), 0);
  EXPECT_EQ(qex.text(), "");
}

}  // namespace
}  // namespace kelvorn
