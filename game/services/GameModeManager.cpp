/*
 * Keeps the first manager to wake across scene loads and sets the 60-frame target; a later
 * duplicate only destroys its own object.
 */
#include "game/services/GameModeManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

engine::Ref<GameModeManager> GameModeManager::Instance;

void GameModeManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  engine::Time::targetFrameRate = 60;
}

}  // namespace game
