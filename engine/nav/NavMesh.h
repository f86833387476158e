#pragma once
// The scene's navigation mesh (Recast) and the one crowd (DetourCrowd) that moves every
// NavMeshAgent.
//
// Baking reads the NavMeshGeometry markers of the loaded scenes (active objects, enabled
// components): walkable shapes are rasterized, obstacle volumes are cut out and the agent radius
// is eroded around them. It runs
//   - after each scene becomes active (SceneManager::OnSceneLoaded) and once marked geometry is
//     added, enabled, disabled or destroyed: at the next crowd step, query, agent call or figure
//     asked for, whichever comes first (so a scene whose start places its level's geometry
//     bakes once, with it),
//   - whenever Bake() is called. Moving marked geometry needs MarkDirty() or Bake().
// A bake of the same settings and geometry as a recent one (a level played again) takes that
// bake's tiles instead of running Recast again.
// An optional NavMeshSurface component in the scene overrides settings() for its bakes.
//
// The crowd steps once a frame in the Engine::Phase::Tweens hook, i.e. after Update and the
// routines and before LateUpdate, on Time::deltaTime; that is where agents' transforms are
// written. A time scale of 0 freezes the agents.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class FieldVisitor;
namespace nav {
bool Bake(bool explicitCall);
}

struct NavMeshBuildSettings {
  float cellSize = 0.3f;     // voxel size on x and z, metres
  float cellHeight = 0.1f;   // voxel size on y
  float agentRadius = 0.5f;  // clearance kept from walls and obstacles
  float agentHeight = 2.0f;  // headroom needed
  float agentClimb = 0.4f;   // step height an agent climbs
  float agentMaxSlope = 45;  // degrees
  float minRegionArea = 4;   // m²; smaller islands are dropped
  int tileSize = 128;        // cells per tile side; tiles bake in parallel
  void Fields(FieldVisitor& v);
};

// A path as a polyline of corners, from its start to its end.
struct NavMeshPath {
  enum class Status { PathComplete, PathPartial, PathInvalid };
  std::vector<Vec3> corners;
  Status status = Status::PathInvalid;
  float Length() const;
  void ClearCorners() {
    corners.clear();
    status = Status::PathInvalid;
  }
};

class NavMesh {
 public:
  // Defaults for bakes without a NavMeshSurface; restored by Engine::Reset.
  static NavMeshBuildSettings& settings();

  // Bakes now from the loaded scenes' geometry. False (and a log line) when there is nothing
  // walkable; the old mesh is dropped either way.
  static bool Bake();
  // The geometry changed: rebake before the next step or query.
  static void MarkDirty();
  // True when a mesh with at least one polygon exists (rebaking first if dirty).
  static bool IsBaked();

  // Nearest point of the mesh within maxDistance of source.
  static bool SamplePosition(const Vec3& source, float maxDistance, Vec3& out);
  // Corners of the shortest path; true when some path (complete or partial) was found.
  static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);

  // One crowd step (the frame hook calls it with Time::deltaTime).
  static void Step(float dt);

  // Figures of the last bake.
  static int TileCount();
  static int PolygonCount();
  static float LastBakeMilliseconds();
  static int AgentsInCrowd();

  // Drops the mesh and the crowd (agents rejoin at the next bake) and restores the default
  // settings (the Reset hook).
  static void Clear();

 private:
  friend bool nav::Bake(bool explicitCall);
  static bool BakeNow(bool explicitCall);
};

}  // namespace engine
