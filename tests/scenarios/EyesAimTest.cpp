// Where the bots' eyes put an enemy: the middle of its largest hit box. Hit boxes ride on the
// joints, so which one is largest changes with the pose; the campaign bot's aim was tuned to
// follow it, the island bot's to keep the one it saw first.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/autoplay/Eyes.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Object;
using engine::Vec3;

class Target : public game::EnemyBase {};

class EyesAimTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    Object* eye = Object::Create("Eye");
    eye->transform.SetPosition({0, 1, -10});
    cam = eye->AddComponent<engine::Camera>();
    enemyObject = Object::Create("Enemy");
    enemy = enemyObject->AddComponent<Target>();
    enemy->currentType = game::EnemyBase::ENEMY_TYPE::Soldier;
    auto* health = enemyObject->AddComponent<game::EnemyHealth>();
    health->totalHealth = 15;
    health->InitHP();
    torso = Box("Torso", {0, 1.3f, 0}, {0.4f, 0.7f, 0.4f});
    legs = Box("Legs", {0, 0.45f, 0}, {0.36f, 0.86f, 0.26f});
    RunFrames(1);
  }
  Object* Box(const char* name, Vec3 at, Vec3 size) {
    Object* o = Object::Create(name);
    o->transform.SetParent(&enemyObject->transform, false);
    o->transform.SetLocalPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }
  Vec3 SeenAt(app::autoplay::Eyes& eyes) {
    app::autoplay::Sight s;
    eyes.LookAtEnemies(s, cam, engine::Physics::DefaultRaycastLayers, nullptr, {enemy});
    EXPECT_EQ(s.targets.size(), 1u);
    return s.targets.empty() ? Vec3(0) : s.targets[0].world;
  }
  engine::Camera* cam = nullptr;
  Object* enemyObject = nullptr;
  game::EnemyBase* enemy = nullptr;
  Object* torso = nullptr;
  Object* legs = nullptr;
};

TEST_F(EyesAimTest, TheCampaignEyesFollowTheLargestHitBoxAsThePoseChanges) {
  app::autoplay::Eyes campaign, island;
  island.AimAtFirstLargestHitBox();
  EXPECT_LT(glm::distance(SeenAt(campaign), Vec3(0, 1.3f, 0)), 1e-3f);
  EXPECT_LT(glm::distance(SeenAt(island), Vec3(0, 1.3f, 0)), 1e-3f);

  // A leg swung out: its box, turned, now spans more of the world than the torso's.
  legs->transform.SetLocalEulerAngles({0, 0, 45});
  RunFrames(1);
  EXPECT_LT(glm::distance(SeenAt(campaign), Vec3(0, 0.45f, 0)), 1e-3f);
  EXPECT_LT(glm::distance(SeenAt(island), Vec3(0, 1.3f, 0)), 1e-3f);

  // A hit box switched off is not aimed at.
  legs->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_LT(glm::distance(SeenAt(campaign), Vec3(0, 1.3f, 0)), 1e-3f);
}

}  // namespace
