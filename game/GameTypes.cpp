#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/campaign/AimController.h"
#include "game/campaign/BulletHole.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/EnemyPoint.h"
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
#include "game/enemies/AnimationEvents.h"
#include "game/enemies/AnimatorController.h"
#include "game/enemies/AutoDestroy.h"
#include "game/enemies/CarHealth.h"
#include "game/enemies/CarWithGun.h"
#include "game/enemies/Copter.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyReport.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/Explorer.h"
#include "game/enemies/FigureAttachment.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/enemies/ProjectileMisslile.h"
#include "game/enemies/WeaponEnemy.h"
#include "game/hud/HudTypes.h"
#include "game/menu/BgManager.h"
#include "game/menu/MenuTypes.h"
#include "game/menu/OpenScene.h"
#include "game/menu/SceneLoader.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AudioManager.h"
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
  TypeRegistry::Register<ShootController>("ShootController");
  TypeRegistry::Register<WeaponPlayer>("WeaponPlayer");
  TypeRegistry::Register<AimController>("AimController");
  TypeRegistry::Register<Projectile>("Projectile");
  TypeRegistry::Register<ProjectileBullet>("ProjectileBullet");
  TypeRegistry::Register<BulletHole>("BulletHole");
  TypeRegistry::Register<SupplyManager>("SupplyManager");
  TypeRegistry::Register<PlayerHealthBar>("PlayerHealthBar");
  TypeRegistry::Register<PlayerReloadBar>("PlayerReloadBar");
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<CarWithGun>("CarWithGun");
  TypeRegistry::Register<CarHealth>("CarHealth");
  TypeRegistry::Register<JeepCar>("JeepCar");
  TypeRegistry::Register<Explorer>("Explorer");
  TypeRegistry::Register<CameraBehaviour>("CameraBehaviour");
  TypeRegistry::Register<GameCamera>("GameCamera");
  TypeRegistry::Register<Rope>("Rope");
  TypeRegistry::Register<BgManager>("BgManager");
  TypeRegistry::Register<OpenScene>("OpenScene");
  TypeRegistry::Register<SceneLoader>("SceneLoader");
  RegisterMenuTypes();
  GameManager::InstallReport();
  RegisterHudTypes();
  TypeRegistry::Register<EnemyWeapon>("EnemyWeapon");
  TypeRegistry::Register<EnemyAnimator>("EnemyAnimator");
  TypeRegistry::Register<AnimatorController>("AnimatorController");
  TypeRegistry::Register<AnimationEvents>("AnimationEvents");
  TypeRegistry::Register<ProjectileEnemy>("ProjectileEnemy");
  TypeRegistry::Register<ProjectileMisslile>("ProjectileMisslile");
  TypeRegistry::Register<EnemyReloadBar>("EnemyReloadBar");
  TypeRegistry::Register<AutoDestroy>("AutoDestroy");
  TypeRegistry::Register<WeaponEnemy>("WeaponEnemy");
  TypeRegistry::Register<FigureAttachment>("FigureAttachment");
  InstallEnemyReport();
}

}  // namespace game
