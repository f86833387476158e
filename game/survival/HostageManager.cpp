#include "game/survival/HostageManager.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/survival/zombieManager.h"

namespace game {

void HostageManager::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("enemy")) return;
  // The zombie's body or one of its arms.
  auto* z = other->gameObject()->GetComponentInParent<zombieManager>();
  if (!z) return;
  z->ArriveToTarget();
  if (particel) particel->Play();
}

}  // namespace game
