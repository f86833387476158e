#pragma once
// The main menu: a random character in a random pose, the title in the current language, the
// three mode buttons (survival and island locked until earned, with a popup telling how far the
// player has come), decorations that turn, and the side buttons (settings, rate, more games,
// quit). A mode button records the mode and loads its scene with a progress bar. The back key
// opens the rate popup; thirty taps on the hidden title spot unlock everything.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Review.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menu/StoreLinks.h"
#include "game/services/GameModeManager.h"

namespace game {

class MoreGamePupUp;

class MainManuCanvas : public engine::Component {
 public:
  static constexpr int kHunterLevel = 21;  // "LastLevel" that opens the survival mode
  static constexpr int kIslandStars = 40;  // campaign stars that open the island mode
  static constexpr int kCheatStars = 60;
  static constexpr int kHiddenTaps = 30;
  static constexpr float kMiniIslandStep = 2;  // degrees per frame

  static inline engine::Ref<MainManuCanvas> Instance;

  std::vector<engine::Ref<engine::Object>> ground;
  engine::Ref<engine::Object> titelFarsi;
  engine::Ref<engine::Object> titleEnglish;
  std::vector<std::string> animationKeys;
  std::vector<engine::Ref<engine::Object>> character;
  engine::Ref<engine::Animator> playerAnimator;  // the chosen character's (computed)
  engine::Ref<engine::Object> mainMenuPanle;
  engine::Ref<engine::Object> loadingPanel;
  engine::Ref<engine::ui::UiImage> loadingOperation;  // fill 0..1
  engine::Ref<engine::Object> settingPanel;
  engine::Ref<MoreGamePupUp> moreGamPupUp;
  engine::Ref<engine::Object> moreGameButton;  // hidden when there is no game to promote
  engine::Ref<engine::Object> ratePupUp;
  engine::Ref<engine::Object> PupUpCamera;
  engine::Ref<engine::Object> PupUpHunterMode;
  engine::Ref<engine::Object> PupUpIslandMode;
  engine::Ref<engine::ui::Text> hunterProgressText;
  engine::Ref<engine::ui::Text> islandProgressText;
  engine::Ref<engine::ui::UiImage> hunterProgressFill;  // optional bars beside the texts
  engine::Ref<engine::ui::UiImage> islandProgressFill;
  engine::Ref<engine::Object> hunterLock;
  engine::Ref<engine::Object> islandLock;
  engine::Ref<engine::Object> snipeUI;
  engine::Ref<engine::Object> miniIsland;
  engine::Ref<engine::ui::Text> islandMedalText;
  int hunterProgress = 0;  // percent (computed)
  int islandProgress = 0;
  std::string playStoreRateUsUrl;
  engine::ReviewService* reviewManager = nullptr;  // (computed)
  engine::ReviewInfo reviewInfo;                   // (computed)
  int hiddentCount = 0;
  // The stores' pages and the package name, from the services config at creation.
  menu::StorePages storePages;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void OnLevelMode();
  void OnHunterMode();
  void OnIslandMode();
  void ShowPupUpHunterMode();
  void ShowPupUpIslandMode();
  void OnClosePupUpHunterMode();
  void OnClosePupUpIslandMode();
  void OnSettingButton();
  void OnRateButton();
  void OnMoreGameButton();
  void OnCloseApplication();
  void OnTitleHiddentClick();
  // Hides the rate popup (its close and "later" buttons).
  void OnCloseRatePupUp();
  void SetRandomCharacter();
  void SetRandomPlayerAnimation();
  void SetRandomGround();
  // Stars earned over every campaign level (60 with "Cheat" = 1).
  float GetLevelStar();

  engine::Routine LoadAsynchronously(std::string sceneName);
  engine::Routine RequestReviewPlayStore();

  // The medal text for a star count: shortest form, then "/40" (60 gives "60/40").
  static std::string MedalText(float stars);
  bool loading() const { return loading_; }

 private:
  void StartMode(GameModeManager::GameMode mode, const char* scene);
  void ShowModePopup(engine::Object* popup, engine::ui::Text* text, engine::ui::UiImage* fill,
                     int progress);
  void CloseModePopup(engine::Object* popup);
  void SetMenuCanvas(bool enabled);
  bool loading_ = false;
  std::shared_ptr<engine::ReviewOperation> reviewOperation_;  // the review step awaited
};

}  // namespace game
