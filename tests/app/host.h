// A host of the converter, as a program that calls the driver in its host
// modes would be: its own work array set up as a store, a quiet control
// record holding the five unit numbers, the STAAD file and the log opened
// on its units.  Shared by the host program and the host-mode tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/kelvorn.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/platform.h"
#include "support/workarray.h"

namespace kelvorn::host {

// The host's units: no terminal (so nothing is asked), the STAAD file, the
// log, the QEX file.
constexpr int kLTI = 0, kLTO = 6, kLRUSTD = 31, kLPU = 32, kLPUQEX = 33;

// A model of our own: loads in two cases, a support, a plate, a release,
// groups of members and of the plate.
inline constexpr std::string_view kModel =
    "STAAD SPACE\r\nhost fixture\r\nsecond title line\r\nUNIT METER NEWTON\r\nJOINT COORDINATES\r\n"
    "1 1 2 3; 2 1 2 0; 3 5 2 0; 4 5 2 4\r\nMEMBER INCIDENCES\r\n1 1 2; 2 2 3\r\n"
    "ELEMENT INCIDENCES SHELL\r\n3 1 2 3 4\r\n"
    "START GROUP DEFINITION\r\nMEMBER\r\n_BEAMS 1 2\r\nELEMENT\r\n_SLAB 3\r\nEND GROUP DEFINITION\r\n"
    "MEMBER PROPERTY\r\n1 2 PRIS YD 0.3 ZD 0.2\r\n"
    "ELEMENT PROPERTY\r\n3 THICKNESS 0.1\r\n"
    "MEMBER RELEASE\r\n2 START MZ\r\nSUPPORTS\r\n2 FIXED BUT FZ MX MY\r\n"
    "LOAD 1 TITLE ONE\r\nSELFWEIGHT Y -1\r\nJOINT LOAD\r\n1 FY -10\r\n3 FZ 5\r\n"
    "MEMBER LOAD\r\n1 UNI GY -2\r\nLOAD 2 TITLE TWO\r\nELEMENT LOAD\r\n3 PR GY -2\r\nFINISH\r\n";

struct Host {
  std::filesystem::path dir;
  WorkArray iw, iw2;  // the converter's work array and the host's own
  int nwiwa = 3000000;
  int ierr = 0;

  // A fresh folder holding the model, the current folder from now on; the
  // host's store with its record; the STAAD file and the log opened.
  explicit Host(std::string_view tag, std::string_view model = kModel) {
    dir = std::filesystem::temp_directory_path() /
          ("kelvorn-host-" + std::string(tag) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::ofstream(dir / "model.std", std::ios::binary) << model;
    iw.allocate(nwiwa);
    iw.trustZeros();  // only the converter's store writes to it
    iw2.allocate(1000000);
    bool open = false;
    modelStoreOpen(IW2(), 1000000, 0, ierr, open);
    setUnit(ctl::LTI, kLTI);
    setUnit(ctl::LTO, kLTO);
    setUnit(ctl::LRUSTD, kLRUSTD);
    setUnit(ctl::LPU, kLPU);
    setUnit(ctl::LPUQEX, kLPUQEX);
    plat::open(kLRUSTD, "model.std", plat::Status::Old);
    plat::open(kLPU, "host.log", plat::Status::Unknown);
  }
  ~Host() {
    plat::closeAll();
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(dir, ec);
  }
  IntView IW() const { return iw.IW(); }
  IntView IW2() const { return iw2.IW(); }

  int call(int mode) { return KELVORN(IW(), iw.RW(), nwiwa, IW2(), IntView(), mode); }

  IntView record() {
    int e = 0;
    return IW2().from(ARGTIP(IW2(), arr::MSTRU, 0, e), kMstruWords);
  }
  void setUnit(CtlName name, int value) { PTSTRU(record(), name, value, 0, ierr); }
  int value(CtlName name) {
    int e = 0;
    return GTSTRU(record(), name, 0, e);
  }
  // A value of the converter's own control record.
  int converted(CtlName name) {
    int e = 0;
    return GTSTRU(modelControl(IW(), 0, e), name, 0, e);
  }

  // Books NAME in the host's store with LEN elements of the given type.
  void book(std::string_view name, std::int64_t len, std::string_view dtype) {
    int p = 0;
    ARBOOK(IW2(), name, p, static_cast<int>(len), "STRU", dtype, 0, ierr);
    ARZERO(IW2(), name, 0, ierr);
  }
  // The words of NAME in work array W (two per element for reals); empty
  // when it has no storage.
  static std::vector<std::int32_t> words(IntView W, std::string_view name) {
    const int adr = DMSINQ(W, name, 3);
    if (adr <= 0) return {};
    const std::int64_t n = static_cast<std::int64_t>(DMSINQ(W, name, 1)) * DMSINQ(W, name, 2);
    return std::vector<std::int32_t>(&W(adr), &W(adr) + n);
  }
  std::string log() {
    plat::flush(kLPU);
    std::ifstream in(dir / "host.log", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// The arrays a host receives, with the copy rule the driver applies.
enum class Rule { Equal, Partly, Diff };
struct Copied {
  const ModelArray* array;
  Rule rule;
};
inline const std::vector<Copied>& copiedArrays() {
  static const std::vector<Copied> list = {
      {&arr::MNPEX, Rule::Equal},   {&arr::MELEX, Rule::Equal},   {&arr::MNELNP, Rule::Equal},
      {&arr::MELNP, Rule::Equal},   {&arr::MELTYP, Rule::Equal},  {&arr::MELMAT, Rule::Equal},
      {&arr::MELLOC, Rule::Equal},  {&arr::MELGEO, Rule::Equal},  {&arr::MNPC, Rule::Equal},
      {&arr::MELECC, Rule::Equal},  {&arr::MPMNPC, Rule::Equal},  {&arr::NBOUN, Rule::Equal},
      {&arr::MEXECC, Rule::Equal},  {&arr::MEXGEO, Rule::Partly}, {&arr::MGETYP, Rule::Partly},
      {&arr::MEXMAT, Rule::Partly}, {&arr::MATYP, Rule::Partly},  {&arr::MEXLOC, Rule::Diff},
      {&arr::MEXLOA, Rule::Equal},  {&arr::TCOORD, Rule::Equal},  {&arr::TCRGEO, Rule::Partly},
      {&arr::ZLOC, Rule::Diff},     {&arr::ECC, Rule::Equal},     {&arr::TMAPA, Rule::Partly},
      {&arr::TNMASS, Rule::Equal},  {&arr::CONLOA, Rule::Equal},  {&arr::DISLOA, Rule::Equal},
      {&arr::VOLMLO, Rule::Equal},  {&arr::SURLOA, Rule::Equal},  {&arr::RNTRAN, Rule::Equal},
      {&arr::ICLOTY, Rule::Diff},   {&arr::MLOTYP, Rule::Diff},   {&arr::MEGR, Rule::Equal},
      {&arr::MPMEGR, Rule::Equal},  {&arr::ICEGR, Rule::Equal},   {&arr::ICGRUP, Rule::Equal},
      {&arr::MMGRUP, Rule::Equal},  {&arr::MPMGRP, Rule::Equal},
  };
  return list;
}

// Books in the host's store every array that mode 5 fills, from the counts
// that mode 4 put into the host record: the "Equal" arrays at the lengths
// the model has, the "Partly" ones at the used part only (the geometry and
// material lists), and the "Diff" ones at one element, which the copy
// books again at the model's length.
inline void bookReceivers(Host& h) {
  ModelCounts c;
  c.NNP = h.value(ctl::NNP);
  c.NEL = h.value(ctl::NEL);
  c.NWMNPC = h.value(ctl::NWMNPC);
  c.NECC = h.value(ctl::NECC);
  c.NLC = h.value(ctl::NLC);
  c.NTRANS = h.value(ctl::NTRANS);
  c.MXELNP = h.value(ctl::MXELNP);
  c.NLDCS = h.value(ctl::MXLDCX);
  const std::int64_t NGE = h.value(ctl::NGE), NMA = h.value(ctl::NMA), NELGRP = h.value(ctl::NELGRP);
  for (const Copied& k : copiedArrays()) {
    const ModelArray& a = *k.array;
    std::int64_t len = 0;
    if (k.rule == Rule::Diff) len = 1;
    else if (&a == &arr::MEXGEO || &a == &arr::MGETYP) len = NGE;
    else if (&a == &arr::TCRGEO) len = h.value(ctl::MXGEPR) * NGE;
    else if (&a == &arr::MEXMAT || &a == &arr::MATYP) len = NMA;
    else if (&a == &arr::TMAPA) len = h.value(ctl::MXMAPR) * NMA;
    else if (&a == &arr::MEGR) len = h.value(ctl::NwMEGR);
    else if (&a == &arr::MPMEGR || &a == &arr::MPMGRP) len = NELGRP + 1;
    else if (&a == &arr::ICEGR || &a == &arr::ICGRUP) len = h.value(ctl::MXICEGPR) * NELGRP;
    else if (&a == &arr::MMGRUP) len = h.value(ctl::NwMMGRUP);
    else len = a.len(c);
    h.book(a.name, len, a.dtype);
  }
}

}  // namespace kelvorn::host
