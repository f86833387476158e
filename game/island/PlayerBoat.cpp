/*
 * Switches the boat figure between a crouched and a standing pose, each with its own hit box size.
 * Fire and Cover are called from Update on screen presses and by the machine gun during and after
 * a hold.
 */
#include "game/island/PlayerBoat.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/island/IslandGameManager.h"

namespace game {

engine::Ref<PlayerBoat> PlayerBoat::Instance;

namespace {
const engine::Vec3 kCrouched{1, 0.75f, 1};
const engine::Vec3 kStanding{1, 1.9f, 1};
}  // namespace

void PlayerBoat::Awake() {
  // The first instance stays; a later one removes its own object.
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void PlayerBoat::OnDestroy() {
  // A removed duplicate must not clear the reference to the surviving instance.
  if (Instance.get() == this) Instance = nullptr;
}

void PlayerBoat::Update() {
  bool down = engine::Input::GetMouseButtonDown(0), up = engine::Input::GetMouseButtonUp(0);
  if (!down && !up) return;
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || gm->currentPlayerState != IslandPlayerState::playerInBoat ||
      gm->IsPointerOverUIObject())
    return;
  if (down) Fire();
  if (up) Cover();
}

void PlayerBoat::Cover() {
  standing_ = false;
  if (animator) animator->CrossFade("dun01", 0);
  if (playerCollider && playerCollider->size() != kCrouched) playerCollider->SetSize(kCrouched);
}

void PlayerBoat::Fire() {
  standing_ = true;
  // The gun calls this each frame while firing; without the state test the animation would restart
  // each time.
  if (animator && animator->GetCurrentStateName() != "stand05") animator->CrossFade("stand05", 0);
  if (auto* box = GetComponent<engine::BoxCollider>(); box && box->size() != kStanding)
    box->SetSize(kStanding);
}

}  // namespace game
