#pragma once
// Shared state of the nav folder (includes Detour): include only from engine/nav/*.cpp.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshGeometry;

namespace nav {

// Walkable triangles by grid cell, for exact surface heights (the mesh is voxel-quantized).
struct GroundIndex {
  struct Tri {
    Vec3 a, b, c;
  };
  std::vector<Tri> tris;
  std::vector<std::vector<int>> cells;
  Vec2 origin{0, 0};
  float cell = 4;
  int w = 0, h = 0;
  void Build(std::vector<Tri> walkable);
  // Height of the highest walkable triangle at (x, z) with y in [lo, hi]; false if none.
  bool Height(float x, float z, float lo, float hi, float& y) const;
};

struct World {
  NavMeshBuildSettings settings;
  NavMeshBuildSettings used;  // of the current mesh
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  GroundIndex ground;
  // Awake components; slots go null while a step iterates.
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshGeometry*> geometry;
  int iterating = 0;
  bool dirty = false;
  int bakeId = 0;  // bumped by every bake
  int tiles = 0;
  int polys = 0;
  float bakeMs = 0;
};

World& W();
// Bakes; an automatic bake with nothing to bake only logs when agents or obstacles expect a mesh.
bool Bake(bool explicitCall);
// Rebakes if dirty; true when a mesh and crowd exist.
bool Ready();
// Y of p corrected to the exact walkable surface just below the mesh point.
Vec3 OnGround(const Vec3& p);
// Nearest polygon within half extents; ref 0 if none.
dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& out);
void Unregister(std::vector<NavMeshAgent*>& list, NavMeshAgent* a);
void Unregister(std::vector<NavMeshGeometry*>& list, NavMeshGeometry* g);

inline const float* F(const Vec3& v) { return &v.x; }
inline Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace nav
}  // namespace engine
