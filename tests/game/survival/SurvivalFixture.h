#pragma once
// The shipped survival scene, loaded headless on a 1920x1080 screen from an in-memory store the
// test seeds, with helpers to play it through the game's own operations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/save/GameData.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/zombieManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServicesConfigDir.h"

namespace survival_test {

class SurvivalTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The live record (seed it before LoadScene).
  game::GameData& Record();
  // A record that has seen the guide, optionally with a suspended run.
  void SeenGuide();
  // Loads "SurvivalMode" and runs its first frames.
  void LoadScene();
  // Stores the live record as the game would and loads the scene again.
  void SaveAndReload();
  // Closes whichever start screen shows with a new game and waits out the hostage view.
  void StartNewGame();

  game::GameManagerSurvival& gm() { return *game::GameManagerSurvival::Instance; }
  game::SurvivalUI& ui() { return *game::SurvivalUI::Instance; }
  game::PlayerManager& sniper() { return *game::PlayerManager::PlayerManagerInstance; }

  std::vector<game::zombieManager*> LivingZombies();
  // Waits (game time) until some zombie walks in clear sight of the post; null if none came.
  game::zombieManager* VisibleZombie(float maxSeconds = 30);
  // Turns the sniper's view onto the zombie's chest and lets the aim ray find it.
  void AimAt(game::zombieManager& z);
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
  // The stored record's text, as the next run would read it.
  std::string Stored() const;

  // A services config of the test's own, every ad network configured.
  std::unique_ptr<testing_support::ServicesConfigDir> services;
};

bool Shown(const engine::Object* o);
template <class T>
bool Shown(const engine::Ref<T>& r) {
  return r && Shown(r->gameObject());
}
inline bool Shown(const engine::Ref<engine::Object>& r) { return Shown(r.get()); }

}  // namespace survival_test
