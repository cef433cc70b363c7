// Index of integer IDs by their first position (see idindex.h).
#include "support/idindex.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvorn {

namespace {

// The direct table reaches an ID when it is at most this many times the
// IDs known so far (plus a start): its memory stays within a few words per
// ID, as the hash table's does.
constexpr std::size_t kDenseFactor = 4;
constexpr std::size_t kDenseStart = 1024;
constexpr std::size_t kHashStart = 16;

// The readers index the same ID arrays one after the other (the elements
// five or six times a run), so the last indexes built are kept with the IDs
// they were built from and their tables are copied when the same IDs come
// again into an index of the same room and table sizes: the copy is what
// building would give, at a fraction of its cost.  Small lists are built.
constexpr int kKeepFrom = 1024;
struct Built {
  std::vector<std::int32_t> ids;
  int room = 0;
  std::size_t directBefore = 0, hashBefore = 0;
  std::vector<std::int32_t> direct;
  std::vector<std::uint64_t> hash;  // the slots, as built
  std::size_t mask = 0;
  int used = 0, hashUsed = 0;
};
constexpr std::size_t kKept = 2;
struct Kept {
  Built built[kKept];
  std::size_t next = 0;
};
// Never destroyed, so an index built while statics are torn down still works.
Kept& kept() {
  static Kept& k = *new Kept;
  return k;
}

bool sameIds(const Built& b, IntView IDS, int N) {
  return static_cast<std::size_t>(N) == b.ids.size() &&
         std::memcmp(b.ids.data(), IDS.data(), b.ids.size() * sizeof(std::int32_t)) == 0;
}

}  // namespace

void IdIndex::reserve(int maxids) {
  room_ = std::max(maxids, 0);
  // Both tables start small and grow as IDs come (see add): a reader sized
  // for the largest model costs nothing for a small one.
  direct_.assign(kHashStart, 0);
  hash_.assign(kHashStart, Slot{0, 0});
  mask_ = kHashStart - 1;
  used_ = 0;
  hashUsed_ = 0;
}

void IdIndex::clear() {
  std::fill(direct_.begin(), direct_.end(), 0);
  std::fill(hash_.begin(), hash_.end(), Slot{0, 0});
  used_ = 0;
  hashUsed_ = 0;
}

std::size_t IdIndex::slot(std::int32_t id) const {
  // Fibonacci hashing spreads consecutive IDs over the table.
  std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(h >> 32) & mask_;
}

int IdIndex::findHashed(std::int32_t id) const {
  std::size_t s = slot(id);
  while (hash_[s].pos != 0) {
    if (hash_[s].id == id) return hash_[s].pos;
    s = (s + 1) & mask_;
  }
  return 0;
}

bool IdIndex::fitsDirect(std::int32_t id) const {
  return id > 0 && static_cast<std::size_t>(id) <
                       kDenseFactor * (static_cast<std::size_t>(used_) + 1) + kDenseStart;
}

void IdIndex::growDirect(std::size_t want) {
  // Doubling keeps the copies linear in the IDs; IDs already in the hash
  // table stay there (find looks there for what the direct table lacks).
  direct_.resize(std::max(std::bit_ceil(want), 2 * direct_.size()), 0);
}

void IdIndex::growHash() {
  std::vector<Slot> old(2 * hash_.size(), Slot{0, 0});
  old.swap(hash_);
  mask_ = hash_.size() - 1;
  // Each ID is in the table once, with its first position: moving the
  // entries keeps every answer of find().
  for (const Slot& e : old) {
    if (e.pos == 0) continue;
    std::size_t s = slot(e.id);
    while (hash_[s].pos != 0) s = (s + 1) & mask_;
    hash_[s] = e;
  }
}

void IdIndex::build(IntView IDS, int N) {
  const bool keep = N >= kKeepFrom && N <= IDS.size();
  if (keep) {
    for (const Built& b : kept().built) {
      if (b.room != room_ || b.directBefore != direct_.size() || b.hashBefore != hash_.size() ||
          !sameIds(b, IDS, N))
        continue;
      direct_ = b.direct;
      hash_.resize(b.hash.size());
      std::memcpy(hash_.data(), b.hash.data(), b.hash.size() * sizeof(Slot));
      mask_ = b.mask;
      used_ = b.used;
      hashUsed_ = b.hashUsed;
      return;
    }
  }
  const std::size_t directBefore = direct_.size(), hashBefore = hash_.size();
  buildTables(IDS, N);
  if (!keep) return;
  Kept& k = kept();
  Built& b = k.built[k.next];
  k.next = (k.next + 1) % kKept;
  b.ids.assign(IDS.data(), IDS.data() + N);
  b.room = room_;
  b.directBefore = directBefore;
  b.hashBefore = hashBefore;
  b.direct = direct_;
  b.hash.resize(hash_.size());
  std::memcpy(b.hash.data(), hash_.data(), hash_.size() * sizeof(Slot));
  b.mask = mask_;
  b.used = used_;
  b.hashUsed = hashUsed_;
}

void IdIndex::buildTables(IntView IDS, int N) {
  clear();
  const int n = std::clamp(N, 0, room_);
  // Sized for all N at once: growing through every power of two on the way
  // would allocate (and fault in) twice the final tables.
  std::size_t top = 0;
  int hashed = 0;
  const std::size_t reach = kDenseFactor * static_cast<std::size_t>(n) + kDenseStart;
  for (int k = 1; k <= n; ++k) {
    const std::int32_t id = IDS(k);
    if (id > 0 && static_cast<std::size_t>(id) < reach) {
      top = std::max(top, static_cast<std::size_t>(id));
    } else {
      ++hashed;
    }
  }
  if (top >= direct_.size()) direct_.assign(top + 1, 0);
  const std::size_t want = std::bit_ceil(2 * static_cast<std::size_t>(hashed));
  if (want > hash_.size()) {
    hash_.assign(want, Slot{0, 0});
    mask_ = want - 1;
  }
  for (int k = 1; k <= N; ++k) {
    const std::int32_t id = IDS(k);
    const auto at = static_cast<std::uint32_t>(id);
    // While nothing is hashed, an ID the direct table reaches is known
    // exactly when its word is set.
    if (id > 0 && at < direct_.size() && hashUsed_ == 0) {
      if (direct_[at] == 0 && used_ < room_) {
        direct_[at] = k;
        ++used_;
      }
      continue;
    }
    add(id, k);
  }
}

bool IdIndex::addHashed(std::int32_t id, int k) {
  if (hash_.empty()) return false;
  std::size_t s = slot(id);
  while (hash_[s].pos != 0) {
    if (hash_[s].id == id) return true;
    s = (s + 1) & mask_;
  }
  if (used_ >= room_) return false;
  // At most half full, so probe runs stay short.
  if (2 * static_cast<std::size_t>(hashUsed_ + 1) > hash_.size()) {
    growHash();
    s = slot(id);
    while (hash_[s].pos != 0) s = (s + 1) & mask_;
  }
  hash_[s] = Slot{id, k};
  ++used_;
  ++hashUsed_;
  return true;
}

bool IdIndex::add(std::int32_t id, int k) {
  if (hash_.empty()) return false;
  const auto at = static_cast<std::uint32_t>(id);
  if (id <= 0 || (at >= direct_.size() && !fitsDirect(id))) return addHashed(id, k);
  if (at < direct_.size() && direct_[at] != 0) return true;
  if (hashUsed_ > 0 && findHashed(id) != 0) return true;
  if (used_ >= room_) return false;
  if (at >= direct_.size()) growDirect(static_cast<std::size_t>(at) + 1);
  direct_[at] = k;
  ++used_;
  return true;
}

}  // namespace kelvorn
