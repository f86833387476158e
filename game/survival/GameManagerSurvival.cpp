/*
 * Carries a survival run from the start panel to its loss. Start only picks a panel; the run
 * begins when NewGame or LoadData fills the scene, and SetDifficulty then adds hostages, zombies
 * and the helicopter as kills mount. Placing a hostage changes the free places, the hostage list,
 * the saved indices and the health pool together, and a saved run can be rebuilt only by repeating
 * those placements in order. The two camera coroutines run across many frames, so they read over_
 * again when they finish instead of assuming the run is still on.
 */
#include "game/survival/GameManagerSurvival.h"

#include <cmath>
#include <cstdio>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CameraRig.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/HostageManager.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"

namespace game {

using engine::Log;
using engine::Object;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr Vec3 kHostageViewOffset{0, 5, 8.5f};  // behind and above, away from the sniper
// Seconds: 1.5 out, 2.5 held and 1 back, so a hostage view stops the play clock for about 5
// seconds.
constexpr float kHostageTravel = 1.5f, kHostageHold = 2.5f, kHostageBack = 1;
constexpr float kHeliTravel = 1.5f, kHeliBack = 1;
constexpr float kHeliStopShort = 8;  // metres before the helicopter: not inside its body

engine::VirtualCamera* Vcam(const engine::Ref<Object>& o) {
  return o ? o->GetComponent<engine::VirtualCamera>() : nullptr;
}

// An unset reference is skipped, and SetActive is called only on a real change of the object's own
// flag.
void SetShown(const engine::Ref<Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

SurvivalUI* Ui() { return SurvivalUI::Instance.get(); }

// A wait that ends when the tween has played to its end (or died).
engine::WaitUntil TweenDone(engine::Tween t) {
  // The handle is captured by value because the wait is polled on later frames, when the argument
  // is gone.
  return engine::WaitUntil{[t] { return !t.IsActive(); }};
}
PlayerManager* Sniper() { return PlayerManager::PlayerManagerInstance.get(); }

void HideBanner() {
  if (AdManager::instance) AdManager::instance->HideBanner();
}

}  // namespace

// Only the scene's wiring and the pool step are listed; kills, damage and difficulty travel
// through the save record instead.
void GameManagerSurvival::Fields(engine::FieldVisitor& v) {
  v("hostageSpawnPoint", hostageSpawnPoint);
  v("hostagePoint", hostagePoint);
  v("zombieParent", zombieParent);
  v("hostagePrefab", hostagePrefab);
  v("zombiePrefab", zombiePrefab);
  v("hostageCamera", hostageCamera);
  v("lookAtCamera", lookAtCamera);
  v("snipeCamera", snipeCamera);
  v("snipe", snipe);
  v("zombieSpawnPoint", zombieSpawnPoint);
  v("dayAndNight", dayAndNight);
  v("totalHitIncreaceValue", totalHitIncreaceValue);
}

void GameManagerSurvival::Awake() {
  // A second controller removes itself before it becomes the current hub, so the first one keeps
  // both roles.
  if (Instance && Instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  BecomeCurrent();
}

void GameManagerSurvival::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the survivor's
  // registration.
  if (Instance.get() != this) return;
  Instance = nullptr;
  LeaveCurrent();
}

Transform* GameManagerSurvival::PlayerTarget() const {
  PlayerManager* p = Sniper();
  return p ? &p->transform() : nullptr;
}

float GameManagerSurvival::HealthFraction() const {
  // Before the first hostage the pool is 0; this avoids the division and reads as full health.
  // With a pool of 20 and 5 damage the result is 0.75.
  if (totalHit <= 0) return 1;
  return (totalHit - currentHit) / totalHit;
}

// helicopterView_ rises only once the hostage views are over, so the count covers the time a
// helicopter view spends waiting.
bool GameManagerSurvival::InCameraView() const { return hostageViews_ > 0 || helicopterView_; }

// Rounds down to whole seconds: 125.7 gives 2 minutes and 5.7 left over, shown as "2:05". Minutes
// are not split into hours.
std::string GameManagerSurvival::ChangeFloatToTimeString(float t) {
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int seconds = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds);
  return buf;
}

// Returns the first reason found, so the order of the tests decides which one is logged. The cast
// is there only to call the accessor; the record is read through a const reference.
std::string GameManagerSurvival::CheckSavedRun(const GameData& g, int spawnPlaces) {
  const DataKeeper& d = const_cast<GameData&>(g).DataKeeper();
  // NaN fails every comparison, so the range tests alone would let it through.
  auto finite = [](float f) { return std::isfinite(f); };
  if (d.totalZombieKill < 0) return "negative kills (" + std::to_string(d.totalZombieKill) + ")";
  if (d.totalZombieSpawn < 0 || d.totalZombieSpawn > kMaxZombies)
    return "zombie count " + std::to_string(d.totalZombieSpawn) + " outside 0.." +
           std::to_string(kMaxZombies);
  const auto& h = d.hostageSpawnIndex;
  if (h.empty() || static_cast<int>(h.size()) > kMaxHostages)
    return std::to_string(h.size()) + " hostages (a run has 1 to " + std::to_string(kMaxHostages) +
           ")";
  // Each index is into the places still free when that hostage came.
  for (size_t i = 0; i < h.size(); ++i) {
    // Each placement removes one place. With 6 places the first index may be 0..5, the second
    // 0..4; with more hostages than places, free reaches 0 and no index passes.
    int free = spawnPlaces - static_cast<int>(i);
    if (h[i] < 0 || h[i] >= free)
      return "hostage index " + std::to_string(h[i]) + " (hostage " + std::to_string(i + 1) +
             ") outside the " + std::to_string(std::max(free, 0)) + " free places";
  }
  // Counts 10 health a hostage, the default of totalHitIncreaceValue, so three hostages allow
  // damage of 0..30.
  float pool = 10.0f * static_cast<float>(h.size());
  if (!finite(d.helth) || d.helth < 0 || d.helth > pool)
    return "damage " + std::to_string(d.helth) + " outside 0.." + std::to_string(pool);
  if (!finite(d.timeOfDay) || d.timeOfDay < 0 || d.timeOfDay > 24)
    return "time of day " + std::to_string(d.timeOfDay) + " outside 0..24";
  if (!finite(d.playTime) || d.playTime < 0) return "play time " + std::to_string(d.playTime);
  // The step starts at 10 and grows by 15 up to the last at 55, which leaves it at 70.
  if (d.difficultyHostageValue < 10 || d.difficultyHostageValue > kLastHostageStep + 15)
    return "hostage step " + std::to_string(d.difficultyHostageValue);
  // The same pattern from 5: the step taken at 140 leaves 155.
  if (d.difficultyZombieValue < 5 || d.difficultyZombieValue > kLastZombieStep + 15)
    return "zombie step " + std::to_string(d.difficultyZombieValue);
  // Ten zombie steps (5, 20, ... 140) of 0.1 make 1.0; the extra 0.05 leaves room for float
  // rounding.
  if (!finite(d.difficultySpeedValue) || d.difficultySpeedValue < 0 ||
      d.difficultySpeedValue > 1.05f)
    return "zombie speed bonus " + std::to_string(d.difficultySpeedValue);
  // Starts at 2 and has no last step, so only the lower end is checked.
  if (!finite(d.difficultyHelecopterValue) || d.difficultyHelecopterValue < 2)
    return "helicopter step " + std::to_string(d.difficultyHelecopterValue);
  return "";
}

void GameManagerSurvival::Start() {
  HideBanner();
  // The time scale is static and outlives a scene, so a value left by an earlier one would carry
  // over.
  Time::timeScale = 1;
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  GameData& data = *save->Data;
  SurvivalUI* ui = Ui();
  // The first visit shows the guide and stops here, before any saved run is examined.
  if (data.GetFirstTimeHunterMode()) {
    if (ui) ui->ShowGuid();
    return;
  }
  bool saved = data.GetIsLoadData();
  if (saved) {
    std::string why = CheckSavedRun(data, static_cast<int>(hostageSpawnPoint.size()));
    if (!why.empty()) {
      // Nothing else of the record is touched: coins and stars stay.
      std::string kept = save->KeepRecordAside();
      Log::Error("GameManagerSurvival: the saved survival run cannot be played (" + why +
                 "); kept the record under \"" + kept + "\" and starting a new run");
      // The copy has to be made before this reset, or it would hold the cleared run.
      data.ResetSaveDataHunterMode();
      save->SaveData();
      refusedSavedRun_ = true;
      saved = false;
    }
  }
  // Comes after the check, so a bad record is reset even in a scene without the UI.
  if (!ui) return;
  if (saved) {
    SetShown(ui->loadLastSavePanel, true);
    SetShown(ui->startPanel, false);
    if (ui->savedKillText) ui->savedKillText->text = std::to_string(data.GetTotalZombieKill());
  } else {
    SetShown(ui->startPanel, true);
  }
}

void GameManagerSurvival::ShowTimer() {
  SurvivalUI* ui = Ui();
  if (!ui || !ui->timerText) return;
  std::string s = ChangeFloatToTimeString(currentTime);
  // The text lays itself out again on every change: only when the second changes.
  if (s != shownTime_) {
    shownTime_ = s;
    ui->timerText->text = s;
  }
}

void GameManagerSurvival::Update() {
  // The clock stands still before a run, after a loss and while a hostage view has the cameras.
  if (!isTimeCount) return;
  currentTime += Time::deltaTime;
  ShowTimer();
}

// Resets the record but not this component's counters, so it counts on being called while they
// still have their starting values.
void GameManagerSurvival::NewGame() {
  SaveLoadSystem::Instance()->Data->ResetSaveDataHunterMode();
  isTimeCount = true;
  over_ = false;
  // Starts the first hostage view, which stops the clock just set running until the view ends.
  SpawnHostage();
  for (size_t place = 0; place < 2; ++place) {
    if (place >= zombieSpawnPoint.size() || zombiePrefab.empty()) {
      Log::Warning("GameManagerSurvival: the scene has fewer than two zombie places");
      break;
    }
    // The opening two use the first template at places 0 and 1; later zombies draw both at random.
    CloneZombie(0, place);
    totalZombieSpawn += 1;
  }
  if (SurvivalUI* ui = Ui()) ui->SetUIData();
  ShowTimer();
}

// Rebuilds the run from the record. The health pool is not saved: currentHit is read back, and
// totalHit grows again as the hostages are placed.
void GameManagerSurvival::LoadData() {
  GameData& data = *SaveLoadSystem::Instance()->Data;
  // A copy, because the next SaveData overwrites the live record.
  restoredRecord_ = data.DataKeeper();
  restored_ = true;
  isTimeCount = true;
  over_ = false;
  totalKill = data.GetTotalZombieKill();
  currentTime = data.GetPlayTime();
  totalZombieSpawn = data.GetTotalZombieSpawn();
  currentHit = data.GetHealth();
  if (dayAndNight) {
    dayAndNight->timeOfDay = data.GetDayTime();
    dayAndNight->Apply();
  }
  difficultyHelecopter = data.GetDifficultyHelecopterValue();
  difficultyHostage = data.GetDifficultyHostageValue();
  difficultySpeed = data.GetDifficultySpeedValue();
  difficultyZombie = data.GetDifficultyZombieValue();
  // The loop's bound is totalZombieSpawn itself, so SpawnZombie must not raise it; callers that
  // add a new zombie count it themselves.
  for (int i = 0; i < totalZombieSpawn; ++i) SpawnZombie();
  // Taking the places again in the saved order puts every hostage back where it stood.
  std::vector<int> saved = data.GetHostageSpawnIndex();
  for (int idx : saved) {
    if (static_cast<int>(hostagePoint.size()) >= kMaxHostages) break;
    // Called directly rather than through SpawnHostage, so no place is drawn at random and no
    // camera view starts. With places A to E and saved indices 1, 1, the first hostage takes B and
    // the second C.
    PlaceHostage(idx);
  }
  if (SurvivalUI* ui = Ui()) ui->SetUIData();
  ShowTimer();
}

void GameManagerSurvival::SaveData() {
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  GameData& data = *save->Data;
  // Marks the record as holding a run to continue; GameOver clears the mark.
  data.SetIsLoadData(true);
  data.SetTotalZombieKill(totalKill);
  data.SetPlayTime(currentTime);
  data.SetTotalZombieSpawn(totalZombieSpawn);
  data.SetHostageSpawnIndex(hostageIndex);
  data.SetHealth(currentHit);
  if (dayAndNight) data.SetDayTime(dayAndNight->timeOfDay);
  data.SetDifficultyHelecopterValue(difficultyHelecopter);
  data.SetDifficultyHostageValue(difficultyHostage);
  data.SetDifficultySpeedValue(difficultySpeed);
  data.SetDifficultyZomvbieValue(difficultyZombie);
  save->SaveData();
  Log::Info("Survival: run saved at " + std::to_string(totalKill) + " kills");
}

// Compares the kills with three thresholds that move on as they are passed. A call takes at most
// one hostage step and one zombie step.
void GameManagerSurvival::SetDifficulty() {
  int k = totalKill;
  // The step moves on even when no hostage can be added: at 55 kills with four present it still
  // goes to 70.
  if (k <= kLastHostageStep && k >= difficultyHostage) {
    SpawnHostage();
    difficultyHostage += 15;
  }
  if (k <= kLastZombieStep && k >= difficultyZombie) {
    difficultySpeed += 0.1f;
    SpawnZombie();
    difficultyZombie += 15;
    totalZombieSpawn += 1;
  }
  // The helicopter needs the pool at half or less. The loop then skips the thresholds already
  // passed: from 12 at 33 kills it goes to 22, 32, 42, for a single helicopter.
  if (HealthFraction() <= 0.5f && difficultyHelecopter <= static_cast<float>(k)) {
    if (HelecopterManager::Instance) HelecopterManager::Instance->SpawnHelecopter();
    while (difficultyHelecopter <= static_cast<float>(k)) difficultyHelecopter += 10;
  }
}

// Nothing is changed until the template has been built, so a failure leaves the lists and the pool
// as they were.
Transform* GameManagerSurvival::PlaceHostage(int idx) {
  if (idx < 0 || idx >= static_cast<int>(hostageSpawnPoint.size()) || !hostageSpawnPoint[idx])
    return nullptr;
  Vec3 at = hostageSpawnPoint[static_cast<size_t>(idx)]->position();
  Object* o = engine::Instantiate(hostagePrefab);
  if (!o) {
    Log::Error("GameManagerSurvival: the hostage template '" + hostagePrefab.path() +
               "' could not be built");
    return nullptr;
  }
  o->transform.SetPosition(at);
  hostagePoint.push_back(&o->transform);
  hostageSpawnPoint.erase(hostageSpawnPoint.begin() + idx);
  int number = static_cast<int>(hostagePoint.size());
  if (auto* h = o->GetComponentInChildren<HostageManager>(true)) h->hostageIndex = number - 1;
  if (SurvivalUI* ui = Ui(); ui && number - 1 < static_cast<int>(ui->hostageButton.size()))
    SetShown(ui->hostageButton[static_cast<size_t>(number - 1)], true);
  // Kept as drawn, not as a place in the scene's original list: the erase above shifts the later
  // places down, so the number has meaning only in this order.
  hostageIndex.push_back(idx);
  totalHit += totalHitIncreaceValue;
  return &o->transform;
}

void GameManagerSurvival::SpawnHostage() {
  // The same limit as kMaxHostages: a fourth may come, a fifth may not.
  if (hostagePoint.size() > 3) return;
  if (hostageSpawnPoint.empty()) {
    Log::Warning("GameManagerSurvival: no free hostage place left");
    return;
  }
  int idx = engine::Random::Range(0, static_cast<int>(hostageSpawnPoint.size()));
  if (Transform* h = PlaceHostage(idx)) StartCoroutine(HostageView(h));
}

// Null for a missing template or place; the caller does the counting. The quaternion is the
// identity, so the clone starts unrotated.
Object* GameManagerSurvival::CloneZombie(size_t variant, size_t place) {
  if (variant >= zombiePrefab.size() || place >= zombieSpawnPoint.size() ||
      !zombieSpawnPoint[place])
    return nullptr;
  Object* z = engine::Instantiate(zombiePrefab[variant], zombieSpawnPoint[place]->position(),
                                  engine::Quat(1, 0, 0, 0), zombieParent.get());
  if (!z)
    Log::Error("GameManagerSurvival: the zombie template '" + zombiePrefab[variant].path() +
               "' could not be built");
  return z;
}

void GameManagerSurvival::SpawnZombie() {
  if (zombieSpawnPoint.empty() || zombiePrefab.empty()) return;
  size_t variant =
      static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zombiePrefab.size())));
  size_t place =
      static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zombieSpawnPoint.size())));
  CloneZombie(variant, place);
}

// Can be called more than once: over_ limits the write to the first call, while the panel is asked
// for each time.
void GameManagerSurvival::GameOver() {
  isTimeCount = false;
  SetShown(snipe, false);
  GameData& data = *SaveLoadSystem::Instance()->Data;
  data.SetIsLoadData(false);
  if (!over_) {
    over_ = true;
    // At once, not at the next save moment: a run that is lost must not be offered again even
    // if the game is closed right now.
    SaveLoadSystem::Instance()->SaveData();
  }
  if (SurvivalUI* ui = Ui()) ui->ShowGameOver();
}

void GameManagerSurvival::RevivePlayer() {
  HideBanner();
  isTimeCount = true;
  isReviving = true;
  over_ = false;
  SetShown(snipe, true);
  // Cleared before SaveData, so the record gets the healed run and not the fatal damage.
  currentHit = 0;
  SaveLoadSystem::Instance()->Data->SetIsLoadData(true);
  SaveData();
  if (SurvivalUI* ui = Ui()) ui->HideGameOver();
}

void GameManagerSurvival::Revive() {
  // Only a lost run that has not been revived yet: a late reward must not heal a live run.
  if (!over_ || isReviving) {
    Log::Warning("GameManagerSurvival: a revive came with no lost run to revive; ignored");
    return;
  }
  RevivePlayer();
}

void GameManagerSurvival::OnHostageItem(int index) {
  if (index < 0 || index >= static_cast<int>(hostagePoint.size()) || !hostagePoint[index]) return;
  StartCoroutine(HostageView(hostagePoint[static_cast<size_t>(index)]));
}

// Borrows the cameras to show a hostage, then puts them back. The hostage is held as a Ref because
// the routine outlives its caller.
engine::Routine GameManagerSurvival::HostageView(engine::Ref<Transform> h) {
  if (!h || !hostageCamera) co_return;
  // Views can overlap, so they are counted; only the last to end hides the hostage camera.
  ++hostageViews_;
  SurvivalUI* ui = Ui();
  PlayerManager* sniper = Sniper();
  SetShown(hostageCamera, true);
  SetShown(snipe, false);
  if (ui) SetShown(ui->gameUI, false);
  if (sniper && sniper->snipeAnimator) sniper->snipeAnimator->SetBool("reload", false);
  isTimeCount = false;
  Transform& cam = hostageCamera->transform;
  Vec3 p = cam.position();
  engine::VirtualCamera* hv = Vcam(hostageCamera);
  engine::VirtualCamera* sv = sniper ? sniper->gameCamera.get() : nullptr;
  if (hv) hv->lookAt = h;
  if (sv) sv->lookAt = h;
  Vec3 offset = kHostageViewOffset;
  // Turns the offset toward z = 0: a hostage at z 12 is seen from 3.5, one at z -4 from 4.5.
  if (h->position().z >= 0) offset.z = -offset.z;
  co_await TweenDone(engine::Tweens::Move(cam, h->position() + offset, kHostageTravel));
  co_await engine::WaitSeconds{kHostageHold};
  co_await TweenDone(engine::Tweens::Move(cam, p, kHostageBack));
  if (hv) hv->lookAt.reset();
  if (sniper && sniper->gameCamera) sniper->gameCamera->lookAt.reset();
  --hostageViews_;
  // The run may have been lost during the view; then the rifle stays hidden and the clock stopped.
  SetShown(snipe, !over_);
  if (SurvivalUI* u = Ui()) SetShown(u->gameUI, true);
  if (hostageViews_ == 0) SetShown(hostageCamera, false);
  if (!over_) isTimeCount = true;
}

void GameManagerSurvival::CameraLook(Transform* target) {
  if (!target || !lookAtCamera) return;
  StartCoroutine(HelicopterView(target));
}

// Flies a camera toward the helicopter and back in 2.5 seconds. Unlike HostageView it leaves
// isTimeCount alone, so play time runs on.
engine::Routine GameManagerSurvival::HelicopterView(engine::Ref<Transform> target) {
  // A hostage view in progress goes first: the two would fight over the cameras.
  co_await engine::WaitUntil{[this] { return hostageViews_ == 0; }};
  // The target may have gone during the wait, so it is tested again.
  if (!target || !lookAtCamera) co_return;
  helicopterView_ = true;
  PlayerManager* sniper = Sniper();
  SurvivalUI* ui = Ui();
  if (sniper && !sniper->PostProcessing.empty() && sniper->PostProcessing[0])
    sniper->PostProcessing[0]->SetActive(false);
  Vec3 at = target->position();
  if (snipeCamera) snipeCamera->transform.LookAt(at);
  if (sniper && sniper->followCam) sniper->followCam->transform().LookAt(at);
  Transform& cam = lookAtCamera->transform;
  cam.LookAt(at);
  Vec3 p = cam.position();
  if (sniper && sniper->snipeAnimator) sniper->snipeAnimator->SetBool("reload", false);
  SetShown(snipe, false);
  if (ui) {
    SetShown(ui->gameUI, false);
    SetShown(ui->aimPanel, false);
  }
  SetShown(snipeCamera, false);
  SetShown(lookAtCamera, true);
  Vec3 to = at - p;
  float d = glm::length(to);
  // At 20 metres the camera stops 8 short and travels 12. At 8 or less it stays put, which also
  // avoids dividing by a zero distance.
  Vec3 stop = d > kHeliStopShort ? at - to * (kHeliStopShort / d) : p;
  co_await TweenDone(engine::Tweens::Move(cam, stop, kHeliTravel).SetEase(engine::Ease::OutSine));
  co_await TweenDone(engine::Tweens::Move(cam, p, kHeliBack));
  SetShown(snipeCamera, true);
  SetShown(lookAtCamera, false);
  helicopterView_ = false;
  // The rifle and game UI hidden above are not shown again here; a live run is handed on to
  // ZoomOut.
  if (PlayerManager* s = Sniper(); s && !over_) s->ZoomOut();
  if (SurvivalUI* u = Ui()) SetShown(u->HelthPackGuid, false);
}

}  // namespace game
