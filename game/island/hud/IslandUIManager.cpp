/*
 * Turns buttons and the back key into pause, scene loads, landing and boat speed, and shows panels
 * and effects for other game code. Pausing and resuming change timeScale, isPause_, the panel and
 * the banner together. Ammunition, the speed mode and the move countdown live in
 * IslandGameManager, which is fetched at each use and may be absent.
 */
#include "game/island/hud/IslandUIManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/services/AdManager.h"

namespace game {

engine::Ref<IslandUIManager> IslandUIManager::Instance;

namespace {
constexpr float kDialSeconds = 1;
constexpr float kFastSpeed = 1;
constexpr float kSlowSpeed = 0.2f;

void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
void Banner(bool show) {
  if (AdManager* ads = AdManager::instance.get()) show ? ads->ShowBanner() : ads->HideBanner();
}
}  // namespace

void IslandUIManager::Fields(engine::FieldVisitor& v) {
  v("timeToMoveBoatText", timeToMoveBoatText);
  v("ammoPanelAnimator", ammoPanelAnimator);
  v("speedFill", speedFill);
  v("pausePanel", pausePanel);
  v("loosePanel", loosePanel);
  v("revivePanel", revivePanel);
  v("retryButton", retryButton);
  v("speedButton", speedButton);
  v("speedArrow", speedArrow);
  v("bloodScreen", bloodScreen);
  v("inBoatUI", inBoatUI);
  v("deployButton", deployButton);
  v("ammoCountText", ammoCountText);
  v("enemyKillText", enemyKillText);
  v("inIslandUI", inIslandUI);
  v("cinematicEffect", cinematicEffect);
}

void IslandUIManager::Awake() {
  // A second manager removes itself and leaves Instance alone; OnDestroy clears Instance only for
  // its holder, so the duplicate's end does not unset it.
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void IslandUIManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void IslandUIManager::Update() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm) return;
  if (ammoPanelAnimator) {
    const char* state = gm->ammoCount <= 0 ? "ZeroAmmo" : "Idle";
    // Asked for only on a change, so a running pulse is left to loop.
    if (ammoPanelAnimator->GetCurrentStateName() != state) ammoPanelAnimator->Play(state);
  }
  // The back key: home from the lose screen, resume from the pause, pause in play.
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // The lose panel is tested first, so the back key goes home from it even if isPause_ is set.
  if (loosePanel && loosePanel->activeInHierarchy()) return OnHomeButton();
  if (isPause_) return OnResumeButton();
  OnPauseButton();
}

void IslandUIManager::OnPauseButton() {
  Banner(true);
  engine::Time::timeScale = 0;
  isPause_ = true;
  Show(pausePanel, true);
}

void IslandUIManager::OnResumeButton() {
  Banner(false);
  engine::Time::timeScale = 1;
  isPause_ = false;
  Show(pausePanel, false);
}

void IslandUIManager::OnRestartButton() {
  Banner(false);
  // timeScale is global and would outlive this scene, so the 0 set by a pause has to be undone
  // before loading.
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("IslandMode");
}

void IslandUIManager::OnHomeButton() {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("MainMenu");
}

void IslandUIManager::OnDeploy() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  // Only from a stop that has a landing place.
  if (!gm || !gm->deployPoint || gm->currentPlayerState != IslandPlayerState::playerInBoat) return;
  Show(inBoatUI, false);
  Show(inIslandUI, true);
  gm->DeployPlayer();
}

void IslandUIManager::OnReviveButton() {
  if (AdManager* ads = AdManager::instance.get()) ads->LoadRewardedAd(0, true);
}

void IslandUIManager::OnSpeed() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  BoatManager* boat = BoatManager::Instance.get();
  if (!gm || !boat) return;
  bool fast = gm->isSpeedUp;
  // isSpeedUp tells which speed this press gives, not the present one: when true the boat goes to
  // 1 and the flag turns false, so the next press gives 0.2.
  boat->maxSpeed = boat->speed = fast ? kFastSpeed : kSlowSpeed;
  if (speedArrow)
    engine::Tweens::LocalRotate(*speedArrow, {0, 0, fast ? 150.0f : 63.0f}, kDialSeconds);
  if (engine::ui::UiImage* fill = speedFill.get()) {
    // The callbacks go on for a second after this returns; they hold a Ref and test it, so an
    // image destroyed meanwhile is not touched.
    engine::Ref<engine::ui::UiImage> ref = fill;
    engine::Tweens::To<float>([ref] { return ref ? ref->fillAmount : 0.0f; },
                              [ref](float a) {
                                if (ref) ref->fillAmount = a;
                              },
                              fast ? 0.88f : 0.333f, kDialSeconds, fill);
  }
  gm->isSpeedUp = !fast;
}

void IslandUIManager::ShowTimeToMoveBoat(float time) {
  if (timeToMoveBoatText) timeToMoveBoatText->gameObject()->SetActive(true);
  if (IslandGameManager* gm = IslandGameManager::Instance.get()) {
    gm->isTimeToMoveCount = true;
    gm->timeToMoveBoat = time;
  }
}

// Undoes only the panel swap of OnDeploy; the player's state is not changed here.
void IslandUIManager::BackToBoatUI() {
  Show(inBoatUI, true);
  Show(inIslandUI, false);
}

void IslandUIManager::BloodScreenEffect() {
  engine::ui::UiImage* blood = bloodScreen.get();
  if (!blood) return;
  // Two fades would both write the alpha, so the old one ends first; a new hit then starts from
  // full and fades over 1 s.
  bloodTween_.Kill();
  blood->color.a = 1;
  engine::Ref<engine::ui::UiImage> ref = blood;
  bloodTween_ = engine::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.0f; },
                                          [ref](float a) {
                                            if (ref) ref->color.a = a;
                                          },
                                          0.0f, 1, blood);
}

void IslandUIManager::ShowCinematicEffect() {
  if (!cinematicEffect) return;
  // Switched on first, so the animator is active when it is told to play.
  cinematicEffect->gameObject()->SetActive(true);
  cinematicEffect->Play("Show");
}

}  // namespace game
