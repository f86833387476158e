#pragma once
// What a scene that could not be built (a missing or broken file) shows instead of its content:
// the file that failed, why, and one button: back to the last scene that loaded well, or quit
// when there is none (the entry scene itself failed). Installed as the scene manager's failure
// handler, so every scene gets it; the scene manager writes the one log line.
//
// Objects, for bots and tests: "SceneErrorScreen" (root, a canvas) with "Title", "File",
// "Reason" and "Button" (its label "Label"); the button is a ui::Button.
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"

namespace engine {
class Scene;
}

namespace engine::ui {

struct SceneErrorTexts {
  std::string title = "This screen could not be loaded";
  std::string back = "Back";
  std::string quit = "Quit";
};

class SceneErrorScreen {
 public:
  static constexpr const char* kRootName = "SceneErrorScreen";
  // Makes this the failure handler; quit ends the program (the platform's quit request).
  static void Install(std::function<void()> quit);
  // Texts in the player's language, set by the game; English until then.
  static void SetTexts(SceneErrorTexts texts);
  static const SceneErrorTexts& Texts();
  // Builds the screen into the (active) scene.
  static void Build(Scene& scene, const SceneLoadFailure& failure);
};

}  // namespace engine::ui
