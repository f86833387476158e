// The shipped boss level, played headless in the shipped campaign scene with injected input: the
// play control, the boss's entrance, the run to cover, the supply panel's go control, then a held
// finger that drags the aim onto the boss until the rifle brings it down.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyHealth.h"
#include "game/hud/MainButton.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

using engine::InputInjector;
using engine::Vec2;
using engine::Vec3;
using game::EnemyController;
using game::GameManager;
using GS = GameManager::GAME_STATE;
using State = game::EnemyBase::ENEMY_STATE;

namespace {

// The level goes into the settings before the scene loads, and the win must later store this
// number plus one, 21.
constexpr int kBossLevel = 20;
// The injector gets this same size, so the centres read from the HUD's layout are valid positions
// for the injected finger.
const Vec2 kScreen{1920, 1080};

// The test steers the game only through settings and pointer input, and reads the game's objects
// to decide where to press and when to go on. RunUntil bounds every wait, so a level that gets
// stuck fails instead of hanging.
class BossLevelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    InputInjector::SetScreenSize(kScreen);
    game::SaveLoadSystem::CreateInstance();
  }
  void TearDown() override {
    // The log is printed only after a failure, and before the base class tears the engine down.
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
  }
  GameManager& gm() { return *GameManager::Instance; }
  static Vec2 CentreOf(engine::Object* o) {
    auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    // A missing object or one without a RectTransform gives (-1, -1), a point off the screen.
    return rt ? rt->screenRect().center() : Vec2(-1, -1);
  }
  // A finger's tap on a HUD control, and the frames its release animation takes.
  void Tap(engine::Object* o) {
    // A failed ASSERT leaves only this helper and not the test, so the caller has to check what
    // the tap should have changed.
    ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name : "null");
    Vec2 c = CentreOf(o);
    InputInjector::PointerDown(c);
    // The press is held for one frame so that the HUD sees it before the release.
    RunFrames(1);
    InputInjector::PointerUp(c);
    RunSeconds(game::MainButton::kTweenSeconds + 0.05f);
  }
  bool RunUntil(const std::function<bool()>& pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (pred()) return true;
      RunFrames(1);
    }
    // The condition is asked once more after the last frame, so a change made in that frame still
    // counts.
    return pred();
  }
};

TEST_F(BossLevelTest, ScriptedInputKillsTheBossAndWinsTheLevel) {
  engine::Settings::SetInt("CurrentLevel", kBossLevel);
  engine::Settings::SetInt("LastLevel", kBossLevel);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(2);
  ASSERT_TRUE(GameManager::Instance && gm().levelData);
  ASSERT_EQ(gm().currentLevel, kBossLevel);
  ASSERT_EQ(gm().levelData->currentLevelType, game::GameLevelData::LevelType::PLAYER_BOSS);
  // The Ref turns null if the boss is destroyed, which the aiming loop below checks before using
  // it.
  engine::Ref<EnemyController> boss =
      dynamic_cast<EnemyController*>(gm().levelData->enemyControlList.at(0).get());
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->currentType, game::EnemyBase::ENEMY_TYPE::Boss1);
  EXPECT_FALSE(boss->gameObject()->activeSelf()) << "hidden until its wave";
  game::UIManager* ui = game::UIManager::Instance.get();
  ASSERT_TRUE(ui && ui->startMenu && ui->gameMenu);

  // Play: the boss comes out with the camera on it; the player waits for the clip's end.
  engine::Transform* playButton = ui->startMenu->transform.Find("PlayButton");
  ASSERT_TRUE(playButton);
  Vec2 play = CentreOf(playButton->gameObject());
  // Tap is not used here, because its wait for the release animation would run past the frame in
  // which the boss appears.
  InputInjector::PointerDown(play);
  RunFrames(1);
  InputInjector::PointerUp(play);
  ASSERT_TRUE(RunUntil([&] { return boss->gameObject()->activeSelf(); }, 1));
  long long shown = engine::Time::frameCount;
  RunFrames(2);
  EXPECT_EQ(boss->enemyAnimator->animator->GetCurrentStateName(), "birth");
  EXPECT_EQ(gm().cameraBehavior->cameraState, game::CameraBehaviour::CAMERA_STATE::LookBoss);
  ASSERT_TRUE(RunUntil([&] { return gm().currentGameState == GS::PLAYER_MOVING; }, 5));
  // 140 frames are about 2.33 s at 60 a second.
  EXPECT_GE(engine::Time::frameCount - shown, 140) << "the run starts at the end of the clip";

  ASSERT_TRUE(RunUntil([&] { return gm().currentGameState == GS::SUPPLY; }, 30))
      << "the player never reached cover";
  Tap(ui->gameMenu->supplyPanel->transform.Find("Box/GoButton")->gameObject());
  ASSERT_EQ(gm().currentGameState, GS::COVER);

  // Hold to rise and fire; drag so that the camera's aim sits on the boss's chest.
  game::GameCamera* cam = gm().camScript.get();
  ASSERT_TRUE(cam);
  Vec2 finger = kScreen * 0.5f;
  InputInjector::PointerDown(finger);
  // This plain pointer is good only while the boss exists. Its last reads come right after the
  // fight, before the body is removed.
  game::EnemyHealth* health = boss->enemyHealth.get();
  float startHealth = health->health;
  bool won = RunUntil(
      [&] {
        // A defeat ends the wait too, so won only means that the fight was decided; the check for
        // WIN below tells the two apart.
        if (gm().currentGameState == GS::WIN || gm().currentGameState == GS::DEAD) return true;
        if (!boss || boss->hitColliders.empty()) return false;
        Vec3 target = boss->hitColliders[0]->bounds().center;
        Vec3 d = glm::normalize(target - cam->transform().position());
        // Yaw is measured from +z towards +x: a target straight along z gives 0 degrees and one
        // along x gives 90.
        float yaw = engine::math::kRad2Deg * std::atan2(d.x, d.z);
        float pitch = engine::math::kRad2Deg * std::asin(d.y);
        float dt = 1.0f / 60;
        // DeltaAngle takes the short way round, so going from 350 to 10 degrees is a turn of +20
        // and not -340.
        float dh = engine::math::DeltaAngle(cam->angleH + cam->currentCamRotate, yaw);
        float dv = pitch - cam->angleV;
        // Drag pixels for the turn at the camera's drag rate (3 degrees per pixel-second).
        Vec2 step(std::clamp(dh / (3 * dt), -120.0f, 120.0f),
                  std::clamp(dv / (3 * dt), -120.0f, 120.0f));
        // An error of 3 degrees gives 3 / (3 / 60) = 60 pixels. The limit of 120 caps the turn at
        // 6 degrees a frame, so a large error is worked off over several frames.
        finger += step;
        InputInjector::PointerMove(finger);
        return false;
      },
      40);
  InputInjector::PointerUp(finger);
  ASSERT_TRUE(won) << "neither won nor lost in 40 s; boss health " << health->health;
  EXPECT_EQ(gm().currentGameState, GS::WIN) << "player hit points " << gm().currentPlayerHP;
  EXPECT_LT(health->health, startHealth);
  EXPECT_LE(health->health, 0);
  EXPECT_TRUE(health->dead);
  EXPECT_EQ(boss->currentState, State::Die);
  RunFrames(1);
  EXPECT_TRUE(gm().levelData->enemyControlList.empty()) << "the wave is cleared";
  // The next level's number is stored some time after the win, so it is read only after this wait.
  RunSeconds(2.1f);
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), kBossLevel + 1);
}

}  // namespace
