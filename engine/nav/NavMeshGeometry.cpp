/*
 * Registers shapes for the navmesh bake and gives their corners in world space. Awake, enabling,
 * disabling and destruction each mark the mesh dirty; a change to a field or the transform does
 * not do so here.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/nav/NavInternal.h"

namespace engine {

void NavMeshGeometry::Fields(FieldVisitor& v) {
  v("kind", kind);
  v("shape", shape);
  v("size", size);
  v("center", center);
}

void NavMeshGeometry::Awake() {
  auto& list = nav::W().geometry;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  NavMesh::MarkDirty();
}

void NavMeshGeometry::OnEnable() { NavMesh::MarkDirty(); }
void NavMeshGeometry::OnDisable() { NavMesh::MarkDirty(); }

void NavMeshGeometry::OnDestroy() {
  nav::Unregister(nav::W().geometry, this);
  NavMesh::MarkDirty();
}

NavMeshGeometry::~NavMeshGeometry() { nav::Unregister(nav::W().geometry, this); }

int NavMeshGeometry::WorldCorners(Vec3 out[8]) const {
  const Transform& t = transform();
  Vec3 h = size * 0.5f;
  if (shape == Shape::Plane) {
    const Vec2 q[4] = {{-h.x, -h.z}, {h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}};
    for (int i = 0; i < 4; ++i) out[i] = t.TransformPoint(center + Vec3(q[i].x, 0, q[i].y));
    return 4;
  }
  // The bits of i choose the signs of x, y and z: i = 5 (binary 101) is +x, -y, +z. A plane's four
  // corners instead run round its edge.
  for (int i = 0; i < 8; ++i) {
    Vec3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    out[i] = t.TransformPoint(center + local);
  }
  return 8;
}

}  // namespace engine
