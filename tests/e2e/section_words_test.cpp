// What a MEMBER PROPERTY line gives and its section does not hold is told
// with its line: a tee or a trapezoid written as its rectangle, a tapered
// I-profile written with its start values, a PRISMATIC word that is no
// keyword and a keyword given again.  Each row is a small model run
// by the real binary; its log must hold the row's lines side by side, and
// no other warning.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/harness.h"
#include "tests/e2e/log_cases.h"

namespace kelvorn::e2e {
namespace {

// The frame of four joints and three members, with their material (lines 1
// to 12); the MEMBER PROPERTY BRITISH line 13, its LINES from line 14 on.
std::string sections(std::string_view lines) {
  return std::string(kFrameJoints) + std::string(kFrameMembers) + std::string(kFrameSteel) +
         "MEMBER PROPERTY BRITISH\n" +
         std::string(lines) + "\nFINISH\n";
}

TEST(SectionWords, WhatTheSectionDoesNotHoldIsTold) {
  const std::string tee = "(a tee or a trapezoid): written as the rectangle YD x ZD";
  const std::string tapered = warning(
      "TAPERED with another end depth or bottom flange: written as the I-profile of its start "
      "depth and top flange");
  const LogCase cases[] = {
      {"a tee: YB and ZB, once for the line",
       sections("1 TO 3 PRIS YD 0.4 ZD 0.3 YB 0.3 ZB 0.1"), 0,
       {warning("PRISMATIC YB ZB " + tee), atLine(14), ""}},
      {"a trapezoid: ZB alone; the next line has none",
       sections("1 PRIS YD 0.4 ZD 0.4 ZB 0.1\n2 3 PRIS YD 0.4 ZD 0.3"), 0,
       {warning("PRISMATIC ZB " + tee), atLine(14), ""}},
      {"YB of a round bar", sections("1 TO 3 PRIS YD 0.4 YB 0.2"), 0,
       {warning("PRISMATIC YB (a tee or a trapezoid) is not read"), atLine(14), ""}},
      {"with AX, YB and ZB are the distances to the fibres: no warning",
       sections("1 TO 3 PRIS AX 0.1 IZ 0.002 IY 0.001 YD 0.4 ZD 0.3 YB 0.3 ZB 0.1"), 0, {}},
      {"TAPERED, another end depth", sections("1 TO 3 TAPERED 0.4 0.01 0.3 0.2 0.012"), 0,
       {tapered, atLine(14), ""}},
      {"TAPERED, another bottom flange width",
       sections("1 TO 3 TAPERED 0.4 0.01 0.4 0.2 0.012 0.25"), 0, {tapered, atLine(14), ""}},
      {"TAPERED, another bottom flange thickness",
       sections("1 TO 3 TAPERED 0.4 0.01 0.4 0.2 0.012 0.2 0.015"), 0,
       {tapered, atLine(14), ""}},
      {"TAPERED, prismatic in every value: no warning",
       sections("1 TO 3 TAPERED 0.4 0.01 0.4 0.2 0.012 0.2 0.012"), 0, {}},
  };
  expectLogs(cases, "section_words", true);
}

TEST(SectionWords, PrismaticWordsPassedOverAreTold) {
  const std::string unknown = " is no section keyword: the section is written from the keywords read";
  const LogCase cases[] = {
      {"a keyword not known: the round bar YD is told",
       sections("1 TO 3 PRIS YD 0.3 ZZ 0.2"), 0,
       {warning("PRISMATIC word ZZ" + unknown), atLine(14), ""}},
      {"a long word, as written; two words once for the line",
       sections("1 TO 3 PRIS YD 0.3 ZD 0.2 WIDTH_OF_THE_FLANGE 0.1 Q 2"), 0,
       {warning("PRISMATIC word WIDTH_OF_THE_FLANGE Q" + unknown), atLine(14), ""}},
      {"a keyword given again, the first value read",
       sections("1 TO 3 PRIS YD 0.3 ZD 0.2 YD 0.4 YD 0.5"), 0,
       {warning("PRISMATIC YD given again: the first value is read"), atLine(14), ""}},
      {"both, in one line; the words of the pipe are British",
       sections("1 TO 3 PRIS AX 0.1 IZ 0.002 AX 0.2 ST 0.3 TH 0.01\n"
                "MEMBER PROPERTY EUROPEAN\n1 PRIS YD 0.3 ST 0.3"), 0,
       {warning("PRISMATIC AX given again: the first value is read"), atLine(14),
        warning("PRISMATIC word ST" + unknown), atLine(16), ""}},
      {"a word not known and no section: the error follows the warning",
       sections("1 TO 3 PRIS Y 0.3 Z 0.2"), 1,
       {warning("PRISMATIC word Y Z" + unknown), atLine(14), "", "  *** ERROR IN Stad_Brit_Prof ***",
        "", "   Illegal Profile Parameter(s)   "}},
  };
  expectLogs(cases, "section_words", true);
}

}  // namespace
}  // namespace kelvorn::e2e
