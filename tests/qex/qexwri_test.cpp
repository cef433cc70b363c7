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

// A store holding the control record, the output prefix, three nodes and
// no elements, with the log open on unit 17 in a fresh folder that is the current one.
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
    book(arr::MNPEX, 3, "IN", {1, 2, -3});
    bookReal(arr::TCOORD, {0, 0, 0, 4, 0, -1.25, 0, 3.5, 0});
    book(arr::NBOUN, 18, "IN", {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0});
    book(arr::MELECC, 4, "IN", {1, 2, 0, 1});
    bookReal(arr::ECC, {0, 0, 1e-11, 9, 9, 9, 9, 9, 9, 0, 0, 0.5, 0, 0, 0, 0, 0, 0});
    // No elements: the element arrays as the readers leave them for NEL = 0.
    book(arr::MELTYP, 1, "IN", {0});
    book(arr::MPMNPC, 1, "IN", {1});
    for (const ModelArray* a : {&arr::MELMAT, &arr::MELGEO, &arr::MELLOC, &arr::MNPC, &arr::MELEX,
                                &arr::MEXGEO, &arr::MEXECC, &arr::MEXLOC, &arr::MEXTRA, &arr::MGETYP,
                                &arr::MEXMAT, &arr::MATYP}) {
      book(*a, 0, "IN", {});
    }
    bookReal("TCRGEO", {});
    bookReal("TMAPA", {});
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

  void put(CtlName name, int value) {
    int ierr = 0;
    PTSTRU(IW.from(ARGTIP(IW, arr::MSTRU, kLog, ierr)), name, value, kLog, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int pointer(std::string_view name) {
    int ierr = 0;
    return ARGTIP(IW, name, kLog, ierr);
  }
  void book(std::string_view name, int len, const char* dtype, const std::vector<int>& values) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, name, p, len, "STRU", dtype, kLog, ierr);
    ASSERT_EQ(ierr, 0) << name;
    for (std::size_t k = 0; k < values.size(); ++k) IW(p + static_cast<int>(k)) = values[k];
  }
  void bookReal(std::string_view name, const std::vector<double>& values) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, name, p, static_cast<int>(values.size()), "STRU", "RE", kLog, ierr);
    ASSERT_EQ(ierr, 0) << name;
    for (std::size_t k = 0; k < values.size(); ++k) RW(p + static_cast<int>(k)) = values[k];
  }
  // The prefix as the driver leaves it: one code per word, 0 behind it.
  void setPrefix(const std::string& prefix) {
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, arr::ICRPRE, p, 256, "SKIP", "IN", kLog, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < 256; ++k) {
      IW(p + k) = k < static_cast<int>(prefix.size()) ? static_cast<unsigned char>(prefix[k]) : 0;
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
  EXPECT_EQ(file("model_qex.fem"), kHead + kNodes);
  EXPECT_FALSE(fs::exists("model_qex_load.fem"));
  EXPECT_EQ(log(), "");
  // MSCRA is released again after each writer; the element, geometry and material
  // writers' of 0 words each keep the one word a length-0 array takes.
  EXPECT_EQ(ARSPAC(IW), freeBefore - 3);
  // The eccentricity row (0, 0, 1e-11) is detached from its element nodes.
  const int p = pointer(arr::MELECC);
  EXPECT_EQ(std::vector<int>({IW(p), IW(p + 1), IW(p + 2), IW(p + 3)}), std::vector<int>({0, 2, 0, 0}));
}

TEST_F(Writer, ExistingLongerFileLeavesNoTail) {
  e2e::writeFile(dir_ / "model_qex.fem", std::string(5000, 'X') + "\r\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("model_qex.fem"), kHead + kNodes);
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
      {"defaults", 0, 0, 0, 10, 0, false, kHead + kNodes, none},
      {"unit open, HEAD wanted", 1, 0, 0, 10, 0, true, kHead + kNodes, none},
      {"unit open, no HEAD", 0, -1, 0, 10, 0, true, kNodes, none},
      {"iXact wins over iOpenQEX", 1, -1, 0, 10, 0, true, kHead + kNodes, none},
      {"separate load file", 0, 0, 0, 10, 1, false, kHead + kNodes, ""},
      {"load file, no HEAD on host unit", 0, -1, 0, 10, 1, true, kNodes, ""},
      {"loads skipped", 0, 0, 1, 10, 1, false, kHead + kNodes, none},
      {"structure only", 0, 0, 0, 11, 1, false, kHead + kNodes, none},
      {"other program id", 0, 0, 0, 0, 1, false, kHead + kNodes, ""},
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
  EXPECT_EQ(file("ab c_qex.fem"), kHead + kNodes);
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
    EXPECT_EQ(file(structure), kHead + kNodes);
    if (c.ierr == 0) {
      EXPECT_EQ(file(load), "");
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
    book(arr::MELTYP, 3, "IN", {15, 15, 0});
    book(arr::MPMNPC, 3, "IN", {1, 3, 5});
    book(arr::MELMAT, 2, "IN", {0, 0});
    book(arr::MELGEO, 2, "IN", {0, 0});
    book(arr::MELLOC, 2, "IN", {0, 0});
    book(arr::MNPC, 4, "IN", {1, 2, 2, 3});
    book(arr::MELEX, 2, "IN", c.ids);
    book(arr::MEXECC, 2, "IN", {11, 12});
    EXPECT_EQ(run(), c.result);
    if (c.elements == "(none)") {
      EXPECT_FALSE(fs::exists("model_qex.fem"));
    } else {
      EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + e2e::crlf(c.elements));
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
    for (const char* name : {"MELTYP", "MPMNPC", "MELMAT", "MELGEO", "MELLOC", "MNPC", "MELEX", "MEXGEO",
                             "MGETYP", "TCRGEO", "MELECC"}) {
      ARFREE(IW, name, "NOCLEAN", kLog, ierr);
    }
    ASSERT_EQ(ierr, 0);
    put(ctl::NEL, 1);
    book("MELTYP", 2, "IN", {15, 0});
    book("MPMNPC", 2, "IN", {1, 3});
    book("MELMAT", 1, "IN", {0});
    book("MELGEO", 1, "IN", {3});
    book("MELLOC", 1, "IN", {0});
    book("MNPC", 2, "IN", {1, 2});
    book("MELEX", 1, "IN", {5});
    book("MELECC", 4, "IN", {0, 0, 0, 0});
    put(ctl::NGE, 3);
    put(ctl::MXGEPR, 20);
    put(ctl::iGeoForm, c.iGeoForm);
    put(ctl::nBlade, c.nBlade);
    book("MEXGEO", 3, "IN", {91001, c.plateId, 3});
    book("MGETYP", 3, "IN", {1, 10, 6});
    std::vector<double> rows(60, 0.0);
    rows[1] = .3;
    rows[2] = .02;
    rows[20] = .01;
    const std::vector<double> w = {10, 1, .1, .2, .3, .4, .5, 0, 0, 1, 2, .5, 1, 3, .25, .125};
    std::copy(w.begin(), w.end(), rows.begin() + 40);
    bookReal("TCRGEO", rows);
    const int freeBefore = ARSPAC(IW);
    EXPECT_EQ(run(), c.result);
    if (c.result != 0) {
      EXPECT_FALSE(fs::exists("model_qex.fem"));
      EXPECT_NE(log().find("Conflict during genreration of IDs for: Geometry"), std::string::npos);
      TearDown();
      continue;
    }
    EXPECT_EQ(file("model_qex.fem"), kHead + kNodes + e2e::crlf(beam + c.geometries));
    EXPECT_EQ(log(), "");
    // MSCRA released again; the material writer's empty one keeps a word.
    EXPECT_EQ(ARSPAC(IW), freeBefore - 1);
    TearDown();
  }
}

TEST_F(Writer, GeometryErrorExit) {
  int ierr = 0;
  for (const char* name : {"MEXGEO", "MGETYP", "TCRGEO"}) ARFREE(IW, name, "NOCLEAN", kLog, ierr);
  ASSERT_EQ(ierr, 0);
  put(ctl::NGE, 2);
  put(ctl::MXGEPR, 20);
  // An empty slot passes the ID check (a zero ends its range) but not the
  // general-beam writer.
  book("MEXGEO", 2, "IN", {94001, 0});
  book("MGETYP", 2, "IN", {4, 4});
  bookReal("TCRGEO", std::vector<double>(40, 0.0));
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
  EXPECT_NE(text.find("ICRPRE"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - kErrorExit.size()), kErrorExit);
}

// MSCRA takes exactly NNP words: with one word less free the booking fails
// after the HEAD lines, and no NODE record is written.
TEST_F(Writer, ScratchArrayTakesTheFreeSpace) {
  for (int slack : {0, -1}) {
    SCOPED_TRACE(slack);
    SetUp();
    int ierr = 0;
    int p = 0;
    ARBOOK(IW, "FILLER", p, ARSPAC(IW) - 3 - slack, "STRU", "IN", kLog, ierr);
    ASSERT_EQ(ierr, 0);
    if (slack == 0) {
      EXPECT_EQ(run(), 0);
      EXPECT_EQ(file("model_qex.fem"), kHead + kNodes);
    } else {
      EXPECT_EQ(run(), -1);
      EXPECT_EQ(file("model_qex.fem"), kHead);
      const std::string text = log();
      EXPECT_NE(text.find("Insufficient space for array "), std::string::npos);
      EXPECT_EQ(text.substr(text.size() - kErrorExit.size()), kErrorExit);
    }
  }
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
