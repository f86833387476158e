/*
 * Generates the built-in shapes as plain triangle lists with flat normals and texture coordinates.
 * Closed shapes are assembled from quads, bands, tubes and caps, which all pass through one helper
 * that fixes the winding; the flat shapes add their triangles directly. Build finishes by
 * computing the bounds, and GetPrimitive keeps each result for sharing.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kSegments = 12;  // around
// The capsule gives half of these to each end, so keep the number even.
constexpr int kRings = 6;      // pole to pole

// Adds a triangle turned to face away from the origin (every primitive is convex around it).
void AddOutward(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
  // a + b + c points from the origin towards the triangle's middle, so a negative dot product
  // means the normal faces inwards. Swapping two corners reverses it, and their texture
  // coordinates must move along. A triangle whose plane passes through the origin cannot be judged
  // this way.
  Vec3 n = glm::cross(b - a, c - a);
  // A threshold rather than a test for 0, since the cosine at a pole is not exactly 0 in floating
  // point.
  if (glm::dot(n, n) < 1e-12f) return;  // degenerate at a pole
  if (glm::dot(n, a + b + c) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
  }
  m.AddTriangle(a, b, c, ua, ub, uc);
}

// Corners must follow each other around the edge, as the split runs from a to c. Where two corners
// meet at a pole, one half is dropped and the other remains.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
  AddOutward(m, a, b, c, ua, ub, uc);
  AddOutward(m, a, c, d, ua, uc, ud);
}

void BuildCube(Mesh& m) {
  const std::array<Vec3, 6> normals = {Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                       Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
  for (const Vec3& n : normals) {
    // Crossing the up axis with a vertical normal would give zero, so the top and bottom faces
    // take X instead. For n = +Z this gives u = +X and v = +Y.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    AddQuad(m, c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
            c - u * 0.5f + v * 0.5f, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
}

// Rings of a sphere of radius r, latitude from lat0 to lat1 (radians), centred at y offset.
void AddSphereBand(Mesh& m, float r, float lat0, float lat1, int rings, float yOffset, float v0,
                   float v1) {
  for (int i = 0; i < rings; ++i) {
    // Multiplying by the float span first keeps the division in floating point; i / rings alone
    // would be 0. The capsule's lower end, with 3 rings from -90 to 0 degrees, gets steps of 30
    // degrees.
    float a0 = lat0 + (lat1 - lat0) * i / rings, a1 = lat0 + (lat1 - lat0) * (i + 1) / rings;
    float t0 = v0 + (v1 - v0) * i / rings, t1 = v0 + (v1 - v0) * (i + 1) / rings;
    for (int j = 0; j < kSegments; ++j) {
      float b0 = 2 * math::kPi * j / kSegments, b1 = 2 * math::kPi * (j + 1) / kSegments;
      auto P = [&](float lat, float lon) {
        return Vec3(std::cos(lat) * std::sin(lon) * r, std::sin(lat) * r + yOffset,
                    std::cos(lat) * std::cos(lon) * r);
      };
      float s0 = static_cast<float>(j) / kSegments, s1 = static_cast<float>(j + 1) / kSegments;
      // The last segment ends at s = 1 with vertices of its own instead of reusing those at s = 0,
      // so the texture does not run backwards across the seam.
      AddQuad(m, P(a0, b0), P(a0, b1), P(a1, b1), P(a1, b0), {s0, t0}, {s1, t0}, {s1, t1},
              {s0, t1});
    }
  }
}

// Side wall only, open at both ends; the texture goes once around and once from y0 to y1.
void AddTube(Mesh& m, float r, float y0, float y1) {
  for (int j = 0; j < kSegments; ++j) {
    float b0 = 2 * math::kPi * j / kSegments, b1 = 2 * math::kPi * (j + 1) / kSegments;
    Vec3 p0(std::sin(b0) * r, 0, std::cos(b0) * r), p1(std::sin(b1) * r, 0, std::cos(b1) * r);
    float s0 = static_cast<float>(j) / kSegments, s1 = static_cast<float>(j + 1) / kSegments;
    AddQuad(m, p0 + Vec3(0, y0, 0), p1 + Vec3(0, y0, 0), p1 + Vec3(0, y1, 0), p0 + Vec3(0, y1, 0),
            {s0, 0}, {s1, 0}, {s1, 1}, {s0, 1});
  }
}

// A fan around the centre, textured with a disc cut from the picture. Its facing follows the sign
// of y, upwards for 1 and downwards for -1, so y must not be 0.
void AddCap(Mesh& m, float r, float y) {
  for (int j = 0; j < kSegments; ++j) {
    float b0 = 2 * math::kPi * j / kSegments, b1 = 2 * math::kPi * (j + 1) / kSegments;
    Vec3 p0(std::sin(b0) * r, y, std::cos(b0) * r), p1(std::sin(b1) * r, y, std::cos(b1) * r);
    AddOutward(m, Vec3(0, y, 0), p0, p1, {0.5f, 0.5f},
               {0.5f + std::sin(b0) * 0.5f, 0.5f + std::cos(b0) * 0.5f},
               {0.5f + std::sin(b1) * 0.5f, 0.5f + std::cos(b1) * 0.5f});
  }
}

}  // namespace

// Each triangle gets three vertices of its own sharing one face normal, which gives flat shading.
// Bounds are not updated, so call RecalculateBounds after the last triangle.
void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub, Vec2 uc) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // A triangle without area gets an upward normal instead of a division by zero.
  n = len > 0 ? n / len : Vec3(0, 1, 0);
  vertices.push_back({a, n, ua});
  vertices.push_back({b, n, ub});
  vertices.push_back({c, n, uc});
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex, not from 0, keeps the origin out of the box of a mesh that lies
  // away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

std::shared_ptr<Mesh> Mesh::Build(Primitive p) {
  auto m = std::make_shared<Mesh>();
  switch (p) {
    case Primitive::Cube:
      BuildCube(*m);
      break;
    case Primitive::Sphere:
      AddSphereBand(*m, 0.5f, -math::kPi / 2, math::kPi / 2, kRings, 0, 0, 1);
      break;
    case Primitive::Capsule:
      // Two half spheres centred at y = -0.5 and 0.5 meet the tube's ends, for a total height of
      // 2.
      AddSphereBand(*m, 0.5f, -math::kPi / 2, 0, kRings / 2, -0.5f, 0, 0.25f);
      AddTube(*m, 0.5f, -0.5f, 0.5f);
      AddSphereBand(*m, 0.5f, 0, math::kPi / 2, kRings / 2, 0.5f, 0.75f, 1);
      break;
    case Primitive::Cylinder:
      AddTube(*m, 0.5f, -1, 1);
      AddCap(*m, 0.5f, 1);
      AddCap(*m, 0.5f, -1);
      break;
    case Primitive::Plane:
      // Faces +Y: seen from above, counter-clockwise.
      m->AddTriangle({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {0, 0}, {0, 1}, {1, 1});
      m->AddTriangle({-5, 0, -5}, {5, 0, 5}, {5, 0, -5}, {0, 0}, {1, 1}, {1, 0});
      break;
    case Primitive::Quad:
      // Faces -Z: a camera looking along +Z sees its front.
      m->AddTriangle({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0}, {1, 1}, {1, 0});
      m->AddTriangle({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0}, {0, 1}, {1, 1});
      break;
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> Mesh::GetPrimitive(Primitive p) {
  // Indexed by the enum's value, so a further primitive needs a larger array here and a higher
  // limit in ParsePrimitive.
  static std::array<std::shared_ptr<const Mesh>, 6> cache;
  auto& slot = cache[static_cast<size_t>(p)];
  if (!slot) slot = Build(p);
  return slot;
}

bool Mesh::ParsePrimitive(std::string_view n, Primitive& out) {
  for (int i = 0; i < 6; ++i)
    if (n == PrimitiveName(static_cast<Primitive>(i))) {
      out = static_cast<Primitive>(i);
      return true;
    }
  return false;
}

const char* Mesh::PrimitiveName(Primitive p) {
  switch (p) {
    case Primitive::Cube:
      return "Cube";
    case Primitive::Sphere:
      return "Sphere";
    case Primitive::Capsule:
      return "Capsule";
    case Primitive::Cylinder:
      return "Cylinder";
    case Primitive::Plane:
      return "Plane";
    case Primitive::Quad:
      return "Quad";
  }
  return "?";
}

}  // namespace engine
