// Hollow-section names: the forms that decode, and the malformed names that
// are no hollow section (never a stop of the run).
#include <gtest/gtest.h>

#include <vector>

#include "sections/hollow.h"
#include "support/text.h"

namespace kelvorn {
namespace {

TEST(StadHolSect, NamesAndTheirSections) {
  struct Case {
    const char* name;
    int type, id;
    std::vector<double> row;  // mm
  };
  const Case cases[] = {
      {"SHS100X5", 3, 100005, {100, 5, 5, 5, 100}},
      {"100X5SHS", 3, 100005, {100, 5, 5, 5, 100}},
      {"shs100x5", 3, 100005, {100, 5, 5, 5, 100}},
      {"  SHS100X6.3  ", 3, 100006, {100, 6.3, 6.3, 6.3, 100}},
      {"RHS200X100X10", 3, 20010010, {200, 10, 10, 10, 100}},
      {"200X100X10RHS", 3, 20010010, {200, 10, 10, 10, 100}},
      {"CHS114.3X6.3", 1, 114006, {114.3 - 12.6, 114.3, 6.3}},
      {"CHS48.3X3.2", 1, 48003, {48.3 - 6.4, 48.3, 3.2}},
      {"CHS48.5X2.5", 1, 49003, {48.5 - 5, 48.5, 2.5}},  // halves away from zero
      // No hollow section.
      {"RHS200X100", 0, 0, {}},
      {"SHS100X5X5", 0, 0, {}},
      {"CHS100X", 0, 0, {}},
      {"SHSX100", 0, 0, {}},
      {"CHS100X0", 0, 0, {}},
      {"CHS100X-2", 0, 0, {}},
      {"RHS99999X9X9", 0, 0, {}},
      // Dimensions that round to an ID of 0 (0 is no geometry ID).
      {"SHS0.4X0.4", 0, 0, {}},
      {"0.4X0.4SHS", 0, 0, {}},
      {"CHS0.4X0.1", 0, 0, {}},
      {"RHS0.4X0.3X0.2", 0, 0, {}},
      {"SHS0.4X1", 3, 1, {0.4, 1, 1, 1, 0.4}},
      {"SHS2*5X5", 0, 0, {}},
      {"SHS100/X5", 0, 0, {}},
      {"SHS100,5X5", 0, 0, {}},
      {"SHS", 0, 0, {}},
      {"SH5", 0, 0, {}},
      {"HSS100X5", 0, 0, {}},
      {"100X5SH5", 0, 0, {}},
      {"100X55HS", 0, 0, {}},
      {"", 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> row(20, -1.0);
    int type = -1, id = -1;
    Stad_HolSect(FixedText<64>(c.name), type, id, RealView(row.data(), 20));
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    for (std::size_t j = 0; j < 20; ++j)
      EXPECT_NEAR(row[j], j < c.row.size() ? c.row[j] : 0.0, 1e-12) << c.name << " P" << j + 1;
  }
}

}  // namespace
}  // namespace kelvorn
