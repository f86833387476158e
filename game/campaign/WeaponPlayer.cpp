/*
 * Sets off a gun's muzzle flash, one particle system at a time; without a flash nothing happens.
 */
#include "game/campaign/WeaponPlayer.h"

#include "engine/render/ParticleSystem.h"

namespace game {

void WeaponPlayer::PlayMuzzleFx() {
  if (!muzzeFx) return;
  for (engine::ParticleSystem* p : muzzeFx->GetComponentsInChildren<engine::ParticleSystem>())
    p->Play(false);
}

}  // namespace game
