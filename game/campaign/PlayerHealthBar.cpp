/*
 * Feeds hit points and protection into two line fills and, late in each frame, turns the bar
 * parallel to the camera. In levels mode it also shrinks the bar, always working from a remembered
 * original scale so that the result does not depend on earlier frames. ScreenPlace only measures
 * where the bar appears and changes nothing.
 */
#include "game/campaign/PlayerHealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"
#include "game/services/GameModeManager.h"

namespace game {

void PlayerHealthBar::UpdateHealth(float value) { red_.Apply(redBar.get(), value); }

void PlayerHealthBar::UpdateShied(float value) { green_.Apply(greenBar.get(), value); }

void PlayerHealthBar::LateUpdate() {
  using Mode = GameModeManager::GameMode;
  // Without a mode manager the bar behaves as in a level.
  Mode mode = GameModeManager::Instance ? GameModeManager::Instance->currentGameMode : Mode::levels;
  const engine::Transform* cam = nullptr;
  if (mode == Mode::levels) {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->camScript) cam = &gm->camScript->transform();
  } else if (mode == Mode::island) {
    // The island switches between its boat and island cameras; the one drawing is the main one.
    if (engine::Camera* c = engine::Camera::main()) cam = &c->transform();
  }
  // Parallel to the view, so the lines of the bars lie flat on the screen.
  if (cam) transform().SetRotation(cam->rotation());
  // Only levels limit the size; the island mode just turns the bar.
  if (cam && mode == Mode::levels) KeepOnScreenSize(*cam);
}

float PlayerHealthBar::BoundedScale(float length, float distance, float fieldOfView) {
  if (length <= 0) return 1;
  // The height of the view at that distance, in world units.
  float viewHeight = 2 * std::max(distance, 0.01f) *
                     std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
  // With length 2, distance 2 and a 60 degree view, the view is about 2.31 high and the share
  // 0.87, so the scale is 0.23 and the bar covers 0.2. The clamps above keep the divisor over
  // zero.
  float share = length / viewHeight;
  return share > kMaxScreenShare ? kMaxScreenShare / share : 1;
}

void PlayerHealthBar::KeepOnScreenSize(const engine::Transform& cam) {
  // Recorded once, before the first shrink is written; reading it again later would compound the
  // shrinking.
  if (!scaleKnown_) {
    baseScale_ = transform().localScale();
    scaleKnown_ = true;
  }
  const engine::LineRenderer* red = redBar.get();
  if (!red || red->positions.size() < 2) return;
  // The whole bar at its content's scale, in world units.
  float parentScale = transform().lossyScale().x / std::max(transform().localScale().x, 1e-6f);
  // Dividing lossy by local scale removes the bar's own current scale. Points 1 apart, a parent
  // scale of 2 and a base scale of 1.5 give a length of 3.
  float length =
      glm::distance(red->positions.front(), red->positions.back()) * parentScale * baseScale_.x;
  const engine::Camera* view = engine::Camera::main();
  float fov = view ? view->fieldOfView : 60;
  // Depth along the view direction, not straight-line distance, because view height grows with
  // depth. It is negative behind the camera, where BoundedScale raises it to 0.01.
  float distance = glm::dot(transform().position() - cam.position(), cam.forward());
  transform().SetLocalScale(baseScale_ * BoundedScale(length, distance, fov));
}

bool PlayerHealthBar::ScreenPlace(engine::Vec2& centre, float& share) const {
  const engine::LineRenderer* red = redBar.get();
  const engine::Camera* cam = engine::Camera::main();
  if (!red || !cam || red->positions.size() < 2) return false;
  const engine::Transform& t = red->gameObject()->transform;
  engine::Vec3 a = cam->WorldToScreenPoint(t.TransformPoint(red->positions.front()));
  engine::Vec3 b = cam->WorldToScreenPoint(t.TransformPoint(red->positions.back()));
  // Both ends must lie in front of the camera; on failure the outputs are left untouched.
  if (a.z <= 0 || b.z <= 0) return false;
  centre = (engine::Vec2(a) + engine::Vec2(b)) / 2.0f;
  share = glm::distance(engine::Vec2(a), engine::Vec2(b)) / engine::Camera::screenSize().y;
  return true;
}

}  // namespace game
