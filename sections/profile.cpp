// Profile forms by standard (sections/profile.h).  The four routines share
// one decoder; a Standard tells them apart.
#include "sections/profile.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "sections/geolist.h"
#include "sections/tables.h"
#include "sections/userprof.h"
#include "support/text.h"
#include "support/format.h"

namespace kelvorn {
namespace {

// Missing keyword value, as the STAAD scanner gives it; anything below the
// limit counts as absent.
constexpr double kMissing = static_cast<double>(-9.99E30F);
// Values are tested against this limit, not against kMissing: anything below it counts as absent,
// while an ordinary negative such as -1 does not.
constexpr double kMissingBelow = -9.99E10;
bool absent(double v) { return v < kMissingBelow; }

// A round bar is stored as a pipe with this fraction of its diameter as the
// inner diameter; a rectangular bar as a box with walls of this fraction.
constexpr double kBarBore = 0.01;
// Rounded through float: the single-precision value nearest 0.45, not the double 0.45.
constexpr double kBarWall = static_cast<double>(0.45F);

enum class Table { British, European, American, None };
enum class DefinitionMsg { Listing, Plain, WithForm };

// The four routines differ only in these: header name, section table, ID scale, PRISMATIC ST/TH,
// form of the illegal-definition message, and whether a bad material names the section.
struct Standard {
  std::string_view routine;
  Table table;
  // European bases become ten times larger: 92000 gives 920000.
  int idScale;           // 1, or 10 for the European IDs
  bool pipeByOuterWall;  // PRISMATIC ST .. TH .. (EN ..)
  DefinitionMsg definition;
  bool materialNamesSection;
};

constexpr Standard kBritish{"Stad_Brit_Prof", Table::British, 1, true, DefinitionMsg::Listing, false};
constexpr Standard kEuropean{"Stad_Euro_Prof", Table::European, 10, false, DefinitionMsg::Plain,
                             false};
constexpr Standard kAmerican{"Stad_US_Prof", Table::American, 1, false, DefinitionMsg::WithForm,
                             true};
constexpr Standard kDefault{"Stad_Def_Prof", Table::None, 1, false, DefinitionMsg::Plain, false};

std::string_view word(TextArray WORDS, int i) {
  std::span<char> w = WORDS(i);
  return {w.data(), w.size()};
}


bool isText(IntView ITYPES, int i) { return ITYPES(i) == kProfItemText; }

// The number after the first word among items FROM..N that begins with KEY,
// or the missing value.
double keyVal(std::string_view KEY, int FROM, int N, IntView ITYPES, RealView RVALS,
              TextArray WORDS) {
  // Only text items can be keys; the scan stops at the first match, so a later repeat of the key
  // is never read.
  for (int i = FROM; i <= N; ++i) {
    if (!isText(ITYPES, i) || !begins(word(WORDS, i), KEY)) continue;
    // A key at the end or before another word has no value and gives the missing value.
    if (i == N || isText(ITYPES, i + 1)) return kMissing;
    return RVALS(i + 1);
  }
  return kMissing;
}

// One decoding of a form; false after the message block has been written.
class Decoder {
 public:
  Decoder(const Standard& s, int npar, IntView itypes, RealView rvals, TextArray words, int& id,
          int& itype, RealView row, ProfUnits units, int lpu)
      : S(s), NPAR(npar), ITYPES(itypes), RVALS(rvals), WORDS(words), ID(id), ITYPE(itype),
        ROW(row), f(profLengthFactor(units)), LPU(lpu) {}

  bool run() {
    // TAPERED is tested before item 2 is required to be text, because its item 2 is a number; TAB
    // and PR then need a word in item 2.
    if (NPAR < 1 || !isText(ITYPES, 1)) return illegalDefinition();
    const std::string_view form = word(WORDS, 1);
    if (begins(form, "TAPE")) return tapered();
    if (NPAR < 2 || !isText(ITYPES, 2)) return illegalDefinition();
    if (begins(form, "TAB")) return table();
    if (begins(form, "PR")) return prismatic();
    return illegalDefinition();
  }

 private:
  const Standard& S;
  const int NPAR;
  const IntView ITYPES;
  const RealView RVALS;
  const TextArray WORDS;
  int& ID;
  int& ITYPE;
  const RealView ROW;
  const double f;
  const int LPU;

  // Negative, so Stad_GeoFind treats it as parametric and stores base plus the entry number.
  int base(int british) const { return -british * S.idScale; }

  void header() const { writeFmt(LPU, R"(/ 2X "*** ERROR IN " A " ***")", {S.routine}); }

  bool illegalParameters() const {
    header();
    writeFmt(LPU, R"(/ "   Illegal Profile Parameter(s)   ")");
    return false;
  }

  bool illegalDefinition() const {
    header();
    // The American routine names the form word; the British one follows the bare line with a
    // listing of every item; the others stop after the bare line.
    if (S.definition == DefinitionMsg::WithForm && NPAR >= 1) {
      writeFmt(LPU, R"(/ "   Illegal Profile Definition   : " A)",
               {FixedText<64>(word(WORDS, 1)).view()});
      return false;
    }
    writeFmt(LPU, R"(/ "   Illegal Profile Definition   : ")");
    if (S.definition != DefinitionMsg::Listing) return false;
    writeFmt(LPU, R"(/ / " Error in " A)", {S.routine});
    writeFmt(LPU, R"(" npar     :" I6)", {NPAR});
    std::vector<FmtArg> types, reals;
    for (int i = 1; i <= NPAR; ++i) {
      types.emplace_back(static_cast<int>(ITYPES(i)));
      reals.emplace_back(RVALS(i));
    }
    // At least 1, so NPAR = 0 still gives a repeat count above 0; NPAR = 3 gives 3I6.
    const std::string n = std::to_string(NPAR > 0 ? NPAR : 1);
    writeFmt(LPU, R"(" mpar     :" )" + n + "I6", types);
    writeFmt(LPU, R"(" Par     :" )" + n + "E12.3", reals);
    writeFmt(LPU, R"(" ChPar    :")");
    for (int i = 1; i <= NPAR; ++i) writeFmt(LPU, R"(I3 " :" A)", {i, word(WORDS, i)});
    return false;
  }

  // TAPERED: items 2, 3, 5 and 6 must be numbers.
  bool tapered() {
    // Item 4 is neither checked nor read. With MM units (f = 0.001) and items 2, 3, 5, 6 = 300,
    // 10, 150, 15, ROW(1..6) = 0.3, 0.01, 0.15, 0.015, 0.15, 0.015.
    if (NPAR < 6) return illegalDefinition();
    for (int i : {2, 3, 5, 6})
      if (isText(ITYPES, i)) return illegalDefinition();
    const double f1 = RVALS(2), f2 = RVALS(3), f4 = RVALS(5), f5 = RVALS(6);
    ROW(1) = f1 * f;
    ROW(2) = f2 * f;
    ROW(3) = f4 * f;
    ROW(4) = f5 * f;
    ROW(5) = f4 * f;
    ROW(6) = f5 * f;
    ROW(7) = 0.0;
    ITYPE = kGeoIProfile;
    ID = base(kGeoBaseIProfile);
    return true;
  }

  bool table() {
    // Exactly three items with a word in item 3 is the table form; the default standard, having no
    // table, rejects it.
    if (NPAR == 3 && isText(ITYPES, 3)) {
      if (S.table == Table::None) return illegalDefinition();
      const std::string_view name = word(WORDS, 3);
      if (!begins(word(WORDS, 2), "ST")) {
        header();
        writeFmt(LPU, R"(/ "   Illegal Profile Material     : " A2)", {word(WORDS, 2)});
        if (S.materialNamesSection)
          writeFmt(LPU, R"(/ "   Given for section            : " A)", {FixedText<64>(name).view()});
        return false;
      }
      if (S.table == Table::British) Stad_Brit_Tab(name, ITYPE, ID, ROW);
      if (S.table == Table::European) Stad_Euro_Tab(name, ITYPE, ID, ROW);
      if (S.table == Table::American) Stad_US_Tab(name, ITYPE, ID, ROW);
      // A nonzero ITYPE after the lookup is taken as a found section.
      if (ITYPE != 0) return true;
      header();
      writeFmt(LPU, R"(/ "   Unknown Profile :  " A)", {FixedText<64>(name).view()});
      return false;
    }
    // Values are read from item 4 on, so the shape word is never a key.
    if (NPAR > 3 && isText(ITYPES, 3)) {
      auto key = [&](std::string_view k) { return keyVal(k, 4, NPAR, ITYPES, RVALS, WORDS); };
      const std::string_view shape = word(WORDS, 3);
      if (begins(shape, "TUB")) {
        const double TH = key("TH");
        double WT = key("WT"), DT = key("DT");
        // Missing counts as negative, so one wall value stands in for the other: WT missing and DT
        // = 8 gives both 8. TH missing, or both wall values missing, is an error.
        if (WT < 0.0 && DT > 0.0) WT = DT;
        if (DT < 0.0 && WT > 0.0) DT = WT;
        if (absent(TH) || absent(WT) || absent(DT)) return illegalParameters();
        ROW(1) = DT * f;
        ROW(2) = TH * f;
        ROW(3) = TH * f;
        ROW(4) = TH * f;
        ROW(5) = WT * f;
        ROW(6) = 0.0;
        ROW(7) = 0.0;
        ITYPE = kGeoBox;
        ID = base(kGeoBaseBox);
        return true;
      }
      if (begins(shape, "PIP")) {
        const double OD = key("OD"), DI = key("ID");
        // A bore as wide as the pipe leaves no wall.
        if (absent(OD) || absent(DI) || DI >= OD) return illegalParameters();
        // Wall from the diameters: OD = 300, ID = 280 gives t = 10; ROW(1..3) holds inner
        // diameter, outer diameter and wall.
        const double t = (OD - DI) / 2.0;
        ROW(1) = DI * f;
        ROW(2) = OD * f;
        ROW(3) = t * f;
        ITYPE = kGeoPipe;
        ID = base(kGeoBasePipe);
        return true;
      }
    }
    return illegalDefinition();
  }

  bool prismatic() {
    auto key = [&](std::string_view k) { return keyVal(k, 2, NPAR, ITYPES, RVALS, WORDS); };
    // An absent property is none (0), not the missing value scaled.
    auto orZero = [&](std::string_view k) {
      const double v = key(k);
      return absent(v) ? 0.0 : v;
    };
    const double AX = key("AX"), YD = key("YD"), ZD = key("ZD"), YB = key("YB"), ZB = key("ZB");
    const double f2 = f * f, f3 = f * f * f, f4 = f * f * f * f;
    // AX is tested first, so AX with YD is a general beam; a missing AX is below 0 and falls
    // through.
    if (AX > 0.0) {
      const double IX = orZero("IX"), IY = orZero("IY"), IZ = orZero("IZ"), AY = orZero("AY"),
                   AZ = orZero("AZ");
      // Depth is the larger of YB and YD, or sqrt(AX) when neither is above 0: AX = 100 with no
      // depths gives dy = 10 and ROW(7) = IZ / 5 times f cubed.
      double dy = YB > YD ? YB : YD;
      if (dy <= 0.0) dy = std::sqrt(AX);
      double dz = ZB > ZD ? ZB : ZD;
      if (dz <= 0.0) dz = std::sqrt(AX);
      ROW(1) = AX * f2;
      ROW(2) = IX * f4;
      // Words 3 and 4 take IZ before IY, and words 9 and 10 take AZ before AY.
      ROW(3) = IZ * f4;
      ROW(4) = IY * f4;
      ROW(5) = 0.0;
      ROW(6) = IX * f3;
      ROW(7) = IZ / (dy / 2.0) * f3;
      ROW(8) = IY / (dz / 2.0) * f3;
      ROW(9) = AZ * f2;
      ROW(10) = AY * f2;
      ROW(11) = 0.0;
      ROW(12) = 0.0;
      ITYPE = kGeoGeneral;
      ID = base(kGeoBaseGeneral);
      return true;
    }
    // A missing ZD is below 0, so YD alone is a round bar: YD = 100 gives inner 1, outer 100, wall
    // 49.5, each times f.
    if (YD > 0.0 && ZD < 0.0) {
      ROW(1) = kBarBore * YD * f;
      ROW(2) = YD * f;
      ROW(3) = (YD - kBarBore * YD) / 2.0 * f;
      ITYPE = kGeoPipe;
      ID = base(kGeoBasePipe);
      return true;
    }
    // YD = 200 and ZD = 100 give ROW(1..5) = 200, 45, 90, 90, 100, each times f, with 45 and 90
    // slightly off through the float factor.
    if (YD > 0.0 && ZD > 0.0) {
      ROW(1) = YD * f;
      ROW(2) = kBarWall * ZD * f;
      ROW(3) = kBarWall * YD * f;
      ROW(4) = kBarWall * YD * f;
      ROW(5) = ZD * f;
      ROW(6) = 0.0;
      ROW(7) = 0.0;
      ITYPE = kGeoBox;
      ID = base(kGeoBaseBox);
      return true;
    }
    // Only the British standard reaches this: ST is the outer diameter and TH the wall; ROW(6) is
    // written only when EN is above 0.
    if (S.pipeByOuterWall) {
      const double ST = key("ST"), TH = key("TH"), EN = key("EN");
      if (ST > 0.0 && TH > 0.0) {
        ROW(1) = (ST - 2.0 * TH) * f;
        ROW(2) = ST * f;
        ROW(3) = TH * f;
        if (EN > 0.0) ROW(6) = EN * f;
        ITYPE = kGeoPipe;
        ID = base(kGeoBasePipe);
        return true;
      }
    }
    return illegalParameters();
  }
};

void decode(const Standard& S, int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID,
            int& ITYPE, RealView ROW, ProfUnits UNITS, int LPU, int& IERR) {
  Decoder d(S, NPAR, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, UNITS, LPU);
  // Any failure sets IERR to -1 rather than lowering it; success leaves IERR alone.
  if (!d.run()) IERR = -1;
}

}  // namespace

double profLengthFactor(ProfUnits UNITS) {
  // Only the first two characters of the first unit word count: INCH gives 0.0254, and any other,
  // ME included, gives 1.
  const std::string_view u = UNITS[0].view().substr(0, 2);
  if (u == "CM") return 0.01;
  if (u == "IN") return 0.0254;
  if (u == "MM") return 0.001;
  if (u == "FE") return 0.3048;
  if (u == "DM") return 0.1;
  if (u == "KM") return 1000.0;
  return 1.0;
}

void Stad_Brit_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                    RealView ROW, ProfUnits UNITS, int LPU, int& IERR) {
  decode(kBritish, NPAR, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, UNITS, LPU, IERR);
}

void Stad_Euro_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                    RealView ROW, ProfUnits UNITS, int LPU, int& IERR) {
  decode(kEuropean, NPAR, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, UNITS, LPU, IERR);
}

void Stad_US_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                  RealView ROW, ProfUnits UNITS, int LPU, int& IERR) {
  decode(kAmerican, NPAR, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, UNITS, LPU, IERR);
}

void Stad_Def_Prof(int NPAR, IntView ITYPES, RealView RVALS, TextArray WORDS, int& ID, int& ITYPE,
                   RealView ROW, ProfUnits UNITS, int LPU, int& IERR) {
  // The default routine has no table, so TABLE with a section name fails as an illegal definition.
  decode(kDefault, NPAR, ITYPES, RVALS, WORDS, ID, ITYPE, ROW, UNITS, LPU, IERR);
}

}  // namespace kelvorn
