/*
 * Brings the shipped scene up for a test and plays it by running frames. SetUp prepares the
 * environment and the save system, the test seeds the record, LoadScene checks that the scene's
 * singletons exist, and StartNewGame gets past the start screen. After that the helpers reach the
 * game through those singletons, so they need a loaded scene. Waiting helpers go through RunUntil,
 * which advances the game between two looks at it.
 */
#include "tests/game/survival/SurvivalFixture.h"

#include <cmath>
#include <cstdlib>

#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"

namespace survival_test {

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

void SurvivalTest::SetUp() {
  // A services config of the test's own, and video networks that answer at once.
  services = std::make_unique<testing_support::ServicesConfigDir>();
  services->Write(testing_support::ServicesConfigDir::AllNetworks());
  // Environment variables belong to the whole process, so TearDown unsets the two set here.
  setenv("IRONPOST_ADS_LATENCY", "0", 1);
  setenv("IRONPOST_ADS_DURATION", "1", 1);
  unsetenv("IRONPOST_ADS_FILL");
  EngineTest::SetUp();
  game::RegisterGameTypes();
  engine::InputInjector::SetScreenSize({1920, 1080});
  game::SaveLoadSystem::CreateInstance();
}

void SurvivalTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  for (const char* name : {"IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION"}) unsetenv(name);
  services.reset();
}

game::GameData& SurvivalTest::Record() { return *game::SaveLoadSystem::Instance()->Data; }

void SurvivalTest::SeenGuide() { Record().SetFirstTimeHunterMode(false); }

void SurvivalTest::LoadScene() {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SurvivalMode"));
  RunFrames(2);
  ASSERT_TRUE(game::GameManagerSurvival::Instance);
  ASSERT_TRUE(game::SurvivalUI::Instance);
  ASSERT_TRUE(game::PlayerManager::PlayerManagerInstance);
}

void SurvivalTest::SaveAndReload() {
  game::SaveLoadSystem::Instance()->SaveData();
  // What a new process finds: the stored text read back.
  game::SaveLoadSystem::Instance()->LoadData();
  LoadScene();
}

void SurvivalTest::StartNewGame() {
  // The guide is looked for first, then the offer of the last save; with neither showing, a tap
  // starts the run.
  if (Shown(ui().guidPanel))
    ui().OnGuidPanel();
  else if (Shown(ui().loadLastSavePanel))
    ui().OnNewGameButton();
  else
    ui().OnTapToPlay();
  ASSERT_TRUE(RunUntil([this] { return !gm().InCameraView(); }, 10));
  // The real camera's blend back to the sniper's view.
  RunSeconds(0.5f);
}

std::vector<game::zombieManager*> SurvivalTest::LivingZombies() {
  // The filter is isDead, not health: a zombie shot in slow motion has health 0 but stays in this
  // list until its death is carried out.
  std::vector<game::zombieManager*> out;
  for (auto* z : engine::Object::FindObjectsOfType<game::zombieManager>())
    if (!z->isDead) out.push_back(z);
  return out;
}

bool SurvivalTest::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
  // The limit is counted in frames, sixty to a second: 0.5 gives 30. The condition is tested
  // before each frame and once after the last, so one that already holds costs no frame.
  for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

game::zombieManager* SurvivalTest::VisibleZombie(float maxSeconds) {
  game::zombieManager* found = nullptr;
  RunUntil(
      [&] {
        engine::Vec3 eye = sniper().transform().position();
        for (auto* z : LivingZombies()) {
          if (!z->walking() || z->health <= 0) continue;
          engine::Vec3 to = z->transform().position() + engine::Vec3(0, 1.1f, 0) - eye;
          engine::RaycastHit hit;
          // The ray runs one unit past the chest, and the first thing it hits must be this same
          // zombie; anything in between, even another zombie, rules it out.
          if (engine::Physics::Raycast(eye, to, hit, glm::length(to) + 1,
                                       sniper().bulletTargetLayer) &&
              hit.gameObject()->GetComponentInParent<game::zombieManager>() == z) {
            found = z;
            return true;
          }
        }
        return false;
      },
      maxSeconds);
  return found;
}

void SurvivalTest::AimAt(game::zombieManager& z) {
  // Yaw is measured from +z towards +x, and a positive pitch looks down: a target one unit ahead
  // and one below gives atan2(1, 1), 45 degrees.
  engine::Vec3 d =
      z.transform().position() + engine::Vec3(0, 1.1f, 0) - sniper().transform().position();
  float yaw = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
  float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::math::kRad2Deg;
  sniper().transform().SetEulerAngles({pitch, yaw, 0});
  // The camera follows in LateUpdate; the aim ray looks in the next Update.
  RunFrames(2);
  // The same angles again, undoing any turn made during those two frames.
  sniper().transform().SetEulerAngles({pitch, yaw, 0});
  RunFrames(1);
}

std::string SurvivalTest::Stored() const {
  return engine::Settings::GetString(game::SaveLoadSystem::GAME_DATA_KEY);
}

}  // namespace survival_test
