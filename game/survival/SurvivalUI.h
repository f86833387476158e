#pragma once
// The survival screen: first-visit guide, start panel, saved-run panel, the HUD (timer, kills,
// the hostages' shared health bar, hostage buttons and bite warnings, cartridges, shoot and zoom
// buttons, first-aid hint), pause, and the game-over panel with its revive offer, retry, menu
// and leaderboard buttons. It draws the health bar and decides when the run is lost.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class SurvivalUI : public engine::Component {
 public:
  static inline engine::Ref<SurvivalUI> Instance;
  static constexpr float kButtonsAfter = 2.5f;  // game seconds the revive offer shows alone
  static constexpr float kFillSeconds = 0.1f;
  static constexpr float kAidWait = 0.4f, kAidFlight = 0.4f;

  engine::Ref<engine::ui::Text> timerText;
  engine::Ref<engine::ui::UiImage> fillHealth;
  std::vector<engine::Ref<engine::Object>> hostageButton;
  std::vector<engine::Ref<engine::Object>> warningIcon;
  engine::Ref<engine::Object> warningBack;
  engine::Ref<engine::Object> aimPanel;
  engine::Ref<engine::Object> gameUI;
  engine::Ref<engine::Object> bulletParent;
  engine::Ref<engine::Object> loadLastSavePanel;
  engine::Ref<engine::Object> HelthPackGuid;
  engine::Ref<engine::Object> startPanel;
  engine::Ref<engine::Object> buttonRoot;
  engine::Ref<engine::ui::Text> totalKillText;
  engine::Ref<engine::ui::Text> totalKillEndText;
  engine::Ref<engine::ui::Text> timeEndText;
  engine::Ref<engine::Object> gameOverPanel;
  engine::Ref<engine::Object> pausePanel;
  engine::Ref<engine::Object> guidPanel;
  engine::Ref<engine::Object> helthIcon;
  engine::Ref<engine::Object> leaderboard;
  engine::Ref<engine::Object> continueButton;
  // Beyond the panels above (optional): the kills of the saved run on its panel.
  engine::Ref<engine::ui::Text> savedKillText;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  // The phone's back key: home from the screens before a run and after it, pause in play,
  // resume from the pause.
  void Update() override;

  // Buttons.
  void OnGuidPanel();
  void OnTapToPlay();
  void OnCountinueToPlayButton();
  void OnNewGameButton();
  void OnShootButton();
  void OnZoomButton();
  void OnZoomOutButton();
  void OnPauseButton();
  void OnResumeButton();
  void OnCountineuButton();
  void OnRetryButton();
  void OnMenuButton();
  void OnLeaderboardButton();
  // Hostage button i: the controller's view of hostage i.
  void OnHostageItem(int index);

  void ShowGuid();
  void ShowGameOver();
  void HideGameOver();
  void SetUIData();
  void AddTotalKill();
  void SetFillHealth();
  void SetBullet();
  void GetHelthUI();

  // Cartridge icons showing.
  int cartridgesShown() const;
  // The health bar's fill as drawn (it eases towards the health fraction).
  float healthShown() const;
  bool paused() const { return paused_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ShowGameOverButton();
  engine::Routine FirstAid();
  static void Show(const engine::Ref<engine::Object>& o, bool on);
  engine::RoutineHandle overButtons_;
  engine::Tween fillTween_;
  bool paused_ = false;
  bool wasTimeCount_ = false;
  bool iconPlaced_ = false;
  engine::Vec3 iconPosition_{0, 0, 0}, iconScale_{1, 1, 1};
};

}  // namespace game
