#pragma once
// The first-aid helicopter: when called it appears at one of its start places, the camera flies
// to it, and it crosses to one of its end places in 20 to 25 s carrying a crate the sniper can
// shoot for first aid.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

class HelecopterManager : public engine::Component {
 public:
  static inline engine::Ref<HelecopterManager> Instance;
  static constexpr float kRotorStep = 0.1f;  // seconds between two rotor turns
  static constexpr float kRotorTurn = 45;    // degrees a turn
  static constexpr float kMinFlight = 20, kMaxFlight = 25;

  engine::Ref<engine::Object> helecopterRefrence;
  engine::Ref<engine::Object> firstAid;
  engine::Ref<engine::Object> blade;
  std::vector<engine::Ref<engine::Transform>> helecopterSpawnPoint;
  std::vector<engine::Ref<engine::Transform>> helecopterTargetPoint;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void SpawnHelecopter();
  // The crate was shot: it goes, and the first aid flies to the health bar.
  void GetHelth();

  // Flying across now.
  bool flying() const { return flying_; }
  // Runs started and crates taken in this scene.
  int runs() const { return runs_; }
  int cratesTaken() const { return crates_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Rotor();
  engine::Routine Run();
  engine::RoutineHandle run_;
  engine::Tween flight_;
  bool flying_ = false;
  int runs_ = 0;
  int crates_ = 0;
};

}  // namespace game
