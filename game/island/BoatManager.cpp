/*
 * Carries the boat along a smooth path and runs its stops. Update turns speed into distance and
 * Place turns distance into a pose, so the routines halt or release the boat just by setting
 * speed. Each routine starts a wave, waits, then lets the boat go on.
 */
#include "game/island/BoatManager.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/island/IslandGameManager.h"
#include "game/island/hud/IslandUIManager.h"

namespace game {

engine::Ref<BoatManager> BoatManager::Instance;

namespace {
// Skips a missing object and one already in the wanted state.
void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void BoatManager::Fields(engine::FieldVisitor& v) {
  v("playerBoat", playerBoat);
  v("boatModel", boatModel);
  v("backToBoatCollider", backToBoatCollider);
  v("boatPath", boatPath);
  v("maxSpeed", maxSpeed);
  v("distance", distance);
}

void BoatManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void BoatManager::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the real instance.
  if (Instance.get() == this) Instance = nullptr;
}

void BoatManager::Start() {
  speed = maxSpeed;
  if (boatModel) boatModel->Rotate({0, 90, 0});
  Place();
}

// Converts a unit of distance to path length by the path object's x scale. It never returns zero,
// because Place divides by it; a missing path or zero scale counts as 1.
float BoatManager::PathUnit() const {
  if (!boatPath) return 1;
  float s = std::fabs(boatPath->transform().lossyScale().x);
  return s > 0 ? s : 1;
}

void BoatManager::Place() {
  if (!boatPath || !playerBoat) return;
  const engine::SmoothPath& path = boatPath->Path();
  float length = path.length();
  if (length <= 0) return;
  float unit = PathUnit();
  // The tour repeats on the same path; keep the count small so it stays precise.
  float lap = length / unit;
  // With a path length of 300 and a unit of 2 a lap is 150, so distance 155 becomes 5 and the boat
  // sits 10 along the path.
  if (distance >= lap) distance = std::fmod(distance, lap);
  playerBoat->SetPosition(path.PositionAt(distance * unit));
  playerBoat->SetRotation(path.RotationAt(distance * unit));
}

void BoatManager::Update() {
  distance += speed * engine::Time::deltaTime;
  Place();
}

engine::Routine BoatManager::SetPlayerDeploy(float time) {
  IslandUIManager* ui = IslandUIManager::Instance.get();
  // A stop without a wait leaves the buttons alone here.
  if (time > 0 && ui) {
    Show(ui->deployButton, true);
    Show(ui->speedButton, false);
  }
  speed = 0;
  if (IslandGameManager* gm = IslandGameManager::Instance.get()) {
    gm->currentWave += 1;
    gm->StartCoroutine(gm->GenWaveDelay());
  }
  if (ui) ui->ShowTimeToMoveBoat(time);
  co_await engine::WaitSeconds{time};
  // Looked up again, since the interface may have gone during the wait.
  ui = IslandUIManager::Instance.get();
  if (ui) {
    Show(ui->deployButton, false);
    Show(ui->speedButton, true);
  }
  // The boat leaves whether or not the player is aboard; but one that has since reached the
  // island's last stop and waits there for the player ashore keeps waiting.
  if (!isEndPoint) speed = maxSpeed;
}

// Unlike SetPlayerDeploy, this restores the speed without checking isEndPoint, then has the game
// manager switch to the next island.
engine::Routine BoatManager::GoToNextIsland(float time) {
  speed = 0;
  if (IslandGameManager* gm = IslandGameManager::Instance.get()) {
    gm->currentWave += 1;
    gm->StartCoroutine(gm->GenWaveDelay());
  }
  co_await engine::WaitSeconds{time};
  speed = maxSpeed;
  if (IslandGameManager* gm = IslandGameManager::Instance.get()) gm->SetNextIsland();
}

}  // namespace game
