// The "island" section of the run report: where the tour stands and the run's numbers.
#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyBase.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandWave.h"

namespace game {

void IslandGameManager::InstallReport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    IslandGameManager* gm = Instance.get();
    if (!gm) return;
    nlohmann::ordered_json s;
    s["tour"] = gm->tour();
    s["island"] = gm->currentIslandIndex;
    s["wave"] = gm->currentWave;
    s["islandsPassed"] = gm->islandsPassed();
    s["kills"] = gm->totalEnemyKill;
    s["ammo"] = gm->ammoCount;
    s["health"] = gm->playerHp;
    s["deaths"] = gm->deaths();
    s["revive_used"] = gm->isReviving;
    s["seconds"] = gm->seconds();
    s["enemyHpUp"] = gm->enemyHpUp;
    s["getAmmoCount"] = gm->getAmmoCount;
    s["gameOver"] = gm->isGameOver();
    s["refused"] = gm->refused();
    s["playerState"] = gm->currentPlayerState == IslandPlayerState::playerInBoat ? "playerInBoat"
                                                                                 : "playerInIsland";
    int living = 0;
    for (auto& island : gm->islandData)
      for (auto& w : island.enemyWaves)
        if (w) living += w->Living();
    s["livingEnemies"] = living;
    if (BoatManager* boat = BoatManager::Instance.get()) {
      s["boat"] = {{"distance", boat->distance},
                   {"speed", boat->speed},
                   {"maxSpeed", boat->maxSpeed},
                   {"isEndPoint", boat->isEndPoint}};
    }
    report["island"] = s;
  });
}

}  // namespace game
