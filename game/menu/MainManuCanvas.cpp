/*
 * Drives the main menu from start-up to the load of a chosen mode. Start turns saved progress into
 * two percentages, and the hunter and island buttons compare them with 100 to either start the
 * mode or open a popup that shows the percentage. Every mode start goes through StartMode, which
 * swaps the panels, records the mode and runs a coroutine that loads the scene and brings the menu
 * back if the load fails. The loading_ flag ties these together: while it is set, further mode
 * starts and the back key are ignored. A second coroutine runs the store review in two steps.
 */
#include "game/menu/MainManuCanvas.h"

#include <charconv>
#include <cmath>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/MenuBackdrop.h"
#include "game/menu/MoreGamePupUp.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/StoreLinks.h"
#include "game/menu/ToastCanvas.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"

namespace game {

using Mode = GameModeManager::GameMode;

namespace {
// Shown when a mode's scene is not in the build (English; the Farsi one is shaped when shown).
constexpr const char* kSceneMissingEnglish = "This mode could not be loaded";
constexpr const char* kSceneMissingFarsi = "این بخش باز نشد";
}  // namespace

void MainManuCanvas::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  storePages = menu::StorePages::From(ServicesConfig::Shared());
}

void MainManuCanvas::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Members worked out at run time, such as playerAnimator, the two progress values and storePages,
// are left out because Awake and Start fill them.
void MainManuCanvas::Fields(engine::FieldVisitor& v) {
  v("ground", ground);
  v("titelFarsi", titelFarsi);
  v("titleEnglish", titleEnglish);
  v("animationKeys", animationKeys);
  v("character", character);
  v("mainMenuPanle", mainMenuPanle);
  v("loadingPanel", loadingPanel);
  v("loadingOperation", loadingOperation);
  v("settingPanel", settingPanel);
  v("moreGamPupUp", moreGamPupUp);
  v("moreGameButton", moreGameButton);
  v("ratePupUp", ratePupUp);
  v("PupUpCamera", PupUpCamera);
  v("PupUpHunterMode", PupUpHunterMode);
  v("PupUpIslandMode", PupUpIslandMode);
  v("hunterProgressText", hunterProgressText);
  v("islandProgressText", islandProgressText);
  v("hunterProgressFill", hunterProgressFill);
  v("islandProgressFill", islandProgressFill);
  v("hunterLock", hunterLock);
  v("islandLock", islandLock);
  v("snipeUI", snipeUI);
  v("miniIsland", miniIsland);
  v("islandMedalText", islandMedalText);
  v("playStoreRateUsUrl", playStoreRateUsUrl);
}

void MainManuCanvas::Start() {
  // A duplicate rejected in Awake must not touch the banner, the music or the time scale if its
  // Start still runs.
  if (Instance.get() != this) return;
  if (AdManager::instance) AdManager::instance->ShowBanner();
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayMusic(audio->menuMusic);
  if (settingPanel)
    if (auto* panel = settingPanel->GetComponent<SettingPanel>()) panel->RefreshCanvas();
  // The home button of GameSettingPanel loads this scene without resetting the time scale, so a
  // paused mode's value could otherwise carry over into the menu.
  engine::Time::timeScale = 1;
  SetRandomCharacter();
  // Needs playerAnimator, which the call above has just set; in the other order there would be no
  // animator to play the state on.
  SetRandomPlayerAnimation();
  // Incremental looping carries each pass on from where the last one ended, so a short turn of
  // 0.05 seconds becomes a steady rotation instead of a jerk back to the start.
  if (snipeUI)
    engine::Tweens::Rotate(snipeUI->transform, engine::Vec3(0, 10, 0), 0.05f,
                           engine::RotateMode::FastBeyond360)
        .SetLoops(-1, engine::LoopType::Incremental);
  float stars = GetLevelStar();
  if (islandMedalText) islandMedalText->text = MedalText(stars);
  // The cast to float avoids integer division, and the cast back drops the fraction: LastLevel 20
  // gives 20 / 21 * 100 = 95, and 21 gives 100. Higher levels go past 100, so tests compare with
  // "< 100" and not with equality.
  hunterProgress = static_cast<int>(static_cast<float>(engine::Settings::GetInt("LastLevel", 0)) /
                                    kHunterLevel * 100);
  // 39 stars give 97.5, cut to 97, so the mode stays locked until the 40th star.
  islandProgress = static_cast<int>(stars / kIslandStars * 100);
  // Start only switches locks on, never off, so the scene has to hold both lock objects inactive
  // for an unlocked mode to look open.
  if (hunterProgress < 100 && hunterLock) hunterLock->SetActive(true);
  if (islandProgress < 100 && islandLock) islandLock->SetActive(true);
  menu::ShowTitle(titleEnglish.get(), titelFarsi.get());
  // Nothing to promote: the button goes rather than opening an empty popup.
  if (moreGameButton && (!moreGamPupUp || !moreGamPupUp->LoadGameList()))
    moreGameButton->SetActive(false);
  if (engine::Settings::GetInt("LastLevel", 0) > 10 &&
      GameMultiLang::CurrentAppStore() == GameMultiLang::AppStores::playstore)
    StartCoroutine(RequestReviewPlayStore());
}

void MainManuCanvas::Update() {
  // Adds a fixed 2 degrees to the y angle on each update, so 180 updates make a full turn.
  if (miniIsland) {
    engine::Vec3 e = miniIsland->transform.localEulerAngles();
    miniIsland->transform.SetLocalEulerAngles({e.x, e.y + kMiniIslandStep, e.z});
  }
  // The phone's back key asks for a rating rather than leaving (not while a mode loads).
  if (engine::Input::GetKeyDown(engine::Key::Escape) && !loading_ && ratePupUp)
    ratePupUp->SetActive(true);
}

std::string MainManuCanvas::MedalText(float stars) {
  char buf[32];
  // to_chars writes the shortest form, so 12 stars read "12/40"; std::to_string, kept for a failed
  // conversion, would give "12.000000/40".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, stars);
  std::string n = ec == std::errc() ? std::string(buf, end) : std::to_string(stars);
  return n + "/" + std::to_string(kIslandStars);
}

float MainManuCanvas::GetLevelStar() {
  // The cheat returns before the save is read. Its 60 stars make islandProgress 150, which is
  // enough to open the island mode.
  if (engine::Settings::GetInt("Cheat", 0) == 1) return kCheatStars;
  int count = 0;
  for (const LevelData& level : SaveLoadSystem::Instance()->Data->GetLevelData())
    for (bool star : level.levelStarts) count += star ? 1 : 0;
  return static_cast<float>(count);
}

void MainManuCanvas::SetRandomCharacter() {
  playerAnimator = menu::ActivateRandomCharacter(character);
}

void MainManuCanvas::SetRandomPlayerAnimation() {
  menu::PlayRandomState(playerAnimator.get(), animationKeys);
}

void MainManuCanvas::SetRandomGround() { menu::ActivateRandom(ground); }

// ---- modes ----------------------------------------------------------------------------------

void MainManuCanvas::StartMode(Mode mode, const char* scene) {
  // Stops a second tap from starting another load. The flag goes back to false only when a load
  // fails; after a successful one the new scene takes over.
  if (loading_) return;
  if (mainMenuPanle) mainMenuPanle->SetActive(false);
  if (loadingPanel) loadingPanel->SetActive(true);
  if (GameModeManager::Instance)
    GameModeManager::Instance->currentGameMode = mode;
  else
    engine::Log::Warning("MainManuCanvas: no mode holder in this run; the mode is not recorded");
  StartCoroutine(LoadAsynchronously(scene));
}

void MainManuCanvas::OnLevelMode() { StartMode(Mode::levels, "LevelMode"); }

void MainManuCanvas::OnHunterMode() {
  // The percentage is worked out once, in Start, so a change to "LastLevel" counts here only after
  // the menu scene has loaded again.
  if (hunterProgress < 100) {
    ShowPupUpHunterMode();
    return;
  }
  StartMode(Mode::hunter, "SurvivalMode");
}

void MainManuCanvas::OnIslandMode() {
  if (islandProgress < 100) {
    ShowPupUpIslandMode();
    return;
  }
  StartMode(Mode::island, "IslandMode");
}

// Switches the Canvas component and not its object, so the menu stops being drawn while this
// component, on the same object, stays active.
void MainManuCanvas::SetMenuCanvas(bool enabled) {
  if (auto* canvas = gameObject()->GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(enabled);
}

void MainManuCanvas::ShowModePopup(engine::Object* popup, engine::ui::Text* text,
                                   engine::ui::UiImage* fill, int progress) {
  if (PupUpCamera) PupUpCamera->SetActive(true);
  SetMenuCanvas(false);
  if (popup) popup->SetActive(true);
  if (text) text->text = std::to_string(progress) + "%";
  // Only the bar is clamped; the text shows the number as it is. A progress of 95 gives "95%" and
  // a fill of 0.95, while 150 would give "150%" and a full bar.
  if (fill) fill->fillAmount = std::clamp(progress, 0, 100) / 100.0f;
}

// Undoes ShowModePopup. A popup has to be closed through here, because no other method of this
// class enables the menu canvas again.
void MainManuCanvas::CloseModePopup(engine::Object* popup) {
  SetMenuCanvas(true);
  if (popup) popup->SetActive(false);
  if (PupUpCamera) PupUpCamera->SetActive(false);
}

void MainManuCanvas::ShowPupUpHunterMode() {
  ShowModePopup(PupUpHunterMode.get(), hunterProgressText.get(), hunterProgressFill.get(),
                hunterProgress);
}

void MainManuCanvas::ShowPupUpIslandMode() {
  ShowModePopup(PupUpIslandMode.get(), islandProgressText.get(), islandProgressFill.get(),
                islandProgress);
}

void MainManuCanvas::OnClosePupUpHunterMode() { CloseModePopup(PupUpHunterMode.get()); }

void MainManuCanvas::OnClosePupUpIslandMode() { CloseModePopup(PupUpIslandMode.get()); }

// The name is taken by value so that the coroutine owns its text across the waits below.
engine::Routine MainManuCanvas::LoadAsynchronously(std::string sceneName) {
  loading_ = true;
  engine::Time::timeScale = 1;
  // StartMode has already put the loading panel up, so this pause lets it be drawn before the load
  // begins.
  co_await engine::WaitSeconds{0.2f};
  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
  // Checks the operation once per frame and moves the bar each time. A failed load also ends with
  // isDone set, which is why failure is tested only after the loop.
  while (!op->isDone) {
    menu::ShowLoadProgress(*op, loadingOperation.get(), gameObject());
    co_await engine::NextFrame{};
  }
  if (!op->failed) co_return;
  // Not in the build: back to the menu rather than a loading screen that never ends.
  engine::Log::Error("MainManuCanvas: scene '" + sceneName + "' could not be loaded");
  // Without this the mode buttons and the back key would stay dead after a failed load.
  loading_ = false;
  if (loadingPanel) loadingPanel->SetActive(false);
  if (mainMenuPanle) mainMenuPanle->SetActive(true);
  ToastCanvas::Notify(GameMultiLang::IsEnglish() ? std::string(kSceneMissingEnglish)
                                                 : ShapeFarsi(kSceneMissingFarsi));
}

// ---- side buttons ---------------------------------------------------------------------------

void MainManuCanvas::OnSettingButton() {
  if (settingPanel) settingPanel->SetActive(true);
}

void MainManuCanvas::OnRateButton() {
  // The page depends on the current app store; storePages was filled in Awake from the services
  // config.
  menu::OpenRatingPage(GameMultiLang::CurrentAppStore(), playStoreRateUsUrl, storePages);
}

void MainManuCanvas::OnCloseRatePupUp() {
  if (ratePupUp) ratePupUp->SetActive(false);
}

void MainManuCanvas::OnMoreGameButton() {
  if (AdManager::instance) AdManager::instance->HideBanner();
  if (moreGamPupUp) moreGamPupUp->ShowMoreGamePupUp();
}

void MainManuCanvas::OnCloseApplication() {
  // The quit notice saves again; saving here first keeps the record even if the exit is cut
  // short.
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  // Nothing is written from here if no record has been loaded yet.
  if (save->IsLoaded()) save->SaveData();
  engine::Log::Info("Quit from the main menu");
  engine::Application::Quit();
}

void MainManuCanvas::OnTitleHiddentClick() {
  ++hiddentCount;
  if (hiddentCount >= kHiddenTaps) {
    // These values must be stored before the scene loads again, since the new menu's Start reads
    // "LastLevel". At 30 it gives 30 / 21 * 100 = 142 percent, which opens the survival mode.
    engine::Settings::SetInt("LastLevel", 30);
    engine::Settings::SetInt("CurrentLevel", 30);
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
      engine::SceneManager::LoadScene(active->name());
  }
  engine::Settings::SetInt("Cheat", 1);
}

// ---- review ---------------------------------------------------------------------------------

engine::Routine MainManuCanvas::RequestReviewPlayStore() {
  reviewManager = &engine::Platform::review();
  // First step: ask for the review info. The operation is kept in a member so that the wait's
  // lambda needs to capture only this.
  reviewOperation_ = reviewManager->RequestReviewFlow();
  // The wait holds only this component (which the routine cannot outlive): this compiler
  // destroys a temporary inside co_await twice, so nothing that owns memory goes there.
  co_await engine::WaitUntil{[this] { return reviewOperation_->isDone; }};
  if (!reviewOperation_->ok()) {
    engine::Log::Warning("Review request failed: " + reviewOperation_->error);
    reviewOperation_.reset();
    // When either step fails, the player is sent to the store page instead.
    menu::OpenPage(playStoreRateUsUrl);
    co_return;
  }
  // The info is taken from the finished request before the next line replaces that operation with
  // the launch.
  reviewInfo = reviewOperation_->info;
  reviewOperation_ = reviewManager->LaunchReviewFlow(reviewInfo);
  co_await engine::WaitUntil{[this] { return reviewOperation_->isDone; }};
  reviewInfo = {};
  // The result and the error text are read out before reset lets go of the operation; the warning
  // below still needs the text.
  bool shown = reviewOperation_->ok();
  std::string error = reviewOperation_->error;
  reviewOperation_.reset();
  if (shown) co_return;
  engine::Log::Warning("Review flow failed: " + error);
  menu::OpenPage(playStoreRateUsUrl);
}

}  // namespace game
