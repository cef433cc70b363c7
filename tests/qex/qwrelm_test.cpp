// Element records: the record forms of every kind, the wide form, the
// warnings and the write order with its error exit.
#include "qex/qwrelm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.h"
#include "tests/support/unit_capture.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// One element: type code, ID, internal node numbers, internal material,
// geometry and local-system numbers, and an internal eccentricity number per
// node (missing entries 0).
struct Elm {
  // The type code picks the record kind; a negated code such as -15 is used below for a
  // zero-length member.
  int type;
  int id;
  std::vector<int> nodes;
  // Internal numbers default to 1, so with the default Tables the material prints as 1 and the
  // geometry as 2.
  int mat = 1;
  int geo = 1;
  // A local system of 0 means none is set; eccentricities missing from this list are filled in as
  // 0 per node.
  int loc = 0;
  std::vector<int> ecc = {};
};

// External-ID tables: entry i is the ID of internal number i.
struct Tables {
  // Default ID tables: node n keeps ID n, and geometry 1 maps to 2. Eccentricity 1 maps to 4 and
  // transformation 1 maps to 5, which is why 2, 4 and 5 show up in the expected records.
  std::vector<int> nodes = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> mats = {1};
  std::vector<int> geos = {2};
  std::vector<int> locs = {1};
  std::vector<int> eccs = {4};
  std::vector<int> tras = {5};
};

// The view wraps the vector's buffer without copying, so the vector must outlive it and must not
// grow while it is in use.
IntView view(std::vector<int>& v) { return IntView(v.data(), static_cast<std::int64_t>(v.size())); }

// The raw captured text of unit 23, that text split at CRLF, and the status QWRELM returned.
struct Written {
  std::vector<std::string> lines;
  std::string raw;
  int status = 0;
};

Written writeElements(const std::vector<Elm>& elms, Tables t = {}) {
  // mp starts at 1, and each element appends one past its last npc entry. Two beams give mp = {1,
  // 3, 5}, so element k's nodes sit at mp[k] up to mp[k+1]-1; ecc runs in step with npc.
  std::vector<int> typ, mat, geo, loc, ex, mp{1}, npc, ecc;
  for (const Elm& e : elms) {
    typ.push_back(e.type);
    ex.push_back(e.id);
    mat.push_back(e.mat);
    geo.push_back(e.geo);
    loc.push_back(e.loc);
    for (std::size_t k = 0; k < e.nodes.size(); ++k) {
      npc.push_back(e.nodes[k]);
      ecc.push_back(k < e.ecc.size() ? e.ecc[k] : 0);
    }
    mp.push_back(static_cast<int>(npc.size()) + 1);
  }
  // A trailing 0 type code follows the last real element.
  typ.push_back(0);
  const int nel = static_cast<int>(elms.size());
  // Scratch of 2n+1 ints is handed over as two sub-views of nel entries, starting at offsets 1 and
  // nel+1.
  std::vector<int> scratch(2 * elms.size() + 1);

  // Units are reset before unit 23 is captured, so each call starts from fresh unit state.
  plat::resetUnits();
  UnitCapture capture(23);
  Written w;
  IntView s = view(scratch);
  QWRELM(nel, view(typ), view(mat), view(geo), view(ecc), view(loc), view(npc), view(mp), view(ex),
         view(t.nodes), view(t.geos), view(t.mats), view(t.eccs), view(t.locs), s.from(1, nel),
         s.from(nel + 1, nel), view(t.tras), 23, w.status);
  w.raw = capture.text();
  std::size_t at = 0;
  // Only CRLF-terminated text becomes a line; any tail without CRLF stays in raw but not in lines.
  while (at < w.raw.size()) {
    const std::size_t end = w.raw.find("\r\n", at);
    if (end == std::string::npos) break;
    w.lines.push_back(w.raw.substr(at, end - at));
    at = end + 2;
  }
  return w;
}

const std::string kBeamTitle =
    "'            Elem ID     np1      np2   material   geom    lcoor    ecc1    ecc2";
const std::string kQuadTitle =
    "'            Elem ID     np1      np2      np3      np4    mater   geom      ec1    ec2    ec3    ec4 ";
const std::string kTriTitle = "'            Elem ID    np1     np2     np3  mater geom ec1 ec2 ec3 ";

// A member from node 1 to node 2, material 1, geometry and references as
// the case gives them: the shortest form that holds every set reference,
// and the wide form when an ID needs it.
TEST(QWRELM, BeamRecordForms) {
  // One beam variant: the geometry ID decides narrow or wide columns, while loc and ecc decide how
  // many trailing fields are written.
  struct Case {
    const char* what;
    int geoId;
    int loc;                 // internal local system (its ID is 1)
    std::vector<int> ecc;    // internal eccentricities at the two nodes
    std::vector<int> eccIds;
    std::string line;
  };
  // A geometry ID of 1000000 needs seven digits and switches to ten-column fields, while 999999
  // stays narrow. A set eccentricity at node 2 forces the zero local-system and node-1 fields to
  // be written before it.
  const std::vector<Case> cases = {
      {"plain", 3, 0, {}, {7},
       " BEAM           101        1        2        1        3"},
      {"local system", 3, 1, {}, {7},
       " BEAM           101        1        2        1        3       1"},
      {"eccentricity at node 2", 3, 0, {0, 1}, {7},
       " BEAM           101        1        2        1        3       0       0       7"},
      {"wide plain", 1000000, 0, {}, {7},
       " BEAM            101         1         2         1   1000000"},
      {"wide local system", 1000000, 1, {}, {7},
       " BEAM            101         1         2         1   1000000         1"},
      {"wide eccentricity", 1000000, 0, {0, 1}, {7},
       " BEAM            101         1         2         1   1000000         0         0         7"},
      {"geometry 999999 is not wide", 999999, 0, {}, {7},
       " BEAM           101        1        2        1   999999"},
      // References -1 and 1 add up to 0 but are set: all eight fields.
      {"negative local system", 3, -1, {1, 0}, {1},
       " BEAM           101        1        2        1        3      -1       1       0"},
  };
  // Every case gets fresh tables holding its own geometry and eccentricity IDs, and writes one
  // type-15 element, ID 101, from node 1 to node 2.
  for (const Case& c : cases) {
    Tables t;
    t.geos = {c.geoId};
    t.eccs = c.eccIds;
    const Written w = writeElements({{15, 101, {1, 2}, 1, 1, c.loc, c.ecc}}, t);
    // Exactly three lines are expected: the quote line, the beam title and the single record.
    ASSERT_EQ(w.lines.size(), 3u) << c.what;
    EXPECT_EQ(w.lines[0], "'") << c.what;
    EXPECT_EQ(w.lines[1], kBeamTitle) << c.what;
    EXPECT_EQ(w.lines[2], c.line) << c.what;
    EXPECT_EQ(w.status, 0) << c.what;
  }
}

// One element of each kind alone in its model: its section header and its
// record, with and without eccentricities, normal and wide.
TEST(QWRELM, RecordFormsOfEveryKind) {
  struct Case {
    const char* what;
    std::vector<Elm> elms;
    std::vector<std::string> lines;
    Tables t = {};
  };
  // Table variants for the wide cases. wideTra widens the spring through its transformation ID,
  // while wideLocOnly widens only the local-system table, which the spring record does not print.
  Tables wideGeo;
  wideGeo.geos = {1000000};
  Tables wideTra;
  wideTra.tras = {1000000};
  wideTra.locs = {1};
  Tables wideLocOnly;  // the spring record writes MEXTRA, which is narrow
  wideLocOnly.locs = {1000000};
  const std::vector<Case> cases = {
      {"MEMBRANE",
       {{9, 60, {1, 2, 3, 4}}, {9, 61, {1, 2, 3, 4}, 1, 1, 0, {0, 1}}},
       {"'", kQuadTitle,
        " MEMBRANE        60        1        2        3        4        1        2",
        " MEMBRANE        61        1        2        3        4        1        2      0      4      0      0"}},
      {"QUADSHEL 24",
       {{24, 30, {1, 2, 3, 4}}, {24, 31, {1, 2, 3, 4}, 1, 1, 0, {0, 0, 1}}},
       {"'", kQuadTitle,
        " QUADSHEL        30        1        2        3        4        1        2",
        " QUADSHEL        31        1        2        3        4        1        2",
        "                                                    0        0        4        0"}},
      {"QUADSHEL 28 takes corners 1 3 5 7",
       {{28, 70, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 1, 0, {1}}},
       {"'", kQuadTitle,
        " QUADSHEL        70        1        3        5        7        1        2",
        "                                                    4        0        0        0"}},
      {"TRISHELL 25 and 26",
       {{26, 41, {1, 2, 3}, 1, 1, 0, {0, 0, 1}}, {25, 40, {1, 2, 3}}},
       {"'", kTriTitle, " TRISHELL        40        1        2        3        1        2",
        "'", kTriTitle, " TRISHELL        41        1        2        3        1        2",
        "                                                    0        0        4"}},
      {"SOLID8",
       {{21, 80, {1, 2, 3, 4, 5, 6, 7, 8}}},
       {"'", "'       Elem ID     np1    np2    np3    np4    np5    np6    np7    np8   mater",
        " SOLID8       80      1      2      3      4      5      6      7      8       1"}},
      {"BUOYELEM",
       {{101, 90, {1}}},
       {"'", "'            Elem ID     np1   material    Geo           ",
        " BUOYELEM        90        1        1        2"}},
      {"BUOYELM4",
       {{104, 91, {1, 2, 3, 4}}},
       {"'", "'            Elem ID     np1      np2      np3      np4      mater   geom ",
        " BUOYELM4        91        1        2        3        4        1        2"}},
      {"VESSEL",
       {{120, 92, {1, 2}}},
       {"'", "'            Elem ID     np1      np2   material   geom   ",
        " VESSEL          92        1        2        1        2"}},
      {"bearings: banner, beam records, never a local system",
       {{495, 93, {1, 2}, 1, 1, 1}, {495, 94, {1, 2}, 1, 1, 1, {0, 1}}},
       {"'", "'", "'       ----  B e a r i n g    E l e m e n t s  ----", "'", kBeamTitle,
        " BEAM            93        1        2        1        2",
        " BEAM            94        1        2        1        2       0       0       4"}},
      {"Equip_4N Equip_1N Equip_2N",
       {{152, 97, {1, 2}}, {151, 96, {1}}, {150, 95, {1, 2, 3, 4}}},
       {"'", "'            Elem ID     np1      np2      np3      np4      mater   geom ",
        " Equip_4N        95        1        2        3        4        1        2",
        "'", "'            Elem ID     np1   material    Geo           ",
        " Equip_1N        96        1        1        2",
        "'", "'            Elem ID     np1      np2   material   geom ",
        " Equip_2N        97        1        2        1        2"}},
      {"SPRNG2GR 18 and 48: three, four and five fields",
       {{18, 10, {1}}, {48, 11, {1}, 1, 1, 1}, {18, 12, {1}, 1, 1, 0, {1}}},
       {"'", "'            Elem ID     np1   material    lcoor   ecc1  ",
        " SPRNG2GR        10        1        1", " SPRNG2GR        11        1        1        5",
        " SPRNG2GR        12        1        1        0        4"}},
      {"SPRNG2GR wide from its node transformation",
       {{18, 13, {1}, 1, 1, 1}},
       {"'", "'            Elem ID     np1   material    lcoor   ecc1  ",
        " SPRNG2GR         13         1         1   1000000"},
       wideTra},
      {"SPRNG2GR not wide from a wide local system",
       {{18, 13, {1}, 1, 1, 1}},
       {"'", "'            Elem ID     np1   material    lcoor   ecc1  ",
        " SPRNG2GR        13        1        1        5"},
       wideLocOnly},
      {"wide shells on one line",
       {{24, 30, {1, 2, 3, 4}}, {24, 31, {1, 2, 3, 4}, 1, 1, 0, {0, 0, 1}}, {25, 40, {1, 2, 3}},
        {25, 41, {1, 2, 3}, 1, 1, 0, {0, 0, 1}}},
       {"'", kQuadTitle,
        " QUADSHEL         30         1         2         3         4         1   1000000",
        " QUADSHEL         31         1         2         3         4         1   1000000         0         0         4         0",
        "'", kTriTitle, " TRISHELL         40         1         2         3         1   1000000",
        " TRISHELL         41         1         2         3         1   1000000         0         0         4"},
       wideGeo},
      {"SUPERELM: nodes four to a line",
       {{70, 50, {1, 2, 3, 4, 5, 6}}},
       {"'", "'            Elem ID     nnod       np1 .... np_nnod", " SUPERELM        50        6",
        "                                      1        2        3        4",
        "                                      5        6", "'            Mater. ID ",
        "                  1"}},
  };
  // Every case expects status 0 along with its exact line list, separators and titles included.
  for (const Case& c : cases) {
    const Written w = writeElements(c.elms, c.t);
    EXPECT_EQ(w.lines, c.lines) << c.what;
    EXPECT_EQ(w.status, 0) << c.what;
  }
}

// A node ID of nine digits anywhere switches every kind with a wide form to
// ten columns; SOLID8 keeps its columns.
TEST(QWRELM, NineDigitNodeSwitchesAllWideForms) {
  Tables t;
  // Internal node 8 gets the nine-digit ID 100000000; only the SOLID8 element uses it, yet the
  // beam and shells also go wide.
  t.nodes = {1, 2, 3, 4, 5, 6, 7, 100000000};
  const Written w = writeElements(
      {{15, 1, {1, 2}}, {24, 2, {1, 2, 3, 4}}, {25, 3, {1, 2, 3}}, {21, 4, {1, 2, 3, 4, 5, 6, 7, 8}}},
      t);
  // SOLID8 keeps seven-column node fields, so the nine-digit ID overflows to asterisks.
  const std::vector<std::string> records = {
      " BEAM              1         1         2         1         2",
      " QUADSHEL          2         1         2         3         4         1         2",
      " TRISHELL          3         1         2         3         1         2",
      " SOLID8        4      1      2      3      4      5      6      7*******       1"};
  std::vector<std::string> got;
  for (const std::string& l : w.lines) {
    // Quote-led header and title lines are skipped, so only the records are compared.
    if (l[0] != '\'') got.push_back(l);
  }
  EXPECT_EQ(got, records);
}

TEST(QWRELM, WriteOrderPositiveThenNegative) {
  std::vector<Elm> elms;
  // Five beams with IDs 20, 5, 12, -3 and -8 are given in mixed order.
  for (int id : {20, 5, 12, -3, -8}) elms.push_back({15, id, {1, 2}});
  const Written w = writeElements(elms);
  ASSERT_EQ(w.lines.size(), 7u);
  std::vector<std::string> ids;
  // Columns 10-18 of each record hold the element ID. Positives come first in ascending order (5,
  // 12, 20), then the negatives, -3 before -8.
  for (std::size_t k = 2; k < w.lines.size(); ++k) ids.push_back(w.lines[k].substr(10, 9));
  EXPECT_EQ(ids, (std::vector<std::string>{"        5", "       12", "       20", "       -3",
                                            "       -8"}));
  // The first bytes show the quote line ends in CRLF.
  EXPECT_EQ(w.raw.substr(0, 3), "'\r\n");
}

// The records up to the empty slot stay; the error line follows them.
TEST(QWRELM, RepeatedIdTakesTheErrorExit) {
  // IDs 9, 7, 3, 7 sort to 3, 7, 7, 9. Record 3 and the first 7 (nodes 2 and 3) are written, and
  // then the repeat leaves an empty place, which leads to the error exit.
  const Written w =
      writeElements({{15, 9, {1, 2}}, {15, 7, {2, 3}}, {15, 3, {3, 4}}, {15, 7, {4, 5}}});
  const std::vector<std::string> lines = {
      "'", kBeamTitle, " BEAM             3        3        4        1        2",
      " BEAM             7        2        3        1        2", "", "  *** ERROR IN QWRELM ***"};
  EXPECT_EQ(w.lines, lines);
  EXPECT_EQ(w.status, -1);
}

TEST(QWRELM, ElementIdZeroTakesTheErrorExit) {
  // The title is written before ID 0 triggers the error exit, so no record line appears.
  const Written w = writeElements({{25, 0, {1, 2, 3}}});
  EXPECT_EQ(w.lines, (std::vector<std::string>{"'", kTriTitle, "", "  *** ERROR IN QWRELM ***"}));
  EXPECT_EQ(w.status, -1);
}

TEST(QWRELM, ZeroLengthMembersAndUnknownKindsDrawTheWarning) {
  const std::vector<std::string> warning = {"", "#  WARNING from QWRELM: Elements missing !", ""};
  {
    // The element typed -15 has both ends at node 3. The warning block comes first, then the
    // normal beams, then a zero-length section whose record is commented out with a leading hash.
    const Written w = writeElements({{15, 1, {1, 2}}, {-15, 2, {3, 3}}, {15, 3, {2, 4}}});
    std::vector<std::string> lines = warning;
    for (const std::string& l :
         {std::string("'"), kBeamTitle,
          std::string(" BEAM             1        1        2        1        2"),
          std::string(" BEAM             3        2        4        1        2"), std::string("'"),
          std::string("' *** Warning ! Beams with Zero Length ****"), kBeamTitle,
          std::string("#BEAM             2        3        3        1        2")}) {
      lines.push_back(l);
    }
    EXPECT_EQ(w.lines, lines);
  }
  {
    // Type 7 has no record form: only the warning is written and status stays 0.
    const Written w = writeElements({{7, 1, {1, 2}}});
    EXPECT_EQ(w.lines, warning);
    EXPECT_EQ(w.status, 0);
  }
  {  // counted and never written: no warning, no section
    // Types 133, 134 and 9999 leave the output empty: no warning and no section.
    const Written w = writeElements({{133, 1, {1}}, {134, 2, {1}}, {9999, 3, {1}}});
    EXPECT_TRUE(w.lines.empty());
  }
}

TEST(QWRELM, NoElementsWritesNothing) {
  // With no elements, nothing at all reaches unit 23, not even the quote line.
  const Written w = writeElements({});
  EXPECT_TRUE(w.raw.empty());
  EXPECT_EQ(w.status, 0);
}

}  // namespace
}  // namespace kelvorn
