// A model of a few joints and elements booked as the joint and incidence
// readers leave them, a STAAD file with the load lines under test, and the
// load reader run on it, for the tests of the load readers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staad/load.h"
#include "store/model.h"
#include "staad/scan.h"
#include "store/ar.h"
#include "store/model.h"
#include "store/str.h"
#include "support/chars.h"
#include "support/platform.h"
#include "tests/staad/staad_fixture.h"
#include "tests/support/unit_capture.h"

namespace kelvorn::testing_staad {

struct Joint {
  int id;
  double x, y, z;
};
struct Elem {
  int id;
  std::vector<int> joints;  // external IDs
};

// A member 1 of length 4 along X from joint 1 to joint 2, a zero-length
// member 2 at joint 3, and a plate 10 on joints 1, 2, 4, 5.
inline std::vector<Joint> smallJoints() {
  return {{1, 0, 0, 0}, {2, 4, 0, 0}, {3, 1, 1, 1}, {4, 4, 0, 3}, {5, 0, 0, 3}};
}
inline std::vector<Elem> smallElems() { return {{1, {1, 2}}, {2, {3, 3}}, {10, {1, 2, 4, 5}}}; }

class LoadRun {
 public:
  LoadRun(const std::string& text, std::vector<Joint> joints = smallJoints(),
          std::vector<Elem> elems = smallElems(), int words = 4'000'000)
      : files(text), store(words), console(plat::kStdOut), joints_(std::move(joints)),
        elems_(std::move(elems)) {
    book();
  }

  // Books a scratch array that leaves FREE words of the store unbooked.
  void leaveFree(int free) {
    int p = 0, e = 0;
    ARBOOK(store.IW(), "FILLER", p, ARSPAC(store.IW()) - free - 8, "SCRA", "IN", kLogUnit, e);
    EXPECT_EQ(e, 0);
  }

  int load(bool decode = true) {
    int e = 0;
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_Load(store.IW(), store.RW(), decode, kStaadUnit, kConsoleUnit, kLogUnit, ierr);
    return ierr;
  }
  int lcomb(bool decode = true) {
    int e = 0;
    STAD_OPEN(kStaadUnit, kConsoleUnit, e);
    Stad_LComb(store.IW(), store.RW(), decode, kStaadUnit, kConsoleUnit, kLogUnit, ierr);
    return ierr;
  }

  int NNP() const { return static_cast<int>(joints_.size()); }
  int NEL() const { return static_cast<int>(elems_.size()); }
  int cases() { return store.control(ctl::NLDCS); }
  // Word K of joint or element N's row in case C (internal numbers).
  double con(int c, int n, int k) { return store.reals(arr::CONLOA)(6 * (NNP() * (c - 1) + n - 1) + k); }
  double dis(int c, int i, int k) { return store.reals(arr::DISLOA)(6 * (NEL() * (c - 1) + i - 1) + k); }
  double sur(int c, int i, int k) { return store.reals(arr::SURLOA)(6 * (NEL() * (c - 1) + i - 1) + k); }
  int kind(int c, int i) { return store.ints(arr::MLOTYP)(NEL() * (c - 1) + i); }
  double grav(int c, int k) { return store.reals(arr::VOLMLO)(3 * (c - 1) + k); }
  int number(int c) { return store.ints(arr::MEXLOA)(c); }
  std::string title(int c) {
    FixedText<80> t;
    int e = 0;
    INT2CH(t, store.ints(arr::ICLOTY).from(80 * (c - 1) + 1, 80), 80, kLogUnit, e);
    return std::string(trimRight(t.view()));
  }
  // Everything written to the terminal and to unit 6.
  std::string terminal() { return files.console() + "|" + console.text(); }

  StaadFiles files;
  StaadStore store;
  UnitCapture console;
  int ierr = 0;

 private:
  void book() {
    const IntView IW = store.IW();
    int e = 0;
    const int nnp = NNP(), nel = NEL();
    int nw = 0;
    for (const Elem& el : elems_) nw += static_cast<int>(el.joints.size());
    // The counts first, so that every array is booked at its schema length.
    const Model m(IW, kLogUnit, e);
    m.put(ctl::NNP, nnp);
    m.put(ctl::NEL, nel);
    m.put(ctl::NWMNPC, nw);
    m.put(ctl::NLC, nel);
    auto book = [&](const ModelArray& a) {
      m.book(a);
      m.zero(a);
    };
    for (const ModelArray* a : {&arr::MNPEX, &arr::TCOORD, &arr::MELEX, &arr::MELTYP, &arr::MPMNPC,
                                &arr::MNPC, &arr::MELECC, &arr::MELLOC, &arr::ECC, &arr::ZLOC}) {
      book(*a);
    }
    const IntView mnpex = m.ints(arr::MNPEX);
    const RealView tcoord = m.reals(arr::TCOORD);
    for (int n = 0; n < nnp; ++n) {
      const Joint& j = joints_[static_cast<std::size_t>(n)];
      mnpex(n + 1) = j.id;
      tcoord(3 * n + 1) = j.x;
      tcoord(3 * n + 2) = j.y;
      tcoord(3 * n + 3) = j.z;
    }
    const IntView melex = m.ints(arr::MELEX), meltyp = m.ints(arr::MELTYP),
                  mpmnpc = m.ints(arr::MPMNPC), mnpc = m.ints(arr::MNPC);
    mpmnpc(1) = 1;
    for (int i = 0; i < nel; ++i) {
      const Elem& el = elems_[static_cast<std::size_t>(i)];
      melex(i + 1) = el.id;
      meltyp(i + 1) = el.joints.size() == 2 ? 15 : 24;
      int p = mpmnpc(i + 1);
      for (int id : el.joints) mnpc(p++) = LOCINT(id, mnpex, nnp);
      mpmnpc(i + 2) = p;
    }
    EXPECT_EQ(e, 0);
  }

  std::vector<Joint> joints_;
  std::vector<Elem> elems_;
};

}  // namespace kelvorn::testing_staad
