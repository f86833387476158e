#pragma once
// Triangle meshes for the low-poly look: every triangle carries its own face normal, so lighting
// is flat. The primitives follow the usual unit sizes: cube 1 on a side, sphere 1 across,
// capsule and cylinder 2 tall and 1 across (along Y), plane 10 x 10 facing +Y, quad 1 x 1
// facing -Z.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

class Mesh {
 public:
  enum class Primitive { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

  Mesh() = default;
  Mesh(const Mesh& o) : vertices(o.vertices), boundsMin(o.boundsMin), boundsMax(o.boundsMax) {}

  // A triangle list (three vertices per triangle, counter-clockwise seen from outside).
  std::vector<MeshVertex> vertices;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  // Bump after changing vertices so the GPU copy is refreshed.
  unsigned version = 0;

  // Adds a triangle with its face normal.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                   Vec2 uc = {1, 1});
  void RecalculateBounds();
  int triangleCount() const { return static_cast<int>(vertices.size() / 3); }
  uint64_t uid() const { return uid_; }

  // Shared, built once.
  static std::shared_ptr<const Mesh> GetPrimitive(Primitive p);
  static std::shared_ptr<Mesh> Build(Primitive p);
  static bool ParsePrimitive(std::string_view name, Primitive& out);
  static const char* PrimitiveName(Primitive p);

 private:
  static uint64_t NextUid() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  uint64_t uid_ = NextUid();
};

}  // namespace engine
