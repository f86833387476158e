#pragma once
// Finished bakes by their input: a level played again (or any scene whose marked geometry and
// settings come out the same) gets its tiles back without running Recast. The key holds every
// byte the tile builds read, so a hit is exact; a few recent bakes are kept.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::nav {

struct BakeKey {
  std::vector<unsigned char> bytes;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a of the bytes
  void Add(const void* data, size_t size);
  template <class T>
  void Add(const std::vector<T>& v) {
    Add(v.data(), v.size() * sizeof(T));
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
};

// One built tile's Detour data (empty when the tile holds nothing).
struct CachedTile {
  std::vector<unsigned char> data;
  int polys = 0;
};

// The tiles of a bake with this key, or null.
const std::vector<CachedTile>* FindBake(const BakeKey& key);
void KeepBake(BakeKey key, std::vector<CachedTile> tiles);
int CachedBakeCount();

}  // namespace engine::nav
