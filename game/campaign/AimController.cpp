/*
 * Reads the game state after the frame's updates, shows or hides the crosshair to match, and while
 * shooting turns this object toward the heading kept by GameCamera. The crosshair lives in a root
 * object of its own, built on first need and then only toggled. Because it is no child of this
 * object, OnDisable has to hide it and OnDestroy has to destroy it.
 */
#include "game/campaign/AimController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"

namespace game {

using State = GameManager::GAME_STATE;

void AimController::LateUpdate() {
  GameManager* gm = GameManager::Instance.get();
  State state = gm ? gm->currentGameState : State::READY;
  ShowCrosshair(state == State::PLAYER_MOVING || state == State::COVER || state == State::SHOOTING);
  // gm cannot be null in the second test: without a manager the state is READY, so the first test
  // has already returned.
  if (state != State::SHOOTING || !gm->camScript) return;
  const GameCamera& cam = *gm->camScript;
  engine::Quat target = engine::math::Euler(0, cam.angleH + cam.currentCamRotate, 0);
  engine::Quat current = transform().rotation();
  float a =
      std::abs(glm::dot(current, target)) > 0.999999f ? 0.0f : engine::math::Angle(current, target);
  // Large differences close quickly, small ones slowly.
  float t = engine::math::Clamp01(a * aimTurnSmoothing * engine::Time::deltaTime);
  // With an angle value of 60, the default smoothing and a 1/60 s frame, t is 60 * 0.15 / 60 =
  // 0.15; the clamp keeps a long frame from overshooting.
  transform().SetRotation(engine::math::Slerp(current, target, t));
}

void AimController::OnDisable() { ShowCrosshair(false); }

void AimController::OnDestroy() {
  if (crosshairCanvas_) engine::Object::Destroy(crosshairCanvas_.get());
}

void AimController::ShowCrosshair(bool show) {
  if (!crosshairCanvas_) {
    if (!show || !crosshair) return;
    // Its own overlay canvas at one canvas unit per pixel, so the picture keeps its size.
    engine::Object* root = engine::Object::Create(gameObject()->name + " Crosshair");
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->uiScaleMode = engine::ui::Canvas::ScaleMode::ConstantPixelSize;
    canvas->sortingOrder = 5;
    engine::Object* pic = engine::Object::Create("Crosshair", &root->transform);
    engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(pic);
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    auto* image = pic->AddComponent<engine::ui::UiImage>();
    image->sprite = crosshair;
    image->raycastTarget = false;  // must not count as UI under the finger
    image->SetNativeSize();
    crosshairCanvas_ = root;
  }
  if (crosshairCanvas_->activeSelf() != show) crosshairCanvas_->SetActive(show);
}

}  // namespace game
