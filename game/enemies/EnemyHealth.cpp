#include "game/enemies/EnemyHealth.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/services/GameModeManager.h"

namespace game {
namespace {

using Mode = GameModeManager::GameMode;

Mode CurrentMode() {
  GameModeManager* m = GameModeManager::Instance.get();
  return m ? m->currentGameMode : Mode::levels;
}

}  // namespace

void EnemyHealth::Awake() {
  if (mesh) material = mesh->material();
}

void EnemyHealth::Update() {
  if (CurrentMode() != Mode::levels || !enemyHealthBar) return;
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->camScript)
    enemyHealthBar->transform.SetRotation(
        engine::math::Euler(0, gm->camScript->currentCamRotate, 0));
}

void EnemyHealth::InitHP() {
  dead = false;
  health = totalHealth;
  fill_.Apply(lifeBar.get(), 1);
}

void EnemyHealth::TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                             engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {
  if (dead) return;
  StartCoroutine(HitColor(++hits_));
  if (enemyHealthBar) enemyHealthBar->SetActive(true);
  if (enemyReloadBar) enemyReloadBar->SetActive(false);
  hitPosition = location;
  health -= damage;
  switch (CurrentMode()) {
    case Mode::levels:
      if (enemyController) enemyController->isGetDamage = true;
      break;
    case Mode::island:  // the island behaviour keeps its own flag
    case Mode::hunter:
      break;
  }
  fill_.Apply(lifeBar.get(), totalHealth > 0 ? std::max(health, 0.0f) / totalHealth : 0.0f);
  if (health <= 0) Kill();
  if (bloodVFX)
    if (engine::Object* blood =
            engine::Instantiate(bloodVFX, location, engine::math::Euler(direction), &transform()))
      engine::Object::Destroy(blood, 1);
}

engine::Routine EnemyHealth::HitColor(unsigned hit) {
  engine::Tweens::Kill(this);
  if (material) material->color = engine::Color::Red();
  co_await engine::WaitSeconds{1};
  // A newer hit keeps the body red for its own full second.
  if (hit != hits_ || !material) co_return;
  engine::Material* m = material;
  engine::Tweens::To<engine::Color>([m] { return m->color; },
                                    [m](engine::Color c) { m->color = c; }, engine::Color::White(),
                                    1, this);
}

void EnemyHealth::HideBars() {
  if (enemyHealthBar) enemyHealthBar->SetActive(false);
  if (enemyReloadBar) enemyReloadBar->SetActive(false);
}

void EnemyHealth::DeadInMode() {
  switch (CurrentMode()) {
    case Mode::levels:
      if (enemyController) enemyController->Dead();
      break;
    case Mode::island:
      if (islandEnemyController)
        islandEnemyController->Dead();
      else
        engine::Log::Warning("EnemyHealth: '" + gameObject()->name + "' has no island behaviour");
      break;
    case Mode::hunter:
      break;
  }
}

void EnemyHealth::Kill() {
  dead = true;
  HideBars();
  DeadInMode();
  engine::Object::Destroy(gameObject(), 3);
  if (CurrentMode() != Mode::levels || !enemyController ||
      !EnemyBase::IsBoss(enemyController->currentType))
    return;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->GameWin();
  if (gm->cameraBehavior) gm->cameraBehavior->SwitchLookBoss(&transform());
  if (GameLevelData* level = gm->levelData.get()) {
    // The level is won: a wave waiting for its delay must not come any more.
    level->StopAllCoroutines();
    auto rest = std::move(level->enemyControlList);
    level->enemyControlList.clear();
    for (auto& e : rest)
      if (e && e->gameObject() != gameObject()) engine::Object::Destroy(e->gameObject());
  }
}

void EnemyHealth::ExplosionKill() {
  dead = true;
  health = 0;
  HideBars();
  DeadInMode();
  engine::Object::Destroy(gameObject(), 3);
}

void EnemyHealth::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("totalHealth", totalHealth);
  v("hitPosition", hitPosition);
  v("enemyController", enemyController);
  v("islandEnemyController", islandEnemyController);
  v("enemyHealthBar", enemyHealthBar);
  v("enemyReloadBar", enemyReloadBar);
  v("bloodVFX", bloodVFX);
  v("lifeBar", lifeBar);
  v("mesh", mesh);
  BaseHealth::Fields(v);
}

}  // namespace game
