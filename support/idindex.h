// An index of integer IDs by position, for the lookups that would otherwise
// scan an ID array once per line (a joint named on a support line, a
// duplicate joint number).  find() answers exactly what a first-match linear
// search answers, in constant time: the first position that holds the ID.
//
// Open addressing with linear probing; the table doubles as IDs are added,
// so its size follows the model, not the most IDs the caller allows.
#pragma once

#include <cstdint>
#include <vector>

#include "support/workarray.h"

namespace kelvorn {

class IdIndex {
 public:
  // Room for up to MAXIDS IDs; empties the index.
  void reserve(int maxids);
  // Forgets every ID (the room stays).
  void clear();
  // The index of IDS(1..N): find(v) = first k with IDS(k) = v.  N must not
  // exceed the room reserved.
  void build(IntView IDS, int N);
  // Records ID at position K unless it is known already (the first position
  // stays).  Returns false when the room reserved is used up.
  bool add(std::int32_t id, int k);
  // The first position of ID, 0 when it is not known.
  int find(std::int32_t id) const;
  int size() const { return used_; }

 private:
  std::size_t slot(std::int32_t id) const;
  void grow();
  std::vector<std::int32_t> ids_;
  std::vector<std::int32_t> pos_;  // 0 marks an empty slot
  std::size_t mask_ = 0;
  int room_ = 0;
  int used_ = 0;
};

}  // namespace kelvorn
