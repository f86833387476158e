#pragma once
// The root of a level template: what the level is, and at run time its wave dispenser.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/campaign/EnemyWave.h"
#include "game/enemies/EnemyBase.h"

namespace game {

// The stretch of a level fought from one cover point.
struct LevelSegment {
  std::vector<engine::Ref<EnemyWave>> enemyWaves;  // in fighting order
  void Fields(engine::FieldVisitor& v) { v("enemyWaves", enemyWaves); }
};

// The nodes the player runs through, in order.
struct PlayerPatrolPath {
  std::vector<engine::Ref<engine::Transform>> path;
  void Fields(engine::FieldVisitor& v) { v("path", path); }
};

class GameLevelData : public engine::Component {
 public:
  enum class LevelType : int { PLAYER_RUN = 0, PLAYER_BOSS = 1, PLAYER_CAR = 2, PLAYER_TRAIN = 3 };

  int levelID = 0;
  float levelTime = 0;
  LevelType currentLevelType = LevelType::PLAYER_RUN;
  int reward = 0;
  float playerHP = 0;
  std::vector<LevelSegment> levelSegmentList;
  engine::Ref<engine::Transform> copters;
  int currentWave = 0;  // -1 between segments
  int currentSegment = 0;
  int currentEnemyInSegment = 0;
  std::vector<PlayerPatrolPath> playerPathList;  // path k is run when segment k begins
  int currentPlayerPath = 0;
  std::vector<engine::Ref<EnemyBase>> enemyControlList;  // living enemies of the running wave(s)
  engine::Ref<engine::Transform> playerCar;
  engine::Vec3 bossCameraOffset{0, 0, 0};
  engine::Vec3 bossCameraRotation{0, 0, 0};
  float bossCameraDuration = 0;

  // Segment 0, wave 0 spawned and idle.
  void Init();
  int GetEnemiesTotalInSegment() const;
  // Spawns the running wave's enemies, idle.
  void GenEnemies();
  // The sound manager's music field for this kind of level.
  const char* LevelMusicName() const;
  // Starts that music through the sound manager.
  void SetMusicByLevel();
  // Sets every living enemy going towards the running wave's patrol points.
  void ActiveEnemies();
  // Boss levels: only the first enemy (the boss) is set going.
  void BossSpawn();
  // Moves the claim from currentP to the first other free point of the running wave, or null.
  engine::Transform* GetNewEnemyPoint(engine::Transform* currentP);
  // Claims the running wave's first free point, or null.
  engine::Transform* FindEnemyPoint();
  // Next wave after its delay, next segment, or the win.
  void ActiveNextWave();
  // Waits the running wave's delay, then spawns and activates it.
  engine::Routine GenWaveDelay();

  // A dead enemy leaves the list; the last one out advances the level. False if it was not in
  // the list (a second report of the same death changes nothing).
  bool RemoveDeadEnemy(EnemyBase* enemy);
  // The running wave, or null between segments or after the last one.
  EnemyWave* RunningWave() const;
  // A delayed wave is waiting to spawn.
  bool IsWaveDelayPending() const { return waveDelay_.IsRunning(); }
  bool IsLevelOver() const { return currentSegment >= static_cast<int>(levelSegmentList.size()); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Activate(EnemyBase* enemy, engine::Transform* point);
  engine::RoutineHandle waveDelay_;
};

}  // namespace game
