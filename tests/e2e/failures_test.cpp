// Failed conversions name their cause: for each small model that must fail,
// the log holds the detail line that says why (and, where there is one, the
// STAAD line), and the run ends FAILED with exit status 1.  The rows are
// grouped by the block whose reader refuses them.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

// Two columns and a beam; BODY stands between the incidences and FINISH.
std::string frameWith(std::string_view body) {
  std::string s =
      "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n"
      "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n";
  s += body;
  s += "\nFINISH\n";
  return s;
}

constexpr std::string_view kSections = "MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST UC203X203X46\n";

struct Failure {
  const char* what;    // the case
  std::string model;   // the whole STAAD file
  const char* detail;  // a line the log must hold (exactly, without the CR)
};

void expectNamed(std::span<const Failure> cases) {
  for (const Failure& c : cases) {
    const auto dir = freshDir("failures");
    writeFile(dir / "m.std", c.model);
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find("C O N V E R T I O N     F A I L E D"), std::string::npos) << c.what;
    const std::string line = std::string(c.detail) + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << c.what << "\n--- log:\n" << log;
  }
}

// Joints, supports and incidences.
TEST(FailuresNamed, JointsSupportsAndIncidences) {
  const Failure cases[] = {
      {"a joint ID that does not exist on a support line",
       frameWith(std::string(kSections) + "SUPPORTS\n1 99 FIXED\n"), "   Nonexistent Joint ID       :         99"},
  };
  expectNamed(cases);
}

// Properties and materials.
TEST(FailuresNamed, PropertiesAndMaterials) {
  const std::string sections(kSections);
  const std::string groupAll =
      "START GROUP DEFINITION\nMEMBER\n_ALLG ALL\nEND GROUP DEFINITION\n";
  // The material block opens on line 9; with the material STEEL,
  // CONSTANTS is line 13.
  const std::string define = sections + "DEFINE MATERIAL START\n";
  const std::string steel = define + "ISOTROPIC STEEL\nE 2.05E8\nEND DEFINE MATERIAL\n";
  std::string manyForms = "MEMBER PROPERTY\n";
  for (int k = 1; k <= 10001; ++k) manyForms += "1 TO 3 PRIS YD " + std::to_string(k) + "\n";
  const Failure cases[] = {
      {"a property line without a kind word",
       frameWith("MEMBER PROPERTY BRITISH\n1 2\n3 TABLE ST UC203X203X46\n"),
       "   Property line without a kind word (TABLE, TAPERED, PRISMATIC, UPTABLE or THICKNESS)"},
      {"a property line naming a group defined with ALL",
       frameWith(groupAll + "MEMBER PROPERTY BRITISH\n_ALLG TABLE ST UC203X203X46\n"),
       "   Group without members (defined with ALL): _ALLG"},
      {"a property line with a list that is no list",
       frameWith("MEMBER PROPERTY BRITISH\n1 X 3 TABLE ST UC203X203X46\n"),
       "   At line      8 of the STAAD file"},
      {"a property line naming a member that does not exist",
       frameWith("MEMBER PROPERTY BRITISH\n1 TO 9 TABLE ST UC203X203X46\n"),
       "   At line      8 of the STAAD file"},
      {"a section no table holds",
       frameWith("MEMBER PROPERTY BRITISH\n1 TO 3 TABLE ST NOSUCH\n"),
       "   At line      8 of the STAAD file"},
      {"THICKNESS on a member line", frameWith("MEMBER PROPERTY\n1 TO 3 THICKNESS 0.1\n"),
       "   Not a member property        : THICKNESS"},
      {"more geometries than the list holds", frameWith(manyForms),
       "   At line  10008 of the STAAD file"},
      {"THICKNESS without a number", frameWith(sections + "ELEMENT PROPERTY\n10 THICKNESS\n"),
       "   THICKNESS without a number"},
      {"UPTABLE on an element line", frameWith(sections + "ELEMENT PROPERTY\n1 UPTABLE 1 X\n"),
       "   Illegal Element Property     : UPTABLE"},
      {"a table section on an element line",
       frameWith(sections + "ELEMENT PROPERTY\n1 TABLE ST UC203X203X46\n"),
       "   At line     10 of the STAAD file"},
      {"ISOTROPIC without a name", frameWith(define + "ISOTROPIC\nE 2.05E8\n"),
       "  *** Material name missing on the ISOTROPIC line"},
      {"a material defined twice",
       frameWith(define + "ISOTROPIC STEEL\nE 2.05E8\nISOTROPIC STEEL\n"),
       "   At line     12 of the STAAD file"},
      {"a material name the name record refuses", frameWith(define + "ISOTROPIC ST\xC9" "EL\n"),
       "   At line     10 of the STAAD file"},
      {"a MATERIAL line without a list", frameWith(steel + "CONSTANTS\nMATERIAL STEEL\n"),
       "  *** No Member/Elem list on the MATERIAL line"},
      {"a MATERIAL line without a list after MEMB",
       frameWith(steel + "CONSTANTS\nMATERIAL STEEL MEMB\n"),
       "  *** No Member/Elem list on the MATERIAL line"},
      {"a MATERIAL line naming a group defined with ALL",
       frameWith(groupAll + steel + "CONSTANTS\nMATERIAL STEEL MEMB _ALLG\n"),
       "  *** Group without members (defined with ALL) :  _ALLG"},
      {"a MATERIAL line naming a member that does not exist",
       frameWith(steel + "CONSTANTS\nMATERIAL STEEL MEMB 1 9\n"),
       "   At line     14 of the STAAD file"},
  };
  expectNamed(cases);
}

}  // namespace
}  // namespace kelvorn::e2e
