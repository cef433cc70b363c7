// The geometry list: every cross-section of the model once, in MEXGEO
// (external ID), MGETYP (type code) and TCRGEO (MXGEPR reals per entry, SI
// units), NGE entries in use out of MXGEOS.  This file holds the type codes,
// the external ID schemes of the producers, and the find-or-append step that
// a property line runs after its producer has returned (Stad_GeoFind).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "support/workarray.h"

namespace kelvorn {

// Geometry type codes (the QEX record each becomes in brackets).
constexpr int kGeoPipe = 1;      // PIPE
constexpr int kGeoIProfile = 2;  // IHPROFIL
constexpr int kGeoBox = 3;       // BOX
constexpr int kGeoGeneral = 4;   // GENBEAM
constexpr int kGeoAngle = 5;     // LSECTION
constexpr int kGeoPlate = 10;    // PLTHICK

// Capacity of the list and reals per section row.
constexpr int kGeoCapacity = 10000;  // MXGEOS
constexpr int kGeoRowLen = 20;       // MXGEPR

// External ID schemes.  Table row r of type k: k*10000 + r (British,
// American) or k*100000 + r (European); user profile file data line n of
// type k: k*100000 + n.  A section given by parameters is handed back as the
// negative of its base and stored as base + its entry number.
constexpr int kGeoTabScale = 10000;
constexpr int kGeoEuroTabScale = 100000;
constexpr int kGeoUserScale = 100000;
constexpr int kGeoBasePipe = 91000;
constexpr int kGeoBaseIProfile = 92000;
constexpr int kGeoBaseBox = 93000;
constexpr int kGeoBaseGeneral = 94000;
constexpr int kGeoEuroBasePipe = 910000;
constexpr int kGeoEuroBaseIProfile = 920000;
constexpr int kGeoEuroBaseBox = 930000;
constexpr int kGeoEuroBaseGeneral = 940000;
constexpr int kGeoBasePlate = 100000;

// The lookups of Stad_GeoFind in constant time: external ID to its entry,
// and the entries that took a reserve ID in place of the ID their producer
// returned.  The caller keeps one for the whole property pass; it follows
// the list by itself (an index that does not know all NGE entries is built
// again from MEXGEO).
class GeoIndex {
 public:
  void clear();

 private:
  friend void Stad_GeoFind(int, int, RealView, int&, IntView, RealView, IntView, int, int,
                           GeoIndex&, int&, int, int&);
  std::unordered_map<std::int32_t, int> byId_;                // ID -> first entry
  std::unordered_map<std::int32_t, std::vector<int>> moved_;  // returned ID -> entries
  int known_ = -1;         // entries 1..known_ are in byId_
  std::int64_t maxId_ = 0;
  std::int64_t lastReserve_ = 0;
};

// Finds or appends the geometry of one property line.  ID, ITYPE and ROW
// (MXGEPR reals) are what the producer returned; a negative ID is
// parametric (its magnitude the base).  The entry whose ID is the returned
// value (or the base) is taken when its type code and all MXGEPR row words
// equal ITYPE and ROW; so is an entry that took a reserve ID in place of the
// returned value.  Otherwise NGE rises by 1 and the new entry gets the ID
// (base + NGE for a parametric ID), the type and the row.  When that ID is
// held already, the entry takes the next number of a reserve above every ID
// in the list and the log LPU gets a warning.  IGEO = the entry's internal
// number.  More than MXGEOS entries, or an ID outside the 32-bit range, is
// an error: message to LPU, IERR lowered by 1, IGEO = 0, the list unchanged.
void Stad_GeoFind(int ID, int ITYPE, RealView ROW, int& NGE, IntView MEXGEO, RealView TCRGEO,
                  IntView MGETYP, int MXGEPR, int MXGEOS, GeoIndex& INDEX, int& IGEO, int LPU,
                  int& IERR);

}  // namespace kelvorn
