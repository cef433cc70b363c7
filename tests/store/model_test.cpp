// The door to the model: control values, views sized by the schema's rules
// for the current counts, and bookings with the schema's types.
#include "store/model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/staad/staad_fixture.h"

namespace kelvorn {
namespace {

using testing_staad::kLogUnit;
using testing_staad::StaadFiles;
using testing_staad::StaadStore;

TEST(ModelDoor, ValuesViewsAndBookings) {
  StaadFiles files("");
  StaadStore store(200000);
  int ierr = 0;
  const Model m(store.IW(), kLogUnit, ierr);
  m.put(ctl::NNP, 4);
  EXPECT_EQ(m.get(ctl::NNP), 4);
  EXPECT_EQ(m.get(ctl::NECC), 0);  // never stored
  EXPECT_EQ(m.counts().NNP, 4);

  EXPECT_GT(m.book(arr::TCOORD), 0);
  EXPECT_EQ(m.reals(arr::TCOORD).size(), 12);
  EXPECT_GT(m.book(arr::MSCRA, 7), 0);  // no rule: the booker's length
  EXPECT_EQ(m.ints(arr::MSCRA).size(), 7);
  EXPECT_EQ(ierr, 0);

  // Fewer joints than booked for: the view follows the counts.
  m.put(ctl::NNP, 3);
  EXPECT_EQ(m.reals(arr::TCOORD).size(), 9);
  m.release(arr::MSCRA);
  EXPECT_FALSE(m.booked(arr::MSCRA));
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(files.log(), "");
}

TEST(ModelDoor, ViewsThatWouldLieAreRefused) {
  struct Case {
    const char* what;
    void (*act)(const Model&);
    const char* detail;
  };
  const Case cases[] = {
      {"integers of a real array", [](const Model& m) { (void)m.ints(arr::TCOORD); },
       "   Array TCOORD: viewed as another data type"},
      {"more joints than booked for",
       [](const Model& m) {
         m.put(ctl::NNP, 5);
         (void)m.reals(arr::TCOORD);
       },
       "   Array TCOORD: booked shorter than its rule gives for the counts"},
      {"an array never booked", [](const Model& m) { (void)m.ints(arr::MNPEX); },
       "   Array MNPEX: not booked"},
      {"a length for an array with a rule", [](const Model& m) { (void)m.book(arr::MNPEX, 3); },
       "   Array MNPEX: length                    3 refused"},
  };
  for (const Case& c : cases) {
    StaadFiles files("");
    StaadStore store(200000);
    int ierr = 0;
    const Model m(store.IW(), kLogUnit, ierr);
    m.put(ctl::NNP, 4);
    ASSERT_GT(m.book(arr::TCOORD), 0);
    c.act(m);
    EXPECT_LT(ierr, 0) << c.what;
    EXPECT_NE(files.log().find(std::string(c.detail) + "\n"), std::string::npos)
        << c.what << "\n" << files.log();
  }
}

}  // namespace
}  // namespace kelvorn
