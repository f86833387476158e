/*
 * Connects the survival screen's buttons, panels and readouts to the sniper and the run's manager.
 * Button handlers change panels and pass the action on; the readout methods copy the manager's
 * numbers into texts and bars. Damage comes in through SetFillHealth, which either moves the bar
 * or ends the run. Pausing saves the clock's state and resuming puts it back, so the two must stay
 * paired through paused_. One instance is registered at a time.
 */
#include "game/survival/SurvivalUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LeaderboardCanvas.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"

namespace game {

using engine::Object;
using engine::Time;

namespace {
GameManagerSurvival* Gm() { return GameManagerSurvival::Instance.get(); }
PlayerManager* Sniper() { return PlayerManager::PlayerManagerInstance.get(); }
AdManager* Ads() { return AdManager::instance.get(); }
}  // namespace

void SurvivalUI::Fields(engine::FieldVisitor& v) {
  v("timerText", timerText);
  v("fillHealth", fillHealth);
  v("hostageButton", hostageButton);
  v("warningIcon", warningIcon);
  v("warningBack", warningBack);
  v("aimPanel", aimPanel);
  v("gameUI", gameUI);
  v("bulletParent", bulletParent);
  v("loadLastSavePanel", loadLastSavePanel);
  v("HelthPackGuid", HelthPackGuid);
  v("startPanel", startPanel);
  v("buttonRoot", buttonRoot);
  v("totalKillText", totalKillText);
  v("totalKillEndText", totalKillEndText);
  v("timeEndText", timeEndText);
  v("gameOverPanel", gameOverPanel);
  v("pausePanel", pausePanel);
  v("guidPanel", guidPanel);
  v("helthIcon", helthIcon);
  v("leaderboard", leaderboard);
  v("continueButton", continueButton);
  v("savedKillText", savedKillText);
}

void SurvivalUI::Show(const engine::Ref<Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// The first instance stays and a later one destroys its own object, the opposite of PlayerManager,
// where the newest wins.
void SurvivalUI::Awake() {
  if (Instance && Instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void SurvivalUI::OnDestroy() {
  // The check matters for a rejected duplicate: its destruction must not unregister the instance
  // in use.
  if (Instance.get() == this) Instance = nullptr;
}

void SurvivalUI::Start() {
  // Fills the magazine at the start; the sniper's own count begins at 0.
  SetBullet();
  Show(buttonRoot, false);
  Show(continueButton, false);
}

// Escape acts on the topmost screen and stops there, so the order of the tests is the order of the
// layers. The leaderboard is tested before the game-over panel, so one press closes the board and
// the next leaves for the menu.
void SurvivalUI::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  auto shown = [](const engine::Ref<Object>& o) { return o && o->activeInHierarchy(); };
  GameManagerSurvival* gm = Gm();
  if (shown(guidPanel) || shown(startPanel) || shown(loadLastSavePanel)) return OnMenuButton();
  if (shown(leaderboard)) return Show(leaderboard, false);
  if (shown(gameOverPanel)) {
    // Not while the revive is offered alone: the other buttons come first.
    if (shown(buttonRoot)) OnMenuButton();
    return;
  }
  if (paused_) return OnResumeButton();
  // In play; not in a camera view or a slow-motion kill, whose clock stands.
  if (gm && gm->isTimeCount && (shown(gameUI) || shown(aimPanel))) OnPauseButton();
}

// ---- buttons -------------------------------------------------------------------------------

void SurvivalUI::OnGuidPanel() {
  Show(guidPanel, false);
  Show(gameUI, true);
  // Records that the guide has been seen before the run begins.
  SaveLoadSystem::Instance()->Data->SetFirstTimeHunterMode(false);
  if (GameManagerSurvival* gm = Gm()) gm->NewGame();
  Time::timeScale = 1;
}

void SurvivalUI::OnTapToPlay() {
  if (GameManagerSurvival* gm = Gm()) gm->NewGame();
  Show(startPanel, false);
  Show(gameUI, true);
}

void SurvivalUI::OnCountinueToPlayButton() {
  Show(loadLastSavePanel, false);
  Show(gameUI, true);
  if (GameManagerSurvival* gm = Gm()) gm->LoadData();
}

void SurvivalUI::OnNewGameButton() {
  Show(loadLastSavePanel, false);
  Show(gameUI, true);
  if (GameManagerSurvival* gm = Gm()) gm->NewGame();
}

void SurvivalUI::OnShootButton() {
  PlayerManager* p = Sniper();
  // No shot from an empty magazine or a rifle being reloaded.
  if (!p || p->totalBullet <= 0 || !p->reload) return;
  // Shoot must come before the count goes down, because it takes a count of 1 as the last
  // cartridge.
  p->Shoot();
  // The icons go out from the last child to the first: with 5 cartridges left, child 4 is hidden
  // and 4 remain.
  int i = p->totalBullet - 1;
  if (bulletParent && i >= 0 && i < bulletParent->transform.childCount())
    bulletParent->transform.GetChild(i)->gameObject()->SetActive(false);
  p->totalBullet -= 1;
}

void SurvivalUI::OnZoomButton() {
  if (PlayerManager* p = Sniper()) p->SnipeZoom();
}

void SurvivalUI::OnZoomOutButton() {
  if (PlayerManager* p = Sniper()) p->ZoomOut();
}

void SurvivalUI::OnPauseButton() {
  if (paused_) return;
  paused_ = true;
  Show(pausePanel, true);
  if (Ads()) Ads()->ShowBanner();
  Time::timeScale = 0;
  GameManagerSurvival* gm = Gm();
  // Read before the clock is stopped below; otherwise resuming would always find it stopped.
  wasTimeCount_ = gm && gm->isTimeCount;
  if (gm) gm->isTimeCount = false;
}

void SurvivalUI::OnResumeButton() {
  if (!paused_) return;
  paused_ = false;
  Show(pausePanel, false);
  GameManagerSurvival* gm = Gm();
  // Takes the manager's value instead of 1, so a pause within slow motion returns to slow motion.
  Time::timeScale = gm ? gm->timeScaleValue : 1;
  if (Ads()) Ads()->HideBanner();
  // The clock runs again only if it ran before the pause (not in a slow-motion kill or a view).
  if (gm) gm->isTimeCount = wasTimeCount_;
}

void SurvivalUI::OnCountineuButton() {
  if (Ads()) Ads()->LoadRewardedAd(0, true);
}

void SurvivalUI::OnRetryButton() {
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  // The reset must come before SaveData, or the old run would be what is stored.
  save->Data->ResetSaveDataHunterMode();
  // Stored now, so the next visit shows the start panel even if the game is closed first.
  save->SaveData();
  if (Ads()) {
    Ads()->HideBanner();
    Ads()->show_ads_ingames();
  }
  engine::SceneManager::LoadScene("SurvivalMode");
}

void SurvivalUI::OnMenuButton() {
  // A run lost during a slow-motion kill leaves the clock slowed.
  Time::timeScale = 1;
  engine::SceneManager::LoadScene("MainMenu");
}

void SurvivalUI::OnLeaderboardButton() {
  // Shows the board after handing over the run's kills as this mode's score.
  GameManagerSurvival* gm = Gm();
  Leaderboard::LeaderboardCanvas::OpenFor(leaderboard.get(), gm ? gm->totalKill : 0);
}

void SurvivalUI::OnHostageItem(int index) {
  if (GameManagerSurvival* gm = Gm()) gm->OnHostageItem(index);
}

// ---- screens -------------------------------------------------------------------------------

void SurvivalUI::ShowGuid() {
  Show(guidPanel, true);
  Show(startPanel, false);
  Show(gameUI, false);
}

// May be called repeatedly for one lost run. If a revive is under way or used, as isReviving
// tells, the buttons come at once with no continue offer; otherwise the offer stands alone first.
void SurvivalUI::ShowGameOver() {
  Show(aimPanel, false);
  Show(gameOverPanel, true);
  GameManagerSurvival* gm = Gm();
  if (gm) {
    if (timeEndText)
      timeEndText->text = GameManagerSurvival::ChangeFloatToTimeString(gm->currentTime);
    if (totalKillEndText) totalKillEndText->text = std::to_string(gm->totalKill);
  }
  if (gm && gm->isReviving) {
    Show(continueButton, false);
    Show(buttonRoot, true);
    return;
  }
  // Every bite past the end calls this again: the offer keeps its first 2.5 s.
  if (!overButtons_.IsRunning() && !(buttonRoot && buttonRoot->activeSelf()))
    overButtons_ = StartCoroutine(ShowGameOverButton());
}

// Leaves the continue button showing after the wait, so the offer then stands beside the other
// buttons.
engine::Routine SurvivalUI::ShowGameOverButton() {
  Show(continueButton, true);
  co_await engine::WaitSeconds{kButtonsAfter};
  Show(buttonRoot, true);
}

void SurvivalUI::HideGameOver() {
  // A wait still running would bring the buttons up over the resumed game.
  if (overButtons_.IsRunning()) StopCoroutine(overButtons_);
  Show(gameOverPanel, false);
  Show(buttonRoot, false);
  Show(continueButton, false);
  Show(gameUI, true);
}

void SurvivalUI::SetUIData() {
  GameManagerSurvival* gm = Gm();
  if (!gm) return;
  // The bar is set at once here, and a tween still running would overwrite it on its next step.
  fillTween_.Kill();
  float f = gm->HealthFraction();
  // The fraction can fall below zero once the hits pass the total, so the bar stops at empty.
  if (fillHealth) fillHealth->fillAmount = f < 0 ? 0 : f;
  if (totalKillText) totalKillText->text = std::to_string(gm->totalKill);
}

void SurvivalUI::AddTotalKill() {
  GameManagerSurvival* gm = Gm();
  if (!gm) return;
  gm->totalKill += 1;
  if (totalKillText) totalKillText->text = std::to_string(gm->totalKill);
}

// A fraction of exactly 0 still only empties the bar; the run ends below zero. The old tween is
// killed first so that two don't pull the bar to different values.
void SurvivalUI::SetFillHealth() {
  GameManagerSurvival* gm = Gm();
  if (!gm) return;
  float f = gm->HealthFraction();
  if (f >= 0) {
    if (!fillHealth) return;
    fillTween_.Kill();
    // The tween's functions hold this reference and test it, so they do nothing once the image is
    // gone.
    engine::Ref<engine::ui::UiImage> img = fillHealth;
    fillTween_ = engine::Tweens::To<float>([img] { return img ? img->fillAmount : 0.0f; },
                                           [img](float x) {
                                             if (img) img->fillAmount = x;
                                           },
                                           f, kFillSeconds, fillHealth.get());
  } else {
    gm->GameOver();
  }
}

// The number of icons under bulletParent is the size of the magazine: six children in the scene
// mean six shots. With no bulletParent the sniper gets none.
void SurvivalUI::SetBullet() {
  int n = 0;
  if (bulletParent)
    for (engine::Transform* c : bulletParent->transform.children()) {
      c->gameObject()->SetActive(true);
      ++n;
    }
  if (PlayerManager* p = Sniper()) p->totalBullet = n;
}

// Counts each icon's own flag, so the result holds even while the panel around them is hidden.
int SurvivalUI::cartridgesShown() const {
  int n = 0;
  if (bulletParent)
    for (engine::Transform* c : bulletParent->transform.children())
      n += c->gameObject()->activeSelf();
  return n;
}

// Without a bar, health reads as full.
float SurvivalUI::healthShown() const { return fillHealth ? fillHealth->fillAmount : 1; }

void SurvivalUI::GetHelthUI() { StartCoroutine(FirstAid()); }

// The healing waits until the icon has landed, so the bar moves as it arrives. It halves the hits
// taken: 12 become 6.
engine::Routine SurvivalUI::FirstAid() {
  if (!helthIcon) {
    // No icon to fly: the first aid still heals.
    if (GameManagerSurvival* gm = Gm()) gm->currentHit *= 0.5f;
    SetFillHealth();
    co_return;
  }
  engine::Transform& icon = helthIcon->transform;
  // Each first aid starts from the icon's own place and size in the scene.
  if (!iconPlaced_) {
    iconPlaced_ = true;
    iconPosition_ = icon.localPosition();
    iconScale_ = icon.localScale();
  }
  // Earlier tweens on the icon would go on moving and shrinking it after the reset below.
  engine::Tweens::Kill(icon);
  icon.SetLocalPosition(iconPosition_);
  icon.SetLocalScale(iconScale_);
  helthIcon->SetActive(true);
  co_await engine::WaitSeconds{kAidWait};
  engine::Tweens::Scale(icon, 0.0f, kAidFlight);
  // With no health bar the icon shrinks where it stands, and the wait for the move still ends.
  engine::Vec3 to = fillHealth ? fillHealth->transform().position() : icon.position();
  engine::Tween move = engine::Tweens::Move(icon, to, kAidFlight);
  // Waits on the tween itself instead of a fixed time, so a move that is killed also lets the
  // routine go on.
  co_await engine::WaitUntil{[move] { return !move.IsActive(); }};
  helthIcon->SetActive(false);
  if (GameManagerSurvival* gm = Gm()) gm->currentHit *= 0.5f;
  if (AudioManager::instance && AudioManager::instance->buy) AudioManager::instance->buy->Play();
  SetFillHealth();
}

}  // namespace game
