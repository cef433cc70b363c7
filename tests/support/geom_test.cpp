// Member geometry and the conversion of member loads to end intensities.
#include "support/geom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

RealView rv(std::vector<double>& v) {
  return RealView(v.data(), static_cast<std::int64_t>(v.size()));
}

// Row i of the local-axis matrix (stored column by column).
std::vector<double> row(const std::vector<double>& t, int i) {
  return {t[static_cast<std::size_t>(i - 1)], t[static_cast<std::size_t>(i + 2)], t[static_cast<std::size_t>(i + 5)]};
}

TEST(Ptdist, DistanceOfTwoPoints) {
  std::vector<double> o = {0, 0, 0}, p = {3, 4, 0}, q = {-1, 2, 2};
  EXPECT_EQ(PTDIST(rv(o), rv(p)), 5.0);
  EXPECT_EQ(PTDIST(rv(p), rv(o)), 5.0);
  EXPECT_EQ(PTDIST(rv(p), rv(p)), 0.0);
  EXPECT_EQ(PTDIST(rv(o), rv(q)), 3.0);
}

TEST(Nodtra, LocalZLiesOnTheSideOfTheThirdPoint) {
  struct Case {
    std::vector<double> x1, x2, x3;
    std::vector<double> r1, r2, r3;
  };
  const Case cases[] = {
      // A vertical member with the third point one unit along global x.
      {{0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{1, 1, 1}, {1, 4, 1}, {1, 1, 9}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<double> x1 = c.x1, x2 = c.x2, x3 = c.x3, t(9, 7.0);
    int ierr = 5;
    NODTRA(rv(x1), rv(x2), rv(x3), rv(t), 0, 17, ierr);
    EXPECT_EQ(ierr, 0);
    // Negative zeros compare equal to the expected zeros.
    EXPECT_EQ(row(t, 1), c.r1);
    EXPECT_EQ(row(t, 2), c.r2);
    EXPECT_EQ(row(t, 3), c.r3);
  }
}

TEST(Nodtra, CoincidentEndsOrAThirdPointOnTheLineFail) {
  UnitCapture log;
  std::vector<double> x1 = {1, 2, 3}, x3 = {0, 0, 0}, t(9, 7.0);
  int ierr = 0;
  NODTRA(rv(x1), rv(x1), rv(x3), rv(t), 0, log.lun(), ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(t, std::vector<double>(9, 7.0));

  std::vector<double> x2 = {1, 2, 5}, onLine = {1, 2, -4};
  ierr = 0;
  NODTRA(rv(x1), rv(x2), rv(onLine), rv(t), 0, log.lun(), ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(row(t, 1), (std::vector<double>{0, 0, 1}));  // the rows done stay
  EXPECT_EQ(row(t, 2), (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(row(t, 3), (std::vector<double>{7, 7, 7}));
  const std::string message =
      "\r\n          **** ERROR IN NODTRA ****\r\n"
      "          Division by zero  ; DIVID =     0.000000\r\n\r\n";
  EXPECT_EQ(log.text(), message + message);
}

struct Load {
  std::vector<double> xpos;
  std::vector<double> qval;  // three components per point
};

struct Converted {
  int ierr = 0;
  std::vector<double> work = std::vector<double>(12, -1.0);
  std::vector<double> qend = std::vector<double>(6, -1.0);
};

Converted convert(double ellen, Load load, int mode, int lun = 17, int ierr = 0) {
  Converted r;
  r.ierr = ierr;
  LDCONV(ellen, static_cast<int>(load.xpos.size()), rv(load.xpos), rv(load.qval), mode,
         rv(r.work), rv(r.qend), lun, r.ierr);
  return r;
}

TEST(Ldconv, UniformLoadOverTheWholeMemberComesBack) {
  // Component 1 uniform 10, component 2 none, component 3 uniform -4.
  Load full{{0.0, 4.0}, {10, 0, -4, 10, 0, -4}};
  Converted forces = convert(4.0, full, 1);
  EXPECT_EQ(forces.ierr, 0);
  EXPECT_EQ(forces.qend, (std::vector<double>{10, 0, -4, 10, 0, -4}));
  // G1 and G2 (the end forces over the length) are 5 for component 1.
  EXPECT_EQ(forces.work[0], 5.0);
  EXPECT_EQ(forces.work[6], 5.0);

  // The end moments carry the single-precision thirds: about 1e-6 off.
  Converted moments = convert(4.0, full, 2);
  EXPECT_NEAR(moments.qend[0], 9.99999, 2e-6);
  EXPECT_NEAR(moments.qend[3], 10.00001, 2e-6);
  EXPECT_NE(moments.qend[0], 10.0);
}

TEST(Ldconv, LoadOnPartOfTheMemberKeepsItsEndForces) {
  struct Case {
    Load load;
    double g1, g2, q1, q2;
  };
  const Case cases[] = {
      // Uniform 10 on the first half.
      {{{0.0, 3.0}, {10, 0, 0, 10, 0, 0}}, 4.0625, 0.9375, 12.8125, -2.8125},
      // The same with its points given from end to start counts negatively.
      {{{3.0, 0.0}, {10, 0, 0, 10, 0, 0}}, -4.0625, -0.9375, -12.8125, 2.8125},
      // Uniform 10 on the second half, as a mirror of the first.
      {{{3.0, 6.0}, {10, 0, 0, 10, 0, 0}}, 0.9375, 4.0625, -2.8125, 12.8125},
      // One point: no segment, no load.
      {{{3.0}, {10, 0, 0}}, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    Converted r = convert(6.0, c.load, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_DOUBLE_EQ(r.work[0], c.g1);
    EXPECT_DOUBLE_EQ(r.work[6], c.g2);
    EXPECT_DOUBLE_EQ(r.qend[0], c.q1);
    EXPECT_DOUBLE_EQ(r.qend[3], c.q2);
    EXPECT_EQ(r.qend[1], 0.0);
    EXPECT_EQ(r.qend[5], 0.0);
  }
}

TEST(Ldconv, LinearLoadOverTheWholeMemberComesBackNearlyUnchanged) {
  // 10 at end 1 to 20 at end 2, the ramp cut into two segments.
  Load ramp{{0.0, 2.5, 5.0}, {10, 0, 0, 15, 0, 0, 20, 0, 0}};
  Converted forces = convert(5.0, ramp, 1);
  EXPECT_EQ(forces.ierr, 0);
  EXPECT_NEAR(forces.work[0], (7 * 10 + 3 * 20) / 20.0, 1e-6);
  EXPECT_NEAR(forces.work[3], (3 * 10 + 2 * 20) / 60.0, 1e-6);
  EXPECT_NEAR(forces.qend[0], 10.0, 1e-5);
  EXPECT_NEAR(forces.qend[3], 20.0, 1e-5);
  Converted moments = convert(5.0, ramp, 2);
  EXPECT_NEAR(moments.qend[0], 10.0, 1e-4);
  EXPECT_NEAR(moments.qend[3], 20.0, 1e-4);
}

TEST(Ldconv, PointsJustOutsideTheMemberAreAcceptedUpToFivePercent) {
  struct Case {
    double xi;
    bool accepted;
  };
  // The limits are -0.05 and 1.05 in single precision, a little beyond the
  // doubles -0.05 and 1.05.
  const Case cases[] = {{-0.04, true}, {-0.05, true},     {-0.0500001, false},
                        {1.05, true},  {1.0500001, false}, {1.06, false}};
  for (const Case& c : cases) {
    Load load{{0.0, c.xi}, {1, 1, 1, 1, 1, 1}};
    Converted r = convert(1.0, load, 1, 0, -2);
    EXPECT_EQ(r.ierr, c.accepted ? -2 : -3) << c.xi;
    if (!c.accepted) {
      // Nothing is stored.
      EXPECT_EQ(r.work, std::vector<double>(12, -1.0));
      EXPECT_EQ(r.qend, std::vector<double>(6, -1.0));
    }
  }
}

TEST(Ldconv, BadInputIsReported) {
  UnitCapture log;
  Load load{{0.0, 10.6}, {1, 1, 1, 1, 1, 1}};
  Converted shortBeam = convert(10.0, load, 1, log.lun());
  EXPECT_EQ(shortBeam.ierr, -1);
  Converted noBeam = convert(0.0, load, 1, log.lun());
  EXPECT_EQ(noBeam.ierr, -1);
  EXPECT_EQ(noBeam.qend, std::vector<double>(6, -1.0));
  EXPECT_EQ(log.text(),
            "\r\n  *** ERROR IN LDCONV ***\r\n"
            "\r\n\r\n   Distance from beam_end to load       \r\n"
            "   is greater than the beam_length      \r\n"
            "   or negative !!!                      \r\n"
            "\r\n"
            "   Beam length            :   0.10000E+02\r\n"
            "   Distance from beam end :   0.10600E+02\r\n"
            "\r\n  *** ERROR IN LDCONV ***\r\n"
            "\r\n\r\n   Illegal beam length:  0.00000E+00\r\n");
}

}  // namespace
}  // namespace kelvorn
