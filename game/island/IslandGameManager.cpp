#include "game/island/IslandGameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/island/AmmoBox.h"
#include "game/island/BoatEvent.h"
#include "game/island/BoatManager.h"
#include "game/island/HealthPack.h"
#include "game/island/IslandValidator.h"
#include "game/island/IslandWave.h"
#include "game/island/PlayerBoat.h"
#include "game/island/enemies/IslandEnemyBullet.h"
#include "game/island/enemies/IslandEnemyController.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/island/hud/IslandUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"

namespace game {

using engine::Log;
using engine::Object;
using engine::Time;
using engine::Transform;
using engine::Vec3;

engine::Ref<IslandGameManager> IslandGameManager::Instance;

namespace {
constexpr float kSkyDegreesPerSecond = 5;
constexpr float kWaterScrollPerFrame = 0.001f;
constexpr int kWaveLimit = 7;  // a wave holding more living enemies spawns none
constexpr float kLineLift = 0.5f;

IslandUIManager* Ui() { return IslandUIManager::Instance.get(); }

void Show(const engine::Ref<Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void ShowText(const engine::Ref<engine::ui::Text>& t, bool on) {
  if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}

EnemyPoint* PointOf(Transform* t) {
  return t ? t->gameObject()->GetComponent<EnemyPoint>() : nullptr;
}

// Like Instantiate, but the root is put at `position` before it wakes, so its navigation agent
// joins the mesh there; it keeps the template's rotation.
Object* SpawnAtPosition(const engine::Prefab& prefab, const Vec3& position) {
  const engine::Template* t = prefab.get();
  if (!t) return nullptr;
  std::vector<std::string> errors;
  auto objects = engine::BuildDocument(*t, engine::Engine::ActiveScene(), nullptr, errors);
  for (const auto& e : errors) Log::Error(e);
  if (objects.empty()) return nullptr;
  Object* root = objects.front();
  while (root->transform.parent()) root = root->transform.parent()->gameObject();
  root->transform.SetPosition(position);
  engine::WakeObjects(objects);
  return root;
}
}  // namespace

void IslandGameManager::Fields(engine::FieldVisitor& v) {
  v("healthPackPrefab", healthPackPrefab);
  v("ammoBoxPrefab", ammoBoxPrefab);
  v("linePlayerToBoat", linePlayerToBoat);
  v("enemyModelList", enemyModelList);
  v("islandData", islandData);
  v("healthPackParrent", healthPackParrent);
  v("ammoBoxParrent", ammoBoxParrent);
  v("waterMaterial", waterMaterial);
  v("playerBoat", playerBoat);
  v("playerBoatHealthFill", playerBoatHealthFill);
  v("playerIsland", playerIsland);
  v("playerIslandHealthFill", playerIslandHealthFill);
  v("ammoCount", ammoCount);
  v("getAmmoCount", getAmmoCount);
  v("playerHp", playerHp);
}

void IslandGameManager::Awake() {
  if (Instance && Instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  BecomeCurrent();
}

void IslandGameManager::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  LeaveCurrent();
}

void IslandGameManager::Start() {
  if (Instance.get() != this) return;
  Time::timeScale = 1;
  if (auto problems = ValidateIsland(*this); !problems.empty()) {
    // A broken scene is not played: one line says what is wrong, and the menu comes back.
    std::string line = "IslandGameManager: the island scene is refused: " + problems.front();
    if (problems.size() > 1)
      line += " (and " + std::to_string(problems.size() - 1) + " more: " + problems[1] +
              (problems.size() > 2 ? "; ..." : "") + ")";
    Log::Error(line);
    refused_ = true;
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  if (AdManager::instance) AdManager::instance->HideBanner();
  AudioManager* audio = AudioManager::instance.get();
  if (audio && audio->hitAudio) audio->hitAudio->pitch = 1;
  UpdateAmmoCount(0);
  currentPlayerObject = playerBoat;
  StartCoroutine(GenWaveDelay());
  playerMaxHp = playerHp;
  SetHealthBars(1);
  SpawnAmmoBox(4);
  SpawnHealthPack(1);
  if (audio) audio->PlayMusic(audio->islandMusic);
}

void IslandGameManager::BlastSound() {
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->bombAudio)
    audio->bombAudio->Play();
}

void IslandGameManager::Update() {
  if (refused_) return;
  seconds_ += Time::deltaTime;
  if (isTimeToMoveCount) {
    timeToMoveBoat -= Time::deltaTime;
    IslandUIManager* ui = Ui();
    if (timeToMoveBoat <= 0) {
      isTimeToMoveCount = false;
      if (ui) ShowText(ui->timeToMoveBoatText, false);
    } else if (ui && ui->timeToMoveBoatText) {
      std::string t = ChangeFloatToTimeString(timeToMoveBoat);
      if (ui->timeToMoveBoatText->text != t) ui->timeToMoveBoatText->text = t;
    }
  }
  if (auto& sky = engine::RenderSettings::skybox)
    sky->SetFloat("_Rotation", static_cast<float>(seconds_) * kSkyDegreesPerSecond);
  if (linePlayerToBoat && playerIsland && BoatManager::Instance &&
      BoatManager::Instance->playerBoat) {
    linePlayerToBoat->SetPosition(0, playerIsland->transform.position() + Vec3(0, kLineLift, 0));
    linePlayerToBoat->SetPosition(1, BoatManager::Instance->playerBoat->position());
  }
  waterOffset += kWaterScrollPerFrame;
  if (auto m = waterMaterial.shared()) m->SetTextureOffset("_BaseMap", {0, waterOffset});
}

// ---- numbers --------------------------------------------------------------------------------

void IslandGameManager::UpdateAmmoCount(int changeValue) {
  ammoCount += changeValue;
  IslandUIManager* ui = Ui();
  if (ui && ui->ammoCountText) ui->ammoCountText->text = std::to_string(ammoCount);
}

void IslandGameManager::UpadteTotalEnemyKill() {
  totalEnemyKill += 1;
  IslandUIManager* ui = Ui();
  if (ui && ui->enemyKillText) ui->enemyKillText->text = std::to_string(totalEnemyKill);
}

void IslandGameManager::SetHealthBars(float fill) {
  for (auto* bar : {playerBoatHealthFill.get(), playerIslandHealthFill.get()})
    if (bar) bar->fillAmount = engine::math::Clamp01(fill);
}

void IslandGameManager::PlayerDamage(float damage) {
  if (refused_ || gameOver_) return;
  if (playerHp > 0) {
    playerHp -= damage;
    SetHealthBars(playerMaxHp > 0 ? playerHp / playerMaxHp : 0);
    if (AudioManager::instance) AudioManager::instance->PlayerHitSound();
    if (IslandUIManager* ui = Ui()) ui->BloodScreenEffect();
    return;
  }
  // The hit that takes health to 0 leaves the game running with empty bars; the next one ends it.
  GameOver();
}

void IslandGameManager::GetHealthPack() {
  playerHp = playerMaxHp;
  SetHealthBars(1);
}

std::string IslandGameManager::ChangeFloatToTimeString(float t) {
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int secs = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes, secs);
  return buf;
}

// ---- waves ----------------------------------------------------------------------------------

IslandData* IslandGameManager::CurrentIsland() {
  if (currentIslandIndex < 0 || currentIslandIndex >= static_cast<int>(islandData.size()))
    return nullptr;
  return &islandData[static_cast<size_t>(currentIslandIndex)];
}

IslandWave* IslandGameManager::WaveAt(int islandIndex, int waveIndex) {
  if (islandIndex < 0 || islandIndex >= static_cast<int>(islandData.size())) return nullptr;
  const auto& waves = islandData[static_cast<size_t>(islandIndex)].enemyWaves;
  if (waveIndex < 0 || waveIndex >= static_cast<int>(waves.size())) return nullptr;
  return waves[static_cast<size_t>(waveIndex)].get();
}

IslandWave* IslandGameManager::CurrentWave() { return WaveAt(currentIslandIndex, currentWave); }

engine::Routine IslandGameManager::GenWaveDelay() {
  IslandWave* w = CurrentWave();
  if (!w) {
    Log::Warning("IslandGameManager: island " + std::to_string(currentIslandIndex) +
                 " has no wave " + std::to_string(currentWave) + " to start");
    co_return;
  }
  co_await engine::WaitSeconds{w->delayGenerate};
  GenEnemies();
  ActiveEnemies();
}

void IslandGameManager::ActiveNextWave() {
  currentWave += 1;
  StartCoroutine(GenWaveDelay());
}

int IslandGameManager::GetEnemyIndex() {
  int r = engine::Random::Range(0, 10);
  Log::Debug("IslandGameManager: enemy kind draw " + std::to_string(r));
  if (enemyModelList.size() < 3) return 0;
  if (static_cast<float>(r) < enemyModelList[2].chance) return 2;
  if (static_cast<float>(r) < enemyModelList[1].chance) return 1;
  return 0;
}

void IslandGameManager::SpawnAt(IslandWave& w, Transform& point) {
  if (enemyModelList.empty()) return;
  int k = GetEnemyIndex();
  const IslandEnemyModel& m = enemyModelList[static_cast<size_t>(k)];
  Object* o = SpawnAtPosition(m.enemyPrefab, point.position());
  if (!o) {
    Log::Error("IslandGameManager: enemy kind " + std::to_string(k) + " could not be made from '" +
               m.enemyPrefab.path() + "'");
    return;
  }
  EnemyBase* e = o->GetComponent<EnemyBase>();
  if (!e) {
    Log::Error("IslandGameManager: template '" + m.enemyPrefab.path() +
               "' has no enemy behaviour on its root");
    Object::Destroy(o);
    return;
  }
  e->currentType = m.enemyType;
  e->moveSpeed = m.moveSpeed;
  if (auto* island = dynamic_cast<IslandEnemyController*>(e)) {
    island->islandIndex = currentIslandIndex;
    island->islandWave = currentWave;
  }
  if (EnemyHealth* h = e->enemyHealth.get()) {
    h->totalHealth = enemyHpUp + m.maxHP;
    h->dead = false;
    h->health = h->totalHealth;
  }
  w.enemyControlList.push_back(e);
}

void IslandGameManager::GenEnemies() {
  IslandWave* w = CurrentWave();
  if (!w) return;
  // Enemies that died while another wave was current are still listed here: they go first.
  w->DropDead();
  if (static_cast<int>(w->enemyControlList.size()) > kWaveLimit) return;
  for (const auto& p : w->enemyGenPoint)
    if (p) SpawnAt(*w, *p);
}

void IslandGameManager::ActiveEnemies() {
  IslandWave* w = CurrentWave();
  if (!w) return;
  w->DropDead();
  const auto& points = w->enemyPatrolPoint;
  int n = static_cast<int>(points.size());
  auto enemies = w->enemyControlList;  // Init may change the list
  for (size_t i = 0; i < enemies.size(); ++i) {
    EnemyBase* e = enemies[i].get();
    if (!e) continue;
    int index =
        static_cast<int>(i) < n ? static_cast<int>(i) : (n > 0 ? engine::Random::Range(0, n) : -1);
    Transform* point = index >= 0 ? points[static_cast<size_t>(index)].get() : nullptr;
    e->Activate(this, {w, currentIslandIndex, currentWave});
    e->TargetToPatrol(point);
    if (EnemyPoint* p = PointOf(point)) p->isTargeted = true;
  }
}

void IslandGameManager::RestartWave(float count) {
  IslandWave* w = CurrentWave();
  if (!w) return;
  for (int i = 0; static_cast<float>(i) < count && i < static_cast<int>(w->enemyGenPoint.size());
       ++i)
    if (Transform* p = w->enemyGenPoint[static_cast<size_t>(i)].get()) SpawnAt(*w, *p);
  ActiveEnemies();
}

Transform* IslandGameManager::GetNewEnemyPoint(Transform* currentP, int islandIndex,
                                               int islandWave) {
  IslandWave* w = WaveAt(islandIndex, islandWave);
  if (!w) return nullptr;
  for (const auto& ref : w->enemyPatrolPoint) {
    Transform* t = ref.get();
    if (!t || t == currentP) continue;
    EnemyPoint* p = PointOf(t);
    if (!p || p->isTargeted) continue;
    if (EnemyPoint* old = PointOf(currentP)) old->isTargeted = false;
    p->isTargeted = true;
    return t;
  }
  return nullptr;
}

// ---- the tour -------------------------------------------------------------------------------

void IslandGameManager::SetNextIsland() {
  if (IslandUIManager* ui = Ui()) Show(ui->speedButton, true);
  currentWave = -1;
  islandsPassed_ += 1;
  if (currentIslandIndex >= kIslands - 1) {
    currentIslandIndex = 0;
    SetDifficulty();
  } else {
    currentIslandIndex += 1;
  }
  if (BoatManager::Instance) BoatManager::Instance->isEndPoint = false;
  SpawnAmmoBox(4);
  SpawnHealthPack(1);
}

void IslandGameManager::SetDifficulty() {
  tour_ += 1;
  for (auto& island : islandData)
    for (auto& e : island.boatEvents)
      if (e) e->isArrived = false;
  enemyHpUp += 50;
  getAmmoCount += 20;
  if (enemyModelList.size() < 3) return;
  auto& c0 = enemyModelList[0].chance;
  auto& c1 = enemyModelList[1].chance;
  auto& c2 = enemyModelList[2].chance;
  if (c0 > 6) {
    c0 -= 1;
    c1 += 1;
  }
  if (c1 >= 3 && c1 < 5) {
    c1 -= 1;
    c2 += 1;
  }
}

void IslandGameManager::SpawnAmmoBox(int count) { SpawnPickups(count, true); }

void IslandGameManager::SpawnHealthPack(int count) { SpawnPickups(count, false); }

void IslandGameManager::SpawnPickups(int count, bool ammo) {
  IslandData* island = CurrentIsland();
  if (!island) return;
  auto& free = ammo ? island->IslandAmmoPoint : island->IslandHeathPoint;
  std::erase_if(free, [](const engine::Ref<Transform>& t) { return !t; });
  if (static_cast<int>(free.size()) < count) return;
  const engine::Prefab& prefab = ammo ? ammoBoxPrefab : healthPackPrefab;
  Transform* parent = ammo ? ammoBoxParrent.get() : healthPackParrent.get();
  for (int i = 0; i < count; ++i) {
    size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())));
    Transform* place = free[k].get();
    Object* o = engine::Instantiate(prefab, place->position(), engine::Quat(1, 0, 0, 0), parent);
    if (!o) {
      Log::Error("IslandGameManager: pickup '" + prefab.path() + "' could not be made");
      return;
    }
    if (auto* box = o->GetComponent<AmmoBox>()) box->index = place->gameObject();
    if (auto* pack = o->GetComponent<HealthPack>()) pack->index = place->gameObject();
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// ---- ashore and aboard ----------------------------------------------------------------------

void IslandGameManager::ShowLine(bool show) {
  if (linePlayerToBoat) Show(engine::Ref<Object>(linePlayerToBoat->gameObject()), show);
}

void IslandGameManager::DeployPlayer() {
  if (!deployPoint || !playerIsland) {
    Log::Warning("IslandGameManager: no landing place at this stop");
    return;
  }
  currentPlayerState = IslandPlayerState::playerInIsland;
  currentPlayerObject = playerIsland;
  playerIsland->transform.SetPosition(deployPoint->position());
  playerIsland->transform.SetRotation(deployPoint->rotation());
  Show(playerBoat, false);
  Show(playerIsland, true);
  ShowLine(true);
  if (IslandCameraManager* cams = IslandCameraManager::Instance.get()) {
    Show(cams->boatCamera, false);
    Show(cams->islandCamera, true);
  }
  if (BoatManager* boat = BoatManager::Instance.get()) {
    if (boat->backToBoatCollider) boat->backToBoatCollider->SetEnabled(true);
    boat->isPlayerinBoat = false;
  }
}

void IslandGameManager::BackToBoat() {
  currentPlayerState = IslandPlayerState::playerInBoat;
  currentPlayerObject = playerBoat;
  Show(playerBoat, true);
  Show(playerIsland, false);
  ShowLine(false);
  if (PlayerBoat::Instance) PlayerBoat::Instance->Cover();
  if (IslandCameraManager* cams = IslandCameraManager::Instance.get()) {
    Show(cams->boatCamera, true);
    Show(cams->islandCamera, false);
  }
  if (IslandUIManager* ui = Ui()) ui->BackToBoatUI();
  BoatManager* boat = BoatManager::Instance.get();
  if (!boat) return;
  if (boat->backToBoatCollider) boat->backToBoatCollider->SetEnabled(false);
  boat->isPlayerinBoat = true;
  if (boat->isEndPoint) {
    // The boat was waiting at the island's last stop for the player.
    boat->speed = boat->maxSpeed;
    SetNextIsland();
  }
}

// ---- game over ------------------------------------------------------------------------------

void IslandGameManager::GameOver() {
  if (gameOver_) return;
  gameOver_ = true;
  deaths_ += 1;
  if (AdManager* ads = AdManager::instance.get()) {
    ads->ShowBanner();
    ads->show_ads_ingames();
  }
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->lose) audio->lose->Play();
  Time::timeScale = 0;
  IslandUIManager* ui = Ui();
  if (!ui) return;
  Show(ui->loosePanel, true);
  // One offer at a time: the revive until it has been used, then only the retry.
  Show(ui->retryButton, isReviving);
  Show(ui->revivePanel, !isReviving);
}

void IslandGameManager::RevivePlayer() {
  if (!gameOver_) return;
  if (AdManager::instance) AdManager::instance->HideBanner();
  GetHealthPack();
  if (IslandUIManager* ui = Ui()) Show(ui->loosePanel, false);
  Time::timeScale = 1;
  isReviving = true;
  gameOver_ = false;
}

// ---- the hub --------------------------------------------------------------------------------

bool IslandGameManager::IsPointerOverUIObject() const {
  // This frame's pass of the interface already hit-tested the pointer.
  return engine::ui::EventSystem::IsPointerOverGameObject();
}

hub::ModeHub::Phase IslandGameManager::CurrentPhase() const {
  return gameOver_ ? Phase::lost : Phase::fighting;
}

hub::ModeHub::Exposure IslandGameManager::PlayerExposure() const {
  return gameOver_ ? Exposure::none : Exposure::open;
}

Transform* IslandGameManager::PlayerTarget() const {
  return currentPlayerObject ? &currentPlayerObject->transform : nullptr;
}

std::optional<float> IslandGameManager::EnemyBarYaw() const {
  IslandCameraManager* cams = IslandCameraManager::Instance.get();
  if (!cams) return std::nullopt;
  Object* cam = currentPlayerState == IslandPlayerState::playerInBoat ? cams->boatCamera.get()
                                                                      : cams->islandCamera.get();
  if (!cam) return std::nullopt;
  return cam->transform.eulerAngles().y;
}

bool IslandGameManager::LaunchEnemyProjectile(Object& projectile, Vec3 from, Vec3 to) {
  return IslandEnemyBullet::Launch(projectile, from, to);
}

}  // namespace game
