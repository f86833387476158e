// The explosive barrel: hit points, the black flash, and the blast that kills the living
// enemies around it and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/campaign/enemies/CarWithGun.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/campaign/enemies/Explorer.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyHealth.h"
#include "game/services/AudioManager.h"
#include "tests/game/campaign/vehicles/VehicleFixture.h"

namespace vehicles_test {
namespace {

using EState = game::EnemyBase::ENEMY_STATE;

constexpr engine::Vec3 kBarrel{0, 0.6f, 20};

class ExplorerTest : public VehicleTest {
 protected:
  // The barrel at kBarrel; soldiers (capsules of radius 0.4) with their axes at these offsets
  // along +X, and an armed car 3 units behind the barrel.
  void StartWithEnemies(const std::vector<float>& offsets) {
    ASSERT_NE(engine::Instantiate(engine::LoadTemplate("prefabs/services/AudioManager").get()),
              nullptr);
    ASSERT_TRUE(game::AudioManager::instance);
    WaveSpec wave;
    for (float x : offsets) wave.enemies.push_back({kSoldier, Type::Soldier, {x, 0, kBarrel.z}});
    wave.enemies.push_back({kArmedCar, Type::CarWithGun, {0, 0, kBarrel.z + 3}});
    wave.points = {{0, 0, 40}};
    LevelSpec spec;
    spec.segments = {{wave}};
    spec.barrels = {kBarrel};
    StartLevel(spec, {0, 0, kBarrel.z - 4});
    RunFrames(1);
    engine::Object* b = FindInLevel("Barrel0");
    ASSERT_NE(b, nullptr);
    barrel = b->GetComponent<game::Explorer>();
    ASSERT_NE(barrel, nullptr);
    for (auto& e : level().enemyControlList) {
      if (auto* c = dynamic_cast<game::EnemyController*>(e.get())) soldiers.push_back(c);
      if (auto* c = dynamic_cast<game::CarWithGun*>(e.get())) car = c;
    }
    ASSERT_EQ(soldiers.size(), offsets.size());
    ASSERT_NE(car, nullptr);
  }
  // A shot's record on the barrel, as the player's guns send it.
  void Hit(float damage, engine::Vec3 at = kBarrel + engine::Vec3(0, 0.2f, -0.45f)) {
    game::DamageInfo info;
    info.location = at;
    info.direction = {0, 0, 1};
    info.damage = damage;
    info.bodyPart = barrel->GetComponent<engine::Collider>();
    engine::SendMessageUpwards(barrel->gameObject(), &game::IHitCallback::HitCallback, info);
  }
  int BlastCount() {
    int n = 0;
    for (auto* p : engine::Object::FindObjectsOfType<engine::ParticleSystem>())
      if (p->gameObject()->name == "BarrelExplosion") ++n;
    return n;
  }
  engine::Color BodyColor() { return barrel->mainRenderer->sharedMaterial()->color; }

  game::Explorer* barrel = nullptr;
  std::vector<game::EnemyController*> soldiers;
  game::CarWithGun* car = nullptr;
};

struct HitsCase {
  const char* name;
  std::vector<float> hits;
  int explodesOn;  // index of the exploding hit, -1: it holds
  friend void PrintTo(const HitsCase& c, std::ostream* os) { *os << c.name; }
};

class ExplorerHitsTest : public ExplorerTest, public testing::WithParamInterface<HitsCase> {};

TEST_P(ExplorerHitsTest, ExplodesOnTheHitThatTakesItsLastPoint) {
  const HitsCase& c = GetParam();
  StartWithEnemies({});
  EXPECT_FLOAT_EQ(barrel->totalHealth, 40);
  EXPECT_FLOAT_EQ(barrel->health, 40);
  engine::Ref<engine::Object> body = barrel->gameObject();
  for (size_t i = 0; i < c.hits.size(); ++i) {
    engine::Vec3 at = kBarrel + engine::Vec3(0.1f * static_cast<float>(i), 0.3f, -0.45f);
    Hit(c.hits[i], at);
    bool exploded = static_cast<int>(i) >= c.explodesOn && c.explodesOn >= 0;
    EXPECT_EQ(barrel->dead, exploded) << "after hit " << i;
    if (static_cast<int>(i) == c.explodesOn) {
      RunFrames(1);
      EXPECT_FALSE(body);
      ASSERT_EQ(BlastCount(), 1);
      for (auto* p : engine::Object::FindObjectsOfType<engine::ParticleSystem>())
        if (p->gameObject()->name == "BarrelExplosion") {
          EXPECT_LT(glm::length(p->transform().position() - at), 1e-4f);
        }
      return;
    }
  }
  RunFrames(1);
  EXPECT_TRUE(body);
  EXPECT_EQ(BlastCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, ExplorerHitsTest,
                         testing::Values(HitsCase{"OneFullHit", {40}, 0},
                                         HitsCase{"ThreeHits", {15, 15, 10}, 2},
                                         HitsCase{"JustShort", {39.5f, 0.4f}, -1},
                                         HitsCase{"Overkill", {20, 30}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTest, TheBlastKillsLivingEnemiesWithinSixUnitsOnly) {
  // Capsule surfaces 5.8 and 6.2 from the barrel; one already dead right next to it.
  StartWithEnemies({6.2f, 6.6f, 2});
  game::EnemyController* near = soldiers[0];
  game::EnemyController* far = soldiers[1];
  game::EnemyHealth* deadOne = soldiers[2]->enemyHealth.get();
  deadOne->dead = true;  // killed earlier; its body is still there
  engine::Ref<engine::Object> deadBody = soldiers[2]->gameObject();
  auto* carHealth = car->gameObject()->GetComponentInChildren<game::CarHealth>();
  auto* camRoot = engine::Object::Create("CamRoot");
  gm().camRoot = &camRoot->transform;
  const float hp = gm().currentPlayerHP;
  auto* bang = game::AudioManager::instance->bombAudio.get();
  bang->Stop();

  Hit(40);
  EXPECT_EQ(near->currentState, EState::Die);
  EXPECT_TRUE(near->enemyHealth->dead);
  EXPECT_NE(far->currentState, EState::Die);
  EXPECT_FALSE(far->enemyHealth->dead);
  EXPECT_FALSE(carHealth->dead);
  EXPECT_NE(car->currentState, EState::Die);
  EXPECT_TRUE(bang->isPlaying());
  RunFrames(1);
  EXPECT_FLOAT_EQ(gm().currentPlayerHP, hp);
  EXPECT_TRUE(player->gameObject()->activeInHierarchy());
  // The camera root shakes for half a second, no more than 0.2 off, then settles back.
  engine::Vec3 p = camRoot->transform.position();
  EXPECT_GT(glm::length(p), 0);
  EXPECT_LE(std::abs(p.x), 0.2f);
  EXPECT_LE(std::abs(p.y), 0.2f);
  RunSeconds(0.6f);
  EXPECT_EQ(camRoot->transform.position(), engine::Vec3(0, 0, 0));
  RunSeconds(3);
  EXPECT_TRUE(deadBody);                           // never blown up a second time
  EXPECT_EQ(level().enemyControlList.size(), 3u);  // far, the dead one's entry, the car
}

TEST_F(ExplorerTest, FurtherHitsInTheFrameOfTheBlastCauseNoSecondOne) {
  StartWithEnemies({});
  Hit(40);
  Hit(40);
  Hit(5);
  RunFrames(1);
  EXPECT_EQ(BlastCount(), 1);
}

TEST_F(ExplorerTest, AHitFlashesTheBodyBlackForATenthOfASecond) {
  StartWithEnemies({});
  const engine::Color own = BodyColor();
  ASSERT_NE(own, engine::Color::Black());
  Hit(5);
  EXPECT_EQ(BodyColor(), engine::Color::Black());
  RunFrames(5);
  EXPECT_EQ(BodyColor(), engine::Color::Black());
  RunFrames(2);
  EXPECT_EQ(BodyColor(), own);
}

TEST_F(ExplorerTest, TwoQuickHitsEndInThePropsOwnColour) {
  StartWithEnemies({});
  const engine::Color own = BodyColor();
  Hit(5);
  RunFrames(3);  // 0.05 s
  Hit(5);
  RunFrames(4);  // the first flash is over, the second is not
  EXPECT_EQ(BodyColor(), engine::Color::Black());
  RunFrames(3);  // 0.1 s after the second hit
  EXPECT_EQ(BodyColor(), own);
  RunSeconds(0.5f);
  EXPECT_EQ(BodyColor(), own);
}

}  // namespace
}  // namespace vehicles_test
