// Geometry records: one section per geometry kind, always in the same
// order, each in ascending geometry ID.  The reader makes only pipes,
// I-profiles, boxes, general sections, angles and plate thicknesses; the
// other kinds are written all the same, since QEX files from other sources
// use them and the section order is part of the format.
#include "qex/qwrgeo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "qex/util.h"
#include "support/idindex.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

enum class Kind { Pipe, IHProfil, Box, GenBeam, PlThick, LSection, Buoy, Wing, Vessel, Tank };

// How a section finds the k-th record.  Sorted sections take the order list
// of IDSORT; PIPE and PLTHICK pass over its empty slots, GENBEAM stops
// there.  Ranked sections take the position of rank k and stop where no ID
// has that rank.
enum class Order { SortSkipEmpty, SortStrict, Rank };

struct Section {
  int code1;
  int code2;  // a second code of the same section, else code1
  Kind kind;
  Order order;
  const char* title;  // the second header line; nullptr: none at the start
};

constexpr std::array<Section, 10> kSections = {{
    {1, 1, Kind::Pipe, Order::SortSkipEmpty,
     R"x("'" "            Geom ID       Do         Thick   " "(Shear_y   Shear_z      Diam2 )")x"},
    {2, 2, Kind::IHProfil, Order::Rank,
     R"("'" "            Geom ID     H     T-web    W-top   T-top" "    W-bot   T-bot Sh_y Sh_z ")"},
    {3, 3, Kind::Box, Order::Rank,
     R"("'" "            Geom ID     H     T-sid   T-bot   T-top" "   Width   Sh_y Sh_z ")"},
    {4, 4, Kind::GenBeam, Order::SortStrict, R"("'" "            Geom ID     ")"},
    {10, 10, Kind::PlThick, Order::SortSkipEmpty, R"("'" "            Geom ID     Thick")"},
    {5, 5, Kind::LSection, Order::Rank,
     R"("'" "            Geom ID     H     T-sid   Width   T-bot" "   Isymm")"},
    {11, 11, Kind::Buoy, Order::Rank,
     R"("'" "            Geom ID     Type      Diam or Depth" "  Model ")"},
    {6, 6, Kind::Wing, Order::Rank, nullptr},
    {16, 16, Kind::Vessel, Order::Rank,
     R"("'" "            Geom ID    Type     Number   Length  Wi" "dth   Height ")"},
    {19, 20, Kind::Tank, Order::Rank, R"("'" "            Geom ID     Type      ShapeNo  ")"},
}};

// Wing profiles carry their header before every record, by kind.
constexpr const char* kTitleStraight =
    R"("'" / "'" "            Geom ID    Type     B      HoB     Thick" " AeroOffs YDisNose                       ")";
constexpr const char* kTitleShaped =
    R"("'" / "'" "            Geom ID     Type    B1     dBdL    HoB" "    Thick    Twist  AeroOffs YDisNose")";

constexpr int kCountedOnly = 17;  // counted among the known kinds, never written
constexpr int kNotWritten = static_cast<int>(kSections.size());

// The section of a type code; kNotWritten for type 17 and -1 for codes the
// writer does not know.
int sectionOf(int code) {
  for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
    if (code == kSections[static_cast<std::size_t>(s)].code1 || code == kSections[static_cast<std::size_t>(s)].code2) return s;
  }
  return code == kCountedOnly ? kNotWritten : -1;
}

// Shear factors below this (the single-precision 1.0E-6) count as none.
constexpr double kShearMin = static_cast<double>(1.0e-6f);
constexpr double kExtMin = 1.0e-8;

// The shear columns are written when a factor is set, but not for the
// plain factors 1 and 1.
bool shearFlag(double sy, double sz) {
  const bool set = sy > kShearMin || sz > kShearMin;
  return set && !(sy == 1.0 && sz == 1.0);
}

// An integer taken from a row word, halves away from zero.  A word with no
// 32-bit integer (NaN, huge) gives a value that fits no integer column, so
// its field is written as asterisks and it matches no kind.
long long rowInt(double v) {
  int n = 0;
  return nearestInt(v, n) ? n : std::numeric_limits<long long>::max();
}

// The section rows of one call.
struct Rows {
  RealView T;
  int MXGEPR;
  // Word K of the row of geometry I; 0 for a K outside the row, so that a
  // wing profile's tail start outside 1..11 reads nothing beyond its row.
  double P(int i, long long k) const {
    if (k < 1 || k > MXGEPR) return 0.0;
    const std::int64_t at = static_cast<std::int64_t>(i - 1) * MXGEPR + k;
    return at <= T.size() ? T(at) : 0.0;
  }
};

// Fixed-point field of width W with D decimals, as layout text.
std::string fix(int w, int d) {
  std::string layout = "F";
  layout += std::to_string(w);
  layout += '.';
  layout += std::to_string(d);
  return layout;
}

void writePipe(int lun, int id, const Rows& r, int i, int iGeoForm) {
  const double doo = r.P(i, 2), th = r.P(i, 3), sy = r.P(i, 4), sz = r.P(i, 5), d2 = r.P(i, 6);
  const bool fine = iGeoForm == 5 || doo < 0.01 || th < 0.01;
  // The fine form's shear and Diam2 columns end where the normal form's do.
  const char* layout = fine ? R"(" PIPE     " I9 F14.5 F12.5 F8.2 F10.2 F12.5)"
                            : R"(" PIPE     " I9 2F12.3 2F10.2 F12.3)";
  if (d2 > kExtMin) {
    writeFmt(lun, layout, {id, doo, th, sy, sz, d2});
  } else if (shearFlag(sy, sz)) {
    writeFmt(lun, layout, {id, doo, th, sy, sz});
  } else {
    writeFmt(lun, layout, {id, doo, th});
  }
}

// Decimals of I-profiles and boxes: five in the fine form, else one for
// walls given above 1 (not metres), else three.
int decimals(double p2, int iGeoForm) {
  if (iGeoForm == 5) return 5;
  return p2 > 1.0 ? 1 : 3;
}

void writeIHProfil(int lun, int id, const Rows& r, int i, int iGeoForm) {
  const int d = decimals(r.P(i, 2), iGeoForm);
  const std::string base = R"(" IHPROFIL " I9 )" + fix(9, d) + " " + fix(8, d) + " " + fix(9, d) + " " +
                           fix(8, d) + " " + fix(9, d) + " " + fix(8, d);
  const double sy = r.P(i, 7), sz = r.P(i, 8);
  if (r.P(i, 12) > kExtMin) {
    writeFmt(lun, base + R"( 2F5.1 " 0 0 0 " 3)" + fix(8, d),
             {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5), r.P(i, 6), sy, sz,
              r.P(i, 12), r.P(i, 13), r.P(i, 14)});
  } else if (shearFlag(sy, sz)) {
    writeFmt(lun, base + " 2F5.1",
             {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5), r.P(i, 6), sy, sz});
  } else {
    writeFmt(lun, base, {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5), r.P(i, 6)});
  }
}

void writeBox(int lun, int id, const Rows& r, int i, int iGeoForm) {
  const int d = decimals(r.P(i, 2), iGeoForm);
  const std::string base = R"(" BOX      " I9 )" + fix(9, d) + " 3" + fix(8, d) + " " + fix(9, d);
  const double sy = r.P(i, 6), sz = r.P(i, 7);
  if (r.P(i, 10) > kExtMin) {
    writeFmt(lun, base + R"( 2F5.1 "   0 0 " 2)" + fix(8, d),
             {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5), sy, sz, r.P(i, 10), r.P(i, 11)});
  } else if (shearFlag(sy, sz)) {
    writeFmt(lun, base + " 2F5.1", {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5), sy, sz});
  } else {
    writeFmt(lun, base, {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 5)});
  }
}

void writeGenBeam(int lun, int id, const Rows& r, int i) {
  // P5 holds nothing to write; the scale factor holds for all three lines.
  writeFmt(lun, R"(" GENBEAM  " I9 1P4E15.5 / 19X 4E15.5 / 19X E15.5)",
           {id, r.P(i, 1), r.P(i, 2), r.P(i, 3), r.P(i, 4), r.P(i, 6), r.P(i, 7), r.P(i, 8), r.P(i, 9),
            r.P(i, 10)});
}

void writePlThick(int lun, int id, const Rows& r, int i, int iGeoForm) {
  writeFmt(lun, iGeoForm == 5 ? R"(" PLTHICK  " I9 F10.5)" : R"(" PLTHICK  " I9 F10.3)", {id, r.P(i, 1)});
}

// An angle: height the first leg, width the two half-legs about the wall.
// Walls of a millimetre or less (metres) take three decimals in every field,
// the height included, so a 75 mm leg is not cut to 0.07.
void writeLSection(int lun, int id, const Rows& r, int i) {
  const double p1 = r.P(i, 1), p2 = r.P(i, 2), p7 = r.P(i, 7);
  const char* layout = p7 > 1.0 ? R"(" LSECTION " I9 F9.1 3F8.1 I6)" : R"(" LSECTION " I9 F9.3 3F8.3 I6)";
  if (p2 > p1) {
    writeFmt(lun, layout, {id, r.P(i, 5), p7, p1 + p2, r.P(i, 6), 1});
  } else {
    writeFmt(lun, layout, {id, r.P(i, 5), p7, p1 + p2, r.P(i, 6)});
  }
}

void writeBuoy(int lun, int id, const Rows& r, int i) {
  const long long kind = rowInt(r.P(i, 1));
  if (kind != 1 && kind != 4) return;
  writeFmt(lun, R"(" BUOYGEO  " I9 A F10.3 I10)",
           {id, kind == 1 ? "     Sphere   " : "     Pontoon  ", r.P(i, 2), rowInt(r.P(i, 3))});
}

void writeWing(int lun, int id, const Rows& r, int i) {
  const long long kind = rowInt(r.P(i, 2));
  if (kind == 1) {
    writeFmt(lun, kTitleStraight);
    writeFmt(lun, R"(" WINGPROF " I9 " Straight " 5F8.3)",
             {id, r.P(i, 3), r.P(i, 4), r.P(i, 5), r.P(i, 6), r.P(i, 7)});
  } else if (kind == 2) {
    writeFmt(lun, kTitleShaped);
    writeFmt(lun, R"(" WINGPROF " I9 " Shaped   " 7F8.3)",
             {id, r.P(i, 3), r.P(i, 4), r.P(i, 5), r.P(i, 6), r.P(i, 7), r.P(i, 8), r.P(i, 9)});
  }
  // The tail line follows every wing profile, of whatever kind; word NP+4
  // is not written.
  // Any start beyond the row reads zeros; the bound keeps NP+9 in range.
  const long long np = std::clamp(rowInt(r.P(i, 1)), -16LL, 1LL << 20);
  writeFmt(lun, "9X 1P9E10.3",
           {r.P(i, np), r.P(i, np + 1), r.P(i, np + 2), r.P(i, np + 3), r.P(i, np + 5), r.P(i, np + 6),
            r.P(i, np + 7), r.P(i, np + 8), r.P(i, np + 9)});
}

void writeVessel(int lun, int id, const Rows& r, int i) {
  writeFmt(lun, R"(" GEOMETRY " I9 "    Vessel" I8 3X 3F8.3)",
           {id, rowInt(r.P(i, 1)), r.P(i, 2), r.P(i, 3), r.P(i, 4)});
}

void writeTank(int lun, int id, const Rows& r, int i, int type) {
  const char* layout = type == 19 ? R"(" GEOMETRY " I9 "    TankHoriz" I8 3F10.1)"
                                  : R"(" GEOMETRY " I9 "    TankVert " I8 3F10.1)";
  const double p2 = r.P(i, 2), p3 = r.P(i, 3), p4 = r.P(i, 4);
  if (p2 + p3 + p4 > 1.0e-6) {
    writeFmt(lun, layout, {id, rowInt(r.P(i, 1)), p2, p3, p4});
  } else {
    writeFmt(lun, layout, {id, rowInt(r.P(i, 1))});
  }
}

void writeRecord(int lun, Kind kind, int id, const Rows& r, int i, int type, int iGeoForm) {
  switch (kind) {
    case Kind::Pipe: return writePipe(lun, id, r, i, iGeoForm);
    case Kind::IHProfil: return writeIHProfil(lun, id, r, i, iGeoForm);
    case Kind::Box: return writeBox(lun, id, r, i, iGeoForm);
    case Kind::GenBeam: return writeGenBeam(lun, id, r, i);
    case Kind::PlThick: return writePlThick(lun, id, r, i, iGeoForm);
    case Kind::LSection: return writeLSection(lun, id, r, i);
    case Kind::Buoy: return writeBuoy(lun, id, r, i);
    case Kind::Wing: return writeWing(lun, id, r, i);
    case Kind::Vessel: return writeVessel(lun, id, r, i);
    case Kind::Tank: return writeTank(lun, id, r, i, type);
  }
}

}  // namespace

void QWRGEO(int NGE, int MXGEPR, IntView MEXGEO, IntView MGETYP, RealView TCRGEO,
            IntView IDLIST, IntView ORDER, int LPUQEX, int& ISTAT) {
  // Taken before the ID list is used for the IDs.
  const int iGeoForm = IDLIST.size() >= 1 ? IDLIST(1) : 0;
  const Rows rows{TCRGEO, MXGEPR};

  std::array<int, kSections.size() + 1> count{};
  int known = 0;
  for (int i = 1; i <= NGE; ++i) {
    const int s = sectionOf(MGETYP(i));
    if (s < 0) continue;
    ++count[static_cast<std::size_t>(s)];
    ++known;
  }
  if (known != NGE) writeFmt(LPUQEX, R"("# WARNING from QWRGEO: Geometries missing ! ")");

  // A record takes the row of the first geometry that carries its ID.
  IdIndex firstWithId;
  firstWithId.reserve(NGE);
  firstWithId.build(MEXGEO, NGE);

  for (std::size_t s = 0; s < kSections.size(); ++s) {
    const int n = count[s];
    if (n == 0) continue;
    const Section& sec = kSections[s];
    if (sec.title != nullptr) {
      writeFmt(LPUQEX, R"("'")");
      writeFmt(LPUQEX, sec.title);
    }

    int k = 0;
    for (int i = 1; i <= NGE; ++i) {
      if (sectionOf(MGETYP(i)) == static_cast<int>(s)) IDLIST(++k) = MEXGEO(i);
    }
    if (sec.order == Order::Rank) {
      kthPositions(IDLIST, n, ORDER);  // every rank from one sort
    } else {
      writeOrder(n, IDLIST, ORDER);
    }

    for (k = 1; k <= n; ++k) {
      const int pos = ORDER(k);
      if (pos == 0) {
        if (sec.order == Order::SortSkipEmpty) continue;
        return routineError(LPUQEX, "QWRGEO", ISTAT);
      }
      const int id = IDLIST(pos);
      const int i = firstWithId.find(id);
      if (i == 0) return routineError(LPUQEX, "QWRGEO", ISTAT);
      writeRecord(LPUQEX, sec.kind, id, rows, i, MGETYP(i), iGeoForm);
    }
  }
}

void qwrbladelm(int NEL, IntView MELEX, IntView MELTYP, IntView MELGEO, int NGE, int MXGEPR,
                IntView MGETYP, RealView TCRGEO, int LPUQEX) {
  const Rows rows{TCRGEO, MXGEPR};
  bool first = true;
  for (int e = 1; e <= NEL; ++e) {
    if (MELTYP(e) != 15) continue;
    const int g = MELGEO(e);
    if (g < 1 || g > NGE || MGETYP(g) != 6) continue;  // no wing profile: no blade element
    if (first) {
      writeFmt(LPUQEX, R"("'" / "'" "            Elem ID iBlade Radius   " )"
                       R"("R_Elem   XiMean   Twist   PA_to_AC  StruOffZ")");
      first = false;
    }
    writeFmt(LPUQEX, R"(" BLADELEM " I9 I6 6F9.3)",
             {MELEX(e), rowInt(rows.P(g, 13)), rows.P(g, 10), rows.P(g, 11), rows.P(g, 12), rows.P(g, 14),
              rows.P(g, 15), rows.P(g, 16)});
  }
}

}  // namespace kelvorn
