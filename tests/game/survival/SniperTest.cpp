// The sniper on the shipped scene: dragging within the yaw limits and at the same on-screen speed
// whatever the zoom, the scope, the shot at the centre of the screen, the magazine and its
// reload, and the slow-motion kill.
#include <cmath>

#include "engine/content/Settings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/survival/HelecopterManager.h"
#include "tests/game/survival/SurvivalFixture.h"

namespace survival_test {
namespace {

using game::PlayerManager;

class SniperTest : public SurvivalTest {
 protected:
  void Play() {
    SeenGuide();
    LoadScene();
    StartNewGame();
  }
  // A finger dragged across the play area by (dx, dy) pixels over `frames` frames.
  void Drag(float dx, float dy, int frames = 20) {
    engine::Vec2 p{700, 540};
    engine::InputInjector::TouchDown(0, p);
    RunFrames(1);
    for (int i = 0; i < frames; ++i) {
      p += engine::Vec2(dx, dy) / static_cast<float>(frames);
      engine::InputInjector::TouchMove(0, p);
      RunFrames(1);
    }
    engine::InputInjector::TouchUp(0, p);
    RunFrames(1);
  }
  float Yaw() { return sniper().transform().eulerAngles().y; }
  // Turned from `from` to now, the short way round.
  float Turned(float from) { return engine::math::DeltaAngle(from, Yaw()); }
  float Pitch() {
    float x = sniper().transform().eulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  void Scope() {
    ui().OnZoomButton();
    RunSeconds(PlayerManager::kScopeSeconds + 0.1f);
    ASSERT_TRUE(sniper().scoped());
  }
  // The next shot's random draw says "slow motion" (0) or "at once" (1).
  void NextDraw(int want) {
    for (uint64_t seed = 1; seed < 1000; ++seed) {
      engine::Random::Seed(seed);
      if (engine::Random::Range(0, 2) == want) {
        engine::Random::Seed(seed);
        return;
      }
    }
  }
};

TEST_F(SniperTest, DraggingTurnsTheViewUpToItsYawLimitsAndThePitchFollowsFreely) {
  Play();
  Drag(3000, 0);
  Drag(3000, 0);
  Drag(3000, 0);
  EXPECT_NEAR(Yaw(), PlayerManager::kYawRight, 1e-3f);
  Drag(-3000, 0);
  EXPECT_LT(Yaw(), PlayerManager::kYawRight - 10);
  for (int i = 0; i < 8; ++i) Drag(-3000, 0);
  EXPECT_NEAR(Yaw(), PlayerManager::kYawLeft, 1e-3f);
  // Down drags look up, and the pitch has no limit of its own.
  float pitch = Pitch();
  Drag(0, -1800);
  EXPECT_NEAR(Pitch() - pitch, 30, 0.5f);
  Drag(0, 3600);
  EXPECT_NEAR(Pitch() - pitch, -30, 0.5f);
}

TEST_F(SniperTest, TheScopeTurnsTheViewLessPerPixelAndTheSettingScalesEveryDrag) {
  Play();
  float plain = sniper().TurnPerPixel();
  EXPECT_FLOAT_EQ(plain, PlayerManager::kDegreesPerPixel);
  float yaw = Yaw();
  Drag(600, 0);
  EXPECT_NEAR(Turned(yaw), 600 * plain, 0.05f);
  Scope();
  float scoped = sniper().TurnPerPixel();
  // The same drag moves the picture as far: the turn shrinks with the view's width.
  float expected =
      plain * std::tan(12.5f * engine::math::kDeg2Rad) / std::tan(20.0f * engine::math::kDeg2Rad);
  EXPECT_NEAR(scoped, expected, 1e-6f);
  yaw = Yaw();
  Drag(600, 0);
  EXPECT_NEAR(Turned(yaw), 600 * scoped, 0.05f);
  for (auto [stored, factor] : {std::pair{200, 2.0f}, {25, 0.25f}, {1000, 4.0f}, {0, 0.25f}}) {
    engine::Settings::SetInt("AimSensitivity", stored);
    EXPECT_NEAR(sniper().TurnPerPixel(), scoped * factor, 1e-6f) << stored;
  }
  engine::Settings::DeleteKey("AimSensitivity");
  EXPECT_NEAR(sniper().TurnPerPixel(), scoped, 1e-6f);
}

TEST_F(SniperTest, NoTurningWhileTheClockStands) {
  Play();
  ui().OnPauseButton();
  float yaw = Yaw();
  Drag(900, 0);
  EXPECT_FLOAT_EQ(Yaw(), yaw);
  ui().OnResumeButton();
  Drag(900, 0);
  EXPECT_GT(Turned(yaw), 5);
}

TEST_F(SniperTest, TheScopeRaisesTheRifleToTheEyeAndLowersIt) {
  Play();
  EXPECT_FLOAT_EQ(sniper().gameCamera->lens.fieldOfView, 40);
  Scope();
  EXPECT_FALSE(sniper().snipe->activeSelf());
  EXPECT_FALSE(Shown(ui().gameUI));
  EXPECT_TRUE(sniper().PostProcessing[0]->activeSelf());
  EXPECT_FLOAT_EQ(sniper().gameCamera->lens.fieldOfView, 25);
  ui().OnZoomOutButton();
  EXPECT_TRUE(sniper().snipe->activeSelf());
  EXPECT_TRUE(Shown(ui().gameUI));
  EXPECT_FALSE(Shown(ui().aimPanel));
  EXPECT_FALSE(sniper().PostProcessing[0]->activeSelf());
  EXPECT_FLOAT_EQ(sniper().gameCamera->lens.fieldOfView, 40);
  RunSeconds(0.6f);
  EXPECT_LT(glm::length(sniper().snipe->transform.localPosition() - PlayerManager::kRiflePosition),
            1e-4f);
}

TEST_F(SniperTest, TheLastCartridgeReloadsTheMagazineAndTheScopeWaitsForIt) {
  Play();
  EXPECT_EQ(sniper().totalBullet, ui().bulletParent->transform.childCount());
  int magazine = sniper().totalBullet;
  ASSERT_GT(magazine, 1);
  Scope();
  // Into the sky: nothing is hit, and no draw for a kill is made.
  sniper().transform().SetEulerAngles({-40, 0, 0});
  RunFrames(2);
  for (int i = 0; i < magazine; ++i) {
    ui().OnShootButton();
    RunFrames(1);
  }
  EXPECT_EQ(sniper().totalBullet, 0);
  EXPECT_EQ(ui().cartridgesShown(), 0);
  EXPECT_FALSE(sniper().reload);
  EXPECT_FALSE(Shown(ui().aimPanel));
  EXPECT_TRUE(sniper().snipeAnimator->GetBool("reload"));
  // Reloading: no zoom, no shot.
  ui().OnZoomButton();
  RunSeconds(0.7f);
  EXPECT_FALSE(sniper().scoped());
  ui().OnShootButton();
  EXPECT_EQ(sniper().shots(), magazine);
  ASSERT_TRUE(RunUntil([this] { return sniper().reload; }, 4));
  EXPECT_EQ(sniper().totalBullet, magazine);
  EXPECT_EQ(ui().cartridgesShown(), magazine);
  EXPECT_FALSE(sniper().snipeAnimator->GetBool("reload"));
  Scope();
}

TEST_F(SniperTest, AShotIntoTheSkyHitsNothingEvenRightAfterAimingAtAZombie) {
  Play();
  game::zombieManager* z = VisibleZombie();
  ASSERT_TRUE(z);
  AimAt(*z);
  ASSERT_TRUE(sniper().chosenEnemy);
  sniper().transform().SetEulerAngles({-45, sniper().transform().eulerAngles().y, 0});
  RunFrames(3);
  EXPECT_FALSE(sniper().chosenEnemy);
  ui().OnShootButton();
  EXPECT_EQ(z->health, 2);
}

TEST_F(SniperTest, TheSecondHitKillsAtOnceOrInSlowMotionBehindTheBullet) {
  Play();
  for (int draw : {1, 0}) {
    SCOPED_TRACE(draw ? "at once" : "slow motion");
    game::zombieManager* z = VisibleZombie();
    ASSERT_TRUE(z);
    AimAt(*z);
    ui().OnShootButton();
    EXPECT_EQ(z->health, 1);
    AimAt(*z);
    int kills = gm().totalKill;
    NextDraw(draw);
    ui().OnShootButton();
    EXPECT_EQ(z->health, 0);
    if (draw == 1) {
      EXPECT_TRUE(z->isDead);
      EXPECT_EQ(gm().totalKill, kills + 1);
      EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
      RunSeconds(0.6f);
      continue;
    }
    EXPECT_FALSE(z->isDead);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    EXPECT_FLOAT_EQ(gm().timeScaleValue, 0.1f);
    EXPECT_FALSE(gm().isTimeCount);
    EXPECT_FALSE(z->zombieNavAgent->enabled());
    RunFrames(3);
    EXPECT_TRUE(sniper().followCam->IsLive());
    // The first wait is real time; the flight takes 0.3 s of game time, 3 s of real time.
    RunSeconds(2.8f);
    EXPECT_FALSE(z->isDead);
    ASSERT_TRUE(RunUntil([z] { return z->isDead; }, 0.5f));
    EXPECT_EQ(gm().totalKill, kills + 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // The camera comes back in a second, and the clock runs again.
    RunSeconds(1.1f);
    EXPECT_FALSE(sniper().followCam->gameObject()->activeSelf());
    EXPECT_TRUE(gm().isTimeCount);
    EXPECT_EQ(sniper().slowMotionKills(), 1);
  }
}

TEST_F(SniperTest, ASlowMotionKillWithTheLastCartridgeReloadsOnlyOnceTheCameraIsBack) {
  Play();
  game::zombieManager* z = VisibleZombie();
  ASSERT_TRUE(z);
  AimAt(*z);
  ui().OnShootButton();
  // Down to the last cartridge.
  sniper().totalBullet = 1;
  AimAt(*z);
  NextDraw(0);
  ui().OnShootButton();
  ASSERT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
  EXPECT_TRUE(sniper().reload);
  EXPECT_FALSE(sniper().snipeAnimator->GetBool("reload"));
  ASSERT_TRUE(RunUntil([z] { return z->isDead; }, 4));
  EXPECT_FALSE(sniper().snipeAnimator->GetBool("reload"));
  RunSeconds(1.1f);
  EXPECT_TRUE(sniper().snipeAnimator->GetBool("reload"));
  EXPECT_FALSE(sniper().reload);
  ASSERT_TRUE(RunUntil([this] { return sniper().reload; }, 3));
  EXPECT_EQ(sniper().totalBullet, ui().bulletParent->transform.childCount());
}

TEST_F(SniperTest, ResumingAPauseTakenInASlowMotionKillKeepsTheSlowClock) {
  Play();
  game::zombieManager* z = VisibleZombie();
  ASSERT_TRUE(z);
  AimAt(*z);
  ui().OnShootButton();
  AimAt(*z);
  NextDraw(0);
  ui().OnShootButton();
  ASSERT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
  ui().OnPauseButton();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  ui().OnResumeButton();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
  EXPECT_FALSE(gm().isTimeCount);
}

TEST_F(SniperTest, ShootingTheFirstAidCrateLowersTheScopeAndHalvesTheDamage) {
  Play();
  gm().currentHit = 6;
  game::HelecopterManager& heli = *game::HelecopterManager::Instance;
  heli.SpawnHelecopter();
  // The camera's flight to the helicopter and back, then the crossing.
  ASSERT_TRUE(RunUntil([this] { return !gm().InCameraView(); }, 5));
  RunSeconds(4);
  Scope();
  // Twice: the crate moves on while the camera follows the view.
  for (int i = 0; i < 2; ++i) {
    engine::Vec3 d = heli.firstAid->transform.position() - sniper().transform().position();
    float yaw = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
    float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::math::kRad2Deg;
    sniper().transform().SetEulerAngles({pitch, yaw, 0});
    RunFrames(1);
  }
  ASSERT_TRUE(sniper().firstAid) << "the crate is not under the crosshair";
  ui().OnShootButton();
  EXPECT_FALSE(Shown(ui().aimPanel));
  EXPECT_FALSE(heli.firstAid->activeSelf());
  EXPECT_TRUE(heli.helecopterRefrence->activeSelf());  // it flies on empty
  EXPECT_EQ(heli.cratesTaken(), 1);
  ASSERT_TRUE(RunUntil([this] { return gm().currentHit < 5; }, 2));
  EXPECT_FLOAT_EQ(gm().currentHit, 3);
  // A second crate at no damage leaves none.
  gm().currentHit = 0;
  ui().GetHelthUI();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(gm().currentHit, 0);
}

}  // namespace
}  // namespace survival_test
