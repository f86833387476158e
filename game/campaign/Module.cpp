/*
 * Makes the campaign's component classes known to the engine's type registry, each under a text
 * name that matches its class name, and then installs the report sections and the HUD and shop
 * parts. Everything runs from one entry point behind a flag, so only the first call does any work.
 * Component types come first, followed by the sections, whose order matters.
 */
#include "game/campaign/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/campaign/AimController.h"
#include "game/campaign/BulletHole.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/EnemyWave.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/JeepCar.h"
#include "game/campaign/Player.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/PlayerReloadBar.h"
#include "game/campaign/ProjectileBullet.h"
#include "game/campaign/Rope.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "game/campaign/WeaponPlayer.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/campaign/enemies/CarWithGun.h"
#include "game/campaign/enemies/Copter.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/campaign/enemies/EnemyReport.h"
#include "game/campaign/enemies/Explorer.h"
#include "game/campaign/hud/Module.h"
#include "game/campaign/shop/Module.h"

namespace game {

void InstallCampaign() {
  // The flag lives for the whole run and is set before the work starts, so a call that arrives
  // during installation returns at once too.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  TypeRegistry::Register<GameLevelData>("GameLevelData");
  TypeRegistry::Register<EnemyWave>("EnemyWave");
  TypeRegistry::Register<GameManager>("GameManager");
  TypeRegistry::Register<Player>("Player");
  TypeRegistry::Register<EnemyController>("EnemyController");
  TypeRegistry::Register<Copter>("Copter");
  TypeRegistry::Register<ShootController>("ShootController");
  TypeRegistry::Register<WeaponPlayer>("WeaponPlayer");
  TypeRegistry::Register<AimController>("AimController");
  TypeRegistry::Register<Projectile>("Projectile");
  // ProjectileBullet adds nothing to Projectile, yet it is a type of its own and has its own entry
  // beside the base class.
  TypeRegistry::Register<ProjectileBullet>("ProjectileBullet");
  TypeRegistry::Register<BulletHole>("BulletHole");
  TypeRegistry::Register<SupplyManager>("SupplyManager");
  TypeRegistry::Register<PlayerHealthBar>("PlayerHealthBar");
  TypeRegistry::Register<PlayerReloadBar>("PlayerReloadBar");
  TypeRegistry::Register<CarWithGun>("CarWithGun");
  TypeRegistry::Register<CarHealth>("CarHealth");
  TypeRegistry::Register<JeepCar>("JeepCar");
  TypeRegistry::Register<Explorer>("Explorer");
  TypeRegistry::Register<CameraBehaviour>("CameraBehaviour");
  TypeRegistry::Register<GameCamera>("GameCamera");
  TypeRegistry::Register<Rope>("Rope");
  // Report sections in this order: the level, its HUD, its enemies.
  GameManager::InstallReport();
  // Keep this call between the level's report and the enemies' one, since the call order gives the
  // section order.
  InstallCampaignHud();
  InstallEnemyReport();
  InstallCampaignShop();
}

}  // namespace game
