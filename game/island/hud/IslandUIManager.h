#pragma once
// The island mode's screen: ammunition and kill counters, the departure countdown, the deploy
// and speed buttons, the controls aboard and ashore, the pause, lose and revive panels, and the
// red flash of a hit.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class IslandUIManager : public engine::Component {
 public:
  static engine::Ref<IslandUIManager> Instance;

  engine::Ref<engine::ui::Text> timeToMoveBoatText;
  engine::Ref<engine::Animator> ammoPanelAnimator;  // "Idle", "ZeroAmmo"
  engine::Ref<engine::ui::UiImage> speedFill;
  engine::Ref<engine::Object> pausePanel;
  engine::Ref<engine::Object> loosePanel;
  engine::Ref<engine::Object> revivePanel;
  engine::Ref<engine::Object> retryButton;
  engine::Ref<engine::Object> speedButton;
  engine::Ref<engine::Transform> speedArrow;
  engine::Ref<engine::ui::UiImage> bloodScreen;
  engine::Ref<engine::Object> inBoatUI;
  engine::Ref<engine::Object> deployButton;
  engine::Ref<engine::ui::Text> ammoCountText;
  engine::Ref<engine::ui::Text> enemyKillText;
  engine::Ref<engine::Object> inIslandUI;
  engine::Ref<engine::Animator> cinematicEffect;  // letterbox for an entrance ("Show", "Hide")

  void Awake() override;
  void OnDestroy() override;
  // The ammunition panel's look follows the count; the back key leaves the lose screen for
  // home, resumes from the pause and pauses play.
  void Update() override;

  void OnPauseButton();
  void OnResumeButton();
  void OnRestartButton();
  void OnHomeButton();
  void OnDeploy();
  void OnReviveButton();
  void OnSpeed();
  void ShowTimeToMoveBoat(float time);
  void BackToBoatUI();
  void BloodScreenEffect();
  void ShowCinematicEffect();
  bool isPause() const { return isPause_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween bloodTween_;
  bool isPause_ = false;
};

}  // namespace game
