// Index of integer IDs by their first position (see idindex.h).
#include "support/idindex.h"

#include <algorithm>
#include <bit>

namespace kelvorn {

void IdIndex::reserve(int maxids) {
  room_ = std::max(maxids, 0);
  // The table starts small and doubles as IDs come (see add): a reader sized
  // for the largest model costs nothing for a small one.
  ids_.assign(16, 0);
  pos_.assign(16, 0);
  mask_ = 15;
  used_ = 0;
}

void IdIndex::clear() {
  std::fill(pos_.begin(), pos_.end(), 0);
  used_ = 0;
}

void IdIndex::grow() {
  std::vector<std::int32_t> ids(2 * ids_.size(), 0), pos(2 * pos_.size(), 0);
  ids.swap(ids_);
  pos.swap(pos_);
  mask_ = ids_.size() - 1;
  // Each ID is in the table once, with its first position: moving the
  // entries keeps every answer of find().
  for (std::size_t k = 0; k < pos.size(); ++k) {
    if (pos[k] == 0) continue;
    std::size_t s = slot(ids[k]);
    while (pos_[s] != 0) s = (s + 1) & mask_;
    ids_[s] = ids[k];
    pos_[s] = pos[k];
  }
}

std::size_t IdIndex::slot(std::int32_t id) const {
  // Fibonacci hashing spreads consecutive IDs over the table.
  std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(h >> 32) & mask_;
}

void IdIndex::build(IntView IDS, int N) {
  clear();
  // Sized for all N at once: growing through every power of two on the way
  // would allocate (and fault in) twice the final table.
  const std::size_t want = std::bit_ceil(2 * static_cast<std::size_t>(std::clamp(N, 0, room_)));
  if (want > pos_.size()) {
    ids_.assign(want, 0);
    pos_.assign(want, 0);
    mask_ = want - 1;
  }
  for (int k = 1; k <= N; ++k) add(IDS(k), k);
}

bool IdIndex::add(std::int32_t id, int k) {
  if (pos_.empty()) return false;
  std::size_t s = slot(id);
  while (pos_[s] != 0) {
    if (ids_[s] == id) return true;
    s = (s + 1) & mask_;
  }
  if (used_ >= room_) return false;
  // At most half full, so probe runs stay short.
  if (2 * static_cast<std::size_t>(used_ + 1) > pos_.size()) {
    grow();
    s = slot(id);
    while (pos_[s] != 0) s = (s + 1) & mask_;
  }
  ids_[s] = id;
  pos_[s] = k;
  ++used_;
  return true;
}

int IdIndex::find(std::int32_t id) const {
  if (pos_.empty()) return 0;
  std::size_t s = slot(id);
  while (pos_[s] != 0) {
    if (ids_[s] == id) return pos_[s];
    s = (s + 1) & mask_;
  }
  return 0;
}

}  // namespace kelvorn
