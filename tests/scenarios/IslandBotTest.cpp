// The island bot on the shipped "IslandMode" scene: it plays through touches alone. Nothing
// before its reaction time, no slide faster than its skill allows, the gun fires only while a
// finger that came down on the fire control is held there, and every landing follows a finger
// lifted on the LAND button; it kills enemies, lands, picks up boxes and keeps an honest score.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <optional>

#include "app/autoplay/IslandBot.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandMachineGun.h"
#include "game/island/hud/HoldControl.h"
#include "game/island/hud/IslandUIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using app::autoplay::IslandBot;
using app::autoplay::IslandConfig;
using engine::Input;
using engine::Time;
using engine::Vec2;

class IslandBotTest : public testing_support::EngineTest,
                      public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", "/nonexistent/ironpost-tests", 1);
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::SaveLoadSystem::CreateInstanceAfterFirstScene();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }
};

bool Inside(const engine::ui::Rect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

std::optional<engine::ui::Rect> ShownRect(const engine::Object* o) {
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  auto* rt = o->GetComponent<engine::ui::RectTransform>();
  if (!rt) return std::nullopt;
  return rt->screenRect();
}

TEST_P(IslandBotTest, PlaysTheIslandModeLikeAPerson) {
  IslandConfig config;
  ASSERT_TRUE(app::autoplay::SkillNamed(GetParam(), config.skill));
  config.quitWhenDone = false;
  IslandBot bot(config);
  bot.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("IslandMode"));
  game::IslandGameManager* gm = game::IslandGameManager::Instance.get();
  ASSERT_TRUE(gm);
  auto* gun = engine::Object::FindObjectOfType<game::IslandMachineGun>(true);
  auto* fireControl = engine::Object::FindObjectOfType<game::HoldControl>(true);
  game::IslandUIManager* ui = game::IslandUIManager::Instance.get();
  ASSERT_TRUE(gun && fireControl && ui);

  const float dt = 1.0f / 60;
  const double start = Time::unscaledTime;
  double firstTouchAt = -1, lastFrameEnd = start;
  float fastest = 0;              // pixels a finger slid in one frame
  std::map<int, Vec2> last;       // each finger down: where it was the frame before
  std::map<int, Vec2> pressedAt;  // and where it came down
  std::optional<engine::ui::Rect> deployRect;
  int landings = 0, landingsByTap = 0, firingFrames = 0, firingUnheld = 0;
  int liftedOnDeployAt = -1000;  // the frame a finger last lifted on the LAND button
  bool wasAshore = false;
  for (int frame = 0; frame < 60 * 100; ++frame) {
    std::optional<engine::ui::Rect> fireRect = ShownRect(fireControl->gameObject());
    RunFrames(1, dt);
    // What the game saw this frame: the bot's touches from the end of the frame before.
    bool heldOnFire = false;
    std::map<int, Vec2> down;
    for (int i = 0; i < Input::touchCount(); ++i) {
      engine::Touch t = Input::GetTouch(i);
      if (t.phase == engine::TouchPhase::Began) pressedAt[t.fingerId] = t.position;
      if (auto it = last.find(t.fingerId); it != last.end()) {
        fastest = std::max(fastest, glm::length(t.position - it->second));
      }
      if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
        if (deployRect && Inside(*deployRect, t.position)) liftedOnDeployAt = frame;
        continue;
      }
      down[t.fingerId] = t.position;
      if (fireRect && Inside(*fireRect, pressedAt[t.fingerId]) && Inside(*fireRect, t.position))
        heldOnFire = true;
    }
    if (!down.empty() && firstTouchAt < 0) firstTouchAt = lastFrameEnd;
    last = down;
    bool ashore = gm->currentPlayerState == game::IslandPlayerState::playerInIsland;
    if (ashore && !wasAshore) {
      ++landings;
      // The button answers once its release motion is over.
      if (frame - liftedOnDeployAt <= 30) ++landingsByTap;
    }
    wasAshore = ashore;
    if (gun->isHolding) {
      ++firingFrames;
      if (!heldOnFire) ++firingUnheld;
    }
    deployRect = ShownRect(ui->deployButton.get());
    lastFrameEnd = Time::unscaledTime;
    if (gm->isGameOver()) break;
  }
  // The screen was up from the first frame; the first touch came a reaction time later.
  ASSERT_GE(firstTouchAt, 0);
  EXPECT_GE(firstTouchAt - start, config.skill.reaction - 1e-6);
  EXPECT_LE(fastest, config.skill.dragSpeed * dt + 0.01f);
  EXPECT_GT(firingFrames, 60) << "it fought";
  EXPECT_EQ(firingUnheld, 0) << "the gun fired with no finger held on its control";
  EXPECT_GE(landings, 1) << "200 rounds at the start are few enough to land for boxes";
  EXPECT_EQ(landingsByTap, landings) << "a landing without a tap on LAND";

  const app::autoplay::IslandScore& s = bot.score();
  EXPECT_EQ(s.startAmmo, 200);
  EXPECT_EQ(s.landings, landings);
  EXPECT_GE(s.boxes, 1) << "it walked to a box";
  EXPECT_GE(gm->totalEnemyKill, 5) << "a hundred seconds of play";
  EXPECT_GE(s.shots, gm->totalEnemyKill);
  EXPECT_GT(bot.RealtimeFactor(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skills, IslandBotTest, ::testing::Values("default", "novice"),
                         [](const auto& info) { return info.param; });

}  // namespace
