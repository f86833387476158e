#pragma once
// The campaign scene's screen layer: the start menu with the level list, the HUD, the pause
// panel, the boss cinematic bars, the win and lose screens, and animated coin gains.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game {

class GameMenu;
class GameWin;
class GameLose;

class UIManager : public engine::Component {
 public:
  static constexpr float kCoinCountSeconds = 1;
  // Flying coins start this far (canvas units) around the centre at most.
  static constexpr float kCoinSpread = 0.4f * 100;

  static inline engine::Ref<UIManager> Instance;

  engine::Ref<GameMenu> gameMenu;
  engine::Ref<GameWin> gameWin;
  engine::Ref<GameLose> gameLose;
  engine::Ref<engine::ui::Text> coinText;
  engine::Ref<engine::Object> coinIcon;
  engine::Prefab coinEffect;
  engine::Ref<engine::Object> pausePanel;
  engine::Ref<engine::Object> maskPanel;
  engine::Ref<engine::Object> startMenu;
  engine::Ref<engine::Object> shopMenu;
  engine::Prefab levelItemPrefab;
  engine::Ref<engine::Object> levelSelectionPanel;
  engine::Ref<engine::Object> characterSelectionPanel;
  engine::Ref<engine::Object> levelSelectionContent;
  engine::Ref<engine::Object> leaderboard;
  engine::Ref<engine::Object> aim;
  engine::Ref<engine::Object> starItem;
  engine::Ref<engine::Object> shopTutorialPanel;
  engine::Ref<engine::Animator> cinematicEffect;  // states "Show" and "Hide"

  bool isPause = false;  // read by the player

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void ShowStartMenu(bool status);
  void ShowGameUI();
  void ShowWin();
  void ShowLose();
  void HideLose();
  void NextLevel();
  void Replay();
  void ShowShopMenu(bool show);
  void ShowLevelSelection();
  void HideLevelSelection();
  void ShowCinematicEffect();
  void HideCinematicEffect();
  void ShowLeaderboard();
  // Adds value (negative to spend) to the saved coins and counts the display to the new balance.
  void UpdateCoin(int value);
  // Coins fly to the coin icon (real time, so also while paused).
  engine::Routine GenerateCoinEffect();
  void OnPauseButton();
  void OnResumeButton();

  // The balance the coin text shows now (mid-count included).
  int shownCoins() const { return shownCoins_; }
  // Flying coins alive.
  int flyingCoins() const;

 private:
  void SetHud(bool shown);
  void ShowCoins(int value);
  int shownCoins_ = 0;
  engine::Tween coinCount_;
  std::vector<engine::Ref<engine::Object>> coins_;
};

}  // namespace game
