/*
 * Runs a level's fights as waves grouped into segments. Init spawns the first wave idle, and
 * ActiveEnemies or BossSpawn later sets it going. Each death reported to RemoveDeadEnemy shortens
 * enemyControlList, and an empty list makes ActiveNextWave start the next delayed wave, move on to
 * the next segment or declare the win. currentSegment and currentWave are the shared cursor that
 * RunningWave turns into a wave, so they must be right before anything spawns, is activated or
 * looks for a patrol point.
 */
#include "game/campaign/GameLevelData.h"

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/enemies/Copter.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/services/AudioManager.h"

namespace game {
namespace {

EnemyPoint* PointOf(engine::Transform* t) {
  return t ? t->gameObject()->GetComponent<EnemyPoint>() : nullptr;
}

std::string Where(const GameLevelData& l) {
  return "level '" + l.gameObject()->name + "' segment " + std::to_string(l.currentSegment) +
         " wave " + std::to_string(l.currentWave);
}

}  // namespace

// The delayed wave is stopped first, as it would otherwise still spawn into the restarted level.
// The indices must be zero before the count and the spawn, which both read them.
void GameLevelData::Init() {
  StopCoroutine(waveDelay_);
  currentWave = currentSegment = currentPlayerPath = 0;
  currentEnemyInSegment = GetEnemiesTotalInSegment();
  GenEnemies();
  SetMusicByLevel();
}

// Both indices are checked because each leaves its range in normal play: currentWave is -1 between
// segments, and currentSegment equals the list size after the win.
EnemyWave* GameLevelData::RunningWave() const {
  if (currentSegment < 0 || currentSegment >= static_cast<int>(levelSegmentList.size()))
    return nullptr;
  const auto& waves = levelSegmentList[static_cast<size_t>(currentSegment)].enemyWaves;
  if (currentWave < 0 || currentWave >= static_cast<int>(waves.size())) return nullptr;
  return waves[static_cast<size_t>(currentWave)].get();
}

// Counts the planned enemies of all waves in the segment, spawned or not: waves of 3 and 4 give 7.
// Past the last segment the total is 0.
int GameLevelData::GetEnemiesTotalInSegment() const {
  if (currentSegment < 0 || currentSegment >= static_cast<int>(levelSegmentList.size())) return 0;
  int total = 0;
  for (const auto& w : levelSegmentList[static_cast<size_t>(currentSegment)].enemyWaves)
    if (w) total += static_cast<int>(w->enemyModelList.size());
  return total;
}

// Model i is placed at entry i of enemyGenPoint; without such a point it stays where Instantiate
// put it. A model that fails is logged and skipped, so fewer enemies than planned may join the
// list.
void GameLevelData::GenEnemies() {
  EnemyWave* w = RunningWave();
  if (!w) {
    engine::Log::Warning("GameLevelData: no wave to spawn at " + Where(*this));
    return;
  }
  GameManager* gm = GameManager::Instance.get();
  engine::Transform* root = gm && gm->enemyRoot ? gm->enemyRoot.get() : nullptr;
  for (size_t i = 0; i < w->enemyModelList.size(); ++i) {
    const EnemyModel& m = w->enemyModelList[i];
    engine::Object* o = engine::Instantiate(m.enemyPrefab, root);
    if (!o) {
      engine::Log::Error("GameLevelData: enemy " + std::to_string(i) + " of " + Where(*this) +
                         " could not be created from '" + m.enemyPrefab.path() + "'");
      continue;
    }
    if (i < w->enemyGenPoint.size() && w->enemyGenPoint[i])
      o->transform.SetPosition(w->enemyGenPoint[i]->position());
    EnemyBase* e = o->GetComponent<EnemyBase>();
    if (!e) {
      engine::Log::Error("GameLevelData: template '" + m.enemyPrefab.path() +
                         "' has no enemy component on its root");
      engine::Object::Destroy(o);
      continue;
    }
    e->currentType = m.enemyType;
    e->moveSpeed = m.moveSpeed;
    if (e->enemyHealth) {
      // Written before InitHP, so the initialisation sees this wave's value and not the
      // template's.
      e->enemyHealth->totalHealth = m.maxHP;
      e->enemyHealth->InitHP();
    }
    enemyControlList.push_back(e);
  }
}

// The names must stay in step with the fields that SetMusicByLevel plays. The last return catches
// a number outside the enum.
const char* GameLevelData::LevelMusicName() const {
  switch (currentLevelType) {
    case LevelType::PLAYER_RUN:
      return "levelMusic";
    case LevelType::PLAYER_BOSS:
      return "bossMusic";
    case LevelType::PLAYER_CAR:
    case LevelType::PLAYER_TRAIN:
      return "carLevelMusic";
  }
  return "levelMusic";
}

void GameLevelData::SetMusicByLevel() {
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) return;
  switch (currentLevelType) {
    case LevelType::PLAYER_RUN:
      audio->PlayMusic(audio->levelMusic);
      break;
    case LevelType::PLAYER_BOSS:
      audio->PlayMusic(audio->bossMusic);
      break;
    case LevelType::PLAYER_CAR:
    case LevelType::PLAYER_TRAIN:
      audio->PlayMusic(audio->carLevelMusic);
      break;
  }
}

void GameLevelData::Activate(EnemyBase* e, engine::Transform* point) {
  // Only a soldier that has not left the helicopter yet goes (once) onto the rope; one that
  // landed earlier fights on like any other enemy.
  if (e->currentType == EnemyBase::ENEMY_TYPE::SodierFromCop &&
      e->currentState == EnemyBase::ENEMY_STATE::None) {
    Copter* copter = copters ? copters->gameObject()->GetComponent<Copter>() : nullptr;
    // A soldier already on the copter's list was handled by an earlier call; going on would list
    // him twice.
    if (copter && std::find(copter->enemiesList.begin(), copter->enemiesList.end(), e) !=
                      copter->enemiesList.end())
      return;
    e->StayInCop();
    if (copters) e->transform().SetParent(copters.get());
    if (copter) copter->enemiesList.push_back(e);
    return;
  }
  e->Activate(GameManager::Instance.get(), {this, currentSegment, currentWave});
  // The point may be null here, when the wave has no patrol points.
  e->TargetToPatrol(point);
  // A sniper never moves and holds no point: it stays free for the others.
  if (e->currentType != EnemyBase::ENEMY_TYPE::Sniper)
    if (EnemyPoint* p = PointOf(point)) p->isTargeted = true;
}

void GameLevelData::ActiveEnemies() {
  EnemyWave* w = RunningWave();
  if (!w) return;
  const auto& points = w->enemyPatrolPoint;
  int n = static_cast<int>(points.size());
  // Copy: an enemy's Init may change the list.
  auto enemies = enemyControlList;
  for (size_t i = 0; i < enemies.size(); ++i) {
    // Enemy i takes point i, and those beyond the last point draw one at random: with 3 points,
    // enemies 0 to 2 get their own and enemy 4 shares one of them. Without points the index is -1
    // and the enemy gets null.
    int index =
        static_cast<int>(i) < n ? static_cast<int>(i) : (n > 0 ? engine::Random::Range(0, n) : -1);
    if (EnemyBase* e = enemies[i].get())
      Activate(e, index >= 0 ? points[static_cast<size_t>(index)].get() : nullptr);
  }
  // The copter starts after the loop, when Activate has already put its soldiers on the list.
  if (w->isInCop && copters)
    if (Copter* c = copters->gameObject()->GetComponent<Copter>()) c->ActiveCop();
}

void GameLevelData::BossSpawn() {
  EnemyWave* w = RunningWave();
  if (!w || enemyControlList.empty()) return;
  // The list keeps the order of the wave's models, so the boss has to be the first model.
  if (EnemyBase* boss = enemyControlList.front().get())
    Activate(boss, w->enemyPatrolPoint.empty() ? nullptr : w->enemyPatrolPoint.front().get());
  if (w->isInCop && copters)
    if (Copter* c = copters->gameObject()->GetComponent<Copter>()) c->ActiveCop();
}

engine::Transform* GameLevelData::GetNewEnemyPoint(engine::Transform* currentP) {
  EnemyWave* w = RunningWave();
  if (!w) return nullptr;
  for (const auto& ref : w->enemyPatrolPoint) {
    engine::Transform* t = ref.get();
    if (!t || t == currentP) continue;
    EnemyPoint* p = PointOf(t);
    if (!p || p->isTargeted) continue;
    // The old claim is dropped only once a new point is found, so an enemy that gets null still
    // holds its place.
    if (EnemyPoint* old = PointOf(currentP)) old->isTargeted = false;
    p->isTargeted = true;
    return t;
  }
  return nullptr;
}

engine::Transform* GameLevelData::FindEnemyPoint() {
  EnemyWave* w = RunningWave();
  if (!w) return nullptr;
  for (const auto& ref : w->enemyPatrolPoint) {
    // PointOf gives null for an empty reference and for a transform without an EnemyPoint, so
    // neither can be claimed.
    EnemyPoint* p = PointOf(ref.get());
    if (!p || p->isTargeted) continue;
    p->isTargeted = true;
    return ref.get();
  }
  return nullptr;
}

void GameLevelData::ActiveNextWave() {
  // After the win nothing further starts; a wave still waiting for its delay has not been
  // fought yet, so it is not the one that was cleared.
  if (IsLevelOver() || IsWaveDelayPending()) return;
  // The checks above make the segment index valid here. From -1 this step gives 0, so a call
  // between segments starts wave 0 after its delay.
  currentWave += 1;
  int waves =
      static_cast<int>(levelSegmentList[static_cast<size_t>(currentSegment)].enemyWaves.size());
  if (currentWave < waves) {
    waveDelay_ = StartCoroutine(GenWaveDelay());
    return;
  }
  // At -1 RunningWave returns null, so nothing can spawn or claim a point until the wave index is
  // set again.
  currentWave = -1;
  currentSegment += 1;
  GameManager* gm = GameManager::Instance.get();
  if (IsLevelOver()) {
    if (gm) gm->GameWin();
    return;
  }
  currentPlayerPath += 1;
  Player* player = gm ? gm->player.get() : nullptr;
  if (!player) return;
  if (currentLevelType == LevelType::PLAYER_TRAIN)
    player->TrainMove();
  else if (currentLevelType == LevelType::PLAYER_RUN)
    player->StartSpawnMove();
}

// The delay is read once, before the wait. GenEnemies and ActiveEnemies look the wave up again
// afterwards, so they act on the cursor as it stands then.
engine::Routine GameLevelData::GenWaveDelay() {
  EnemyWave* w = RunningWave();
  co_await engine::WaitSeconds{w ? w->delayGenerate : 0.0f};
  GenEnemies();
  ActiveEnemies();
}

bool GameLevelData::RemoveDeadEnemy(EnemyBase* enemy) {
  auto it = std::find(enemyControlList.begin(), enemyControlList.end(), enemy);
  if (it == enemyControlList.end()) return false;
  enemyControlList.erase(it);
  currentEnemyInSegment -= 1;
  // Enemies removed from the scene without dying no longer hold the wave open.
  std::erase_if(enemyControlList, [](const engine::Ref<EnemyBase>& e) { return !e; });
  // With waves of 3 and 4, the third death empties the list and starts the second wave, and the
  // seventh ends the segment.
  if (enemyControlList.empty()) ActiveNextWave();
  return true;
}

// enemyControlList and the delay handle are left out, as GenEnemies and ActiveNextWave fill them
// at run time.
void GameLevelData::Fields(engine::FieldVisitor& v) {
  v("levelID", levelID);
  v("levelTime", levelTime);
  v("currentLevelType", currentLevelType);
  v("reward", reward);
  v("playerHP", playerHP);
  v("levelSegmentList", levelSegmentList);
  v("copters", copters);
  v("currentWave", currentWave);
  v("currentSegment", currentSegment);
  v("currentEnemyInSegment", currentEnemyInSegment);
  v("playerPathList", playerPathList);
  v("currentPlayerPath", currentPlayerPath);
  v("playerCar", playerCar);
  v("bossCameraOffset", bossCameraOffset);
  v("bossCameraRotation", bossCameraRotation);
  v("bossCameraDuration", bossCameraDuration);
}

}  // namespace game
