// The player's mounted gun in a car level: cadence while the finger is held in SHOOTING, the
// camera-then-muzzle rays, the damage record, the sound, the flash and the turret's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/campaign/JeepCar.h"
#include "game/campaign/Projectile.h"
#include "game/enemies/BaseHealth.h"
#include "game/services/AudioManager.h"
#include "tests/game/campaign/vehicles/VehicleFixture.h"

namespace vehicles_test {
namespace {

// Records the hits it takes and the frame of each.
class HitProbe : public game::BaseHealth {
 public:
  struct Hit {
    game::DamageInfo info;
    long long frame;
  };
  std::vector<Hit> hits;
  // Only stores the record and does not call the base version, so this override takes no health
  // away and the target can absorb one shot after another. The frame number kept with each hit
  // lets a test check the cadence exactly, without rounding seconds.
  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override {
    game::DamageInfo d;
    d.location = location;
    d.direction = direction;
    d.damage = damage;
    d.bodyPart = bodyPart;
    d.origin = origin;
    hits.push_back({d, engine::Time::frameCount});
  }
};

// Puts a shooting target in front of the jeep. SetUp loads the audio services, starts a car level
// and then places camera and target; the tests press and release an injected pointer and read what
// the probe has recorded.
class JeepTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    engine::Object* audio =
        engine::Instantiate(engine::LoadTemplate("prefabs/services/AudioManager").get());
    ASSERT_NE(audio, nullptr);
    // Sound() indexes entry 3, so with fewer than four gun sounds it would read past the end.
    ASSERT_GT(game::AudioManager::instance->gunAudio.size(), 3u);
    LevelSpec spec;
    spec.type = LevelType::PLAYER_CAR;
    spec.vehicle = "prefabs/vehicles/Jeep";
    // The one soldier stands at x 30, z 60, well off the line x = 0 along which the shots run to
    // the target.
    spec.segments = {
        {{.enemies = {{kSoldier, Type::Soldier, {30, 0, 60}}}, .points = {{30, 0, 60}}}}};
    StartLevel(spec);
    RunFrames(1);  // the level's own objects start
    jeep = level().playerCar->gameObject()->GetComponent<game::JeepCar>();
    ASSERT_NE(jeep, nullptr);
    // Camera and target share x 0 and height 2.6, so a level ray along +Z meets the middle of the
    // box. Its depth of 1 around z 25 puts the near face at z 24.5, where the hits are expected.
    camera->transform().SetPosition({0, 2.6f, -4});
    engine::Object* t = engine::Object::Create("Target");
    t->transform.SetPosition({0, 2.6f, 25});
    targetBox = t->AddComponent<engine::BoxCollider>();
    targetBox->SetSize({4, 4, 1});
    target = t->AddComponent<HitProbe>();
  }
  void TearDown() override {
    // Some tests end with the finger still down; clearing the injected input keeps that press out
    // of the next test.
    engine::InputInjector::Clear();
    VehicleTest::TearDown();
  }
  void Press() { engine::InputInjector::PointerDown({960, 540}); }
  void Release() { engine::InputInjector::PointerUp({960, 540}); }
  bool MuzzleShown() const { return jeep->muzzle->gameObject()->activeSelf(); }
  engine::AudioSource& Sound() { return *game::AudioManager::instance->gunAudio[3]; }
  size_t Tracers() { return engine::Object::FindObjectsOfType<game::Projectile>().size(); }
  // Taken as a signed difference from 0, so a heading of 359 reads as -1 and comparisons near zero
  // hold.
  float GunYaw() const { return engine::math::DeltaAngle(0, jeep->gun->eulerAngles().y); }

  game::JeepCar* jeep = nullptr;
  HitProbe* target = nullptr;
  engine::BoxCollider* targetBox = nullptr;
};

TEST_F(JeepTest, TheCharacterRidesTheTurretAtItsStandingPoint) {
  EXPECT_EQ(player->transform().parent(), jeep->gun.get());
  EXPECT_LT(glm::length(player->transform().position() - jeep->playerPos->position()), 1e-4f);
  EXPECT_FALSE(MuzzleShown());
  EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay);
}

TEST_F(JeepTest, HoldingFireShootsEveryTenthOfASecondPlusTwoFrames) {
  gm().TapToPlay();
  ASSERT_EQ(gm().currentGameState, State::SHOOTING);
  const long long pressed = engine::Time::frameCount + 1;
  Press();
  RunFrames(60);
  // Sixty frames hold seven shots, the last on frame 56; an eighth would come on frame 64.
  ASSERT_EQ(target->hits.size(), 7u);
  // Frames are counted from 1 at the first frame with the finger down, hence the + 1: the third
  // shot (i = 2) falls on frame 24.
  for (size_t i = 0; i < target->hits.size(); ++i)
    EXPECT_EQ(target->hits[i].frame - pressed + 1, 8 * static_cast<long long>(i + 1)) << i;
  EXPECT_TRUE(MuzzleShown());
  EXPECT_EQ(gm().currentGameState, State::SHOOTING);

  // The damage record of a shot: the muzzle ray's hit, the unit direction from the muzzle.
  const game::DamageInfo& d = target->hits.front().info;
  EXPECT_NEAR(d.location.z, 24.5f, 1e-3);
  engine::Vec3 dir = d.location - jeep->firePos->position();
  EXPECT_LT(glm::length(d.direction - glm::normalize(dir)), 1e-3f);
  EXPECT_FLOAT_EQ(d.damage, jeep->damage);
  EXPECT_EQ(d.bodyPart.get(), targetBox);
  EXPECT_EQ(d.origin.get(), nullptr);

  Release();
  RunFrames(1);
  EXPECT_FALSE(MuzzleShown());
  EXPECT_EQ(gm().currentGameState, State::COVER);
  // Long enough for three more shots at eight frames each, so an unchanged count shows that the
  // release stopped the gun.
  RunFrames(30);
  EXPECT_EQ(target->hits.size(), 7u);
}

TEST_F(JeepTest, EachShotSpawnsATracerToTheHitAndPlaysTheFourthGunSound) {
  gm().TapToPlay();
  // Silenced first, so that isPlaying later reports the shot and not an earlier sound.
  Sound().Stop();
  Press();
  // One frame short of the first shot, which falls on the eighth.
  RunFrames(7);
  EXPECT_FALSE(Sound().isPlaying());
  EXPECT_EQ(Tracers(), 0u);
  RunFrames(1);
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_TRUE(Sound().isPlaying());
  auto tracers = engine::Object::FindObjectsOfType<game::Projectile>();
  ASSERT_EQ(tracers.size(), 1u);
  EXPECT_LT(glm::length(tracers[0]->targetPos() - target->hits[0].info.location), 1e-4f);
}

class JeepIdleTest : public JeepTest, public testing::WithParamInterface<GState> {};

TEST_P(JeepIdleTest, HoldingFireOutsideShootingDoesNothing) {
  gm().currentGameState = GetParam();
  Press();
  // Five shots would fit into these 40 frames in SHOOTING, so the empty hit list is not a matter
  // of stopping too early.
  RunFrames(40);
  Release();
  RunFrames(2);
  EXPECT_TRUE(target->hits.empty());
  EXPECT_FALSE(MuzzleShown());
  EXPECT_FALSE(jeep->isShotAlive);
  EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay);
  EXPECT_EQ(Tracers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(States, JeepIdleTest, testing::Values(GState::READY, GState::WIN),
                         [](const auto& info) {
                           return std::string(game::GameManager::StateName(info.param));
                         });

TEST_F(JeepTest, AShotIntoTheSkyOrIntoTheJeepStillSoundsAndRestartsTheCadence) {
  // A panel of the jeep itself right in front of the camera.
  engine::Object* panel = engine::Object::Create("Panel", &jeep->transform());
  // Two units ahead of the camera, the panel blocks the ray long before the target at z 25. As a
  // child of the jeep it makes this a shot into the jeep itself.
  panel->transform.SetPosition({0, 2.6f, -2});
  panel->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
  gm().TapToPlay();
  Sound().Stop();
  Press();
  RunFrames(8);
  EXPECT_TRUE(target->hits.empty());
  EXPECT_TRUE(Sound().isPlaying());
  // A full countdown on frame 8, the frame of the shot, means it was restarted although nothing
  // took damage.
  EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay);
  EXPECT_EQ(Tracers(), 0u);

  engine::Object::Destroy(panel);
  camera->transform().SetEulerAngles({-60, 0, 0});  // up into the sky
  Sound().Stop();
  // The finger has stayed down, so the next shot is due eight frames after the first, on frame 16.
  RunFrames(8);
  EXPECT_TRUE(target->hits.empty());
  EXPECT_TRUE(Sound().isPlaying());
  EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay);
  EXPECT_TRUE(jeep->isShotAlive);
}

TEST_F(JeepTest, TheTurretTurnsTowardsTheCameraHeadingWhileShooting) {
  camera->angleH = 30;
  RunFrames(30);
  EXPECT_NEAR(GunYaw(), 0, 1e-3);  // not before SHOOTING
  gm().TapToPlay();
  // Each frame closes a share of the gap that grows with the gap: from 30 degrees, about
  // 30 / (1 + 0.15 * 30 * t) remain after t seconds.
  RunSeconds(1);
  // After 1 s about 30 / 5.5 = 5.5 degrees remain, so the gun is near 24.5. After 3 s about 2.1
  // remain: the gap shrinks without closing, so the later checks ask only for a rise that stays
  // below 30.
  EXPECT_NEAR(GunYaw(), 30 - 30 / (1 + 0.15f * 30 * 1), 0.5);
  float earlier = GunYaw();
  RunSeconds(2);
  EXPECT_GT(GunYaw(), earlier);
  EXPECT_LT(GunYaw(), 30);
  // The character turns with it.
  EXPECT_NEAR(engine::math::DeltaAngle(0, player->transform().eulerAngles().y), GunYaw(), 1e-2);
}

}  // namespace
}  // namespace vehicles_test
