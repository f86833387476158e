#pragma once
// Enemy hit points: takes the player's hits, flashes the body red, shows the bar over the head,
// and on death tells the behaviour the running mode drives, then the mode's hub (a campaign boss
// wins the level there).
#include <memory>

#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/LineFill.h"

namespace game {

class EnemyBase;

class EnemyHealth : public BaseHealth {
 public:
  float health = 0;
  float totalHealth = 0;  // written by wave creation before InitHP
  engine::Vec3 hitPosition{0, 0, 0};
  engine::Ref<EnemyBase> enemyController;        // campaign behaviour
  engine::Ref<EnemyBase> islandEnemyController;  // island behaviour
  engine::Ref<engine::Object> enemyHealthBar;    // hidden until the first hit
  engine::Ref<engine::Object> enemyReloadBar;    // the reload ring
  engine::Prefab bloodVFX;                       // splash at each hit
  engine::Ref<engine::LineRenderer> lifeBar;     // the fill inside enemyHealthBar
  engine::Ref<engine::RenderComponent> mesh;     // the body
  engine::Material* material = nullptr;          // this enemy's own copy of the body's material

  // Its own copy of the body material, so a hit tints only this enemy.
  void Awake() override;
  // Keeps the bar facing the mode's camera.
  void Update() override;

  // Full health again.
  void InitHP();
  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;
  // Out of hit points: the behaviour dies, the body goes 3 s later, the hub hears of it.
  void Kill();
  // Blasts kill outright, whatever the hit points; the hub is not told, no tint, no blood.
  void ExplosionKill();
  float lifeFill() const { return fill_.amount(); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Red at once, back to white over 1 s once 1 s has passed without a newer hit.
  engine::Routine HitColor(unsigned hit);
  void HideBars();
  // Of its per-mode behaviours, the one the running mode drives; with no mode running, the one
  // that is set (the campaign's first).
  EnemyBase* Behaviour() const;
  LineFill fill_;
  unsigned hits_ = 0;
};

}  // namespace game
