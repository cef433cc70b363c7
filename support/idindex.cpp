// Index of integer IDs by their first position (see idindex.h).
#include "support/idindex.h"

#include <algorithm>

namespace kelvorn {

void IdIndex::reserve(int maxids) {
  room_ = std::max(maxids, 0);
  // At most half full, so probe runs stay short.
  std::size_t n = 16;
  while (n < 2 * static_cast<std::size_t>(room_)) n *= 2;
  ids_.assign(n, 0);
  pos_.assign(n, 0);
  mask_ = n - 1;
  used_ = 0;
}

void IdIndex::clear() {
  std::fill(pos_.begin(), pos_.end(), 0);
  used_ = 0;
}

std::size_t IdIndex::slot(std::int32_t id) const {
  // Fibonacci hashing spreads consecutive IDs over the table.
  std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(h >> 32) & mask_;
}

void IdIndex::build(IntView IDS, int N) {
  clear();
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
