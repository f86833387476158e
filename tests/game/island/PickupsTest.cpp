// Ammunition boxes and health packs on the islands, and the flickering lights of fires and lamps.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/island/AmmoBox.h"
#include "game/island/FlickerLight.h"
#include "game/island/HealthPack.h"
#include "game/services/AudioManager.h"
#include "tests/game/island/IslandFixture.h"
#include "tests/support/EngineFixture.h"

namespace island_test {
namespace {

using engine::Object;
using engine::Vec3;

class PickupsTest : public IslandTest {
 protected:
  // The figure on foot, set down at p (the agent joins the mesh there).
  void WalkOnto(Vec3 p) {
    if (gm().currentPlayerState != game::IslandPlayerState::playerInIsland) {
      gm().deployPoint = gm().islandData[0].boatEvents[0]->deployPoint;
      gm().DeployPlayer();
      RunFrames(2);
    }
    walker().agent()->Warp(p);
    RunFrames(3);
  }
};

TEST_F(PickupsTest, ABoxCollectedOnOneIslandGivesItsPlaceToTheIslandOfThatMoment) {
  Anchor();
  for (auto& island : gm().islandData)
    for (auto& e : island.boatEvents) e->isArrived = true;
  gm().currentIslandIndex = 1;
  size_t places1 = gm().islandData[1].IslandAmmoPoint.size();
  gm().SpawnAmmoBox(4);
  EXPECT_EQ(gm().islandData[1].IslandAmmoPoint.size(), places1 - 4) << "its places are taken";
  // Ashore (a box by the landing place may go at once), and the boat has gone on to island 2 by
  // the time the box of island 1 is picked up.
  WalkOnto(gm().islandData[0].boatEvents[0]->deployPoint->position());
  gm().currentIslandIndex = 2;
  size_t places2 = gm().islandData[2].IslandAmmoPoint.size();
  auto boxes = Object::FindObjectsOfType<game::AmmoBox>();
  game::AmmoBox* box = nullptr;
  for (auto* b : boxes)
    if (b->index &&
        engine::math::Distance(b->transform().position(),
                               gm().islandData[1].IslandAmmoPoint[0]->position()) > 0 &&
        b->transform().position().x > 60)  // island 1 lies at +x
      box = b;
  ASSERT_TRUE(box);
  Object* place = box->index.get();
  engine::Ref<Object> alive = box->gameObject();
  int ammo = gm().ammoCount;
  auto* supply = game::AudioManager::instance->supply.get();
  WalkOnto(box->transform().position());
  EXPECT_FALSE(alive);
  EXPECT_EQ(gm().ammoCount, ammo + gm().getAmmoCount);
  ASSERT_EQ(gm().islandData[2].IslandAmmoPoint.size(), places2 + 1);
  EXPECT_EQ(gm().islandData[2].IslandAmmoPoint.back()->gameObject(), place);
  EXPECT_TRUE(supply->isPlaying());
}

TEST_F(PickupsTest, AHealthPackHealsFullyAndAnIslandShortOfPlacesGetsNoPickups) {
  gm().PlayerDamage(120);
  auto packs = Object::FindObjectsOfType<game::HealthPack>();
  ASSERT_EQ(packs.size(), 1u);
  WalkOnto(packs[0]->transform().position());
  EXPECT_FLOAT_EQ(gm().playerHp, gm().playerMaxHp);
  EXPECT_FLOAT_EQ(gm().playerIslandHealthFill->fillAmount, 1);
  EXPECT_TRUE(Object::FindObjectsOfType<game::HealthPack>().empty());

  auto& places = gm().islandData[0].IslandAmmoPoint;
  places.resize(3);
  size_t boxes = Object::FindObjectsOfType<game::AmmoBox>().size();
  gm().SpawnAmmoBox(4);
  EXPECT_EQ(Object::FindObjectsOfType<game::AmmoBox>().size(), boxes) << "three places: none";
  EXPECT_EQ(places.size(), 3u);
}

class FlickerLightTest : public testing_support::EngineTest {};

TEST_F(FlickerLightTest, EachBlendEndsAtTheFirstStepPastItsTimeWithTheNextTargetInRange) {
  auto* o = Object::Create("Lamp");
  auto* light = o->AddComponent<engine::Light>();
  light->intensity = 1;
  auto* f = o->AddComponent<game::FlickerLight>();
  ASSERT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
  f->Start();  // a first step at once: the start value 1 is reached, the first target drawn
  for (int blend = 0; blend < 20; ++blend) {
    float from = light->intensity, target = f->targetIntensity();
    ASSERT_GE(target, 0.5f);
    ASSERT_LE(target, 2.3f);
    // Seven steps (0.14 s) are on the way; the eighth (0.16 s) arrives and draws the next.
    for (int i = 0; i < 7; ++i) f->Step();
    EXPECT_FLOAT_EQ(f->targetIntensity(), target) << "blend " << blend;
    EXPECT_NEAR(light->intensity, from + (target - from) * 0.14f / 0.15f, 1e-3f);
    f->Step();
    EXPECT_NEAR(light->intensity, target, 1e-4f);
  }
}

}  // namespace
}  // namespace island_test
