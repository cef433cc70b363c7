// Material records.  The reader makes only MISOIEP materials (type 1); the
// other kinds are written all the same, since QEX files from other sources
// use them and the section order is part of the format.
#include "qex/qwrmat.h"

#include <array>
#include <cmath>
#include <string_view>

#include "qex/util.h"
#include "support/idindex.h"
#include "support/chars.h"
#include "support/convert.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// There is one kind per section of kSections, and it picks the branch of writeRecord.
enum class Kind { Elastic, Misoiep, Spring, Curve, Mref, CompS, Bearing, LoadElem, Equipment, Fric, Rao };

// TYPE is matched against MATYP, and the place in kSections is the order in which the sections are
// written.
struct Section {
  int type;
  Kind kind;
  const char* title;  // the second line of the section header
};

// The sections are written in this order, not by type code, so type 10 comes before type 1. A
// material whose type code is not listed here falls in no section.
constexpr std::array<Section, 11> kSections = {{
    {10, Kind::Elastic,
     R"("'" "            Mat  ID  MaTyp    E-mod       Poiss    " " Dummy      Density   ThermX  ")"},
    {1, Kind::Misoiep,
     R"("'" "            Mat  ID     E-mod       Poiss    " " Yield      Density     ThermX  ")"},
    {5, Kind::Spring, R"("'" "            Mat  ID          S P R I N G    C H A R.")"},
    {2, Kind::Curve, R"("'" "            Mat  ID               P           Delta ")"},
    {3, Kind::Mref, R"("'" "            Mat  ID          S P R I N G    R E F S.")"},
    {12, Kind::CompS, R"("'" "            Mat  ID  MaTyp    { Data ............ }")"},
    {18, Kind::Bearing,
     R"("'" "            Mat  ID  MaTyp  Opt     S11/S44    " "S22/S55    S33/S66")"},
    {21, Kind::LoadElem, R"("'" "            Mat  ID  MaTyp                     ")"},
    {24, Kind::Equipment, R"("'" "            Mat  ID  MaTyp       Mass ")"},
    {15, Kind::Fric,
     R"("'" "            Mat  ID  MaTyp Type     Fric    Stif " "     FricDof  ForcDof")"},
    {20, Kind::Rao, R"("'" "            Mat  ID  MaTyp      nRAO_Per  nRAO_Dir" "   RAOTyp")"},
}};

// Returns the index into kSections for the type code, or -1. The codes are distinct, so the first
// match is the only one.
int sectionOf(int type) {
  for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
    if (kSections[static_cast<std::size_t>(s)].type == type) return s;
  }
  return -1;
}

// Off-diagonal words of the spring matrix that choose the full form.
constexpr std::array<int, 14> kSpringOffDiagonal = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17};
// The spring row is a 6 x 6 matrix stored by rows. The full form is chosen when the magnitudes of
// the 14 listed words add up to at least this.
constexpr double kSpringFull = static_cast<double>(1.0E-6F);

// Writes material M's record; false when a word cannot be written (the
// error exit).
bool writeRecord(int lun, Kind kind, int id, RealView row, int MXMAPR, int NMA, IntView MEXMAT) {
  // Words past MXMAPR read as 0, so a short row writes zeros instead of reading beyond the row.
  auto M = [&](int k) { return k <= MXMAPR ? row(k) : 0.0; };
  auto nearest = [&](int k, int& v) { return nearestInt(M(k), v); };
  switch (kind) {
    case Kind::Elastic:
      writeFmt(lun, R"(" MATERIAL " I9 "  Elastic" 1P5E11.3)", {id, M(1), M(2), M(3), M(4), M(5)});
      return true;
    case Kind::Misoiep:
      writeFmt(lun, R"(" MISOIEP  " I9 1P5E12.3)", {id, M(1), M(2), M(3), M(4), M(5)});
      return true;
    case Kind::Spring: {
      double off = 0.0;
      for (int k : kSpringOffDiagonal) off += std::fabs(M(k));
      if (off >= kSpringFull) {
        writeFmt(lun, R"(" SPRIFULL " I9)", {id});
        // Six lines of six: line R holds words 6R+1..6R+6, so R = 2 gives words 13-18.
        for (int r = 0; r < 6; ++r) {
          const int b = 6 * r;
          writeFmt(lun, "8X 1P6E13.5", {M(b + 1), M(b + 2), M(b + 3), M(b + 4), M(b + 5), M(b + 6)});
        }
      } else {
        // These are the diagonal words 7i-6 for i = 1..6, three to a line.
        writeFmt(lun, R"(" SPRIDIAG " I9 1P3E15.5 / 19X 3E15.5)", {id, M(1), M(8), M(15), M(22), M(29), M(36)});
      }
      return true;
    }
    case Kind::Curve: {
      int curve = 0, points = 0;
      // A count beyond the integer range is more than any row holds.
      if (!truncInt(M(1), curve)) curve = 0;
      // An out-of-range count fails the record unless it is negative, in which case it reads as 0.
      // An in-range negative count writes no point lines.
      if (!truncInt(M(8), points)) {
        if (!(M(8) < 0.0)) return false;
        points = 0;
      }
      // Pairs start at word 9, so at most (MXMAPR - 8) / 2 fit; MXMAPR = 30 allows 11, the last at
      // words 29 and 30.
      if (points > (MXMAPR - 8) / 2) return false;
      // Curve type 4 is written as ELPLCURV and any other as HYPELAST.
      writeFmt(lun, R"(A I9)", {curve == 4 ? " ELPLCURV " : " HYPELAST ", id});
      for (int i = 1; i <= points; ++i) writeFmt(lun, "25X 1P2E15.5", {M(2 * i + 7), M(2 * i + 8)});
      return true;
    }
    case Kind::Mref: {
      std::array<int, 6> ref{};
      // Each of words 1-6 is rounded, and one that cannot be fails the record. Numbers 1..NMA are
      // internal material numbers and become their IDs; 0 and negatives stay as they are.
      for (int k = 0; k < 6; ++k) {
        if (!nearest(k + 1, ref[static_cast<std::size_t>(k)])) return false;
        // A number beyond the materials is written as it stands.
        if (ref[static_cast<std::size_t>(k)] > 0 && ref[static_cast<std::size_t>(k)] <= NMA) ref[static_cast<std::size_t>(k)] = MEXMAT(ref[static_cast<std::size_t>(k)]);
      }
      writeFmt(lun, R"(" MREF     " I9 6I9)", {id, ref[0], ref[1], ref[2], ref[3], ref[4], ref[5]});
      return true;
    }
    case Kind::CompS:
      writeFmt(lun, R"(" MATERIAL " I9 "  CompS  " 1P7E11.3)", {id, M(1), M(2), M(3), M(4), M(5), M(6), M(7)});
      return true;
    case Kind::Bearing: {
      int k = 0;
      // A word 1 that cannot be rounded also skips the record, without taking the error exit.
      if (!nearest(1, k) || k != 1) return true;  // only kind 1 is written
      writeFmt(lun, R"(" MATERIAL " I9 "  Bearing" " Lin  " 1P3E11.3 / 34X 3E11.3)",
               {id, M(2), M(3), M(4), M(5), M(6), M(7)});
      return true;
    }
    case Kind::LoadElem:
      writeFmt(lun, R"(" MATERIAL " I9 "  LoadElem ")", {id});
      return true;
    case Kind::Equipment:
      writeFmt(lun, R"(" MATERIAL " I9 "  Equipment" 1PE12.3)", {id, M(1)});
      return true;
    case Kind::Fric: {
      int k = 0, fdof = 0, cdof = 0;
      if (!nearestInt(M(1), k)) k = 0;
      if (!nearest(4, fdof) || !nearest(5, cdof)) return false;
      const char* word = k == 1 ? " Tens " : k == 2 ? " Comp " : k == 3 ? " Symm " : " ???? ";
      writeFmt(lun, R"(" MATERIAL " I9 "   Fric " A6 F8.3 1PE11.3 2I8)", {id, word, M(2), M(3), fdof, cdof});
      return true;
    }
    case Kind::Rao: {
      int per = 0, dir = 0, typ = 0;
      // All three counts must round, or the error exit is taken.
      if (!nearest(1, per) || !nearest(2, dir) || !nearest(3, typ)) return false;
      writeFmt(lun, R"(" MATERIAL " I9 "   RAO  " 3I10)", {id, per, dir, typ});
      return true;
    }
  }
  return true;
}

}  // namespace

void QWRMAT(int NMA, int MXMAPR, IntView MEXMAT, IntView MATYP, RealView TMAPA, IntView IDLIST,
            IntView ORDER, int LPUQEX, int& ISTAT) {
  // Counts are kept per section and in all; a material of an unknown type adds to neither.
  std::array<int, kSections.size()> count{};
  int listed = 0;
  for (int m = 1; m <= NMA; ++m) {
    const int s = sectionOf(MATYP(m));
    if (s < 0) continue;
    ++count[static_cast<std::size_t>(s)];
    ++listed;
  }
  // Such materials are left out of every section, and this warning is the only trace of them.
  if (listed < NMA) writeFmt(LPUQEX, R"("# WARNING from QWRMAT: Materials missing ! ")");

  // The first position of each ID in MEXMAT.
  IdIndex firstWithId;
  firstWithId.reserve(NMA);
  firstWithId.build(MEXMAT, NMA);

  // A section without any material writes no header.
  for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
    const int n = count[static_cast<std::size_t>(s)];
    if (n == 0) continue;
    const Section& sec = kSections[static_cast<std::size_t>(s)];
    writeFmt(LPUQEX, R"("'")");
    writeFmt(LPUQEX, sec.title);
    int k = 0;
    // IDLIST(1..n) receives the section's IDs in stored order, so it must hold as many words as
    // the largest section.
    for (int m = 1; m <= NMA; ++m) {
      if (MATYP(m) == sec.type) IDLIST(++k) = MEXMAT(m);
    }
    // Bearing ranks through writeOrder and the others through kthPositions. Either way ORDER(k) is
    // read as a position in IDLIST, with 0 meaning none.
    if (sec.kind == Kind::Bearing) {
      writeOrder(n, IDLIST, ORDER);
    } else {
      kthPositions(IDLIST, n, ORDER);
    }
    for (k = 1; k <= n; ++k) {
      const int pos = ORDER(k);
      if (pos == 0) return routineError(LPUQEX, "QWRMAT", ISTAT);
      const int id = IDLIST(pos);
      // find gives 0 for an ID that is not in MEXMAT.
      const int m = firstWithId.find(id);
      if (m == 0) return routineError(LPUQEX, "QWRMAT", ISTAT);
      // This is material M's row: with MXMAPR = 40 and M = 3 it covers words 81-120.
      const RealView row = TMAPA.from(static_cast<std::int64_t>(MXMAPR) * (m - 1) + 1, MXMAPR);
      // A record that cannot be written stops the whole routine, while the earlier records and
      // sections stay in the file.
      if (!writeRecord(LPUQEX, sec.kind, id, row, MXMAPR, NMA, MEXMAT)) return routineError(LPUQEX, "QWRMAT", ISTAT);
    }
  }
}

}  // namespace kelvorn
