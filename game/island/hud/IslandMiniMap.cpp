/*
 * Moves the rig after the frame's Updates, so it follows where the player stands now; without a
 * manager or a body it stays put.
 */
#include "game/island/hud/IslandMiniMap.h"

#include "engine/core/Object.h"
#include "game/island/IslandGameManager.h"

namespace game {

void IslandMiniMap::LateUpdate() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || !gm->currentPlayerObject) return;
  engine::Vec3 p = gm->currentPlayerObject->transform.position();
  transform().SetPosition({p.x, transform().position().y, p.z});
}

}  // namespace game
