#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/campaign/EnemyPoint.h"
#include "game/campaign/EnemyWave.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/enemies/Copter.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/GameModeManager.h"

namespace game {

void RegisterGameTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<SaveLoadSystem>("SaveLoadSystem");
  TypeRegistry::Register<GameModeManager>("GameModeManager");
  TypeRegistry::Register<GameLevelData>("GameLevelData");
  TypeRegistry::Register<EnemyWave>("EnemyWave");
  TypeRegistry::Register<EnemyPoint>("EnemyPoint");
  TypeRegistry::Register<GameManager>("GameManager");
  TypeRegistry::Register<Player>("Player");
  TypeRegistry::Register<EnemyController>("EnemyController");
  TypeRegistry::Register<EnemyHealth>("EnemyHealth");
  TypeRegistry::Register<Copter>("Copter");
}

}  // namespace game
