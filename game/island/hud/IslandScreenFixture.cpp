/*
 * Runs the handler for the chosen screen on each frame, once the delay has passed and a game
 * manager exists. The handlers share step_ as their progress: 0 waits for the right moment, higher
 * values mean the scene is being driven, and -1 ends the work. Fight aims and fires anew each
 * time, while OnFoot goes through landing, touch and drag one step at a time.
 */
#include "game/island/hud/IslandScreenFixture.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandMachineGun.h"
#include "game/island/PlayerBoat.h"
#include "game/island/PlayerIsland.h"
#include "game/island/enemies/IslandEnemyController.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/island/hud/IslandUIManager.h"

namespace game {

void IslandScreenFixture::Fields(engine::FieldVisitor& v) {
  v("screen", screen);
  v("delay", delay);
  v("timeout", timeout);
}

void IslandScreenFixture::Update() {
  // Unscaled, so the clock runs on even while timeScale is 0.
  elapsed_ += engine::Time::unscaledDeltaTime;
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || elapsed_ < delay || step_ < 0) return;
  // Only the wait is limited: with the defaults it gives up after 91 s, but a fight or landing
  // under way has already left step 0.
  if (elapsed_ > timeout + delay && step_ == 0) {
    engine::Log::Error("IslandScreenFixture: the moment for '" + screen + "' never came");
    step_ = -1;
    return;
  }
  if (screen == "fight") return Fight();
  if (screen == "onfoot") return OnFoot();
  if (screen == "pause" && step_ == 0) {
    if (IslandUIManager* ui = IslandUIManager::Instance.get()) ui->OnPauseButton();
    step_ = -1;
    return;
  }
  if (screen == "lose" && step_ == 0) {
    gm->PlayerDamage(gm->playerHp + 1);
    gm->PlayerDamage(1);
    step_ = -1;
  }
}

void IslandScreenFixture::Fight() {
  IslandCameraManager* cams = IslandCameraManager::Instance.get();
  BoatManager* boat = BoatManager::Instance.get();
  if (!cams || !cams->cameraRoot || !boat || !cams->mainCamera) return;
  // The nearest enemy standing its ground within range.
  IslandEnemyController* best = nullptr;
  for (auto* e : engine::Object::FindObjectsOfType<IslandEnemyController>()) {
    if (e->currentState == EnemyBase::ENEMY_STATE::Die ||
        e->currentState == EnemyBase::ENEMY_STATE::Patrol || e->distance >= e->kRange)
      continue;
    if (!best || e->distance < best->distance) best = e;
  }
  // The first aim waits for a stopped boat and an enemy; from step 1 on, a frame without a target
  // is merely skipped.
  if (step_ == 0 && (boat->speed > 0 || !best)) return;
  step_ = 1;
  if (!best) return;
  // Aim as a drag would: the pivot's yaw and pitch onto the enemy's chest.
  engine::Transform& root = *cams->cameraRoot;
  engine::Vec3 eye = cams->mainCamera->transform().position();
  engine::Vec3 to = best->transform().position() + engine::Vec3(0, 1.2f, 0) - eye;
  // The pivot's angles are set in its parent's space, so the world direction is turned into that
  // space; without a parent the identity leaves it unchanged.
  engine::Vec3 local =
      glm::inverse(root.parent() ? root.parent()->rotation() : engine::Quat(1, 0, 0, 0)) * to;
  engine::Vec3 e = engine::math::EulerAngles(engine::math::LookRotation(local));
  root.SetLocalEulerAngles({e.x, e.y, 0});
  if (cams->boatGun) cams->boatGun->SetLocalEulerAngles({0, e.y, 0});
  if (auto* gun = engine::Object::FindObjectOfType<IslandMachineGun>()) gun->OnHoldStart();
}

void IslandScreenFixture::OnFoot() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  IslandUIManager* ui = IslandUIManager::Instance.get();
  if (!ui) return;
  if (step_ == 0) {
    if (!ui->deployButton || !ui->deployButton->activeInHierarchy()) return;
    ui->OnDeploy();
    step_ = 1;
    // Sets the clock back to the delay, so the touch below comes half a second after the landing
    // while Update still lets OnFoot run.
    elapsed_ = delay;
    return;
  }
  auto* figure = gm->playerIsland ? gm->playerIsland->GetComponent<PlayerIsland>() : nullptr;
  auto* stick = figure && figure->joystick
                    ? figure->joystick->gameObject()->GetComponent<engine::ui::RectTransform>()
                    : nullptr;
  if (!stick) return;
  engine::ui::Rect r = stick->screenRect();
  engine::Vec2 c = r.center();
  if (step_ == 1 && elapsed_ > delay + 0.5f) {
    engine::InputInjector::TouchDown(0, c);
    step_ = 2;
  } else if (step_ == 2) {
    // Sent a frame after the press, so the stick sees a touch and then a drag. On a 200 by 200
    // stick the finger moves by 44 and 60, and it is not lifted afterwards.
    engine::InputInjector::TouchMove(0, c + engine::Vec2(0.22f * r.width, 0.3f * r.height));
    step_ = 3;
  }
}

}  // namespace game
