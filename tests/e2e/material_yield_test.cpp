// Each material's yield is the FY of its STRENGTH line, in the units in
// force there; what the material block gives and the converter does not
// convert is told with its line.  Each row is a small frame run by the real
// binary: its QEX file must hold exactly the row's material records, and its
// log the row's lines one after the other and no other warning.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

namespace kelvorn::e2e {
namespace {

constexpr std::string_view kWarning = " *** Warning:  ";

struct Case {
  const char* what;
  std::string block;                   // the lines of DEFINE MATERIAL, from line 10
  std::string assign;                  // the MATERIAL lines after CONSTANTS
  std::vector<std::string> materials;  // the MISOIEP records, all of them
  std::vector<std::string> log;        // consecutive lines of kelvorn.out
};

// Four joints, three members and their sections in METER KN; the material
// block opens on line 9, its first line is line 10.
std::string model(const Case& c) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) +
         "MEMBER PROPERTY\n1 TO 3 PRIS YD 0.3 ZD 0.3\nDEFINE MATERIAL START\n" + c.block +
         "END DEFINE MATERIAL\nCONSTANTS\n" + c.assign + "SUPPORTS\n1 4 FIXED\nFINISH\n";
}

std::string strength(std::string_view others) {
  return std::string(kWarning) + "STRENGTH " + std::string(others) +
         " not converted: only FY, the yield, is read";
}

std::string notRead(std::string_view word) {
  return std::string(kWarning) + "DEFINE MATERIAL " + std::string(word) + " is not read";
}

// The echo of material K of the block, NAME in 16 columns.
std::vector<std::string> echo(std::string_view name, int k, std::string_view e, std::string_view nu,
                              std::string_view yield, std::string_view rho, std::string_view alpha) {
  std::string n(name);
  n.resize(16, ' ');
  return {"",
          " Material     :" + n + "  " + std::to_string(k),
          " EMod         :   " + std::string(e),
          " Poiss        :   " + std::string(nu),
          " Yield        :   " + std::string(yield),
          " Density      :   " + std::string(rho),
          " ThermX       :   " + std::string(alpha)};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::size_t warnings(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with(kWarning)) ++count;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return count;
}

std::string lines(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

TEST(MaterialYield, EachMaterialKeepsItsOwnYieldAndTheRestIsTold) {
  const std::string steel = "E 2.05E8\nPOISSON 0.3\nDENSITY 76.8195\nALPHA 1.2E-5\n";
  const Case cases[] = {
      {"a duplex and a stainless steel",
       "ISOTROPIC DUPLEX\n" + steel +
           "DAMP 0.03\nTYPE STEEL\nSTRENGTH FY 450000 FU 650000 RY 1.5 RT 1.2\nG 7.88462E7\n"
           "ISOTROPIC STAINLESS\nE 1.9793E8\nALPHA 1.8E-5\nCDAMP 0.03\nSTRENGTH FY 210000 FU 490000\n",
       "MATERIAL DUPLEX MEMB 1 3\nMATERIAL STAINLESS MEMB 2\n",
       {" MISOIEP          1   2.050E+11   3.000E-01   4.500E+08   7.831E+03   1.200E-05",
        " MISOIEP          2   1.979E+11   3.000E-01   2.100E+08   7.831E+03   1.800E-05"},
       joined({{notRead("TYPE"), atLine(16), strength("FU RY RT"), atLine(17), notRead("G"),
                atLine(18), strength("FU"), atLine(23)},
               echo("DUPLEX", 1, "2.050E+11", "3.000E-01", "4.500E+08", "7.831E+03", "1.200E-05"),
               echo("STAINLESS", 2, "1.979E+11", "3.000E-01", "2.100E+08", "7.831E+03", "1.800E-05")})},
      {"FY under CM KG, the line's units",
       "UNIT CM KG\nISOTROPIC STEEL\nE 2.1E6\nDENSITY 0.00785\nSTRENGTH FY 3515\nUNIT METER KN\n",
       "MATERIAL STEEL ALL\n",
       {" MISOIEP          1   2.060E+11   0.000E+00   3.448E+08   7.850E+03   0.000E+00"},
       echo("STEEL", 1, "2.060E+11", "0.000E+00", "3.448E+08", "7.850E+03", "0.000E+00")},
      {"two steels that differ by their yield alone",
       "ISOTROPIC S355\n" + steel + "STRENGTH FY 355000\nISOTROPIC S450\nSTRENGTH FY 450000\n",
       "MATERIAL S355 MEMB 1 3\nMATERIAL S450 MEMB 2\n",
       {" MISOIEP          1   2.050E+11   3.000E-01   3.550E+08   7.831E+03   1.200E-05",
        " MISOIEP          2   2.050E+11   3.000E-01   4.500E+08   7.831E+03   1.200E-05"},
       joined({echo("S355", 1, "2.050E+11", "3.000E-01", "3.550E+08", "7.831E+03", "1.200E-05"),
               echo("S450", 2, "2.050E+11", "3.000E-01", "4.500E+08", "7.831E+03", "1.200E-05")})},
      {"a material without FY does not inherit the yield before it",
       "ISOTROPIC DUPLEX\n" + steel + "STRENGTH FY 450000\nISOTROPIC STEEL\nE 2E8\n",
       "MATERIAL DUPLEX MEMB 1\nMATERIAL STEEL MEMB 2 3\n",
       {" MISOIEP          1   2.050E+11   3.000E-01   4.500E+08   7.831E+03   1.200E-05",
        " MISOIEP          2   2.000E+11   3.000E-01   3.550E+08   7.831E+03   1.200E-05"},
       echo("STEEL", 2, "2.000E+11", "3.000E-01", "3.550E+08", "7.831E+03", "1.200E-05")},
      {"a mistyped E is told, and E stays 0",
       "ISOTROPIC STEEL\nEE 2.05E8\nPOISSON 0.3\nDENSITY 76.8195\n2.05E8\n", "MATERIAL STEEL ALL\n",
       {" MISOIEP          1   0.000E+00   3.000E-01   3.550E+08   7.831E+03   0.000E+00"},
       joined({{notRead("EE"), atLine(11),
                std::string(kWarning) + "a DEFINE MATERIAL line that begins with a number is not read",
                atLine(14)},
               echo("STEEL", 1, "0.000E+00", "3.000E-01", "3.550E+08", "7.831E+03", "0.000E+00")})},
  };
  const std::string header =
      "'\r\n'            Mat  ID     E-mod       Poiss     Yield      Density     ThermX  \r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = freshDir("material_yield");
    writeFile(dir / "m.std", model(c));
    const RunResult r = run(dir, "m.std\ny\nn\nout\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::string qex = readFile(dir / "out_qex.fem");
    EXPECT_NE(qex.find(header + lines(c.materials) + "'\r\n"), std::string::npos) << qex;
    const std::string log = readFile(dir / "kelvorn.out");
    EXPECT_NE(log.find(lines(c.log)), std::string::npos) << log;
    EXPECT_EQ(warnings(log), warnings(lines(c.log))) << log;
  }
}

}  // namespace
}  // namespace kelvorn::e2e
