/*
 * Inspects the gun templates under prefabs/weapons, first one by one for the parts a gun needs,
 * then side by side for distinct weaponID values and tracer paths. The last test builds a small
 * gun in code and runs PlayMuzzleFx on it, so it depends on no gun template and covers the
 * component's behaviour alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/campaign/Projectile.h"
#include "game/campaign/WeaponPlayer.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;

struct GunCase {
  const char* path;
  // Both bounds are inclusive; equal ones, like the Rifle's 1 and 1, demand that exact rate.
  float minRate, maxRate;  // the kind of gun it is
  friend void PrintTo(const GunCase& c, std::ostream* os) { *os << c.path; }
};

class GunTemplateTest : public WeaponsTest, public testing::WithParamInterface<GunCase> {};

TEST_P(GunTemplateTest, IsACompleteGun) {
  const GunCase& c = GetParam();
  Object* o = engine::Instantiate(engine::LoadTemplate(c.path).get());
  // Fatal, unlike the EXPECT checks further down, because the following lines dereference the
  // result.
  ASSERT_NE(o, nullptr) << c.path;
  auto* w = o->GetComponent<game::WeaponPlayer>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(o->activeSelf());  // hangs hidden until chosen
  EXPECT_GE(w->shootRate, c.minRate);
  EXPECT_LE(w->shootRate, c.maxRate);
  EXPECT_GT(w->damage, 0);
  EXPECT_GE(w->price, 0);
  EXPECT_NE(w->FireRoot(), nullptr);
  ASSERT_TRUE(w->muzzeFx);
  EXPECT_TRUE(w->muzzeFx->transform.IsChildOf(w->FireRoot()));
  EXPECT_FALSE(w->muzzeFx->GetComponentsInChildren<engine::ParticleSystem>(true).empty());
  // The path is printed on failure to name the reference that did not resolve; the check is fatal
  // because the bullet is instantiated next.
  ASSERT_NE(w->bulletObj.get(), nullptr) << w->bulletObj.path();
  Object* bullet = engine::Instantiate(w->bulletObj);
  ASSERT_NE(bullet, nullptr);
  EXPECT_NE(bullet->GetComponent<game::Projectile>(), nullptr);
  EXPECT_NE(w->weaponIcon.get(), nullptr) << w->weaponIcon.path();
  // Leaving out the first letter matches both "Error" and "error", so a complaint in the log fails
  // the gun even when its fields are all filled in.
  EXPECT_FALSE(log.Contains("rror"));
}

INSTANTIATE_TEST_SUITE_P(Guns, GunTemplateTest,
                         testing::Values(GunCase{"prefabs/weapons/Rifle", 1, 1},
                                         GunCase{"prefabs/weapons/Sniper", 0.01f, 0.1f},
                                         GunCase{"prefabs/weapons/MachineGun", 1.2f, 3},
                                         GunCase{"prefabs/weapons/Launcher", 0.01f, 0.1f},
                                         GunCase{"prefabs/weapons/Smg", 2, 3},
                                         GunCase{"prefabs/weapons/Shotgun", 0.2f, 0.6f}),
                         [](const testing::TestParamInfo<GunCase>& i) {
                           // The test name is the part after the last slash, "prefabs/weapons/Smg"
                           // giving "Smg", since gtest names may not contain slashes.
                           std::string p = i.param.path;
                           return p.substr(p.rfind('/') + 1);
                         });

// Runs once, outside the parameterised instances, so GetParam must not be called here. The sets
// drop duplicates: six guns have to leave six ids and six paths.
TEST_F(GunTemplateTest, EachGunHasItsOwnShotSoundAndTracer) {
  std::set<int> ids;
  const char* guns[] = {"Rifle", "Sniper", "MachineGun", "Launcher", "Smg", "Shotgun"};
  std::set<std::string> tracers;
  for (const char* g : guns) {
    Object* o =
        engine::Instantiate(engine::LoadTemplate(std::string("prefabs/weapons/") + g).get());
    ASSERT_NE(o, nullptr);
    ids.insert(o->GetComponent<game::WeaponPlayer>()->weaponID);
    tracers.insert(o->GetComponent<game::WeaponPlayer>()->bulletObj.path());
  }
  EXPECT_EQ(ids.size(), std::size(guns));
  EXPECT_EQ(tracers.size(), std::size(guns));  // and its own tracer
  EXPECT_EQ(ids.count(3), 0u);                 // the jeep gun's sound
}

// Three systems nest as Flash, Sparks, Smoke and a fourth sits next to the flash. Playing has to
// reach each depth below muzzeFx and leave the rest of the gun alone.
TEST_F(WeaponsTest, PlayMuzzleFxPlaysTheFlashAndEverythingBelowIt) {
  Object* gun = Object::Create("Gun");
  auto* w = gun->AddComponent<game::WeaponPlayer>();
  Object* fx = Object::Create("Flash", &gun->transform);
  Object* sparks = Object::Create("Sparks", &fx->transform);
  Object* smoke = Object::Create("Smoke", &sparks->transform);
  Object* beside = Object::Create("Beside", &gun->transform);
  engine::ParticleSystem* all[4];
  Object* owners[4] = {fx, sparks, smoke, beside};
  for (int i = 0; i < 4; ++i) {
    all[i] = owners[i]->AddComponent<engine::ParticleSystem>();
    all[i]->main.playOnAwake = false;
    // Stopped by hand too, since playOnAwake is cleared only after the component exists; a system
    // already running would make the isPlaying checks meaningless.
    all[i]->Stop();
  }
  w->muzzeFx = fx;
  w->PlayMuzzleFx();
  EXPECT_TRUE(all[0]->isPlaying());
  EXPECT_TRUE(all[1]->isPlaying());
  EXPECT_TRUE(all[2]->isPlaying());
  EXPECT_FALSE(all[3]->isPlaying());
}

}  // namespace
}  // namespace weapons_test
