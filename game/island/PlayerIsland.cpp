/*
 * Moves the figure on foot. Update turns the stick into a camera-relative direction, picks the
 * animation, then turns and moves the figure through its navigation agent; touching the boat
 * resets the input and hands over to the game manager.
 */
#include "game/island/PlayerIsland.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/island/IslandGameManager.h"
#include "game/island/hud/IslandCameraManager.h"

namespace game {

void PlayerIsland::Start() { nav_ = GetComponent<engine::NavMeshAgent>(); }

void PlayerIsland::Play(const char* state) {
  if (animator && animator->GetCurrentStateName() != state) animator->CrossFade(state, 0);
}

void PlayerIsland::Update() {
  IslandCameraManager* cams = IslandCameraManager::Instance.get();
  engine::Object* cam = cams ? cams->islandCamera.get() : nullptr;
  engine::Vec3 f = cam ? cam->transform.forward() : engine::Vec3(0, 0, 1);
  engine::Vec3 r = cam ? cam->transform.right() : engine::Vec3(1, 0, 0);
  float v = joystick ? joystick->Vertical() : 0;
  float h = joystick ? joystick->Horizontal() : 0;
  translation = f * v + r * h;
  // Dropping the height keeps the run level when the camera looks down.
  translation.y = 0;
  if (glm::length(translation) > 0) {
    direction = {translation.x, 0, translation.z};
    Play("run01");
  } else {
    direction = {0, 0, 0};
    Play("UIidle01");
  }
  // One axis past the threshold is enough, and then both count: v = 0.5 with h = 0.1 still drifts
  // sideways.
  if (std::fabs(h) <= kStickThreshold && std::fabs(v) <= kStickThreshold) return;
  float dt = engine::Time::deltaTime;
  // At 0.02 s a frame the factor is 5 * 0.02 = 0.1, a tenth of the remaining turn.
  if (glm::length(direction) > 0)
    transform().SetRotation(engine::math::Slerp(
        transform().rotation(), engine::math::LookRotation(direction), kTurnRate * dt));
  // direction is not normalized, so a smaller deflection moves the figure more slowly.
  if (nav_ && nav_->isActiveAndEnabled()) nav_->Move(direction * dt * nav_->speed);
}

void PlayerIsland::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Boat")) return;
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || gm->currentPlayerState != IslandPlayerState::playerInIsland) return;
  direction = translation = {0, 0, 0};
  if (joystick) joystick->ResetInput();
  Play("UIidle01");
  gm->BackToBoat();
}

}  // namespace game
