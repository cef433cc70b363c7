// An index of integer IDs by position, for the lookups that would otherwise
// scan an ID array once per line (a joint named on a support line, a
// duplicate joint number).  find() answers exactly what a first-match linear
// search answers, in constant time: the first position that holds the ID.
//
// Models number their joints and members mostly from 1 upwards with few
// gaps, so positive IDs up to a few times the count of IDs sit in a table
// indexed by the ID itself (one load per lookup, in ID order when the IDs
// come in order).  Every other ID goes to a hash table with open addressing
// and linear probing.  Both tables grow as IDs come, so their size follows
// the model, not the most IDs the caller allows.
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
  int find(std::int32_t id) const {
    if (id > 0 && static_cast<std::uint32_t>(id) < direct_.size()) {
      const std::int32_t k = direct_[static_cast<std::uint32_t>(id)];
      if (k != 0 || hashUsed_ == 0) return k;
    }
    return hashUsed_ == 0 ? 0 : findHashed(id);
  }
  int size() const { return used_; }

 private:
  struct Slot {
    std::int32_t id;
    std::int32_t pos;  // 0 marks an empty slot
  };
  static_assert(sizeof(Slot) == sizeof(std::uint64_t));
  void buildTables(IntView IDS, int N);
  std::size_t slot(std::int32_t id) const;
  int findHashed(std::int32_t id) const;
  bool addHashed(std::int32_t id, int k);
  bool fitsDirect(std::int32_t id) const;
  void growDirect(std::size_t want);
  void growHash();
  // direct_[id] is the first position of ID (0: none, or ID lies in the
  // hash table because the direct table did not reach it when it came).
  std::vector<std::int32_t> direct_;
  std::vector<Slot> hash_;
  std::size_t mask_ = 0;
  int room_ = 0;
  int used_ = 0;
  int hashUsed_ = 0;
};

}  // namespace kelvorn
