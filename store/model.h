// The model schema: every named array of the model and every name of the
// control record MSTRU, in one place.  Code books, finds and reads through
// these constants, never through string literals, so a misspelt name is a
// compile error instead of a control value that silently reads 0, and the
// length of an array is worked out once, here.
//
// To add a control name: one line `inline constexpr CtlName NAME{"NAME"};`
// in namespace ctl below, spelt as the control record knows it.
// To add a named array: one `inline constexpr ModelArray NAME{...}` in
// namespace arr (name, data type, store class, length rule from the counts;
// a new count goes into ModelCounts and modelCounts()), and, when the driver
// books it, its place in the booking list of app/kelvorn.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// A name of the control record.
// Made only here, from the names below: a name written as a string
// elsewhere does not convert to one.
struct CtlName {
  explicit constexpr CtlName(std::string_view n) : name(n) {}
  std::string_view name;
  constexpr operator std::string_view() const { return name; }
};

namespace ctl {
inline constexpr CtlName IDPROG{"IDPROG"};
inline constexpr CtlName LPUQEX{"LPUQEX"};
inline constexpr CtlName NNP{"NNP"};
inline constexpr CtlName NEL{"NEL"};
inline constexpr CtlName NBEAM{"NBEAM"};
inline constexpr CtlName NWMNPC{"NWMNPC"};
inline constexpr CtlName NLC{"NLC"};
inline constexpr CtlName NTRANS{"NTRANS"};
inline constexpr CtlName MXELNP{"MXELNP"};
inline constexpr CtlName NECC{"NECC"};
inline constexpr CtlName NGE{"NGE"};
inline constexpr CtlName NMA{"NMA"};
inline constexpr CtlName MXMAPR{"MXMAPR"};
inline constexpr CtlName NELGRP{"NELGRP"};
inline constexpr CtlName NLDCS{"NLDCS"};
// User sections: entries 1 .. nUsrGeo of the geometry list.
inline constexpr CtlName nUsrGeo{"nUsrGeo"};
// Member groups and node sets.
inline constexpr CtlName MXGRUP{"MXGRUP"};
inline constexpr CtlName MXICEGPR{"MXICEGPR"};
inline constexpr CtlName NwMMGRUP{"NwMMGRUP"};
inline constexpr CtlName NwMMGNOD{"NwMMGNOD"};
inline constexpr CtlName NwMEGR{"NwMEGR"};
inline constexpr CtlName nNSet{"nNSet"};
inline constexpr CtlName MXUsrTab{"MXUsrTab"};
inline constexpr CtlName MxMUSRGE{"MxMUSRGE"};
inline constexpr CtlName MXGEOS{"MXGEOS"};
inline constexpr CtlName MXGEPR{"MXGEPR"};
inline constexpr CtlName MXADPR{"MXADPR"};
inline constexpr CtlName iXact{"iXact"};
inline constexpr CtlName iOpenQEX{"iOpenQEX"};
inline constexpr CtlName iSkipLOA{"iSkipLOA"};
inline constexpr CtlName ILOFIL{"ILOFIL"};
// Switches only a host stores: the fine geometry number form, blade elements.
inline constexpr CtlName iGeoForm{"iGeoForm"};
inline constexpr CtlName nBlade{"nBlade"};
// The record's own header slot that tells its capacity.
inline constexpr CtlName MXSTRU{"MXSTRU"};
// The unit numbers a host stores in its own record, and the counts the
// converter gives back to it (load case capacity, loaded elements and nodes).
inline constexpr CtlName LTI{"LTI"};
inline constexpr CtlName LTO{"LTO"};
inline constexpr CtlName LRUSTD{"LRUSTD"};
inline constexpr CtlName LPU{"LPU"};
inline constexpr CtlName MXLDCX{"MXLDCX"};
inline constexpr CtlName NELLOA{"NELLOA"};
inline constexpr CtlName NNPLOA{"NNPLOA"};
// Set by the driver when a conversion has succeeded (which one it was), so
// that a host's later calls copy from a finished model only.
inline constexpr CtlName iConvOK{"iConvOK"};
}  // namespace ctl

// Capacities the driver stores in the control record for the readers and
// the writer.
inline constexpr int kMXUsrTab = 10000;  // rows of the user section directory
inline constexpr int kMxMUSRGE = 13;     // integers per directory row
inline constexpr int kMXGEOS = 10000;    // geometries
inline constexpr int kMXGEPR = 20;       // reals per geometry row
inline constexpr int kMXADPR = 3;        // added-mass reals per element
inline constexpr int kGroupNameCodes = 40;  // name codes per group
inline constexpr int kMXMAPR = 58;       // reals per material row
inline constexpr int kICHMATWords = 9010;  // the material name record
// Load cases: the most the load reader keeps, and the words of one case
// title in ICLOTY.
inline constexpr int kMaxLoadCases = 1000;
inline constexpr int kTitleWords = 80;

// Words of the control record and of the output prefix.
inline constexpr int kMstruWords = 610;
inline constexpr int kPrefixWords = 256;

// The counts that array lengths are given in.
struct ModelCounts {
  std::int64_t NNP = 0, NEL = 0, NWMNPC = 0, NECC = 0, NLC = 0, NTRANS = 0, MXELNP = 0, NLDCS = 0;
};

// A named array: its name, data type ("IN" or "RE"), store class ("STRU",
// "SCRA", "SKIP") and its length in terms of the counts.  Scratch arrays
// whose length their booker chooses have no rule (length == nullptr).
struct ModelArray {
  std::string_view name;
  std::string_view dtype;
  std::string_view store;
  std::int64_t (*length)(const ModelCounts&) = nullptr;
  constexpr operator std::string_view() const { return name; }
  // The length for the counts C; only for arrays with a rule.
  constexpr std::int64_t len(const ModelCounts& C) const { return length(C); }
};

namespace arr {
using C = ModelCounts;
// The control record.
inline constexpr ModelArray MSTRU{"MSTRU", "IN", "STRU", [](const C&) -> std::int64_t { return kMstruWords; }};
// Joints.
inline constexpr ModelArray MNPEX{"MNPEX", "IN", "STRU", [](const C& c) { return c.NNP; }};
inline constexpr ModelArray NBOUN{"NBOUN", "IN", "STRU", [](const C& c) { return 6 * c.NNP; }};
inline constexpr ModelArray TCOORD{"TCOORD", "RE", "STRU", [](const C& c) { return 3 * c.NNP; }};
// The user section directory and the geometry list.
inline constexpr ModelArray MUSRGE{"MUSRGE", "IN", "STRU",
                                   [](const C&) -> std::int64_t { return kMXUsrTab * kMxMUSRGE; }};
inline constexpr ModelArray MEXGEO{"MEXGEO", "IN", "STRU", [](const C&) -> std::int64_t { return kMXGEOS; }};
inline constexpr ModelArray MGETYP{"MGETYP", "IN", "STRU", [](const C&) -> std::int64_t { return kMXGEOS; }};
inline constexpr ModelArray TCRGEO{"TCRGEO", "RE", "STRU",
                                   [](const C&) -> std::int64_t { return kMXGEPR * kMXGEOS; }};
// Elements.
inline constexpr ModelArray MELEX{"MELEX", "IN", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MELTYP{"MELTYP", "IN", "STRU", [](const C& c) { return c.NEL + 1; }};
inline constexpr ModelArray MELGEO{"MELGEO", "IN", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MELMAT{"MELMAT", "IN", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MPMNPC{"MPMNPC", "IN", "STRU", [](const C& c) { return c.NEL + 1; }};
inline constexpr ModelArray MNPC{"MNPC", "IN", "STRU", [](const C& c) { return c.NWMNPC; }};
inline constexpr ModelArray MELECC{"MELECC", "IN", "STRU", [](const C& c) { return c.NWMNPC; }};
inline constexpr ModelArray MELLOC{"MELLOC", "IN", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MELTRANS{"MELTRANS", "IN", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MEXLOC{"MEXLOC", "IN", "STRU", [](const C& c) { return c.NLC; }};
inline constexpr ModelArray MEXTRA{"MEXTRA", "IN", "STRU", [](const C& c) { return c.NTRANS; }};
inline constexpr ModelArray MEXECC{"MEXECC", "IN", "STRU", [](const C& c) { return c.NECC; }};
inline constexpr ModelArray ECC{"ECC", "RE", "STRU", [](const C& c) { return 9 * c.NECC; }};
inline constexpr ModelArray MNELNP{"MNELNP", "IN", "STRU", [](const C& c) { return c.NNP; }};
inline constexpr ModelArray MELNP{"MELNP", "IN", "STRU", [](const C& c) { return c.MXELNP * c.NNP; }};
// Arrays of the later readers and the writer.
inline constexpr ModelArray ZLOC{"ZLOC", "RE", "STRU", [](const C& c) { return 3 * c.NLC; }};
inline constexpr ModelArray RNTRAN{"RNTRAN", "RE", "STRU", [](const C& c) { return 9 * c.NTRANS; }};
inline constexpr ModelArray TNMASS{"TNMASS", "RE", "STRU", [](const C& c) { return 6 * c.NNP; }};
inline constexpr ModelArray ADMA{"ADMA", "RE", "STRU", [](const C& c) { return kMXADPR * c.NEL; }};
inline constexpr ModelArray X_ELMASS{"X_ELMASS", "RE", "STRU", [](const C& c) { return c.NEL; }};
inline constexpr ModelArray MELFLD{"MELFLD", "IN", "STRU", [](const C& c) { return c.NEL; }};
// Release codes, two per member (end 1, end 2), booked by the release reader.
inline constexpr ModelArray MELFIX{"MELFIX", "IN", "STRU", [](const C& c) { return 2 * c.NEL; }};
// Materials, booked by the material reader with NMA rows (MXMAPR reals per
// row in TMAPA), and its name record, kept for the rest of the run.
inline constexpr ModelArray MEXMAT{"MEXMAT", "IN", "STRU"};
inline constexpr ModelArray MATYP{"MATYP", "IN", "STRU"};
inline constexpr ModelArray TMAPA{"TMAPA", "RE", "STRU"};
inline constexpr ModelArray ICHMAT{"ICHMAT", "IN", "SCRA", [](const C&) -> std::int64_t { return kICHMATWords; }};
// Loads, booked by the load reader; the case is the slowest index.
inline constexpr ModelArray MEXLOA{"MEXLOA", "IN", "STRU", [](const C& c) { return c.NLDCS; }};
inline constexpr ModelArray ICLOTY{"ICLOTY", "IN", "STRU", [](const C& c) { return kTitleWords * c.NLDCS; }};
inline constexpr ModelArray MLOTYP{"MLOTYP", "IN", "STRU", [](const C& c) { return c.NEL * c.NLDCS; }};
inline constexpr ModelArray CONLOA{"CONLOA", "RE", "STRU", [](const C& c) { return 6 * c.NNP * c.NLDCS; }};
inline constexpr ModelArray DISLOA{"DISLOA", "RE", "STRU", [](const C& c) { return 6 * c.NEL * c.NLDCS; }};
inline constexpr ModelArray SURLOA{"SURLOA", "RE", "STRU", [](const C& c) { return 6 * c.NEL * c.NLDCS; }};
inline constexpr ModelArray VOLMLO{"VOLMLO", "RE", "STRU", [](const C& c) { return 3 * c.NLDCS; }};
// Member groups, booked by the group reader from the counts of its block:
// MEGR (NwMEGR members, internal numbers), MPMEGR and MPMGRP (NELGRP + 1
// pointers), ICEGR and ICGRUP (kGroupNameCodes x NELGRP name codes),
// MMGRUP (3 x NELGRP: the group ID, then two zeros), and ICHGRP, the quiet
// 32-character name table kept for the later readers.
inline constexpr ModelArray MEGR{"MEGR", "IN", "STRU"};
inline constexpr ModelArray MPMEGR{"MPMEGR", "IN", "STRU"};
inline constexpr ModelArray ICEGR{"ICEGR", "IN", "STRU"};
inline constexpr ModelArray ICGRUP{"ICGRUP", "IN", "STRU"};
inline constexpr ModelArray MPMGRP{"MPMGRP", "IN", "STRU"};
inline constexpr ModelArray MMGRUP{"MMGRUP", "IN", "STRU"};
inline constexpr ModelArray ICHGRP{"ICHGRP", "IN", "SCRA"};
// Node sets, only ever given by a host: MEXNSET (nNSet IDs), MPMNSET
// (nNSet + 1 pointers into MNSET, internal node numbers) and ICNSET, a
// control record of 32-character set names.
inline constexpr ModelArray MEXNSET{"MEXNSET", "IN", "STRU"};
inline constexpr ModelArray MPMNSET{"MPMNSET", "IN", "STRU"};
inline constexpr ModelArray MNSET{"MNSET", "IN", "STRU"};
inline constexpr ModelArray ICNSET{"ICNSET", "IN", "STRU"};
// The output prefix, one character code per word.
inline constexpr ModelArray ICRPRE{"ICRPRE", "IN", "SKIP", [](const C&) -> std::int64_t { return kPrefixWords; }};
// Scratch arrays; their bookers choose the lengths.
inline constexpr ModelArray MSCRA{"MSCRA", "IN", "SCRA"};
// MSCRA as the QEX writer books it for each record writer, and the load
// reader for the ID list of a line.
inline constexpr ModelArray MSCRA_SKIP{"MSCRA", "IN", "SKIP"};
// The release reader keeps its ID list in the structure class.
inline constexpr ModelArray MSCRA_STRU{"MSCRA", "IN", "STRU"};
// The ID list of one data line that expands beyond its reader's scratch list.
inline constexpr ModelArray MLIST{"MLIST", "IN", "SCRA"};
inline constexpr ModelArray TSCRA{"TSCRA", "RE", "SCRA"};
inline constexpr ModelArray MPCMDS{"MPCMDS", "IN", "SCRA"};
inline constexpr ModelArray CMDS{"CMDS", "RE", "SCRA"};
}  // namespace arr

// The arrays the driver books itself, each list in its booking order:
// after the joint reader, and after the element reader (an array the
// element reader booked already is found again and zeroed).
inline constexpr const ModelArray* kDriverGeometryArrays[] = {&arr::MUSRGE, &arr::MEXGEO,
                                                              &arr::MGETYP, &arr::TCRGEO};
inline constexpr const ModelArray* kDriverLaterArrays[] = {
    &arr::MELECC, &arr::MELLOC, &arr::ZLOC,   &arr::RNTRAN, &arr::ECC,    &arr::TNMASS,
    &arr::ADMA,   &arr::X_ELMASS, &arr::MEXECC, &arr::MEXLOC, &arr::MEXTRA, &arr::MELFLD,
};

// The load arrays, in their booking order.
inline constexpr const ModelArray* kLoadArrays[] = {&arr::MEXLOA, &arr::ICLOTY, &arr::MLOTYP,
                                                    &arr::CONLOA, &arr::DISLOA, &arr::SURLOA,
                                                    &arr::VOLMLO};

// Words of the load arrays per case by their rules (an integer is one
// word, a double two): 1 + 80 + NEL integers and 6 NNP + 12 NEL + 3 doubles.
constexpr std::int64_t loadWordsPerCase(std::int64_t NNP, std::int64_t NEL) {
  ModelCounts one;
  one.NNP = NNP;
  one.NEL = NEL;
  one.NLDCS = 1;
  std::int64_t words = 0;
  for (const ModelArray* a : kLoadArrays) words += (a->dtype == "RE" ? 2 : 1) * a->len(one);
  return words;
}

// The counts as the control record REC holds them.
ModelCounts modelCounts(IntView REC, int LUN, int& IERR);

// The store as every run sets it up in the work array IW of NWIWA words:
// 203 array numbers in dirty mode, 200 named arrays, and the control record
// MSTRU of 610 words, zeroed, upper-case and quiet (so counts nobody stored
// read as 0).  Messages go to LUN; a failure lowers IERR.  STOREOPEN tells
// whether the store's book-keeping got as far as being opened.
void modelStoreOpen(IntView IW, int NWIWA, int LUN, int& IERR, bool& STOREOPEN);

// The control record, fetched by name; empty when it is not booked.
IntView modelControl(IntView IW, int LUN, int& IERR);

// Books the model array A with the length of its rule for the counts C
// (store class and data type from the schema); the pointer goes to IPOS.
// A length outside the integer range is an error (message, IERR - 1).
void modelBook(IntView IW, const ModelArray& A, const ModelCounts& C, int& IPOS, int LUN,
               int& IERR);

// The one door to the model in a store: control values, array views and
// bookings, all through the schema's constants (no overload takes a text,
// so a misspelt name does not compile).  Messages go to LUN and failures
// lower IERR, as the store's own routines do.  Views are fetched anew on
// every call: a release compacts the store and moves what lies above.
class Model {
 public:
  Model(IntView IW, int LUN, int& IERR) : iw_(IW), lun_(LUN), ierr_(&IERR) {}

  IntView IW() const { return iw_; }
  RealView RW() const;
  // The control record MSTRU; empty when it is not booked.
  IntView control() const;
  // A control value (0 when the record does not hold the name).
  int get(CtlName N) const;
  void put(CtlName N, int V) const;
  ModelCounts counts() const;

  // The element pointer of A, 0 with a message when it is not booked.
  int pointer(const ModelArray& A) const;
  bool booked(const ModelArray& A) const;
  // A's elements: as many as its rule gives for the current counts (an
  // array without a rule: as many as it was booked with).  A view of the
  // wrong data type, or a rule longer than what is booked, is an error
  // (empty view).
  IntView ints(const ModelArray& A) const;
  RealView reals(const ModelArray& A) const;
  // Books A at the length of its rule for the current counts, or at LEN
  // for an array without a rule; store class and data type from the
  // schema.  Returns the pointer (0 after a failure).
  int book(const ModelArray& A) const;
  int book(const ModelArray& A, std::int64_t LEN) const;
  void zero(const ModelArray& A) const;
  // RELOPT "CLEAN" or "NOCLEAN", as ARFREE takes it.
  void release(const ModelArray& A, std::string_view RELOPT = "NOCLEAN") const;
  // Releases each of ARRAYS in turn ("NOCLEAN"), moving what lies above them once.
  void release(std::initializer_list<std::string_view> ARRAYS) const;

 private:
  // The length A was booked with, -1 when it holds no storage.
  std::int64_t bookedLength(const ModelArray& A) const;
  std::int64_t viewLength(const ModelArray& A, std::string_view DTYPE) const;
  IntView iw_;
  int lun_;
  int* ierr_;
};

}  // namespace kelvorn
