// What the two pickups do when the figure on foot walks into them.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/island/AmmoBox.h"
#include "game/island/HealthPack.h"
#include "game/island/IslandGameManager.h"
#include "game/services/AudioManager.h"

namespace game {

namespace {
bool IsPlayer(engine::Collider* other) {
  return other && other->gameObject()->CompareTag("Player");
}

// The place goes back to the island that is current now, the sound plays, the pickup goes.
void Collected(engine::Component& pickup, const engine::Ref<engine::Object>& place, bool ammo) {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (IslandData* island = gm ? gm->CurrentIsland() : nullptr; island && place)
    (ammo ? island->IslandAmmoPoint : island->IslandHeathPoint).push_back(&place->transform);
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->supply)
    audio->supply->Play();
  engine::Object::Destroy(pickup.gameObject());
}
}  // namespace

void AmmoBox::OnTriggerEnter(engine::Collider* other) {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (taken_ || !IsPlayer(other) || !gm) return;
  taken_ = true;
  gm->UpdateAmmoCount(gm->getAmmoCount);
  Collected(*this, index, true);
}

void HealthPack::OnTriggerEnter(engine::Collider* other) {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (taken_ || !IsPlayer(other) || !gm) return;
  taken_ = true;
  gm->GetHealthPack();
  Collected(*this, index, false);
}

}  // namespace game
