// Profile forms by standard: the forms of each routine, their rows and IDs,
// the differences between the standards and every message block.
#include "sections/profile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

using ProfRoutine = void (*)(int, IntView, RealView, TextArray, int&, int&, RealView, ProfUnits,
                             int, int&);

// The items of a form, split at blanks as the scanner delivers them.
struct Form {
  std::vector<std::int32_t> types;
  std::vector<double> values;
  std::vector<char> words;
  // Each blank-separated item becomes one slot in all three vectors, so types, values and words
  // stay the same length and index k of each describes item k.
  explicit Form(const std::string& text) {
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
      char* end = nullptr;
      // An item counts as a number only when strtod consumes it to the end: "5" and "0.5" are
      // numbers, while "UC203X203X46" and "X" are words because parsing stops at their first
      // character.
      const double v = std::strtod(item.c_str(), &end);
      const bool number = end != nullptr && *end == '\0';
      // Type codes handed to the routine are 1 for a number without a point, 2 for a number with a
      // point and 3 for a word, so "5" is 1, "6.3" is 2 and "1e3" is also 1.
      types.push_back(number ? (item.find('.') == std::string::npos ? 1 : 2) : 3);
      values.push_back(number ? v : 0.0);
      // Every item takes exactly 16 characters in words, with numbers as 16 blanks and longer
      // words cut to 16, which matches the stride of 16 that run gives TextArray.
      std::string w = number ? "" : item;
      w.resize(16, ' ');
      words.insert(words.end(), w.begin(), w.end());
    }
  }
  int n() const { return static_cast<int>(types.size()); }
};

// Row starts all zero, so any slot the routine does not write reads 0 in expectRow.
struct Result {
  int ierr = 0, id = 0, type = 0;
  std::array<double, 100> row{};
  std::string log;
};

// Only the first of the five unit slots is set, to MM unless a unit is given, and the rest keep
// their default. The routine writes its messages to the captured unit, and that text becomes the
// log.
Result run(ProfRoutine routine, const std::string& text, const char* unit = "MM") {
  Form f(text);
  Result r;
  std::array<FixedText<8>, 5> units;
  units[0] = unit;
  UnitCapture cap;
  routine(f.n(), IntView(f.types.data(), f.n()), RealView(f.values.data(), f.n()),
          TextArray(std::span<char>(f.words), 16), r.id, r.type, RealView(r.row.data(), 100),
          ProfUnits(units), cap.lun(), r.ierr);
  // Carriage returns are dropped so the expected logs can be written with plain line feeds.
  for (char c : cap.text())
    if (c != '\r') r.log += c;
  return r;
}

void expectRow(const Result& r, const std::vector<double>& want, const std::string& what) {
  // Expected slots are compared with the few-ulp tolerance of EXPECT_DOUBLE_EQ, and every slot
  // past them must be exactly 0.
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(r.row[k], want[k]) << what << " P" << k + 1;
  for (std::size_t k = want.size(); k < 100; ++k) EXPECT_EQ(r.row[k], 0.0) << what << " P" << k + 1;
}

TEST(ProfileForms, RowsAndIds) {
  const double s10 = std::sqrt(10.0);
  struct Case {
    ProfRoutine routine;
    const char* unit;
    const char* form;
    int id, type;
    std::vector<double> row;
  };
  // Rows are in metres whatever the unit. For "TABLE ST PIP OD 100 ID 90" at MM the slots are 90 →
  // .09, 100 → .1 and the wall (100 − 90) / 2 = 5 → .005. At METER, "OD 1 ID 0.5" gives .5, 1 and
  // .25.
  const std::vector<Case> cases = {
      {Stad_Brit_Prof, "MM", "TABLE ST TUB TH 5 DT 200", -93000, 3, {.2, .005, .005, .005, .2}},
      {Stad_Brit_Prof, "MM", "TABLE ST TUB TH 5 WT 100", -93000, 3, {.1, .005, .005, .005, .1}},
      {Stad_Euro_Prof, "MM", "TABLE X TUB DT 200 WT 100 TH 5", -930000, 3, {.2, .005, .005, .005, .1}},
      {Stad_Brit_Prof, "MM", "TABLE ST PIP OD 100 ID 90", -91000, 1, {.09, .1, .005}},
      {Stad_Def_Prof, "METER", "TABLE ST PIP OD 1 ID 0.5", -91000, 1, {.5, 1, .25}},
      {Stad_Brit_Prof, "MM", "PRISMATIC YD 50", -91000, 1, {.0005, .05, .02475}},
      {Stad_Brit_Prof, "MM", "PRIS YD 50 ZD 20", -93000, 3,
       {.05, 0.44999998807907104 * 20 * 0.001, 0.44999998807907104 * 50 * 0.001,
        0.44999998807907104 * 50 * 0.001, .02}},
      {Stad_Euro_Prof, "CM", "PRIS AX 10 IZ 100 IY 50 IX 2", -940000, 4,
       {10e-4, 2e-8, 100e-8, 50e-8, 0, 2e-6, 100 / (s10 / 2) * 1e-6, 50 / (s10 / 2) * 1e-6}},
      // YB above YD wins; an absent AY, AZ is 0.
      {Stad_US_Prof, "METER", "PRIS AX 2 IX 1 IY 4 IZ 3 YD 1 YB 2 ZD 4 AY 0.5", -94000, 4,
       {2, 1, 3, 4, 0, 1, 3, 2, 0, .5}},
      {Stad_Brit_Prof, "MM", "PRIS ST 100 EN 80 TH 5", -91000, 1, {.09, .1, .005, 0, 0, .08}},
      {Stad_Brit_Prof, "MM", "TAPERED 400 10 300 200 12 250 15", -92000, 2, {.4, .01, .2, .012, .2, .012}},
      {Stad_Euro_Prof, "METER", "TAPERED 4 1 3 2 1.5 2.5 1.5", -920000, 2, {4, 1, 2, 1.5, 2, 1.5}},
      {Stad_Brit_Prof, "MM", "TABLE ST UC203X203X46", 20592, 2, {.2032, .0072, .2036, .011, .2036, .011}},
      {Stad_Euro_Prof, "MM", "TABLE ST HE300A", 200396, 2, {.29, .0085, .3, .014, .3, .014}},
      {Stad_Euro_Prof, "MM", "TABLE ST 100X5SHS", 300097, 3, {.1, .005, .005, .005, .1}},
      {Stad_Euro_Prof, "MM", "TABLE ST SHS100X5", 100005, 3, {.1, .005, .005, .005, .1}},
      {Stad_US_Prof, "INCH", "TABLE ST W8X31", 20317,
       2, {.2032, .007239, .203073, .011049, .203073, .011049}},
  };
  for (const Case& c : cases) {
    Result r = run(c.routine, c.form, c.unit);
    // An accepted form must also leave the log empty, and the log is printed next to a failing
    // ierr to show why.
    EXPECT_EQ(r.ierr, 0) << c.form << "\n" << r.log;
    EXPECT_EQ(r.log, "") << c.form;
    EXPECT_EQ(r.id, c.id) << c.form;
    EXPECT_EQ(r.type, c.type) << c.form;
    expectRow(r, c.row, c.form);
  }
  // The bar walls are the single-precision 0.45 exactly.
  Result box = run(Stad_Brit_Prof, "PRIS YD 50 ZD 20");
  // An exact comparison pins the factor to the single-precision 0.45 widened to double, because
  // the DOUBLE_EQ check in the loop also accepts values a few ulps away.
  EXPECT_EQ(box.row[1], 0.44999998807907104 * 20 * 0.001);
}

TEST(ProfileForms, RefusedFormsAndTheirMessages) {
  // Builds the common message block: a blank line, the ERROR IN banner with the routine name, a
  // blank line, and then the message line.
  auto block = [](const char* routine, const std::string& line) {
    return std::string("\n  *** ERROR IN ") + routine + " ***\n\n" + line + "\n";
  };
  const std::string params = "   Illegal Profile Parameter(s)   ";
  const std::string definition = "   Illegal Profile Definition   : ";
  struct Case {
    ProfRoutine routine;
    const char* form;
    std::string log;
  };
  // Name lines are padded with blanks, for example "TABLE" plus 59 blanks. For an illegal
  // definition, Stad_Brit_Prof also dumps npar, mpar, Par and the 16-character ChPar words.
  const std::vector<Case> cases = {
      {Stad_Brit_Prof, "TABLE ST TUB TH 5", block("Stad_Brit_Prof", params)},
      {Stad_Brit_Prof, "TABLE ST PIP OD 100 ID 110", block("Stad_Brit_Prof", params)},
      {Stad_Brit_Prof, "TABLE ST PIP OD 100 ID 100", block("Stad_Brit_Prof", params)},
      {Stad_Brit_Prof, "TABLE ST PIP OD 100", block("Stad_Brit_Prof", params)},
      {Stad_Euro_Prof, "PRIS ST 100 EN 80 TH 5", block("Stad_Euro_Prof", params)},
      {Stad_Brit_Prof, "PRIS IX 5", block("Stad_Brit_Prof", params)},
      {Stad_Euro_Prof, "TAPERED 400 10", block("Stad_Euro_Prof", definition)},
      {Stad_Euro_Prof, "TAPERED 400 10 300 X 12 250", block("Stad_Euro_Prof", definition)},
      {Stad_Euro_Prof, "TABLE ST BOX A 1", block("Stad_Euro_Prof", definition)},
      {Stad_Def_Prof, "TABLE ST HE300A", block("Stad_Def_Prof", definition)},
      {Stad_US_Prof, "TABLE 5", block("Stad_US_Prof", definition + "TABLE" + std::string(59, ' '))},
      {Stad_Brit_Prof, "TABLE ST UC1", block("Stad_Brit_Prof", "   Unknown Profile :  UC1" + std::string(61, ' '))},
      {Stad_Euro_Prof, "TABLE XY HE300A", block("Stad_Euro_Prof", "   Illegal Profile Material     : XY")},
      {Stad_US_Prof, "TABLE XY W8X31",
       block("Stad_US_Prof", "   Illegal Profile Material     : XY") + "\n   Given for section            : W8X31" +
           std::string(59, ' ') + "\n"},
      // The British listing of an illegal definition.
      {Stad_Brit_Prof, "TAPERED 400 10",
       block("Stad_Brit_Prof", definition) +
           "\n\n Error in Stad_Brit_Prof\n npar     :     3\n mpar     :     3     1     1\n"
           " Par     :   0.000E+00   0.400E+03   0.100E+02\n ChPar    :\n"
           "  1 :TAPERED         \n  2 :                \n  3 :                \n"},
      {Stad_Brit_Prof, "5 X", block("Stad_Brit_Prof", definition) +
                                 "\n\n Error in Stad_Brit_Prof\n npar     :     2\n mpar     :     1     3\n"
                                 " Par     :   0.500E+01   0.000E+00\n ChPar    :\n"
                                 "  1 :                \n  2 :X               \n"},
  };
  for (const Case& c : cases) {
    Result r = run(c.routine, c.form);
    // Every refused form reports ierr -1, and the whole log text is compared with its blanks
    // included.
    EXPECT_EQ(r.ierr, -1) << c.form;
    EXPECT_EQ(r.log, c.log) << c.form;
  }
}

}  // namespace
}  // namespace kelvorn
