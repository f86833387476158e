/*
 * Keeps the tiles of up to six bakes in memory, most recently used first. FindBake moves a match
 * to the front, and KeepBake adds at the front and drops from the back.
 */
#include "engine/nav/BakeCache.h"

#include <deque>

namespace engine::nav {
namespace {

constexpr size_t kKept = 6;

struct Entry {
  BakeKey key;
  std::vector<CachedTile> tiles;
};

// Most recent first.
std::deque<Entry>& Entries() {
  static std::deque<Entry> e;
  return e;
}

}  // namespace

void BakeKey::Add(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  bytes.insert(bytes.end(), p, p + size);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
}

const std::vector<CachedTile>* FindBake(const BakeKey& key) {
  auto& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // The hash only rules out mismatches cheaply; the full bytes decide, so a collision cannot
    // return the wrong tiles.
    if (entries[i].key.hash != key.hash || entries[i].key.bytes != key.bytes) continue;
    if (i > 0) {
      Entry e = std::move(entries[i]);
      entries.erase(entries.begin() + static_cast<long>(i));
      entries.push_front(std::move(e));
    }
    // Use the pointer before the next FindBake or KeepBake, which may move or drop the entry.
    return &entries.front().tiles;
  }
  return nullptr;
}

void KeepBake(BakeKey key, std::vector<CachedTile> tiles) {
  auto& entries = Entries();
  entries.push_front({std::move(key), std::move(tiles)});
  while (entries.size() > kKept) entries.pop_back();
}

int CachedBakeCount() { return static_cast<int>(Entries().size()); }

}  // namespace engine::nav
