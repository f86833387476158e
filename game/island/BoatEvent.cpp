/*
 * Reacts to the boat entering a stop's trigger by starting a boat routine, or by holding the boat
 * when the player is ashore at the last stop.
 */
#include "game/island/BoatEvent.h"

#include "engine/physics/Collider.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/hud/IslandUIManager.h"

namespace game {

void BoatEvent::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Boat") || isArrived) return;
  BoatManager* boat = BoatManager::Instance.get();
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!boat || !gm || gm->refused()) return;
  if (isEndPoint) {
    if (IslandUIManager* ui = IslandUIManager::Instance.get(); ui && ui->speedButton)
      ui->speedButton->SetActive(false);
    if (boat->isPlayerinBoat) {
      // The routine belongs to the boat, which it controls, rather than to this stop.
      boat->StartCoroutine(boat->GoToNextIsland(waitTime));
    } else {
      // The player is ashore: the boat waits for them (boarding moves it on).
      boat->speed = 0;
      boat->isEndPoint = true;
      gm->currentWave += 1;
      gm->StartCoroutine(gm->GenWaveDelay());
    }
  } else {
    boat->StartCoroutine(boat->SetPlayerDeploy(waitTime));
    gm->deployPoint = deployPoint;
  }
  // Set only after the checks above pass, so a contact that was refused can still fire later.
  isArrived = true;
}

}  // namespace game
