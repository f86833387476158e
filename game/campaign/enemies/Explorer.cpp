#include "game/campaign/enemies/Explorer.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/campaign/GameManager.h"
#include "game/enemies/EnemyHealth.h"
#include "game/services/AudioManager.h"

namespace game {

void Explorer::Awake() {
  health = totalHealth;
  mainRenderer = GetComponent<engine::MeshRenderer>();
  if (!mainRenderer)
    mainRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
  // Taken once, before any flash: a flash that starts while another one runs must not take
  // black for the prop's own colour.
  if (mainRenderer)
    if (auto m = mainRenderer->sharedMaterial()) ownColor_ = m->color;
}

void Explorer::TakeDamage(engine::Vec3 location, engine::Vec3 /*direction*/, float damage,
                          engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {
  if (dead) return;
  hitPosition = location;
  health -= damage;
  StartCoroutine(Flash());
  if (health <= 0) Kill();
}

engine::Routine Explorer::Flash() {
  if (!mainRenderer) co_return;
  ++flashes_;
  mainRenderer->material()->color = engine::Color::Black();
  co_await engine::WaitSeconds{0.1f};
  if (--flashes_ > 0 || !mainRenderer) co_return;
  mainRenderer->material()->color = ownColor_;
}

void Explorer::Kill() {
  // First, so hits later in this frame find the prop already spent.
  dead = true;
  StartBoom();
  engine::Object::Destroy(gameObject());
}

void Explorer::StartBoom() {
  if (bombPrefab) engine::Instantiate(bombPrefab, hitPosition, engine::Quat(1, 0, 0, 0));
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->bombAudio)
    audio->bombAudio->Play();
  if (GameManager* gm = GameManager::Instance.get()) gm->CamShakeIE(0.5f, 0.2f);
  std::vector<engine::Collider*> hits =
      engine::Physics::OverlapSphere(transform().position(), kBlastRadius, destroyMask);
  // A kill may take colliders of the same enemy away; hold them by Ref.
  std::vector<engine::Ref<engine::Collider>> list(hits.begin(), hits.end());
  for (auto& c : list) {
    if (!c) continue;
    // The enemy the collider belongs to: waves after the first stay children of the enemy
    // root, so the top of the hierarchy is not always the enemy.
    EnemyHealth* h = c->gameObject()->GetComponentInParent<EnemyHealth>();
    if (h && !h->dead) h->ExplosionKill();
  }
}

void Explorer::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("totalHealth", totalHealth);
  v("bombPrefab", bombPrefab);
  v("hitPosition", hitPosition);
  v("destroyMask", destroyMask);
  v("mainRenderer", mainRenderer);
  BaseHealth::Fields(v);
}

}  // namespace game
