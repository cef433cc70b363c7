// The writer driver on a small model in a real store: output names, HEAD
// lines, the switches that choose files and sections, the scratch array and
// the error exit.
#include "qex/qexwri.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

constexpr int kLog = 17;
constexpr int kQex = 23;

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

const std::string kTitle1 = " == STAAD -> QEX.  KELVORN / 2.14 Test Co. 2026 == ";
const std::string kHead = e2e::crlf(" HEAD     " + pad(kTitle1, 72) + "\n" + "          " +
                                    pad("STAAD SPACE", 72) + "\n" + "          " + pad("* line 3", 72) + "\n");
const std::string kNodes = e2e::crlf(
    "'\n"
    "'            Node ID            X              Y              Z    Boundary code\n"
    " NODE              1        0.00000        0.00000        0.00000   1 1 1 1 1 1\n"
    " NODE              2        4.00000        0.00000       -1.25000\n"
    " NODE             -3        0.00000        3.50000        0.00000   1 1 1 0 0 0\n");
// The local systems (none) and the eccentricities after the elements and
// geometries: the row (0, 0, 1e-11) is not written, (0, 0, 0.5) is.
const std::string kUnitVec = e2e::crlf(
    "'\n'            Loc-Coo           dx             dy             dz \n");
const std::string kEccent = e2e::crlf(
    "'\n'            Ecc-ID             Ex             Ey             Ez\n"
    " ECCENT           12          0.000          0.000          0.500\n");
const std::string kAttrs = kUnitVec + kEccent;

// The four load sections, written even without a load case.
const std::string kLoads = e2e::crlf(
    "'\n'            Load Case  Node ID        L O A D   I N T E N S I T Y \n"
    "'\n'            Load Case  Elem ID        L O A D   I N T E N S I T Y \n"
    "'\n'            Load Case  Elem ID    Press1      Press2      Press3      Press4\n"
    "'\n'            Load Case   Acc_X       Acc_Y       Acc_Z          \n");

// A store holding the control record, the output prefix, three nodes,
// no elements and no load case, with the log open on unit 17 in a fresh folder that is the current one.
class Writer : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::resetUnits();
    dir_ = e2e::freshDir("qexwri");
    dirs_.push_back(dir_);
    fs::current_path(dir_);
    ASSERT_EQ(plat::open(kLog, "kelvorn.out", plat::Status::Unknown), 0);
    ASSERT_TRUE(wa_.allocate(kWords));
    // Zeroed, as a fresh process's memory is: the eccentricity IDs this
    // store leaves unbooked (NECC = 2, MEXECC empty) read as zeros only then.
    for (std::int64_t k = 1; k <= wa_.IW().size(); ++k) wa_.IW()(k) = 0;
    IW = wa_.IW();
    RW = wa_.RW();
    int ierr = 0;
    bool open = false;
    modelStoreOpen(IW, kWords, kLog, ierr, open);
    ASSERT_EQ(ierr, 0);
    put(ctl::IDPROG, 10);
    put(ctl::LPUQEX, kQex);
    put(ctl::NNP, 3);
    put(ctl::NECC, 2);
    put(ctl::NWMNPC, 4);
    book(arr::MNPEX, 3, {1, 2, -3});
    bookReal(arr::TCOORD, {0, 0, 0, 4, 0, -1.25, 0, 3.5, 0});
    book(arr::NBOUN, 18, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0});
    book(arr::MELECC, 4, {1, 2, 0, 1});
    bookReal(arr::ECC, {0, 0, 1e-11, 9, 9, 9, 9, 9, 9, 0, 0, 0.5, 0, 0, 0, 0, 0, 0});
    // No elements: the element arrays as the readers leave them for NEL = 0.
    book(arr::MELTYP, 1, {0});
    book(arr::MPMNPC, 1, {1});
    for (const ModelArray* a : {&arr::MELMAT, &arr::MELGEO, &arr::MELLOC, &arr::MNPC, &arr::MELEX,
                                &arr::MEXGEO, &arr::MEXLOC, &arr::MEXTRA, &arr::MGETYP,
                                &arr::MEXMAT, &arr::MATYP}) {
      book(*a, 0, {});
    }
    book(arr::MEXECC, 2, {11, 12});
    bookReal(arr::TCRGEO, {});
    bookReal(arr::TMAPA, {});
    bookReal(arr::ZLOC, {});
    bookReal(arr::RNTRAN, {});
    bookReal(arr::TNMASS, std::vector<double>(18, 0.0));
    elementAttributes(0);
    // The load arrays as the load reader leaves them without cases.
    for (const ModelArray* a : {&arr::MEXLOA, &arr::MLOTYP}) book(*a, 0, {});
    for (const ModelArray* a : {&arr::CONLOA, &arr::DISLOA, &arr::SURLOA, &arr::VOLMLO}) bookReal(*a, {});
    setPrefix("model");
    titles_[0] = kTitle1;
    titles_[1] = "STAAD SPACE";
    titles_[2] = "* line 3";
  }

  void TearDown() override {
    plat::resetUnits();
    fs::current_path(fs::temp_directory_path());
    for (const fs::path& d : dirs_) {
      std::error_code ignored;
      fs::remove_all(d, ignored);
    }
  }

  // The per-element arrays of the later writers for NEL elements, booked
  // anew: no transformation, rigid ends, no flag, no mass.
  void elementAttributes(int nel) {
    int ierr = 0;
    for (const ModelArray* a : {&arr::MELTRANS, &arr::MELFIX, &arr::MELFLD, &arr::ADMA, &arr::X_ELMASS}) {
      if (AREXIS(IW, *a)) ARFREE(IW, *a, "NOCLEAN", kLog, ierr);
    }
    ASSERT_EQ(ierr, 0);
    book(arr::MELTRANS, nel, std::vector<int>(static_cast<std::size_t>(nel), 0));
    book(arr::MELFIX, 2 * nel, std::vector<int>(2 * static_cast<std::size_t>(nel), 111111));
    book(arr::MELFLD, nel, std::vector<int>(static_cast<std::size_t>(nel), 0));
    bookReal(arr::ADMA, std::vector<double>(3 * static_cast<std::size_t>(nel), 0.0));
    bookReal(arr::X_ELMASS, std::vector<double>(static_cast<std::size_t>(nel), 0.0));
  }

  void put(CtlName name, int value) {
    int ierr = 0;
    PTSTRU(IW.from(ARGTIP(IW, arr::MSTRU, kLog, ierr)), name, value, kLog, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int pointer(const ModelArray& name) {
    int ierr = 0;
    return ARGTIP(IW, name, kLog, ierr);
  }
  // The array NAME at LEN words (the test's own length), its store class
  // and data type from the schema.
  void book(const ModelArray& name, int len, const std::vector<int>& values) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, name, p, len, name.store, name.dtype, kLog, ierr);
    ASSERT_EQ(ierr, 0) << name.name;
    for (std::size_t k = 0; k < values.size(); ++k) IW(p + static_cast<int>(k)) = values[k];
  }
  void bookReal(const ModelArray& name, const std::vector<double>& values) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, name, p, static_cast<int>(values.size()), name.store, name.dtype, kLog, ierr);
    ASSERT_EQ(ierr, 0) << name.name;
    for (std::size_t k = 0; k < values.size(); ++k) RW(p + static_cast<int>(k)) = values[k];
  }
  // The prefix as the driver leaves it: one code per word, 0 behind it.
  void setPrefix(const std::string& prefix) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, arr::ICRPRE, p, kPrefixWords, arr::ICRPRE.store, arr::ICRPRE.dtype, kLog, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < 256; ++k) {
      IW(p + k) = k < static_cast<int>(prefix.size()) ? static_cast<unsigned char>(prefix[static_cast<std::size_t>(k)]) : 0;
    }
  }

  int run() {
    int ierr = 0;
    QEXWRI(IW, RW, titles_, kLog, ierr);
    plat::close(kQex);
    plat::close(kLog);
    return ierr;
  }
  std::string file(const fs::path& p) { return fs::exists(p) ? e2e::readFile(p) : std::string("(none)"); }
  std::string log() { return file(dir_ / "kelvorn.out"); }

  static constexpr int kWords = 400000;
  fs::path dir_;
  std::vector<fs::path> dirs_;
  WorkArray wa_;
  IntView IW;
  RealView RW;
  FixedText<72> titles_[3];
};

const std::string kErrorExit = e2e::crlf("\n\n * ERROR   IN ROUTINE QEXWRI *\n");

TEST_F(Writer, HeadAndNodeSectionsWithoutElements) {
  const int freeBefore = ARSPAC(IW);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + kAttrs + kLoads);
  EXPECT_FALSE(fs::exists("model_qex_load.fem"));
  EXPECT_EQ(log(), "");
  // MSCRA is released again after each writer; the element, geometry,
  // local-system, material and flooding writers' of 0 words each keep the
  // one word a length-0 array takes.
  EXPECT_EQ(ARSPAC(IW), freeBefore - 5);
  // The eccentricity row (0, 0, 1e-11) is detached from its element nodes.
  const int p = pointer(arr::MELECC);
  EXPECT_EQ(std::vector<int>({IW(p), IW(p + 1), IW(p + 2), IW(p + 3)}), std::vector<int>({0, 2, 0, 0}));
}

TEST_F(Writer, ExistingLongerFileLeavesNoTail) {
  e2e::writeFile(dir_ / "model_qex.fem", std::string(5000, 'X') + "\r\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + kAttrs + kLoads);
}

TEST_F(Writer, SwitchesChooseFilesAndHeadLines) {
  struct Case {
    const char* what;
    int iXact, iOpenQEX, iSkipLOA, IDPROG, ILOFIL;
    bool hostUnit;         // the test has the unit open on host.fem beforehand
    std::string structure; // what the structure file (or host.fem) holds
    std::string load;      // what model_qex_load.fem holds
  };
  const std::string none = "(none)";
  const Case cases[] = {
      {"defaults", 0, 0, 0, 10, 0, false, kHead + kNodes + kAttrs + kLoads, none},
      {"unit open, HEAD wanted", 1, 0, 0, 10, 0, true, kHead + kNodes + kAttrs + kLoads, none},
      {"unit open, no HEAD", 0, -1, 0, 10, 0, true, kNodes + kAttrs + kLoads, none},
      {"iXact wins over iOpenQEX", 1, -1, 0, 10, 0, true, kHead + kNodes + kAttrs + kLoads, none},
      {"separate load file", 0, 0, 0, 10, 1, false, kHead + kNodes + kAttrs, kLoads},
      {"load file, no HEAD on host unit", 0, -1, 0, 10, 1, true, kNodes + kAttrs, kLoads},
      {"loads skipped", 0, 0, 1, 10, 1, false, kHead + kNodes + kAttrs, none},
      {"structure only", 0, 0, 0, 11, 1, false, kHead + kNodes + kAttrs, none},
      {"other program id", 0, 0, 0, 0, 1, false, kHead + kNodes + kAttrs, kLoads},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    put(ctl::iXact, c.iXact);
    put(ctl::iOpenQEX, c.iOpenQEX);
    put(ctl::iSkipLOA, c.iSkipLOA);
    put(ctl::IDPROG, c.IDPROG);
    put(ctl::ILOFIL, c.ILOFIL);
    if (c.hostUnit) {
      ASSERT_EQ(plat::open(kQex, "host.fem", plat::Status::Unknown), 0);
    }
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(file(c.hostUnit ? "host.fem" : "model_qex.fem"), c.structure);
    if (c.hostUnit) {
      EXPECT_FALSE(fs::exists("model_qex.fem"));
    }
    EXPECT_EQ(file("model_qex_load.fem"), c.load);
    EXPECT_EQ(log(), "");
  }
}

TEST_F(Writer, NameFromTrimmedPrefix) {
  setPrefix(" ab c ");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("ab c_qex.fem"), kHead + kNodes + kAttrs + kLoads);
}

TEST_F(Writer, OpenFailureTakesTheErrorExit) {
  setPrefix("nodir/model");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(log(), kErrorExit);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir_)) written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"kelvorn.out"});
}

// Names cut at 256 characters: a prefix of 252 makes both names
// "<prefix>_qex", and the load file would be written over the structure.
TEST_F(Writer, LoadFileNameEqualToStructureNameIsAFailedOpen) {
  struct Case {
    int length;
    int ierr;
  };
  for (Case c : {Case{251, 0}, Case{252, -1}}) {
    SCOPED_TRACE(c.length);
    SetUp();
    std::string folders;
    while (folders.size() + 11 <= static_cast<std::size_t>(c.length) - 10) folders += "f123456789/";
    const std::string prefix = folders + std::string(static_cast<std::size_t>(c.length) - folders.size(), 'p');
    fs::create_directories(folders);
    setPrefix(prefix);
    put(ctl::ILOFIL, 1);
    EXPECT_EQ(run(), c.ierr);
    const std::string structure = (prefix + "_qex.fem").substr(0, 256);
    const std::string load = (prefix + "_qex_load.fem").substr(0, 256);
    EXPECT_EQ(file(structure), kHead + kNodes + kAttrs);
    if (c.ierr == 0) {
      EXPECT_EQ(file(load), kLoads);
      EXPECT_EQ(log(), "");
    } else {
      EXPECT_EQ(structure, load);
      EXPECT_EQ(log(), kErrorExit);
    }
  }
}

// Elements follow the nodes, after the zero eccentricities are detached; a
// failing element writer leaves its error line in the file and takes the
// error exit.  A repeated element ID fails before any file is opened.
TEST_F(Writer, ElementSectionAndItsErrorExit) {
  struct Case {
    std::vector<int> ids;
    std::string elements;  // "(none)": no file
    int result;
    std::string log = "";  // ahead of the error exit
  };
  const std::string title =
      "'\n'            Elem ID     np1      np2   material   geom    lcoor    ecc1    ecc2\n";
  const std::vector<Case> cases = {
      {{7, 5},
       title + " BEAM             5        2       -3        0        0\n"
               " BEAM             7        1        2        0        0       0       0      12\n",
       0},
      // An ID 0 ends the range the ID check examines and has no place in
      // the write order.
      {{7, 0}, title + " BEAM             7        1        2        0        0       0       0      12\n"
                       "\n  *** ERROR IN QWRELM ***\n",
       -1},
      {{7, 7}, "(none)", -1,
       "     ERROR IN *NUMOCC* \n ID is defined more than once \n"
       " ID                     :         7\n First location of ID   :         1\n"
       " Number of identical IDs:         2\n Legal number of same ID:         1\n"
       "     ERROR IN *NUMOCC* \n ID is defined more than once \n"
       " ID                     :         7\n First location of ID   :         2\n"
       " Number of identical IDs:         2\n Legal number of same ID:         1\n"
       "\n  *** ERROR IN CHK_Doubly_Def ***\n\n\n   Conflict during genreration of IDs for: Elements\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    int ierr = 0;
    for (const ModelArray* a : {&arr::MELTYP, &arr::MPMNPC, &arr::MELMAT, &arr::MELGEO,
                                &arr::MELLOC, &arr::MNPC, &arr::MELEX, &arr::MEXECC}) {
      ARFREE(IW, *a, "NOCLEAN", kLog, ierr);
    }
    ASSERT_EQ(ierr, 0);
    put(ctl::NEL, 2);
    elementAttributes(2);
    book(arr::MELTYP, 3, {15, 15, 0});
    book(arr::MPMNPC, 3, {1, 3, 5});
    book(arr::MELMAT, 2, {0, 0});
    book(arr::MELGEO, 2, {0, 0});
    book(arr::MELLOC, 2, {0, 0});
    book(arr::MNPC, 4, {1, 2, 2, 3});
    book(arr::MELEX, 2, c.ids);
    book(arr::MEXECC, 2, {11, 12});
    EXPECT_EQ(run(), c.result);
    if (c.elements == "(none)") {
      EXPECT_FALSE(fs::exists("model_qex.fem"));
    } else {
      EXPECT_EQ(file("model_qex.fem"),
                kHead + kNodes + e2e::crlf(c.elements) + (c.result == 0 ? kAttrs + kLoads : std::string()));
    }
    EXPECT_EQ(log(), e2e::crlf(c.log) + (c.result == 0 ? std::string() : kErrorExit));
    TearDown();
  }
}

// Geometries follow the elements, with iGeoForm from the control record
// in their number form; blade elements follow when nBlade asks for them.
// A failing geometry writer leaves its error line in the file and takes
// the error exit.
TEST_F(Writer, GeometrySectionsAndBladeElements) {
  const std::string beam =
      "'\n'            Elem ID     np1      np2   material   geom    lcoor    ecc1    ecc2\n"
      " BEAM             5        1        2        0        3\n";
  const std::string pipeTitle =
      "'\n'            Geom ID       Do         Thick   (Shear_y   Shear_z      Diam2 )\n";
  const std::string wing =
      "'\n'            Geom ID    Type     B      HoB     Thick AeroOffs YDisNose                       \n"
      " WINGPROF         3 Straight    0.100   0.200   0.300   0.400   0.500\n"
      "          1.000E+00 2.000E+00 5.000E-01 1.000E+00 2.500E-01 1.250E-01 0.000E+00 0.000E+00 0.000E+00\n";
  const std::string blade =
      "'\n'            Elem ID iBlade Radius   R_Elem   XiMean   Twist   PA_to_AC  StruOffZ\n"
      " BLADELEM         5     1    1.000    2.000    0.500    3.000    0.250    0.125\n";
  struct Case {
    const char* what;
    int iGeoForm;
    int nBlade;
    int plateId;
    std::string geometries;
    int result;
  };
  const std::vector<Case> cases = {
      {"normal form", 0, 0, 100002,
       pipeTitle + " PIPE         91001       0.300       0.020\n"
                   "'\n'            Geom ID     Thick\n PLTHICK     100002     0.010\n" + wing,
       0},
      {"fine form and blades", 5, 1, 100002,
       pipeTitle + " PIPE         91001       0.30000     0.02000\n"
                   "'\n'            Geom ID     Thick\n PLTHICK     100002   0.01000\n" + wing + blade,
       0},
      // A geometry ID held twice stops the writing before any file opens.
      {"plate ID repeated", 0, 1, 91001, "(none)", -1},
      {"plate ID 0: passed over", 0, 1, 0,
       pipeTitle + " PIPE         91001       0.300       0.020\n"
                   "'\n'            Geom ID     Thick\n" + wing + blade,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    int ierr = 0;
    for (const ModelArray* name : {&arr::MELTYP, &arr::MPMNPC, &arr::MELMAT, &arr::MELGEO,
                                   &arr::MELLOC, &arr::MNPC, &arr::MELEX, &arr::MEXGEO,
                                   &arr::MGETYP, &arr::TCRGEO, &arr::MELECC}) {
      ARFREE(IW, *name, "NOCLEAN", kLog, ierr);
    }
    ASSERT_EQ(ierr, 0);
    put(ctl::NEL, 1);
    elementAttributes(1);
    book(arr::MELTYP, 2, {15, 0});
    book(arr::MPMNPC, 2, {1, 3});
    book(arr::MELMAT, 1, {0});
    book(arr::MELGEO, 1, {3});
    book(arr::MELLOC, 1, {0});
    book(arr::MNPC, 2, {1, 2});
    book(arr::MELEX, 1, {5});
    book(arr::MELECC, 4, {0, 0, 0, 0});
    put(ctl::NGE, 3);
    put(ctl::MXGEPR, 20);
    put(ctl::iGeoForm, c.iGeoForm);
    put(ctl::nBlade, c.nBlade);
    book(arr::MEXGEO, 3, {91001, c.plateId, 3});
    book(arr::MGETYP, 3, {1, 10, 6});
    std::vector<double> rows(60, 0.0);
    rows[1] = .3;
    rows[2] = .02;
    rows[20] = .01;
    const std::vector<double> w = {10, 1, .1, .2, .3, .4, .5, 0, 0, 1, 2, .5, 1, 3, .25, .125};
    std::copy(w.begin(), w.end(), rows.begin() + 40);
    bookReal(arr::TCRGEO, rows);
    const int freeBefore = ARSPAC(IW);
    EXPECT_EQ(run(), c.result);
    if (c.result != 0) {
      EXPECT_FALSE(fs::exists("model_qex.fem"));
      EXPECT_NE(log().find("Conflict during genreration of IDs for: Geometry"), std::string::npos);
      TearDown();
      continue;
    }
    EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + e2e::crlf(beam + c.geometries) + kAttrs + kLoads);
    EXPECT_EQ(log(), "");
    // MSCRA released again; the local-system and material writers' empty
    // ones keep a word each.
    EXPECT_EQ(ARSPAC(IW), freeBefore - 2);
    TearDown();
  }
}

// After the geometries: local systems and eccentricities, the materials,
// then masses and element transformations, and for IDPROG 10 alone hinges
// and flooded elements; IDPROG 11 ends after the materials.  The BEAM
// records carry the IDs of their local systems.
TEST_F(Writer, AttributeSectionsInTheirPlaces) {
  const std::string beams = e2e::crlf(
      "'\n'            Elem ID     np1      np2   material   geom    lcoor    ecc1    ecc2\n"
      " BEAM             5        1        2        0        0       4       0      12\n"
      " BEAM             7        2       -3        0        0       1\n");
  const std::string systems = e2e::crlf(
      "'\n'            Loc-Coo           dx             dy             dz \n"
      " UNITVEC           1        1.00000        0.00000        0.00000\n"
      " UNITVEC           4        0.00000       -0.60000        0.80000\n");
  // Node 2 (5, 5, 5) in the one-value form, node -3 (4, 5, 6) on two lines;
  // element 7's added mass and element 5's extra mass; element 7's local
  // node transformation.
  const std::string masses = e2e::crlf(
      "'\n'            Node ID                             M A S S                \n"
      " NODEMASS          2              5.00000E+00\n"
      " NODEMASS         -3              4.00000E+00    5.00000E+00    6.00000E+00\n"
      "                                  0.00000E+00    0.00000E+00    0.00000E+00\n"
      "'\n'             Add Mass_X     Add Mass_Y     Add Mass_Z      Elem_ID    \n"
      " AddmBeam     1.50000E+00    0.00000E+00    0.00000E+00         7\n"
      "'\n'              XtraMass        ListTyp    Elem_ID    \n"
      " X_ElMass     2.50000E+00       Elem           5\n"
      "'\n'            Type    Node    ListType     ID \n"
      " ElmTrans   LocNode         2  Elem          7\n");
  // Element 5's end 1 with FZ and MX released; element 7 flooded.
  const std::string hinges = e2e::crlf(
      "'\n'               End 1            End 2        Elem ID\n"
      " BEAMHING    1 1 0 0 1 1      1 1 1 1 1 1           5\n"
      "'\n'             Elem ID_1 Elem ID_2 Elem_ID_3 ...... \n"
      " FLOODED             7\n");
  struct Case {
    int IDPROG;
    std::string after;  // what follows the eccentricities
  };
  const Case cases[] = {
      {10, masses + hinges + kLoads},
      {0, masses + kLoads},
      {11, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.IDPROG);
    SetUp();
    int ierr = 0;
    for (const ModelArray* a : {&arr::MELTYP, &arr::MPMNPC, &arr::MELMAT, &arr::MELGEO,
                                &arr::MELLOC, &arr::MNPC, &arr::MELEX, &arr::MEXLOC, &arr::ZLOC,
                                &arr::TNMASS}) {
      ARFREE(IW, *a, "NOCLEAN", kLog, ierr);
    }
    ASSERT_EQ(ierr, 0);
    put(ctl::IDPROG, c.IDPROG);
    put(ctl::NEL, 2);
    put(ctl::NLC, 2);
    put(ctl::MXADPR, 3);
    book(arr::MELTYP, 3, {15, 15, 0});
    book(arr::MPMNPC, 3, {1, 3, 5});
    book(arr::MELMAT, 2, {0, 0});
    book(arr::MELGEO, 2, {0, 0});
    book(arr::MELLOC, 2, {1, 2});
    book(arr::MNPC, 4, {1, 2, 2, 3});
    book(arr::MELEX, 2, {5, 7});
    book(arr::MEXLOC, 2, {4, 1});
    bookReal(arr::ZLOC, {0, -0.6, 0.8, 1, 0, 0});
    bookReal(arr::TNMASS, {0, 0, 0, 0, 0, 0, 5, 5, 5, 0, 0, 0, 4, 5, 6, 0, 0, 0});
    elementAttributes(2);
    IW(pointer(arr::MELTRANS) + 1) = -2;
    IW(pointer(arr::MELFIX)) = 110011;
    IW(pointer(arr::MELFLD) + 1) = 1;
    RW(pointer(arr::ADMA) + 3) = 1.5;
    RW(pointer(arr::X_ELMASS)) = 2.5;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + beams + systems + kEccent + c.after);
    EXPECT_EQ(log(), "");
  }
}

// A local-system or eccentricity ID 0 passes the ID check (a zero ends its
// range) but not its writer: the writer's line in the file, the driver's in
// the log, nothing after it.
TEST_F(Writer, LocalSystemAndEccentricityErrorExits) {
  struct Case {
    const char* what;
    std::vector<int> systems, eccentricities;
    std::string written;
  };
  const Case cases[] = {
      {"system ID 0", {1, 0}, {11, 12},
       kUnitVec + e2e::crlf(" UNITVEC           1        1.00000        0.00000        0.00000\n"
                            "\n  *** ERROR IN QWRTRA ***\n")},
      {"eccentricity ID 0", {1}, {0, 12},
       kUnitVec + e2e::crlf(" UNITVEC           1        1.00000        0.00000        0.00000\n"
                            "'\n'            Ecc-ID             Ex             Ey             Ez\n"
                            " ECCENT           12          0.000          0.000          0.500\n"
                            "\n  *** ERROR IN QWRECC ***\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    int ierr = 0;
    for (const ModelArray* a : {&arr::MEXLOC, &arr::ZLOC, &arr::MEXECC}) ARFREE(IW, *a, "NOCLEAN", kLog, ierr);
    ASSERT_EQ(ierr, 0);
    const int nlc = static_cast<int>(c.systems.size());
    put(ctl::NLC, nlc);
    book(arr::MEXLOC, nlc, c.systems);
    std::vector<double> rows(3 * c.systems.size(), 0.0);
    for (std::size_t k = 0; k < c.systems.size(); ++k) rows[3 * k] = 1.0;
    bookReal(arr::ZLOC, rows);
    book(arr::MEXECC, 2, c.eccentricities);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + c.written);
    EXPECT_EQ(log(), kErrorExit);
  }
}

TEST_F(Writer, GeometryErrorExit) {
  int ierr = 0;
  for (const ModelArray* name : {&arr::MEXGEO, &arr::MGETYP, &arr::TCRGEO}) ARFREE(IW, *name, "NOCLEAN", kLog, ierr);
  ASSERT_EQ(ierr, 0);
  put(ctl::NGE, 2);
  put(ctl::MXGEPR, 20);
  // An empty slot passes the ID check (a zero ends its range) but not the
  // general-beam writer.
  book(arr::MEXGEO, 2, {94001, 0});
  book(arr::MGETYP, 2, {4, 4});
  bookReal(arr::TCRGEO, std::vector<double>(40, 0.0));
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(file("model_qex.fem"),
            kHead + kNodes + e2e::crlf("'\n'            Geom ID     \n"
                                       " GENBEAM      94001    0.00000E+00    0.00000E+00    0.00000E+00    0.00000E+00\n"
                                       "                       0.00000E+00    0.00000E+00    0.00000E+00    0.00000E+00\n"
                                       "                       0.00000E+00\n"
                                       "\n  *** ERROR IN QWRGEO ***\n"));
  EXPECT_EQ(log(), kErrorExit);
}

TEST_F(Writer, MissingArrayTakesTheErrorExit) {
  // A store without ICRPRE: nothing is opened.
  int ierr = 0;
  ARFREE(IW, arr::ICRPRE, "NOCLEAN", kLog, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(run(), -1);
  EXPECT_FALSE(fs::exists("model_qex.fem"));
  const std::string text = log();
  EXPECT_NE(text.find(arr::ICRPRE.name), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - kErrorExit.size()), kErrorExit);
}

// Each MSCRA takes exactly its words.  With NNP = 3 and no elements the
// node list needs 3 words, and the mass step NNP + NEL = 3 after the four
// empty scratch arrays before it have kept a word each: 7 in all.  One word
// less fails that step with everything before it written; 2 words fail the
// node step after the HEAD lines.
TEST_F(Writer, ScratchArrayTakesTheFreeSpace) {
  struct Case {
    int free;
    int result;
    std::string written;
  };
  const Case cases[] = {
      {7, 0, kHead + kNodes + kAttrs},
      {6, -1, kHead + kNodes + kAttrs},
      {2, -1, kHead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    SetUp();
    put(ctl::iSkipLOA, 1);
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, "FILLER", p, ARSPAC(IW) - c.free, "STRU", "IN", kLog, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(run(), c.result);
    EXPECT_EQ(file("model_qex.fem"), c.written);
    const std::string text = log();
    if (c.result == 0) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find("Insufficient space for array "), std::string::npos);
      EXPECT_EQ(text.substr(text.size() - kErrorExit.size()), kErrorExit);
    }
  }
}

// With ILOFIL the structure file ends after its last structure section and
// the loads, groups and node sets go to "<prefix>_qex_load.fem", without
// HEAD lines.
TEST_F(Writer, SeparateLoadFileHoldsLoadsGroupsAndNodeSets) {
  int ierr = 0;
  for (const ModelArray* a : {&arr::MELTYP, &arr::MPMNPC, &arr::MELMAT, &arr::MELGEO, &arr::MELLOC,
                              &arr::MNPC, &arr::MELEX, &arr::MELECC, &arr::MEXLOA, &arr::MLOTYP, &arr::CONLOA,
                              &arr::DISLOA, &arr::SURLOA, &arr::VOLMLO}) {
    ARFREE(IW, *a, "NOCLEAN", kLog, ierr);
  }
  ASSERT_EQ(ierr, 0);
  put(ctl::ILOFIL, 1);
  put(ctl::NEL, 2);
  elementAttributes(2);
  book(arr::MELTYP, 3, {15, 15, 0});
  book(arr::MPMNPC, 3, {1, 3, 5});
  book(arr::MELMAT, 2, {0, 0});
  book(arr::MELGEO, 2, {0, 0});
  book(arr::MELLOC, 2, {0, 0});
  book(arr::MNPC, 4, {1, 2, 2, 3});
  book(arr::MELEX, 2, {7, 5});
  book(arr::MELECC, 4, {0, 0, 0, 0});
  // One case, number 4: a force on node 2, a uniform load on member 5 and
  // gravity.
  put(ctl::NLDCS, 1);
  book(arr::MEXLOA, 1, {4});
  book(arr::MLOTYP, 2, {0, 0});
  std::vector<double> con(18, 0.0);
  con[6 + 1] = -2.5;
  bookReal(arr::CONLOA, con);
  std::vector<double> dis(12, 0.0);
  dis[6 + 2] = dis[6 + 5] = -1.0;
  bookReal(arr::DISLOA, dis);
  bookReal(arr::SURLOA, std::vector<double>(12, 0.0));
  bookReal(arr::VOLMLO, {0, -9.81, 0});
  // One group of both members, 5 listed first.
  put(ctl::NELGRP, 1);
  put(ctl::MXICEGPR, 40);
  put(ctl::NwMMGRUP, 3);
  put(ctl::NwMEGR, 2);
  book(arr::MPMGRP, 2, {1, 4});
  book(arr::MMGRUP, 3, {1, 0, 0});
  book(arr::MPMEGR, 2, {1, 3});
  book(arr::MEGR, 2, {2, 1});
  std::vector<int> name(40, 0);
  name[0] = 'C';
  name[1] = 'O';
  name[2] = 'L';
  book(arr::ICEGR, 40, name);
  // One node set of nodes 1 and -3, without a name.
  put(ctl::nNSet, 1);
  book(arr::MEXNSET, 1, {8});
  book(arr::MPMNSET, 2, {1, 3});
  book(arr::MNSET, 2, {1, 3});
  book(arr::ICNSET, 100, {});
  STROPN_32(IW.from(pointer(arr::ICNSET), 100), 100, 1, 1, kLog, ierr);
  ASSERT_EQ(ierr, 0);

  EXPECT_EQ(run(), 0) << log();
  EXPECT_EQ(file("model_qex.fem"),
            kHead + kNodes +
                e2e::crlf("'\n'            Elem ID     np1      np2   material   geom    lcoor    ecc1    ecc2\n"
                          " BEAM             5        2       -3        0        0\n"
                          " BEAM             7        1        2        0        0\n") +
                kAttrs);
  EXPECT_EQ(file("model_qex_load.fem"),
            e2e::crlf("'\n'            Load Case  Node ID        L O A D   I N T E N S I T Y \n"
                      " NODELOAD          4         2    0.00000E+00   -2.50000E+00    0.00000E+00\n"
                      "'\n'            Load Case  Elem ID        L O A D   I N T E N S I T Y \n"
                      " BEAMLOAD          4         5    0.00000E+00    0.00000E+00   -1.00000E+00\n"
                      "'\n'            Load Case  Elem ID    Press1      Press2      Press3      Press4\n"
                      "'\n'            Load Case   Acc_X       Acc_Y       Acc_Z          \n"
                      " GRAVITY           4  0.0000E+00 -9.8100E+00  0.0000E+00\n"
                      "\n\n Name  Group         1  COL\n GroupDef            1  Elem \n"
                      "                     5         7\n"
                      "\n\n#Name  NodeSet         8   *No_Name_Defined*              \n"
                      " NodeSet   Define           8  Node \n"
                      "                            1        -3\n"));
  EXPECT_EQ(log(), "");
}

// With ILOFIL the structure file is complete where the load file is opened:
// one that could not be written (a full disk) fails the writer there, with
// the file and the cause in the log, and no load file is opened.
TEST_F(Writer, AStructureFileThatCannotBeWrittenFailsBeforeTheLoadFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", dir_ / "model_qex.fem");
  put(ctl::ILOFIL, 1);
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(log(), e2e::crlf("   The file model_qex.fem could not be written: No space left on device\n") +
                       kErrorExit);
  EXPECT_FALSE(fs::exists(dir_ / "model_qex_load.fem"));
}

TEST(QexFileName, FromPrefixCodes) {
  struct Case {
    std::string prefix;  // '0' stands for the end code 0
    const char* tail;
    std::string name;
  };
  const Case cases[] = {
      {" ab c 0", "qex.fem", "ab c_qex.fem"},
      {"0", "qex.fem", "_qex.fem"},
      {"   0", "qex.fem", "_qex.fem"},
      {"model0", "qex_load.fem", "model_qex_load.fem"},
      {"ab0cd0", "qex.fem", "ab_qex.fem"},
      {std::string(250, 'a'), "qex.fem", std::string(250, 'a') + "_qex.f"},  // cut at 256
      {std::string(256, 'a'), "qex.fem", std::string(256, 'a')},
  };
  for (const Case& c : cases) {
    std::vector<int> codes(256, 0);
    for (std::size_t k = 0; k < c.prefix.size(); ++k) codes[k] = c.prefix[k] == '0' ? 0 : c.prefix[k];
    FixedText<256> name;
    int ierr = 0;
    qexFileName(IntView(codes.data(), 256), c.tail, name, 6, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(std::string(name.view()), pad(c.name, 256)) << '"' << c.prefix << '"';
  }
}

}  // namespace
}  // namespace kelvorn
