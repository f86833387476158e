/*
 * Registers the enemy component types with the engine's type registry, each under a text name. A
 * static flag makes repeated calls harmless, so several callers may ask for the installation
 * without registering a type twice.
 */
#include "game/enemies/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/enemies/AnimationEvents.h"
#include "game/enemies/AnimatorController.h"
#include "game/enemies/AutoDestroy.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/FigureAttachment.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/enemies/ProjectileMisslile.h"
#include "game/enemies/WeaponEnemy.h"

namespace game {

void InstallEnemies() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so even a call made while they run returns at once.
  done = true;
  using engine::TypeRegistry;
  // The name is a separate string: renaming the class does not change it, and the two must be kept
  // in step by hand.
  TypeRegistry::Register<EnemyHealth>("EnemyHealth");
  TypeRegistry::Register<EnemyWeapon>("EnemyWeapon");
  TypeRegistry::Register<EnemyPoint>("EnemyPoint");
  TypeRegistry::Register<EnemyAnimator>("EnemyAnimator");
  TypeRegistry::Register<AnimatorController>("AnimatorController");
  TypeRegistry::Register<AnimationEvents>("AnimationEvents");
  TypeRegistry::Register<ProjectileEnemy>("ProjectileEnemy");
  TypeRegistry::Register<ProjectileMisslile>("ProjectileMisslile");
  TypeRegistry::Register<EnemyReloadBar>("EnemyReloadBar");
  TypeRegistry::Register<AutoDestroy>("AutoDestroy");
  TypeRegistry::Register<WeaponEnemy>("WeaponEnemy");
  TypeRegistry::Register<FigureAttachment>("FigureAttachment");
}

}  // namespace game
