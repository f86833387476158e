// The template and level loader: parse, build every object with its components and fields
// (nested templates come from the shipped assets), and check a level as the game does before
// playing it. Whatever the text: errors, never a crash or a hang.
#include "engine/content/Template.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "fuzz/FuzzSetup.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/LevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string error;
  auto t = engine::Template::Parse("levels/Fuzz", fuzz::Text(data, size), error);
  if (!t) return 0;
  std::vector<std::string> errors;
  auto objects = engine::BuildDocument(*t, engine::Engine::ActiveScene(), nullptr, errors);
  if (!objects.empty())
    if (auto* level = objects.front()->GetComponent<game::GameLevelData>())
      game::ValidateLevel(*level);
  engine::Engine::Reset();
  return 0;
}
