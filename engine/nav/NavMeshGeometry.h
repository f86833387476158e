#pragma once
// Marks an object's shape for the navmesh bake: a walkable box or plane (ground, platforms,
// ramps) or an obstacle box cut out of the mesh (crates, walls). The shape takes the object's
// world transform (position, rotation, scale).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshGeometry : public Component {
 public:
  enum class Kind { Walkable, Obstacle };
  enum class Shape { Box, Plane };

  Kind kind = Kind::Walkable;
  Shape shape = Shape::Box;
  Vec3 size{1, 1, 1};    // box size; a plane (local XZ, facing +Y) uses x and z
  Vec3 center{0, 0, 0};  // local offset of the shape's centre

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~NavMeshGeometry() override;

  // World corners: 8 for a box, 4 for a plane.
  int WorldCorners(Vec3 out[8]) const;
};

// Bake settings for the scene it is in (overrides NavMesh::settings()).
class NavMeshSurface : public Component {
 public:
  NavMeshBuildSettings settings;  // its fields are the component's fields
  void Fields(FieldVisitor& v) override { settings.Fields(v); }
};

}  // namespace engine
