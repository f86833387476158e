/*
 * Checks the geometry of the built-in meshes together with their names and identities. The
 * parameterised test walks a triangle list, three vertices at a time, and compares bounds,
 * normals, winding and enclosed volume with values worked out by hand for each shape. The plain
 * tests cover the facing of the flat shapes, the parsing of names, the sharing of GetPrimitive
 * results and the separate uid of a copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

struct PrimitiveCase {
  Mesh::Primitive kind;
  bool closed;
  Vec3 min, max;
  float volume;  // of the closed solid (inscribed in the smooth shape)
  friend void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << "primitive " << static_cast<int>(c.kind);
  }
};

class PrimitiveMeshes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshes, SizeFacesAndNormalsAreRight) {
  const auto& c = GetParam();
  auto m = Mesh::GetPrimitive(c.kind);
  ASSERT_TRUE(m);
  ASSERT_FALSE(m->vertices.empty());
  ASSERT_EQ(m->vertices.size() % 3, 0u);
  EXPECT_NEAR(m->boundsMin.x, c.min.x, 1e-4);
  EXPECT_NEAR(m->boundsMin.y, c.min.y, 1e-4);
  EXPECT_NEAR(m->boundsMin.z, c.min.z, 1e-4);
  EXPECT_NEAR(m->boundsMax.x, c.max.x, 1e-4);
  EXPECT_NEAR(m->boundsMax.y, c.max.y, 1e-4);
  EXPECT_NEAR(m->boundsMax.z, c.max.z, 1e-4);
  float volume = 0;
  for (size_t i = 0; i < m->vertices.size(); i += 3) {
    const Vec3 &a = m->vertices[i].position, &b = m->vertices[i + 1].position,
               &d = m->vertices[i + 2].position;
    Vec3 n = m->vertices[i].normal;
    // One face normal per triangle (flat shading), unit length, matching the winding.
    EXPECT_EQ(n, m->vertices[i + 1].normal);
    EXPECT_EQ(n, m->vertices[i + 2].normal);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4);
    Vec3 w = glm::cross(b - a, d - a);
    // The cross product is the normal implied by the vertex order; a positive dot product puts the
    // stored normal on the same side.
    EXPECT_GT(glm::dot(w, n), 0) << "triangle " << i / 3;
    if (c.closed) {
      EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f), 0) << "inward triangle " << i / 3;
    }
    // This is the signed volume of the tetrahedron between the origin and the triangle. Summed
    // over a closed surface with consistent winding, the terms give the enclosed volume.
    volume += glm::dot(a, glm::cross(b, d)) / 6.0f;
  }
  if (c.closed) {
    // Watertight with outward faces: the signed volume is the solid's.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.12f);
    // Flat facets lie inside the curved shape, so the volume may fall short by up to 12% but must
    // not exceed the smooth value beyond rounding.
    EXPECT_LE(volume, c.volume * 1.0001f);
  }
}

constexpr float kPi = 3.14159265f;
// The capsule is a cylinder of radius 0.5 and height 1 (pi x 0.25) plus two half spheres (pi / 6),
// about 1.309 in total. The cylinder has height 2, hence pi x 0.5. Open shapes skip the volume
// check, so theirs is 0.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshes,
    ::testing::Values(
        PrimitiveCase{Mesh::Primitive::Cube, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1},
        PrimitiveCase{
            Mesh::Primitive::Sphere, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 6},
        PrimitiveCase{Mesh::Primitive::Capsule,
                      true,
                      {-0.5f, -1, -0.5f},
                      {0.5f, 1, 0.5f},
                      kPi * 0.25f + kPi / 6},
        PrimitiveCase{
            Mesh::Primitive::Cylinder, true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.5f},
        PrimitiveCase{Mesh::Primitive::Plane, false, {-5, 0, -5}, {5, 0, 5}, 0},
        PrimitiveCase{Mesh::Primitive::Quad, false, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0}),
    [](const auto& info) { return Mesh::PrimitiveName(info.param.kind); });

TEST(MeshTest, FlatPiecesFaceTheirWay) {
  for (auto& v : Mesh::GetPrimitive(Mesh::Primitive::Plane)->vertices)
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (auto& v : Mesh::GetPrimitive(Mesh::Primitive::Quad)->vertices)
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(MeshTest, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < 6; ++i) {
    auto p = static_cast<Mesh::Primitive>(i);
    Mesh::Primitive back;
    ASSERT_TRUE(Mesh::ParsePrimitive(Mesh::PrimitiveName(p), back));
    EXPECT_EQ(back, p);
  }
  Mesh::Primitive out = Mesh::Primitive::Sphere;
  // Names are case-sensitive, and a refused name leaves the output argument as it was.
  EXPECT_FALSE(Mesh::ParsePrimitive("cube", out));
  EXPECT_EQ(out, Mesh::Primitive::Sphere);
}

TEST(MeshTest, PrimitivesAreSharedAndEveryMeshHasItsOwnIdentity) {
  EXPECT_EQ(Mesh::GetPrimitive(Mesh::Primitive::Cube), Mesh::GetPrimitive(Mesh::Primitive::Cube));
  auto a = Mesh::Build(Mesh::Primitive::Cube);
  Mesh copy(*a);
  EXPECT_NE(a->uid(), copy.uid());
  EXPECT_EQ(a->vertices.size(), copy.vertices.size());
}

}  // namespace
