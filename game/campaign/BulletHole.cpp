#include "game/campaign/BulletHole.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/enemies/EnemyHealth.h"

namespace game {
namespace {

// The enemy that owns the collider: the nearest health above it. Enemies of later waves hang
// under the level's enemy root, so the topmost object would be that root, not the enemy.
EnemyHealth* RootHealth(engine::Collider* c) {
  return c->gameObject()->GetComponentInParent<EnemyHealth>();
}

}  // namespace

void BulletHole::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("Enemy")) return;
  if (EnemyHealth* h = RootHealth(other); h && !h->dead) h->ExplosionKill();
  if (CarHealth* car = other->GetComponent<CarHealth>(); car && !car->dead) car->Kill();
}

void BulletHole::StartBoom() {
  std::vector<engine::Collider*> hits =
      engine::Physics::OverlapSphere(transform().position(), kBoomRadius, destroyMask);
  if (hits.empty()) return;
  engine::Log::Debug("BOMB " + hits.front()->gameObject()->name);
  // A kill may remove colliders of the same enemy; hold them by Ref.
  std::vector<engine::Ref<engine::Collider>> list(hits.begin(), hits.end());
  for (auto& c : list)
    if (c)
      if (EnemyHealth* h = RootHealth(c.get()); h && !h->dead) h->ExplosionKill();
}

bool BulletHole::OnAnimationEvent(const std::string& name) {
  if (name != "StartBoom") return false;
  StartBoom();
  return true;
}

}  // namespace game
