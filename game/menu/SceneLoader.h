#pragma once
// The loading screen: a random character strikes a random pose over the ground, the title shows
// in the current language, and a progress bar fills while the next scene loads asynchronously.
// In the entry scene it goes on to the main menu by itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiImage.h"

namespace game {

class SceneLoader : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "MainMenu";
  static inline engine::Ref<SceneLoader> Instance;

  std::vector<engine::Ref<engine::Object>> ground;
  engine::Ref<engine::Object> titelFarsi;
  engine::Ref<engine::Object> titleEnglish;
  std::vector<std::string> animationKeys;
  std::vector<engine::Ref<engine::Object>> character;
  engine::Ref<engine::Animator> playerAnimator;       // the chosen character's (computed)
  engine::Ref<engine::ui::UiImage> filledImage;       // the progress bar
  std::shared_ptr<engine::AsyncOperation> operation;  // the running load (computed)

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void LoadMenu();
  void LoadScene(std::string sceneName);
  engine::Routine LoadAsynchronously(std::string sceneName);
  // Whether the build holds a scene of that file name (case ignored).
  static bool DoesSceneExist(const std::string& name);
  void SetRandomCharacter();
  void SetRandomPlayerAnimation();
  void SetRandomGround();
  void MoreGames() {}

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
