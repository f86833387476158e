/*
 * Turns on the scene object that serves as a level's background, reached through one shared
 * instance.
 */
#include "game/menu/BgManager.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void BgManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

// A duplicate destroyed in Awake can land here too; the check keeps it from clearing the surviving
// instance.
void BgManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void BgManager::InitScene(int levelID) {
  size_t index;
  if (levelID <= 20)
    index = 0;
  else if (levelID <= 30)
    index = 1;
  else
    return;
  if (index < planeObj.size() && planeObj[index])
    planeObj[index]->SetActive(true);
  else
    engine::Log::Warning("BgManager: no background " + std::to_string(index) + " for level " +
                         std::to_string(levelID));
}

}  // namespace game
