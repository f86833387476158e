/*
 * Drives a campaign session: it builds a level from its template, sets up player, camera and HUD,
 * turns pointer input into firing or taking cover, and decides the win or the loss. Start prepares
 * the level, TapToPlay sets the fight going, and Update then runs input, clock and stars. The end
 * comes through GameWin or GameOver, and whichever is first blocks the other until ContinuesToPlay
 * leaves DEAD. Much of the code reads levelData, so LoadLevel and the level's Init must come
 * before the steps that set time, hit points and HUD.
 */
#include "game/campaign/GameManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/content/Report.h"
#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/LevelValidator.h"
#include "game/campaign/Player.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/GameWin.h"
#include "game/campaign/hud/UIManager.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/menu/BgManager.h"
#include "game/menu/OpenScene.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/StoredKeys.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/StartPlugin.h"

namespace game {

using engine::Log;
using engine::Object;
using engine::Settings;
using engine::Time;
using engine::Transform;
using engine::Vec3;
using LevelType = GameLevelData::LevelType;

engine::Ref<GameManager> GameManager::Instance;

namespace {
constexpr float kLowTime = 20;  // seconds left when the timer turns red and pulses
// A full turn of the sky takes 72 seconds.
constexpr float kSkyDegreesPerSecond = 5;
constexpr float kHatShare = 0.25f;  // of the level's hit points
constexpr float kShieldShare = 0.5f;
}  // namespace

// The names follow the order of GAME_STATE, and the 7 must match their count. A value outside the
// range gives a question mark.
const char* GameManager::StateName(GAME_STATE s) {
  static const char* const names[] = {"READY",    "SUPPLY", "PLAYER_MOVING", "COVER",
                                      "SHOOTING", "WIN",    "DEAD"};
  int i = static_cast<int>(s);
  return i >= 0 && i < 7 ? names[i] : "?";
}

void GameManager::Fields(engine::FieldVisitor& v) {
  v("currentGameState", currentGameState);
  v("cameraBehavior", cameraBehavior);
  v("player", player);
  v("character", character);
  v("camScript", camScript);
  v("openScene", openScene);
  v("totalLevel", totalLevel);
  v("uiManager", uiManager);
  v("winEffect", winEffect);
  v("gunIconList", gunIconList);
  v("camRoot", camRoot);
  v("enemyRoot", enemyRoot);
  v("materialSky", materialSky);
  v("videoRewardNumber", videoRewardNumber);
}

// A second instance destroys its own object and returns before it touches the singleton or becomes
// current.
void GameManager::Awake() {
  if (Instance && Instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  if (totalLevel < 1 || totalLevel > GameData::kCampaignLevels) {
    Log::Warning("GameManager: totalLevel " + std::to_string(totalLevel) + " is not 1 to " +
                 std::to_string(GameData::kCampaignLevels) + "; using " +
                 std::to_string(GameData::kCampaignLevels));
    totalLevel = GameData::kCampaignLevels;
  }
  BecomeCurrent();
}

// A duplicate that Awake destroyed ends here too; the test keeps it from clearing the real
// instance.
void GameManager::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  LeaveCurrent();
}

// Prefers the reference set on this object and falls back to the UIManager singleton. The result
// is null when there is no menu, so callers test it.
GameMenu* GameManager::Menu() const {
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  return ui ? ui->gameMenu.get() : nullptr;
}

bool GameManager::IsVehicleLevel() const {
  if (!levelData) return false;
  auto t = levelData->currentLevelType;
  return t == LevelType::PLAYER_CAR || t == LevelType::PLAYER_TRAIN;
}

void GameManager::Start() {
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  save->Data->GrowLevelData(GameData::kCampaignLevels);
  // A time scale left over from the scene before would otherwise carry on into this level.
  Time::timeScale = 1;
  if (!materialSky.empty()) {
    const auto& sky = materialSky[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(materialSky.size())))];
    if (auto m = sky.shared()) engine::RenderSettings::skybox = m;
  }
  save->SaveData();
  // levelData stays null only if level 1 cannot be used either, since a failure of any other
  // number falls back to it.
  LoadLevel(GetCurrentLevel());
  if (!levelData) {
    Log::Error("GameManager: no playable level; the scene stays at its start menu");
    return;
  }
  levelData->Init();
  ApplyLevelTime();

  // A stored character that names none is repaired once, before the HUD or the shop shows it.
  // (Gun slots naming no gun are the slots' own check, LoadGunSlots.)
  int i = StoredIndex("CharacterSlelectedIndex", static_cast<int>(character.size()));
  // The index must be valid for the lookup below. With an empty character list it becomes 0, which
  // SetPlayer then rejects.
  if (i < 0 || i >= static_cast<int>(character.size())) i = 0;
  if (!character.empty() && character[static_cast<size_t>(i)].characterObject)
    character[static_cast<size_t>(i)].characterObject->SetActive(true);
  SetPlayer(i);
  if (openScene) openScene->OpenSceneAnimation();

  currentGameState = GAME_STATE::READY;
  // The level actually built: a fallback plays (and advances from) level 1.
  currentLevel = loadedLevel_;
  if (GameMenu* menu = Menu()) menu->SetLevelText(currentLevel);
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  if (ui) ui->ShowStartMenu(true);
  InitCamera();
  ApplyLevelHP();
  if (GameMenu* menu = Menu())
    menu->ActiveSegment(static_cast<int>(levelData->levelSegmentList.size()));
  // Shows the enemy count that the level's Init worked out, so it cannot move ahead of that call.
  UpdateEnemiesStatus();
  if (ui && ui->coinText) ui->coinText->text = std::to_string(save->Data->GetCoin());
  if (AdManager::instance) AdManager::instance->ShowBanner();
  if (IsVehicleLevel())
    if (GameMenu* menu = Menu()) menu->HideSupplyItemRoot();
}

void GameManager::ApplyLevelTime() {
  timeCounter = levelData->levelTime;
  if (GameMenu* menu = Menu(); menu && menu->timerText)
    menu->timerText->text = ChangeFloatToTimeString(timeCounter);
  // A star lasts a third of the level time: 90 seconds give 30 for each.
  starTimeValue = currentStarValue = timeCounter / 3.0f;
}

// Hat and shield are sized from the level's hit points and come on top of them: 200 gives a hat of
// 50 and a shield of 100. They absorb damage only while supplyManager says they are worn.
void GameManager::ApplyLevelHP() {
  playerHPMax = currentPlayerHP = levelData->playerHP;
  currentHat = kHatShare * levelData->playerHP;
  currentShield = kShieldShare * levelData->playerHP;
}

// Repeats the part of Start's HUD work that depends on the level, for one swapped in by
// LoadSelectedLevel. It needs the counts from the level's Init.
void GameManager::ApplyLevelHud() {
  if (GameMenu* menu = Menu())
    menu->ActiveSegment(static_cast<int>(levelData->levelSegmentList.size()));
  UpdateEnemiesStatus();
  if (IsVehicleLevel())
    if (GameMenu* menu = Menu()) menu->HideSupplyItemRoot();
}

// Two zeros mean level 1. With 30 levels, a stored 31 and 31 wraps round to level 1. With
// LastLevel 5 and CurrentLevel 31 the answer is 5, but 1 is stored, so the next call answers 1. In
// the remaining cases CurrentLevel is played as stored, which allows an earlier level to be
// replayed.
int GameManager::GetCurrentLevel() {
  int last = Settings::GetInt("LastLevel");
  int cur = Settings::GetInt("CurrentLevel");
  if (last == cur) {
    if (last == 0) return 1;
    if (last <= totalLevel) return last;
    Settings::SetInt("CurrentLevel", 1);
    return 1;
  }
  if (cur > totalLevel) {
    Settings::SetInt("CurrentLevel", 1);
    return last;
  }
  return cur;
}

// Sets levelData, levelObject_ and loadedLevel_ together or leaves them empty. A template that
// cannot be built or that ValidateLevel refuses is destroyed, and the method calls itself with 1.
// The test for 1 ends the recursion when that level fails too.
void GameManager::LoadLevel(int levelNumber) {
  levelData.reset();
  levelObject_.reset();
  loadedLevel_ = 0;
  std::string path = "levels/Level" + std::to_string(levelNumber);
  // The level played before goes now, not in the middle of a fight; this one stays for a
  // replay, and the sounds, sprites and shared templates every level uses stay too.
  engine::Resources::ClearCache("levels/", path);
  auto t = engine::LoadTemplate(path);
  Object* o = t ? engine::Instantiate(t.get()) : nullptr;
  GameLevelData* level = o ? o->GetComponent<GameLevelData>() : nullptr;
  std::string problem;
  if (!level) {
    problem = "GameManager: level template '" + path + "' could not be built" +
              (o ? std::string(": its root has no GameLevelData") : std::string());
  } else if (auto errors = ValidateLevel(*level); !errors.empty()) {
    problem = "GameManager: level template '" + path + "' is refused:";
    for (const auto& e : errors) problem += "\n  " + e;
  }
  if (!problem.empty()) {
    Log::Error(problem);
    if (o) Object::Destroy(o);
    if (levelNumber != 1) {
      Log::Warning("GameManager: playing level 1 instead of level " + std::to_string(levelNumber));
      LoadLevel(1);
    }
    return;
  }
  levelData = level;
  levelObject_ = o;
  loadedLevel_ = levelNumber;
  // The background goes by the template's own levelID, not by levelNumber.
  if (BgManager::Instance) BgManager::Instance->InitScene(levelData->levelID);
}

void GameManager::Update() {
  // Ends the whole frame's work, so while the pointer is over a UI object the clock and the stars
  // wait as well as the input.
  if (IsPointerOverUIObject()) return;
  if (!levelData) return;
  if (IsVehicleLevel())
    VehicleInput();
  else
    OnFootInput();

  if (isTimeCount) {
    timeCounter -= Time::deltaTime;
    GameMenu* menu = Menu();
    engine::ui::Text* timer = menu ? menu->timerText.get() : nullptr;
    // GameOver clears isTimeCount, so an expired clock is not handled again on the next frame.
    if (timeCounter <= 0)
      GameOver();
    else if (timer)
      timer->text = ChangeFloatToTimeString(timeCounter);
    // isScale lets the endless pulse start only once; without it each frame below the limit would
    // add another tween.
    if (timeCounter < kLowTime && !isScale) {
      isScale = true;
      if (timer) {
        engine::Tweens::Scale(timer->transform(), Vec3(2, 2, 2), 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
        timer->color = engine::Color(1, 0, 0, 1);
      }
    }
    // Stars burn down one after another, from the highest index to 0. In a 90-second level the
    // first goes after 30 seconds, and currentStarValue is refilled to 30 for the next.
    // totalStarGet and starIndex fall even when the menu has no such star to fade.
    if (starIndex >= 0) {
      currentStarValue -= Time::deltaTime;
      bool hasStar = menu && starIndex < static_cast<int>(menu->starInGame.size());
      if (hasStar) {
        auto& star = menu->starInGame[static_cast<size_t>(starIndex)];
        if (star.starFillImage) star.starFillImage->fillAmount = currentStarValue / starTimeValue;
      }
      if (currentStarValue <= 0) {
        currentStarValue = starTimeValue;
        if (hasStar) menu->starInGame[static_cast<size_t>(starIndex)].FadeStar();
        totalStarGet -= 1;
        starIndex -= 1;
      }
    }
  }
  // Computed from the time since startup and not added up per frame, so frames skipped by the
  // early returns do not slow the turn.
  if (auto& sky = engine::RenderSettings::skybox)
    sky->SetFloat("_Rotation",
                  static_cast<float>(Time::realtimeSinceStartup()) * kSkyDegreesPerSecond);
}

// Cover or Fire is called on each frame of its state. A change of state takes effect on the next
// frame, so the frame in which the button is released still fires.
void GameManager::OnFootInput() {
  switch (currentGameState) {
    case GAME_STATE::SUPPLY:
      if (player) player->Cover();
      break;
    case GAME_STATE::COVER:
      if (IsPointerOverUIObject()) break;
      if (player) player->Cover();
      // Tests for a held button, not a new press, so a finger already down when cover begins opens
      // fire at once.
      if (engine::Input::GetMouseButton(0)) currentGameState = GAME_STATE::SHOOTING;
      break;
    case GAME_STATE::SHOOTING:
      if (IsPointerOverUIObject()) break;
      if (player) player->Fire();
      if (engine::Input::GetMouseButtonUp(0)) currentGameState = GAME_STATE::COVER;
      break;
    default:
      break;
  }
}

// Unlike on foot, shooting needs a fresh press. Fire is not called here, nor Cover outside SUPPLY:
// in COVER and SHOOTING only the state changes.
void GameManager::VehicleInput() {
  switch (currentGameState) {
    case GAME_STATE::SUPPLY:
      if (player) player->Cover();
      break;
    case GAME_STATE::COVER:
      if (engine::Input::GetMouseButtonDown(0)) currentGameState = GAME_STATE::SHOOTING;
      break;
    case GAME_STATE::SHOOTING:
      if (engine::Input::GetMouseButtonUp(0)) currentGameState = GAME_STATE::COVER;
      break;
    default:
      break;
  }
}

// Both parts are rounded down, so 125.7 gives 2:05, and the last fraction of a second already
// shows 0:00. Limiting t first also keeps the casts to int within range.
std::string GameManager::ChangeFloatToTimeString(float t) {
  // Anything past 99:59 (or not a number) would not read as a time.
  if (!(t > 0)) t = 0;
  if (t > kMaxShownSeconds) t = kMaxShownSeconds;
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int seconds = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds);
  return buf;
}

// Resizes the stars for another total time and restarts the current one at full: 60 gives 20
// seconds each.
void GameManager::SetStarValue(float time) { starTimeValue = currentStarValue = time / 3.0f; }

void GameManager::TapToPlay() {
  if (!levelData) return;
  if (AdManager::instance) AdManager::instance->HideBanner();
  if (enemyRoot) {
    // Held in a local, because SetParent takes the children away from enemyRoot while the loop
    // runs.
    auto kids = enemyRoot->children();
    for (Transform* k : kids) k->SetParent(nullptr, true);
  }
  // Only vehicle levels start the clock here, and they go straight to SHOOTING. A run level first
  // sends the player along the path, and a boss level leaves the state as it is.
  switch (levelData->currentLevelType) {
    case LevelType::PLAYER_CAR:
    case LevelType::PLAYER_TRAIN:
      isTimeCount = true;
      currentGameState = GAME_STATE::SHOOTING;
      levelData->ActiveEnemies();
      break;
    case LevelType::PLAYER_BOSS:
      levelData->BossSpawn();
      break;
    case LevelType::PLAYER_RUN:
      currentGameState = GAME_STATE::PLAYER_MOVING;
      if (player) player->StartSpawnMove();
      levelData->ActiveEnemies();
      break;
  }
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  if (ui) ui->ShowGameUI();
}

// Each layer has its own icon, but both are drawn on the one greenBar, so hiding the bar depends
// on what is left to show.
void GameManager::HideProtection(bool hat) {
  PlayerHealthBar* bar = player ? player->healthBar.get() : nullptr;
  if (!bar) return;
  engine::Object* icon = hat ? bar->hatIcon.get() : bar->shieldIcon.get();
  if (icon) icon->SetActive(false);
  // A shield still holding after the hat broke keeps the bar (it shows the shield next).
  bool shieldLeft = hat && supplyManager && supplyManager->hasShied == 1 && currentShield > 0;
  if (bar->greenBar && !shieldLeft) bar->greenBar->gameObject()->SetActive(false);
}

// With 200 hit points, a hat of 50 and a shield of 100, both worn, a hit of 60 breaks the hat and
// takes 60 from the shield, leaving 40. The next 60 breaks the shield and lowers the hit points to
// 140.
void GameManager::AddDamageToPlayer(float damage) {
  if (GameMenu* menu = Menu()) menu->BloodScreenEffect();
  if (AudioManager::instance) AudioManager::instance->PlayerHitSound();
  // A breaking layer passes the whole hit on, not just what it could not hold.
  if (supplyManager && supplyManager->hasHat == 1 && currentHat > 0) {
    currentHat -= damage;
    UpdateHat();
    if (currentHat > 0) return;
    HideProtection(true);
  }
  if (supplyManager && supplyManager->hasShied == 1 && currentShield > 0) {
    currentShield -= damage;
    UpdateShield();
    if (currentShield > 0) return;
    HideProtection(false);
  }
  currentPlayerHP -= damage;
  // A hit that lands after the win can still lower the hit points but does not end in a loss.
  if (currentPlayerHP <= 0 && currentGameState != GAME_STATE::WIN) {
    currentPlayerHP = 0;
    GameOver();
  }
  UpdatePlayerHP();
}

// Refills both layers to their full size for this level without touching currentPlayerHP.
void GameManager::ResetSupply() {
  if (!levelData) return;
  currentHat = kHatShare * levelData->playerHP;
  currentShield = kShieldShare * levelData->playerHP;
}

void GameManager::UpdatePlayerHP() {
  if (player && player->healthBar && playerHPMax > 0)
    player->healthBar->UpdateHealth(currentPlayerHP / playerHPMax);
}

// Divides by the size of a full hat, not by the player's hit points: 30 left of 50 shows 0.6.
// UpdateShield fills the same bar in the same way from the shield's size.
void GameManager::UpdateHat() {
  if (supplyManager && supplyManager->hasHat == 1 && player && player->healthBar && playerHPMax > 0)
    player->healthBar->UpdateShied(currentHat / (kHatShare * playerHPMax));
}

void GameManager::UpdateShield() {
  if (supplyManager && supplyManager->hasShied == 1 && player && player->healthBar &&
      playerHPMax > 0)
    player->healthBar->UpdateShied(currentShield / (kShieldShare * playerHPMax));
}

// Refused once the player is dead, just as GameOver is refused after a win. Stopping the clock
// keeps the time from running out behind the win screen.
void GameManager::GameWin() {
  if (currentGameState == GAME_STATE::DEAD) return;
  isTimeCount = false;
  currentGameState = GAME_STATE::WIN;
  StartCoroutine(ShowWin());
  if (AdManager::instance) AdManager::instance->show_ads_ingames();
}

engine::Routine GameManager::ShowWin() {
  if (cameraBehavior) cameraBehavior->SwitchWin();
  if (winEffect) winEffect->SetActive(true);
  if (player) player->WinAnimation();
  co_await engine::WaitSeconds{2};
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  if (ui) ui->ShowWin();
  // Only a win of the furthest level moves LastLevel on. The default of 1 makes a first win of
  // level 1 count while nothing is stored.
  if (currentLevel == Settings::GetInt("LastLevel", 1)) {
    StartPlugin::Send("Win Level", std::to_string(currentLevel), 1);
    // Must run before CurrentLevel is written, because GetCurrentLevel reads it. After a win of
    // level 4 with both numbers at 4, LastLevel becomes 5; had CurrentLevel already been 5, it
    // would become 6 and skip a level.
    Settings::SetInt("LastLevel", GetCurrentLevel() + 1);
  }
  // Written for replays too: winning level 2 with LastLevel at 5 stores 3 here and leaves
  // LastLevel alone.
  Settings::SetInt("CurrentLevel", currentLevel + 1);
  Log::Debug("Set Data" + std::to_string(Settings::GetInt("LastLevel")) + "/" +
             std::to_string(Settings::GetInt("CurrentLevel")));
}

void GameManager::GameOver() {
  if (currentGameState == GAME_STATE::WIN) return;
  isTimeCount = false;
  currentGameState = GAME_STATE::DEAD;
  StartCoroutine(ShowGameOver());
  if (AdManager::instance) AdManager::instance->show_ads_ingames();
}

engine::Routine GameManager::ShowGameOver() {
  if (cameraBehavior) cameraBehavior->SwitchDie();
  if (player) player->DieAnimation();
  co_await engine::WaitSeconds{2};
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  if (ui) ui->ShowLose();
}

void GameManager::ContinuesBtn() {
  if (AdManager::instance) AdManager::instance->LoadRewardedAd(0, true);
}

// Leaving DEAD is what lets GameWin work again. The default branch serves run and boss levels and
// also a null levelData, for which the type falls back to PLAYER_RUN.
void GameManager::ContinuesToPlay() {
  UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance.get();
  LevelType type = levelData ? levelData->currentLevelType : LevelType::PLAYER_RUN;
  switch (type) {
    case LevelType::PLAYER_CAR:
      currentGameState = GAME_STATE::SHOOTING;
      if (cameraBehavior) cameraBehavior->SwitchJeepShot();
      break;
    case LevelType::PLAYER_TRAIN:
      currentGameState = GAME_STATE::SHOOTING;
      if (cameraBehavior) cameraBehavior->SwitchTrainShot();
      break;
    default:
      if (ui && ui->aim) ui->aim->SetActive(true);
      currentGameState = GAME_STATE::SHOOTING;
      if (cameraBehavior) cameraBehavior->Switch3RD();
      break;
  }
  currentPlayerHP = playerHPMax;
  UpdatePlayerHP();
  if (player) player->Respawn();
  if (ui) ui->HideLose();
  if (player) player->Init();
  isTimeCount = true;
}

// A reward of 50 asks for 100. The false sets the request apart from the one in ContinuesBtn,
// which passes 0 and true.
void GameManager::X2Reward(int currentReward) {
  if (AdManager::instance) AdManager::instance->LoadRewardedAd(currentReward * 2, false);
}

// The level is not chosen here: Start in the loaded scene picks it from the numbers ShowWin
// stored.
void GameManager::NextLevel() { engine::SceneManager::LoadScene("LevelMode"); }

void GameManager::CamShake() { CamShakeIE(0.5f, 0.2f); }

void GameManager::BlastSound() {
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->bombAudio)
    audio->bombAudio->Play();
}

// All states but WIN and DEAD count as fighting, READY and PLAYER_MOVING included.
hub::ModeHub::Phase GameManager::CurrentPhase() const {
  switch (currentGameState) {
    case GAME_STATE::WIN:
      return Phase::won;
    case GAME_STATE::DEAD:
      return Phase::lost;
    default:
      return Phase::fighting;
  }
}

// The player is open only in SHOOTING. While running, taking supplies or after the end the answer
// is none, which is neither open nor in cover.
hub::ModeHub::Exposure GameManager::PlayerExposure() const {
  switch (currentGameState) {
    case GAME_STATE::SHOOTING:
      return Exposure::open;
    case GAME_STATE::COVER:
      return Exposure::cover;
    default:
      return Exposure::none;
  }
}

Transform* GameManager::PlayerTarget() const { return player ? &player->transform() : nullptr; }

// Only a boss has an effect here: its death wins the level whatever segments or enemies are left.
void GameManager::EnemyKilled(Object& enemy, bool boss) {
  if (!boss) return;
  GameWin();
  if (cameraBehavior) cameraBehavior->SwitchLookBoss(&enemy.transform);
  if (GameLevelData* level = levelData.get()) {
    // The level is won: a wave waiting for its delay must not come any more.
    level->StopAllCoroutines();
    // The list is emptied before anything is destroyed, so a death reported meanwhile finds no
    // entry in RemoveDeadEnemy and cannot advance the level. The clear is needed because a
    // moved-from vector is not guaranteed to be empty.
    auto rest = std::move(level->enemyControlList);
    level->enemyControlList.clear();
    // The boss itself is spared, as its transform has just been handed to the camera.
    for (auto& e : rest)
      if (e && e->gameObject() != &enemy) Object::Destroy(e->gameObject());
  }
}

void GameManager::Revive() {
  ContinuesToPlay();
  isReviving = true;
}

// False tells the caller that there is no win screen and that no routine was started.
bool GameManager::CoinReward(int coins, engine::Component& host) {
  UIManager* ui = UIManager::Instance.get();
  game::GameWin* win = ui ? ui->gameWin.get() : nullptr;
  if (!win) return false;
  win->currentReward = coins;
  // On the long-lived host: the routine reloads this scene at its end.
  host.StartCoroutine(win->SetReward());
  return true;
}

// A missing camera gives no value instead of 0, because 0 is a real heading: the one before any
// corner turn.
std::optional<float> GameManager::EnemyBarYaw() const {
  if (!camScript) return std::nullopt;
  return camScript->currentCamRotate;
}

bool GameManager::LaunchEnemyProjectile(Object& projectile, Vec3 from, Vec3 to) {
  return ProjectileEnemy::Launch(projectile, from, to);
}

engine::RoutineHandle GameManager::CamShakeIE(float duration, float magnitude) {
  return StartCoroutine(CamShakeRoutine(duration, magnitude));
}

// Each frame gives camRoot a new random x and y within the magnitude and keeps its z; the position
// saved at the start is put back at the end.
engine::Routine GameManager::CamShakeRoutine(float duration, float magnitude) {
  if (!camRoot) co_return;
  engine::Ref<Transform> root = camRoot;
  Vec3 p0 = root->position();
  float elapsed = 0;
  while (elapsed < duration) {
    float r1 = engine::Random::Range(-1.0f, 1.0f);
    float r2 = engine::Random::Range(-1.0f, 1.0f);
    root->SetPosition(Vec3(r1 * magnitude, r2 * magnitude, p0.z));
    elapsed += Time::deltaTime;
    co_await engine::NextFrame{};
    // The root can be destroyed while the routine waits, so the reference is tested again before
    // it is used.
    if (!root) co_return;
  }
  root->SetPosition(p0);
}

bool GameManager::IsPointerOverUIObject() {
  return !engine::ui::EventSystem::RaycastAll(engine::Input::mousePosition()).empty();
}

void GameManager::LoadSelectedLevel(int levelNumber) {
  // Detached first, so that the player is not destroyed along with a parent belonging to the old
  // level.
  if (player) player->transform().SetParent(nullptr, true);
  if (enemyRoot) {
    auto kids = enemyRoot->children();
    for (Transform* k : kids) Object::Destroy(k->gameObject());
  }
  // Has to happen before LoadLevel, which drops the reference to the old level object.
  if (levelObject_) Object::Destroy(levelObject_.get());
  LoadLevel(levelNumber);
  if (!levelData) return;
  levelData->Init();
  ApplyLevelTime();
  if (player) player->Init();
  InitCamera();
  ApplyLevelHP();
  ApplyLevelHud();
  Settings::SetInt("CurrentLevel", levelNumber);
}

// An index out of range or an entry without an object leaves the former player in place. Otherwise
// player, supplyManager and the transform the camera follows change together, so that they belong
// to the same character.
void GameManager::SetPlayer(int index) {
  if (index < 0 || index >= static_cast<int>(character.size())) return;
  Object* o = character[static_cast<size_t>(index)].characterObject.get();
  if (!o) {
    Log::Warning("GameManager: character " + std::to_string(index) + " has no object");
    return;
  }
  player = o->GetComponent<Player>();
  supplyManager = o->GetComponent<SupplyManager>();
  if (GameCamera::Instance) GameCamera::Instance->player = &o->transform;
  if (player) player->Init();
  if (AudioManager::instance && AudioManager::instance->hitAudio)
    AudioManager::instance->hitAudio->pitch = index == 2 ? 1.5f : 1.0f;
}

// Vehicle levels open in their shooting view, in keeping with TapToPlay, which puts them straight
// into SHOOTING. The others begin with the ready view.
void GameManager::InitCamera() {
  if (!levelData || !cameraBehavior) return;
  switch (levelData->currentLevelType) {
    case LevelType::PLAYER_CAR:
      cameraBehavior->SwitchJeepShot();
      break;
    case LevelType::PLAYER_TRAIN:
      cameraBehavior->SwitchTrainShot();
      break;
    default:
      cameraBehavior->SwitchReady();
      break;
  }
}

// Progress is the share already killed: 10 enemies in the segment with 4 left gives 0.6. A segment
// without enemies gives 0, which avoids a division by zero.
void GameManager::UpdateEnemiesStatus() {
  GameMenu* menu = Menu();
  if (!levelData || !menu) return;
  menu->SetEnemiesTotal(levelData->currentEnemyInSegment);
  int total = levelData->GetEnemiesTotalInSegment();
  float processing =
      total > 0 ? static_cast<float>(total - levelData->currentEnemyInSegment) / total : 0.0f;
  int segments = static_cast<int>(levelData->levelSegmentList.size());
  for (int k = 0; k < segments && k < static_cast<int>(menu->segmentList.size()); ++k)
    if (auto& fire = menu->segmentList[static_cast<size_t>(k)].fireEffect)
      fire->SetActive(k == levelData->currentSegment);
  // Past the last segment (the win) there is no panel left to fill.
  if (levelData->currentSegment < segments)
    menu->ShowProcessingInWave(levelData->currentSegment, processing);
}

// The contributor is added once per program run and captures nothing. It looks up Instance for
// each report, so it keeps working after a scene change and adds nothing while there is no
// manager.
void GameManager::InstallReport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    GameManager* gm = Instance.get();
    if (!gm) return;
    nlohmann::ordered_json s;
    s["currentLevel"] = gm->currentLevel;
    s["currentGameState"] = StateName(gm->currentGameState);
    s["timeCounter"] = gm->timeCounter;
    s["totalStarGet"] = gm->totalStarGet;
    s["currentPlayerHP"] = gm->currentPlayerHP;
    if (GameLevelData* l = gm->levelData.get()) {
      s["currentSegment"] = l->currentSegment;
      s["currentWave"] = l->currentWave;
      s["currentEnemyInSegment"] = l->currentEnemyInSegment;
      // Counted one by one, since the list can still hold references to enemies that have left the
      // scene.
      int living = 0;
      for (auto& e : l->enemyControlList)
        if (e) ++living;
      s["livingEnemies"] = living;
    } else {
      s["level"] = nullptr;
    }
    if (Player* p = gm->player.get()) {
      Vec3 pos = p->transform().position();
      nlohmann::ordered_json pj;
      pj["name"] = p->gameObject()->name;
      pj["position"] = {pos.x, pos.y, pos.z};
      pj["currentPathIndex"] = p->currentPathIndex;
      pj["posture"] = p->PostureName();
      if (ShootController* sc = p->shootController.get(); sc && sc->currentWeapon) {
        pj["activeGun"] = sc->activeWeapon;
        pj["activeGunName"] = sc->currentWeapon->gameObject()->name;
      }
      engine::Vec2 barAt;
      float barShare = 0;
      // Place and share are reported only when ScreenPlace succeeds; otherwise both keys are left
      // out.
      if (p->healthBar && p->healthBar->ScreenPlace(barAt, barShare)) {
        pj["healthBarScreen"] = {barAt.x, barAt.y};
        pj["healthBarShare"] = barShare;
      }
      s["player"] = pj;
    }
    if (CameraBehaviour* b = gm->cameraBehavior.get()) {
      nlohmann::ordered_json cj;
      cj["state"] = CameraBehaviour::StateName(b->cameraState);
      if (GameCamera* c = b->gameCamera.get()) {
        cj["angleH"] = c->angleH;
        cj["angleV"] = c->angleV;
        cj["currentCamRotate"] = c->currentCamRotate;
      }
      s["camera"] = cj;
    }
    report["LevelMode"] = s;
  });
}

std::ostream& operator<<(std::ostream& os, GameManager::GAME_STATE s) {
  return os << GameManager::StateName(s);
}

}  // namespace game
