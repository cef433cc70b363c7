// Element records: one section per element kind, always in the same order,
// each in ascending element ID.  The reader only makes members (15), 4-node
// plates (24) and 3-node plates (25), and the zero-length check turns
// members into -15; the other kinds are written all the same, since QEX
// files from other sources use them and the section order is part of the
// format.
#include "qex/qwrelm.h"

#include <array>
#include <span>
#include <vector>

#include "qex/util.h"
#include "support/format.h"
#include "support/idindex.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

enum class Kind {
  Beam, Spring, Membrane, Quad24, Quad28, Tri, Solid8, Super,
  Buoy1, Buoy4, Vessel, Bearing, Equip4, Equip1, Equip2
};

// Column titles, each the second line of a section header ("'" alone is the
// first); several sections share one.
constexpr const char* kTitleBeam =
    R"("'" "            Elem ID     np1      np2  " " material   geom    lcoor    ecc1    ecc2")";
constexpr const char* kTitleQuad =
    R"("'" "            Elem ID     np1      np2  " "    np3      np4    mater   geom   " )"
    R"("   ec1    ec2    ec3    ec4 ")";
constexpr const char* kTitleTri =
    R"("'" "            Elem ID    np1     np2  " "   np3  mater geom " "ec1 ec2 ec3 ")";
constexpr const char* kTitleNode1 = R"("'" "            Elem ID     np1  " " material    Geo           ")";
constexpr const char* kTitleNode4 =
    R"("'" "            Elem ID     np1      np2  " "    np3      np4      mater   geom ")";

struct Section {
  int code1;
  int code2;  // a second code of the same section, else code1
  Kind kind;
  const char* keyword;
  const char* before;  // lines ahead of the section header, or nullptr
  const char* title;
};

// The sections in the order they are written.
constexpr std::array<Section, 17> kSections = {{
    {15, 15, Kind::Beam, " BEAM     ", nullptr, kTitleBeam},
    {-15, -15, Kind::Beam, "#BEAM     ", R"("'" / "'" " *** Warning ! Beams with Zero Length ****")",
     kTitleBeam},
    {18, 48, Kind::Spring, " SPRNG2GR ", nullptr,
     R"("'" "            Elem ID     np1  " " material    lcoor   ecc1  ")"},
    {9, 9, Kind::Membrane, " MEMBRANE ", nullptr, kTitleQuad},
    {24, 24, Kind::Quad24, " QUADSHEL ", nullptr, kTitleQuad},
    {28, 28, Kind::Quad28, " QUADSHEL ", nullptr, kTitleQuad},
    {25, 25, Kind::Tri, " TRISHELL ", nullptr, kTitleTri},
    {26, 26, Kind::Tri, " TRISHELL ", nullptr, kTitleTri},
    {21, 21, Kind::Solid8, " SOLID8 ", nullptr,
     R"("'" "       Elem ID     np1    np2  " "  np3    np4    np5    np6    np7    np8   mater")"},
    {70, 70, Kind::Super, " SUPERELM ", nullptr,
     R"("'" "            Elem ID     nnod       np1 .... np_nnod")"},
    {101, 101, Kind::Buoy1, " BUOYELEM ", nullptr, kTitleNode1},
    {104, 104, Kind::Buoy4, " BUOYELM4 ", nullptr, kTitleNode4},
    {120, 120, Kind::Vessel, " VESSEL   ", nullptr,
     R"("'" "            Elem ID     np1      np2  " " material   geom   ")"},
    {495, 495, Kind::Bearing, " BEAM     ",
     R"("'" / "'" / "'" "       ----  B e a r i n g    E l e m e n t s  ----")", kTitleBeam},
    {150, 150, Kind::Equip4, " Equip_4N ", nullptr, kTitleNode4},
    {151, 151, Kind::Equip1, " Equip_1N ", nullptr, kTitleNode1},
    {152, 152, Kind::Equip2, " Equip_2N ", nullptr,
     R"("'" "            Elem ID     np1      np2  " " material   geom ")"},
}};

constexpr int kZeroLength = 1;                   // the section of code -15
constexpr int kCountedOnly = kSections.size();  // codes 133, 134, 9999

// The section of a type code; kCountedOnly for the codes that are counted
// and never written, -1 for codes the writer does not know.
int sectionOf(int code) {
  for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
    if (code == kSections[static_cast<std::size_t>(s)].code1 || code == kSections[static_cast<std::size_t>(s)].code2) return s;
  }
  if (code == 133 || code == 134 || code == 9999) return kCountedOnly;
  return -1;
}

bool isSpring(int code) { return code == 18 || code == 48; }

// The arrays of one call, with the look-ups of the field values.
struct Model {
  IntView MELTYP, MELMAT, MELGEO, MELECC, MELLOC, MNPC, MPMNPC, MELEX, MNPEX;
  IntView MEXGEO, MEXMAT, MEXECC, MEXLOC, MEXTRA;

  // The external ID of internal number K; 0 (none) and below, and a number
  // the ID array does not reach, are written as they are.
  static int ext(IntView mex, int k) { return k >= 1 && k <= mex.size() ? mex(k) : k; }

  int nodeCount(int e) const { return MPMNPC(e + 1) - MPMNPC(e); }
  // Position in MNPC of node K of element E; 0 when the element has fewer
  // nodes than the record asks for.
  int nodePos(int e, int k) const {
    if (k > nodeCount(e)) return 0;
    const int p = MPMNPC(e) + k - 1;
    return p >= 1 && p <= MNPC.size() ? p : 0;
  }
  int node(int e, int k) const {
    const int p = nodePos(e, k);
    return p == 0 ? 0 : ext(MNPEX, MNPC(p));
  }
  int eccRef(int e, int k) const {
    const int p = nodePos(e, k);
    return p == 0 || p > MELECC.size() ? 0 : MELECC(p);
  }
  int ecc(int e, int k) const { return ext(MEXECC, eccRef(e, k)); }
  int material(int e) const { return ext(MEXMAT, MELMAT(e)); }
  int geometry(int e) const { return ext(MEXGEO, MELGEO(e)); }
  // Springs to ground keep a node transformation in the local-system word.
  IntView lcoorIds(int e) const { return isSpring(MELTYP(e)) ? MEXTRA : MEXLOC; }
  int lcoor(int e) const { return ext(lcoorIds(e), MELLOC(e)); }

  // True when element E has an ID or a reference too wide for the normal
  // columns.  Only internal numbers above 0 are looked up; the local-system
  // test reads the array that the element's record writes.
  bool needsWide(int e) const {
    constexpr int kMaxId = 99999999;
    constexpr int kMaxRef = 999999;
    if (MELEX(e) > kMaxId) return true;
    for (int k = 1; k <= nodeCount(e); ++k) {
      if (node(e, k) > kMaxId) return true;
      if (eccRef(e, k) > 0 && ecc(e, k) > kMaxRef) return true;
    }
    if (MELMAT(e) > 0 && material(e) > kMaxRef) return true;
    if (MELGEO(e) > 0 && geometry(e) > kMaxRef) return true;
    if (MELLOC(e) > 0 && lcoor(e) > kMaxRef) return true;
    return false;
  }
};

// A record writes its eccentricities only when one of them is set.
bool anySet(std::span<const int> refs) {
  for (int r : refs) {
    if (r != 0) return true;
  }
  return false;
}

// The beam forms, kept compiled: normal and wide columns.
struct BeamForm {
  FmtLayout normal;
  FmtLayout wide;
  const FmtLayout& of(bool w) const { return w ? wide : normal; }
};
BeamForm kBeamPlain = {FmtLayout("A 5I9"), FmtLayout("A 5I10")};
BeamForm kBeamLcoor = {FmtLayout("A 5I9 I8"), FmtLayout("A 6I10")};
BeamForm kBeamEcc = {FmtLayout("A 5I9 I8 2I8"), FmtLayout("A 8I10")};

// Beam and bearing records: the shortest of three forms that holds every
// reference that is set.
void writeBeam(int lun, const char* kw, bool wide, int id, int n1, int n2, int mat, int geo,
               int lc, int e1, int e2) {
  if (lc == 0 && e1 == 0 && e2 == 0) {
    writeFmt(lun, kBeamPlain.of(wide), {kw, id, n1, n2, mat, geo});
  } else if (lc >= 1 && e1 == 0 && e2 == 0) {
    writeFmt(lun, kBeamLcoor.of(wide), {kw, id, n1, n2, mat, geo, lc});
  } else {
    writeFmt(lun, kBeamEcc.of(wide), {kw, id, n1, n2, mat, geo, lc, e1, e2});
  }
}

void writeRecord(int lun, const Section& sec, const Model& m, int e, bool wide) {
  const char* kw = sec.keyword;
  const int id = m.MELEX(e);
  switch (sec.kind) {
    case Kind::Beam:
      writeBeam(lun, kw, wide, id, m.node(e, 1), m.node(e, 2), m.material(e), m.geometry(e),
                m.lcoor(e), m.ecc(e, 1), m.ecc(e, 2));
      break;
    case Kind::Bearing:  // no local system
      writeBeam(lun, kw, wide, id, m.node(e, 1), m.node(e, 2), m.material(e), m.geometry(e), 0,
                m.ecc(e, 1), m.ecc(e, 2));
      break;
    case Kind::Spring: {
      const int n1 = m.node(e, 1), mat = m.material(e), lc = m.lcoor(e), e1 = m.ecc(e, 1);
      if (lc == 0 && e1 == 0) {
        writeFmt(lun, wide ? "A 3I10" : "A 3I9", {kw, id, n1, mat});
      } else if (lc >= 1 && e1 == 0) {
        writeFmt(lun, wide ? "A 4I10" : "A 4I9", {kw, id, n1, mat, lc});
      } else {
        writeFmt(lun, wide ? "A 5I10" : "A 5I9", {kw, id, n1, mat, lc, e1});
      }
      break;
    }
    case Kind::Membrane:
    case Kind::Quad24:
    case Kind::Quad28: {
      // Type 28 has eight nodes and writes its corners 1, 3, 5 and 7.
      const int step = sec.kind == Kind::Quad28 ? 2 : 1;
      std::array<int, 4> n{}, ec{};
      for (int c = 0; c < 4; ++c) {
        n[static_cast<std::size_t>(c)] = m.node(e, 1 + step * c);
        ec[static_cast<std::size_t>(c)] = m.ecc(e, 1 + step * c);
      }
      const int mat = m.material(e), geo = m.geometry(e);
      const bool withEcc = anySet(ec);
      if (wide && sec.kind != Kind::Quad28) {
        if (withEcc) {
          writeFmt(lun, "A 11I10", {kw, id, n[0], n[1], n[2], n[3], mat, geo, ec[0], ec[1], ec[2], ec[3]});
        } else {
          writeFmt(lun, "A 7I10", {kw, id, n[0], n[1], n[2], n[3], mat, geo});
        }
      } else if (!withEcc) {
        writeFmt(lun, "A 7I9", {kw, id, n[0], n[1], n[2], n[3], mat, geo});
      } else {
        const char* form = sec.kind == Kind::Membrane ? "A 7I9 4I7" : "A 7I9 / 44X 4I9";
        writeFmt(lun, form, {kw, id, n[0], n[1], n[2], n[3], mat, geo, ec[0], ec[1], ec[2], ec[3]});
      }
      break;
    }
    case Kind::Tri: {
      const int n1 = m.node(e, 1), n2 = m.node(e, 2), n3 = m.node(e, 3);
      const std::array<int, 3> ec = {m.ecc(e, 1), m.ecc(e, 2), m.ecc(e, 3)};
      const int mat = m.material(e), geo = m.geometry(e);
      if (!anySet(ec)) {
        writeFmt(lun, wide ? "A 6I10" : "A 6I9", {kw, id, n1, n2, n3, mat, geo});
      } else {
        writeFmt(lun, wide ? "A 9I10" : "A 6I9 / 44X 3I9",
                 {kw, id, n1, n2, n3, mat, geo, ec[0], ec[1], ec[2]});
      }
      break;
    }
    case Kind::Solid8:
      writeFmt(lun, "A I8 8I7 I8",
               {kw, id, m.node(e, 1), m.node(e, 2), m.node(e, 3), m.node(e, 4), m.node(e, 5),
                m.node(e, 6), m.node(e, 7), m.node(e, 8), m.material(e)});
      break;
    case Kind::Buoy1:
    case Kind::Equip1:
      writeFmt(lun, "A 4I9", {kw, id, m.node(e, 1), m.material(e), m.geometry(e)});
      break;
    case Kind::Buoy4:
    case Kind::Equip4:
      writeFmt(lun, "A 7I9",
               {kw, id, m.node(e, 1), m.node(e, 2), m.node(e, 3), m.node(e, 4), m.material(e),
                m.geometry(e)});
      break;
    case Kind::Vessel:
    case Kind::Equip2:
      writeFmt(lun, "A 5I9", {kw, id, m.node(e, 1), m.node(e, 2), m.material(e), m.geometry(e)});
      break;
    case Kind::Super: {
      const int nn = m.nodeCount(e);
      writeFmt(lun, "A 2I9", {kw, id, nn});
      std::array<FmtArg, 4> line = {0, 0, 0, 0};
      for (int k = 1; k <= nn; k += 4) {
        int used = 0;
        for (int j = k; j <= nn && j < k + 4; ++j) line[static_cast<std::size_t>(used++)] = FmtArg(m.node(e, j));
        writeFmt(lun, "30X 4I9", std::span<const FmtArg>(line.data(), static_cast<std::size_t>(used)));
      }
      writeFmt(lun, R"("'" "            Mater. ID ")");
      writeFmt(lun, "10X I9", {m.material(e)});
      break;
    }
  }
}

}  // namespace

void QWRELM(int NEL, IntView MELTYP, IntView MELMAT, IntView MELGEO, IntView MELECC,
            IntView MELLOC, IntView MNPC, IntView MPMNPC, IntView MELEX, IntView MNPEX,
            IntView MEXGEO, IntView MEXMAT, IntView MEXECC, IntView MEXLOC, IntView IDLIST,
            IntView ORDER, IntView MEXTRA, int LPUQEX, int& ISTAT) {
  const Model m{MELTYP, MELMAT, MELGEO, MELECC, MELLOC, MNPC, MPMNPC, MELEX, MNPEX,
                MEXGEO, MEXMAT, MEXECC, MEXLOC, MEXTRA};

  // Every element of a known kind but the zero-length members counts; the
  // rest draw the warning before anything else of the element part.
  // The section of each element, looked up once for the passes below.
  std::array<int, kSections.size() + 1> count{};
  std::vector<signed char> sectionOfElem(static_cast<std::size_t>(NEL > 0 ? NEL : 0) + 1);
  int listed = 0;
  for (int e = 1; e <= NEL; ++e) {
    const int s = sectionOf(MELTYP(e));
    sectionOfElem[static_cast<std::size_t>(e)] = static_cast<signed char>(s);
    if (s < 0) continue;
    ++count[static_cast<std::size_t>(s)];
    if (s != kZeroLength) ++listed;
  }
  if (listed != NEL) writeFmt(LPUQEX, R"(/ "#  WARNING from QWRELM: Elements missing !" /)");

  bool wide = false;
  for (int e = 1; e <= NEL && !wide; ++e) wide = m.needsWide(e);

  // An ID is written with the data of the first element that carries it.
  IdIndex firstWithId;
  firstWithId.reserve(NEL);
  firstWithId.build(MELEX, NEL);

  for (int s = 0; s < static_cast<int>(kSections.size()); ++s) {
    const int n = count[static_cast<std::size_t>(s)];
    if (n == 0) continue;
    const Section& sec = kSections[static_cast<std::size_t>(s)];
    if (sec.before != nullptr) writeFmt(LPUQEX, sec.before);
    // The zero-length warning is the second of its header's three lines.
    if (s != kZeroLength) writeFmt(LPUQEX, R"("'")");
    writeFmt(LPUQEX, sec.title);

    if (sec.kind == Kind::Super) {  // stored order
      for (int e = 1; e <= NEL; ++e) {
        if (sectionOfElem[static_cast<std::size_t>(e)] == s) writeRecord(LPUQEX, sec, m, e, wide);
      }
      continue;
    }

    int k = 0;
    for (int e = 1; e <= NEL; ++e) {
      if (sectionOfElem[static_cast<std::size_t>(e)] == s) IDLIST(++k) = MELEX(e);
    }
    writeOrder(n, IDLIST, ORDER);
    for (k = 1; k <= n; ++k) {
      const int pos = ORDER(k);
      const int e = pos == 0 ? 0 : firstWithId.find(IDLIST(pos));
      if (e == 0) {  // an element ID 0, or one repeated within the section
        return routineError(LPUQEX, "QWRELM", ISTAT);
      }
      writeRecord(LPUQEX, sec, m, e, wide);
    }
  }
}

}  // namespace kelvorn
