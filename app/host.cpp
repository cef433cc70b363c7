// The host modes.  A host program keeps its own work array IW2 with a
// control record of its own; the driver reads the units and the output
// prefix from it and copies the converted model into it on request.
#include "app/host.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "store/str.h"
#include "support/format.h"
#include "support/vec.h"

namespace kelvorn {

namespace {

// The host's control record in IW2, at its booked length; empty (IERR
// lowered, the store's message to LPU) when the host has none.
IntView hostRecord(IntView IW2, int LPU, int& IERR) {
  if (IW2.size() == 0) {
    writeFmt(LPU, R"(/ 2X "*** ERROR IN KELVORN" / "   No host work array")");
    IERR -= 1;
    return {};
  }
  const int p = ARGTIP(IW2, arr::MSTRU, LPU, IERR);
  const int len = DMSINQ(IW2, arr::MSTRU, 1);
  if (p < 1 || len < 1 || p - 1 + static_cast<std::int64_t>(len) > IW2.size()) return {};
  return IW2.from(p, len);
}

// "Equal" needs the host's array at the same length, "Partly" copies the
// shorter length, "Diff" books the host's array (again) at the model's.
struct HostCopy {
  const ModelArray* array;
  std::string_view option;
};
constexpr std::string_view kEqual = "Equal", kPartly = "Partly", kDiff = "Diff";
constexpr HostCopy kHostCopies[] = {
    {&arr::MNPEX, kEqual},   {&arr::MELEX, kEqual},  {&arr::MNELNP, kEqual}, {&arr::MELNP, kEqual},
    {&arr::MELTYP, kEqual},  {&arr::MELMAT, kEqual}, {&arr::MELLOC, kEqual}, {&arr::MELGEO, kEqual},
    {&arr::MNPC, kEqual},    {&arr::MELECC, kEqual}, {&arr::MPMNPC, kEqual}, {&arr::NBOUN, kEqual},
    {&arr::MEXECC, kEqual},  {&arr::MEXGEO, kPartly}, {&arr::MGETYP, kPartly}, {&arr::MEXMAT, kPartly},
    {&arr::MATYP, kPartly},  {&arr::MEXLOC, kDiff},  {&arr::MEXLOA, kEqual}, {&arr::TCOORD, kEqual},
    {&arr::TCRGEO, kPartly}, {&arr::ZLOC, kDiff},    {&arr::ECC, kEqual},    {&arr::TMAPA, kPartly},
    {&arr::TNMASS, kEqual},  {&arr::CONLOA, kEqual}, {&arr::DISLOA, kEqual}, {&arr::VOLMLO, kEqual},
    {&arr::SURLOA, kEqual},  {&arr::RNTRAN, kEqual}, {&arr::ICLOTY, kDiff},  {&arr::MLOTYP, kDiff},
    {&arr::MEGR, kEqual},    {&arr::MPMEGR, kEqual}, {&arr::ICEGR, kEqual},  {&arr::ICGRUP, kEqual},
    {&arr::MMGRUP, kEqual},  {&arr::MPMGRP, kEqual},
};
static_assert(std::size(kHostCopies) == 38);

}  // namespace

void hostUnits(IntView IW2, HostUnits& U, int& IERR) {
  const int LPU = U.LPU;
  const IntView rec = hostRecord(IW2, LPU, IERR);
  if (IERR != 0 || rec.size() == 0) return;
  const int lti = GTSTRU(rec, ctl::LTI, LPU, IERR);
  const int lto = GTSTRU(rec, ctl::LTO, LPU, IERR);
  const int lrustd = GTSTRU(rec, ctl::LRUSTD, LPU, IERR);
  const int lpu = GTSTRU(rec, ctl::LPU, LPU, IERR);
  const int lpuqex = GTSTRU(rec, ctl::LPUQEX, LPU, IERR);
  U = {lti, lto, lrustd, lpu, lpuqex};
}

// IW is looked at through the store's silent inquiry: an array that never
// held a store reads as no conversion, without a store message.
bool hostConverted(IntView IW, int MODE, std::int32_t LAST, int LPU, int& IERR) {
  if (LAST != 0 && IW.size() > kMstruWords) {
    const int p = DMSINQ(IW, arr::MSTRU, 3);
    if (p >= 1 && DMSINQ(IW, arr::MSTRU, 1) == kMstruWords && p - 1 + std::int64_t{kMstruWords} <= IW.size()) {
      int e = 0;
      if (GTSTRU(IW.from(p, kMstruWords), ctl::iConvOK, 0, e) == LAST && e == 0) return true;
    }
  }
  writeFmt(LPU, R"(/ 2X "*** ERROR IN KELVORN" / "   Mode" I2 " needs a converted model in this work array")",
           {MODE});
  IERR -= 1;
  return false;
}

void hostCounts(IntView IW, IntView IW2, int LPU, int& IERR) {
  const IntView rec = Model(IW, LPU, IERR).control();
  if (IERR != 0) return;
  const CtlName names[] = {ctl::NNP,    ctl::NEL,    ctl::NBEAM,  ctl::NMA,    ctl::NGE,      ctl::NLC,
                           ctl::NTRANS, ctl::NECC,   ctl::MXELNP, ctl::NLDCS,  ctl::MXGEPR,   ctl::MXMAPR,
                           ctl::NWMNPC, ctl::NELGRP, ctl::MXICEGPR, ctl::NwMMGRUP, ctl::NwMEGR};
  int v[17] = {};
  for (int k = 0; k < 17; ++k) v[k] = GTSTRU(rec, names[k], LPU, IERR);
  if (IERR != 0) return;
  const int NNP = v[0], NEL = v[1], NLDCS = v[9], NELGRP = v[13];
  const int MXLDCX = NLDCS, NELLOA = NEL, NNPLOA = NNP;
  const IntView host = hostRecord(IW2, LPU, IERR);
  if (IERR != 0 || host.size() == 0) return;
  const struct {
    CtlName name;
    int value;
  } out[] = {{ctl::NNP, NNP},           {ctl::NEL, NEL},          {ctl::NBEAM, v[2]},
             {ctl::NMA, v[3]},          {ctl::NGE, v[4]},         {ctl::NLC, v[5]},
             {ctl::NTRANS, v[6]},       {ctl::NECC, v[7]},        {ctl::MXELNP, v[8]},
             {ctl::NWMNPC, v[12]},      {ctl::NLDCS, NLDCS},      {ctl::MXLDCX, MXLDCX},
             {ctl::NELLOA, NELLOA},     {ctl::NNPLOA, NNPLOA},    {ctl::MXGEPR, v[10]},
             {ctl::MXMAPR, v[11]},      {ctl::NELGRP, NELGRP},    {ctl::MXGRUP, NELGRP},
             {ctl::MXICEGPR, v[14]},    {ctl::NwMMGRUP, v[15]},   {ctl::NwMEGR, v[16]}};
  for (const auto& o : out) PTSTRU(host, o.name, o.value, LPU, IERR);
}

void hostArrays(IntView IW, IntView IW2, int LPU, int& IERR) {
  for (const HostCopy& c : kHostCopies) ARCOPY(IW, IW2, *c.array, c.option, LPU, IERR);
}

// A host array shorter than the prefix array is copied as far as it goes;
// the prefix ends there.
void hostPrefix(IntView IW, IntView IW2, int LPU, int& IERR) {
  int ipos = 0;
  modelBook(IW, arr::ICRPRE, {}, ipos, LPU, IERR);
  if (IERR != 0) return;
  ARZERO(IW, arr::ICRPRE, LPU, IERR);
  if (IERR != 0) return;
  const int phost = ARGTIP(IW2, arr::ICRPRE, LPU, IERR);
  if (IERR != 0 || phost < 1) return;
  const std::int64_t hostLen = std::min<std::int64_t>(DMSINQ(IW2, arr::ICRPRE, 1), IW2.size() - phost + 1);
  const int n = static_cast<int>(std::clamp<std::int64_t>(hostLen, 0, kPrefixWords));
  ipos = ARGTIP(IW, arr::ICRPRE, LPU, IERR);
  if (IERR != 0) return;
  ICOPY(IW2.from(phost, n), IW.from(ipos, kPrefixWords), n);
}

}  // namespace kelvorn
