// Internals shared by the named-array layer's files: the store-type and
// data-type tables and the layer's system arrays.  Not for use outside
// store/.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn::arkey {

constexpr int kKeyLen = 10;  // words of a key record

// A store type: its key-record code and the NUMRAF counters (words 1..3) it
// advances.
struct StoreType {
  int code;
  bool count1, count2, count3;
  bool scratch;  // "SCRA": key word 10 is not written
};
// Decodes the first four characters of STORE (blank-padded); false when the
// text is not a store type.
bool decodeStore(std::string_view STORE, StoreType& st);
// The text a store code is read back as ("????" for none).
std::string_view storeText(int code);

// A data type: its key-record code, words per element and real flag.
struct DataType {
  int code, words, real;
};
bool decodeData(std::string_view DTYPE, DataType& dt);

// The layer's three system arrays, as views of exactly their lengths.
struct System {
  IntView NUMRAF, KEYRAF, IARRNM;
};
// Finds them silently; false when the layer was not started in this store.
bool findSystem(IntView IW, System& sys);

// The key record of array NUM (words 1..KEYLEN) or an empty view when NUM
// has no record within KEYRAF.
IntView keyRecord(IntView KEYRAF, int NUM, int KEYLEN);

// Advances the NUMRAF counters of the store type's classes.
void countArray(IntView NUMRAF, const StoreType& st);

}  // namespace kelvorn::arkey
