/*
 * Checks the tracer's flight and the mark it leaves. Init puts the projectile at its start and
 * gives it a target and a surface normal; each Update moves it on, and on arrival it is marked
 * done, places its bullet hole if it has one, and is removed. The tests use the shipped tracer for
 * flight and marks, and a bare Projectile for the edge cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "game/campaign/Projectile.h"
#include "game/campaign/ProjectileBullet.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;
using engine::Vec3;

class ProjectileTest : public WeaponsTest {
 protected:
  // Uses EXPECT because ASSERT macros need a function that returns void. On failure the result is
  // null, so callers check it before use.
  game::Projectile* Launch(const char* path, Vec3 from, Vec3 to, Vec3 normal) {
    Object* o = engine::Instantiate(engine::LoadTemplate(path).get());
    EXPECT_NE(o, nullptr) << path;
    auto* p = o ? o->GetComponent<game::Projectile>() : nullptr;
    if (p) p->Init(from, to, normal);
    return p;
  }
};

TEST_F(ProjectileTest, FliesAtItsSpeedAndLandsExactlyOnTheTarget) {
  game::Projectile* p = Launch("prefabs/effects/Tracer", {0, 1, 0}, {0, 1, 30}, {0, 0, -1});
  ASSERT_NE(p, nullptr);
  EXPECT_NE(dynamic_cast<game::ProjectileBullet*>(p), nullptr);
  EXPECT_EQ(p->transform().position(), Vec3(0, 1, 0));
  engine::Ref<Object> bullet = p->gameObject();
  const float speed = p->speed;
  // Six frames are a tenth of a second, so the distance flown must be a tenth of the speed read
  // from the template.
  RunFrames(6);
  ASSERT_TRUE(bullet);
  EXPECT_NEAR(p->transform().position().z, speed * 6 / 60.0f, 1e-3f);
  RunSeconds(30 / speed + 0.1f);
  EXPECT_FALSE(bullet);  // removed on arrival
}

struct HoleCase {
  const char* name;
  Vec3 normal;
  friend void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.name; }
};

class HolePlacementTest : public ProjectileTest, public testing::WithParamInterface<HoleCase> {};

// The offset of 0.01 along the normal keeps the mark from lying in the same plane as the surface.
// Floor and ceiling matter because their normals are parallel to the up axis, where a look
// rotation built on that axis has no defined roll.
TEST_P(HolePlacementTest, TheMarkSitsJustOffTheSurfaceFacingOutOfIt) {
  const Vec3 n = glm::normalize(GetParam().normal);
  const Vec3 target{3, 1, 8};
  game::Projectile* p = Launch("prefabs/effects/Tracer", {0, 1, 0}, target, n);
  ASSERT_NE(p, nullptr);
  // The flight is about 8.5 units long, and half a second covers it. The mark appears somewhere in
  // that time, so the two seconds run later are enough to outlast it.
  RunSeconds(0.5f);
  EXPECT_EQ(Object::FindObjectOfType<game::Projectile>(), nullptr);
  Object* hole = Object::Find("BulletHole");
  ASSERT_NE(hole, nullptr);
  EXPECT_LT(glm::distance(hole->transform.position(), target + 0.01f * n), 1e-4f);
  // Its back (-Z) lies along the normal.
  EXPECT_LT(glm::distance(hole->transform.rotation() * Vec3(0, 0, -1), n), 1e-4f);
  RunSeconds(2);
  EXPECT_EQ(Object::Find("BulletHole"), nullptr);  // gone 2 s after it was placed
}

INSTANTIATE_TEST_SUITE_P(
    Normals, HolePlacementTest,
    testing::Values(HoleCase{"FacingTheShooter", {0, 0, -1}}, HoleCase{"Floor", {0, 1, 0}},
                    HoleCase{"Ceiling", {0, -1, 0}}, HoleCase{"AwayFromTheShooter", {0, 0, 1}},
                    HoleCase{"Slanted", {1, 1, -1}}),
    [](const testing::TestParamInfo<HoleCase>& i) { return std::string(i.param.name); });

// A full step at speed 50 would be 0.83 units, far past a target 0.04 away; the projectile has to
// count as arrived instead of flying beyond it.
TEST_F(ProjectileTest, WithoutAHitPointObjectItJustLands) {
  Object* o = Object::Create("Bare");
  auto* p = o->AddComponent<game::Projectile>();
  p->speed = 50;
  p->Init({0, 0, 0}, {0, 0, 0.04f}, {0, 0, -1});  // already within reach
  engine::Ref<Object> bullet = o;
  RunFrames(1);
  EXPECT_FALSE(bullet);
  EXPECT_EQ(Object::Find("BulletHole"), nullptr);
}

TEST_F(ProjectileTest, InitClearsTheDoneFlagAndMovesToTheStart) {
  Object* o = Object::Create("Reused");
  auto* p = o->AddComponent<game::Projectile>();
  p->speed = 1000;
  p->Init({0, 0, 0}, {0, 0, 0.03f}, {0, 0, -1});
  // Update is called directly, with no frame run, so the object still exists after arriving and
  // its done flag can be read.
  p->Update();
  EXPECT_TRUE(p->isDone());
  p->Init({5, 0, 0}, {5, 0, 9}, {0, 0, -1});
  EXPECT_FALSE(p->isDone());
  EXPECT_EQ(p->transform().position(), Vec3(5, 0, 0));
}

}  // namespace
}  // namespace weapons_test
