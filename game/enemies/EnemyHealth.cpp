/*
 * Takes an enemy from full health to removal and keeps bars, tint and blood in step with it.
 * InitHP copies totalHealth, which must be set by then; TakeDamage lowers health and ends in Kill
 * at zero, while ExplosionKill is a separate way to die. Both deaths hide the bars, tell the
 * behaviour and remove the object 3 s later. The behaviour is looked up afresh through the current
 * hub each time it is needed.
 */
#include "game/enemies/EnemyHealth.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/enemies/EnemyBase.h"
#include "game/hub/ModeHub.h"

namespace game {

void EnemyHealth::Awake() {
  if (mesh) material = mesh->material();
}

void EnemyHealth::Update() {
  // A hidden bar (before the first hit) needs no turning.
  if (!enemyHealthBar || !enemyHealthBar->activeSelf()) return;
  hub::ModeHub* mode = hub::ModeHub::Current();
  // Without a mode, or when the mode gives no yaw, the bar keeps its last rotation.
  if (std::optional<float> yaw = mode ? mode->EnemyBarYaw() : std::nullopt)
    enemyHealthBar->transform.SetRotation(engine::math::Euler(0, *yaw, 0));
}

EnemyBase* EnemyHealth::Behaviour() const {
  engine::Component* campaign = enemyController.get();
  engine::Component* island = islandEnemyController.get();
  hub::ModeHub* mode = hub::ModeHub::Current();
  // May be null, so callers test the result before using it.
  return engine::ComponentCast<EnemyBase>(mode ? mode->EnemyBehaviour(campaign, island)
                                               : (campaign ? campaign : island));
}

void EnemyHealth::InitHP() {
  dead = false;
  health = totalHealth;
  fill_.Apply(lifeBar.get(), 1);
}

void EnemyHealth::TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                             engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {
  // The body stays in the scene for 3 s after death and can still be hit; returning here keeps
  // such hits from reporting a second kill to the hub.
  if (dead) return;
  // Each hit gets its own number, which HitColor later compares with hits_ to see whether it is
  // still the latest.
  StartCoroutine(HitColor(++hits_));
  if (enemyHealthBar) enemyHealthBar->SetActive(true);
  if (enemyReloadBar) enemyReloadBar->SetActive(false);
  hitPosition = location;
  health -= damage;
  // Comes before the death check, so the killing hit calls OnHit first and Dead afterwards.
  if (EnemyBase* behaviour = Behaviour()) behaviour->OnHit();
  // Clamped because a strong hit takes health below zero: 10 of 50 less 30 is -20, which must show
  // as 0 and not -0.4. A zero totalHealth gives an empty bar instead of a division by zero.
  fill_.Apply(lifeBar.get(), totalHealth > 0 ? std::max(health, 0.0f) / totalHealth : 0.0f);
  if (health <= 0) Kill();
  // The killing hit splashes too, since Kill only schedules the removal and the transform is still
  // there to be the parent.
  if (bloodVFX)
    if (engine::Object* blood =
            engine::Instantiate(bloodVFX, location, engine::math::Euler(direction), &transform()))
      engine::Object::Destroy(blood, 1);
}

engine::Routine EnemyHealth::HitColor(unsigned hit) {
  // Stops a fade left over from an earlier hit, which would otherwise pull the red back to white.
  engine::Tweens::Kill(this);
  if (material) material->color = engine::Color::Red();
  // With hits at 0 s and 0.6 s, the first wakes at 1 s, finds a newer number and quits; the second
  // fades from 1.6 s to 2.6 s.
  co_await engine::WaitSeconds{1};
  // A newer hit keeps the body red for its own full second.
  if (hit != hits_ || !material) co_return;
  engine::Material* m = material;
  // The final argument tags the tween with this object, which is how Kill(this) finds it on the
  // next hit.
  engine::Tweens::To<engine::Color>([m] { return m->color; },
                                    [m](engine::Color c) { m->color = c; }, engine::Color::White(),
                                    1, this);
}

void EnemyHealth::HideBars() {
  if (enemyHealthBar) enemyHealthBar->SetActive(false);
  if (enemyReloadBar) enemyReloadBar->SetActive(false);
}

void EnemyHealth::Kill() {
  // Set first, so damage arriving while the behaviour or the hub reacts is ignored.
  dead = true;
  HideBars();
  EnemyBase* behaviour = Behaviour();
  if (behaviour) behaviour->Dead();
  engine::Object::Destroy(gameObject(), 3);
  // The hub hears last, once the behaviour has handled its death. An enemy without a behaviour is
  // reported as no boss.
  if (hub::ModeHub* mode = hub::ModeHub::Current())
    mode->EnemyKilled(*gameObject(), behaviour && EnemyBase::IsBoss(behaviour->currentType));
}

void EnemyHealth::ExplosionKill() {
  dead = true;
  // No damage is subtracted on this path, so health is zeroed by hand to agree with dead.
  health = 0;
  HideBars();
  if (EnemyBase* behaviour = Behaviour()) behaviour->Dead();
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
