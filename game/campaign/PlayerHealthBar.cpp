#include "game/campaign/PlayerHealthBar.h"

#include "engine/render/Camera.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"
#include "game/services/GameModeManager.h"

namespace game {

void PlayerHealthBar::UpdateHealth(float value) { red_.Apply(redBar.get(), value); }

void PlayerHealthBar::UpdateShied(float value) { green_.Apply(greenBar.get(), value); }

void PlayerHealthBar::LateUpdate() {
  using Mode = GameModeManager::GameMode;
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
}

}  // namespace game
