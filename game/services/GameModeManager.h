#pragma once
// The long-lived holder of the mode chosen in the main menu.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class GameModeManager : public engine::Component {
 public:
  enum class GameMode : int { levels = 0, hunter = 1, island = 2 };

  // The first manager created; reads null until one exists.
  static engine::Ref<GameModeManager> Instance;

  GameMode currentGameMode = GameMode::levels;

  // The first becomes Instance and survives scene changes; a later one removes its object.
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v("currentGameMode", currentGameMode); }
};

}  // namespace game
